// Images, BMP images and palettes as resources: attribute lists in an archive, acquired through
// the resource manager, which creates their surfaces from the PNG or BMP entries they name.
#include "graphics/pixels/surface_resource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/resource_types.h"
#include "core/resources/archive.h"
#include "core/resources/data_blob.h"
#include "core/resources/resource_id.h"
#include "core/resources/resource_manager.h"
#include "graphics/codecs/bmp_image.h"
#include "graphics/codecs/image_decoder.h"
#include "graphics/codecs/image_fixture.h"
#include "graphics/codecs/palette.h"
#include "graphics/pixels/surface_fixture.h"
#include "pack/writers/archive_writer.h"
#include "pack/writers/image_writer.h"
#include "pack/writers/index_writer.h"

using namespace imagetest;
using pack::ImageAttribute;

namespace {

// Entries holding image or palette data, which the lists below name by id. kMissing is never
// written to the archive.
constexpr std::uint32_t kPng = 2000;
constexpr std::uint32_t kPalettePng = 2001;
constexpr std::uint32_t kBmp = 2002;
constexpr std::uint32_t kRawPalette = 2003;
constexpr std::uint32_t kMissing = 2099;

// Image list entries, each an id of its own.
struct ListEntry {
    std::uint32_t id;
    std::uint32_t type;
    std::vector<ImageAttribute> attributes;
};

// Entries that are attribute lists; loading one of these makes an ImageResource with a surface.
constexpr std::uint32_t kImage = 100;
constexpr std::uint32_t kTooLong = 101;
constexpr std::uint32_t kKeepPalette = 102;
constexpr std::uint32_t kFlatPalette = 103;
constexpr std::uint32_t kOutsidePalette = 104;
constexpr std::uint32_t kShared = 105;
constexpr std::uint32_t kSharedAndData = 106;
constexpr std::uint32_t kNoData = 107;
constexpr std::uint32_t kBmpImage = 108;
constexpr std::uint32_t kSoftware1 = 109;
constexpr std::uint32_t kDirectDraw = 110;
constexpr std::uint32_t kSizes = 111;

// Builds a small archive in memory, opens a resource manager on it and lets the tests acquire
// entries by id. Nothing is loaded in advance, so each test decides which resources are present
// when another one looks for them.
class ImageResourceTest : public SurfaceTest {
protected:
    // The base class comes first: it registers the blitters and the display that surfaces need
    // once they are created. The manager is stored in the engine, with its own deleter, and
    // m_manager is only a borrowed pointer to it.
    void SetUp() override {
        SurfaceTest::SetUp();
        m_engine.m_resourceManager = {new ResourceManager(getResourceHandlerFactory), deleteResourceManager};
        m_manager = m_engine.m_resourceManager.get();
        ASSERT_TRUE(open(archive()));
    }
    // The manager goes first, while the archive it was opened on is still open and the display is
    // still set for the surfaces it releases.
    void TearDown() override {
        m_engine.m_resourceManager.reset();
        m_archive.close();
        SurfaceTest::TearDown();
    }

