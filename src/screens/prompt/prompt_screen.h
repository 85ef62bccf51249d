// PromptScreen: the one page that draws every full-screen prompt itself, without widgets: the
// title and main menu, the options and questions of the menus and of the game, help and about,
// the game's message box, the loading text, the intro card and the rotate message. A flow sets
// its type and list, pushes it, and reads its result, focused entry and quit request.
// prompt_screen.cpp holds its types and events, prompt_resources.cpp its loading, prompt_update.cpp
// its steps, prompt_paint.cpp its drawing and prompt_texts.cpp the texts it wraps and assembles.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/base/string.h"
#include "graphics/draw/image.h"
#include "graphics/draw/painter.h"
#include "ui/screen.h"

class AnimPlayer;
class Font;
class GameWorld;
struct LanguageTitles;

// What a prompt shows; the flows pick one with PromptScreen::setType.
enum PromptType : std::int32_t {
    PROMPT_NONE = 0,
    PROMPT_TITLE = 1,              // title screen, then the main menu
    PROMPT_OPTIONS = 2,            // the main menu's options: sound, erase the saved game
    PROMPT_CONTROLS = 3,           // controls help
    PROMPT_ABOUT = 4,              // about
    PROMPT_QUIT_QUESTION = 5,      // yes/no: quit?
    PROMPT_ERASE_QUESTION = 6,     // yes/no: erase the saved game?
    PROMPT_ERASED = 7,             // one centred message: the saved game is erased
    PROMPT_PAUSE_MENU = 8,         // over the game
    PROMPT_GAME_SOUND = 9,         // over the game
    PROMPT_GAME_CONTROLS = 10,     // over the game
    PROMPT_RESTART_QUESTION = 11,  // yes/no over the game: restart from the saved game?
    PROMPT_LEAVE_QUESTION = 12,    // yes/no over the game: leave the game?
    PROMPT_MESSAGE_BOX = 13,       // the world's dialogue
    PROMPT_SOUND_QUESTION = 14,    // start-up: sound on?
    PROMPT_SOUND_NOTICE = 15,      // start-up: the loading text
    PROMPT_STORAGE_WARNING = 16,   // text page; back asks to quit
    PROMPT_INTRO_CARD = 17,        // timed card
    PROMPT_ROTATE_MESSAGE = 18,    // full-screen text
    PROMPT_WORLD = 19,             // the world runs one frame under it
    PROMPT_TYPE_LAST = PROMPT_WORLD,
};

// Soft-key icons: the three regions of the icons image, or none.
inline constexpr std::int32_t PROMPT_ICON_NONE = -1;
inline constexpr std::int32_t PROMPT_ICON_CONFIRM = 0;
inline constexpr std::int32_t PROMPT_ICON_BACK = 1;
inline constexpr std::int32_t PROMPT_ICON_PAUSE = 2;

// The title screen's phases.
enum class TitlePhase : std::uint8_t { Waiting = 0, Intro = 1, Menu = 2, Unset = 255 };

// A text broken into lines for a width: a copy of it and each line's start and length.
struct WrappedText {
    String text;
    std::vector<std::int16_t> starts;
    std::vector<std::int16_t> lengths;

    std::int32_t count() const { return static_cast<std::int32_t>(starts.size()); }
    void clear();
};

// The input a frame collected: input bits and the last pointer press.
struct PromptInput {
    std::uint32_t flags = 0;
    std::int16_t pointerX = 0;
    std::int16_t pointerY = 0;
    bool pointerPressed = false;

    bool has(std::uint32_t bit) const { return (flags & bit) != 0; }
    void clear() {
        flags = 0;
        pointerPressed = false;
    }
};

// The entries, where the list area is, and the scroll and focus in it.
struct PromptList {
    // The flow's text ids (borrowed) and their loaded texts.
    std::span<const std::uint32_t> ids;
    std::vector<String> texts;
    std::int32_t focused = 0;
    std::int32_t visibleLines = 0;
    std::int32_t firstVisible = 0;
    std::int32_t centreY = 0;
    std::int32_t height = 0;
    std::uint32_t headingTextId = 0;

    std::int32_t count() const { return static_cast<std::int32_t>(ids.size()); }
    // Rows drawn: the visible lines, at most the entries.
    std::int32_t shownRows() const;
};

// The title screen's art and timing.
struct TitleArt {
    TitlePhase phase = TitlePhase::Unset;
    std::unique_ptr<AnimPlayer> animation;
    std::array<Image, 3> images;
    Image pressKey;
    String pressKeyText;
    // Milliseconds, for the title screen's blink and wait and the card's time.
    std::int32_t elapsed = 0;
};

// The other images and animations a type may use.
struct PromptArt {
    Image softkeyIcons;
    Image focusArrow;
    Image upArrow;
    Image downArrow;
    Image overlayTile;
    Image card;
    std::unique_ptr<AnimPlayer> panel;
    // The panel's current frame: x, y, width, height.
    Rect16 panelBounds{};
    bool spriteGroupTitle = false;
    bool spriteGroupPanel = false;
};

