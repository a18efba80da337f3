// The covariance analysis dialog over a several-statistic record: the
// method, the statistics (relabelled for Kendall's measures), the layout,
// sample, balanced rows, conditioning list, weighting, d.f. correction,
// multiple-comparison adjustment and the basename of saved results.
#pragma once

#include <string>
#include <vector>

#include "ui/dialog.h"

class CovarMultiSpecTran;

// Control numbers of the covariance dialog templates.
enum CovarianceDialogControl {
    kCovBalancedCheck = 6701,
    kCovSscpCheck = 6702,
    kCovCovarianceCheck = 6703,
    kCovCorrelationCheck = 6704,
    kCovStatisticCheck = 6705,
    kCovKendallCDCheck = 6706,
    kCovProbabilityCheck = 6708,
    kCovCasesCheck = 6709,
    kCovObservationsCheck = 6710,
    kCovWeightsCheck = 6711,
    kCovMethodCombo = 6712,
    kCovDfCheck = 6713,
    kCovMultipleLabel = 6714,
    kCovMultipleCombo = 6715,
    kCovBasenameEdit = 6716,
    kCovWeightingCombo = 6718,
    kCovWeightEdit = 6719,
    kCovWeightLabel = 6720,
    kCovSampleEdit = 6722,
    kCovConditioningEdit = 6724,
    kCovLayoutCombo = 6727,
};

class CovarMultiSpecDialog : public TDialog {
public:
    // The template "STAT_COV_GROUP" or "STAT_COV_MATRIX"; a record that asks
    // for no output item gets the covariance.
    CovarMultiSpecDialog(const char* templateName, CovarMultiSpecTran* record);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    CovarMultiSpecTran* record_;
    int layoutChoices_ = 0;
    // Method index of each entry of the method combo, of the weighting combo.
    std::vector<int> methodOfEntry_, weightingOfEntry_;

    void FillWeightingChoices();
    void OnMethodChanged();
    void OnWeightingChanged();
    void OnProbabilityChanged();
    void OnCovarianceChanged();
    void OnStatisticChanged();
};

// The templates and the hook through which the covariance view runs it.
void RegisterCovarianceDialogWithTheKit();
