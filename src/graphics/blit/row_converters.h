// Pixel-row converters: the image decoders hand rows of source pixels as a stream, and a
// converter writes them straight into the destination buffer in the stored format, dropping
// colour-keyed pixels and applying the transposition and mirroring the surface asked for.
// They are registered as BLIT_CONVERT blitters and found with findBlitter.
#pragma once

#include <span>

#include "graphics/blit/blit_args.h"

// Source pixels in the stream: r8g8b8 as bytes B, G, R; a8r8g8b8 as little-endian 0xAARRGGBB
// words; p256x8r8g8b8 as one index byte; p16x8r8g8b8 as two indices per byte, high nibble
// first, an odd row ending in an unused low nibble.
struct RowConverter {
    PixelFormat srcFormat;
    PixelFormat dstFormat;
    BlitRoutine convert;  // takes a BlitConvertArgs
};

// Every (source, destination) pair that has a converter, one entry each.
std::span<const RowConverter> rowConverters();
