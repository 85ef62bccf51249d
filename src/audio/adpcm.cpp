// IMA ADPCM: the nibble decoder and the stream that decodes through it.
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "audio/adpcm_input_stream.h"
#include "audio/sound_decoders.h"

namespace {

// Step sizes grow by roughly a tenth per index, so moving the index scales the step instead of
// adding to it.
constexpr std::array<std::int32_t, ADPCM_STEP_COUNT> kStepTable = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

constexpr std::int32_t kCodes = 16;
// Magnitudes 0 to 3 shrink the step by one index, 4 to 7 raise it by 2 to 8. The second half
// repeats the first because the sign bit has no say in the step.
constexpr std::array<std::int32_t, kCodes> kIndexTable = {-1, -1, -1, -1, 2, 4, 6, 8,
                                                          -1, -1, -1, -1, 2, 4, 6, 8};

constexpr std::uint32_t kMagnitudeMask = 7;
constexpr std::uint32_t kSignBit = 8;
constexpr unsigned kNibbleBits = 4;
constexpr std::uint32_t kNibbleMask = 0x0F;
constexpr std::int32_t kStereo = 2;

// Each step index with each code, worked out once: the signed difference the code adds to the
// predictor and the step index that follows. The difference is the product form, (magnitude x
// step) / 4 + step / 8, which for some steps is one more than the shift-and-add form would give.
struct StepRow {
    std::array<std::int32_t, kCodes> difference;
    std::array<std::uint8_t, kCodes> nextIndex;
};

constexpr std::array<StepRow, ADPCM_STEP_COUNT> makeStepRows() {
    std::array<StepRow, ADPCM_STEP_COUNT> rows{};
    for (std::int32_t index = 0; index < ADPCM_STEP_COUNT; ++index) {
        const std::int32_t step = kStepTable[index];
        for (std::uint32_t code = 0; code < kCodes; ++code) {
            // Step 7 with code 7 gives (49 >> 2) + 0 = 12, where adding the shifted steps 7 + 3 +
            // 1 + 0 would give 11. Code 15 gives -12.
            const std::int32_t magnitude =
                ((static_cast<std::int32_t>(code & kMagnitudeMask) * step) >> 2) + (step >> 3);
            rows[index].difference[code] = (code & kSignBit) != 0 ? -magnitude : magnitude;
            // Clamping here keeps every stored index a valid row, so decodeCode can follow it
            // unchecked: index 0 with code 0 stays 0, and the last index with code 7 stays the
            // last.
            rows[index].nextIndex[code] =
                static_cast<std::uint8_t>(std::clamp(index + kIndexTable[code], 0, ADPCM_STEP_COUNT - 1));
        }
    }
    return rows;
}

constexpr std::array<StepRow, ADPCM_STEP_COUNT> kStepRows = makeStepRows();

inline std::int16_t decodeCode(std::int32_t& predictor, std::int32_t& index, std::uint32_t code) {
    const StepRow& row = kStepRows[index];
    // The clamped value is also what the next code builds on. The sum is formed in 32 bits, so
    // 32767 plus the largest difference, 61437, is cut back to 32767 and does not wrap.
    predictor =
        std::clamp(predictor + row.difference[code], std::int32_t{std::numeric_limits<std::int16_t>::min()},
                   std::int32_t{std::numeric_limits<std::int16_t>::max()});
    index = row.nextIndex[code];
    return static_cast<std::int16_t>(predictor);
}

// A state handed in from outside may hold any index.
std::int32_t validIndex(std::int8_t index) {
    // Without this an index of -5 or 100 would read outside kStepRows; they become 0 and 88.
    return std::clamp<std::int32_t>(index, 0, ADPCM_STEP_COUNT - 1);
}

}  // namespace

// Each input byte yields two samples, so output needs room for 2 * byteCount. The state is written
// back at the end, which lets a long sound be decoded in chunks with the same result as in one
// call. Any channel count other than two is decoded as mono.
void decodeImaAdpcm(const std::uint8_t* input, std::int16_t* output, std::uint32_t byteCount,
                    std::int32_t channels, AdpcmState& state) {
    std::int32_t predictor0 = state.predictor[0];
    std::int32_t index0 = validIndex(state.index[0]);
    if (channels == kStereo) {
        std::int32_t predictor1 = state.predictor[1];
        std::int32_t index1 = validIndex(state.index[1]);
        for (std::uint32_t i = 0; i < byteCount; ++i) {
            // In stereo the two nibbles belong to different channels, each with its own predictor
            // and index, and the output comes out interleaved.
            output[2 * i] = decodeCode(predictor0, index0, input[i] >> kNibbleBits);
            output[2 * i + 1] = decodeCode(predictor1, index1, input[i] & kNibbleMask);
        }
        state.predictor[1] = static_cast<std::int16_t>(predictor1);
        state.index[1] = static_cast<std::int8_t>(index1);
    } else {
        for (std::uint32_t i = 0; i < byteCount; ++i) {
            // In mono the high nibble is the earlier sample; the low one starts from the state it
            // leaves, so the two lines cannot be swapped.
            output[2 * i] = decodeCode(predictor0, index0, input[i] >> kNibbleBits);
            output[2 * i + 1] = decodeCode(predictor0, index0, input[i] & kNibbleMask);
        }
    }
    state.predictor[0] = static_cast<std::int16_t>(predictor0);
    state.index[0] = static_cast<std::int8_t>(index0);
}

