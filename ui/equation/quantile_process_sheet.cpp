// The options sheet of the quantile process and its two tests (the pages'
// templates are templates/quantile_process_sheet.dlg).
#include "ui/equation/quantile_process_sheet.h"

#include <cstdio>
#include <string>

#include "core/text/current_error.h"
#include "estimation/equation/quantile/quantile_process_dialog_records.h"
#include "ui/kit/dialog_runners.h"

namespace {

// Runs a two-page property sheet over one QregProcessOptions, which both pages hold by reference
// and write into directly. The view selects the first page; the second takes the names to save
// under. The specification templates do not all have the same controls, so the shared page class
// asks HasControl before it touches the optional ones. Radio groups are kept exclusive by
// SelectRadio, and UpdateControls then derives from the radios, not from the options, which edits
// are usable.
constexpr int kListChars = 9999;
constexpr int kNumberChars = 255;
constexpr int kNameChars = 24;

const char* PageTemplate(QregProcessView view) {
    switch (view) {
        case QregProcessView::kSlope: return "EQ_TEST_QREG_SLOPE";
        case QregProcessView::kSymmetry: return "EQ_TEST_QREG_SYMMETRY";
        default: return "EQ_TEST_QREG_PROCESS";
    }
}

// The pages edit record.options itself, no copy is made here, so the record must outlive the
// sheet. The symmetry view has a page class of its own because it also needs tau.
int RunQregProcessSheet(QregProcessSheetRecord& record) {
    QregProcessOptions& options = record.options;
    const double tau = record.tau;
    TPropertySheet sheet(nullptr, QregSheetCaption(options.view));
    sheet.SetNoApplyButton(true);
    if (options.view == QregProcessView::kSymmetry) sheet.AddPage(new QregSymmetryPage(&sheet, options, tau));
    else sheet.AddPage(new QregTestEqualityPage(&sheet, PageTemplate(options.view), options));
    sheet.AddPage(new QregProcessSavePage(&sheet, options));
    const int code = sheet.DoModal();
    if (code == kIdOk) return kDialogOk;
    if (code == kIdCancel) return kDialogCancel;
    // Reached when the sheet ended with neither OK nor Cancel. An error already pending is kept,
    // since it says more than this general one.
    if (!ErrorPending()) SetErrorWithChars(kErrorNotAvailableYet, "The quantile process dialog", "");
    return kDialogUnavailable;
}

// Setting one radio of a group clears the others.
void SelectRadio(TDialog& dialog, int chosen, std::initializer_list<int> group) {
    // Ids that the template lacks are skipped, so one call with the full group serves every page.
    for (int id : group)
        if (dialog.HasControl(id)) dialog.SetControlValue(id, id == chosen ? 1 : 0);
}

}  // namespace

const char* QregSheetCaption(QregProcessView view) {
    switch (view) {
        case QregProcessView::kSlope: return "Quantile Slope Equality Test";
        case QregProcessView::kSymmetry: return "Symmetric Quantiles Test";
        default: return "Quantile Process";
    }
}

QregTestEqualityPage::QregTestEqualityPage(TPropertySheet* sheet, const char* templateName,
                                           QregProcessOptions& options)
    : TPropertyPage(sheet, templateName), options_(options) {}

int QregTestEqualityPage::OnInitDialog() {
    SetControlTextLimit(kQregListEdit, kListChars);
    SetControlTextLimit(kQregNumberEdit, kNumberChars);
    if (HasControl(kQregSizeEdit)) SetControlTextLimit(kQregSizeEdit, kNumberChars);
    const int result = TPropertyPage::OnInitDialog();
    UpdateControls();
    return result;
}

// Returns the coding of options_.choice: 0 for a number of quantiles, 1 for the user's list, 2 for
// the equation's quantile only. The last is tested first and only where the template has its
// radio; if no radio is set the answer is 0.
int QregTestEqualityPage::ChosenQuantiles() const {
    if (HasControl(kQregEquationOnlyRadio) && Control(kQregEquationOnlyRadio).value) return 2;
    return Control(kQregListRadio).value ? 1 : 0;
}

bool QregTestEqualityPage::DoDataExchange(bool save) {
    // The graph radio serves as the mark of the process template; the output and size controls are
    // used only when it is present.
    const bool process = HasControl(kQregGraphRadio);
    if (!save) {
        const int chosen = options_.choice == 1 ? kQregListRadio : options_.choice == 2 ? kQregEquationOnlyRadio
                                                                                        : kQregNumberRadio;
        SelectRadio(*this, chosen, {kQregNumberRadio, kQregListRadio, kQregEquationOnlyRadio});
        SetControlText(kQregListEdit, options_.userList);
        SetControlText(kQregNumberEdit, options_.numberText);
        if (process) {
            SelectRadio(*this, options_.output == 1 ? kQregGraphRadio : kQregTableRadio,
                        {kQregTableRadio, kQregGraphRadio});
            SetControlText(kQregSizeEdit, options_.sizeText);
        }
        return true;
    }
    options_.choice = ChosenQuantiles();
    options_.userList = ControlText(kQregListEdit);
    options_.numberText = ControlText(kQregNumberEdit);
    // On the other views the output and size are left as they were, so a run of a test does not
    // disturb the process view's settings.
    if (process) {
        options_.output = Control(kQregGraphRadio).value ? 1 : 0;
        options_.sizeText = ControlText(kQregSizeEdit);
    }
    return true;
}

