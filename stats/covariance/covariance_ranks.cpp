// The rank statistics of the covariance engine: the preliminary sorting of
// the variables, Spearman's rank moments and Kendall's statistics over the
// common sample or over each pair's sample, and the rank transform of the
// data for the scores of principal components.
#include <cmath>

#include "core/numbers/na.h"
#include "stats/covariance/covariance_progress.h"
#include "core/text/current_error.h"
#include "data/keys/key_index.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "stats/covariance/covariance_engine.h"
#include "stats/covariance/covariance_spec.h"
#include "stats/covariance/covariance_statistics.h"
#include "stats/covariance/rank_statistics.h"

namespace {

// Frequencies indexed by row number, with 0 for rows outside the common sample. The table is empty
// when there are no frequency weights, which the callers turn into a null pointer for the rank
// routines.
std::vector<int64_t> FrequencyTable(const CovarDataSet& data) {
    std::vector<int64_t> table;
    if (data.weights.empty() || data.weightType != kCovarWeightFrequency) return table;
    table.assign(static_cast<size_t>(data.observationCount), 0);
    for (int row : data.common) table[static_cast<size_t>(row)] = data.FrequencyOf(row);
    return table;
}

}  // namespace

// Sorts each variable once over its own sample and keeps the order and the tie correction. The
// other rank methods read these orders, so this must have completed before them. Once sorted is
// set, further calls return at once.
void CovarDataSet::SortVariables() {
    if (sorted) return;
    const int k = K();
    sortOrders.assign(static_cast<size_t>(k), std::vector<int>());
    tieCorrections.assign(static_cast<size_t>(k), 0.0);
    const std::vector<int64_t> frequencies = FrequencyTable(*this);
    const int64_t* f = frequencies.empty() ? nullptr : frequencies.data();
    std::vector<int> own;
    std::vector<double> scratch(static_cast<size_t>(observationCount));
    CovarProgress status(true, "Preliminary sorting: ", k);
    for (int i = 0; i < k; ++i) {
        status.Step(i);
        // A stop request or a failed index leaves sorted false, so a later call starts again from
        // empty orders.
        if (PumpMessages()) return;
        PairSample(i, i, own);
        KeyIndex index;
        if (!index.InitFromObsList(IntVector::Wrap(own.data(), static_cast<int>(own.size())))) return;
        // A variable without usable rows gets no sort key.
        if (!own.empty() && !index.AddNumericKey(analysis[static_cast<size_t>(i)].data(), false, kTieOrderObservation))
            return;
        auto& order = sortOrders[static_cast<size_t>(i)];
        order.resize(static_cast<size_t>(index.Count()));
        for (int p = 0; p < index.Count(); ++p) order[static_cast<size_t>(p)] = index.Observation(p);
        // The ranks land in scratch and are overwritten by the next variable. Only the returned
        // tie correction is kept, because the users of the orders rebuild the ranks they need.
        tieCorrections[static_cast<size_t>(i)] =
            AverageRanks(order, analysis[static_cast<size_t>(i)].data(), f, scratch);
    }
    // Set last, so that the flag never vouches for a partly filled set of orders.
    sorted = true;
}

// Gives variable i's order restricted to rows where j is present. Filtering keeps the sorted
// sequence, so no pair needs a new sort: order 4, 1, 3 with j missing in row 1 gives 4, 3. The
// arguments are not interchangeable, as the result is sorted by i.
void CovarDataSet::PairOrder(int i, int j, std::vector<int>& out) const {
    const auto& order = sortOrders[static_cast<size_t>(i)];
    const auto& other = analysis[static_cast<size_t>(j)];
    out.clear();
    out.reserve(order.size());
    for (int row : order)
        if (!IsNA(other[static_cast<size_t>(row)])) out.push_back(row);
}

