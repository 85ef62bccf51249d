/*
 * Serves reads and skips from a block held in memory and goes to the file when that block runs
 * out. Opening or attaching sets the limit and the offset, from which available() tells whether a
 * request may start at all; readRaw then lets take move the bytes. A failure sets the error flag,
 * which makes available() give 0, so that later requests for bytes fail too until open or attach
 * succeeds.
 */
#include "core/io/file_input_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// A relative seek takes a signed offset; a step beyond its reach is beyond any file we read.
bool isSeekable(std::uint32_t n) {
    return n <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
}

}  // namespace

void FileInputStream::FileRelease::operator()(File* file) const {
    if (!m_ownsFile) return;
    // Without a file system the file is still deleted when owned goes out of scope, and its
    // destructor closes it.
    std::unique_ptr<File> owned(file);
    if (FileSystem* files = getFileSystem()) files->close(std::move(owned));
}

FileInputStream::~FileInputStream() {
    dropReadAhead();
}

bool FileInputStream::open(const char16_t* path) {
    reset();
    m_error = true;
    FileSystem* files = getFileSystem();
    if (path == nullptr || files == nullptr) return false;
    m_limit = files->fileSize(path);
    if (m_limit == 0) return false;
    std::unique_ptr<File> file = files->open(path, FILE_OPEN_READ);
    if (file == nullptr) return false;
    m_file = std::unique_ptr<File, FileRelease>(file.release(), FileRelease{true});
    m_error = false;
    return true;
}

bool FileInputStream::attach(File* file) {
    reset();
    m_error = true;
    if (file == nullptr) return false;
    const std::uint32_t start = file->tell();
    bool sought = file->seek(0, FILE_SEEK_END);
    m_limit = file->tell();
    // The seek stands before the && so that the caller's position is put back even when the seek
    // to the end failed.
    sought = file->seek(static_cast<std::int32_t>(start), FILE_SEEK_BEGIN) && sought;
    m_file = std::unique_ptr<File, FileRelease>(file, FileRelease{false});
    m_offset = start;
    m_error = !sought;
    return sought;
}

void FileInputStream::reset() {
    // Must come before m_file is released, since an attached file may have to be moved back first.
    dropReadAhead();
    InputStream::reset();
    m_file.reset();
    m_offset = 0;
}

std::uint32_t FileInputStream::available() {
    if (m_file == nullptr || m_error) return 0;
    // An attached file may stand past its end: with limit 100 and offset 120 the plain difference
    // would wrap to a huge count.
    return m_offset < m_limit ? m_limit - m_offset : 0;
}

void FileInputStream::skipRaw(std::uint32_t n) {
    if (n == 0) return;
    if (available() < n) {
        m_error = true;
        return;
    }
    const std::uint32_t ahead = aheadCount();
    if (n <= ahead) {
        m_aheadNext += n;
    } else {
        // The file stands past the read-ahead, so it moves by what the read-ahead does not cover.
        const std::uint32_t step = n - ahead;
        if (!isSeekable(step) || !m_file->seek(static_cast<std::int32_t>(step), FILE_SEEK_CURRENT)) {
            m_error = true;
            return;
        }
        m_aheadNext = m_aheadEnd = 0;
    }
    m_offset += n;
    m_error = false;
}

void FileInputStream::readRaw(void* buffer, std::uint32_t n) {
    if (buffer == nullptr || n == 0) return;
    m_error = !(available() >= n && take(static_cast<std::uint8_t*>(buffer), n));
    if (m_error) std::memset(buffer, 0, n);
}

bool FileInputStream::take(std::uint8_t* out, std::uint32_t n) {
    const std::uint32_t fromAhead = std::min(n, aheadCount());
    std::memcpy(out, m_ahead.data() + m_aheadNext, fromAhead);
    m_aheadNext += fromAhead;
    m_offset += fromAhead;
    out += fromAhead;
    n -= fromAhead;
    if (n == 0) return true;
    // The read-ahead is used up, so the file stands where the reader does.
    if (n >= kReadAheadSize) {
        const std::uint32_t read = m_file->read(out, n);
        m_offset += read;
        return read == n;
    }
    m_aheadNext = 0;
    // In a 10000-byte file, a first read of 10 loads 4096 bytes and leaves 4086 ahead. A read of
    // 5000 then takes those 4086, loads the next 4096 and takes 914 of them, which puts m_offset
    // at 5010.
    m_aheadEnd = m_file->read(m_ahead.data(), std::min(kReadAheadSize, m_limit - m_offset));
    if (m_aheadEnd < n) return false;
    std::memcpy(out, m_ahead.data(), n);
    m_aheadNext = n;
    m_offset += n;
    return true;
}

void FileInputStream::dropReadAhead() {
    const std::uint32_t ahead = aheadCount();
    m_aheadNext = m_aheadEnd = 0;
    // A file the stream opened is closed with it; the caller's own goes on from the reader's place.
    if (ahead == 0 || m_file == nullptr || m_file.get_deleter().m_ownsFile) return;
    // After one byte taken from a full block the file stands at 4096 with 4095 ahead, so it moves
    // back to 1.
    m_file->seek(-static_cast<std::int32_t>(ahead), FILE_SEEK_CURRENT);
}
