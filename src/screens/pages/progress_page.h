// ProgressPage: a dialog page with an optional picture and an optional text above a progress bar;
// the page ends with OK once its percent reaches 100. The flows set the content before it is
// entered and move the percent; LoadingPage moves it from a preload list.
#pragma once

#include <cstdint>

#include "core/resources/typed_resources.h"
#include "graphics/pixels/surface_resource.h"
#include "ui/held_resources.h"
#include "ui/pages/dialog_page.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/label.h"
#include "ui/widgets/progress_bar.h"

inline constexpr std::int32_t PROGRESS_PERCENT_FULL = 100;

class ProgressPage : public DialogPage {
public:
    ProgressPage();
    ~ProgressPage() override;

    // Back ends the page with back; everything else goes to the screen.
    std::int32_t handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    // Shows the percent on the bar and ends the page with OK at 100.
    std::int32_t update(std::int32_t dt) override;
    std::int32_t loadResources(std::int32_t a, std::int32_t b) override;
    std::int32_t unloadResources(std::int32_t a, std::int32_t b) override;
    // The picture, the text and the bar, each added to the root (a missing resource leaves its
    // widget out).
    void setUp() override;
    // The picture centred, the text below it (or at three quarters of the height without one),
    // the bar below that.
    void layout() override;

    // The picture's background colour, the picture and the text (0 = none); before enter.
    void setContent(std::uint32_t imageBackground, std::uint32_t imageId, std::uint32_t textId);
    void setPercent(std::int32_t percent) { m_percent = percent; }
    std::int32_t percent() const { return m_percent; }

    ImageWidget& imageWidget() { return m_imageWidget; }
    Label& textLabel() { return m_textLabel; }
    ProgressBar& bar() { return m_bar; }

protected:
    std::uint32_t m_imageBackground = UI_COLOUR_BLACK;
    std::uint32_t m_imageId = 0;
    std::uint32_t m_textId = 0;
    std::int32_t m_percent = 0;

private:
    // The manager's payloads, held between load and unload.
    HeldPayload<ImageResource> m_image;
    HeldPayload<StringResource> m_text;

    ImageWidget m_imageWidget;
    Label m_textLabel;
    ProgressBar m_bar;
};
