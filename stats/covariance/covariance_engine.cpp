// The covariance engine: results bookkeeping, sample preparation, the
// Pearson statistics (balanced through one dsyrk pass over blocks of rows,
// pairwise through 2 x 2 moments per pair) and the partial statistics by
// the sweep of the conditioning pivots.
#include "stats/covariance/covariance_engine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "matrix/dense/lapack_blas.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "stats/covariance/covariance_progress.h"
#include "stats/covariance/covariance_spec.h"
#include "stats/covariance/covariance_statistics.h"

namespace {

// The Pearson, rank and Kendall sweeps share this tolerance, so they judge a redundant
// conditioning variable by the same relative rule.
constexpr double kSweepTolerance = 1e-12;

// The three tables expand the same list, so one index means the same statistic in each. This order
// is also the order of the matrices in CovarResults.
const uint32_t kOutputOrder[] = {
#define COVAR_STATISTIC(code, ...) code,
#include "stats/covariance/covariance_statistics.def"
};
const double kFormats[] = {
#define COVAR_STATISTIC(code, name, title, header, shortHeader, objectName, format, ...) format,
#include "stats/covariance/covariance_statistics.def"
};
const bool kDiagonal[] = {
#define COVAR_STATISTIC(code, name, title, header, shortHeader, objectName, format, diagonal, ...) diagonal != 0,
#include "stats/covariance/covariance_statistics.def"
};
constexpr int kStatisticTotal = sizeof(kOutputOrder) / sizeof(kOutputOrder[0]);

// The result indexes the format and diagonal tables too. Callers must test for -1 before using it,
// as the two lookups below do.
int OutputPosition(uint32_t code) {
    for (int i = 0; i < kStatisticTotal; ++i)
        if (kOutputOrder[i] == code) return i;
    return -1;
}

// Filling with NA marks entries as not computed, so whatever a later step skips or never reaches
// reads as missing.
PackedSymMatrix NewFilled(int order, double value) {
    PackedSymMatrix matrix;
    matrix.Allocate(order);
    for (int64_t e = 0; e < matrix.ElementCount(); ++e) matrix.data[e] = value;
    return matrix;
}

// The t-statistic of a correlation over nobs observations with c lost to
// the centring and the partialling; NA where it cannot be formed.
double CorrelationT(double r, double nobs, double c) {
    // A perfect correlation gives NA instead of a division by zero. With r = 0.6, nobs = 18 and c
    // = 2 the result is 0.6 * 4 / 0.8 = 3.
    if (IsNA(r) || IsNA(nobs) || nobs - c <= 0 || r * r >= 1) return NA;
    return r * std::sqrt(nobs - c) / std::sqrt(1 - r * r);
}

double CorrelationProbability(double t, double nobs, double c) {
    // CorrelationT already gives NA when nobs - c is not positive, so passing that on keeps such
    // degrees of freedom from TDistProb.
    if (IsNA(t)) return NA;
    return TDistProb(t, nobs - c);
}

}  // namespace

int CovarStatisticCount() { return kStatisticTotal; }
uint32_t CovarStatisticAt(int position) {
    // A position outside the table gives 0, so a bad index never reads past either end.
    return position >= 0 && position < kStatisticTotal ? kOutputOrder[position] : 0;
}
double CovarStatisticFormat(uint32_t code) {
    const int p = OutputPosition(code);
    return p >= 0 ? kFormats[p] : -9.0;
}
bool CovarStatisticHasDiagonal(uint32_t code) {
    const int p = OutputPosition(code);
    return p >= 0 && kDiagonal[p];
}

// ---- CovarResults ---------------------------------------------------------------------------------

void CovarResults::SetStatistics(uint32_t statisticMask) {
    // k and m must be set before this call, because the order of the matrices is taken from them
    // here. What an earlier computation stored is discarded.
    mask = statisticMask;
    statistics.clear();
    matrices.clear();
    dfCount.clear();
    // The count matrices are new as well, so the next reader has to fill them again.
    countsCopied_ = false;
    const int order = m + k;
    // Walking the table rather than the mask puts the statistics in output order. statistics,
    // matrices and dfCount grow together and share one position.
    for (int i = 0; i < kStatisticTotal; ++i) {
        if (!(mask & kOutputOrder[i])) continue;
        statistics.push_back(kOutputOrder[i]);
        matrices.push_back(NewFilled(order, NA));
        dfCount.push_back(0);
    }
    means.clear();
    variances.clear();
    rankMeans.clear();
    rankVariances.clear();
    if (mask & kCovarPearsonMask) {
        // Means start at 0 and variances at NA, so a run that finds no observations leaves means
        // of 0 beside missing variances.
        means.assign(static_cast<size_t>(order), 0.0);
        variances.assign(static_cast<size_t>(order), NA);
    }
    if (mask & kCovarSpearmanMask) {
        rankMeans.assign(static_cast<size_t>(order), NA);
        rankVariances.assign(static_cast<size_t>(order), NA);
    }
}

void CovarResults::ResetCounts(bool pairwise) {
    pairwiseCounts = pairwise;
    // Only one form of the counts is live. Pairwise samples fill the three matrices and mark the
    // scalars as unusable with -1 and NA; a common sample empties the matrices and uses the
    // scalars.
    if (pairwise) {
        pairCases = NewFilled(m + k, NA);
        pairObservations = NewFilled(m + k, NA);
        pairWeights = NewFilled(m + k, NA);
        cases = -1;
        observations = weightTotal = NA;
    } else {
        pairCases = pairObservations = pairWeights = PackedSymMatrix();
        cases = 0;
        observations = weightTotal = 0;
    }
}

