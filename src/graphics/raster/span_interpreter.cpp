#include "graphics/raster/span_interpreter.h"

#include <algorithm>
#include <cmath>
#include <utility>

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using i32 = std::int32_t;
using u64 = std::uint64_t;
using Registers = std::array<u32, 16>;

// A handler runs one decoded instruction of a rare form and returns the record of the next one.
using SpanHandler = const SpanOp* (*)(SpanMachine& machine, const SpanOp& op);

// One decoded instruction. The run loop jumps to the code of its kind: the common forms run there,
// the rare ones through `handler`, and a conditional instruction's kind tests the condition
// before it jumps on by `action`. Register fields are the instruction's own register numbers; imm
// holds what is not a register: an immediate operand, a shift amount, an offset, a register list,
// or a branch distance.
struct SpanOp {
    SpanHandler handler;
    u32 imm;
    u8 rd;
    u8 rn;
    u8 rm;
    u8 rs;
    u8 count;       // registers in the list of a block transfer
    u8 shift;       // shift type of an operand shifted by a register
    u16 condition;  // the instruction's mask from SPAN_CONDITION_TABLE
    u16 kind;       // KIND_CONDITIONAL when the condition must be tested before `action` runs
    u16 action;     // the kind that does the instruction's work
};

// The state of one run. Execution moves from record to record: while it stays inside the mapped
// code it walks the decoded records, and anywhere else it decodes each word into m_far[0] as it
// goes, with m_far[1] bringing it back here for the following word.
class SpanMachine {
public:
    SpanMachine(SpanMemory& memory, const SpanCpu& cpu, u32 code);

    const SpanOp* enter(u32 address);
    const SpanOp* enterAfterFar() { return enter(m_farAddress + 4); }
    const SpanOp* enterCodeOffset(u32 offset) { return enter(m_codeBase + offset); }
    const SpanOp* leaveCode() { return enter(m_codeBase + 4 * m_code->m_wordCount); }
    // Decodes the word of an undecoded record into it; the record then runs like any other.
    const SpanOp* decodeInPlace(const SpanOp& op);

    Registers r;
    u32 flags;
    SpanMemory& memory;

private:
    SpanCode* m_code;
    u32 m_codeBase;
    u32 m_farAddress = 0;
    std::array<SpanOp, 2> m_far;
};

