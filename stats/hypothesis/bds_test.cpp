// The BDS independence test: epsilon, the statistics from the pair counts,
// the bootstrap probabilities, and the view's table and z-statistics vector.
#include "stats/hypothesis/bds_test.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numeric>

#include "command/command_processor.h"
#include "core/numbers/na.h"
#include "core/numbers/sorting.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_objects.h"
#include "numerics/discrete/discrete_distributions.h"
#include "numerics/special/normal_family.h"
#include "output/table/dense_table.h"
#include "stats/hypothesis/hypothesis_dialog_records.h"
#include "stats/hypothesis/option_words.h"
#include "stats/view_tables.h"

namespace {

// Picks the distance epsilon, turns the pair counts at that distance into standardised statistics,
// and lays them out as a table with an optional vector of z-values. Control runs from the view,
// which gathers the sample and the options, to BDSCompute, which calls RunOnce on the series and
// then on each resampled copy; RunOnce sorts, sets epsilon, counts and computes, in that order,
// because each step needs the one before. BDSResult carries the outcome between them, with
// dimension k at position k - 2. An empty bootstrapProbability tells the table writer that there
// was no bootstrap.
constexpr double kPairFractionTolerance = 0.005;

// Pairs i < j of the sorted values with y_j - y_i <= eps, with the smallest
// distance above eps and the largest within it.
struct PairCount {
    int64_t pairs = 0;
    double nextAbove = 0;
    double lastWithin = 0;
};

// A two-pointer sweep: for each j, i ends at the first value farther than eps above y[j], and
// since y ascends it never has to move back, so the cost is linear in n. For y = 1, 2, 4 and eps =
// 2 the sum is 2 + 2 + 1 = 5, giving 5 - 3 = 2 pairs, lastWithin 2 and nextAbove 3. It needs n >=
// 1 and ascending values.
PairCount CountSortedPairs(const double* y, int n, double eps) {
    PairCount result;
    // The full range is the largest distance there is, so it stands as the answer when no distance
    // exceeds eps.
    result.nextAbove = y[n - 1] - y[0];
    int64_t sum = 0;
    int i = 0;
    for (int j = 0; j < n; ++j) {
        if (i < j) i = j;
        while (i < n && y[i] - y[j] <= eps) ++i;
        // i - j counts j itself as well as the later values near it; those n self-matches come off
        // after the loop.
        sum += i - j;
        if (i < n) result.nextAbove = std::min(result.nextAbove, y[i] - y[j]);
        result.lastWithin = std::max(result.lastWithin, y[i - 1] - y[j]);
    }
    result.pairs = sum - n;
    return result;
}

}  // namespace

// The number of pairs within eps is a step function of eps, so the search keeps a bracket with too
// few pairs below and too many above, and interpolates linearly between them. The count made at
// each trial also yields the neighbouring pair distances, which lets the bracket jump straight to
// the next step.
double BDSEpsilonForPairFraction(const double* y, int n, double f) {
    if (n < 2) return 0;
    const double total = 0.5 * n * (n - 1.0);
    const double goal = std::floor(f * total);
    const double range = y[n - 1] - y[0];
    // At zero wanted pairs no distance is needed, and at all of them the range covers every pair;
    // returning here keeps the goal strictly inside the starting bracket of 0 and total.
    if (goal <= 0) return 0;
    if (goal >= total) return range;
    // For n = 100 and f = 0.7, total is 4950, the goal 3465, and any count from 3440 to 3489 is
    // accepted.
    const double acceptLow = std::floor((f - kPairFractionTolerance) * total);
    const double acceptHigh = std::floor((f + kPairFractionTolerance) * total);
    double lowEps = 0, lowCount = 0, highEps = range, highCount = total;
    double eps = range / 2;
    // Every step moves a bracket past at least one distinct pair distance,
    // so the search ends; the cap only guards against a broken invariant.
    for (int iteration = 0; iteration < 10000; ++iteration) {
        const PairCount count = CountSortedPairs(y, n, eps);
        const double h = static_cast<double>(count.pairs);
        if (h >= acceptLow && h <= acceptHigh) return eps;
        // Compares this trial with the bracket end on the other side of the goal. It matters where
        // tied distances make the count jump over the whole accepted band, so that no eps can land
        // in it and the nearer of the two sides is taken.
        const bool closer = [&](double otherCount) {
            return std::fabs(h / total - f) <= std::fabs(otherCount / total - f);
        }(h < acceptLow ? highCount : lowCount);
        if (h < acceptLow) {
            // The count stays h up to the next distance above eps.
            lowEps = eps;
            lowCount = h;
            double next = count.nextAbove + (highEps - count.nextAbove) * (goal - h) / (highCount - h);
            next = std::max(next, count.nextAbove);
            // Reaching highEps means no untried distance is left in between, so the choice falls
            // between the two ends; eps is also kept while the upper count is still total.
            if (next >= highEps) return highCount == total || closer ? eps : highEps;
            eps = next;
        } else {
            // The count is h from the last distance within eps on.
            highEps = count.lastWithin;
            highCount = h;
            const double next = lowEps + (count.lastWithin - lowEps) * (goal - lowCount) / (h - lowCount);
            // The mirror case: the interpolation left the open interval, so the search stops with
            // eps or the lower end, and eps is kept when the lower end holds no pairs.
            if (next <= lowEps || next >= count.lastWithin) return lowCount == 0 || closer ? eps : lowEps;
            eps = next;
        }
    }
    return eps;
}

