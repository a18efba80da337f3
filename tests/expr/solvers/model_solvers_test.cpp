// The model solvers over equation lists: a nonlinear block and a
// Klein-like linear model solved period by period against scipy, and the
// solvers' reports, errors, starting values, fit mode, damping, fixed
// variables and trace table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/solvers/equation_list_model.h"
#include "expr/solvers/rpn_solver.h"

namespace {

#include "model_solve_cases.inc"

// Solves small equation systems through EquationListModel and checks the values, errors, log
// lines, damping and trace cells that come out. The fixture holds a page of 21 observations, its
// series by name and the current model. A builder method fills the series and compiles the model,
// then the test creates a solver on it, which writes its results into those same series.
// Observation 0 supplies lags and starting values, and solving begins at observation 1. Series and
// the error state outlast a single solve, so loops over several runs set values afresh and clear
// expected errors.
const char* const kSolverNames[] = {"Gauss-Seidel", "Newton", "Broyden"};

// Samples f at 0 to n - 1. The plain function pointer accepts only lambdas that capture nothing.
std::vector<double> Trend(int n, double (*f)(double)) {
    std::vector<double> values(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t) values[static_cast<size_t>(t)] = f(t);
    return values;
}

class ModelSolversTest : public ::testing::Test {
protected:
    // Observation 0 plus the solved periods 1 to 20; the 20 given to each model as its last
    // observation matches this size.
    ModelSolversTest() : page_(21) {}
    // The error state is global, so an error a test provoked would otherwise still be set when the
    // next one checks ErrorCode().
    ~ModelSolversTest() override { ClearError(); }

    // The page's series of the name (made on first use) holding the values.
    TestSeries* Series(const char* name, std::vector<double> values) {
        // Pads short lists with NA: {0, 4} fills observations 0 and 1 and leaves 2 to 20 missing.
        values.resize(21, NA);
        auto found = series_.find(name);
        if (found == series_.end()) return series_[name] = page_.AddSeries(name, values);
        // Overwrites in place instead of adding a second series of the same name, so pointers
        // taken earlier stay valid.
        std::copy(values.begin(), values.end(), found->second->Data());
        return found->second;
    }
    // A series holding start at observation 0 and NA after it.
    TestSeries* Endogenous(const char* name, double start) { return Series(name, {start}); }

    void NonlinearModel() {
        Series("X1", Trend(21, [](double t) { return 1 + 0.05 * t + 0.2 * std::sin(t); }));
        Series("X2", Trend(21, [](double t) { return 0.5 + 0.1 * std::cos(t); }));
        Series("X3", Trend(21, [](double t) { return 0.3 + 0.01 * t; }));
        // No equation reads a lag of W or Z, so they can start without a value. Y2(-1) does need
        // observation 0 in the first solved period.
        for (const char* name : {"W", "Z"}) Endogenous(name, NA);
        for (const char* name : {"Y1", "Y2", "Y3"}) Endogenous(name, 1.0);
        // Z is listed first and W last, the reverse of the order they can be solved in, so the
        // result depends on the block ordering.
        model_ = std::make_unique<EquationListModel>(
            std::vector<ModelLine>{{"Z", "Z = Y1 + Y3^2"},
                                   {"Y1", "Y1 = 0.5*Y2 + 0.2*LOG(Y3) + 0.1*W"},
                                   {"Y2", "Y2 = 0.3*Y1*Y3/(1+Y3) + 0.1*Y2(-1) + X2"},
                                   {"Y3", "Y3 = EXP(0.1*Y1) - 0.2*Y2 + X3"},
                                   {"W", "W = 2*X1"}},
            series_, 20);
        ASSERT_EQ(ErrorCode(), 0);
    }

