#include "graphics/raster/span_interpreter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "graphics/raster/span_arm.h"
#include "graphics/raster/span_reference.h"

namespace {

using u32 = std::uint32_t;
using namespace arm;
using span_reference::ArmReference;

constexpr u32 CODE_REGION = 1;
constexpr u32 DATA_REGION = 2;
constexpr u32 CODE = SpanMemory::regionBase(CODE_REGION);
constexpr u32 DATA = SpanMemory::regionBase(DATA_REGION);
constexpr u32 DATA_SIZE = 256 * 1024;

constexpr u32 N = SPAN_FLAG_N;
constexpr u32 Z = SPAN_FLAG_Z;
constexpr u32 C = SPAN_FLAG_C;
constexpr u32 V = SPAN_FLAG_V;

std::string hexWords(const std::vector<u32>& words) {
    std::string out;
    char buffer[16];
    for (const u32 w : words) {
        std::snprintf(buffer, sizeof buffer, "%08x ", w);
        out += buffer;
    }
    return out;
}

// Code in a code region beside a zeroed data region, run through the interpreter.
struct Program {
    explicit Program(const std::vector<u32>& words) : code(bytesOf(words)), data(DATA_SIZE) {
        memory.mapCode(CODE_REGION, code);
        memory.map(DATA_REGION, data, SpanAccess::ReadWrite);
    }
    SpanExit go(u32 limit = SPAN_INSTRUCTION_LIMIT) { return runSpanCpu(memory, cpu, CODE, limit); }

