// Palette resources come from the archive: any bytes, as chunks or raw words, must load a palette
// whose entries are all there (and at least 256 of them, as surfaces index them by byte) or fail
// leaving it empty. The first input byte picks the form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/io/input_stream.h"
#include "core/io/memory_input_stream.h"
#include "graphics/codecs/palette.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint32_t type = (data[0] & 1) != 0 ? RES_TYPE_PALETTE_RAW : RES_TYPE_PALETTE_CHUNKS;
    ++data;
    --size;
    // Through a window, as the archive hands entries out.
    MemoryInputStream leaf;
    if (size > 0) leaf.attach(data, static_cast<std::uint32_t>(size));
    InputStream window;
    window.openWindow(&leaf, static_cast<std::uint32_t>(size));
    Palette palette;
    if (palette.load(window, type)) {
        if (palette.entries() == nullptr || palette.entryFormat() != pf::a8r8g8b8) std::abort();
        std::uint32_t sum = palette.entries()[255];
        for (std::uint32_t i = 0; i < palette.count(); ++i) sum += palette.entries()[i];
        if (sum == 0x12345678) return 0;
    } else if (palette.entries() != nullptr || palette.count() != 0) {
        std::abort();
    }
    return 0;
}
