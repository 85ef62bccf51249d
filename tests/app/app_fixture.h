// "tessak.big" for GameApp's start-up over FakePlatform, built with the packer's writers: the
// index that the resource manager reads (with the table's languages), and the archive's copy of
// the manifest, which the start event reads when "properties.dat" is absent.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/config/properties.h"
#include "core/resources/data_blob.h"
#include "core/resources/resource_id.h"
#include "pack/writers/archive_writer.h"
#include "pack/writers/index_writer.h"
#include "pack/writers/properties_writer.h"
#include "support/fake_platform.h"

inline void putArchive(FakePlatform& platform,
                       const std::vector<pack::Property>& properties = {{PROPERTY_TEST_LOCALISATION,
                                                                         "false"}},
                       const pack::IndexTable& table = {}) {
    pack::ArchiveWriter writer;
    const std::optional<pack::Bytes> manifest = pack::propertiesText(properties);
    ASSERT_TRUE(manifest.has_value());
    const std::optional<pack::Bytes> index = pack::indexResource(table);
    ASSERT_TRUE(index.has_value());
    ASSERT_TRUE(writer.add(RES_INDEX_TABLE, TYPE_DATA_BLOB, *index));
    ASSERT_TRUE(writer.add(resIdIndex(RES_PROPERTIES_FALLBACK), TYPE_DATA_BLOB, *manifest));
    platform.files.putFile(u"tessak.big", writer.build());
}
