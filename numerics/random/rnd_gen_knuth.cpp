// Knuth's floating lagged-Fibonacci generator (TAOCP vol. 2, 3rd edition,
// section 3.6) with its two published seeding routines.
#include "numerics/random/rnd_gen_classes.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int KK = RndGenKnuthBase::kLongLag;
constexpr int LL = RndGenKnuthBase::kShortLag;
// Guaranteed separation between the streams of different seeds.
constexpr int TT = 70;
constexpr int kWork = KK + KK - 1;
// 2^-52, the spacing of the generated fractions.
constexpr double kUlp = (1.0 / (1L << 30)) / (1L << 22);

// (x + y) mod 1 for x, y in [0, 1): the sum lies in [0, 2), and taking 1
// off a sum of at least 1 is exact, so subtracting 1 or 0 by a select
// gives the truncation's result without the round trip through an integer
// (and without a branch, which the data would mispredict half the time).
inline double ModSum(double x, double y) {
    constexpr double kWholes[2] = {0.0, 1.0};
    const double sum = x + y;
    return sum - kWholes[sum >= 1.0];
}

// Four values of the recurrence at a time (the short lag, 37, exceeds
// four, so the values a step reads were all written before it), each the
// same subtraction of 1 or of 0 as ModSum.
using Lanes = double __attribute__((vector_size(32)));
using LaneMask = long long __attribute__((vector_size(32)));

// values[j] = values[j - 100] + values[j - 37] mod 1 for j in [100, n),
// made for the processors with 256-bit vectors and for the rest; the
// generator spends most of its time here, as a refill makes 1009 values of
// which 100 are used.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void Recur(double* values, int n) {
    int j = KK;
    const Lanes one = {1.0, 1.0, 1.0, 1.0};
    for (; j + 4 <= n; j += 4) {
        Lanes x, y;
        std::memcpy(&x, values + j - KK, sizeof x);
        std::memcpy(&y, values + j - LL, sizeof y);
        const Lanes sum = x + y;
        const LaneMask reaches = sum >= one;
        const Lanes next = sum - reinterpret_cast<Lanes>(reaches & reinterpret_cast<LaneMask>(one));
        std::memcpy(values + j, &next, sizeof next);
    }
    for (; j < n; ++j) values[j] = ModSum(values[j - KK], values[j - LL]);
}

// The 100 bootstrap values: the seed's bits shifted cyclically over 51 bits.
void Bootstrap(uint32_t seed, double* work) {
    double ss = 2.0 * kUlp * ((seed & 0x3FFFFFFF) + 2);
    for (int j = 0; j < KK; ++j) {
        work[j] = ss;
        ss += ss;
        if (ss >= 1.0) ss -= 1.0 - 2 * kUlp;
    }
}

// The state is the work array rotated by the short lag.
void TakeState(const double* work, double* state) {
    int j = 0;
    for (; j < LL; ++j) state[j + KK - LL] = work[j];
    for (; j < KK; ++j) state[j - LL] = work[j];
}

}  // namespace

void RndGenKnuthBase::RanfArray(double* values, int n) {
    std::copy_n(state_, KK, values);
    Recur(values, n);
    // The new state is the sequence's next 100 values, continued from the
    // last 100 written.
    double next[KK + KK];
    std::copy_n(values + n - KK, KK, next);
    Recur(next, KK + KK);
    std::copy_n(next + KK, KK, state_);
}

double RndGenKnuthBase::Refill() {
    // A generator used before any seeding starts from the default seed,
    // without the discarded values of Seed.
    if (readPosition_ == kNeverSeeded) Start(314159);
    RanfArray(buffer_, kBufferSize);
    buffer_[KK] = -1.0;
    readPosition_ = 1;
    return buffer_[0];
}

double RndGenKnuthBase::Uniform() {
    if (readPosition_ >= 0 && buffer_[readPosition_] >= 0) return buffer_[readPosition_++];
    return Refill();
}

