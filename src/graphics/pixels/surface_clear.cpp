// The software clear of the display devices: each flagged buffer is filled with its clear value
// through the fill blitter for (value format -> buffer format).
#include "graphics/blit/blitter_registry.h"
#include "graphics/pixels/surface.h"

namespace {

// Looks up the blitter registered for this exact pair of formats and runs it over the whole width
// by height area. An empty area, a null buffer or a pair without a blitter ends the call with the
// pixels untouched and nothing reported to the caller.
void fill(std::uint8_t* pixels, std::int16_t pitch, PixelFormat valueFormat, const void* value,
          PixelFormat bufferFormat, std::int32_t width, std::int32_t height) {
    if (pixels == nullptr || width <= 0 || height <= 0) return;
    BlitterKey key;
    key.srcFormat = valueFormat;
    key.dstFormat = bufferFormat;
    key.kind = BLIT_FILL;
    // The lookup takes the key by address and supplies the routine called at the end, so
    // key.routine may not be used before it succeeds.
    if (!findBlitter(&key)) return;
    BlitFillArgs args;
    args.pitch = pitch;
    args.pixels = pixels;
    args.colorFormat = valueFormat;
    args.color = value;
    args.width = width;
    args.height = height;
    key.routine(&args);
}

void fillValueBuffer(const PixelBuffer* buffer, PixelFormat valueFormat, const std::uint32_t& value,
                     std::int32_t width, std::int32_t height) {
    if (buffer == nullptr) return;
    fill(buffer->pixels(), buffer->pitch(), valueFormat, &value, buffer->format(), width, height);
}

}  // namespace

void clearSurfaceSoftware(Surface& surface, std::uint32_t flags, const ArgbFixed& color, std::uint32_t depth,
                          std::uint32_t stencil) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    surface.getSize(width, height);
    if ((flags & CLEAR_COLOR) != 0 &&
        (surface.colorBuffer() != nullptr || surface.sharedSurface() != nullptr)) {
        // The lock object lives to the end of this block, so it covers the whole fill. A lock that
        // fails skips the colour and the function still goes on to depth and stencil.
        const SurfaceLock lock(surface);
        if (lock.locked())
            fill(lock.pixels(), lock.pitch(), pf::argb_fixed, &color, surface.getFormat(), width, height);
    }
    if ((flags & CLEAR_DEPTH) != 0)
        fillValueBuffer(surface.depthBuffer(), DEPTH_VALUE_FORMAT, depth, width, height);
    if ((flags & CLEAR_STENCIL) != 0) {
        fillValueBuffer(surface.stencilBuffer(), STENCIL_VALUE_FORMAT, stencil, width, height);
    }
}
