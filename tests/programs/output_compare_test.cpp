// The end-to-end driver's comparison of output with expected text, and its
// naming of the run's folder in that output.
#include <gtest/gtest.h>

#include <string>

#include "programs/output_compare.h"

namespace {

struct CompareCase {
    const char* expected;
    const char* actual;
    double tolerance;
    bool matches;
};

const CompareCase kCompareCases[] = {
    // Without a tolerance the texts must be equal.
    {"x = 1.5\n", "x = 1.5\n", 0, true},
    {"x = 1.5\n", "x = 1.50\n", 0, false},
    {"a\n", "a", 0, false},
    // With one, numbers may differ relatively, text may not.
    {"b = 1.5\n", "b = 1.5000001\n", 1e-6, true},
    {"b = 1.5\n", "b = 1.5001\n", 1e-6, false},
    {"b = 1.5\n", "c = 1.5\n", 1e-6, false},
    {"p = 1.7e-34\n", "p = 1.70000001E-34\n", 1e-6, true},
    {"p = 1.7e-34\n", "p = 0\n", 1e-6, false},
    {"0 0\n", "0 0\n", 1e-6, true},
    {"0\n", "1e-300\n", 1e-6, false},
    {"-2.5 and -3\n", "-2.5000000001 and -3\n", 1e-9, true},
    {"-2.5\n", "2.5\n", 1e-9, false},
    {"1 2 3\n", "1 2\n", 1e-6, false},
    {"1 2\n", "1 2 3\n", 1e-6, false},
    {"1 2\n", "1 x\n", 1e-6, false},
    // Digits inside a name are text, as is a minus after a word.
    {"X12 = 5\n", "X13 = 5\n", 0.5, false},
    {"5-3\n", "5-3.0000001\n", 1e-6, true},
    {"NA 2\n", "NA 2\n", 1e-6, true},
    {"1000\n", "1001\n", 1e-2, true},
};

TEST(OutputCompareTest, ComparesTextExactlyAndNumbersWithinTheTolerance) {
    for (const CompareCase& row : kCompareCases) {
        std::string why;
        EXPECT_EQ(OutputsMatch(row.expected, row.actual, row.tolerance, &why), row.matches)
            << "expected \"" << row.expected << "\", actual \"" << row.actual << "\", tolerance " << row.tolerance;
        if (!row.matches) {
            EXPECT_FALSE(why.empty());
        }
    }
}

TEST(OutputCompareTest, SaysWhereTheOutputDiffers) {
    std::string why;
    EXPECT_FALSE(OutputsMatch("a 1\nb 2\n", "a 1\nb 3\n", 1e-6, &why));
    EXPECT_EQ(why, "expected 2, got 3 at line 2 (relative tolerance 0.000001)");
    EXPECT_FALSE(OutputsMatch("a\nb\nc\n", "a\nb\nd\n", 0, &why));
    EXPECT_EQ(why, "the texts differ from line 3");
}

struct NameFolderCase {
    const char* text;
    const char* named;
};

// The run's folder is /tmp/ostrel-program-aB3xZ9 in every row.
const NameFolderCase kNameFolderCases[] = {
    {"wrote /tmp/ostrel-program-aB3xZ9/out.csv\n", "wrote <scratch>/out.csv\n"},
    // As ostrel echoes an option's value, in capitals; and twice on a line.
    {"in \"STORE(D=/TMP/OSTREL-PROGRAM-AB3XZ9/DB) X\" of /tmp/ostrel-program-aB3xZ9/db\n",
     "in \"STORE(D=<scratch>/DB) X\" of <scratch>/db\n"},
    // Another folder, and the folder's name cut short, stay as printed.
    {"/tmp/ostrel-program-aB3xZ8/x /tmp/ostrel-program-aB3x", "/tmp/ostrel-program-aB3xZ8/x /tmp/ostrel-program-aB3x"},
    {"/tmp/ostrel-program-aB3xZ9", "<scratch>"},
    {"", ""},
};

TEST(OutputCompareTest, NamesTheRunsFolderInAnyCase) {
    for (const NameFolderCase& row : kNameFolderCases) {
        std::string text = row.text;
        NameFolder("/tmp/ostrel-program-aB3xZ9", "<scratch>", &text);
        EXPECT_EQ(text, row.named) << row.text;
    }
    std::string text = "/tmp/a";
    NameFolder("", "<scratch>", &text);
    EXPECT_EQ(text, "/tmp/a");
}

}  // namespace
