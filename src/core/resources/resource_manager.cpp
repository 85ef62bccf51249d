/*
 * Hands out counted resources by id, making each one when it is first acquired. An acquire
 * resolves an alias and looks in the map; only when nothing is registered does it settle the type,
 * get an empty resource from the factory, load it and add it. The name, record and list forms all
 * end in that same path. The map holds bare pointers to resources the manager owns, and deleting a
 * resource takes its entry out of the map through the Resource destructor. Archive ids need a
 * successful open first, which also lends the index's bank tables to the archive.
 */
#include "core/resources/resource_manager.h"

#include <array>

#include "core/base/string.h"
#include "core/base/text_format.h"
#include "core/io/input_stream.h"
#include "core/io/memory_input_stream.h"
#include "core/resources/archive.h"
#include "core/resources/resource_id.h"
#include "core/runtime/engine.h"

namespace {

constexpr std::uint32_t kIdBytes = sizeof(std::uint32_t);

// A text shown as its own id: "0x" and eight hex digits.
constexpr char16_t kIdTextFormat[] = u"0x%8.8x";
// Two units for "0x" and eight for the digits; the terminator is not counted.
constexpr std::uint32_t kIdTextUnits = 10;

// Must be asked before the class or subclass bits are read: a name hash can carry any bits there.
// 0x86010005, for one, would pass for an alias by its fields, but bit 31 marks it as a name.
bool isArchiveId(std::uint32_t id) {
    return !isNamedId(id) && !isRuntimeId(id);
}

bool isRemapClass(std::uint32_t id, std::uint32_t subclass) {
    return resIdClass(id) == RES_CLASS_REMAP && resIdSubclass(id) == subclass;
}

// For 0x21ff03db, bit 29 is set, the class is 1 and the subclass 0xff, so it is text 0x3db of
// whichever language is current.
bool isCurrentLanguageText(std::uint32_t id) {
    return isBankedId(id) && resIdClass(id) == RES_CLASS_TEXT &&
           resIdSubclass(id) == RES_SUBCLASS_CURRENT_LANGUAGE;
}

// A u32 count and that many u32 ids. The count is checked against the bytes left before anything
// is allocated, so a damaged count fails instead of asking for gigabytes.
bool readIdTable(InputStream& stream, std::vector<std::uint32_t>& ids, std::uint32_t& count) {
    const std::uint32_t n = stream.readU32();
    // Dividing the bytes left avoids a 32-bit product that could wrap: a count of 0x40000001 times
    // 4 would come out as 4. With 10 bytes left, at most 2 ids pass.
    if (stream.hasError() || n > stream.remaining() / kIdBytes) return false;
    ids.resize(n);
    for (std::uint32_t& id : ids) id = stream.readU32();
    count = n;
    return !stream.hasError();
}

// A UTF-16 text over a buffer of its own, for a text shown as its id.
class IdTextStream {
public:
    // The stream reads from m_units, so it is usable only while this object lives. It spans 20
    // bytes, the ten characters without the terminator.
    InputStream* open(std::uint32_t id) {
        formatWideString(m_units, kIdTextFormat, id);
        m_stream.attach(m_units.data(), kIdTextUnits * sizeof(char16_t));
        return &m_stream;
    }

private:
    std::array<char16_t, kIdTextUnits + 1> m_units{};
    MemoryInputStream m_stream;
};

// Walks a list up to its first terminator (or its end), applying the operation to each entry.
template <class Entry, class IsEnd, class Apply>
void walkList(std::span<const Entry> list, IsEnd isEnd, Apply apply) {
    for (const Entry& entry : list) {
        if (isEnd(entry)) return;
        apply(entry);
    }
}

bool endOfIds(std::uint32_t id) {
    return id == 0;
}

// The release and destroy lists: the first id always (even a 0, which finds nothing), then each
// following one up to the first 0; the result is that of the last.
template <class Apply>
bool applyToIdList(std::span<const std::uint32_t> ids, Apply apply) {
    // For {0, 5, 0, 7} the operation runs on 0 and on 5, then stops, and the result is that for 5.
    // An empty list gives false.
    if (ids.empty()) return false;
    bool result = apply(ids.front());
    walkList(ids.subspan(1), endOfIds, [&](std::uint32_t id) { result = apply(id); });
    return result;
}

// A failed record does not stop the walk: the later ones are still acquired, and those that
// succeeded stay registered although the result is false. The pointers are dropped here, but each
// success still counts as an acquisition that needs its own release.
template <class Record>
bool acquireAll(std::span<const Record> records, ResourceManager& manager,
                ResourceResult (ResourceManager::*acquireOne)(const Record&, Resource*&),
                bool (*isEnd)(const Record&)) {
    bool all = true;
    walkList(records, isEnd, [&](const Record& record) {
        Resource* resource = nullptr;
        all &= (manager.*acquireOne)(record, resource) != ResourceResult::Failed;
    });
    return all;
}

bool endOfRecords(const ResourceRecord& record) {
    return record.id == 0;
}
bool endOfNames(const ResourceNameRecord& record) {
    return record.name == nullptr;
}
bool endOfWideNames(const ResourceWideNameRecord& record) {
    return record.name == nullptr;
}

}  // namespace