// Takes one of two paths: with a common sample the ranks are computed once per variable, with
// pairwise samples once per pair. Both hand their covariances and variances to fill, which derives
// the other statistics.
void CovarDataSet::ComputeSpearman(uint32_t mask, CovarResults& results) {
    const int k = K();
    const std::vector<int64_t> frequencies = FrequencyTable(*this);
    const int64_t* f = frequencies.empty() ? nullptr : frequencies.data();
    // Points into results.matrices, or is null for a statistic that was not requested. The
    // matrices vector must not be resized while these pointers are in use.
    auto matrixOf = [&](uint32_t code) -> PackedSymMatrix* {
        const int p = results.FindStatistic(code);
        return p >= 0 ? &results.matrices[static_cast<size_t>(p)] : nullptr;
    };
    for (size_t s = 0; s < results.statistics.size(); ++s)
        if (results.statistics[s] & kCovarSpearmanMask) results.dfCount[s] = 1;
    PackedSymMatrix* sscp = matrixOf(kCovarRankSSCP);
    PackedSymMatrix* covariance = matrixOf(kCovarRankCovariance);
    PackedSymMatrix* correlation = matrixOf(kCovarRankCorrelation);
    PackedSymMatrix* tstat = matrixOf(kCovarRankTStatistic);
    PackedSymMatrix* probability = matrixOf(kCovarRankProbability);
    (void)mask;
    // Stores one pair in the matrices that exist. NA is tested before multiplying so that a
    // missing covariance stays NA in the cross products.
    auto fill = [&](int i, int j, double cov, double vi, double vj, double n) {
        if (sscp) (*sscp)(i, j) = IsNA(cov) ? NA : n * cov;
        if (covariance) (*covariance)(i, j) = cov;
        // The diagonal is 1 even for a constant variable. Off the diagonal, a variance that is not
        // positive gives NA, which also avoids a division by zero.
        const double r = i == j ? 1.0 : (vi > 0 && vj > 0 ? cov / std::sqrt(vi * vj) : NA);
        if (correlation) (*correlation)(i, j) = r;
        if (i == j) return;
        double t = NA;
        // Needs more than two observations and a correlation strictly inside -1 and 1, since the
        // divisor is zero at either end. With r = 0.6 and n = 18, t = 0.6 * 4 / 0.8 = 3 on 16
        // degrees of freedom.
        if (!IsNA(r) && n - 2 > 0 && r * r < 1) t = r * std::sqrt(n - 2) / std::sqrt(1 - r * r);
        if (tstat) (*tstat)(i, j) = t;
        if (probability) (*probability)(i, j) = IsNA(t) ? NA : TDistProb(t, n - 2);
    };
    auto rankMean = [&](const std::vector<int>& rowList, const std::vector<double>& ranks) {
        double sum = 0;
        for (int row : rowList) sum += ranks[static_cast<size_t>(row)];
        return rowList.empty() ? NA : sum / static_cast<double>(rowList.size());
    };
    if (!pairwise) {
        StoreCommonCounts(results);
        const double n = results.observations;
        if (n == 0) return;
        std::vector<std::vector<double>> ranks(static_cast<size_t>(k));
        for (int i = 0; i < k; ++i) {
            // Rows that are not in the variable's order keep NA as their rank.
            ranks[static_cast<size_t>(i)].assign(static_cast<size_t>(observationCount), NA);
            AverageRanks(sortOrders[static_cast<size_t>(i)], analysis[static_cast<size_t>(i)].data(), f,
                         ranks[static_cast<size_t>(i)]);
        }
        // The variances are completed before the pair loop because a pair needs those of both
        // variables, and the diagonal reuses them as its covariance.
        std::vector<double> variance(static_cast<size_t>(k));
        for (int i = 0; i < k; ++i) {
            const auto& ri = ranks[static_cast<size_t>(i)];
            const double ti = tieCorrections[static_cast<size_t>(i)];
            variance[static_cast<size_t>(i)] = RankCovariance(common, ri, ri, f, ti, ti, true);
            results.rankVariances[static_cast<size_t>(i)] = variance[static_cast<size_t>(i)];
            results.rankMeans[static_cast<size_t>(i)] = rankMean(common, ri);
        }
        CovarProgress status(showProgress, "Computing rank correlation statistics: ", k);
        for (int i = 0; i < k; ++i) {
            status.Step(i);
            if (PumpMessages()) return;
            for (int j = 0; j <= i; ++j) {
                const double cov =
                    i == j ? variance[static_cast<size_t>(i)]
                           : RankCovariance(common, ranks[static_cast<size_t>(i)], ranks[static_cast<size_t>(j)], f,
                                            tieCorrections[static_cast<size_t>(i)],
                                            tieCorrections[static_cast<size_t>(j)], false);
                fill(i, j, cov, variance[static_cast<size_t>(i)], variance[static_cast<size_t>(j)], n);
            }
        }
        return;
    }
    // Ranks depend on which rows take part, so they are rebuilt for each pair. Values 10, 20, 30
    // rank 1, 2, 3, but if the other variable lacks the row with 20, then 30 ranks 2. The buffers
    // are not cleared in between, so ranks must be read only through the rows in pair.
    std::vector<double> ri(static_cast<size_t>(observationCount), NA), rj(ri);
    std::vector<int> orderI, orderJ, pair;
    CovarProgress status(showProgress, "Computing rank correlation statistics: ", k);
    for (int i = 0; i < k; ++i) {
        status.Step(i);
        if (PumpMessages()) return;
        PairSample(i, i, pair);
        StorePairCounts(results, i, i, pair);
        const double ni = ObservationsOf(pair);
        // The variable's own sample needs no filtering, so its stored order is used directly. An
        // empty sample skips the variance and mean, though its count has already been stored.
        if (ni > 0) {
            const double ti = AverageRanks(sortOrders[static_cast<size_t>(i)], analysis[static_cast<size_t>(i)].data(),
                                           f, ri);
            const double v = RankCovariance(pair, ri, ri, f, ti, ti, true);
            results.rankVariances[static_cast<size_t>(i)] = v;
            results.rankMeans[static_cast<size_t>(i)] = rankMean(pair, ri);
            fill(i, i, v, v, v, ni);
        }
        for (int j = 0; j < i; ++j) {
            PairSample(i, j, pair);
            StorePairCounts(results, i, j, pair);
            const double n = ObservationsOf(pair);
            // Tested after the counts are stored, so an empty pair still has its count recorded
            // while its statistics are left untouched.
            if (n == 0) continue;
            PairOrder(i, j, orderI);
            PairOrder(j, i, orderJ);
            const double tx = AverageRanks(orderI, analysis[static_cast<size_t>(i)].data(), f, ri);
            const double ty = AverageRanks(orderJ, analysis[static_cast<size_t>(j)].data(), f, rj);
            // Both variances come from the rows of this pair, not from the variables' own samples,
            // so the correlation does not mix samples.
            const double vi = RankCovariance(pair, ri, ri, f, tx, tx, true);
            const double vj = RankCovariance(pair, rj, rj, f, ty, ty, true);
            fill(i, j, RankCovariance(pair, ri, rj, f, tx, ty, false), vi, vj, n);
        }
    }
}

