// The packer run on small content folders: what it packs reads back through the archive, and what
// the program could not read as written is refused with a reason, leaving no archive behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "core/resources/archive_fixture.h"
#include "core/resources/data_blob.h"
#include "core/resources/resource_id.h"
#include "core/resources/typed_resources.h"
#include "graphics/codecs/image_decoder.h"
#include "graphics/pixels/surface.h"
#include "pack/writers/area_source.h"
#include "pack/writers/area_writer.h"
#include "pack/writers/image_writer.h"
#include "pack/writers/script_source.h"
#include "pack/writers/script_writer.h"

namespace {

namespace fs = std::filesystem;
using pack::IMAGE_KEY_DATA;
using pack::IMAGE_KEY_HEIGHT;
using pack::IMAGE_KEY_WIDTH;
using pack::ImageAttribute;

// Runs the tessak_pack program as a separate process on content folders made up from the strings
// below. pack() lays a case's files over a default set, starts the packer and returns its exit
// status, its error text and the path of the archive. Tests of good content open that archive and
// compare its entries; tests of bad content expect status 1, a given piece of the message and no
// archive. The strings build on one another, so a change to the manifest reaches nearly every
// test.
const std::string kManifest = R"(entries:
  - {id: 878, kind: index, source: index.yaml}
  - {id: 1100, kind: texts, source: en.yaml, compress: true}
  - {id: 12, kind: texts, source: extra.yaml}
  - {id: 900, kind: properties, source: properties.txt}
)";
// The bank numbers have to name text entries of the manifest: 1100 is the English bank, 12 a bank
// that belongs to no language.
const std::string kIndex = R"(languages:
  - {code: en, name: English, bank: 1100}
banks: [12]
)";
// Written with an encoding, so its texts are stored as UTF-8: the é comes back as the bytes C3 A9.
// Text numbers may be hexadecimal or decimal.
const std::string kTexts = "encoding: utf-8\ntexts:\n  0x3DB: Tessak\n  17: \"caf\xC3\xA9\"\n";
// No encoding is given here, and the text comes back as UTF-16.
const std::string kExtra = "texts:\n  1: one\n";
// Mixes both separators, a comment, an empty line and stray spaces, all of which the packer has to
// bring into the one form "name = value".
const std::string kProperties = "# switches\nOrv-Softkey-Offset: 4\n\n  Orv-Softkey-Reverse =  true  \n";

// A sprite bank of two pictures (one image module each) and a box, a group placing them, its
// index, and a tile set of two tiles.
const std::string kSprites = kManifest + R"(  - {id: 877, kind: u32_table, source: sprite_index.yaml}
  - {id: 1400, kind: sprite_bank, source: bank.yaml}
  - {id: 1506, kind: sprite_group, source: group.yaml, bank: bank.yaml}
  - {id: 1600, kind: sprite_images, source: sprites.pictures, palette: palette.txt, data: 1700}
  - {id: 548, kind: tile_set, source: tiles.pictures, palette: palette.txt, data: 1300, count: 2}
)";
const std::string kPalette = ". transparent\nk 101010\ng 20a020\n";
// `tall` is 2 x 3 pixels and `dot` 1 x 1. Unequal sides show whether the swapped half really is
// turned, and the order of the pictures gives them the image numbers 0 and 1.
const std::string kSpritePictures = "picture tall\nkg\ngk\n..\npicture dot\nk\n";
// Two tiles of equal size, as the manifest's count of 2 demands.
const std::string kTilePictures = "picture a\nkg\ngk\npicture b\ngg\nkk\n";
// Modules are numbered through both lists: `tall` is 0, `dot` is 1 and the box `hurt`, which comes
// after the image modules, is 2. Several refusal cases depend on these numbers.
const std::string kBank = R"(images: sprites.pictures
palette: palette.txt
groups: 8
modules:
  - {image: tall}
  - {image: dot, orientation: 5, kind: 3}
rects:
  - {name: hurt, width: 4, height: 5, kind: 1}
)";
// Refers to modules, parts and frames by name, while the packed group holds their numbers. Each
// list may use only what the earlier ones define, which lets the refusal cases cut the text off
// after the parts.
const std::string kGroup = R"(parts:
  - {name: body, modules: [[tall, -1, -3], [hurt, 0, 0]]}
