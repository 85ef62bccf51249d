/*
 * Turns queued (group, variant) requests into loaded images, and draws or measures single modules
 * from them. The loader hands a request back to the bank, which reads the group, counts its image
 * modules as used and marks those whose image half is absent; once the queue is empty, a separate
 * pass loads the marked images within a time budget. The use counts decide when an unloaded
 * variant's images can go. init has to come first, as it sizes the counts, group slots and pending
 * set. The walker's queries share one set of bounds, one probe and one result module.
 */
#include "game/sprites/sprite_bank.h"

#include <algorithm>

#include "core/io/u32_table.h"
#include "core/resources/typed_resources.h"
#include "game/sprites/bank_resources.h"
#include "graphics/draw/render_context.h"
#include "graphics/draw/shapes.h"
#include "graphics/pixels/surface.h"
#include "graphics/pixels/surface_resource.h"

namespace {

// Scales and matrix offsets are 16.16 fixed point, so this is a scale of one.
constexpr std::int32_t FIXED_ONE = 0x10000;
constexpr std::uint32_t OPAQUE_ALPHA = 0xff000000;
constexpr std::int16_t BOUNDS_MIN_START = 32767;
constexpr std::int16_t BOUNDS_MAX_START = -32768;
// Mirror bits of a drawing transform and of an image variant: bit 0 vertical, bit 1 horizontal,
// bit 2 the swap of axes.
constexpr std::uint32_t TRANSFORM_MIRROR_V = 0x1;
constexpr std::uint32_t TRANSFORM_MIRROR_H = 0x2;
constexpr std::uint32_t TRANSFORM_SWAP = 0x4;

std::uint32_t surfaceKind() {
    RenderContext* context = getRenderContext();
    return context != nullptr ? context->getSurfaceKind() : 0;
}

// The image variant that draws a module of the stored orientation under the transform. An
// axes-swapped image has its mirrors exchanged, so the transform's two mirror bits trade places
// before they meet the stored orientation.
std::uint32_t imageVariant(std::uint32_t transform, std::uint32_t orientation) {
    const std::uint32_t s = orientation >> 2;
    // With orientation 4 (swapped) and transform 1 (vertical), s is 1: the vertical bit moves to
    // the horizontal place, giving 2, and 2 ^ 4 is variant 6. With an upright orientation s is 0
    // and the mirror bits stay where they are.
    return (((transform << s) & TRANSFORM_MIRROR_H) | ((transform >> s) & TRANSFORM_MIRROR_V) |
            (transform & TRANSFORM_SWAP)) ^
           orientation;
}

}  // namespace

// SpriteLoader.

SpriteLoader::SpriteLoader(SpriteBank& owner) : m_owner(owner) {}

void SpriteLoader::reset(std::int32_t imageModuleCount) {
    m_state = State::Idle;
    m_pending = BitSet(imageModuleCount);
    // A cursor at the end is what makes loadPendingImages wrap round to module 0.
    m_cursor = static_cast<std::uint16_t>(imageModuleCount);
}

bool SpriteLoader::enqueue(std::uint8_t group, std::uint8_t variant, const ScaleList& scales) {
    for (std::int32_t i = 0; i < m_groups.count(); ++i) {
        std::int32_t queuedGroup = -1;
        std::int32_t queuedVariant = -1;
        m_groups.get(i, queuedGroup);
        m_variants.get(i, queuedVariant);
        // A pair that is queued already keeps the scales of its first request; the new ones are
        // dropped.
        if (queuedGroup == group && queuedVariant == variant) return false;
    }
    if (m_state == State::Idle) m_state = State::Queued;
    m_groups.append(group);
    m_variants.append(variant);
    m_scales.push_back(scales);
    return true;
}

