#include "core/base/text_format.h"

#include <cstddef>
#include <type_traits>
#include <utility>

#include "core/base/string.h"

namespace {

constexpr std::int32_t kNoWidth = -1;
constexpr std::int32_t kNoPrecision = -1;
constexpr std::int32_t kPointerWidth = 8;  // hex digits of a 32-bit pointer
constexpr std::uint32_t kDecimalBase = 10;
constexpr std::uint32_t kOctalBase = 8;
constexpr std::uint32_t kHexBase = 16;
constexpr std::uint32_t kMinBase = 2;
constexpr std::uint32_t kMaxBase = 36;
// Enough for a 64-bit value in base 2.
constexpr std::size_t kMaxDigits = 64;

constexpr char kLowerDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr char kUpperDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Where an engine writes: the caller's buffer, always leaving room for the terminator.
template <class Char>
class Output {
public:
    explicit Output(std::span<Char> buffer) : m_buffer(buffer) {}

    void put(Char c) {
        if (m_count + 1 < m_buffer.size()) m_buffer[m_count++] = c;
    }
    // Stops at the buffer's end, so that a huge width costs nothing.
    void repeat(Char c, std::int64_t times) {
        for (; times > 0 && m_count + 1 < m_buffer.size(); --times) m_buffer[m_count++] = c;
    }
    std::int32_t count() const { return static_cast<std::int32_t>(m_count); }
    std::int32_t finish() {
        if (!m_buffer.empty()) m_buffer[m_count] = Char{0};
        return count();
    }

private:
    std::span<Char> m_buffer;
    std::size_t m_count = 0;
};

template <class Char>
constexpr Char unit(char c) {
    return static_cast<Char>(static_cast<unsigned char>(c));
}

template <class Char>
constexpr bool isDigit(Char c) {
    return c >= unit<Char>('0') && c <= unit<Char>('9');
}

// A string argument that is null prints the engine's own null text.
template <class Char>
constexpr const Char* nullText() {
    if constexpr (std::is_same_v<Char, char>) {
        return "<NULL>";
    } else {
        return u"NULL";
    }
}

template <class Char>
std::int32_t parseDigits(const Char*& cursor) {
    std::uint32_t value = 0;
    while (isDigit(*cursor)) {
        value = value * kDecimalBase + static_cast<std::uint32_t>(*cursor - unit<Char>('0'));
        ++cursor;
    }
    return static_cast<std::int32_t>(value);
}

// The flags, width and precision of one directive.
struct Spec {
    std::uint32_t flags = 0;
    std::int32_t width = kNoWidth;
    std::int32_t precision = kNoPrecision;
};

// value is the magnitude for unsigned conversions and the sign-extended value for signed ones.
template <class Char>
void writeNumber(Output<Char>& out, std::uint64_t value, std::uint32_t base, Spec spec) {
    if (base < kMinBase || base > kMaxBase) return;
    const char* digitSet = (spec.flags & FMT_LARGE) != 0 ? kUpperDigits : kLowerDigits;
    std::uint32_t flags = spec.flags;
    if ((flags & FMT_LEFT) != 0) flags &= ~FMT_ZEROPAD;
    const Char pad = unit<Char>((flags & FMT_ZEROPAD) != 0 ? '0' : ' ');
    std::int64_t width = spec.width;
    std::int64_t precision = spec.precision;

    Char sign = 0;
    if ((flags & FMT_SIGN) != 0) {
        if (static_cast<std::int64_t>(value) < 0) {
            sign = unit<Char>('-');
            value = 0 - value;
        } else if ((flags & FMT_PLUS) != 0) {
            sign = unit<Char>('+');
        } else if ((flags & FMT_SPACE) != 0) {
            sign = unit<Char>(' ');
        }
        if (sign != 0) --width;
    }
    const bool prefixed = (flags & FMT_SPECIAL) != 0 && (base == kHexBase || base == kOctalBase);
    if (prefixed) width -= base == kHexBase ? 2 : 1;

    char digits[kMaxDigits];
    std::size_t digitCount = 0;
    do {
        digits[digitCount++] = digitSet[value % base];
        value /= base;
    } while (value != 0);
    if (precision < static_cast<std::int64_t>(digitCount)) precision = static_cast<std::int64_t>(digitCount);
    width -= precision;

    if ((flags & (FMT_ZEROPAD | FMT_LEFT)) == 0) {
        out.repeat(unit<Char>(' '), width);
        width = 0;
    }
    if (sign != 0) out.put(sign);
    if (prefixed) {
        out.put(unit<Char>('0'));
        if (base == kHexBase) out.put(unit<Char>((flags & FMT_LARGE) != 0 ? 'X' : 'x'));
    }
    if ((flags & FMT_LEFT) == 0) {
        out.repeat(pad, width);
        width = 0;
    }
    out.repeat(unit<Char>('0'), precision - static_cast<std::int64_t>(digitCount));
    while (digitCount > 0) out.put(unit<Char>(digits[--digitCount]));
    out.repeat(unit<Char>(' '), width);
}

// The number conversion of each engine.
void formatNumber(Output<char>& out, std::uint64_t value, std::uint32_t base, Spec spec) {
    writeNumber(out, value, base, spec);
}
void formatNumberWide(Output<char16_t>& out, std::uint64_t value, std::uint32_t base, Spec spec) {
    writeNumber(out, value, base, spec);
}

template <class Char>
void writeText(Output<Char>& out, const Char* text, Spec spec) {
    if (text == nullptr) text = nullText<Char>();
    std::int64_t length = 0;
    while (text[length] != 0 && (spec.precision < 0 || length < spec.precision)) ++length;
    const std::int64_t padding = spec.width - length;
    if ((spec.flags & FMT_LEFT) == 0) out.repeat(unit<Char>(' '), padding);
    for (std::int64_t i = 0; i < length; ++i) out.put(text[i]);
    if ((spec.flags & FMT_LEFT) != 0) out.repeat(unit<Char>(' '), padding);
}

template <class Char>
std::uint32_t flagOf(Char c) {
    switch (c) {
        case '-':
            return FMT_LEFT;
        case '+':
            return FMT_PLUS;
        case ' ':
            return FMT_SPACE;
        case '#':
            return FMT_SPECIAL;
        case '0':
            return FMT_ZEROPAD;
        default:
            return 0;
    }
}

template <class Char>
bool isLengthLetter(Char c) {
    return c == unit<Char>('h') || c == unit<Char>('l') || c == unit<Char>('L');
}

// The directive loop both engines share; it reads the arguments, so it takes the list itself.
template <class Char>
std::int32_t runEngine(std::span<Char> buffer, const Char* format, std::va_list args) {
    Output<Char> out(buffer);
    if (format == nullptr) return out.finish();
    for (const Char* cursor = format; *cursor != 0; ++cursor) {
        if (*cursor != unit<Char>('%')) {
            out.put(*cursor);
            continue;
        }
        ++cursor;
        Spec spec;
        while (std::uint32_t flag = flagOf(*cursor)) {
            spec.flags |= flag;
            ++cursor;
        }
        if (isDigit(*cursor)) {
            spec.width = parseDigits(cursor);
        } else if (*cursor == unit<Char>('*')) {
            ++cursor;
            spec.width = va_arg(args, std::int32_t);
            if (spec.width < 0) {
                spec.flags |= FMT_LEFT;
                spec.width = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(spec.width));
                if (spec.width < 0) spec.width = 0;  // the magnitude of INT32_MIN does not fit
            }
        }
        if (*cursor == unit<Char>('.')) {
            ++cursor;
            if (isDigit(*cursor)) {
                spec.precision = parseDigits(cursor);
            } else if (*cursor == unit<Char>('*')) {
                ++cursor;
                spec.precision = va_arg(args, std::int32_t);
            } else {
                spec.precision = 0;
            }
            if (spec.precision < 0) spec.precision = 0;
        }
        if (isLengthLetter(*cursor)) ++cursor;

        const Char conversion = *cursor;
        if (conversion == 0) {
            // A '%' at the very end prints itself and ends the output.
            out.put(unit<Char>('%'));
            break;
        }
        std::uint32_t base = 0;
        std::uint64_t value = 0;
        switch (conversion) {
            case 's':
            case 'U':
                writeText(out, va_arg(args, const Char*), spec);
                continue;
            case 'c': {
                // Always one character, a 0 as well, so it cannot go through the text writer.
                const Char c = static_cast<Char>(static_cast<unsigned char>(va_arg(args, int)));
                const std::int64_t padding = std::int64_t{spec.width} - 1;
                if ((spec.flags & FMT_LEFT) == 0) out.repeat(unit<Char>(' '), padding);
                out.put(c);
                if ((spec.flags & FMT_LEFT) != 0) out.repeat(unit<Char>(' '), padding);
                continue;
            }
            case 'n':
                *va_arg(args, std::int32_t*) = out.count();
                continue;
            case '%':
                out.put(unit<Char>('%'));
                continue;
            case 'd':
            case 'i':
                spec.flags |= FMT_SIGN;
                base = kDecimalBase;
                value = static_cast<std::uint64_t>(static_cast<std::int64_t>(va_arg(args, std::int32_t)));
                break;
            case 'u':
                base = kDecimalBase;
                value = va_arg(args, std::uint32_t);
                break;
            case 'o':
                base = kOctalBase;
                value = va_arg(args, std::uint32_t);
                break;
            case 'x':
                base = kHexBase;
                value = va_arg(args, std::uint32_t);
                break;
            case 'X':
                spec.flags |= FMT_LARGE;
                base = kHexBase;
                value = va_arg(args, std::uint32_t);
                break;
            case 'p':
                if (spec.width == kNoWidth) {
                    spec.width = kPointerWidth;
                    spec.flags |= FMT_ZEROPAD;
                }
                base = kHexBase;
                value = reinterpret_cast<std::uintptr_t>(va_arg(args, const void*));
                break;
            default:
                // An unknown conversion prints as it stands.
                out.put(unit<Char>('%'));
                out.put(conversion);
                continue;
        }
        if constexpr (std::is_same_v<Char, char>) {
            formatNumber(out, value, base, spec);
        } else {
            formatNumberWide(out, value, base, spec);
        }
    }
    return out.finish();
}

