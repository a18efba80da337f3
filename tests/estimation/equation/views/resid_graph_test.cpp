// The residual graphs of an equation: the actual, fitted and residual graph against R, its lines and scales, the
// residual-only and standardized forms, a weighted estimation without bands, and a refresh without estimates.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/error_codes.h"
#include "graph/graph_layer.h"
#include "graph/kinds/resid_graph.h"
#include "../regression_page_fixture.h"
#include "support/build_paths.h"


namespace {

// R 4, over the fixture's data (as the residual table's test):
//   s <- 11:190; fit <- lm(y[s] ~ x1[s])
//   sigma(fit); fitted(fit)[i - 10]; resid(fit)[i - 10]
constexpr double kSigma = 0.44278820141150366;
const struct {
    int t;  // 1-based page observation; the graph's range starts at 11
    double fitted;
    double residual;
} kRows[] = {{11, 1.5201801519804838, 1.0232281958301404},
             {12, 1.2674318568191159, 0.65995101834633252},
             {50, 0.75452531489587371, 0.90528584781334853},
             {100, 1.4660476238761491, 0.17537727718800405},
             {190, 1.3689760288399881, -0.38956372149954183}};

struct Line {
    int axis;
    double position;
    int pattern;
};

std::vector<Line> Lines(Graph& graph) {
    std::vector<Line> lines;
    for (int n = kFixedChildCount; n < graph.GetChildCount(); ++n)
        if (auto* line = dynamic_cast<DrawObj*>(graph.GetChild(n)))
            lines.push_back({line->axis, line->firstPosition, line->pattern});
    return lines;
}

class ResidGraphTest : public RegressionPageTest {
protected:
    static std::unique_ptr<ResidGraph> View(Equation& eq, int viewCode) {
        return std::unique_ptr<ResidGraph>(dynamic_cast<ResidGraph*>(eq.MakeView(viewCode, 0)));
    }
};

TEST_F(ResidGraphTest, ActualFittedAndResidualOnTwoScalesWithTheStandardErrorLines) {
    Equation eq;
    Estimate(eq, "Y C X1", nullptr, "11 190");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<ResidGraph> graph = View(eq, kEquationViewResidualGraph);
    ASSERT_NE(graph, nullptr) << ErrorCode();
    ASSERT_EQ(graph->LayerCount(), 1);
    GraphLayer* layer = graph->GetLayer(0);
    ASSERT_EQ(layer->SeriesCount(), 3);
    // The layer spans the estimation sample, every observation included.
    ASSERT_EQ(layer->sample.included.size(), 180u);
    EXPECT_EQ(layer->sample.IncludedCount(), 180);
    for (const auto& row : kRows) {
        const int j = row.t - 11;
        EXPECT_NEAR(layer->series[0]->GetExactValue(j), row.residual, 1e-10) << row.t;
        EXPECT_NEAR(layer->series[1]->GetExactValue(j), row.fitted + row.residual, 1e-10) << row.t;
        EXPECT_NEAR(layer->series[2]->GetExactValue(j), row.fitted, 1e-10) << row.t;
    }
    const char* const names[] = {"Residual", "Actual", "Fitted"};
    for (int i = 0; i < 3; ++i) {
        GraphElementStyle* style = graph->GetElement(i);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->name, names[i]);
        EXPECT_EQ(style->linePattern, i) << "element " << i << " has pattern " << i;
        // The residual on the left scale, actual and fitted on the right.
        EXPECT_EQ(style->requestedAxis, i == 0 ? 0 : 1) << i;
    }
    EXPECT_EQ(graph->GetAttributes()->connectMode, 2);
    const std::vector<Line> lines = Lines(*graph);
    ASSERT_EQ(lines.size(), 3u);
    const Line expected[] = {{0, kSigma, 1}, {0, -kSigma, 1}, {0, 0, 0}};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(lines[k].axis, expected[k].axis) << k;
        EXPECT_NEAR(lines[k].position, expected[k].position, 1e-12) << k;
        EXPECT_EQ(lines[k].pattern, expected[k].pattern) << k;
    }
    const std::filesystem::path dir = std::filesystem::path(BuildTreePath("pictures/equation"));
    std::filesystem::create_directories(dir);
    EXPECT_EQ(graph->WriteBitmapImage((dir / "resid_graph.png").c_str(), 6, 1, 0, 0, 96), 1);
}

