// The graph views of a VAR and the answers it gives stochastic simulation,
// on the macrodata growth rates (VAR(2) with a constant) and on the Danish
// money demand data (the AR roots of a VEC's levels form, the levels form
// with its deterministic columns, the long-run loadings).
//
// Peers, statsmodels 0.13.5 / numpy 1.24:
//   x = 100 * diff(log(macrodata[['realgdp','realcons','realinv']]))
//   r = VAR(x).fit(2): r.resid[0], r.resid[-1], sqrt(diag(r.sigma_u)),
//   1 / abs(r.roots);
//   Danish data (denmark_data.txt): for k_ar_diff, det in (1, "co"),
//   (0, "co"), (2, "ci"): A = VECM(x, k_ar_diff, coint_rank=1,
//   deterministic=det).fit().var_rep; C = companion of A (A_1 ... A_p over
//   identity blocks); sorted(abs(eigvals(C)), reverse=True).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/dependency_spec.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/equation.h"
#include "estimation/var/var.h"
#include "graph/draw_object.h"
#include "graph/gr_series.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "graph/graph_object.h"
#include "graph/kinds/dynamic_multiple_graph.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/table.h"
#include "data/lists/var_list.h"
#include "data/samples/vsample.h"
#include "output/views/group_spreadsheet.h"
#include "denmark_page.h"
#include "var_fixture.h"

