// The EDF tests of a distribution class: the eight statistics of the sorted
// observations against its distribution function, Stephens' modifications
// and probabilities for the fully specified case, and for estimated
// parameters the family's modifications and published tables, or a
// transformation into a family that has them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/text/current_error.h"
#include "numerics/classes/dist_families.h"
#include "numerics/classes/edf_probabilities.h"
#include "numerics/special/conventions.h"

namespace {

using R = EDFResults;

// Builds the identity index 0..n-1. The transforming families copy their values into a dense
// vector and need an index to hand to ComputeEDFTests, which sorts its own copy of it, so the
// values need not be in order.
std::vector<int> Positions(int n) {
    std::vector<int> index(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) index[static_cast<size_t>(i)] = i;
    return index;
}

// Two passes, first the mean and then the squared deviations, divided by n - 1. Fewer than two
// observations have no variance and give NA, which ComputeEDFTests treats like a zero variance.
double Variance(const double* data, const std::vector<int>& index) {
    const double n = static_cast<double>(index.size());
    if (n < 2) return NA;
    double sum = 0;
    for (int position : index) sum += data[position];
    const double mean = sum / n;
    double squares = 0;
    for (int position : index) squares += (data[position] - mean) * (data[position] - mean);
    return squares / (n - 1);
}

// The probability of an adjusted value from a formula table: breakpoints
// z1..z3, then four (c0, c1, c2) triples.
struct FormulaTable {
    double z[3];
    // One row for each interval the breakpoints cut out. Rows 0 and 1 give the logarithm of 1 - p,
    // rows 2 and 3 the logarithm of p itself; FormulaProbability relies on that split.
    double c[4][3];
};

// Valid for the normal with both mean and scale estimated, and only for values already adjusted by
// normal_dist::ModifyEDFStatistics. At z = 0.05 row 1 applies: exp(-5.903 + 8.977 - 3.788) =
// 0.490, so p is about 0.51.
constexpr FormulaTable kNormalW2 = {{0.0275, 0.051, 0.092},
                                    {{-13.953, 775.5, -12542.61}, {-5.903, 179.546, -1515.29}, {0.886, -31.62, 10.897},
                                     {1.111, -34.242, 12.832}}};
constexpr FormulaTable kNormalU2 = {{0.0262, 0.048, 0.094},
                                    {{-13.642, 766.31, -12432.74}, {-6.3328, 214.57, -2022.28}, {0.851, -32.006, -3.45},
                                     {1.325, -38.918, 16.45}}};
constexpr FormulaTable kNormalA2 = {{0.2, 0.34, 0.6},
                                    {{-13.436, 101.14, -223.73}, {-8.318, 42.796, -59.938}, {0.9177, -4.279, -1.38},
                                     {1.2937, -5.709, 0.0186}}};
// The three exponential tables serve two families: the exponential with its scale estimated, and
// the extreme value distribution with only its location estimated. A change here alters both.
constexpr FormulaTable kExponentialW2 = {{0.035, 0.074, 0.16},
                                         {{-11.334, 459.098, -5652.1}, {-5.779, 132.89, -866.58}, {0.586, -17.87, 7.417},
                                          {0.447, -16.592, 4.849}}};
constexpr FormulaTable kExponentialU2 = {{0.029, 0.062, 0.12},
                                         {{-11.703, 542.5, -7574.59}, {-6.3288, 178.1, -1399.49}, {0.8071, -25.166, 8.44},
                                          {0.7663, -24.359, 4.539}}};
constexpr FormulaTable kExponentialA2 = {{0.26, 0.51, 0.95},
                                         {{-12.2204, 67.459, -110.3}, {-6.1327, 20.218, -18.663}, {0.9209, -3.353, 0.3},
                                          {0.731, -3.009, 0.15}}};

// Turns an adjusted statistic into a probability by the exponential of a quadratic. The adjusted
// cell must be filled first, and the probability cell is written on every path. For the normal A2
// with z = 0.75, row 3 gives exp(1.2937 - 4.2818 + 0.0105), about 0.051.
void FormulaProbability(R& results, int row, const FormulaTable* table) {
    double& out = results.At(row, R::kProbability);
    const double z = results.At(row, R::kAdjusted);
    if (!table || IsMissing(z) || ErrorPending()) {
        out = NA;
        return;
    }
    // Practically zero distance means a perfect fit, so the probability is set to 1 without using
    // the formula.
    if (z < 0.00001) {
        out = 1;
        return;
    }
    // The quadratics of the last rows have a positive leading coefficient and would climb again
    // for large z: from about 1.18 in kNormalU2 and about 10.03 in kExponentialA2. Cutting off at
    // 1 for W2 and U2 and at 10 for A2 keeps z on the falling side.
    if ((row != R::kAndersonDarling && z > 1) || (row == R::kAndersonDarling && z > 10)) {
        out = 0;
        return;
    }
    // The number of breakpoints reached is the row number. A value equal to a breakpoint belongs
    // to the row above it.
    const int e = (z >= table->z[0]) + (z >= table->z[1]) + (z >= table->z[2]);
    const double* c = table->c[e];
    double p = std::exp(c[0] + c[1] * z + c[2] * z * z);
    // The two lower rows model the left tail, where p is near 1 and its complement is the small
    // quantity, so they are turned round here.
    if (e < 2) p = 1 - p;
    out = IsMissing(p) ? NA : p;
}

// The bounds of a value against critical values c(1) < ... < c(m) at the
// levels L(1) > ... > L(m).
void CriticalBounds(R& results, int row, double z, const double* critical, const double* levels, int m) {
    // The flag tells that this row carries a pair of bounds instead of a single probability; the
    // probability cell is not touched here.
    results.flags[row] = 1;
    // These defaults hold when z lies beyond the table: below c(1) the upper bound stays 1, above
    // c(m) the lower bound stays 0.
    double upper = 1, lower = 0;
    // The last match wins, which is the smallest level whose critical value z has reached. With A2
    // = 1.0 for a normal with estimated mean, 0.894 is reached and 1.087 is not, so the upper
    // bound is 0.10.
    for (int k = 0; k < m; ++k)
        if (z >= critical[k]) upper = levels[k];
    // Running downwards, the last match is the largest level whose critical value is not below z,
    // 0.05 in the same example. If z equals a critical value, both bounds take its level.
    for (int k = m - 1; k >= 0; --k)
        if (z <= critical[k]) lower = levels[k];
    results.At(row, R::kUpperBound) = upper;
    results.At(row, R::kLowerBound) = lower;
}

// The order matches the rows W2, U2, A2 of the kCritical tables in the extreme value and logistic
// classes. One index i picks both the result row and its critical values, so neither may be
// reordered alone.
const int kStatRows[3] = {R::kCramerVonMises, R::kWatson, R::kAndersonDarling};

// The results of a temporary's test copied into the caller's record.
void CopyResults(R& into, const R& from) { into.Assign(from); }

}  // namespace