namespace {

constexpr u32 CONDITION_ALWAYS = 0xffff;

constexpr u32 bits(u32 word, u32 low, u32 count) {
    return (word >> low) & ((1u << count) - 1);
}
constexpr bool bit(u32 word, u32 n) {
    return ((word >> n) & 1) != 0;
}

u32 loadWord(std::span<const u8> bytes, u32 offset) {
    u32 word;
    std::memcpy(&word, bytes.data() + offset, sizeof word);
    return word;
}

// ---- Operands ---------------------------------------------------------------------------------

// The second operand of data processing, and the offset of a register-offset transfer. Shifts by
// an immediate amount are normalised at decode: LSL #0 is Register, LSR #0 an Immediate 0, ASR #0
// an Asr by 31 and ROR #0 is Rrx, so the shifting kinds see amounts 1-31.
enum class Operand : u8 { Immediate, Register, Lsl, Lsr, Asr, Ror, Rrx, ByRegister };
constexpr u32 OPERAND_KINDS = 8;

enum ShiftType : u8 { SHIFT_LSL, SHIFT_LSR, SHIFT_ASR, SHIFT_ROR };

template <Operand K>
[[gnu::always_inline]] inline u32 operand(const Registers& r, u32& flags, const SpanOp& op) {
    if constexpr (K == Operand::Immediate) {
        return op.imm;
    } else {
        const u32 v = r[op.rm];
        if constexpr (K == Operand::Register) return v;
        if constexpr (K == Operand::Lsl) return v << op.imm;
        if constexpr (K == Operand::Lsr) return v >> op.imm;
        if constexpr (K == Operand::Asr) return static_cast<u32>(static_cast<i32>(v) >> op.imm);
        if constexpr (K == Operand::Ror) return std::rotr(v, static_cast<int>(op.imm));
        if constexpr (K == Operand::Rrx) {
            // The one shift that moves C, and it does so whether or not the instruction sets flags.
            const u32 carryIn = (flags & SPAN_FLAG_C) << 30;
            flags = (flags & ~SPAN_FLAG_C) | ((v & 1) << 1);
            return carryIn | (v >> 1);
        }
        if constexpr (K == Operand::ByRegister) {
            const u32 n = r[op.rs] & 0xff;
            switch (op.shift) {
                case SHIFT_LSL:
                    return n >= 32 ? 0 : v << n;
                case SHIFT_LSR:
                    return n >= 32 ? 0 : v >> n;
                case SHIFT_ASR:
                    return static_cast<u32>(static_cast<i32>(v) >> std::min(n, 31u));
                default:
                    return std::rotr(v, static_cast<int>(n & 31));
            }
        }
    }
}

// ---- Flags ------------------------------------------------------------------------------------

constexpr u32 flagsNZ(u32 result) {
    return ((result >> 31) << 3) | (static_cast<u32>(result == 0) << 2);
}

// a + b + carry with the flags of that whole sum: subtraction is a + ~b + 1, and with borrow
// a + ~b + C, so C is the no-borrow and V the signed overflow of every arithmetic operation.
[[gnu::always_inline]] inline u32 addWithCarry(u32 a, u32 b, u32 carry, u32& flags) {
    const u64 wide = u64{a} + b + carry;
    const u32 result = static_cast<u32>(wide);
    flags = flagsNZ(result) | (static_cast<u32>(wide >> 32) << 1) | ((~(a ^ b) & (a ^ result)) >> 31);
    return result;
}

// ---- Data processing --------------------------------------------------------------------------

enum Alu : u32 { AND, EOR, SUB, RSB, ADD, ADC, SBC, RSC, TST, TEQ, CMP, CMN, ORR, MOV, BIC, MVN };

constexpr bool writesResult(u32 alu) {
    return alu < TST || alu > CMN;
}
constexpr bool isArithmetic(u32 alu) {
    return (alu >= SUB && alu <= RSC) || alu == CMP || alu == CMN;
}

template <u32 Op, bool S, Operand K>
[[gnu::always_inline]] inline void dataProcessing(Registers& r, u32& flags, const SpanOp& op) {
    const u32 b = operand<K>(r, flags, op);
    const u32 a = r[op.rn];
    const u32 carry = (flags >> 1) & 1;
    u32 arithmeticFlags = 0;
    u32 result;
    if constexpr (Op == AND || Op == TST) result = a & b;
    if constexpr (Op == EOR || Op == TEQ) result = a ^ b;
    if constexpr (Op == SUB || Op == CMP) result = addWithCarry(a, ~b, 1, arithmeticFlags);
    if constexpr (Op == RSB) result = addWithCarry(b, ~a, 1, arithmeticFlags);
    if constexpr (Op == ADD || Op == CMN) result = addWithCarry(a, b, 0, arithmeticFlags);
    if constexpr (Op == ADC) result = addWithCarry(a, b, carry, arithmeticFlags);
    if constexpr (Op == SBC) result = addWithCarry(a, ~b, carry, arithmeticFlags);
    if constexpr (Op == RSC) result = addWithCarry(b, ~a, carry, arithmeticFlags);
    if constexpr (Op == ORR) result = a | b;
    if constexpr (Op == MOV) result = b;
    if constexpr (Op == BIC) result = a & ~b;
    if constexpr (Op == MVN) result = ~b;
    if constexpr (writesResult(Op)) r[op.rd] = result;
    // Logical operations set N and Z and clear C and V; the shifter's carry is not used.
    if constexpr (S || !writesResult(Op)) flags = isArithmetic(Op) ? arithmeticFlags : flagsNZ(result);
}

// ---- Multiplies -------------------------------------------------------------------------------

enum class Multiply : u8 { Mul, Mla, Umull, Umlal, Smull, Smlal };

// A long product formed in double precision is exact below 2^53; above, its low bits are those of
// the rounded double. Either way the 64-bit result is the double's integer value modulo 2^64.
inline u64 wrapToU64(double value) {
    constexpr double TWO_TO_64 = 18446744073709551616.0;
    const double rest = std::fmod(value, TWO_TO_64);
    if (rest < 0) return u64{0} - static_cast<u64>(-rest);
    return static_cast<u64>(rest);
}

template <Multiply K, bool S>
[[gnu::always_inline]] inline void multiply(Registers& r, u32& flags, const SpanOp& op) {
    const u32 a = r[op.rm];
    const u32 b = r[op.rs];
    if constexpr (K == Multiply::Mul || K == Multiply::Mla) {
        u32 result = a * b;
        if constexpr (K == Multiply::Mla) result += r[op.rn];
        r[op.rd] = result;
        if constexpr (S) flags = flagsNZ(result);
    } else {
        constexpr bool isSigned = K == Multiply::Smull || K == Multiply::Smlal;
        constexpr double TWO_TO_32 = 4294967296.0;
        double product = isSigned ? static_cast<double>(static_cast<i32>(a)) * static_cast<i32>(b)
                                  : static_cast<double>(a) * static_cast<double>(b);
        if constexpr (K == Multiply::Umlal || K == Multiply::Smlal) {
            const u32 hi = r[op.rd];
            const double high =
                isSigned ? static_cast<double>(static_cast<i32>(hi)) : static_cast<double>(hi);
            product += high * TWO_TO_32 + static_cast<double>(r[op.rn]);
        }
        const u64 wide = wrapToU64(product);
        const u32 lo = static_cast<u32>(wide);
        const u32 hi = static_cast<u32>(wide >> 32);
        r[op.rn] = lo;
        r[op.rd] = hi;
        if constexpr (S) {
            if constexpr (isSigned) {
                flags = hi != 0 ? flagsNZ(hi) : (lo == 0 ? SPAN_FLAG_Z : 0);
            } else {
                flags = (lo | hi) == 0 ? SPAN_FLAG_Z : 0;
            }
        }
    }
}

// ---- Loads and stores -------------------------------------------------------------------------

enum class Width : u8 { Byte, Half, Word };
// Offset: [Rn, offset]; Pre: [Rn, offset] with write-back; Post: [Rn], then Rn moves.
enum class Indexing : u8 { Offset, Pre, Post };

template <bool Load, Width W, Indexing X, bool Up, Operand K>
[[gnu::always_inline]] inline void transfer(Registers& r, u32& flags, SpanMemory& memory, const SpanOp& op) {
    const u32 offset = operand<K>(r, flags, op);
    // A store into the program's own word undoes the record it runs from, so the base register
    // is taken before the store.
    const u8 rn = op.rn;
    const u32 base = r[rn];
    const u32 moved = Up ? base + offset : base - offset;
    const u32 address = X == Indexing::Post ? base : moved;
    if constexpr (Load) {
        u32 value;
        if constexpr (W == Width::Byte) value = memory.load<u8>(address);
        if constexpr (W == Width::Half) value = memory.load<u16>(address);
        if constexpr (W == Width::Word) value = memory.load<u32>(address);
        if constexpr (X != Indexing::Offset) r[rn] = moved;
        // Loading the base register itself: the loaded value wins over the write-back.
        r[op.rd] = value;
    } else {
        const u32 value = r[op.rd];
        if constexpr (W == Width::Byte) memory.store(address, static_cast<u8>(value));
        if constexpr (W == Width::Half) memory.store(address, static_cast<u16>(value));
        if constexpr (W == Width::Word) memory.store(address, value);
        if constexpr (X != Indexing::Offset) r[rn] = moved;
    }
}

// LDM and STM: the lowest register at the lowest address; write-back after every register has
// moved, so an STM stores the old base and an LDM that loads its base ends with the final address.
template <bool Load, bool Up, bool Before, bool Writeback>
inline void blockTransfer(Registers& r, SpanMemory& memory, const SpanOp& op) {
    // Taken before the stores, which may undo the record of this very instruction.
    const u8 rn = op.rn;
    const u32 base = r[rn];
    const u32 bytes = 4u * op.count;
    u32 address = Up ? base + (Before ? 4 : 0) : base - bytes + (Before ? 0 : 4);
    for (u32 list = op.imm; list != 0; list &= list - 1) {
        const int reg = std::countr_zero(list);
        if constexpr (Load) {
            r[reg] = memory.load<u32>(address);
        } else {
            memory.store(address, r[reg]);
        }
        address += 4;
    }
    if constexpr (Writeback) r[rn] = Up ? base + bytes : base - bytes;
}

// ---- Kinds ------------------------------------------------------------------------------------

// What the run loop does with a record. The common forms of data processing (immediate operands
// and registers shifted by an immediate amount), of single transfers (immediate offsets and
// registers shifted left) and of MUL and MLA run in the loop; anything rarer is a Call.
enum Kind : u16 {
    KIND_CONDITIONAL,
    KIND_CALL,
    KIND_NOTHING,
    KIND_END,
    KIND_BRANCH_NEAR,
    KIND_BRANCH_NEAR_IF,  // a conditional near branch tests its condition itself
    KIND_BRANCH_FAR,
    KIND_UNDECODED,
    KIND_PAST_CODE,
    KIND_AFTER_FAR,
    KIND_MUL,
    KIND_MULS,
    KIND_MLA,
    KIND_MLAS,
    KIND_DATA_PROCESSING,
};

// The operand kinds that run in the loop, in order: Immediate to Ror for data processing,
// Immediate to Lsl for transfers.
constexpr u32 LOOP_DP_OPERANDS = 6;
constexpr u32 LOOP_TRANSFER_OFFSETS = 3;

constexpr u16 dpKind(u32 alu, bool s, Operand k) {
    return static_cast<u16>(KIND_DATA_PROCESSING + (alu * 2 + (s ? 1 : 0)) * LOOP_DP_OPERANDS +
                            static_cast<u32>(k));
}
constexpr u16 KIND_TRANSFER = dpKind(16, false, Operand::Immediate);
constexpr u16 transferKind(bool load, Width w, Indexing x, bool up, Operand k) {
    return static_cast<u16>(
        KIND_TRANSFER +
        ((((load ? 1u : 0u) * 3 + static_cast<u32>(w)) * 3 + static_cast<u32>(x)) * 2 + (up ? 1u : 0u)) *
            LOOP_TRANSFER_OFFSETS +
        static_cast<u32>(k));
}

// ---- Handlers of the rarer forms --------------------------------------------------------------

template <u32 Op, bool S, Operand K>
const SpanOp* callDataProcessing(SpanMachine& m, const SpanOp& op) {
    dataProcessing<Op, S, K>(m.r, m.flags, op);
    return &op + 1;
}
template <Multiply K, bool S>
const SpanOp* callMultiply(SpanMachine& m, const SpanOp& op) {
    multiply<K, S>(m.r, m.flags, op);
    return &op + 1;
}
template <bool Load, Width W, Indexing X, bool Up, Operand K>
const SpanOp* callTransfer(SpanMachine& m, const SpanOp& op) {
    transfer<Load, W, X, Up, K>(m.r, m.flags, m.memory, op);
    return &op + 1;
}
template <bool Load, bool Up, bool Before, bool Writeback>
const SpanOp* callBlockTransfer(SpanMachine& m, const SpanOp& op) {
    blockTransfer<Load, Up, Before, Writeback>(m.r, m.memory, op);
    return &op + 1;
}

template <typename Entry, std::size_t... I>
constexpr auto makeTable(std::index_sequence<I...>) {
    return std::array<SpanHandler, sizeof...(I)>{Entry::template at<I>()...};
}

// Data processing by (opcode, S, operand kind).
struct DataProcessingEntry {
    template <std::size_t I>
    static constexpr SpanHandler at() {
        return &callDataProcessing<static_cast<u32>(I / (2 * OPERAND_KINDS)), (I / OPERAND_KINDS) % 2 != 0,
                                   static_cast<Operand>(I % OPERAND_KINDS)>;
    }
    static constexpr std::size_t index(u32 alu, bool s, Operand k) {
        return (alu * 2 + (s ? 1 : 0)) * OPERAND_KINDS + static_cast<u32>(k);
    }
};
constexpr auto DATA_PROCESSING =
    makeTable<DataProcessingEntry>(std::make_index_sequence<16 * 2 * OPERAND_KINDS>());

// Single transfers by (load, width, indexing, up, offset kind).
struct TransferEntry {
    template <std::size_t I>
    static constexpr SpanHandler at() {
        constexpr std::size_t k = I % OPERAND_KINDS;
        constexpr std::size_t up = (I / OPERAND_KINDS) % 2;
        constexpr std::size_t x = (I / (OPERAND_KINDS * 2)) % 3;
        constexpr std::size_t w = (I / (OPERAND_KINDS * 2 * 3)) % 3;
        constexpr std::size_t load = I / (OPERAND_KINDS * 2 * 3 * 3);
        return &callTransfer<load != 0, static_cast<Width>(w), static_cast<Indexing>(x), up != 0,
                             static_cast<Operand>(k)>;
    }
    static constexpr std::size_t index(bool load, Width w, Indexing x, bool up, Operand k) {
        return (((((load ? 1u : 0u) * 3 + static_cast<u32>(w)) * 3 + static_cast<u32>(x)) * 2 +
                 (up ? 1u : 0u)) *
                OPERAND_KINDS) +
               static_cast<u32>(k);
    }
};
constexpr auto TRANSFER = makeTable<TransferEntry>(std::make_index_sequence<2 * 3 * 3 * 2 * OPERAND_KINDS>());

// Block transfers by (load, up, before, write-back).
struct BlockEntry {
    template <std::size_t I>
    static constexpr SpanHandler at() {
        return &callBlockTransfer<(I & 8) != 0, (I & 4) != 0, (I & 2) != 0, (I & 1) != 0>;
    }
    static constexpr std::size_t index(bool load, bool up, bool before, bool writeback) {
        return (load ? 8u : 0u) | (up ? 4u : 0u) | (before ? 2u : 0u) | (writeback ? 1u : 0u);
    }
};
constexpr auto BLOCK = makeTable<BlockEntry>(std::make_index_sequence<16>());

// Long multiplies by (kind, S).
struct MultiplyEntry {
    template <std::size_t I>
    static constexpr SpanHandler at() {
        return &callMultiply<static_cast<Multiply>(I / 2), (I % 2) != 0>;
    }
    static constexpr std::size_t index(Multiply k, bool s) { return static_cast<u32>(k) * 2 + (s ? 1u : 0u); }
};
constexpr auto MULTIPLY = makeTable<MultiplyEntry>(std::make_index_sequence<6 * 2>());

// ---- Decoding ---------------------------------------------------------------------------------

// Instruction classes, from bits 20-27.
constexpr u32 CLASS_BX = 0x12;
constexpr u32 CLASS_IMMEDIATE_DATA = 0x20;
constexpr u32 CLASS_SINGLE_TRANSFER = 0x40;
constexpr u32 CLASS_REGISTER_TRANSFER = 0x60;
constexpr u32 CLASS_BLOCK_TRANSFER = 0x80;
constexpr u32 CLASS_BRANCH = 0xa0;
constexpr u32 CLASS_BRANCH_LINK = 0xb0;

// Bits 4-7 of the multiply and extra load/store space (bits 25-27 clear, bits 4 and 7 set).
constexpr u32 EXTRA_MULTIPLY = 0x9;
constexpr u32 EXTRA_HALFWORD = 0xb;

// TST, TEQ, CMP and CMN without S (the status-register moves) do nothing; the register form of
// TEQ without S (BX) ends the program.
constexpr bool isStatusMove(u32 cls) {
    return cls == 0x10 || cls == 0x14 || cls == 0x16 || cls == 0x30 || cls == 0x32 || cls == 0x34 ||
           cls == 0x36;
}

// The second operand (or offset) of a register form: Rm bits 0-3 shifted as bits 4-11 say.
Operand decodeShiftedRegister(u32 word, SpanOp& op) {
    op.rm = static_cast<u8>(bits(word, 0, 4));
    op.rs = static_cast<u8>(bits(word, 8, 4));
    const u32 type = bits(word, 5, 2);
    if (bit(word, 4)) {
        op.shift = static_cast<u8>(type);
        return Operand::ByRegister;
    }
    const u32 amount = bits(word, 7, 5);
    op.imm = amount;
    if (amount == 0) {
        switch (type) {
            case SHIFT_LSL:
                return Operand::Register;
            case SHIFT_LSR:
                op.imm = 0;
                return Operand::Immediate;
            case SHIFT_ASR:
                op.imm = 31;
                return Operand::Asr;
            default:
                return Operand::Rrx;
        }
    }
    constexpr Operand SHIFTS[4] = {Operand::Lsl, Operand::Lsr, Operand::Asr, Operand::Ror};
    return SHIFTS[type];
}

void setKind(SpanOp& op, u16 kind) {
    op.kind = kind;
}
void setCall(SpanOp& op, SpanHandler handler) {
    op.kind = KIND_CALL;
    op.handler = handler;
}

void decodeTransfer(SpanOp& op, bool load, Width w, Indexing x, bool up, Operand k) {
    if (static_cast<u32>(k) < LOOP_TRANSFER_OFFSETS) {
        setKind(op, transferKind(load, w, x, up, k));
    } else {
        setCall(op, TRANSFER[TransferEntry::index(load, w, x, up, k)]);
    }
}

// Fills in what the word does. `offset` is the word's address less the base of the mapped code
// (or its full address when there is none); `index` is its slot in the decoded code, or -1
// outside it, where no branch can be bound to a record.
void decodeKind(u32 word, u32 offset, u32 wordCount, i32 index, SpanOp& op) {
    const u32 cls = bits(word, 20, 8);
    op.rd = static_cast<u8>(bits(word, 12, 4));
    op.rn = static_cast<u8>(bits(word, 16, 4));
    const bool p = bit(word, 24);
    const bool u = bit(word, 23);
    const bool w = bit(word, 21);
    const bool l = bit(word, 20);
    const Indexing x = !p ? Indexing::Post : (w ? Indexing::Pre : Indexing::Offset);
    op.kind = KIND_NOTHING;

    if (bits(word, 25, 3) == 0 && bit(word, 7) && bit(word, 4)) {
        const u32 extra = bits(word, 4, 4);
        if (extra == EXTRA_MULTIPLY) {
            // Rd (RdHi) is bits 16-19 here and the accumulator (RdLo) bits 12-15.
            op.rd = static_cast<u8>(bits(word, 16, 4));
            op.rn = static_cast<u8>(bits(word, 12, 4));
            op.rm = static_cast<u8>(bits(word, 0, 4));
            op.rs = static_cast<u8>(bits(word, 8, 4));
            const bool s = bit(word, 20);
            constexpr Multiply LONG[4] = {Multiply::Umull, Multiply::Umlal, Multiply::Smull, Multiply::Smlal};
            if (cls <= 3)
                setKind(op, bit(word, 21) ? (s ? KIND_MLAS : KIND_MLA) : (s ? KIND_MULS : KIND_MUL));
            if (cls >= 8 && cls <= 15) setCall(op, MULTIPLY[MultiplyEntry::index(LONG[(cls >> 1) & 3], s)]);
            return;
        }
        if (extra == EXTRA_HALFWORD && !(!p && w)) {
            op.rm = static_cast<u8>(bits(word, 0, 4));
            Operand kind = Operand::Register;
            if (bit(word, 22)) {
                op.imm = (bits(word, 8, 4) << 4) | bits(word, 0, 4);
                kind = Operand::Immediate;
            }
            decodeTransfer(op, l, Width::Half, x, u, kind);
        }
        return;  // otherwise signed loads and doubleword transfers, which do nothing
    }

    if (cls < CLASS_SINGLE_TRANSFER) {
        if (cls == CLASS_BX) {
            setKind(op, KIND_END);
            return;
        }
        if (isStatusMove(cls)) return;
        Operand kind = Operand::Immediate;
        if (cls >= CLASS_IMMEDIATE_DATA) {
            op.imm = std::rotr(bits(word, 0, 8), static_cast<int>(2 * bits(word, 8, 4)));
        } else {
            kind = decodeShiftedRegister(word, op);
        }
        const u32 alu = bits(word, 21, 4);
        const bool s = bit(word, 20);
        if (static_cast<u32>(kind) < LOOP_DP_OPERANDS) {
            setKind(op, dpKind(alu, s, kind));
        } else {
            setCall(op, DATA_PROCESSING[DataProcessingEntry::index(alu, s, kind)]);
        }
        return;
    }

    if (cls < CLASS_BLOCK_TRANSFER) {
        if (!p && w) return;  // the user-mode forms
        Operand kind = Operand::Immediate;
        if (cls >= CLASS_REGISTER_TRANSFER) {
            kind = decodeShiftedRegister(word, op);
        } else {
            op.imm = bits(word, 0, 12);
        }
        decodeTransfer(op, l, bit(word, 22) ? Width::Byte : Width::Word, x, u, kind);
        return;
    }

    if (cls < CLASS_BRANCH) {
        if (bit(word, 22)) return;
        op.imm = bits(word, 0, 16);
        op.count = static_cast<u8>(std::popcount(op.imm));
        setCall(op, BLOCK[BlockEntry::index(l, u, p, w)]);
        return;
    }

    if (cls < CLASS_BRANCH_LINK) {
        // The target as an offset from the code base, wrapping like the address it stands for.
        const u32 distance = static_cast<u32>(static_cast<i32>(word << 8) >> 6);
        const u32 target = offset + 8 + distance;
        if (index >= 0 && (target & 3) == 0 && target / 4 < wordCount) {
            op.imm = static_cast<u32>(static_cast<i32>(target / 4) - index);
            setKind(op, KIND_BRANCH_NEAR);
        } else {
            op.imm = target;
            setKind(op, KIND_BRANCH_FAR);
        }
    }
    // BL, coprocessor instructions and SWI do nothing.
}

SpanOp decodeWord(u32 word, u32 offset, u32 wordCount, i32 index) {
    SpanOp op{};
    op.condition = static_cast<u16>(SPAN_CONDITION_TABLE[word >> 28]);
    decodeKind(word, offset, wordCount, index, op);
    op.action = op.kind;
    if (op.condition != CONDITION_ALWAYS) {
        op.kind = op.action == KIND_BRANCH_NEAR ? KIND_BRANCH_NEAR_IF : KIND_CONDITIONAL;
    }
    return op;
}

constexpr SpanOp flowOp(Kind kind) {
    SpanOp op{};
    op.condition = CONDITION_ALWAYS;
    op.kind = kind;
    op.action = kind;
    return op;
}

}  // namespace

