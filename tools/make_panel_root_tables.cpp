// Writes the simulated adjustment tables of the panel unit-root tests: the
// mean and standard-deviation adjustments of the pooled Levin-Lin-Chu
// t-statistic, the mean and variance of an individual augmented
// Dickey-Fuller t-statistic by sample size and lag (for the Im-Pesaran-Shin
// W statistic), and the 1%, 5% and 10% quantiles of the Im-Pesaran-Shin
// t-bar, each with its Monte Carlo standard error. These are our own
// simulations of the papers' designs, not the published tables.
//
// Build and run (about 20 minutes on three busy cores):
//   g++ -O2 -std=c++20 -pthread tools/make_panel_root_tables.cpp -o /tmp/make_panel_root_tables
//   /tmp/make_panel_root_tables estimation/panel/unit_root/panel_root_tables.inc [replications] [threads]
// (default 100,000 replications, 3 threads; the result does not depend on
// the number of threads: every table cell draws from its own stream,
// seeded from the committed seed and the cell's position).
//
// Designs, every series a driftless Gaussian random walk with unit shocks:
// - Levin-Lin-Chu, for T~ observations of the regression: the difference
//   dy and the lagged level y(-1) are each regressed on the deterministic
//   terms (none; constant; constant and trend) giving e and v; with
//   s2 = SSR(e on v) / T~, Y = e'v / s2 and X = v'v / s2, the mean
//   adjustment is E(Y) / T~ and the standard-deviation adjustment
//   sqrt(Var(Y) / E(X)), so that (sum Y - N T~ mu) / (sig sqrt(sum X)) is
//   standard normal as N grows.
// - Im-Pesaran-Shin moments: the t-statistic of y(-1) in the regression of
//   dy on y(-1), p lagged differences and the deterministic terms over T
//   observations; E(t) and Var(t) for p = 0..8 where the regression has
//   at least 3 degrees of freedom (T = 5: lag 0 only; T = 10: lags up to
//   4; T = 15: up to 5), the last available value repeated to the right.
// - t-bar: the mean of N independent lag-0 t-statistics over T
//   observations, its 1%, 5% and 10% quantiles.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::uint64_t kSeed = 20021103;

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

// The 2 x 2 Schur complement of the leading n - 2 rows of the symmetric
// moment matrix M (order n, row-major): the cross products of the last two
// columns after the first n - 2 are partialled out. False when a pivot
// vanishes.
bool TrailingSchur(std::vector<double>& M, int n, double out[3]) {
    for (int k = 0; k < n - 2; ++k) {
        const double pivot = M[k * n + k];
        if (!(pivot > 1e-12)) return false;
        for (int i = k + 1; i < n; ++i) {
            const double f = M[i * n + k] / pivot;
            if (f == 0) continue;
            for (int j = k + 1; j <= i; ++j) M[i * n + j] -= f * M[j * n + k];
        }
        for (int i = k + 1; i < n; ++i)
            for (int j = k + 1; j < i; ++j) M[j * n + i] = M[i * n + j];
    }
    out[0] = M[(n - 2) * n + (n - 2)];
    out[1] = M[(n - 1) * n + (n - 2)];
    out[2] = M[(n - 1) * n + (n - 1)];
    return true;
}

// Moments of the columns [deterministic terms, lagged differences 1..p,
// y(-1), dy] over the last T observations of the walk y[0..length-1].
void Moments(const std::vector<double>& y, int T, int p, int terms, std::vector<double>& M, int& n) {
    n = terms + p + 2;
    M.assign(static_cast<size_t>(n) * n, 0.0);
    const int length = static_cast<int>(y.size());
    std::vector<double> z(static_cast<size_t>(n));
    for (int r = 0; r < T; ++r) {
        const int t = length - T + r;
        int c = 0;
        if (terms >= 1) z[c++] = 1;
        if (terms >= 2) z[c++] = r;
        for (int j = 1; j <= p; ++j) z[c++] = y[t - j] - y[t - j - 1];
        z[c++] = y[t - 1];
        z[c++] = y[t] - y[t - 1];
        for (int i = 0; i < n; ++i)
            for (int j = 0; j <= i; ++j) M[i * n + j] += z[i] * z[j];
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < i; ++j) M[j * n + i] = M[i * n + j];
}

void Walk(Generator& g, int length, std::vector<double>& y) {
    y.resize(static_cast<size_t>(length));
    y[0] = 0;
    for (int t = 1; t < length; ++t) y[t] = y[t - 1] + g.Normal();
}