int CovarResults::FindStatistic(uint32_t code) const {
    for (size_t i = 0; i < statistics.size(); ++i)
        if (statistics[i] == code) return static_cast<int>(i);
    // -1 means the statistic was not requested; callers use that to skip the work for it.
    return -1;
}

double CovarResults::ObservationsAt(int i, int j) const {
    // i and j are positions in the joint order, conditioning variables first, so an analysis
    // variable needs m added to its index.
    return pairwiseCounts ? pairObservations(i, j) : observations;
}

void CovarResults::CopyCountsIntoMatrices() {
    // The counts are known only after the computation, so they are copied when a matrix is first
    // asked for. The flag makes this happen once until SetStatistics clears it.
    if (countsCopied_) return;
    countsCopied_ = true;
    const uint32_t codes[] = {kCovarCases, kCovarObservations, kCovarWeights};
    const PackedSymMatrix* pairs[] = {&pairCases, &pairObservations, &pairWeights};
    // These scalars are read only for a common sample; under pairwise counts the placeholders in
    // them are not used.
    const double scalars[] = {static_cast<double>(cases), observations, weightTotal};
    for (int c = 0; c < 3; ++c) {
        const int position = FindStatistic(codes[c]);
        if (position < 0) continue;
        PackedSymMatrix& target = matrices[static_cast<size_t>(position)];
        for (int64_t e = 0; e < target.ElementCount(); ++e)
            target.data[e] = pairwiseCounts ? pairs[c]->data[e] : scalars[c];
    }
}

// The result is either the stored matrix of order m + k or work_, which holds just the analysis
// block of order k. The next adjusted request overwrites work_, so a caller who needs the values
// longer must copy them.
const PackedSymMatrix* CovarResults::GetAdjustedMatrix(int position, int adjustFlags) {
    if (position < 0 || position >= static_cast<int>(statistics.size())) return nullptr;
    CopyCountsIntoMatrices();
    const uint32_t code = statistics[static_cast<size_t>(position)];
    const PackedSymMatrix& stored = matrices[static_cast<size_t>(position)];
    const bool probability = code == kCovarProbability || code == kCovarRankProbability ||
                             code == kCovarScoreProbability;
    const bool covariance = code == kCovarCovariance || code == kCovarRankCovariance;
    // Bit 1 multiplies each probability by the number of pairs (Bonferroni) and bit 2 uses 1 - (1
    // - p)^pairs (Sidak); bit 1 wins when both are set. Four variables make 6 pairs, so p = 0.01
    // becomes 0.06 or about 0.0585.
    if (probability && (adjustFlags & 3)) {
        work_ = stored.TrailingBlock(m).Clone();
        const double pairsCount = static_cast<double>(k) * (k - 1) / 2;
        for (int j = 0; j < k; ++j)
            for (int i = j + 1; i < k; ++i) {
                double& p = *work_.At(i, j);
                if (IsNA(p)) continue;
                // A negative value is no probability and becomes NA instead of being scaled.
                if (p < 0) p = NA;
                else if (adjustFlags & 1) p = std::min(1.0, pairsCount * p);
                else p = 1 - std::pow(1 - p, pairsCount);
            }
        return &work_;
    }
    // Bit 4 changes the divisor from n to n - d: with 10 observations and d = 1 a covariance of
    // 1.8 becomes 2.0. With d = 0, the uncentered case, the value stays as it is.
    if (covariance && (adjustFlags & 4)) {
        work_ = stored.TrailingBlock(m).Clone();
        const int d = dfCount[static_cast<size_t>(position)];
        for (int j = 0; j < k; ++j)
            for (int i = j; i < k; ++i) {
                // The counts are indexed in the joint order but work_ holds the analysis block
                // alone, hence the added m here and not in At.
                const double n = ObservationsAt(m + i, m + j);
                double& value = *work_.At(i, j);
                value = IsNA(value) || IsNA(n) || n - d <= 0 ? NA : value * n / (n - d);
            }
        return &work_;
    }
    return &stored;
}

const PackedSymMatrix* CovarResults::FindMatrix(uint32_t code, int adjustFlags) {
    // A statistic that was not computed gives position -1, which GetAdjustedMatrix turns into
    // null.
    return GetAdjustedMatrix(FindStatistic(code), adjustFlags);
}

PackedSymMatrix CovarResults::GetAnalysisBlock(uint32_t code, int adjustFlags) {
    const PackedSymMatrix* matrix = FindMatrix(code, adjustFlags);
    if (!matrix) return PackedSymMatrix();
    // An adjusted matrix is already cut to the analysis block, so taking the trailing block again
    // would be wrong for m > 0. Comparing the pointer with work_ tells the two cases apart. Both
    // return a clone that later requests cannot overwrite.
    if (matrix == &work_) return work_.Clone();
    return matrix->TrailingBlock(m).Clone();
}

RealMatrix CovarResults::GetConditioningBlock(uint32_t code) const {
    // Stored regression coefficients of the right shape take precedence, and code is then ignored.
    // Otherwise the block is read from the statistic's own matrix.
    if (regression.rows == m && regression.columns == k && m > 0) return regression.Clone();
    RealMatrix block;
    block.Allocate(m, k);
    const int position = FindStatistic(code);
    // Conditioning variables come first in the joint order, so analysis variable c is row m + c
    // and the entry lies in the lower triangle. A statistic that was not computed gives NA
    // throughout.
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < k; ++c)
            block(r, c) = position < 0 ? NA : matrices[static_cast<size_t>(position)](m + c, r);
    return block;
}

PackedSymMatrix CovarResults::GetObservationMatrix() const {
    // For a common sample each entry is the same scalar; for pairwise samples this filling is
    // replaced entry by entry.
    PackedSymMatrix counts = NewFilled(m + k, observations);
    if (pairwiseCounts)
        for (int64_t e = 0; e < counts.ElementCount(); ++e) counts.data[e] = pairObservations.data[e];
    return counts;
}