// ---- SpanCode ---------------------------------------------------------------------------------

SpanCode::SpanCode(std::span<const std::uint8_t> bytes)
    : m_bytes(bytes.begin(), bytes.end()),
      m_wordCount(static_cast<u32>(bytes.size() / 4)),
      m_ops(std::make_unique<SpanOp[]>(m_wordCount + 1)) {
    for (u32 i = 0; i < m_wordCount; ++i) m_ops[i] = flowOp(KIND_UNDECODED);
    m_ops[m_wordCount] = flowOp(KIND_PAST_CODE);
}

SpanCode::~SpanCode() = default;

void SpanCode::invalidate(std::uint32_t offset, std::uint32_t size) {
    const u32 last = std::min((offset + size - 1) / 4, m_wordCount);
    for (u32 i = offset / 4; i < last + 1 && i < m_wordCount; ++i) m_ops[i] = flowOp(KIND_UNDECODED);
}

// ---- SpanMemory -------------------------------------------------------------------------------

std::uint32_t SpanMemory::map(std::uint32_t region, std::span<std::uint8_t> bytes, SpanAccess access) {
    if (region == 0 || region >= REGION_COUNT || bytes.size() > REGION_CAPACITY) return 0;
    const u32 size = static_cast<u32>(bytes.size());
    m_regions[region] = {bytes.data(), size, access == SpanAccess::ReadWrite ? size : 0};
    m_codes[region] = nullptr;
    return regionBase(region);
}

