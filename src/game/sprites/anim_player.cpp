/*
 * Turns elapsed milliseconds into a current frame, and that frame into calls on the sprite bank.
 * Timing works from the durations that setAnimation copied, while walkFrame looks the group up
 * again for each walk; m_frameIndex links the two. Drawing and measuring both go through
 * walkFrame, which positions a module with placeModule and hands it to moduleAction. The bank
 * holds the draw target and the measured rectangle, so the call that prepares it, the walk and the
 * call that reads the result must follow one another without another walk between them.
 */
#include "game/sprites/anim_player.h"

#include <algorithm>
#include <array>
#include <utility>

#include "game/sprites/sprite_bank.h"

namespace {

// The hook routines that the flags switch on. The ones before a step let it through; the ones
// after it answer the mode, which becomes the part's or the walk's result.
std::int32_t callHook(std::uint8_t flags, std::uint8_t hook, std::int32_t mode) {
    if ((flags & hook) == 0) return 0;
    constexpr std::uint8_t afterHooks = ANIM_HOOK_AFTER_FRAME | ANIM_HOOK_AFTER_PART | ANIM_HOOK_AFTER_MODULE;
    // WALK_DRAW is 0, so in a draw walk an after hook answers the same as no hook; in a WALK_BOX
    // walk it answers 4.
    return (hook & afterHooks) != 0 ? mode : 0;
}

// Division truncating toward zero, as the stored positions are scaled.
std::int32_t scaled(std::int32_t value, std::uint16_t percent) {
    // Multiplying first keeps the precision until the one division at the end, and the signed
    // divisor keeps negative positions negative.
    return value * percent / static_cast<std::int32_t>(SCALE_PERCENT_BASE);
}

}  // namespace

AnimPlayer::AnimPlayer() : AnimPlayer(0, 0) {}

// The bank is looked up once, here. If that gives null, the player stays usable but draws nothing
// and measures no boxes.
AnimPlayer::AnimPlayer(std::uint8_t group, std::uint8_t variant)
    : m_bank(getSpriteBank()), m_group(group), m_variant(variant) {}

void AnimPlayer::setAnimation(std::uint16_t animation, std::uint8_t loop, std::uint8_t transform) {
    m_animation = animation;
    m_loop = loop;
    m_transform = transform;
    // Cleared before the lookup, so that a missing group or animation leaves no durations, a frame
    // count of 0 and a finished player rather than the timing of the previous animation.
    m_durations.clear();
    const SpriteGroup* group = m_bank != nullptr ? m_bank->group(m_group) : nullptr;
    if (const SpriteAnimation* stored = group != nullptr ? group->animation(animation) : nullptr) {
        m_durations.assign(stored->durations.begin(), stored->durations.end());
    }
    m_frameCount = static_cast<std::uint8_t>(m_durations.size());
    m_total = 0;
    for (const std::uint16_t duration : m_durations) m_total = static_cast<std::uint16_t>(m_total + duration);
    // Comes last because startFrame reads the new durations to set the first boundary. Setting the
    // animation that is already playing therefore starts it again.
    rewind();
}

void AnimPlayer::setAnimationKeep(std::uint16_t animation) {
    setAnimation(animation, m_loop, m_transform);
}

std::uint16_t AnimPlayer::durationOf(std::uint8_t frame) const {
    // A frame out of range lasts 0 ms, which lets rewind run on a player with no animation.
    return frame < m_durations.size() ? m_durations[frame] : 0;
}

// Sets the frame and its time span but leaves m_time alone, so callers must bring the time into
// line themselves. A frame of 50 ms started at 100 has its boundary at 150.
void AnimPlayer::startFrame(std::uint8_t frame, std::uint16_t start) {
    m_frameIndex = frame;
    m_frameStart = start;
    m_frameBoundary = static_cast<std::uint16_t>(start + durationOf(frame));
}

bool AnimPlayer::advance(std::int32_t ms) {
    // A finished player answers false, so the end is reported by one call only until the animation
    // is started again or moved back.
    if (ms <= 0 || isFinished()) return false;
    m_time += ms;
    // Reaching a boundary exactly moves on, so a frame of duration 0 is stepped over. Each round
    // of a loop takes the total (above 0) off the time, so the loop ends.
    while (m_time >= m_frameBoundary) {
        // With looping frames of 100 and 50 ms, time 90 and a step of 80 give 170: boundary 100
        // leads to frame 1, boundary 150 takes off the total, and frame 0 goes on at time 20.
        if (!isLastFrame()) {
            const std::uint8_t next = static_cast<std::uint8_t>(m_frameIndex + 1);
            startFrame(next, m_frameBoundary);
        } else if (!loops()) {
            // Time beyond the end is dropped. The total equals the last frame's boundary, the
            // exact value isFinished compares with.
            m_time = m_total;
            return true;
        } else {
            // The remainder carries into the next round, so uneven steps do not make a loop drift.
            m_time -= m_total;
            startFrame(0, 0);
        }
    }
    return false;
}

