// The record of GameApp, the one game object: the parts it owns, the handset options that
// "device.conf" and "softkey.conf" fill in, and the flags the flows share through it. What GameApp
// does at start-up, per event, per frame and at shut-down is defined in the app layer, which knows
// the types of the parts that are only named here.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/runtime/engine.h"
#include "core/runtime/event.h"

class SoundEffectPlayer;
class AppFlow;
class GameWorld;
class Surface;

// One line of the "device.conf" key map: the host's virtual key and the game key it stands for
// (0 = the key is caught and yields nothing).
struct KeyMapEntry {
    std::int16_t virtualKey = 0;
    std::int16_t gameKey = 0;
};

// Deletes the parts of GameApp whose types live above the core; defined in the app layer.
struct GameAppPartDeleter {
    void operator()(SoundEffectPlayer* player) const;
    void operator()(AppFlow* flow) const;
};

// Texts from "device.conf" that name the controls, in their order there.
inline constexpr std::size_t CONTROL_TEXT_COUNT = 11;
inline constexpr std::int32_t DEFAULT_TICK_DELAY_MS = 60;
inline constexpr std::int32_t DEFAULT_ACTION_BUTTON_MULT_X = 14;
// A soft-key label position of -1 leaves the label where the bar would put it.
inline constexpr std::int32_t SOFTKEY_X_BUILT_IN = -1;

// The four soft-key label positions of "softkey.conf", in its order.
enum SoftkeyPosition : std::uint8_t {
    SOFTKEY_LEFT_PORTRAIT,
    SOFTKEY_RIGHT_PORTRAIT,
    SOFTKEY_LEFT_LANDSCAPE,
    SOFTKEY_RIGHT_LANDSCAPE,
    SOFTKEY_POSITION_COUNT,
};

// An owned UTF-16 text, 0-terminated; null = not set, so the reader's built-in text is used.
using OwnedText = std::unique_ptr<char16_t[]>;

class GameApp final : public Engine {
public:
    GameApp();
    ~GameApp() override;

    // Defined in the app layer.
    bool init() override;
    void shutdown() override;
    void tick() override;
    void handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    void update() override;
    void render() override;

    GameWorld* getWorld() const { return m_world; }

    // The "GameApp" listener's handler; non-zero when the event was handled. Defined in the app
    // layer, like the two entries of the object directory.
    std::int32_t onEvent(std::uint32_t code, std::int32_t a, std::int32_t b);
    void registerCoreObjects();
    void unregisterCoreObjects();

    // The title page shows its splash phase while set.
    bool m_introPending = true;
    std::unique_ptr<SoundEffectPlayer, GameAppPartDeleter> m_soundEffects;
    // The looping title or menu sound the flows started (0 = none), and whether it should play.
    std::uint32_t m_loopSoundId = 0;
    bool m_loopSoundActive = false;
    // The area picked with the level-select cheat, and the title page's toggle of that cheat.
    std::int32_t m_selectedLevel = 0;
    bool m_levelSelectCheat = false;
    // Set by a closed clamshell when m_exitOnClamshell is set; every later update quits.
    bool m_exitRequested = false;

    // Read "device.conf" and "softkey.conf" from the document folder into the fields below; a
    // missing file or line keeps the defaults. Defined with the readers (core/config).
    void loadDeviceConfig();
    void loadSoftkeyConfig();

    std::unique_ptr<KeyMapEntry[]> m_keyMap;
    std::int32_t m_keyMapCount = 0;

    // "device.conf" options.
    bool m_exitOnClamshell = true;
    bool m_cheatsEnabled = false;
    bool m_numpadEnabled = true;
    bool m_swapSoftkeyKeycodes = false;
    bool m_softkeysEnabled = true;
    bool m_mannerModeEnabled = true;
    bool m_touchscreenEnabled = true;
    bool m_report270Enabled = false;
    bool m_screenRotationEnabled = true;
    bool m_rotationEventsEnabled = true;
    bool m_rotateDpad270Enabled = false;
    bool m_forceLandscapeEnabled = false;
    // The flows' orientation rule: a load held back, and the rotate message shown once.
    bool m_loadingHeld = false;
    bool m_rotateMessageShown = false;
    // 0 = any orientation, 1 = portrait only, 2 = landscape only.
    std::int32_t m_orientationSupported = 0;
    OwnedText m_orientationMessage;
    std::array<OwnedText, CONTROL_TEXT_COUNT> m_controlTexts;
    // Milliseconds between the end of one frame and the start of the next.
    std::int32_t m_tickDelay = DEFAULT_TICK_DELAY_MS;
    bool m_tripleBufferingEnabled = false;

    // The screen, remembered while the triple-buffer surface is current; borrowed.
    Surface* m_tripleBufferScreen = nullptr;

    std::int32_t m_actionButtonMultX = DEFAULT_ACTION_BUTTON_MULT_X;
    OwnedText m_versionNumberText;

    std::array<std::int32_t, SOFTKEY_POSITION_COUNT> m_softkeyX{SOFTKEY_X_BUILT_IN, SOFTKEY_X_BUILT_IN,
                                                                SOFTKEY_X_BUILT_IN, SOFTKEY_X_BUILT_IN};
    // Set by the language menu while it is up: the left soft key then acts as select.
    bool m_lskSelects = false;

    // The "GameApp" listener.
    std::unique_ptr<EventListener> m_listener;
    std::unique_ptr<AppFlow, GameAppPartDeleter> m_appFlow;
    // The world of the running game, set by the game page; borrowed.
    GameWorld* m_world = nullptr;
};

// A new GameApp with the record's defaults; the host keeps it for the run.
std::unique_ptr<GameApp> createGameApp();
// The one GameApp, or null before createGameApp and after the host deleted it.
GameApp* getGameApp();
