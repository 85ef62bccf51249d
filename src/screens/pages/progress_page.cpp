/*
 * Builds and runs a centred column of picture, text and bar whose fill follows m_percent. The ids
 * kept by setContent become held payloads in loadResources. setUp and layout test the same
 * payloads, so a widget is placed under the same condition that added it to the root. update
 * carries the percent to the bar, and both it and handleEvent can set the page's result.
 */
#include "screens/pages/progress_page.h"

#include "core/base/string.h"
#include "core/runtime/device.h"
#include "core/runtime/event_codes.h"
#include "graphics/text/font_registry.h"
#include "ui/widgets/widget_drawing.h"

namespace {

constexpr std::int32_t PROGRESS_FONT = 0;
// Pixels between the picture, the text and the bar.
constexpr std::int32_t PROGRESS_GAP = 5;

}  // namespace

ProgressPage::ProgressPage() = default;

ProgressPage::~ProgressPage() = default;

void ProgressPage::setContent(std::uint32_t imageBackground, std::uint32_t imageId, std::uint32_t textId) {
    // Only the ids are stored here; loadResources acquires what they name, so a call made after
    // loading does not change the payloads already held.
    m_imageBackground = imageBackground;
    m_imageId = imageId;
    m_textId = textId;
}

std::int32_t ProgressPage::handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) {
    if (code == EVENT_UI_BACK) {
        setResult(PAGE_RESULT_BACK);
        return 1;
    }
    return Screen::handleEvent(code, a, b);
}

std::int32_t ProgressPage::update(std::int32_t dt) {
    const std::int32_t answer = Screen::update(dt);
    if (m_bar.getValue() != m_percent) m_bar.setValue(m_percent);
    // OK is set only while there is no result yet, so a back that came first is kept. A percent
    // above 100 also counts as full.
    if (m_percent >= PROGRESS_PERCENT_FULL && result() == PAGE_RESULT_NONE) setResult(PAGE_RESULT_OK);
    return answer;
}

std::int32_t ProgressPage::loadResources(std::int32_t a, std::int32_t b) {
    const std::int32_t answer = DialogPage::loadResources(a, b);
    m_image.acquire(m_imageId);
    m_text.acquire(m_textId);
    return answer;
}

std::int32_t ProgressPage::unloadResources(std::int32_t a, std::int32_t b) {
    const std::int32_t answer = DialogPage::unloadResources(a, b);
    m_image.release();
    m_text.release();
    return answer;
}

void ProgressPage::setUp() {
    DialogPage::setUp();
    FontRegistry* fonts = getFontRegistry();

    if (m_image.payload != nullptr) {
        m_imageWidget.setId(0);
        m_imageWidget.setColors(m_imageBackground, UI_COLOUR_FOREGROUND, UI_COLOUR_FOCUS);
        m_imageWidget.setImage(m_image.payload);
        m_root.addChild(&m_imageWidget, 0);
    }
    if (m_text.payload != nullptr) {
        m_textLabel.setId(0);
        m_textLabel.setAlignment(ALIGN_HCENTER);
        m_textLabel.setColors(UI_COLOUR_BACKGROUND, UI_COLOUR_FOREGROUND, UI_COLOUR_FOCUS);
        m_textLabel.setTransparent(false);
        m_textLabel.setFont(fonts != nullptr ? fonts->getFont(PROGRESS_FONT) : nullptr);
        m_textLabel.setText(m_text.payload->chars());
        m_root.addChild(&m_textLabel, 0);
    }
    m_bar.setId(0);
    m_bar.setAlignment(ALIGN_HCENTER);
    m_bar.setColors(UI_COLOUR_BLACK, UI_COLOUR_FOCUS, UI_COLOUR_TITLE_BAR);
    m_bar.setBarColour(UI_COLOUR_FRAME);
    m_bar.setTransparent(false);
    m_root.addChild(&m_bar, 0);
}

void ProgressPage::layout() {
    DialogPage::layout();
    const Rect16 whole = m_root.getLaidOutBounds();
    const std::int32_t w = whole.w;
    const std::int32_t h = whole.h;

    // c: the top of the next widget down the page.
    std::int32_t c = h * 3 / 4 + PROGRESS_GAP;
    if (m_image.payload != nullptr) {
        // The widget has the whole page as its bounds while its preferred size is read; the second
        // setBounds then narrows it. The label and the bar below go through the same two steps.
        m_imageWidget.setBounds(whole);
        const std::int32_t imageWidth = m_imageWidget.getPreferredWidth();
        const std::int32_t imageHeight = m_imageWidget.getPreferredHeight();
        m_imageWidget.setBounds(rectOf((w - imageWidth) / 2, (h - imageHeight) / 2, imageWidth, imageHeight));
        // This is the picture's bottom edge plus the gap: a height of 320 and a picture of 100
        // give 210 + 5 = 215. Without a picture c stays at 240 + 5 = 245.
        c = (h + imageHeight) / 2 + PROGRESS_GAP;
    }
    if (m_text.payload != nullptr) {
        m_textLabel.setBounds(whole);
        const std::int32_t textHeight = m_textLabel.getPreferredHeight();
        m_textLabel.setBounds(rectOf(whole.x, whole.y + c, w, textHeight));
        c += textHeight + PROGRESS_GAP;
    }
    const Device* device = getDevice();
    const std::int32_t thickness =
        device != nullptr ? device->m_barThickness : PROGRESS_BAR_THICKNESS_DEFAULT;
    // Thickness and length are set before getPreferredHeight is read below, so the height is asked
    // of a bar that already has its final measures.
    m_bar.setThickness(thickness * 2);
    m_bar.setLength(w * 3 / 4);
    m_bar.setBounds(whole);
    m_bar.setBounds(rectOf(whole.x, whole.y + c, w, m_bar.getPreferredHeight()));
}
