// How the player moves: walking by the held direction and kept inside the view, the ride's
// dashes, the walk through a passage while the view scrolls, and the way back after a fall.
// Positions and speeds are 16.16 pixels.
#include <cstdint>
#include <optional>

#include "game/actors/actor.h"
#include "game/actors/fixed_point.h"
#include "game/actors/player_state.h"
#include "game/map/tile_map.h"
#include "game/sprites/anim_player.h"
#include "game/world/game_world.h"
#include "ui/bindings.h"

using fixed_point::fromPixels;
using fixed_point::wholePixels;

namespace {

// The double-press test takes the input bit's number.
constexpr std::int32_t LEFT_PRESSED_BIT = 6;
constexpr std::int32_t RIGHT_PRESSED_BIT = 7;
static_assert(INPUT_BIT_LEFT_PRESSED == 1U << LEFT_PRESSED_BIT);
static_assert(INPUT_BIT_RIGHT_PRESSED == 1U << RIGHT_PRESSED_BIT);
// Riding at this level or above dashes.
constexpr std::uint8_t RIDE_LEVEL_DASH = 2;

// A passage scrolls the view 43.2 pixels up or down, 52.8 left or right, every 700 ms.
constexpr std::int32_t PASSAGE_SCROLL_VERTICAL = 4320;
constexpr std::int32_t PASSAGE_SCROLL_HORIZONTAL = 5280;
constexpr std::int32_t PASSAGE_SCROLL_HUNDREDTHS = 100;
constexpr std::int32_t PASSAGE_SCROLL_MS = 700;

// Where the player comes back beside a pit: the pixels off the zone's edge on each side.
constexpr std::int32_t RESPAWN_BELOW = 10;
constexpr std::int32_t RESPAWN_ABOVE = 5;
constexpr std::int32_t RESPAWN_BESIDE = 10;

}  // namespace

bool Actor::startRideDash() {
    if (!m_player.ride || m_player.rideLevel < RIDE_LEVEL_DASH) return false;
    GameWorld& game = *world();
    if (game.isDoublePress(LEFT_PRESSED_BIT)) {
        setState(playerStateValue(PlayerState::PuttingDown));
        return true;
    }
    if (game.isDoublePress(RIGHT_PRESSED_BIT)) {
        setState(playerStateValue(PlayerState::Carrying));
        return true;
    }
    return false;
}

void Actor::dash(bool right) {
    const std::uint8_t facing = right ? FACING_RIGHT : FACING_LEFT;
    if (mayLeaveView(facing, m_player.dashSpeed)) move(right ? m_player.dashSpeed : -m_player.dashSpeed, 0);
    m_travelled += m_player.dashSpeed;
    if (m_travelled >= m_range) {
        setState(playerStateValue(PlayerState::Standing));
        m_travelled = 0;
    }
}

bool Actor::walkHeld(std::int32_t speed, std::int32_t edgeSpeed) {
    const std::optional<std::uint8_t> facing = heldFacing(world()->inputFlags());
    if (!facing) return false;
    m_facing = *facing;
    // The state again, for the animation of the new facing.
    setState(m_state);
    if (mayLeaveView(m_facing, edgeSpeed)) walkStep(speed);
    return true;
}

bool Actor::mayLeaveView(std::uint8_t facing, std::int32_t edgeSpeed) const {
    if (!m_boxes.solid.present()) return true;
    const GameWorld& game = *world();
    const std::int64_t width = m_boxes.solid.width;
    const std::int64_t height = m_boxes.solid.height;
    const std::int64_t px = x();
    const std::int64_t py = y();
    const auto fixed = [](std::int64_t pixels) { return pixels * fixed_point::ONE_PIXEL; };
    switch (facing) {
        case FACING_RIGHT:
            return px + edgeSpeed < fixed(game.cameraX() + game.viewWidth() - width / 2);
        case FACING_DOWN:
            return py + edgeSpeed < fixed(game.cameraY() + game.viewHeight() - height / 2);
        // The near edges halve the size with its lowest bit cleared.
        case FACING_LEFT:
            return px - edgeSpeed > fixed(game.cameraX() + (width & ~std::int64_t{1}) / 2);
        case FACING_UP:
            return py - edgeSpeed > fixed(game.cameraY() + (height & ~std::int64_t{1}) / 2);
        default:
            return false;
    }
}

void Actor::walkThroughPassage(std::int32_t dt) {
    GameWorld& game = *world();
    if (hasAnimation() && !animation()->isFinished()) {
        const std::int32_t vertical =
            dt * PASSAGE_SCROLL_VERTICAL / PASSAGE_SCROLL_HUNDREDTHS / PASSAGE_SCROLL_MS;
        const std::int32_t horizontal =
            dt * PASSAGE_SCROLL_HORIZONTAL / PASSAGE_SCROLL_HUNDREDTHS / PASSAGE_SCROLL_MS;
        switch (m_facing) {
            case FACING_UP:
                game.moveCameraTarget(0, -vertical);
                break;
            case FACING_DOWN:
                game.moveCameraTarget(0, vertical);
                break;
            case FACING_LEFT:
                game.moveCameraTarget(-horizontal, 0);
                break;
            default:
                game.moveCameraTarget(horizontal, 0);
                break;
        }
        return;
    }
    // The last frame's hit box marks where the walk through ends.
    if (m_boxes.hit.present()) {
        const ActorBox& hit = m_boxes.hit;
        switch (m_facing) {
            case FACING_LEFT:
                setFixedPosition(fromPixels(hit.x + hit.width), y());
                break;
            case FACING_RIGHT:
                setFixedPosition(fromPixels(hit.x), y());
                break;
            default:
                setFixedPosition(x(), fromPixels(hit.y));
                break;
        }
    }
    refreshBoxes();
    // Leaving the state ends the walk (endPassage).
    setState(playerStateValue(PlayerState::Standing));
}

void Actor::endPassage() {
    m_home.rect.clear();
    m_player.movementLock = false;
    world()->followObject(this, false);
}

void Actor::respawnAtSafePoint() {
    const Actor* zone = world()->actorInSlot(m_player.snapZoneSlot);
    if (zone == nullptr) return;
    const ActorBox& pit = zone->boxes().hit;
    std::int32_t px = wholePixels(x());
    std::int32_t py = wholePixels(y());
    switch (m_facing) {
        case FACING_UP:
            py = pit.y + pit.height + RESPAWN_BELOW;
            break;
        case FACING_DOWN:
            py = pit.y - RESPAWN_ABOVE;
            break;
        case FACING_LEFT:
            px = pit.x + pit.width + RESPAWN_BESIDE;
            break;
        default:
            px = pit.x - RESPAWN_BESIDE;
            break;
    }
    // Beside the pit on slide floor the player would slide straight back in.
    if (collisionAt(px, py) == COLLISION_SLIDE) {
        setFixedPosition(m_player.savedX, m_player.savedY);
    } else {
        setPosition(px, py);
    }
    refreshBoxes();
}
