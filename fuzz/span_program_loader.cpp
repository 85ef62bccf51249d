// Span-program sets and records come from the archive, where anyone can replace them, so the set
// must take any bytes: a load either keeps a record the rasteriser has room for or fails with the
// set as it was, a set resource either loads or leaves the set clear, and what was loaded saves
// back byte for byte. The input is the set's own resource (its length in the first byte) and then
// records, each after a 16-bit little-endian length.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/io/memory_input_stream.h"
#include "core/io/output_stream.h"
#include "graphics/raster/span_program.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

bool loadFrom(SpanProgramSet& set, const std::uint8_t* data, std::size_t size, std::uint32_t type) {
    MemoryInputStream stream;
    if (size != 0) stream.attach(data, static_cast<std::uint32_t>(size));
    return set.load(stream, type);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    SpanProgramSet set;
    std::size_t at = 1;
    const std::size_t ownLength = std::min<std::size_t>(data[0], size - at);
    if (loadFrom(set, data + at, ownLength, TYPE_SPAN_PROGRAM_SET)) {
        check(set.getMode() == SPAN_PROGRAM_SET_LOADED);
        check(set.blob().size() + 3 == ownLength);
    } else {
        check(set.record(0) == nullptr && set.blob().empty());
    }
    at += ownLength;

    std::vector<std::vector<std::uint8_t>> loaded;
    while (at + 2 <= size) {
        const std::size_t length = std::min<std::size_t>(data[at] | data[at + 1] << 8, size - at - 2);
        at += 2;
        const std::uint32_t before = static_cast<std::uint32_t>(loaded.size());
        if (loadFrom(set, data + at, length, RES_TYPE_SPAN_PROGRAM)) {
            check(length != 0 && length <= SPAN_PROGRAM_SIZE);
            SpanProgram* program = set.record(before);
            check(program != nullptr && spanProgramFits(program->header()));
            std::vector<std::uint8_t> record(SPAN_PROGRAM_SIZE, 0);
            std::memcpy(record.data(), data + at, length);
            loaded.push_back(record);
        }
        check(set.record(static_cast<std::uint32_t>(loaded.size())) == nullptr);
        at += length;
    }

    // Every record is found by its own keys (or by an earlier one with the same keys) and saves
    // back as it was loaded.
    for (std::uint32_t slot = 0; slot < loaded.size(); ++slot) {
        const SpanProgramHeader h = set.record(slot)->header();
        check(set.find(h.dstFormat, h.srcFormat, h.key3, h.key4, h.key5, h.key6));
        std::vector<std::uint8_t> saved(SPAN_PROGRAM_SIZE);
        MemoryOutputStream out;
        out.attach(saved.data(), SPAN_PROGRAM_SIZE);
        check(set.save(out, RES_TYPE_SPAN_PROGRAM));
        std::uint32_t found = 0;
        while (set.record(found) != set.selected()) ++found;
        check(found <= slot && saved == loaded[found]);
    }
    return 0;
}