frames:
  - {name: stand, parts: [[body, 0, 0]]}
animations:
  - {steps: [[stand, 15]]}
variants:
  - {modules: [dot]}
)";
// Used both as a complete good content folder and as the base for the cases that spoil one file of
// it. The texts, index and properties come from pack()'s defaults.
const std::map<std::string, std::string> kSpriteFiles = {
    {"archive.yaml", kSprites},
    {"sprite_index.yaml", "values: [1400, 1500, 0, 1600, 1600]\n"},
    {"palette.txt", kPalette},
    {"sprites.pictures", kSpritePictures},
    {"tiles.pictures", kTilePictures},
    {"bank.yaml", kBank},
    {"group.yaml", kGroup}};

// Replaces whole files by name and leaves the rest of the sprite content as it is, so that a case
// differs from the good folder only where it means to.
std::map<std::string, std::string> spritesWith(std::map<std::string, std::string> overrides) {
    std::map<std::string, std::string> files = kSpriteFiles;
    for (auto& [name, content] : overrides) files[name] = content;
    return files;
}

// What one run left behind. `status` is -1 if the packer did not exit by itself, and `output` is
// filled in whether or not an archive was written there.
struct PackRun {
    int status = -1;
    std::string errors;
    fs::path output;
};

// Gives each test a scratch folder of its own next to the archive fixture. The content, the
// archive and the packer's error text all live in that folder and go away with it.
class PackerTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        // Process id and test name together keep tests that run at the same time out of each
        // other's folders.
        m_folder =
            fs::temp_directory_path() / ("tessak-pack-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same name may have left.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "content");
    }
    void TearDown() override {
        fs::remove_all(m_folder);
        ArchiveTest::TearDown();
    }

    // Packs the default files with `overrides` laid over them by name. It can be called repeatedly
    // in one test, as the refusal tests do for each case, because every call starts from an empty
    // content folder and without an archive.
    PackRun pack(std::map<std::string, std::string> overrides) {
        std::map<std::string, std::string> files = {{"archive.yaml", kManifest},
                                                    {"index.yaml", kIndex},
                                                    {"en.yaml", kTexts},
                                                    {"extra.yaml", kExtra},
                                                    {"properties.txt", kProperties}};
        for (auto& [name, content] : overrides) files[name] = content;
        // Files of the previous case must not linger, or a source meant to be absent would still
        // be found.
        fs::remove_all(m_folder / "content");
        fs::create_directories(m_folder / "content");
        for (const auto& [name, content] : files) {
            // A file with empty content is not written at all, which is how a case takes one of
            // the default files away. The stream is a temporary, closed at the end of the
            // statement, so the file is complete before the packer starts.
            if (!content.empty()) std::ofstream(m_folder / "content" / name, std::ios::binary) << content;
        }
        PackRun run;
        run.output = m_folder / "tessak.big";
        // Removed so that an archive found after the run can only have come from this run.
        fs::remove(run.output);
        const fs::path packer = fs::read_symlink("/proc/self/exe").parent_path() / "tessak_pack";
        // The quotes keep paths with spaces together as single arguments for the shell. Standard
        // error goes to a file to be read back below.
        const std::string command = "'" + packer.string() + "' '" + (m_folder / "content").string() + "' '" +
                                    run.output.string() + "' 2>'" + (m_folder / "errors").string() + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code. A packer ended by a signal becomes
        // -1, so a crash does not pass for the refusal status 1.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream errors(m_folder / "errors");
        run.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
        return run;
    }

    fs::path m_folder;
};

// Gives empty Bytes if the file cannot be opened; openArchive is then left to fail on them.
Bytes readHostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds the id of a text in whichever language is current: the flag for banked ids, the class,
// the current-language subclass and the text's number in the low bits.
constexpr std::uint32_t textId(std::uint32_t number) {
    return RES_ID_BANKED | 1u << RES_ID_CLASS_SHIFT | RES_SUBCLASS_CURRENT_LANGUAGE << RES_ID_SUBCLASS_SHIFT |
           number;
}