    Bytes archive() {
        pack::IndexTable table;
        pack::ArchiveWriter writer;
        writer.add(RES_INDEX_TABLE, TYPE_DATA_BLOB, pack::indexResource(table).value());
        writer.add(kPng, RES_TYPE_PNG, rgbPng(m_art, false));
        writer.add(kPalettePng, RES_TYPE_PNG, palettePng(m_indexed, 8), {true});
        writer.add(kBmp, RES_TYPE_BMP, indexedBmp(m_indexed, 8));
        Bytes raw;
        // Entry i has the channels i, 2i and 3i, so entry 5 is 0x00050a0f. At 15 the largest
        // channel is 45, so nothing carries into its neighbour and the 16 colours stay distinct.
        for (std::uint32_t i = 0; i < 16; ++i) pack::putU32(raw, 0x00010203 * i);
        writer.add(kRawPalette, RES_TYPE_PALETTE_RAW, raw);
        // The key is valid and repeated; what is tested is the length of the list.
        const std::vector<ImageAttribute> thirteen(13, ImageAttribute{pack::IMAGE_KEY_WIDTH, 5});
        const ListEntry lists[] = {
            {kImage, RES_TYPE_SURFACE_AUTO_0, {{pack::IMAGE_KEY_DATA, kPng}}},
            {kTooLong, RES_TYPE_SURFACE_AUTO_0, thirteen},
            {kKeepPalette,
             RES_TYPE_SURFACE_AUTO_0,
             {{pack::IMAGE_KEY_COLOR_FORMAT, 0}, {pack::IMAGE_KEY_DATA, kPalettePng}}},
            {kFlatPalette,
             RES_TYPE_SURFACE_AUTO_0,
             {{pack::IMAGE_KEY_COLOR_FORMAT, 0xffffffff}, {pack::IMAGE_KEY_DATA, kPalettePng}}},
            {kOutsidePalette,
             RES_TYPE_SURFACE_SW_0,
             {{pack::IMAGE_KEY_PALETTE, kRawPalette}, {pack::IMAGE_KEY_DATA, kPalettePng}}},
            {kShared, RES_TYPE_SURFACE_SW_0, {{pack::IMAGE_KEY_SHARE, kImage}}},
            {kSharedAndData,
             RES_TYPE_SURFACE_SW_0,
             {{pack::IMAGE_KEY_SHARE, kImage}, {pack::IMAGE_KEY_DATA, kPng}}},
            {kNoData, RES_TYPE_SURFACE_SW_0, {{pack::IMAGE_KEY_DATA, kMissing}}},
            {kBmpImage, RES_TYPE_SURFACE_AUTO_1, {{pack::IMAGE_KEY_DATA, kBmp}}},
            {kSoftware1, RES_TYPE_SURFACE_SW_1, {{pack::IMAGE_KEY_DATA, kPng}}},
            {kDirectDraw, RES_TYPE_SURFACE_DD_0, {{pack::IMAGE_KEY_DATA, kPng}}},
            {kSizes,
             RES_TYPE_SURFACE_SW_0,
             {{pack::IMAGE_KEY_WIDTH, 5},
              {pack::IMAGE_KEY_HEIGHT, 3},
              {pack::IMAGE_KEY_COLOR_FORMAT, pf::a8r8g8b8}}},
        };
        for (const ListEntry& list : lists)
            writer.add(list.id, list.type, pack::imageAttributeList(list.attributes));
        return writer.build();
    }

    // The archive can only be opened once its file exists, and the manager only once the archive
    // is open; the && keeps that order and stops at the first failure.
    bool open(const Bytes& bytes) {
        m_platform.files.putFile(u"tessak.big", bytes);
        return m_archive.open(u"tessak.big") &&
               m_manager->open(&m_archive, RESOURCE_MAP_BUCKET_HINT, RESOURCE_MAP_ENTRY_BLOCKS, true);
    }

    // Acquires an id and returns its surface, or null if the acquire failed. A first acquire
    // reports Loaded and a repeated one AlreadyLoaded, so a test that asks twice has to pass the
    // second result. The check does not stop the test, hence the null checks at the callers.
    Surface* image(std::uint32_t id, ResourceResult expected = ResourceResult::Loaded) {
        Resource* resource = nullptr;
        EXPECT_EQ(m_manager->acquireById(id, resource), expected) << "image " << id;
        return payloadOf<ImageResource>(resource);
    }

    // Widens the 8-bit indices to the 32-bit words pixelsOf returns, so that the two can be
    // compared directly.
    std::vector<std::uint32_t> indicesOfArt() const {
        return std::vector<std::uint32_t>(m_indexed.indices.begin(), m_indexed.indices.end());
    }

