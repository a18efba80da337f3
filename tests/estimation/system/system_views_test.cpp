// The views and procedures of a system beside the program tests: a VAR
// written out as a system (by variable and by lag) re-estimated by LS,
// analytic against numeric gradients, the views that work without
// estimates, the estimation command of an ARCH system, the question
// before MAKESYSTEM replaces an estimated specification, and gradient and
// derivative views that leave the results as they were, and the group
// sheet and multiple graph of a list of series.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/program_objects_access.h"
#include "core/objects/view_object.h"
#include "core/text/error_display.h"
#include "data/groups/series_list.h"
#include "estimation/system/system.h"
#include "graph/graph.h"
#include "estimation/system/system_from_var.h"
#include "estimation/system/system_handler.h"
#include "estimation/system/system_startup.h"
#include "estimation/var/var_fixture.h"
#include "estimation/var/var_system_access.h"
#include "data/lists/var_list.h"
#include "graph/graph.h"
#include "graph/kinds/dynamic_multiple_graph.h"
#include "support/scoped_hook.h"

namespace {

// Builds small systems over the fixture's macro series, runs them through estimation, views and
// procedures, and checks the text, numbers and errors that come back. Made gives a system its
// specification line by line without estimating it, and ViewError turns the outcome of one view
// into a string that can be compared. The current error is state shared by the tests and the
// library, so a test that provokes one checks it and then clears it. Dialogs, questions and the
// maker of systems from a VAR are reached through registered access structures, which the tests
// replace with fakes for a scope.
class SystemViewsTest : public VarTest {
protected:
    static std::unique_ptr<System> Made(std::initializer_list<const char*> lines) {
        auto system = std::make_unique<System>(1, nullptr);
        for (const char* line : lines) system->AppendLineChars(line);
        return system;
    }
    // The message a view shows (empty for none), the view dropped.
    static std::string ViewError(System& system, int code) {
        // A leftover error or message from an earlier call would otherwise be taken for the result
        // of this view.
        ClearError();
        shown().clear();
        // Starting from the current display and replacing one member leaves its other members as
        // they were registered.
        ErrorDisplay display = GetErrorDisplay();
        display.ShowMessageDialog = [](void*, const char*, const char* text) { shown() = text; };
        ScopedHook<RegisterErrorDisplay, GetErrorDisplay> hook(display);
        viewObject* view = system.MakeView(code, 0);
        // An error still pending after MakeView was never shown, so it replaces the text with
        // "pending" and matches neither an empty nor an expected message.
        if (ErrorPending()) shown() = "pending";
        // MakeView can hand back the system itself, which the caller owns; deleting it here would
        // leave the caller's pointer dangling.
        if (view != static_cast<viewObject*>(&system)) delete view;
        ClearError();
        return shown();
    }
    // The fake dialog is a lambda without captures, so the text it stores has to live in static
    // storage. It outlasts a call, which is why ViewError empties it first.
    static std::string& shown() {
        static std::string text;
        return text;
    }
};

const char* const kNotValid = "System estimates are not valid";

// What Answer returns: in the MAKESYSTEM test below, 6 lets the specification be replaced and 7
// keeps it. Both globals outlive a test, so that test sets them before relying on them.
int g_answer = 6;
int g_asked = 0;
int Answer(const char*, const char*) {
    ++g_asked;
    return g_answer;
}

TEST_F(SystemViewsTest, VarWrittenByLagNumbersLagMajorAndReproducesTheVar) {
    std::unique_ptr<VAR> var = Estimated("1 2 y1 y2");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_TRUE(var->IsEstimated());
    // The 78 characters end just after C(6). They show the order of the lags in the first equation
    // and that the second goes on numbering after the first one's five coefficients.
    EXPECT_EQ(BuildSystemTextFromVar(*var, false).substr(0, 78),
              "Y1 = C(1)*Y1(-1) + C(2)*Y2(-1) + C(3)*Y1(-2) + C(4)*Y2(-2) + C(5)\r\n\r\nY2 = C(6)");
    EXPECT_EQ(BuildSystemTextFromVar(*var, true).substr(0, 78),
              "Y1 = C(1)*Y1(-1) + C(2)*Y1(-2) + C(3)*Y2(-1) + C(4)*Y2(-2) + C(5)\r\n\r\nY2 = C(6)");
    // Each equation by LS has the VAR's coefficients, in either order.
    for (bool byVariable : {true, false}) {
        System system(1, nullptr);
        system.SetText(BuildSystemTextFromVar(*var, byVariable).c_str());
        OptionList none;
        ASSERT_TRUE(system.EstimateByProc(kSystemLS, &none)) << ErrorCode();
        const int k = var->ncoef, lags = 2, m = 2;
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < k; ++j) {
                // Position j of the by-lag order holds regressor (j % m) * lags + j / m.
                const int source = byVariable || j >= m * lags ? j : (j % m) * lags + j / m;
                // The system keeps its coefficients in one run, k to an equation: i = 1, j = 0
                // reads index 5, which is C(6). The tolerance is relative for coefficients above 1
                // in size and absolute below.
                EXPECT_NEAR(system.results.coefValues[static_cast<size_t>(i * k + j)], var->coefficients(i, source),
                            1e-10 * std::max(1.0, std::fabs(var->coefficients(i, source))))
                    << i << " " << j << " " << byVariable;
            }
    }
    OptionList named;
    named.Add("N=VSYS");
    named.Add("BYLAG");
    // BYLAG settles the order although the last argument is true: the stored text below has Y2(-1)
    // as its second regressor, not Y1(-2).
    ASSERT_NE(MakeSystemFromVar(*var, &named, true), nullptr) << ErrorCode();
    auto* stored = dynamic_cast<System*>(Page()->FindObject("VSYS", 0, false));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(std::string(stored->Text()).substr(0, 30), "Y1 = C(1)*Y1(-1) + C(2)*Y2(-1)");
    // A VAR without estimates gives an empty text and leaves the error pending, so a caller has to
    // look at the error.
    std::unique_ptr<VAR> unestimated = std::make_unique<VAR>();
    EXPECT_EQ(BuildSystemTextFromVar(*unestimated, true), "");
    EXPECT_EQ(ErrorCode(), kErrorObjectEstimatesNotValid);
    ClearError();
}

