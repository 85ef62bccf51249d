/*
 * Pushes left button presses and releases with click counts 1 to 4 into SDL's queue, then reads
 * them back through SdlWindow::nextMessage and checks kind, button and position in order. It runs
 * on SDL's dummy video driver, so it needs no display.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/window.h"

namespace {

using namespace platform;

// SDL counts quick presses in a row; the handset's window asks for no double clicks, so a tap
// that SDL counts as the second of a pair is a press like any other.
TEST(SdlWindowPointer, EveryPressIsAPressHoweverQuicklyItFollowsTheLast) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    const std::optional<std::string> previous =
        old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    sdl::SdlWindow window;
    const bool registered = window.registerClass(u"Tessak");
    // The driver setting is put back before the assertion, which leaves the test at once when it
    // fails.
    if (previous) {
        ::setenv("SDL_VIDEODRIVER", previous->c_str(), 1);
    } else {
        ::unsetenv("SDL_VIDEODRIVER");
    }
    ASSERT_TRUE(registered) << SDL_GetError();
    std::vector<MessageKind> sent;
    for (const int clicks : {1, 2, 3, 4}) {
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.clicks = static_cast<Uint8>(clicks);
            // The x position identifies the pair: both events of click count 3 carry 30.
            event.button.x = 10 * clicks;
            event.button.y = 20;
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
            sent.push_back(type == SDL_MOUSEBUTTONDOWN ? MessageKind::PointerDown : MessageKind::PointerUp);
        }
    }
    // Only pointer button messages advance i; others are skipped. Events 4 and 5 give 10 * (4 / 2
    // + 1) = 30.
    for (std::size_t i = 0; i < sent.size();) {
        WindowMessage message;
        ASSERT_TRUE(window.nextMessage(message));
        if (message.kind != MessageKind::PointerDown && message.kind != MessageKind::PointerUp &&
            message.kind != MessageKind::PointerDoubleClick)
            continue;
        EXPECT_EQ(message.kind, sent[i]) << "event " << i;
        EXPECT_EQ(message.button, Button::Left);
        EXPECT_EQ(message.x, static_cast<std::int32_t>(10 * (i / 2 + 1)));
        ++i;
    }
}

}  // namespace
