#include "core/io/crc32.h"

namespace {

// The published check value of these parameters: the CRC of the nine bytes "123456789".
constexpr std::uint8_t kCheckInput[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
constexpr std::uint32_t kCheckValue = 0xFC891918;
static_assert(Crc32Service::computeWithTable(Crc32Service::buildTable(), kCheckInput) == kCheckValue);

constexpr std::size_t kBuiltMarker = 1;

}  // namespace

Crc32Service::Crc32Service() : Service(SERVICE_CRC32) {}

std::uint32_t Crc32Service::compute(std::span<const std::uint8_t> bytes) {
    if (m_table[kBuiltMarker] == 0) m_table = buildTable();
    return computeWithTable(m_table, bytes);
}

Crc32Service* getCrc32Service() {
    return findOrCreateService<Crc32Service>(SERVICE_CRC32);
}
