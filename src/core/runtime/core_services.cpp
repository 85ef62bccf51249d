/*
 * Implements the core's small services and the accessors that look each one up, making it on first
 * use. Random numbers come from 624 state words that are rebuilt together when used up and then
 * tempered one by one on the way out. The block functions fetch their pool on each call, and
 * createBlockPools has to size the pools before events can draw memory from them.
 */
#include "core/runtime/core_services.h"

#include "core/runtime/device.h"
#include "core/runtime/event.h"

namespace {

// MT19937's constants.
constexpr std::int32_t MT_SHIFT = 397;
constexpr std::uint32_t MT_MATRIX_A = 0x9908b0df;
constexpr std::uint32_t MT_UPPER_MASK = 0x80000000;
constexpr std::uint32_t MT_LOWER_MASK = 0x7fffffff;
constexpr std::uint32_t MT_INIT_MULTIPLIER = 1812433253;
constexpr unsigned MT_INIT_SHIFT = 30;
// Tempering: shifts u, s, t and l, with the masks b and c.
constexpr unsigned MT_TEMPER_U = 11;
constexpr unsigned MT_TEMPER_S = 7;
constexpr unsigned MT_TEMPER_T = 15;
constexpr unsigned MT_TEMPER_L = 18;
constexpr std::uint32_t MT_TEMPER_B = 0x9d2c5680;
constexpr std::uint32_t MT_TEMPER_C = 0xefc60000;

}  // namespace

IdCounterService::IdCounterService() : Service(SERVICE_ID_COUNTER) {}

IdCounterService::~IdCounterService() {
    // The engine caches a plain pointer to this service, which would dangle after the delete if it
    // were not cleared here.
    forgetCachedService(&Engine::m_idCounter, this);
}

std::uint32_t IdCounterService::nextId() {
    ++m_counter;
    // Masking comes first, so that high counter bits cannot mix with the flag.
    return (m_counter & ID_RUNTIME_MASK) | ID_RUNTIME_FLAG;
}

RandomService::RandomService() : Service(SERVICE_RANDOM), m_mag01{0, MT_MATRIX_A} {
    seed(getCurrentTimeSeconds());
}

void RandomService::seed(std::uint32_t seed) {
    m_state[0] = seed;
    for (std::int32_t i = 1; i < STATE_WORDS; ++i) {
        const std::uint32_t previous = m_state[i - 1];
        // Unsigned arithmetic wraps modulo 2^32, as the recurrence needs. With seed 1, word 1 is
        // 1812433253 * (1 ^ 0) + 1 = 1812433254.
        m_state[i] =
            MT_INIT_MULTIPLIER * (previous ^ (previous >> MT_INIT_SHIFT)) + static_cast<std::uint32_t>(i);
    }
    // Marks all words as used up, so that next() regenerates first and raw seed words are not
    // drawn from.
    m_index = STATE_WORDS;
}

void RandomService::regenerate() {
    auto twist = [this](std::int32_t i, std::int32_t next, std::int32_t far) {
        const std::uint32_t y = (m_state[i] & MT_UPPER_MASK) | (m_state[next] & MT_LOWER_MASK);
        // The low bit of the next word picks 0 or MT_MATRIX_A from the table, which saves a
        // branch. It is also the low bit of y, since MT_LOWER_MASK keeps bit 0.
        m_state[i] = m_state[far] ^ (y >> 1) ^ m_mag01[m_state[next] & 1];
    };
    // The pass works in place and must ascend: from i = 227 on, the far word is one already
    // renewed, as (227 + 397) % 624 = 0.
    for (std::int32_t i = 0; i < STATE_WORDS - 1; ++i) twist(i, i + 1, (i + MT_SHIFT) % STATE_WORDS);
    // The last word wraps round to the new word 0, and its far word is (623 + 397) % 624 = 396.
    twist(STATE_WORDS - 1, 0, MT_SHIFT - 1);
    m_index = 0;
}

std::uint32_t RandomService::next() {
    if (m_index >= STATE_WORDS) {
        if (m_index == NEVER_SEEDED) seed(getCurrentTimeSeconds());
        regenerate();
    }
    // Tempering changes this copy only; the stored word must stay as it is for the next
    // regenerate().
    std::uint32_t y = m_state[m_index++];
    y ^= y >> MT_TEMPER_U;
    y ^= (y << MT_TEMPER_S) & MT_TEMPER_B;
    y ^= (y << MT_TEMPER_T) & MT_TEMPER_C;
    y ^= y >> MT_TEMPER_L;
    return y;
}

std::int32_t RandomService::range(std::int32_t a, std::int32_t b) {
    // Unsigned arithmetic keeps wide ranges from overflowing. For a = -3 and b = 3 the span is 7,
    // so an output of 9 gives offset 2 and the result -1.
    const std::uint32_t span = static_cast<std::uint32_t>(b) - static_cast<std::uint32_t>(a) + 1;
    // A span of 0 is the whole 32-bit range: every output is already in it.
    const std::uint32_t offset = span == 0 ? next() : next() % span;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + offset);
}

NullService::NullService() : NullServiceBase(SERVICE_NULL) {}

NullService::~NullService() {
    forgetCachedService(&Engine::m_nullService, this);
}

IdCounterService* getIdCounterService() {
    return findOrCreateService<IdCounterService>(&Engine::m_idCounter, SERVICE_ID_COUNTER);
}

RandomService* getRandomService() {
    return findOrCreateService<RandomService>(SERVICE_RANDOM);
}

NullService* createNullService() {
    // Gives null instead of throwing when memory runs out.
    return new (std::nothrow) NullService();
}

NullService* getNullService() {
    return findOrCreateService<NullService>(&Engine::m_nullService, SERVICE_NULL, createNullService);
}

EventPool* getEventPool() {
    return findOrCreateService<EventPool>(SERVICE_EVENT_POOL);
}

EventMessagePool* getEventMessagePool() {
    return findOrCreateService<EventMessagePool>(SERVICE_EVENT_MESSAGE_POOL);
}

void createBlockPools() {
    if (EventPool* pool = getEventPool()) pool->init(EVENT_POOL_BLOCKS, sizeof(Event), true);
    if (EventMessagePool* pool = getEventMessagePool()) {
        pool->init(EVENT_MESSAGE_POOL_BLOCKS, sizeof(EventMessage), true);
    }
}

void destroyBlockPools() {
    // Deleting through the concrete class destroys both the pool part and the service part. Blocks
    // still in use must be released before this.
    delete getEventMessagePool();
    delete getEventPool();
}

void* allocMessageBlock(std::size_t size) {
    EventMessagePool* pool = getEventMessagePool();
    // Without a pool the caller gets null, so it has to check the result.
    return pool != nullptr ? pool->allocate(static_cast<std::int32_t>(size)) : nullptr;
}

void freeMessageBlock(void* block) {
    if (EventMessagePool* pool = getEventMessagePool()) pool->release(block);
}

void* allocEventBlock(std::size_t size) {
    EventPool* pool = getEventPool();
    return pool != nullptr ? pool->allocate(static_cast<std::int32_t>(size)) : nullptr;
}

void releaseEventBlock(void* block) {
    if (EventPool* pool = getEventPool()) pool->release(block);
}
