/*
 * Runs the resource manager against small archives built in memory and put into the fake
 * platform's file system. Opening the manager reads an index entry for its alias, language and
 * bank tables; acquiring an id then resolves aliases, finds the entry or bank item, makes the
 * class for its type and registers the result with a reference count. The tests follow that path
 * through success and failure, checking the returned result, the pointer and whether the id is
 * registered. The archive must be open before the manager and must outlive it, since the manager
 * reads from it and lends it the bank tables.
 */
#include "core/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/resource_types.h"
#include "core/base/string.h"
#include "core/io/file_fixture.h"
#include "core/io/input_stream.h"
#include "core/io/memory_input_stream.h"
#include "core/resources/archive.h"
#include "core/resources/resource_id.h"
#include "core/resources/typed_resources.h"
#include "pack/writers/archive_writer.h"
#include "pack/writers/bank_writer.h"
#include "pack/writers/bytes.h"
#include "pack/writers/index_writer.h"
#include "pack/writers/text_writer.h"

namespace {

using pack::ArchiveWriter;

constexpr std::uint32_t kBlob = 40;
constexpr std::uint32_t kPackedBlob = 41;
constexpr std::uint32_t kTable = 42;
constexpr std::uint32_t kText = 43;
constexpr std::uint32_t kUnreadable = 44;  // a type nothing reads
// No archive built here has this entry, so acquiring it must fail.
constexpr std::uint32_t kAbsent = 45;
constexpr std::uint32_t kBank = 50;
constexpr std::uint32_t kEnglishTexts = 60;
constexpr std::uint32_t kGermanTexts = 61;
// Stands both for a type without a class and as the type of the index entry, which the manager
// reads all the same.
constexpr std::uint32_t kUnknownType = 0x12345678;
constexpr std::uint32_t kTitleText = 0x3DB;

// The bank's entry id goes into the subclass bits and the item's id into the low bits.
constexpr std::uint32_t bankedId(std::uint32_t bank, std::uint32_t item) {
    return RES_ID_BANKED | bank << RES_ID_SUBCLASS_SHIFT | item;
}
constexpr std::uint32_t remapId(std::uint32_t subclass, std::uint32_t index) {
    return RES_CLASS_REMAP << RES_ID_CLASS_SHIFT | subclass << RES_ID_SUBCLASS_SHIFT | index;
}
// The index counts from 0 into the alias table: aliasId(2) means kText, and aliasId(3) is the
// first without a target.
constexpr std::uint32_t aliasId(std::uint32_t index) {
    return remapId(RES_SUBCLASS_ALIAS, index);
}

// The position in this list is the alias index, so reordering it changes what each aliasId in the
// tests stands for.
const std::vector<std::uint32_t> kAliasTargets = {kBlob, kTable, kText};

Bytes ascii(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Lays out the count in 16 bits, then each value in 32: {7, 8, 9} takes 2 + 3 * 4 = 14 bytes.
Bytes u32Table(const std::vector<std::uint32_t>& values) {
    Bytes out;
    pack::putU16(out, static_cast<std::uint16_t>(values.size()));
    for (std::uint32_t value : values) pack::putU32(out, value);
    return out;
}

// A null payload or null characters give an empty text, so a comparison with real words still
// fails. The result is a copy and stays valid after the resource is released.
std::u16string textOf(Resource* resource) {
    const String* text = payloadOf<StringResource>(resource);
    return text != nullptr && text->chars() != nullptr ? text->chars() : u"";
}

// Copies the payload, so the bytes outlive the resource; a blob without data gives an empty list.
Bytes bytesOf(Resource* resource) {
    const DataBlob* blob = payloadOf<BlobResource>(resource);
    return blob != nullptr && blob->data() != nullptr ? Bytes(blob->data(), blob->data() + blob->size())
                                                      : Bytes{};
}

// The archive the manager reads in these tests: plain and compressed blobs, a table, a text, an
// entry of a type nothing reads, a bank of two items, and two languages.
Bytes gameArchive() {
    pack::BankWriter bank;
    bank.add(10, TYPE_DATA_BLOB, ascii("banked"));
    bank.add(11, RES_TYPE_UTF8_STRING, ascii("also banked"));
    // The type table is needed: an item in a bank without one has type 0, and then item 10 could
    // not become a blob nor item 11 a text.
    const std::optional<Bytes> bankBytes = bank.build(bank.fittingFlags(BANK_FLAG_TYPES));
    const std::optional<Bytes> english = pack::languageBank({{kTitleText, "Tessak"}, {0x385, "Score"}});
    // Has no text 0x385, unlike the English bank; TextsFollowTheCurrentLanguage relies on that
    // gap.
    const std::optional<Bytes> german = pack::languageBank({{kTitleText, "Tessak (de)"}});
    pack::IndexTable table;
    table.aliases = kAliasTargets;
    // The order sets the language numbers: setLanguage(0) is English and setLanguage(1) German.
    table.languages = {{kEnglishTexts, "en", "English"}, {kGermanTexts, "de", "Deutsch"}};
    table.banks = {kBank};
    const std::optional<Bytes> index = pack::indexResource(table);
    EXPECT_TRUE(bankBytes && english && german && index);

    ArchiveWriter writer;
    writer.add(RES_INDEX_TABLE, kUnknownType, *index);
    writer.add(kBlob, TYPE_DATA_BLOB, ascii("plain bytes"));
    // 3000 equal bytes, stored compressed, so loading this blob goes through the inflater.
    writer.add(kPackedBlob, TYPE_DATA_BLOB, Bytes(3000, 0x3C), {true});
    writer.add(kTable, RES_TYPE_U32_TABLE, u32Table({7, 8, 9}));
    writer.add(kText, RES_TYPE_UTF8_STRING, ascii("unbanked"));
    writer.add(kUnreadable, kUnknownType, ascii("??"));
    writer.add(kBank, TYPE_RESOURCE_BANK, *bankBytes);
    writer.add(kEnglishTexts, TYPE_RESOURCE_BANK, *english, {true});
    writer.add(kGermanTexts, TYPE_RESOURCE_BANK, *german);
    return writer.build();
}

// An archive whose only entry is the index given as bytes.
Bytes archiveWithIndex(const Bytes& index) {
    ArchiveWriter writer;
    writer.add(RES_INDEX_TABLE, kUnknownType, index);
    // Entry 40 lies beside the index, so that a test can tell an open manager from a closed one by
    // loading it.
    writer.add(kBlob, TYPE_DATA_BLOB, ascii("plain bytes"));
    return writer.build();
}

class ResourceManagerTest : public FileTest {
protected:
    void SetUp() override {
        // The base is set up first, then the manager goes into the engine rather than into a
        // member here, because loadAndAddResource looks for it there. The engine owns it;
        // m_manager is a plain pointer to the same object.
        FileTest::SetUp();
        m_engine.m_resourceManager = {new ResourceManager(getResourceHandlerFactory), deleteResourceManager};
        m_manager = m_engine.m_resourceManager.get();
    }

    void TearDown() override {
        // The manager goes before the archive it reads.
        m_engine.m_resourceManager.reset();
        m_archive.close();
        FileTest::TearDown();
    }

    // Stores the file, opens the archive and only then the manager on top of it; false means that
    // either one refused. A test may call it again with other bytes, as the damaged index cases
    // do.
    bool open(const Bytes& archive) {
        m_platform.files.putFile(u"tessak.big", archive);
        return m_archive.open(u"tessak.big") &&
               m_manager->open(&m_archive, RESOURCE_MAP_BUCKET_HINT, RESOURCE_MAP_ENTRY_BLOCKS, true);
    }

    // A successful call adds one reference, which the test must count when it later expects a
    // release to be the last. The pointer starts as null, so a failure that leaves it untouched
    // also returns null.
    Resource* acquire(std::uint32_t id, ResourceResult expected) {
        Resource* resource = nullptr;
        EXPECT_EQ(m_manager->acquireById(id, resource), expected) << std::hex << "id 0x" << id;
        return resource;
    }

    // Takes no reference, so it can be called between releases without changing the count. It
    // follows aliases, and it also says false for a resource that is registered but not loaded.
    bool isRegistered(std::uint32_t id) {
        Resource* found = nullptr;
        return m_manager->find(id, found);
    }

    ResourceArchive m_archive;
    ResourceManager* m_manager = nullptr;
};

TEST_F(ResourceManagerTest, CountsAcquisitionsAndDeletesAtTheLastRelease) {
    ASSERT_TRUE(open(gameArchive()));
    Resource* first = acquire(kBlob, ResourceResult::Loaded);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->refCount(), 1);
    EXPECT_EQ(first->owner(), m_manager);
    Resource* second = acquire(kBlob, ResourceResult::AlreadyLoaded);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->refCount(), 2);
    EXPECT_EQ(bytesOf(first), ascii("plain bytes"));

