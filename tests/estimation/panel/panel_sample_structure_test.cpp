// The panel sample structure on Grunfeld's panel, on a copy with 15 rows
// dropped and on a sample window inside the page, and through a panel
// page's own identifier index.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "command/keyword_tables.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "estimation/panel/panel_sample_structure.h"
#include "estimation/panel/panel_support.h"
#include "grunfeld_fixture.h"
#include "workfile/page_fixture.h"

namespace {

using Structure = std::unique_ptr<PanelSampleStructure>;

// Rows run firm by firm with 20 years each, so the row of firm c in year ordinal t is c * 20 + t.
// With no gaps the grouping by period and the grouping by position must coincide, which makes this
// the reference for the unbalanced cases below.
TEST(PanelSampleStructureTest, BalancedPanelCoveringThePage) {
    Structure s(grunfeld::Structure(false));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ObservationCount(), 200);
    EXPECT_EQ(s->CrossSectionCount(), 10);
    EXPECT_EQ(s->PeriodCount(), 20);
    EXPECT_EQ(s->PositionCount(), 20);
    EXPECT_EQ(s->LargestCrossSection(), 20);
    EXPECT_EQ(s->LargestPeriod(), 10);
    for (int t = 0; t < 20; ++t) {
        const int *byPeriod = nullptr, *byPosition = nullptr, *crossOf = nullptr;
        // The return value is the group's size and the pointers are set to its lists; a null
        // argument skips a list that the caller does not need.
        ASSERT_EQ(s->GetPeriodObs(t, &byPeriod, &crossOf, nullptr), 10);
        ASSERT_EQ(s->GetPositionGroupObs(t, &byPosition, nullptr, nullptr), 10);
        for (int c = 0; c < 10; ++c) {
            // Firm ordinal 3 in year ordinal 4 is row 3 * 20 + 4 = 64.
            EXPECT_EQ(byPeriod[c], c * 20 + t);
            EXPECT_EQ(byPosition[c], byPeriod[c]);
            EXPECT_EQ(crossOf[c], c);
        }
    }
    const int *periods = nullptr, *positions = nullptr;
    s->GetCrossSectionObs(3, nullptr, &periods, &positions);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(positions[k], periods[k]);
    // The extended list is the sample itself, without fillers.
    ASSERT_EQ(s->ExtendedCount(), 200);
    EXPECT_EQ(s->OutsideCount(), 0);
    for (int e = 0; e < 200; ++e) {
        EXPECT_EQ(s->ExtendedObservation(e), e);
        EXPECT_EQ(s->ExtendedCrossSection(e), e / 20);
    }
}

