/*
 * Asks the current engine anew at each call, keeping no pointer.
 */
#include "core/config/device_options.h"

#include "core/runtime/engine.h"

DeviceOptions* getDeviceOptions() {
    Engine* engine = Engine::current();
    return engine != nullptr ? engine->deviceOptions() : nullptr;
}
