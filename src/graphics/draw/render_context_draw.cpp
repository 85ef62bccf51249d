// The render context's draws of primitives and images. A matrix that only translates draws with
// a blitter at whole-pixel positions, as nearly every draw does; any other matrix goes to the
// rasteriser, images with a span program from the built-in sets (or the custom set).
#include <algorithm>
#include <array>

#include "core/resources/resource_manager.h"
#include "core/runtime/engine.h"
#include "graphics/blit/clip.h"
#include "graphics/display/graphics_service.h"
#include "graphics/draw/painter.h"
#include "graphics/draw/render_context.h"
#include "graphics/pixels/surface.h"
#include "graphics/raster/rasterizer.h"
#include "graphics/raster/span_program.h"
#include "graphics/raster/span_program_resource.h"

namespace {

// From this alpha on (of 0xFFFF) a flat colour counts as opaque for the state configuration.
constexpr std::int32_t NEARLY_OPAQUE_ALPHA = 0xfae2;
constexpr std::uint32_t COLOR_RGB_MASK = 0x00ffffff;
constexpr std::uint32_t CHANNEL_MASK = 0xff;
// Coordinates and matrix entries are 16.16, so this shift turns pixels into fixed point and back:
// 3 pixels are 196608.
constexpr std::int32_t FIXED_SHIFT = 16;
constexpr std::int32_t ALPHA_BYTE_SHIFT = 8;
constexpr std::int32_t ALPHA_BYTE_MAX = 255;
// drawImage's keys beyond the formats.
constexpr std::uint32_t IMAGE_KEY3 = 2;
constexpr std::uint32_t IMAGE_KEY4 = 0;
constexpr std::int32_t IMAGE_KEY5 = -1;
constexpr std::uint32_t IMAGE_KEY6 = 0;

// Gives null when there is no graphics service as well as when the service has no current surface,
// so callers test one pointer for both.
Surface* currentTarget() {
    GraphicsService* graphics = getGraphicsService();
    return graphics != nullptr ? graphics->getCurrentSurface() : nullptr;
}

// The comparison is exact. A matrix that has been rotated or scaled and brought back with a
// rounding error, say e0 at 65535 instead of 65536, counts as a general one and goes to the
// rasteriser.
bool isTranslationOnly(const RasterizerMatrix& m) {
    return m.e0 == FIXED_ONE && m.e1 == 0 && m.e2 == 0 && m.e3 == FIXED_ONE;
}

// The shift rounds down, not towards zero: 1.5 gives 1, and -0.5 (-32768) gives -1. Positions left
// of or above the origin therefore keep the same pixel spacing as those on the other side.
std::int32_t wholePart(std::int32_t fixed) {
    return fixed >> FIXED_SHIFT;
}

// The vertex array as the rasteriser reads it; no element kind for an unknown type.
VertexSource vertexSourceOf(const VertexArray& array) {
    VertexSource source;
    // An array of no components has nothing to read; one of more than the stream carries is read
    // for its first ones, at its own stride (more would run past the vertex records).
    if (array.components <= 0) return source;
    source.data = static_cast<const std::uint8_t*>(array.pointer);
    source.components = static_cast<std::uint8_t>(std::min(array.components, VERTEX_STREAM_MAX_COMPONENTS));
    // Byte and short components hold whole numbers, so they need a shift of 16 to become 16.16;
    // fixed ones are in that form already and take no shift.
    switch (array.type) {
        case VERTEX_TYPE_BYTE:
            source.elementKind = VERTEX_ELEMENT_BYTE;
            source.shift = FIXED_SHIFT;
            break;
        case VERTEX_TYPE_SHORT:
            source.elementKind = VERTEX_ELEMENT_SHORT;
            source.shift = FIXED_SHIFT;
            break;
        case VERTEX_TYPE_FIXED:
            source.elementKind = VERTEX_ELEMENT_WORD;
            source.shift = 0;
            break;
        default:
            return source;
    }
    // A stride of 0 means tightly packed vertices. The step then comes from the array's own
    // component count, not the capped one, so that components left unread are still stepped over.
    source.stride = array.stride != 0 ? array.stride : array.components * source.elementKind;
    return source;
}

// Null stands for a missing engine, a missing resource manager or an id that is not found;
// drawImage then draws nothing. The resource pointer is used only after find() has succeeded.
SpanProgramSet* builtinSpanProgramSet(std::uint32_t id) {
    Engine* engine = Engine::current();
    ResourceManager* resources = engine != nullptr ? engine->m_resourceManager.get() : nullptr;
    Resource* resource = nullptr;
    if (resources == nullptr || !resources->find(id, resource)) return nullptr;
    return payloadOf<SpanProgramSetResource>(resource);
}

// Brings a 16-bit alpha down to a byte: 0x8000 gives 128 and 0xFFFF gives 255. The clamp catches
// values outside that range, so 0x10000 gives 255 rather than wrapping to 0, and a negative alpha
// gives 0.
std::uint8_t alphaByte(std::int32_t alpha) {
    return static_cast<std::uint8_t>(std::clamp(alpha >> ALPHA_BYTE_SHIFT, 0, ALPHA_BYTE_MAX));
}

// What the rasteriser needs of a primitive draw besides its vertices' indices.
struct PrimitiveRaster {
    // The struct holds references to drawArrays' locals and to the context's clip, so it must not
    // outlive the call that builds it.
    RasterizerState& raster;
    Surface& target;
    const Rect16& clip;
    std::uint32_t packedColour;
    const VertexSource& vertices;
    // One past the last index used, counted from the start of the array, because the draws index
    // from `first`: a first of 4 and a count of 6 make 10.
    std::int32_t vertexCount;

