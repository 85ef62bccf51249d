// Binding a surface's pixel buffers as the rasteriser's target.
#include "graphics/pixels/surface.h"
#include "graphics/raster/rasterizer.h"

namespace {

RasterBuffer viewOf(const PixelBuffer* buffer) {
    if (buffer == nullptr || buffer->format() == pf::unknown) return {};
    return {buffer->format(), buffer->pixels(), buffer->pitch(), buffer->width(), buffer->height()};
}

}  // namespace

bool bindTargetBuffers(RasterizerState& state, const Surface& surface) {
    // Only pixels in heap buffers can be written in place.
    if ((surface.flags() & SURFACE_FLAG_SYSTEM_MEMORY) == 0) return false;
    const PixelBuffer* color = surface.colorBuffer();
    if (color == nullptr && surface.sharedSurface() != nullptr)
        color = surface.sharedSurface()->colorBuffer();
    RasterTarget target;
    target.color = viewOf(color);
    target.depth = viewOf(surface.depthBuffer());
    target.stencil = viewOf(surface.stencilBuffer());
    return bindTargetBuffers(state, target);
}
