// The abstract base of the one game object: it owns the frame clock, the object directory, the
// resource manager and the service registry, and caches the services asked for on every frame.
// GameApp (in the app layer) is its only subclass; the frame clock reaches the frame's update and
// render through it.
#pragma once

#include <cstdint>
#include <memory>

#include "core/base/hash_map.h"
#include "core/base/object.h"

struct DeviceOptions;
class FrameClock;
class PriorityList;
class ResourceManager;
class IdCounterService;
class FileSystem;
class SoundService;
class NullService;
class GraphicsService;
class RenderContext;
class PaintTarget;

// Key of the resource archive in the object directory (the listener table's is KEY_LISTENER_TABLE).
inline constexpr std::uint32_t KEY_RESOURCE_ARCHIVE = 0xa0d7812d;

// Service id -> service. The map does not own its values; the engine deletes the services at
// shut-down.
using ServiceRegistry = HashMap;

class Engine : public Object {
public:
    // Makes this engine the current one (there is one per run).
    Engine();
    // Deletes whatever shut-down left: frame clock, object directory, resource manager, every
    // registered service, the registry.
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine object of this run, or null before it is made and after it is deleted. Inline:
    // every service accessor asks for it, many times a frame.
    static Engine* current() { return s_current; }

    // True when the engine is ready; after a failure the host still calls shutdown.
    virtual bool init() = 0;
    virtual void shutdown() = 0;
    // One host timer tick.
    virtual void tick() = 0;
    // One host event, sent at once to the listeners of its code.
    virtual void handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) = 0;
    // The two halves of a frame, called by the frame clock.
    virtual void update() = 0;
    virtual void render() = 0;
    // The handset's options of this run (core/config), which the game object holds; an engine
    // without a handset has none.
    virtual DeviceOptions* deviceOptions() { return nullptr; }

    std::unique_ptr<FrameClock> m_frameClock;
    // Core objects by 32-bit key: the listener table, the resource archive. The directory does not
    // own them; the engine's shut-down removes and deletes them.
    std::unique_ptr<PriorityList> m_objectDirectory;
    // Its deleter comes with it from the resources room, which knows the complete type.
    std::unique_ptr<ResourceManager, void (*)(ResourceManager*)> m_resourceManager{nullptr, nullptr};
    std::unique_ptr<ServiceRegistry> m_services;

    // Borrowed: the registry owns these services, and each clears its field when it is deleted.
    IdCounterService* m_idCounter = nullptr;
    FileSystem* m_fileSystem = nullptr;
    SoundService* m_sound = nullptr;
    NullService* m_nullService = nullptr;
    GraphicsService* m_graphics = nullptr;
    RenderContext* m_renderContext = nullptr;
    // Asked for by every fill and image draw of a widget.
    PaintTarget* m_paintTarget = nullptr;

private:
    static inline Engine* s_current = nullptr;
};
