// What the flows share in making their pages: the texts of the menu entries they list, the yes-no
// list, and the prompt screens over a list of the flow's text ids.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "core/resources/resource_id.h"

class PromptScreen;
class UiNode;

// Menu entries the flows choose by.
inline constexpr std::uint32_t TEXT_ENTRY_SOUND_ON = TEXT_ID_BASE + 0x37e;
inline constexpr std::uint32_t TEXT_ENTRY_ERASE_SAVE = TEXT_ID_BASE + 0x37f;
inline constexpr std::uint32_t TEXT_ENTRY_HELP = TEXT_ID_BASE + 0x378;
inline constexpr std::uint32_t TEXT_ENTRY_CONTINUE = TEXT_ID_BASE + 0x39f;
inline constexpr std::uint32_t TEXT_ENTRY_QUIT_MESSAGE_BOX = TEXT_ID_BASE + 0x3ba;
inline constexpr std::uint32_t TEXT_ENTRY_LANGUAGE = TEXT_ID_BASE + 0x3c3;
inline constexpr std::uint32_t TEXT_ENTRY_YES = TEXT_ID_BASE + 0x3ce;
inline constexpr std::uint32_t TEXT_ENTRY_MESSAGE_BOX = TEXT_ID_BASE + 0x3d1;
inline constexpr std::uint32_t TEXT_ENTRY_NO = TEXT_ID_BASE + 0x3d2;
inline constexpr std::uint32_t TEXT_ENTRY_RESTART = TEXT_ID_BASE + 0x3d3;
inline constexpr std::uint32_t TEXT_ENTRY_QUIT = TEXT_ID_BASE + 0x3e2;
inline constexpr std::uint32_t TEXT_ENTRY_SOUND_OFF = TEXT_ID_BASE + 0x3f0;
inline constexpr std::uint32_t TEXT_ENTRY_ABOUT = TEXT_ID_BASE + 0x3f9;
inline constexpr std::uint32_t TEXT_ENTRY_OPTIONS = TEXT_ID_BASE + 0x400;
inline constexpr std::uint32_t TEXT_ENTRY_RESUME = TEXT_ID_BASE + 0x404;
inline constexpr std::uint32_t TEXT_ENTRY_NEW_GAME = TEXT_ID_BASE + 0x415;

// Entry 0 is no.
inline constexpr std::array<std::uint32_t, 2> YES_NO_ENTRIES = {TEXT_ENTRY_NO, TEXT_ENTRY_YES};
inline constexpr std::int32_t YES_ENTRY = 1;

// The blip of a switched sound option; played without being remembered.
inline constexpr std::uint32_t SOUND_OPTION_BLIP = 0x09000213;

// The soft-key labels the dialog pages show: the select and the back image.
inline constexpr std::uint32_t IMAGE_SOFTKEY_SELECT = 0x1db;
inline constexpr std::uint32_t IMAGE_SOFTKEY_BACK = 0x1da;

// A prompt screen of the type, over the entries when there are any (the list stays the flow's).
void makePrompt(std::unique_ptr<UiNode>& page, std::int32_t type, const std::uint32_t* entries = nullptr,
                std::int32_t count = 0);
// The language list: the archive's language names (into names, which the page borrows), select
// on the left soft key, the body centred.
void makeLanguageList(std::unique_ptr<UiNode>& page, std::span<const char16_t*> names);
// The prompt's focused entry's text id, or 0 when there is none.
std::uint32_t focusedEntryId(const UiNode& page);
// The prompt finished with OK on yes.
bool answeredYes(const UiNode& page);
// The title screen or the storage warning asked to quit.
bool quitRequested(const UiNode& page);
// A sound option: when the handset offers the choice, switches the effects, moves the focus to the
// other sound entry and blips; the page then stays, its result cleared.
void switchSoundOption(UiNode& page);
