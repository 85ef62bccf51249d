// Images packed from content: the archive the build packs carries the health icon, which loads as
// a surface; and the packer's image and png kinds, run on small content folders, pack what loads
// and refuse what would not.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/resource_types.h"
#include "core/resources/archive.h"
#include "core/resources/resource_manager.h"
#include "graphics/pixels/surface_fixture.h"
#include "graphics/pixels/surface_resource.h"
#include "image_fixture.h"

using namespace imagetest;

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kHealthIcon = 486;

// The packer and the built archive are looked up beside the test binary, so the tests do not
// depend on the working directory.
fs::path binaryFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

// A file that cannot be opened reads as empty bytes, with no error of its own.
Bytes readHostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Entry 40 is the image that gets loaded; its source names entry 41, the png that holds the
// pixels, through its data key.
const std::string kManifest = R"(entries:
  - {id: 878, kind: index, source: index.yaml}
  - {id: 1100, kind: texts, source: en.yaml}
  - {id: 40, kind: image, source: image.yaml}
  - {id: 41, kind: png, source: picture.yaml, compress: true}
)";
const std::string kIndex = "languages:\n  - {code: en, name: English, bank: 1100}\n";
const std::string kTexts = "texts:\n  1: one\n";
// The size has to agree with the 3 x 2 picture below, or the packer refuses the image.
const std::string kImage = "data: 41\nattributes:\n  width: 3\n  height: 2\n";
const std::string kPicture = R"(colors:
  ".": transparent
  "a": "#ff0000"
  "b": "#00ff80"
pixels: |
  ab.
  .ba
)";

// Gives each test a resource manager and a temporary folder of its own. A test calls pack() to run
// the real packer on the host's disk, then open() to hand the resulting bytes to the manager, then
// image() to load an entry from them.
class ImageContentTest : public SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        m_engine.m_resourceManager = {new ResourceManager(getResourceHandlerFactory), deleteResourceManager};
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders. Only the path is set here; pack() creates the folder.
        m_folder =
            fs::temp_directory_path() / ("tessak-images-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
    }
    void TearDown() override {
        // The manager was opened on a pointer to m_archive, so it goes before the archive is
        // closed.
        m_engine.m_resourceManager.reset();
        m_archive.close();
        fs::remove_all(m_folder);
        SurfaceTest::TearDown();
    }

    bool open(const Bytes& archive) {
        // The archive's bytes go into the test platform's file store, from which m_archive opens
        // them by name, so nothing is read from the host's disk here.
        m_platform.files.putFile(u"tessak.big", archive);
        return m_archive.open(u"tessak.big") &&
               m_engine.m_resourceManager->open(&m_archive, RESOURCE_MAP_BUCKET_HINT,
                                                RESOURCE_MAP_ENTRY_BLOCKS, true);
    }

    // Needs a successful open() first. The result of the lookup is not checked here; callers
    // assert that the surface is not null.
    Surface* image(std::uint32_t id) {
        Resource* resource = nullptr;
        m_engine.m_resourceManager->acquireById(id, resource);
        return payloadOf<ImageResource>(resource);
    }

    // Runs the packer on the default folder with some files replaced; the errors it printed, and
    // the archive when it made one.
    std::string pack(const std::map<std::string, std::string>& overrides, Bytes& archive) {
        std::map<std::string, std::string> files = {{"archive.yaml", kManifest},
                                                    {"index.yaml", kIndex},
                                                    {"en.yaml", kTexts},
                                                    {"image.yaml", kImage},
                                                    {"picture.yaml", kPicture}};
        // An override replaces a default file of the same name, and a new name would add a file.
        for (const auto& [name, content] : overrides) files[name] = content;
        const fs::path content = m_folder / "content";
        // Clearing the folder also removes the archive and errors of an earlier pack() in the same
        // test, so a failed run cannot pass off the old archive as its own.
        fs::remove_all(m_folder);
        fs::create_directories(content);
        // Each stream is a temporary that closes at the end of its statement, so the contents are
        // on disk before the packer starts.
        for (const auto& [name, text] : files) std::ofstream(content / name, std::ios::binary) << text;
        const fs::path output = m_folder / "tessak.big";
        // The quotes keep paths with spaces whole, and the packer's error output goes to a file
        // that is read back below.
        const std::string command = "'" + (binaryFolder() / "tessak_pack").string() + "' '" +
                                    content.string() + "' '" + output.string() + "' 2>'" +
                                    (m_folder / "errors").string() + "'";
        const int status = std::system(command.c_str());
        archive = fs::exists(output) ? readHostFile(output) : Bytes{};
        const Bytes errors = readHostFile(m_folder / "errors");
        // std::system returns a wait status, not an exit code; a packer ended by a signal counts
        // as failed too.
        const bool packed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::string result;
        // The prefix keeps the result non-empty even when the packer printed nothing, so an empty
        // string means success and nothing else.
        if (!packed) result.append("failed: ").append(errors.begin(), errors.end());
        return result;
    }

    // Destroyed before the inherited m_engine, which is why TearDown resets the manager
    // explicitly.
    ResourceArchive m_archive;
    fs::path m_folder;
};

