/*
 * Finds the resource manager through the current engine and reads the language count and names
 * from it. Choosing a language tells both that manager and the settings, each only if it exists.
 */
#include "screens/flows/languages.h"

#include <algorithm>

#include "core/resources/resource_manager.h"
#include "core/runtime/engine.h"
#include "game/saves/prefs.h"

namespace {

ResourceManager* resourceManager() {
    Engine* engine = Engine::current();
    return engine != nullptr ? engine->m_resourceManager.get() : nullptr;
}

}  // namespace

std::int32_t languageCount() {
    const ResourceManager* manager = resourceManager();
    return manager != nullptr ? static_cast<std::int32_t>(manager->m_languageCount) : 0;
}

std::int32_t collectLanguageNames(std::span<const char16_t*> names) {
    const ResourceManager* manager = resourceManager();
    if (manager == nullptr) return 0;
    const std::size_t count = std::min<std::size_t>(manager->m_languageCount, names.size());
    // The names lie in one block at a fixed spacing: with an m_nameLength of 16, entry 2 starts at
    // character 32. The pointers lead into the manager's block; no text is copied.
    for (std::size_t i = 0; i < count; ++i) names[i] = &manager->m_languageNames[i * manager->m_nameLength];
    return static_cast<std::int32_t>(count);
}

void chooseLanguage(std::int32_t entry) {
    if (ResourceManager* manager = resourceManager()) manager->setLanguage(entry);
    if (Prefs* prefs = getPrefs()) prefs->setLanguageIndex(entry);
}
