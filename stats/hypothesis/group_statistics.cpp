// The group-statistics accumulator: its fills from values, ranks and normal
// scores, and the one-way test statistics formed from it.
#include "stats/hypothesis/group_statistics.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/keys/key_index.h"
#include "matrix/dense/dense_views.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "numerics/special/normal_family.h"
#include "stats/cell_statistics.h"
#include "stats/classifier.h"

namespace {

// The classified observations with a non-NA value, in observation order.
bool ClassifiedObservations(const double* values, const Classifier& classifier, IntVector& out) {
    // Counts first and fills second, so the vector is allocated once at its final size. With no
    // match one element is still allocated, but the length is set to 0 and callers must test that.
    const int n = classifier.ObservationCount();
    int matched = 0;
    for (int i = 0; i < n; ++i)
        if (classifier.Cell(i) >= 0 && !IsMissing(values[i])) ++matched;
    if (!out.Allocate(std::max(matched, 1))) return false;
    out.length = matched;
    int k = 0;
    for (int i = 0; i < n; ++i)
        if (classifier.Cell(i) >= 0 && !IsMissing(values[i])) out[k++] = i;
    return true;
}

// An index of the observations sorted by value, ties in observation order.
bool SortedIndex(const double* values, const Classifier& classifier, KeyIndex& index) {
    IntVector observations;
    if (!ClassifiedObservations(values, classifier, observations)) return false;
    // An empty list ends here as an error, so ranking always has at least one observation to work
    // on.
    if (observations.length == 0) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    if (!index.InitFromObsList(observations)) return false;
    return index.AddNumericKey(values, false, kTieOrderObservation);
}

// The median of values[0 .. n - 1], which it reorders; the mean of the two
// middle values for an even count.
double MedianInPlace(double* values, size_t n) {
    // Needs at least one value. The selection leaves nothing larger than values[half] in front of
    // it, so for an even count the lower middle is simply the maximum of the first half. For 4, 1,
    // 3, 2 the upper middle is 3, the lower is 2 and the result is 2.5.
    const size_t half = n / 2;
    std::nth_element(values, values + half, values + n);
    if (n % 2) return values[half];
    const double below = *std::max_element(values, values + half);
    return 0.5 * (below + values[half]);
}

// The median of the non-NA values of every cell (NA for an empty cell):
// the values are gathered cell by cell into one block, so that each
// selection runs over contiguous memory.
void CellMedians(std::vector<double>& out, const double* values, const Classifier& classifier) {
    const int cells = classifier.CellCount();
    const int n = classifier.ObservationCount();
    // Counts are stored one place to the right so that the running sum turns them into start
    // offsets. Cells of 2, 0 and 3 values give 0, 2, 2, 5: cell c occupies starts[c] up to, but
    // not including, starts[c + 1].
    std::vector<size_t> starts(static_cast<size_t>(cells) + 1, 0);
    for (int i = 0; i < n; ++i)
        if (classifier.Cell(i) >= 0 && !IsMissing(values[i])) ++starts[classifier.Cell(i) + 1];
    for (int c = 0; c < cells; ++c) starts[c + 1] += starts[c];
    std::vector<double> block(starts[cells]);
    // The write positions advance in a copy, because starts is needed unchanged as the cell bounds
    // afterwards.
    std::vector<size_t> next(starts.begin(), starts.end() - 1);
    for (int i = 0; i < n; ++i)
        if (classifier.Cell(i) >= 0 && !IsMissing(values[i])) block[next[classifier.Cell(i)]++] = values[i];
    out.assign(static_cast<size_t>(cells), NA);
    for (int c = 0; c < cells; ++c)
        if (starts[c + 1] > starts[c]) out[c] = MedianInPlace(block.data() + starts[c], starts[c + 1] - starts[c]);
}

// Counts, means and squared deviations about the means, per cell, of
// value(i) over the classified observations where it is not NA. The
// second pass sums the residuals about the first means as well, which
// corrects both the means and the squares: the accuracy of a separate
// mean pass without its cost, and no copy of the values per observation.
template <class Value>
void CellMoments(const Classifier& classifier, Value value, std::vector<int>& counts, std::vector<double>& means,
                 std::vector<double>& sumSqDev) {
    const int n = classifier.ObservationCount();
    const size_t cells = static_cast<size_t>(classifier.CellCount());
    std::vector<double> sums(cells, 0.0), residuals(cells, 0.0);
    counts.assign(cells, 0);
    for (int i = 0; i < n; ++i) {
        const int cell = classifier.Cell(i);
        // Unclassified observations are left out before value is called, as the callable may use
        // the cell as an index.
        if (cell < 0) continue;
        const double v = value(i, cell);
        if (IsMissing(v)) continue;
        sums[cell] += v;
        ++counts[cell];
    }
    means.assign(cells, NA);
    for (size_t c = 0; c < cells; ++c)
        if (counts[c] > 0) means[c] = sums[c] / counts[c];
    sumSqDev.assign(cells, 0.0);
    for (int i = 0; i < n; ++i) {
        const int cell = classifier.Cell(i);
        if (cell < 0) continue;
        // An NA value makes the residual NA as well, so this pass uses the same observations as
        // the first.
        const double r = value(i, cell) - means[cell];
        if (IsMissing(r)) continue;
        residuals[cell] += r;
        sumSqDev[cell] += r * r;
    }
    for (size_t c = 0; c < cells; ++c) {
        if (counts[c] == 0) continue;
        means[c] += residuals[c] / counts[c];
        // Removes the part of the squares that comes from rounding in the first mean. The
        // difference can land slightly below zero when all values of a cell are equal, hence the
        // floor at 0.
        sumSqDev[c] = std::max(sumSqDev[c] - residuals[c] * residuals[c] / counts[c], 0.0);
    }
}

}  // namespace

