// The recursive estimation and confidence-ellipse dialogs driven by the
// scripted driver: what they open with, that their answers give the graphs
// of the typed commands, that Cancel gives no graph and no error, and that
// empty expressions are asked again.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "estimation/equation/diagnostics/confidence_ellipse.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/diagnostics/recursive_ls.h"
#include "graph/draw_object.h"
#include "graph/gr_series.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "ui/equation/equation_graph_dialogs.h"
#include "../equation_page_fixture.h"

namespace {

using uitest::EquationPageTest;

// Each test gets a fresh page with two series of 60 values and an equation already estimated on
// them. The dialog path and the typed path then run over the same estimates, so their graphs can
// be compared exactly.
class EquationGraphDialogsTest : public EquationPageTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        OpenAnnualPage("1960");
        std::vector<double> x(60), y(60);
        for (int i = 0; i < 60; ++i) {
            x[i] = std::sin(0.3 * (i + 1)) + 0.02 * i;
            // The disturbance is computed, not random, so every run has the same data. For i = 0,
            // 7919 mod 101 is 41, which gives 41/101 - 0.5, about -0.094; the remainders 0 to 100
            // keep it between -0.5 and about 0.49.
            y[i] = 2 + 0.5 * x[i] + (std::fmod(7919.0 * (i + 1), 101) / 101 - 0.5);
        }
        AddSeries("X", x);
        AddSeries("Y", y);
        const std::string text("Y C X"), sampleText("1901 1960");
        EquationOptions none;
        // The estimates must exist before a test starts, because both commands work from an
        // estimated equation. The sample 1901 to 1960 spans exactly the 60 values set above.
        eq_.SetSpecAndEstimate(kMethodLS, text, &none, nullptr, &sampleText);
        RegisterEquationGraphDialogsWithTheKit();
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    static OptionList Options(const std::vector<const char*>& items) {
        OptionList options;
        for (const char* item : items) options.Add(item);
        return options;
    }
    // Searches only the first page of the dialog and gives null for an id that is not on it. The
    // pointer refers into the transcript entry, so it lasts no longer than that entry.
    static const DialogControl* Shown(const ShownDialog& shown, int id) {
        for (const DialogControl& control : shown.pages.at(0).controls)
            if (control.id == id) return &control;
        return nullptr;
    }
    // Every value of every series of every layer, and the positions of the
    // lines and shades, leaf by leaf.
    static std::vector<double> Contents(Graph* graph) {
        // The values are flattened in a fixed order, series first and then three numbers per line
        // or shade, so equal graphs give equal vectors. One layer with two series over 60
        // observations and one line gives 2 x 60 + 3 = 123 values.
        std::vector<double> values;
        const auto leaf = [&](Graph* g) {
            for (int l = 0; l < g->LayerCount(); ++l) {
                GraphLayer* layer = g->GetLayer(l);
                for (int s = 0; s < layer->SeriesCount(); ++s)
                    for (int o = 0; o < static_cast<int>(layer->sample.included.size()); ++o)
                        values.push_back(layer->series[static_cast<size_t>(s)]->GetValue(o));
            }
            // Children that are not drawn lines or shades, such as texts, fail the cast and are
            // left out of the comparison.
            for (int n = 0; n < g->GetChildCount(); ++n)
                if (auto* line = dynamic_cast<DrawObj*>(g->GetChild(n))) {
                    values.push_back(line->firstPosition);
                    values.push_back(line->secondPosition);
                    values.push_back(line->isLine);
                }
        };
        // A multiple graph is read through its member graphs, one level deep; its own layers are
        // not read.
        if (!graph->IsMultiple()) leaf(graph);
        for (int n = 0; graph->IsMultiple() && n < graph->GetChildCount(); ++n)
            if (Graph* member = GraphObject::CastToGraph(graph->GetChild(n))) leaf(member);
        return values;
    }
    // The ASSERT macros leave only this helper, not the test that called it. Different lengths
    // stop it before the loop, which would otherwise index past the shorter vector.
    static void ExpectSameGraph(Graph* a, Graph* b, const char* what) {
        ASSERT_NE(a, nullptr) << what;
        ASSERT_NE(b, nullptr) << what;
        const std::vector<double> x = Contents(a), y = Contents(b);
        ASSERT_EQ(x.size(), y.size()) << what;
        for (size_t i = 0; i < x.size(); ++i) {
            // Missing values are matched by IsNA rather than by comparison. All others must be
            // exactly equal, without a tolerance, since both graphs should come from the same
            // calculation.
            if (IsNA(x[i])) EXPECT_TRUE(IsNA(y[i])) << what << " at " << i;
            else EXPECT_EQ(x[i], y[i]) << what << " at " << i;
        }
    }
    Equation eq_;
};

