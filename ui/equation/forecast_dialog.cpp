// The forecast dialog of an equation (its templates are
// templates/forecast_dialog.dlg).
#include "ui/equation/forecast_dialog.h"

#include <string>

#include "core/text/text_case.h"
#include "estimation/equation/forecast/forecast_dialog_records.h"
#include "ui/kit/dialog_runners.h"

namespace {

// Shows the forecast options of an equation in a modal dialog and writes the user's choices back
// into the caller's ForecastOptions. RunForecastDialog builds the dialog over the record's
// equation and options; OnInitDialog then fits the controls to the equation, and DoDataExchange
// moves the fields in either direction, depending on its save flag. UpdateControls holds the rules
// that depend on the options and on the current radio and check values, so OnControlChanged runs
// it again when one of those values changes.
constexpr int kNameLength = 24;      // 25 characters with the terminating zero
constexpr int kSampleLength = 1511;  // 1512 with it

// Serves both directions, so a field is listed once in DoDataExchange. The text is cut to length
// on loading as well as on saving: a name of 30 characters is shown, and kept, as its first 24. A
// shorter or empty text passes unchanged, since substr from 0 is valid on it.
void ExchangeText(TDialog& dialog, bool save, int id, std::string& field, int length) {
    if (save) {
        field = dialog.ControlText(id).substr(0, static_cast<size_t>(length));
    } else {
        dialog.SetControlTextLimit(id, length);
        dialog.SetControlText(id, field.substr(0, static_cast<size_t>(length)));
    }
}

// Any nonzero value becomes 1 both ways. On loading, the field is only read.
void ExchangeFlag(TDialog& dialog, bool save, int id, int& field) {
    if (save) field = dialog.Control(id).value ? 1 : 0;
    else dialog.SetControlValue(id, field ? 1 : 0);
}

// The dialog works on record.options itself, not on a copy, so the record must outlive the modal
// run. Every result but kIdOk counts as cancel.
int RunForecastDialog(const char* templateName, ForecastDialogRecord& record) {
    auto* dialog = new ForecastDialog(nullptr, templateName, record.equation, record.options);
    return RunModalDialog(dialog, 1) == kIdOk ? kDialogOk : kDialogCancel;
}

}  // namespace

ForecastDialog::ForecastDialog(TBaseWindow* owner, const char* templateName, Equation& equation,
                               ForecastOptions& options)
    : TDialog(owner, templateName), equation_(equation), options_(options) {}

// Makes the settings that depend on the equation alone and so need doing once; what can change
// while the dialog is open is left to UpdateControls at the end.
int ForecastDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    // Coefficient uncertainty is never part of the S.E. of an explicit
    // formula or of polynomial lags.
    const std::string specification = " " + UpperAscii(equation_.specification);
    // The blank put before the specification lets a PDL term match as its first word too, while a
    // name that merely ends in PDL does not: "y pdl(x,3)" becomes " Y PDL(X,3)" and matches, "y
    // xpdl(x)" does not.
    if (equation_.specification == equation_.ForecastingEquationText() ||
        specification.find(" PDL(") != std::string::npos)
        EnableControl(kForecastCoefUncertaintyCheck, 0);
    // These steps only disable, so a check already disabled above stays disabled whatever the
    // method is.
    const int method = equation_.coarseMethod;
    if (method == kMethodBinary || method == kMethodCount || method == kMethodCensored) {
        EnableControl(kForecastSeEdit, 0);
        EnableControl(kForecastSeLabel, 0);
        EnableControl(kForecastCoefUncertaintyCheck, 0);
    }
    // Only an ARCH equation has a conditional variance to save, so the name is offered for that
    // method alone.
    if (method != kMethodArch) {
        EnableControl(kForecastVarianceEdit, 0);
        EnableControl(kForecastVarianceLabel, 0);
    }
    // Only the formula as estimated is offered: the substituted form
    // comes with formula series in forecasts.
    SetControlItems(kForecastFormCombo, {"Ignore formulae within series"});
    // The single entry is selected, disabled and hidden, and DoDataExchange never reads this
    // combo.
    SetControlValue(kForecastFormCombo, 0);
    EnableControl(kForecastFormCombo, 0);
    ShowControl(kForecastFormCombo, kShowHide);
    SetControlText(kForecastEquationName, equation_.HasName() ? equation_.GetNameChars() : "UNTITLED");
    SetControlItems(kForecastMaBackcastCombo, {"Estimation period", "Forecast available  (v5)"});
    // The entry's index is the option's value: 0 for the estimation period, 1 for the forecast
    // sample.
    SetControlValue(kForecastMaBackcastCombo, options_.maBackcast);
    // The choice is hidden when the equation text has no BACKCAST= setting. The combo keeps its
    // value while hidden, and DoDataExchange still reads it on saving.
    if (equation_.ForecastingEquationText().find("BACKCAST=") == std::string::npos) {
        ShowControl(kForecastMaBackcastCombo, kShowHide);
        ShowControl(kForecastMaBackcastLabel, kShowHide);
    }
    UpdateControls();
    return 1;
}

