/*
 * Converts text between UTF-16 and UTF-8 one code point at a time, with the path functions adding
 * the separator swap. Both swaps work on the UTF-16 form, where a "\" from inside a host name is
 * the escape U+DC5C and so cannot be taken for a separator. The lead-byte table serves both the
 * decoder and the encoder.
 */
#include "platform/sdl/host_path.h"

#include <cstdint>

namespace platform::sdl {
namespace {

constexpr char16_t kEngineSeparator = u'\\';
constexpr char kHostSeparator = '/';

constexpr char32_t kLastOneByte = 0x7F;
constexpr char32_t kLastTwoByte = 0x7FF;
constexpr char32_t kLastThreeByte = 0xFFFF;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFirstSupplementary = 0x10000;

constexpr char32_t kHighSurrogateFirst = 0xD800;
constexpr char32_t kLowSurrogateFirst = 0xDC00;
constexpr char32_t kLowSurrogateLast = 0xDFFF;
constexpr unsigned kSurrogateBits = 10;
constexpr char32_t kSurrogatePayload = 0x3FF;

// A host byte that has no place in an engine path (one outside valid UTF-8, or a "\" inside a
// name) travels as the lone surrogate U+DC00 + byte.
constexpr char32_t kEscapeBase = 0xDC00;
constexpr char32_t kEscapeFirst = 0xDC00;
constexpr char32_t kEscapeLast = 0xDCFF;
constexpr char kHostBackslash = '\\';

constexpr unsigned kContinuationBits = 6;
constexpr std::uint8_t kContinuationMask = 0xC0;
constexpr std::uint8_t kContinuationTag = 0x80;
constexpr std::uint8_t kContinuationPayload = 0x3F;

struct LeadByte {
    std::uint8_t mask;
    std::uint8_t tag;
    int continuations;
    char32_t smallest;  // shorter forms of smaller values are invalid
};
// Ordered by continuation count, because appendUtf8 indexes it with that count less one.
constexpr LeadByte kLeadBytes[] = {
    {0xE0, 0xC0, 1, 0x80},
    {0xF0, 0xE0, 2, 0x800},
    {0xF8, 0xF0, 3, 0x10000},
};

bool isSurrogate(char32_t c) {
    return c >= kHighSurrogateFirst && c <= kLowSurrogateLast;
}

// Decodes one sequence at s[i]; returns its length, or 0 when the bytes there are not valid UTF-8.
std::size_t decodeSequence(const std::string& s, std::size_t i, char32_t& out) {
    const auto lead = static_cast<std::uint8_t>(s[i]);
    if (lead <= kLastOneByte) {
        out = lead;
        return 1;
    }
    for (const LeadByte& form : kLeadBytes) {
        if ((lead & form.mask) != form.tag) continue;
        const auto count = static_cast<std::size_t>(form.continuations);
        // The caller keeps i below the size, so the subtraction cannot wrap; a sequence cut off by
        // the end of the text is invalid.
        if (s.size() - i - 1 < count) return 0;
        // The inverted mask leaves the lead's payload bits: E2 82 AC starts as 2, grows to 0x82,
        // then to 0x20AC.
        char32_t c = lead & static_cast<std::uint8_t>(~form.mask);
        for (std::size_t k = 1; k <= count; ++k) {
            const auto next = static_cast<std::uint8_t>(s[i + k]);
            if ((next & kContinuationMask) != kContinuationTag) return 0;
            c = (c << kContinuationBits) | (next & kContinuationPayload);
        }
        // Encoded surrogates must fail here: ED B1 9C would otherwise decode to U+DC5C and come
        // back as the single byte 5C.
        if (c < form.smallest || c > kLastCodePoint || isSurrogate(c)) return 0;
        out = c;
        return count + 1;
    }
    // A stray continuation byte, or a lead of F8 and above, matches no form.
    return 0;
}

void appendUtf8(std::string& out, char32_t c) {
    auto put = [&out](char32_t byte) { out.push_back(static_cast<char>(static_cast<std::uint8_t>(byte))); };
    if (c <= kLastOneByte) {
        put(c);
        return;
    }
    int continuations = c <= kLastTwoByte ? 1 : c <= kLastThreeByte ? 2 : 3;
    const LeadByte& form = kLeadBytes[continuations - 1];
    put(form.tag | (c >> (kContinuationBits * static_cast<unsigned>(continuations))));
    // The test also decrements, so the shifts run down to 0: U+20AC writes E2, then 82 (shift 6),
    // then AC (shift 0).
    while (continuations-- > 0) {
        put(kContinuationTag |
            ((c >> (kContinuationBits * static_cast<unsigned>(continuations))) & kContinuationPayload));
    }
}

}  // namespace

std::string toUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // The low half of a valid pair does not reach this test, since the pair branch below steps
        // over it.
        if (c >= kEscapeFirst && c <= kEscapeLast) {
            out.push_back(static_cast<char>(static_cast<std::uint8_t>(c - kEscapeBase)));
            continue;
        }
        if (c >= kHighSurrogateFirst && c < kLowSurrogateFirst && i + 1 < text.size()) {
            const char32_t low = text[i + 1];
            if (low >= kLowSurrogateFirst && low <= kLowSurrogateLast) {
                // D83D DE00 gives 0x10000 + (0x3D << 10 | 0x200) = U+1F600.
                c = kFirstSupplementary +
                    (((c - kHighSurrogateFirst) << kSurrogateBits) | (low - kLowSurrogateFirst));
                ++i;
            }
        }
        // A lone surrogate other than an escape has no UTF-8 form.
        if (isSurrogate(c)) c = u'?';
        appendUtf8(out, c);
    }
    return out;
}

std::u16string fromUtf8(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const std::size_t length = decodeSequence(text, i, c);
        // Only one byte is escaped before decoding resumes, so FF 41 becomes U+DCFF and "A".
        if (length == 0 || text[i] == kHostBackslash) {
            out.push_back(static_cast<char16_t>(kEscapeBase + static_cast<std::uint8_t>(text[i])));
            ++i;
            continue;
        }
        i += length;
        if (c >= kFirstSupplementary) {
            // The remaining 20 bits split into ten for each half.
            c -= kFirstSupplementary;
            out.push_back(static_cast<char16_t>(kHighSurrogateFirst + (c >> kSurrogateBits)));
            out.push_back(static_cast<char16_t>(kLowSurrogateFirst + (c & kSurrogatePayload)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string toHostPath(const std::u16string& enginePath) {
    std::u16string path = enginePath;
    for (char16_t& unit : path) {
        if (unit == kEngineSeparator) unit = kHostSeparator;
    }
    // Encoding comes after the swap; in the other order, the byte restored from U+DC5C would turn
    // into "/".
    return toUtf8(path);
}

std::u16string toEnginePath(const std::string& hostPath) {
    std::u16string path = fromUtf8(hostPath);
    for (char16_t& unit : path) {
        if (unit == kHostSeparator) unit = kEngineSeparator;
    }
    return path;
}

}  // namespace platform::sdl
