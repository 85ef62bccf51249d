// The actor's life: construction, spawning, the per-frame entry and its dispatch by type, the
// on-screen test, the depth key and drawing.
#include "game/actors/actor.h"

#include "game/actors/device_switches.h"
#include "game/actors/enemies/enemy_states.h"
#include "game/actors/fixed_point.h"
#include "game/map/tile_map.h"
#include "game/sprites/anim_player.h"
#include "game/world/game_world.h"
#include "graphics/draw/painter.h"

namespace {

// Every actor's timer starts here at a spawn (ms).
constexpr std::int32_t SPAWN_TIMER_MS = 500;
// How far the player's weapon reaches: 84 pixels.
constexpr std::int32_t PLAYER_RANGE = fixed_point::fromPixels(84);
// About 10.08 pixels per update.
constexpr std::int32_t PROJECTILE_SPEED = 0xA147A;
// Pixels around the view within which a shot still counts as on screen. update() passes it for
// both margins; other types keep the margin they have.
constexpr std::int32_t PROJECTILE_ON_SCREEN_MARGIN = 15;

// Context hint: the usable the player stands at can take what it carries.
constexpr std::int32_t CONTEXT_HINT_USE = 2;

// The one-shot's animation has played: it rests in this state.
constexpr std::int32_t ONE_SHOT_DONE = ACTOR_STATE_DYING;

// Debug box outlines, 0xAARRGGBB.
constexpr std::uint32_t DEBUG_POSITION_COLOR = 0xFFFFFFFFU;
constexpr std::uint32_t DEBUG_HIT_COLOR = 0xFFFF00FFU;
constexpr std::uint32_t DEBUG_SOLID_COLOR = 0xFF00FFFFU;
constexpr std::uint32_t DEBUG_HOME_COLOR = 0xFFFF0000U;
constexpr std::uint32_t DEBUG_HURT_COLOR = 0xFF0000FFU;
constexpr std::uint32_t DEBUG_ZONE1_COLOR = 0xFF00FF00U;
constexpr std::uint32_t DEBUG_ZONE2_COLOR = 0xFF000000U;
constexpr std::uint32_t DEBUG_ZONE3_COLOR = 0xFFF0FFFFU;
constexpr std::uint32_t DEBUG_SIDE_ZONE_COLOR = 0xFFFFFFFFU;
constexpr std::uint32_t DEBUG_EXTRA_COLOR = 0xFFFF00FFU;

}  // namespace

Actor::Actor(GameWorld* world, TileMap* map) : SceneSprite(world, map) {}

Actor::~Actor() = default;

// Resets only the fields set below, so a pool actor spawned again keeps its state, health, solid
// box and zone lists from its last use until something else sets them.
void Actor::spawn(ActorType type, std::int32_t id, std::uint8_t facing, std::int32_t x, std::int32_t y) {
    setEnabled(true);
    m_type = type;
    m_id = id;
    setPosition(x, y);
    m_facing = facing;

    // From here -1 means none. The members start at 0, which is a real slot or id: updateByType
    // takes a linked slot or id of 0 or more as a link.
    m_state0ScriptId = -1;
    m_subtype = SUBTYPE_NONE;
    m_linkedSlot = -1;
    m_player.snapZoneSlot = -1;
    m_linkedId = -1;
    // Clearing sets only the kind to absent; the old position and size stay in the box, so
    // present() must be tested before they are read.
    m_boxes.hit.clear();
    m_boxes.hurt.clear();
    m_timer = SPAWN_TIMER_MS;
    m_scriptId = -1;
    m_range = 0;

    switch (type) {
        case ACTOR_PLAYER:
            m_home.rect.clear();
            if (world() != nullptr) world()->showAllAbilities();
            // Item numbers start at 0, so 0 cannot mark a free place in the list; 255 does.
            m_player.itemList.fill(ITEM_LIST_EMPTY);
            m_range = PLAYER_RANGE;
            m_travelled = 0;
            m_player.attackAllowed = true;
            m_boxes.latchRequest = true;
            break;
        case ACTOR_PROJECTILE:
            // At this speed eight updates make 80.64 pixels, just short of PLAYER_RANGE, and the
            // ninth passes it.
            m_speed = PROJECTILE_SPEED;
            m_onScreenMargin = PROJECTILE_ON_SCREEN_MARGIN;
            // The boss's shots keep their values in the block. A pool shot is made once and
            // spawned again for every shot, so its block is cleared, not made anew, while playing.
            if (world() != nullptr && world()->projectileGroupFlag()) {
                if (m_extraBlock != nullptr) {
                    m_extraBlock->fill(0);
                } else {
                    // make_unique value-initialises the array, so a new block starts at zero just
                    // like a cleared one.
                    m_extraBlock = std::make_unique<ActorExtraBlock>();
                }
            }
            break;
        case ACTOR_VALUE_ZONE:
        case ACTOR_RANDOM_HAZARD:
            // Undoes the enabling at the top of the spawn: tick() returns at once for these two
            // until something enables them.
            setEnabled(false);
            break;
        case ACTOR_CHALLENGE_GIVER:
            m_prop.challengeScripts.fill(0);
            break;
        default:
            break;
    }
}

