// The present's way into a back surface of the screen's own format when that is not the format
// frames are drawn in (a desktop window's x8r8g8b8): the frame copied at whole scales, widened on
// the way, and the border filled. Nothing draws in those formats, so they are not registered; the
// platform display finds them after the registry.
#pragma once

#include "graphics/blit/blit_args.h"
#include "graphics/blit/blitter_registry.h"

// Each r5g6b5 pixel becomes an sx x sy block of x8r8g8b8 pixels, its channels widened as the
// colour codecs widen them and its top byte 0xFF; the scales as for the r5g6b5 copy.
void blitCopyR5G6B5ToX8R8G8B8(const BlitCopyArgs& args);
void blitFillX8R8G8B8(const BlitFillArgs& args);

// Like findBlitter, but also finds the present's own blitters above.
bool findPresentBlitter(BlitterKey* key);
