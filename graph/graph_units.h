// Graph units and the integer scaling that moves coordinates between resolutions.
#pragma once

#include <cstdint>

// A graph unit is 1/100 point at 72 points per inch.
inline constexpr int32_t GetPointsPerInch() { return 72; }
inline constexpr int32_t GetUnitsPerPoint() { return 100; }

// number * numerator / denominator with the product held in 64 bits, rounded
// to the nearest integer with halves away from zero. Gives -1 when the
// denominator is 0 or the result does not fit in 32 bits.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);
