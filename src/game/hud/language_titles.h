// The three title images of each language, which the loading screen and the title pages draw:
// the first at y 34, the second at y 2 and the third at y 83.
#pragma once

#include <array>
#include <cstdint>

struct LanguageTitles {
    const char* code;
    // First, second and third.
    std::array<std::uint32_t, 3> images;
};

// The English titles, which some pages show whatever the language.
const LanguageTitles& englishTitles();
// The titles of the language the settings chose, by its code in the archive's list; null for a
// code the table does not know.
const LanguageTitles* currentLanguageTitles();
