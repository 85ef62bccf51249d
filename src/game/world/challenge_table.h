// The challenges' targets and countdowns, and the music of each tile set, as one read-only table:
// the targets and countdowns of the three challenges, then the music tracks, then an end marker.
#pragma once

#include <array>
#include <cstdint>

inline constexpr std::int32_t CHALLENGE_COUNT = 3;
inline constexpr std::int32_t MUSIC_TRACK_COUNT = 5;

// The ticker's music: the first track.
inline constexpr std::int32_t MUSIC_TRACK_TICKER = 0;

struct ChallengeTable {
    // What each challenge asks for, and its time in ms.
    std::array<std::int32_t, CHALLENGE_COUNT> targets;
    std::array<std::int32_t, CHALLENGE_COUNT> countdownsMs;
    // Sound resource ids: entry n is the music of tile set n; the last is area 0's once world
    // variable A is 1.
    std::array<std::int32_t, MUSIC_TRACK_COUNT> musicTracks;
    std::int32_t end;
};

inline constexpr ChallengeTable CHALLENGE_TABLE = {
    {10, 20, 15},
    {60000, 60000, 60000},
    {0x09000214, 0x09000215, 0x09000216, 0x09000217, 0x09000218},
    -1,
};

inline constexpr const std::array<std::int32_t, MUSIC_TRACK_COUNT>& MUSIC_TRACKS =
    CHALLENGE_TABLE.musicTracks;
