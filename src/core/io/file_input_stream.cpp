#include "core/io/file_input_stream.h"

#include <cstring>
#include <limits>
#include <utility>

void FileInputStream::FileRelease::operator()(File* file) const {
    if (!m_ownsFile) return;
    std::unique_ptr<File> owned(file);
    if (FileSystem* files = getFileSystem()) files->close(std::move(owned));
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
    sought = file->seek(static_cast<std::int32_t>(start), FILE_SEEK_BEGIN) && sought;
    m_file = std::unique_ptr<File, FileRelease>(file, FileRelease{false});
    m_error = !sought;
    return sought;
}

void FileInputStream::reset() {
    InputStream::reset();
    m_file.reset();
}

std::uint32_t FileInputStream::available() {
    if (m_file == nullptr || m_error) return 0;
    const std::uint32_t position = m_file->tell();
    return position < m_limit ? m_limit - position : 0;
}

void FileInputStream::skipRaw(std::uint32_t n) {
    if (n == 0) return;
    // A relative seek takes a signed offset; a skip beyond its reach is beyond any file we read.
    const bool reachable = n <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    m_error =
        !(reachable && available() >= n && m_file->seek(static_cast<std::int32_t>(n), FILE_SEEK_CURRENT));
}

void FileInputStream::readRaw(void* buffer, std::uint32_t n) {
    if (buffer == nullptr || n == 0) return;
    m_error = !(available() >= n && m_file->read(buffer, n) == n);
    if (m_error) std::memset(buffer, 0, n);
}
