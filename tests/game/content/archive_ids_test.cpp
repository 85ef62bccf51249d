// Every entry the program asks the packed tessak.big for by a fixed id, acquired through the
// program's own resource manager and sprite bank: the fixed images, the fonts, the sounds, the
// areas' maps and scripts, the tile sets, the sprite groups with the animations the program plays
// by number, and every fixed text in every language of the index.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "audio/sound_data.h"
#include "core/base/string.h"
#include "core/config/localised_text.h"
#include "core/resources/archive.h"
#include "core/resources/data_blob.h"
#include "core/resources/resource_manager.h"
#include "core/resources/typed_resources.h"
#include "game/sprites/sprite_bank.h"
#include "game/world/area_data.h"
#include "game/world/world_app_fixture.h"
#include "graphics/draw/image.h"
#include "graphics/raster/span_program.h"

namespace {

// Images 472-513, the weapon bar's right end (489) being optional: 488 mirrored stands in.
constexpr std::uint32_t kFirstFixedImage = 472;
constexpr std::uint32_t kLastFixedImage = 513;
constexpr std::uint32_t kOptionalImage = 489;
constexpr std::uint32_t kFontMetrics[] = {0x3B2, 0x401};
// The sprite-bank index, the archive's index and the fallback properties.
constexpr std::uint32_t kSpriteBankIndex = 877;
constexpr std::uint32_t kOtherTables[] = {878, 900};
// The span-program sets (plain, colour-keyed, keyed with constant alpha) and their two records each.
constexpr std::uint32_t kSpanSets[] = {0x398, 0x3F6, 0x3D5};
constexpr std::uint32_t kSpanRecords[] = {0x3F5, 0x3AA, 0x3EE, 0x3CB, 0x3DA, 0x386};
constexpr std::uint32_t kFirstSound = 529;
constexpr std::uint32_t kLastSound = 536;
// Areas 0, 1 and 5: their maps at 537 + n, their scripts at 848 + n.
constexpr std::uint32_t kAreas[] = {0, 1, 2, 3, 4, 5};
constexpr std::uint32_t kFirstMap = 537;
constexpr std::uint32_t kFirstScripts = 848;

struct TileSetCount {
    std::uint32_t tileSet;
    std::int32_t images;
};
constexpr TileSetCount kTileSets[] = {{0, 36}, {1, 47}, {2, 9}, {3, 55}};

struct GroupAnimations {
    std::uint8_t group;
    std::vector<std::uint16_t> animations;
};

std::vector<std::uint16_t> span(std::uint16_t first, std::uint16_t last) {
    std::vector<std::uint16_t> numbers;
    for (std::uint16_t n = first; n <= last; ++n) numbers.push_back(n);
    return numbers;
}

// The groups the program loads by number, and the animations it plays by number: the boxes and
// gauges, the message boxes with styles 0-3, the HUD's items and counts, the title and loading
// scenes, Mira on foot (three directions for each of her 17 states), the shots of kinds 0-4 flying
// and ending, the trail's sparkle, the boss's shots, the pictures and Mira on her raft.
const std::vector<GroupAnimations>& groups() {
    static const std::vector<GroupAnimations> table = {
        {4, span(0, 4)},
        {19, span(0, 9)},
        {20, span(10, 28)},
        {23, {1, 3}},
        {29, {1}},
        {6, span(0, 50)},
        {7, span(0, 29)},
        {14, {8}},
        {31, {0}},
        // The picture frame and the gallery's four pictures; the river's group; Mira riding.
        {2, span(19, 23)},
        {3, {}},
        {28, {0, 1, 2, 3, 4, 5, 6, 7, 8, 13}},
    };
    return table;
}

// Every text number the program shows by number.
std::vector<std::uint32_t> textNumbers() {
    std::vector<std::uint32_t> numbers = {0x104, 0x11A, 0x147, 0x149, 0x112, 0x113,
                                          0x114, 0x11E, 0x120, 0x128, 0x130, 0x133};
    for (std::uint32_t n = 0x1C2; n <= 0x1D7; ++n) numbers.push_back(n);
    for (const std::uint32_t n :
         {0x36F, 0x370, 0x371, 0x378, 0x37B, 0x37E, 0x37F, 0x381, 0x385, 0x387, 0x389, 0x38C, 0x38F,
          0x393, 0x396, 0x399, 0x39F, 0x3A1, 0x3A3, 0x3A6, 0x3BA, 0x3C0, 0x3C3, 0x3C7, 0x3C8, 0x3C9,
          0x3CE, 0x3D0, 0x3D1, 0x3D2, 0x3D3, 0x3DB, 0x3E0, 0x3E2, 0x3E4, 0x3E6, 0x3EA, 0x3ED, 0x3EF,
          0x3F0, 0x3F9, 0x3FA, 0x3FB, 0x400, 0x403, 0x404, 0x40A, 0x40B, 0x40D, 0x414, 0x415, 0x418})
        numbers.push_back(n);
    return numbers;
}

class ArchiveIdsTest : public world_test::WorldAppTest {
protected:
    ResourceManager& manager() { return *m_app->m_resourceManager; }
    std::uint32_t typeOf(std::uint32_t id) { return findResourceArchive()->entryType(id); }

