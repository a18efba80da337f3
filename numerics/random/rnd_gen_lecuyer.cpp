// L'Ecuyer's MRG32k5a (1999) in its floating-point form, seeded from a
// linear congruential sequence.
#include "numerics/random/rnd_gen_classes.h"

namespace {

constexpr double m1 = 4294949027.0;
constexpr double m2 = 4294934327.0;
constexpr double a12 = 1154721.0;
constexpr double a14 = 1739991.0;
constexpr double a15n = 1108499.0;
constexpr double a21 = 1776413.0;
constexpr double a23 = 865203.0;
constexpr double a25n = 1641052.0;
constexpr double kNorm = 2.3283163396834614e-10;  // 1 / (m1 + 1)

// Moves the five values down by one and appends the newest.
inline void Shift(double* values, double newest) {
    for (int k = 0; k < 4; ++k) values[k] = values[k + 1];
    values[4] = newest;
}

}  // namespace

void RndGenLecuyer::Seed(uint32_t seed) {
    uint32_t x = seed;
    for (int k = 0; k < 5; ++k) {
        x = 1664525u * x + 1013904223u;
        first_[k] = static_cast<double>(x % 4294949027u);
    }
    for (int k = 0; k < 5; ++k) {
        x = 1664525u * x + 1013904223u;
        second_[k] = static_cast<double>(x % 4294934327u);
    }
    needPair = true;
}

double RndGenLecuyer::Uniform() {
    // Component 1: x(n) = a12 x(n-2) + a14 x(n-4) - a15n x(n-5) mod m1; the
    // order of the operations keeps every intermediate exact in a double.
    double p1 = a12 * first_[3] - a15n * first_[0];
    if (p1 > 0.0) p1 -= a14 * m1;
    p1 += a14 * first_[1];
    long k = static_cast<long>(p1 * (1.0 / m1));
    p1 -= k * m1;
    if (p1 < 0.0) p1 += m1;
    Shift(first_, p1);

    // Component 2: x(n) = a21 x(n-1) + a23 x(n-3) - a25n x(n-5) mod m2.
    double p2 = a21 * second_[4] - a25n * second_[0];
    if (p2 > 0.0) p2 -= a23 * m2;
    p2 += a23 * second_[2];
    k = static_cast<long>(p2 * (1.0 / m2));
    p2 -= k * m2;
    if (p2 < 0.0) p2 += m2;
    Shift(second_, p2);

    if (p1 <= p2) return (p1 - p2 + m1) * kNorm;
    return (p1 - p2) * kNorm;
}
