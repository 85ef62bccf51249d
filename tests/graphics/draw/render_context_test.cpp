/*
 * Exercises the software render context's state through its public calls and its internal members,
 * reading back flags, matrices and rectangles instead of drawn pixels. The fixture brings the
 * graphics service up, takes the context from it and opens it, so its tests begin from the
 * defaults that open() sets. From there they change state groups, colours, the matrix stack or the
 * clip, and compare what the context and its rasteriser then hold. Attaching a target locks the
 * current surface until it is detached, so the clip test pairs the two calls. The last fixture
 * test closes the context and shuts the service down itself to see which calls are then ignored.
 */
#include "graphics/draw/render_context.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <tuple>
#include <vector>

#include "graphics/display/display_fixture.h"
#include "graphics/raster/rasterizer_state.h"

namespace {

// One in 16.16 fixed point, the scale of the matrix elements and translations here.
constexpr std::int32_t ONE = 0x10000;
// Angles use the same 16.16 scale, in degrees: 90 * DEGREES is 0x5A0000, and a full turn still
// fits in 32 bits.
constexpr std::int32_t DEGREES = 0x10000;

// A tuple has equality and gtest prints it element by element, so a failed rectangle check shows
// all four numbers.
std::tuple<int, int, int, int> fields(const Rect16& r) {
    return {r.x, r.y, r.w, r.h};
}

class RenderContextTest : public DisplayTest {
protected:
    // The order matters: the service must be initialised before its context is fetched, and the
    // context opened before its state is used. A fatal failure here makes gtest skip the test
    // body, so the tests use m_context without checking it.
    void SetUp() override {
        DisplayTest::SetUp();
        ASSERT_TRUE(graphics().init(GAME_APP_DISPLAY));
        m_context = static_cast<SoftwareRenderContext*>(getRenderContext());
        ASSERT_NE(m_context, nullptr);
        ASSERT_TRUE(m_context->open());
    }

    // Goes through the rasteriser, which is null once the context is closed, so call it only while
    // the context is open. The matrix is returned by value, so later transforms do not alter a
    // result already taken.
    RasterizerMatrix top() const { return m_context->rasterizer()->topMatrix(); }

    // Borrowed from the graphics service; the fixture never deletes it.
    SoftwareRenderContext* m_context = nullptr;
};

}  // namespace

TEST_F(RenderContextTest, OpenStartsFromPlainStatesOnTheWholeScreen) {
    EXPECT_TRUE(m_context->m_open);
    EXPECT_TRUE(m_context->m_begun);
    EXPECT_EQ(m_context->getSurfaceKind(), SURFACE_KIND_SOFTWARE);
    EXPECT_EQ(m_context->m_imageRowFlip, 1u);
    for (RenderState group : {RenderState::AlphaTest, RenderState::Blend, RenderState::ColorKeyTest,
                              RenderState::ConfigStateBasedOnSrcFormat}) {
        EXPECT_FALSE(m_context->isEnabled(group));
    }
    EXPECT_EQ(m_context->blendFunc(), static_cast<std::uint32_t>(BlendFunc::SrcAlphaInvSrcAlphaAdd));
    EXPECT_EQ(fields(m_context->getClipRect()), fields(Rect16{0, 0, 240, 320}));
    EXPECT_EQ(top(), MATRIX_IDENTITY);
    EXPECT_EQ(getRenderContext(), m_context);
}