std::uint32_t SpanMemory::mapCode(std::uint32_t region, SpanCode& code) {
    if (region == 0 || region >= REGION_COUNT || code.size() > REGION_CAPACITY) return 0;
    m_regions[region] = {code.m_bytes.data(), code.size(), 0};
    m_codes[region] = &code;
    return regionBase(region);
}

void SpanMemory::unmap(std::uint32_t region) {
    if (region >= REGION_COUNT) return;
    m_regions[region] = {};
    m_codes[region] = nullptr;
}

void SpanMemory::unmapAll() {
    m_regions.fill({});
    m_codes.fill(nullptr);
}

void SpanMemory::storeToCode(std::uint32_t address, const void* bytes, std::uint32_t size) {
    const Region& region = m_regions[address >> REGION_SHIFT];
    SpanCode* code = m_codes[address >> REGION_SHIFT];
    const u32 offset = address & REGION_OFFSET_MASK;
    if (code == nullptr || offset + size > region.readable) return;
    std::memcpy(region.host + offset, bytes, size);
    code->invalidate(offset, size);
}

// ---- SpanMachine ------------------------------------------------------------------------------

SpanMachine::SpanMachine(SpanMemory& mem, const SpanCpu& cpu, u32 code)
    : r(cpu.r),
      flags(cpu.flags & 15),
      memory(mem),
      m_code(mem.codeAt(code)),
      m_codeBase(m_code != nullptr ? code & ~SpanMemory::REGION_OFFSET_MASK : 0),
      m_far{} {
    m_far[1] = flowOp(KIND_AFTER_FAR);
}

