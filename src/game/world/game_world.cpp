/*
 * Runs the world as a state machine: setState does the work of entering a state, update advances
 * the current one by a capped time step, and drawScene chooses what to draw from the same state.
 * Events feed the input state or pause the game; the input flags are read during update, which
 * closes them with endUpdate. While playing, a step runs the scripts or the challenge, then the
 * actors, then the camera and the map, so the view follows positions of the same step.
 */
#include "game/world/game_world.h"

#include <algorithm>

#include "audio/sound_effect_player.h"
#include "core/config/device_options.h"
#include "core/runtime/event_codes.h"
#include "game/actors/actor.h"
#include "game/sprites/anim_player.h"
#include "game/sprites/sprite_bank.h"
#include "game/world/area_records.h"
#include "game/world/challenge_table.h"
#include "graphics/display/graphics_service.h"
#include "graphics/pixels/surface.h"
#include "ui/app_shell.h"
#include "ui/bindings.h"

namespace {

// The sprite groups the world keeps for the whole game (the HUD's and the boxes') and group 0.
constexpr std::uint8_t WORLD_SPRITE_GROUPS[] = {4, 19, 20, 0};

// Null while there is no shell or the shell has no player, so callers test the result before use.
SoundEffectPlayer* soundEffects() {
    AppShell* shell = getAppShell();
    return shell != nullptr ? shell->soundEffects() : nullptr;
}

bool touchscreenEnabled() {
    const DeviceOptions* options = getDeviceOptions();
    return options != nullptr && options->m_touchscreenEnabled;
}

void setLoopSound(std::uint32_t soundId, bool active) {
    if (AppShell* shell = getAppShell()) shell->setLoopSound(soundId, active);
}

}  // namespace

// With 40 ms left, a step of 50 gives -10, and end sets the countdown back to 0. Clearing running
// there lets updatePlaying go back to the scripts on its next call.
void Challenge::tick(std::int32_t dt) {
    countdownMs -= dt;
    if (countdownMs > 0) return;
    end();
}

void Challenge::end() {
    // The tracked pointers are dropped, not deleted; the actors are left as they are.
    tracked.fill(nullptr);
    trackedCount = 0;
    countdownMs = 0;
    running = 0;
}

void HudState::tick(std::int32_t dt, std::int32_t playerHealth) {
    if (healthGauge != nullptr) {
        // The two modes share the gauge's animation: GAUGE_ONCE plays it a single time and stops,
        // GAUGE_COUNTING repeats it until the counter equals the player's health.
        if (gaugeMode == GAUGE_ONCE) {
            healthGauge->advance(dt);
            if (healthGauge->isFinished()) {
                healthGauge->rewind();
                gaugeMode = GAUGE_STOPPED;
            }
        } else if (gaugeMode == GAUGE_COUNTING) {
            // One more point of health shows with each run of the gauge's animation.
            healthGauge->advance(dt);
            if (healthGauge->isFinished()) {
                ++gaugeCounter;
                healthGauge->rewind();
                // With health 3 and the counter at 1, the first finished run makes it 2 and
                // selects the last animation; the next makes it 3 and stops the gauge.
                if (gaugeCounter == playerHealth - 1) healthGauge->setAnimationKeep(GAUGE_LAST_ANIMATION);
                if (gaugeCounter == playerHealth) gaugeMode = GAUGE_STOPPED;
            }
        }
    }
    for (std::int32_t& timer : timersMs) {
        // Timers stop at exactly 0: 30 ms less a step of 50 gives 0, not -20.
        if (timer > 0) timer = std::max(timer - dt, 0);
    }
}

void HudState::steerChallengeMenu(std::uint32_t inputFlags) {
    if (!challengeMenuShown) return;
    // There are two options, 0 and 1, so up and down do the same: either flips the choice, and
    // both in one update flip it once.
    if ((inputFlags & (INPUT_BIT_UP_PRESSED | INPUT_BIT_DOWN_PRESSED)) != 0) challengeMenuOption ^= 1;
}

