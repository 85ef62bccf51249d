// Clipping of the polygon against the clip rectangle (one pass per side, Sutherland and Hodgman's
// way, with new vertices taken from the pool), and the table reciprocals it and the fillers
// divide by.
#include <algorithm>
#include <cstring>

#include "graphics/raster/rasterizer.h"
#include "graphics/raster/rasterizer_math.h"

using namespace raster;

namespace {

constexpr std::int32_t OUTCODE_ANY_SIDE = 0x3f;
constexpr std::int32_t OUTCODE_X = 0x3;  // right or left
constexpr std::int32_t OUTCODE_Y = 0xc;  // below or above
constexpr std::uint32_t POLYGON_MIN_VERTICES = 3;
// Algorithms of the reciprocal: its table is indexed by a 12-bit mantissa of the divisor.
constexpr int RECIPROCAL_QUOTIENT_BIAS = 14;  // 2^30 / d x a, back to 16.16: >> (j + 14)
constexpr int RECIPROCAL_PRODUCT_LIMIT = 30;
constexpr int EDGE_ALIGN = 16;

// The clip passes: which coordinate, and which side of the bound is inside.
struct ClipPass {
    VertexWord axis;
    bool insideBelow;  // inside when coordinate < bound x w, else when >= bound x w
    std::int32_t bound;
};

struct Scale {
    std::int32_t j;      // doublings of the table's largest index that reach d
    std::int32_t index;  // d scaled into the table
};

Scale scaleIntoTable(const RasterizerState& state, std::int32_t d) {
    const std::int64_t limit = state.m_block.reciprocalLimit;
    std::int32_t j = 0;
    while ((limit << j) < d) ++j;
    const std::int32_t index = j == 0 ? d : ((d >> (j - 1)) + 1) >> 1;
    return {j, index};
}

std::int32_t reciprocalAt(const RasterizerState& state, std::int32_t index) {
    const std::vector<std::int32_t>& table = state.m_tables.reciprocal;
    return index >= 0 && static_cast<std::size_t>(index) < table.size()
               ? table[static_cast<std::size_t>(index)]
               : 0;
}

bool isInside(const std::int32_t* v, const ClipPass& pass) {
    const std::int32_t bound = fixedMul(pass.bound, v[VERTEX_W]);
    return pass.insideBelow ? v[pass.axis] < bound : v[pass.axis] >= bound;
}

// The vertex where the edge from `in` to `out` crosses the bound, or 0 when the pool is full.
std::uint32_t intersect(RasterizerState& state, const std::int32_t* in, const std::int32_t* out,
                        const ClipPass& pass) {
    const std::uint32_t words =
        VERTEX_HEADER_WORDS + static_cast<std::uint32_t>(std::clamp(state.m_block.interpolantCount, 0,
                                                                    std::int32_t{INTERPOLANT_CAPACITY}));
    RasterizerStateBlock& block = state.m_block;
    if (block.vertexPool == 0 || std::int64_t{block.vertexPoolUsed} + words > block.vertexPoolCapacity)
        return 0;
    const std::uint32_t address = block.vertexPool + 4 * static_cast<std::uint32_t>(block.vertexPoolUsed);
    block.vertexPoolUsed += static_cast<std::int32_t>(words);
    std::int32_t* v = state.vertex(address);
    std::memset(v, 0, 4 * words);

    const std::int32_t dIn = sub(fixedMul(pass.bound, in[VERTEX_W]), in[pass.axis]);
    const std::int32_t dOut = sub(fixedMul(pass.bound, out[VERTEX_W]), out[pass.axis]);
    std::int32_t num = dIn;
    std::int32_t den = sub(dIn, dOut);
    if (den < 0) {
        num = neg(num);
        den = neg(den);
    }
    const std::int32_t t = fixedDivide(state, num, den);
    const auto lerp = [&](std::uint32_t word) {
        v[word] = add(in[word], fixedMul(t, sub(out[word], in[word])));
    };
    for (std::uint32_t word = VERTEX_COORD3; word <= VERTEX_W; ++word) lerp(word);
    for (std::uint32_t word = VERTEX_INTERPOLANTS; word < words; ++word) lerp(word);
    return address;
}

// One pass: the vertices of `in` inside the bound, with a new vertex where an edge crosses it.
// False when the pool or the output list runs out, which ends the draw.
bool clipPass(RasterizerState& state, const RasterizerPolygonList& in, RasterizerPolygonList& out,
              const ClipPass& pass) {
    out.count = 0;
    if (in.count <= 0) return true;
    const auto emit = [&](std::uint32_t address) {
        if (out.count >= static_cast<std::int32_t>(POLYGON_VERTEX_CAPACITY)) return false;
        out.vertices[out.count++] = address;
        return true;
    };
    std::uint32_t previous = in.vertices[in.count - 1];
    for (std::int32_t i = 0; i < in.count; ++i) {
        const std::uint32_t current = in.vertices[i];
        const std::int32_t* p = state.vertex(previous);
        const std::int32_t* c = state.vertex(current);
        const bool previousInside = isInside(p, pass);
        const bool currentInside = isInside(c, pass);
        if (previousInside != currentInside) {
            const std::uint32_t crossing =
                currentInside ? intersect(state, c, p, pass) : intersect(state, p, c, pass);
            if (crossing == 0 || !emit(crossing)) return false;
        }
        if (currentInside && !emit(current)) return false;
        previous = current;
    }
    return true;
}

}  // namespace

