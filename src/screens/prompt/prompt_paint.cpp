// How each prompt type draws: the title background or the game under its panel, then its list,
// sound list or wrapped text, then the soft-key icons.
#include <algorithm>
#include <array>

#include "core/base/text_format.h"
#include "core/config/localised_text.h"
#include "game/hud/hud_common.h"
#include "game/sprites/anim_player.h"
#include "game/world/game_world.h"
#include "graphics/text/font.h"
#include "screens/prompt/prompt_ids.h"
#include "screens/prompt/prompt_screen.h"
#include "screens/prompt/prompt_settings.h"
#include "ui/app_shell.h"

namespace {

constexpr std::uint32_t COLOUR_CARD = 0xFFFFFFFF;
// The title images' top edges.
constexpr std::int32_t TITLE_FIRST_TOP = 34;
constexpr std::int32_t TITLE_SECOND_TOP = 2;
constexpr std::int32_t TITLE_THIRD_TOP = 83;
// The overlay tile's cell.
constexpr std::int32_t OVERLAY_CELL_WIDTH = 170;
constexpr std::int32_t OVERLAY_CELL_HEIGHT = 32;
// The press-key text blinks: shown for the first half of every second.
constexpr std::int32_t BLINK_PERIOD_MS = 1000;
constexpr std::int32_t BLINK_SHOWN_MS = 500;
// The focus arrows stand this far beside the row and this far above its middle; the mirrored
// one is cut from the arrow image's first cell.
constexpr std::int32_t FOCUS_ARROW_GAP = 5;
constexpr std::int32_t FOCUS_ARROW_LIFT = 5;
constexpr std::int32_t FOCUS_ARROW_CELL_WIDTH = 32;
constexpr std::int32_t FOCUS_ARROW_CELL_HEIGHT = 38;

}  // namespace

void PromptScreen::drawText(const Font* font, const char16_t* text, std::int32_t length, std::int32_t x,
                            std::int32_t y, std::uint32_t anchor) {
    if (font == nullptr || text == nullptr || length <= 0) return;
    const std::int32_t width = font->measure(text, length, TEXT_NO_LIMIT, nullptr);
    const std::int32_t line = font->getLineHeight();
    if ((anchor & ANCHOR_RIGHT) != 0) x -= width;
    if ((anchor & ANCHOR_HCENTER) != 0) x -= width / 2;
    if ((anchor & ANCHOR_VCENTER) != 0) y -= line / 2;
    if ((anchor & ANCHOR_BOTTOM) != 0) y -= line;
    font->drawText(text, length, x, y, TEXT_NO_LIMIT, TEXT_NO_LIMIT);
}

