// An actor: a scene sprite with game behaviour. It has a type, a state, a facing, health,
// collision boxes, timers and the per-type values an area object's parameters set. The world owns
// every actor of an area (the player in slot 0) and its two pools, and ticks each enabled one
// every playing frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>

#include "game/actors/scene_sprite.h"

class GameWorld;
class Painter;
class TileMap;

// Stored as a signed byte in the area's object records.
enum ActorType : std::int8_t {
    ACTOR_PLAYER = 0,
    ACTOR_ENEMY = 1,
    ACTOR_PROJECTILE = 2,
    ACTOR_PICKUP = 3,
    ACTOR_LIFT = 4,
    ACTOR_TRIGGER = 5,
    ACTOR_PASSAGE = 6,
    ACTOR_ANIMATED_PROP = 7,
    ACTOR_USABLE = 8,
    ACTOR_CARRY_BLOCK = 9,
    ACTOR_TOGGLE = 10,
    ACTOR_TOGGLE_ALT = 11,
    ACTOR_FLAG_ZONE = 12,
    ACTOR_KEY_ZONE = 13,
    ACTOR_SNAP_ZONE = 14,
    ACTOR_CHECKPOINT = 15,
    ACTOR_HAZARD = 16,
    ACTOR_SPAWNER = 17,
    // A solid box from the parameters and nothing else.
    ACTOR_SOLID_BLOCK = 18,
    ACTOR_VALUE_ZONE = 19,
    // Its state changes never change its animation.
    ACTOR_STILL_PROP = 20,
    ACTOR_CHAIN_PROP = 21,
    ACTOR_RANDOM_HAZARD = 22,
    ACTOR_BACKDROP_EFFECT = 23,
    ACTOR_TRAIL_MOVER = 24,
    // Becomes an ACTOR_PICKUP once its parameters are read.
    ACTOR_HIDDEN_PICKUP = 25,
    ACTOR_ONE_SHOT = 26,
    ACTOR_HEAL_POINT = 27,
    // A hit box from the parameters and nothing else.
    ACTOR_HIT_AREA = 28,
    // Placed and animated, never updated.
    ACTOR_WALKER_PROP = 29,
    ACTOR_INERT = 30,
    ACTOR_TRIGGER_REPEAT = 31,
    ACTOR_CHALLENGE_GIVER = 32,
    ACTOR_SAVE_POINT = 33,
};
inline constexpr std::int32_t ACTOR_TYPE_COUNT = 34;

// Facings as the object records store them.
inline constexpr std::uint8_t FACING_UP = 0;
inline constexpr std::uint8_t FACING_DOWN = 1;
inline constexpr std::uint8_t FACING_LEFT = 2;
inline constexpr std::uint8_t FACING_RIGHT = 3;

// States every type shares the meaning of; each type names the rest of its own.
inline constexpr std::int8_t ACTOR_STATE_IDLE = 0;
inline constexpr std::int8_t ACTOR_STATE_ACTIVE = 1;
inline constexpr std::int8_t ACTOR_STATE_HURT = 2;
inline constexpr std::int8_t ACTOR_STATE_DYING = 3;
inline constexpr std::int8_t ACTOR_STATE_WALKING = 4;
// A script holds the actor in place and keeps its animation.
inline constexpr std::int8_t ACTOR_STATE_SCRIPTED = 99;

// Enemy subtypes; each is its own behaviour.
inline constexpr std::int32_t ENEMY_CHARGER = 0;
inline constexpr std::int32_t ENEMY_POP_UP = 1;
inline constexpr std::int32_t ENEMY_DROPPER = 2;
inline constexpr std::int32_t ENEMY_WANDERER = 3;
inline constexpr std::int32_t ENEMY_GRABBER = 4;
inline constexpr std::int32_t ENEMY_GATE = 5;
inline constexpr std::int32_t ENEMY_BOSS = 6;
inline constexpr std::int32_t ENEMY_GRABBER_ALT = 7;
inline constexpr std::int32_t SUBTYPE_NONE = -1;

// Projectile kinds (0-3 are the player's weapons and the pop-up enemies' shot).
inline constexpr std::int32_t PROJECTILE_LOBBED = 4;
inline constexpr std::int32_t PROJECTILE_RIDE = 5;
inline constexpr std::int32_t PROJECTILE_RING = 6;
inline constexpr std::int32_t PROJECTILE_BOMB = 7;
inline constexpr std::int32_t PROJECTILE_BURST = 8;