    SpanCode code;
    std::vector<std::uint8_t> data;
    SpanMemory memory;
    SpanCpu cpu;
};

TEST(SpanInterpreter, ConditionTableFollowsTheArmRules) {
    for (u32 cond = 0; cond < 16; ++cond) {
        for (u32 f = 0; f < 16; ++f) {
            EXPECT_EQ((SPAN_CONDITION_TABLE[cond] >> f) & 1,
                      span_reference::conditionHolds(cond, f) ? 1u : 0u)
                << "condition " << cond << " flags " << f;
        }
    }
}

// The cases worked out by hand, each a short program ending in BX lr.
TEST(SpanInterpreter, HandWrittenCases) {
    struct Case {
        const char* name;
        std::vector<u32> words;
        std::vector<std::pair<int, u32>> in;
        u32 flagsIn;
        std::vector<std::pair<int, u32>> out;
        u32 flagsOut;
    };
    const std::vector<Case> cases = {
        {"mov", {movImm(3, 1), ret()}, {}, 0, {{3, 1}}, 0},
        {"NV never runs", {movImm(3, 1, NV), ret()}, {}, 0, {{3, 0}}, 0},
        {"adds wraps to zero",
         {dpReg(ADD, true, 0, 1, 2), ret()},
         {{1, 0xFFFFFFFF}, {2, 1}},
         N | V,
         {{0, 0}},
         Z | C},
        {"cmp 1, 2", {dpReg(CMP, true, 0, 1, 2), ret()}, {{1, 1}, {2, 2}}, C, {}, N},
        {"movs 0", {dpImm(MOV, true, 0, 0, 0), ret()}, {{0, 5}}, C | V, {{0, 0}}, Z},
        {"adc with carry", {dpReg(ADC, false, 0, 1, 2), ret()}, {{1, 1}, {2, 1}}, C, {{0, 3}}, C},
        {"adc without carry", {dpReg(ADC, false, 0, 1, 2), ret()}, {{1, 1}, {2, 1}}, 0, {{0, 2}}, 0},
        {"sbc without carry", {dpReg(SBC, false, 0, 1, 2), ret()}, {{1, 5}, {2, 2}}, 0, {{0, 2}}, 0},
        {"sbc with carry", {dpReg(SBC, false, 0, 1, 2), ret()}, {{1, 5}, {2, 2}}, C, {{0, 3}}, C},
        {"subs signed overflow",
         {dpReg(SUB, true, 0, 1, 2), ret()},
         {{1, 0x80000000}, {2, 1}},
         0,
         {{0, 0x7FFFFFFF}},
         C | V},
        {"umull",
         {mulLong(UMULL, false, 0, 1, 2, 3), ret()},
         {{2, 0xFFFFFFFF}, {3, 2}},
         0,
         {{1, 1}, {0, 0xFFFFFFFE}},
         0},
        {"smull",
         {mulLong(SMULL, false, 0, 1, 2, 3), ret()},
         {{2, 0xFFFFFFFF}, {3, 1}},
         0,
         {{1, 0xFFFFFFFF}, {0, 0xFFFFFFFF}},
         0},
        {"smlal",
         {mulLong(SMLAL, false, 0, 1, 2, 3), ret()},
         {{0, 10}, {1, 0}, {2, 0xFFFFFFFF}, {3, 1}},
         0,
         {{1, 0}, {0, 9}},
         0},
        // Beyond 2^53 the product is the rounded double: (2^32 - 1)^2 loses its low 1.
        {"umull rounds like a double",
         {mulLong(UMULL, false, 0, 1, 2, 2), ret()},
         {{2, 0xFFFFFFFF}},
         0,
         {{1, 0xFFFFFFFE}, {0, 0}},
         0},
        // Unsigned long multiplies set only Z: here bit 63 is set and N stays clear.
        {"umulls clears N",
         {mulLong(UMULL, true, 0, 1, 2, 3), ret()},
         {{2, 0xFFFFFFFF}, {3, 0x80000001}},
         C | V,
         {{1, 0x80000000}, {0, 0x80000000}},
         0},
        {"smulls takes N from the high word",
         {mulLong(SMULL, true, 0, 1, 2, 3), ret()},
         {{2, 0xFFFFFFFF}, {3, 1}},
         0,
         {{1, 0xFFFFFFFF}, {0, 0xFFFFFFFF}},
         N},
        {"muls clears C and V", {mul(true, 0, 1, 2), ret()}, {{1, 0}, {2, 7}}, C | V, {{0, 0}}, Z},
        {"lsl by register 32",
         {dpRegShift(MOV, false, 0, 0, 1, LSL, 2), ret()},
         {{1, 1}, {2, 32}},
         0,
         {{0, 0}},
         0},
        {"lsr by register uses the low byte",
         {dpRegShift(MOV, false, 0, 0, 1, LSR, 2), ret()},
         {{1, 0x80000000}, {2, 0x104}},
         0,
         {{0, 0x08000000}},
         0},
        {"asr by register 200",
         {dpRegShift(MOV, false, 0, 0, 1, ASR, 2), ret()},
         {{1, 0x80000000}, {2, 200}},
         0,
         {{0, 0xFFFFFFFF}},
         0},
        {"ror by register 36",
         {dpRegShift(MOV, false, 0, 0, 1, ROR, 2), ret()},
         {{1, 0x12345678}, {2, 36}},
         0,
         {{0, 0x81234567}},
         0},
        {"lsr #0 gives 0", {dpReg(MOV, false, 0, 0, 1, LSR, 0), ret()}, {{1, 0xFFFFFFFF}}, 0, {{0, 0}}, 0},
        {"asr #0 fills with the sign",
         {dpReg(MOV, false, 0, 0, 1, ASR, 0), ret()},
         {{1, 0x80000000}},
         0,
         {{0, 0xFFFFFFFF}},
         0},
        {"branch skips", {b(0), movImm(3, 1), movImm(4, 1), ret()}, {}, 0, {{3, 0}, {4, 1}}, 0},
        {"conditional branch not taken", {b(0, EQ), movImm(3, 1), ret()}, {}, 0, {{3, 1}}, 0},
    };
    for (const Case& c : cases) {
        Program run(c.words);
        for (const auto& [reg, value] : c.in) run.cpu.r[reg] = value;
        run.cpu.flags = c.flagsIn;
        SpanCpu expected = run.cpu;
        for (const auto& [reg, value] : c.out) expected.r[reg] = value;
        expected.flags = c.flagsOut;
        EXPECT_EQ(run.go(), SpanExit::Returned) << c.name;
        EXPECT_EQ(run.cpu.r, expected.r) << c.name;
        EXPECT_EQ(run.cpu.flags, expected.flags) << c.name;
    }
}

TEST(SpanInterpreter, RunsFromZeroedRegistersWithTheStackInTheState) {
    // The program leaves r3 and r4 alone and stores r0-r2, r13 and r15 where r0 points.
    Program run({ldm(false, 0, 0xA007, true, false, false), ret()});
    runSpanProgram(run.memory, DATA + 0x100, CODE, DATA, 0x11, 0x22);
    const u32* words = reinterpret_cast<const u32*>(run.data.data());
    EXPECT_EQ(words[0], DATA);
    EXPECT_EQ(words[1], 0x11u);
    EXPECT_EQ(words[2], 0x22u);
    EXPECT_EQ(words[3], DATA + 0x100 + SPAN_STACK_TOP_OFFSET);
    EXPECT_EQ(words[4], 0u) << "r15 reads 0 at entry, not an address";

    // A null program runs nothing.
    run.data.assign(DATA_SIZE, 0);
    runSpanProgram(run.memory, DATA, 0, DATA, 1, 2);
    EXPECT_EQ(words[0], 0u);
}

TEST(SpanInterpreter, LoadsAndStoresOfEveryWidth) {
    Program run({ldrhImm(true, 0, 1, 0x22), ldrImm(true, true, 2, 1, 3), ldr(3, 1, 4),
                 ldrhImm(false, 3, 1, 0x40), ldrImm(false, true, 3, 1, 0x50), str(3, 1, 0x60), ret()});
    run.cpu.r[1] = DATA + 0x1000;
    const std::uint8_t bytes[] = {0, 0, 0, 0xF3, 0x81, 0x82, 0x83, 0x84};
    std::memcpy(run.data.data() + 0x1000, bytes, sizeof bytes);
    run.data[0x1022] = 0xCD;
    run.data[0x1023] = 0xAB;
    EXPECT_EQ(run.go(), SpanExit::Returned);
    EXPECT_EQ(run.cpu.r[0], 0xABCDu) << "halfword 34 bytes above r1, zero-extended";
    EXPECT_EQ(run.cpu.r[2], 0xF3u) << "bytes load zero-extended";
    EXPECT_EQ(run.cpu.r[3], 0x84838281u);
    EXPECT_EQ(run.data[0x1040], 0x81);
    EXPECT_EQ(run.data[0x1041], 0x82);
    EXPECT_EQ(run.data[0x1042], 0);
    EXPECT_EQ(run.data[0x1050], 0x81);
    EXPECT_EQ(run.data[0x1051], 0);
    EXPECT_EQ(run.data[0x1063], 0x84);
}

// ---- Against the processor --------------------------------------------------------------------

// Random sequences over the executed classes, shaped so that both sides must agree: no r15, no
// NV, addresses inside the data region and aligned to their width, no load into a base register,
// and no RRX into an add or subtract with carry (see RrxMovesCarryBeforeTheCarryIsRead).
class SequenceGenerator {
public:
    explicit SequenceGenerator(u32 seed) : m_rng(seed) {}

