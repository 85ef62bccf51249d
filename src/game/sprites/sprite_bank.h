// The sprite bank: the service that holds every sprite graphic of the game. It reads the tables
// all sprites share (images, modules, substitution tables) once from the archive and loads sprite
// groups on demand as (group, variant) pairs: a request is queued, and continueLoading later reads
// the groups and decodes the images they need against a millisecond budget. It also draws single
// modules and gathers the rectangles the animation player's frame walker asks for.
//
// Index resource RES_SPRITE_BANK_INDEX, a U32Table: entry 0 the bank data id, 1 group 0's id (group
// g is that id + g), 3 the first image id for software surfaces, 4 for any other kind. Image i is
// the first image id + 2i upright and + 2i + 1 with its axes swapped.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/base/containers.h"
#include "core/runtime/service.h"
#include "game/sprites/sprite_set.h"

inline constexpr std::uint32_t RES_SPRITE_BANK_INDEX = 0x0500036d;

// Entries of the index table.
enum SpriteBankIndexEntry : std::uint32_t {
    SPRITE_INDEX_BANK_DATA = 0,
    SPRITE_INDEX_FIRST_GROUP = 1,
    SPRITE_INDEX_IMAGES_SOFTWARE = 3,
    SPRITE_INDEX_IMAGES_OTHER = 4,
};

// What every caller gives continueLoading each time round its loop.
inline constexpr std::uint32_t SPRITE_LOAD_BUDGET_MS = 100;

// The walker's "any kind" and "no module".
inline constexpr std::int32_t MODULE_KIND_ANY = -1;
inline constexpr std::int32_t MODULE_NONE = -1;

class SpriteBank;

// One module placed by resolveModule, offset from the key's position.
struct ModulePlacement {
    std::uint16_t module = 0;
    std::int16_t dx = 0;
    std::int16_t dy = 0;
};

// The probe rectangle: what hit tests compare against, and where a pick leaves its module's.
struct ModuleProbe {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The queue of (group, variant) requests and the image pass that decodes what they need.
class SpriteLoader {
public:
    enum class State : std::uint8_t { Idle = 0, Queued = 1, Running = 2 };

    explicit SpriteLoader(SpriteBank& owner);

    // Sizes the pending set to the bank's image modules; the next pass starts from module 0.
    void reset(std::int32_t imageModuleCount);
    // False when the pair is queued already.
    bool enqueue(std::uint8_t group, std::uint8_t variant, const ScaleList& scales);
    // Serves the newest request, or runs the image pass within the budget. True while work
    // remains; ok is false after a failed request or a budget of 0.
    bool run(std::uint32_t budgetMs, bool& ok);
    // True when the budget ran out before the pass reached the last module.
    bool loadPendingImages(std::uint32_t budgetMs);

    void markPending(std::int32_t module) { m_pending.set(module); }
    void clearPending(std::int32_t module) { m_pending.clear(module); }
    bool hasPending() const { return !m_pending.empty(); }
    State state() const { return m_state; }
    std::int32_t queuedCount() const { return m_groups.count(); }
    std::uint16_t cursor() const { return m_cursor; }

private:
    SpriteBank& m_owner;
    State m_state = State::Idle;
    // Kept in step: entry i of each is request i.
    IntArray m_groups;
    IntArray m_variants;
    std::vector<ScaleList> m_scales;
    BitSet m_pending;
    std::uint16_t m_cursor = 0;
};

class SpriteBank final : public Service {
public:
    SpriteBank();
    ~SpriteBank() override;

    // Reads the index and the bank data; nothing when it ran before. A missing index or bank data,
    // or bank data that breaks its own tables, leaves the bank initialised and empty.
    void init();
    bool initialised() const { return m_initialised; }

    // Queues the pair unless it is loaded already; nothing is read yet.
    void requestGroup(std::uint8_t group, std::uint8_t variant);
    // One step of loading (SpriteLoader::run). True while work remains.
    bool continueLoading(std::uint32_t budgetMs, bool& ok);
    // Requests the pair and loads everything queued before returning, a budget's slice at a time:
    // what the world and its sprites need before they draw.
    void loadGroupAtOnce(std::uint8_t group, std::uint8_t variant);
    // Releases the variant; the group goes with its last loaded variant.
    void unloadGroup(std::uint8_t group, std::uint8_t variant);
    // Every image, group and table; the loader's queues stay.
    void unloadAll();

