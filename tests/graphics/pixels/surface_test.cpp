// Pixel buffers and software surfaces: layouts, creation from attribute lists in every format,
// locking, describing, sharing, clearing and the current surface.
#include "graphics/pixels/surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/io/memory_input_stream.h"
#include "graphics/codecs/image_fixture.h"
#include "graphics/pixels/surface_fixture.h"
#include "pack/writers/image_writer.h"

namespace {

using SurfaceCreateTest = SurfaceTest;

// Pins both ends of the range: zero stays zero, exact powers come back unchanged, and 65536 is the
// largest result. From 65537 up the answer is 0, not 131072, so a caller has to treat 0 as "no
// such size".
TEST(PixelBuffer, NextPowerOfTwo) {
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{0, 0},         {1, 1},       {2, 2},
                                                             {3, 4},         {1024, 1024}, {1025, 2048},
                                                             {65536, 65536}, {65537, 0},   {0xffffffff, 0}};
    for (const auto& [n, power] : cases) EXPECT_EQ(nextPowerOfTwo(n), power) << n;
}

// One buffer is created again and again with different arguments, so the test also shows that a
// new create replaces the previous layout, flags and memory rather than adding to them.
TEST(PixelBuffer, LaysRowsOutTopDownBottomUpOrAsGiven) {
    PixelBuffer buffer;
    ASSERT_TRUE(buffer.create(pf::r5g6b5, 3, 4, false, nullptr, nullptr, PITCH_TOP_DOWN, 0, nullptr));
    EXPECT_EQ(buffer.pitch(), 6);
    EXPECT_EQ(buffer.flags(), PIXELBUFFER_OWNS_PIXELS);
    std::uint8_t* top = buffer.pixels();
    // Three pixels of 2 bytes give a pitch of 6, and four such rows make the 24 bytes checked
    // here.
    for (int i = 0; i < 24; ++i) EXPECT_EQ(top[i], 0) << "rows start zeroed";

    // Bottom-up: the first displayed row is the last in memory; the same memory either way.
    buffer.makeBottomUp();
    EXPECT_EQ(buffer.pitch(), -6);
    // The start moves to the last row in memory, (4 - 1) * 6 = 18 bytes in, and the negative pitch
    // then walks back towards the allocation's first byte.
    EXPECT_EQ(buffer.pixels(), top + 18);
    // The second call must find the pitch already negative and do nothing. Flipping on every call
    // would put the pointer back at the first row.
    buffer.makeBottomUp();
    EXPECT_EQ(buffer.pixels(), top + 18) << "already bottom-up";
    buffer.makeTopDown();
    EXPECT_EQ(buffer.pixels(), top);

    // The pitch is 2 pixels * 4 bytes = 8, negated because the mode asks for bottom-up rows.
    ASSERT_TRUE(buffer.create(pf::a8r8g8b8, 2, 3, false, nullptr, nullptr, PITCH_BOTTOM_UP, 0, nullptr));
    EXPECT_EQ(buffer.pitch(), -8);
    // A negative given pitch is bottom-up too: its rows must stay inside the allocation.
    ASSERT_TRUE(buffer.create(pf::r5g6b5, 2, 3, false, nullptr, nullptr, PITCH_GIVEN, -16, nullptr));
    EXPECT_EQ(buffer.pitch(), -16);
    // With a pitch of -16, displayed row 2 is the first row in memory. After makeTopDown that
    // memory is displayed row 0, so the byte written at (1, 2) has to be read back at (1, 0). This
    // holds only if turning the buffer changes the start and the sign without moving any pixel.
    buffer.pixelAt(1, 2)[1] = 0xff;
    buffer.makeTopDown();
    EXPECT_EQ(buffer.pitch(), 16);
    EXPECT_EQ(buffer.pixelAt(1, 0)[1], 0xff);

    // One row: bottom-up changes the sign and nothing else.
    ASSERT_TRUE(buffer.create(pf::r5g6b5, 5, 1, false, nullptr, nullptr, PITCH_TOP_DOWN, 0, nullptr));
    // The distance to the last row is (1 - 1) * 10 = 0, so the start address stays put while the
    // pitch goes from 10 to -10.
    top = buffer.pixels();
    buffer.makeBottomUp();
    EXPECT_EQ(buffer.pixels(), top);
    EXPECT_EQ(buffer.pitch(), -10);

    // With memory passed in, pixels() is exactly the address given, even for a bottom-up pitch:
    // the caller's pointer is taken as the first displayed row and is not moved. The flags hold
    // EXTERNAL without OWNS_PIXELS, as the memory remains the caller's.
    std::uint8_t outside[64] = {};
    ASSERT_TRUE(buffer.create(pf::r5g6b5, 4, 4, false, nullptr, nullptr, PITCH_BOTTOM_UP, 0, outside));
    EXPECT_EQ(buffer.pixels(), outside);
    EXPECT_EQ(buffer.pitch(), -8);
    EXPECT_EQ(buffer.flags(), PIXELBUFFER_EXTERNAL);

    // The power-of-two argument rounds each side up by itself, 3 to 4 and 5 to 8, so width() and
    // height() report more than was asked for.
    ASSERT_TRUE(buffer.create(pf::r5g6b5, 3, 5, true, nullptr, nullptr, PITCH_TOP_DOWN, 0, nullptr));
    EXPECT_EQ(buffer.width(), 4);
    EXPECT_EQ(buffer.height(), 8);
    EXPECT_EQ(buffer.flags(), PIXELBUFFER_POW2 | PIXELBUFFER_OWNS_PIXELS);
}

