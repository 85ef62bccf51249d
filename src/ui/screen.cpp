/*
 * Runs a page from entry to exit around one widget tree. Entering loads the label resources,
 * builds the widgets and places them through virtual methods, so a subclass can extend each stage.
 * The soft-key ids must be set before that, because loading reads them. While the page runs,
 * events, ticks and painting go down to the root container, whose select and back reports return
 * here as events and become the page's result.
 */
#include "ui/screen.h"

#include "core/base/string.h"
#include "core/resources/resource_manager.h"
#include "core/resources/typed_resources.h"
#include "core/runtime/device.h"
#include "core/runtime/engine.h"
#include "core/runtime/event_codes.h"
#include "graphics/pixels/surface_resource.h"
#include "graphics/text/font_registry.h"
#include "ui/bindings.h"
#include "ui/paint_target.h"
#include "ui/widgets/widget_drawing.h"

namespace {

// The font of the menus.
constexpr std::int32_t MENU_FONT = 0;

ResourceManager* resourceManager() {
    Engine* engine = Engine::current();
    return engine != nullptr ? engine->m_resourceManager.get() : nullptr;
}

}  // namespace

Screen::Screen() = default;

// The bar goes before the root (members in reverse), then the node.
Screen::~Screen() = default;

void Screen::setSoftkeys(std::uint32_t leftId, std::uint32_t rightId, bool leftIsImage, bool rightIsImage) {
    m_left.id = leftId;
    m_right.id = rightId;
    m_left.isImage = leftIsImage;
    m_right.isImage = rightIsImage;
}

std::int32_t Screen::enter(std::int32_t a, std::int32_t b) {
    // The order matters: setUp hands the bar the payloads that loadResources stored, and layout
    // measures the bar that setUp filled.
    loadResources(a, b);
    setUp();
    layout();
    return 0;
}

std::int32_t Screen::leave(std::int32_t a, std::int32_t b) {
    return unloadResources(a, b);
}

void Screen::activate() {
    m_softkeyBar.setEnabled(true);
    bindSoftkeys();
}

void Screen::deactivate() {
    m_softkeyBar.setEnabled(false);
    unbindSoftkeys();
}

std::int32_t Screen::handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) {
    switch (code) {
        // Select and back arrive here from m_root, which fires them only when the soft-key bar has
        // a key on the matching side.
        case EVENT_UI_SELECT:
            setResult(PAGE_RESULT_OK);
            return 1;
        case EVENT_UI_BACK:
            setResult(PAGE_RESULT_BACK);
            return 1;
        case EVENT_SCREEN_RESIZED:
            layout();
            return 1;
        case EVENT_UI_AUX:
            // The root is what fires this event, so it is answered as not handled instead of being
            // passed back down to it.
            return 0;
        default:
            return m_root.handleEvent(code, a, b);
    }
}

// dt: the frame's milliseconds.
std::int32_t Screen::update(std::int32_t dt) {
    return m_root.tick(dt);
}

std::int32_t Screen::paint() {
    if (m_paintThroughLayer) beginPaint();
    const std::int32_t drawn = m_root.render();
    if (m_paintThroughLayer) endPaint();
    return drawn;
}

void Screen::onBeginPaint() {
    PaintTarget* target = getPaintTarget();
    if (target == nullptr) return;
    // Both fields are overwritten on each call, so nothing stays from the screen that painted
    // before. A null layer makes countLayerDraw do nothing.
    target->m_layer = layer();
    target->m_countDraws = m_layerKind == LAYER_KIND_COUNTED;
}

std::int32_t Screen::loadResources(std::int32_t /*a*/, std::int32_t /*b*/) {
    ResourceManager* manager = resourceManager();
    if (manager == nullptr) return 0;
    // The sides load independently: an id of 0 or a failed acquire skips that side only, and the
    // page is still entered.
    for (SoftkeyLabel* label : {&m_left, &m_right}) {
        if (label->id == 0) continue;
        Resource* resource = nullptr;
        manager->acquireById(label->id, resource);
        if (resource == nullptr) continue;
        if (label->isImage) {
            label->image = payloadOf<ImageResource>(resource);
        } else {
            label->text = payloadOf<StringResource>(resource);
        }
    }
    return 0;
}

std::int32_t Screen::unloadResources(std::int32_t /*a*/, std::int32_t /*b*/) {
    ResourceManager* manager = resourceManager();
    if (manager == nullptr) return 0;
    for (const SoftkeyLabel* label : {&m_left, &m_right}) {
        if (label->id != 0) manager->releaseById(label->id);
    }
    return 0;
}

