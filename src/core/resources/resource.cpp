/*
 * Takes a dying resource out of its manager, and clears id and count on reset.
 */
#include "core/resources/resource.h"

#include "core/resources/resource_manager.h"

Resource::Resource() {
    m_typeId = TYPE_RESOURCE;
}

Resource::~Resource() {
    if (m_owner != nullptr) m_owner->remove(*this);
}

void Resource::reset() {
    m_id = 0;
    m_refCount = 0;
}
