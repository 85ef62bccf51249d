#include "graphics/raster/span_interpreter.h"

#include <algorithm>
#include <cmath>
#include <utility>

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using i32 = std::int32_t;
using u64 = std::uint64_t;

// A handler runs one decoded instruction and returns the record of the next one, or null when
// the program ends.
using SpanHandler = const SpanOp* (*)(SpanMachine& machine, const SpanOp& op);

// One decoded instruction. Register fields are the instruction's own register numbers; imm holds
// whatever the handler needs that is not a register: an immediate operand, a shift amount, an
// offset, a register list, or a branch distance.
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
};

// The state of one run. Execution moves from record to record: while it stays inside the mapped
// code it walks the decoded records, and anywhere else it decodes each word into `far` as it
// goes (with far[1] bringing it back here for the following word).
class SpanMachine {
public:
    SpanMachine(SpanMemory& memory, const SpanCpu& cpu, u32 code);

    const SpanOp* enter(u32 address);
    const SpanOp* enterAfterFar() { return enter(m_farAddress + 4); }
    const SpanOp* enterCodeOffset(u32 offset) { return enter(m_codeBase + offset); }
    const SpanOp* decodeInPlace(const SpanOp& op);
    const SpanOp* leaveCode() { return enter(m_codeBase + 4 * m_code->m_wordCount); }

