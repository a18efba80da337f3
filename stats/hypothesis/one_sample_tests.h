// TESTSTAT, the one-sample hypothesis tests of a series: its mean (t, and z
// with a known standard deviation), its variance (chi-square) and its
// median (sign, Wilcoxon signed-rank and van der Waerden tests).
#pragma once

#include <string>

class series;
class viewObject;
struct OptionList;

struct HypothesisTestOptions {
    // What was typed, evaluated as an expression each time it is used.
    std::string mean, stdDev, variance, median;

    // Empty texts, then the options KEY=value whose value is a number
    // (MEAN, STD/STDDEV when positive, VAR/VARIANCE, MED/MEDIAN).
    void Parse(const OptionList* options);
    double MeanValue() const;
    double StdDevValue() const;
    double VarianceValue() const;
    double MedianValue() const;
    bool HasMean() const;
    bool HasStdDev() const;
    bool HasVariance() const;
    bool HasMedian() const;
    bool HasAnyTest() const { return HasMean() || HasVariance() || HasMedian(); }
    // Whether the record can be used; a text that does not qualify is
    // cleared, with its message on the status bar.
    bool Validate();
};

// A new table owned by the caller, or null with the error pending.
viewObject* ViewHypothesisTests(series& shown, const OptionList* options);