    // Acquired and let go again; true when the manager could make the resource.
    bool acquires(std::uint32_t id) {
        Resource* resource = nullptr;
        const ResourceResult result = manager().acquireById(id, resource);
        const bool made = (result == ResourceResult::Loaded || result == ResourceResult::AlreadyLoaded) &&
                          resource != nullptr;
        if (resource != nullptr) manager().release(resource);
        return made;
    }

    bool imageLoads(std::uint32_t id) {
        Image image;
        image.load(id, 0);
        return image.getWidth() > 0 && image.getHeight() > 0;
    }
};

TEST_F(ArchiveIdsTest, TheFixedImagesFontsSoundsAreasAndTileSetsAreThere) {
    for (std::uint32_t id = kFirstFixedImage; id <= kLastFixedImage; ++id) {
        if (id == kOptionalImage) continue;
        EXPECT_TRUE(imageLoads(id)) << "image " << id;
    }
    for (const std::uint32_t id : kFontMetrics) {
        EXPECT_EQ(typeOf(id), TYPE_DATA_BLOB) << "font metrics " << id;
        EXPECT_TRUE(acquires(id)) << id;
    }
    const std::set<std::uint32_t> soundTypes = {RES_TYPE_OGG_VORBIS, RES_TYPE_IMA_ADPCM, RES_TYPE_WAV,
                                                RES_TYPE_PCM16};
    for (std::uint32_t id = kFirstSound; id <= kLastSound; ++id) {
        EXPECT_EQ(soundTypes.count(typeOf(id)), 1u) << "sound " << id;
        EXPECT_TRUE(acquires(id)) << "sound " << id;
    }
    EXPECT_EQ(typeOf(kSpriteBankIndex), RES_TYPE_U32_TABLE);
    for (const std::uint32_t id : kOtherTables) EXPECT_GE(findResourceArchive()->indexOf(id), 0) << id;
    for (const std::uint32_t id : kSpanSets) EXPECT_EQ(typeOf(id), TYPE_SPAN_PROGRAM_SET) << std::hex << id;
    for (const std::uint32_t id : kSpanRecords)
        EXPECT_EQ(typeOf(id), RES_TYPE_SPAN_PROGRAM) << std::hex << id;
    for (const std::uint32_t area : kAreas) {
        EXPECT_EQ(typeOf(kFirstMap + area), TYPE_DATA_BLOB) << "map of area " << area;
        EXPECT_EQ(typeOf(kFirstScripts + area), TYPE_DATA_BLOB) << "scripts of area " << area;
    }
    for (const TileSetCount& set : kTileSets) {
        const std::uint32_t first = TILE_SETS[set.tileSet].firstImage;
        for (std::int32_t k = 0; k < set.images; ++k)
            EXPECT_TRUE(imageLoads(first + static_cast<std::uint32_t>(k)))
                << "tile set " << set.tileSet << ", " << k;
    }
}

TEST_F(ArchiveIdsTest, TheSpriteGroupsHoldTheAnimationsPlayedByNumber) {
    SpriteBank& bank = *getSpriteBank();
    for (const GroupAnimations& wanted : groups()) {
        bank.loadGroupAtOnce(wanted.group, 0);
        const SpriteGroup* group = bank.group(wanted.group);
        ASSERT_NE(group, nullptr) << "group " << int{wanted.group};
        for (const std::uint16_t animation : wanted.animations)
            EXPECT_NE(group->animation(animation), nullptr)
                << "group " << int{wanted.group} << ", " << animation;
        bank.unloadGroup(wanted.group, 0);
    }
}

// The format arguments of a text (%d, %0s-%6s), sorted: a translation may reorder them.
std::multiset<std::u16string> arguments(const String& text) {
    std::multiset<std::u16string> found;
    for (std::int32_t i = 0; i + 1 < text.length(); ++i) {
        if (text.chars()[i] != u'%') continue;
        std::int32_t end = i + 1;
        while (end < text.length() && text.chars()[end] >= u'0' && text.chars()[end] <= u'9') ++end;
        if (end < text.length()) found.emplace(text.chars() + i, static_cast<std::size_t>(end + 1 - i));
        i = end;
    }
    return found;
}

TEST_F(ArchiveIdsTest, EveryFixedTextIsThereInEveryLanguageWithTheSameArguments) {
    const std::uint32_t languages = manager().m_languageCount;
    ASSERT_GE(languages, 2u) << "English and German";
    std::map<std::uint32_t, std::multiset<std::u16string>> firstLanguage;
    for (std::uint32_t language = 0; language < languages; ++language) {
        manager().setLanguage(static_cast<std::int32_t>(language));
        for (const std::uint32_t number : textNumbers()) {
            String text;
            loadText(text, TEXT_ID_BASE + number);
            EXPECT_GT(text.length(), 0) << "language " << language << ", text 0x" << std::hex << number;
            if (language == 0)
                firstLanguage[number] = arguments(text);
            else
                EXPECT_EQ(arguments(text), firstLanguage[number])
                    << "language " << language << ", text 0x" << std::hex << number;
        }
    }
    manager().setLanguage(0);
}

}  // namespace
