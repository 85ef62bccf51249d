/*
 * Turns stored records into runnable span programs and keeps them in a set that the renderer
 * searches by six keys. A record passes through fromBytes, which pads it, reads its header words
 * and checks them, before load puts it in a slot. find then leaves a borrowed pointer to the
 * match, which selected and save use until the next find or clear.
 */
#include "graphics/raster/span_program.h"

#include <algorithm>

namespace {

constexpr std::uint32_t SET_HEADER_BYTES = 3;
constexpr std::uint32_t BLOB_LENGTH_MASK = 0xffff;  // a set keeps its blob length in 16 bits

// The caller keeps offset + 4 within the record; the highest offset used here, 2896, ends at 2900
// of 2960. Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would
// not fit a signed int.
std::uint32_t wordAt(std::span<const std::uint8_t> record, std::uint32_t offset) {
    return static_cast<std::uint32_t>(record[offset]) | static_cast<std::uint32_t>(record[offset + 1]) << 8 |
           static_cast<std::uint32_t>(record[offset + 2]) << 16 |
           static_cast<std::uint32_t>(record[offset + 3]) << 24;
}

}  // namespace

// ---- SpanProgram ------------------------------------------------------------------------------

SpanProgram::SpanProgram(std::span<const std::uint8_t> bytes, const SpanProgramHeader& header)
    : m_code(bytes), m_header(header) {}

std::unique_ptr<SpanProgram> SpanProgram::fromBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > SPAN_PROGRAM_SIZE) return nullptr;
    // Zero filling lets a short record be read at every header offset. One of 2604 bytes or fewer
    // has fill mode 0 and is refused below.
    std::array<std::uint8_t, SPAN_PROGRAM_SIZE> record{};
    std::copy(bytes.begin(), bytes.end(), record.begin());

    SpanProgramHeader h;
    h.dstFormat = wordAt(record, SPAN_PROGRAM_DST_FORMAT);
    h.srcFormat = wordAt(record, SPAN_PROGRAM_SRC_FORMAT);
    h.key3 = wordAt(record, SPAN_PROGRAM_KEY3);
    h.key4 = wordAt(record, SPAN_PROGRAM_KEY4);
    h.key5 = static_cast<std::int32_t>(wordAt(record, SPAN_PROGRAM_KEY5));
    h.key6 = wordAt(record, SPAN_PROGRAM_KEY6);
    h.paramA = wordAt(record, SPAN_PROGRAM_PARAM_A);
    h.paramB = wordAt(record, SPAN_PROGRAM_PARAM_B);
    h.specialIndex = wordAt(record, SPAN_PROGRAM_SPECIAL_INDEX);
    h.interpolantCount = wordAt(record, SPAN_PROGRAM_INTERPOLANT_COUNT);
    h.extraCount = wordAt(record, SPAN_PROGRAM_EXTRA_COUNT);
    h.fillMode = wordAt(record, SPAN_PROGRAM_FILL_MODE);
    if (!spanProgramFits(h)) return nullptr;
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<SpanProgram>(new SpanProgram(record, h));
}

// ---- SpanProgramSet ---------------------------------------------------------------------------

SpanProgramSet::SpanProgramSet() {
    m_typeId = TYPE_SPAN_PROGRAM_SET;
}

SpanProgramSet::~SpanProgramSet() {
    // Virtual dispatch in a destructor stops at this class, and the qualified call says so.
    SpanProgramSet::clear();
}

std::uint32_t SpanProgramSet::getKind() const {
    return SPAN_PROGRAM_SET_KIND;
}

SpanProgramSet* SpanProgramSet::getSelf() {
    return this;
}

std::uint32_t SpanProgramSet::reservedQuery() const {
    return 0;
}

void SpanProgramSet::clear() {
    for (auto& record : m_records) record.reset();
    m_blob.clear();
    m_blob.shrink_to_fit();
    m_header = {};
    // The selection points into the records just freed, so it must go with them.
    m_selected = nullptr;
}

bool SpanProgramSet::load(InputStream& stream, std::uint32_t resourceType) {
    const std::uint32_t available = stream.remaining();
    if (available == 0) return false;

    if (resourceType == RES_TYPE_SPAN_PROGRAM) {
        // Slots fill in order and are emptied only all together, so no gap can hide a later record
        // from find.
        const auto slot = std::find(m_records.begin(), m_records.end(), nullptr);
        if (slot == m_records.end() || available > SPAN_PROGRAM_SIZE) return false;
        // The record is built in locals and moved into its slot last, so a failure leaves the set
        // as it was.
        std::vector<std::uint8_t> bytes(available);
        stream.read(bytes.data(), available);
        if (stream.hasError()) return false;
        std::unique_ptr<SpanProgram> program = SpanProgram::fromBytes(bytes);
        if (!program) return false;
        *slot = std::move(program);
        return true;
    }

    m_mode = SPAN_PROGRAM_SET_LOADED;
    stream.read(m_header.data(), SET_HEADER_BYTES);
    // Only the low 16 bits of the remaining length count: 0x10005 bytes left after the header give
    // a blob of 5.
    m_blob.assign(stream.remaining() & BLOB_LENGTH_MASK, 0);
    if (!m_blob.empty()) stream.read(m_blob.data(), static_cast<std::uint32_t>(m_blob.size()));
    if (stream.hasError()) {
        clear();
        return false;
    }
    return true;
}

bool SpanProgramSet::save(OutputStream& stream, std::uint32_t resourceType) const {
    if (resourceType == RES_TYPE_SPAN_PROGRAM) {
        if (m_selected == nullptr) return false;
        // These are the live bytes, including whatever a run has stored into its own record.
        stream.writeBytes(m_selected->bytes().data(), SPAN_PROGRAM_SIZE);
        return !stream.hasError();
    }
    stream.writeBytes(m_header.data(), SET_HEADER_BYTES);
    if (!m_blob.empty() && !stream.hasError()) {
        stream.writeBytes(m_blob.data(), static_cast<std::uint32_t>(m_blob.size()));
    }
    return !stream.hasError();
}

std::uint32_t SpanProgramSet::getMode() const {
    return m_mode;
}

bool SpanProgramSet::find(std::uint32_t dstFormat, std::uint32_t srcFormat, std::uint32_t key3,
                          std::uint32_t key4, std::int32_t key5, std::uint32_t key6) {
    // Dropped first, so a failed search does not leave the previous match selected.
    m_selected = nullptr;
    for (const auto& record : m_records) {
        if (!record) break;
        const SpanProgramHeader& h = record->header();
        if (h.dstFormat == dstFormat && h.srcFormat == srcFormat && h.key3 == key3 && h.key4 == key4 &&
            h.key5 == key5 && h.key6 == key6) {
            m_selected = record.get();
            return true;
        }
    }
    return false;
}

std::unique_ptr<SpanProgramSet> createSpanProgramSet(std::uint32_t kind) {
    if (kind != SPAN_PROGRAM_SET_KIND) return nullptr;
    return std::make_unique<SpanProgramSet>();
}