// Runs repeatedly, so each branch must both show its own controls and hide those of the other;
// otherwise controls from an earlier state would remain.
void ForecastDialog::UpdateControls() {
    SetControlText(kForecastFirstTargetRadio, options_.firstLabel);
    if (!options_.secondLabel.empty()) {
        SetControlText(kForecastSecondTargetRadio, options_.secondLabel);
        ShowControl(kForecastFirstTargetRadio, kShowShow);
        ShowControl(kForecastSecondTargetRadio, kShowShow);
        ShowControl(kForecastSingleTarget, kShowHide);
    } else {
        SetControlText(kForecastSingleTarget, options_.firstLabel);
        ShowControl(kForecastSingleTarget, kShowShow);
        ShowControl(kForecastFirstTargetRadio, kShowHide);
        ShowControl(kForecastSecondTargetRadio, kShowHide);
    }
    EnableControl(kForecastEvaluationCheck, options_.seriesCreated ? 0 : 1);
    EnableControl(kForecastStructuralCheck, options_.hasArma ? 1 : 0);
    // Dynamic and static differ only with ARMA terms or with dynamics in a form that is not
    // implicit. With hasArma 0, formHasDynamics 1 and an implicit kind, the result is false and
    // the static-only text replaces the radios.
    const bool methods = options_.hasArma || (options_.formHasDynamics && options_.kind != kForecastFormImplicit);
    ShowControl(kForecastDynamicRadio, methods ? kShowShow : kShowHide);
    ShowControl(kForecastStaticRadio, methods ? kShowShow : kShowHide);
    if (methods) EnableControl(kForecastDynamicRadio, 1);
    ShowControl(kForecastStaticOnlyText, methods ? kShowHide : kShowShow);
    // Needs Dynamic on and, when there are ARMA terms, Structural on as well: with hasArma 1,
    // Dynamic 1 and Structural 0 the check is disabled.
    EnableControl(kForecastAdjustSampleCheck,
                  Control(kForecastDynamicRadio).value &&
                          (!options_.hasArma || Control(kForecastStructuralCheck).value)
                      ? 1
                      : 0);
}

bool ForecastDialog::DoDataExchange(bool save) {
    ExchangeText(*this, save, kForecastNameEdit, options_.forecastName, kNameLength);
    ExchangeText(*this, save, kForecastSeEdit, options_.seName, kNameLength);
    ExchangeText(*this, save, kForecastVarianceEdit, options_.varianceName, kNameLength);
    ExchangeText(*this, save, kForecastSampleEdit, options_.sampleText, kSampleLength);
    // The record keeps one flag for each radio pair, so the other radio's value is derived here as
    // its complement. On saving, these two locals are dropped and secondTarget and dynamic alone
    // carry the choice.
    int first = options_.secondTarget ? 0 : 1, isStatic = options_.dynamic ? 0 : 1;
    ExchangeFlag(*this, save, kForecastFirstTargetRadio, first);
    ExchangeFlag(*this, save, kForecastSecondTargetRadio, options_.secondTarget);
    ExchangeFlag(*this, save, kForecastDynamicRadio, options_.dynamic);
    ExchangeFlag(*this, save, kForecastStaticRadio, isStatic);
    ExchangeFlag(*this, save, kForecastStructuralCheck, options_.structural);
    ExchangeFlag(*this, save, kForecastCoefUncertaintyCheck, options_.coefUncertainty);
    ExchangeFlag(*this, save, kForecastGraphCheck, options_.graph);
    ExchangeFlag(*this, save, kForecastEvaluationCheck, options_.evaluation);
    ExchangeFlag(*this, save, kForecastInsertActualsCheck, options_.insertActuals);
    ExchangeFlag(*this, save, kForecastAdjustSampleCheck, options_.adjustSample);
    if (save) {
        // A combo without a selection, with a negative value, is stored as 0.
        options_.maBackcast = Control(kForecastMaBackcastCombo).value > 0 ? 1 : 0;
        // Without a second target the hidden radios choose nothing; the
        // form's own rules apply again when the forecast runs.
        if (options_.secondLabel.empty()) options_.secondTarget = options_.kind == kForecastFormImplicit ? 1 : 0;
    }
    return true;
}

// The partner is cleared only when a radio turns on. Clearing it therefore cannot clear the first
// radio in turn, even if the change is reported back here.
void ForecastDialog::OnControlChanged(const DialogControl& control) {
    const auto partner = [&](int other) {
        if (control.value) SetControlValue(other, 0);
    };
    switch (control.id) {
        // The partner is cleared first because UpdateControls reads the Dynamic radio. The target
        // radios need no update, as UpdateControls does not read their values.
        case kForecastDynamicRadio: partner(kForecastStaticRadio); UpdateControls(); break;
        case kForecastStaticRadio: partner(kForecastDynamicRadio); UpdateControls(); break;
        case kForecastFirstTargetRadio: partner(kForecastSecondTargetRadio); break;
        case kForecastSecondTargetRadio: partner(kForecastFirstTargetRadio); break;
        case kForecastStructuralCheck: UpdateControls(); break;
        default: break;
    }
}

// Both templates share one runner function, which receives the template's name as an argument; a
// control missing from one of them is still addressed by the same id.
void RegisterForecastDialogWithTheKit() {
    RegisterDialogRunner("EQ_FORECAST", NamedRunner<ForecastDialogRecord, RunForecastDialog>);
    RegisterDialogRunner("EQ_FORECAST_SIMPLE", NamedRunner<ForecastDialogRecord, RunForecastDialog>);
}
