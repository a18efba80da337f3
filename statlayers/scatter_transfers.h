// The transfer records of scatter-plot fits: regression lines over
// transformed data, kernel fits, nearest-neighbour fits and confidence
// ellipses, read from option words, checked, printed back and summarised.
#pragma once

#include <string>
#include <vector>

#include "statlayers/layer_choices.h"

// One transformation of a regression line: 0 none, 1 logarithm, 2 inverse,
// 3 power, 4 Box-Cox, 5 polynomial.
struct TransformTransfer {
    int kind = 0;
    std::string power = "2";
    std::string boxCox = "0";
    std::string degree = "2";

    // Items are tested in order, so that the last matching item wins.
    void Parse(const vstring* words, char prefix, bool polynomialAllowed);
    int Check(bool quiet) const;
    // The words that select this transformation ("yl", "xd=3"); empty for none.
    std::string ToOptionText(char prefix) const;
    static const char* KindName(int kind);
};

struct GlobalRegTransfer {
    TransformTransfer y;
    TransformTransfer x;
    int robustness = 0;
    std::string robustIterations = "4";
    std::string name;
    LegendLabelSpec legend;

    void Parse(const vstring* words);
    int Check(bool quiet) const;
    // The words that give these settings again (a stored line prints so).
    std::string ToOptionText() const;
};

struct KernelRegTransfer {
    int method = 1;  // 0 Nadaraya-Watson, 1 linear, 2 polynomial
    KernelSpec kernel;
    std::string degree = "2";
    std::string name;
    LegendLabelSpec legend;

    void Parse(const vstring* words);
    int Check(bool quiet) const;
    std::string ToOptionText() const;
    void AppendSummary(std::vector<std::string>& lines) const;
    static const char* MethodName(int method);
};

struct LocalRegTransfer {
    std::string bandwidth = "0.3";
    std::string degree = "1";
    int subsampling = 1;
    std::string evalPoints = "100";
    int bracketed = 0;
    int symmetric = 0;
    int localWeighting = 1;
    int robustness = 0;
    std::string robustIterations = "4";
    std::string name;
    LegendLabelSpec legend;

    // A plain word that is no flag is the number of evaluation points; one
    // that does not evaluate leaves the evaluator's error pending.
    void Parse(const vstring* words);
    int Check(bool quiet) const;
    std::string ToOptionText() const;
    void AppendSummary(std::vector<std::string>& lines) const;
};

struct EllipseTransfer {
    int chiSquare = 0;
    int individualIntervals = 1;  // 0 none, 1 lines, 2 shades
    std::string sizes = ".95";
    LegendLabelSpec legend;

    void Parse(const vstring* words);
    int Check(bool quiet) const;
    std::string ToOptionText() const;
};
