// The dialogs of principal components over a principal-components record:
// the "Principal Components" sheet of PCOMP and MAKEPCOMP (the display and
// selection page or the save page, then the calculation page of the
// covariance options) and the eigen decomposition dialog of symmetric
// matrices. One helper drives the display, selection and component graph
// controls wherever a page or dialog holds them.
#pragma once

#include <vector>

#include "ui/kit/dialog.h"
#include "ui/kit/property_sheet.h"

class PrCompTran;

enum PrincipalComponentsControl {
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
    kPcaLoadingsEdit = 7020,
    kPcaScoresMatrixEdit = 7021,
    kPcaSaveEdit = 7024,
    kPcaComponentsEdit = 7054,
    kPcaScalingCombo = 7060,
    kPcaWeightEdit = 7061,
    kPcaSampleSizeCheck = 7064,
    kPcaLabelsCombo = 7066,
    kPcaAxisCombo = 7071,
};

// The display, selection and component graph controls of a dialog or page
// (each optional control is tested before it is touched).
class PrincipalComponentsControls {
public:
    PrincipalComponentsControls(TDialog& dialog, PrCompTran& record) : dialog_(dialog), record_(record) {}
    // The output list (three kinds with Kendall's tau or in the eigen
    // dialog), the scaling, arrangement, label and axis choices.
    void Fill();
    void Exchange(bool save);
    void ShowForOutput(int kind);
    void ShowScalingControls();
    // The handlers of the output list and the scaling, labels and axis
    // combos; false for another control.
    bool OnControlChanged(const DialogControl& control);

private:
    TDialog& dialog_;
    PrCompTran& record_;
    void Show(std::initializer_list<int> ids, bool visible);
};

class EigenDecompDlg : public TDialog {
public:
    explicit EigenDecompDlg(PrCompTran* record);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    PrCompTran* record_;
    PrincipalComponentsControls controls_;
};

// The sheet over the record (the main page in view modes, the save page in
// procedure modes, then the calculation page): 1 on OK.
int RunPrincipalComponentsSheet(PrCompTran& record);

// The runners of the principal-components views (their templates are
// templates/principal_components_dialogs.dlg).
void RegisterPrincipalComponentsDialogsWithTheKit();
