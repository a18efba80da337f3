// The dynamic panel wizard as a user runs it from an equation's window on
// the UK company panel: the model it writes is estimated when the sheet's
// OK is pressed, one-step and two-step Arellano-Bond.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "estimation/equation/core/equation.h"
#include "matrix/objects/scalar.h"
#include "../typed_session.h"
#include "ui/equation/dynamic_panel_wizard.h"
#include "ui/equation/equation_dialog.h"
#include "ui/equation/equation_window.h"
#include "support/build_paths.h"

namespace {

using namespace dpd_wizard;

constexpr const char* kWizard = "Dynamic Panel Wizard";
constexpr const char* kSheet = "Equation Estimation";

class DynamicPanelWizardTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        // plm's EmplUK (140 firms, 1976-1984, unbalanced) as the panel
        // programs read it.
        const std::string data = CheckoutPath("tests/programs/panel/empluk_data.txt");
        for (const std::string& line :
             {std::string("wfcreate u 1031"), "read \"" + data + "\" firm yr emp wage capital output",
              std::string("series year = @makedate(yr, \"yyyy\")"), std::string("pagestruct firm @date(year)"),
              std::string("series n = log(emp)"), std::string("series w = log(wage)"),
              std::string("series k = log(capital)"), std::string("series ys = log(output)"),
              std::string("equation ab.gmm(cx=fd) n n(-1) w @ @dyn(n, -2) w")})
            ASSERT_EQ(Type(line), "") << line;
    }
    static Equation* AB() { return dynamic_cast<Equation*>(FindPageObject("AB", 0)); }
    double Coefficient(int index) {
        EXPECT_EQ(Type("scalar coefvalue = ab.@coefs(" + std::to_string(index) + ")"), "");
        auto* value = dynamic_cast<Scalar*>(FindPageObject("COEFVALUE", 0));
        return value ? value->GetValue() : -1e300;
    }
};

TEST_F(DynamicPanelWizardTest, TheWizardsModelEstimatesAsArellanoBond) {
    ASSERT_EQ(Type("show ab"), "");
    auto* window = dynamic_cast<TEquationWindow*>(ObjectWindowOf(AB()));
    ASSERT_NE(window, nullptr);
    const auto next = [](std::vector<ControlInput> inputs = {}) { return ScriptedAnswer{kWizard, inputs, kNext}; };
    struct Case {
        const char* name;
        std::vector<ControlInput> estimation;
        const char* specification;
        std::vector<double> coefficients;
    };
    // R 4.2, plm 2.6: library(plm); data("EmplUK", package = "plm");
    // f <- log(emp) ~ lag(log(emp), 1:2) + lag(log(wage), 0:1) + log(capital) +
    //      lag(log(output), 0:1) | lag(log(emp), 2:99);
    // coef(pgmm(f, EmplUK, effect = "twoways", model = "onestep"))[1:7] and
    // model = "twosteps", printed with sprintf("%.15g").
    const Case cases[] = {
        {"one-step",
         {ControlInput::Value(kIterationList, 0), ControlInput::Value(kNonRobustRadio, 1)},
         "N N(-1) N(-2) W W(-1) K YS YS(-1)",
         {0.534613619826271, -0.0750691875796745, -0.591573111832988, 0.291509611078307, 0.358502454646639,
          0.597198477120289, -0.611704452509963}},
        {"two-step",
         {},
         "N N(-1) N(-2) W W(-1) K YS YS(-1)",
         {0.474150601481157, -0.0529674938263836, -0.51320478102344, 0.224639810306973, 0.292723086927421,
          0.60977482338415, -0.446372587801485}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two lags of n, the other regressors with period dummies left in
        // levels, first differences, the dialog's GMM instruments and the
        // regressors as ordinary instruments.
        frontend.Answer(kSheet, kEqPanelWizardButton);
        frontend.Answer(next());
        frontend.Answer(next({ControlInput::Text(kDependentEdit, "n"), ControlInput::Value(kLagList, 1)}));
        frontend.Answer(next({ControlInput::Value(kPeriodDummiesCheck, 1),
                              ControlInput::Text(kRegressorsEdit, "w w(-1) k ys ys(-1)")}));
        frontend.Answer(next({ControlInput::Value(kDifferencesRadio, 1)}));
        frontend.Answer(next());
        frontend.Answer(next({ControlInput::Text(kTransformedEdit, "w w(-1) k ys ys(-1)"),
                              ControlInput::Text(kUntransformedEdit, "")}));
        frontend.Answer(next(c.estimation));
        frontend.Answer(kWizard, kFinish);
        frontend.Answer(kSheet, kIdOk);
        Shown().clear();
        window->Estimate();
        EXPECT_TRUE(Shown().empty()) << Shown().front();
        EXPECT_EQ(frontend.PendingAnswers(), 0u);
        ASSERT_TRUE(AB()->estimated);
        EXPECT_EQ(AB()->specification, c.specification);
        ASSERT_NE(AB()->instruments, nullptr);
        // The dialog's own dynamic instrument is kept as written.
        EXPECT_EQ(*AB()->instruments, "@DYN(N, -2) W W(-1) K YS YS(-1)");
        for (size_t i = 0; i < c.coefficients.size(); ++i)
            EXPECT_NEAR(Coefficient(static_cast<int>(i) + 1), c.coefficients[i], 1e-6) << "coefficient " << i + 1;
    }
}

}  // namespace
