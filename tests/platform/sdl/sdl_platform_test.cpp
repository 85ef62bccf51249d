/*
 * Checks the language name the desktop derives from the locale, and that a DesktopPlatform is the
 * installed platform just as long as it lives. The locale cases run inside scoped environment
 * variables, so one case cannot leak into the next.
 */
#include "platform/sdl/sdl_platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The locale comes from the environment; each case sets it and puts the old one back.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        ::setenv(name, value, 1);
    }
    ~EnvironmentVariable() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    // Empty when the variable was not set, which is different from set to an empty string: the
    // first is unset again, the second restored.
    std::optional<std::string> m_old;
};

TEST(SdlSystem, LanguageNameIsTheHandsetsAbbreviation) {
    struct Case {
        const char* locale;
        std::optional<std::u16string> name;
    };
    // LANGUAGE is a list separated by colons: "C" names no language, so "C:it_IT" falls through to
    // Italian.
    const Case cases[] = {
        {"en_US.UTF-8", u"ENU"}, {"fr_CA.UTF-8", u"FRC"}, {"de", u"DE"},
        {"C", std::nullopt},     {"C:it_IT", u"ITI"},
    };
    platform::sdl::SdlSystem system;
    for (const Case& c : cases) {
        EnvironmentVariable locale("LANG", "");
        EnvironmentVariable languages("LANGUAGE", c.locale);
        std::u16string name;
        ASSERT_EQ(system.languageName(name), c.name.has_value()) << c.locale;
        if (c.name) {
            EXPECT_EQ(name, *c.name) << c.locale;
        }
    }
}

TEST(DesktopPlatform, IsCurrentForItsLifetimeAndPlaysTheKeypadHandset) {
    {
        // The inner block ends the platform's life before the last check.
        platform::sdl::DesktopPlatform desktop;
        ASSERT_TRUE(platform::installed());
        EXPECT_EQ(platform::current().system->platformType(), u"SmartPhone");
        const std::u16string module = platform::current().files->modulePath();
        EXPECT_EQ(module.substr(module.find_last_of(u'\\') + 1), u"tessak_tests");
    }
    EXPECT_FALSE(platform::installed());
}

}  // namespace