std::uint32_t resourceIdForName(const char* name) {
    // The flag overwrites the hash's top bit, so two names whose hashes differ only there share
    // one id, and with it one resource.
    return hashName(name) | ID_NAMED_FLAG;
}

// ---- ResourceManagerBase

ResourceManagerBase::ResourceManagerBase() {
    m_typeId = TYPE_RESOURCE_MANAGER;
}

// Deletes no resources; the derived class has closed the manager by the time this runs.
ResourceManagerBase::~ResourceManagerBase() {
    m_map.release();
}

bool ResourceManagerBase::open(ResourceArchive* archive, std::uint32_t bucketHint, std::int32_t entryBlocks,
                               bool grow) {
    m_archive = archive;
    return m_map.init(bucketHint, entryBlocks, grow);
}

void ResourceManagerBase::close() {
    m_map.clear();
    m_archive = nullptr;
    // ResourceManager::open closes first, so this flag has to be set after opening to have an
    // effect.
    m_showStringIds = false;
}

// The resource must carry its final id by now, which load gives it. That id must not change while
// it is registered, because remove uses it to find the map entry.
bool ResourceManagerBase::add(Resource& resource) {
    if (resource.m_owner == this) return false;
    if (!m_map.insert(resource.m_id, &resource)) return false;
    resource.m_owner = this;
    // This is the acquisition of whoever registers the resource: a new one goes from 0 to 1, and
    // one release then deletes it.
    ++resource.m_refCount;
    return true;
}

bool ResourceManagerBase::remove(Resource& resource) {
    if (resource.m_owner != this) return false;
    // By value as well as by id: with two resources under one id, the other one stays.
    m_map.remove(resource.m_id, &resource);
    resource.m_owner = nullptr;
    resource.m_refCount = 0;
    return true;
}

bool ResourceManagerBase::removeById(std::uint32_t id) {
    Resource* resource = lookup(id);
    return resource != nullptr && remove(*resource);
}

bool ResourceManagerBase::find(std::uint32_t id, Resource*& out) {
    out = nullptr;
    Resource* resource = lookup(id);
    // lookup also answers resources whose load failed; callers of find never see those.
    if (resource == nullptr || !resource->isLoaded()) return false;
    out = resource;
    return true;
}

bool ResourceManagerBase::findByName(const char* name, Resource*& out) {
    return find(resourceIdForName(name), out);
}

// A text already loaded keeps its old payload: its id is the same in every language, so acquire
// finds it in the map before the archive is asked. It must be released fully before the new
// language shows.
void ResourceManagerBase::setLanguage(std::int32_t index) {
    if (m_archive != nullptr) m_archive->setLanguage(index);
}

Resource* ResourceManagerBase::lookup(std::uint32_t id) const {
    void* found = nullptr;
    return m_map.find(id, &found) ? static_cast<Resource*>(found) : nullptr;
}

// ---- ResourceManager

ResourceManager::ResourceManager(ResourceHandlerFactoryAccessor factory) : m_factory(factory) {}