const SpanOp* SpanMachine::enter(u32 address) {
    if (m_code != nullptr) {
        const u32 offset = address - m_codeBase;
        if ((offset & 3) == 0 && offset / 4 < m_code->m_wordCount) return &m_code->m_ops[offset / 4];
    }
    m_farAddress = address;
    const u32 wordCount = m_code != nullptr ? m_code->m_wordCount : 0;
    m_far[0] = decodeWord(memory.load<u32>(address), address - m_codeBase, wordCount, -1);
    return &m_far[0];
}

const SpanOp* SpanMachine::decodeInPlace(const SpanOp& op) {
    const u32 index = static_cast<u32>(&op - m_code->m_ops.get());
    SpanOp& slot = m_code->m_ops[index];
    slot = decodeWord(loadWord(m_code->m_bytes, 4 * index), 4 * index, m_code->m_wordCount,
                      static_cast<i32>(index));
    return &slot;
}

// ---- Runs -------------------------------------------------------------------------------------

// The run loop is threaded: every form's code ends with its own jump to the next record's code,
// taken from a table by the record's kind, so that the processor predicts each of those jumps
// apart. (Labels as values are an extension of both compilers the project builds with.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"

#define SPAN_NEXT() goto* labels[op->kind]

// The instruction limit is charged where control moves: a straight run of records, from where
// control last landed to the record that moves it, at once. So the loop counts nothing per
// instruction, and a run ends at most one straight run past its limit.
#define SPAN_CHARGE()                                                                                       \
    do {                                                                                                    \
        const u64 walked =                                                                                  \
            static_cast<u64>(reinterpret_cast<const char*>(op) - reinterpret_cast<const char*>(runStart)) + \
            sizeof(SpanOp);                                                                                 \
        if (walked > budget) goto limitReached;                                                             \
        budget -= walked;                                                                                   \
    } while (false)