// A VEC written out as a system: the error correction term first, written
// out as the cointegrating relation with its estimated coefficients (12
// significant digits), then the lagged differences by variable or by lag.
// Re-estimated by LS each equation gives the VEC's coefficients.
TEST_F(SystemViewsTest, VecWrittenAsASystemReproducesTheVec) {
    std::unique_ptr<VAR> vec = Estimated("1 2 y1 y2", {}, 1);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_TRUE(vec->IsEstimated());
    const std::string relation = vec->ExpandCointEqTerm("CointEq1");
    // The opening parenthesis matters because the relation is written after "C(1)*": the
    // coefficient has to multiply the whole relation, not its first term.
    ASSERT_EQ(relation.substr(0, 2), "( ");
    const std::string byLag = "D(Y1) = C(1)*" + relation +
                              " + C(2)*D(Y1(-1)) + C(3)*D(Y2(-1)) + C(4)*D(Y1(-2)) + C(5)*D(Y2(-2)) + C(6)\r\n";
    const std::string byVariable = "D(Y1) = C(1)*" + relation +
                                   " + C(2)*D(Y1(-1)) + C(3)*D(Y1(-2)) + C(4)*D(Y2(-1)) + C(5)*D(Y2(-2)) + C(6)\r\n";
    EXPECT_EQ(BuildSystemTextFromVar(*vec, false).substr(0, byLag.size()), byLag);
    EXPECT_EQ(BuildSystemTextFromVar(*vec, true).substr(0, byVariable.size()), byVariable);
    for (bool byVariable : {true, false}) {
        System system(1, nullptr);
        system.SetText(BuildSystemTextFromVar(*vec, byVariable).c_str());
        OptionList none;
        ASSERT_TRUE(system.EstimateByProc(kSystemLS, &none)) << ErrorCode();
        const int k = vec->ncoef, m = 2, lags = 2;
        // One error correction term, two lags of two differences and a constant make 6. The index
        // arithmetic below depends on this layout.
        ASSERT_EQ(k, 6);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < k; ++j) {
                // By lag, position 1 + p of the lagged block holds
                // regressor 1 + (p % m) * lags + p / m.
                const int p = j - 1;
                // The test j == 0 has to come first, since p is then -1 and the formula would give
                // a negative index. For j = 2, p = 1 gives 1 + 1 * 2 + 0 = 3, D(Y2(-1)) by
                // variable; for j = 3, p = 2 gives 1 + 0 + 1 = 2, D(Y1(-2)). The constant, p = 4,
                // stays at 5.
                const int source = byVariable || j == 0 || p >= m * lags ? j : 1 + (p % m) * lags + p / m;
                // Wider than the 1e-10 of the VAR test, because the cointegrating relation goes
                // through text rounded to 12 digits before the system is estimated.
                EXPECT_NEAR(system.results.coefValues[static_cast<size_t>(i * k + j)], vec->coefficients(i, source),
                            1e-7 * std::max(1.0, std::fabs(vec->coefficients(i, source))))
                    << i << " " << j << " " << byVariable;
            }
    }
}

