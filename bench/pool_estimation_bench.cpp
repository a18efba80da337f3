// Times whole pool estimations as a user runs them, from the series of the
// page to the stored estimates: pooled least squares, cross-section fixed
// and random effects, cross-section weights iterated to convergence,
// period SUR and White cross-section standard errors of y on a constant
// and ten regressors over N = 1,000 cross-sections of T = 50 periods, and
// cross-section SUR over N = 50 cross-sections of T = 1,000 periods with
// every eleventh observation of the odd cross-sections missing.
// pool_estimation_peers.sh runs the same fits on plm, gretl's panel
// command and systemfit, with the peak memory of each process. With
// OSTREL_POOL_BENCH_DUMP set, each benchmark prints the coefficients,
// their covariance and the statistics of its last fit as hexadecimal
// floats, so that a change to the road can be shown to leave every bit of
// the results as it was.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/series/series.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_handler.h"
#include "expr/expr_startup.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kRegressors = 10;

// The noise of observation r: the fraction of sin(12.9898 r) 43758.5453,
// of full rank across cross-sections and periods (a sine of r alone is of
// rank two there and leaves the SUR covariances singular).
double Noise(double r) {
    const double v = std::sin(12.9898 * r) * 43758.5453;
    return v - std::floor(v);
}

// Cross-section c, period t, r = c T + t: x_j = sin(0.37 r (j + 1)) + 0.01
// c j + 0.1 t, y = the sum of the x_j + noise(r) + sin(c); with holes, the
// odd cross-sections miss y at every t with t % 11 == 5. The peers build
// the same values.
class PoolPage {
public:
    PoolPage(int n, int t, bool holes) : n_(n) {
        ClearError();
        StartData();
        StartWorkfile();
        StartExpr();
        CreateUndatedPage(nullptr, t, nullptr, nullptr);
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        std::string identifiers;
        for (int c = 0; c < n; ++c) {
            const std::string id = std::to_string(c + 1);
            identifiers += id + " ";
            std::vector<series*> x;
            for (int j = 0; j < kRegressors; ++j) {
                x.push_back(new series(("X" + std::to_string(j + 1) + "_" + id).c_str(), 1, 1, kSeriesStored));
                page->AddObject(x.back());
            }
            auto* y = new series(("Y_" + id).c_str(), 1, 1, kSeriesStored);
            page->AddObject(y);
            for (int s = 0; s < t; ++s) {
                const double r = static_cast<double>(c) * t + s;
                double sum = Noise(r) + std::sin(static_cast<double>(c));
                for (int j = 0; j < kRegressors; ++j) {
                    const double v = std::sin(0.37 * r * (j + 1)) + 0.01 * c * j + 0.1 * s;
                    x[static_cast<size_t>(j)]->SetValue(s, v);
                    sum += v;
                }
                y->SetValue(s, holes && c % 2 == 1 && s % 11 == 5 ? NA : sum);
            }
        }
        identifiers_ = identifiers;
    }
    const std::string& Identifiers() const { return identifiers_; }

private:
    int n_;
    std::string identifiers_;
};

void DumpEstimates(const char* title, const Pool& pool) {
    if (!std::getenv("OSTREL_POOL_BENCH_DUMP") || !pool.estimates) return;
    const EqEstimates& e = *pool.estimates;
    std::printf("%s\n", title);
    for (double b : e.coefficients) std::printf(" %a", b);
    std::printf("\n");
    for (int a = 0; a < e.covariance.order; ++a)
        for (int b = 0; b <= a; ++b) std::printf(" %a", e.covariance(a, b));
    std::printf("\n");
    for (int k = 0; k < e.statistics.Count(); ++k)
        std::printf(" %d:%a", e.statistics.At(k).code, e.statistics.At(k).value);
    std::printf("\n");
}

const char kSpecification[] = "Y_? C X1_? X2_? X3_? X4_? X5_? X6_? X7_? X8_? X9_? X10_?";

// One fit per iteration under the options (one or two, blank-separated
// words of the option list).
void Estimate(benchmark::State& state, const PoolPage& page, const std::vector<const char*>& words, const std::string& title) {
    std::unique_ptr<Pool> last;
    for (auto _ : state) {
        ClearError();
        auto pool = std::make_unique<Pool>(page.Identifiers());
        OptionList options;
        for (const char* word : words) options.Add(word);
        EstimatePoolCommand(*pool, false, options, kSpecification);
        if (ErrorPending() || !pool->estimated) state.SkipWithError(("pool estimation failed: error " + std::to_string(ErrorCode())).c_str());
        benchmark::DoNotOptimize(pool->estimates.get());
        last = std::move(pool);
    }
    if (last) DumpEstimates(title.c_str(), *last);
}

// range(0): 0 pooled, 1 CX=F, 2 CX=R, 3 WGT=CXDIAG with ITER=SIM, 4
// WGT=PERSUR, 5 COV=CXWHITE.
void PoolEstimation(benchmark::State& state) {
    static PoolPage page(1000, 50, false);
    static const std::vector<const char*> kOptions[] = {{}, {"CX=F"}, {"CX=R"}, {"WGT=CXDIAG", "ITER=SIM"},
                                                        {"WGT=PERSUR"}, {"COV=CXWHITE"}};
    Estimate(state, page, kOptions[state.range(0)], "PoolEstimation/kind:" + std::to_string(state.range(0)));
}
BENCHMARK(PoolEstimation)->ArgName("kind")->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void PoolCrossSectionSur(benchmark::State& state) {
    static PoolPage page(50, 1000, true);
    Estimate(state, page, {"WGT=CXSUR"}, "PoolCrossSectionSur");
}
BENCHMARK(PoolCrossSectionSur)->Unit(benchmark::kMillisecond);

}  // namespace
