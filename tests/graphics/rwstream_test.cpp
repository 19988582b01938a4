// Read/write streams over memory and files, and the byte-order readers and
// writers over them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "capture.h"
#include "graphics.h"
#include "temp_dir.h"

namespace {

// Checks read/write streams over a memory block and over files, then the endian readers and
// writers on top of both. A stream is driven through its own function pointers, with the stream
// passed again as the first argument, and one position serves reads, writes and seeks, so the
// order of calls inside a test matters. The fixture opens a stream over ten bytes holding 1 to 10,
// so a byte's value is its offset plus one, and closes it afterwards. The other tests build their
// own streams, over stack memory or over files in a temporary directory.
class MemStream : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 10; ++i) block_[i] = static_cast<uint8_t>(i + 1);
        s_ = VURO_RWFromMem(block_, sizeof(block_));
        ASSERT_NE(s_, nullptr);
        ASSERT_EQ(s_->type, static_cast<uint32_t>(RWSTREAM_TYPE_MEM));
    }
    void TearDown() override {
        if (s_) {
            EXPECT_EQ(s_->close(s_), 0);
        }
    }
    uint8_t block_[10];
    ReadWriteStream* s_ = nullptr;
};

TEST_F(MemStream, SeeksAreClampedToTheBlock) {
    struct Case {
        int32_t offset, whence, expected;
    } cases[] = {
        {-5, SEEK_SET, 0}, {20, SEEK_SET, 10}, {3, SEEK_SET, 3}, {0, SEEK_CUR, 3},
        {4, SEEK_CUR, 7},  {-100, SEEK_CUR, 0}, {0, SEEK_END, 10}, {-4, SEEK_END, 6},
        {5, SEEK_END, 10}, {INT32_MIN, SEEK_END, 0}, {INT32_MAX, SEEK_SET, 10},
    };
    // All rows run on one stream, so a SEEK_CUR row starts where the row before it ended: 3, then
    // 3 + 0 = 3, then 3 + 4 = 7, then 7 - 100 clamped to 0.
    for (const Case& c : cases) {
        EXPECT_EQ(s_->seek(s_, c.offset, c.whence), c.expected) << c.offset << " " << c.whence;
    }
}

TEST_F(MemStream, ReadsMoveWholeObjectsAndStopAtTheEnd) {
    uint8_t buf[16] = {};
    ASSERT_EQ(s_->seek(s_, 0, SEEK_SET), 0);
    // Ten bytes hold two whole 4-byte objects, so 2 comes back, not 3, and the position stops at 8
    // with two bytes left over.
    EXPECT_EQ(s_->read(s_, buf, 4, 3), 2);
    EXPECT_EQ(s_->seek(s_, 0, SEEK_CUR), 8);
    EXPECT_FALSE(s_->eof(s_));
    EXPECT_EQ(buf[7], 8);
    EXPECT_EQ(buf[8], 0);  // the third object was not copied in part

    // With one-byte objects the two left over can be read; the count is again what was moved, not
    // what was asked for.
    EXPECT_EQ(s_->read(s_, buf, 1, 5), 2);
    EXPECT_EQ(buf[0], 9);
    EXPECT_EQ(buf[1], 10);
    EXPECT_TRUE(s_->eof(s_));
    EXPECT_EQ(s_->read(s_, buf, 1, 1), 0);
    EXPECT_EQ(VURO_RWgetc(s_), -1);

    // Sizes and counts below one move nothing.
    s_->seek(s_, 0, SEEK_SET);
    EXPECT_EQ(s_->read(s_, buf, 0, 4), 0);
    EXPECT_EQ(s_->read(s_, buf, 4, -1), 0);
    EXPECT_EQ(s_->read(s_, buf, -4, 2), 0);
    EXPECT_EQ(s_->seek(s_, 0, SEEK_CUR), 0);
}

TEST_F(MemStream, WritesFollowTheSameRule) {
    const uint8_t src[4] = {0xAA, 0xBB, 0xCC, 0xDD};
    s_->seek(s_, 7, SEEK_SET);
    // Three bytes are left from offset 7, so one 2-byte object fits and the second is dropped
    // whole: offset 9 keeps its 10.
    EXPECT_EQ(s_->write(s_, src, 2, 2), 1);
    EXPECT_EQ(block_[7], 0xAA);
    EXPECT_EQ(block_[8], 0xBB);
    EXPECT_EQ(block_[9], 10);
    // The position is now 9, and the single byte left cannot take a 2-byte object.
    EXPECT_EQ(s_->write(s_, src, 2, 1), 0);
}

