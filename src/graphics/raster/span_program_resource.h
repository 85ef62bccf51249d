// The resource of a span-program set: the set's own archive entry (header bytes and blob) read
// into a set made by createSpanProgramSet, which the renderer then fills with its records.
#pragma once

#include <cstdint>

#include "core/resources/typed_resource.h"
#include "graphics/raster/span_program.h"

class SpanProgramSetResource final : public TypedResource<SpanProgramSet> {
public:
    static constexpr std::uint32_t kTypeId = 0xe61c2a06;

    SpanProgramSetResource() : TypedResource(kTypeId) {}
    ResourceResult load(std::uint32_t id, InputStream* stream, std::uint32_t resourceType) override;
    // A fixed figure: nothing counts a set's records.
    std::uint32_t memorySize() const override;
};
