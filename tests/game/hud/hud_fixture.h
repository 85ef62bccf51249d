// A game world over a small archive of its own, for the HUD: font 0 (the frame font of the font
// tests, 6 pixels a line, only 'A', 'i' and '-'), English texts, the HUD's images as plain
// rectangles of one colour each, and sprite groups 4 (the challenge menu with its text box, the
// gauge), 20 (items and counts, a rectangle each) and 29 (the loading animation), all written with
// the packer's writers. An area written by the area writer puts the player in it. GameApp itself
// runs on it, so the world draws through the program's render context into a 240 x 320 frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/resources/data_blob.h"
#include "core/resources/resource_id.h"
#include "core/resources/typed_resources.h"
#include "game/world/area_fixture.h"
#include "graphics/codecs/image_decoder.h"
#include "graphics/pixels/surface.h"
#include "graphics/text/font_archive.h"
#include "pack/writers/image_writer.h"
#include "pack/writers/sprite_writer.h"
#include "pack/writers/text_writer.h"
#include "support/rect_sprites.h"
#include "ui/bindings.h"

namespace hud_test {

using area_test::kFrameMs;

// Colours as r5g6b5 reads them back, from 8-bit channels whose low bits are 0.
struct Rgb {
    std::uint8_t r, g, b;
    std::uint16_t packed() const {
        return static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    }
};

// The images the world loads, by id: their size and colour.
struct HudImage {
    std::int32_t w;
    std::int32_t h;
    Rgb color;
};

inline constexpr Rgb kHealth{248, 0, 0};
inline constexpr Rgb kSoftkeyThirds[3] = {{0, 248, 0}, {0, 0, 248}, {248, 248, 0}};
inline constexpr Rgb kButton{0, 248, 248};
inline constexpr Rgb kButtonUse{128, 128, 248};
inline constexpr Rgb kFill{248, 128, 0};

inline std::map<std::uint32_t, HudImage> hudImages() {
    return {
        {477, {10, 4, {200, 200, 200}}},  {478, {10, 4, {200, 200, 200}}}, {480, {6, 6, {240, 240, 240}}},
        {481, {6, 6, {240, 0, 240 - 8}}}, {482, {10, 10, {0, 128, 0}}},    {483, {100, 40, {64, 64, 64}}},
        {484, {16, 10, {96, 0, 96}}},     {485, {60, 12, {0, 0, 0}}},      {486, {8, 8, kHealth}},
        {487, {60, 12, {40, 40, 40}}},    {488, {4, 12, {80, 80, 80}}},    {490, {12, 12, {248, 248, 248}}},
        {491, {8, 8, {8, 8, 200}}},       {492, {8, 8, {8, 200, 8}}},      {493, {8, 8, {200, 8, 8}}},
        {494, {8, 8, {200, 200, 8}}},     {496, {100, 20, {16, 16, 16}}},  {497, {100, 20, {24, 24, 24}}},
        {498, {100, 20, {32, 32, 32}}},   {499, {152, 8, kFill}},          {500, {160, 20, {48, 48, 48}}},
        {501, {160, 8, {56, 56, 56}}},    {502, {30, 12, {72, 72, 72}}},   {503, {30, 12, {88, 88, 88}}},
        {506, {24, 24, kButton}},         {507, {24, 24, kButtonUse}},     {508, {24, 24, kButtonUse}},
        {509, {24, 24, kButtonUse}},      {510, {24, 24, {248, 0, 128}}},
    };
}

// Group 20's pictures: item kind k a 6 x 6 square in its own red, count c a bar c pixels wide
// under it, so a frame shows which count picture was drawn.
inline std::int32_t itemColor(std::int32_t kind) {
    return static_cast<std::int32_t>(0xFF000000U | (static_cast<std::uint32_t>(8 + kind * 24) << 16));
}
inline constexpr std::int32_t kPicture = static_cast<std::int32_t>(0xFF00F8F8);
inline constexpr std::int32_t kCountColor = static_cast<std::int32_t>(0xFFF8F8F8);

class HudTest : public area_test::AreaWorldTest {
protected:
    void beforeStart() override { m_platform.files.putFile(u"tessak.big", archiveBytes()); }

