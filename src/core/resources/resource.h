// Resource: the base of every object the resource manager hands out. A resource holds one payload
// (a text, a blob, a surface, a sound...) made from an archive entry or from a stream the caller
// gives, and a count of the acquisitions not yet released; the manager it is registered with owns
// it and deletes it at the last release.
#pragma once

#include <cstdint>

#include "core/base/object.h"

class InputStream;
class ResourceManagerBase;
class ResourceManager;

inline constexpr std::uint32_t TYPE_RESOURCE = 0x42582483;

// What a load or an acquisition achieved. The stored values are those callers compare with;
// most callers test the resource pointer instead.
enum class ResourceResult : std::uint8_t {
    Failed = 0,
    // Made without data: there was no stream to read, so the payload is empty.
    MadeEmpty = 1,
    Loaded = 3,
    // The resource was registered already: its count went up, nothing was read.
    AlreadyLoaded = 4,
};

class Resource : public Object {
public:
    // A registered resource takes itself out of its manager's map.
    ~Resource() override;
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    // Deletes the payload; the resource stays, empty.
    virtual void releasePayload() = 0;
    // Bytes held, roughly; nothing in the program relies on it.
    virtual std::uint32_t memorySize() const = 0;
    // The payload object, or null; its class follows from the resource's (typed access:
    // payloadOf in typed_resource.h).
    virtual void* payload() = 0;
    // Takes the id and fills a new payload from the stream by the resource type: Loaded, or
    // MadeEmpty without a stream. Failed leaves no payload.
    virtual ResourceResult load(std::uint32_t id, InputStream* stream, std::uint32_t resourceType) = 0;
    // Forgets the id and the count.
    virtual void reset();

    // The id it is registered under (after an alias is resolved); 0 before its first load.
    std::uint32_t id() const { return m_id; }
    bool isLoaded() const { return m_loaded; }
    std::int32_t refCount() const { return m_refCount; }
    ResourceManagerBase* owner() const { return m_owner; }

protected:
    Resource();

    std::uint32_t m_id = 0;
    bool m_loaded = false;

private:
    // The manager keeps the count and the ownership.
    friend class ResourceManagerBase;
    friend class ResourceManager;

    std::int32_t m_refCount = 0;
    ResourceManagerBase* m_owner = nullptr;
};