    const Art m_art = sampleArt();
    const IndexedArt m_indexed = sampleIndexedArt(40);
    ResourceArchive m_archive;
    ResourceManager* m_manager = nullptr;
};

TEST_F(ImageResourceTest, AnImageDecodesTheEntryItNames) {
    Surface* surface = image(kImage);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->isCreated());
    EXPECT_EQ(surface->getKind(), SURFACE_KIND_SOFTWARE);
    // The list names no format, so the surface takes the display's, r5g6b5, and the art has to be
    // narrowed before comparing.
    std::vector<std::uint32_t> want;
    for (std::uint32_t c : m_art.pixels) want.push_back(asR5G6B5(c));
    EXPECT_EQ(pixelsOf(*surface), want);

    // The BMP one, compressed entries and the second software type read the same way.
    ASSERT_NE(image(kBmpImage), nullptr);
    std::vector<std::uint32_t> colors;
    for (std::uint8_t index : m_indexed.indices) colors.push_back(asR5G6B5(m_indexed.palette[index]));
    // Already acquired above, so this call hands back the loaded surface.
    EXPECT_EQ(pixelsOf(*image(kBmpImage, ResourceResult::AlreadyLoaded)), colors);
    ASSERT_NE(image(kSoftware1), nullptr);

    // A list of 13 pairs makes a resource whose surface was never created.
    Surface* tooLong = image(kTooLong);
    ASSERT_NE(tooLong, nullptr);
    // A surface pointer alone does not prove there are pixels; isCreated has to be asked as well.
    EXPECT_FALSE(tooLong->isCreated());

    // A size and format and no image data: a blank surface.
    Surface* blank = image(kSizes);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->getFormat(), pf::a8r8g8b8);
    // 5 by 3 pixels, all zero.
    EXPECT_EQ(pixelsOf(*blank), std::vector<std::uint32_t>(15, 0));
}

// Three cases differ here: without a format attribute an image takes the screen's format, 0 keeps
// the palette and its indices, and 0xffffffff asks for the screen's format explicitly.
TEST_F(ImageResourceTest, FormatZeroKeepsPalettesAndMinusOneDoesNot) {
    Surface* kept = image(kKeepPalette);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getFormat(), pf::p256x8r8g8b8);
    // A pixel is one byte in this format, so what is read back is the index, not a colour.
    EXPECT_EQ(pixelsOf(*kept), indicesOfArt());
    Surface* flat = image(kFlatPalette);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->getFormat(), pf::r5g6b5);
}

TEST_F(ImageResourceTest, APaletteResourceStandsInForTheFilesPalette) {
    // Not loaded yet: the list names no palette, and the file's own is used.
    Surface* own = image(kOutsidePalette);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(pixelsOf(*own)[1], asR5G6B5(m_indexed.palette[m_indexed.indices[1]]));
    // The surface has to go before the second attempt: while it is loaded, another acquire would
    // return the one decoded with the file's own palette.
    ASSERT_TRUE(m_manager->releaseById(kOutsidePalette));

    // Acquiring the palette is what makes it visible to the image list; naming its id does not
    // load it.
    Resource* palette = nullptr;
    ASSERT_EQ(m_manager->acquireById(kRawPalette, palette), ResourceResult::Loaded);
    ASSERT_NE(payloadOf<PaletteResource>(palette), nullptr);
    EXPECT_EQ(payloadOf<PaletteResource>(palette)->count(), 16u);
    Surface* outside = image(kOutsidePalette);
    ASSERT_NE(outside, nullptr);
    // The image is decoded through the 16 outside colours. Its indices stay as they are, so one
    // beyond the palette's end, such as 16, has no colour and comes out as 0.
    std::vector<std::uint32_t> want;
    for (std::uint8_t index : m_indexed.indices) {
        want.push_back(index < 16 ? asR5G6B5(0x00010203 * index) : 0);
    }
    EXPECT_EQ(pixelsOf(*outside), want);
}

