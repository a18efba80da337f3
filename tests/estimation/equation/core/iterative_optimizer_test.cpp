// The iterative optimiser on small models whose path is known: a scripted
// step sequence for the stop test, exponential least squares for the
// Marquardt iterations, and objectives that fail where the recovery rules
// are to be seen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/iterative_optimizer.h"

namespace {

// Parameters in a vector, messages collected; no event queue.
class TestClient : public OptimizerClient {
public:
    explicit TestClient(std::vector<double> start) : values(std::move(start)) {}
    std::vector<double*> Parameters() override {
        std::vector<double*> pointers;
        for (double& v : values) pointers.push_back(&v);
        return pointers;
    }
    int MethodCode() const override { return method; }
    void ReportMessage(const std::string& text) override { messages.push_back(text); }
    int PumpMessages() override { return ErrorCode(); }
    std::vector<double> values;
    std::vector<std::string> messages;
    int method = 1;
};

// y = a exp(b x) over a small grid, fitted by least squares: the objective
// stores -SSR, the derivative function the bordered cross products of the
// derivative columns (exp(b x), a x exp(b x)) with the residuals.
struct ExponentialModel {
    std::vector<double> x, y;
    double Ssr(const std::vector<double>& p) const {
        double s = 0.0;
        for (size_t t = 0; t < x.size(); ++t) {
            const double e = y[t] - p[0] * std::exp(p[1] * x[t]);
            s += e * e;
        }
        return s;
    }
    void Fill(const std::vector<double>& p, BorderedMatrix& m) const {
        for (size_t t = 0; t < x.size(); ++t) {
            const double g[3] = {y[t] - p[0] * std::exp(p[1] * x[t]), std::exp(p[1] * x[t]),
                                 p[0] * x[t] * std::exp(p[1] * x[t])};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j <= i; ++j) m(i, j) += g[i] * g[j];
        }
    }
};

ExponentialModel ExactExponential() {
    ExponentialModel model;
    for (int t = 0; t < 10; ++t) {
        model.x.push_back(0.1 * t);
        model.y.push_back(2.0 * std::exp(0.5 * 0.1 * t));
    }
    return model;
}

IterativeOptimizer MakeLeastSquares(TestClient& client, const ExponentialModel& model, IterationSettings settings) {
    return IterativeOptimizer(
        client,
        [&model](OptimizerClient& c, double* value) {
            const double s = model.Ssr(static_cast<TestClient&>(c).values);
            *value = -s;
            return s;
        },
        [&model](OptimizerClient& c, BorderedMatrix& m) { model.Fill(static_cast<TestClient&>(c).values, m); },
        settings);
}

TEST(IterativeOptimizerTest, LeastSquaresConvergesToTheExactFit) {
    const ExponentialModel model = ExactExponential();
    TestClient client({1.0, 0.0});
    IterativeOptimizer optimizer = MakeLeastSquares(client, model, {100, 1e-10});
    EXPECT_EQ(optimizer.MinimizeSSR(1.0, 0.001, 0.001, false), 0);
    EXPECT_NEAR(client.values[0], 2.0, 1e-9);
    EXPECT_NEAR(client.values[1], 0.5, 1e-9);
    ASSERT_FALSE(client.messages.empty());
    EXPECT_EQ(client.messages[0].rfind("Convergence achieved after ", 0), 0u) << client.messages[0];
    EXPECT_FALSE(ErrorPending());
}

// Each row: what the run is given and the final message it must end with.
struct RunCase {
    const char* name;
    std::vector<double> start;
    IterationSettings settings;
    int result;
    const char* message;
};

TEST(IterativeOptimizerTest, StopsAndMessages) {
    const ExponentialModel model = ExactExponential();
    const RunCase cases[] = {
        // Already at the optimum: zero step, one iteration, no plural.
        {"optimum", {2.0, 0.5}, {100, 1e-8}, 0, "Convergence achieved after 1 iteration"},
        // One iteration allowed from far away.
        {"one iteration", {1.0, 0.0}, {1, 1e-8}, 3, "Convergence not achieved after 1 iteration"},
    };
    for (const RunCase& c : cases) {
        TestClient client(c.start);
        IterativeOptimizer optimizer = MakeLeastSquares(client, model, c.settings);
        EXPECT_EQ(optimizer.MinimizeSSR(1.0, 0.001, 0.001, false), c.result) << c.name;
        ASSERT_FALSE(client.messages.empty()) << c.name;
        EXPECT_EQ(client.messages[0], c.message) << c.name;
        EXPECT_EQ(optimizer.DerivativeCalls(), 1) << c.name;
    }
}

