// Times the blocked cross product X'X over column tables of 10^6 x 10,
// 10^5 x 100 and 10^6 x 20, over all observations and through an
// observation list that leaves every tenth out, against one plain BLAS dsyrk
// over the same column-major data. The names and sizes are those the peer
// scripts compare with numpy's X.T @ X and R's crossprod.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "matrix/dense/cross_products.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/observation_views.h"

namespace {

// Column-major n x k data: column j starts at j x n, so the column table and
// dsyrk read the same doubles. x_j(t) = sin(0.001 t (j + 1)) + 0.01 j.
struct Data {
    int n, k;
    std::vector<double> values;
    std::vector<double*> pointers;
    std::vector<int> sampleObservations;
    RowPointerMatrix table;
    IntVector list;

    Data(int rows, int columns) : n(rows), k(columns), values(static_cast<size_t>(rows) * columns) {
        for (int j = 0; j < k; ++j)
            for (int t = 0; t < n; ++t) values[static_cast<size_t>(j) * n + t] = std::sin(0.001 * t * (j + 1)) + 0.01 * j;
        for (int j = 0; j < k; ++j) pointers.push_back(values.data() + static_cast<size_t>(j) * n);
        for (int t = 0; t < n; ++t)
            if (t % 10 != 9) sampleObservations.push_back(t);
        table.table = pointers.data();
        table.runLength = n;
        table.pointerCount = k;
        list = IntVector::Wrap(sampleObservations.data(), static_cast<int>(sampleObservations.size()));
    }
};

void CrossProduct(benchmark::State& state, bool useList) {
    Data data(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    PackedSymMatrix c;
    c.Allocate(data.k);
    for (auto _ : state) {
        GroupCrossProduct(c, data.table, useList ? &data.list : nullptr, nullptr, nullptr, 1.0, 0, 1.0, 0.0, nullptr);
        benchmark::DoNotOptimize(c.data[0]);
    }
    state.SetItemsProcessed(state.iterations() * (useList ? data.list.length : data.n));
}

void BM_CrossProductAll(benchmark::State& state) { CrossProduct(state, false); }
void BM_CrossProductList(benchmark::State& state) { CrossProduct(state, true); }

void BM_RefDsyrk(benchmark::State& state) {
    Data data(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<double> c(static_cast<size_t>(data.k) * data.k);
    const double one = 1.0, zero = 0.0;
    for (auto _ : state) {
        dsyrk_("L", "T", &data.k, &data.n, &one, data.values.data(), &data.n, &zero, c.data(), &data.k, 1, 1);
        benchmark::DoNotOptimize(c[0]);
    }
    state.SetItemsProcessed(state.iterations() * data.n);
}

}  // namespace

#define CROSS_PRODUCT_SIZES \
    ->Args({1000000, 10})->Args({100000, 100})->Args({1000000, 20})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_CrossProductAll) CROSS_PRODUCT_SIZES;
BENCHMARK(BM_CrossProductList) CROSS_PRODUCT_SIZES;
BENCHMARK(BM_RefDsyrk) CROSS_PRODUCT_SIZES;
