// Loading a sprite group through the sprite bank (request, continueLoading until done, and the
// unload that lets the next run load it again) against zlib inflating the group's compressed entry
// and libpng decoding its images straight to r5g6b5, all from an archive in memory. Before timing,
// each side checks that the bank's images hold the pixels libpng gives and its group the counts
// that were packed.
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "app/game_display.h"
#include "app/resource_types.h"
#include "core/resources/archive.h"
#include "core/resources/archive_format.h"
#include "core/resources/data_blob.h"
#include "core/resources/resource_id.h"
#include "core/resources/resource_manager.h"
#include "core/resources/typed_resources.h"
#include "core/runtime/core_services.h"
#include "core/runtime/device.h"
#include "game/sprites/sprite_bank.h"
#include "graphics/codecs/image_decoder.h"
#include "graphics/display/graphics_service.h"
#include "graphics/draw/render_context.h"
#include "graphics/pixels/surface.h"
#include "pack/writers/archive_writer.h"
#include "pack/writers/image_writer.h"
#include "pack/writers/index_writer.h"
#include "pack/writers/sprite_writer.h"
#include "support/archive_image.h"
#include "support/memory_screen.h"
#include "support/registry_engine.h"

namespace {

using pack::Bytes;

constexpr std::uint32_t kBankDataId = 2000;
constexpr std::uint32_t kGroupId = 2100;
// Image ids step by two and end at 3046, while PNG ids run from 5000 to 5023. The two ranges stay
// apart as long as kImageCount is at most 1000.
constexpr std::uint32_t kImageBase = 3000;  // image i: kImageBase + 2i, its PNG kPngBase + i
constexpr std::uint32_t kPngBase = 5000;
constexpr std::uint32_t kImageCount = 24;
constexpr std::uint32_t kImageSide = 32;

// A sprite-like picture as the packer stores one: a byte an index into the game's palette of 24
// colours, whose entry 0 is the colour key, in flat bands as drawn art has them.
constexpr std::uint32_t kPaletteSize = 24;
constexpr int kIndexBits = 8;

// Entry 0 becomes 0xf81f in r5g6b5. The others take the low 24 bits of a product that cannot
// overflow for 24 entries: entry 1 is 0x10a0c3 * 7 = 0x746555, stored as 0xff746555.
std::vector<std::uint32_t> palette() {
    std::vector<std::uint32_t> out{0xffff00ff};
    for (std::uint32_t i = 1; i < kPaletteSize; ++i)
        out.push_back(0xff000000 | (i * 0x10a0c3u * 7 & 0xffffff));
    return out;
}

// Bands are 4 pixels wide and 3 high, and the seed shifts them through the palette: at x = 5, y =
// 7 with seed 3 the index is 1 + 2 + 3 = 6. Seeds below kPaletteSize all give different pictures,
// so an image loaded into the wrong slot shows up in the comparison.
Bytes imageRows(std::uint32_t seed) {
    Bytes rows;
    for (std::uint32_t y = 0; y < kImageSide; ++y) {
        for (std::uint32_t x = 0; x < kImageSide; ++x)
            rows.push_back(static_cast<std::uint8_t>((x / 4 + y / 3 + seed) % kPaletteSize));
    }
    return rows;
}

// The PNGs are kept beside the archive as well as in it, so libpng's side reads them without a
// look-up. partCount is what the loaded group must report.
struct Fixture {
    Bytes archive;
    std::vector<Bytes> pngs;
    std::uint16_t partCount = 0;
};

const Fixture& fixture() {
    // Built once, on the first call, and then shared by every Stage and by the reference side, so
    // packing never falls inside a timed loop after the first Stage exists.
    static const Fixture built = [] {
        Fixture f;
        pack::ArchiveWriter writer;
        writer.add(RES_INDEX_TABLE, TYPE_DATA_BLOB, *pack::indexResource({}));
        writer.add(RES_SPRITE_BANK_INDEX & RES_ID_INDEX_MASK, RES_TYPE_U32_TABLE,
                   pack::spriteBankIndex({kBankDataId, kGroupId, kImageBase}));
        pack::SpriteBankData bank;
        pack::SpriteGroup group;
        pack::SpriteVariant all;
        // Image, image module and part i all refer to one another by the same index, so the bank's
        // images[i] can be compared directly with pngs[i].
        for (std::uint16_t i = 0; i < kImageCount; ++i) {
            bank.images.push_back({i, -1});
            bank.imageModules.push_back({i, 0, 0});
            all.imageModules.push_back(i);
            group.parts.push_back({{{i, 0, 0}}});
            const std::uint32_t pngId = kPngBase + i;
            Bytes png = *pack::pngData({kImageSide,
                                        kImageSide,
                                        pack::PngColor::Palette,
                                        kIndexBits,
                                        false,
                                        palette(),
                                        {},
                                        imageRows(i)});
            const pack::ImageAttribute list[] = {{pack::IMAGE_KEY_WIDTH, kImageSide},
                                                 {pack::IMAGE_KEY_HEIGHT, kImageSide},
                                                 {pack::IMAGE_KEY_DATA, pngId}};
            writer.add(kImageBase + 2U * i, RES_TYPE_SURFACE_AUTO_0, pack::imageAttributeList(list));
            writer.add(pngId, RES_TYPE_PNG, png);
            // The move has to come after writer.add, which still needs the bytes; moved any
            // earlier, the archive would get an empty PNG.
            f.pngs.push_back(std::move(png));
        }
        // Neighbouring parts are paired into frames: i runs 0, 2, ... 22, which gives 12 frames,
        // and the bound keeps i + 1 a valid part.
        for (std::uint16_t i = 0; i + 1U < kImageCount; i += 2)
            group.frames.push_back({{{i, 0, 0}, {static_cast<std::uint16_t>(i + 1), 8, 0}}});
        group.animations.push_back({0, {{0, 10}, {1, 10}, {2, 10}}});
        group.variants.push_back(all);
        // Has to be set before spriteBankData writes the bank out; Stage counts as ready only if
        // the loaded bank reports this same number.
        bank.groupCount = 1;
        f.partCount = static_cast<std::uint16_t>(group.parts.size());
        writer.add(kBankDataId, TYPE_DATA_BLOB, *pack::spriteBankData(bank), {true});
        // inflateGroup reads this entry as two sizes followed by a zlib stream, so the group must
        // stay packed with the compression flag.
        writer.add(kGroupId, TYPE_DATA_BLOB, *pack::spriteGroup(group, bank), {true});
        f.archive = writer.build();
        return f;
    }();
    return built;
}

// The engine's registry and pools, a graphics service over a screen of memory, the render
// context, and the resource manager over the fixture's archive served from memory.
class Stage {
public:
    // The platform goes in first, because the engine and the archive reach their files and screen
    // through it. Any step that fails returns early with m_ready still false; the object is
    // constructed all the same, so the destructor runs.
    Stage() : m_image(fixture().archive) {
        m_platform.files = &m_image;
        m_platform.screen = &m_screen;
        m_previous = &platform::current();
        platform::install(&m_platform);
        if (!m_engine.init()) return;
        createBlockPools();
        m_device = createDevice();
        m_engine.m_resourceManager = {new ResourceManager(getResourceHandlerFactory), deleteResourceManager};
        GraphicsService* graphics = getGraphicsService();
        RenderContext* context = getRenderContext();
        if (!fake::openArchive(m_archive, *m_engine.m_resourceManager) || graphics == nullptr ||
            !graphics->init(GAME_APP_DISPLAY_ATTRIBUTES) || context == nullptr || !context->open())
            return;
        graphics->setSurfaceKind(context->getSurfaceKind());
        m_bank = getSpriteBank();
        if (m_bank != nullptr) m_bank->init();
        // A bank that reports the one packed group shows that its index and its data were both
        // found in the archive.
        m_ready = m_bank != nullptr && m_bank->groupCount() == 1;
    }
    // Takes things down from the users to what they use: bank, context, graphics, manager,
    // archive, device, pools, engine. The previous platform is put back last but before the
    // members die, since m_platform points at m_image and m_screen.
    ~Stage() {
        delete m_bank;
        if (RenderContext* context = getRenderContext()) {
            context->close();
            delete context;
        }
        if (GraphicsService* graphics = getGraphicsService()) graphics->shutdown();
        m_engine.m_resourceManager.reset();
        m_archive.close();
        m_device.reset();
        destroyBlockPools();
        m_engine.shutdown();
        platform::install(m_previous);
    }

