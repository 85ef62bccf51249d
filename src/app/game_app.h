// What the app layer adds to GameApp's record for the layers that run under it.
#pragma once

class ResourceArchive;

// The archive in the engine's object directory, or null outside GameApp's start-up and shut-down.
ResourceArchive* findResourceArchive();
