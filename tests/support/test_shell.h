// fake::TestShell: the game object's shell as plain values a test sets, for the engines the tests
// run on. Without a player it plays nothing; nothing holds a load back unless the test says so.
#pragma once

#include <cstdint>

#include "ui/app_shell.h"

namespace fake {

class TestShell : public AppShell {
public:
    SoundEffectPlayer* soundEffects() override { return m_soundEffects; }
    std::uint32_t loopSoundId() const override { return m_loopSoundId; }
    bool loopSoundActive() const override { return m_loopSoundActive; }
    void setLoopSound(std::uint32_t soundId, bool active) override {
        m_loopSoundId = soundId;
        m_loopSoundActive = active;
    }
    bool loadingHeld() const override { return m_loadingHeld; }
    bool levelSelectCheat() const override { return m_levelSelectCheat; }
    std::int32_t selectedLevel() const override { return m_selectedLevel; }

    // Borrowed.
    SoundEffectPlayer* m_soundEffects = nullptr;
    std::uint32_t m_loopSoundId = 0;
    bool m_loopSoundActive = false;
    bool m_loadingHeld = false;
    bool m_levelSelectCheat = false;
    std::int32_t m_selectedLevel = 0;
};

}  // namespace fake
