// Seasonal split and stacked graphs of series on dated pages, checked against R, and the date labels of graphs against Python's strftime.
#include "graph/kinds/seasonal_graphs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/numbers/na.h"
#include "core/text/error_codes.h"
#include "data/series/series.h"
#include "graph/graph.h"
#include "support/test_page.h"

namespace {

// x <- round(100 + 10*sin((1:40)/2) + (1:40)/4, 2), quarterly from 1990Q1.
const double kQuarterly[40] = {105.04, 108.91, 110.72, 110.09, 107.23, 102.91, 98.24,  94.43,  92.47,  92.91,
                               95.69,  100.21, 105.4,  110.07, 113.13, 113.89, 112.23, 108.62, 104,    99.56,
                               96.45,  95.5,   97,     100.63, 105.59, 110.7,  114.79, 116.91, 116.6,  114,
                               109.81, 105.12, 101.13, 98.89,  98.99,  101.49, 105.83, 111,    115.81, 119.13};

// Reads n values from the array, so n must not exceed its length; kQuarterly has 40.
std::unique_ptr<series> SeriesOf(const char* name, const double* values, int n) {
    auto made = std::make_unique<series>(name, 1, 1, kSeriesStored);
    for (int i = 0; i < n; ++i) made->SetValue(i, values[i]);
    return made;
}

// Reads entry n of the graph's first layer, which must already exist. The length is the entry's
// own observation count, so gap positions are returned too, as NA.
std::vector<double> SeriesValues(Graph& graph, int n) {
    GrSeries* entry = graph.GetLayer(0)->series[static_cast<size_t>(n)].get();
    std::vector<double> values;
    for (int i = 0; i < entry->observations; ++i) values.push_back(entry->GetValue(i));
    return values;
}

TEST(SeasonalGraphs, QuarterlySplitHasSeasonBlocksAndMeansOfR) {
    // The pending error is shared between tests, so one left by an earlier test is dropped before
    // anything is built here.
    ClearError();
    TestPage page(kFrequencyQuarterly, "1990Q1", 40);
    auto x = SeriesOf("X", kQuarterly, 40);
    Graph graph(kSeasonalSplitType, 0, nullptr);
    GraphLayer* layer = graph.BuildSeasonalGraph(kSeasonalSplitType, 0, x.get(), *page.Page().pageSample, 0);
    ASSERT_NE(layer, nullptr) << ErrorCode();
    graph.PrepareLayers();
    ASSERT_EQ(layer->SeriesCount(), 2);
    // Each season's block is ten years plus one gap position, and the last block has no gap after
    // it.
    EXPECT_EQ(layer->sample.included.size(), 43u);  // 4 x (10 + 1) - 1
    const std::vector<double> observations = SeriesValues(graph, 0), means = SeriesValues(graph, 1);
    // R: tapply(x, cycle(ts(x, frequency=4)), mean)
    const double kMeans[4] = {104.797, 105.351, 105.818, 106.146};
    // Block k starts at position 11 k, while the source runs by quarter within year. For k = 2 and
    // year = 3, position 25 must hold kQuarterly[14], which is 113.13. The means series repeats
    // one value across its whole block.
    for (int k = 0; k < 4; ++k) {
        for (int year = 0; year < 10; ++year) {
            EXPECT_NEAR(observations[static_cast<size_t>(k * 11 + year)], kQuarterly[4 * year + k], 1e-3) << k << " " << year;
            EXPECT_NEAR(means[static_cast<size_t>(k * 11 + year)], kMeans[k], 1e-3) << k;
        }
        // The fourth block would have its gap at position 43, one past the end of the 43 entries,
        // so only the first three are checked.
        if (k < 3) {
            EXPECT_TRUE(IsNA(observations[static_cast<size_t>(k * 11 + 10)]));  // the gap between blocks
        }
    }
    const std::vector<std::string>& labels = *graph.GetObsLabels();
    // The season name stands at the fifth of a block's ten positions, and integer division
    // recovers the block: 26 / 11 is 2, which gives Q3. The label begins with a space.
    for (int at : {4, 15, 26, 37}) EXPECT_EQ(labels[static_cast<size_t>(at)], " Q" + std::to_string(at / 11 + 1)) << at;
    EXPECT_EQ(labels[5], "");
    // The observations carry no name; only the means series is named.
    EXPECT_EQ(graph.GetElement(0)->name, "");
    EXPECT_EQ(graph.GetElement(1)->name, "Means by Season");
    EXPECT_EQ(graph.GetAttributes()->Pair(0).type, kSeasonalSplitType | 0x10);
    EXPECT_EQ(graph.GetAttributes()->axes[2].tickMarks, 3);
    EXPECT_EQ(graph.GetAttributes()->labelInterval, 2);
}

TEST(SeasonalGraphs, QuarterlyStackedIsOneLinePerSeasonOnAnAnnualAxis) {
    ClearError();
    TestPage page(kFrequencyQuarterly, "1990Q1", 40);
    auto x = SeriesOf("X", kQuarterly, 40);
    Graph graph(kSeasonalStackedType, 0, nullptr);
    GraphLayer* layer = graph.BuildSeasonalGraph(kSeasonalStackedType, 0, x.get(), *page.Page().pageSample, 0);
    ASSERT_NE(layer, nullptr);
    graph.PrepareLayers();
    // The 40 quarters fold into four series of ten yearly values, with no gap positions between
    // them.
    ASSERT_EQ(layer->SeriesCount(), 4);
    // R: matrix(x, nrow=4), row k is season k over the ten years.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(graph.GetElement(k)->name, "Q" + std::to_string(k + 1));
        const std::vector<double> row = SeriesValues(graph, k);
        ASSERT_EQ(row.size(), 10u);
        for (int year = 0; year < 10; ++year) EXPECT_NEAR(row[static_cast<size_t>(year)], kQuarterly[4 * year + k], 1e-3);
    }
    // Each position now stands for a year, so the layer needs an annual range of ten in place of
    // the page's quarterly one. The check for null must stop the test before the range is read.
    ASSERT_NE(layer->dateRange, nullptr);
    EXPECT_EQ(layer->dateRange->frequency, kFrequencyAnnual);
    EXPECT_EQ(layer->dateRange->count, 10);
    EXPECT_STREQ(layer->dateRange->FormatObsLabel(0).c_str(), "1990");
}

