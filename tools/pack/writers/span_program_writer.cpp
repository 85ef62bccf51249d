#include "pack/writers/span_program_writer.h"

#include <utility>

namespace pack {

std::optional<Bytes> spanProgramRecord(std::span<const std::uint8_t> code, const SpanProgramHeader& header,
                                       std::string* error) {
    // The code runs up to the first header word; the words sit between other bytes of the program.
    constexpr std::uint32_t CODE_END = SPAN_PROGRAM_DST_FORMAT;
    const char* why = nullptr;
    if (code.empty()) {
        why = "has no code";
    } else if (code.size() > CODE_END - SPAN_PROGRAM_CODE_OFFSET) {
        why = "has more code than the record holds";
    } else if (!spanProgramFits(header)) {
        why = "has a fill mode or counts the rasteriser has no room for";
    }
    if (why != nullptr) {
        if (error != nullptr) *error = std::string("span program ") + why;
        return std::nullopt;
    }

    // The words in the order they lie in the record, each after zeros up to its offset.
    const std::pair<std::uint32_t, std::uint32_t> words[] = {
        {SPAN_PROGRAM_DST_FORMAT, header.dstFormat},
        {SPAN_PROGRAM_KEY4, header.key4},
        {SPAN_PROGRAM_KEY6, header.key6},
        {SPAN_PROGRAM_PARAM_B, header.paramB},
        {SPAN_PROGRAM_PARAM_A, header.paramA},
        {SPAN_PROGRAM_KEY5, static_cast<std::uint32_t>(header.key5)},
        {SPAN_PROGRAM_SPECIAL_INDEX, header.specialIndex},
        {SPAN_PROGRAM_INTERPOLANT_COUNT, header.interpolantCount},
        {SPAN_PROGRAM_EXTRA_COUNT, header.extraCount},
        {SPAN_PROGRAM_FILL_MODE, header.fillMode},
        {SPAN_PROGRAM_SRC_FORMAT, header.srcFormat},
        {SPAN_PROGRAM_KEY3, header.key3},
    };
    Bytes record;
    putU32(record, 0);  // the leading word
    putBytes(record, code);
    for (const auto& [offset, value] : words) {
        record.resize(offset, 0);
        putU32(record, value);
    }
    record.resize(SPAN_PROGRAM_SIZE, 0);
    return record;
}

}  // namespace pack