    // The count goes from 2 to 1 here, and releaseById takes it to 0 and deletes the resource.
    // From then on first and second point to nothing valid, and the test does not touch them
    // again.
    EXPECT_TRUE(m_manager->release(second));
    EXPECT_EQ(second, first) << "only the last release clears the pointer";
    EXPECT_TRUE(isRegistered(kBlob));
    EXPECT_TRUE(m_manager->releaseById(kBlob));
    EXPECT_FALSE(isRegistered(kBlob));
    EXPECT_FALSE(m_manager->releaseById(kBlob));

    // Loaded again from the archive after the last release.
    Resource* again = acquire(kBlob, ResourceResult::Loaded);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(m_manager->release(again));
    EXPECT_EQ(again, nullptr);
}

// Walks ids through the whole path from id to entry to type to class. A failed acquisition must
// leave both a null pointer and no registration behind.
TEST_F(ResourceManagerTest, MakesTheClassOfEachEntrysTypeAndFailsCleanly) {
    ASSERT_TRUE(open(gameArchive()));
    struct Case {
        std::uint32_t id;
        ResourceResult result;
        std::uint32_t resourceClass;  // 0: nothing made
    };
    // The failing rows each break another step: a type without a class, a missing entry, a missing
    // bank item, a bank the index does not list (51), an alias past the three targets, a remap
    // subclass with nothing behind it, and id 0.
    const Case cases[] = {
        {kBlob, ResourceResult::Loaded, BlobResource::kTypeId},
        {kPackedBlob, ResourceResult::Loaded, BlobResource::kTypeId},
        {kTable, ResourceResult::Loaded, U32TableResource::kTypeId},
        {kText, ResourceResult::Loaded, StringResource::kTypeId},
        {kBank, ResourceResult::Loaded, BankResource::kTypeId},
        // Ids match the archive on their low 15 bits; the class bits make another id.
        {0x03000000 | kText, ResourceResult::Loaded, StringResource::kTypeId},
        {bankedId(kBank, 10), ResourceResult::Loaded, BlobResource::kTypeId},
        {bankedId(kBank, 11), ResourceResult::Loaded, StringResource::kTypeId},
        {kUnreadable, ResourceResult::Failed, 0},
        {kAbsent, ResourceResult::Failed, 0},
        {bankedId(kBank, 12), ResourceResult::Failed, 0},
        {bankedId(kBank + 1, 10), ResourceResult::Failed, 0},
        {aliasId(3), ResourceResult::Failed, 0},
        {remapId(RES_SUBCLASS_COMPOSITE, 0), ResourceResult::Failed, 0},
        {0, ResourceResult::Failed, 0},
    };
    for (const Case& c : cases) {
        Resource* resource = acquire(c.id, c.result);
        if (c.resourceClass == 0) {
            EXPECT_EQ(resource, nullptr);
            EXPECT_FALSE(isRegistered(c.id)) << std::hex << "id 0x" << c.id;
            continue;
        }
        ASSERT_NE(resource, nullptr);
        EXPECT_EQ(resource->typeId(), c.resourceClass) << std::hex << "id 0x" << c.id;
        EXPECT_EQ(resource->id(), c.id);
        EXPECT_NE(resource->payload(), nullptr);
        // Releasing matters for what follows: the packed blob is acquired again below and is
        // expected to be Loaded, not AlreadyLoaded.
        EXPECT_TRUE(m_manager->release(resource));
    }

    Resource* packed = acquire(kPackedBlob, ResourceResult::Loaded);
    EXPECT_EQ(bytesOf(packed), Bytes(3000, 0x3C));
    Resource* table = acquire(kTable, ResourceResult::Loaded);
    const U32Table* values = payloadOf<U32TableResource>(table);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->count(), 3u);
    // Index 2 is the last of {7, 8, 9}.
    EXPECT_EQ(values->get(2), 9u);
    EXPECT_EQ(textOf(acquire(bankedId(kBank, 11), ResourceResult::Loaded)), u"also banked");
    EXPECT_EQ(bytesOf(acquire(bankedId(kBank, 10), ResourceResult::Loaded)), ascii("banked"));
}

