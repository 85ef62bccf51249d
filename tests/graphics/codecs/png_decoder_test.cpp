// PNG images written by libpng's own writer, decoded into software surfaces.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/pixels/surface_fixture.h"
#include "image_fixture.h"

using namespace imagetest;

namespace {

using PngDecoderTest = SurfaceTest;
using Stored = std::function<std::uint32_t(std::uint32_t)>;

std::vector<std::uint32_t> expected(const std::vector<std::uint32_t>& colors, const Stored& store) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t c : colors) out.push_back(store(c));
    return out;
}

// Gives the colours a converting decode must produce. Indices are not checked here, so each must
// lie within the art's palette.
std::vector<std::uint32_t> colorsOf(const IndexedArt& art) {
    std::vector<std::uint32_t> out;
    for (std::uint8_t index : art.indices) out.push_back(art.palette[index]);
    return out;
}

// Widens each index to 32 bits so that it can be compared with what pixelsOf returns for a surface
// that kept its palette.
std::vector<std::uint32_t> indicesOf(const IndexedArt& art) {
    return std::vector<std::uint32_t>(art.indices.begin(), art.indices.end());
}

std::vector<SurfaceAttribute> keepPalette() {
    return {surfaceAttr(SURFACE_ATTR_KEEP_PALETTE, 1)};
}

