// Recursive least squares: the recursion and the graphs' values against statsmodels and R, the saved series and the view's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/text/program_executor_access.h"
#include "data/groups/series_list.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/diagnostics/recursive_ls.h"
#include "expr/expr_startup.h"
#include "graph/graph.h"
#include "macro_rls_data.h"
#include "matrix/objects/scalar.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"
#include "support/build_paths.h"
#include "support/scoped_hook.h"


namespace {

// Expected values: statsmodels 0.13.5,
//   from statsmodels.regression.recursive_ls import RecursiveLS
//   r = RecursiveLS(d['cpi'].values, sm.add_constant(d['m1'].values)).fit()
// and R's strucchange recresid (the rec_resid column of statsmodels'
// regression/tests/results/results_rls_R.csv) with its recursive
// coefficients (beta1, beta2), which start from the exact least-squares
// window where statsmodels' diffuse start is off by up to 2e-6 in the
// first points.

class RecursiveLSTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        StartData();
        StartWorkfile();
        StartExpr();
        CreateUndatedPage(nullptr, kMacroObservations, nullptr, nullptr);
        ASSERT_FALSE(ErrorPending());
        auto* cpi = new series("CPI", 1, 1, kSeriesStored);
        auto* m1 = new series("M1", 1, 1, kSeriesStored);
        Page()->AddObject(cpi);
        Page()->AddObject(m1);
        for (int t = 0; t < kMacroObservations; ++t) {
            cpi->SetValue(t, kMacroCpiM1[t][0]);
            m1->SetValue(t, kMacroCpiM1[t][1]);
        }
        columns.assign(3, std::vector<double>(kMacroObservations));
        for (int t = 0; t < kMacroObservations; ++t) {
            columns[0][static_cast<size_t>(t)] = kMacroCpiM1[t][0];
            columns[1][static_cast<size_t>(t)] = 1;
            columns[2][static_cast<size_t>(t)] = kMacroCpiM1[t][1];
            rows.push_back(t);
        }
        ASSERT_FALSE(ErrorPending());
    }
    void TearDown() override {
        ClearError();
        while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
        SetCurrentWorkfile(nullptr);
        ClearError();
    }
    static workfile* Page() { return ActivePageOf(GetCurrentWorkfile()); }
    static series* Series(const char* name) { return dynamic_cast<series*>(Page()->FindObject(name, 0, false)); }
    static void Estimate(Equation& eq, const char* spec, const char* option = nullptr) {
        EquationOptions options;
        if (option) options.items[0] = option;
        const std::string text(spec), sampleString("1 203");
        eq.SetSpecAndEstimate(kMethodLS, text, &options, nullptr, &sampleString);
    }
    static Graph* Rls(Equation& eq, std::vector<const char*> letters, const char* arguments = "") {
        OptionList options;
        for (const char* letter : letters) options.Add(letter);
        return ShowRecursiveLS(eq, options, arguments);
    }
    std::vector<std::vector<double>> columns;
    std::vector<int> rows;
};

void ExpectClose(double actual, double expected, double tolerance, const std::string& what) {
    EXPECT_LE(std::abs(actual - expected), tolerance * std::abs(expected)) << what << ": " << actual << " vs " << expected;
}