    bool ready() const { return m_ready; }
    // Valid only once ready() has returned true; before that m_bank may be null.
    SpriteBank& bank() { return *m_bank; }

private:
    fake::ArchiveImage m_image;
    fake::MemoryScreen m_screen{480, 640};
    platform::Platform m_platform;
    platform::Platform* m_previous = nullptr;
    RegistryEngine m_engine;
    std::unique_ptr<Device> m_device;
    ResourceArchive m_archive;
    // Comes from getSpriteBank, but is deleted by this class.
    SpriteBank* m_bank = nullptr;
    bool m_ready = false;
};

// Loads in budgeted slices run back to back, so the time taken is that of the whole load. Success
// needs both the flag from continueLoading and a group that can really be fetched.
bool loadGroup(SpriteBank& bank) {
    bank.requestGroup(0, 0);
    bool ok = true;
    while (bank.continueLoading(SPRITE_LOAD_BUDGET_MS, ok)) {
    }
    return ok && bank.group(0) != nullptr;
}

// libpng's side: one PNG from memory, its rows converted to r5g6b5.
struct PngReader {
    const Bytes* png = nullptr;
    std::size_t at = 0;
};

// libpng expects exactly length bytes or an error. With 100 bytes in all and at = 96, a request
// for 8 fails; png_error does not return but jumps to the setjmp in decodeToR5G6B5.
void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto& reader = *static_cast<PngReader*>(png_get_io_ptr(png));
    if (reader.at + length > reader.png->size()) png_error(png, "short");
    std::memcpy(out, reader.png->data() + reader.at, length);
    reader.at += length;
}