TEST_F(MemStream, UnknownWhenceIsRefusedWithoutMoving) {
    s_->seek(s_, 4, SEEK_SET);
    OutputCapture out;
    EXPECT_EQ(s_->seek(s_, 1, 7), -1);
    EXPECT_EQ(out.Out(), "Unknown value for 'whence'\n");
    EXPECT_EQ(s_->seek(s_, 0, SEEK_CUR), 4);
}

TEST_F(MemStream, GetcTellsByte255FromTheEnd) {
    // 255 and -1 would be the same if the byte were returned as a signed char, so the last byte is
    // set to 0xFF to tell them apart.
    block_[9] = 0xFF;
    s_->seek(s_, -1, SEEK_END);
    EXPECT_EQ(VURO_RWgetc(s_), 255);
    EXPECT_EQ(VURO_RWgetc(s_), -1);
}

TEST(MemStreamSetUp, InPlaceStreamAndOddSizes) {
    uint8_t block[4] = {1, 2, 3, 4};
    ReadWriteStream area;
    VURO_InitMemRW(&area, block, 4);
    EXPECT_EQ(ReadBE32(&area), 0x01020304u);
    // Closing a stream in the caller's storage frees nothing (ASan would see it).
    EXPECT_EQ(area.close(&area), 0);

    // A negative size counts as an empty block: the end is at 0 and the stream is at its end
    // before any read.
    VURO_InitMemRW(&area, block, -3);
    EXPECT_EQ(area.seek(&area, 0, SEEK_END), 0);
    EXPECT_TRUE(area.eof(&area));

    ReadWriteStream* empty = VURO_RWFromMem(block, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(VURO_RWgetc(empty), -1);
    empty->close(empty);

    // No block holds nothing, whatever size comes with it.
    ReadWriteStream* none = VURO_RWFromMem(nullptr, 100);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(VURO_RWgetc(none), -1);
    EXPECT_TRUE(none->eof(none));
    none->close(none);

    // A bare allocated stream is tied to no source yet, so it goes back through VURO_FreeRW and
    // not through close.
    ReadWriteStream* fresh = VURO_AllocRW();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->type, static_cast<uint32_t>(RWSTREAM_TYPE_NONE));
    VURO_FreeRW(fresh);
}

TEST(ByteOrder, ReadersAndWritersOverMemory) {
    uint8_t block[16] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    ReadWriteStream s;
    // Only 8 of the 16 bytes are given to the stream; that size, not the array's, is the end that
    // the short read below runs into.
    VURO_InitMemRW(&s, block, 8);
    EXPECT_EQ(ReadBE32(&s), 0x01020304u);
    s.seek(&s, 0, SEEK_SET);
    EXPECT_EQ(ReadLE32(&s), 0x04030201u);
    s.seek(&s, 0, SEEK_SET);
    // The two reads follow each other without a seek: bytes 01 02 low byte first give 0x0201, then
    // 03 04 high byte first give 0x0304.
    EXPECT_EQ(ReadLE16(&s), 0x0201u);
    EXPECT_EQ(ReadBE16(&s), 0x0304u);
    s.seek(&s, 0, SEEK_SET);
    EXPECT_EQ(ReadLE64(&s), 0x0807060504030201ull);
    s.seek(&s, 0, SEEK_SET);
    EXPECT_EQ(ReadBE64(&s), 0x0102030405060708ull);

    // A value is read whole or not at all: at 6 of 8 bytes a 32-bit read gives 0
    // and leaves the position alone.
    s.seek(&s, 6, SEEK_SET);
    EXPECT_EQ(ReadLE32(&s), 0u);
    EXPECT_EQ(s.seek(&s, 0, SEEK_CUR), 6);
    EXPECT_EQ(ReadLE16(&s), 0x0807u);

    // Setting the stream up again puts it back at offset 0. The four writes take 2 + 2 + 4 + 8 =
    // 16 bytes and fill the block exactly, which is why the next write returns 0.
    VURO_InitMemRW(&s, block, 16);
    EXPECT_EQ(WriteBE16(&s, 0xA1B2), 1);
    EXPECT_EQ(WriteLE16(&s, 0xA1B2), 1);
    EXPECT_EQ(WriteBE32(&s, 0xC1C2C3C4), 1);
    EXPECT_EQ(WriteLE64(&s, 0x1122334455667788ull), 1);
    const uint8_t expected[16] = {0xA1, 0xB2, 0xB2, 0xA1, 0xC1, 0xC2, 0xC3, 0xC4,
                                  0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
    EXPECT_EQ(std::memcmp(block, expected, 16), 0);
    EXPECT_EQ(WriteLE32(&s, 1), 0);  // full
    s.seek(&s, 8, SEEK_SET);
    EXPECT_EQ(WriteBE64(&s, 0x1122334455667788ull), 1);
    EXPECT_EQ(block[8], 0x11);
    EXPECT_EQ(block[15], 0x88);
    s.seek(&s, 12, SEEK_SET);
    EXPECT_EQ(WriteLE32(&s, 0xDEADBEEF), 1);
    s.seek(&s, 12, SEEK_SET);
    EXPECT_EQ(ReadLE32(&s), 0xDEADBEEFu);
}

TEST(FileStream, OpensReadsSeeksAndCloses) {
    TempDir dir;
    std::string path = dir.Write("data.bin", std::string("\x01\x02\x03\x04\x05", 5));
    ReadWriteStream* s = VURO_RWFromFile(path.c_str(), "rb");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->type, static_cast<uint32_t>(RWSTREAM_TYPE_FILE));
    EXPECT_EQ(s->file.autoclose, 1);
    EXPECT_EQ(ReadLE32(s), 0x04030201u);
    // The end is at 5, so -2 lands on offset 3, whose byte is 4.
    EXPECT_EQ(s->seek(s, -2, SEEK_END), 3);
    EXPECT_EQ(VURO_RWgetc(s), 4);
    EXPECT_EQ(VURO_RWgetc(s), 5);
    EXPECT_EQ(VURO_RWgetc(s), -1);
    EXPECT_TRUE(s->eof(s));
    // A memory stream clamps such a seek to 0; a file stream reports the failure instead.
    EXPECT_EQ(s->seek(s, -10, SEEK_SET), -1);  // refused by the standard library
    EXPECT_EQ(s->close(s), 0);
}

