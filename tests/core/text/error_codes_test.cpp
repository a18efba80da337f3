// The table of error codes: its rows are sorted and unique, and the message
// entries served by ErrorEntryText agree with every row.
#include "core/text/error_codes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/text/current_error.h"

namespace {

struct Row {
    int number;
    const char* name;
    const char* text;
};

// The names stay text here: a code added since the last fold is declared
// beside its use, not in a header this test reads (tools/check_error_codes.py
// holds the declarations to the rows).
constexpr Row kRows[] = {
#define ERROR_CODE(number, name, text) {number, #name, text},
#include "core/text/error_codes.def"
#undef ERROR_CODE
};

bool ReadsInternalError(int code) { return code == 200 || (code >= 500 && code <= 599); }

TEST(ErrorCodeTable, RowsAreSortedByNumberWithUniqueNames) {
    std::set<std::string> names;
    for (size_t i = 0; i < std::size(kRows); ++i) {
        if (i > 0) {
            EXPECT_LT(kRows[i - 1].number, kRows[i].number) << kRows[i].name;
        }
        EXPECT_TRUE(names.insert(kRows[i].name).second) << "name twice: " << kRows[i].name;
        EXPECT_EQ(std::string(kRows[i].name).rfind("kError", 0), 0u) << kRows[i].name;
    }
}

TEST(ErrorCodeTable, EnumAndMessageEntriesAgreeWithEveryRow) {
    EXPECT_EQ(kErrorUserBreak, 1);
    EXPECT_EQ(kErrorNoRecordType, 10001);
    for (const Row& row : kRows) {
        const char* expected = ReadsInternalError(row.number) ? "Internal Error" : row.text;
        EXPECT_STREQ(ErrorEntryText(row.number), expected) << row.name;
    }
}

TEST(ErrorCodeTable, CodesWithoutARowHaveNoEntryText) {
    const int numbers[] = {94, 599, 1000, 99999};
    for (int number : numbers) {
        bool hasRow = false;
        for (const Row& row : kRows) hasRow = hasRow || row.number == number;
        EXPECT_STREQ(ErrorEntryText(number), ReadsInternalError(number) ? "Internal Error" : "") << number;
        EXPECT_FALSE(hasRow) << number;
    }
}

}  // namespace
