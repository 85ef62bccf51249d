// How the sprite bank's files reach the resource manager: by id, through the current engine, so
// that the bank and its image records need no manager of their own.
#pragma once

#include <cstdint>

class Resource;
class ResourceManager;

// The current engine's manager, or null.
ResourceManager* spriteResourceManager();
// The resource for the id, acquired once more, or null when there is none.
Resource* acquireSpriteResource(std::uint32_t id);
void releaseSpriteResource(std::uint32_t id);