    void KleinModel() {
        Series("WG", Trend(21, [](double t) { return 2.7 + 0.2 * t; }));
        Series("G", Trend(21, [](double t) { return 4 + 0.3 * t + 0.5 * std::sin(t); }));
        Series("TX", Trend(21, [](double t) { return 7 + 0.1 * t; }));
        Series("TR", Trend(21, [](double t) { return t - 10; }));
        const struct {
            const char* name;
            double start;
        } starts[] = {{"CN", 39.8}, {"I", 2.7}, {"WP", 28.8}, {"X", 44.9}, {"P", 12.7}, {"K", 182.8}};
        for (const auto& s : starts) Endogenous(s.name, s.start);
        // K is read by the other equations only at its lag. Within a period it therefore follows
        // from I, outside the simultaneous part formed by CN, I, WP, X and P.
        model_ = std::make_unique<EquationListModel>(
            std::vector<ModelLine>{{"CN", "CN = 16.2 + 0.193*P + 0.0899*P(-1) + 0.796*(WP + WG)"},
                                   {"I", "I = 10.1 + 0.480*P + 0.333*P(-1) - 0.112*K(-1)"},
                                   {"WP", "WP = 1.50 + 0.439*X + 0.146*X(-1) + 0.130*TR"},
                                   {"X", "X = CN + I + G"},
                                   {"P", "P = X - TX - WP"},
                                   {"K", "K = K(-1) + I"}},
            series_, 20);
        ASSERT_EQ(ErrorCode(), 0);
    }

    // A two-equation cycle from the lines, variables A and B with the
    // values at observations 0 and 1.
    void TwoCycle(const char* a, const char* b, std::vector<double> aValues, std::vector<double> bValues,
                  bool aImplicit = false, bool bImplicit = false) {
        // Refills all 21 observations, so nothing solved in an earlier pass of a loop is left in A
        // or B.
        Series("A", aValues);
        Series("B", bValues);
        // Replaces and destroys the previous model. A solver keeps working on the model it was
        // created with, so it must not be used after the next call.
        model_ = std::make_unique<EquationListModel>(
            std::vector<ModelLine>{{"A", a, aImplicit}, {"B", b, bImplicit}}, series_, 20);
        ASSERT_EQ(ErrorCode(), 0);
    }

    double Value(const char* name, int t) { return series_.at(name)->Data()[t]; }