// Observation numbers remain rows of the 200-row page after the drop, so they run ahead of an
// observation's rank within its firm. Every year still occurs in some firm, which keeps all 20
// period ordinals.
TEST(PanelSampleStructureTest, DroppedRowsShiftThePeriodPositions) {
    Structure s(grunfeld::Structure(true));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ObservationCount(), 185);
    EXPECT_EQ(s->CrossSectionCount(), 10);
    EXPECT_EQ(s->PeriodCount(), 20);
    // R: table(d$firm) gives 18 19 18 17 19 19 19 20 18 18; table(d$year)["1941"] is 7.
    const int kSizes[10] = {18, 19, 18, 17, 19, 19, 19, 20, 18, 18};
    for (int c = 0; c < 10; ++c) EXPECT_EQ(s->GetCrossSectionObs(c, nullptr, nullptr, nullptr), kSizes[c]) << c;
    // Subtracting 1935 gives the period ordinal only because no year has vanished from the whole
    // sample.
    EXPECT_EQ(s->GetPeriodObs(1941 - 1935, nullptr, nullptr, nullptr), 7);
    EXPECT_EQ(s->LargestCrossSection(), 20);

    // Firm 1 lacks 1941 (row 7) and 1948 (row 14): the years after each gap
    // take positions one, then two, below their period ordinals.
    const int *obs = nullptr, *periods = nullptr, *positions = nullptr;
    // The size is asserted first because the table below reads the lists up to rank 17.
    ASSERT_EQ(s->GetCrossSectionObs(0, &obs, &periods, &positions), 18);
    struct Row {
        int rank, observation, period, position;
    };
    // Firm 1 starts at ordinal 0, so its position equals its rank. Rank 12 is 1949: row 14 and
    // period 14, but position 12, since two earlier years are missing.
    const Row kRows[] = {{5, 5, 5, 5}, {6, 7, 7, 6}, {11, 12, 12, 11}, {12, 14, 14, 12}, {17, 19, 19, 17}};
    for (const Row& r : kRows) {
        EXPECT_EQ(obs[r.rank], r.observation) << r.rank;
        EXPECT_EQ(periods[r.rank], r.period) << r.rank;
        EXPECT_EQ(positions[r.rank], r.position) << r.rank;
    }
    // Firm 2 starts in 1936 (row 21 is dropped): its positions start at 1.
    ASSERT_EQ(s->GetCrossSectionObs(1, &obs, &periods, &positions), 19);
    EXPECT_EQ(obs[0], 21);
    EXPECT_EQ(positions[0], 1);
    // Position group 0 lacks firm 2; firm 1's 1942 sits in group 6.
    const int *group = nullptr, *crossOf = nullptr, *periodOf = nullptr;
    // Nine firms have an observation at position 0. The second entry is therefore cross-section 2,
    // as cross-section 1 starts one position later.
    const int size = s->GetPositionGroupObs(0, &group, &crossOf, &periodOf);
    EXPECT_EQ(size, 9);
    EXPECT_EQ(crossOf[1], 2);
    s->GetPositionGroupObs(6, &group, &crossOf, &periodOf);
    // A position group can mix calendar years: firm 1 enters group 6 with period ordinal 7, having
    // no observation for ordinal 6.
    EXPECT_EQ(group[0], 7);
    EXPECT_EQ(periodOf[0], 7);
}

TEST(PanelSampleStructureTest, SampleWindowExtendsAroundIt) {
    // 1940 to 1949 of the balanced panel: five page years on each side.
    std::vector<int> window;
    // i % 20 is the year ordinal within a firm, so ordinals 5 to 14 are kept, ten rows for each
    // firm.
    for (int i = 0; i < 200; ++i)
        if (i % 20 >= 5 && i % 20 < 15) window.push_back(i);
    const std::vector<int> firms = grunfeld::FirmKeys(), years = grunfeld::YearKeys();
    Structure s(PanelSampleStructure::BuildFromKeys(200, window, firms.data(), years.data()));
    ASSERT_NE(s, nullptr);
    // Periods are counted within the sample, while the 100 page rows left out of it are counted as
    // outside.
    EXPECT_EQ(s->PeriodCount(), 10);
    EXPECT_EQ(s->OutsideCount(), 100);
    EXPECT_EQ(s->EarliestOffset(), -5);
    EXPECT_EQ(s->LatestOffset(), 4);
    // 5 leading fillers, every firm's 20 page years, 4 trailing fillers.
    ASSERT_EQ(s->ExtendedCount(), 209);
    // Fillers carry observation -1. Those in front have cross-section -1 and those at the end have
    // 10, one past the last firm, so neither end shares a number with the firm beside it.
    for (int e = 0; e < 5; ++e) {
        EXPECT_EQ(s->ExtendedObservation(e), -1);
        EXPECT_EQ(s->ExtendedCrossSection(e), -1);
    }
    for (int e = 205; e < 209; ++e) {
        EXPECT_EQ(s->ExtendedObservation(e), -1);
        EXPECT_EQ(s->ExtendedCrossSection(e), 10);
    }
    // The two maps are inverses, shifted by the five leading fillers. Row 23 sits in slot 28 and
    // belongs to cross-section 1; no fillers stand between firms.
    for (int obs = 0; obs < 200; ++obs) {
        EXPECT_EQ(s->ExtendedPosition(obs), obs + 5) << obs;
        EXPECT_EQ(s->ExtendedObservation(obs + 5), obs);
        EXPECT_EQ(s->ExtendedCrossSection(obs + 5), obs / 20);
    }
}

