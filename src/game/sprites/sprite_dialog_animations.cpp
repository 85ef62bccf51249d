/*
 * Bridges dialog pages to the sprite bank: a load request runs the bank's loading loop to its end,
 * then wraps a player for the loaded group in the page's interface.
 */
#include "game/sprites/sprite_dialog_animations.h"

#include <limits>

#include "game/sprites/anim_player.h"
#include "game/sprites/sprite_bank.h"

namespace {

// The dialog pages show their animation on variant 0 of its group.
constexpr std::uint8_t DIALOG_ANIMATION_VARIANT = 0;
// Group numbers are bytes, and 255 is past the bank's largest table.
constexpr std::int32_t GROUP_LIMIT = 255;

class PlayerAnimation final : public DialogAnimation {
public:
    // The player gets only its group and variant here; load picks the animation afterwards.
    explicit PlayerAnimation(std::uint8_t group) : m_player(group, DIALOG_ANIMATION_VARIANT) {}
    void draw(std::int32_t x, std::int32_t y) override { m_player.draw(x, y); }
    AnimPlayer& player() { return m_player; }

private:
    AnimPlayer m_player;
};

}  // namespace

std::unique_ptr<DialogAnimation> SpriteDialogAnimations::load(std::int32_t group, std::int32_t animation) {
    // The ranges are checked before the casts below, which would otherwise turn group 256 into
    // group 0.
    if (group < 0 || group >= GROUP_LIMIT || animation < 0 ||
        animation > std::numeric_limits<std::uint16_t>::max())
        return nullptr;
    SpriteBank* bank = getSpriteBank();
    if (bank == nullptr) return nullptr;
    const auto number = static_cast<std::uint8_t>(group);
    bank->requestGroup(number, DIALOG_ANIMATION_VARIANT);
    bool ok = true;
    while (bank->continueLoading(SPRITE_LOAD_BUDGET_MS, ok)) {
    }
    // The loop serves other queued requests too, so ok may concern one of those; the variant's own
    // flag is what tells whether this load worked.
    const SpriteVariant* variant = bank->variant(number, DIALOG_ANIMATION_VARIANT);
    if (variant == nullptr || !variant->loaded) return nullptr;
    auto shown = std::make_unique<PlayerAnimation>(number);
    shown->player().setAnimationKeep(static_cast<std::uint16_t>(animation));
    return shown;
}

DialogAnimationSource* registerSpriteDialogAnimations() {
    return findOrCreateService<SpriteDialogAnimations>(SERVICE_DIALOG_ANIMATIONS);
}
