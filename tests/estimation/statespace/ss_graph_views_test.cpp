// The graph views of state-space objects (one-step-ahead actual, predicted
// and residual graphs; signal and state output graphs), the gradient and
// signal views, the Wald test, the confidence ellipse and the
// specification text with the estimates.
//
// Nile local level at H = 15098.577, Q = 1469.147 against statsmodels
// 0.13.5 (/usr/bin/python3): UnobservedComponents(y, 'llevel') with
// initialize_known([0], [[1e6*max(1,H,Q)]]), loglikelihood_burn = 0,
// r = mod.smooth([H, Q]):
//   r.filter_results.standardized_forecasts_error[0, [1, 99]]
//       0.2247882400739433  -0.5548455928524887
//   r.filter_results.forecasts[0, 1]          1119.99888000112
//   r.smoothed_state[0, 1]                    1110.8576806552203
//   sqrt(r.smoothed_state_cov[0, 0, 1])       56.946538224418326
// The local level has one diffuse prior: its graphs start at observation 2.
//
// Nile with variances EXP(C(1)), EXP(C(2)) estimated: scipy Nelder-Mead on
// statsmodels loglike (P0 = 1e6 max(1, H, Q) at each point) gives c =
// (9.60035363, 7.34869795); the OPG covariance V from central-difference
// scores of loglikeobs (h = 1e-5); Wald c(1) = 9, c(2) = 7:
// d' V^-1 d = 16.857515943638003 (tests/estimation/statespace, script in
// the comment of NileWaldEqualsStatsmodelsOpg).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "estimation/statespace/ss_graphs.h"
#include "estimation/statespace/ss_output_selection.h"
#include "estimation/statespace/ss_select_dialog_records.h"
#include "data/groups/series_list.h"
#include "graph/gr_series.h"
#include "graph/graph.h"
#include "graph/graph_attributes.h"
#include "graph/graph_layer.h"
#include "graph/graph_object.h"
#include "graph/kinds/dynamic_multiple_graph.h"
#include "output/table/table.h"
#include "output/views/group_spreadsheet.h"
#include "ss_fixture.h"
#include "support/scoped_dialogs.h"