// Each subset is a bit pattern, with bit d standing for dimension d; the loop leaves out the empty
// and the full set. Three dimensions give the patterns 3, 5, 6, 1, 2, 4, that is the pairs (0,1),
// (0,2), (1,2) and then the single dimensions. One dimension has no margins, and the upper bound
// keeps the shift within an int.
std::vector<DimensionMask> MarginMasks(int dimensions) {
    std::vector<DimensionMask> masks;
    if (dimensions < 2 || dimensions > 30) return masks;
    std::vector<int> subsets;
    for (int bits = 1; bits < (1 << dimensions) - 1; ++bits) subsets.push_back(bits);
    // More dimensions first; among equals the earlier dimensions first.
    std::stable_sort(subsets.begin(), subsets.end(),
                     [](int a, int b) { return __builtin_popcount(a) > __builtin_popcount(b); });
    for (int bits : subsets) {
        DimensionMask mask(static_cast<size_t>(dimensions), 0);
        for (int d = 0; d < dimensions; ++d) mask[d] = (bits >> d) & 1;
        masks.push_back(mask);
    }
    return masks;
}

GroupStatistics::GroupStatistics(int cells) {
    Resize(cells);
    Reset();
}

void GroupStatistics::Resize(int cells) {
    cellCount = std::max(cells, 0);
    counts.assign(static_cast<size_t>(cellCount), 0);
    means.assign(static_cast<size_t>(cellCount), NA);
    sumSqDev.assign(static_cast<size_t>(cellCount), 0.0);
    labels.resize(static_cast<size_t>(cellCount));
}

// Clears what FinishFill adds up, so it must run before every fill. The labels and tieSum are not
// touched.
void GroupStatistics::Reset() {
    std::fill(counts.begin(), counts.end(), 0);
    std::fill(sumSqDev.begin(), sumSqDev.end(), 0.0);
    std::fill(means.begin(), means.end(), NA);
    nonEmptyCells = 0;
    total = 0;
    withinSS = betweenSS = totalSS = grandMean = 0;
}

bool GroupStatistics::FillByClassifier(const double* values, const Classifier& classifier,
                                       const std::vector<std::string>& labelList) {
    if (ErrorPending()) return false;
    Resize(classifier.CellCount());
    Reset();
    CellMoments(classifier, [values](int i, int) { return values[i]; }, counts, means, sumSqDev);
    return FinishFill(labelList);
}