// MAKESYSTEM of a VAR and the menu's two entries reach the system library's
// maker through the hook (by variable, by lag); without a maker they are
// "not available yet", and the maker registered at start-up stores the
// system named.
TEST_F(SystemViewsTest, VarMakeSystemReachesTheRegisteredMaker) {
    std::unique_ptr<VAR> var = Estimated("1 2 y1 y2");
    ASSERT_TRUE(var->IsEstimated()) << ErrorCode();
    // Static so that the fake maker, a lambda without captures, can reach it; cleared because its
    // contents would survive a repeated run of the test.
    static std::vector<int> orders;
    orders.clear();
    // RunProc takes the address of the code, so a fresh local is passed on each call. The returned
    // view is not needed and is deleted, which does nothing if it is null.
    auto runMakeSystem = [&](const char* option) {
        int code = kVarProcMakeSystem;
        OptionList options;
        if (option) options.Add(option);
        delete var->RunProc(&code, options, vstring(""));
    };
    auto menu = [&](int code) {
        delete var->MakeView(code, 0);
    };
    {
        VarSystemAccess fake;
        fake.MakeSystem = [](const VAR&, const OptionList*, bool byVariable) { orders.push_back(byVariable ? 1 : 0); };
        ScopedHook<RegisterVarSystemAccess, GetVarSystemAccess> hook(fake);
        runMakeSystem(nullptr);
        menu(13);
        menu(14);
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
    }
    // The command without options asks for the order by variable, as does menu entry 13; entry 14
    // asks for the order by lag.
    EXPECT_EQ(orders, (std::vector<int>{1, 1, 0}));
    {
        ScopedHook<RegisterVarSystemAccess, GetVarSystemAccess> hook(VarSystemAccess{});
        runMakeSystem(nullptr);
        EXPECT_EQ(ErrorCode(), kErrorNotAvailableYet);
        ClearError();
    }
    // StartSystem registers its maker for the whole process, not for a scope, so the earlier
    // access is kept here and registered again at the end.
    const VarSystemAccess before = GetVarSystemAccess();
    StartSystem();
    ASSERT_NE(GetVarSystemAccess().MakeSystem, nullptr);
    runMakeSystem("N=MADE");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* made = dynamic_cast<System*>(Page()->FindObject("MADE", 0, false));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::string(made->Text()).substr(0, 30), "Y1 = C(1)*Y1(-1) + C(2)*Y1(-2)");
    RegisterVarSystemAccess(before);
}

