// Statistics of a series by classification cell, sub-table and margin.
#include "stats/cell_statistics.h"

#include <cmath>

#include "core/numbers/na.h"
#include "core/numbers/sorting.h"

namespace {

// The sub-table cell of every observation (-1 for none) through the
// projection of the classifier's cells.
void SubCellsOfObservations(std::vector<int>& out, const Classifier& classifier, const DimensionMask& mask) {
    // The projection is indexed by full cell number and gives the sub-table cell that it folds
    // into. The -1 test has to come before the lookup, since -1 would index in front of the
    // vector.
    std::vector<int> projection;
    classifier.ProjectCells(projection, mask);
    const std::vector<int>& cells = classifier.Cells();
    out.resize(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) out[i] = cells[i] < 0 ? -1 : projection[cells[i]];
}

// Each entry of groups is a number below groupCount, or negative to leave the observation out. The
// second pass reads values again after out has been filled, so out must not share storage with
// values.
void Means(std::vector<double>& out, const double* values, const std::vector<int>& groups, int groupCount) {
    std::vector<double> sums(static_cast<size_t>(groupCount), 0.0);
    std::vector<int64_t> counts(static_cast<size_t>(groupCount), 0);
    const size_t n = groups.size();
    for (size_t i = 0; i < n; ++i) {
        const int g = groups[i];
        if (g < 0 || IsNA(values[i])) continue;
        sums[g] += values[i];
        ++counts[g];
    }
    out.assign(static_cast<size_t>(groupCount), NA);
    for (int g = 0; g < groupCount; ++g)
        if (counts[g] > 0) out[g] = sums[g] / static_cast<double>(counts[g]);
    // With an exact mean the deviations of a group sum to zero. What is left is the rounding error
    // of the first pass, and its average is added to the mean as a correction.
    std::vector<double> residuals(static_cast<size_t>(groupCount), 0.0);
    for (size_t i = 0; i < n; ++i) {
        const int g = groups[i];
        if (g < 0 || IsNA(values[i]) || IsNA(out[g])) continue;
        residuals[g] += values[i] - out[g];
    }
    for (int g = 0; g < groupCount; ++g)
        if (counts[g] > 0) out[g] += residuals[g] / static_cast<double>(counts[g]);
}

// For the values 2, 4 and 9 the mean is 5 and the deviations are -3, -1 and 4, so s1 is 0 and s2
// is 26. The result is 26 / 2 = 13 with sampleDivisor and 26 / 3 without; root turns either into a
// standard deviation.
void Variances(std::vector<double>& out, const double* values, const std::vector<int>& groups, int groupCount,
               bool sampleDivisor, bool root) {
    std::vector<double> means;
    Means(means, values, groups, groupCount);
    std::vector<double> s1(static_cast<size_t>(groupCount), 0.0), s2(static_cast<size_t>(groupCount), 0.0);
    std::vector<int64_t> counts(static_cast<size_t>(groupCount), 0);
    for (size_t i = 0; i < groups.size(); ++i) {
        const int g = groups[i];
        // This is the same test as in Means, so a group reached here has at least one value and
        // its mean has been computed.
        if (g < 0 || IsNA(values[i])) continue;
        const double d = values[i] - means[g];
        s1[g] += d;
        s2[g] += d * d;
        ++counts[g];
    }
    out.assign(static_cast<size_t>(groupCount), NA);
    for (int g = 0; g < groupCount; ++g) {
        const double n = static_cast<double>(counts[g]);
        const double divisor = sampleDivisor ? n - 1 : n;
        // One value with sampleDivisor gives divisor 0 and stays NA, while without it the variance
        // is 0. Empty groups also stop here, before the division by n.
        if (divisor <= 0) continue;
        // The s1 term takes out an error in the mean. Had the mean of 2, 4 and 9 come out as 5.1,
        // s1 would be -0.3 and s2 26.03, and 26.03 - 0.09 / 3 is again 26.
        const double v = (s2[g] - s1[g] * s1[g] / n) / divisor;
        out[g] = root ? std::sqrt(v) : v;
    }
}

// The non-NA values of every group side by side (a counting sort of the
// values themselves, so that the selections run over contiguous memory),
// then the median or quantile of each group.
void OrderStatistics(std::vector<double>& out, const double* values, const std::vector<int>& groups, int groupCount,
                     bool median, double probability, int method) {
    // Counts are stored one place to the right so that the running sum turns them into start
    // offsets. Group sizes 2, 0 and 3 give 0, 2, 0, 3 and then 0, 2, 2, 5, where equal neighbours
    // mark the empty group. The offsets are int, so the number of values kept must fit one.
    std::vector<int> starts(static_cast<size_t>(groupCount) + 1, 0);
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i] >= 0 && !IsNA(values[i])) ++starts[groups[i] + 1];
    for (int g = 0; g < groupCount; ++g) starts[g + 1] += starts[g];
    std::vector<double> grouped(static_cast<size_t>(starts[groupCount]));
    // A separate write position per group is needed because starts must stay unchanged: the last
    // loop takes the group sizes from it.
    std::vector<int> next(starts.begin(), starts.end() - 1);
    // The condition must match the counting loop above exactly; an extra value accepted here would
    // run into the slots of the next group.
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i] >= 0 && !IsNA(values[i])) grouped[next[groups[i]]++] = values[i];
    out.assign(static_cast<size_t>(groupCount), NA);
    for (int g = 0; g < groupCount; ++g) {
        const int n = starts[g + 1] - starts[g];
        if (n <= 0) continue;
        // The selection works on a slice of the local copy, so any reordering there leaves the
        // caller's values and the other groups alone.
        double* group = grouped.data() + starts[g];
        out[g] = median ? MedianOfDoubles(n, group) : QuantileOfDoubles(n, group, probability, method, false, nullptr);
    }
}

