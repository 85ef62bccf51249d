// The polygon fillers, which walk the clipped polygon's two edges down from its top vertex and
// call the span routine once per scan line, and the built-in flat fill.
#include <algorithm>
#include <array>

#include "graphics/raster/rasterizer.h"
#include "graphics/raster/rasterizer_math.h"
#include "graphics/raster/span_program.h"

using namespace raster;

namespace {

constexpr std::int32_t LOD_BELOW_HALF = -FIXED_ONE;
constexpr std::int32_t FIXED_TWO = 2 * FIXED_ONE;
constexpr std::uint32_t OPAQUE_ALPHA = 0xff000000;
constexpr std::int32_t CHANNEL_MASK = 0xff;

// The polygon's vertices as host pointers.
struct Corners {
    std::array<const std::int32_t*, POLYGON_VERTEX_CAPACITY> v{};
    std::int32_t count = 0;

    // The clamp keeps every index inside the array even when the list's count is out of range. The
    // pointers reach straight into the state's vertices, so an entry is valid only while its
    // vertex stays where it is.
    Corners(const RasterizerState& state, const RasterizerPolygonList& polygon) {
        count = std::clamp(polygon.count, 0, static_cast<std::int32_t>(POLYGON_VERTEX_CAPACITY));
        for (std::int32_t i = 0; i < count; ++i)
            v[static_cast<std::size_t>(i)] = state.vertex(polygon.vertices[i]);
    }
    const std::int32_t* operator[](std::int32_t i) const { return v[static_cast<std::size_t>(i)]; }
    // The C++ remainder keeps the sign of its dividend, so count is added before the second
    // remainder: with 5 corners, -1 gives (-1 + 5) % 5 = 4. A count of 0 would divide by zero;
    // both fillers return below 3 corners before they walk.
    std::int32_t wrap(std::int32_t i) const { return (i % count + count) % count; }
    // The vertex with the smallest y, the first one on ties.
    std::int32_t top() const {
        std::int32_t best = 0;
        for (std::int32_t i = 1; i < count; ++i) {
            if (v[static_cast<std::size_t>(i)][VERTEX_SCREEN_Y] <
                v[static_cast<std::size_t>(best)][VERTEX_SCREEN_Y]) {
                best = i;
            }
        }
        return best;
    }
};

// Where an edge starting at ya is at the centre of `row`, for a value stepped by step per row.
std::int32_t valueAtRow(std::int32_t start, std::int32_t ya, std::int32_t row, std::int32_t step) {
    // The distance from ya down to the row's centre, times the step. With start 10.0, ya 2.25, row
    // 3 and step 2.0 it is 3 - 2.25 + 0.5 = 1.25 rows, so 12.5. The row may lie well below ya,
    // which lets an edge be taken up at any row.
    return add(start, fixedMul(add(sub(toFixed(row), ya), FIXED_HALF), step));
}

// One side of the polygon: the edge it is on, from vertex `from` towards lower or higher indices.
struct EdgeWalker {
    // -1 or 1, added to the vertex index to find the next corner. It says nothing about which side
    // of the screen the walker is on; that depends on the winding.
    std::int32_t direction;
    std::int32_t end;     // the vertex the current edge runs to
    std::int32_t endRow;  // the first row past the current edge
    // 2^46 over the edge's height, as edgeReciprocal returns it; each value's step on this edge is
    // derived from it.
    std::int32_t reciprocal = 0;
    std::int32_t startY = 0;
    std::int32_t start = 0;
};

// The two walkers share the polygon's edges: between them they set up each one at most once.
class EdgeWalk {
public:
    // Both walkers start at the top corner with endRow equal to the first row, so the first reach
    // of each finds its edge used up and loads a real one. The edge budget is the corner count,
    // since a closed polygon has as many edges as corners. The corners are held by reference and
    // must outlive the walk.
    EdgeWalk(const Corners& corners, std::int32_t top, std::int32_t row)
        : m_corners(corners), m_edgesLeft(corners.count), m_left{-1, top, row}, m_right{1, top, row} {}

    EdgeWalker& left() { return m_left; }
    EdgeWalker& right() { return m_right; }

