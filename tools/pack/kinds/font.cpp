#include "pack/kinds/kinds.h"

#include <cstdlib>
#include <string>

#include "core/resources/data_blob.h"
#include "graphics/codecs/image_decoder.h"
#include "graphics/pixels/surface.h"
#include "pack/writers/font_writer.h"
#include "pack/writers/image_writer.h"

namespace pack {

// A bitmap font: its metrics are the entry itself; the glyph sheet is two entries beside it, the
// image's attribute list under `sheet` and its PNG under `sheet_png`. `colors` may give the
// source's pixel characters other colours, so that one grid serves fonts of several colours.
PackResult packFont(const EntryContext& context) {
    constexpr std::uint32_t kSheetWidth = 128;
    const std::optional<std::uint32_t> sheetId = parseNumber(context.entry()["sheet"]);
    const std::optional<std::uint32_t> pngId = parseNumber(context.entry()["sheet_png"]);
    if (!sheetId || !pngId)
        return context.fail(context.entry(), "a font needs the ids of its sheet and sheet_png");
    const std::optional<std::string> text = readFile(context.path());
    if (!text) return context.fail("cannot be read");
    std::string why;
    std::optional<FontSource> source = parseFontSource(*text, &why);
    if (!source) return context.fail(why);
    if (const YAML::Node colors = context.entry()["colors"]) {
        if (!colors.IsMap()) return context.fail(colors, "colors maps pixel characters to RGB hex colours");
        for (const auto& pair : colors) {
            const std::string pixel = pair.first.as<std::string>();
            const auto found = pixel.size() == 1 ? source->colors.find(pixel[0]) : source->colors.end();
            const std::string rgb = pair.second.as<std::string>();
            char* end = nullptr;
            const unsigned long value = std::strtoul(rgb.c_str(), &end, 16);
            if (found == source->colors.end() || rgb.size() != 6 || end != rgb.c_str() + rgb.size()) {
                return context.fail(pair.first, "colors gives a colour of the source six hex digits");
            }
            found->second = static_cast<std::uint32_t>(value);
        }
    }
    std::optional<BuiltFont> font = buildFont(*source, kSheetWidth, &why);
    if (!font) return context.fail(why);
    std::optional<Bytes> metrics = fontMetrics(font->metrics, &why);
    std::optional<Bytes> png = pngData(fontSheetPng(font->sheet), &why);
    if (!metrics || !png) return context.fail(why);
    const ImageAttribute sheet[] = {{IMAGE_KEY_DATA, *pngId}};
    context.addSideEntry(*sheetId, RES_TYPE_SURFACE_AUTO_0, imageAttributeList(sheet));
    context.addSideEntry(*pngId, RES_TYPE_PNG, std::move(*png));
    return PackedEntry{TYPE_DATA_BLOB, std::move(*metrics), false, std::nullopt};
}

}  // namespace pack
