// The factor words and statistic words of categorical graphs and the
// validation of the factor record.
#include "graph/categorical/by_create_opt.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/series/series.h"
#include "support/test_page.h"

namespace {

ByCreateOpt Parse(const std::string& arguments, int seriesCount, int statistic = kStatisticRawData,
                  std::vector<std::string>* others = nullptr, ByOptionWords extra = {}) {
    ByOptionWords words = extra;
    const std::vector<std::string> rest = SplitFactorWords(arguments, &words);
    if (others) *others = rest;
    ByCreateOpt options;
    ParseByOptions(&options, words, seriesCount, statistic);
    return options;
}

TEST(ByCreateOptTest, FactorOrderAndTheSeriesFactor) {
    const struct {
        const char* arguments;
        int seriesCount;
        std::vector<std::string> names;
        int across;
        int seriesPosition;
    } cases[] = {
        // ACROSS(REGION) on a group: "@SERIES" first, then REGION, both across.
        {"y z w across(region)", 3, {"@SERIES", "region"}, 2, 0},
        // WITHIN(@SERIES) on a single series becomes the first across factor.
        {"y within(@series) within(sex)", 1, {"@SERIES", "sex"}, 1, 0},
        // On a group it stays within, after the within factors before it.
        {"y z within(sex) within(@series)", 2, {"sex", "@SERIES"}, 0, 3},
        // Across words come first whatever their place.
        {"y within(sex) across(region)", 1, {"@SERIES", "region", "sex"}, 2, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> others;
        const ByCreateOpt options = Parse(c.arguments, c.seriesCount, kStatisticRawData, &others);
        EXPECT_EQ(options.acrossCount, c.across) << c.arguments;
        EXPECT_EQ(options.seriesPosition, c.seriesPosition) << c.arguments;
        ASSERT_EQ(options.FactorCount(), static_cast<int>(c.names.size())) << c.arguments;
        for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(options.factors[i].name, c.names[i]) << c.arguments;
        EXPECT_EQ(others.front(), "y");
    }
    // The inserted "@SERIES" has independent scales; given ones keep NA out.
    const ByCreateOpt inserted = Parse("y across(region)", 1);
    EXPECT_EQ(inserted.factors[0].flags, kFactorIndependentX | kFactorIndependentY);
    EXPECT_EQ(inserted.factors[1].flags, kFactorExcludeNA);
}

TEST(ByCreateOptTest, FactorOptions) {
    const struct {
        const char* arguments;
        uint32_t flags;
        int binType;
        int binCount;
    } cases[] = {
        {"y within(x, incna, inctot)", kFactorTotal, 0, 5},
        {"y within(x, iscale, label=both)", kFactorExcludeNA | kFactorIndependentY | 0x10000, 0, 5},
        {"y within(x, ncase=upper, vcase=title)", kFactorExcludeNA | (1u << 20) | (4u << 23), 0, 5},
        {"y within(x, bintype=quant, bincount=1)", kFactorExcludeNA, 1, 2},
        {"y within(x, bintype=value, bincount=2.5)", kFactorExcludeNA, 2, 5},
        // A count above a byte's range is kept.
        {"y within(x, bintype=none, bincount=300)", kFactorExcludeNA, 3, 300},
        {"y within(x, label=nonsense, dispname)", kFactorExcludeNA | 0x40000, 0, 5},
    };
    for (const auto& c : cases) {
        const ByCreateOpt options = Parse(c.arguments, 1);
        ASSERT_EQ(options.FactorCount(), 2) << c.arguments;
        const ByFactor& factor = options.factors[1];
        EXPECT_EQ(factor.flags, c.flags) << c.arguments;
        EXPECT_EQ(factor.binType, c.binType) << c.arguments;
        EXPECT_EQ(factor.binCount, c.binCount) << c.arguments;
    }
}

TEST(ByCreateOptTest, UniqueElementsNeedAStatistic) {
    ByOptionWords common;
    common.elemCommon = "5";
    EXPECT_EQ(Parse("y within(a) within(b)", 1, 0, nullptr, common).uniqueCount, -1);
    common.elemCommon = "1";
    EXPECT_EQ(Parse("y within(a) within(b)", 1, 0, nullptr, common).uniqueCount, 1);
    ByOptionWords unique;
    unique.elemUnique = "2";
    EXPECT_EQ(Parse("y within(a) within(b)", 1, 0, nullptr, unique).uniqueCount, 2);
    EXPECT_EQ(Parse("y within(a) within(b)", 1, kStatisticRawData, nullptr, unique).uniqueCount, -1);
    const ByCreateOpt two = Parse("y within(a) within(b)", 1, 0);
    EXPECT_EQ(two.GetUniqueWithin(false), 1);
    EXPECT_EQ(two.GetUniqueWithin(true), 2);
}

TEST(ByCreateOptTest, StatisticWords) {
    const struct {
        const char* word;
        int code;
        int parameter;
    } cases[] = {{"mean", 0, 500},        {"MEDIAN", 1, 500},      {"med", 1, 500},     {"sumsq", 5, 500},
                 {"kurtosis", 9, 500},    {"quant(0.9)", 10, 9000}, {"quant(1.5)", 10, 500},
                 {"quantile", 10, 500},   {"nas", 12, 500},         {"none", 16, 500},   {"", 18, 500}};
    for (const auto& c : cases) {
        int code = -1, parameter = -1;
        EXPECT_TRUE(ParseStatisticWord(c.word, &code, &parameter)) << c.word;
        EXPECT_EQ(code, c.code) << c.word;
        EXPECT_EQ(parameter, c.parameter) << c.word;
    }
    int code = 0, parameter = 0;
    EXPECT_FALSE(ParseStatisticWord("average", &code, &parameter));
    EXPECT_EQ(ErrorCode(), kErrorUndefinedContraction);
    ClearError();
}

TEST(ByCreateOptTest, AFactorListedTwice) {
    ByCreateOpt options = Parse("y within(sex) across(SEX)", 1);
    EXPECT_EQ(options.Validate(false), 0);
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(options.Validate(true), 0);
    EXPECT_EQ(ErrorCode(), kErrorFactorListedTwice);
    ClearError();
}

TEST(ByCreateOptTest, FactorsMustBeSeriesOfThePage) {
    TestPage page(10);
    page->AddObject(new series("SEX", 1, 1, kSeriesStored));
    ByCreateOpt known = Parse("y within(sex)", 1);
    EXPECT_EQ(known.Validate(true), 1);
    ByCreateOpt unknown = Parse("y within(nosuch)", 1);
    EXPECT_EQ(unknown.Validate(false), 0);
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(unknown.Validate(true), 0);
    EXPECT_TRUE(ErrorPending());
    ClearError();
}

TEST(ByCreateOptTest, DefaultsOfAGraphWithoutFactors) {
    const struct {
        uint32_t type, flags;
        int seriesCount;
        int across, within, seriesPosition;
    } cases[] = {
        {0x20, 0, 3, 0, 1, 2},    // bars of several series: the series within one graph
        {0x20, 0, 1, 1, 0, 0},    // one series: across
        {0x3, 0, 1, 0, 1, 2},     // a pie: the series are its slices
        {0x1, 0x100, 3, 1, 0, 0}, // a scatter matrix: across
    };
    for (const auto& c : cases) {
        ByCreateOpt options;
        options.ConstructForGraph(c.type, c.flags, c.seriesCount);
        EXPECT_EQ(options.acrossCount, c.across) << c.type;
        EXPECT_EQ(options.withinCount, c.within) << c.type;
        EXPECT_EQ(options.seriesPosition, c.seriesPosition) << c.type;
        EXPECT_EQ(options.factors[0].name, kSeriesFactorName);
        EXPECT_EQ(options.factors[0].flags & kFactorExcludeNA, 0u);
    }
}

TEST(ByCreateOptTest, PanelPageDefaultsBringInTheIdentifiers) {
    // The period identifier first, then the cross-section's.
    const std::vector<std::string> panel{"DATEID", "FIRM"};
    const struct {
        uint32_t type, flags;
        int seriesCount, statistic;
        std::vector<std::string> names;  // slot order
        int across, within, unique, statisticAfter;
        bool legend;
    } cases[] = {
        // XY of several series: the identifier's categories are the
        // elements, the cross-sections when raw, the periods when contracted.
        {0x1, 0, 3, kStatisticRawData, {"FIRM", "@SERIES"}, 0, 2, 1, kStatisticRawData, false},
        {0x1, 0, 3, 0, {"DATEID", "@SERIES"}, 0, 2, 1, 0, false},
        // A line of one series: the series across, the periods within.
        {0x10, 0, 1, 0, {"@SERIES", "DATEID"}, 1, 1, -1, 0, false},
        // Bars: the periods and the cross-sections, every value drawn.
        {0x20, 0, 3, 0, {"@SERIES", "DATEID", "FIRM"}, 0, 3, 1, 16, true},
        // A scatter matrix of one series is across, XY with the
        // cross-sections when raw.
        {0x1, 0x100, 1, kStatisticRawData, {"@SERIES", "FIRM"}, 1, 1, -1, kStatisticRawData, false},
    };
    for (const auto& c : cases) {
        ByCreateOpt options;
        int statistic = c.statistic;
        options.ConstructForGraph(c.type, c.flags, c.seriesCount, panel, &statistic);
        std::vector<std::string> names;
        for (int k = 0; k < options.FactorCount(); ++k) names.push_back(options.factors[k].name);
        EXPECT_EQ(names, c.names) << c.type;
        EXPECT_EQ(options.acrossCount, c.across) << c.type;
        EXPECT_EQ(options.withinCount, c.within) << c.type;
        EXPECT_EQ(options.uniqueCount, c.unique) << c.type;
        EXPECT_EQ(statistic, c.statisticAfter) << c.type;
        EXPECT_EQ(options.favorLegend, c.legend) << c.type;
        EXPECT_GE(options.SeriesSlot(), 0);
    }
    // A page without two identifiers keeps the plain defaults.
    ByCreateOpt plain;
    int statistic = 0;
    plain.ConstructForGraph(0x20, 0, 3, {"OBSID"}, &statistic);
    EXPECT_EQ(plain.FactorCount(), 1);
    EXPECT_EQ(statistic, 0);
}

}  // namespace
