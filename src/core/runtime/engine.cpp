/*
 * Registers the current engine and, at its end, takes down what it still owns in a fixed order.
 */
#include "core/runtime/engine.h"

#include "core/runtime/frame_clock.h"
#include "core/runtime/service.h"
#include "core/runtime/task.h"

Engine::Engine() {
    s_current = this;
}

Engine::~Engine() {
    m_frameClock.reset();
    m_objectDirectory.reset();
    m_resourceManager.reset();
    // The services go before the registry that lists them, since dropping the map alone would leak
    // them.
    if (m_services) deleteAllServices(*m_services);
    m_services.reset();
    // Cleared last, because services being deleted still reset their cached fields in the engine.
    if (s_current == this) s_current = nullptr;
}
