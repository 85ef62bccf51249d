/*
 * Borrows the installed platform's pointer; without one, current() hands out a record whose
 * interface pointers start null.
 */
#include "platform/platform.h"

namespace platform {
namespace {
Platform* g_platform = nullptr;
Platform g_none;
}  // namespace

Platform& current() { return g_platform != nullptr ? *g_platform : g_none; }
void install(Platform* platform) { g_platform = platform; }
bool installed() { return g_platform != nullptr; }

}  // namespace platform