// ---------------------------------------------------------------------------

void basic_dist::ComputeEDFTests(EDFResults& results, const double* data, const std::vector<int>& index) {
    // The entry point, for callers and for the temporaries that other families build. An error
    // that is already pending leaves the results untouched, so a chain of calls stops at the first
    // failure.
    if (ErrorPending()) return;
    // n_ is the sample size for every later step: the statistics, their modifications and the
    // probabilities all read it, so it must be set before any of them.
    n_ = static_cast<int>(index.size());
    // There must be more observations than estimated parameters: with two estimated, at least
    // three. The divisors in logistic_dist::ModifyEDFStatistics also depend on this to stay
    // positive.
    if (n_ <= GetEstimatedCount()) {
        SetError(kErrorInsufficientObservations);
        return;
    }
    // A constant sample is refused before anything is estimated from it. A single observation with
    // no estimated parameter passes the count above but stops here, because its variance is NA.
    const double variance = Variance(data, index);
    if (IsMissing(variance) || variance == 0) {
        SetErrorWithChars(kErrorZeroVariance, "", "- unable to compute EDF test statistics.");
        return;
    }
    // Estimation comes before the distribution function is evaluated, since Cdf needs the final
    // parameters. It works on the caller's index, in the caller's order.
    EstimateFromData(data, index, 0);
    if (ErrorPending()) return;
    // Sorting a copy leaves the caller's index alone. Only positions move, never the data, and the
    // stable sort keeps tied observations in their given order.
    std::vector<int> sorted(index);
    std::stable_sort(sorted.begin(), sorted.end(), [data](int a, int b) { return data[a] < data[b]; });
    FinishEDFTests(results, data, sorted);
}

// Chooses between the two routes once the parameters are set. It expects positions already in
// ascending order of their data, as ComputeEDFTests supplies them.
void basic_dist::FinishEDFTests(EDFResults& results, const double* data, const std::vector<int>& sorted) {
    if (ErrorPending()) return;
    if (!CheckParams()) return;
    results.n = n_;
    // Estimating parameters from the same data pulls the fitted curve towards the sample and makes
    // the statistics smaller, so the known-parameter modifications and tails below do not apply
    // and this branch must return.
    if (HasEstimatedParams()) {
        EDFWithEstimatedParams(results, data, sorted);
        return;
    }
    ComputeEDFStatistics(results, data, sorted);
    ModifyKnownParamStatistics(results);
    SetKnownParamProbabilities(results);
}

// Computes all the raw statistics in one pass. The running k serves as the rank of the
// observation, so the positions must be in ascending order. If Cdf raises an error, the function
// leaves before writing any value.
void basic_dist::ComputeEDFStatistics(EDFResults& results, const double* data, const std::vector<int>& sorted) const {
    const double n = n_;
    // W2 starts from its constant term 1/(12n). That is also its smallest possible value, reached
    // when each F(x) falls exactly on (2k - 1)/(2n). D+ and D- start from 0 and so are never
    // negative.
    double dPlus = 0, dMinus = 0, wSum = 1 / (12 * n), fSum = 0, aSum = 0;
    int k = 0;
    for (int position : sorted) {
        const double x = data[position];
        if (IsMissing(x)) continue;
        ++k;
        const double f = Cdf(x);
        if (ErrorPending()) return;
        // At the k-th observation the empirical distribution steps from (k - 1)/n to k/n. D+
        // measures from the top of the step and D- from its foot. With n = 4, k = 2 and f = 0.3
        // they are 0.2 and 0.05.
        if (k / n - f > dPlus) dPlus = k / n - f;
        if (f - (k - 1) / n > dMinus) dMinus = f - (k - 1) / n;
        // The middle of the step is the reference point for W2: 0.375 in the same example, which
        // adds 0.075 squared.
        const double centre = f - (2.0 * k - 1) / (2 * n);
        wSum += centre * centre;
        fSum += f;
        if (IsMissing(f)) {
            aSum = NA;
        } else {
            // An observation at or beyond the end of the support has f equal to 0 or 1 and would
            // send a logarithm to minus infinity. The floor limits each logarithm to about -690.8,
            // so A2 becomes very large but stays finite.
            const double fFloor = f > 1e-300 ? f : 1e-300;
            const double gFloor = 1 - f > 1e-300 ? 1 - f : 1e-300;
            // The usual formula pairs observation k with observation n + 1 - k. Collecting the
            // terms by observation gives the weights 2k - 1 and 2n + 1 - 2k, so a single forward
            // pass is enough. The sum already carries the minus sign.
            aSum -= (2.0 * k - 1) * std::log(fFloor) + (2 * n + 1 - 2.0 * k) * std::log(gFloor);
        }
    }
    results.At(R::kDPlus, R::kValue) = dPlus;
    results.At(R::kDMinus, R::kValue) = dMinus;
    results.At(R::kD, R::kValue) = dPlus > dMinus ? dPlus : dMinus;
    results.At(R::kKuiper, R::kValue) = dPlus + dMinus;
    results.At(R::kCramerVonMises, R::kValue) = wSum;
    // U2 is W2 less the part caused by a shift of the mean of F(x) away from one half, so it can't
    // exceed W2.
    results.At(R::kWatson, R::kValue) = wSum - n * (fSum / n - 0.5) * (fSum / n - 0.5);
    results.At(R::kAndersonDarling, R::kValue) = aSum / n - n;
}