    // The area with the player at (x, y), loaded as a script's area change loads it, then played.
    void play(std::int16_t health = area_test::kPlayerHealth, std::int16_t x = 120, std::int16_t y = 160) {
        addArea(0, area_test::area({area_test::player(x, y, health)}));
        changeTo(0, x, y);
        ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
        m_world->setState(WORLD_STATE_PLAYING);
        ASSERT_NE(m_world->player(), nullptr);
    }

    void clearFrame() {
        const SurfaceLock lock(*frame());
        ASSERT_TRUE(lock.locked());
        for (std::int32_t y = 0; y < 320; ++y) {
            auto* row = reinterpret_cast<std::uint16_t*>(lock.pixels() + y * lock.pitch());
            std::fill(row, row + 240, std::uint16_t{0});
        }
    }
    // The frame painted from black.
    void paint() {
        clearFrame();
        ASSERT_EQ(m_world->paint(), 1);
    }
    std::uint16_t pixel(std::int32_t x, std::int32_t y) {
        const SurfaceLock lock(*frame());
        return reinterpret_cast<const std::uint16_t*>(lock.pixels() + y * lock.pitch())[x];
    }

    // A tap held at (x, y) in view pixels.
    void touch(std::int32_t x, std::int32_t y) {
        m_world->handleEvent(
            EVENT_POINTER_DOWN, 0,
            static_cast<std::int32_t>(static_cast<std::uint32_t>(y) << 16 | static_cast<std::uint32_t>(x)));
    }
    void release() { m_world->handleEvent(EVENT_POINTER_UP, 0, 0); }

    // Texts as the world numbers them.
    std::vector<pack::TextItem> m_texts = {
        {0x104, "AAAA"}, {0x3C9, "i"}, {0x3D0, "AA"}, {0x1C9, "A"}, {0x1CA, "AA"},   {0x1CB, "AAA"},
        {0x1CC, "i"},    {0x1CD, "A"}, {0x1CE, "A"},  {0x1CF, "A"}, {0x1D5, "i"},    {0x1D1, "i"},
        {0x1D2, "A"},    {0x1D3, "A"}, {0x1D4, "A"},  {0x1D0, "i"}, {0x381, "AAAA"}, {0x387, "AA"},
    };
    std::map<std::uint32_t, HudImage> m_images = hudImages();
    bool m_font = true;
    // Languages listed after English, by their codes; their texts are English's.
    std::vector<std::string> m_otherLanguages;
    // The challenge menu's text box about the view's centre.
    Rect16 m_menuArea{-60, -40, 120, 80};

private:
    static constexpr std::uint32_t kEnglish = 60;
    static constexpr std::uint32_t kBankData = 900;
    static constexpr std::uint32_t kFirstGroup = 1000;
    static constexpr std::uint32_t kSpriteImages = 2000;
    static constexpr std::uint32_t kPngBase = 5000;

    pack::Bytes archiveBytes() {
        pack::ArchiveWriter writer;
        pack::IndexTable index;
        index.languages = {{kEnglish, "en", "English"}};
        for (const std::string& code : m_otherLanguages) index.languages.push_back({kEnglish, code, code});
        EXPECT_TRUE(writer.add(RES_INDEX_TABLE, TYPE_DATA_BLOB, pack::indexResource(index).value()));
        const std::optional<pack::Bytes> bank = pack::languageBank(m_texts);
        EXPECT_TRUE(bank.has_value());
        if (bank) writer.add(kEnglish, TYPE_RESOURCE_BANK, *bank);
        if (m_font) {
            const FontEntries font = packFont(kFrameFontSource, kSheetPngIds[0]);
            writer.add(resIdIndex(FONT_TABLE[0].metricsId), TYPE_DATA_BLOB, font.metrics);
            writer.add(FONT_TABLE[0].sheetId, RES_TYPE_SURFACE_AUTO_0, font.sheetList);
            writer.add(kSheetPngIds[0], RES_TYPE_PNG, font.sheetPng);
        }
        for (const auto& [id, image] : m_images) addImage(writer, id, image);
        addSprites(writer);
        return writer.build();
    }

