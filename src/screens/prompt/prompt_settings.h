// The "device.conf" switches the prompt screen consults as it runs: the cheats and the touch
// screen, as the actors read them, and the soft-key icons, which show unless the file turns them
// off.
#pragma once

#include "core/config/device_options.h"
#include "game/actors/device_switches.h"

namespace prompt {

inline bool softkeysShown() {
    const DeviceOptions* options = getDeviceOptions();
    return options == nullptr || options->m_softkeysEnabled;
}

}  // namespace prompt
