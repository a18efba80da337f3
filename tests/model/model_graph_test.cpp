// MAKEGRAPH of models: the graphs of an output request, their titles,
// legends and axes, the two-standard-deviation band and the limit of 20
// variables in a graph by series type.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "graph/graph.h"
#include "graph/graph_startup.h"
#include "model/model_output.h"
#include "model_fixture.h"

namespace {

class ModelGraphTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        StartGraph();
    }
    // The graph of the procedure's argument and options, stored in the page.
    Graph* MakeGraph(Model& model, std::initializer_list<const char*> options, const char* argument) {
        int code = kModelProcMakeGraph;
        model.RunProc(&code, Options(options), vstring(argument));
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        return dynamic_cast<Graph*>(Page()->FindObject("G1", 0, false));
    }
    static std::vector<Graph*> Leaves(Graph* graph) {
        std::vector<Graph*> leaves;
        if (!graph->IsMultiple()) return {graph};
        for (int i = 0; i < graph->GetChildCount(); ++i)
            if (Graph* child = GraphObject::CastToGraph(graph->GetChild(i))) leaves.push_back(child);
        return leaves;
    }
    static std::string Title(Graph* graph) {
        for (int i = 0; i < graph->GetChildCount(); ++i)
            if (GraphObject* child = graph->GetChild(i); child && child->GetKind() == kTextObjectKind) {
                const auto& text = static_cast<GrTextObject*>(child)->text;
                return std::string(text.begin(), text.end()).c_str();
            }
        return {};
    }
    static GrSeries* Line(Graph* graph, int n) { return graph->GetLayer(0)->series[static_cast<size_t>(n)].get(); }
};

// y = 0.5 y(-1) + x solved stochastically over observations 9..11 with its
// standard deviations: the graph of Y holds the mean and the band mean +/-
// 2 s.d., which starts on the mean at observation 8 (s.d. missing there,
// present at 9); X, exogenous, gets no band.
TEST_F(ModelGraphTest, TheMeanWithABandOfTwoStandardDeviations) {
    std::vector<double> y = {0}, x(12, 0.0);
    const double e[8] = {1, -1, 1, -1, 2, -2, 1, -1};
    for (int t = 1; t < 12; ++t) y.push_back(0.5 * y.back() + (t <= 8 ? e[t - 1] : 0));
    x[0] = NA;
    MakeSeries("X", x);
    MakeSeries("Y", y);
    auto model = Compiled({"y = 0.5*y(-1) + x"});
    SetSample(9, 11);
    int code = kModelProcStochastic;
    model->RunProc(&code, Options({"R=100"}), vstring(""));
    model->SolveWithOptions(Options({"S=S"}));
    ASSERT_FALSE(ErrorPending()) << model->log.Text();
    SetSample(0, 11);
    Graph* graph = MakeGraph(*model, {"S=S"}, "g1");
    ASSERT_NE(graph, nullptr);
    const std::vector<Graph*> leaves = Leaves(graph);
    ASSERT_EQ(leaves.size(), 2u);
    // One type, several variables: each graph is titled by its variable,
    // the multiple graph by the type.
    EXPECT_EQ(Title(graph), "Baseline");
    Graph* graphY = leaves[0];
    EXPECT_EQ(Title(graphY), "Y \xB1 2 S.E.");
    ASSERT_EQ(graphY->GetLayer(0)->SeriesCount(), 3);
    series* mean = Series("Y_0M");
    series* sd = Series("Y_0S");
    ASSERT_TRUE(mean && sd);
    for (int t = 9; t <= 11; ++t) {
        EXPECT_NEAR(Line(graphY, 1)->GetExactValue(t), mean->Data()[t] + 2 * sd->Data()[t], 1e-12) << t;
        EXPECT_NEAR(Line(graphY, 2)->GetExactValue(t), mean->Data()[t] - 2 * sd->Data()[t], 1e-12) << t;
    }
    EXPECT_NEAR(Line(graphY, 1)->GetExactValue(8), mean->Data()[8], 1e-12);
    EXPECT_TRUE(IsMissing(Line(graphY, 1)->GetExactValue(7)));
    EXPECT_EQ(Leaves(graph)[1]->GetLayer(0)->SeriesCount(), 1);
    // Any transform leaves the band out.
    graph = MakeGraph(*model, {"S=S", "T=DIF"}, "g1 y");
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(Leaves(graph)[0]->GetLayer(0)->SeriesCount(), 1);
    EXPECT_EQ(Title(Leaves(graph)[0]).find('\xB1'), std::string::npos);
}

