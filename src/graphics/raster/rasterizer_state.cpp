/*
 * Sets up the rasteriser's state block and the lookup tables its address fields refer to. The
 * constructor prepares the matrix stack and maps the block itself; initRasterizerTables later
 * computes the tables into host vectors, maps them and stores the resulting 32-bit addresses in
 * the block. Mapping goes through map, mapCode and unmap, which keep m_regionHosts in step with
 * the address space so that host() can follow an address. The mappings borrow the vectors'
 * storage, so destroyRasterizerTables unmaps before it frees.
 */
#include "graphics/raster/rasterizer_state.h"

#include <cmath>
#include <cstring>

namespace {

// A reset source unit: no image, and the mode words a draw that takes no image leaves.
constexpr std::int32_t SOURCE_UNIT_RESET_MODE0 = 5;
constexpr std::int32_t SOURCE_UNIT_RESET_MODE1 = 1;
constexpr std::int32_t SOURCE_UNIT_RESET_WORD100 = -1;

constexpr std::int32_t WORD1048_INITIAL = -1;
constexpr std::int32_t WORD34740_INITIAL = 0x400000;

// The angle between two cosine entries: the single-precision value just under pi / 512, summed
// in single precision as the handset's start-up did.
constexpr std::uint32_t COSINE_STEP_BITS = 0x3bc90fd8;
constexpr double FIXED_ONE_DOUBLE = 65536.0;

constexpr float RECIPROCAL_NUMERATOR = 1073741824.0f;  // 2^30
// The mantissa table holds 15-bit values: a reciprocal is halved until it fits.
constexpr std::int64_t RECIPROCAL_MANTISSA_LIMIT = 0x7fff;
// The exponent of RECIPROCAL_NUMERATOR; the two must change together, or mantissa / 2^shift no
// longer equals 1 / i.
constexpr std::uint32_t RECIPROCAL_SHIFT_BASE = 30;

// Width and height are not touched here; at construction they are already zero because m_block is
// value-initialised.
void resetSourceUnit(RasterizerSourceUnit& unit) {
    unit.format = 0;
    unit.palette = 0;
    unit.word20 = 0;
    unit.pixels = 0;
    unit.word68 = 0;
    unit.word72 = 0;
    unit.bytesPerPixel = 0;
    unit.channelCount = 0;
    unit.mode0 = SOURCE_UNIT_RESET_MODE0;
    unit.mode1 = SOURCE_UNIT_RESET_MODE1;
    unit.word100 = SOURCE_UNIT_RESET_WORD100;
}

// Stores 1 / i twice: as a 2^30 fraction, and as a 15-bit mantissa with a shift, so that 1 / i is
// about mantissa / 2^shift. For i = 3, r is 357913952 after single-precision rounding, j stops at
// 14, the shift is 16 and the mantissa 21845, and 21845 / 65536 is 0.33333.
void buildReciprocalTables(RasterizerTables& tables) {
    tables.reciprocal.assign(RECIPROCAL_TABLE_SIZE, 0);
    tables.reciprocalMantissa.assign(RECIPROCAL_TABLE_SIZE, 0);
    tables.reciprocalShift.assign(RECIPROCAL_TABLE_SIZE, 0);
    // Starts at 1 to avoid dividing by zero; entry 0 stays 0 in all three tables.
    for (std::uint32_t i = 1; i < RECIPROCAL_TABLE_SIZE; ++i) {
        const auto r = static_cast<std::int32_t>(RECIPROCAL_NUMERATOR / static_cast<float>(i));
        std::uint32_t j = 0;
        while ((RECIPROCAL_MANTISSA_LIMIT << j) < r) ++j;
        tables.reciprocal[i] = r;
        tables.reciprocalShift[i] = static_cast<std::uint8_t>(RECIPROCAL_SHIFT_BASE - j);
        // Shifting by j - 1, adding one and halving rounds to nearest. The result cannot pass
        // 0x7fff, because the loop stopped once r fitted under the limit times 2^j. The j == 0
        // case avoids a shift by -1.
        tables.reciprocalMantissa[i] = static_cast<std::int16_t>(j == 0 ? r : ((r >> (j - 1)) + 1) >> 1);
    }
}

void buildCosineTable(RasterizerTables& tables) {
    float step = 0;
    std::memcpy(&step, &COSINE_STEP_BITS, sizeof step);
    tables.cosine.assign(COSINE_TABLE_SIZE, 0);
    float angle = 0;
    for (std::uint32_t i = 0; i < COSINE_TABLE_SIZE; ++i) {
        // Entry 0 is 65536, one more than 16 bits hold; the lookup never reads it.
        const auto value =
            static_cast<std::uint32_t>(std::cos(static_cast<double>(angle)) * FIXED_ONE_DOUBLE);
        // The cast keeps the low 16 bits, so entry 0 is stored as 0.
        tables.cosine[i] = static_cast<std::uint16_t>(value);
        // The running sum carries its rounding error into later entries; i * step could give
        // different low bits.
        angle += step;
    }
}

// Roots of whole numbers in 16.16, truncated: entry 2 is 92681, about 1.41421 * 65536.
void buildSquareRootTable(RasterizerTables& tables) {
    tables.squareRoot.assign(SQUARE_ROOT_TABLE_SIZE, 0);
    for (std::uint32_t i = 0; i < SQUARE_ROOT_TABLE_SIZE; ++i) {
        const float root = std::sqrt(static_cast<float>(i));
        tables.squareRoot[i] = static_cast<std::int32_t>(static_cast<double>(root) * FIXED_ONE_DOUBLE);
    }
}

// The span borrows the vector's storage, so a mapped vector must not be resized or freed.
template <class T>
std::span<std::uint8_t> bytesOf(std::vector<T>& values) {
    return {reinterpret_cast<std::uint8_t*>(values.data()), values.size() * sizeof(T)};
}

}  // namespace