TEST(PixelBuffer, RefusesWhatItCannotLayOut) {
    // The limits in numbers: four r5g6b5 pixels need 8 bytes, so a given pitch of 6 is too short.
    // 9000 pixels of 4 bytes make a row of 36000 bytes, above the 32767 a signed 16-bit pitch
    // holds. A width of 70000 cut to 16 bits would be 4464 and look valid, so the check has to
    // come before any narrowing.
    const struct {
        const char* name;
        PixelFormat format;
        std::uint32_t width;
        std::uint32_t height;
        std::int32_t mode;
        std::int16_t pitch;
    } cases[] = {
        {"no format", pf::unknown, 4, 4, PITCH_TOP_DOWN, 0},
        {"no width", pf::r5g6b5, 0, 4, PITCH_TOP_DOWN, 0},
        {"no height", pf::r5g6b5, 4, 0, PITCH_TOP_DOWN, 0},
        {"4 bits a pixel", pf::p16x8r8g8b8, 4, 4, PITCH_TOP_DOWN, 0},
        {"pitch shorter than a row", pf::r5g6b5, 4, 4, PITCH_GIVEN, 6},
        {"unknown pitch mode", pf::r5g6b5, 4, 4, 3, 0},
        {"row beyond a 16-bit pitch", pf::a8r8g8b8, 9000, 2, PITCH_TOP_DOWN, 0},
        {"side beyond 16 bits", pf::p256x8r8g8b8, 70000, 1, PITCH_TOP_DOWN, 0},
    };
    for (const auto& c : cases) {
        PixelBuffer buffer;
        EXPECT_FALSE(
            buffer.create(c.format, c.width, c.height, false, nullptr, nullptr, c.mode, c.pitch, nullptr))
            << c.name;
        // A refusal must leave the object empty. Null pixels together with an unknown format show
        // that no part of the rejected layout is kept.
        EXPECT_EQ(buffer.pixels(), nullptr) << c.name;
        EXPECT_EQ(buffer.format(), pf::unknown) << c.name;
    }
}

TEST(PixelBuffer, MipmappedBuffersHaveLevelZeroOnly) {
    MipmappedPixelBuffer buffer;
    ASSERT_TRUE(buffer.create(pf::r5g6b5, 4, 4, false, nullptr, nullptr, PITCH_TOP_DOWN, 0, nullptr));
    // The flag is masked out because other flags, such as the one for owning the pixels, may be
    // set beside it.
    EXPECT_EQ(buffer.flags() & PIXELBUFFER_MIPMAPPED, PIXELBUFFER_MIPMAPPED);
    EXPECT_EQ(buffer.levelCount(), 1u);
    EXPECT_EQ(buffer.getPixels(0), buffer.pixels());
    // Levels without pixels answer null rather than an address beyond level 0, so callers can
    // probe a level number without asking levelCount first.
    EXPECT_EQ(buffer.getPixels(9), nullptr);
    EXPECT_EQ(buffer.getPixels(10), nullptr);
    PixelBuffer plain;
    ASSERT_TRUE(plain.create(pf::r5g6b5, 4, 4, false, nullptr, nullptr, PITCH_TOP_DOWN, 0, nullptr));
    EXPECT_EQ(plain.getPixels(1), nullptr);
}