    // Sets the rasteriser up for one primitive draw, clearing the span program since a primitive
    // has no source image. On false the target could not be bound, and the caller must not
    // rasterise.
    bool prepare() const {
        setSpanProgram(raster, nullptr);
        if (!bindTargetBuffers(raster, target)) return false;
        setRasterClip(raster, clip.x, clip.y, clip.w, clip.h);
        RasterizerStateBlock& block = raster.m_block;
        // Splits the packed a8r8g8b8 colour into one number per channel: 0x80FF4020 becomes alpha
        // 128, red 255, green 64 and blue 32.
        block.colorA = static_cast<std::int32_t>(packedColour >> 24 & CHANNEL_MASK);
        block.colorR = static_cast<std::int32_t>(packedColour >> 16 & CHANNEL_MASK);
        block.colorG = static_cast<std::int32_t>(packedColour >> 8 & CHANNEL_MASK);
        block.colorB = static_cast<std::int32_t>(packedColour & CHANNEL_MASK);
        bindVertexSource(raster, vertices, vertexCount);
        return true;
    }
    // Polygons and rectangles write the colour as it is: no blending, no alpha test.
    bool prepareFlatFill() const {
        if (!prepare()) return false;
        // Installed after prepare(), which sets the span program to null; the flat routine and
        // fill mode are then what the polygon draw runs with.
        installNativeSpanRoutine(raster, drawFlatSpan);
        raster.m_block.fillMode = FILL_MODE_GRADIENT_FLAT;
        return true;
    }
};

// The locked target of a primitive draw at whole pixels, as the line and fill blitters address it.
struct PixelTarget {
    std::uint8_t* pixels;
    std::int16_t pitch;
    std::int32_t bytesPerPixel;
    std::int32_t height;
    std::int32_t originX;  // the whole parts of the matrix's translation
    std::int32_t originY;
    bool yUp;
    const Rect16& clip;
    // Points at the colour held by drawArrays. The blitter arguments carry this pointer on, so the
    // colour has to stay in place until the routine returns.
    const std::uint32_t* colour;  // packed a8r8g8b8

