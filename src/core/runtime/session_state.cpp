/*
 * Finds the shared session service, creating it on first use.
 */
#include "core/runtime/session_state.h"

SessionState* getSessionState() {
    return findOrCreateService<SessionState>(SERVICE_SESSION_STATE);
}