// Box kinds follow the sprite bank's box modules; 3-7 are the extra boxes (emitter points).
inline constexpr std::int32_t ACTOR_BOX_ABSENT = -1;
inline constexpr std::int32_t ACTOR_BOX_HIT = 0;
inline constexpr std::int32_t ACTOR_BOX_HURT = 1;
inline constexpr std::int32_t ACTOR_BOX_SOLID = 2;
inline constexpr std::int32_t ACTOR_BOX_EXTRA_FIRST = 3;
inline constexpr std::int32_t ACTOR_EXTRA_BOX_COUNT = 5;

// The collision layer's values (COLLISION_WALL and the others) are the tile map's, which stores
// them; the rules that apply them are the actor's (isPassable).

// A rectangle in whole map pixels with a kind (ACTOR_BOX_ABSENT when there is none) and an extra
// word.
struct ActorBox {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t kind = ACTOR_BOX_ABSENT;
    std::int32_t extra = 0;

    bool present() const { return kind != ACTOR_BOX_ABSENT; }
    void clear() { kind = ACTOR_BOX_ABSENT; }
};

// Overlap tests count touching edges: a <= b + width overlaps.
bool rectsOverlap(const ActorBox& a, const ActorBox& b);
bool pointInBox(std::int32_t x, std::int32_t y, const ActorBox& box);

// One or two boxes of a fixed size from the parameters, centred on the actor when tested.
struct ZoneList {
    static constexpr std::size_t CAPACITY = 2;

    // Set by the caller (1 or 2) before the list is read; 0 is an empty list.
    std::uint8_t count = 0;
    std::array<ActorBox, CAPACITY> boxes{};

    std::span<const ActorBox> active() const { return {boxes.data(), count}; }
    void clear() { count = 0; }
};

// The parameter values of one area object, read in order. Area loading hands each object exactly
// as many as its type takes; a read past the end gives 0 and is counted, so that a table that
// disagrees with the loader shows in the tests rather than in memory.
class ParamStream {
public:
    explicit ParamStream(std::span<const std::int16_t> values) : m_values(values) {}

    std::int16_t next() {
        if (m_read >= m_values.size()) {
            ++m_overrun;
            return 0;
        }
        return m_values[m_read++];
    }
    std::size_t consumed() const { return m_read + m_overrun; }
    bool overran() const { return m_overrun != 0; }

private:
    std::span<const std::int16_t> m_values;
    std::size_t m_read = 0;
    std::size_t m_overrun = 0;
};

// The boxes that follow the current frame's box modules, and how they follow it.
struct ActorBoxes {
    // The flags come first, beside the actor's type: every move of a solid actor reads them of
    // every other actor of the area.
    // Other actors are pushed out of this one's solid box.
    bool isSolid = false;
    bool ignoreTiles = false;
    // The parameters set the boxes; a frame without a box keeps them.
    bool fixed = false;
    // Moves without any test.
    bool noCollision = false;
    // Refreshed once, then frozen.
    bool once = false;
    bool frozen = false;
    // The player asks for its offset to be fixed from the first frame that has a solid box.
    bool latchRequest = false;
    bool offsetLatched = false;
    ActorBox hit;
    ActorBox hurt;
    ActorBox solid;
    std::array<ActorBox, ACTOR_EXTRA_BOX_COUNT> extra{};
    // The solid box's offset from the position, fixed once latched.
    std::int32_t solidOffsetX = 0;
    std::int32_t solidOffsetY = 0;
};

// The home rectangle (whole pixels) that limits moves, and the home position (16.16) an actor
// returns to.
struct ActorHome {
    ActorBox rect;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Damage blinking: while invulnerable the blink time runs, and the actor is hidden for the later
// part of each blink period.
struct Invulnerability {
    static constexpr std::int32_t BLINK_PERIOD_MS = 300;
    static constexpr std::int32_t BLINK_SHOWN_MS = 150;

    std::int32_t timeMs = 0;
    bool active = false;
    std::int32_t blinkMs = 0;

