// Contraction of a group of numbers or texts to one value, and the text
// order of contraction and key sorting.
#include "core/numbers/contraction.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cmath>
#include <cstring>

#include "core/numbers/na.h"
#include "core/numbers/sorting.h"
#include "core/text/current_error.h"

namespace {

// Reduces a group of numbers or fixed-width texts to one value chosen by a statistic code. The
// direct and indexed entry points wrap their arguments in a Group or TextGroup, so Contract and
// ContractText serve both forms. Contract counts the valid values first, answers the picking and
// counting codes, rejects unknown codes, and only then applies the missing-value rule shared by
// the statistics that follow. Failures set the current error and yield NA or the empty text.
const char kEmptyText[] = "";

// Reads element i of the group, directly or through the index.
struct Group {
    const double* data;
    const int* index;
    double operator()(int i) const { return data[index ? index[i] : i]; }
};

// Rankit quantile (rank n p + 1/2) of n values in ascending order.
template <class Sorted>
double QuantileOfSorted(const Sorted& sorted, int n, double p) {
    if (n <= 0 || IsNA(p)) return NA;
    // With n = 4 and p = 0.25 the rank is 1.5, halfway between the two lowest values; p = 0.1
    // gives 0.9, below the first value, and so NA.
    const double rank = n * p + 0.5;
    if (!(rank >= 1.0 && rank <= n)) return NA;
    const int k = static_cast<int>(std::floor(rank));
    const double fraction = rank - k;
    const double below = sorted[k - 1];
    // A whole rank must return here: at rank n the next read, sorted[k], would lie past the end.
    if (fraction == 0.0) return below;
    const double above = sorted[k];
    if (below == above) return above;
    return (1.0 - fraction) * below + fraction * above;
}

template <class Sorted>
double MedianOfSorted(const Sorted& sorted, int n) {
    if (n <= 0) return NA;
    if (n % 2) return sorted[n / 2];
    const double lower = sorted[n / 2 - 1], upper = sorted[n / 2];
    // Equal middle values are returned as they are, since adding two very large ones could
    // overflow.
    return lower == upper ? upper : (lower + upper) / 2.0;
}

double Contract(const Group& x, int n, int code, bool propagate, double probability, int* scratch) {
    assert((n <= 0 || x.data) && "a group of values needs the values");
    int valid = 0;
    for (int i = 0; i < n; ++i) valid += !IsMissing(x(i));
    const bool anyMissing = valid < n;
    switch (code) {
    case kContractNone:
        if (n == 0) return NA;
        if (n == 1) return x(0);
        SetError(kErrorNotContractible);
        return NA;
    case kContractFirst:
        for (int i = 0; i < n; ++i)
            if (propagate || !IsMissing(x(i))) return x(i);
        return NA;
    case kContractLast:
        for (int i = n - 1; i >= 0; --i)
            if (propagate || !IsMissing(x(i))) return x(i);
        return NA;
    case kContractUnique: {
        // A single missing value spoils uniqueness whatever propagate says.
        if (n == 0 || IsMissing(x(0))) return NA;
        for (int i = 1; i < n; ++i)
            if (IsMissing(x(i)) || x(i) != x(0)) return NA;
        return x(0);
    }
    case kContractValidCount: return valid;
    case kContractMissingCount: return n - valid;
    default: break;
    }
    // The known codes above the quantile have returned by now, so what is left up there is
    // unknown.
    if (code < 0 || code > kContractQuantile) {
        SetError(kErrorBadStatistic);
        return NA;
    }
    // From here on valid is at least 1, which the divisions by count below rely on. A group with
    // nothing valid gives NA even for the sum, not 0.
    if (valid == 0 || (propagate && anyMissing)) return NA;
    if (code == kContractMedian || code == kContractQuantile) {
        // The valid values in ascending order, through the scratch indexes.
        int count = 0;
        for (int i = 0; i < n; ++i)
            if (!IsMissing(x(i))) scratch[count++] = i;
        // scratch holds positions within the group, not data indexes, so each comparison goes
        // through x. Missing values were left out because a NaN would break the ordering std::sort
        // needs.
        std::sort(scratch, scratch + count, [&x](int a, int b) { return x(a) < x(b); });
        struct Sorted {
            const Group& x;
            const int* order;
            double operator[](int k) const { return x(order[k]); }
        } sorted{x, scratch};
        return code == kContractMedian ? MedianOfSorted(sorted, count) : QuantileOfSorted(sorted, count, probability);
    }
    if (code == kContractMax || code == kContractMin) {
        double best = NA;
        for (int i = 0; i < n; ++i) {
            const double v = x(i);
            if (IsMissing(v)) continue;
            if (IsMissing(best) || (code == kContractMax ? v > best : v < best)) best = v;
        }
        return best;
    }
    double sum = 0.0;
    if (code == kContractSumSquares) {
        for (int i = 0; i < n; ++i)
            if (!IsMissing(x(i))) sum += x(i) * x(i);
        return sum;
    }
    for (int i = 0; i < n; ++i)
        if (!IsMissing(x(i))) sum += x(i);
    if (code == kContractSum) return sum;
    const double count = valid;
    const double mean = sum / count;
    double d1 = 0.0, d2 = 0.0, d3 = 0.0, d4 = 0.0;
    for (int i = 0; i < n; ++i) {
        if (IsMissing(x(i))) continue;
        const double d = x(i) - mean;
        d1 += d;
        d2 += d * d;
        d3 += d * d * d;
        d4 += d * d * d * d;
    }
    // e corrects the moments for the rounding of the mean.
    const double e = d1 / count;
    switch (code) {
    case kContractMean: return mean + d1 / count;
    case kContractVariance: return (d2 - count * e * e) / count;
    // For 2, 4, 6 the squared deviations sum to 8: the variance is 8/3, the standard deviation the
    // root of 8/2, which is 2. One value leaves a divisor of 0, hence NA.
    case kContractStdDev: return valid == 1 ? NA : std::sqrt((d2 - count * e * e) / (count - 1.0));
    default: break;
    }
    const double m2 = (d2 - count * e * e) / count;
    // Equal values have no spread, and the ratios below would divide by zero.
    if (m2 == 0.0) return NA;
    if (code == kContractSkewness) {
        const double m3 = (d3 - 3.0 * e * d2 + 2.0 * count * e * e * e) / count;
        return m3 / std::pow(m2, 1.5);
    }
    const double m4 = (d4 - 4.0 * e * d3 + 6.0 * e * e * d2 - 3.0 * count * e * e * e * e) / count;
    return m4 / (m2 * m2);
}

struct TextGroup {
    const char* texts;
    int width;
    const int* index;
    // The slot number is widened before the multiplication, so that slot 3,000,000 of width 1000
    // does not overflow an int.
    const char* operator()(int i) const { return texts + static_cast<ptrdiff_t>(index ? index[i] : i) * width; }
};

const char* ContractText(const TextGroup& t, int n, int code, bool propagate, int* count) {
    assert((n <= 0 || t.texts) && "a group of texts needs the texts");
    auto empty = [&t](int i) { return t(i)[0] == '\0'; };
    int filled = 0;
    for (int i = 0; i < n; ++i) filled += !empty(i);
    switch (code) {
    case kContractMax:
    case kContractMin: {
        if (filled == 0 || (propagate && filled < n)) return kEmptyText;
        const char* best = nullptr;
        for (int i = 0; i < n; ++i) {
            if (empty(i)) continue;
            const int order = best ? CompareTextLocale(t(i), t.width, best, t.width) : 0;
            // The strict comparisons keep the earliest of texts that collate as equal. The first
            // filled text is taken through the null test, its order of 0 being unused.
            if (!best || (code == kContractMax ? order > 0 : order < 0)) best = t(i);
        }
        return best;
    }
    case kContractValidCount:
    case kContractMissingCount:
        if (count) *count = code == kContractValidCount ? filled : n - filled;
        return kEmptyText;
    case kContractFirst:
        for (int i = 0; i < n; ++i)
            if (propagate || !empty(i)) return t(i);
        return kEmptyText;
    case kContractLast:
        for (int i = n - 1; i >= 0; --i)
            if (propagate || !empty(i)) return t(i);
        return kEmptyText;
    case kContractUnique:
        if (n == 0) return kEmptyText;
        // Equality is the collation's, and the first slot stands for the group. Empty slots take
        // part in the comparison, and propagate is not looked at.
        for (int i = 1; i < n; ++i)
            if (CompareTextLocale(t(i), t.width, t(0), t.width) != 0) return kEmptyText;
        return t(0);
    case kContractNone:
        if (n == 0) return kEmptyText;
        if (n == 1) return t(0);
        SetError(kErrorNotContractible);
        return kEmptyText;
    default:
        // A group of at most one text needs no statistic, so a numeric code is no error until a
        // second text appears. Unknown codes land here too.
        if (n == 0) return kEmptyText;
        if (n == 1) return t(0);
        SetError(kErrorNotForText);
        return kEmptyText;
    }
}

}  // namespace

int ContractionStatCode(int option) {
    // Higher bits are masked off: option 21 leaves 5 and gives the maximum.
    switch (option & 15) {
    case 1: return kContractMean;
    case 2: return kContractSum;
    case 3: return kContractFirst;
    case 4: return kContractLast;
    case 5: return kContractMax;
    case 6: return kContractMin;
    case 7: return kContractNone;
    default: SetError(kErrorBadOption); return option;
    }
}

double ContractNumbers(const double* values, int n, int code, bool propagate, double probability, int* scratch) {
    return Contract(Group{values, nullptr}, n, code, propagate, probability, scratch);
}

double ContractIndexedNumbers(const double* data, const int* index, int n, int code, bool propagate,
                              double probability, int* scratch) {
    return Contract(Group{data, index}, n, code, propagate, probability, scratch);
}

const char* ContractTexts(const char* texts, int width, int n, int code, bool propagate, int* count) {
    return ContractText(TextGroup{texts, width, nullptr}, n, code, propagate, count);
}

const char* ContractIndexedTexts(const char* texts, int width, const int* index, int n, int code, bool propagate,
                                 int* count) {
    return ContractText(TextGroup{texts, width, index}, n, code, propagate, count);
}
