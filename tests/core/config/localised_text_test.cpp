/*
 * Loads localised texts from a small archive with two languages, built by the pack writers and
 * opened through the fake platform's files. The fixture gives the engine a resource manager, and
 * the tests check which text arrives, whether it replaces or extends the target, and that the
 * resource is released afterwards. Two tests without the fixture cover a missing engine and the
 * version text, which comes from the device options when they hold one.
 */
#include "core/config/localised_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/resource_types.h"
#include "core/config/device_config.h"
#include "core/io/file_fixture.h"
#include "core/resources/archive.h"
#include "core/resources/resource_manager.h"
#include "pack/writers/archive_writer.h"
#include "pack/writers/index_writer.h"
#include "pack/writers/text_writer.h"
#include "support/registry_engine.h"

namespace {

constexpr std::uint32_t kEnglishTexts = 60;
constexpr std::uint32_t kGermanTexts = 61;
// The low 16 bits of TEXT_ABOUT_TITLE, 0x21FF03DB. Within a language bank a text is known by this
// part alone.
constexpr std::uint16_t kTitle = 0x3DB;
constexpr std::uint16_t kOnlyInEnglish = 0x385;
constexpr std::uint32_t kUnknownType = 0x12345678;

std::u16string unitsOf(const String& text) {
    return text.chars() != nullptr ? std::u16string(text.chars()) : std::u16string();
}

// Two languages; the second lacks one text, and its texts are stored as UTF-8.
Bytes textArchive() {
    const std::optional<Bytes> english =
        pack::languageBank({{kTitle, "Tessak"}, {kOnlyInEnglish, "Score: %0s"}});
    const std::optional<Bytes> german =
        pack::languageBank({{kTitle, "Tessak (\xC3\xA4)", pack::TextEncoding::Utf8}});
    pack::IndexTable table;
    // Alias 0 stands for the title; the alias test builds its id with the same index.
    table.aliases = {TEXT_ABOUT_TITLE};
    // The order numbers the languages: English is 0 and current at the start, and German is the
    // one chosen by setLanguage(1).
    table.languages = {{kEnglishTexts, "en", "English"}, {kGermanTexts, "de", "Deutsch"}};
    const std::optional<Bytes> index = pack::indexResource(table);
    EXPECT_TRUE(english && german && index);
    pack::ArchiveWriter writer;
    writer.add(RES_INDEX_TABLE, kUnknownType, *index);
    writer.add(kEnglishTexts, TYPE_RESOURCE_BANK, *english, {true});
    writer.add(kGermanTexts, TYPE_RESOURCE_BANK, *german);
    return writer.build();
}

class LocalisedText : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        m_engine.m_resourceManager = {new ResourceManager(getResourceHandlerFactory), deleteResourceManager};
        m_manager = m_engine.m_resourceManager.get();
        // The file has to exist before the archive opens it, and the archive must be open before
        // the manager reads from it.
        m_platform.files.putFile(u"tessak.big", textArchive());
        ASSERT_TRUE(m_archive.open(u"tessak.big"));
        ASSERT_TRUE(m_manager->open(&m_archive, RESOURCE_MAP_BUCKET_HINT, RESOURCE_MAP_ENTRY_BLOCKS, true));
    }
    void TearDown() override {
        // The manager was given a pointer to the archive, so it goes first and the archive is
        // closed after it.
        m_engine.m_resourceManager.reset();
        m_archive.close();
        FileTest::TearDown();
    }

    bool isHeld(std::uint32_t id) {
        Resource* found = nullptr;
        return m_manager->find(id, found);
    }

    ResourceArchive m_archive;
    ResourceManager* m_manager = nullptr;
};

TEST_F(LocalisedText, LoadsTheTextOfTheCurrentLanguageAndLetsItGo) {
    String text("old");
    // Replaces the "old" in the target, as loadText does.
    loadAboutTitle(text);
    EXPECT_EQ(unitsOf(text), u"Tessak");
    EXPECT_FALSE(isHeld(TEXT_ABOUT_TITLE));

    // Appends instead of replacing, so the title stays in front. The placeholder comes through
    // unfilled.
    loadStringResource(text, TEXT_ID_BASE + kOnlyInEnglish);
    EXPECT_EQ(unitsOf(text), u"TessakScore: %0s");

    m_manager->setLanguage(1);
    loadText(text, TEXT_ABOUT_TITLE);
    EXPECT_EQ(unitsOf(text), u"Tessak (\u00e4)");
    // Missing in this language: empty, and still a buffer to read.
    loadText(text, TEXT_ID_BASE + kOnlyInEnglish);
    EXPECT_NE(text.chars(), nullptr);
    EXPECT_EQ(text.length(), 0);
    // An id that neither bank holds appends nothing, so the emptied text stays empty.
    loadStringResource(text, TEXT_ID_BASE + 0x7777);
    EXPECT_EQ(text.length(), 0);
}

// An alias's text is registered under the id it stands for, and must be let go all the same.
TEST_F(LocalisedText, AnAliasedTextIsLetGoToo) {
    // Builds an alias id from its class, its subclass and index 0. The shifts bind tighter than
    // the ORs, so no brackets are needed.
    constexpr std::uint32_t kTitleAlias =
        RES_CLASS_REMAP << RES_ID_CLASS_SHIFT | RES_SUBCLASS_ALIAS << RES_ID_SUBCLASS_SHIFT | 0;
    String text;
    loadText(text, kTitleAlias);
    EXPECT_EQ(unitsOf(text), u"Tessak");
    EXPECT_FALSE(isHeld(TEXT_ABOUT_TITLE));
}

TEST_F(LocalisedText, TestModeShowsTheIds) {
    m_manager->m_showStringIds = true;
    String text;
    loadText(text, TEXT_ABOUT_TITLE);
    // The full id appears in place of the text, as eight lower-case hex digits.
    EXPECT_EQ(unitsOf(text), u"0x21ff03db");
}

TEST(LocalisedTextWithoutEngine, IsEmpty) {
    String text("old");
    loadText(text, TEXT_ABOUT_TITLE);
    // Without an engine the old text is still cleared, not left standing.
    EXPECT_EQ(text.length(), 0);
}

TEST(VersionText, BuiltInUnlessTheDeviceFileGivesOne) {
    String version(">");
    getVersionText(version);
    EXPECT_EQ(unitsOf(version), u"9.1.0");

    // An engine whose options hold no version text changes nothing: the built-in one is still
    // used.
    RegistryEngine engine;
    getVersionText(version);
    EXPECT_EQ(unitsOf(version), u"9.1.0");

    // N=0 fills the count line that the parser expects first. The '|' is turned into a line feed
    // during parsing.
    const std::string conf = "N=0\nORV_VERSION_NUMBER_TEXT=v2|beta\n";
    parseDeviceConfig({reinterpret_cast<const std::uint8_t*>(conf.data()), conf.size()}, engine.m_options);
    getVersionText(version);
    EXPECT_EQ(unitsOf(version), u"v2\nbeta");
}

}  // namespace
