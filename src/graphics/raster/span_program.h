// Span programs as the archive holds them: SpanProgram, one 2960-byte record of ARM code with the
// keys the renderer finds it by and the words the rasteriser copies from it, and SpanProgramSet,
// the resource that gathers up to 30 records and selects one by key.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/base/object.h"
#include "core/io/input_stream.h"
#include "core/io/output_stream.h"
#include "graphics/raster/span_interpreter.h"

inline constexpr std::uint32_t RES_TYPE_SPAN_PROGRAM = 0xf4e02223;
inline constexpr std::uint32_t TYPE_SPAN_PROGRAM_SET = 0xd65e722e;
inline constexpr std::uint32_t SPAN_PROGRAM_CAPACITY = 30;
// The kind createSpanProgramSet makes, and the one getKind reports.
inline constexpr std::uint32_t SPAN_PROGRAM_SET_KIND = 2;
// The mode of a set once its own resource (header and blob) is loaded.
inline constexpr std::uint32_t SPAN_PROGRAM_SET_LOADED = 2;

// Record layout (little-endian words; every other byte belongs to the program).
inline constexpr std::uint32_t SPAN_PROGRAM_SIZE = 2960;
inline constexpr std::uint32_t SPAN_PROGRAM_CODE_OFFSET = 4;  // execution starts here
inline constexpr std::uint32_t SPAN_PROGRAM_DST_FORMAT = 2436;
inline constexpr std::uint32_t SPAN_PROGRAM_KEY4 = 2444;
inline constexpr std::uint32_t SPAN_PROGRAM_KEY6 = 2456;
inline constexpr std::uint32_t SPAN_PROGRAM_PARAM_B = 2548;
inline constexpr std::uint32_t SPAN_PROGRAM_PARAM_A = 2552;
inline constexpr std::uint32_t SPAN_PROGRAM_KEY5 = 2560;
inline constexpr std::uint32_t SPAN_PROGRAM_SPECIAL_INDEX = 2564;
inline constexpr std::uint32_t SPAN_PROGRAM_INTERPOLANT_COUNT = 2584;
inline constexpr std::uint32_t SPAN_PROGRAM_EXTRA_COUNT = 2588;
inline constexpr std::uint32_t SPAN_PROGRAM_FILL_MODE = 2604;
inline constexpr std::uint32_t SPAN_PROGRAM_SRC_FORMAT = 2800;
inline constexpr std::uint32_t SPAN_PROGRAM_KEY3 = 2896;

// What the rasteriser's records hold room for: fill modes 1 and 2 carry the interpolants in
// 20-word edge records after 14 words of their own; modes 3 and 4 keep 20 values per row.
inline constexpr std::uint32_t SPAN_FILL_MODE_FIRST = 1;
inline constexpr std::uint32_t SPAN_FILL_MODE_LAST = 4;
inline constexpr std::uint32_t SPAN_EDGE_INTERPOLANT_LIMIT = 6;
inline constexpr std::uint32_t SPAN_ROW_VALUE_LIMIT = 20;

// The record words outside the code.
struct SpanProgramHeader {
    std::uint32_t dstFormat = 0;  // key 1: pixel format of the target
    std::uint32_t srcFormat = 0;  // key 2: pixel format of the source image
    std::uint32_t key3 = 0;
    std::uint32_t key4 = 0;
    std::int32_t key5 = 0;  // negative: no special interpolant
    std::uint32_t key6 = 0;
    std::uint32_t paramA = 0;  // copied into the rasteriser state for the program
    std::uint32_t paramB = 0;
    std::uint32_t specialIndex = 0;  // the special interpolant's index plus 128
    std::uint32_t interpolantCount = 0;
    std::uint32_t extraCount = 0;
    std::uint32_t fillMode = 0;  // which polygon filler calls the program, and how
};

