// The RIFF WAVE header. Layout: "RIFF", u32 file size, "WAVE", then chunks of a four-byte tag, a
// u32 size and that many bytes; "fmt " holds u16 format, u16 channels, u32 rate, u32 bytes per
// second, u16 block align, u16 bits per sample; "data" holds the samples.
#include <array>

#include "audio/sound_decoders.h"
#include "core/io/input_stream.h"

namespace {

using Tag = std::array<std::uint8_t, 4>;

constexpr Tag kRiffTag = {'R', 'I', 'F', 'F'};
constexpr Tag kWaveTag = {'W', 'A', 'V', 'E'};
constexpr Tag kFormatTag = {'f', 'm', 't', ' '};
constexpr Tag kDataTag = {'d', 'a', 't', 'a'};

constexpr std::uint32_t kFormatChunkBytes = 16;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kAcceptedChannels = 1;
constexpr std::uint32_t kAcceptedRate = 8000;
constexpr std::uint16_t kAcceptedBits = 16;

Tag readTag(InputStream& stream) {
    Tag tag{};
    stream.read(tag.data(), static_cast<std::uint32_t>(tag.size()));
    return tag;
}

// Skips chunks until the one with the tag; its size goes to size. False when the stream ends first.
bool findChunk(InputStream& stream, const Tag& wanted, std::uint32_t& size) {
    Tag tag{};
    do {
        tag = readTag(stream);
        size = stream.readU32();
        if (tag != wanted) stream.skip(size);
    } while (!stream.hasError() && tag != wanted);
    return !stream.hasError();
}

}  // namespace

bool readWavHeader(InputStream& stream, std::uint32_t& dataBytes) {
    dataBytes = 0;
    const Tag riff = readTag(stream);
    stream.readU32();  // the file size: the chunks' own sizes are what count
    const Tag wave = readTag(stream);
    if (stream.hasError() || riff != kRiffTag || wave != kWaveTag) return false;

    std::uint32_t size = 0;
    if (!findChunk(stream, kFormatTag, size) || size != kFormatChunkBytes) return false;
    const std::uint16_t format = stream.readU16();
    const std::uint16_t channels = stream.readU16();
    const std::uint32_t rate = stream.readU32();
    stream.readU32();  // bytes per second and block align follow from the rest
    stream.readU16();
    const std::uint16_t bits = stream.readU16();
    if (stream.hasError() || format != kFormatPcm || channels != kAcceptedChannels || rate != kAcceptedRate ||
        bits != kAcceptedBits) {
        return false;
    }
    if (!findChunk(stream, kDataTag, size)) return false;
    dataBytes = size;
    return true;
}
