// How actors move: the collision layer's rules, the move with its home-rectangle limit and the
// push-back from solid actors, the step in the facing direction, the walk to a point and the
// facings toward another actor or a point. Positions and steps are 16.16 pixels.
#include <cstdlib>

#include "core/config/device_options.h"
#include "core/runtime/wrapping.h"
#include "game/actors/actor.h"
#include "game/actors/fixed_point.h"
#include "game/map/tile_map.h"
#include "game/world/game_world.h"

using fixed_point::fromPixels;
using fixed_point::wholePixels;

namespace {

constexpr std::int64_t kOnePixel = fixed_point::ONE_PIXEL;
constexpr std::int64_t kFractionMask = kOnePixel - 1;

std::int64_t distance(std::int64_t a, std::int64_t b) {
    return std::llabs(a - b);
}

// The gate a shot passes going its way: facings and gates share their order (up, down, left,
// right).
constexpr bool gatePasses(std::int16_t cell, std::uint8_t facing) {
    return cell >= COLLISION_SHOT_GATE_UP && cell <= COLLISION_SHOT_GATE_RIGHT &&
           cell - COLLISION_SHOT_GATE_UP == facing;
}

// The freeze switch of the cheats: the actor then moves through everything.
bool freezeCheatOn(const GameWorld* world) {
    const DeviceOptions* options = getDeviceOptions();
    return options != nullptr && options->m_cheatsEnabled && world != nullptr && world->debugFreeze();
}

// The step along one axis held inside the home rectangle's span [low, high], 16.16. An actor
// outside the span is not held, so that one put outside it can walk back in.
std::int64_t heldInside(std::int64_t position, std::int64_t step, std::int64_t low, std::int64_t high) {
    if (step == 0 || position < low || position > high) return step;
    if (position + step >= high) return high - position;
    if (position + step <= low) return low - position;
    return step;
}

// A step as the whole pixels it carries the solid box, the position's fraction added to a
// positive step and taken from a negative one; the pixels keep the step's sign.
std::int32_t wholeStepPixels(std::int32_t position, std::int32_t step) {
    const std::int64_t fraction = std::llabs(position) & kFractionMask;
    const std::int64_t extended = step > 0 ? step + fraction : step - fraction;
    return static_cast<std::int32_t>(extended / kOnePixel);
}

// The step of n whole pixels along one axis, shrunk a pixel at a time while the mover's solid box
// moved by it would overlap a solid area actor of another type. Actors are asked in slot order,
// and the first that shrinks the step ends the search: one solid box pushes back per move.
std::int32_t pushedBack(const Actor& mover, std::int32_t n, bool horizontal) {
    const GameWorld* world = mover.world();
    if (world == nullptr) return n;
    for (const Actor* other : world->areaActors()) {
        if (other == nullptr || !other->isEnabled() || !other->boxes().isSolid ||
            other->type() == mover.type())
            continue;
        const std::int32_t asked = n;
        while (n != 0 &&
               (horizontal ? mover.solidOverlapsAt(n, 0, *other) : mover.solidOverlapsAt(0, n, *other)))
            n += n > 0 ? -1 : 1;
        if (n != asked) break;
    }
    return n;
}

// A step along one axis pushed back from solid actors, in whole pixels from then on; false when
// nothing is left of it. A step of less than a pixel forward is not pushed back, nor is a step
// back whose whole pixels come to 0: with no actor asked, it would fail a move that nothing blocks.
bool pushBackStep(const Actor& mover, std::int32_t position, std::int32_t& step, bool horizontal) {
    if (step >= 0 && step < kOnePixel) return true;
    const std::int32_t n = wholeStepPixels(position, step);
    if (n == 0) return true;
    const std::int32_t pushed = pushedBack(mover, n, horizontal);
    if (pushed == 0) return false;
    step = fromPixels(pushed);
    return true;
}

// The facing toward a difference: the axis that differs more, ties horizontal; no difference
// faces down on the vertical axis and right on the horizontal one.
std::uint8_t facingFor(std::int64_t dx, std::int64_t dy) {
    if (std::llabs(dx) < std::llabs(dy)) return dy >= 0 ? FACING_DOWN : FACING_UP;
    return dx >= 0 ? FACING_RIGHT : FACING_LEFT;
}

bool isVertical(std::uint8_t facing) {
    return facing == FACING_UP || facing == FACING_DOWN;
}

}  // namespace

std::int16_t Actor::collisionAt(std::int32_t x, std::int32_t y) const {
    return map()->collisionAt(x, y);
}

bool Actor::isPassable(std::int32_t x, std::int32_t y) const {
    if (m_boxes.ignoreTiles) return true;
    const std::int16_t cell = collisionAt(x, y);
    if (cell == COLLISION_EMPTY || cell == COLLISION_SLIDE) return true;
    // Shots fly over low walls and through the gates that face their way.
    return m_type == ACTOR_PROJECTILE && (cell == COLLISION_LOW_WALL || gatePasses(cell, m_facing));
}

bool Actor::isOnSlide() const {
    // Frozen, the player moves through everything and nothing slides it.
    const GameWorld* game = world();
    if (game != nullptr && game->debugFreeze()) return false;
    return collisionAt(wholePixels(x()), wholePixels(y())) == COLLISION_SLIDE;
}

