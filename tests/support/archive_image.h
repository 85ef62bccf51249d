// An archive image served as "tessak.big" from memory, for the fuzz targets and benchmarks that
// open an archive through the engine. The archive reads its fields one by one, so every read goes
// straight to the bytes: no path look-up, no failures to arrange, nothing to write (tests that want
// those have FakePlatform's files). The platform holds this one file and nothing else; nothing
// under the archive and the resource manager asks for the clock, the locale or sound.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/resources/archive.h"
#include "core/resources/resource_manager.h"
#include "platform/platform.h"

namespace fake {

inline constexpr char16_t kArchiveFile[] = u"tessak.big";

// The bytes, which must outlive it, as the archive file in the program's folder: the current
// platform's files while it lives. It puts back whatever platform was installed before.
class ArchiveImage final : public platform::Files {
public:
    explicit ArchiveImage(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {
        m_platform.files = this;
        if (platform::installed()) m_previous = &platform::current();
        platform::install(&m_platform);
    }
    ArchiveImage(const std::uint8_t* data, std::size_t size) : ArchiveImage(std::span(data, size)) {}
    ~ArchiveImage() override { platform::install(m_previous); }
    ArchiveImage(const ArchiveImage&) = delete;
    ArchiveImage& operator=(const ArchiveImage&) = delete;

    std::u16string modulePath() override { return u"tessak.exe"; }
    Handle open(const std::u16string& path, OpenMode mode) override {
        if (path != kArchiveFile || mode != OpenMode::Read) return kClosed;
        m_positions.emplace_back(0);
        return static_cast<Handle>(m_positions.size());
    }
    void close(Handle file) override {
        if (std::optional<std::uint32_t>* slot = slotOf(file)) slot->reset();
    }
    std::uint32_t read(Handle file, void* buffer, std::uint32_t n) override {
        std::uint32_t* position = find(file);
        if (position == nullptr) return 0;
        const std::uint32_t count = std::min<std::uint32_t>(n, size() - std::min(*position, size()));
        if (count != 0) std::memcpy(buffer, m_bytes.data() + *position, count);
        *position += count;
        return count;
    }
    std::uint32_t write(Handle, const void*, std::uint32_t) override { return 0; }
    bool seek(Handle file, std::int32_t offset, Origin origin) override {
        std::uint32_t* position = find(file);
        if (position == nullptr) return false;
        const std::int64_t base = origin == Origin::Begin     ? 0
                                  : origin == Origin::Current ? *position
                                                              : size();
        if (base + offset < 0) return false;
        *position = static_cast<std::uint32_t>(base + offset);
        return true;
    }
    bool tell(Handle file, std::uint32_t& position) override {
        const std::uint32_t* at = find(file);
        if (at == nullptr) return false;
        position = *at;
        return true;
    }
    bool size(Handle file, std::uint32_t& bytes) override {
        if (find(file) == nullptr) return false;
        bytes = size();
        return true;
    }
    bool flush(Handle file) override { return find(file) != nullptr; }
    bool sync(Handle file) override { return find(file) != nullptr; }
    bool move(const std::u16string&, const std::u16string&) override { return false; }
    bool replace(const std::u16string&, const std::u16string&) override { return false; }
    bool remove(const std::u16string&) override { return false; }

private:
    std::uint32_t size() const { return static_cast<std::uint32_t>(m_bytes.size()); }
    // Handle n is slot n - 1; a handle below 1 wraps far past the end.
    std::optional<std::uint32_t>* slotOf(Handle file) {
        const auto slot = static_cast<std::uint64_t>(file) - 1;
        return slot < m_positions.size() ? &m_positions[slot] : nullptr;
    }
    // The read position of an open handle; null for any other.
    std::uint32_t* find(Handle file) {
        std::optional<std::uint32_t>* slot = slotOf(file);
        return slot != nullptr && slot->has_value() ? &**slot : nullptr;
    }

    std::span<const std::uint8_t> m_bytes;
    // The read position of handle n at n - 1, empty once it is closed; handles are never reused.
    std::vector<std::optional<std::uint32_t>> m_positions;
    platform::Platform m_platform;
    platform::Platform* m_previous = nullptr;
};

// Opens the archive file and a resource manager over it, as the game's start-up does.
inline bool openArchive(ResourceArchive& archive, ResourceManager& manager) {
    return archive.open(kArchiveFile) &&
           manager.open(&archive, RESOURCE_MAP_BUCKET_HINT, RESOURCE_MAP_ENTRY_BLOCKS, true);
}

}  // namespace fake