TEST_F(ResourceManagerTest, AliasesRegisterUnderTheirTarget) {
    ASSERT_TRUE(open(gameArchive()));
    EXPECT_EQ(m_manager->remapId(aliasId(2)), kText);
    // Three targets are listed, so index 3 resolves to 0, the id that never loads.
    EXPECT_EQ(m_manager->remapId(aliasId(3)), 0u);
    // Named and run-time ids are never decoded, whatever their class bits say.
    EXPECT_EQ(m_manager->remapId(ID_NAMED_FLAG | aliasId(0)), ID_NAMED_FLAG | aliasId(0));
    EXPECT_EQ(m_manager->remapId(ID_RUNTIME_FLAG | aliasId(0)), ID_RUNTIME_FLAG | aliasId(0));

    Resource* text = acquire(aliasId(2), ResourceResult::Loaded);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->id(), kText);
    EXPECT_EQ(textOf(text), u"unbanked");
    // The alias and its target share one resource, so this is the second reference to it, not a
    // second load.
    EXPECT_EQ(acquire(kText, ResourceResult::AlreadyLoaded), text);
    Resource* found = nullptr;
    EXPECT_TRUE(m_manager->find(aliasId(2), found));
    EXPECT_EQ(found, text);
    // Releasing goes by the id it is registered under.
    EXPECT_FALSE(m_manager->releaseById(aliasId(2)));
    // Two releases match the two acquisitions above; the find in between added nothing.
    EXPECT_TRUE(m_manager->releaseById(kText));
    EXPECT_TRUE(m_manager->releaseById(kText));
    EXPECT_FALSE(isRegistered(kText));
}

