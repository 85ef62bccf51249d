// GameWorld: the running game. The game page makes one when a game starts and deletes it when the
// game ends. It owns the tile map, the current area's sprites and actors with the two actor pools,
// the camera and the per-area state, and runs them by its state: loading an area a step a frame,
// playing it, or waiting for the pages around it. Its core (states, frame, input, paint) is in
// game_world.cpp; areas and their state in game_world_area.cpp; what it draws over the map and
// the touch controls in game/hud/.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/base/string.h"
#include "game/actors/actor.h"
#include "game/actors/scene_sprite.h"
#include "game/boxes/text_box.h"
#include "game/map/tile_map.h"
#include "game/scripts/script_runner.h"
#include "game/world/camera.h"
#include "game/world/challenge_table.h"
#include "game/world/world_input.h"
#include "graphics/draw/image.h"
#include "graphics/draw/painter.h"
#include "ui/node.h"

class Actor;
class Font;
class AnimPlayer;
struct AreaObject;
struct AreaRecords;

enum WorldState : std::int32_t {
    WORLD_STATE_NONE = 0,
    WORLD_STATE_PLAYING = 1,
    // An area is being loaded a step a frame.
    WORLD_STATE_LOADING = 2,
    // The game page ends with the pause menu's result.
    WORLD_STATE_PAUSED = 3,
    // The player's death animation has ended.
    WORLD_STATE_GAME_OVER = 4,
    // The ending text scrolls.
    WORLD_STATE_TICKER = 5,
    // The area is loaded and waits for the prompt page.
    WORLD_STATE_READY = 6,
    // The game is over for good: the ending ran, or an area could not be loaded.
    WORLD_STATE_FINISHED = 7,
};

// No actor moves more than this many ms' worth in one frame.
inline constexpr std::int32_t WORLD_MAX_DT_MS = 200;

inline constexpr std::int32_t MAX_AREAS = 11;
inline constexpr std::int32_t MAX_AREA_ACTORS = 512;
inline constexpr std::int32_t PROJECTILE_POOL_SIZE = 40;
inline constexpr std::int32_t TRAIL_POOL_SIZE = 30;
inline constexpr std::int32_t MAX_TRACKED_ACTORS = 8;
// The sprite layer that takes the pools and whose size bounds the camera.
inline constexpr std::int32_t POOL_LAYER = 3;
inline constexpr std::int32_t AREA_COLLISION_LAYER = 1;

// Soft-key labels are text numbers; none means the soft key does nothing in the world.
inline constexpr std::int32_t SOFTKEY_LABEL_NONE = -1;
inline constexpr std::int32_t TEXT_LABEL_PAUSE = 2;

// The white veil's alpha is kept in bits 16-23 of the fade level.
inline constexpr std::int32_t FADE_ALPHA_SHIFT = 8;
inline constexpr std::uint32_t FADE_VEIL_WHITE = 0x00FFFFFFU;

inline constexpr std::int32_t NO_SLOT = -1;
// The value zones' two values while the player has stood in none since the area loaded.
inline constexpr std::int32_t ZONE_VALUE_NONE = -1;

// The countdown of a running challenge and the actors it tracks. While it runs, the scripts wait.
struct Challenge {
    // Counts the countdown down; when it runs out the challenge ends.
    void tick(std::int32_t dt);
    // Stops the countdown and empties the tracked list.
    void end();

    std::int32_t running = 0;
    std::int32_t countdownMs = 0;
    std::array<Actor*, MAX_TRACKED_ACTORS> tracked{};
    std::int32_t trackedCount = 0;
    // What the challenge counts (defeats, shots); a script's start of the challenge zeroes it.
    std::int32_t count = 0;
    // What the player has won of the three challenges; the saved game keeps it.
    std::int32_t unlockedCount = 0;
    std::array<bool, CHALLENGE_COUNT> unlocked{};
    std::array<std::int32_t, CHALLENGE_COUNT> bestScores{};
};

// The saved game's progress as the world keeps it (saves/game_world_progress.cpp): taken from
// the player and the challenges at a save point, read back from the saved game on a continue, and
// given to the player of the first area loaded then. The saved game holds one too, all zero when
// it holds no game. The per-area records, the activation history and the world variables are the
// world's own, which the saved game keeps beside it.
struct Progress {
    static constexpr std::int16_t NEW_GAME_MAX_HEALTH = 3;
    // A new game's first inventory places are empty, the rest hold 0.
    static constexpr std::size_t NEW_GAME_EMPTY_ITEMS = 4;

