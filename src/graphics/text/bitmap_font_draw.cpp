// Drawing a bitmap font's text: each glyph's rectangle of the sheet, at the pen position in the
// current matrix.
#include <algorithm>
#include <array>
#include <span>

#include "core/base/containers.h"
#include "graphics/draw/painter.h"
#include "graphics/draw/render_context.h"
#include "graphics/text/bitmap_font.h"

namespace {

// Glyphs handed to the render context at a time.
constexpr std::size_t GLYPH_RUN_CAPACITY = 64;

}  // namespace

void BitmapFont::drawText(const char16_t* text, std::int32_t count, std::int32_t x, std::int32_t y,
                          std::int32_t maxWidth, std::int32_t maxHeight) const {
    RenderContext* context = getRenderContext();
    if (context == nullptr || text == nullptr || m_sheet == nullptr) return;
    std::int32_t length = count;
    if (length < 0) {
        length = 0;
        while (text[length] != 0) ++length;
    }
    const std::int32_t spacing = m_header.spacing;
    // The glyphs go to the context in runs, so that a line is one set-up rather than one per glyph.
    std::array<ImagePiece, GLYPH_RUN_CAPACITY> run;
    std::size_t runLength = 0;
    std::int32_t pen = 0;
    for (std::int32_t i = 0; i < length; ++i) {
        if (const AdvanceOnlyRecord* space = findAdvanceOnly(text[i])) {
            pen += space->advance + spacing;
            continue;
        }
        const GlyphRecord* glyph = findGlyph(text[i]);
        if (glyph == nullptr) continue;
        // A glyph past the limits is cut to them, to nothing at all once the pen is beyond them.
        std::int32_t width = glyph->width;
        if (maxWidth >= 0) width = std::clamp(maxWidth - glyph->offsetX - pen, 0, width);
        std::int32_t height = glyph->height;
        if (maxHeight >= 0) height = std::clamp(maxHeight - glyph->offsetY, 0, height);
        if (width > 0 && height > 0) {
            run[runLength++] = {glyph->sheetX,
                                glyph->sheetY,
                                static_cast<std::int16_t>(width),
                                static_cast<std::int16_t>(height),
                                pen + glyph->offsetX + x,
                                y + glyph->offsetY};
            if (runLength == run.size()) {
                context->drawImagePieces(m_sheet, run);
                runLength = 0;
            }
        }
        pen += glyph->advance + spacing;
    }
    if (runLength > 0) context->drawImagePieces(m_sheet, std::span<const ImagePiece>(run.data(), runLength));
}
