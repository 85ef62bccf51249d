// The archive's languages as the flows list and choose them.
#pragma once

#include <cstdint>
#include <span>

// The resource manager's language count (0 without a manager).
std::int32_t languageCount();
// The names of the first languages, as many as fit, in order; answers how many were written.
std::int32_t collectLanguageNames(std::span<const char16_t*> names);
// Makes the entry the manager's language and keeps it in the settings, which are not saved here.
void chooseLanguage(std::int32_t entry);
