// The Barrodale-Roberts simplex of regression quantiles, the weighted
// selection and the check-function objectives.
#include "estimation/equation/quantile/quantile_simplex.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"

namespace {

// Rows may be exchanged and negated across every column of the tableau.
struct Tableau {
    double* x;
    int n;
    // The cast widens the column offset before the multiplication, so a tableau with more than two
    // billion entries does not overflow int. The operator is const yet returns a writable
    // reference, because the struct only points at the caller's matrix.
    double& operator()(int i, int j) const { return x[static_cast<ptrdiff_t>(j) * n + i]; }
    double* Column(int j) const { return x + static_cast<ptrdiff_t>(j) * n; }
};

}  // namespace

// A quickselect that follows weight instead of rank. With a positive threshold, below stays under
// it and holds the weight of all positions before lo, so each round continues on one side of the
// pivot without summing again. For keys 3, 1, 2 with unit weights and threshold 1.5, key 1 brings
// the sum to 1 and key 2 brings it to 2, so the result is position 1.
int WeightedSelect(int count, int* index, const double* keys, const double* weights, double threshold,
                   double* weightBelow) {
    int lo = 0, hi = count - 1;
    double below = 0.0;  // the weight of the entries before lo
    auto key = [&](int position) { return keys[index[position]]; };
    while (hi - lo + 1 > 6) {
        // Median of three as the pivot value, then a three-way partition:
        // [lo, lt) smaller, [lt, gt] equal, (gt, hi] larger. Equal keys in
        // one block keep ties from degrading the selection.
        const int mid = lo + (hi - lo) / 2;
        // At least seven entries remain here, so lo + 2, mid and hi are three different positions.
        // The three swaps below order the copied values only; the index list is not touched.
        double a = key(lo + 2), b = key(mid), c = key(hi);
        if (a > b) std::swap(a, b);
        if (b > c) std::swap(b, c);
        if (a > b) std::swap(a, b);
        const double pivot = b;
        int lt = lo, i = lo, gt = hi;
        double less = 0.0;
        while (i <= gt) {
            const double k = key(i);
            if (k < pivot) {
                less += weights[index[i]];
                std::swap(index[lt++], index[i++]);
            } else if (k > pivot) {
                // The entry swapped in from the back has not been examined yet, so i stays where
                // it is.
                std::swap(index[i], index[gt--]);
            } else {
                ++i;
            }
        }
        // The smaller keys alone reach the threshold, so the answer lies among them. Since lo does
        // not move, below must stay unchanged. The pivot's own block is cut off, which guarantees
        // that the range shrinks.
        if (below + less >= threshold) {
            hi = lt - 1;
            continue;
        }
        below += less;
        // Inside the block of equal keys any order is sorted order.
        for (int q = lt; q <= gt; ++q) {
            const double w = weights[index[q]];
            if (below + w >= threshold) {
                if (weightBelow) *weightBelow = below;
                return q;
            }
            below += w;
        }
        lo = gt + 1;
    }
    // The short remainder by selection: the smallest key to the front.
    for (int q = lo; q <= hi; ++q) {
        int smallest = q;
        for (int r = q + 1; r <= hi; ++r)
            if (key(r) < key(smallest)) smallest = r;
        std::swap(index[q], index[smallest]);
        const double w = weights[index[q]];
        if (below + w >= threshold) {
            if (weightBelow) *weightBelow = below;
            return q;
        }
        below += w;
    }
    // The total weight falls short of the threshold, which rounding alone can cause when the
    // threshold is close to the total. The callers in this file then take the last candidate.
    if (weightBelow) *weightBelow = below;
    return count;
}