// The t-statistic of y(-1); NA without 3 degrees of freedom.
double AdfT(const std::vector<double>& y, int T, int p, int terms, std::vector<double>& M) {
    int n = 0;
    Moments(y, T, p, terms, M, n);
    double s[3];
    if (!TrailingSchur(M, n, s) || !(s[0] > 0)) return NAN;
    const int k = terms + p + 1;
    const double ssr = s[2] - s[1] * s[1] / s[0];
    const double s2 = ssr / (T - k);
    return (s[1] / s[0]) / std::sqrt(s2 / s[0]);
}

const int kLlcT[] = {25, 30, 35, 40, 45, 50, 60, 70, 80, 90, 100, 250};
const int kIpsT[] = {5, 10, 15, 20, 25, 30, 40, 50, 60, 70, 100};
const int kTbarN[] = {5, 7, 10, 15, 20, 25, 50, 100};
constexpr int kLlcRows = 12, kIpsRows = 11, kTbarRows = 8, kLags = 9;

int MaxIpsLag(int T) { return T <= 5 ? 0 : T <= 10 ? 4 : T <= 15 ? 5 : 8; }

struct Results {
    double llcMean[kLlcRows][3], llcSd[kLlcRows][3], llcMeanSe[kLlcRows][3], llcSdSe[kLlcRows][3];
    double ipsMean[2][kIpsRows][kLags], ipsVar[2][kIpsRows][kLags];
    double ipsMeanSe[2][kIpsRows][kLags], ipsVarSe[2][kIpsRows][kLags];
    double tbar[2][3][kTbarRows][kIpsRows], tbarSe[2][3][kTbarRows][kIpsRows];
};

std::uint64_t CellSeed(int table, int a, int b) {
    return kSeed * 1000003ULL + static_cast<std::uint64_t>(table) * 1000ULL * 1000ULL +
           static_cast<std::uint64_t>(a) * 1000ULL + static_cast<std::uint64_t>(b);
}

void RunLlc(Results& out, int row, int terms, long reps) {
    Generator g(CellSeed(1, row, terms));
    const int T = kLlcT[row];
    const int K = static_cast<int>(3.21 * std::cbrt(static_cast<double>(T)));
    std::vector<double> y, M, w(static_cast<size_t>(T));
    // Sums by batch, so that the standard errors of the two ratios come
    // from the spread of the batch estimates.
    constexpr int kBatches = 20;
    double batchMean[kBatches], batchSd[kBatches];
    double all[6] = {};  // Y, s, Y^2, s^2, Y s, X
    long allCount = 0;
    const long perBatch = reps / kBatches;
    for (int b = 0; b < kBatches; ++b) {
        double sums[6] = {};
        long count = 0;
        for (long r = 0; r < perBatch; ++r) {
            Walk(g, T + 1, y);
            int n = 0;
            Moments(y, T, 0, terms, M, n);
            double s[3];
            if (!TrailingSchur(M, n, s) || !(s[0] > 0)) continue;
            const double ssr = s[2] - s[1] * s[1] / s[0];
            const double s2 = ssr / T;
            const double Y = s[1] / s2, X = s[0] / s2;
            // The long-run variance of the difference (demeaned when the
            // level has a trend, whose difference is a drift), Bartlett
            // kernel with K = 3.21 T^(1/3) lags.
            double mean = 0;
            for (int r2 = 0; r2 < T; ++r2) {
                w[r2] = y[r2 + 1] - y[r2];
                mean += w[r2];
            }
            mean /= T;
            if (terms == 2)
                for (int r2 = 0; r2 < T; ++r2) w[r2] -= mean;
            double lr = 0;
            for (int r2 = 0; r2 < T; ++r2) lr += w[r2] * w[r2];
            for (int j = 1; j <= K; ++j) {
                double c = 0;
                for (int r2 = j; r2 < T; ++r2) c += w[r2] * w[r2 - j];
                lr += 2 * (1 - j / (K + 1.0)) * c;
            }
            lr /= T;
            const double ratio = lr > 0 ? std::sqrt(lr / s2) : 0;
            const double v[6] = {Y, ratio, Y * Y, ratio * ratio, Y * ratio, X};
            for (int i = 0; i < 6; ++i) sums[i] += v[i];
            ++count;
        }
        auto estimate = [T](const double* sum, long count, double* mu, double* sd) {
            const double R = static_cast<double>(count);
            const double eY = sum[0] / R, eS = sum[1] / R, eYY = sum[2] / R, eSS = sum[3] / R, eYS = sum[4] / R,
                         eX = sum[5] / R;
            *mu = eY / (T * eS);
            const double c = T * *mu;
            const double variance = (eYY - eY * eY) - 2 * c * (eYS - eY * eS) + c * c * (eSS - eS * eS);
            *sd = std::sqrt(variance / eX);
        };
        estimate(sums, count, &batchMean[b], &batchSd[b]);
        for (int i = 0; i < 6; ++i) all[i] += sums[i];
        allCount += count;
    }
    double mu = 0, sd = 0;
    const double R = static_cast<double>(allCount);
    {
        const double eY = all[0] / R, eS = all[1] / R, eYY = all[2] / R, eSS = all[3] / R, eYS = all[4] / R,
                     eX = all[5] / R;
        mu = eY / (T * eS);
        const double c = T * mu;
        sd = std::sqrt(((eYY - eY * eY) - 2 * c * (eYS - eY * eS) + c * c * (eSS - eS * eS)) / eX);
    }
    double vm = 0, vs = 0;
    for (int b = 0; b < kBatches; ++b) {
        vm += (batchMean[b] - mu) * (batchMean[b] - mu);
        vs += (batchSd[b] - sd) * (batchSd[b] - sd);
    }
    out.llcMean[row][terms] = mu;
    out.llcSd[row][terms] = sd;
    out.llcMeanSe[row][terms] = std::sqrt(vm / (kBatches - 1) / kBatches);
    out.llcSdSe[row][terms] = std::sqrt(vs / (kBatches - 1) / kBatches);
}

