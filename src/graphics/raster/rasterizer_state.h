// The rasteriser's working state: one block of 34744 bytes that span programs read and write
// through fixed byte offsets (their code is compiled against this layout, so every offset here
// is part of the span-program format), the tables and vertex pool its address fields point at,
// and the 32-bit address space in which a draw maps them for its span programs. The software
// renderer owns the one state; the render context keeps its matrix stack in it, so that the
// rasteriser transforms with the top entry.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "graphics/pixels/fixed_point.h"
#include "graphics/pixels/pixel_format.h"
#include "graphics/raster/span_interpreter.h"

// A 2x3 affine matrix in 16.16: (x, y) -> (e0 x + e1 y + tx, e2 x + e3 y + ty).
struct RasterizerMatrix {
    std::int32_t e0 = 0;
    std::int32_t e1 = 0;
    std::int32_t e2 = 0;
    std::int32_t e3 = 0;
    std::int32_t tx = 0;
    std::int32_t ty = 0;

    bool operator==(const RasterizerMatrix&) const = default;
};

inline constexpr std::int32_t FIXED_ONE = 0x10000;
inline constexpr RasterizerMatrix MATRIX_IDENTITY{FIXED_ONE, 0, 0, FIXED_ONE, 0, 0};

inline constexpr std::uint32_t RASTERIZER_STATE_SIZE = 34744;
inline constexpr std::uint32_t MATRIX_STACK_CAPACITY = 20;
inline constexpr std::uint32_t SOURCE_UNIT_COUNT = 8;
inline constexpr std::uint32_t INTERPOLANT_CAPACITY = 20;
inline constexpr std::uint32_t POLYGON_VERTEX_CAPACITY = 15;
inline constexpr std::uint32_t RESERVED_STACK_COUNT = 3;
inline constexpr std::uint32_t RESERVED_STACK_CAPACITY = 20;
inline constexpr std::uint32_t RESERVED_STACK_ENTRY_BYTES = 52;
inline constexpr std::uint32_t EDGE_RECORD_WORDS = 20;
inline constexpr std::uint32_t EDGE_RECORD_BYTES = 4 * EDGE_RECORD_WORDS;
// Words of pool room the renderer gives each vertex of its vertex-buffer size.
inline constexpr std::uint32_t VERTEX_POOL_WORDS_PER_VERTEX = 20;
// Entries of the reciprocal and square-root tables; the largest index is one less.
inline constexpr std::uint32_t RECIPROCAL_TABLE_SIZE = 4096;
inline constexpr std::uint32_t SQUARE_ROOT_TABLE_SIZE = 4096;
// The cosine table covers a quarter circle in 256 steps, both ends included.
inline constexpr std::uint32_t COSINE_TABLE_STEPS = 256;
inline constexpr std::uint32_t COSINE_TABLE_SIZE = COSINE_TABLE_STEPS + 1;

// Words of a vertex record (in the pool) and of an edge record (in the state). Interpolant k is
// word VERTEX_INTERPOLANTS + k; an image's source x and y are interpolants 1 and 2.
enum VertexWord : std::uint32_t {
    VERTEX_X = 0,  // as fetched, 16.16
    VERTEX_Y = 1,
    VERTEX_COORD3 = 3,  // carried through clipping
    VERTEX_TX = 4,      // transformed
    VERTEX_TY = 5,
    VERTEX_COORD6 = 6,
    VERTEX_W = 7,  // 1.0
    VERTEX_OUTCODE = 8,
    VERTEX_SCREEN_X = 9,
    VERTEX_SCREEN_Y = 10,
    VERTEX_INTERPOLANTS = 14,
};
inline constexpr std::uint32_t VERTEX_HEADER_WORDS = VERTEX_INTERPOLANTS;
inline constexpr std::uint32_t IMAGE_INTERPOLANT_U = 1;
inline constexpr std::uint32_t IMAGE_INTERPOLANT_V = 2;

