/*
 * Finds the title images of the chosen language by cutting its code out of the archive's packed
 * list and looking it up in a fixed table. The English titles need neither settings nor archive.
 */
#include "game/hud/language_titles.h"

#include <cstring>

#include "core/resources/resource_manager.h"
#include "core/runtime/engine.h"
#include "game/saves/prefs.h"

namespace {

// The position of "en" in the table below; it must change if a row is put before that one.
constexpr std::size_t ENGLISH = 1;
constexpr std::array<LanguageTitles, 7> LANGUAGE_TITLES = {{
    {"de", {513, 511, 512}},
    {"en", {498, 496, 497}},
    {"es", {516, 514, 515}},
    {"fr", {519, 517, 518}},
    {"it", {522, 520, 521}},
    {"pt", {525, 523, 524}},
    {"ptbr", {528, 526, 527}},
}};

}  // namespace

const LanguageTitles& englishTitles() {
    return LANGUAGE_TITLES[ENGLISH];
}

// Codes in the archive's list are padded with zeros to the longest.
const LanguageTitles* currentLanguageTitles() {
    const Prefs* prefs = getPrefs();
    Engine* engine = Engine::current();
    const ResourceManager* manager = engine != nullptr ? engine->m_resourceManager.get() : nullptr;
    if (prefs == nullptr || manager == nullptr) return nullptr;
    // As unsigned, a negative index becomes huge and fails the next check.
    const auto language = static_cast<std::uint32_t>(prefs->languageIndex());
    if (language >= manager->m_languageCount) return nullptr;
    const std::size_t length = manager->m_codeLength;
    // With codes 4 bytes long, language 2 starts at byte 8.
    const std::size_t start = std::size_t{language} * length;
    if (start + length > manager->m_languageCodes.size()) return nullptr;
    const auto* code = reinterpret_cast<const char*>(manager->m_languageCodes.data() + start);
    const std::size_t codeLength = strnlen(code, length);
    for (const LanguageTitles& titles : LANGUAGE_TITLES) {
        // Comparing the lengths too keeps "pt" from matching "ptbr".
        if (std::strlen(titles.code) == codeLength && std::memcmp(titles.code, code, codeLength) == 0)
            return &titles;
    }
    return nullptr;
}
