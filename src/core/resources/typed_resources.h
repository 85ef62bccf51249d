// The typed resources whose payloads the core itself reads: blobs, texts, tables of 32-bit values
// and banks held in memory. The others (surfaces, BMP images, palettes, span-program sets, sound
// data) live beside their payloads; the table in app/resource_types.h maps resource types to all.
#pragma once

#include <cstdint>

#include "core/base/string.h"
#include "core/io/u32_table.h"
#include "core/resources/bank.h"
#include "core/resources/data_blob.h"
#include "core/resources/typed_resource.h"

// Resource types read by these classes, besides TYPE_DATA_BLOB, TYPE_STRING, RES_TYPE_UTF8_STRING
// and TYPE_RESOURCE_BANK (and span-program records, which are kept as blobs of their bytes).
inline constexpr std::uint32_t RES_TYPE_U32_TABLE = 0x69e5d35c;
// A second bank type, read the same way.
inline constexpr std::uint32_t RES_TYPE_RESOURCE_BANK_ALT = 0x69e4c505;

class BlobResource final : public TypedResource<DataBlob> {
public:
    static constexpr std::uint32_t kTypeId = 0xe70dde7d;

    BlobResource() : TypedResource(kTypeId) {}
    // The whole stream, under the resource type.
    ResourceResult load(std::uint32_t id, InputStream* stream, std::uint32_t resourceType) override;
    // The bytes and the blob object.
    std::uint32_t memorySize() const override;
};

class StringResource final : public TypedResource<String> {
public:
    static constexpr std::uint32_t kTypeId = 0x012b7b64;

    StringResource() : TypedResource(kTypeId) {}
    // UTF-16 (TYPE_STRING) or UTF-8 (RES_TYPE_UTF8_STRING) text; invalid UTF-8 loads as empty.
    ResourceResult load(std::uint32_t id, InputStream* stream, std::uint32_t resourceType) override;
    // Two bytes a unit, with room for the terminator.
    std::uint32_t memorySize() const override;
};

class U32TableResource final : public TypedResource<U32Table> {
public:
    static constexpr std::uint32_t kTypeId = 0xe790bd00;

    U32TableResource() : TypedResource(kTypeId) {}
    ResourceResult load(std::uint32_t id, InputStream* stream, std::uint32_t resourceType) override;
    std::uint32_t memorySize() const override;
};

// A whole bank, header and data, held in memory.
class BankResource final : public TypedResource<ResourceBank> {
public:
    static constexpr std::uint32_t kTypeId = 0x35c14556;

    BankResource() : TypedResource(kTypeId) {}
    // Every bank type reads the same way, so the type is not looked at.
    ResourceResult load(std::uint32_t id, InputStream* stream, std::uint32_t resourceType) override;
    std::uint32_t memorySize() const override;
};