    // Moves the walker on to an edge that covers the row; false when the polygon has none left.
    // onEdge(walker, from, to) sets the new edge's values up.
    template <class OnEdge>
    bool reach(const RasterizerState& state, EdgeWalker& w, std::int32_t row, OnEdge&& onEdge) {
        // A loop, because an edge can end at or above the row: a horizontal one, or one that runs
        // upwards. Such edges are passed over, and each still costs one of the budget.
        while (w.endRow <= row) {
            // The budget is what ends the fill. At the bottom of the polygon every remaining edge
            // ends at or above the row, and without a count the walker would circle the corners
            // for ever.
            if (m_edgesLeft == 0) return false;
            --m_edgesLeft;
            const std::int32_t from = w.end;
            w.end = m_corners.wrap(from + w.direction);
            const std::int32_t* a = m_corners[from];
            const std::int32_t* b = m_corners[w.end];
            w.startY = a[VERTEX_SCREEN_Y];
            // The height can be zero or negative here, for edges the loop is about to pass over.
            // edgeReciprocal counts anything under 1.0 as 1.0, so these need no case of their own.
            w.reciprocal = edgeReciprocal(state, sub(b[VERTEX_SCREEN_Y], a[VERTEX_SCREEN_Y]));
            w.endRow = endPixel(b[VERTEX_SCREEN_Y]);
            // Called last, because the callbacks read the walker's startY and reciprocal.
            onEdge(w, a, b);
        }
        return true;
    }

private:
    const Corners& m_corners;
    std::int32_t m_edgesLeft;
    EdgeWalker m_left;
    EdgeWalker m_right;
};

// What the rasteriser keeps in the state from draw to draw and follows on the host side: the
// vertex pool, the reciprocal table's limit and the matrix depth. A span program may store
// anywhere in the state, so these are put back after every call; however damaged a program is,
// the draws after it stay inside their own buffers.
struct HostOwnedFields {
    explicit HostOwnedFields(const RasterizerStateBlock& block)
        : vertexPool(block.vertexPool),
          vertexPoolUsed(block.vertexPoolUsed),
          vertexPoolCapacity(block.vertexPoolCapacity),
          reciprocalLimit(block.reciprocalLimit),
          matrixDepth(block.matrixDepth) {}

    // This matters within a polygon too: between spans, reach calls edgeReciprocal, whose scaling
    // loop doubles reciprocalLimit until it reaches the divisor, and a limit of 0 would never get
    // there.
    void restore(RasterizerStateBlock& block) const {
        block.vertexPool = vertexPool;
        block.vertexPoolUsed = vertexPoolUsed;
        block.vertexPoolCapacity = vertexPoolCapacity;
        block.reciprocalLimit = reciprocalLimit;
        block.matrixDepth = matrixDepth;
    }

    std::uint32_t vertexPool;
    std::int32_t vertexPoolUsed;
    std::int32_t vertexPoolCapacity;
    std::int32_t reciprocalLimit;
    std::uint32_t matrixDepth;
};

// Calls the installed span routine: the native one, or the span program through the interpreter.
struct SpanCaller {
    // At most one of native and program is set, and native wins when spanRoutineNative is not 0.
    // Everything is read once, so a program that overwrites spanRoutine does not change what the
    // rest of this polygon calls. Construct it after the clipper has taken its vertices, so that
    // the kept vertexPoolUsed includes them.
    explicit SpanCaller(RasterizerState& state)
        : state(state),
          native(state.m_block.spanRoutineNative != 0 ? state.nativeSpanRoutine() : nullptr),
          program(state.m_block.spanRoutineNative != 0 ? 0 : state.m_block.spanRoutine),
          kept(state.m_block) {}

    // The meaning of the two arguments depends on the filler: fillPolygonGradient passes the
    // span's ends as 16.16 x, fillPolygon the addresses of two edge records.
    void operator()(std::uint32_t first, std::uint32_t second) const {
        if (native != nullptr) {
            callSpanRoutine(native, &state, first, second);
        } else if (program != 0) {
            runSpanProgram(state.memory(), state.address(), program, state.address(), first, second);
            kept.restore(state.m_block);
        }
    }
    bool any() const { return native != nullptr || program != 0; }

