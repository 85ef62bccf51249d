/*
 * Reads the rest of a stream into a buffer the blob owns. The old contents go first, and the new
 * buffer, size and type are stored only after a read without error, so a failed call leaves the
 * blob empty.
 */
#include "core/resources/data_blob.h"

#include <new>

#include "core/io/input_stream.h"

DataBlob::DataBlob() {
    m_typeId = TYPE_DATA_BLOB;
}

DataBlob::~DataBlob() = default;

void DataBlob::clear() {
    m_data.reset();
    m_size = 0;
    m_resourceType = 0;
}

bool DataBlob::readFrom(InputStream& stream, std::uint32_t resourceType) {
    const std::uint32_t size = stream.remaining();
    clear();
    if (size == 0) return false;
    // Left uninitialised: the read fills every byte, with zeros where the stream runs short.
    std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[size]);
    if (data == nullptr) return false;
    stream.read(data.get(), size);
    if (stream.hasError()) return false;
    m_data = std::move(data);
    m_size = size;
    m_resourceType = resourceType;
    return true;
}