    FormulaTestPage page_;
    std::map<std::string, TestSeries*> series_;
    // Declared after page_ and so destroyed before it: the model does not outlive the page its
    // equations were compiled on.
    std::unique_ptr<EquationListModel> model_;
};

// Relative for large values and absolute below 1: 182.8 may be off by 1.828e-6, 0.3 by 1e-8.
void ExpectClose(double got, double want) { EXPECT_NEAR(got, want, 1e-8 * std::max(1.0, std::fabs(want))); }

TEST_F(ModelSolversTest, NonlinearBlockEqualsScipyPerPeriod) {
    NonlinearModel();
    ModelBlockStructure* structure = model_->BlockStructure();
    ASSERT_NE(structure, nullptr);
    // W first, the block of Y1, Y2 and Y3 (each depends on the two others:
    // two feedback variables), then Z.
    EXPECT_EQ(structure->blockStarts, (std::vector<int>{0, 1, 4, 5}));
    // One feedback variable would not do for the middle block: with Y1 given, Y2 and Y3 still read
    // each other.
    EXPECT_EQ(structure->feedbackCounts, (std::vector<int>{0, 2, 0}));
    for (int type = 0; type < 3; ++type) {
        for (int feedback = 0; feedback < 2; ++feedback) {
            SCOPED_TRACE(testing::Message() << kSolverNames[type] << " minimum feedback " << feedback);
            // Observation 0 is kept, as it holds the starts. Clearing the rest ensures that a
            // solver cannot pass on the results of the one before it.
            for (const char* name : {"W", "Z", "Y1", "Y2", "Y3"})
                for (int t = 1; t < 21; ++t) series_[name]->Data()[t] = NA;
            SolveSpec spec;
            // Tighter than the 1e-8 of ExpectClose, which leaves room for the error that remains
            // at convergence.
            spec.tolerance = 1e-10;
            spec.minimumFeedback = feedback;
            auto solver = CreateRPNSolver(type, model_.get(), spec);
            ASSERT_NE(solver, nullptr);
            EXPECT_STREQ(solver->Name(), kSolverNames[type]);
            // The periods must run upwards, since Y2(-1) reads the value solved just before.
            for (int t = 1; t < 21; ++t) {
                // The result is 0 when the period was solved without missing data; MissingData
                // shows the other case. The last argument is the report level, 0 here for no
                // report.
                EXPECT_EQ(solver->Solve(t, 1, 0), 0);
                ASSERT_EQ(ErrorCode(), 0) << t << " " << GetErrorMessage().c_str();
                const char* names[] = {"W", "Y1", "Y2", "Y3", "Z"};
                // The reference rows begin at period 1, hence t - 1, and their columns follow the
                // order of names, not that of the model's lines.
                for (int k = 0; k < 5; ++k) ExpectClose(Value(names[k], t), kNonlinearSolution[t - 1][k]);
            }
        }
    }
}

TEST_F(ModelSolversTest, KleinModelEqualsScipyPerPeriod) {
    KleinModel();
    for (int type = 0; type < 3; ++type) {
        for (int feedback = 0; feedback < 2; ++feedback) {
            SCOPED_TRACE(testing::Message() << kSolverNames[type] << " minimum feedback " << feedback);
            for (const char* name : {"CN", "I", "WP", "X", "P", "K"})
                for (int t = 1; t < 21; ++t) series_[name]->Data()[t] = NA;
            SolveSpec spec;
            spec.tolerance = 1e-11;
            spec.minimumFeedback = feedback;
            auto solver = CreateRPNSolver(type, model_.get(), spec);
            for (int t = 1; t < 21; ++t) {
                solver->Solve(t, 1, 0);
                ASSERT_EQ(ErrorCode(), 0) << t << " " << GetErrorMessage().c_str();
                const char* names[] = {"CN", "I", "WP", "X", "P", "K"};
                for (int k = 0; k < 6; ++k) ExpectClose(Value(names[k], t), kKleinSolution[t - 1][k]);
            }
        }
    }
}

TEST_F(ModelSolversTest, BlockReportLines) {
    NonlinearModel();
    SolveSpec spec;
    auto solver = CreateRPNSolver(1, model_.get(), spec);
    solver->Solve(1, 1, 2);
    ASSERT_EQ(ErrorCode(), 0);
    // Preparation, then one line per block.
    ASSERT_EQ(model_->log.size(), 6u);
    EXPECT_EQ(model_->log[0], "Parsing Analytic Jacobian:");
    // The nine entries are the 3 by 3 block of Y1, Y2 and Y3, where each residual reads all three.
    // This model supplies no derivative formulas, so none is kept.
    EXPECT_EQ(model_->log[1], "0 derivatives kept, 9 derivatives discarded");
    EXPECT_EQ(model_->log[2], "");
    EXPECT_EQ(model_->log[3], "\t2  \tBlock 1 - 1 eqns    \t Solved (recursive block)");
    // Only the beginning is compared, because the text goes on with the iteration count.
    EXPECT_EQ(model_->log[4].rfind("\t2  \tBlock 2 - 3 eqns    \t Convergence after ", 0), 0u) << model_->log[4];
    EXPECT_EQ(model_->log[5], "\t2  \tBlock 3 - 1 eqns    \t Solved (recursive block)");

    // Level 1 gives the summary only; a model of one block names no block.
    model_->log.clear();
    solver->Solve(2, 1, 1);
    EXPECT_TRUE(model_->log.empty());
    // The summary goes to ShowStatus and not to the log. Observation 2 has the label 3.
    EXPECT_EQ(model_->status, "3 -  Solved successfully");
}

TEST_F(ModelSolversTest, IterationLimitReportsNoConvergence) {
    for (int type = 0; type < 3; ++type) {
        SCOPED_TRACE(kSolverNames[type]);
        // At the start A is 1 against a right side of 1.5, and B is 1 against 0.3, so a single
        // iteration cannot settle the block.
        TwoCycle("A = 0.5*B^2 + 1", "B = 0.3*A + 0.2*LOG(A)", {1, 1}, {1, 1});
        SolveSpec spec;
        spec.maxIterations = 1;
        auto solver = CreateRPNSolver(type, model_.get(), spec);
        solver->Solve(1, 1, 2);
        EXPECT_EQ(ErrorCode(), kErrorNoConvergence);
        ASSERT_FALSE(model_->log.empty());
        // The model is one block, so the line carries no block number.
        EXPECT_EQ(model_->log.back(), "\t2  \t No convergence after 1 iterations");
        // TwoCycle asserts that no error is set, so the expected one must go before the next pass.
        ClearError();
    }
}

TEST_F(ModelSolversTest, StartingValues) {
    // maxIterations 0: no iteration (the block has not converged) and the
    // block keeps the starting values its solver gives.
    const struct {
        const char* what;
        int type;
        std::vector<double> a, b;
        // Picks which value is tried first, the period's own (1) or the previous period's (0). An
        // unusable one gives way to the next choice, and the solver's default comes last.
        int startFromActuals;
        double aStart, bStart;
    } rows[] = {
        {"no value: the solver's default", 0, {NA, NA}, {NA, NA}, 1, 0.00001, 0.00001},
        {"no value: the solver's default", 1, {NA, NA}, {NA, NA}, 1, 1.0, 1.0},
        {"the previous period without an actual", 1, {5, NA}, {6, NA}, 1, 5, 6},
        {"a start of 2e20 is unusable", 1, {5, 2e20}, {6, -3e20}, 1, 5, 6},
        {"actuals first", 1, {5, 7}, {6, 8}, 1, 7, 8},
        {"the previous period first", 1, {5, 7}, {6, 8}, 0, 5, 6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.what << " " << kSolverNames[row.type]);
        TwoCycle("A = 0.5*B + 1", "B = 0.5*A", row.a, row.b);
        SolveSpec spec;
        spec.maxIterations = 0;
        spec.startFromActuals = row.startFromActuals;
        auto solver = CreateRPNSolver(row.type, model_.get(), spec);
        solver->Solve(1, 1, 0);
        EXPECT_EQ(ErrorCode(), kErrorNoConvergence);
        ClearError();
        // Compared exactly, since a starting value is taken over without any arithmetic.
        EXPECT_EQ(Value("A", 1), row.aStart);
        EXPECT_EQ(Value("B", 1), row.bStart);
    }
}

TEST_F(ModelSolversTest, FitModeUsesActualsWithoutInteractions) {
    TwoCycle("A = 0.5*B + 1", "B = 0.5*A", {0, 4}, {0, 6});
    SolveSpec spec;
    // In this mode each right side is evaluated once from the actuals. Solved together, the two
    // equations would give A = 4/3 and B = 2/3, so the values below tell the modes apart.
    spec.solveMode = 0;
    auto solver = CreateRPNSolver(2, model_.get(), spec);
    solver->Solve(1, 1, 2);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(Value("A", 1), 4);  // 0.5 * 6 + 1
    EXPECT_EQ(Value("B", 1), 2);  // 0.5 * 4, not half of the fitted A
    EXPECT_EQ(model_->log.back(), "\t2  \t Solved (no interactions)");
}

TEST_F(ModelSolversTest, GaussSeidelDampingFollowsTheChanges) {
    // The changes of A = B^2 + 1, B = A grow from the third sweep on until B
    // passes 1e5: the damping falls by a tenth each sweep down to 0.6, and
    // moves towards 1 once they shrink. The reference is the damping rule
    // run by hand over the same sweeps.
    const double expected[] = {0.25, 1.0, 0.9, 0.81, 0.729, 0.6561, 0.6, 0.6, 0.98, 0.999};
    // Each pass solves again from the same start, so limit n shows the damping after n sweeps. The
    // floor is met at the seventh, where 0.9 * 0.6561 = 0.59049 becomes 0.6. After that the
    // distance to 1 shrinks to a twentieth: 0.4 to 0.02 to 0.001.
    for (int limit = 1; limit <= 10; ++limit) {
        TwoCycle("A = @RECODE(B > 100000, 3, B^2 + 1)", "B = A", {1, 1}, {1, 1});
        SolveSpec spec;
        spec.maxIterations = limit;
        // Created directly and not through CreateRPNSolver, because the test reads the damping
        // member of this class.
        GSRPNSolver solver(model_.get(), spec);
        solver.Solve(1, 1, 0);
        EXPECT_EQ(ErrorCode(), kErrorNoConvergence);
        ClearError();
        EXPECT_NEAR(solver.damping, expected[limit - 1], 1e-12) << limit;
    }
}

TEST_F(ModelSolversTest, NewtonAndBroydenErrors) {
    const struct {
        const char* what;
        int type;
        const char* a;
        const char* b;
        bool aImplicit, bImplicit;
        std::vector<double> aValues, bValues;
        int error;
        // The extra text of the error. It is set when the failure occurs before the first
        // iteration, so the two singular cases differ only in this and in the solver type.
        const char* detail;
    } rows[] = {
        // B's residual depends on nothing: a zero row in the Jacobian.
        {"singular Jacobian", 1, "A = 1 + 0*B", "0*A + 0*B + 1", false, true, {0, 3}, {0, 1},
         kErrorSingularJacobian, ""},
        {"singular at the start", 2, "A = 1 + 0*B", "0*A + 0*B + 1", false, true, {0, 3}, {0, 1},
         kErrorSingularJacobian, "at starting values"},
        // B's start puts A = 0.5 B + 1.5 within a difference step of 1,
        // where LOG(A - 1) has no value.
        {"Jacobian missing at the start", 2, "A = 0.5*B + 1.5", "B = LOG(A - 1) + 2", false, false, {0, NA},
         {0, -1 + 2e-9}, kErrorJacobianNotEvaluable, "at starting values"},
        // A implicit in the non-feedback part, invariant to A.
        {"implicit equation without a solution", 2, "B - 2", "B = 0.5*A + 1", true, false, {0, 1}, {0, 1},
         kErrorNoConvergence, ""},
    };
    // In the third row B starts at -1 + 2e-9, which makes A = 1 + 1e-9. The logarithm still has a
    // value at the start itself and loses it only when the difference step moves B.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TwoCycle(row.a, row.b, row.aValues, row.bValues, row.aImplicit, row.bImplicit);
        SolveSpec spec;
        auto solver = CreateRPNSolver(row.type, model_.get(), spec);
        solver->Solve(1, 1, 2);
        EXPECT_EQ(ErrorCode(), row.error) << GetErrorMessage().c_str();
        EXPECT_STREQ(CurrentError().detail.c_str(), row.detail);
        ClearError();
    }
    // The last case tells what might help.
    auto failed = std::find(model_->log.begin(), model_->log.end(), "\t2   Unable to solve for A using equation 1");
    // Every TwoCycle call makes a new model with an empty log, so this searches the messages of
    // the last row alone.
    ASSERT_NE(failed, model_->log.end());
    // Must hold before failed[1] is read below.
    ASSERT_NE(failed + 1, model_->log.end());
    EXPECT_EQ(failed[1], "\tSwitching off minimum feedback ordering may help make the model solve");
}

