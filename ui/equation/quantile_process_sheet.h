// The options sheet of the quantile process views (the process, the slope
// equality test and the symmetric quantiles test): a specification page
// ("EQ_TEST_QREG_PROCESS", "EQ_TEST_QREG_SLOPE" or "EQ_TEST_QREG_SYMMETRY")
// and the page of the names to save under ("EQ_TEST_QREG_PROCESSAVE"). The
// sheet only edits the option record; the view validates and runs.
#pragma once

#include <string>

#include "estimation/equation/quantile/quantile_process.h"
#include "ui/kit/property_sheet.h"

enum QregSheetControl : int {
    kQregSizeEdit = 6744,
    kQregSizeLabel = 6745,
    kQregNumberEdit = 6802,
    kQregListEdit = 6814,
    kQregListLabel = 6815,
    kQregSymmetryPrompt = 6881,
    kQregNumberRadio = 6882,
    kQregListRadio = 6884,
    kQregInterceptRadio = 6885,
    kQregAllCoefficientsRadio = 6886,
    kQregCoefficientName = 6887,
    kQregCovarianceName = 6888,
    kQregQuantileName = 6889,
    kQregEquationOnlyRadio = 6890,
    kQregTableRadio = 6891,
    kQregGraphRadio = 6892,
};

// The quantiles to use and, for the process view, the output and the
// confidence size.
class QregTestEqualityPage : public TPropertyPage {
public:
    QregTestEqualityPage(TPropertySheet* sheet, const char* templateName, QregProcessOptions& options);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

protected:
    // The list edit for the user list, the number edit for the number
    // choice, the size for graph output only.
    virtual void UpdateControls();
    int ChosenQuantiles() const;
    QregProcessOptions& options_;
};

// Adds the choice of the equation's quantile only (not at the median) and
// of the coefficients the test compares.
class QregSymmetryPage : public QregTestEqualityPage {
public:
    QregSymmetryPage(TPropertySheet* sheet, QregProcessOptions& options, double tau);
    int OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnControlChanged(const DialogControl& control) override;

private:
    double tau_;
};

class QregProcessSavePage : public TPropertyPage {
public:
    QregProcessSavePage(TPropertySheet* sheet, QregProcessOptions& options);
    bool DoDataExchange(bool save) override;

private:
    QregProcessOptions& options_;
};

// The caption of the view's sheet.
const char* QregSheetCaption(QregProcessView view);

// The runner of the three sheets, through which the views run them.
void RegisterQregProcessSheetWithTheKit();
