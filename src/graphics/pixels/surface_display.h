// The display device that surfaces answer to: it knows the screen's pixel format and its surface
// kind, and keeps the current surface (for itself and the platform display behind it). The
// graphics service installs itself here while it runs; without one, surfaces that would take the
// screen's format refuse to be created, and nothing is current.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/pixels/pixel_format.h"

class Surface;

class SurfaceDisplay {
public:
    virtual ~SurfaceDisplay() = default;

    virtual PixelFormat getPixelFormat() = 0;
    virtual std::uint32_t getSurfaceKind() = 0;
    virtual Surface* getCurrentSurface() = 0;
    // Null makes no surface current.
    virtual void setCurrentSurface(Surface* surface) = 0;
    // A surface of the platform display's own kind for the usage and variant, or null.
    virtual std::unique_ptr<Surface> createPlatformSurface(std::uint32_t usage, std::uint32_t variant) = 0;
};

// Null while no display device is up.
SurfaceDisplay* surfaceDisplay();
void setSurfaceDisplay(SurfaceDisplay* display);