namespace {

std::string GraphTitle(const Graph& graph) {
    for (int c = 0; c < graph.GetChildCount(); ++c)
        if (auto* text = dynamic_cast<GrTextObject*>(graph.GetChild(c))) {
            const std::vector<std::string> lines = text->Lines();
            return lines.empty() ? std::string() : lines[0];
        }
    return std::string();
}

std::vector<double> LinePositions(const Graph& graph) {
    std::vector<double> positions;
    for (int c = 0; c < graph.GetChildCount(); ++c)
        if (auto* line = dynamic_cast<DrawObj*>(graph.GetChild(c))) positions.push_back(line->firstPosition);
    return positions;
}

class VarGraphTest : public VarTest {};

TEST_F(VarGraphTest, ResidualGraphShowsEachEquationWithItsStandardError) {
    std::unique_ptr<VAR> var = Estimated("1 2 y1 y2 y3 @ c");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    int code = 3;
    std::unique_ptr<viewObject> view(var->MakeView(code, 1));
    auto* graph = dynamic_cast<Graph*>(view.get());
    ASSERT_NE(graph, nullptr) << ErrorCode();
    // r.resid[0] and r.resid[-1] (rows 2 and 201 of the page), and
    // sqrt(diag(r.sigma_u)).
    const double first[] = {-0.7038125124134771, -0.7796059618441054, 1.4616919122321552};
    const double last[] = {0.6956806592192738, 0.5677987189092305, 4.870633238303166};
    const double se[] = {0.7557357219752235, 0.6544504019701769, 3.959431645419119};
    const char* titles[] = {"Y1 Residuals", "Y2 Residuals", "Y3 Residuals"};
    int e = 0;
    for (Graph* leaf = Graph::FirstLeafGraph(graph); leaf; leaf = Graph::NextLeafGraph(), ++e) {
        ASSERT_LT(e, 3);
        EXPECT_EQ(leaf->GetObservationCount(), kMacroRows - 2);
        GrSeries* values = leaf->GetLayer(0)->series[0].get();
        EXPECT_NEAR(values->GetExactValue(0), first[e], 1e-9) << e;
        EXPECT_NEAR(values->GetExactValue(kMacroRows - 3), last[e], 1e-9) << e;
        // The lines at plus and minus the standard error, then the zero line.
        const std::vector<double> lines = LinePositions(*leaf);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_NEAR(lines[0], se[e], 1e-10) << e;
        EXPECT_NEAR(lines[1], -se[e], 1e-10) << e;
        EXPECT_EQ(lines[2], 0.0);
        EXPECT_EQ(GraphTitle(*leaf), titles[e]);
        // Dated as the page, so that the axis reads the page's observations.
        ASSERT_NE(leaf->GetLayer(0)->dateRange, nullptr);
        EXPECT_EQ(leaf->GetLayer(0)->dateRange->count, kMacroRows - 2);
    }
    EXPECT_EQ(e, 3);
    // Before an estimation the view falls back to the specification.
    VAR fresh;
    fresh.endogenousText = "Y1 Y2";
    std::unique_ptr<viewObject> refused(fresh.MakeView(3, 1));
    EXPECT_EQ(dynamic_cast<Graph*>(refused.get()), nullptr);
    ClearError();
}

TEST_F(VarGraphTest, EndogenousViewsWorkBeforeAnEstimationAndGIsTheGraph) {
    VAR var;
    var.endogenousText = "y1 y3";
    OptionList graphOption;
    graphOption.Add("g");
    int code = kVarViewEndogenous;
    EXPECT_EQ(var.RunProc(&code, graphOption, vstring("")), nullptr);
    EXPECT_EQ(code, kVarViewEndogenousGraph);
    code = kVarViewEndogenous;
    EXPECT_EQ(var.RunProc(&code, OptionList(), vstring("")), nullptr);
    EXPECT_EQ(code, kVarViewEndogenous);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();

    std::unique_ptr<viewObject> sheet(var.MakeView(kVarViewEndogenous, 1));
    ASSERT_NE(dynamic_cast<GroupSpreadSheet*>(sheet.get()), nullptr) << ErrorCode();
    std::unique_ptr<viewObject> view(var.MakeView(kVarViewEndogenousGraph, 1));
    auto* graph = dynamic_cast<Graph*>(view.get());
    ASSERT_NE(graph, nullptr) << ErrorCode();
    // The graph keeps the group it was made from and follows it.
    auto* following = dynamic_cast<DynamicMultipleGraph*>(graph);
    ASSERT_NE(following, nullptr);
    ASSERT_NE(following->GetKeptList(), nullptr);
    ASSERT_NE(following->GetKeptList()->GetDependency(), nullptr);
    EXPECT_EQ(following->GetKeptList()->GetDependency()->Viewer(), graph);
    const int columns[] = {0, 2};
    const char* names[] = {"Y1", "Y3"};
    int i = 0;
    for (Graph* leaf = Graph::FirstLeafGraph(graph); leaf; leaf = Graph::NextLeafGraph(), ++i) {
        ASSERT_LT(i, 2);
        EXPECT_EQ(leaf->GetObservationCount(), kMacroRows);
        GrSeries* values = leaf->GetLayer(0)->series[0].get();
        for (int t : {0, 100, kMacroRows - 1})
            EXPECT_NEAR(values->GetExactValue(t), kMacroData[t][columns[i]], 1e-9) << i << " " << t;
        // Named by the series (in its legend), not titled.
        EXPECT_EQ(leaf->GetElement(0)->name, names[i]);
        EXPECT_EQ(GraphTitle(*leaf), "");
        EXPECT_TRUE(LinePositions(*leaf).empty());
    }
    EXPECT_EQ(i, 2);

    VAR empty;
    EXPECT_EQ(empty.MakeEndogenousGroup(), nullptr);
    EXPECT_EQ(ErrorCode(), 636);
    ClearError();
}

TEST_F(VarGraphTest, ArRootsGraphHoldsTheUnitCircleAndTheRoots) {
    std::unique_ptr<VAR> var = Estimated("1 2 y1 y2 y3 @ c");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    OptionList options;
    options.Add("graph");
    std::unique_ptr<viewObject> view(var->ShowArRoots(&options, false));
    auto* graph = dynamic_cast<Graph*>(view.get());
    ASSERT_NE(graph, nullptr) << ErrorCode();
    EXPECT_EQ(GraphTitle(*graph), "Inverse Roots of AR Characteristic Polynomial");
    GraphLayer* layer = graph->GetLayer(0);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->series.size(), 4u);
    EXPECT_EQ(graph->GetObservationCount(), 128);
    // The circle from -pi to pi.
    EXPECT_NEAR(layer->series[0]->GetExactValue(0), -1.0, 1e-4);
    EXPECT_NEAR(layer->series[0]->GetExactValue(127), -1.0, 1e-4);
    // 1 / abs(VAR(x).fit(2).roots), largest first; the six roots, then NA.
    const double moduli[] = {0.61445001742458616, 0.28511737575387758, 0.28511737575387758,
                             0.27087865439859238, 0.27087865439859238, 0.23508307988447202};
    for (int j = 0; j < 6; ++j)
        EXPECT_NEAR(std::hypot(layer->series[3]->GetExactValue(j), layer->series[2]->GetExactValue(j)), moduli[j],
                    1e-4)
            << j;
    EXPECT_TRUE(IsNA(layer->series[3]->GetExactValue(6)));
    // The view code of the graph form makes the same graph.
    std::unique_ptr<viewObject> fromMenu(var->MakeView(kVarViewArRootsGraph, 1));
    EXPECT_NE(dynamic_cast<Graph*>(fromMenu.get()), nullptr) << ErrorCode();
}