// Every registered format with a byte size makes a surface, and "unknown" (0) takes the screen's;
// the 4-bit formats do not.
TEST_F(SurfaceCreateTest, EveryRegisteredFormatIsCreatedLockedAndDescribed) {
    for (const PixelFormatName& named : pixelFormatNames()) {
        SCOPED_TRACE(named.name);
        SoftwareSurface surface;
        const std::vector<SurfaceAttribute> list = {surfaceAttr(SURFACE_ATTR_WIDTH, 5),
                                                    surfaceAttr(SURFACE_ATTR_HEIGHT, 3),
                                                    surfaceAttr(SURFACE_ATTR_COLOR_FORMAT, named.format)};
        const PixelFormat format = named.format == pf::unknown ? m_display.m_format : named.format;
        // The expected outcome is derived from the format's byte size instead of being listed, so
        // a format added to the name table is covered without a change here.
        const bool sized = bytesPerPixel(format) != 0;
        ASSERT_EQ(surface.create(list), sized);
        if (!sized) {
            EXPECT_FALSE(surface.isCreated());
            continue;
        }
        EXPECT_EQ(surface.getFormat(), format);
        std::uint8_t* pixels = nullptr;
        std::int16_t pitch = 0;
        ASSERT_TRUE(surface.lock(pixels, pitch));
        EXPECT_TRUE(surface.isLocked());
        // Rows are packed without padding: five r5g6b5 pixels give a pitch of 10, five a8r8g8b8
        // pixels give 20.
        EXPECT_EQ(pitch, static_cast<std::int16_t>(5 * bytesPerPixel(format)));
        ASSERT_NE(pixels, nullptr);
        // Described between lock and unlock on purpose, since info.locked is expected to be true
        // below.
        SurfaceInfo info;
        ASSERT_TRUE(surface.describe(info));
        EXPECT_EQ(info.kind, SURFACE_KIND_SOFTWARE);
        EXPECT_EQ(info.surfaceClass, SURFACE_CLASS_SOFTWARE);
        EXPECT_EQ(info.memory, SURFACE_MEMORY_SYSTEM);
        EXPECT_EQ(info.presentMode, 0u);
        EXPECT_EQ(info.width, 5);
        EXPECT_EQ(info.height, 3);
        EXPECT_TRUE(info.locked);
        // This tells whether the list had a colour format key, not whether its value was useful:
        // it is true even for format 0, where the screen's format is taken.
        EXPECT_TRUE(info.colorFormatGiven);
        EXPECT_EQ(info.colorFormat, format);
        surface.unlock();
        EXPECT_FALSE(surface.isLocked());

        // The same list stored as an image resource's bytes makes the same surface.
        std::vector<pack::ImageAttribute> stored;
        // Values are cut to 32 bits for storage. That is fine for the plain numbers in this list,
        // but a pointer attribute would not survive it on a 64-bit host.
        for (const SurfaceAttribute& a : list) stored.push_back({a.key, static_cast<std::uint32_t>(a.value)});
        const Bytes bytes = pack::imageAttributeList(stored);
        MemoryInputStream stream;
        stream.attach(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        SoftwareSurface loaded;
        ASSERT_TRUE(loaded.load(&stream, RES_TYPE_SURFACE_SW_0));
        EXPECT_EQ(loaded.getFormat(), format);
        std::int32_t width = 0;
        std::int32_t height = 0;
        EXPECT_TRUE(loaded.getSize(width, height));
        // Checks both sides at once: 5 * 100 + 3 = 503.
        EXPECT_EQ(width * 100 + height, 503);
    }
}

// Each refused list would make a surface but for the rule it breaks.
TEST_F(SurfaceCreateTest, AttributeListsItRefuses) {
    // Share attributes hold a plain pointer to this surface, so it is declared before the cases
    // and stays alive through all of them.
    SoftwareSurface source;
    ASSERT_TRUE(source.create({{surfaceAttr(SURFACE_ATTR_WIDTH, 2), surfaceAttr(SURFACE_ATTR_HEIGHT, 2)}}));
    const Bytes png = imagetest::rgbPng(imagetest::sampleArt(), false);
    const SurfaceAttribute share = surfaceAttrPointer(SURFACE_ATTR_SHARE, &source);
    const SurfaceAttribute shareType = surfaceAttr(SURFACE_ATTR_SHARE_TYPE, TYPE_SURFACE);
    const SurfaceAttribute pngType = surfaceAttr(SURFACE_ATTR_IMAGE_TYPE, RES_TYPE_PNG);
    const SurfaceAttribute key = surfaceAttr(SURFACE_ATTR_COLOR_KEY, COLOR_KEY);
    const SurfaceAttribute image = surfaceAttr(SURFACE_ATTR_IMAGE_STREAM, 0);  // replaced by a fresh stream
    // Several cases come as near misses, one accepted and one refused. Orientation 6 is the last
    // valid value and 7 the first invalid one. A primary value of 0x100 has a zero low byte and so
    // counts as not primary. The share cases vary the order of the keys, because whether a key is
    // accepted depends on those read before it: a colour key passes between image and image type,
    // but not once a share or a share type has been seen.
    const struct {
        const char* name;
        std::vector<SurfaceAttribute> list;
        bool created;
    } cases[] = {
        {"primary", {surfaceAttr(SURFACE_ATTR_PRIMARY, 1)}, false},
        {"primary's high byte only", {surfaceAttr(SURFACE_ATTR_PRIMARY, 0x100)}, true},
        {"orientation 7", {surfaceAttr(SURFACE_ATTR_ORIENTATION, 7)}, false},
        {"orientation 6", {surfaceAttr(SURFACE_ATTR_ORIENTATION, 6)}, true},
        {"shared", {share, shareType}, true},
        {"key after share", {share, shareType, key}, false},
        {"key after share type", {shareType, key, share}, false},
        {"share type twice", {share, shareType, shareType}, false},
        {"share type after image", {share, image, shareType}, false},
        {"share type after image type", {pngType, shareType, share}, false},
        {"image type after share", {share, shareType, pngType}, false},
        {"decoded", {image, key, pngType}, true},
        {"image type twice", {image, pngType, pngType}, false},
        {"unknown keys are skipped", {surfaceAttr(99, 1), surfaceAttr(0x12345, 7)}, true},
        {"the list ends at key 0",
         {surfaceAttr(SURFACE_ATTR_END, 0), surfaceAttr(SURFACE_ATTR_PRIMARY, 1)},
         true},
    };
    for (const auto& c : cases) {
        // Made anew for each case so that no decode starts from a stream an earlier one has read.
        // It must outlive create below, as the list carries only a pointer to the stream.
        ImageBytes bytes(png);
        // The size is 5 by 3 while the share source is 2 by 2, and the "shared" case still
        // succeeds, so a differing size is no ground for refusal.
        std::vector<SurfaceAttribute> list = {surfaceAttr(SURFACE_ATTR_WIDTH, 5),
                                              surfaceAttr(SURFACE_ATTR_HEIGHT, 3)};
        // Taken by value because the table is const: the placeholder is swapped in the copy for
        // the pointer to this case's stream.
        for (SurfaceAttribute a : c.list) {
            if (a.key == SURFACE_ATTR_IMAGE_STREAM) a = surfaceAttrPointer(a.key, bytes.stream());
            list.push_back(a);
        }
        SoftwareSurface surface;
        EXPECT_EQ(surface.create(list), c.created) << c.name;
        EXPECT_EQ(surface.isCreated(), c.created) << c.name;
    }
}

TEST_F(SurfaceCreateTest, WithoutAFormatTheScreensIsTaken) {
    const std::vector<SurfaceAttribute> list = {surfaceAttr(SURFACE_ATTR_WIDTH, 4),
                                                surfaceAttr(SURFACE_ATTR_HEIGHT, 2)};
    // Set before create, which reads the display's format at the moment it finds none in the list.
    m_display.m_format = pf::x8r8g8b8;
    SoftwareSurface surface;
    ASSERT_TRUE(surface.create(list));
    EXPECT_EQ(surface.getFormat(), pf::x8r8g8b8);
    SurfaceInfo info;
    surface.describe(info);
    EXPECT_FALSE(info.colorFormatGiven);

    // With no display there is no screen format to take.
    setSurfaceDisplay(nullptr);
    // The surface was created successfully above, so this also shows that a failed create does not
    // fall back to the earlier buffers: the object ends up not created.
    EXPECT_FALSE(surface.create(list));
    EXPECT_FALSE(surface.isCreated());
}

TEST_F(SurfaceCreateTest, LockRectanglesMustLieInside) {
    SoftwareSurface surface;
    ASSERT_TRUE(surface.create({{surfaceAttr(SURFACE_ATTR_WIDTH, 6), surfaceAttr(SURFACE_ATTR_HEIGHT, 4),
                                 surfaceAttr(SURFACE_ATTR_COLOR_FORMAT, pf::r5g6b5)}}));
    std::uint8_t* base = nullptr;
    std::int16_t pitch = 0;
    ASSERT_TRUE(surface.lock(base, pitch));
    // Released before the loop, so that isLocked() there reflects only the lock each case
    // attempts.
    surface.unlock();
    // The bounds are subtle. An empty rectangle at the far corner (6, 4) is inside, since 6 + 0
    // does not pass 6. A width of -5 at x 4 ends at -1, which a test of the right edge alone would
    // accept, so negative sizes need their own check. For x 1 and width 32767 the sum is 32768,
    // which wraps to a negative number in 16 bits, so it has to be added in a wider type.
    const struct {
        Rect16 rect;
        bool inside;
    } cases[] = {
        {{0, 0, 6, 4}, true},  {{1, 0, 6, 4}, false},  {{0, 1, 6, 4}, false},
        {{2, 1, 3, 2}, true},  {{6, 4, 0, 0}, true},   {{-1, 0, 2, 2}, false},
        {{0, 0, 7, 1}, false}, {{4, 0, -5, 1}, false}, {{1, 1, 32767, 1}, false},
    };
    for (const auto& c : cases) {
        std::uint8_t* pixels = nullptr;
        pitch = 0;
        const bool locked = surface.lock(pixels, pitch, &c.rect);
        EXPECT_EQ(locked, c.inside) << c.rect.x << "," << c.rect.y << " " << c.rect.w << "x" << c.rect.h;
        EXPECT_EQ(surface.isLocked(), c.inside);
        if (c.inside) {
            // Two bytes a pixel and 12 a row: the rectangle at (2, 1) starts 2 * 2 + 1 * 12 = 16
            // bytes in. The pitch stays that of the whole surface, whatever the rectangle's width.
            EXPECT_EQ(pixels, base + c.rect.x * 2 + c.rect.y * 12);
            EXPECT_EQ(pitch, 12);
            surface.unlock();
        } else {
            EXPECT_EQ(pixels, nullptr);
            EXPECT_EQ(pitch, 0);
        }
    }
    {
        const SurfaceLock lock(surface);
        EXPECT_TRUE(lock.locked());
        EXPECT_TRUE(surface.isLocked());
    }
    EXPECT_FALSE(surface.isLocked()) << "the guard unlocks";

    SoftwareSurface empty;
    // Starts out non-null so that the check below proves the failed lock writes null itself,
    // leaving the caller no stale address.
    std::uint8_t* pixels = base;
    EXPECT_FALSE(empty.lock(pixels, pitch));
    EXPECT_EQ(pixels, nullptr);
    EXPECT_FALSE(empty.isLocked());
}

TEST_F(SurfaceCreateTest, SharingTakesTheOthersPixelsWhenTheyAgree) {
    SoftwareSurface source;
    ASSERT_TRUE(source.create({{surfaceAttr(SURFACE_ATTR_WIDTH, 7), surfaceAttr(SURFACE_ATTR_HEIGHT, 2),
                                surfaceAttr(SURFACE_ATTR_COLOR_FORMAT, pf::r5g6b5)}}));
    // Appends the share and then its type after the given attributes, so these are read before the
    // share is known. The list is taken by value, which leaves the caller's own untouched.
    const auto shareList = [&](std::vector<SurfaceAttribute> extra, Object* other, std::uint32_t type) {
        extra.push_back(surfaceAttrPointer(SURFACE_ATTR_SHARE, other));
        extra.push_back(surfaceAttr(SURFACE_ATTR_SHARE_TYPE, type));
        return extra;
    };
    SoftwareSurface shared;
    // No width or height is given: both come from the source. The format value 0 does not count as
    // a disagreement with the source's r5g6b5.
    ASSERT_TRUE(shared.create(shareList({surfaceAttr(SURFACE_ATTR_COLOR_FORMAT, 0),
                                         surfaceAttr(SURFACE_ATTR_DEPTH_FORMAT, DEPTH_VALUE_FORMAT)},
                                        &source, TYPE_SURFACE)));
    std::int32_t width = 0;
    std::int32_t height = 0;
    ASSERT_TRUE(shared.getSize(width, height));
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(shared.getFormat(), pf::r5g6b5);
    ASSERT_NE(shared.depthBuffer(), nullptr) << "its own depth buffer, of the other's size";
    EXPECT_EQ(shared.depthBuffer()->width(), 7);
    SurfaceInfo info;
    ASSERT_TRUE(shared.describe(info));
    EXPECT_EQ(info.sharedSurface, &source);
    std::uint8_t* mine = nullptr;
    std::uint8_t* theirs = nullptr;
    std::int16_t pitch = 0;
    // Each surface is unlocked before the other is locked. Equal addresses then prove that the
    // pixels are the same memory and not a copy.
    ASSERT_TRUE(shared.lock(mine, pitch));
    shared.unlock();
    ASSERT_TRUE(source.lock(theirs, pitch));
    source.unlock();
    EXPECT_EQ(mine, theirs);

    std::uint32_t outsidePalette[PALETTE_ENTRIES] = {};
    // Apart from what its name says, each list matches the accepted one closely. "Not a surface"
    // passes the very same source with another type value, so the stated type alone is enough to
    // refuse it.
    const struct {
        const char* name;
        std::vector<SurfaceAttribute> list;
    } refused[] = {
        {"another format",
         shareList({surfaceAttr(SURFACE_ATTR_COLOR_FORMAT, pf::a4r4g4b4)}, &source, TYPE_SURFACE)},
        {"not a surface", shareList({}, &source, TYPE_OBJECT)},
        {"no type", {surfaceAttrPointer(SURFACE_ATTR_SHARE, &source)}},
        {"nothing", shareList({}, nullptr, TYPE_SURFACE)},
        {"option the other lacks", shareList({surfaceAttr(SURFACE_ATTR_OPTION, 1)}, &source, TYPE_SURFACE)},
        {"mip-mapped", shareList({surfaceAttr(SURFACE_ATTR_MIPMAPPED, 1)}, &source, TYPE_SURFACE)},
        {"a palette from a non-palette surface",
         shareList({surfaceAttrPointer(SURFACE_ATTR_PALETTE, outsidePalette)}, &source, TYPE_SURFACE)},
    };
    for (const auto& c : refused) {
        SoftwareSurface surface;
        EXPECT_FALSE(surface.create(c.list)) << c.name;
        // A refused share must not leave the other surface recorded, or the failed object would go
        // on referring to pixels it never took.
        EXPECT_EQ(surface.sharedSurface(), nullptr) << c.name;
    }
    // A surface cannot share its own pixels.
    EXPECT_FALSE(shared.create(shareList({}, &shared, TYPE_SURFACE)));
}

TEST_F(SurfaceCreateTest, ClearFillsTheBuffersThatHaveAFill) {
    SoftwareSurface surface;
    ASSERT_TRUE(surface.create({{surfaceAttr(SURFACE_ATTR_WIDTH, 3), surfaceAttr(SURFACE_ATTR_HEIGHT, 2),
                                 surfaceAttr(SURFACE_ATTR_COLOR_FORMAT, pf::r5g6b5),
                                 surfaceAttr(SURFACE_ATTR_DEPTH_FORMAT, DEPTH_VALUE_FORMAT),
                                 surfaceAttr(SURFACE_ATTR_STENCIL_FORMAT, STENCIL_BUFFER_FORMAT)}}));
    ASSERT_NE(surface.depthBuffer(), nullptr);
    ASSERT_NE(surface.stencilBuffer(), nullptr);
    const ArgbFixed red{0xffff, 0xffff, 0, 0};
    // Depth and stencil values are non-zero so that any write to those buffers would show against
    // their initial zeros.
    clearSurfaceSoftware(surface, CLEAR_DEPTH | CLEAR_STENCIL, red, 0x12345678, 9);
    EXPECT_EQ(pixelsOf(surface), std::vector<std::uint32_t>(6, 0)) << "colour not asked for";
    clearSurfaceSoftware(surface, CLEAR_COLOR | CLEAR_DEPTH | CLEAR_STENCIL, red, 0x12345678, 9);
    // Full red keeps its top five bits, 31 << 11 = 0xf800, in each of the 3 * 2 pixels.
    EXPECT_EQ(pixelsOf(surface), std::vector<std::uint32_t>(6, 0xf800));
    EXPECT_FALSE(surface.isLocked());
    // Depth and stencil buffers have no fill here and keep their zeros.
    EXPECT_EQ(surface.depthBuffer()->pixels()[0], 0);
    EXPECT_EQ(surface.stencilBuffer()->pixels()[0], 0);

    SoftwareSurface alpha;
    ASSERT_TRUE(alpha.create({{surfaceAttr(SURFACE_ATTR_WIDTH, 2), surfaceAttr(SURFACE_ATTR_HEIGHT, 2),
                               surfaceAttr(SURFACE_ATTR_COLOR_FORMAT, pf::a4r4g4b4)}}));
    // A format without a fill is skipped quietly: the four pixels keep their initial zeros and the
    // caller gets no error.
    clearSurfaceSoftware(alpha, CLEAR_COLOR, red, 0, 0);
    EXPECT_EQ(pixelsOf(alpha), std::vector<std::uint32_t>(4, 0)) << "no fill into a4r4g4b4";
}

TEST_F(SurfaceCreateTest, TheCurrentSurfaceIsLetGoOnRelease) {
    const std::vector<SurfaceAttribute> list = {surfaceAttr(SURFACE_ATTR_WIDTH, 2),
                                                surfaceAttr(SURFACE_ATTR_HEIGHT, 2)};
    {
        SoftwareSurface surface;
        ASSERT_TRUE(surface.create(list));
        surface.makeCurrent();
        EXPECT_EQ(m_display.m_current, &surface);
        surface.setDirtyFlag();
        EXPECT_TRUE(surface.flags() & SURFACE_FLAG_DIRTY);
        surface.clearDirtyFlag();
        EXPECT_FALSE(surface.flags() & SURFACE_FLAG_DIRTY);

        // Created again: the old buffers go, and so does its place as the current surface.
        ASSERT_TRUE(surface.create(list));
        EXPECT_EQ(m_display.m_current, nullptr);
        // Needed again because the second create cleared the display's current surface; without it
        // the check after release would pass without testing anything.
        surface.makeCurrent();
        surface.release();
        EXPECT_EQ(m_display.m_current, nullptr);
        // Release drops the state flags but keeps the three that say what kind of surface this is,
        // so the object can be created again, as happens below.
        EXPECT_EQ(surface.flags(),
                  SURFACE_FLAG_SW_CLASS | SURFACE_FLAG_SOFTWARE | SURFACE_FLAG_SYSTEM_MEMORY);
        EXPECT_EQ(surface.reservedQuery(), 0u);
        ASSERT_TRUE(surface.create(list));
        // Left current at the end of the scope on purpose: the destructor has to clear the
        // display's pointer, which would otherwise refer to a destroyed object.
        surface.makeCurrent();
    }
    EXPECT_EQ(m_display.m_current, nullptr) << "a deleted surface is not left current";
}

}  // namespace
