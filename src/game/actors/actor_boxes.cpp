// The boxes actors find each other by: those that follow the box modules of the current frame,
// those the parameters give (the home rectangle, the zone lists), and the overlap tests on them.
// Boxes are whole map pixels, and every test counts touching edges.
#include <algorithm>

#include "game/actors/actor.h"
#include "game/actors/fixed_point.h"
#include "game/sprites/anim_player.h"
#include "game/sprites/sprite_bank.h"

using fixed_point::wholePixels;

namespace {

// The kind a zone box is kept under: any but absent.
constexpr std::int32_t kZoneBoxKind = ACTOR_BOX_HIT;

// Enemies that nothing touches for the moment: any enemy attacking, a pop-up out of its rest, and a
// charger gathering itself for a charge.
constexpr std::int32_t kChargerPreparing = 5;

bool untouchableEnemy(const Actor& enemy) {
    if (enemy.type() != ACTOR_ENEMY) return false;
    return enemy.state() == ACTOR_STATE_ACTIVE ||
           (enemy.subtype() == ENEMY_POP_UP && enemy.state() != ACTOR_STATE_IDLE) ||
           (enemy.subtype() == ENEMY_CHARGER && enemy.state() == kChargerPreparing);
}

// Any box of the list, its fixed size centred on (cx, cy), holding the point (x, y).
bool zoneHolds(const ZoneList& list, std::int32_t cx, std::int32_t cy, std::int32_t x, std::int32_t y) {
    return std::any_of(list.active().begin(), list.active().end(), [&](const ActorBox& box) {
        ActorBox centred = box;
        centred.x = cx - box.width / 2;
        centred.y = cy - box.height / 2;
        return pointInBox(x, y, centred);
    });
}

}  // namespace

bool rectsOverlap(const ActorBox& a, const ActorBox& b) {
    return std::int64_t{a.x} <= std::int64_t{b.x} + b.width &&
           std::int64_t{b.x} <= std::int64_t{a.x} + a.width &&
           std::int64_t{a.y} <= std::int64_t{b.y} + b.height &&
           std::int64_t{b.y} <= std::int64_t{a.y} + a.height;
}

bool pointInBox(std::int32_t x, std::int32_t y, const ActorBox& box) {
    return box.x <= x && std::int64_t{x} <= std::int64_t{box.x} + box.width && box.y <= y &&
           std::int64_t{y} <= std::int64_t{box.y} + box.height;
}

void Actor::refreshBoxes() {
    if (m_boxes.once) m_boxes.frozen = true;
    AnimPlayer* player = animation();
    if (player == nullptr) return;
    const std::int32_t px = wholePixels(x());
    const std::int32_t py = wholePixels(y());
    const FrameBoxes& frame = player->frameBoxes();
    const auto has = [&frame](std::int32_t kind) { return frame.found[static_cast<std::size_t>(kind)]; };
    const auto boxOf = [&frame](std::int32_t kind) { return frame.box[static_cast<std::size_t>(kind)]; };
    // A box of the frame is relative to the position.
    const auto place = [&](ActorBox& box, const Rect16& found, std::int32_t kind) {
        box.x = px + found.x;
        box.y = py + found.y;
        box.width = found.w;
        box.height = found.h;
        box.kind = kind;
    };
    // The hit box and the extra boxes go with a frame that has none, unless the parameters fixed
    // them.
    const auto follow = [&](ActorBox& box, std::int32_t kind) {
        if (has(kind)) {
            place(box, boxOf(kind), kind);
        } else if (!m_boxes.fixed) {
            box.clear();
        }
    };
    follow(m_boxes.hit, ACTOR_BOX_HIT);
    for (std::size_t i = 0; i < m_boxes.extra.size(); ++i)
        follow(m_boxes.extra[i], ACTOR_BOX_EXTRA_FIRST + static_cast<std::int32_t>(i));

    // Without a hurt box of its own a frame is hit anywhere it draws; a passage keeps the box its
    // parameters gave, and has no solid box.
    if (has(ACTOR_BOX_HURT)) {
        place(m_boxes.hurt, boxOf(ACTOR_BOX_HURT), ACTOR_BOX_HURT);
    } else {
        if (m_type == ACTOR_PASSAGE) return;
        place(m_boxes.hurt, player->bounds(), ACTOR_BOX_HURT);
    }

    // A frame without a solid box keeps the last one.
    if (!has(ACTOR_BOX_SOLID)) return;
    const Rect16 found = boxOf(ACTOR_BOX_SOLID);
    if (!m_boxes.offsetLatched) {
        m_boxes.solidOffsetX = found.x;
        m_boxes.solidOffsetY = found.y;
    }
    m_boxes.solid.x = px + m_boxes.solidOffsetX;
    m_boxes.solid.y = py + m_boxes.solidOffsetY;
    m_boxes.solid.width = found.w;
    m_boxes.solid.height = found.h;
    // The player's footprint stays where its first frame put it, whatever its later frames say.
    if (m_boxes.latchRequest) {
        m_boxes.latchRequest = false;
        m_boxes.offsetLatched = true;
    }
    m_boxes.solid.kind = ACTOR_BOX_SOLID;
    m_boxes.solid.extra = ACTOR_BOX_SOLID;
    m_boxes.isSolid = true;
}