TEST_F(ModelSolversTest, NewtonFallsBackToTheDenseSolve) {
    // A, implicit and invariant to itself, comes first in the block: the
    // sparse solve fails on its zero diagonal and the dense one solves.
    TwoCycle("B - 2", "B = 0.5*A + 1", {0, 1}, {0, 1}, true);
    auto solver = CreateRPNSolver(1, model_.get(), SolveSpec());
    solver->Solve(1, 1, 2);
    ASSERT_EQ(ErrorCode(), 0);
    // The first equation gives B = 2, and 2 = 0.5*A + 1 then gives A = 2.
    EXPECT_NEAR(Value("A", 1), 2, 1e-8);
    EXPECT_NEAR(Value("B", 1), 2, 1e-8);
    // Counted over the whole log: the warning has to appear once per solve and not again at each
    // Newton step.
    int warnings = 0;
    for (const std::string& line : model_->log)
        warnings += line == "\t2   Unable to use sparse solver: Equation 1 is invariant to A";
    EXPECT_EQ(warnings, 1);
}

// Equation A's derivative with respect to A given as 5000 times its value:
// every Newton step is a 5000th of the right one.
class WrongDerivativeModel : public EquationListModel {
public:
    using EquationListModel::EquationListModel;
    bool BuildAnalyticJacobian(ModelBlockStructure& structure) override {
        SparseJacobian& jacobian = *structure.jacobian;
        for (int p = 0; p < jacobian.Rows(); ++p) {
            // Rows and columns of the Jacobian are positions in the solving order; order turns
            // them back into equation numbers. Only the entry with equation 0 as row and variable
            // 0 as column gets a formula.
            if (structure.order[static_cast<size_t>(p)] != 0) continue;
            for (int e = jacobian.RowStart(p); e < jacobian.RowEnd(p); ++e) {
                if (structure.order[static_cast<size_t>(jacobian.Column(e))] != 0) continue;
                JacobianEntryFormula formula;
                // The residual A-(1 + 0*B) has the derivative 1 in A, so dividing by 5000 shortens
                // the step by that factor.
                formula.text = "5000";
                formula.classWord = 2;  // a constant
                formula.formula = std::make_unique<RPNequation>();
                formula.formula->Compile("5000", 0);
                // The entry takes over the compiled formula. Entries passed over above have none
                // and are the ones reported as discarded.
                jacobian.AddDerivative(e, std::move(formula));
            }
        }
        return true;
    }
};

