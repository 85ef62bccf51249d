/*
 * Lays out, draws and hit-tests two labels, each an image or a text. The setters store borrowed
 * pointers in m_left or m_right, swapped when m_reverse is set, and ask for a new layout. layout()
 * turns each label into a rectangle in the bar's coordinates; draw() and onPointer() both work
 * from those rectangles, so a changed label keeps its old place until layout has run. A press sets
 * a flag for its label, and a release on the same label fires the matching soft-key event.
 */
#include "ui/widgets/softkey_bar.h"

#include <algorithm>

#include "core/config/device_options.h"
#include "core/config/properties.h"
#include "core/runtime/event_codes.h"
#include "graphics/text/font.h"
#include "ui/widgets/widget_drawing.h"

namespace {

// Halves are floors.
constexpr std::int32_t half(std::int32_t v) {
    // The shift also rounds a negative down: half(-3) is -2, while -3 / 2 is -1.
    return v >> 1;
}

// A placement that is neither of the two counts as the far end.
bool keepsToStart(std::int32_t placement, std::int32_t first, std::int32_t second) {
    return placement == first || placement == second;
}

// "softkey.conf"'s position for a label, or SOFTKEY_X_BUILT_IN.
std::int32_t configuredX(SoftkeyPosition position) {
    const DeviceOptions* options = getDeviceOptions();
    return options != nullptr ? options->m_softkeyX[position] : SOFTKEY_X_BUILT_IN;
}

// The right and bottom edges are outside: x 10 with w 20 takes 10 to 29. An empty rectangle
// contains no point, so a key without a label can't be pressed.
bool contains(const Rect16& rect, std::int32_t x, std::int32_t y) {
    return x >= rect.x && y >= rect.y && x < rect.x + rect.w && y < rect.y + rect.h;
}

}  // namespace

SoftkeyBar::SoftkeyBar() {
    m_typeId = TYPE_SOFTKEY_BAR;
    // Without the service there is no swap and the offset stays 0.
    if (const PropertiesService* properties = getPropertiesService()) {
        m_reverse = properties->m_table.getBool(PROPERTY_SOFTKEY_REVERSE);
        m_offset = properties->m_table.getInt(PROPERTY_SOFTKEY_OFFSET);
    }
}

void SoftkeyBar::setLeftImage(Surface* image) {
    leftKey().image = image;
    invalidateLayout();
}

void SoftkeyBar::setLeftFont(const Font* font) {
    leftKey().font = font;
    leftKey().textWidth = -1;
    invalidateLayout();
}

void SoftkeyBar::setLeftText(const char16_t* text) {
    leftKey().text = text;
    // The cached width belongs to the old text. Only the pointer is kept, so characters changed in
    // place are measured again only after another call of a text or font setter.
    leftKey().textWidth = -1;
    invalidateLayout();
}

void SoftkeyBar::setRightImage(Surface* image) {
    rightKey().image = image;
    invalidateLayout();
}

void SoftkeyBar::setRightFont(const Font* font) {
    rightKey().font = font;
    rightKey().textWidth = -1;
    invalidateLayout();
}

void SoftkeyBar::setRightText(const char16_t* text) {
    rightKey().text = text;
    rightKey().textWidth = -1;
    invalidateLayout();
}

void SoftkeyBar::setLeftPlacement(std::int32_t placement) {
    m_left.placement = placement;
    invalidateLayout();
}

void SoftkeyBar::setRightPlacement(std::int32_t placement) {
    m_right.placement = placement;
    invalidateLayout();
}

bool SoftkeyBar::hasLeftKey() const {
    return (m_reverse ? m_right : m_left).hasLabel();
}

bool SoftkeyBar::hasRightKey() const {
    return (m_reverse ? m_left : m_right).hasLabel();
}

void SoftkeyBar::placeKey(std::int32_t width, std::int32_t height, std::int32_t placement, std::int32_t& x,
                          std::int32_t& y) const {
    // A square bar takes the else branch. Each half is floored on its own: bar height 24 and label
    // height 15 give y = 12 - 7 = 5.
    if (m_bounds.w > m_bounds.h) {
        // Along the top or bottom: left or right end.
        y = half(m_bounds.h) - half(height);
        x = keepsToStart(placement, SOFTKEY_PLACE_TOP_LEFT, SOFTKEY_PLACE_BOTTOM_LEFT)
                ? m_offset
                : m_bounds.w - m_offset - width;
    } else {
        // Along a side: top or bottom end.
        x = half(m_bounds.w) - half(width);
        y = keepsToStart(placement, SOFTKEY_PLACE_TOP_LEFT, SOFTKEY_PLACE_TOP_RIGHT)
                ? m_offset
                : m_bounds.h - m_offset - height;
    }
}

void SoftkeyBar::placeTextKey(const Font* font, const char16_t* text, std::int32_t placement, std::int32_t& x,
                              std::int32_t& y) const {
    placeKey(font->measure(text, TEXT_UP_TO_NUL, TEXT_NO_LIMIT, nullptr), font->getLineHeight(), placement, x,
             y);
}

