// The triple-buffer surface: an off-screen surface of the screen's size and format that GameApp
// draws each frame into when triple buffering is on, and then copies onto the screen. Each
// orientation has its own, registered with the resource manager under a name.
#pragma once

class Surface;

inline constexpr char TRIPLE_BUFFER_LANDSCAPE_NAME[] = "tripleLandscapeSurface";
inline constexpr char TRIPLE_BUFFER_PORTRAIT_NAME[] = "triplePortraitSurface";

// Makes the surface for the current surface's size and registers it; null when it cannot be made.
Surface* createTripleBufferSurface();
// The surface for the current surface's orientation, made on first use.
Surface* getTripleBufferSurface();