#define SPAN_LAND(target) \
    do {                  \
        op = (target);    \
        runStart = op;    \
    } while (false)

#define SPAN_DP_CASE(ALU, S, K)                                                 \
    dp_##ALU##_##S##_##K : dataProcessing<ALU, S, Operand::K>(m.r, flags, *op); \
    ++op;                                                                       \
    SPAN_NEXT();
#define SPAN_DP_OPERANDS(ALU, S)    \
    SPAN_DP_CASE(ALU, S, Immediate) \
    SPAN_DP_CASE(ALU, S, Register)  \
    SPAN_DP_CASE(ALU, S, Lsl) SPAN_DP_CASE(ALU, S, Lsr) SPAN_DP_CASE(ALU, S, Asr) SPAN_DP_CASE(ALU, S, Ror)
#define SPAN_DP(ALU) SPAN_DP_OPERANDS(ALU, false) SPAN_DP_OPERANDS(ALU, true)
#define SPAN_DP_LABELS_S(ALU, S)                                                       \
    &&dp_##ALU##_##S##_Immediate, &&dp_##ALU##_##S##_Register, &&dp_##ALU##_##S##_Lsl, \
        &&dp_##ALU##_##S##_Lsr, &&dp_##ALU##_##S##_Asr, &&dp_##ALU##_##S##_Ror,
