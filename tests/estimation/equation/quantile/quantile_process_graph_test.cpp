// The quantile process graph: per coefficient the estimates across the
// quantiles and the confidence band, against the quantile on 0 to 1.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/equation/quantile/quantile_process.h"
#include "graph/gr_series.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "graph/graph_object.h"

namespace {

// The process of y on a constant and x at 0.25, 0.5 and 0.75 with the
// Siddiqui sandwich errors (quantile_process_test.cpp has the R calls).
const std::vector<double> kTaus = {0.25, 0.5, 0.75};
// Row by row over the quantiles, the constant before the slope of X, so quantile i and coefficient
// j sit at i * 2 + j: the slope at 0.75 is entry 2 * 2 + 1 = 5, 1.21222148687.
const std::vector<double> kCoefficients = {1.05998491135, 1.43379856658, 2.60457762359,
                                           1.10754553339, 3.01036333554, 1.21222148687};
const std::vector<double> kErrors = {0.443688401, 0.1112549657, 0.4000483115,
                                     0.1373052487, 0.2520220484, 0.1697274535};

// Puts the squared errors on the diagonal and zeros elsewhere, which is enough for a band formed
// from each coefficient's own variance. A missing error goes in as NA itself, not as its square:
// {0.2, NA} gives 0.04, 0, 0, NA.
std::vector<double> DiagonalCovariance(const std::vector<double>& errors) {
    const size_t n = errors.size();
    std::vector<double> v(n * n, 0.0);
    for (size_t i = 0; i < n; ++i) v[i * n + i] = IsMissing(errors[i]) ? NA : errors[i] * errors[i];
    return v;
}

// Collects one string per text object among the direct children, its lines joined by a bar. A
// two-line title is thus one entry, and an extra text object makes the comparison with the
// expected vector fail.
std::vector<std::string> Texts(const Graph& graph) {
    std::vector<std::string> texts;
    for (int c = 0; c < graph.GetChildCount(); ++c)
        if (auto* text = dynamic_cast<GrTextObject*>(graph.GetChild(c))) {
            std::string joined;
            for (const std::string& line : text->Lines()) joined += (joined.empty() ? "" : "|") + line;
            texts.push_back(joined);
        }
    return texts;
}

// Reads layer 0, where the tests expect series 0 to hold the quantiles, 1 the estimates, 2 the
// upper and 3 the lower end of the band.
double Value(Graph& graph, int series, int observation) {
    return graph.GetLayer(0)->series[static_cast<size_t>(series)]->GetExactValue(observation);
}

TEST(QuantileProcessGraphTest, OneGraphPerCoefficientWithItsBand) {
    ClearError();
    std::unique_ptr<Graph> graph(
        MakeQuantileProcessGraph(kTaus, kCoefficients, DiagonalCovariance(kErrors), {"C", "X"}, 0.95));
    ASSERT_TRUE(graph);
    ASSERT_TRUE(graph->IsMultiple());
    EXPECT_EQ(Texts(*graph), std::vector<std::string>{"Quantile Process Estimates (95% CI)"});
    // z = qnorm(0.975) in R.
    const double z = 1.959963984540054;
    std::vector<Graph*> members;
    // NextLeafGraph takes no argument, so the walk keeps its place between calls; the leaves are
    // gathered first and checked after it has ended.
    for (Graph* leaf = Graph::FirstLeafGraph(graph.get()); leaf; leaf = Graph::NextLeafGraph()) members.push_back(leaf);
    ASSERT_EQ(members.size(), 2u);
    const char* titles[] = {"C", "X"};
    for (int j = 0; j < 2; ++j) {
        Graph& member = *members[static_cast<size_t>(j)];
        EXPECT_EQ(Texts(member), std::vector<std::string>{titles[j]});
        ASSERT_EQ(member.LayerCount(), 1);
        ASSERT_EQ(member.GetLayer(0)->SeriesCount(), 4);
        for (int i = 0; i < 3; ++i) {
            const double b = kCoefficients[static_cast<size_t>(i * 2 + j)];
            const double se = kErrors[static_cast<size_t>(i * 2 + j)];
            EXPECT_DOUBLE_EQ(Value(member, 0, i), kTaus[static_cast<size_t>(i)]);
            EXPECT_NEAR(Value(member, 1, i), b, 1e-12);
            // For the constant at 0.25 the band is 1.05998 + 1.95996 * 0.44369 = 1.92960 above and
            // 0.19037 below.
            EXPECT_NEAR(Value(member, 2, i), b + z * se, 1e-12);
            EXPECT_NEAR(Value(member, 3, i), b - z * se, 1e-12);
        }
        // The quantile axis is pinned to 0..1.
        const GraphAxisAttributes& bottom = member.GetAttributes()->axes[2];
        EXPECT_EQ(bottom.rangeMode, 2);
        EXPECT_EQ(bottom.lowerLimit, 0.0);
        EXPECT_EQ(bottom.upperLimit, 1.0);
        // Both ends of the band share one line, unlike the estimates.
        const GraphElementStyle* estimates = member.GetElement(1);
        const GraphElementStyle* upper = member.GetElement(2);
        const GraphElementStyle* lower = member.GetElement(3);
        EXPECT_EQ(lower->color, upper->color);
        EXPECT_EQ(lower->linePattern, upper->linePattern);
        EXPECT_EQ(lower->lineWidth, upper->lineWidth);
        EXPECT_NE(estimates->linePattern, upper->linePattern);
        EXPECT_EQ(member.GetElement(0)->name, "Quantile");
    }
    EXPECT_FALSE(ErrorPending());
}

TEST(QuantileProcessGraphTest, ALoneCoefficientCarriesTheTitleAndAMissingVarianceLeavesNoBand) {
    ClearError();
    // z = qnorm(0.95) in R.
    const double z = 1.644853626951472;
    // A size of 0.9 leaves 0.05 in each tail, hence the 0.95 normal quantile for z.
    std::unique_ptr<Graph> graph(
        MakeQuantileProcessGraph({0.25, 0.5}, {1.5, 2.5}, DiagonalCovariance({0.2, NA}), {"X"}, 0.9));
    ASSERT_TRUE(graph);
    EXPECT_FALSE(graph->IsMultiple());
    // With no member graphs to carry it, the coefficient name is a second line of the same text
    // object, which Texts shows after the bar.
    EXPECT_EQ(Texts(*graph), std::vector<std::string>{"Quantile Process Estimates (90% CI)|X"});
    EXPECT_NEAR(Value(*graph, 2, 0), 1.5 + z * 0.2, 1e-12);
    EXPECT_NEAR(Value(*graph, 3, 0), 1.5 - z * 0.2, 1e-12);
    // The estimate stays although its variance is missing; at that quantile the two ends of the
    // band are what goes missing.
    EXPECT_EQ(Value(*graph, 1, 1), 2.5);
    EXPECT_TRUE(IsMissing(Value(*graph, 2, 1)));
    EXPECT_TRUE(IsMissing(Value(*graph, 3, 1)));
}

}  // namespace
