// An archive over the fake platform's files, with the engine it finds its file system through,
// for the tests of the archive, its banks and the packed content.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/io/file_fixture.h"
#include "core/io/input_stream.h"
#include "core/resources/archive.h"

// What a reader of one entry or bank item gets.
struct EntryRead {
    bool opened = false;
    bool error = false;  // the window's error flag after reading it to its end
    Bytes bytes;

    bool operator==(const Bytes& expected) const { return opened && !error && bytes == expected; }
};

inline std::ostream& operator<<(std::ostream& out, const EntryRead& read) {
    if (!read.opened) return out << "(not opened)";
    out << (read.error ? "(error) " : "") << read.bytes.size() << " bytes:";
    for (std::uint8_t byte : read.bytes) out << ' ' << static_cast<int>(byte);
    return out;
}

class ArchiveTest : public FileTest {
protected:
    static constexpr char16_t kArchivePath[] = u"tessak.big";

    void TearDown() override {
        m_archive.close();
        FileTest::TearDown();
    }

    bool openArchive(const Bytes& bytes) {
        m_platform.files.putFile(kArchivePath, bytes);
        return m_archive.open(kArchivePath);
    }

    EntryRead read(std::uint32_t id) {
        EntryRead result;
        InputStream window;
        result.opened = m_archive.openResource(id, window);
        if (!result.opened) return result;
        result.bytes.resize(window.remaining());
        window.read(result.bytes.data(), static_cast<std::uint32_t>(result.bytes.size()));
        result.error = window.hasError();
        return result;
    }

    static Bytes utf16(const std::u16string& text) {
        Bytes out;
        for (char16_t unit : text) {
            out.push_back(static_cast<std::uint8_t>(unit));
            out.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
        return out;
    }

    ResourceArchive m_archive;
};
