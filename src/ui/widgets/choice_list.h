// ChoiceList: a scroll view of option items. Select either reports the focused item (plain),
// turns it on and every other off (single), or toggles it up to a maximum (multiple).
#pragma once

#include <cstdint>

#include "ui/widgets/scroll_view.h"

class OptionItem;

inline constexpr std::uint32_t TYPE_CHOICE_LIST = 0x39598b58;

enum ChoiceMode : std::int32_t {
    CHOICE_MODE_PLAIN = 0,     // the focused item shows as on; select reports it
    CHOICE_MODE_SINGLE = 1,    // select turns the focused item on and every other off
    CHOICE_MODE_MULTIPLE = 2,  // select toggles the focused item, up to the maximum on
};

class ChoiceList : public ScrollView {
public:
    ChoiceList();

    // The focused item first; then select chooses, and up and down move the focus, asking the
    // parent to scroll the new item into view (and, with wrap, going round at either end). Back
    // is left to the parent.
    std::int32_t onNavigationKey(std::uint32_t code, std::int32_t a, std::int32_t b) override;
    // In plain mode the focused item is turned on as well.
    std::int32_t setFocused(bool on) override;

    // Makes the item focusable and selectable and appends it.
    void addItem(OptionItem* item);
    void setSelectionMode(ChoiceMode mode);
    ChoiceMode selectionMode() const { return m_mode; }
    void setWrap(bool on) { m_wrap = on; }
    // How many items multiple mode lets be on; 0 or less = no limit.
    void setMaximumOn(std::int32_t count) { m_maximumOn = count; }

private:
    OptionItem* focusedItem() const;
    std::int32_t countOn() const;
    // Moves the focus one item down (or up); 1 when it moved or a scroll was asked.
    std::int32_t step(bool down);

    bool m_wrap = false;
    ChoiceMode m_mode = CHOICE_MODE_PLAIN;
    std::int32_t m_maximumOn = 1;
};
