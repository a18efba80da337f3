// GroupStatistics, the one-way analysis-of-variance accumulator that every
// equality test reads: per cell (a category of a classification or a member
// series) the count, the mean and the sum of squared deviations, with the
// totals over the cells, and the statistics of the tests of equal means,
// variances and medians formed from it.
//
// Kernels return at once with an error pending; a statistic that cannot be
// formed for the data (too few cells, a cell of one observation for Welch,
// a non-positive variance, a zero variance of a rank sum) is NA, never an
// error. Counts are 32-bit per cell; every product of counts (n1 n2, N^3)
// is formed in 64 bits or in doubles, so that large samples do not wrap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stats/classifier.h"

class GroupStatistics {
public:
    explicit GroupStatistics(int cellCount = 0);

    std::vector<int> counts;
    std::vector<double> means;     // NA for a cell without observations
    std::vector<double> sumSqDev;  // about the cell mean
    std::vector<std::string> labels;
    int cellCount = 0;
    int nonEmptyCells = 0;  // k
    int64_t total = 0;      // N
    double withinSS = 0;
    double betweenSS = 0;
    double totalSS = 0;
    double grandMean = 0;
    // Sum of t^3 - t over the tie groups; set by the rank-based fills only.
    double tieSum = 0;

    // Counts and sums 0, means NA; tieSum and labels kept.
    void Reset();
    // values are indexed like the classifier's observations; an observation
    // counts when it has a cell and a non-NA value. Error 29 when none does.
    bool FillByClassifier(const double* values, const Classifier& classifier, const std::vector<std::string>& labels);
    // The fill on |x - centres[cell]| (one centre per cell, NA for none),
    // formed on the fly. Error 500 for too few centres.
    bool FillAbsoluteDeviations(const double* values, const Classifier& classifier, const std::vector<double>& centres,
                                const std::vector<std::string>& labels);
    // Average ranks (or, with siegelTukey, Siegel-Tukey ranks) of the
    // classified values, then the fill on them; tieSum from the same sort.
    // ranksOut, when given, receives the rank of every observation (NA
    // without a cell).
    bool FillRanks(const double* values, const Classifier& classifier, const std::vector<std::string>& labels,
                   bool siegelTukey, std::vector<double>* ranksOut = nullptr);
    // The van der Waerden scores Phi^-1(rank / (M + 1)) of the ranks, M the
    // number of classified observations, then the fill on them.
    bool FillNormalScores(const double* ranks, const Classifier& classifier, const std::vector<std::string>& labels);

    // Analysis of variance: F = MSB / MSW (NA when MSW is NA or <= 0), its
    // upper-tail probability with (k - 1, N - k) df, and with two cells the
    // pooled t, sqrt(F) negated when the first cell's mean is below the
    // grand mean.
    double AnovaF() const;
    double AnovaFProbability() const;
    double SignedT() const;
    std::string AnovaDfText() const;
    // Welch's F for unequal variances with its denominator df; all NA when
    // a non-empty cell has one observation or fewer than two cells have
    // observations.
    void WelchF(double* denominatorDf, double* f, double* probability) const;
    // Pooled variance over the cells of two or more observations; NA when
    // any of their variances is NA or <= 0.
    double PooledVariance() const;
    // Bartlett's statistic with k - 1 df (always written) and its upper-tail
    // chi-square probability.
    void Bartlett(int* df, double* statistic, double* probability) const;
    // Larger over smaller variance of cells 0 and 1, its df text and the
    // two-sided probability.
    void VarianceRatioF(std::string* dfText, double* f, double* probability) const;
    // The rank-sum z of cells 0 and 1 of a rank-filled record, with the
    // continuity correction and the tie-corrected variance when asked; the
    // out vector (cellCount + 1 elements) gets the mean ranks and the grand
    // mean rank.
    void MannWhitney(double* z, double* probability, std::vector<double>* meanRanks, bool continuity,
                     bool tieAdjusted) const;
    void KruskalWallis(double* h, double* probability, int* df, bool tieAdjusted) const;
    void VanDerWaerden(double* statistic, double* probability, int* df) const;

private:
    void Resize(int cells);
    // The totals from the cells' counts, means and squares; error 29 when
    // no cell has an observation.
    bool FinishFill(const std::vector<std::string>& labels);
};

// The results of the median chi-square test of a classification.
struct MedianChiSquareResult {
    // Per cell, then per cell of each margin of MarginMasks (several
    // dimensions only), then the overall median last.
    std::vector<double> medians;
    // Observations above the overall median, in the same order, total last.
    std::vector<double> aboveCounts;
    double chiSquare = 0;
    double adjustedChiSquare = 0;
    int df = 0;
};
// Values above the overall median m (ties count as not above) as one more
// two-category dimension; the Pearson and continuity-adjusted statistics
// against the counts expected under mutual independence of all dimensions,
// over the cells of positive expectation; df the number of non-empty cells
// less 1.
bool MedianChiSquare(const double* values, const Classifier& classifier, MedianChiSquareResult& result);
// The margins of a classification of several dimensions: every proper,
// non-empty subset of its dimensions, those of more dimensions first (of
// one dimension, none).
std::vector<DimensionMask> MarginMasks(int dimensions);

// The three fills of the tests of equal variances: the values (levels),
// their absolute deviations from the cell means (Levene) and from the cell
// medians (Brown-Forsythe).
bool FillVarianceTests(const double* values, const Classifier& classifier, const std::vector<std::string>& labelList,
                       GroupStatistics& levels, GroupStatistics& levene, GroupStatistics& brownForsythe);