// Works in two phases on one tableau. Phase 1 brings each coefficient into the basis or drops it;
// phase 2 exchanges residuals until no column offers a gain. Each pass picks an entering column,
// finds the pivot row with WeightedSelect, flips the rows passed on the way and pivots. Rows
// before basic hold coefficients and are never pivot candidates again; columns from p - dropped on
// are out of play. After any exit from the loop, even a break or the limit, the changes reached so
// far are added to b.
int QuantileSimplexBR(double* b, double* y, double* X, int n, int p, double tau, int iterationLimit, bool trace,
                      int* rankOut, double* objectiveOut, int* basisOut) {
    if (iterationLimit < 1) return kQuantileIterationLimit;
    // About 3.7e-11. An absolute tolerance is workable because the columns are scaled to unit
    // length below.
    const double toler = std::pow(DBL_EPSILON, 2.0 / 3.0);
    const Tableau t{X, n};

    // Residuals of the start, then columns scaled to unit length.
    for (int j = 0; j < p; ++j)
        if (b[j] != 0.0) {
            // From here on y holds residuals, so the simplex solves for the change from the start.
            // That is why the end of the routine adds to b instead of assigning it.
            const double* column = t.Column(j);
            for (int i = 0; i < n; ++i) y[i] -= b[j] * column[i];
        }
    std::vector<double> scale(static_cast<size_t>(p));
    for (int j = 0; j < p; ++j) {
        double* column = t.Column(j);
        double sum = 0.0;
        for (int i = 0; i < n; ++i) sum += column[i] * column[i];
        const double norm = std::sqrt(sum);
        // A column of zeros keeps scale 1, which avoids a division by zero. It later finds no
        // pivot row and is dropped.
        scale[static_cast<size_t>(j)] = norm > 0.0 ? norm : 1.0;
        const double inverse = 1.0 / scale[static_cast<size_t>(j)];
        for (int i = 0; i < n; ++i) column[i] *= inverse;
    }

    // Labels: columns 1..p stand for the coefficients, rows p+1..p+n for the
    // residuals; a negative label marks a flipped sign. A flipped row is a
    // negative residual, weighted 2(1 - tau) instead of 2 tau.
    std::vector<int> rowLabel(static_cast<size_t>(n)), colLabel(static_cast<size_t>(p));
    // Labels start at 1 because their sign carries information and zero has none.
    for (int j = 0; j < p; ++j) colLabel[static_cast<size_t>(j)] = j + 1;
    for (int i = 0; i < n; ++i) {
        rowLabel[static_cast<size_t>(i)] = p + 1 + i;
        // The ratio test needs a non-negative right-hand side, so a row with a negative residual
        // is negated whole, label included.
        if (y[i] < 0.0) {
            y[i] = -y[i];
            for (int j = 0; j < p; ++j) t(i, j) = -t(i, j);
            rowLabel[static_cast<size_t>(i)] = -rowLabel[static_cast<size_t>(i)];
        }
    }
    // The two weights always sum to 2; with tau = 0.25 they are 0.5 and 1.5. The constant 2 in the
    // cost updates and in the optimality test below comes from this sum.
    const double positiveWeight = 2.0 * tau, negativeWeight = 2.0 * (1.0 - tau);
    auto weight = [&](int i) { return rowLabel[static_cast<size_t>(i)] < 0 ? negativeWeight : positiveWeight; };
    // K_j: how fast the (doubled) objective falls as column j's variable
    // rises from zero.
    std::vector<double> cost(static_cast<size_t>(p), 0.0);
    for (int j = 0; j < p; ++j) {
        const double* column = t.Column(j);
        double sum = 0.0;
        for (int i = 0; i < n; ++i) sum += weight(i) * column[i];
        cost[static_cast<size_t>(j)] = sum;
    }
    // Rows before firstRow hold coefficients, not residuals, and must stay out of the sum. The
    // factor 0.5 undoes the doubled weights.
    auto objective = [&](int firstRow) {
        double sum = 0.0;
        for (int r = firstRow; r < n; ++r) sum += weight(r) * y[r];
        return 0.5 * sum;
    };
    auto negateColumn = [&](int h) {
        double* column = t.Column(h);
        for (int i = 0; i < n; ++i) column[i] = -column[i];
    };
    auto swapColumns = [&](int a, int c) {
        std::swap_ranges(t.Column(a), t.Column(a) + n, t.Column(c));
        std::swap(cost[static_cast<size_t>(a)], cost[static_cast<size_t>(c)]);
        std::swap(colLabel[static_cast<size_t>(a)], colLabel[static_cast<size_t>(c)]);
    };

    bool phase1 = true, optimal = false;
    int basic = 0, dropped = 0, iterations = 0, status = kQuantileUnique;
    std::vector<int> candidates(static_cast<size_t>(n));
    std::vector<double> ratios(static_cast<size_t>(n)), pivotWeights(static_cast<size_t>(n));
    std::vector<double> g(static_cast<size_t>(n));
    // Starting one second back makes the first traced pivot show at once; later ones are held to
    // one every half second.
    auto lastShown = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    for (;;) {
        const int active = p - dropped;
        if (phase1 && basic + dropped == p) phase1 = false;
        int h = -1;
        if (phase1) {
            double best = -1.0;
            // Only columns still standing for a coefficient may enter in phase 1, the steepest
            // first. A coefficient is free in sign, so a negative cost is handled by negating the
            // column, without the extra 2 a residual needs.
            for (int j = 0; j < active; ++j)
                if (std::abs(colLabel[static_cast<size_t>(j)]) <= p && std::fabs(cost[static_cast<size_t>(j)]) > best) {
                    best = std::fabs(cost[static_cast<size_t>(j)]);
                    h = j;
                }
            if (cost[static_cast<size_t>(h)] < 0.0) {
                negateColumn(h);
                cost[static_cast<size_t>(h)] = -cost[static_cast<size_t>(h)];
                colLabel[static_cast<size_t>(h)] = -colLabel[static_cast<size_t>(h)];
            }
        } else {
            // A residual column may enter either way: as it stands (gain
            // K_j) or as its complement (gain -K_j - 2).
            double best = -DBL_MAX;
            for (int j = 0; j < active; ++j) {
                const double k = cost[static_cast<size_t>(j)];
                // Between -2 and 0 neither direction gains, so the solution is optimal once every
                // cost lies there within the tolerance. A cost of -2.5 gives 0.5: the complement
                // enters, and its cost becomes 2.5 - 2 = 0.5 below.
                const double v = k <= -2.0 ? -k - 2.0 : k;
                if (v > best) {
                    best = v;
                    h = j;
                }
            }
            if (h < 0 || best <= toler) {
                optimal = true;
                break;
            }
            if (cost[static_cast<size_t>(h)] < 0.0) {
                negateColumn(h);
                cost[static_cast<size_t>(h)] = -cost[static_cast<size_t>(h)] - 2.0;
                colLabel[static_cast<size_t>(h)] = -colLabel[static_cast<size_t>(h)];
            }
        }

        const double* entering = t.Column(h);
        int m = 0;
        // Coefficient rows are skipped because a coefficient may take either sign and so never
        // blocks the step. The ratio is the step at which a residual reaches zero; entries within
        // the tolerance would make unstable pivots.
        for (int r = basic; r < n; ++r)
            if (entering[r] > toler) {
                candidates[static_cast<size_t>(m++)] = r;
                ratios[static_cast<size_t>(r)] = y[r] / entering[r];
                pivotWeights[static_cast<size_t>(r)] = entering[r];
            }
        if (m == 0) {
            if (!phase1) {
                status = kQuantileRounding;
                break;
            }
            // Nothing bounds the coefficient: it depends linearly on those
            // already in the basis.
            swapColumns(h, active - 1);
            ++dropped;
        } else {
            // Pass over the vertices that still leave the gain positive; the
            // next one is the pivot row.
            int q = WeightedSelect(m, candidates.data(), ratios.data(), pivotWeights.data(),
                                   (cost[static_cast<size_t>(h)] - toler) / 2.0, nullptr);
            if (q >= m) q = m - 1;
            // A passed residual changes sign, so its row is flipped and every active cost gives up
            // twice its entry, the entering column's included. The right-hand side turns negative
            // only for the moment: the pivot step is at least this row's ratio and brings it back
            // to zero or above.
            for (int c = 0; c < q; ++c) {
                const int r = candidates[static_cast<size_t>(c)];
                for (int j = 0; j < active; ++j) {
                    double& entry = t(r, j);
                    cost[static_cast<size_t>(j)] -= 2.0 * entry;
                    entry = -entry;
                }
                y[r] = -y[r];
                rowLabel[static_cast<size_t>(r)] = -rowLabel[static_cast<size_t>(r)];
            }
            const int row = candidates[static_cast<size_t>(q)];
            // Pivot on (row, h) over the active columns, the costs and the
            // right-hand side.
            const double pivot = t(row, h);
            // The entering column is copied because the pivot overwrites it in place. The zero at
            // the pivot row keeps that row out of the elimination.
            for (int i = 0; i < n; ++i) g[static_cast<size_t>(i)] = entering[i];
            g[static_cast<size_t>(row)] = 0.0;
            y[row] /= pivot;
            const double yRow = y[row];
            for (int i = 0; i < n; ++i) y[i] -= yRow * g[static_cast<size_t>(i)];
            const double hCost = cost[static_cast<size_t>(h)];
            for (int j = 0; j < active; ++j) {
                if (j == h) continue;
                double* column = t.Column(j);
                const double f = column[row] / pivot;
                column[row] = f;
                if (f != 0.0)
                    for (int i = 0; i < n; ++i) column[i] -= f * g[static_cast<size_t>(i)];
                cost[static_cast<size_t>(j)] -= hCost * f;
            }
            double* pivotColumn = t.Column(h);
            // Column h now belongs to the residual that left the basis, so no separate identity
            // column is stored. In the example above the remaining gain 0.4 over the pivot 0.4
            // gives it a cost of -1, inside the optimal range.
            for (int i = 0; i < n; ++i) pivotColumn[i] = -g[static_cast<size_t>(i)] / pivot;
            pivotColumn[row] = 1.0 / pivot;
            cost[static_cast<size_t>(h)] = -hCost / pivot;
            std::swap(colLabel[static_cast<size_t>(h)], rowLabel[static_cast<size_t>(row)]);
            if (phase1) {
                // Moving the pivot row up to position basic keeps the coefficient rows together at
                // the front, which the ratio test and the objective rely on. All p columns are
                // swapped, dropped ones too, so that rows stay whole.
                if (row != basic) {
                    for (int j = 0; j < p; ++j) std::swap(t(row, j), t(basic, j));
                    std::swap(y[row], y[basic]);
                    std::swap(rowLabel[static_cast<size_t>(row)], rowLabel[static_cast<size_t>(basic)]);
                }
                ++basic;
            }
            if (trace) {
                const auto now = std::chrono::steady_clock::now();
                if (now - lastShown >= std::chrono::milliseconds(500)) {
                    lastShown = now;
                    char text[96];
                    std::snprintf(text, sizeof text, "Iteration %i  obj=%.8g", iterations, objective(basic));
                    ShowStatusText(text);
                }
            }
            // Messages are pumped only after a complete pivot, so a break leaves a consistent
            // tableau for the code after the loop.
            if (PumpMessages() == kErrorUserBreak) {
                status = kQuantileBreak;
                break;
            }
            ++iterations;
        }
        // The limit is tested before the next pricing, so a last permitted pivot that happens to
        // reach the optimum still reports the limit.
        if (iterations >= iterationLimit) {
            status = kQuantileIterationLimit;
            break;
        }
    }

    if (optimal && status == kQuantileUnique) {
        bool onBound = dropped > 0;
        for (int j = 0; j < p - dropped && !onBound; ++j) {
            // A cost at either end of its range means that its column could enter without changing
            // the objective, so other coefficients may do equally well.
            const double k = std::fabs(cost[static_cast<size_t>(j)]);
            onBound = k <= toler || k >= 2.0 - toler;
        }
        if (onBound) status = kQuantileNotUnique;
    }
    // The basic rows hold the coefficient changes (scaled, and negated
    // where the label says so).
    for (int f = 0; f < basic; ++f) {
        const int label = rowLabel[static_cast<size_t>(f)];
        const int j = std::abs(label) - 1;
        if (j < 0 || j >= p) continue;
        // The column was divided by its norm, so the coefficient must be too: a value of 10 with
        // norm 5 is a change of 2.
        const double change = y[f] / scale[static_cast<size_t>(j)];
        b[j] += label > 0 ? change : -change;
    }
    if (objectiveOut) *objectiveOut = objective(basic);
    // When phase 1 was cut short, only the coefficients already brought in are counted.
    const int rank = phase1 ? basic : p - dropped;
    if (rankOut) *rankOut = rank;
    if (basisOut) {
        // A residual labelling a column is nonbasic and therefore zero, so its observation is
        // fitted exactly. With p = 2, label 5 is row 2. The second pass appends the regressors
        // still outside the basis; after an early stop these include ones not yet tried.
        int position = 0;
        for (int j = 0; j < p; ++j) {
            const int label = std::abs(colLabel[static_cast<size_t>(j)]);
            if (label > p) basisOut[position++] = label - p - 1;
        }
        for (int j = 0; j < p; ++j) {
            const int label = std::abs(colLabel[static_cast<size_t>(j)]);
            if (label <= p) basisOut[position++] = label - 1;
        }
    }
    return status;
}

