// The orientation rule the start-up, menu and game flows share: a handset that supports only one
// orientation shows a rotate-device page while it is held the other way, and one such page is on
// some stack at a time (the game object's rotate-message flag tells every flow).
#pragma once

#include <cstdint>

class Flow;

class OrientationRule {
public:
    OrientationRule(std::int32_t rotatePage) : m_rotatePage(rotatePage) {}

    // On entering the flow: the rotate page in the wrong orientation (none when another flow
    // already shows one), else the first page; both pushed.
    void enter(Flow& flow, std::int32_t firstPage);
    // On a resize: the rotate page when the screen turned wrong, the first page over it when the
    // flow began with it and the screen turned right, or the other flow's message popped.
    void onResize(Flow& flow, std::int32_t firstPage);

    bool startedWithMessage() const { return m_startedWithMessage; }

    // The current surface is wider than high on a portrait-only handset, or the other way round.
    static bool wrongOrientation();

private:
    std::int32_t m_rotatePage;
    bool m_startedWithMessage = false;
};