TEST(PanelSampleStructureTest, GroupsFollowTheKeysInAnyOrder) {
    // Keys that ascend with the observations (with gaps between their
    // values) are grouped as they stand; keys out of order are sorted,
    // ties by observation. Each group lists its observations.
    struct Case {
        // Both key lists are indexed by page row, not by place in the sample, so they can be
        // longer than the observation list.
        std::vector<int> observations, crossKeys, periodKeys;
        std::vector<std::vector<int>> crossGroups, periodGroups;
    };
    // In the second case the cross keys 0, 3 and 7 become groups 0, 1 and 2, and key 3 collects
    // rows 0, 2 and 5. In the third, period key 2 occurs only in row 4, which is not in the
    // sample, so just two period groups remain.
    const Case kCases[] = {
        {{0, 1, 2, 3, 4, 5}, {0, 0, 3, 3, 3, 7}, {0, 1, 0, 1, 2, 0}, {{0, 1}, {2, 3, 4}, {5}}, {{0, 2, 5}, {1, 3}, {4}}},
        {{0, 1, 2, 3, 4, 5}, {3, 0, 3, 0, 7, 3}, {0, 0, 1, 1, 0, 2}, {{1, 3}, {0, 2, 5}, {4}}, {{0, 1, 4}, {2, 3}, {5}}},
        {{0, 2, 3, 5}, {0, 0, 3, 3, 3, 7}, {0, 1, 0, 1, 2, 0}, {{0}, {2, 3}, {5}}, {{0, 2, 5}, {3}}},
    };
    for (const Case& c : kCases) {
        // The first argument is the number of keys, that is of page rows, and not the sample size:
        // 6 against 4 in the last case.
        Structure s(PanelSampleStructure::BuildFromKeys(static_cast<int>(c.crossKeys.size()), c.observations,
                                                        c.crossKeys.data(), c.periodKeys.data()));
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->CrossSectionCount(), static_cast<int>(c.crossGroups.size()));
        for (int g = 0; g < s->CrossSectionCount(); ++g) {
            const int* obs = nullptr;
            const int size = s->GetCrossSectionObs(g, &obs, nullptr, nullptr);
            // Whole lists are compared, so the order inside a group counts as well as its members.
            EXPECT_EQ(std::vector<int>(obs, obs + size), c.crossGroups[static_cast<size_t>(g)]) << "cross-section " << g;
        }
        ASSERT_EQ(s->PeriodCount(), static_cast<int>(c.periodGroups.size()));
        for (int g = 0; g < s->PeriodCount(); ++g) {
            const int* obs = nullptr;
            const int size = s->GetPeriodObs(g, &obs, nullptr, nullptr);
            EXPECT_EQ(std::vector<int>(obs, obs + size), c.periodGroups[static_cast<size_t>(g)]) << "period " << g;
        }
    }
}

class PanelPageStructureTest : public WorkfileTest {};

