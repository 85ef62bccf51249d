// FileInputStream: reads a File (the archive, "properties.dat"), either one it opened itself and
// owns, or one the caller attached and keeps. Small reads are served from a block read ahead, so
// that a reader taking a byte at a time costs one platform read per block.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/io/file_system.h"
#include "core/io/input_stream.h"

class FileInputStream : public InputStream {
public:
    FileInputStream() = default;
    // An attached file is handed back standing where the reader stopped.
    ~FileInputStream() override;

    // Opens the file for reading and owns it. An empty file fails as a missing one does.
    bool open(const char16_t* path);
    // Reads the caller's file from where it stands; the stream's size is the whole file's.
    bool attach(File* file);

    void reset() override;
    bool isOpen() override { return m_file != nullptr; }
    std::uint32_t available() override;
    void skipRaw(std::uint32_t n) override;
    void readRaw(void* buffer, std::uint32_t n) override;

private:
    // Closes the file through the file system when the stream opened it; an attached file stays
    // the caller's.
    struct FileRelease {
        bool m_ownsFile;
        void operator()(File* file) const;
    };

    // Bytes read ahead and not yet taken.
    std::uint32_t aheadCount() const { return m_aheadEnd - m_aheadNext; }
    // Serves n bytes, from the read-ahead first; false when the file delivered fewer.
    bool take(std::uint8_t* out, std::uint32_t n);
    // Forgets the read-ahead, moving an attached file back to where the reader stands.
    void dropReadAhead();

    // A read of a block or more goes straight to the file.
    static constexpr std::uint32_t kReadAheadSize = 4096;

    std::unique_ptr<File, FileRelease> m_file;
    // Where the reader stands in the file; the file itself stands aheadCount() bytes further on.
    std::uint32_t m_offset = 0;
    std::array<std::uint8_t, kReadAheadSize> m_ahead{};
    std::uint32_t m_aheadNext = 0;
    std::uint32_t m_aheadEnd = 0;
};
