// The rasteriser on small targets whose pixels are worked out by hand: flat-filled rectangles
// and polygons, images turned and scaled through the archive's plain span program, clipping,
// the edge-record filler, lines, and the limits that make a draw produce nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "graphics/raster/rasterizer_fixture.h"
#include "graphics/raster/span_arm.h"

namespace {

using namespace raster_fixture;

constexpr std::uint32_t FLAT_VERTEX_WORDS = VERTEX_HEADER_WORDS;

TEST(Rasterizer, FlatRectangleCoversThePixelCentresInsideIt) {
    Target t(8, 6);
    t.useFlatFill('A');
    t.useVertices({fx(2), fx(1), fx(6), fx(4)});
    rasterizeRects(t.state, 0, 2, false);
    EXPECT_EQ(t.picture(), (std::vector<std::string>{
                               "........",
                               "..AAAA..",
                               "..AAAA..",
                               "..AAAA..",
                               "........",
                               "........",
                           }));
}

TEST(Rasterizer, FlatTriangleStepsItsSlantedEdgeRowByRow) {
    Target t(8, 8);
    t.useFlatFill('B');
    t.useVertices({fx(1), fx(1), fx(7), fx(1), fx(1), fx(7)});
    rasterizeTriangles(t.state, 0, 3, false);
    EXPECT_EQ(t.picture(), (std::vector<std::string>{
                               "........",
                               ".BBBBBB.",
                               ".BBBBB..",
                               ".BBBB...",
                               ".BBB....",
                               ".BB.....",
                               ".B......",
                               "........",
                           }));
}

TEST(Rasterizer, ImageScaledByTwoRepeatsEachTexelInATwoByTwoBlock) {
    Target t(6, 6);
    t.useImage({"AB", "CD"});
    t.state.topMatrix() = {fx(2), 0, 0, fx(2), 0, 0};
    t.drawImage();
    EXPECT_EQ(t.picture(), (std::vector<std::string>{
                               "AABB..",
                               "AABB..",
                               "CCDD..",
                               "CCDD..",
                               "......",
                               "......",
                           }));
    // u and v change by half a texel a pixel; interpolant 0 does not change at all.
    EXPECT_EQ(t.state.m_block.levelOfDetail[0], -FIXED_ONE);
    EXPECT_EQ(t.state.m_block.levelOfDetail[IMAGE_INTERPOLANT_U], 0);
    EXPECT_EQ(t.state.m_block.levelOfDetail[IMAGE_INTERPOLANT_V], 0);
}

TEST(Rasterizer, ImageTurnedAQuarterPutsItsTopRowInTheRightColumn) {
    Target t(4, 3);
    t.useImage({"AB", "CD", "EF"});
    // rotate(90 degrees), then moved right by the image's height.
    t.state.topMatrix() = {0, -FIXED_ONE, FIXED_ONE, 0, fx(3), 0};
    t.drawImage();
    EXPECT_EQ(t.picture(), (std::vector<std::string>{
                               "ECA.",
                               "FDB.",
                               "....",
                           }));
}

TEST(Rasterizer, ClippedImageKeepsEachPixelsTexel) {
    Target t(6, 6);
    t.useImage({"AB", "CD"});
    setRasterClip(t.state, 1, 1, 2, 2);
    t.state.topMatrix() = {fx(2), 0, 0, fx(2), 0, 0};
    t.drawImage();
    EXPECT_EQ(t.picture(), (std::vector<std::string>{
                               "......",
                               ".AB...",
                               ".CD...",
                               "......",
                               "......",
                               "......",
                           }));
}

// A turned and scaled image under a clip: every pixel whose centre maps clearly inside a texel
// shows that texel, and every pixel clearly outside the image or the clip is left alone.
TEST(Rasterizer, TurnedAndScaledImageSamplesTheTexelUnderEachPixelCentre) {
    constexpr int SIZE = 8;
    constexpr double MARGIN = 0.02;
    std::mt19937 rng(7);
    std::vector<std::string> rows(SIZE, std::string(SIZE, 'A'));
    for (std::string& row : rows) {
        for (char& c : row) c = static_cast<char>(FIRST_LETTER + rng() % COLOURS.size());
    }
    Target t(24, 24);
    t.useImage(rows);
    constexpr int CLIP_X = 3, CLIP_Y = 2, CLIP_W = 18, CLIP_H = 19;
    setRasterClip(t.state, CLIP_X, CLIP_Y, CLIP_W, CLIP_H);
    const double angle = 30.0 * 3.14159265358979 / 180.0;
    const double scale = 1.5;
    const double e0 = scale * std::cos(angle), e1 = -scale * std::sin(angle);
    const double e2 = scale * std::sin(angle), e3 = scale * std::cos(angle);
    const double tx = 12.25, ty = 1.5;
    t.state.topMatrix() = {fx(e0), fx(e1), fx(e2), fx(e3), fx(tx), fx(ty)};
    t.drawImage();

    const double det = e0 * e3 - e1 * e2;
    int checkedInside = 0;
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            const double px = x + 0.5 - tx, py = y + 0.5 - ty;
            const double u = (e3 * px - e1 * py) / det;
            const double v = (-e2 * px + e0 * py) / det;
            const bool inClip = x >= CLIP_X && x < CLIP_X + CLIP_W && y >= CLIP_Y && y < CLIP_Y + CLIP_H;
            const bool outsideImage = u < -MARGIN || v < -MARGIN || u > SIZE + MARGIN || v > SIZE + MARGIN;
            const bool clearlyInside = u > MARGIN && v > MARGIN && u < SIZE - MARGIN && v < SIZE - MARGIN &&
                                       std::abs(u - std::round(u)) > MARGIN &&
                                       std::abs(v - std::round(v)) > MARGIN;
            if (!inClip || outsideImage) {
                EXPECT_EQ(t.at(x, y), BACKGROUND) << x << "," << y;
            } else if (clearlyInside) {
                const char texel = rows[static_cast<std::size_t>(v)][static_cast<std::size_t>(u)];
                EXPECT_EQ(letterOf(t.at(x, y)), texel) << x << "," << y;
                ++checkedInside;
            }
        }
    }
    EXPECT_GT(checkedInside, 100);
}

