// The animation player over a bank packed by the writers: timing in the stored 10 ms units, loops
// and ends, and the walks that measure bounds, boxes and hits. The bank holds rectangle modules
// only, so its modules have sizes without any image to decode.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "app/resource_types.h"
#include "core/resources/data_blob.h"
#include "core/resources/typed_resources.h"
#include "game/sprites/anim_player.h"
#include "game/sprites/sprite_bank.h"
#include "game/sprites/sprite_dialog_animations.h"
#include "graphics/draw/painter_fixture.h"
#include "graphics/draw/render_context.h"
#include "graphics/pixels/surface.h"
#include "pack/writers/index_writer.h"
#include "pack/writers/sprite_writer.h"
#include "ui/ui_fixture.h"

namespace {

using pack::Bytes;

constexpr std::uint32_t BANK_DATA_ENTRY = 900;
constexpr std::uint32_t FIRST_GROUP_ENTRY = 1000;
constexpr std::uint32_t IMAGE_BASE_ENTRY = 2000;
constexpr std::uint8_t GROUP = 0;
constexpr std::uint8_t PLAIN_VARIANT = 0;
constexpr std::uint8_t SUBSTITUTED_VARIANT = 1;

// Modules: 0 a red 10 x 6 rectangle, 1 an 8 x 8 hit box (kind 0), 2 a 4 x 12 hurt box (kind 1),
// 3 a green 20 x 2 rectangle of kind 2.
constexpr std::int32_t RED_MODULE = 0;
constexpr std::int32_t HIT_BOX_MODULE = 1;
constexpr std::int32_t HURT_BOX_MODULE = 2;
constexpr std::int32_t GREEN_MODULE = 3;
constexpr std::int32_t HIT_BOX = 0;
constexpr std::int32_t HURT_BOX = 1;
constexpr std::int32_t GREEN_KIND = 2;

// Animations, durations in 10 ms units as stored.
enum Animation : std::uint16_t {
    THREE_FRAMES,   // 10, 20, 30: 100, 200 and 300 ms
    ONE_SECOND,     // one frame of 100
    ALL_ZERO,       // two frames of 0
    WRAPS_TO_ZERO,  // two frames of 32768 ms: 0 in 16 bits
    NO_FRAMES,
    ZERO_IN_BETWEEN,  // 10, 0, 10
    TOP_FIRST,        // frame 3: the red rectangle over the green one
    ANIMATION_COUNT,
};

pack::SpriteBankData bankData() {
    pack::SpriteBankData bank;
    bank.rectModules = {{static_cast<std::int32_t>(0xFFFF0000), 10, 6, 0},
                        {pack::SPRITE_BOX_COLOR, 8, 8, HIT_BOX},
                        {pack::SPRITE_BOX_COLOR, 4, 12, HURT_BOX},
                        {static_cast<std::int32_t>(0xFF00FF00), 20, 2, GREEN_KIND}};
    // The red rectangle with the green one over it, 5 right and 1 down.
    bank.substitutionTables = {
        {{{static_cast<std::uint16_t>(RED_MODULE), static_cast<std::uint16_t>(GREEN_MODULE),
           pack::SubstitutionMode::KeyBelow, 5, 1}}}};
    bank.groupCount = 1;
    return bank;
}

pack::SpriteGroup group() {
    pack::SpriteGroup g;
    g.parts = {{{{RED_MODULE, 4, 0}}},
               {{{HIT_BOX_MODULE, -2, -3}, {HURT_BOX_MODULE, 1, 1}}},
               {{{GREEN_MODULE, 0, 0}}}};
    // Frame 0: the red rectangle over both boxes; 1: the green one at (3, 3); 2: nothing; 3: the
    // red one over the green one.
    g.frames = {{{{0, 0, 0}, {1, 0, 0}}}, {{{2, 3, 3}}}, {}, {{{0, 0, 0}, {2, 0, 0}}}};
    g.animations.resize(ANIMATION_COUNT);
    g.animations[THREE_FRAMES].steps = {{0, 10}, {1, 20}, {2, 30}};
    g.animations[ONE_SECOND].steps = {{0, 100}};
    g.animations[ALL_ZERO].steps = {{0, 0}, {1, 0}};
    g.animations[WRAPS_TO_ZERO].steps = {{0, 16384}, {1, 16384}};
    g.animations[ZERO_IN_BETWEEN].steps = {{0, 10}, {1, 0}, {2, 10}};
    g.animations[TOP_FIRST].steps = {{3, 10}};
    g.variants = {{{}, -1}, {{}, 0}};
    return g;
}

// The index, the bank data and the group.
void addSpriteEntries(pack::ArchiveWriter& writer) {
    const pack::SpriteBankData bank = bankData();
    const std::optional<Bytes> data = pack::spriteBankData(bank);
    const std::optional<Bytes> stored = pack::spriteGroup(group(), bank);
    ASSERT_TRUE(data && stored);
    ASSERT_TRUE(writer.add(resIdIndex(RES_SPRITE_BANK_INDEX), RES_TYPE_U32_TABLE,
                           pack::spriteBankIndex({BANK_DATA_ENTRY, FIRST_GROUP_ENTRY, IMAGE_BASE_ENTRY})));
    ASSERT_TRUE(writer.add(BANK_DATA_ENTRY, TYPE_DATA_BLOB, *data));
    ASSERT_TRUE(writer.add(FIRST_GROUP_ENTRY + GROUP, TYPE_DATA_BLOB, *stored));
}

// The bank initialised over the archive, with both variants of the group loaded.
SpriteBank* startBank() {
    SpriteBank* bank = getSpriteBank();
    if (bank == nullptr) return nullptr;
    bank->init();
    for (const std::uint8_t variant : {PLAIN_VARIANT, SUBSTITUTED_VARIANT}) {
        bank->requestGroup(GROUP, variant);
        bool ok = true;
        while (bank->continueLoading(SPRITE_LOAD_BUDGET_MS, ok)) {
        }
        EXPECT_TRUE(ok);
    }
    return bank;
}

AnimPlayer player(std::uint16_t animation, std::uint8_t loop = 0, std::uint8_t transform = 0,
                  std::uint8_t variant = PLAIN_VARIANT) {
    AnimPlayer p(GROUP, variant);
    p.setAnimation(animation, loop, transform);
    return p;
}

class AnimPlayerTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        pack::ArchiveWriter writer;
        addSpriteEntries(writer);
        openArchive(writer);
        m_bank = startBank();
        ASSERT_NE(m_bank, nullptr);
    }

    // The last module in walk order that overlaps the probe rectangle.
    std::int32_t hit(AnimPlayer& p, const ModuleProbe& probe, std::int32_t kind) {
        m_bank->setProbe(probe);
        m_bank->setWantedKind(kind);
        m_bank->setResultModule(MODULE_NONE);
        p.walkFrame(WALK_HIT_TEST, kind);
        return m_bank->resultModule();
    }

    SpriteBank* m_bank = nullptr;
};