    std::int16_t area = 0;
    std::int16_t maxHealth = 0;
    // 0 to WEAPON_COUNT - 1.
    std::int32_t weapon = 0;
    // 16.16 pixels.
    std::int32_t playerX = 0;
    std::int32_t playerY = 0;
    // The carried block's slot, or NO_SLOT.
    std::int32_t linkedSlot = 0;
    std::array<std::uint8_t, WEAPON_COUNT> abilities{};
    std::array<std::uint8_t, ITEM_KIND_COUNT> itemCounts{};
    // Item kinds, ITEM_LIST_EMPTY for an empty entry.
    std::array<std::uint8_t, ITEM_KIND_COUNT> itemList{};
    bool ride = false;
    std::uint8_t rideLevel = 0;
    // 0 to CHALLENGE_COUNT.
    std::int32_t challengesUnlocked = 0;
    std::int16_t objectiveText = 0;
    std::array<std::int32_t, CHALLENGE_COUNT> bestScores{};
    // A reached checkpoint the camera starts on: whole pixels, and its linked slot.
    std::int32_t checkpointX = 0;
    std::int32_t checkpointY = 0;
    std::int32_t checkpointSlot = 0;
};

// The health gauge's animation player and what drives it, the HUD's two timers and the challenge
// menu's choice: the parts of the HUD that run with the frame. Their drawing is the HUD's.
struct HudState {
    enum GaugeMode : std::int32_t { GAUGE_STOPPED = 0, GAUGE_ONCE = 1, GAUGE_COUNTING = 2 };
    // The gauge's animation once the counter has reached the player's health less one.
    static constexpr std::uint16_t GAUGE_LAST_ANIMATION = 4;

    // Runs the gauge against the player's health and counts both timers down to 0.
    void tick(std::int32_t dt, std::int32_t playerHealth);
    // While the challenge menu shows, up or down toggles its chosen option.
    void steerChallengeMenu(std::uint32_t inputFlags);

    std::unique_ptr<AnimPlayer> healthGauge;
    std::int32_t gaugeMode = GAUGE_STOPPED;
    std::int32_t gaugeCounter = 0;
    std::array<std::int32_t, 2> timersMs{};
    bool challengeMenuShown = false;
    std::int32_t challengeMenuOption = 0;
    // The challenge the menu shows, 0 to 2.
    std::int32_t challengeChosen = 0;
    // Which of the player's four weapons the HUD shows.
    std::array<std::uint8_t, 4> abilityShown{};
    // 0 none; which hint the HUD draws is the HUD's.
    std::int32_t contextHint = 0;
    // The weapon the touch controls picked, -1 for none.
    std::int32_t touchWeapon = -1;
};

// ---- The HUD (game/hud/): what the world draws over the map, the touch controls, the challenge
// menu, the ending ticker and the loading screen.

// The inventory's count pictures show 1 to 9.
inline constexpr std::int32_t HUD_COUNT_PICTURES = 9;
// The action button's pictures, one per context hint (the last the ride's).
inline constexpr std::int32_t HUD_TOUCH_BUTTONS = 5;

// The HUD's images and players, loaded with the world and kept as long as it lives. The weapon
// bar comes with the tile sets (TilesetImages::hudExtras), the challenge plates with the first
// challenge actor, the challenge menu's frame is the boxes' popup.
struct HudAssets {
    // Three soft-key labels side by side; label n is the n-th third.
    Image softkeys;
    Image healthIcon;
    // Above and below the picture's window.
    std::array<Image, 2> pictureArrows;
    Image challengeArrow;
    Image challengeArrowLit;
    Image challengeBadge;
    // The action button for each context hint.
    std::array<Image, HUD_TOUCH_BUTTONS> touchButtons;
    std::array<std::unique_ptr<AnimPlayer>, ITEM_KIND_COUNT> items;
    std::array<std::unique_ptr<AnimPlayer>, HUD_COUNT_PICTURES> counts;
};

// The ending text that scrolls in from the right, over its picture and strip.
struct Ticker {
    String text;
    std::int32_t textWidth = 0;
    std::int32_t scroll = 0;
    Image picture;
    Image strip;
};

