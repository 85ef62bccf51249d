// Pixel canvases and the plain per-pixel blend that the blitter tests check against, and a
// fixture that runs a test once with each build of the vectorised blitters.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "graphics/blit/blitters.h"

namespace blittest {

// A block of pixels of one size, rows a pitch apart, with a margin of spare bytes at the end of
// each row so that pitch and width differ.
struct Canvas {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 2;
    int pitch = 0;
    std::vector<std::uint8_t> bytes;

    Canvas(int w, int h, int bpp, int margin = 6)
        : width(w),
          height(h),
          bytesPerPixel(bpp),
          pitch(w * bpp + margin),
          bytes(static_cast<size_t>(pitch) * h) {}

    std::uint8_t* at(int x, int y) { return bytes.data() + y * pitch + x * bytesPerPixel; }
    const std::uint8_t* at(int x, int y) const { return bytes.data() + y * pitch + x * bytesPerPixel; }

    std::uint32_t get(int x, int y) const {
        std::uint32_t v = 0;
        std::memcpy(&v, at(x, y), static_cast<size_t>(bytesPerPixel));
        return v;
    }
    void set(int x, int y, std::uint32_t v) { std::memcpy(at(x, y), &v, static_cast<size_t>(bytesPerPixel)); }

    void fillRandom(std::mt19937& rng) {
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    }
};

// The blend the blitters share, worked out channel by channel: each 8-bit channel is
// (src x a + dst x (255 - a)) >> 8, the destination widened from 5-6-5.
inline std::uint16_t referenceBlend(std::uint16_t dst, std::uint32_t r8, std::uint32_t g8, std::uint32_t b8,
                                    std::uint32_t a) {
    const std::uint32_t dr = dst >> 11, dg = (dst >> 5) & 63, db = dst & 31;
    const std::uint32_t dr8 = dr * 8 + dr / 4, dg8 = dg * 4 + dg / 16, db8 = db * 8 + db / 4;
    const std::uint32_t r = (r8 * a + dr8 * (255 - a)) / 256;
    const std::uint32_t g = (g8 * a + dg8 * (255 - a)) / 256;
    const std::uint32_t b = (b8 * a + db8 * (255 - a)) / 256;
    return static_cast<std::uint16_t>((r / 8) << 11 | (g / 4) << 5 | (b / 8));
}

// A machine with AVX2 would otherwise only ever run that build, and one without it only the
// baseline: each test of this fixture runs with both, and skips a build the machine lacks.
class EachBlitBuild : public ::testing::TestWithParam<BlitBuild> {
protected:
    void SetUp() override {
        m_machineChoice = selectedBlitBuild();
        if (!selectBlitBuild(GetParam())) GTEST_SKIP() << "this machine cannot run that build";
    }
    void TearDown() override { selectBlitBuild(m_machineChoice); }

private:
    BlitBuild m_machineChoice = BlitBuild::Baseline;
};

inline std::string blitBuildName(const ::testing::TestParamInfo<BlitBuild>& info) {
    return info.param == BlitBuild::Avx2 ? "Avx2" : "Baseline";
}

}  // namespace blittest

#define INSTANTIATE_FOR_EACH_BLIT_BUILD(Suite)                                                       \
    INSTANTIATE_TEST_SUITE_P(Builds, Suite, ::testing::Values(BlitBuild::Baseline, BlitBuild::Avx2), \
                             blittest::blitBuildName)
