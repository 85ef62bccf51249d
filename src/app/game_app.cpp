// GameApp's start-up and shut-down: the one instance, and the fixed order in which it builds its
// parts and releases them again.
#include <new>

#include "app/game_app.h"

#include "app/game_app_codes.h"
#include "app/game_app_files.h"
#include "app/game_display.h"
#include "app/resource_types.h"
#include "audio/sound_effect_player.h"
#include "audio/sound_service.h"
#include "core/base/object.h"
#include "core/base/string.h"
#include "core/config/device_config.h"
#include "core/config/properties.h"
#include "core/io/crc32.h"
#include "core/io/file_system.h"
#include "core/resources/archive.h"
#include "core/resources/resource_manager.h"
#include "core/runtime/core_services.h"
#include "core/runtime/event.h"
#include "core/runtime/frame_clock.h"
#include "core/runtime/service.h"
#include "core/runtime/session_state.h"
#include "core/runtime/task.h"
#include "game/sprites/sprite_dialog_animations.h"
#include "graphics/display/graphics_service.h"
#include "graphics/draw/render_context.h"
#include "graphics/text/font_registry.h"
#include "screens/flows/app_flow.h"
#include "ui/flow.h"

namespace {

GameApp* g_gameApp = nullptr;

std::int32_t gameAppEventCallback(Event& event, EventListener& listener) {
    return static_cast<GameApp*>(listener.m_owner)
        ->onEvent(event.m_eventId, event.intParam(0), event.intParam(1));
}

// The directory entry under `key`, removed from the directory and deleted with its payload.
void removeCoreObject(PriorityList& directory, std::uint32_t type, std::uint32_t key) {
    if (PriorityListNode* node = directory.find(type, key)) {
        delete node->m_payload;
        directory.remove(node);
    }
}

bool startGraphics() {
    // Without a screen nothing the program does could be seen: that is a failed start.
    GraphicsService* graphics = getGraphicsService();
    if (graphics == nullptr || !graphics->init(GAME_APP_DISPLAY_ATTRIBUTES)) return false;
    graphics->clear(CLEAR_ALL);
    graphics->present(0, 0);
    graphics->clear(CLEAR_ALL);
    RenderContext* context = getRenderContext();
    if (context == nullptr) return false;
    context->open();
    // Images are made of the kind the render context draws from.
    graphics->setSurfaceKind(context->getSurfaceKind());
    return true;
}

}  // namespace

ResourceArchive* findResourceArchive() {
    const Engine* engine = Engine::current();
    if (engine == nullptr || !engine->m_objectDirectory) return nullptr;
    const PriorityListNode* node =
        engine->m_objectDirectory->find(TYPE_RESOURCE_ARCHIVE, KEY_RESOURCE_ARCHIVE);
    return node != nullptr ? static_cast<ResourceArchive*>(node->m_payload) : nullptr;
}

GameApp::GameApp() {
    g_gameApp = this;
}

GameApp::~GameApp() {
    if (g_gameApp == this) g_gameApp = nullptr;
}

std::unique_ptr<GameApp> createGameApp() {
    return std::make_unique<GameApp>();
}

GameApp* getGameApp() {
    return g_gameApp;
}

