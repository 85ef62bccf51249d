// The HUD's images and players, loaded with the world and kept while it lives, and the anchored
// text every HUD screen writes with.
#include <algorithm>
#include <cstddef>

#include "core/base/text_format.h"
#include "core/config/device_options.h"
#include "game/hud/hud_common.h"
#include "game/sprites/anim_player.h"
#include "game/sprites/sprite_bank.h"
#include "game/world/game_world.h"

namespace {

constexpr std::uint32_t IMAGE_SOFTKEYS = 485;
constexpr std::uint32_t IMAGE_HEALTH = 486;
constexpr std::uint32_t IMAGE_PICTURE_ARROW_UP = 477;
constexpr std::uint32_t IMAGE_PICTURE_ARROW_DOWN = 478;
constexpr std::uint32_t IMAGE_CHALLENGE_ARROW = 480;
constexpr std::uint32_t IMAGE_CHALLENGE_ARROW_LIT = 481;
constexpr std::uint32_t IMAGE_CHALLENGE_BADGE = 482;
constexpr std::uint32_t IMAGE_FIRST_TOUCH_BUTTON = 506;

constexpr std::uint8_t GROUP_HUD = 4;
constexpr std::uint8_t GROUP_ITEMS = 20;
constexpr std::uint16_t GAUGE_ANIMATION = 3;
// Item kind 1 stands at animation 10 + 1 = 11. The count pictures start at one, not zero: slot 0
// holds animation 20 for a single item, and drawStatusHud looks up the count less one.
constexpr std::uint16_t FIRST_ITEM_ANIMATION = 10;
constexpr std::uint16_t FIRST_COUNT_ANIMATION = 20;

// Makes a player of its own for one animation, passing 0 where the loading screen passes its
// looping value 1.
std::unique_ptr<AnimPlayer> still(std::uint8_t group, std::uint16_t animation) {
    auto player = std::make_unique<AnimPlayer>(group, 0);
    player->setAnimation(animation, 0, 0);
    return player;
}

}  // namespace

// The longest value, -2147483648, takes 11 characters, so the 16 of the array are enough with the
// terminator. A negative result from the formatter becomes length 0, which drawTextAnchored skips.
hud::Number::Number(std::int32_t value) {
    length = std::max(formatWideString(chars, u"%d", value), 0);
}

// Fills the images and players that the HUD's drawing methods use. The sprite groups are loaded
// before the players that show them are made.
void GameWorld::loadHudAssets() {
    HudAssets& assets = m_hudAssets;
    assets.softkeys.load(IMAGE_SOFTKEYS, TRANSFORM_NONE);
    assets.healthIcon.load(IMAGE_HEALTH, TRANSFORM_NONE);
    assets.pictureArrows[0].load(IMAGE_PICTURE_ARROW_UP, TRANSFORM_NONE);
    assets.pictureArrows[1].load(IMAGE_PICTURE_ARROW_DOWN, TRANSFORM_NONE);
    if (SpriteBank* bank = getSpriteBank()) {
        bank->loadGroupAtOnce(GROUP_HUD, 0);
        bank->loadGroupAtOnce(GROUP_ITEMS, 0);
    }
    // The gauge waits at its animation until the player's state changes set it going.
    m_hud.healthGauge = still(GROUP_HUD, GAUGE_ANIMATION);
    // While the gauge is stopped, drawStatusHud draws a plain icon for every point of health.
    m_hud.gaugeMode = HudState::GAUGE_STOPPED;
    m_hud.gaugeCounter = 0;
    for (std::size_t kind = 0; kind < assets.items.size(); ++kind)
        assets.items[kind] = still(GROUP_ITEMS, static_cast<std::uint16_t>(FIRST_ITEM_ANIMATION + kind));
    for (std::size_t count = 0; count < assets.counts.size(); ++count)
        assets.counts[count] = still(GROUP_ITEMS, static_cast<std::uint16_t>(FIRST_COUNT_ANIMATION + count));
    assets.challengeArrow.load(IMAGE_CHALLENGE_ARROW, TRANSFORM_NONE);
    assets.challengeArrowLit.load(IMAGE_CHALLENGE_ARROW_LIT, TRANSFORM_NONE);
    assets.challengeBadge.load(IMAGE_CHALLENGE_BADGE, TRANSFORM_NONE);
    // The pictures follow the numbers of the context hints: hint 0 is image 506, and the ride's
    // hint 4 is 510.
    for (std::size_t hint = 0; hint < assets.touchButtons.size(); ++hint)
        assets.touchButtons[hint].load(IMAGE_FIRST_TOUCH_BUTTON + static_cast<std::uint32_t>(hint),
                                       TRANSFORM_NONE);
    // Without the action button's picture there are no touch controls to draw or hit.
    if (assets.touchButtons[0].getHeight() == 0) {
        // This changes the shared device options, so drawStatusHud and drawChallengeMenu both
        // leave out their touch parts from then on.
        if (DeviceOptions* options = getDeviceOptions()) options->m_touchscreenEnabled = false;
    }
}

// Also releases the ticker's picture and strip, which loadHudAssets does not load. The players are
// left null, which drawStatusHud checks for before drawing them.
void GameWorld::releaseHudAssets() {
    HudAssets& assets = m_hudAssets;
    assets.softkeys.release();
    assets.healthIcon.release();
    for (Image& arrow : assets.pictureArrows) arrow.release();
    assets.challengeArrow.release();
    assets.challengeArrowLit.release();
    assets.challengeBadge.release();
    for (Image& button : assets.touchButtons) button.release();
    for (auto& player : assets.items) player.reset();
    for (auto& player : assets.counts) player.reset();
    m_hud.healthGauge.reset();
    m_ticker.picture.release();
    m_ticker.strip.release();
}

// Turns the anchor point into the text's top left corner; with no anchor bits, (x, y) already is
// that corner. Right wins over horizontal centre, and vertical centre over bottom, if both bits
// are set. A text 50 wide with line height 12, centred both ways on (100, 40), is drawn from (75,
// 34).
void GameWorld::drawTextAnchored(const Font* font, const char16_t* text, std::int32_t length, std::int32_t x,
                                 std::int32_t y, std::uint32_t anchor, std::int32_t maxWidth,
                                 std::int32_t maxHeight) {
    if (font == nullptr || text == nullptr || length == 0) return;
    // The whole text is measured whatever maxWidth is; the limits are passed on to drawText only.
    const std::int32_t width = font->measure(text, length, TEXT_NO_LIMIT, nullptr);
    if ((anchor & ANCHOR_RIGHT) != 0) {
        x -= width;
    } else if ((anchor & ANCHOR_HCENTER) != 0) {
        x -= width / 2;
    }
    if ((anchor & ANCHOR_VCENTER) != 0) {
        y -= font->getLineHeight() / 2;
    } else if ((anchor & ANCHOR_BOTTOM) != 0) {
        y -= font->getLineHeight();
    }
    font->drawText(text, length, x, y, maxWidth, maxHeight);
}