// ---- CovarDataSet: the sample ---------------------------------------------------------------------

int64_t CovarDataSet::FrequencyOf(int row) const {
    // Other weight types scale a row's contribution but still count it as one observation.
    if (weights.empty() || weightType != kCovarWeightFrequency) return 1;
    return static_cast<int64_t>(std::floor(weights[static_cast<size_t>(row)]));
}

double CovarDataSet::WeightPowerOf(int row) const {
    // No weights and a power of 0 both give 1, so the callers need no unweighted branch. A weight
    // of 3 counts as 3 at power 1 and as 9 at the remaining power.
    const int power = weights.empty() ? 0 : CovarWeightPower(weightType);
    if (power == 0) return 1;
    const double w = weights[static_cast<size_t>(row)];
    return power == 1 ? w : w * w;
}

double CovarDataSet::ObservationsOf(const std::vector<int>& rowList) const {
    // Three rows with frequencies 2, 3 and 1 are 3 cases but 6 observations.
    if (weights.empty() || weightType != kCovarWeightFrequency) return static_cast<double>(rowList.size());
    double total = 0;
    for (int row : rowList) total += static_cast<double>(FrequencyOf(row));
    return total;
}

double CovarDataSet::WeightTotalOf(const std::vector<int>& rowList) const {
    if (weights.empty()) return static_cast<double>(rowList.size());
    // This total is the divisor of the covariances. The scaled weight types fall to the default
    // and use the row count, because ComputePearson has by then rescaled their cross products to
    // that count.
    switch (weightType) {
    case kCovarWeightFrequency: return ObservationsOf(rowList);
    case kCovarWeightVariance:
    case kCovarWeightStdDev: {
        double total = 0;
        for (int row : rowList) total += WeightPowerOf(row);
        return total;
    }
    default: return static_cast<double>(rowList.size());
    }
}

bool CovarDataSet::Prepare(const std::vector<int>& sampleList) {
    if (ErrorPending()) return false;
    // rows records the sample before anything is dropped, so the dropped counts can be set against
    // it.
    rows = static_cast<int>(sampleList.size());
    if (analysis.empty()) {
        SetErrorWithChars(kErrorIsInvalid, "The set of analysis variables", "");
        return false;
    }
    // A weighting without a weight column is switched off here, before the type is used to check
    // the weights.
    if (weights.empty()) weightType = 0;
    common.clear();
    common.reserve(sampleList.size());
    for (int row : sampleList) {
        if (!weights.empty()) {
            const double w = weights[static_cast<size_t>(row)];
            // A missing, zero or negative weight only drops its row. The negated comparison
            // catches NaN too.
            if (IsNA(w) || !(w > 0)) {
                ++droppedWeights;
                continue;
            }
            // A fractional frequency ends the preparation with an error instead of dropping the
            // row, since FrequencyOf would silently round it down.
            if (weightType == kCovarWeightFrequency && w != std::floor(w)) {
                SetErrorWithChars(kErrorNotAllowed, "Non-integer frequency weight values are", "");
                return false;
            }
        }
        bool missing = false;
        for (const auto& column : conditioning)
            if (IsNA(column[static_cast<size_t>(row)])) missing = true;
        // A row is counted once however many conditioning values it lacks, and a row already
        // dropped for its weight does not reach this test.
        if (missing) {
            ++droppedConditioning;
            continue;
        }
        // Missing analysis values are left alone here: whether they remove the row depends on
        // pairwise, which Compute sets later, and PrepareMissing decides it.
        common.push_back(row);
    }
    if (common.empty()) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    return true;
}

bool CovarDataSet::PrepareMissing(uint32_t mask) {
    if (pairwise) {
        // Rows whose analysis values are all present or all missing: the
        // pair samples all equal the common one.
        bool uniform = true;
        // Rows (1, 2), (NA, NA) and (3, 4) pass this test, while a single (1, NA) keeps the run
        // pairwise. When it passes, the cheaper common-sample path gives the same pairs.
        for (size_t r = 0; r < common.size() && uniform; ++r) {
            const bool first = IsNA(analysis[0][static_cast<size_t>(common[r])]);
            for (const auto& column : analysis)
                if (IsNA(column[static_cast<size_t>(common[r])]) != first) uniform = false;
        }
        if (uniform) pairwise = false;
    }
    // After this step common holds complete rows only, so the common-sample code reads the columns
    // without testing for NA. The list can end up empty.
    if (!pairwise) {
        std::vector<int> kept;
        kept.reserve(common.size());
        for (int row : common) {
            bool missing = false;
            for (const auto& column : analysis)
                if (IsNA(column[static_cast<size_t>(row)])) {
                    missing = true;
                    break;
                }
            if (missing) ++droppedMissing;
            else kept.push_back(row);
        }
        common.swap(kept);
    }
    // Sorting has to wait until common is final. It is skipped when no rank or concordance
    // statistic was asked for.
    if (mask & (kCovarSpearmanMask | kCovarKendallMask)) SortVariables();
    return !ErrorPending();
}

void CovarDataSet::PairSample(int i, int j, std::vector<int>& out) const {
    // The output vector is reused from pair to pair, so it must be cleared first. With i equal to
    // j it receives the rows where that one variable is present.
    out.clear();
    const auto& x = analysis[static_cast<size_t>(i)];
    const auto& y = analysis[static_cast<size_t>(j)];
    for (int row : common)
        if (!IsNA(x[static_cast<size_t>(row)]) && !IsNA(y[static_cast<size_t>(row)])) out.push_back(row);
}