// Misra1c of the NIST StRD nonlinear regression problems, y = b1 (1 - (1 +
// 2 b2 x)^(-1/2)), fitted by least squares with the settings of nonlinear
// least squares; NIST's certified values are 636.42725809 and
// 0.00020813627256.
struct Misra1cModel {
    std::vector<double> x = {77.6, 114.9, 141.1, 190.8, 239.9, 289.0, 332.8,
                             378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0};
    std::vector<double> y = {10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02,
                             44.82, 50.76, 55.05, 61.01, 66.4, 75.47, 81.78};
    double Ssr(const std::vector<double>& b) const {
        double s = 0.0;
        for (size_t t = 0; t < x.size(); ++t) s += std::pow(y[t] - b[0] * (1 - 1 / std::sqrt(1 + 2 * b[1] * x[t])), 2);
        return s;
    }
    void Fill(const std::vector<double>& b, BorderedMatrix& m) const {
        for (size_t t = 0; t < x.size(); ++t) {
            const double root = std::sqrt(1 + 2 * b[1] * x[t]);
            const double g[3] = {y[t] - b[0] * (1 - 1 / root), 1 - 1 / root, b[0] * x[t] / (root * root * root)};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j <= i; ++j) m(i, j) += g[i] * g[j];
        }
    }
};

struct MisraCase {
    const char* name;
    IterationSettings settings;
    double digits;  // relative agreement with the certified values
};

TEST(IterativeOptimizerTest, Misra1cConvergesToTheCertifiedValues) {
    const Misra1cModel model;
    const MisraCase cases[] = {
        // From NIST's first start (500, 1e-4) at the default limit and
        // tolerance. The coefficients differ in scale by six orders, so
        // that the adjustment's scale term holds the first coefficient's
        // steps far below their undamped size while it is still 12% short
        // of its optimum: the run goes on rather than stop on the damped
        // step.
        {"default", {500, 1e-4}, 1e-5},
        // A tolerance no step can meet: the run ends where the gain the
        // undamped step promises is lost in the rounding of the sum of
        // squares, converged, not as a failure to improve.
        {"beyond rounding", {500, 1e-15}, 1e-9},
    };
    for (const MisraCase& c : cases) {
        TestClient client({500.0, 1e-4});
        IterativeOptimizer optimizer(
            client,
            [&model](OptimizerClient& o, double* value) {
                const double s = model.Ssr(static_cast<TestClient&>(o).values);
                *value = -s;
                return s;
            },
            [&model](OptimizerClient& o, BorderedMatrix& m) { model.Fill(static_cast<TestClient&>(o).values, m); },
            c.settings);
        EXPECT_EQ(optimizer.MinimizeSSR(1.0, 0.001, 0.001, false), 0) << c.name;
        ASSERT_FALSE(client.messages.empty()) << c.name;
        EXPECT_EQ(client.messages[0].rfind("Convergence achieved after ", 0), 0u) << c.name << ": " << client.messages[0];
        EXPECT_NEAR(client.values[0], 636.42725809, 636.42725809 * c.digits) << c.name;
        EXPECT_NEAR(client.values[1], 0.00020813627256, 0.00020813627256 * c.digits) << c.name;
    }
}

// A scripted run: the objective is x itself, every trial is accepted (the
// always-accept flag, no adjustment), and the derivative function returns
// C = 1 and g = the scripted step, so x moves by exactly the script and the
// measure is |s| / x near x = 100. With the tolerance 1e-4 a step of 0.005
// gives a measure between a tenth of the tolerance and the tolerance.
struct ScriptCase {
    const char* name;
    std::vector<double> steps;
    const char* message;
    int maxIterations = 50;
};

