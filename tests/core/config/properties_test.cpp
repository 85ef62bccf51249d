/*
 * Checks a table of name and value pairs read from manifest text, and the service that holds one
 * such table for the engine. Texts are fed through in-memory streams, and lookups by name then
 * return strings, integers or switches. Another test loads the packer's own output, so writer and
 * reader are held to the same format. The service tests follow one instance from its first request
 * to its deletion.
 */
#include "core/config/properties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io/byte_source.h"
#include "core/io/memory_input_stream.h"
#include "core/runtime/runtime_fixture.h"
#include "pack/writers/properties_writer.h"

namespace {

ByteSource bytesOf(const std::string& text) {
    return ByteSource(std::vector<std::uint8_t>(text.begin(), text.end()));
}

PropertyTable tableOf(const std::string& text) {
    PropertyTable table;
    // A named object, because load reads from the stream and moves it forward.
    ByteSource source = bytesOf(text);
    EXPECT_EQ(table.load(source), 0);
    return table;
}

// Each line aims at one rule. A comment needs '#' or '!' as the very first character of the line.
// An '=' separates even when a ':' stands before it, so "a:b = c" defines "a:b"; a ':' separates
// only where there is no '='. Lines without a name, a value or a separator define nothing.
const char kManifest[] =
    "# a comment\n"
    "! another = comment\n"
    "\n"
    "Orv-Softkey-Reverse = true\n"
    "Orv-Softkey-Reverse = false\n"
    "Orv-Softkey-Offset: 12abc\n"
    "url=http://example.org:80/x\n"
    "a:b = c\n"
    "  # spaced = defines a name\n"
    "   #spaced without a separator\n"
    "novalue=\n"
    "=noname\n"
    ":\n"
    "\t padded \t = \t value \f\n"
    "last=no line end";

TEST(PropertyTable, ReadsDefinitionsAndSkipsTheRest) {
    const PropertyTable table = tableOf(kManifest);
    struct Expected {
        const char* name;
        const char* value;  // null: not defined
    };
    const Expected cases[] = {
        {"Orv-Softkey-Reverse", "true"},  // the first definition wins
        {"Orv-Softkey-Offset", "12abc"},
        {"url", "http://example.org:80/x"},  // the first '=' separates, the colons stay
        {"a:b", "c"},
        {"# spaced", "defines a name"},  // a '#' after blanks does not open a comment
        {"# a comment", nullptr},
        {"! another", nullptr},
        {"novalue", nullptr},
        {"", nullptr},
        {"padded", "value"},
        {"last", "no line end"},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.value == nullptr) {
            EXPECT_EQ(table.getString(c.name), nullptr);
        } else {
            EXPECT_STREQ(table.getString(c.name), c.value);
        }
    }
    // Seven different names remain, as the repeated Orv-Softkey-Reverse counts once.
    EXPECT_EQ(table.count(), 7);
    // A null name is answered like an unknown one.
    EXPECT_EQ(table.getString(nullptr), nullptr);
}