    std::array<u32, 16> r;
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
constexpr u32 CONDITION_NEVER = 0;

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
inline u32 operand(SpanMachine& m, const SpanOp& op) {
    if constexpr (K == Operand::Immediate) {
        return op.imm;
    } else {
        const u32 v = m.r[op.rm];
        if constexpr (K == Operand::Register) return v;
        if constexpr (K == Operand::Lsl) return v << op.imm;
        if constexpr (K == Operand::Lsr) return v >> op.imm;
        if constexpr (K == Operand::Asr) return static_cast<u32>(static_cast<i32>(v) >> op.imm);
        if constexpr (K == Operand::Ror) return std::rotr(v, static_cast<int>(op.imm));
        if constexpr (K == Operand::Rrx) {
            // The one shift that moves C, and it does so whether or not the instruction sets flags.
            const u32 carryIn = (m.flags & SPAN_FLAG_C) << 30;
            m.flags = (m.flags & ~SPAN_FLAG_C) | ((v & 1) << 1);
            return carryIn | (v >> 1);
        }
        if constexpr (K == Operand::ByRegister) {
            const u32 n = m.r[op.rs] & 0xff;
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
inline u32 addWithCarry(u32 a, u32 b, u32 carry, u32& flags) {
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
const SpanOp* dataProcessing(SpanMachine& m, const SpanOp& op) {
    const u32 b = operand<K>(m, op);
    const u32 a = m.r[op.rn];
    const u32 carry = (m.flags >> 1) & 1;
    u32 flags = 0;
    u32 result;
    if constexpr (Op == AND || Op == TST) result = a & b;
    if constexpr (Op == EOR || Op == TEQ) result = a ^ b;
    if constexpr (Op == SUB || Op == CMP) result = addWithCarry(a, ~b, 1, flags);
    if constexpr (Op == RSB) result = addWithCarry(b, ~a, 1, flags);
    if constexpr (Op == ADD || Op == CMN) result = addWithCarry(a, b, 0, flags);
    if constexpr (Op == ADC) result = addWithCarry(a, b, carry, flags);
    if constexpr (Op == SBC) result = addWithCarry(a, ~b, carry, flags);
    if constexpr (Op == RSC) result = addWithCarry(b, ~a, carry, flags);
    if constexpr (Op == ORR) result = a | b;
    if constexpr (Op == MOV) result = b;
    if constexpr (Op == BIC) result = a & ~b;
    if constexpr (Op == MVN) result = ~b;
    if constexpr (writesResult(Op)) m.r[op.rd] = result;
    // Logical operations set N and Z and clear C and V; the shifter's carry is not used.
    if constexpr (S || !writesResult(Op)) m.flags = isArithmetic(Op) ? flags : flagsNZ(result);
    return &op + 1;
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
const SpanOp* multiply(SpanMachine& m, const SpanOp& op) {
    const u32 a = m.r[op.rm];
    const u32 b = m.r[op.rs];
    if constexpr (K == Multiply::Mul || K == Multiply::Mla) {
        u32 result = a * b;
        if constexpr (K == Multiply::Mla) result += m.r[op.rn];
        m.r[op.rd] = result;
        if constexpr (S) m.flags = flagsNZ(result);
    } else {
        constexpr bool isSigned = K == Multiply::Smull || K == Multiply::Smlal;
        constexpr double TWO_TO_32 = 4294967296.0;
        double product = isSigned ? static_cast<double>(static_cast<i32>(a)) * static_cast<i32>(b)
                                  : static_cast<double>(a) * static_cast<double>(b);
        if constexpr (K == Multiply::Umlal || K == Multiply::Smlal) {
            const u32 hi = m.r[op.rd];
            const double high =
                isSigned ? static_cast<double>(static_cast<i32>(hi)) : static_cast<double>(hi);
            product += high * TWO_TO_32 + static_cast<double>(m.r[op.rn]);
        }
        const u64 wide = wrapToU64(product);
        const u32 lo = static_cast<u32>(wide);
        const u32 hi = static_cast<u32>(wide >> 32);
        m.r[op.rn] = lo;
        m.r[op.rd] = hi;
        if constexpr (S) {
            if constexpr (isSigned) {
                m.flags = hi != 0 ? flagsNZ(hi) : (lo == 0 ? SPAN_FLAG_Z : 0);
            } else {
                m.flags = (lo | hi) == 0 ? SPAN_FLAG_Z : 0;
            }
        }
    }
    return &op + 1;
}

// ---- Loads and stores -------------------------------------------------------------------------

enum class Width : u8 { Byte, Half, Word };
// Offset: [Rn, offset]; Pre: [Rn, offset] with write-back; Post: [Rn], then Rn moves.
enum class Indexing : u8 { Offset, Pre, Post };

template <bool Load, Width W, Indexing X, bool Up, Operand K>
const SpanOp* transfer(SpanMachine& m, const SpanOp& op) {
    const u32 offset = operand<K>(m, op);
    const u32 base = m.r[op.rn];
    const u32 moved = Up ? base + offset : base - offset;
    const u32 address = X == Indexing::Post ? base : moved;
    if constexpr (Load) {
        u32 value;
        if constexpr (W == Width::Byte) value = m.memory.load<u8>(address);
        if constexpr (W == Width::Half) value = m.memory.load<u16>(address);
        if constexpr (W == Width::Word) value = m.memory.load<u32>(address);
        if constexpr (X != Indexing::Offset) m.r[op.rn] = moved;
        // Loading the base register itself: the loaded value wins over the write-back.
        m.r[op.rd] = value;
    } else {
        const u32 value = m.r[op.rd];
        if constexpr (W == Width::Byte) m.memory.store(address, static_cast<u8>(value));
        if constexpr (W == Width::Half) m.memory.store(address, static_cast<u16>(value));
        if constexpr (W == Width::Word) m.memory.store(address, value);
        if constexpr (X != Indexing::Offset) m.r[op.rn] = moved;
    }
    return &op + 1;
}

// LDM and STM: the lowest register at the lowest address; write-back after every register has
// moved, so an STM stores the old base and an LDM that loads its base ends with the final address.
template <bool Load, bool Up, bool Before, bool Writeback>
const SpanOp* blockTransfer(SpanMachine& m, const SpanOp& op) {
    const u32 base = m.r[op.rn];
    const u32 bytes = 4u * op.count;
    u32 address = Up ? base + (Before ? 4 : 0) : base - bytes + (Before ? 0 : 4);
    for (u32 list = op.imm; list != 0; list &= list - 1) {
        const int reg = std::countr_zero(list);
        if constexpr (Load) {
            m.r[reg] = m.memory.load<u32>(address);
        } else {
            m.memory.store(address, m.r[reg]);
        }
        address += 4;
    }
    if constexpr (Writeback) m.r[op.rn] = Up ? base + bytes : base - bytes;
    return &op + 1;
}

// ---- Flow -------------------------------------------------------------------------------------

const SpanOp* branchNear(SpanMachine&, const SpanOp& op) {
    return &op + static_cast<i32>(op.imm);
}
const SpanOp* branchFar(SpanMachine& m, const SpanOp& op) {
    return m.enterCodeOffset(op.imm);
}
const SpanOp* endProgram(SpanMachine&, const SpanOp&) {
    return nullptr;
}
const SpanOp* nothing(SpanMachine&, const SpanOp& op) {
    return &op + 1;
}
const SpanOp* undecoded(SpanMachine& m, const SpanOp& op) {
    return m.decodeInPlace(op);
}
const SpanOp* pastCode(SpanMachine& m, const SpanOp&) {
    return m.leaveCode();
}
const SpanOp* afterFar(SpanMachine& m, const SpanOp&) {
    return m.enterAfterFar();
}

template <SpanHandler H>
const SpanOp* whenCondition(SpanMachine& m, const SpanOp& op) {
    if (((op.condition >> m.flags) & 1) == 0) return &op + 1;
    return H(m, op);
}

// ---- Handler tables ---------------------------------------------------------------------------

// Every handler comes in two forms: one for instructions that always run (no condition test) and
// one that tests the condition first.
struct HandlerPair {
    SpanHandler always;
    SpanHandler conditional;
};

template <SpanHandler H>
constexpr HandlerPair pairOf() {
    return {H, &whenCondition<H>};
}

template <typename Entry, std::size_t... I>
constexpr auto makeTable(std::index_sequence<I...>) {
    return std::array<HandlerPair, sizeof...(I)>{Entry::template at<I>()...};
}

// Data processing by (opcode, S, operand kind).
struct DataProcessingEntry {
    template <std::size_t I>
    static constexpr HandlerPair at() {
        return pairOf<&dataProcessing<static_cast<u32>(I / (2 * OPERAND_KINDS)), (I / OPERAND_KINDS) % 2 != 0,
                                      static_cast<Operand>(I % OPERAND_KINDS)>>();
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
    static constexpr HandlerPair at() {
        constexpr std::size_t k = I % OPERAND_KINDS;
        constexpr std::size_t up = (I / OPERAND_KINDS) % 2;
        constexpr std::size_t x = (I / (OPERAND_KINDS * 2)) % 3;
        constexpr std::size_t w = (I / (OPERAND_KINDS * 2 * 3)) % 3;
        constexpr std::size_t load = I / (OPERAND_KINDS * 2 * 3 * 3);
        return pairOf<&transfer<load != 0, static_cast<Width>(w), static_cast<Indexing>(x), up != 0,
                                static_cast<Operand>(k)>>();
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
    static constexpr HandlerPair at() {
        return pairOf<&blockTransfer<(I & 8) != 0, (I & 4) != 0, (I & 2) != 0, (I & 1) != 0>>();
    }
    static constexpr std::size_t index(bool load, bool up, bool before, bool writeback) {
        return (load ? 8u : 0u) | (up ? 4u : 0u) | (before ? 2u : 0u) | (writeback ? 1u : 0u);
    }
};
constexpr auto BLOCK = makeTable<BlockEntry>(std::make_index_sequence<16>());

// Multiplies by (kind, S).
struct MultiplyEntry {
    template <std::size_t I>
    static constexpr HandlerPair at() {
        return pairOf<&multiply<static_cast<Multiply>(I / 2), (I % 2) != 0>>();
    }
    static constexpr std::size_t index(Multiply k, bool s) { return static_cast<u32>(k) * 2 + (s ? 1u : 0u); }
};
constexpr auto MULTIPLY = makeTable<MultiplyEntry>(std::make_index_sequence<6 * 2>());

constexpr HandlerPair BRANCH_NEAR = pairOf<&branchNear>();
constexpr HandlerPair BRANCH_FAR = pairOf<&branchFar>();
constexpr HandlerPair END = pairOf<&endProgram>();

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
void decodeShiftedRegister(u32 word, SpanOp& op, Operand& kind) {
    op.rm = static_cast<u8>(bits(word, 0, 4));
    op.rs = static_cast<u8>(bits(word, 8, 4));
    const u32 type = bits(word, 5, 2);
    if (bit(word, 4)) {
        op.shift = static_cast<u8>(type);
        kind = Operand::ByRegister;
        return;
    }
    const u32 amount = bits(word, 7, 5);
    op.imm = amount;
    if (amount == 0) {
        switch (type) {
            case SHIFT_LSL:
                kind = Operand::Register;
                return;
            case SHIFT_LSR:
                op.imm = 0;
                kind = Operand::Immediate;
                return;
            case SHIFT_ASR:
                op.imm = 31;
                kind = Operand::Asr;
                return;
            default:
                kind = Operand::Rrx;
                return;
        }
    }
    constexpr Operand SHIFTS[4] = {Operand::Lsl, Operand::Lsr, Operand::Asr, Operand::Ror};
    kind = SHIFTS[type];
}

// Decodes one word. `offset` is the word's address less the base of the mapped code (or its full
// address when there is none); `index` is its slot in the decoded code, or -1 outside it, where
// no branch can be bound to a record.
HandlerPair decodeHandler(u32 word, u32 offset, u32 wordCount, i32 index, SpanOp& op) {
    const u32 cls = bits(word, 20, 8);
    op.rd = static_cast<u8>(bits(word, 12, 4));
    op.rn = static_cast<u8>(bits(word, 16, 4));
    const bool p = bit(word, 24);
    const bool u = bit(word, 23);
    const bool w = bit(word, 21);
    const bool l = bit(word, 20);
    constexpr HandlerPair NOTHING = {&nothing, &nothing};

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
                return MULTIPLY[MultiplyEntry::index(bit(word, 21) ? Multiply::Mla : Multiply::Mul, s)];
            if (cls >= 8 && cls <= 15) return MULTIPLY[MultiplyEntry::index(LONG[(cls >> 1) & 3], s)];
            return NOTHING;
        }
        if (extra == EXTRA_HALFWORD) {
            if (!p && w) return NOTHING;
            Operand kind = Operand::Register;
            op.rm = static_cast<u8>(bits(word, 0, 4));
            if (bit(word, 22)) {
                op.imm = (bits(word, 8, 4) << 4) | bits(word, 0, 4);
                kind = Operand::Immediate;
            }
            const Indexing x = !p ? Indexing::Post : (w ? Indexing::Pre : Indexing::Offset);
            return TRANSFER[TransferEntry::index(l, Width::Half, x, u, kind)];
        }
        return NOTHING;  // signed loads and doubleword transfers
    }

    if (cls < CLASS_SINGLE_TRANSFER) {
        if (cls == CLASS_BX) return END;
        if (isStatusMove(cls)) return NOTHING;
        Operand kind = Operand::Immediate;
        if (cls >= CLASS_IMMEDIATE_DATA) {
            op.imm = std::rotr(bits(word, 0, 8), static_cast<int>(2 * bits(word, 8, 4)));
        } else {
            decodeShiftedRegister(word, op, kind);
        }
        return DATA_PROCESSING[DataProcessingEntry::index(bits(word, 21, 4), bit(word, 20), kind)];
    }

    if (cls < CLASS_BLOCK_TRANSFER) {
        if (!p && w) return NOTHING;  // the user-mode forms
        Operand kind = Operand::Immediate;
        if (cls >= CLASS_REGISTER_TRANSFER) {
            decodeShiftedRegister(word, op, kind);
        } else {
            op.imm = bits(word, 0, 12);
        }
        const Indexing x = !p ? Indexing::Post : (w ? Indexing::Pre : Indexing::Offset);
        return TRANSFER[TransferEntry::index(l, bit(word, 22) ? Width::Byte : Width::Word, x, u, kind)];
    }

    if (cls < CLASS_BRANCH) {
        if (bit(word, 22)) return NOTHING;
        op.imm = bits(word, 0, 16);
        op.count = static_cast<u8>(std::popcount(op.imm));
        return BLOCK[BlockEntry::index(l, u, p, w)];
    }

    if (cls < CLASS_BRANCH_LINK) {
        // The target as an offset from the code base, wrapping like the address it stands for.
        const u32 distance = static_cast<u32>(static_cast<i32>(word << 8) >> 6);
        const u32 target = offset + 8 + distance;
        if (index >= 0 && (target & 3) == 0 && target / 4 < wordCount) {
            op.imm = static_cast<u32>(static_cast<i32>(target / 4) - index);
            return BRANCH_NEAR;
        }
        op.imm = target;
        return BRANCH_FAR;
    }

    return NOTHING;  // BL, coprocessor instructions, SWI
}

SpanOp decodeWord(u32 word, u32 offset, u32 wordCount, i32 index) {
    SpanOp op{};
    const u32 condition = SPAN_CONDITION_TABLE[word >> 28];
    op.condition = static_cast<u16>(condition);
    const HandlerPair pair = decodeHandler(word, offset, wordCount, index, op);
    if (condition == CONDITION_NEVER) {
        op.handler = &nothing;
    } else {
        op.handler = condition == CONDITION_ALWAYS ? pair.always : pair.conditional;
    }
    return op;
}

}  // namespace

// ---- SpanCode ---------------------------------------------------------------------------------

SpanCode::SpanCode(std::span<const std::uint8_t> bytes)
    : m_bytes(bytes.begin(), bytes.end()),
      m_wordCount(static_cast<u32>(bytes.size() / 4)),
      m_ops(std::make_unique<SpanOp[]>(m_wordCount + 1)) {
    for (u32 i = 0; i < m_wordCount; ++i) m_ops[i].handler = &undecoded;
    m_ops[m_wordCount].handler = &pastCode;
}

SpanCode::~SpanCode() = default;

void SpanCode::write(std::uint32_t offset, std::span<const std::uint8_t> bytes) {
    if (offset > size() || bytes.size() > size() - offset || bytes.empty()) return;
    std::memcpy(m_bytes.data() + offset, bytes.data(), bytes.size());
    invalidate(offset, static_cast<u32>(bytes.size()));
}

void SpanCode::invalidate(std::uint32_t offset, std::uint32_t size) {
    const u32 last = std::min((offset + size - 1) / 4, m_wordCount);
    for (u32 i = offset / 4; i < last + 1 && i < m_wordCount; ++i) m_ops[i].handler = &undecoded;
}

// ---- SpanMemory -------------------------------------------------------------------------------

std::uint32_t SpanMemory::map(std::uint32_t region, std::span<std::uint8_t> bytes, SpanAccess access) {
    if (region == 0 || region >= REGION_COUNT || bytes.size() > REGION_CAPACITY) return 0;
    const u32 size = static_cast<u32>(bytes.size());
    m_regions[region] = {bytes.data(), size, access == SpanAccess::ReadWrite ? size : 0, nullptr};
    return regionBase(region);
}

std::uint32_t SpanMemory::mapCode(std::uint32_t region, SpanCode& code) {
    if (region == 0 || region >= REGION_COUNT) return 0;
    m_regions[region] = {code.m_bytes.data(), code.size(), 0, &code};
    return regionBase(region);
}

void SpanMemory::unmap(std::uint32_t region) {
    if (region < REGION_COUNT) m_regions[region] = {};
}

void SpanMemory::unmapAll() {
    m_regions.fill({});
}

void SpanMemory::storeToCode(const Region& region, std::uint32_t offset, const void* bytes,
                             std::uint32_t size) {
    if (region.code == nullptr || offset + size > region.readable) return;
    std::memcpy(region.host + offset, bytes, size);
    region.code->invalidate(offset, size);
}

// ---- SpanMachine ------------------------------------------------------------------------------

SpanMachine::SpanMachine(SpanMemory& mem, const SpanCpu& cpu, u32 code)
    : r(cpu.r),
      flags(cpu.flags & 15),
      memory(mem),
      m_code(mem.codeAt(code)),
      m_codeBase(m_code != nullptr ? code & ~SpanMemory::REGION_OFFSET_MASK : 0),
      m_far{} {
    m_far[1].handler = &afterFar;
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
    return slot.handler(*this, slot);
}

// ---- Runs -------------------------------------------------------------------------------------

SpanExit runSpanCpu(SpanMemory& memory, SpanCpu& cpu, std::uint32_t code, std::uint32_t instructionLimit) {
    SpanMachine machine(memory, cpu, code);
    const SpanOp* op = machine.enter(code);
    SpanExit exit = SpanExit::Returned;
    for (u32 left = instructionLimit; op != nullptr; --left) {
        if (left == 0) {
            exit = SpanExit::LimitReached;
            break;
        }
        op = op->handler(machine, *op);
    }
    cpu.r = machine.r;
    cpu.flags = machine.flags;
    return exit;
}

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