    bool hidden() const { return active && blinkMs % BLINK_PERIOD_MS > BLINK_SHOWN_MS; }
};

// What a pickup holds.
struct PickupValues {
    static constexpr std::int8_t EMPTY_CONTAINER = -1;
    // Item kinds as the area's objects store them: a health point, weapons 1 to 3, a heart (one
    // more maximum health), the inventory's items 0 to 9, and the first weapon.
    static constexpr std::int8_t ITEM_HEALTH = 0;
    static constexpr std::int8_t ITEM_WEAPON_1 = 1;
    static constexpr std::int8_t ITEM_WEAPON_3 = 3;
    static constexpr std::int8_t ITEM_HEART = 4;
    static constexpr std::int8_t ITEM_FIRST_INVENTORY = 5;
    static constexpr std::int8_t ITEM_LAST_INVENTORY = 14;
    static constexpr std::int8_t ITEM_WEAPON_0 = 15;

    static constexpr bool isWeapon(std::int8_t kind) {
        return (kind >= ITEM_WEAPON_1 && kind <= ITEM_WEAPON_3) || kind == ITEM_WEAPON_0;
    }
    // A weapon's pickup starts a script, which its parameters name.
    static constexpr bool startsScript(std::int8_t kind) { return isWeapon(kind); }
    static constexpr bool isInventoryItem(std::int8_t kind) {
        return kind >= ITEM_FIRST_INVENTORY && kind <= ITEM_LAST_INVENTORY;
    }

    // Lying, it keeps the animation it was placed with.
    bool keepAnimation = false;
    std::int8_t itemKind = 0;
    // Only the strongest shot reveals it.
    bool shotProof = false;
};

inline constexpr std::size_t ITEM_KIND_COUNT = 10;
inline constexpr std::uint8_t ITEM_LIST_EMPTY = 255;
inline constexpr std::size_t WEAPON_COUNT = 4;

// The player's own values (most are set from its parameters at every area load).
struct PlayerValues {
    bool movementLock = false;
    std::array<std::uint8_t, WEAPON_COUNT> abilities{};
    std::int32_t savedX = 0;  // 16.16
    std::int32_t savedY = 0;
    std::int32_t slideSpeed = 0;  // 16.16 per update
    std::int32_t carrySpeed = 0;
    std::int32_t snapZoneSlot = 0;
    bool power = false;
    std::array<std::uint8_t, ITEM_KIND_COUNT> itemCounts{};
    std::array<std::uint8_t, ITEM_KIND_COUNT> itemList{};
    bool attackAllowed = false;
    bool ride = false;
    // 1 allows the fire pose, 2 also dashes.
    std::uint8_t rideLevel = 0;
    std::int32_t dashSpeed = 0;
    bool onLift = false;
    std::int32_t gateSlot = 0;
};

// Enemy and boss values.
struct EnemyValues {
    std::int32_t timer2 = 0;
    std::int32_t timer2Limit = 0;
    std::int32_t chargedDistance = 0;
    std::int32_t chargeDistance = 0;
    std::int32_t chargeSpeed = 0;
    std::int32_t period = 0;
    std::uint8_t mode = 0;
    bool chasing = false;
    // The last move, 16.16.
    std::int32_t lastDx = 0;
    std::int32_t lastDy = 0;
    std::array<std::int32_t, 2> patrolDistance{};  // 16.16
    // A gate's two bytes and its two sides; the player's gate side flags use the same two bytes.
    std::array<std::uint8_t, 2> gateBytes{};
    std::array<std::uint8_t, 2> sideFlags{};
    std::array<std::int32_t, 2> timers{};  // ms
    std::array<std::int32_t, 2> timerLimits{};
    std::array<ActorBox, 2> sideZones{};
    // Dropper enemies fall once the player is this near (16.16).
    std::int32_t triggerDistance = 0;
    std::uint8_t hitCounter = 0;
};

// Values of the props and zones.
struct PropValues {
    // A passage that needs no direction key.
    bool automatic = false;
    std::int32_t liftTargetY = 0;  // 16.16
    std::int32_t sideSpeed = 0;    // 16.16
    std::int32_t secondSpeed = 0;
    // The checkpoint's linked actor.
    std::int32_t checkpointLinkedId = 0;
    // Per thousand.
    std::int32_t spawnChance = 0;
    std::array<std::int32_t, 2> zoneValues{};  // 16.16
    bool toggle = false;
    std::int32_t trailDistance = 0;  // 16.16
    // The next animation follows once this one has finished.
    bool advance = false;
    std::array<std::int16_t, 3> challengeScripts{};
};

// Projectile and boss values that only some actors need.
inline constexpr std::size_t ACTOR_EXTRA_BLOCK_WORDS = 17;
using ActorExtraBlock = std::array<std::int32_t, ACTOR_EXTRA_BLOCK_WORDS>;

class Actor : public SceneSprite {
public:
    // Constructed disabled, every value zero and every box absent.
    Actor(GameWorld* world, TileMap* map);
    ~Actor() override;