    // Does no bounds check, so callers clip first. With a pitch of 640 and 2 bytes per pixel, (3,
    // 2) lies 2 * 640 + 3 * 2 = 1286 bytes in. The products are formed as ptrdiff_t, so a negative
    // pitch steps backwards correctly.
    std::uint8_t* at(std::int32_t x, std::int32_t y) const {
        return pixels + std::ptrdiff_t{y} * pitch + std::ptrdiff_t{x} * bytesPerPixel;
    }
};

// A pair of vertices at whole pixels: the first one's place on the target and the step to the
// second.
struct PixelPair {
    std::int32_t x;
    std::int32_t y;
    // The steps are 16 bits wide because the clip functions adjust them in place through 16-bit
    // pointers; the distance between two vertices has to fit that range.
    std::int16_t dx;
    std::int16_t dy;
};

// Calls `draw` for each pair of vertices from `first`, as lines and rectangles take them.
template <typename Draw>
void forEachPixelPair(const PixelTarget& target, const VertexSource& vertices, std::int32_t first,
                      std::int32_t count, Draw draw) {
    // A last vertex without a partner is dropped: a first of 0 and a count of 5 give the pairs (0,
    // 1) and (2, 3), and vertex 4 is not read.
    for (std::int32_t i = first; i + 1 < first + count; i += 2) {
        const VertexPosition a = fetchVertexPosition(vertices, i);
        const VertexPosition b = fetchVertexPosition(vertices, i + 1);
        // Each vertex is rounded down before the subtraction, so both ends sit on the pixels they
        // would have alone: 1.75 to 3.25 is a step of 3 - 1 = 2, although the distance is 1.5. The
        // matrix's fraction is dropped separately and never adds to a vertex's.
        draw(PixelPair{wholePart(a.x) + target.originX, wholePart(a.y) + target.originY,
                       static_cast<std::int16_t>(wholePart(b.x) - wholePart(a.x)),
                       static_cast<std::int16_t>(wholePart(b.y) - wholePart(a.y))});
    }
}

// Each pair is a line, cut to the clip.
void drawWholePixelLines(BlitRoutine routine, const PixelTarget& target, const VertexSource& vertices,
                         std::int32_t first, std::int32_t count) {
    const Rect16& clip = target.clip;
    forEachPixelPair(target, vertices, first, count, [&](PixelPair line) {
        if (target.yUp) {
            // A line's y names a row of pixels, hence the -1: on a target 240 high, y 0 becomes
            // row 239. The turn comes before clipping because the clip is compared with rows of
            // the target, and the step changes sign with it.
            line.y = target.height - 1 - line.y;
            line.dy = static_cast<std::int16_t>(-line.dy);
        }
        const std::uint32_t clipped =
            clipLineToRect(&line.x, &line.y, clip.x, clip.y, clip.w, clip.h, &line.dx, &line.dy);
        if ((clipped & CLIP_VISIBLE) == 0) return;
        BlitLineArgs args;
        args.pitch = target.pitch;
        // Taken after clipping, which may have moved the start and shortened the steps; the
        // unclipped start could lie outside the target.
        args.start = target.at(line.x, line.y);
        args.colorFormat = pf::a8r8g8b8;
        args.color = target.colour;
        args.dx = line.dx;
        args.dy = line.dy;
        routine(&args);
    });
}

// Each pair gives opposite corners of a rectangle, cut to the clip.
void fillWholePixelRects(BlitRoutine routine, const PixelTarget& target, const VertexSource& vertices,
                         std::int32_t first, std::int32_t count) {
    const Rect16& clip = target.clip;
    forEachPixelPair(target, vertices, first, count, [&](PixelPair rect) {
        // Here y is an edge, not a row, so there is no -1. On a target 240 high, y 10 with a
        // height of 20 becomes 210 and covers rows 210 to 229. A height of -20 from y 30 becomes
        // 230, still reaching back to 210.
        if (target.yUp) rect.y = target.height - rect.dy - rect.y;
        // A fill has no source image; the clipper wants source offsets to move along, and these
        // two are discarded afterwards.
        std::int16_t sx = 0;
        std::int16_t sy = 0;
        const std::uint32_t clipped = clipBlitRects(&rect.x, &rect.y, clip.x, clip.y, clip.w, clip.h, &sx,
                                                    &sy, &rect.dx, &rect.dy, false, false);
        if ((clipped & CLIP_VISIBLE) == 0) return;
        BlitFillArgs args;
        args.pitch = target.pitch;
        args.pixels = target.at(rect.x, rect.y);
        args.colorFormat = pf::a8r8g8b8;
        args.color = target.colour;
        args.width = rect.dx;
        args.height = rect.dy;
        routine(&args);
    });
}

}  // namespace

