// The soft-key labels over everything else: label n is the n-th third of the labels' image, the
// left one at the bottom left and the right one at the bottom right, or the other way round.
#include "game/hud/hud_common.h"
#include "game/world/game_world.h"

void GameWorld::drawSoftkeys(Painter& painter) {
    const DeviceOptions* options = getDeviceOptions();
    if (options == nullptr || !options->m_softkeysEnabled) return;
    const hud::SoftkeyLayout layout(m_viewWidth, m_viewHeight);
    Image& labels = m_hudAssets.softkeys;
    const std::int32_t width = labels.getWidth() / hud::SOFTKEY_LABELS;
    const auto draw = [&](std::int32_t label, bool atLeft) {
        if (label < 0 || label >= hud::SOFTKEY_LABELS) return;
        const std::uint32_t anchor = atLeft ? ANCHOR_BOTTOM : ANCHOR_RIGHT | ANCHOR_BOTTOM;
        labels.drawRegionAnchored(painter, label * width, 0, width, labels.getHeight(), TRANSFORM_NONE,
                                  atLeft ? layout.leftX : layout.rightEdge, m_viewHeight, anchor);
    };
    draw(m_leftLabel, !layout.reverse);
    draw(m_rightLabel, layout.reverse);
}
