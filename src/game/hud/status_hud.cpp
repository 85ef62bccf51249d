// The status HUD: the player's health as icons in rows of six, the weapon bar with the weapons
// owned and the one in hand, the inventory with each item's count, and the touch action button.
#include <algorithm>
#include <cstddef>

#include "core/config/device_options.h"
#include "game/actors/actor.h"
#include "game/hud/hud_common.h"
#include "game/sprites/anim_player.h"
#include "game/world/game_world.h"

namespace {

constexpr std::int32_t HEALTH_ICONS_PER_ROW = 6;

// The weapon bar's images as the tile sets bring them (from image 487).
enum WeaponBarImage : std::size_t {
    BAR_MIDDLE,
    BAR_LEFT_END,
    BAR_RIGHT_END,
    BAR_SELECTION,
    BAR_FIRST_WEAPON
};
constexpr std::int32_t WEAPON_ROW_ABOVE_BOTTOM = 20;
constexpr std::int32_t FIRST_WEAPON_X = 11;
constexpr std::int32_t WEAPON_SPACING = 22;

constexpr std::int32_t ITEM_SPACING = 30;

Image* barImage(std::vector<std::unique_ptr<Image>>& images, std::size_t index) {
    return index < images.size() ? images[index].get() : nullptr;
}

}  // namespace

void GameWorld::drawStatusHud(Painter& painter) {
    if (m_player == nullptr) return;
    HudAssets& assets = m_hudAssets;

    if (m_challenge.running == 0) {
        Image& icon = assets.healthIcon;
        const std::int32_t rowStart = m_viewWidth / 40;
        std::int32_t x = rowStart;
        std::int32_t y = m_viewHeight >> 4;
        const std::int32_t health = m_player->health();
        for (std::int32_t i = 0; i < health; ++i) {
            if (i > 0 && i % HEALTH_ICONS_PER_ROW == 0) {
                x = rowStart;
                y += icon.getHeight() * 5 / 4;
            }
            const bool gaugeHere = m_hud.healthGauge != nullptr &&
                                   ((m_hud.gaugeMode == HudState::GAUGE_ONCE && i == health - 1) ||
                                    (m_hud.gaugeMode == HudState::GAUGE_COUNTING && i == m_hud.gaugeCounter));
            if (gaugeHere) {
                m_hud.healthGauge->draw(x, y);
                // Counting up, the icons past the gauge are still to come.
                if (m_hud.gaugeMode == HudState::GAUGE_COUNTING) break;
            } else {
                icon.drawAnchored(painter, x, y, ANCHOR_BOTTOM);
            }
            x += icon.getWidth() * 5 / 4;
        }
    }

    const PlayerValues& values = m_player->player();
    if (!values.ride) {
        std::vector<std::unique_ptr<Image>>& bar = m_tileset.hudExtras;
        const std::int32_t x = m_viewWidth / 20;
        const std::int32_t y = m_viewHeight - hud::BOTTOM_MARGIN;
        Image* middle = barImage(bar, BAR_MIDDLE);
        Image* leftEnd = barImage(bar, BAR_LEFT_END);
        Image* rightEnd = barImage(bar, BAR_RIGHT_END);
        if (middle != nullptr) middle->drawAnchored(painter, x, y, ANCHOR_BOTTOM);
        if (leftEnd != nullptr) leftEnd->drawAnchored(painter, x, y, ANCHOR_RIGHT | ANCHOR_BOTTOM);
        const std::int32_t endX = x + (middle != nullptr ? middle->getWidth() : 0);
        if (rightEnd != nullptr && rightEnd->getHeight() != 0) {
            rightEnd->drawAnchored(painter, endX, y, ANCHOR_BOTTOM);
        } else if (leftEnd != nullptr) {
            // Without its own right end the bar closes with the left end mirrored.
            leftEnd->drawTransformed(painter, endX, y - leftEnd->getHeight(), TRANSFORM_MIRROR);
        }
        const std::int32_t weaponY = m_viewHeight - WEAPON_ROW_ABOVE_BOTTOM;
        for (std::size_t i = 0; i < WEAPON_COUNT; ++i) {
            const std::int32_t weaponX = x + FIRST_WEAPON_X + WEAPON_SPACING * static_cast<std::int32_t>(i);
            Image* weapon = barImage(bar, BAR_FIRST_WEAPON + i);
            if (weapon != nullptr && values.abilities[i] != 0)
                weapon->drawAnchored(painter, weaponX, weaponY, ANCHOR_HCENTER | ANCHOR_VCENTER);
            Image* selection = barImage(bar, BAR_SELECTION);
            if (selection != nullptr && static_cast<std::int32_t>(i) == m_player->kind())
                selection->drawAnchored(painter, weaponX, weaponY, ANCHOR_HCENTER | ANCHOR_VCENTER);
        }

        std::int32_t drawn = 0;
        for (const std::uint8_t kind : values.itemList) {
            // An empty entry is -1 as a byte, 255 as it is kept; neither names an item.
            if (kind == ITEM_LIST_EMPTY || kind >= ITEM_KIND_COUNT) continue;
            const std::int32_t count = values.itemCounts[kind];
            if (count <= 0) continue;
            const std::int32_t itemX = m_viewWidth - m_viewWidth / 10 - ITEM_SPACING * drawn;
            const std::int32_t itemY = m_viewHeight / 10;
            // Only nine count pictures exist: more than nine shows as nine.
            const std::int32_t shown = std::min(count, HUD_COUNT_PICTURES);
            if (AnimPlayer* picture = assets.counts[static_cast<std::size_t>(shown - 1)].get())
                picture->draw(itemX, itemY);
            if (AnimPlayer* item = assets.items[kind].get()) item->draw(itemX, itemY);
            ++drawn;
        }
    }

    const DeviceOptions* options = getDeviceOptions();
    if (options == nullptr || !options->m_touchscreenEnabled) return;
    // Each hint's picture stands at the corner of the zone the taps hit.
    const Rect16 zone = actionButtonRect();
    const std::int32_t buttonX = zone.x + zone.w;
    const std::int32_t buttonY = zone.y + zone.h;
    if (values.ride) {
        if (values.rideLevel < 1) return;
        m_hud.contextHint = hud::CONTEXT_HINT_RIDE;
        assets.touchButtons[hud::CONTEXT_HINT_RIDE].drawAnchored(painter, buttonX, buttonY,
                                                                 ANCHOR_RIGHT | ANCHOR_BOTTOM);
        return;
    }
    const std::int32_t hint = m_hud.contextHint;
    if (hint < 0 || hint >= HUD_TOUCH_BUTTONS) return;
    const std::int32_t weapon = m_player->kind();
    const bool ownsWeapon = weapon >= 0 && weapon < static_cast<std::int32_t>(WEAPON_COUNT) &&
                            values.abilities[static_cast<std::size_t>(weapon)] != 0;
    if (hint != 0 || ownsWeapon)
        assets.touchButtons[static_cast<std::size_t>(hint)].drawAnchored(painter, buttonX, buttonY,
                                                                         ANCHOR_RIGHT | ANCHOR_BOTTOM);
}
