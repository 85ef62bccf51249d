// The decimal conversion both configuration readers use for their numbers.
#pragma once

#include <cstdint>
#include <string_view>

// Leading blanks, an optional sign and the digits up to the first other character; 0 when there
// are none. A number beyond the 32-bit range reads as the nearest end of it.
std::int32_t parseDecimalValue(std::string_view text);
