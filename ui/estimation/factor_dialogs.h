// The dialogs of the factor object: the "Factor Specification" sheet (its
// estimation page and the covariance page of the embedded covariance
// options), the "Factor Rotation" dialog, the "Eigenvalue Display" dialog
// and the "Factor Names" dialog, each over a record that its caller owns.
#pragma once

#include <string>

#include "ui/kit/dialog.h"
#include "ui/kit/property_sheet.h"

class FactAnalysisTransfer;
class FactEigenTran;
class FactRotateTran;
class FactScoreTran;

enum FactorDialogControl {
    kFactMethodList = 7080,
    kFactRuleList = 7081,
    kFactEigenLimitEdit = 7082,
    kFactVarianceEdit = 7083,
    kFactReplicationsEdit = 7084,
    kFactQuantileEdit = 7085,
    kFactUserCountEdit = 7086,
    kFactRuleCaption = 7087,
    kFactQuantileLabel = 7088,
    kFactPriorList = 7090,
    kFactPriorCaption = 7091,
    kFactPriorFractionEdit = 7092,
    kFactPriorUniqueEdit = 7093,
    kFactMaxIterationsLabel = 7094,
    kFactMaxIterationsEdit = 7095,
    kFactConvergenceLabel = 7096,
    kFactConvergenceEdit = 7097,
    kFactRescaleCheck = 7098,
    kFactHeywoodList = 7099,
    kFactHeywoodLabel = 7100,
    kFactOptionsGroup = 7101,
    kFactUnreducedCheck = 7102,
    kFactShowOptionsCheck = 1714,
    kFactGeneratorLabel = 6875,
    kFactGeneratorList = 6876,
    kFactSeedLabel = 6870,
    kFactSeedEdit = 6861,
    kFactClearButton = 6862,
    // The rotation dialog.
    kRotTypeList = 8002,
    kRotMethodList = 8003,
    kRotParameterLabel = 8004,
    kRotParameterEdit = 8005,
    kRotTargetLabel = 8006,
    kRotTargetEdit = 8007,
    kRotWeightList = 8008,
    kRotStartList = 8009,
    kRotRandomTypeList = 8010,
    kRotStartsEdit = 8011,
    kRotStartMatrixEdit = 8012,
    kRotRandomTypeLabel = 8013,
    kRotStartsLabel = 8014,
    kRotStartMatrixLabel = 8015,
    kRotPreParameterLabel = 8016,
    kRotPreParameterEdit = 8017,
    kRotPreRotationNote = 8019,
    kRotVectorLabel = 8021,
    // The eigenvalue display dialog.
    kEigFormatList = 6727,
    kEigSourceList = 7110,
    kEigCaption = 7007,
    kEigScreeCheck = 7003,
    kEigDifferenceCheck = 7004,
    kEigCumulativeCheck = 7006,
    kEigVectorsCheck = 7113,
    kEigMatrixCheck = 7114,
    // The names dialog, and the names list of the save dialog.
    kNamesEdit = 8045,
    // The score dialogs.
    kScoreOutputList = 7001,
    kScoreDescription = 7002,
    // The graph controls are those of ui/series/biplot_dialog_helper.h.
    kScoreTypeList = 8031,
    kScoreCoefList = 8032,
    kScoreCoefLabel = 8033,
    kScoreCoarseList = 8034,
    kScoreCoarseLabel = 8035,
    kScoreCutoffEdit = 8036,
    kScoreCutoffLabel = 8037,
    kScoreObservablesEdit = 8038,
    kScoreSampleEdit = 8039,
    kScoreUnrotatedCheck = 8041,
    kScoreMomentsList = 8042,
    kScoreMomentsLabel = 8043,
    kScoreOwnMomentsText = 8044,
    kScoreAppendEdit = 8046,
    kScoreCoefOutEdit = 8047,
    kScoreDfCheck = 6713,
};

class FactorSpecPage : public TPropertyPage {
public:
    FactorSpecPage(TPropertySheet* sheet, FactAnalysisTransfer& record);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;
    bool OnCommand(int id) override;

private:
    FactAnalysisTransfer& record_;
    void OnMethodChanged();
    void OnRuleChanged();
    void OnPriorChanged();
};

class FactRotateDialog : public TDialog {
public:
    explicit FactRotateDialog(FactRotateTran* record);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;
    bool OnCommand(int id) override;

private:
    FactRotateTran* record_;
    std::vector<int> listed_;  // criterion of each position of the method list
    void FillMethodList();
    void UpdateCriterionControls();
    void OnStartChanged();
};

// "Factor Scores" (the view), "Save Factor Scores" (MAKESCORES) and
// "Loadings Graph": one class over the three templates.
class FactScoreDialog : public TDialog {
public:
    enum Kind { kView, kSave, kLoadings };
    FactScoreDialog(FactScoreTran* record, Kind kind);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    FactScoreTran* record_;
    Kind kind_;
    int offered_ = 0;  // the outputs the view's list offers
    void ApplyTypeRule();
    void ApplyMomentsRule();
    void OnOutputChanged();
};

class FactEigenvalDialog : public TDialog {
public:
    explicit FactEigenvalDialog(FactEigenTran* record);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    FactEigenTran* record_;
    void OnFormatChanged();
};

class FactNameDialog : public TDialog {
public:
    explicit FactNameDialog(std::string* names);
    bool DoDataExchange(bool save) override;

private:
    std::string* names_;
};

// The sheet over the record (opened on "Data" when asked): 1 on OK.
int RunFactorSpecificationSheet(FactAnalysisTransfer& record, bool dataPage);

// The runners of the factor object's dialogs (their templates are
// templates/factor_dialogs.dlg).
void RegisterFactorDialogsWithTheKit();
