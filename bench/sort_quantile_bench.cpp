// Times the median, a quantile and a full sort of 10^7 doubles against the
// standard library's nth_element and sort on the same data in the same run,
// and the sorts of the inputs that defeat a plain quicksort (sorted,
// reversed, organ-pipe, all equal), by value and by index.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/numbers/sorting.h"

namespace {

// Pairs the project's order-statistic and sorting routines with standard-library equivalents on
// one shared set of values, then runs the project's sorts alone on patterned inputs. Values and
// Pattern supply data that stays unchanged, while each iteration works on a fresh copy or a fresh
// index made with the clock paused. Without that renewal, a sort's second iteration would start
// from already sorted input.
constexpr int kCount = 10000000;

// The same pseudo-random values for every benchmark.
const std::vector<double>& Values() {
    // Generated on the first call and shared afterwards. The callers make that first call either
    // before their loop or while timing is paused, so generation is not measured.
    static const std::vector<double> values = [] {
        std::vector<double> v(kCount);
        // The xorshift state must start nonzero, because zero would reproduce itself forever.
        uint64_t state = 88172645463325252ULL;
        for (double& x : v) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            // The shift keeps the upper 53 bits, which a double holds exactly, and the factor is
            // 2^-53, so the values lie in [0, 1).
            x = static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
        }
        return v;
    }();
    return values;
}

std::vector<int> Identity() {
    std::vector<int> index(kCount);
    for (int i = 0; i < kCount; ++i) index[i] = i;
    return index;
}

void BM_MedianOfIndexed(benchmark::State& state) {
    const std::vector<double>& data = Values();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<int> index = Identity();
        state.ResumeTiming();
        benchmark::DoNotOptimize(MedianOfIndexed(kCount, index.data(), data.data(), false));
    }
}

void BM_MedianNthElement(benchmark::State& state) {
    const std::vector<double>& data = Values();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<int> index = Identity();
        state.ResumeTiming();
        auto less = [&](int a, int b) { return data[a] < data[b]; };
        // The count is even, so the median averages two middle elements. This position is the
        // upper one: with 4 values it would be offset 2, the third smallest.
        auto middle = index.begin() + kCount / 2;
        std::nth_element(index.begin(), middle, index.end(), less);
        double upper = data[*middle];
        // After nth_element nothing before the middle exceeds it, so the largest element of that
        // unsorted left part is the lower middle value.
        double lower = data[*std::max_element(index.begin(), middle, less)];
        benchmark::DoNotOptimize((lower + upper) / 2);
    }
}

void BM_QuantileOfDoubles(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<double> values = Values();
        state.ResumeTiming();
        benchmark::DoNotOptimize(QuantileOfDoubles(kCount, values.data(), 0.9, kQuantileGumbel, false, nullptr));
    }
}

void BM_QuantileNthElement(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<double> values = Values();
        state.ResumeTiming();
        // Here r is about 8999999.1, so the result takes roughly 0.9 of the element at offset
        // 8999999 and 0.1 of the next one.
        double r = (kCount - 1) * 0.9;  // the same 0-based rank
        auto at = values.begin() + static_cast<long>(r);
        std::nth_element(values.begin(), at, values.end());
        double low = *at;
        // The elements after the chosen position are unsorted but none is smaller than it, so
        // their minimum is the next order statistic. The range is not empty because the rank lies
        // below the last offset.
        double high = *std::min_element(at + 1, values.end());
        double f = r - static_cast<long>(r);
        benchmark::DoNotOptimize((1 - f) * low + f * high);
    }
}

void BM_SortDoubles(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<double> values = Values();
        state.ResumeTiming();
        SortDoubles(kCount, values.data(), false);
        benchmark::DoNotOptimize(values.data());
    }
}

void BM_StdSort(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<double> values = Values();
        state.ResumeTiming();
        std::sort(values.begin(), values.end());
        benchmark::DoNotOptimize(values.data());
    }
}

// The adversarial inputs of 10^7 values.
enum PatternCode { kSorted = 0, kReversed = 1, kOrganPipe = 2, kAllEqual = 3 };

std::vector<double> Pattern(int code) {
    std::vector<double> v(kCount);
    for (int i = 0; i < kCount; ++i) {
        switch (code) {
        case kSorted: v[i] = i; break;
        case kReversed: v[i] = kCount - i; break;
        // Rises to the middle and falls again; with a count of 10 the values would be 0 1 2 3 4 5
        // 4 3 2 1.
        case kOrganPipe: v[i] = i < kCount / 2 ? i : kCount - i; break;
        default: v[i] = 1.0; break;
        }
    }
    return v;
}

void BM_SortPattern(benchmark::State& state, int code) {
    const std::vector<double> pattern = Pattern(code);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<double> values = pattern;
        state.ResumeTiming();
        SortDoubles(kCount, values.data(), false);
        benchmark::DoNotOptimize(values.data());
    }
}

void BM_SortIndexPattern(benchmark::State& state, int code) {
    const std::vector<double> pattern = Pattern(code);
    for (auto _ : state) {
        state.PauseTiming();
        // Only the index needs renewing here, since the values are const and the sort reorders
        // positions instead.
        std::vector<int> index = Identity();
        state.ResumeTiming();
        SortIndexByDouble(kCount, index.data(), pattern.data(), false);
        benchmark::DoNotOptimize(index.data());
    }
}

BENCHMARK(BM_MedianOfIndexed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MedianNthElement)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuantileOfDoubles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuantileNthElement)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortDoubles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdSort)->Unit(benchmark::kMillisecond);
// The second argument becomes the suffix of the reported benchmark name and the third is passed on
// as the pattern code.
BENCHMARK_CAPTURE(BM_SortPattern, sorted, kSorted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortPattern, reversed, kReversed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortPattern, organ_pipe, kOrganPipe)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortPattern, all_equal, kAllEqual)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortIndexPattern, sorted, kSorted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortIndexPattern, reversed, kReversed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortIndexPattern, organ_pipe, kOrganPipe)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortIndexPattern, all_equal, kAllEqual)->Unit(benchmark::kMillisecond);

}  // namespace
