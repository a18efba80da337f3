// The hybrid trust-region engine: roots of MINPACK test problems against
// scipy's hybr, every status it ends with, the forced fresh Jacobian and
// the actual reduction of a trial that blows up.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "core/numbers/na.h"
#include "expr/solvers/hybrid_root_finder.h"

namespace {

using Residuals = std::function<int(const double*, double*)>;

class Function : public VectorFunction {
public:
    Function(int n, Residuals residuals) : n_(n), residuals_(std::move(residuals)) {}
    int Evaluate(const double* x, double* f) override {
        ++evaluations;
        return residuals_(x, f);
    }
    void Dimensions(int* n, int* m) override { *n = *m = n_; }
    int Jacobian(const double*, const double*, double*, int*) override {
        ++jacobianCalls;
        return failJacobian;
    }
    int evaluations = 0, jacobianCalls = 0, failJacobian = 0;

private:
    int n_;
    Residuals residuals_;
};

// Runs the engine from x0 as the Broyden solver does (mode 514, the step
// tolerance 1e-14 of the reference) until it stops.
int RunEngine(HybridRootFinder& engine, const std::vector<double>& x0) {
    engine.SetTolerances(0, 1e-14, 500);
    if (engine.Start(x0.data(), 514) != kHybridRunning) return engine.status;
    while (engine.Iterate() == kHybridRunning && engine.iteration < engine.maxIterations) {
    }
    return engine.status;
}

TEST(HybridRootFinderTest, FindsScipysRootsOfMinpackProblems) {
    const double pi = std::acos(-1.0);
    const struct {
        const char* name;
        int n;
        Residuals f;
        std::vector<double> x0, root;
    } rows[] = {
        // hybrid_root_finder_reference.py: scipy.optimize.root(f, x0,
        // method="hybr", options={"xtol": 1e-14}).x
        {"Rosenbrock", 2,
         [](const double* x, double* f) {
             f[0] = 10 * (x[1] - x[0] * x[0]);
             f[1] = 1 - x[0];
             return 0;
         },
         {-1.2, 1}, {1, 1}},
        {"Powell badly scaled", 2,
         [](const double* x, double* f) {
             f[0] = 1e4 * x[0] * x[1] - 1;
             f[1] = std::exp(-x[0]) + std::exp(-x[1]) - 1.0001;
             return 0;
         },
         {0, 1}, {1.0981593296998709e-05, 9.106146739866082}},
        {"helical valley", 3,
         [pi](const double* x, double* f) {
             double t = std::atan(x[1] / x[0]) / (2 * pi);
             if (x[0] < 0) t += 0.5;
             f[0] = 10 * (x[2] - 10 * t);
             f[1] = 10 * (std::hypot(x[0], x[1]) - 1);
             f[2] = x[2];
             return 0;
         },
         {-1, 0, 0}, {1, -9.5163212628345466e-21, 1.0495178383302768e-28}},
        {"Broyden tridiagonal", 10,
         [](const double* x, double* f) {
             for (int i = 0; i < 10; ++i) {
                 double left = i > 0 ? x[i - 1] : 0, right = i < 9 ? x[i + 1] : 0;
                 f[i] = (3 - 2 * x[i]) * x[i] - left - 2 * right + 1;
             }
             return 0;
         },
         std::vector<double>(10, -1.0),
         {-0.57072213201122524, -0.68180694998427482, -0.70221007601766017, -0.70551062989508062,
          -0.70490615572874349, -0.70149660702985039, -0.6918893223547975, -0.66579651440585341,
          -0.59603510902636558, -0.41641225752869487}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Function function(row.n, row.f);
        HybridRootFinder engine(&function);
        RunEngine(engine, row.x0);
        EXPECT_TRUE(engine.Succeeded()) << engine.status;
        for (int i = 0; i < row.n; ++i)
            EXPECT_NEAR(engine.x[static_cast<size_t>(i)], row.root[static_cast<size_t>(i)],
                        1e-10 * std::max(1.0, std::fabs(row.root[static_cast<size_t>(i)])))
                << i;
    }
}

TEST(HybridRootFinderTest, StatusCodes) {
    const struct {
        const char* what;
        int n;
        Residuals f;
        std::vector<double> x0;
        int failJacobian;
        int status;
    } rows[] = {
        {"a missing start value", 1, [](const double* x, double* f) { f[0] = x[0]; return 0; }, {NA}, 0,
         kHybridStartMissing},
        {"residuals failing at the start", 1, [](const double*, double*) { return 1; }, {1}, 0,
         kHybridResidualsFailed},
        {"a missing residual at the start", 1, [](const double*, double* f) { f[0] = NA; return 0; }, {1}, 0,
         kHybridResidualsFailed},
        {"the Jacobian failing at the start", 1, [](const double* x, double* f) { f[0] = x[0]; return 0; }, {1}, 1,
         kHybridJacobianFailed},
        {"no variables", 0, [](const double*, double*) { return 0; }, {}, 0, kHybridZeroJacobian},
        {"a zero Jacobian", 2, [](const double*, double* f) { f[0] = 1; f[1] = 2; return 0; }, {1, 1}, 0,
         kHybridZeroJacobian},
        {"a singular Jacobian", 2, [](const double* x, double* f) { f[0] = x[0] - 1; f[1] = 2 * x[0]; return 0; },
         {3, 1}, 0, kHybridSingular},
        {"converged by the step", 1, [](const double* x, double* f) { f[0] = std::exp(x[0]) - 3; return 0; }, {0}, 0,
         kHybridConvergedStep},
        {"a start that solves", 2, [](const double* x, double* f) { f[0] = x[0] - 1; f[1] = x[1]; return 0; },
         {1, 0}, 0, kHybridConvergedValue},
        {"no root: no further progress", 1, [](const double* x, double* f) { f[0] = x[0] * x[0] + 1; return 0; },
         {2}, 0, kHybridNoProgress},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Function function(row.n, row.f);
        function.failJacobian = row.failJacobian;
        HybridRootFinder engine(&function);
        EXPECT_EQ(RunEngine(engine, row.x0), row.status);
        EXPECT_EQ(engine.Succeeded(), row.status == 7 || row.status == 8);
    }
    // A start that solves ends in the first iteration.
    Function solved(1, [](const double* x, double* f) { f[0] = x[0] - 1; return 0; });
    HybridRootFinder engine(&solved);
    double one = 1;
    ASSERT_EQ(engine.Start(&one, 514), kHybridRunning);
    EXPECT_EQ(engine.Iterate(), kHybridConvergedValue);
    EXPECT_EQ(engine.iteration, 1);
}

TEST(HybridRootFinderTest, FourPoorTrialsOnAnUpdatedJacobianForceAFreshOne) {
    // F(x) = x - 3 from 0 steps to 1 (accepted: the Jacobian is updated, no
    // longer fresh); then F cannot be evaluated beyond the limit, and the
    // trials 2, 1.5, 1.25, 1.125 halve the radius. With the limit 1.05 all
    // four fail and a fresh Jacobian is taken (the function's Jacobian is
    // asked again); with 1.2 the fourth trial is accepted on the updated one.
    const struct {
        double limit;
        int jacobians;
    } rows[] = {{1.05, 2}, {1.2, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.limit);
        double limit = row.limit;
        Function function(1, [limit](const double* x, double* f) {
            if (x[0] > limit) return 1;
            f[0] = x[0] - 3;
            return 0;
        });
        HybridRootFinder engine(&function);
        double x0 = 0;
        ASSERT_EQ(engine.Start(&x0, 514), kHybridRunning);
        ASSERT_EQ(engine.Iterate(), kHybridRunning);
        EXPECT_DOUBLE_EQ(engine.x[0], 1);
        EXPECT_FALSE(engine.jacobianFresh);
        ASSERT_EQ(engine.Iterate(), kHybridRunning);
        EXPECT_EQ(engine.jacobianEvaluations, row.jacobians);
        EXPECT_EQ(function.jacobianCalls, row.jacobians);
        EXPECT_LE(engine.x[0], limit);
        EXPECT_GT(engine.x[0], 1);
    }
}

TEST(HybridRootFinderTest, ATenfoldGrowthCountsAsNoReduction) {
    // From x = 1 the Gauss-Newton step of F = x - 2 goes to 2, where F jumps
    // to the value of the row: ||F|| grows from 1 to it.
    const struct {
        double jump, actred;
    } rows[] = {{100, -1}, {10, -1}, {5, 1 - 25}, {0.5, 1 - 0.25}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.jump);
        double jump = row.jump;
        Function function(1, [jump](const double* x, double* f) {
            f[0] = x[0] < 1.5 ? x[0] - 2 : jump;
            return 0;
        });
        HybridRootFinder engine(&function);
        double x0 = 1;
        ASSERT_EQ(engine.Start(&x0, 514), kHybridRunning);
        engine.Trial();
        EXPECT_DOUBLE_EQ(engine.actred, row.actred);
    }
}

}  // namespace
