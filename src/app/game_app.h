// What the app layer adds to GameApp's record for the layers that run under it.
#pragma once

class GameApp;
class ResourceArchive;
class Surface;

// The archive in the engine's object directory, or null outside GameApp's start-up and shut-down.
ResourceArchive* findResourceArchive();

// With triple buffering on, the current surface (the screen) is remembered in the record and the
// triple-buffer surface made current; the buffer is returned, or null when it is off or cannot be
// made (the frame then draws straight onto the screen).
Surface* enterTripleBuffer(GameApp& app);
// Makes the remembered screen current again and, with copy, draws the buffer onto it whole.
void leaveTripleBuffer(GameApp& app, Surface* buffer, bool copy);
