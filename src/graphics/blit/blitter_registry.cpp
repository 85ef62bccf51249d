/*
 * Keeps the blitters as a list of entries and answers a request key with the routine of the first
 * entry that matches. registerSoftwareBlitters fills the registry service from two constant
 * tables, one for drawing and one for row conversion, and findBlitter searches the list in the
 * order of registration. Registration therefore has to come before the first lookup, and an
 * earlier entry wins over a later one that matches the same key.
 */
#include "graphics/blit/blitter_registry.h"

#include <array>

#include "graphics/blit/blitters.h"
#include "graphics/blit/row_converters.h"

bool BlitterEntry::matches(const BlitterKey& key) const {
    // The either mode widens an entry, not a request: such an entry takes requests with mode 0 or
    // 1 but refuses BLIT_KEY_COLOR, which is 2.
    const bool keyModeMatches =
        keyMode == key.keyMode || (keyMode == BLIT_KEY_EITHER && key.keyMode == BLIT_KEY_NONE);
    // An entry whose source is pf::unknown takes any source format, which lets one line or fill
    // routine serve all colour formats. The other fields have to be equal.
    return kind == key.kind && dstFormat == key.dstFormat && alphaTest == key.alphaTest &&
           blendKey == key.blendKey && (srcFormat == pf::unknown || srcFormat == key.srcFormat) &&
           keyModeMatches;
}

BlitterRegistry::BlitterRegistry() : Service(SERVICE_BLITTER_REGISTRY) {}

BlitterRegistry::~BlitterRegistry() = default;

void BlitterRegistry::add(const BlitterEntry& entry) {
    m_entries.push_back(entry);
}

// The result points at the registry's own entry, not at a copy. findBlitter takes the routine out
// of it at once and keeps no pointer.
const BlitterEntry* BlitterRegistry::find(const BlitterKey& key) const {
    for (const BlitterEntry& entry : m_entries) {
        if (entry.matches(key)) return &entry;
    }
    return nullptr;
}

BlitterRegistry* getBlitterRegistry() {
    return findOrCreateService<BlitterRegistry>(SERVICE_BLITTER_REGISTRY);
}

void registerBlitter(PixelFormat srcFormat, PixelFormat dstFormat, std::uint32_t keyMode,
                     std::uint32_t alphaTest, std::uint32_t blendKey, std::uint32_t kind,
                     BlitRoutine routine) {
    if (BlitterRegistry* registry = getBlitterRegistry()) {
        registry->add({srcFormat, dstFormat, keyMode, alphaTest, blendKey, kind, routine});
    }
}

// key must not be null: it carries the request in and the routine out. The routine is overwritten
// on failure too, with null, so a key used for several lookups can't keep the routine of an
// earlier one.
bool findBlitter(BlitterKey* key) {
    const BlitterRegistry* registry = getBlitterRegistry();
    const BlitterEntry* entry = registry != nullptr ? registry->find(*key) : nullptr;
    key->routine = entry != nullptr ? entry->routine : nullptr;
    return entry != nullptr;
}