// Here the keys come from series on a page through Build, where the tests above pass arrays to
// BuildFromKeys or use the Grunfeld fixture. The firms overlap only in part: 1990 to 1995 gives
// six periods, and firm B begins at ordinal 2.
TEST_F(PanelPageStructureTest, APanelPageGivesItsIdentifiers) {
    // Firm A 1990-1994, firm B 1992-1995, by a firm and a year identifier.
    NewWorkfile(kFrequencyUndated, "1", "9");
    workfile* page = Active();
    auto* firm = new series(kSeriesStored);
    auto* year = new series(kSeriesStored);
    // 1 January of the years as day numbers; Python 3: date(y, 1, 1).toordinal() - 1
    const double kNewYear[] = {726467, 726832, 727197, 727563, 727928, 728293};
    const double firms[] = {1, 1, 1, 1, 1, 2, 2, 2, 2};
    const int years[] = {1990, 1991, 1992, 1993, 1994, 1992, 1993, 1994, 1995};
    for (int obs = 0; obs < 9; ++obs) {
        firm->SetValue(obs, firms[obs]);
        // The year identifier holds dates as day numbers, not year numbers: 1992 picks entry 2,
        // which is 727197.
        year->SetValue(obs, kNewYear[years[obs] - 1990]);
    }
    firm->Rename("FIRM", 1, 1);
    year->Rename("YEAR", 1, 1);
    DateCalendar annual;
    annual.Init(kUnitYear, 1, 0);
    page->structure->SetIdentifiers({firm}, year, annual, kFrequencyAnnual);
    ASSERT_FALSE(ErrorPending());
    const ObservationSample* sample = CurrentPageSample();
    ASSERT_NE(sample, nullptr);
    Structure s(PanelSampleStructure::Build(*page, *sample));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->CrossSectionCount(), 2);
    EXPECT_EQ(s->PeriodCount(), 6);
    const int *obs = nullptr, *periods = nullptr, *positions = nullptr;
    // Firm B holds rows 5 to 8. Its first year, 1992, has ordinal 2, and with no gaps its fourth
    // observation is at position 2 + 3 = 5.
    ASSERT_EQ(s->GetCrossSectionObs(1, &obs, &periods, &positions), 4);
    EXPECT_EQ(obs[0], 5);
    EXPECT_EQ(periods[0], 2);
    EXPECT_EQ(positions[3], 5);
    EXPECT_EQ(s->GetPeriodObs(2, nullptr, nullptr, nullptr), 2);  // 1992 has both firms
}

}  // namespace

