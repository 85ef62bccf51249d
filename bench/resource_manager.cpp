// Loading every entry of a packed archive through the resource manager (look-up, entry header,
// inflate stream, blob) against zlib inflating the same compressed payloads straight from the
// same archive bytes in memory. The archive file is served from memory too, so that both sides
// read the same bytes at the same cost and only the engine's own work differs.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/resource_types.h"
#include "core/resources/archive.h"
#include "core/resources/archive_format.h"
#include "core/resources/data_blob.h"
#include "core/resources/resource_id.h"
#include "core/resources/resource_manager.h"
#include "core/runtime/core_services.h"
#include "core/runtime/engine.h"
#include "core/runtime/service.h"
#include "pack/writers/archive_writer.h"
#include "pack/writers/index_writer.h"
#include "platform/platform.h"

namespace {

using pack::Bytes;

constexpr char16_t kArchiveName[] = u"tessak.big";
constexpr std::uint32_t kEntryCount = 240;
constexpr std::uint32_t kFirstId = 1000;
// Entry sizes cycle from a small script to a large map.
constexpr std::uint32_t kSizes[] = {180, 700, 1500, 3200, 6000, 11000, 24000, 48000};

// Game data is neither text nor noise: words from a small vocabulary with numbers between them
// compress about as well as the maps and scripts do.
Bytes payload(std::uint32_t size, std::uint32_t seed) {
    static const char* const kWords[] = {"actor ", "tile ", "move ", "wait ",
                                         "say ",   "if ",   "gate ", "boss "};
    Bytes out;
    out.reserve(size);
    std::uint32_t state = seed * 2654435761u + 1;
    while (out.size() < size) {
        state = state * 1664525u + 1013904223u;
        const char* word = kWords[state >> 29];
        out.insert(out.end(), word, word + std::strlen(word));
        out.push_back(static_cast<std::uint8_t>(state >> 8));
        out.push_back(static_cast<std::uint8_t>(state >> 16));
    }
    out.resize(size);
    return out;
}

struct PackedEntry {
    std::uint32_t id;
    std::uint32_t payloadOffset;  // of the zlib stream, in the archive bytes
    std::uint32_t packedSize;
    std::uint32_t unpackedSize;
};

struct Fixture {
    Bytes archive;
    std::vector<std::uint32_t> ids;
};

const Fixture& fixture() {
    static const Fixture built = [] {
        Fixture f;
        pack::ArchiveWriter writer;
        writer.add(RES_INDEX_TABLE, TYPE_DATA_BLOB, *pack::indexResource({}));
        for (std::uint32_t i = 0; i < kEntryCount; ++i) {
            const std::uint32_t id = kFirstId + i;
            writer.add(id, TYPE_DATA_BLOB, payload(kSizes[i % std::size(kSizes)], i), {true});
            f.ids.push_back(id);
        }
        f.archive = writer.build();
        return f;
    }();
    return built;
}

// The one archive file, served from memory.
class MemoryFiles final : public platform::Files {
public:
    explicit MemoryFiles(const Bytes& bytes) : m_bytes(bytes) {}

    std::u16string modulePath() override { return u"\\bench\\tessak.exe"; }
    Handle open(const std::u16string& path, OpenMode mode) override {
        const std::u16string name = kArchiveName;
        if (mode != OpenMode::Read || path.size() < name.size() ||
            path.compare(path.size() - name.size(), name.size(), name) != 0) {
            return kClosed;
        }
        m_positions[m_next] = 0;
        return m_next++;
    }
    void close(Handle file) override { m_positions.erase(file); }
    std::uint32_t read(Handle file, void* buffer, std::uint32_t n) override {
        std::uint32_t& position = m_positions[file];
        const std::uint32_t count = std::min<std::uint32_t>(n, size() - std::min(position, size()));
        std::memcpy(buffer, m_bytes.data() + position, count);
        position += count;
        return count;
    }
    std::uint32_t write(Handle, const void*, std::uint32_t) override { return 0; }
    bool seek(Handle file, std::int32_t offset, Origin origin) override {
        std::uint32_t& position = m_positions[file];
        const std::int64_t base = origin == Origin::Begin ? 0 : origin == Origin::Current ? position : size();
        if (base + offset < 0) return false;
        position = static_cast<std::uint32_t>(base + offset);
        return true;
    }
    bool tell(Handle file, std::uint32_t& position) override {
        position = m_positions[file];
        return true;
    }
    bool size(Handle, std::uint32_t& bytes) override {
        bytes = size();
        return true;
    }
    bool flush(Handle) override { return true; }
    bool sync(Handle) override { return true; }
    bool move(const std::u16string&, const std::u16string&) override { return false; }
    bool replace(const std::u16string&, const std::u16string&) override { return false; }
    bool remove(const std::u16string&) override { return false; }

private:
    std::uint32_t size() const { return static_cast<std::uint32_t>(m_bytes.size()); }

