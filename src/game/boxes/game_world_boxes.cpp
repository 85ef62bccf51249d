// The world's dialogue box, message boxes and challenge description: opening, paging, closing and
// drawing them, and the frames they are drawn in.
#include <algorithm>
#include <array>

#include "core/base/text_format.h"
#include "core/config/device_config.h"
#include "core/config/device_options.h"
#include "core/config/localised_text.h"
#include "core/resources/resource_id.h"
#include "game/sprites/anim_player.h"
#include "game/sprites/sprite_bank.h"
#include "game/world/challenge_table.h"
#include "game/world/game_world.h"
#include "graphics/text/font.h"
#include "graphics/text/font_registry.h"
#include "ui/bindings.h"

namespace {

constexpr std::uint8_t DIALOGUE_GROUP = 4;
constexpr std::uint16_t DIALOGUE_FRAME_ANIMATION = 0;
constexpr std::uint16_t CHALLENGE_POPUP_ANIMATION = 1;
// Animations 0 and 1 of this group are the frames of message boxes 0 and 1; the style animations
// follow from 2 on.
constexpr std::uint8_t MESSAGE_BOX_GROUP = 19;
constexpr std::int32_t WORLD_FONT = 0;
constexpr std::uint8_t LOOPING = 1;

// The heal point's dialogue, whose lines are centred.
constexpr std::uint32_t TEXT_CENTRED_DIALOGUE = TEXT_ID_BASE + 0x3A3;
// The challenge menu's label beside the description, and the first challenge's description.
constexpr std::uint32_t TEXT_CHALLENGE_LABEL = TEXT_ID_BASE + 0x1CC;
// The chosen challenge's index is added to this id, so the descriptions need consecutive ids in
// the order of the challenges.
constexpr std::uint32_t TEXT_CHALLENGE_DESCRIPTION = TEXT_ID_BASE + 0x1CD;

// Frames the action is ignored for after it turned a page or closed a box.
constexpr std::int32_t ACTION_GUARD_FRAMES = 2;

// The dialogues that name a control in their %0s: the "device.conf" text when it is set, else the
// default text.
struct ControlDialogue {
    std::uint32_t dialogue;
    ControlText option;
    std::uint32_t fallback;
};
// Searched by dialogue id, first match wins. Several dialogues may share one control, as the ammo
// entries do; a dialogue without an entry is shown as loaded.
constexpr std::array<ControlDialogue, 8> CONTROL_DIALOGUES = {{
    {TEXT_ID_BASE + 0x112, CONTROL_TEXT_SHOOT, TEXT_ID_BASE + 0x414},
    {TEXT_ID_BASE + 0x113, CONTROL_TEXT_AMMO, TEXT_ID_BASE + 0x40A},
    {TEXT_ID_BASE + 0x120, CONTROL_TEXT_AMMO, TEXT_ID_BASE + 0x40A},
    {TEXT_ID_BASE + 0x128, CONTROL_TEXT_AMMO, TEXT_ID_BASE + 0x40A},
    {TEXT_ID_BASE + 0x114, CONTROL_TEXT_CUT_ROPES, TEXT_ID_BASE + 0x38F},
    {TEXT_ID_BASE + 0x11E, CONTROL_TEXT_SAVE, TEXT_ID_BASE + 0x36F},
    {TEXT_ID_BASE + 0x130, CONTROL_TEXT_SPIN, TEXT_ID_BASE + 0x393},
    {TEXT_ID_BASE + 0x133, CONTROL_TEXT_ROLL, TEXT_ID_BASE + 0x371},
}};

// Null when there is no font registry, so code that calls the font itself has to check first, as
// openChallengeText does.
const Font* worldFont() {
    FontRegistry* fonts = getFontRegistry();
    return fonts != nullptr ? fonts->getFont(WORLD_FONT) : nullptr;
}

// The text box of the frame's current frame, relative to where the frame is drawn; empty when
// the frame has none.
Rect16 textBoxOf(AnimPlayer* frame) {
    Rect16 box{};
    // A null frame counts as one without a text box, so callers get a zero-sized box instead of
    // having to check.
    if (frame == nullptr || frame->collisionBox(box, TEXT_BOX_KIND) == MODULE_NONE) return Rect16{};
    return box;
}

// Breaks the lines for the frame showing at this moment, while the draw methods read the text box
// again on each draw. The frames of a looping animation therefore need text boxes of one size. The
// label takes from the width only: a box 200 wide with a label of 60 wraps at 140.
void wrapInFrame(TextBox& textBox, AnimPlayer* frame, std::int32_t labelWidth) {
    const Rect16 box = textBoxOf(frame);
    textBox.wrap(worldFont(), box.w - labelWidth, box.h);
}

String controlName(const ControlDialogue& entry) {
    String name;
    const DeviceOptions* options = getDeviceOptions();
    const char16_t* configured = options != nullptr ? options->m_controlTexts[entry.option].get() : nullptr;
    // Only a null text falls back to the default; a configured text that is empty still counts as
    // set.
    if (configured != nullptr) {
        name.append(configured);
    } else {
        loadText(name, entry.fallback);
    }
    return name;
}

// The action or a tap, taken so that nothing else acts on the same press.
bool takeAction(WorldInput& input) {
    // Read before the pointer is released, so that a tap still counts. Fire alone is not a press
    // and stays in the input, but it is removed along with a press, so that turning a page does
    // not also shoot.
    const bool pressed = (input.flags() & INPUT_BIT_ACTION) != 0 || input.pointerIsDown();
    input.releasePointer();
    if (pressed) input.remove(INPUT_BIT_ACTION | INPUT_BIT_FIRE);
    return pressed;
}

std::unique_ptr<AnimPlayer> framePlayer(std::uint8_t group, std::uint16_t animation) {
    auto player = std::make_unique<AnimPlayer>(group, 0);
    player->setAnimation(animation, LOOPING, 0);
    return player;
}

}  // namespace

