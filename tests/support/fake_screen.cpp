/*
 * Surfaces made here write into plain memory and report back to the FakeScreen that created them.
 * Pixels enter a back surface through lock or fill, and a blit on the primary surface copies them,
 * without row padding, into the screen's list of frames. Both kinds of surface hold a reference to
 * the screen and change its counters when created and destroyed, so the screen must outlive them.
 * It hands out surfaces only between open and close.
 */
#include "support/fake_screen.h"

#include <cstring>

namespace fake {
namespace {

constexpr std::uint32_t kBitsPerByte = 8;

class FakeBackSurface final : public platform::ScreenSurface {
public:
    // The pitch includes the screen's row padding: 480 pixels of 16 bits with 8 bytes of padding
    // give 480 * 2 + 8 = 968 bytes per row. The padding is read once, so changing it later affects
    // only surfaces created afterwards.
    FakeBackSurface(FakeScreen& screen, const platform::ScreenMode& mode)
        : m_screen(screen),
          m_mode(mode),
          m_bytesPerPixel(mode.format.bitsPerPixel / kBitsPerByte),
          m_pitch(mode.width * static_cast<std::int32_t>(m_bytesPerPixel) + screen.m_rowPadding),
          m_bytes(static_cast<std::size_t>(m_pitch) * static_cast<std::size_t>(mode.height)) {
        ++m_screen.m_liveSurfaces;
    }
    ~FakeBackSurface() override { --m_screen.m_liveSurfaces; }
    FakeBackSurface(const FakeBackSurface&) = delete;
    FakeBackSurface& operator=(const FakeBackSurface&) = delete;

    platform::ScreenMode describe() override { return m_mode; }

    // Locks do not nest: a second lock before unlock fails and leaves `out` as it was. The pointer
    // handed out stays valid for the surface's life, because the buffer is never resized.
    bool lock(platform::ScreenLock& out) override {
        if (m_screen.m_failLock || m_locked) return false;
        m_locked = true;
        ++m_screen.m_locksHeld;
        out = {m_bytes.data(), m_pitch, m_mode.width, m_mode.height};
        return true;
    }

    void unlock() override {
        // An unlock without a lock is ignored, so that the screen's count of held locks stays
        // balanced.
        if (!m_locked) return;
        m_locked = false;
        --m_screen.m_locksHeld;
    }

    bool fill(std::uint32_t pixel) override {
        m_screen.m_fills.push_back(pixel);
        for (std::int32_t y = 0; y < m_mode.height; ++y) {
            std::uint8_t* row =
                m_bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_pitch);
            // Copies the first bytes of `pixel` in memory order, which on a little-endian machine
            // are its low ones: 0x0000F800 on a 16-bit surface is stored as 00 F8. Padding bytes
            // are left alone.
            for (std::int32_t x = 0; x < m_mode.width; ++x)
                std::memcpy(row + x * m_bytesPerPixel, &pixel, m_bytesPerPixel);
        }
        return true;
    }

    ScreenFrame snapshot() const {
        ScreenFrame frame{m_mode.width, m_mode.height, m_bytesPerPixel, {}};
        const std::size_t rowBytes = static_cast<std::size_t>(m_mode.width) * m_bytesPerPixel;
        for (std::int32_t y = 0; y < m_mode.height; ++y) {
            const std::uint8_t* row =
                m_bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_pitch);
            frame.bytes.insert(frame.bytes.end(), row, row + rowBytes);
        }
        return frame;
    }

private:
    FakeScreen& m_screen;
    platform::ScreenMode m_mode;
    // The constructor derives the pitch from this and the buffer size from the pitch, and members
    // are initialised in declaration order, so these three must stay in this order.
    std::uint32_t m_bytesPerPixel;
    std::int32_t m_pitch;
    std::vector<std::uint8_t> m_bytes;
    bool m_locked = false;
};

class FakePrimarySurface final : public platform::PrimarySurface {
public:
    explicit FakePrimarySurface(FakeScreen& screen) : m_screen(screen) { ++m_screen.m_liveSurfaces; }
    ~FakePrimarySurface() override { --m_screen.m_liveSurfaces; }
    FakePrimarySurface(const FakePrimarySurface&) = delete;
    FakePrimarySurface& operator=(const FakePrimarySurface&) = delete;

    platform::ScreenMode describe() override { return m_screen.m_mode; }
    platform::ScreenFormat nativeFormat() override {
        return m_screen.m_nativeFormat.value_or(m_screen.m_mode.format);
    }

    bool blit(platform::ScreenSurface& source) override {
        // Only a back surface of this fake can be copied; another kind of source makes the blit
        // fail.
        const auto* back = dynamic_cast<FakeBackSurface*>(&source);
        if (back == nullptr) return false;
        if (m_screen.m_keepFrames) m_screen.m_frames.push_back(back->snapshot());
        return true;
    }

private:
    FakeScreen& m_screen;
};

// The index counts pixels, not bytes: (3, 2) in a frame 480 wide is pixel 963, at byte 1926 for 16
// bits. Neither the coordinates nor the frame's bytesPerPixel is checked, so the caller must pick
// the matching width.
template <class Pixel>
Pixel pixelAt(const ScreenFrame& frame, std::int32_t x, std::int32_t y) {
    Pixel value = 0;
    const std::size_t index =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x);
    std::memcpy(&value, frame.bytes.data() + index * sizeof value, sizeof value);
    return value;
}

}  // namespace

std::uint16_t ScreenFrame::pixel16(std::int32_t x, std::int32_t y) const {
    return pixelAt<std::uint16_t>(*this, x, y);
}

std::uint32_t ScreenFrame::pixel32(std::int32_t x, std::int32_t y) const {
    return pixelAt<std::uint32_t>(*this, x, y);
}

bool FakeScreen::open() {
    // A failed open also marks a screen that was already open as closed.
    m_open = !m_failOpen;
    return m_open;
}

bool FakeScreen::displayMode(platform::ScreenMode& out) {
    if (!m_open || m_failDisplayMode) return false;
    out = m_mode;
    return true;
}

std::unique_ptr<platform::PrimarySurface> FakeScreen::createPrimary() {
    if (!m_open || m_failPrimary) return nullptr;
    return std::make_unique<FakePrimarySurface>(*this);
}

std::unique_ptr<platform::ScreenSurface> FakeScreen::createBack(std::int32_t width, std::int32_t height,
                                                                const platform::ScreenFormat& format) {
    // Depths that are not whole bytes, such as 15 bits, are refused because rows are addressed by
    // bytes per pixel.
    if (!m_open || m_failBack || width <= 0 || height <= 0 || format.bitsPerPixel % kBitsPerByte != 0) {
        return nullptr;
    }
    return std::make_unique<FakeBackSurface>(*this, platform::ScreenMode{width, height, format});
}

}  // namespace fake