TEST(IterativeOptimizerTest, TwoConsecutiveSmallMeasuresStop) {
    const ScriptCase cases[] = {
        // The first iteration counts the flag that starts set: it stops.
        {"small first", {0.005, 1.0}, "Convergence achieved after 1 iteration"},
        // After a large step one small measure is not enough.
        {"two in a row", {1.0, 0.005, 0.005, 1.0}, "Convergence achieved after 3 iterations"},
        {"interrupted", {1.0, 0.005, 1.0, 0.005, 0.005, 1.0}, "Convergence achieved after 5 iterations"},
        // A tenth of the tolerance stops at once.
        {"tenth", {1.0, 1e-6, 1.0}, "Convergence achieved after 2 iterations"},
        // The limit reached on the first small measure, which alone does
        // not stop: the run has not converged, small as the last step was.
        {"limit", {1.0, 0.005, 0.005}, "Convergence not achieved after 2 iterations", 2},
    };
    for (const ScriptCase& c : cases) {
        TestClient client({100.0});
        size_t call = 0;
        IterativeOptimizer optimizer(
            client,
            [](OptimizerClient& o, double* value) {
                *value = static_cast<TestClient&>(o).values[0];
                return *value;
            },
            [&](OptimizerClient&, BorderedMatrix& m) {
                m(1, 1) = 1.0;
                m(1, 0) = c.steps[std::min(call++, c.steps.size() - 1)];
            },
            IterationSettings{c.maxIterations, 1e-4});
        optimizer.MinimizeSSR(0.0, 0.0, 0.001, true);
        ASSERT_FALSE(client.messages.empty()) << c.name;
        EXPECT_EQ(client.messages[0], c.message) << c.name;
    }
}

TEST(IterativeOptimizerTest, MissingStartIsRefusedWithoutIterations) {
    const ExponentialModel model = ExactExponential();
    TestClient client({1.0, NA});
    IterativeOptimizer optimizer = MakeLeastSquares(client, model, {100, 1e-8});
    EXPECT_EQ(optimizer.MinimizeSSR(1.0, 0.001, 0.001, false), 3);
    EXPECT_EQ(ErrorCode(), kErrorMissingValue);
    EXPECT_STREQ(CurrentError().detail.c_str(), "in coefficient vector");
    EXPECT_EQ(optimizer.DerivativeCalls(), 0);
    EXPECT_TRUE(optimizer.Covariance().empty());
    EXPECT_TRUE(client.messages.empty());
    ClearError();
}

TEST(IterativeOptimizerTest, MissingObjectiveAtTheStart) {
    TestClient client({1.0});
    IterativeOptimizer optimizer(
        client, [](OptimizerClient&, double* value) { return *value = NA; },
        [](OptimizerClient&, BorderedMatrix& m) { m(1, 1) = 1.0; }, IterationSettings{});
    EXPECT_EQ(optimizer.RunMarquardt(0.001, 0.001), 3);
    EXPECT_EQ(ErrorCode(), kErrorObjectiveNA);
    ClearError();
}

// The first trial of a run started with lambda 0.001 cannot be evaluated:
// the recovery raises lambda to 0.1, the rejection to 10, and the same
// bordered matrix is solved again without a new derivative call.
TEST(IterativeOptimizerTest, FailedTrialResolvesWithLargerAdjustment) {
    const ExponentialModel model = ExactExponential();
    TestClient client({1.0, 0.0});
    int calls = 0;
    std::vector<double> lambdas;
    std::vector<int> derivativeCalls;
    IterativeOptimizer* self = nullptr;
    IterativeOptimizer optimizer(
        client,
        [&](OptimizerClient& c, double* value) {
            ++calls;
            if (calls > 1) {
                lambdas.push_back(self->Adjustment());
                derivativeCalls.push_back(self->DerivativeCalls());
            }
            if (calls == 2) {
                SetError(kErrorLogNonPositive);
                return 0.0;
            }
            const double s = model.Ssr(static_cast<TestClient&>(c).values);
            *value = -s;
            return s;
        },
        [&model](OptimizerClient& c, BorderedMatrix& m) { model.Fill(static_cast<TestClient&>(c).values, m); },
        IterationSettings{100, 1e-10});
    self = &optimizer;
    EXPECT_EQ(optimizer.RunMarquardt(0.001, 0.001), 0);
    ASSERT_GE(lambdas.size(), 2u);
    EXPECT_DOUBLE_EQ(lambdas[1], 10.0);
    EXPECT_EQ(derivativeCalls[1], 1);
    EXPECT_NEAR(client.values[0], 2.0, 1e-8);
}

// Every trial away from the start fails: lambda climbs past 100 and the
// iteration gives up, the parameters back at the start.
TEST(IterativeOptimizerTest, FailureToImproveRestoresTheLastPoint) {
    const ExponentialModel model = ExactExponential();
    TestClient client({1.0, 0.0});
    IterativeOptimizer optimizer(
        client,
        [&model](OptimizerClient& c, double* value) {
            const std::vector<double>& p = static_cast<TestClient&>(c).values;
            if (p[0] != 1.0 || p[1] != 0.0) {
                SetError(kErrorMathOverflow);
                return 0.0;
            }
            const double s = model.Ssr(p);
            *value = -s;
            return s;
        },
        [&model](OptimizerClient& c, BorderedMatrix& m) { model.Fill(static_cast<TestClient&>(c).values, m); },
        IterationSettings{100, 1e-10});
    EXPECT_EQ(optimizer.MinimizeSSR(1.0, 0.001, 0.001, false), 2);
    ASSERT_FALSE(client.messages.empty());
    EXPECT_EQ(client.messages[0], "Failure to improve SSR after 1 iteration");
    EXPECT_EQ(client.values, (std::vector<double>{1.0, 0.0}));
    EXPECT_FALSE(ErrorPending());
}

