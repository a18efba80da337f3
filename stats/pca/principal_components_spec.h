// The option records of principal components: the component graph options
// (components to plot, scaling of loadings and scores, arrangement,
// labels and loadings axis) and the principal-components record, a
// one-statistic covariance record with the output kind, the selection of
// components, the eigenvalue graphs and the names of saved results.
#pragma once

#include <string>
#include <vector>

#include "stats/covariance/covariance_spec.h"

class BiplotSpec {
public:
    std::string componentList = "1 2";
    int centre = 1;
    int arrangement = 0;  // 0 first, 1 pair, 2 lt
    int scaling = 0;      // 0 normalise loadings, 1 normalise scores, 2 symmetric, 3 user weight
    std::string userWeight = "0.5";
    int sampleSizeAdjustment = 1;
    int labels = 0;  // 0 outliers, 1 all, 2 none
    std::string outlierProbability = "0.1";
    int axisScaling = 0;  // 0 automatic multiplier, 1 user scale
    std::string axisValue = "1.0";

    BiplotSpec() = default;
    void ParseOptions(const char* arguments, const OptionList* options);
    // 1 when valid; error 713 in command mode, else the status prompt.
    int Validate(bool commandMode);
    // 0, 1 or 0.5 for the fixed scalings, the user weight otherwise;
    // missing while an error is pending.
    double LoadingWeight() const;
    // The outlier probability as a number; missing unless outliers are
    // labelled.
    double OutlierProbability() const;
    // The loadings axis value as a number (missing when it is none).
    double AxisScaleValue() const;
    // The arrangement code of the component graph: 6 first, 7 pair, 9 lt.
    int GetArrangement() const;
    // The 0-based positions of the listed components, below limit; error
    // 1319 for an index outside, 1312 for fewer than two.
    std::vector<int> ParseComponentList(int limit, const char* item) const;
};

// The calling modes of principal components.
enum PrincipalComponentsMode {
    kPrincipalComponentsGroupView = 0,
    kPrincipalComponentsGroupProc = 1,
    kPrincipalComponentsMatrixView = 2,
    kPrincipalComponentsMatrixProc = 3,
    kPrincipalComponentsEigenView = 4,
};

// Output kinds of the view.
enum PrincipalComponentsOutput {
    kPcaOutputTable = 0,
    kPcaOutputGraph = 1,
    kPcaOutputLoadings = 2,
    kPcaOutputScores = 3,
    kPcaOutputBiplot = 4,
};

class PrCompTran : public CovarSpecTran {
public:
    int output = kPcaOutputTable;
    std::string maxComponents;
    std::string minEigenvalue = "0";
    std::string targetProportion = "1.0";
    int scree = 1, differences = 0, cumulative = 0;
    BiplotSpec graph;
    std::string eigenvaluesName, eigenvectorsName, loadingsName, scoresName;
    std::string saveText;
    int variableCount = 0;
    int mode = kPrincipalComponentsGroupView;

    PrCompTran(int variables, int callingMode, const char* arguments, const OptionList* options);
    void ParseOptions(const char* arguments, const OptionList* options) override;
    int Validate(bool commandMode) override;
    uint32_t GetStatisticCode() const override;

    bool IsProcedure() const {
        return mode == kPrincipalComponentsGroupProc || mode == kPrincipalComponentsMatrixProc;
    }
    bool IsKendall() const { return method == kCovarMethodKendallA || method == kCovarMethodKendallB; }
    bool IsComponentGraph() const { return output >= kPcaOutputLoadings; }
    // The readers evaluate their texts (errors of the evaluation cleared);
    // 0 or missing while an error is pending.
    int MaxComponents() const;
    double MinEigenvalue() const;
    double TargetProportion() const;
    int SaveCount() const;
};
