// The render context's matrix stack. It lives in the rasteriser's state; every product is a
// 16.16 multiply, in the order the rasteriser's own transform forms it.
#include "graphics/draw/render_context.h"
#include "graphics/pixels/fixed_point.h"
#include "graphics/raster/rasterizer_state.h"

namespace {

// 360 degrees in 16.16 over the table's 1024 steps to the circle.
constexpr std::int32_t ANGLE_PER_INDEX = 23040;
// An index is split into a step in its low 8 bits and a quadrant in the next 2: 300 is quadrant 1,
// step 44.
constexpr std::uint32_t QUADRANT_SHIFT = 8;
constexpr std::uint32_t QUADRANT_MASK = 3;
constexpr std::uint32_t STEP_MASK = 0xff;

// The 2x2 part times the row-major m: each new element [i][j] = m[0][j] x M[i][0] + m[1][j] x
// M[i][1].
void multiplyLinear(RasterizerMatrix& top, const std::array<std::int32_t, 4>& m) {
    // All four results are formed before any is stored, since each pair reads the same two old
    // elements.
    const std::int32_t e0 = fixedMul(m[0], top.e0) + fixedMul(m[2], top.e1);
    const std::int32_t e1 = fixedMul(m[1], top.e0) + fixedMul(m[3], top.e1);
    const std::int32_t e2 = fixedMul(m[0], top.e2) + fixedMul(m[2], top.e3);
    const std::int32_t e3 = fixedMul(m[1], top.e2) + fixedMul(m[3], top.e3);
    top.e0 = e0;
    top.e1 = e1;
    top.e2 = e2;
    top.e3 = e3;
}

}  // namespace

// Masking makes the index wrap at 1024, negative ones included: -1 reads as 1023, quadrant 3, step
// 255.
std::array<std::int32_t, 2> cosSinOfIndex(const RasterizerState& state, std::int32_t index) {
    const auto bits = static_cast<std::uint32_t>(index);
    const std::uint32_t step = bits & STEP_MASK;
    const std::uint32_t quadrant = (bits >> QUADRANT_SHIFT) & QUADRANT_MASK;
    const std::vector<std::uint16_t>& table = state.m_tables.cosine;
    // Without a full table the answer is a cosine of 1 and a sine of 0, so a rotation leaves the
    // matrix as it is.
    if (table.size() < COSINE_TABLE_SIZE) return {FIXED_ONE, 0};
    // Entry 0 would be 1.0, which 16 bits cannot hold.
    const std::int32_t c = step == 0 ? FIXED_ONE : table[step];
    // The sine is the cosine read from the far end of the quarter circle, so step 0 reads the
    // entry at COSINE_TABLE_STEPS itself.
    const std::int32_t s = table[COSINE_TABLE_STEPS - step];
    switch (quadrant) {
        case 0:
            return {c, s};
        case 1:
            return {-s, c};
        case 2:
            return {-c, -s};
        default:
            return {s, -c};
    }
}

void SoftwareRenderContext::loadIdentity() {
    if (m_rasterizer != nullptr) m_rasterizer->topMatrix() = MATRIX_IDENTITY;
}

void SoftwareRenderContext::loadMatrix(const std::array<std::int32_t, 4>& m,
                                       const std::array<std::int32_t, 2>& t) {
    // The four values arrive column by column: m[1] goes to e2 and m[2] to e1. getMatrix returns
    // them in the same order.
    if (m_rasterizer != nullptr) m_rasterizer->topMatrix() = {m[0], m[2], m[1], m[3], t[0], t[1]};
}

void SoftwareRenderContext::multMatrix(const std::array<std::int32_t, 4>& r,
                                       const std::array<std::int32_t, 2>& t) {
    if (m_rasterizer == nullptr) return;
    RasterizerMatrix& top = m_rasterizer->topMatrix();
    // The translation must be worked out before multiplyLinear replaces the elements it is
    // multiplied by.
    const std::int32_t tx = fixedMul(t[0], top.e0) + fixedMul(t[1], top.e1) + top.tx;
    const std::int32_t ty = fixedMul(t[0], top.e2) + fixedMul(t[1], top.e3) + top.ty;
    top.tx = tx;
    top.ty = ty;
    // Here the four values are taken by rows: on an identity matrix r[1] ends up in e1, whereas
    // loadMatrix puts m[1] in e2.
    multiplyLinear(top, r);
}

void SoftwareRenderContext::translate(std::int32_t dx, std::int32_t dy) {
    if (m_rasterizer == nullptr) return;
    RasterizerMatrix& top = m_rasterizer->topMatrix();
    if (top.e0 == FIXED_ONE && top.e1 == 0 && top.e2 == 0 && top.e3 == FIXED_ONE) {
        // The products by 1.0 and by 0 are exact, and nearly every matrix is a translation.
        top.tx = dx + top.tx;
        top.ty = dy + top.ty;
        return;
    }
    top.tx = fixedMul(dx, top.e0) + fixedMul(dy, top.e1) + top.tx;
    top.ty = fixedMul(dx, top.e2) + fixedMul(dy, top.e3) + top.ty;
}

void SoftwareRenderContext::rotate(std::int32_t angle) {
    if (m_rasterizer == nullptr) return;
    // The division drops the remainder, so angles snap to steps of about 0.35 degrees: 45 degrees
    // is 2949120 / 23040 = index 128, and anything under one step turns nothing.
    const auto [c, s] = cosSinOfIndex(*m_rasterizer, angle / ANGLE_PER_INDEX);
    multiplyLinear(m_rasterizer->topMatrix(), {c, -s, s, c});
}

void SoftwareRenderContext::scale(std::int32_t sx, std::int32_t sy) {
    if (m_rasterizer == nullptr) return;
    RasterizerMatrix& top = m_rasterizer->topMatrix();
    // Scales the matrix's columns, so it acts before the existing rotation; the translation stays
    // put.
    top.e0 = fixedMul(top.e0, sx);
    top.e1 = fixedMul(top.e1, sy);
    top.e2 = fixedMul(top.e2, sx);
    top.e3 = fixedMul(top.e3, sy);
}

void SoftwareRenderContext::pushMatrix() {
    if (m_rasterizer == nullptr) return;
    RasterizerStateBlock& block = m_rasterizer->m_block;
    if (block.matrixDepth >= MATRIX_STACK_CAPACITY) return;
    // matrixDepth counts the entries in use and the top sits at matrixDepth - 1, so it must stay
    // at least 1; popMatrix keeps it there.
    block.matrixStack[block.matrixDepth] = block.matrixStack[block.matrixDepth - 1];
    ++block.matrixDepth;
}

void SoftwareRenderContext::popMatrix() {
    if (m_rasterizer != nullptr && m_rasterizer->m_block.matrixDepth > 1) --m_rasterizer->m_block.matrixDepth;
}

// The pointers lead to members of the context, and the next call overwrites what they show. Either
// argument may be null, and without a rasteriser the identity is returned.
void SoftwareRenderContext::getMatrix(const std::int32_t** m, const std::int32_t** t) {
    const RasterizerMatrix top = m_rasterizer != nullptr ? m_rasterizer->topMatrix() : MATRIX_IDENTITY;
    m_matrixOut = {top.e0, top.e2, top.e1, top.e3};
    m_translationOut = {top.tx, top.ty};
    if (m != nullptr) *m = m_matrixOut.data();
    if (t != nullptr) *t = m_translationOut.data();
}
