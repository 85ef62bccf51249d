/*
 * Assembles the framed page that the message, menu and text entry pages build on. loadResources
 * fetches the title and the background, setUp nests the widgets (body in content panel, content in
 * frame, frame in root) and layout sizes the frame around the soft-key bar. While painting, the
 * frame panel calls back into paintBackground. Loading has to come before setUp, which looks at
 * the loaded pointers to decide on the title and the draw hook.
 */
#include "ui/pages/dialog_page.h"

#include "core/resources/resource_manager.h"
#include "core/resources/typed_resources.h"
#include "core/runtime/engine.h"
#include "graphics/draw/painter.h"
#include "graphics/draw/render_context.h"
#include "graphics/draw/shapes.h"
#include "graphics/pixels/surface_resource.h"
#include "graphics/text/font_registry.h"
#include "ui/bindings.h"
#include "ui/held_resources.h"
#include "ui/widgets/widget_drawing.h"

namespace {

constexpr std::int32_t MENU_FONT = 0;

// Whether the edge of a frame lies in the bar's span, both ends included.
bool within(std::int32_t edge, std::int32_t start, std::int32_t length) {
    // Because both ends count, a bar flush with the screen's edge is found: edge 320 lies in a bar
    // that starts at 300 and is 20 long.
    return edge >= start && edge <= start + length;
}

}  // namespace

DialogPage::DialogPage() = default;

DialogPage::~DialogPage() = default;

void DialogPage::activate() {
    Screen::activate();
    // Paired with the unbinding in deactivate, so the menu keys are bound only while the page is
    // active.
    bindMenuKeys();
}

void DialogPage::deactivate() {
    Screen::deactivate();
    unbindMenuKeys();
}

std::int32_t DialogPage::loadResources(std::int32_t a, std::int32_t b) {
    Screen::loadResources(a, b);
    // A title that cannot be had leaves the pointer null, and setUp then docks no title.
    if (m_titleTextId != 0) m_titleText = acquirePayload<StringResource>(m_titleTextId);
    if (m_pictureId != 0) {
        // The picture id alone decides: if its payload comes back null, the animation is still not
        // tried.
        m_picture = acquirePayload<ImageResource>(m_pictureId);
    } else if (m_animationGroup != DIALOG_NO_ANIMATION && m_animationNumber != DIALOG_NO_ANIMATION) {
        if (DialogAnimationSource* source = getDialogAnimationSource()) {
            m_animation = source->load(m_animationGroup, m_animationNumber);
        }
    }
    return 0;
}

std::int32_t DialogPage::unloadResources(std::int32_t a, std::int32_t b) {
    const std::int32_t result = Screen::unloadResources(a, b);
    // Release goes by id, so both id fields must keep the values they had in loadResources; an id
    // of 0 is ignored.
    releaseHeld(m_titleTextId);
    releaseHeld(m_pictureId);
    m_animation.reset();
    return result;
}

void DialogPage::styleItem(Control& item, std::uint32_t id) {
    item.setId(id);
    item.setColors(UI_COLOUR_BACKGROUND, UI_COLOUR_FOREGROUND, UI_COLOUR_FOCUS);
    item.setTransparent(hasStyle(DIALOG_STYLE_TRANSPARENT));
}