void GameWorld::loadBoxAssets() {
    // The groups are loaded before the players that draw from them are built. Without a bank the
    // players are still made.
    if (SpriteBank* bank = getSpriteBank()) {
        bank->loadGroupAtOnce(DIALOGUE_GROUP, 0);
        bank->loadGroupAtOnce(MESSAGE_BOX_GROUP, 0);
    }
    m_boxes.dialogueFrame = framePlayer(DIALOGUE_GROUP, DIALOGUE_FRAME_ANIMATION);
    m_boxes.challengePopup = framePlayer(DIALOGUE_GROUP, CHALLENGE_POPUP_ANIMATION);
    for (std::int32_t box = 0; box < WorldBoxes::MESSAGE_BOX_COUNT; ++box) {
        const auto index = static_cast<std::size_t>(box);
        m_boxes.messageFrames[index] = framePlayer(MESSAGE_BOX_GROUP, static_cast<std::uint16_t>(box));
        // Left without an animation here; openMessageBox picks one by style each time it opens the
        // box.
        m_boxes.messageStyles[index] = std::make_unique<AnimPlayer>(MESSAGE_BOX_GROUP, 0);
    }
    // Built now, so that the first box does not wait for the font's sheet.
    worldFont();
}

// Closes the boxes before dropping their players. Afterwards the dialogue and message box drawing
// finds null frames and returns or skips, until loadBoxAssets builds them again.
void GameWorld::releaseBoxes() {
    closeDialogue();
    for (TextBox& box : m_boxes.messages) {
        box.open = false;
        box.freeLines();
    }
    freeChallengeText();
    m_boxes.dialogueFrame.reset();
    m_boxes.challengePopup.reset();
    for (auto& player : m_boxes.messageFrames) player.reset();
    for (auto& player : m_boxes.messageStyles) player.reset();
}

