// The per-pixel loops are written plainly and left to the compiler's vectoriser. On x86-64 each
// vectorised blitter is built twice, for the baseline and for AVX2; the AVX2 build runs where the
// machine has it, unless selectBlitBuild picks the baseline. The two give the same pixels.
#pragma once

#include "graphics/blit/blitters.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define BLIT_HAS_AVX2_BUILD 1
#define BLIT_AVX2_TARGET __attribute__((target("avx2")))
#else
#define BLIT_HAS_AVX2_BUILD 0
#define BLIT_AVX2_TARGET
#endif

// The row walkers and bodies are inlined into each build, so that every build's loops are its own.
#if defined(__GNUC__) || defined(__clang__)
#define BLIT_INLINE [[gnu::always_inline]] inline
#else
#define BLIT_INLINE inline
#endif

// Defines name##Baseline and name##Avx2 from the inlined body name##Body.
#define BLIT_BUILDS(name, Args)                       \
    void name##Baseline(const Args& a) {              \
        name##Body(a);                                \
    }                                                 \
    BLIT_AVX2_TARGET void name##Avx2(const Args& a) { \
        name##Body(a);                                \
    }

// Runs the build that selectBlitBuild chose.
template <class Args, void (*Baseline)(const Args&), void (*Avx2)(const Args&)>
inline void runSelectedBuild(const Args& a) {
    if (selectedBlitBuild() == BlitBuild::Avx2) {
        Avx2(a);
    } else {
        Baseline(a);
    }
}

#define BLIT_RUN_SELECTED(name, Args, a) runSelectedBuild<Args, name##Baseline, name##Avx2>(a)
