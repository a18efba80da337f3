// The coefficient confidence ellipse: joint confidence ellipses of pairs of
// coefficient expressions at one or more levels, with the individual
// intervals as lines or shaded bands (the CELLIPSE view).
#pragma once

#include <string>
#include <vector>

class Equation;
class Graph;
class PackedSymMatrix;
struct OptionList;

// The options of one ellipse view; they live in the call, not in the process.
struct EllipseOptions {
    int individualIntervals = 1;   // 0 none, 1 lines, 2 shaded bands
    std::vector<double> levels{0.95};
    int degreesOfFreedom = -1;
    int finiteSample = 1;          // 1: F for the ellipse, t for the intervals; 0: chi-square and normal
    double criticalValue = 0;

    // Reads at most 20 options IND= (or I=) NONE|LINE|SHADE, SIZE= (or
    // LEVEL=) blank-separated levels and DIST=F|C; anything else is error
    // 1014 with the option as subject and "CELLIPSE" as detail. Then Finish.
    bool Read(const OptionList& options);
    // Orders the levels largest first; error 1168 for a level not strictly
    // between 0 and 1. The critical value of the intervals is the t (with
    // the degrees of freedom) or normal quantile at (1 + largest) / 2.
    bool Finish();
};

// The graph of the expressions (comma-separated, evaluated at the current
// coefficient values) over the coefficient covariance: one XY graph for two
// expressions, else a lower triangle of the pairs of the first 30. Null with
// the error pending (1169 for fewer than two expressions, the parser's).
Graph* MakeConfidenceEllipseGraph(const std::string& expressions, const PackedSymMatrix& covariance,
                                  const std::string& coefficientNames, const EllipseOptions& options);

// The equation's view: all coefficients when the text is empty; error 53
// unestimated, 1170 without degrees of freedom. The coefficient objects are
// restored afterwards, also on failure. With neither expressions nor
// options, when the command may open it or `fromMenu` is set, the dialog
// asks for them (null without an error when it is cancelled).
Graph* ShowConfidenceEllipse(Equation& eq, const OptionList& options, const std::string& expressions,
                             bool fromMenu = false);