// For positive x each term equals x times the check function of y / x - b, which turns the problem
// into a weighted quantile. With y = 1, 2, 4, unit x and tau = 0.5 the threshold is 1.5 and the
// coefficient is 2.
int QregConstantOnlySolver(double* coefficient, const double* y, const double* x, int n, int* work, double tau) {
    std::vector<double> ratios(static_cast<size_t>(n)), weights(static_cast<size_t>(n));
    double total = 0.0;
    for (int i = 0; i < n; ++i) {
        work[i] = i;
        ratios[static_cast<size_t>(i)] = y[i] / x[i];
        weights[static_cast<size_t>(i)] = std::fabs(x[i]);
        total += weights[static_cast<size_t>(i)];
    }
    int q = WeightedSelect(n, work, ratios.data(), weights.data(), tau * total, nullptr);
    // With n = 0 this makes q equal to -1, and the test of n below keeps it from being used as an
    // index.
    if (q >= n) q = n - 1;
    *coefficient = n > 0 ? ratios[static_cast<size_t>(work[q])] : 0.0;
    return 0;
}

// The kink terms are added to what left and right already hold, so the caller must set their
// starting values.
double QregObjectiveAt(double* left, double* right, const double* y, const double* x, bool flag, const int* index,
                       int n, double tau, double b) {
    if (flag) return 0.0;
    double sum = 0.0;
    for (int c = 0; c < n; ++c) {
        const int i = index ? index[c] : c;
        const double r = y[i] - b * x[i];
        if (r > 1e-8) {
            sum += tau * r;
        } else if (r < -1e-8) {
            sum += (tau - 1.0) * r;
        } else if (left && right) {
            // At the kink: moving b down raises the residual, moving it up
            // lowers it.
            if (x[i] >= 0.0) {
                *left += -tau * x[i];
                *right += (1.0 - tau) * x[i];
            } else {
                *left += (1.0 - tau) * x[i];
                *right += -tau * x[i];
            }
        }
    }
    return sum;
}

