// The animation player: plays one animation of one (group, variant) of the sprite bank. It keeps
// the time within the animation, steps frames by their durations, loops or stops at the end, and
// draws or measures the current frame by walking its parts and modules through the bank. Every
// animated thing of the game holds one; the owner loads the group before the player draws and
// unloads it after, the player never does.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/base/containers.h"
#include "game/sprites/sprite_set.h"

class SpriteBank;

// The box kinds a frame may carry, 0 to 7; the actors give them their meanings.
inline constexpr std::int32_t FRAME_BOX_KINDS = 8;

// Every box of one frame, relative to the position it is drawn at: for each kind, whether the
// frame has one and, when it has, the last in walk order.
struct FrameBoxes {
    std::array<Rect16, FRAME_BOX_KINDS> box{};
    std::array<bool, FRAME_BOX_KINDS> found{};
};

// Transform bits: a mirror in each axis, then an exchange of the axes.
inline constexpr std::uint8_t TRANSFORM_FLIP_Y = 0x01;
inline constexpr std::uint8_t TRANSFORM_FLIP_X = 0x02;
inline constexpr std::uint8_t TRANSFORM_SWAP_AXES = 0x04;

// What a walk of the current frame does with each module it reaches.
inline constexpr std::int32_t WALK_DRAW = 0;
inline constexpr std::int32_t WALK_HIT_TEST = 1;
inline constexpr std::int32_t WALK_PICK = 2;
inline constexpr std::int32_t WALK_BOUNDS = 3;
inline constexpr std::int32_t WALK_BOX = 4;

// The walk's hook points, each called only while its flag is set.
inline constexpr std::uint8_t ANIM_HOOK_BEFORE_FRAME = 0x01;
inline constexpr std::uint8_t ANIM_HOOK_AFTER_FRAME = 0x02;
inline constexpr std::uint8_t ANIM_HOOK_BEFORE_PART = 0x04;
inline constexpr std::uint8_t ANIM_HOOK_AFTER_PART = 0x08;
inline constexpr std::uint8_t ANIM_HOOK_BEFORE_MODULE = 0x10;
inline constexpr std::uint8_t ANIM_HOOK_AFTER_MODULE = 0x20;

class AnimPlayer {
public:
    // Group and variant 0, no animation.
    AnimPlayer();
    // No animation selected: an empty player counts as finished and draws nothing.
    AnimPlayer(std::uint8_t group, std::uint8_t variant);

    // Starts the group's animation forward at its first frame. An animation the group does not
    // have, or one of no frames, plays nothing and is finished at once; a looping one whose
    // durations total 0 has no time to loop over, so it plays once.
    void setAnimation(std::uint16_t animation, std::uint8_t loop, std::uint8_t transform);
    // The same with the current loop flag and transform.
    void setAnimationKeep(std::uint16_t animation);

    // Moves the time on by ms milliseconds, stepping over as many frames (and loops) as that
    // covers; true when a non-looping animation reached its end during this call.
    bool advance(std::int32_t ms);
    bool isFinished() const;
    // To the first frame, time 0.
    void rewind();
    // To the end of the last frame, so that a non-looping animation is finished.
    void skipToEnd();
    // To the start of frame index.
    void seekFrame(std::uint8_t index);

    std::uint8_t frameCount() const { return m_frameCount; }
    std::uint8_t frameIndex() const { return m_frameIndex; }
    bool isLooping() const { return m_loop != 0; }

    // The current frame with its origin at (x, y) plus the player's offset.
    void draw(std::int32_t x, std::int32_t y);
    // The rectangle round every module of the current frame, boxes included, relative to the
    // position the frame is drawn at.
    Rect16 bounds();
    // The last box of the kind in walk order, in box; its module number, or MODULE_NONE (box then
    // holds no box).
    std::int32_t collisionBox(Rect16& box, std::int32_t kind);
    // The current frame's boxes of every kind, as collisionBox finds them. They are measured once
    // for a frame drawn one way: actors ask for them on every tick and after every move, and most
    // ask again of the frame they asked of last.
    const FrameBoxes& frameBoxes();
    // Walks the current frame's modules, last placement first (so the first is drawn on top),
    // doing what mode says with each; kind is the box kind of WALK_BOX.
    std::int32_t walkFrame(std::int32_t mode, std::int32_t kind);

