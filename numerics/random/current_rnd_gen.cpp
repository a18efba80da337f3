// The factory of generators, the process-wide current generator, the
// generator keywords, the clock seed and the polar normal draw.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <memory>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include "numerics/random/rnd_gen.h"
#include "numerics/random/rnd_gen_classes.h"

namespace {

// f[k] = sqrt(-2 log s[k] / s[k]) for k < n rounded up to a multiple of
// four (the arrays hold that many), four or two at a time where the
// processor has the vector forms: the same correctly rounded operations as
// one at a time, so the same bits.
#if defined(__GNUC__) && defined(__x86_64__)
__attribute__((target("avx"))) void ScaleFactorsAvx(const double* logs, const double* s, double* f, int n) {
    const __m256d minusTwo = _mm256_set1_pd(-2.0);
    for (int k = 0; k < n; k += 4) {
        const __m256d ratio = _mm256_div_pd(_mm256_mul_pd(minusTwo, _mm256_loadu_pd(logs + k)), _mm256_loadu_pd(s + k));
        _mm256_storeu_pd(f + k, _mm256_sqrt_pd(ratio));
    }
}

void ScaleFactors(const double* logs, const double* s, double* f, int n) {
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx) return ScaleFactorsAvx(logs, s, f, n);
    const __m128d minusTwo = _mm_set1_pd(-2.0);
    for (int k = 0; k < n; k += 2) {
        const __m128d ratio = _mm_div_pd(_mm_mul_pd(minusTwo, _mm_loadu_pd(logs + k)), _mm_loadu_pd(s + k));
        _mm_storeu_pd(f + k, _mm_sqrt_pd(ratio));
    }
}
#else
void ScaleFactors(const double* logs, const double* s, double* f, int n) {
    for (int k = 0; k < n; ++k) f[k] = std::sqrt(-2.0 * logs[k] / s[k]);
}
#endif

}  // namespace

double RndGen::Normal() {
    if (!needPair) {
        needPair = true;
        return cachedNormal;
    }
    needPair = false;
    double a, b, s;
    do {
        a = 2.0 * Uniform() - 1.0;
        b = 2.0 * Uniform() - 1.0;
        s = a * a + b * b;
    } while (s >= 1.0 || s == 0.0);
    // s = 0 (both uniforms exactly 1/2) would divide zero by zero; the
    // polar method rejects it like a point outside the circle.
    double f = std::sqrt(-2.0 * std::log(s) / s);
    cachedNormal = f * b;
    return f * a;
}

void RndGen::Uniforms(double* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = Uniform();
}

void RndGen::Normals(double* out, int64_t n) {
    int64_t made = 0;
    if (n > 0 && !needPair) {
        out[made++] = cachedNormal;
        needPair = true;
    }
    // Candidate points a batch at a time, no more than the deviates still
    // wanted take (a pair each): every point of a batch is one the calls
    // would draw too, as they draw until enough points are accepted.
    constexpr int kPoints = 256;
    double uniforms[2 * kPoints], a[kPoints], b[kPoints], s[kPoints], f[kPoints];
    // Entries not yet written give a factor of zero, raising no flag.
    double logs[kPoints] = {};
    std::fill_n(s, kPoints, 1.0);
    while (made < n) {
        const int points = static_cast<int>(std::min<int64_t>(kPoints, (n - made + 1) / 2));
        Uniforms(uniforms, 2 * points);
        int accepted = 0;
        for (int k = 0; k < points; ++k) {
            const double x = 2.0 * uniforms[2 * k] - 1.0;
            const double y = 2.0 * uniforms[2 * k + 1] - 1.0;
            const double r = x * x + y * y;
            a[accepted] = x;
            b[accepted] = y;
            s[accepted] = r;
            accepted += r < 1.0 && r != 0.0 ? 1 : 0;
        }
        // The logarithms one by one, then the scale factors (up to three
        // entries past the accepted points are made and not used).
        for (int k = 0; k < accepted; ++k) logs[k] = std::log(s[k]);
        ScaleFactors(logs, s, f, (accepted + 3) / 4 * 4);
        for (int k = 0; k < accepted; ++k) {
            out[made++] = f[k] * a[k];
            if (made < n) {
                out[made++] = f[k] * b[k];
            } else {
                cachedNormal = f[k] * b[k];
                needPair = false;
            }
        }
    }
}

RndGen* CreateRndGen(int type) {
    switch (type) {
    case kRndGenKnuth97: return new RndGenKnuth;
    case kRndGenMTwister98: return new RndGenMTwister;
    case kRndGenLecuyer: return new RndGenLecuyer;
    case kRndGenKnuth02: return new RndGenKnuth02;
    case kRndGenMTwister02: return new RndGenMTwister02;
    default: return nullptr;
    }
}

namespace {

// Owned here for the life of the process and destroyed at exit.
std::unique_ptr<RndGen>& CurrentSlot() {
    static std::unique_ptr<RndGen> current(CreateRndGen(kRndGenKnuth02));
    return current;
}

}  // namespace

RndGen& CurrentRndGen() { return *CurrentSlot(); }

void SetRndGen(int type) {
    RndGen* created = CreateRndGen(type);
    if (created) CurrentSlot().reset(created);
}

bool ParseRndGenType(const char* text, int* type) {
    if (!text) return false;
    const unsigned char* at = reinterpret_cast<const unsigned char*>(text);
    while (std::isspace(*at)) ++at;
    int first = std::toupper(at[0]);
    int second = first ? std::toupper(at[1]) : 0;
    if (first == 'K' && second == 'N') {
        at += 2;
        if (*at == '4') {
            *type = kRndGenKnuth97;
            ++at;
        } else {
            *type = kRndGenKnuth02;
        }
    } else if (first == 'M' && second == 'T') {
        at += 2;
        if (*at == '4') {
            *type = kRndGenMTwister98;
            ++at;
        } else {
            *type = kRndGenMTwister02;
        }
    } else if (first == 'L' && second == 'E') {
        at += 2;
        *type = kRndGenLecuyer;
    } else {
        return false;
    }
    while (std::isspace(*at)) ++at;
    return *at == 0;
}

uint32_t MakeRandomSeed() {
    // The high-resolution counter is the monotonic clock in nanoseconds.
    timespec counter;
    if (clock_gettime(CLOCK_MONOTONIC, &counter) == 0) {
        uint64_t ticks = static_cast<uint64_t>(counter.tv_sec) * 1000000000u + static_cast<uint64_t>(counter.tv_nsec);
        return static_cast<uint32_t>(std::time(nullptr)) ^ (static_cast<uint32_t>(ticks) * 4256657u);
    }
    // Without the counter: the processor time of the process mixed into a
    // kept value, so that calls within one second still differ.
    static uint32_t kept = 0x5DEECE66u;
    uint32_t v = (kept - static_cast<uint32_t>(std::clock()) + static_cast<uint32_t>(std::time(nullptr))) * 4256657u;
    v = v + (v % 1021u);
    kept ^= v;
    return v;
}

void StartRandomGenerators() {
    static bool started = false;
    if (started) return;
    started = true;
    CurrentRndGen().Seed(MakeRandomSeed());
}