// The order matters: the text is loaded, then the control's name is put in, and only then are the
// lines broken, since the name changes their length.
void GameWorld::openDialogue(std::int32_t textId) {
    const auto id = static_cast<std::uint32_t>(textId);
    if (id == TEXT_CENTRED_DIALOGUE) m_boxes.centredPending = true;
    TextBox& dialogue = m_boxes.dialogue;
    dialogue.open = true;
    loadText(dialogue.text, id);
    m_boxes.dialogueTextId = textId;
    const auto control = std::find_if(CONTROL_DIALOGUES.begin(), CONTROL_DIALOGUES.end(),
                                      [id](const ControlDialogue& entry) { return entry.dialogue == id; });
    if (control != CONTROL_DIALOGUES.end()) {
        // For example, dialogue 0x120 above the base matches an ammo entry: its %0s becomes the
        // configured ammo text, or text 0x40A above the base when none is set.
        const std::array<String, 1> names = {controlName(*control)};
        dialogue.text = substitutePlaceholders(dialogue.text, names, 1);
    }
    wrapInFrame(dialogue, m_boxes.dialogueFrame.get(), 0);
    // The pending flag may already be set before this call. It is moved over and cleared here, so
    // it centres one dialogue and not the next.
    m_boxes.centredLines = m_boxes.centredPending;
    m_boxes.centredPending = false;
    // Drops a tap that is still held, so that it does not turn the first page at once.
    m_input.releasePointer();
}

void GameWorld::closeDialogue() {
    m_boxes.dialogue.open = false;
    m_boxes.dialogue.freeLines();
}

// The guard starts on each press taken, whether or not a page is left; false also comes back when
// nothing was pressed.
bool GameWorld::pageDialogue() {
    if (!takeAction(m_input)) return false;
    m_boxes.actionGuard = ACTION_GUARD_FRAMES;
    return m_boxes.dialogue.nextPage();
}

// Only one message box shows at a time: opening one closes the other. A box number other than 0
// means box 1.
void GameWorld::openMessageBox(std::int32_t box, std::int32_t style, std::int32_t textId,
                               std::int32_t extraTextId) {
    // Must come before currentMessage changes, because it frees the lines of the box that was
    // current until now.
    freeMessageBoxLines();
    const std::int32_t shown = box != 0 ? 1 : 0;
    m_boxes.currentMessage = shown;
    TextBox& message = m_boxes.messages[static_cast<std::size_t>(shown)];
    loadText(message.text, static_cast<std::uint32_t>(textId));
    // -1 means no extra text; otherwise it goes into the same string after a space, before
    // wrapping, so both flow as one paragraph.
    if (extraTextId != -1) {
        message.text.appendNarrow(" ");
        loadStringResource(message.text, static_cast<std::uint32_t>(extraTextId));
    }
    message.open = true;
    TextBox& other = m_boxes.messages[static_cast<std::size_t>(1 - shown)];
    other.open = false;
    other.freeLines();
    wrapInFrame(message, m_boxes.messageFrames[static_cast<std::size_t>(shown)].get(), 0);
    // The style animations of box 0 are the even ones from 2, those of box 1 the odd ones from 3.
    const std::int32_t styleAnimation = shown != 0 ? style * 2 + 3 : (style + 1) * 2;
    // Style 0 plays animation 2 in box 0 and 3 in box 1; style 2 plays 6 and 7. A negative style
    // would land on the frame animations.
    if (AnimPlayer* stylePlayer = m_boxes.messageStyles[static_cast<std::size_t>(shown)].get()) {
        stylePlayer->setAnimation(static_cast<std::uint16_t>(styleAnimation), LOOPING, 0);
    }
    m_input.releasePointer();
}

void GameWorld::showMessage(std::int32_t box, std::int32_t style, std::int32_t textId) {
    openMessageBox(box, style, textId, -1);
}

// True only when a press was taken on the last page. The box is still open then, and closing it is
// left to the caller. Earlier pages just turn, without starting the guard.
bool GameWorld::pageMessageBox() {
    if (!takeAction(m_input)) return false;
    TextBox& message = m_boxes.messages[static_cast<std::size_t>(m_boxes.currentMessage)];
    if (message.onLastPage()) {
        m_boxes.actionGuard = ACTION_GUARD_FRAMES;
        return true;
    }
    message.nextPage();
    return false;
}