// Low bits are cut, not rounded: (0x74, 0x65, 0x55) gives 14, 25 and 10, packed as 0x732a.
// sidesAgree compares exact pixels, so this must match the bank's own conversion.
std::uint16_t toR5G6B5(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

// The image's indexes, one a byte, looked up in its palette made r5g6b5 once.
bool decodeToR5G6B5(const Bytes& bytes, std::vector<std::uint16_t>& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PngReader reader{&bytes, 0};
    // Declared before setjmp because the jump out of an error runs no destructors; a vector
    // created inside the block would be lost. whole turns true only after the last call that can
    // fail.
    std::vector<std::uint8_t> row;
    bool whole = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &reader, readFromMemory);
        // Spreads indexes of fewer than 8 bits to one a byte, which row[x] relies on. It changes
        // nothing for the 8-bit fixture. png_read_update_info must follow it so that
        // png_get_rowbytes gives the expanded size.
        png_set_packing(png);
        png_read_info(png, info);
        png_read_update_info(png, info);
        const png_uint_32 width = png_get_image_width(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        png_colorp plte = nullptr;
        int entries = 0;
        png_get_PLTE(png, info, &plte, &entries);
        // Has 256 entries so that any byte is a valid index; one past the palette's end reads as
        // 0.
        std::uint16_t lookup[256] = {};
        for (int i = 0; i < entries; ++i) lookup[i] = toR5G6B5(plte[i].red, plte[i].green, plte[i].blue);
        out.resize(static_cast<std::size_t>(width) * height);
        row.resize(png_get_rowbytes(png, info));
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, row.data(), nullptr);
            for (png_uint_32 x = 0; x < width; ++x) out[y * width + x] = lookup[row[x]];
        }
        png_read_end(png, nullptr);
        whole = true;
    }
    // Reached on success and after an error alike, so both structures are freed either way.
    png_destroy_read_struct(&png, &info, nullptr);
    return whole;
}

// The group entry's zlib stream, found in the archive bytes, inflated.
bool inflateGroup(ResourceArchive& archive, std::vector<std::uint8_t>& out) {
    const Bytes& bytes = fixture().archive;
    const std::uint32_t payload = archive.entryOffset(kGroupId) + ENTRY_HEADER_MIN_SIZE;
    std::uint32_t unpacked = 0;
    std::uint32_t packed = 0;
    // The payload opens with the unpacked size, then the packed size four bytes on, both copied in
    // the host's byte order from an offset that need not be aligned.
    std::memcpy(&unpacked, &bytes[payload], sizeof unpacked);
    std::memcpy(&packed, &bytes[payload + 4], sizeof packed);
    out.resize(unpacked);
    // Zeroed so that zlib uses its default allocators.
    z_stream zlib{};
    inflateInit(&zlib);
    zlib.next_in = const_cast<Bytef*>(bytes.data() + payload + COMPRESSED_PREFIX_SIZE);
    zlib.avail_in = packed;
    zlib.next_out = out.data();
    zlib.avail_out = unpacked;
    // One call is enough because the output buffer has exactly the unpacked size; a stream that is
    // cut short or longer than stated does not end in Z_STREAM_END.
    const bool whole = inflate(&zlib, Z_FINISH) == Z_STREAM_END;
    inflateEnd(&zlib);
    return whole;
}