// Rescales the raw values so that limiting distributions can be used for a finite n. With n = 25
// and D = 0.2 the adjusted value is 0.2 * (5 + 0.12 + 0.022) = 1.028. A2 is taken over as it is.
void basic_dist::ModifyKnownParamStatistics(EDFResults& results) const {
    const double n = n_, s = std::sqrt(n);
    for (int row : {R::kDPlus, R::kDMinus, R::kD})
        results.At(row, R::kAdjusted) = results.At(row, R::kValue) * (s + 0.12 + 0.11 / s);
    results.At(R::kKuiper, R::kAdjusted) = results.At(R::kKuiper, R::kValue) * (s + 0.155 + 0.24 / s);
    results.At(R::kCramerVonMises, R::kAdjusted) =
        (results.At(R::kCramerVonMises, R::kValue) - 0.4 / n + 0.6 / (n * n)) * (1 + 1 / n);
    results.At(R::kWatson, R::kAdjusted) = (results.At(R::kWatson, R::kValue) - 0.1 / n + 0.1 / (n * n)) * (1 + 0.8 / n);
    results.At(R::kAndersonDarling, R::kAdjusted) = results.At(R::kAndersonDarling, R::kValue);
}

// Must follow ModifyKnownParamStatistics, because the tails of D+, D-, D, V and A2 are read from
// the adjusted column.
void basic_dist::SetKnownParamProbabilities(EDFResults& results) const {
    results.At(R::kDPlus, R::kProbability) = KolmogorovOneSidedTail(results.At(R::kDPlus, R::kAdjusted));
    results.At(R::kDMinus, R::kProbability) = KolmogorovOneSidedTail(results.At(R::kDMinus, R::kAdjusted));
    results.At(R::kD, R::kProbability) = KolmogorovTail(results.At(R::kD, R::kAdjusted));
    results.At(R::kKuiper, R::kProbability) = KuiperTail(results.At(R::kKuiper, R::kAdjusted));
    results.At(R::kAndersonDarling, R::kProbability) = 1 - AndersonDarlingCdf(results.At(R::kAndersonDarling, R::kAdjusted));
    // W2 and U2 pass their raw values together with n, since these functions have a 1/n correction
    // of their own. Passing the adjusted values would correct twice.
    results.At(R::kCramerVonMises, R::kProbability) =
        1 - CramerVonMisesCdfN(results.At(R::kCramerVonMises, R::kValue), n_);
    results.At(R::kWatson, R::kProbability) = WatsonTailN(results.At(R::kWatson, R::kValue), n_);
}

// The default route for families with tables of their own. The order is fixed: raw values, then
// adjusted values, then probabilities, each step reading what the one before has stored.
void basic_dist::EDFWithEstimatedParams(EDFResults& results, const double* data, const std::vector<int>& sorted) {
    ComputeEDFStatistics(results, data, sorted);
    ModifyEDFStatistics(results);
    SetEDFProbabilities(results);
}

// --- normal ----------------------------------------------------------------

void normal_dist::ModifyEDFStatistics(EDFResults& results) {
    if (ErrorPending()) return;
    const int mask = GetEstimatedMask();
    // With only one parameter estimated there is no modification. SetEDFProbabilities then
    // compares the raw values with critical values, so the adjusted cells are left unset on
    // purpose.
    if (mask == 1 || mask == 2) return;
    if (mask != 3) {
        SetError(kErrorInternal);
        return;
    }
    const double n = n_, s = std::sqrt(n);
    const double d = results.At(R::kD, R::kValue);
    // With both parameters estimated, D is reported as the Lilliefors statistic. Its adjusted
    // value is stored as a result only; SetLillieforsProbability starts from the raw D.
    results.At(R::kLilliefors, R::kValue) = d;
    results.At(R::kLilliefors, R::kAdjusted) = d * (s - 0.01 + 0.85 / s);
    results.At(R::kKuiper, R::kAdjusted) = results.At(R::kKuiper, R::kValue) * (s + 0.05 + 0.82 / s);
    results.At(R::kCramerVonMises, R::kAdjusted) = results.At(R::kCramerVonMises, R::kValue) * (1 + 0.5 / n);
    results.At(R::kWatson, R::kAdjusted) = results.At(R::kWatson, R::kValue) * (1 + 0.5 / n);
    results.At(R::kAndersonDarling, R::kAdjusted) =
        results.At(R::kAndersonDarling, R::kValue) * (1 + 0.75 / n + 2.25 / (n * n));
}

void normal_dist::SetEDFProbabilities(EDFResults& results) {
    // The columns of the three tables below follow these levels, from the largest to the smallest,
    // while the critical values rise. CriticalBounds needs both orders.
    static const double kLevels[8] = {0.25, 0.15, 0.10, 0.05, 0.025, 0.01, 0.005, 0.0025};
    // Critical values with the mean (mask 1) or the scale (mask 2) estimated.
    static const double kW2[2][8] = {{0.094, 0.117, 0.134, 0.165, 0.197, 0.238, 0.270, 0.302},
                                     {0.190, 0.263, 0.327, 0.442, 0.562, 0.725, 0.851, 0.978}};
    static const double kU2[2][8] = {{0.088, 0.110, 0.127, 0.157, 0.187, 0.228, 0.259, 0.291},
                                     {0.085, 0.105, 0.122, 0.151, 0.180, 0.221, 0.252, 0.284}};
    static const double kA2[2][8] = {{0.644, 0.782, 0.894, 1.087, 1.285, 1.551, 1.756, 1.964},
                                     {1.072, 1.430, 1.743, 2.308, 2.898, 3.702, 4.324, 4.954}};
    if (ErrorPending()) return;
    const int mask = GetEstimatedMask();
    if (mask == 1 || mask == 2) {
        const int m = mask - 1;
        CriticalBounds(results, R::kAndersonDarling, results.At(R::kAndersonDarling, R::kValue), kA2[m], kLevels, 8);
        CriticalBounds(results, R::kCramerVonMises, results.At(R::kCramerVonMises, R::kValue), kW2[m], kLevels, 8);
        CriticalBounds(results, R::kWatson, results.At(R::kWatson, R::kValue), kU2[m], kLevels, 8);
        return;
    }
    // Only mask 3 gets this far, as ModifyEDFStatistics has raised an error for other masks. The
    // formulas read the adjusted values stored there.
    FormulaProbability(results, R::kAndersonDarling, &kNormalA2);
    FormulaProbability(results, R::kCramerVonMises, &kNormalW2);
    FormulaProbability(results, R::kWatson, &kNormalU2);
    SetLillieforsProbability(results);
}

