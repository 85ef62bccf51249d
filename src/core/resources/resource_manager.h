// The resource manager: the one way game and UI code get at the archive's contents. A resource is
// asked for by its 32-bit id (or by a name hashed into one), made by the handler factory for the
// entry's resource type, loaded once and kept, counted, until its last release. Opening the
// manager reads the archive's index: the aliases, the languages with their text banks, codes and
// names, and the other banks.
//
// Index resource (RES_INDEX_TABLE), little-endian:
//   u32 R, R x u32 alias targets
//   u32 n languages, u32 d code bytes, u32 len name bytes
//   when n and d are non-zero: n x u32 text-bank ids, n x d code bytes (not terminated),
//                              n x len name bytes (UTF-8, zero-padded)
//   u32 B, B x u32 ids of the other banks
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/base/hash_map.h"
#include "core/base/object.h"
#include "core/resources/resource.h"
#include "core/resources/resource_handler_factory.h"

class InputStream;
class ResourceArchive;

inline constexpr std::uint32_t TYPE_RESOURCE_MANAGER = 0xdf375fa4;

// How the game sizes the id map: 503 buckets, 33 entries before the pool grows.
inline constexpr std::uint32_t RESOURCE_MAP_BUCKET_HINT = 500;
inline constexpr std::int32_t RESOURCE_MAP_ENTRY_BLOCKS = 33;

// What to acquire when the caller supplies the type and the bytes (resources made by code), by
// id, by name or by UTF-16 name. Lists of them end at the first record whose id or name is 0.
struct ResourceRecord {
    std::uint32_t type = 0;
    InputStream* stream = nullptr;
    std::uint32_t id = 0;
};
struct ResourceNameRecord {
    std::uint32_t type = 0;
    InputStream* stream = nullptr;
    const char* name = nullptr;
};
struct ResourceWideNameRecord {
    std::uint32_t type = 0;
    InputStream* stream = nullptr;
    const char16_t* name = nullptr;
};

// The id under which a name is registered.
std::uint32_t resourceIdForName(const char* name);

// The map from id to resource and the operations on it that need nothing of the archive's
// layout. Every resource in the map is owned by the manager.
class ResourceManagerBase : public Object {
public:
    ResourceManagerBase();
    ~ResourceManagerBase() override;
    ResourceManagerBase(const ResourceManagerBase&) = delete;
    ResourceManagerBase& operator=(const ResourceManagerBase&) = delete;

    // Sizes the map (HashMap::init with the three values) and takes the archive, borrowed.
    virtual bool open(ResourceArchive* archive, std::uint32_t bucketHint, std::int32_t entryBlocks,
                      bool grow);
    // Empties the map and forgets the archive; the resources in it are not deleted here.
    virtual void close();

    virtual ResourceResult acquire(Resource*& out, std::uint32_t id, std::uint32_t type,
                                   InputStream* stream) = 0;

    // Registers the resource under its id with a count of one more; false when it is this
    // manager's already. Another resource under the same id stays, hidden until this one goes.
    bool add(Resource& resource);
    // Unregisters one of this manager's resources (owner cleared, count 0); false for another's.
    bool remove(Resource& resource);
    bool removeById(std::uint32_t id);

    // The loaded resource registered under the id; the count does not change.
    virtual bool find(std::uint32_t id, Resource*& out);
    bool findByName(const char* name, Resource*& out);

    // Picks the language whose text bank ids of the current language read from; an index outside
    // the language table makes every such text fail to open.
    void setLanguage(std::int32_t index);

    // The archive the manager reads, borrowed; surfaces open their image data in it directly.
    ResourceArchive* archive() const { return m_archive; }

    // Texts of the current language load as the text of their own id ("0x21ff03db"), so that a
    // tester sees which text stands where.
    bool m_showStringIds = false;

protected:
    // The newest resource registered under the id, loaded or not.
    Resource* lookup(std::uint32_t id) const;

    HashMap m_map;
    ResourceArchive* m_archive = nullptr;
};

class ResourceManager final : public ResourceManagerBase {
public:
    // Resources are made by the factory the accessor answers.
    explicit ResourceManager(ResourceHandlerFactoryAccessor factory);
    // Closes the manager: whatever is still registered is deleted.
    ~ResourceManager() override;

    // Opens the map and reads the index from the archive; false (the manager closed) when the
    // index is missing or damaged.
    bool open(ResourceArchive* archive, std::uint32_t bucketHint, std::int32_t entryBlocks,
              bool grow) override;
    // Deletes every resource, frees the index tables and takes them back from the archive.
    void close() override;

