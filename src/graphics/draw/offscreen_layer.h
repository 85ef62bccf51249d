// An off-screen layer: a surface of its own that a page could paint into and have composited onto
// the screen. This platform has no layer factory (createOffscreenLayer makes none), so no layer is
// ever made; the class holds what a page and the widgets ask of one.
#pragma once

#include <cstdint>

class OffscreenLayer {
public:
    OffscreenLayer() = default;
    OffscreenLayer(const OffscreenLayer&) = delete;
    OffscreenLayer& operator=(const OffscreenLayer&) = delete;
    virtual ~OffscreenLayer() = default;

    // Opens the layer for a frame's drawing.
    virtual void begin(std::int32_t flags) = 0;
    // How many fills and image draws went into the layer; the widgets count each one.
    virtual std::int32_t drawCount() const = 0;
    virtual void setDrawCount(std::int32_t count) = 0;
};