// A vertex exactly on the right clip edge comes out of that pass twice (once for each of its
// edges). The polygon must still be filled as if the edge were a pixel further right.
TEST(Rasterizer, PolygonWithACornerOnTheClipEdgeIsNotLost) {
    const std::vector<std::int32_t> triangle = {fx(8), fx(4.25), fx(-2), fx(1.3), fx(3), fx(7.25)};
    const std::vector<std::string> expected = {
        "........", "........", "CC......", "CCCCC...", ".CCCCCCC", "..CCCC..", "..CC....", "........",
    };
    // Width 8 puts the first corner on the clip's right edge; width 9 leaves it inside.
    for (int clipWidth : {8, 9}) {
        Target t(8, 8);
        setRasterClip(t.state, 0, 0, clipWidth, 8);
        t.useFlatFill('C');
        t.useVertices(triangle);
        rasterizeTriangles(t.state, 0, 3, false);
        EXPECT_EQ(t.picture(), expected) << clipWidth;
    }
}

// The edge-record filler hands the span routine the two records, the one further left first,
// with x and the interpolants placed at the row's centre.
TEST(Rasterizer, EdgeFillerPassesBothEdgeRecordsLeftFirst) {
    struct Call {
        std::uint32_t first, second;
        std::int32_t firstX, secondX, firstV, secondU;
    };
    static std::vector<Call> calls;
    calls.clear();
    const SpanRoutine recorder = [](void* context, std::uint32_t a, std::uint32_t b) -> std::uint32_t {
        const auto& s = *static_cast<RasterizerState*>(context);
        const std::int32_t* left = reinterpret_cast<const std::int32_t*>(s.host(a));
        const std::int32_t* right = reinterpret_cast<const std::int32_t*>(s.host(b));
        calls.push_back({a, b, left[VERTEX_SCREEN_X], right[VERTEX_SCREEN_X],
                         left[VERTEX_INTERPOLANTS + IMAGE_INTERPOLANT_V],
                         right[VERTEX_INTERPOLANTS + IMAGE_INTERPOLANT_U]});
        return 0;
    };
    SpanProgramHeader header = span_fixture::headerOf(span_fixture::PROGRAMS[0]);
    header.fillMode = FILL_MODE_EDGES;
    constexpr std::uint8_t RETURN_ONLY[] = {0x1e, 0xff, 0x2f, 0xe1};  // bx lr
    const auto program = SpanProgram::fromBytes(*pack::spanProgramRecord(RETURN_ONLY, header));
    ASSERT_NE(program, nullptr);

    Target t(6, 6);
    setSpanProgram(t.state, program.get());
    installNativeSpanRoutine(t.state, recorder);
    t.state.topMatrix() = {fx(2), 0, 0, fx(2), 0, 0};
    rasterizeImage(t.state, fx(2), fx(2), {0, 0, fx(2), fx(2)}, {0, fx(2), fx(2), 0}, false);

    ASSERT_EQ(calls.size(), 4u);
    for (std::size_t row = 0; row < calls.size(); ++row) {
        EXPECT_EQ(calls[row].first, t.state.addressOf(t.state.m_block.edgeB));
        EXPECT_EQ(calls[row].second, t.state.addressOf(t.state.m_block.edgeA));
        EXPECT_EQ(calls[row].firstX, 0);
        EXPECT_EQ(calls[row].secondX, fx(4));
        EXPECT_EQ(calls[row].firstV, fx(0.25 + 0.5 * static_cast<double>(row)));
        EXPECT_EQ(calls[row].secondU, fx(2));
    }
}

