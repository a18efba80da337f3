// Element comparisons and whole-object measures of matrix objects.
#include "matrix/functions/element_comparisons.h"

#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"

namespace {

// FindExtreme starts from this value, negated when it seeks the largest, so that ordinary elements
// beat the start at the first comparison.
constexpr double kLargestDouble = 1.7976931348623157e308;

// Whether the pair (e, x) fails the relation.
bool PairFails(double e, double x, int relation) {
    // Both flags are needed ahead of any numeric test, because a comparison with an NA is false
    // and would say nothing about which side is missing.
    const bool eMissing = IsMissing(e), xMissing = IsMissing(x);
    if (relation == kRelationEqual) {
        // Two NAs pass, an NA against a number fails: e = NA, x = 3 gives true != false, a
        // failure.
        if (eMissing || xMissing) return eMissing != xMissing;
        return e != x;
    }
    // The ordered tests are false for a missing operand, so such a pair
    // never breaks the comparison.
    if (eMissing || xMissing) return false;
    // Each case tests the opposite of its relation, since the function reports failure: for
    // "greater", e = 2 and x = 2 give 2 <= 2, so the pair fails. An unknown code fails every pair
    // of two numbers.
    switch (relation) {
    case kRelationGreater: return e <= x;
    case kRelationGreaterOrEqual: return e < x;
    case kRelationLess: return e >= x;
    case kRelationLessOrEqual: return e > x;
    default: return true;
    }
}

}  // namespace

// The scan ends at the first failing pair. An object without stored elements has nothing that can
// fail and yields 1.
int ElementComparisons::NoElementMatches(const MatrixElements& m, double x, int relation) {
    if (ErrorPending()) return 0;
    const int64_t n = m.StoredCount();
    for (int64_t k = 0; k < n; ++k)
        if (PairFails(m.data[k], x, relation)) return 0;
    return 1;
}

int ElementComparisons::NoElementPairMatches(const MatrixElements& m, const MatrixElements& other, int relation) {
    if (ErrorPending()) return 0;
    if (m.rows != other.rows || m.columns != other.columns) {
        SetError(kErrorSizesDoNotMatch);
        return 0;
    }
    // With the same storage layout the k-th double is the same element in both objects, so the
    // flat scan is enough, and off-diagonal pairs of two symmetric objects are tested once.
    if (m.IsSymmetric() == other.IsSymmetric()) {
        const int64_t n = m.StoredCount();
        for (int64_t k = 0; k < n; ++k)
            if (PairFails(m.data[k], other.data[k], relation)) return 0;
        return 1;
    }
    // Here one object is packed and the other full, so equal offsets mean different elements: at
    // order 3 one stores 6 doubles and the other 9. At(i, j) hides the difference.
    for (int j = 0; j < m.columns; ++j)
        for (int i = 0; i < m.rows; ++i)
            if (PairFails(m.At(i, j), other.At(i, j), relation)) return 0;
    return 1;
}

double ElementComparisons::CountEqual(const MatrixElements& m, double x) {
    if (ErrorPending()) return 0.0;
    // Stored doubles are counted, so an off-diagonal value of a symmetric object counts once: 2
    // occurs once in the packed form of [1 2; 2 1].
    const int64_t n = m.StoredCount();
    double count = 0.0;
    const bool wantMissing = IsMissing(x);
    for (int64_t k = 0; k < n; ++k) {
        const double e = m.data[k];
        if (wantMissing) {
            if (IsMissing(e)) count += 1.0;
        } else if (!IsMissing(e) && e == x) {
            count += 1.0;
        }
    }
    return count;
}

