// The challenge menu the challenge giver opens: the chosen challenge's title between two arrows,
// its description, target, reward and best score, and the two options; with the touch screen,
// taps on the arrows and the options.
#include <algorithm>
#include <cstdlib>

#include "core/config/localised_text.h"
#include "game/hud/hud_common.h"
#include "game/sprites/anim_player.h"
#include "game/sprites/sprite_bank.h"
#include "game/world/game_world.h"
#include "ui/bindings.h"

namespace {

// TEXT_FIRST_TITLE and TEXT_FIRST_REWARD each start a run with one text per challenge, in the
// order of the challenge index.
constexpr std::uint32_t TEXT_FIRST_TITLE = hud::text(0x1C9);
constexpr std::uint32_t TEXT_DESCRIPTION_LABEL = hud::text(0x1CC);
constexpr std::uint32_t TEXT_TARGET_LABEL = hud::text(0x1D5);
constexpr std::uint32_t TEXT_REWARD_LABEL = hud::text(0x1D1);
constexpr std::uint32_t TEXT_FIRST_REWARD = hud::text(0x1D2);
constexpr std::uint32_t TEXT_BEST_LABEL = hud::text(0x1D0);
constexpr std::uint32_t TEXT_FIRST_OPTION = hud::text(0x381);
constexpr std::uint32_t TEXT_SECOND_OPTION = hud::text(0x387);

// The chosen option: 1 the first (start), 0 the second.
constexpr std::int32_t OPTION_FIRST = 1;
constexpr std::int32_t OPTION_SECOND = 0;
// How long an arrow stays lit after a tap.
constexpr std::int32_t ARROW_LIT_MS = 200;
// Unscoped, so that the names serve directly as indices into m_hud.timersMs.
enum MenuTimer : std::size_t { TIMER_LEFT_ARROW, TIMER_RIGHT_ARROW };

String textOf(std::uint32_t id) {
    String text;
    loadText(text, id);
    return text;
}

}  // namespace

// Each opening starts again at challenge 0 with the start option chosen, whatever was left from
// the last time. The choice is set before openChallengeText is called.
void GameWorld::openChallengeMenu() {
    m_hud.challengeChosen = 0;
    m_hud.challengeMenuShown = true;
    m_hud.challengeMenuOption = OPTION_FIRST;
    openChallengeText();
}