TEST_F(RenderContextTest, ColoursKeepTheirPackedAndFixedForms) {
    // The arguments run alpha, red, green, blue. Packing clamps to a byte, so 0x10000 becomes ff,
    // 0x8000 becomes 80 and -5 becomes 00, while the fixed components keep the values exactly as
    // given, out of range or not.
    m_context->setColor(0x10000, 0x8000, 0, -5);
    EXPECT_EQ(m_context->color().packed, 0xff800000u);
    EXPECT_EQ(m_context->color().components, (ArgbFixed{0x10000, 0x8000, 0, -5}));
    m_context->setColorPacked(0x80ff0000);
    // Unpacking multiplies a byte by 257 to fill 16 bits: 0x80 gives 0x8080 and 0xff gives 0xffff,
    // which is just short of 0x10000.
    EXPECT_EQ(m_context->color().components, (ArgbFixed{128 * 257, 0xffff, 0, 0}));
    m_context->setColorRecord({0xffff, 0x0100, 0x00ff, 0x7fffffff});
    // The fraction is cut to its high byte and not rounded: 0x0100 gives 01, but 0x00ff gives 00.
    // The oversized blue is clamped to ff.
    EXPECT_EQ(m_context->color().packed, 0xff0100ffu);
}

TEST_F(RenderContextTest, PushAndPopSaveEachGroupTwiceAndRestoreBothBlendStacks) {
    m_context->enable(RenderState::Blend);
    // One push of the blend group covers both its flag and its function, so the single pop below
    // has to undo both changes.
    m_context->pushState(RenderState::Blend);
    m_context->setBlendFunc(BlendFunc::OneOneAdd);
    m_context->disable(RenderState::Blend);
    m_context->popState(RenderState::Blend);
    EXPECT_TRUE(m_context->isEnabled(RenderState::Blend));
    EXPECT_EQ(m_context->blendFunc(), static_cast<std::uint32_t>(BlendFunc::SrcAlphaInvSrcAlphaAdd));

    // Two saved entries at most: a third push is not made, so its pop goes back to the second.
    m_context->enable(RenderState::AlphaTest);
    m_context->pushState(RenderState::AlphaTest);
    m_context->disable(RenderState::AlphaTest);
    m_context->pushState(RenderState::AlphaTest);
    m_context->enable(RenderState::AlphaTest);
    m_context->pushState(RenderState::AlphaTest);
    m_context->disable(RenderState::AlphaTest);
    m_context->popState(RenderState::AlphaTest);
    // The entries are on, then off, and the top was switched on and off again after the second
    // push. Had the third push been made, this pop would have uncovered the "on" set just before
    // it.
    EXPECT_FALSE(m_context->isEnabled(RenderState::AlphaTest));
    m_context->popState(RenderState::AlphaTest);
    // Two pushes took effect, so this third pop has nothing left to remove and must leave the
    // first entry in place.
    m_context->popState(RenderState::AlphaTest);
    EXPECT_TRUE(m_context->isEnabled(RenderState::AlphaTest)) << "the first entry is never popped";

    m_context->setColorPacked(0xff112233);
    m_context->pushState(RenderState::Color);
    m_context->setColorPacked(0xff445566);
    m_context->popState(RenderState::Color);
    EXPECT_EQ(m_context->color().packed, 0xff112233u);

    // The colour group has no on/off flag, and numbers past the last group mean nothing.
    m_context->enable(RenderState::Color);
    m_context->enable(static_cast<RenderState>(5));
    m_context->pushState(static_cast<RenderState>(9));
    EXPECT_FALSE(m_context->isEnabled(RenderState::Color));
}

