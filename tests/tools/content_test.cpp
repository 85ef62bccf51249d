// The archive the build packs from content/: it opens, its index lists the languages with banks
// that hold their texts, it carries the fallback properties, and the sprite bank's index, group 6
// and tile set 0 are where the game looks for them, and area 0, the village, holds what the world
// and its tests need of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/base/object.h"
#include "core/base/string.h"
#include "core/io/memory_input_stream.h"
#include "core/resources/archive_fixture.h"
#include "core/resources/data_blob.h"
#include "core/resources/resource_id.h"
#include "core/resources/typed_resources.h"
#include "game/actors/actor.h"
#include "game/scripts/opcodes.h"
#include "game/world/area_data.h"
#include "graphics/codecs/image_decoder.h"
#include "graphics/pixels/surface.h"
#include "pack/writers/area_source.h"
#include "pack/writers/area_writer.h"
#include "pack/writers/image_writer.h"
#include "pack/writers/script_source.h"
#include "pack/writers/script_writer.h"

namespace {

// Checks tessak.big, the archive standing beside the test binary, against the sources under
// content/. Each test opens the archive through the fixture and reads entries by the fixed ids
// below, so moving an entry in the manifest means changing its number here too. The village tests
// also parse the text sources, encode them with the pack writers and expect the stored bytes to be
// equal. Values taken from one entry, such as a bank, group or image id, lead on to the next entry
// to be checked.
constexpr std::uint32_t kPropertiesFallback = 900;
// A text number inside a bank, not an entry id: it has to be joined with the banked and language
// bits before the archive can look it up.
constexpr std::uint32_t kAboutTitle = 0x3DB;
constexpr std::uint32_t kSpriteBankIndex = 877;
constexpr std::uint32_t kPlayerGroup = 6;
constexpr std::uint32_t kTileSet0 = 548;
// Serves twice: as the limit for the tile numbers village.area may draw, and as the number of
// image entries to check, which here are ids 548 to 583.
constexpr std::uint32_t kTileSet0Count = 36;
constexpr std::uint32_t kTileSize = 16;
constexpr std::uint32_t kVillage = 537;
constexpr std::uint32_t kVillageScripts = 848;
constexpr std::int16_t kGateSubtype = 5;
const std::filesystem::path kContent = std::filesystem::path(TESSAK_SOURCE_DIR) / ".." / "content";

// Follows the link to the running executable, so the archive is found whatever directory the tests
// are started from. This relies on Linux's /proc.
std::filesystem::path binaryFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// A file that cannot be opened gives empty Bytes and no error, so callers have to check the result
// or what they make of it.
Bytes readHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Area 0 as its source draws it.
std::optional<pack::Area> villageArea(std::string& why) {
    // On a parse error the optional is empty and `why` holds the reason, which the callers print
    // when their assertion fails.
    const Bytes source = readHostFile(kContent / "areas" / "village.area");
    return pack::parseAreaSource(std::string(source.begin(), source.end()), kTileSet0Count, &why);
}

// One language of the index. `bank` is the id the archive is given through setLanguageBanks; the
// two strings are already cut at their padding.
struct Language {
    std::uint32_t bank = 0;
    std::string code;
    std::string name;
};

// The index's language list, read field by field as the resource manager reads it.
std::vector<Language> languagesOf(const Bytes& index) {
    MemoryInputStream in;
    EXPECT_TRUE(in.attach(index.data(), static_cast<std::uint32_t>(index.size())));
    // The index opens with a counted list of 32-bit values that is of no interest here: the count
    // is read first, then four bytes are skipped for each value.
    in.skip(in.readU32() * 4);
    const std::uint32_t count = in.readU32();
    const std::uint32_t codeLength = in.readU32();
    const std::uint32_t nameLength = in.readU32();
    std::vector<Language> languages(count);
    // The list is stored by column, not by record: all bank ids, then all codes, then all names.
    // Hence three separate loops, whose order must stay as it is.
    for (Language& language : languages) language.bank = in.readU32();
    // Reads a field of fixed width and drops what follows the first zero byte. With a length of 3,
    // the bytes 'e', 'n', 0 give "en"; a field filled to its last byte has no zero and is kept
    // whole.
    const auto field = [&in](std::uint32_t length) {
        std::string bytes(length, '\0');
        in.read(bytes.data(), length);
        return bytes.substr(0, bytes.find('\0'));
    };
    for (Language& language : languages) language.code = field(codeLength);
    for (Language& language : languages) language.name = field(nameLength);
    in.skip(in.readU32() * 4);
    // These two checks cover the whole layout: a wrong count or length above would either run past
    // the end or leave bytes over.
    EXPECT_FALSE(in.hasError());
    EXPECT_EQ(in.remaining(), 0u);
    return languages;
}

// Adds to the archive fixture a way to follow an image entry to its pixels' size. The archive has
// to be open before it is used.
class ContentTest : public ArchiveTest {
protected:
    // The size of an image entry's PNG, through the id its list names.
    std::pair<std::uint32_t, std::uint32_t> imageSize(std::uint32_t id) {
        EXPECT_EQ(m_archive.entryType(id), RES_TYPE_SURFACE_AUTO_0) << id;
        // An image entry holds only key and value pairs; the PNG is an entry of its own, named by
        // the value under IMAGE_KEY_DATA. The id stays 0 if no pair has that key.
        std::uint32_t data = 0;
        for (const pack::ImageAttribute& pair : pack::storedImageAttributes(read(id).bytes)) {
            if (pair.key == pack::IMAGE_KEY_DATA) data = pair.value;
        }
        EXPECT_EQ(m_archive.entryType(data), RES_TYPE_PNG) << id;
        // Bytes that give no PNG size come back as 0 x 0, which differs from the 16 x 16 expected
        // of a tile.
        return pack::pngSize(read(data).bytes).value_or(std::make_pair(0u, 0u));
    }
};

TEST_F(ContentTest, SpritesAndTileSetZeroAreWhereTheGameLooks) {
    const Bytes archive = readHostFile(binaryFolder() / "tessak.big");
    ASSERT_TRUE(openArchive(archive));
    ASSERT_EQ(m_archive.entryType(kSpriteBankIndex), RES_TYPE_U32_TABLE);
    const Bytes table = read(kSpriteBankIndex).bytes;
    MemoryInputStream in;
    ASSERT_TRUE(in.attach(table.data(), static_cast<std::uint32_t>(table.size())));
    // The table starts with a 16-bit count of its values. At least five are needed, since five are
    // read or skipped below, strictly in their stored order.
    ASSERT_GE(in.readU16(), 5);
    const std::uint32_t bankData = in.readU32();
    const std::uint32_t firstGroup = in.readU32();
    in.skip(4);
    const std::uint32_t imageBase = in.readU32();
    EXPECT_EQ(in.readU32(), imageBase);
    EXPECT_EQ(m_archive.entryType(bankData), TYPE_DATA_BLOB);
    // Groups are found by adding their number to the first group's id: were the first 1500, group
    // 6 would be entry 1506.
    EXPECT_EQ(m_archive.entryType(firstGroup + kPlayerGroup), TYPE_DATA_BLOB);

    // Every image of the bank data is there twice, the second half turned on its side.
    const Bytes bank = read(bankData).bytes;
    // The same stream is pointed at the bank data now that all values needed from the table have
    // been copied out.
    ASSERT_TRUE(in.attach(bank.data(), static_cast<std::uint32_t>(bank.size())));
    in.skip(3);
    const std::uint32_t images = in.readU16();
    EXPECT_GT(images, 0u);
    for (std::uint32_t i = 0; i < images; ++i) {
        // Picture i takes two neighbouring ids from the base on: picture 3 is at base + 6 upright
        // and at base + 7 with its axes swapped.
        const auto upright = imageSize(imageBase + 2 * i);
        const auto swapped = imageSize(imageBase + 2 * i + 1);
        // Width and height change places, so an upright 2 x 3 image needs a 3 x 2 partner. Only
        // the sizes are compared here, not the pixels.
        EXPECT_EQ(upright, std::make_pair(swapped.second, swapped.first)) << i;
    }

    for (std::uint32_t k = 0; k < kTileSet0Count; ++k) {
        EXPECT_EQ(imageSize(kTileSet0 + k), std::make_pair(kTileSize, kTileSize)) << k;
    }
}

TEST_F(ContentTest, PackedArchiveHoldsTheIndexTextsAndProperties) {
    const Bytes archive = readHostFile(binaryFolder() / "tessak.big");
    // Checked ahead of opening so that an archive that was not built is reported as such, and not
    // as a malformed one.
    ASSERT_FALSE(archive.empty()) << "tessak.big is built beside the tests";
    ASSERT_TRUE(openArchive(archive));

    const EntryRead index = read(RES_INDEX_TABLE);
    ASSERT_TRUE(index.opened && !index.error);
    const std::vector<Language> languages = languagesOf(index.bytes);
    ASSERT_FALSE(languages.empty());
    EXPECT_EQ(languages[0].code, "en");
    EXPECT_EQ(languages[0].name, "English");

    std::vector<std::uint32_t> banks;
    // The banks keep the order of the language list because setLanguage below selects one by its
    // position.
    for (const Language& language : languages) banks.push_back(language.bank);
    m_archive.setLanguageBanks(banks.data(), static_cast<std::uint32_t>(banks.size()));
    for (std::size_t i = 0; i < languages.size(); ++i) {
        SCOPED_TRACE(languages[i].code);
        m_archive.setLanguage(static_cast<std::int32_t>(i));
        // The id names the current language and not a particular bank, so the same id leads to
        // another bank after each setLanguage call.
        const std::uint32_t id = RES_ID_BANKED | 1u << RES_ID_CLASS_SHIFT |
                                 RES_SUBCLASS_CURRENT_LANGUAGE << RES_ID_SUBCLASS_SHIFT | kAboutTitle;
        const EntryRead title = read(id);
        EXPECT_TRUE(title.opened && !title.error && !title.bytes.empty());
        const std::uint32_t type = m_archive.entryType(id);
        // A bank may store its texts in either form, so both types are accepted.
        EXPECT_TRUE(type == TYPE_STRING || type == RES_TYPE_UTF8_STRING) << std::hex << type;
    }

    const EntryRead properties = read(kPropertiesFallback);
    ASSERT_TRUE(properties.opened);
    const std::string lines(properties.bytes.begin(), properties.bytes.end());
    // Looks for the property's name and separator only; its value may change without breaking the
    // test.
    EXPECT_NE(lines.find("Orv-Test-Localisation = "), std::string::npos) << lines;
}

TEST_F(ContentTest, VillageIsAreaZeroWithEveryCollisionKindAPlayerAndAGate) {
    const Bytes archive = readHostFile(binaryFolder() / "tessak.big");
    ASSERT_TRUE(openArchive(archive));
    std::string why;
    const std::optional<pack::Area> area = villageArea(why);
    ASSERT_TRUE(area) << why;
    EXPECT_EQ(m_archive.entryType(kVillage), TYPE_DATA_BLOB);
    const Bytes packed = read(kVillage).bytes;
    // areaResource gives an empty optional for an area it refuses, and that equals no bytes, so a
    // refusal fails here as well.
    EXPECT_EQ(packed, pack::areaResource(*area));
    // The world's own reader takes it whole.
    MemoryInputStream in;
    ASSERT_TRUE(in.attach(packed.data(), static_cast<std::uint32_t>(packed.size())));
    AreaData data;
    // Reading with the game's own code guards against writer and source agreeing on a layout the
    // world does not share. The stream must end exactly where the area does.
    EXPECT_EQ(readArea(in, TILE_SETS[0].imageCount, data), AreaFault::None);
    EXPECT_EQ(in.remaining(), 0u);

    // Layer 1 collides with every value the actors know; layer 3 is at least the view's size.
    ASSERT_GE(area->layers.size(), 4u);
    // std::get throws if the layer is of another kind, so the order of layers in village.area is
    // part of what is tested.
    const auto& collision = std::get<pack::AreaTileLayer>(area->layers[1]);
    // The set folds repeated cells together. Comparing for equality then demands that each of the
    // eight values occurs somewhere and that no other value does.
    const std::set<std::int16_t> values(collision.cells.begin(), collision.cells.end());
    EXPECT_EQ(values, (std::set<std::int16_t>{-1, 0, 1, 2, 3, 4, 5, 6}));
    const auto& sprites = std::get<pack::AreaSpriteLayer>(area->layers[3]);
    EXPECT_GE(sprites.width, 240);
    EXPECT_GE(sprites.height, 320);

    // Mira in group 6, and a gate whose two sides are the actors with its id + 1 and + 2.
    const auto& objects = sprites.objects;
    const auto player =
        std::find_if(objects.begin(), objects.end(), [](const auto& o) { return o.type == 0; });
    ASSERT_NE(player, objects.end());
    EXPECT_EQ(player->group, kPlayerGroup);
    const auto gate = std::find_if(objects.begin(), objects.end(), [](const auto& o) {
        return o.type == pack::AREA_ENEMY_TYPE && o.subtype == kGateSubtype;
    });
    ASSERT_NE(gate, objects.end());
    // A gate with id 20 needs actors 21 and 22. Scene sprites do not count, because the area
    // writer stores no id for them.
    for (const int side : {1, 2}) {
        EXPECT_TRUE(std::any_of(objects.begin(), objects.end(), [&](const auto& o) {
            return o.type != pack::AREA_SCENE_SPRITE && o.id == gate->id + side;
        })) << side;
    }
}

// The village's scripts: the autostart changes to area 0 on tile set 0 and puts Mira where the area
// places her, and every trigger of the area starts one of them.
TEST_F(ContentTest, VillageScriptsStartTheVillageAndEveryTriggerNamesAScript) {
    const Bytes archive = readHostFile(binaryFolder() / "tessak.big");
    ASSERT_TRUE(openArchive(archive));
    const Bytes text = readHostFile(kContent / "areas" / "village.scripts");
    std::string why;
    const std::optional<pack::ScriptSource> source =
        pack::parseScriptSource(std::string(text.begin(), text.end()), &why);
    ASSERT_TRUE(source) << why;
    // The stored entry has to match the scripts source encoded afresh, so what is checked on the
    // parsed scripts below holds for the packed ones too.
    EXPECT_EQ(read(kVillageScripts).bytes, pack::scriptsResource(source->scripts));

    const std::optional<pack::Area> area = villageArea(why);
    ASSERT_TRUE(area) << why;
    const auto& objects = std::get<pack::AreaSpriteLayer>(area->layers[3]).objects;
    const auto player =
        std::find_if(objects.begin(), objects.end(), [](const auto& o) { return o.type == ACTOR_PLAYER; });
    ASSERT_NE(player, objects.end());

    const auto& scripts = source->scripts;
    // Searched from the back, so if several scripts are marked autostart, the last one is
    // examined. The result is a reverse iterator and must be compared with rend().
    const auto autostart =
        std::find_if(scripts.rbegin(), scripts.rend(), [](const auto& s) { return s.autostart; });
    ASSERT_NE(autostart, scripts.rend());
    // The area change has to be the very first command, and the list must not be empty before
    // element 0 is taken.
    ASSERT_FALSE(autostart->commands.empty());
    const pack::ScriptCommandRecord& change = autostart->commands[0];
    EXPECT_EQ(change.opcode, OP_CHANGE_AREA);
    // Mira where the area places her, and the view following her (no start point of its own).
    EXPECT_EQ(change.args, (std::vector<std::int16_t>{0, 0, player->x, player->y, -1, -1}));

    int triggers = 0;
    for (const pack::AreaObject& object : objects) {
        if (object.type != ACTOR_TRIGGER) continue;
        ++triggers;
        // A trigger carries the id of its script as its last parameter, so a trigger needs at
        // least one parameter.
        const std::int16_t script = object.params.back();
        EXPECT_TRUE(std::any_of(scripts.begin(), scripts.end(), [&](const auto& s) {
            return s.id == script;
        })) << script;
    }
    // Without this, an area with no triggers would pass the loop above with nothing checked.
    EXPECT_GE(triggers, 1);
}

}  // namespace
