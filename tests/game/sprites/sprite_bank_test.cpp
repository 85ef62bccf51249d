// The sprite bank over the graphics service and the resource manager: its index, bank data, groups
// and images are registered from the packer's writers, and loading runs on the fake clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/resources/typed_resources.h"
#include "game/sprites/anim_player.h"
#include "game/sprites/sprite_bank.h"
#include "graphics/draw/painter_fixture.h"
#include "graphics/text/bitmap_font.h"
#include "graphics/text/font_registry.h"
#include "pack/writers/sprite_writer.h"

namespace {

// Named ids take the type they are registered with, so the bank's resources live beside the
// archive's without an entry of their own.
constexpr std::uint32_t kBankData = 0x80010000;
constexpr std::uint32_t kFirstGroup = 0x80020000;
constexpr std::uint32_t kImagesSoftware = 0x80030000;
constexpr std::uint32_t kImagesOther = 0x80040000;

// Modules.
enum : std::uint16_t {
    M_WIDE = 0,       // image 0 (8 x 4) upright
    M_WIDE_MIRRORED,  // image 0, orientation 1
    M_WIDE_SWAPPED,   // image 0 with its axes swapped (4 x 8)
    M_SMALL,          // image 1 (4 x 4)
    M_WIDE_AGAIN,     // image 0 upright, kind 2: another module on the same copy
    M_RED,            // a 3 x 2 red rectangle, kind 4
    M_BOX,            // a 5 x 5 box of kind 1
    MODULE_COUNT,
};

enum : std::uint8_t {
    G_PLAYER = 0,   // variants: {wide, small}, {wide, wide mirrored} with table 0, {}
    G_OTHER = 1,    // variant {wide again, wide swapped}
    G_MISSING = 2,  // no resource
    G_BROKEN = 3,   // a part that places module 7
    GROUP_COUNT = 4,
};

pack::SpriteBankData bankData() {
    pack::SpriteBankData bank;
    bank.images = {{1, -1}, {2, -1}};
    bank.imageModules = {{0, 0, 0}, {0, 1, 0}, {0, 4, 0}, {1, 0, 0}, {0, 0, 2}};
    bank.rectModules = {{static_cast<std::int32_t>(0x00ff0000), 3, 2, 4}, {pack::SPRITE_BOX_COLOR, 5, 5, 1}};
    bank.substitutionTables = {{{
        {M_WIDE, M_SMALL, pack::SubstitutionMode::KeyAbove, -1, -1},
        {M_WIDE_MIRRORED, M_SMALL, pack::SubstitutionMode::Replace, 2, -2},
        {M_SMALL, M_RED, pack::SubstitutionMode::KeyBelow, 1, 1},
    }}};
    bank.groupCount = GROUP_COUNT;
    return bank;
}

pack::SpriteGroup group(std::vector<pack::SpriteVariant> variants) {
    pack::SpriteGroup out;
    out.parts = {{{{M_WIDE, 0, 0}}}};
    out.frames = {{{{0, 0, 0}}}};
    out.animations = {{0, {{0, 10}}}};
    out.variants = std::move(variants);
    return out;
}

// Steps by a fixed amount each time it is read, as decoding images would make the time pass.
class SteppingClock final : public platform::Clock {
public:
    explicit SteppingClock(std::uint32_t step) : m_step(step) {}
    std::uint32_t tickCountMs() override { return std::exchange(m_ticks, m_ticks + m_step); }
    std::uint32_t currentTimeSeconds() override { return 0; }

private:
    std::uint32_t m_step;
    std::uint32_t m_ticks = 0;
};

class SpriteBankTest : public PainterTest {
protected:
    void SetUp() override {
        PainterTest::SetUp();
        m_bank = getSpriteBank();
        ASSERT_NE(m_bank, nullptr);
    }

    void TearDown() override {
        delete m_bank;
        PainterTest::TearDown();
    }