TEST_F(SystemViewsTest, AnalyticGradientEqualsNumericGradient) {
    const char* lines[] = {"y1 = c(1) + c(2)*exp(c(3)*y2(-1))", "y2 = c(4)*y1(-1)/(1 + c(5)*y3(-1)^2)",
                           "param c(1) 0.5 c(2) 0.3 c(3) 0.2 c(4) 0.4 c(5) 0.1"};
    // Both gradients are taken at the values of the param line with no estimation in between, so
    // they differ only in how the derivatives are computed.
    std::vector<double> analytic, numeric;
    for (const char* derivatives : {"", "DERIV=AN"}) {
        std::unique_ptr<System> system = Made({lines[0], lines[1], lines[2]});
        system->options[0] = derivatives;
        SysHandler handler(*system, true, false);
        ASSERT_TRUE(handler.PrepareForViews(true)) << ErrorCode();
        std::vector<double> g;
        ASSERT_TRUE(handler.ComputeObjectiveGradient(g, nullptr)) << ErrorCode();
        (derivatives[0] ? numeric : analytic) = g;
    }
    ASSERT_EQ(analytic.size(), 5u);
    ASSERT_EQ(numeric.size(), 5u);
    for (size_t c = 0; c < analytic.size(); ++c) {
        // Two gradients that were both zero would agree without showing anything, so each element
        // must differ from zero as well.
        EXPECT_NE(analytic[c], 0.0);
        EXPECT_NEAR(analytic[c], numeric[c], 1e-7 * std::max(1.0, std::fabs(analytic[c]))) << c;
    }
}

TEST_F(SystemViewsTest, ViewsWithoutEstimatesAndTheNotImplementedCode) {
    std::unique_ptr<System> system = Made({"y1 = c(1) + c(2)*y2(-1)", "y2 = c(3) + c(4)*y1(-1)"});
    for (int code : {0, 5, 7, 13, 14, 15, 16, 199}) EXPECT_EQ(ViewError(*system, code), "") << code;
    for (int code : {1, 2, 3, 4, 6, 9, 17, 19, 21, 24}) EXPECT_EQ(ViewError(*system, code), kNotValid) << code;
    // The menu form of MAKESYSTEM has no lists to make equations of: the
    // specification stays.
    EXPECT_EQ(ViewError(*system, 37), "Invalid system equation specification");
    EXPECT_NE(std::string(system->Text()).find("y1 = c(1)"), std::string::npos);
    OptionList none;
    // Codes 21 and 17 were refused above for want of estimates; after this call the same codes
    // show no message.
    ASSERT_TRUE(system->EstimateByProc(kSystemLS, &none)) << ErrorCode();
    EXPECT_EQ(ViewError(*system, 34), "Not yet implemented in this version");
    EXPECT_EQ(ViewError(*system, 21), "");
    // ELLIPSE: every coefficient from the menu, the pair typed, one
    // expression refused by the shared ellipse (1169).
    EXPECT_EQ(ViewError(*system, 17), "");
    // Runs code 17 as a procedure with typed text and tells whether a graph was made. An error is
    // left pending, so the caller can check its code and must clear it.
    const auto ellipse = [&](const char* text) {
        int code = 17;
        viewObject* graph = system->RunProc(&code, OptionList{}, vstring(text));
        const bool made = graph != nullptr;
        delete graph;
        return made;
    };
    EXPECT_TRUE(ellipse("c(2), c(4)")) << ErrorCode();
    EXPECT_FALSE(ellipse("c(2)"));
    EXPECT_EQ(ErrorCode(), 1169);
    ClearError();
}

