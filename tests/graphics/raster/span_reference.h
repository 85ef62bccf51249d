// Unicorn running ARM code (an ARM9 of the ARMv4T architecture, whose BX ends a span program) over the same
// memory layout as a SpanMemory: the reference the span interpreter is compared with. Where the interpreter's
// rules for flags differ from the processor's on purpose, the reference applies them after each instruction,
// so both sides should agree on everything that is compared.
#pragma once

#include <unicorn/unicorn.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "graphics/raster/span_fixture.h"
#include "graphics/raster/span_interpreter.h"

namespace span_reference {

using u32 = std::uint32_t;

// The ARM condition rules, written out independently of the interpreter's table.
inline bool conditionHolds(u32 cond, u32 flags) {
    const bool n = (flags & SPAN_FLAG_N) != 0;
    const bool z = (flags & SPAN_FLAG_Z) != 0;
    const bool c = (flags & SPAN_FLAG_C) != 0;
    const bool v = (flags & SPAN_FLAG_V) != 0;
    switch (cond) {
        case 0:
            return z;
        case 1:
            return !z;
        case 2:
            return c;
        case 3:
            return !c;
        case 4:
            return n;
        case 5:
            return !n;
        case 6:
            return v;
        case 7:
            return !v;
        case 8:
            return c && !z;
        case 9:
            return !c || z;
        case 10:
            return n == v;
        case 11:
            return n != v;
        case 12:
            return !z && n == v;
        case 13:
            return z || n != v;
        case 14:
            return true;
        default:
            return false;
    }
}

class ArmReference {
public:
    ArmReference() {
        m_ok = uc_open(UC_ARCH_ARM, UC_MODE_ARM, &m_uc) == UC_ERR_OK &&
               uc_ctl_set_cpu_model(m_uc, UC_CPU_ARM_TI925T) == UC_ERR_OK;
    }
    ~ArmReference() {
        if (m_uc != nullptr) uc_close(m_uc);
    }
    ArmReference(const ArmReference&) = delete;
    ArmReference& operator=(const ArmReference&) = delete;

    bool ok() const { return m_ok; }
    uc_engine* engine() const { return m_uc; }

    // Maps [address, address + size) rounded out to whole pages, zero-filled.
    bool map(u32 address, u32 size) {
        constexpr u32 PAGE = 0x1000;
        const u32 end = (address + size + PAGE - 1) & ~(PAGE - 1);
        address &= ~(PAGE - 1);
        return uc_mem_map(m_uc, address, end - address, UC_PROT_ALL) == UC_ERR_OK;
    }
    // Writes bytes and forgets any translation of code made from the old ones.
    void write(u32 address, std::span<const std::uint8_t> bytes) {
        uc_mem_write(m_uc, address, bytes.data(), bytes.size());
        uc_ctl_remove_cache(m_uc, address, address + bytes.size());
    }
    std::vector<std::uint8_t> read(u32 address, u32 size) const {
        std::vector<std::uint8_t> out(size);
        uc_mem_read(m_uc, address, out.data(), size);
        return out;
    }
    u32 readWord(u32 address) const {
        u32 word = 0;
        uc_mem_read(m_uc, address, &word, sizeof word);
        return word;
    }

    // r0-r14 and the flags; r15 is the program counter here and is set by run.
    void setCpu(const SpanCpu& cpu) {
        for (int i = 0; i < 15; ++i) uc_reg_write(m_uc, registerId(i), &cpu.r[i]);
        setFlags(cpu.flags);
    }
    SpanCpu cpu() const {
        SpanCpu cpu;
        for (int i = 0; i < 15; ++i) uc_reg_read(m_uc, registerId(i), &cpu.r[i]);
        cpu.flags = flags();
        return cpu;
    }