std::int32_t formatCore(std::span<char> buffer, const char* format, std::va_list args) {
    return runEngine(buffer, format, args);
}

std::int32_t formatWideCore(std::span<char16_t> buffer, const char16_t* format, std::va_list args) {
    return runEngine(buffer, format, args);
}

}  // namespace

std::int32_t formatString(std::span<char> buffer, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::int32_t written = formatCore(buffer, format, args);
    va_end(args);
    return written;
}

std::int32_t vformatString(std::span<char> buffer, const char* format, std::va_list args) {
    return formatCore(buffer, format, args);
}

std::int32_t formatWideString(std::span<char16_t> buffer, const char16_t* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::int32_t written = formatWideCore(buffer, format, args);
    va_end(args);
    return written;
}

std::int32_t vformatWideString(std::span<char16_t> buffer, const char16_t* format, std::va_list args) {
    return formatWideCore(buffer, format, args);
}

std::int32_t parseDecimalRun(const char*& cursor) {
    return parseDigits(cursor);
}

std::int32_t parseDecimalRunWide(const char16_t*& cursor) {
    return parseDigits(cursor);
}

String substitutePlaceholders(String text, std::span<const String> arguments, std::int32_t count) {
    // "%" and up to ten digits of the index and "s".
    constexpr std::size_t kTagCapacity = 16;
    const std::int32_t available = static_cast<std::int32_t>(arguments.size());
    for (std::int32_t i = 0; i < count && i < available; ++i) {
        char16_t tag[kTagCapacity];
        formatWideString(tag, u"%%%ds", i);
        String pattern;
        pattern.append(tag);
        text = replaceAll(std::move(text), std::move(pattern), arguments[static_cast<std::size_t>(i)]);
    }
    // What is left of a "%%s" is a plain "s" ("100%%s" reads "100s"), not a "%s".
    return replaceAll(std::move(text), String("%%s"), String("s"));
}
