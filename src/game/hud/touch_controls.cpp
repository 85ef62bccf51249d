// The touch controls: a tap becomes the input bits a key would give. The cheats' band along the
// top, the soft-key corners, the action button, the weapon bar and, anywhere else, the direction
// from the player to the tap.
#include <cstdlib>

#include "game/actors/actor.h"
#include "game/actors/fixed_point.h"
#include "game/hud/hud_common.h"
#include "game/world/game_world.h"
#include "ui/bindings.h"

namespace {

// The cheats' three spots along the top of the view.
constexpr std::int32_t CHEAT_CORNER_WIDTH = 40;
// The spot is tested as |x - width / 2| < 20, so in a view 240 wide it takes x from 101 to 139.
constexpr std::int32_t CHEAT_MIDDLE_HALF_WIDTH = 20;

// The weapon bar's band, above the view's bottom margin: four weapons across it.
constexpr std::int32_t WEAPON_BAND_WIDTH = 89;
constexpr std::int32_t WEAPON_BAND_TOP_ABOVE_BOTTOM = 30;
constexpr std::int32_t WEAPON_BAND_WEAPONS = 4;

// Both ends count here, unlike the strict comparisons that bound the cheat spots and the weapon
// band.
bool within(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value >= low && value <= high;
}

}  // namespace

// The right edge is a fixed-point fraction of the view's width from the device options, and the
// bottom edge sits on the bottom margin. The size comes from the first touch button's image, so
// the area hit follows the art. Without options the rectangle has no size and no tap falls inside
// it.
Rect16 GameWorld::actionButtonRect() const {
    const DeviceOptions* options = getDeviceOptions();
    const Image& button = m_hudAssets.touchButtons[0];
    if (options == nullptr) return Rect16{};
    const std::int32_t right =
        (options->m_actionButtonMultX * m_viewWidth) >> hud::ACTION_BUTTON_SIXTEENTHS_SHIFT;
    const std::int32_t bottom = m_viewHeight - hud::BOTTOM_MARGIN;
    return Rect16{static_cast<std::int16_t>(right - button.getWidth()),
                  static_cast<std::int16_t>(bottom - button.getHeight()),
                  static_cast<std::int16_t>(button.getWidth()),
                  static_cast<std::int16_t>(button.getHeight())};
}

