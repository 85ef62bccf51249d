// The handset's display as the platform display sees it: a primary surface that is the screen,
// and back surfaces of the screen's size that the display locks, draws into and blits to the
// primary. Formats are described by their bits per pixel and channel masks, so the display reads
// the screen's pixel format from here as the handset's display library reports it. The screen's
// own memory may hold another format than the one frames are drawn in (a desktop window's, say);
// a back surface in that format is that memory, and showing it converts nothing.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

struct ScreenFormat {
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;

    bool operator==(const ScreenFormat&) const = default;
};

// 16 bits per pixel, 5-6-5: the desktop's screen.
inline constexpr ScreenFormat kScreenFormatR5G6B5{16, 0xf800, 0x07e0, 0x001f};

struct ScreenMode {
    std::int32_t width = 0;
    std::int32_t height = 0;
    ScreenFormat format;
};

// A locked surface's memory: rows of `width` pixels, `pitch` bytes apart.
struct ScreenLock {
    std::uint8_t* pixels = nullptr;
    std::int32_t pitch = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// A surface of the screen's format that the display draws into: the back surface.
class ScreenSurface {
public:
    virtual ~ScreenSurface() = default;

    virtual ScreenMode describe() = 0;
    // The memory stays valid until unlock; false when the surface cannot be locked now.
    virtual bool lock(ScreenLock& out) = 0;
    virtual void unlock() = 0;
    // Fills the whole surface with one pixel value of its format.
    virtual bool fill(std::uint32_t pixel) = 0;
};

// The screen itself.
class PrimarySurface {
public:
    virtual ~PrimarySurface() = default;

    virtual ScreenMode describe() = 0;
    // The format of the screen's own memory. A back surface of this format and the screen's size
    // may be made; frames are still drawn in describe's format.
    virtual ScreenFormat nativeFormat() { return describe().format; }
    // Copies the whole of `source` onto the screen and waits until the copy is done: this is
    // what shows a frame.
    virtual bool blit(ScreenSurface& source) = 0;
};

class Screen {
public:
    virtual ~Screen() = default;

    // Takes the display for the program's window; false when there is no window to show in.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool displayMode(ScreenMode& out) = 0;
    // Null when the surface cannot be made (not open, or a format the screen cannot hold).
    virtual std::unique_ptr<PrimarySurface> createPrimary() = 0;
    virtual std::unique_ptr<ScreenSurface> createBack(std::int32_t width, std::int32_t height,
                                                      const ScreenFormat& format) = 0;
};

}  // namespace platform
