// Times the match merge of 10^6 source rows onto 10^5 identifiers with a
// mean contraction (both sorted indexes built inside the timing) and the
// ranks of 10^7 values with average ties, with and without heavy ties.
// bench/match_rank_peers.py runs pandas on the same data in the same run:
// with OSTREL_BENCH_DATA naming its folder, the data are read from there
// (little-endian int64 and float64 files), else drawn here with the same
// shapes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/numbers/contraction.h"
#include "data/keys/key_index.h"
#include "data/keys/match_merge.h"
#include "data/keys/value_order.h"

namespace {

// Inputs are prepared once, on the first call of Merge() or RankValuesData(), and are reused
// without change by the benchmarks. Each holder tries the data folder first and falls back to a
// fixed-seed generator, so both roads give vectors of the same lengths. The merge benchmark builds
// its indexes and merges in every iteration; the two rank benchmarks pass their values to
// RankBody, which copies them before timing.
constexpr int kIdentifiers = 100000;
constexpr int kSourceRows = 1000000;
constexpr int kRankCount = 10000000;

// Loads exactly count raw elements in the machine's own byte order; anything further in the file
// is ignored. A null folder, a file that does not open or a short read gives false. After a short
// read, out is already resized and partly filled, so a caller must overwrite it before use.
template <class T>
bool ReadFile(const char* folder, const char* name, std::vector<T>& out, size_t count) {
    if (!folder) return false;
    const std::string path = std::string(folder) + "/" + name;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    out.resize(count);
    const size_t read = std::fread(out.data(), sizeof(T), count, file);
    std::fclose(file);
    return read == count;
}

// Advances the caller's state in place and returns it. The state must not start at zero, because
// shifts and exclusive-ors of zero give zero for ever.
uint64_t Next(uint64_t& state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

// The shift keeps the upper 53 bits, as many as a double holds exactly, and the factor is 2^-53.
// The largest result is (2^53 - 1)/2^53, so 1 is never returned.
double Uniform(uint64_t& state) { return static_cast<double>(Next(state) >> 11) * (1.0 / 9007199254740992.0); }

// Identifiers are held as doubles because KeyColumn is given pointers to doubles; those read as
// int64 are converted. sourceIds and values run in parallel, one pair for each source row.
struct MergeData {
    std::vector<double> destinationIds, sourceIds, values;
};

const MergeData& Merge() {
    static const MergeData data = [] {
        MergeData d;
        const char* folder = std::getenv("OSTREL_BENCH_DATA");
        std::vector<int64_t> ids, sourceIds;
        if (ReadFile(folder, "ids.i64", ids, kIdentifiers) && ReadFile(folder, "src_id.i64", sourceIds, kSourceRows) &&
            ReadFile(folder, "src_v.f64", d.values, kSourceRows)) {
            d.destinationIds.assign(ids.begin(), ids.end());
            d.sourceIds.assign(sourceIds.begin(), sourceIds.end());
            return d;
        }
        uint64_t state = 31337;
        d.destinationIds.resize(kIdentifiers);
        // The identifiers are distinct: 1000, 1007, 1014 and so on up to 700993.
        for (int i = 0; i < kIdentifiers; ++i) d.destinationIds[i] = 1000.0 + 7.0 * i;
        // Swapping each position with a random one at or below it shuffles the identifiers without
        // losing or repeating any, so the index builder does not receive sorted keys.
        for (int i = kIdentifiers - 1; i > 0; --i) std::swap(d.destinationIds[i], d.destinationIds[Next(state) % (i + 1)]);
        d.sourceIds.resize(kSourceRows);
        d.values.resize(kSourceRows);
        for (int i = 0; i < kSourceRows; ++i) {
            // Picking from the destination identifiers gives every source row a match, with about
            // 10 source rows to an identifier on average.
            d.sourceIds[i] = d.destinationIds[Next(state) % kIdentifiers];
            // A sum of uniforms stands in for a normal draw.
            double s = 0;
            // Twelve uniforms have mean 6 and variance 12 x 1/12 = 1, so subtracting 6 leaves mean
            // 0 and variance 1, within -6 to 6.
            for (int k = 0; k < 12; ++k) s += Uniform(state);
            d.values[i] = s - 6.0;
        }
        return d;
    }();
    return data;
}

const std::vector<double>& RankValuesData() {
    static const std::vector<double> values = [] {
        std::vector<double> v;
        if (ReadFile(std::getenv("OSTREL_BENCH_DATA"), "rank.f64", v, kRankCount)) return v;
        v.resize(kRankCount);
        uint64_t state = 88172645463325252ULL;
        for (double& x : v) x = Uniform(state);
        return v;
    }();
    return values;
}

void BM_MatchMergeMean(benchmark::State& state) {
    const MergeData& data = Merge();
    std::vector<double> result(kIdentifiers);
    KeyColumn destinationKey, sourceKey;
    destinationKey.values = data.destinationIds.data();
    sourceKey.values = data.sourceIds.data();
    for (auto _ : state) {
        // New index objects in each iteration keep one pass from reusing the sorting work of the
        // one before.
        KeyIndex destinationIndex, sourceIndex;
        BuildMatchIndex(destinationIndex, kIdentifiers, &destinationKey, 1, nullptr);
        BuildMatchIndex(sourceIndex, kSourceRows, &sourceKey, 1, nullptr);
        MatchRequest request;
        // The request holds pointers to the keys and indexes, which must therefore live until
        // MatchByKeys returns.
        request.source = {kSourceRows, &sourceKey, &sourceIndex};
        request.destination = {kIdentifiers, &destinationKey, &destinationIndex};
        request.keyCount = 1;
        // The field takes a non-const pointer, but these values are shared by all iterations and
        // must stay unchanged for every pass to do the same work.
        request.sourceValues.values = const_cast<double*>(data.values.data());
        request.destinationValues.values = result.data();
        request.method = kContractMean;
        int matched = 0;
        MatchByKeys(request, &matched);
        benchmark::DoNotOptimize(result.data());
    }
}

void RankBody(benchmark::State& state, const std::vector<double>& source) {
    RealVector values, ranks;
    values.Allocate(kRankCount);
    ranks.Allocate(kRankCount);
    // The copy into a RealVector is made before the loop, so only the ranking is timed.
    for (int i = 0; i < kRankCount; ++i) values[i] = source[i];
    for (auto _ : state) {
        benchmark::DoNotOptimize(RankValues(ranks, values, nullptr, kRankTieAverage, false, nullptr));
    }
}

void BM_RankAverage(benchmark::State& state) { RankBody(state, RankValuesData()); }

void BM_RankAverageTies(benchmark::State& state) {
    std::vector<double> tied(RankValuesData());
    // Works on a copy, so the shared values stay untied for BM_RankAverage. Drawn values collapse
    // to the 1000 integers 0 to 999, about 10^4 ties each; 0.1234 becomes 123.
    for (double& x : tied) x = std::floor(x * 1000.0);
    RankBody(state, tied);
}

}  // namespace

BENCHMARK(BM_MatchMergeMean)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankAverage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankAverageTies)->Unit(benchmark::kMillisecond);
