// The small services of the engine core: run-time ids, the random generator, the null service and
// the two pools that events and event messages take their memory from.
#pragma once

#include <array>
#include <cstdint>

#include "core/base/block_pool.h"
#include "core/runtime/service.h"

// Hands out anonymous run-time ids: (counter + 1) in the low 30 bits, with ID_RUNTIME_FLAG set.
// The first id of a run is ID_RUNTIME_FLAG | 1; ids are not reused within a run.
class IdCounterService final : public Service {
public:
    IdCounterService();
    ~IdCounterService() override;

    std::uint32_t nextId();

private:
    // Wraps through 32 bits; only its low 30 bits reach an id.
    std::uint32_t m_counter = 0;
};

// The published MT19937 generator with its standard constants. A new generator seeds itself with
// the wall-clock second, so two made in the same second give the same sequence.
class RandomService final : public Service {
public:
    RandomService();

    void seed(std::uint32_t seed);
    std::uint32_t next();
    // a + next() mod (b - a + 1), for a <= b.
    std::int32_t range(std::int32_t a, std::int32_t b);

private:
    static constexpr std::int32_t STATE_WORDS = 624;
    // m_index == NEVER_SEEDED: the next output seeds from the clock first. m_index == STATE_WORDS:
    // the state is regenerated before the next output.
    static constexpr std::int32_t NEVER_SEEDED = STATE_WORDS + 1;

    void regenerate();

    std::int32_t m_index = NEVER_SEEDED;
    std::array<std::uint32_t, 2> m_mag01;
    std::array<std::uint32_t, STATE_WORDS> m_state{};
};

// A service with three queries that answer nothing in particular; the engine creates it at
// start-up and nothing asks it anything.
class NullServiceBase : public Service {
public:
    using Service::Service;
    virtual std::int32_t queryA() = 0;
    virtual std::int32_t passValue(std::int32_t value) = 0;
    virtual std::int32_t queryB() = 0;
};

class NullService final : public NullServiceBase {
public:
    NullService();
    ~NullService() override;

    std::int32_t queryA() override { return 0; }
    std::int32_t passValue(std::int32_t value) override { return value; }
    std::int32_t queryB() override { return 0; }
};

// The pools are block pools first and services second; the registry holds their service part.
// One made by a lookup is empty (no blocks, no growth) until createBlockPools sizes it.
class EventPool final : public BlockPool, public Service {
public:
    EventPool() : Service(SERVICE_EVENT_POOL) {}
};

class EventMessagePool final : public BlockPool, public Service {
public:
    EventMessagePool() : Service(SERVICE_EVENT_MESSAGE_POOL) {}
};

// Blocks in each pool before it grows: enough that posting and dispatching cost no heap call.
inline constexpr std::int32_t EVENT_POOL_BLOCKS = 5;
inline constexpr std::int32_t EVENT_MESSAGE_POOL_BLOCKS = 10;
