// The running challenge's HUD: the seconds left on the plate at the top left, the challenge's
// count on the plate at the top right.
#include "game/hud/hud_common.h"
#include "game/world/game_world.h"

namespace {

constexpr std::int32_t MS_PER_SECOND = 1000;

}  // namespace

void GameWorld::drawTimerHud(Painter& painter) {
    std::array<Image, 2>& plates = m_actors.challengePlates;
    Image& time = plates[0];
    Image& count = plates[1];
    const Font* font = hud::worldFont();
    time.drawAnchored(painter, 0, 0, 0);
    const hud::Number seconds(m_challenge.countdownMs / MS_PER_SECOND);
    drawTextAnchored(font, seconds.chars.data(), seconds.length, time.getWidth() / 2, time.getHeight() / 2,
                     ANCHOR_HCENTER | ANCHOR_VCENTER, TEXT_NO_LIMIT, TEXT_NO_LIMIT);
    count.drawAnchored(painter, m_viewWidth, 0, ANCHOR_RIGHT);
    const hud::Number counted(m_challenge.count);
    drawTextAnchored(font, counted.chars.data(), counted.length, m_viewWidth - count.getWidth() / 2,
                     count.getHeight() / 2, ANCHOR_HCENTER | ANCHOR_VCENTER, TEXT_NO_LIMIT, TEXT_NO_LIMIT);
}