BlitRoutine SoftwareRenderContext::cachedBlitter(PixelFormat srcFormat, PixelFormat dstFormat,
                                                 std::uint32_t keyMode, bool alphaTest,
                                                 std::uint32_t blendKey, BlitKind kind) {
    // One key is remembered per kind, so a line draw does not push out the routine found for fills
    // or copies. While the whole key matches, the stored routine is returned, null included,
    // without a new search; a single differing field refills the key and calls findBlitter.
    BlitterKey& key = m_blitterKey[kind];
    if (key.srcFormat != srcFormat || key.dstFormat != dstFormat || key.keyMode != keyMode ||
        key.alphaTest != static_cast<std::uint32_t>(alphaTest) || key.blendKey != blendKey ||
        key.kind != kind) {
        key.srcFormat = srcFormat;
        key.dstFormat = dstFormat;
        key.keyMode = keyMode;
        key.alphaTest = alphaTest ? 1 : 0;
        key.blendKey = blendKey;
        key.kind = kind;
        findBlitter(&key);
    }
    return key.routine;
}

void SoftwareRenderContext::drawArrays(std::uint32_t primitive, std::int32_t first, std::int32_t count) {
    if (m_rasterizer == nullptr) return;
    // Runs before the tests below and before deriveDrawStates, so that this draw already uses the
    // states it sets. An alpha of 0xFAE2 passes as x8r8g8b8, while 0xFAE1 is still a8r8g8b8.
    if (isEnabled(RenderState::ConfigStateBasedOnSrcFormat)) {
        configStateBasedOnSrcFormat(color().components.a >= NEARLY_OPAQUE_ALPHA ? pf::x8r8g8b8 : pf::a8r8g8b8,
                                    false);
    }
    // A copy, because the pixel target keeps a pointer to its packed value for the whole draw.
    const RenderColor colour = color();
    // One flat colour covers the whole primitive, so both tests can be settled here before the
    // target is locked. The key comparison masks out the alpha byte.
    if (isEnabled(RenderState::AlphaTest) && colour.components.a == 0) return;
    if (isEnabled(RenderState::ColorKeyTest) && (colour.packed & COLOR_RGB_MASK) == COLOR_KEY_RGB) return;
    Surface* target = currentTarget();
    if (target == nullptr) return;
    // The lock object lives to the end of the function, since the pixel target below keeps the
    // pointer and pitch taken from it.
    SurfaceLock targetLock(*target);
    if (!targetLock.locked()) return;
    std::int32_t width = 0;
    std::int32_t height = 0;
    targetSize(*target, width, height);
    RasterizerState& raster = *m_rasterizer;
    beginDraw(raster, width, height);
    const VertexSource vertices = vertexSourceOf(m_vertexArray);
    const DrawStates states = deriveDrawStates(true);
    if (!states.ok) return;

    const PixelFormat targetFormat = target->getFormat();
    const std::uint32_t keyMode = states.colorKey ? BLIT_KEY_COLOR : BLIT_KEY_NONE;
    const std::uint32_t blendKey = blendKeyOf(states.blend, states.blendFunc);
    const RasterizerMatrix& matrix = raster.topMatrix();
    const bool translationOnly = isTranslationOnly(matrix);
    // Unless m_imageRowFlip is 1, y counts upwards from the bottom of the target and has to be
    // turned over to reach rows in memory.
    const bool yUp = m_imageRowFlip != 1;
    const PrimitiveRaster rasterDraw{raster,        *target,  m_effectiveClip,
                                     colour.packed, vertices, first + count};
    const PixelTarget pixels{targetLock.pixels(),
                             targetLock.pitch(),
                             static_cast<std::int32_t>(bytesPerPixel(targetFormat)),
                             height,
                             wholePart(matrix.tx),
                             wholePart(matrix.ty),
                             yUp,
                             m_effectiveClip,
                             &colour.packed};

    switch (primitive) {
        case PRIM_LINES: {
            const BlitRoutine routine =
                cachedBlitter(pf::a8r8g8b8, targetFormat, keyMode, states.alphaTest, blendKey, BLIT_LINE);
            // The routine is needed on both paths, as rasterizeLines draws with it too. An element
            // kind of 0 marks a vertex array that is empty or of unknown type.
            if (routine == nullptr || vertices.elementKind == 0) return;
            if (translationOnly) {
                drawWholePixelLines(routine, pixels, vertices, first, count);
            } else if (rasterDraw.prepare()) {
                rasterizeLines(raster, first, count, routine, yUp);
            }
            return;
        }
        case PRIM_TRIANGLES:
            // Triangles have no blitter path and are rasterised even when the matrix only
            // translates. The blend key and colour key worked out above do not affect them.
            if (rasterDraw.prepareFlatFill()) rasterizeTriangles(raster, first, count, yUp);
            return;
        case PRIM_RECTS: {
            // Looked up for either kind of matrix, but a missing routine matters only for the
            // whole-pixel fill; the rasterised rectangle uses the flat span routine instead.
            const BlitRoutine routine =
                cachedBlitter(pf::a8r8g8b8, targetFormat, keyMode, states.alphaTest, blendKey, BLIT_FILL);
            if (!translationOnly) {
                if (rasterDraw.prepareFlatFill()) rasterizeRects(raster, first, count, yUp);
            } else if (routine != nullptr) {
                fillWholePixelRects(routine, pixels, vertices, first, count);
            }
            return;
        }
        default:
            return;
    }
}