// The other two forms: one series, named for the equation or as
// standardized residuals, with lines at the standard error or at 1.
TEST_F(ResidGraphTest, ResidualOnlyAndStandardizedForms) {
    const struct {
        int viewCode;
        const char* equationName;
        const char* legend;
        double line;
        double scale;  // residual divided by
    } cases[] = {
        {kEquationViewPrediction, "", "Residual", kSigma, 1},
        {kEquationViewPrediction, "EQ1", "EQ1 Residuals", kSigma, 1},
        {kEquationViewStandardizedResidualGraph, "EQ1", "Standardized Residuals", 1, kSigma},
    };
    for (const auto& c : cases) {
        Equation eq;
        if (*c.equationName) eq.SetNameText(c.equationName);
        Estimate(eq, "Y C X1", nullptr, "11 190");
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        std::unique_ptr<ResidGraph> graph = View(eq, c.viewCode);
        ASSERT_NE(graph, nullptr) << ErrorCode();
        GraphLayer* layer = graph->GetLayer(0);
        ASSERT_EQ(layer->SeriesCount(), 1) << c.legend;
        EXPECT_EQ(graph->GetElement(0)->name, c.legend);
        for (const auto& row : kRows)
            EXPECT_NEAR(layer->series[0]->GetExactValue(row.t - 11), row.residual / c.scale, 1e-10) << c.legend;
        const std::vector<Line> lines = Lines(*graph);
        ASSERT_EQ(lines.size(), 3u) << c.legend;
        EXPECT_NEAR(lines[0].position, c.line, 1e-12) << c.legend;
        EXPECT_NEAR(lines[1].position, -c.line, 1e-12) << c.legend;
        EXPECT_EQ(lines[2].position, 0) << c.legend;
    }
}

TEST_F(ResidGraphTest, AWeightedEstimationHasOnlyTheZeroLineAndStandardizedKeepsItsUnitLines) {
    series* weights = new series("WT", 1, 1, kSeriesStored);
    Page()->AddObject(weights);
    for (int t = 0; t < kObservations; ++t) weights->SetValue(t, 1 + Series("X3")->Value(t));
    Equation eq;
    Estimate(eq, "Y C X1", "W=WT");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<ResidGraph> ordinary = View(eq, kEquationViewResidualGraph);
    ASSERT_NE(ordinary, nullptr) << ErrorCode();
    EXPECT_EQ(ordinary->weighted, 1);
    std::vector<Line> lines = Lines(*ordinary);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].position, 0);
    std::unique_ptr<ResidGraph> standardized = View(eq, kEquationViewStandardizedResidualGraph);
    ASSERT_NE(standardized, nullptr) << ErrorCode();
    lines = Lines(*standardized);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].position, 1);
    EXPECT_EQ(lines[1].position, -1);
}

// A refresh rebuilds the graph from the equation; when the equation has
// lost its estimates the error is left and the graph keeps what it showed.
TEST_F(ResidGraphTest, ARefreshWithoutEstimatesKeepsTheGraph) {
    Equation eq;
    Estimate(eq, "Y C X1", nullptr, "11 190");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<ResidGraph> graph = View(eq, kEquationViewResidualGraph);
    ASSERT_NE(graph, nullptr) << ErrorCode();
    graph->Refresh();
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(Lines(*graph).size(), 3u) << "a rebuild replaces the lines, it does not add to them";
    eq.estimated = false;
    graph->Refresh();
    EXPECT_EQ(ErrorCode(), kErrorEstimatesNotValid);
    ClearError();
    ASSERT_EQ(graph->LayerCount(), 1);
    EXPECT_EQ(graph->GetLayer(0)->SeriesCount(), 3);
    EXPECT_EQ(Lines(*graph).size(), 3u);
    // Without estimates no graph is made.
    EXPECT_EQ(View(eq, kEquationViewResidualGraph), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorEstimatesNotValid);
    ClearError();
}

}  // namespace