TEST_F(PackerTest, PacksWhatTheArchiveReadsBack) {
    const PackRun run = pack({});
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_TRUE(openArchive(readHostFile(run.output)));
    const std::uint32_t languages[] = {1100};
    const std::uint32_t banks[] = {12};
    // The fixture opens the bare archive and does not act on the packed index, so the banks are
    // handed over by hand. They have to be the ones index.yaml names.
    m_archive.setLanguageBanks(languages, 1);
    m_archive.setBanks(banks, 1);

    // Texts are stored without a terminator: "Tessak" is exactly six bytes.
    EXPECT_EQ(read(textId(0x3DB)), (Bytes{'T', 'e', 's', 's', 'a', 'k'}));
    EXPECT_EQ(read(textId(17)), (Bytes{'c', 'a', 'f', 0xC3, 0xA9}));
    // A bank outside the languages is addressed by its own number in the subclass bits, here 12,
    // and the text by its number 1.
    EXPECT_EQ(read(RES_ID_BANKED | 12u << RES_ID_SUBCLASS_SHIFT | 1), utf16(u"one"));
    const EntryRead properties = read(900);
    // The comment and the empty line are gone, the spaces are trimmed, and the colon of the first
    // property has become an equals sign.
    EXPECT_EQ(std::string(properties.bytes.begin(), properties.bytes.end()),
              "Orv-Softkey-Offset = 4\nOrv-Softkey-Reverse = true\n");
}

TEST_F(PackerTest, PacksSpritesAndTileSetsAsTheGameReadsThem) {
    const PackRun run = pack(kSpriteFiles);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_TRUE(openArchive(readHostFile(run.output)));
    EXPECT_EQ(m_archive.entryType(877), RES_TYPE_U32_TABLE);
    // A 16-bit count, then each value as 32 bits with the low byte first: 1400 is 0x578, stored as
    // 78 05 00 00, and 1600 is 0x640, stored as 40 06 00 00.
    EXPECT_EQ(read(877),
              (Bytes{5, 0, 0x78, 5, 0, 0, 0xDC, 5, 0, 0, 0, 0, 0, 0, 0x40, 6, 0, 0, 0x40, 6, 0, 0}));
    // In the module row, 5 and 3 are the orientation and kind given to `dot`. The box ends with
    // width 4, height 5 and kind 1, and the closing 8 is the number of groups.
    EXPECT_EQ(read(1400), (Bytes{0, 0, 0,                                         // bank value 0
                                 2, 0, 0,    0,    0xFF, 1,    0, 0xFF,           // images tagged by number
                                 2, 0, 0,    0,    0,    0,    1, 0,    5, 3,     // image modules
                                 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 4, 0,    5, 0, 1,  // a box
                                 0, 8}));
    // Names have turned into numbers: `tall` is module 0 with its offsets -1 and -3 as FF FF and
    // FD FF, and `hurt` is module 2 at 0, 0. The 15 in the animation row is the step's second
    // value.
    EXPECT_EQ(read(1506), (Bytes{1, 0, 2,   0, 0, 0xFF, 0xFF, 0xFD, 0xFF, 2, 0, 0, 0, 0, 0,  // part
                                 1, 0, 1,   0, 0, 0,    0,    0,    0,                       // frame
                                 1, 0, 0,   1, 0, 0,    15,   0,                             // animation
                                 1, 2, 0xFF}));                                              // variant
    // Each sprite picture upright, then with its axes swapped; tiles one after the other.
    const std::pair<std::uint32_t, std::vector<ImageAttribute>> images[] = {
        {1600, {{IMAGE_KEY_WIDTH, 2}, {IMAGE_KEY_HEIGHT, 3}, {IMAGE_KEY_DATA, 1700}}},
        {1601, {{IMAGE_KEY_WIDTH, 3}, {IMAGE_KEY_HEIGHT, 2}, {IMAGE_KEY_DATA, 1701}}},
        {1602, {{IMAGE_KEY_WIDTH, 1}, {IMAGE_KEY_HEIGHT, 1}, {IMAGE_KEY_DATA, 1702}}},
        {1603, {{IMAGE_KEY_WIDTH, 1}, {IMAGE_KEY_HEIGHT, 1}, {IMAGE_KEY_DATA, 1703}}},
        {548, {{IMAGE_KEY_WIDTH, 2}, {IMAGE_KEY_HEIGHT, 2}, {IMAGE_KEY_DATA, 1300}}},
        {549, {{IMAGE_KEY_WIDTH, 2}, {IMAGE_KEY_HEIGHT, 2}, {IMAGE_KEY_DATA, 1301}}},
    };
    for (const auto& [id, expected] : images) {
        SCOPED_TRACE(id);
        EXPECT_EQ(m_archive.entryType(id), RES_TYPE_SURFACE_AUTO_0);
        const std::vector<ImageAttribute> list = pack::storedImageAttributes(read(id).bytes);
        // The sizes are asserted before the loop so that `expected` is never read past its end.
        // The pairs must also come in the same order.
        ASSERT_EQ(list.size(), expected.size());
        for (std::size_t k = 0; k < list.size(); ++k) {
            EXPECT_EQ(list[k].key, expected[k].key);
            EXPECT_EQ(list[k].value, expected[k].value);
        }
        // The data pair is the last of each expected list, after width and height, and its value
        // is the id of the PNG entry.
        const std::uint32_t png = expected.back().value;
        EXPECT_EQ(m_archive.entryType(png), RES_TYPE_PNG);
        // The size in the PNG itself must agree with the attributes, so picture 1601 has to be 3 x
        // 2 in both places.
        EXPECT_EQ(pack::pngSize(read(png).bytes), std::make_pair(expected[0].value, expected[1].value));
    }
    // A tile set of two fills ids 548 and 549 and nothing beyond.
    EXPECT_FALSE(read(550).opened);
}

