// Services: the engine's long-lived singletons, registered under their 32-bit service id in the
// registry that the one engine object owns. An accessor finds a service there and creates it on
// first use; a service registers itself when constructed and unregisters itself when destroyed, so
// the registry always holds exactly the live services.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "core/base/object.h"
#include "core/runtime/engine.h"

// Service ids. A service's type id is its id, and its key in the registry.
inline constexpr std::uint32_t SERVICE_ID_COUNTER = 0x1a0a5073;
inline constexpr std::uint32_t SERVICE_FILE_SYSTEM = 0x70fa1bdf;
inline constexpr std::uint32_t SERVICE_SOUND = 0xf4f71410;
inline constexpr std::uint32_t SERVICE_NULL = 0xf0f714a2;
inline constexpr std::uint32_t SERVICE_GRAPHICS = 0x0466e194;
inline constexpr std::uint32_t SERVICE_RENDER_CONTEXT = 0x66e79740;
inline constexpr std::uint32_t SERVICE_CRC32 = 0x02744002;
inline constexpr std::uint32_t SERVICE_RANDOM = 0x64780132;
inline constexpr std::uint32_t SERVICE_FONT_REGISTRY = 0x70990b0e;
inline constexpr std::uint32_t SERVICE_SAVE_GAME = 0x11737e62;
inline constexpr std::uint32_t SERVICE_PREFS = 0x2f998c85;
inline constexpr std::uint32_t SERVICE_HIGH_SCORE_TABLE = 0x5513f41d;
inline constexpr std::uint32_t SERVICE_SESSION_STATE = 0x17b126f6;
inline constexpr std::uint32_t SERVICE_RESOURCE_HANDLER_FACTORY = 0x7451aa08;
inline constexpr std::uint32_t SERVICE_SPRITE_BANK = 0x272be9b5;
inline constexpr std::uint32_t SERVICE_PROPERTIES = 0x8c535a57;
inline constexpr std::uint32_t SERVICE_EVENT_POOL = 0x039167ee;
inline constexpr std::uint32_t SERVICE_EVENT_MESSAGE_POOL = 0x571812b8;

// Sizing of the registry: about twenty services live at once.
inline constexpr std::uint32_t SERVICE_REGISTRY_BUCKET_HINT = 20;
inline constexpr std::int32_t SERVICE_REGISTRY_ENTRY_BLOCKS = 20;

class Service : public Object {
public:
    // Registers the service in the current engine's registry (when there is one).
    explicit Service(std::uint32_t serviceId);
    // Unregisters it.
    ~Service() override;
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;
};

// The current engine's registry, or null without an engine or before the engine built it.
ServiceRegistry* serviceRegistry();
// The registered service with this id, or null.
Service* findService(std::uint32_t serviceId);
// Deletes every registered service (each unregisters itself) until the registry is empty, so
// that a service created by another one's destructor goes too.
void deleteAllServices(ServiceRegistry& registry);

// The one find-or-create lookup behind every accessor. Null without an engine and registry;
// otherwise the registered service, or a new one made by create (which registers itself through
// its Service constructor; the registry owns it from then on), or null when that failed.
template <class T, class Create>
T* findOrCreateService(std::uint32_t serviceId, Create&& create) {
    if (serviceRegistry() == nullptr) return nullptr;
    if (Service* found = findService(serviceId)) return static_cast<T*>(found);
    return create();
}

template <class T>
T* findOrCreateService(std::uint32_t serviceId) {
    return findOrCreateService<T>(serviceId, [] { return new (std::nothrow) T(); });
}

// The same for the services that the engine also caches in a field of its own: a set field answers
// at once, and whatever the lookup found or created is stored there.
template <class T, class Create>
T* findOrCreateService(T* Engine::*cache, std::uint32_t serviceId, Create&& create) {
    Engine* engine = Engine::current();
    if (engine == nullptr) return nullptr;
    if (T* cached = engine->*cache) return cached;
    T* service = findOrCreateService<T>(serviceId, static_cast<Create&&>(create));
    engine->*cache = service;
    return service;
}

template <class T>
T* findOrCreateService(T* Engine::*cache, std::uint32_t serviceId) {
    return findOrCreateService<T>(cache, serviceId, [] { return new (std::nothrow) T(); });
}

// Called by a cached service's destructor before it unregisters, so that the next accessor call
// makes a fresh service instead of answering with a deleted one.
template <class T>
void forgetCachedService(T* Engine::*cache, const T* service) {
    Engine* engine = Engine::current();
    if (engine != nullptr && engine->*cache == service) engine->*cache = nullptr;
}

// The core's own services (core/runtime/core_services.h).
class IdCounterService;
class RandomService;
class NullService;
class EventPool;
class EventMessagePool;

IdCounterService* getIdCounterService();
RandomService* getRandomService();
NullService* getNullService();
NullService* createNullService();

// The two pools that events and event messages take their memory from.
EventPool* getEventPool();
EventMessagePool* getEventMessagePool();
// Sizes both pools; run once at start-up before anything posts or sends an event.
void createBlockPools();
void destroyBlockPools();
// Null when the pools have not been sized.
void* allocMessageBlock(std::size_t size);
void freeMessageBlock(void* block);
// The plain-event pool: nothing makes plain events today, but their memory has its own pool.
void* allocEventBlock(std::size_t size);
void releaseEventBlock(void* block);
