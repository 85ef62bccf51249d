// The game's way to the screen: the display it asks the graphics service for, and the
// triple-buffer surface that a frame may draw through on its way there.
#pragma once

#include "graphics/display/display_device.h"

class GameApp;
class Surface;

// With triple buffering on, the current surface (the screen) is remembered in the record and the
// triple-buffer surface made current; the buffer is returned, or null when it is off or cannot be
// made (the frame then draws straight onto the screen).
Surface* enterTripleBuffer(GameApp& app);
// Makes the remembered screen current again and, with copy, draws the buffer onto it whole.
void leaveTripleBuffer(GameApp& app, Surface* buffer, bool copy);

// The game's display: scaling on, a black border, 2.0 in both directions, so that every frame is
// drawn at half the screen's size and shown doubled.
inline constexpr DisplayAttribute GAME_APP_DISPLAY_ATTRIBUTES[] = {
    {GRAPHICS_ATTR_SCALING, 1},
    {GRAPHICS_ATTR_BORDER_COLOR, DISPLAY_BORDER_DEFAULT},
    {GRAPHICS_ATTR_SCALE_X, 2 * DISPLAY_SCALE_ONE},
    {GRAPHICS_ATTR_SCALE_Y, 2 * DISPLAY_SCALE_ONE},
    {GRAPHICS_ATTR_END, 0},
};