// The NA in out marks a group with no value yet, so the first value is taken without a comparison
// and no artificial starting extreme is needed. With a strict comparison, ties keep the value
// found first.
template <class Combine>
void Extremes(std::vector<double>& out, const double* values, const std::vector<int>& groups, int groupCount,
              Combine better) {
    out.assign(static_cast<size_t>(groupCount), NA);
    for (size_t i = 0; i < groups.size(); ++i) {
        const int g = groups[i];
        if (g < 0 || IsNA(values[i])) continue;
        if (IsNA(out[g]) || better(values[i], out[g])) out[g] = values[i];
    }
}

// Replaces out entirely with one entry per group. sampleDivisor matters just for the variance and
// standard deviation, probability and method just for the order statistics; callers pass
// placeholders otherwise.
void GroupStatistic(std::vector<double>& out, const double* values, const std::vector<int>& groups, int groupCount,
                    int statistic, bool sampleDivisor, double probability, int method) {
    switch (statistic) {
        case kCellMean:
            Means(out, values, groups, groupCount);
            return;
        case kCellVariance:
        case kCellStandardDeviation:
            Variances(out, values, groups, groupCount, sampleDivisor, statistic == kCellStandardDeviation);
            return;
        case kCellMedian:
        case kCellQuantile:
            OrderStatistics(out, values, groups, groupCount, statistic == kCellMedian, probability, method);
            return;
        case kCellMinimum:
            Extremes(out, values, groups, groupCount, [](double a, double b) { return a < b; });
            return;
        case kCellMaximum:
            Extremes(out, values, groups, groupCount, [](double a, double b) { return a > b; });
            return;
        default: {
            // Sums start from NA; counts of valid or missing values.
            out.assign(static_cast<size_t>(groupCount), statistic == kCellSum ? NA : 0.0);
            for (size_t i = 0; i < groups.size(); ++i) {
                const int g = groups[i];
                if (g < 0) continue;
                const bool missing = IsNA(values[i]);
                if (statistic == kCellSum) {
                    // The first value replaces the NA instead of being added to it. So 2, NA, 3
                    // sums to 5, while a group holding nothing but NA stays NA rather than
                    // becoming 0.
                    if (!missing) out[g] = IsNA(out[g]) ? values[i] : out[g] + values[i];
                } else if (missing == (statistic == kCellMissing)) {
                    // For 2, NA, 3 the missing count is 1 and the observation count is 2. A code
                    // without its own case above that is neither the sum nor the missing count is
                    // counted as observations.
                    out[g] += 1;
                }
            }
            return;
        }
    }
}

