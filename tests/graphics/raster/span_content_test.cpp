// The archive's own span programs: found by the renderer's keys, and drawing what the model
// draws, through the interpreter and on the processor alike.
#include <gtest/gtest.h>

#include <random>

#include "core/io/byte_source.h"
#include "graphics/raster/span_fixture.h"
#include "graphics/raster/span_reference.h"

namespace {

using namespace span_fixture;
using span_reference::ProcessorDraw;

constexpr u32 TARGET_WIDTH = 240;

// PROGRAMS keeps the two source formats of a set side by side, so i steps from set to set and j
// visits the pair.
TEST(SpanContent, EverySetFindsOneRecordForEachSourceFormat) {
    for (std::size_t i = 0; i < PROGRAMS.size(); i += 2) {
        SpanProgramSet set;
        ByteSource own({0, 0, 0});
        ASSERT_TRUE(set.load(own, TYPE_SPAN_PROGRAM_SET));
        for (std::size_t j = i; j < i + 2; ++j) {
            ASSERT_EQ(PROGRAMS[j].setId, PROGRAMS[i].setId);
            ByteSource record(recordOf(PROGRAMS[j]));
            ASSERT_TRUE(set.load(record, RES_TYPE_SPAN_PROGRAM)) << PROGRAMS[j].name;
        }
        // These arguments are the words headerOf packs: target format, source format, then 2, 0,
        // -1, 0. The two records differ only in source format, and their index is the order they
        // were loaded in.
        ASSERT_TRUE(set.find(FORMAT_R5G6B5, FORMAT_R5G6B5, 2, 0, -1, 0));
        EXPECT_EQ(set.selected(), set.record(0));
        ASSERT_TRUE(set.find(FORMAT_R5G6B5, FORMAT_P256, 2, 0, -1, 0));
        EXPECT_EQ(set.selected(), set.record(1));
    }
}

// A 4 x 2 source drawn one to one from its top row, pixel for pixel.
TEST(SpanContent, HandPickedPixels) {
    // Texel 1 is the colour key. The second row holds other colours, so sampling the wrong row
    // would show.
    const u16 texels[8] = {0xF800, 0xF81F, 0x07E0, 0x001F, 0x1234, 0x5678, 0x9ABC, 0xDEF0};
    // Alpha 0x8000 is byte 128, or (128 + 4) >> 3 = 16 in 32nds: green 63 becomes (63 x 16) >> 5 =
    // 31, which is 0x03E0. Alpha 0x00FF is byte 0 and leaves the target alone.
    struct Case {
        std::size_t program;
        std::array<u16, 4> want;  // target pixels 2-5; the target starts as 0x0000
        i32 alpha;
    };
    // Red over black at alpha 128: (255 x 128) >> 8 = 127, cut to 15 of 31.
    const Case cases[] = {
        {0, {0xF800, 0xF81F, 0x07E0, 0x001F}, 0x10000},
        {2, {0xF800, 0x0000, 0x07E0, 0x001F}, 0x10000},
        {4, {0x7800, 0x0000, 0x03E0, 0x000F}, 0x8000},
        {4, {0x0000, 0x0000, 0x0000, 0x0000}, 0x00FF},
    };
    for (const Case& c : cases) {
        Draw draw(Source::R5G6B5, 4, 2, 8, 1);
        std::memcpy(draw.pixels.data(), texels, sizeof texels);
        std::fill(draw.target.begin(), draw.target.end(), 0);
        // Pixel centres 2.5 to 5.5 map to u 0.5 to 3.5 of row 0.
        draw.setSpan(-0x18000, 0x10000, 0x8000, 0, c.alpha);
        std::unique_ptr<SpanProgram> program = loadProgram(PROGRAMS[c.program]);
        ASSERT_TRUE(program);
        const u32 code = draw.mapProgram(*program);
        // The span runs from 2.0 to 5.5. In the model's rounding the first pixel is (0x20000 +
        // 0x7FFF) >> 16 = 2 and the end is (0x58000 + 0x8000) >> 16 = 6, so pixels 1 and 6 must
        // stay 0.
        runSpanProgram(draw.memory, draw.stateAddress, code, draw.stateAddress, 0x20000, 0x58000);
        EXPECT_EQ(draw.targetPixel(1), 0);
        for (u32 x = 0; x < 4; ++x)
            EXPECT_EQ(draw.targetPixel(2 + x), c.want[x]) << PROGRAMS[c.program].name << " x " << x;
        EXPECT_EQ(draw.targetPixel(6), 0);
    }
}

TEST(SpanContent, ProgramsDrawWhatTheModelDrawsOnTheProcessorToo) {
    std::mt19937 rng(99);
    const auto between = [&](i32 lo, i32 hi) { return std::uniform_int_distribution<i32>(lo, hi)(rng); };
    for (const ProgramInfo& info : PROGRAMS) {
        std::unique_ptr<SpanProgram> program = loadProgram(info);
        ASSERT_TRUE(program) << info.name;
        Draw draw(info.source, 37, 23, TARGET_WIDTH, 5);
        // The same seed gives both draws identical pixels, palette and starting target. Neither
        // target is reset between spans, so later ones blend over earlier results.
        Draw model(info.source, 37, 23, TARGET_WIDTH, 5);
        const u32 code = draw.mapProgram(*program);
        ProcessorDraw processor(draw, *program);
        ASSERT_TRUE(processor.ok());

        for (int span = 0; span < 60; ++span) {
            // Rotated and scaled spans, some reaching outside the source, some clipped by the
            // target, some empty.
            const i32 xl = between(-20, 250) << 16 | between(0, 0xFFFF);
            // Up to two pixels left of xl, which gives the empty spans.
            const i32 xr = xl + (between(-2, 260) << 16);
            const i32 du = between(-0x30000, 0x30000);
            const i32 dv = between(-0x30000, 0x30000);
            // Taking off the steps up to pixel xl >> 16 puts u there between texels -20 and 57,
            // around a source 37 wide; v gets the same treatment.
            const i32 u0 = between(-20, 57) * 0x10000 - (xl >> 16) * du + between(0, 0xFFFF);
            const i32 v0 = between(-10, 33) * 0x10000 - (xl >> 16) * dv + between(0, 0xFFFF);
            // Every seventh alpha is within one byte step of zero, where the model draws nothing;
            // the others reach past 1.0 to test the clamp.
            const i32 alpha = span % 7 == 0 ? between(-0x100, 0x100) : between(0, 0x12000);
            draw.setSpan(u0, du, v0, dv, alpha);
            model.setSpan(u0, du, v0, dv, alpha);

            // This comes before the interpreter changes draw.target, because alpha programs read
            // the target and both runs need the same starting row.
            const std::vector<u8> onProcessor = processor.run(draw, xl, xr);
            runSpanProgram(draw.memory, draw.stateAddress, code, draw.stateAddress, static_cast<u32>(xl),
                           static_cast<u32>(xr));
            modelSpan(model, info.mode, xl, xr);
            ASSERT_EQ(draw.target, model.target) << info.name << " span " << span;
            ASSERT_EQ(onProcessor, draw.target) << info.name << " span " << span;
        }
    }
}

}  // namespace