    static void addImage(pack::ArchiveWriter& writer, std::uint32_t id, const HudImage& image) {
        pack::PngSource png;
        png.width = static_cast<std::uint32_t>(image.w);
        png.height = static_cast<std::uint32_t>(image.h);
        for (std::int32_t y = 0; y < image.h; ++y) {
            for (std::int32_t x = 0; x < image.w; ++x) {
                // The soft-key labels are three thirds of their own colours.
                const Rgb c = id == 485 ? kSoftkeyThirds[std::min(x * 3 / image.w, 2)] : image.color;
                png.rows.insert(png.rows.end(), {c.r, c.g, c.b});
            }
        }
        const pack::ImageAttribute list[] = {{pack::IMAGE_KEY_DATA, kPngBase + id}};
        writer.add(id, RES_TYPE_SURFACE_AUTO_0, pack::imageAttributeList(list));
        writer.add(kPngBase + id, RES_TYPE_PNG, pack::pngData(png).value_or(pack::Bytes{}));
    }

    void addSprites(pack::ArchiveWriter& writer) {
        fake::RectSprites groups;
        groups.bank.groupCount = 30;
        constexpr std::int32_t panel = static_cast<std::int32_t>(0xFF203070);
        constexpr std::int32_t box = pack::SPRITE_BOX_COLOR;
        constexpr std::int32_t gauge = static_cast<std::int32_t>(0xFFF8F800);
        // Group 4: 0 the dialogue frame, 1 the challenge menu, 2 unused, 3 and 4 the gauge.
        groups.animation({{panel, -44, -12, 88, 20}, {box, -40, -8, 60, 12, TEXT_BOX_KIND}});
        const Rect16& a = m_menuArea;
        groups.animation(
            {{panel, a.x - 4, a.y - 4, a.w + 8, a.h + 8}, {box, a.x, a.y, a.w, a.h, TEXT_BOX_KIND}});
        groups.animation({});
        groups.animation({{gauge, 0, -8, 8, 8}});
        groups.animation({{gauge, 0, -8, 8, 8}});
        const std::optional<pack::Bytes> hud = groups.takeGroup();
        // Group 20: 0 to 9 unused, 10 to 19 the items, 20 to 28 the counts 1 to 9.
        for (std::int32_t i = 0; i < 10; ++i) groups.animation({});
        for (std::int32_t kind = 0; kind < 10; ++kind) groups.animation({{itemColor(kind), 0, 0, 6, 6}});
        for (std::int32_t count = 1; count <= 9; ++count) groups.animation({{kCountColor, 0, 7, count, 1}});
        const std::optional<pack::Bytes> items = groups.takeGroup();
        // Group 29: the loading animation, a mark at the top left.
        groups.animation({});
        groups.animation({{static_cast<std::int32_t>(0xFF00F800), 0, 0, 4, 4}});
        const std::optional<pack::Bytes> loading = groups.takeGroup();
        // Group 2 (tile set 3's): 19 the picture's frame, its window both the clip (kind 0) and the
        // scroll window (kind 2); 22 picture 2, a tall bar.
        for (std::int32_t i = 0; i < 19; ++i) groups.animation({});
        groups.animation(
            {{panel, -44, -34, 88, 68}, {box, -40, -30, 80, 60, 0}, {box, -40, -30, 80, 60, TEXT_BOX_KIND}});
        groups.animation({});
        groups.animation({});
        groups.animation({{kPicture, -20, -50, 40, 100}});
        const std::optional<pack::Bytes> pictures = groups.takeGroup();
        const std::optional<pack::Bytes> data = pack::spriteBankData(groups.bank);
        ASSERT_TRUE(data && hud && items && loading && pictures);
        ASSERT_TRUE(writer.add(resIdIndex(RES_SPRITE_BANK_INDEX), RES_TYPE_U32_TABLE,
                               pack::spriteBankIndex({kBankData, kFirstGroup, kSpriteImages})));
        ASSERT_TRUE(writer.add(kBankData, TYPE_DATA_BLOB, *data));
        ASSERT_TRUE(writer.add(kFirstGroup + 2, TYPE_DATA_BLOB, *pictures));
        ASSERT_TRUE(writer.add(kFirstGroup + 4, TYPE_DATA_BLOB, *hud));
        ASSERT_TRUE(writer.add(kFirstGroup + 20, TYPE_DATA_BLOB, *items));
        ASSERT_TRUE(writer.add(kFirstGroup + 29, TYPE_DATA_BLOB, *loading));
    }
};

}  // namespace hud_test