void RunIpsMoments(Results& out, int trend, int row, long reps) {
    Generator g(CellSeed(2, trend, row));
    const int T = kIpsT[row];
    const int terms = trend ? 2 : 1;
    const int top = MaxIpsLag(T);
    std::vector<double> y, M;
    double sum[kLags] = {}, sum2[kLags] = {}, sum3[kLags] = {}, sum4[kLags] = {};
    long used[kLags] = {};
    for (long r = 0; r < reps; ++r) {
        Walk(g, T + kLags + 1, y);
        for (int p = 0; p <= top; ++p) {
            const double t = AdfT(y, T, p, terms, M);
            if (std::isnan(t)) continue;
            sum[p] += t;
            sum2[p] += t * t;
            sum3[p] += t * t * t;
            sum4[p] += t * t * t * t;
            ++used[p];
        }
    }
    for (int p = 0; p < kLags; ++p) {
        const int q = std::min(p, top);
        const double R = static_cast<double>(used[q]);
        const double m = sum[q] / R;
        const double e2 = sum2[q] / R, e3 = sum3[q] / R, e4 = sum4[q] / R;
        const double v = e2 - m * m;
        const double c4 = e4 - 4 * m * e3 + 6 * m * m * e2 - 3 * m * m * m * m;
        out.ipsMean[trend][row][p] = m;
        out.ipsVar[trend][row][p] = v * R / (R - 1);
        out.ipsMeanSe[trend][row][p] = std::sqrt(v / R);
        out.ipsVarSe[trend][row][p] = std::sqrt(std::max(c4 - v * v, 0.0) / R);
    }
}

void RunTbar(Results& out, int trend, int col, long reps) {
    Generator g(CellSeed(3, trend, col));
    const int T = kIpsT[col];
    const int terms = trend ? 2 : 1;
    const int nMax = kTbarN[kTbarRows - 1];
    std::vector<double> y, M;
    std::vector<std::vector<double>> draws(kTbarRows, std::vector<double>(static_cast<size_t>(reps)));
    for (long r = 0; r < reps; ++r) {
        double running = 0;
        int next = 0;
        for (int i = 1; i <= nMax; ++i) {
            Walk(g, T + 1, y);
            double t = AdfT(y, T, 0, terms, M);
            if (std::isnan(t)) t = 0;
            running += t;
            if (i == kTbarN[next]) {
                draws[next][r] = running / i;
                ++next;
            }
        }
    }
    const double levels[3] = {0.01, 0.05, 0.10};
    for (int n = 0; n < kTbarRows; ++n) {
        std::vector<double>& d = draws[n];
        std::sort(d.begin(), d.end());
        const double R = static_cast<double>(reps);
        for (int l = 0; l < 3; ++l) {
            const double p = levels[l];
            auto at = [&](double prob) {
                const double pos = prob * (R - 1);
                const long lo = static_cast<long>(std::floor(pos));
                const double w = pos - lo;
                return d[lo] * (1 - w) + d[std::min(lo + 1, reps - 1)] * w;
            };
            out.tbar[trend][l][n][col] = at(p);
            const double h = 0.005;
            const double density = (2 * h) / (at(p + h) - at(p - h));
            out.tbarSe[trend][l][n][col] = std::sqrt(p * (1 - p) / R) / density;
        }
    }
}

std::uint64_t Fnv(std::uint64_t h, double x) {
    // The value rounded to the printed digits, so that the checksum is
    // that of the text a reader sees.
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", x);
    for (const char* c = text; *c; ++c) {
        h ^= static_cast<unsigned char>(*c);
        h *= 1099511628211ULL;
    }
    return h;
}

