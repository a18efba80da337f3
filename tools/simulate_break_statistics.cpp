// Simulates the asymptotic null distributions of the unknown-breakpoint
// statistics (maximum, exponential average and plain average of the
// chi-square form of the Chow statistic over the trimmed middle of the
// sample) and writes their upper-tail quantiles, one line per statistic,
// number of restrictions m = 1..40 and trimming pi_b = 0.51 - 0.02 b,
// b = 1..25. tools/fit_break_pvalue_tables.py turns the quantiles into the
// response-surface coefficients the p-value evaluators use.
//
// Under no break the statistic at the fraction r of the sample tends to
//   Q_m(r) = sum over i = 1..m of B_i(r)^2 / (r (1 - r)),
// B_i independent standard Brownian bridges. Each replication draws 40
// random walks of G Gaussian steps, turns them into bridges on the grid
// r = j / G and accumulates Q_m over i, so one replication serves every m.
// Over the grid points with pi <= r <= 1 - pi:
//   Sup = max Q_m,  Exp = log(mean exp(Q_m / 2)),  Ave = mean Q_m.
// The ranges of the 25 trimmings are nested around r = 1/2 and are read in
// one pass outwards from the middle.
//
// The grid is that of a sample of G observations: the statistics of a
// sample are themselves maxima and averages over a discrete set of
// candidates, and the critical values in the literature (Andrews 1993,
// for one) are those of such grids rather than of the continuous limit,
// whose maximum lies higher by a term of order 1 / sqrt(G) (at G = 4,000
// extrapolated to the limit the 5% point of the maximum for m = 1 at 15%
// trimming moves from 8.68 to 8.86).
//
// Build and run (about ten minutes on three busy cores, 1.2 GB):
//   g++ -O2 -std=c++20 -pthread tools/simulate_break_statistics.cpp -o /tmp/simulate_break_statistics
//   /tmp/simulate_break_statistics /tmp/break_quantiles.txt [replications] [steps] [threads]
// Defaults: 100,000 replications, G = 2,000 steps, 3 threads. Replication
// r draws from its own stream, seeded from the committed seed and r, so
// the result does not depend on the number of threads.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr std::uint64_t kSeed = 19970401;
constexpr int kMaxM = 40;
constexpr int kRecords = 25;

// xoshiro256** seeded by splitmix64, with Marsaglia's polar normals.
struct Generator {
    std::uint64_t s[4];
    bool hasSpare = false;
    double spare = 0;
    explicit Generator(std::uint64_t seed) {
        for (auto& word : s) {
            seed += 0x9e3779b97f4a7c15ULL;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            word = z ^ (z >> 31);
        }
    }
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    double Normal() {
        if (hasSpare) {
            hasSpare = false;
            return spare;
        }
        double u, v, q;
        do {
            u = 2 * Uniform() - 1;
            v = 2 * Uniform() - 1;
            q = u * u + v * v;
        } while (q >= 1 || q == 0);
        const double f = std::sqrt(-2 * std::log(q) / q);
        spare = v * f;
        hasSpare = true;
        return u * f;
    }
};

// The statistics of one replication: out[kind][(m - 1) * 25 + (b - 1)],
// kinds 0 Sup, 1 Exp, 2 Ave.
void Replicate(std::uint64_t rep, int steps, std::vector<double>& q, std::vector<double>& walk,
               std::vector<float> (&out)[3]) {
    Generator g(kSeed ^ (rep * 0x9e3779b97f4a7c15ULL + 1));
    const int middle = steps / 2;
    // Grid index range of trimming b: [lo_b, G - lo_b] with lo_b = pi_b G.
    auto lo = [&](int b) { return static_cast<int>(std::lround((0.51 - 0.02 * b) * steps)); };
    const int first = lo(kRecords), last = steps - first;
    q.assign(static_cast<size_t>(steps + 1), 0.0);
    walk.resize(static_cast<size_t>(steps + 1));
    const double scale = 1 / std::sqrt(static_cast<double>(steps));
    for (int m = 1; m <= kMaxM; ++m) {
        walk[0] = 0;
        for (int j = 1; j <= steps; ++j) walk[j] = walk[j - 1] + scale * g.Normal();
        const double end = walk[steps];
        for (int j = first; j <= last; ++j) {
            const double r = static_cast<double>(j) / steps;
            const double bridge = walk[j] - r * end;
            q[j] += bridge * bridge / (r * (1 - r));
        }
        // Outwards from the middle: the point r = 1/2, then pairs j, G - j.
        double top = q[middle], sum = q[middle], sumExp = std::exp(q[middle] / 2);
        int count = 1;
        int b = 1;
        for (int j = middle - 1; j >= first && b <= kRecords; --j) {
            for (int side : {j, steps - j}) {
                top = std::max(top, q[side]);
                sum += q[side];
                sumExp += std::exp(q[side] / 2);
                ++count;
            }
            while (b <= kRecords && j == lo(b)) {
                const size_t cell = static_cast<size_t>((m - 1) * kRecords + (b - 1));
                out[0][cell] = static_cast<float>(top);
                out[1][cell] = static_cast<float>(std::log(sumExp / count));
                out[2][cell] = static_cast<float>(sum / count);
                ++b;
            }
        }
    }
}

