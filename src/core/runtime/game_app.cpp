/*
 * Keeps a borrowed pointer to the latest GameApp, cleared only when that same object is destroyed.
 */
#include "core/runtime/game_app.h"

namespace {
GameApp* g_gameApp = nullptr;
}  // namespace

GameApp::GameApp() {
    g_gameApp = this;
}

GameApp::~GameApp() {
    if (g_gameApp == this) g_gameApp = nullptr;
}

std::unique_ptr<GameApp> createGameApp() {
    return std::make_unique<GameApp>();
}

GameApp* getGameApp() {
    return g_gameApp;
}