bool SpriteLoader::run(std::uint32_t budgetMs, bool& ok) {
    ok = true;
    // With a budget of 0 the image pass would return true without moving its cursor, and a caller
    // looping on the result would never finish.
    if (budgetMs == 0) {
        ok = false;
        return false;
    }
    if (m_state == State::Idle) return false;
    m_state = State::Running;
    if (m_groups.count() > 0) {
        // Served newest first.
        const std::int32_t last = m_groups.count() - 1;
        std::int32_t group = 0;
        std::int32_t variant = 0;
        // The request leaves all three lists before it is served, so a failed one is not tried
        // again by itself.
        m_groups.removeAt(last, group);
        m_variants.removeAt(last, variant);
        const ScaleList scales = std::move(m_scales.back());
        m_scales.pop_back();
        if (!m_owner.loadVariant(static_cast<std::uint8_t>(group), static_cast<std::uint8_t>(variant),
                                 scales)) {
            // The state stays Running and older requests stay queued, so a later call carries on
            // with them.
            ok = false;
            return false;
        }
        // One call serves one request, whatever the budget; the images it marked wait for calls
        // that find the queue empty.
        if (m_groups.count() > 0 || hasPending()) return true;
        m_state = State::Idle;
        return false;
    }
    if (loadPendingImages(budgetMs)) return true;
    m_state = State::Idle;
    return false;
}

bool SpriteLoader::loadPendingImages(std::uint32_t budgetMs) {
    const std::uint16_t moduleCount = m_owner.imageModuleCount();
    // The cursor survives between calls, so a pass cut short by the budget resumes where it
    // stopped; a finished one starts over.
    if (m_cursor >= moduleCount) m_cursor = 0;
    const std::uint32_t start = getTickCountMs();
    std::uint32_t elapsed = 0;
    while (m_cursor < moduleCount) {
        // Tested before each module with elapsed starting at 0, so every call with work left
        // handles at least one module. A slow image can overrun the budget, since loading it is
        // not interrupted.
        if (elapsed >= budgetMs) return true;
        if (m_pending.test(m_cursor)) {
            m_owner.loadModuleImage(m_cursor);
            m_pending.clear(m_cursor);
        }
        // The unsigned difference stays right when the tick count wraps past zero.
        elapsed = getTickCountMs() - start;
        ++m_cursor;
    }
    return false;
}

// SpriteBank.

SpriteBank::SpriteBank() : Service(SERVICE_SPRITE_BANK), m_loader(*this) {}

SpriteBank::~SpriteBank() {
    unloadAll();
}

SpriteBank* getSpriteBank() {
    return findOrCreateService<SpriteBank>(SERVICE_SPRITE_BANK);
}

void SpriteBank::init() {
    if (m_initialised) return;
    // Set before anything is read: a failed read is not repeated by the next init, only after
    // unloadAll has cleared the flag.
    m_initialised = true;
    // Without the index there is nothing to read: the bank stays empty, every group unloadable.
    if (Resource* index = acquireSpriteResource(RES_SPRITE_BANK_INDEX)) {
        if (const U32Table* table = payloadOf<U32TableResource>(index)) {
            m_bankDataId = table->get(SPRITE_INDEX_BANK_DATA);
            m_firstGroupId = table->get(SPRITE_INDEX_FIRST_GROUP);
            // The surface kind is looked at here only, so the image ids stay tied to the kind in
            // use when init ran.
            m_imageIdBase = table->get(surfaceKind() == SURFACE_KIND_SOFTWARE ? SPRITE_INDEX_IMAGES_SOFTWARE
                                                                              : SPRITE_INDEX_IMAGES_OTHER);
        }
        // The ids have been copied out by now; the table must not be used past this point.
        releaseSpriteResource(RES_SPRITE_BANK_INDEX);
    }
    if (m_bankDataId != 0) {
        ResourceStream stream(m_bankDataId);
        readSpriteBankData(stream, m_data);
    }
    // These three sizes follow from the tables just read, which is why they come last. Counts are
    // indexed by image module number and group slots by group number.
    m_useCounts.assign(m_data.imageModules.size(), 0);
    m_groups.clear();
    m_groups.resize(m_data.groupCount);
    m_loader.reset(static_cast<std::int32_t>(m_data.imageModules.size()));
}

