/*
 * Checks sdl::virtualKeyFor against a table of SDL key codes and the virtual keys they must give,
 * where 0 means that the key sends nothing.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/window.h"
#include "platform/virtual_keys.h"

namespace {

using namespace platform;

TEST(SdlWindowKeys, TheDesktopKeysSendTheHandsetsVirtualKeys) {
    struct Case {
        SDL_Keycode sdl;
        std::uint32_t virtualKey;
    };
    // Ranges are tested at their ends, so a shifted offset shows: SDLK_z must be 25 past
    // kVkLetterA.
    const Case cases[] = {
        {SDLK_RETURN, kVkReturn},
        {SDLK_KP_ENTER, kVkReturn},
        {SDLK_ESCAPE, kVkEscape},
        {SDLK_BACKSPACE, kVkBack},
        {SDLK_UP, kVkUp},
        {SDLK_RIGHT, kVkRight},
        {SDLK_F1, kVkSoftKeyLeft},
        {SDLK_F2, kVkSoftKeyRight},
        {SDLK_F3, kVkTalk},
        {SDLK_F4, kVkEnd},
        {SDLK_F6, kVkVolumeUp},
        {SDLK_F7, kVkVolumeDown},
        {SDLK_F8, kVkStar},
        {SDLK_F9, kVkPound},
        {SDLK_0, kVkDigit0},
        {SDLK_9, kVkDigit9},
        {SDLK_a, kVkLetterA},
        {SDLK_z, kVkLetterA + 25},
        {SDLK_KP_0, kVkNumpad0},
        {SDLK_KP_1, kVkNumpad0 + 1},
        {SDLK_KP_9, kVkNumpad9},
        // Keys the handset does not have send nothing.
        {SDLK_LSHIFT, 0},
        {SDLK_F13, 0},
        {SDLK_KP_PERIOD, 0},
    };
    // The key's name is printed with a mismatch, since all rows share one assertion.
    for (const Case& c : cases) {
        EXPECT_EQ(sdl::virtualKeyFor(c.sdl), c.virtualKey) << SDL_GetKeyName(c.sdl);
    }
}

}  // namespace
