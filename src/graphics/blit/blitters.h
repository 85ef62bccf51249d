// The software blitters into r5g6b5: copies (plain, keyed, alpha-tested, blended, from a
// palette), lines and fills. None of them clips: callers pass rectangles already clipped by
// clipBlitRects and lines clipped by clipLineToRect.
#pragma once

#include <cstdint>

#include "graphics/blit/blit_args.h"

// Copies at whole-number scales: each source pixel becomes an sx x sy block, sx = the integer
// part of the x scale in 1..8 (nothing is drawn outside that range), sy that of the y scale.
void blitCopyR5G6B5(const BlitCopyArgs& args);
void blitCopyKeyedR5G6B5(const BlitCopyArgs& args);            // skips COLOR_KEY_R5G6B5
void blitAlphaTestA4R4G4B4ToR5G6B5(const BlitCopyArgs& args);  // skips alpha 0
void blitAlphaTestA8R8G8B8ToR5G6B5(const BlitCopyArgs& args);  // skips alpha 0

// Copies at 1.0 only; another scale draws nothing.
void blitBlendConstKeyedR5G6B5(const BlitCopyArgs& args);  // constant alpha, skips the key
void blitBlendA4R4G4B4ToR5G6B5(const BlitCopyArgs& args);  // per-pixel alpha
void blitCopyPaletteToR5G6B5(const BlitCopyArgs& args);
void blitCopyPaletteKeyedToR5G6B5(const BlitCopyArgs& args);        // skips entries 0xFF00FF
void blitBlendConstPaletteKeyedToR5G6B5(const BlitCopyArgs& args);  // constant alpha, skips key

// Lines cover |major axis| pixels from the start and stop before start + (dx, dy).
void blitLineR5G6B5(const BlitLineArgs& args);
void blitLineAlphaTestR5G6B5(const BlitLineArgs& args);  // nothing for alpha 0
void blitLineBlendR5G6B5(const BlitLineArgs& args);      // every pixel blended with the alpha

void blitFillR5G6B5(const BlitFillArgs& args);
void blitFillAlphaTestR5G6B5(const BlitFillArgs& args);  // nothing for alpha 0
void blitFillBlendR5G6B5(const BlitFillArgs& args);      // every pixel blended with the alpha

// The vectorised copies and fills exist in a baseline build and, on x86-64, an AVX2 build. The
// machine's best build runs from the start; a caller may pick another that the machine runs, so
// that both can be checked on a machine that has AVX2.
enum class BlitBuild : std::uint8_t { Baseline, Avx2 };
bool blitBuildRuns(BlitBuild build);
bool selectBlitBuild(BlitBuild build);  // false, and nothing changes, when the machine cannot run it
BlitBuild selectedBlitBuild();

// Erases a routine's record type so that it can be registered.
template <class Args, void (*Routine)(const Args&)>
void blitEntryPoint(const void* args) {
    Routine(*static_cast<const Args*>(args));
}
