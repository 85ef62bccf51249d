// The loading screen: its animation, the current language's title images, the loading text on
// its plate and the bar that fills as the load goes on.
#include <algorithm>
#include <cstring>

#include "core/config/localised_text.h"
#include "core/resources/resource_manager.h"
#include "core/runtime/engine.h"
#include "game/hud/hud_common.h"
#include "game/saves/prefs.h"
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

// Each language's three title images, as the loading screen draws them: at y 34, 2 and 83.
struct LanguageTitles {
    const char* code;
    std::array<std::uint32_t, 3> images;
};
constexpr std::array<LanguageTitles, 7> LANGUAGE_TITLES = {{
    {"de", {513, 511, 512}},
    {"en", {498, 496, 497}},
    {"es", {516, 514, 515}},
    {"fr", {519, 517, 518}},
    {"it", {522, 520, 521}},
    {"pt", {525, 523, 524}},
    {"ptbr", {528, 526, 527}},
}};
constexpr std::array<std::int32_t, 3> TITLE_TOPS = {34, 2, 83};

// The bar shows through a window this size; it is full once the load has passed its sixth step
// after the fifth.
constexpr std::int32_t BAR_WIDTH = 152;
constexpr std::int32_t BAR_HEIGHT = 8;
constexpr std::int32_t BAR_FIRST_STEP = 5;
constexpr std::int32_t BAR_STEPS = 6;

// The titles of the language the settings chose, by its code in the archive's list (codes are
// padded with zeros to the longest); none for a code the table does not know.
const LanguageTitles* currentLanguageTitles() {
    const Prefs* prefs = getPrefs();
    Engine* engine = Engine::current();
    const ResourceManager* manager = engine != nullptr ? engine->m_resourceManager.get() : nullptr;
    if (prefs == nullptr || manager == nullptr) return nullptr;
    const auto language = static_cast<std::uint32_t>(prefs->languageIndex());
    if (language >= manager->m_languageCount) return nullptr;
    const std::size_t length = manager->m_codeLength;
    const std::size_t start = std::size_t{language} * length;
    if (start + length > manager->m_languageCodes.size()) return nullptr;
    const auto* code = reinterpret_cast<const char*>(manager->m_languageCodes.data() + start);
    const std::size_t codeLength = strnlen(code, length);
    for (const LanguageTitles& titles : LANGUAGE_TITLES) {
        if (std::strlen(titles.code) == codeLength && std::memcmp(titles.code, code, codeLength) == 0)
            return &titles;
    }
    return nullptr;
}

}  // namespace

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
            screen.titles[i].release();
        }
    }
    screen.loaded = true;
}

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

void GameWorld::drawLoadingScreen(Painter& painter) {
    if (AppShell* shell = getAppShell()) shell->setLoadingHeld(false);
    LoadingScreen& screen = m_loadingScreen;
    painter.setColor(BACKGROUND);
    painter.fillRect(0, 0, m_viewWidth, m_viewHeight);
    if (screen.player != nullptr) screen.player->draw(0, 0);
    for (std::size_t i = 0; i < screen.titles.size(); ++i)
        screen.titles[i].drawAnchored(painter, m_halfViewWidth, TITLE_TOPS[i], ANCHOR_HCENTER);
    const std::int32_t plateBottom = m_viewHeight * 3 / 4;
    // The plate goes under its text, which would otherwise be hidden by it.
    screen.textPlate.drawAnchored(painter, m_halfViewWidth, plateBottom, ANCHOR_HCENTER | ANCHOR_BOTTOM);
    const Font* font = hud::worldFont();
    drawTextAnchored(font, screen.text.chars(), screen.text.length(),
                     (m_viewWidth - hud::textWidth(font, screen.text)) / 2,
                     plateBottom - screen.textPlate.getHeight() / 2, ANCHOR_BOTTOM, TEXT_NO_LIMIT,
                     TEXT_NO_LIMIT);
    screen.barBack.drawAnchored(painter, m_halfViewWidth, plateBottom, ANCHOR_HCENTER);

    const std::int32_t filled = std::clamp(m_loading.step - BAR_FIRST_STEP, 0, BAR_STEPS);
    const std::int32_t width = filled * BAR_WIDTH / BAR_STEPS;
    const std::int32_t barLeft = (m_viewWidth - BAR_WIDTH) / 2;
    Rect16 saved;
    painter.getClip(saved);
    Rect16 window{static_cast<std::int16_t>(barLeft), static_cast<std::int16_t>(plateBottom),
                  static_cast<std::int16_t>(width), BAR_HEIGHT};
    intersectRect(window, saved);
    if (window.w > 0 && window.h > 0) {
        painter.setClipRect(window);
        screen.barFill.drawAnchored(painter, barLeft + width, plateBottom, ANCHOR_RIGHT);
    }
    painter.setClipRect(saved);
}
