// The small service that the flows, the game page and the game world share across pages.
#pragma once

#include <cstdint>

#include "core/runtime/service.h"

class PreloadList;

class SessionState final : public Service {
public:
    SessionState() : Service(SERVICE_SESSION_STATE) {}

    // The app flow's preload list, published when the flow is entered; borrowed.
    PreloadList* m_sessionBlock = nullptr;
    // Set: the game about to start continues the saved game.
    bool m_continueSavedGame = false;
    // Read by the game flow and a message page; nothing changes it.
    std::int32_t m_sessionScore = 0;
};

SessionState* getSessionState();
