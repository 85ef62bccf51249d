// UiNode: the base of everything the player sees as a whole: the flows, the pages they stack and
// the game world. A node is entered once, activated and deactivated as it becomes or stops being
// the top of its flow, updated and painted while on top, handed events, and left once; it ends by
// setting a result code, which its flow reads to choose what comes next.
#pragma once

#include <cstdint>
#include <memory>

#include "core/base/containers.h"
#include "core/base/object.h"
#include "graphics/draw/offscreen_layer.h"

inline constexpr std::uint32_t TYPE_UI_NODE = 0x02642625;

// A node's result: 0 while it runs. OK and back are what every page reports for select and back;
// pages of their own kinds add codes above these.
inline constexpr std::int32_t PAGE_RESULT_NONE = 0;
inline constexpr std::int32_t PAGE_RESULT_OK = 1;
inline constexpr std::int32_t PAGE_RESULT_BACK = 2;

// The kind of layer whose fills and image draws the widgets count.
inline constexpr std::int32_t LAYER_KIND_COUNTED = 3;

class UiNode : public Object {
public:
    UiNode();
    // Deletes the layer, if any.
    ~UiNode() override;
    UiNode(const UiNode&) = delete;
    UiNode& operator=(const UiNode&) = delete;

    // Asks the platform for an off-screen layer of the size and format to paint through; this
    // platform makes none, so the answer is false and the node draws straight to the screen.
    // rect, when given with a non-zero width, is the part of the screen the layer covers.
    virtual bool createLayer(std::int32_t kind, std::int32_t width, std::int32_t height, std::uint32_t format,
                             const Rect16* rect);
    virtual void releaseLayer();

    // Called once when the node is pushed onto its flow; 0 = started. The arguments are the
    // pusher's (flows pass 0, 0).
    virtual std::int32_t enter(std::int32_t a, std::int32_t b);
    // Called once before the flow deletes the node.
    virtual std::int32_t leave(std::int32_t a, std::int32_t b);
    // The node became, or stopped being, the top of its flow.
    virtual void activate() {}
    virtual void deactivate() {}
    // Non-zero when the node handled the event.
    virtual std::int32_t handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b);
    virtual std::int32_t update(std::int32_t elapsedMs);
    virtual std::int32_t paint();

    // The first result set stays until clearResult: a second select or back on a finished page
    // changes nothing.
    virtual void setResult(std::int32_t code);
    virtual std::int32_t result() const { return m_result; }
    virtual void clearResult() { m_result = PAGE_RESULT_NONE; }

    // The bracket around a paint: opens the frame on the graphics service, attaches the render
    // context to the current surface with the states every page draws with, and enters the layer
    // when there is one; endPaint undoes it in reverse.
    virtual void beginPaint();
    virtual void endPaint();
    // Called at the end of beginPaint; a screen publishes its layer to the widgets here.
    virtual void onBeginPaint() {}

    OffscreenLayer* layer() const { return m_layer.get(); }
    std::int32_t layerKind() const { return m_layerKind; }

protected:
    std::int32_t m_result = PAGE_RESULT_NONE;
    std::unique_ptr<OffscreenLayer> m_layer;
    // Handed to the render context with the layer.
    std::int32_t m_layerKind = 0;
};