void CovarDataSet::StorePairCounts(CovarResults& results, int i, int j, const std::vector<int>& rowList) const {
    // The counts live in matrices of the joint order, so the analysis indices are moved past the m
    // conditioning variables.
    const int a = results.m + i, b = results.m + j;
    results.pairCases(a, b) = static_cast<double>(rowList.size());
    results.pairObservations(a, b) = ObservationsOf(rowList);
    results.pairWeights(a, b) = WeightTotalOf(rowList);
}

void CovarDataSet::StoreCommonCounts(CovarResults& results) const {
    results.cases = static_cast<int>(common.size());
    results.observations = ObservationsOf(common);
    results.weightTotal = WeightTotalOf(common);
}

void CovarDataSet::ComputeCounts(CovarResults& results) {
    // ComputeDirect calls this only when no statistic family ran; the Pearson code stores the
    // counts itself.
    if (!pairwise) {
        StoreCommonCounts(results);
        return;
    }
    std::vector<int> pair;
    // The diagonal is included, so each variable also gets the counts of its own present rows.
    for (int i = 0; i < K(); ++i)
        for (int j = 0; j <= i; ++j) {
            PairSample(i, j, pair);
            StorePairCounts(results, i, j, pair);
        }
}

// ---- CovarDataSet: computation --------------------------------------------------------------------

bool CovarDataSet::Compute(uint32_t statisticMask, bool pairwiseSamples, CovarResults& results, bool progress) {
    if (ErrorPending()) return false;
    // A data set can be computed once, because computing narrows common and adds to the dropped
    // counts. A second call is an internal error.
    if (computed) {
        SetError(kErrorInternal);
        return false;
    }
    pairwise = pairwiseSamples;
    // computed is still false here; ComputeDirect tests and sets it for this path.
    if (conditioning.empty()) return ComputeDirect(statisticMask, results, progress);
    computed = true;
    // The joint set: conditioning columns first, then the analysis columns.
    joint = std::make_unique<CovarDataSet>();
    // The order matters: the sweeps take pivots 0 to m - 1, so the conditioning columns must lead
    // and the analysis columns follow.
    joint->analysis = conditioning;
    joint->analysis.insert(joint->analysis.end(), analysis.begin(), analysis.end());
    joint->weights = weights;
    joint->weightType = weightType;
    joint->observationCount = observationCount;
    // The joint set receives the rows already filtered here, and a row missing either kind of
    // variable goes when it is computed.
    if (!joint->Prepare(common)) return false;
    // Covariances, correlations and their tests are not computed jointly, since they have to be
    // formed after the sweep. Only the cross products, the taus and the counts are needed from
    // this run.
    uint32_t jointMask = statisticMask & (kCovarUncentered | kCovarCountMask | kCovarTauA | kCovarTauB |
                                          kCovarSSCP | kCovarRankSSCP);
    // The sweep needs the cross products even when the caller asked only for, say, a correlation;
    // final results still hold just what was requested.
    if (statisticMask & kCovarPearsonMask) jointMask |= kCovarSSCP;
    if (statisticMask & kCovarSpearmanMask) jointMask |= kCovarRankSSCP;
    CovarResults jointResults;
    jointResults.k = static_cast<int>(joint->analysis.size());
    if (!joint->ComputeDirect(jointMask, jointResults, progress)) return false;
    // The joint run may have dropped more rows, so its list is taken back; the sample description
    // is built from it.
    common = joint->common;
    droppedMissing = joint->droppedMissing;
    results.rows = rows;
    results.rowsIncluded = static_cast<int>(common.size());
    results.droppedMissing = droppedMissing;
    results.droppedWeights = droppedWeights;
    results.droppedConditioning = droppedConditioning;
    results.k = K();
    results.m = static_cast<int>(conditioning.size());
    // The score and concordance statistics are removed from the mask because the three partial
    // steps below produce nothing for them.
    results.SetStatistics(statisticMask & ~static_cast<uint32_t>(kCovarScore | kCovarScoreError |
                                                                 kCovarScoreProbability | kCovarConcordances |
                                                                 kCovarDiscordances));
    // Partial statistics are reported on one common sample, even for a pairwise request. The
    // scalars are copied after this call because it sets them to 0.
    results.ResetCounts(false);
    results.cases = jointResults.cases;
    results.observations = jointResults.observations;
    results.weightTotal = jointResults.weightTotal;
    // Each step finds out for itself whether its statistics were requested and returns or skips
    // when they were not.
    PartialPearson(results, jointResults);
    PartialSpearman(results, jointResults);
    PartialKendall(results, jointResults);
    return !ErrorPending();
}

CovarProgress::CovarProgress(bool shown, const char* text, int count) : shown_(shown), text_(text), count_(count) {}

CovarProgress::~CovarProgress() {
    // The status line is cleared only if a step wrote to it, so a run that showed nothing leaves
    // it alone.
    if (any_) ShowStatusText("");
}

void CovarProgress::Step(int i) {
    if (!shown_ || count_ <= 0) return;
    const auto now = std::chrono::steady_clock::now();
    // The first step is shown at once and later ones at most twice a second, which keeps the
    // display from slowing the loop.
    if (any_ && now - last_ < std::chrono::milliseconds(500)) return;
    last_ = now;
    any_ = true;
    // The step itself counts as still to be done: i = 24 of 100 shows 25 of 100 with 76%
    // remaining.
    const int remaining = static_cast<int>(std::floor(100.0 * (count_ - i) / count_));
    ShowStatusText((text_ + std::to_string(i + 1) + " of " + std::to_string(count_) + " (" +
                    std::to_string(remaining) + "% remaining)")
                       .c_str());
}

