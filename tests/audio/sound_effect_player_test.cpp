/*
 * Runs SoundEffectPlayer against a fake platform and a real archive built in memory. A play takes
 * the id through the ResourceManager to a SoundData, which the player keeps in its map and starts
 * on the SoundManager. The tests watch that path from its ends: reference counts in the manager,
 * channels in the service and samples on the fake device. Time passes only when a test moves the
 * clock, plays the device or updates the service. The SoundEffectMap that holds the loaded sounds
 * is tested by itself at the end.
 */
#include "audio/sound_effect_player.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/resource_types.h"
#include "audio/sound_data.h"
#include "audio/sound_manager.h"
#include "core/resources/archive.h"
#include "core/resources/data_blob.h"
#include "core/resources/resource_id.h"
#include "core/resources/resource_manager.h"
#include "core/runtime/device.h"
#include "core/runtime/runtime_fixture.h"
#include "pack/writers/archive_writer.h"
#include "pack/writers/index_writer.h"
#include "pack/writers/sound_writer.h"
#include "pack/writers/text_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Samples = std::vector<std::int16_t>;

constexpr std::uint32_t kWavSound = 529;
constexpr std::uint32_t kPcmSound = 530;
constexpr std::uint32_t kAdpcmSound = 531;
constexpr std::uint32_t kBrokenSound = 532;
constexpr std::uint32_t kNotASound = 600;
// Never added to the archive, so a lookup of this id finds nothing.
constexpr std::uint32_t kAbsent = 700;
constexpr std::uint32_t kTexts = 1100;

const Samples kBlip = {1000, 2000, 3000, 4000};

// Holds a sound for each way a play can go. kBrokenSound has a sound type but stops inside its
// RIFF header, so it fails in decoding; kNotASound is intact data of a type that is no sound. The
// index and the text bank come along so that the resource manager can open the archive with a
// language.
Bytes soundArchive() {
    pack::IndexTable index;
    index.languages = {{kTexts, "en", "English"}};
    pack::ArchiveWriter writer;
    writer.add(RES_INDEX_TABLE, TYPE_DATA_BLOB, *pack::indexResource(index));
    writer.add(kTexts, TYPE_RESOURCE_BANK, *pack::languageBank({{1, "-"}}));
    writer.add(kWavSound, RES_TYPE_WAV, pack::wavFile(kBlip));
    writer.add(kPcmSound, RES_TYPE_PCM16, pack::pcm16Bytes(Samples(100, 7)), {true});
    writer.add(kAdpcmSound, RES_TYPE_IMA_ADPCM, pack::imaAdpcm(kBlip));
    writer.add(kBrokenSound, RES_TYPE_WAV, {'R', 'I', 'F', 'F', 0, 0});
    writer.add(kNotASound, TYPE_DATA_BLOB, {1, 2, 3, 4});
    return writer.build();
}

// Builds the chain from platform to player for each test and takes it down in the opposite order.
class SoundEffectPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_engine.init());
        m_device = createDevice();
        m_engine.m_resourceManager = {new ResourceManager(getResourceHandlerFactory), deleteResourceManager};
        m_platform.files.putFile(u"tessak.big", soundArchive());
        ASSERT_TRUE(m_archive.open(u"tessak.big"));
        ASSERT_TRUE(m_engine.m_resourceManager->open(&m_archive, RESOURCE_MAP_BUCKET_HINT,
                                                     RESOURCE_MAP_ENTRY_BLOCKS, true));
        // The tests that count channels need effects switched on before their first play, since a
        // play with effects off starts nothing.
        sound().setEffectsEnabled(true);
        m_player = std::make_unique<SoundEffectPlayer>();
    }

    void TearDown() override {
        // The player goes first because it holds references to sounds in the resource manager and
        // stops them through the sound service. The manager goes before the archive it reads from
        // is closed.
        m_player.reset();
        m_engine.m_resourceManager.reset();
        m_archive.close();
        m_engine.shutdown();
        m_device.reset();
    }

    SoundManager& sound() { return *static_cast<SoundManager*>(getSoundService()); }
    ResourceManager& resources() { return *m_engine.m_resourceManager; }
    // Answers 0 both for a resource that nobody holds and for one the manager does not have, so a
    // test can ask about an id that never loaded.
    std::int32_t refCount(std::uint32_t id) {
        Resource* found = nullptr;
        return resources().find(id, found) ? found->refCount() : 0;
    }
    // Lets the device play everything and the next frame reap it.
    void playOut() {
        // The longest sound here has 100 samples, so 1000 plays any of them out. The update is
        // needed as well, because an ended channel stays in the list until then.
        m_platform.waveOut.play(1000);
        sound().update(60);
    }

    // Members are built in this order and destroyed in reverse, so the platform exists before the
    // engine and outlives it.
    FakePlatform m_platform;
    TestEngine m_engine;
    std::unique_ptr<Device> m_device;
    ResourceArchive m_archive;
    std::unique_ptr<SoundEffectPlayer> m_player;
};

