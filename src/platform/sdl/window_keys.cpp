// The desktop keyboard as the handset's keypad: each key the game knows becomes the virtual key
// that the handset's own key would send.
#include <SDL.h>

#include <cstdint>

#include "platform/sdl/window.h"
#include "platform/virtual_keys.h"

namespace platform::sdl {
namespace {

// F1 and F2 are the soft keys, F3 talk, F4 the End key; F6 to F9 are volume up and down, star and
// pound, as on the handset.
constexpr int kFunctionKeys = 12;
constexpr int kDigits = 10;
constexpr int kLetters = 26;

struct KeyRow {
    SDL_Keycode sdl;
    std::uint32_t vk;
};

constexpr KeyRow kSingleKeys[] = {
    {SDLK_BACKSPACE, kVkBack}, {SDLK_TAB, kVkTab},     {SDLK_RETURN, kVkReturn}, {SDLK_KP_ENTER, kVkReturn},
    {SDLK_ESCAPE, kVkEscape},  {SDLK_SPACE, kVkSpace}, {SDLK_LEFT, kVkLeft},     {SDLK_UP, kVkUp},
    {SDLK_RIGHT, kVkRight},    {SDLK_DOWN, kVkDown},
};

}  // namespace

std::uint32_t virtualKeyFor(std::int32_t sdlKey) {
    const SDL_Keycode key = sdlKey;
    for (const KeyRow& row : kSingleKeys) {
        if (row.sdl == key) return row.vk;
    }
    if (key >= SDLK_0 && key <= SDLK_9) return kVkDigit0 + static_cast<std::uint32_t>(key - SDLK_0);
    // SDL names letters by their lower-case character; the handset's keys are the capitals.
    if (key >= SDLK_a && key < SDLK_a + kLetters)
        return kVkLetterA + static_cast<std::uint32_t>(key - SDLK_a);
    if (key >= SDLK_F1 && key < SDLK_F1 + kFunctionKeys)
        return kVkF1 + static_cast<std::uint32_t>(key - SDLK_F1);
    // The keypad's digits are SDLK_KP_1 .. SDLK_KP_9 in a row, with SDLK_KP_0 after them.
    if (key == SDLK_KP_0) return kVkNumpad0;
    if (key >= SDLK_KP_1 && key < SDLK_KP_1 + kDigits - 1) {
        return kVkNumpad0 + 1 + static_cast<std::uint32_t>(key - SDLK_KP_1);
    }
    return 0;
}

}  // namespace platform::sdl