    // Steps from `code` until the program counter reaches `stop`, for at most `limit`
    // instructions. False on a fault of the emulator or at the limit. `exact` is cleared when a
    // long multiply left the range in which double precision is exact (its result then follows
    // rounding the processor does not have).
    bool run(u32 code, u32 stop, u32 limit, bool& exact) {
        exact = true;
        u32 pc = code;
        for (u32 step = 0; step < limit; ++step) {
            if (pc == stop) return true;
            const u32 word = readWord(pc);
            const SpanCpu before = cpu();
            if (uc_emu_start(m_uc, pc, stop, 0, 1) != UC_ERR_OK) return false;
            if (conditionHolds(word >> 28, before.flags)) applyInterpreterRules(word, before, exact);
            uc_reg_read(m_uc, UC_ARM_REG_PC, &pc);
        }
        return false;
    }

    // Runs at full speed from `code` with lr = `stop` until the program returns there (a mapped
    // address away from the code, so that the code's translations are kept from run to run).
    bool runUntil(u32 code, u32 stop) {
        uc_reg_write(m_uc, UC_ARM_REG_LR, &stop);
        return uc_emu_start(m_uc, code, stop, 0, 0) == UC_ERR_OK;
    }

private:
    // r0-r12 are numbered in a row; r13 and r14 go by their other names.
    static int registerId(int r) {
        return r == 13 ? UC_ARM_REG_SP : r == 14 ? UC_ARM_REG_LR : UC_ARM_REG_R0 + r;
    }

    u32 flags() const {
        u32 cpsr = 0;
        uc_reg_read(m_uc, UC_ARM_REG_CPSR, &cpsr);
        return cpsr >> 28;
    }
    void setFlags(u32 nzcv) {
        u32 cpsr = 0;
        uc_reg_read(m_uc, UC_ARM_REG_CPSR, &cpsr);
        cpsr = (cpsr & 0x0fffffff) | (nzcv & 15) << 28;
        uc_reg_write(m_uc, UC_ARM_REG_CPSR, &cpsr);
    }

    // The interpreter's flag rules where they are not the processor's: logical operations with S
    // clear C and V; RRX moves C even without S; multiplies with S clear C and V, and unsigned
    // long ones N too.
    void applyInterpreterRules(u32 word, const SpanCpu& before, bool& exact) {
        const u32 cls = (word >> 20) & 0xff;
        const bool s = (word & (1u << 20)) != 0;
        u32 f = flags();
        if ((word & 0x0e000090) == 0x00000090) {
            if (((word >> 4) & 15) != 9) return;
            if (cls >= 8 && cls <= 15) checkLongMultiply(word, before, exact);
            if (!s) return;
            f &= ~(SPAN_FLAG_C | SPAN_FLAG_V);
            if (cls == 9 || cls == 11) f &= ~SPAN_FLAG_N;
            setFlags(f);
            return;
        }
        const bool dataProcessing = cls < 0x40;
        const bool registerForm = (word & 0x0e000000) == 0 || (word & 0x0e000000) == 0x06000000;
        const bool rrx = registerForm && (word & 0xff0) == 0x060;
        const u32 alu = (word >> 21) & 15;
        const bool logical = alu == 0 || alu == 1 || alu == 8 || alu == 9 || alu >= 12;
        // An arithmetic operation with S sets C from its own sum after the shift, on both sides.
        if (rrx && !(dataProcessing && s && !logical))
            f = (f & ~SPAN_FLAG_C) | (before.r[word & 15] & 1) << 1;
        if (dataProcessing && s && logical) f &= ~(SPAN_FLAG_C | SPAN_FLAG_V);
        setFlags(f);
    }