bool CovarDataSet::ComputeDirect(uint32_t mask, CovarResults& results, bool progress) {
    if (computed) {
        SetError(kErrorInternal);
        return false;
    }
    computed = true;
    showProgress = progress;
    // This must precede the counts and ResetCounts, since it can shorten common and turn a
    // pairwise run into a common-sample one.
    if (!PrepareMissing(mask)) return false;
    results.rows = rows;
    results.rowsIncluded = static_cast<int>(common.size());
    results.droppedMissing = droppedMissing;
    results.droppedWeights = droppedWeights;
    results.droppedConditioning = droppedConditioning;
    results.k = K();
    // k is set just above because SetStatistics sizes the matrices from it.
    results.SetStatistics(mask);
    results.ResetCounts(pairwise);
    bool ran = false;
    if (mask & kCovarPearsonMask) {
        ComputePearson(mask, results);
        ran = true;
    }
    // An error or a user break in one family stops the families after it.
    if (!ErrorPending() && (mask & kCovarSpearmanMask)) {
        ComputeSpearman(mask, results);
        ran = true;
    }
    if (!ErrorPending() && (mask & kCovarKendallMask)) {
        ComputeKendall(mask, results);
        ran = true;
    }
    // A request for counts alone runs no family, so they are computed here.
    if (!ran) ComputeCounts(results);
    return !ErrorPending();
}

namespace {

// Cross products of the columns over the rows, each term weighted by wp,
// about the centres (none: uncentered), accumulated by one dsyrk per block
// of rows into the packed lower triangle.
void BlockedCrossProducts(const std::vector<const double*>& columns, const std::vector<int>& rowList,
                          const std::vector<double>& wp, const std::vector<double>* centres, PackedSymMatrix& out) {
    const int k = static_cast<int>(columns.size());
    std::vector<double> full(static_cast<size_t>(k) * k, 0.0);
    // A block holds at most 2^18 values, so 10 columns take 26214 rows at a time. The lower limit
    // of 1 keeps the loop advancing for very many columns or an empty row list.
    const int blockRows = std::max(1, std::min(static_cast<int>(rowList.size()), (1 << 18) / std::max(k, 1)));
    std::vector<double> block(static_cast<size_t>(blockRows) * k);
    double beta = 0.0;
    const double alpha = 1.0;
    for (size_t start = 0; start < rowList.size(); start += static_cast<size_t>(blockRows)) {
        const int count = static_cast<int>(std::min(rowList.size() - start, static_cast<size_t>(blockRows)));
        for (int c = 0; c < k; ++c) {
            const double centre = centres ? (*centres)[static_cast<size_t>(c)] : 0.0;
            const double* column = columns[static_cast<size_t>(c)];
            // Columns are packed count apart rather than blockRows apart, so a short last block is
            // still contiguous and count is its leading dimension.
            double* target = block.data() + static_cast<size_t>(c) * count;
            for (int r = 0; r < count; ++r) {
                const int row = rowList[start + static_cast<size_t>(r)];
                // The caller passes square roots of the weight powers: each factor carries one
                // root, and their product carries the full weight.
                target[r] = (column[row] - centre) * wp[start + static_cast<size_t>(r)];
            }
        }
        // C := A'A + beta C with A the count x k block (column-major).
        dsyrk_("L", "T", &k, &count, &alpha, block.data(), &count, &beta, full.data(), &k, 1, 1);
        // The first block overwrites the total and the later ones add to it.
        beta = 1.0;
    }
    // dsyrk filled only the lower triangle, stored by columns, so only entries with i at or below
    // j are read.
    for (int j = 0; j < k; ++j)
        for (int i = j; i < k; ++i) *out.At(i, j) = full[static_cast<size_t>(i) + static_cast<size_t>(j) * k];
}

}  // namespace

