#include "core/config/localised_text.h"

#include "core/base/text_format.h"
#include "core/runtime/game_app.h"

void getVersionText(String& out) {
    const GameApp* app = getGameApp();
    if (app != nullptr && app->m_versionNumberText != nullptr) {
        out = String();
        out.append(app->m_versionNumberText.get());
        return;
    }
    // Three parts of at most a few digits each.
    constexpr std::size_t kVersionCapacity = 32;
    char version[kVersionCapacity];
    formatString(version, "%s.%s.%s", VERSION_MAJOR, VERSION_MINOR, VERSION_PATCH);
    out = String(version);
}