// The id of a text names no language. The bank is chosen when the text is loaded, so a change of
// language shows only in texts loaded after it.
TEST_F(ResourceManagerTest, TextsFollowTheCurrentLanguage) {
    ASSERT_TRUE(open(gameArchive()));
    const std::uint32_t title = TEXT_ID_BASE + kTitleText;
    Resource* english = acquire(title, ResourceResult::Loaded);
    EXPECT_EQ(textOf(english), u"Tessak");

    // A loaded text keeps its words until it is released.
    m_manager->setLanguage(1);
    EXPECT_EQ(textOf(acquire(title, ResourceResult::AlreadyLoaded)), u"Tessak");
    // The title was acquired twice, so it takes two releases before the next acquisition reads the
    // archive again, now from the German bank.
    m_manager->releaseById(title);
    m_manager->releaseById(title);
    EXPECT_EQ(textOf(acquire(title, ResourceResult::Loaded)), u"Tessak (de)");
    m_manager->releaseById(title);
    // A text the language lacks, and a language outside the table.
    acquire(TEXT_ID_BASE + 0x385, ResourceResult::Failed);
    m_manager->setLanguage(2);
    acquire(title, ResourceResult::Failed);
}

TEST_F(ResourceManagerTest, ShowsTextIdsInTheirPlaceWhenAsked) {
    ASSERT_TRUE(open(gameArchive()));
    // With this set, a text of the current language is made from its id instead of being read from
    // its bank.
    m_manager->m_showStringIds = true;
    // The literal is TEXT_ID_BASE + kTitleText written out; the text made from it is the same
    // number in eight lower-case hex digits.
    Resource* title = acquire(0x21FF03DB, ResourceResult::Loaded);
    EXPECT_EQ(title->typeId(), StringResource::kTypeId);
    EXPECT_EQ(textOf(title), u"0x21ff03db");
    // Even a text the language lacks shows its id; banked texts of another bank load as they are.
    EXPECT_EQ(textOf(acquire(TEXT_ID_BASE + 0x7FF, ResourceResult::Loaded)), u"0x21ff07ff");
    EXPECT_EQ(
        textOf(acquire(bankedId(kBank, 11) | RES_CLASS_TEXT << RES_ID_CLASS_SHIFT, ResourceResult::Loaded)),
        u"also banked");
    // Closing also resets the flag, so it has to be set again after a reopen.
    m_manager->close();
    EXPECT_FALSE(m_manager->m_showStringIds);
}