namespace {

constexpr std::uint32_t kTest = 1;
constexpr std::uint32_t kNoTest = 0;
// Blend keys are the function number plus one, so that function 0 stays distinct from BLEND_OFF:
// here the constant blend becomes 1 and the source alpha blend 3.
constexpr std::uint32_t kConstBlend = blendKeyFor(BlendFunc::ConstAlphaInvConstAlphaAdd);
constexpr std::uint32_t kAlphaBlend = blendKeyFor(BlendFunc::SrcAlphaInvSrcAlphaAdd);
constexpr PixelFormat kAnySource = pf::unknown;

// Each routine takes its own typed record, so an entry point made per routine gives them all the
// one BlitRoutine signature the table needs. That pointer is untyped, so the wrapper chosen in a
// row has to agree with the row's kind.
template <void (*Routine)(const BlitCopyArgs&)>
constexpr BlitRoutine copy = &blitEntryPoint<BlitCopyArgs, Routine>;
template <void (*Routine)(const BlitLineArgs&)>
constexpr BlitRoutine line = &blitEntryPoint<BlitLineArgs, Routine>;
template <void (*Routine)(const BlitFillArgs&)>
constexpr BlitRoutine fill = &blitEntryPoint<BlitFillArgs, Routine>;

// Copies, lines and fills, all into r5g6b5.
constexpr std::array<BlitterEntry, 15> kDrawing = {{
    {pf::r5g6b5, pf::r5g6b5, BLIT_KEY_NONE, kNoTest, BLEND_OFF, BLIT_COPY, copy<blitCopyR5G6B5>},
    {pf::r5g6b5, pf::r5g6b5, BLIT_KEY_COLOR, kNoTest, BLEND_OFF, BLIT_COPY, copy<blitCopyKeyedR5G6B5>},
    {pf::r5g6b5, pf::r5g6b5, BLIT_KEY_COLOR, kNoTest, kConstBlend, BLIT_COPY,
     copy<blitBlendConstKeyedR5G6B5>},
    {pf::a4r4g4b4, pf::r5g6b5, BLIT_KEY_NONE, kTest, BLEND_OFF, BLIT_COPY,
     copy<blitAlphaTestA4R4G4B4ToR5G6B5>},
    {pf::a8r8g8b8, pf::r5g6b5, BLIT_KEY_NONE, kTest, BLEND_OFF, BLIT_COPY,
     copy<blitAlphaTestA8R8G8B8ToR5G6B5>},
    {pf::a4r4g4b4, pf::r5g6b5, BLIT_KEY_NONE, kTest, kAlphaBlend, BLIT_COPY, copy<blitBlendA4R4G4B4ToR5G6B5>},
    {pf::p256x8r8g8b8, pf::r5g6b5, BLIT_KEY_NONE, kNoTest, BLEND_OFF, BLIT_COPY,
     copy<blitCopyPaletteToR5G6B5>},
    {pf::p256x8r8g8b8, pf::r5g6b5, BLIT_KEY_COLOR, kNoTest, BLEND_OFF, BLIT_COPY,
     copy<blitCopyPaletteKeyedToR5G6B5>},
    {pf::p256x8r8g8b8, pf::r5g6b5, BLIT_KEY_COLOR, kNoTest, kConstBlend, BLIT_COPY,
     copy<blitBlendConstPaletteKeyedToR5G6B5>},
    {kAnySource, pf::r5g6b5, BLIT_KEY_NONE, kNoTest, BLEND_OFF, BLIT_LINE, line<blitLineR5G6B5>},
    {kAnySource, pf::r5g6b5, BLIT_KEY_NONE, kTest, BLEND_OFF, BLIT_LINE, line<blitLineAlphaTestR5G6B5>},
    {kAnySource, pf::r5g6b5, BLIT_KEY_NONE, kTest, kAlphaBlend, BLIT_LINE, line<blitLineBlendR5G6B5>},
    {kAnySource, pf::r5g6b5, BLIT_KEY_NONE, kNoTest, BLEND_OFF, BLIT_FILL, fill<blitFillR5G6B5>},
    {kAnySource, pf::r5g6b5, BLIT_KEY_NONE, kTest, BLEND_OFF, BLIT_FILL, fill<blitFillAlphaTestR5G6B5>},
    {kAnySource, pf::r5g6b5, BLIT_KEY_NONE, kTest, kAlphaBlend, BLIT_FILL, fill<blitFillBlendR5G6B5>},
}};

struct FormatPair {
    PixelFormat src;
    PixelFormat dst;
};

// The row converters, registered for a key or none. The p16 -> r5g6b5 converter
// is registered twice; the second entry is never reached.
constexpr std::array<FormatPair, 18> kConversions = {{
    {pf::r8g8b8, pf::r5g6b5},
    {pf::p16x8r8g8b8, pf::r5g6b5},
    {pf::p16x8r8g8b8, pf::r5g6b5},
    {pf::p256x8r8g8b8, pf::r5g6b5},
    {pf::p16x8r8g8b8, pf::a1r5g5b5},
    {pf::p256x8r8g8b8, pf::a1r5g5b5},
    {pf::a8r8g8b8, pf::a4r4g4b4},
    {pf::p256x8r8g8b8, pf::a4r4g4b4},
    {pf::r8g8b8, pf::x14r6g6b6},
    {pf::p16x8r8g8b8, pf::x14r6g6b6},
    {pf::p256x8r8g8b8, pf::x14r6g6b6},
    {pf::r8g8b8, pf::x8r8g8b8},
    {pf::p16x8r8g8b8, pf::x8r8g8b8},
    {pf::p256x8r8g8b8, pf::x8r8g8b8},
    {pf::r8g8b8, pf::a8r8g8b8},
    {pf::a8r8g8b8, pf::a8r8g8b8},
    {pf::p16x8r8g8b8, pf::p256x8r8g8b8},
    {pf::p256x8r8g8b8, pf::p256x8r8g8b8},
}};

// A linear search is enough, as it runs once per pair during registration and not per blit.
BlitRoutine converterFor(FormatPair pair) {
    for (const RowConverter& c : rowConverters()) {
        if (c.srcFormat == pair.src && c.dstFormat == pair.dst) return c.convert;
    }
    return nullptr;
}

}  // namespace

void registerSoftwareBlitters() {
    for (const BlitterEntry& e : kDrawing) {
        registerBlitter(e.srcFormat, e.dstFormat, e.keyMode, e.alphaTest, e.blendKey, e.kind, e.routine);
    }
    // Some format pairs, such as p256x8r8g8b8 to r5g6b5, stand in both tables, and only the kind
    // tells the copy from the conversion. A conversion request has to leave alpha test and blend
    // at 0 to match.
    for (const FormatPair& pair : kConversions) {
        registerBlitter(pair.src, pair.dst, BLIT_KEY_EITHER, kNoTest, BLEND_OFF, BLIT_CONVERT,
                        converterFor(pair));
    }
}
