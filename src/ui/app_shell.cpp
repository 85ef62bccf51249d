/*
 * Finds the running engine's AppShell side by a checked downcast.
 */
#include "ui/app_shell.h"

#include "core/runtime/engine.h"

AppShell* getAppShell() {
    return dynamic_cast<AppShell*>(Engine::current());
}
