#include "core/config/localised_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/config/device_config.h"
#include "core/runtime/game_app.h"

namespace {

std::u16string unitsOf(const String& text) {
    return text.chars() != nullptr ? std::u16string(text.chars()) : std::u16string();
}

TEST(VersionText, BuiltInUnlessTheDeviceFileGivesOne) {
    String version(">");
    getVersionText(version);
    EXPECT_EQ(unitsOf(version), u"9.1.0");

    const std::unique_ptr<GameApp> app = createGameApp();
    getVersionText(version);
    EXPECT_EQ(unitsOf(version), u"9.1.0");

    const std::string conf = "N=0\nORV_VERSION_NUMBER_TEXT=v2|beta\n";
    parseDeviceConfig({reinterpret_cast<const std::uint8_t*>(conf.data()), conf.size()}, *app);
    getVersionText(version);
    EXPECT_EQ(unitsOf(version), u"v2\nbeta");
}

}  // namespace
