// DataBlob: bytes read whole from a stream, with the resource type they are in. The payload of
// blob resources (font metrics, sprite-bank data, maps, scripts, span-program records) and the
// base of decoded sound data.
#pragma once

#include <cstdint>
#include <memory>

#include "core/base/object.h"

class InputStream;

inline constexpr std::uint32_t TYPE_DATA_BLOB = 0x374f8659;

class DataBlob : public Object {
public:
    DataBlob();
    ~DataBlob() override;
    DataBlob(const DataBlob&) = delete;
    DataBlob& operator=(const DataBlob&) = delete;

    // Frees the bytes; size and type 0.
    void clear();
    // Replaces the contents with every byte left in the stream, stored under the resource type.
    // False, and the blob empty, for an empty or failing stream or when memory runs out.
    bool readFrom(InputStream& stream, std::uint32_t resourceType);

    // Null when empty.
    const std::uint8_t* data() const { return m_data.get(); }
    std::uint32_t size() const { return m_size; }
    std::uint32_t resourceType() const { return m_resourceType; }

protected:
    std::unique_ptr<std::uint8_t[]> m_data;
    std::uint32_t m_size = 0;
    std::uint32_t m_resourceType = 0;
};
