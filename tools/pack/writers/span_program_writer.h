// Writes a span-program record: the assembled code of one program and the words the renderer
// finds it by and the rasteriser copies from it, laid out as the program set loads them.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "graphics/raster/span_program.h"
#include "pack/writers/bytes.h"

namespace pack {

// The whole record (SPAN_PROGRAM_SIZE bytes): a zero leading word, the code from
// SPAN_PROGRAM_CODE_OFFSET, the header words at their offsets, zeros elsewhere. Nothing (and the
// reason in error) when the code is empty or runs into the first header word, or when the loader
// would refuse the header.
std::optional<Bytes> spanProgramRecord(std::span<const std::uint8_t> code, const SpanProgramHeader& header,
                                       std::string* error = nullptr);

}  // namespace pack
