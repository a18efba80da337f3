// The record builder and read cursor: exact capacities, reads bounded by the
// prefix, impossible lengths, and fields of files of the other byte order.
#include <cstring>
#include <algorithm>
#include <vector>

#include "file_fixture.h"
#include "workfile/file/disk_buffer.h"
#include "workfile/file/work_io_file.h"

namespace {

void PutBE16(std::vector<unsigned char>& b, size_t at, int v) {
    b[at] = static_cast<unsigned char>(v >> 8);
    b[at + 1] = static_cast<unsigned char>(v);
}
void PutBE32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + static_cast<size_t>(k)] = static_cast<unsigned char>(v >> (24 - 8 * k));
}

// A one-page file written on a machine of the other byte order: header,
// an empty directory at 148, and the given record bytes at 178.
std::vector<unsigned char> BigEndianFile(const std::vector<unsigned char>& record) {
    std::vector<unsigned char> b(178, 0);
    std::memcpy(b.data(), "New Brenholt Workfile", 22);
    b[32] = 1;
    PutBE16(b, 34, 8);
    PutBE16(b, 36, 551);
    PutBE16(b, 70, 1);      // directory record: type 1
    PutBE32(b, 72, 112);    // total for no entries
    PutBE32(b, 80, 148);    // position
    PutBE32(b, 148, 1);     // first index
    PutBE32(b, 152, 0);     // last index: no entries
    PutBE16(b, 156, 82);
    // Grown first and copied in: GCC 12 misreads an insert at the end here
    // as a read out of bounds.
    b.resize(178 + record.size());
    std::copy(record.begin(), record.end(), b.begin() + 178);
    return b;
}

RecordHeader At(int32_t position, int32_t total, int32_t bulk) {
    RecordHeader header;
    header.type = 61;
    header.position = position;
    header.total = total;
    header.bulk = bulk;
    return header;
}

TEST_F(WorkfileFileTest, ABuilderWritesExactlyItsCapacityAndRefusesOneByteMore) {
    workIOFile file;
    ASSERT_TRUE(file.CreateForWrite(PathOf("b.wf1"), 1, false));
    diskBuffer exact(&file, 61, 6);
    exact.AppendInt(7);
    exact.AppendShort(-1);
    RecordHeader header;
    EXPECT_EQ(exact.Flush(&header, "xy", 2), 8);
    EXPECT_EQ(header.total, 8);
    EXPECT_EQ(header.bulk, 2);
    EXPECT_EQ(header.type, 61);

    diskBuffer tight(&file, 61, 4);
    tight.AppendInt(1);
    tight.AppendByte(1);
    EXPECT_EQ(ErrorCode(), kErrorRecordCapacity);
    EXPECT_STREQ(CurrentError().detail.c_str(),
                 "-  (5-4-1)   obType: 61\n\nPlease report this error message to HNS");
    ClearError();
}

TEST_F(WorkfileFileTest, ACursorReadsOnlyInsideItsPrefix) {
    std::vector<unsigned char> record = {1, 0, 0, 0, 9, 9};
    workIOFile file;
    ASSERT_TRUE(file.OpenForReadFromBytes("mem", BigEndianFile(record)));
    struct Case {
        int32_t total, bulk;
        int error;  // of the load, 0 when it loads
    } cases[] = {
        {6, 6, 0},                 // bulk only: nothing to read
        {100, 100, 0},             // prefix length 0
        {4, 6, kErrorRecordLength},  // bulk beyond the total
        {0x7FFFFFF0, 0, kErrorRecordLength},  // a prefix far beyond the file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        diskBuffer cursor(At(178, c.total, c.bulk), &file);
        EXPECT_EQ(ErrorCode(), c.error);
        ClearError();
        EXPECT_EQ(cursor.Capacity(), 0);
        cursor.ReadInt();
        EXPECT_EQ(ErrorCode(), kErrorRecordOverrun);
        ClearError();
    }
    diskBuffer four(At(178, 6, 2), &file);
    four.ReadShort();
    EXPECT_FALSE(ErrorPending());
    four.ReadInt();  // two bytes remain
    EXPECT_EQ(ErrorCode(), kErrorRecordOverrun);
    ClearError();
    EXPECT_EQ(four.Cursor(), 2);
}

TEST_F(WorkfileFileTest, FieldsOfTheOtherByteOrderAreReversedWhereTheyAreRead) {
    const std::vector<unsigned char> record = {0, 0, 0, 5, 0xAB, 0, 0, 0, 1, 0, 7};
    workIOFile file;
    ASSERT_TRUE(file.OpenForReadFromBytes("mem", BigEndianFile(record)));
    EXPECT_EQ(file.GetVersion(), 800551);
    diskBuffer cursor(At(178, 11, 0), &file);
    EXPECT_EQ(cursor.ReadInt(), 5);
    EXPECT_EQ(cursor.ReadByte(), 0xAB);
    // Times count from 1904 there: 1 second becomes 1 + 2,082,826,800.
    EXPECT_EQ(cursor.ReadTime(), 1u + 2082826800u);
    EXPECT_EQ(cursor.ReadShort(), 7);
    EXPECT_FALSE(ErrorPending());
}

}  // namespace