// The variance of every sub-table cell from the projection of the cells:
// the sub-table means in one pass (without the residual pass), then the
// deviations from them.
void SubTableVariances(std::vector<double>& out, const double* values, const Classifier& classifier,
                       const std::vector<int>& projection, int groupCount, bool sampleDivisor, bool root) {
    // Works from the cell numbers and the projection directly, so no vector of sub-table cells per
    // observation has to be built for each mask.
    const std::vector<int>& cells = classifier.Cells();
    const size_t n = cells.size();
    std::vector<double> sums(static_cast<size_t>(groupCount), 0.0);
    std::vector<int64_t> counts(static_cast<size_t>(groupCount), 0);
    for (size_t i = 0; i < n; ++i) {
        if (cells[i] < 0 || IsNA(values[i])) continue;
        const int g = projection[cells[i]];
        sums[g] += values[i];
        ++counts[g];
    }
    std::vector<double> means(static_cast<size_t>(groupCount));
    // The NA mean of an empty sub-table cell is never read, because the next loop skips the same
    // observations as the first.
    for (int g = 0; g < groupCount; ++g) means[g] = counts[g] > 0 ? sums[g] / static_cast<double>(counts[g]) : NA;
    std::vector<double> s1(static_cast<size_t>(groupCount), 0.0), s2(static_cast<size_t>(groupCount), 0.0);
    for (size_t i = 0; i < n; ++i) {
        if (cells[i] < 0 || IsNA(values[i])) continue;
        const int g = projection[cells[i]];
        const double d = values[i] - means[g];
        s1[g] += d;
        s2[g] += d * d;
    }
    out.assign(static_cast<size_t>(groupCount), NA);
    for (int g = 0; g < groupCount; ++g) {
        const double count = static_cast<double>(counts[g]);
        const double divisor = sampleDivisor ? count - 1 : count;
        if (divisor <= 0) continue;
        // This term matters more here than in Variances, since the means had no residual pass and
        // s1 carries their whole rounding error.
        const double v = (s2[g] - s1[g] * s1[g] / count) / divisor;
        out[g] = root ? std::sqrt(v) : v;
    }
}

}  // namespace

// Unlike the statistics computed as doubles, these are integer counts, and a cell without values
// gives 0 rather than NA.
void CountValidByCell(std::vector<int64_t>& out, const double* values, const Classifier& classifier) {
    out.assign(static_cast<size_t>(classifier.CellCount()), 0);
    const std::vector<int>& cells = classifier.Cells();
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i] >= 0 && !IsNA(values[i])) ++out[cells[i]];
}

void SumByCell(std::vector<double>& out, const double* values, const Classifier& classifier) {
    GroupStatistic(out, values, classifier.Cells(), classifier.CellCount(), kCellSum, false, 0, 0);
}

void MeanByCell(std::vector<double>& out, const double* values, const Classifier& classifier) {
    Means(out, values, classifier.Cells(), classifier.CellCount());
}

void VarianceByCell(std::vector<double>& out, const double* values, const Classifier& classifier,
                    bool sampleDivisor, bool root) {
    Variances(out, values, classifier.Cells(), classifier.CellCount(), sampleDivisor, root);
}

// The 0.5 and the 0 are placeholders; the median flag selects a routine that takes neither.
void MedianByCell(std::vector<double>& out, const double* values, const Classifier& classifier) {
    OrderStatistics(out, values, classifier.Cells(), classifier.CellCount(), true, 0.5, 0);
}

void StatisticBySubTable(std::vector<double>& out, const double* values, const Classifier& classifier,
                         const DimensionMask& mask, int statistic, bool sampleDivisor, double probability,
                         int quantileMethod) {
    // The shortcut needs a mask entry equal to 1 for every dimension; a mask shorter than the
    // dimension count does not qualify. When it holds, the cell numbers serve as groups directly
    // and no projection is made.
    bool all = true;
    for (int d = 0; d < classifier.DimensionCount(); ++d) all = all && d < static_cast<int>(mask.size()) && mask[d] == 1;
    if (all) {
        GroupStatistic(out, values, classifier.Cells(), classifier.CellCount(), statistic, sampleDivisor, probability,
                       quantileMethod);
        return;
    }
    std::vector<int> groups;
    SubCellsOfObservations(groups, classifier, mask);
    GroupStatistic(out, values, groups, static_cast<int>(classifier.SubTableCellCount(mask)), statistic,
                   sampleDivisor, probability, quantileMethod);
}

