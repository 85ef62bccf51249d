// The dialog pages' background animations, served from the sprite bank: the game layer's
// DialogAnimationSource, registered by the game object with its other services.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/pages/dialog_animation.h"

class SpriteDialogAnimations final : public DialogAnimationSource {
public:
    // Loads variant 0 of the group before it returns, as the page's loading waits for it, and
    // starts the animation on a new player; null for a group or animation number the bank cannot
    // hold, or a group that did not load.
    std::unique_ptr<DialogAnimation> load(std::int32_t group, std::int32_t animation) override;
};

// Makes the registry's source when it has none; null without an engine.
DialogAnimationSource* registerSpriteDialogAnimations();
