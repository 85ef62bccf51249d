// The render context's draws on a small software target, through the graphics service as GameApp
// brings it up, with the three built-in span-program sets in the archive: translated images and
// rectangles through the blitters, turned ones through the rasteriser, and the states that make a
// draw produce nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/resource_types.h"
#include "core/resources/archive.h"
#include "core/resources/data_blob.h"
#include "core/resources/resource_id.h"
#include "core/resources/resource_manager.h"
#include "graphics/display/display_fixture.h"
#include "graphics/draw/render_context.h"
#include "graphics/pixels/surface_resource.h"
#include "graphics/raster/rasterizer_fixture.h"
#include "graphics/raster/span_program_resource.h"
#include "graphics/text/bitmap_font.h"
#include "pack/writers/archive_writer.h"
#include "pack/writers/font_writer.h"
#include "pack/writers/index_writer.h"

namespace {

using namespace raster_fixture;

constexpr std::int32_t ONE = 0x10000;
constexpr std::int32_t DEGREES = 0x10000;

class DrawTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        m_engine.m_resourceManager = {new ResourceManager(getResourceHandlerFactory), deleteResourceManager};
        m_platform.files.putFile(u"tessak.big", spanArchive());
        ASSERT_TRUE(m_archive.open(u"tessak.big"));
        ASSERT_TRUE(m_engine.m_resourceManager->open(&m_archive, RESOURCE_MAP_BUCKET_HINT,
                                                     RESOURCE_MAP_ENTRY_BLOCKS, true));
        ASSERT_TRUE(graphics().init(GAME_APP_DISPLAY));
        m_context = static_cast<SoftwareRenderContext*>(getRenderContext());
        ASSERT_NE(m_context, nullptr);
        ASSERT_TRUE(m_context->open());
        useTarget(12, 8);
    }
    void TearDown() override {
        m_context->detachTarget();
        m_context->close();
        graphics().shutdown();
        m_engine.m_resourceManager.reset();
        m_archive.close();
        DisplayTest::TearDown();
    }

    // The three sets, each with its r5g6b5 record and its 256-colour one, as the renderer loads them.
    static pack::Bytes spanArchive() {
        pack::ArchiveWriter writer;
        writer.add(RES_INDEX_TABLE, TYPE_DATA_BLOB, pack::indexResource(pack::IndexTable{}).value());
        for (const span_fixture::ProgramInfo& info : span_fixture::PROGRAMS) {
            writer.add(info.setId, TYPE_SPAN_PROGRAM_SET, pack::Bytes(3, 0));
            writer.add(info.recordId, RES_TYPE_SPAN_PROGRAM, span_fixture::recordOf(info));
        }
        return writer.build(pack::IdTableForm::Sorted);
    }

    std::unique_ptr<Surface> surface(std::int32_t width, std::int32_t height, PixelFormat format,
                                     const std::uint32_t* palette = nullptr) {
        std::unique_ptr<Surface> made = createSurface(SURFACE_KIND_SOFTWARE, 0, 0);
        const SurfaceAttribute attributes[] = {
            surfaceAttr(SURFACE_ATTR_WIDTH, static_cast<std::uint32_t>(width)),
            surfaceAttr(SURFACE_ATTR_HEIGHT, static_cast<std::uint32_t>(height)),
            surfaceAttr(SURFACE_ATTR_COLOR_FORMAT, format),
            surfaceAttrPointer(SURFACE_ATTR_PALETTE, palette),
            surfaceAttr(SURFACE_ATTR_END, 0),
        };
        EXPECT_TRUE(made->create(attributes));
        return made;
    }

    // A fresh background-filled target, current and attached.
    void useTarget(std::int32_t width, std::int32_t height) {
        if (m_target) m_context->detachTarget();
        m_target = surface(width, height, pf::r5g6b5);
        fill(*m_target, std::vector<std::string>(static_cast<std::size_t>(height),
                                                 std::string(static_cast<std::size_t>(width), '.')));
        m_target->makeCurrent();
        m_context->attachTarget();
    }

    static void fill(Surface& s, const std::vector<std::string>& rows) {
        const SurfaceLock lock(s);
        ASSERT_TRUE(lock.locked());
        const std::vector<std::uint16_t> pixels = pixelsOf(rows);
        for (std::size_t y = 0; y < rows.size(); ++y) {
            std::memcpy(lock.pixels() + static_cast<std::ptrdiff_t>(y) * lock.pitch(),
                        pixels.data() + y * rows[0].size(), 2 * rows[0].size());
        }
    }

    std::unique_ptr<Surface> image(const std::vector<std::string>& rows) {
        std::unique_ptr<Surface> made = surface(static_cast<std::int32_t>(rows[0].size()),
                                                static_cast<std::int32_t>(rows.size()), pf::r5g6b5);
        fill(*made, rows);
        return made;
    }

    std::vector<std::string> picture() {
        std::int32_t width = 0;
        std::int32_t height = 0;
        m_target->getSize(width, height);
        const SurfaceLock lock(*m_target);
        std::vector<std::string> rows;
        for (std::int32_t y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint16_t*>(lock.pixels() + y * lock.pitch());
            rows.emplace_back();
            for (std::int32_t x = 0; x < width; ++x) rows.back() += letterOf(row[x]);
        }
        return rows;
    }

    void rects(const std::vector<std::int16_t>& corners) {
        m_vertices = corners;
        m_context->vertexPointer(2, VERTEX_TYPE_SHORT, 0, m_vertices.data());
        m_context->drawArrays(PRIM_RECTS, 0, static_cast<std::int32_t>(corners.size() / 2));
    }

    ResourceArchive m_archive;
    SoftwareRenderContext* m_context = nullptr;
    std::unique_ptr<Surface> m_target;
    std::vector<std::int16_t> m_vertices;
};