// A span program may store anything anywhere in the state. What the rasteriser itself keeps
// there from draw to draw (the pool, the reciprocal table's limit, the matrix depth) is back as
// it was once the program returns, so a later draw still stays inside its own buffers.
TEST(Rasterizer, ASpanProgramCannotSpoilTheStateLaterDrawsRelyOn) {
    using namespace arm;
    const auto offset = [](std::size_t field) { return static_cast<u32>(field); };
    const std::vector<u32> vandal = {
        dpImm(ADD, false, 3, 0, 1, 8),  // r3 = the state + 0x10000, far past its end
        str(3, 0, offset(offsetof(RasterizerStateBlock, vertexPool))),
        dpImm(MVN, false, 3, 0, 2, 1),  // r3 = 0x7FFFFFFF
        str(3, 0, offset(offsetof(RasterizerStateBlock, vertexPoolCapacity))),
        str(3, 0, offset(offsetof(RasterizerStateBlock, matrixDepth))),
        movImm(3, 1),
        str(3, 0, offset(offsetof(RasterizerStateBlock, reciprocalLimit))),
        ret(),
    };
    const std::vector<std::uint8_t> code = bytesOf(vandal);
    const auto program = SpanProgram::fromBytes(
        *pack::spanProgramRecord(code, span_fixture::headerOf(span_fixture::PROGRAMS[0])));
    ASSERT_NE(program, nullptr);

    Target t(8, 6);
    setSpanProgram(t.state, program.get());
    rasterizeImage(t.state, fx(4), fx(4), {0, 0, fx(4), fx(4)}, {0, fx(4), fx(4), 0}, false);
    EXPECT_EQ(t.state.m_block.matrixDepth, 1u);
    EXPECT_EQ(t.state.m_block.vertexPoolCapacity,
              static_cast<std::int32_t>(t.state.m_tables.vertexPool.size()));
    EXPECT_EQ(t.state.m_block.reciprocalLimit, static_cast<std::int32_t>(RECIPROCAL_TABLE_SIZE - 1));

    t.begin();
    t.useFlatFill('A');
    t.useVertices({fx(2), fx(1), fx(6), fx(4)});
    rasterizeRects(t.state, 0, 2, false);
    EXPECT_EQ(t.picture(), (std::vector<std::string>{
                               "........",
                               "..AAAA..",
                               "..AAAA..",
                               "..AAAA..",
                               "........",
                               "........",
                           }));
}

