// SoundResource: the resource of every sound entry of the archive. Its payload is the SoundData,
// decoded whole as the entry loads.
#pragma once

#include <cstdint>

#include "audio/sound_data.h"
#include "core/resources/typed_resource.h"

class SoundResource final : public TypedResource<SoundData> {
public:
    static constexpr std::uint32_t kTypeId = 0x4f7f1773;

    SoundResource() : TypedResource(kTypeId) {}
    // Decodes the stream by the resource type (SoundData::load).
    ResourceResult load(std::uint32_t id, InputStream* stream, std::uint32_t resourceType) override;
    // The samples and the data object.
    std::uint32_t memorySize() const override;
};
