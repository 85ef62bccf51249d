// "tessak.big" for GameApp's start-up over FakePlatform, built with the packer's writers: the
// archive's copy of the manifest, which the start event reads when "properties.dat" is absent.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/config/properties.h"
#include "core/resources/resource_id.h"
#include "pack/writers/archive_writer.h"
#include "pack/writers/properties_writer.h"
#include "support/fake_platform.h"

// The resource type of a blob of bytes, as the packer stores the manifest's copy.
inline constexpr std::uint32_t kFixtureBlobType = 0x374f8659;

inline void putArchive(FakePlatform& platform, const std::vector<pack::Property>& properties = {
                                                   {PROPERTY_TEST_LOCALISATION, "false"}}) {
    pack::ArchiveWriter writer;
    const std::optional<pack::Bytes> manifest = pack::propertiesText(properties);
    ASSERT_TRUE(manifest.has_value());
    ASSERT_TRUE(writer.add(resIdIndex(RES_PROPERTIES_FALLBACK), kFixtureBlobType, *manifest));
    platform.files.putFile(u"tessak.big", writer.build());
}