bool AnimPlayer::isFinished() const {
    // advance relies on this test as well: without frames, isLastFrame is true and an empty player
    // would report reaching its end.
    if (m_frameCount == 0) return true;
    return !loops() && isLastFrame() && m_time == m_frameBoundary;
}

void AnimPlayer::rewind() {
    m_time = 0;
    startFrame(0, 0);
}

void AnimPlayer::skipToEnd() {
    if (m_frameCount == 0) return;
    const std::uint8_t last = static_cast<std::uint8_t>(m_frameCount - 1);
    // Counts back from the total: for frames of 100 and 50 ms the last starts at 100 and ends at
    // 150. A looping player is not finished there; its next advance wraps to frame 0.
    startFrame(last, static_cast<std::uint16_t>(m_total - durationOf(last)));
    m_time = m_total;
}

void AnimPlayer::seekFrame(std::uint8_t index) {
    rewind();
    std::int32_t before = 0;
    // Sums the frames before the wanted one, then lets advance step there: for frames of 100 and
    // 50 ms, index 1 gives 100, which reaches the first boundary exactly. An index past the end
    // gives the full length, which finishes a non-looping animation and brings a looping one back
    // to frame 0.
    for (std::uint8_t frame = 0; frame < std::min(index, m_frameCount); ++frame) before += durationOf(frame);
    advance(before);
}

void AnimPlayer::setOffset(std::int16_t x, std::int16_t y) {
    m_offsetX = x;
    m_offsetY = y;
}

void AnimPlayer::setScale(std::uint16_t percent, std::int32_t scale16, bool applyPercent) {
    // The percent and the 16.16 scale go to the bank with each drawn module whatever applyPercent
    // says; that flag decides only whether placeModule scales positions and sizes too.
    m_scalePercent = percent;
    m_scale = scale16;
    m_applyPercent = applyPercent ? 1 : 0;
}

void AnimPlayer::draw(std::int32_t x, std::int32_t y) {
    if (m_bank == nullptr) return;
    // Must come before the walk, which passes the bank positions relative to the frame's origin.
    // The sums are cut to 16 bits.
    m_bank->setDrawTarget(static_cast<std::int16_t>(x + m_offsetX), static_cast<std::int16_t>(y + m_offsetY));
    walkFrame(WALK_DRAW, MODULE_KIND_ANY);
}

Rect16 AnimPlayer::bounds() {
    Rect16 out;
    if (m_bank == nullptr) return out;
    // addBounds adds to what the bank already holds, so the rectangle has to be emptied before
    // each walk.
    m_bank->resetBounds();
    walkFrame(WALK_BOUNDS, MODULE_KIND_ANY);
    m_bank->getBounds(m_offsetX, m_offsetY, out);
    return out;
}

std::int32_t AnimPlayer::collisionBox(Rect16& box, std::int32_t kind) {
    if (m_bank == nullptr) return MODULE_NONE;
    // Both resets clear what an earlier walk left, so a frame without a box of this kind does not
    // answer with an old one.
    m_bank->setResultModule(MODULE_NONE);
    m_bank->resetBounds();
    walkFrame(WALK_BOX, kind);
    return m_bank->getBox(m_offsetX, m_offsetY, box);
}

const FrameBoxes& AnimPlayer::frameBoxes() {
    // The time is not part of the key, since the boxes change only with the frame. Nor is the box
    // filter, which the WALK_BOX walk does not consult. A new setting that affects placeModule or
    // that walk must be added here.
    const FrameBoxKey key{m_bank != nullptr ? m_bank->group(m_group) : nullptr,
                          m_variant,
                          m_animation,
                          m_frameIndex,
                          m_transform,
                          m_offsetX,
                          m_offsetY,
                          m_scalePercent,
                          m_scale,
                          m_applyPercent,
                          m_hookFlags};
    // A group that is not loaded has no boxes, and is never taken as measured.
    if (key.group != nullptr && key == m_boxesKey) return m_boxes;
    for (std::int32_t kind = 0; kind < FRAME_BOX_KINDS; ++kind) {
        const auto at = static_cast<std::size_t>(kind);
        // Each kind takes a walk of its own, eight in all. Read a box only where found is true.
        m_boxes.found[at] = collisionBox(m_boxes.box[at], kind) != MODULE_NONE;
    }
    // Stored once the boxes are filled in. The reference returned is to the player's own copy,
    // which the next measurement overwrites.
    m_boxesKey = key;
    return m_boxes;
}

bool AnimPlayer::eligible(std::uint32_t module) const {
    // The wanted kind comes from the bank, not from walkFrame's kind argument, so it must be set
    // there before a hit-test or pick walk. A specific kind overrides the box filter.
    const std::int32_t wanted = m_bank->wantedKind();
    if (wanted == MODULE_KIND_ANY) return m_boxFilter == 0 || m_bank->isBoxModule(module);
    return m_bank->moduleKind(module) == wanted;
}

