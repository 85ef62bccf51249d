// The language entry of the main menu over the packed tessak.big: the menu flow offers it, its
// list names the archive's languages, and choosing German switches the pages' texts, the title
// images (on the title and the loading screen) and keeps the choice in the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/base/string.h"
#include "core/config/localised_text.h"
#include "core/resources/resource_id.h"
#include "core/runtime/event_codes.h"
#include "game/hud/language_titles.h"
#include "game/saves/prefs.h"
#include "graphics/pixels/surface.h"
#include "screens/flows/flow_pages.h"
#include "screens/flows/languages.h"
#include "screens/flows/menu_flow.h"
#include "screens/prompt/prompt_screen.h"
#include "ui/pages/dialog_page.h"
#include "ui/ui_fixture.h"

namespace {

constexpr std::int32_t kFrameMs = 60;
constexpr std::int32_t kGerman = 1;
// The first title line: the English one 148 pixels wide, the German 160, both centred at the
// top (y 2) of the 240-pixel view; column 1 of row 1 of the German line is the light of its D.
constexpr std::int32_t kGermanLineLeft = (240 - 160) / 2;
constexpr std::int32_t kLetterX = kGermanLineLeft + 1;
constexpr std::int32_t kLetterY = 2 + 1;
// The letters' light, f4f0e0, in r5g6b5.
constexpr std::uint16_t kLetterLight = (0xf4 >> 3) << 11 | (0xf0 >> 2) << 5 | 0xe0 >> 3;

std::u16string textOf(std::uint32_t id) {
    String text;
    loadText(text, id);
    return text.chars() != nullptr ? std::u16string(text.chars(), static_cast<std::size_t>(text.length()))
                                   : std::u16string();
}

class LanguageChoiceTest : public ui_test::UiAppTest {
protected:
    void SetUp() override {
        UiAppTest::SetUp();
        // The menu flow alone, as the app flow runs it once the start-up is over.
        m_app->m_appFlow.reset();
        m_app->handleEvent(EVENT_START, 0, 0);
        m_flow = std::make_unique<MenuFlow>();
        m_flow->enter(0, 0);
        m_flow->update(kFrameMs);
    }
    void TearDown() override {
        m_flow->leave(0, 0);
        m_flow.reset();
        UiAppTest::TearDown();
    }

    PromptScreen* prompt() const { return dynamic_cast<PromptScreen*>(m_flow->topPage()); }
    // Focuses the main menu's entry with the text id and selects it.
    void choose(std::uint32_t textId) {
        PromptScreen* page = prompt();
        ASSERT_NE(page, nullptr);
        const auto& ids = page->list().ids;
        const auto at = std::find(ids.begin(), ids.end(), textId);
        ASSERT_NE(at, ids.end()) << std::hex << textId;
        page->setFocusedEntry(static_cast<std::int32_t>(at - ids.begin()));
        page->setResult(PAGE_RESULT_OK);
        m_flow->onPageFinished(m_flow->topId(), page);
        m_flow->update(kFrameMs);
    }
    // The shown text of the main menu's entry with the text id.
    std::u16string entryText(std::uint32_t textId) const {
        const PromptScreen* page = prompt();
        if (page == nullptr) return {};
        const auto& list = page->list();
        for (std::size_t i = 0; i < list.ids.size(); ++i) {
            const String& text = list.texts[i];
            if (list.ids[i] == textId && text.chars() != nullptr)
                return std::u16string(text.chars(), static_cast<std::size_t>(text.length()));
        }
        return {};
    }
    std::uint16_t paintedPixel(std::int32_t x, std::int32_t y) {
        m_flow->paint();
        const SurfaceLock lock(*frame());
        return reinterpret_cast<const std::uint16_t*>(lock.pixels() + y * lock.pitch())[x];
    }

    std::unique_ptr<MenuFlow> m_flow;
};

TEST_F(LanguageChoiceTest, ChoosingGermanSwitchesTheTextsAndTitlesAndIsKept) {
    ASSERT_EQ(m_flow->topId(), MENU_PAGE_MAIN);
    EXPECT_EQ(entryText(TEXT_ENTRY_NEW_GAME), u"New game");
    EXPECT_NE(paintedPixel(kLetterX, kLetterY), kLetterLight) << "left of the English line";

    choose(TEXT_ENTRY_LANGUAGE);
    ASSERT_EQ(m_flow->topId(), MENU_PAGE_LANGUAGE);
    std::array<const char16_t*, 2> names{};
    ASSERT_EQ(collectLanguageNames(names), 2);
    EXPECT_EQ(std::u16string(names[kGerman]), u"Deutsch");
    auto* list = dynamic_cast<ListMenuPage*>(m_flow->topPage());
    ASSERT_NE(list, nullptr);
    const Control* german = list->entryList().findChildById(static_cast<std::uint32_t>(kGerman));
    ASSERT_NE(german, nullptr);
    list->handleEvent(EVENT_UI_SELECT, 0, german->handle());
    m_flow->onPageFinished(m_flow->topId(), list);
    m_flow->update(kFrameMs);

    // Back on the main menu, in German, under the German title; the loading screen takes the same.
    ASSERT_EQ(m_flow->topId(), MENU_PAGE_MAIN);
    EXPECT_EQ(entryText(TEXT_ENTRY_NEW_GAME), u"Neues Spiel");
    EXPECT_EQ(textOf(TEXT_ID_BASE + 0x3D0), u"Lädt...");
    const LanguageTitles* titles = currentLanguageTitles();
    ASSERT_NE(titles, nullptr);
    EXPECT_EQ(titles->images[1], 511u);
    EXPECT_EQ(paintedPixel(kLetterX, kLetterY), kLetterLight) << "the German line's first letter";

    // Kept in the settings file: read again, the choice is there.
    getPrefs()->setLanguageIndex(0);
    ASSERT_TRUE(getPrefs()->load());
    EXPECT_EQ(getPrefs()->languageIndex(), kGerman);
}

}  // namespace