TEST_F(ModelSolversTest, NewtonStallsAfterTenSlowSteps) {
    // A starts at 3, a distance of 2 from its solution 1.
    Series("A", {0, 3});
    Series("B", {0, 0});
    model_ = std::make_unique<WrongDerivativeModel>(
        std::vector<ModelLine>{{"A", "A = 1 + 0*B"}, {"B", "B = 0.5*A"}}, series_, 20);
    auto solver = CreateRPNSolver(1, model_.get(), SolveSpec());
    solver->Solve(1, 1, 2);
    EXPECT_EQ(ErrorCode(), kErrorSolverStalled);
    // Two residuals that each read A and B make four entries, of which only the one for A in A was
    // given a formula.
    EXPECT_EQ(model_->log[1], "1 derivatives kept, 3 derivatives discarded");
    // Each step reduced |A - 1| by a 5000th: eleven steps, the first of which
    // also solved B.
    EXPECT_NEAR(Value("A", 1), 1 + 2 * std::pow(1 - 1.0 / 5000, 11), 1e-9);
    // The first step still makes progress, as it removes B's residual of 0 - 0.5*3 = -1.5. The ten
    // that follow only creep: A has moved from 3 to about 2.9956 when the solver gives up.
    EXPECT_EQ(solver->iteration, 11);
}