// One of the eight source units; drawImage fills unit 0 with its image.
struct RasterizerSourceUnit {
    std::uint32_t format;
    std::int16_t zero4;
    std::uint8_t pad6[2];
    std::int32_t width;
    std::int32_t height;
    std::uint32_t palette;  // address
    std::uint32_t word20;
    std::uint8_t pad24[4];
    std::uint32_t pixels;  // address of the lowest row in memory; rows ascend from it
    std::uint8_t pad32[36];
    std::int32_t word68;
    std::int32_t word72;
    std::int32_t bytesPerPixel;
    std::int32_t channelCount;
    std::int32_t mode0;
    std::int32_t mode1;
    std::uint8_t pad92[8];
    std::int32_t word100;
};
static_assert(sizeof(RasterizerSourceUnit) == 104);

// Element kinds of the vertex stream.
enum VertexElementKind : std::uint8_t {
    VERTEX_ELEMENT_BYTE = 1,
    VERTEX_ELEMENT_SHORT = 2,
    VERTEX_ELEMENT_WORD = 4,
};

// A vertex stream carries one to four components; a vertex record has room for no more.
inline constexpr std::int32_t VERTEX_STREAM_MAX_COMPONENTS = 4;

struct RasterizerVertexStream {
    std::uint32_t data;  // address
    std::int32_t shift;  // 16 for byte and short elements, 0 for 16.16 words
    std::uint8_t components;
    std::uint8_t elementKind;
    std::uint8_t firstWord;
    std::uint8_t stride;
    std::uint32_t indices;  // address; never given
    std::int32_t secondStream;
    std::int32_t coordinateTransform;
};
static_assert(sizeof(RasterizerVertexStream) == 24);

struct RasterizerPolygonList {
    std::int32_t count;
    std::uint32_t vertices[POLYGON_VERTEX_CAPACITY];  // addresses of pool vertices
};

struct RasterizerReservedStack {
    std::uint8_t entries[RESERVED_STACK_CAPACITY][RESERVED_STACK_ENTRY_BYTES];
    std::uint32_t depth;
};

