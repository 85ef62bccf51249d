// The ending ticker: the ending text scrolls in from the right over a strip above the ending
// picture, then stands centred as the press-key text until a key or a tap finishes the game.
#include "core/config/device_config.h"
#include "core/config/localised_text.h"
#include "game/hud/hud_common.h"
#include "game/world/game_world.h"
#include "ui/bindings.h"

namespace {

constexpr std::uint32_t IMAGE_ENDING_PICTURE = 483;
constexpr std::uint32_t IMAGE_TICKER_STRIP = 484;
constexpr std::uint32_t TEXT_ENDING = hud::text(0x104);
constexpr std::uint32_t TEXT_PRESS_KEY = hud::text(0x3C9);
// Pixels per update, whatever the update's length.
constexpr std::int32_t TICKER_STEP = 2;
// The strip's top stands this far above its own height from the view's bottom.
constexpr std::int32_t STRIP_MARGIN = 2;

}  // namespace

void GameWorld::enterTicker() {
    if (m_ticker.picture.getHeight() == 0) m_ticker.picture.load(IMAGE_ENDING_PICTURE, TRANSFORM_NONE);
    if (m_ticker.strip.getHeight() == 0) m_ticker.strip.load(IMAGE_TICKER_STRIP, TRANSFORM_NONE);
    loadText(m_ticker.text, TEXT_ENDING);
    m_ticker.textWidth = hud::textWidth(hud::worldFont(), m_ticker.text);
    m_ticker.scroll = 0;
}

void GameWorld::updateTicker(std::int32_t /*dt*/) {
    const std::int32_t end = m_ticker.textWidth + m_viewWidth;
    if (m_ticker.scroll < end) {
        m_ticker.scroll += TICKER_STEP;
        if (m_ticker.scroll < end) return;
        const DeviceOptions* options = getDeviceOptions();
        const char16_t* pressKey =
            options != nullptr ? options->m_controlTexts[CONTROL_TEXT_PRESS_KEY].get() : nullptr;
        if (pressKey != nullptr) {
            m_ticker.text = String();
            m_ticker.text.append(pressKey);
        } else {
            loadText(m_ticker.text, TEXT_PRESS_KEY);
        }
        return;
    }
    if ((m_input.flags() & (INPUT_BIT_SELECT | INPUT_BIT_BACK)) == 0 && !m_input.pointerIsDown()) return;
    m_ticker.picture.release();
    m_ticker.strip.release();
    setState(WORLD_STATE_FINISHED);
}

void GameWorld::drawTicker(Painter& painter) {
    m_ticker.picture.drawAnchored(painter, m_halfViewWidth, m_viewHeight, ANCHOR_HCENTER | ANCHOR_BOTTOM);
    Image& strip = m_ticker.strip;
    const std::int32_t stripTop = m_viewHeight - (strip.getHeight() + STRIP_MARGIN);
    if (strip.getWidth() > 0) {
        for (std::int32_t x = 0; x < m_viewWidth; x += strip.getWidth())
            strip.drawAnchored(painter, x, stripTop, 0);
    }
    const bool scrolling = m_ticker.scroll < m_ticker.textWidth + m_viewWidth;
    const std::int32_t y = stripTop + strip.getHeight() / 2;
    const String& text = m_ticker.text;
    drawTextAnchored(hud::worldFont(), text.chars(), text.length(),
                     scrolling ? m_viewWidth - m_ticker.scroll : m_halfViewWidth, y,
                     ANCHOR_VCENTER | (scrolling ? 0U : ANCHOR_HCENTER), TEXT_NO_LIMIT, TEXT_NO_LIMIT);
}
