// drawText: a run of characters drawn glyph by glyph from its font's sheet, each glyph an image
// draw at the pen under the current matrix.
#include <array>
#include <span>

#include "graphics/draw/render_context.h"
#include "graphics/text/bitmap_font.h"

namespace {

// Glyphs drawn under one set-up at a time.
constexpr std::size_t GLYPH_RUN_CAPACITY = 64;

}  // namespace

void RenderContextBase::drawText(const TextRecord& text) {
    if ((text.flags & TEXT_RECORD_VISIBLE) == 0 || text.chars == nullptr || text.count == 0 ||
        text.font == nullptr) {
        return;
    }
    const BitmapFont& font = *text.font;
    // The glyphs go out in runs, each drawn under one set-up of the image draw.
    std::array<ImagePiece, GLYPH_RUN_CAPACITY> run;
    std::size_t runLength = 0;
    std::int32_t pen = 0;
    for (std::uint16_t i = 0; i < text.count; ++i) {
        const char16_t code = text.chars[i];
        if (const AdvanceOnlyRecord* space = font.findAdvanceOnly(code)) {
            pen += space->advance + font.spacing();
            continue;
        }
        const GlyphRecord* glyph = font.findGlyph(code);
        if (glyph == nullptr) continue;
        run[runLength++] = {glyph->sheetX, glyph->sheetY,        glyph->width,
                            glyph->height, glyph->offsetX + pen, glyph->offsetY};
        if (runLength == run.size()) {
            drawImagePieces(font.image(), run);
            runLength = 0;
        }
        pen += glyph->advance + font.spacing();
    }
    if (runLength > 0) drawImagePieces(font.image(), std::span<const ImagePiece>(run.data(), runLength));
}
