// Screen: the base of every page a flow shows (the dialog pages, the PromptScreen, the GamePage
// and the SplashPage). It owns the page's widget tree (a root container
// over the whole screen) and the soft-key bar on top of it, loads the two label resources, binds
// the soft keys while it is the top page, hands events to its widgets, and turns their select and
// back reports into the page results that end it.
#pragma once

#include <cstdint>

#include "ui/node.h"
#include "ui/widgets/container.h"
#include "ui/widgets/softkey_bar.h"

class String;
class Surface;

// The colours of the menus (packed ARGB).
inline constexpr std::uint32_t UI_COLOUR_BACKGROUND = 0xff42aef7;
inline constexpr std::uint32_t UI_COLOUR_FOREGROUND = 0xffffffff;
inline constexpr std::uint32_t UI_COLOUR_FOCUS = 0xffff9600;
inline constexpr std::uint32_t UI_COLOUR_TITLE_BAR = 0xffff6400;
inline constexpr std::uint32_t UI_COLOUR_FRAME = 0xff7e9092;
inline constexpr std::uint32_t UI_COLOUR_BLACK = 0xff000000;

// The soft-key bar is above every other child of the root.
inline constexpr std::int32_t SOFTKEY_BAR_Z_ORDER = 0x7fffffff;

class Screen : public UiNode {
public:
    Screen();
    ~Screen() override;

    // Loads the resources, builds the widgets and lays them out; 0.
    std::int32_t enter(std::int32_t a, std::int32_t b) override;
    // Lets go of the resources.
    std::int32_t leave(std::int32_t a, std::int32_t b) override;
    // The soft-key bar works, and the soft keys are bound, only while the page is on top.
    void activate() override;
    void deactivate() override;
    // Select and back from the widgets end the page (OK and back); a resize lays it out again;
    // everything else but the widgets' third report goes to the widget tree.
    std::int32_t handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    std::int32_t update(std::int32_t dt) override;
    // The widget tree, inside the paint bracket when painting through the layer.
    std::int32_t paint() override;
    // Tells the widgets which layer they draw into.
    void onBeginPaint() override;

    // The two label resources (the soft-key bar's own, 0 = none) and whether each is an image or a
    // text. Page factories call it before the page is entered.
    void setSoftkeys(std::uint32_t leftId, std::uint32_t rightId, bool leftIsImage, bool rightIsImage);

    Container& root() { return m_root; }
    SoftkeyBar& softkeyBar() { return m_softkeyBar; }

    // Subclasses load their own resources and build and place their own widgets in these.
    virtual std::int32_t loadResources(std::int32_t a, std::int32_t b);
    virtual std::int32_t unloadResources(std::int32_t a, std::int32_t b);
    // Styles the root and fills the soft-key bar.
    virtual void setUp();
    // Sizes the root to the screen and places the soft-key bar along the side its keys are on.
    virtual void layout();

protected:
    // One side's label: its resource and, while it is held, its payload (the manager's).
    struct SoftkeyLabel {
        std::uint32_t id = 0;
        bool isImage = true;
        const String* text = nullptr;
        Surface* image = nullptr;
    };

    SoftkeyLabel m_left;
    SoftkeyLabel m_right;
    Container m_root;
    SoftkeyBar m_softkeyBar;
    bool m_paintThroughLayer = true;
};
