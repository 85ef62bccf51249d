// A frame of text and turned images as the player sees it: font 0 wrapped on the menus' blue, font
// 1 on the intro card's white, and one picture in each of the eight transforms, presented on the
// fake screen. With TESSAK_SCREENSHOT_DIR set, the presented frame is also written there as
// text_and_images.png, for a person to look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "graphics/draw/image.h"
#include "graphics/draw/painter.h"
#include "graphics/draw/painter_fixture.h"
#include "graphics/draw/shapes.h"
#include "graphics/text/font_registry.h"
#include "graphics/text/text_wrapper.h"
#include "pack/writers/image_writer.h"

namespace {

constexpr std::uint32_t kMenuBlue = 0xFF42AEF7;
constexpr std::uint32_t kFrameGrey = 0xFF7E9092;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kFocus = 0xFFFF9600;
constexpr std::uint16_t kMenuBlue565 = 0x457E;
constexpr std::uint16_t kWhite565 = 0xFFFF;

// A 12 x 16 flag on a pole, so that each mirror and turn can be told apart at a glance; the
// corners outside it are the colour key.
std::uint16_t flagPixel(std::int32_t x, std::int32_t y) {
    constexpr std::uint16_t kKey = 0xF81F;
    constexpr std::uint16_t kPole = 0x4208;
    constexpr std::uint16_t kRed = 0xF800;
    constexpr std::uint16_t kYellow = 0xFFE0;
    if (x < 2) return kPole;
    if (y < 8 && x < 2 + (8 - y) + 2) return y < 4 ? kRed : kYellow;
    return kKey;
}

void writeScreenshot(const fake::ScreenFrame& frame, const std::filesystem::path& path) {
    pack::PngSource png;
    png.width = static_cast<std::uint32_t>(frame.width);
    png.height = static_cast<std::uint32_t>(frame.height);
    png.color = pack::PngColor::Rgb;
    for (std::int32_t y = 0; y < frame.height; ++y) {
        for (std::int32_t x = 0; x < frame.width; ++x) {
            const std::uint16_t p = frame.pixel16(x, y);
            png.rows.push_back(static_cast<std::uint8_t>((p >> 11) << 3 | (p >> 13)));
            png.rows.push_back(static_cast<std::uint8_t>(((p >> 5) & 0x3F) << 2 | ((p >> 9) & 3)));
            png.rows.push_back(static_cast<std::uint8_t>((p & 0x1F) << 3 | ((p >> 2) & 7)));
        }
    }
    const std::optional<pack::Bytes> bytes = pack::pngData(png);
    ASSERT_TRUE(bytes.has_value());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
}

TEST_F(PainterTest, ScreenshotOfWrappedTextAndTurnedImages) {
    BitmapFont* menuFont = getFontRegistry()->getFont(0);
    BitmapFont* cardFont = getFontRegistry()->getFont(1);
    ASSERT_NE(menuFont, nullptr);
    ASSERT_NE(cardFont, nullptr);
    const std::uint32_t flagId = addImage("flag", 12, 16);
    Resource* flagResource = nullptr;
    ASSERT_TRUE(manager().find(flagId, flagResource));
    fake::paintSurface(*payloadOf<ImageResource>(flagResource), flagPixel);

    // UI nodes paint with the states set from each image's format and the colour key on.
    m_context->enable(RenderState::ConfigStateBasedOnSrcFormat);
    m_context->enable(RenderState::ColorKeyTest);
    Painter painter;
    painter.setColor(kMenuBlue);
    painter.fillRect(0, 0, 240, 320);
    painter.setColor(kFocus);
    painter.fillRect(0, 0, 240, 16);
    menuFont->drawText(u"Options", TEXT_UP_TO_NUL, 8, 3, TEXT_NO_LIMIT, TEXT_NO_LIMIT);

    const char16_t* story =
        u"The tide has turned the old road into a river. Take the well-known path by the cliffs, "
        u"and mind the gulls.\n\nPress 5 to go on.";
    TextWrapper wrapper;
    wrapper.setFont(menuFont);
    wrapper.setText(story);
    wrapper.setWidth(200);
    ASSERT_EQ(wrapper.wrap(), RESULT_OK);
    ASSERT_GE(wrapper.getLineCount(), 5);
    drawRectFrame(Rect16{12, 24, 216, 104}, kFrameGrey, 2, 0);
    std::int32_t y = 30;
    for (std::int32_t i = 0; i < wrapper.getLineCount(); ++i, y += menuFont->getLineHeight()) {
        menuFont->drawText(story + wrapper.getLineStart(i), wrapper.getLineLength(i), 20, y, 200,
                           TEXT_NO_LIMIT);
    }

    Image flag;
    flag.load(flagId, TRANSFORM_NONE);
    for (std::int32_t t = TRANSFORM_NONE; t <= TRANSFORM_MIRROR_ROT90; ++t) {
        const std::int32_t x = 16 + (t % 4) * 56;
        const std::int32_t top = 150 + (t / 4) * 40;
        painter.setColor(kWhite);
        painter.drawRect(x - 2, top - 2, 20, 20);
        flag.drawTransformed(painter, x, top, t);
    }
    flag.release();

    painter.setColor(kWhite);
    painter.fillRect(20, 250, 200, 50);
    cardFont->drawText(u"A game by the Tessak team", TEXT_UP_TO_NUL, 30, 262, TEXT_NO_LIMIT, TEXT_NO_LIMIT);
    cardFont->drawText(u"(c) 0123456789 !?#%&", TEXT_UP_TO_NUL, 30, 276, TEXT_NO_LIMIT, TEXT_NO_LIMIT);

    // The text went onto the blue in white, and onto the white card in something dark.
    EXPECT_EQ(at(239, 319), kMenuBlue565);
    std::int32_t inkOnBlue = 0;
    std::int32_t inkOnWhite = 0;
    const std::vector<std::uint16_t> pixels = target();
    for (std::int32_t py = 30; py < 120; ++py) {
        for (std::int32_t px = 20; px < 220; ++px) inkOnBlue += pixels[py * m_width + px] == kWhite565;
    }
    for (std::int32_t py = 255; py < 295; ++py) {
        for (std::int32_t px = 25; px < 215; ++px) inkOnWhite += pixels[py * m_width + px] != kWhite565;
    }
    EXPECT_GT(inkOnBlue, 500);
    EXPECT_GT(inkOnWhite, 200);

    m_context->detachTarget();
    const std::size_t framesBefore = m_platform.screen.m_frames.size();
    graphics().present(0, 0);
    ASSERT_EQ(m_platform.screen.m_frames.size(), framesBefore + 1);
    const fake::ScreenFrame& frame = m_platform.screen.m_frames.back();
    // Shown doubled: the game's pixel (10, 10) is the screen's 2 x 2 block at (20, 20).
    EXPECT_EQ(frame.pixel16(481 - 2, 639), kMenuBlue565);
    if (const char* folder = std::getenv("TESSAK_SCREENSHOT_DIR")) {
        writeScreenshot(frame, std::filesystem::path(folder) / "text_and_images.png");
    }
    m_context->attachTarget();
}

}  // namespace
