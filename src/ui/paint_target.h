// PaintTarget: the service through which the screen that is painting tells its widgets which
// off-screen layer they draw into, so that each fill and image draw can be counted on the layer.
// With no layers on this platform the count never happens, but every draw still asks.
#pragma once

#include <cstdint>

#include "core/runtime/service.h"

class OffscreenLayer;

inline constexpr std::uint32_t SERVICE_PAINT_TARGET = 0x50c31e9a;

class PaintTarget final : public Service {
public:
    PaintTarget();
    ~PaintTarget() override;

    // The painting screen's layer (borrowed; null when it draws straight to the screen), and
    // whether that layer is of the kind whose draws are counted.
    OffscreenLayer* m_layer = nullptr;
    bool m_countDraws = false;
};

// The service, made on first use; null without an engine.
PaintTarget* getPaintTarget();

// What every widget does before a fill or an image draw: one more draw on the painting screen's
// layer, when it has one of the counted kind.
void countLayerDraw();
