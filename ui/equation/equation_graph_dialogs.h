// The dialogs of the equation's recursive estimation view ("EQ_TEST_RLS")
// and confidence-ellipse view ("EQ_CONFIDENCE_ELLIPSE"), each over the
// record of one call; the views read the record back after OK.
#pragma once

#include "estimation/equation/diagnostics/equation_graph_dialog_records.h"
#include "ui/kit/dialog.h"

enum EquationGraphDialogControl : int {
    kRlsResidualsRadio = 830,
    kRlsCusumRadio = 831,
    kRlsCusumSquaresRadio = 832,
    kRlsOneStepRadio = 833,
    kRlsNStepRadio = 834,
    kRlsCoefficientsRadio = 835,
    kRlsCoefficientEdit = 836,
    kRlsSaveCheck = 839,
    kEllipseExpressionsEdit = 6250,
    kEllipseLevelsEdit = 6251,
    kEllipseNoPlotRadio = 6255,
    kEllipseLineRadio = 6260,
    kEllipseShadeRadio = 6261,
};

class RLSDialog : public TDialog {
public:
    // The record is not owned; OK writes the radios, the check box and the
    // coefficient list (1024 characters at most) into it.
    RLSDialog(TBaseWindow* owner, RLSOptions& options);
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    RLSOptions& options_;
};

class EllipseOptionsDialog : public TDialog {
public:
    // The buffer is not owned; OK writes the expressions (3600 characters
    // at most), the levels (256) and the interval radios into it.
    EllipseOptionsDialog(TBaseWindow* owner, EllipseDialogBuffer& buffer);
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    EllipseDialogBuffer& buffer_;
};

// The runners through which the views run the dialogs.
void RegisterEquationGraphDialogsWithTheKit();
