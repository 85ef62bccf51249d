/*
 * Checks the CRC service against a fixed check value and then against a slow bitwise reference
 * over generated data. The service is fetched through getCrc32Service(), so the engine must be up,
 * which the fixture sees to.
 */
#include "core/io/crc32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/io/file_fixture.h"

namespace {

// The CRC one bit at a time, straight from its definition, as the reference for the table.
std::uint32_t bitwiseCrc(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::uint8_t b : bytes) {
        // The register shifts left, so each byte enters at the top and its highest bit is handled
        // first.
        crc ^= std::uint32_t{b} << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000) != 0 ? (crc << 1) ^ 0x04C11DB7 : crc << 1;
    }
    return ~crc;
}

using Crc32Test = FileTest;

TEST_F(Crc32Test, MatchesTheCheckValueAndTheDefinition) {
    Crc32Service* crc = getCrc32Service();
    ASSERT_NE(crc, nullptr);
    EXPECT_EQ(getCrc32Service(), crc) << "one service, found again in the registry";

    const std::string check = "123456789";
    EXPECT_EQ(crc->compute({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}), 0xFC891918u);
    // With no bytes the all-ones start value is just inverted, giving 0.
    EXPECT_EQ(crc->compute({}), 0u);

    std::vector<std::uint8_t> data;
    std::uint32_t state = 1;
    for (std::size_t size : {1u, 2u, 255u, 7584u}) {
        data.resize(size);
        for (auto& b : data) b = static_cast<std::uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
        EXPECT_EQ(crc->compute(data), bitwiseCrc(data)) << size << " bytes";
    }
}

}  // namespace