void SpriteBank::requestGroup(std::uint8_t groupNumber, std::uint8_t variantNumber) {
    // A group can be in memory while this variant of it is not, so the variant's own flag decides.
    const SpriteVariant* loaded = variant(groupNumber, variantNumber);
    if (loaded != nullptr && loaded->loaded) return;
    m_loader.enqueue(groupNumber, variantNumber, ScaleList{});
}

void SpriteBank::loadGroupAtOnce(std::uint8_t group, std::uint8_t variant) {
    requestGroup(group, variant);
    bool ok = true;
    // Each turn serves one request or one slice of the image pass. The loop also ends on a failed
    // request and ok is not passed on, so a caller that needs to know checks the variant's loaded
    // flag.
    while (continueLoading(SPRITE_LOAD_BUDGET_MS, ok)) {
    }
}

bool SpriteBank::continueLoading(std::uint32_t budgetMs, bool& ok) {
    return m_loader.run(budgetMs, ok);
}

void SpriteBank::unloadGroup(std::uint8_t groupNumber, std::uint8_t variantNumber) {
    if (groupNumber >= m_groups.size() || m_groups[groupNumber] == nullptr) return;
    SpriteGroup& loaded = *m_groups[groupNumber];
    if (variantNumber >= loaded.variants.size()) return;
    // The group is freed only when this call released something and no other variant is loaded.
    // Pointers obtained from group or variant for it are invalid afterwards.
    if (releaseVariant(loaded.variants[variantNumber]) && !anyVariantLoaded(loaded))
        m_groups[groupNumber].reset();
}

void SpriteBank::unloadAll() {
    if (!m_initialised) return;
    // Images go back to the resource manager while their records still exist. This also zeroes the
    // use counts, so the groups can be dropped without releasing their variants one by one.
    releaseAllImages();
    freeGroups();
    m_groups.clear();
    m_data = SpriteBankData{};
    m_useCounts.clear();
    m_initialised = false;
}

const SpriteGroup* SpriteBank::group(std::uint32_t index) const {
    return index < m_groups.size() ? m_groups[index].get() : nullptr;
}

const SpriteVariant* SpriteBank::variant(std::uint32_t groupNumber, std::uint32_t variantNumber) const {
    const SpriteGroup* loaded = group(groupNumber);
    return loaded != nullptr ? loaded->variant(variantNumber) : nullptr;
}

bool SpriteBank::loadVariant(std::uint8_t groupNumber, std::uint8_t variantNumber, const ScaleList& scales) {
    // The group has to be read first, since only then is the number of its variants known.
    if (!loadGroup(groupNumber)) return false;
    SpriteGroup& loaded = *m_groups[groupNumber];
    if (variantNumber >= loaded.variants.size()) {
        // A variant the group does not have loads nothing; a group that was read for it alone goes.
        if (!anyVariantLoaded(loaded)) m_groups[groupNumber].reset();
        return false;
    }
    acquireVariant(loaded.variants[variantNumber], scales);
    return true;
}

bool SpriteBank::loadGroup(std::uint8_t groupNumber) {
    if (groupNumber >= m_groups.size()) return false;
    if (m_groups[groupNumber] != nullptr) return true;
    ResourceStream stream(m_firstGroupId + groupNumber);
    if (stream.hasError()) return false;
    // Read into a separate object and stored only when complete, so a broken group leaves its slot
    // null and never shows up half filled.
    auto loaded = std::make_unique<SpriteGroup>();
    if (!readSpriteGroup(stream, groupLimitsOf(m_data), *loaded)) return false;
    m_groups[groupNumber] = std::move(loaded);
    return true;
}

