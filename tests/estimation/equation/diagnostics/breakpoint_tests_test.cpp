// The breakpoint tests on the regression page (200 undated observations):
// the records' checks, the candidates of the Quandt-Andrews test and its
// undated labels, the statistic series it leaves, and what it refuses.
// The statistics themselves are checked against R by the programs in
// tests/programs/estimation/breakpoint_*.prg.
//
// Expected numbers from R 4 on the fixture's data (t <- 1:200; x1, x2, x3,
// e, y as regression_page_fixture.h writes them; the first 100 rows; f <-
// lm(y ~ x1 + x2 + x3) over them; F_c of lm(y ~ x1 + x2 + x3 + x1:(t > c))
// against f for c = 15..85):
//   max F 3.191523232 at c = 19 (observation 20), mean 0.7882619157

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/text_case.h"
#include "estimation/equation/diagnostics/breakpoint_tests.h"
#include "output/table/cells.h"
#include "output/table/dense_table.h"
#include "../regression_page_fixture.h"
#include "support/scoped_hook.h"

namespace {

std::string CellText(Table& table, int column, int row) {
    cell* view = table.GetCell(column, row);
    if (!view || view->IsEmpty()) return std::string();
    return TrimmedBlanks(view->GetText(1, "NA").c_str());
}

// The row whose first cell starts with the text, -1 when none does.
int FindRow(Table& table, const std::string& start) {
    for (int row = 0; row < table.GetRowCount(); ++row)
        if (CellText(table, 0, row).rfind(start, 0) == 0) return row;
    return -1;
}

OptionList Options(std::initializer_list<const char*> items) {
    OptionList options;
    for (const char* item : items) options.Add(item);
    return options;
}

TEST(BreakpointSpecs, ChowRecordIsValidWithBreakpointsAndKnownRegressors) {
    struct Case {
        const char* breakpoints;
        const char* varying;
        bool valid;
    };
    const Case cases[] = {
        {"1990q1", "", true},
        {"1990q1", "x1 C", true},
        {"", "X1", false},
        {"   ", "", false},
        {"1990q1", "X9", false},
        {"1990q1", "X", false},  // a word, not a part of one
    };
    for (const Case& c : cases) {
        BreakpointSpec spec;
        spec.breakpoints = c.breakpoints;
        spec.varying = c.varying;
        spec.allRegressors = "C X1 X2";
        EXPECT_EQ(BreakpointSpecIsValid(spec), c.valid) << c.breakpoints << " / " << c.varying;
    }
}

TEST(BreakpointSpecs, QuandtRecordTakesListedTrimmingsThatLeaveCandidates) {
    struct Case {
        int trimming;
        bool linear;
        const char* varying;
        bool valid;
        int index;  // when valid
    };
    const Case cases[] = {
        {15, true, "C X1", true, 9},
        {5, true, "X1", true, 11},
        {49, true, "X1", true, 0},
        {12, true, "X1", false, 0},
        {0, true, "X1", false, 0},
        // n (1 - 0.02 t) = 0: no candidate on a linear equation, the
        // chi-square limit on another.
        {50, true, "X1", false, 0},
        {50, false, "", true, -1},
        {15, true, "", false, 0},
        {15, true, "X9", false, 0},
        {15, false, "X9", true, 9},
    };
    for (const Case& c : cases) {
        QuandtSpec spec;
        spec.trimming = c.trimming;
        spec.linear = c.linear;
        spec.varying = c.varying;
        spec.allRegressors = "C X1 X2";
        spec.observations = 100;
        EXPECT_EQ(QuandtSpecIsValid(spec, false), c.valid) << c.trimming << " " << c.varying;
        if (c.valid) {
            EXPECT_EQ(spec.trimmingIndex, c.index) << c.trimming;
        }
    }
}

class QuandtAndrewsTest : public RegressionPageTest {
protected:
    void SetUp() override {
        RegressionPageTest::SetUp();
        Estimate(eq_, "Y C X1 X2 X3", nullptr, "1 100");
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    std::unique_ptr<Table> Run(const std::string& text, const OptionList& options) {
        return std::unique_ptr<Table>(TestQuandtAndrews(eq_, text, options));
    }
    Equation eq_;
};

TEST_F(QuandtAndrewsTest, HundredObservationsAtFifteenPercentCompareSeventyOneBreaks) {
    std::unique_ptr<Table> table = Run("15 @ x1", Options({"LFNAME=LF", "WFNAME=WF"}));
    ASSERT_TRUE(table) << ErrorCode();
    // Positions 15 and 85 are observations 16 and 86.
    EXPECT_EQ(CellText(*table, 0, FindRow(*table, "Test Sample:")), "Test Sample: 16 86");
    EXPECT_EQ(CellText(*table, 0, FindRow(*table, "Number of breaks")), "Number of breaks compared: 71");
    EXPECT_EQ(CellText(*table, 0, FindRow(*table, "Varying regressors:")), "Varying regressors: X1");
    const int max = FindRow(*table, "Maximum LR F-statistic");
    ASSERT_GE(max, 0);
    EXPECT_EQ(CellText(*table, 0, max), "Maximum LR F-statistic (Obs. 20)");
    EXPECT_NEAR(std::strtod(CellText(*table, 1, max).c_str(), nullptr), 3.191523232, 1e-6);
    EXPECT_NEAR(std::strtod(CellText(*table, 1, FindRow(*table, "Ave LR F-statistic")).c_str(), nullptr),
                0.7882619157, 1e-6);
    // The probabilities against Hansen's surfaces (strucchange's
    // pvalue.Fstats(x, type, k = 1, lambda = 0.15) of the maximum, of
    // log(mean(exp(F/2))) 0.4706024035 and of the mean), to the tolerance of
    // the two approximations, 0.003 + 0.1 p.
    const struct {
        const char* row;
        double hansen;
    } probabilities[] = {{"Maximum LR F-statistic", 0.51522343}, {"Exp LR F-statistic", 0.46469175},
                         {"Ave LR F-statistic", 0.44533253}};
    for (const auto& p : probabilities)
        EXPECT_NEAR(std::strtod(CellText(*table, 3, FindRow(*table, p.row)).c_str(), nullptr), p.hansen,
                    0.003 + 0.1 * p.hansen + 5e-5)
            << p.row;
    // The series hold each candidate's statistics and nothing elsewhere;
    // with one varying regressor and no "H" the Wald form equals the F.
    series* lf = Series("LF");
    series* wf = Series("WF");
    ASSERT_TRUE(lf && wf);
    int filled = 0;
    for (int t = 0; t < kObservations; ++t) {
        const bool candidate = t >= 15 && t <= 85;
        EXPECT_EQ(!IsMissing(lf->Value(t)), candidate) << t;
        if (!candidate) continue;
        ++filled;
        EXPECT_NEAR(wf->Value(t), lf->Value(t), 1e-12 * lf->Value(t)) << t;
    }
    EXPECT_EQ(filled, 71);
    EXPECT_NEAR(lf->Value(19), 3.191523232, 1e-6);
}

// The Wald statistics are already in the chi-square form the surfaces
// take, the LR F forms are not: with all four regressors varying (Wald = 4
// F at every candidate) each Wald row has the probability of its LR row.
// (Looking the Wald rows up at four times their value gave them far
// smaller probabilities.)
TEST_F(QuandtAndrewsTest, WaldAndLrFormsOfOneTestShareTheirProbabilities) {
    std::unique_ptr<Table> table = Run("15", OptionList{});
    ASSERT_TRUE(table) << ErrorCode();
    for (const char* kind : {"Maximum", "Exp", "Ave"}) {
        const int lr = FindRow(*table, std::string(kind) + " LR F-statistic");
        const int wald = FindRow(*table, std::string(kind) + " Wald F-statistic");
        ASSERT_GE(lr, 0) << kind;
        ASSERT_GE(wald, 0) << kind;
        // The exponential average is of the form at hand, so only the
        // maximum and the mean scale by 4.
        if (std::string(kind) != "Exp") {
            EXPECT_NEAR(std::strtod(CellText(*table, 1, wald).c_str(), nullptr),
                        4 * std::strtod(CellText(*table, 1, lr).c_str(), nullptr), 1e-5)
                << kind;
        }
        EXPECT_EQ(CellText(*table, 3, wald), CellText(*table, 3, lr)) << kind;
        EXPECT_NE(CellText(*table, 3, lr), "NA") << kind;
    }
}

TEST_F(QuandtAndrewsTest, RefusalsLeaveNoSeriesBehind) {
    struct Case {
        const char* text;
        int error;
    };
    const Case cases[] = {
        {"12", kErrorInvalidSpecification},
        {"", kErrorInvalidSpecification},
        {"50", kErrorInvalidSpecification},
        {"15 @", kErrorInvalidSpecification},
        {"15 @ x9", kErrorInvalidSpecification},
    };
    for (const Case& c : cases) {
        ClearError();
        EXPECT_FALSE(Run(c.text, Options({"LFNAME=LF"}))) << c.text;
        EXPECT_EQ(ErrorCode(), c.error) << c.text;
        EXPECT_EQ(Series("LF"), nullptr) << c.text;
    }
}

TEST_F(QuandtAndrewsTest, NeweyWestEquationHasNoWaldRows) {
    Equation nw;
    Estimate(nw, "Y C X1 X2 X3", "N", "1 100");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<Table> table(TestQuandtAndrews(nw, "15", OptionList{}));
    ASSERT_TRUE(table) << ErrorCode();
    EXPECT_GE(FindRow(*table, "Maximum LR F-statistic"), 0);
    EXPECT_GE(FindRow(*table, "Ave LR F-statistic"), 0);
    EXPECT_EQ(FindRow(*table, "Maximum Wald"), -1);
    EXPECT_EQ(FindRow(*table, "Exp Wald"), -1);
    EXPECT_EQ(FindRow(*table, "Ave Wald"), -1);
}

std::vector<std::string>& StatusLines() {
    static std::vector<std::string> lines;
    return lines;
}

// An equation re-estimated by regime reports each candidate on the status
// bar and clears it at the end; the regime estimations add nothing of
// their own in between.
TEST_F(QuandtAndrewsTest, RegimeRouteReportsEachCandidateAndClearsTheStatus) {
    Equation formula;
    Estimate(formula, "Y = C(1) + C(2)*X1", nullptr, "1 40");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ObjectWindowAccess capture = GetObjectWindowAccess();
    capture.SetStatusMessage = [](const char* text) { StatusLines().push_back(text); };
    std::unique_ptr<Table> table;
    {
        ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> windows(capture);
        StatusLines().clear();
        table.reset(TestQuandtAndrews(formula, "25", OptionList{}));
    }
    ASSERT_TRUE(table) << ErrorCode();
    // 40 rows at 25%: u = 10, candidates at positions 10 to 30.
    std::vector<std::string> expected;
    for (int obs = 11; obs <= 31; ++obs) expected.push_back("Calculating breakpoint " + std::to_string(obs));
    expected.push_back("");
    EXPECT_EQ(StatusLines(), expected);
}

}  // namespace
