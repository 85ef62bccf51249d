/*
 * Checks that a blitter is found by its whole key: source and destination format, key mode, alpha
 * test, blend key and kind. Registration appends to a registry that lives among the runtime's
 * services, and findBlitter takes the first entry that matches and writes its routine into the
 * key. Tests other than the last go through lookup, which compares routine addresses without
 * calling them; the last one draws with what it found. The fixture brings up the runtime the
 * registry needs, and the one test without it expects nothing to be registered or found.
 */
#include "graphics/blit/blitter_registry.h"

#include <gtest/gtest.h>

#include "core/runtime/runtime_fixture.h"
#include "graphics/blit/blitters.h"
#include "graphics/blit/row_converters.h"

namespace {

using BlitterRegistryTest = RuntimeTest;

// A registered routine takes a const void*, while each blitter takes its own typed record.
// blitEntryPoint wraps one as the other, and the same record and routine give the same function
// address wherever they are named, so a looked-up routine can be compared with ==.
template <void (*Routine)(const BlitCopyArgs&)>
constexpr BlitRoutine kCopy = &blitEntryPoint<BlitCopyArgs, Routine>;
template <void (*Routine)(const BlitLineArgs&)>
constexpr BlitRoutine kLine = &blitEntryPoint<BlitLineArgs, Routine>;
template <void (*Routine)(const BlitFillArgs&)>
constexpr BlitRoutine kFill = &blitEntryPoint<BlitFillArgs, Routine>;

// Expected routines for the convert cases come from the converter table itself. A pair absent from
// that table gives nullptr, which the case table would read as an expected miss.
BlitRoutine converter(PixelFormat src, PixelFormat dst) {
    for (const RowConverter& c : rowConverters()) {
        if (c.srcFormat == src && c.dstFormat == dst) return c.convert;
    }
    return nullptr;
}

// The routine starts out null because it is the answer, not part of the question: findBlitter
// fills it in.
BlitterKey key(PixelFormat src, PixelFormat dst, std::uint32_t keyMode, std::uint32_t alphaTest,
               std::uint32_t blendKey, std::uint32_t kind) {
    return {src, dst, keyMode, alphaTest, blendKey, kind, nullptr};
}

// Takes the key by value, so neither the stale routine nor the result reaches the caller's key. It
// also checks that the returned bool agrees with the routine: true with one, false with nullptr.
BlitRoutine lookup(BlitterKey k) {
    k.routine = kCopy<blitCopyR5G6B5>;  // a stale routine must not survive a miss
    const bool found = findBlitter(&k);
    EXPECT_EQ(found, k.routine != nullptr);
    return k.routine;
}

// Two routines that do nothing; only their addresses matter, to tell which entry was found.
void ignore(const void*) {}
void other(const void*) {}

// A plain TEST, so no fixture starts the runtime: registering must be a quiet no-op and the getter
// must give nullptr.
TEST(BlitterRegistryWithoutEngine, FindsNothingAndRegistersNothing) {
    registerBlitter(pf::r5g6b5, pf::r5g6b5, BLIT_KEY_NONE, 0, BLEND_OFF, BLIT_COPY, ignore);
    EXPECT_EQ(lookup(key(pf::r5g6b5, pf::r5g6b5, BLIT_KEY_NONE, 0, BLEND_OFF, BLIT_COPY)), nullptr);
    EXPECT_EQ(getBlitterRegistry(), nullptr);
}

TEST_F(BlitterRegistryTest, SoftwareBlittersAreFoundByTheirKeys) {
    registerSoftwareBlitters();
    // The blend key is part of the match. R5G6B5 onto itself with a colour key has an entry for
    // kConst, but without a key it has none for kAlpha, so that request stands among the misses.
    constexpr std::uint32_t kConst = 1, kAlpha = 3;
    const struct {
        BlitterKey key;
        BlitRoutine routine;
    } cases[] = {
        {key(pf::r5g6b5, pf::r5g6b5, BLIT_KEY_NONE, 0, BLEND_OFF, BLIT_COPY), kCopy<blitCopyR5G6B5>},
        {key(pf::r5g6b5, pf::r5g6b5, BLIT_KEY_COLOR, 0, BLEND_OFF, BLIT_COPY), kCopy<blitCopyKeyedR5G6B5>},
        {key(pf::r5g6b5, pf::r5g6b5, BLIT_KEY_COLOR, 0, kConst, BLIT_COPY), kCopy<blitBlendConstKeyedR5G6B5>},
        {key(pf::a4r4g4b4, pf::r5g6b5, BLIT_KEY_NONE, 1, BLEND_OFF, BLIT_COPY),
         kCopy<blitAlphaTestA4R4G4B4ToR5G6B5>},
        {key(pf::a8r8g8b8, pf::r5g6b5, BLIT_KEY_NONE, 1, BLEND_OFF, BLIT_COPY),
         kCopy<blitAlphaTestA8R8G8B8ToR5G6B5>},
        {key(pf::a4r4g4b4, pf::r5g6b5, BLIT_KEY_NONE, 1, kAlpha, BLIT_COPY),
         kCopy<blitBlendA4R4G4B4ToR5G6B5>},
        {key(pf::p256x8r8g8b8, pf::r5g6b5, BLIT_KEY_NONE, 0, BLEND_OFF, BLIT_COPY),
         kCopy<blitCopyPaletteToR5G6B5>},
        {key(pf::p256x8r8g8b8, pf::r5g6b5, BLIT_KEY_COLOR, 0, BLEND_OFF, BLIT_COPY),
         kCopy<blitCopyPaletteKeyedToR5G6B5>},
        {key(pf::p256x8r8g8b8, pf::r5g6b5, BLIT_KEY_COLOR, 0, kConst, BLIT_COPY),
         kCopy<blitBlendConstPaletteKeyedToR5G6B5>},
        // Lines and fills take any source format.
        {key(pf::a8r8g8b8, pf::r5g6b5, BLIT_KEY_NONE, 0, BLEND_OFF, BLIT_LINE), kLine<blitLineR5G6B5>},
        {key(pf::a8r8g8b8, pf::r5g6b5, BLIT_KEY_NONE, 1, BLEND_OFF, BLIT_LINE),
         kLine<blitLineAlphaTestR5G6B5>},
        {key(pf::a8r8g8b8, pf::r5g6b5, BLIT_KEY_NONE, 1, kAlpha, BLIT_LINE), kLine<blitLineBlendR5G6B5>},
        {key(pf::argb_fixed, pf::r5g6b5, BLIT_KEY_NONE, 0, BLEND_OFF, BLIT_FILL), kFill<blitFillR5G6B5>},
        {key(pf::a8r8g8b8, pf::r5g6b5, BLIT_KEY_NONE, 1, BLEND_OFF, BLIT_FILL),
         kFill<blitFillAlphaTestR5G6B5>},
        {key(pf::a8r8g8b8, pf::r5g6b5, BLIT_KEY_NONE, 1, kAlpha, BLIT_FILL), kFill<blitFillBlendR5G6B5>},
        // Converters answer requests with and without a key.
        {key(pf::r8g8b8, pf::r5g6b5, BLIT_KEY_NONE, 0, BLEND_OFF, BLIT_CONVERT),
         converter(pf::r8g8b8, pf::r5g6b5)},
        {key(pf::r8g8b8, pf::r5g6b5, BLIT_KEY_EITHER, 0, BLEND_OFF, BLIT_CONVERT),
         converter(pf::r8g8b8, pf::r5g6b5)},
        {key(pf::p16x8r8g8b8, pf::a1r5g5b5, BLIT_KEY_EITHER, 0, BLEND_OFF, BLIT_CONVERT),
         converter(pf::p16x8r8g8b8, pf::a1r5g5b5)},
        {key(pf::a8r8g8b8, pf::a8r8g8b8, BLIT_KEY_NONE, 0, BLEND_OFF, BLIT_CONVERT),
         converter(pf::a8r8g8b8, pf::a8r8g8b8)},
        // Misses.
        {key(pf::r8g8b8, pf::r5g6b5, BLIT_KEY_COLOR, 0, BLEND_OFF, BLIT_CONVERT), nullptr},
        {key(pf::r5g6b5, pf::r5g6b5, BLIT_KEY_NONE, 0, kAlpha, BLIT_COPY), nullptr},
        {key(pf::r5g6b5, pf::r5g6b5, BLIT_KEY_EITHER, 0, BLEND_OFF, BLIT_COPY), nullptr},
        {key(pf::a8r8g8b8, pf::x8r8g8b8, BLIT_KEY_NONE, 0, BLEND_OFF, BLIT_FILL), nullptr},
        {key(pf::a8r8g8b8, pf::r5g6b5, BLIT_KEY_NONE, 0, BLEND_OFF, BLIT_COPY), nullptr},
        {key(pf::a8r8g8b8, pf::a4r4g4b4, BLIT_KEY_NONE, 0, BLEND_OFF, BLIT_COPY), nullptr},
    };
    for (const auto& c : cases) {
        const BlitterKey& k = c.key;
        EXPECT_EQ(lookup(k), c.routine)
            << std::hex << k.srcFormat << " -> " << k.dstFormat << " key " << k.keyMode << " test "
            << k.alphaTest << " blend " << k.blendKey << " kind " << k.kind;
    }
}

TEST_F(BlitterRegistryTest, EntriesAreAppendedAndTheFirstMatchWins) {
    const BlitterKey copy = key(pf::r5g6b5, pf::r5g6b5, BLIT_KEY_NONE, 0, BLEND_OFF, BLIT_COPY);
    registerBlitter(pf::r5g6b5, pf::r5g6b5, BLIT_KEY_NONE, 0, BLEND_OFF, BLIT_COPY, ignore);
    registerSoftwareBlitters();
    // The software set holds an entry for this same key, but it was appended behind ignore, and
    // the search stops at the first match.
    EXPECT_EQ(lookup(copy), ignore);
    // A second set, and any later entry, is never reached.
    registerSoftwareBlitters();
    registerBlitter(pf::r5g6b5, pf::r5g6b5, BLIT_KEY_NONE, 0, BLEND_OFF, BLIT_COPY, other);
    EXPECT_EQ(lookup(copy), ignore);
    // An entry for any source stands behind one for the exact source that came first.
    registerBlitter(pf::x8r8g8b8, pf::x8r8g8b8, BLIT_KEY_NONE, 0, BLEND_OFF, BLIT_FILL, other);
    // pf::unknown as a registered source matches whatever source is asked for. An x8r8g8b8 request
    // still gets other, whose entry comes earlier; a8r8g8b8 fits only this entry and gets ignore.
    registerBlitter(pf::unknown, pf::x8r8g8b8, BLIT_KEY_NONE, 0, BLEND_OFF, BLIT_FILL, ignore);
    EXPECT_EQ(lookup(key(pf::x8r8g8b8, pf::x8r8g8b8, BLIT_KEY_NONE, 0, BLEND_OFF, BLIT_FILL)), other);
    EXPECT_EQ(lookup(key(pf::a8r8g8b8, pf::x8r8g8b8, BLIT_KEY_NONE, 0, BLEND_OFF, BLIT_FILL)), ignore);
}

TEST_F(BlitterRegistryTest, IsAServiceThatComesBackEmptyAfterDeletion) {
    registerSoftwareBlitters();
    BlitterRegistry* registry = getBlitterRegistry();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(findService(SERVICE_BLITTER_REGISTRY), registry);
    EXPECT_EQ(registry->typeId(), SERVICE_BLITTER_REGISTRY);
    // Deleting the registry also takes it out of the service table, so the next lookup does not
    // meet a dangling pointer.
    delete registry;
    EXPECT_EQ(findService(SERVICE_BLITTER_REGISTRY), nullptr);
    // findService only looks, while this lookup brings up a new registry. That one is empty, so
    // the software blitters have to be registered again before they can be found.
    EXPECT_EQ(lookup(key(pf::r5g6b5, pf::r5g6b5, BLIT_KEY_NONE, 0, BLEND_OFF, BLIT_COPY)), nullptr);
    EXPECT_NE(findService(SERVICE_BLITTER_REGISTRY), nullptr);
}

TEST_F(BlitterRegistryTest, AFoundRoutineDrawsWithItsRecord) {
    registerSoftwareBlitters();
    BlitterKey k = key(pf::a8r8g8b8, pf::r5g6b5, BLIT_KEY_NONE, 0, BLEND_OFF, BLIT_FILL);
    ASSERT_TRUE(findBlitter(&k));
    std::uint16_t pixels[2][3] = {};
    const std::uint32_t white = 0xffffffff;
    BlitFillArgs args;
    // The pitch is 6 bytes, three 16-bit pixels, and the fill starts one pixel in, so a 2 by 2
    // block covers columns 1 and 2 and leaves column 0 alone. pixels[1][2] is reached only when
    // rows advance by the pitch: by the width, 4 bytes, the second row would cover columns 0 and
    // 1.
    args.pitch = sizeof pixels[0];
    args.pixels = reinterpret_cast<std::uint8_t*>(&pixels[0][1]);
    args.colorFormat = pf::a8r8g8b8;
    args.color = &white;
    args.width = 2;
    args.height = 2;
    k.routine(&args);
    EXPECT_EQ(pixels[0][0], 0);
    EXPECT_EQ(pixels[0][1], 0xffff);
    EXPECT_EQ(pixels[1][2], 0xffff);
}

}  // namespace
