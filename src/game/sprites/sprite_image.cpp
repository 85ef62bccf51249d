// The bank's per-image records and the scaled copies made of them at load time.
#include <cinttypes>
#include <cstdio>
#include <utility>

#include "core/io/memory_input_stream.h"
#include "core/resources/resource_manager.h"
#include "game/sprites/bank_resources.h"
#include "game/sprites/sprite_set.h"
#include "graphics/display/graphics_service.h"
#include "graphics/draw/render_context.h"
#include "graphics/draw/shapes.h"
#include "graphics/pixels/surface.h"
#include "graphics/pixels/surface_resource.h"

namespace {

// The orientation mask has one bit per orientation: 0 to 3 are upright, 4 to 7 have their axes
// swapped.
constexpr std::uint32_t HALF_UPRIGHT_BITS = 0x0f;
constexpr std::uint32_t HALF_SWAPPED_BITS = 0xf0;
// The fill under a scaled copy, so that what the scaled image leaves uncovered stays transparent.
constexpr std::uint32_t SCALED_COPY_KEY = 0x00ff00ff;

constexpr std::uint32_t halfBits(ImageHalf half) {
    return half == ImageHalf::Upright ? HALF_UPRIGHT_BITS : HALF_SWAPPED_BITS;
}

// The drawImage flip code of an image variant's mirror bits (bit 0 vertical, bit 1 horizontal).
// In the axes-swapped image the two mirrors trade places.
std::uint32_t flipCode(std::uint32_t variant) {
    // Variant 5 is vertical and swapped, so it gives FLIP_X, while variant 1, upright, gives
    // FLIP_Y.
    const std::uint32_t vertical = variant & 1U;
    const std::uint32_t horizontal = (variant >> 1) & 1U;
    if (halfOfOrientation(variant) == ImageHalf::Upright) return (vertical ? FLIP_Y : 0) | (horizontal ? FLIP_X : 0);
    return (vertical ? FLIP_X : 0) | (horizontal ? FLIP_Y : 0);
}

}  // namespace

SpriteImage::SpriteImage() = default;
SpriteImage::~SpriteImage() {
    releaseAll();
}
SpriteImage::SpriteImage(SpriteImage&&) noexcept = default;
SpriteImage& SpriteImage::operator=(SpriteImage&& other) noexcept {
    // Without this check, assigning an image to itself would release the very surfaces it is meant
    // to keep.
    if (this != &other) {
        // The surfaces held so far must go back to the resource manager before their entries are
        // overwritten.
        releaseAll();
        m_tag = other.m_tag;
        m_reserved = other.m_reserved;
        m_orientationMask = std::exchange(other.m_orientationMask, 0);
        m_halves = std::move(other.m_halves);
        // The source ends with empty lists, so its destructor does not release what now belongs to
        // this image.
        for (EntryList& list : other.m_halves) list.clear();
        m_scales = std::move(other.m_scales);
    }
    return *this;
}

bool SpriteImage::addVariant(std::uint32_t orientation, std::optional<SpriteImageEntry> entry) {
    if (orientation >= ORIENTATION_COUNT) return false;
    EntryList& list = listOf(halfOfOrientation(orientation));
    // The entry is taken only when the half is empty; for a half already loaded it is ignored, and
    // the reference it stands for stays with the caller. With no entry, only the orientation bit
    // is set.
    if (list.empty() && entry.has_value()) {
        list.push_back(std::make_unique<SpriteImageEntry>(*entry));
        // Slot i of the list belongs to scale i, with the image as loaded in slot 0. A copy that
        // could not be made is stored as null, so the later slots keep their numbers.
        for (std::int32_t i = 1; i < m_scales.count(); ++i) list.push_back(makeScaledImage(*entry, m_scales[i]));
    }
    const std::uint8_t bit = static_cast<std::uint8_t>(1U << orientation);
    // True only when the orientation is new to this image, whether or not a surface was stored.
    const bool added = (m_orientationMask & bit) == 0;
    m_orientationMask |= bit;
    return added;
}

