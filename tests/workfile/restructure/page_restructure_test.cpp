// PAGESTRUCT's forms: a single date identifier that makes a regular page,
// a new regular frequency, removing the identifiers, the unstructured page,
// the incomplete command in a program, and the old structure put back when
// a late step fails.
#include "restructure_fixture.h"

namespace restructuretest {
namespace {

// The first of each month of 2000; Python 3:
// [date(2000, m, 1).toordinal() - 1 for m in range(1, 7)]
const double kMonths2000[] = {730119, 730150, 730179, 730210, 730240, 730271};

using PageStructTest = RestructureTest;

TEST_F(PageStructTest, ConsecutiveMonthStartsMakeARegularMonthlyPage) {
    // pandas.infer_freq of the sorted dates gives "MS": month starts. (A
    // date expression's DATEID series going again is the program
    // tests/programs/workfile/pagestruct.prg.)
    Page(4);
    Column("DT", {kMonths2000[2], kMonths2000[0], kMonths2000[3], kMonths2000[1]});
    Column("X", {3, 1, 4, 2});
    ASSERT_EQ(Run("@date(dt)"), 1) << ErrorCode();
    workfile* page = Active();
    EXPECT_EQ(page->GetFrequency(), kFrequencyMonthly);
    EXPECT_FALSE(page->structure->hasIds);
    EXPECT_EQ(page->FormatObsLabel(0), "2000M01");
    EXPECT_EQ(page->FormatObsLabel(3), "2000M04");
    EXPECT_EQ(Values("X"), (std::vector<double>{1, 2, 3, 4}));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Date series has no duplicates or gaps.\n\nConverting to regular frequency.");
}

TEST_F(PageStructTest, AMonthlyDateWithAGapStaysIrregular) {
    Page(3);
    Column("DT", {kMonths2000[0], kMonths2000[1], kMonths2000[3]});
    ASSERT_EQ(Run("@date(dt)"), 1) << ErrorCode();
    const WFStructure& s = *Active()->structure;
    EXPECT_TRUE(s.hasIds);
    EXPECT_TRUE(s.datedById);
    EXPECT_EQ(Active()->GetFrequency(), kFrequencyMonthly);
    EXPECT_EQ(s.GetRangeText(), "2000M01 2000M04 (irregular)");
}

TEST_F(PageStructTest, ANewRegularFrequency) {
    NewWorkfile(kFrequencyAnnual, "1990", "1999");
    PageStructRequest quarterly;
    quarterly.frequencyText = "QUARTERLY";
    quarterly.start = "1990Q1";
    ASSERT_EQ(Run("", quarterly), 1) << ErrorCode();
    EXPECT_EQ(Active()->GetFrequency(), kFrequencyQuarterly);
    EXPECT_EQ(Active()->obsCount, 10);
    EXPECT_EQ(Active()->FormatObsLabel(9), "1992Q2");

    quarterly.frequencyText = "A";
    quarterly.start = "@FIRST";
    EXPECT_EQ(Run("", quarterly), 0);
    EXPECT_EQ(ErrorCode(), kErrorAbsoluteStartNeeded);
    ClearError();
    EXPECT_EQ(Active()->GetFrequency(), kFrequencyQuarterly);
}

TEST_F(PageStructTest, RemoveNoneAndTheIncompleteCommand) {
    Page(4);
    Column("FIRM", {1, 1, 2, 2});
    Column("T", {1, 2, 1, 2});
    ASSERT_EQ(Run("firm t"), 1) << ErrorCode();
    ASSERT_TRUE(Active()->structure->hasIds);
    PageStructRequest remove;
    remove.remove = true;
    ASSERT_EQ(Run("", remove), 1) << ErrorCode();
    EXPECT_FALSE(Active()->structure->hasIds);
    EXPECT_EQ(Active()->obsCount, 4);

    // R on a page without identifiers goes on: with no arguments, the
    // dialog, which a program cannot show.
    inProgram = true;
    EXPECT_EQ(Run("", remove), 0);
    EXPECT_EQ(ErrorCode(), kErrorIncompleteStructure);
    ClearError();

    PageStructRequest none;
    none.none = true;
    NewWorkfile(kFrequencyAnnual, "1990", "1994");
    ASSERT_EQ(Run("", none), 1) << ErrorCode();
    EXPECT_TRUE(Active()->structure->IsUnstructured());
    EXPECT_EQ(Active()->obsCount, 5);
}

// A window kit whose windows fail to follow a range change once: a step
// that fails after the page lost its identifier index.
int failuresLeft = 0;
void FailingRangeChange(viewObject*, const nobject&) {
    if (failuresLeft > 0 && --failuresLeft == 0) SetErrorWithChars(kErrorInternal, "", "window");
}

TEST_F(PageStructTest, AFailureAfterTheIndexWasDroppedPutsTheOldStructureBack) {
    Page(5);
    Column("FIRM", {1, 1, 1, 2, 2});
    Column("YEAR", {Year(2001), Year(2002), Year(2003), Year(2002), Year(2003)});
    Column("X", {1, 2, 3, 4, 5});
    ASSERT_EQ(Run("firm @date(year)"), 1) << ErrorCode();
    ObjectWindowAccess windows = GetObjectWindowAccess();
    windows.PageRangeChanged = FailingRangeChange;
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> failing(windows);
    failuresLeft = 1;
    EXPECT_EQ(Run("*", Balanced("SE")), 0);
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
    const WFStructure& s = *Active()->structure;
    ASSERT_TRUE(s.hasIds && s.ids);
    EXPECT_TRUE(s.datedById);
    EXPECT_EQ(s.ids->crossCount, 2);
    EXPECT_EQ(Active()->GetFrequency(), kFrequencyAnnual);
    EXPECT_EQ(Active()->obsCount, 5);
    EXPECT_EQ(Values("X"), (std::vector<double>{1, 2, 3, 4, 5}));
}

TEST_F(PageStructTest, DroppedObservationsStayDroppedWhenALaterStepFails) {
    // The user agrees to drop the observation of no firm; filling firm 2's
    // gap of 2003 then fails: the page keeps the other four, unstructured
    // as it was.
    Page(5);
    Column("FIRM", {1, 1, NA, 2, 2});
    Column("YEAR", {Year(2001), Year(2002), Year(2003), Year(2002), Year(2004)});
    Column("X", {1, 2, 3, 4, 5});
    ObjectWindowAccess windows = GetObjectWindowAccess();
    windows.PageRangeChanged = FailingRangeChange;
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> failing(windows);
    failuresLeft = 2;  // the drop's resize follows, the insertion's fails
    PageStructRequest regular;
    regular.regular = true;
    EXPECT_EQ(Run("firm @date(year)", regular), 0);
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
    EXPECT_EQ(questions.size(), 3u);  // drop NA, confirm the drop, the insertion
    EXPECT_EQ(Active()->obsCount, 4);
    EXPECT_FALSE(Active()->structure->hasIds);
    EXPECT_EQ(Values("X"), (std::vector<double>{1, 2, 4, 5}));
}

}  // namespace
}  // namespace restructuretest