    void registerBytes(std::uint32_t id, std::uint32_t type, const std::vector<std::uint8_t>& bytes) {
        MemoryInputStream stream;
        stream.attach(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        std::unique_ptr<Resource> resource;
        ASSERT_TRUE(manager().handlerFactory()->create(type, resource));
        Resource* added = nullptr;
        ASSERT_EQ(loadAndAddResource(std::move(resource), id, &stream, type, added), ResourceResult::Loaded);
    }

    void registerIndex(std::uint32_t bankDataId) {
        registerBytes(RES_SPRITE_BANK_INDEX, RES_TYPE_U32_TABLE,
                      pack::u32Table(std::vector<std::uint32_t>{bankDataId, kFirstGroup, 0, kImagesSoftware,
                                                                kImagesOther})
                          .value());
    }

    void registerImage(std::uint32_t id, std::int32_t w, std::int32_t h) {
        Surface* surface = nullptr;
        registerSurface(id, w, h, surface);
        if (surface != nullptr) fake::paintSurface(*surface, sourcePixel);
    }

    void registerSurface(std::uint32_t id, std::int32_t w, std::int32_t h, Surface*& out) {
        std::vector<std::uint8_t> list;
        for (const std::uint32_t word :
             {std::uint32_t{SURFACE_ATTR_WIDTH}, static_cast<std::uint32_t>(w),
              std::uint32_t{SURFACE_ATTR_HEIGHT}, static_cast<std::uint32_t>(h),
              std::uint32_t{SURFACE_ATTR_COLOR_FORMAT}, std::uint32_t{pf::r5g6b5}}) {
            for (int shift = 0; shift < 32; shift += 8)
                list.push_back(static_cast<std::uint8_t>(word >> shift));
        }
        registerBytes(id, RES_TYPE_SURFACE_SW_0, list);
        Resource* found = nullptr;
        manager().find(id, found);
        out = payloadOf<ImageResource>(found);
    }

    std::uint32_t imageBase() {
        return getRenderContext()->getSurfaceKind() == SURFACE_KIND_SOFTWARE ? kImagesSoftware : kImagesOther;
    }

    // The whole bank: index, data, the groups but the missing one, and both halves of image 0
    // and the upright half of image 1.
    void registerAll() {
        registerIndex(kBankData);
        const pack::SpriteBankData bank = bankData();
        registerBytes(kBankData, TYPE_DATA_BLOB, pack::spriteBankData(bank).value());
        registerBytes(kFirstGroup + G_PLAYER, TYPE_DATA_BLOB,
                      pack::spriteGroup(
                          group({{{M_WIDE, M_SMALL}, -1}, {{M_WIDE, M_WIDE_MIRRORED}, 0}, {{}, -1}}), bank)
                          .value());
        registerBytes(kFirstGroup + G_OTHER, TYPE_DATA_BLOB,
                      pack::spriteGroup(group({{{M_WIDE_AGAIN, M_WIDE_SWAPPED}, -1}}), bank).value());
        std::vector<std::uint8_t> broken = pack::spriteGroup(group({{{}, -1}}), bank).value();
        broken[3] = MODULE_COUNT;  // the first part's module
        registerBytes(kFirstGroup + G_BROKEN, TYPE_DATA_BLOB, broken);
        registerImage(imageBase() + 0, 8, 4);
        registerImage(imageBase() + 1, 4, 8);
        registerImage(imageBase() + 2, 4, 4);
        m_bank->init();
    }

    // As every caller loads: request, then continue with the usual budget until done.
    bool load(std::uint8_t g, std::uint8_t v) {
        m_bank->requestGroup(g, v);
        bool allOk = true;
        bool ok = true;
        for (int frame = 0; frame < 100 && m_bank->continueLoading(SPRITE_LOAD_BUDGET_MS, ok); ++frame)
            allOk = allOk && ok;
        return allOk && ok;
    }

    std::int32_t width(std::uint16_t module) {
        std::int32_t w = 0;
        std::int32_t h = 0;
        m_bank->moduleSize(module, w, h);
        return w;
    }

    std::int32_t refCount(std::uint32_t id) {
        Resource* found = nullptr;
        return manager().find(id, found) ? found->refCount() : 0;
    }

    SpriteBank* m_bank = nullptr;
};

TEST_F(SpriteBankTest, InitReadsTheIndexAndTheBankDataOnce) {
    registerAll();
    EXPECT_TRUE(m_bank->initialised());
    EXPECT_EQ(m_bank->m_bankDataId, kBankData);
    EXPECT_EQ(m_bank->m_firstGroupId, kFirstGroup);
    EXPECT_EQ(m_bank->m_imageIdBase, imageBase());
    EXPECT_EQ(m_bank->groupCount(), GROUP_COUNT);
    EXPECT_EQ(m_bank->moduleCount(), MODULE_COUNT);
    EXPECT_EQ(m_bank->imageModuleCount(), M_RED);
    // The index and the data were released: only the registration holds them.
    EXPECT_EQ(refCount(RES_SPRITE_BANK_INDEX), 1);
    EXPECT_EQ(refCount(kBankData), 1);

    ASSERT_TRUE(manager().destroyById(RES_SPRITE_BANK_INDEX));
    registerIndex(kBankData + 1);
    m_bank->init();
    EXPECT_EQ(m_bank->m_bankDataId, kBankData);
    EXPECT_EQ(m_bank->moduleCount(), MODULE_COUNT);
}

TEST_F(SpriteBankTest, ABankWithoutIndexOrDataIsEmptyAndLoadsNothing) {
    // An index that is not a table, and an index naming data that is not there.
    registerBytes(RES_SPRITE_BANK_INDEX, TYPE_DATA_BLOB, {1, 2, 3});
    m_bank->init();
    EXPECT_TRUE(m_bank->initialised());
    EXPECT_EQ(m_bank->moduleCount(), 0U);
    EXPECT_FALSE(load(G_PLAYER, 0));
    m_bank->drawModule(0, 0, 4, 4, M_WIDE, 0, 100, 0x10000);
    EXPECT_EQ(drawnCount(), 0);

    m_bank->unloadAll();
    ASSERT_TRUE(manager().destroyById(RES_SPRITE_BANK_INDEX));
    registerIndex(kBankData);
    m_bank->init();
    EXPECT_EQ(m_bank->groupCount(), 0);
    EXPECT_FALSE(load(G_PLAYER, 0));
    EXPECT_EQ(m_bank->group(G_PLAYER), nullptr);
}

TEST_F(SpriteBankTest, RequestsAreServedLastInFirstOutAndThenTheImagesLoad) {
    registerAll();
    m_bank->requestGroup(G_PLAYER, 0);
    m_bank->requestGroup(G_OTHER, 0);
    m_bank->requestGroup(G_OTHER, 0);  // queued already: nothing
    EXPECT_EQ(m_bank->loader().queuedCount(), 2);
    EXPECT_EQ(m_bank->loader().state(), SpriteLoader::State::Queued);
    bool ok = false;
    EXPECT_TRUE(m_bank->continueLoading(SPRITE_LOAD_BUDGET_MS, ok));
    EXPECT_TRUE(ok);
    EXPECT_NE(m_bank->group(G_OTHER), nullptr);
    EXPECT_EQ(m_bank->group(G_PLAYER), nullptr);
    EXPECT_EQ(m_bank->loader().state(), SpriteLoader::State::Running);
    EXPECT_TRUE(m_bank->continueLoading(SPRITE_LOAD_BUDGET_MS, ok));
    EXPECT_NE(m_bank->group(G_PLAYER), nullptr);
    // Nothing is decoded until the image pass.
    EXPECT_EQ(width(M_WIDE), 0);
    EXPECT_FALSE(m_bank->continueLoading(SPRITE_LOAD_BUDGET_MS, ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(m_bank->loader().state(), SpriteLoader::State::Idle);
    EXPECT_EQ(width(M_WIDE), 8);
    EXPECT_EQ(width(M_WIDE_SWAPPED), 4);
    EXPECT_EQ(width(M_SMALL), 4);
    EXPECT_EQ(width(M_RED), 3);
    // Three modules share image 0's upright copy: it was acquired once.
    EXPECT_EQ(refCount(imageBase()), 2);
    EXPECT_TRUE(m_bank->variant(G_PLAYER, 0)->loaded);
    EXPECT_FALSE(m_bank->variant(G_PLAYER, 1)->loaded);

    // A loaded variant queues nothing.
    m_bank->requestGroup(G_PLAYER, 0);
    EXPECT_EQ(m_bank->loader().queuedCount(), 0);
    EXPECT_EQ(m_bank->loader().state(), SpriteLoader::State::Idle);
}

TEST_F(SpriteBankTest, TheImagePassKeepsToItsBudgetOverSeveralFrames) {
    registerAll();
    SteppingClock clock(30);
    platform::Clock* previous = platform::current().clock;
    platform::current().clock = &clock;
    m_bank->requestGroup(G_PLAYER, 0);  // wide, small
    m_bank->requestGroup(G_OTHER, 0);   // wide again, wide swapped
    bool ok = false;
    EXPECT_TRUE(m_bank->continueLoading(50, ok));
    EXPECT_TRUE(m_bank->continueLoading(50, ok));
    // Modules 0 and 1 fit in the first 50 ms (checked at 0 and 30 ms, stopped at 60).
    EXPECT_TRUE(m_bank->continueLoading(50, ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(m_bank->loader().cursor(), 2);
    EXPECT_EQ(width(M_WIDE), 8);
    EXPECT_EQ(width(M_WIDE_SWAPPED), 0);
    EXPECT_EQ(width(M_SMALL), 0);
    // The next frame resumes at module 2 and stops again two modules on; the third ends the pass.
    EXPECT_TRUE(m_bank->continueLoading(50, ok));
    EXPECT_EQ(width(M_WIDE_SWAPPED), 4);
    EXPECT_EQ(width(M_SMALL), 4);
    EXPECT_EQ(m_bank->loader().cursor(), 4);
    EXPECT_FALSE(m_bank->continueLoading(50, ok));
    EXPECT_EQ(m_bank->loader().cursor(), M_RED);
    EXPECT_EQ(m_bank->loader().state(), SpriteLoader::State::Idle);

    // A budget of 0 stops at once and says so.
    m_bank->requestGroup(G_PLAYER, 1);
    EXPECT_FALSE(m_bank->continueLoading(0, ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(m_bank->loader().queuedCount(), 1);
    platform::current().clock = previous;
}

TEST_F(SpriteBankTest, UnloadingReleasesImagesByTheirUseCounts) {
    registerAll();
    ASSERT_TRUE(load(G_PLAYER, 0));  // wide, small
    ASSERT_TRUE(load(G_PLAYER, 1));  // wide, wide mirrored
    EXPECT_EQ(refCount(imageBase()), 2);
    m_bank->unloadGroup(G_PLAYER, 0);
    // Image 0 is still used by variant 1; image 1 by nobody.
    EXPECT_EQ(width(M_WIDE), 8);
    EXPECT_EQ(width(M_SMALL), 0);
    EXPECT_EQ(refCount(imageBase() + 2), 1);
    EXPECT_NE(m_bank->group(G_PLAYER), nullptr);
    m_bank->unloadGroup(G_PLAYER, 0);  // not loaded: nothing
    m_bank->unloadGroup(G_PLAYER, 1);
    EXPECT_EQ(m_bank->group(G_PLAYER), nullptr);
    EXPECT_EQ(width(M_WIDE), 0);
    EXPECT_EQ(refCount(imageBase()), 1);

    // A variant with no image module loads no image.
    ASSERT_TRUE(load(G_PLAYER, 2));
    EXPECT_EQ(refCount(imageBase()), 1);
    EXPECT_EQ(refCount(imageBase() + 2), 1);
    m_bank->unloadAll();
    EXPECT_FALSE(m_bank->initialised());
    EXPECT_EQ(m_bank->group(G_PLAYER), nullptr);
}

// Two modules that draw one image in one orientation share its copy: releasing the variant of
// the first must not take the copy from the second, still loaded.
TEST_F(SpriteBankTest, ReleasingOneModuleKeepsTheCopyAnotherModuleStillUses) {
    registerAll();
    ASSERT_TRUE(load(G_PLAYER, 0));  // wide
    ASSERT_TRUE(load(G_OTHER, 0));   // wide again
    m_bank->unloadGroup(G_PLAYER, 0);
    EXPECT_EQ(width(M_WIDE_AGAIN), 8);
    m_bank->setDrawTarget(0, 0);
    m_bank->drawModule(0, 0, 8, 4, M_WIDE_AGAIN, 0, 100, 0x10000);
    EXPECT_EQ(drawnBox(), (Box{0, 0, 7, 3}));
    m_bank->unloadGroup(G_OTHER, 0);
    EXPECT_EQ(width(M_WIDE_AGAIN), 0);
    EXPECT_EQ(refCount(imageBase()), 1);
}

// A variant released before the image pass reached its modules leaves nothing for the pass to load,
// where the image would otherwise be decoded for nobody and kept until the bank unloads.
TEST_F(SpriteBankTest, AVariantReleasedBeforeItsImagesLoadedLeavesNoImage) {
    registerAll();
    m_bank->requestGroup(G_PLAYER, 0);
    bool ok = false;
    ASSERT_TRUE(m_bank->continueLoading(SPRITE_LOAD_BUDGET_MS, ok));
    EXPECT_TRUE(m_bank->loader().hasPending());
    m_bank->unloadGroup(G_PLAYER, 0);
    EXPECT_FALSE(m_bank->loader().hasPending());
    EXPECT_FALSE(m_bank->continueLoading(SPRITE_LOAD_BUDGET_MS, ok));
    EXPECT_EQ(refCount(imageBase()), 1);
    EXPECT_EQ(refCount(imageBase() + 2), 1);
    // Loaded again, it draws.
    ASSERT_TRUE(load(G_PLAYER, 0));
    EXPECT_EQ(width(M_WIDE), 8);
    EXPECT_EQ(width(M_SMALL), 4);
}

// A group that cannot load leaves no entry that would pass for a loaded group.
TEST_F(SpriteBankTest, AGroupThatFailsToLoadLeavesNothingBehind) {
    registerAll();
    struct Case {
        const char* what;
        std::uint8_t group;
        std::uint8_t variant;
    };
    for (const Case& c :
         {Case{"a missing group", G_MISSING, 0}, Case{"a broken group", G_BROKEN, 0},
          Case{"a variant past the group's", G_PLAYER, 3}, Case{"a group past the bank's", 200, 0}}) {
        EXPECT_FALSE(load(c.group, c.variant)) << c.what;
        EXPECT_EQ(m_bank->group(c.group), nullptr) << c.what;
        EXPECT_EQ(m_bank->variant(c.group, c.variant), nullptr) << c.what;
        EXPECT_EQ(m_bank->loader().state(), SpriteLoader::State::Running) << c.what;
        // The walker asks on: one placement of the key itself.
        EXPECT_EQ(m_bank->resolveModule(c.group, c.variant, M_WIDE).size(), 1U) << c.what;
    }
    // A group that later loads keeps its other variants apart from a bad request.
    ASSERT_TRUE(load(G_PLAYER, 0));
    EXPECT_FALSE(load(G_PLAYER, 3));
    EXPECT_NE(m_bank->group(G_PLAYER), nullptr);
    EXPECT_TRUE(m_bank->variant(G_PLAYER, 0)->loaded);
}

TEST_F(SpriteBankTest, SubstitutionsPlaceTheKeyAndItsReplacementByMode) {
    registerAll();
    ASSERT_TRUE(load(G_PLAYER, 1));
    struct Case {
        std::uint16_t key;
        std::vector<std::array<std::int32_t, 3>> placements;
    };
    const Case cases[] = {
        {M_WIDE, {{M_SMALL, -1, -1}, {M_WIDE, 0, 0}}},  // replacement underneath
        {M_WIDE_MIRRORED, {{M_SMALL, 2, -2}}},          // replaced
        {M_SMALL, {{M_SMALL, 0, 0}, {M_RED, 1, 1}}},    // replacement on top
        {M_BOX, {{M_BOX, 0, 0}}},                       // no entry
    };
    for (const Case& c : cases) {
        std::vector<std::array<std::int32_t, 3>> got;
        for (const ModulePlacement& p : m_bank->resolveModule(G_PLAYER, 1, c.key))
            got.push_back({p.module, p.dx, p.dy});
        EXPECT_EQ(got, c.placements) << c.key;
    }
    ASSERT_TRUE(load(G_PLAYER, 0));  // no table
    EXPECT_EQ(m_bank->resolveModule(G_PLAYER, 0, M_WIDE).size(), 1U);
}

TEST_F(SpriteBankTest, DrawsImagesWithTheirTransformAndRectanglesOpaque) {
    registerAll();
    ASSERT_TRUE(load(G_PLAYER, 1));
    ASSERT_TRUE(load(G_OTHER, 0));
    m_bank->setDrawTarget(10, 20);

    m_bank->drawModule(0, 0, 3, 2, M_RED, 0, 100, 0x10000);
    EXPECT_EQ(drawnBox(), (Box{10, 20, 12, 21}));
    EXPECT_EQ(at(10, 20), 0xf800);
    clearTarget();
    m_bank->drawModule(0, 0, 5, 5, M_BOX, 0, 100, 0x10000);
    EXPECT_EQ(drawnCount(), 0);

    struct Case {
        const char* what;
        std::uint16_t module;
        std::uint8_t transform;
        Box box;
        std::uint16_t topLeft;
    };
    const Case cases[] = {
        {"upright", M_WIDE, 0, {10, 20, 17, 23}, sourcePixel(0, 0)},
        {"mirrored by the transform", M_WIDE, 2, {10, 20, 17, 23}, sourcePixel(7, 0)},
        {"mirrored by its orientation", M_WIDE_MIRRORED, 0, {10, 20, 17, 23}, sourcePixel(0, 3)},
        {"orientation and transform cancel", M_WIDE_MIRRORED, 1, {10, 20, 17, 23}, sourcePixel(0, 0)},
        {"axes swapped", M_WIDE_SWAPPED, 0, {10, 20, 13, 27}, sourcePixel(0, 0)},
        // In the swapped image the transform's mirrors trade places.
        {"axes swapped, mirrored", M_WIDE_SWAPPED, 1, {10, 20, 13, 27}, sourcePixel(0, 7)},
    };
    for (const Case& c : cases) {
        clearTarget();
        m_bank->drawModule(0, 0, 0, 0, c.module, c.transform, 100, 0x10000);
        EXPECT_EQ(drawnBox(), c.box) << c.what;
        EXPECT_EQ(at(10, 20), c.topLeft) << c.what;
    }
    // The half the module's own orientation did not load draws nothing.
    clearTarget();
    m_bank->drawModule(0, 0, 0, 0, M_SMALL, 4, 100, 0x10000);
    EXPECT_EQ(drawnCount(), 0);
}

TEST_F(SpriteBankTest, TheWalkerCallsGatherBoundsBoxesAndHits) {
    Rect16 out;
    m_bank->resetBounds();
    m_bank->getBounds(0, 0, out);
    EXPECT_EQ(out.x, 32767);
    EXPECT_EQ(out.w, static_cast<std::int16_t>(-32768 - 32767));
    m_bank->addBounds(-4, 2, 10, 3);
    m_bank->addBounds(1, -6, 2, 2);
    m_bank->getBounds(100, 50, out);
    EXPECT_EQ(out.x, 96);
    EXPECT_EQ(out.y, 44);
    EXPECT_EQ(out.w, 10);
    EXPECT_EQ(out.h, 11);

    m_bank->setResultModule(MODULE_NONE);
    m_bank->setBox(3, 4, 5, 6, M_BOX);
    EXPECT_EQ(m_bank->getBox(1, 1, out), M_BOX);
    EXPECT_EQ(out.x, 4);
    EXPECT_EQ(out.h, 6);

    m_bank->setProbe({0, 0, 10, 10});
    m_bank->setResultModule(MODULE_NONE);
    m_bank->hitTestModule(10, 0, 5, 5, 1);  // touching is no overlap
    m_bank->hitTestModule(-5, 0, 5, 5, 2);
    EXPECT_EQ(m_bank->resultModule(), MODULE_NONE);
    m_bank->hitTestModule(9, 9, 5, 5, 3);
    EXPECT_EQ(m_bank->resultModule(), 3);

    m_bank->pickModule(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(m_bank->probe().height, 4);
    EXPECT_EQ(m_bank->wantedKind(), 5);
    EXPECT_EQ(m_bank->resultModule(), 6);
}

TEST_F(SpriteBankTest, AnImageKeepsAScaledCopyPerScaleOfItsList) {
    Surface* base = nullptr;
    const std::uint32_t id = resourceIdForName("sprite test image");
    registerSurface(id, 8, 4, base);
    ASSERT_NE(base, nullptr);
    fake::paintSurface(*base, sourcePixel);
    Resource* held = nullptr;
    ASSERT_EQ(manager().acquireById(id, held), ResourceResult::AlreadyLoaded);

    SpriteImage image;
    // Only 100: entry 0 at any scale, which the caller scales while drawing.
    {
        SpriteImage plain;
        Resource* again = nullptr;
        manager().acquireById(id, again);
        EXPECT_TRUE(plain.addVariant(0, SpriteImageEntry{base, id}));
        const SpriteImageView view = plain.lookup(0, 50);
        EXPECT_EQ(view.surface, base);
        EXPECT_FALSE(view.scaled);
    }
    EXPECT_EQ(refCount(id), 2);

    image.mergeScales({50});
    EXPECT_TRUE(image.addVariant(1, SpriteImageEntry{base, id}));
    EXPECT_FALSE(image.addVariant(1, std::nullopt));
    EXPECT_TRUE(image.addVariant(2, std::nullopt));
    ASSERT_EQ(image.entryCount(ImageHalf::Upright), 2);
    const SpriteImageView half = image.lookup(2, 50);
    ASSERT_NE(half.surface, nullptr);
    EXPECT_TRUE(half.scaled);
    EXPECT_EQ(half.flip, FLIP_X);
    std::int32_t w = 0;
    std::int32_t h = 0;
    ASSERT_TRUE(half.surface->getSize(w, h));
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    // The base drawn at half size, each pixel sampled at its centre.
    {
        const SurfaceLock lock(*half.surface);
        ASSERT_TRUE(lock.locked());
        EXPECT_EQ(reinterpret_cast<const std::uint16_t*>(lock.pixels())[1], sourcePixel(3, 1));
    }
    // A scale without a copy of its own draws the image as loaded.
    EXPECT_EQ(image.lookup(0, 75).surface, base);
    EXPECT_FALSE(image.lookup(0, 75).scaled);
    EXPECT_EQ(image.lookup(4, 100).surface, nullptr);

    EXPECT_TRUE(image.removeVariant(1));
    EXPECT_EQ(image.entryCount(ImageHalf::Upright), 2);
    EXPECT_FALSE(image.removeVariant(2));
    EXPECT_EQ(image.entryCount(ImageHalf::Upright), 0);
    EXPECT_EQ(refCount(id), 1);
}

}  // namespace

namespace {

constexpr std::uint8_t kPlayerOnFoot = 6;

using PackedSpriteBankTest = PainterTest;

// The archive's own bank: the player on foot loads with an image behind every image module it uses.
TEST_F(PackedSpriteBankTest, ThePackedBankLoadsThePlayerOnFoot) {
    SpriteBank* bank = getSpriteBank();
    ASSERT_NE(bank, nullptr);
    bank->init();
    ASSERT_GT(bank->groupCount(), kPlayerOnFoot);
    bank->requestGroup(kPlayerOnFoot, 0);
    bool ok = false;
    while (bank->continueLoading(SPRITE_LOAD_BUDGET_MS, ok)) {
    }
    EXPECT_TRUE(ok);
    const SpriteGroup* group = bank->group(kPlayerOnFoot);
    ASSERT_NE(group, nullptr);
    EXPECT_GE(group->animationCount(), 3);
    const SpriteVariant* variant = bank->variant(kPlayerOnFoot, 0);
    ASSERT_NE(variant, nullptr);
    EXPECT_GT(variant->imageModules.setCount(), 0);
    for (std::int32_t m = 0; m < variant->imageModules.bitCount(); ++m) {
        if (!variant->imageModules.test(m)) continue;
        std::int32_t w = 0;
        std::int32_t h = 0;
        bank->moduleSize(static_cast<std::uint32_t>(m), w, h);
        EXPECT_GT(w * h, 0) << "module " << m;
    }
    bank->unloadGroup(kPlayerOnFoot, 0);
    EXPECT_EQ(bank->group(kPlayerOnFoot), nullptr);
    delete bank;
}

// The archive's box frames: the dialogue frame (group 4, animation 0) and both message-box frames
// (group 19, animations 0 and 1) hold a text area at least one line of font 0 high, and the player
// on foot has an animation set, three facings, for each of its 17 states.
TEST_F(PackedSpriteBankTest, TheBoxFramesHoldALineOfTextAndThePlayerEveryState) {
    constexpr std::int32_t kDialogueGroup = 4;
    constexpr std::int32_t kMessageGroup = 19;
    constexpr std::int32_t kTextArea = 2;
    constexpr std::int32_t kPlayerStates = 17;
    SpriteBank* bank = getSpriteBank();
    ASSERT_NE(bank, nullptr);
    bank->init();
    const BitmapFont* font = getFontRegistry()->getFont(0);
    ASSERT_NE(font, nullptr);
    for (const std::int32_t group : {kDialogueGroup, kMessageGroup, std::int32_t{kPlayerOnFoot}})
        bank->requestGroup(group, 0);
    bool ok = false;
    while (bank->continueLoading(SPRITE_LOAD_BUDGET_MS, ok)) {
    }
    ASSERT_TRUE(ok);
    const std::pair<std::int32_t, std::int32_t> frames[] = {
        {kDialogueGroup, 0}, {kMessageGroup, 0}, {kMessageGroup, 1}};
    for (const auto& [group, animation] : frames) {
        SCOPED_TRACE(group * 100 + animation);
        AnimPlayer player(group, 0);
        player.setAnimation(animation, 1, 0);
        Rect16 box{};
        ASSERT_NE(player.collisionBox(box, kTextArea), MODULE_NONE);
        EXPECT_GE(box.h, font->getLineHeight());
        EXPECT_GT(box.w, 0);
    }
    ASSERT_NE(bank->group(kPlayerOnFoot), nullptr);
    EXPECT_GE(bank->group(kPlayerOnFoot)->animationCount(), 3 * kPlayerStates);
    for (const std::int32_t group : {kDialogueGroup, kMessageGroup, std::int32_t{kPlayerOnFoot}})
        bank->unloadGroup(group, 0);
    delete bank;
}

}  // namespace
