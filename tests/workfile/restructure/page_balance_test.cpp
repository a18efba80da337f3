// PAGESTRUCT's ordering and balancing of a panel against the layouts
// pandas gives, the bounds of a cross-section, the confirmation and its
// refusal, and the errors of bounds.
#include "restructure_fixture.h"

namespace restructuretest {
namespace {

// An unbalanced annual panel in shuffled order: firm 1 2001-2005, firm 2
// 2003-2004, firm 3 2002 and 2004; x numbers the rows as first stored.
class PanelTest : public RestructureTest {
protected:
    void Fill() {
        Page(9);
        Column("FIRM", {1, 2, 1, 3, 1, 2, 1, 3, 1});
        Column("YEAR", {Year(2003), Year(2004), Year(2001), Year(2004), Year(2005), Year(2003), Year(2002),
                        Year(2002), Year(2004)});
        Column("X", {1, 2, 3, 4, 5, 6, 7, 8, 9});
    }
    // Firm 1 2001-2005 and firm 2 2003-2004, in order.
    void FillTwoFirms() {
        Page(7);
        Column("FIRM", {1, 1, 1, 1, 1, 2, 2});
        Column("YEAR", {Year(2001), Year(2002), Year(2003), Year(2004), Year(2005), Year(2003), Year(2004)});
        Column("X", {1, 2, 3, 4, 5, 6, 7});
    }
};

// Expected layouts from pandas over the rows of PanelTest::Fill (x NA as -1):
//   df.sort_values(["firm","year"], kind="stable")
//   df.set_index(["firm","year"]).reindex(pd.MultiIndex.from_product([firms, range(2001, 2006)]))
//   per firm g.set_index("year").reindex(range(first, last + 1))
//   S: per firm rows range(2001, first) with NA before g; E: range(last + 1, 2006) after g.
TEST_F(PanelTest, OrderAndBalanceAsPandasLaysThemOut) {
    struct Case {
        const char* letters;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"",
         {{1, 2001, 3}, {1, 2002, 7}, {1, 2003, 1}, {1, 2004, 9}, {1, 2005, 5}, {2, 2003, 6}, {2, 2004, 2},
          {3, 2002, 8}, {3, 2004, 4}}},
        {"SEM",
         {{1, 2001, 3}, {1, 2002, 7}, {1, 2003, 1}, {1, 2004, 9}, {1, 2005, 5}, {2, 2001, -1}, {2, 2002, -1},
          {2, 2003, 6}, {2, 2004, 2}, {2, 2005, -1}, {3, 2001, -1}, {3, 2002, 8}, {3, 2003, -1}, {3, 2004, 4},
          {3, 2005, -1}}},
        {"M",
         {{1, 2001, 3}, {1, 2002, 7}, {1, 2003, 1}, {1, 2004, 9}, {1, 2005, 5}, {2, 2003, 6}, {2, 2004, 2},
          {3, 2002, 8}, {3, 2003, -1}, {3, 2004, 4}}},
        {"S",
         {{1, 2001, 3}, {1, 2002, 7}, {1, 2003, 1}, {1, 2004, 9}, {1, 2005, 5}, {2, 2001, -1}, {2, 2002, -1},
          {2, 2003, 6}, {2, 2004, 2}, {3, 2001, -1}, {3, 2002, 8}, {3, 2004, 4}}},
        {"E",
         {{1, 2001, 3}, {1, 2002, 7}, {1, 2003, 1}, {1, 2004, 9}, {1, 2005, 5}, {2, 2003, 6}, {2, 2004, 2},
          {2, 2005, -1}, {3, 2002, 8}, {3, 2004, 4}, {3, 2005, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        Fill();
        ASSERT_EQ(Run("firm @date(year)", Balanced(c.letters)), 1) << ErrorCode();
        EXPECT_EQ(Rows(), c.rows);
        const WFStructure& s = *Active()->structure;
        ASSERT_TRUE(s.hasIds && s.ids);
        EXPECT_EQ(s.ids->crossCount, 3);
        EXPECT_EQ(Active()->GetFrequency(), kFrequencyAnnual);
        TearDown();
        SetUp();
    }
}

TEST_F(PanelTest, BoundsPerCrossSection) {
    struct Case {
        const char* name;
        PageStructRequest request;
        std::vector<Row> rows;
        const char* question;
    };
    const Case cases[] = {
        {"balance starts and ends", Balanced("SE"),
         {{1, 2001, 1}, {1, 2002, 2}, {1, 2003, 3}, {1, 2004, 4}, {1, 2005, 5}, {2, 2001, -1}, {2, 2002, -1},
          {2, 2003, 6}, {2, 2004, 7}, {2, 2005, -1}},
         "Resize involves inserting 3 observations.\n\nContinue?"},
        {"absolute dates", Bounds("2002", "2004"),
         {{1, 2002, 2}, {1, 2003, 3}, {1, 2004, 4}, {2, 2003, 6}, {2, 2004, 7}},
         "Resize involves removing 2 observations.\n\nContinue?"},
        {"one observation in", Bounds("@FIRST+1", ""),
         {{1, 2002, 2}, {1, 2003, 3}, {1, 2004, 4}, {1, 2005, 5}, {2, 2004, 7}},
         "Resize involves removing 2 observations.\n\nContinue?"},
        {"a cross-section gone", Bounds("", "2002"), {{1, 2001, 1}, {1, 2002, 2}},
         "Resize involves removing 5 observations (1 cross sections will be removed completely).\nContinue?"},
        {"two periods before", Bounds("@FIRST-2", ""),
         {{1, 1999, -1}, {1, 2000, -1}, {1, 2001, 1}, {1, 2002, 2}, {1, 2003, 3}, {1, 2004, 4}, {1, 2005, 5},
          {2, 2001, -1}, {2, 2002, -1}, {2, 2003, 6}, {2, 2004, 7}},
         "Resize involves inserting 4 observations.\n\nContinue?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillTwoFirms();
        ASSERT_EQ(Run("firm @date(year)", c.request), 1) << ErrorCode();
        EXPECT_EQ(Rows(), c.rows);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0], c.question);
        TearDown();
        SetUp();
    }
}

TEST_F(PanelTest, AnOffsetCountsObservationsOrCalendarPeriods) {
    // Firm 1 has 2001 and 2003: one observation in is 2003; on the
    // calendar (REG, which fills gaps too) one period in is 2002, which is
    // then inserted. Without REG the periods are the years observed on the
    // page, and 2002 is none of them.
    struct Case {
        const char* letters;
        bool regular;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"", false, {{1, 2003, 2}, {2, 2004, 4}}},
        {"M", false, {{1, 2003, 2}, {2, 2004, 4}}},
        {"", true, {{1, 2002, -1}, {1, 2003, 2}, {2, 2004, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.letters) + (c.regular ? " REG" : ""));
        Page(4);
        Column("FIRM", {1, 1, 2, 2});
        Column("YEAR", {Year(2001), Year(2003), Year(2003), Year(2004)});
        Column("X", {1, 2, 3, 4});
        PageStructRequest request = Bounds("@FIRST+1", "", c.letters);
        request.regular = c.regular;
        ASSERT_EQ(Run("firm @date(year)", request), 1) << ErrorCode();
        EXPECT_EQ(Rows(), c.rows);
        TearDown();
        SetUp();
    }
}

TEST_F(PanelTest, ANoLeavesThePageAsItWas) {
    Fill();
    answer = 7;
    EXPECT_EQ(Run("firm @date(year)", Balanced("SEM")), 0);
    EXPECT_EQ(ErrorCode(), kErrorSilent);
    ClearError();
    EXPECT_EQ(Values("X"), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(Active()->structure->hasIds);
    EXPECT_EQ(Active()->obsCount, 9);
}

TEST_F(PanelTest, BoundErrors) {
    struct Case {
        const char* name;
        bool dated;
        PageStructRequest request;
        int error;
    };
    const Case cases[] = {
        {"past the observed values of an undated panel", false, Bounds("", "@LAST+1"), kErrorBoundsBeyondIndex},
        {"a date on an undated panel", false, Bounds("2002", ""), kErrorBadBound},
        {"a bad offset", true, Bounds("@FIRST+X", ""), kErrorBadBound},
        {"nothing left", true, Bounds("2010", "2011"), kErrorBoundsRemoveAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillTwoFirms();
        // Undated: the years as plain numbers of a second identifier.
        if (!c.dated) Column("T", {1, 2, 3, 4, 5, 3, 4});
        EXPECT_EQ(Run(c.dated ? "firm @date(year)" : "firm t", c.request), 0);
        EXPECT_EQ(ErrorCode(), c.error);
        ClearError();
        EXPECT_EQ(Values("X"), (std::vector<double>{1, 2, 3, 4, 5, 6, 7}));
        EXPECT_FALSE(Active()->structure->hasIds);
        TearDown();
        SetUp();
    }
}

TEST_F(PanelTest, ABalancePastThePageLimitIsRefusedBeforeAnythingChanges) {
    // Two billion periods after each firm's last year: the count passes
    // 32 bits, and the page would pass its 15,000,000 observations.
    FillTwoFirms();
    EXPECT_EQ(Run("firm @date(year)", Bounds("", "@LAST+2000000000")), 0);
    EXPECT_EQ(ErrorCode(), kErrorWorkfileTooLarge);
    ClearError();
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(Active()->obsCount, 7);
    EXPECT_FALSE(Active()->structure->hasIds);
}

TEST_F(PanelTest, StarRebalancesThePageInPlace) {
    Fill();
    ASSERT_EQ(Run("firm @date(year)"), 1) << ErrorCode();
    ASSERT_EQ(Run("*", Balanced("SE")), 1) << ErrorCode();
    EXPECT_EQ(Active()->obsCount, 15 - 1);  // firm 3 keeps its gap of 2003
    EXPECT_EQ(Active()->structure->ids->crossCount, 3);
    EXPECT_EQ(Active()->structure->ids->names[1], "FIRM");
}

}  // namespace
}  // namespace restructuretest