void normal_dist::SetLillieforsProbability(EDFResults& results) const {
    const double p = LillieforsProbability(results.At(R::kLilliefors, R::kValue), n_);
    // The Dallal-Wilkinson formula is meant for small probabilities, up to 0.1. A larger result
    // shows only that p exceeds 0.1, so it is reported as the bounds 0.1 and 1 and not as a
    // number.
    if (p > 0.1) {
        results.flags[R::kLilliefors] = 1;
        results.At(R::kLilliefors, R::kUpperBound) = 1;
        results.At(R::kLilliefors, R::kLowerBound) = 0.1;
    } else {
        results.At(R::kLilliefors, R::kProbability) = p;
    }
}

// --- exponential -----------------------------------------------------------

void exponential_dist::EDFWithEstimatedParams(EDFResults& results, const double* data, const std::vector<int>& sorted) {
    // Mask 2, the scale alone estimated, is the case the tables cover. The other cases are reduced
    // to it, or to known parameters, by moving the origin and testing a temporary whose location
    // is 0.
    const int mask = GetEstimatedMask();
    if (mask == 2) {
        basic_dist::EDFWithEstimatedParams(results, data, sorted);
        return;
    }
    // The origin moves to the location; the minimum stays among the
    // observations, at 0.
    double origin = location;
    // The positions are sorted, so the first value that is not missing is the minimum, the maximum
    // likelihood estimate of an exponential's origin. If the location was given, that value
    // remains the origin.
    if (locationEstimated)
        for (int position : sorted)
            if (!IsMissing(data[position])) {
                origin = data[position];
                break;
            }
    std::vector<double> shifted;
    shifted.reserve(sorted.size());
    for (int position : sorted) shifted.push_back(data[position] - origin);
    exponential_dist temporary(0, scaleEstimated ? NA : scale, 0);
    // The scale goes in as missing and is then replaced by the value already fitted, so the
    // temporary works with this object's estimate.
    if (scaleEstimated) temporary.scale = scale;
    temporary.MarkFitted();
    EDFResults own;
    temporary.ComputeEDFTests(own, shifted.data(), Positions(static_cast<int>(shifted.size())));
    // The results are handed over only when the temporary's test succeeded with valid parameters.
    // Otherwise the caller's record keeps what it held.
    if (!ErrorPending() && temporary.CheckParams()) CopyResults(results, own);
}

void exponential_dist::ModifyEDFStatistics(EDFResults& results) {
    if (ErrorPending() || GetEstimatedMask() != 2) return;
    const double n = n_, s = std::sqrt(n);
    // D is repeated in the Lilliefors row, as for the normal, but no probability is computed for
    // it in this family.
    results.At(R::kLilliefors, R::kValue) = results.At(R::kD, R::kValue);
    // D and V lose 0.2/n before the scaling. With n = 25 and D = 0.2 this gives (0.2 - 0.008) * (5
    // + 0.26 + 0.1) = 1.029.
    results.At(R::kD, R::kAdjusted) = (results.At(R::kD, R::kValue) - 0.2 / n) * (s + 0.26 + 0.5 / s);
    results.At(R::kKuiper, R::kAdjusted) = (results.At(R::kKuiper, R::kValue) - 0.2 / n) * (s + 0.24 + 0.35 / s);
    results.At(R::kCramerVonMises, R::kAdjusted) = results.At(R::kCramerVonMises, R::kValue) * (1 + 0.16 / n);
    results.At(R::kWatson, R::kAdjusted) = results.At(R::kWatson, R::kValue) * (1 + 0.16 / n);
    results.At(R::kAndersonDarling, R::kAdjusted) = results.At(R::kAndersonDarling, R::kValue) * (1 + 0.6 / n);
}

void exponential_dist::SetEDFProbabilities(EDFResults& results) {
    if (ErrorPending() || GetEstimatedMask() != 2) return;
    FormulaProbability(results, R::kCramerVonMises, &kExponentialW2);
    FormulaProbability(results, R::kWatson, &kExponentialU2);
    FormulaProbability(results, R::kAndersonDarling, &kExponentialA2);
}

// --- extreme value ---------------------------------------------------------

void extreme_dist::EDFWithEstimatedParams(EDFResults& results, const double* data, const std::vector<int>& sorted) {
    basic_dist::EDFWithEstimatedParams(results, data, sorted);
}

void extreme_dist::ModifyEDFStatistics(EDFResults& results) {
    if (ErrorPending()) return;
    const double n = n_, s = std::sqrt(n);
    const double w = results.At(R::kCramerVonMises, R::kValue), u = results.At(R::kWatson, R::kValue),
                 a = results.At(R::kAndersonDarling, R::kValue);
    double wa = NA, ua = NA, aa = NA;
    // The correction depends on which parameter was estimated, 1 for the location, 2 for the scale
    // and 3 for both. For any other mask nothing is stored.
    switch (GetEstimatedMask()) {
    case 1: wa = w * (1 + 0.16 / n); ua = u * (1 + 0.16 / n); aa = a * (1 + 0.3 / n); break;
    case 2: wa = w; ua = u * (1 + 0.15 / s); aa = a; break;
    // With n = 25 each statistic grows by the factor 1.04. An A2 of 0.74 becomes 0.770 and so
    // passes the 5% point of 0.757, which the raw value would not; the bounds are then 0.05 and
    // 0.025.
    case 3: wa = w * (1 + 0.2 / s); ua = u * (1 + 0.2 / s); aa = a * (1 + 0.2 / s); break;
    default: return;
    }
    results.At(R::kCramerVonMises, R::kAdjusted) = wa;
    results.At(R::kWatson, R::kAdjusted) = ua;
    results.At(R::kAndersonDarling, R::kAdjusted) = aa;
}

