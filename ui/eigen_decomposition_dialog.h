// The eigen decomposition dialog of a symmetric matrix over a
// principal-components record: the output kind (table, eigenvalue graphs,
// loadings graphs) with its description, the component selection, the
// eigenvalue graphs asked for, the saved eigenvalues and eigenvectors, and
// the loadings graph's components, arrangement, scaling and centring.
#pragma once

#include "ui/dialog.h"

class PrCompTran;

enum EigenDialogControl {
    kPcaOutputList = 7001,
    kPcaDescription = 7002,
    kPcaScreeCheck = 7003,
    kPcaDifferenceCheck = 7004,
    kPcaCumulativeCheck = 7006,
    kPcaGraphsLabel = 7007,
    kPcaMaximumEdit = 7008,
    kPcaMinimumEdit = 7009,
    kPcaTargetEdit = 7010,
    kPcaSelectionGroup = 7011,
    kPcaMaximumLabel = 7012,
    kPcaMinimumLabel = 7013,
    kPcaTargetLabel = 7014,
    kPcaSelectionNote = 7015,
    kPcaEigenvaluesEdit = 7016,
    kPcaEigenvectorsEdit = 7018,
    kPcaComponentsEdit = 7054,
    kPcaComponentsPrompt = 7055,
    kPcaComponentsGroup = 7056,
    kPcaArrangementCombo = 7057,
    kPcaArrangementLabel = 7058,
    kPcaCentreCheck = 7059,
    kPcaScalingCombo = 7060,
    kPcaWeightEdit = 7061,
    kPcaScalingLabel = 7062,
    kPcaSampleSizeCheck = 7064,
    kPcaGraphOptionsGroup = 7070,
};

class EigenDecompDlg : public TDialog {
public:
    explicit EigenDecompDlg(PrCompTran* record);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    PrCompTran* record_;
    void ShowForOutput(int kind);
    void ShowScalingControls();
};

// The template "STAT_EIGDECOMP_MAIN" and the hook of the eigen view.
void RegisterEigenDecompositionDialogWithTheKit();
