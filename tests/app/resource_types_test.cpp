/*
 * Checks how packed entries become resource objects: a type code picks the class, and load fills
 * that object's payload from a stream. Most tests load a resource directly from a few hand-written
 * bytes and then inspect the payload. They separate three outcomes: a readable stream gives
 * Loaded, a null stream gives MadeEmpty with a usable empty payload, and a stream that cannot be
 * read gives Failed with no payload. The last tests reach the same type table through the factory
 * service, which needs an engine to exist.
 */
#include "app/resource_types.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/sound_resource.h"
#include "core/io/file_fixture.h"
#include "core/io/memory_input_stream.h"
#include "core/resources/typed_resources.h"
#include "graphics/codecs/image_decoder.h"
#include "graphics/raster/span_program.h"
#include "graphics/raster/span_program_resource.h"
#include "pack/writers/bank_writer.h"
#include "pack/writers/bytes.h"

namespace {

constexpr std::uint32_t kId = 77;
// No class is made for a type the table does not list.
constexpr std::uint32_t kUnknownType = 0x12345678;

// A stream over bytes the test keeps.
class ByteStream {
public:
    // The bytes are moved into the member before the stream is attached, so the stream points at
    // storage this object owns. The object must therefore outlive every use of the stream.
    explicit ByteStream(Bytes bytes) : m_bytes(std::move(bytes)) {
        m_stream.attach(m_bytes.data(), static_cast<std::uint32_t>(m_bytes.size()));
    }
    InputStream* get() { return &m_stream; }

private:
    // Declared before the stream that reads from it, so it is destroyed after it.
    Bytes m_bytes;
    MemoryInputStream m_stream;
};

TEST(ResourceTypes, EachTypeMakesItsClass) {
    // One row of the expected mapping. Zero works as the mark for no class, so the loop can tell a
    // type that must be refused from one that must be made.
    struct Case {
        std::uint32_t type;
        std::uint32_t resourceClass;  // 0: no class reads it
    };
    // Several types share a class, for instance every sound format gives SoundResource. The last
    // three rows must give nothing: an unlisted type, PNG, and type zero.
    const Case cases[] = {
        {TYPE_DATA_BLOB, BlobResource::kTypeId},
        {RES_TYPE_SPAN_PROGRAM, BlobResource::kTypeId},
        {TYPE_RESOURCE_BANK, BankResource::kTypeId},
        {RES_TYPE_RESOURCE_BANK_ALT, BankResource::kTypeId},
        {RES_TYPE_U32_TABLE, U32TableResource::kTypeId},
        {TYPE_STRING, StringResource::kTypeId},
        {RES_TYPE_UTF8_STRING, StringResource::kTypeId},
        {TYPE_SOUND_DATA, SoundResource::kTypeId},
        {RES_TYPE_SOUND_STORED_A, SoundResource::kTypeId},
        {RES_TYPE_SOUND_STORED_B, SoundResource::kTypeId},
        {RES_TYPE_SOUND_STORED_C, SoundResource::kTypeId},
        {RES_TYPE_OGG_VORBIS, SoundResource::kTypeId},
        {RES_TYPE_IMA_ADPCM, SoundResource::kTypeId},
        {RES_TYPE_SOUND_STORED_D, SoundResource::kTypeId},
        {RES_TYPE_WAV, SoundResource::kTypeId},
        {RES_TYPE_PCM16, SoundResource::kTypeId},
        {TYPE_SPAN_PROGRAM_SET, SpanProgramSetResource::kTypeId},
        {kUnknownType, 0},
        {RES_TYPE_PNG, 0},
        {0, 0},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<Resource> resource = createResource(c.type);
        if (c.resourceClass == 0) {
            EXPECT_EQ(resource, nullptr) << std::hex << c.type;
            continue;
        }
        ASSERT_NE(resource, nullptr) << std::hex << c.type;
        EXPECT_EQ(resource->typeId(), c.resourceClass);
        // A new resource is blank: it has no id until load gives it one, no references and no
        // payload.
        EXPECT_EQ(resource->id(), 0u);
        EXPECT_EQ(resource->refCount(), 0);
        EXPECT_EQ(resource->payload(), nullptr);
        EXPECT_EQ(resource->memorySize(), 0u);

        // Without a stream every class makes an empty payload.
        EXPECT_EQ(resource->load(kId, nullptr, c.type), ResourceResult::MadeEmpty) << std::hex << c.type;
        EXPECT_EQ(resource->id(), kId);
        // An empty payload still counts as loaded, so callers get a valid object and not null.
        EXPECT_TRUE(resource->isLoaded());
        EXPECT_NE(resource->payload(), nullptr);
        resource->releasePayload();
        EXPECT_EQ(resource->payload(), nullptr);
        EXPECT_EQ(resource->memorySize(), 0u);
    }
}

// One blob is loaded three times in a row, so the test also shows that each load replaces what the
// one before it left, a failure included.
TEST(ResourceTypes, BlobsTakeTheWholeStreamAndFailEmpty) {
    BlobResource blob;
    ByteStream bytes({1, 2, 3, 4, 5});
    EXPECT_EQ(blob.load(kId, bytes.get(), RES_TYPE_SPAN_PROGRAM), ResourceResult::Loaded);
    ASSERT_NE(blob.get(), nullptr);
    EXPECT_EQ(Bytes(blob.get()->data(), blob.get()->data() + blob.get()->size()), (Bytes{1, 2, 3, 4, 5}));
    // The blob keeps the type it was loaded as, since one class serves more than one type.
    EXPECT_EQ(blob.get()->resourceType(), RES_TYPE_SPAN_PROGRAM);
    // The size counts the object as well as its content: five bytes plus the DataBlob itself.
    EXPECT_EQ(blob.memorySize(), 5u + sizeof(DataBlob));

    // A window onto the first two bytes of a longer stream reads exactly those.
    ByteStream longer({9, 8, 7, 6});
    InputStream window;
    ASSERT_TRUE(window.openWindow(longer.get(), 2));
    EXPECT_EQ(blob.load(kId, &window, TYPE_DATA_BLOB), ResourceResult::Loaded);
    EXPECT_EQ(blob.get()->size(), 2u);
    EXPECT_EQ(blob.get()->data()[1], 8);

    // A stream that was never opened is a failure, unlike the null stream, which makes an empty
    // payload. The two bytes held from the load before are gone as well.
    InputStream nothing;
    EXPECT_EQ(blob.load(kId, &nothing, TYPE_DATA_BLOB), ResourceResult::Failed);
    EXPECT_EQ(blob.get(), nullptr);
    EXPECT_FALSE(blob.isLoaded());
}

TEST(ResourceTypes, TextsTablesAndBanksReadTheirPayloads) {
    StringResource text;
    // The byte 0xFF never occurs in valid UTF-8.
    ByteStream invalidUtf8({'a', 0xFF});
    EXPECT_EQ(text.load(kId, invalidUtf8.get(), RES_TYPE_UTF8_STRING), ResourceResult::Loaded);
    EXPECT_TRUE(text.get()->isEmpty()) << "invalid UTF-8 loads, as an empty text";
    // Four bytes give two UTF-16 units, low byte first.
    ByteStream utf16({'o', 0, 'k', 0});
    EXPECT_EQ(text.load(kId, utf16.get(), TYPE_STRING), ResourceResult::Loaded);
    EXPECT_EQ(std::u16string(text.get()->chars()), u"ok");
    EXPECT_EQ(text.memorySize(), (2u + 2u) * 2u);
    // The same kind of bytes would read as UTF-16, so it is the type that makes a text refuse
    // them.
    ByteStream wrongType({'o', 0});
    EXPECT_EQ(text.load(kId, wrongType.get(), TYPE_DATA_BLOB), ResourceResult::Failed);

    U32TableResource table;
    Bytes tableBytes;
    // The layout is a 16-bit count followed by that many 32-bit values, here 2 + 2 * 4 = 10 bytes.
    pack::putU16(tableBytes, 2);
    pack::putU32(tableBytes, 0xDEADBEEF);
    pack::putU32(tableBytes, 5);
    ByteStream tableStream(tableBytes);
    EXPECT_EQ(table.load(kId, tableStream.get(), RES_TYPE_U32_TABLE), ResourceResult::Loaded);
    EXPECT_EQ(table.get()->count(), 2u);
    EXPECT_EQ(table.get()->get(0), 0xDEADBEEFu);
    // The count says three values, which need 12 bytes, but only four follow. The load fails; it
    // does not return a shorter table.
    ByteStream shortTable({3, 0, 1, 0, 0, 0});
    EXPECT_EQ(table.load(kId, shortTable.get(), RES_TYPE_U32_TABLE), ResourceResult::Failed);

    pack::BankWriter writer;
    ASSERT_TRUE(writer.add(10, TYPE_DATA_BLOB, {'x', 'y'}));
    ASSERT_TRUE(writer.add(11, TYPE_STRING, {'z', 0}));
    const std::optional<Bytes> bankBytes = writer.build(BANK_FLAG_TYPES);
    ASSERT_TRUE(bankBytes);
    BankResource bank;
    ByteStream bankStream(*bankBytes);
    // Any type: banks read the same way.
    EXPECT_EQ(bank.load(kId, bankStream.get(), 0), ResourceResult::Loaded);
    const ResourceBank* held = bank.get();
    ASSERT_NE(held->data(), nullptr);
    EXPECT_EQ(held->itemType(11), TYPE_STRING);
    // Items start with their entry header; the offset points into the data held in memory.
    const std::uint8_t* item = held->data() + held->itemOffset(10);
    // The item's size includes its header, so skipping the header and stopping at the full size
    // leaves just the two content bytes.
    EXPECT_EQ(Bytes(item + ENTRY_HEADER_MIN_SIZE, item + held->itemSize(10)), (Bytes{'x', 'y'}));
}

TEST(ResourceTypes, SpanProgramSetsReadTheirOwnEntry) {
    const std::unique_ptr<Resource> resource = createResource(TYPE_SPAN_PROGRAM_SET);
    ASSERT_NE(resource, nullptr);
    // Three header bytes, then the set's blob.
    ByteStream entry({1, 2, 3, 'a', 'b'});
    EXPECT_EQ(resource->load(kId, entry.get(), TYPE_SPAN_PROGRAM_SET), ResourceResult::Loaded);
    // The factory function returns the base class, so payloadOf is needed to reach the set.
    const SpanProgramSet* set = payloadOf<SpanProgramSetResource>(resource.get());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->getKind(), SPAN_PROGRAM_SET_KIND);
    EXPECT_EQ(set->getMode(), SPAN_PROGRAM_SET_LOADED);
    // The blob starts after the header: of five bytes, the last two remain.
    EXPECT_EQ(Bytes(set->blob().begin(), set->blob().end()), (Bytes{'a', 'b'}));