// Counts concordances from two sorted orders per pair and derives the statistics from those
// counts. It relies on the orders from SortVariables. The diagonal is computed too, so ties within
// a variable show in its own entries.
void CovarDataSet::ComputeKendall(uint32_t mask, CovarResults& results) {
    (void)mask;
    const int k = K();
    const std::vector<int64_t> frequencies = FrequencyTable(*this);
    const int64_t* f = frequencies.empty() ? nullptr : frequencies.data();
    auto matrixOf = [&](uint32_t code) -> PackedSymMatrix* {
        const int p = results.FindStatistic(code);
        return p >= 0 ? &results.matrices[static_cast<size_t>(p)] : nullptr;
    };
    PackedSymMatrix* tauA = matrixOf(kCovarTauA);
    PackedSymMatrix* tauB = matrixOf(kCovarTauB);
    PackedSymMatrix* score = matrixOf(kCovarScore);
    PackedSymMatrix* concordant = matrixOf(kCovarConcordances);
    PackedSymMatrix* discordant = matrixOf(kCovarDiscordances);
    PackedSymMatrix* error = matrixOf(kCovarScoreError);
    PackedSymMatrix* probability = matrixOf(kCovarScoreProbability);
    // With a common sample the counts are stored once, before the loop. The pairwise case stores
    // them pair by pair inside it.
    if (!pairwise) {
        StoreCommonCounts(results);
        if (results.observations == 0) return;
    }
    std::vector<int> orderI, orderJ, pair;
    ConcordanceCounts counts;
    CovarProgress status(true, "Computing Kendall's tau statistics: ", k);
    for (int i = 0; i < k; ++i) {
        status.Step(i);
        if (PumpMessages()) return;
        for (int j = 0; j <= i; ++j) {
            int64_t n = 0;
            if (pairwise) {
                PairSample(i, j, pair);
                StorePairCounts(results, i, j, pair);
                n = static_cast<int64_t>(ObservationsOf(pair));
                if (n == 0) continue;
                PairOrder(i, j, orderI);
                PairOrder(j, i, orderJ);
            } else {
                n = static_cast<int64_t>(results.observations);
                // The stored orders are used unfiltered, so they must list the same rows that
                // results.observations counts.
                orderI = sortOrders[static_cast<size_t>(i)];
                orderJ = sortOrders[static_cast<size_t>(j)];
            }
            CountConcordances(orderI, orderJ, analysis[static_cast<size_t>(i)].data(),
                              analysis[static_cast<size_t>(j)].data(), f, counts);
            const KendallStatistics s = KendallFromCounts(counts, n);
            if (tauA) (*tauA)(i, j) = s.tauA;
            if (tauB) (*tauB)(i, j) = s.tauB;
            if (score) (*score)(i, j) = s.score;
            if (concordant) (*concordant)(i, j) = static_cast<double>(counts.concordant);
            if (discordant) (*discordant)(i, j) = static_cast<double>(counts.discordant);
            // The error and probability entries are left as they were on the diagonal.
            if (i != j) {
                if (error) (*error)(i, j) = s.scoreError;
                if (probability) (*probability)(i, j) = s.probability;
            }
        }
    }
}