void extreme_dist::SetEDFProbabilities(EDFResults& results) {
    static const double kLevels[5] = {0.25, 0.10, 0.05, 0.025, 0.01};
    // Rows: W2, U2, A2; mask 2, then mask 3.
    static const double kCritical[2][3][5] = {
        {{0.186, 0.320, 0.431, 0.547, 0.705}, {0.086, 0.123, 0.152, 0.181, 0.220}, {1.060, 1.725, 2.277, 2.854, 3.640}},
        {{0.073, 0.102, 0.124, 0.146, 0.175}, {0.070, 0.097, 0.117, 0.138, 0.165}, {0.474, 0.637, 0.757, 0.877, 1.038}}};
    if (ErrorPending()) return;
    const int mask = GetEstimatedMask();
    // If the scale is known, exponentiating the observation divided by that scale, with the proper
    // sign, gives an exponential variable whose scale is unknown. W2, U2 and A2 do not change
    // under such a transformation, so the exponential tables apply.
    if (mask == 1) {
        // The location alone estimated: exponential tables.
        FormulaProbability(results, R::kCramerVonMises, &kExponentialW2);
        FormulaProbability(results, R::kWatson, &kExponentialU2);
        FormulaProbability(results, R::kAndersonDarling, &kExponentialA2);
        return;
    }
    // The table starts at mask 2, so the index is mask - 2 and any other mask has to be turned
    // away first.
    if (mask != 2 && mask != 3) return;
    for (int i = 0; i < 3; ++i)
        CriticalBounds(results, kStatRows[i], results.At(kStatRows[i], R::kAdjusted), kCritical[mask - 2][i], kLevels, 5);
}

// --- logistic --------------------------------------------------------------

void logistic_dist::EDFWithEstimatedParams(EDFResults& results, const double* data, const std::vector<int>& sorted) {
    basic_dist::EDFWithEstimatedParams(results, data, sorted);
}

void logistic_dist::ModifyEDFStatistics(EDFResults& results) {
    if (ErrorPending()) return;
    const double n = n_;
    const double w = results.At(R::kCramerVonMises, R::kValue), u = results.At(R::kWatson, R::kValue),
                 a = results.At(R::kAndersonDarling, R::kValue);
    double wa = NA, ua = NA, aa = NA;
    // The divisors stay positive because n exceeds the number of estimated parameters. The
    // tightest is 0.6n - 1 for mask 2, which is 0.2 at n = 2.
    switch (GetEstimatedMask()) {
    case 1:
        wa = (1.9 * n * w - 0.15) / (1.9 * n - 1);
        ua = (1.9 * n * u - 0.15) / (1.9 * n - 1);
        aa = a + 0.15 / n;
        break;
    case 2:
        wa = (0.95 * n * w - 0.45) / (0.95 * n - 1);
        ua = (1.6 * n * u - 0.16) / (1.6 * n - 1);
        // With n = 10 and A2 = 2 this gives (12 - 1.8) / 5 = 2.04. That lies between the critical
        // values 1.725 and 2.290, so the probability is bounded by 0.10 and 0.05.
        aa = (0.6 * n * a - 1.8) / (0.6 * n - 1);
        break;
    case 3:
        wa = (n * w - 0.08) / (n - 1);
        ua = (n * u - 0.08) / (n - 1);
        aa = a * (1 + 0.25 / n);
        break;
    default: return;
    }
    results.At(R::kCramerVonMises, R::kAdjusted) = wa;
    results.At(R::kWatson, R::kAdjusted) = ua;
    results.At(R::kAndersonDarling, R::kAdjusted) = aa;
}

void logistic_dist::SetEDFProbabilities(EDFResults& results) {
    static const double kLevels[6] = {0.25, 0.10, 0.05, 0.025, 0.01, 0.005};
    // Rows W2, U2, A2 by mask 1, 2, 3.
    static const double kCritical[3][3][6] = {
        {{0.083, 0.119, 0.148, 0.177, 0.218, 0.249},
         {0.083, 0.119, 0.148, 0.177, 0.218, 0.249},
         {0.615, 0.857, 1.046, 1.241, 1.505, 1.710}},
        {{0.184, 0.323, 0.438, 0.558, 0.721, 0.847},
         {0.080, 0.116, 0.145, 0.174, 0.214, 0.246},
         {1.043, 1.725, 2.290, 2.880, 3.685, 4.308}},
        {{0.060, 0.081, 0.098, 0.114, 0.136, 0.152},
         {0.060, 0.081, 0.098, 0.114, 0.136, 0.152},
         {0.426, 0.563, 0.660, 0.769, 0.906, 1.010}}};
    if (ErrorPending()) return;
    const int mask = GetEstimatedMask();
    // Keeps mask - 1 inside the table before it is used as an index.
    if (mask < 1 || mask > 3) return;
    // Each call writes only its own row of the results, so the order of the statistics has no
    // effect on them.
    for (int i : {2, 0, 1})
        CriticalBounds(results, kStatRows[i], results.At(kStatRows[i], R::kAdjusted), kCritical[mask - 1][i], kLevels, 6);
}

// --- gamma -----------------------------------------------------------------

void gamma_dist::ModifyEDFStatistics(EDFResults& results) {
    if (ErrorPending()) return;
    const double n = n_;
    // The masks number the parameters differently from the location-scale families: 1 is the scale
    // alone, 2 the shape alone and 3 both.
    const int mask = GetEstimatedMask();
    const double w = results.At(R::kCramerVonMises, R::kValue), u = results.At(R::kWatson, R::kValue),
                 a = results.At(R::kAndersonDarling, R::kValue);
    // Once the shape is estimated, the raw values are compared directly with the limiting points.
    // They are still copied, because LookUpCriticalValues reads the adjusted column.
    if (mask == 2 || mask == 3) {
        results.At(R::kCramerVonMises, R::kAdjusted) = w;
        results.At(R::kWatson, R::kAdjusted) = u;
        results.At(R::kAndersonDarling, R::kAdjusted) = a;
        return;
    }
    if (mask != 1) {
        SetError(kErrorInternal);
        return;
    }
    // A gamma of shape 1 is the exponential, so the factors equal those in
    // exponential_dist::ModifyEDFStatistics. If one set changes, the other should follow.
    if (shape == 1) {
        results.At(R::kCramerVonMises, R::kAdjusted) = w * (1 + 0.16 / n);
        results.At(R::kWatson, R::kAdjusted) = u * (1 + 0.16 / n);
        results.At(R::kAndersonDarling, R::kAdjusted) = a * (1 + 0.6 / n);
    } else if (shape >= 2) {
        // These are the factors normal_dist uses when both of its parameters are estimated.
        results.At(R::kCramerVonMises, R::kAdjusted) = w * (1 + 0.5 / n);
        results.At(R::kWatson, R::kAdjusted) = u * (1 + 0.5 / n);
        results.At(R::kAndersonDarling, R::kAdjusted) = a * (1 + 0.75 / n + 2.25 / (n * n));
    }
}

void gamma_dist::SetEDFProbabilities(EDFResults& results) {
    if (ErrorPending()) return;
    for (int row : {R::kAndersonDarling, R::kCramerVonMises, R::kWatson}) LookUpCriticalValues(results, row);
}