TEST_F(VarGraphTest, SimulationCoefficientsAndInnovationScale) {
    std::unique_ptr<VAR> var = Estimated("1 2 y1 y2 y3 @ c");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // sqrt(diag(r.sigma_u)).
    const double se[] = {0.7557357219752235, 0.6544504019701769, 3.959431645419119};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(var->GetInnovationScale(i), se[i], 1e-12) << i;
    EXPECT_TRUE(IsNA(var->GetInnovationScale(3)));
    EXPECT_TRUE(IsNA(var->GetInnovationScale(-1)));

    std::unique_ptr<SimulationCoef> draw(var->MakeSimulationCoefficients(1));
    ASSERT_NE(draw, nullptr) << ErrorCode();
    const int k = var->ncoef;
    ASSERT_EQ(draw->GetLength(), k);
    ASSERT_EQ(draw->Factor().size(), static_cast<size_t>(k * k));
    // The factor's product is s^2 (X'X)^-1, whose diagonal holds the
    // squared standard errors of equation 2.
    const std::vector<double> covariance = var->EquationCoefficientCovariance(1);
    for (int r = 0; r < k; ++r) {
        EXPECT_EQ(draw->Data()[r], var->coefficients(1, r));
        EXPECT_EQ(draw->Centre()[static_cast<size_t>(r)], var->coefficients(1, r));
        EXPECT_NEAR(covariance[static_cast<size_t>(r * k + r)], var->standardErrors(1, r) * var->standardErrors(1, r),
                    1e-14);
        for (int c = 0; c <= r; ++c) {
            double product = 0;
            for (int p = 0; p < k; ++p)
                product += draw->Factor()[static_cast<size_t>(r * k + p)] * draw->Factor()[static_cast<size_t>(c * k + p)];
            EXPECT_NEAR(product, covariance[static_cast<size_t>(r * k + c)], 1e-12) << r << "," << c;
        }
    }
    EXPECT_EQ(var->MakeSimulationCoefficients(3), nullptr);
    VAR fresh;
    EXPECT_EQ(fresh.MakeSimulationCoefficients(0), nullptr);
    EXPECT_TRUE(IsNA(fresh.GetInnovationScale(0)));
    EXPECT_FALSE(ErrorPending());
}

class VecRootsTest : public DenmarkPageTest {};

TEST_F(VecRootsTest, RootsAreThoseOfTheLevelsFormAndTheUnitRootsAreNamed) {
    const struct {
        const char* arguments;
        const char* option;  // the trend letter, empty for case C
        std::vector<double> moduli;
    } cases[] = {
        {"1 1 LRM LRY IBO IDE", "",
         {1, 1, 1, 0.6611726247770879, 0.5177608126992708, 0.5177608126992708, 0.40045754437833003,
          0.2293008175867039}},
        // No lagged differences: the levels form has lag 1 only, I + Pi.
        {"0 0 LRM LRY IBO IDE", "", {1, 1, 1, 0.6607606602038699}},
        {"1 2 LRM LRY IBO IDE", "B",
         {1, 1, 1, 0.7451206646782855, 0.7146284707759814, 0.6360837351044658, 0.6360837351044658,
          0.45318307664830826, 0.45318307664830826, 0.3532772456704798, 0.26012705499593075,
          0.26012705499593075}},
    };
    int made = 0;
    for (const auto& c : cases) {
        const std::string name = "VROOTS" + std::to_string(++made);
        auto var = std::make_unique<VAR>();
        OptionList options;
        if (*c.option) options.Add(c.option);
        options.Add("1");
        var->EstimateByProc(1, c.arguments, &options);
        ASSERT_FALSE(ErrorPending()) << c.arguments << ": " << ErrorCode();
        OptionList save;
        save.Add(("save=" + name).c_str());
        std::unique_ptr<viewObject> view(var->ShowArRoots(&save, false));
        auto* table = dynamic_cast<Table*>(view.get());
        ASSERT_NE(table, nullptr) << c.arguments << ": " << ErrorCode();
        auto* roots = dynamic_cast<Matrix*>(Page()->FindObject(name.c_str(), 0, false));
        ASSERT_NE(roots, nullptr);
        ASSERT_EQ(roots->GetColumnCount(), static_cast<int>(c.moduli.size())) << c.arguments;
        for (size_t j = 0; j < c.moduli.size(); ++j)
            EXPECT_NEAR(std::hypot(*roots->ElementAt(static_cast<int>(j), 0), *roots->ElementAt(static_cast<int>(j), 1)),
                        c.moduli[j], 1e-9)
                << c.arguments << " " << j;
        const std::string text = TableText(*table);
        EXPECT_STREQ(table->GetTitle().c_str(), "VEC Stability Condition Check");
        EXPECT_NE(text.find(" VEC specification imposes 3 unit root(s)."), std::string::npos) << text;
        EXPECT_EQ(text.find("stability condition"), std::string::npos) << text;
    }
}