TEST(PropertyTable, CrLfReadsAsLf) {
    std::string crlf;
    for (char c : std::string(kManifest)) {
        // The carriage return goes in front of each line feed, so it ends up at the end of the
        // line, where it must be trimmed with the blanks.
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    const PropertyTable lf = tableOf(kManifest);
    const PropertyTable dos = tableOf(crlf);
    ASSERT_EQ(dos.count(), lf.count());
    for (const char* name : {"Orv-Softkey-Reverse", "url", "a:b", "# spaced", "padded", "last"}) {
        EXPECT_STREQ(dos.getString(name), lf.getString(name)) << name;
    }
}

TEST(PropertyTable, IntegerAndSwitchLookups) {
    const PropertyTable table = tableOf(
        "offset=12abc\nnegative=-7\nletters=abc\nhuge=99999999999\n"
        "on=true\nshout=TRUE\nyes=yes\nspaced=true x\n");
    // Reading stops at the first character that is no digit.
    EXPECT_EQ(table.getInt("offset"), 12);
    EXPECT_EQ(table.getInt("negative"), -7);
    EXPECT_EQ(table.getInt("letters"), 0);
    // A value too large is held at the 32-bit maximum and does not wrap.
    EXPECT_EQ(table.getInt("huge"), 2147483647);
    // An absent name gives 0, just as letters do, so getInt alone cannot tell the two apart.
    EXPECT_EQ(table.getInt("absent"), 0);
    EXPECT_TRUE(table.getBool("on"));
    // Case does not matter, but the whole value must be the word: "true x" is false, and so is
    // "yes".
    EXPECT_TRUE(table.getBool("shout"));
    EXPECT_FALSE(table.getBool("yes"));
    EXPECT_FALSE(table.getBool("spaced"));
    EXPECT_FALSE(table.getBool("absent"));
}

TEST(PropertyTable, LoadReplacesAndAddRefusesRepeats) {
    PropertyTable table;
    EXPECT_TRUE(table.add("name", "one"));
    // The first definition stays. An empty name and a null value are refused too.
    EXPECT_FALSE(table.add("name", "two"));
    EXPECT_FALSE(table.add("", "x"));
    EXPECT_FALSE(table.add("x", nullptr));
    // Lookup goes by the hash of the name; the first accepted entry has index 0, and the refused
    // calls added none.
    EXPECT_EQ(table.indexOf(hashName("name")), 0);

    ByteSource source = bytesOf("other=1\n");
    table.load(source);
    // Loading empties the table first, so entries added by hand do not survive it.
    EXPECT_EQ(table.getString("name"), nullptr);
    EXPECT_EQ(table.getInt("other"), 1);
    EXPECT_EQ(table.typeId(), TYPE_PROPERTY_TABLE);
}

TEST(PropertyTable, ReadLineStopsAtEachLineFeed) {
    ByteSource source = bytesOf("ab\r\n\ncd");
    NarrowString line;
    PropertyTable::readLine(source, line);
    // The line feed is consumed but not returned, while the carriage return is kept. Removing it
    // is left to the caller.
    EXPECT_STREQ(line.chars(), "ab\r");
    PropertyTable::readLine(source, line);
    // An empty line replaces the previous content, so the same string can be reused for each call.
    EXPECT_EQ(line.length(), 0);
    PropertyTable::readLine(source, line);
    // The last line ends with the stream and needs no line feed.
    EXPECT_STREQ(line.chars(), "cd");
    EXPECT_EQ(source.remaining(), 0u);
}

// The archive's copy of the manifest, as the packer writes it.
TEST(PropertyTable, ReadsTheArchiveCopyAsThePackerWritesIt) {
    const std::vector<pack::Property> properties = {
        {PROPERTY_TEST_LOCALISATION, "true"},
        {PROPERTY_SOFTKEY_REVERSE, "false"},
        {PROPERTY_SOFTKEY_OFFSET, "4"},
        {"url", "http://example.org:80/x"},
    };
    const std::optional<pack::Bytes> bytes = pack::propertiesText(properties);
    // Stops here if the packer refused the properties, because the lines below dereference the
    // result.
    ASSERT_TRUE(bytes.has_value());
    MemoryInputStream stream;
    ASSERT_TRUE(stream.attach(bytes->data(), static_cast<std::uint32_t>(bytes->size())));
    PropertyTable table;
    table.load(stream);
    // All four come back, and the colons in the address do not split its value.
    EXPECT_EQ(table.count(), 4);
    EXPECT_TRUE(table.getBool(PROPERTY_TEST_LOCALISATION));
    EXPECT_FALSE(table.getBool(PROPERTY_SOFTKEY_REVERSE));
    EXPECT_EQ(table.getInt(PROPERTY_SOFTKEY_OFFSET), 4);
    EXPECT_STREQ(table.getString("url"), "http://example.org:80/x");
}

using PropertiesServiceTest = RuntimeTest;

TEST_F(PropertiesServiceTest, MadeOnceAndRegisteredUnderItsId) {
    PropertiesService* service = getPropertiesService();
    ASSERT_NE(service, nullptr);
    // The first call made the service; later ones must return that same object.
    EXPECT_EQ(getPropertiesService(), service);
    EXPECT_EQ(findService(SERVICE_PROPERTIES), service);
    EXPECT_EQ(service->typeId(), SERVICE_PROPERTIES);
    EXPECT_EQ(service->m_table.count(), 0);
    // Deleting the service also takes it out of the registry, so a later lookup gives null and not
    // a dangling pointer.
    delete service;
    EXPECT_EQ(findService(SERVICE_PROPERTIES), nullptr);
}

// A plain TEST without the runtime fixture, so no engine exists when the accessor is called. It
// must return null and not create a service.
TEST(PropertiesServiceAccessor, NullWithoutAnEngine) {
    EXPECT_EQ(getPropertiesService(), nullptr);
}

}  // namespace