// A disabled actor's blink time, boxes and behaviour all stand still. An actor off screen still
// runs its behaviour, but with the boxes of its last refresh.
void Actor::tick(std::int32_t ms) {
    if (!isEnabled()) return;
    if (m_invulnerability.active) m_invulnerability.blinkMs += ms;
    // The refresh comes before the behaviour so that its touch tests use the boxes of the current
    // animation frame. The on-screen flag read here is the one update() last set.
    if (isOnScreen() && !m_boxes.frozen) refreshBoxes();
    updateByType(ms);
}

// Three gates come in order before the dispatch: the debug freeze, the usable's hint and the hold.
// Moving one changes what a frozen or held actor still does.
void Actor::updateByType(std::int32_t ms) {
    Actor* player = world() != nullptr ? world()->player() : nullptr;
    if (cheatsEnabled() && world() != nullptr && world()->debugFreeze()) {
        // Only the player moves while the world is frozen.
        if (m_type == ACTOR_PLAYER) updatePlayer(ms);
        return;
    }
    // This stands above the held test, so a held usable still gives its hint. A player that is not
    // null also proves the world is not null, which the calls below rely on.
    if (m_type == ACTOR_USABLE && touchscreenEnabled() && player != nullptr &&
        containsRect(player->boxes().solid) &&
        (world()->areaCarriedBlock() != NO_SLOT || m_linkedId >= 0 || m_linkedSlot >= 0)) {
        world()->setContextHint(CONTEXT_HINT_USE);
    }
    if (m_held) return;
    switch (m_type) {
        case ACTOR_HAZARD:
            updateHazard();
            break;
        case ACTOR_ONE_SHOT:
            updateOneShot();
            break;
        case ACTOR_PLAYER:
            updatePlayer(ms);
            break;
        case ACTOR_ENEMY:
            updateEnemy(ms);
            break;
        case ACTOR_PROJECTILE:
            updateProjectile(ms);
            break;
        case ACTOR_PICKUP:
            updatePickup();
            break;
        case ACTOR_LIFT:
            updateLift();
            break;
        case ACTOR_TRIGGER:
        case ACTOR_TRIGGER_REPEAT:
            updateTrigger();
            break;
        case ACTOR_PASSAGE:
            updatePassage();
            break;
        case ACTOR_ANIMATED_PROP:
            updateAnimatedProp();
            break;
        case ACTOR_CARRY_BLOCK:
            updateCarryBlock();
            break;
        case ACTOR_TOGGLE:
        case ACTOR_TOGGLE_ALT:
            updateToggle();
            break;
        case ACTOR_FLAG_ZONE:
            updateFlagZone();
            break;
        case ACTOR_KEY_ZONE:
            updateKeyZone();
            break;
        case ACTOR_SNAP_ZONE:
            updateSnapZone();
            break;
        case ACTOR_CHECKPOINT:
            updateCheckpoint();
            break;
        case ACTOR_SPAWNER:
            updateSpawner();
            break;
        case ACTOR_VALUE_ZONE:
            updateValueZone();
            break;
        case ACTOR_CHAIN_PROP:
            updateChainProp();
            break;
        case ACTOR_RANDOM_HAZARD:
            updateRandomHazard(ms);
            break;
        case ACTOR_BACKDROP_EFFECT:
            updateBackdropEffect();
            break;
        case ACTOR_TRAIL_MOVER:
            updateTrailMover();
            break;
        case ACTOR_HEAL_POINT:
            updateHealPoint();
            break;
        case ACTOR_CHALLENGE_GIVER:
            updateChallengeGiver();
            break;
        case ACTOR_SAVE_POINT:
            updateSavePoint();
            break;
        // A hidden pickup would end here too, but it has become ACTOR_PICKUP once its parameters
        // are read.
        default:
            // The usable prop has only its hint above; types 18, 20, 28, 29 and 30 have none.
            break;
    }
}

