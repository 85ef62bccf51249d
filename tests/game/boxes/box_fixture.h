// A game world over a small archive of its own: font 0 (the frame font of the font tests, whose
// line is 6 pixels high), English texts, and sprite groups 4 and 19 whose frames are filled
// rectangles with a text box (kind 2) a test may size or leave out, all written with the packer's
// writers. GameApp itself runs on it, so the world draws through the program's render context.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/resources/data_blob.h"
#include "core/resources/resource_id.h"
#include "core/resources/typed_resources.h"
#include "game/sprites/sprite_bank.h"
#include "game/world/game_world.h"
#include "game/world/world_app_fixture.h"
#include "graphics/text/font_archive.h"
#include "pack/writers/sprite_writer.h"
#include "pack/writers/text_writer.h"
#include "support/rect_sprites.h"
#include "ui/bindings.h"

namespace box_test {

inline constexpr std::int16_t kLineHeight = 6;
// 'A' is 3 pixels wide and the font spaces its glyphs by 1: "AAAA" is 15 wide.
inline constexpr std::int16_t kBoxWidth = 30;

// Texts as the scripts number them.
inline constexpr std::uint32_t text(std::uint16_t number) {
    return TEXT_ID_BASE + number;
}

// What the archive holds; a test changes it in its constructor.
struct BoxArchive {
    bool font = true;
    std::vector<pack::TextItem> texts;
    // The text boxes of group 4's dialogue frame and challenge popup and of group 19's two message
    // frames, about where each frame is drawn; no width leaves the box out.
    Rect16 dialogue{-40, -8, kBoxWidth, 2 * kLineHeight};
    Rect16 popup{-40, -8, 2 * kBoxWidth, 2 * kLineHeight};
    Rect16 message0{4, -20, kBoxWidth, 2 * kLineHeight};
    Rect16 message1{-34, -20, kBoxWidth, 2 * kLineHeight};
};

class BoxTest : public world_test::WorldAppTest {
protected:
    void beforeStart() override { m_platform.files.putFile(u"tessak.big", archiveBytes()); }

    // The action pressed since the last update, as the select key gives it.
    void pressAction() { m_world->handleEvent(ACTION_SELECT, 0, 0); }
    std::u16string dialogueText() const {
        const String& shown = m_world->boxes().dialogue.text;
        return shown.chars() != nullptr ? std::u16string(shown.chars()) : std::u16string();
    }
    // The shown page's lines.
    std::vector<std::u16string> page(const TextBox& box) const {
        std::vector<std::u16string> lines;
        if (box.lines == nullptr) return lines;
        for (std::int32_t i = box.firstLine; i < box.firstLine + box.linesPerPage && i < box.lineCount; ++i) {
            lines.emplace_back(box.lines->text.get() + box.lines->starts[static_cast<std::size_t>(i)],
                               static_cast<std::size_t>(box.lines->lengths[static_cast<std::size_t>(i)]));
        }
        return lines;
    }

    BoxArchive m_archive;

private:
    static constexpr std::uint32_t kEnglish = 60;
    static constexpr std::uint32_t kBankData = 900;
    static constexpr std::uint32_t kFirstGroup = 1000;
    static constexpr std::uint32_t kImageBase = 2000;
    static constexpr std::uint8_t kDialogueGroup = 4;
    static constexpr std::uint8_t kMessageGroup = 19;
    // The frames' colours: a dark blue panel, a red and a green message box, a grey style mark.
    static constexpr std::int32_t kPanel = static_cast<std::int32_t>(0xFF203070);
    static constexpr std::int32_t kMessage0 = static_cast<std::int32_t>(0xFF702020);
    static constexpr std::int32_t kMessage1 = static_cast<std::int32_t>(0xFF207020);
    static constexpr std::int32_t kStyle = static_cast<std::int32_t>(0xFF909090);
    static constexpr std::int32_t kStyleCount = 8;

    pack::Bytes archiveBytes() {
        pack::ArchiveWriter writer;
        pack::IndexTable index;
        index.languages = {{kEnglish, "en", "English"}};
        EXPECT_TRUE(writer.add(RES_INDEX_TABLE, TYPE_DATA_BLOB, pack::indexResource(index).value()));
        const std::optional<pack::Bytes> bank = pack::languageBank(m_archive.texts);
        EXPECT_TRUE(bank.has_value());
        if (bank) writer.add(kEnglish, TYPE_RESOURCE_BANK, *bank);
        if (m_archive.font) {
            const FontEntries font = packFont(kFrameFontSource, kSheetPngIds[0]);
            writer.add(resIdIndex(FONT_TABLE[0].metricsId), TYPE_DATA_BLOB, font.metrics);
            writer.add(FONT_TABLE[0].sheetId, RES_TYPE_SURFACE_AUTO_0, font.sheetList);
            writer.add(kSheetPngIds[0], RES_TYPE_PNG, font.sheetPng);
        }
        addSprites(writer);
        return writer.build();
    }

    // A frame of the panel and, when it has one, its text box.
    static void panel(fake::RectSprites& frames, std::int32_t color, std::int16_t x, std::int16_t y,
                      std::uint16_t w, std::uint16_t h, const Rect16& area) {
        std::vector<fake::SpriteRect> rects = {{color, x, y, w, h, 0}};
        if (area.w > 0)
            rects.push_back({pack::SPRITE_BOX_COLOR, area.x, area.y, area.w, area.h, TEXT_BOX_KIND});
        frames.animation(rects);
    }

    void addSprites(pack::ArchiveWriter& writer) {
        fake::RectSprites frames;
        frames.bank.groupCount = kMessageGroup + 1;
        // The dialogue panel centred on its anchor, the popup likewise.
        panel(frames, kPanel, -44, -12, 88, 20, m_archive.dialogue);
        panel(frames, kPanel, -44, -12, 88, 20, m_archive.popup);
        const std::optional<pack::Bytes> dialogue = frames.takeGroup();
        // The message frames rise from the bottom corners; each style is a mark in the frame.
        panel(frames, kMessage0, 0, -24, 38, 24, m_archive.message0);
        panel(frames, kMessage1, -38, -24, 38, 24, m_archive.message1);
        for (std::int32_t style = 0; style < kStyleCount; ++style)
            panel(frames, kStyle, static_cast<std::int16_t>(style % 2 == 0 ? 1 : -4), -23, 3, 3, Rect16{});
        const std::optional<pack::Bytes> messages = frames.takeGroup();
        const std::optional<pack::Bytes> data = pack::spriteBankData(frames.bank);
        ASSERT_TRUE(data && dialogue && messages);
        ASSERT_TRUE(writer.add(resIdIndex(RES_SPRITE_BANK_INDEX), RES_TYPE_U32_TABLE,
                               pack::spriteBankIndex({kBankData, kFirstGroup, kImageBase})));
        ASSERT_TRUE(writer.add(kBankData, TYPE_DATA_BLOB, *data));
        ASSERT_TRUE(writer.add(kFirstGroup + kDialogueGroup, TYPE_DATA_BLOB, *dialogue));
        ASSERT_TRUE(writer.add(kFirstGroup + kMessageGroup, TYPE_DATA_BLOB, *messages));
    }
};

}  // namespace box_test
