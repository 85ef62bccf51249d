// A stand-in engine for the runtime tests: the registry, the pools, the listener table and the
// frame clock, built the way the game object builds them, over the fake platform's clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/config/device_options.h"
#include "core/runtime/core_services.h"
#include "core/runtime/engine.h"
#include "core/runtime/event.h"
#include "core/runtime/event_codes.h"
#include "core/runtime/frame_clock.h"
#include "core/runtime/service.h"
#include "core/runtime/task.h"
#include "support/fake_platform.h"

class TestEngine final : public Engine {
public:
    bool init() override {
        m_services = std::make_unique<ServiceRegistry>();
        m_services->init(SERVICE_REGISTRY_BUCKET_HINT, SERVICE_REGISTRY_ENTRY_BLOCKS, true);
        createBlockPools();
        m_objectDirectory = std::make_unique<PriorityList>();
        m_objectDirectory->insert(m_objectDirectory->createNodeFull(KEY_LISTENER_TABLE, new ListenerTable(),
                                                                    TYPE_PRIORITY_LIST, PRIORITY_DEFAULT));
        m_frameClock = std::make_unique<FrameClock>(*this);
        return m_frameClock->init();
    }

    void shutdown() override {
        m_frameClock.reset();
        if (m_objectDirectory) {
            if (PriorityListNode* node = m_objectDirectory->find(0, KEY_LISTENER_TABLE)) {
                delete node->m_payload;
                m_objectDirectory->remove(node);
            }
            m_objectDirectory.reset();
        }
        destroyBlockPools();
        if (m_services) deleteAllServices(*m_services);
        m_services.reset();
    }

    void tick() override { m_frameClock->tick(); }

    void handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) override {
        sendEvent(this, code, a, b);
        switch (code) {
            case EVENT_START:
                m_frameClock->start();
                break;
            case EVENT_EXIT:
                m_frameClock->stop();
                break;
            case EVENT_PAUSE:
                m_frameClock->pause();
                break;
            case EVENT_RESUME:
                m_frameClock->resume();
                break;
            default:
                break;
        }
    }

    void update() override {
        ++m_updates;
        if (m_onUpdate) m_onUpdate();
    }
    void render() override { ++m_renders; }
    // The handset's options, as the game object holds them, for the binding tables' switches.
    DeviceOptions* deviceOptions() override { return &m_options; }

    DeviceOptions m_options;
    std::int32_t m_updates = 0;
    std::int32_t m_renders = 0;
    std::function<void()> m_onUpdate;
};

// One delivery as a listener saw it.
struct Delivery {
    std::uint32_t listener;
    std::uint32_t code;
    std::int32_t a;
    std::int32_t b;
    // Frames updated before the delivery.
    std::int32_t updatesBefore;

    bool operator==(const Delivery&) const = default;
};

class RuntimeTest : public testing::Test {
protected:
    void SetUp() override {
        deliveries().clear();
        m_engine = std::make_unique<TestEngine>();
        ASSERT_TRUE(m_engine->init());
    }

    void TearDown() override {
        m_listeners.clear();
        if (m_engine) m_engine->shutdown();
        m_engine.reset();
    }

    // A listener that notes every event it is given and reports it handled, which must not stop
    // the delivery to the others.
    EventListener& listen(std::uint32_t id, std::uint32_t code, std::int32_t priority) {
        auto listener = std::make_unique<EventListener>(id, m_engine.get(), &RuntimeTest::record, priority);
        subscribeListener(*listener, code, priority);
        m_listeners.push_back(std::move(listener));
        return *m_listeners.back();
    }

    // A started clock, with the start frame behind it.
    void startClock() { m_engine->handleEvent(EVENT_START, 0, 0); }

    // One host tick, ms after the previous one.
    void tickAfter(std::uint32_t ms) {
        m_platform.clock.advance(ms);
        m_engine->tick();
    }

    static std::vector<Delivery>& deliveries() {
        static std::vector<Delivery> list;
        return list;
    }

    FakePlatform m_platform;
    std::unique_ptr<TestEngine> m_engine;
    std::vector<std::unique_ptr<EventListener>> m_listeners;

private:
    static std::int32_t record(Event& event, EventListener& listener) {
        auto* engine = static_cast<TestEngine*>(listener.m_owner);
        deliveries().push_back(
            {listener.m_id, event.m_eventId, event.intParam(0), event.intParam(1), engine->m_updates});
        return 1;
    }
};
