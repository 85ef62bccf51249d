// The rasteriser's set-up: what a draw installs, the buffers it binds, and the four rasterize
// operations that build a polygon in the vertex pool and hand it to clipPolygon.
#include "graphics/raster/rasterizer.h"

#include <algorithm>
#include <cstring>

#include "graphics/raster/rasterizer_math.h"
#include "graphics/raster/span_program.h"

using namespace raster;

namespace {

// Unit 0 as drawImage leaves it.
constexpr std::int32_t IMAGE_UNIT_MODE0 = 0;
constexpr std::int32_t IMAGE_UNIT_MODE1 = 2;
constexpr std::uint32_t CHANNEL_COUNT_MASK = 7;
// A bound palette is mapped at this full length, 256 * 4 = 1024 bytes, whatever the image's
// format.
constexpr std::uint32_t PALETTE_ENTRY_COUNT = 256;
// The bias of a stored special index.
constexpr std::int32_t SPECIAL_INDEX_BIAS = 128;
// An image's vertices carry interpolants up to the source y, whatever its program counts.
constexpr std::uint32_t IMAGE_VERTEX_WORDS = VERTEX_INTERPOLANTS + IMAGE_INTERPOLANT_V + 1;
constexpr std::uint32_t IMAGE_CORNERS = 4;
constexpr std::uint32_t RECT_CORNERS = 4;

// Outcode bits, by the side of the clip rectangle a point lies beyond.
constexpr std::int32_t OUTCODE_RIGHT = 0x1;
constexpr std::int32_t OUTCODE_LEFT = 0x2;
constexpr std::int32_t OUTCODE_BELOW = 0x4;
constexpr std::int32_t OUTCODE_ABOVE = 0x8;

// Bytes from the lowest row in memory to the end of the last pixel.
std::uint32_t bufferExtent(const RasterBuffer& buffer) {
    // A format with no whole byte per pixel is counted as two pixels to a byte, rounded up, so 5
    // pixels take 3 bytes. The last row adds only its pixels and not its padding: 10 pixels of 2
    // bytes, pitch -32 and height 4 give 32 * 3 + 20 = 116.
    const std::uint32_t bpp = bytesPerPixel(buffer.format);
    const std::uint32_t width = static_cast<std::uint32_t>(buffer.width);
    const std::uint32_t rowBytes = bpp != 0 ? width * bpp : (width + 1) / 2;
    const std::uint32_t pitch = static_cast<std::uint32_t>(std::abs(buffer.pitch));
    return pitch * static_cast<std::uint32_t>(buffer.height - 1) + rowBytes;
}

// Maps a buffer's rows and returns the address of its row 0 (for a bottom-up buffer the last row
// in memory); 0 for an empty buffer, whose region is left unmapped.
std::uint32_t mapRows(RasterizerState& state, RasterRegion region, const RasterBuffer& buffer,
                      SpanAccess access) {
    if (buffer.pixels == nullptr || buffer.format == pf::unknown || buffer.width <= 0 || buffer.height <= 0) {
        state.unmap(region);
        return 0;
    }
    // A mapping needs the lowest address, but a negative pitch puts row 0 at the highest row. With
    // pitch -32 and height 4, toLowest is -96: the map starts 96 bytes before pixels, and the
    // returned address is base + 96.
    const std::ptrdiff_t toLowest = buffer.pitch < 0 ? std::ptrdiff_t{buffer.pitch} * (buffer.height - 1) : 0;
    std::uint8_t* lowest = buffer.pixels + toLowest;
    const std::uint32_t base = state.map(region, {lowest, bufferExtent(buffer)}, access);
    // Must be tested before the offset is added, or a failed mapping of a bottom-up buffer would
    // come back as a non-zero address.
    if (base == 0) return 0;
    return base + static_cast<std::uint32_t>(-toLowest);
}

std::uint32_t vertexWords(const RasterizerState& state) {
    // The count comes from the installed span program. It is clamped so that a vertex never
    // exceeds the header plus INTERPOLANT_CAPACITY, the size of the local vertices in
    // rasterizeRects and rasterizeLines.
    const std::int32_t count =
        std::clamp(state.m_block.interpolantCount, 0, std::int32_t{INTERPOLANT_CAPACITY});
    return VERTEX_HEADER_WORDS + static_cast<std::uint32_t>(count);
}

bool poolHasRoom(const RasterizerState& state, std::uint32_t vertices, std::uint32_t words) {
    const RasterizerStateBlock& block = state.m_block;
    // Worked out in 64 bits, so a large vertex count cannot overflow and seem to fit.
    return std::int64_t{block.vertexPoolUsed} + std::int64_t{vertices} * words <= block.vertexPoolCapacity;
}

// A zeroed vertex of `words` words from the pool, or 0 when the pool is full.
std::uint32_t allocateVertex(RasterizerState& state, std::uint32_t words) {
    RasterizerStateBlock& block = state.m_block;
    // vertexPoolUsed counts 32-bit words while addresses count bytes, hence the factor 4 below.
    // Address 0 means failure, so a pool at address 0 is treated as having none.
    if (!poolHasRoom(state, 1, words) || block.vertexPool == 0) return 0;
    const std::uint32_t address = block.vertexPool + 4 * static_cast<std::uint32_t>(block.vertexPoolUsed);
    block.vertexPoolUsed += static_cast<std::int32_t>(words);
    std::memset(state.vertex(address), 0, 4 * words);
    return address;
}

// Transformed, flipped and outcoded, as every vertex of a polygon is before clipping.
void placeVertex(RasterizerState& state, std::int32_t* vertex, bool flipY) {
    // The order is fixed: the flip works on the transformed y, and the outcode must see the
    // flipped one. With a target height of 100, a y of 30 becomes 70.
    transformVertex(state.topMatrix(), vertex);
    if (flipY) vertex[VERTEX_TY] = sub(toFixed(state.m_block.targetHeight), vertex[VERTEX_TY]);
    vertex[VERTEX_OUTCODE] = computeOutcode(state, vertex);
}

// Has to run before the corners are appended, since it empties the polygon list, and after the
// span program is set, since the filler is chosen from its fill mode.
void startPolygon(RasterizerState& state) {
    RasterizerStateBlock& block = state.m_block;
    block.wholePolygon = 1;
    block.noProjection = 1;
    block.polygon.count = 0;
    selectFillRoutines(state);
}

// Bytes and shorts are sign-extended. The wider kinds go through memcpy because a packed vertex
// stream need not be aligned.
std::int32_t readElement(const std::uint8_t* p, std::uint8_t kind) {
    switch (kind) {
        case VERTEX_ELEMENT_BYTE:
            return static_cast<std::int8_t>(*p);
        case VERTEX_ELEMENT_SHORT: {
            std::int16_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        default: {
            std::int32_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
    }
}

bool isElementKind(std::uint8_t kind) {
    return kind == VERTEX_ELEMENT_BYTE || kind == VERTEX_ELEMENT_SHORT || kind == VERTEX_ELEMENT_WORD;
}

// q = num / den in 16.16 for any non-zero den.
std::int32_t fixedRatio(const RasterizerState& state, std::int32_t num, std::int32_t den) {
    const bool negative = (num < 0) != (den < 0);
    const auto magnitude = [](std::int32_t v) {
        // Negating as unsigned is defined even for INT32_MIN, whose magnitude 0x80000000 does not
        // fit and is capped at INT32_MAX.
        return static_cast<std::int32_t>(std::min<std::uint32_t>(
            v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v), INT32_MAX));
    };
    // The division sees magnitudes only and the sign is put back afterwards: -1 over 4 divides 1
    // by 4 and returns -0.25.
    const std::int32_t q = fixedDivide(state, magnitude(num), magnitude(den));
    return negative ? neg(q) : q;
}

// Moves a line's end along the line onto bound in the given word (x' or y'), carrying the other
// coordinates and the interpolants with it.
void moveEndToBound(const RasterizerState& state, std::int32_t* end, const std::int32_t* other,
                    VertexWord axis, std::int32_t bound) {
    // t is the share of the way from end to other at which the line meets bound. It must be
    // computed before the lerps, which overwrite end[axis]. With x from -10 to 30 and bound 0, t
    // is 10 / 40 = 0.25, and a y running from 8 to 24 becomes 12. The two ends must differ on this
    // axis, as they do when only one lies beyond the bound.
    const std::int32_t t = fixedRatio(state, sub(bound, end[axis]), sub(other[axis], end[axis]));
    const auto lerp = [&](std::uint32_t word) {
        end[word] = add(end[word], fixedMul(t, sub(other[word], end[word])));
    };
    lerp(VERTEX_TX);
    lerp(VERTEX_TY);
    lerp(VERTEX_W);
    const std::uint32_t words = vertexWords(state);
    for (std::uint32_t w = VERTEX_INTERPOLANTS; w < words; ++w) lerp(w);
    // Stored exactly, because the rounded product may miss the bound by a little and leave the end
    // outside.
    end[axis] = bound;
}

// Clips a line's two ends against one axis of the clip rectangle; false when nothing is left.
bool clipLineAxis(RasterizerState& state, std::int32_t* a, std::int32_t* b, VertexWord axis, std::int32_t low,
                  std::int32_t high, std::int32_t lowBit, std::int32_t highBit) {
    // Computed afresh, since clipping on the other axis may have moved both ends since their last
    // outcodes.
    a[VERTEX_OUTCODE] = computeOutcode(state, a);
    b[VERTEX_OUTCODE] = computeOutcode(state, b);
    // A shared bit means that both ends lie beyond the same side, so no part of the line can be
    // inside.
    if ((a[VERTEX_OUTCODE] & b[VERTEX_OUTCODE]) != 0) return false;
    for (std::int32_t* end : {a, b}) {
        const std::int32_t* other = end == a ? b : a;
        if ((end[VERTEX_OUTCODE] & lowBit) != 0) moveEndToBound(state, end, other, axis, low);
        if ((end[VERTEX_OUTCODE] & highBit) != 0) moveEndToBound(state, end, other, axis, high);
    }
    return true;
}

}  // namespace

void setSpanProgram(RasterizerState& state, SpanProgram* program) {
    RasterizerStateBlock& block = state.m_block;
    // Installing a program, or none, always removes a native routine, so installNativeSpanRoutine
    // has to be called after this function to take effect.
    state.setNativeSpanRoutine(nullptr);
    block.spanRoutineNative = 0;
    // Without a program the block falls back to edge filling with no interpolants, and the fields
    // of the earlier program are cleared so that none of them lingers.
    if (program == nullptr) {
        state.unmap(RASTER_REGION_PROGRAM);
        block.fillMode = FILL_MODE_EDGES;
        block.spanRoutine = 0;
        block.interpolantCount = 0;
        block.extraCount = 0;
        block.paramA = 0;
        block.paramB = 0;
        block.specialIndex = NO_SPECIAL_INTERPOLANT;
        return;
    }
    const SpanProgramHeader& header = program->header();
    const std::uint32_t record = state.mapCode(RASTER_REGION_PROGRAM, program->code());
    // The routine's address lies past the record's header. A failed mapping must stay 0 and not
    // turn into the bare offset.
    block.spanRoutine = record != 0 ? record + SPAN_PROGRAM_CODE_OFFSET : 0;
    block.interpolantCount = static_cast<std::int32_t>(header.interpolantCount);
    block.extraCount = static_cast<std::int32_t>(header.extraCount);
    block.paramA = static_cast<std::int32_t>(header.paramA);
    block.paramB = static_cast<std::int32_t>(header.paramB);
    block.fillMode = static_cast<std::int32_t>(header.fillMode);
    // The index is stored with a bias of 128, so a stored 130 means 2. A negative key5 says that
    // the program has no such interpolant, and the stored index is then ignored.
    block.specialIndex = header.key5 < 0
                             ? NO_SPECIAL_INTERPOLANT
                             : sub(static_cast<std::int32_t>(header.specialIndex), SPECIAL_INDEX_BIAS);
}

// Replaces the routine alone: the interpolant count, parameters and fill mode stay as
// setSpanProgram left them. The block holds a mark in place of an address, as the function pointer
// itself is kept in the state.
void installNativeSpanRoutine(RasterizerState& state, SpanRoutine routine) {
    state.setNativeSpanRoutine(routine);
    state.m_block.spanRoutine = routine != nullptr ? NATIVE_SPAN_ROUTINE_MARK : 0;
    state.m_block.spanRoutineNative = 1;
}

void selectFillRoutines(RasterizerState& state) {
    RasterizerStateBlock& block = state.m_block;
    switch (block.fillMode) {
        case FILL_MODE_EDGES:
        case FILL_MODE_EDGES_ALT:
            block.polygonFiller = POLYGON_FILLER_EDGES;
            break;
        case FILL_MODE_GRADIENT:
        case FILL_MODE_GRADIENT_FLAT:
            block.polygonFiller = POLYGON_FILLER_GRADIENT;
            break;
        default:
            // An unknown fill mode keeps the filler chosen earlier.
            break;
    }
    block.clipRoutine = CLIP_ROUTINE_CLIP_POLYGON;
}

// Resets what belongs to a single draw. The bounds are whole pixels, unlike the clip rectangle,
// which is 16.16 and is set separately by setRasterClip.
void beginDraw(RasterizerState& state, std::int32_t targetWidth, std::int32_t targetHeight) {
    RasterizerStateBlock& block = state.m_block;
    block.boundX0 = 0;
    block.boundY0 = 0;
    block.boundX1 = targetWidth;
    block.boundY1 = targetHeight;
    block.targetHeight = targetHeight;
    block.word1980 = 0;
    block.depthWrite = 0;
    block.depthTest = 0;
    // allocateVertex only moves this mark upwards, so the polygons of a draw share the pool and
    // the next draw reuses it from the start. Vertex addresses must not be kept across this call.
    block.vertexPoolUsed = 0;
}

// Takes whole pixels and stores 16.16 edges: x 10 and width 20 give 10.0 and 30.0. The far edge is
// the end of the last pixel, so column 29 is the last one inside.
void setRasterClip(RasterizerState& state, std::int32_t x, std::int32_t y, std::int32_t width,
                   std::int32_t height) {
    RasterizerStateBlock& block = state.m_block;
    block.clipX0 = toFixed(x);
    block.clipX1 = toFixed(add(x, width));
    block.clipY0 = toFixed(y);
    block.clipY1 = toFixed(add(y, height));
}

bool bindTargetBuffers(RasterizerState& state, const RasterTarget& target) {
    // Checked before anything is mapped, so a refused target leaves the earlier bindings in place.
    if (target.stencil.pixels != nullptr && target.stencil.format != STENCIL_BUFFER_FORMAT) return false;
    RasterizerStateBlock& block = state.m_block;
    // Each buffer may be absent. Its address and pitch are then both 0, and for colour the target
    // format becomes pf::unknown, so no values of an earlier target remain.
    block.colorBuffer = mapRows(state, RASTER_REGION_COLOR, target.color, SpanAccess::ReadWrite);
    block.colorPitch = block.colorBuffer != 0 ? target.color.pitch : 0;
    state.setTargetFormat(block.colorBuffer != 0 ? target.color.format : pf::unknown);
    block.depthBuffer = mapRows(state, RASTER_REGION_DEPTH, target.depth, SpanAccess::ReadWrite);
    block.depthPitch = block.depthBuffer != 0 ? target.depth.pitch : 0;
    block.stencilBuffer = mapRows(state, RASTER_REGION_STENCIL, target.stencil, SpanAccess::ReadWrite);
    block.stencilPitch = block.stencilBuffer != 0 ? target.stencil.pitch : 0;
    return true;
}

void bindSourceImage(RasterizerState& state, PixelFormat format, const std::uint8_t* pixels,
                     std::int32_t pitch, std::int32_t width, std::int32_t height,
                     const std::uint32_t* palette) {
    RasterizerSourceUnit& unit = state.m_block.sourceUnits[0];
    const RasterBuffer rows{format, const_cast<std::uint8_t*>(pixels), pitch, width, height};
    // For a bottom-up image this is the highest row, and it is moved down again for unit.pixels:
    // with pitch -64 and height 10, row 0 is base + 576, and adding -64 * 9 gives base. The
    // const_cast above serves the shared buffer type; the mapping itself is read-only.
    const std::uint32_t row0 = mapRows(state, RASTER_REGION_SOURCE, rows, SpanAccess::ReadOnly);
    unit.format = format;
    unit.zero4 = 0;
    unit.width = width;
    unit.height = height;
    unit.palette = 0;
    if (palette != nullptr) {
        auto* entries = reinterpret_cast<std::uint8_t*>(const_cast<std::uint32_t*>(palette));
        unit.palette =
            state.map(RASTER_REGION_PALETTE, {entries, PALETTE_ENTRY_COUNT * sizeof(std::uint32_t)},
                      SpanAccess::ReadOnly);
    } else {
        // Drops the palette of an earlier image, so that one without a palette does not leave it
        // mapped.
        state.unmap(RASTER_REGION_PALETTE);
    }
    // The programs walk rows upwards in memory from the lowest one.
    unit.pixels = row0 == 0 || pitch >= 0 ? row0 : offsetAddress(row0, mul(pitch, height - 1));
    unit.bytesPerPixel = static_cast<std::int32_t>(bytesPerPixel(format));
    // The channel count is packed into the format value itself, in three bits.
    unit.channelCount = static_cast<std::int32_t>((format >> PF_CHANNELS_SHIFT) & CHANNEL_COUNT_MASK);
    unit.mode0 = IMAGE_UNIT_MODE0;
    unit.mode1 = IMAGE_UNIT_MODE1;
    unit.word68 = 0;
    unit.word72 = 0;
}

void bindVertexSource(RasterizerState& state, const VertexSource& source, std::int32_t vertexCount) {
    RasterizerVertexStream& stream = state.m_block.vertexStream;
    // Cleared first, so a null source, an empty range or an unknown element kind leaves no address
    // of an earlier stream behind.
    stream.data = 0;
    if (source.data != nullptr && vertexCount > 0 && isElementKind(source.elementKind)) {
        // The element kind doubles as its size in bytes. The last vertex counts only its
        // components and not its full stride: 3 vertices at stride 12 with two 4-byte components
        // need 2 * 12 + 8 = 32 bytes.
        const std::uint32_t extent =
            static_cast<std::uint32_t>(vertexCount - 1) * static_cast<std::uint8_t>(source.stride) +
            std::uint32_t{source.components} * source.elementKind;
        stream.data = state.map(RASTER_REGION_VERTICES, {const_cast<std::uint8_t*>(source.data), extent},
                                SpanAccess::ReadOnly);
    } else {
        state.unmap(RASTER_REGION_VERTICES);
    }
    stream.shift = source.shift;
    stream.components = source.components;
    stream.elementKind = source.elementKind;
    stream.firstWord = source.firstWord;
    stream.stride = static_cast<std::uint8_t>(source.stride);
    stream.indices = 0;
    stream.secondStream = -1;
    stream.coordinateTransform = 0;
}

// An affine transform in 16.16: with e0 = 2.0, e1 = 0 and tx = 5.0, an x of 3.0 becomes 11.0. The
// source position stays in its own words, and w is set to one because the matrix has no
// perspective part.
void transformVertex(const RasterizerMatrix& m, std::int32_t* vertex) {
    const std::int32_t x = vertex[VERTEX_X];
    const std::int32_t y = vertex[VERTEX_Y];
    vertex[VERTEX_TX] = add(add(fixedMul(x, m.e0), fixedMul(y, m.e1)), m.tx);
    vertex[VERTEX_TY] = add(add(fixedMul(x, m.e2), fixedMul(y, m.e3)), m.ty);
    vertex[VERTEX_W] = FIXED_ONE;
}

// The comparisons are strict, so a point exactly on an edge counts as inside. moveEndToBound
// relies on this: an end set to the bound no longer has that side's bit. The far edges are
// therefore inside too, and rasterizeLines has to clamp them to the last pixel.
std::int32_t computeOutcode(const RasterizerState& state, const std::int32_t* vertex) {
    const RasterizerStateBlock& block = state.m_block;
    const std::int32_t x = vertex[VERTEX_TX];
    const std::int32_t y = vertex[VERTEX_TY];
    std::int32_t code = 0;
    if (x > block.clipX1) code |= OUTCODE_RIGHT;
    if (x < block.clipX0) code |= OUTCODE_LEFT;
    if (y > block.clipY1) code |= OUTCODE_BELOW;
    if (y < block.clipY0) code |= OUTCODE_ABOVE;
    return code;
}

// Writes components to consecutive words from firstWord and leaves the others alone, so the caller
// must pass a zeroed vertex. A refused source or a negative index writes nothing at all.
void fetchVertex(const VertexSource& source, std::int32_t* vertex, std::int32_t index) {
    if (!isElementKind(source.elementKind) || source.data == nullptr || index < 0) return;
    const std::uint8_t* element = source.data + static_cast<std::ptrdiff_t>(index) * source.stride;
    for (std::uint32_t c = 0; c < source.components; ++c, element += source.elementKind) {
        const auto value = static_cast<std::uint32_t>(readElement(element, source.elementKind));
        // The shift brings the element to fixed point and is done on the unsigned bits to keep the
        // sign pattern: a short -2 shifted by 16 gives 0xfffe0000, which is -2.0.
        vertex[source.firstWord + c] = static_cast<std::int32_t>(value << source.shift);
    }
}

// Reads a position straight from the source, without a bound stream or a vertex buffer. A refused
// source returns the position as VertexPosition initialises it.
VertexPosition fetchVertexPosition(const VertexSource& source, std::int32_t index) {
    VertexPosition position;
    if (!isElementKind(source.elementKind) || source.data == nullptr || index < 0) return position;
    const std::uint8_t* element = source.data + static_cast<std::ptrdiff_t>(index) * source.stride;
    // Word w holds component w - firstWord, when the source has that component.
    const auto word = [&](std::uint32_t w) {
        // The first test guards the second: w - firstWord is unsigned and would wrap for a word
        // before the source's first.
        if (w < source.firstWord || w - source.firstWord >= source.components) return std::int32_t{0};
        const std::uint8_t* at =
            element + static_cast<std::ptrdiff_t>(w - source.firstWord) * source.elementKind;
        const auto value = static_cast<std::uint32_t>(readElement(at, source.elementKind));
        return static_cast<std::int32_t>(value << source.shift);
    };
    position.x = word(VERTEX_X);
    position.y = word(VERTEX_Y);
    return position;
}

// Rebuilds a source from the stream that bindVertexSource stored, translating the mapped address
// back to a host pointer.
void fetchVertex(const RasterizerState& state, std::int32_t* vertex, std::int32_t index) {
    const RasterizerVertexStream& stream = state.m_block.vertexStream;
    const VertexSource source{state.host(stream.data), stream.shift,     stream.components,
                              stream.elementKind,      stream.firstWord, stream.stride};
    fetchVertex(source, vertex, index);
}

void rasterizeImage(RasterizerState& state, std::int32_t width, std::int32_t height,
                    const std::array<std::int32_t, 4>& u, const std::array<std::int32_t, 4>& v, bool flipY) {
    // The corners below always write u and v, even when the program counts fewer interpolants.
    // Without the minimum size those writes would run into the next vertex in the pool.
    const std::uint32_t words = std::max(vertexWords(state), IMAGE_VERTEX_WORDS);
    // Room for all four corners is checked up front, so the pool cannot run out halfway through
    // the polygon.
    if (!poolHasRoom(state, IMAGE_CORNERS, words)) return;
    startPolygon(state);
    // The corners run around the rectangle, and u[i] and v[i] belong to corner i, so callers must
    // give their coordinates in this same order.
    const std::array<std::array<std::int32_t, 2>, IMAGE_CORNERS> corners = {
        {{0, 0}, {0, height}, {width, height}, {width, 0}}};
    RasterizerPolygonList& polygon = state.m_block.polygon;
    for (std::uint32_t i = 0; i < IMAGE_CORNERS; ++i) {
        const std::uint32_t address = allocateVertex(state, words);
        std::int32_t* vertex = state.vertex(address);
        vertex[VERTEX_X] = corners[i][0];
        vertex[VERTEX_Y] = corners[i][1];
        placeVertex(state, vertex, flipY);
        vertex[VERTEX_INTERPOLANTS + IMAGE_INTERPOLANT_U] = u[i];
        vertex[VERTEX_INTERPOLANTS + IMAGE_INTERPOLANT_V] = v[i];
        polygon.vertices[polygon.count++] = address;
    }
    clipPolygon(state);
}

// Puts all count vertices, in stream order, into a single polygon that is clipped once. The count
// is therefore limited by the polygon list as well as by the pool, and a call beyond either limit
// draws nothing.
void rasterizeTriangles(RasterizerState& state, std::int32_t first, std::int32_t count, bool flipY) {
    if (first < 0 || count < 0 || count > static_cast<std::int32_t>(POLYGON_VERTEX_CAPACITY)) return;
    const std::uint32_t words = vertexWords(state);
    if (!poolHasRoom(state, static_cast<std::uint32_t>(count), words)) return;
    startPolygon(state);
    RasterizerPolygonList& polygon = state.m_block.polygon;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint32_t address = allocateVertex(state, words);
        std::int32_t* vertex = state.vertex(address);
        fetchVertex(state, vertex, first + i);
        placeVertex(state, vertex, flipY);
        polygon.vertices[polygon.count++] = address;
    }
    clipPolygon(state);
}