void CovarDataSet::ComputePearson(uint32_t mask, CovarResults& results) {
    const bool uncentered = (mask & kCovarUncentered) != 0;
    // c is what the t-statistics lose from the observations: one for the relation itself and one
    // more for the means. It differs from dfCount, the divisor correction, which is 0 or 1.
    const int c = uncentered ? 1 : 2;
    const bool scaled = !weights.empty() &&
                        (weightType == kCovarWeightScaledVariance || weightType == kCovarWeightScaledStdDev);
    auto setDf = [&](uint32_t code) {
        const int position = results.FindStatistic(code);
        if (position >= 0) results.dfCount[static_cast<size_t>(position)] = uncentered ? 0 : 1;
    };
    for (uint32_t code : {kCovarSSCP, kCovarCovariance, kCovarCorrelation, kCovarTStatistic, kCovarProbability})
        setDf(code);
    // These pointers lead into results.matrices, so that vector must not be resized while they are
    // in use. Null means the statistic was not requested.
    auto matrixOf = [&](uint32_t code) -> PackedSymMatrix* {
        const int position = results.FindStatistic(code);
        return position >= 0 ? &results.matrices[static_cast<size_t>(position)] : nullptr;
    };
    PackedSymMatrix* sscp = matrixOf(kCovarSSCP);
    PackedSymMatrix* covariance = matrixOf(kCovarCovariance);
    PackedSymMatrix* correlation = matrixOf(kCovarCorrelation);
    PackedSymMatrix* tstat = matrixOf(kCovarTStatistic);
    PackedSymMatrix* probability = matrixOf(kCovarProbability);
    const bool wantCorrelation = correlation || tstat || probability;
    // Moments of a set of rows for the variables listed: weighted means
    // sum w^p x / W as centres, then the cross products about them.
    auto moments = [&](const std::vector<int>& vars, const std::vector<int>& rowList, PackedSymMatrix& cp,
                       std::vector<double>& centres, double* power, double* factor) {
        std::vector<const double*> columns;
        // Both forms are kept: the plain powers weight the means and the short sums, the roots go
        // to the blocked product.
        std::vector<double> wp(rowList.size()), sqrtWp(rowList.size());
        double total = 0;
        for (size_t r = 0; r < rowList.size(); ++r) {
            wp[r] = WeightPowerOf(rowList[r]);
            sqrtWp[r] = std::sqrt(wp[r]);
            total += wp[r];
        }
        centres.assign(vars.size(), 0.0);
        if (!uncentered)
            for (size_t v = 0; v < vars.size(); ++v) {
                const auto& column = analysis[static_cast<size_t>(vars[v])];
                double sum = 0;
                for (size_t r = 0; r < rowList.size(); ++r) sum += wp[r] * column[static_cast<size_t>(rowList[r])];
                // total is positive because the caller returns early on an empty sample and
                // Prepare kept only positive weights.
                centres[v] = sum / total;
            }
        for (int v : vars) columns.push_back(analysis[static_cast<size_t>(v)].data());
        cp.Allocate(static_cast<int>(vars.size()));
        // The blocked routine pays off for three or more variables. Both branches give the same
        // moments.
        if (vars.size() > 2) {
            BlockedCrossProducts(columns, rowList, sqrtWp, uncentered ? nullptr : &centres, cp);
        } else {
            // One or two variables (the pairwise moments): plain sums.
            const size_t count = vars.size();
            double sums[3] = {0, 0, 0};
            for (size_t r = 0; r < rowList.size(); ++r) {
                const size_t row = static_cast<size_t>(rowList[r]);
                const double a = columns[0][row] - centres[0];
                const double b = count > 1 ? columns[1][row] - centres[1] : 0.0;
                sums[0] += wp[r] * a * a;
                sums[1] += wp[r] * a * b;
                sums[2] += wp[r] * b * b;
            }
            *cp.At(0, 0) = sums[0];
            if (count > 1) {
                *cp.At(1, 0) = sums[1];
                *cp.At(1, 1) = sums[2];
            }
        }
        *power = total;
        *factor = scaled ? static_cast<double>(rowList.size()) / total : 1.0;
    };
    auto fillEntry = [&](int a, int b, double sscpValue, double covValue, double r, double nobs) {
        if (sscp) (*sscp)(a, b) = sscpValue;
        if (covariance) (*covariance)(a, b) = covValue;
        if (correlation) (*correlation)(a, b) = r;
        // The diagonal of the t-statistics and probabilities stays NA, as a variable has no test
        // against itself.
        if (a != b && (tstat || probability)) {
            const double t = CorrelationT(r, nobs, c);
            if (tstat) (*tstat)(a, b) = t;
            if (probability) (*probability)(a, b) = CorrelationProbability(t, nobs, c);
        }
    };
    const int k = K();
    if (!pairwise) {
        // The counts come first because the divisor below is read from results.weightTotal.
        StoreCommonCounts(results);
        if (results.observations == 0) return;
        std::vector<int> vars(static_cast<size_t>(k));
        for (int i = 0; i < k; ++i) vars[static_cast<size_t>(i)] = i;
        PackedSymMatrix cp;
        std::vector<double> centres;
        double power = 0, factor = 1;
        moments(vars, common, cp, centres, &power, &factor);
        const double total = results.weightTotal;
        // The scaled types work in two steps: if the powers of 2 rows sum to 4, the factor is 0.5
        // and the divisor is 2, so the variance is the cross product over 4.
        for (int i = 0; i < k; ++i) {
            results.means[static_cast<size_t>(i)] = centres[static_cast<size_t>(i)];
            results.variances[static_cast<size_t>(i)] = factor * cp(i, i) / total;
        }
        for (int j = 0; j < k; ++j)
            for (int i = j; i < k; ++i) {
                const double value = factor * cp(i, j);
                const double cov = value / total;
                // The factor is left out because it would cancel between numerator and
                // denominator.
                const double r = wantCorrelation ? cp(i, j) / std::sqrt(cp(i, i) * cp(j, j)) : NA;
                fillEntry(i, j, value, cov, i == j ? (wantCorrelation ? 1.0 : NA) : r, results.observations);
                // A variable without variation gets NA on its diagonal in place of the 1 just
                // stored.
                if (i == j && correlation) (*correlation)(i, i) = cp(i, i) > 0 ? 1.0 : NA;
            }
        return;
    }
    // Pairwise: one pass over the common rows per pair, the rows where
    // either variable is missing skipped. The sums are taken about fixed
    // shifts near the means (each variable's own weighted mean) and
    // corrected by the shifted sums afterwards, which keeps the accuracy of
    // a second pass about the pair's means without its cost.
    std::vector<double> shifts(static_cast<size_t>(k), 0.0);
    if (!uncentered)
        for (int i = 0; i < k; ++i) {
            const double* a = analysis[static_cast<size_t>(i)].data();
            double sum = 0, total = 0;
            for (int row : common)
                if (!IsNA(a[row])) {
                    const double wp = WeightPowerOf(row);
                    sum += wp * a[row];
                    total += wp;
                }
            // A variable with no present value has no mean; its shift of 0 is harmless because
            // each of its pairs is skipped for having no observations.
            shifts[static_cast<size_t>(i)] = total > 0 ? sum / total : 0.0;
        }
    const bool frequency = !weights.empty() && weightType == kCovarWeightFrequency;
    const bool weightDivisor = !weights.empty() && (weightType == kCovarWeightVariance || weightType == kCovarWeightStdDev);
    std::vector<double> powers;
    // Powers are stored by page observation so that the pair loop can look them up by row. An
    // empty vector marks the unweighted case and selects the simpler loop below.
    if (!weights.empty()) {
        powers.assign(static_cast<size_t>(observationCount), 0.0);
        for (int row : common) powers[static_cast<size_t>(row)] = WeightPowerOf(row);
    }
    CovarProgress status(showProgress, "Computing Pearson correlation statistics: ", k);
    for (int i = 0; i < k; ++i) {
        // A user break stops the pairs at the next variable; entries not
        // reached stay NA.
        status.Step(i);
        if (PumpMessages()) return;
        const double* a = analysis[static_cast<size_t>(i)].data();
        const double ca = shifts[static_cast<size_t>(i)];
        for (int j = 0; j <= i; ++j) {
            const double* b = analysis[static_cast<size_t>(j)].data();
            const double cb = shifts[static_cast<size_t>(j)];
            double cases = 0, nobs = 0, wsum = 0, sa = 0, sb = 0, saa = 0, sab = 0, sbb = 0;
            if (powers.empty()) {
                // Missing pairs add zeros and count 0 instead of branching out, so the loop does
                // the same work for each row.
                for (int row : common) {
                    const double va = a[row], vb = b[row];
                    const bool present = !IsNA(va) && !IsNA(vb);
                    const double da = present ? va - ca : 0.0, db = present ? vb - cb : 0.0;
                    cases += present;
                    sa += da;
                    sb += db;
                    saa += da * da;
                    sab += da * db;
                    sbb += db * db;
                }
                nobs = wsum = cases;
            } else {
                for (int row : common) {
                    const double va = a[row], vb = b[row];
                    if (IsNA(va) || IsNA(vb)) continue;
                    const double wp = powers[static_cast<size_t>(row)];
                    const double da = va - ca, db = vb - cb;
                    cases += 1;
                    // Frequency weights raise the observations while cases still counts rows;
                    // other weights leave the two equal.
                    nobs += frequency ? std::floor(weights[static_cast<size_t>(row)]) : 1.0;
                    wsum += wp;
                    sa += wp * da;
                    sb += wp * db;
                    saa += wp * da * da;
                    sab += wp * da * db;
                    sbb += wp * db * db;
                }
            }
            const int x = results.m + i, y = results.m + j;
            // The divisor follows the same rule as WeightTotalOf: scaled weights divide by cases,
            // and the factor below makes up for it.
            const double total = frequency ? nobs : (weightDivisor ? wsum : cases);
            results.pairCases(x, y) = cases;
            results.pairObservations(x, y) = nobs;
            results.pairWeights(x, y) = total;
            // The zero counts have been stored, while the statistics of an empty pair keep their
            // NA.
            if (nobs == 0) continue;
            // About the pair's weighted means: S - s_a s_b / W.
            if (!uncentered) {
                // For values 1, 2, 3 and a shift of 1, the sums are sa = 3 and saa = 5 with W = 3,
                // so saa becomes 5 - 9 / 3 = 2, the same as about the mean 2.
                saa -= sa * sa / wsum;
                sab -= sa * sb / wsum;
                sbb -= sb * sb / wsum;
            }
            const double factor = scaled ? cases / wsum : 1.0;
            // The diagonal pair covers the variable's own present rows, so it supplies the mean
            // and the variance. Adding sa / wsum to the shift gives the exact mean.
            if (i == j) {
                results.means[static_cast<size_t>(i)] = uncentered ? 0.0 : ca + sa / wsum;
                results.variances[static_cast<size_t>(i)] = factor * saa / total;
                fillEntry(i, i, factor * saa, factor * saa / total, saa > 0 ? 1.0 : NA, nobs);
                continue;
            }
            fillEntry(i, j, factor * sab, factor * sab / total, sab / std::sqrt(saa * sbb), nobs);
        }
    }
}

