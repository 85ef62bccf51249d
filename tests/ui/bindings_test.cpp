/*
 * Key events from a host are turned into actions by the bound tables, and actions into input bits
 * by the fold tables; both steps are checked here. A fixture test binds a table, sends keys
 * through hostTick() or tap(), and reads what its listener received from deliveries(), a list
 * shared by all of them that has to be cleared before each measurement. Options are read when a
 * table is bound, so a test sets them before the bind call. The fold test at the end calls plain
 * functions and needs no engine.
 */
#include "ui/bindings.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/runtime/key_binding.h"
#include "core/runtime/runtime_fixture.h"

namespace {

constexpr std::uint32_t HEARD = 1;
// Each host tick moves the clock on by this much. The frame numbers expected of the repeating key
// are worked out from it and change with it.
constexpr std::uint32_t FRAME_MS = 60;

// Every action any table posts.
constexpr std::uint32_t ALL_ACTIONS[] = {
    ACTION_MENU_UP,    ACTION_MENU_DOWN,    ACTION_MENU_LEFT,     ACTION_MENU_RIGHT, ACTION_SELECT,
    ACTION_BACK,       ACTION_SOFTKEY_LEFT, ACTION_SOFTKEY_RIGHT, ACTION_POUND,      ACTION_STAR,
    ACTION_HOLD_UP,    ACTION_HOLD_DOWN,    ACTION_HOLD_LEFT,     ACTION_HOLD_RIGHT, ACTION_PRESS_UP,
    ACTION_PRESS_DOWN, ACTION_PRESS_LEFT,   ACTION_PRESS_RIGHT,   ACTION_FIRE,       ACTION_KEY0,
    ACTION_KEY1,       ACTION_KEY3,         ACTION_KEY7,          ACTION_KEY9,
};

// The engine of the runtime tests, whose options hold the "device.conf" switches the tables read.
class BindingTablesTest : public RuntimeTest {
protected:
    // Listening to the whole list, not just to the expected actions, lets a wrong or extra action
    // show up in a test's result too.
    void SetUp() override {
        RuntimeTest::SetUp();
        for (std::uint32_t action : ALL_ACTIONS) listen(HEARD, action, PRIORITY_DEFAULT);
        startClock();
    }

    // One host tick: the key events are sent, then the frame runs.
    void hostTick(std::vector<std::uint32_t> keyEvents = {}, std::int32_t key = 0) {
        // The clock moves before the events are sent, so a press is stamped with the time of its
        // own tick. Called without events, this only lets one frame pass.
        m_platform.clock.advance(FRAME_MS);
        for (std::uint32_t code : keyEvents) m_engine->handleEvent(code, key, 0);
        m_engine->tick();
    }

    // A press and release of the key in one tick, then the actions it posted (and clears them).
    std::vector<std::uint32_t> tap(std::int32_t key) {
        // Clearing comes first, so the result holds this tap alone. The new deliveries stay in the
        // list afterwards, where a test can still read their other fields. As the key is up again
        // before the frame runs, no hold action appears.
        deliveries().clear();
        hostTick({EVENT_KEY_DOWN, EVENT_KEY_UP}, key);
        return codes();
    }

