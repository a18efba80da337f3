// The recursive estimation and confidence-ellipse dialogs of an equation.
#include "ui/equation/equation_graph_dialogs.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

constexpr int kCoefficientListLength = 1024;
constexpr int kExpressionsLength = 3600;
constexpr int kLevelsLength = 256;

constexpr int kRlsRadios[] = {kRlsResidualsRadio, kRlsCusumRadio, kRlsCusumSquaresRadio,
                              kRlsOneStepRadio,   kRlsNStepRadio, kRlsCoefficientsRadio};
constexpr int kEllipseRadios[] = {kEllipseNoPlotRadio, kEllipseLineRadio, kEllipseShadeRadio};

void RegisterTemplates() {
    const auto c = [](int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        return MakeControl(id, kind, text, MakeRect(x, y, w, h));
    };
    RegisterDialogTemplate(
        "EQ_TEST_RLS", "Recursive Estimation", 320, 230,
        {c(0xFFFF, ControlKind::kGroupBox, "Output", 8, 6, 150, 130),
         c(kRlsResidualsRadio, ControlKind::kRadioButton, "&Recursive Residuals", 16, 22, 140, 16),
         c(kRlsCusumRadio, ControlKind::kRadioButton, "&CUSUM Test", 16, 40, 140, 16),
         c(kRlsCusumSquaresRadio, ControlKind::kRadioButton, "CUSUM of &Squares Test", 16, 58, 140, 16),
         c(kRlsOneStepRadio, ControlKind::kRadioButton, "&One-Step Forecast Test", 16, 76, 140, 16),
         c(kRlsNStepRadio, ControlKind::kRadioButton, "&N-Step Forecast Test", 16, 94, 140, 16),
         c(kRlsCoefficientsRadio, ControlKind::kRadioButton, "Recursive C&oefficients", 16, 112, 140, 16),
         c(0xFFFF, ControlKind::kGroupBox, "Coefficient display list", 166, 6, 146, 130),
         c(kRlsCoefficientEdit, ControlKind::kEdit, "", 174, 22, 130, 106),
         c(kRlsSaveCheck, ControlKind::kCheckBox, "&Save Results as Series", 8, 146, 200, 16),
         c(kIdOk, ControlKind::kDefaultButton, "OK", 150, 198, 75, 23),
         c(kIdCancel, ControlKind::kButton, "Cancel", 235, 198, 75, 23)});
    RegisterDialogTemplate(
        "EQ_CONFIDENCE_ELLIPSE", "Confidence Ellipse", 340, 250,
        {c(0xFFFF, ControlKind::kGroupBox, "Coefficient expressions separated by commas", 8, 6, 324, 90),
         c(0xFFFF, ControlKind::kStatic, "Example: C(1),  C(3)-2*C(2)", 16, 20, 300, 14),
         c(kEllipseExpressionsEdit, ControlKind::kEdit, "", 16, 36, 308, 52),
         c(0xFFFF, ControlKind::kGroupBox, "Confidence levels", 8, 102, 200, 56),
         c(0xFFFF, ControlKind::kStatic, "Example: 0.95 0.90", 16, 116, 180, 14),
         c(kEllipseLevelsEdit, ControlKind::kEdit, "", 16, 132, 184, 18),
         c(0xFFFF, ControlKind::kGroupBox, "Individual intervals", 216, 102, 116, 76),
         c(kEllipseNoPlotRadio, ControlKind::kRadioButton, "No plot", 224, 118, 100, 16),
         c(kEllipseLineRadio, ControlKind::kRadioButton, "Line", 224, 136, 100, 16),
         c(kEllipseShadeRadio, ControlKind::kRadioButton, "Shade", 224, 154, 100, 16),
         c(kIdOk, ControlKind::kDefaultButton, "OK", 170, 218, 75, 23),
         c(kIdCancel, ControlKind::kButton, "Cancel", 255, 218, 75, 23)});
}

void ExchangeText(TDialog& dialog, bool save, int id, std::string& field, int length) {
    if (save) {
        field = dialog.ControlText(id).substr(0, static_cast<size_t>(length));
    } else {
        dialog.SetControlTextLimit(id, length);
        dialog.SetControlText(id, field.substr(0, static_cast<size_t>(length)));
    }
}

void ExchangeFlag(TDialog& dialog, bool save, int id, int& field) {
    if (save) field = dialog.Control(id).value ? 1 : 0;
    else dialog.SetControlValue(id, field ? 1 : 0);
}

// A radio that turns on turns the others of its group off.
template <size_t N>
void KeepOneOn(TDialog& dialog, const DialogControl& control, const int (&group)[N]) {
    if (!control.value) return;
    bool member = false;
    for (int id : group) member = member || id == control.id;
    if (!member) return;
    for (int id : group)
        if (id != control.id) dialog.SetControlValue(id, 0);
}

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

bool EllipseOptionsDialog::DoDataExchange(bool save) {
    ExchangeText(*this, save, kEllipseExpressionsEdit, buffer_.expressions, kExpressionsLength);
    ExchangeText(*this, save, kEllipseLevelsEdit, buffer_.levels, kLevelsLength);
    ExchangeFlag(*this, save, kEllipseNoPlotRadio, buffer_.noPlot);
    ExchangeFlag(*this, save, kEllipseLineRadio, buffer_.line);
    ExchangeFlag(*this, save, kEllipseShadeRadio, buffer_.shade);
    return true;
}

void EllipseOptionsDialog::OnControlChanged(const DialogControl& control) { KeepOneOn(*this, control, kEllipseRadios); }

void RegisterEquationGraphDialogsWithTheKit() {
    RegisterTemplates();
    RegisterDialogRunner("EQ_TEST_RLS", TypedRunner<RLSOptions, RunRlsDialog>);
    RegisterDialogRunner("EQ_CONFIDENCE_ELLIPSE", TypedRunner<EllipseDialogBuffer, RunEllipseDialog>);
}