void Screen::setUp() {
    FontRegistry* fonts = getFontRegistry();

    m_root.setId(0);
    m_root.setColors(UI_COLOUR_BACKGROUND, UI_COLOUR_FOREGROUND, UI_COLOUR_FOCUS);
    m_root.setTransparent(false);
    m_root.setFocusable(true);
    m_root.setSelectable(true);

    const Device* device = getDevice();
    // Without a device the bar is shown.
    const bool showBar = device == nullptr || device->m_showSoftkeyBar;
    if (showBar && (m_left.id != 0 || m_right.id != 0)) {
        m_softkeyBar.setId(0);
        m_softkeyBar.setColors(UI_COLOUR_BACKGROUND, UI_COLOUR_FOREGROUND, UI_COLOUR_FOCUS);
        m_softkeyBar.setTransparent(true);
        Font* font = fonts != nullptr ? fonts->getFont(MENU_FONT) : nullptr;
        if (m_left.id != 0) {
            // Only the payload matching isImage is loaded, so a label with neither payload leaves
            // its side of the bar unset.
            if (m_left.isImage && m_left.image != nullptr) {
                m_softkeyBar.setLeftImage(m_left.image);
            } else if (m_left.text != nullptr) {
                m_softkeyBar.setLeftFont(font);
                m_softkeyBar.setLeftText(m_left.text->chars());
            }
        }
        if (m_right.id != 0) {
            if (m_right.isImage && m_right.image != nullptr) {
                m_softkeyBar.setRightImage(m_right.image);
            } else if (m_right.text != nullptr) {
                m_softkeyBar.setRightFont(font);
                m_softkeyBar.setRightText(m_right.text->chars());
            }
        }
    }
    // The bar joins the tree even when it was left unfilled. Children are kept and drawn in z
    // order, so widgets added later with a lower z still go before the bar and are drawn under it.
    m_root.addChild(&m_softkeyBar, SOFTKEY_BAR_Z_ORDER);
    // Container::setFocus passes focus and highlight on to a child only while the container itself
    // is focused, so the root takes them before a child is chosen.
    m_root.setFocused(true);
    m_root.setHighlighted(true);
}

void Screen::layout() {
    std::int32_t W = 0;
    std::int32_t H = 0;
    screenSize(W, H);
    const Rect16 whole = rectOf(0, 0, W, H);
    m_root.setBounds(whole);
    // The bar gets the whole screen for now, so that it can be laid out before its preferred size
    // is read; its final strip is set at the end.
    m_softkeyBar.setBounds(whole);
    m_softkeyBar.layoutIfNeeded();

    Device* device = getDevice();
    const std::int32_t left =
        device != nullptr ? device->getSoftkeyPlacement(GAME_KEY_SOFTKEY_LEFT) : SOFTKEY_PLACEMENT_LEFT;
    const std::int32_t right =
        device != nullptr ? device->getSoftkeyPlacement(GAME_KEY_SOFTKEY_RIGHT) : SOFTKEY_PLACEMENT_RIGHT;
    m_softkeyBar.setLeftPlacement(left);
    m_softkeyBar.setRightPlacement(right);

    // The pair of corners the labels keep to says which side of the screen the bar runs along.
    const std::int32_t w = m_softkeyBar.getPreferredWidth();
    const std::int32_t h = m_softkeyBar.getPreferredHeight();
    Rect16 bar{};
    // On a 240 by 320 screen with a preferred height of 20, the bottom pair gives a strip at y =
    // 300, 240 wide and 20 high. The side pairs use the preferred width and the full screen height
    // instead. A pair that matches no case leaves the rectangle empty.
    if (left == SOFTKEY_PLACE_BOTTOM_LEFT && right == SOFTKEY_PLACE_BOTTOM_RIGHT) {
        bar = rectOf(0, H - h, W, h);
    } else if (left == SOFTKEY_PLACE_BOTTOM_RIGHT && right == SOFTKEY_PLACE_TOP_RIGHT) {
        bar = rectOf(W - w, 0, w, H);
    } else if (left == SOFTKEY_PLACE_TOP_RIGHT && right == SOFTKEY_PLACE_TOP_LEFT) {
        bar = rectOf(0, 0, W, h);
    } else if (left == SOFTKEY_PLACE_TOP_LEFT && right == SOFTKEY_PLACE_BOTTOM_LEFT) {
        bar = rectOf(0, 0, w, H);
    }
    m_softkeyBar.setBounds(bar);
}
