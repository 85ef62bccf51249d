// SplashPage: the logo at start-up. It slides in from the right with three bounces, reveals itself
// in three widths, rests, fades out and ends with OK after 3250 ms, with the logo sound playing;
// a key or a tap skips to the fade.
#pragma once

#include <cstdint>

#include "audio/sound_resource.h"
#include "graphics/pixels/surface_resource.h"
#include "ui/held_resources.h"
#include "ui/screen.h"

inline constexpr std::uint32_t IMAGE_SPLASH_LOGO = 0x1d9;
inline constexpr std::uint32_t SOUND_SPLASH_LOGO = 0x09000211;

// The page's timeline in ms from its first update.
inline constexpr std::int32_t SPLASH_NOT_STARTED = -1;
inline constexpr std::int32_t SPLASH_FADE_START_MS = 2750;
inline constexpr std::int32_t SPLASH_END_MS = 3249;

class SplashPage : public Screen {
public:
    SplashPage();
    ~SplashPage() override;

    // Starts the logo sound, and stops it again.
    std::int32_t enter(std::int32_t a, std::int32_t b) override;
    std::int32_t leave(std::int32_t a, std::int32_t b) override;
    void activate() override;
    void deactivate() override;
    // Select or a tap skips to the fade; back ends the page with back.
    std::int32_t handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    std::int32_t update(std::int32_t dt) override;
    std::int32_t paint() override;
    std::int32_t loadResources(std::int32_t a, std::int32_t b) override;
    std::int32_t unloadResources(std::int32_t a, std::int32_t b) override;
    void setUp() override;

    std::int32_t elapsed() const { return m_elapsed; }
    std::int32_t soundHandle() const { return m_soundHandle; }

private:
    void stopSound();

    // The manager's payloads, held between load and unload.
    HeldPayload<ImageResource> m_logo;
    HeldPayload<SoundResource> m_sound;
    std::int32_t m_elapsed = SPLASH_NOT_STARTED;
    std::int32_t m_soundHandle = 0;
};
