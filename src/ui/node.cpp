/*
 * Gives a node its do-nothing defaults, so a derived class overrides just the calls it needs; the
 * single rule kept here is that a result, once set, blocks later ones until cleared.
 */
#include "ui/node.h"

UiNode::UiNode() {
    m_typeId = TYPE_UI_NODE;
}

UiNode::~UiNode() = default;

void UiNode::releaseLayer() {
    m_layer.reset();
}

std::int32_t UiNode::enter(std::int32_t /*a*/, std::int32_t /*b*/) {
    return 0;
}

std::int32_t UiNode::leave(std::int32_t /*a*/, std::int32_t /*b*/) {
    return 0;
}

std::int32_t UiNode::handleEvent(std::uint32_t /*code*/, std::int32_t /*a*/, std::int32_t /*b*/) {
    return 0;
}

std::int32_t UiNode::update(std::int32_t /*elapsedMs*/) {
    return 0;
}

std::int32_t UiNode::paint() {
    return 0;
}

void UiNode::setResult(std::int32_t code) {
    if (m_result == PAGE_RESULT_NONE) m_result = code;
}