TEST_F(DrawTest, TranslatedImageIsCopiedAtTheWholePartsOfTheTranslation) {
    const std::unique_ptr<Surface> art = image({"AB", "CD"});
    for (const std::int32_t tx : {3 * ONE, 3 * ONE + ONE / 2}) {
        useTarget(6, 4);
        m_context->translate(tx, 1 * ONE);
        m_context->drawImage(art.get(), 0, nullptr);
        EXPECT_EQ(picture(), (std::vector<std::string>{"......", "...AB.", "...CD.", "......"})) << tx;
    }
}

// The blit path and the rasteriser path (forced by a custom span-program set) agree on every flip,
// source rectangle and row direction; the y axis up puts an image drawn at 0 on the bottom rows.
TEST_F(DrawTest, BlitAndRasteriserPathsPlaceMirroredAndCutImagesAlike) {
    const std::unique_ptr<Surface> art = image({"ABC", "DEF", "GHA"});
    const Rect16 part{1, 0, 2, 2};
    struct Case {
        std::uint32_t flip;
        const Rect16* rect;
        std::uint32_t rowFlip;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {0, nullptr, 1, {"ABC.", "DEF.", "GHA.", "....", "...."}},
        {FLIP_X, nullptr, 1, {"CBA.", "FED.", "AHG.", "....", "...."}},
        {FLIP_Y, nullptr, 1, {"GHA.", "DEF.", "ABC.", "....", "...."}},
        {FLIP_X | FLIP_Y, &part, 1, {"FE..", "CB..", "....", "....", "...."}},
        {0, &part, 1, {"BC..", "EF..", "....", "....", "...."}},
        {0, nullptr, 0, {"....", "....", "ABC.", "DEF.", "GHA."}},
        {FLIP_Y, nullptr, 0, {"....", "....", "GHA.", "DEF.", "ABC."}},
    };
    SpanProgramSet* plain = nullptr;
    Resource* resource = nullptr;
    ASSERT_TRUE(m_engine.m_resourceManager->find(SPAN_SET_PLAIN, resource));
    plain = payloadOf<SpanProgramSetResource>(resource);
    ASSERT_NE(plain, nullptr);
    for (const Case& c : cases) {
        for (const std::uint32_t custom : {0u, 1u}) {
            useTarget(4, 5);
            m_context->setImageRowFlip(c.rowFlip);
            m_context->setUseCustomSpanPrograms(custom);
            m_context->setCustomSpanProgramSet(plain);
            m_context->drawImage(art.get(), c.flip, c.rect);
            EXPECT_EQ(picture(), c.expected)
                << "flip " << c.flip << " row flip " << c.rowFlip << " custom " << custom;
        }
    }
}

