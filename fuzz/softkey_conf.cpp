// "softkey.conf" lies beside the program where anyone can edit it: any bytes must read without
// harm, touching nothing but the four label positions, and the same file written with CR LF line
// ends must read exactly as it does with LF.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/config/device_config.h"
#include "line_ends.h"

namespace {

std::array<std::int32_t, SOFTKEY_POSITION_COUNT> read(const std::vector<std::uint8_t>& text) {
    DeviceOptions options;
    parseSoftkeyConfig(text, options);
    if (options.m_tickDelay != DEFAULT_TICK_DELAY_MS || options.m_keyMap != nullptr) std::abort();
    return options.m_softkeyX;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> text(data, data + size);
    if (read(text) != read(withCrLf(text))) std::abort();
    return 0;
}
