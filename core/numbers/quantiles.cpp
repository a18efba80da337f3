// Medians and quantiles under the six plotting-position definitions, by
// selection unless many quantiles are asked of few values.
#include <cmath>

#include "core/numbers/na.h"
#include "core/numbers/sort_engine.h"
#include "core/numbers/sorting.h"

namespace {

struct LessDouble {
    bool operator()(double x, double y) const { return x < y; }
};
struct LessByDouble {
    const double* data;
    bool operator()(int x, int y) const { return data[x] < data[y]; }
};

// Reads element i of the ordered array.
struct DirectValues {
    const double* values;
    double operator()(const double* a, int i) const { return a[i]; }
};
struct IndexedValues {
    const double* data;
    double operator()(const int* a, int i) const { return data[a[i]]; }
};

// The interpolation between x(k) and x(k + 1).
double Interpolate(double low, double high, double fraction) {
    if (fraction == 0) return low;
    if (low == high) return high;
    return (1 - fraction) * low + fraction * high;
}

// The rank of p, split into its integer part k (1-based) and fraction; false
// when the quantile is NA.
bool SplitRank(int c, int n, double p, int* k, double* fraction) {
    if (n <= 0) return false;
    double r = RankOfProbability(c, n, p);
    if (IsNA(r) || !(r >= 1) || !(r <= n)) return false;
    double whole = std::floor(r);
    *k = static_cast<int>(whole);
    *fraction = r - whole;
    return true;
}

// Places x(k) and, when it exists, x(k + 1) (1-based sorted positions) within
// a[lo .. hi], a range that holds exactly the elements sorted order puts
// there, and returns the quantile.
template <class T, class Less, class Value>
double QuantileInRange(T* a, int lo, int hi, int k, double fraction, bool sorted, Less less, Value value) {
    int at = k - 1;  // 0-based position of x(k)
    if (!sorted) {
        sort_engine::SelectInRange(a, lo, hi, at, less);
        if (at + 1 <= hi && fraction != 0) sort_engine::MinimumToFront(a, at + 1, hi, less);
    }
    double low = value(a, at);
    if (fraction == 0) return low;
    return Interpolate(low, value(a, at + 1), fraction);
}

template <class T, class Less, class Value>
double MedianOf(int n, T* a, bool sorted, Less less, Value value) {
    if (n <= 0) return NA;
    int half = n / 2;
    if (!sorted) sort_engine::SelectInRange(a, 0, n - 1, half, less);
    double upper = value(a, half);
    if (n % 2 == 1) return upper;
    double lower;
    if (sorted) {
        lower = value(a, half - 1);
    } else {
        // Everything before the upper middle is not larger: the lower middle
        // is the largest of them.
        lower = value(a, 0);
        for (int i = 1; i < half; ++i)
            if (value(a, i) > lower) lower = value(a, i);
    }
    if (lower == upper) return upper;
    return (lower + upper) / 2;
}

}  // namespace

const char* QuantileDefinitionName(int c) {
    switch (c) {
        case kQuantileRankit: return "Rankit (Cleveland)";
        case kQuantileOrdinary: return "Ordinary";
        case kQuantileVanDerWaerden: return "Van der Waerden";
        case kQuantileBlom: return "Blom";
        case kQuantileTukey: return "Tukey";
        case kQuantileGumbel: return "Gumbel";
        default: return "";
    }
}

void PlottingPosition(double* a, double* b, int c, int n) {
    switch (c) {
        case kQuantileRankit: *a = 0.5; *b = n; break;
        case kQuantileOrdinary: *a = 0; *b = n; break;
        case kQuantileVanDerWaerden: *a = 0; *b = n + 1.0; break;
        case kQuantileBlom: *a = 0.375; *b = n + 0.25; break;
        case kQuantileTukey: *a = 1.0 / 3; *b = n + 1.0 / 3; break;
        case kQuantileGumbel: *a = 1; *b = n - 1.0; break;
        default: *a = NA; *b = NA; break;
    }
}

double RankOfProbability(int c, int n, double p) {
    double a, b;
    PlottingPosition(&a, &b, c, n);
    return b * p + a;
}

double QuantileOfDoubles(int n, double* values, double p, int c, bool sorted, int* rank) {
    int k = 0;
    double fraction = 0;
    if (rank) *rank = 0;
    if (!SplitRank(c, n, p, &k, &fraction)) return NA;
    if (rank) *rank = k;
    return QuantileInRange(values, 0, n - 1, k, fraction, sorted, LessDouble(), DirectValues{values});
}

double QuantileOfIndexed(int n, int* index, const double* data, double p, int c, bool sorted) {
    int k = 0;
    double fraction = 0;
    if (!SplitRank(c, n, p, &k, &fraction)) return NA;
    return QuantileInRange(index, 0, n - 1, k, fraction, sorted, LessByDouble{data}, IndexedValues{data});
}

