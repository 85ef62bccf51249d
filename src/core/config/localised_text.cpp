#include "core/config/localised_text.h"

#include "core/base/text_format.h"
#include "core/config/device_options.h"
#include "core/resources/resource_manager.h"
#include "core/resources/typed_resources.h"
#include "core/runtime/engine.h"

void loadText(String& out, std::uint32_t id) {
    // Empty, but with a buffer, for callers that read the units straight away.
    out = String("");
    loadStringResource(out, id);
}

void loadStringResource(String& out, std::uint32_t id) {
    Engine* engine = Engine::current();
    ResourceManager* manager = engine != nullptr ? engine->m_resourceManager.get() : nullptr;
    if (manager == nullptr) return;
    Resource* resource = nullptr;
    manager->acquireById(id, resource);
    if (resource == nullptr) return;
    // An entry of another type under a text's id is no text.
    if (const String* text = payloadOf<StringResource>(resource)) out.append(text->chars());
    // Released through the resource, which is registered under the id that an alias stands for.
    manager->release(resource);
}

void loadAboutTitle(String& out) {
    loadText(out, TEXT_ABOUT_TITLE);
}

void getVersionText(String& out) {
    const DeviceOptions* options = getDeviceOptions();
    if (options != nullptr && options->m_versionNumberText != nullptr) {
        out = String();
        out.append(options->m_versionNumberText.get());
        return;
    }
    // Three parts of at most a few digits each.
    constexpr std::size_t kVersionCapacity = 32;
    char version[kVersionCapacity];
    formatString(version, "%s.%s.%s", VERSION_MAJOR, VERSION_MINOR, VERSION_PATCH);
    out = String(version);
}