GameWorld::GameWorld() {
    start();
    updateScreenSize();
}

GameWorld::~GameWorld() {
    releaseAll();
}

void GameWorld::start() {
    resetProgress();
    m_scripts.historyIndex = 0;
    // -1 marks no tile set and no area loaded; releaseAll tests both before it unloads them.
    m_loading.currentTileset = -1;
    m_loading.currentArea = -1;
    // The touch controls turn the touch screen off when their image is absent.
    loadHudAssets();
    loadBoxAssets();
    m_zoneValues.fill(ZONE_VALUE_NONE);
    m_challenge = Challenge{};
    m_camera.reset();
    // Records that already exist are kept, not cleared, when the world starts again.
    if (!m_records) m_records = std::make_unique<AreaRecords>();
    m_scripts.objectiveText = FIRST_OBJECTIVE_TEXT;
    // The autostart script of the first area's scripts asks for the first area.
    chooseFirstScripts();
}

void GameWorld::releaseAll() {
    // The per-area records, their prop arrays with them, go with the world.
    releaseBoxes();
    // Tile set 0 and area 0 are valid, hence the tests for >= 0 here and below.
    if (m_loading.currentTileset >= 0) unloadTileset();
    freeScripts();
    unloadLoadingScreen();
    releaseHudAssets();
    if (SpriteBank* bank = getSpriteBank()) {
        for (const std::uint8_t group : WORLD_SPRITE_GROUPS) bank->unloadGroup(group, 0);
    }
    if (m_loading.currentArea >= 0) leaveArea();
    m_loading.keptPlayer.reset();
}

// Returns 1 for the pause and interrupt events, even when the world is not playing and nothing is
// paused; the other codes return 0. For pointer events b carries the packed position.
std::int32_t GameWorld::handleEvent(std::uint32_t code, std::int32_t /*a*/, std::int32_t b) {
    switch (code) {
        case EVENT_KEY_UP:
            // The soft keys act once, on the press their binding posts; their release would pause
            // a game the pause menu has just resumed.
            return 0;
        case EVENT_SCREEN_RESIZED:
            // The size is taken in every state, but only a game in play is paused by the change.
            updateScreenSize();
            if (m_state == WORLD_STATE_PLAYING) pause();
            return 0;
        case EVENT_PAUSE:
        case EVENT_INTERRUPT_BEGIN:
            if (m_state == WORLD_STATE_PLAYING) pause();
            return 1;
        case EVENT_POINTER_DOWN:
            if (touchscreenEnabled()) onPointerDown(b);
            return 0;
        case EVENT_POINTER_UP:
            if (touchscreenEnabled()) onPointerUp(b);
            return 0;
        case EVENT_POINTER_MOVE:
            if (touchscreenEnabled()) m_input.pointerMove(b);
            return 0;
        default:
            // Codes not handled above are taken as actions.
            onAction(code);
            return 0;
    }
}

void GameWorld::onAction(std::uint32_t action) {
    if (m_state == WORLD_STATE_LOADING) return;
    // The input state is told whether each soft key has a label at the moment of the press.
    m_input.onAction(action, m_leftLabel != SOFTKEY_LABEL_NONE, m_rightLabel != SOFTKEY_LABEL_NONE);
}

void GameWorld::onPointerDown(std::int32_t packed) {
    m_input.pointerDown(packed);
}

void GameWorld::onPointerUp(std::int32_t packed) {
    m_input.pointerUp(packed);
    // The player takes a weapon picked on the bar while the tap is held; once it is let go, the
    // weapon key chooses again.
    m_hud.touchWeapon = -1;
}

bool GameWorld::isDoublePress(std::int32_t bit) {
    return m_input.isDoublePress(bit);
}

void GameWorld::clearInput() {
    m_input.clear();
    m_input.releasePointer();
}

void GameWorld::setSoftkeyLabels(std::int32_t left, std::int32_t right) {
    m_leftLabel = left;
    m_rightLabel = right;
}