TEST(SeasonalGraphs, MonthlyYearsGapsAndStartsWithinAYear) {
    int years = 0, gap = 0;
    vsample range;
    range.InitCalendar(kFrequencyMonthly, "1980M01", 0);
    range.SetObsCount(240);
    std::vector<double> values(240, 1.0);
    std::vector<uint8_t> included(240, 1);
    // Twelve monthly blocks of 20 years take 240 columns, and the 11 gaps between them take 2
    // columns each, which makes 262. The quarterly split above has gaps of one position.
    EXPECT_EQ(SeasonalSplitMatrix(values.data(), range, included, &years, &gap).columns, 262);
    EXPECT_EQ(years, 20);
    EXPECT_EQ(gap, 2);
    // A quarterly range from 1990Q3: the first year has no Q1 or Q2.
    vsample late;
    late.InitCalendar(kFrequencyQuarterly, "1990Q3", 0);
    // Ten quarters from 1990Q3 run to 1992Q4: two in the first year, then four in each of the next
    // two.
    late.SetObsCount(10);
    std::vector<double> rising(10);
    // Each value equals its observation's position, so a cell of the matrix tells which
    // observation landed there.
    for (int i = 0; i < 10; ++i) rising[static_cast<size_t>(i)] = i;
    const SeasonalMatrix stacked = SeasonalStackMatrix(rising.data(), late, std::vector<uint8_t>(10, 1));
    ASSERT_EQ(stacked.columns, 3);  // 1990 to 1992
    EXPECT_TRUE(IsNA(stacked.At(0, 0)));
    EXPECT_TRUE(IsNA(stacked.At(1, 0)));
    // At takes the season first and the year second, both from zero. Observation 0 is 1990Q3, at
    // season 2 of year 0; observation 2 is 1991Q1, at season 0 of year 1; the last one, 9, is
    // 1992Q4.
    EXPECT_EQ(stacked.At(2, 0), 0);
    EXPECT_EQ(stacked.At(0, 1), 2);
    EXPECT_EQ(stacked.At(3, 2), 9);
}

