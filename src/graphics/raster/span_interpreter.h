// The interpreter of span programs: ARM code (ARMv4, no Thumb) that fills one scan line of a
// polygon. Programs come from the archive and are never executed natively. Each instruction word
// is decoded once into an operation record, and runs from there until a store changes it. Whatever a program
// reads or writes goes through SpanMemory, the 32-bit address space of one draw, where every access is
// checked: outside the buffers of the draw a load reads 0 and a store is dropped, and a run ends after
// SPAN_INSTRUCTION_LIMIT instructions, so a damaged program can spoil only the pixels of its own draw.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

static_assert(std::endian::native == std::endian::little,
              "span programs see memory little-endian, and the interpreter reads it in place");

// The flags value: NZCV as one number 0-15.
inline constexpr std::uint32_t SPAN_FLAG_N = 8;
inline constexpr std::uint32_t SPAN_FLAG_Z = 4;
inline constexpr std::uint32_t SPAN_FLAG_C = 2;
inline constexpr std::uint32_t SPAN_FLAG_V = 1;

// Bit f of entry c is set when ARM condition code c holds for flags value f (EQ, NE, CS, CC, MI,
// PL, VS, VC, HI, LS, GE, LT, GT, LE, AL, and NV, which never holds).
inline constexpr std::array<std::uint32_t, 16> SPAN_CONDITION_TABLE = {
    0xf0f0, 0x0f0f, 0xcccc, 0x3333, 0xff00, 0x00ff, 0xaaaa, 0x5555,
    0x0c0c, 0xf3f3, 0xaa55, 0x55aa, 0x0a05, 0xf5fa, 0xffff, 0x0000,
};

// r13 at entry: the top of the span stack inside the rasteriser state; it grows down.
inline constexpr std::uint32_t SPAN_STACK_TOP_OFFSET = 9084;

// A run ends once it has run this many instructions, whatever the program does (counted where
// control moves, so it may finish the straight run of code it is in). A real span needs far
// fewer: 1024 pixels at 64 instructions each is a sixteenth of it.
inline constexpr std::uint32_t SPAN_INSTRUCTION_LIMIT = 1u << 20;

struct SpanOp;
class SpanMachine;

// The bytes of a program as the interpreter sees them, with their decoded form: one operation
// record per word, decoded on first use. A SpanProgram record owns one; tests and tools may make
// one over any code. Stores of a running program into its own bytes undo the decoding of the
// words they touch, so code that rewrites itself runs exactly as written.
class SpanCode {
public:
    explicit SpanCode(std::span<const std::uint8_t> bytes);
    ~SpanCode();
    SpanCode(const SpanCode&) = delete;
    SpanCode& operator=(const SpanCode&) = delete;

    std::span<const std::uint8_t> bytes() const { return m_bytes; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(m_bytes.size()); }

private:
    friend class SpanMemory;
    friend class SpanMachine;

    // Undoes the decoding of every word that overlaps [offset, offset + size).
    void invalidate(std::uint32_t offset, std::uint32_t size);

    std::vector<std::uint8_t> m_bytes;
    std::uint32_t m_wordCount;
    // m_wordCount records, then one that carries execution past the last whole word.
    std::unique_ptr<SpanOp[]> m_ops;
};

enum class SpanAccess : std::uint8_t { ReadOnly, ReadWrite };

// The 32-bit address space of one draw. It is cut into 16 regions of 256 MiB, chosen by the top
// four bits of an address; the rasteriser maps each buffer of the draw (its state, the target's
// colour buffer, the source pixels and palette, the program's record) into a region of its own
// and writes the resulting addresses into the state. Region 0 is never mapped, so an address
// near 0, a null pointer of the program's world, always reads as 0.
class SpanMemory {
public:
    static constexpr std::uint32_t REGION_SHIFT = 28;
    static constexpr std::uint32_t REGION_COUNT = 16;
    static constexpr std::uint32_t REGION_OFFSET_MASK = (1u << REGION_SHIFT) - 1;
    static constexpr std::uint32_t REGION_CAPACITY = 1u << REGION_SHIFT;

