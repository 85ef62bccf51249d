/*
 * Builds a page with an optional prompt label above one text field. The setters only store what
 * they are given, and setUp copies it into the widgets when Screen::enter calls it, so they have
 * to run before the page is entered. What the user typed is read back from the field itself.
 */
#include <algorithm>

#include "core/config/localised_text.h"
#include "graphics/text/font_registry.h"
#include "ui/bindings.h"
#include "ui/pages/dialog_page.h"

namespace {

constexpr std::int32_t MENU_FONT = 0;

}  // namespace

TextEntryPage::TextEntryPage() = default;

TextEntryPage::~TextEntryPage() = default;

void TextEntryPage::setPrompt(std::uint32_t textId) {
    loadText(m_prompt, textId);
}

void TextEntryPage::setEntryOptions(std::int32_t mode, std::int32_t maxLength) {
    m_entryMode = mode;
    m_maxLength = maxLength;
}

void TextEntryPage::setInitialText(const char16_t* text) {
    // Clearing the whole buffer first drops the tail of a longer earlier text. Null leaves it
    // empty, and longer input is cut at TEXT_ENTRY_PAGE_MAX_CHARS.
    m_initialText.fill(0);
    if (text == nullptr) return;
    for (std::int32_t i = 0; i < TEXT_ENTRY_PAGE_MAX_CHARS && text[i] != 0; ++i) m_initialText[i] = text[i];
}

const char16_t* TextEntryPage::text() const {
    return m_entry.getText();
}

std::int32_t TextEntryPage::enter(std::int32_t a, std::int32_t b) {
    Screen::enter(a, b);
    return 0;
}

std::int32_t TextEntryPage::leave(std::int32_t a, std::int32_t b) {
    return Screen::leave(a, b);
}

void TextEntryPage::activate() {
    DialogPage::activate();
    // Only the soft keys stay bound: the keypad reaches the field as its raw keys.
    unbindMenuKeys();
}

void TextEntryPage::deactivate() {
    unbindSoftkeys();
}

void TextEntryPage::setUp() {
    DialogPage::setUp();
    FontRegistry* fonts = getFontRegistry();
    Font* font = fonts != nullptr ? fonts->getFont(MENU_FONT) : nullptr;

    // An empty prompt adds no label, so the field is then the first item this method puts in the
    // body.
    if (!m_prompt.isEmpty()) {
        styleItem(m_promptLabel, 0);
        m_promptLabel.setAlignment(ALIGN_HCENTER);
        m_promptLabel.setFont(font);
        m_promptLabel.setText(m_prompt.chars());
        body().addItem(&m_promptLabel);
    }

    m_entry.setId(0);
    m_entry.setAlignment(ALIGN_HCENTER);
    m_entry.setColors(UI_COLOUR_BLACK, UI_COLOUR_FOREGROUND, UI_COLOUR_FOCUS);
    m_entry.setFrameColour(UI_COLOUR_FRAME);
    m_entry.setFocusable(true);
    m_entry.setSelectable(true);
    m_entry.setInputMode(m_entryMode);
    m_entry.setMaxLength(m_maxLength);
    m_entry.setCase(true, true);
    m_entry.setFont(font);
    m_entry.setText(m_initialText.data());
    body().addItem(&m_entry);
}
