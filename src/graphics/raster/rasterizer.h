// The polygon rasteriser: what the render context hands it when a plain blit cannot do the work
// (images under a matrix that turns or scales them, and lines, polygons and rectangles under any
// matrix). Vertices are transformed with the top matrix of the state's stack, clipped against the
// clip rectangle and scan-converted as one convex polygon, with a span routine called once per
// scan line: the built-in flat fill, or a span program from the archive run by the interpreter.
// Everything is 16.16 fixed point, and all working data lives in the RasterizerState.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/blit/blit_args.h"
#include "graphics/pixels/pixel_format.h"
#include "graphics/raster/rasterizer_state.h"

class SpanProgram;
class Surface;

// A pixel buffer as the rasteriser binds it: row 0 at pixels, rows a pitch apart (negative for
// a bottom-up buffer).
struct RasterBuffer {
    PixelFormat format = pf::unknown;
    std::uint8_t* pixels = nullptr;
    std::int32_t pitch = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The buffers of the target a draw writes. A colour buffer is needed for anything to be drawn;
// depth and stencil are optional.
struct RasterTarget {
    RasterBuffer color;
    RasterBuffer depth;
    RasterBuffer stencil;
};

// The caller's vertex array: components elements of one kind per vertex, stride bytes apart.
struct VertexSource {
    const std::uint8_t* data = nullptr;
    std::int32_t shift = 0;
    std::uint8_t components = 0;
    std::uint8_t elementKind = 0;
    std::uint8_t firstWord = 0;
    std::int32_t stride = 0;
};

// Installs the record's code as the span routine with its counts, parameters and fill mode; null
// installs nothing (fill mode 1, no routine, counts and parameters 0).
void setSpanProgram(RasterizerState& state, SpanProgram* program);
// Installs a native routine (the flat fill) in place of a span program.
void installNativeSpanRoutine(RasterizerState& state, SpanRoutine routine);
// The polygon filler for the state's fill mode, and clipPolygon as the clip-and-fill routine.
void selectFillRoutines(RasterizerState& state);

// What every draw sets before it rasterises: the target bounds (0, 0, width, height) and its
// height, word 1980 cleared, depth write and test off, and the vertex pool restarted.
void beginDraw(RasterizerState& state, std::int32_t targetWidth, std::int32_t targetHeight);
// The clip rectangle, given in whole pixels, as the state keeps it: 16.16 edges.
void setRasterClip(RasterizerState& state, std::int32_t x, std::int32_t y, std::int32_t width,
                   std::int32_t height);

// Binds the target's buffers, mapping them into the state's address space. False, with the
// state as it was, when a stencil buffer is in another format than STENCIL_BUFFER_FORMAT.
bool bindTargetBuffers(RasterizerState& state, const RasterTarget& target);
// The same for a surface's own buffers (colour, depth, stencil), which must be heap buffers
// (SURFACE_FLAG_SYSTEM_MEMORY); false, with the state as it was, for any other surface.
bool bindTargetBuffers(RasterizerState& state, const Surface& surface);
// Maps a source image into unit 0's buffers (the pixels from their lowest row in memory, and the
// palette) and writes unit 0's format, size and addresses.
void bindSourceImage(RasterizerState& state, PixelFormat format, const std::uint8_t* pixels,
                     std::int32_t pitch, std::int32_t width, std::int32_t height,
                     const std::uint32_t* palette);
// Points the state's vertex stream at the caller's array, mapping the bytes that vertices
// 0 .. vertexCount - 1 occupy.
void bindVertexSource(RasterizerState& state, const VertexSource& source, std::int32_t vertexCount);

// The textured quad of drawImage: corners (0, 0), (0, height), (width, height), (width, 0) with
// source coordinates u[i], v[i] (16.16 source pixels).
void rasterizeImage(RasterizerState& state, std::int32_t width, std::int32_t height,
                    const std::array<std::int32_t, 4>& u, const std::array<std::int32_t, 4>& v, bool flipY);
// Each vertex pair of the bound vertex stream is a line drawn with the BLIT_LINE routine.
void rasterizeLines(RasterizerState& state, std::int32_t first, std::int32_t count, BlitRoutine lineRoutine,
                    bool flipY);
// The count vertices from first on are one convex polygon (at most 15 vertices).
void rasterizeTriangles(RasterizerState& state, std::int32_t first, std::int32_t count, bool flipY);
// Each vertex pair gives two opposite corners of a filled rectangle.
void rasterizeRects(RasterizerState& state, std::int32_t first, std::int32_t count, bool flipY);

void transformVertex(const RasterizerMatrix& matrix, std::int32_t* vertex);
std::int32_t computeOutcode(const RasterizerState& state, const std::int32_t* vertex);
// Decodes vertex `index` of the bound vertex stream into the vertex's words.
void fetchVertex(const RasterizerState& state, std::int32_t* vertex, std::int32_t index);
void fetchVertex(const VertexSource& source, std::int32_t* vertex, std::int32_t index);

// The two words fetchVertex would store at VERTEX_X and VERTEX_Y of a zeroed vertex, read without
// the rest of the vertex: all that a draw at whole pixels needs.
struct VertexPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
VertexPosition fetchVertexPosition(const VertexSource& source, std::int32_t index);

// Clips the polygon in the state's polygon list against the clip rectangle and runs the filler
// on what is left.
void clipPolygon(RasterizerState& state);
void fillPolygon(RasterizerState& state, const RasterizerPolygonList& polygon);
void fillPolygonGradient(RasterizerState& state, const RasterizerPolygonList& polygon);

// The native span routine of drawArrays: the current colour from xLeft to xRight (16.16) on
// the current scan line. context is the RasterizerState.
std::uint32_t drawFlatSpan(void* context, std::uint32_t xLeft, std::uint32_t xRight);

// a / d in 16.16 for a positive 16.16 d, through the reciprocal table.
std::int32_t fixedDivide(const RasterizerState& state, std::int32_t a, std::int32_t d);
// 2^46 / d for a positive 16.16 d (heights under 1.0 count as 1.0): the factor that
// fixedMul30 turns into a per-row step.
std::int32_t edgeReciprocal(const RasterizerState& state, std::int32_t d);
// The level-of-detail function: -1.0 below 0.5, then one plus a piecewise-linear log2.
std::int32_t log2Fixed(std::int32_t v);
