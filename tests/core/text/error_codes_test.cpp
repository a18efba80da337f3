// The table of error codes: its rows are sorted and unique, and the enum and
// the message entries served by ErrorEntryText agree with every row.
#include "core/text/error_codes.h"
#include "core/text/error_codes_recent.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/text/current_error.h"

namespace {

struct Row {
    int number;
    int enumValue;
    const char* name;
    const char* text;
};

constexpr Row kRows[] = {
#define ERROR_CODE(number, name, text) {number, name, #name, text},
#include "core/text/error_codes.def"
#undef ERROR_CODE
};

// A row of code 0 keeps the array from being empty; the tests skip it.
constexpr Row kRecentRows[] = {
    {0, kRecentErrorNone, "kRecentErrorNone", ""},
#define ERROR_CODE(number, name, text) {number, name, #name, text},
#include "core/text/error_codes_recent.def"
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
    for (const Row& row : kRows) {
        EXPECT_EQ(row.enumValue, row.number) << row.name;
        const char* expected = ReadsInternalError(row.number) ? "Internal Error" : row.text;
        EXPECT_STREQ(ErrorEntryText(row.number), expected) << row.name;
    }
}

TEST(ErrorCodeTable, RecentRowsAreSortedAndNeitherNumberNorNameIsInTheMainTable) {
    std::set<int> numbers;
    std::set<std::string> names;
    for (const Row& row : kRows) {
        numbers.insert(row.number);
        names.insert(row.name);
    }
    for (size_t i = 1; i < std::size(kRecentRows); ++i) {
        const Row& row = kRecentRows[i];
        if (i > 1) {
            EXPECT_LT(kRecentRows[i - 1].number, row.number) << row.name;
        }
        EXPECT_GT(row.number, 0) << row.name;
        EXPECT_TRUE(numbers.insert(row.number).second) << "number twice: " << row.number;
        EXPECT_TRUE(names.insert(row.name).second) << "name twice: " << row.name;
        EXPECT_EQ(std::string(row.name).rfind("kError", 0), 0u) << row.name;
        EXPECT_EQ(row.enumValue, row.number) << row.name;
        EXPECT_STREQ(ErrorEntryText(row.number), ReadsInternalError(row.number) ? "Internal Error" : row.text)
            << row.name;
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