// A run of pieces draws what the same pieces drawn one by one draw: on either row direction,
// under a fractional translation, a clip that cuts them and a turn that takes the rasteriser, and
// with a piece that lies outside the source, which draws nothing either way.
TEST_F(DrawTest, ImagePiecesDrawAsSingleImagesWould) {
    const std::unique_ptr<Surface> art = image({"ABC", "DEF", "GHA"});
    const std::vector<ImagePiece> pieces = {
        {0, 0, 2, 2, 0, 0}, {1, 1, 2, 2, 3, 1}, {2, 2, 2, 2, 1, 2}, {0, 1, 3, 1, 5, 4}};
    for (const std::uint32_t rowFlip : {1u, 0u}) {
        for (const bool turned : {false, true}) {
            std::vector<std::vector<std::string>> drawn;
            for (const bool asRun : {false, true}) {
                useTarget(8, 6);
                m_context->setImageRowFlip(rowFlip);
                m_context->setClip(1, 0, 6, 5);
                m_context->translate(ONE + ONE / 2, ONE);
                if (turned) {
                    m_context->translate(7 * ONE, 0);
                    m_context->rotate(90 * DEGREES);
                }
                if (asRun) {
                    m_context->drawImagePieces(art.get(), pieces);
                } else {
                    for (const ImagePiece& piece : pieces) {
                        m_context->pushMatrix();
                        m_context->translate(piece.x * ONE, piece.y * ONE);
                        const Rect16 rect = piece.source();
                        m_context->drawImage(art.get(), 0, &rect);
                        m_context->popMatrix();
                    }
                }
                drawn.push_back(picture());
            }
            EXPECT_EQ(drawn[1], drawn[0]) << "row flip " << rowFlip << " turned " << turned;
            EXPECT_NE(drawn[0], std::vector<std::string>(6, std::string(8, '.')));
        }
    }
}

TEST_F(DrawTest, TurnedImageTakesTheSpanProgramOfItsStates) {
    // 'K' is the colour key: the plain set copies it, the keyed set leaves the target showing.
    const std::unique_ptr<Surface> art = image({"AB", "CK", "EK"});
    ASSERT_EQ(colour(KEY_LETTER), COLOR_KEY_R5G6B5);
    const auto draw = [&] {
        useTarget(4, 3);
        m_context->translate(3 * ONE, 0);
        m_context->rotate(90 * DEGREES);
        m_context->drawImage(art.get(), 0, nullptr);
        return picture();
    };
    EXPECT_EQ(draw(), (std::vector<std::string>{"ECA.", "KKB.", "...."}));
    m_context->enable(RenderState::ColorKeyTest);
    EXPECT_EQ(draw(), (std::vector<std::string>{"ECA.", "..B.", "...."}));
    m_context->disable(RenderState::ColorKeyTest);
    // Alpha test without blending has no span program.
    m_context->enable(RenderState::AlphaTest);
    EXPECT_EQ(draw(), (std::vector<std::string>{"....", "....", "...."}));
}

