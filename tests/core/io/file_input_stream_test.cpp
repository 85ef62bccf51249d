#include "core/io/file_input_stream.h"

#include <gtest/gtest.h>

#include "core/io/file_fixture.h"

namespace {

using FileInputStreamTest = FileTest;

TEST_F(FileInputStreamTest, OpensOwnsAndReads) {
    m_platform.files.putFile(u"properties.dat", Bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06});
    FileInputStream stream;
    ASSERT_TRUE(stream.open(u"properties.dat"));
    EXPECT_TRUE(stream.isOpen());
    EXPECT_EQ(stream.remaining(), 6u);
    stream.skip(1);
    EXPECT_EQ(stream.readU32(), 0x05040302u);
    EXPECT_EQ(stream.remaining(), 1u);

    std::uint8_t two[2] = {9, 9};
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
    EXPECT_EQ(file->tell(), 3u);

    FileInputStream stream;
    EXPECT_FALSE(stream.attach(nullptr));
    EXPECT_TRUE(stream.hasError());
}

}  // namespace