TEST_F(RecursiveLSTest, ResidualsAndCoefficientsMatchThePeers) {
    RecursiveLSResult result;
    ASSERT_TRUE(RunRecursiveLS(columns, rows, 2, true, result));
    ASSERT_EQ(result.rows.size(), 201u);
    EXPECT_EQ(result.rows.front(), 2);
    struct Case { int obs; double residual, b1, b2; double tolerance; };
    const Case cases[] = {
        // R (exact start) for the first points, statsmodels further on.
        // The window of two quarters is ill-conditioned (m1 near 140): the
        // peers' own rounding there is near 1e-11.
        {2, 0.244954345907551, 20.0003289473666, 0.0651315789473821, 1e-10},
        {3, 0.203040661455013, 27.2660687432794, 0.01385606874334, 1e-10},
        {100, NA, -2.738915194359807, 0.20546033109742845, 1e-9},
        {150, -0.34766067181849786, NA, NA, 1e-9},
        {202, -22.891680300429083, 16.194169282086364, 0.1330707410963352, 1e-10},
    };
    for (const Case& c : cases) {
        const size_t i = static_cast<size_t>(c.obs - 2);
        if (!IsNA(c.residual)) ExpectClose(result.residuals[i], c.residual, c.tolerance, "w at " + std::to_string(c.obs));
        if (!IsNA(c.b1)) ExpectClose(result.coefficients[2 * i], c.b1, c.tolerance, "b1 at " + std::to_string(c.obs));
        if (!IsNA(c.b2)) ExpectClose(result.coefficients[2 * i + 1], c.b2, c.tolerance, "b2 at " + std::to_string(c.obs));
    }
}

TEST_F(RecursiveLSTest, CusumAndCusumOfSquaresMatchStatsmodels) {
    RecursiveLSResult result;
    ASSERT_TRUE(RunRecursiveLS(columns, rows, 2, false, result));
    RlsGraphColumns cusum, squares;
    cusum.first = squares.first = result.rows.front();
    cusum.last = squares.last = result.rows.back();
    FillRlsGraphColumns(RlsMode::kCusum, result, 0, 0, 2, NA, NA, NA, cusum);
    FillRlsGraphColumns(RlsMode::kCusumSquares, result, 0, 0, 2, NA, NA, NA, squares);
    // r.cusum[i] and r.cusum_squares[i], point i at observation i + 2; the
    // first squares carry statsmodels' diffuse start (its first residuals
    // are 4e-9 off the exact ones, see above), the later ones agree to 10
    // digits.
    const struct { int point; double cusum, squares, tolerance; } cases[] = {
        {0, 0.027442377492937153, 3.5550468883874325e-06, 2e-8},
        {1, 0.05018914077259706, 5.997583493174441e-06, 2e-8},
        {100, 18.078690426130073, 0.062199185239061476, 1e-10},
        {199, NA, 0.9689522327656781, 1e-10},
        {200, -48.77372226201592, 1.0, 1e-10},
    };
    for (const auto& c : cases) {
        const size_t at = static_cast<size_t>(c.point);
        if (!IsNA(c.cusum)) ExpectClose(cusum.columns[0][at], c.cusum, c.tolerance, "cusum " + std::to_string(c.point));
        ExpectClose(squares.columns[0][at], c.squares, c.tolerance, "squares " + std::to_string(c.point));
    }
    // The 5% lines: statsmodels' r._cusum_significance_bounds(0.05) runs
    // from +-13.440219641062418 to +-40.32065892318725 (0.948 sqrt(N) to
    // three times that).
    ExpectClose(cusum.columns[2][0], 13.440219641062418, 1e-12, "upper start");
    ExpectClose(cusum.columns[1][0], -13.440219641062418, 1e-12, "lower start");
    ExpectClose(cusum.columns[2][200], 40.32065892318725, 1e-12, "upper end");
    // The CUSUM-of-squares lines follow the polynomial in 1/a, a = N/2 + 1:
    // N = 201 gives a = 101.5 and c0 = 0.044682 + 9.301385/a - 287.02/a^2
    // + 6886.5/a^3 - 93726/a^4 + 531041/a^5 (python3 -c "a=101.5;
    // print(0.044682+9.301385/a-287.02/a**2+6886.5/a**3-93726/a**4+531041/a**5)")
    ExpectClose(CusumOfSquaresBand(201), 0.11421322738893903, 1e-12, "c0");
    ExpectClose(squares.columns[2][0] - 1.0 / 201, CusumOfSquaresBand(201), 1e-12, "upper line");
}