void QregTestEqualityPage::OnControlChanged(const DialogControl& control) {
    // Only a control being switched on matters; a radio that goes to 0 must not clear the rest of
    // its group.
    if (!control.value) return;
    if (control.id == kQregNumberRadio || control.id == kQregListRadio || control.id == kQregEquationOnlyRadio) {
        SelectRadio(*this, control.id, {kQregNumberRadio, kQregListRadio, kQregEquationOnlyRadio});
        UpdateControls();
    } else if (control.id == kQregTableRadio || control.id == kQregGraphRadio) {
        SelectRadio(*this, control.id, {kQregTableRadio, kQregGraphRadio});
        UpdateControls();
    }
}

// Reads the radios, so it must be called after SelectRadio has settled them. Choice 2 needs no
// input, and both edits are then disabled.
void QregTestEqualityPage::UpdateControls() {
    const int chosen = ChosenQuantiles();
    EnableControl(kQregListEdit, chosen == 1 ? 1 : 0);
    EnableControl(kQregListLabel, chosen == 1 ? 1 : 0);
    EnableControl(kQregNumberEdit, chosen == 0 ? 1 : 0);
    if (HasControl(kQregGraphRadio)) {
        const int shown = Control(kQregGraphRadio).value ? kShowShow : kShowHide;
        ShowControl(kQregSizeEdit, shown);
        ShowControl(kQregSizeLabel, shown);
    }
}

QregSymmetryPage::QregSymmetryPage(TPropertySheet* sheet, QregProcessOptions& options, double tau)
    : QregTestEqualityPage(sheet, "EQ_TEST_QREG_SYMMETRY", options), tau_(tau) {}

int QregSymmetryPage::OnInitDialog() {
    char tauText[64];
    // Up to 12 significant digits without trailing zeros: 0.25 appears as "0.25", not "0.250000".
    std::snprintf(tauText, sizeof tauText, "%.12g", tau_);
    SetControlText(kQregEquationOnlyRadio, std::string("&Equation quantile only (") + tauText + ")");
    // At the median the equation's quantile is its own mirror: nothing to test.
    EnableControl(kQregEquationOnlyRadio, tau_ != 0.5 ? 1 : 0);
    return QregTestEqualityPage::OnInitDialog();
}

// Handles only the choice of coefficients and hands the rest to the base page, in both directions.
// Without that last call the quantile choice and its texts would be neither shown nor stored.
bool QregSymmetryPage::DoDataExchange(bool save) {
    if (!save) {
        SelectRadio(*this, options_.interceptOnly ? kQregInterceptRadio : kQregAllCoefficientsRadio,
                    {kQregAllCoefficientsRadio, kQregInterceptRadio});
    } else {
        options_.interceptOnly = Control(kQregInterceptRadio).value != 0;
    }
    return QregTestEqualityPage::DoDataExchange(save);
}

void QregSymmetryPage::OnControlChanged(const DialogControl& control) {
    if (control.value && (control.id == kQregAllCoefficientsRadio || control.id == kQregInterceptRadio)) {
        SelectRadio(*this, control.id, {kQregAllCoefficientsRadio, kQregInterceptRadio});
        // The coefficient radios do not affect which edits are usable, so the base handler and its
        // UpdateControls are not needed.
        return;
    }
    QregTestEqualityPage::OnControlChanged(control);
}

QregProcessSavePage::QregProcessSavePage(TPropertySheet* sheet, QregProcessOptions& options)
    : TPropertyPage(sheet, "EQ_TEST_QREG_PROCESSAVE"), options_(options) {}

bool QregProcessSavePage::DoDataExchange(bool save) {
    // The order fixes the meaning of saveNames: 0 is the quantile name, 1 the coefficient name, 2
    // the covariance name.
    const int ids[3] = {kQregQuantileName, kQregCoefficientName, kQregCovarianceName};
    for (int which = 0; which < 3; ++which) {
        if (!save) {
            SetControlTextLimit(ids[which], kNameChars);
            SetControlText(ids[which], options_.saveNames[which]);
        } else {
            options_.saveNames[which] = ControlText(ids[which]);
        }
    }
    return true;
}

void RegisterQregProcessSheetWithTheKit() {
    // These are the three strings QregSheetCaption returns, and the two places must stay in step.
    // One runner serves them all, because it takes the view from the record.
    for (const char* caption : {"Quantile Process", "Quantile Slope Equality Test", "Symmetric Quantiles Test"})
        RegisterSheetRunner(caption, TypedRunner<QregProcessSheetRecord, RunQregProcessSheet>);
}
