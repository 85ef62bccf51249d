#include "core/base/object.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/base/code_page.h"

namespace {

constexpr std::uint32_t kCaseFoldOffset = 'a' - 'A';
constexpr unsigned kRotateBits = 4;
constexpr unsigned kWordBits = 32;

std::uint32_t hashBytes(const char* name, std::size_t length, bool foldCase) {
    std::uint32_t h = static_cast<std::uint32_t>(length);
    for (std::size_t i = 0; i < length; ++i) {
        // Bytes of 0x80 and above enter sign-extended, as the name hash always did.
        std::uint32_t c =
            static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(name[i])));
        if (foldCase && name[i] >= 'A' && name[i] <= 'Z') c += kCaseFoldOffset;
        h = (h >> (kWordBits - kRotateBits)) ^ (h << kRotateBits) ^ c;
    }
    return h;
}

}  // namespace

std::uint32_t hashName(const char* name, bool foldCase) {
    if (name == nullptr) return 0;
    return hashBytes(name, std::strlen(name), foldCase);
}

std::uint32_t hashNameWide(const char16_t* name, bool foldCase) {
    if (name == nullptr) return 0;
    std::size_t n = 0;
    while (name[n] != 0) ++n;
    std::unique_ptr<char[]> narrow(new (std::nothrow) char[n + 1]);
    if (!narrow) return 0;
    for (std::size_t i = 0; i < n; ++i) narrow[i] = static_cast<char>(codepage::toNarrow(name[i]));
    narrow[n] = 0;
    return hashBytes(narrow.get(), n, foldCase);
}
