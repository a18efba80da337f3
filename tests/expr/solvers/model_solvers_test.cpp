// The model solvers over equation lists: a nonlinear block and a
// Klein-like linear model solved period by period against scipy, and the
// solvers' reports, errors, starting values, fit mode, damping, fixed
// variables and trace table.
#include <gtest/gtest.h>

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

const char* const kSolverNames[] = {"Gauss-Seidel", "Newton", "Broyden"};

std::vector<double> Trend(int n, double (*f)(double)) {
    std::vector<double> values(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t) values[static_cast<size_t>(t)] = f(t);
    return values;
}

class ModelSolversTest : public ::testing::Test {
protected:
    ModelSolversTest() : page_(21) {}
    ~ModelSolversTest() override { ClearError(); }

    TestSeries* Series(const char* name, std::vector<double> values) {
        values.resize(21, NA);
        return series_[name] = page_.AddSeries(name, values);
    }
    // A series holding start at observation 0 and NA after it.
    TestSeries* Endogenous(const char* name, double start) { return Series(name, {start}); }

    void NonlinearModel() {
        Series("X1", Trend(21, [](double t) { return 1 + 0.05 * t + 0.2 * std::sin(t); }));
        Series("X2", Trend(21, [](double t) { return 0.5 + 0.1 * std::cos(t); }));
        Series("X3", Trend(21, [](double t) { return 0.3 + 0.01 * t; }));
        for (const char* name : {"W", "Z"}) Endogenous(name, NA);
        for (const char* name : {"Y1", "Y2", "Y3"}) Endogenous(name, 1.0);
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
                  bool aImplicit = false) {
        Series("A", aValues);
        Series("B", bValues);
        model_ = std::make_unique<EquationListModel>(
            std::vector<ModelLine>{{"A", a, aImplicit}, {"B", b}}, series_, 20);
        ASSERT_EQ(ErrorCode(), 0);
    }

    double Value(const char* name, int t) { return series_.at(name)->Data()[t]; }

    FormulaTestPage page_;
    std::map<std::string, TestSeries*> series_;
    std::unique_ptr<EquationListModel> model_;
};

void ExpectClose(double got, double want) { EXPECT_NEAR(got, want, 1e-8 * std::max(1.0, std::fabs(want))); }

TEST_F(ModelSolversTest, NonlinearBlockEqualsScipyPerPeriod) {
    NonlinearModel();
    ModelBlockStructure* structure = model_->BlockStructure();
    ASSERT_NE(structure, nullptr);
    // W first, the block of Y1, Y2 and Y3 (each depends on the two others:
    // two feedback variables), then Z.
    EXPECT_EQ(structure->blockStarts, (std::vector<int>{0, 1, 4, 5}));
    EXPECT_EQ(structure->feedbackCounts, (std::vector<int>{0, 2, 0}));
    for (int type = 0; type < 3; ++type) {
        for (int feedback = 0; feedback < 2; ++feedback) {
            SCOPED_TRACE(testing::Message() << kSolverNames[type] << " minimum feedback " << feedback);
            for (const char* name : {"W", "Z", "Y1", "Y2", "Y3"})
                for (int t = 1; t < 21; ++t) series_[name]->Data()[t] = NA;
            SolveSpec spec;
            spec.tolerance = 1e-10;
            spec.minimumFeedback = feedback;
            auto solver = CreateRPNSolver(type, model_.get(), spec);
            ASSERT_NE(solver, nullptr);
            EXPECT_STREQ(solver->Name(), kSolverNames[type]);
            for (int t = 1; t < 21; ++t) {
                EXPECT_EQ(solver->Solve(t, 1, 0), 0);
                ASSERT_EQ(ErrorCode(), 0) << t << " " << GetErrorMessage().c_str();
                const char* names[] = {"W", "Y1", "Y2", "Y3", "Z"};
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

TEST_F(ModelSolversTest, UnknownSolverType) {
    NonlinearModel();
    EXPECT_EQ(CreateRPNSolver(3, model_.get(), SolveSpec()), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    EXPECT_STREQ(CurrentError().detail.c_str(), "Unknown solver type");
}

}  // namespace