TEST_F(RecursiveLSTest, WindowEdgeCases) {
    // k + 1 usable rows give one recursive residual.
    std::vector<int> three{0, 1, 2};
    RecursiveLSResult result;
    ASSERT_TRUE(RunRecursiveLS(columns, three, 2, false, result));
    EXPECT_EQ(result.residuals.size(), 1u);
    std::vector<int> two{0, 1};
    EXPECT_FALSE(RunRecursiveLS(columns, two, 2, false, result));
    EXPECT_EQ(ErrorCode(), kErrorInsufficientObservations);
    ClearError();
    // A regressor equal in the first three rows: the window grows to the
    // first row where the moments are nonsingular, and the recursion
    // starts after it.
    auto copy = columns;
    for (int t = 0; t < 3; ++t) copy[2][static_cast<size_t>(t)] = 5;
    ASSERT_TRUE(RunRecursiveLS(copy, rows, 2, false, result));
    EXPECT_EQ(result.windowEnd, 3);
    EXPECT_EQ(result.rows.front(), 4);
    // Collinear to the end: error 15.
    for (auto& v : copy[2]) v = 5;
    EXPECT_FALSE(RunRecursiveLS(copy, rows, 2, false, result));
    EXPECT_EQ(ErrorCode(), kErrorNearSingular);
    ClearError();
}

TEST_F(RecursiveLSTest, OneStepProbabilitiesAboveFifteenPercentAreNotDrawn) {
    RecursiveLSResult result;
    ASSERT_TRUE(RunRecursiveLS(columns, rows, 2, false, result));
    RlsGraphColumns data;
    data.first = result.rows.front();
    data.last = result.rows.back();
    double ssr = 0;  // the whole fit's sum of squares: the window's is 0 for k rows
    for (double w : result.residuals) ssr += w * w;
    FillRlsGraphColumns(RlsMode::kOneStep, result, 0, 0, 2, ssr, 203, 2, data);
    int drawn = 0;
    for (double p : data.columns[0])
        if (!IsNA(p)) {
            EXPECT_LE(p, 0.15);
            ++drawn;
        }
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, 201);
    EXPECT_EQ(data.columns[1][10], result.residuals[10]);
    EXPECT_EQ(data.columns[3][10], -2 * result.standardErrors[10]);
    // Against scipy over R's recursive residuals w (results_rls_R.csv) and
    // statsmodels' OLS ssr 16878.15497395566, T = 203, k = 2:
    //   S = ssr - sum(w^2); r = T - N; nu = r - k; per point i:
    //   one[i] = f.sf(nu w_i^2 / S, 1, nu); S += w_i^2; nu += 1; r += 1
    //   nstep[i] = f.sf(nu (ssr - S) / ((T - r) S), T - r, nu)
    // (point 199: 0.011453209485644114 and 0.012126468952015522).
    RlsGraphColumns oneStep, nStep;
    oneStep.first = nStep.first = data.first;
    oneStep.last = nStep.last = data.last;
    FillRlsGraphColumns(RlsMode::kOneStep, result, 0, 0, 2, 16878.15497395566, 203, 2, oneStep);
    FillRlsGraphColumns(RlsMode::kNStep, result, 0, 0, 2, 16878.15497395566, 203, 2, nStep);
    ExpectClose(oneStep.columns[0][199], 0.011453209485644114, 1e-6, "one-step 199");
    ExpectClose(nStep.columns[0][199], 0.012126468952015522, 1e-6, "n-step 199");
    EXPECT_TRUE(IsNA(oneStep.columns[0][150]));  // 0.6586712087546606 is above 0.15
}

