// The render context: the immediate-mode 2-D drawing interface that pages, widgets, fonts and
// images draw through. It keeps the per-draw state in five groups that can be pushed and popped,
// the current colour, a stack of 16.16 affine matrices (inside the rasteriser's state, so that
// the rasteriser transforms with its top), a vertex array and a clip rectangle, and draws into the
// graphics service's current surface between attachTarget and detachTarget.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "core/base/containers.h"
#include "core/runtime/service.h"
#include "graphics/blit/blit_args.h"
#include "graphics/blit/blitter_registry.h"
#include "graphics/blit/clip.h"
#include "graphics/display/graphics_service.h"
#include "graphics/pixels/color_codec.h"
#include "graphics/pixels/pixel_format.h"

class BitmapFont;
class OffscreenLayer;
class RasterizerState;
class SpanProgram;
class SpanProgramSet;
class Surface;
class SurfaceLock;

// The state groups that enable, disable, pushState and popState take.
enum class RenderState : std::uint32_t {
    AlphaTest = 0,     // pixels whose alpha is 0 are not written
    Blend = 1,         // blending on or off, and the blend function
    Color = 2,         // the current colour (enable and disable do nothing for it)
    ColorKeyTest = 3,  // source pixels equal to the colour key are not written
    // Before each draw the alpha test, blend and colour-key groups are set from the source.
    ConfigStateBasedOnSrcFormat = 4,
};

inline constexpr std::uint32_t VERTEX_TYPE_BYTE = 0x0002f978;
inline constexpr std::uint32_t VERTEX_TYPE_SHORT = 0x003f9726;
inline constexpr std::uint32_t VERTEX_TYPE_FIXED = 0x0030ee34;

// What drawArrays draws of the vertex array.
enum Primitive : std::uint32_t {
    PRIM_LINES = 1,      // each vertex pair is a line
    PRIM_TRIANGLES = 2,  // the vertices are one convex polygon
    PRIM_RECTS = 3,      // each vertex pair gives two opposite corners of a filled rectangle
};

// drawImage's flip bits.
inline constexpr std::uint32_t FLIP_NONE = 0x0;
inline constexpr std::uint32_t FLIP_X = 0x1;  // mirrored horizontally
inline constexpr std::uint32_t FLIP_Y = 0x2;  // mirrored vertically

// The hint open gives.
inline constexpr std::int32_t RENDER_HINT_OPEN = 2;

// A run of text for drawText: the characters and the font whose glyph sheet draws them.
inline constexpr std::uint16_t TEXT_RECORD_VISIBLE = 0x1;
struct TextRecord {
    std::uint16_t flags = 0;
    std::uint16_t count = 0;
    const char16_t* chars = nullptr;
    const BitmapFont* font = nullptr;
};

// The current colour: packed 0xAARRGGBB, and its four components in 16.16 (1.0 = 0x10000).
struct RenderColor {
    std::uint32_t packed = 0;
    ArgbFixed components;
};

// One piece of an image run: a rectangle of the source drawn with its top left at (x, y) pixels
// under the current matrix. The fields have no initialisers, so that a buffer of pieces that is
// filled as it goes costs nothing to set up.
struct ImagePiece {
    std::int16_t sourceX;
    std::int16_t sourceY;
    std::int16_t width;
    std::int16_t height;
    std::int32_t x;
    std::int32_t y;

    Rect16 source() const { return {sourceX, sourceY, width, height}; }
};

class RenderContext {
public:
    virtual ~RenderContext() = default;

    // Opens the context (closing it first when it is open); true when it is ready.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual void setHint(std::int32_t hint) = 0;
    // The kind of surface the context draws from best: images are created of this kind.
    virtual std::uint32_t getSurfaceKind() = 0;
    // Locks the graphics service's current surface and takes it as the target: the clip becomes
    // the whole target and the matrix the identity.
    virtual void attachTarget() = 0;
    virtual void detachTarget() = 0;
    virtual void beginLayer(OffscreenLayer* layer, std::int32_t arg) = 0;
    virtual void endLayer() = 0;
    virtual void compositeLayer(OffscreenLayer* layer) = 0;
    // 1: the y axis points down the target; 0: up (row 0 is the bottom row).
    virtual void setImageRowFlip(std::uint32_t flip) = 0;
    virtual void setUseCustomSpanPrograms(std::uint32_t use) = 0;
    virtual void setCustomSpanProgramSet(SpanProgramSet* set) = 0;

