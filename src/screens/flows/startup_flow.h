// StartupFlow: what the program shows before the main menu: the loading page, the language list
// when the handset names no language, the sound question (or notice), the logo splash, the intro
// card and, when the saved game was damaged, a notice of it. Back never reaches these pages.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "screens/flows/orientation_rule.h"
#include "ui/flow.h"

enum StartupPage : std::int32_t {
    STARTUP_PAGE_LOADING = 1,
    STARTUP_PAGE_SOUND_NOTICE = 2,
    STARTUP_PAGE_SOUND_QUESTION = 3,
    STARTUP_PAGE_LANGUAGE = 4,
    STARTUP_PAGE_SPLASH = 5,
    STARTUP_PAGE_INTRO = 7,
    STARTUP_PAGE_DAMAGED_SAVE = 8,
    STARTUP_PAGE_ROTATE = 9,
};

inline constexpr std::size_t MAX_LANGUAGES = 10;

class StartupFlow final : public Flow {
public:
    StartupFlow();
    ~StartupFlow() override;

    std::int32_t enter(std::int32_t a, std::int32_t b) override;
    std::int32_t handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    std::int32_t update(std::int32_t elapsedMs) override;
    // The loading page is never painted.
    std::int32_t paint() override;
    std::int32_t createPage(std::unique_ptr<UiNode>& page, std::int32_t id) override;
    void onPageFinished(std::int32_t id, UiNode* page) override;

private:
    // The sound notice, the sound question, or straight to the splash, as the handset asks.
    void requestSoundStep(TransitionMode mode);

    OrientationRule m_orientation{STARTUP_PAGE_ROTATE};
    // The resource manager's language names; borrowed.
    std::array<const char16_t*, MAX_LANGUAGES> m_languageNames{};
};
