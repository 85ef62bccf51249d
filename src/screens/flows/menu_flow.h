// MenuFlow: the title screen with the main menu at the bottom of its stack, and the pages pushed
// over it and popped back: options, help, about, the language list and the questions.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "screens/flows/orientation_rule.h"
#include "screens/flows/startup_flow.h"
#include "ui/flow.h"

enum MenuPage : std::int32_t {
    MENU_PAGE_MAIN = 1,
    MENU_PAGE_OPTIONS = 2,
    MENU_PAGE_HELP = 3,
    MENU_PAGE_ERASE_QUESTION = 5,
    MENU_PAGE_ERASED = 6,
    MENU_PAGE_ABOUT = 7,
    MENU_PAGE_STORAGE_WARNING = 12,
    MENU_PAGE_ROTATE = 13,
    MENU_PAGE_LANGUAGE = 14,
    MENU_PAGE_QUIT_QUESTION = 15,
};

inline constexpr std::size_t MAIN_MENU_MAX_ENTRIES = 6;
inline constexpr std::size_t OPTIONS_ENTRY_COUNT = 3;

class MenuFlow final : public Flow {
public:
    MenuFlow();
    ~MenuFlow() override;

    std::int32_t enter(std::int32_t a, std::int32_t b) override;
    std::int32_t handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    // A quit asked for on the title screen or the storage warning ends the flow with quit.
    std::int32_t update(std::int32_t elapsedMs) override;
    std::int32_t createPage(std::unique_ptr<UiNode>& page, std::int32_t id) override;
    void onPageFinished(std::int32_t id, UiNode* page) override;

    // The entries of the main menu as last built.
    const std::uint32_t* mainMenuEntries() const { return m_mainMenu.data(); }
    std::int32_t mainMenuCount() const { return m_mainMenuCount; }

private:
    // The title screen, or the storage warning when the saved game cannot be written on the first
    // menu of the run (the write is the test).
    std::int32_t firstPage() const;
    void buildMainMenu();

    OrientationRule m_orientation{MENU_PAGE_ROTATE};
    // Set once the saved game was erased: back from the options rebuilds the main menu.
    bool m_mainMenuStale = false;
    std::array<std::uint32_t, MAIN_MENU_MAX_ENTRIES> m_mainMenu{};
    std::int32_t m_mainMenuCount = 0;
    std::array<std::uint32_t, OPTIONS_ENTRY_COUNT> m_options{};
    std::array<const char16_t*, MAX_LANGUAGES> m_languageNames{};
};