// The block itself. Address fields hold 32-bit addresses in the state's SpanMemory, not host
// pointers; the padding arrays are the bytes nothing of this program names.
struct RasterizerStateBlock {
    std::uint8_t pad0[896];
    std::int32_t constantAlpha;  // 896: the a of the current colour, 16.16
    std::uint8_t pad900[124];
    std::int32_t boundX0;  // 1024: target bounds in whole pixels
    std::int32_t boundY0;
    std::int32_t boundX1;
    std::int32_t boundY1;
    std::int32_t word1040;  // 1040, 1044, 1048: 0, 0, -1; read by nothing
    std::int32_t word1044;
    std::int32_t word1048;
    std::uint8_t pad1052[16];
    std::int32_t reciprocalLimit;  // 1068
    std::uint32_t reciprocalMantissaTable;
    std::uint32_t reciprocalTable;
    std::uint32_t reciprocalShiftTable;
    std::uint32_t cosineTable;      // 1084
    std::int32_t squareRootLimit;   // 1088
    std::uint32_t squareRootTable;  // 1092
    std::uint32_t colorBuffer;      // 1096: row 0 of the target
    std::int32_t targetHeight;
    std::int32_t colorPitch;    // negative for a bottom-up buffer
    std::uint32_t colorRow;     // 1108: pixel 0 of the current scan line
    std::uint32_t depthBuffer;  // 1112
    std::int32_t depthPitch;
    std::uint32_t depthRow;
    std::uint32_t stencilBuffer;  // 1124
    std::uint8_t pad1128[4];
    std::int32_t stencilPitch;  // 1132
    std::uint8_t pad1136[4];
    std::uint8_t reserved1140[2];
    std::uint8_t pad1142[2];
    std::uint8_t depthWrite;  // 1144
    std::uint8_t depthTest;
    std::uint8_t pad1146[2];
    RasterizerSourceUnit sourceUnits[SOURCE_UNIT_COUNT];  // 1148
    std::int32_t word1980;                                // 1980: cleared by every draw
    std::uint8_t pad1984[20];
    std::uint32_t vertexPool;         // 2004
    std::int32_t vertexPoolUsed;      // words
    std::int32_t vertexPoolCapacity;  // words
    std::uint8_t pad2016[32];
    std::int32_t levelOfDetail[INTERPOLANT_CAPACITY];  // 2048
    std::uint8_t pad2128[240];
    // Fill modes 1 and 2: the two edge records and their steps per row. Modes 3 and 4: the
    // row-start value, d/dx and d/dy of each interpolant (edgeA, edgeStepA, edgeStepB).
    std::int32_t edgeA[EDGE_RECORD_WORDS];  // 2368
    std::int32_t edgeB[EDGE_RECORD_WORDS];
    std::int32_t edgeStepA[EDGE_RECORD_WORDS];
    std::int32_t edgeStepB[EDGE_RECORD_WORDS];
    std::int32_t spanValues[INTERPOLANT_CAPACITY];  // 2688: at the flat fill's first pixel
    std::uint8_t pad2768[396];
    std::int32_t clipX0;  // 3164: the effective clip in 16.16
    std::int32_t clipX1;
    std::int32_t clipY0;
    std::int32_t clipY1;
    std::uint8_t pad3180[8];
    std::int32_t reserved3188[2];
    RasterizerMatrix matrixStack[MATRIX_STACK_CAPACITY];  // 3196
    std::uint32_t matrixDepth;                            // 3676
    std::uint8_t pad3680[12];
    std::int32_t colorA;  // 3692: the current colour, 0-255 per channel
    std::int32_t colorR;
    std::int32_t colorG;
    std::int32_t colorB;
    std::uint8_t reserved3708[24];
    RasterizerVertexStream vertexStream;  // 3732
    std::uint8_t pad3756[364];
    std::uint32_t spanRoutine;  // 4120
    std::uint32_t spanRoutineNative;
    std::int32_t interpolantCount;
    std::int32_t extraCount;
    std::int32_t specialIndex;
    std::int32_t paramA;
    std::int32_t paramB;
    std::int32_t fillMode;                                         // 4148
    RasterizerPolygonList polygon;                                 // 4152
    RasterizerPolygonList clipOutputA;                             // 4216
    RasterizerPolygonList clipOutputB;                             // 4280
    RasterizerPolygonList clipWork;                                // 4344
    RasterizerReservedStack reservedStacks[RESERVED_STACK_COUNT];  // 4408
    std::uint8_t spanStack[1548];                                  // 7540; a program's r13 starts at 9084
    std::uint8_t reserved9088[12];
    std::uint8_t wholePolygon;  // 9100
    std::uint8_t noProjection;
    std::uint8_t pad9102[2];
    std::uint32_t clipRoutine;  // 9104
    std::uint32_t polygonFiller;
    std::uint8_t reserved9112[16];
    std::int32_t word9128;
    std::uint8_t untouched9132[25604];
    std::int32_t word34736;
    std::int32_t word34740;
};