#define SPAN_DP_LABELS(ALU) SPAN_DP_LABELS_S(ALU, false) SPAN_DP_LABELS_S(ALU, true)

#define SPAN_TRANSFER_CASE(L, W, X, U, K)                                             \
    tr_##L##_##W##_##X##_##U##_##K                                                    \
        : transfer<L, Width::W, Indexing::X, U, Operand::K>(m.r, flags, memory, *op); \
    ++op;                                                                             \
    SPAN_NEXT();
#define SPAN_TRANSFER_OFFSETS(L, W, X, U)     \
    SPAN_TRANSFER_CASE(L, W, X, U, Immediate) \
    SPAN_TRANSFER_CASE(L, W, X, U, Register) SPAN_TRANSFER_CASE(L, W, X, U, Lsl)
#define SPAN_TRANSFER_UP(L, W, X) SPAN_TRANSFER_OFFSETS(L, W, X, true) SPAN_TRANSFER_OFFSETS(L, W, X, false)
#define SPAN_TRANSFER_INDEXING(L, W) \
    SPAN_TRANSFER_UP(L, W, Offset) SPAN_TRANSFER_UP(L, W, Pre) SPAN_TRANSFER_UP(L, W, Post)
#define SPAN_TRANSFER(L) \
    SPAN_TRANSFER_INDEXING(L, Byte) SPAN_TRANSFER_INDEXING(L, Half) SPAN_TRANSFER_INDEXING(L, Word)
#define SPAN_TR_LABELS_OFFSETS(L, W, X, U)                                         \
    &&tr_##L##_##W##_##X##_##U##_Immediate, &&tr_##L##_##W##_##X##_##U##_Register, \
        &&tr_##L##_##W##_##X##_##U##_Lsl,
#define SPAN_TR_LABELS_UP(L, W, X) \
    SPAN_TR_LABELS_OFFSETS(L, W, X, false) SPAN_TR_LABELS_OFFSETS(L, W, X, true)
#define SPAN_TR_LABELS_INDEXING(L, W) \
    SPAN_TR_LABELS_UP(L, W, Offset) SPAN_TR_LABELS_UP(L, W, Pre) SPAN_TR_LABELS_UP(L, W, Post)
#define SPAN_TR_LABELS(L) \
    SPAN_TR_LABELS_INDEXING(L, Byte) SPAN_TR_LABELS_INDEXING(L, Half) SPAN_TR_LABELS_INDEXING(L, Word)