    // Places the actor as an area object record gives it.
    virtual void spawn(ActorType type, std::int32_t id, std::uint8_t facing, std::int32_t x, std::int32_t y);
    // Reads the type's parameters (none without a stream); area loading calls it after the
    // spawn and the first animation.
    void loadParams(ParamStream* stream);
    // The only way a state changes, with the type's side effects, even for the state it has.
    void setState(std::int32_t state);
    // The same for a state of a kind's own enum.
    template <typename State>
    requires std::is_enum_v<State>
    void setState(State state) { setState(static_cast<std::int32_t>(state)); }
    // The state as a kind's own enum.
    template <typename State>
    requires std::is_enum_v<State> State stateAs()
    const { return static_cast<State>(m_state); }
    // Picks the animation for the state by type and facing; a looping animation that is playing
    // already is not restarted.
    void chooseAnimation(std::int32_t state);
    void setFacing(std::uint8_t facing) { m_facing = facing; }
    // True when the animation has played to its end; an actor without one has nothing to wait for.
    bool animationFinished() const;
    // The per-frame entry: blink, boxes, then the type's behaviour.
    void tick(std::int32_t ms);
    void updateByType(std::int32_t ms);

    void update() override;
    void draw(const Painter& painter) override;
    // Frees the extra block and the zone lists; the animation player stays until destruction.
    void releaseAnimation() override;
    std::int32_t depthKey() const override;

    // Takes the kept player's state across an area change: every value, none of the other's
    // owned things (its animation player, extra block and zone lists stay its own, and this
    // actor keeps its own).
    void copyStateFrom(const Actor& other);

    // Movement, collision and boxes.
    // The collision cell under the pixel, clamped to the grid.
    std::int16_t collisionAt(std::int32_t x, std::int32_t y) const;
    bool isPassable(std::int32_t x, std::int32_t y) const;
    bool isOnSlide() const;
    void refreshBoxes();
    // 16.16 steps; true when moved.
    bool move(std::int32_t dx, std::int32_t dy);
    bool walkStep(std::int32_t distance);
    // A scripted or homing walk toward (x, y) 16.16, axis by axis.
    void walkTo(std::int32_t x, std::int32_t y);
    bool touches(const Actor& other) const;
    bool hurtBoxesOverlap(const Actor& other) const;
    bool hurtOverlapsSolid(const Actor& other) const;
    bool containsRect(const ActorBox& box) const;
    bool solidOverlapsAt(std::int32_t dx, std::int32_t dy, const Actor& other) const;
    bool inSightZone(const Actor& other) const;
    bool inZone2(const Actor& other) const;
    bool inZone3(const Actor& other) const;
    bool inHomeRect(const Actor& other) const;
    void readZoneList(ZoneList& list, ParamStream& stream);
    void placeHomeRect();
    void saveHomePosition();
    std::uint8_t facingToward(const Actor& other) const;
    std::uint8_t facingTowardPoint(std::int32_t x, std::int32_t y) const;
    // Takes back the last move (a probe of the way ahead).
    void undoLastMove();

    // Enemies (enemies/, a file for each subtype, its states named in enemies/enemy_states.h):
    // the update by subtype once a frame, the subtype's parameters, the chase of the wanderer and
    // the grabbers, and the aim of a lobbed shot.
    void updateEnemy(std::int32_t dt);
    void loadEnemyParams(ParamStream& stream);
    void chasePlayer();
    // The shot's range becomes its distance to the player along this shooter's facing axis.
    void aimShotAtPlayer(const Actor& player, Actor& shot) const;

