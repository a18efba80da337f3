// Integer fields, case-folding comparison and the chain
// allocator.
#include "core/text/field_writers.h"

#include <gtest/gtest.h>

#include <string>

#include "core/memory/chain_allocator.h"
#include "core/text/compare_no_case.h"
#include "core/text/format_significant.h"
#include "core/text/vstring.h"

namespace {

// Checks integer fields, case-folding comparison, significant digits and the chain allocator.
// Field builds its result from the count the writer returns, not from a terminator. Its buffer has
// 32 bytes, so a larger room must not be passed.
std::string Field(unsigned long long value, int width, int flags, int room = 16, int base = 10) {
    char buffer[32];
    int n = WriteIntegerField(buffer, room, value, base, width, flags);
    return std::string(buffer, n);
}

// Width is a minimum and room a hard limit: 12345 stays whole in width 3 but becomes ### in room
// 3, as does 22nd, which needs four. A sign counts in the width and precedes the zeros: -42 in
// width 5 gives -0042.
TEST(FieldWritersTest, IntegerFieldsPadSuffixAndFillWithHashesWhenTooLong) {
    EXPECT_EQ(Field(7, 3, kFieldZeroPad), "007");
    EXPECT_EQ(Field(7, 3, 0), "  7");
    EXPECT_EQ(Field(12345, 3, kFieldZeroPad), "12345");
    EXPECT_EQ(Field(1, 0, kFieldOrdinal), "1st");
    EXPECT_EQ(Field(2, 0, kFieldOrdinal), "2nd");
    EXPECT_EQ(Field(3, 0, kFieldOrdinal), "3rd");
    EXPECT_EQ(Field(11, 0, kFieldOrdinal), "11th");
    EXPECT_EQ(Field(112, 0, kFieldOrdinal), "112th");
    EXPECT_EQ(Field(21, 0, kFieldOrdinal), "21st");
    EXPECT_EQ(Field(255, 0, 0, 16, 16), "ff");
    EXPECT_EQ(Field(12345, 0, 0, 3), "###");
    EXPECT_EQ(Field(22, 0, kFieldOrdinal, 3), "###");
    char buffer[16];
    int n = WriteSignedIntegerField(buffer, 16, -42, 10, 5, kFieldZeroPad);
    EXPECT_EQ(std::string(buffer, n), "-0042");
    n = WriteSignedIntegerField(buffer, 16, 42, 10, 0, kFieldPlusSign);
    EXPECT_EQ(std::string(buffer, n), "+42");
}

TEST(FieldWritersTest, NoCaseComparisonSignificantDigitsAndChains) {
    EXPECT_EQ(CompareNoCase("Month", "MONTH", 5), 0);
    EXPECT_LT(CompareNoCase("abc", "ABD", 3), 0);
    // The count stops the comparison before the differing fourth letters.
    EXPECT_EQ(CompareNoCase("abcx", "ABCY", 3), 0);
    EXPECT_STREQ(FormatSignificant(3.14159265, 3).c_str(), "3.14");
    EXPECT_STREQ(FormatSignificant(2.5, -4).c_str(), "2.5");
    ChainAllocator chain;
    char* a = static_cast<char*>(chain.Allocate(10));
    char* b = static_cast<char*>(chain.Allocate(100));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Writing the last byte of both blocks exercises their full size.
    a[9] = 'x';
    b[99] = 'y';
    chain.FreeAll();
}

}  // namespace