// y = a b x: only the product is identified, so the curvature is singular.
TEST(IterativeOptimizerTest, SingularCovarianceWarnsAndGivesCodeOne) {
    std::vector<double> x = {1, 2, 3, 4, 5}, y = {6, 12.5, 17.5, 24.2, 30};
    TestClient client({1.0, 2.0});
    auto ssr = [&](const std::vector<double>& p) {
        double s = 0.0;
        for (size_t t = 0; t < x.size(); ++t) s += std::pow(y[t] - p[0] * p[1] * x[t], 2);
        return s;
    };
    IterativeOptimizer optimizer(
        client,
        [&](OptimizerClient& c, double* value) {
            const double s = ssr(static_cast<TestClient&>(c).values);
            *value = -s;
            return s;
        },
        [&](OptimizerClient& c, BorderedMatrix& m) {
            const std::vector<double>& p = static_cast<TestClient&>(c).values;
            for (size_t t = 0; t < x.size(); ++t) {
                const double g[3] = {y[t] - p[0] * p[1] * x[t], p[1] * x[t], p[0] * x[t]};
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j <= i; ++j) m(i, j) += g[i] * g[j];
            }
        },
        IterationSettings{200, 1e-8});
    EXPECT_EQ(optimizer.MinimizeSSR(1.0, 0.001, 0.001, false), 1);
    ASSERT_EQ(client.messages.size(), 2u);
    EXPECT_EQ(client.messages[0].rfind("Convergence achieved", 0), 0u) << client.messages[0];
    EXPECT_EQ(client.messages[1], "WARNING: Singular covariance - coefficients are not unique");
    for (double v : optimizer.Covariance()) EXPECT_TRUE(IsMissing(v));
}

// The traced run: the history's settings, start, every second iteration and
// final values; the same solution and report as the plain run; with a
// singular final curvature, error 998 unless quiet.
TEST(IterativeOptimizerTest, TracedRunWritesItsHistory) {
    const ExponentialModel model = ExactExponential();
    TestClient client({1.0, 0.0});
    IterativeOptimizer optimizer = MakeLeastSquares(client, model, IterationSettings{100, 1e-10});
    optimizer.RunMarquardtTraced(1.0, 0.001, 2, true, false);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(optimizer.ResultCode(), 0);
    EXPECT_NEAR(client.values[0], 2.0, 1e-9);
    EXPECT_NEAR(client.values[1], 0.5, 1e-9);
    const std::string& trace = optimizer.TraceText();
    for (const char* line : {"LogLikelihood Maximization by Marquardt\r\n", "Convergence criterion: 1e-10\r\n",
                             "Initial diagonal adjustment: 1\r\n", "Maximum number of iterations: 100\r\n",
                             "Starting values for free params: \r\n1\t0\t\r\n", "\r\n\r\nIteration: 2\r\n",
                             "Final parameter values: \r\n2\t0.5\t\r\n", "Final objective function: "})
        EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
    EXPECT_EQ(trace.find("Iteration: 1\r\n"), std::string::npos);
    ASSERT_FALSE(client.messages.empty());
    EXPECT_EQ(client.messages[0].rfind("Convergence achieved after ", 0), 0u) << client.messages[0];

    // a b x cannot tell a from b: the final curvature is singular.
    std::vector<double> x = {1, 2, 3, 4, 5}, y = {6, 12.5, 17.5, 24.2, 30};
    for (bool quiet : {false, true}) {
        ClearError();
        TestClient product({1.0, 2.0});
        IterativeOptimizer singular(
            product,
            [&](OptimizerClient& c, double* value) {
                const std::vector<double>& p = static_cast<TestClient&>(c).values;
                double s = 0.0;
                for (size_t t = 0; t < x.size(); ++t) s += std::pow(y[t] - p[0] * p[1] * x[t], 2);
                *value = -s;
                return s;
            },
            [&](OptimizerClient& c, BorderedMatrix& m) {
                const std::vector<double>& p = static_cast<TestClient&>(c).values;
                for (size_t t = 0; t < x.size(); ++t) {
                    const double g[3] = {y[t] - p[0] * p[1] * x[t], p[1] * x[t], p[0] * x[t]};
                    for (int i = 0; i < 3; ++i)
                        for (int j = 0; j <= i; ++j) m(i, j) += g[i] * g[j];
                }
            },
            IterationSettings{200, 1e-8});
        singular.RunMarquardtTraced(1.0, 0.001, 1, true, quiet);
        EXPECT_EQ(singular.ResultCode(), 1) << quiet;
        EXPECT_EQ(ErrorCode(), quiet ? 0 : static_cast<int>(kErrorMessageInSubject)) << quiet;
        EXPECT_NE(singular.TraceText().find("WARNING: final Hessian singular without diagonal adjustment!"),
                  std::string::npos);
        for (double v : singular.Covariance()) EXPECT_TRUE(IsMissing(v));
    }
    ClearError();
}

