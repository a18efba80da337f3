// The component graphs as graph objects: panel counts of the "first",
// "pair" and "lt" arrangements, the order of the lower triangle's pairs,
// and the loadings scale that fits the scores.
#include "stats/pca/biplot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/text/current_error.h"
#include "graph/graph.h"
#include "graph/graph_object.h"

namespace {

BiplotData Data(int components) {
    BiplotData data;
    data.scores.Allocate(5, components);
    data.loadings.Allocate(3, components);
    for (int c = 0; c < components; ++c) {
        for (int r = 0; r < 5; ++r) data.scores(r, c) = (r - 2) * (c + 1) * 0.5 + 0.1 * c;
        for (int v = 0; v < 3; ++v) data.loadings(v, c) = 0.2 * (v + 1) - 0.1 * c;
    }
    return data;
}

int Panels(const Graph& graph) {
    if (!graph.IsMultiple()) return 1;
    int count = 0;
    for (int c = 0; c < graph.GetChildCount(); ++c)
        if (const GraphObject* child = graph.GetChild(c)) count += child->GetKind() == kGraphKind;
    return count;
}

TEST(BiplotTest, PanelCountsOfTheArrangements) {
    const struct {
        int components, arrangement, panels;
        bool multiple;
    } cases[] = {
        {2, 6, 1, false}, {3, 6, 2, true}, {3, 7, 1, false}, {4, 7, 2, true}, {4, 9, 6, true}, {3, 9, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.components) + " components, arrangement " + std::to_string(c.arrangement));
        std::unique_ptr<Graph> graph(BuildBiplot(Data(c.components), c.components, c.arrangement));
        ASSERT_TRUE(graph) << ErrorCode();
        EXPECT_EQ(graph->IsMultiple() != 0, c.multiple);
        EXPECT_EQ(Panels(*graph), c.panels);
    }
}

TEST(BiplotTest, LowerTrianglePairOrder) {
    const int expected[6][2] = {{0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}};
    for (int i = 0; i < 6; ++i) {
        int p = -1, q = -1;
        BiplotPairAt(i, 9, &p, &q);
        EXPECT_EQ(p, expected[i][0]);
        EXPECT_EQ(q, expected[i][1]);
    }
}

// The longest loading vector reaches 1.05 times the radius of the scores'
// extent: scores in [-3, 3] x [-4, 4] (radius 5) and a longest loading
// vector of length 0.5 give 10.5; all loadings of length 0 give 1.05.
TEST(BiplotTest, LoadingsScaleFitsTheScores) {
    BiplotData data;
    data.loadings.Allocate(2, 2);
    data.loadings(0, 0) = 0.3;
    data.loadings(0, 1) = 0.4;
    data.loadings(1, 0) = 0.1;
    data.loadings(1, 1) = 0.0;
    EXPECT_NEAR(FitLoadingsScale(data, 0, 1, -3, 3, -4, 4), 10.5, 1e-12);
    for (int v = 0; v < 2; ++v) data.loadings(v, 0) = data.loadings(v, 1) = 0;
    EXPECT_NEAR(FitLoadingsScale(data, 0, 1, -3, 3, -4, 4), 1.05, 1e-12);
}

