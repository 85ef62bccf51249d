// An engine that holds only the service registry, through which the services (files, sound,
// graphics) and the resource handlers are found, and the handset's options, as the game object
// holds them. Fixtures that need more (blitters, pools) build on it.
#pragma once

#include <cstdint>
#include <memory>

#include "core/config/device_options.h"
#include "core/runtime/engine.h"
#include "core/runtime/service.h"

class RegistryEngine : public Engine {
public:
    bool init() override {
        m_services = std::make_unique<ServiceRegistry>();
        return m_services->init(SERVICE_REGISTRY_BUCKET_HINT, SERVICE_REGISTRY_ENTRY_BLOCKS, true);
    }
    void shutdown() override {
        if (m_services) deleteAllServices(*m_services);
        m_services.reset();
    }
    void tick() override {}
    void handleEvent(std::uint32_t, std::int32_t, std::int32_t) override {}
    void update() override {}
    void render() override {}
    DeviceOptions* deviceOptions() override { return &m_options; }

    DeviceOptions m_options;
};