TEST_F(ImageResourceTest, SharingNamesALoadedImage) {
    // Sharing does not load the source by itself. The failure leaves nothing behind, and the same
    // id loads further down once kImage is there.
    EXPECT_EQ(image(kShared, ResourceResult::Failed), nullptr) << "nothing loaded to share";
    Surface* source = image(kImage);
    ASSERT_NE(source, nullptr);
    Surface* shared = image(kShared);
    ASSERT_NE(shared, nullptr);
    // The shared surface refers to the source and shows its pixels, so the source must stay loaded
    // while it is in use.
    EXPECT_EQ(shared->sharedSurface(), source);
    EXPECT_EQ(pixelsOf(*shared), pixelsOf(*source));
    // Fails although kImage is loaded by now: a list may share an image or name data, not both.
    EXPECT_EQ(image(kSharedAndData, ResourceResult::Failed), nullptr);
}

TEST_F(ImageResourceTest, TypesAndEntriesThatMakeNoSurfaceFail) {
    // The list itself is present, but the data entry it names is not.
    EXPECT_EQ(image(kNoData, ResourceResult::Failed), nullptr);
    // DirectDraw surfaces are the platform display's, and this one makes none.
    EXPECT_EQ(image(kDirectDraw, ResourceResult::Failed), nullptr);
    // The automatic types need a display that says which kind it draws.
    m_display.m_kind = 0;
    EXPECT_EQ(image(kImage, ResourceResult::Failed), nullptr);
    // The automatic type now follows the display to DirectDraw, for which createPlatformSurface
    // returns null.
    m_display.m_kind = SURFACE_KIND_DIRECTDRAW;
    EXPECT_EQ(image(kImage, ResourceResult::Failed), nullptr);
    m_display.m_kind = SURFACE_KIND_SOFTWARE;
    // The same id loads once the display reports software again, so earlier failures are not
    // remembered.
    EXPECT_NE(image(kImage), nullptr);

    // Surfaces read only the image types, and only from a stream with something in it.
    const Bytes list = pack::imageAttributeList({{{pack::IMAGE_KEY_WIDTH, 2}, {pack::IMAGE_KEY_HEIGHT, 2}}});
    // A valid list, so the first refusal below is due to the type alone.
    ImageBytes bytes(list);
    SoftwareSurface surface;
    EXPECT_FALSE(surface.load(bytes.stream(), RES_TYPE_PNG));
    // With no bytes the stream is never attached.
    ImageBytes empty({});
    EXPECT_FALSE(surface.load(empty.stream(), RES_TYPE_SURFACE_SW_0));
    EXPECT_FALSE(surface.load(nullptr, RES_TYPE_SURFACE_SW_0));
    // Neither the surface nor the stream was spoiled by the refused calls; both are used again
    // here.
    EXPECT_TRUE(surface.load(bytes.stream(), RES_TYPE_SURFACE_SW_0));
}