TEST_F(SoundEffectPlayerTest, PlaysEachSoundOnceAtTheLowestPriorityLoadingItOnce) {
    const std::int32_t first = m_player->play(kWavSound, true);
    ASSERT_NE(first, SOUND_NO_CHANNEL);
    // The second argument decides whether the player remembers the id: true stores it here, while
    // the play with false below leaves SOUND_ID_NONE.
    EXPECT_EQ(m_player->currentSound(), static_cast<std::int32_t>(kWavSound));
    const auto* channel = static_cast<const EffectChannel*>(sound().effects().head());
    EXPECT_EQ(channel->getPriority(), SOUND_PRIORITY_LOWEST);
    EXPECT_FALSE(channel->loops());

    // The next sound stops the first before it starts: one at a time.
    const std::int32_t second = m_player->play(kAdpcmSound, false);
    EXPECT_NE(second, SOUND_NO_CHANNEL);
    EXPECT_FALSE(sound().isEffectPlaying(first));
    EXPECT_EQ(sound().effects().count(), 1);
    EXPECT_EQ(m_player->currentSound(), SOUND_ID_NONE);

    m_player->play(kWavSound, false);
    // This sound has now been played twice. A count of 1 shows that the second play took it from
    // the player's map instead of acquiring it again.
    EXPECT_EQ(refCount(kWavSound), 1);
    EXPECT_EQ(m_player->sounds().count(), 2u);
    // Asking for 10 samples when the sound has 4 would expose a loop: the stream must hold the
    // blip exactly once.
    m_platform.waveOut.play(10);
    EXPECT_EQ(m_platform.waveOut.last()->played, kBlip);
}

TEST_F(SoundEffectPlayerTest, WithEffectsOffItOnlyStops) {
    m_player->play(kPcmSound, true);
    sound().setEffectsEnabled(false);
    // The refused play still stops and forgets the earlier sound. It returns before loading, so
    // the map keeps its one entry and the new sound has no reference.
    EXPECT_EQ(m_player->play(kWavSound, true), SOUND_NO_CHANNEL);
    EXPECT_EQ(m_player->currentSound(), SOUND_ID_NONE);
    EXPECT_EQ(m_player->sounds().count(), 1u);
    EXPECT_EQ(refCount(kWavSound), 0);
}

TEST_F(SoundEffectPlayerTest, WhatIsNoPlayableSoundIsNeitherKeptNorHeld) {
    // One id is missing, one has the wrong type and one fails to decode. In each case a reference
    // taken on the way must be given back, and the map must not keep an entry that a later play
    // would trust.
    for (std::uint32_t id : {kAbsent, kNotASound, kBrokenSound}) {
        EXPECT_EQ(m_player->play(id, true), SOUND_NO_CHANNEL) << id;
        EXPECT_EQ(refCount(id), 0) << id;
    }
    EXPECT_EQ(m_player->sounds().count(), 0u);
}

TEST_F(SoundEffectPlayerTest, ThrottledPlaysWaitForSilenceAndMoreThanASecond) {
    fake::FakeClock& clock = m_platform.clock;
    // The last start is taken as 0 at first and the gap must exceed 1000 ms, so tick 1000 is
    // refused and 1001 accepted.
    clock.setTickCount(1000);
    m_player->playThrottled(kPcmSound, true);
    EXPECT_FALSE(sound().isEffectPlaying(SOUND_ALL_CHANNELS)) << "1000 ms after the last start is too soon";
    clock.setTickCount(1001);
    m_player->playThrottled(kPcmSound, true);
    EXPECT_TRUE(sound().isEffectPlaying(SOUND_ALL_CHANNELS));
    EXPECT_EQ(m_player->currentSound(), static_cast<std::int32_t>(kPcmSound));

    // Once it has ended, the next start waits out the guard from the last start.
    clock.setTickCount(3000);
    m_player->playThrottled(kPcmSound, true);
    EXPECT_EQ(m_platform.waveOut.streams().size(), 1u) << "still playing";
    playOut();
    // The guard runs from the start at 1001, not from the end of the sound. 2001 is exactly 1000
    // ms later and refused; 2002 is 1001 ms later and passes.
    clock.setTickCount(2001);
    m_player->playThrottled(kPcmSound, true);
    EXPECT_FALSE(sound().isEffectPlaying(SOUND_ALL_CHANNELS));
    clock.setTickCount(2002);
    m_player->playThrottled(kPcmSound, true);
    EXPECT_TRUE(sound().isEffectPlaying(SOUND_ALL_CHANNELS));

    // Id 0 is no sound; a failed start still counts as a start.
    playOut();
    clock.advance(5000);
    m_player->playThrottled(0, true);
    EXPECT_EQ(m_platform.waveOut.streams().size(), 2u);
    // The absent sound fails but sets the time of the last start to now, so the valid play on the
    // next line comes 0 ms later and is refused.
    m_player->playThrottled(kAbsent, true);
    m_player->playThrottled(kPcmSound, true);
    EXPECT_FALSE(sound().isEffectPlaying(SOUND_ALL_CHANNELS));
}