// Replaces each value by its distance from its cell's centre and takes the moments of those, so
// that a one-way F on the record tests spread instead of level. The values 1, 3, 8 about their
// mean 4 become 3, 1, 4. An NA centre makes the distance NA and the observation is skipped.
bool GroupStatistics::FillAbsoluteDeviations(const double* values, const Classifier& classifier,
                                             const std::vector<double>& centres,
                                             const std::vector<std::string>& labelList) {
    if (ErrorPending()) return false;
    // There must be a centre for every cell, because they are read by cell number; extra ones are
    // ignored.
    if (static_cast<int>(centres.size()) < classifier.CellCount()) {
        SetError(kErrorInternal);
        return false;
    }
    Resize(classifier.CellCount());
    Reset();
    CellMoments(classifier, [values, &centres](int i, int cell) { return std::fabs(values[i] - centres[cell]); },
                counts, means, sumSqDev);
    return FinishFill(labelList);
}

// The levels come first because their means are the centres of the Levene record; Brown-Forsythe
// uses the cell medians instead. The records must be separate objects: filling one resets its
// means, which would wipe the centres while they are being read.
bool FillVarianceTests(const double* values, const Classifier& classifier, const std::vector<std::string>& labelList,
                       GroupStatistics& levels, GroupStatistics& levene, GroupStatistics& brownForsythe) {
    if (!levels.FillByClassifier(values, classifier, labelList)) return false;
    if (!levene.FillAbsoluteDeviations(values, classifier, levels.means, labelList)) return false;
    std::vector<double> medians;
    CellMedians(medians, values, classifier);
    return brownForsythe.FillAbsoluteDeviations(values, classifier, medians, labelList);
}

// Turns the cell moments into totals and sums of squares, adding to fields that Reset has set to
// zero. Cells of 2 and 3 values with means 1 and 6 give a grand mean of 20 / 5 = 4 and a between
// sum of 2 * 9 + 3 * 4 = 30. Cells beyond the label list get an empty label.
bool GroupStatistics::FinishFill(const std::vector<std::string>& labelList) {
    for (int c = 0; c < cellCount; ++c) {
        labels[c] = c < static_cast<int>(labelList.size()) ? labelList[c] : std::string();
        total += counts[c];
        if (counts[c] > 0) {
            ++nonEmptyCells;
            grandMean += counts[c] * means[c];
            withinSS += sumSqDev[c];
        } else {
            means[c] = NA;
        }
    }
    // Tested before the division by total; a record without a single value is an error and not a
    // table of NAs.
    if (total == 0) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    grandMean /= static_cast<double>(total);
    for (int c = 0; c < cellCount; ++c) {
        if (counts[c] == 0) continue;
        const double d = means[c] - grandMean;
        if (!IsMissing(d)) betweenSS += counts[c] * d * d;
    }
    totalSS = betweenSS + withinSS;
    return true;
}

// Ranks the pooled observations and then treats the ranks as data, so that means holds mean ranks
// and counts times means gives the rank sums used by MannWhitney and KruskalWallis.
bool GroupStatistics::FillRanks(const double* values, const Classifier& classifier,
                                const std::vector<std::string>& labelList, bool siegelTukey,
                                std::vector<double>* ranksOut) {
    if (ErrorPending()) return false;
    KeyIndex index;
    if (!SortedIndex(values, classifier, index)) return false;
    tieSum = index.TieCorrection(nullptr);
    RealVector ranks;
    const int n = classifier.ObservationCount();
    if (!ranks.Allocate(std::max(n, 1))) return false;
    ranks.length = n;
    // Observations that receive no rank stay NA, which keeps the ranks indexed like the values and
    // lets the fill skip them.
    ranks.Fill(NA);
    const bool assigned =
        siegelTukey ? index.AssignSiegelTukeyRanks(ranks, nullptr) : index.AssignRanks(ranks, kRankTieAverage, nullptr);
    if (!assigned) return false;
    // The ranks are copied out before the fill; FillNormalScores can take them as its input.
    if (ranksOut) ranksOut->assign(ranks.data, ranks.data + n);
    const double keptTies = tieSum;
    const bool filled = FillByClassifier(ranks.data, classifier, labelList);
    // tieSum describes the sorted index and not the cell moments, so it is put back whether or not
    // the fill succeeded.
    tieSum = keptTies;
    return filled;
}

