// The record that the pages of the "Model Solution" sheet share: the radio
// pairs, check boxes and texts of the solve options, filled from a model's
// options and read back into them on OK.
#pragma once

#include <string>

struct ModelSolveSpec;

struct SolvePageData {
    // Radio pairs and groups.
    int deterministic = 1, stochastic = 0;
    int dynamic = 1, staticSolution = 0, fit = 0;
    int startFromActuals = 1, previousSolution = 0;
    int trackAll = 1, trackListed = 0;
    int fullSampleQuantiles = 0, solveSampleQuantiles = 1;
    // Check boxes.
    int structural = 0;
    int track[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    int extendedSearch = 0, stopOnMissing = 1, detailedMessages = 0;
    int bootstrap = 0, diagonalCovariance = 0, scaleToInnovationSD = 1, coefficientUncertainty = 0;
    int replacePage = 0, minimumFeedbackOrder = 1, analyticDerivatives = 1;
    int digitsOn = 1, zeroOn = 1, bothDirections = 1, initExcludedFromActuals = 1;
    // Combo boxes: 0 Gauss-Seidel, 1 Newton, 2 Broyden; terminal
    // conditions 1 levels, 2 difference, 3 growth (0 none chosen).
    int solver = 2, terminalCondition = 0;
    // Edits.
    std::string iterations, convergence, confidence, repetitions, failurePercent, multiplier, digits,
        zeroThreshold, solveSample, innovationSample, repetitionPage, trackedList, tracedList;

    void FromSpec(const ModelSolveSpec& spec);
    // Stores every field; a convergence above 0.01 or below 1e-15 (294) or
    // iterations outside 1..100000 (295) leave that field as it was and
    // the error pending (false). Digits are clamped to 1..12 and the zero
    // threshold to 0..0.1; a confidence, multiplier or failure share out of
    // its range leaves the field as it was.
    bool ToSpec(ModelSolveSpec& spec) const;
};