void SpriteBank::acquireVariant(SpriteVariant& used, const ScaleList& scales) {
    // Scales are merged even for a variant that is loaded already, but its modules are not counted
    // again: a variant adds at most one use to each module, which releaseVariant later takes back.
    used.mergeScales(scales);
    if (used.loaded) return;
    used.loaded = true;
    for (std::int32_t m = 0; m < used.imageModules.bitCount(); ++m) {
        if (!used.imageModules.test(m)) continue;
        const ImageModule& module = m_data.imageModules[static_cast<std::size_t>(m)];
        SpriteImage& image = m_data.images[module.image];
        ++m_useCounts[static_cast<std::size_t>(m)];
        // Merged before the image is loaded, because addVariant makes the scaled copies from the
        // list as it stands at that moment.
        image.mergeScales(scales);
        if (image.hasOrientation(module.orientation)) continue;
        // Orientations of one half share a surface and differ only in how it is flipped. If the
        // half is there, noting the orientation is enough; otherwise the image pass has to load
        // it.
        if (!image.hasHalf(halfOfOrientation(module.orientation))) {
            m_loader.markPending(m);
        } else {
            image.addVariant(module.orientation, std::nullopt);
        }
    }
}

void SpriteBank::loadModuleImage(std::int32_t m) {
    const ImageModule& module = m_data.imageModules[static_cast<std::size_t>(m)];
    SpriteImage& image = m_data.images[module.image];
    const ImageHalf half = halfOfOrientation(module.orientation);
    // Another pending module of the same image may have loaded this half earlier in the pass.
    // Acquiring it again would take a reference that no entry records.
    if (image.hasHalf(half)) {
        image.addVariant(module.orientation, std::nullopt);
        return;
    }
    // Image 5 with its axes swapped has the id m_imageIdBase + 11, and upright m_imageIdBase + 10.
    const std::uint32_t id = m_imageIdBase + 2U * module.image + (half == ImageHalf::Swapped ? 1U : 0U);
    Resource* resource = acquireSpriteResource(id);
    Surface* surface = payloadOf<ImageResource>(resource);
    // A resource that is not an image is not kept: its entry holds no surface to release.
    if (resource != nullptr && surface == nullptr) releaseSpriteResource(id);
    // An entry is added even when the surface is null. It fills the half's list, and lookup then
    // returns no surface, so the module draws nothing.
    image.addVariant(module.orientation, SpriteImageEntry{surface, id});
}

bool SpriteBank::releaseVariant(SpriteVariant& used) {
    // False tells unloadGroup that nothing changed, and keeps a second release from lowering the
    // counts twice.
    if (!used.loaded) return false;
    used.loaded = false;
    for (std::int32_t m = 0; m < used.imageModules.bitCount(); ++m) {
        if (!used.imageModules.test(m) || m_useCounts[static_cast<std::size_t>(m)] <= 0) continue;
        // Other loaded variants still use the module, so its image stays.
        if (--m_useCounts[static_cast<std::size_t>(m)] != 0) continue;
        // If the image was still waiting to be loaded, nobody needs it now.
        m_loader.clearPending(m);
        const ImageModule& module = m_data.imageModules[static_cast<std::size_t>(m)];
        // Two modules can show the same image in the same orientation. If modules 3 and 7 do and
        // only 3 falls to 0, the orientation stays for 7. The count must be lowered before this
        // test, as the scan does not skip the released module itself.
        if (!orientationInUse(module)) m_data.images[module.image].removeVariant(module.orientation);
    }
    return true;
}

bool SpriteBank::orientationInUse(const ImageModule& released) const {
    for (std::size_t m = 0; m < m_data.imageModules.size(); ++m) {
        const ImageModule& other = m_data.imageModules[m];
        if (m_useCounts[m] > 0 && other.image == released.image && other.orientation == released.orientation)
            return true;
    }
    return false;
}

void SpriteBank::releaseAllImages() {
    std::fill(m_useCounts.begin(), m_useCounts.end(), 0);
    for (SpriteImage& image : m_data.images) image.releaseAll();
}

void SpriteBank::freeGroups() {
    for (std::unique_ptr<SpriteGroup>& loaded : m_groups) loaded.reset();
}

bool SpriteBank::anyVariantLoaded(const SpriteGroup& loaded) const {
    return std::any_of(loaded.variants.begin(), loaded.variants.end(),
                       [](const SpriteVariant& v) { return v.loaded; });
}