    InputStream nothing;
    EXPECT_EQ(resource->load(kId, &nothing, TYPE_SPAN_PROGRAM_SET), ResourceResult::Failed);
    EXPECT_EQ(resource->payload(), nullptr);
}

TEST(ResourceTypes, PayloadOfChecksTheClass) {
    BlobResource blob;
    // The empty load matters: the blob now has a payload, so the null for StringResource below
    // comes from the class check and not from a missing payload.
    ASSERT_EQ(blob.load(kId, nullptr, TYPE_DATA_BLOB), ResourceResult::MadeEmpty);
    EXPECT_EQ(payloadOf<BlobResource>(&blob), blob.get());
    EXPECT_EQ(payloadOf<StringResource>(&blob), nullptr);
    EXPECT_EQ(payloadOf<StringResource>(nullptr), nullptr);
}

// The factory registers itself as a service, so its test runs on FileTest's set-up; the plain test
// at the end shows the result without an engine.
class ResourceFactoryTest : public FileTest {};

TEST_F(ResourceFactoryTest, TheFactoryIsAServiceOverTheTable) {
    ResourceHandlerFactory* factory = getResourceHandlerFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(findService(SERVICE_RESOURCE_HANDLER_FACTORY), factory);
    EXPECT_EQ(getResourceHandlerFactory(), factory);
    std::unique_ptr<Resource> made;
    EXPECT_TRUE(factory->create(RES_TYPE_UTF8_STRING, made));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->typeId(), StringResource::kTypeId);
    // A refused type also clears the caller's pointer, so the text made just before is destroyed
    // and cannot be mistaken for the result.
    EXPECT_FALSE(factory->create(RES_TYPE_PNG, made));
    EXPECT_EQ(made, nullptr);

    // Deleted with the services, it is made again on the next use.
    delete factory;
    // Deleting the factory takes it out of the registry, so no lookup returns a dangling pointer.
    EXPECT_EQ(findService(SERVICE_RESOURCE_HANDLER_FACTORY), nullptr);
    EXPECT_NE(getResourceHandlerFactory(), nullptr);
}

// With no engine there is nowhere to register the service, so the caller gets null and must be
// ready for it.
TEST(ResourceFactory, NoEngineNoFactory) {
    EXPECT_EQ(getResourceHandlerFactory(), nullptr);
}

}  // namespace
