// Ogg Vorbis through the integer decoder library, from a stream held whole in memory.
#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <new>

#include "audio/sound_decoders.h"

namespace {

// The stream's header states the duration the buffer is sized from, so a damaged or hostile
// stream could ask for any amount: more than an hour of 8000 Hz samples is refused.
constexpr std::uint64_t kMaxDecodedBytes = 64u << 20;
// Two bytes a sample, so the duration in ms times channels x rate over 500 is the byte count.
constexpr std::int64_t kMsPerTwoBytes = 500;
// ov_read takes an int length: the decode asks for this much at a time.
constexpr std::uint32_t kReadChunk = 1u << 16;
constexpr int kCurrentLink = -1;

struct OggMemorySource {
    const std::uint8_t* base = nullptr;
    std::uint64_t size = 0;
    std::uint64_t position = 0;
};

std::size_t readSource(void* to, std::size_t itemSize, std::size_t itemCount, void* datasource) {
    auto* source = static_cast<OggMemorySource*>(datasource);
    if (source->position >= source->size) return 0;
    const std::uint64_t count =
        std::min<std::uint64_t>(std::uint64_t{itemSize} * itemCount, source->size - source->position);
    std::memcpy(to, source->base + source->position, count);
    source->position += count;
    return count;
}

// Offsets from the end count forward, as the C library's do; the decoder only ever asks for the
// end itself.
int seekSource(void* datasource, ogg_int64_t offset, int whence) {
    auto* source = static_cast<OggMemorySource*>(datasource);
    const auto step = static_cast<std::uint64_t>(offset);
    switch (whence) {
        case SEEK_SET:
            source->position = step;
            break;
        case SEEK_CUR:
            source->position += step;
            break;
        case SEEK_END:
            source->position = source->size + step;
            break;
        default:
            return -1;
    }
    return 0;
}

int closeSource(void* /*datasource*/) {
    return 0;
}

long tellSource(void* datasource) {
    return static_cast<long>(static_cast<std::uint32_t>(static_cast<OggMemorySource*>(datasource)->position));
}

constexpr ov_callbacks kCallbacks = {readSource, seekSource, closeSource, tellSource};

class OpenedVorbisFile {
public:
    explicit OpenedVorbisFile(OggVorbis_File& file) : m_file(file) {}
    ~OpenedVorbisFile() { ov_clear(&m_file); }
    OpenedVorbisFile(const OpenedVorbisFile&) = delete;
    OpenedVorbisFile& operator=(const OpenedVorbisFile&) = delete;

private:
    OggVorbis_File& m_file;
};

}  // namespace

bool decodeOggVorbis(const std::uint8_t* data, std::uint32_t size, std::unique_ptr<std::uint8_t[]>& samples,
                     std::uint32_t& byteCount) {
    samples.reset();
    byteCount = 0;
    OggMemorySource source{data, size, 0};
    OggVorbis_File file;
    // A failed open leaves nothing to clear.
    if (ov_open_callbacks(&source, &file, nullptr, 0, kCallbacks) < 0) return false;
    const OpenedVorbisFile opened(file);

    const vorbis_info* info = ov_info(&file, kCurrentLink);
    if (info == nullptr || info->channels <= 0 || info->rate <= 0) return false;
    const std::int64_t perMs = std::int64_t{info->channels} * info->rate;
    const std::int64_t durationMs = ov_time_total(&file, kCurrentLink);
    if (durationMs < 0 || durationMs > static_cast<std::int64_t>(kMaxDecodedBytes) * kMsPerTwoBytes / perMs) {
        return false;
    }
    const auto bytes = static_cast<std::uint32_t>(perMs * durationMs / kMsPerTwoBytes);
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[bytes]);
    if (buffer == nullptr) return false;

    std::uint32_t done = 0;
    int link = 0;
    while (done < bytes) {
        const auto want = static_cast<int>(std::min(bytes - done, kReadChunk));
        const long got = ov_read(&file, reinterpret_cast<char*>(buffer.get() + done), want, &link);
        // 0 is the end of the stream; below 0 a decoding error, which ends the sound there.
        if (got <= 0) break;
        done += static_cast<std::uint32_t>(got);
    }
    // A stream that ends early, or fails part-way, leaves silence behind what it gave.
    std::memset(buffer.get() + done, 0, bytes - done);
    if constexpr (std::endian::native == std::endian::big) {
        for (std::uint32_t i = 0; i + 1 < bytes; i += 2) std::swap(buffer[i], buffer[i + 1]);
    }
    samples = std::move(buffer);
    byteCount = bytes;
    return true;
}