// True when the fill mode and counts are ones the rasteriser has room for; the loader refuses
// other records, and the packer does not write them.
constexpr bool spanProgramFits(const SpanProgramHeader& h) {
    constexpr std::uint32_t EDGE_MODE_LAST = 2;
    if (h.fillMode < SPAN_FILL_MODE_FIRST || h.fillMode > SPAN_FILL_MODE_LAST) return false;
    if (h.interpolantCount > SPAN_ROW_VALUE_LIMIT ||
        h.extraCount > SPAN_ROW_VALUE_LIMIT - h.interpolantCount) {
        return false;
    }
    return h.fillMode > EDGE_MODE_LAST || h.interpolantCount <= SPAN_EDGE_INTERPOLANT_LIMIT;
}

class SpanProgram {
public:
    // A record from its stored bytes: at most SPAN_PROGRAM_SIZE of them, the rest zero. Null when
    // there are more, or when its fill mode or counts are outside what the rasteriser has room
    // for.
    static std::unique_ptr<SpanProgram> fromBytes(std::span<const std::uint8_t> bytes);

    // The words as loaded. A running program may rewrite its own bytes, but the keys and counts
    // the renderer acts on stay those that were checked here.
    const SpanProgramHeader& header() const { return m_header; }

    // All SPAN_PROGRAM_SIZE bytes, the code from SPAN_PROGRAM_CODE_OFFSET; map them with
    // SpanMemory::mapCode to run the program.
    SpanCode& code() { return m_code; }
    std::span<const std::uint8_t> bytes() const { return m_code.bytes(); }

private:
    SpanProgram(std::span<const std::uint8_t> bytes, const SpanProgramHeader& header);

    SpanCode m_code;
    SpanProgramHeader m_header;
};

class SpanProgramSet : public Object {
public:
    SpanProgramSet();
    ~SpanProgramSet() override;
    SpanProgramSet(const SpanProgramSet&) = delete;
    SpanProgramSet& operator=(const SpanProgramSet&) = delete;

    virtual std::uint32_t getKind() const;
    virtual SpanProgramSet* getSelf();
    virtual std::uint32_t reservedQuery() const;
    // Frees every record and the blob; the mode stays.
    virtual void clear();
    // RES_TYPE_SPAN_PROGRAM: one record into the first free slot. Any other type: the set's own
    // resource, three header bytes and a blob. False on an empty stream or a read error, leaving
    // no partial record; a failed set resource also clears the set. A record also fails when all
    // slots are taken or SpanProgram::fromBytes refuses it.
    virtual bool load(InputStream& stream, std::uint32_t resourceType);
    // RES_TYPE_SPAN_PROGRAM writes the selected record (false without one); any other type the
    // header bytes and the blob. True when the stream reports no error.
    virtual bool save(OutputStream& stream, std::uint32_t resourceType) const;
    virtual std::uint32_t getMode() const;

    // Selects the first record, in loading order, whose keys equal the six given; false (and
    // nothing selected) when none does.
    bool find(std::uint32_t dstFormat, std::uint32_t srcFormat, std::uint32_t key3, std::uint32_t key4,
              std::int32_t key5, std::uint32_t key6);
    SpanProgram* selected() const { return m_selected; }
    // The record in a slot, or null.
    SpanProgram* record(std::uint32_t slot) const {
        return slot < SPAN_PROGRAM_CAPACITY ? m_records[slot].get() : nullptr;
    }
    std::span<const std::uint8_t> blob() const { return m_blob; }

private:
    std::uint32_t m_mode = 0;
    std::vector<std::uint8_t> m_blob;
    std::array<std::uint8_t, 3> m_header{};
    SpanProgram* m_selected = nullptr;
    // Filled from slot 0 upward; the first empty slot ends the list.
    std::array<std::unique_ptr<SpanProgram>, SPAN_PROGRAM_CAPACITY> m_records;
};

// SPAN_PROGRAM_SET_KIND gives a new empty set; any other kind gives null.
std::unique_ptr<SpanProgramSet> createSpanProgramSet(std::uint32_t kind);