// Expects ranks from 1 to the number of ranked observations. Dividing by that number plus one
// keeps the argument strictly between 0 and 1, where the normal quantile is finite: of four ranks,
// 1 becomes 0.2 and 4 becomes 0.8. The count therefore has to be complete before the first score.
bool GroupStatistics::FillNormalScores(const double* ranks, const Classifier& classifier,
                                       const std::vector<std::string>& labelList) {
    if (ErrorPending()) return false;
    const int n = classifier.ObservationCount();
    int matched = 0;
    for (int i = 0; i < n; ++i)
        if (classifier.Cell(i) >= 0 && !IsMissing(ranks[i])) ++matched;
    std::vector<double> scores(static_cast<size_t>(n), NA);
    for (int i = 0; i < n; ++i)
        if (classifier.Cell(i) >= 0 && !IsMissing(ranks[i])) scores[i] = NormalQuantile(ranks[i] / (matched + 1.0));
    return FillByClassifier(scores.data(), classifier, labelList);
}

// Empty cells do not count towards the degrees of freedom. With a between sum of 30, a within sum
// of 6, 5 values and 2 cells, F is 30 / (6 / 3) = 15. Fewer than two cells, no residual degrees of
// freedom or no variation within cells give NA.
double GroupStatistics::AnovaF() const {
    const int k = nonEmptyCells;
    const double msb = k >= 2 ? betweenSS / (k - 1) : NA;
    const double msw = total - k >= 1 ? withinSS / static_cast<double>(total - k) : NA;
    if (IsMissing(msw) || msw <= 0 || IsMissing(msb)) return NA;
    return msb / msw;
}

double GroupStatistics::AnovaFProbability() const {
    const int k = nonEmptyCells;
    if (k < 2 || total - k < 1) return NA;
    const double f = AnovaF();
    if (IsMissing(f)) return NA;
    return FDistProb(f, k - 1, static_cast<double>(total - k));
}

// With two filled cells F is the square of the pooled t, and the first mean lies below the grand
// mean exactly when it lies below the second. Means of 1 and 6 with F = 15 give about -3.87.
double GroupStatistics::SignedT() const {
    const double f = AnovaF();
    if (IsMissing(f)) return NA;
    const double t = std::sqrt(f);
    return cellCount > 0 && means[0] < grandMean ? -t : t;
}

std::string GroupStatistics::AnovaDfText() const {
    return "(" + std::to_string(nonEmptyCells - 1) + ", " + std::to_string(total - nonEmptyCells) + ")";
}

// Weights each cell by its count over its variance, so variances may differ between cells. Counts
// 4 and 6 with variances 2 and 3 give weights 2 and 2; means 1 and 3 then give F = 4, and the
// denominator degrees of freedom are 3 / (3 * 0.1333) = 7.5.
void GroupStatistics::WelchF(double* denominatorDf, double* f, double* probability) const {
    *denominatorDf = *f = *probability = NA;
    const int k = nonEmptyCells;
    if (k < 2) return;
    std::vector<double> w(static_cast<size_t>(cellCount), 0.0);
    double weightSum = 0;
    for (int c = 0; c < cellCount; ++c) {
        // A single value has no variance and so no weight; the results stay at the NA set on
        // entry.
        if (counts[c] == 1) return;
        if (counts[c] == 0) continue;
        const double variance = sumSqDev[c] / (counts[c] - 1);
        w[c] = counts[c] / variance;
        weightSum += w[c];
    }
    double m = 0;
    for (int c = 0; c < cellCount; ++c)
        if (counts[c] > 0) m += w[c] * means[c];
    m /= weightSum;
    double a = 0, l = 0;
    for (int c = 0; c < cellCount; ++c) {
        if (counts[c] == 0) continue;
        a += w[c] * (means[c] - m) * (means[c] - m);
        const double share = 1 - w[c] / weightSum;
        l += share * share / (counts[c] - 1);
    }
    a /= (k - 1);
    const double k2 = static_cast<double>(k) * k - 1;
    const double statistic = a / (1 + 2 * (k - 2) * l / k2);
    const double df2 = k2 / (3 * l);
    // A cell of zero variance gives an infinite weight, so NA here.
    if (IsMissing(statistic) || IsMissing(df2)) return;
    *f = statistic;
    *denominatorDf = df2;
    *probability = FDistProb(statistic, k - 1, df2);
}

