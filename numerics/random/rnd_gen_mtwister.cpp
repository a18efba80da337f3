// Mersenne Twister MT19937 (Matsumoto and Nishimura) with its 1998 and 2002
// initialisations.
#include "numerics/random/rnd_gen_classes.h"

namespace {

// Hands out the N words of words_ one at a time through index_ and scales each to a uniform.
// NextWord calls Regenerate once index_ reaches N, and mixes the bits of a local copy, so the
// stored state stays as the recurrence left it. Both Initialize versions leave index_ at N, so the
// first draw after seeding starts with a full regeneration.
constexpr int N = RndGenMTwisterBase::kWords;
constexpr int M = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;

}  // namespace

void RndGenMTwisterBase::Regenerate() {
    int k = 0;
    uint32_t y;
    for (; k < N - M; ++k) {
        y = (words_[k] & kUpperMask) | (words_[k + 1] & kLowerMask);
        words_[k] = words_[k + M] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    }
    // From here k + M would pass the end, so the source wraps to k + M - N, a word this pass has
    // already rewritten. The ascending order is therefore part of the sequence.
    for (; k < N - 1; ++k) {
        y = (words_[k] & kUpperMask) | (words_[k + 1] & kLowerMask);
        words_[k] = words_[k + (M - N)] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    }
    y = (words_[N - 1] & kUpperMask) | (words_[0] & kLowerMask);
    words_[N - 1] = words_[M - 1] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    index_ = 0;
}

uint32_t RndGenMTwisterBase::NextWord() {
    // N + 1 marks a state not yet filled. This test has to come first: Initialize sets index_ to
    // N, so the next line then regenerates from the seeded words.
    if (index_ == N + 1) Initialize(DefaultSeed());
    if (index_ >= N) Regenerate();
    uint32_t y = words_[index_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

// The factor is 2^-32, so the result lies in [0, 1): 0 can occur, and the largest word gives 1 -
// 2^-32.
double RndGenMTwisterBase::Uniform() { return NextWord() * 2.3283064365386963e-10; }

// 1998: each word takes the high halves of two steps of a 69069 congruence.
void RndGenMTwister::Initialize(uint32_t seed) {
    for (int i = 0; i < N; ++i) {
        words_[i] = seed & 0xFFFF0000u;
        seed = 69069u * seed + 1u;
        words_[i] |= seed >> 16;
        seed = 69069u * seed + 1u;
    }
    index_ = N;
}

void RndGenMTwister::Seed(uint32_t seed) {
    Initialize(seed);
    needPair = true;
}

// 2002: the multiplier 1812433253 recurrence of init_genrand.
void RndGenMTwister02::Initialize(uint32_t seed) {
    words_[0] = seed;
    // Adding i keeps seed 0 from leaving every word zero: words_[1] becomes 1.
    for (int i = 1; i < N; ++i)
        words_[i] = 1812433253u * (words_[i - 1] ^ (words_[i - 1] >> 30)) + static_cast<uint32_t>(i);
    index_ = N;
}

void RndGenMTwister02::Seed(uint32_t seed) {
    Initialize(seed);
    needPair = true;
}
