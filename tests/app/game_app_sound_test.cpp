// GameApp and sound: the service and the effect player it makes, pause and resume, the frame's
// reaping of ended sounds, exit, and the shut-down order that lets the sounds go last.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/game_app.h"
#include "audio/sound_data.h"
#include "audio/sound_effect_player.h"
#include "audio/sound_manager.h"
#include "core/config/properties.h"
#include "core/resources/data_blob.h"
#include "core/resources/resource_id.h"
#include "core/resources/resource_manager.h"
#include "core/runtime/device.h"
#include "core/runtime/event_codes.h"
#include "pack/writers/archive_writer.h"
#include "pack/writers/index_writer.h"
#include "pack/writers/sound_writer.h"
#include "support/fake_platform.h"

namespace {

constexpr std::uint32_t kBlip = 531;
constexpr std::uint32_t kFrameMs = 60;

class GameAppSoundTest : public testing::Test {
protected:
    void SetUp() override {
        pack::ArchiveWriter writer;
        writer.add(RES_INDEX_TABLE, TYPE_DATA_BLOB, *pack::indexResource(pack::IndexTable{}));
        writer.add(kBlip, RES_TYPE_WAV, pack::wavFile(std::vector<std::int16_t>(40, 900)));
        m_platform.files.putFile(u"tessak.big", writer.build());
        ASSERT_TRUE(m_game->init());
        m_game->handleEvent(EVENT_START, 0, 0);
        sound().setEffectsEnabled(true);
    }
    void TearDown() override { m_game->shutdown(); }

    SoundManager& sound() { return *static_cast<SoundManager*>(m_game->m_sound); }
    void frame() {
        m_platform.clock.advance(kFrameMs);
        m_game->tick();
    }

    FakePlatform m_platform;
    std::unique_ptr<Device> m_device = createDevice();
    std::unique_ptr<GameApp> m_game = createGameApp();
};

TEST_F(GameAppSoundTest, StartUpMakesTheServiceAndThePlayer) {
    ASSERT_NE(m_game->m_sound, nullptr);
    EXPECT_EQ(getSoundService(), m_game->m_sound);
    ASSERT_TRUE(m_game->m_soundEffects);
    EXPECT_NE(m_game->m_soundEffects->play(kBlip, true), SOUND_NO_CHANNEL);
}

TEST_F(GameAppSoundTest, PauseSilencesEverythingAndResumeOpensTheWayAgain) {
    m_game->m_soundEffects->play(kBlip, true);
    m_game->handleEvent(EVENT_PAUSE, 0, 0);
    EXPECT_EQ(sound().effects().count(), 0);
    EXPECT_EQ(m_platform.waveOut.openStreams(), 0);
    EXPECT_TRUE(sound().areEffectsEnabled());
    m_game->handleEvent(EVENT_RESUME, 0, 0);
    EXPECT_NE(m_game->m_soundEffects->play(kBlip, true), SOUND_NO_CHANNEL);

    m_game->handleEvent(EVENT_EXIT, 0, 0);
    EXPECT_EQ(sound().effects().count(), 0);
}

TEST_F(GameAppSoundTest, EachFrameEndsTheSoundsThatHaveFinished) {
    frame();
    m_game->m_soundEffects->play(kBlip, false);
    frame();
    EXPECT_EQ(sound().effects().count(), 1);
    m_platform.waveOut.play(40);
    frame();
    EXPECT_EQ(sound().effects().count(), 0);
    EXPECT_EQ(m_platform.waveOut.openStreams(), 0);
}

// The service goes first; the player's clean-up then finds a fresh one with nothing to stop, and
// the sound it held is released with the stream already closed.
TEST_F(GameAppSoundTest, ShutDownStopsTheSoundsBeforeTheirSamplesGo) {
    m_game->m_soundEffects->play(kBlip, false);
    m_game->shutdown();
    EXPECT_EQ(m_platform.waveOut.openStreams(), 0);
    EXPECT_FALSE(m_game->m_soundEffects);
    EXPECT_FALSE(m_game->m_services);
}

}  // namespace