bool GameApp::init() {
    m_services.reset(new (std::nothrow) ServiceRegistry());
    if (!m_services) return false;
    m_services->init(SERVICE_REGISTRY_BUCKET_HINT, SERVICE_REGISTRY_ENTRY_BLOCKS, true);
    createBlockPools();

    m_objectDirectory.reset(new (std::nothrow) PriorityList());
    if (!m_objectDirectory) return false;
    registerCoreObjects();

    m_resourceManager = {new (std::nothrow) ResourceManager(getResourceHandlerFactory),
                         deleteResourceManager};
    if (!m_resourceManager) return false;

    // The first use of the resource path makes the file system service.
    ResourceArchive* archive = findResourceArchive();
    String archivePath;
    resourcePath(archivePath, ARCHIVE_FILE_NAME);
    if (archive == nullptr || !archive->open(archivePath.chars())) return false;
    if (!m_resourceManager->open(archive, RESOURCE_MAP_BUCKET_HINT, RESOURCE_MAP_ENTRY_BLOCKS, true))
        return false;

    m_frameClock.reset(new (std::nothrow) FrameClock(*this));
    if (!m_frameClock || !m_frameClock->init()) return false;

    m_listener.reset(new (std::nothrow) EventListener(hashName("GameApp", false) | ID_NAMED_FLAG, this,
                                                      gameAppEventCallback, PRIORITY_DEFAULT));
    if (!m_listener) return false;
    subscribeListenerToList(*m_listener, GAME_APP_EVENT_CODES, PRIORITY_DEFAULT);

    // The services, in the order that the later ones expect to find the earlier.
    getFileSystem();
    getSoundService();
    getNullService();
    getRandomService();
    getCrc32Service();
    getPropertiesService();
    getSessionState();
    // The dialog pages reach the sprite bank's animations through this.
    registerSpriteDialogAnimations();
    // The settings and the saved game come here when their services join.
    getFontRegistry();
    if (!startGraphics()) return false;

    m_soundEffects.reset(new (std::nothrow) SoundEffectPlayer());
    if (!m_soundEffects) return false;
    // The app flow, entered at the start.
    m_appFlow.reset(new (std::nothrow) AppFlow());
    if (!m_appFlow) return false;
    m_loopSoundId = 0;
    m_loopSoundActive = false;

    // Missing files leave the defaults.
    loadDeviceConfig();
    loadSoftkeyConfig();

    m_lskSelects = false;
    return true;
}

void GameApp::loadDeviceConfig() {
    readDeviceConfigFile(m_deviceOptions);
}

void GameApp::loadSoftkeyConfig() {
    readSoftkeyConfigFile(m_deviceOptions);
}

void GameApp::registerCoreObjects() {
    m_objectDirectory->insert(m_objectDirectory->createNodeFull(KEY_LISTENER_TABLE, new ListenerTable(),
                                                                TYPE_PRIORITY_LIST, PRIORITY_DEFAULT));
    m_objectDirectory->insert(m_objectDirectory->createNodeFull(KEY_RESOURCE_ARCHIVE, new ResourceArchive(),
                                                                TYPE_RESOURCE_ARCHIVE, PRIORITY_DEFAULT));
}

void GameApp::unregisterCoreObjects() {
    removeCoreObject(*m_objectDirectory, TYPE_RESOURCE_ARCHIVE, KEY_RESOURCE_ARCHIVE);
    removeCoreObject(*m_objectDirectory, TYPE_PRIORITY_LIST, KEY_LISTENER_TABLE);
}

void GameApp::shutdown() {
    // The app flow goes first (its pages hold fonts), then the fonts with their glyph sheets.
    m_appFlow.reset();
    delete getFontRegistry();
    if (RenderContext* context = m_renderContext) {
        context->close();
        delete context;
    }
    if (GraphicsService* graphics = m_graphics) {
        graphics->shutdown();
        delete graphics;
    }
    // The sound service goes before the effect player and the sounds it holds: their clean-up
    // finds a fresh, empty service, which goes with the other services.
    delete m_sound;
    m_soundEffects.reset();
    if (m_resourceManager) {
        m_resourceManager->close();
        m_resourceManager.reset();
    }

    if (m_listener) {
        unsubscribeListener(*m_listener);
        m_listener.reset();
    }
    m_frameClock.reset();
    if (m_objectDirectory) {
        unregisterCoreObjects();
        m_objectDirectory.reset();
    }
    destroyBlockPools();
    if (m_services) {
        deleteAllServices(*m_services);
        m_services.reset();
    }

    DeviceOptions& options = m_deviceOptions;
    options.m_keyMap.reset();
    options.m_keyMapCount = 0;
    options.m_orientationMessage.reset();
    for (OwnedText& text : options.m_controlTexts) text.reset();
    options.m_versionNumberText.reset();
}
