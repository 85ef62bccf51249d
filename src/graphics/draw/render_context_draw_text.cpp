// drawText: a run of characters drawn glyph by glyph from its font's sheet, each glyph an image
// draw at the pen under the current matrix.
#include "graphics/draw/render_context.h"
#include "graphics/text/bitmap_font.h"

namespace {

constexpr std::int32_t FIXED_SHIFT = 16;

std::int32_t toFixed(std::int32_t whole) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(whole) << FIXED_SHIFT);
}

}  // namespace

void RenderContextBase::drawText(const TextRecord& text) {
    if ((text.flags & TEXT_RECORD_VISIBLE) == 0 || text.chars == nullptr || text.count == 0 ||
        text.font == nullptr) {
        return;
    }
    const BitmapFont& font = *text.font;
    std::int32_t pen = 0;
    for (std::uint16_t i = 0; i < text.count; ++i) {
        const char16_t code = text.chars[i];
        if (const AdvanceOnlyRecord* space = font.findAdvanceOnly(code)) {
            pen += space->advance + font.spacing();
            continue;
        }
        const GlyphRecord* glyph = font.findGlyph(code);
        if (glyph == nullptr) continue;
        pushMatrix();
        translate(toFixed(glyph->offsetX + pen), toFixed(glyph->offsetY));
        const Rect16 part{glyph->sheetX, glyph->sheetY, glyph->width, glyph->height};
        drawImage(font.image(), 0, &part);
        popMatrix();
        pen += glyph->advance + font.spacing();
    }
}
