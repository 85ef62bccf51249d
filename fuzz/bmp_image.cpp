// BMP data comes from the archive, which anyone can replace: any bytes must decode into a surface,
// or load as a BMP image held in memory, or fail, with no read or write outside a buffer and no
// allocation the file cannot back, whatever the headers say. The first input byte picks the
// screen format and the surface's options (see optionAttributes); the rest is the BMP.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/io/memory_input_stream.h"
#include "graphics/codecs/bmp_image.h"
#include "graphics/codecs/image_decoder.h"
#include "surface_attributes_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t options = data[0];
    ++data;
    --size;
    imagefuzz::FuzzEngine engine;
    if (engine.init()) {
        MemoryInputStream stream;
        if (size > 0) stream.attach(data, static_cast<std::uint32_t>(size));
        std::vector<SurfaceAttribute> list = imagefuzz::optionAttributes(options, engine.m_display);
        list.push_back(surfaceAttrPointer(SURFACE_ATTR_IMAGE_STREAM, &stream));
        list.push_back(surfaceAttr(SURFACE_ATTR_IMAGE_TYPE, RES_TYPE_BMP));
        SoftwareSurface surface;
        if (surface.create(list)) imagefuzz::touchPixels(surface);

        MemoryInputStream again;
        if (size > 0) again.attach(data, static_cast<std::uint32_t>(size));
        BmpImage image;
        if (image.load(again)) {
            // Every row lies inside what was read.
            const BmpHeader& header = image.header();
            std::uint32_t sum = 0;
            for (std::int32_t y = 0; y < header.height; ++y)
                sum += image.rows()[static_cast<std::ptrdiff_t>(y) * image.pitch()];
            if (image.paletteSize() > 0) sum += image.palette()[image.paletteSize() - 1];
            if (sum == 0xffffffff) std::abort();
        }
    }
    engine.shutdown();
    return 0;
}
