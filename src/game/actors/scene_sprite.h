// A scene sprite: a position and an animation in a sprite layer of the tile map. Plain sprites are
// the areas' decoration; actors are scene sprites with game behaviour.
#pragma once

#include <cstdint>
#include <memory>

class AnimPlayer;
class GameWorld;
class Painter;
class TileMap;

class SceneSprite {
public:
    // The world the sprite belongs to (none for a sprite outside a game) and the map whose view
    // is the camera it draws against; neither is owned.
    SceneSprite(GameWorld* world, TileMap* map);
    virtual ~SceneSprite();
    SceneSprite(const SceneSprite&) = delete;
    SceneSprite& operator=(const SceneSprite&) = delete;

    // Places the sprite at (x, y) whole pixels and enables it.
    virtual void showAt(std::int32_t x, std::int32_t y);
    // Plays the animation of the group's variant, loading the group first when the bank does not
    // hold it yet.
    virtual void setAnimation(std::int32_t group, std::int32_t animation, std::int32_t variant, bool loop,
                              std::int32_t transform);
    // Refreshes the on-screen flag against the view.
    virtual void update();
    // The on-screen flag from the current frame's bounds, the view widened by the margins.
    virtual void updateOnScreen(std::int32_t marginX, std::int32_t marginY);
    virtual bool isOnScreen() const;
    // The current frame at the position less the camera.
    virtual void draw(const Painter& painter);
    virtual void releaseAnimation();
    // Whole pixels.
    virtual void setPosition(std::int32_t x, std::int32_t y);
    // 16.16 pixels, as moves and copies keep them.
    void setFixedPosition(std::int32_t x, std::int32_t y) {
        m_x = x;
        m_y = y;
    }
    virtual void animate(std::int32_t ms);
    // The sprite layer's sort key: y in 16.16.
    virtual std::int32_t depthKey() const;

    // Called by the map when the sprite is put into a layer.
    void placeInLayer(std::int32_t layer, std::int32_t slot);

    bool hasAnimation() const { return m_animation != nullptr; }
    AnimPlayer* animation() const { return m_animation.get(); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    std::int32_t layer() const { return m_layer; }
    std::int32_t slot() const { return m_slot; }
    // 16.16 pixels, map coordinates.
    std::int32_t x() const { return m_x; }
    std::int32_t y() const { return m_y; }

    GameWorld* world() const { return m_world; }
    TileMap* map() const { return m_map; }

protected:
    void setOnScreen(bool onScreen) { m_onScreen = onScreen; }

private:
    // The frame bounds relative to the position, kept for the animation and frame they were
    // measured in, so that most on-screen tests compare four integers.
    struct CachedBounds {
        std::int32_t animation = -1;
        std::int32_t frame = -1;
        std::int32_t minX = 0;
        std::int32_t maxX = 0;
        std::int32_t minY = 0;
        std::int32_t maxY = 0;
    };

    void refreshBounds();

    std::int32_t m_layer = -1;
    std::int32_t m_slot = -1;
    bool m_onScreen = false;
    bool m_enabled = false;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    std::unique_ptr<AnimPlayer> m_animation;
    CachedBounds m_bounds;
    GameWorld* m_world;
    TileMap* m_map;
};