namespace {

// Both variances are plain numbers, so this model has no coefficients. RefusedGraphViews relies on
// that: its gradient view must fail with 24 even after estimation.
const char* kNileSpec =
    "@signal NILE = SV1 + [VAR = 15098.577]\r\n"
    "@state SV1 = SV1(-1) + [VAR = 1469.147]\r\n";

// A test calls Nile() or TwoByThree() first, which fills the page and leaves an estimated model in
// ss_. Tests that need a model not yet estimated build it themselves with Spec(). The static
// helpers read finished graphs and own nothing.
class SSGraphViewsTest : public StateSpaceTest {
protected:
    // A fatal assertion in this helper returns from the helper alone; the calling test carries on
    // with its next line. The series goes onto the page before estimation because the
    // specification refers to it by name.
    void Nile(const char* spec = kNileSpec) {
        MakePage(100);
        AddSeries("NILE", NileData());
        ss_ = Spec(spec);
        ss_->EstimateML(nullptr);
        ASSERT_TRUE(ss_->IsEstimated()) << ErrorCode();
    }
    // Y1 loads on SV1 and SV2, Y2 on SV3, so counts per signal (2) and per state (3) differ and a
    // mix-up of the two shows. The data are formulas of t, so a test can recompute a point.
    void TwoByThree() {
        MakePage(40);
        std::vector<double> a, b;
        for (int t = 0; t < 40; ++t) {
            a.push_back(std::sin(t * 0.7) + 0.1 * t);
            b.push_back(std::cos(t * 0.3) - 0.05 * t);
        }
        AddSeries("Y1", a);
        AddSeries("Y2", b);
        ss_ = Spec(
            "@signal Y1 = SV1 + SV2 + [VAR = 1]\r\n@signal Y2 = SV3 + [VAR = 2]\r\n"
            "@state SV1 = SV1(-1) + [VAR = 1]\r\n@state SV2 = 0.5*SV2(-1) + [VAR = 0.5]\r\n"
            "@state SV3 = SV3(-1) + [VAR = 1]\r\n");
        ss_->EstimateML(nullptr);
        ASSERT_TRUE(ss_->IsEstimated()) << ErrorCode();
    }
    static Graph* AsGraph(viewObject* view) { return dynamic_cast<Graph*>(view); }
    // "at" counts the graph's own points from 0, not page observations: where one observation is
    // trimmed, point 0 is observation 2. The series index is unchecked, so it must be below the
    // layer's series count.
    static double Point(Graph* graph, int seriesIndex, int at) {
        return graph->GetLayer(0)->series[static_cast<size_t>(seriesIndex)]->GetExactValue(at);
    }
    // Returns the first line of the first text child that has lines. Text objects without lines
    // are passed over, and a graph with no such text gives an empty string, which fails a title
    // comparison instead of crashing.
    static std::string TitleOf(Graph* graph) {
        for (int c = 0; c < graph->GetChildCount(); ++c)
            if (auto* text = dynamic_cast<GrTextObject*>(graph->GetChild(c))) {
                const std::vector<std::string> lines = text->Lines();
                if (!lines.empty()) return lines[0];
            }
        return std::string();
    }
    // An element without a style gives an empty name, so the comparison in the test reports it.
    static std::string NameOf(Graph* graph, int n) {
        GraphElementStyle* style = graph->GetElement(n);
        return style ? style->name : std::string();
    }
    static int Leaves(Graph* graph) {
        int count = 0;
        // NextLeafGraph() takes no argument, so the position of the walk is held outside this
        // loop. Finish one walk before starting another with FirstLeafGraph(), and do not nest
        // them.
        for (Graph* leaf = Graph::FirstLeafGraph(graph); leaf; leaf = Graph::NextLeafGraph()) ++count;
        return count;
    }
    std::unique_ptr<StateSpace> ss_;
};

TEST_F(SSGraphViewsTest, OneSignalGivesOneActualFittedResidualGraph) {
    Nile();
    // This count sets the length expected below: 100 observations less 1 leaves 99.
    ASSERT_EQ(ss_->ndiffuse, 1);
    std::unique_ptr<viewObject> view(ss_->MakeResidualGraphView());
    // The cast gives a borrowed pointer; view keeps ownership and must outlive graph.
    auto* graph = dynamic_cast<SSActFitResidGraph*>(view.get());
    ASSERT_NE(graph, nullptr) << ErrorCode();
    EXPECT_FALSE(graph->IsMultiple());
    EXPECT_EQ(graph->GetParentGraph(), nullptr);
    // The diffuse level drops the first observation.
    EXPECT_EQ(graph->GetObservationCount(), 99);
    ASSERT_EQ(graph->GetLayer(0)->series.size(), 3u);
    // The layer's order is residual, actual, predicted. At observation 2 the error is 1160 -
    // 1119.99888 = 40.00112; divided by the root of its variance 31666.2859, about 177.95, it
    // gives 0.22479.
    EXPECT_NEAR(Point(graph, 0, 0), 0.2247882400739433, 1e-9);
    EXPECT_NEAR(Point(graph, 1, 0), 1160.0, 1e-9);
    EXPECT_NEAR(Point(graph, 2, 0), 1119.99888000112, 1e-8);
    // Point 98 is observation 100, the last one, because the points start at observation 2.
    EXPECT_NEAR(Point(graph, 0, 98), -0.5548455928524887, 1e-9);
    EXPECT_EQ(NameOf(graph, 0), "Std. Residuals");
    EXPECT_EQ(NameOf(graph, 1), "Actual");
    EXPECT_EQ(NameOf(graph, 2), "Predicted");
    EXPECT_EQ(TitleOf(graph), "One-step-ahead NILE");
    // The residual axis always covers -2 to 2.
    EXPECT_TRUE(graph->hasBand);
    EXPECT_EQ(graph->GetAttributes()->axes[0].rangeMode, 3);
    EXPECT_EQ(graph->GetAttributes()->axes[0].range->values[0], -2.0);
    EXPECT_EQ(graph->GetAttributes()->axes[0].range->values[1], 2.0);
}

TEST_F(SSGraphViewsTest, TwoSignalsGiveAMultipleGraphTrimmedByTheDiffusePriors) {
    TwoByThree();
    // One for each state, including SV2 with its coefficient of 0.5. Each leaf therefore has 40 -
    // 3 = 37 points, Y2's as well, although Y2 loads on SV3 alone.
    ASSERT_EQ(ss_->ndiffuse, 3);
    std::unique_ptr<viewObject> view(ss_->MakeResidualGraphView());
    Graph* graph = AsGraph(view.get());
    ASSERT_NE(graph, nullptr) << ErrorCode();
    EXPECT_TRUE(graph->IsMultiple());
    ASSERT_EQ(Leaves(graph), 2);
    for (Graph* leaf = Graph::FirstLeafGraph(graph); leaf; leaf = Graph::NextLeafGraph())
        EXPECT_EQ(leaf->GetObservationCount(), 37);
    // Children count from 0 and follow the order of the signals, so child 1 belongs to Y2.
    EXPECT_EQ(TitleOf(Graph::CastToGraph(graph->GetChild(1))), "One-step-ahead Y2");
}

TEST_F(SSGraphViewsTest, SmoothedStateGraphWithItsBand) {
    Nile();
    OptionList smooth;
    smooth.Add("T=SMOOTH");
    // The first argument chooses states (true) or signals (false). Passing an option list, even an
    // empty one, keeps the selection dialog out of it; a null pointer brings it up.
    std::unique_ptr<viewObject> view(ss_->MakeSelectedGraph(true, &smooth));
    auto* graph = dynamic_cast<SeriesSEGraph*>(view.get());
    ASSERT_NE(graph, nullptr) << ErrorCode();
    // The estimate comes first, then the lower and the upper bound.
    ASSERT_EQ(graph->GetLayer(0)->series.size(), 3u);
    EXPECT_NEAR(Point(graph, 0, 0), 1110.8576806552203, 1e-8);
    // Two standard errors are 113.8931, so the bounds at observation 2 are about 996.9646 and
    // 1224.7508.
    EXPECT_NEAR(Point(graph, 1, 0), 1110.8576806552203 - 2 * 56.946538224418326, 1e-7);
    EXPECT_NEAR(Point(graph, 2, 0), 1110.8576806552203 + 2 * 56.946538224418326, 1e-7);
    EXPECT_EQ(TitleOf(graph), "Smoothed SV1 State Estimate");
    EXPECT_EQ(NameOf(graph, 0), "SV1");
    // The byte B1 is the plus-minus sign in Latin-1. The space after it also ends the hex escape,
    // which would otherwise take in the digit 2.
    EXPECT_EQ(NameOf(graph, 1), "\xB1 2 RMSE");
    // hasBand does not refer to the error bounds: it is false here, where they are drawn, and true
    // for the graphs without them.
    EXPECT_FALSE(graph->hasBand);
}

TEST_F(SSGraphViewsTest, OutputGraphsByType) {
    TwoByThree();
    const struct {
        bool states;
        const char* type;
        int leaves;
        size_t series;  // per leaf: 3 with a band of errors, 1 without
        const char* firstTitle;
    } cases[] = {
        {false, "T=PRED", 2, 3, "One-step-ahead Y1 Signal Prediction"},
        {false, "T=STDRESID", 2, 1, "One-step-ahead Y1 Standardized Signal Residual"},
        {false, "T=STDDISTURB", 2, 1, "Smoothed Y1 Standardized Signal Disturbance"},
        {true, "T=FILT", 3, 3, "Filtered State SV1 Estimate"},
        {true, "T=DISTURB", 3, 3, "Smoothed SV1 State Disturbance"},
        {true, "T=RESID", 3, 1, "One-step-ahead SV1 State Residual"},
    };
    for (const auto& c : cases) {
        // A fresh list for each case, so that the type of one case does not carry over to the
        // next.
        OptionList options;
        options.Add(c.type);
        std::unique_ptr<viewObject> view(ss_->MakeSelectedGraph(c.states, &options));
        Graph* graph = AsGraph(view.get());
        ASSERT_NE(graph, nullptr) << c.type << " " << ErrorCode();
        // One leaf for each signal or state: 2 for the signal types, 3 for the state types.
        EXPECT_EQ(Leaves(graph), c.leaves) << c.type;
        Graph* first = Graph::FirstLeafGraph(graph);
        EXPECT_EQ(first->GetLayer(0)->series.size(), c.series) << c.type;
        EXPECT_EQ(TitleOf(first), c.firstTitle) << c.type;
        // Without errors the axis includes -2 to 2.
        if (c.series == 1) {
            EXPECT_TRUE(dynamic_cast<SeriesSEGraph*>(first)->hasBand) << c.type;
        }
    }
}

TEST_F(SSGraphViewsTest, RefusedGraphViews) {
    MakePage(100);
    AddSeries("NILE", NileData());
    // The model is specified but not estimated, so both graph views must stop with 635.
    ss_ = Spec(kNileSpec);
    OptionList none;
    EXPECT_EQ(ss_->MakeResidualGraphView(), nullptr);
    EXPECT_EQ(ErrorCode(), 635);
    // The error stays pending until cleared; without this the next check could pass on the old
    // code.
    ClearError();
    EXPECT_EQ(ss_->MakeSelectedGraph(false, &none), nullptr);
    EXPECT_EQ(ErrorCode(), 635);
    ClearError();
    // From here on the model is estimated, so the refusals below come from the type and not from
    // missing estimates.
    ss_->EstimateML(nullptr);
    ASSERT_TRUE(ss_->IsEstimated());
    const struct {
        bool states;
        const char* type;
        // T=FILT is accepted for states but not signals, and T=STDRESID for signals but not
        // states. A type that does not exist gives the same code.
        int code;
    } cases[] = {{false, "T=FILT", 194}, {true, "T=STDRESID", 194}, {false, "T=BOGUS", 194}};
    for (const auto& c : cases) {
        ClearError();
        OptionList options;
        options.Add(c.type);
        EXPECT_EQ(ss_->MakeSelectedGraph(c.states, &options), nullptr) << c.type;
        EXPECT_EQ(ErrorCode(), c.code) << c.type;
    }
    ClearError();
    // The parameter-free model has no gradients.
    EXPECT_EQ(ss_->MakeGradientView(true), nullptr);
    EXPECT_EQ(ErrorCode(), 24);
    ClearError();
}

// The view without options asks through the selection dialog; Cancel shows
// nothing and says nothing.
TEST_F(SSGraphViewsTest, StateGraphViewAsksThroughTheDialog) {
    Nile();
    {
        // The block ends this object's life before the second one is made, so the Cancel and OK
        // answers to the same dialog name never exist together.
        ScopedDialogs dialogs;
        dialogs.On<SSSelectDialogRecord>("SS_StateSelectGraph", [](SSSelectDialogRecord&) { return kDialogCancel; });
        EXPECT_EQ(ss_->MakeSelectedGraph(true, nullptr), nullptr);
        EXPECT_FALSE(ErrorPending());
        // A null result alone could also come from a failure before the dialog; the count proves
        // that it was shown once.
        EXPECT_EQ(dialogs.Count("SS_StateSelectGraph"), 1);
    }
    ScopedDialogs dialogs;
    // The handler plays the user: it edits the record in place and then confirms. kPred is cleared
    // as well as kSmooth set, so that the smoothed estimate takes the place of the prediction.
    dialogs.On<SSSelectDialogRecord>("SS_StateSelectGraph", [](SSSelectDialogRecord& record) {
        record.selection.flags[SSOutputSelection::kPred] = 0;
        record.selection.flags[SSOutputSelection::kSmooth] = 1;
        return kDialogOk;
    });
    std::unique_ptr<viewObject> view(ss_->MakeSelectedGraph(true, nullptr));
    Graph* graph = AsGraph(view.get());
    ASSERT_NE(graph, nullptr) << ErrorCode();
    // The value tells the two choices apart: at observation 2 the smoothed level is 1110.8577, the
    // predicted one 1119.9989.
    EXPECT_NEAR(Point(graph, 0, 0), 1110.8576806552203, 1e-8);
}

TEST_F(SSGraphViewsTest, GradientSheetAndGraphsHoldTheScores) {
    // EXP keeps both variances positive whatever value the coefficients take. The starting values
    // 9 and 7 stand for variances of about 8103 and 1097.
    Nile("@signal NILE = SV1 + [VAR = exp(C(1))]\r\n@state SV1 = SV1(-1) + [VAR = exp(C(2))]\r\n"
         "@param C(1) 9 C(2) 7\r\n");
    OptionList none;
    // The series written to the page are the reference for the sheet and the graphs below, so this
    // has to run first.
    ss_->MakeGradients("G1 G2", none);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* g1 = dynamic_cast<series*>(Page()->FindObject("G1", 0, false));
    auto* g2 = dynamic_cast<series*>(Page()->FindObject("G2", 0, false));
    ASSERT_TRUE(g1 && g2);
    std::unique_ptr<viewObject> table(ss_->MakeGradientView(true));
    auto* sheet = dynamic_cast<GroupDisplaySheet*>(table.get());
    ASSERT_NE(sheet, nullptr) << ErrorCode();
    EXPECT_STREQ(sheet->GetTitle().c_str(), "Gradients of the likelihood function");
    ASSERT_EQ(sheet->Group()->Count(), 2);
    series* s1 = sheet->Group()->GetMemberSeries(0);
    series* s2 = sheet->Group()->GetMemberSeries(1);
    for (int t = 0; t < 100; ++t) {
        // Exact equality is intended: the sheet and the saved series must hold the same scores,
        // not merely close ones.
        EXPECT_EQ(s1->Value(t), g1->Value(t)) << t;
        EXPECT_EQ(s2->Value(t), g2->Value(t)) << t;
    }
    std::unique_ptr<viewObject> graphs(ss_->MakeGradientView(false));
    Graph* graph = AsGraph(graphs.get());
    ASSERT_NE(graph, nullptr) << ErrorCode();
    EXPECT_EQ(Leaves(graph), 2);
    Graph* first = Graph::FirstLeafGraph(graph);
    // Gradient graphs keep all 100 observations, with no trimming for the diffuse prior, so point
    // 5 of the graph is t = 5 of the series.
    EXPECT_EQ(first->GetObservationCount(), 100);
    EXPECT_NEAR(Point(first, 0, 5), g1->Value(5), 1e-9);
}

TEST_F(SSGraphViewsTest, NileWaldEqualsStatsmodelsOpg) {
    // /usr/bin/python3 (statsmodels 0.13.5, scipy):
    //   mod = UnobservedComponents(nile, 'llevel'); loglikelihood_burn = 0
    //   setup(c): H, Q = exp(c); initialize_known([0], [[1e6*max(1,H,Q)]])
    //   c = minimize(-loglike, [9, 7], Nelder-Mead, xatol 1e-10).x
    //   G = central differences (h 1e-5) of loglikeobs; V = inv(G'G)
    //   d = c - (9, 7); d @ solve(V, d)  ->  16.857515943638003
    Nile("@signal NILE = SV1 + [VAR = exp(C(1))]\r\n@state SV1 = SV1(-1) + [VAR = exp(C(2))]\r\n"
         "@param C(1) 9 C(2) 7\r\n");
    // The signals' view first: the object keeps its compiled coefficients.
    std::unique_ptr<viewObject> signals(ss_->MakeSignalView(true));
    ASSERT_NE(signals, nullptr) << ErrorCode();
    EXPECT_EQ(ss_->k, 2);
    // Taken before the Wald and ellipse views run, to be compared after them.
    const double before1 = Coef(1), before2 = Coef(2);
    std::unique_ptr<Table> table(ss_->MakeWaldView("c(1)=9, c(2)=7"));
    ASSERT_NE(table, nullptr) << ErrorCode();
    // If no row is labelled "Chi-square" this stays NA and the comparison below fails.
    double statistic = NA;
    for (int row = 0; row < table->GetRowCount(); ++row) {
        // GetCellText takes the column before the row: labels are in column 0, values in column 1.
        // A cell may have no text, hence the null check.
        vstring* label = table->GetCellText(0, row, 0);
        if (label && std::string(label->c_str()) == "Chi-square") statistic = std::atof(table->GetCellText(1, row, 0)->c_str());
    }
    // The tolerance is relative, about 0.017, since the reference rests on numerical scores and a
    // numerical optimum. The distances tested are about 0.60035 for c(1) and 0.34870 for c(2).
    EXPECT_NEAR(statistic, 16.857515943638003, 1e-3 * 16.86);
    // The view leaves the coefficient objects as they were.
    EXPECT_EQ(Coef(1), before1);
    EXPECT_EQ(Coef(2), before2);
    // An ellipse of the two coefficients.
    OptionList none;
    std::unique_ptr<viewObject> ellipse(ss_->MakeEllipseView(none, ""));
    EXPECT_NE(ellipse, nullptr) << ErrorCode();
    EXPECT_EQ(Coef(1), before1);
}

TEST_F(SSGraphViewsTest, SpecificationTextWithTheEstimates) {
    Nile("@signal NILE = SV1 + [VAR = exp(C(1))]\r\n@state SV1 = SV1(-1) + [VAR = exp(C(2))]\r\n"
         "@param C(1) 9 C(2) 7\r\n' a comment\r\n");
    std::unique_ptr<vstring> text(ss_->GetSpecificationText());
    ASSERT_NE(text, nullptr) << ErrorCode();
    // The model lines without their keywords, error terms, parameters and
    // comments.
    EXPECT_STREQ(text->c_str(), "NILE = SV1\r\n\r\nSV1 = SV1(-1)\r\n\r\n");
    // A coefficient on a right side takes its estimate (12 digits).
    ss_->text = "@signal nile = c(2)/7*sv1 + [var = exp(c(1))]\r\n";
    text.reset(ss_->GetSpecificationText());
    ASSERT_NE(text, nullptr) << ErrorCode();
    char expected[80];
    // Rows count from 0, so c(2) is row 1. Its number is put in place of the name and the rest is
    // not evaluated: an estimate near 7.3487 gives "7.3487.../7*SV1".
    std::snprintf(expected, sizeof expected, "NILE = %.12g/7*SV1\r\n\r\n", ss_->coefficients(1, 0));
    EXPECT_STREQ(text->c_str(), expected);
    std::unique_ptr<StateSpace> fresh = Spec(kNileSpec);
    EXPECT_EQ(fresh->GetSpecificationText(), nullptr);
    EXPECT_EQ(ErrorCode(), 635);
    ClearError();
}

TEST_F(SSGraphViewsTest, SignalSpreadsheetAndGraphs) {
    TwoByThree();
    // False asks for the spreadsheet, true for the graphs; both show the same two signals.
    std::unique_ptr<viewObject> sheet(ss_->MakeSignalView(false));
    auto* spread = dynamic_cast<GroupSpreadSheet*>(sheet.get());
    ASSERT_NE(spread, nullptr) << ErrorCode();
    EXPECT_EQ(spread->Group()->Count(), 2);
    std::unique_ptr<viewObject> graphs(ss_->MakeSignalView(true));
    Graph* graph = AsGraph(graphs.get());
    ASSERT_NE(graph, nullptr) << ErrorCode();
    EXPECT_EQ(Leaves(graph), 2);
    // These are the signals' data, not filter output, and nothing is trimmed: point 3 is t = 3,
    // sin(2.1) + 0.3, about 1.1632.
    EXPECT_NEAR(Point(Graph::FirstLeafGraph(graph), 0, 3), std::sin(3 * 0.7) + 0.3, 1e-9);
    // The graphs keep the signals' group and follow it.
    auto* following = dynamic_cast<DynamicMultipleGraph*>(graph);
    ASSERT_NE(following, nullptr);
    ASSERT_NE(following->GetKeptList(), nullptr);
    EXPECT_EQ(following->GetKeptList()->Count(), 2);
}

}  // namespace

