/*
 * Turns taps and stylus input into select reports and passes child notifications up the widget
 * tree. Stylus events are repacked and sent through onPointer, whose release on a focused control
 * notifies the parent. Each onChildNotify hands the report one level higher until the control
 * without a parent posts it as an event. Focus and highlight are state bits gated by attribute
 * bits, so the attribute has to be on before the state can be.
 */
#include "ui/widgets/control.h"

#include "core/runtime/event_codes.h"

namespace {

// 0.5 and 1.0 in 16.16: the share of the free space that centring and end alignment put before
// the item.
constexpr std::int64_t kHalf = 0x8000;
constexpr std::int64_t kWhole = 0x10000;
constexpr int kFixedShift = 16;

// Each product is shifted down separately, so odd sizes round on their own: centring 5 in 0 to 10
// gives 5 - 2 = 3. An item of 20 in the same span lands at 5 - 10 = -5 and overhangs both ends
// equally. The products are 64-bit because a size of 32768 times 0x10000 would already overflow 32
// bits.
std::int32_t alignOffset(std::int64_t factor, std::int32_t start, std::int32_t end, std::int32_t size) {
    return static_cast<std::int32_t>(start + ((std::int64_t{end - start} * factor) >> kFixedShift) -
                                     ((std::int64_t{size} * factor) >> kFixedShift));
}

// Stylus points: x in bits 0-13, y in bits 14-27.
constexpr std::uint32_t kStylusCoordinateMask = 0x3fff;
constexpr int kStylusYShift = 14;

}  // namespace

Control::Control() {
    // Derived constructors run later and overwrite this, so the id of the most derived class
    // stays.
    m_typeId = TYPE_CONTROL;
}

Control::~Control() {
    // The node is a member of the control, so the list has to drop it before its storage goes
    // away.
    m_listNode.unlink();
}

std::int32_t Control::onPointer(std::uint32_t code, std::int32_t /*a*/, std::int32_t b) {
    if (!isVisible() || !isEnabled() || !isFocusable()) return 0;
    const PointerPoint point = pointerPoint(b);
    const Rect16 tap{point.x, point.y, 1, 1};
    Rect16 rect;
    screenRect(rect);
    // A release outside the rectangle ends here, so dragging off the control before letting go
    // selects nothing.
    if (!rectContains(rect, tap)) return 0;

    if (code == EVENT_POINTER_DOWN) {
        invalidate();
        return 1;
    }
    // The control must already hold the focus when the release arrives; the press here only claims
    // the event and sets no focus itself.
    if (code == EVENT_POINTER_UP && isSelectable() && isFocused())
        notifyParent(NOTIFY_SELECT, GAME_KEY_SELECT, handle());
    invalidate();
    return 0;
}

std::int32_t Control::onStylus(std::uint32_t code, std::int32_t /*a*/, std::int32_t b) {
    std::uint32_t pointerCode = 0;
    switch (code) {
        case EVENT_STYLUS_UP:
            pointerCode = EVENT_POINTER_UP;
            break;
        case EVENT_STYLUS_DOWN:
            pointerCode = EVENT_POINTER_DOWN;
            break;
        case EVENT_STYLUS_MOVE:
            pointerCode = EVENT_POINTER_MOVE;
            break;
        default:
            return 0;
    }
    const auto point = static_cast<std::uint32_t>(b);
    // For x = 100 and y = 50 the value is 50 * 16384 + 100 = 819300; the mask gives back 100 and
    // the shift 50.
    const std::uint32_t x = point & kStylusCoordinateMask;
    const std::uint32_t y = (point >> kStylusYShift) & kStylusCoordinateMask;
    // The call is virtual, so a subclass that overrides onPointer gets stylus input as well.
    return onPointer(pointerCode, 0,
                     packPointerPoint(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)));
}

std::int32_t Control::onChildNotify(std::int32_t kind, std::int32_t a, std::int32_t b) {
    std::uint32_t rootEvent = 0;
    switch (kind) {
        case NOTIFY_SCROLL:
            // Scroll goes through the virtual requestScroll, so a control on the way up can answer
            // it there instead of passing it on.
            return requestScroll(a, b);
        case NOTIFY_SELECT:
            rootEvent = EVENT_UI_SELECT;
            break;
        case NOTIFY_BACK:
            rootEvent = EVENT_UI_BACK;
            break;
        case NOTIFY_AUX:
            rootEvent = EVENT_UI_AUX;
            break;
        default:
            return 0;
    }
    // Below the root the kind travels unchanged; rootEvent matters only where there is no parent
    // left.
    if (m_parent != nullptr) {
        notifyParent(kind, a, b);
    } else {
        fireEvent(this, rootEvent, a, b);
    }
    return 0;
}

std::int32_t Control::setFocused(bool on) {
    // Switching on without the attribute clears the bit, and the result is still 1, so callers
    // can't tell from it whether the focus was taken.
    setState(WIDGET_FOCUSED, on && isFocusable());
    invalidate();
    return 1;
}

std::int32_t Control::setHighlighted(bool on) {
    setState(WIDGET_HIGHLIGHTED, on && isSelectable());
    invalidate();
    return 1;
}

std::int32_t Control::requestScroll(std::int32_t direction, std::int32_t amount) {
    notifyParent(NOTIFY_SCROLL, direction, amount);
    return 1;
}

void Control::setColors(std::uint32_t background, std::uint32_t foreground, std::uint32_t focus) {
    m_background = background;
    m_foreground = foreground;
    m_focusColour = focus;
    invalidate();
}

void Control::setAlignment(std::uint32_t flags) {
    m_alignment = flags;
    invalidateLayout();
}

void Control::setTransparent(bool on) {
    setAttribute(WIDGET_ATTR_TRANSPARENT, on);
    invalidate();
}

void Control::setFocusable(bool on) {
    // This comes before the attribute changes, so an override of setFocused still sees the control
    // as focusable while it lets go.
    if (!on) setFocused(false);
    setAttribute(WIDGET_ATTR_FOCUSABLE, on);
    invalidate();
}

void Control::setSelectable(bool on) {
    if (!on) setHighlighted(false);
    setAttribute(WIDGET_ATTR_SELECTABLE, on);
    invalidate();
}

bool Control::coversBounds() const {
    // Answering false merely costs a parent some extra filling, while a wrong true would leave
    // stale pixels. The virtual question comes last, after the cheap tests.
    return hasState(WIDGET_VISIBLE | WIDGET_ENABLED) && (m_state & WIDGET_LAYOUT_DIRTY) == 0 &&
           m_drawHook == nullptr && m_bounds.w > 0 && m_bounds.h > 0 && paintsWholeBounds();
}

std::int32_t Control::alignX(std::int32_t start, std::int32_t end, std::int32_t size) const {
    std::int64_t factor = 0;
    // Centre wins when both flags are set; with neither, the factor 0 yields start.
    if ((m_alignment & ALIGN_HCENTER) != 0) {
        factor = kHalf;
    } else if ((m_alignment & ALIGN_RIGHT) != 0) {
        factor = kWhole;
    }
    return alignOffset(factor, start, end, size);
}

std::int32_t Control::alignY(std::int32_t start, std::int32_t end, std::int32_t size) const {
    std::int64_t factor = 0;
    if ((m_alignment & ALIGN_VCENTER) != 0) {
        factor = kHalf;
    } else if ((m_alignment & ALIGN_BOTTOM) != 0) {
        factor = kWhole;
    }
    return alignOffset(factor, start, end, size);
}
