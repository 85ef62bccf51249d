// The leaf widgets, the soft-key bar and the text entry as the player sees them, drawn with the
// program's own font through a page's paint bracket and compared with a frame checked in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/runtime/event_codes.h"
#include "graphics/pixels/surface.h"
#include "ui/node.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/frame_check.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/label.h"
#include "ui/widgets/option_item.h"
#include "ui/widgets/progress_bar.h"
#include "ui/widgets/separator.h"
#include "ui/widgets/softkey_bar.h"
#include "ui/widgets/text_entry.h"

namespace {

// The menus' colours.
constexpr std::uint32_t kBlue = 0xff42aef7;
constexpr std::uint32_t kWhite = 0xffffffff;
constexpr std::uint32_t kOrange = 0xffff9600;
constexpr std::uint32_t kTitle = 0xffff6400;
constexpr std::uint32_t kGrey = 0xff7e9092;
constexpr std::uint32_t kBlack = 0xff000000;
constexpr std::uint16_t kGreen565 = 0x07e0;
constexpr std::uint16_t kRed565 = 0xf800;

// r5g6b5 of a packed colour, as the blitters store it.
std::uint16_t to565(std::uint32_t argb) {
    return static_cast<std::uint16_t>((argb >> 8 & 0xf800) | (argb >> 5 & 0x07e0) | (argb >> 3 & 0x001f));
}

std::uint16_t pixelAt(Surface& surface, std::int32_t x, std::int32_t y) {
    const SurfaceLock lock(surface);
    return reinterpret_cast<const std::uint16_t*>(lock.pixels() + y * lock.pitch())[x];
}

class WidgetFrameTest : public ui_test::UiAppTest {
protected:
    // Draws the widget alone inside a page's paint bracket.
    static void paint(Widget& widget) {
        UiNode page;
        page.beginPaint();
        widget.render();
        page.endPaint();
    }
};

TEST_F(WidgetFrameTest, AHalfFullBarFillsHalfItsTrack) {
    // A horizontal bar without a length in a 100-pixel-wide widget: a 98-pixel frame round a
    // 96-pixel track, of which 48 pixels are filled at 50 %.
    ProgressBar bar;
    bar.setColors(kBlack, kOrange, kWhite);
    bar.setBarColour(kBlue);
    bar.setBounds({10, 20, 100, 10});
    bar.setValue(50);
    paint(bar);
    Surface& surface = *frame();
    const std::int32_t left = 10 + 2;
    const std::int32_t top = 20 + 3;
    EXPECT_EQ(pixelAt(surface, left - 1, top + 2), to565(kBlack));
    EXPECT_EQ(pixelAt(surface, left, top + 2), to565(kWhite)) << "the frame's left column";
    EXPECT_EQ(pixelAt(surface, left + 97, top + 2), to565(kWhite)) << "the frame's right column";
    EXPECT_EQ(pixelAt(surface, left + 98, top + 2), to565(kBlack));
    EXPECT_EQ(pixelAt(surface, left + 1, top + 1), to565(kOrange)) << "the filled part starts the track";
    EXPECT_EQ(pixelAt(surface, left + 48, top + 4), to565(kOrange)) << "and is 48 pixels long";
    EXPECT_EQ(pixelAt(surface, left + 49, top + 4), to565(kBlue));
    EXPECT_EQ(pixelAt(surface, left + 96, top + 4), to565(kBlue)) << "the track ends 96 pixels in";
    EXPECT_EQ(pixelAt(surface, left + 5, top + 5), to565(kWhite)) << "the frame's bottom row";
}

TEST_F(WidgetFrameTest, AnOptionItemShowsItsArrowsOnlyInFocusAndThenIsNotFilled) {
    Surface* arrow = makeImage("arrow", 8, 8, kGreen565);
    ASSERT_NE(arrow, nullptr);
    OptionItem option;
    option.setColors(kBlue, kWhite, kOrange);
    option.setAlignment(ALIGN_HCENTER);
    option.setFocusable(true);
    // Transparent, so that an opaque label could not hide wrongly drawn arrows.
    option.setTransparent(true);
    option.setFont(font());
    option.setText(u"Sound on");
    option.setArrowImage(arrow);
    const Rect16 area{0, 40, 240, 20};
    option.setBounds(area);
    Separator backdrop;
    backdrop.setColors(kBlue, kWhite, kOrange);
    backdrop.setBounds(area);
    paint(backdrop);

    // How many of the item's pixels are in the colour.
    const auto count = [&](std::uint16_t colour) {
        Surface& surface = *frame();
        std::int32_t n = 0;
        for (std::int32_t y = area.y; y < area.y + area.h; ++y) {
            for (std::int32_t x = area.x; x < area.x + area.w; ++x) n += pixelAt(surface, x, y) == colour;
        }
        return n;
    };

    paint(option);
    EXPECT_EQ(count(kGreen565), 0) << "no arrows without the focus";

    option.setFocused(true);
    paint(option);
    const std::int32_t arrowPixels = count(kGreen565);
    EXPECT_GT(arrowPixels, 0);
    EXPECT_EQ(arrowPixels % 2, 0) << "two arrows of one image";
    EXPECT_EQ(count(to565(kOrange)), 0) << "with arrows the focus fills nothing";

    // The arrows stand off the text's ends, so a longer text, even one set on the label itself,
    // moves the left one further left.
    const auto leftmostArrowColumn = [&] {
        Surface& surface = *frame();
        for (std::int32_t x = area.x; x < area.x + area.w; ++x) {
            for (std::int32_t y = area.y; y < area.y + area.h; ++y) {
                if (pixelAt(surface, x, y) == kGreen565) return x;
            }
        }
        return -1;
    };
    const std::int32_t before = leftmostArrowColumn();
    paint(backdrop);
    option.label().setText(u"Sound on, loud");
    option.requestRedraw();
    paint(option);
    EXPECT_LT(leftmostArrowColumn(), before);
}

TEST_F(WidgetFrameTest, ALabelDrawsItsNewTextAndWidthAtOnce) {
    // Right-aligned, so that where the text starts shows what it measured.
    Label label;
    label.setColors(kBlue, kWhite, kOrange);
    label.setAlignment(ALIGN_RIGHT);
    label.setFont(font());
    const std::int16_t line = static_cast<std::int16_t>(font()->getLineHeight());
    // The lit pixels of the label's row and the first column that has one.
    const auto drawn = [&](const char16_t* text, std::int16_t width) {
        label.setText(text);
        label.setBounds({0, 0, width, line});
        paint(label);
        paint(label);  // measured once, drawn again from what it measured
        Surface& surface = *frame();
        std::int32_t lit = 0;
        std::int32_t first = width;
        for (std::int32_t y = 0; y < line; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                if (pixelAt(surface, x, y) != to565(kWhite)) continue;
                ++lit;
                first = std::min(first, x);
            }
        }
        return std::make_pair(lit, first);
    };
    const auto [shortLit, shortStart] = drawn(u"ab", 100);
    const auto [longLit, longStart] = drawn(u"abab", 100);
    EXPECT_GT(longLit, shortLit);
    EXPECT_LT(longStart, shortStart);
    const auto [narrowLit, narrowStart] = drawn(u"abab", 60);
    EXPECT_EQ(narrowLit, longLit) << "the same text";
    EXPECT_EQ(narrowStart, longStart - 40) << "against the nearer right edge";
}