    std::uint8_t group() const { return m_group; }
    std::uint8_t variant() const { return m_variant; }
    std::uint16_t animation() const { return m_animation; }
    std::uint8_t transform() const { return m_transform; }
    std::int16_t offsetX() const { return m_offsetX; }
    std::int16_t offsetY() const { return m_offsetY; }
    // Milliseconds from the start of the animation.
    std::int32_t time() const { return m_time; }
    // The sum of the frame durations, in milliseconds, kept in 16 bits.
    std::uint16_t totalDuration() const { return m_total; }

    // The settings the game leaves at their defaults, and the walk's hook flags.
    void setOffset(std::int16_t x, std::int16_t y);
    void setScale(std::uint16_t percent, std::int32_t scale16, bool applyPercent);
    void setBoxFilter(bool boxesOnly) { m_boxFilter = boxesOnly ? 1 : 0; }
    void setHookFlags(std::uint8_t flags) { m_hookFlags = flags; }

private:
    // A module of the frame where the walk reached it, after the transform.
    struct ModuleRect {
        std::uint32_t module = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t w = 0;
        std::int32_t h = 0;
    };

    std::uint16_t durationOf(std::uint8_t frame) const;
    void startFrame(std::uint8_t frame, std::uint16_t start);
    bool isLastFrame() const { return m_frameIndex + 1 >= m_frameCount; }
    // A looping animation of no length has nothing to loop over: it plays once.
    bool loops() const { return m_loop != 0 && m_total != 0; }
    // What the boxes of the frame depend on, so that frameBoxes measures again only when it changed.
    struct FrameBoxKey {
        const void* group = nullptr;
        std::uint8_t variant = 0;
        std::uint16_t animation = 0;
        std::uint8_t frame = 0;
        std::uint8_t transform = 0;
        std::int16_t offsetX = 0;
        std::int16_t offsetY = 0;
        std::uint16_t scalePercent = 0;
        std::int32_t scale = 0;
        std::uint8_t applyPercent = 0;
        std::uint8_t hookFlags = 0;
        bool operator==(const FrameBoxKey&) const = default;
    };

    ModuleRect placeModule(std::uint32_t module, std::int32_t x, std::int32_t y) const;
    bool eligible(std::uint32_t module) const;
    // False when the walk ends here.
    bool moduleAction(std::int32_t mode, std::int32_t kind, const ModuleRect& at);

    // Nonzero: in the hit-test and pick walks for any kind, only box modules count.
    std::uint8_t m_boxFilter = 0;
    SpriteBank* m_bank = nullptr;
    std::uint16_t m_scalePercent = SCALE_PERCENT_BASE;
    std::int32_t m_scale = 0x10000;  // 16.16
    // Set: the walker scales positions and sizes by the percent itself.
    std::uint8_t m_applyPercent = 0;
    std::uint8_t m_group = 0;
    std::uint8_t m_variant = 0;
    std::uint16_t m_animation = 0;
    std::uint8_t m_transform = 0;
    std::int16_t m_offsetX = 0;
    std::int16_t m_offsetY = 0;
    std::uint8_t m_hookFlags = 0;
    // The animation's frame durations in milliseconds, copied when it is set, so that timing
    // never reads a group that has gone since.
    std::vector<std::uint16_t> m_durations;
    std::uint8_t m_loop = 0;
    // Milliseconds from the start of the animation; the current frame began at m_frameStart
    // and the next begins at m_frameBoundary. Every animation is started forward and nothing
    // turns one round, so the player keeps no direction of play.
    std::int32_t m_time = 0;
    std::uint16_t m_frameStart = 0;
    std::uint16_t m_frameBoundary = 0;
    std::uint8_t m_frameCount = 0;
    std::uint8_t m_frameIndex = 0;
    std::uint16_t m_total = 0;
    // The boxes frameBoxes measured last, and for what; no group: none measured yet.
    FrameBoxKey m_boxesKey;
    FrameBoxes m_boxes;
};