static_assert(sizeof(RasterizerStateBlock) == RASTERIZER_STATE_SIZE);
static_assert(offsetof(RasterizerStateBlock, constantAlpha) == 896);
static_assert(offsetof(RasterizerStateBlock, boundX0) == 1024);
static_assert(offsetof(RasterizerStateBlock, word1040) == 1040);
static_assert(offsetof(RasterizerStateBlock, reciprocalLimit) == 1068);
static_assert(offsetof(RasterizerStateBlock, cosineTable) == 1084);
static_assert(offsetof(RasterizerStateBlock, squareRootTable) == 1092);
static_assert(offsetof(RasterizerStateBlock, colorBuffer) == 1096);
static_assert(offsetof(RasterizerStateBlock, colorRow) == 1108);
static_assert(offsetof(RasterizerStateBlock, depthRow) == 1120);
static_assert(offsetof(RasterizerStateBlock, stencilBuffer) == 1124);
static_assert(offsetof(RasterizerStateBlock, stencilPitch) == 1132);
static_assert(offsetof(RasterizerStateBlock, depthWrite) == 1144);
static_assert(offsetof(RasterizerStateBlock, sourceUnits) == 1148);
static_assert(offsetof(RasterizerStateBlock, word1980) == 1980);
static_assert(offsetof(RasterizerStateBlock, vertexPool) == 2004);
static_assert(offsetof(RasterizerStateBlock, levelOfDetail) == 2048);
static_assert(offsetof(RasterizerStateBlock, edgeA) == 2368);
static_assert(offsetof(RasterizerStateBlock, edgeB) == 2448);
static_assert(offsetof(RasterizerStateBlock, edgeStepA) == 2528);
static_assert(offsetof(RasterizerStateBlock, edgeStepB) == 2608);
static_assert(offsetof(RasterizerStateBlock, spanValues) == 2688);
static_assert(offsetof(RasterizerStateBlock, clipX0) == 3164);
static_assert(offsetof(RasterizerStateBlock, reserved3188) == 3188);
static_assert(offsetof(RasterizerStateBlock, matrixStack) == 3196);
static_assert(offsetof(RasterizerStateBlock, matrixDepth) == 3676);
static_assert(offsetof(RasterizerStateBlock, colorA) == 3692);
static_assert(offsetof(RasterizerStateBlock, vertexStream) == 3732);
static_assert(offsetof(RasterizerStateBlock, spanRoutine) == 4120);
static_assert(offsetof(RasterizerStateBlock, fillMode) == 4148);
static_assert(offsetof(RasterizerStateBlock, polygon) == 4152);
static_assert(offsetof(RasterizerStateBlock, clipOutputA) == 4216);
static_assert(offsetof(RasterizerStateBlock, clipOutputB) == 4280);
static_assert(offsetof(RasterizerStateBlock, clipWork) == 4344);
static_assert(offsetof(RasterizerStateBlock, reservedStacks) == 4408);
static_assert(offsetof(RasterizerStateBlock, reserved9088) == 9088);
static_assert(offsetof(RasterizerStateBlock, wholePolygon) == 9100);
static_assert(offsetof(RasterizerStateBlock, clipRoutine) == 9104);
static_assert(offsetof(RasterizerStateBlock, word9128) == 9128);
static_assert(offsetof(RasterizerStateBlock, word34736) == 34736);
static_assert(SPAN_STACK_TOP_OFFSET ==
              offsetof(RasterizerStateBlock, spanStack) + sizeof(RasterizerStateBlock::spanStack) - 4);

// The tables behind the block's table addresses, and the vertex pool.
struct RasterizerTables {
    std::vector<std::int16_t> reciprocalMantissa;
    std::vector<std::int32_t> reciprocal;  // entry i = 2^30 / i in single precision, truncated
    std::vector<std::uint8_t> reciprocalShift;
    std::vector<std::uint16_t> cosine;  // a quarter circle; entry 0 is never read
    std::vector<std::int32_t> squareRoot;
    std::vector<std::int32_t> vertexPool;
};

// Where the state puts each buffer in its address space. Region 0 stays unmapped, so that an
// address of 0 reads as nothing.
enum RasterRegion : std::uint32_t {
    RASTER_REGION_STATE = 1,
    RASTER_REGION_PROGRAM = 2,  // the installed span program's record
    RASTER_REGION_COLOR = 3,    // the target's colour, depth and stencil buffers
    RASTER_REGION_DEPTH = 4,
    RASTER_REGION_STENCIL = 5,
    RASTER_REGION_SOURCE = 6,  // source unit 0's pixels and palette
    RASTER_REGION_PALETTE = 7,
    RASTER_REGION_VERTEX_POOL = 8,
    RASTER_REGION_VERTICES = 9,  // the caller's vertex array
    RASTER_REGION_RECIPROCAL_MANTISSA = 10,
    RASTER_REGION_RECIPROCAL = 11,
    RASTER_REGION_RECIPROCAL_SHIFT = 12,
    RASTER_REGION_COSINE = 13,
    RASTER_REGION_SQUARE_ROOT = 14,
};