// order must list the positions of x by ascending value, since the pair search needs sorted input
// and the range is read from the first and last entries. A method code without a case of its own,
// the fixed value among them, returns eps0 unchanged.
double BDSEpsilon(int method, double eps0, const double* x, const int* order, int n) {
    switch (method) {
        case kBDSFractionOfPairs: {
            std::vector<double> sorted(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) sorted[i] = x[order[i]];
            return BDSEpsilonForPairFraction(sorted.data(), n, eps0);
        }
        case kBDSStandardDeviations: {
            double mean = 0;
            for (int i = 0; i < n; ++i) mean += x[i];
            mean /= n;
            double squares = 0;
            for (int i = 0; i < n; ++i) squares += (x[i] - mean) * (x[i] - mean);
            // The divisor is n, not n - 1: the values 1, 2, 3, 4 have squares summing to 5, so the
            // deviation is sqrt(1.25), about 1.118.
            return eps0 * std::sqrt(squares / n);
        }
        case kBDSFractionOfRange:
            return eps0 * (x[order[n - 1]] - x[order[0]]);
        default:
            return eps0;
    }
}

// Also true when there are no dimensions at all, so a false result guarantees m >= 2, which
// BDSCompute relies on when it sizes its bootstrap counters.
bool BDSResult::AllMissing() const {
    for (size_t k = 0; k < statistic.size(); ++k)
        if (!IsMissing(statistic[k]) || !IsMissing(standardError[k]) || !IsMissing(z[k])) return false;
    return true;
}

namespace {

// W_k, SE_k, z_k and the normal probabilities from the counts.
void ComputeStatistics(BDSResult& r) {
    // Held as a double so that n squared and n cubed below cannot overflow an integer.
    const double n = r.n;
    r.pairsV = static_cast<double>(r.counts.pairsSum) / (n * n);
    r.triplesV = static_cast<double>(r.counts.triplesSum) / (n * n * n);
    const int dims = std::max(r.m - 1, 0);
    // Everything starts as NA, so a dimension whose standard error is zero keeps a missing z and
    // probability without further handling.
    r.statistic.assign(static_cast<size_t>(dims), NA);
    r.standardError.assign(static_cast<size_t>(dims), NA);
    r.z.assign(static_cast<size_t>(dims), NA);
    r.normalProbability.assign(static_cast<size_t>(dims), NA);
    const double c = r.pairsV, kv = r.triplesV;
    for (int k = 2; k <= r.m; ++k) {
        // The number of k-histories in n observations: for n = 100 and k = 3 it is 98, which makes
        // 98 * 97 / 2 = 4753 pairs. Both fractions below share that denominator, because the
        // single-observation count is taken over the same shortened sample.
        const double nk = n - k + 1;
        const double pairs = nk * (nk - 1) / 2;
        const double ck = static_cast<double>(r.counts.pairs[k - 1]) / pairs;
        const double c1 = static_cast<double>(r.counts.pairs[r.m + k - 1]) / pairs;
        const double w = ck - std::pow(c1, k);
        double sum = 0;
        for (int j = 1; j <= k - 1; ++j) sum += std::pow(kv, k - j) * std::pow(c, 2 * j);
        // For k = 2 this reduces to 4 (K - C^2)^2, with C and K the two V-statistics. If every
        // pair lies within epsilon, C = K = 1 and the bracket is 1 + 2 + 1 - 4 = 0.
        double variance = 4 * (std::pow(kv, k) + 2 * sum + (k - 1.0) * (k - 1.0) * std::pow(c, 2 * k) -
                               static_cast<double>(k) * k * kv * std::pow(c, 2 * k - 2));
        // The terms cancel closely when the true variance is near zero, and rounding can leave a
        // small negative value whose square root would be NaN.
        if (variance < 0) variance = 0;
        const double se = std::sqrt(variance) / std::sqrt(nk);
        r.statistic[k - 2] = w;
        r.standardError[k - 2] = se;
        if (se > 0) {
            r.z[k - 2] = w / se;
            // Two-sided: twice the normal area below -|z|, so z = 1.96 gives about 0.05.
            r.normalProbability[k - 2] = 2 * NormalCdf(-std::fabs(w / se), 0);
        }
    }
}

// Epsilon is worked out from the x passed in, so a resampled series gets its own epsilon rather
// than that of the original. On false the statistics in r have not been computed from the new
// counts.
bool RunOnce(const std::vector<double>& x, int m, int method, double eps0, BDSResult& r, BDSCountMethod countMethod) {
    const int n = static_cast<int>(x.size());
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    SortIndexByDouble(n, order.data(), x.data(), false);
    r.n = n;
    r.m = m;
    r.epsilon = BDSEpsilon(method, eps0, x.data(), order.data(), n);
    if (!BDSCountPairs(x.data(), order.data(), n, m, r.epsilon, r.counts, countMethod)) return false;
    ComputeStatistics(r);
    return true;
}

}  // namespace