// Cells with fewer than two values add nothing. One cell of zero variance makes the whole result
// NA, the same condition under which Bartlett gives no statistic.
double GroupStatistics::PooledVariance() const {
    double squares = 0, df = 0;
    for (int c = 0; c < cellCount; ++c) {
        if (counts[c] < 2) continue;
        const double variance = sumSqDev[c] / (counts[c] - 1);
        if (IsMissing(variance) || variance <= 0) return NA;
        squares += sumSqDev[c];
        df += counts[c] - 1;
    }
    return df > 0 ? squares / df : NA;
}

// Compares the log of the pooled variance with the weighted logs of the cell variances. Two cells
// of 5 values with variances 1 and 4 pool to 2.5; the difference of 1.785 is divided by the
// correction 1.125, giving about 1.59.
void GroupStatistics::Bartlett(int* df, double* statistic, double* probability) const {
    const int k = nonEmptyCells;
    *df = k - 1;
    *statistic = *probability = NA;
    double nu = 0, r = 0, s = 0, g = 0;
    for (int c = 0; c < cellCount; ++c) {
        if (counts[c] < 2) continue;
        const double v = sumSqDev[c] / (counts[c] - 1);
        // The logarithm below needs a positive variance. The degrees of freedom are already set at
        // this point, the statistic is still NA.
        if (IsMissing(v) || v <= 0) return;
        nu += counts[c] - 1;
        r += 1.0 / (counts[c] - 1);
        s += sumSqDev[c];
        g += (counts[c] - 1) * std::log(v);
    }
    if (nu == 0 || k < 2) return;
    double b = (nu * std::log(s / nu) - g) / (1 + (r - 1 / nu) / (3.0 * (k - 1)));
    // Equal variances give zero in exact arithmetic, and rounding can take that slightly below.
    if (b < 0) b = 0;
    *statistic = b;
    *probability = ChiSquareCdf(b, k - 1, 1);
}

// Reads the first two cells only and puts the larger variance on top, so F is at least 1.
// Variances of 2 from 4 values and 6 from 10 values give F = 3 with (9, 3) degrees of freedom.
void GroupStatistics::VarianceRatioF(std::string* dfText, double* f, double* probability) const {
    dfText->clear();
    *f = *probability = NA;
    if (cellCount < 2) return;
    const double v0 = counts[0] >= 2 ? sumSqDev[0] / (counts[0] - 1) : NA;
    const double v1 = counts[1] >= 2 ? sumSqDev[1] / (counts[1] - 1) : NA;
    if (IsMissing(v0) || IsMissing(v1)) return;
    const int num = v0 >= v1 ? 0 : 1;
    const int den = 1 - num;
    const double vNum = num == 0 ? v0 : v1, vDen = num == 0 ? v1 : v0;
    const int d1 = counts[num] - 1, d2 = counts[den] - 1;
    *dfText = "(" + std::to_string(d1) + ", " + std::to_string(d2) + ")";
    // The degrees of freedom are written before this test, so a zero variance still shows them
    // beside an NA statistic.
    if (vDen <= 0) return;
    *f = vNum / vDen;
    double p = 2 * FDistProb(*f, d1, d2);
    // Doubling a one-sided probability above one half overshoots 1; folding takes the other side.
    // 0.6 doubles to 1.2 and becomes 0.8.
    if (p > 1) p = 2 - p;
    *probability = p;
}