TEST_F(RenderContextTest, RightAnglesAreExactAndTranslationFollowsTheRotatedFrame) {
    struct Case {
        std::int32_t angle;
        RasterizerMatrix expected;
    };
    // Elements are listed as e0, e1, e2, e3, tx, ty, with x' = e0 * x + e1 * y + tx and y' = e2 *
    // x + e3 * y + ty. A turn of 90 degrees therefore sends (1, 0) to (0, 1).
    const std::vector<Case> cases = {
        {90 * DEGREES, {0, -ONE, ONE, 0, 0, 0}},
        {-90 * DEGREES, {0, ONE, -ONE, 0, 0, 0}},
        {180 * DEGREES, {-ONE, 0, 0, -ONE, 0, 0}},
        {360 * DEGREES, MATRIX_IDENTITY},
        {0, MATRIX_IDENTITY},
    };
    for (const Case& c : cases) {
        // rotate() multiplies onto the current matrix, so without this reset the angles of
        // successive cases would add up.
        m_context->loadIdentity();
        m_context->rotate(c.angle);
        EXPECT_EQ(top(), c.expected) << c.angle / DEGREES << " degrees";
    }

    m_context->loadIdentity();
    m_context->rotate(90 * DEGREES);
    // The new translation is applied inside the rotated frame: (10, 0) turned by 90 degrees lands
    // on (0, 10), so it shows up in ty.
    m_context->translate(10 * ONE, 0);
    EXPECT_EQ(top().tx, 0);
    EXPECT_EQ(top().ty, 10 * ONE);

    // Between the right angles the table's steps of 360/1024 degrees hold to 16.16.
    m_context->loadIdentity();
    m_context->rotate(45 * DEGREES);
    const double step = 45.0 / (360.0 / 1024.0);  // whole steps: 128
    // 128 * pi / 512 is a quarter of pi, so both elements should be near 46341. The tolerance of
    // 2.0 is in units of 1/65536.
    EXPECT_NEAR(top().e0, std::cos(step * std::numbers::pi / 512.0) * ONE, 2.0);
    EXPECT_NEAR(top().e2, std::sin(step * std::numbers::pi / 512.0) * ONE, 2.0);
}

TEST_F(RenderContextTest, LoadMatrixIsColumnMajorAndMultMatrixRowMajor) {
    const std::array<std::int32_t, 4> m = {1 * ONE, 2 * ONE, 3 * ONE, 4 * ONE};
    const std::array<std::int32_t, 2> t = {5 * ONE, -6 * ONE};
    m_context->loadMatrix(m, t);
    const std::int32_t* outM = nullptr;
    const std::int32_t* outT = nullptr;
    m_context->getMatrix(&outM, &outT);
    // getMatrix() hands the elements back in the column order loadMatrix() took, whereas the
    // rasteriser's matrix is by rows, so 2 and 3 change places in the check on top().
    EXPECT_EQ((std::array<std::int32_t, 4>{outM[0], outM[1], outM[2], outM[3]}), m);
    EXPECT_EQ(outT[0], t[0]);
    EXPECT_EQ(outT[1], t[1]);
    EXPECT_EQ(top(), (RasterizerMatrix{1 * ONE, 3 * ONE, 2 * ONE, 4 * ONE, 5 * ONE, -6 * ONE}));

    // The same array through multMatrix is the transpose: identity x m read by rows.
    m_context->loadIdentity();
    m_context->multMatrix(m, {0, 0});
    EXPECT_EQ(top(), (RasterizerMatrix{1 * ONE, 2 * ONE, 3 * ONE, 4 * ONE, 0, 0}));

    // The translation is applied in the matrix's frame before the product.
    m_context->loadIdentity();
    m_context->scale(2 * ONE, 3 * ONE);
    m_context->multMatrix({ONE, 0, 0, ONE}, {ONE, ONE});
    // Under the scale of 2 and 3 the translation (1, 1) becomes (2, 3); applied after the product
    // it would have stayed (1, 1).
    EXPECT_EQ(top(), (RasterizerMatrix{2 * ONE, 0, 0, 3 * ONE, 2 * ONE, 3 * ONE}));
    // Both outputs are optional, so a null for either must be accepted.
    m_context->getMatrix(nullptr, nullptr);
}

