// The registry of blitters: every routine is registered under the formats, key
// mode, alpha test, blend and kind it was specialised for, and looked up by the
// same fields when something is drawn. It is a service, created on first use.
#pragma once

#include <cstdint>
#include <vector>

#include "core/runtime/service.h"
#include "graphics/blit/blit_args.h"

inline constexpr std::uint32_t SERVICE_BLITTER_REGISTRY = 0x4ae1222b;

// A lookup: the six key fields, and the routine found (null when none).
struct BlitterKey {
    PixelFormat srcFormat = pf::unknown;  // in an entry, unknown stands for any source format
    PixelFormat dstFormat = pf::unknown;
    std::uint32_t keyMode = BLIT_KEY_NONE;
    std::uint32_t alphaTest = 0;
    std::uint32_t blendKey = BLEND_OFF;
    std::uint32_t kind = BLIT_COPY;
    BlitRoutine routine = nullptr;
};

struct BlitterEntry {
    PixelFormat srcFormat;
    PixelFormat dstFormat;
    std::uint32_t keyMode;
    std::uint32_t alphaTest;
    std::uint32_t blendKey;
    std::uint32_t kind;
    BlitRoutine routine;

    bool matches(const BlitterKey& key) const;
};

class BlitterRegistry : public Service {
public:
    BlitterRegistry();
    ~BlitterRegistry() override;

    void add(const BlitterEntry& entry);
    // The first entry, in registration order, that matches the key; null when
    // none does.
    const BlitterEntry* find(const BlitterKey& key) const;

private:
    std::vector<BlitterEntry> m_entries;
};

// Null while no engine exists.
BlitterRegistry* getBlitterRegistry();

// Appends an entry; creates the registry on first use.
void registerBlitter(PixelFormat srcFormat, PixelFormat dstFormat, std::uint32_t keyMode,
                     std::uint32_t alphaTest, std::uint32_t blendKey, std::uint32_t kind,
                     BlitRoutine routine);

// Fills key->routine with the first match; false (and a null routine) when
// there is none.
bool findBlitter(BlitterKey* key);

// The software renderer's blitters, copies, lines and fills into r5g6b5 and the
// row converters, appended in their fixed order. A second run appends a second
// set that lookups never reach.
void registerSoftwareBlitters();