double MedianOfIndexed(int n, int* index, const double* data, bool sorted) {
    return MedianOf(n, index, sorted, LessByDouble{data}, IndexedValues{data});
}

double MedianOfDoubles(int n, double* values) {
    return MedianOf(n, values, false, LessDouble{}, DirectValues{values});
}

namespace {

template <class T, class Less, class Value, class SortAll, class One>
void QuantilesOf(int k, double* out, int stride, int n, T* index, const double* probabilities, int c, bool sorted,
                 Less less, Value value, SortAll sortAll, One single) {
    if (k <= 0) return;
    if (k > 50 || n < 50 * k) {
        if (!sorted) sortAll();
        for (int j = 0; j < k; ++j) out[static_cast<long>(j) * stride] = single(probabilities[j]);
        return;
    }
    // Selections outward from the probability closest to one half, each
    // within the part that the previous one left on its side.
    int order[50];
    for (int j = 0; j < k; ++j) order[j] = j;
    sort_engine::InsertionSort(order, 0, k - 1,
                               [probabilities](int x, int y) { return probabilities[x] < probabilities[y]; });
    int centre = 0;
    for (int j = 1; j < k; ++j)
        if (std::fabs(probabilities[order[j]] - 0.5) < std::fabs(probabilities[order[centre]] - 0.5)) centre = j;

    // Positions outside the free range lo .. hi already hold their sorted
    // values; the free range holds exactly the values that sorted order puts
    // there. A selection reads x(r) at r - 1 and x(r + 1) at r, placing each
    // only when it lies in the free range, and shrinks the range past them.
    auto placeAt = [&](int at, int lo, int hi) {
        if (at < lo || at > hi || sorted) return;
        if (at == lo) sort_engine::MinimumToFront(index, lo, hi, less);
        else sort_engine::SelectInRange(index, lo, hi, at, less);
    };
    auto one = [&](int j, int lo, int hi, int* rankOut, bool* nextPlaced) {
        int rank = 0;
        double fraction = 0;
        double* slot = out + static_cast<long>(order[j]) * stride;
        if (!SplitRank(c, n, probabilities[order[j]], &rank, &fraction)) {
            *slot = NA;
            return false;
        }
        placeAt(rank - 1, lo, hi);
        double low = value(index, rank - 1);
        *nextPlaced = fraction != 0 && rank < n;
        if (*nextPlaced) {
            placeAt(rank, rank > lo ? rank : lo, hi);
            *slot = Interpolate(low, value(index, rank), fraction);
        } else {
            *slot = low;
        }
        *rankOut = rank;
        return true;
    };
    int centreRank = 0;
    bool centreNext = false;
    bool centreDone = one(centre, 0, n - 1, &centreRank, &centreNext);
    int hi = centreDone ? centreRank - 2 : n - 1;
    for (int j = centre - 1; j >= 0; --j) {
        int rank = 0;
        bool next = false;
        if (one(j, 0, hi, &rank, &next) && rank - 2 < hi) hi = rank - 2;
    }
    int lo = centreDone ? (centreNext ? centreRank + 1 : centreRank) : 0;
    for (int j = centre + 1; j < k; ++j) {
        int rank = 0;
        bool next = false;
        if (!one(j, lo, n - 1, &rank, &next)) continue;
        int first = next ? rank + 1 : rank;
        if (first > lo) lo = first;
    }
}

}  // namespace

void QuantilesOfIndexed(int k, double* out, int stride, int n, int* index, const double* data,
                        const double* probabilities, int c, bool sorted) {
    QuantilesOf(
        k, out, stride, n, index, probabilities, c, sorted, LessByDouble{data}, IndexedValues{data},
        [&] { SortIndexByDouble(n, index, data, false); },
        [&](double p) { return QuantileOfIndexed(n, index, data, p, c, true); });
}

void QuantilesOfDoubles(int k, double* out, int stride, int n, double* values, const double* probabilities, int c,
                        bool sorted) {
    QuantilesOf(
        k, out, stride, n, values, probabilities, c, sorted, LessDouble(), DirectValues{values},
        [&] { SortDoubles(n, values, false); },
        [&](double p) { return QuantileOfDoubles(n, values, p, c, true, nullptr); });
}

double MedianSkippingNA(int n, int* index, const double* data, int* missing) {
    int m = PartitionMissing(n, index, data, true);
    if (missing) *missing = m;
    return MedianOfIndexed(n - m, index + m, data, false);
}

double QuantileSkippingNA(int n, int* index, const double* data, double p, int c, int* missing) {
    int m = PartitionMissing(n, index, data, true);
    if (missing) *missing = m;
    return QuantileOfIndexed(n - m, index + m, data, p, c, false);
}

void QuantilesSkippingNA(int k, double* out, int stride, int n, int* index, const double* data,
                         const double* probabilities, int c, int* missing) {
    int m = PartitionMissing(n, index, data, true);
    if (missing) *missing = m;
    QuantilesOfIndexed(k, out, stride, n - m, index + m, data, probabilities, c, false);
}
