// GameFlow: one game session. The game page, which owns the world, stays at the bottom of the
// stack; the pause menu with its options, help and questions, the world's message box, the
// pass-through prompt and the rotate message go over it. After a finished game the score and the
// high-score name entry follow.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "screens/flows/orientation_rule.h"
#include "ui/flow.h"

class GameWorld;

enum GamePageId : std::int32_t {
    GAME_PAGE_GAME = 8,
    GAME_PAGE_PAUSE = 9,
    GAME_PAGE_SOUND = 10,
    GAME_PAGE_HELP = 11,
    GAME_PAGE_RESTART_QUESTION = 13,
    GAME_PAGE_LEAVE_QUESTION = 14,
    GAME_PAGE_MESSAGE_BOX = 15,
    GAME_PAGE_SCORE = 19,
    GAME_PAGE_NAME_ENTRY = 20,
    GAME_PAGE_NOT_PLACED = 21,
    GAME_PAGE_ROTATE = 22,
    GAME_PAGE_PASS_THROUGH = 23,
};

inline constexpr std::size_t PAUSE_ENTRY_COUNT = 6;
inline constexpr std::size_t SOUND_ENTRY_COUNT = 2;

class GameFlow final : public Flow {
public:
    GameFlow() = default;
    ~GameFlow() override;

    std::int32_t enter(std::int32_t a, std::int32_t b) override;
    std::int32_t leave(std::int32_t a, std::int32_t b) override;
    std::int32_t handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    std::int32_t update(std::int32_t elapsedMs) override;
    std::int32_t createPage(std::unique_ptr<UiNode>& page, std::int32_t id) override;
    void onPageFinished(std::int32_t id, UiNode* page) override;

    // The world of the game page at the bottom of the stack, or null while there is none.
    GameWorld* world() const;

private:
    void makeGamePrompt(std::unique_ptr<UiNode>& page, std::int32_t type,
                        const std::uint32_t* entries = nullptr, std::int32_t count = 0) const;
    void onGamePageFinished(std::int32_t result);
    void onScorePageFinished(std::int32_t result);
    void onNameEntryFinished(UiNode& page);
    // Back to the game from the pause menu: the sounds, the dialogue and the world's state as
    // they were.
    void resume();

    OrientationRule m_orientation{GAME_PAGE_ROTATE};
    std::array<std::uint32_t, SOUND_ENTRY_COUNT> m_soundEntries{};
    std::array<std::uint32_t, PAUSE_ENTRY_COUNT> m_pauseEntries{};
    // The dialogue the pause menu closed (0 = none) and the line it was shown from.
    std::int32_t m_dialogueTextId = 0;
    std::int32_t m_dialoguePosition = 0;
};