    // The player (player*.cpp): its update once a playing frame, turning the world's input into
    // its states, and what it does with blocks and sockets.
    void updatePlayer(std::int32_t dt);
    // True when a block lying in front of the player was taken up.
    bool pickUpBlock();
    // True when a block went onto a socket or came off one.
    bool useSocket();
    void putDownBlock();
    // True when the carried block was put down in front of the player.
    bool placeBlock();
    // After a fall into the pit of the player's snap zone, beside it on the side it came from.
    void respawnAtSafePoint();

    // The boss and the shots (boss/*.cpp). Every shot is a projectile from the world's pool, taken
    // from its first free slot; with none free nothing is fired, and the callers go on as if it had
    // been.
    // The shooter's own shot: the player's weapon (straight up while riding), a pop-up's or a
    // wanderer's lobbed shot. The shot fired, or null when the pool had no room.
    Actor* fireShot();
    // One of the boss's shots (PROJECTILE_RING, PROJECTILE_BOMB or PROJECTILE_BURST) from (x, y),
    // whole pixels, by the direction code of the kind's table; the shot fired, or null.
    Actor* fireProjectile(std::int32_t kind, std::int32_t x, std::int32_t y, std::int32_t directionCode);
    // A bomb's burst from (x, y): mode 0 seven shots (none straight up), mode 1 eight.
    void fireBurst(std::int32_t mode, std::int32_t x, std::int32_t y);
    // A shot's direction code, with the facing and side speed its table gives it.
    void setSpreadDirection(std::int32_t code);
    void setRingDirection(std::int32_t code);
    void updateProjectile(std::int32_t dt);
    // The boss is the enemy of subtype ENEMY_BOSS: the enemies' update and parameter reading hand
    // it these two.
    void updateBoss(std::int32_t dt);
    void loadBossParams(ParamStream& stream);

    // The player's inventory (actor_items.cpp): one more of item n (0-9) puts n in the item list
    // unless it is there; giving up count of item n leaves none at 0 or below, and n then leaves
    // the list, else it stays in or joins it.
    void addItem(std::int32_t item);
    void takeItems(std::int32_t item, std::int32_t count);

    // The other actor types (props/, one file per kind or small family; their states are named in
    // props/prop_states.h). Each runs once a frame from updateByType.
    // What the player gains from the pickup's item kind; the player takes the collect pose.
    bool applyPickup(const Actor& pickup);
    // Starts a trail object of the backdrop-effect pool where this mover stands.
    void spawnTrail(Actor& trail) const;
    void updatePickup();
    void updateLift();
    void updatePassage();
    void updateTrigger();
    void updateAnimatedProp();
    void updateCarryBlock();
    void updateToggle();
    void updateFlagZone();
    void updateKeyZone();
    void updateSnapZone();
    void updateCheckpoint();
    void updateSpawner();
    void updateValueZone();
    void updateChainProp();
    void updateRandomHazard(std::int32_t dt);
    void updateBackdropEffect();
    void updateTrailMover();
    void updateHealPoint();
    void updateChallengeGiver();
    void updateSavePoint();