// An error that is no evaluation failure is not cleared by the recovery:
// the run ends with it and without a report.
TEST(IterativeOptimizerTest, OtherErrorsEndTheRun) {
    const ExponentialModel model = ExactExponential();
    for (int code : {static_cast<int>(kErrorOutOfMemory), static_cast<int>(kErrorInternal)}) {
        TestClient client({1.0, 0.0});
        int calls = 0;
        IterativeOptimizer optimizer(
            client,
            [&](OptimizerClient& c, double* value) {
                if (++calls == 3) {
                    SetError(code);
                    return 0.0;
                }
                const double s = model.Ssr(static_cast<TestClient&>(c).values);
                *value = -s;
                return s;
            },
            [&model](OptimizerClient& c, BorderedMatrix& m) { model.Fill(static_cast<TestClient&>(c).values, m); },
            IterationSettings{100, 1e-10});
        optimizer.MinimizeSSR(1.0, 0.001, 0.001, false);
        EXPECT_EQ(ErrorCode(), code);
        EXPECT_TRUE(client.messages.empty());
        ClearError();
    }
}

// At an all-zero point the relative part of the measure has a zero
// denominator; the measure stays a number and the run converges.
TEST(IterativeOptimizerTest, MeasureAtZeroParametersIsANumber) {
    TestClient client({0.0, 0.0});
    std::vector<double> x = {1, 2, 3}, y = {0, 0, 0};
    IterativeOptimizer optimizer(
        client,
        [&](OptimizerClient& c, double* value) {
            const std::vector<double>& p = static_cast<TestClient&>(c).values;
            double s = 0.0;
            for (size_t t = 0; t < x.size(); ++t) s += std::pow(y[t] - p[0] - p[1] * x[t], 2);
            *value = -s;
            return s;
        },
        [&](OptimizerClient& c, BorderedMatrix& m) {
            const std::vector<double>& p = static_cast<TestClient&>(c).values;
            for (size_t t = 0; t < x.size(); ++t) {
                const double g[3] = {y[t] - p[0] - p[1] * x[t], 1.0, x[t]};
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j <= i; ++j) m(i, j) += g[i] * g[j];
            }
        },
        IterationSettings{10, 1e-8});
    EXPECT_EQ(optimizer.MinimizeSSR(1.0, 0.001, 0.001, false), 0);
    EXPECT_FALSE(std::isnan(optimizer.ConvergenceMeasure()));
    EXPECT_EQ(client.messages[0], "Convergence achieved after 1 iteration");
}

TEST(IterativeOptimizerTest, LineSearchStatusLine) {
    const ExponentialModel model = ExactExponential();
    struct StatusClient : TestClient {
        using TestClient::TestClient;
        void ShowStatus(const std::string& text) override {
            if (!text.empty()) lines.push_back(text);
        }
        std::vector<std::string> lines;
    } client({1.5, 0.4});
    IterativeOptimizer optimizer(
        client,
        [&model](OptimizerClient& c, double* value) {
            const double s = model.Ssr(static_cast<TestClient&>(c).values);
            *value = -s;
            return s;
        },
        [&model](OptimizerClient& c, BorderedMatrix& m) { model.Fill(static_cast<TestClient&>(c).values, m); },
        IterationSettings{100, 1e-9});
    EXPECT_EQ(optimizer.RunLineSearch(1.0), 0);
    ASSERT_FALSE(client.lines.empty());
    const std::string& first = client.lines.front();
    EXPECT_EQ(first.substr(first.size() - 13), "Step = 1.0000") << first;
    EXPECT_NEAR(client.values[1], 0.5, 1e-8);
}

}  // namespace
