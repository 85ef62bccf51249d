// The engine over the fake platform, for the tests of files and the streams over them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/string.h"
#include "core/runtime/runtime_fixture.h"
#include "support/fake_platform.h"

using Bytes = std::vector<std::uint8_t>;

class FileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_engine.init()); }
    void TearDown() override { m_engine.shutdown(); }

    static std::u16string text(const String& s) { return s.chars() != nullptr ? s.chars() : u""; }
    static Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

    FakePlatform m_platform;
    TestEngine m_engine;
};