    ActorType type() const { return m_type; }
    void setType(ActorType type) { m_type = type; }
    std::int32_t state() const { return m_state; }
    // Sets the state field alone, without side effects (a trigger's latch, a restored area).
    void setStateValue(std::int32_t state) { m_state = static_cast<std::int8_t>(state); }
    bool isHeld() const { return m_held; }
    void setHeld(bool held) { m_held = held; }
    bool isTracked() const { return m_tracked; }
    void setTracked(bool tracked) { m_tracked = tracked; }
    std::int32_t id() const { return m_id; }
    std::int16_t health() const { return m_health; }
    void setHealth(std::int16_t health) { m_health = health; }
    std::int16_t maxHealth() const { return m_maxHealth; }
    void setMaxHealth(std::int16_t health) { m_maxHealth = health; }
    std::uint8_t facing() const { return m_facing; }
    std::int32_t speed() const { return m_speed; }
    void setSpeed(std::int32_t speed) { m_speed = speed; }
    std::int32_t slotIndex() const { return m_slotIndex; }
    void setSlotIndex(std::int32_t slot) { m_slotIndex = slot; }
    std::int32_t scriptId() const { return m_scriptId; }
    void setScriptId(std::int32_t id) { m_scriptId = id; }
    std::int32_t state0ScriptId() const { return m_state0ScriptId; }
    std::int32_t kind() const { return m_kind; }
    void setKind(std::int32_t kind) { m_kind = kind; }
    std::int32_t timer() const { return m_timer; }
    void setTimer(std::int32_t ms) { m_timer = ms; }
    std::int32_t timerLimit() const { return m_timerLimit; }
    void setTimerLimit(std::int32_t ms) { m_timerLimit = ms; }
    bool isHostile() const { return m_hostile; }
    void setHostile(bool hostile) { m_hostile = hostile; }
    std::int32_t travelled() const { return m_travelled; }
    void setTravelled(std::int32_t distance) { m_travelled = distance; }
    std::int32_t range() const { return m_range; }
    void setRange(std::int32_t range) { m_range = range; }
    std::int32_t startDelay() const { return m_startDelay; }
    void setStartDelay(std::int32_t updates) { m_startDelay = updates; }
    std::int32_t directionCode() const { return m_directionCode; }
    void setDirectionCode(std::int32_t code) { m_directionCode = code; }
    std::int32_t linkedSlot() const { return m_linkedSlot; }
    void setLinkedSlot(std::int32_t slot) { m_linkedSlot = slot; }
    std::int32_t linkedId() const { return m_linkedId; }
    void setLinkedId(std::int32_t id) { m_linkedId = id; }
    std::int32_t baseAnimation() const { return m_baseAnimation; }
    void setBaseAnimation(std::int32_t animation) { m_baseAnimation = animation; }
    std::int32_t subtype() const { return m_subtype; }
    void setSubtype(std::int32_t subtype) { m_subtype = subtype; }
    std::int32_t onScreenMargin() const { return m_onScreenMargin; }
    void setOnScreenMargin(std::int32_t pixels) { m_onScreenMargin = pixels; }
    bool neverOnScreen() const { return m_neverOnScreen; }
    void setNeverOnScreen(bool never) { m_neverOnScreen = never; }

    ActorBoxes& boxes() { return m_boxes; }
    const ActorBoxes& boxes() const { return m_boxes; }
    ActorHome& home() { return m_home; }
    const ActorHome& home() const { return m_home; }
    Invulnerability& invulnerability() { return m_invulnerability; }
    const Invulnerability& invulnerability() const { return m_invulnerability; }
    PickupValues& pickup() { return m_pickup; }
    const PickupValues& pickup() const { return m_pickup; }
    PlayerValues& player() { return m_player; }
    const PlayerValues& player() const { return m_player; }
    EnemyValues& enemy() { return m_enemy; }
    const EnemyValues& enemy() const { return m_enemy; }
    PropValues& prop() { return m_prop; }
    const PropValues& prop() const { return m_prop; }
    ZoneList& zone1() { return m_zone1; }
    const ZoneList& zone1() const { return m_zone1; }
    ZoneList& zone2() { return m_zone2; }
    const ZoneList& zone2() const { return m_zone2; }
    ZoneList& zone3() { return m_zone3; }
    const ZoneList& zone3() const { return m_zone3; }
    // Projectile and boss values; none until a spawn asks for them.
    ActorExtraBlock* extraBlock() const { return m_extraBlock.get(); }

private:
    // The three steps of the animation choice.
    struct AnimationChoice {
        std::int32_t animation = 0;
        bool loop = false;
        std::uint8_t transform = 0;
    };
    AnimationChoice animationForType(std::int32_t state);
    std::int32_t toggleAnimation(std::int32_t state) const;
    void applyFacing(AnimationChoice& choice) const;
    void applyReplacements(std::int32_t state, AnimationChoice& choice);

    void loadTypeParams(ParamStream& stream);
    ActorBox readBox(ParamStream& stream, std::int32_t kind) const;
    void readSolidBox(ParamStream& stream);
    // False when an effect changed the state again (a last hit), which then chose its animation.
    bool runStateEffects(std::int32_t state);
    void drawDebugBoxes(const Painter& painter);
    // The update of ACTOR_ONE_SHOT and ACTOR_HAZARD; the other types' behaviour is their own file.
    void updateOneShot();
    void updateHazard();