bool BDSCompute(const std::vector<double>& x, int m, int method, double eps0, int repetitions, BDSResult& result,
                BDSCountMethod countMethod) {
    if (ErrorPending()) return false;
    if (!RunOnce(x, m, method, eps0, result, countMethod)) return false;
    // Cleared before the early return, so a reused result cannot carry old probabilities into a
    // run without a bootstrap.
    result.bootstrapProbability.clear();
    if (repetitions < 1 || result.AllMissing()) return true;
    ShowStatusText("Bootstrapping pvals...");
    const int n = static_cast<int>(x.size());
    const int dims = m - 1;
    std::vector<int64_t> below(static_cast<size_t>(dims), 0), missing(static_cast<size_t>(dims), 0);
    std::vector<double> drawn(static_cast<size_t>(n));
    auto last = std::chrono::steady_clock::now();
    for (int rep = 0; rep < repetitions; ++rep) {
        // Positions are drawn independently, so a value can come up several times while others
        // drop out; this breaks the serial order that the test looks for.
        for (int i = 0; i < n; ++i) drawn[i] = x[static_cast<size_t>(RandomInteger(n - 1))];
        BDSResult again;
        if (!RunOnce(drawn, m, method, eps0, again, countMethod)) return false;
        for (int k = 0; k < dims; ++k) {
            // A repetition counts for a dimension only if both z-values exist there. The
            // comparison itself is made on the raw statistic, not on z.
            if (IsMissing(again.z[k]) || IsMissing(result.z[k]))
                ++missing[k];
            else if (again.statistic[k] < result.statistic[k])
                ++below[k];
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - last >= std::chrono::milliseconds(500)) {
            last = now;
            ShowStatusText((std::to_string(rep) + " repetitions...").c_str());
            // Messages are pumped at most about twice a second, which is where a user break is
            // noticed between repetitions.
            if (PumpMessages() == kErrorUserBreak || ErrorPending()) return false;
        }
    }
    result.bootstrapProbability.assign(static_cast<size_t>(dims), NA);
    for (int k = 0; k < dims; ++k) {
        if (IsMissing(result.z[k])) continue;
        const double valid = static_cast<double>(repetitions - missing[k]);
        const double lower = static_cast<double>(below[k]);
        // Two-sided from the smaller tail: with 1000 valid repetitions and 30 below, it is 2 *
        // min(30, 970) / 1000 = 0.06. If no repetition was valid the entry stays NA.
        if (valid > 0) result.bootstrapProbability[k] = 2 * std::min(lower, valid - lower) / valid;
    }
    ShowStatusText("Bootstrap complete");
    return true;
}