bool AdpcmInputStream::open(InputStream* source, std::uint32_t inputBytes, std::int32_t channels) {
    // Has to come first, since it zeroes the totals and the source set below.
    reset();
    m_outTotal = inputBytes * kOutputBytesPerInputByte;
    m_limit = m_outTotal;
    // Kept as a plain pointer and read later by refill, so the source must stay valid while this
    // stream is in use.
    m_source = source;
    m_inTotal = inputBytes;
    m_channels = channels;
    m_state = AdpcmState{};
    m_active = true;
    m_error = false;
    return true;
}

void AdpcmInputStream::reset() {
    InputStream::reset();
    m_active = false;
    m_state = AdpcmState{};
    m_outCount = 0;
    m_outRead = 0;
    m_source = nullptr;
    m_inTotal = 0;
    m_inRead = 0;
    m_outTotal = 0;
    m_outDelivered = 0;
    m_channels = 0;
}

// Counts output bytes still owed, including those not decoded yet. After an error it is 0, so
// later non-empty reads and skips fail too.
std::uint32_t AdpcmInputStream::available() {
    return m_error ? 0 : m_outTotal - m_outDelivered;
}

// Throws away whatever the output buffer holds, so it is called only once take has returned 0.
// Being asked for more when no input is left is an error.
void AdpcmInputStream::refill() {
    m_outCount = 0;
    m_outRead = 0;
    if (!m_active || m_source == nullptr || m_inRead >= m_inTotal) {
        m_error = true;
        return;
    }
    const std::uint32_t n = std::min(kInputChunk, m_inTotal - m_inRead);
    m_source->read(m_in.data(), n);
    m_inRead += n;
    // Checked before decoding, so a failed read leaves the output buffer empty and the decoder
    // state untouched.
    if (m_source->hasError()) {
        m_error = true;
        return;
    }
    decodeImaAdpcm(m_in.data(), m_out.data(), n, m_channels, m_state);
    m_outCount = n * kOutputBytesPerInputByte;
    // Stops further refills only; the samples just decoded can still be taken.
    if (m_inRead == m_inTotal) m_active = false;
}

// Counts in bytes, so a read may end in the middle of a sample and the next one carries on from
// its second byte. A null target drops the bytes, and a result of 0 for a non-zero n means the
// buffer is used up.
std::uint32_t AdpcmInputStream::take(std::uint8_t* to, std::uint32_t n) {
    const std::uint32_t count = std::min(n, m_outCount - m_outRead);
    if (to != nullptr && count != 0) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(m_out.data());
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(to, bytes + m_outRead, count);
        } else {
            // Samples leave the stream little-endian, as they are stored.
            for (std::uint32_t i = 0; i < count; ++i) to[i] = bytes[(m_outRead + i) ^ 1u];
        }
    }
    m_outRead += count;
    m_outDelivered += count;
    return count;
}

// Skipped sound is decoded all the same, because each sample depends on the predictor and index
// left by those before it.
void AdpcmInputStream::skipRaw(std::uint32_t n) {
    if (available() < n) {
        m_error = true;
        return;
    }
    while (n != 0 && !m_error) {
        const std::uint32_t taken = take(nullptr, n);
        n -= taken;
        if (taken == 0) refill();
    }
}

void AdpcmInputStream::readRaw(void* buffer, std::uint32_t n) {
    if (buffer == nullptr || n == 0) return;
    auto* to = static_cast<std::uint8_t*>(buffer);
    // A request for more than is left fails whole, before anything is taken.
    if (available() < n) {
        m_error = true;
    } else {
        std::uint32_t left = n;
        while (left != 0 && !m_error) {
            const std::uint32_t taken = take(to, left);
            to += taken;
            left -= taken;
            if (taken == 0) refill();
        }
    }
    // Clears the entire request, including bytes copied before a refill failed, so the caller gets
    // silence and not a partial block.
    if (m_error) std::memset(buffer, 0, n);
}