// Outliers of a pair: w_p s_p^2 + w_q s_q^2 above the chi-square(2)
// quantile of 0.9, qchisq(0.9, 2) = 4.6051701859880918 in R.
TEST(BiplotTest, ScoreOutliers) {
    RealMatrix scores;
    scores.Allocate(4, 2);
    const double values[4][2] = {{1, 1}, {2, 1.1}, {0.5, 2.5}, {3, 0}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c) scores(r, c) = values[r][c];
    // Distances 2, 5.21, 6.5 and 9 with unit weights; halved weights give
    // 1, 2.605, 3.25 and 4.5, none above the threshold.
    EXPECT_EQ(MarkScoreOutliers(scores, 0, 1, {1, 1}, 0.1), (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(MarkScoreOutliers(scores, 0, 1, {0.5, 0.5}, 0.1), (std::vector<bool>{false, false, false, false}));
}

TEST(BiplotTest, AspectAndMargins) {
    // x spans 8, y 2 in a 4:3 frame: c = 4 / (4/3) = 3, so y widens to 6.
    double xlo = -4, xhi = 4, ylo = -1, yhi = 1;
    EqualizeAspect(&xlo, &xhi, &ylo, &yhi, 4.0 / 3.0);
    EXPECT_DOUBLE_EQ(ylo, -3);
    EXPECT_DOUBLE_EQ(yhi, 3);
    EXPECT_DOUBLE_EQ(xlo, -4);
    const struct {
        double lo, hi, paddedLo, paddedHi;
    } cases[] = {
        {3, 3, 2.85, 3.15},     // a degenerate range
        {0, 0, -1, 1},
        {-2, 8, -2.08, 8.08},   // 0.008 of the span at each end
        {0.2, 0.999, 0.193608, 0.999},  // the top stays below 1
        {0.001, 5, 0.0, 5.039992},      // the bottom would cross 0
    };
    for (const auto& c : cases) {
        double lo = c.lo, hi = c.hi;
        PadAxisRange(&lo, &hi);
        EXPECT_NEAR(lo, c.paddedLo, 1e-12);
        EXPECT_NEAR(hi, c.paddedHi, 1e-12);
    }
}

// Tick steps by the rule written out: n the least with span x 10^n >= 4k;
// a = (ceil(hi 10^n) - floor(lo 10^n)) / k, n lowered while a > 12; then a
// multiplier of 10^-n: 5 or 4 above 5.5 by the slacks at the ends, 2 above
// 3, else 1, halved when a / multiplier < 1.35.
TEST(BiplotTest, NiceRangesEndOnTicks) {
    const struct {
        double lo, hi, capacity, niceLo, niceHi;
    } cases[] = {
        {-2.08, 8.08, 4, -3, 9},      // n 1 gives a = 25.5, n 0 a = 3: step 1
        {0.193608, 0.999, 3, 0.1, 1},  // a = 3 at n = 1: step 0.1
        {0, 37, 4, 0, 40},            // a = 9.25, equal slacks, a > 8: step 5
        {0, 6.1, 1, 0, 8},            // a = 7, slack 3.9 at 5 against 1.9 at 4: step 4
        {0, 4.5, 1, 0, 6},            // a = 5: step 2
        {0, 10, 1.6, 0, 10},          // a = 6.25 picks 5, 6.25 / 5 < 1.35 halves it to 2.5
    };
    for (const auto& c : cases) {
        double lo = c.lo, hi = c.hi;
        NiceRange(&lo, &hi, c.capacity);
        EXPECT_NEAR(lo, c.niceLo, 1e-12) << c.lo << " " << c.hi;
        EXPECT_NEAR(hi, c.niceHi, 1e-12) << c.lo << " " << c.hi;
    }
    double lo = 2, hi = 2;
    NiceRange(&lo, &hi, 4);
    EXPECT_EQ(lo, 2);
    EXPECT_EQ(hi, 2);
}

// The titles name the scaled side of a one-kind graph in brackets.
TEST(BiplotTest, Titles) {
    const struct {
        int kind, scaling;
        bool adjusted;
        double weight;
        const char* title;
    } cases[] = {
        {3, 0, true, 0, "Scores (Orthonormal Loadings)"},
        {2, 0, true, 0, "Orthonormal Loadings"},
        {2, 1, true, 1, "Loadings (Normalized Scores)"},
        {4, 1, false, 1, "Orthonormal Scores Biplot"},
        {3, 2, true, 0.5, "Symmetrically Weighted scores"},
        {4, 3, true, 0.25, "Biplot (Loading Weight=0.25)"},
    };
    for (const auto& c : cases) EXPECT_EQ(ComponentGraphTitle(c.kind, c.scaling, c.adjusted, c.weight), c.title);
}

}  // namespace
