// The archive the build packs from content/: it opens, its index lists the languages with banks
// that hold their texts, and it carries the fallback properties.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/base/object.h"
#include "core/base/string.h"
#include "core/io/memory_input_stream.h"
#include "core/resources/archive_fixture.h"
#include "core/resources/resource_id.h"

namespace {

constexpr std::uint32_t kPropertiesFallback = 900;
constexpr std::uint32_t kAboutTitle = 0x3DB;

std::filesystem::path binaryFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

Bytes readHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Language {
    std::uint32_t bank = 0;
    std::string code;
    std::string name;
};

// The index's language list, read field by field as the resource manager reads it.
std::vector<Language> languagesOf(const Bytes& index) {
    MemoryInputStream in;
    EXPECT_TRUE(in.attach(index.data(), static_cast<std::uint32_t>(index.size())));
    in.skip(in.readU32() * 4);
    const std::uint32_t count = in.readU32();
    const std::uint32_t codeLength = in.readU32();
    const std::uint32_t nameLength = in.readU32();
    std::vector<Language> languages(count);
    for (Language& language : languages) language.bank = in.readU32();
    const auto field = [&in](std::uint32_t length) {
        std::string bytes(length, '\0');
        in.read(bytes.data(), length);
        return bytes.substr(0, bytes.find('\0'));
    };
    for (Language& language : languages) language.code = field(codeLength);
    for (Language& language : languages) language.name = field(nameLength);
    in.skip(in.readU32() * 4);
    EXPECT_FALSE(in.hasError());
    EXPECT_EQ(in.remaining(), 0u);
    return languages;
}

using ContentTest = ArchiveTest;

TEST_F(ContentTest, PackedArchiveHoldsTheIndexTextsAndProperties) {
    const Bytes archive = readHostFile(binaryFolder() / "tessak.big");
    ASSERT_FALSE(archive.empty()) << "tessak.big is built beside the tests";
    ASSERT_TRUE(openArchive(archive));

    const EntryRead index = read(RES_INDEX_TABLE);
    ASSERT_TRUE(index.opened && !index.error);
    const std::vector<Language> languages = languagesOf(index.bytes);
    ASSERT_FALSE(languages.empty());
    EXPECT_EQ(languages[0].code, "en");
    EXPECT_EQ(languages[0].name, "English");

    std::vector<std::uint32_t> banks;
    for (const Language& language : languages) banks.push_back(language.bank);
    m_archive.setLanguageBanks(banks.data(), static_cast<std::uint32_t>(banks.size()));
    for (std::size_t i = 0; i < languages.size(); ++i) {
        SCOPED_TRACE(languages[i].code);
        m_archive.setLanguage(static_cast<std::int32_t>(i));
        const std::uint32_t id = RES_ID_BANKED | 1u << RES_ID_CLASS_SHIFT |
                                 RES_SUBCLASS_CURRENT_LANGUAGE << RES_ID_SUBCLASS_SHIFT | kAboutTitle;
        const EntryRead title = read(id);
        EXPECT_TRUE(title.opened && !title.error && !title.bytes.empty());
        const std::uint32_t type = m_archive.entryType(id);
        EXPECT_TRUE(type == TYPE_STRING || type == RES_TYPE_UTF8_STRING) << std::hex << type;
    }

    const EntryRead properties = read(kPropertiesFallback);
    ASSERT_TRUE(properties.opened);
    const std::string lines(properties.bytes.begin(), properties.bytes.end());
    EXPECT_NE(lines.find("Orv-Test-Localisation = "), std::string::npos) << lines;
}

}  // namespace