TEST_F(RecursiveLSTest, TheViewSavesItsSeriesAndKeepsOtherObjects) {
    Equation eq;
    Estimate(eq, "CPI C M1");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<Graph> graph(Rls(eq, {"R", "S"}));
    ASSERT_NE(graph, nullptr) << ErrorCode();
    EXPECT_EQ(graph->SeriesTotal(), 3);
    EXPECT_EQ(graph->GetElement(0)->name, "Recursive Residuals");
    EXPECT_EQ(graph->GetElement(1)->name, "\xB1 2 S.E.");
    series* saved = Series("R_RES");
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(IsNA(saved->Value(1)));
    ExpectClose(saved->Value(2), 0.244954345907551, 1e-12, "R_RES");
    ASSERT_NE(Series("R_RESSE"), nullptr);
    // Running again overwrites them.
    graph.reset(Rls(eq, {"R", "S"}));
    EXPECT_FALSE(ErrorPending());
    // Coefficient mode saves R_C1, R_C1SE, R_C2 and R_C2SE; a matrix
    // named R_C2 stays and the view fails before writing anything.
    Scalar* held = Scalar::ConstructValue(7);
    held->SetName("R_C2", 0);
    Page()->AddObject(held);
    graph.reset(Rls(eq, {"C", "S"}));
    EXPECT_EQ(graph, nullptr);
    EXPECT_EQ(ErrorCode(), kErrorDifferentType);
    ClearError();
    auto* kept = dynamic_cast<Scalar*>(Page()->FindObject("R_C2", 0, false));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetValue(), 7);
    EXPECT_EQ(Series("R_C1"), nullptr);
    // Two coefficients graph as two members of a multiple graph.
    graph.reset(Rls(eq, {"C"}));
    ASSERT_NE(graph, nullptr) << ErrorCode();
    EXPECT_TRUE(graph->IsMultiple());
    EXPECT_EQ(graph->CountLeafGraphs(), 2);
    graph.reset(Rls(eq, {"C"}, "c(2)"));
    ASSERT_NE(graph, nullptr) << ErrorCode();
    EXPECT_EQ(graph->GetElement(0)->name, "Recursive C(2) Estimates");
}

namespace shown_groups {
std::vector<std::string> lists;
TBaseWindow* Record(nobject* object, viewObject*, int) {
    auto* group = dynamic_cast<series_list*>(object);
    lists.push_back(group ? group->GetMemberListText(false, true) : std::string("(not a group)"));
    return nullptr;  // not taken: the view deletes its group
}
bool running = false;
bool Running() { return running; }
}  // namespace shown_groups

TEST_F(RecursiveLSTest, SavedSeriesOpenAsAGroupWhereTheCommandMayOpenWindows) {
    ObjectWindowAccess windows = GetObjectWindowAccess();
    windows.ShowObjectWindow = shown_groups::Record;
    windows.WindowOf = [](nobject*) -> TBaseWindow* { return nullptr; };
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> windowHook(windows);
    ProgramExecutorAccess program = GetProgramExecutorAccess();
    program.IsProgramRunning = shown_groups::Running;
    ScopedHook<RegisterProgramExecutorAccess, GetProgramExecutorAccess> programHook(program);
    CommandProcessor& processor = TheCommandProcessor();
    const vstring keyword = processor.keyword;
    Equation eq;
    Estimate(eq, "CPI C M1");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const struct {
        bool program;
        const char* command;
        std::vector<const char*> letters;
        bool graph;
        const char* shown;
    } cases[] = {
        // Typed: the graph, and the saved series in an untitled group.
        {false, "DO_", {"R", "S"}, true, "R_RES R_RESSE "},
        {false, "DO_", {"C", "S"}, true, "R_C1 R_C1SE R_C2 R_C2SE "},
        {false, "DO_", {"Q"}, true, nullptr},
        // A program opens no window for the untitled group; a frozen or
        // printed view is still made.
        {true, "FREEZE", {"R", "S"}, true, nullptr},
        {true, "PRINT", {"C", "S"}, true, nullptr},
        // A program line that runs the equation, which has no window: the
        // procedure part alone, no graph and no error.
        {true, "DO_", {"R", "S"}, false, nullptr},
        {true, "DO_", {"C", "S"}, false, nullptr},
        // Without saving it is a view like any other.
        {true, "DO_", {"R"}, true, nullptr},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.program ? "program " : "typed ") + c.command + " " + c.letters[0];
        for (const char* name : {"R_RES", "R_C2SE"})
            if (Series(name)) Page()->RemoveObject(name, kTypeSeries, false);
        shown_groups::lists.clear();
        shown_groups::running = c.program;
        processor.keyword = vstring(c.command);
        std::unique_ptr<Graph> graph(Rls(eq, c.letters));
        EXPECT_FALSE(ErrorPending()) << what << " " << ErrorCode();
        EXPECT_EQ(graph != nullptr, c.graph) << what;
        if (c.shown) EXPECT_EQ(shown_groups::lists, std::vector<std::string>{c.shown}) << what;
        else EXPECT_TRUE(shown_groups::lists.empty()) << what;
        const bool saves = c.letters.size() > 1;
        EXPECT_EQ(Series(c.letters[0][0] == 'C' ? "R_C2SE" : "R_RES") != nullptr, saves) << what;
    }
    processor.keyword = keyword;
    shown_groups::running = false;
}

