// Image resources are attribute lists in the archive: any bytes, under any of the eight image
// types, must create a surface or fail, whatever keys and values they hold, with the ids of keys
// 11, 12 and 14 resolved against a small archive of PNG, BMP, palette and image entries. The
// first input byte picks the resource type; the rest is the stored list.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "app/resource_types.h"
#include "core/io/input_stream.h"
#include "core/io/memory_input_stream.h"
#include "core/resources/archive.h"
#include "core/resources/data_blob.h"
#include "core/resources/resource_id.h"
#include "core/resources/resource_manager.h"
#include "graphics/codecs/image_decoder.h"
#include "graphics/codecs/palette.h"
#include "graphics/pixels/surface.h"
#include "pack/writers/archive_writer.h"
#include "pack/writers/image_writer.h"
#include "pack/writers/index_writer.h"
#include "support/archive_image.h"
#include "surface_attributes_fixture.h"

namespace {

// The ids of the small archive; seeds name them.
constexpr std::uint32_t kPalettePng = 2000;
constexpr std::uint32_t kRgbaPng = 2001;
constexpr std::uint32_t kBmp = 2002;
constexpr std::uint32_t kRawPalette = 2003;
constexpr std::uint32_t kChunkPalette = 2004;
constexpr std::uint32_t kImage = 2005;

// A list may ask for a surface of up to 65535 x 65535; larger than the renderer's 2048 a side,
// such inputs only spend the run zeroing memory, so they are skipped.
constexpr std::uint32_t kMaxSide = 2048;
constexpr std::size_t kPairBytes = 8;

bool asksForAHugeSurface(const std::uint8_t* data, std::size_t size) {
    for (std::size_t at = 0; at + kPairBytes <= size; at += kPairBytes) {
        std::uint32_t key = 0;
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) {
            key = key << 8 | data[at + static_cast<std::size_t>(i)];
            value = value << 8 | data[at + 4 + static_cast<std::size_t>(i)];
        }
        if ((key == SURFACE_ATTR_WIDTH || key == SURFACE_ATTR_HEIGHT) && value > kMaxSide) return true;
    }
    return false;
}

constexpr std::uint32_t kImageTypes[] = {
    RES_TYPE_SURFACE_DD_0, RES_TYPE_SURFACE_SW_0, RES_TYPE_SURFACE_DD_1,   RES_TYPE_SURFACE_SW_1,
    RES_TYPE_SURFACE_DD_2, RES_TYPE_SURFACE_DD_3, RES_TYPE_SURFACE_AUTO_0, RES_TYPE_SURFACE_AUTO_1};

pack::Bytes smallArchive() {
    pack::ArchiveWriter writer;
    writer.add(RES_INDEX_TABLE, TYPE_DATA_BLOB,
               pack::indexResource(pack::IndexTable{}).value_or(pack::Bytes{}));

    pack::PngSource indexed;
    indexed.width = 6;
    indexed.height = 4;
    indexed.color = pack::PngColor::Palette;
    indexed.palette = {0x00ff00ff, 0xff102030, 0xff405060, 0xff708090};
    for (std::uint32_t i = 0; i < 24; ++i) indexed.rows.push_back(static_cast<std::uint8_t>(i % 4));
    writer.add(kPalettePng, RES_TYPE_PNG, pack::pngData(indexed).value_or(pack::Bytes{}));

    pack::PngSource rgba;
    rgba.width = 5;
    rgba.height = 3;
    rgba.color = pack::PngColor::Rgba;
    for (std::uint32_t i = 0; i < 60; ++i) rgba.rows.push_back(static_cast<std::uint8_t>(i * 37));
    writer.add(kRgbaPng, RES_TYPE_PNG, pack::pngData(rgba).value_or(pack::Bytes{}));

    pack::BmpSource bmp;
    bmp.width = 7;
    bmp.height = 2;
    bmp.bitsPerPixel = 4;
    bmp.palette = {0xff00ff, 0x112233, 0x445566};
    for (std::uint32_t i = 0; i < 14; ++i) bmp.pixels.push_back(static_cast<std::uint8_t>(i % 3));
    writer.add(kBmp, RES_TYPE_BMP, pack::bmpData(bmp).value_or(pack::Bytes{}));

    pack::Bytes raw;
    for (std::uint32_t i = 0; i < 8; ++i) pack::putU32(raw, 0x00203040 * i);
    writer.add(kRawPalette, RES_TYPE_PALETTE_RAW, raw);
    const pack::Bytes chunks = {0, 0, 0, 6, 'P', 'L', 'T', 'E', 1, 2, 3, 4, 5, 6, 0, 0, 0, 0};
    writer.add(kChunkPalette, RES_TYPE_PALETTE_CHUNKS, chunks);
    writer.add(
        kImage, RES_TYPE_SURFACE_AUTO_0,
        pack::imageAttributeList({{{pack::IMAGE_KEY_COLOR_FORMAT, 0}, {pack::IMAGE_KEY_DATA, kPalettePng}}}));
    return writer.build();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const pack::Bytes smallImage = smallArchive();
    const std::uint32_t type = kImageTypes[data[0] % std::size(kImageTypes)];
    ++data;
    --size;
    if (asksForAHugeSurface(data, size)) return 0;

    const fake::ArchiveImage image(smallImage);
    imagefuzz::FuzzEngine engine;
    ResourceArchive archive;
    if (engine.init()) {
        engine.m_resourceManager = {new ResourceManager(getResourceHandlerFactory), deleteResourceManager};
        ResourceManager& manager = *engine.m_resourceManager;
        if (fake::openArchive(archive, manager)) {
            // Loaded, so that keys 11 and 12 find something to name.
            Resource* held = nullptr;
            manager.acquireById(kRawPalette, held);
            manager.acquireById(kChunkPalette, held);
            manager.acquireById(kImage, held);

            MemoryInputStream leaf;
            if (size > 0) leaf.attach(data, static_cast<std::uint32_t>(size));
            InputStream window;
            window.openWindow(&leaf, static_cast<std::uint32_t>(size));
            SoftwareSurface surface;
            if (surface.load(&window, type)) imagefuzz::touchPixels(surface);
        }
    }
    engine.shutdown();
    return 0;
}