bool Actor::animationFinished() const {
    return !hasAnimation() || animation()->isFinished();
}

void Actor::updateHazard() {
    Actor* player = world() != nullptr ? world()->player() : nullptr;
    // Runs on every update while the two touch, and setState applies its side effects even when
    // the player is already hurt.
    if (player != nullptr && touches(*player)) player->setState(ACTOR_STATE_HURT);
}

void Actor::updateOneShot() {
    // The idle test makes this happen once, as the new state fails it. Unlike animationFinished(),
    // an actor without an animation does not count as finished here and stays idle.
    if (m_state == ACTOR_STATE_IDLE && hasAnimation() && animation()->isFinished()) setState(ONE_SHOT_DONE);
}

void Actor::update() {
    // This comes first, so it also hides a backdrop effect, which otherwise counts as on screen
    // wherever it is.
    if (m_neverOnScreen) {
        setOnScreen(false);
    } else if (m_type == ACTOR_BACKDROP_EFFECT) {
        setOnScreen(true);
    } else {
        updateOnScreen(m_onScreenMargin, m_onScreenMargin);
    }
}

std::int32_t Actor::depthKey() const {
    // Lifts, backdrop effects and hidden pop-ups are drawn first, under the others.
    if (m_type == ACTOR_BACKDROP_EFFECT || m_type == ACTOR_LIFT ||
        (m_type == ACTOR_ENEMY && m_subtype == ENEMY_POP_UP && stateAs<PopUpState>() == PopUpState::Hidden)) {
        return 0;
    }
    // The key is the 16.16 position with its fraction: 10 pixels give 655360 and 10.5 give 688128,
    // so actors within one pixel row still have an order.
    return y();
}

void Actor::draw(const Painter& painter) {
    // The blink hides the debug boxes along with the sprite. With blinkMs at 150 the actor still
    // shows, from 151 to 299 it is hidden, and at 300 it shows again.
    if (!isEnabled() || m_invulnerability.hidden()) return;
    SceneSprite::draw(painter);
    if (cheatsEnabled() && world() != nullptr && world()->player() != nullptr && world()->debugShowBoxes()) {
        drawDebugBoxes(painter);
    }
}