// Module queries.

bool SpriteBank::isBoxModule(std::uint32_t module) const {
    // Module numbers run through the image modules first and the rect modules after them: with 10
    // image modules, module 12 is rect module 2. The queries and drawModule below split numbers
    // the same way.
    const std::size_t images = m_data.imageModules.size();
    return module >= images && module < moduleCount() && m_data.rectModules[module - images].isBox();
}

std::uint8_t SpriteBank::moduleKind(std::uint32_t module) const {
    const std::size_t images = m_data.imageModules.size();
    if (module < images) return m_data.imageModules[module].kind;
    return module < moduleCount() ? m_data.rectModules[module - images].kind : 0;
}

void SpriteBank::moduleSize(std::uint32_t module, std::int32_t& width, std::int32_t& height) const {
    width = 0;
    height = 0;
    const std::size_t images = m_data.imageModules.size();
    if (module < images) {
        const ImageModule& image = m_data.imageModules[module];
        // The size comes from the loaded surface, unscaled, so it is 0 by 0 until the image half
        // has been loaded.
        m_data.images[image.image].baseSize(image.orientation, width, height);
    } else if (module < moduleCount()) {
        width = m_data.rectModules[module - images].width;
        height = m_data.rectModules[module - images].height;
    }
}

std::span<const ModulePlacement> SpriteBank::resolveModule(std::uint32_t groupNumber,
                                                           std::uint32_t variantNumber, std::uint16_t key) {
    // The key standing for itself is the default, and every path without a substitution returns
    // just this entry.
    m_placements[0] = {key, 0, 0};
    const SpriteVariant* used = variant(groupNumber, variantNumber);
    if (used == nullptr || used->substitutionTable >= m_data.substitutionTables.size())
        return {m_placements.data(), 1};
    const SubstitutionEntry* entry = m_data.substitutionTables[used->substitutionTable].find(key);
    if (entry == nullptr) return {m_placements.data(), 1};
    const ModulePlacement replacement{entry->replacement, entry->dx, entry->dy};
    switch (entry->mode) {
        case SubstitutionMode::Replace:
            m_placements[0] = replacement;
            return {m_placements.data(), 1};
        case SubstitutionMode::Above:
            // The order of the span is bottom to top. Key 40 with replacement 90 at dx 2 gives
            // {40, 0, 0}, {90, 2, 0} here, and the reverse order for Beneath.
            m_placements[1] = replacement;
            return {m_placements.data(), 2};
        case SubstitutionMode::Beneath:
            m_placements[1] = m_placements[0];
            m_placements[0] = replacement;
            return {m_placements.data(), 2};
    }
    // Reached only by a mode outside the three cases; the key then stands alone.
    return {m_placements.data(), 1};
}

void SpriteBank::drawModule(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                            std::uint32_t module, std::uint8_t transform, std::uint16_t percent,
                            std::int32_t scale) {
    const std::size_t images = m_data.imageModules.size();
    // An image module takes its size from its surface; a rect module is drawn at the width and
    // height passed in, not at its stored size, and ignores transform and scale. Box modules draw
    // nothing.
    if (module < images) {
        drawModuleImage(m_originX + x, m_originY + y, m_data.imageModules[module], transform, percent, scale);
    } else if (module < moduleCount() && !m_data.rectModules[module - images].isBox()) {
        drawModuleRect(m_originX + x, m_originY + y, width, height, m_data.rectModules[module - images],
                       percent);
    }
}

void SpriteBank::drawModuleImage(std::int32_t left, std::int32_t top, const ImageModule& module,
                                 std::uint8_t transform, std::uint16_t percent, std::int32_t scale) {
    RenderContext* context = getRenderContext();
    const SpriteImageView view =
        m_data.images[module.image].lookup(imageVariant(transform, module.orientation), percent);
    // The half the module's orientation did not load has no copy to draw.
    if (context == nullptr || view.surface == nullptr) return;
    // A scaled copy is drawn as it is.
    const std::int32_t k = view.scaled ? FIXED_ONE : scale;
    context->pushMatrix();
    // Pixels become 16.16 here: a left of 5 is passed as 0x50000.
    context->translate(left << 16, top << 16);
    if (k != FIXED_ONE) context->scale(k, k);
    context->drawImage(view.surface, view.flip, nullptr);
    context->popMatrix();
}