// Needs a record filled with ranks and uses its first two cells. Ranks 1, 2 against 3, 4, 5 give
// rank sums 3 and 12, u values 6 and 0, c = -3 and an untied variance of 3; the continuity
// correction turns c into 2.5.
void GroupStatistics::MannWhitney(double* z, double* probability, std::vector<double>* meanRanks, bool continuity,
                                  bool tieAdjusted) const {
    *z = *probability = NA;
    if (meanRanks) {
        // Holds the cells in order and then the overall mean rank, with at least three entries.
        // Only the first two cells are filled in; entries for further cells stay NA.
        meanRanks->assign(static_cast<size_t>(std::max(cellCount + 1, 3)), NA);
        if (cellCount >= 2) {
            (*meanRanks)[0] = means[0];
            (*meanRanks)[1] = means[1];
        }
        (*meanRanks)[static_cast<size_t>(std::max(cellCount, 2))] = grandMean;
    }
    if (cellCount < 2) return;
    // The counts are widened to 64 bits so that the products below do not overflow an int.
    const int64_t n1 = counts[0], n2 = counts[1];
    const double r1 = n1 > 0 ? n1 * means[0] : 0;
    const double r2 = n2 > 0 ? n2 * means[1] : 0;
    const double product = static_cast<double>(n1 * n2);
    if (product == 0 || total == 0) return;
    const double u1 = product + n1 * (n1 + 1) / 2.0 - r1;
    const double u2 = product + n2 * (n2 + 1) / 2.0 - r2;
    double c = std::min(u1, u2) - product / 2;
    if (continuity) c = std::fabs(c) - 0.5;
    const double n = static_cast<double>(total);
    double v = product * (n + 1) / 12;
    if (tieAdjusted) v -= product * tieSum / (12 * n * (n - 1));
    // If all values tie, with a tieSum of n cubed minus n, the adjusted variance falls to zero and
    // no z can be formed.
    if (IsMissing(v) || v <= 0) return;
    *probability = ZStatProbability(c, std::sqrt(v), z, kTwoSidedProbability);
}

void GroupStatistics::KruskalWallis(double* h, double* probability, int* df, bool tieAdjusted) const {
    *df = nonEmptyCells - 1;
    *h = *probability = NA;
    if (*df <= 0 || total == 0) return;
    const double n = static_cast<double>(total);
    const double factor = tieAdjusted ? 1 - tieSum / (n * n * n - n) : 1;
    double s = 0;
    for (int c = 0; c < cellCount; ++c)
        if (!IsMissing(means[c])) s += counts[c] * means[c] * means[c];
    // Written as a negation so that NaN is refused too, along with the zero that complete ties
    // produce.
    if (!(factor > 0)) return;
    *h = (12 * s / (n * (n + 1)) - 3 * (n + 1)) / factor;
    *probability = ChiSquareCdf(*h, *df, 1);
}

// Expects a record filled with normal scores. The squares are taken about zero and not about the
// grand mean, as scores of untied ranks are symmetric around zero.
void GroupStatistics::VanDerWaerden(double* statistic, double* probability, int* df) const {
    *df = nonEmptyCells - 1;
    *statistic = *probability = NA;
    if (*df <= 0) return;
    double s = 0;
    for (int c = 0; c < cellCount; ++c)
        if (!IsMissing(means[c])) s += counts[c] * means[c] * means[c];
    const double s2 = total >= 2 ? totalSS / static_cast<double>(total - 1) : NA;
    if (IsMissing(s2) || s2 <= 0) return;
    *statistic = s / s2;
    *probability = ChiSquareCdf(*statistic, *df, 1);
}

