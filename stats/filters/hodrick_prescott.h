// The Hodrick-Prescott filter: the smoothing parameter from the frequency
// rule, and the trend of an array by the banded solve of (I + lambda D'D).
#pragma once

#include "stats/filters/band_solver.h"

// 1600 (s/4)^p for s periods per year; NA for p < 0 and error 60
// ("Overflow") with NA when the value is not finite.
double HPLambdaFromPower(double power, int periodsPerYear);
// (ln lambda - ln 1600) / (ln s - ln 4); NA for lambda < 0 or NA. Not
// finite on quarterly pages, where every power gives 1600.
double HPPowerFromLambda(double lambda, int periodsPerYear);

// The five diagonals of I + lambda D'D of order n (D the (n-2) x n second
// difference) into band storage with two sub- and super-diagonals.
bool HPFilterBandMatrix(double lambda, int n, BandLU& band);

// The trend of y (n >= 3 values) into trend; false with error 4 when the
// band does not fit in memory.
bool HodrickPrescottTrend(const double* y, int n, double lambda, double* trend);