TEST(FileStream, MissingFileSaysSo) {
    OutputCapture out;
    EXPECT_EQ(VURO_RWFromFile("/nonexistent/picture.bmp", "rb"), nullptr);
    EXPECT_EQ(out.Out(), "Couldn't open /nonexistent/picture.bmp\n");
}

TEST(FileStream, AutocloseDecidesWhoClosesTheFile) {
    TempDir dir;
    std::string path = dir.Write("data.bin", "abc");
    FILE* fp = std::fopen(path.c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    // With autoclose 0 the stream only borrows the file. If close shut it as well, the fgetc below
    // would use a closed FILE.
    ReadWriteStream* s = VURO_RWFromFP(fp, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(VURO_RWgetc(s), 'a');
    s->close(s);
    // Still open: the caller's file goes on where the stream left it.
    EXPECT_EQ(std::fgetc(fp), 'b');
    std::fclose(fp);
    EXPECT_EQ(VURO_RWFromFP(nullptr, 1), nullptr);
}

TEST(FileStream, LittleEndianFileReadersAndWriters) {
    TempDir dir;
    std::string path = dir.File("le.bin");
    FILE* fp = std::fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    // These helpers take a FILE directly, without a stream. The low byte goes first, so 0x1234 is
    // stored as 34 12.
    EXPECT_EQ(WriteLE16ToFile(fp, 0x1234), 1);
    EXPECT_EQ(WriteLE32ToFile(fp, 0x89ABCDEF), 1);
    // Closing flushes the buffered bytes; before that the file read back by path could be short.
    std::fclose(fp);
    EXPECT_EQ(TempDir::Read(path), std::string("\x34\x12\xEF\xCD\xAB\x89", 6));

    fp = std::fopen(path.c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(ReadLE16FromFile(fp), 0x1234u);
    EXPECT_EQ(ReadLE32FromFile(fp), 0x89ABCDEFu);
    EXPECT_EQ(ReadLE32FromFile(fp), 0u);  // at the end
    std::fclose(fp);

    // A stream in write mode over a file.
    ReadWriteStream* s = VURO_RWFromFile(path.c_str(), "wb");
    // Mode "wb" empties the six-byte file first, so exactly the four new bytes are expected at the
    // end.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(WriteBE32(s, 0x01020304), 1);
    s->close(s);
    EXPECT_EQ(TempDir::Read(path), std::string("\x01\x02\x03\x04", 4));
}

}  // namespace