// Tests whether the share of values above the common median is the same in every cell. Both result
// lists use one layout, the cells, then the margins, then the overall figure, so the order of the
// appends matters to whoever reads them.
bool MedianChiSquare(const double* values, const Classifier& classifier, MedianChiSquareResult& result) {
    if (ErrorPending()) return false;
    const int cells = classifier.CellCount();
    const int n = classifier.ObservationCount();
    CellMedians(result.medians, values, classifier);
    // A copy is needed because finding the median reorders its input, while values must keep its
    // observation order.
    std::vector<double> pooled;
    for (int i = 0; i < n; ++i)
        if (classifier.Cell(i) >= 0 && !IsMissing(values[i])) pooled.push_back(values[i]);
    if (pooled.empty()) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    const double total = static_cast<double>(pooled.size());
    const double m = MedianInPlace(pooled.data(), pooled.size());
    result.medians.resize(static_cast<size_t>(cells));
    // With several dimensions the margins follow the cells: every grouping
    // by a proper subset of the dimensions, the larger subsets first, each
    // the median (and count above m) of its own pooled observations.
    std::vector<double> above(static_cast<size_t>(n), NA);
    for (int i = 0; i < n; ++i)
        if (classifier.Cell(i) >= 0 && !IsMissing(values[i])) above[i] = values[i] > m ? 1 : 0;
    std::vector<double> marginAbove;
    for (const DimensionMask& mask : MarginMasks(classifier.DimensionCount())) {
        std::vector<double> sub;
        StatisticBySubTable(sub, values, classifier, mask, kCellMedian, false);
        result.medians.insert(result.medians.end(), sub.begin(), sub.end());
        StatisticBySubTable(sub, above.data(), classifier, mask, kCellSum, false);
        // A margin without observations has no values above the median, so its count is 0 and not
        // NA.
        for (double& x : sub)
            if (IsMissing(x)) x = 0;
        marginAbove.insert(marginAbove.end(), sub.begin(), sub.end());
    }
    result.medians.push_back(m);

    // Counts by cell and side (0: at or below m, 1: above).
    std::vector<double> observed(static_cast<size_t>(2 * cells), 0.0);
    for (int i = 0; i < n; ++i) {
        const int cell = classifier.Cell(i);
        if (cell < 0 || IsMissing(values[i])) continue;
        // Each cell owns two neighbouring entries: a value above the median in cell 3 adds to
        // entry 7. Values equal to the median go to the lower side.
        observed[static_cast<size_t>(2 * cell + (values[i] > m ? 1 : 0))] += 1;
    }
    // Marginal counts of every category of every dimension, and of the side.
    const int dimensions = classifier.DimensionCount();
    std::vector<std::vector<double>> margins(static_cast<size_t>(dimensions));
    for (int d = 0; d < dimensions; ++d) margins[d].assign(static_cast<size_t>(classifier.CategoryCount(d)), 0.0);
    double sides[2] = {0, 0};
    result.aboveCounts.assign(static_cast<size_t>(cells), 0.0);
    int nonEmpty = 0;
    for (int c = 0; c < cells; ++c) {
        const double inCell = observed[2 * c] + observed[2 * c + 1];
        if (inCell > 0) ++nonEmpty;
        for (int d = 0; d < dimensions; ++d) margins[d][classifier.CodeOfCell(c, d)] += inCell;
        sides[0] += observed[2 * c];
        sides[1] += observed[2 * c + 1];
        result.aboveCounts[c] = observed[2 * c + 1];
    }
    result.aboveCounts.insert(result.aboveCounts.end(), marginAbove.begin(), marginAbove.end());
    result.aboveCounts.push_back(sides[1]);
    result.chiSquare = result.adjustedChiSquare = 0;
    for (int c = 0; c < cells; ++c) {
        double share = 1;
        for (int d = 0; d < dimensions; ++d) share *= margins[d][classifier.CodeOfCell(c, d)] / total;
        for (int s = 0; s < 2; ++s) {
            // The count expected if side and categories were independent. Of 20 observations, a
            // cell of 8 with 10 on each side expects 20 * 0.4 * 10 / 20 = 4. Observing 6 adds 2 *
            // 2 / 4 = 1 to the plain statistic and 1.5 * 1.5 / 4 = 0.5625 to the adjusted one.
            const double expected = total * share * sides[s] / total;
            // An empty category or side expects nothing and would divide by zero; when all values
            // are equal, for example, none lies above the median.
            if (!(expected > 0)) continue;
            const double gap = observed[2 * c + s] - expected;
            result.chiSquare += gap * gap / expected;
            const double adjusted = std::fabs(gap) - 0.5;
            result.adjustedChiSquare += adjusted * adjusted / expected;
        }
    }
    result.df = nonEmpty - 1;
    return true;
}