TEST_F(SoundEffectPlayerTest, StopForgetsTheCurrentSoundUnlessKept) {
    m_player->play(kPcmSound, true);
    m_player->stop(true);
    EXPECT_EQ(m_player->currentSound(), static_cast<std::int32_t>(kPcmSound));
    EXPECT_EQ(sound().effects().count(), 0);
    // Nothing is playing any more, yet stop(false) must still clear the id that stop(true) left in
    // place.
    m_player->stop(false);
    EXPECT_EQ(m_player->currentSound(), SOUND_ID_NONE);
}

TEST_F(SoundEffectPlayerTest, UnloadAllReleasesEverySoundOnceAndALaterPlayLoadsAgain) {
    m_player->play(kWavSound, false);
    m_player->load(kAdpcmSound);
    // Loading an id the player already has must not take a second reference, because unloadAll()
    // gives back only one for each entry.
    m_player->load(kAdpcmSound);
    EXPECT_EQ(refCount(kAdpcmSound), 1);
    m_player->unloadAll();
    EXPECT_EQ(m_player->sounds().count(), 0u);
    EXPECT_EQ(refCount(kWavSound), 0);
    EXPECT_EQ(refCount(kAdpcmSound), 0);
    // The WAV sound was still playing. Its stream has to be closed before the reference goes, or
    // the device would be left with samples nobody owns.
    EXPECT_EQ(m_platform.waveOut.openStreams(), 0);

    EXPECT_NE(m_player->play(kWavSound, false), SOUND_NO_CHANNEL);
    EXPECT_EQ(refCount(kWavSound), 1);
    // Going, the player takes its sounds with it, stopping them first.
    m_player.reset();
    EXPECT_EQ(refCount(kWavSound), 0);
    EXPECT_EQ(m_platform.waveOut.openStreams(), 0);
}

TEST(SoundEffectMap, GrowsAtItsThresholdAndReplacesExistingKeys) {
    SoundEffectMap map;
    // The sounds stay empty: the map stores pointers, and the test needs only distinct addresses
    // that do not move.
    std::vector<SoundData> values(100);
    EXPECT_EQ(map.bucketCount(), 11u);
    EXPECT_EQ(map.threshold(), 8u);
    for (std::uint32_t key = 0; key < 8; ++key) EXPECT_EQ(map.insert(key, &values[key]), nullptr);
    EXPECT_EQ(map.bucketCount(), 11u);
    // The map is at its threshold of 8 here. Replacing a key hands back the old value and adds no
    // entry, so it must not trigger growth.
    EXPECT_EQ(map.insert(3, &values[50]), &values[3]);
    EXPECT_EQ(map.find(3), &values[50]);
    EXPECT_EQ(map.count(), 8u);
    EXPECT_EQ(map.bucketCount(), 11u);

    struct Step {
        std::uint32_t entries;
        std::uint32_t buckets;
        std::uint32_t threshold;
    };
    // Each growth doubles the buckets and adds one, and the threshold is three quarters of them
    // rounded down: 23 * 3 / 4 = 17. The entry counts are the first to exceed the previous
    // thresholds of 8, 17 and 35.
    const Step steps[] = {{9, 23, 17}, {18, 47, 35}, {36, 95, 71}};
    std::uint32_t key = 8;
    for (const Step& step : steps) {
        for (; key < step.entries; ++key) map.insert(key, &values[key]);
        EXPECT_EQ(map.bucketCount(), step.buckets);
        EXPECT_EQ(map.threshold(), step.threshold);
    }
    // Growth moves entries to other buckets, so each key is looked up again, including the
    // replaced key 3.
    for (std::uint32_t k = 0; k < key; ++k) EXPECT_EQ(map.find(k), k == 3 ? &values[50] : &values[k]);
    EXPECT_EQ(map.find(key), nullptr);
}

TEST(SoundEffectMap, IteratesBucketsFromTheLastEachChainFromItsNewest) {
    SoundEffectMap map;
    SoundData a;
    // Buckets of 11: 1 and 12 share bucket 1 (12 is newer), 0x80000005 falls in bucket 5.
    map.insert(1, &a);
    // Bucket 5 comes from the key without its top bit. The whole key modulo 11 would be 7; both
    // lie between buckets 10 and 1, so the order checked below is the same.
    map.insert(0x80000005, &a);
    map.insert(12, &a);
    map.insert(10, &a);
    std::vector<std::uint32_t> order;
    const auto walk = map.iterate();
    const auto copy = walk;
    while (copy->hasNext()) order.push_back(copy->next()->key);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{10, 0x80000005, 12, 1}));
    // Copying the result of iterate() copies a handle to one shared iterator, not its position.
    // Running the copy to the end therefore leaves the first one at the end too, where next()
    // gives null.
    EXPECT_EQ(walk->next(), nullptr);

    map.clear();
    EXPECT_EQ(map.count(), 0u);
    EXPECT_FALSE(map.iterate()->hasNext());
    EXPECT_EQ(map.find(12), nullptr);
}

}  // namespace
