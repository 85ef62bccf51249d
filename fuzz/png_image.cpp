// PNG data comes from the archive, which anyone can replace: any bytes must decode into a surface
// of the size the header gives or fail, with no read or write outside a buffer, whatever the
// chunks, the palette or the rows say. The first input byte picks the screen format and the
// surface's options (see optionAttributes); the rest is the PNG.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/io/memory_input_stream.h"
#include "graphics/codecs/image_decoder.h"
#include "surface_attributes_fixture.h"

namespace {

// A header may ask for a large image that a small file does not hold; libpng finds out only as it
// reads the rows, after the buffer is made. Such inputs are skipped to keep each run small.
constexpr std::uint64_t kMaxPixels = 1u << 22;
constexpr std::size_t kSizeFields = 16;  // signature, chunk length and tag, then width and height

std::uint32_t bigEndian(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t options = data[0];
    ++data;
    --size;
    if (size >= kSizeFields + 8 &&
        std::uint64_t{bigEndian(data + kSizeFields)} * bigEndian(data + kSizeFields + 4) > kMaxPixels) {
        return 0;
    }
    imagefuzz::FuzzEngine engine;
    if (engine.init()) {
        MemoryInputStream stream;
        if (size > 0) stream.attach(data, static_cast<std::uint32_t>(size));
        std::vector<SurfaceAttribute> list = imagefuzz::optionAttributes(options, engine.m_display);
        list.push_back(surfaceAttrPointer(SURFACE_ATTR_IMAGE_STREAM, &stream));
        list.push_back(surfaceAttr(SURFACE_ATTR_IMAGE_TYPE, RES_TYPE_PNG));
        SoftwareSurface surface;
        if (surface.create(list)) imagefuzz::touchPixels(surface);
    }
    engine.shutdown();
    return 0;
}
