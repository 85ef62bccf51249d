// Control: the base of every concrete widget. It adds colours, alignment, focus and highlight,
// the tap that selects a focused control, and the rule that the root of a tree turns select, back
// and aux notifications into posted UI events.
#pragma once

#include <cstdint>

#include "core/base/containers.h"
#include "ui/widgets/widget.h"

inline constexpr std::uint32_t TYPE_CONTROL = 0x1c1f21f2;

inline constexpr std::uint32_t ALIGN_LEFT = 0x1;
inline constexpr std::uint32_t ALIGN_HCENTER = 0x2;
inline constexpr std::uint32_t ALIGN_RIGHT = 0x4;
inline constexpr std::uint32_t ALIGN_TOP = 0x10;
inline constexpr std::uint32_t ALIGN_VCENTER = 0x20;
inline constexpr std::uint32_t ALIGN_BOTTOM = 0x40;

// The colours a control starts with (packed ARGB).
inline constexpr std::uint32_t CONTROL_BACKGROUND_DEFAULT = 0xff000000;
inline constexpr std::uint32_t CONTROL_FOREGROUND_DEFAULT = 0xffffffff;
inline constexpr std::uint32_t CONTROL_FOCUS_DEFAULT = 0xffffffff;

class Control : public Widget {
public:
    Control();
    // Leaves the parent container's child list.
    ~Control() override;

    // Hidden, disabled or unfocusable controls, and points outside the control, are not taken. A
    // press is taken (1); a release on a focused selectable control notifies select (0).
    std::int32_t onPointer(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    // Stylus down, up and move become the pointer events, the point repacked.
    std::int32_t onStylus(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    // Scroll requests pass up through requestScroll; select, back and aux go to the parent, or,
    // at the root, become EVENT_UI_SELECT, EVENT_UI_BACK and EVENT_UI_AUX posted with (a, b).
    std::int32_t onChildNotify(std::int32_t kind, std::int32_t a, std::int32_t b) override;

    // The state is on only while its attribute is: focus needs focusable, highlight selectable.
    virtual std::int32_t setFocused(bool on);
    virtual std::int32_t setHighlighted(bool on);
    // Asks the parent to scroll this control into view (NOTIFY_SCROLL).
    virtual std::int32_t requestScroll(std::int32_t direction, std::int32_t amount);
    // Whether the control's own drawing, as its state stands, paints every pixel of its bounds in
    // opaque colours, so that nothing drawn under it beforehand can show. False unless the control
    // knows better.
    virtual bool paintsWholeBounds() const { return false; }

    // Whether rendering the control now, after a redraw request, certainly paints all of its
    // bounds: it will draw (visible and enabled), its layout is current, so that nothing changes
    // before it draws, no draw hook can change it either, and its drawing paints the whole bounds.
    // A parent leaves the pixels such a child covers unfilled.
    bool coversBounds() const;

    void setColors(std::uint32_t background, std::uint32_t foreground, std::uint32_t focus);
    std::uint32_t background() const { return m_background; }
    std::uint32_t foreground() const { return m_foreground; }
    std::uint32_t focusColour() const { return m_focusColour; }
    void setAlignment(std::uint32_t flags);
    std::uint32_t getAlignment() const { return m_alignment; }

    // Switching focusable or selectable off first drops the focus or the highlight.
    void setTransparent(bool on);
    void setFocusable(bool on);
    void setSelectable(bool on);
    bool isTransparent() const { return (m_attributes & WIDGET_ATTR_TRANSPARENT) != 0; }
    bool isFocusable() const { return (m_attributes & WIDGET_ATTR_FOCUSABLE) != 0; }
    bool isSelectable() const { return (m_attributes & WIDGET_ATTR_SELECTABLE) != 0; }
    bool isFocused() const { return isFocusable() && (m_state & WIDGET_FOCUSED) != 0; }
    bool isHighlighted() const { return isSelectable() && (m_state & WIDGET_HIGHLIGHTED) != 0; }

    // The sort key of the parent container's child list.
    void setZOrder(std::int32_t z) { m_zOrder = z; }
    std::int32_t getZOrder() const { return m_zOrder; }
    ListNode& listNode() { return m_listNode; }

    // Where an item of the size goes between start and end by the horizontal (or vertical)
    // alignment: at start, centred, or against end.
    std::int32_t alignX(std::int32_t start, std::int32_t end, std::int32_t size) const;
    std::int32_t alignY(std::int32_t start, std::int32_t end, std::int32_t size) const;

protected:
    std::uint32_t m_background = CONTROL_BACKGROUND_DEFAULT;
    std::uint32_t m_foreground = CONTROL_FOREGROUND_DEFAULT;
    std::uint32_t m_focusColour = CONTROL_FOCUS_DEFAULT;
    std::uint32_t m_alignment = ALIGN_LEFT | ALIGN_TOP;
    ListNode m_listNode;
    std::int32_t m_zOrder = 0;
};