// The loading screen: its animation, the bar and its plates, the title images of the current
// language and the loading text; held from entering the loading state to the end of the load.
struct LoadingScreen {
    std::unique_ptr<AnimPlayer> player;
    Image barFill;
    Image textPlate;
    Image barBack;
    // The language's title images: drawn at y 34, 2 and 83.
    std::array<Image, 3> titles;
    String text;
    bool loaded = false;
};

// The current area's sprites. The world owns every sprite it made for the area, actors and pool
// actors included; the actor array and the pools only borrow them.
struct AreaActors {
    std::vector<std::unique_ptr<SceneSprite>> owned;
    // The first count entries are the area's actors; the player is in slot 0.
    std::array<Actor*, MAX_AREA_ACTORS> slots{};
    std::int32_t count = 0;
    std::uint8_t playerSlot = 0;
    std::vector<Actor*> projectiles;
    std::int32_t projectilePoolSize = 0;
    // The pool's shots use the boss's group when its parameters set this.
    bool projectileGroupFlag = false;
    // Empty unless the area has a trail mover.
    std::vector<Actor*> trail;
    // The last challenge actor of the area.
    Actor* challengeActor = nullptr;
    // The challenge HUD's two plates, loaded with the first challenge actor and kept.
    std::array<Image, 2> challengePlates;
    bool challengePlatesLoaded = false;
    // The picture frame and the picture shown over tile set 3's areas.
    std::array<std::unique_ptr<AnimPlayer>, 2> pictures;
    // The subtype read for the enemy being spawned, -1 for every other actor.
    std::int32_t spawnSubtype = -1;
};

// Which area is current and which is being loaded, and where the player and camera start in it.
struct AreaLoading {
    std::int16_t currentTileset = -1;
    std::int16_t currentArea = -1;
    std::int16_t requestedTileset = -1;
    std::int16_t requestedArea = -1;
    std::int16_t step = 0;
    // Whole pixels.
    std::int32_t placementX = 0;
    std::int32_t placementY = 0;
    // Negative: none.
    std::int32_t cameraStartX = -1;
    std::int32_t cameraStartY = -1;
    // A restored checkpoint the camera starts on; cleared when the previous area's groups go.
    Actor* cameraStartActor = nullptr;
    // A copy of the player made when an area is left, consumed by the next load.
    std::unique_ptr<Actor> keptPlayer;
    // The area's music (a sound resource id).
    std::int32_t music = 0;
};

// The current tile set's images, which the map's cells number, and the HUD images that come with
// every tile set but one.
struct TilesetImages {
    std::vector<std::unique_ptr<Image>> tiles;
    std::vector<Image*> handles;
    std::vector<std::unique_ptr<Image>> hudExtras;
};

// The dialogue box, the two message boxes and the challenge description, with their frames.
struct WorldBoxes {
    static constexpr std::int32_t MESSAGE_BOX_COUNT = 2;

    TextBox dialogue;
    std::int32_t dialogueTextId = 0;
    std::unique_ptr<AnimPlayer> dialogueFrame;
    std::array<TextBox, MESSAGE_BOX_COUNT> messages;
    std::array<std::unique_ptr<AnimPlayer>, MESSAGE_BOX_COUNT> messageFrames;
    std::array<std::unique_ptr<AnimPlayer>, MESSAGE_BOX_COUNT> messageStyles;
    std::int32_t currentMessage = 0;
    // The challenge menu's description and the popup whose text box it fills.
    TextBox challenge;
    std::unique_ptr<AnimPlayer> challengePopup;
    bool centredLines = false;
    bool centredPending = false;
    // Frames the player ignores the action for after it turned a page or closed a box, so that
    // the same press does not also attack or use.
    std::int32_t actionGuard = 0;
};

// The world's debug switches; the player's cheats switch them.
struct DebugSwitches {
    bool freeze = false;
    bool showBoxes = false;
    // Every weapon owned; the player's own abilities wait in the saved copy until it goes off.
    bool allWeapons = false;
    std::array<std::uint8_t, 4> savedAbilities{};
};

class GameWorld : public UiNode {
public:
    // A world with an empty map, started (the first area is loaded when a script asks for it)
    // and sized to the current surface.
    GameWorld();
    ~GameWorld() override;

    std::int32_t handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    std::int32_t update(std::int32_t elapsedMs) override;
    std::int32_t paint() override;

    void start();
    void releaseAll();
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    std::int32_t previousState() const { return m_previousState; }
    void updatePlaying(std::int32_t dt);
    void updateScreenSize();
    void drawScene(Painter& painter);