// statsmodels 0.13.5, r = VECM(x, k_ar_diff=1, coint_rank=1,
// deterministic=D).fit() on denmark_data.txt: with D = "co" r.det_coef
// (the levels constant: our centred relation's constant through alpha plus
// the short-run constant), r.var_rep[1][2] (A_2, equation 3) and
// (r.beta @ r.alpha.T)[1]; with D = "ci" r.alpha @ r.det_coef_coint and
// r.var_rep[0][0] (A_1, equation 1).
TEST_F(VecRootsTest, LevelsFormWithItsDeterministicColumnsAndTheLongRunLoadings) {
    const struct {
        const char* option;
        double constant[4];
        int equation, lag;
        double row[4];
    } cases[] = {
        {"", {1.815302602288572, -0.23943089220340238, 0.023688461457689828, -0.12851390844957045}, 2, 2,
         {-0.010220647561073652, -0.14860639788486824, -0.3856083155334166, -0.04503575622737017}},
        {"B", {1.9420180054177394, -0.17453829804984303, -0.025402738893339275, -0.12956678106466302}, 0, 1,
         {0.48017498981532303, 0.367509554357379, -1.4412840121928183, -0.11656665583745696}},
    };
    for (const auto& c : cases) {
        auto var = std::make_unique<VAR>();
        OptionList options;
        if (*c.option) options.Add(c.option);
        options.Add("1");
        var->EstimateByProc(1, "1 1 LRM LRY IBO IDE", &options);
        ASSERT_FALSE(ErrorPending()) << c.option << ": " << ErrorCode();
        std::vector<double> levels;
        std::vector<int> lags;
        int columns = 0;
        ASSERT_TRUE(var->VecToLevels(&levels, &columns, &lags, true));
        ASSERT_EQ(columns, 9) << c.option;
        EXPECT_EQ(lags, (std::vector<int>{1, 2}));
        for (int e = 0; e < 4; ++e) EXPECT_NEAR(levels[static_cast<size_t>(e * 9 + 8)], c.constant[e], 1e-9) << e;
        // Variable v at lag q stands in column 2 v + q - 1.
        for (int v = 0; v < 4; ++v)
            EXPECT_NEAR(levels[static_cast<size_t>(c.equation * 9 + 2 * v + c.lag - 1)], c.row[v], 1e-9) << v;
    }
    auto var = std::make_unique<VAR>();
    OptionList one;
    one.Add("1");
    var->EstimateByProc(1, "1 1 LRM LRY IBO IDE", &one);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::vector<double> loadings;
    ASSERT_TRUE(var->LongRunLoadings(&loadings));
    const double row1[] = {0.2746170737248882, -0.036557235336237226, 0.0038071530891183604, -0.019474465410573957};
    for (int e = 0; e < 4; ++e) EXPECT_NEAR(loadings[static_cast<size_t>(4 + e)], row1[e], 1e-9) << e;
    // Not a VEC: nothing.
    auto plain = std::make_unique<VAR>();
    plain->EstimateByProc(0, "1 1 LRM LRY", nullptr);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_FALSE(plain->VecToLevels(&loadings, nullptr, nullptr, true));
    EXPECT_FALSE(plain->LongRunLoadings(&loadings));
}

}  // namespace