double QuantileObjectiveAndBounds(double* lower, double* upper, const double* X, int ldx, int p, const double* y,
                                  const double* weights, const int* observations, int count, double tau,
                                  const double* b) {
    // Residuals away from zero have a single derivative, collected here once and added to both
    // bounds at the end. Without both output arrays no derivatives are delivered, and one given
    // alone is only cleared.
    std::vector<double> common(static_cast<size_t>(p), 0.0);
    if (lower) std::fill(lower, lower + p, 0.0);
    if (upper) std::fill(upper, upper + p, 0.0);
    double sum = 0.0;
    for (int c = 0; c < count; ++c) {
        const int i = observations ? observations[c] : c;
        const double w = weights ? weights[i] : 1.0;
        double fit = 0.0;
        for (int j = 0; j < p; ++j) fit += X[static_cast<ptrdiff_t>(j) * ldx + i] * b[j];
        const double r = w * y[i] - w * fit;
        if (r > 1e-8) {
            sum += tau * r;
            for (int j = 0; j < p; ++j) common[static_cast<size_t>(j)] -= tau * w * X[static_cast<ptrdiff_t>(j) * ldx + i];
        } else if (r < -1e-8) {
            sum += (tau - 1.0) * r;
            for (int j = 0; j < p; ++j)
                common[static_cast<size_t>(j)] += (1.0 - tau) * w * X[static_cast<ptrdiff_t>(j) * ldx + i];
        } else if (lower && upper) {
            for (int j = 0; j < p; ++j) {
                // Each kink opens a gap of |z| between the bounds. With tau = 0.25 and z = 2,
                // lower falls by 0.5 and upper rises by 1.5.
                const double z = w * X[static_cast<ptrdiff_t>(j) * ldx + i];
                if (z >= 0.0) {
                    lower[j] += -tau * z;
                    upper[j] += (1.0 - tau) * z;
                } else {
                    lower[j] += (1.0 - tau) * z;
                    upper[j] += -tau * z;
                }
            }
        }
    }
    if (lower && upper)
        for (int j = 0; j < p; ++j) {
            lower[j] += common[static_cast<size_t>(j)];
            upper[j] += common[static_cast<size_t>(j)];
        }
    return sum;
}

