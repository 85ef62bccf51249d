// TypedResource: a resource whose payload is one object of a known class, and the load that every
// typed resource shares. A subclass names its type id and says how its payload is made and read.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

#include "core/resources/resource.h"

template <class P>
class TypedResource : public Resource {
public:
    using Payload = P;

    ~TypedResource() override { m_payload.reset(); }

    void releasePayload() override { m_payload.reset(); }
    void* payload() override { return m_payload.get(); }
    Payload* get() const { return m_payload.get(); }

protected:
    explicit TypedResource(std::uint32_t typeId) { m_typeId = typeId; }

    // The id is taken, a new empty payload made, and filled from the stream when there is one.
    // A payload that cannot be made, or a reader that fails, leaves the resource empty.
    template <class Read>
    ResourceResult loadPayload(std::uint32_t id, InputStream* stream, Read&& read) {
        return loadPayload(
            id, stream, [] { return std::unique_ptr<P>(new (std::nothrow) P()); }, static_cast<Read&&>(read));
    }

    template <class Make, class Read>
    ResourceResult loadPayload(std::uint32_t id, InputStream* stream, Make&& make, Read&& read) {
        m_id = id;
        m_payload = make();
        ResourceResult result = ResourceResult::Failed;
        if (m_payload != nullptr) {
            if (stream == nullptr) {
                result = ResourceResult::MadeEmpty;
            } else if (read(*m_payload, *stream)) {
                result = ResourceResult::Loaded;
            }
        }
        m_loaded = result != ResourceResult::Failed;
        if (!m_loaded) releasePayload();
        return result;
    }

    std::unique_ptr<P> m_payload;
};

// The payload of a resource of class R (by its type id), or null for a resource of another class,
// so that an entry of an unexpected type never passes for the payload a caller wants.
template <class R>
typename R::Payload* payloadOf(Resource* resource) {
    if (resource == nullptr || resource->typeId() != R::kTypeId) return nullptr;
    return static_cast<R*>(resource)->get();
}
