// The desktop stands in for the handset: SDL's clock, locale and shell call, POSIX files beside
// the executable. main makes one DesktopPlatform, which is current for its lifetime.
#pragma once

#include "platform/platform.h"
#include "platform/sdl/posix_files.h"
#include "platform/sdl/wave_out.h"

namespace platform::sdl {

class SdlClock final : public Clock {
public:
    std::uint32_t tickCountMs() override;
    std::uint32_t currentTimeSeconds() override;
};

class SdlSystem final : public System {
public:
    bool languageName(std::u16string& name) override;
    // The desktop plays the keypad handset.
    std::u16string platformType() override;
    Version osVersion() override;
    bool openUrl(const std::u16string& target) override;
};

class DesktopPlatform {
public:
    // Installs itself as the current platform, and clears it again when destroyed.
    DesktopPlatform();
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

private:
    SdlClock m_clock;
    PosixFiles m_files;
    SdlSystem m_system;
    SdlWaveOut m_waveOut;
    Platform m_platform;
};

}  // namespace platform::sdl
