#include "core/io/u32_table.h"

#include <new>

#include "core/io/input_stream.h"

bool U32Table::load(InputStream& stream) {
    m_items.reset();
    m_count = stream.readU16();
    if (m_count == 0) return !stream.hasError();
    m_items.reset(new (std::nothrow) std::uint32_t[m_count]());
    if (!m_items) {
        m_count = 0;
        return false;
    }
    // Past a failure every value would read as 0, which the array already holds.
    for (std::uint32_t i = 0; i < m_count && !stream.hasError(); ++i) m_items[i] = stream.readU32();
    return !stream.hasError();
}
