// The engine writes paths as UTF-16 with "\" separators; the desktop's file calls take UTF-8 with
// "/". These two functions translate between them so that any folder name survives the round trip:
// bytes that are not valid UTF-8, and a "\" inside a name, travel as the lone surrogates U+DC00 +
// byte and come back as the same bytes.
#pragma once

#include <string>

namespace platform::sdl {

// UTF-16 <-> UTF-8 alone, with the same escapes.
std::string toUtf8(const std::u16string& text);
std::u16string fromUtf8(const std::string& text);

std::string toHostPath(const std::u16string& enginePath);
std::u16string toEnginePath(const std::string& hostPath);

}  // namespace platform::sdl
