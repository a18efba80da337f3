// The random number generators: the RndGen family with its five published
// algorithms, the process-wide current generator and the clock seed.
#pragma once

#include <cstdint>

// Type codes of the generators, as stored in option values and chosen by
// RNDSEED's TYPE option.
enum RndGenTypeCode {
    kRndGenKnuth97 = 0,      // KN4: Knuth's lagged Fibonacci, first seeding
    kRndGenMTwister98 = 1,   // MT4: Mersenne Twister, 1998 seeding
    kRndGenLecuyer = 2,      // LE: L'Ecuyer MRG32k5a
    kRndGenKnuth02 = 3,      // KN: Knuth's lagged Fibonacci, 2002 seeding
    kRndGenMTwister02 = 4,   // MT: Mersenne Twister, 2002 seeding
};

// A source of uniform deviates. A generator never fails and never
// allocates while drawing; it is used only on the interface thread.
class RndGen {
public:
    virtual ~RndGen() = default;
    // A new generator of the same class and the same state, owned by the
    // caller; both continue the same sequence independently.
    virtual RndGen* Clone() const = 0;
    virtual int GetType() const = 0;
    // Restarts the sequence from the 32-bit pattern of the seed (a negative
    // number from the command language is taken as its two's complement).
    virtual void Seed(uint32_t seed) = 0;
    // The next uniform deviate: KN and KN4 in [0, 1), MT and MT4 k * 2^-32,
    // LE strictly inside (0, 1).
    virtual double Uniform() = 0;

    // The next n uniform deviates, those n calls of Uniform would give.
    virtual void Uniforms(double* out, int n);

    // A standard normal deviate by Marsaglia's polar method; the deviates
    // come in pairs, the second kept for the next call until a new seeding.
    double Normal();
    // The next n normal deviates, to the bit those n calls of Normal would
    // give, with the generator left as they would leave it.
    void Normals(double* out, int64_t n);

protected:
    RndGen() = default;
    RndGen(const RndGen&) = default;
    RndGen& operator=(const RndGen&) = default;

    bool needPair = true;       // no normal deviate is cached
    double cachedNormal = 0.0;  // meaningful only while needPair is false
};

// A new generator of the given code in its never-seeded state, owned by the
// caller; null for a code outside 0 to 4.
RndGen* CreateRndGen(int type);

// The process-wide current generator; never null (a KN generator seeded by
// its default rule until start-up seeds it from the clock).
RndGen& CurrentRndGen();
// Replaces the current generator by a new, unseeded one of the given type
// (the caller seeds it next). A code outside 0 to 4 leaves it unchanged.
void SetRndGen(int type);

// Reads a generator keyword ("KN4", "MT4", "LE", "KN", "MT", without regard
// to case, with surrounding white space). The type is written as soon as the
// letters match, even when trailing text then makes the result false.
bool ParseRndGenType(const char* text, int* type);

// A 32-bit seed from the clock, different from run to run.
uint32_t MakeRandomSeed();

// Start-up of the random generators: seeds the current generator from the
// clock, so that every run begins a new sequence unless the user seeds.
// Called once by the program's start-up; later calls do nothing.
void StartRandomGenerators();
