// IMA ADPCM decoded as plainly as it goes, code by code from the published tables: the reference
// that the engine's decoder is checked against in the tests and timed against in the benchmarks.
// It shares nothing with the engine's decoder, so that the two cannot agree on a mistake.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes count bytes of mono codes (the high nibble first) from the zero state into 2 * count
// samples at out.
inline void referenceImaDecode(const std::uint8_t* in, std::size_t count, std::int16_t* out) {
    static const int steps[89] = {
        7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
        31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
        130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
        544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
        2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
        9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    static const int indexSteps[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
    int predictor = 0;
    int index = 0;
    for (std::size_t i = 0; i < count; ++i) {
        for (int half = 0; half < 2; ++half) {
            const int code = half == 0 ? in[i] >> 4 : in[i] & 15;
            const int step = steps[index];
            index += indexSteps[code];
            if (index < 0) index = 0;
            if (index > 88) index = 88;
            const int diff = (((code & 7) * step) >> 2) + (step >> 3);
            if (code & 8) {
                predictor -= diff;
            } else {
                predictor += diff;
            }
            if (predictor > 32767) predictor = 32767;
            if (predictor < -32768) predictor = -32768;
            *out++ = static_cast<std::int16_t>(predictor);
        }
    }
}
