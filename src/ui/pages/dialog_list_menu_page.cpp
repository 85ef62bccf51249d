/*
 * Builds a menu from stored texts and turns a select event back into an entry index. The setters
 * only fill strings and the count; setUp then creates the visible list from them, so they have to
 * run first. Each item gets its index as id there, and handleEvent finds the selected item by its
 * handle and reads that index. The arrow image is acquired in setUp and given back by the
 * destructor.
 */
#include <algorithm>

#include "core/config/localised_text.h"
#include "core/resources/resource_manager.h"
#include "core/runtime/engine.h"
#include "core/runtime/event_codes.h"
#include "graphics/pixels/surface_resource.h"
#include "graphics/text/font_registry.h"
#include "ui/pages/dialog_page.h"

namespace {

constexpr std::int32_t MENU_FONT = 0;
// The focus arrows drawn beside the chosen entry.
constexpr std::uint32_t RES_FOCUS_ARROW = 0x1df;
constexpr std::uint32_t SEPARATOR_ID = 1;

ResourceManager* resourceManager() {
    Engine* engine = Engine::current();
    return engine != nullptr ? engine->m_resourceManager.get() : nullptr;
}

}  // namespace

ListMenuPage::ListMenuPage() = default;

ListMenuPage::~ListMenuPage() {
    ResourceManager* manager = resourceManager();
    // m_arrowHeld is set only when the acquire in setUp gave a resource, so one acquire is matched
    // by one release.
    if (m_arrowHeld && manager != nullptr) manager->releaseById(RES_FOCUS_ARROW);
}

void ListMenuPage::setTitle(std::uint32_t textId) {
    loadText(m_title, textId);
}

void ListMenuPage::setTitleString(const char16_t* text) {
    m_title.clear();
    m_title.append(text);
}

void ListMenuPage::setCount(std::int32_t count) {
    // Ten slots: a longer list is cut rather than written past them.
    m_entryCount = std::clamp(count, 0, LIST_MENU_MAX_ENTRIES);
}

void ListMenuPage::setEntries(const std::uint32_t* textIds, std::int32_t count) {
    setCount(count);
    // The count has already changed here: with a null array the entry texts stay as they were.
    // Otherwise the array must hold as many ids as the clamped count.
    if (textIds == nullptr) return;
    for (std::int32_t i = 0; i < m_entryCount; ++i) loadText(m_entryTexts[i], textIds[i]);
}

void ListMenuPage::setEntryStrings(const char16_t* const* texts, std::int32_t count) {
    setCount(count);
    if (texts == nullptr) return;
    for (std::int32_t i = 0; i < m_entryCount; ++i) {
        m_entryTexts[i].clear();
        m_entryTexts[i].append(texts[i]);
    }
}

std::int32_t ListMenuPage::handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) {
    switch (code) {
        case EVENT_UI_SELECT:
            // The chosen entry goes with the first result: a later select or back that reaches
            // the finished page before its flow has read it must not change the entry.
            if (result() == PAGE_RESULT_NONE) {
                // Entry 0 is also the answer when no item has the event's handle.
                m_chosenEntry = 0;
                for (std::int32_t i = 0; i < m_entryCount; ++i) {
                    // Handles are compared because ids are not unique on the page: the separator
                    // and the second entry both have id 1. A match on the third item yields its
                    // id, 2.
                    if (m_items[i].handle() == b)
                        m_chosenEntry = static_cast<std::int32_t>(m_items[i].getId());
                }
            }
            setResult(PAGE_RESULT_OK);
            return 1;
        case EVENT_UI_BACK:
            // Back leaves the same index as choosing the first entry, so a caller has to read the
            // result code to tell the two apart.
            if (result() == PAGE_RESULT_NONE) m_chosenEntry = 0;
            setResult(PAGE_RESULT_BACK);
            return 1;
        default:
            return Screen::handleEvent(code, a, b);
    }
}

void ListMenuPage::setUp() {
    DialogPage::setUp();
    FontRegistry* fonts = getFontRegistry();
    Font* font = fonts != nullptr ? fonts->getFont(MENU_FONT) : nullptr;

    // The held flag keeps a repeated set-up from acquiring the arrow twice, which the destructor's
    // single release would not balance.
    if (ResourceManager* manager = resourceManager(); manager != nullptr && !m_arrowHeld) {
        Resource* resource = nullptr;
        manager->acquireById(RES_FOCUS_ARROW, resource);
        // Tests the resource, not the payload: an entry of another class gives a null image but
        // still has to be released.
        m_arrowHeld = resource != nullptr;
        m_arrowImage = payloadOf<ImageResource>(resource);
    }

    if (!m_title.isEmpty()) {
        styleItem(m_titleLabel, 0);
        m_titleLabel.setAlignment(ALIGN_HCENTER);
        m_titleLabel.setFont(font);
        m_titleLabel.setText(m_title.chars());
        body().addItem(&m_titleLabel);
        styleItem(m_separator, SEPARATOR_ID);
        m_separator.setHeight(font != nullptr ? font->getLineHeight() : 0);
        body().addItem(&m_separator);
    }

    styleItem(m_entryList, 0);
    m_entryList.setFocusable(true);
    m_entryList.setSelectable(true);
    m_entryList.setSelectionMode(CHOICE_MODE_PLAIN);
    m_entryList.setWrap(true);
    body().addItem(&m_entryList);

    for (std::int32_t i = 0; i < m_entryCount; ++i) {
        OptionItem& item = m_items[i];
        // This id is the index that handleEvent stores as the chosen entry, so it must stay equal
        // to i.
        styleItem(item, static_cast<std::uint32_t>(i));
        item.setFocusable(true);
        item.setSelectable(true);
        item.setFont(font);
        item.setOn(false);
        item.setAlignment(ALIGN_HCENTER);
        item.setArrowImage(m_arrowImage);
        m_entryList.addItem(&item);
    }
    for (std::int32_t i = 0; i < m_entryCount; ++i) m_items[i].setText(m_entryTexts[i].chars());
}