TEST_F(RenderContextTest, TheMatrixStackHoldsTwentyAndNeverPopsItsLast) {
    m_context->translate(ONE, 0);
    for (int i = 0; i < 30; ++i) {
        m_context->pushMatrix();
        m_context->translate(ONE, 0);
    }
    EXPECT_EQ(m_context->rasterizer()->m_block.matrixDepth, MATRIX_STACK_CAPACITY);
    // The depth counts the current matrix, so 19 pushes fill the stack of twenty with tx at 20 on
    // top. The other 11 rounds push nothing but still translate, giving 31.
    EXPECT_EQ(top().tx, 31 * ONE) << "the pushes past the top went on translating the top";
    for (int i = 0; i < 30; ++i) m_context->popMatrix();
    EXPECT_EQ(m_context->rasterizer()->m_block.matrixDepth, 1u);
    // The bottom matrix still has the single translation made before the first push; the surplus
    // pops did not touch it.
    EXPECT_EQ(top().tx, ONE);
}

TEST_F(RenderContextTest, TheEffectiveClipIsTheClipCutToTheTarget) {
    // Set before there is a target, to show that attaching discards it and starts from the whole
    // surface.
    m_context->setClip(5, 5, 10, 10);
    m_context->attachTarget();
    EXPECT_TRUE(m_context->m_targetAttached);
    EXPECT_TRUE(graphics().getCurrentSurface()->isLocked());
    EXPECT_EQ(fields(m_context->getClipRect()), fields(Rect16{0, 0, 240, 320}))
        << "attaching replaces an earlier clip";
    EXPECT_EQ(fields(m_context->effectiveClip()), fields(Rect16{0, 0, 240, 320}));

    struct Case {
        Rect16 clip;
        Rect16 effective;
    };
    // The clip is intersected with 240 x 320. The first case ends at -10 + 50 = 40, and the second
    // keeps 240 - 200 = 40 by 320 - 300 = 20. The third lies wholly to the right, so its x and
    // width become 0 while y and height stay 10 and 5: an empty clip need not be all zeros.
    for (const Case& c :
         {Case{{-10, -10, 50, 50}, {0, 0, 40, 40}}, Case{{200, 300, 100, 100}, {200, 300, 40, 20}},
          Case{{250, 10, 5, 5}, {0, 10, 0, 5}}}) {
        m_context->setClipRect(c.clip);
        // The clip as requested is kept uncut beside the effective one.
        EXPECT_EQ(fields(m_context->getClipRect()), fields(c.clip));
        EXPECT_EQ(fields(m_context->effectiveClip()), fields(c.effective));
    }

    // Leaves a matrix other than the identity, so that the check after the second attach proves
    // attaching resets it.
    m_context->translate(3 * ONE, 4 * ONE);
    m_context->detachTarget();
    EXPECT_FALSE(m_context->m_targetAttached);
    EXPECT_FALSE(graphics().getCurrentSurface()->isLocked());
    m_context->setClip(1, 2, 3, 4);
    // This is still the result of the last case above, since the effective clip is not worked out
    // again while detached.
    EXPECT_EQ(fields(m_context->effectiveClip()), fields(Rect16{0, 10, 0, 5}))
        << "no target: only the clip is kept";
    m_context->attachTarget();
    EXPECT_EQ(top(), MATRIX_IDENTITY);
    m_context->detachTarget();
}