void expectRect(const Rect16& r, std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) {
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.w, w);
    EXPECT_EQ(r.h, h);
}

TEST_F(AnimPlayerTest, AdvanceStepsFramesByTheirStoredDurations) {
    struct Case {
        Animation animation;
        std::uint8_t loop;
        std::vector<std::int32_t> steps;
        bool lastResult;
        std::uint8_t frame;
        std::int32_t time;
        bool finished;
    };
    const Case cases[] = {
        // Exactly the first frame's duration starts the second frame.
        {THREE_FRAMES, 0, {100}, false, 1, 100, false},
        {THREE_FRAMES, 0, {99}, false, 0, 99, false},
        {THREE_FRAMES, 0, {50, 50, 199}, false, 1, 299, false},
        // Past the end: once true, the time at the total, finished; then nothing more.
        {THREE_FRAMES, 0, {700}, true, 2, 600, true},
        {THREE_FRAMES, 0, {700, 10}, false, 2, 600, true},
        {THREE_FRAMES, 0, {300, 300}, true, 2, 600, true},
        // Looping: two and a half times round a second ends half a second in.
        {ONE_SECOND, 1, {2500}, false, 0, 500, false},
        {THREE_FRAMES, 1, {650}, false, 0, 50, false},
        {THREE_FRAMES, 1, {1300}, false, 1, 100, false},
        {THREE_FRAMES, 1, {600}, false, 0, 0, false},
        // A frame of 0 is stepped over.
        {ZERO_IN_BETWEEN, 0, {100}, false, 2, 100, false},
        // No time, no step.
        {THREE_FRAMES, 0, {0}, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        AnimPlayer p = player(c.animation, c.loop);
        bool result = false;
        for (std::int32_t step : c.steps) result = p.advance(step);
        const auto at = static_cast<int>(&c - cases);
        EXPECT_EQ(result, c.lastResult) << "case " << at;
        EXPECT_EQ(p.frameIndex(), c.frame) << "case " << at;
        EXPECT_EQ(p.time(), c.time) << "case " << at;
        EXPECT_EQ(p.isFinished(), c.finished) << "case " << at;
    }
}

TEST_F(AnimPlayerTest, SeekRewindAndSkipPlaceTheAnimation) {
    AnimPlayer p = player(THREE_FRAMES);
    EXPECT_EQ(p.frameCount(), 3);
    EXPECT_EQ(p.totalDuration(), 600);

    p.seekFrame(2);
    EXPECT_EQ(p.frameIndex(), 2);
    EXPECT_EQ(p.time(), 300);
    EXPECT_FALSE(p.isFinished());

    p.skipToEnd();
    EXPECT_EQ(p.frameIndex(), 2);
    EXPECT_EQ(p.frameCount(), 3);
    EXPECT_EQ(p.time(), 600);
    EXPECT_TRUE(p.isFinished());
    EXPECT_FALSE(p.advance(10));

    p.rewind();
    EXPECT_EQ(p.frameIndex(), 0);
    EXPECT_EQ(p.time(), 0);
    EXPECT_FALSE(p.isFinished());

    // A looping animation skipped to its end is not finished: it goes round again.
    AnimPlayer looping = player(THREE_FRAMES, 1, TRANSFORM_FLIP_X);
    looping.skipToEnd();
    EXPECT_FALSE(looping.isFinished());
    looping.advance(150);
    EXPECT_EQ(looping.frameIndex(), 1);
    EXPECT_EQ(looping.time(), 150);

    // Keep: the loop flag and the transform stay, the animation starts again.
    looping.setAnimationKeep(ONE_SECOND);
    EXPECT_TRUE(looping.isLooping());
    EXPECT_EQ(looping.transform(), TRANSFORM_FLIP_X);
    EXPECT_EQ(looping.animation(), ONE_SECOND);
    EXPECT_EQ(looping.time(), 0);
}

// An animation that has nothing to play, or no time to loop over, ends instead of holding the
// advance in a loop for ever, and nothing reads past the group's tables.
TEST_F(AnimPlayerTest, AnAnimationWithNothingToPlayEnds) {
    for (const std::uint16_t animation : {std::uint16_t{ALL_ZERO}, std::uint16_t{WRAPS_TO_ZERO}}) {
        AnimPlayer p = player(animation, 1);
        EXPECT_EQ(p.totalDuration(), 0) << animation;
        EXPECT_TRUE(p.advance(40000)) << animation;
        EXPECT_TRUE(p.isFinished()) << animation;
        EXPECT_EQ(p.frameIndex(), 1) << animation;
        EXPECT_FALSE(p.advance(40000)) << animation;
    }
    for (const std::uint16_t animation :
         {std::uint16_t{NO_FRAMES}, std::uint16_t{ANIMATION_COUNT}, std::uint16_t{999}}) {
        AnimPlayer p = player(animation, 1);
        EXPECT_EQ(p.frameCount(), 0) << animation;
        EXPECT_TRUE(p.isFinished()) << animation;
        EXPECT_FALSE(p.advance(100)) << animation;
        p.seekFrame(3);
        p.skipToEnd();
        Rect16 box;
        EXPECT_EQ(p.collisionBox(box, HIT_BOX), MODULE_NONE) << animation;
        EXPECT_EQ(hit(p, {-100, -100, 200, 200}, MODULE_KIND_ANY), MODULE_NONE) << animation;
    }
    // So does an empty player, and one whose group is not loaded.
    AnimPlayer empty;
    EXPECT_TRUE(empty.isFinished());
    AnimPlayer unloaded(GROUP + 1, 0);
    unloaded.setAnimation(THREE_FRAMES, 1, 0);
    EXPECT_TRUE(unloaded.isFinished());
    EXPECT_FALSE(unloaded.advance(100));
}

TEST_F(AnimPlayerTest, BoundsAndBoxesFollowTheTransform) {
    struct Case {
        std::uint8_t transform;
        Rect16 bounds;
        Rect16 hitBox;
        Rect16 hurtBox;
    };
    const Case cases[] = {
        // Red at (4, 0) 10 x 6, the hit box at (-2, -3) 8 x 8, the hurt box at (1, 1) 4 x 12.
        {0, {-2, -3, 16, 16}, {-2, -3, 8, 8}, {1, 1, 4, 12}},
        // A module of width 10 at x = 4 mirrors to x = -14.
        {TRANSFORM_FLIP_X, {-14, -3, 16, 16}, {-6, -3, 8, 8}, {-5, 1, 4, 12}},
        {TRANSFORM_FLIP_Y, {-2, -13, 16, 16}, {-2, -5, 8, 8}, {1, -13, 4, 12}},
        {TRANSFORM_SWAP_AXES, {-3, -2, 16, 16}, {-3, -2, 8, 8}, {1, 1, 12, 4}},
        // The mirror comes before the exchange.
        {TRANSFORM_FLIP_X | TRANSFORM_SWAP_AXES, {-3, -14, 16, 16}, {-3, -6, 8, 8}, {1, -5, 12, 4}},
    };
    for (const Case& c : cases) {
        AnimPlayer p = player(THREE_FRAMES, 0, c.transform);
        const auto at = static_cast<int>(&c - cases);
        const Rect16 b = p.bounds();
        SCOPED_TRACE(at);
        expectRect(b, c.bounds.x, c.bounds.y, c.bounds.w, c.bounds.h);
        Rect16 box;
        EXPECT_EQ(p.collisionBox(box, HIT_BOX), HIT_BOX_MODULE);
        expectRect(box, c.hitBox.x, c.hitBox.y, c.hitBox.w, c.hitBox.h);
        EXPECT_EQ(p.collisionBox(box, HURT_BOX), HURT_BOX_MODULE);
        expectRect(box, c.hurtBox.x, c.hurtBox.y, c.hurtBox.w, c.hurtBox.h);
        // A kind the frame has no box of; the green rectangle is of kind 2 but no box.
        EXPECT_EQ(p.collisionBox(box, GREEN_KIND), MODULE_NONE);
    }

    // The next frame holds only the green rectangle, placed at (3, 3) in the frame.
    AnimPlayer p = player(THREE_FRAMES);
    p.advance(100);
    expectRect(p.bounds(), 3, 3, 20, 2);
    Rect16 box;
    EXPECT_EQ(p.collisionBox(box, HIT_BOX), MODULE_NONE);

    // The offset moves bounds and boxes alike.
    AnimPlayer moved = player(THREE_FRAMES);
    moved.setOffset(5, 7);
    expectRect(moved.bounds(), 3, 4, 16, 16);
    EXPECT_EQ(moved.collisionBox(box, HURT_BOX), HURT_BOX_MODULE);
    expectRect(box, 6, 8, 4, 12);

    // The variant's substitution adds the green rectangle 5 right and 1 down of the red one.
    AnimPlayer substituted = player(THREE_FRAMES, 0, 0, SUBSTITUTED_VARIANT);
    expectRect(substituted.bounds(), -2, -3, 31, 16);

    // Scaled by the walker itself, halving toward zero: -3 becomes -1.
    AnimPlayer half = player(THREE_FRAMES);
    half.setScale(50, 0x8000, true);
    expectRect(half.bounds(), -1, -1, 8, 7);
}

// The hooks skip nothing; those after a part or the frame make the walk answer its mode.
TEST_F(AnimPlayerTest, TheWalkHooksAnswerAsTheirTableSays) {
    struct Case {
        std::uint8_t flags;
        std::int32_t result;
    };
    const Case cases[] = {
        {0, 0},
        {ANIM_HOOK_BEFORE_FRAME | ANIM_HOOK_BEFORE_PART | ANIM_HOOK_BEFORE_MODULE | ANIM_HOOK_AFTER_MODULE,
         0},
        {ANIM_HOOK_AFTER_PART, WALK_BOUNDS},
        {ANIM_HOOK_AFTER_FRAME, WALK_BOUNDS},
    };
    for (const Case& c : cases) {
        AnimPlayer p = player(THREE_FRAMES);
        p.setHookFlags(c.flags);
        m_bank->resetBounds();
        EXPECT_EQ(p.walkFrame(WALK_BOUNDS, MODULE_KIND_ANY), c.result) << int{c.flags};
        Rect16 walked;
        m_bank->getBounds(0, 0, walked);
        expectRect(walked, -2, -3, 16, 16);
    }
}

TEST_F(AnimPlayerTest, HitTestsAndPicksTakeTheEligibleModules) {
    AnimPlayer p = player(THREE_FRAMES);
    // The walk goes from the last placement to the first: hurt box, hit box, then red; the last
    // that overlaps wins.
    EXPECT_EQ(hit(p, {0, 0, 3, 3}, MODULE_KIND_ANY), HIT_BOX_MODULE);
    EXPECT_EQ(hit(p, {5, 0, 2, 2}, MODULE_KIND_ANY), RED_MODULE);
    EXPECT_EQ(hit(p, {5, 0, 2, 2}, HURT_BOX), MODULE_NONE);
    EXPECT_EQ(hit(p, {0, 10, 2, 2}, HURT_BOX), HURT_BOX_MODULE);
    // Strictly overlapping: touching edges do not count.
    EXPECT_EQ(hit(p, {14, 0, 5, 5}, MODULE_KIND_ANY), MODULE_NONE);
    EXPECT_EQ(hit(p, {13, 0, 5, 5}, MODULE_KIND_ANY), RED_MODULE);
    // With the box filter, any kind means any box.
    p.setBoxFilter(true);
    EXPECT_EQ(hit(p, {5, 0, 2, 2}, MODULE_KIND_ANY), HIT_BOX_MODULE);
    EXPECT_EQ(hit(p, {13, 0, 5, 5}, MODULE_KIND_ANY), MODULE_NONE);
    // By kind, the filter does not matter: the red rectangle is of kind 0, as the hit box.
    EXPECT_EQ(hit(p, {5, 0, 2, 2}, HIT_BOX), RED_MODULE);

    // A pick takes the first eligible module in walk order and stops there.
    p.setBoxFilter(false);
    m_bank->setWantedKind(MODULE_KIND_ANY);
    m_bank->setResultModule(MODULE_NONE);
    p.walkFrame(WALK_PICK, MODULE_KIND_ANY);
    EXPECT_EQ(m_bank->resultModule(), HURT_BOX_MODULE);
    EXPECT_EQ(m_bank->probe().x, 1);
    EXPECT_EQ(m_bank->probe().y, 1);
    EXPECT_EQ(m_bank->probe().width, 4);
    EXPECT_EQ(m_bank->probe().height, 12);
    m_bank->setWantedKind(GREEN_KIND);
    p.walkFrame(WALK_PICK, GREEN_KIND);
    EXPECT_EQ(m_bank->resultModule(), HURT_BOX_MODULE);  // frame 0 has nothing of kind 2
    p.advance(100);
    p.walkFrame(WALK_PICK, GREEN_KIND);
    EXPECT_EQ(m_bank->resultModule(), GREEN_MODULE);
}

}  // namespace