    virtual void setColorPacked(std::uint32_t argb) = 0;
    virtual void setColorRecord(const ArgbFixed& color) = 0;
    virtual void setColor(std::int32_t a, std::int32_t r, std::int32_t g, std::int32_t b) = 0;
    virtual void enable(RenderState group) = 0;
    virtual void disable(RenderState group) = 0;
    // Each group can be saved twice: a third push without a pop is ignored, as is a pop of the
    // last entry.
    virtual void pushState(RenderState group) = 0;
    virtual void popState(RenderState group) = 0;
    virtual void setBlendFunc(BlendFunc function) = 0;

    virtual void loadIdentity() = 0;
    // m is column-major (e0, e2, e1, e3), t the translation.
    virtual void loadMatrix(const std::array<std::int32_t, 4>& m, const std::array<std::int32_t, 2>& t) = 0;
    // r is row-major (e0, e1 / e2, e3): the top becomes top x r, translated by t first.
    virtual void multMatrix(const std::array<std::int32_t, 4>& r, const std::array<std::int32_t, 2>& t) = 0;
    // In the matrix's own frame, 16.16.
    virtual void translate(std::int32_t dx, std::int32_t dy) = 0;
    // 16.16 degrees, in steps of 360 / 1024 degrees.
    virtual void rotate(std::int32_t angle) = 0;
    virtual void scale(std::int32_t sx, std::int32_t sy) = 0;
    // Up to 19 matrices can be pushed: a further push is ignored, as is a pop of the last one.
    virtual void pushMatrix() = 0;
    virtual void popMatrix() = 0;
    // Points m (column-major 2x2, as loadMatrix takes it) and t at a copy of the top matrix; either
    // may be null.
    virtual void getMatrix(const std::int32_t** m, const std::int32_t** t) = 0;
    virtual void vertexPointer(std::int32_t components, std::uint32_t type, std::int32_t stride,
                               const void* pointer) = 0;

    virtual void setClipRect(const Rect16& rect) = 0;
    virtual void setClip(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) = 0;
    // The clip as last set.
    virtual const Rect16& getClipRect() = 0;

    virtual void drawArrays(std::uint32_t primitive, std::int32_t first, std::int32_t count) = 0;
    virtual void drawText(const TextRecord& text) = 0;
    // flip: bit 0 mirrors horizontally, bit 1 vertically; a null rectangle draws the whole source.
    virtual void drawImage(Surface* source, std::uint32_t flip, const Rect16* sourceRect) = 0;
    // Each piece as drawImage draws it, unflipped, with the matrix translated to the piece's
    // position: a run of glyphs from one sheet.
    virtual void drawImagePieces(Surface* source, std::span<const ImagePiece> pieces);
};

// The render context's registration as a service, and the flags open and attachTarget keep.
class RenderContextBase : public RenderContext, public Service {
public:
    RenderContextBase();
    // Clears the engine's cached pointer before the service unregisters.
    ~RenderContextBase() override;

    void setHint(std::int32_t /*hint*/) override {}
    std::uint32_t getSurfaceKind() override { return 0; }
    void drawText(const TextRecord& text) override;

    bool m_open = false;
    bool m_begun = false;
    bool m_targetAttached = false;
};

struct VertexArray {
    std::int32_t components = 0;
    std::uint32_t type = 0;
    std::int32_t stride = 0;  // bytes; 0 = tightly packed
    const void* pointer = nullptr;
};

// What deriveDrawStates reads from the state tops, after the rules that make a draw possible.
struct DrawStates {
    bool ok = false;
    bool colorKey = false;
    bool alphaTest = false;
    bool blend = false;
    std::uint32_t blendFunc = 0;
};

// One group's stack. The capacity is fixed, so pushes and pops never allocate. A closed context
// has empty stacks: their top reads as the default value, and nothing changes them.
template <class T>
class StateStack {
public:
    static constexpr std::uint32_t kCapacity = 3;

    void open() {
        m_entries.fill(T{});
        m_count = 1;
    }
    void close() { m_count = 0; }
    const T& top() const { return m_count == 0 ? m_closed : m_entries[m_count - 1]; }
    void setTop(const T& value) {
        if (m_count != 0) m_entries[m_count - 1] = value;
    }
    void push() {
        if (m_count == 0 || m_count == kCapacity) return;
        m_entries[m_count] = m_entries[m_count - 1];
        ++m_count;
    }
    void pop() {
        if (m_count > 1) --m_count;
    }
    std::uint32_t count() const { return m_count; }

private:
    std::array<T, kCapacity> m_entries{};
    std::uint32_t m_count = 0;
    T m_closed{};
};

class SoftwareRenderContext : public RenderContextBase {
public:
    SoftwareRenderContext() = default;