namespace {

// Sweeps the m leading pivots of a copy of the joint matrix; pivots whose
// value falls to 1e-12 of their diagonal are dropped. Returns the rank.
int SweepConditioning(PackedSymMatrix& swept, int m) {
    if (m == 0) return 0;
    // The matrix is swept in place, so callers pass a clone. If two conditioning columns are
    // identical, the second is dropped and the rank of 1 costs a single degree of freedom.
    const int dropped = swept.SweepRangeWithTolerance(IndexRange(0, m - 1), true, kSweepTolerance);
    return m - dropped;
}

// The cross block of a swept matrix: after the sweep it holds the
// regression coefficients S_zz^-1 S_zx (a dropped pivot gives zeros).
void StoreRegression(CovarResults& final, const PackedSymMatrix& swept) {
    const int m = final.m, k = final.k;
    final.regression.Allocate(m, k);
    // Each analysis variable has one column of coefficients, read from the lower triangle at row m
    // + c.
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < k; ++c) final.regression(r, c) = swept(m + c, r);
}

// The analysis block of a swept matrix turned into correlations.
void AnalysisCorrelations(const PackedSymMatrix& swept, int m, int k, PackedSymMatrix& out) {
    for (int j = 0; j < k; ++j)
        for (int i = j; i < k; ++i) {
            const double a = swept(m + i, m + i), b = swept(m + j, m + j);
            // A variable that the conditioning explains completely has no variance left, so its
            // correlations are NA.
            out(m + i, m + j) = a > 0 && b > 0 ? swept(m + i, m + j) / std::sqrt(a * b) : NA;
        }
}

}  // namespace