// The resources have to go here, while the map in the base class still exists, since each Resource
// destructor calls back into remove.
ResourceManager::~ResourceManager() {
    close();
}

bool ResourceManager::open(ResourceArchive* archive, std::uint32_t bucketHint, std::int32_t entryBlocks,
                           bool grow) {
    close();
    // The order matters: readIndex reads through m_archive, which the base open sets. A failure at
    // any step is undone by close, which also drops index tables that were only partly read.
    if (archive == nullptr || !ResourceManagerBase::open(archive, bucketHint, entryBlocks, grow) ||
        !readIndex()) {
        close();
        return false;
    }
    // The archive gets bare pointers into these vectors, so they must not be resized or freed
    // until close has taken them back.
    m_archive->setLanguageBanks(m_languageBankIds.data(), m_languageCount);
    m_archive->setBanks(m_bankIds.data(), m_bankCount);
    return true;
}

bool ResourceManager::readIndex() {
    InputStream index;
    if (!m_archive->openResource(RES_INDEX_TABLE, index)) return false;
    if (!readIdTable(index, m_remap, m_remapCount)) return false;

    const std::uint32_t languages = index.readU32();
    const std::uint32_t codeLength = index.readU32();
    const std::uint32_t nameLength = index.readU32();
    if (index.hasError()) return false;
    m_codeLength = codeLength;
    m_nameLength = nameLength;
    // Without a code length the file holds no language tables at all, whatever the count says;
    // the count stays 0 then, so that nobody reads tables that are not there.
    if (languages != 0 && codeLength != 0) {
        // Summed in 64 bits: lengths near 2^32 must not wrap into a small record.
        const std::uint64_t recordBytes = std::uint64_t{kIdBytes} + codeLength + nameLength;
        const std::uint64_t tableBytes = std::uint64_t{languages} * recordBytes;
        if (tableBytes > index.remaining()) return false;
        m_languageBankIds.resize(languages);
        for (std::uint32_t& id : m_languageBankIds) id = index.readU32();
        m_languageCodes.resize(std::size_t{languages} * codeLength);
        index.read(m_languageCodes.data(), static_cast<std::uint32_t>(m_languageCodes.size()));
        std::vector<std::uint8_t> scratch(nameLength);
        m_languageNames.assign(std::size_t{languages} * nameLength, u'\0');
        for (std::uint32_t i = 0; i < languages; ++i) {
            index.read(scratch.data(), nameLength);
            // Every name gets a slot of nameLength units, so name i starts at i * nameLength.
            // Decoding n bytes of UTF-8 yields at most n UTF-16 units.
            utf8ToUtf16(scratch.data(), nameLength, m_languageNames.data() + std::size_t{i} * nameLength,
                        nameLength);
        }
        m_languageCount = languages;
    }

    if (!readIdTable(index, m_bankIds, m_bankCount)) return false;
    return !index.hasError();
}

void ResourceManager::freeIndex() {
    m_languageCount = 0;
    m_codeLength = 0;
    m_nameLength = 0;
    m_languageBankIds.clear();
    m_languageCodes.clear();
    m_languageNames.clear();
    m_bankCount = 0;
    m_bankIds.clear();
    m_remapCount = 0;
    m_remap.clear();
}

void ResourceManager::close() {
    // Comes first because the deletions need the map entries; the base close at the end empties
    // the map and forgets the archive that the steps between still use.
    destroyAll();
    // The archive borrowed the bank tables; it must not read them once they are freed.
    if (m_archive != nullptr) {
        m_archive->setLanguageBanks(nullptr, 0);
        m_archive->setBanks(nullptr, 0);
    }
    freeIndex();
    ResourceManagerBase::close();
}

// With alias class 6 and subclass 1, 0x06010005 gives m_remap[5], or 0 when the table has five
// entries or fewer. Only one step is taken: a target that is itself an alias is returned
// unresolved.
std::uint32_t ResourceManager::remapId(std::uint32_t id) const {
    if (!isArchiveId(id) || !isRemapClass(id, RES_SUBCLASS_ALIAS)) return id;
    const std::uint32_t index = resIdIndex(id);
    return index < m_remapCount ? m_remap[index] : 0;
}

