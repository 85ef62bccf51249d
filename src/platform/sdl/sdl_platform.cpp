#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <cctype>
#include <cstdio>
#include <ctime>

#include "platform/sdl/host_path.h"

namespace platform::sdl {
namespace {

constexpr char16_t kPlatformType[] = u"SmartPhone";
constexpr std::size_t kLanguageLetters = 2;

char16_t upper(char c) {
    return static_cast<char16_t>(std::toupper(static_cast<unsigned char>(c)));
}

bool isLetters(const char* text, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (std::isalpha(static_cast<unsigned char>(text[i])) == 0) return false;
    }
    return text[count] == '\0';
}

}  // namespace

std::uint32_t SdlClock::tickCountMs() {
    return SDL_GetTicks();
}

std::uint32_t SdlClock::currentTimeSeconds() {
    return static_cast<std::uint32_t>(std::time(nullptr));
}

// The handset names its locale by a three-letter abbreviation: the language's two letters and one
// for the region ("ENU" for English in the United States). The engine uses the first two only.
bool SdlSystem::languageName(std::u16string& name) {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) return false;
    bool found = false;
    for (const SDL_Locale* locale = locales; locale->language != nullptr && !found; ++locale) {
        // "C" and "POSIX" name no language; a later preference may.
        if (!isLetters(locale->language, kLanguageLetters)) continue;
        name = {upper(locale->language[0]), upper(locale->language[1])};
        if (locale->country != nullptr && std::isalpha(static_cast<unsigned char>(locale->country[0])) != 0) {
            name.push_back(upper(locale->country[0]));
        }
        found = true;
    }
    SDL_free(locales);
    return found;
}

std::u16string SdlSystem::platformType() {
    return kPlatformType;
}

System::Version SdlSystem::osVersion() {
    Version version;
    utsname host{};
    if (::uname(&host) == 0) {
        std::sscanf(host.release, "%u.%u.%u", &version.major, &version.minor, &version.build);
    }
    return version;
}

// The shell is handed the target as one argument, never through a command line.
bool SdlSystem::openUrl(const std::u16string& target) {
    if (target.empty()) return false;
    return SDL_OpenURL(toUtf8(target).c_str()) == 0;
}

DesktopPlatform::DesktopPlatform() {
    m_platform.clock = &m_clock;
    m_platform.files = &m_files;
    m_platform.system = &m_system;
    m_platform.waveOut = &m_waveOut;
    install(&m_platform);
}

DesktopPlatform::~DesktopPlatform() {
    if (&current() == &m_platform) install(nullptr);
}

}  // namespace platform::sdl