TEST_F(PngDecoderTest, EachAcceptedKindIsStoredInTheFormatTheScreenAsksFor) {
    const Art art = sampleArt();
    // 200 entries need 8-bit indices, while 13 fit in 4 bits, whose highest index is 15.
    const IndexedArt eight = sampleIndexedArt(200);
    const IndexedArt four = sampleIndexedArt(13);
    const Stored asIs = [](std::uint32_t c) { return c; };
    // The field screen is the format the display reports before decoding, and stored is the format
    // the surface must end up in.
    struct Case {
        std::string name;
        Bytes png;
        PixelFormat screen;
        std::vector<SurfaceAttribute> attributes;
        PixelFormat stored;
        std::vector<std::uint32_t> pixels;
    };
    // The same picture appears under several screens and attributes, so a row differs from its
    // neighbour in what decides the format. RGBA on a 16-bit screen becomes a4r4g4b4 unless alpha
    // is kept, and a kept 4-bit palette ends in the same format as an 8-bit one, so its packed
    // indices must be spread out to one per pixel.
    const Case cases[] = {
        {"rgb", rgbPng(art, false), pf::r5g6b5, {}, pf::r5g6b5, expected(art.pixels, asR5G6B5)},
        {"rgba", rgbPng(art, true), pf::r5g6b5, {}, pf::a4r4g4b4, expected(art.pixels, asA4R4G4B4)},
        {"rgba kept",
         rgbPng(art, true),
         pf::r5g6b5,
         {surfaceAttr(SURFACE_ATTR_KEEP_ALPHA, 1)},
         pf::a8r8g8b8,
         art.pixels},
        {"palette 8", palettePng(eight, 8), pf::r5g6b5, {}, pf::r5g6b5, expected(colorsOf(eight), asR5G6B5)},
        {"palette 4", palettePng(four, 4), pf::r5g6b5, {}, pf::r5g6b5, expected(colorsOf(four), asR5G6B5)},
        {"palette 8 kept", palettePng(eight, 8), pf::r5g6b5, keepPalette(), pf::p256x8r8g8b8,
         indicesOf(eight)},
        {"palette 4 kept", palettePng(four, 4), pf::r5g6b5, keepPalette(), pf::p256x8r8g8b8, indicesOf(four)},
        {"rgb on 32 bits",
         rgbPng(art, false),
         pf::x8r8g8b8,
         {},
         pf::x8r8g8b8,
         expected(art.pixels, asX8R8G8B8)},
        {"rgba on 32 bits", rgbPng(art, true), pf::a8r8g8b8, {}, pf::a8r8g8b8, art.pixels},
        {"palette on x14r6g6b6",
         palettePng(eight, 8),
         pf::x14r6g6b6,
         {},
         pf::x14r6g6b6,
         expected(colorsOf(eight), asX14R6G6B6)},
        {"format named",
         rgbPng(art, false),
         pf::x8r8g8b8,
         {surfaceAttr(SURFACE_ATTR_COLOR_FORMAT, pf::r5g6b5)},
         pf::r5g6b5,
         expected(art.pixels, asR5G6B5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This has to be set before decoding: with no format named in the attributes the result
        // follows it, so the RGB picture is stored as r5g6b5 in one case and x8r8g8b8 in another.
        m_display.m_format = c.screen;
        SoftwareSurface surface;
        ASSERT_TRUE(decode(surface, c.png, RES_TYPE_PNG, c.attributes));
        EXPECT_TRUE(surface.isCreated());
        EXPECT_EQ(surface.getFormat(), c.stored);
        std::int32_t width = 0;
        std::int32_t height = 0;
        // The sample art and both indexed pictures are 5 x 3, so one pair of numbers serves every
        // case.
        ASSERT_TRUE(surface.getSize(width, height));
        EXPECT_EQ(width, 5);
        EXPECT_EQ(height, 3);
        EXPECT_EQ(pixelsOf(surface), c.pixels);
        if (isPaletteFormat(c.stored)) {
            // A kept palette belongs to the surface and holds the file's opaque entries.
            ASSERT_NE(surface.palette(), nullptr);
            EXPECT_TRUE(surface.flags() & SURFACE_FLAG_OWNS_PALETTE);
            // Two cases store a palette format, so anything other than "palette 8 kept" here is
            // the 4-bit picture with 13 entries.
            const IndexedArt& art = c.name == "palette 8 kept" ? eight : four;
            for (std::size_t i = 0; i < art.palette.size(); ++i)
                EXPECT_EQ(surface.palette()[i], art.palette[i]);
        }
    }
}

TEST_F(PngDecoderTest, KindsWithoutARowConverterAreRefused) {
    const Art art = sampleArt();
    // Builds a 4 x 2 image of any colour kind and depth, not just grey. Colour and depth are set
    // before pngRowBytes is asked, since the row size depends on them: four 16-bit RGB pixels take
    // 4 x 3 x 2 = 24 bytes. The fill value does not matter, as the image must be refused whatever
    // it shows.
    const auto grey = [](pack::PngColor color, int depth) {
        pack::PngSource source;
        source.width = 4;
        source.height = 2;
        source.color = color;
        source.bitDepth = depth;
        source.rows.assign(pngRowBytes(source) * 2, 0x5a);
        return writtenPng(source);
    };
    // An alpha of 0x80 is neither transparent nor opaque. An entry with alpha 0 is accepted in the
    // next test, so it is the value in between that is refused.
    IndexedArt partial = sampleIndexedArt(4);
    partial.palette[1] = 0x80123456;
    // Colour and depth are left at their defaults, which decode in the transparent colour test
    // below. The interlaced flag is therefore what gets this image refused.
    pack::PngSource interlaced;
    interlaced.width = art.width;
    interlaced.height = art.height;
    interlaced.interlaced = true;
    interlaced.rows = rgbRows(art, false);
    struct Case {
        std::string name;
        Bytes png;
        std::vector<SurfaceAttribute> attributes;
    };
    // Two entries fit in 1-bit indices and four in 2-bit ones, so these palette files are valid
    // PNGs and it is their depth that is turned down.
    const Case cases[] = {
        {"grey", grey(pack::PngColor::Grey, 8), {}},
        {"grey and alpha", grey(pack::PngColor::GreyAlpha, 8), {}},
        {"rgb 16", grey(pack::PngColor::Rgb, 16), {}},
        {"rgba 16", grey(pack::PngColor::Rgba, 16), {}},
        {"palette 1", palettePng(sampleIndexedArt(2), 1), {}},
        {"palette 2", palettePng(sampleIndexedArt(4), 2), {}},
        {"interlaced", writtenPng(interlaced), {}},
        {"partial alpha", palettePng(partial, 8), {}},
        {"partial alpha kept", palettePng(partial, 8), keepPalette()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new surface for each case, so that a buffer or palette found after the refusal can
        // only come from this decode.
        SoftwareSurface surface;
        EXPECT_FALSE(decode(surface, c.png, RES_TYPE_PNG, c.attributes));
        EXPECT_FALSE(surface.isCreated());
        EXPECT_EQ(surface.colorBuffer(), nullptr);
        EXPECT_EQ(surface.palette(), nullptr);
    }
}

TEST_F(PngDecoderTest, TransparentEntriesAndColoursAreSkippedAsTheKey) {
    // Entry 0 transparent, the rest opaque: index-0 pixels keep the fill, the blitters' key.
    IndexedArt art = sampleIndexedArt(6);
    // Alpha 0 with the colour left in place: the entry must be skipped because of its alpha,
    // whatever its colour.
    art.palette[0] = 0x00102030;
    SoftwareSurface palette;
    ASSERT_TRUE(decode(palette, palettePng(art, 8), RES_TYPE_PNG));
    std::vector<std::uint32_t> want;
    // Skipped pixels are never written, so they show the fill value. The others are converted
    // through the palette as usual.
    for (std::uint8_t index : art.indices)
        want.push_back(index == 0 ? COLOR_KEY_R5G6B5 : asR5G6B5(art.palette[index]));
    EXPECT_EQ(pixelsOf(palette), want);

    // An RGB image's transparent colour is its key, unless the surface names one.
    Art rgb{3, 1, {0xff112233, 0xff445566, 0xff778899}};
    pack::PngSource source;
    source.width = 3;
    source.height = 1;
    source.rows = rgbRows(rgb, false);
    // PNG stores an RGB transparent colour as one 16-bit sample per channel, even at depth 8.
    // These three match the middle pixel, 0xff445566.
    source.transparentColor = std::vector<std::uint16_t>{0x44, 0x55, 0x66};
    const Bytes png = writtenPng(source);
    SoftwareSurface fromFile;
    ASSERT_TRUE(decode(fromFile, png, RES_TYPE_PNG));
    EXPECT_EQ(pixelsOf(fromFile), (std::vector<std::uint32_t>{asR5G6B5(rgb.pixels[0]), COLOR_KEY_R5G6B5,
                                                              asR5G6B5(rgb.pixels[2])}));
    // The named key replaces the file's and is not added to it: the middle pixel is now stored as
    // a colour and the last one is skipped.
    SoftwareSurface named;
    ASSERT_TRUE(decode(named, png, RES_TYPE_PNG, {surfaceAttr(SURFACE_ATTR_COLOR_KEY, 0xff778899)}));
    EXPECT_EQ(pixelsOf(named), (std::vector<std::uint32_t>{asR5G6B5(rgb.pixels[0]), asR5G6B5(rgb.pixels[1]),
                                                           COLOR_KEY_R5G6B5}));
}

TEST_F(PngDecoderTest, AKeyOnA32BitScreenLeavesSkippedPixelsZero) {
    // No fill reaches x8r8g8b8, so the rows start zeroed, never with what the heap held.
    Art rgb{2, 1, {0xffff00ff, 0xff010203}};
    m_display.m_format = pf::x8r8g8b8;
    SoftwareSurface surface;
    ASSERT_TRUE(
        decode(surface, rgbPng(rgb, false), RES_TYPE_PNG, {surfaceAttr(SURFACE_ATTR_COLOR_KEY, COLOR_KEY)}));
    // The first pixel matches the key and is skipped, so its word stays 0. The second is stored,
    // which shows that the row was really converted.
    EXPECT_EQ(pixelsOf(surface), (std::vector<std::uint32_t>{0, asX8R8G8B8(rgb.pixels[1])}));
}

TEST_F(PngDecoderTest, APaletteShorterThanItsIndicesReadsZeroEntries) {
    IndexedArt art = sampleIndexedArt(200);
    const Bytes full = palettePng(art, 8);
    // Two entries left: every index from 2 up names an entry the file does not have.
    Bytes plte;
    // PLTE holds red, green and blue for each entry and no alpha, so two entries make six bytes.
    for (int i = 0; i < 2; ++i) {
        plte.push_back(static_cast<std::uint8_t>(redOf(art.palette[i])));
        plte.push_back(static_cast<std::uint8_t>(greenOf(art.palette[i])));
        plte.push_back(static_cast<std::uint8_t>(blueOf(art.palette[i])));
    }
    // The pixel data still holds indices made for 200 entries. Only the palette chunk has been
    // swapped.
    const Bytes shortPalette = withChunk(full, "PLTE", plte);
    // Both ways are tried because the missing entries show up differently: a kept palette leaves
    // them for later lookups, a converting decode reads them at once.
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept" : "converted");
        SoftwareSurface surface;
        ASSERT_TRUE(decode(surface, shortPalette, RES_TYPE_PNG,
                           kept ? keepPalette() : std::vector<SurfaceAttribute>{}));
        std::vector<std::uint32_t> want;
        for (std::uint8_t index : art.indices) {
            if (kept) {
                // The index is stored as it is, even when the file has no entry for it.
                want.push_back(index);
            } else {
                // A zero entry converts to 0, which is not the key's fill value: such a pixel is
                // written as black and not skipped.
                want.push_back(index < 2 ? asR5G6B5(art.palette[index]) : 0);
            }
        }
        EXPECT_EQ(pixelsOf(surface), want);
        if (kept) {
            // Entry 255 lies past the two entries of the file, so the surface's palette must be
            // zeroed to its full 256.
            EXPECT_EQ(surface.palette()[255], 0u);
        }
    }
}

TEST_F(PngDecoderTest, DamagedOrLyingDataFailsWithoutASurface) {
    Art art{16, 16, {}};
    // The product wraps at 32 bits and the shift leaves 24 bits of colour: i = 0 gives 0xff000000
    // and i = 1 gives 0xff9e3779. Neighbouring pixels thus differ widely.
    for (std::uint32_t i = 0; i < 256; ++i) art.pixels.push_back(0xff000000 | (i * 2654435761u >> 8));
    const Bytes png = rgbPng(art, false);
    std::vector<std::pair<std::string, Bytes>> cases;
    // The cuts follow the PNG layout: nothing at all, inside the 8-byte signature, just after it,
    // inside the 25-byte IHDR chunk, just after that at 33, and after the next chunk's length and
    // tag at 41. The last one drops the 12-byte IEND and one byte of the CRC before it.
    for (const std::size_t cut : {std::size_t{0}, std::size_t{4}, std::size_t{8}, std::size_t{20},
                                  std::size_t{33}, std::size_t{41}, png.size() / 2, png.size() - 13}) {
        cases.emplace_back("cut at " + std::to_string(cut),
                           Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(cut)));
    }
    Bytes signature = png;
    signature[1] = 'Q';
    cases.emplace_back("signature", signature);
    Bytes crc = png;
    crc[40] ^= 0x40;  // inside the image data, whose CRC then fails
    cases.emplace_back("crc", crc);
    // The header promises 400 rows where the data holds 16, so the failure comes only after good
    // rows have been read, and the surface must still end up without a buffer.
    cases.emplace_back("taller than its data", withChunk(png, "IHDR", ihdr(16, 400, 8, pack::PngColor::Rgb)));
    // Four channels are claimed over rows written with three, so the 16 x 16 image needs more
    // bytes than the data unpacks to.
    cases.emplace_back("depth it lacks", withChunk(png, "IHDR", ihdr(16, 16, 8, pack::PngColor::Rgba)));
    // Rows too wide for a 16-bit pitch, and sides beyond 16 bits, are refused before any row is read.
    cases.emplace_back("pitch beyond 16 bits",
                       withChunk(png, "IHDR", ihdr(20000, 16, 8, pack::PngColor::Rgb)));
    // 70000 is above 65535, the most that 16 bits hold. The case before has a valid width, but at
    // two bytes a pixel its rows take 40,000 bytes, above the 32,767 of a signed 16-bit pitch.
    cases.emplace_back("side beyond 16 bits", withChunk(png, "IHDR", ihdr(70000, 1, 8, pack::PngColor::Rgb)));
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        SoftwareSurface surface;
        EXPECT_FALSE(decode(surface, bytes, RES_TYPE_PNG));
        EXPECT_FALSE(surface.isCreated());
        EXPECT_EQ(surface.colorBuffer(), nullptr);
    }
    // The same data, undamaged, decodes.
    SoftwareSurface surface;
    // Shows that the failures above come from the damage done to each copy and not from the
    // picture itself.
    EXPECT_TRUE(decode(surface, png, RES_TYPE_PNG));
    EXPECT_EQ(pixelsOf(surface), expected(art.pixels, asR5G6B5));
}