TEST_F(ModelSolversTest, MissingData) {
    for (int stop = 0; stop < 2; ++stop) {
        SCOPED_TRACE(stop);
        // The empty list is padded to 21 NAs, so A's right side is missing in every period.
        Series("X", {});  // no values
        TwoCycle("A = 0.5*B + X", "B = 0.5*A", {0, 1}, {0, 1});
        SolveSpec spec;
        spec.stopOnMissing = stop;
        auto solver = CreateRPNSolver(1, model_.get(), spec);
        // Without stopOnMissing the missing data is reported by this result and no error is set.
        int missing = solver->Solve(1, 1, 2);
        if (stop) {
            EXPECT_EQ(ErrorCode(), kErrorMissingData);
        } else {
            EXPECT_EQ(ErrorCode(), 0);
            EXPECT_EQ(missing, 1);
            // Observation 1 held 1 for both variables, so the solver has overwritten these values
            // with NA.
            EXPECT_TRUE(IsMissing(Value("A", 1)));
            EXPECT_TRUE(IsMissing(Value("B", 1)));
            EXPECT_EQ(model_->log.back(), "\t2  \t Unable to solve due to missing data");
        }
        // Follows the three lines of the Jacobian preparation and is logged in both modes. A is
        // named because its equation reads X.
        EXPECT_EQ(model_->log[3], "\t2   NA generated for A");
        ClearError();
    }
}