// --- transformations into families with tables -----------------------------

void weibull_dist::EDFWithEstimatedParams(EDFResults& results, const double* data, const std::vector<int>& sorted) {
    // -ln x of a Weibull variable is an extreme value (maximum) variable.
    std::vector<double> y;
    y.reserve(sorted.size());
    for (int position : sorted) {
        const double x = data[position];
        // The negated test refuses zero and negative values, whose logarithm is not finite.
        // Ascending x gives descending y, which does no harm because the temporary's test sorts
        // again.
        y.push_back(IsMissing(x) || !(x > 0) ? NA : -std::log(x));
    }
    // Location and scale are both passed as missing, so none of the Weibull's own fitted values
    // are carried over; the test works from the transformed data.
    extreme_max_dist temporary(NA, NA, 1);
    EDFResults own;
    temporary.ComputeEDFTests(own, y.data(), Positions(static_cast<int>(y.size())));
    if (!ErrorPending() && temporary.IsValid()) CopyResults(results, own);
}

void chisq_dist::EDFWithEstimatedParams(EDFResults& results, const double* data, const std::vector<int>& sorted) {
    // A chi-square with nu degrees of freedom is a gamma with scale 2 and shape nu / 2. For nu = 5
    // the shape is 2.5, which LookUpCriticalValues interpolates between the rows for 2 and 3.
    gamma_dist temporary(0, 2, nu / 2, 0);
    // The scale stays fixed at 2 and only the shape counts as estimated, which leads the gamma to
    // its mask 2 tables.
    if (nuEstimated) temporary.shapeEstimated = 1;
    temporary.MarkFitted();
    std::vector<double> copy;
    for (int position : sorted) copy.push_back(data[position]);
    EDFResults own;
    temporary.ComputeEDFTests(own, copy.data(), Positions(static_cast<int>(copy.size())));
    if (ErrorPending()) return;
    // The results are taken only from a valid temporary. In the other case CheckParams is called
    // for its effect alone, since its return value is not used.
    if (temporary.IsValid()) CopyResults(results, own);
    else temporary.CheckParams();
}

void pareto_dist::EDFWithEstimatedParams(EDFResults& results, const double* data, const std::vector<int>& sorted) {
    // ln x of a Pareto variable is exponential from ln k with mean 1/a.
    std::vector<double> y;
    for (int position : sorted) {
        const double x = data[position];
        y.push_back(IsMissing(x) || !(x > 0) ? NA : std::log(x));
    }
    // The location is the Pareto's lower limit k and the scale its exponent a. An exponent of 4
    // becomes an exponential mean of 0.25.
    exponential_dist temporary(std::log(location), 1 / scale, 0);
    // The flags are carried over so that the exponential sees the same mask. With the location
    // estimated, it shifts the logarithms to their minimum in a temporary of its own.
    temporary.locationEstimated = locationEstimated;
    temporary.scaleEstimated = scaleEstimated;
    temporary.MarkFitted();
    EDFResults own;
    temporary.ComputeEDFTests(own, y.data(), Positions(static_cast<int>(y.size())));
    if (!ErrorPending() && temporary.CheckParams()) CopyResults(results, own);
}

// Needs no tables for estimated parameters. Given the extreme values of a uniform sample, the
// remaining ones are again uniform between them. So the observations that fixed an endpoint are
// dropped, the rest are scaled to [0, 1] and tested against a fully known uniform.
void uniform_dist::EDFWithEstimatedParams(EDFResults& results, const double* data, const std::vector<int>& sorted) {
    std::vector<double> values;
    for (int position : sorted) values.push_back(data[position]);
    const int count = static_cast<int>(values.size());
    double lowerEnd = NA, upperEnd = NA;
    // The smallest value is the estimate of the lower end. It is blanked together with its ties,
    // and the first larger value ends the loop. From 1, 1, 2, 4, 5 both ones go.
    if (locationEstimated) {
        for (int i = 0; i < count; ++i) {
            if (IsMissing(values[static_cast<size_t>(i)])) continue;
            if (IsMissing(lowerEnd)) lowerEnd = values[static_cast<size_t>(i)];
            else if (values[static_cast<size_t>(i)] != lowerEnd) break;
            values[static_cast<size_t>(i)] = NA;
        }
    }
    // The same from the top for the upper end. In the example 5 goes as well, which leaves 2 and
    // 4.
    if (scaleEstimated) {
        for (int i = count - 1; i >= 0; --i) {
            if (IsMissing(values[static_cast<size_t>(i)])) continue;
            if (IsMissing(upperEnd)) upperEnd = values[static_cast<size_t>(i)];
            else if (values[static_cast<size_t>(i)] != upperEnd) break;
            values[static_cast<size_t>(i)] = NA;
        }
    }
    std::vector<int> left;
    for (int i = 0; i < count; ++i)
        if (!IsMissing(values[static_cast<size_t>(i)])) left.push_back(i);
    // Nothing is left if every usable value was equal to one of the estimated endpoints, as in a
    // sample of two distinct values with both ends estimated.
    if (left.empty()) {
        SetErrorWithChars(kErrorInsufficientObservations, "", "after adjusting endpoints for estimated parameters");
        return;
    }
    const double lower = locationEstimated ? lowerEnd : location;
    // In this class the scale member holds the upper end of the interval, not its width.
    const double upper = scaleEstimated ? upperEnd : scale;
    const int mask = GetEstimatedMask();
    if (mask != 1 && mask != 2 && mask != 3) {
        SetError(kErrorInternal);
        return;
    }
    // With ends 1 and 5 the values 2 and 4 become 0.25 and 0.75. For mask 2 they are measured from
    // the estimated upper end instead, which keeps them uniform but exchanges the roles of D+ and
    // D-.
    for (int i : left) {
        double& x = values[static_cast<size_t>(i)];
        x = mask == 2 ? (upper - x) / (upper - lower) : (x - lower) / (upper - lower);
    }
    // The reflected values of mask 2 run downwards; the test sorts them.
    std::vector<int> order(left);
    std::stable_sort(order.begin(), order.end(), [&values](int a, int b) { return values[static_cast<size_t>(a)] < values[static_cast<size_t>(b)]; });
    uniform_dist temporary(0, 1, 1);
    EDFResults own;
    // The temporary counts only the remaining observations, so n and all corrections use the
    // reduced size. If a single value is left, its missing variance stops the test with an error.
    temporary.ComputeEDFTests(own, values.data(), order);
    if (ErrorPending()) return;
    if (temporary.IsValid()) CopyResults(results, own);
    else temporary.CheckParams();
}