namespace {

// The statistics one partial analysis fills from its swept cross products:
// Pearson's or the rank (Spearman) family.
struct PartialFamily {
    // The member order matters, because both callers fill the structure by position. mask selects
    // the whole family, the rest name its single statistics.
    uint32_t mask, sscp, covariance, correlation, tstatistic, probability;
};

// The swept joint cross products of r conditioning ranks into the final
// results: the cross products, covariances, variances beside the joint
// means, correlations with their t-statistics and probabilities on the
// degrees of freedom the conditioning takes (c of them).
void StorePartialMoments(CovarResults& final, const PackedSymMatrix& swept, int c,
                         const PartialFamily& family, std::vector<double>& means, std::vector<double>& variances,
                         const std::vector<double>& jointMeans) {
    const int m = final.m, k = final.k;
    const double total = final.weightTotal, nobs = final.observations;
    // Only this family's entries get c, since the Pearson and rank families can be stored in the
    // same results with different values.
    for (size_t s = 0; s < final.statistics.size(); ++s)
        if (final.statistics[s] & family.mask) final.dfCount[s] = c;
    auto matrixOf = [&](uint32_t code) -> PackedSymMatrix* {
        const int p = final.FindStatistic(code);
        return p >= 0 ? &final.matrices[static_cast<size_t>(p)] : nullptr;
    };
    // The two matrices have the same order, so the packed values are copied straight across,
    // including the swept conditioning part.
    if (PackedSymMatrix* sscp = matrixOf(family.sscp))
        for (int64_t e = 0; e < sscp->ElementCount(); ++e) sscp->data[e] = swept.data[e];
    // Only the analysis block is filled; entries that involve conditioning variables stay NA.
    if (PackedSymMatrix* covariance = matrixOf(family.covariance))
        for (int j = 0; j < k; ++j)
            for (int i = j; i < k; ++i) (*covariance)(m + i, m + j) = swept(m + i, m + j) / total;
    for (int i = 0; i < m + k; ++i) {
        means[static_cast<size_t>(i)] = jointMeans[static_cast<size_t>(i)];
        // After the sweep the conditioning diagonal no longer holds cross products, so those
        // variables get NA, while the means are kept for all.
        variances[static_cast<size_t>(i)] = i >= m ? swept(i, i) / total : NA;
    }
    // Correlations are formed even when not requested, because the t-statistics and probabilities
    // are built on them.
    PackedSymMatrix correlations = NewFilled(m + k, NA);
    AnalysisCorrelations(swept, m, k, correlations);
    if (PackedSymMatrix* correlation = matrixOf(family.correlation))
        for (int j = 0; j < k; ++j)
            for (int i = j; i < k; ++i) (*correlation)(m + i, m + j) = correlations(m + i, m + j);
    PackedSymMatrix* tstat = matrixOf(family.tstatistic);
    PackedSymMatrix* probability = matrixOf(family.probability);
    if (tstat || probability)
        for (int j = 0; j < k; ++j)
            for (int i = j + 1; i < k; ++i) {
                // One more degree goes to the tested relation itself: 30 observations, centred,
                // with two independent conditioning variables have c = 3 and are tested on 26
                // degrees of freedom.
                const double t = CorrelationT(correlations(m + i, m + j), nobs, c + 1);
                if (tstat) (*tstat)(m + i, m + j) = t;
                if (probability) (*probability)(m + i, m + j) = CorrelationProbability(t, nobs, c + 1);
            }
}

}  // namespace

void CovarDataSet::PartialPearson(CovarResults& final, CovarResults& jointResults) {
    if (!(final.mask & kCovarPearsonMask)) return;
    const int m = final.m;
    const int position = jointResults.FindStatistic(kCovarSSCP);
    if (position < 0) return;
    // The sweep overwrites its matrix, so it works on a clone and the joint results stay intact.
    PackedSymMatrix swept = jointResults.matrices[static_cast<size_t>(position)].Clone();
    // The joint SSCP is on the scale A cp; the sweep is scale-free.
    const int r = SweepConditioning(swept, m);
    StoreRegression(final, swept);
    const bool uncentered = (final.mask & kCovarUncentered) != 0;
    const PartialFamily pearson{kCovarPearsonMask, kCovarSSCP,       kCovarCovariance,
                                kCovarCorrelation, kCovarTStatistic, kCovarProbability};
    // Centring costs one degree beyond the rank of the conditioning; uncentered cross products do
    // not pay it.
    StorePartialMoments(final, swept, uncentered ? r : r + 1, pearson, final.means, final.variances,
                        jointResults.means);
}

void CovarDataSet::PartialSpearman(CovarResults& final, CovarResults& jointResults) {
    if (!(final.mask & kCovarSpearmanMask)) return;
    const int m = final.m;
    const int position = jointResults.FindStatistic(kCovarRankSSCP);
    if (position < 0) return;
    PackedSymMatrix swept = jointResults.matrices[static_cast<size_t>(position)].Clone();
    const int r = SweepConditioning(swept, m);
    StoreRegression(final, swept);
    const PartialFamily spearman{kCovarSpearmanMask,    kCovarRankSSCP,       kCovarRankCovariance,
                                 kCovarRankCorrelation, kCovarRankTStatistic, kCovarRankProbability};
    // Ranks are treated as centred in each case, so the extra degree does not depend on the
    // uncentered flag.
    StorePartialMoments(final, swept, r + 1, spearman, final.rankMeans, final.rankVariances,
                        jointResults.rankMeans);
}

void CovarDataSet::PartialKendall(CovarResults& final, CovarResults& jointResults) {
    const int m = final.m, k = final.k;
    // The tau matrix is swept as if it were a correlation matrix. With ones on its diagonal, tau
    // 0.5 between two variables and 0.4 and 0.3 with the conditioning one give (0.5 - 0.12) /
    // sqrt(0.84 * 0.91), about 0.435.
    for (uint32_t code : {kCovarTauA, kCovarTauB}) {
        const int target = final.FindStatistic(code);
        const int source = jointResults.FindStatistic(code);
        if (target < 0 || source < 0) continue;
        PackedSymMatrix swept = jointResults.matrices[static_cast<size_t>(source)].Clone();
        const int r = SweepConditioning(swept, m);
        AnalysisCorrelations(swept, m, k, final.matrices[static_cast<size_t>(target)]);
        // Taus are not centred, so only the conditioning rank is recorded, without the extra 1 of
        // the rank family.
        final.dfCount[static_cast<size_t>(target)] = r;
    }
}