namespace {

// The dialog pages' source loads the group before it answers, and answers only for a group that
// loaded and numbers the bank can hold.
TEST_F(AnimPlayerTest, TheDialogSourceLoadsTheGroupItAnimates) {
    m_bank->unloadGroup(GROUP, PLAIN_VARIANT);
    m_bank->unloadGroup(GROUP, SUBSTITUTED_VARIANT);
    ASSERT_EQ(m_bank->group(GROUP), nullptr);
    DialogAnimationSource* source = registerSpriteDialogAnimations();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(getDialogAnimationSource(), source);
    EXPECT_EQ(registerSpriteDialogAnimations(), source);

    EXPECT_NE(source->load(GROUP, THREE_FRAMES), nullptr);
    const SpriteVariant* variant = m_bank->variant(GROUP, PLAIN_VARIANT);
    ASSERT_NE(variant, nullptr);
    EXPECT_TRUE(variant->loaded);

    EXPECT_EQ(source->load(GROUP + 1, 0), nullptr);  // no such resource
    EXPECT_EQ(source->load(-1, 0), nullptr);
    EXPECT_EQ(source->load(255, 0), nullptr);
    EXPECT_EQ(source->load(GROUP, -1), nullptr);
    EXPECT_EQ(source->load(GROUP, 0x10000), nullptr);
}

}  // namespace