TEST(Rasterizer, FlatSpanFillsThePixelsWhoseCentresItCovers) {
    struct Case {
        double left, right;
        int first, end;
    };
    for (const Case& c : {Case{10.5, 20.5, 10, 21}, Case{10.0, 10.4, 0, 0}, Case{-3.0, 2.2, 0, 2},
                          Case{30.2, 40.0, 30, 32}}) {
        Target t(32, 1);
        t.useFlatFill('D');
        t.state.m_block.colorRow = t.state.m_block.colorBuffer;
        drawFlatSpan(&t.state, static_cast<std::uint32_t>(fx(c.left)),
                     static_cast<std::uint32_t>(fx(c.right)));
        for (int x = 0; x < t.width; ++x) {
            EXPECT_EQ(letterOf(t.at(x, 0)), x >= c.first && x < c.end ? 'D' : '.') << c.left << " " << x;
        }
    }
}

TEST(Rasterizer, FlippedYAxisPutsYZeroAtTheTargetsBottom) {
    Target t(4, 4);
    t.useFlatFill('E');
    t.useVertices({0, 0, fx(2), fx(1)});
    rasterizeRects(t.state, 0, 2, true);
    EXPECT_EQ(t.picture(), (std::vector<std::string>{"....", "....", "....", "EE.."}));
}

TEST(Rasterizer, ClippingAddsVerticesOnlyWhereAnEdgeCrossesTheClip) {
    Target t(8, 8);
    setRasterClip(t.state, 2, 2, 4, 4);
    t.useFlatFill('F');
    t.useVertices({fx(2), fx(2), fx(6), fx(6)});
    rasterizeRects(t.state, 0, 2, false);
    EXPECT_EQ(t.state.m_block.vertexPoolUsed, static_cast<std::int32_t>(4 * FLAT_VERTEX_WORDS));

    t.begin();
    setRasterClip(t.state, 2, 2, 4, 4);
    t.useFlatFill('G');
    t.useVertices({fx(3), fx(3), fx(7.5), fx(5)});
    rasterizeRects(t.state, 0, 2, false);
    // The two new corners lie on the clip's right edge (as far as the table quotient goes).
    EXPECT_EQ(t.state.m_block.vertexPoolUsed, static_cast<std::int32_t>(6 * FLAT_VERTEX_WORDS));
    const RasterizerPolygonList& clipped = t.state.m_block.clipOutputB;
    int onEdge = 0;
    for (std::int32_t i = 0; i < clipped.count; ++i) {
        if (std::abs(t.state.vertex(clipped.vertices[i])[VERTEX_SCREEN_X] - fx(6)) < 8) ++onEdge;
    }
    EXPECT_EQ(onEdge, 2);
    EXPECT_EQ(t.picture()[3], "..FGGG..");
}