TEST_F(PackerTest, RefusesSpritesTheGameWouldRefuse) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        const char* reason;
    };
    // Keeps only the parts, so the cases start from a group with one part and no frames. That is
    // why their messages say "part 1 of 1" and "frame 0 of 0".
    const std::string group = kGroup.substr(0, kGroup.find("frames:"));
    // Numbers start at 0, so the first number refused equals the count: module 3 of 3. Variants
    // load image modules only, of which there are two, so the box, module 2, is refused there.
    // Group 1508 would be number 8 counted from 1500, while a bank with 8 groups ends at 1507.
    const Case cases[] = {
        {"unknown module", {{"group.yaml", "parts:\n  - {modules: [[legs, 0, 0]]}\n"}}, "known name"},
        {"module past the modules",
         {{"group.yaml", "parts:\n  - {modules: [[3, 0, 0]]}\n"}},
         "module 3 of 3"},
        {"part past the parts",
         {{"group.yaml", group + "frames:\n  - {parts: [[1, 0, 0]]}\n"}},
         "part 1 of 1"},
        {"frame past the frames",
         {{"group.yaml", group + "animations:\n  - {steps: [[0, 10]]}\n"}},
         "frame 0 of 0"},
        {"variant loading a rectangle",
         {{"group.yaml", group + "variants:\n  - {modules: [2]}\n"}},
         "image module 2 of 2"},
        {"substitution table that is not there",
         {{"group.yaml", group + "variants:\n  - {modules: all, substitution: 0}\n"}},
         "substitution table 0 of 0"},
        {"image not in the sheet",
         {{"bank.yaml",
           "images: sprites.pictures\npalette: palette.txt\ngroups: 1\nmodules:\n  - {image: wide}\n"}},
         "names a picture"},
        {"orientation past 7",
         {{"bank.yaml",
           "images: sprites.pictures\npalette: palette.txt\ngroups: 1\nmodules:\n"
           "  - {image: dot, orientation: 8}\n"}},
         "orientation 8"},
        {"unsorted substitutions",
         {{"bank.yaml",
           kBank + "substitutions:\n  - [{module: 1, replacement: 0}, {module: 0, replacement: 1}]\n"}},
         "not sorted"},
        {"tile count", {{"tiles.pictures", "picture a\nkg\ngk\n"}}, "holds 1 tiles"},
        {"tiles of two sizes", {{"tiles.pictures", "picture a\nkg\ngk\npicture b\nk\n"}}, "one size"},
        {"colour not in the palette", {{"sprites.pictures", "picture x\nkz\n"}}, "no colour is named 'z'"},
        {"table without values", {{"sprite_index.yaml", "values: 3\n"}}, "'values'"},
        {"index naming other bank data",
         {{"sprite_index.yaml", "values: [1401, 1500, 0, 1600, 1600]\n"}},
         "names bank data 1401"},
        {"index naming images that are no sprite images",
         {{"sprite_index.yaml", "values: [1400, 1500, 0, 1602, 1600]\n"}},
         "names images 1602"},
        {"group outside the bank's table",
         {{"archive.yaml",
           kSprites + "  - {id: 1508, kind: sprite_group, source: group.yaml, bank: bank.yaml}\n"}},
         "sprite group 1508"},
        {"sprites without their index",
         {{"archive.yaml", kManifest + "  - {id: 1400, kind: sprite_bank, source: bank.yaml}\n"}},
         "needs the sprite-bank index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PackRun run = pack(spritesWith(c.files));
        EXPECT_EQ(run.status, 1);
        // Only a piece of the message is compared, enough to show that the packer stopped for the
        // intended reason and not at some other fault of the folder.
        EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
        EXPECT_FALSE(fs::exists(run.output));
    }
}