    // Double precision is exact while the product, the accumulator and their sum stay below 2^53.
    static void checkLongMultiply(u32 word, const SpanCpu& before, bool& exact) {
        constexpr std::uint64_t LIMIT = std::uint64_t{1} << 53;
        const u32 cls = (word >> 20) & 0xff;
        const u32 hi = before.r[(word >> 16) & 15];
        const u32 lo = before.r[(word >> 12) & 15];
        const u32 rs = before.r[(word >> 8) & 15];
        const u32 rm = before.r[word & 15];
        const bool isSigned = cls >= 12;
        const bool accumulate = (cls & 2) != 0;
        if (isSigned) {
            const std::int64_t p =
                std::int64_t{static_cast<std::int32_t>(rm)} * static_cast<std::int32_t>(rs);
            const std::int64_t acc =
                accumulate ? static_cast<std::int64_t>((std::uint64_t{hi} << 32) | lo) : 0;
            const auto mag = [](std::int64_t v) {
                return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
            };
            if (mag(p) >= LIMIT || mag(acc) >= LIMIT || mag(p + acc) >= LIMIT) exact = false;
        } else {
            const std::uint64_t p = std::uint64_t{rm} * rs;
            const std::uint64_t acc = accumulate ? (std::uint64_t{hi} << 32) | lo : 0;
            if (p >= LIMIT || acc >= LIMIT || p + acc >= LIMIT) exact = false;
        }
    }

    uc_engine* m_uc = nullptr;
    bool m_ok = false;
};

// Where a program on the processor returns to: mapped, and away from everything else, so that
// the code's translations are kept from run to run.
constexpr u32 PROCESSOR_STOP = 0xF0000000;

// A span fixture's draw on the processor: every buffer at the address its SpanMemory gave it.
class ProcessorDraw {
public:
    ProcessorDraw(const span_fixture::Draw& draw, const SpanProgram& program) {
        m_ok = m_cpu.ok() && mapAndWrite(SpanMemory::regionBase(span_fixture::STATE_REGION), draw.state) &&
               mapAndWrite(SpanMemory::regionBase(span_fixture::PROGRAM_REGION), program.bytes()) &&
               mapAndWrite(SpanMemory::regionBase(span_fixture::TARGET_REGION), draw.target) &&
               mapAndWrite(SpanMemory::regionBase(span_fixture::SOURCE_REGION), draw.pixels) &&
               m_cpu.map(PROCESSOR_STOP, 4);
        if (!draw.palette.empty())
            m_ok = m_ok && mapAndWrite(SpanMemory::regionBase(span_fixture::PALETTE_REGION), draw.palette);
    }
    bool ok() const { return m_ok; }

    // Copies the draw's state and target in.
    void load(const span_fixture::Draw& draw) {
        m_cpu.write(SpanMemory::regionBase(span_fixture::STATE_REGION), draw.state);
        m_cpu.write(SpanMemory::regionBase(span_fixture::TARGET_REGION), draw.target);
    }
    // Runs the span as the rasteriser calls it, on what was loaded.
    bool runSpan(const span_fixture::Draw& draw, std::int32_t xl, std::int32_t xr) {
        SpanCpu cpu;
        cpu.r[0] = draw.stateAddress;
        cpu.r[1] = static_cast<u32>(xl);
        cpu.r[2] = static_cast<u32>(xr);
        cpu.r[13] = draw.stateAddress + SPAN_STACK_TOP_OFFSET;
        m_cpu.setCpu(cpu);
        return m_cpu.runUntil(SpanMemory::regionBase(span_fixture::PROGRAM_REGION) + SPAN_PROGRAM_CODE_OFFSET,
                              PROCESSOR_STOP);
    }
    // Loads the draw, runs the span and returns the target's bytes (none when the run failed).
    std::vector<std::uint8_t> run(const span_fixture::Draw& draw, std::int32_t xl, std::int32_t xr) {
        load(draw);
        if (!runSpan(draw, xl, xr)) return {};
        return m_cpu.read(SpanMemory::regionBase(span_fixture::TARGET_REGION),
                          static_cast<u32>(draw.target.size()));
    }

private:
    bool mapAndWrite(u32 address, std::span<const std::uint8_t> bytes) {
        if (!m_cpu.map(address, static_cast<u32>(bytes.size()))) return false;
        m_cpu.write(address, bytes);
        return true;
    }

    ArmReference m_cpu;
    bool m_ok = false;
};

}  // namespace span_reference