namespace {

constexpr std::uint16_t RED = 0xf800;
constexpr std::uint16_t GREEN = 0x07e0;

// The same bank drawn through the graphics service and the render context onto a black frame.
class AnimPlayerDrawTest : public PainterTest {
protected:
    void SetUp() override {
        PainterTest::SetUp();
        ASSERT_NE(startBank(), nullptr);
    }

    void TearDown() override {
        delete findService(SERVICE_SPRITE_BANK);
        PainterTest::TearDown();
    }

    std::optional<std::vector<std::uint8_t>> archiveBytes() override {
        pack::ArchiveWriter writer;
        addSpriteEntries(writer);
        const std::optional<Bytes> index = pack::indexResource(pack::IndexTable{});
        EXPECT_TRUE(index && writer.add(RES_INDEX_TABLE, TYPE_DATA_BLOB, *index));
        return writer.build();
    }

    // The colour of each pixel of the row from x0 to x1, inclusive.
    std::vector<std::uint16_t> row(std::int32_t y, std::int32_t x0, std::int32_t x1) {
        const std::vector<std::uint16_t> pixels = target();
        const auto first = pixels.begin() + static_cast<std::ptrdiff_t>(y) * m_width;
        return std::vector<std::uint16_t>(first + x0, first + x1 + 1);
    }
};

std::vector<std::uint16_t> run(std::uint16_t colour, std::size_t count) {
    return std::vector<std::uint16_t>(count, colour);
}

std::vector<std::uint16_t> join(std::vector<std::uint16_t> a, const std::vector<std::uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(AnimPlayerDrawTest, TheFirstPlacementIsDrawnOnTopAtThePositionAndOffset) {
    // Green 20 x 2 at (0, 0) under red 10 x 6 at (4, 0), drawn at (50, 60) plus an offset (2, 1).
    AnimPlayer p = player(TOP_FIRST);
    p.setOffset(2, 1);
    p.draw(50, 60);
    EXPECT_EQ(row(61, 51, 73),
              join(join(join(run(0, 1), run(GREEN, 4)), join(run(RED, 10), run(GREEN, 6))), run(0, 2)));
    EXPECT_EQ(row(63, 55, 67), join(join(run(0, 1), run(RED, 10)), run(0, 2)));
    EXPECT_EQ(row(60, 50, 80), run(0, 31));
    EXPECT_EQ(row(67, 50, 80), run(0, 31));

    // Mirrored: the red rectangle's 10 pixels from x = 4 go to x = -14, the green one's to -20.
    AnimPlayer mirrored = player(TOP_FIRST, 0, TRANSFORM_FLIP_X);
    mirrored.draw(150, 100);
    EXPECT_EQ(row(100, 129, 151),
              join(join(join(run(0, 1), run(GREEN, 6)), join(run(RED, 10), run(GREEN, 4))), run(0, 2)));
}

TEST_F(AnimPlayerDrawTest, BoxesAreNeverDrawnAndASubstitutionDrawsOverItsKey) {
    // Frame 0 holds the red rectangle and two boxes; the variant puts the green one over the
    // red one, 5 right and 1 down.
    player(THREE_FRAMES).draw(20, 20);
    EXPECT_EQ(row(17, 10, 40), run(0, 31));
    EXPECT_EQ(row(21, 23, 40), join(join(run(0, 1), run(RED, 10)), run(0, 7)));
    player(THREE_FRAMES, 0, 0, SUBSTITUTED_VARIANT).draw(20, 100);
    EXPECT_EQ(row(100, 23, 50), join(join(run(0, 1), run(RED, 10)), run(0, 17)));
    EXPECT_EQ(row(101, 23, 50), join(join(join(run(0, 1), run(RED, 5)), run(GREEN, 20)), run(0, 2)));
}

}  // namespace
