// The covariance analysis dialog over a several-statistic record: the
// method, the statistics (relabelled for Kendall's measures), the layout,
// sample, balanced rows, conditioning list, weighting, d.f. correction,
// multiple-comparison adjustment and the basename of saved results. The
// covariance page of the specification sheets of principal components
// and factor analysis over a one-statistic record: the same shared
// controls, the statistic type and the user-matrix form.
#pragma once

#include <string>
#include <vector>

#include "ui/kit/dialog.h"
#include "ui/kit/property_sheet.h"

class CovarBaseSpecTran;
class CovarMultiSpecTran;
class CovarSpecTran;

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
    kCovSampleLabel = 6721,
    kCovSampleEdit = 6722,
    kCovConditioningLabel = 6723,
    kCovConditioningEdit = 6724,
    kCovLayoutCombo = 6727,
    kCovVariablesEdit = 6729,
    // The pages: the statistic type and the user-matrix form (6710 is the
    // observations edit there).
    kCovTypeCombo = 6731,
    kCovUserMatrixEdit = 6732,
    kCovUserObservationsEdit = 6710,
    kCovColumnNamesEdit = 6739,
    kCovDfAdjustmentEdit = 6741,
};

// The controls that the dialog and the page share: method, weighting,
// sample, conditioning list, balanced sample, d.f. correction and
// variables. Each control the template lacks is skipped.
class CovarBaseDlgHelper {
public:
    CovarBaseDlgHelper(TDialog& dialog, CovarBaseSpecTran& record) : dialog_(dialog), base_(record) {}
    virtual ~CovarBaseDlgHelper() = default;
    // The method and weighting choices, then OnMethodChanged; the weight
    // edit enabled only under a weighting.
    virtual void FillControls();
    // The selected method into the record; the d.f. box off for Kendall's
    // measures, whose weighting is by frequency or none.
    virtual void OnMethodChanged();
    virtual void Exchange(bool save);
    void OnWeightingChanged();

protected:
    TDialog& dialog_;
    CovarBaseSpecTran& base_;

private:
    // Method index of each entry of the method combo.
    std::vector<int> methodOfEntry_;
    // The choices (only none and frequency for ranks, a weighting beyond
    // them reset to none), then the weight edit enabled only under one.
    void FillWeightingChoices();
    void EnableWeightControls();
};

// The page's helper: the statistic type and the user-matrix controls.
class CovarDlgHelper : public CovarBaseDlgHelper {
public:
    CovarDlgHelper(TDialog& dialog, CovarSpecTran& record);
    void FillControls() override;
    void OnMethodChanged() override;
    void Exchange(bool save) override;
    // The selected type into the record; the user-matrix controls shown for
    // a user matrix, the data controls otherwise.
    void OnTypeChanged();

private:
    CovarSpecTran& record_;
    std::vector<int> statisticOfEntry_;
};

// The covariance page of a specification sheet over a one-statistic record.
class CovarCompPage : public TPropertyPage {
public:
    CovarCompPage(TPropertySheet* sheet, const char* templateName, CovarSpecTran& record);
    int OnInitDialog() override;
    bool OnSetActive() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

protected:
    // After each handler: what a derived page shows or hides besides.
    virtual void AfterControlsChanged() {}

private:
    CovarDlgHelper helper_;
    void OnTypeChanged();
    void OnMethodChanged();
    void OnWeightingChanged();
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
    CovarBaseDlgHelper helper_;
    int layoutChoices_ = 0;

    void OnMethodChanged();
    void OnWeightingChanged();
    void OnProbabilityChanged();
    void OnCovarianceChanged();
    void OnStatisticChanged();
};

// The runners through which the covariance view asks for the dialog (its
// templates are templates/covariance_dialog.dlg).
void RegisterCovarianceDialogWithTheKit();
