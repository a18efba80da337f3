// Medians and quantiles of a list of non-missing doubles, for the element
// and column statistics of the matrix objects.
//
// The definitions of the quantile (fractional rank b p + a of probability p
// among n values): 0 rankit n p + 1/2, 1 ordinary n p, 2 van der Waerden
// (n + 1) p, 3 Blom (n + 1/4) p + 3/8, 4 Tukey (n + 1/3) p + 1/3, 5 Gumbel
// (n - 1) p + 1.
#pragma once

#include <vector>

// The middle value, or the mean of the two middle ones; NA for none. The
// values are reordered.
double MedianOfValues(std::vector<double>& values);
// NA for no values, an unknown definition, or a rank outside [1, n];
// otherwise x(k) + f (x(k+1) - x(k)) with k, f the integer part and fraction
// of the rank (x(k+1) when the two are equal). The values are reordered.
double QuantileOfValues(std::vector<double>& values, double p, int definition);