    static constexpr u32 DESTINATIONS[] = {0, 1, 2, 3, 4, 5, 6, 7, 12, 14};
    static constexpr u32 SOURCES[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 14};
    static constexpr u32 POINTERS[] = {9, 10, 11, 13};
    static constexpr u32 OFFSET_REGISTER = 8;  // a small multiple of 4, never written
    // Pointers start within 4 KiB of the middle; each access reaches at most 4 KiB further, and
    // each write-back moves a pointer by at most 1 KiB.
    static constexpr u32 DATA_BYTES = 64 * 1024;

    u32 pick(u32 n) { return std::uniform_int_distribution<u32>(0, n - 1)(m_rng); }
    bool coin() { return pick(2) == 1; }
    template <std::size_t K>
    u32 from(const u32 (&set)[K]) {
        return set[pick(K)];
    }

    // Mostly values near the edges of the arithmetic, some small, some anything.
    u32 value() {
        switch (pick(4)) {
            case 0:
                return pick(256);
            case 1:
                return 0u - pick(256);
            case 2:
                return 0x80000000u + pick(512) - 256;
            default:
                return static_cast<u32>(m_rng());
        }
    }

    SpanCpu cpu() {
        SpanCpu cpu;
        for (const u32 r : DESTINATIONS) cpu.r[r] = value();
        cpu.r[OFFSET_REGISTER] = 4 * pick(256);
        for (const u32 r : POINTERS) cpu.r[r] = DATA + DATA_BYTES / 2 + 4 * pick(2048) - 4096;
        cpu.flags = pick(16);
        return cpu;
    }