SpanExit runSpanCpu(SpanMemory& memory, SpanCpu& cpu, std::uint32_t code, std::uint32_t instructionLimit) {
    // In the order of Kind, then the data-processing kinds, then the transfer kinds.
    static const void* const labels[] = {
        &&conditional,
        &&call,
        &&nothing,
        &&end,
        &&branchNear,
        &&branchNearIf,
        &&branchFar,
        &&undecoded,
        &&pastCode,
        &&afterFar,
        &&mul,
        &&muls,
        &&mla,
        &&mlas,
        SPAN_DP_LABELS(AND) SPAN_DP_LABELS(EOR) SPAN_DP_LABELS(SUB) SPAN_DP_LABELS(RSB) SPAN_DP_LABELS(ADD)
            SPAN_DP_LABELS(ADC) SPAN_DP_LABELS(SBC) SPAN_DP_LABELS(RSC) SPAN_DP_LABELS(TST)
                SPAN_DP_LABELS(TEQ) SPAN_DP_LABELS(CMP) SPAN_DP_LABELS(CMN) SPAN_DP_LABELS(ORR)
                    SPAN_DP_LABELS(MOV) SPAN_DP_LABELS(BIC) SPAN_DP_LABELS(MVN) SPAN_TR_LABELS(false)
                        SPAN_TR_LABELS(true)};
    static_assert(sizeof labels / sizeof labels[0] ==
                  transferKind(true, Width::Word, Indexing::Post, true, Operand::Lsl) + 1u);

    SpanMachine m(memory, cpu, code);
    const SpanOp* op = m.enter(code);
    u32 flags = m.flags;
    const SpanOp* runStart = op;
    u64 budget = u64{instructionLimit} * sizeof(SpanOp);  // in bytes of records walked
    SpanExit exit = SpanExit::Returned;
    SPAN_NEXT();

conditional:
    if (((op->condition >> flags) & 1) == 0) {
        ++op;
        SPAN_NEXT();
    }
    goto* labels[op->action];
call:
    m.flags = flags;
    op = op->handler(m, *op);
    flags = m.flags;
    SPAN_NEXT();
nothing:
    ++op;
    SPAN_NEXT();
branchNear:
    SPAN_CHARGE();
    SPAN_LAND(op + static_cast<i32>(op->imm));
    SPAN_NEXT();
branchNearIf:
    if (((op->condition >> flags) & 1) == 0) {
        ++op;
        SPAN_NEXT();
    }
    SPAN_CHARGE();
    SPAN_LAND(op + static_cast<i32>(op->imm));
    SPAN_NEXT();
branchFar:
    SPAN_CHARGE();
    SPAN_LAND(m.enterCodeOffset(op->imm));
    SPAN_NEXT();
undecoded:
    op = m.decodeInPlace(*op);
    SPAN_NEXT();
pastCode:
    SPAN_CHARGE();
    SPAN_LAND(m.leaveCode());
    SPAN_NEXT();
afterFar:
    SPAN_CHARGE();
    SPAN_LAND(m.enterAfterFar());
    SPAN_NEXT();
mul:
    multiply<Multiply::Mul, false>(m.r, flags, *op);
    ++op;
    SPAN_NEXT();
muls:
    multiply<Multiply::Mul, true>(m.r, flags, *op);
    ++op;
    SPAN_NEXT();
mla:
    multiply<Multiply::Mla, false>(m.r, flags, *op);
    ++op;
    SPAN_NEXT();
mlas:
    multiply<Multiply::Mla, true>(m.r, flags, *op);
    ++op;
    SPAN_NEXT();
    SPAN_DP(AND)
    SPAN_DP(EOR)
    SPAN_DP(SUB)
    SPAN_DP(RSB)
    SPAN_DP(ADD)
    SPAN_DP(ADC)
    SPAN_DP(SBC)
    SPAN_DP(RSC)
    SPAN_DP(TST)
    SPAN_DP(TEQ)
    SPAN_DP(CMP)
    SPAN_DP(CMN)
    SPAN_DP(ORR)
    SPAN_DP(MOV)
    SPAN_DP(BIC)
    SPAN_DP(MVN)
    SPAN_TRANSFER(true)
    SPAN_TRANSFER(false)

limitReached:
    exit = SpanExit::LimitReached;
end:
    cpu.r = m.r;
    cpu.flags = flags;
    return exit;
}

#pragma GCC diagnostic pop
#undef SPAN_NEXT
#undef SPAN_CHARGE
#undef SPAN_LAND
#undef SPAN_DP_CASE
#undef SPAN_DP_OPERANDS
#undef SPAN_DP
#undef SPAN_DP_LABELS_S
#undef SPAN_DP_LABELS
#undef SPAN_TRANSFER_CASE
#undef SPAN_TRANSFER_OFFSETS
#undef SPAN_TRANSFER_UP
#undef SPAN_TRANSFER_INDEXING
#undef SPAN_TRANSFER
#undef SPAN_TR_LABELS_OFFSETS
#undef SPAN_TR_LABELS_UP
#undef SPAN_TR_LABELS_INDEXING
#undef SPAN_TR_LABELS

void runSpanProgram(SpanMemory& memory, std::uint32_t state, std::uint32_t code, std::uint32_t v0,
                    std::uint32_t v1, std::uint32_t v2) {
    if (code == 0) return;
    SpanCpu cpu;
    cpu.r[0] = v0;
    cpu.r[1] = v1;
    cpu.r[2] = v2;
    cpu.r[13] = state + SPAN_STACK_TOP_OFFSET;
    runSpanCpu(memory, cpu, code);
}