TEST_F(ImageContentTest, TheArchiveCarriesTheHealthIcon) {
    ASSERT_TRUE(open(readHostFile(binaryFolder() / "tessak.big")));
    Surface* icon = image(kHealthIcon);
    ASSERT_NE(icon, nullptr);
    std::int32_t width = 0;
    std::int32_t height = 0;
    ASSERT_TRUE(icon->getSize(width, height));
    EXPECT_EQ(width, 12);
    EXPECT_EQ(height, 10);
    EXPECT_EQ(icon->getFormat(), pf::r5g6b5);
    const std::vector<std::uint32_t> pixels = pixelsOf(*icon);
    // Its corners show through the keyed blitters; its middle is the heart's red.
    EXPECT_EQ(pixels[0], COLOR_KEY_R5G6B5);
    EXPECT_EQ(pixels[11], COLOR_KEY_R5G6B5);
    // Pixels are stored row by row, 12 to a row: this is the bottom left corner, and 4 * 12 + 6 is
    // column 6 of row 4.
    EXPECT_EQ(pixels[9 * 12], COLOR_KEY_R5G6B5);
    EXPECT_EQ(pixels[4 * 12 + 6], asR5G6B5(0xd8283c));
}

TEST_F(ImageContentTest, ThePackerPacksAPictureAndItsImage) {
    Bytes archive;
    ASSERT_EQ(pack({}, archive), "");
    ASSERT_TRUE(open(archive));
    Surface* surface = image(40);
    ASSERT_NE(surface, nullptr);
    // Transparent pixels come out as the colour key, and 0x00ff80 packs to 63 << 5 | 16 = 0x07f0.
    EXPECT_EQ(pixelsOf(*surface), (std::vector<std::uint32_t>{0xf800, asR5G6B5(0x00ff80), COLOR_KEY_R5G6B5,
                                                              COLOR_KEY_R5G6B5, asR5G6B5(0x00ff80), 0xf800}));

    // Kept as a palette image, its entries are the picture's colours, the transparent one hidden.
    ASSERT_EQ(pack({{"image.yaml", "data: 41\nattributes: {color_format: 0}\n"}}, archive), "");
    // A fresh manager takes the second archive, so entry 40 cannot be answered from the surface
    // loaded above. It is replaced before open() reopens m_archive, which the old manager still
    // pointed to.
    m_engine.m_resourceManager.reset(new ResourceManager(getResourceHandlerFactory));
    ASSERT_TRUE(open(archive));
    Surface* kept = image(40);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getFormat(), pf::p256x8r8g8b8);
    // The indices follow the picture's colour names: 0 is the transparent ".", 1 is "a" and 2 is
    // "b", so the row "ab." reads 1, 2, 0.
    EXPECT_EQ(pixelsOf(*kept), (std::vector<std::uint32_t>{1, 2, 0, 0, 2, 1}));
    // The hidden entry is the magenta key with alpha 0, while visible entries have alpha 0xff.
    EXPECT_EQ(kept->palette()[0], 0x00ff00ffu);
    EXPECT_EQ(kept->palette()[1], 0xffff0000u);
}

