// Compares a part of the drawn frame with a small PNG checked in beside the tests (frames/), read
// back with libpng. A frame that differs, or one that has no PNG yet, is written as
// <name>.actual.png into TESSAK_FRAME_DIR (or the working directory), for a person to look at and,
// when it is right, to check in as frames/<name>.png.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/base/containers.h"
#include "graphics/pixels/surface.h"
#include "pack/writers/image_writer.h"

namespace ui_test {

// Rows of 8-bit red, green and blue.
struct RgbImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgb;
    bool operator==(const RgbImage&) const = default;
};

// The r5g6b5 surface's rectangle, each channel widened by repeating its top bits.
inline RgbImage capture(Surface& surface, const Rect16& rect) {
    RgbImage image;
    const SurfaceLock lock(surface);
    if (!lock.locked()) return image;
    image.width = static_cast<std::uint32_t>(rect.w);
    image.height = static_cast<std::uint32_t>(rect.h);
    for (std::int32_t y = rect.y; y < rect.y + rect.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint16_t*>(lock.pixels() + y * lock.pitch());
        for (std::int32_t x = rect.x; x < rect.x + rect.w; ++x) {
            const std::uint16_t p = row[x];
            image.rgb.push_back(static_cast<std::uint8_t>((p >> 11) << 3 | p >> 13));
            image.rgb.push_back(static_cast<std::uint8_t>(((p >> 5) & 0x3f) << 2 | ((p >> 9) & 0x3)));
            image.rgb.push_back(static_cast<std::uint8_t>((p & 0x1f) << 3 | ((p >> 2) & 0x7)));
        }
    }
    return image;
}

inline std::optional<RgbImage> readPng(const std::filesystem::path& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return std::nullopt;
    png.format = PNG_FORMAT_RGB;
    RgbImage image;
    image.width = png.width;
    image.height = png.height;
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

inline void writePng(const RgbImage& image, const std::filesystem::path& path) {
    pack::PngSource png;
    png.width = image.width;
    png.height = image.height;
    png.color = pack::PngColor::Rgb;
    png.rows = image.rgb;
    const std::optional<pack::Bytes> bytes = pack::pngData(png);
    ASSERT_TRUE(bytes.has_value());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
}

// Expects the surface's rectangle to match <frames>/<name>.png, the frames beside these tests
// unless the caller keeps its own.
inline void expectFrame(Surface& surface, const Rect16& rect, const std::string& name,
                        const std::filesystem::path& frames = std::filesystem::path(__FILE__).parent_path() /
                                                              "frames") {
    const RgbImage actual = capture(surface, rect);
    const std::filesystem::path expectedPath = frames / (name + ".png");
    const std::optional<RgbImage> expected = readPng(expectedPath);
    if (expected == actual) return;
    const char* dir = std::getenv("TESSAK_FRAME_DIR");
    const std::filesystem::path out =
        std::filesystem::path(dir != nullptr ? dir : ".") / (name + ".actual.png");
    writePng(actual, out);
    ADD_FAILURE() << (expected ? "the frame differs from " : "no frame checked in at ") << expectedPath
                  << "; it was written to " << out;
}

}  // namespace ui_test