// Both output pointers are written unconditionally and must not be null. The slope of the
// residuals away from zero is kept apart and added to both derivatives after the loop.
double QuantileObjectiveAlongDirection(double* left, double* right, const double* r, const double* g, bool degenerate,
                                       const int* observations, int count, double tau, double c) {
    *left = *right = 0.0;
    if (degenerate) return 0.0;
    double sum = 0.0, slope = 0.0;
    for (int k = 0; k < count; ++k) {
        const int i = observations ? observations[k] : k;
        const double h = r[i] - c * g[i];
        if (h > 1e-8) {
            sum += tau * h;
            slope -= tau * g[i];
        } else if (h < -1e-8) {
            sum += (tau - 1.0) * h;
            slope += (1.0 - tau) * g[i];
        } else if (g[i] >= 0.0) {
            // Moving c up takes the residual below zero, down above it.
            *left -= tau * g[i];
            *right += (1.0 - tau) * g[i];
        } else {
            *left += (1.0 - tau) * g[i];
            *right -= tau * g[i];
        }
    }
    *left += slope;
    *right += slope;
    return sum;
}

// Unlike the objective routines above, this one compares residuals with exact zero. With r = 1, 2,
// 4, unit g and tau = 0.5 the slope at 0 is -1.5; passing 1 raises it to -0.5 and passing 2 to
// 0.5, so the step is 2.
double QuantileExactLineSearch(double* r, double* g, int* work, int n, double tau) {
    // The one-sided derivatives at c = 0; the candidates of the positive
    // direction fill work from the front, those of the negative one from
    // the back.
    double slope = 0.0, left = 0.0, right = 0.0;
    int up = 0, down = n;
    for (int i = 0; i < n; ++i) {
        if (r[i] > 0.0) slope -= tau * g[i];
        else if (r[i] < 0.0) slope += (1.0 - tau) * g[i];
        else if (g[i] >= 0.0) left -= tau * g[i], right += (1.0 - tau) * g[i];
        else left += (1.0 - tau) * g[i], right -= tau * g[i];
        // A row lies on one side only, so the two lists share the n places of work without
        // meeting. Rows with zero g never change sign and have no breakpoint.
        if (r[i] != 0.0 && g[i] != 0.0) {
            if (r[i] / g[i] > 0.0) work[up++] = i;
            else work[--down] = i;
        }
    }
    left += slope;
    right += slope;
    if (left <= 0.0 && 0.0 <= right) return 0.0;
    // The objective falls at rate `fall` in direction d; each kink passed
    // raises the slope by |g_i|, and the minimum is where the slope turns.
    const double d = right < 0.0 ? 1.0 : -1.0, fall = right < 0.0 ? -right : left;
    int* candidates = d > 0 ? work : work + down;
    const int count = d > 0 ? up : n - down;
    if (count == 0) return 0.0;
    for (int k = 0; k < count; ++k) {
        const int i = candidates[k];
        // The key is computed first because it needs the signed g that the next line replaces.
        // Dividing by d makes keys positive in either direction, so the nearest kink comes first.
        r[i] = r[i] / (d * g[i]);
        g[i] = std::fabs(g[i]);
    }
    int q = WeightedSelect(count, candidates, r, g, fall, nullptr);
    if (q >= count) q = count - 1;
    // The selected key is a distance; d gives it back its direction.
    return d * r[candidates[q]];
}