    // The resource for the id: the registered one with its count raised (AlreadyLoaded), or a new
    // one made for the entry's resource type and loaded from the archive, or from the stream when
    // one is given (Loaded, or MadeEmpty without bytes). Named and run-time ids take the caller's
    // type; so do banked ids given with a stream. Failed, with out null and nothing registered,
    // for an alias past the remap table, a composite id, a type without a class, an entry that
    // cannot be opened and a payload that fails to load.
    ResourceResult acquire(Resource*& out, std::uint32_t id, std::uint32_t type,
                           InputStream* stream) override;
    ResourceResult acquireByWideName(const ResourceWideNameRecord& record, Resource*& out);
    ResourceResult acquireByName(const ResourceNameRecord& record, Resource*& out);
    ResourceResult acquireByRecord(const ResourceRecord& record, Resource*& out);
    // The usual way in: an archive resource by id, its type from the archive.
    ResourceResult acquireById(std::uint32_t id, Resource*& out);

    // Acquire every entry up to the first with a 0 id or null name; true when all succeeded. The
    // resources are found again later with find, or acquired again.
    bool acquireWideNameList(std::span<const ResourceWideNameRecord> records);
    bool acquireNameList(std::span<const ResourceNameRecord> records);
    bool acquireRecordList(std::span<const ResourceRecord> records);
    bool acquireIdList(std::span<const std::uint32_t> ids);

    // The loaded resource for the id, an alias resolved first.
    bool find(std::uint32_t id, Resource*& out) override;

    // One acquisition fewer; at the last the resource is unregistered, deleted (with its payload)
    // and the caller's pointer cleared. False for a null resource or one that never loaded.
    bool release(Resource*& resource);
    bool releaseByName(const char* name);
    // Looks the id up as it is, without resolving an alias: an alias's resource is released by
    // the id it was registered under.
    bool releaseById(std::uint32_t id);
    bool releaseByNameAlias(const char* name);
    // Releases the first id and each following one up to the first 0; the result of the last.
    bool releaseIdList(std::span<const std::uint32_t> ids);

    // Deletes the resource registered under the id, whatever its count; false when there is none.
    bool destroyById(std::uint32_t id);
    bool destroyIdList(std::span<const std::uint32_t> ids);
    bool destroyAll();

    // The id a resource is registered under: an alias's target from the remap table (0 for an
    // index past it), any other id as it is.
    std::uint32_t remapId(std::uint32_t id) const;

    // The factory, made when it does not exist yet; for code that makes resources of its own and
    // registers them with loadAndAddResource.
    ResourceHandlerFactory* handlerFactory() const { return m_factory(); }

    // The index's language list. Language i's code is the m_codeLength bytes at
    // m_languageCodes[i * m_codeLength], its name the 0-terminated UTF-16 text at
    // m_languageNames[i * m_nameLength]. m_languageCount is 0 when the index lists no tables.
    std::uint32_t m_languageCount = 0;
    std::uint32_t m_codeLength = 0;
    std::uint32_t m_nameLength = 0;
    std::vector<std::uint32_t> m_languageBankIds;
    std::vector<std::uint8_t> m_languageCodes;
    std::vector<char16_t> m_languageNames;
    // The other banks, and the alias targets.
    std::uint32_t m_bankCount = 0;
    std::vector<std::uint32_t> m_bankIds;
    std::uint32_t m_remapCount = 0;
    std::vector<std::uint32_t> m_remap;

private:
    bool readIndex();
    void freeIndex();
    // Loads from the given stream, else (for an id of the archive) from its archive entry.
    ResourceResult loadFrom(Resource& resource, std::uint32_t id, std::uint32_t type, InputStream* stream);
    // One acquisition more of a registered resource; one that never loaded is loaded again.
    ResourceResult acquireHeld(Resource& held, Resource*& out, std::uint32_t type, InputStream* stream);

    ResourceHandlerFactoryAccessor m_factory;
};

// Engine::m_resourceManager's deleter.
void deleteResourceManager(ResourceManager* manager);

// Loads a resource made by code (not found in the archive) and registers it with the engine's
// manager, which owns it from then on; out borrows it. The result is the load's; Failed (the
// resource deleted, out null) when the load fails or the resource cannot be registered.
ResourceResult loadAndAddResource(std::unique_ptr<Resource> resource, std::uint32_t id, InputStream* stream,
                                  std::uint32_t type, Resource*& out);
