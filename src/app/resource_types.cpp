/*
 * Turns a numeric resource type into a new object of the class that reads it. A constant table
 * pairs each type with one instance of a small maker template; createResource searches that table,
 * ResourceTypeTable::create wraps the search in the factory interface, and
 * getResourceHandlerFactory hands the factory out as a service. Several types may share a class,
 * so a further type for a class already listed takes just one more row.
 */
#include "app/resource_types.h"

#include <new>

#include "audio/sound_resource.h"
#include "core/base/object.h"
#include "core/base/string.h"
#include "core/resources/bank.h"
#include "core/resources/data_blob.h"
#include "core/resources/typed_resources.h"
#include "graphics/codecs/bmp_image.h"
#include "graphics/codecs/image_decoder.h"
#include "graphics/codecs/palette.h"
#include "graphics/pixels/surface.h"
#include "graphics/pixels/surface_resource.h"
#include "graphics/raster/span_program.h"
#include "graphics/raster/span_program_resource.h"

namespace {

using MakeResource = std::unique_ptr<Resource> (*)();

template <class R>
std::unique_ptr<Resource> make() {
    // The non-throwing new gives null when memory runs out, so a caller of createResource sees the
    // same answer as for an unknown type.
    return std::unique_ptr<Resource>(new (std::nothrow) R());
}

struct ResourceTypeRow {
    std::uint32_t type;
    MakeResource make;
};

// Searched from the top: if a type stood in two rows, the first would win. Otherwise the order
// carries no meaning.
constexpr ResourceTypeRow kResourceTypes[] = {
    {TYPE_DATA_BLOB, make<BlobResource>},
    {RES_TYPE_SPAN_PROGRAM, make<BlobResource>},
    {RES_TYPE_SURFACE_DD_0, make<ImageResource>},
    {RES_TYPE_SURFACE_SW_0, make<ImageResource>},
    {RES_TYPE_SURFACE_DD_1, make<ImageResource>},
    {RES_TYPE_SURFACE_SW_1, make<ImageResource>},
    {RES_TYPE_SURFACE_DD_2, make<ImageResource>},
    {RES_TYPE_SURFACE_DD_3, make<ImageResource>},
    {RES_TYPE_SURFACE_AUTO_0, make<ImageResource>},
    {RES_TYPE_SURFACE_AUTO_1, make<ImageResource>},
    {RES_TYPE_BMP, make<BmpImageResource>},
    {RES_TYPE_BMP_WITH_PALETTE, make<BmpImageResource>},
    {TYPE_SPAN_PROGRAM_SET, make<SpanProgramSetResource>},
    {RES_TYPE_PALETTE_CHUNKS, make<PaletteResource>},
    {RES_TYPE_PALETTE_RAW, make<PaletteResource>},
    {TYPE_PALETTE, make<PaletteResource>},
    {TYPE_RESOURCE_BANK, make<BankResource>},
    {RES_TYPE_RESOURCE_BANK_ALT, make<BankResource>},
    {RES_TYPE_U32_TABLE, make<U32TableResource>},
    {TYPE_STRING, make<StringResource>},
    {RES_TYPE_UTF8_STRING, make<StringResource>},
    {TYPE_SOUND_DATA, make<SoundResource>},
    {RES_TYPE_SOUND_STORED_A, make<SoundResource>},
    {RES_TYPE_SOUND_STORED_B, make<SoundResource>},
    {RES_TYPE_SOUND_STORED_C, make<SoundResource>},
    {RES_TYPE_OGG_VORBIS, make<SoundResource>},
    {RES_TYPE_IMA_ADPCM, make<SoundResource>},
    {RES_TYPE_SOUND_STORED_D, make<SoundResource>},
    {RES_TYPE_WAV, make<SoundResource>},
    {RES_TYPE_PCM16, make<SoundResource>},
};

}  // namespace

std::unique_ptr<Resource> createResource(std::uint32_t resourceType) {
    for (const ResourceTypeRow& row : kResourceTypes) {
        if (row.type == resourceType) return row.make();
    }
    return nullptr;
}

// The old content of out is replaced in either case: a resource it still owned is deleted, and
// after a false return it holds null.
bool ResourceTypeTable::create(std::uint32_t resourceType, std::unique_ptr<Resource>& out) {
    out = createResource(resourceType);
    return out != nullptr;
}

ResourceHandlerFactory* getResourceHandlerFactory() {
    return findOrCreateService<ResourceHandlerFactory>(SERVICE_RESOURCE_HANDLER_FACTORY,
                                                       [] { return new (std::nothrow) ResourceTypeTable(); });
}
