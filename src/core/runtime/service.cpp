/*
 * Keeps live services findable by id: construction enters a service in the current engine's
 * registry, destruction takes it out, and lookups read that same map. Without an engine or a
 * registry, registration is skipped and lookups answer null.
 */
#include "core/runtime/service.h"

Service::Service(std::uint32_t serviceId) {
    m_typeId = serviceId;
    if (ServiceRegistry* registry = serviceRegistry()) registry->insert(serviceId, this);
}

// By value as well as id: a second live service under the same id stays registered.
Service::~Service() {
    if (ServiceRegistry* registry = serviceRegistry()) registry->remove(m_typeId, this);
}

ServiceRegistry* serviceRegistry() {
    Engine* engine = Engine::current();
    return engine != nullptr ? engine->m_services.get() : nullptr;
}

Service* findService(std::uint32_t serviceId) {
    ServiceRegistry* registry = serviceRegistry();
    if (registry == nullptr) return nullptr;
    void* found = nullptr;
    registry->find(serviceId, &found);
    return static_cast<Service*>(found);
}

namespace {

Service* anyService(const ServiceRegistry& registry) {
    for (std::uint32_t i = 0; i < registry.bucketCount(); ++i) {
        if (const HashMapEntry* entry = registry.bucket(i)) return static_cast<Service*>(entry->value);
    }
    return nullptr;
}

}  // namespace

// The registry must be the current engine's, because that is where a destructor removes its entry,
// and the loop ends only once this one is empty.
void deleteAllServices(ServiceRegistry& registry) {
    while (Service* service = anyService(registry)) delete service;
}
