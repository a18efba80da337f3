// The five generator classes behind RndGen; only the factory and the tests
// need their layout.
#pragma once

#include <cstdint>

#include "numerics/random/rnd_gen.h"

// Knuth's floating lagged-Fibonacci generator (long lag 100, short lag 37),
// delivering from a buffer of 1009 values of which the first 100 are used.
// The two seeding variants are the classes below.
class RndGenKnuthBase : public RndGen {
public:
    static constexpr int kLongLag = 100;
    static constexpr int kShortLag = 37;
    static constexpr int kBufferSize = 1009;

    double Uniform() override;
    void Uniforms(double* out, int n) override;
    void Seed(uint32_t seed) override;
    // The generator state, oldest value first (tests compare it).
    const double* State() const { return state_; }

protected:
    RndGenKnuthBase() = default;
    RndGenKnuthBase(const RndGenKnuthBase&) = default;

    // Writes n >= 100 values into values[] and advances the state.
    void RanfArray(double* values, int n);
    // The class's seeding routine; leaves the read position at Started.
    virtual void Start(uint32_t seed) = 0;

    // Read positions below 0 are the two markers; both read like an
    // end-of-buffer entry, and only NeverSeeded seeds by default.
    static constexpr int kNeverSeeded = -1;
    static constexpr int kStarted = -2;

    double state_[kLongLag] = {};
    double buffer_[kBufferSize] = {};
    int readPosition_ = kNeverSeeded;

private:
    double Refill();
};

class RndGenKnuth : public RndGenKnuthBase {
public:
    RndGen* Clone() const override { return new RndGenKnuth(*this); }
    int GetType() const override { return kRndGenKnuth97; }

protected:
    void Start(uint32_t seed) override;
};

class RndGenKnuth02 : public RndGenKnuthBase {
public:
    RndGen* Clone() const override { return new RndGenKnuth02(*this); }
    int GetType() const override { return kRndGenKnuth02; }

protected:
    void Start(uint32_t seed) override;
};

// Mersenne Twister MT19937; the two classes differ in their seeding and in
// the seed they take when used unseeded.
class RndGenMTwisterBase : public RndGen {
public:
    static constexpr int kWords = 624;
    double Uniform() override;
    // The next tempered 32-bit output.
    uint32_t NextWord();

protected:
    RndGenMTwisterBase() = default;
    RndGenMTwisterBase(const RndGenMTwisterBase&) = default;
    virtual void Initialize(uint32_t seed) = 0;
    virtual uint32_t DefaultSeed() const = 0;
    void Regenerate();

    uint32_t words_[kWords] = {};
    int index_ = kWords + 1;  // 625: never seeded; 624: regenerate next
};

class RndGenMTwister : public RndGenMTwisterBase {
public:
    RndGen* Clone() const override { return new RndGenMTwister(*this); }
    int GetType() const override { return kRndGenMTwister98; }
    void Seed(uint32_t seed) override;

protected:
    void Initialize(uint32_t seed) override;
    uint32_t DefaultSeed() const override { return 4357; }
};

class RndGenMTwister02 : public RndGenMTwisterBase {
public:
    RndGen* Clone() const override { return new RndGenMTwister02(*this); }
    int GetType() const override { return kRndGenMTwister02; }
    void Seed(uint32_t seed) override;

protected:
    void Initialize(uint32_t seed) override;
    uint32_t DefaultSeed() const override { return 5489; }
};

// L'Ecuyer's combined multiple recursive generator MRG32k5a, computed in
// doubles as in its published floating-point form.
class RndGenLecuyer : public RndGen {
public:
    // The seed taken at construction, so that the generator never runs
    // unseeded.
    static constexpr uint32_t kConstructionSeed = 12345;

    RndGenLecuyer() { Seed(kConstructionSeed); }
    RndGen* Clone() const override { return new RndGenLecuyer(*this); }
    int GetType() const override { return kRndGenLecuyer; }
    void Seed(uint32_t seed) override;
    double Uniform() override;

private:
    // x(n-5) ... x(n-1) of each recurrence, oldest first; whole numbers.
    double first_[5] = {};
    double second_[5] = {};
};