// --- gamma critical values ---------------------------------------------------

namespace {

// Upper-tail percentage points of W2, U2 and A2 for the gamma distribution
// at the shapes of the grid and the unbounded shape, for the scale alone
// estimated (mask 1, 4 levels), the shape alone (mask 2) and both (mask 3,
// 6 levels each). They are the points of the statistics' limiting
// distributions with the parameters estimated by maximum likelihood. The
// rows of shape 1 and of the unbounded shape are the published ones; the
// rows between them were computed by tools/gamma_edf_points.py, which gives
// the published rows back to the third decimal. One published figure was a
// misprint: A2 of mask 1 at the unbounded shape and level 0.025 read 1.381,
// out of its row's progression, where the limit of masks 1 and 2 coincides
// (1.285, as mask 2 has it and the computation gives).
constexpr double kGammaGrid[11] = {1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20};
// Mask 1 has only these four levels. The last two columns of its rows in kGammaPoints are zero
// padding and must not be read as critical values.
constexpr double kGammaLevelsScale[4] = {0.10, 0.05, 0.025, 0.01};
constexpr double kGammaLevelsShape[6] = {0.25, 0.10, 0.05, 0.025, 0.01, 0.005};

// [statistic W2, U2, A2][mask 1, 2, 3][row: the grid, then unbounded][level]
constexpr double kGammaPoints[3][3][12][6] = {
    {
        {{0.175, 0.222, 0.271, 0.338, 0.000, 0.000},
         {0.155, 0.195, 0.235, 0.289, 0.000, 0.000},
         {0.148, 0.185, 0.222, 0.272, 0.000, 0.000},
         {0.145, 0.180, 0.216, 0.264, 0.000, 0.000},
         {0.143, 0.177, 0.212, 0.259, 0.000, 0.000},
         {0.141, 0.175, 0.209, 0.255, 0.000, 0.000},
         {0.140, 0.173, 0.206, 0.251, 0.000, 0.000},
         {0.139, 0.171, 0.204, 0.248, 0.000, 0.000},
         {0.138, 0.170, 0.203, 0.246, 0.000, 0.000},
         {0.137, 0.169, 0.202, 0.245, 0.000, 0.000},
         {0.137, 0.168, 0.200, 0.243, 0.000, 0.000},
         {0.135, 0.165, 0.196, 0.237, 0.000, 0.000}},
        {{0.103, 0.150, 0.186, 0.223, 0.273, 0.311},
         {0.099, 0.143, 0.176, 0.210, 0.256, 0.291},
         {0.097, 0.140, 0.172, 0.205, 0.250, 0.283},
         {0.096, 0.138, 0.171, 0.203, 0.247, 0.280},
         {0.096, 0.138, 0.170, 0.202, 0.245, 0.278},
         {0.096, 0.137, 0.169, 0.201, 0.244, 0.276},
         {0.095, 0.136, 0.168, 0.200, 0.242, 0.275},
         {0.095, 0.136, 0.167, 0.199, 0.241, 0.274},
         {0.095, 0.136, 0.167, 0.199, 0.241, 0.273},
         {0.095, 0.135, 0.167, 0.198, 0.240, 0.272},
         {0.094, 0.135, 0.166, 0.198, 0.240, 0.272},
         {0.094, 0.134, 0.165, 0.197, 0.238, 0.270}},
        {{0.079, 0.111, 0.136, 0.162, 0.196, 0.222},
         {0.076, 0.107, 0.131, 0.155, 0.187, 0.211},
         {0.075, 0.106, 0.129, 0.153, 0.184, 0.208},
         {0.075, 0.105, 0.128, 0.152, 0.183, 0.206},
         {0.075, 0.105, 0.128, 0.151, 0.182, 0.205},
         {0.075, 0.105, 0.128, 0.151, 0.181, 0.205},
         {0.074, 0.104, 0.127, 0.150, 0.181, 0.204},
         {0.074, 0.104, 0.127, 0.150, 0.180, 0.204},
         {0.074, 0.104, 0.127, 0.150, 0.180, 0.203},
         {0.074, 0.104, 0.127, 0.149, 0.180, 0.203},
         {0.074, 0.104, 0.127, 0.149, 0.180, 0.203},
         {0.074, 0.104, 0.126, 0.148, 0.178, 0.201}},
    },
    {
        {{0.129, 0.159, 0.189, 0.230, 0.000, 0.000},
         {0.128, 0.158, 0.188, 0.229, 0.000, 0.000},
         {0.128, 0.158, 0.188, 0.229, 0.000, 0.000},
         {0.128, 0.157, 0.188, 0.228, 0.000, 0.000},
         {0.128, 0.157, 0.188, 0.228, 0.000, 0.000},
         {0.128, 0.157, 0.188, 0.228, 0.000, 0.000},
         {0.128, 0.157, 0.188, 0.228, 0.000, 0.000},
         {0.128, 0.157, 0.188, 0.228, 0.000, 0.000},
         {0.128, 0.157, 0.188, 0.228, 0.000, 0.000},
         {0.128, 0.157, 0.187, 0.228, 0.000, 0.000},
         {0.127, 0.157, 0.187, 0.228, 0.000, 0.000},
         {0.128, 0.157, 0.187, 0.227, 0.000, 0.000}},
        {{0.090, 0.129, 0.159, 0.189, 0.230, 0.262},
         {0.089, 0.128, 0.158, 0.189, 0.229, 0.261},
         {0.089, 0.128, 0.158, 0.188, 0.229, 0.260},
         {0.089, 0.128, 0.158, 0.188, 0.229, 0.260},
         {0.089, 0.128, 0.158, 0.188, 0.229, 0.260},
         {0.089, 0.128, 0.158, 0.188, 0.229, 0.260},
         {0.089, 0.128, 0.157, 0.188, 0.228, 0.260},
         {0.089, 0.128, 0.157, 0.188, 0.228, 0.260},
         {0.089, 0.128, 0.157, 0.188, 0.228, 0.260},
         {0.089, 0.128, 0.157, 0.188, 0.228, 0.260},
         {0.089, 0.128, 0.157, 0.188, 0.228, 0.259},
         {0.090, 0.127, 0.157, 0.187, 0.228, 0.259}},
        {{0.071, 0.098, 0.119, 0.141, 0.169, 0.190},
         {0.070, 0.097, 0.118, 0.139, 0.166, 0.187},
         {0.070, 0.097, 0.118, 0.138, 0.166, 0.186},
         {0.070, 0.097, 0.117, 0.138, 0.165, 0.186},
         {0.070, 0.097, 0.117, 0.138, 0.165, 0.185},
         {0.069, 0.097, 0.117, 0.138, 0.165, 0.185},
         {0.069, 0.097, 0.117, 0.137, 0.165, 0.185},
         {0.069, 0.096, 0.117, 0.137, 0.164, 0.185},
         {0.069, 0.096, 0.117, 0.137, 0.164, 0.185},
         {0.069, 0.096, 0.117, 0.137, 0.164, 0.185},
         {0.069, 0.096, 0.117, 0.137, 0.164, 0.185},
         {0.069, 0.096, 0.117, 0.136, 0.164, 0.183}},
    },
    {
        {{1.062, 1.321, 1.591, 1.959, 0.000, 0.000},
         {0.982, 1.210, 1.444, 1.764, 0.000, 0.000},
         {0.953, 1.170, 1.392, 1.694, 0.000, 0.000},
         {0.939, 1.149, 1.365, 1.658, 0.000, 0.000},
         {0.930, 1.137, 1.349, 1.637, 0.000, 0.000},
         {0.923, 1.129, 1.338, 1.622, 0.000, 0.000},
         {0.916, 1.118, 1.325, 1.604, 0.000, 0.000},
         {0.911, 1.112, 1.317, 1.593, 0.000, 0.000},
         {0.908, 1.108, 1.311, 1.586, 0.000, 0.000},
         {0.905, 1.103, 1.306, 1.579, 0.000, 0.000},
         {0.902, 1.099, 1.300, 1.572, 0.000, 0.000},
         {0.893, 1.087, 1.285, 1.551, 0.000, 0.000}},
        {{0.680, 0.956, 1.170, 1.390, 1.687, 1.916},
         {0.661, 0.926, 1.130, 1.338, 1.619, 1.837},
         {0.654, 0.915, 1.115, 1.320, 1.596, 1.809},
         {0.651, 0.909, 1.108, 1.310, 1.584, 1.795},
         {0.649, 0.906, 1.103, 1.305, 1.577, 1.787},
         {0.648, 0.904, 1.101, 1.302, 1.573, 1.781},
         {0.646, 0.901, 1.097, 1.297, 1.567, 1.775},
         {0.645, 0.899, 1.095, 1.294, 1.563, 1.771},
         {0.644, 0.898, 1.094, 1.293, 1.561, 1.768},
         {0.643, 0.897, 1.092, 1.291, 1.559, 1.766},
         {0.643, 0.896, 1.091, 1.289, 1.557, 1.763},
         {0.644, 0.894, 1.087, 1.285, 1.551, 1.756}},
        {{0.486, 0.657, 0.786, 0.917, 1.092, 1.227},
         {0.477, 0.643, 0.768, 0.894, 1.062, 1.190},
         {0.475, 0.639, 0.762, 0.886, 1.052, 1.179},
         {0.473, 0.637, 0.759, 0.883, 1.048, 1.173},
         {0.472, 0.635, 0.758, 0.881, 1.045, 1.170},
         {0.472, 0.635, 0.757, 0.880, 1.043, 1.168},
         {0.471, 0.634, 0.755, 0.878, 1.041, 1.166},
         {0.471, 0.633, 0.755, 0.877, 1.040, 1.164},
         {0.471, 0.633, 0.754, 0.876, 1.039, 1.163},
         {0.470, 0.632, 0.754, 0.876, 1.038, 1.162},
         {0.470, 0.632, 0.753, 0.875, 1.037, 1.161},
         {0.470, 0.631, 0.752, 0.873, 1.035, 1.159}},
    },
};

}  // namespace