TEST_F(RecursiveLSTest, RefusalsOfTheView) {
    Equation weighted;
    series* w = new series("W1", 1, 1, kSeriesStored);
    Page()->AddObject(w);
    for (int t = 0; t < kMacroObservations; ++t) w->SetValue(t, 1 + t % 3);
    Estimate(weighted, "CPI C M1", "W=W1");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(Rls(weighted, {"R"}), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorRecursiveOnlyOls);
    ClearError();
    Equation plain;
    Estimate(plain, "CPI C M1");
    EXPECT_EQ(Rls(plain, {}), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
    ClearError();
}

// The pictures a reviewer compares with R's drawing of statsmodels' series
// (tests/estimation/equation/diagnostics/rls_pictures.sh draws them).
TEST_F(RecursiveLSTest, Pictures) {
    Equation eq;
    Estimate(eq, "CPI C M1");
    ASSERT_FALSE(ErrorPending());
    const std::filesystem::path dir = std::filesystem::path(BuildTreePath("pictures/equation"));
    std::filesystem::create_directories(dir);
    const struct { const char* letter; const char* file; } pictures[] = {
        {"Q", "rls_cusum"}, {"V", "rls_cusum_squares"}, {"C", "rls_coefficients"}, {"R", "rls_residuals"},
        {"O", "rls_one_step"},
    };
    for (const auto& picture : pictures) {
        std::unique_ptr<Graph> graph(Rls(eq, {picture.letter}));
        ASSERT_NE(graph, nullptr) << picture.letter;
        EXPECT_EQ(graph->WriteBitmapImage((dir / (std::string(picture.file) + ".png")).c_str(), 6, 1, 0, 0, 96), 1);
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
    }
    // The band's name holds the plus-minus sign as the Windows-1252 byte
    // 0xB1; a UTF-8 picture carries it as U+00B1 (0xC2 0xB1) or as glyphs,
    // never as the bare byte.
    std::unique_ptr<Graph> graph(Rls(eq, {"R"}));
    ASSERT_NE(graph, nullptr);
    graph->GetDevice()->AttachOwned(platform::DeviceContext::CreateSvg(461, 346, 96));
    graph->Draw();
    graph->GetDevice()->GetDC()->Finish();
    const std::string svg = graph->GetDevice()->GetDC()->Svg();
    ASSERT_FALSE(svg.empty());
    for (size_t i = 0; i < svg.size(); ++i)
        if (static_cast<unsigned char>(svg[i]) == 0xB1) {
            EXPECT_TRUE(i > 0 && static_cast<unsigned char>(svg[i - 1]) == 0xC2);
        }
}

}  // namespace
