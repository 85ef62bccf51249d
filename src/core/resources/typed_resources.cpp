/*
 * Loads and measures four kinds of resource through the shared loadPayload of TypedResource. Each
 * load hands over a reader lambda, which runs only when both a payload and a stream exist; when it
 * returns false the payload is dropped again. Sizes are worked out from the payload on each call,
 * so they fall to 0 once it is released.
 */
#include "core/resources/typed_resources.h"

#include "core/io/input_stream.h"

namespace {

// The size of the payload object alone, for payloads whose contents nobody counts.
template <class P>
std::uint32_t objectSize(const P* payload) {
    return payload != nullptr ? static_cast<std::uint32_t>(sizeof(P)) : 0;
}

}  // namespace

ResourceResult BlobResource::load(std::uint32_t id, InputStream* stream, std::uint32_t resourceType) {
    // The shared load passes no resource type to its reader, so the lambda carries a copy of it.
    return loadPayload(id, stream, [resourceType](DataBlob& blob, InputStream& s) {
        return blob.readFrom(s, resourceType);
    });
}

std::uint32_t BlobResource::memorySize() const {
    return m_payload != nullptr ? m_payload->size() + objectSize(get()) : 0;
}

ResourceResult StringResource::load(std::uint32_t id, InputStream* stream, std::uint32_t resourceType) {
    return loadPayload(id, stream, [resourceType](String& text, InputStream& s) {
        return text.readFromStream(s, resourceType);
    });
}

std::uint32_t StringResource::memorySize() const {
    constexpr std::uint32_t kTerminatorAndSlack = 2;
    if (m_payload == nullptr) return 0;
    // A text of 5 units counts (5 + 2) * 2 = 14 bytes; a text that is present but empty still
    // counts 4.
    return (static_cast<std::uint32_t>(m_payload->length()) + kTerminatorAndSlack) * sizeof(char16_t);
}

ResourceResult U32TableResource::load(std::uint32_t id, InputStream* stream, std::uint32_t /*resourceType*/) {
    return loadPayload(id, stream, [](U32Table& table, InputStream& s) { return table.load(s); });
}

std::uint32_t U32TableResource::memorySize() const {
    return objectSize(get());
}

ResourceResult BankResource::load(std::uint32_t id, InputStream* stream, std::uint32_t /*resourceType*/) {
    return loadPayload(id, stream, [](ResourceBank& bank, InputStream& s) { return bank.load(s); });
}

std::uint32_t BankResource::memorySize() const {
    return objectSize(get());
}