double ElementComparisons::MaxRelativeDifference(const MatrixElements& m, const MatrixElements& other) {
    if (ErrorPending()) return NA;
    if (m.columns <= 0) return -1.0;
    const int64_t n = m.StoredCount();
    double largest = 0.0;
    for (int64_t k = 0; k < n; ++k) {
        const double a = m.data[k], b = other.data[k];
        // The floor of 1 rules out division by zero and makes small values compare absolutely:
        // 0.001 against 0.002 gives 0.001, while 100 against 101 gives 1/101, about 0.0099.
        double scale = std::fmax(std::fmax(std::fabs(a), std::fabs(b)), 1.0);
        double difference = std::fabs(a - b) / scale;
        // A missing difference replaces the maximum and then stays, because no later number
        // compares greater than NA.
        if (difference > largest || IsMissing(difference)) largest = difference;
    }
    return largest;
}

void ElementComparisons::FindExtreme(const MatrixElements& m, int smallest, double* value, int* column, int* row) {
    *value = smallest ? kLargestDouble : -kLargestDouble;
    *column = -1;
    *row = -1;
    // The outputs already hold the "nothing found" answer here, so a caller reads defined values
    // even when an error is pending.
    if (ErrorPending()) return;
    for (int j = 0; j < m.columns; ++j)
        for (int i = 0; i < m.rows; ++i) {
            const double e = m.At(i, j);
            if (IsMissing(e)) continue;
            // The strict comparison keeps the first of equals: with columns (3, 5) and (5, 1) the
            // largest is 5 at column 0, row 1.
            if (smallest ? e < *value : e > *value) {
                *value = e;
                *column = j;
                *row = i;
            }
        }
}

double ElementComparisons::MaxAbsElement(const MatrixElements& m) {
    if (ErrorPending()) return NA;
    if (m.columns <= 0) return -1.0;
    // Starting below zero lets an element of 0 win. It also means that an object whose elements
    // are all missing returns -1, as one without columns does.
    double largest = -1.0;
    for (int j = 0; j < m.columns; ++j)
        for (int i = 0; i < m.rows; ++i) {
            const double magnitude = std::fabs(m.At(i, j));
            if (magnitude > largest) largest = magnitude;
        }
    return largest;
}

int ElementComparisons::IsIdentity(const MatrixElements& m) {
    if (ErrorPending()) return 0;
    if (m.rows != m.columns) return 0;
    for (int j = 0; j < m.columns; ++j)
        for (int i = 0; i < m.rows; ++i) {
            // The test is exact, without the tolerance IsSymmetric allows.
            const double e = m.At(i, j);
            if (IsMissing(e) || e != (i == j ? 1.0 : 0.0)) return 0;
        }
    return 1;
}

int ElementComparisons::IsSymmetric(const MatrixElements& m) {
    if (ErrorPending()) return 0;
    if (m.rows != m.columns) return 0;
    for (int j = 0; j < m.columns; ++j)
        for (int i = 0; i <= j; ++i) {
            const double upper = m.At(i, j), lower = m.At(j, i);
            // The tolerance grows with the upper element: about 1e-10 near 0 and about 1e-7 at
            // 1000. The added 1 keeps it positive when the element is 0.
            const double t = (std::fabs(upper) + 1.0) * 1e-10;
            // Comparisons with an NA are false, so such a pair passes.
            if (lower > upper + t || lower < upper - t) return 0;
        }
    return 1;
}

double ElementComparisons::ThirdCrossMoment(const MatrixElements& m, int a, int b, int c) {
    if (ErrorPending()) return NA;
    long double total = 0.0L;
    // The cast on the first factor carries the whole product in long double. Columns may repeat: a
    // = b = c over (1, 2, 3) gives (1 + 8 + 27) / 3 = 12.
    for (int k = 0; k < m.rows; ++k) total += static_cast<long double>(m.At(k, a)) * m.At(k, b) * m.At(k, c);
    return static_cast<double>(total / m.rows);
}

double ElementComparisons::FourthCrossMoment(const MatrixElements& m, int a, int b, int c, int d) {
    if (ErrorPending()) return NA;
    long double total = 0.0L;
    for (int k = 0; k < m.rows; ++k)
        total += static_cast<long double>(m.At(k, a)) * m.At(k, b) * m.At(k, c) * m.At(k, d);
    return static_cast<double>(total / m.rows);
}