std::int32_t GameWorld::update(std::int32_t elapsedMs) {
    // After a long stall the world advances by at most WORLD_MAX_DT_MS; the rest of the elapsed
    // time is dropped, so game time falls behind the clock.
    const std::int32_t dt = std::min(elapsedMs, WORLD_MAX_DT_MS);
    switch (m_state) {
        case WORLD_STATE_PLAYING:
            updatePlaying(dt);
            // Tested after the step, so the world is paused between complete steps and not halfway
            // through the actors.
            if ((m_input.flags() & INPUT_BIT_SOFTKEY_RIGHT) != 0) pause();
            break;
        case WORLD_STATE_LOADING: {
            const AppShell* shell = getAppShell();
            // While the shell holds the loading, no step is taken, but the input below is still
            // closed for this update.
            if (shell == nullptr || !shell->loadingHeld()) stepLoading(dt);
            break;
        }
        case WORLD_STATE_TICKER:
            keepLoopSoundGoing();
            updateTicker(dt);
            break;
        default:
            break;
    }
    // Must come after the state's own step, which reads this update's input flags. It runs in
    // every state, paused included.
    m_input.endUpdate(dt);
    return 0;
}

void GameWorld::keepLoopSoundGoing() {
    AppShell* shell = getAppShell();
    if (shell == nullptr || shell->soundEffects() == nullptr) return;
    shell->soundEffects()->playThrottled(shell->loopSoundId(), shell->loopSoundActive());
}

void GameWorld::updatePlaying(std::int32_t dt) {
    keepLoopSoundGoing();
    hitTestTouch();
    if ((m_input.flags() & INPUT_BIT_SOFTKEY_RIGHT) != 0) {
        if (SoundEffectPlayer* effects = soundEffects()) effects->stop(true);
    }
    // A running challenge freezes the scripts until its countdown ends.
    if (m_challenge.running != 0) {
        // When the countdown ends in this call the scripts still wait for the next one, as only
        // one branch runs.
        m_challenge.tick(dt);
    } else {
        runScripts(dt);
    }
    // Area actors tick whether enabled or not, unlike the projectiles and the trail below. Slots
    // may be null.
    for (Actor* actor : areaActors()) {
        if (actor != nullptr) actor->tick(dt);
    }
    for (Actor* actor : m_actors.projectiles) {
        if (actor != nullptr && actor->isEnabled()) actor->tick(dt);
    }
    for (Actor* actor : m_actors.trail) {
        if (actor != nullptr && actor->isEnabled()) actor->tick(dt);
    }
    // After the actors have moved and before the map updates, so the map gets an origin that
    // matches their new positions.
    updateCamera();
    m_map.update(dt);
    m_hud.tick(dt, m_player != nullptr ? m_player->health() : 0);
    m_hud.steerChallengeMenu(m_input.flags());
}

void GameWorld::setState(std::int32_t state) {
    // Set before the switch, so code called from the cases below already sees the new state.
    m_previousState = m_state;
    m_state = state;
    SoundEffectPlayer* effects = soundEffects();
    switch (state) {
        case WORLD_STATE_PLAYING:
            // A step of no time runs scripts, actors, camera and map once, while countdowns and
            // HUD timers keep their values.
            updatePlaying(0);
            setSoftkeyLabels(SOFTKEY_LABEL_NONE, TEXT_LABEL_PAUSE);
            setLoopSound(static_cast<std::uint32_t>(m_loading.music), true);
            if (effects != nullptr) effects->playThrottled(static_cast<std::uint32_t>(m_loading.music), true);
            break;
        case WORLD_STATE_LOADING:
            if (effects != nullptr) effects->stop(true);
            setLoopSound(0, false);
            loadLocalizedImages();
            setSoftkeyLabels(SOFTKEY_LABEL_NONE, SOFTKEY_LABEL_NONE);
            break;
        case WORLD_STATE_PAUSED:
            setLoopSound(0, false);
            if (effects != nullptr) effects->stop(false);
            // Entering the pause drops the pointer and the input gathered in play.
            m_input.releasePointer();
            m_input.clear();
            break;
        case WORLD_STATE_TICKER: {
            if (effects != nullptr) effects->stop(false);
            const std::int32_t music = MUSIC_TRACKS[MUSIC_TRACK_TICKER];
            // Stored as the current music too, so entering PLAYING starts this track unless
            // another has been set by then.
            m_loading.music = music;
            setLoopSound(static_cast<std::uint32_t>(music), true);
            if (effects != nullptr) effects->play(static_cast<std::uint32_t>(music), true);
            enterTicker();
            break;
        }
        default:
            break;
    }
}