    bool open() override;
    void close() override;
    std::uint32_t getSurfaceKind() override;
    void attachTarget() override;
    void detachTarget() override;
    // Off-screen layers do not exist on this platform.
    void beginLayer(OffscreenLayer* /*layer*/, std::int32_t /*arg*/) override {}
    void endLayer() override {}
    void compositeLayer(OffscreenLayer* /*layer*/) override {}
    void setImageRowFlip(std::uint32_t flip) override { m_imageRowFlip = flip; }
    void setUseCustomSpanPrograms(std::uint32_t use) override { m_useCustomSpanPrograms = use; }
    void setCustomSpanProgramSet(SpanProgramSet* set) override { m_customSpanPrograms = set; }

    void setColorPacked(std::uint32_t argb) override;
    void setColorRecord(const ArgbFixed& color) override;
    void setColor(std::int32_t a, std::int32_t r, std::int32_t g, std::int32_t b) override;
    void enable(RenderState group) override;
    void disable(RenderState group) override;
    void pushState(RenderState group) override;
    void popState(RenderState group) override;
    void setBlendFunc(BlendFunc function) override;

    void loadIdentity() override;
    void loadMatrix(const std::array<std::int32_t, 4>& m, const std::array<std::int32_t, 2>& t) override;
    void multMatrix(const std::array<std::int32_t, 4>& r, const std::array<std::int32_t, 2>& t) override;
    void translate(std::int32_t dx, std::int32_t dy) override;
    void rotate(std::int32_t angle) override;
    void scale(std::int32_t sx, std::int32_t sy) override;
    void pushMatrix() override;
    void popMatrix() override;
    void getMatrix(const std::int32_t** m, const std::int32_t** t) override;
    void vertexPointer(std::int32_t components, std::uint32_t type, std::int32_t stride,
                       const void* pointer) override;

    void setClipRect(const Rect16& rect) override;
    void setClip(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) override;
    const Rect16& getClipRect() override { return m_clipRect; }

    void drawArrays(std::uint32_t primitive, std::int32_t first, std::int32_t count) override;
    void drawImage(Surface* source, std::uint32_t flip, const Rect16* sourceRect) override;
    // Under a matrix that only translates, the pieces share one lock of the target and one
    // set-up of the states and the blitter; any other matrix draws them one by one.
    void drawImagePieces(Surface* source, std::span<const ImagePiece> pieces) override;

    virtual bool openImpl();
    virtual void closeImpl();
    // Takes the software renderer's rasteriser state and resets its matrix stack; false when
    // there is no renderer to take it from.
    virtual bool attachRasterizer();
    virtual void resetVertexArray();
    virtual void configStateBasedOnSrcFormat(PixelFormat srcFormat, bool keyed);

    // The tops of the colour-key, alpha-test and blend groups, and whether a draw can use them.
    DrawStates deriveDrawStates(bool forPrimitives) const;
    // The cut of the clip rectangle with the target surface.
    void updateEffectiveClip();

    bool isEnabled(RenderState group) const;
    std::uint32_t blendFunc() const { return m_blendFuncStack.top(); }
    const RenderColor& color() const { return m_colorStack.top(); }
    const Rect16& effectiveClip() const { return m_effectiveClip; }
    const VertexArray& vertexArray() const { return m_vertexArray; }
    RasterizerState* rasterizer() const { return m_rasterizer; }

    std::uint32_t m_imageRowFlip = 0;
    std::uint32_t m_useCustomSpanPrograms = 0;
    SpanProgramSet* m_customSpanPrograms = nullptr;

private:
    // The routine for a blitter key, looked up only when the key differs from the last one of its
    // kind.
    BlitRoutine cachedBlitter(PixelFormat srcFormat, PixelFormat dstFormat, std::uint32_t keyMode,
                              bool alphaTest, std::uint32_t blendKey, BlitKind kind);

    // What the blitter path of drawImage sets up once for any number of rectangles of a source.
    struct ImageBlit {
        BlitRoutine routine = nullptr;
        std::uint8_t* targetPixels = nullptr;
        std::int16_t targetPitch = 0;
        std::int32_t targetBytesPerPixel = 0;
        std::int32_t targetHeight = 0;
        std::int32_t sourceHeight = 0;
        Rect16 clip;  // the effective clip, which no draw changes
        bool yUp = false;
        // The target pitch and the constant alpha are set when the routine is chosen.
        BlitCopyArgs args;

