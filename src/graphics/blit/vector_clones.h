// The per-pixel loops are written plainly and left to the compiler's vectoriser. On x86-64 each
// blitter is built twice, for the baseline and for AVX2, and the loader picks the one the machine
// runs; the two give the same pixels.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define BLIT_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define BLIT_VECTOR_CLONES
#endif

// The row walkers are inlined into each clone, so that every clone's loops are its own.
#if defined(__GNUC__) || defined(__clang__)
#define BLIT_INLINE [[gnu::always_inline]] inline
#else
#define BLIT_INLINE inline
#endif