TEST_F(EquationGraphDialogsTest, RlsAnswersGiveTheTypedGraphs) {
    struct Case {
        int radio;
        const char* letter;
        const char* coefficients;  // typed into the list, "" to keep it
    } cases[] = {
        {kRlsResidualsRadio, "R", ""},   {kRlsCusumRadio, "Q", ""},       {kRlsCusumSquaresRadio, "V", ""},
        {kRlsOneStepRadio, "O", ""},     {kRlsNStepRadio, "N", ""},       {kRlsCoefficientsRadio, "C", "c(2)"},
    };
    for (const Case& c : cases) {
        // The answer has to be queued before the command runs, since the command shows the dialog
        // and takes the answer within the call.
        std::vector<ControlInput> inputs{ControlInput::Value(c.radio, 1)};
        if (*c.coefficients) inputs.push_back(ControlInput::Text(kRlsCoefficientEdit, c.coefficients));
        driver.Answer("EQ_TEST_RLS", kIdOk, inputs);
        std::unique_ptr<Graph> asked(ShowRecursiveLS(eq_, OptionList(), "", true));
        ASSERT_FALSE(ErrorPending()) << c.letter << " " << ErrorCode();
        // With the letter given there is nothing to ask, so no second answer is queued for this
        // call.
        std::unique_ptr<Graph> typed(ShowRecursiveLS(eq_, Options({c.letter}), c.coefficients));
        ASSERT_FALSE(ErrorPending()) << c.letter << " " << ErrorCode();
        ExpectSameGraph(asked.get(), typed.get(), c.letter);
    }
    // The dialog opens on the residuals with the coefficients listed.
    const ShownDialog& first = driver.Transcript().at(0);
    // The transcript grows over the six cases, so its first entry is the dialog of the first case
    // as it opened, before any answer was applied.
    EXPECT_EQ(first.caption, "Recursive Estimation");
    EXPECT_EQ(Shown(first, kRlsResidualsRadio)->value, 1);
    EXPECT_EQ(Shown(first, kRlsCusumRadio)->value, 0);
    EXPECT_EQ(first.TextOf(kRlsCoefficientEdit), "C(1) C(2) ");
}

TEST_F(EquationGraphDialogsTest, RlsCancelGivesNothingAndAProgramWithoutALetterIsRefused) {
    // The radio is changed before Cancel to show that a choice made in a cancelled dialog has no
    // effect.
    driver.Answer("EQ_TEST_RLS", kIdCancel, {ControlInput::Value(kRlsCusumRadio, 1)});
    EXPECT_EQ(ShowRecursiveLS(eq_, OptionList(), "", true), nullptr);
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    // Outside a window the command cannot ask: error 80.
    EXPECT_EQ(ShowRecursiveLS(eq_, OptionList(), "", false), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
    ClearError();
}

TEST_F(EquationGraphDialogsTest, EllipseAnswersGiveTheTypedGraph) {
    // The answer has lower case letters and a blank after the comma, the typed command below has
    // neither, and both must name the same coefficients in the same order.
    driver.Answer("EQ_CONFIDENCE_ELLIPSE", kIdOk,
                  {ControlInput::Text(kEllipseExpressionsEdit, "c(2), c(1)"),
                   ControlInput::Text(kEllipseLevelsEdit, "0.9 0.95"), ControlInput::Value(kEllipseShadeRadio, 1)});
    std::unique_ptr<Graph> asked(ShowConfidenceEllipse(eq_, OptionList(), "", true));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<Graph> typed(ShowConfidenceEllipse(eq_, Options({"SIZE=0.9 0.95", "IND=SHADE"}), "C(2),C(1)"));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ExpectSameGraph(asked.get(), typed.get(), "ellipse");
    ASSERT_EQ(asked->LayerCount(), 3);  // the point and one ellipse per level
    // The dialog opens on every coefficient, the 95% level and lines.
    const ShownDialog& shown = driver.Transcript().at(0);
    EXPECT_EQ(shown.caption, "Confidence Ellipse");
    EXPECT_EQ(shown.TextOf(kEllipseExpressionsEdit), "C(1),C(2)");
    EXPECT_EQ(shown.TextOf(kEllipseLevelsEdit), "0.95 ");
    EXPECT_EQ(Shown(shown, kEllipseLineRadio)->value, 1);
    EXPECT_EQ(Shown(shown, kEllipseShadeRadio)->value, 0);
}

TEST_F(EquationGraphDialogsTest, EllipseAsksAgainForEmptyExpressionsAndCancelGivesNothing) {
    // Two answers are queued: the blank expressions bring the dialog up again, and Cancel ends the
    // second showing. The transcript size of 2 below confirms both were used.
    driver.Answer("EQ_CONFIDENCE_ELLIPSE", kIdOk, {ControlInput::Text(kEllipseExpressionsEdit, "  ")});
    driver.Answer("EQ_CONFIDENCE_ELLIPSE", kIdCancel, {});
    EXPECT_EQ(ShowConfidenceEllipse(eq_, OptionList(), "", true), nullptr);
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(driver.Transcript().size(), 2u);
    // A bad level from the dialog is refused as a typed one is.
    driver.Answer("EQ_CONFIDENCE_ELLIPSE", kIdOk, {ControlInput::Text(kEllipseLevelsEdit, "1")});
    // Unlike empty expressions, a level of 1 ends the command with an error instead of another
    // question, so a single answer is enough.
    EXPECT_EQ(ShowConfidenceEllipse(eq_, OptionList(), "", true), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorEllipseLevel);
    ClearError();
}

}  // namespace
