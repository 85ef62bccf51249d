// The system's two fonts, each built on first use from a glyph sheet and a metrics resource of the
// archive: font 0 for the menus and the game, font 1 for the intro card.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/runtime/service.h"
#include "graphics/text/bitmap_font.h"

inline constexpr std::int32_t FONT_COUNT = 2;

// Where a font's resources lie in the archive.
struct FontResources {
    std::uint32_t metricsId;
    std::uint32_t sheetId;
};
inline constexpr std::array<FontResources, FONT_COUNT> FONT_TABLE = {{
    {0x030003b2, 0x000001f8},
    {0x03000401, 0x000001f9},
}};

class FontRegistry final : public Service {
public:
    FontRegistry();
    // Lets go of each built font's glyph sheet and deletes the font.
    ~FontRegistry() override;

    // The font, built when first asked for; it keeps its glyph sheet acquired while it lives. Null
    // for an index outside the table, and (nothing kept, nothing drawn) when the sheet or the
    // metrics are missing or damaged or the metrics point outside the sheet.
    BitmapFont* getFont(std::int32_t index);

private:
    std::array<std::unique_ptr<BitmapFont>, FONT_COUNT> m_fonts;
};

// The registry, made on first use; null without an engine.
FontRegistry* getFontRegistry();
