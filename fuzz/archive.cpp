// "tessak.big" lies beside the program where anyone can replace it, so the archive must take any
// bytes: a damaged table, entry, bank or compressed payload makes that open fail (or the reader's
// window raise its error flag), never a read outside a buffer, an allocation the file cannot
// back, or a hang. Each run opens the input as the archive and reads every entry and bank item
// that a small set of ids reaches, through both the plain and the language banks.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/io/file_system.h"
#include "core/io/input_stream.h"
#include "core/resources/archive.h"
#include "core/resources/resource_id.h"
#include "core/runtime/engine.h"
#include "core/runtime/service.h"
#include "platform/platform.h"

namespace {

constexpr char16_t kArchiveName[] = u"tessak.big";
// The ids the seeds use, and a few around them.
constexpr std::uint32_t kIds[] = {1, 2, 3, 5, 7, 9, 12, 40, 41, 77, 100, 101, 878, 900, 1100, 1101, 32767};
constexpr std::uint32_t kBanks[] = {7, 9, 77};
constexpr std::uint32_t kLanguageBanks[] = {1100, 1101, 7};
// Item ids the seeds' banks use. Every open of an item in a compressed bank inflates the bank up
// to the item, so a few items keep a run short.
constexpr std::uint32_t kItems[] = {1, 2, 3, 4, 9};
constexpr std::uint32_t kChunk = 4096;

// One read-only file, the fuzz input, in the program's folder.
class InputFiles final : public platform::Files {
public:
    void set(const std::uint8_t* data, std::size_t size) { m_bytes.assign(data, data + size); }

    std::u16string modulePath() override { return u"tessak.exe"; }
    Handle open(const std::u16string& path, OpenMode mode) override {
        if (path != kArchiveName || mode != OpenMode::Read) return kClosed;
        m_position = 0;
        return 1;
    }
    void close(Handle) override {}
    std::uint32_t read(Handle, void* buffer, std::uint32_t n) override {
        const std::uint32_t got = std::min<std::uint32_t>(n, size() - std::min(m_position, size()));
        if (got != 0) std::memcpy(buffer, m_bytes.data() + m_position, got);
        m_position += got;
        return got;
    }
    std::uint32_t write(Handle, const void*, std::uint32_t) override { return 0; }
    bool seek(Handle, std::int32_t offset, Origin origin) override {
        const std::int64_t base = origin == Origin::Begin     ? 0
                                  : origin == Origin::Current ? m_position
                                                              : size();
        const std::int64_t target = base + offset;
        if (target < 0) return false;
        m_position = static_cast<std::uint32_t>(target);
        return true;
    }
    bool tell(Handle, std::uint32_t& position) override {
        position = m_position;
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

    std::vector<std::uint8_t> m_bytes;
    std::uint32_t m_position = 0;
};

// Just enough engine for the file-system service to be found.
class FuzzEngine final : public Engine {
public:
    bool init() override {
        m_services = std::make_unique<ServiceRegistry>();
        return m_services->init(SERVICE_REGISTRY_BUCKET_HINT, SERVICE_REGISTRY_ENTRY_BLOCKS, true);
    }
    void shutdown() override {
        if (m_services) deleteAllServices(*m_services);
        m_services.reset();
    }
    void tick() override {}
    void handleEvent(std::uint32_t, std::int32_t, std::int32_t) override {}
    void update() override {}
    void render() override {}
};

// Reads the whole window; a window never yields more than it announced.
void drain(ResourceArchive& archive, std::uint32_t id) {
    InputStream window;
    if (!archive.openResource(id, window)) return;
    std::uint32_t left = window.remaining();
    std::vector<std::uint8_t> chunk(kChunk);
    while (left > 0 && !window.hasError()) {
        const std::uint32_t n = std::min(left, kChunk);
        window.read(chunk.data(), n);
        left -= n;
    }
    if (!window.hasError() && window.remaining() != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static InputFiles files;
    static platform::Platform fuzzPlatform{nullptr, &files, nullptr};
    files.set(data, size);
    platform::install(&fuzzPlatform);
    FuzzEngine engine;
    if (engine.init()) {
        ResourceArchive archive;
        if (archive.open(kArchiveName)) {
            archive.setBanks(kBanks, std::size(kBanks));
            archive.setLanguageBanks(kLanguageBanks, std::size(kLanguageBanks));
            for (std::uint32_t id : kIds) {
                archive.entryType(id);
                drain(archive, id);
            }
            for (std::int32_t language = -1; language <= static_cast<std::int32_t>(std::size(kLanguageBanks));
                 ++language) {
                archive.setLanguage(language);
                for (std::uint32_t item : kItems) {
                    const std::uint32_t text =
                        RES_ID_BANKED | RES_SUBCLASS_CURRENT_LANGUAGE << RES_ID_SUBCLASS_SHIFT | item;
                    archive.entryType(text);
                    drain(archive, text);
                }
            }
            for (std::uint32_t bank : kBanks) {
                for (std::uint32_t item : kItems) {
                    drain(archive, RES_ID_BANKED | bank << RES_ID_SUBCLASS_SHIFT | item);
                }
            }
        }
    }
    engine.shutdown();
    platform::install(nullptr);
    return 0;
}