// A name becomes an id by hashing and setting ID_NAMED_FLAG. The archive has no entry for it, so
// the content comes from the stream in the record, or stays empty.
TEST_F(ResourceManagerTest, NamedIdsLoadFromTheCallersStream) {
    ASSERT_TRUE(open(gameArchive()));
    const Bytes bytes = ascii("made by code");
    MemoryInputStream stream;
    ASSERT_TRUE(stream.attach(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    Resource* made = nullptr;
    EXPECT_EQ(m_manager->acquireByName({TYPE_DATA_BLOB, &stream, "cache"}, made), ResourceResult::Loaded);
    EXPECT_EQ(bytesOf(made), bytes);
    EXPECT_EQ(made->id(), hashName("cache") | ID_NAMED_FLAG);
    Resource* found = nullptr;
    EXPECT_TRUE(m_manager->findByName("cache", found));
    EXPECT_EQ(found, made);

    // Without a stream the handler makes it empty; a wide name hashes as its narrow form.
    Resource* empty = nullptr;
    EXPECT_EQ(m_manager->acquireByWideName({TYPE_STRING, nullptr, u"empty"}, empty),
              ResourceResult::MadeEmpty);
    ASSERT_NE(empty, nullptr);
    // Registered by its wide name and found by the narrow one: both lead to the same id.
    EXPECT_TRUE(m_manager->findByName("empty", found));
    EXPECT_EQ(found, empty);
    // A type without a class makes nothing.
    Resource* none = nullptr;
    EXPECT_EQ(m_manager->acquireByName({kUnknownType, nullptr, "none"}, none), ResourceResult::Failed);
    EXPECT_EQ(none, nullptr);

    EXPECT_TRUE(m_manager->releaseByName("cache"));
    EXPECT_TRUE(m_manager->releaseByNameAlias("empty"));
    EXPECT_FALSE(m_manager->findByName("cache", found));
    // The failed acquisition above registered nothing, so there is nothing to release.
    EXPECT_FALSE(m_manager->releaseByName("none"));
}

TEST_F(ResourceManagerTest, BankedIdsGivenAStreamTakeTheCallersType) {
    ASSERT_TRUE(open(gameArchive()));
    const Bytes bytes = {'h', 0, 'i', 0};
    MemoryInputStream stream;
    ASSERT_TRUE(stream.attach(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    Resource* text = nullptr;
    // The archive calls item 10 a data blob, yet the caller's TYPE_STRING wins, and the four bytes
    // are read as two UTF-16 units, low byte first.
    EXPECT_EQ(m_manager->acquireByRecord({TYPE_STRING, &stream, bankedId(kBank, 10)}, text),
              ResourceResult::Loaded);
    EXPECT_EQ(textOf(text), u"hi");
    // An unbanked id keeps the archive's type, whatever the caller says.
    MemoryInputStream again;
    ASSERT_TRUE(again.attach(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    Resource* blob = nullptr;
    // Only the type comes from the archive here. The content is still the caller's four bytes, not
    // the "plain bytes" stored under this id.
    EXPECT_EQ(m_manager->acquireByRecord({TYPE_STRING, &again, kBlob}, blob), ResourceResult::Loaded);
    EXPECT_EQ(blob->typeId(), BlobResource::kTypeId);
    EXPECT_EQ(bytesOf(blob), bytes);
}

TEST_F(ResourceManagerTest, ListsStopAtTheirFirstZero) {
    ASSERT_TRUE(open(gameArchive()));
    // kText stands behind the zero, so its absence afterwards shows that the walk stopped there.
    const std::uint32_t ids[] = {kBlob, kTable, 0, kText};
    EXPECT_TRUE(m_manager->acquireIdList(ids));
    EXPECT_TRUE(isRegistered(kBlob));
    EXPECT_TRUE(isRegistered(kTable));
    EXPECT_FALSE(isRegistered(kText));
    const std::uint32_t empty[] = {0, kText};
    // Acquiring nothing counts as success, whereas a release list with nothing in it returns
    // false, as the end of this test shows.
    EXPECT_TRUE(m_manager->acquireIdList(empty));
    EXPECT_FALSE(isRegistered(kText));
    const std::uint32_t withAbsent[] = {kText, kAbsent, 0};
    // One failure makes the result false but undoes nothing: kText stays acquired, and the caller
    // still has to release it.
    EXPECT_FALSE(m_manager->acquireIdList(withAbsent));
    EXPECT_TRUE(isRegistered(kText));

    const ResourceNameRecord names[] = {{TYPE_DATA_BLOB, nullptr, "a"}, {TYPE_DATA_BLOB, nullptr, "b"}, {}};
    EXPECT_TRUE(m_manager->acquireNameList(names));
    // The empty record ends the list. The one behind it names an absent entry and would turn the
    // result false if it were reached.
    const ResourceRecord records[] = {
        {TYPE_DATA_BLOB, nullptr, ID_RUNTIME_FLAG | 1}, {}, {0, nullptr, kAbsent}};
    EXPECT_TRUE(m_manager->acquireRecordList(records));
    const ResourceWideNameRecord wide[] = {{kUnknownType, nullptr, u"c"}, {}};
    EXPECT_FALSE(m_manager->acquireWideNameList(wide));

    // The result of a release list is that of its last release.
    const std::uint32_t release[] = {kBlob, kTable, 0};
    EXPECT_TRUE(m_manager->releaseIdList(release));
    EXPECT_FALSE(isRegistered(kBlob));
    const std::uint32_t releaseAbsent[] = {kText, kAbsent};
    // kText is released although the call returns false, since only the absent id at the end sets
    // the result.
    EXPECT_FALSE(m_manager->releaseIdList(releaseAbsent));
    EXPECT_FALSE(isRegistered(kText));
    const std::uint32_t nothing[] = {0};
    EXPECT_FALSE(m_manager->releaseIdList(nothing));
}

TEST_F(ResourceManagerTest, DestroyingIgnoresTheCount) {
    ASSERT_TRUE(open(gameArchive()));
    acquire(kBlob, ResourceResult::Loaded);
    acquire(kBlob, ResourceResult::AlreadyLoaded);
    acquire(kTable, ResourceResult::Loaded);
    acquire(kText, ResourceResult::Loaded);
    // Two references are held at this point and the resource still goes at once. Pointers from
    // earlier acquisitions are dead after this, so the test keeps none.
    EXPECT_TRUE(m_manager->destroyById(kBlob));
    EXPECT_FALSE(isRegistered(kBlob));
    EXPECT_FALSE(m_manager->destroyById(kBlob));
    const std::uint32_t ids[] = {kTable, 0, kText};
    EXPECT_TRUE(m_manager->destroyIdList(ids));
    EXPECT_FALSE(isRegistered(kTable));
    EXPECT_TRUE(isRegistered(kText));
    // The rest goes with destroyAll (the leak checker would see anything left behind).
    acquire(kPackedBlob, ResourceResult::Loaded);
    // Takes both kText, which the zero in the list above spared, and the blob just acquired.
    EXPECT_TRUE(m_manager->destroyAll());
    EXPECT_FALSE(isRegistered(kText));
    EXPECT_FALSE(isRegistered(kPackedBlob));
}

// Two resources registered under one name: releasing the older must leave the newer findable,
// and must not leave the older one behind in the map once it is deleted.
TEST_F(ResourceManagerTest, TwoResourcesUnderOneIdLeaveOneAtATime) {
    ASSERT_TRUE(open(gameArchive()));
    const std::uint32_t id = resourceIdForName("sg_cache_surf_1");
    Resource* older = nullptr;
    Resource* newer = nullptr;
    // Without a stream the resource is made empty and added without asking whether the id is
    // taken, so the next call puts a second one under the same id. A lookup then gives the newer.
    EXPECT_EQ(loadAndAddResource(std::make_unique<BlobResource>(), id, nullptr, TYPE_DATA_BLOB, older),
              ResourceResult::MadeEmpty);
    EXPECT_EQ(loadAndAddResource(std::make_unique<BlobResource>(), id, nullptr, TYPE_DATA_BLOB, newer),
              ResourceResult::MadeEmpty);
    ASSERT_NE(older, nullptr);
    ASSERT_NE(newer, nullptr);
    Resource* found = nullptr;
    EXPECT_TRUE(m_manager->find(id, found));
    EXPECT_EQ(found, newer);

    // The release goes by the resource itself; going by its id would find the newer one and take
    // that instead.
    EXPECT_TRUE(m_manager->release(older));
    EXPECT_TRUE(m_manager->find(id, found));
    EXPECT_EQ(found, newer);
    EXPECT_TRUE(m_manager->release(newer));
    EXPECT_FALSE(m_manager->find(id, found));
}

TEST_F(ResourceManagerTest, ResourcesMadeByCodeAreRegisteredOnlyWhenTheyLoad) {
    ASSERT_TRUE(open(gameArchive()));
    Resource* added = nullptr;
    // An empty window fails the blob's read: nothing is registered and the resource is gone.
    InputStream empty;
    // The call takes ownership of the new resource whatever the outcome, so after a failure there
    // is nothing for the test to delete.
    EXPECT_EQ(loadAndAddResource(std::make_unique<BlobResource>(), resourceIdForName("x"), &empty,
                                 TYPE_DATA_BLOB, added),
              ResourceResult::Failed);
    EXPECT_EQ(added, nullptr);
    EXPECT_FALSE(isRegistered(resourceIdForName("x")));

    // Without an engine's manager nothing can be registered.
    auto manager = std::move(m_engine.m_resourceManager);
    EXPECT_EQ(loadAndAddResource(std::make_unique<BlobResource>(), resourceIdForName("y"), nullptr,
                                 TYPE_DATA_BLOB, added),
              ResourceResult::Failed);
    EXPECT_EQ(added, nullptr);
    m_engine.m_resourceManager = std::move(manager);

    // The manager refuses a second registration of its own resource.
    EXPECT_EQ(loadAndAddResource(std::make_unique<BlobResource>(), resourceIdForName("z"), nullptr,
                                 TYPE_DATA_BLOB, added),
              ResourceResult::MadeEmpty);
    // The refusal must also leave the count at 1; a second reference would keep the resource alive
    // after its only owner released it.
    EXPECT_FALSE(m_manager->add(*added));
    EXPECT_EQ(added->refCount(), 1);
}

// A resource registered by code although its load failed is loaded again by the next acquisition;
// if that fails too, the caller gets nothing (not a resource without its payload) and the count
// stays as it was.
TEST_F(ResourceManagerTest, AnUnloadedRegisteredResourceIsLoadedAgain) {
    ASSERT_TRUE(open(gameArchive()));
    // The two ids share the setup and part at the acquisition: the archive has content for kBlob
    // and none for kAbsent.
    for (const std::uint32_t id : {kBlob, kAbsent}) {
        auto resource = std::make_unique<BlobResource>();
        InputStream empty;
        ASSERT_EQ(resource->load(id, &empty, TYPE_DATA_BLOB), ResourceResult::Failed);
        ASSERT_TRUE(m_manager->add(*resource));
        // The manager deletes what is registered with it, so the unique_ptr must let go. This
        // happens only after add has succeeded; until then the pointer still owns the resource.
        Resource* held = resource.release();
        Resource* found = nullptr;
        EXPECT_FALSE(m_manager->find(id, found)) << "registered but not loaded";

        Resource* out = nullptr;
        // The null stream sends the load to the archive. For kBlob the registered object itself is
        // filled, and its count goes from 1 to 2; for kAbsent the load fails and the count stays
        // at 1.
        const ResourceResult result = m_manager->acquire(out, id, TYPE_DATA_BLOB, nullptr);
        if (id == kBlob) {
            EXPECT_EQ(result, ResourceResult::Loaded);
            EXPECT_EQ(out, held);
            EXPECT_EQ(held->refCount(), 2);
            EXPECT_EQ(bytesOf(out), ascii("plain bytes"));
        } else {
            EXPECT_EQ(result, ResourceResult::Failed);
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(held->refCount(), 1);
        }
    }
}

TEST_F(ResourceManagerTest, ReadsTheLanguageTablesOfTheIndex) {
    ASSERT_TRUE(open(gameArchive()));
    EXPECT_EQ(m_manager->m_remapCount, 3u);
    EXPECT_EQ(m_manager->m_remap, kAliasTargets);
    EXPECT_EQ(m_manager->m_languageCount, 2u);
    EXPECT_EQ(m_manager->m_bankCount, 1u);
    EXPECT_EQ(m_manager->m_bankIds, std::vector<std::uint32_t>{kBank});
    // Position i belongs to language i, the number setLanguage takes.
    EXPECT_EQ(m_manager->m_languageBankIds, (std::vector<std::uint32_t>{kEnglishTexts, kGermanTexts}));
}

// An index laid out by hand: no aliases, three languages with two-byte codes and 16-byte name
// fields (the first with a two-byte character, the second not UTF-8, the last too long for its
// field), and one other bank.
TEST_F(ResourceManagerTest, ReadsAHandWrittenIndex) {
    // clang-format off
    const Bytes index = {
        0, 0, 0, 0,                             // R = 0
        3, 0, 0, 0,                             // n = 3
        2, 0, 0, 0,                             // d = 2
        16, 0, 0, 0,                            // len = 16
        60, 0, 0, 0, 61, 0, 0, 0, 62, 0, 0, 0,  // text banks
        'e', 'n', 'd', 'e', 'f', 'r',           // codes
        'E', 'n', 'g', 'l', 0xC3, 0xAE, 's', 'h', 0, 0, 0, 0, 0, 0, 0, 0,
        'D', 'e', 'u', 't', 's', 'c', 'h', 0xFF, 0, 0, 0, 0, 0, 0, 0, 0,
        'F', 'r', 'a', 'n', 'c', 'a', 'i', 's', ' ', 'S', 'u', 'i', 's', 's', 'e', 's',
        1, 0, 0, 0, 70, 0, 0, 0,                // B = 1, bank 70
    };
    // clang-format on
    ASSERT_TRUE(open(archiveWithIndex(index)));
    EXPECT_EQ(m_manager->m_remapCount, 0u);
    ASSERT_EQ(m_manager->m_languageCount, 3u);
    EXPECT_EQ(m_manager->m_codeLength, 2u);
    EXPECT_EQ(m_manager->m_nameLength, 16u);
    // The codes lie end to end without separators, so language i starts at i * 2: "de" begins at
    // 2.
    EXPECT_EQ(std::string(m_manager->m_languageCodes.begin(), m_manager->m_languageCodes.end()), "endefr");
    // The names share one array with m_nameLength units for each. The string is built up to the
    // first zero unit, so each name has to end inside its own field.
    const auto name = [this](std::uint32_t i) {
        return std::u16string(m_manager->m_languageNames.data() + i * m_manager->m_nameLength);
    };
    // The character stored as C3 AE is one UTF-16 unit, so eight bytes become seven units.
    EXPECT_EQ(name(0), u"Engl\u00eesh");
    EXPECT_EQ(name(1), u"") << "a name that is not UTF-8 reads as empty";
    // All 16 bytes of the field are letters or spaces; the last gives way to the terminator, and
    // the final "s" is lost.
    EXPECT_EQ(name(2), u"Francais Suisse") << "at most fifteen units";
    EXPECT_EQ(m_manager->m_bankIds, std::vector<std::uint32_t>{70});
}

// An index that counts languages but gives no code length holds no language tables: the bank
// list follows at once, and no language is listed (there are no names or banks to show).
TEST_F(ResourceManagerTest, AnIndexWithoutCodesListsNoLanguages) {
    const Bytes index = {
        1, 0, 0, 0, 40, 0, 0, 0,  // R = 1: alias 0 is entry 40
        2, 0, 0, 0,               // n = 2
        0, 0, 0, 0,               // d = 0
        8, 0, 0, 0,               // len = 8
        1, 0, 0, 0, 70, 0, 0, 0,  // B = 1, bank 70
    };
    ASSERT_TRUE(open(archiveWithIndex(index)));
    // The index says 2, but the count is reported as 0, so code that loops over the languages
    // never reaches into the empty tables.
    EXPECT_EQ(m_manager->m_languageCount, 0u);
    EXPECT_TRUE(m_manager->m_languageNames.empty());
    // Bank 70 comes out right only if nothing is skipped for the two languages on the way to the
    // bank list.
    EXPECT_EQ(m_manager->m_bankIds, std::vector<std::uint32_t>{70});
    acquire(TEXT_ID_BASE + kTitleText, ResourceResult::Failed);
    EXPECT_EQ(bytesOf(acquire(aliasId(0), ResourceResult::Loaded)), ascii("plain bytes"));
}

TEST_F(ResourceManagerTest, ADamagedIndexLeavesTheManagerClosed) {
    // Five zero fields, 20 bytes: the alias count, the three language fields and the bank count.
    // Anything shorter cannot be an index.
    const Bytes noLanguages(5 * sizeof(std::uint32_t), 0);
    ASSERT_TRUE(open(archiveWithIndex(noLanguages))) << "the smallest index";
    struct Case {
        const char* what;
        Bytes index;
    };
    // The counts are chosen to mislead 32-bit sums. In the language row a record takes 4 + 2 +
    // 65535 = 65541 bytes, and 65535 of them make 4295229435, which would wrap to 262139. The bank
    // row promises two ids and holds one.
    const Case cases[] = {
        {"cut short", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"alias count past the end", {0xF0, 0xFF, 0xFF, 0xFF}},
        {"language tables past the end",
         {0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0}},
        {"bank list cut", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 70, 0, 0, 0}},
        // A bank id, a code and a name of 0xFFFFFFFC bytes would be a 4-byte record in 32 bits.
        {"record size past 32 bits",
         {0, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 0xFC, 0xFF, 0xFF, 0xFF, 60, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(open(archiveWithIndex(c.index))) << c.what;
        // The archive behind it has this blob, so the failure comes from the manager, which must
        // not go on with tables from the good index opened before.
        acquire(kBlob, ResourceResult::Failed);
    }
    ArchiveWriter withoutIndex;
    withoutIndex.add(kBlob, TYPE_DATA_BLOB, ascii("plain bytes"));
    // An archive without any index entry is refused as well, even though its other entries are
    // whole.
    EXPECT_FALSE(open(withoutIndex.build()));
}

// The archive borrows the manager's bank tables; once the manager closes, a banked id must fail
// there rather than read tables that were freed.
TEST_F(ResourceManagerTest, ClosingTakesTheBankTablesBackFromTheArchive) {
    ASSERT_TRUE(open(gameArchive()));
    acquire(kBlob, ResourceResult::Loaded);
    // Closing also drops the blob acquired above although its reference was never released, so
    // pointers to resources must not be used past this call.
    m_manager->close();
    EXPECT_FALSE(isRegistered(kBlob));
    InputStream window;
    EXPECT_FALSE(m_archive.openResource(TEXT_ID_BASE + kTitleText, window));
    EXPECT_FALSE(m_archive.openResource(bankedId(kBank, 10), window));
    // The archive itself stays open: a plain entry needs no bank table and still opens.
    EXPECT_TRUE(m_archive.openResource(kBlob, window));
}

}  // namespace
