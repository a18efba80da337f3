// The histogram view's bin rule, its counts and its statistics text, against
// the worked cases of the rule and R's hist and moments.
#include "graph/kinds/hist_graph.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/series/series.h"
#include "matrix/functions/sample_moments.h"
#include "support/test_page.h"

namespace {

std::vector<double> Hundredths() {
    std::vector<double> x;
    for (int i = 0; i < 100; ++i) x.push_back(i / 100.0);
    return x;
}

TEST(HistGraphTest, BinRule) {
    const struct {
        int n;
        double low, high;
        double start, width;
        int count;
    } cases[] = {
        // k0 = 38, L = 40: the first trial, 38 bins' raw width 0.02605, gives
        // 0.025 and 40 bins from 0.
        {100, 0, 0.99, 0, 0.025, 40},
        // k0 = 6, L = 6: both trials give 9 bins of 0.5 and the last is used.
        {5, 1, 5, 1, 0.5, 9},
        // A negative start moves down to a multiple of the width below the minimum.
        {30, -1.3, 2.2, -1.5, 0.25, 15},
    };
    for (const auto& c : cases) {
        const HistogramBins bins = ChooseHistogramBins(c.n, c.low, c.high);
        EXPECT_DOUBLE_EQ(bins.start, c.start) << c.n;
        EXPECT_DOUBLE_EQ(bins.width, c.width) << c.n;
        EXPECT_EQ(bins.count, c.count) << c.n;
    }
}

TEST(HistGraphTest, CountsMatchRsHistClosedOnTheLeft) {
    // Rscript: hist(x, breaks=seq(0, 1, by=0.025), right=FALSE)$counts
    const std::vector<double> x = Hundredths();
    const std::vector<double> counts = CountIntoBins(x, ChooseHistogramBins(100, 0, 0.99));
    ASSERT_EQ(counts.size(), 40u);
    for (size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], i % 2 == 0 ? 3 : 2) << i;
    // hist(1:5, breaks=seq(1, 5.5, by=0.5), right=FALSE)$counts: each value in
    // the bin that begins at it, the maximum in the last.
    const std::vector<double> five = CountIntoBins({1, 2, 3, 4, 5}, ChooseHistogramBins(5, 1, 5));
    EXPECT_EQ(five, (std::vector<double>{1, 0, 1, 0, 1, 0, 1, 0, 1}));
}

TEST(HistGraphTest, AxisLabelsAtTidyEdges) {
    const struct {
        double origin, step;
        int bins;
        double binWidth, labelWidth;
        std::vector<int> edges;
    } cases[] = {
        // Room for every edge.
        {0, 0.5, 4, 40, 30, {0, 1, 2, 3, 4}},
        // Bins of 2.5 from 10, too narrow for one label each: labels every
        // 10 (four bins), not every 12.5.
        {10, 2.5, 24, 12, 40, {0, 4, 8, 12, 16, 20, 24}},
        // From -1.5 by 0.25, every other edge: the labels fall on -1.5, -1, ...
        {-1.5, 0.25, 15, 20, 30, {0, 2, 4, 6, 8, 10, 12, 14}},
        // An origin off the label step: the first label at 0.05.
        {0.025, 0.025, 6, 10, 15, {1, 3, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LabelledEdges(c.origin, c.step, c.bins, c.binWidth, c.labelWidth), c.edges) << c.origin;
}

// The number after the tab of the line that starts with `label`.
double Field(const std::string& text, const std::string& label) {
    const size_t at = text.find("\n" + label);
    if (at == std::string::npos) return -12345;
    const size_t tab = text.find('\t', at);
    return std::strtod(text.c_str() + tab + 1, nullptr);
}

TEST(HistGraphTest, ViewOfASeries) {
    // The hundredths: 40 bins of 0.025 from 0, their edges on the bottom
    // axis; too few values, or all equal, give no view.
    TestPage page(100);
    auto x = std::make_unique<series>("X", 1, 1, kSeriesStored);
    for (int i = 0; i < 100; ++i) x->SetValue(i, i / 100.0);
    std::unique_ptr<viewObject> view(MakeHistogramView(x.get()));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* graph = dynamic_cast<HistGraph*>(view.get());
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->frequencies.size(), 40u);
    auto* scale = dynamic_cast<UserScaleObject*>(graph->GetChild(4));
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->origin, 0);
    EXPECT_DOUBLE_EQ(scale->step, 0.025);
    EXPECT_EQ(scale->bins, 40);
    // Rscript: median((0:99)/100)
    EXPECT_NEAR(Field(graph->statisticsText, "Median"), 0.495, 1e-8);
    const struct {
        std::vector<double> values;
        int error;
    } refused[] = {{{3, NA, NA}, kErrorInsufficientObservations}, {{3, 3, 3}, kErrorZeroVariance}};
    for (const auto& c : refused) {
        auto y = std::make_unique<series>("Y", 1, 1, kSeriesStored);
        for (int i = 0; i < 100; ++i) y->SetValue(i, i < 3 ? c.values[static_cast<size_t>(i)] : NA);
        EXPECT_EQ(MakeHistogramView(y.get()), nullptr);
        EXPECT_EQ(ErrorCode(), c.error);
        ClearError();
    }
}

TEST(HistGraphTest, StatisticsTextCarriesTheMoments) {
    const std::vector<double> x = Hundredths();
    SampleMoments moments;
    moments.Clear();
    ColumnMoments(moments, x.data(), 100);
    ColumnOrderStatistics(moments, x.data(), 100);
    const std::string text = HistogramStatisticsText("X", "1 100", moments);
    EXPECT_EQ(text.rfind("Series: X\r\nSample 1 100\r\nObservations 100\r\n\r\nMean", 0), 0u) << text;
    // Rscript: mean, median, max, min, sd, e1071 skewness and kurtosis
    // (type 1, plus 3), n/6 (S^2 + (K-3)^2/4) and pchisq(jb, 2, lower.tail=FALSE).
    const struct {
        const char* label;
        double expected;
        double tolerance;
    } fields[] = {{"Mean", 0.495, 1e-8},          {"Median", 0.495, 1e-8},       {"Maximum", 0.99, 1e-8},
                  {"Minimum", 0, 1e-8},           {"Std. Dev.", 0.29011491975882, 1e-6},
                  {"Skewness", 0, 1e-6},          {"Kurtosis", 1.7997599759976, 1e-6},
                  {"Jarque-Bera", 6.00240048007201, 1e-5}, {"Probability", 0.049727347781822, 1e-6}};
    for (const auto& f : fields) EXPECT_NEAR(Field(text, f.label), f.expected, f.tolerance) << f.label;
    EXPECT_EQ(text.back(), '\n');
}

TEST(HistGraphTest, LongSamplesWrapAndVeryLongOnesAreCut) {
    SampleMoments moments;
    moments.Clear();
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "1990q1 1990q4 ";
    const std::string cut = HistogramStatisticsText("X", longText, moments);
    EXPECT_NE(cut.find("\r\nSample " + longText.substr(0, 33)), std::string::npos) << cut;
    EXPECT_NE(cut.find(" ...\r\nObservations"), std::string::npos) << cut;
    const std::string wrapped = HistogramStatisticsText("X", "1990q1 1995q4 if x > 3 and y < 200 and z = 5", moments);
    EXPECT_NE(wrapped.find("\r\n     "), std::string::npos) << wrapped;
}

}  // namespace
