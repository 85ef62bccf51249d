// What the HUD's screens and controls share: the world's font, the numbers they show and the
// places of the soft-key labels, which the labels and their touch zones agree on.
#pragma once

#include <array>
#include <cstdint>

#include "core/base/string.h"
#include "core/config/device_options.h"
#include "core/config/properties.h"
#include "core/resources/resource_id.h"
#include "graphics/text/font.h"
#include "graphics/text/font_registry.h"

namespace hud {

inline constexpr std::int32_t WORLD_FONT = 0;

// The context hints of the action button: none, and the ride's (the others are the actors').
inline constexpr std::int32_t CONTEXT_HINT_NONE = 0;
inline constexpr std::int32_t CONTEXT_HINT_RIDE = 4;
// The action button's right edge is its multiplier of the view width in sixteenths, its bottom
// this far above the view's.
inline constexpr std::int32_t ACTION_BUTTON_SIXTEENTHS_SHIFT = 4;
inline constexpr std::int32_t BOTTOM_MARGIN = 10;
// Three labels side by side in the soft-key image.
inline constexpr std::int32_t SOFTKEY_LABELS = 3;

// Everything the HUD reads is a localised text by its number.
constexpr std::uint32_t text(std::uint32_t number) {
    return TEXT_ID_BASE + number;
}

inline const Font* worldFont() {
    FontRegistry* fonts = getFontRegistry();
    return fonts != nullptr ? fonts->getFont(WORLD_FONT) : nullptr;
}

inline std::int32_t lineHeight(const Font* font) {
    return font != nullptr ? font->getLineHeight() : 0;
}

inline std::int32_t textWidth(const Font* font, const String& text) {
    return font != nullptr && !text.isEmpty()
               ? font->measure(text.chars(), text.length(), TEXT_NO_LIMIT, nullptr)
               : 0;
}

// A number as "%d" writes it.
struct Number {
    explicit Number(std::int32_t value);
    std::array<char16_t, 16> chars{};
    std::int32_t length = 0;
};

// Where the two soft-key labels stand at the bottom of the view: the configured x positions of
// the orientation, or the view's edges when "softkey.conf" gives none.
struct SoftkeyLayout {
    SoftkeyLayout(std::int32_t viewWidth, std::int32_t viewHeight);

    std::int32_t leftX = 0;
    std::int32_t rightEdge = 0;
    // "Orv-Softkey-Reverse": each label stands at the other's place.
    bool reverse = false;
};

inline bool reversedSoftkeys() {
    const PropertiesService* properties = getPropertiesService();
    return properties != nullptr && properties->m_table.getBool(PROPERTY_SOFTKEY_REVERSE);
}

inline SoftkeyLayout::SoftkeyLayout(std::int32_t viewWidth, std::int32_t viewHeight) : rightEdge(viewWidth) {
    const DeviceOptions* options = getDeviceOptions();
    if (options != nullptr) {
        const bool landscape = viewHeight < viewWidth;
        const std::int32_t left =
            options->m_softkeyX[landscape ? SOFTKEY_LEFT_LANDSCAPE : SOFTKEY_LEFT_PORTRAIT];
        const std::int32_t right =
            options->m_softkeyX[landscape ? SOFTKEY_RIGHT_LANDSCAPE : SOFTKEY_RIGHT_PORTRAIT];
        if (left >= 0) leftX = left;
        if (right >= 0) rightEdge = viewWidth - right;
    }
    reverse = reversedSoftkeys();
}

}  // namespace hud
