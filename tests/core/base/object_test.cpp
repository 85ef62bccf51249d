/*
 * Checks that an object reports the type id stored by its constructors, and that names hash to
 * fixed values in narrow and wide form.
 */
#include "core/base/object.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(Object, CarriesTheIdOfItsMostDerivedClass) {
    // A derived class that sets no id of its own keeps the one from Object.
    struct Plain : Object {};
    constexpr std::uint32_t kOwnId = 0x12345678;
    struct Own : Object {
        // Base constructors run first, so the most derived assignment is the one that stays.
        Own() { m_typeId = kOwnId; }
    };
    EXPECT_EQ(Plain().typeId(), TYPE_OBJECT);
    const Own own;
    const Object& base = own;
    EXPECT_EQ(base.typeId(), kOwnId);
}

TEST(HashName, MatchesValuesWorkedByHand) {
    struct Case {
        const char* name;
        bool foldCase;
        std::uint32_t hash;
    };
    const Case cases[] = {
        {"", false, 0},
        {"", true, 0},
        {"abc", false, 0x5743},
        {"ABC", false, 0x7563},
        {"ABC", true, 0x5743},
        {"\xE9", false, 0xFFFFFFF9},                   // bytes of 0x80 and above enter sign-extended
        {"Caf\xC9", true, 0xFFFDA8A9},                 // only ASCII capitals fold
        {"triplePortraitSurface", false, 0x13827D41},  // long enough for bits to rotate round
    };
    for (const Case& c : cases) EXPECT_EQ(hashName(c.name, c.foldCase), c.hash) << '"' << c.name << '"';
    EXPECT_EQ(hashName(nullptr), 0u);
}

TEST(HashName, NamedIds) {
    // An id is the name's hash with the flag or-ed in, so hashes that differ only in the flag's
    // bits give the same id.
    EXPECT_EQ(hashName("GameApp") | ID_NAMED_FLAG, 0xB17B1670u);
    EXPECT_EQ(hashName("Graphics") | ID_NAMED_FLAG, 0x8466EF4Fu);
}

TEST(HashName, WideNamesHashAsTheirNarrowForm) {
    EXPECT_EQ(hashNameWide(u"GameApp"), hashName("GameApp"));
    EXPECT_EQ(hashNameWide(u"ABC", true), 0x5743u);
    EXPECT_EQ(hashNameWide(u"\u00E9"), 0xFFFFFFF9u);
    // Names that differ only in such units therefore hash alike.
    EXPECT_EQ(hashNameWide(u"\u20AC"), hashName("?")) << "a unit outside the code page narrows to '?'";
    EXPECT_EQ(hashNameWide(u""), 0u);
    EXPECT_EQ(hashNameWide(nullptr), 0u);
}

}  // namespace
