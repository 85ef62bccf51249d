// The player's inventory: ten item counts and the list of the items it holds, in the order the
// HUD shows them.
#include <algorithm>

#include "game/actors/actor.h"

namespace {

bool isItem(std::int32_t item) {
    return item >= 0 && static_cast<std::size_t>(item) < ITEM_KIND_COUNT;
}

}  // namespace

void Actor::addItem(std::int32_t item) {
    if (!isItem(item)) return;
    auto& list = m_player.itemList;
    const auto entry = static_cast<std::uint8_t>(item);
    if (std::find(list.begin(), list.end(), entry) != list.end()) return;
    const auto empty = std::find(list.begin(), list.end(), ITEM_LIST_EMPTY);
    if (empty != list.end()) *empty = entry;
}

void Actor::takeItems(std::int32_t item, std::int32_t count) {
    if (!isItem(item)) return;
    const auto index = static_cast<std::size_t>(item);
    const std::int32_t left = m_player.itemCounts[index] - count;
    m_player.itemCounts[index] = static_cast<std::uint8_t>(std::max(left, 0));
    if (left <= 0) {
        auto& list = m_player.itemList;
        std::replace(list.begin(), list.end(), static_cast<std::uint8_t>(item), ITEM_LIST_EMPTY);
    } else {
        addItem(item);
    }
}