void GameWorld::closeMessageBox(std::int32_t box) {
    TextBox& message = m_boxes.messages[box != 0 ? 1 : 0];
    message.open = false;
    message.freeLines();
}

// Leaves the open flag as it is; use closeMessageBox to take a box off the screen.
void GameWorld::freeMessageBoxLines() {
    m_boxes.messages[static_cast<std::size_t>(m_boxes.currentMessage)].freeLines();
}

bool GameWorld::messageBoxOpen(std::int32_t box) const {
    return m_boxes.messages[box != 0 ? 1 : 0].open;
}

void GameWorld::openChallengeText() {
    freeChallengeText();
    TextBox& challenge = m_boxes.challenge;
    // Keeps the text id within the descriptions: -1 gives the first, and an index past the end
    // gives the last.
    const std::int32_t chosen = std::clamp(m_hud.challengeChosen, 0, CHALLENGE_COUNT - 1);
    loadText(challenge.text, TEXT_CHALLENGE_DESCRIPTION + static_cast<std::uint32_t>(chosen));
    String label;
    loadText(label, TEXT_CHALLENGE_LABEL);
    const Font* font = worldFont();
    // Without a font or a label the width is 0, and the description gets the popup's full text
    // box.
    const std::int32_t labelWidth = font != nullptr && !label.isEmpty()
                                        ? font->measure(label.chars(), label.length(), TEXT_NO_LIMIT, nullptr)
                                        : 0;
    wrapInFrame(challenge, m_boxes.challengePopup.get(), labelWidth);
}

void GameWorld::freeChallengeText() {
    m_boxes.challenge.freeLines();
}

// Draws the lines as openChallengeText broke them, so the width passed in should match the popup's
// text box less the label.
void GameWorld::drawChallengeText(Painter& painter, std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::int32_t height) {
    m_boxes.challenge.drawPage(painter, worldFont(), x, y, width, height, false, 0);
}

void GameWorld::drawDialogue(Painter& painter) {
    const TextBox& dialogue = m_boxes.dialogue;
    if (!dialogue.open || dialogue.lines == nullptr || m_boxes.dialogueFrame == nullptr) return;
    // The frame's origin is centred across the view and a quarter of the way down, and the text
    // box is an offset from it: in a 480 by 320 view the origin is (240, 80), and a box at x -100
    // starts its text at 140.
    const std::int32_t frameX = m_viewWidth / 2;
    const std::int32_t frameY = m_viewHeight / 4;
    m_boxes.dialogueFrame->draw(frameX, frameY);
    const Rect16 box = textBoxOf(m_boxes.dialogueFrame.get());
    dialogue.drawPage(painter, worldFont(), frameX + box.x, frameY + box.y, box.w, box.h,
                      m_boxes.centredLines, m_halfViewWidth);
}

void GameWorld::drawMessageBoxes(Painter& painter) {
    // Box 0 hangs from the bottom-left corner, box 1 from the bottom-right.
    const std::array<std::int32_t, WorldBoxes::MESSAGE_BOX_COUNT> anchorX = {0, m_viewWidth};
    for (std::size_t index = 0; index < m_boxes.messages.size(); ++index) {
        const TextBox& message = m_boxes.messages[index];
        AnimPlayer* frame = m_boxes.messageFrames[index].get();
        if (!message.open || frame == nullptr) continue;
        // Frame, style and text are drawn in this order, so the text ends up on top. The origin is
        // on the view's bottom edge, so a text box inside the view has a negative y.
        frame->draw(anchorX[index], m_viewHeight);
        if (AnimPlayer* style = m_boxes.messageStyles[index].get()) style->draw(anchorX[index], m_viewHeight);
        const Rect16 box = textBoxOf(frame);
        message.drawPage(painter, worldFont(), anchorX[index] + box.x, m_viewHeight + box.y, box.w, box.h,
                         false, 0);
    }
}
