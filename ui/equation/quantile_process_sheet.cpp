// The options sheet of the quantile process and its two tests.
#include "ui/equation/quantile_process_sheet.h"

#include <cstdio>
#include <string>
#include <utility>

#include "core/text/current_error.h"
#include "estimation/equation/quantile/quantile_process_dialog_records.h"
#include "ui/kit/control_rows.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

constexpr int kListChars = 9999;
constexpr int kNumberChars = 255;
constexpr int kNameChars = 24;

const char* const kListPrompt = "&Provide list of quantiles and/or the name of vectors containing quantile values:";

// The rows every specification page shares: the two quantile choices, the
// number and the list, from the top `y`.
void AddQuantileRows(ControlRows& add, const char* prompt, int y, bool equationOnly) {
    add(0xFFFF, ControlKind::kGroupBox, "Quantiles to Test", 8, y, 284, equationOnly ? 150 : 132);
    add(equationOnly ? kQregSymmetryPrompt : 0xFFFF, ControlKind::kStatic, prompt, 16, y + 14, 268, 14);
    add(kQregNumberRadio, ControlKind::kRadioButton, "&Quantiles", 16, y + 32, 80, 14);
    add(kQregNumberEdit, ControlKind::kEdit, "", 100, y + 30, 50, 16);
    add(kQregListRadio, ControlKind::kRadioButton, "&User-specified quantiles", 16, y + 50, 160, 14);
    int next = y + 68;
    if (equationOnly) {
        add(kQregEquationOnlyRadio, ControlKind::kRadioButton, "", 16, next, 200, 14);
        next += 18;
    }
    add(kQregListLabel, ControlKind::kStatic, kListPrompt, 16, next, 268, 24);
    add(kQregListEdit, ControlKind::kEdit, "", 16, next + 26, 268, 36);
}

void RegisterTemplates() {
    ControlRows slope;
    AddQuantileRows(slope, "Test slopes of estimated equation against slopes for:", 8, false);
    RegisterDialogTemplate("EQ_TEST_QREG_SLOPE", "Specification", 300, 220, std::move(slope.rows));

    ControlRows symmetry;
    AddQuantileRows(symmetry, "Test for symmetry using coefficients of equation and:", 8, true);
    symmetry(0xFFFF, ControlKind::kGroupBox, "Test Specification", 8, 164, 284, 44);
    symmetry(kQregAllCoefficientsRadio, ControlKind::kRadioButton, "&All coefficients", 16, 182, 120, 14);
    symmetry(kQregInterceptRadio, ControlKind::kRadioButton, "&Intercept only", 150, 182, 120, 14);
    RegisterDialogTemplate("EQ_TEST_QREG_SYMMETRY", "Specification", 300, 220, std::move(symmetry.rows));

    ControlRows process;
    process(0xFFFF, ControlKind::kGroupBox, "Output", 8, 8, 284, 44);
    process(kQregTableRadio, ControlKind::kRadioButton, "&Table", 16, 26, 60, 14);
    process(kQregGraphRadio, ControlKind::kRadioButton, "&Graph", 80, 26, 60, 14);
    process(kQregSizeLabel, ControlKind::kStatic, "Confidence &Interval Size:", 146, 26, 90, 14);
    process(kQregSizeEdit, ControlKind::kEdit, "", 240, 24, 44, 16);
    AddQuantileRows(process, "Display coefficients for estimated specification and:", 58, false);
    RegisterDialogTemplate("EQ_TEST_QREG_PROCESS", "Specification", 300, 220, std::move(process.rows));

    ControlRows save;
    save(0xFFFF, ControlKind::kGroupBox, "Save Quantile Estimates", 8, 8, 284, 84);
    save(0xFFFF, ControlKind::kStatic, "&Quantiles Vector:", 16, 26, 110, 14);
    save(kQregQuantileName, ControlKind::kEdit, "", 130, 24, 150, 16);
    save(0xFFFF, ControlKind::kStatic, "Coe&fficient Matrix:", 16, 46, 110, 14);
    save(kQregCoefficientName, ControlKind::kEdit, "", 130, 44, 150, 16);
    save(0xFFFF, ControlKind::kStatic, "Co&variance Matrix:", 16, 66, 110, 14);
    save(kQregCovarianceName, ControlKind::kEdit, "", 130, 64, 150, 16);
    RegisterDialogTemplate("EQ_TEST_QREG_PROCESSAVE", "Output", 300, 220, std::move(save.rows));
}

const char* PageTemplate(QregProcessView view) {
    switch (view) {
        case QregProcessView::kSlope: return "EQ_TEST_QREG_SLOPE";
        case QregProcessView::kSymmetry: return "EQ_TEST_QREG_SYMMETRY";
        default: return "EQ_TEST_QREG_PROCESS";
    }
}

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
    if (!ErrorPending()) SetErrorWithChars(kErrorNotAvailableYet, "The quantile process dialog", "");
    return kDialogUnavailable;
}

// Setting one radio of a group clears the others.
void SelectRadio(TDialog& dialog, int chosen, std::initializer_list<int> group) {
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

int QregTestEqualityPage::ChosenQuantiles() const {
    if (HasControl(kQregEquationOnlyRadio) && Control(kQregEquationOnlyRadio).value) return 2;
    return Control(kQregListRadio).value ? 1 : 0;
}

bool QregTestEqualityPage::DoDataExchange(bool save) {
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
    if (process) {
        options_.output = Control(kQregGraphRadio).value ? 1 : 0;
        options_.sizeText = ControlText(kQregSizeEdit);
    }
    return true;
}

void QregTestEqualityPage::OnControlChanged(const DialogControl& control) {
    if (!control.value) return;
    if (control.id == kQregNumberRadio || control.id == kQregListRadio || control.id == kQregEquationOnlyRadio) {
        SelectRadio(*this, control.id, {kQregNumberRadio, kQregListRadio, kQregEquationOnlyRadio});
        UpdateControls();
    } else if (control.id == kQregTableRadio || control.id == kQregGraphRadio) {
        SelectRadio(*this, control.id, {kQregTableRadio, kQregGraphRadio});
        UpdateControls();
    }
}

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
    std::snprintf(tauText, sizeof tauText, "%.12g", tau_);
    SetControlText(kQregEquationOnlyRadio, std::string("&Equation quantile only (") + tauText + ")");
    // At the median the equation's quantile is its own mirror: nothing to test.
    EnableControl(kQregEquationOnlyRadio, tau_ != 0.5 ? 1 : 0);
    return QregTestEqualityPage::OnInitDialog();
}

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
        return;
    }
    QregTestEqualityPage::OnControlChanged(control);
}

QregProcessSavePage::QregProcessSavePage(TPropertySheet* sheet, QregProcessOptions& options)
    : TPropertyPage(sheet, "EQ_TEST_QREG_PROCESSAVE"), options_(options) {}

bool QregProcessSavePage::DoDataExchange(bool save) {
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
    RegisterTemplates();
    for (const char* caption : {"Quantile Process", "Quantile Slope Equality Test", "Symmetric Quantiles Test"})
        RegisterSheetRunner(caption, TypedRunner<QregProcessSheetRecord, RunQregProcessSheet>);
}