    static constexpr std::uint32_t regionBase(std::uint32_t region) { return region << REGION_SHIFT; }

    // Maps host bytes (borrowed; they must outlive their mapping) at the start of a region and
    // returns the address of their first byte; 0 when the region is 0 or out of range, or the
    // bytes do not fit a region. A region mapped before is replaced.
    std::uint32_t map(std::uint32_t region, std::span<std::uint8_t> bytes, SpanAccess access);
    // Maps a program's bytes, readable and writable, with its decoded form: this is how code is
    // made runnable from its cache. Code reached through any other mapping is decoded afresh at
    // every step (correct, and slow).
    std::uint32_t mapCode(std::uint32_t region, SpanCode& code);
    void unmap(std::uint32_t region);
    void unmapAll();

    // Checked accesses as a program makes them: little-endian, at any alignment, and only when
    // all the bytes lie inside one mapping (a store also needs a writable one). Loads outside read
    // 0 and stores outside do nothing.
    template <typename T>
    [[gnu::always_inline]] T load(std::uint32_t address) const {
        const Region& region = m_regions[address >> REGION_SHIFT];
        const std::uint32_t offset = address & REGION_OFFSET_MASK;
        if (offset + sizeof(T) > region.readable) return 0;
        T value;
        std::memcpy(&value, region.host + offset, sizeof(T));
        return value;
    }
    template <typename T>
    [[gnu::always_inline]] void store(std::uint32_t address, T value) {
        const Region& region = m_regions[address >> REGION_SHIFT];
        const std::uint32_t offset = address & REGION_OFFSET_MASK;
        if (offset + sizeof(T) > region.writable) [[unlikely]] {
            storeToCode(address, &value, sizeof(T));
            return;
        }
        std::memcpy(region.host + offset, &value, sizeof(T));
    }

    // The code mapped (by mapCode) in the region of an address, or null.
    SpanCode* codeAt(std::uint32_t address) const { return m_codes[address >> REGION_SHIFT]; }

private:
    struct Region {
        std::uint8_t* host = nullptr;
        // Bytes open to loads and to plain stores (0 when unmapped; a code region takes its stores
        // on the slow path, which undoes their decoding).
        std::uint32_t readable = 0;
        std::uint32_t writable = 0;
    };

    void storeToCode(std::uint32_t address, const void* bytes, std::uint32_t size);

    std::array<Region, REGION_COUNT> m_regions{};
    std::array<SpanCode*, REGION_COUNT> m_codes{};
};

// Registers and flags of one run. r15 is an ordinary register: it does not hold the address of
// the next instruction, and writing it does not branch.
struct SpanCpu {
    std::array<std::uint32_t, 16> r{};
    std::uint32_t flags = 0;
};

enum class SpanExit : std::uint8_t {
    Returned,      // the program reached a BX (or another instruction of its class)
    LimitReached,  // it was stopped after the instruction limit
};

// Runs from the instruction at `code` with the registers and flags as given, until a BX or the
// limit (see SPAN_INSTRUCTION_LIMIT); cpu then holds the registers and flags at the end.
SpanExit runSpanCpu(SpanMemory& memory, SpanCpu& cpu, std::uint32_t code,
                    std::uint32_t instructionLimit = SPAN_INSTRUCTION_LIMIT);

// The rasteriser's call: runs the program at `code` with r0-r2 = v0-v2, r13 = state +
// SPAN_STACK_TOP_OFFSET and every other register and the flags 0. A code address of 0 runs
// nothing. State and code are addresses in `memory`.
void runSpanProgram(SpanMemory& memory, std::uint32_t state, std::uint32_t code, std::uint32_t v0,
                    std::uint32_t v1, std::uint32_t v2);
