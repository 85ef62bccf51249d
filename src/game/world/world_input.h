// What the player asked of the world since its last update: the input bits its actions fold into,
// the pointer, and the double-press test the player's dash uses.
#pragma once

#include <cstdint>

#include "core/base/containers.h"

// Two presses within this many ms, with nothing else pressed between them, are a double press.
inline constexpr std::int32_t DOUBLE_PRESS_MS = 500;
// The input bits are numbered 0 to 31.
inline constexpr std::int32_t INPUT_BIT_NUMBERS = 32;

class WorldInput {
public:
    // Folds the action through the game table; the soft keys and back count only while their
    // labels show.
    void onAction(std::uint32_t action, bool leftLabel, bool rightLabel);
    void add(std::uint32_t bits) { m_flags |= bits; }
    // Takes the bits out, as when a box has used the press.
    void remove(std::uint32_t bits) { m_flags &= ~bits; }
    // The end of every update: the bits go, the timer grows.
    void endUpdate(std::int32_t dt);
    void clear() { m_flags = 0; }

    // True when input bit number bit (6 for left pressed) is set and the same bits were set at a
    // press 1 to 500 ms ago.
    bool isDoublePress(std::int32_t bit);

    // The pointer at (x, y) packed as x in the low and y in the high 16 bits.
    void pointerDown(std::int32_t packed);
    void pointerUp(std::int32_t packed);
    void pointerMove(std::int32_t packed);
    void releasePointer() { m_pointerDown = false; }

    std::uint32_t flags() const { return m_flags; }
    std::int32_t timer() const { return m_timer; }
    const Rect16& touch() const { return m_touch; }
    bool pointerIsDown() const { return m_pointerDown; }
    // The touch controls' latches (the HUD's).
    bool m_touchLatchA = false;
    bool m_touchLatchB = false;

private:
    void moveTouch(std::int32_t packed);

    std::uint32_t m_remembered = 0;
    std::uint32_t m_flags = 0;
    // ms since the last press that started a double-press test.
    std::int32_t m_timer = 0;
    Rect16 m_touch{0, 0, 1, 1};
    bool m_pointerDown = false;
};