void RndGenKnuthBase::Uniforms(double* out, int n) {
    // The buffer's unread run (up to the end marker at KK) is copied whole.
    for (int i = 0; i < n;) {
        if (readPosition_ >= 0 && readPosition_ < KK && buffer_[readPosition_] >= 0) {
            const int take = std::min(KK - readPosition_, n - i);
            std::copy_n(buffer_ + readPosition_, take, out + i);
            readPosition_ += take;
            i += take;
        } else {
            out[i++] = RndGenKnuthBase::Uniform();
        }
    }
}

void RndGenKnuthBase::Seed(uint32_t seed) {
    Start(seed);
    for (int discarded = 0; discarded < 253; ++discarded) Uniform();
    needPair = true;
}

// The first published seeding, which keeps the low-order bit of each work
// value in a companion array to decide the "odd" steps.
void RndGenKnuth::Start(uint32_t seed) {
    double u[kWork], ul[kWork];
    Bootstrap(seed, u);
    int j;
    for (j = 0; j < KK; ++j) ul[j] = 0.0;
    for (; j < kWork; ++j) u[j] = ul[j] = 0.0;
    u[1] += kUlp;  // make u[1] (and only u[1]) "odd"
    ul[1] = kUlp;
    uint32_t s = seed & 0x3FFFFFFF;
    int t = TT - 1;
    while (t) {
        for (j = KK - 1; j > 0; --j) {  // "square"
            ul[j + j] = ul[j];
            u[j + j] = u[j];
        }
        for (j = KK + KK - 2; j > KK - LL; j -= 2) {
            ul[KK + KK - 1 - j] = 0.0;
            u[KK + KK - 1 - j] = u[j] - ul[j];
        }
        for (j = KK + KK - 2; j >= KK; --j) {
            if (ul[j] != 0.0) {
                ul[j - (KK - LL)] = kUlp - ul[j - (KK - LL)];
                u[j - (KK - LL)] = ModSum(u[j - (KK - LL)], u[j]);
                ul[j - KK] = kUlp - ul[j - KK];
                u[j - KK] = ModSum(u[j - KK], u[j]);
            }
        }
        if (s & 1) {  // "multiply by z"
            for (j = KK; j > 0; --j) {
                ul[j] = ul[j - 1];
                u[j] = u[j - 1];
            }
            ul[0] = ul[KK];  // shift the buffer cyclically
            u[0] = u[KK];
            if (ul[KK] != 0.0) {
                ul[LL] = kUlp - ul[LL];
                u[LL] = ModSum(u[LL], u[KK]);
            }
        }
        if (s) s >>= 1;
        else --t;
    }
    TakeState(u, state_);
    readPosition_ = kStarted;
}

// The 2002 revision: no companion array, and ten warm-up rounds.
void RndGenKnuth02::Start(uint32_t seed) {
    double u[kWork];
    Bootstrap(seed, u);
    int j;
    for (j = KK; j < kWork; ++j) u[j] = 0.0;
    u[1] += kUlp;  // make u[1] (and only u[1]) "odd"
    uint32_t s = seed & 0x3FFFFFFF;
    int t = TT - 1;
    while (t) {
        for (j = KK - 1; j > 0; --j) {  // "square"
            u[j + j] = u[j];
            u[j + j - 1] = 0.0;
        }
        for (j = KK + KK - 2; j >= KK; --j) {
            u[j - (KK - LL)] = ModSum(u[j - (KK - LL)], u[j]);
            u[j - KK] = ModSum(u[j - KK], u[j]);
        }
        if (s & 1) {  // "multiply by z"
            for (j = KK; j > 0; --j) u[j] = u[j - 1];
            u[0] = u[KK];  // shift the buffer cyclically
            u[LL] = ModSum(u[LL], u[KK]);
        }
        if (s) s >>= 1;
        else --t;
    }
    TakeState(u, state_);
    for (j = 0; j < 10; ++j) RanfArray(u, kWork);  // warm things up
    readPosition_ = kStarted;
}