bool AnimPlayer::moduleAction(std::int32_t mode, std::int32_t kind, const ModuleRect& at) {
    switch (mode) {
        case WALK_DRAW:
            m_bank->drawModule(at.x, at.y, at.w, at.h, at.module, m_transform, m_scalePercent, m_scale);
            return true;
        case WALK_HIT_TEST:
            if (eligible(at.module))
                m_bank->hitTestModule(at.x, at.y, at.w, at.h, static_cast<std::int32_t>(at.module));
            return true;
        case WALK_PICK:
            if (!eligible(at.module)) return true;
            m_bank->pickModule(at.x, at.y, at.w, at.h, m_bank->moduleKind(at.module),
                               static_cast<std::int32_t>(at.module));
            return false;
        case WALK_BOUNDS:
            m_bank->addBounds(at.x, at.y, at.w, at.h);
            return true;
        case WALK_BOX:
            if (m_bank->isBoxModule(at.module) && m_bank->moduleKind(at.module) == kind)
                m_bank->setBox(at.x, at.y, at.w, at.h, static_cast<std::int32_t>(at.module));
            return true;
        default:
            return true;
    }
}

AnimPlayer::ModuleRect AnimPlayer::placeModule(std::uint32_t module, std::int32_t x, std::int32_t y) const {
    ModuleRect at{module, x, y, 0, 0};
    // The size is needed before the mirroring, which turns on the far edge: x 10 and width 20
    // become x -30, covering -30 to -10. The axes are exchanged after the mirrors, so the flip
    // bits refer to the axes as stored; the other order would give a different turn when just one
    // flip is set.
    m_bank->moduleSize(module, at.w, at.h);
    if ((m_transform & TRANSFORM_FLIP_X) != 0) at.x = -(at.x + at.w);
    if ((m_transform & TRANSFORM_FLIP_Y) != 0) at.y = -(at.y + at.h);
    if ((m_transform & TRANSFORM_SWAP_AXES) != 0) {
        std::swap(at.x, at.y);
        std::swap(at.w, at.h);
    }
    if (m_applyPercent != 0) {
        at.x = scaled(at.x, m_scalePercent);
        at.y = scaled(at.y, m_scalePercent);
        at.w = scaled(at.w, m_scalePercent);
        at.h = scaled(at.h, m_scalePercent);
    }
    return at;
}

std::int32_t AnimPlayer::walkFrame(std::int32_t mode, std::int32_t kind) {
    const SpriteGroup* group = m_bank != nullptr ? m_bank->group(m_group) : nullptr;
    const SpriteAnimation* animation = group != nullptr ? group->animation(m_animation) : nullptr;
    // An animation the group does not have, or a frame past it, shows nothing. The group's own
    // numbers were checked against its tables when it was read.
    if (animation == nullptr || m_frameIndex >= animation->frames.size()) return 0;
    // An animation stores frame numbers, not frames, so m_frameIndex is a position in the
    // animation and cannot index group->frames directly.
    const std::uint16_t frameNumber = animation->frames[m_frameIndex];
    const SpriteFrame& frame = group->frames[frameNumber];

    if (const std::int32_t early = callHook(m_hookFlags, ANIM_HOOK_BEFORE_FRAME, mode)) return early;
    std::int32_t result = 0;
    // Last entry first, so that the first placement of a frame or part is drawn on top.
    for (auto framePlacement = frame.placements.rbegin(); framePlacement != frame.placements.rend();
         ++framePlacement) {
        if (callHook(m_hookFlags, ANIM_HOOK_BEFORE_PART, mode) != 0) continue;
        const SpritePart& part = group->parts[framePlacement->number];
        for (auto partPlacement = part.placements.rbegin(); partPlacement != part.placements.rend();
             ++partPlacement) {
            // The bank's list lasts only until its next call, so it is copied out first.
            const std::span<const ModulePlacement> resolved =
                m_bank->resolveModule(m_group, m_variant, partPlacement->number);
            // Room for two modules per placement; a longer list from the bank is cut to its first
            // two.
            std::array<ModulePlacement, 2> modules{};
            const std::size_t count = std::min(resolved.size(), modules.size());
            std::copy_n(resolved.begin(), count, modules.begin());
            for (std::size_t i = 0; i < count; ++i) {
                // The offsets of all three levels are added before the transform, so a flip
                // mirrors the whole frame about its origin instead of each module in place.
                // Offsets of 30, 4 and -1 place a module at 33.
                const ModuleRect at =
                    placeModule(modules[i].module, framePlacement->x + partPlacement->x + modules[i].dx,
                                framePlacement->y + partPlacement->y + modules[i].dy);
                if (callHook(m_hookFlags, ANIM_HOOK_BEFORE_MODULE, mode) != 0) continue;
                // A pick ends the walk at the first module it takes.
                if (!moduleAction(mode, kind, at)) return result;
                // The answer is not used: only the part and frame hooks set the walk's result.
                callHook(m_hookFlags, ANIM_HOOK_AFTER_MODULE, mode);
            }
        }
        if (const std::int32_t after = callHook(m_hookFlags, ANIM_HOOK_AFTER_PART, mode)) result = after;
    }
    // Runs after all parts, so its answer replaces theirs. A walk ended early by a pick does not
    // get here.
    if (const std::int32_t after = callHook(m_hookFlags, ANIM_HOOK_AFTER_FRAME, mode)) result = after;
    return result;
}
