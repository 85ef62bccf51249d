// The background animation a dialog page may show behind its frame. Sprite groups and their
// animation players belong to the game layer, above this one, so a page reaches them through this
// service, which the game layer registers over its SpriteBank and AnimPlayer: it queues the group
// (SpriteBank::requestGroup), runs SpriteBank::continueLoading with a budget of 100 ms until no
// work is left, so the page waits until the group is in memory, and starts the animation on a new
// player (AnimPlayer::setAnimationKeep). The page never advances it.
#pragma once

#include <cstdint>
#include <memory>

#include "core/runtime/service.h"

inline constexpr std::uint32_t SERVICE_DIALOG_ANIMATIONS = 0x5d1a0a71;

// One animation of a sprite group, started and never advanced: it shows its first frame.
class DialogAnimation {
public:
    virtual ~DialogAnimation() = default;
    // The current frame with the animation's origin at (x, y) of the current matrix.
    virtual void draw(std::int32_t x, std::int32_t y) = 0;
};

class DialogAnimationSource : public Service {
public:
    DialogAnimationSource() : Service(SERVICE_DIALOG_ANIMATIONS) {}

    // Loads the group (variant 0) before it returns and starts the animation on it; null when it
    // cannot be had.
    virtual std::unique_ptr<DialogAnimation> load(std::int32_t group, std::int32_t animation) = 0;
};

// The registered source, or null while the game layer has registered none.
inline DialogAnimationSource* getDialogAnimationSource() {
    return static_cast<DialogAnimationSource*>(findService(SERVICE_DIALOG_ANIMATIONS));
}