void BDSOptions::Init(int n, const OptionList* options) {
    *this = BDSOptions();
    // Shorter series get more repetitions, as each one is cheaper: 150 observations give 5000.
    repetitions = n < 100 ? "10000" : n < 200 ? "5000" : n < 500 ? "2500" : n < 1000 ? "1000" : "";
    if (!options) return;
    const std::string methodText = LetterOptionValue(options, 'M');
    // Just the first letter is read, in either case; an unknown letter leaves the default method
    // in place.
    if (!methodText.empty()) {
        switch (methodText[0]) {
            case 'P': case 'p': method = kBDSFractionOfPairs; break;
            case 'V': case 'v': method = kBDSFixedValue; break;
            case 'S': case 's': method = kBDSStandardDeviations; break;
            case 'R': case 'r': method = kBDSFractionOfRange; break;
            default: break;
        }
    }
    const std::string eps = LetterOptionValue(options, 'E');
    if (!eps.empty()) epsilon = eps;
    const std::string dim = LetterOptionValue(options, 'D');
    if (!dim.empty()) dimension = dim;
    // B as a bare word turns the bootstrap on with the repetition count chosen above from n, while
    // B=500 turns it on and replaces that count.
    if (HasOptionWord(options, "B")) {
        bootstrap = 1;
    } else {
        const std::string reps = LetterOptionValue(options, 'B');
        if (!reps.empty()) {
            bootstrap = 1;
            repetitions = reps;
        }
    }
    outputName = LetterOptionValue(options, 'O');
}

namespace {

// Missing text becomes 0, which the caller rejects as a dimension and takes as no bootstrap for
// repetitions. The clamp comes before the cast because converting a double outside the range of
// int is undefined; 6.9 becomes 6.
int IntegerValue(const std::string& text) {
    const double value = OptionNumber(text);
    if (IsMissing(value)) return 0;
    return static_cast<int>(std::clamp(std::floor(value), -2147483647.0, 2147483647.0));
}

void WriteTable(DenseTable& table, series& shown, sample& range, const BDSResult& r) {
    const int m = r.m;
    const bool boot = !r.bootstrapProbability.empty();
    table.SetColumnWidth(0, 90);
    table.SetColumnWidth(1, 120);
    table.SetColumnWidth(5, 120);
    vstring title("BDS Test for ");
    title.Append(shown.HasName() ? shown.GetNameText() : vstring("Untitled"));
    table.SetTextAndFlags(0, 0, title, 0);
    int row = 1;
    table.AddSampleHeader(SampleTextOf(range), range.included, row, 1);
    const char* headers[] = {"Dimension", "BDS Statistic", "Std. Error", "z-Statistic",
                             boot ? "Normal Prob." : "Prob.", "Bootstrap Prob."};
    for (int c = 0; c < (boot ? 6 : 5); ++c) table.SetTextCharsAndFlags(c, 6, headers[c], 36);
    for (int k = 2; k <= m; ++k) {
        const int at = 5 + k;
        table.SetNumberSpecAndFlags(0, at, k, 9.0, kCellRight);
        table.SetNumberSpecAndFlags(1, at, r.statistic[k - 2], -9.0, kCellRight);
        table.SetNumberSpecAndFlags(2, at, r.standardError[k - 2], -9.0, kCellRight);
        table.SetNumberSpecAndFlags(3, at, r.z[k - 2], -9.0, kCellRight);
        table.SetNumberSpecAndFlags(4, at, r.normalProbability[k - 2], 9.4, kCellRight);
        if (boot) table.SetNumberSpecAndFlags(5, at, r.bootstrapProbability[k - 2], 9.4, kCellRight);
    }
    table.SetTextCharsAndFlags(0, m + 8, "Raw epsilon", 0);
    table.SetNumberSpecAndFlags(2, m + 8, r.epsilon, 0, kCellRight);
    table.SetTextCharsAndFlags(0, m + 9, "Pairs within epsilon", 0);
    table.SetNumberSpecAndFlags(2, m + 9, static_cast<double>(r.counts.pairsSum), 0, kCellRight);
    table.SetTextCharsAndFlags(3, m + 9, "V-Statistic", 4);
    table.SetNumberSpecAndFlags(4, m + 9, r.pairsV, 0, kCellRight);
    table.SetTextCharsAndFlags(0, m + 10, "Triples within epsilon", 0);
    table.SetNumberSpecAndFlags(2, m + 10, static_cast<double>(r.counts.triplesSum), 0, kCellRight);
    table.SetTextCharsAndFlags(3, m + 10, "V-Statistic", 4);
    table.SetNumberSpecAndFlags(4, m + 10, r.triplesV, 0, kCellRight);
    const char* countHeaders[] = {"Dimension", "C(m,n)", "c(m,n)", "C(1,n-(m-1))", "c(1,n-(m-1))", "c(1,n-(m-1))^k"};
    for (int c = 0; c < 6; ++c) table.SetTextCharsAndFlags(c, m + 12, countHeaders[c], 36);
    for (int k = 2; k <= m; ++k) {
        const int at = m + 11 + k;
        // The 1.0 makes this a double, so the product for the pair count on the next line is not
        // formed in int. The denominator must stay the same as in ComputeStatistics for the
        // printed fractions to agree with the statistic.
        const double nk = r.n - k + 1.0;
        const double pairs = nk * (nk - 1) / 2;
        const double ck = static_cast<double>(r.counts.pairs[k - 1]);
        const double c1 = static_cast<double>(r.counts.pairs[m + k - 1]);
        table.SetNumberSpecAndFlags(0, at, k, 9.0, kCellRight);
        table.SetNumberSpecAndFlags(1, at, ck, 0, kCellRight);
        table.SetNumberSpecAndFlags(2, at, ck / pairs, -9.0, kCellRight);
        table.SetNumberSpecAndFlags(3, at, c1, 0, kCellRight);
        table.SetNumberSpecAndFlags(4, at, c1 / pairs, -9.0, kCellRight);
        table.SetNumberSpecAndFlags(5, at, std::pow(c1 / pairs, k), -9.0, kCellRight);
    }
    table.SetRowRule(2 * m + 13);
}

}  // namespace