void SoftwareRenderContext::drawImage(Surface* source, std::uint32_t flip, const Rect16* sourceRect) {
    if (m_rasterizer == nullptr || source == nullptr || !source->isCreated()) return;
    Surface* target = currentTarget();
    if (target == nullptr) return;
    SurfaceLock targetLock(*target);
    if (!targetLock.locked()) return;
    std::int32_t sourceWidth = 0;
    std::int32_t sourceHeight = 0;
    std::int32_t targetWidth = 0;
    std::int32_t targetHeight = 0;
    source->getSize(sourceWidth, sourceHeight);
    targetSize(*target, targetWidth, targetHeight);
    RasterizerState& raster = *m_rasterizer;
    const RasterizerMatrix& matrix = raster.topMatrix();
    const bool translationOnly = isTranslationOnly(matrix);
    const std::int32_t dx = wholePart(matrix.tx);
    const std::int32_t dy = wholePart(matrix.ty);
    // Without a rectangle the whole source is drawn. Its size is narrowed to 16 bits, so it must
    // not exceed 32767 in either direction.
    Rect16 rect = sourceRect != nullptr ? *sourceRect
                                        : Rect16{0, 0, static_cast<std::int16_t>(sourceWidth),
                                                 static_cast<std::int16_t>(sourceHeight)};
    // Custom span programs need the rasteriser, so they rule out the blitter even at whole-pixel
    // positions. prepareImageBlit does its own state configuration, which is why this branch
    // leaves before the one below.
    if (translationOnly && m_useCustomSpanPrograms == 0) {
        ImageBlit blit = prepareImageBlit(*source, *target, targetLock);
        if (blit.routine != nullptr) blitImageRect(*source, blit, rect, dx, dy, flip);
        return;
    }

    const PixelFormat sourceFormat = source->getFormat();
    if (isEnabled(RenderState::ConfigStateBasedOnSrcFormat)) configStateBasedOnSrcFormat(sourceFormat, true);
    const DrawStates states = deriveDrawStates(false);
    if (!states.ok) return;
    const bool yUp = m_imageRowFlip != 1;
    const bool mirrorX = (flip & FLIP_X) != 0;
    const bool mirrorY = (flip & FLIP_Y) != 0;
    const RenderColor& colour = color();
    const PixelFormat targetFormat = target->getFormat();

    beginDraw(raster, targetWidth, targetHeight);
    // The whole source is locked, not just the rectangle, because the corner coordinates below
    // count from the origin of the full image.
    SurfaceLock sourceLock(*source);
    if (!sourceLock.locked()) return;
    if (!bindTargetBuffers(raster, *target)) return;
    setRasterClip(raster, m_effectiveClip.x, m_effectiveClip.y, m_effectiveClip.w, m_effectiveClip.h);
    bindSourceImage(raster, sourceFormat, sourceLock.pixels(), sourceLock.pitch(), sourceWidth, sourceHeight,
                    source->palette());

    // Source coordinates of the corners, in rows as they lie in memory.
    const std::int32_t toFixed = 1 << FIXED_SHIFT;
    // The far edges are exclusive: x 8 and a width of 16 give u0 = 8.0 and u1 = 24.0. For v, va
    // starts as the end row and vb as the first one.
    std::int32_t u0 = rect.x * toFixed;
    std::int32_t u1 = (rect.x + rect.w) * toFixed;
    std::int32_t va = (rect.y + rect.h) * toFixed;
    std::int32_t vb = rect.y * toFixed;
    // With a negative pitch the rows are counted from the other end. For a source 64 high and a
    // rectangle at y 8 with a height of 16, va and vb become 40 and 56 instead of 24 and 8.
    if (sourceLock.pitch() < 0) {
        va = (sourceHeight - rect.y - rect.h) * toFixed;
        vb = (sourceHeight - rect.y) * toFixed;
    }
    if (mirrorX) std::swap(u0, u1);
    if (mirrorY) std::swap(va, vb);
    // A second swap undoes the first, so FLIP_Y together with an m_imageRowFlip of 1 leaves va and
    // vb as they were.
    if (m_imageRowFlip == 1) std::swap(va, vb);
    // The rasteriser takes the alpha at its full width, whereas the blitter path reduces it to a
    // byte with alphaByte.
    raster.m_block.constantAlpha = colour.components.a;

    SpanProgramSet* set = nullptr;
    // The custom set replaces the built-in ones entirely, with no fallback if it is null.
    // Otherwise the derived states choose an id, and an id of 0 means that no set fits and nothing
    // is drawn.
    if (m_useCustomSpanPrograms != 0) {
        set = m_customSpanPrograms;
    } else if (const std::uint32_t id =
                   selectSpanProgramSet(states.colorKey, states.alphaTest, states.blend, states.blendFunc)) {
        set = builtinSpanProgramSet(id);
    }
    if (set == nullptr) return;
    // find() leaves its choice inside the set and selected() reads it back, so the two calls
    // belong together with no other lookup on the set in between.
    set->find(targetFormat, sourceFormat, IMAGE_KEY3, IMAGE_KEY4, IMAGE_KEY5, IMAGE_KEY6);
    m_spanProgram = set->selected();
    if (m_spanProgram == nullptr) return;
    setSpanProgram(raster, m_spanProgram);
    if (raster.m_block.spanRoutine == 0) return;
    // The first two numbers are the size to draw; the matrix places it. The corners pair up as
    // (u0, va), (u0, vb), (u1, vb), (u1, va), so the order of both lists must change together.
    rasterizeImage(raster, rect.w * toFixed, rect.h * toFixed, {u0, u0, u1, u1}, {va, vb, vb, va}, yUp);
}