class PromptScreen : public Screen {
public:
    PromptScreen();
    ~PromptScreen() override;

    // The type and its soft-key icons.
    void setType(std::int32_t type);
    // The entries' text ids; the flow keeps the array alive while the page is up.
    void setList(std::span<const std::uint32_t> ids) { m_list.ids = ids; }
    // The world that the in-game types draw under them and the message box pages through;
    // borrowed, and may be null (they then draw no scene).
    void setWorld(GameWorld* world) { m_world = world; }

    void activate() override;
    void deactivate() override;
    // Folds menu actions and pointer presses into the frame's input; always 0.
    std::int32_t handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    std::int32_t update(std::int32_t dt) override;
    std::int32_t paint() override;
    std::int32_t loadResources(std::int32_t a, std::int32_t b) override;
    std::int32_t unloadResources(std::int32_t a, std::int32_t b) override;
    void setUp() override;
    void layout() override;

    std::int32_t onAction(std::uint32_t action);

    // Wraps the text for the screen's font and width into the screen's record.
    void wrapText(const String& text, std::int32_t width);
    // Draws with the anchor's shifts by the text's width and the font's line height; nothing
    // without a font.
    void drawText(const Font* font, const char16_t* text, std::int32_t length, std::int32_t x, std::int32_t y,
                  std::uint32_t anchor);
    // The controls help, from its template and the control names.
    static void buildControlsText(String& out);
    // The about page, from its template, the version and its lines.
    static void buildAboutText(String& out);

    std::int32_t type() const { return m_type; }
    std::int32_t focusedEntry() const { return m_list.focused; }
    void setFocusedEntry(std::int32_t entry) { m_list.focused = entry; }
    // Back on the waiting title screen or the storage warning.
    bool quitRequested() const { return m_quitRequested; }
    TitlePhase titlePhase() const { return m_title.phase; }
    std::int32_t leftIcon() const { return m_leftIcon; }
    std::int32_t rightIcon() const { return m_rightIcon; }
    const PromptList& list() const { return m_list; }
    const WrappedText& wrapped() const { return m_wrapped; }

private:
    bool leftShown() const { return m_leftIcon != PROMPT_ICON_NONE; }
    bool rightShown() const { return m_rightIcon != PROMPT_ICON_NONE; }
    bool waitingTitle() const { return m_type == PROMPT_TITLE && m_title.phase == TitlePhase::Waiting; }
    // Confirm where a left icon shows, and where select confirms without one.
    void confirmIfShown();
    // Back where back requests quitting, else the right soft key.
    void backOrRight();
    void readScreenSize();
    std::int32_t lineHeight() const;
    // The title images' list area, or zero without the middle image.
    void titleListArea(std::int32_t& centre, std::int32_t& height) const;
    void showMenu();
    void startMenuMusic();
    void loadTitleAnimation();
    void loadTitleImages(const LanguageTitles* titles);
    void loadListTexts();
    void loadArrows();
    void loadPanel(bool withOverlay);
    void loadSpriteGroup(std::uint8_t group);
    void setFont(std::int32_t index);

    // The steps of update (prompt_update.cpp).
    void tapSoftkeys();
    void stepTitle(std::int32_t dt);
    void stepList(std::int32_t centreY);
    void stepSoundList(std::int32_t centreY);
    void stepText();
    void stepMessageBox();
    bool soundEntryShown(std::int32_t entry) const;
    // The sound entry that stands for the current setting, and the row an entry takes.
    static std::int32_t soundEntry();
    static std::int32_t soundRow(std::int32_t entry) { return entry > 1 ? entry - 1 : 0; }
    // The top edge of a list of rows centred on centreY, and whether the pointer is on a row.
    std::int32_t listTop(std::int32_t centreY, std::int32_t rows) const;
    bool rowTapped(const String& text, std::int32_t y) const;

    // The drawing (prompt_paint.cpp).
    void drawTitleBackground();
    void drawGameOverlay();
    void drawList(std::int32_t centreY);
    void drawSoundList(std::int32_t centreY);
    void drawCheatLabel();
    void drawRow(const String& text, std::int32_t y, bool focused);
    // Wrapped line k, centred, with its top at y.
    void drawLine(std::int32_t k, std::int32_t y);
    void drawWrapped(std::int32_t centreY);
    void drawLinesCentred(std::int32_t centreY);
    void drawSoftkeyIcons();

    std::int32_t m_screenWidth = 0;
    std::int32_t m_screenHeight = 0;
    std::int32_t m_centreX = 0;
    std::int32_t m_centreY = 0;
    PromptInput m_input;
    Painter m_painter;
    std::int32_t m_type = PROMPT_NONE;
    PromptList m_list;
    std::int32_t m_leftIcon = PROMPT_ICON_NONE;
    std::int32_t m_rightIcon = PROMPT_ICON_NONE;
    const Font* m_font = nullptr;
    TitleArt m_title;
    PromptArt m_art;
    bool m_quitRequested = false;
    WrappedText m_wrapped;
    String m_screenText;
    GameWorld* m_world = nullptr;
};
