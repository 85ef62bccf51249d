// A surface from an image resource: the stored attribute list, its resource ids turned into the
// objects they name, and create. Stored lists are little-endian u32 (key, value) pairs up to the
// entry's end, with no closing key.
#include <array>

#include "core/io/input_stream.h"
#include "core/resources/archive.h"
#include "core/resources/resource_manager.h"
#include "core/runtime/engine.h"
#include "graphics/codecs/palette.h"
#include "graphics/pixels/surface.h"
#include "graphics/pixels/surface_resource.h"

namespace {

constexpr std::uint32_t kPairBytes = 8;
// Key 6 values that leave the format to the screen: 0 also keeps palette images as palette
// images, -1 does not.
constexpr std::uint32_t kChooseFormat = 0;
constexpr std::uint32_t kChooseFormatFlat = 0xffffffff;

struct StoredPair {
    std::uint32_t key = 0;
    std::uint32_t value = 0;
};

bool isImageType(std::uint32_t type) {
    constexpr std::array kTypes = {RES_TYPE_SURFACE_DD_0,   RES_TYPE_SURFACE_SW_0,  RES_TYPE_SURFACE_DD_1,
                                   RES_TYPE_SURFACE_SW_1,   RES_TYPE_SURFACE_DD_2,  RES_TYPE_SURFACE_DD_3,
                                   RES_TYPE_SURFACE_AUTO_0, RES_TYPE_SURFACE_AUTO_1};
    for (const std::uint32_t known : kTypes) {
        if (known == type) return true;
    }
    return false;
}

ResourceManager* resourceManager() {
    Engine* engine = Engine::current();
    return engine != nullptr ? engine->m_resourceManager.get() : nullptr;
}

Resource* findLoaded(std::uint32_t id) {
    ResourceManager* manager = resourceManager();
    Resource* found = nullptr;
    if (manager == nullptr || !manager->find(id, found)) return nullptr;
    return found;
}

}  // namespace

bool Surface::load(InputStream* stream, std::uint32_t resourceType) {
    if (!isImageType(resourceType) || stream == nullptr || stream->remaining() == 0) return false;
    const std::uint32_t pairCount = stream->remaining() / kPairBytes;
    // A longer list creates nothing, and that is not a failure.
    if (pairCount > IMAGE_ATTRIBUTE_PAIRS_MAX) return true;
    // The whole list is read before any entry is opened: the archive serves one entry at a time.
    std::array<StoredPair, IMAGE_ATTRIBUTE_PAIRS_MAX> stored{};
    for (std::uint32_t i = 0; i < pairCount; ++i) {
        stored[i].key = stream->readU32();
        stored[i].value = stream->readU32();
    }
    if (stream->hasError()) return false;

    std::array<SurfaceAttribute, IMAGE_ATTRIBUTE_LIST_ROOM> list{};
    std::size_t count = 0;
    bool keepPalette = false;
    bool shared = false;
    std::uint32_t sharedType = 0;
    bool image = false;
    std::uint32_t imageType = 0;
    InputStream imageData;
    for (std::uint32_t i = 0; i < pairCount; ++i) {
        const StoredPair pair = stored[i];
        switch (pair.key) {
            case SURFACE_ATTR_COLOR_FORMAT:
                if (pair.value == kChooseFormat) keepPalette = true;
                list[count++] =
                    surfaceAttr(pair.key, pair.value == kChooseFormatFlat ? kChooseFormat : pair.value);
                break;
            case SURFACE_ATTR_PALETTE: {
                const Palette* palette = payloadOf<PaletteResource>(findLoaded(pair.value));
                list[count++] =
                    surfaceAttrPointer(pair.key, palette != nullptr ? palette->entries() : nullptr);
                break;
            }
            case SURFACE_ATTR_SHARE: {
                Surface* other = payloadOf<ImageResource>(findLoaded(pair.value));
                shared = true;
                sharedType = other != nullptr ? other->typeId() : 0;
                list[count++] = surfaceAttrPointer(pair.key, other);
                break;
            }
            case SURFACE_ATTR_IMAGE_STREAM: {
                ResourceManager* manager = resourceManager();
                ResourceArchive* archive = manager != nullptr ? manager->archive() : nullptr;
                if (archive == nullptr) return false;
                imageType = archive->entryType(pair.value);
                if (!archive->openResource(pair.value, imageData)) return false;
                image = true;
                list[count++] = surfaceAttrPointer(pair.key, &imageData);
                break;
            }
            default:
                list[count++] = surfaceAttr(pair.key, pair.value);
                break;
        }
    }
    if (shared && image) return false;
    if (keepPalette) list[count++] = surfaceAttr(SURFACE_ATTR_KEEP_PALETTE, 1);
    if (image) {
        list[count++] = surfaceAttr(SURFACE_ATTR_IMAGE_TYPE, imageType);
    } else if (shared) {
        list[count++] = surfaceAttr(SURFACE_ATTR_SHARE_TYPE, sharedType);
    }
    return create(std::span<const SurfaceAttribute>(list.data(), count));
}