// Gathers what stays the same for every rectangle copied from one source to one target, so a run
// of pieces pays for it once. Callers must test the routine for null before copying.
SoftwareRenderContext::ImageBlit SoftwareRenderContext::prepareImageBlit(Surface& source, Surface& target,
                                                                         const SurfaceLock& targetLock) {
    ImageBlit blit;
    const PixelFormat sourceFormat = source.getFormat();
    if (isEnabled(RenderState::ConfigStateBasedOnSrcFormat)) configStateBasedOnSrcFormat(sourceFormat, true);
    const DrawStates states = deriveDrawStates(false);
    if (!states.ok) return blit;
    const PixelFormat targetFormat = target.getFormat();
    std::int32_t sourceWidth = 0;
    std::int32_t targetWidth = 0;
    source.getSize(sourceWidth, blit.sourceHeight);
    targetSize(target, targetWidth, blit.targetHeight);
    blit.routine = cachedBlitter(sourceFormat, targetFormat, states.colorKey ? BLIT_KEY_COLOR : BLIT_KEY_NONE,
                                 states.alphaTest, blendKeyOf(states.blend, states.blendFunc), BLIT_COPY);
    // Borrowed from the caller's lock: the blit may be used only while targetLock is held.
    blit.targetPixels = targetLock.pixels();
    blit.targetPitch = targetLock.pitch();
    blit.targetBytesPerPixel = static_cast<std::int32_t>(bytesPerPixel(targetFormat));
    blit.clip = m_effectiveClip;
    blit.yUp = m_imageRowFlip != 1;
    blit.args.dstPitch = blit.targetPitch;
    blit.args.constAlpha = alphaByte(color().components.a);
    return blit;
}

