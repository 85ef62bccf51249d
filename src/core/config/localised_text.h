// Texts the player reads: localised texts loaded from the text bank of the current language by
// their id (TEXT_ID_BASE plus the text's number), and the version text of the about page.
#pragma once

#include <cstdint>

#include "core/base/string.h"
#include "core/resources/resource_id.h"

// The about page's title: the program's name.
inline constexpr std::uint32_t TEXT_ABOUT_TITLE = TEXT_ID_BASE + 0x3DB;

// The program's own version, shown on the about page unless "device.conf" gives another text.
inline constexpr char VERSION_MAJOR[] = "9";
inline constexpr char VERSION_MINOR[] = "1";
inline constexpr char VERSION_PATCH[] = "0";

// Replaces out by the text of the string resource id; a text that is missing (or a language
// without its bank) gives the empty string. The text is read from the archive at every call.
void loadText(String& out, std::uint32_t id);
// Appends the text of the string resource id to out; nothing when it is missing.
void loadStringResource(String& out, std::uint32_t id);
void loadAboutTitle(String& out);

// "device.conf"'s ORV_VERSION_NUMBER_TEXT when it is set, else "9.1.0".
void getVersionText(String& out);