ResourceResult ResourceManager::loadFrom(Resource& resource, std::uint32_t id, std::uint32_t type,
                                         InputStream* stream) {
    // A caller's stream wins even for an archive id. Named and run-time ids go to load with
    // whatever was given, perhaps null, as the archive has no entry for them.
    if (stream != nullptr || !isArchiveId(id)) return resource.load(id, stream, type);
    InputStream entry;
    if (m_archive == nullptr || !m_archive->openResource(id, entry)) return ResourceResult::Failed;
    // The entry stream ends with this call, so load has to read all it needs from it before
    // returning.
    return resource.load(id, &entry, type);
}

// For a resource that is loaded, type and stream are ignored. When the second load fails, the
// resource stays registered and its count does not change.
ResourceResult ResourceManager::acquireHeld(Resource& held, Resource*& out, std::uint32_t type,
                                            InputStream* stream) {
    ResourceResult result = ResourceResult::AlreadyLoaded;
    // Registered but not loaded: code registered it after a failed load. It is tried again; a
    // second failure hands out nothing rather than a resource without its payload.
    if (!held.isLoaded()) {
        result = loadFrom(held, held.id(), type, stream);
        if (result == ResourceResult::Failed) return result;
    }
    ++held.m_refCount;
    out = &held;
    return result;
}

ResourceResult ResourceManager::acquire(Resource*& out, std::uint32_t id, std::uint32_t type,
                                        InputStream* stream) {
    out = nullptr;
    const std::uint32_t target = remapId(id);
    // Covers both an alias past the remap table and a plain id of 0.
    if (target == 0) return ResourceResult::Failed;
    if (Resource* held = lookup(target)) return acquireHeld(*held, out, type, stream);

    // Declared out here rather than in the branch that opens it, because the stream it hands out
    // is read later, in loadFrom.
    IdTextStream idText;
    // Named and run-time ids skip this block and keep the caller's type. An unbanked archive id
    // takes the archive's type even when a stream is given; a banked one does so only without a
    // stream.
    if (isArchiveId(target)) {
        // A composite (an image with a separate palette and a value, named by three remap slots)
        // has no loader that could read it.
        if (isRemapClass(target, RES_SUBCLASS_COMPOSITE)) return ResourceResult::Failed;
        if (!isBankedId(target)) {
            type = m_archive != nullptr ? m_archive->entryType(target) : 0;
        } else if (stream == nullptr && m_showStringIds && isCurrentLanguageText(target)) {
            type = TYPE_STRING;
            stream = idText.open(target);
        } else if (stream == nullptr) {
            type = m_archive != nullptr ? m_archive->entryType(target) : 0;
        }
    }

    ResourceHandlerFactory* factory = m_factory != nullptr ? m_factory() : nullptr;
    std::unique_ptr<Resource> resource;
    if (factory == nullptr || !factory->create(type, resource) || resource == nullptr)
        return ResourceResult::Failed;
    const ResourceResult result = loadFrom(*resource, target, type, stream);
    // add follows the load because it registers under the id that load stored. On either failure
    // the unique_ptr still owns the resource and deletes it.
    if (result == ResourceResult::Failed || !add(*resource)) return ResourceResult::Failed;
    // The map holds the pointer now, so the unique_ptr must let go or the registered resource
    // would be deleted on return.
    out = resource.release();
    return result;
}

ResourceResult ResourceManager::acquireByWideName(const ResourceWideNameRecord& record, Resource*& out) {
    return acquire(out, hashNameWide(record.name) | ID_NAMED_FLAG, record.type, record.stream);
}

ResourceResult ResourceManager::acquireByName(const ResourceNameRecord& record, Resource*& out) {
    return acquire(out, resourceIdForName(record.name), record.type, record.stream);
}

ResourceResult ResourceManager::acquireByRecord(const ResourceRecord& record, Resource*& out) {
    return acquire(out, record.id, record.type, record.stream);
}

ResourceResult ResourceManager::acquireById(std::uint32_t id, Resource*& out) {
    // The type 0 is replaced by the archive's for archive ids. For a named or run-time id that is
    // not registered yet, the factory is asked for type 0.
    return acquire(out, id, 0, nullptr);
}