void Actor::drawDebugBoxes(const Painter& painter) {
    // Called without tick()'s tests for on screen and frozen, so showing the boxes can change the
    // actor's box state and not just draw it.
    refreshBoxes();
    Painter outline = painter;
    const std::int32_t cameraX = map()->viewX();
    const std::int32_t cameraY = map()->viewY();
    // Boxes are in map pixels, so the view's corner is taken off: x 120 with the view at 100 draws
    // at 20. An absent box is skipped because its old numbers may remain.
    const auto drawBox = [&](const ActorBox& box, std::uint32_t color) {
        if (!box.present()) return;
        outline.setColor(color);
        outline.drawRect(box.x - cameraX, box.y - cameraY, box.width, box.height);
    };
    outline.setColor(DEBUG_POSITION_COLOR);
    const std::int32_t px = fixed_point::wholePixels(x());
    const std::int32_t py = fixed_point::wholePixels(y());
    outline.drawRect(px - cameraX, py - cameraY, 1, 1);
    drawBox(m_boxes.hit, DEBUG_HIT_COLOR);
    drawBox(m_boxes.solid, DEBUG_SOLID_COLOR);
    drawBox(m_home.rect, DEBUG_HOME_COLOR);
    drawBox(m_boxes.hurt, DEBUG_HURT_COLOR);
    // Zone boxes are tested centred on the actor, so they are drawn there.
    const auto drawZones = [&](const ZoneList& zones, std::uint32_t color) {
        // Each box is copied because the list is read-only here and only the drawn position
        // changes. With px 100, a width of 25 gives x 88: the halving rounds down and the odd
        // pixel falls to the right.
        for (ActorBox box : zones.active()) {
            box.x = px - box.width / 2;
            box.y = py - box.height / 2;
            drawBox(box, color);
        }
    };
    drawZones(m_zone1, DEBUG_ZONE1_COLOR);
    drawZones(m_zone2, DEBUG_ZONE2_COLOR);
    drawZones(m_zone3, DEBUG_ZONE3_COLOR);
    // Only a gate uses the side zones. They are drawn where they are stored, not centred on the
    // actor like the zone lists.
    if (m_type == ACTOR_ENEMY && m_subtype == ENEMY_GATE) {
        for (const ActorBox& side : m_enemy.sideZones) drawBox(side, DEBUG_SIDE_ZONE_COLOR);
    }
    for (const ActorBox& extra : m_boxes.extra) drawBox(extra, DEBUG_EXTRA_COLOR);
}

void Actor::releaseAnimation() {
    // Afterwards extraBlock() returns null, and a pointer taken from it earlier no longer points
    // to a live block.
    m_extraBlock.reset();
    m_zone1.clear();
    m_zone2.clear();
    m_zone3.clear();
}

// Members are copied one by one, so a new one crosses to the next area only if it gets a line
// here.
void Actor::copyStateFrom(const Actor& other) {
    // Every value a game keeps across areas; the animation player, extra block and zone lists are
    // owned, so each actor keeps its own, and the map placement is the new area's.
    setFixedPosition(other.x(), other.y());
    setEnabled(other.isEnabled());
    m_type = other.m_type;
    m_held = other.m_held;
    m_tracked = other.m_tracked;
    m_state = other.m_state;
    m_id = other.m_id;
    m_health = other.m_health;
    m_maxHealth = other.m_maxHealth;
    m_facing = other.m_facing;
    m_speed = other.m_speed;
    // Takes the flags and the latched solid offset along with the rectangles, so an offset already
    // fixed stays the same after the copy.
    m_boxes = other.m_boxes;
    m_slotIndex = other.m_slotIndex;
    m_scriptId = other.m_scriptId;
    m_kind = other.m_kind;
    m_timer = other.m_timer;
    m_timerLimit = other.m_timerLimit;
    m_hostile = other.m_hostile;
    m_travelled = other.m_travelled;
    m_range = other.m_range;
    m_startDelay = other.m_startDelay;
    m_directionCode = other.m_directionCode;
    m_pickup = other.m_pickup;
    m_home = other.m_home;
    m_linkedSlot = other.m_linkedSlot;
    m_player = other.m_player;
    // The remaining time and the blink phase come along, so a player hit just before the change
    // goes on blinking where it was.
    m_invulnerability = other.m_invulnerability;
    m_state0ScriptId = other.m_state0ScriptId;
    m_linkedId = other.m_linkedId;
    m_baseAnimation = other.m_baseAnimation;
    m_subtype = other.m_subtype;
    m_enemy = other.m_enemy;
    m_prop = other.m_prop;
    m_onScreenMargin = other.m_onScreenMargin;
    m_neverOnScreen = other.m_neverOnScreen;
}