// An area on tile set 2, whose nine images bound its drawn cells.
const std::string kArea = R"(tiles 16 16
legend a 8
grid
a

collision 16 16
legend . free
grid
.

tiles 16 16
legend . empty
grid
.

sprites 240 320
object player 8 8
  sprite 6 0
  speed 25
  max_health 5
  ride 0
  slide_speed 50
  carry_speed 15
  ride_level 0
  dash_speed 0
)";

// The only drawn cell is 8, the highest a set of nine images allows, so this also shows that the
// limit itself is accepted.
TEST_F(PackerTest, PacksAnAreaAsItsWriterLaysItOut) {
    const PackRun run =
        pack({{"archive.yaml", kManifest + "  - {id: 539, kind: area, source: cave.area, tile_set: 2}\n"},
              {"cave.area", kArea}});
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_TRUE(openArchive(readHostFile(run.output)));
    EXPECT_EQ(m_archive.entryType(539), TYPE_DATA_BLOB);
    // The 9 repeats by hand what the packer derives from `tile_set: 2`; the two have to agree for
    // the same area to result.
    const std::optional<pack::Area> area = pack::parseAreaSource(kArea, 9);
    ASSERT_TRUE(area);
    // Compared with the writer's output and not with literal bytes, since the area writer has its
    // own test for those. What is checked here is that the packer passes the source through
    // unchanged.
    EXPECT_EQ(read(539).bytes, pack::areaResource(*area));
}

// Scripts of area 2: their dialogue shows text 0x111, which the English bank must hold.
const std::string kScripts =
    "script 0\n  autostart\n  change_area 1 2 8 8 -1 -1\nscript 4\n  dialogue 0x11\n";
const std::string kScriptManifest = kManifest + "  - {id: 850, kind: scripts, source: cave.scripts}\n";
// Appends to the `texts` mapping at the end of the default file, so the two-space indent is needed
// for the line to belong to it. The script's argument 0x11 asks for this text, 0x111.
const std::string kScriptTexts = kTexts + "  0x111: Hello\n";

TEST_F(PackerTest, PacksScriptsAsTheirWriterLaysThemOut) {
    const PackRun run =
        pack({{"archive.yaml", kScriptManifest}, {"cave.scripts", kScripts}, {"en.yaml", kScriptTexts}});
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_TRUE(openArchive(readHostFile(run.output)));
    EXPECT_EQ(m_archive.entryType(850), TYPE_DATA_BLOB);
    // Parsed apart from the packer and then encoded with the same writer, so the entry must hold
    // exactly the two scripts of the source.
    const std::optional<pack::ScriptSource> source = pack::parseScriptSource(kScripts);
    ASSERT_TRUE(source);
    EXPECT_EQ(read(850).bytes, pack::scriptsResource(source->scripts));
}

