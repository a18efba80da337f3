// The statistic catalogue, the names that find its codes, and the
// information criteria that every estimator's statistics hold, and the
// count parser of ARMA terms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/information_criteria.h"
#include "estimation/equation/core/summary_stats.h"

namespace {

TEST(SummaryStatCatalogue, LooksUpCodesAndNames) {
    ASSERT_NE(LookupSummaryStatInfo(18), nullptr);
    EXPECT_STREQ(LookupSummaryStatInfo(18)->label, "");
    EXPECT_EQ(LookupSummaryStatInfo(105), nullptr);
    EXPECT_EQ(LookupSummaryStatInfo(106)->code, 106);
    EXPECT_EQ(LookupSummaryStatInfo(115)->kind, 2);
    const struct {
        const char* name;
        int code;
    } rows[] = {
        {"@NCOEFS", 15}, {"@NCOEF", 15}, {"@SC", 7},       {"@SCHWARZ", 7},
        {"@HQ", 9},      {"@EQHQ", 9},   {"@aic", 5},      {"Hannan-Quinn criter.", 9},
        {"Model rank", 115}, {"@RANK", 115}, {"R-squared", kStatUnknown}, {"@NOSUCH", kStatUnknown},
    };
    for (const auto& row : rows) EXPECT_EQ(FindSummaryStatCode(row.name), row.code) << row.name;
}

// Statistics kept for members only are never printed, but still read.
TEST(SummaryStatCatalogue, HiddenCodesAreReadButNotShown) {
    for (int code : {14, 15, 16, 18, 115}) {
        SummaryStatList list;
        list.SetStat(7.0, code);
        double value = 0, format = 0;
        const char* label = nullptr;
        EXPECT_EQ(list.At(0).GetDisplay(&value, &format, &label, 8), 0) << code;
        EXPECT_EQ(list.GetStat(code), 7.0) << code;
    }
}

TEST(SummaryStatCatalogue, FormatsByKind) {
    EXPECT_DOUBLE_EQ(LookupSummaryStatInfo(0)->GetFormat(6), 6.3);  // fixed decimals
    EXPECT_DOUBLE_EQ(LookupSummaryStatInfo(0)->GetFormat(3), -3);
    EXPECT_DOUBLE_EQ(LookupSummaryStatInfo(15)->GetFormat(6), 6);   // whole number
    EXPECT_DOUBLE_EQ(LookupSummaryStatInfo(4)->GetFormat(6), -6);   // significant digits
}

// (2k - 2L)/n, (k ln n - 2L)/n, (2k ln ln n - 2L)/n; python3:
// (4 + 200)/50, (2*math.log(50) + 200)/50, (4*math.log(math.log(50)) + 200)/50
TEST(InformationCriteria, FollowTheirFormulasAndRefuseNoObservations) {
    EXPECT_DOUBLE_EQ(AkaikeCriterion(-100, 2, 50), 4.08);
    EXPECT_DOUBLE_EQ(SchwarzCriterion(-100, 2, 50), 4.156480920217126);
    EXPECT_DOUBLE_EQ(HannanQuinnCriterion(-100, 2, 50), 4.109124370631076);
    for (double n : {0.0, -3.0, NA}) {
        EXPECT_TRUE(IsMissing(AkaikeCriterion(-100, 2, n)));
        EXPECT_TRUE(IsMissing(SchwarzCriterion(-100, 2, n)));
        EXPECT_TRUE(IsMissing(HannanQuinnCriterion(-100, 2, n)));
    }
    EXPECT_TRUE(IsMissing(AkaikeCriterion(NA, 2, 50)));
}

TEST(ParsePositiveCount, RefusesCountsBelowOne) {
    const struct {
        const char* text;
        int value, code;
    } rows[] = {{"3", 3, 0}, {" 12x", 12, 0}, {"0", 0, 430}, {"-2", -2, 430}, {"", 0, 430}};
    for (const auto& row : rows) {
        ClearError();
        EXPECT_EQ(ParsePositiveCount(row.text), row.value) << row.text;
        EXPECT_EQ(ErrorCode(), row.code) << row.text;
    }
    ClearError();
}

}  // namespace