TEST_F(DrawTest, TurnedPaletteImageReadsItsEntries) {
    std::array<std::uint32_t, 256> palette{};
    palette[1] = 0xff00ff00;  // B
    palette[2] = 0xff0000ff;  // C
    palette[3] = 0xffff0000;  // A
    ASSERT_EQ(colour('B'), 0x07E0);
    std::unique_ptr<Surface> art = surface(2, 2, pf::p256x8r8g8b8, palette.data());
    {
        const SurfaceLock lock(*art);
        ASSERT_TRUE(lock.locked());
        const std::uint8_t indices[2][2] = {{3, 1}, {2, 3}};
        for (int y = 0; y < 2; ++y) std::memcpy(lock.pixels() + y * lock.pitch(), indices[y], 2);
    }
    useTarget(3, 2);
    m_context->translate(2 * ONE, 0);
    m_context->rotate(90 * DEGREES);
    m_context->drawImage(art.get(), 0, nullptr);
    EXPECT_EQ(picture(), (std::vector<std::string>{"CA.", "AB."}));
}

TEST_F(DrawTest, RectanglesFillThroughTheBlitterOrTheRasteriser) {
    useTarget(6, 5);
    m_context->setColorPacked(0xff00ff00);
    rects({1, 1, 4, 3});
    EXPECT_EQ(picture(), (std::vector<std::string>{"......", ".BBB..", ".BBB..", "......", "......"}));

    // Turned a quarter about the origin and moved back into view: x' = 5 - y, y' = x.
    useTarget(6, 5);
    m_context->translate(5 * ONE, 0);
    m_context->rotate(90 * DEGREES);
    rects({1, 1, 4, 3});
    EXPECT_EQ(picture(), (std::vector<std::string>{"......", "..BB..", "..BB..", "..BB..", "......"}));
}

// A target made again at a smaller size while attached (as a display change does to the screen
// surface) is drawn to at its new size: neither the clip nor a fill or an image reaches past its
// new pixels, whether the draw goes through a blitter or the rasteriser.
TEST_F(DrawTest, ATargetMadeAgainSmallerWhileAttachedIsDrawnAtItsNewSize) {
    const std::unique_ptr<Surface> art = image(std::vector<std::string>(8, "ABABABABABAB"));
    for (const bool turned : {false, true}) {
        useTarget(12, 8);
        const SurfaceAttribute smaller[] = {
            surfaceAttr(SURFACE_ATTR_WIDTH, 5),
            surfaceAttr(SURFACE_ATTR_HEIGHT, 3),
            surfaceAttr(SURFACE_ATTR_COLOR_FORMAT, pf::r5g6b5),
            surfaceAttr(SURFACE_ATTR_END, 0),
        };
        ASSERT_TRUE(m_target->create(smaller));
        fill(*m_target, std::vector<std::string>(3, "....."));
        m_target->makeCurrent();
        m_context->setClip(0, 0, 12, 8);
        EXPECT_EQ(m_context->effectiveClip().w, 5) << turned;
        EXPECT_EQ(m_context->effectiveClip().h, 3) << turned;
        if (turned) {
            // A half turn about the target's middle keeps the whole rectangle over the target.
            m_context->translate(12 * ONE, 8 * ONE);
            m_context->rotate(180 * DEGREES);
        }
        m_context->setColorPacked(0xff00ff00);
        rects({0, 0, 12, 8});
        EXPECT_EQ(picture(), (std::vector<std::string>(3, "BBBBB"))) << turned;
        m_context->drawImage(art.get(), 0, nullptr);
        if (!turned) {
            EXPECT_EQ(picture(), (std::vector<std::string>(3, "ABABA")));
        }
    }
}