// Takes one of three routes: sums, extremes and counts are combined from their cells, means come
// from sums and counts, and the remaining statistics are recomputed from the observations for each
// combination of dimensions.
void StatisticTableWithMargins(std::vector<double>& out, const double* values, const Classifier& classifier,
                               int statistic, bool sampleDivisor, double probability, int quantileMethod) {
    out.assign(static_cast<size_t>(classifier.MarginCellCount()), NA);
    const int k = classifier.DimensionCount();
    if (statistic == kCellSum || statistic == kCellMinimum || statistic == kCellMaximum ||
        statistic == kCellObservations || statistic == kCellMissing) {
        // These combine exactly from their cells.
        std::vector<double> cells;
        GroupStatistic(cells, values, classifier.Cells(), classifier.CellCount(), statistic, sampleDivisor, 0, 0);
        // The cells must be in place before the margin call, which derives the margins from them.
        // Cell minima 3 and 5 give a margin of 3, and cell sums 4 and 6 give 10.
        classifier.ScatterToMargins(out, cells);
        if (statistic == kCellMinimum) classifier.MinMargins(out);
        else if (statistic == kCellMaximum) classifier.MaxMargins(out);
        else classifier.SumMargins(out);
        // A position left NA had nothing to count, so it becomes 0. Sums and extremes keep their
        // NA, which tells an empty position from a true zero.
        if (statistic == kCellObservations || statistic == kCellMissing)
            for (double& x : out)
                if (IsNA(x)) x = 0;
        return;
    }
    if (statistic == kCellMean) {
        // Sums over counts, position by position: the margins pool their
        // observations exactly.
        std::vector<double> sums, counts;
        // Averaging the cell means would weight cells equally. With 1, 2, 3 in one cell and 10 in
        // another, the margin is 16 / 4 = 4, not the 6 midway between the means 2 and 10. There is
        // no residual pass on this route, so last digits can differ from MeanByCell.
        GroupStatistic(sums, values, classifier.Cells(), classifier.CellCount(), kCellSum, false, 0, 0);
        GroupStatistic(counts, values, classifier.Cells(), classifier.CellCount(), kCellObservations, false, 0, 0);
        std::vector<double> sumTable(out.size(), NA), countTable(out.size(), NA);
        classifier.ScatterToMargins(sumTable, sums);
        classifier.ScatterToMargins(countTable, counts);
        classifier.SumMargins(sumTable);
        classifier.SumMargins(countTable);
        for (size_t p = 0; p < out.size(); ++p)
            out[p] = !IsNA(countTable[p]) && countTable[p] > 0 ? sumTable[p] / countTable[p] : NA;
        return;
    }
    // Every position is written once, by the mask of its dimensions that
    // are not at their margin: the statistic of its own observations.
    for (int bits = 0; bits < (1 << k); ++bits) {
        // Bit d decides whether dimension d is kept. With two dimensions, bits 0 gives the mask
        // 0,0 for the whole sample, 1 gives 1,0, 2 gives 0,1, and 3 gives 1,1 for the full cells.
        // The passes over the data double with each further dimension.
        DimensionMask mask(static_cast<size_t>(k), 0);
        for (int d = 0; d < k; ++d) mask[d] = (bits >> d) & 1;
        std::vector<double> sub;
        if (statistic == kCellVariance || statistic == kCellStandardDeviation) {
            std::vector<int> projection;
            classifier.ProjectCells(projection, mask);
            SubTableVariances(sub, values, classifier, projection, static_cast<int>(classifier.SubTableCellCount(mask)),
                              sampleDivisor, statistic == kCellStandardDeviation);
        } else {
            StatisticBySubTable(sub, values, classifier, mask, statistic, sampleDivisor, probability, quantileMethod);
        }
        // Each pass fills just the positions belonging to its mask, so the results of earlier
        // passes in out must be left standing.
        classifier.ScatterSubTable(mask, out, sub);
    }
}
