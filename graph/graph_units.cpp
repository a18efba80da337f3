// Integer scaling of graph coordinates.
#include "graph/graph_units.h"

#include <cstdlib>
#include <limits>

// Scales one 32-bit integer by a ratio, dividing absolute values and restoring the sign last so
// that rounding is symmetric about zero.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
    if (denominator == 0) return -1;
    int64_t product = static_cast<int64_t>(number) * numerator;
    // |product| < 2^62, so adding half the divisor cannot overflow.
    int64_t divisor = denominator;
    // For -7 * 1 / 2 the magnitude is (7 + 1) / 2 = 4, giving -4.
    int64_t half = std::llabs(divisor) / 2;
    bool negative = (product < 0) != (divisor < 0);
    int64_t magnitude = (std::llabs(product) + half) / std::llabs(divisor);
    int64_t result = negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<int32_t>::max() || result < std::numeric_limits<int32_t>::min()) return -1;
    return static_cast<int32_t>(result);
}
