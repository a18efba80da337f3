// Permutations, interchanges, forward orthogonal deviations and scalar
// functions of the dense core.
#include <cmath>
#include <utility>

#include "core/numbers/na.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/vector_operations.h"

// Follows each cycle of the permutation once, so one saved double is the only extra storage. perm
// must hold every index 0 to n - 1 exactly once, or a walk may never return to its start. With
// values {10, 20, 30} and perm {2, 0, 1} the result is {30, 10, 20}.
void PermuteByIndex(int n, double* values, int* perm) {
    // A complemented entry (negative, ~0 included) marks a position not yet
    // visited.
    for (int i = 0; i < n; ++i) perm[i] = ~perm[i];
    for (int start = 0; start < n; ++start) {
        if (perm[start] >= 0) continue;
        double first = values[start];
        int position = start;
        for (;;) {
            int source = ~perm[position];
            perm[position] = source;
            // The cycle has closed: the value saved from start goes here, because values[start]
            // was overwritten in the first step. A fixed point arrives here at once and keeps its
            // value.
            if (source == start) {
                values[position] = first;
                break;
            }
            values[position] = values[source];
            position = source;
        }
    }
}

// Pushes values forward along each cycle where PermuteByIndex pulls them, so the two undo each
// other with the same perm. {10, 20, 30} with {2, 0, 1} gives {20, 30, 10}.
void PermuteByIndexInverse(int n, double* values, int* perm) {
    for (int i = 0; i < n; ++i) perm[i] = ~perm[i];
    for (int start = 0; start < n; ++start) {
        if (perm[start] >= 0) continue;
        perm[start] = ~perm[start];
        double carried = values[start];
        int target = perm[start];
        while (target != start) {
            std::swap(carried, values[target]);
            perm[target] = ~perm[target];
            target = perm[target];
        }
        values[start] = carried;
    }
}

void ApplyInterchanges(int n, double* values, const int* p) {
    for (int i = 0; i < n; ++i) std::swap(values[i], values[p[i]]);
}

void ApplyInterchangesReverse(int n, double* values, const int* p) {
    // The swaps do not commute, so undoing ApplyInterchanges takes the same swaps from last to
    // first.
    for (int i = n - 1; i >= 0; --i) std::swap(values[i], values[p[i]]);
}

void ForwardOrthogonalDeviations(RealVector& v, bool shift, const RealVector* factors) {
    const int n = v.length;
    if (n < 1) return;
    const double last = v[n - 1];
    double sum = last;
    int after = 1;
    bool differs = false;
    // Runs backwards so that sum and after cover just the elements behind i; with shift, the slot
    // i + 1 that is written has already been read. {1, 2, 6} gives about -2.449 and -2.828, then
    // NA.
    for (int i = n - 2; i >= 0; --i) {
        double old = v[i];
        // Stays set once an element differs, so a constant tail gives exact zeros, not rounding
        // residue from sum / after.
        if (!differs && old != last) differs = true;
        double result = 0.0;
        if (differs) {
            double c = factors ? (*factors)[after] : std::sqrt(static_cast<double>(after) / (after + 1));
            result = c * (old - sum / after);
        }
        v[shift ? i + 1 : i] = result;
        sum += old;
        ++after;
    }
    v[shift ? 0 : n - 1] = NA;
}

double ScaledPower(double x, double p, double c) {
    if (p == 1.0) return c * x;
    if (p == -1.0) return c / x;
    if (p == 2.0) return c * x * x;
    if (p == -2.0) return c / (x * x);
    if (p == 0.5) return c * std::sqrt(x);
    if (p == -0.5) return c / std::sqrt(x);
    return c * std::pow(x, p);
}

double InverseSqrt(double x) { return 1.0 / std::sqrt(x); }

double ScaledHypot(double a, double b) {
    double big = std::fabs(a), small = std::fabs(b);
    if (big < small) std::swap(big, small);
    // Also keeps 0 / 0 out of the ratio when both arguments are zero.
    if (small == 0.0) return big;
    double ratio = small / big;
    return big * std::sqrt(1.0 + ratio * ratio);
}

void HyperbolicRotation(double a, double b, double* c, double* s) {
    if (b == 0.0) {
        *c = 1.0;
        *s = 0.0;
    } else if (std::fabs(a) > std::fabs(b)) {
        // Dividing by the larger magnitude keeps |t| below 1 and the root real. For a = 5, b = 3:
        // t = 0.6, d = 0.8, c = 1.25, s = 0.75.
        double t = b / a, d = std::sqrt(1.0 - t * t);
        *c = 1.0 / d;
        *s = t / d;
    } else if (std::fabs(a) < std::fabs(b)) {
        double t = a / b, d = std::sqrt(1.0 - t * t);
        *s = 1.0 / d;
        *c = t / d;
    } else {
        *c = 0.0;
        *s = 0.0;
    }
}

void SymmetricEigen2x2(double a, double b, double c, double* larger, double* smaller, double* u, double* v) {
    // g is the gap between the two eigenvalues: a = c = 2, b = 1 gives g = 2 and eigenvalues 3 and
    // 1.
    double g = std::sqrt((c - a) * (c - a) + 4.0 * b * b);
    double big = (a + c + g) / 2.0;
    *larger = big;
    *smaller = (a + c - g) / 2.0;
    if (!u || !v) return;
    double x, y;
    // Either row of the singular system gives the eigenvector; this picks one that is not all
    // zero. When big equals both a and c, b is zero and the first axis serves.
    if (big != c) {
        x = big - c;
        y = b;
    } else if (big == a) {
        x = 1.0;
        y = 0.0;
    } else {
        x = b;
        y = big - a;
    }
    double norm = ScaledHypot(x, y);
    *u = x / norm;
    *v = y / norm;
}
