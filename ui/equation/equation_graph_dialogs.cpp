// The recursive estimation and confidence-ellipse dialogs of an equation
// (their templates are templates/equation_graph_dialogs.dlg).
#include "ui/equation/equation_graph_dialogs.h"

#include <iterator>
#include <string>

#include "ui/kit/dialog_runners.h"

namespace {

// These limits count characters and apply both when a text is shown and when it is read back.
constexpr int kCoefficientListLength = 1024;
constexpr int kExpressionsLength = 3600;
constexpr int kLevelsLength = 256;

// The order must match the fields array in RLSDialog::DoDataExchange, which pairs radios and
// record fields by index.
constexpr int kRlsRadios[] = {kRlsResidualsRadio, kRlsCusumRadio, kRlsCusumSquaresRadio,
                              kRlsOneStepRadio,   kRlsNStepRadio, kRlsCoefficientsRadio};
constexpr int kEllipseRadios[] = {kEllipseNoPlotRadio, kEllipseLineRadio, kEllipseShadeRadio};

// Save copies from the control to the record, otherwise from the record to the control. Both ways
// cut at length, so a 300-character levels text shows its first 256 and OK stores only those.
// Shorter and empty texts pass whole.
void ExchangeText(TDialog& dialog, bool save, int id, std::string& field, int length) {
    if (save) {
        field = dialog.ControlText(id).substr(0, static_cast<size_t>(length));
    } else {
        dialog.SetControlTextLimit(id, length);
        dialog.SetControlText(id, field.substr(0, static_cast<size_t>(length)));
    }
}

// Any nonzero field shows as 1, and saving writes back only 0 or 1, so a field of 5 comes back as
// 1.
void ExchangeFlag(TDialog& dialog, bool save, int id, int& field) {
    if (save) field = dialog.Control(id).value ? 1 : 0;
    else dialog.SetControlValue(id, field ? 1 : 0);
}

// A radio that turns on turns the others of its group off.
template <size_t N>
void KeepOneOn(TDialog& dialog, const DialogControl& control, const int (&group)[N]) {
    // Turning a control off needs no action, which also ends the matter for the zeros set below
    // should they be reported as changes.
    if (!control.value) return;
    bool member = false;
    for (int id : group) member = member || id == control.id;
    // The handlers pass on every changed control, so one outside the group must be ignored:
    // ticking kRlsSaveCheck must not clear the chosen radio.
    if (!member) return;
    for (int id : group)
        if (id != control.id) dialog.SetControlValue(id, 0);
}

// The dialog edits the caller's record in place, and any result other than kIdOk counts as cancel.
int RunRlsDialog(RLSOptions& options) {
    auto* dialog = new RLSDialog(nullptr, options);
    return RunModalDialog(dialog, 1) == kIdOk ? kDialogOk : kDialogCancel;
}

int RunEllipseDialog(EllipseDialogBuffer& buffer) {
    auto* dialog = new EllipseOptionsDialog(nullptr, buffer);
    return RunModalDialog(dialog, 1) == kIdOk ? kDialogOk : kDialogCancel;
}

}  // namespace

RLSDialog::RLSDialog(TBaseWindow* owner, RLSOptions& options) : TDialog(owner, "EQ_TEST_RLS"), options_(options) {}

bool RLSDialog::DoDataExchange(bool save) {
    // A field added here needs its radio at the same index of kRlsRadios, whose size drives the
    // loop.
    int* fields[] = {&options_.residuals, &options_.cusum,   &options_.cusumSquares,
                     &options_.oneStep,   &options_.nStep,   &options_.coefficients};
    for (size_t n = 0; n < std::size(kRlsRadios); ++n) ExchangeFlag(*this, save, kRlsRadios[n], *fields[n]);
    ExchangeFlag(*this, save, kRlsSaveCheck, options_.save);
    ExchangeText(*this, save, kRlsCoefficientEdit, options_.coefficientList, kCoefficientListLength);
    return true;
}

void RLSDialog::OnControlChanged(const DialogControl& control) { KeepOneOn(*this, control, kRlsRadios); }

EllipseOptionsDialog::EllipseOptionsDialog(TBaseWindow* owner, EllipseDialogBuffer& buffer)
    : TDialog(owner, "EQ_CONFIDENCE_ELLIPSE"), buffer_(buffer) {}

// Texts are stored without being parsed and the result is always true, so bad levels do not keep
// the dialog open from here.
bool EllipseOptionsDialog::DoDataExchange(bool save) {
    ExchangeText(*this, save, kEllipseExpressionsEdit, buffer_.expressions, kExpressionsLength);
    ExchangeText(*this, save, kEllipseLevelsEdit, buffer_.levels, kLevelsLength);
    ExchangeFlag(*this, save, kEllipseNoPlotRadio, buffer_.noPlot);
    ExchangeFlag(*this, save, kEllipseLineRadio, buffer_.line);
    ExchangeFlag(*this, save, kEllipseShadeRadio, buffer_.shade);
    return true;
}

void EllipseOptionsDialog::OnControlChanged(const DialogControl& control) { KeepOneOn(*this, control, kEllipseRadios); }

// Each runner is registered under the same name its dialog passes to TDialog, and its record type
// must be the one its run function takes.
void RegisterEquationGraphDialogsWithTheKit() {
    RegisterDialogRunner("EQ_TEST_RLS", TypedRunner<RLSOptions, RunRlsDialog>);
    RegisterDialogRunner("EQ_CONFIDENCE_ELLIPSE", TypedRunner<EllipseDialogBuffer, RunEllipseDialog>);
}
