// The component graphs of principal components: pairwise panels of
// observation scores, of variable loadings drawn as lines from the origin,
// or of both, for the listed components taken two at a time ("first"
// against each other, consecutive "pair"s, or every pair of the lower
// triangle sharing one range).
#pragma once

#include <string>
#include <vector>

#include "matrix/dense/dense_views.h"

class Graph;

struct BiplotData {
    // Scores: observations by positions (rows 0 when absent); loadings:
    // variables by positions (rows 0 when absent).
    RealMatrix scores, loadings;
    std::vector<std::string> names;   // the variables'
    std::vector<std::string> labels;  // the components'
    std::string title;                // added at the top when not empty
    // Observation labels: 0 outliers, 1 all, 2 none; the outliers' tail
    // probability and the score weights (one per position) of their test.
    int labelChoice = 2;
    double outlierProbability = 0.1;
    std::vector<double> scoreWeights;
    // The scored observations' labels and rows (page observations, or
    // matrix rows), one each per score row: the texts of the labelled
    // points. Page identifiers label only a set spanning fewer than 251
    // observations; a wider one is labelled by observation numbers. No
    // labels: the labelled points are dots without text.
    std::vector<std::string> observationLabels;
    std::vector<int> observationRows;
    bool identifierLabels = false;
    bool centre = true;
    bool automaticScale = true;
    double axisValue = 1.0;
};

// Pairs of an arrangement code (6 first, 7 pair, 9 lt) over m positions.
int BiplotPairCount(int arrangement, int m);
void BiplotPairAt(int pair, int arrangement, int* first, int* second);
// The loadings scale that makes the longest loading vector reach 1.05
// times the radius of the scores' extent on the pair (1 without scores).
double FitLoadingsScale(const BiplotData& data, int p, int q, double xlo, double xhi, double ylo, double yhi);
// The observations whose scores on the pair (p, q) are outliers: the
// weighted sum w_p s_p^2 + w_q s_q^2 above the chi-square(2) quantile of
// 1 - probability.
std::vector<bool> MarkScoreOutliers(const RealMatrix& scores, int p, int q, const std::vector<double>& weights,
                                    double probability);
// Widens the y range (c > 1) or the x range (c < 1) about its centre, c
// the ratio of the ranges' aspect dx / dy to the frame's width / height,
// so that both axes show equal data units per unit of frame length.
void EqualizeAspect(double* xlo, double* xhi, double* ylo, double* yhi, double frameRatio);
// The end-gap flag of an axis, a bit of its record's range option byte
// (stored and copied with the range mode): both ends of a component
// panel's axis move outwards by 0.05 / capacity of the span.
inline constexpr unsigned kAxisRangeEndGaps = 0x01;

// The margins of an axis range: 0.008 of the span outside each end where
// that keeps the end's sign (the top stays at 1 or 100 that the margin
// would cross when the range starts at or above 0, the bottom goes to 0
// otherwise); a degenerate range [h, h] becomes [0.95 h, 1.05 h] (h > 0),
// [1.05 h, 0.95 h] (h < 0) or [-1, 1] (h = 0).
// A margin factor of 0 (the axis direction has an indent, so the data keep
// off the frame already) leaves the ends where they are.
void PadAxisRange(double* lo, double* hi, double marginFactor = 1);
// Both ends moved outwards by (0.05 / capacity) of the span.
void AddEndGaps(double* lo, double* hi, double capacity);
// The range widened to whole steps of a tick step (1, 2, 4 or 5 times a
// power of ten, the multiplier halved when it leaves fewer than 1.35 labels
// per step) for an axis that holds `capacity` labels, so that both ends
// fall on ticks. Unchanged when an end is missing or the range is empty.
void NiceRange(double* lo, double* hi, double capacity);
// The title of a component graph: kind 2 loadings, 3 scores, 4 biplot;
// scaling 0 normalised loadings, 1 normalised scores, 2 symmetric, 3 user
// weight (shown in format g.12).
std::string ComponentGraphTitle(int kind, int scaling, bool sampleSizeAdjustment, double weight);
// One panel, or a multiple graph of panels (arranged automatically); the
// caller owns it. Null with the error pending.
Graph* BuildBiplot(const BiplotData& data, int positions, int arrangement);