    RasterizerState& state;
    SpanRoutine native;
    std::uint32_t program;
    HostOwnedFields kept;
};

void startRows(RasterizerStateBlock& block, std::int32_t row) {
    block.colorRow = offsetAddress(block.colorBuffer, mul(row, block.colorPitch));
    if (block.depthBuffer != 0) block.depthRow = offsetAddress(block.depthBuffer, mul(row, block.depthPitch));
}

void nextRow(RasterizerStateBlock& block) {
    block.colorRow = offsetAddress(block.colorRow, block.colorPitch);
    // Stepped even without a depth buffer; writeSpan looks at depthBuffer before it uses this
    // address.
    block.depthRow = offsetAddress(block.depthRow, block.depthPitch);
}

std::int32_t magnitude(std::int32_t v) {
    // Negated as unsigned, because the lowest 32-bit value has no positive counterpart; it comes
    // out as 2^31 and is capped at INT32_MAX.
    const std::uint32_t m = v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
    return static_cast<std::int32_t>(std::min<std::uint32_t>(m, INT32_MAX));
}

// Twice the signed area, as a cross product. The sign gives the winding and 0 means the corners
// are in line: (0, 0), (4, 0), (0, 4) give 4 x 4 - 0 x 0 = 16, and swapping the last two gives
// -16.
std::int32_t areaOf(const std::int32_t* a, const std::int32_t* b, const std::int32_t* c) {
    return sub(
        fixedMul24(sub(b[VERTEX_SCREEN_X], a[VERTEX_SCREEN_X]), sub(c[VERTEX_SCREEN_Y], a[VERTEX_SCREEN_Y])),
        fixedMul24(sub(c[VERTEX_SCREEN_X], a[VERTEX_SCREEN_X]), sub(b[VERTEX_SCREEN_Y], a[VERTEX_SCREEN_Y])));
}

std::uint32_t encodeColor(PixelFormat format, std::int32_t r, std::int32_t g, std::int32_t b) {
    // The mask wraps and does not saturate: a channel of 256 becomes 0.
    const auto red = static_cast<std::uint32_t>(r & CHANNEL_MASK);
    const auto green = static_cast<std::uint32_t>(g & CHANNEL_MASK);
    const auto blue = static_cast<std::uint32_t>(b & CHANNEL_MASK);
    switch (format) {
        case pf::r5g6b5:
            // The low bits of each channel are dropped. Red 255, green 128, blue 0 give 31 << 11 |
            // 32 << 5 = 0xfc00 here, and 63 << 12 | 32 << 6 = 0x3f800 in the 6-bit format below.
            return (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3;
        case pf::x14r6g6b6:
            return (red >> 2) << 12 | (green >> 2) << 6 | blue >> 2;
        default:
            return OPAQUE_ALPHA | red << 16 | green << 8 | blue;
    }
}

// Fills pixels first to end - 1 of the current row. Nothing is checked against the row's width, so
// the caller must have clipped both ends, and Pixel must have the size of a target pixel.
template <class Pixel>
void writeSpan(RasterizerState& state, std::int32_t first, std::int32_t end, Pixel pixel) {
    RasterizerStateBlock& block = state.m_block;
    auto* row = reinterpret_cast<Pixel*>(state.host(block.colorRow));
    if (row == nullptr) return;
    auto* depth =
        reinterpret_cast<std::int32_t*>(block.depthBuffer != 0 ? state.host(block.depthRow) : nullptr);
    const bool test = block.depthTest != 0 && depth != nullptr;
    const bool write = block.depthWrite != 0 && depth != nullptr;
    if (!test && !write) {
        std::fill(row + first, row + end, pixel);
        return;
    }
    // Interpolant 0 serves as the depth: drawFlatSpan has left its value at pixel first in
    // spanValues, and edgeStepA holds its change per pixel.
    std::int32_t z = block.spanValues[0];
    const std::int32_t dz = block.edgeStepA[0];
    for (std::int32_t x = first; x < end; ++x, z = add(z, dz)) {
        // Only a greater depth passes; an equal one is rejected. The step of z is in the loop
        // header, so skipped pixels advance it as well.
        if (test && !(depth[x] < z)) continue;
        row[x] = pixel;
        if (write) depth[x] = z;
    }
}

}  // namespace

std::int32_t log2Fixed(std::int32_t v) {
    if (v < FIXED_HALF) return LOD_BELOW_HALF;
    // Runs from 0 at 0.5 up to 1.0 at 1.0, where the next branch takes over: 0.75 gives 2 x 0.25 =
    // 0.5.
    if (v < FIXED_ONE) return 2 * (v - FIXED_HALF);
    std::int32_t n = 0;
    while ((v >> n) >= FIXED_TWO) ++n;
    // n is the whole part of the logarithm and the rest of the mantissa is taken as linear. For
    // 3.0, n is 1 and v >> 1 is 1.5, so the result is 2.0 + 0.5 = 2.5.
    return toFixed(n + 1) + ((v >> n) - FIXED_ONE);
}

// Treats each interpolant as a plane over the screen, so one set of gradients serves all rows and
// the edges only supply x. Here edgeA, edgeStepA and edgeStepB are indexed by interpolant number,
// unlike in fillPolygon, which indexes them by vertex word.
void fillPolygonGradient(RasterizerState& state, const RasterizerPolygonList& polygon) {
    RasterizerStateBlock& block = state.m_block;
    const Corners corners(state, polygon);
    if (corners.count < 3) return;
    // The plane of the interpolants comes from the first three vertices. Clipping can put a new
    // vertex on top of an old one; then the first triangle with an area stands in, so that a
    // polygon with room in it is not lost.
    std::int32_t second = 1;
    std::int32_t area = areaOf(corners[0], corners[1], corners[2]);
    // With 5 corners the triangles tried are (0, 1, 2), (0, 2, 3) and (0, 3, 4), stopping at the
    // first that has an area.
    for (std::int32_t i = 2; area == 0 && i + 1 < corners.count; ++i) {
        area = areaOf(corners[0], corners[i], corners[i + 1]);
        second = i;
    }
    if (area == 0) return;
    const std::int32_t* p0 = corners[0];
    const std::int32_t* p1 = corners[second];
    const std::int32_t* p2 = corners[second + 1];
    const std::int32_t x0 = p0[VERTEX_SCREEN_X];
    const std::int32_t y0 = p0[VERTEX_SCREEN_Y];
    const std::int32_t dx1 = sub(p1[VERTEX_SCREEN_X], x0);
    const std::int32_t dy1 = sub(p1[VERTEX_SCREEN_Y], y0);
    const std::int32_t dx2 = sub(p2[VERTEX_SCREEN_X], x0);
    const std::int32_t dy2 = sub(p2[VERTEX_SCREEN_Y], y0);
    // fixedDivide needs a positive divisor, so the gradients are divided by the magnitude and
    // negated afterwards when the area is negative.
    const std::int32_t areaMagnitude = magnitude(area);

    const std::int32_t top = corners.top();
    const std::int32_t firstRow = firstPixel(corners[top][VERTEX_SCREEN_Y]);
    startRows(block, firstRow);

    const std::int32_t count = std::clamp(block.interpolantCount, 0, std::int32_t{INTERPOLANT_CAPACITY});
    // The extra values beyond the interpolants get no plane here, but the row loop steps them too,
    // from whatever edgeA and edgeStepB hold for them.
    const std::int32_t values =
        std::clamp(block.interpolantCount + block.extraCount, 0, std::int32_t{INTERPOLANT_CAPACITY});
    for (std::int32_t k = 0; k < count; ++k) {
        const std::uint32_t word = VERTEX_INTERPOLANTS + static_cast<std::uint32_t>(k);
        const std::int32_t k0 = p0[word];
        const std::int32_t dk1 = sub(p1[word], k0);
        const std::int32_t dk2 = sub(p2[word], k0);
        // Cramer's rule for the plane through the three corners. With corners (0, 0), (4, 0), (0,
        // 4) and values 0, 8, 4 the area term is 16, ddx is (8 x 4 - 4 x 0) / 16 = 2 and ddy is (4
        // x 4 - 8 x 0) / 16 = 1.
        std::int32_t ddx = fixedDivide(state, sub(fixedMul24(dk1, dy2), fixedMul24(dk2, dy1)), areaMagnitude);
        std::int32_t ddy = fixedDivide(state, sub(fixedMul24(dk2, dx1), fixedMul24(dk1, dx2)), areaMagnitude);
        if (area < 0) {
            ddx = neg(ddx);
            ddy = neg(ddy);
        }
        // The plane's value at screen position (0, 0), from which any row can be reached.
        const std::int32_t constant = sub(sub(k0, fixedMul(ddy, y0)), fixedMul(ddx, x0));
        // The steeper of the two gradients decides the level. The interpolant at specialIndex
        // keeps the entry it had.
        if (k != block.specialIndex)
            block.levelOfDetail[k] = log2Fixed(std::max(magnitude(ddx), magnitude(ddy)));
        // Change per pixel in edgeStepA, per row in edgeStepB; edgeA is the value at the centre of
        // pixel 0 of the current row. For gradients 2 and 1, a constant of 0 and row 0, that is (2
        // + 1) / 2 = 1.5.
        block.edgeStepA[k] = ddx;
        block.edgeStepB[k] = ddy;
        // At pixel centres.
        block.edgeA[k] = add(add(constant, add(ddx, ddy) / 2), mul(firstRow, ddy));
    }

    const SpanCaller span(state);
    EdgeWalk walk(corners, top, firstRow);
    std::int32_t xLeft = 0;
    std::int32_t xRight = 0;
    std::int32_t stepLeft = 0;
    std::int32_t stepRight = 0;
    for (std::int32_t row = firstRow;; ++row) {
        const bool going =
            walk.reach(state, walk.left(), row,
                       [&](EdgeWalker& w, const std::int32_t* a, const std::int32_t* b) {
                           // For an edge 8.0 across and 4.0 high the reciprocal is 2^46 / 2^18 =
                           // 2^28, and 2^28 x 2^19 >> 30 = 2^17, a step of 2.0 per row.
                           stepLeft = fixedMul30(w.reciprocal, sub(b[VERTEX_SCREEN_X], a[VERTEX_SCREEN_X]));
                           xLeft = valueAtRow(a[VERTEX_SCREEN_X], w.startY, row, stepLeft);
                       }) &&
            walk.reach(state, walk.right(), row,
                       [&](EdgeWalker& w, const std::int32_t* a, const std::int32_t* b) {
                           stepRight = fixedMul30(w.reciprocal, sub(b[VERTEX_SCREEN_X], a[VERTEX_SCREEN_X]));
                           xRight = valueAtRow(a[VERTEX_SCREEN_X], w.startY, row, stepRight);
                       });
        if (!going) break;
        // Rows outside the bounds are not drawn but still stepped below, so the row addresses,
        // edges and interpolants stay in line with row.
        if (row >= block.boundY0 && row < block.boundY1) {
            // Either walker can be the one on the left of the screen, so the ends are put in order
            // here.
            span(static_cast<std::uint32_t>(std::min(xLeft, xRight)),
                 static_cast<std::uint32_t>(std::max(xLeft, xRight)));
        }
        nextRow(block);
        for (std::int32_t k = 0; k < values; ++k) block.edgeA[k] = add(block.edgeA[k], block.edgeStepB[k]);
        xLeft = add(xLeft, stepLeft);
        xRight = add(xRight, stepRight);
    }
}

// Interpolates along the two edges: each row the span routine gets a record per side with x and
// the interpolants there, and works out the change across the span itself.
void fillPolygon(RasterizerState& state, const RasterizerPolygonList& polygon) {
    RasterizerStateBlock& block = state.m_block;
    const Corners corners(state, polygon);
    if (corners.count < 3) return;
    const std::int32_t top = corners.top();
    const std::int32_t firstRow = firstPixel(corners[top][VERTEX_SCREEN_Y]);
    startRows(block, firstRow);
    const std::int32_t count =
        std::clamp(block.interpolantCount, 0, std::int32_t{SPAN_EDGE_INTERPOLANT_LIMIT});

    const SpanCaller span(state);
    EdgeWalk walk(corners, top, firstRow);
    // Each walker keeps its edge's values in its record and their steps per row in the other.
    const auto setUp = [&](std::int32_t* record, std::int32_t* steps, std::int32_t row) {
        // record, steps and row are captured by value because they are parameters of setUp, which
        // has returned by the time reach calls this.
        return [&, record, steps, row](EdgeWalker& w, const std::int32_t* a, const std::int32_t* b) {
            for (std::uint32_t word = VERTEX_SCREEN_X;
                 word < VERTEX_INTERPOLANTS + static_cast<std::uint32_t>(count); ++word) {
                // Only the screen x and the interpolants are stepped; the header words between
                // them are left alone.
                if (word > VERTEX_SCREEN_X && word < VERTEX_INTERPOLANTS) continue;
                steps[word] = fixedMul30(w.reciprocal, sub(b[word], a[word]));
                record[word] = valueAtRow(a[word], w.startY, row, steps[word]);
            }
        };
    };
    // Addresses in the state's own space, since that is what a span program can follow.
    const std::uint32_t leftRecord = state.addressOf(block.edgeA);
    const std::uint32_t rightRecord = state.addressOf(block.edgeB);
    for (std::int32_t row = firstRow;; ++row) {
        if (!walk.reach(state, walk.left(), row, setUp(block.edgeA, block.edgeStepA, row)) ||
            !walk.reach(state, walk.right(), row, setUp(block.edgeB, block.edgeStepB, row))) {
            break;
        }
        if (row >= block.boundY0 && row < block.boundY1) {
            // Only the order of the arguments changes. The records stay with their walkers, which
            // go on stepping them even after the edges cross.
            const bool swapped = block.edgeB[VERTEX_SCREEN_X] < block.edgeA[VERTEX_SCREEN_X];
            span(swapped ? rightRecord : leftRecord, swapped ? leftRecord : rightRecord);
        }
        nextRow(block);
        for (std::uint32_t word = VERTEX_SCREEN_X;
             word < VERTEX_INTERPOLANTS + static_cast<std::uint32_t>(count); ++word) {
            if (word > VERTEX_SCREEN_X && word < VERTEX_INTERPOLANTS) continue;
            block.edgeA[word] = add(block.edgeA[word], block.edgeStepA[word]);
            block.edgeB[word] = add(block.edgeB[word], block.edgeStepB[word]);
        }
    }
}

// Relies on the layout fillPolygonGradient sets up: x values as arguments, and edgeA and edgeStepA
// by interpolant number.
std::uint32_t drawFlatSpan(void* context, std::uint32_t xLeft, std::uint32_t xRight) {
    RasterizerState& state = *static_cast<RasterizerState*>(context);
    RasterizerStateBlock& block = state.m_block;
    const std::int32_t first = std::max(firstPixel(static_cast<std::int32_t>(xLeft)), block.boundX0);
    const std::int32_t end = std::min(endPixel(static_cast<std::int32_t>(xRight)), block.boundX1);
    const std::int32_t count = std::clamp(block.interpolantCount, 0, std::int32_t{INTERPOLANT_CAPACITY});
    // Done before the test for an empty span, so spanValues is updated even when nothing is drawn.
    // With edgeA 1.5, a step of 2.0 and first 3 the value is 7.5, the plane at x 3.5.
    for (std::int32_t i = 0; i < count; ++i)
        block.spanValues[i] = add(block.edgeA[i], mul(first, block.edgeStepA[i]));
    if (end <= first) return 0;
    const PixelFormat format = state.targetFormat();
    const std::uint32_t pixel = encodeColor(format, block.colorR, block.colorG, block.colorB);
    switch (format) {
        case pf::r5g6b5:
            writeSpan(state, first, end, static_cast<std::uint16_t>(pixel));
            break;
        case pf::x14r6g6b6:
        case pf::x8r8g8b8:
            writeSpan(state, first, end, pixel);
            break;
        // A target in another format is left untouched.
        default:
            break;
    }
    return 0;
}
