// Coefficient lists: element items, their written texts and index errors,
// lists made of words split once, and values read and written through the
// element pointers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/command.h"
#include "core/text/current_error.h"
#include "data/lists/coef_list.h"
#include "list_test_page.h"

namespace {

class CoefList : public ::testing::Test {
protected:
    CoefList() : page_(5) {
        // B has three elements, so B(3) is its last and B(4) the first index refused. X and M
        // exist on the page too, but neither is a coefficient vector, and their items are rejected
        // as not defined.
        b_ = coefficient::ConstructNamed("B", 3, 1, 0);
        page_.Counting("X");
        Matrix::ConstructNamed("M", 2, 2, 1, 0, 0, 0);
    }
    ~CoefList() override { ClearError(); }
    ListTestPage page_;
    coefficient* b_ = nullptr;
};

TEST_F(CoefList, ItemsNameElementsAndCAloneIsItsFirst) {
    command text("C C(1) C(2) B(3)");
    coef_list list(text);
    ASSERT_EQ(ErrorCode(), 0);
    // Four items make three members: C alone means C(1), and the written C(1) after it repeats
    // that element and adds nothing.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Entry(0).writtenText, "C(1)");
    EXPECT_EQ(list.Entry(1).writtenText, "C(2)");
    EXPECT_EQ(list.Entry(2).writtenText, "B(3)");
    // For a coefficient the lag holds the zero-based element index, so B(3) gives 2.
    EXPECT_EQ(list.GetMemberLag(2), 2);
    EXPECT_EQ(list.GetCols(), 1);
}

TEST_F(CoefList, BadItemsGiveTheirErrors) {
    struct Case {
        const char* text;
        int code;
    };
    const Case cases[] = {{"B(0)", kErrorNotValidIndex}, {"B(4)", kErrorNotValidIndex},
                          {"X", kErrorNotDefined},      {"M(1,1)", kErrorNotDefined},
                          {"NOPE(1)", kErrorNotDefined}};
    for (const Case& row : cases) {
        command text(row.text);
        coef_list list(text);
        EXPECT_EQ(ErrorCode(), row.code) << row.text;
        ClearError();
    }
}

// The words of a text split once make the list that reading the text
// makes: the same members, and the same error after the same members; the
// words stop at a standalone "@" without reaching the end of the text.
TEST_F(CoefList, WordsSplitOnceMakeTheListTheTextMakes) {
    struct Case {
        const char* text;
        int code;
        size_t count;
        bool readToEnd;
    };
    // An index or name error, as in B(4) and NOPE(1), does not stop the splitting, so readToEnd is
    // true there; an unmatched parenthesis does stop it. Either way the list keeps the one member
    // before the bad item.
    const Case cases[] = {
        {"C C(1) C(2) B(3) ", 0, 3, true},   {"C(1) @ C(2)", 0, 1, false},
        {"C(1) B(4) C(2)", kErrorNotValidIndex, 1, true}, {"C(1) C((2) B(1)", kErrorUnmatchedParenthesis, 1, false},
        {"B(1) NOPE(1)", kErrorNotDefined, 1, true},      {"", 0, 0, true},
    };
    for (const Case& row : cases) {
        command text(row.text);
        coef_list read(text);
        const int readCode = ErrorCode();
        // Cleared so that the checks below see only what the splitting and the second list raise.
        ClearError();
        const ListItemWords words = SplitListWords(row.text);
        EXPECT_EQ(ErrorCode(), 0) << row.text << ": the stop is kept, not pending";
        EXPECT_EQ(words.readToEnd, row.readToEnd) << row.text;
        coef_list split(words);
        EXPECT_EQ(ErrorCode(), row.code) << row.text;
        EXPECT_EQ(readCode, row.code) << row.text;
        ClearError();
        // Both counts must hold before the loop, which uses one index for the two lists.
        ASSERT_EQ(static_cast<size_t>(split.Count()), row.count) << row.text;
        ASSERT_EQ(read.Count(), split.Count()) << row.text;
        for (int i = 0; i < split.Count(); ++i) {
            EXPECT_EQ(split.Entry(i).writtenText, read.Entry(i).writtenText) << row.text;
            EXPECT_EQ(split.ElementAt(i, 0), read.ElementAt(i, 0)) << row.text;
        }
    }
}

TEST_F(CoefList, ValuesGoThroughTheElementPointers) {
    command text("C(2) C(1)");
    coef_list list(text);
    Vector values(2, 0, 1);
    *values.ElementAt(0, 0) = 0.5;
    *values.ElementAt(0, 1) = 1.5;
    // Values go in the order of the members, not of the elements: C(2) is listed first and takes
    // 0.5, C(1) takes 1.5.
    list.AssignMemberValues(values, true, nullptr);
    EXPECT_EQ(*page_.C->ElementAt(0, 0), 1.5);
    EXPECT_EQ(*page_.C->ElementAt(0, 1), 0.5);
    Vector read(2, 0, 1);
    list.GatherMemberValues(read);
    EXPECT_EQ(*read.ElementAt(0, 0), 0.5);

    // C(2) = 0.5 is not above C(1) = 1.5: forced to 1.5 + 0.25.
    command increasing("C(1) C(2)");
    coef_list ordered(increasing);
    double firstBad = 0;
    // The third argument chooses between checking and forcing. A check returns 0 and hands out the
    // offending value; the forcing call also returns 0, because it met a value out of order, so
    // only the check after it returns 1.
    EXPECT_EQ(ordered.EnsureIncreasing(0, 1, false, &firstBad, 0.25), 0);
    EXPECT_EQ(firstBad, 0.5);
    EXPECT_EQ(ordered.EnsureIncreasing(0, 1, true, nullptr, 0.25), 0);
    EXPECT_EQ(*page_.C->ElementAt(0, 1), 1.75);
    EXPECT_EQ(ordered.EnsureIncreasing(0, 1, false, nullptr, 0.25), 1);
}

}  // namespace
