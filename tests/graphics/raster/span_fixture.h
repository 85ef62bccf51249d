// The archive's span programs on a real draw, for their tests and benchmarks: the six programs
// loaded from the assembled binaries through the packer's writer, a rasteriser state with a
// target and a source mapped into a SpanMemory, and the same span loop written in C++ as the
// model every program is held to.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "graphics/raster/span_interpreter.h"
#include "graphics/raster/span_program.h"
#include "pack/writers/span_program_writer.h"

namespace span_fixture {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using i32 = std::int32_t;

// The rasteriser state as the programs read it (the programs' own copy is content/span/span.inc).
constexpr u32 STATE_SIZE = 34744;
constexpr u32 STATE_CONSTANT_ALPHA = 896;
constexpr u32 STATE_TARGET_X0 = 1024;
constexpr u32 STATE_TARGET_X1 = 1032;
constexpr u32 STATE_COLOUR_ROW = 1108;
constexpr u32 STATE_SOURCE_UNIT = 1148;
constexpr u32 STATE_SOURCE_FORMAT = STATE_SOURCE_UNIT + 0;
constexpr u32 STATE_SOURCE_WIDTH = STATE_SOURCE_UNIT + 8;
constexpr u32 STATE_SOURCE_HEIGHT = STATE_SOURCE_UNIT + 12;
constexpr u32 STATE_SOURCE_PALETTE = STATE_SOURCE_UNIT + 16;
constexpr u32 STATE_SOURCE_PIXELS = STATE_SOURCE_UNIT + 28;
constexpr u32 STATE_ROW_START = 2368;
constexpr u32 STATE_STEP_X = 2528;
constexpr u32 INTERPOLANT_U = 1;
constexpr u32 INTERPOLANT_V = 2;

constexpr u32 FORMAT_R5G6B5 = 0x021302;
constexpr u32 FORMAT_P256 = 0x348301;  // p256x8r8g8b8
constexpr u32 KEY_R5G6B5 = 0xF81F;
constexpr u32 KEY_RGB = 0xFF00FF;

// Where a draw puts its buffers.
constexpr u32 STATE_REGION = 1;
constexpr u32 PROGRAM_REGION = 2;
constexpr u32 TARGET_REGION = 3;
constexpr u32 SOURCE_REGION = 4;
constexpr u32 PALETTE_REGION = 5;

enum class Source { R5G6B5, P256 };
enum class Mode { Plain, Keyed, Alpha };

struct ProgramInfo {
    const char* name;  // the binary's name under TESSAK_SPAN_PROGRAM_DIR
    Source source;
    Mode mode;
    u32 setId;
    u32 recordId;
};

// The records of the three built-in sets: plain, colour-keyed, keyed with constant alpha.
inline constexpr std::array<ProgramInfo, 6> PROGRAMS = {{
    {"plain_r5g6b5", Source::R5G6B5, Mode::Plain, 0x398, 0x3F5},
    {"plain_p256", Source::P256, Mode::Plain, 0x398, 0x3AA},
    {"keyed_r5g6b5", Source::R5G6B5, Mode::Keyed, 0x3F6, 0x3EE},
    {"keyed_p256", Source::P256, Mode::Keyed, 0x3F6, 0x3CB},
    {"alpha_r5g6b5", Source::R5G6B5, Mode::Alpha, 0x3D5, 0x3DA},
    {"alpha_p256", Source::P256, Mode::Alpha, 0x3D5, 0x386},
}};

// The words every one of them is packed with: found as (r5g6b5, its source, 2, 0, -1, 0) and
// called by the gradient filler with u and v as interpolants 1 and 2.
inline SpanProgramHeader headerOf(const ProgramInfo& info) {
    SpanProgramHeader h;
    h.dstFormat = FORMAT_R5G6B5;
    h.srcFormat = info.source == Source::R5G6B5 ? FORMAT_R5G6B5 : FORMAT_P256;
    h.key3 = 2;
    h.key4 = 0;
    h.key5 = -1;
    h.key6 = 0;
    h.interpolantCount = 3;
    h.extraCount = 0;
    h.fillMode = 3;
    return h;
}

inline std::vector<u8> assembledCode(const ProgramInfo& info) {
    std::ifstream file(std::string(TESSAK_SPAN_PROGRAM_DIR) + "/" + info.name + ".bin", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The record as the archive holds it.
inline std::vector<u8> recordOf(const ProgramInfo& info) {
    const std::vector<u8> code = assembledCode(info);
    return pack::spanProgramRecord(code, headerOf(info)).value_or(std::vector<u8>{});
}

inline std::unique_ptr<SpanProgram> loadProgram(const ProgramInfo& info) {
    const std::vector<u8> record = recordOf(info);
    if (record.empty()) return nullptr;
    return SpanProgram::fromBytes(record);
}

inline u32 wordAt(const std::vector<u8>& bytes, u32 offset) {
    u32 v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}
inline void putWord(std::vector<u8>& bytes, u32 offset, u32 value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}

// One scan line of an affine-mapped source into an r5g6b5 target, with its buffers laid out in a
// SpanMemory as the rasteriser lays them out.
struct Draw {
    Draw(Source source, u32 sourceWidth, u32 sourceHeight, u32 targetWidth, u32 seed)
        : source(source),
          width(sourceWidth),
          height(sourceHeight),
          state(STATE_SIZE),
          target(2 * targetWidth),
          pixels((source == Source::R5G6B5 ? 2 : 1) * sourceWidth * sourceHeight),
          palette(source == Source::P256 ? 1024 : 0) {
        std::mt19937 rng(seed);
        for (u8& b : target) b = static_cast<u8>(rng());
        for (u8& b : pixels) b = static_cast<u8>(rng());
        for (u32 i = 0; i < palette.size() / 4; ++i) putWord(palette, 4 * i, static_cast<u32>(rng()));
        // Some texels (and entries) are the colour key.
        for (u32 i = 0; i < sourceWidth * sourceHeight; i += 5) {
            if (source == Source::R5G6B5) {
                pixels[2 * i] = KEY_R5G6B5 & 0xFF;
                pixels[2 * i + 1] = KEY_R5G6B5 >> 8;
            }
        }
        for (u32 i = 0; i < palette.size() / 4; i += 7) putWord(palette, 4 * i, 0x00FF00FF);

        stateAddress = memory.map(STATE_REGION, state, SpanAccess::ReadWrite);
        targetAddress = memory.map(TARGET_REGION, target, SpanAccess::ReadWrite);
        const u32 pixelsAddress = memory.map(SOURCE_REGION, pixels, SpanAccess::ReadOnly);
        const u32 paletteAddress =
            palette.empty() ? 0 : memory.map(PALETTE_REGION, palette, SpanAccess::ReadOnly);
        putWord(state, STATE_TARGET_X0, 0);
        putWord(state, STATE_TARGET_X1, targetWidth);
        putWord(state, STATE_COLOUR_ROW, targetAddress);
        putWord(state, STATE_SOURCE_FORMAT, source == Source::R5G6B5 ? FORMAT_R5G6B5 : FORMAT_P256);
        putWord(state, STATE_SOURCE_WIDTH, sourceWidth);
        putWord(state, STATE_SOURCE_HEIGHT, sourceHeight);
        putWord(state, STATE_SOURCE_PALETTE, paletteAddress);
        putWord(state, STATE_SOURCE_PIXELS, pixelsAddress);
    }
    Draw(const Draw&) = delete;
    Draw& operator=(const Draw&) = delete;

    // u and v at pixel 0 of the row and their steps per pixel, 16.16; alpha as the render
    // context's a component (16.16).
    void setSpan(i32 u0, i32 du, i32 v0, i32 dv, i32 alpha = 0x10000) {
        putWord(state, STATE_ROW_START + 4 * INTERPOLANT_U, static_cast<u32>(u0));
        putWord(state, STATE_STEP_X + 4 * INTERPOLANT_U, static_cast<u32>(du));
        putWord(state, STATE_ROW_START + 4 * INTERPOLANT_V, static_cast<u32>(v0));
        putWord(state, STATE_STEP_X + 4 * INTERPOLANT_V, static_cast<u32>(dv));
        putWord(state, STATE_CONSTANT_ALPHA, static_cast<u32>(alpha));
    }

    // The program's code address once mapped (the rasteriser stores it in the state).
    u32 mapProgram(SpanProgram& program) {
        return memory.mapCode(PROGRAM_REGION, program.code()) + SPAN_PROGRAM_CODE_OFFSET;
    }

    u16 targetPixel(u32 x) const { return static_cast<u16>(target[2 * x] | target[2 * x + 1] << 8); }

    Source source;
    u32 width;
    u32 height;
    std::vector<u8> state;
    std::vector<u8> target;
    std::vector<u8> pixels;
    std::vector<u8> palette;
    SpanMemory memory;
    u32 stateAddress = 0;
    u32 targetAddress = 0;
};

// ---- The model: the span loop in C++ -----------------------------------------------------------

inline u16 toR5G6B5(u32 argb) {
    return static_cast<u16>((argb >> 8 & 0xF800) | (argb >> 5 & 0x07E0) | (argb >> 3 & 0x001F));
}

// The spans' arithmetic of blending, per channel of r5g6b5: (s x a + d x (32 - a)) >> 5, with a the
// byte alpha A in 32nds, rounded.
inline u16 blend(u16 s, u16 d, u32 a) {
    const auto channel = [&](u32 shift, u32 mask) {
        const u32 sc = s >> shift & mask;
        const u32 dc = d >> shift & mask;
        return ((sc * a + dc * (32 - a)) >> 5) << shift;
    };
    return static_cast<u16>(channel(11, 31) | channel(5, 63) | channel(0, 31));
}

inline i32 wordS(const std::vector<u8>& bytes, u32 offset) {
    return static_cast<i32>(wordAt(bytes, offset));
}

// One pixel: the source colour at texel `texel`, written to `out` as the mode says.
template <Source S, Mode M>
inline void modelPixel(const Draw& draw, u32 texel, u8* out, u32 a) {
    u16 colour;
    bool keyed;
    if constexpr (S == Source::R5G6B5) {
        colour = static_cast<u16>(draw.pixels[2 * texel] | draw.pixels[2 * texel + 1] << 8);
        keyed = colour == KEY_R5G6B5;
    } else {
        const u32 entry = wordAt(draw.palette, 4 * draw.pixels[texel]);
        colour = toR5G6B5(entry);
        keyed = (entry & 0xFFFFFF) == KEY_RGB;
    }
    if (M != Mode::Plain && keyed) return;
    if constexpr (M == Mode::Alpha) colour = blend(colour, static_cast<u16>(out[0] | out[1] << 8), a);
    out[0] = static_cast<u8>(colour);
    out[1] = static_cast<u8>(colour >> 8);
}

// What a program does to the target of `draw` for the span (xl, xr) in 16.16, and the loop the
// interpreter is timed against: when both ends of the span read inside the source every pixel
// does, and the texels need no clamping.
template <Source S, Mode M>
void modelSpanOf(Draw& draw, i32 xl, i32 xr) {
    const std::vector<u8>& s = draw.state;
    const i32 first = std::max((xl + 0x7FFF) >> 16, wordS(s, STATE_TARGET_X0));
    const i32 end = std::min((xr + 0x8000) >> 16, wordS(s, STATE_TARGET_X1));
    if (end <= first) return;
    u32 a = 32;
    if constexpr (M == Mode::Alpha) {
        const i32 alpha = wordS(s, STATE_CONSTANT_ALPHA) >> 8;
        a = static_cast<u32>(std::clamp(alpha, 0, 255) + 4) >> 3;
        if (alpha <= 0 || a == 0) return;
    }
    const i32 du = wordS(s, STATE_STEP_X + 4 * INTERPOLANT_U);
    const i32 dv = wordS(s, STATE_STEP_X + 4 * INTERPOLANT_V);
    i32 u = wordS(s, STATE_ROW_START + 4 * INTERPOLANT_U) + first * du;
    i32 v = wordS(s, STATE_ROW_START + 4 * INTERPOLANT_V) + first * dv;
    const i32 n = end - first;
    const u32 width = draw.width;
    u8* out = draw.target.data() + 2 * first;
    const auto inside = [&](i32 value, u32 size) { return static_cast<u32>(value) < size << 16; };
    if (inside(u, width) && inside(u + (n - 1) * du, width) && inside(v, draw.height) &&
        inside(v + (n - 1) * dv, draw.height)) {
        for (i32 i = 0; i < n; ++i, out += 2, u += du, v += dv) {
            modelPixel<S, M>(draw, static_cast<u32>(v >> 16) * width + static_cast<u32>(u >> 16), out, a);
        }
        return;
    }
    const i32 lastX = static_cast<i32>(width) - 1;
    const i32 lastY = static_cast<i32>(draw.height) - 1;
    for (i32 i = 0; i < n; ++i, out += 2, u += du, v += dv) {
        const i32 tx = std::clamp(u >> 16, 0, lastX);
        const i32 ty = std::clamp(v >> 16, 0, lastY);
        modelPixel<S, M>(draw, static_cast<u32>(ty) * width + static_cast<u32>(tx), out, a);
    }
}

inline void modelSpan(Draw& draw, Mode mode, i32 xl, i32 xr) {
    const bool r5g6b5 = draw.source == Source::R5G6B5;
    switch (mode) {
        case Mode::Plain:
            return r5g6b5 ? modelSpanOf<Source::R5G6B5, Mode::Plain>(draw, xl, xr)
                          : modelSpanOf<Source::P256, Mode::Plain>(draw, xl, xr);
        case Mode::Keyed:
            return r5g6b5 ? modelSpanOf<Source::R5G6B5, Mode::Keyed>(draw, xl, xr)
                          : modelSpanOf<Source::P256, Mode::Keyed>(draw, xl, xr);
        case Mode::Alpha:
            return r5g6b5 ? modelSpanOf<Source::R5G6B5, Mode::Alpha>(draw, xl, xr)
                          : modelSpanOf<Source::P256, Mode::Alpha>(draw, xl, xr);
    }
}

}  // namespace span_fixture
