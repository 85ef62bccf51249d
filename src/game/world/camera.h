// The world's camera: the view origin over the area in whole pixels, which moves toward its target
// by at most its speed a frame on each axis, follows an actor, and stays inside the area's bounds.
#pragma once

#include <cstdint>

class SceneSprite;

inline constexpr std::int32_t CAMERA_START_SPEED = 24;

class Camera {
public:
    // Speed 24, at (0, 0) with target and bounds 0, no snap, following nobody.
    void reset();

    // One step toward the target. viewWidth and viewHeight are the map's view; player is the
    // world's player, on whom the camera locks once it has arrived while following it.
    void update(std::int32_t viewWidth, std::int32_t viewHeight, const SceneSprite* player);
    // Follows the actor (none to stop); snapping on the player locks the camera on it.
    void follow(const SceneSprite* actor, bool snap, const SceneSprite* player);
    // A fixed target with no followed actor, reached by a snap at the next update.
    void startAt(std::int32_t targetX, std::int32_t targetY);
    // A fixed target with no followed actor, moved toward at the speed or snapped onto.
    void aimAt(std::int32_t targetX, std::int32_t targetY, bool snap);
    bool arrived() const { return m_x == m_targetX && m_y == m_targetY; }

    void setSpeed(std::int32_t pixels) { m_speed = pixels; }
    void setBounds(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY);
    // Forgets the followed actor when it is the one going away.
    void forget(const SceneSprite* actor);

    std::int32_t x() const { return m_x; }
    std::int32_t y() const { return m_y; }
    std::int32_t targetX() const { return m_targetX; }
    std::int32_t targetY() const { return m_targetY; }
    std::int32_t speed() const { return m_speed; }
    bool locked() const { return m_locked; }
    const SceneSprite* followed() const { return m_followed; }

private:
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    // Pixels per update and axis.
    std::int32_t m_speed = CAMERA_START_SPEED;
    std::int32_t m_targetX = 0;
    std::int32_t m_targetY = 0;
    std::int32_t m_minX = 0;
    std::int32_t m_minY = 0;
    std::int32_t m_maxX = 0;
    std::int32_t m_maxY = 0;
    // Locked: the camera snaps to the player every frame.
    bool m_locked = false;
    bool m_snap = false;
    const SceneSprite* m_followed = nullptr;
};