// 25 identities, graphed by series type with their actuals: two graphs,
// each with the first 20 variables, legends the variables' names.
TEST_F(ModelGraphTest, ByTypeTheFirstTwentyVariables) {
    MakeSeries("X", std::vector<double>(12, 1.0));
    std::vector<std::string> lines;
    for (int k = 1; k <= 25; ++k) {
        const std::string name = "Y" + std::to_string(k);
        MakeSeries(name.c_str(), std::vector<double>(12, k));
        lines.push_back(name + " = x + " + std::to_string(k));
    }
    auto model = Compiled(lines);
    model->SolveWithOptions(Options({}));
    ASSERT_FALSE(ErrorPending()) << model->log.Text();
    Graph* graph = MakeGraph(*model, {"G=S", "A"}, "g1 @endog");
    ASSERT_NE(graph, nullptr);
    const std::vector<Graph*> leaves = Leaves(graph);
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_EQ(Title(leaves[0]), "Actual");
    EXPECT_EQ(Title(leaves[1]), "Baseline");
    for (Graph* leaf : leaves) {
        ASSERT_EQ(leaf->GetLayer(0)->SeriesCount(), 20);
        EXPECT_EQ(std::string(leaf->GetElement(19)->name.c_str()), "Y20");
    }
    EXPECT_DOUBLE_EQ(Line(leaves[1], 2)->GetExactValue(4), 4.0);
}

// Levels and deviations in one graph per variable: the levels on the
// right axis, the deviations on the left; a listed name that is no
// variable is error 6 and makes no graph.
TEST_F(ModelGraphTest, LevelsRightDeviationsLeftAndAnUnknownName) {
    MakeSeries("X", {1, 2, 3, 4});
    MakeSeries("X_1", {2, 3, 4, 5});
    auto model = Compiled({"y = 2*x"});
    int code = kModelProcScenario;
    model->RunProc(&code, Options({"C"}), vstring("Scenario 1"));
    model->scenarios.alternate->overrides = "X";
    model->SetEquationFlags();
    SetSample(0, 3);
    model->SolveWithOptions(Options({"A=T"}));
    ASSERT_FALSE(ErrorPending()) << model->log.Text();
    Graph* graph = MakeGraph(*model, {"C", "D"}, "g1 y");
    ASSERT_NE(graph, nullptr);
    ASSERT_FALSE(graph->IsMultiple());
    EXPECT_EQ(Title(graph), "Y");
    ASSERT_EQ(graph->GetLayer(0)->SeriesCount(), 3);
    const char* legends[3] = {"Baseline", "Scenario 1", "Deviation"};
    const int axes[3] = {1, 1, 0};
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(std::string(graph->GetElement(n)->name.c_str()), legends[n]) << n;
        EXPECT_EQ(graph->GetElement(n)->requestedAxis, axes[n]) << n;
    }
    // Y_0 - Y_1 = 2 x - 2 (x + 1).
    EXPECT_DOUBLE_EQ(Line(graph, 2)->GetExactValue(2), -2.0);
    code = kModelProcMakeGraph;
    model->RunProc(&code, Options({}), vstring("g2 y nothere"));
    EXPECT_EQ(ErrorCode(), kErrorNotDefined);
    ClearError();
    EXPECT_EQ(Page()->FindObject("G2", 0, false), nullptr);
}

}  // namespace
