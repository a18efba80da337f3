// Medians and quantiles of lists of doubles, through the core's selection
// and quantile routines.
#include "matrix/functions/value_quantiles.h"

#include <numeric>

#include "core/numbers/na.h"
#include "core/numbers/sorting.h"

double MedianOfValues(std::vector<double>& values) {
    const int n = static_cast<int>(values.size());
    if (n == 0) return NA;
    std::vector<int> index(n);
    std::iota(index.begin(), index.end(), 0);
    return MedianOfIndexed(n, index.data(), values.data(), false);
}

double QuantileOfValues(std::vector<double>& values, double p, int definition) {
    const int n = static_cast<int>(values.size());
    if (n <= 0 || IsMissing(p)) return NA;
    return QuantileOfDoubles(n, values.data(), p, definition, false, nullptr);
}
