// The handset's two switches that change what actors do: the cheats of a test build and the
// touch screen ("device.conf").
#pragma once

#include "core/config/device_options.h"

inline bool cheatsEnabled() {
    const DeviceOptions* options = getDeviceOptions();
    return options != nullptr && options->m_cheatsEnabled;
}

inline bool touchscreenEnabled() {
    const DeviceOptions* options = getDeviceOptions();
    return options != nullptr && options->m_touchscreenEnabled;
}
