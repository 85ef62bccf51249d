// Sprite groups of filled rectangles and boxes, written with the packer's writers over one bank:
// what the tests of the world's boxes and HUD draw. Each rectangle is a module of its own, placed
// by a part of its own; each animation is one frame. Header-only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pack/writers/sprite_writer.h"

namespace fake {

// A filled rectangle (or, in SPRITE_BOX_COLOR, a box of the kind) about where the frame is drawn.
struct SpriteRect {
    std::int32_t color = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::int8_t kind = 0;
};

class RectSprites {
public:
    // The group's next animation: one frame of the rectangles, shown for duration (10 ms units).
    void animation(const std::vector<SpriteRect>& rects, std::uint16_t duration = 10) {
        pack::SpriteComposite made;
        for (const SpriteRect& rect : rects) {
            bank.rectModules.push_back({rect.color, static_cast<std::uint16_t>(rect.w),
                                        static_cast<std::uint16_t>(rect.h), rect.kind});
            m_group.parts.push_back(
                {{{static_cast<std::uint16_t>(bank.rectModules.size() - 1), static_cast<std::int16_t>(rect.x),
                   static_cast<std::int16_t>(rect.y)}}});
            made.placements.push_back({static_cast<std::uint16_t>(m_group.parts.size() - 1), 0, 0});
        }
        m_group.frames.push_back(made);
        pack::SpriteAnimation played;
        played.steps = {{static_cast<std::uint16_t>(m_group.frames.size() - 1), duration}};
        m_group.animations.push_back(played);
    }

    // The group written so far, as variant 0; the next animation starts a new group.
    std::optional<pack::Bytes> takeGroup() {
        m_group.variants = {{{}, -1}};
        std::optional<pack::Bytes> stored = pack::spriteGroup(m_group, bank);
        m_group = pack::SpriteGroup{};
        return stored;
    }

    pack::SpriteBankData bank;

private:
    pack::SpriteGroup m_group;
};

}  // namespace fake