TEST(Rasterizer, DrawsNothingForPolygonsWithoutPixelsOrRoom) {
    Target t(8, 8);
    t.useFlatFill('H');
    // Entirely left of the clip: dropped before any clip vertex is made.
    t.useVertices({fx(-5), fx(1), fx(-1), fx(1), fx(-3), fx(6)});
    rasterizeTriangles(t.state, 0, 3, false);
    EXPECT_EQ(t.state.m_block.vertexPoolUsed, static_cast<std::int32_t>(3 * FLAT_VERTEX_WORDS));
    // Collinear.
    t.useVertices({fx(1), fx(1), fx(4), fx(4), fx(7), fx(7)});
    rasterizeTriangles(t.state, 0, 3, false);
    // No room left in the pool for the vertices.
    t.state.m_block.vertexPoolUsed =
        t.state.m_block.vertexPoolCapacity - 2 * static_cast<std::int32_t>(FLAT_VERTEX_WORDS);
    t.useVertices({fx(1), fx(1), fx(7), fx(1), fx(1), fx(7)});
    rasterizeTriangles(t.state, 0, 3, false);
    EXPECT_EQ(t.picture(), std::vector<std::string>(8, "........"));
}

TEST(Rasterizer, LineEndsAreWholePixelsInsideTheClip) {
    struct Seen {
        std::ptrdiff_t offset;
        std::int32_t dx, dy;
        std::uint32_t color;
    };
    static std::vector<Seen> seen;
    static std::uint8_t* base = nullptr;
    seen.clear();
    const BlitRoutine recorder = [](const void* a) {
        const auto& args = *static_cast<const BlitLineArgs*>(a);
        seen.push_back({args.start - base, args.dx, args.dy, *static_cast<const std::uint32_t*>(args.color)});
    };
    Target t(16, 16);
    base = reinterpret_cast<std::uint8_t*>(t.pixels.data());
    t.state.m_block.colorA = 0x80;
    t.state.m_block.colorR = 0x12;
    t.state.m_block.colorG = 0x34;
    t.state.m_block.colorB = 0x56;
    // The first line lies inside; the second starts left of the clip and is cut at x = 0; the
    // third misses the target.
    t.useVertices({0, fx(10), fx(5), fx(10), fx(-4), fx(2), fx(4), fx(6), fx(20), 0, fx(30), fx(3)});
    rasterizeLines(t.state, 0, 6, recorder, false);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].offset, 9 * 32 + 0);
    EXPECT_EQ(seen[0].dx, 5);
    EXPECT_EQ(seen[0].dy, 0);
    EXPECT_EQ(seen[0].color, 0x80123456u);
    EXPECT_EQ(seen[1].offset, 3 * 32 + 0);
    EXPECT_EQ(seen[1].dx, 4);
    EXPECT_EQ(seen[1].dy, 2);
}

TEST(Rasterizer, TablesAndFixedPointHelpers) {
    Target t(1, 1);
    EXPECT_EQ(t.state.m_tables.reciprocal[1], 1073741824);
    EXPECT_EQ(t.state.m_tables.reciprocal[3], 357913952);
    EXPECT_EQ(t.state.m_block.reciprocalLimit, 4095);
    // Quotients through the table, for divisors below and above its range.
    EXPECT_EQ(fixedDivide(t.state, fx(3), fx(2)), fx(1.5));
    EXPECT_EQ(fixedDivide(t.state, fx(-1), fx(4)), fx(-0.25));
    EXPECT_EQ(fixedDivide(t.state, fx(1000), fx(8)), fx(125));
    EXPECT_EQ(fixedDivide(t.state, fx(16384), fx(8192)), fx(2));
    EXPECT_EQ(fixedMul30(edgeReciprocal(t.state, fx(4)), fx(2)), fx(0.5));
    // Heights under 1.0 step as if they were 1.0.
    EXPECT_EQ(edgeReciprocal(t.state, fx(0.25)), edgeReciprocal(t.state, fx(1)));
    for (const auto& [v, lod] : std::vector<std::pair<double, double>>{
             {0.25, -1.0}, {0.5, 0.0}, {0.75, 0.5}, {1.0, 1.0}, {1.5, 1.5}, {3.0, 2.5}, {8.0, 4.0}}) {
        EXPECT_EQ(log2Fixed(fx(v)), fx(lod)) << v;
    }
}

}  // namespace