// Picks the backdrop and content by m_type, backdrop first because later drawing covers earlier.
// Each case breaks out to the shared end, which draws the soft-key icons on top and closes the
// bracket opened by beginPaint; a case that returned early would leave it open. An unknown type
// draws only the icons.
std::int32_t PromptScreen::paint() {
    beginPaint();
    switch (m_type) {
        case PROMPT_TITLE:
            drawTitleBackground();
            // In phases other than Waiting and Menu the background stands alone.
            if (m_title.phase == TitlePhase::Waiting) {
                const std::int32_t y = m_screenHeight - m_screenHeight / 8;
                m_title.pressKey.drawAnchored(m_painter, m_centreX, y, ANCHOR_HCENTER | ANCHOR_VCENTER);
                // Only the text blinks; the picture above is drawn in each frame of this phase. At
                // 1300 ms the remainder is 300 and the text shows, at 1700 it is 700 and the text
                // is hidden.
                if (m_title.elapsed % BLINK_PERIOD_MS < BLINK_SHOWN_MS)
                    drawText(m_font, m_title.pressKeyText.chars(), m_title.pressKeyText.length(), m_centreX,
                             y, ANCHOR_HCENTER | ANCHOR_VCENTER);
            } else if (m_title.phase == TitlePhase::Menu) {
                drawList(m_list.centreY);
                drawCheatLabel();
            }
            break;
        case PROMPT_OPTIONS:
            drawTitleBackground();
            drawSoundList(m_list.centreY);
            break;
        case PROMPT_CONTROLS:
        case PROMPT_ABOUT:
        case PROMPT_STORAGE_WARNING:
            drawTitleBackground();
            drawWrapped(m_list.centreY);
            break;
        case PROMPT_QUIT_QUESTION:
        case PROMPT_ERASE_QUESTION:
            drawTitleBackground();
            drawList(m_list.centreY);
            break;
        case PROMPT_ERASED:
            drawTitleBackground();
            // There is no vertical anchor, so the text's top edge, not its middle, lies on the
            // centre.
            drawText(m_font, m_screenText.chars(), m_screenText.length(), m_centreX, m_centreY,
                     ANCHOR_HCENTER);
            break;
        case PROMPT_PAUSE_MENU:
        case PROMPT_RESTART_QUESTION:
        case PROMPT_LEAVE_QUESTION:
        case PROMPT_SOUND_QUESTION:
            drawGameOverlay();
            drawList(m_list.centreY);
            break;
        case PROMPT_GAME_SOUND:
            drawGameOverlay();
            drawSoundList(m_list.centreY);
            break;
        case PROMPT_GAME_CONTROLS:
            drawGameOverlay();
            drawWrapped(m_list.centreY);
            break;
        case PROMPT_MESSAGE_BOX:
        case PROMPT_WORLD:
            if (m_world != nullptr) m_world->drawScene(m_painter);
            break;
        case PROMPT_SOUND_NOTICE:
            if (m_art.panel != nullptr) m_art.panel->draw(m_centreX, m_centreY);
            drawLinesCentred(m_centreY);
            break;
        case PROMPT_INTRO_CARD: {
            m_painter.setColor(COLOUR_CARD);
            m_painter.fillRect(0, 0, m_screenWidth, m_screenHeight);
            m_art.card.drawAnchored(m_painter, m_centreX, m_centreY, ANCHOR_HCENTER | ANCHOR_VCENTER);
            // The card's text stands in the last lines of the screen.
            const std::int32_t count = m_wrapped.count();
            // With three lines of 20 on a screen 320 high the tops are 260, 280 and 300, so the
            // last line ends at the bottom edge.
            for (std::int32_t k = 0; k < count; ++k) drawLine(k, m_screenHeight - (count - k) * lineHeight());
            break;
        }
        case PROMPT_ROTATE_MESSAGE:
            m_painter.setColor(UI_COLOUR_BACKGROUND);
            m_painter.fillRect(0, 0, m_screenWidth, m_screenHeight);
            drawLinesCentred(m_centreY);
            break;
        default:
            break;
    }
    drawSoftkeyIcons();
    endPaint();
    // The widget tree is empty; its pass only keeps the page's paint protocol.
    return Screen::paint();
}

// Paints from back to front: the fill, the animation, then the images. The second image comes
// before the first, so the first lies on top wherever they overlap.
void PromptScreen::drawTitleBackground() {
    m_painter.setColor(UI_COLOUR_BACKGROUND);
    m_painter.fillRect(0, 0, m_screenWidth, m_screenHeight);
    if (m_title.animation != nullptr) m_title.animation->draw(0, 0);
    m_title.images[TITLE_SECOND].drawAnchored(m_painter, m_centreX, TITLE_SECOND_TOP, ANCHOR_HCENTER);
    m_title.images[TITLE_FIRST].drawAnchored(m_painter, m_centreX, TITLE_FIRST_TOP, ANCHOR_HCENTER);
    m_title.images[TITLE_THIRD].drawAnchored(m_painter, m_centreX, TITLE_THIRD_TOP, ANCHOR_HCENTER);
}

void PromptScreen::drawGameOverlay() {
    if (m_type == PROMPT_SOUND_QUESTION) {
        // At start-up there is no game under the question.
        m_painter.setColor(UI_COLOUR_BLACK);
        m_painter.fillRect(0, 0, m_screenWidth, m_screenHeight);
    } else {
        if (m_world != nullptr) m_world->drawScene(m_painter);
        // The scene was drawn with this same painter, so the clip is set to the full screen before
        // tiling; a narrower one would leave part of the game without the overlay.
        m_painter.setClip(0, 0, static_cast<std::int16_t>(m_screenWidth),
                          static_cast<std::int16_t>(m_screenHeight));
        // The <= adds one cell for the remainder of the division: a width of 240 gives 240 / 170 =
        // 1, so columns 0 and 1 cover 340 pixels. When the size divides evenly, the extra cell
        // falls just off the screen.
        for (std::int32_t column = 0; column <= m_screenWidth / OVERLAY_CELL_WIDTH; ++column) {
            for (std::int32_t row = 0; row <= m_screenHeight / OVERLAY_CELL_HEIGHT; ++row)
                m_art.overlayTile.drawAnchored(m_painter, column * OVERLAY_CELL_WIDTH,
                                               row * OVERLAY_CELL_HEIGHT, 0);
        }
    }
    // The panel comes last so that it lies over the tiles or the black fill and under the list or
    // text the caller draws next.
    if (m_art.panel != nullptr) m_art.panel->draw(m_centreX, m_centreY);
}

