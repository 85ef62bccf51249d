/*
 * Checks where a soft-key bar puts its two labels, when a key counts as having one, and which taps
 * press it. The fixture writes softkey.conf before the application starts and subscribes a
 * listener to key-downs, so a tap travels from handleEvent() through a posted event into m_keys,
 * which postedKeys() returns after running the frame clock's root group. The geometry tests set
 * labels and bounds first and then compare the rects the layout gives. Their widths rest on the
 * fixed font, six pixels to a character.
 */
#include "ui/widgets/softkey_bar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/config/properties.h"
#include "core/runtime/event_codes.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/fixed_font.h"
#include "ui/widgets/probe_control.h"

namespace {

using ui_test::FixedFont;

class SoftkeyBarTest : public ui_test::UiAppTest {
protected:
    // A base constructor could not reach this override, so it runs on a finished fixture, and a
    // subclass can choose other contents for the file in its own constructor.
    void beforeStart() override { m_platform.files.putFile(u"softkey.conf", m_softkeyConf); }

    // ASSERT_TRUE needs a function returning void. When it fails it leaves this helper, not the
    // test that called it.
    static void setProperty(const char* name, const char* value) {
        ASSERT_TRUE(getPropertiesService()->m_table.add(name, value));
    }

    // Soft-key presses the bar posted, delivered as the next frame begins.
    std::vector<std::int32_t> postedKeys() {
        // Emptied first, so the result holds just the keys delivered by this run, not those an
        // earlier call returned.
        m_keys.clear();
        m_app->m_frameClock->m_rootGroup->run();
        return m_keys;
    }

    void SetUp() override {
        UiAppTest::SetUp();
        // The listener's lambda captures nothing and finds this test's vector through the static
        // pointer, so the pointer is set before the subscription can deliver a key.
        s_keys = &m_keys;
        m_listener =
            std::make_unique<EventListener>(ID_NAMED_FLAG | 2, nullptr, [](Event& event, EventListener&) {
                s_keys->push_back(event.intParam(0));
                return std::int32_t{1};
            });
        subscribeListener(*m_listener, EVENT_KEY_DOWN, PRIORITY_DEFAULT);
    }

    void TearDown() override {
        // Left to the member's own destruction, the listener would outlive the base class's
        // teardown.
        m_listener.reset();
        UiAppTest::TearDown();
    }

