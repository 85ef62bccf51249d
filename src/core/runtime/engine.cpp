#include "core/runtime/engine.h"

#include "core/runtime/frame_clock.h"
#include "core/runtime/service.h"
#include "core/runtime/task.h"

namespace {
Engine* g_engine = nullptr;
}  // namespace

Engine::Engine() {
    g_engine = this;
}

Engine::~Engine() {
    m_frameClock.reset();
    m_objectDirectory.reset();
    m_resourceManager.reset();
    if (m_services) deleteAllServices(*m_services);
    m_services.reset();
    if (g_engine == this) g_engine = nullptr;
}

Engine* Engine::current() {
    return g_engine;
}
