// The texts the prompt screen wraps, and the two pages it assembles from templates: the controls
// help and the about page.
#include <array>
#include <cstddef>

#include "core/base/text_format.h"
#include "core/config/device_config.h"
#include "core/config/device_options.h"
#include "core/config/localised_text.h"
#include "graphics/text/text_wrapper.h"
#include "screens/prompt/prompt_ids.h"
#include "screens/prompt/prompt_screen.h"

namespace {

constexpr std::size_t TEMPLATE_ARGUMENTS = 7;

// Each control's "device.conf" text, and the archive's text when the file leaves it out, in the
// order of the help's placeholders.
struct ControlName {
    ControlText configured;
    std::uint32_t fallback;
};
constexpr std::array<ControlName, TEMPLATE_ARGUMENTS> HELP_CONTROLS = {{
    {CONTROL_TEXT_MOVE, TEXT_MOVE},
    {CONTROL_TEXT_AMMO, TEXT_AMMO},
    {CONTROL_TEXT_ACTION, TEXT_ACTION},
    {CONTROL_TEXT_FLY, TEXT_FLY},
    {CONTROL_TEXT_SPIN, TEXT_SPIN},
    {CONTROL_TEXT_ROLL, TEXT_ROLL},
    {CONTROL_TEXT_PAUSE, TEXT_PAUSE},
}};

// The about page's lines by placeholder; the version goes between the name and the rest.
constexpr std::size_t ABOUT_VERSION = 1;
constexpr std::array<std::uint32_t, TEMPLATE_ARGUMENTS> ABOUT_LINES = {
    TEXT_ABOUT_NAME, 0, TEXT_ABOUT_LINE_2, TEXT_ABOUT_LINE_3, TEXT_ABOUT_LINE_4, TEXT_ABOUT_LINE_5, TEXT_CARD,
};

}  // namespace

void PromptScreen::wrapText(const String& text, std::int32_t width) {
    m_wrapped.clear();
    m_wrapped.text = text;
    TextWrapper wrapper;
    wrapper.setFont(m_font);
    wrapper.setText(m_wrapped.text.chars());
    wrapper.setWidth(width);
    wrapper.wrap();
    const std::int32_t count = wrapper.getLineCount();
    for (std::int32_t i = 0; i < count; ++i) {
        m_wrapped.starts.push_back(static_cast<std::int16_t>(wrapper.getLineStart(i)));
        m_wrapped.lengths.push_back(static_cast<std::int16_t>(wrapper.getLineLength(i)));
    }
}

void PromptScreen::buildControlsText(String& out) {
    const DeviceOptions* options = getDeviceOptions();
    std::array<String, TEMPLATE_ARGUMENTS> names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const char16_t* configured =
            options != nullptr ? options->m_controlTexts[HELP_CONTROLS[i].configured].get() : nullptr;
        if (configured != nullptr) {
            names[i].append(configured);
        } else {
            loadText(names[i], HELP_CONTROLS[i].fallback);
        }
    }
    String help;
    loadText(help, TEXT_CONTROLS_TEMPLATE);
    out = substitutePlaceholders(help, names, static_cast<std::int32_t>(names.size()));
}

void PromptScreen::buildAboutText(String& out) {
    std::array<String, TEMPLATE_ARGUMENTS> lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == ABOUT_VERSION) {
            getVersionText(lines[i]);
        } else {
            loadText(lines[i], ABOUT_LINES[i]);
        }
    }
    String about;
    loadText(about, TEXT_ABOUT_TEMPLATE);
    out = substitutePlaceholders(about, lines, static_cast<std::int32_t>(lines.size()));
}
