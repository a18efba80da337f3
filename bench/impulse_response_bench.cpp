// Times 24-period analytic Cholesky standard errors of impulse responses
// and 1,000 Monte Carlo replications for a VAR(4) with 6 and with 20
// variables estimated on 10^4 observations, the sizes that
// impulse_response_peers.py gives statsmodels' irf(24).cov(orth=True) and
// irf(24).errband_mc(orth=True, repl=1000).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "estimation/var/impulse_response.h"
#include "estimation/var/var.h"

namespace {

// A VAR(4) with constant whose results are set directly: lag
// coefficients 0.4 / (lag m) damped by the distance of the variables, a
// residual covariance with correlation 0.3 and (X'X)^-1 of independent
// unit regressors over T observations.
void FillVar(VAR* var, int m, int T) {
    var->lagText = "1 4";
    var->estimated = 1;
    var->neq = m;
    var->ncoef = 4 * m + 1;
    var->nobs = T;
    var->coefficients.Reset(m, var->ncoef);
    for (int e = 0; e < m; ++e)
        for (int v = 0; v < m; ++v)
            for (int lag = 0; lag < 4; ++lag)
                var->coefficients(e, v * 4 + lag) = 0.4 / ((lag + 1) * m) / (1 + std::abs(e - v));
    var->residualCovariance.Reset(m, m);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) var->residualCovariance(i, j) = i == j ? 1.0 : 0.3;
    var->inverseCrossProducts.Reset(var->ncoef, var->ncoef);
    for (int i = 0; i < var->ncoef; ++i) var->inverseCrossProducts(i, i) = 1.0 / T;
    std::string text;
    for (int i = 0; i < m; ++i) text += "Y" + std::to_string(i + 1) + " ";
    var->endogenousText = text;
}

void Errors(benchmark::State& state, int method) {
    const int m = static_cast<int>(state.range(0));
    VAR var;
    FillVar(&var, m, 10000);
    ImpRsp settings(&var, 0);
    settings.periods = 24;
    settings.errorMethod = method;
    settings.replications = 1000;
    std::vector<int> ordering;
    ImpulseMatrix sigma, impact;
    settings.BuildOrdering(&ordering, &sigma);
    settings.BuildImpulseMatrix(sigma, &impact);
    for (auto _ : state) {
        ImpulseMatrix errors(m * m, 24);
        settings.ComputeStandardErrors(ordering, sigma, impact, &errors);
        benchmark::DoNotOptimize(errors.values.data());
    }
}

void BM_AnalyticCholeskyErrors(benchmark::State& state) { Errors(state, kImpulseErrorsAnalytic); }
void BM_MonteCarloErrors(benchmark::State& state) { Errors(state, kImpulseErrorsMonteCarlo); }

BENCHMARK(BM_AnalyticCholeskyErrors)->Arg(6)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonteCarloErrors)->Arg(6)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
