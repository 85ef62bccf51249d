// "tessak.big" lies beside the program where anyone can replace it, so the archive must take any
// bytes: a damaged table, entry, bank or compressed payload makes that open fail (or the reader's
// window raise its error flag), never a read outside a buffer, an allocation the file cannot
// back, or a hang. Each run opens the input as the archive and reads every entry and bank item
// that a small set of ids reaches, through both the plain and the language banks.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "core/io/input_stream.h"
#include "core/resources/archive.h"
#include "core/resources/resource_id.h"
#include "support/archive_image.h"
#include "support/registry_engine.h"

namespace {

// The ids the seeds use, and a few around them.
constexpr std::uint32_t kIds[] = {1, 2, 3, 5, 7, 9, 12, 40, 41, 77, 100, 101, 878, 900, 1100, 1101, 32767};
constexpr std::uint32_t kBanks[] = {7, 9, 77};
constexpr std::uint32_t kLanguageBanks[] = {1100, 1101, 7};
// Item ids the seeds' banks use. Every open of an item in a compressed bank inflates the bank up
// to the item, so a few items keep a run short.
constexpr std::uint32_t kItems[] = {1, 2, 3, 4, 9};
constexpr std::uint32_t kChunk = 4096;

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
    const fake::ArchiveImage image(data, size);
    RegistryEngine engine;
    if (engine.init()) {
        ResourceArchive archive;
        if (archive.open(fake::kArchiveFile)) {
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
    return 0;
}
