// The record builder and read cursor: exact capacities, reads bounded by the
// prefix, impossible lengths, and fields of files of the other byte order;
// the sink of an object's own record, and records that hold objects while
// no object factory is registered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/files/disk_buffer.h"
#include "core/files/object_record_access.h"
#include "core/files/record_types.h"
#include "core/files/work_io_file.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "support/scoped_home.h"
#include "support/scoped_hook.h"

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

class RecordStreamTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
    std::string PathOf(const char* name) const { return home_.Root() + "/" + name; }

private:
    ScopedHome home_;
};

RecordHeader At(int32_t position, int32_t total, int32_t bulk) {
    RecordHeader header;
    header.type = 61;
    header.position = position;
    header.total = total;
    header.bulk = bulk;
    return header;
}

TEST_F(RecordStreamTest, ABuilderWritesExactlyItsCapacityAndRefusesOneByteMore) {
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

// The writer gathers small writes before they reach the file: records of
// every size (small ones gathered, one past the gathering size written
// straight), a read of an earlier record while writing and the page header
// rewritten in place at the end must leave every byte where it was put.
TEST_F(RecordStreamTest, GatheredSmallWritesLandWhereTheyWereWritten) {
    const std::string path = PathOf("gathered.wf1");
    workIOFile file;
    ASSERT_TRUE(file.CreateForWrite(path, 1, false));
    struct Written {
        RecordHeader header;
        std::vector<unsigned char> bytes;
    };
    std::vector<Written> records;
    for (int k = 0; k < 3000; ++k) {
        Written record;
        const size_t size = k == 1500 ? 300000 : static_cast<size_t>(1 + k % 97);
        for (size_t i = 0; i < size; ++i) record.bytes.push_back(static_cast<unsigned char>(k * 31 + i * 7));
        const size_t split = size / 3;
        ASSERT_GT(file.WriteRecord(&record.header, 7, record.bytes.data(), static_cast<int64_t>(split),
                                   record.bytes.data() + split, static_cast<int64_t>(size - split)),
                  0);
        records.push_back(std::move(record));
        if (k == 2000) {
            std::vector<unsigned char> back(records[1999].bytes.size());
            ASSERT_TRUE(file.ReadAt(records[1999].header.position, back.data(), static_cast<int64_t>(back.size())));
            EXPECT_EQ(back, records[1999].bytes);
        }
    }
    file.SetLastPage(true);
    ASSERT_TRUE(file.EndPage());
    const int64_t end = file.LargestPosition();
    ASSERT_TRUE(file.Finish(false)) << ErrorCode();

    std::FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::vector<unsigned char> bytes;
    for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(in);
    ASSERT_EQ(static_cast<int64_t>(bytes.size()), end);
    for (size_t k = 0; k < records.size(); ++k) {
        const Written& record = records[k];
        ASSERT_LE(record.header.position + record.bytes.size(), bytes.size()) << k;
        EXPECT_TRUE(std::equal(record.bytes.begin(), record.bytes.end(), bytes.begin() + record.header.position))
            << "record " << k;
    }
    // The header rewritten at the end names the file as a workfile.
    EXPECT_EQ(std::memcmp(bytes.data(), "New", 3), 0);
}

TEST_F(RecordStreamTest, ACursorReadsOnlyInsideItsPrefix) {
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

TEST_F(RecordStreamTest, FieldsOfTheOtherByteOrderAreReversedWhereTheyAreRead) {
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

// An object's record, laid out whole, goes to the file split as its type
// stores it: texts all bulk, the numeric matrices a 22-byte shape prefix
// (all of a shorter record), every other type all prefix.
TEST_F(RecordStreamTest, ASinkWritesAnObjectsRecordSplitAsItsTypeStoresIt) {
    struct Case {
        int type;
        int length;
        int bulk;
    } cases[] = {
        {kRecordString, 6, 6}, {kRecordCommand, 6, 6}, {kRecordDoubleArray, 16, 16},
        {kRecordMatrix, 30, 8}, {kRecordVector, 20, 0},  {kRecordScalar, 8, 0},
        {kRecordText, 11, 0},
    };
    workIOFile file;
    ASSERT_TRUE(file.CreateForWrite(PathOf("sink.wf1"), 1, false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::vector<unsigned char> bytes(static_cast<size_t>(c.length));
        for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<unsigned char>(k + 1);
        const int64_t position = file.EndOfStream();
        diskBuffer sink(diskBuffer::Sink{}, &file);
        EXPECT_EQ(sink.WriteRecord(c.type, bytes.data(), c.length), c.length);
        EXPECT_EQ(sink.written.type, c.type);
        EXPECT_EQ(sink.written.total, c.length);
        EXPECT_EQ(sink.written.bulk, c.bulk);
        EXPECT_EQ(sink.written.position, position);
        std::vector<unsigned char> back(bytes.size());
        ASSERT_TRUE(file.ReadAt(position, back.data(), c.length));
        EXPECT_EQ(back, bytes);
    }
    // An empty record writes nothing; with an error pending nothing is
    // written either and the error stays.
    diskBuffer sink(diskBuffer::Sink{}, &file);
    const int64_t end = file.EndOfStream();
    EXPECT_EQ(sink.WriteRecord(kRecordString, "", 0), 0);
    EXPECT_TRUE(sink.written.IsEmpty());
    SetError(kErrorNearSingular);
    EXPECT_EQ(sink.WriteRecord(kRecordScalar, "12345678", 8), 0);
    EXPECT_EQ(ErrorCode(), kErrorNearSingular);
    ClearError();
    EXPECT_EQ(file.EndOfStream(), end);
}

// Without the workfile layer's factory a record can hold no object: writing
// or reading one is error 590, and nothing is appended or written for it.
TEST_F(RecordStreamTest, WithoutAnObjectFactoryARecordsObjectIsRefused) {
    ScopedHook<RegisterObjectRecordAccess, GetObjectRecordAccess> noFactory(ObjectRecordAccess{});
    workIOFile file;
    ASSERT_TRUE(file.CreateForWrite(PathOf("held.wf1"), 1, false));
    const int64_t end = file.EndOfStream();
    vstring text("held");
    diskBuffer owner(&file, kRecordModel, kRecordHeaderBytes);
    EXPECT_TRUE(owner.AppendObjectRecord(&text).IsEmpty());
    EXPECT_EQ(ErrorCode(), kErrorNoRecordHook);
    ClearError();
    EXPECT_EQ(owner.Cursor(), 0);
    EXPECT_EQ(file.EndOfStream(), end);

    // A header naming a record is refused the same way; an empty one is no
    // object and no error.
    diskBuffer holder(&file, kRecordModel, 2 * kRecordHeaderBytes);
    EXPECT_EQ(holder.AppendStringRecord("held").type, kRecordString);
    holder.AppendRecordRef(RecordHeader());
    RecordHeader written;
    ASSERT_GT(holder.Flush(&written, nullptr, 0), 0);
    diskBuffer prefix(written, &file);
    EXPECT_EQ(prefix.ReadObjectRecord(), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNoRecordHook);
    ClearError();
    EXPECT_EQ(prefix.ReadObjectRecord(), nullptr);
    EXPECT_FALSE(ErrorPending());
}

}  // namespace