// Writes ranks with variables as rows and observations as columns. When joint is set, the orders,
// values and frequencies all come from that data set, so it is the one that must be sorted.
// Otherwise an internal error is raised and the target is left unchanged.
bool CovarDataSet::RankTransform(RealMatrix& target) const {
    const CovarDataSet& source = joint ? *joint : *this;
    if (!source.sorted) {
        SetError(kErrorInternal);
        return false;
    }
    const std::vector<int64_t> frequencies = FrequencyTable(source);
    const int64_t* f = frequencies.empty() ? nullptr : frequencies.data();
    std::vector<double> ranks(static_cast<size_t>(observationCount));
    for (int i = 0; i < target.rows && i < source.K(); ++i) {
        // Reset for each variable, or a row missing in this one would keep the rank of the
        // variable before.
        std::fill(ranks.begin(), ranks.end(), NA);
        const int v = i;
        AverageRanks(source.sortOrders[static_cast<size_t>(v)], source.analysis[static_cast<size_t>(v)].data(), f,
                     ranks);
        // Copies no further than the smaller of the two sizes, so surplus columns of the target
        // keep their contents.
        for (int o = 0; o < target.columns && o < observationCount; ++o) target(i, o) = ranks[static_cast<size_t>(o)];
    }
    return true;
}