    std::vector<u32> sequence() {
        const u32 length = 1 + pick(24);
        std::vector<u32> words;
        for (u32 i = 0; i < length; ++i) words.push_back(instruction(length - i - 1));
        words.push_back(ret());
        return words;
    }

private:
    u32 condition() { return coin() ? AL : pick(14); }
    Index indexing() {
        switch (pick(3)) {
            case 0:
                return {true, coin(), false};
            case 1:
                return {true, coin(), true};
            default:
                return {false, coin(), false};
        }
    }
    // MOV and MVN have no first operand; the processor wants its field 0.
    u32 firstOperand(u32 alu) { return alu == MOV || alu == MVN ? 0 : from(SOURCES); }
    static bool writesBack(Index x) { return x.writeback || !x.pre; }
    u32 registerList(bool forLoad, u32 base) {
        u32 list = 0;
        while (list == 0) {
            for (const u32 r : DESTINATIONS) list |= (coin() ? 1u : 0u) << r;
            if (!forLoad) {
                for (const u32 r : POINTERS) list |= (pick(4) == 0 ? 1u : 0u) << r;
                list |= (coin() ? 1u : 0u) << OFFSET_REGISTER;
                list &= ~(1u << base);
            }
        }
        return list;
    }

    // `after` is the number of instructions between this one and the final BX.
    u32 instruction(u32 after) {
        const u32 cond = condition();
        switch (pick(18)) {
            case 0:
            case 1:
            case 2:
            case 3: {
                const u32 alu = pick(16);
                return dpImm(alu, coin(), isTest(alu) ? 0 : from(DESTINATIONS), firstOperand(alu), pick(256),
                             pick(16), cond);
            }
            case 4:
            case 5:
            case 6:
            case 7: {
                const u32 alu = pick(16);
                u32 shift = pick(4);
                const u32 amount = pick(4) == 0 ? 0 : pick(32);
                if (shift == ROR && amount == 0 && (alu == ADC || alu == SBC || alu == RSC)) shift = LSL;
                return dpReg(alu, coin(), isTest(alu) ? 0 : from(DESTINATIONS), firstOperand(alu),
                             from(SOURCES), shift, amount, cond);
            }
            case 8:
            case 9: {
                const u32 alu = pick(16);
                return dpRegShift(alu, coin(), isTest(alu) ? 0 : from(DESTINATIONS), firstOperand(alu),
                                  from(SOURCES), pick(4), from(SOURCES), cond);
            }
            case 10: {
                const u32 rd = from(DESTINATIONS);
                u32 rm = from(SOURCES);
                while (rm == rd) rm = from(SOURCES);
                return coin() ? mul(coin(), rd, rm, from(SOURCES), cond)
                              : mla(coin(), rd, rm, from(SOURCES), from(SOURCES), cond);
            }
            case 11: {
                const u32 lo = from(DESTINATIONS);
                u32 hi = from(DESTINATIONS);
                while (hi == lo) hi = from(DESTINATIONS);
                u32 rm = from(SOURCES);
                while (rm == lo || rm == hi) rm = from(SOURCES);
                constexpr u32 KINDS[] = {UMULL, UMLAL, SMULL, SMLAL};
                return mulLong(from(KINDS), coin(), lo, hi, rm, from(SOURCES), cond);
            }
            // A base that is written back stays word-aligned; only plain offsets address odd bytes.
            case 12:
            case 13: {
                const bool load = coin();
                const bool byte = coin();
                const Index x = indexing();
                const u32 offset = !writesBack(x) ? (byte ? pick(4096) : 4 * pick(1024)) : 4 * pick(256);
                return ldrImm(load, byte, load ? from(DESTINATIONS) : from(SOURCES), from(POINTERS), offset,
                              x, cond);
            }
            case 14: {
                const bool load = coin();
                const bool byte = coin();
                const Index x = indexing();
                u32 shift = LSL;
                u32 amount = writesBack(x) ? 0 : pick(3);
                if (byte && !writesBack(x) && coin()) {
                    shift = coin() ? LSR : ASR;
                    amount = 1 + pick(31);
                }
                return ldrReg(load, byte, load ? from(DESTINATIONS) : from(SOURCES), from(POINTERS),
                              OFFSET_REGISTER, shift, amount, x, cond);
            }
            case 15: {
                const bool load = coin();
                const u32 rd = load ? from(DESTINATIONS) : from(SOURCES);
                const Index x = indexing();
                const u32 offset = writesBack(x) ? 4 * pick(64) : 2 * pick(128);
                return coin() ? ldrhImm(load, rd, from(POINTERS), offset, x, cond)
                              : ldrhReg(load, rd, from(POINTERS), OFFSET_REGISTER, x, cond);
            }
            case 16: {
                const bool load = coin();
                const u32 base = from(POINTERS);
                return ldm(load, base, registerList(load, base), coin(), coin(), coin(), cond);
            }
            default:
                return b(static_cast<int>(pick(after + 1)) - 1, cond);
        }
    }

