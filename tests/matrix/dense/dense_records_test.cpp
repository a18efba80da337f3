// Dense-array records written into a record stream in memory and read
// back from it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "matrix/dense/dense_views.h"
#include "support/memory_record.h"

namespace {

// Writes dense vectors and matrices as records into a memory buffer, checks the bytes, and reads
// them back into new views. The tests share one record member: a write leaves just its own bytes
// there, and the cursor then reads them from the start. Other tests load hand-made bytes, so that
// the reader is checked independently of the writer. Error state outlives a call and blocks
// further reading and writing, which is why it is cleared around the tests and between refused
// records.
class DenseRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
    MemoryRecord record_;
};

// The 16-byte header followed by 32-bit little-endian dimension fields.
std::vector<unsigned char> Prefix(int dims, int packed, int type, int bits, std::vector<int> fields) {
    // The header uses byte 0 for the number of dimensions, 1 for the packed flag, 2 for the
    // element type and 4 for the element width in bits; the other bytes are zero.
    std::vector<unsigned char> p = {static_cast<unsigned char>(dims), static_cast<unsigned char>(packed),
                                    static_cast<unsigned char>(type), 0, static_cast<unsigned char>(bits), 0,
                                    0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The lowest byte goes first, so 300 becomes 2C 01 00 00. The cast to unsigned gives a
    // negative field its two's complement bytes: -3 becomes FD FF FF FF.
    for (int f : fields)
        for (int k = 0; k < 4; ++k) p.push_back(static_cast<unsigned char>(static_cast<unsigned>(f) >> (8 * k)));
    return p;
}

TEST_F(DenseRecordsTest, EveryViewWritesItsLayoutAndReadsBack) {
    IntVector ints;
    ints.Allocate(3);
    ints[0] = 1;
    ints[1] = -2;
    ints[2] = 300;
    // The returned length counts the prefix as well as the elements: 16 + 4 + 3 * 4 = 32 bytes.
    const int intsLength = ints.WriteRecord(record_.Sink());
    ASSERT_EQ(intsLength, static_cast<int>(record_.Bytes().size()));
    EXPECT_EQ(63, record_.Type());
    std::vector<unsigned char> expected = Prefix(1, 0, 2, 32, {3});
    for (unsigned char b : {1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0x2C, 1, 0, 0}) expected.push_back(b);
    EXPECT_EQ(expected, record_.Bytes());
    IntVector intsBack;
    // The target was never allocated; reading gives it its length.
    ASSERT_TRUE(intsBack.ReadRecord(record_.Cursor()));
    ASSERT_EQ(3, intsBack.length);
    EXPECT_EQ(-2, intsBack[1]);
    EXPECT_EQ(300, intsBack[2]);

    RealMatrix m;
    m.Allocate(2, 3);
    for (int k = 0; k < 6; ++k) m.data[k] = k + 0.5;
    const int mLength = m.WriteRecord(record_.Sink());
    ASSERT_EQ(mLength, static_cast<int>(record_.Bytes().size()));
    // Two dimension fields make the prefix 16 + 2 * 4 = 24 bytes, and six doubles take 48.
    EXPECT_EQ(24u + 48u, record_.Bytes().size());
    const std::vector<unsigned char>& written = record_.Bytes();
    EXPECT_EQ(Prefix(2, 0, 5, 64, {2, 3}), std::vector<unsigned char>(written.begin(), written.begin() + 24));
    RealMatrix back;
    ASSERT_TRUE(back.ReadRecord(record_.Cursor()));
    ASSERT_EQ(2, back.rows);
    ASSERT_EQ(3, back.columns);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(k + 0.5, back.data[k]);

    // A row of a matrix has a stride: it is written as its elements.
    RealVector row = m.Row(1);
    // Row 1 consists of data[1], data[3] and data[5], that is 1.5, 3.5 and 5.5. Copying three
    // adjacent doubles from its start would give 1.5, 2.5, 3.5 instead.
    const int rowLength = row.WriteRecord(record_.Sink());
    ASSERT_EQ(rowLength, static_cast<int>(record_.Bytes().size()));
    RealVector rowBack;
    ASSERT_TRUE(rowBack.ReadRecord(record_.Cursor()));
    ASSERT_EQ(3, rowBack.length);
    EXPECT_EQ(1.5, rowBack[0]);
    EXPECT_EQ(5.5, rowBack[2]);

    PackedSymMatrix s;
    s.Allocate(3);
    for (int k = 0; k < 6; ++k) s.data[k] = 10 + k;
    const int sLength = s.WriteRecord(record_.Sink());
    ASSERT_EQ(sLength, static_cast<int>(record_.Bytes().size()));
    // An order 3 matrix stores 6 elements, not 9, yet its prefix still has two dimension fields.
    EXPECT_EQ(24u + 48u, record_.Bytes().size());
    // The second dimension field is not consulted.
    record_.Bytes()[20] = 99;
    PackedSymMatrix sBack;
    // The order comes from the first field, at byte 16. The 99 put into byte 20 must neither
    // change it nor make the read fail.
    ASSERT_TRUE(sBack.ReadRecord(record_.Cursor()));
    ASSERT_EQ(3, sBack.order);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(10 + k, sBack.data[k]);
}

TEST_F(DenseRecordsTest, EmptyVectorHasOnlyItsPrefix) {
    IntVector empty;
    const int emptyLength = empty.WriteRecord(record_.Sink());
    ASSERT_EQ(emptyLength, static_cast<int>(record_.Bytes().size()));
    EXPECT_EQ(20u, record_.Bytes().size());
    IntVector back;
    // Four elements beforehand distinguish a read that sets the length to 0 from one that leaves
    // the vector alone.
    back.Allocate(4);
    ASSERT_TRUE(back.ReadRecord(record_.Cursor()));
    EXPECT_EQ(0, back.length);
}

TEST_F(DenseRecordsTest, ValuesAreLittleEndianWhateverTheMachine) {
    // 1.0 and -2.5 as little-endian doubles.
    std::vector<unsigned char> bytes = Prefix(1, 0, 5, 64, {2});
    // Writing these bytes by hand means that a writer and reader sharing the same wrong byte order
    // could not pass together. The second value is C004000000000000 in hexadecimal, lowest byte
    // first.
    for (unsigned char b : {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0x04, 0xC0}) bytes.push_back(b);
    record_.Load(bytes);
    RealVector v;
    ASSERT_TRUE(v.ReadRecord(record_.Cursor()));
    ASSERT_EQ(2, v.length);
    EXPECT_EQ(1.0, v[0]);
    EXPECT_EQ(-2.5, v[1]);
}

TEST_F(DenseRecordsTest, RefusesRecordsOfAnotherKindOrLength) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        int error;
    };
    // A million doubles would need 8,000,000 bytes. The length has to be checked against the bytes
    // at hand before the target is resized, or v would not keep its two elements.
    std::vector<unsigned char> shortBulk = Prefix(1, 0, 5, 64, {1000000});
    shortBulk.resize(shortBulk.size() + 16);  // two doubles where a million are announced
    // The length is 0 and the other header fields are valid for a real vector, so the byte at
    // offset 10 alone causes the refusal.
    std::vector<unsigned char> reserved = Prefix(1, 0, 5, 64, {0});
    reserved[10] = 1;
    const Case cases[] = {
        {"element type 4", Prefix(1, 0, 4, 64, {0}), kErrorInternal},
        {"a matrix record", Prefix(2, 0, 5, 64, {1, 1}), kErrorInternal},
        {"a non-zero reserved field", reserved, 500},
        {"a negative length", Prefix(1, 0, 5, 64, {-3}), kErrorInternal},
        {"more elements than bytes", shortBulk, 47},
        {"a truncated prefix", std::vector<unsigned char>(10, 0), kErrorFileRead},
    };
    for (const Case& c : cases) {
        record_.Load(c.bytes);
        RealVector v;
        // The vector starts with known contents so that a refused read can be seen to leave both
        // length and values as they were.
        v.Allocate(2);
        v[0] = 7;
        v[1] = 8;
        EXPECT_FALSE(v.ReadRecord(record_.Cursor())) << c.what;
        EXPECT_EQ(c.error, ErrorCode()) << c.what;
        ASSERT_EQ(2, v.length) << c.what;  // untouched
        EXPECT_EQ(7, v[0]);
        // Without this the next read would be refused because of the pending error, and the code
        // of the previous case would still be there.
        ClearError();
    }
    // A matrix record is refused by the integer reader.
    RealMatrix m;
    m.Allocate(1, 1);
    m(0, 0) = 1;
    const int mLength = m.WriteRecord(record_.Sink());
    ASSERT_EQ(mLength, static_cast<int>(record_.Bytes().size()));
    IntVector ints;
    // The record differs from an integer vector in the number of dimensions, 2 against 1, and in
    // the element type, 5 against 2.
    EXPECT_FALSE(ints.ReadRecord(record_.Cursor()));
    EXPECT_EQ(kErrorInternal, ErrorCode());
}

TEST_F(DenseRecordsTest, NothingHappensWhileAnErrorIsPending) {
    SetError(kErrorNearSingular);
    RealVector v;
    v.Allocate(1);
    // The buffer is emptied so that the check after the write shows that not even a prefix was
    // added.
    record_.Bytes().clear();
    EXPECT_EQ(0, v.WriteRecord(record_.Sink()));
    EXPECT_TRUE(record_.Bytes().empty());
    EXPECT_FALSE(v.ReadRecord(record_.Cursor()));
    // The first error is kept. The reader has not replaced it with the error that a truncated
    // prefix otherwise gives.
    EXPECT_EQ(kErrorNearSingular, ErrorCode());
}

}  // namespace