void PromptScreen::drawCheatLabel() {
    const AppShell* shell = getAppShell();
    if (!cheatsEnabled() || shell == nullptr || !shell->levelSelectCheat()) return;
    std::array<char16_t, 16> label{};
    const std::int32_t length = formatWideString(label, u"lvl: %d", shell->selectedLevel());
    // A negative length becomes 0, which drawText ignores. Level 12 gives "lvl: 12", 7 characters,
    // at the top left corner.
    drawText(m_font, label.data(), std::max(length, 0), 0, 0, 0);
}

// Centres the row by its measured width and uses that width again to set the arrows. A text 80
// wide around x 120 starts at 80, so the left arrow ends at 75 and the mirrored one starts at 165.
void PromptScreen::drawRow(const String& text, std::int32_t y, bool focused) {
    const std::int32_t width = hud::textWidth(m_font, text);
    const std::int32_t x = m_centreX - width / 2;
    drawText(m_font, text.chars(), text.length(), x, y, 0);
    if (!focused) return;
    const std::int32_t arrowY = y + lineHeight() / 2 - FOCUS_ARROW_LIFT;
    Image& arrow = m_art.focusArrow;
    arrow.drawAnchored(m_painter, x - FOCUS_ARROW_GAP, arrowY, ANCHOR_RIGHT | ANCHOR_VCENTER);
    // The cell is cut no larger than the image holds.
    arrow.drawRegionAnchored(m_painter, 0, 0, std::min(FOCUS_ARROW_CELL_WIDTH, arrow.getWidth()),
                             std::min(FOCUS_ARROW_CELL_HEIGHT, arrow.getHeight()), TRANSFORM_MIRROR,
                             x + width + FOCUS_ARROW_GAP, arrowY, ANCHOR_VCENTER);
}

// Draws the window of entries that starts at firstVisible, one pitch apart. The block is placed by
// the number of shown rows, while focus is compared by entry index, so the highlight stays on its
// entry as the list scrolls.
void PromptScreen::drawList(std::int32_t centreY) {
    const PromptList& list = m_list;
    const std::int32_t rows = list.shownRows();
    const std::int32_t pitch = lineHeight() + PROMPT_ROW_GAP;
    const std::int32_t top = listTop(centreY, rows);
    // The heading starts two line heights above the first row, which leaves one free line between
    // them; the up arrow's bottom edge stands at the end of that space.
    if (list.headingTextId != 0) {
        String heading;
        loadText(heading, list.headingTextId);
        drawText(m_font, heading.chars(), heading.length(), m_centreX - hud::textWidth(m_font, heading) / 2,
                 top - 2 * lineHeight(), 0);
    }
    for (std::int32_t i = 0; i < rows; ++i) {
        const std::int32_t entry = list.firstVisible + i;
        // The cast turns a negative entry into a huge index, so this one test guards both ends of
        // texts.
        if (static_cast<std::size_t>(entry) >= list.texts.size()) break;
        drawRow(list.texts[static_cast<std::size_t>(entry)], top + pitch * i, entry == list.focused);
    }
    if (list.firstVisible > 0)
        m_art.upArrow.drawAnchored(m_painter, m_centreX, top, ANCHOR_HCENTER | ANCHOR_BOTTOM);
    // With 4 visible lines of 7 entries the arrow shows at firstVisible 2, as 6 < 7, and goes at
    // 3. The gap is taken off because no row follows the last: top 100, pitch 25 and 4 rows give
    // 195, where that row's line ends.
    if (list.firstVisible + list.visibleLines < list.count())
        m_art.downArrow.drawAnchored(m_painter, m_centreX, top + pitch * rows - PROMPT_ROW_GAP,
                                     ANCHOR_HCENTER);
}

