// GamePage: the page of a running game. It owns the GameWorld from enter to leave, hands it every
// event, update and paint, and ends with the result the world's state asks for: the pause menu,
// game over, the ending or the prompt of a loaded area.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/screen.h"

class GameWorld;

// The game page's results besides back (the pause menu).
inline constexpr std::int32_t PAGE_RESULT_GAME_OVER = 3;
inline constexpr std::int32_t PAGE_RESULT_GAME_FINISHED = 4;
inline constexpr std::int32_t PAGE_RESULT_AREA_READY = 5;

class GamePage : public Screen {
public:
    GamePage();
    ~GamePage() override;

    // Creates the world and hands it to the game object; leave stops every sound and deletes it.
    std::int32_t enter(std::int32_t a, std::int32_t b) override;
    std::int32_t leave(std::int32_t a, std::int32_t b) override;
    // The game keys are bound, and the world active, only while the page is on top.
    void activate() override;
    void deactivate() override;
    std::int32_t handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    // The result for the world's state, then the world's update.
    std::int32_t update(std::int32_t dt) override;
    // The world; the page's own widgets are not drawn.
    std::int32_t paint() override;
    void layout() override;

    // Null outside enter ... leave.
    GameWorld* world() const { return m_world.get(); }

private:
    std::unique_ptr<GameWorld> m_world;
};
