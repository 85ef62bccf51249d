// FileInputStream: reads a File (the archive, "properties.dat"), either one it opened itself and
// owns, or one the caller attached and keeps.
#pragma once

#include <cstdint>
#include <memory>

#include "core/io/file_system.h"
#include "core/io/input_stream.h"

class FileInputStream : public InputStream {
public:
    FileInputStream() = default;
    ~FileInputStream() override = default;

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

    std::unique_ptr<File, FileRelease> m_file;
};