TEST_F(ModelSolversTest, FixedVariablesKeepTheirValues) {
    NonlinearModel();
    for (int type = 0; type < 3; ++type) {
        SCOPED_TRACE(kSolverNames[type]);
        for (const char* name : {"W", "Z", "Y1", "Y3"}) series_[name]->Data()[1] = NA;
        series_["Y2"]->Data()[1] = 0.9;
        // Y2 stays at 0.9 although its own equation would give another value; the rest of the
        // block is solved around it.
        model_->fixed = {"Y2"};
        SolveSpec spec;
        spec.tolerance = 1e-12;
        auto solver = CreateRPNSolver(type, model_.get(), spec);
        solver->Solve(1, 1, 0);
        ASSERT_EQ(ErrorCode(), 0);
        EXPECT_EQ(Value("Y2", 1), 0.9);
        double y1 = Value("Y1", 1), y3 = Value("Y3", 1), w = Value("W", 1);
        EXPECT_NEAR(y1, 0.5 * 0.9 + 0.2 * std::log(y3) + 0.1 * w, 1e-10);
        // The last term 0.31 is X3 in period 1: 0.3 + 0.01 * 1.
        EXPECT_NEAR(y3, std::exp(0.1 * y1) - 0.2 * 0.9 + 0.31, 1e-10);
    }
}

TEST_F(ModelSolversTest, TraceTableColumns) {
    NonlinearModel();
    model_->traced = {"Y1", "Z"};
    auto solver = CreateRPNSolver(1, model_.get(), SolveSpec());
    // Has to follow the choice of traced variables, which determines the header, and come before
    // the solve that fills the rows.
    solver->InitTrace();
    solver->Solve(1, 1, 1);
    ASSERT_EQ(ErrorCode(), 0);
    const auto& cells = model_->trace.cells;
    ASSERT_GE(cells.size(), 3u);
    EXPECT_EQ(cells[0], (std::vector<std::string>{"Date", "Block", "Iteration", "Objective", "Y1", "Z"}));
    // The block's start, then its iterations; Z's recursive block last.
    EXPECT_EQ(cells[1][0], "2");
    // The first row already belongs to block 2: block 1 holds only W, which is not traced.
    EXPECT_EQ(cells[1][1], "2");
    EXPECT_EQ(cells[1][2], "0");
    // Finds the last row whose iteration cell is filled, so blank rows at the end of the table do
    // not count.
    int last = 0;
    while (last + 1 < static_cast<int>(cells.size()) && !cells[static_cast<size_t>(last + 1)][2].empty()) ++last;
    EXPECT_EQ(cells[static_cast<size_t>(last)][1], "3");
    // Column 5 is Z, after the four fixed columns and Y1.
    EXPECT_FALSE(cells[static_cast<size_t>(last)][5].empty());

    // Without traced variables the table says so.
    model_->traced.clear();
    auto quiet = CreateRPNSolver(1, model_.get(), SolveSpec());
    quiet->InitTrace();
    EXPECT_EQ(model_->trace.cells[0][0], "Most recent solve had no traced variables");
}

TEST_F(ModelSolversTest, UnknownSolverType) {
    NonlinearModel();
    // Types run from 0 to 2. Any failure here shows as a null solver together with the error,
    // which the fixture's destructor clears.
    EXPECT_EQ(CreateRPNSolver(3, model_.get(), SolveSpec()), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    EXPECT_STREQ(CurrentError().detail.c_str(), "Unknown solver type");
}

}  // namespace