void GameWorld::updateScreenSize() {
    std::int32_t width = 0;
    std::int32_t height = 0;
    GraphicsService* graphics = getGraphicsService();
    Surface* surface = graphics != nullptr ? graphics->getCurrentSurface() : nullptr;
    // Both are zeroed again, so a failed read cannot leave one of them set. The halves below round
    // down: 241 gives 120.
    if (surface == nullptr || !surface->getSize(width, height)) width = height = 0;
    m_viewWidth = width;
    m_viewHeight = height;
    m_halfViewWidth = width >> 1;
    m_halfViewHeight = height >> 1;
}

// Searches the area's slots only, not the projectile or trail arrays. If two actors share an id,
// the lower slot wins; null means none has it.
Actor* GameWorld::findObject(std::int32_t id) const {
    for (Actor* actor : areaActors()) {
        if (actor != nullptr && actor->id() == id) return actor;
    }
    return nullptr;
}

// A view of the first count slots that owns nothing. Entries can be null, so each loop over it
// tests them.
std::span<Actor* const> GameWorld::areaActors() const {
    return {m_actors.slots.data(), static_cast<std::size_t>(m_actors.count)};
}

void GameWorld::updateCamera() {
    m_camera.update(m_map.viewWidth(), m_map.viewHeight(), m_player);
    m_map.setViewOrigin(m_camera.x(), m_camera.y());
}

void GameWorld::followObject(Actor* actor, bool snap) {
    m_camera.follow(actor, snap, m_player);
    // The camera moves at once, without waiting for the next frame: a snap lands here, and
    // otherwise this call makes one step in addition to the one updatePlaying makes.
    updateCamera();
}

void GameWorld::showAllAbilities() {
    m_hud.abilityShown.fill(1);
}

std::int32_t GameWorld::paint() {
    beginPaint();
    drawScene(m_painter);
    endPaint();
    return 1;
}

// Draws from back to front, so the order of calls decides what covers what. PAUSED and READY show
// the same scene as PLAYING.
void GameWorld::drawScene(Painter& painter) {
    switch (m_state) {
        case WORLD_STATE_PLAYING:
        case WORLD_STATE_PAUSED:
        case WORLD_STATE_READY:
            m_map.drawAt(painter);
            drawStatusHud(painter);
            drawChallengeMenu(painter);
            drawPicture(painter);
            if (m_challenge.running != 0) drawTimerHud(painter);
            // The veil covers the map, HUD, challenge menu and picture, while message boxes,
            // dialogue and soft keys are drawn over it and stay readable. Level 0 draws nothing.
            if (m_fadeLevel != 0) {
                painter.setColor(static_cast<std::uint32_t>(m_fadeLevel) << FADE_ALPHA_SHIFT |
                                 FADE_VEIL_WHITE);
                painter.fillRect(0, 0, m_viewWidth, m_viewHeight);
            }
            drawMessageBoxes(painter);
            drawDialogue(painter);
            drawSoftkeys(painter);
            break;
        case WORLD_STATE_LOADING:
            drawLoadingScreen(painter);
            break;
        case WORLD_STATE_TICKER:
            drawTicker(painter);
            break;
        default:
            break;
    }
}