TEST_F(SystemViewsTest, GroupSheetAndGraphOfAListOfSeries) {
    std::unique_ptr<System> system = Made({"y1 = c(1) + c(2)*y2(-1)", "y2 = c(3) + c(4)*y1(-1)"});
    std::unique_ptr<series_list> list(system->GetEndogenousList());
    ASSERT_NE(list, nullptr);
    // The sheet only borrows the list, which stays with the test and is used again below.
    // MakeGraphOfList takes ownership, so it is given a list of its own.
    std::unique_ptr<viewObject> sheet(system->MakeGroupSheet(list.get()));
    EXPECT_NE(sheet, nullptr);
    std::unique_ptr<Graph> graph(system->MakeGraphOfList(std::unique_ptr<series_list>(system->GetEndogenousList())));
    EXPECT_NE(graph, nullptr);
    EXPECT_EQ(system->MakeGroupSheet(nullptr), nullptr);
    EXPECT_EQ(system->MakeGraphOfList(nullptr), nullptr);
    // With an error already pending, both makers return null even for a valid list. The list is
    // moved away in the second call, so the call that borrows it has to come first.
    SetError(kErrorSyntax);
    EXPECT_EQ(system->MakeGroupSheet(list.get()), nullptr);
    EXPECT_EQ(system->MakeGraphOfList(std::move(list)), nullptr);
    ClearError();
}

TEST_F(SystemViewsTest, EstimationCommandOfArchAndFiml) {
    System system(1, nullptr);
    // The command text is formed from the method, the options and the ARCH specification alone, so
    // setting these fields is enough and nothing is estimated.
    system.methodCode = kSystemARCH;
    system.options[0] = "TDIST";
    system.options[1] = "BACKCAST=0.5";
    system.options[2] = "B";
    system.archSpecText = "@diagbekk c(indef) arch(1,diag) garch(1,Diag) tarch(1,diag)";
    // For @diagbekk, DIAG is written as RANK1 whatever its case, while the constant's INDEF stays.
    // The @diagvech case below keeps its diag.
    EXPECT_EQ(system.EstimationCommandText(),
              "ARCH(TDIST, BACKCAST=0.5, B) @diagbekk c(indef) arch(1,RANK1) garch(1,RANK1) tarch(1,RANK1)");
    system.archSpecText = "@diagvech c(indef) arch(1,diag)";
    EXPECT_EQ(system.EstimationCommandText(), "ARCH(TDIST, BACKCAST=0.5, B) @diagvech c(indef) arch(1,diag)");
    system.methodCode = kSystemSUR;
    // The options stay the same while the method changes: SUR writes only the second one, FIML the
    // second and third, and TDIST appears for ARCH alone.
    EXPECT_EQ(system.EstimationCommandText(), "SUR(BACKCAST=0.5)");
    system.methodCode = kSystemFIML;
    EXPECT_EQ(system.EstimationCommandText(), "FIML(BACKCAST=0.5, B)");
}

TEST_F(SystemViewsTest, MakeSystemAsksBeforeReplacingAnEstimatedSpecification) {
    std::unique_ptr<System> system = Made({"y1 = c(1) + c(2)*y2(-1)", "y2 = c(3) + c(4)*y1(-1)"});
    OptionList none;
    ASSERT_TRUE(system->EstimateByProc(kSystemSUR, &none)) << ErrorCode();
    const std::string before = system->Text();
    const std::vector<double> coefficients = system->results.coefValues;
    ObjectWindowAccess windows = GetObjectWindowAccess();
    windows.AskQuestion = Answer;
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> hook(windows);
    const std::string lists = "y1 y3 @eqreg c y2(-1)";
    g_answer = 7;
    g_asked = 0;
    // Declining counts as success: the call returns true after one question, and the text, the
    // estimates and the coefficients stay as they were.
    EXPECT_TRUE(system->MakeSystemFromSpec(&lists, &none));
    EXPECT_EQ(g_asked, 1);
    EXPECT_EQ(system->Text(), before);
    EXPECT_TRUE(system->IsEstimated());
    EXPECT_EQ(system->results.coefValues, coefficients);
    g_answer = 6;
    EXPECT_TRUE(system->MakeSystemFromSpec(&lists, &none)) << ErrorCode();
    EXPECT_FALSE(system->IsEstimated());
    // Y1 takes C(1) and C(2) for the constant and Y2(-1), so the equation of Y3 starts at C(3).
    // The old estimates are dropped because they belong to the replaced equations.
    EXPECT_NE(std::string(system->Text()).find("Y3 = C(3) + C(4)*Y2(-1)"), std::string::npos) << system->Text();
}