void gamma_dist::LookUpCriticalValues(EDFResults& results, int row) const {
    // The tables begin at shape 1. Below that the bounds 1 and 0 are given, which say nothing
    // about the probability. The negated comparison sends a shape that is not a number the same
    // way.
    if (!(shape >= 1)) {
        results.flags[row] = 1;
        results.At(row, R::kUpperBound) = 1;
        results.At(row, R::kLowerBound) = 0;
        return;
    }
    const int mask = GetEstimatedMask();
    if (mask < 1 || mask > 3) return;
    // Translates the result row into the first index of kGammaPoints, whose order is W2, U2, A2.
    const int statistic = row == R::kCramerVonMises ? 0 : row == R::kWatson ? 1 : 2;
    const auto& points = kGammaPoints[statistic][mask - 1];
    // The number of levels limits both the filling of critical and the comparison in
    // CriticalBounds, so the padding of mask 1 is never reached.
    const int levels = mask == 1 ? 4 : 6;
    // Counts the grid shapes strictly below the given one, so d is the row just under it. Shape 1
    // gives d = -1 and takes the first row directly, shape 20 gives d = 9 and shape 25 gives d =
    // 10.
    int below = 0;
    for (double g : kGammaGrid)
        if (g < shape) ++below;
    const int d = below - 1;
    double critical[6];
    for (int level = 0; level < levels; ++level) {
        if (d < 0) {
            critical[level] = points[0][level];
        } else if (d >= 10) {
            // Past the last grid shape: the unbounded row.
            critical[level] = points[11][level];
        } else {
            // Linear interpolation in the shape. For shape 2.5, A2, mask 2 and level 0.05, the
            // points 1.130 and 1.115 give 1.1225. At a grid shape such as 2 the weight is 1 and
            // the tabled row comes out.
            const double low = points[d][level], high = points[d + 1][level];
            critical[level] = low + (shape - kGammaGrid[d]) / (kGammaGrid[d + 1] - kGammaGrid[d]) * (high - low);
        }
    }
    // Interpolating between two rising rows gives a rising row again, as CriticalBounds requires.
    // The levels must be those of the same mask as the points.
    CriticalBounds(results, row, results.At(row, R::kAdjusted), critical,
                   mask == 1 ? kGammaLevelsScale : kGammaLevelsShape, levels);
}
