// The display that tests present on: a screen of a settable size and format whose back surfaces
// are plain memory, whose primary surface keeps a copy of every frame blitted to it, and whose
// calls fail on demand. FakePlatform installs one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/screen.h"

namespace fake {

// One frame as it reached the screen.
struct ScreenFrame {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t bytesPerPixel = 0;
    std::vector<std::uint8_t> bytes;  // rows packed, no padding

    // The pixel at (x, y) of a 16-bit or a 32-bit frame.
    std::uint16_t pixel16(std::int32_t x, std::int32_t y) const;
    std::uint32_t pixel32(std::int32_t x, std::int32_t y) const;
};

class FakeScreen final : public platform::Screen {
public:
    bool open() override;
    void close() override { m_open = false; }
    bool displayMode(platform::ScreenMode& out) override;
    std::unique_ptr<platform::PrimarySurface> createPrimary() override;
    std::unique_ptr<platform::ScreenSurface> createBack(std::int32_t width, std::int32_t height,
                                                        const platform::ScreenFormat& format) override;

    // The screen: 480 x 640 in r5g6b5 unless a test says otherwise.
    platform::ScreenMode m_mode{480, 640, platform::kScreenFormatR5G6B5};
    // The format of the screen's own memory, when it is not the mode's.
    std::optional<platform::ScreenFormat> m_nativeFormat;
    // Failures on demand.
    bool m_failOpen = false;
    bool m_failDisplayMode = false;
    bool m_failPrimary = false;
    bool m_failBack = false;
    bool m_failLock = false;

    // What the display did.
    bool m_open = false;
    std::vector<ScreenFrame> m_frames;
    // Cleared, no frame is kept: a long replay reads its frames from the program's own surface.
    bool m_keepFrames = true;
    std::vector<std::uint32_t> m_fills;
    std::int32_t m_liveSurfaces = 0;
    std::int32_t m_locksHeld = 0;
    // Back surfaces padded by this many bytes per row, so that tests see a pitch that is not the
    // width.
    std::int32_t m_rowPadding = 8;
};

}  // namespace fake