void SpriteBank::drawModuleRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                                const RectModule& rect, std::uint16_t percent) {
    // The top-left corner stays put and only the size follows percent, rounded toward zero. At
    // half of SCALE_PERCENT_BASE a width of 25 becomes 12. The alpha bits are forced on, whatever
    // the stored colour has there.
    drawShape(left, top, left + width * percent / SCALE_PERCENT_BASE,
              top + height * percent / SCALE_PERCENT_BASE,
              static_cast<std::uint32_t>(rect.color) | OPAQUE_ALPHA, PRIM_RECTS);
}

// Walker support.

void SpriteBank::setDrawTarget(std::int16_t x, std::int16_t y) {
    m_originX = x;
    m_originY = y;
}

void SpriteBank::resetBounds() {
    // Minimum and maximum start inverted, so the first rectangle added replaces both.
    m_minX = BOUNDS_MIN_START;
    m_minY = BOUNDS_MIN_START;
    m_maxX = BOUNDS_MAX_START;
    m_maxY = BOUNDS_MAX_START;
}

void SpriteBank::addBounds(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    // After a reset, adding x 10 and w 30 gives a minimum of 10 and a maximum of 40; adding x 0
    // and w 5 then moves only the minimum.
    m_minX = static_cast<std::int16_t>(std::min<std::int32_t>(m_minX, x));
    m_minY = static_cast<std::int16_t>(std::min<std::int32_t>(m_minY, y));
    m_maxX = static_cast<std::int16_t>(std::max<std::int32_t>(m_maxX, x + w));
    m_maxY = static_cast<std::int16_t>(std::max<std::int32_t>(m_maxY, y + h));
}

void SpriteBank::getBounds(std::int16_t offsetX, std::int16_t offsetY, Rect16& out) const {
    out.x = static_cast<std::int16_t>(offsetX + m_minX);
    out.y = static_cast<std::int16_t>(offsetY + m_minY);
    // With nothing added since resetBounds the difference is -65535, which is 1 in 16 bits, so an
    // empty result cannot be told by a width of 0.
    out.w = static_cast<std::int16_t>(m_maxX - m_minX);
    out.h = static_cast<std::int16_t>(m_maxY - m_minY);
}

void SpriteBank::setBox(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t module) {
    // Replaces the gathered bounds instead of widening them. getBox reads the same four fields, so
    // a resetBounds or addBounds in between changes its answer.
    m_minX = static_cast<std::int16_t>(x);
    m_minY = static_cast<std::int16_t>(y);
    m_maxX = static_cast<std::int16_t>(x + w);
    m_maxY = static_cast<std::int16_t>(y + h);
    m_resultModule = module;
}

std::int32_t SpriteBank::getBox(std::int16_t offsetX, std::int16_t offsetY, Rect16& out) const {
    getBounds(offsetX, offsetY, out);
    return m_resultModule;
}

void SpriteBank::hitTestModule(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                               std::int32_t module) {
    // The edges are exclusive: a module from 0 to 10 is not hit by a probe starting at 10. A miss
    // writes nothing and a later hit overwrites an earlier one, so the last overlapping module
    // wins and the caller sets the starting value.
    if (x < m_probe.x + m_probe.width && m_probe.x < x + w && y < m_probe.y + m_probe.height &&
        m_probe.y < y + h)
        m_resultModule = module;
}

void SpriteBank::pickModule(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t kind,
                            std::int32_t module) {
    // Overwrites the probe and the wanted kind that the search was given; both must be set again
    // before another search.
    m_probe = {x, y, w, h};
    m_wantedKind = kind;
    m_resultModule = module;
}