        // Turns the rectangle and its place for a y axis pointing up and cuts both to the clip;
        // false when nothing is left.
        bool clipRect(Rect16& rect, std::int32_t& dx, std::int32_t& dy, bool mirrorX, bool mirrorY) const {
            if (yUp) {
                rect.y = static_cast<std::int16_t>(sourceHeight - rect.y - rect.h);
                dy = targetHeight - rect.h - dy;
            }
            if (isInsideClip(dx, dy, rect.w, rect.h, clip.x, clip.y, clip.w, clip.h)) return true;
            return (clipBlitRects(&dx, &dy, clip.x, clip.y, clip.w, clip.h, &rect.x, &rect.y, &rect.w,
                                  &rect.h, mirrorX, mirrorY) &
                    CLIP_VISIBLE) != 0;
        }
        // The blitter call for a clipped rectangle whose first source pixel is at sourcePixels.
        void copy(const std::uint8_t* sourcePixels, std::int16_t sourcePitch, const std::uint32_t* palette,
                  const Rect16& rect, std::int32_t dx, std::int32_t dy, bool mirrorX, bool mirrorY) {
            // The record is set up once per draw (a record made per rectangle is cleared whole
            // first), and only its fields are changed here.
            args.srcPitch = sourcePitch;
            args.src = sourcePixels;
            args.palette = palette;
            args.dst =
                targetPixels + std::ptrdiff_t{dy} * targetPitch + std::ptrdiff_t{dx} * targetBytesPerPixel;
            args.width = rect.w;
            args.height = rect.h;
            args.mirrorX = mirrorX;
            args.mirrorY = mirrorY;
            routine(&args);
        }
    };
    // The blitter path's states for the source; no routine when the states have none.
    ImageBlit prepareImageBlit(Surface& source, Surface& target, const SurfaceLock& targetLock);
    // One rectangle of the source with its top left at (dx, dy) of the target, before the clip.
    void blitImageRect(Surface& source, ImageBlit& blit, Rect16 rect, std::int32_t dx, std::int32_t dy,
                       std::uint32_t flip);

    // The stack of an on/off group; null for the colour group.
    const StateStack<bool>* flagStack(RenderState group) const;
    StateStack<bool>* flagStack(RenderState group) {
        return const_cast<StateStack<bool>*>(std::as_const(*this).flagStack(group));
    }
    void setFlag(RenderState group, bool on);

    StateStack<bool> m_alphaTestStack;
    StateStack<bool> m_blendStack;
    StateStack<std::uint32_t> m_blendFuncStack;
    StateStack<RenderColor> m_colorStack;
    StateStack<bool> m_colorKeyTestStack;
    StateStack<bool> m_configStateStack;
    // The copy getMatrix hands out: the 2x2 part column-major, then the translation.
    std::array<std::int32_t, 4> m_matrixOut{};
    std::array<std::int32_t, 2> m_translationOut{};
    VertexArray m_vertexArray;
    Rect16 m_clipRect;
    Rect16 m_effectiveClip;
    // The attached target and its whole rectangle, taken when it was attached, with the graphics
    // service's count of current-surface changes then.
    const Surface* m_attachedTarget = nullptr;
    Rect16 m_attachedRect;
    std::uint32_t m_attachedSurfaceChanges = 0;
    // True while the current surface is still the attached target as it was attached: nothing has
    // been made current since, and the target has not been released and made again.
    bool attachedRectHolds() const;
    // The target's size: the one taken at attachTarget while that target is the one drawn to.
    void targetSize(const Surface& target, std::int32_t& width, std::int32_t& height) const;
    RasterizerState* m_rasterizer = nullptr;  // the software renderer's; borrowed
    // The span program drawImage installed last.
    SpanProgram* m_spanProgram = nullptr;
    // The last blitter a draw looked up, one for each kind, so that repeated draws skip the
    // registry: a frame's fills and glyph copies take turns, and would miss a single entry.
    std::array<BlitterKey, BLIT_KIND_COUNT> m_blitterKey{};
};

// The blend key of a blitter for these states: 0 when blending is off or the function unknown.
std::uint32_t blendKeyOf(bool blend, std::uint32_t blendFunc);
// The built-in span-program set for drawImage's rasteriser path, or 0 when there is none.
std::uint32_t selectSpanProgramSet(bool colorKey, bool alphaTest, bool blend, std::uint32_t blendFunc);
// (cos, sin) of an angle index, 1024 steps to the circle, from the rasteriser's cosine table.
std::array<std::int32_t, 2> cosSinOfIndex(const RasterizerState& state, std::int32_t index);

// The render-context factory of the service accessor.
RenderContextBase* createRenderContext();
// The one render context, made on first use; null without an engine.
RenderContext* getRenderContext();
// Off-screen layers are not made on this platform: always null, so callers keep no layer.
OffscreenLayer* createOffscreenLayer();