void SoftwareRenderContext::blitImageRect(Surface& source, ImageBlit& blit, Rect16 rect, std::int32_t dx,
                                          std::int32_t dy, std::uint32_t flip) {
    const bool mirrorX = (flip & FLIP_X) != 0;
    const bool mirrorY = (flip & FLIP_Y) != 0;
    // The rectangle and position are this method's own copies, so cutting them leaves the caller's
    // values alone. Clipping comes before the lock so that just the visible part is locked.
    if (!blit.clipRect(rect, dx, dy, mirrorX, mirrorY)) return;
    // Locked by the rectangle, as a single draw is: a rectangle outside the source draws nothing.
    SurfaceLock sourceLock(source, &rect);
    if (!sourceLock.locked()) return;
    blit.copy(sourceLock.pixels(), sourceLock.pitch(), source.palette(), rect, dx, dy, mirrorX, mirrorY);
}

void RenderContext::drawImagePieces(Surface* source, std::span<const ImagePiece> pieces) {
    for (const ImagePiece& piece : pieces) {
        // Each piece starts from a copy of the caller's matrix, so offsets do not add up from
        // piece to piece. The offset passes through that matrix: at a scale of 2, a piece at x 10
        // lands 20 pixels along.
        pushMatrix();
        translate(pixelsToFixed(piece.x), pixelsToFixed(piece.y));
        const Rect16 rect = piece.source();
        drawImage(source, 0, &rect);
        popMatrix();
    }
}

void SoftwareRenderContext::drawImagePieces(Surface* source, std::span<const ImagePiece> pieces) {
    if (m_rasterizer == nullptr || source == nullptr || !source->isCreated() || pieces.empty()) return;
    const RasterizerMatrix& matrix = m_rasterizer->topMatrix();
    // Scaled or rotated pieces and custom span programs need the rasteriser, so they take the
    // one-by-one route of the base class, which ends in drawImage for each piece.
    if (!isTranslationOnly(matrix) || m_useCustomSpanPrograms != 0) {
        RenderContext::drawImagePieces(source, pieces);
        return;
    }
    Surface* target = currentTarget();
    if (target == nullptr) return;
    const SurfaceLock targetLock(*target);
    if (!targetLock.locked()) return;
    ImageBlit blit = prepareImageBlit(*source, *target, targetLock);
    if (blit.routine == nullptr) return;
    // The source is locked once for the run. A piece then starts where a lock of its own rectangle
    // would start, and one that such a lock would refuse (not inside the source) is left out.
    const SurfaceLock sourceLock(*source);
    if (!sourceLock.locked()) return;
    std::int32_t sourceWidth = 0;
    std::int32_t sourceHeight = 0;
    source->getSize(sourceWidth, sourceHeight);
    const std::ptrdiff_t sourceBytesPerPixel = bytesPerPixel(source->getFormat());
    const std::uint32_t* const palette = source->palette();
    // Whole-pixel steps leave the fraction of the translation as it was, so the whole part of a
    // piece's translation is the matrix's plus the piece's position.
    const std::int32_t originX = wholePart(matrix.tx);
    const std::int32_t originY = wholePart(matrix.ty);
    for (const ImagePiece& piece : pieces) {
        Rect16 rect = piece.source();
        // This relies on wholePart rounding down: a translation of -0.5 and a piece at 3 give -1 +
        // 3 = 2, the whole part of 2.5. Rounding towards zero would give 3.
        std::int32_t dx = originX + piece.x;
        std::int32_t dy = originY + piece.y;
        if (!blit.clipRect(rect, dx, dy, false, false)) continue;
        // Tested after clipping, in the same order as blitImageRect, so a piece is judged by its
        // visible part. The test guards the pointer arithmetic below, and a refused piece does not
        // stop the ones after it.
        if (!isRectInSize(rect, sourceWidth, sourceHeight)) continue;
        // For a rectangle at (8, 2) with 2 bytes per pixel and a pitch of 256, this is 16 + 512 =
        // 528 bytes past the start of the source.
        const std::uint8_t* const pixels = sourceLock.pixels() +
                                           std::ptrdiff_t{rect.x} * sourceBytesPerPixel +
                                           std::ptrdiff_t{rect.y} * sourceLock.pitch();
        blit.copy(pixels, sourceLock.pitch(), palette, rect, dx, dy, false, false);
    }
}
