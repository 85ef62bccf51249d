// The picture a script shows: its frame at the view's centre, an arrow above and below the window
// it is seen through, and the picture itself, clipped to that window, where the script scrolled it.
#include "game/sprites/anim_player.h"
#include "game/sprites/sprite_bank.h"
#include "game/world/game_world.h"

namespace {

// The frame's box that the picture is clipped to and the arrows stand beside.
constexpr std::int32_t PICTURE_CLIP_BOX = 0;
constexpr std::int32_t ARROW_GAP = 2;

}  // namespace

void GameWorld::drawPicture(Painter& painter) {
    AnimPlayer* frame = m_actors.pictures[0].get();
    AnimPlayer* picture = m_actors.pictures[1].get();
    if (!m_scripts.pictureShown || frame == nullptr || picture == nullptr) return;
    frame->draw(m_halfViewWidth, m_halfViewHeight);
    Rect16 box{};
    if (frame->collisionBox(box, PICTURE_CLIP_BOX) == MODULE_NONE) box = Rect16{};
    const std::int32_t top = m_halfViewHeight + box.y;
    m_hudAssets.pictureArrows[0].drawAnchored(painter, m_halfViewWidth, top - ARROW_GAP,
                                              ANCHOR_HCENTER | ANCHOR_BOTTOM);
    m_hudAssets.pictureArrows[1].drawAnchored(painter, m_halfViewWidth, top + box.h + ARROW_GAP,
                                              ANCHOR_HCENTER);
    Rect16 saved;
    painter.getClip(saved);
    Rect16 window{static_cast<std::int16_t>(m_halfViewWidth + box.x), static_cast<std::int16_t>(top), box.w,
                  box.h};
    intersectRect(window, saved);
    painter.setClipRect(window);
    picture->draw(m_scripts.pictureX, m_scripts.pictureY);
    painter.setClipRect(saved);
}
