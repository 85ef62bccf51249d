// Texts the player reads: localised texts loaded from the text bank of the current language by
// their id (TEXT_ID_BASE plus the text's number), and the version text of the about page.
#pragma once

#include <cstdint>

#include "core/base/string.h"

// The program's own version, shown on the about page unless "device.conf" gives another text.
inline constexpr char VERSION_MAJOR[] = "9";
inline constexpr char VERSION_MINOR[] = "1";
inline constexpr char VERSION_PATCH[] = "0";

// "device.conf"'s ORV_VERSION_NUMBER_TEXT when it is set, else "9.1.0".
void getVersionText(String& out);