// Each pair of vertices gives two opposite corners of one rectangle. Only their x and y are used;
// fetched interpolants are not carried to the corners, whose vertices stay zero there.
void rasterizeRects(RasterizerState& state, std::int32_t first, std::int32_t count, bool flipY) {
    if (first < 0 || count < 0) return;
    const std::uint32_t words = vertexWords(state);
    // A vertex left without a partner is ignored: first 4 and count 5 draw the pairs (4, 5) and
    // (6, 7) and skip 8.
    for (std::int32_t i = first; i + 1 < first + count; i += 2) {
        // The pool is checked for each rectangle, so when it fills up, the earlier ones have
        // already been handed on and the rest are dropped.
        if (!poolHasRoom(state, RECT_CORNERS, words)) return;
        std::array<std::int32_t, VERTEX_HEADER_WORDS + INTERPOLANT_CAPACITY> a{};
        std::array<std::int32_t, VERTEX_HEADER_WORDS + INTERPOLANT_CAPACITY> b{};
        fetchVertex(state, a.data(), i);
        fetchVertex(state, b.data(), i + 1);
        // With a = (1, 2) and b = (5, 7) the corners are (1, 7), (1, 2), (5, 2) and (5, 7), again
        // a walk around the outline.
        const std::array<std::array<std::int32_t, 2>, RECT_CORNERS> corners = {{{a[VERTEX_X], b[VERTEX_Y]},
                                                                                {a[VERTEX_X], a[VERTEX_Y]},
                                                                                {b[VERTEX_X], a[VERTEX_Y]},
                                                                                {b[VERTEX_X], b[VERTEX_Y]}}};
        // Needed for every rectangle, as it empties the list; otherwise the corners would pile up
        // in one polygon.
        startPolygon(state);
        RasterizerPolygonList& polygon = state.m_block.polygon;
        for (const auto& corner : corners) {
            const std::uint32_t address = allocateVertex(state, words);
            std::int32_t* vertex = state.vertex(address);
            vertex[VERTEX_X] = corner[0];
            vertex[VERTEX_Y] = corner[1];
            placeVertex(state, vertex, flipY);
            polygon.vertices[polygon.count++] = address;
        }
        clipPolygon(state);
    }
}

