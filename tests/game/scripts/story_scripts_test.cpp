// The story's thread through the packed archive's scripts, run through the world with fixed
// frames: the staff tells Mira its keys, the tower's top sets the Warden's objective, the Warden's
// fall frees the spring (variable A) and sets the last objective, and the village then plays its
// homecoming tune and the elder's welcome below the gate.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/actors/actor.h"
#include "game/actors/boss/boss_state.h"
#include "game/scripts/script_runner.h"
#include "game/scripts/scripted_world_fixture.h"

namespace {

constexpr std::int32_t kStaffFound = 5;
constexpr std::int32_t kGateWakes = 4;
constexpr std::int32_t kArrival = 1;
constexpr std::int32_t kWardenFalls = 2;
constexpr std::int32_t kWarden = 500;
// Objectives, text 0x100 + n: the Warden's and the way home.
constexpr std::int16_t kWardenObjective = 0x45;
constexpr std::int16_t kHomeObjective = 0x46;
// The village's music, before and after the spring is freed: archive entries, which sound ids
// name in their low 15 bits.
constexpr std::uint32_t kVillageTune = 532;
constexpr std::uint32_t kHomecomingTune = 536;
constexpr std::uint32_t kArchiveIdBits = 0x7FFF;

class StoryScriptsTest : public world_test::ScriptedWorldTest {
protected:
    // Loads the area as a script's area change does and lets it play.
    void enter(std::int32_t tileset, std::int32_t area, std::int32_t x, std::int32_t y) {
        m_world->changeArea(tileset, area, x, y, x, y);
        ASSERT_TRUE(framesUntil([&] { return m_world->state() == WORLD_STATE_READY; }));
        m_world->setState(WORLD_STATE_PLAYING);
        frame();
    }
    std::u16string dialogueText() const {
        const String& text = m_world->boxes().dialogue.text;
        return text.chars() != nullptr ? std::u16string(text.chars(), static_cast<std::size_t>(text.length()))
                                       : std::u16string();
    }
    // Pages through the dialogues that follow one another; how many there were.
    int readDialogues() {
        int dialogues = 0;
        while (framesUntil([&] { return m_world->dialogueOpen(); }, 3) && dialogues < 10) {
            ++dialogues;
            EXPECT_EQ(dialogueText().find(u'%'), std::u16string::npos) << "the control name is filled in";
            pageThroughDialogue();
        }
        return dialogues;
    }
    const ScriptState& script(std::int32_t id) const {
        const ScriptRunner& scripts = m_world->scripts();
        return scripts.states[static_cast<std::size_t>(scripts.findById(id))];
    }
};

TEST_F(StoryScriptsTest, TheWardensFallFreesTheSpringAndTheVillageWelcomesMiraHome) {
    ASSERT_TRUE(framesUntil([&] { return m_world->state() == WORLD_STATE_READY; }));
    EXPECT_EQ(m_app->loopSoundId() & kArchiveIdBits, kVillageTune);
    m_world->setState(WORLD_STATE_PLAYING);
    frame();
    // The staff tells how to strike and to change weapons; the gate has no welcome yet.
    m_world->triggerScript(kStaffFound);
    EXPECT_EQ(readDialogues(), 2);
    m_world->triggerScript(kGateWakes);
    EXPECT_EQ(readDialogues(), 0);

    enter(3, 5, 120, 280);
    m_world->triggerScript(kArrival);
    EXPECT_EQ(m_world->scripts().objectiveText, kWardenObjective);
    EXPECT_EQ(readDialogues(), 2);
    // Once the arrival's round is over, the fall is watched for.
    ASSERT_TRUE(framesUntil([&] { return script(kWardenFalls).active; }));
    EXPECT_EQ(m_world->scripts().varA, 0);
    Actor* warden = m_world->findObject(kWarden);
    ASSERT_NE(warden, nullptr);
    warden->setState(static_cast<std::int32_t>(BossState::Dying));
    ASSERT_TRUE(framesUntil([&] { return m_world->scripts().varA == 1; }, 5));
    EXPECT_EQ(m_world->scripts().objectiveText, kHomeObjective);

    enter(0, 0, 240, 60);
    EXPECT_EQ(m_app->loopSoundId() & kArchiveIdBits, kHomecomingTune);
    m_world->triggerScript(kGateWakes);
    EXPECT_EQ(readDialogues(), 1) << "the elder's welcome";
}

}  // namespace
