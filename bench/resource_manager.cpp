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
#include <memory>
#include <vector>

#include "app/resource_types.h"
#include "core/resources/archive.h"
#include "core/resources/archive_format.h"
#include "core/resources/data_blob.h"
#include "core/resources/resource_id.h"
#include "core/resources/resource_manager.h"
#include "core/runtime/core_services.h"
#include "pack/writers/archive_writer.h"
#include "pack/writers/index_writer.h"
#include "support/archive_image.h"
#include "support/registry_engine.h"

namespace {

using pack::Bytes;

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

// The registry and the pools: what the archive and the manager reach through services.
class PooledEngine final : public RegistryEngine {
public:
    bool init() override {
        if (!RegistryEngine::init()) return false;
        createBlockPools();
        return true;
    }
    void shutdown() override {
        destroyBlockPools();
        RegistryEngine::shutdown();
    }
};

// The archive open on a file served from memory, and a manager over it, for one benchmark run.
class LoadedArchive {
public:
    LoadedArchive() : m_image(fixture().archive) {
        m_opened = m_engine.init() && fake::openArchive(m_archive, m_manager);
    }
    ~LoadedArchive() {
        m_manager.close();
        m_archive.close();
        m_engine.shutdown();
    }

    bool opened() const { return m_opened; }
    ResourceManager& manager() { return m_manager; }
    ResourceArchive& archive() { return m_archive; }

private:
    fake::ArchiveImage m_image;
    PooledEngine m_engine;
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

// Inflates one payload straight from the archive bytes into out, which holds its unpacked size.
bool inflateEntry(const Bytes& archive, const PackedEntry& entry, std::uint8_t* out) {
    z_stream zlib{};
    inflateInit(&zlib);
    zlib.next_in = const_cast<Bytef*>(archive.data() + entry.payloadOffset);
    zlib.avail_in = entry.packedSize;
    zlib.next_out = out;
    zlib.avail_out = entry.unpackedSize;
    const bool whole = inflate(&zlib, Z_FINISH) == Z_STREAM_END;
    inflateEnd(&zlib);
    return whole;
}

// Whether every entry loads through the manager to the bytes zlib inflates from its payload.
bool loadsAgree(LoadedArchive& loaded) {
    if (!loaded.opened()) return false;
    for (const PackedEntry& entry : packedEntries(loaded.archive())) {
        std::vector<std::uint8_t> inflated(entry.unpackedSize);
        if (!inflateEntry(fixture().archive, entry, inflated.data())) return false;
        Resource* resource = nullptr;
        if (loaded.manager().acquireById(entry.id, resource) != ResourceResult::Loaded) return false;
        const auto* blob = static_cast<const DataBlob*>(resource->payload());
        const bool same =
            blob->size() == inflated.size() && std::equal(inflated.begin(), inflated.end(), blob->data());
        loaded.manager().release(resource);
        if (!same) return false;
    }
    return true;
}

void resource_manager_load_all_ours(benchmark::State& state) {
    LoadedArchive loaded;
    if (!loadsAgree(loaded)) {
        state.SkipWithError("the manager's entries are not what zlib inflates");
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
    if (!loadsAgree(loaded)) {
        state.SkipWithError("the manager's entries are not what zlib inflates");
        return;
    }
    const std::vector<PackedEntry> entries = packedEntries(loaded.archive());
    const Bytes& archive = fixture().archive;
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        for (const PackedEntry& entry : entries) {
            std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[entry.unpackedSize]);
            if (!inflateEntry(archive, entry, out.get())) {
                state.SkipWithError("a payload did not inflate");
                return;
            }
            benchmark::DoNotOptimize(out.get());
            bytes += entry.unpackedSize;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

}  // namespace

BENCHMARK(resource_manager_load_all_ours)->Name("resource_manager_load_all/ours");
BENCHMARK(resource_manager_load_all_reference)->Name("resource_manager_load_all/reference");
