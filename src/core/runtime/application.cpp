/*
 * Keeps the one pointer through which the engine finds its host application.
 */
#include "core/runtime/application.h"

namespace {
Application* g_application = nullptr;
}  // namespace

Application::Application() {
    g_application = this;
}

Application::~Application() {
    // A newer application may hold the pointer by now, and must keep it.
    if (g_application == this) g_application = nullptr;
}

Application* Application::current() {
    return g_application;
}
