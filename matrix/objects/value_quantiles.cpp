// Medians and quantiles of lists of doubles by selection.
#include "matrix/objects/value_quantiles.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"

// Finds medians and quantiles by partial selection instead of a full sort, so the caller's vector
// comes back reordered. Missing values are not filtered out here and have to be removed
// beforehand.
double MedianOfValues(std::vector<double>& values) {
    const size_t n = values.size();
    if (n == 0) return NA;
    const size_t middle = n / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    double upper = values[middle];
    if (n % 2 == 1) return upper;
    double lower = *std::max_element(values.begin(), values.begin() + middle);
    return lower == upper ? upper : 0.5 * (lower + upper);
}

double QuantileOfValues(std::vector<double>& values, double p, int definition) {
    const int n = static_cast<int>(values.size());
    if (n <= 0 || IsMissing(p)) return NA;
    double a = 0.0, b = 0.0;
    switch (definition) {
    case 0: a = 0.5, b = n; break;
    case 1: a = 0.0, b = n; break;
    case 2: a = 0.0, b = n + 1.0; break;
    case 3: a = 0.375, b = n + 0.25; break;
    case 4: a = 1.0 / 3.0, b = n + 1.0 / 3.0; break;
    case 5: a = 1.0, b = n - 1.0; break;
    default: return NA;
    }
    // The rank counts from 1. Definition 0 with n = 4 and p = 0.5 gives 4 * 0.5 + 0.5 = 2.5, so k
    // = 2, fraction = 0.5, and the result lies halfway between the second and third smallest
    // values.
    double rank = b * p + a;
    if (!(rank >= 1.0 && rank <= n)) return NA;
    int k = static_cast<int>(std::floor(rank));
    double fraction = rank - k;
    std::nth_element(values.begin(), values.begin() + (k - 1), values.end());
    double lower = values[k - 1];
    if (fraction == 0.0 || k == n) return lower;
    // After the selection no element from index k on is below lower, so the least of them is the
    // next order statistic.
    double upper = *std::min_element(values.begin() + k, values.end());
    if (lower == upper) return upper;
    return (1.0 - fraction) * lower + fraction * upper;
}
