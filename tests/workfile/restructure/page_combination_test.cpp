// The page combination engines where a program cannot reach them: the
// questions asked interactively and what declining them leaves, appending
// with merging off (the dialog's choice), and names that would pass 24
// characters.
#include <string>

#include "data/series/alpha_series.h"
#include "restructure_fixture.h"
#include "workfile/restructure/page_append.h"
#include "workfile/restructure/page_combination.h"
#include "workfile/restructure/page_contract.h"

namespace restructuretest {
namespace {

using PageCombinationTest = RestructureTest;

TEST_F(PageCombinationTest, ContractAsksBeforeDroppingAndNoKeepsThePage) {
    // Ten observations cut to three drop seven.
    workfile* page = Page(10);
    Column("X", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    answer = 7;
    const std::string text = "3 5";
    EXPECT_EQ(ContractPage(page, &text), 0);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Contraction will drop 7 observations from the workfile.\n\nContinue?");
    EXPECT_EQ(Active()->obsCount, 10);
    ClearError();
    answer = 6;
    EXPECT_EQ(ContractPage(page, &text), 1);
    EXPECT_EQ(Values("X"), (std::vector<double>{3, 4, 5}));
    // A sample of every observation asks nothing.
    questions.clear();
    const std::string all = "@all";
    EXPECT_EQ(ContractPage(page, &all), 1);
    EXPECT_TRUE(questions.empty());
}

TEST_F(PageCombinationTest, AppendWithMergingOffNamesTheValuesBySuffix) {
    // pd.concat([dest, src], ignore_index=True) with the source's X renamed
    // X_A: X = [1, 2, NA, NA, NA], X_A = [NA, NA, 10, 20, 30]; a second
    // clash goes to X_A0.
    workbook* book = NewWorkfile(kFrequencyUndated, "1", "2");
    workfile* destination = Active();
    Column("X", {1, 2});
    Column("X_A", {7, 8});
    CreateUndatedPage(book, 3, "SRC", nullptr);
    Column("X", {10, 20, 30});
    AppendSpec spec;
    spec.destination = destination;
    spec.sourceReference = "SRC";
    spec.mergeSeries = 0;
    ASSERT_EQ(AppendPage(spec), 1) << ErrorCode();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], AppendQuestion(3));
    std::vector<double> x = Values("X"), suffixed = Values("X_A0");
    ASSERT_EQ(x.size(), 5u);
    EXPECT_EQ(x[1], 2);
    EXPECT_TRUE(IsNA(x[2]));
    ASSERT_EQ(suffixed.size(), 5u);
    EXPECT_TRUE(IsNA(suffixed[0]));
    EXPECT_EQ(suffixed[4], 30);
}

TEST_F(PageCombinationTest, AppendToItselfAsksAndNoKeepsThePage) {
    NewWorkfile(kFrequencyAnnual, "2001", "2002");
    workfile* destination = Active();
    Column("X", {1, 2});
    // Appending to itself asks first; no leaves the page as it was.
    answer = 7;
    AppendSpec itself;
    itself.destination = destination;
    itself.sourceReference = destination->GetNameChars();
    EXPECT_EQ(AppendPage(itself), 0);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], kAppendToItselfQuestion);
    EXPECT_EQ(destination->obsCount, 2);
    ClearError();
}

TEST_F(PageCombinationTest, LongNamesGoThroughTheFreeNameRule) {
    Page(2);
    Column("ABCDEFGHIJKLMNOPQRSTUVWX", {1, 2});
    struct Case {
        const char* wanted;
        const char* made;
    };
    const Case cases[] = {
        {"SHORT", "SHORT"},
        // 24 characters, taken: cut to 22 for the counter.
        {"ABCDEFGHIJKLMNOPQRSTUVWX", "ABCDEFGHIJKLMNOPQRSTUV01"},
        // 26 characters.
        {"ABCDEFGHIJKLMNOPQRSTUVWX_A", "ABCDEFGHIJKLMNOPQRSTUV01"},
        // Not a name at all.
        {"1X", "VAR01"},
    };
    for (const Case& c : cases) EXPECT_EQ(FreeValidName(Active(), c.wanted), c.made) << c.wanted;
}

TEST_F(PageCombinationTest, TextsLongerThanTheirFieldAreRefused) {
    EXPECT_TRUE(FitsField("_a", 7, "SUFFIX"));
    EXPECT_FALSE(FitsField("toolongs", 7, "SUFFIX"));
    EXPECT_EQ(ErrorCode(), kErrorTextTooLong);
}

}  // namespace
}  // namespace restructuretest