    // Input.
    void onAction(std::uint32_t action);
    void onPointerDown(std::int32_t packed);
    void onPointerUp(std::int32_t packed);
    std::uint32_t inputFlags() const { return m_input.flags(); }
    // Takes the input bit's number, as the player asks for bits 6 and 7 (left and right pressed).
    bool isDoublePress(std::int32_t bit);
    const WorldInput& input() const { return m_input; }
    void setSoftkeyLabels(std::int32_t left, std::int32_t right);
    std::int32_t leftLabel() const { return m_leftLabel; }
    std::int32_t rightLabel() const { return m_rightLabel; }

    // The camera.
    void updateCamera();
    void followObject(Actor* actor, bool snap);
    bool cameraArrived() const { return m_camera.arrived(); }
    void setCameraSpeed(std::int32_t pixels) { m_camera.setSpeed(pixels); }
    const Camera& camera() const { return m_camera; }
    std::int32_t cameraX() const { return m_camera.x(); }
    std::int32_t cameraY() const { return m_camera.y(); }
    std::int32_t viewWidth() const { return m_viewWidth; }
    std::int32_t viewHeight() const { return m_viewHeight; }
    std::int32_t halfViewWidth() const { return m_halfViewWidth; }
    std::int32_t halfViewHeight() const { return m_halfViewHeight; }

    // The area's actors.
    Actor* player() const { return m_player; }
    TileMap& map() { return m_map; }
    // The area actor in the slot, or null for a slot outside the array.
    Actor* actorInSlot(std::int32_t slot) const {
        return slot >= 0 && slot < m_actors.count ? m_actors.slots[static_cast<std::size_t>(slot)] : nullptr;
    }
    // The first actor of the area's actor array with the id, or null.
    Actor* findObject(std::int32_t id) const;
    std::span<Actor* const> areaActors() const;
    std::span<Actor* const> projectilePool() const { return m_actors.projectiles; }
    std::span<Actor* const> trailPool() const { return m_actors.trail; }
    std::int32_t spawnSubtype() const { return m_actors.spawnSubtype; }
    bool projectileGroupFlag() const { return m_actors.projectileGroupFlag; }
    void setProjectileGroupFlag(bool set) { m_actors.projectileGroupFlag = set; }
    void setCameraStartActor(Actor* actor) { m_loading.cameraStartActor = actor; }
    // The two values of the last value zone the player stood in (16.16).
    const std::array<std::int32_t, 2>& zoneValues() const { return m_zoneValues; }
    void setZoneValues(const std::array<std::int32_t, 2>& values) { m_zoneValues = values; }

    // The challenge.
    // A tracked enemy's defeat counts for the running challenge.
    void addChallengePoint() { ++m_challenge.count; }
    void endChallenge() { m_challenge.end(); }
    // The area's challenge actor, whose touch ends a challenge; null when it has none.
    Actor* challengeActor() const { return m_actors.challengeActor; }
    void setChallengeRunning(std::int32_t value) { m_challenge.running = value; }
    std::int32_t challengeRunning() const { return m_challenge.running; }
    void setChallengeCountdown(std::int32_t ms) { m_challenge.countdownMs = ms; }
    const Challenge& challenge() const { return m_challenge; }
    Challenge& challenge() { return m_challenge; }

    // The HUD's running parts.
    std::int32_t fadeLevel() const { return m_fadeLevel; }
    void setFadeLevel(std::int32_t level) { m_fadeLevel = level; }
    void setContextHint(std::int32_t hint) { m_hud.contextHint = hint; }
    std::int32_t contextHint() const { return m_hud.contextHint; }
    void showAllAbilities();
    HudState& hud() { return m_hud; }

    bool debugFreeze() const { return m_debug.freeze; }
    bool debugShowBoxes() const { return m_debug.showBoxes; }
    // What the player's cheats switch.
    DebugSwitches& debugSwitches() { return m_debug; }

    // What the player asks of the world besides its input (game_world.cpp).
    // Forgets this frame's input bits and the pointer, as when the player starts a script.
    void clearInput();
    // A passage scrolls the view by moving the camera's target (whole pixels).
    void moveCameraTarget(std::int32_t dx, std::int32_t dy) {
        m_camera.aimAt(m_camera.targetX() + dx, m_camera.targetY() + dy, false);
    }

