#include "pack/kinds/kinds.h"

#include <string>

#include "graphics/raster/span_program.h"
#include "pack/writers/span_program_writer.h"

namespace pack {

// A span-program record: the program assembled from the source (the build leaves it as
// <name>.bin in the span folder) with the words the renderer finds it by. Every program of ours
// draws a turned or scaled image as drawImage asks for one (keys 2, 0, -1, 0), called by the
// gradient filler with u and v as interpolants 1 and 2; the entry gives the target and source
// pixel formats.
PackResult packSpanProgram(const EntryContext& context) {
    constexpr std::uint32_t kImageKey3 = 2;
    constexpr std::int32_t kNoSpecialInterpolant = -1;
    constexpr std::uint32_t kInterpolants = 3;
    constexpr std::uint32_t kGradientFill = 3;
    if (context.spanDir().empty())
        return context.fail("span programs need the folder of the assembled programs");
    const YAML::Node formats = context.entry()["formats"];
    const std::optional<std::uint32_t> target =
        formats && formats.IsSequence() && formats.size() == 2 ? parseNumber(formats[0]) : std::nullopt;
    const std::optional<std::uint32_t> source = target ? parseNumber(formats[1]) : std::nullopt;
    if (!source)
        return context.fail(context.entry(), "'formats' must give the target and source pixel formats");
    const std::filesystem::path binary = context.spanDir() / (context.path().stem().string() + ".bin");
    const std::optional<std::string> code = readFile(binary);
    if (!code) return context.fail(binary.string() + " cannot be read");

    SpanProgramHeader header;
    header.dstFormat = *target;
    header.srcFormat = *source;
    header.key3 = kImageKey3;
    header.key5 = kNoSpecialInterpolant;
    header.interpolantCount = kInterpolants;
    header.fillMode = kGradientFill;
    std::string why;
    std::optional<Bytes> record =
        spanProgramRecord({reinterpret_cast<const std::uint8_t*>(code->data()), code->size()}, header, &why);
    if (!record) return context.fail(why);
    return PackedEntry{RES_TYPE_SPAN_PROGRAM, std::move(*record), false, std::nullopt};
}

}  // namespace pack