namespace {

TEST_F(PanelPageStructureTest, IdentifierNamesAndCrossSectionCount) {
    NewWorkfile(kFrequencyUndated, "1", "4");
    workfile* page = Active();
    // Before identifiers are set, the page counts as a single cross-section and has no identifier
    // name to give.
    EXPECT_EQ(GetCrossSectionCount(*page), 1);
    EXPECT_EQ(page->structure->GetIdSeriesName(0), "");
    auto* firm = new series(kSeriesStored);
    auto* year = new series(kSeriesStored);
    const double firms[] = {1, 1, 2, 2};
    // 1 January 1990 and 1991 as day numbers; Python 3: date(y, 1, 1).toordinal() - 1
    const double years[] = {726467, 726832, 726467, 726832};
    for (int obs = 0; obs < 4; ++obs) firm->SetValue(obs, firms[obs]), year->SetValue(obs, years[obs]);
    firm->Rename("FIRM", 1, 1);
    year->Rename("YEAR", 1, 1);
    DateCalendar annual;
    annual.Init(kUnitYear, 1, 0);
    page->structure->SetIdentifiers({firm}, year, annual, kFrequencyAnnual);
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(GetCrossSectionCount(*page), 2);
    struct Case {
        int index;
        const char* name;
    };
    // Index 0 names the date identifier and the cross-section identifiers follow from 1. An index
    // beyond them, or a negative one, gives an empty name.
    const Case kNames[] = {{0, "YEAR"}, {1, "FIRM"}, {2, ""}, {8, ""}, {-1, ""}};
    for (const Case& c : kNames) EXPECT_EQ(page->structure->GetIdSeriesName(c.index), c.name) << c.index;
}

TEST(PanelSupportTest, ProductsAndThePoolMembers) {
    // The error code is read after several calls below, so the test starts from a cleared state
    // and clears again after each expected failure.
    ClearError();
    RealVector x;
    x.Allocate(3);
    x[0] = -1.5, x[1] = 0.0, x[2] = 2.0;
    const RealVector a = AbsoluteValues(x);
    EXPECT_EQ(a[0], 1.5);
    EXPECT_EQ(a[2], 2.0);
    RealMatrix b;
    b.Allocate(2, 2);
    b(0, 0) = 1, b(1, 0) = 2, b(0, 1) = 3, b(1, 1) = 4;
    const RealMatrix c = MultiplyRealMatrices(b, b);  // [[7, 15], [10, 22]]
    EXPECT_EQ(c(0, 0), 7.0);
    EXPECT_EQ(c(0, 1), 15.0);
    EXPECT_EQ(c(1, 0), 10.0);
    PackedSymMatrix s;
    s.Allocate(2);
    *s.At(0, 0) = 2, *s.At(1, 0) = 1, *s.At(1, 1) = 3;
    // B'SB = [[1 2][3 4]] [[2 1][1 3]] [[1 3][2 4]]: (0,0) 2 + 4 + 12 = 18
    const PackedSymMatrix congruence = PackedCongruenceOf(s, b);
    EXPECT_DOUBLE_EQ(congruence(0, 0), 18.0);
    // Columns (3, 4) and (1, 2) of B around S: 6 + 6 + 4 + 24 = 40.
    EXPECT_DOUBLE_EQ(congruence(1, 0), 3 * 2 * 1 + 3 * 1 * 2 + 4 * 1 * 1 + 4 * 3 * 2);
    RealMatrix wide;
    // Only the dimensions are set, with no storage behind them, so the size must be refused before
    // any element is read. The refusal shows as a result of order 0 together with the error code.
    wide.rows = 2, wide.columns = 40000;  // 8 x 40000 x 40001 / 2 bytes pass 2^31
    EXPECT_EQ(PackedCongruenceOf(s, wide).order, 0);
    EXPECT_EQ(ErrorCode(), kErrorTooLarge);
    ClearError();
    // A - B owns its storage: A and B stay as they were.
    PackedSymMatrix t = s.Clone();
    *t.At(1, 0) = 4;
    const PackedSymMatrix difference = PackedSymDifference(s, t);
    EXPECT_EQ(difference.order, 2);
    EXPECT_EQ(difference(0, 0), 0.0);
    EXPECT_EQ(difference(1, 0), -3.0);
    EXPECT_NE(difference.data, s.data);
    EXPECT_EQ(s(1, 0), 1.0);
    EXPECT_EQ(t(1, 0), 4.0);
    PackedSymMatrix one;
    one.Allocate(1);
    // Orders 2 and 1 do not match, which again gives an order 0 result and an error.
    EXPECT_EQ(PackedSymDifference(s, one).order, 0);
    EXPECT_EQ(ErrorCode(), kErrorSizeMismatch);
    ClearError();
    // Counts divide element by element; an order whose counts would pass
    // 2^31 bytes is refused.
    PackedCountMatrix counts;
    ASSERT_TRUE(counts.Allocate(2));
    // One stored count serves both (0, 1) and (1, 0), as the next check shows.
    counts.At(0, 0) = 2, counts.At(0, 1) = 4, counts.At(1, 1) = 1;
    EXPECT_EQ(counts.At(1, 0), 4);
    PackedSymMatrix divided = s.Clone();
    // The division works in place, hence the clone: 2 / 2 = 1, 1 / 4 = 0.25 and 3 / 1 = 3.
    DivideByPairCounts(divided, counts);
    EXPECT_EQ(divided(0, 0), 1.0);
    EXPECT_EQ(divided(1, 0), 0.25);
    EXPECT_EQ(divided(1, 1), 3.0);
    // Order 40000 needs 40000 * 40001 / 2 = 800,020,000 counts.
    EXPECT_FALSE(counts.Allocate(40000));
    EXPECT_EQ(ErrorCode(), kErrorTooLarge);
    ClearError();
    EXPECT_FALSE(counts.Allocate(-1));
    ClearError();
    int subCode = 0;
    // The keywords are given once in lower and once in upper case. The return value is the token,
    // and the sub-code tells which member was named.
    EXPECT_EQ(LookupKeyword(PoolMemberKeywordTable, "@idnamesest", &subCode), kTokenNumberMember);
    EXPECT_EQ(subCode, kPoolMemberIdentifierNameEstimated);
    EXPECT_EQ(LookupKeyword(PoolMemberKeywordTable, "@RESIDCOV", &subCode), kTokenMatrixMember);
    EXPECT_EQ(subCode, 203);
}

}  // namespace