// Each case replaces one file of a content folder that otherwise packs. Looking for part of the
// message shows that the packer refused for the intended reason, and a refusal must leave no
// archive behind.
TEST_F(ImageContentTest, ThePackerRefusesImagesTheProgramWouldNotLoad) {
    const struct {
        const char* name;
        std::map<std::string, std::string> files;
        const char* reason;
    } cases[] = {
        {"no such entry", {{"image.yaml", "data: 42\n"}}, "no png entry"},
        {"data that is no png", {{"image.yaml", "data: 1100\n"}}, "no png entry"},
        {"wrong size", {{"image.yaml", "data: 41\nattributes: {width: 2}\n"}}, "the size must be"},
        {"size not turned",
         {{"image.yaml", "data: 41\nattributes: {width: 3, height: 2, orientation: 3}\n"}},
         "the size must be"},
        {"orientation", {{"image.yaml", "data: 41\nattributes: {orientation: 7}\n"}}, "orientation"},
        {"unknown attribute", {{"image.yaml", "data: 41\nattributes: {palette: 3}\n"}}, "does not know"},
        {"no data", {{"image.yaml", "attributes: {width: 3}\n"}}, "'data'"},
        {"uneven rows", {{"picture.yaml", "colors: {a: '#000000'}\npixels: |\n  aa\n  a\n"}}, "same width"},
        {"unnamed colour",
         {{"picture.yaml", "colors: {a: '#000000'}\npixels: |\n  ab\n"}},
         "no colour is named"},
        {"bad colour", {{"picture.yaml", "colors: {a: 'red'}\npixels: |\n  a\n"}}, "#rrggbb"},
    };
    for (const auto& c : cases) {
        Bytes archive;
        const std::string result = pack(c.files, archive);
        EXPECT_NE(result.find(c.reason), std::string::npos) << c.name << ": " << result;
        EXPECT_TRUE(archive.empty()) << c.name;
    }
}

// The lists are checked against a 4 x 2 image. Data must be given exactly once, and a size must
// match the image after turning: orientation 3 swaps the sides, so a width of 2 is right there.
// The long accepted list has twelve entries, as many as the refused one of repeated data keys, so
// it is not the length that is refused.
TEST(ImageWriter, ListsAreCheckedAgainstTheImage) {
    using pack::ImageAttribute;
    const struct {
        std::vector<ImageAttribute> list;
        bool accepted;
    } cases[] = {
        {{{pack::IMAGE_KEY_DATA, 5}}, true},
        {{}, false},
        {{{pack::IMAGE_KEY_DATA, 5}, {pack::IMAGE_KEY_DATA, 6}}, false},
        {{{pack::IMAGE_KEY_DATA, 5}, {0, 0}}, false},
        {{{pack::IMAGE_KEY_DATA, 5}, {pack::IMAGE_KEY_PRIMARY, 0}}, false},
        {{{pack::IMAGE_KEY_DATA, 5}, {pack::IMAGE_KEY_KEEP_ALPHA, 1}}, false},
        {{{pack::IMAGE_KEY_DATA, 5}, {pack::IMAGE_KEY_DATA_TYPE, 1}}, false},
        {{{pack::IMAGE_KEY_DATA, 5}, {pack::IMAGE_KEY_WIDTH, 4}, {pack::IMAGE_KEY_HEIGHT, 2}}, true},
        {{{pack::IMAGE_KEY_DATA, 5}, {pack::IMAGE_KEY_WIDTH, 2}, {pack::IMAGE_KEY_ORIENTATION, 3}}, true},
        {std::vector<ImageAttribute>(12, {pack::IMAGE_KEY_DATA, 5}), false},
        {{{pack::IMAGE_KEY_DATA, 5},
          {pack::IMAGE_KEY_COLOR_KEY, 0xffff00ff},
          {pack::IMAGE_KEY_COLOR_FORMAT, 0},
          {pack::IMAGE_KEY_KEEP_PALETTE, 1},
          {pack::IMAGE_KEY_OPTION, 1},
          {pack::IMAGE_KEY_ORIENTATION, 6},
          {pack::IMAGE_KEY_WIDTH, 2},
          {pack::IMAGE_KEY_HEIGHT, 4},
          {pack::IMAGE_KEY_MIPMAPPED, 0},
          {pack::IMAGE_KEY_DEPTH_FORMAT, 0},
          {pack::IMAGE_KEY_STENCIL_FORMAT, 0},
          {99, 0}},
         true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        std::string why;
        EXPECT_EQ(pack::checkImageAttributes(cases[i].list, 4, 2, &why), cases[i].accepted)
            << i << ": " << why;
    }
    const Bytes png = rgbPng(sampleArt(), false);
    EXPECT_EQ(pack::pngSize(png), std::make_pair(5u, 3u));
    // Twenty bytes hold the signature, the IHDR chunk's length and tag, and the width, but end
    // just before the height.
    EXPECT_FALSE(pack::pngSize(Bytes(png.begin(), png.begin() + 20)));
}

}  // namespace