// Draws the menu from the top down, with y as the top of the current row, and then tests the touch
// against the same positions. Drawing and hit testing share one method so that the zones follow
// the layout. A tap is turned into input bits, as if a key had been pressed.
void GameWorld::drawChallengeMenu(Painter& painter) {
    AnimPlayer* menu = m_boxes.challengePopup.get();
    if (!m_hud.challengeMenuShown || menu == nullptr) return;
    // The index picks from the targets, the best scores and the runs of texts, so a value out of
    // range is brought back to the nearest challenge: -1 becomes 0.
    const std::int32_t chosen = std::clamp(m_hud.challengeChosen, 0, CHALLENGE_COUNT - 1);
    const auto index = static_cast<std::size_t>(chosen);
    menu->draw(m_halfViewWidth, m_halfViewHeight);
    Rect16 area{};
    // A frame without a text box leaves an empty area, which puts the text at the view's centre
    // with no width.
    if (menu->collisionBox(area, TEXT_BOX_KIND) == MODULE_NONE) area = Rect16{};
    const std::int32_t left = m_halfViewWidth + area.x;
    const std::int32_t top = m_halfViewHeight + area.y;
    const std::int32_t width = area.w;
    const Font* font = hud::worldFont();
    const std::int32_t line = hud::lineHeight(font);
    const auto write = [&](const String& text, std::int32_t x, std::int32_t y, std::uint32_t anchor) {
        drawTextAnchored(font, text.chars(), text.length(), x, y, anchor, TEXT_NO_LIMIT, TEXT_NO_LIMIT);
    };
    // A label and what follows it on its line.
    const auto labelled = [&](std::uint32_t label, const String& value, std::int32_t y) {
        const String text = textOf(label);
        write(text, left, y, 0);
        write(value, left + hud::textWidth(font, text), y, 0);
    };
    const auto number = [](std::int32_t value) {
        const hud::Number formatted(value);
        String text;
        text.append(formatted.chars.data());
        return text;
    };

    std::int32_t y = top;
    // Challenge 1 has the title numbered 0x1C9 + 1 = 0x1CA.
    write(textOf(TEXT_FIRST_TITLE + static_cast<std::uint32_t>(chosen)), m_viewWidth / 2, y, ANCHOR_HCENTER);
    const std::int32_t arrowInset = width / 32;
    HudAssets& assets = m_hudAssets;
    Image& leftArrow =
        m_hud.timersMs[TIMER_LEFT_ARROW] > 0 ? assets.challengeArrowLit : assets.challengeArrow;
    Image& rightArrow =
        m_hud.timersMs[TIMER_RIGHT_ARROW] > 0 ? assets.challengeArrowLit : assets.challengeArrow;
    leftArrow.drawTransformedAnchored(painter, left + arrowInset, y, ANCHOR_RIGHT, TRANSFORM_MIRROR);
    rightArrow.drawAnchored(painter, left + width - arrowInset, y, 0);
    y += line;

    const String descriptionLabel = textOf(TEXT_DESCRIPTION_LABEL);
    const std::int32_t labelWidth = hud::textWidth(font, descriptionLabel);
    write(descriptionLabel, left, y, 0);
    // At least one line is kept for the description, so the target row never lands on the
    // description's label.
    const std::int32_t descriptionLines = std::max(m_boxes.challenge.linesPerPage, 1);
    drawChallengeText(painter, left + labelWidth, y, width - labelWidth, descriptionLines * line);
    y += descriptionLines * line;

    labelled(TEXT_TARGET_LABEL, number(CHALLENGE_TABLE.targets[index]), y);
    y += line;
    labelled(TEXT_REWARD_LABEL, textOf(TEXT_FIRST_REWARD + static_cast<std::uint32_t>(chosen)), y);
    y += line;
    const std::int32_t best = m_challenge.bestScores[index];
    labelled(TEXT_BEST_LABEL, number(best), y);
    y += line;

    // Both options are centred three fifths of the way across: with left 20 and width 200 that is
    // x 140.
    const std::int32_t optionsX = left + width * 3 / 5;
    const std::array<String, 2> options = {textOf(TEXT_FIRST_OPTION), textOf(TEXT_SECOND_OPTION)};
    const std::size_t chosenLine = m_hud.challengeMenuOption == OPTION_FIRST ? 0 : 1;
    // Kept because the loop moves y past both options, while the touch test below needs the row of
    // the first.
    const std::int32_t firstOptionY = y;
    for (std::size_t i = 0; i < options.size(); ++i) {
        write(options[i], optionsX, y, ANCHOR_HCENTER);
        if (i == chosenLine)
            assets.challengeArrow.drawAnchored(painter, optionsX - hud::textWidth(font, options[i]) / 2,
                                               y + line / 2, ANCHOR_RIGHT | ANCHOR_VCENTER);
        y += line;
    }
    if (best >= CHALLENGE_TABLE.targets[index])
        assets.challengeBadge.drawAnchored(painter, left, top + area.h, ANCHOR_BOTTOM);

    // The menu is fully drawn by now, so the returns from here on skip only touch handling.
    const DeviceOptions* device = getDeviceOptions();
    if (device == nullptr || !device->m_touchscreenEnabled || !m_input.pointerIsDown()) return;
    const std::int32_t x = m_input.touch().x;
    const std::int32_t ty = m_input.touch().y;
    const std::int32_t w = assets.challengeArrow.getWidth();
    const std::int32_t h = assets.challengeArrow.getHeight();
    // The band is taller than the arrows, to be easier to hit. With a line of 12 and arrows 8
    // high, arrowLine is top + 4 and the band runs from top - 12 to top + 28.
    const std::int32_t arrowLine = top + line / 3;
    if (ty >= arrowLine - 2 * h && ty <= arrowLine + 3 * h) {
        const std::int32_t leftX = left + arrowInset;
        const std::int32_t rightX = left + width - arrowInset;
        // The left arrow ends at leftX and the right one starts at rightX, so the uneven bounds
        // leave two arrow widths free on both sides of each. With leftX 25 and w 6, the left zone
        // is 7 to 37.
        if (x >= leftX - 3 * w && x <= leftX + 2 * w) {
            m_input.add(INPUT_BIT_LEFT_PRESSED);
            m_hud.timersMs[TIMER_LEFT_ARROW] = ARROW_LIT_MS;
            m_input.releasePointer();
            // Leaves before the option test, so one tap cannot both change the challenge and pick
            // an option.
            return;
        }
        if (x >= rightX - 2 * w && x <= rightX + 3 * w) {
            m_input.add(INPUT_BIT_RIGHT_PRESSED);
            m_hud.timersMs[TIMER_RIGHT_ARROW] = ARROW_LIT_MS;
            m_input.releasePointer();
            return;
        }
    }
    // Taps count within half a text width of the options' centre: a width of 40 at x 140 takes 120
    // to 160.
    if (std::abs(x - optionsX) > hud::textWidth(font, options[chosenLine]) / 2) return;
    // The rows are half-open, so a tap on their border belongs to one option only: with
    // firstOptionY 100 and a line of 12, the first takes 100 to 111 and the second 112 to 123.
    if (ty >= firstOptionY && ty < firstOptionY + line) {
        // A tap chooses and confirms at once. The option is stored before the action bit is added,
        // so the bit goes with the tapped option.
        m_hud.challengeMenuOption = OPTION_FIRST;
        m_input.add(INPUT_BIT_ACTION);
    } else if (ty >= firstOptionY + line && ty < firstOptionY + 2 * line) {
        m_hud.challengeMenuOption = OPTION_SECOND;
        m_input.add(INPUT_BIT_ACTION);
    }
}
