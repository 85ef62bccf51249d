// What the sound tests run on: the fake platform with its wave output, an engine that holds only
// the service registry, the one Device (a smartphone unless a test says otherwise), and sounds
// made from samples.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/sound_data.h"
#include "audio/sound_manager.h"
#include "core/io/byte_source.h"
#include "core/runtime/device.h"
#include "pack/writers/sound_writer.h"
#include "support/fake_platform.h"
#include "support/registry_engine.h"

// Samples as a sound the service can play.
inline std::unique_ptr<SoundData> soundOf(const std::vector<std::int16_t>& samples) {
    auto sound = std::make_unique<SoundData>();
    ByteSource source(pack::pcm16Bytes(samples));
    EXPECT_TRUE(sound->load(source, RES_TYPE_PCM16));
    return sound;
}

class AudioTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_engine.init());
        m_device = createDevice();
    }

    void TearDown() override {
        m_engine.shutdown();
        m_device.reset();
    }

    SoundManager& sound() { return *static_cast<SoundManager*>(getSoundService()); }
    void makeSmartphone(bool smartphone) { m_device->m_isSmartphone = smartphone; }
    fake::FakeWaveOut& waveOut() { return m_platform.waveOut; }
    // The stream the effect with this handle plays on: the latest one opened.
    fake::FakeWaveStream& lastStream() { return *m_platform.waveOut.last(); }

    FakePlatform m_platform;
    RegistryEngine m_engine;
    std::unique_ptr<Device> m_device;
};