TEST_F(RenderContextTest, TheSourceFormatSetsTheKeyTestAndBlendGroups) {
    struct Case {
        PixelFormat format;
        bool keyed;
        bool colorKey;
        bool alphaTest;
        bool blend;
    };
    // A colour key turns on the key test for r5g6b5 and the 256-colour format, but not for
    // a1r5g5b5: there the one alpha bit is handled by the alpha test, keyed or not.
    const std::vector<Case> cases = {
        {pf::r5g6b5, true, true, false, false},       {pf::r5g6b5, false, false, false, false},
        {pf::a1r5g5b5, true, false, true, false},     {pf::r5g5b5a1, false, false, true, false},
        {pf::p256x8r8g8b8, true, true, false, false}, {pf::p256a8r8g8b8, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Both groups start on, so an expected false shows that the call cleared them and not that
        // they were never set.
        m_context->enable(RenderState::Blend);
        m_context->enable(RenderState::AlphaTest);
        m_context->configStateBasedOnSrcFormat(c.format, c.keyed);
        EXPECT_EQ(m_context->isEnabled(RenderState::ColorKeyTest), c.colorKey) << pixelFormatName(c.format);
        EXPECT_EQ(m_context->isEnabled(RenderState::AlphaTest), c.alphaTest) << pixelFormatName(c.format);
        EXPECT_EQ(m_context->isEnabled(RenderState::Blend), c.blend) << pixelFormatName(c.format);
    }

    // Formats with alpha blend with the source alpha and leave the alpha test as it was.
    for (const PixelFormat format : {pf::a4r4g4b4, pf::a8r8g8b8, pf::a8b8g8r8}) {
        for (const bool alphaTest : {false, true}) {
            // Blend function, blend flag and key test all start opposite to what is expected, so
            // each must be changed by the call, even though the source is passed as keyed.
            m_context->setBlendFunc(BlendFunc::OneOneAdd);
            m_context->disable(RenderState::Blend);
            m_context->enable(RenderState::ColorKeyTest);
            alphaTest ? m_context->enable(RenderState::AlphaTest)
                      : m_context->disable(RenderState::AlphaTest);
            m_context->configStateBasedOnSrcFormat(format, true);
            EXPECT_TRUE(m_context->isEnabled(RenderState::Blend));
            EXPECT_FALSE(m_context->isEnabled(RenderState::ColorKeyTest));
            EXPECT_EQ(m_context->isEnabled(RenderState::AlphaTest), alphaTest);
            EXPECT_EQ(m_context->blendFunc(), static_cast<std::uint32_t>(BlendFunc::SrcAlphaInvSrcAlphaAdd));
        }
    }
}

TEST_F(RenderContextTest, DrawStatesRefuseKeyedAlphaAndAdjustTheAlphaTestToTheBlend) {
    constexpr auto constAlpha = static_cast<std::uint32_t>(BlendFunc::ConstAlphaInvConstAlphaAdd);
    constexpr auto srcAlpha = static_cast<std::uint32_t>(BlendFunc::SrcAlphaInvSrcAlphaAdd);
    constexpr auto add = static_cast<std::uint32_t>(BlendFunc::OneOneAdd);
    struct Case {
        bool colorKey, alphaTest, blend;
        std::uint32_t func;
        bool forPrimitives;
        DrawStates expected;
    };
    // Expected values run ok, colour key, alpha test, blend, function. The key test together with
    // an alpha test or source-alpha blending is refused. Source-alpha blending gains the alpha
    // test, and constant-alpha blending drops it for images but turns into source-alpha blending
    // for primitives. The additive case passes through unchanged.
    const std::vector<Case> cases = {
        {true, true, false, srcAlpha, false, {false, true, true, false, srcAlpha}},
        {true, false, true, srcAlpha, false, {false, true, false, true, srcAlpha}},
        {false, false, true, constAlpha, true, {true, false, true, true, srcAlpha}},
        {false, true, true, constAlpha, false, {true, false, false, true, constAlpha}},
        {false, false, true, srcAlpha, false, {true, false, true, true, srcAlpha}},
        {false, true, true, add, true, {true, false, true, true, add}},
        {true, false, false, add, false, {true, true, false, false, add}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        c.colorKey ? m_context->enable(RenderState::ColorKeyTest)
                   : m_context->disable(RenderState::ColorKeyTest);
        c.alphaTest ? m_context->enable(RenderState::AlphaTest) : m_context->disable(RenderState::AlphaTest);
        c.blend ? m_context->enable(RenderState::Blend) : m_context->disable(RenderState::Blend);
        // All four inputs are set in each round, so nothing carries over from the case before.
        m_context->setBlendFunc(static_cast<BlendFunc>(c.func));
        const DrawStates got = m_context->deriveDrawStates(c.forPrimitives);
        EXPECT_EQ(got.ok, c.expected.ok) << "case " << i;
        EXPECT_EQ(got.colorKey, c.expected.colorKey) << "case " << i;
        EXPECT_EQ(got.alphaTest, c.expected.alphaTest) << "case " << i;
        EXPECT_EQ(got.blend, c.expected.blend) << "case " << i;
        EXPECT_EQ(got.blendFunc, c.expected.blendFunc) << "case " << i;
        // The adjustments live in the returned record alone; writing them back would change the
        // states for later draws.
        EXPECT_EQ(m_context->isEnabled(RenderState::AlphaTest), c.alphaTest)
            << "the stacks stay as they were";
    }
}

TEST(RenderStateKeys, BlendKeysAndBuiltInSpanSets) {
    // The key is 0 without blending and the function number plus one with it, so function 0 stays
    // distinct from no blending. Number 5 is past the last function and falls back to 0.
    EXPECT_EQ(blendKeyOf(false, 2), 0u);
    EXPECT_EQ(blendKeyOf(true, 0), 1u);
    EXPECT_EQ(blendKeyOf(true, 4), 5u);
    EXPECT_EQ(blendKeyOf(true, 5), 0u);

    struct Case {
        bool colorKey, alphaTest, blend;
        std::uint32_t func;
        std::uint32_t set;
    };
    // A set of 0 means no built-in programs fit the combination. Function 0 has a set with the key
    // test but none without it, and the out-of-range function 7 selects the plain set, as if
    // blending were off.
    for (const Case& c :
         {Case{false, false, false, 2, SPAN_SET_PLAIN}, Case{true, false, false, 2, SPAN_SET_KEYED},
          Case{true, true, false, 2, 0}, Case{true, false, true, 0, SPAN_SET_CONST_ALPHA_KEYED},
          Case{false, false, true, 0, 0}, Case{true, false, true, 2, 0}, Case{false, false, true, 4, 0},
          Case{false, false, true, 7, SPAN_SET_PLAIN}}) {
        EXPECT_EQ(selectSpanProgramSet(c.colorKey, c.alphaTest, c.blend, c.func), c.set)
            << c.colorKey << c.alphaTest << c.blend << " " << c.func;
    }
}

TEST_F(RenderContextTest, AClosedContextAndOneWithoutARendererChangeNothing) {
    // A clip that is not empty, so that the zero rectangle after closing is seen to come from
    // close().
    m_context->setClip(1, 1, 1, 1);
    m_context->close();
    EXPECT_FALSE(m_context->m_open);
    EXPECT_EQ(fields(m_context->getClipRect()), fields(Rect16{}));
    EXPECT_EQ(m_context->rasterizer(), nullptr);
    m_context->enable(RenderState::Blend);
    m_context->pushState(RenderState::Blend);
    m_context->setColorPacked(0xffffffff);
    m_context->rotate(90 * DEGREES);
    m_context->pushMatrix();
    EXPECT_FALSE(m_context->isEnabled(RenderState::Blend));
    const std::int32_t* m = nullptr;
    m_context->getMatrix(&m, nullptr);
    // Without a rasteriser the getter still yields a usable pointer, here to an identity element;
    // had the quarter turn counted, this would be 0.
    EXPECT_EQ(m[0], ONE);

    // Open again, then take the renderer away: the context cannot open.
    ASSERT_TRUE(m_context->open());
    EXPECT_TRUE(m_context->open()) << "an open context is closed and opened again";
    // The context pointer is still used after the shutdown, so these calls rely on the object
    // outliving the renderer.
    graphics().shutdown();
    EXPECT_FALSE(m_context->open());
    m_context->attachTarget();
    EXPECT_FALSE(m_context->m_targetAttached);
    // Nothing is read back here: the check is that the call returns without a renderer behind it.
    m_context->translate(ONE, ONE);
}
