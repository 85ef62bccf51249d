/*
 * Moves the view origin toward a target once per update: a followed actor refreshes the target,
 * the bounds clamp it, and the origin then snaps or steps to it. Apart from reset, the other
 * methods set only the target, bounds or flags, so the view stays put until the next update.
 */
#include "game/world/camera.h"

#include <cstdlib>

#include "game/actors/fixed_point.h"
#include "game/actors/scene_sprite.h"

namespace {

// One axis of a step: by exactly the speed toward the target, or onto it when it is nearer.
std::int32_t stepToward(std::int32_t from, std::int32_t to, std::int32_t speed) {
    // Taken in 64 bits, as the difference of two far-apart 32-bit values can overflow.
    const std::int64_t distance = static_cast<std::int64_t>(to) - from;
    if (std::llabs(distance) > speed) return distance > 0 ? from + speed : from - speed;
    return to;
}

std::int32_t clampToBounds(std::int32_t value, std::int32_t minimum, std::int32_t maximum) {
    if (value < minimum) return minimum;
    if (value > maximum) return maximum;
    return value;
}

}  // namespace

void Camera::reset() {
    *this = Camera{};
}

void Camera::update(std::int32_t viewWidth, std::int32_t viewHeight, const SceneSprite* player) {
    // The target centres the actor: at x 500 in a view 240 wide it is 500 - 120 = 380.
    if (m_followed != nullptr) {
        m_targetX = fixed_point::wholePixels(m_followed->x()) - (viewWidth >> 1);
        m_targetY = fixed_point::wholePixels(m_followed->y()) - (viewHeight >> 1);
        if (m_locked) m_snap = true;
    }
    // Clamped before the step, so the camera never leaves the area's bounds.
    m_targetX = clampToBounds(m_targetX, m_minX, m_maxX);
    m_targetY = clampToBounds(m_targetY, m_minY, m_maxY);
    // The steps below still run after a snap, but find no distance left.
    if (m_snap) {
        m_x = m_targetX;
        m_y = m_targetY;
        m_snap = false;
    }
    m_x = stepToward(m_x, m_targetX, m_speed);
    m_y = stepToward(m_y, m_targetY, m_speed);
    // The lock shows from the next update on, which snaps instead of stepping.
    if (arrived() && m_followed != nullptr && m_followed == player) m_locked = true;
}

void Camera::follow(const SceneSprite* actor, bool snap, const SceneSprite* player) {
    m_followed = actor;
    m_snap = snap;
    // Without the snap, the lock waits until update finds the camera on the player.
    m_locked = actor != nullptr && actor == player && snap;
}

void Camera::startAt(std::int32_t targetX, std::int32_t targetY) {
    aimAt(targetX, targetY, true);
}

void Camera::aimAt(std::int32_t targetX, std::int32_t targetY, bool snap) {
    m_followed = nullptr;
    m_locked = false;
    m_targetX = targetX;
    m_targetY = targetY;
    m_snap = snap;
}

void Camera::setBounds(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY) {
    m_minX = minX;
    m_minY = minY;
    m_maxX = maxX;
    m_maxY = maxY;
}

void Camera::forget(const SceneSprite* actor) {
    if (m_followed != actor) return;
    // The target keeps its last value, so the camera still finishes its move there.
    m_followed = nullptr;
    m_locked = false;
}