bool referenceLoad(ResourceArchive& archive, std::vector<std::uint8_t>& group,
                   std::vector<std::vector<std::uint16_t>>& images) {
    if (!inflateGroup(archive, group)) return false;
    images.resize(kImageCount);
    for (std::uint32_t i = 0; i < kImageCount; ++i) {
        if (!decodeToR5G6B5(fixture().pngs[i], images[i])) return false;
    }
    return true;
}

// Whether the bank loaded the packed group with the pixels libpng decodes, image by image.
bool sidesAgree(Stage& stage, ResourceArchive& archive) {
    std::vector<std::uint8_t> group;
    std::vector<std::vector<std::uint16_t>> images;
    if (!referenceLoad(archive, group, images) || !loadGroup(stage.bank())) return false;
    if (stage.bank().group(0)->partCount() != fixture().partCount) return false;
    const SpriteBankData& data = stage.bank().data();
    for (std::uint32_t i = 0; i < kImageCount; ++i) {
        const SpriteImageView view = data.images[i].lookup(0, SCALE_PERCENT_BASE);
        // The rows are compared as raw bytes, so a surface in another format could not be judged.
        if (view.surface == nullptr || view.surface->getFormat() != pf::r5g6b5) return false;
        const SurfaceLock lock(*view.surface);
        if (!lock.locked()) return false;
        for (std::uint32_t y = 0; y < kImageSide; ++y) {
            // Goes row by row because the surface's pitch may be larger than the 64 bytes of 32
            // pixels, while the reference rows are packed tightly.
            if (std::memcmp(lock.pixels() + y * lock.pitch(), &images[i][y * kImageSide],
                            kImageSide * sizeof(std::uint16_t)) != 0)
                return false;
        }
    }
    stage.bank().unloadGroup(0, 0);
    // If the unload did nothing, later runs would time a group that is already there.
    return stage.bank().group(0) == nullptr;
}

void spriteGroupLoadOurs(benchmark::State& state) {
    Stage stage;
    // A second archive on the same file, used only to find the group's offset. It can be opened
    // only after the Stage has installed the platform that serves that file, hence the order of
    // the tests below.
    ResourceArchive archive;
    if (!stage.ready() || !archive.open(fake::kArchiveFile) || !sidesAgree(stage, archive)) {
        state.SkipWithError("the bank's group is not what zlib and libpng give");
        return;
    }
    for (auto _ : state) {
        if (!loadGroup(stage.bank())) {
            state.SkipWithError("the group did not load");
            return;
        }
        // Part of the timed work, as it has to happen between two loads.
        stage.bank().unloadGroup(0, 0);
    }
    archive.close();
}

void spriteGroupLoadReference(benchmark::State& state) {
    // The timed loop does not use the bank, but the check before it does, and the archive is
    // opened through the Stage's platform.
    Stage stage;
    ResourceArchive archive;
    if (!stage.ready() || !archive.open(fake::kArchiveFile) || !sidesAgree(stage, archive)) {
        state.SkipWithError("the bank's group is not what zlib and libpng give");
        return;
    }
    std::vector<std::uint8_t> group;
    std::vector<std::vector<std::uint16_t>> images;
    for (auto _ : state) {
        group = {};
        // Frees the last run's pixel buffers, so that each run pays for allocating its images
        // again.
        images = {};
        if (!referenceLoad(archive, group, images)) {
            state.SkipWithError("the reference did not load");
            return;
        }
        benchmark::DoNotOptimize(images.data());
    }
    archive.close();
}

}  // namespace

// Each benchmark makes its own Stage and does its own check, so either can be run alone.
BENCHMARK(spriteGroupLoadOurs)->Name("sprite_group_load/ours");
BENCHMARK(spriteGroupLoadReference)->Name("sprite_group_load/reference");
