// GameApp, the one game object and the composition root: the parts it owns, the handset options
// that "device.conf" and "softkey.conf" fill in, and the flags the flows share through it. Its
// start-up and shut-down are in game_app.cpp, its events in game_app_events.cpp and its frame in
// game_app_frame.cpp. The layers below reach what they need of it through the core: the options
// through getDeviceOptions, the shared session through the SessionState service, and its sounds,
// loading hold and level-select cheat through the AppShell it implements (ui/app_shell.h).
#pragma once

#include <cstdint>
#include <memory>

#include "core/config/device_options.h"
#include "core/runtime/engine.h"
#include "core/runtime/event.h"
#include "ui/app_shell.h"

class Flow;
class GameWorld;
class ResourceArchive;
class SoundEffectPlayer;
class Surface;

class GameApp final : public Engine, public AppShell {
public:
    GameApp();
    ~GameApp() override;

    bool init() override;
    void shutdown() override;
    void tick() override;
    void handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    void update() override;
    void render() override;

    GameWorld* getWorld() const { return m_world; }

    // The shell the layers below see.
    SoundEffectPlayer* soundEffects() override { return m_soundEffects.get(); }
    std::uint32_t loopSoundId() const override { return m_loopSoundId; }
    bool loopSoundActive() const override { return m_loopSoundActive; }
    void setLoopSound(std::uint32_t soundId, bool active) override {
        m_loopSoundId = soundId;
        m_loopSoundActive = active;
    }
    bool loadingHeld() const override { return m_loadingHeld; }
    void setLoadingHeld(bool held) override { m_loadingHeld = held; }
    bool levelSelectCheat() const override { return m_levelSelectCheat; }
    std::int32_t selectedLevel() const override { return m_selectedLevel; }
    bool rotateMessageShown() const override { return m_rotateMessageShown; }
    void setRotateMessageShown(bool shown) override { m_rotateMessageShown = shown; }
    void setLskSelects(bool selects) override { m_lskSelects = selects; }
    void setWorld(GameWorld* world) override { m_world = world; }
    void setLevelSelectCheat(bool on) override { m_levelSelectCheat = on; }
    void setSelectedLevel(std::int32_t level) override { m_selectedLevel = level; }
    bool introPending() const override { return m_introPending; }
    void setIntroPending(bool pending) override { m_introPending = pending; }

    // The "GameApp" listener's handler; non-zero when the event was handled.
    std::int32_t onEvent(std::uint32_t code, std::int32_t a, std::int32_t b);
    // Hands an event to the app flow; its answer, or 0 before the flow is made.
    std::int32_t tellAppFlow(std::uint32_t code, std::int32_t a, std::int32_t b);
    void registerCoreObjects();
    void unregisterCoreObjects();

    // The title page shows its splash phase while set.
    bool m_introPending = true;
    std::unique_ptr<SoundEffectPlayer> m_soundEffects;
    // The looping title or menu sound the flows started (0 = none), and whether it should play.
    std::uint32_t m_loopSoundId = 0;
    bool m_loopSoundActive = false;
    // The area picked with the level-select cheat, and the title page's toggle of that cheat.
    std::int32_t m_selectedLevel = 0;
    bool m_levelSelectCheat = false;
    // Set by a closed clamshell when the option m_exitOnClamshell is on; every later update quits.
    bool m_exitRequested = false;

    // Read "device.conf" and "softkey.conf" from the document folder into m_deviceOptions; a
    // missing file or line keeps the defaults.
    void loadDeviceConfig();
    void loadSoftkeyConfig();

    // What "device.conf" and "softkey.conf" set.
    DeviceOptions m_deviceOptions;
    DeviceOptions* deviceOptions() override { return &m_deviceOptions; }

    // The flows' orientation rule: a load held back, and the rotate message shown once.
    bool m_loadingHeld = false;
    bool m_rotateMessageShown = false;

    // The screen, remembered while the triple-buffer surface is current; borrowed.
    Surface* m_tripleBufferScreen = nullptr;

    // Set by the language menu while it is up: the left soft key then acts as select.
    bool m_lskSelects = false;

    // The "GameApp" listener.
    std::unique_ptr<EventListener> m_listener;
    // The app flow (an AppFlow), made by init and entered at the start.
    std::unique_ptr<Flow> m_appFlow;
    // The world of the running game, set by the game page and cleared when it deletes it; borrowed.
    GameWorld* m_world = nullptr;
};

// A new GameApp with the record's defaults; the host keeps it for the run.
std::unique_ptr<GameApp> createGameApp();
// The one GameApp, or null before createGameApp and after the host deleted it.
GameApp* getGameApp();

// The archive in the engine's object directory, or null outside GameApp's start-up and shut-down.
ResourceArchive* findResourceArchive();
