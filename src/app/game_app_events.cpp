// GameApp's events: the host's events sent to the listeners, the frame clock driven after each,
// and the "GameApp" listener, which runs the start-up sequence and hands the rest to the app flow.
#include "app/game_app.h"
#include "app/game_display.h"
#include "audio/sound_service.h"
#include "core/config/properties.h"
#include "core/io/file_input_stream.h"
#include "core/io/file_system.h"
#include "core/io/input_stream.h"
#include "core/resources/archive.h"
#include "core/resources/resource_manager.h"
#include "core/runtime/application.h"
#include "core/runtime/device.h"
#include "core/runtime/event.h"
#include "core/runtime/event_codes.h"
#include "core/runtime/frame_clock.h"
#include "game/saves/high_score_table.h"
#include "game/saves/prefs.h"
#include "game/saves/save_game.h"
#include "game/sprites/sprite_bank.h"
#include "graphics/display/graphics_service.h"
#include "ui/flow.h"

namespace {

// The manifest's switches: "properties.dat" beside the program when it is there, otherwise the
// archive's copy; with neither the table stays empty.
void loadProperties() {
    PropertiesService* properties = getPropertiesService();
    FileSystem* files = getFileSystem();
    if (properties == nullptr || files == nullptr) return;
    if (files->exists(PROPERTIES_FILE_NAME)) {
        FileInputStream stream;
        if (stream.open(PROPERTIES_FILE_NAME)) properties->m_table.load(stream);
        return;
    }
    ResourceArchive* archive = findResourceArchive();
    InputStream window;
    if (archive != nullptr && archive->openResource(RES_PROPERTIES_FALLBACK, window)) {
        properties->m_table.load(window);
    }
}

// The saved orientation and sound switches and volume, at start.
void applySettings() {
    const Prefs* prefs = getPrefs();
    if (prefs == nullptr) return;
    if (Device* device = getDevice()) device->setOrientation(prefs->orientation());
    if (SoundService* sound = getSoundService()) {
        sound->setEffectsEnabled(prefs->soundOn());
        sound->setVibrationEnabled(prefs->vibrationOn());
        sound->setVolume(prefs->volume());
    }
}

// A volume key moves the volume by one within its range; the sound hears of it at once, and the
// settings are saved only when the menus change them.
void stepVolume(std::int32_t key) {
    std::int32_t step = 0;
    if (key == GAME_KEY_VOLUME_UP) step = 1;
    if (key == GAME_KEY_VOLUME_DOWN) step = -1;
    Prefs* prefs = getPrefs();
    if (step == 0 || prefs == nullptr) return;
    const std::int32_t before = prefs->volume();
    prefs->setVolume(before + step);
    if (prefs->volume() == before) return;
    if (SoundService* sound = getSoundService()) sound->setVolume(prefs->volume());
}

}  // namespace

std::int32_t GameApp::tellAppFlow(std::uint32_t code, std::int32_t a, std::int32_t b) {
    return m_appFlow ? m_appFlow->handleEvent(code, a, b) : 0;
}

void GameApp::handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) {
    // Without a message block the event is lost, but the clock below still follows it.
    sendEvent(this, code, a, b);
    if (!m_frameClock) return;
    switch (code) {
        case EVENT_START:
            if (GraphicsService* graphics = m_graphics) graphics->clear(CLEAR_ALL);
            m_frameClock->start();
            return;
        case EVENT_EXIT:
            m_frameClock->stop();
            return;
        case EVENT_PAUSE:
            m_frameClock->pause();
            return;
        case EVENT_RESUME:
            m_frameClock->resume();
            return;
        default:
            return;
    }
}

void GameApp::tick() {
    if (m_frameClock) m_frameClock->tick();
}

std::int32_t GameApp::onEvent(std::uint32_t code, std::int32_t a, [[maybe_unused]] std::int32_t b) {
    switch (code) {
        case EVENT_START:
            if (Device* device = getDevice()) device->setTickPeriod(m_deviceOptions.m_tickDelay);
            loadProperties();
            // The scores of earlier runs; a missing or damaged "hs.dat" leaves the table empty.
            if (HighScoreTable* scores = getHighScoreTable()) scores->load();
            // Missing or damaged settings and saved game are replaced by their defaults and saved.
            if (Prefs* prefs = getPrefs()) prefs->load();
            if (SaveGame* save = getSaveGame()) save->load();
            if (m_resourceManager) {
                if (const Prefs* prefs = getPrefs()) m_resourceManager->setLanguage(prefs->languageIndex());
                m_resourceManager->m_showStringIds =
                    getPropertiesService()->m_table.getBool(PROPERTY_TEST_LOCALISATION);
            }
            applySettings();
            {
                // With triple buffering the pages are entered drawing into its surface, made here.
                Surface* buffer = enterTripleBuffer(*this);
                if (SpriteBank* bank = getSpriteBank()) bank->init();
                if (m_appFlow) m_appFlow->enter(0, 0);
                leaveTripleBuffer(*this, buffer, false);
            }
            return 1;
        case EVENT_EXIT:
            if (m_appFlow) m_appFlow->leave(0, 0);
            if (SpriteBank* bank = getSpriteBank()) bank->unloadAll();
            if (SoundService* sound = getSoundService()) {
                sound->stopEffect(SOUND_ALL_CHANNELS);
                sound->stopVibration(SOUND_ALL_CHANNELS);
            }
            return 1;
        case EVENT_PAUSE:
            if (SoundService* sound = getSoundService()) sound->suspend();
            tellAppFlow(code, a, b);
            return 1;
        case EVENT_RESUME:
            if (SoundService* sound = getSoundService()) sound->resume();
            tellAppFlow(code, a, b);
            return 1;
        case EVENT_KEY_DOWN:
        case EVENT_KEY_UP: {
            // While the language menu is up, the left soft key is select. Its press selects; its
            // release is dropped, since a second select would act on whatever the first one opened.
            if (m_lskSelects && a == GAME_KEY_SOFTKEY_LEFT) {
                if (code == EVENT_KEY_DOWN) handleEvent(EVENT_KEY_DOWN, GAME_KEY_SELECT, 0);
                return 0;
            }
            const std::int32_t answer = tellAppFlow(code, a, b);
            if (code == EVENT_KEY_DOWN) stepVolume(a);
            return answer;
        }
        case EVENT_CLAMSHELL_CLOSED: {
            const std::int32_t answer = tellAppFlow(code, a, b);
            if (m_deviceOptions.m_exitOnClamshell) m_exitRequested = true;
            return answer;
        }
        case EVENT_SCREEN_RESIZED: {
            // The pages hear of the new size drawing into the triple-buffer surface, when that is on.
            Surface* buffer = enterTripleBuffer(*this);
            const std::int32_t answer = tellAppFlow(code, a, b);
            leaveTripleBuffer(*this, buffer, false);
            return answer;
        }
        case EVENT_EXTERNAL:
            return 0;
        default:
            return tellAppFlow(code, a, b);
    }
}
