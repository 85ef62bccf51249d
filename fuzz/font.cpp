// Font metrics as the archive might hold them, damaged in any way: the reader either refuses them
// or yields a font that measures, wraps and looks up glyphs without reading outside its records.
#include <cstddef>
#include <cstdint>

#include "graphics/text/bitmap_font.h"
#include "graphics/text/text_wrapper.h"

namespace {

constexpr char16_t kText[] = u"Wrap me, well-known text:\nno@where  tab\there\n\nend.";
constexpr std::int32_t kWidths[] = {1, 7, 40, 1000};
constexpr std::int32_t kSheetSide = 128;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    BitmapFont font;
    if (!font.load(data, static_cast<std::uint32_t>(size))) return 0;
    font.glyphsFitSheet(kSheetSide, kSheetSide);
    std::int32_t fitting = 0;
    font.measure(kText, TEXT_UP_TO_NUL, TEXT_NO_LIMIT, &fitting);
    for (std::uint32_t code = 0; code <= 0xFFFF; code += 0x3F) font.getAdvance(static_cast<char16_t>(code));
    TextWrapper wrapper;
    wrapper.setFont(&font);
    wrapper.setText(kText);
    for (const std::int32_t width : kWidths) {
        wrapper.setWidth(width);
        wrapper.wrap();
        for (std::int32_t i = 0; i < wrapper.getLineCount(); ++i) {
            font.measure(kText + wrapper.getLineStart(i), wrapper.getLineLength(i), width, &fitting);
        }
    }
    return 0;
}