bool SpriteImage::removeVariant(std::uint32_t orientation) {
    if (orientation >= ORIENTATION_COUNT) return false;
    m_orientationMask &= static_cast<std::uint8_t>(~(1U << orientation));
    const ImageHalf half = halfOfOrientation(orientation);
    // With orientations 0 and 2 in the mask, removing 0 leaves 0x04 and the surfaces stay;
    // removing 2 as well clears the upright bits and releases them.
    if ((m_orientationMask & halfBits(half)) != 0) return true;
    releaseHalf(half);
    return false;
}

void SpriteImage::releaseAll() {
    m_orientationMask = 0;
    releaseHalf(ImageHalf::Upright);
    releaseHalf(ImageHalf::Swapped);
}

void SpriteImage::releaseHalf(ImageHalf half) {
    EntryList& list = listOf(half);
    for (const std::unique_ptr<SpriteImageEntry>& entry : list) {
        // The base and its scaled copies are each given back under their own id. An entry without
        // a surface holds no reference, so releasing its id would take one from somebody else.
        if (entry != nullptr && entry->surface != nullptr) releaseSpriteResource(entry->resourceId);
    }
    // The swap frees the list's memory too, and leaves it empty, which is how addVariant knows
    // that the half has to be filled again.
    EntryList().swap(list);
}

SpriteImageView SpriteImage::lookup(std::uint32_t variant, std::uint16_t percent) const {
    variant &= ORIENTATION_COUNT - 1;
    const EntryList& list = listOf(halfOfOrientation(variant));
    SpriteImageView view;
    // Set before the early return, but of use only together with a surface.
    view.flip = flipCode(variant);
    if (list.empty()) return view;
    // A scale without a copy of its own (not in the list, merged after the half was loaded, or a
    // copy that could not be made) draws the image as loaded, scaled while drawing.
    std::int32_t index = m_scales.count() > 1 ? m_scales.indexOf(percent) : 0;
    if (index < 0 || index >= static_cast<std::int32_t>(list.size()) || list[static_cast<std::size_t>(index)] == nullptr)
        index = 0;
    const SpriteImageEntry* entry = list[static_cast<std::size_t>(index)].get();
    view.surface = entry != nullptr ? entry->surface : nullptr;
    // Tells the drawing code that the size is already applied; for slot 0 it has to scale by
    // itself.
    view.scaled = index != 0;
    return view;
}

bool SpriteImage::baseSize(std::uint32_t orientation, std::int32_t& width, std::int32_t& height) const {
    width = 0;
    height = 0;
    const EntryList& list = listOf(halfOfOrientation(orientation & (ORIENTATION_COUNT - 1)));
    // Slot 0 is the unscaled base, so the size does not depend on which scales were merged.
    if (list.empty() || list.front() == nullptr || list.front()->surface == nullptr) return false;
    return list.front()->surface->getSize(width, height);
}

void SpriteImage::mergeScales(const ScaleList& list) {
    m_scales.merge(list);
}

