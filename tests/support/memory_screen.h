// A screen of plain memory for benchmarks and tests: the back surfaces are heap pixels and the
// primary shows nothing, so that the program's own drawing and presenting is all the work done.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/screen.h"

namespace fake {

class MemoryScreenSurface final : public platform::ScreenSurface {
public:
    static constexpr std::int32_t kBytesPerPixel = 2;

    MemoryScreenSurface(std::int32_t width, std::int32_t height)
        : m_width(width),
          m_height(height),
          m_pixels(static_cast<std::size_t>(width * height * kBytesPerPixel)) {}
    platform::ScreenMode describe() override { return {m_width, m_height, platform::kScreenFormatR5G6B5}; }
    bool lock(platform::ScreenLock& out) override {
        out = {m_pixels.data(), m_width * kBytesPerPixel, m_width, m_height};
        return true;
    }
    void unlock() override {}
    bool fill(std::uint32_t /*pixel*/) override { return true; }
    const std::uint8_t* pixels() const { return m_pixels.data(); }

private:
    std::int32_t m_width;
    std::int32_t m_height;
    std::vector<std::uint8_t> m_pixels;
};

class MemoryScreen final : public platform::Screen {
public:
    MemoryScreen(std::int32_t width, std::int32_t height) : m_width(width), m_height(height) {}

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
                                                        const platform::ScreenFormat& /*format*/) override {
        return std::make_unique<MemoryScreenSurface>(width, height);
    }

    // The pixels of the back surface last shown, so that the presented frame stays observable.
    const std::uint8_t* lastShown() const { return m_lastShown; }

private:
    class Primary final : public platform::PrimarySurface {
    public:
        explicit Primary(MemoryScreen& screen) : m_screen(screen) {}
        platform::ScreenMode describe() override {
            return {m_screen.m_width, m_screen.m_height, platform::kScreenFormatR5G6B5};
        }
        bool blit(platform::ScreenSurface& source) override {
            m_screen.m_lastShown = static_cast<MemoryScreenSurface&>(source).pixels();
            return true;
        }

    private:
        MemoryScreen& m_screen;
    };

    std::int32_t m_width;
    std::int32_t m_height;
    const std::uint8_t* m_lastShown = nullptr;
};

}  // namespace fake