void PrintArray(FILE* f, const char* name, const char* shape, const double* values, int count, int perLine,
                std::uint64_t& checksum) {
    std::fprintf(f, "const double %s%s = {", name, shape);
    for (int i = 0; i < count; ++i) {
        if (i % perLine == 0) std::fprintf(f, "\n   ");
        std::fprintf(f, " %.6f,", values[i]);
        checksum = Fnv(checksum, values[i]);
    }
    std::fprintf(f, "\n};\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s output.inc [replications] [threads]\n", argv[0]);
        return 2;
    }
    const long reps = argc > 2 ? std::atol(argv[2]) : 100000;
    const int threads = argc > 3 ? std::atoi(argv[3]) : 3;
    static Results results;
    // The tasks, longest first, shared by the threads.
    struct Task {
        int kind, a, b;
    };
    std::vector<Task> tasks;
    for (int trend = 1; trend >= 0; --trend)
        for (int row = kIpsRows - 1; row >= 0; --row) tasks.push_back({2, trend, row});
    for (int trend = 1; trend >= 0; --trend)
        for (int col = kIpsRows - 1; col >= 0; --col) tasks.push_back({3, trend, col});
    for (int row = kLlcRows - 1; row >= 0; --row)
        for (int terms = 0; terms < 3; ++terms) tasks.push_back({1, row, terms});
    std::atomic<size_t> next{0};
    auto work = [&]() {
        for (size_t i; (i = next.fetch_add(1)) < tasks.size();) {
            const Task& task = tasks[i];
            if (task.kind == 1) RunLlc(results, task.a, task.b, reps);
            if (task.kind == 2) RunIpsMoments(results, task.a, task.b, reps);
            if (task.kind == 3) RunTbar(results, task.a, task.b, reps);
            std::fprintf(stderr, "task %zu of %zu done\n", i + 1, tasks.size());
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) pool.emplace_back(work);
    for (auto& thread : pool) thread.join();

    FILE* f = std::fopen(argv[1], "w");
    if (!f) return 1;
    std::fprintf(f, "// Generated by tools/make_panel_root_tables.cpp (%ld replications, seed %llu); do not edit.\n",
                 reps, static_cast<unsigned long long>(kSeed));
    std::fprintf(f, "// Simulated adjustment tables of the panel unit-root tests with their Monte Carlo\n"
                    "// standard errors (the designs are described in the generator).\n");
    std::fprintf(f, "constexpr long kPanelRootTableReplications = %ld;\n", reps);
    std::uint64_t checksum = 1469598103934665603ULL;
    PrintArray(f, "kLlcMeanSim", "[12][3]", &results.llcMean[0][0], kLlcRows * 3, 3, checksum);
    PrintArray(f, "kLlcSdSim", "[12][3]", &results.llcSd[0][0], kLlcRows * 3, 3, checksum);
    PrintArray(f, "kIpsMeanSim", "[2][11][9]", &results.ipsMean[0][0][0], 2 * kIpsRows * kLags, kLags, checksum);
    PrintArray(f, "kIpsVarSim", "[2][11][9]", &results.ipsVar[0][0][0], 2 * kIpsRows * kLags, kLags, checksum);
    PrintArray(f, "kIpsTbarSim", "[2][3][8][11]", &results.tbar[0][0][0][0], 2 * 3 * kTbarRows * kIpsRows, kIpsRows,
               checksum);
    std::uint64_t errors = 1469598103934665603ULL;
    PrintArray(f, "kLlcMeanSe", "[12][3]", &results.llcMeanSe[0][0], kLlcRows * 3, 3, errors);
    PrintArray(f, "kLlcSdSe", "[12][3]", &results.llcSdSe[0][0], kLlcRows * 3, 3, errors);
    PrintArray(f, "kIpsMeanSe", "[2][11][9]", &results.ipsMeanSe[0][0][0], 2 * kIpsRows * kLags, kLags, errors);
    PrintArray(f, "kIpsVarSe", "[2][11][9]", &results.ipsVarSe[0][0][0], 2 * kIpsRows * kLags, kLags, errors);
    PrintArray(f, "kIpsTbarSe", "[2][3][8][11]", &results.tbarSe[0][0][0][0], 2 * 3 * kTbarRows * kIpsRows, kIpsRows,
               errors);
    std::fprintf(f, "// FNV-1a over the six-decimal texts of the five value tables, in order.\n");
    std::fprintf(f, "constexpr unsigned long long kPanelRootTableChecksum = %lluULL;\n",
                 static_cast<unsigned long long>(checksum));
    std::fclose(f);
    return 0;
}