RasterizerState::RasterizerState() {
    for (RasterizerSourceUnit& unit : m_block.sourceUnits) resetSourceUnit(unit);
    m_block.matrixStack[0] = MATRIX_IDENTITY;
    // topMatrix() reads entry matrixDepth - 1, so the depth must never be 0.
    m_block.matrixDepth = 1;
    for (RasterizerReservedStack& stack : m_block.reservedStacks) stack.depth = 1;
    m_blockAddress = map(RASTER_REGION_STATE, {reinterpret_cast<std::uint8_t*>(&m_block), sizeof m_block},
                         SpanAccess::ReadWrite);
}

std::uint32_t RasterizerState::map(RasterRegion region, std::span<std::uint8_t> bytes, SpanAccess access) {
    const std::uint32_t address = m_memory.map(region, bytes, access);
    // A failed mapping clears the host pointer too, so host() gives null for the region instead of
    // the previous buffer.
    m_regionHosts[region] = address != 0 ? bytes.data() : nullptr;
    return address;
}

std::uint32_t RasterizerState::mapCode(RasterRegion region, SpanCode& code) {
    const std::uint32_t address = m_memory.mapCode(region, code);
    // The interpreter alone reads code; the host side never follows a code address.
    m_regionHosts[region] = nullptr;
    return address;
}

void RasterizerState::unmap(RasterRegion region) {
    m_memory.unmap(region);
    m_regionHosts[region] = nullptr;
}

void initRasterizerTables(RasterizerState& state, std::uint32_t vertexBufferSize) {
    RasterizerStateBlock& block = state.m_block;
    block.wholePolygon = 0;
    block.noProjection = 0;
    block.clipRoutine = 0;
    block.polygonFiller = 0;
    std::memset(block.reserved9112, 0, sizeof block.reserved9112);
    // The limits are the last valid indices, 4095, not the entry counts.
    block.reciprocalLimit = static_cast<std::int32_t>(RECIPROCAL_TABLE_SIZE - 1);
    block.squareRootLimit = static_cast<std::int32_t>(SQUARE_ROOT_TABLE_SIZE - 1);
    block.word1040 = 0;
    block.word1044 = 0;
    block.word1048 = WORD1048_INITIAL;
    block.word9128 = 0;
    block.word34736 = 0;
    block.word34740 = WORD34740_INITIAL;

    RasterizerTables& tables = state.m_tables;
    buildReciprocalTables(tables);
    buildCosineTable(tables);
    buildSquareRootTable(tables);
    block.reciprocalMantissaTable = state.map(RASTER_REGION_RECIPROCAL_MANTISSA,
                                              bytesOf(tables.reciprocalMantissa), SpanAccess::ReadOnly);
    block.reciprocalTable =
        state.map(RASTER_REGION_RECIPROCAL, bytesOf(tables.reciprocal), SpanAccess::ReadOnly);
    block.reciprocalShiftTable =
        state.map(RASTER_REGION_RECIPROCAL_SHIFT, bytesOf(tables.reciprocalShift), SpanAccess::ReadOnly);
    block.cosineTable = state.map(RASTER_REGION_COSINE, bytesOf(tables.cosine), SpanAccess::ReadOnly);
    block.squareRootTable =
        state.map(RASTER_REGION_SQUARE_ROOT, bytesOf(tables.squareRoot), SpanAccess::ReadOnly);

    // Sized in 32-bit words: 100 vertices give 2000 words, and vertexPoolCapacity counts those
    // words, not vertices. The cast widens the product where size_t is 64-bit.
    tables.vertexPool.assign(static_cast<std::size_t>(vertexBufferSize) * VERTEX_POOL_WORDS_PER_VERTEX, 0);
    block.vertexPool =
        state.map(RASTER_REGION_VERTEX_POOL, bytesOf(tables.vertexPool), SpanAccess::ReadWrite);
    block.vertexPoolUsed = 0;
    block.vertexPoolCapacity = static_cast<std::int32_t>(tables.vertexPool.size());

    block.depthWrite = 1;
    block.depthTest = 1;
    block.fillMode = FILL_MODE_EDGES;
    block.specialIndex = NO_SPECIAL_INTERPOLANT;
    block.spanRoutine = 0;
    block.spanRoutineNative = 0;
    state.setNativeSpanRoutine(nullptr);
}

// Leaves the block's own mapping, matrix stack and source units in place, so initRasterizerTables
// can run again on the same state.
void destroyRasterizerTables(RasterizerState& state) {
    RasterizerStateBlock& block = state.m_block;
    for (RasterRegion region :
         {RASTER_REGION_RECIPROCAL_MANTISSA, RASTER_REGION_RECIPROCAL, RASTER_REGION_RECIPROCAL_SHIFT,
          RASTER_REGION_COSINE, RASTER_REGION_SQUARE_ROOT, RASTER_REGION_VERTEX_POOL}) {
        state.unmap(region);
    }
    // Address 0 falls in the unmapped region 0, so host() turns these cleared fields into null.
    block.reciprocalMantissaTable = 0;
    block.reciprocalTable = 0;
    block.reciprocalShiftTable = 0;
    block.cosineTable = 0;
    block.squareRootTable = 0;
    block.vertexPool = 0;
    block.vertexPoolCapacity = 0;
    block.vertexPoolUsed = 0;
    state.m_tables = RasterizerTables{};
}