std::int32_t fixedDivide(const RasterizerState& state, std::int32_t a, std::int32_t d) {
    const Scale s = scaleIntoTable(state, d);
    const std::int64_t r = reciprocalAt(state, s.index);
    if (s.j + RECIPROCAL_QUOTIENT_BIAS <= RECIPROCAL_PRODUCT_LIMIT) {
        return static_cast<std::int32_t>((r * a) >> (s.j + RECIPROCAL_QUOTIENT_BIAS));
    }
    return static_cast<std::int32_t>(((r >> (s.j - EDGE_ALIGN)) * a) >> RECIPROCAL_PRODUCT_LIMIT);
}

std::int32_t edgeReciprocal(const RasterizerState& state, std::int32_t d) {
    const Scale s = scaleIntoTable(state, std::max(d, FIXED_ONE));
    if (s.j > EDGE_ALIGN) return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(reciprocalAt(state, s.index))
                                     << (EDGE_ALIGN - s.j));
}

void clipPolygon(RasterizerState& state) {
    RasterizerStateBlock& block = state.m_block;
    const RasterizerPolygonList& polygon = block.polygon;
    if (polygon.count < static_cast<std::int32_t>(POLYGON_MIN_VERTICES)) return;
    std::int32_t all = ~0;
    std::int32_t any = 0;
    for (std::int32_t i = 0; i < polygon.count; ++i) {
        const std::int32_t code = state.vertex(polygon.vertices[i])[VERTEX_OUTCODE];
        all &= code;
        any |= code;
    }
    if ((all & OUTCODE_ANY_SIDE) != 0) return;

    // The passes read the last list written and write the other one.
    const RasterizerPolygonList* current = &polygon;
    RasterizerPolygonList* lists[] = {&block.clipOutputA, &block.clipOutputB};
    std::uint32_t next = 0;
    const auto run = [&](const ClipPass& pass) {
        RasterizerPolygonList& out = *lists[next];
        next ^= 1;
        if (!clipPass(state, *current, out, pass)) return false;
        current = &out;
        return true;
    };
    if ((any & OUTCODE_X) != 0) {
        if (!run({VERTEX_TX, true, block.clipX1}) || !run({VERTEX_TX, false, block.clipX0})) return;
    }
    if ((any & OUTCODE_Y) != 0) {
        if (!run({VERTEX_TY, true, block.clipY1}) || !run({VERTEX_TY, false, block.clipY0})) return;
    }
    if (current->count < static_cast<std::int32_t>(POLYGON_MIN_VERTICES)) return;
    for (std::int32_t i = 0; i < current->count; ++i) {
        std::int32_t* v = state.vertex(current->vertices[i]);
        v[VERTEX_SCREEN_X] = v[VERTEX_TX];
        v[VERTEX_SCREEN_Y] = v[VERTEX_TY];
    }
    switch (block.polygonFiller) {
        case POLYGON_FILLER_EDGES:
            fillPolygon(state, *current);
            break;
        case POLYGON_FILLER_GRADIENT:
            fillPolygonGradient(state, *current);
            break;
        default:
            break;
    }
}