// Runs through the types that createResource knows and checks the class made, the result of
// loading without data and, for images, the type an automatic one turns into.
TEST_F(ImageResourceTest, TheTableMakesTheImageClasses) {
    const struct {
        std::uint32_t type;
        std::uint32_t resourceClass;
        // 0 for the other classes and for the DirectDraw types, which get no surface from this
        // display.
        std::uint32_t resolved;  // what Surface::load is given, for images
    } cases[] = {
        {RES_TYPE_SURFACE_AUTO_0, ImageResource::kTypeId, RES_TYPE_SURFACE_SW_0},
        {RES_TYPE_SURFACE_AUTO_1, ImageResource::kTypeId, RES_TYPE_SURFACE_SW_1},
        {RES_TYPE_SURFACE_SW_0, ImageResource::kTypeId, RES_TYPE_SURFACE_SW_0},
        {RES_TYPE_SURFACE_SW_1, ImageResource::kTypeId, RES_TYPE_SURFACE_SW_1},
        {RES_TYPE_SURFACE_DD_0, ImageResource::kTypeId, 0},
        {RES_TYPE_SURFACE_DD_1, ImageResource::kTypeId, 0},
        {RES_TYPE_SURFACE_DD_2, ImageResource::kTypeId, 0},
        {RES_TYPE_SURFACE_DD_3, ImageResource::kTypeId, 0},
        {RES_TYPE_BMP, BmpImageResource::kTypeId, 0},
        {RES_TYPE_BMP_WITH_PALETTE, BmpImageResource::kTypeId, 0},
        {RES_TYPE_PALETTE_CHUNKS, PaletteResource::kTypeId, 0},
        {RES_TYPE_PALETTE_RAW, PaletteResource::kTypeId, 0},
        {TYPE_PALETTE, PaletteResource::kTypeId, 0},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<Resource> resource = createResource(c.type);
        ASSERT_NE(resource, nullptr) << std::hex << c.type;
        EXPECT_EQ(resource->typeId(), c.resourceClass) << std::hex << c.type;
        const bool software = c.resolved != 0;
        // Palettes and BMP images can be made empty whatever the display is; an image needs a
        // surface, and only the software kinds yield one.
        const bool makesPayload = c.resourceClass != ImageResource::kTypeId || software;
        // Without a stream the payload is made empty, an uncreated surface for the images.
        EXPECT_EQ(resource->load(1, nullptr, c.type),
                  makesPayload ? ResourceResult::MadeEmpty : ResourceResult::Failed)
            << std::hex << c.type;
        EXPECT_EQ(resource->payload() != nullptr, makesPayload);
        if (software) {
            const std::optional<ResolvedImageType> resolved = resolveImageType(c.type, SURFACE_KIND_SOFTWARE);
            ASSERT_TRUE(resolved);
            EXPECT_EQ(resolved->type, c.resolved);
            EXPECT_EQ(resolved->kind, SURFACE_KIND_SOFTWARE);
        }
    }
    // An automatic type depends on the kind passed in, and with 3 it resolves to nothing. A PNG
    // type is refused even with a valid kind, as it names data and not a surface.
    EXPECT_FALSE(resolveImageType(RES_TYPE_SURFACE_AUTO_0, 3));
    EXPECT_FALSE(resolveImageType(RES_TYPE_PNG, SURFACE_KIND_SOFTWARE));
    EXPECT_EQ(createResource(RES_TYPE_PNG), nullptr) << "PNG data is read by surfaces only";

    // createSurface makes software image surfaces only.
    EXPECT_NE(createSurface(SURFACE_KIND_SOFTWARE, SURFACE_USAGE_IMAGE, 0), nullptr);
    // Each refused call differs from the accepted one in a single argument: variant, usage or
    // kind.
    EXPECT_EQ(createSurface(SURFACE_KIND_SOFTWARE, SURFACE_USAGE_IMAGE, SURFACE_VARIANT_PLATFORM), nullptr);
    EXPECT_EQ(createSurface(SURFACE_KIND_SOFTWARE, SURFACE_USAGE_SCREEN, 0), nullptr);
    EXPECT_EQ(createSurface(SURFACE_KIND_DIRECTDRAW, SURFACE_USAGE_IMAGE, 0), nullptr);
}

TEST_F(ImageResourceTest, BmpImagesAndPalettesLoadAsTheirOwnResources) {
    Resource* bmp = nullptr;
    // Acquired directly by entry id, without an attribute list, so the result is a
    // BmpImageResource holding the decoded file and no surface.
    ASSERT_EQ(m_manager->acquire(bmp, kBmp, 0, nullptr), ResourceResult::Loaded);
    const BmpImage* held = payloadOf<BmpImageResource>(bmp);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->header().width, 5);
    // At width 5, element 1 is the second pixel of the first row, so rows() has to begin with the
    // art's first row.
    EXPECT_EQ(held->rows()[1], m_indexed.indices[1]);
    EXPECT_GT(bmp->memorySize(), 0u);
}

}  // namespace
