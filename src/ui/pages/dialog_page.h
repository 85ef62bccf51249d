// The dialog pages: a framed page with an optional title above a scrolling body, an optional
// picture or animation behind it, and the soft-key labels below. MessagePage shows one text,
// ListMenuPage a title and up to ten entries to choose from, and TextEntryPage a prompt above a
// text field (the high-score name). Flows make them, set their texts, soft keys and layout
// fields, push them and read their results.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/base/string.h"
#include "ui/pages/dialog_animation.h"
#include "ui/screen.h"
#include "ui/widgets/choice_list.h"
#include "ui/widgets/dock_panel.h"
#include "ui/widgets/frame_panel.h"
#include "ui/widgets/label.h"
#include "ui/widgets/menu_list.h"
#include "ui/widgets/option_item.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/separator.h"
#include "ui/widgets/text_entry.h"

class Surface;

// Bits of DialogPage::m_style.
inline constexpr std::uint32_t DIALOG_STYLE_TRANSPARENT = 0x1;  // no background behind frame and body
inline constexpr std::uint32_t DIALOG_STYLE_CENTRE_TEXT = 0x2;  // a message page centres its text
inline constexpr std::uint32_t DIALOG_STYLE_CENTRE_BODY = 0x4;  // the body centres a short content

inline constexpr std::int32_t DIALOG_NO_ANIMATION = -1;
inline constexpr std::size_t DIALOG_FRAME_IMAGE_COUNT = 8;

class DialogPage : public Screen {
public:
    DialogPage();
    ~DialogPage() override;

    // Binds the menu keys besides the soft keys, and unbinds them again.
    void activate() override;
    void deactivate() override;
    // The title text, and the picture or, without one, the animation.
    std::int32_t loadResources(std::int32_t a, std::int32_t b) override;
    std::int32_t unloadResources(std::int32_t a, std::int32_t b) override;
    // The frame over the root, the title and the body docked inside it, the body's scroll bar.
    void setUp() override;
    // The frame takes the screen less the soft-key bar, less the insets.
    void layout() override;

    MenuList& body() { return m_body; }
    FramePanel& framePanel() { return m_framePanel; }

    // Written by the flows after construction, before the page is entered.
    std::uint32_t m_titleTextId = 0;
    std::uint32_t m_pictureId = 0;
    std::int32_t m_animationGroup = DIALOG_NO_ANIMATION;
    std::int32_t m_animationNumber = DIALOG_NO_ANIMATION;
    // Pixels between the frame and the free area, on each side.
    std::int32_t m_insetX = 0;
    std::int32_t m_insetY = 0;
    std::uint32_t m_style = 0;
    // The frame's edges and corners when an inset is set (top, bottom, left and right edge, then
    // the top-left, top-right, bottom-left and bottom-right corner); borrowed.
    std::array<Surface*, DIALOG_FRAME_IMAGE_COUNT> m_frameImages{};

protected:
    bool hasStyle(std::uint32_t bit) const { return (m_style & bit) != 0; }
    // A body item styled like the page: its id, the menu colours and the page's transparency.
    void styleItem(Control& item, std::uint32_t id);

private:
    // The frame panel's draw hook: the picture, or the animation on the menu background, behind
    // the frame's content.
    static void paintBackground(Widget& frame, std::int32_t phase, void* page);

    // Payloads of the manager's resources, held between load and unload.
    const String* m_titleText = nullptr;
    Surface* m_picture = nullptr;
    std::unique_ptr<DialogAnimation> m_animation;

    // Members go in reverse: the scroll bar first, the frame panel last.
    FramePanel m_framePanel;
    DockPanel m_content;
    Label m_titleLabel;
    MenuList m_body;
    ScrollBar m_scrollBar;
};

// One text in the body.
class MessagePage : public DialogPage {
public:
    MessagePage();
    ~MessagePage() override;

    void setUp() override;

    // The localised text.
    void setText(std::uint32_t textId);
    void setTextString(const char16_t* text);
    // The score message: the session score put into its text.
    void setFormattedMessage();
    const String& message() const { return m_message; }

private:
    Label m_messageLabel;
    String m_message;
};

// Whether the format asks for nothing but one 32-bit integer (and literal percent signs). The
// score message's format is a text of the archive: a conversion that reads a pointer (%s, %p,
// %n) or a '*' width would take the integer for something else, so such a text is shown as it
// stands.
bool takesOneInteger(const char16_t* format);

inline constexpr std::int32_t LIST_MENU_MAX_ENTRIES = 10;

// A title and up to ten entries; select ends the page with the chosen entry, back with entry 0.
class ListMenuPage : public DialogPage {
public:
    ListMenuPage();
    // Lets go of the arrow image.
    ~ListMenuPage() override;

    // Select records the entry it names and ends the page with OK; back with entry 0 and back.
    std::int32_t handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    void setUp() override;

    void setTitle(std::uint32_t textId);
    void setTitleString(const char16_t* text);
    // count entries (at most ten) from the localised texts or the given texts; a null array sets
    // only the count.
    void setEntries(const std::uint32_t* textIds, std::int32_t count);
    void setEntryStrings(const char16_t* const* texts, std::int32_t count);

    // The entry the page ended with.
    std::int32_t chosenEntry() const { return m_chosenEntry; }
    std::int32_t entryCount() const { return m_entryCount; }
    ChoiceList& entryList() { return m_entryList; }

private:
    void setCount(std::int32_t count);

    std::int32_t m_entryCount = 0;
    std::int32_t m_chosenEntry = 0;
    String m_title;
    Label m_titleLabel;
    Separator m_separator;
    ChoiceList m_entryList;
    std::array<OptionItem, LIST_MENU_MAX_ENTRIES> m_items;
    std::array<String, LIST_MENU_MAX_ENTRIES> m_entryTexts;
    // The focus arrows; the manager's payload, held from set-up to destruction.
    Surface* m_arrowImage = nullptr;
    bool m_arrowHeld = false;
};

// The longest text the entry field holds, and its buffer with the terminator.
inline constexpr std::int32_t TEXT_ENTRY_PAGE_MAX_CHARS = 49;

// A prompt above a text field; only the soft keys are bound, so the keypad types into the field.
class TextEntryPage : public DialogPage {
public:
    TextEntryPage();
    ~TextEntryPage() override;

    std::int32_t enter(std::int32_t a, std::int32_t b) override;
    std::int32_t leave(std::int32_t a, std::int32_t b) override;
    void activate() override;
    void deactivate() override;
    void setUp() override;

    void setPrompt(std::uint32_t textId);
    // The field's input mode (TEXT_MODE_...) and its maximum length.
    void setEntryOptions(std::int32_t mode, std::int32_t maxLength);
    // At most 49 characters are kept; null leaves the field empty.
    void setInitialText(const char16_t* text);
    // The field's text, 0-terminated; the field's own.
    const char16_t* text() const;

private:
    String m_prompt;
    Label m_promptLabel;
    std::array<char16_t, TEXT_ENTRY_PAGE_MAX_CHARS + 1> m_initialText{};
    std::int32_t m_entryMode = 0;
    std::int32_t m_maxLength = TEXT_ENTRY_PAGE_MAX_CHARS;
    TextEntry m_entry;
};
