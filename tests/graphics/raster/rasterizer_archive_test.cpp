// The span programs the renderer asks tessak.big for: each built-in set and its two records are
// there with the types the renderer loads them by, and every set finds a record for each source
// format drawImage turns (r5g6b5 and 256-colour) by the keys drawImage asks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/io/memory_input_stream.h"
#include "core/resources/archive_fixture.h"
#include "graphics/raster/span_program.h"

namespace {

struct BuiltinSet {
    std::uint32_t set;
    std::uint32_t records[2];
};
constexpr BuiltinSet SETS[] = {{0x398, {0x3F5, 0x3AA}}, {0x3F6, {0x3EE, 0x3CB}}, {0x3D5, {0x3DA, 0x386}}};
constexpr std::uint32_t R5G6B5 = 0x021302;
constexpr std::uint32_t P256 = 0x348301;

Bytes packedArchive() {
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    std::ifstream in(folder / "tessak.big", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using RasterizerArchiveTest = ArchiveTest;

TEST_F(RasterizerArchiveTest, BuiltinSpanSetsFindARecordForEachTurnedSourceFormat) {
    ASSERT_TRUE(openArchive(packedArchive()));
    for (const BuiltinSet& builtin : SETS) {
        SCOPED_TRACE(builtin.set);
        SpanProgramSet set;
        const auto load = [&](std::uint32_t id, std::uint32_t type) {
            EXPECT_EQ(m_archive.entryType(id), type);
            const EntryRead entry = read(id);
            ASSERT_TRUE(entry.opened && !entry.error);
            MemoryInputStream stream;
            ASSERT_TRUE(stream.attach(entry.bytes.data(), static_cast<std::uint32_t>(entry.bytes.size())));
            EXPECT_TRUE(set.load(stream, type));
        };
        load(builtin.set, TYPE_SPAN_PROGRAM_SET);
        for (std::uint32_t record : builtin.records) load(record, RES_TYPE_SPAN_PROGRAM);
        ASSERT_TRUE(set.find(R5G6B5, R5G6B5, 2, 0, -1, 0));
        EXPECT_EQ(set.selected(), set.record(0));
        ASSERT_TRUE(set.find(R5G6B5, P256, 2, 0, -1, 0));
        EXPECT_EQ(set.selected(), set.record(1));
        EXPECT_EQ(set.selected()->header().fillMode, 3u);
    }
}

}  // namespace