    const Bytes& m_bytes;
    std::map<Handle, std::uint32_t> m_positions;
    Handle m_next = 1;
};

class StillClock final : public platform::Clock {
public:
    std::uint32_t tickCountMs() override { return 0; }
    std::uint32_t currentTimeSeconds() override { return 0; }
};

// Just the registry and the pools: what the archive and the manager reach through services.
class BenchEngine final : public Engine {
public:
    bool init() override {
        m_services = std::make_unique<ServiceRegistry>();
        m_services->init(SERVICE_REGISTRY_BUCKET_HINT, SERVICE_REGISTRY_ENTRY_BLOCKS, true);
        createBlockPools();
        return true;
    }
    void shutdown() override {
        destroyBlockPools();
        deleteAllServices(*m_services);
        m_services.reset();
    }
    void tick() override {}
    void handleEvent(std::uint32_t, std::int32_t, std::int32_t) override {}
    void update() override {}
    void render() override {}
};

// The archive open on the memory file, and a manager over it, for one benchmark run.
class LoadedArchive {
public:
    LoadedArchive() : m_files(fixture().archive) {
        m_platform.clock = &m_clock;
        m_platform.files = &m_files;
        platform::install(&m_platform);
        m_engine.init();
        m_opened = m_archive.open(kArchiveName) &&
                   m_manager.open(&m_archive, RESOURCE_MAP_BUCKET_HINT, RESOURCE_MAP_ENTRY_BLOCKS, true);
    }
    ~LoadedArchive() {
        m_manager.close();
        m_archive.close();
        m_engine.shutdown();
        platform::install(nullptr);
    }

    bool opened() const { return m_opened; }
    ResourceManager& manager() { return m_manager; }
    ResourceArchive& archive() { return m_archive; }

private:
    StillClock m_clock;
    MemoryFiles m_files;
    platform::Platform m_platform;
    BenchEngine m_engine;
    ResourceArchive m_archive;
    ResourceManager m_manager{getResourceHandlerFactory};
    bool m_opened = false;
};

void readU32(const Bytes& bytes, std::uint32_t at, std::uint32_t& value) {
    value = 0;
    for (std::uint32_t i = 0; i < sizeof value; ++i) value |= std::uint32_t{bytes[at + i]} << (8 * i);
}

// Where each compressed payload lies in the archive bytes, found through the archive's tables.
std::vector<PackedEntry> packedEntries(ResourceArchive& archive) {
    const Fixture& f = fixture();
    std::vector<PackedEntry> entries;
    for (std::uint32_t id : f.ids) {
        PackedEntry entry{id, 0, 0, 0};
        const std::uint32_t payload = archive.entryOffset(id) + ENTRY_HEADER_MIN_SIZE;
        readU32(f.archive, payload, entry.unpackedSize);
        readU32(f.archive, payload + 4, entry.packedSize);
        entry.payloadOffset = payload + COMPRESSED_PREFIX_SIZE;
        entries.push_back(entry);
    }
    return entries;
}

void resource_manager_load_all_ours(benchmark::State& state) {
    LoadedArchive loaded;
    if (!loaded.opened()) {
        state.SkipWithError("archive did not open");
        return;
    }
    ResourceManager& manager = loaded.manager();
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        for (std::uint32_t id : fixture().ids) {
            Resource* resource = nullptr;
            if (manager.acquireById(id, resource) != ResourceResult::Loaded) {
                state.SkipWithError("an entry did not load");
                return;
            }
            bytes += static_cast<DataBlob*>(resource->payload())->size();
            manager.release(resource);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void resource_manager_load_all_reference(benchmark::State& state) {
    LoadedArchive loaded;
    const std::vector<PackedEntry> entries = packedEntries(loaded.archive());
    const Bytes& archive = fixture().archive;
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        for (const PackedEntry& entry : entries) {
            std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[entry.unpackedSize]);
            z_stream zlib{};
            inflateInit(&zlib);
            zlib.next_in = const_cast<Bytef*>(archive.data() + entry.payloadOffset);
            zlib.avail_in = entry.packedSize;
            zlib.next_out = out.get();
            zlib.avail_out = entry.unpackedSize;
            if (inflate(&zlib, Z_FINISH) != Z_STREAM_END) {
                state.SkipWithError("a payload did not inflate");
                return;
            }
            inflateEnd(&zlib);
            benchmark::DoNotOptimize(out.get());
            bytes += entry.unpackedSize;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

}  // namespace

BENCHMARK(resource_manager_load_all_ours)->Name("resource_manager_load_all/ours");
BENCHMARK(resource_manager_load_all_reference)->Name("resource_manager_load_all/reference");