// A rectangle takes its corners from the first two components of each vertex, whatever else the
// layout holds; a missing y reads as 0. Forty components are far more than a vertex record holds,
// on the whole-pixel path and on the rasteriser's, which stores each vertex it reads in a record.
TEST_F(DrawTest, RectanglesReadOnlyThePositionOfEachVertex) {
    struct Layout {
        std::int32_t components;
        std::int32_t strideShorts;  // 0: packed
        bool filled;
    };
    const Layout layouts[] = {{2, 0, true}, {3, 0, true}, {2, 5, true}, {40, 0, true}, {1, 0, false}};
    // Unturned, and turned a quarter about the origin and moved back into view: x' = 5 - y, y' = x.
    const std::vector<std::string> filled[] = {{"......", ".BBB..", ".BBB..", "......", "......"},
                                               {"......", "..BB..", "..BB..", "..BB..", "......"}};
    for (const bool turned : {false, true}) {
        for (const Layout& layout : layouts) {
            const std::size_t step =
                static_cast<std::size_t>(layout.strideShorts != 0 ? layout.strideShorts : layout.components);
            std::vector<std::int16_t> vertices(2 * step, 7);
            const std::int16_t corners[2][2] = {{1, 1}, {4, 3}};
            for (std::size_t v = 0; v < 2; ++v) {
                for (std::size_t c = 0;
                     c < std::min<std::size_t>(2, static_cast<std::size_t>(layout.components)); ++c)
                    vertices[v * step + c] = corners[v][c];
            }
            useTarget(6, 5);
            m_context->pushMatrix();
            if (turned) {
                m_context->translate(5 * ONE, 0);
                m_context->rotate(90 * DEGREES);
            }
            m_context->setColorPacked(0xff00ff00);
            m_context->vertexPointer(layout.components, VERTEX_TYPE_SHORT,
                                     layout.strideShorts * static_cast<std::int32_t>(sizeof(std::int16_t)),
                                     vertices.data());
            m_context->drawArrays(PRIM_RECTS, 0, 2);
            m_context->popMatrix();
            EXPECT_EQ(picture(), layout.filled ? filled[turned] : std::vector<std::string>(5, "......"))
                << layout.components << " components, stride " << layout.strideShorts
                << (turned ? ", turned" : "");
        }
    }
}

// Fills, keyed copies and lines taking turns each reach their own blitter.
TEST_F(DrawTest, DrawsOfEveryKindTakingTurnsUseTheirOwnBlitters) {
    const std::unique_ptr<Surface> art = image({"CK", "KC"});
    const std::vector<std::int16_t> line = {0, 3, 6, 3};
    useTarget(6, 4);
    for (std::int32_t round = 0; round < 2; ++round) {
        m_context->setColorPacked(0xff00ff00);
        rects({static_cast<std::int16_t>(round * 3), 0, static_cast<std::int16_t>(round * 3 + 2), 2});
        m_context->pushMatrix();
        m_context->translate(round * 3 * ONE, 0);
        m_context->enable(RenderState::ColorKeyTest);
        m_context->drawImage(art.get(), 0, nullptr);
        m_context->disable(RenderState::ColorKeyTest);
        m_context->popMatrix();
        m_context->setColorPacked(0xffff0000);
        m_vertices = line;
        m_context->vertexPointer(2, VERTEX_TYPE_SHORT, 0, m_vertices.data());
        m_context->drawArrays(PRIM_LINES, 0, 2);
    }
    EXPECT_EQ(picture(), (std::vector<std::string>{"CB.CB.", "BC.BC.", "......", "AAAAAA"}));
}

TEST_F(DrawTest, PolygonsAreFilledFlatInTheCurrentColour) {
    useTarget(8, 8);
    m_context->setColorPacked(0xff0000ff);
    // Blending has no part in the flat fill.
    m_context->enable(RenderState::Blend);
    m_context->setBlendFunc(BlendFunc::OneOneAdd);
    const std::vector<std::int32_t> triangle = {1 * ONE, 1 * ONE, 7 * ONE, 1 * ONE, 1 * ONE, 7 * ONE};
    m_context->vertexPointer(2, VERTEX_TYPE_FIXED, 0, triangle.data());
    m_context->drawArrays(PRIM_TRIANGLES, 0, 3);
    EXPECT_EQ(picture(), (std::vector<std::string>{
                             "........",
                             ".CCCCCC.",
                             ".CCCCC..",
                             ".CCCC...",
                             ".CCC....",
                             ".CC.....",
                             ".C......",
                             "........",
                         }));
}

