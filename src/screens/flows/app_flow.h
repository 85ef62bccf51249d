// AppFlow: the root flow the game object owns. It runs the start-up flow, then the menu flow, and
// the game flow and the menu by turns until the menu or a failed start-up quits the program. It
// owns the session's preload list, which the loading page fills.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/flow.h"
#include "ui/preload_list.h"

// The AppFlow's pages.
enum AppPage : std::int32_t {
    APP_PAGE_STARTUP = 1,
    APP_PAGE_MENU = 2,
    APP_PAGE_GAME = 3,
    APP_PAGE_QUIT = 4,  // no page: asks the device to quit
};

// What the start-up flow ends with.
inline constexpr std::int32_t STARTUP_RESULT_DONE = 1;
inline constexpr std::int32_t STARTUP_RESULT_QUIT = 2;

// What the menu flow ends with.
enum MenuResult : std::int32_t {
    MENU_RESULT_NEW_GAME = 1,
    MENU_RESULT_CONTINUE = 2,
    MENU_RESULT_QUIT = 3,
};

// What the game flow ends with: back to the menu after the game, or after the score pages.
inline constexpr std::int32_t GAME_RESULT_SCORED = 1;
inline constexpr std::int32_t GAME_RESULT_LEFT = 2;

class AppFlow final : public Flow {
public:
    AppFlow() = default;
    // Releases the session preload list.
    ~AppFlow() override;

    // Publishes the preload list as the session block and pushes the start-up flow.
    std::int32_t enter(std::int32_t a, std::int32_t b) override;
    std::int32_t leave(std::int32_t a, std::int32_t b) override;
    std::int32_t handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    std::int32_t createPage(std::unique_ptr<UiNode>& page, std::int32_t id) override;
    void onPageFinished(std::int32_t id, UiNode* page) override;

    PreloadList& sessionPreloadList() { return m_sessionPreloadList; }

private:
    PreloadList m_sessionPreloadList;
};
