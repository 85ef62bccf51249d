/*
 * Runs FileInputStream over the fake platform's files, both when it opens a file itself and when
 * it is attached to one the test owns. The two differ in what happens at the end: an opened file
 * is closed by the stream, an attached one stays open and is repositioned to where the reader
 * stopped. The fake's counters for handles, reads and position calls show the effects that the
 * returned bytes cannot.
 */
#include "core/io/file_input_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "core/io/file_fixture.h"

namespace {

using FileInputStreamTest = FileTest;

// A file long enough for several blocks of read-ahead, no two neighbouring bytes alike.
Bytes longContent(std::size_t size) {
    Bytes bytes;
    // The i >> 8 term keeps one 256-byte stretch from repeating the next, so data taken from the
    // wrong block shows up: offset 0 holds 0, offset 256 holds 1.
    for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7 + (i >> 8)));
    return bytes;
}

TEST_F(FileInputStreamTest, OpensOwnsAndReads) {
    m_platform.files.putFile(u"properties.dat", Bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06});
    FileInputStream stream;
    ASSERT_TRUE(stream.open(u"properties.dat"));
    EXPECT_TRUE(stream.isOpen());
    EXPECT_EQ(stream.remaining(), 6u);
    stream.skip(1);
    // The skip passed 01, so 02 03 04 05 are read low byte first and only 06 is left.
    EXPECT_EQ(stream.readU32(), 0x05040302u);
    EXPECT_EQ(stream.remaining(), 1u);

    std::uint8_t two[2] = {9, 9};
    // Two bytes are asked for with one left. The whole request fails, so even the byte that was
    // there comes back as zero.
    stream.read(two, 2);
    EXPECT_TRUE(stream.hasError());
    EXPECT_EQ(two[0], 0);
    EXPECT_EQ(two[1], 0);
    EXPECT_EQ(stream.readU8(), 0) << "the flag sticks";

    stream.reset();
    EXPECT_FALSE(stream.isOpen());
    EXPECT_EQ(m_platform.files.openHandles(), 0) << "the stream closed the file it opened";
}

TEST_F(FileInputStreamTest, EmptyMissingAndUnopenableFilesFail) {
    m_platform.files.putFile(u"empty.dat", Bytes{});
    m_platform.files.putFile(u"locked.dat", Bytes{1});
    m_platform.files.failOn(fake::FileOp::Open, u"locked.dat");
    for (const char16_t* path :
         {u"empty.dat", u"missing.dat", u"locked.dat", static_cast<const char16_t*>(nullptr)}) {
        FileInputStream stream;
        EXPECT_FALSE(stream.open(path));
        EXPECT_TRUE(stream.hasError());
        EXPECT_FALSE(stream.isOpen());
    }
    EXPECT_EQ(m_platform.files.openHandles(), 0);
}

TEST_F(FileInputStreamTest, AttachReadsOnFromWhereTheFileStandsAndLeavesItOpen) {
    m_platform.files.putFile(u"tessak.big", Bytes{10, 20, 30, 40});
    std::unique_ptr<File> file = getFileSystem()->open(u"tessak.big", FILE_OPEN_READ);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->seek(2, FILE_SEEK_BEGIN));
    {
        FileInputStream stream;
        ASSERT_TRUE(stream.attach(file.get()));
        EXPECT_EQ(stream.remaining(), 2u);
        EXPECT_EQ(stream.readU8(), 30);
    }
    EXPECT_TRUE(file->isOpen());
    // The seek to 2 plus one byte read makes 3; read-ahead must not show in the file's position
    // once the stream is gone.
    EXPECT_EQ(file->tell(), 3u);

    FileInputStream stream;
    EXPECT_FALSE(stream.attach(nullptr));
    EXPECT_TRUE(stream.hasError());
}

TEST_F(FileInputStreamTest, ReadsAndSkipsOfEverySizeSeeTheFileAsItIs) {
    const Bytes content = longContent(30000);
    m_platform.files.putFile(u"tessak.big", content);
    std::unique_ptr<File> file = getFileSystem()->open(u"tessak.big", FILE_OPEN_READ);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->seek(3, FILE_SEEK_BEGIN));
    FileInputStream stream;
    ASSERT_TRUE(stream.attach(file.get()));

    // Negative counts skip. The sizes run over block ends, past the block just read and beyond a
    // whole block, each from wherever the one before left off.
    const std::int32_t steps[] = {1, 4090, 4, 5, -3, 2, -5000, 1, 9000, 7, -4089, 4096, 1, -1, 3};
    // Expected absolute file position, kept apart from the stream. It starts at 3 because the file
    // was moved there before attaching.
    std::size_t at = 3;
    for (const std::int32_t step : steps) {
        SCOPED_TRACE("at " + std::to_string(at) + ", step " + std::to_string(step));
        if (step < 0) {
            stream.skip(static_cast<std::uint32_t>(-step));
            at += static_cast<std::size_t>(-step);
        } else {
            // The filler makes bytes that the read left untouched stand out in the comparison.
            Bytes read(static_cast<std::size_t>(step), 0xee);
            stream.read(read.data(), static_cast<std::uint32_t>(step));
            EXPECT_EQ(read, Bytes(content.begin() + static_cast<std::ptrdiff_t>(at),
                                  content.begin() + static_cast<std::ptrdiff_t>(at) + step));
            at += static_cast<std::size_t>(step);
        }
        ASSERT_FALSE(stream.hasError());
        EXPECT_EQ(stream.remaining(), content.size() - at);
    }

    // Given back, the file stands where the reader stopped, whatever was read ahead of it.
    stream.reset();
    EXPECT_EQ(file->tell(), at);
    ASSERT_TRUE(stream.attach(file.get()));
    EXPECT_EQ(stream.readU16(), content[at] | content[at + 1] << 8);
    // The two bytes just read and this skip leave exactly one byte. The steps end at 26306 of
    // 30000, so 3691 are skipped here.
    stream.skip(static_cast<std::uint32_t>(content.size() - at - 3));
    EXPECT_EQ(stream.readU8(), content.back());
    EXPECT_EQ(stream.remaining(), 0u);
    EXPECT_EQ(stream.readU8(), 0);
    EXPECT_TRUE(stream.hasError());
}

TEST_F(FileInputStreamTest, ByteAtATimeReadsTakeTheFileInBlocks) {
    const Bytes content = longContent(64 * 1024);
    m_platform.files.putFile(u"properties.dat", content);
    FileInputStream stream;
    ASSERT_TRUE(stream.open(u"properties.dat"));
    // Both counters are sampled after open(), so the calls that opening needs are not charged to
    // the reading.
    const int readsBefore = m_platform.files.reads();
    const int positionCallsBefore = m_platform.files.positionCalls();
    Bytes read;
    while (stream.remaining() > 0) read.push_back(stream.readU8());
    EXPECT_FALSE(stream.hasError());
    EXPECT_EQ(read, content);
    // At most 64 file reads may serve 65536 single-byte reads. The loop also asks for remaining()
    // before each byte, and that must not query the file's position.
    EXPECT_LE(m_platform.files.reads() - readsBefore, static_cast<int>(content.size() / 1024));
    EXPECT_EQ(m_platform.files.positionCalls() - positionCallsBefore, 0);
}

}  // namespace