TEST(SeasonalGraphs, WhatCannotBeShownBySeason) {
    // An error of 0 marks a case that must succeed. Seven quarters are one short of two years and
    // are refused, while four half-years are exactly two years and are accepted.
    struct Case {
        int frequency;
        const char* start;
        int observations;
        bool useSeries;
        int error;
    } cases[] = {
        {kFrequencyAnnual, "1990", 30, true, kErrorSeasonalGraphFrequency},
        {kFrequencyQuarterly, "1990Q1", 7, true, kErrorSeasonalGraphTwoYears},
        {kFrequencyQuarterly, "1990Q1", 40, false, kErrorNeedsSeriesOrGroup},
        {kFrequencySemiannual, "1990S1", 4, true, 0},
    };
    for (const Case& c : cases) {
        // Cleared on every pass, so that the code checked below belongs to this case and not to
        // the one before.
        ClearError();
        TestPage page(c.frequency, c.start, c.observations);
        // The values come from kQuarterly whatever the frequency, so no case may ask for more than
        // 40 observations.
        auto x = SeriesOf("X", kQuarterly, c.observations);
        Graph graph(kSeasonalSplitType, 0, nullptr);
        Graph notData(nullptr);
        // The casts give both branches the common base type, which the conditional operator needs.
        // The graph stands for an object that holds no series.
        nobject* data = c.useSeries ? static_cast<nobject*>(x.get()) : static_cast<nobject*>(&notData);
        GraphLayer* layer = graph.BuildSeasonalGraph(kSeasonalSplitType, 0, data, *page.Page().pageSample, 0);
        EXPECT_EQ(ErrorCode(), c.error) << c.start << " " << c.observations;
        EXPECT_EQ(layer == nullptr, c.error != 0);
        if (c.error) {
            // A refused request must leave no half-built layer behind in the graph.
            EXPECT_EQ(graph.LayerCount(), 0);
        }
    }
    ClearError();
}

TEST(ObservationLabels, DatesInTheChosenPictureMatchStrftime) {
    ClearError();
    // Four months from November 1999 cross a year end, so both the month and the year have to roll
    // over in the labels.
    TestPage page(kFrequencyMonthly, "1999M11", 4);
    const double values[4] = {1, 2, 3, 4};
    auto x = SeriesOf("X", values, 4);
    Graph graph(nullptr);
    std::vector<double> column(values, values + 4);
    // The layer is built from a bare column with no sample, so the test sets its date range by
    // hand below.
    GraphLayer* layer = graph.AddDataLayers(0x10, 0, {column.data()}, 4, nullptr);
    auto range = std::make_shared<vsample>();
    range->InitCalendar(kFrequencyMonthly, "1999M11", 0);
    range->SetObsCount(4);
    layer->dateRange = range;
    // Eight bytes are the seven characters of the picture and its terminating null.
    std::memcpy(graph.GetAttributes()->dateFormat, "YYYY-MM", 8);
    graph.GetAttributes()->formatMode = 9;
    // The labels are rebuilt last, once the range, the picture and the mode they depend on are all
    // in place.
    graph.ResetObsLabels(0);
    // Python: [date(1999, 11, 1) + relativedelta(months=i) for i in range(4)],
    // each .strftime("%Y-%m")
    EXPECT_EQ(*graph.GetObsLabels(), (std::vector<std::string>{"1999-11", "1999-12", "2000-01", "2000-02"}));
}

}  // namespace
