// A screen of plain memory for benchmarks and tests: the back surfaces are heap pixels and the
// primary shows nothing, so that the program's own drawing and presenting is all the work done.
// Its own memory format may be another than the r5g6b5 frames are drawn in, as a desktop window's
// is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/screen.h"

namespace fake {

class MemoryScreenSurface final : public platform::ScreenSurface {
public:
    MemoryScreenSurface(std::int32_t width, std::int32_t height, const platform::ScreenFormat& format)
        : m_mode{width, height, format},
          m_pitch(width * static_cast<std::int32_t>(format.bitsPerPixel / kBitsPerByte)),
          m_pixels(static_cast<std::size_t>(m_pitch) * static_cast<std::size_t>(height)) {}
    platform::ScreenMode describe() override { return m_mode; }
    bool lock(platform::ScreenLock& out) override {
        out = {m_pixels.data(), m_pitch, m_mode.width, m_mode.height};
        return true;
    }
    void unlock() override {}
    bool fill(std::uint32_t /*pixel*/) override { return true; }
    const std::uint8_t* pixels() const { return m_pixels.data(); }
    std::int32_t pitch() const { return m_pitch; }

private:
    static constexpr std::uint32_t kBitsPerByte = 8;

    platform::ScreenMode m_mode;
    std::int32_t m_pitch;
    std::vector<std::uint8_t> m_pixels;
};

class MemoryScreen final : public platform::Screen {
public:
    MemoryScreen(std::int32_t width, std::int32_t height,
                 const platform::ScreenFormat& nativeFormat = platform::kScreenFormatR5G6B5)
        : m_width(width), m_height(height), m_nativeFormat(nativeFormat) {}

    bool open() override { return true; }
    void close() override {}
    bool displayMode(platform::ScreenMode& out) override {
        out = {m_width, m_height, platform::kScreenFormatR5G6B5};
        return true;
    }
    std::unique_ptr<platform::PrimarySurface> createPrimary() override {
        return std::make_unique<Primary>(*this);
    }
    std::unique_ptr<platform::ScreenSurface> createBack(std::int32_t width, std::int32_t height,
                                                        const platform::ScreenFormat& format) override {
        return std::make_unique<MemoryScreenSurface>(width, height, format);
    }

    // The back surface last shown, so that the presented frame stays observable; null before.
    const MemoryScreenSurface* lastShown() const { return m_lastShown; }

private:
    class Primary final : public platform::PrimarySurface {
    public:
        explicit Primary(MemoryScreen& screen) : m_screen(screen) {}
        platform::ScreenMode describe() override {
            return {m_screen.m_width, m_screen.m_height, platform::kScreenFormatR5G6B5};
        }
        platform::ScreenFormat nativeFormat() override { return m_screen.m_nativeFormat; }
        bool blit(platform::ScreenSurface& source) override {
            m_screen.m_lastShown = &static_cast<MemoryScreenSurface&>(source);
            return true;
        }

    private:
        MemoryScreen& m_screen;
    };

    std::int32_t m_width;
    std::int32_t m_height;
    platform::ScreenFormat m_nativeFormat;
    const MemoryScreenSurface* m_lastShown = nullptr;
};

}  // namespace fake
