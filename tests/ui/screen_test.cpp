/*
 * Drives a Screen from push to pop and checks where its softkey bar lies, which label resources it
 * holds, which events end it, which keys it hears while active and when it paints. A test makes
 * the page, sets its labels and then moves it into the flow with push(), because the bar and the
 * label holds are set up on entering. Keys sent with press() pass through the app's bindings and
 * the fixture's listener, while a direct handleEvent() or paint() skips that path. The flow sees a
 * result when it updates, so a finished page is recorded after the next hostTick().
 */
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/resources/resource_id.h"
#include "core/resources/resource_manager.h"
#include "graphics/text/font_registry.h"
#include "ui/paint_target.h"
#include "ui/screen_fixture.h"
#include "ui/widgets/probe_control.h"

namespace {

using ui_test::ScreenTest;

constexpr std::uint32_t TEXT_YES = TEXT_ID_BASE + 0x3CE;
constexpr std::uint32_t TEXT_NO = TEXT_ID_BASE + 0x3D2;

bool sameRect(const Rect16& a, const Rect16& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// A screen that notes the events its flow hands it.
class NotingScreen final : public Screen {
public:
    // The code is noted before Screen acts on it, and Screen's own answer is returned, so the
    // noting changes nothing in how the page behaves.
    std::int32_t handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) override {
        m_codes.push_back(code);
        return Screen::handleEvent(code, a, b);
    }
    std::vector<std::uint32_t> m_codes;
};

// The number of acquisitions of the id still held.
std::int32_t holds(std::uint32_t id) {
    // An id the manager does not know counts as 0. The count covers every holder, the test's own
    // acquisition included, and the lookup adds none to it.
    Resource* resource = nullptr;
    ResourceManager* manager = Engine::current()->m_resourceManager.get();
    return manager->find(id, resource) ? resource->refCount() : 0;
}

TEST_F(ScreenTest, EnteringBuildsTheTreeAndPutsTheBarAlongTheBottom) {
    auto owned = std::make_unique<Screen>();
    owned->setSoftkeys(TEXT_YES, TEXT_NO, false, false);
    Screen& page = push(std::move(owned));

    EXPECT_TRUE(sameRect(page.root().bounds(), Rect16{0, 0, 240, 320}));
    // With text labels the bar is one line of font 0 high, so its top is 320 minus that height.
    const std::int32_t line = getFontRegistry()->getFont(0)->getLineHeight();
    EXPECT_TRUE(sameRect(page.softkeyBar().bounds(), Rect16{0, static_cast<std::int16_t>(320 - line), 240,
                                                            static_cast<std::int16_t>(line)}));
    EXPECT_TRUE(page.softkeyBar().hasLeftKey());
    EXPECT_TRUE(page.softkeyBar().hasRightKey());
    EXPECT_EQ(page.softkeyBar().parent(), &page.root());
    EXPECT_EQ(page.softkeyBar().getZOrder(), SOFTKEY_BAR_Z_ORDER);
    EXPECT_TRUE(page.root().isFocused() && page.root().isHighlighted());
    EXPECT_FALSE(page.root().isTransparent());
    EXPECT_EQ(page.root().background(), UI_COLOUR_BACKGROUND);
    EXPECT_EQ(holds(TEXT_YES), 1);

    m_flow.popPage();
    EXPECT_EQ(holds(TEXT_YES), 0) << "the labels are let go when the page leaves";
    EXPECT_EQ(holds(TEXT_NO), 0);
}

TEST_F(ScreenTest, APageWithoutLabelsStillHasItsBarButGetsNoResultFromItsWidgets) {
    ui_test::ProbeControl child;
    child.m_passNotes = true;
    auto owned = std::make_unique<Screen>();
    Screen& page = push(std::move(owned));
    page.root().addChild(&child, 0);
    EXPECT_EQ(page.softkeyBar().parent(), &page.root());
    EXPECT_FALSE(page.softkeyBar().hasLeftKey());
    EXPECT_FALSE(page.softkeyBar().hasRightKey());

    child.notifyParent(NOTIFY_SELECT, GAME_KEY_SELECT, child.handle());
    child.notifyParent(NOTIFY_BACK, GAME_KEY_BACK, child.handle());
    // A report that was posted would need a frame to be delivered. The ticks run first, so an
    // unset result means that nothing was posted and not that it is still waiting.
    hostTick();
    hostTick();
    EXPECT_EQ(page.result(), PAGE_RESULT_NONE);
    // The page stays in the flow until TearDown, but the child dies with this function, so it has
    // to be unlinked here.
    page.root().removeChild(&child);
}

TEST_F(ScreenTest, ImageLabelsAndOneSidedPages) {
    Surface* image = makeImage("left_label", 20, 10, 0x07e0);
    ASSERT_NE(image, nullptr);
    const std::uint32_t id = resourceIdForName("left_label");
    auto owned = std::make_unique<Screen>();
    owned->setSoftkeys(id, 0, true, true);
    Screen& page = push(std::move(owned));
    EXPECT_TRUE(page.softkeyBar().hasLeftKey());
    EXPECT_FALSE(page.softkeyBar().hasRightKey());
    // An image label sets the thickness by its height: 320 - 10 = 310. A label id of 0 leaves that
    // side without a key.
    EXPECT_TRUE(sameRect(page.softkeyBar().bounds(), Rect16{0, 310, 240, 10}));
    EXPECT_EQ(holds(id), 2) << "the test's and the page's";
    m_flow.popPage();
    EXPECT_EQ(holds(id), 1);
}

TEST_F(ScreenTest, SelectAndBackEndThePageAndTheFirstResultStays) {
    auto owned = std::make_unique<NotingScreen>();
    owned->setSoftkeys(TEXT_YES, TEXT_NO, false, false);
    NotingScreen& page = push(std::move(owned));

    EXPECT_EQ(page.handleEvent(EVENT_UI_AUX, 1, 2), 0) << "the third report ends nothing";
    EXPECT_EQ(page.result(), PAGE_RESULT_NONE);
    EXPECT_EQ(page.handleEvent(EVENT_UI_BACK, 0, 0), 1);
    // The event is still answered with 1, but the result set by the back event before it is kept.
    EXPECT_EQ(page.handleEvent(EVENT_UI_SELECT, 0, 0), 1);
    EXPECT_EQ(page.result(), PAGE_RESULT_BACK);
    hostTick();
    ASSERT_EQ(m_flow.m_finished.size(), 1u);
    EXPECT_EQ(m_flow.m_finished[0].second, PAGE_RESULT_BACK);

    // A resize places the bar again.
    page.softkeyBar().setBounds(Rect16{1, 2, 3, 4});
    EXPECT_EQ(page.handleEvent(EVENT_SCREEN_RESIZED, 0, 0), 1);
    EXPECT_EQ(page.softkeyBar().bounds().w, 240);
}

TEST_F(ScreenTest, TheSoftKeysAreBoundWhileThePageIsOnTop) {
    auto owned = std::make_unique<NotingScreen>();
    NotingScreen& page = push(std::move(owned));
    press(GAME_KEY_SOFTKEY_RIGHT);
    press(GAME_KEY_UP);  // no menu keys on a plain screen
    // The flow also passes on the raw key events and redraws. With those filtered out, one action
    // is left for the soft key's press and release, and none for the up key.
    std::vector<std::uint32_t> actions;
    for (std::uint32_t code : page.m_codes) {
        if (code != EVENT_KEY_DOWN && code != EVENT_KEY_UP && code != EVENT_REDRAW) actions.push_back(code);
    }
    EXPECT_EQ(actions, std::vector<std::uint32_t>{ACTION_SOFTKEY_RIGHT});
    EXPECT_TRUE(page.softkeyBar().isEnabled());

    // The page is still in the flow and can go on hearing raw keys; what must stop is the bound
    // action.
    page.deactivate();
    EXPECT_FALSE(page.softkeyBar().isEnabled());
    page.m_codes.clear();
    press(GAME_KEY_SOFTKEY_RIGHT);
    for (std::uint32_t code : page.m_codes) EXPECT_NE(code, ACTION_SOFTKEY_RIGHT);
    // Puts the page back into the active state push() left it in, before TearDown leaves the flow.
    page.activate();
}

TEST_F(ScreenTest, PaintingDrawsTheTreeInsideThePaintBracket) {
    auto owned = std::make_unique<Screen>();
    Screen& page = push(std::move(owned));
    PaintTarget* target = getPaintTarget();
    // Set by hand so that a change can be seen: painting has to turn it off again.
    target->m_countDraws = true;
    EXPECT_EQ(page.paint(), 0) << "drawn when pushed, and clean since";
    page.root().requestRedraw();
    EXPECT_EQ(page.paint(), 1);
    EXPECT_FALSE(target->m_countDraws) << "the screen published its (absent) layer";
    EXPECT_EQ(target->m_layer, nullptr);
    const SurfaceLock lock(*frame());
    // The pitch counts bytes, so the row is found first and cast to 16-bit pixels afterwards.
    const auto* row = reinterpret_cast<const std::uint16_t*>(lock.pixels() + 100 * lock.pitch());
    // Worked out by channel: 0x42 >> 3 = 8, 0xAE >> 2 = 43 and 0xF7 >> 3 = 30, and (8 << 11) | (43
    // << 5) | 30 = 0x457e.
    EXPECT_EQ(row[120], 0x457e) << "the menu background, 0xFF42AEF7 in r5g6b5";
}

// A device whose soft keys sit at the corners the test gives.
class PlacedDevice final : public Device {
public:
    PlacedDevice(std::int32_t left, std::int32_t right) : m_leftPlace(left), m_rightPlace(right) {}
    std::int32_t getSoftkeyPlacement(std::int32_t key) override {
        return key == GAME_KEY_SOFTKEY_LEFT ? m_leftPlace : m_rightPlace;
    }

private:
    std::int32_t m_leftPlace;
    std::int32_t m_rightPlace;
};

TEST_F(ScreenTest, TheBarRunsAlongTheSideItsKeysAreOn) {
    makeImage("label_a", 20, 10, 0x07e0);
    const std::uint32_t id = resourceIdForName("label_a");
    struct Case {
        std::int32_t left;
        std::int32_t right;
        Rect16 bar;
    };
    // The bar takes the side both corners share. Along the top or bottom it is as thick as the
    // image is high (10), along a side as the image is wide (20), so on the right it starts at 240
    // - 20 = 220. The last pair are opposite corners with no common side, which gives an empty
    // bar.
    const Case cases[] = {
        {SOFTKEY_PLACE_BOTTOM_LEFT, SOFTKEY_PLACE_BOTTOM_RIGHT, {0, 310, 240, 10}},
        {SOFTKEY_PLACE_BOTTOM_RIGHT, SOFTKEY_PLACE_TOP_RIGHT, {220, 0, 20, 320}},
        {SOFTKEY_PLACE_TOP_RIGHT, SOFTKEY_PLACE_TOP_LEFT, {0, 0, 240, 10}},
        {SOFTKEY_PLACE_TOP_LEFT, SOFTKEY_PLACE_BOTTOM_LEFT, {0, 0, 20, 320}},
        {SOFTKEY_PLACE_TOP_LEFT, SOFTKEY_PLACE_TOP_RIGHT, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The device is replaced before the push, since the bar is placed when the page enters.
        m_device = std::make_unique<PlacedDevice>(c.left, c.right);
        auto owned = std::make_unique<Screen>();
        owned->setSoftkeys(id, id, true, true);
        Screen& page = push(std::move(owned));
        EXPECT_TRUE(sameRect(page.softkeyBar().bounds(), c.bar)) << c.left << ", " << c.right;
        m_flow.popPage();
    }
}

}  // namespace
