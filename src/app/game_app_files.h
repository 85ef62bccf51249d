// The files GameApp opens beside the program by name.
#pragma once

// The resource archive: every resource of the game.
inline constexpr char16_t ARCHIVE_FILE_NAME[] = u"tessak.big";