void SoftkeyBar::placeLabel(Key& key, std::int32_t override, bool fromRight) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // An image wins over a text. With neither, the rectangle becomes empty, which also clears the
    // place of a removed label.
    if (key.image != nullptr) {
        surfaceSize(key.image, width, height);
        placeKey(width, height, key.placement, x, y);
        // Only images take the configured x; y stays as placeKey() set it. Counted from the right,
        // a bar 240 wide, an x of 10 and an image 40 wide give 240 - 10 - 40 = 190.
        if (override >= 0) x = fromRight ? m_bounds.w - override - width : override;
    } else if (key.font != nullptr && key.text != nullptr) {
        // Where placeTextKey would put it; the text is measured once for each font and text.
        if (key.textWidth < 0)
            key.textWidth = key.font->measure(key.text, TEXT_UP_TO_NUL, TEXT_NO_LIMIT, nullptr);
        width = key.textWidth;
        height = key.font->getLineHeight();
        placeKey(width, height, key.placement, x, y);
    }
    key.rect = rectOf(x, y, width, height);
}

void SoftkeyBar::layout() {
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    screenSize(screenWidth, screenHeight);
    // The configured x goes by the screen's shape, while placeKey() goes by the bar's own.
    const bool landscape = screenHeight < screenWidth;
    placeLabel(m_left, configuredX(landscape ? SOFTKEY_LEFT_LANDSCAPE : SOFTKEY_LEFT_PORTRAIT), false);
    placeLabel(m_right, configuredX(landscape ? SOFTKEY_RIGHT_LANDSCAPE : SOFTKEY_RIGHT_PORTRAIT), true);

    const bool acrossTopOrBottom =
        (m_left.placement == SOFTKEY_PLACE_BOTTOM_LEFT && m_right.placement == SOFTKEY_PLACE_BOTTOM_RIGHT) ||
        (m_left.placement == SOFTKEY_PLACE_TOP_RIGHT && m_right.placement == SOFTKEY_PLACE_TOP_LEFT);
    // The labels must be placed before this, as the larger of their rectangles gives the bar's
    // thickness.
    if (acrossTopOrBottom) {
        m_preferredWidth = WIDGET_NO_PREFERENCE;
        m_preferredHeight = std::max(m_left.rect.h, m_right.rect.h);
    } else {
        m_preferredWidth = std::max(m_left.rect.w, m_right.rect.w);
        m_preferredHeight = WIDGET_NO_PREFERENCE;
    }
}

void SoftkeyBar::drawLabel(const Key& key) const {
    if (key.image != nullptr) {
        drawSurfaceAt(key.image, key.rect.x, key.rect.y);
    } else if (key.font != nullptr && key.text != nullptr) {
        key.font->drawText(key.text, TEXT_UP_TO_NUL, key.rect.x, key.rect.y, TEXT_NO_LIMIT, TEXT_NO_LIMIT);
    }
}

void SoftkeyBar::draw() {
    if (!isTransparent()) fillOwnRect(*this, m_background);
    // Highlights go first, since they would otherwise cover the labels.
    if (m_leftPressed) fillArea(m_left.rect, m_focusColour);
    if (m_rightPressed) fillArea(m_right.rect, m_focusColour);
    drawLabel(m_left);
    drawLabel(m_right);
}

std::int32_t SoftkeyBar::onPointer(std::uint32_t code, std::int32_t /*a*/, std::int32_t b) {
    if (!isVisible() || !isEnabled()) return 0;
    const PointerPoint point = pointerPoint(b);
    Rect16 screen;
    screenRect(screen);
    if (!contains(screen, point.x, point.y)) {
        // Moving off the bar keeps the press, so sliding back and releasing on the same label
        // still counts; a release outside drops it.
        if (code == EVENT_POINTER_DOWN || code == EVENT_POINTER_UP) {
            m_leftPressed = false;
            m_rightPressed = false;
        }
        invalidate();
        return 0;
    }

    // Into the bar's own coordinates.
    Rect16 root;
    std::int32_t parentX = 0;
    std::int32_t parentY = 0;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    childOrigin(nullptr, root, parentX, parentY, originX, originY);
    const std::int32_t x = point.x - originX;
    const std::int32_t y = point.y - originY;

    std::int32_t result = 0;
    // A press between the labels is taken too and focuses the bar, but sets neither flag.
    if (code == EVENT_POINTER_DOWN) {
        setFocused(true);
        setHighlighted(true);
        m_leftPressed = contains(m_left.rect, x, y);
        m_rightPressed = contains(m_right.rect, x, y);
        result = 1;
    } else if (code == EVENT_POINTER_UP) {
        // The press goes the normal key path: the bindings turn it into the soft-key action.
        if (m_leftPressed && contains(m_left.rect, x, y)) {
            // The key follows the label's side, not m_reverse: m_left sends the left key whichever
            // setter filled it.
            fireEvent(this, EVENT_KEY_DOWN, GAME_KEY_SOFTKEY_LEFT, 0);
        } else if (m_rightPressed && contains(m_right.rect, x, y)) {
            fireEvent(this, EVENT_KEY_DOWN, GAME_KEY_SOFTKEY_RIGHT, 0);
        }
        m_leftPressed = false;
        m_rightPressed = false;
        result = 1;
    }
    invalidate();
    return result;
}
