// The language entry of the main menu over the packed tessak.big: the menu flow offers it, its
// list names the archive's languages, and choosing German switches the pages' texts, the title
// images (on the title and the loading screen) and keeps the choice in the settings.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "core/base/string.h"
#include "core/config/localised_text.h"
#include "core/resources/resource_id.h"
#include "game/hud/language_titles.h"
#include "game/saves/prefs.h"
#include "graphics/display/graphics_service.h"
#include "graphics/pixels/surface.h"
#include "screens/flows/flow_fixture.h"
#include "screens/flows/flow_pages.h"
#include "screens/flows/languages.h"
#include "screens/flows/menu_flow.h"
#include "screens/prompt/prompt_screen.h"
#include "ui/ui_fixture.h"

namespace {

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

class LanguageChoiceTest : public FlowTest {
protected:
    // The program's own archive, and the menu flow as the app flow runs it once the start-up is
    // over.
    void SetUp() override {
        const pack::Bytes archive = ui_test::packedArchive();
        ASSERT_FALSE(archive.empty());
        m_platform.files.putFile(u"tessak.big", archive);
        ASSERT_TRUE(m_game->init());
        m_initialised = true;
        enterFlow<MenuFlow>();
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
        const SurfaceLock lock(*getGraphicsService()->getCurrentSurface());
        return reinterpret_cast<const std::uint16_t*>(lock.pixels() + y * lock.pitch())[x];
    }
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
    chooseListEntry(kGerman);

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
