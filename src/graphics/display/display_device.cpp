/*
 * Converts clear colours between 16.16 channels and packed bytes so that both forms in the clear
 * values change together, and fills in the parts common to display devices.
 */
#include "graphics/display/display_device.h"

#include <algorithm>

#include "core/runtime/event.h"

namespace {

// A 16.16 channel to 8 bits.
constexpr std::int32_t CHANNEL_SHIFT = 8;
constexpr std::int32_t CHANNEL_MAX = 0xff;
constexpr std::uint32_t ALPHA_SHIFT = 24;
constexpr std::uint32_t RED_SHIFT = 16;
constexpr std::uint32_t GREEN_SHIFT = 8;

// The clamp comes before the cast, so a negative or oversized channel cannot spill into its
// neighbours when packed; 0x8000 (0.5) gives 0x80.
std::uint32_t channelByte(std::int32_t value) {
    return static_cast<std::uint32_t>(std::clamp(value >> CHANNEL_SHIFT, 0, CHANNEL_MAX));
}

}  // namespace

std::uint32_t packFixedColor(std::int32_t a, std::int32_t r, std::int32_t g, std::int32_t b) {
    return channelByte(a) << ALPHA_SHIFT | channelByte(r) << RED_SHIFT | channelByte(g) << GREEN_SHIFT |
           channelByte(b);
}

// The channels are stored unclamped, so a value above 1.0 survives in color while packed holds
// 255.
void ClearValues::setColor(std::int32_t a, std::int32_t r, std::int32_t g, std::int32_t b) {
    color = {a, r, g, b};
    packed = packFixedColor(a, r, g, b);
}

void ClearValues::setPacked(std::uint32_t argb) {
    packed = argb;
    decodePixel(&color, pf::a8r8g8b8, &argb);
}

// Only the name's pointer is kept, so the string must outlive the caps.
DisplayCaps DisplayCaps::of(std::uint32_t kind, const NarrowString* name,
                            const std::array<std::uint32_t, 8>& limits) {
    constexpr std::uint32_t CAPS_ONE = 1;
    constexpr std::uint32_t CAPS_MAX = 1024;
    return DisplayCaps{kind, name, limits, CAPS_ONE, CAPS_MAX, CAPS_MAX};
}

DisplayDeviceBase::~DisplayDeviceBase() = default;

void DisplayDeviceBase::setSurfaceKind(std::uint32_t kind) {
    if (kind == SURFACE_KIND_DIRECTDRAW || kind == SURFACE_KIND_SOFTWARE) m_surfaceKind = kind;
}
