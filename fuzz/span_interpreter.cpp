// Span programs are code from the archive, so the interpreter must run any words safely: whatever
// a program does, it reaches only the memory of its draw (the sanitizers watch the host side,
// and the read-only source must come out unchanged), and it stops at its limit. Each input is run
// twice on a real rasteriser state, once from its decoded form and once decoding every word as it
// is reached; when both return, they must agree on every register and byte. The input is the
// span's two 16.16 x values, then the program's code.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/raster/span_interpreter.h"
#include "graphics/raster/span_program.h"

namespace {

constexpr std::uint32_t STATE_SIZE = 34744;
constexpr std::uint32_t TARGET_WIDTH = 64;
constexpr std::uint32_t SOURCE_SIZE = 16;
constexpr std::uint32_t LIMIT = 1u << 14;  // ample for a span of the target, and quick to fuzz

constexpr std::uint32_t STATE_REGION = 1;
constexpr std::uint32_t CODE_REGION = 2;
constexpr std::uint32_t TARGET_REGION = 3;
constexpr std::uint32_t SOURCE_REGION = 4;

// The fields a span program reads, as the rasteriser fills them.
constexpr std::uint32_t STATE_TARGET_X1 = 1032;
constexpr std::uint32_t STATE_COLOUR_ROW = 1108;
constexpr std::uint32_t STATE_SOURCE_WIDTH = 1156;
constexpr std::uint32_t STATE_SOURCE_HEIGHT = 1160;
constexpr std::uint32_t STATE_SOURCE_PIXELS = 1176;
constexpr std::uint32_t STATE_STEP_U = 2532;

void check(bool condition) {
    if (!condition) std::abort();
}

void putWord(std::vector<std::uint8_t>& bytes, std::uint32_t offset, std::uint32_t value) {
    std::memcpy(bytes.data() + offset, &value, 4);
}

struct Draw {
    explicit Draw(const std::vector<std::uint8_t>& record) : code(record), plainCode(record) {
        for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i * 7);
        putWord(state, STATE_TARGET_X1, TARGET_WIDTH);
        putWord(state, STATE_COLOUR_ROW, SpanMemory::regionBase(TARGET_REGION));
        putWord(state, STATE_SOURCE_WIDTH, SOURCE_SIZE);
        putWord(state, STATE_SOURCE_HEIGHT, SOURCE_SIZE);
        putWord(state, STATE_SOURCE_PIXELS, SpanMemory::regionBase(SOURCE_REGION));
        putWord(state, STATE_STEP_U, 0x10000);
    }

    SpanExit run(bool decoded, std::uint32_t xl, std::uint32_t xr) {
        SpanMemory memory;
        memory.map(STATE_REGION, state, SpanAccess::ReadWrite);
        if (decoded) {
            memory.mapCode(CODE_REGION, code);
        } else {
            memory.map(CODE_REGION, plainCode, SpanAccess::ReadWrite);
        }
        memory.map(TARGET_REGION, target, SpanAccess::ReadWrite);
        memory.map(SOURCE_REGION, source, SpanAccess::ReadOnly);
        const std::uint32_t stateAddress = SpanMemory::regionBase(STATE_REGION);
        cpu.r[0] = stateAddress;
        cpu.r[1] = xl;
        cpu.r[2] = xr;
        cpu.r[13] = stateAddress + SPAN_STACK_TOP_OFFSET;
        return runSpanCpu(memory, cpu, SpanMemory::regionBase(CODE_REGION) + SPAN_PROGRAM_CODE_OFFSET, LIMIT);
    }

    std::vector<std::uint8_t> state = std::vector<std::uint8_t>(STATE_SIZE);
    std::vector<std::uint8_t> target = std::vector<std::uint8_t>(2 * TARGET_WIDTH);
    std::vector<std::uint8_t> source = std::vector<std::uint8_t>(2 * SOURCE_SIZE * SOURCE_SIZE);
    SpanCode code;
    std::vector<std::uint8_t> plainCode;
    SpanCpu cpu;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t SPAN_BYTES = 8;
    if (size < SPAN_BYTES) return 0;
    std::uint32_t xl, xr;
    std::memcpy(&xl, data, 4);
    std::memcpy(&xr, data + 4, 4);
    std::vector<std::uint8_t> record(SPAN_PROGRAM_SIZE, 0);
    std::copy(data + SPAN_BYTES, data + std::min<std::size_t>(size, SPAN_BYTES + SPAN_PROGRAM_SIZE - 4),
              record.begin() + SPAN_PROGRAM_CODE_OFFSET);

    Draw decoded(record);
    Draw plain(record);
    const std::vector<std::uint8_t> source = decoded.source;
    const SpanExit a = decoded.run(true, xl, xr);
    const SpanExit b = plain.run(false, xl, xr);
    check(decoded.source == source && plain.source == source);
    if (a == SpanExit::Returned && b == SpanExit::Returned) {
        check(decoded.cpu.r == plain.cpu.r && decoded.cpu.flags == plain.cpu.flags);
        check(decoded.state == plain.state && decoded.target == plain.target);
        check(std::equal(plain.plainCode.begin(), plain.plainCode.end(), decoded.code.bytes().begin()));
    }
    return 0;
}
