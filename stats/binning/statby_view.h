// STATBY, the series view of descriptive statistics for every category of
// one or more classifier series (numeric classifiers of many values grouped
// into tidy ranges), with margins over fewer classifiers and the whole
// sample, as a table or a list.
#pragma once

#include <string>
#include <vector>

#include "numerics/kernels/kernel_functions.h"
#include "stats/classification_table.h"

class ActiveDenseTable;
class Classifier;
class series;
class vstring;
struct OptionList;

class ByStatOptions {
public:
    std::string classifiers;
    int mean = 1;
    int sum = 0;
    int median = 0;
    int maximum = 0;
    int minimum = 0;
    int stdDev = 1;
    int quantile = 0;
    std::string quantileText = "0.5";
    int skewness = 0;
    int kurtosis = 0;
    int missingCount = 0;
    int count = 1;
    int keepNA = 0;
    int binByValues = 1;
    std::string valuesText = "100";
    int binByAverage = 1;
    std::string averageText = "2";
    std::string binsText = "5";
    int tableDisplay = 1;
    int listDisplay = 0;
    int rowMargins = 1;
    int columnMargins = 1;
    int tableMargins = 1;
    int subMargins = 1;
    int sparseLabels = 0;
    int noLimit = 0;

    // The defaults, then the layout and binning options, then the statistic
    // options (upper-case keywords; at most 20 items). A null list keeps
    // the defaults.
    ByStatOptions(const std::string& classifierText, const OptionList* options);
    void ParseLayoutOptions(const OptionList& options);
    void ParseStatisticOptions(const OptionList& options);
    // The checks in order, each failing one with its sentence in the status
    // bar and its text reset to the default; false when any failed.
    bool Validate();
    int CountStatistics() const;
    bool MarginsRequested() const;
    TabulationLayout FillLayout() const;
    // The texts evaluated: an integer or a number, 0 or NA when they do not
    // evaluate.
    int GetValuesLimit() const;
    double GetAverageLimit() const;
    int GetBinCount() const;
    double GetQuantile() const;
};

// Skewness (S3/n) / v^1.5 and kurtosis (S4/n) / v^2 of the values by cell
// (CellCount entries) or at every position of the table with margins
// (MarginCellCount entries), v the variance with divisor n; NA below two
// values or for a zero variance.
void CellSkewKurtosis(const double* values, std::vector<double>& skewness, std::vector<double>& kurtosis,
                      const Classifier& classifier);
void MarginSkewKurtosis(const double* values, std::vector<double>& skewness, std::vector<double>& kurtosis,
                        const Classifier& classifier);

// The view: a new table owned by the caller, or null with the error pending
// (80 with "Syntax or options may be invalid." for options that do not
// validate, 29 with no observation left, 56 or 999 for too many cells).
ActiveDenseTable* ViewStatsByClassification(series& shown, const vstring& classifierText, const OptionList* options);