TEST_F(DrawTest, LinesGoThroughTheLineBlitter) {
    useTarget(6, 4);
    m_context->setColorPacked(0xffff0000);
    const std::vector<std::int8_t> line = {0, 1, 4, 1};
    m_context->vertexPointer(2, VERTEX_TYPE_BYTE, 0, line.data());
    m_context->drawArrays(PRIM_LINES, 0, 2);
    EXPECT_EQ(picture(), (std::vector<std::string>{"......", "AAAA..", "......", "......"}));
    // No line is drawn from a vertex array of another type.
    useTarget(6, 4);
    m_context->vertexPointer(2, 0x1234, 0, line.data());
    m_context->drawArrays(PRIM_LINES, 0, 2);
    EXPECT_EQ(picture(), std::vector<std::string>(4, "......"));
}

TEST_F(DrawTest, StatesThatLeaveNothingToDraw) {
    const std::vector<std::string> empty(8, "............");
    m_context->enable(RenderState::AlphaTest);
    m_context->setColorPacked(0x00ff0000);
    rects({1, 1, 4, 3});
    EXPECT_EQ(picture(), empty);
    m_context->disable(RenderState::AlphaTest);
    m_context->enable(RenderState::ColorKeyTest);
    m_context->setColorPacked(0xffff00ff);
    rects({1, 1, 4, 3});
    EXPECT_EQ(picture(), empty);
    m_context->drawArrays(0, 0, 2);
    EXPECT_EQ(picture(), empty);
}

TEST_F(DrawTest, ConfiguredStatesFollowTheColoursAlpha) {
    m_context->enable(RenderState::ConfigStateBasedOnSrcFormat);
    m_context->setBlendFunc(BlendFunc::OneOneAdd);
    m_context->setColorPacked(0x80ffffff);
    rects({1, 1, 4, 3});
    EXPECT_TRUE(m_context->isEnabled(RenderState::Blend));
    EXPECT_EQ(m_context->blendFunc(), static_cast<std::uint32_t>(BlendFunc::SrcAlphaInvSrcAlphaAdd));
    m_context->setColorPacked(0xffffffff);
    rects({1, 1, 4, 3});
    EXPECT_FALSE(m_context->isEnabled(RenderState::Blend));
}

// Glyphs are cut from the sheet at the pen, moved by their offsets; advance-only characters move
// the pen, characters the font lacks are skipped, and the whole run follows the matrix.
TEST_F(DrawTest, TextDrawsEachGlyphFromItsSheetAtThePen) {
    pack::FontMetrics metrics;
    metrics.height = 2;
    metrics.spacing = 1;
    metrics.glyphs = {{u'a', 0, 0, 2, 1, 0, 0, 2}, {u'b', 2, 0, 1, 2, 0, 1, 1}};
    metrics.advances = {{u' ', 1}};
    const std::optional<pack::Bytes> bytes = pack::fontMetrics(metrics);
    ASSERT_TRUE(bytes.has_value());
    BitmapFont font;
    ASSERT_TRUE(font.load(bytes->data(), static_cast<std::uint32_t>(bytes->size())));
    const std::unique_ptr<Surface> sheet = image({"ABC", "DEF"});
    font.setImage(sheet.get());

    const std::u16string chars = u"a b?a";
    TextRecord text{TEXT_RECORD_VISIBLE, static_cast<std::uint16_t>(chars.size()), chars.data(), &font};
    useTarget(11, 3);
    m_context->translate(ONE, 0);
    m_context->drawText(text);
    EXPECT_EQ(picture(), (std::vector<std::string>{".AB.....AB.", "......C....", "......F...."}));
    EXPECT_EQ(m_context->rasterizer()->topMatrix(), (RasterizerMatrix{ONE, 0, 0, ONE, ONE, 0}));

    useTarget(11, 3);
    text.flags = 0;
    m_context->drawText(text);
    EXPECT_EQ(picture(), std::vector<std::string>(3, "..........."));
}

}  // namespace