    // The loaded group, or null.
    const SpriteGroup* group(std::uint32_t index) const;
    // The loaded group's variant, or null.
    const SpriteVariant* variant(std::uint32_t group, std::uint32_t variant) const;
    std::uint8_t groupCount() const { return m_data.groupCount; }
    const SpriteBankData& data() const { return m_data; }
    const SpriteLoader& loader() const { return m_loader; }

    // Module queries. A number past the module tables is no module: not a box, kind 0, size 0.
    bool isBoxModule(std::uint32_t module) const;
    std::uint8_t moduleKind(std::uint32_t module) const;
    void moduleSize(std::uint32_t module, std::int32_t& width, std::int32_t& height) const;
    std::uint32_t moduleCount() const { return m_data.moduleCount(); }
    std::uint16_t imageModuleCount() const { return static_cast<std::uint16_t>(m_data.imageModules.size()); }

    // The modules that stand for the key in the variant: valid until the next call.
    std::span<const ModulePlacement> resolveModule(std::uint32_t group, std::uint32_t variant,
                                                   std::uint16_t key);
    // Draws the module at (x, y) from the draw origin. Width and height are not used.
    void drawModule(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                    std::uint32_t module, std::uint8_t transform, std::uint16_t percent, std::int32_t scale);

    // Walker support.
    void setDrawTarget(std::int16_t x, std::int16_t y);
    void resetBounds();
    void addBounds(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
    // The bounds from the player's offset, computed in 16 bits.
    void getBounds(std::int16_t offsetX, std::int16_t offsetY, Rect16& out) const;
    void setBox(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t module);
    // getBounds, and the module setBox remembered.
    std::int32_t getBox(std::int16_t offsetX, std::int16_t offsetY, Rect16& out) const;
    void hitTestModule(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t module);
    void pickModule(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t kind,
                    std::int32_t module);

    void setProbe(const ModuleProbe& probe) { m_probe = probe; }
    const ModuleProbe& probe() const { return m_probe; }
    void setWantedKind(std::int32_t kind) { m_wantedKind = kind; }
    std::int32_t wantedKind() const { return m_wantedKind; }
    void setResultModule(std::int32_t module) { m_resultModule = module; }
    std::int32_t resultModule() const { return m_resultModule; }

    std::uint32_t m_bankDataId = 0;
    std::uint32_t m_firstGroupId = 0;
    std::uint32_t m_imageIdBase = 0;

private:
    friend class SpriteLoader;

    bool loadVariant(std::uint8_t group, std::uint8_t variant, const ScaleList& scales);
    bool loadGroup(std::uint8_t group);
    void acquireVariant(SpriteVariant& variant, const ScaleList& scales);
    bool releaseVariant(SpriteVariant& variant);
    void releaseAllImages();
    void freeGroups();
    // Loads the pending module's image half (the image resource acquired when the half is empty).
    void loadModuleImage(std::int32_t module);
    bool anyVariantLoaded(const SpriteGroup& group) const;
    // Positions are in pixels of the target.
    void drawModuleImage(std::int32_t left, std::int32_t top, const ImageModule& module,
                         std::uint8_t transform, std::uint16_t percent, std::int32_t scale);
    void drawModuleRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                        const RectModule& rect, std::uint16_t percent);
    // Whether another module in use draws the same image in the same orientation.
    bool orientationInUse(const ImageModule& released) const;

    bool m_initialised = false;
    SpriteBankData m_data;
    // An i16 use count per image module: how many loaded variants use it.
    std::vector<std::int16_t> m_useCounts;
    // One entry per group, null while it is not loaded.
    std::vector<std::unique_ptr<SpriteGroup>> m_groups;
    SpriteLoader m_loader;

    std::int16_t m_originX = 0;
    std::int16_t m_originY = 0;
    ModuleProbe m_probe;
    std::int32_t m_wantedKind = MODULE_KIND_ANY;
    std::int32_t m_resultModule = MODULE_NONE;
    std::int16_t m_minX = 0;
    std::int16_t m_minY = 0;
    std::int16_t m_maxX = 0;
    std::int16_t m_maxY = 0;
    std::array<ModulePlacement, 2> m_placements{};
};

// The registry's bank, made on first use; null without an engine.
SpriteBank* getSpriteBank();