    // The HUD (hud/). Each draws with the world's painter, in drawScene's order.
    void drawStatusHud(Painter& painter);
    void drawSoftkeys(Painter& painter);
    void drawTimerHud(Painter& painter);
    void drawChallengeMenu(Painter& painter);
    void drawPicture(Painter& painter);
    void drawTicker(Painter& painter);
    void drawLoadingScreen(Painter& painter);
    // The text placed by the anchor (right and centre by its width, vertical centre and bottom by
    // the font's line height); nothing without a font.
    void drawTextAnchored(const Font* font, const char16_t* text, std::int32_t length, std::int32_t x,
                          std::int32_t y, std::uint32_t anchor, std::int32_t maxWidth,
                          std::int32_t maxHeight);
    // Once a playing frame: taps on the touch controls become input bits.
    void hitTestTouch();
    // The challenge menu at the first challenge and its first option, with its description.
    // The challenge giver calls it, and steers and closes the menu, once that actor joins.
    void openChallengeMenu();
    void loadLocalizedImages();
    void unloadLoadingScreen();
    void enterTicker();
    void updateTicker(std::int32_t dt);
    const HudAssets& hudAssets() const { return m_hudAssets; }
    const Ticker& ticker() const { return m_ticker; }
    const LoadingScreen& loadingScreen() const { return m_loadingScreen; }

    // Dialogue and message boxes (game_world_boxes.cpp). Script texts are TEXT_ID_BASE + 0x100 + n.
    void openDialogue(std::int32_t textId);
    void closeDialogue();
    // On the action or a tap: a page on, true once past the last page (the caller then closes
    // the dialogue). The pointer is released either way.
    bool pageDialogue();
    bool dialogueOpen() const { return m_boxes.dialogue.open; }
    // The first line the open dialogue shows; the pause menu puts a reopened dialogue back there.
    std::int32_t dialogueFirstLine() const { return m_boxes.dialogue.firstLine; }
    void setDialogueFirstLine(std::int32_t line) { m_boxes.dialogue.firstLine = line; }
    // A page on, whatever the input (the message-box prompt pages for the player); true once
    // past the last page.
    bool turnDialoguePage() { return m_boxes.dialogue.nextPage(); }
    void openMessageBox(std::int32_t box, std::int32_t style, std::int32_t textId, std::int32_t extraTextId);
    void showMessage(std::int32_t box, std::int32_t style, std::int32_t textId);
    // On the action or a tap: true when the current box shows its last page (it stays open until
    // closed), else a page on.
    bool pageMessageBox();
    void closeMessageBox(std::int32_t box);
    void freeMessageBoxLines();
    bool messageBoxOpen(std::int32_t box) const;
    // The description of the challenge the menu has chosen, wrapped beside its label.
    void openChallengeText();
    void freeChallengeText();
    void drawChallengeText(Painter& painter, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height);
    void drawDialogue(Painter& painter);
    void drawMessageBoxes(Painter& painter);
    // The player skips the action while this is above 0, counting it down once a frame it asks.
    std::int32_t actionGuard() const { return m_boxes.actionGuard; }
    void setActionGuard(std::int32_t frames) { m_boxes.actionGuard = frames; }
    const WorldBoxes& boxes() const { return m_boxes; }

    // Event scripts (scripts/game_world_scripts.cpp).
    // Frees the loaded scripts and reads the resource's; a resource that is missing or cut short
    // leaves none loaded.
    void loadScripts(std::uint32_t resourceId);
    void freeScripts();
    // Starts the last script with the id and runs its first command; an unknown id does nothing.
    void triggerScript(std::int32_t id);
    // The current script's command, then its advance or end unless it waits.
    void execScriptCommand();
    void advanceScript();
    void endScript();
    // Every active script's commands until each waits, and their waits' polls.
    void runScripts(std::int32_t dt);
    void recordActivation(const Actor& actor);
    const ScriptRunner& scripts() const { return m_scripts; }