// Lines bypass the pool, clipPolygon and the span routines: each pair of vertices is transformed
// and clipped in local arrays, then drawn by lineRoutine straight into the colour buffer. A last
// vertex without a partner is ignored.
void rasterizeLines(RasterizerState& state, std::int32_t first, std::int32_t count, BlitRoutine lineRoutine,
                    bool flipY) {
    const RasterizerStateBlock& block = state.m_block;
    if (first < 0 || count < 0 || lineRoutine == nullptr) return;
    std::uint8_t* colorRow0 = state.host(block.colorBuffer);
    const std::int32_t bpp = static_cast<std::int32_t>(bytesPerPixel(state.targetFormat()));
    if (colorRow0 == nullptr) return;
    // The line blitters read the colour as an a8r8g8b8 word.
    const std::uint32_t color = static_cast<std::uint32_t>(block.colorA & 0xff) << 24 |
                                static_cast<std::uint32_t>(block.colorR & 0xff) << 16 |
                                static_cast<std::uint32_t>(block.colorG & 0xff) << 8 |
                                static_cast<std::uint32_t>(block.colorB & 0xff);
    // The far clip edge lies one past the last pixel: a clipX1 of 320.0 makes 319 the last column.
    const std::int32_t lastX = wholePart(block.clipX1) - 1;
    const std::int32_t lastRow = wholePart(block.clipY1) - 1;
    // An empty clip rectangle must leave here, because std::clamp below is undefined when its low
    // bound exceeds its high one.
    if (lastX < wholePart(block.clipX0) || lastRow < wholePart(block.clipY0)) return;
    for (std::int32_t i = first; i + 1 < first + count; i += 2) {
        // Zeroed because moveEndToBound interpolates every word the program counts, including
        // those the stream does not supply.
        std::array<std::int32_t, VERTEX_HEADER_WORDS + INTERPOLANT_CAPACITY> a{};
        std::array<std::int32_t, VERTEX_HEADER_WORDS + INTERPOLANT_CAPACITY> b{};
        fetchVertex(state, a.data(), i);
        fetchVertex(state, b.data(), i + 1);
        placeVertex(state, a.data(), flipY);
        placeVertex(state, b.data(), flipY);
        if ((a[VERTEX_OUTCODE] & b[VERTEX_OUTCODE]) != 0) continue;
        // The x pass also moves y, so the y pass works on the shortened line. It can still reject
        // it, as when a line passes a corner of the rectangle without touching it.
        if (!clipLineAxis(state, a.data(), b.data(), VERTEX_TX, block.clipX0, block.clipX1, OUTCODE_LEFT,
                          OUTCODE_RIGHT) ||
            !clipLineAxis(state, a.data(), b.data(), VERTEX_TY, block.clipY0, block.clipY1, OUTCODE_ABOVE,
                          OUTCODE_BELOW)) {
            continue;
        }
        // Clipping on y interpolates x again, and rounding may push it slightly past a side; such
        // a line is dropped whole.
        if (computeOutcode(state, a.data()) != 0 || computeOutcode(state, b.data()) != 0) continue;
        // An end exactly on the right edge has outcode 0 but lies in no column: with a clip of 0
        // to 320, x 320.0 is clamped to 319.
        const auto column = [&](const std::int32_t* v) {
            return std::clamp(wholePart(v[VERTEX_TX]), wholePart(block.clipX0), lastX);
        };
        // Rows are rounded differently from columns: y is biased, cut to its whole part and
        // lowered by one. The clamp keeps an end on the top edge from landing in the row above the
        // clip rectangle.
        const auto row = [&](const std::int32_t* v) {
            return std::clamp(wholePart(add(v[VERTEX_TY], FIXED_HALF_BELOW)) - 1, wholePart(block.clipY0),
                              lastRow);
        };
        const std::int32_t x1 = column(a.data());
        const std::int32_t y1 = row(a.data());
        BlitLineArgs args;
        args.pitch = static_cast<std::int16_t>(block.colorPitch);
        // colorRow0 is the address of row 0 and not the lowest one, so the same sum works for a
        // negative pitch. With y1 = 2, pitch 640, x1 = 5 and 2 bytes per pixel, the start is 1280
        // + 10 = 1290 bytes in.
        args.start = colorRow0 + std::ptrdiff_t{y1} * block.colorPitch + std::ptrdiff_t{x1} * bpp;
        args.colorFormat = pf::a8r8g8b8;
        args.color = &color;
        // The steps are signed and measured between clamped pixels, so both the start and the end
        // pixel lie inside the clip rectangle. A line within one pixel gives 0 and 0.
        args.dx = column(b.data()) - x1;
        args.dy = row(b.data()) - y1;
        lineRoutine(&args);
    }
}