    std::string m_softkeyConf = "LSK_PORTRAIT_X=-1\nRSK_PORTRAIT_X=-1\n";
    FixedFont m_font;
    std::vector<std::int32_t> m_keys;
    std::unique_ptr<EventListener> m_listener;
    static inline std::vector<std::int32_t>* s_keys = nullptr;
};

struct Placement {
    std::int32_t placement;
    std::int32_t x;
    std::int32_t y;
};

TEST_F(SoftkeyBarTest, ALabelKeepsToTheCornerItsPlacementNames) {
    SoftkeyBar bar;
    // Along the bottom, 240 x 20, a 24 x 10 label: centred across, at either end along.
    bar.setBounds({0, 300, 240, 20});
    // Across, (20 - 10) / 2 = 5; along, the right end is 240 - 24 = 216. Top and bottom make no
    // difference in a horizontal bar.
    for (const Placement& p :
         {Placement{SOFTKEY_PLACE_TOP_LEFT, 0, 5}, Placement{SOFTKEY_PLACE_BOTTOM_LEFT, 0, 5},
          Placement{SOFTKEY_PLACE_TOP_RIGHT, 216, 5}, Placement{SOFTKEY_PLACE_BOTTOM_RIGHT, 216, 5}}) {
        // No expected coordinate is -1, so an output that placeKey() left unwritten would fail the
        // comparison.
        std::int32_t x = -1;
        std::int32_t y = -1;
        bar.placeKey(24, 10, p.placement, x, y);
        EXPECT_EQ(x, p.x) << "horizontal, placement " << p.placement;
        EXPECT_EQ(y, p.y) << "horizontal, placement " << p.placement;
    }
    // Along a side, 20 x 320: centred across (floored), at either end along.
    bar.setBounds({220, 0, 20, 320});
    // Across, (20 - 24) / 2 = -2: a label wider than the bar overhangs both sides. The lower end
    // is 320 - 10 = 310, and left and right make no difference.
    for (const Placement& p :
         {Placement{SOFTKEY_PLACE_TOP_LEFT, -2, 0}, Placement{SOFTKEY_PLACE_TOP_RIGHT, -2, 0},
          Placement{SOFTKEY_PLACE_BOTTOM_LEFT, -2, 310}, Placement{SOFTKEY_PLACE_BOTTOM_RIGHT, -2, 310}}) {
        std::int32_t x = -1;
        std::int32_t y = -1;
        bar.placeKey(24, 10, p.placement, x, y);
        EXPECT_EQ(x, p.x) << "vertical, placement " << p.placement;
        EXPECT_EQ(y, p.y) << "vertical, placement " << p.placement;
    }
}

TEST_F(SoftkeyBarTest, TheLayoutPlacesTextLabelsAndPrefersTheTallerOrTheWider) {
    SoftkeyBar bar;
    bar.setLeftFont(&m_font);
    bar.setLeftText(u"Menu");
    bar.setRightFont(&m_font);
    bar.setRightText(u"Exit now");
    bar.setBounds({0, 0, 240, 20});
    EXPECT_EQ(bar.getPreferredWidth(), WIDGET_NO_PREFERENCE);
    EXPECT_EQ(bar.getPreferredHeight(), FixedFont::kLineHeight);
    EXPECT_EQ(bar.leftRect().x, 0);
    EXPECT_EQ(bar.leftRect().y, 5);
    EXPECT_EQ(bar.leftRect().w, 24);
    EXPECT_EQ(bar.rightRect().x, 240 - 48);
    EXPECT_EQ(bar.rightRect().w, 48);

    // Labels along the left edge: the bar prefers the wider label's width.
    bar.setLeftPlacement(SOFTKEY_PLACE_TOP_LEFT);
    bar.setRightPlacement(SOFTKEY_PLACE_BOTTOM_LEFT);
    EXPECT_EQ(bar.getPreferredWidth(), 48);
    EXPECT_EQ(bar.getPreferredHeight(), WIDGET_NO_PREFERENCE);

    // A new text is measured anew, however often the old one was laid out.
    bar.setRightText(u"No");
    bar.setLeftText(u"Back to the menu");
    EXPECT_EQ(bar.getPreferredWidth(), 96);
    EXPECT_EQ(bar.rightRect().w, 12);
}

TEST_F(SoftkeyBarTest, TheManifestsOffsetMovesLabelsInFromTheEnds) {
    // Set before the bar is constructed, so it counts whether the bar reads it then or at layout.
    setProperty(PROPERTY_SOFTKEY_OFFSET, "4");
    SoftkeyBar bar;
    bar.setLeftFont(&m_font);
    bar.setLeftText(u"Menu");
    bar.setRightFont(&m_font);
    bar.setRightText(u"Back");
    bar.setBounds({0, 0, 240, 20});
    bar.layoutIfNeeded();
    EXPECT_EQ(bar.leftRect().x, 4);
    EXPECT_EQ(bar.rightRect().x, 240 - 4 - 24);
}

TEST_F(SoftkeyBarTest, ReversedKeysTradeTheirLabels) {
    setProperty(PROPERTY_SOFTKEY_REVERSE, "true");
    SoftkeyBar bar;
    EXPECT_FALSE(bar.hasLeftKey());
    bar.setLeftFont(&m_font);
    bar.setLeftText(u"Menu");
    // The question follows the swap too: the left key has a label although its text and font are
    // stored on the right-hand side.
    EXPECT_TRUE(bar.hasLeftKey());
    EXPECT_FALSE(bar.hasRightKey());
    bar.setBounds({0, 0, 240, 20});
    bar.layoutIfNeeded();
    EXPECT_EQ(bar.rightRect().w, 24) << "the left setters fill the right-hand label";
    EXPECT_EQ(bar.rightRect().x, 216);
    EXPECT_EQ(bar.leftRect().w, 0);
}

TEST_F(SoftkeyBarTest, AKeyHasALabelWithAnImageOrWithAFontAndAText) {
    SoftkeyBar bar;
    bar.setLeftText(u"Menu");
    EXPECT_FALSE(bar.hasLeftKey()) << "a text without a font";
    bar.setLeftFont(&m_font);
    EXPECT_TRUE(bar.hasLeftKey());
    bar.setRightImage(makeImage("softkey", 12, 8, 0xffff));
    EXPECT_TRUE(bar.hasRightKey());
    // A null image takes the label away again, as this key has no font and text to fall back on.
    bar.setRightImage(nullptr);
    EXPECT_FALSE(bar.hasRightKey());
}

class ConfiguredSoftkeyBarTest : public SoftkeyBarTest {
protected:
    // The landscape value is a decoy: a bar that took the wrong orientation would put its left
    // label at 50 instead of 7.
    ConfiguredSoftkeyBarTest() { m_softkeyConf = "LSK_PORTRAIT_X=7\nRSK_PORTRAIT_X=3\nLSK_LANDSCAPE_X=50\n"; }
};

TEST_F(ConfiguredSoftkeyBarTest, SoftkeyConfMovesImageLabelsButNotTexts) {
    SoftkeyBar bar;
    bar.setLeftImage(makeImage("left", 12, 8, 0xffff));
    bar.setRightImage(makeImage("right", 10, 8, 0xffff));
    bar.setBounds({0, 300, 240, 20});
    bar.layoutIfNeeded();
    EXPECT_EQ(bar.leftRect().x, 7) << "portrait: the screen is 240 x 320";
    EXPECT_EQ(bar.rightRect().x, 240 - 3 - 10);
    EXPECT_EQ(bar.leftRect().y, 6);
    EXPECT_EQ(bar.getPreferredHeight(), 8);

    // With the image gone the label is a text, and the configured 7 no longer applies.
    bar.setLeftImage(nullptr);
    bar.setLeftFont(&m_font);
    bar.setLeftText(u"Menu");
    bar.layoutIfNeeded();
    EXPECT_EQ(bar.leftRect().x, 0);
}

TEST_F(SoftkeyBarTest, TapsOnALabelPressItsKey) {
    ui_test::ProbeControl root;
    root.setBounds({0, 0, 240, 320});
    SoftkeyBar bar;
    bar.setParent(&root);
    bar.setLeftFont(&m_font);
    bar.setLeftText(u"Menu");
    bar.setRightFont(&m_font);
    bar.setRightText(u"Back");
    bar.setBounds({0, 300, 240, 20});
    // Laid out before the taps, so that the label rects exist to be hit: x 0 to 23 on the left and
    // 216 to 239 on the right. Pointer positions are on the screen, the rects within the bar,
    // hence y 308 for a bar that starts at 300.
    bar.layoutIfNeeded();
    const std::int32_t onLeft = packPointerPoint(10, 308);
    const std::int32_t onRight = packPointerPoint(230, 308);
    const std::int32_t onBarBetween = packPointerPoint(120, 308);
    const std::int32_t offBar = packPointerPoint(120, 100);

    EXPECT_EQ(bar.handleEvent(EVENT_POINTER_DOWN, 0, onLeft), 1);
    EXPECT_EQ(bar.handleEvent(EVENT_POINTER_UP, 0, onLeft), 1);
    EXPECT_EQ(postedKeys(), std::vector<std::int32_t>{GAME_KEY_SOFTKEY_LEFT});

    bar.handleEvent(EVENT_POINTER_DOWN, 0, onRight);
    bar.handleEvent(EVENT_POINTER_UP, 0, onRight);
    EXPECT_EQ(postedKeys(), std::vector<std::int32_t>{GAME_KEY_SOFTKEY_RIGHT});

    // A key is posted only if press and release fall on the same label.
    bar.handleEvent(EVENT_POINTER_DOWN, 0, onLeft);
    bar.handleEvent(EVENT_POINTER_UP, 0, onRight);
    EXPECT_TRUE(postedKeys().empty()) << "started on the left label, ended on the right one";

    bar.handleEvent(EVENT_POINTER_DOWN, 0, onBarBetween);
    // The result 1 says that the bar took the release, not that a key was pressed.
    EXPECT_EQ(bar.handleEvent(EVENT_POINTER_UP, 0, onLeft), 1);
    EXPECT_TRUE(postedKeys().empty()) << "the press was on no label";

    bar.handleEvent(EVENT_POINTER_DOWN, 0, onLeft);
    EXPECT_EQ(bar.handleEvent(EVENT_POINTER_UP, 0, offBar), 0) << "released off the bar";
    // Without the clearing, this release would complete the press begun on the left label and post
    // its key.
    EXPECT_EQ(bar.handleEvent(EVENT_POINTER_UP, 0, onLeft), 1);
    EXPECT_TRUE(postedKeys().empty()) << "leaving the bar cleared the press";

    bar.setEnabled(false);
    EXPECT_EQ(bar.handleEvent(EVENT_POINTER_DOWN, 0, onLeft), 0);
}

}  // namespace
