// The moving averages of the classical X-11 method: the centred 2xs average
// of the trend's first estimate, the Henderson trend filters with their
// end weights, and the seasonal filters that run along the values of one
// period of the year.
#pragma once

#include <vector>

namespace x11 {

// The centred moving average of even span s (2x12 monthly, 2x4 quarterly):
// (0.5 x[t-h] + x[t-h+1] + ... + x[t+h-1] + 0.5 x[t+h]) / s with h = s/2.
// The first and last h results have no full window and are NaN; a NaN
// input makes every average over it NaN.
std::vector<double> CentredMovingAverage(const std::vector<double>& x, int s);

// The weights of the symmetric Henderson filter of `length` terms (odd, at
// least 3), index 0 the weight of lag -(length-1)/2:
//   w_j = 315 ((n-1)^2 - j^2)(n^2 - j^2)((n+1)^2 - j^2)(3n^2 - 16 - 11 j^2)
//         / (8 n (n^2 - 1)(4n^2 - 1)(4n^2 - 9)(4n^2 - 25)),  n = (length+3)/2.
// They sum to 1 and pass cubic polynomials unchanged.
std::vector<double> HendersonWeights(int length);

// The end weights where only the points -M .. q of the window exist
// (q < M): the symmetric weights w plus the share that minimises the
// expected revision under a local linear trend with noise of I/C ratio
// `icRatio` (D = 4 / (pi R^2)), index 0 the weight of lag -M:
//   u_j = w_j + W/N + (j - mu) D sum_{i>q} (i - mu) w_i / (1 + D N (N^2-1)/12)
// with W = sum_{i>q} w_i, N = M + q + 1 and mu the mean of -M .. q.
// The weights sum to 1.
std::vector<double> HendersonEndWeights(const std::vector<double>& weights, int q, double icRatio);

// The Henderson trend of x with the end weights above at both ends. A
// series shorter than the filter takes the longest odd filter that fits
// (a series of one or two points is returned as it is).
std::vector<double> HendersonTrend(const std::vector<double>& x, int length, double icRatio);

// The seasonal filters: a 3-term moving average of a k-term one (3x1 ... 3x15)
// or the stable filter (the mean of all the period's values).
enum class SeasonalFilterKind { k3x1, k3x3, k3x5, k3x9, k3x15, kStable };

// The filter over the values of one period (one value a year). At the ends
// each simple average takes the mean of the terms that exist, so a
// constant stays constant everywhere.
std::vector<double> SeasonalFilter(const std::vector<double>& values, SeasonalFilterKind kind);

}  // namespace x11