bool Actor::touches(const Actor& other) const {
    if (other.m_invulnerability.active || other.state() == ACTOR_STATE_HURT ||
        other.state() == ACTOR_STATE_DYING || untouchableEnemy(other))
        return false;
    if (!m_boxes.hit.present() || !other.m_boxes.hurt.present()) return false;
    return rectsOverlap(m_boxes.hit, other.m_boxes.hurt);
}

bool Actor::hurtBoxesOverlap(const Actor& other) const {
    return m_boxes.hurt.present() && other.m_boxes.hurt.present() &&
           rectsOverlap(m_boxes.hurt, other.m_boxes.hurt);
}

bool Actor::hurtOverlapsSolid(const Actor& other) const {
    return m_boxes.hurt.present() && other.m_boxes.solid.present() &&
           rectsOverlap(m_boxes.hurt, other.m_boxes.solid);
}

bool Actor::containsRect(const ActorBox& box) const {
    const ActorBox& hurt = m_boxes.hurt;
    const std::int32_t right = static_cast<std::int32_t>(std::int64_t{box.x} + box.width);
    const std::int32_t bottom = static_cast<std::int32_t>(std::int64_t{box.y} + box.height);
    return pointInBox(box.x, box.y, hurt) && pointInBox(right, box.y, hurt) &&
           pointInBox(box.x, bottom, hurt);
}

bool Actor::solidOverlapsAt(std::int32_t dx, std::int32_t dy, const Actor& other) const {
    if (!m_boxes.solid.present() || !other.m_boxes.solid.present()) return false;
    ActorBox moved = m_boxes.solid;
    moved.x += dx;
    moved.y += dy;
    return rectsOverlap(moved, other.m_boxes.solid);
}

bool Actor::inSightZone(const Actor& other) const {
    return zoneHolds(m_zone1, wholePixels(x()), wholePixels(y()), wholePixels(other.x()),
                     wholePixels(other.y()));
}

bool Actor::inZone2(const Actor& other) const {
    return zoneHolds(m_zone2, wholePixels(x()), wholePixels(y()), wholePixels(other.x()),
                     wholePixels(other.y()));
}

bool Actor::inZone3(const Actor& other) const {
    return zoneHolds(m_zone3, wholePixels(x()), wholePixels(y()), wholePixels(other.x()),
                     wholePixels(other.y()));
}

bool Actor::inHomeRect(const Actor& other) const {
    return pointInBox(wholePixels(other.x()), wholePixels(other.y()), m_home.rect);
}

void Actor::readZoneList(ZoneList& list, ParamStream& stream) {
    const std::int16_t dx = stream.next();
    const std::int16_t dy = stream.next();
    const std::int16_t width = stream.next();
    const std::int16_t height = stream.next();
    list.count = std::min<std::uint8_t>(list.count, ZoneList::CAPACITY);
    // The second box is the first turned a quarter; both are placed again when tested.
    for (std::size_t i = 0; i < list.count; ++i) {
        ActorBox& box = list.boxes[i];
        box.x = wholePixels(x()) + dx;
        box.y = wholePixels(y()) + dy;
        box.width = i == 0 ? width : height;
        box.height = i == 0 ? height : width;
        box.kind = kZoneBoxKind;
    }
}

void Actor::placeHomeRect() {
    m_home.rect.x = wholePixels(x()) + m_home.offsetX;
    m_home.rect.y = wholePixels(y()) + m_home.offsetY;
    m_home.rect.kind = ACTOR_BOX_ABSENT;
}

void Actor::saveHomePosition() {
    m_home.x = x();
    m_home.y = y();
}
