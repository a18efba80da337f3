// Times the blocked cross product of 20 columns over 10^6 observations, over
// all observations and through an observation list, against one plain BLAS
// dsyrk over the same column-major data.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "matrix/dense/cross_products.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/observation_views.h"

extern "C" void dsyrk_(const char* uplo, const char* trans, const int* n, const int* k, const double* alpha,
                       const double* a, const int* lda, const double* beta, double* c, const int* ldc,
                       size_t uploLength, size_t transLength);

namespace {

constexpr int kColumns = 20;
constexpr int kObservations = 1000000;

// One column-major block of data shared by every case: column j starts at
// j x kObservations, so the column table and dsyrk read the same doubles.
struct Data {
    std::vector<double> values;
    std::vector<double*> pointers;
    std::vector<int> sampleObservations;
    RowPointerMatrix table;
    IntVector list;

    Data() : values(static_cast<size_t>(kColumns) * kObservations) {
        for (int j = 0; j < kColumns; ++j)
            for (int t = 0; t < kObservations; ++t)
                values[static_cast<size_t>(j) * kObservations + t] = std::sin(0.001 * t * (j + 1)) + 0.01 * j;
        for (int j = 0; j < kColumns; ++j) pointers.push_back(values.data() + static_cast<size_t>(j) * kObservations);
        // A sample with every tenth observation left out.
        for (int t = 0; t < kObservations; ++t)
            if (t % 10 != 9) sampleObservations.push_back(t);
        table.table = pointers.data();
        table.runLength = kObservations;
        table.pointerCount = kColumns;
        list = IntVector::Wrap(sampleObservations.data(), static_cast<int>(sampleObservations.size()));
    }
};

Data& SharedData() {
    static Data data;
    return data;
}

void BM_GroupCrossProductAll(benchmark::State& state) {
    Data& data = SharedData();
    PackedSymMatrix c;
    c.Allocate(kColumns);
    for (auto _ : state) {
        GroupCrossProduct(c, data.table, nullptr, nullptr, nullptr, 1.0, 0, 1.0, 0.0, nullptr);
        benchmark::DoNotOptimize(c.data[0]);
    }
    state.SetItemsProcessed(state.iterations() * kObservations);
}
BENCHMARK(BM_GroupCrossProductAll)->Unit(benchmark::kMillisecond);

void BM_GroupCrossProductList(benchmark::State& state) {
    Data& data = SharedData();
    PackedSymMatrix c;
    c.Allocate(kColumns);
    for (auto _ : state) {
        GroupCrossProduct(c, data.table, &data.list, nullptr, nullptr, 1.0, 0, 1.0, 0.0, nullptr);
        benchmark::DoNotOptimize(c.data[0]);
    }
    state.SetItemsProcessed(state.iterations() * data.list.length);
}
BENCHMARK(BM_GroupCrossProductList)->Unit(benchmark::kMillisecond);

void BM_PlainDsyrk(benchmark::State& state) {
    Data& data = SharedData();
    std::vector<double> c(static_cast<size_t>(kColumns) * kColumns);
    const int n = kColumns, k = kObservations;
    const double one = 1.0, zero = 0.0;
    for (auto _ : state) {
        dsyrk_("L", "T", &n, &k, &one, data.values.data(), &k, &zero, c.data(), &n, 1, 1);
        benchmark::DoNotOptimize(c[0]);
    }
    state.SetItemsProcessed(state.iterations() * kObservations);
}
BENCHMARK(BM_PlainDsyrk)->Unit(benchmark::kMillisecond);

}  // namespace