TEST_F(WidgetFrameTest, TheWidgetsAsTheyAreDrawn) {
    BitmapFont* menuFont = font();
    ASSERT_NE(menuFont, nullptr);
    Surface* arrow = makeImage("arrow", 8, 8, kGreen565);
    Surface* picture = makeImage("picture", 20, 12, kRed565);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(picture, nullptr);
    const std::int32_t line = menuFont->getLineHeight();

    Separator backdrop;
    backdrop.setColors(kBlue, kWhite, kOrange);
    backdrop.setBounds({0, 0, 240, 128});
    paint(backdrop);

    // A title and a focused label, each filled.
    Label title;
    title.setColors(kTitle, kWhite, kOrange);
    title.setAlignment(ALIGN_HCENTER);
    title.setFont(menuFont);
    title.setText(u"Options");
    title.setBounds({0, 2, 240, static_cast<std::int16_t>(line)});
    paint(title);

    // An option item in focus: arrows about the text, centred on the screen, and no fill.
    OptionItem option;
    option.setColors(kBlue, kWhite, kOrange);
    option.setAlignment(ALIGN_HCENTER);
    option.setFocusable(true);
    option.setSelectable(true);
    option.setTransparent(true);
    option.setFont(menuFont);
    option.setText(u"Sound on");
    option.setArrowImage(arrow);
    option.setBounds({0, 22, 240, 16});
    option.setFocused(true);
    paint(option);

    // A label in focus, wrapped over two lines and filled with the focus colour.
    Label wrapped;
    wrapped.setColors(kBlue, kWhite, kOrange);
    wrapped.setFocusable(true);
    wrapped.setFont(menuFont);
    wrapped.setText(u"Two short lines");
    wrapped.setBounds({8, 42, 50, static_cast<std::int16_t>(2 * line)});
    wrapped.setFocused(true);
    paint(wrapped);

    // A picture in focus, framed.
    ImageWidget image;
    image.setColors(kBlue, kWhite, kOrange);
    image.setFocusable(true);
    image.setAlignment(ALIGN_HCENTER | ALIGN_VCENTER);
    image.setImage(picture);
    image.setBounds({100, 42, 40, 20});
    image.setFocused(true);
    paint(image);

    // A progress bar at 30 %.
    ProgressBar bar;
    bar.setColors(kBlue, kWhite, kWhite);
    bar.setBarColour(kBlack);
    bar.setBounds({150, 46, 80, 10});
    bar.setValue(30);
    paint(bar);

    // A text entry in focus with a letter still open.
    TextEntry entry;
    entry.setColors(kBlack, kWhite, kOrange);
    entry.setFrameColour(kGrey);
    entry.setFocusable(true);
    entry.setInputMode(TEXT_MODE_MULTITAP);
    entry.setCase(true, true);
    entry.setFont(menuFont);
    entry.setText(u"TESS");
    entry.setBounds({40, 72, 160, static_cast<std::int16_t>(line + 8)});
    entry.setFocused(true);
    entry.handleEvent(EVENT_KEY_DOWN, GAME_KEY_2, 0);
    entry.handleEvent(EVENT_KEY_DOWN, GAME_KEY_2, 0);
    paint(entry);

    // The soft keys with the left one pressed.
    SoftkeyBar keys;
    keys.setColors(kBlack, kWhite, kOrange);
    keys.setLeftFont(menuFont);
    keys.setLeftText(u"Select");
    keys.setRightFont(menuFont);
    keys.setRightText(u"Back");
    keys.setBounds({0, static_cast<std::int16_t>(128 - line - 2), 240, static_cast<std::int16_t>(line + 2)});
    keys.layoutIfNeeded();
    keys.handleEvent(EVENT_POINTER_DOWN, 0,
                     packPointerPoint(keys.leftRect().x + 2, keys.bounds().y + keys.leftRect().y + 2));
    paint(keys);

    ui_test::expectFrame(*frame(), {0, 0, 240, 128}, "widgets");
}

}  // namespace