    std::mt19937 m_rng;
};

TEST(SpanInterpreter, RandomSequencesAgreeWithTheProcessor) {
    SequenceGenerator generator(20240601);
    std::vector<std::uint8_t> initialData(SequenceGenerator::DATA_BYTES);
    for (std::uint8_t& byte : initialData) byte = static_cast<std::uint8_t>(generator.value());

    constexpr u32 MAX_CODE_BYTES = 4 * 32;
    ArmReference reference;
    ASSERT_TRUE(reference.ok());
    ASSERT_TRUE(reference.map(CODE, MAX_CODE_BYTES));
    ASSERT_TRUE(reference.map(DATA, SequenceGenerator::DATA_BYTES));

    int compared = 0;
    constexpr int TRIALS = 3000;
    for (int trial = 0; trial < TRIALS; ++trial) {
        const std::vector<u32> words = generator.sequence();
        const SpanCpu start = generator.cpu();
        const std::vector<std::uint8_t> code = bytesOf(words);
        const u32 stop = CODE + 4 * static_cast<u32>(words.size() - 1);

        reference.write(CODE, code);
        reference.write(DATA, initialData);
        reference.setCpu(start);
        bool exact = true;
        ASSERT_TRUE(reference.run(CODE, stop, 1000, exact)) << hexWords(words);
        if (!exact) continue;
        ++compared;
        const SpanCpu want = reference.cpu();
        const std::vector<std::uint8_t> wantData = reference.read(DATA, SequenceGenerator::DATA_BYTES);

        // Once from the decoded code, once decoding every word as it is reached.
        for (const bool cached : {true, false}) {
            SpanCode spanCode(code);
            std::vector<std::uint8_t> plainCode = code;
            std::vector<std::uint8_t> data = initialData;
            SpanMemory memory;
            if (cached) {
                memory.mapCode(CODE_REGION, spanCode);
            } else {
                memory.map(CODE_REGION, plainCode, SpanAccess::ReadOnly);
            }
            memory.map(DATA_REGION, data, SpanAccess::ReadWrite);
            SpanCpu cpu = start;
            ASSERT_EQ(runSpanCpu(memory, cpu, CODE), SpanExit::Returned) << hexWords(words);
            for (int r = 0; r < 15; ++r) {
                ASSERT_EQ(cpu.r[r], want.r[r])
                    << "r" << r << (cached ? " cached: " : " uncached: ") << hexWords(words);
            }
            ASSERT_EQ(cpu.flags, want.flags) << hexWords(words);
            ASSERT_TRUE(data == wantData) << "memory differs: " << hexWords(words);
        }
    }
    // Sequences whose long multiplies leave the exact range of double precision are not compared.
    EXPECT_GT(compared, TRIALS * 2 / 3);
}

// ---- Where the interpreter is not the processor -----------------------------------------------

TEST(SpanInterpreter, R15IsAnOrdinaryRegister) {
    // MOV pc, lr writes r15 and runs on; the register then reads back what was written.
    Program run({movReg(PC, LR), movImm(3, 7), dpImm(ADD, false, 4, PC, 1), ldr(PC, 1),
                 ldm(true, 1, 1u << PC | 1u << 5, true, true, false), ret()});
    run.cpu.r[LR] = 0x1234;
    run.cpu.r[1] = DATA;
    run.data[0] = 0x78;
    run.data[4] = 0x9A;
    run.data[8] = 0x55;
    EXPECT_EQ(run.go(), SpanExit::Returned);
    EXPECT_EQ(run.cpu.r[3], 7u);
    EXPECT_EQ(run.cpu.r[4], 0x1235u);
    EXPECT_EQ(run.cpu.r[5], 0x9Au);
    EXPECT_EQ(run.cpu.r[PC], 0x55u) << "LDM into r15 loads it like any register";
}

TEST(SpanInterpreter, BxAndItsClassEndTheProgramWhenTheirConditionHolds) {
    struct Case {
        const char* name;
        u32 word;
        u32 flags;
        bool ends;
    };
    const Case cases[] = {
        {"bx lr", bx(LR), 0, true},
        {"bx r0", bx(0), 0, true},
        {"bxeq with Z clear", bx(LR, EQ), 0, false},
        {"bxeq with Z set", bx(LR, EQ), Z, true},
        {"msr cpsr_f, r0", 0xe128f000, 0, true},
        {"bkpt", 0xe1200070, 0, true},
    };
    for (const Case& c : cases) {
        Program run({c.word, movImm(3, 1), ret()});
        run.cpu.flags = c.flags;
        EXPECT_EQ(run.go(), SpanExit::Returned) << c.name;
        EXPECT_EQ(run.cpu.r[3], c.ends ? 0u : 1u) << c.name;
    }
}

TEST(SpanInterpreter, ClassesThatDoNothing) {
    const struct {
        const char* name;
        u32 word;
    } cases[] = {
        {"bl", 0xeb000010},
        {"swi", 0xef000001},
        {"coprocessor", 0xee010f10},
        {"ldrsb", 0xe1d100d0},
        {"ldrsh", 0xe1d100f2},
        {"ldrd", 0xe1c100d0},
        {"swp", 0xe1010092},
        {"multiply opcode 4", 0xe0410293},
        {"mrs", 0xe10f0000},
        {"msr immediate", 0xe328f20f},
        {"tst without S, immediate", 0xe3000001},
        {"cmp without S, register", 0xe1400001},
        {"ldrt", 0xe4b10004},
        {"ldrht", 0xe0f100b4},
        {"ldm with S", 0xe8d1000c},
    };
    for (const auto& c : cases) {
        Program run({movImm(0, 9), c.word, movImm(9, 1), ret()});
        run.cpu.r[1] = DATA + 0x100;
        run.cpu.r[2] = 0x7777;
        run.data[0x100] = 0x5A;
        SpanCpu expected = run.cpu;
        expected.r[0] = 9;
        expected.r[9] = 1;
        const std::vector<std::uint8_t> data = run.data;
        EXPECT_EQ(run.go(), SpanExit::Returned) << c.name;
        EXPECT_EQ(run.cpu.r, expected.r) << c.name;
        EXPECT_EQ(run.cpu.flags, 0u) << c.name;
        EXPECT_TRUE(run.data == data) << c.name;
    }
}

TEST(SpanInterpreter, LogicalOperationsClearCarryAndOverflow) {
    // The processor would set C from the shifter (bit 31 shifted out) and keep V.
    Program run({dpReg(MOV, true, 0, 0, 1, LSL, 1), ret()});
    run.cpu.r[1] = 0x80000001;
    run.cpu.flags = V;
    EXPECT_EQ(run.go(), SpanExit::Returned);
    EXPECT_EQ(run.cpu.r[0], 2u);
    EXPECT_EQ(run.cpu.flags, 0u);
}

TEST(SpanInterpreter, RrxMovesCarryBeforeTheCarryIsRead) {
    // Without S, and in a transfer's offset, RRX still puts bit 0 of Rm into C.
    Program mov({dpReg(MOV, false, 0, 0, 1, ROR, 0), ret()});
    mov.cpu.r[1] = 3;
    mov.cpu.flags = 0;
    mov.go();
    EXPECT_EQ(mov.cpu.r[0], 1u);
    EXPECT_EQ(mov.cpu.flags, C);

    Program load({ldrReg(true, true, 0, 1, 2, ROR, 0), ret()});
    load.cpu.r[1] = DATA;
    load.cpu.r[2] = 9;  // RRX with C clear: offset 4, C from bit 0
    load.data[4] = 0x66;
    load.go();
    EXPECT_EQ(load.cpu.r[0], 0x66u);
    EXPECT_EQ(load.cpu.flags, C);

    // ADC reads the carry the shift has just set: 0 + (1 >> 1) + 1.
    Program adc({dpReg(ADC, false, 0, 2, 1, ROR, 0), ret()});
    adc.cpu.r[1] = 1;
    adc.go();
    EXPECT_EQ(adc.cpu.r[0], 1u);
}

TEST(SpanInterpreter, TransferOffsetsMayShiftByARegister) {
    // LDR r0, [r1, r2, LSL r3]: an undefined word on the processor, a shifted offset here.
    Program run({ldrReg(true, false, 0, 1, 2, LSL, 0) | 3u << 8 | 1u << 4, ret()});
    run.cpu.r[1] = DATA;
    run.cpu.r[2] = 1;
    run.cpu.r[3] = 0x303;  // the low byte: 3
    run.data[8] = 0x42;
    run.go();
    EXPECT_EQ(run.cpu.r[0], 0x42u);
}

TEST(SpanInterpreter, BlockTransfersWriteBackAfterEveryRegister) {
    // STMIA r1!, {r0, r1}: the old r1 is stored. LDMIA r2!, {r2, r3}: r2 ends at the final address.
    Program run({ldm(false, 1, 0x3, true, false, true), ldm(true, 2, 0xC, true, false, true),
                 ldm(false, 4, 0x30, false, true, false), ret()});
    run.cpu.r[0] = 0xAA;
    run.cpu.r[1] = DATA + 0x10;
    run.cpu.r[2] = DATA + 0x40;
    run.cpu.r[4] = DATA + 0x80;
    run.cpu.r[5] = 0x55;
    const u32 startR4 = run.cpu.r[4];
    run.go();
    const u32* words = reinterpret_cast<const u32*>(run.data.data());
    EXPECT_EQ(words[0x10 / 4], 0xAAu);
    EXPECT_EQ(words[0x14 / 4], DATA + 0x10);
    EXPECT_EQ(run.cpu.r[1], DATA + 0x18);
    EXPECT_EQ(run.cpu.r[2], DATA + 0x48);
    // STMDB r4, {r4, r5}: lowest register at the lowest address, no write-back.
    EXPECT_EQ(words[0x78 / 4], startR4);
    EXPECT_EQ(words[0x7C / 4], 0x55u);
    EXPECT_EQ(run.cpu.r[4], startR4);
}

// ---- Safety -----------------------------------------------------------------------------------

TEST(SpanInterpreter, AccessesOutsideTheDrawReadZeroAndStoreNothing) {
    constexpr u32 SOURCE_REGION = 3;
    std::vector<std::uint8_t> source(64, 0x11);
    Program run({ldr(0, 1), ldr(2, 3), ldr(4, 5), ldrhImm(true, 6, 5, 0), str(7, 3), str(7, 8), str(7, 5),
                 ldr(9, 10), ldrImm(true, false, 11, 5, 2, {true, false, false}), ret()});
    run.memory.map(SOURCE_REGION, source, SpanAccess::ReadOnly);
    const u32 sourceAddress = SpanMemory::regionBase(SOURCE_REGION);
    run.cpu.r[1] = 0x40;                // region 0 is never mapped
    run.cpu.r[3] = 0xF0000000;          // an unmapped region
    run.cpu.r[5] = sourceAddress + 62;  // a word straddling the end of the source
    run.cpu.r[7] = 0xDEADBEEF;
    run.cpu.r[8] = DATA + DATA_SIZE - 2;  // a store straddling the end of the data
    run.cpu.r[10] = DATA + 0x0FFFFFFE;    // far past the data, still in its region
    for (const int r : {0, 2, 4, 6, 9, 11}) run.cpu.r[r] = 0x12345678;
    EXPECT_EQ(run.go(), SpanExit::Returned);
    for (const int r : {0, 2, 4, 9}) EXPECT_EQ(run.cpu.r[r], 0u) << "r" << r;
    EXPECT_EQ(run.cpu.r[6], 0x1111u) << "a halfword inside the source still reads";
    EXPECT_EQ(run.cpu.r[11], 0x11111111u) << "the last whole word of the source still reads";
    EXPECT_EQ(run.data[DATA_SIZE - 2], 0);
    EXPECT_EQ(run.data[DATA_SIZE - 1], 0);
    for (const std::uint8_t byte : source) EXPECT_EQ(byte, 0x11) << "a read-only buffer took a store";

    // Nothing maps over region 0 or outside the sixteen regions.
    EXPECT_EQ(run.memory.map(0, source, SpanAccess::ReadWrite), 0u);
    EXPECT_EQ(run.memory.map(SpanMemory::REGION_COUNT, source, SpanAccess::ReadWrite), 0u);
}

TEST(SpanInterpreter, EndlessProgramsStopAtTheLimit) {
    Program loop({dpImm(ADD, false, 0, 0, 1), b(-3)});
    EXPECT_EQ(loop.go(1000), SpanExit::LimitReached);
    EXPECT_NEAR(loop.cpu.r[0], 500, 1) << "the limit counts instructions, checked at the branch";
    EXPECT_EQ(loop.go(), SpanExit::LimitReached);

    // Running off the end of the code into unmapped memory, where every word reads as 0
    // (ANDEQ r0, r0, r0), ends at the limit too.
    Program runaway({movImm(0, 1)});
    EXPECT_EQ(runaway.go(), SpanExit::LimitReached);
    EXPECT_EQ(runaway.cpu.r[0], 1u);

    // A loop that rewrites its own branch on every pass, so that the branch is decoded afresh
    // each time, is held to the limit as well.
    Program rewriting({str(5, 6, 4), b(-3)});
    rewriting.cpu.r[5] = b(-3);
    rewriting.cpu.r[6] = CODE;
    EXPECT_EQ(rewriting.go(1000), SpanExit::LimitReached);
}

TEST(SpanInterpreter, StoresIntoItsOwnCodeRunAsWritten) {
    // The loop runs twice. Its first pass rewrites the two words at its head, ADD r4, r4, #1 into
    // ADD r4, r4, #16 and MOV r3, #1 into MOV r3, #2, so the second pass runs the new ones.
    const u32 patchedMov = movImm(3, 2);
    const u32 patchedAdd = dpImm(ADD, false, 4, 4, 16);
    Program run({
        /* 0 */ dpImm(ADD, false, 4, 4, 1),
        /* 1 */ movImm(3, 1),
        /* 2 */ str(5, 6, 4),  // word 1
        /* 3 */ str(7, 6, 0),  // word 0
        /* 4 */ dpImm(SUB, true, 8, 8, 1),
        /* 5 */ b(-7, NE),  // back to word 0
        /* 6 */ ret(),
    });
    run.cpu.r[5] = patchedMov;
    run.cpu.r[6] = CODE;
    run.cpu.r[7] = patchedAdd;
    run.cpu.r[8] = 2;
    EXPECT_EQ(run.go(), SpanExit::Returned);
    EXPECT_EQ(run.cpu.r[3], 2u);
    EXPECT_EQ(run.cpu.r[4], 1u + 16u);

    // The record keeps the change: the next run starts with the rewritten words.
    run.cpu = SpanCpu{};
    run.cpu.r[6] = SpanMemory::regionBase(DATA_REGION);
    run.cpu.r[8] = 1;
    EXPECT_EQ(run.go(), SpanExit::Returned);
    EXPECT_EQ(run.cpu.r[4], 16u);
    EXPECT_EQ(run.cpu.r[3], 2u);
}

TEST(SpanInterpreter, AStoreOverItsOwnWordStillWritesBackItsBase) {
    // Each store rewrites the word it stands in with MOV r9, #7; its base still moves on, and
    // nothing else is written back.
    const u32 overwrite = movImm(9, 7);
    struct Case {
        const char* name;
        u32 word;
        u32 base;  // register holding the store's own address
        u32 expectedBase;
    };
    const Case cases[] = {
        {"STR post-indexed", ldrImm(false, false, 0, 1, 4, {false, true, false}), 1, CODE + 4},
        {"STR pre-indexed", ldrImm(false, false, 0, 1, 0, {true, true, true}), 1, CODE},
        {"STRH post-indexed", ldrhImm(false, 0, 1, 6, {false, true, false}), 1, CODE + 6},
        {"STMIA with write-back", ldm(false, 1, 0x1, true, false, true), 1, CODE + 4},
        {"STMDA with write-back", ldm(false, 1, 0x1, false, false, true), 1, CODE - 4},
    };
    for (const Case& c : cases) {
        Program run({c.word, ret()});
        run.cpu.r[0] = overwrite;
        run.cpu.r[c.base] = CODE;
        EXPECT_EQ(run.go(), SpanExit::Returned) << c.name;
        EXPECT_EQ(run.cpu.r[c.base], c.expectedBase) << c.name;
        EXPECT_EQ(run.cpu.r[0], overwrite) << c.name << ": the stored register was written back";
    }
}

}  // namespace