bool Actor::move(std::int32_t dx, std::int32_t dy) {
    if (freezeCheatOn(world())) {
        setFixedPosition(wrappingAdd(x(), dx), wrappingAdd(y(), dy));
        m_enemy.lastDx = dx;
        m_enemy.lastDy = dy;
        return true;
    }
    if (m_boxes.noCollision) {
        setFixedPosition(wrappingAdd(x(), dx), wrappingAdd(y(), dy));
        return true;
    }
    if (m_home.rect.present()) {
        const ActorBox& home = m_home.rect;
        const std::int64_t left = static_cast<std::int64_t>(home.x) * kOnePixel;
        const std::int64_t top = static_cast<std::int64_t>(home.y) * kOnePixel;
        if (dx != 0) {
            dx = static_cast<std::int32_t>(heldInside(x(), dx, left, left + home.width * kOnePixel));
            if (dx == 0) return false;
        }
        if (dy != 0) {
            dy = static_cast<std::int32_t>(heldInside(y(), dy, top, top + home.height * kOnePixel));
            if (dy == 0) return false;
        }
    }

    // One point, the position, is tested; with both steps given the vertical test decides.
    bool passable = true;
    if (dx != 0)
        passable = isPassable(static_cast<std::int32_t>((std::int64_t{x()} + dx) >> fixed_point::SHIFT),
                              wholePixels(y()));
    if (dy != 0)
        passable = isPassable(wholePixels(x()),
                              static_cast<std::int32_t>((std::int64_t{y()} + dy) >> fixed_point::SHIFT));
    if (!passable) return false;

    if (m_boxes.solid.present() && m_type != ACTOR_PROJECTILE && !m_player.ride) {
        if (!pushBackStep(*this, x(), dx, true) || !pushBackStep(*this, y(), dy, false)) return false;
    }

    setFixedPosition(wrappingAdd(x(), dx), wrappingAdd(y(), dy));
    m_enemy.lastDx = dx;
    m_enemy.lastDy = dy;
    refreshBoxes();
    return true;
}

bool Actor::walkStep(std::int32_t distance) {
    switch (m_facing) {
        case FACING_UP:
            return move(0, -distance);
        case FACING_DOWN:
            return move(0, distance);
        case FACING_LEFT:
            return move(-distance, 0);
        case FACING_RIGHT:
            return move(distance, 0);
        default:
            return false;
    }
}

void Actor::walkTo(std::int32_t tx, std::int32_t ty) {
    // Within a pixel an axis has arrived.
    std::int32_t px = x();
    std::int32_t py = y();
    if (distance(px, tx) < kOnePixel) px = tx;
    if (distance(py, ty) < kOnePixel) py = ty;
    setFixedPosition(px, py);
    if (px == tx && py == ty) {
        setState(ACTOR_STATE_IDLE);
        return;
    }

    // The walker keeps its axis until that coordinate matches, and shortens its last step to land
    // on it. A target behind it on that axis turns it round: stepping on the way it faced would
    // take it away by the distance, and so twice as far each frame.
    const std::int64_t x0 = px;
    const std::int64_t y0 = py;
    if (isVertical(m_facing) && y0 != ty) {
        m_facing = ty < y0 ? FACING_UP : FACING_DOWN;
    } else if (!isVertical(m_facing) && x0 != tx) {
        m_facing = tx < x0 ? FACING_LEFT : FACING_RIGHT;
    }
    const std::int64_t speed = m_speed;
    std::int64_t step = speed;
    if (isVertical(m_facing) && y0 == ty) {
        if (tx >= x0) {
            m_facing = FACING_RIGHT;
            if (tx < x0 + speed) step = tx - x0;
        } else {
            m_facing = FACING_LEFT;
            if (x0 - speed < tx) step = tx - x0;
        }
    } else if (m_facing == FACING_UP) {
        if (y0 - speed < ty) step = y0 - ty;
    } else if (m_facing == FACING_DOWN) {
        if (ty < y0 + speed) step = ty - y0;
    } else if (x0 == tx) {
        if (ty < y0) {
            m_facing = FACING_UP;
            if (y0 - speed < ty) step = y0 - ty;
        } else {
            m_facing = FACING_DOWN;
            if (ty < y0 + speed) step = ty - y0;
        }
    } else if (m_facing == FACING_LEFT) {
        if (x0 - speed < tx) step = x0 - tx;
    } else if (tx < x0 + speed) {
        step = tx - x0;
    }
    if (walkStep(static_cast<std::int32_t>(std::llabs(step)))) {
        setState(ACTOR_STATE_WALKING);
        return;
    }

    // Blocked: turn to the other axis while it still differs, and when a step that way would move,
    // take it back and go on that way next frame.
    bool turned = false;
    if (isVertical(m_facing) && distance(x0, tx) >= kOnePixel) {
        m_facing = tx >= x0 ? FACING_RIGHT : FACING_LEFT;
        turned = true;
    } else if (!isVertical(m_facing) && distance(y0, ty) >= kOnePixel) {
        m_facing = ty >= y0 ? FACING_DOWN : FACING_UP;
        turned = true;
    }
    if (turned) {
        setState(ACTOR_STATE_WALKING);
        if (walkStep(m_speed)) {
            undoLastMove();
            return;
        }
    }
    // A scripted walk never fails: with no way round, the walker is put on its target.
    setFixedPosition(tx, ty);
    setState(ACTOR_STATE_IDLE);
}

void Actor::undoLastMove() {
    setFixedPosition(wrappingSub(x(), m_enemy.lastDx), wrappingSub(y(), m_enemy.lastDy));
    refreshBoxes();
}

std::uint8_t Actor::facingToward(const Actor& other) const {
    return facingFor(std::int64_t{wholePixels(other.x())} - wholePixels(x()),
                     std::int64_t{wholePixels(other.y())} - wholePixels(y()));
}

std::uint8_t Actor::facingTowardPoint(std::int32_t px, std::int32_t py) const {
    return facingFor(std::int64_t{px} - x(), std::int64_t{py} - y());
}