bool ResourceManager::acquireWideNameList(std::span<const ResourceWideNameRecord> records) {
    return acquireAll(records, *this, &ResourceManager::acquireByWideName, endOfWideNames);
}

bool ResourceManager::acquireNameList(std::span<const ResourceNameRecord> records) {
    return acquireAll(records, *this, &ResourceManager::acquireByName, endOfNames);
}

bool ResourceManager::acquireRecordList(std::span<const ResourceRecord> records) {
    return acquireAll(records, *this, &ResourceManager::acquireByRecord, endOfRecords);
}

bool ResourceManager::acquireIdList(std::span<const std::uint32_t> ids) {
    bool all = true;
    walkList(ids, endOfIds, [&](std::uint32_t id) {
        Resource* resource = nullptr;
        all &= acquireById(id, resource) != ResourceResult::Failed;
    });
    return all;
}

bool ResourceManager::find(std::uint32_t id, Resource*& out) {
    out = nullptr;
    const std::uint32_t target = remapId(id);
    // The qualified call matters: find is virtual, so an unqualified one would come back here
    // without end.
    return target != 0 && ResourceManagerBase::find(target, out);
}

// With a count of 2, the first call leaves 1 and keeps the caller's pointer; the second deletes
// the resource and sets the pointer to null. Other copies of the pointer are not cleared.
bool ResourceManager::release(Resource*& resource) {
    if (resource == nullptr || resource->m_id == 0) return false;
    if (resource->m_refCount > 0) --resource->m_refCount;
    if (resource->m_refCount > 0) return true;
    remove(*resource);
    delete resource;
    resource = nullptr;
    return true;
}

bool ResourceManager::releaseByName(const char* name) {
    return releaseById(resourceIdForName(name));
}

// Only the local pointer is cleared at the last release, so pointers the caller got from acquire
// must not be used after it.
bool ResourceManager::releaseById(std::uint32_t id) {
    Resource* resource = lookup(id);
    return resource != nullptr && release(resource);
}

bool ResourceManager::releaseByNameAlias(const char* name) {
    return releaseByName(name);
}

bool ResourceManager::releaseIdList(std::span<const std::uint32_t> ids) {
    return applyToIdList(ids, [this](std::uint32_t id) { return releaseById(id); });
}

bool ResourceManager::destroyById(std::uint32_t id) {
    Resource* resource = lookup(id);
    if (resource == nullptr) return false;
    // The destructor unregisters the resource through its owner, so no remove is needed before.
    // Pointers handed out earlier are invalid from here on.
    delete resource;
    return true;
}

bool ResourceManager::destroyIdList(std::span<const std::uint32_t> ids) {
    return applyToIdList(ids, [this](std::uint32_t id) { return destroyById(id); });
}

bool ResourceManager::destroyAll() {
    // Each deletion takes the resource's own entry out of its bucket.
    for (std::uint32_t i = 0; i < m_map.bucketCount(); ++i) {
        while (HashMapEntry* entry = m_map.bucket(i)) delete static_cast<Resource*>(entry->value);
    }
    return true;
}

void deleteResourceManager(ResourceManager* manager) {
    delete manager;
}

// The id is taken as given: no alias is resolved and no registered resource is looked for, so a
// second call under one id loads and registers a second resource.
ResourceResult loadAndAddResource(std::unique_ptr<Resource> resource, std::uint32_t id, InputStream* stream,
                                  std::uint32_t type, Resource*& out) {
    out = nullptr;
    if (resource == nullptr) return ResourceResult::Failed;
    const ResourceResult result = resource->load(id, stream, type);
    if (result == ResourceResult::Failed) return result;
    Engine* engine = Engine::current();
    ResourceManager* manager = engine != nullptr ? engine->m_resourceManager.get() : nullptr;
    // Tested after the load because add needs the id that load sets. If this fails, the resource
    // itself is deleted on return by the unique_ptr.
    if (manager == nullptr || !manager->add(*resource)) {
        resource->releasePayload();
        return ResourceResult::Failed;
    }
    out = resource.release();
    return result;
}
