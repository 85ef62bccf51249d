// Encoders of the ARM instructions span programs use, so that tests can write programs as
// readable calls rather than hexadecimal words.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace arm {

using u32 = std::uint32_t;

enum Cond : u32 { EQ, NE, CS, CC, MI, PL, VS, VC, HI, LS, GE, LT, GT, LE, AL, NV };
enum Alu : u32 { AND, EOR, SUB, RSB, ADD, ADC, SBC, RSC, TST, TEQ, CMP, CMN, ORR, MOV, BIC, MVN };
enum Shift : u32 { LSL, LSR, ASR, ROR };

constexpr u32 PC = 15;
constexpr u32 LR = 14;
constexpr u32 SP = 13;

constexpr bool isTest(u32 alu) {
    return alu >= TST && alu <= CMN;
}

// Data processing with an 8-bit immediate rotated right by 2 * rot.
constexpr u32 dpImm(u32 alu, bool s, u32 rd, u32 rn, u32 imm8, u32 rot = 0, u32 cond = AL) {
    return cond << 28 | 1u << 25 | alu << 21 | (s || isTest(alu) ? 1u : 0u) << 20 | rn << 16 | rd << 12 |
           (rot & 15) << 8 | (imm8 & 0xff);
}
// Data processing with Rm shifted by an immediate amount (0-31).
constexpr u32 dpReg(u32 alu, bool s, u32 rd, u32 rn, u32 rm, u32 shift = LSL, u32 amount = 0, u32 cond = AL) {
    return cond << 28 | alu << 21 | (s || isTest(alu) ? 1u : 0u) << 20 | rn << 16 | rd << 12 |
           (amount & 31) << 7 | shift << 5 | rm;
}
// Data processing with Rm shifted by the low byte of Rs.
constexpr u32 dpRegShift(u32 alu, bool s, u32 rd, u32 rn, u32 rm, u32 shift, u32 rs, u32 cond = AL) {
    return cond << 28 | alu << 21 | (s || isTest(alu) ? 1u : 0u) << 20 | rn << 16 | rd << 12 | rs << 8 |
           shift << 5 | 1u << 4 | rm;
}

constexpr u32 movImm(u32 rd, u32 imm8, u32 cond = AL) {
    return dpImm(MOV, false, rd, 0, imm8, 0, cond);
}
constexpr u32 movReg(u32 rd, u32 rm, u32 cond = AL) {
    return dpReg(MOV, false, rd, 0, rm, LSL, 0, cond);
}
constexpr u32 bx(u32 rm, u32 cond = AL) {
    return cond << 28 | 0x012fff10u | rm;
}
constexpr u32 ret(u32 cond = AL) {
    return bx(LR, cond);
}

// MUL/MLA: Rd = Rm * Rs (+ Rn).
constexpr u32 mul(bool s, u32 rd, u32 rm, u32 rs, u32 cond = AL) {
    return cond << 28 | (s ? 1u : 0u) << 20 | rd << 16 | rs << 8 | 0x90u | rm;
}
constexpr u32 mla(bool s, u32 rd, u32 rm, u32 rs, u32 rn, u32 cond = AL) {
    return cond << 28 | 1u << 21 | (s ? 1u : 0u) << 20 | rd << 16 | rn << 12 | rs << 8 | 0x90u | rm;
}
enum Long : u32 { UMULL = 8, UMLAL = 10, SMULL = 12, SMLAL = 14 };
constexpr u32 mulLong(u32 kind, bool s, u32 rdLo, u32 rdHi, u32 rm, u32 rs, u32 cond = AL) {
    return cond << 28 | (kind | (s ? 1u : 0u)) << 20 | rdHi << 16 | rdLo << 12 | rs << 8 | 0x90u | rm;
}

// Addressing of single and block transfers.
struct Index {
    bool pre = true;
    bool up = true;
    bool writeback = false;
};
constexpr Index OFFSET{true, true, false};

// LDR/STR (byte when `byte`) with a 12-bit immediate offset.
constexpr u32 ldrImm(bool load, bool byte, u32 rd, u32 rn, u32 offset, Index x = OFFSET, u32 cond = AL) {
    return cond << 28 | 1u << 26 | (x.pre ? 1u : 0u) << 24 | (x.up ? 1u : 0u) << 23 | (byte ? 1u : 0u) << 22 |
           (x.writeback ? 1u : 0u) << 21 | (load ? 1u : 0u) << 20 | rn << 16 | rd << 12 | (offset & 0xfff);
}
// LDR/STR with Rm shifted by an immediate amount as offset.
constexpr u32 ldrReg(bool load, bool byte, u32 rd, u32 rn, u32 rm, u32 shift = LSL, u32 amount = 0,
                     Index x = OFFSET, u32 cond = AL) {
    return cond << 28 | 3u << 25 | (x.pre ? 1u : 0u) << 24 | (x.up ? 1u : 0u) << 23 | (byte ? 1u : 0u) << 22 |
           (x.writeback ? 1u : 0u) << 21 | (load ? 1u : 0u) << 20 | rn << 16 | rd << 12 | (amount & 31) << 7 |
           shift << 5 | rm;
}
constexpr u32 ldr(u32 rd, u32 rn, u32 offset = 0) {
    return ldrImm(true, false, rd, rn, offset);
}
constexpr u32 str(u32 rd, u32 rn, u32 offset = 0) {
    return ldrImm(false, false, rd, rn, offset);
}

// LDRH/STRH with an 8-bit immediate offset, or with Rm.
constexpr u32 ldrhImm(bool load, u32 rd, u32 rn, u32 offset, Index x = OFFSET, u32 cond = AL) {
    return cond << 28 | (x.pre ? 1u : 0u) << 24 | (x.up ? 1u : 0u) << 23 | 1u << 22 |
           (x.writeback ? 1u : 0u) << 21 | (load ? 1u : 0u) << 20 | rn << 16 | rd << 12 |
           ((offset >> 4) & 15) << 8 | 0xb0u | (offset & 15);
}
constexpr u32 ldrhReg(bool load, u32 rd, u32 rn, u32 rm, Index x = OFFSET, u32 cond = AL) {
    return cond << 28 | (x.pre ? 1u : 0u) << 24 | (x.up ? 1u : 0u) << 23 | (x.writeback ? 1u : 0u) << 21 |
           (load ? 1u : 0u) << 20 | rn << 16 | rd << 12 | 0xb0u | rm;
}

// LDM/STM: `before` is the P bit (IB/DB), `up` the U bit (IA/IB).
constexpr u32 ldm(bool load, u32 rn, u32 list, bool up, bool before, bool writeback, u32 cond = AL) {
    return cond << 28 | 4u << 25 | (before ? 1u : 0u) << 24 | (up ? 1u : 0u) << 23 |
           (writeback ? 1u : 0u) << 21 | (load ? 1u : 0u) << 20 | rn << 16 | (list & 0xffff);
}

// B to `words` instructions after the one following the branch's pipeline slot: the target is
// the branch's address + 8 + 4 * words.
constexpr u32 b(int words, u32 cond = AL) {
    return cond << 28 | 0x0a000000u | (static_cast<u32>(words) & 0xffffff);
}

inline std::vector<std::uint8_t> bytesOf(const std::vector<u32>& words) {
    std::vector<std::uint8_t> out;
    for (const u32 w : words) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
    }
    return out;
}

}  // namespace arm