viewObject* ViewBDSTest(series& shown, const OptionList* options) {
    if (ErrorPending()) return nullptr;
    std::unique_ptr<sample> range(CopyOfCurrentSample());
    if (!range) return nullptr;
    // Works on a copy of the current sample, so dropping the missing observations here does not
    // alter the page's own sample.
    range->ExcludeMissingForSeries(&shown, 0);
    if (ErrorPending()) return nullptr;
    std::vector<double> x;
    // Histories join neighbouring observations, so a hole inside the sample would pair values that
    // are not consecutive. Excluded observations at either end are harmless; an included one after
    // the run has ended sets gap, as in the pattern in, out, in.
    bool gap = false, started = false, ended = false;
    for (int t = 0; t < range->count && t < shown.Count(); ++t) {
        if (range->IsIncluded(t)) {
            if (ended) gap = true;
            started = true;
            x.push_back(shown.Value(t));
        } else if (started) {
            ended = true;
        }
    }
    if (gap) {
        SetError(kErrorNoBreaksInSample);
        return nullptr;
    }
    const int n = static_cast<int>(x.size());
    BDSOptions record;
    record.Init(n, options);
    // Where a dialog may be shown it asks until the values pass, each
    // failure said on the status bar; otherwise a failing value is an error.
    const bool ask = CanShowDialog() && HasDialog("STAT_BDSSpec");
    BdsDialogRecord dialogRecord(record);
    double eps0 = NA;
    int m = 0;
    for (;;) {
        if (ask && RunDialog("STAT_BDSSpec", dialogRecord) != kDialogOk) {
            ClearStatusText();
            // A cancelled dialog sets the silent error only if nothing else is pending, so an
            // earlier error is not overwritten.
            if (!ErrorPending()) SetError(kErrorSilent);
            return nullptr;
        }
        eps0 = OptionNumber(record.epsilon);
        m = IntegerValue(record.dimension);
        // m < n leaves at least two histories of the longest length, so the pair count used as a
        // divisor is at least 1.
        const bool dimensionFits = m >= 2 && m < n;
        const bool epsilonFits = !IsMissing(eps0) && eps0 >= 0;
        if (dimensionFits && epsilonFits) break;
        if (!ask) {
            SetError(dimensionFits ? kErrorPositiveArgumentExpected : kErrorInsufficientObservationsForProcedure);
            return nullptr;
        }
        ShowStatusText(dimensionFits ? "Epsilon must be non-negative" : "Illegal maximum dimension");
    }
    const int repetitions = record.bootstrap ? std::max(IntegerValue(record.repetitions), 0) : 0;
    BDSResult result;
    if (!BDSCompute(x, m, record.method, eps0, repetitions, result)) {
        if (!ErrorPending()) SetError(kErrorUserBreak);
        return nullptr;
    }
    auto table = std::make_unique<ActiveDenseTable>(6, 2 * m + 14, 106, 0);
    if (ErrorPending()) return nullptr;
    WriteTable(*table, shown, *range, result);
    if (ErrorPending()) return nullptr;
    if (!record.outputName.empty()) {
        auto zVector = std::make_unique<Vector>(m - 1, 1, 1);
        for (int k = 0; k < m - 1; ++k) *zVector->ElementAt(0, k) = result.z[k];
        vstring name(record.outputName.c_str());
        name.MakeUpperAll();
        zVector->StoreUnderName(name.c_str(), IsProgramRunning(), true, nullptr);
        if (ErrorPending()) return nullptr;
        // Released only after storing left no error; until then the unique_ptr still deletes the
        // vector on the early return.
        zVector.release();
    }
    return table.release();
}
