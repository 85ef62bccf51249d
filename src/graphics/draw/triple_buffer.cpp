/*
 * Finds or builds the off-screen surface that fits the orientation of the current surface. The
 * lookup goes by name and falls back to creation, which writes the wanted size into a small
 * attribute block in memory and runs it through the ordinary resource loader. Both paths take the
 * name from the same size query, so what one registers the other finds.
 */
#include "graphics/draw/triple_buffer.h"

#include <array>
#include <cstdint>
#include <memory>

#include "core/io/memory_input_stream.h"
#include "core/resources/resource_manager.h"
#include "core/runtime/engine.h"
#include "graphics/draw/render_context.h"
#include "graphics/pixels/surface.h"
#include "graphics/pixels/surface_display.h"
#include "graphics/pixels/surface_resource.h"

namespace {

// Key, value pairs and the closing key, as an image resource stores them.
constexpr std::size_t kAttributeWords = 9;
constexpr std::size_t kWordBytes = sizeof(std::uint32_t);
constexpr std::uint32_t kBitsPerByte = 8;

ResourceManager* resourceManager() {
    Engine* engine = Engine::current();
    return engine != nullptr ? engine->m_resourceManager.get() : nullptr;
}

// The size of the graphics service's current surface, 0 x 0 without one.
void currentSize(std::int32_t& width, std::int32_t& height) {
    width = height = 0;
    SurfaceDisplay* display = surfaceDisplay();
    Surface* current = display != nullptr ? display->getCurrentSurface() : nullptr;
    // Both sides are zeroed again, so a failed query cannot leave half a size behind.
    if (current == nullptr || !current->getSize(width, height)) width = height = 0;
}

const char* nameFor(std::int32_t width, std::int32_t height) {
    // Only a width greater than the height counts as landscape; a square, and the 0 x 0 of a
    // missing surface, take the portrait name.
    return height < width ? TRIPLE_BUFFER_LANDSCAPE_NAME : TRIPLE_BUFFER_PORTRAIT_NAME;
}

// Little-endian, as the resource's reader takes the words.
void putWord(std::array<std::uint8_t, kAttributeWords * kWordBytes>& bytes, std::size_t index,
             std::uint32_t value) {
    // Shifting gives the same byte order on any host. The width 320 (0x140) at index 5 fills bytes
    // 20 to 23 with 40 01 00 00.
    for (std::size_t i = 0; i < kWordBytes; ++i) {
        bytes[index * kWordBytes + i] = static_cast<std::uint8_t>(value >> (kBitsPerByte * i));
    }
}

}  // namespace

Surface* createTripleBufferSurface() {
    ResourceManager* manager = resourceManager();
    if (manager == nullptr) return nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    currentSize(width, height);
    RenderContext* context = getRenderContext();
    // The software type also serves when there is no render context.
    const std::uint32_t type = context != nullptr && context->getSurfaceKind() == SURFACE_KIND_DIRECTDRAW
                                   ? RES_TYPE_SURFACE_DD_2
                                   : RES_TYPE_SURFACE_SW_1;
    ResourceHandlerFactory* factory = manager->handlerFactory();
    std::unique_ptr<Resource> resource;
    if (factory == nullptr || !factory->create(type, resource)) return nullptr;

    // The screen's format (0 chooses it) and size.
    const std::uint32_t words[kAttributeWords] = {
        SURFACE_ATTR_COLOR_FORMAT, 0,
        SURFACE_ATTR_OPTION,       0,
        SURFACE_ATTR_WIDTH,        static_cast<std::uint32_t>(width),
        SURFACE_ATTR_HEIGHT,       static_cast<std::uint32_t>(height),
        SURFACE_ATTR_END};
    std::array<std::uint8_t, kAttributeWords * kWordBytes> bytes{};
    for (std::size_t i = 0; i < kAttributeWords; ++i) putWord(bytes, i, words[i]);
    // The stream is declared after the byte array, so the array outlives it.
    MemoryInputStream stream;
    stream.attach(bytes.data(), static_cast<std::uint32_t>(bytes.size()));

    // The outcome is read from this pointer, which stays null unless the load sets it. Ownership
    // of the new resource passes to the load call.
    Resource* added = nullptr;
    loadAndAddResource(std::move(resource), resourceIdForName(nameFor(width, height)), &stream, type, added);
    return payloadOf<ImageResource>(added);
}

Surface* getTripleBufferSurface() {
    ResourceManager* manager = resourceManager();
    if (manager == nullptr) return nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    currentSize(width, height);
    Resource* found = nullptr;
    // The name tells only the orientation, so a surface found here is returned without comparing
    // its size with the current one.
    if (manager->findByName(nameFor(width, height), found)) return payloadOf<ImageResource>(found);
    return createTripleBufferSurface();
}