// Takes each row's place from soundRow, not from the loop counter, because two entries can share a
// row. No scroll arrows are drawn.
void PromptScreen::drawSoundList(std::int32_t centreY) {
    const PromptList& list = m_list;
    const std::int32_t pitch = lineHeight() + PROMPT_ROW_GAP;
    const std::int32_t top = listTop(centreY, list.count());
    for (std::int32_t entry = 0; entry <= SOUND_ENTRY_ERASE; ++entry) {
        // A hidden entry is skipped rather than ending the loop, since a later one may still be
        // shown.
        if (!soundEntryShown(entry) || static_cast<std::size_t>(entry) >= list.texts.size()) continue;
        drawRow(list.texts[static_cast<std::size_t>(entry)], top + pitch * soundRow(entry),
                entry == list.focused);
    }
}

// Draws line k as a slice of the one wrapped text, found by its start offset and length. k is not
// checked here, so callers must keep it from 0 to below m_wrapped.count().
void PromptScreen::drawLine(std::int32_t k, std::int32_t y) {
    // Needed although drawText tests the font too, because measure is called on it first.
    if (m_font == nullptr) return;
    const char16_t* line = m_wrapped.text.chars() + m_wrapped.starts[static_cast<std::size_t>(k)];
    const std::int32_t length = m_wrapped.lengths[static_cast<std::size_t>(k)];
    const std::int32_t width = m_font->measure(line, length, TEXT_NO_LIMIT, nullptr);
    drawText(m_font, line, length, m_centreX - width / 2, y, 0);
}

// Centres the window of visible lines, not the text itself, so scrolling does not move it and a
// short text starts at the window's top. With 5 lines of 20 around 160 the window starts at 110,
// and the third line shown is at 150.
void PromptScreen::drawWrapped(std::int32_t centreY) {
    const std::int32_t line = lineHeight();
    const std::int32_t visible = m_list.visibleLines;
    const std::int32_t first = m_list.firstVisible;
    const std::int32_t count = m_wrapped.count();
    // k is held inside the wrapped lines at both ends, as drawLine requires, while its place is
    // still counted from first.
    for (std::int32_t k = std::max(first, 0); k < first + visible && k < count; ++k)
        drawLine(k, centreY + (k - first) * line - (visible * line) / 2);
    if (first > 0)
        m_art.upArrow.drawAnchored(m_painter, m_centreX, centreY - (line * visible) / 2,
                                   ANCHOR_HCENTER | ANCHOR_BOTTOM);
    // The bottom is the full height less its rounded half, which keeps odd heights exact: 75 gives
    // 37 above the centre and 38 below.
    if (first + visible < count)
        m_art.downArrow.drawAnchored(m_painter, m_centreX, centreY + visible * line - (visible * line) / 2,
                                     ANCHOR_HCENTER);
}

// Centres all the lines as one block without scrolling: three lines of 20 around 160 stand at 130,
// 150 and 170.
void PromptScreen::drawLinesCentred(std::int32_t centreY) {
    const std::int32_t count = m_wrapped.count();
    for (std::int32_t k = 0; k < count; ++k)
        drawLine(k, centreY - (lineHeight() * count) / 2 + lineHeight() * k);
}

void PromptScreen::drawSoftkeyIcons() {
    if (!prompt::softkeysShown()) return;
    const hud::SoftkeyLayout places(m_screenWidth, m_screenHeight);
    Image& icons = m_art.softkeyIcons;
    // The icons lie side by side in one image, in cells of equal width, and an icon's number is
    // its cell index.
    const std::int32_t cell = icons.getWidth() / hud::SOFTKEY_LABELS;
    const auto drawIcon = [&](std::int32_t icon, std::int32_t x, std::uint32_t anchor) {
        // Tested before the number is used as a cell index, so an empty side draws nothing.
        if (icon == PROMPT_ICON_NONE) return;
        // The offset multiplies before it divides, so when the width does not divide evenly the
        // rounding loss does not grow with the icon's number.
        icons.drawRegionAnchored(m_painter, icons.getWidth() * icon / hud::SOFTKEY_LABELS, 0, cell,
                                 icons.getHeight(), TRANSFORM_NONE, x, m_screenHeight, anchor);
    };
    // A reversed layout swaps which icon goes to which side; the two places stay the same. The
    // left one is anchored by its left edge and the right one by its right edge, both on the
    // screen's bottom.
    const std::int32_t atLeft = places.reverse ? m_rightIcon : m_leftIcon;
    const std::int32_t atRight = places.reverse ? m_leftIcon : m_rightIcon;
    drawIcon(atLeft, places.leftX, ANCHOR_BOTTOM);
    drawIcon(atRight, places.rightEdge, ANCHOR_BOTTOM | ANCHOR_RIGHT);
}