// The native routines a state can name. Their code is not in the address space, so the block's
// address fields hold these small numbers (all inside the unmapped region 0) and the state keeps
// the routine itself.
inline constexpr std::uint32_t NATIVE_SPAN_ROUTINE_MARK = 1;
enum PolygonFiller : std::uint32_t {
    POLYGON_FILLER_NONE = 0,
    POLYGON_FILLER_EDGES = 1,     // fillPolygon, fill modes 1 and 2
    POLYGON_FILLER_GRADIENT = 2,  // fillPolygonGradient, fill modes 3 and 4
};
inline constexpr std::uint32_t CLIP_ROUTINE_CLIP_POLYGON = 1;

// Fill modes: which polygon filler calls the span routine, and with what.
enum FillMode : std::int32_t {
    FILL_MODE_EDGES = 1,  // per-edge interpolants; the routine gets the two edge records
    FILL_MODE_EDGES_ALT = 2,
    FILL_MODE_GRADIENT = 3,  // plane gradients; the routine gets the span's two x values
    FILL_MODE_GRADIENT_FLAT = 4,
};
inline constexpr std::int32_t NO_SPECIAL_INTERPOLANT = -1;

class RasterizerState {
public:
    // Source units reset, the matrix stack at depth 1 holding the identity, the three reserved
    // stacks at depth 1, the block mapped into its address space; everything else zero.
    RasterizerState();
    RasterizerState(const RasterizerState&) = delete;
    RasterizerState& operator=(const RasterizerState&) = delete;

    RasterizerMatrix& topMatrix() { return m_block.matrixStack[m_block.matrixDepth - 1]; }
    const RasterizerMatrix& topMatrix() const { return m_block.matrixStack[m_block.matrixDepth - 1]; }

    // The address space span programs see, and the addresses of the block's own bytes in it.
    SpanMemory& memory() { return m_memory; }
    std::uint32_t address() const { return m_blockAddress; }
    std::uint32_t addressOf(const void* field) const {
        return m_blockAddress + static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(field) -
                                                           reinterpret_cast<const std::uint8_t*>(&m_block));
    }

    // Maps host bytes into a region (replacing what was there) and returns their address; 0 when
    // they do not fit a region.
    std::uint32_t map(RasterRegion region, std::span<std::uint8_t> bytes, SpanAccess access);
    std::uint32_t mapCode(RasterRegion region, SpanCode& code);
    void unmap(RasterRegion region);
    // The host byte behind an address of a mapped region; null for an unmapped one. The caller
    // knows the address lies inside its mapping.
    std::uint8_t* host(std::uint32_t address) const {
        std::uint8_t* base = m_regionHosts[address >> SpanMemory::REGION_SHIFT];
        return base == nullptr ? nullptr : base + (address & SpanMemory::REGION_OFFSET_MASK);
    }

    // A pool vertex by its address.
    std::int32_t* vertex(std::uint32_t address) const {
        return reinterpret_cast<std::int32_t*>(host(address));
    }

    // The native routine installed with NATIVE_SPAN_ROUTINE_MARK, or null.
    SpanRoutine nativeSpanRoutine() const { return m_nativeSpanRoutine; }
    void setNativeSpanRoutine(SpanRoutine routine) { m_nativeSpanRoutine = routine; }

    // The colour format of the bound target, which the block has no field for: the flat fill
    // and the line set-up need it.
    PixelFormat targetFormat() const { return m_targetFormat; }
    void setTargetFormat(PixelFormat format) { m_targetFormat = format; }

    RasterizerStateBlock m_block{};
    RasterizerTables m_tables;

private:
    SpanMemory m_memory;
    std::array<std::uint8_t*, SpanMemory::REGION_COUNT> m_regionHosts{};
    std::uint32_t m_blockAddress = 0;
    SpanRoutine m_nativeSpanRoutine = nullptr;
    PixelFormat m_targetFormat = pf::unknown;
};

// Builds the tables and a vertex pool of vertexBufferSize vertices and maps them, and sets the
// block's fields that the draws expect to find set up (table limits, depth write and test on,
// fill mode 1, no special interpolant, no span routine).
void initRasterizerTables(RasterizerState& state, std::uint32_t vertexBufferSize);
void destroyRasterizerTables(RasterizerState& state);
