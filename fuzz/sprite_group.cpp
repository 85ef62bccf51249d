// A sprite group as the archive might hold it, damaged in any way, read against bank tables whose
// sizes come from the first three bytes: the reader either refuses it, leaving an empty group, or
// yields one whose placements, frames and variants all stay inside the tables they index.
#include <cstddef>
#include <cstdint>

#include "core/io/memory_input_stream.h"
#include "game/sprites/sprite_set.h"

namespace {

constexpr std::size_t kLimitBytes = 3;

void checkPlacements(const std::vector<SpritePart>& composites, std::uint32_t limit) {
    for (const SpritePart& composite : composites) {
        for (const SpritePlacement& placement : composite.placements) {
            if (placement.number >= limit) __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kLimitBytes) return 0;
    const std::int32_t imageModules = data[0];
    const SpriteGroupLimits limits{static_cast<std::uint32_t>(imageModules + data[1]), imageModules, data[2]};
    MemoryInputStream stream;
    stream.attach(data + kLimitBytes, static_cast<std::uint32_t>(size - kLimitBytes));
    SpriteGroup group;
    if (!readSpriteGroup(stream, limits, group)) {
        if (group.partCount() + group.frameCount() + group.animationCount() + group.variantCount() != 0)
            __builtin_trap();
        return 0;
    }
    checkPlacements(group.parts, limits.moduleCount);
    checkPlacements(group.frames, group.partCount());
    for (const SpriteAnimation& animation : group.animations) {
        if (animation.durations.size() != animation.frames.size()) __builtin_trap();
        for (const std::uint16_t frame : animation.frames) {
            if (frame >= group.frameCount()) __builtin_trap();
        }
    }
    for (const SpriteVariant& variant : group.variants) {
        if (variant.imageModules.bitCount() != imageModules) __builtin_trap();
        if (variant.substitutionTable != SUBSTITUTION_NONE &&
            variant.substitutionTable >= limits.substitutionTableCount)
            __builtin_trap();
        std::int32_t set = 0;
        for (std::int32_t bit = 0; bit < imageModules; ++bit) set += variant.imageModules.test(bit) ? 1 : 0;
        if (set != variant.imageModules.setCount()) __builtin_trap();
    }
    return 0;
}