// The upper-tail quantile of sorted draws: a fraction p lies above it.
double UpperQuantile(const float* sorted, long count, double p) {
    const double position = (1 - p) * (count - 1);
    const long i = static_cast<long>(position);
    const double frac = position - i;
    return i + 1 < count ? sorted[i] * (1 - frac) + sorted[i + 1] * frac : sorted[i];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT [replications] [steps] [threads]\n", argv[0]);
        return 2;
    }
    const long reps = argc > 2 ? std::atol(argv[2]) : 100000;
    const int steps = argc > 3 ? std::atoi(argv[3]) : 2000;
    const int threads = argc > 4 ? std::atoi(argv[4]) : 3;
    if (reps < 100 || steps < 100 || steps % 100 != 0 || threads < 1) {
        std::fprintf(stderr, "replications >= 100, steps a multiple of 100, threads >= 1\n");
        return 2;
    }
    constexpr int kCells = kMaxM * kRecords;
    // values[kind][cell * reps + rep]
    std::vector<std::vector<float>> values(3, std::vector<float>(static_cast<size_t>(kCells) * reps));
    std::atomic<long> next{0};
    auto work = [&]() {
        std::vector<double> q, walk;
        std::vector<float> one[3];
        for (auto& o : one) o.resize(kCells);
        // Blocks of consecutive replications, so that threads do not share
        // the cache lines they write.
        constexpr long kBlock = 256;
        for (long start; (start = next.fetch_add(kBlock)) < reps;)
            for (long rep = start; rep < std::min(reps, start + kBlock); ++rep) {
                Replicate(static_cast<std::uint64_t>(rep), steps, q, walk, one);
                for (int k = 0; k < 3; ++k)
                    for (int c = 0; c < kCells; ++c) values[k][static_cast<size_t>(c) * reps + rep] = one[k][c];
            }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) pool.emplace_back(work);
    for (auto& t : pool) t.join();

    // Upper-tail probabilities at which the quantiles are written.
    std::vector<double> levels;
    for (double p : {0.001, 0.002, 0.003, 0.005, 0.0075}) levels.push_back(p);
    for (int i = 1; i <= 10; ++i) levels.push_back(0.01 * i);
    for (int i = 3; i <= 19; ++i) levels.push_back(0.05 * i);
    for (double p : {0.96, 0.97, 0.98, 0.99, 0.995, 0.999}) levels.push_back(p);

    std::FILE* f = std::fopen(argv[1], "w");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(f, "# replications %ld steps %d seed %llu\n", reps, steps, static_cast<unsigned long long>(kSeed));
    std::fprintf(f, "levels");
    for (double p : levels) std::fprintf(f, " %.4g", p);
    std::fprintf(f, "\n");
    const char* names[3] = {"sup", "exp", "ave"};
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < kCells; ++c) {
            float* begin = values[k].data() + static_cast<size_t>(c) * reps;
            std::sort(begin, begin + reps);
            std::fprintf(f, "%s %d %d", names[k], c / kRecords + 1, c % kRecords + 1);
            for (double p : levels) std::fprintf(f, " %.7g", UpperQuantile(begin, reps, p));
            std::fprintf(f, "\n");
        }
    std::fclose(f);
    return 0;
}
