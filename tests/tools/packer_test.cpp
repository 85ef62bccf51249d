// The packer run on small content folders: what it packs reads back through the archive, and what
// the program could not read as written is refused with a reason, leaving no archive behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "core/resources/archive_fixture.h"
#include "core/resources/resource_id.h"

namespace {

namespace fs = std::filesystem;

const std::string kManifest = R"(entries:
  - {id: 878, kind: index, source: index.yaml}
  - {id: 1100, kind: texts, source: en.yaml, compress: true}
  - {id: 12, kind: texts, source: extra.yaml}
  - {id: 900, kind: properties, source: properties.txt}
)";
const std::string kIndex = R"(languages:
  - {code: en, name: English, bank: 1100}
banks: [12]
)";
const std::string kTexts = "encoding: utf-8\ntexts:\n  0x3DB: Tessak\n  17: \"caf\xC3\xA9\"\n";
const std::string kExtra = "texts:\n  1: one\n";
const std::string kProperties = "# switches\nOrv-Softkey-Offset: 4\n\n  Orv-Softkey-Reverse =  true  \n";

struct PackRun {
    int status = -1;
    std::string errors;
    fs::path output;
};

class PackerTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        m_folder =
            fs::temp_directory_path() / ("tessak-pack-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "content");
    }
    void TearDown() override {
        fs::remove_all(m_folder);
        ArchiveTest::TearDown();
    }

    PackRun pack(std::map<std::string, std::string> overrides) {
        std::map<std::string, std::string> files = {{"archive.yaml", kManifest},
                                                    {"index.yaml", kIndex},
                                                    {"en.yaml", kTexts},
                                                    {"extra.yaml", kExtra},
                                                    {"properties.txt", kProperties}};
        for (auto& [name, content] : overrides) files[name] = content;
        fs::remove_all(m_folder / "content");
        fs::create_directories(m_folder / "content");
        for (const auto& [name, content] : files) {
            if (!content.empty()) std::ofstream(m_folder / "content" / name, std::ios::binary) << content;
        }
        PackRun run;
        run.output = m_folder / "tessak.big";
        fs::remove(run.output);
        const fs::path packer = fs::read_symlink("/proc/self/exe").parent_path() / "tessak_pack";
        const std::string command = "'" + packer.string() + "' '" + (m_folder / "content").string() + "' '" +
                                    run.output.string() + "' 2>'" + (m_folder / "errors").string() + "'";
        const int status = std::system(command.c_str());
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream errors(m_folder / "errors");
        run.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
        return run;
    }

    fs::path m_folder;
};

Bytes readHostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

constexpr std::uint32_t textId(std::uint32_t number) {
    return RES_ID_BANKED | 1u << RES_ID_CLASS_SHIFT | RES_SUBCLASS_CURRENT_LANGUAGE << RES_ID_SUBCLASS_SHIFT |
           number;
}

TEST_F(PackerTest, PacksWhatTheArchiveReadsBack) {
    const PackRun run = pack({});
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_TRUE(openArchive(readHostFile(run.output)));
    const std::uint32_t languages[] = {1100};
    const std::uint32_t banks[] = {12};
    m_archive.setLanguageBanks(languages, 1);
    m_archive.setBanks(banks, 1);

    EXPECT_EQ(read(textId(0x3DB)), (Bytes{'T', 'e', 's', 's', 'a', 'k'}));
    EXPECT_EQ(read(textId(17)), (Bytes{'c', 'a', 'f', 0xC3, 0xA9}));
    EXPECT_EQ(read(RES_ID_BANKED | 12u << RES_ID_SUBCLASS_SHIFT | 1), utf16(u"one"));
    const EntryRead properties = read(900);
    EXPECT_EQ(std::string(properties.bytes.begin(), properties.bytes.end()),
              "Orv-Softkey-Offset = 4\nOrv-Softkey-Reverse = true\n");
}

TEST_F(PackerTest, RefusesWhatTheProgramCouldNotRead) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        const char* reason;
    };
    const Case cases[] = {
        {"no manifest", {{"archive.yaml", ""}}, "archive.yaml is missing"},
        {"missing source", {{"extra.yaml", ""}}, "extra.yaml is missing"},
        {"unknown kind",
         {{"archive.yaml", "entries:\n  - {id: 5, kind: sound, source: en.yaml}\n"}},
         "known kind"},
        {"id given twice",
         {{"archive.yaml", kManifest + "  - {id: 12, kind: texts, source: en.yaml}\n"}},
         "the id is taken"},
        {"no index",
         {{"archive.yaml", "entries:\n  - {id: 12, kind: texts, source: en.yaml}\n"}},
         "needs its index"},
        {"language bank that is not there",
         {{"index.yaml", "languages:\n  - {code: en, name: English, bank: 1200}\n"}},
         "names bank 1200"},
        {"other bank beyond a subclass",
         {{"index.yaml", "languages:\n  - {code: en, name: English, bank: 1100}\nbanks: [1100]\n"}},
         "below 255"},
        {"character beyond U+FFFF", {{"extra.yaml", "texts:\n  1: \"\xF0\x9F\x98\x80\"\n"}}, "beyond U+FFFF"},
        {"empty text", {{"extra.yaml", "texts:\n  1: \"\"\n"}}, "is empty"},
        {"text number too large", {{"extra.yaml", "texts:\n  0x8000: big\n"}}, "0 to 0x7FFF"},
        {"property without a separator", {{"properties.txt", "Orv-Softkey-Reverse true\n"}}, "line 1"},
        {"property with an empty value",
         {{"properties.txt", "Orv-Softkey-Reverse =\n"}},
         "needs a name and a value"},
        {"malformed YAML", {{"index.yaml", "languages: [\n"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PackRun run = pack(c.files);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
        EXPECT_FALSE(fs::exists(run.output));
    }
}

}  // namespace
