// The loading screen: its animation, the current language's title images, the loading text on
// its plate and the bar that fills as the load goes on.
#include <algorithm>

#include "core/config/localised_text.h"
#include "game/hud/hud_common.h"
#include "game/hud/language_titles.h"
#include "game/sprites/anim_player.h"
#include "game/sprites/sprite_bank.h"
#include "game/world/game_world.h"
#include "ui/app_shell.h"

namespace {

constexpr std::uint8_t GROUP_LOADING = 29;
constexpr std::uint16_t LOADING_ANIMATION = 1;
constexpr std::uint8_t LOOPING = 1;
constexpr std::uint32_t IMAGE_BAR_FILL = 499;
constexpr std::uint32_t IMAGE_TEXT_PLATE = 500;
constexpr std::uint32_t IMAGE_BAR_BACK = 501;
constexpr std::uint32_t TEXT_LOADING = hud::text(0x3D0);
constexpr std::uint32_t BACKGROUND = 0xFF42AEF7;

// One top for each title, in the order of LanguageTitles::images.
constexpr std::array<std::int32_t, 3> TITLE_TOPS = {34, 2, 83};

// The bar shows through a window this size; it is full once the load has passed its sixth step
// after the fifth.
constexpr std::int32_t BAR_WIDTH = 152;
constexpr std::int32_t BAR_HEIGHT = 8;
constexpr std::int32_t BAR_FIRST_STEP = 5;
constexpr std::int32_t BAR_STEPS = 6;

}  // namespace

// Gets ready all that drawLoadingScreen shows. The sprite group is loaded before the player that
// uses it, and loaded is set last, which is what lets unloadLoadingScreen do its work.
void GameWorld::loadLocalizedImages() {
    LoadingScreen& screen = m_loadingScreen;
    if (SpriteBank* bank = getSpriteBank()) bank->loadGroupAtOnce(GROUP_LOADING, 0);
    screen.player = std::make_unique<AnimPlayer>(GROUP_LOADING, 0);
    screen.player->setAnimation(LOADING_ANIMATION, LOOPING, 0);
    screen.barFill.load(IMAGE_BAR_FILL, TRANSFORM_NONE);
    screen.textPlate.load(IMAGE_TEXT_PLATE, TRANSFORM_NONE);
    screen.barBack.load(IMAGE_BAR_BACK, TRANSFORM_NONE);
    loadText(screen.text, TEXT_LOADING);
    const LanguageTitles* titles = currentLanguageTitles();
    for (std::size_t i = 0; i < screen.titles.size(); ++i) {
        if (titles != nullptr) {
            screen.titles[i].load(titles->images[i], TRANSFORM_NONE);
        } else {
            // For a language without titles the images are emptied, so that none from an earlier
            // load stay on the screen.
            screen.titles[i].release();
        }
    }
    screen.loaded = true;
}

// Does nothing unless the screen is loaded, so a second call in a row does not unload the sprite
// group again.
void GameWorld::unloadLoadingScreen() {
    LoadingScreen& screen = m_loadingScreen;
    if (!screen.loaded) return;
    if (SpriteBank* bank = getSpriteBank()) bank->unloadGroup(GROUP_LOADING, 0);
    screen.player.reset();
    screen.barFill.release();
    screen.textPlate.release();
    screen.barBack.release();
    for (Image& title : screen.titles) title.release();
    screen.loaded = false;
}

// Paints from back to front: background, animation, titles, plate, text and then the bar. The
// player may be null, as it is after unloading, and is then left out.
void GameWorld::drawLoadingScreen(Painter& painter) {
    if (AppShell* shell = getAppShell()) shell->setLoadingHeld(false);
    LoadingScreen& screen = m_loadingScreen;
    painter.setColor(BACKGROUND);
    painter.fillRect(0, 0, m_viewWidth, m_viewHeight);
    if (screen.player != nullptr) screen.player->draw(0, 0);
    for (std::size_t i = 0; i < screen.titles.size(); ++i)
        screen.titles[i].drawAnchored(painter, m_halfViewWidth, TITLE_TOPS[i], ANCHOR_HCENTER);
    // The plate stands on this line and the bar hangs below it: in a view 320 high it is y 240.
    const std::int32_t plateBottom = m_viewHeight * 3 / 4;
    // The plate goes under its text, which would otherwise be hidden by it.
    screen.textPlate.drawAnchored(painter, m_halfViewWidth, plateBottom, ANCHOR_HCENTER | ANCHOR_BOTTOM);
    const Font* font = hud::worldFont();
    // The x is already centred by hand, so the anchor only has to lift the text, whose bottom
    // comes to the middle of the plate.
    drawTextAnchored(font, screen.text.chars(), screen.text.length(),
                     (m_viewWidth - hud::textWidth(font, screen.text)) / 2,
                     plateBottom - screen.textPlate.getHeight() / 2, ANCHOR_BOTTOM, TEXT_NO_LIMIT,
                     TEXT_NO_LIMIT);
    screen.barBack.drawAnchored(painter, m_halfViewWidth, plateBottom, ANCHOR_HCENTER);

    // Step 5 and those before it give 0, step 8 gives 3, and step 11 and those after it give the
    // full 6.
    const std::int32_t filled = std::clamp(m_loading.step - BAR_FIRST_STEP, 0, BAR_STEPS);
    // Multiplying first keeps the bar exact: 3 steps give 3 * 152 / 6 = 76 and 6 give 152, while
    // 152 / 6 taken first would be 25 and end at 150.
    const std::int32_t width = filled * BAR_WIDTH / BAR_STEPS;
    const std::int32_t barLeft = (m_viewWidth - BAR_WIDTH) / 2;
    Rect16 saved;
    painter.getClip(saved);
    Rect16 window{static_cast<std::int16_t>(barLeft), static_cast<std::int16_t>(plateBottom),
                  static_cast<std::int16_t>(width), BAR_HEIGHT};
    // Cut to the clip already set, so the bar cannot paint outside what the caller allowed.
    intersectRect(window, saved);
    // Before the sixth step the window has no width and no fill is drawn.
    if (window.w > 0 && window.h > 0) {
        painter.setClipRect(window);
        // The fill hangs by its right edge from the end of the filled part, so it slides in from
        // the left as the load goes on, and the window cuts off what is still outside.
        screen.barFill.drawAnchored(painter, barLeft + width, plateBottom, ANCHOR_RIGHT);
    }
    painter.setClipRect(saved);
}