namespace {

// A signal written as an expression is a member of the signals' group (it
// was refused as an illegal name), and one written twice stays twice.
TEST_F(SSGraphViewsTest, SignalGroupHoldsExpressionsAndRepeats) {
    MakePage(10);
    std::vector<double> y;
    for (int t = 0; t < 10; ++t) y.push_back(10.0 + t);
    AddSeries("Y", y);
    // Two signals share the name Y but differ in loading and variance, so merging them by name
    // would lose an equation.
    ss_ = Spec("@signal LOG(Y) = SV1 + [VAR = 1]\r\n@signal Y = 2*SV1 + [VAR = 1]\r\n@signal Y = SV1 + [VAR = 3]\r\n"
               "@state SV1 = SV1(-1) + [VAR = 1]\r\n");
    // There is no estimation in this test: the signal group and its graphs need the specification
    // and the data alone.
    std::unique_ptr<series_list> group(ss_->MakeSignalGroup());
    ASSERT_NE(group, nullptr) << ErrorCode();
    EXPECT_EQ(group->Count(), 3);
    std::unique_ptr<viewObject> graphs(ss_->MakeSignalView(true));
    Graph* graph = AsGraph(graphs.get());
    ASSERT_NE(graph, nullptr) << ErrorCode();
    ASSERT_EQ(Leaves(graph), 3);
    // The leaves follow the order of the specification, so the first is LOG(Y). At t = 4, Y is 14
    // and the point must be log(14), about 2.6391.
    EXPECT_NEAR(Point(Graph::FirstLeafGraph(graph), 0, 4), std::log(14.0), 1e-12);
}

}  // namespace