namespace {

// The copy's surface, registered under the id; null when it could not be made.
Surface* createCopySurface(std::uint32_t id, std::int32_t width, std::int32_t height, PixelFormat baseFormat) {
    ResourceManager* manager = spriteResourceManager();
    RenderContext* context = getRenderContext();
    if (manager == nullptr || context == nullptr) return nullptr;
    const bool directDraw = context->getSurfaceKind() == SURFACE_KIND_DIRECTDRAW;
    const std::uint32_t type = directDraw ? RES_TYPE_SURFACE_DD_2 : RES_TYPE_SURFACE_SW_1;
    const std::uint32_t format = directDraw ? static_cast<std::uint32_t>(baseFormat) : 0;

    std::unique_ptr<Resource> resource;
    // The handler factory makes an empty resource of the wanted type, which the attribute stream
    // built below then sizes.
    if (manager->handlerFactory() == nullptr || !manager->handlerFactory()->create(type, resource)) return nullptr;
    // Pairs of attribute and value, closed by the end mark. The base's pixel format is passed on
    // only for DirectDraw surfaces.
    const std::uint32_t words[] = {SURFACE_ATTR_COLOR_FORMAT, format,
                                   SURFACE_ATTR_OPTION,       0,
                                   SURFACE_ATTR_WIDTH,        static_cast<std::uint32_t>(width),
                                   SURFACE_ATTR_HEIGHT,       static_cast<std::uint32_t>(height),
                                   SURFACE_ATTR_END};
    std::uint8_t bytes[sizeof(words)];
    for (std::size_t i = 0; i < std::size(words); ++i) {
        // Written lowest byte first, whatever the byte order of the machine: 0x0140 becomes 40 01
        // 00 00.
        for (std::size_t b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<std::uint8_t>(words[i] >> (8 * b));
    }
    MemoryInputStream stream;
    stream.attach(bytes, sizeof(bytes));
    Resource* added = nullptr;
    if (loadAndAddResource(std::move(resource), id, &stream, type, added) == ResourceResult::Failed) return nullptr;
    Surface* surface = payloadOf<ImageResource>(added);
    // Without a surface no entry would record the id, so the reference is given back here, where
    // it is still known.
    if (surface == nullptr) manager->releaseById(id);
    return surface;
}

// Draws the base into the copy, which is current for the time of it.
void drawScaledCopy(Surface& base, Surface& copy, std::int32_t width, std::int32_t height, std::uint16_t percent) {
    GraphicsService* graphics = getGraphicsService();
    RenderContext* context = getRenderContext();
    if (graphics == nullptr || context == nullptr) return;
    // Remembered because copies are made in the middle of loading, when another surface may be
    // current; it is made current again at the end.
    Surface* previous = graphics->getCurrentSurface();
    copy.makeCurrent();
    graphics->beginFrame(0);
    context->attachTarget();
    // The fill comes before the image and covers the whole copy, so no pixel keeps undefined
    // contents.
    drawShape(0, 0, width, height, SCALED_COPY_KEY, PRIM_RECTS);
    context->setClip(0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height));
    context->pushMatrix();
    if (percent != SCALE_PERCENT_BASE) {
        // Percent becomes a 16.16 factor: half of SCALE_PERCENT_BASE gives 0x8000.
        const std::int32_t s = (static_cast<std::int32_t>(percent) << 16) / SCALE_PERCENT_BASE;
        context->scale(s, s);
    }
    context->drawImage(&base, FLIP_NONE, nullptr);
    context->popMatrix();
    // Undone in the reverse order of the setup: matrix, target, frame, then the current surface.
    context->detachTarget();
    graphics->endFrame();
    if (previous != nullptr) previous->makeCurrent();
}

}  // namespace

std::unique_ptr<SpriteImageEntry> makeScaledImage(const SpriteImageEntry& base, std::uint16_t percent) {
    if (base.surface == nullptr) return nullptr;
    std::int32_t w = 0;
    std::int32_t h = 0;
    if (!base.surface->getSize(w, h)) return nullptr;
    // Rounded toward zero: a 25 pixel width at half of SCALE_PERCENT_BASE gives 12. An image that
    // shrinks to nothing gets no copy, and lookup falls back to the base.
    const std::int32_t width = percent * w / SCALE_PERCENT_BASE;
    const std::int32_t height = percent * h / SCALE_PERCENT_BASE;
    if (width <= 0 || height <= 0) return nullptr;

    // Named for the base surface it was drawn from.
    char name[40];
    // The prefix has 14 characters and a 64-bit address at most 20 digits, so with the terminator
    // the name fits in 35 bytes.
    std::snprintf(name, sizeof(name), "sg_cache_surf_%" PRIuPTR, reinterpret_cast<std::uintptr_t>(base.surface));
    const std::uint32_t id = resourceIdForName(name);
    Surface* copy = createCopySurface(id, width, height, base.surface->getFormat());
    if (copy == nullptr) return nullptr;
    drawScaledCopy(*base.surface, *copy, width, height, percent);
    // The entry keeps the id because releaseHalf gives the copy back by it.
    return std::make_unique<SpriteImageEntry>(SpriteImageEntry{copy, id});
}
