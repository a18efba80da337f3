// The covariance engine: the data of one computation (analysis and
// conditioning columns by observation number, weights, the common sample
// and the per-variable sort indexes of the rank statistics) and its
// results (one symmetric matrix per statistic over conditioning and
// analysis variables, with the observation counts behind each entry).
//
// Ownership: the caller owns both; ComputeCovarianceAnalysis fills a
// CovarResults and returns a new CovarDataSet (null on failure, with the
// error pending) that the caller deletes after use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "matrix/dense/dense_views.h"

class CovarBaseSpecTran;
class nobject;
class nvMatrix;
class series_list;

class CovarResults {
public:
    uint32_t mask = 0;
    int k = 0, m = 0;
    // The statistics in output order, each with its matrix of order m + k
    // (conditioning variables first, NA where nothing was computed) and the
    // d of its correction n/(n - d).
    std::vector<uint32_t> statistics;
    std::vector<PackedSymMatrix> matrices;
    std::vector<int> dfCount;
    // The regression of the analysis variables on the conditioning
    // variables (m x k, S_zz^-1 S_zx) from the sweep of a partial analysis.
    RealMatrix regression;
    // Pearson centres and variances; rank means and rank variances (m + k).
    std::vector<double> means, variances, rankMeans, rankVariances;
    // Per-pair counts (pairwise), or the scalars of the common sample.
    bool pairwiseCounts = false;
    PackedSymMatrix pairCases, pairObservations, pairWeights;
    int cases = 0;
    double observations = 0, weightTotal = 0;
    // Sample bookkeeping for the output.
    int rows = 0, rowsIncluded = 0, droppedMissing = 0, droppedWeights = 0, droppedConditioning = 0;

    // Discards an earlier filling: NA matrices, zero d.f. counts, the
    // vectors the mask needs.
    void SetStatistics(uint32_t statisticMask);
    // Balanced: zero scalars; pairwise: NA count matrices.
    void ResetCounts(bool pairwise);
    int FindStatistic(uint32_t code) const;
    // The statistic's matrix adjusted as the flags say (probabilities by
    // the multiple comparison, covariances by the d.f. correction), or the
    // stored one; null when the statistic is not in the list.
    const PackedSymMatrix* FindMatrix(uint32_t code, int adjustFlags);
    const PackedSymMatrix* GetAdjustedMatrix(int position, int adjustFlags);
    // A new k x k copy of the analysis block; empty when absent.
    PackedSymMatrix GetAnalysisBlock(uint32_t code, int adjustFlags);
    // The m x k block of the conditioning rows against the analysis columns:
    // the regression coefficients of the sweep when the partial analysis
    // kept them, else the cross block of the statistic's matrix.
    RealMatrix GetConditioningBlock(uint32_t code) const;
    // A new matrix of order m + k of the observation counts.
    PackedSymMatrix GetObservationMatrix() const;
    // The observations behind entry (i, j) of the full order.
    double ObservationsAt(int i, int j) const;

private:
    PackedSymMatrix work_;
    bool countsCopied_ = false;
    void CopyCountsIntoMatrices();
};

// The set of rows of one computation, with integer weights when the
// weighting is by frequency.
struct CovarRowSet {
    std::vector<int> rows;
    int cases() const { return static_cast<int>(rows.size()); }
};

class CovarDataSet {
public:
    // Columns indexed by observation number 0 .. observationCount - 1 (NA
    // where missing); weights likewise (empty without weights).
    std::vector<std::vector<double>> analysis, conditioning;
    std::vector<double> weights;
    std::vector<std::string> analysisNames;
    int weightType = 0;
    int observationCount = 0;
    std::vector<int> common;
    int rows = 0, droppedMissing = 0, droppedWeights = 0, droppedConditioning = 0;
    bool pairwise = false, computed = false, sorted = false;
    // Whether the long steps show their progress on the status bar.
    bool showProgress = false;
    // Per analysis variable: its tie correction and its rows in ascending
    // order of its values (ties in observation order), sorted through the
    // key index over the variable's own sample (pairwise) or the common one.
    std::vector<double> tieCorrections;
    std::vector<std::vector<int>> sortOrders;
    std::unique_ptr<CovarDataSet> joint;

    // Takes the columns and the sample list, then prepares the sample:
    // error 1403 without analysis columns, rows with missing or
    // non-positive weights dropped, 706 for a fractional frequency weight,
    // rows with missing conditioning data dropped, 29 when none is left.
    bool Prepare(const std::vector<int>& sampleList);
    // One computation of the mask into the results; a second is error 500.
    bool Compute(uint32_t statisticMask, bool pairwiseSamples, CovarResults& results, bool progress);

    // Rows of the common sample present in both variables (i == j: one).
    void PairSample(int i, int j, std::vector<int>& out) const;
    // The sort order of variable i restricted to the rows where variable j
    // is present too.
    void PairOrder(int i, int j, std::vector<int>& out) const;
    // Observations, weight total and weight power sum of a row set.
    double ObservationsOf(const std::vector<int>& rowList) const;
    double WeightTotalOf(const std::vector<int>& rowList) const;
    double WeightPowerOf(int row) const;
    int K() const { return static_cast<int>(analysis.size()); }
    // Integer weight of a row (1 without frequency weights).
    int64_t FrequencyOf(int row) const;
    // Row i of the target receives the ranks of variable i (conditioning
    // variables first in a partial analysis, whose joint set is ranked) by
    // observation number; NA outside the variable's sample.
    bool RankTransform(RealMatrix& target) const;

private:
    bool PrepareMissing(uint32_t mask);
    void SortVariables();
    bool ComputeDirect(uint32_t mask, CovarResults& results, bool progress);
    void ComputePearson(uint32_t mask, CovarResults& results);
    void ComputeSpearman(uint32_t mask, CovarResults& results);
    void ComputeKendall(uint32_t mask, CovarResults& results);
    void ComputeCounts(CovarResults& results);
    void StorePairCounts(CovarResults& results, int i, int j, const std::vector<int>& rowList) const;
    void StoreCommonCounts(CovarResults& results) const;
    void PartialPearson(CovarResults& final, CovarResults& jointResults);
    void PartialSpearman(CovarResults& final, CovarResults& jointResults);
    void PartialKendall(CovarResults& final, CovarResults& jointResults);
};

// The engine's entry for a group or a matrix object (a symmetric matrix is
// written out as a full square matrix first). Null with the error pending;
// other object types give null without an error. With sampleLines the
// description of the final common sample (groups only).
CovarDataSet* ComputeCovarianceAnalysis(CovarResults& results, nobject* data, CovarBaseSpecTran& spec,
                                        std::vector<std::string>* sampleLines);
CovarDataSet* ComputeCovarianceOfGroup(CovarResults& results, series_list& group, CovarBaseSpecTran& spec,
                                       std::vector<std::string>* sampleLines);
CovarDataSet* ComputeCovarianceOfMatrix(CovarResults& results, nvMatrix& matrix, CovarBaseSpecTran& spec);