TEST_F(SystemViewsTest, GradientAndDerivativeViewsLeaveTheResults) {
    for (int method : {kSystemSUR, kSystemGMM, kSystemFIML}) {
        // The GMM specification carries instruments after the @; the other two methods use the
        // same equations without them.
        std::unique_ptr<System> system = Made({method == kSystemGMM ? "y1 = c(1) + c(2)*y2(-1) @ y2(-1) y3(-1)"
                                                                    : "y1 = c(1) + c(2)*y2(-1)",
                                               method == kSystemGMM ? "y2 = c(3) + c(4)*y1(-1) @ y1(-1) y3(-2)"
                                                                    : "y2 = c(3) + c(4)*y1(-1)"});
        OptionList none;
        ASSERT_TRUE(system->EstimateByProc(method, &none)) << ErrorCode();
        // Copied once before both views, so a change made by code 13 would still show after code
        // 14. The comparisons are exact, since results computed afresh could differ in the last
        // digits.
        const SystemResults before = system->results;
        // These two settings belong to the system, not to its results, so the copy above does not
        // cover them.
        const int bandwidthMethod = system->bandwidthMethod, mode = system->iterationMode;
        for (int code : {13, 14}) {
            viewObject* view = system->MakeView(code, 0);
            EXPECT_FALSE(ErrorPending()) << ErrorCode() << " " << method << " " << code;
            EXPECT_NE(view, nullptr);
            delete view;
            ClearError();
            EXPECT_EQ(system->results.residCovariance, before.residCovariance) << method;
            EXPECT_EQ(system->results.coefCovariance, before.coefCovariance) << method;
            EXPECT_EQ(system->results.coefValues, before.coefValues) << method;
            EXPECT_EQ(system->results.equationNames, before.equationNames) << method;
            EXPECT_EQ(system->results.notes, before.notes) << method;
            EXPECT_EQ(system->bandwidthMethod, bandwidthMethod);
            EXPECT_EQ(system->iterationMode, mode);
        }
    }
}

// ENDOG(G) shows one line graph per endogenous series, in a graph that
// keeps the system's endogenous group and follows it.
TEST_F(SystemViewsTest, EndogenousGraphsFollowTheirGroup) {
    std::unique_ptr<System> system = Made({"y1 = c(1) + c(2)*y2(-1)", "y2 = c(3) + c(4)*y1(-1)"});
    std::unique_ptr<viewObject> view(system->MakeView(7, 0));
    auto* graph = dynamic_cast<DynamicMultipleGraph*>(view.get());
    ASSERT_NE(graph, nullptr) << ErrorCode();
    ASSERT_NE(graph->GetKeptList(), nullptr);
    EXPECT_EQ(graph->GetKeptList()->Count(), 2);
    const char* names[] = {"Y1", "Y2"};
    int i = 0;
    for (Graph* leaf = Graph::FirstLeafGraph(graph); leaf; leaf = Graph::NextLeafGraph(), ++i) {
        // Stops the walk before a third leaf could read past the end of names; the check after the
        // loop catches too few leaves.
        ASSERT_LT(i, 2);
        EXPECT_EQ(leaf->GetElement(0)->name, names[i]);
        EXPECT_EQ(leaf->GetObservationCount(), kMacroRows);
    }
    EXPECT_EQ(i, 2);
}

}  // namespace
