// The "device.conf" switches the prompt screen consults as it runs; each reads as off without an
// engine, but the soft-key icons, which show unless the file turns them off.
#pragma once

#include "core/config/device_options.h"

namespace prompt {

inline bool cheatsOn() {
    const DeviceOptions* options = getDeviceOptions();
    return options != nullptr && options->m_cheatsEnabled;
}

inline bool touchEnabled() {
    const DeviceOptions* options = getDeviceOptions();
    return options != nullptr && options->m_touchscreenEnabled;
}

inline bool softkeysShown() {
    const DeviceOptions* options = getDeviceOptions();
    return options == nullptr || options->m_softkeysEnabled;
}

}  // namespace prompt
