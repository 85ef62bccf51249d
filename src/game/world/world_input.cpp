/*
 * Gathers input bits by OR between updates and tells a double press by comparing the current bits
 * with those remembered from an earlier press. endUpdate has to run after the bits are read, since
 * it clears them and advances the timer that isDoublePress measures with.
 */
#include "game/world/world_input.h"

#include <limits>

#include "ui/bindings.h"

void WorldInput::onAction(std::uint32_t action, bool leftLabel, bool rightLabel) {
    m_flags |= foldAction(gameActionFolds(), action, leftLabel, rightLabel);
}

void WorldInput::endUpdate(std::int32_t dt) {
    m_flags = 0;
    // Held at its ceiling rather than wrapped: a timer that wrapped would read as a fresh press.
    const std::int32_t room = std::numeric_limits<std::int32_t>::max() - m_timer;
    m_timer = dt < room ? m_timer + dt : std::numeric_limits<std::int32_t>::max();
}

bool WorldInput::isDoublePress(std::int32_t bit) {
    if (bit < 0 || bit >= INPUT_BIT_NUMBERS) return false;
    if ((m_flags & (1U << bit)) == 0) return false;
    if (m_flags != m_remembered) {
        m_remembered = m_flags;
        m_timer = 0;
        return false;
    }
    // Zero means the first press was taken in this same update, so a second query before endUpdate
    // doesn't count it twice. With the same bits again, 200 ms gives true, while 700 ms restarts
    // the test.
    if (m_timer == 0) return false;
    if (m_timer <= DOUBLE_PRESS_MS) return true;
    m_timer = 0;
    return false;
}

void WorldInput::moveTouch(std::int32_t packed) {
    const auto bits = static_cast<std::uint32_t>(packed);
    m_touch = Rect16{static_cast<std::int16_t>(bits & 0xFFFFU), static_cast<std::int16_t>(bits >> 16), 1, 1};
}

void WorldInput::pointerDown(std::int32_t packed) {
    moveTouch(packed);
    m_pointerDown = true;
}

void WorldInput::pointerUp(std::int32_t packed) {
    moveTouch(packed);
    m_pointerDown = false;
    m_touchLatchA = false;
    m_touchLatchB = false;
}

void WorldInput::pointerMove(std::int32_t packed) {
    moveTouch(packed);
}