    // Areas (game_world_area.cpp).
    // What a script's area change asks: the tile set and area to load, where the player goes and
    // where the camera starts (negative: on the player); the load then runs a step a frame.
    void changeArea(std::int32_t tileset, std::int32_t area, std::int32_t placementX, std::int32_t placementY,
                    std::int32_t cameraX, std::int32_t cameraY);
    void stepLoading(std::int32_t dt);
    // False when the area's data were refused: no area is loaded then.
    bool loadArea(std::int32_t area);
    void leaveArea();
    void saveAreaState();
    void restoreAreaState();
    void loadTileset(std::int32_t tileset);
    void unloadTileset();
    void unloadAreaGroups();
    void unloadTilesetGroups();
    void createProjectilePool();
    void createTrailPool();
    // The first disabled entry of the pool, or -1 when every one is taken or there is no pool.
    std::int32_t freeProjectileSlot() const;
    std::int32_t freeTrailSlot() const;
    // The current area's carried block's slot, -1 for none.
    std::int32_t areaCarriedBlock() const;
    void setAreaCarriedBlock(std::int32_t slot);
    std::int16_t currentArea() const { return m_loading.currentArea; }
    std::int16_t currentTileset() const { return m_loading.currentTileset; }
    std::int16_t loadingStep() const { return m_loading.step; }
    // The area and tile set an area change asked for, -1 before the first.
    std::int16_t requestedArea() const { return m_loading.requestedArea; }
    std::int16_t requestedTileset() const { return m_loading.requestedTileset; }
    AreaRecords& areaRecords() { return *m_records; }

    // The saved game (saves/game_world_progress.cpp).
    // Takes the player, the challenges, the area records and the history into the saved game and
    // saves it; false when the file could not be written.
    bool saveProgress();
    // A continue: the saved game's progress, records, history and variables; false (nothing
    // taken) when it holds no game.
    bool loadProgress();
    // A new game's progress, with no area visited.
    void resetProgress();
    const Progress& progress() const { return m_progress; }

private:
    // What an area load counts as it places the objects.
    struct AreaCounts {
        std::int32_t usables = 0;
        std::int32_t carryBlocks = 0;
        bool trailMover = false;
    };

    void pause() { setState(WORLD_STATE_PAUSED); }
    // Loading steps (game_world_area.cpp).
    void failLoading();
    void placePlayerAndCamera();
    void finishLoading(std::int32_t dt);
    void placeSceneSprite(std::int32_t layer, const AreaObject& object);
    void placeActor(std::int32_t layer, const AreaObject& object, AreaCounts& counts);
    void replayRememberedAnimations();
    // A continued game's player, challenges and checkpoint, into the area just placed.
    void restoreProgress();
    void keepLoopSoundGoing();
    // Scripts (scripts/game_world_scripts.cpp).
    friend struct ScriptCall;
    void chooseFirstScripts();
    // Makes the script current at its first command, active, and runs that command; a script that
    // follow-ons start again within the frame it was started in waits for the next frame.
    void startScript(std::int32_t index, bool followOn);
    void advanceScript(std::int32_t index);
    void endScript(std::int32_t index);
    // True when the wait of the script's current command is over.
    bool pollScript(std::int32_t index, std::int32_t dt);
    // The HUD (hud/hud_assets.cpp).
    void loadHudAssets();
    void releaseHudAssets();
    // The action button's rectangle; empty without its picture.
    Rect16 actionButtonRect() const;
    // Boxes (game_world_boxes.cpp).
    void loadBoxAssets();
    void releaseBoxes();

    std::int32_t m_viewWidth = 0;
    std::int32_t m_viewHeight = 0;
    std::int32_t m_halfViewWidth = 0;
    std::int32_t m_halfViewHeight = 0;
    WorldInput m_input;
    Painter m_painter;
    std::int32_t m_state = WORLD_STATE_NONE;
    std::int32_t m_previousState = WORLD_STATE_NONE;
    std::int32_t m_leftLabel = SOFTKEY_LABEL_NONE;
    std::int32_t m_rightLabel = SOFTKEY_LABEL_NONE;
    Challenge m_challenge;
    Camera m_camera;
    TileMap m_map;
    Actor* m_player = nullptr;

    AreaActors m_actors;
    AreaLoading m_loading;
    TilesetImages m_tileset;
    // The per-area state that outlives an area (area_records.h), made on the first start.
    std::unique_ptr<AreaRecords> m_records;

    Progress m_progress;

    HudState m_hud;
    HudAssets m_hudAssets;
    Ticker m_ticker;
    LoadingScreen m_loadingScreen;
    std::int32_t m_fadeLevel = 0;
    std::array<std::int32_t, 2> m_zoneValues{ZONE_VALUE_NONE, ZONE_VALUE_NONE};
    DebugSwitches m_debug;
    WorldBoxes m_boxes;
    ScriptRunner m_scripts;
};
