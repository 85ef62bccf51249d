/*
 * Loads a sound by passing loadPayload a callback that carries the resource type into
 * SoundData::load, and reports its memory only while a payload exists.
 */
#include "audio/sound_resource.h"

#include "core/io/input_stream.h"

ResourceResult SoundResource::load(std::uint32_t id, InputStream* stream, std::uint32_t resourceType) {
    return loadPayload(id, stream, [resourceType](SoundData& sound, InputStream& source) {
        return sound.load(source, resourceType);
    });
}

std::uint32_t SoundResource::memorySize() const {
    return m_payload != nullptr ? m_payload->size() + static_cast<std::uint32_t>(sizeof(SoundData)) : 0;
}