TEST_F(PackerTest, RefusesWhatTheProgramCouldNotRead) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        const char* reason;
    };
    // The cases lay their files over the plain default folder, without sprites. Bank 1100 is
    // refused among the other banks because those are addressed through the subclass bits of an
    // id, as bank 12 is. Text 0x111 in extra.yaml does not help the dialogue, as that file is bank
    // 12, which no language uses. Line numbers count within the source named: the dialogue is the
    // fifth line of the scripts.
    const Case cases[] = {
        {"no manifest", {{"archive.yaml", ""}}, "archive.yaml is missing"},
        {"missing source", {{"extra.yaml", ""}}, "extra.yaml is missing"},
        {"unknown kind",
         {{"archive.yaml", "entries:\n  - {id: 5, kind: sound, source: en.yaml}\n"}},
         "known kind"},
        {"id given twice",
         {{"archive.yaml", kManifest + "  - {id: 12, kind: texts, source: en.yaml}\n"}},
         "the id is taken"},
        {"no index",
         {{"archive.yaml", "entries:\n  - {id: 12, kind: texts, source: en.yaml}\n"}},
         "needs its index"},
        {"language bank that is not there",
         {{"index.yaml", "languages:\n  - {code: en, name: English, bank: 1200}\n"}},
         "names bank 1200"},
        {"other bank beyond a subclass",
         {{"index.yaml", "languages:\n  - {code: en, name: English, bank: 1100}\nbanks: [1100]\n"}},
         "below 255"},
        {"character beyond U+FFFF", {{"extra.yaml", "texts:\n  1: \"\xF0\x9F\x98\x80\"\n"}}, "beyond U+FFFF"},
        {"empty text", {{"extra.yaml", "texts:\n  1: \"\"\n"}}, "is empty"},
        {"text number too large", {{"extra.yaml", "texts:\n  0x8000: big\n"}}, "0 to 0x7FFF"},
        {"property without a separator", {{"properties.txt", "Orv-Softkey-Reverse true\n"}}, "line 1"},
        {"property with an empty value",
         {{"properties.txt", "Orv-Softkey-Reverse =\n"}},
         "needs a name and a value"},
        {"malformed YAML", {{"index.yaml", "languages: [\n"}}, ""},
        {"an area without its tile set",
         {{"archive.yaml", kManifest + "  - {id: 539, kind: area, source: cave.area}\n"},
          {"cave.area", kArea}},
         "names its tile_set, 0 to 3"},
        {"an area on a tile set past 3",
         {{"archive.yaml", kManifest + "  - {id: 539, kind: area, source: cave.area, tile_set: 4}\n"},
          {"cave.area", kArea}},
         "names its tile_set, 0 to 3"},
        {"an area cell past tile set 2's images",
         {{"archive.yaml", kManifest + "  - {id: 539, kind: area, source: cave.area, tile_set: 2}\n"},
          {"cave.area", "tiles 16 16\nlegend a 9\n"}},
         "cave.area: line 2: tile '9' is not one of the tile set's 9 images"},
        {"a script text no language holds",
         {{"archive.yaml", kScriptManifest}, {"cave.scripts", kScripts}},
         "cave.scripts: line 5: text 0x111 is held by no language"},
        {"a script text only a bank outside the languages holds",
         {{"archive.yaml", kScriptManifest},
          {"cave.scripts", kScripts},
          {"extra.yaml", "texts:\n  0x111: x\n"}},
         "text 0x111 is held by no language"},
        {"a script command short of its arguments",
         {{"archive.yaml", kScriptManifest}, {"cave.scripts", "script 0\n  move_object 1 2 3\n"}},
         "cave.scripts: line 2: OP_MOVE_OBJECT takes 4 argument(s), not 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PackRun run = pack(c.files);
        // Exit status 1 is the packer's own refusal; -1 would mean it was ended by a signal.
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
        // A refusal must leave nothing at the output path, not even an archive written in part.
        EXPECT_FALSE(fs::exists(run.output));
    }
}

}  // namespace
