// DockPanel: a container that stacks its children in bands along its top and bottom and lets one
// child fill what is left. The dialog pages dock their title at the top and their body below it.
#pragma once

#include <cstdint>

#include "ui/widgets/container.h"

inline constexpr std::uint32_t TYPE_DOCK_PANEL = 0x218887dc;

// The side a child is docked on; it is also the child's z-order.
enum DockSide : std::int32_t {
    DOCK_TOP = 1,        // a band at the top, as tall as the child wants
    DOCK_BELOW_TOP = 2,  // a band below the top bands; hears keys first when it is not focusable
    DOCK_FILL = 3,       // what is left
    DOCK_BOTTOM = 4,     // a band at the bottom
};

class DockPanel : public Container {
public:
    DockPanel();

    // Places the bands (top, below top, bottom, then the fill); a band with no room left is
    // hidden. The focus stays where it was, or goes to the first focusable child on screen.
    void layout() override;
    // The below-top child, then the focused one; what neither takes, the panel answers itself:
    // select and back are reported up, up and down move the focus.
    std::int32_t onNavigationKey(std::uint32_t code, std::int32_t a, std::int32_t b) override;

    // Below-top and fill hold one child each: docking another there takes the previous one out.
    void dock(Control* child, DockSide side);

private:
    // A free area, in the panel's own pixels.
    struct Area {
        std::int32_t x;
        std::int32_t y;
        std::int32_t w;
        std::int32_t h;
    };
    void layoutSide(DockSide side, bool fromTop, Area& area);

    Control* m_belowTop = nullptr;
    Control* m_fill = nullptr;
};