    // Keeps the order of delivery and any repeats, so comparing with a list also checks how often
    // an action came.
    static std::vector<std::uint32_t> codes() {
        std::vector<std::uint32_t> out;
        for (const Delivery& d : deliveries()) out.push_back(d.code);
        return out;
    }
};

using Codes = std::vector<std::uint32_t>;

TEST_F(BindingTablesTest, MenuKeysPostTheirActionsOnThePress) {
    bindMenuKeys();
    struct Case {
        std::int32_t key;
        Codes actions;
    };
    // Each direction and the select action have two keys, the arrow or centre key and a digit. An
    // empty list means that the key must post nothing.
    const Case cases[] = {
        {GAME_KEY_UP, {ACTION_MENU_UP}},
        {GAME_KEY_2, {ACTION_MENU_UP}},
        {GAME_KEY_DOWN, {ACTION_MENU_DOWN}},
        {GAME_KEY_8, {ACTION_MENU_DOWN}},
        {GAME_KEY_LEFT, {ACTION_MENU_LEFT}},
        {GAME_KEY_4, {ACTION_MENU_LEFT}},
        {GAME_KEY_RIGHT, {ACTION_MENU_RIGHT}},
        {GAME_KEY_6, {ACTION_MENU_RIGHT}},
        {GAME_KEY_SELECT, {ACTION_SELECT}},
        {GAME_KEY_5, {ACTION_SELECT}},
        {GAME_KEY_BACK, {ACTION_BACK}},
        // Cheats are off: pound and star are not bound, and neither are the soft keys.
        {GAME_KEY_POUND, {}},
        {GAME_KEY_STAR, {}},
        {GAME_KEY_SOFTKEY_LEFT, {}},
        {GAME_KEY_1, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(tap(c.key), c.actions) << "key " << c.key;

    // The action carries the key and the tick count of the press.
    tap(GAME_KEY_8);
    // One entry for a press and its release shows that the release posts nothing.
    ASSERT_EQ(deliveries().size(), 1u);
    EXPECT_EQ(deliveries()[0].a, GAME_KEY_8);
    // The field is signed while the tick count is not, hence the cast. The two agree because the
    // clock has not moved since the tap's only tick.
    EXPECT_EQ(static_cast<std::uint32_t>(deliveries()[0].b), m_platform.clock.tickCountMs());
}

TEST_F(BindingTablesTest, AHeldMenuDirectionRepeatsEveryHalfSecond) {
    bindMenuKeys();
    // The key goes down and no release follows, so it counts as held through all the frames below.
    hostTick({EVENT_KEY_DOWN}, GAME_KEY_DOWN);
    std::vector<std::int32_t> frames{0};  // the press, delivered before the first frame's update
    // The press is already entered as frame 0 above, so its delivery is dropped here to keep it
    // from being counted again in frame 1.
    deliveries().clear();
    // With the press's frame, 40 more make 2460 ms, enough for four repeats but not for a fifth.
    // As 500 ms is no whole number of 60 ms frames, the gaps are nine or eight frames long.
    for (int frame = 1; frame <= 40; ++frame) {
        hostTick();
        for (const Delivery& d : deliveries()) {
            EXPECT_EQ(d.code, ACTION_MENU_DOWN);
            frames.push_back(frame);
        }
        deliveries().clear();
    }
    // The press's own frame holds 60 ms, so 540, 1080, 1560 and 2040 ms are reached in frames 8,
    // 17, 25 and 33; each fire arrives at the start of the frame after.
    EXPECT_EQ(frames, (std::vector<std::int32_t>{0, 9, 18, 26, 34}));
}

TEST_F(BindingTablesTest, CheatsBindPoundAndStarInMenus) {
    // Has to be set before the bind call below, which decides then whether pound and star are
    // bound.
    m_engine->m_options.m_cheatsEnabled = true;
    bindMenuKeys();
    EXPECT_EQ(tap(GAME_KEY_POUND), Codes{ACTION_POUND});
    EXPECT_EQ(tap(GAME_KEY_STAR), Codes{ACTION_STAR});
    // Unbinding also removes the two extra keys that the cheats added, along with the ordinary
    // ones.
    unbindMenuKeys();
    EXPECT_EQ(tap(GAME_KEY_STAR), Codes{});
    EXPECT_EQ(tap(GAME_KEY_UP), Codes{});
}

TEST_F(BindingTablesTest, SoftkeysFollowTheSwapSwitchAtEachBinding) {
    bindSoftkeys();
    EXPECT_EQ(tap(GAME_KEY_SOFTKEY_LEFT), Codes{ACTION_SOFTKEY_LEFT});
    EXPECT_EQ(tap(GAME_KEY_SOFTKEY_RIGHT), Codes{ACTION_SOFTKEY_RIGHT});
    // The old pairing is taken away before the switch changes, so the second half sees only the
    // bindings made after it.
    unbindSoftkeys();
    EXPECT_EQ(tap(GAME_KEY_SOFTKEY_LEFT), Codes{});

    m_engine->m_options.m_swapSoftkeyKeycodes = true;
    bindSoftkeys();
    // The key itself stays the same and only the action it posts is exchanged.
    EXPECT_EQ(tap(GAME_KEY_SOFTKEY_LEFT), Codes{ACTION_SOFTKEY_RIGHT});
    EXPECT_EQ(tap(GAME_KEY_SOFTKEY_RIGHT), Codes{ACTION_SOFTKEY_LEFT});
}

TEST_F(BindingTablesTest, UnbindingMenuKeysLeavesTheSoftkeysBound) {
    // What the name-entry page does: soft keys only, so the keypad reaches its field.
    bindSoftkeys();
    // Both tables are bound at once here, and removing one must not touch the keys of the other.
    bindMenuKeys();
    unbindMenuKeys();
    EXPECT_EQ(tap(GAME_KEY_SELECT), Codes{});
    EXPECT_EQ(tap(GAME_KEY_2), Codes{});
    EXPECT_EQ(tap(GAME_KEY_SOFTKEY_RIGHT), Codes{ACTION_SOFTKEY_RIGHT});
}

TEST_F(BindingTablesTest, GameKeysPressAndHold) {
    bindGameKeys();
    struct Case {
        std::int32_t key;
        Codes onPress;
    };
    // Without a device map, keys 13 and 14 exist only as numbers in the host's events.
    const Case cases[] = {
        {GAME_KEY_UP, {ACTION_PRESS_UP}},
        {GAME_KEY_2, {ACTION_PRESS_UP}},
        {GAME_KEY_DOWN, {ACTION_PRESS_DOWN}},
        {GAME_KEY_8, {ACTION_PRESS_DOWN}},
        {GAME_KEY_LEFT, {ACTION_PRESS_LEFT}},
        {GAME_KEY_4, {ACTION_PRESS_LEFT}},
        {GAME_KEY_RIGHT, {ACTION_PRESS_RIGHT}},
        {GAME_KEY_6, {ACTION_PRESS_RIGHT}},
        {GAME_KEY_SELECT, {ACTION_SELECT}},
        {13, {ACTION_SELECT}},
        {14, {ACTION_SELECT}},
        {GAME_KEY_5, {ACTION_SELECT}},
        {GAME_KEY_BACK, {ACTION_BACK}},
        {GAME_KEY_0, {ACTION_KEY0}},
        {GAME_KEY_1, {ACTION_KEY1}},
        {GAME_KEY_3, {ACTION_KEY3}},
        {GAME_KEY_7, {ACTION_KEY7}},
        {GAME_KEY_9, {ACTION_KEY9}},
        {GAME_KEY_STAR, {ACTION_STAR}},
        {GAME_KEY_POUND, {}},
    };
    // A tap yields only the press action, even for keys that also have a hold action: select gives
    // ACTION_SELECT here and ACTION_FIRE only when held.
    for (const Case& c : cases) EXPECT_EQ(tap(c.key), c.onPress) << "key " << c.key;

    // Held: the hold action on every frame from the second of the hold, each arriving a frame on.
    struct Hold {
        std::int32_t key;
        std::uint32_t action;
    };
    // One key of each kind is enough: an arrow, a digit, the select key and one known only by
    // number. The last two post a different action when held than when pressed.
    const Hold holds[] = {{GAME_KEY_LEFT, ACTION_HOLD_LEFT},
                          {GAME_KEY_6, ACTION_HOLD_RIGHT},
                          {GAME_KEY_SELECT, ACTION_FIRE},
                          {14, ACTION_FIRE}};
    for (const Hold& h : holds) {
        deliveries().clear();
        // The key is down for four frames. The second, third and fourth each post the hold action,
        // and the release reaches the engine before the fifth frame runs, so there are three.
        hostTick({EVENT_KEY_DOWN}, h.key);
        hostTick();
        hostTick();
        hostTick();
        hostTick({EVENT_KEY_UP}, h.key);
        std::vector<std::uint32_t> held;
        for (const Delivery& d : deliveries()) {
            // The press action is in the same list and is skipped by its code. The number kept is
            // how many updates had run when the action arrived.
            if (d.code == h.action) held.push_back(static_cast<std::uint32_t>(d.updatesBefore));
        }
        // The list was emptied before the key went down, so its first entry is the press.
        const std::int32_t press = deliveries().front().updatesBefore;
        EXPECT_EQ(held.size(), 3u) << "key " << h.key;
        for (std::size_t i = 0; i < held.size(); ++i) {
            // The second frame posts during its update and the action arrives at the start of the
            // third, two updates after the press. The three therefore arrive at press + 2, + 3 and
            // + 4.
            EXPECT_EQ(held[i], static_cast<std::uint32_t>(press + 2 + static_cast<std::int32_t>(i)));
        }
    }

    unbindGameKeys();
    EXPECT_EQ(tap(GAME_KEY_SELECT), Codes{});
}

TEST(InputFolds, ActionsSetTheirBitsUnderTheLabelsThatShow) {
    // The member game picks the fold table, left and right tell whether the soft key label on that
    // side shows, and bits is the whole expected result, so an extra bit fails as well.
    struct Case {
        const char* name;
        bool game;
        std::uint32_t action;
        bool left;
        bool right;
        std::uint32_t bits;
    };
    // The same action folds differently in the two tables. Select in the game sets two bits with
    // no label showing, but in a menu it needs the left label. Back in the game sets its own bit
    // and adds the right soft key's under the right label, while in a menu it gives only the
    // latter. An action foreign to the table gives 0, even with both labels showing.
    const Case cases[] = {
        {"game hold", true, ACTION_HOLD_RIGHT, false, false, INPUT_BIT_RIGHT},
        {"game press", true, ACTION_PRESS_UP, false, false, INPUT_BIT_UP_PRESSED},
        {"game fire", true, ACTION_FIRE, false, false, INPUT_BIT_FIRE},
        {"game select", true, ACTION_SELECT, false, false, INPUT_BIT_ACTION | INPUT_BIT_SELECT},
        {"game left soft key, no label", true, ACTION_SOFTKEY_LEFT, false, true, 0},
        {"game left soft key", true, ACTION_SOFTKEY_LEFT, true, false, INPUT_BIT_ACTION},
        {"game right soft key", true, ACTION_SOFTKEY_RIGHT, false, true, INPUT_BIT_SOFTKEY_RIGHT},
        {"game back, no label", true, ACTION_BACK, true, false, INPUT_BIT_BACK},
        {"game back", true, ACTION_BACK, false, true, INPUT_BIT_BACK | INPUT_BIT_SOFTKEY_RIGHT},
        {"game key 9", true, ACTION_KEY9, false, false, INPUT_BIT_KEY9},
        {"game key 0", true, ACTION_KEY0, false, false, INPUT_BIT_KEY0},
        {"game star", true, ACTION_STAR, false, false, INPUT_BIT_STAR},
        {"game menu up is not the game's", true, ACTION_MENU_UP, true, true, 0},
        {"menu up", false, ACTION_MENU_UP, false, false, INPUT_BIT_UP},
        {"menu left", false, ACTION_MENU_LEFT, false, false, INPUT_BIT_LEFT},
        {"menu select, no label", false, ACTION_SELECT, false, true, 0},
        {"menu select", false, ACTION_SELECT, true, false, INPUT_BIT_ACTION},
        {"menu back acts as the right soft key", false, ACTION_BACK, false, true, INPUT_BIT_SOFTKEY_RIGHT},
        {"menu back, no label", false, ACTION_BACK, true, false, 0},
        {"menu star", false, ACTION_STAR, false, false, INPUT_BIT_STAR},
        {"menu pound is never folded", false, ACTION_POUND, true, true, 0},
        {"menu hold is not the menu's", false, ACTION_HOLD_UP, true, true, 0},
    };
    for (const Case& c : cases) {
        const auto table = c.game ? gameActionFolds() : menuActionFolds();
        EXPECT_EQ(foldAction(table, c.action, c.left, c.right), c.bits) << c.name;
    }
}

}  // namespace