// Tries the zones in a fixed order: cheats, soft keys, then action button, weapon band and
// direction. The first two set taken so that one tap never also steers the player behind them.
void GameWorld::hitTestTouch() {
    const DeviceOptions* options = getDeviceOptions();
    if (options != nullptr && options->m_touchscreenEnabled && m_input.pointerIsDown()) {
        const std::int32_t x = m_input.touch().x;
        const std::int32_t y = m_input.touch().y;
        bool taken = false;

        if (options->m_cheatsEnabled && y > 0 && y < hud::lineHeight(hud::worldFont())) {
            std::uint32_t cheat = 0;
            if (x > 0 && x < CHEAT_CORNER_WIDTH) {
                cheat = INPUT_BIT_KEY7;
            } else if (x > m_viewWidth - CHEAT_CORNER_WIDTH && x < m_viewWidth) {
                cheat = INPUT_BIT_KEY9;
            } else if (std::abs(x - m_viewWidth / 2) < CHEAT_MIDDLE_HALF_WIDTH) {
                cheat = INPUT_BIT_STAR;
            }
            // A tap in the band but between the three spots gives no bit, stays untaken and goes
            // on to the zones below.
            if (cheat != 0) {
                m_input.add(cheat);
                m_input.releasePointer();
                taken = true;
            }
        }

        if (!taken) {
            // Each corner is one and a half labels wide, as high as the labels.
            const hud::SoftkeyLayout layout(m_viewWidth, m_viewHeight);
            const Image& labels = m_hudAssets.softkeys;
            // The image holds the labels side by side, so its width is divided by their number
            // first: a label 30 wide gives a zone of 45.
            const std::int32_t zoneWidth = labels.getWidth() / hud::SOFTKEY_LABELS * 3 / 2;
            const bool inBand = within(y, m_viewHeight - labels.getHeight(), m_viewHeight);
            const bool hasLeft = m_leftLabel != SOFTKEY_LABEL_NONE;
            const bool hasRight = m_rightLabel != SOFTKEY_LABEL_NONE;
            // A reversed layout swaps the labels' corners, so each corner is active only when the
            // label shown there exists.
            const bool leftActive = layout.reverse ? hasRight : hasLeft;
            const bool rightActive = layout.reverse ? hasLeft : hasRight;
            const bool loading = m_state == WORLD_STATE_LOADING;
            if (inBand && leftActive && within(x, layout.leftX, layout.leftX + zoneWidth)) {
                // While loading, the tap is still used up but adds no bits, so it cannot act
                // later.
                if (!loading) m_input.add(INPUT_BIT_ACTION | INPUT_BIT_SELECT);
                m_input.releasePointer();
                taken = true;
            } else if (inBand && rightActive && within(x, layout.rightEdge - zoneWidth, layout.rightEdge)) {
                if (!loading) m_input.add(INPUT_BIT_BACK | (hasRight ? INPUT_BIT_SOFTKEY_RIGHT : 0U));
                m_input.releasePointer();
                taken = true;
            }
        }

        if (!taken) {
            // Reset only by a touch that no earlier zone took; otherwise the last choice stays.
            m_hud.touchWeapon = -1;
            if (m_player != nullptr && !m_player->isHeld()) {
                const Rect16 button = actionButtonRect();
                const std::int32_t bandLeft = m_viewWidth / 20;
                const std::int32_t bandBottom = m_viewHeight - hud::BOTTOM_MARGIN;
                if (x >= button.x && x < button.x + button.w && y >= button.y && y < button.y + button.h) {
                    const std::int32_t hint = m_hud.contextHint;
                    // A hint other than riding makes the button a single action: the pointer is
                    // released, so holding it does not repeat.
                    if (hint != hud::CONTEXT_HINT_NONE && hint != hud::CONTEXT_HINT_RIDE) {
                        m_input.add(INPUT_BIT_ACTION);
                        m_input.releasePointer();
                    } else {
                        // The pointer stays down: holding the button fires every frame.
                        m_input.add(INPUT_BIT_FIRE);
                    }
                } else if (x > bandLeft && x < bandLeft + WEAPON_BAND_WIDTH &&
                           y > m_viewHeight - WEAPON_BAND_TOP_ABOVE_BOTTOM && y < bandBottom) {
                    // The strict bounds keep x - bandLeft within 1 to 88, so the result is 0 to 3:
                    // 22 gives 88 / 89 = 0, 23 gives 92 / 89 = 1 and 88 gives 352 / 89 = 3.
                    m_hud.touchWeapon = (x - bandLeft) * WEAPON_BAND_WEAPONS / WEAPON_BAND_WIDTH;
                } else {
                    // Adding the camera turns the view position into a map position, which can be
                    // compared with the player's.
                    const std::int32_t dx = x + m_camera.x() - fixed_point::wholePixels(m_player->x());
                    const std::int32_t dy = y + m_camera.y() - fixed_point::wholePixels(m_player->y());
                    // A side is pressed on the touch's first frame and held after it.
                    const auto side = [this](bool& latch, std::uint32_t pressed, std::uint32_t held) {
                        m_input.add(latch ? held : pressed);
                        latch = true;
                    };
                    if (dx > 0 && std::abs(dy) < dx) {
                        side(m_input.m_touchLatchB, INPUT_BIT_RIGHT_PRESSED, INPUT_BIT_RIGHT);
                    } else if (dx <= 0 && std::abs(dy) < -dx) {
                        side(m_input.m_touchLatchA, INPUT_BIT_LEFT_PRESSED, INPUT_BIT_LEFT);
                    } else {
                        // Ties go to the vertical: dx = 10 with dy = 10 presses down, and so does
                        // a tap exactly on the player.
                        m_input.add(dy < 0 ? INPUT_BIT_UP : INPUT_BIT_DOWN);
                    }
                }
            }
        }
    }
    // Cleared on every call, touched or not, so a hint lasts only until the next hit test and must
    // be set again before it.
    m_hud.contextHint = hud::CONTEXT_HINT_NONE;
}
