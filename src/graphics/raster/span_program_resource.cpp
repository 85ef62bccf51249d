/*
 * Connects span program sets to the resource loader: the payload is a set, which parses the stream
 * itself according to the resource type.
 */
#include "graphics/raster/span_program_resource.h"

namespace {

constexpr std::uint32_t kSetResourceSize = 8;

}  // namespace

ResourceResult SpanProgramSetResource::load(std::uint32_t id, InputStream* stream,
                                            std::uint32_t resourceType) {
    return loadPayload(
        id, stream, [] { return createSpanProgramSet(SPAN_PROGRAM_SET_KIND); },
        [resourceType](SpanProgramSet& set, InputStream& s) { return set.load(s, resourceType); });
}

std::uint32_t SpanProgramSetResource::memorySize() const {
    // A fixed figure, whatever records or blob the set holds.
    return m_payload ? kSetResourceSize : 0;
}