    // The enemies' parts (enemies/).
    void updateCharger(std::int32_t dt);
    void updatePopUp(std::int32_t dt);
    void updateDropper();
    void updateWanderer(std::int32_t dt);
    void updateGrabber(std::int32_t dt);
    void updateGate(std::int32_t dt);
    void patrol();
    // The home position where the enemy stands and the home rectangle about it, from the offset
    // and size its parameters give.
    void readHome(ParamStream& stream);
    // A tracked enemy that dies counts for the challenge and comes back with full health.
    void countForChallenge();
    // A player just hurt, dying or still blinking from a hit is not grabbed again.
    static bool mayBeGrabbed(const Actor& player);
    // The wandering of the charger and the wanderer: once rested long enough (the second timer),
    // off in a random direction for a random while, a step an update until that is over or the
    // way is blocked.
    void wanderAfterRest();
    void wanderStep(std::int32_t dt);

    // The player's parts (player*.cpp).
    void runPlayerCheats();
    void moveFrozenPlayer();
    void updateStanding();
    void updateAttacking();
    void walkThroughPassage(std::int32_t dt);
    // What ends the walk through a passage however the state is left: the camera follows the
    // player again, and the home rectangle and the movement lock go.
    void endPassage();
    void updateGateOpening();
    // A ride's double press of left or right starts a dash; true when one started.
    bool startRideDash();
    // One step of a dash, which ends at the player's range.
    void dash(bool right);
    // A step by the speed in the held direction (left, right, up, down first), kept inside the
    // view by the edge speed; false when no direction is held.
    bool walkHeld(std::int32_t speed, std::int32_t edgeSpeed);
    bool mayLeaveView(std::uint8_t facing, std::int32_t edgeSpeed) const;
    void selectWeapon(std::int32_t weapon);
    bool ownsWeapon(std::int32_t weapon) const;
    // One of the weapon's shots, when the projectile pool has room; the timer restarts.
    void fireWeapon();
    // The shots' and the boss's parts (boss/*.cpp).
    // A free pool actor spawned as a shot from (x, y) whole pixels, or null: the set-up follows,
    // then launchShot.
    Actor* takeShot(std::uint8_t facing, std::int32_t x, std::int32_t y);
    void launchShot();
    // The targets a flying shot tests; true when one took the hit.
    void hitTargets();
    bool hitTarget(Actor& target);
    bool hitToggle(Actor& toggle);
    // A shot took one of the boss's health points.
    void bossHit();
    void restOrCarry();
    void becomeInvulnerable();

    // The props' parts (props/).
    // The player's position lies in this actor's hit box.
    bool holdsPlayer(const Actor& player) const;
    void moveCheckpoint();
    void startCrossing();
    void updateChallengeMenu(Actor& player);
    // Shows the result of the challenge that has just ended (the giver's state 8).
    void endChallenge();

    ActorType m_type = ACTOR_PLAYER;
    bool m_held = false;
    bool m_tracked = false;
    std::int8_t m_state = 0;
    std::int32_t m_id = 0;
    std::int16_t m_health = 0;
    std::int16_t m_maxHealth = 0;
    std::uint8_t m_facing = 0;
    std::int32_t m_speed = 0;  // 16.16 per update
    ActorBoxes m_boxes;
    std::int32_t m_slotIndex = 0;
    std::int32_t m_scriptId = 0;
    // The player's weapon, a projectile's kind, a prop's base value.
    std::int32_t m_kind = 0;
    std::int32_t m_timer = 0;  // ms
    std::int32_t m_timerLimit = 0;
    bool m_hostile = false;
    std::int32_t m_travelled = 0;  // 16.16
    std::int32_t m_range = 0;
    // Updates a projectile waits before it moves.
    std::int32_t m_startDelay = 0;
    std::int32_t m_directionCode = 0;
    // A shot that has hit something hits nothing more, also while its impact plays.
    bool m_shotHasHit = false;
    PickupValues m_pickup;
    ActorHome m_home;
    // The block the player carries, the actor a zone works with.
    std::int32_t m_linkedSlot = 0;
    PlayerValues m_player;
    Invulnerability m_invulnerability;
    std::int32_t m_state0ScriptId = 0;
    // An actor to enable.
    std::int32_t m_linkedId = 0;
    std::int32_t m_baseAnimation = 0;
    std::int32_t m_subtype = 0;
    ZoneList m_zone1;
    ZoneList m_zone2;
    ZoneList m_zone3;
    EnemyValues m_enemy;
    std::unique_ptr<ActorExtraBlock> m_extraBlock;
    PropValues m_prop;
    std::int32_t m_onScreenMargin = 0;
    bool m_neverOnScreen = false;
};