void DialogPage::setUp() {
    Screen::setUp();
    FontRegistry* fonts = getFontRegistry();
    Font* font = fonts != nullptr ? fonts->getFont(MENU_FONT) : nullptr;
    // One positive inset is enough to give the page its frame images and a transparent soft-key
    // bar.
    const bool inset = m_insetX > 0 || m_insetY > 0;

    m_root.setTransparent(true);
    m_softkeyBar.setTransparent(inset || hasStyle(DIALOG_STYLE_TRANSPARENT));

    styleItem(m_framePanel, 0);
    m_framePanel.setFocusable(true);
    m_framePanel.setSelectable(true);
    // The hook is a static function, so the page travels along as its argument; the page owns the
    // panel, and the pointer stays valid as long as the panel does.
    if (m_picture != nullptr || m_animation != nullptr)
        m_framePanel.setDrawHook(&DialogPage::paintBackground, this);
    if (inset) {
        m_framePanel.setTopEdge(m_frameImages[0]);
        m_framePanel.setBottomEdge(m_frameImages[1]);
        m_framePanel.setLeftEdge(m_frameImages[2]);
        m_framePanel.setRightEdge(m_frameImages[3]);
        m_framePanel.setTopLeftCorner(m_frameImages[4]);
        m_framePanel.setTopRightCorner(m_frameImages[5]);
        m_framePanel.setBottomLeftCorner(m_frameImages[6]);
        m_framePanel.setBottomRightCorner(m_frameImages[7]);
    }

    styleItem(m_content, 0);
    m_content.setFocusable(true);
    m_content.setSelectable(true);
    m_framePanel.setContent(&m_content);

    if (m_titleText != nullptr) {
        // Set by hand rather than through styleItem, because the title keeps its own opaque bar
        // even on a transparent page.
        m_titleLabel.setId(0);
        m_titleLabel.setAlignment(ALIGN_HCENTER);
        m_titleLabel.setColors(UI_COLOUR_TITLE_BAR, UI_COLOUR_FOREGROUND, UI_COLOUR_FOCUS);
        m_titleLabel.setTransparent(false);
        m_titleLabel.setFont(font);
        m_titleLabel.setText(m_titleText->chars());
        m_content.dock(&m_titleLabel, DOCK_TOP);
    }

    styleItem(m_body, 0);
    m_body.setFocusable(true);
    m_body.setSelectable(true);
    m_body.setAlignment(hasStyle(DIALOG_STYLE_CENTRE_BODY) ? ALIGN_VCENTER : ALIGN_TOP);
    m_content.dock(&m_body, DOCK_FILL);

    m_scrollBar.setId(0);
    m_scrollBar.setColors(UI_COLOUR_BLACK, UI_COLOUR_FOREGROUND, UI_COLOUR_FOCUS);
    m_scrollBar.setTrackColour(UI_COLOUR_TITLE_BAR);
    m_scrollBar.setFocusable(false);
    m_scrollBar.setSelectable(false);
    m_body.setScrollBar(&m_scrollBar);

    // Below the soft-key bar.
    m_root.addChild(&m_framePanel, 0);
}

void DialogPage::layout() {
    // The base must lay out first, since the bounds of the root and the bar are read from its
    // result.
    Screen::layout();
    Rect16 frame = m_root.getLaidOutBounds();
    const Rect16 bar = m_softkeyBar.getLaidOutBounds();

    // The frame gives up the side of the screen the bar covers.
    std::int32_t x0 = frame.x;
    std::int32_t y0 = frame.y;
    std::int32_t x1 = frame.x + frame.w;
    std::int32_t y1 = frame.y + frame.h;
    // A bar taller than wide stands at the left or right and trims x; otherwise it trims y. With a
    // 240x320 root and a bar at y 300, 20 high, the bottom edge 320 moves up to 300 and the top
    // edge 0 stays. A bar of no height changes nothing.
    if (bar.w < bar.h) {
        if (within(x0, bar.x, bar.w)) x0 = bar.x + bar.w;
        if (within(x1, bar.x, bar.w)) x1 = bar.x;
    } else {
        if (within(y0, bar.y, bar.h)) y0 = bar.y + bar.h;
        if (within(y1, bar.y, bar.h)) y1 = bar.y;
    }
    if (m_insetX > 0 || m_insetY > 0) {
        // Each inset counts on both sides: continuing the example, insets of 10 and 20 turn
        // 240x300 into 220x260 at (10, 20).
        x0 += m_insetX;
        x1 -= m_insetX;
        y0 += m_insetY;
        y1 -= m_insetY;
    }
    m_framePanel.setBounds(rectOf(x0, y0, x1 - x0, y1 - y0));
}

void DialogPage::paintBackground(Widget& frame, std::int32_t phase, void* argument) {
    // Drawing in this phase alone puts the background beneath the frame's content.
    if (phase != DRAW_PHASE_BEFORE) return;
    auto* page = static_cast<DialogPage*>(argument);
    RenderContext* context = getRenderContext();
    if (context == nullptr) return;
    if (page->m_picture != nullptr) {
        const Rect16& bounds = frame.bounds();
        std::int32_t width = 0;
        std::int32_t height = 0;
        surfaceSize(page->m_picture, width, height);
        // Centred without scaling: in a frame 240 wide, a picture 100 wide starts 70 in, and one
        // 300 wide starts at -30, overhanging both sides equally.
        drawSurfaceAt(page->m_picture, bounds.x + (bounds.w - width) / 2, bounds.y + (bounds.h - height) / 2);
    } else if (page->m_animation != nullptr) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        screenSize(width, height);
        // Unlike the picture, the fill and the animation ignore the frame's bounds: the fill has
        // the size of the whole screen.
        drawShape(0, 0, width, height, UI_COLOUR_BACKGROUND, PRIM_RECTS);
        page->m_animation->draw(0, 0);
    }
}
