// Times the sample operations that every data loop meets over a page of
// 10^7 observations: reading inclusion through IsIncluded and through the
// mask pointer, building masks (ranges, unions, bounds), and setting a
// sample from text with pairs and with an IF condition evaluated per
// observation through the condition hook.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/objects/view_object.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/samples/sample.h"
#include "data/samples/formula_evaluation_access.h"
#include "data/samples/sample_page_access.h"

namespace {

constexpr int kCount = 10000000;

// One undated page of kCount observations behind the sample page hook.
struct BenchPage {
    BenchPage() {
        vsample range;
        structure = std::make_unique<SampleStructure>(range.frequency, range.calendar, kCount);
        DataPageAccess access;
        access.Structure = [](viewObject*) -> const SampleStructure* { return Instance().structure.get(); };
        RegisterDataPageAccess(access);
    }
    static BenchPage& Instance() {
        static BenchPage page;
        return page;
    }
    viewObject* Page() { return &store; }
    viewObject store;  // the page's identity
    std::unique_ptr<SampleStructure> structure;
};

// A sample whose every third observation is excluded.
std::unique_ptr<sample> Striped() {
    auto s = std::make_unique<sample>(BenchPage::Instance().Page(), -1, nullptr);
    for (int i = 0; i < kCount; i += 3) s->Mask()[i] = 0;
    s->UpdateBounds();
    return s;
}

void BM_IsIncludedVirtual(benchmark::State& state) {
    auto s = Striped();
    const vsample& range = *s;
    for (auto _ : state) {
        long long n = 0;
        for (int i = range.first; i <= range.last; ++i) n += range.IsIncluded(i);
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_MaskPointerWalk(benchmark::State& state) {
    auto s = Striped();
    const vsample& range = *s;
    for (auto _ : state) {
        const unsigned char* mask = range.GetMask(range.first);
        long long n = 0;
        for (int i = 0; i <= range.last - range.first; ++i) n += mask[i];
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_SetRangeAndUpdateBounds(benchmark::State& state) {
    sample s(BenchPage::Instance().Page(), -1, nullptr);
    for (auto _ : state) {
        s.SetRange(5, kCount - 6);
        benchmark::DoNotOptimize(s.included);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_UnionOfTwoMasks(benchmark::State& state) {
    auto a = Striped();
    sample b(BenchPage::Instance().Page(), -1, nullptr);
    b.SetRange(0, kCount / 2);
    sample target(BenchPage::Instance().Page(), -1, nullptr);
    for (auto _ : state) {
        target.UnionOfMasks({a.get(), &b});
        benchmark::DoNotOptimize(target.included);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_SetFromTextPairs(benchmark::State& state) {
    sample s(BenchPage::Instance().Page(), -1, nullptr);
    for (auto _ : state) {
        s.SetFromText("@FIRST+2 1000000 2000000 5000000 5000010 @LAST-2", 0, true);
        benchmark::DoNotOptimize(s.included);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// The condition hook with a condition that includes every other
// observation: the time of the sample's side of an IF, one call per
// included observation.
void BM_SetFromTextWithCondition(benchmark::State& state) {
    FormulaEvaluationAccess previous = GetFormulaEvaluationAccess();
    FormulaEvaluationAccess access = previous;
    static int handle;
    access.Compile = [](const char*, const char*, vstring* normalized) -> void* {
        *normalized = "X>0";
        return &handle;
    };
    access.Evaluate = [](void*, int obs) { return (obs & 1) ? 1.0 : 0.0; };
    access.Release = [](void*) {};
    access.EvaluateInteger = nullptr;
    RegisterFormulaEvaluationAccess(access);
    sample s(BenchPage::Instance().Page(), -1, nullptr);
    for (auto _ : state) {
        s.SetFromText("@ALL IF X>0", 0, true);
        benchmark::DoNotOptimize(s.included);
    }
    RegisterFormulaEvaluationAccess(previous);
    state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_IsIncludedVirtual)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaskPointerWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetRangeAndUpdateBounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnionOfTwoMasks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetFromTextPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetFromTextWithCondition)->Unit(benchmark::kMillisecond);

}  // namespace
