// Fonts in an archive, as the packer stores them (metrics blob, sheet image, sheet PNG), with the
// engine, resource manager and test display that the font registry builds them through.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/resource_types.h"
#include "core/resources/archive.h"
#include "core/resources/data_blob.h"
#include "core/resources/resource_id.h"
#include "core/resources/resource_manager.h"
#include "graphics/codecs/image_decoder.h"
#include "graphics/pixels/surface.h"
#include "graphics/pixels/surface_fixture.h"
#include "graphics/pixels/surface_resource.h"
#include "graphics/text/font_registry.h"
#include "pack/writers/archive_writer.h"
#include "pack/writers/font_writer.h"
#include "pack/writers/image_writer.h"
#include "pack/writers/index_writer.h"

// A font in three glyphs: 'A' a 3 x 5 frame, 'i' a 1 x 4 bar sitting one row down, '-' a 2 x 1
// bar; the space is 2 wide. The frame is white with a grey centre.
inline const std::string kFrameFontSource = R"(height 5
line_gap 1
spacing 1
color # FFFFFF
color + 808080
space 2

glyph A
###
#+#
#+#
#+#
###

glyph i
.
#
#
#
#

glyph -
..
..
##
..
..
)";

// The font's stored entries, each of which a test may replace.
struct FontEntries {
    pack::Bytes metrics;
    pack::Bytes sheetList;
    pack::Bytes sheetPng;
};

inline FontEntries packFont(const std::string& source, std::uint32_t sheetPngId) {
    FontEntries entries;
    std::string error;
    const std::optional<pack::FontSource> parsed = pack::parseFontSource(source, &error);
    EXPECT_TRUE(parsed.has_value()) << error;
    if (!parsed) return entries;
    const std::optional<pack::BuiltFont> built = pack::buildFont(*parsed, 16, &error);
    EXPECT_TRUE(built.has_value()) << error;
    if (!built) return entries;
    entries.metrics = pack::fontMetrics(built->metrics).value_or(pack::Bytes{});
    entries.sheetPng = pack::pngData(pack::fontSheetPng(built->sheet)).value_or(pack::Bytes{});
    const pack::ImageAttribute list[] = {{pack::IMAGE_KEY_DATA, sheetPngId}};
    entries.sheetList = pack::imageAttributeList(list);
    return entries;
}

inline constexpr std::uint32_t kSheetPngIds[FONT_COUNT] = {1290, 1291};

class FontArchiveTest : public SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        m_engine.m_resourceManager = {new ResourceManager(getResourceHandlerFactory), deleteResourceManager};
        m_manager = m_engine.m_resourceManager.get();
    }
    void TearDown() override {
        // The registry lets go of its sheets before the manager closes.
        delete findService(SERVICE_FONT_REGISTRY);
        m_engine.m_resourceManager.reset();
        m_archive.close();
        SurfaceTest::TearDown();
    }

    // An archive of the given fonts; an absent entry is left out.
    bool openFonts(const std::optional<FontEntries> (&fonts)[FONT_COUNT]) {
        pack::ArchiveWriter writer;
        writer.add(RES_INDEX_TABLE, TYPE_DATA_BLOB, pack::indexResource(pack::IndexTable{}).value());
        for (std::int32_t i = 0; i < FONT_COUNT; ++i) {
            if (!fonts[i]) continue;
            const FontEntries& font = *fonts[i];
            if (!font.metrics.empty())
                writer.add(resIdIndex(FONT_TABLE[i].metricsId), TYPE_DATA_BLOB, font.metrics);
            if (!font.sheetList.empty())
                writer.add(FONT_TABLE[i].sheetId, RES_TYPE_SURFACE_AUTO_0, font.sheetList);
            if (!font.sheetPng.empty()) writer.add(kSheetPngIds[i], RES_TYPE_PNG, font.sheetPng);
        }
        return openArchiveBytes(writer.build());
    }

    bool openArchiveBytes(const pack::Bytes& bytes) {
        m_platform.files.putFile(u"tessak.big", bytes);
        return m_archive.open(u"tessak.big") &&
               m_manager->open(&m_archive, RESOURCE_MAP_BUCKET_HINT, RESOURCE_MAP_ENTRY_BLOCKS, true);
    }

    bool isHeld(std::uint32_t id) {
        Resource* found = nullptr;
        return m_manager->find(id, found);
    }

    ResourceArchive m_archive;
    ResourceManager* m_manager = nullptr;
};