// The largest resident size the process has had so far, in KiB.
long peakResidentKiB() {
    // On Linux ru_maxrss is in KiB. It is a high-water mark and does not fall when memory is
    // freed, so a buffer allocated, filled and released again inside decode still shows.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(PngDecoderTest, AChunkClaimingMoreThanLibpngMayHaveFailsAtOnce) {
    // A 1 x 1 palette image whose sPLT chunk claims 0x60000000 bytes (1.6 GB) and holds four.
    const Bytes png = {
        0x89, 'P',  'N',  'G',  0x0d, 0x0a, 0x1a, 0x0a,                                // signature
        0x00, 0x00, 0x00, 0x0d, 'I',  'H',  'D',  'R',  0x00, 0x00, 0x00, 0x01,        // IHDR, width
        0x00, 0x00, 0x00, 0x01, 0x08, 0x03, 0x00, 0x00, 0x00, 0x28, 0xcb, 0x34,        // height .. CRC
        0xbb, 0x60, 0x00, 0x00, 0x00, 's',  'P',  'L',  'T',  't',  'k',  0x00, 0x08,  // sPLT
    };
    // 8 bytes of signature, 25 of IHDR and 12 of the sPLT chunk's start make 45. The check guards
    // the hand-written table against a lost or extra byte.
    ASSERT_EQ(png.size(), 45u);
    // Taken just before the decode, so that only growth during it counts and not what the process
    // used earlier.
    const long before = peakResidentKiB();
    SoftwareSurface surface;
    EXPECT_FALSE(decode(surface, png, RES_TYPE_PNG));
    EXPECT_FALSE(surface.isCreated());
    // 64 MiB leaves room for ordinary decoder work, yet is far below the 1,572,864 KiB that the
    // chunk claims.
    constexpr long kBoundKiB = 64 * 1024;
    EXPECT_LT(peakResidentKiB() - before, kBoundKiB) << "the chunk's claim was allocated";
}

}  // namespace
