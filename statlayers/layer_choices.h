// The choices that several statistical layers share in their option text:
// the legend-label choice, the quantile (plotting-position) method and the
// kernel specification, in text form (KernelSpec) and in the numeric form
// the options keep (KernelValues).
#pragma once

#include <string>
#include <vector>

#include "statlayers/option_words.h"
#include "numerics/kernels/kernel_functions.h"

// Legend labels: 0 Default, 1 None, 2 Short, 3 Detailed, 4 Short multiple.
struct LegendLabelSpec {
    int choice = 0;

    static const char* Label(int choice);
    static const char* Keyword(int choice);
    static const char* ShortKeyword(int choice);

    void Construct(const vstring* words);
    // "leg", or when it is empty "lgnd", matched against the keywords and
    // then, while the choice is 0, the short keywords; a value that matches
    // nothing leaves the choice. Nothing happens while an error is pending.
    void Parse(const vstring* words);
    // "lgnd=" and the keyword; empty for the default.
    std::string ToOptionText() const;
};

// The quantile method of option words ("q"); without words nothing happens.
void ParseQuantileMethod(QuantileMethodSpec& spec, const vstring* words);

// The kernel specification as typed: texts are kept until a check or a
// conversion evaluates them.
struct KernelSpec {
    int kernel = 0;
    int userBandwidth = 0;
    int exact = 0;
    int bracketed = 0;
    std::string gridPoints = "100";
    std::string bandwidth;
    int endAdjustmentGiven = 0;
    std::string endAdjustment = "2";

    void Construct(const vstring* words);
    void Parse(const vstring* words);
    // 1 when acceptable; else reports (quietly as error 1912) and gives 0.
    int Check(bool quiet) const;
    std::string ToOptionText() const;
    void AppendSummary(std::vector<std::string>& lines) const;
    static const char* GetKernelName(int index, bool shortName);

    // The numbers the texts stand for (conversions clear their errors).
    double EvaluatedBandwidth() const;
    int EvaluatedGridPoints() const;
    double EvaluatedEndAdjustment() const;
};

// The numeric kernel settings kept in kernel density and kernel fit options
// and in their records.
struct KernelValues {
    int kernel = 0;
    double bandwidth;  // NA when automatic
    int gridPoints = 100;
    int linearBinning = 1;
    int userBandwidth = 0;
    int bracketed = 0;
    double endAdjustment = 1.0;

    KernelValues();
    void FromSpec(const KernelSpec& spec);
    void ToSpec(KernelSpec& spec) const;
    bool Equals(const KernelValues& other) const;
};
