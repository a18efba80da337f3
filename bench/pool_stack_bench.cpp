// Times the stacked pool cross products of a pool of N = 1,000
// cross-sections, T = 50 periods and K = 10 variables, the first with one
// coefficient per cross-section (1,009 product columns), under the layout
// by cross-section and the layout by period. The values are those
// pool_stack_peers.py gives numpy, which forms X'X of the explicitly
// expanded 50,000 x 1,009 matrix: x_k(i, t) = sin(0.001 (i T + t)(k + 1)) + 0.01 k.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "estimation/pool/stacked_pool_matrix.h"

namespace {

constexpr int kN = 1000, kT = 50, kK = 10;

void Fill(StackedPoolMatrix& x) {
    for (int i = 0; i < kN; ++i)
        for (int t = 0; t < kT; ++t)
            for (int k = 0; k < kK; ++k) x.Cell(i, t, k) = std::sin(0.001 * (i * kT + t) * (k + 1)) + 0.01 * k;
    x.SetRowKind(0, kColumnCrossSection);
}

void StackedCrossProduct(benchmark::State& state) {
    const int layout = static_cast<int>(state.range(0));
    PoolSampleSet set(kN, kT, std::vector<unsigned char>(static_cast<size_t>(kN) * kT, 1));
    StackedPoolMatrix x(set, kK, layout);
    Fill(x);
    PackedSymMatrix xx;
    for (auto _ : state) {
        x.CrossProduct(xx, nullptr);
        benchmark::DoNotOptimize(xx.data);
    }
    state.counters["columns"] = xx.order;
    state.counters["xx_00"] = xx(0, 0);
    state.counters["xx_last"] = xx(xx.order - 1, xx.order - 1);
}

}  // namespace

BENCHMARK(StackedCrossProduct)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
