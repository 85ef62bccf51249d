// The resource manager reads the archive's index (aliases, languages with their codes, names and
// text banks, other banks) when it opens, and every resource through the handler of its entry's
// type. "tessak.big" may hold any bytes, so a damaged index must leave the manager closed and a
// damaged entry fail its one acquisition: the tables stay the sizes their counts say, every
// language name ends inside its field, a held bank's items lie inside its data, and closing the
// manager deletes everything it made (the leak checker watches).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/resource_types.h"
#include "core/io/u32_table.h"
#include "core/resources/archive.h"
#include "core/resources/resource_id.h"
#include "core/resources/resource_manager.h"
#include "core/resources/typed_resources.h"
#include "support/archive_image.h"
#include "support/registry_engine.h"

namespace {

// Ids the seeds use, and a few around them.
constexpr std::uint32_t kIds[] = {1, 2, 3, 5, 40, 41, 42, 43, 44, 50, 60, 61, 877, 878, 900, 1100};
// Bank items and text numbers the seeds use.
constexpr std::uint32_t kItems[] = {1, 2, 10, 11, 0x385, 0x3DB};
// More of each table would only repeat what the first few show.
constexpr std::uint32_t kMostAliases = 8;
constexpr std::uint32_t kMostBanks = 4;
constexpr std::uint32_t kMostLanguages = 4;

void checkIndex(const ResourceManager& manager) {
    if (manager.m_remap.size() != manager.m_remapCount || manager.m_bankIds.size() != manager.m_bankCount)
        std::abort();
    const std::size_t languages = manager.m_languageCount;
    if (manager.m_languageBankIds.size() != languages ||
        manager.m_languageCodes.size() != languages * manager.m_codeLength ||
        manager.m_languageNames.size() != languages * manager.m_nameLength) {
        std::abort();
    }
    for (std::size_t i = 0; i < languages && manager.m_nameLength != 0; ++i) {
        const char16_t* field = manager.m_languageNames.data() + i * manager.m_nameLength;
        if (std::find(field, field + manager.m_nameLength, u'\0') == field + manager.m_nameLength)
            std::abort();
    }
}

// What a loaded payload must satisfy whatever bytes it came from.
void checkPayload(Resource* resource) {
    if (const String* text = payloadOf<StringResource>(resource)) {
        if (text->chars() != nullptr && text->chars()[text->length()] != 0) std::abort();
    }
    if (const ResourceBank* bank = payloadOf<BankResource>(resource)) {
        for (std::uint32_t item : kItems) {
            if (bank->indexOf(item) < 0) continue;
            if (bank->itemOffset(item) > bank->dataSize() ||
                bank->itemSize(item) > bank->dataSize() - bank->itemOffset(item)) {
                std::abort();
            }
        }
    }
    if (const U32Table* table = payloadOf<U32TableResource>(resource)) {
        if (table->get(table->count()) != 0) std::abort();
    }
}

// Acquires the id twice (the second time from the map) and lets both go.
void acquire(ResourceManager& manager, std::uint32_t id) {
    Resource* first = nullptr;
    if (manager.acquireById(id, first) == ResourceResult::Failed) {
        if (first != nullptr) std::abort();
        return;
    }
    if (first == nullptr) std::abort();
    checkPayload(first);
    Resource* second = nullptr;
    if (manager.acquireById(id, second) != ResourceResult::AlreadyLoaded || second != first) std::abort();
    manager.release(second);
    manager.release(first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fake::ArchiveImage image(data, size);
    RegistryEngine engine;
    if (engine.init()) {
        ResourceArchive archive;
        ResourceManager manager(getResourceHandlerFactory);
        if (fake::openArchive(archive, manager)) {
            checkIndex(manager);
            for (std::uint32_t id : kIds) acquire(manager, id);
            const std::uint32_t aliases = std::min(manager.m_remapCount, kMostAliases);
            for (std::uint32_t i = 0; i <= aliases; ++i) {
                acquire(manager, RES_CLASS_REMAP << RES_ID_CLASS_SHIFT |
                                     RES_SUBCLASS_ALIAS << RES_ID_SUBCLASS_SHIFT | i);
            }
            const std::uint32_t banks = std::min(manager.m_bankCount, kMostBanks);
            for (std::uint32_t b = 0; b < banks; ++b) {
                for (std::uint32_t item : kItems) {
                    acquire(manager,
                            RES_ID_BANKED | resIdIndex(manager.m_bankIds[b]) << RES_ID_SUBCLASS_SHIFT | item);
                }
            }
            // The first languages, one past the table, and the test mode that shows the ids.
            std::vector<std::uint32_t> languages;
            for (std::uint32_t i = 0; i < std::min(manager.m_languageCount, kMostLanguages); ++i)
                languages.push_back(i);
            languages.push_back(manager.m_languageCount);
            for (std::uint32_t language : languages) {
                manager.setLanguage(static_cast<std::int32_t>(language));
                for (std::uint32_t item : kItems) acquire(manager, TEXT_ID_BASE + item);
            }
            manager.m_showStringIds = true;
            acquire(manager, TEXT_ID_BASE + kItems[0]);
            // Whatever is still registered goes with the close.
            Resource* kept = nullptr;
            manager.acquireById(kIds[0], kept);
            manager.close();
        }
    }
    engine.shutdown();
    return 0;
}
