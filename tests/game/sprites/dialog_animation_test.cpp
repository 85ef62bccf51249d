// The dialog pages' background animation in the running program: GameApp registers the bank's
// source, and a page that names an animation loads its group from the packed archive.
#include <gtest/gtest.h>

#include <memory>

#include "game/sprites/sprite_bank.h"
#include "game/sprites/sprite_dialog_animations.h"
#include "ui/pages/dialog_page.h"
#include "ui/screen_fixture.h"

namespace {

// Group 6, Mira on foot, walking down.
constexpr std::int32_t PLAYER_GROUP = 6;
constexpr std::int32_t WALK_DOWN = 12;

using DialogAnimationTest = ui_test::ScreenTest;

TEST_F(DialogAnimationTest, APageLoadsItsAnimationsGroupBeforeItShows) {
    ASSERT_NE(dynamic_cast<SpriteDialogAnimations*>(getDialogAnimationSource()), nullptr);
    SpriteBank* bank = getSpriteBank();
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(bank->group(PLAYER_GROUP), nullptr);

    auto page = std::make_unique<MessagePage>();
    page->m_animationGroup = PLAYER_GROUP;
    page->m_animationNumber = WALK_DOWN;
    push(std::move(page));
    const SpriteVariant* variant = bank->variant(PLAYER_GROUP, 0);
    ASSERT_NE(variant, nullptr);
    EXPECT_TRUE(variant->loaded);
    EXPECT_FALSE(bank->loader().hasPending());
}

}  // namespace
