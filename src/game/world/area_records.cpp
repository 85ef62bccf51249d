/*
 * Packs an actor's state into one byte and back, and keeps each area's prop arrays usable; the
 * constructor fills its tables with "none" marks, since a zero state byte would count as a record.
 */
#include "game/world/area_records.h"

// State 3, held and enabled, packs to 0x03 | 0x20 | 0x40 = 0x63. Bit 7 is never set, so no packed
// state can equal OBJECT_STATE_NONE.
std::uint8_t ObjectState::pack() const {
    std::uint8_t byte = static_cast<std::uint8_t>(state) & OBJECT_STATE_MASK;
    if (held) byte |= OBJECT_STATE_HELD;
    if (enabled) byte |= OBJECT_STATE_ENABLED;
    return byte;
}

ObjectState ObjectState::unpack(std::uint8_t byte) {
    return {byte & OBJECT_STATE_MASK, (byte & OBJECT_STATE_HELD) != 0, (byte & OBJECT_STATE_ENABLED) != 0};
}

void PropRecords::prepare(std::int32_t counted) {
    const auto whole = [this](const std::vector<std::int16_t>& values) {
        return values.size() == static_cast<std::size_t>(count);
    };
    // Whole records stay even when counted differs from count; otherwise both arrays are rebuilt
    // and lose their values.
    if (count >= 0 && whole(first) && whole(second)) return;
    count = counted;
    first.assign(static_cast<std::size_t>(counted), NONE);
    second.assign(static_cast<std::size_t>(counted), NONE);
}

bool PropRecords::get(std::size_t k, std::int16_t& a, std::int16_t& b) const {
    if (k >= first.size() || k >= second.size()) return false;
    a = first[k];
    b = second[k];
    return true;
}

void PropRecords::put(std::size_t k, std::int16_t a, std::int16_t b) {
    if (k >= first.size() || k >= second.size()) return;
    first[k] = a;
    second[k] = b;
}

AreaRecords::AreaRecords() {
    for (auto& area : objectStates) area.fill(OBJECT_STATE_NONE);
    rememberedAnimations.fill(NO_REMEMBERED_ANIMATION);
    carriedBlockSlots.fill(static_cast<std::int16_t>(NO_SLOT));
}
