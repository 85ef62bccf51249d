/*
 * Prepares the one text a message page shows and puts it into the body as a label. The text comes
 * from an id, a given string or the score format, and must be stored before setUp hands it to the
 * label. A score format is checked by takesOneInteger before the score is formatted into it.
 */
#include <array>

#include "core/base/text_format.h"
#include "core/config/localised_text.h"
#include "core/runtime/session_state.h"
#include "graphics/text/font_registry.h"
#include "ui/pages/dialog_page.h"

namespace {

constexpr std::int32_t MENU_FONT = 0;

// The score message: one integer, the session score.
constexpr std::uint32_t TEXT_SCORE_MESSAGE = TEXT_ID_BASE + 0x385;
// The formatted message keeps at most this many characters.
constexpr std::size_t FORMATTED_MESSAGE_MAX_CHARS = 99;

bool isFlag(char16_t c) {
    return c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0';
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

// Scans printf-style conversions; format must not be null. "%05d%%" passes with one conversion,
// "%d of %d" fails with two, and a text without conversions passes.
bool takesOneInteger(const char16_t* format) {
    std::int32_t conversions = 0;
    for (const char16_t* p = format; *p != 0; ++p) {
        if (*p != u'%') continue;
        ++p;
        // A literal percent sign: the loop's own step moves past the second one.
        if (*p == u'%') continue;
        while (isFlag(*p)) ++p;
        while (isDigit(*p)) ++p;
        if (*p == u'.') {
            ++p;
            while (isDigit(*p)) ++p;
        }
        // Skips a single length letter, so "%lld" reaches the switch at its second 'l' and is
        // refused.
        if (*p == u'h' || *p == u'l' || *p == u'L') ++p;
        switch (*p) {
            case u'd':
            case u'i':
            case u'u':
            case u'o':
            case u'x':
            case u'X':
            case u'c':
                ++conversions;
                break;
            default:
                // A '*' lands here, and so does the terminator after a lone '%' at the end, which
                // stops the scan before the loop could step past the text.
                return false;
        }
    }
    return conversions <= 1;
}

MessagePage::MessagePage() = default;

MessagePage::~MessagePage() = default;

void MessagePage::setText(std::uint32_t textId) {
    loadText(m_message, textId);
}

void MessagePage::setTextString(const char16_t* text) {
    m_message.clear();
    m_message.append(text);
}

void MessagePage::setFormattedMessage() {
    String format;
    loadText(format, TEXT_SCORE_MESSAGE);
    const SessionState* session = getSessionState();
    // Without a session state the message shows a score of 0.
    const std::int32_t score = session != nullptr ? session->m_sessionScore : 0;
    if (format.isEmpty() || !takesOneInteger(format.chars())) {
        // An empty or unsuitable format is shown unformatted, with its percent signs visible.
        m_message = format;
        return;
    }
    std::array<char16_t, FORMATTED_MESSAGE_MAX_CHARS + 1> buffer{};
    formatWideString(buffer, format.chars(), score);
    m_message.clear();
    m_message.append(buffer.data());
}

void MessagePage::setUp() {
    DialogPage::setUp();
    FontRegistry* fonts = getFontRegistry();
    styleItem(m_messageLabel, 0);
    m_messageLabel.setAlignment(hasStyle(DIALOG_STYLE_CENTRE_TEXT) ? ALIGN_HCENTER : ALIGN_LEFT);
    m_messageLabel.setFont(fonts != nullptr ? fonts->getFont(MENU_FONT) : nullptr);
    m_messageLabel.setText(m_message.chars());
    body().addItem(&m_messageLabel);
}
