// The panel and pool options page: its two templates, the exchange with the
// option record and the rules that enable what applies to the
// specification, the effects, the weighting and the covariance.
#include "ui/equation/panel_options_page.h"

#include <string>
#include <vector>

#include "core/text/text_case.h"
#include "estimation/panel/panel_options.h"
#include "ui/kit/dialog_template.h"

using namespace panel_options;

namespace {

constexpr int kIterationTextLength = 16;
constexpr int kCoefNameLength = 32;

void Add(DialogTemplate& t, int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
    t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
}

// Both templates carry the same controls; the panel page keeps the
// covariance group outside its visible area (the specification page
// chooses the covariance), the pool page its derivatives group.
void AddOptionsTemplate(const char* name, bool pool) {
    DialogTemplate t;
    t.name = name;
    t.caption = "Options";
    t.clientWidth = 420;
    t.clientHeight = 300;
    const int hidden = 1000;
    const int coverY = pool ? 200 : hidden, derivY = pool ? hidden : 200;
    Add(t, kCoefNameGroup, ControlKind::kGroupBox, "&Coefficient name", 8, 6, 200, 40);
    Add(t, kCoefNameEdit, ControlKind::kEdit, "", 16, 20, 184, 18);
    Add(t, kWeightingGroup, ControlKind::kGroupBox, "Weighting options", 8, 52, 200, 90);
    Add(t, kRandomMethodLabel, ControlKind::kStatic, "Random &effects method:", 16, 66, 184, 14);
    Add(t, kRandomMethodList, ControlKind::kComboBox, "", 16, 82, 184, 20);
    Add(t, kKeepWeightsCheck, ControlKind::kCheckBox,
        pool ? "Always keep GLS and IV &weights" : "Always keep GLS and IV/GMM &weights", 16, 110, 184, 16);
    Add(t, kIterationGroup, ControlKind::kGroupBox, "Iteration control", 216, 6, 196, 190);
    Add(t, kIterationLabel, ControlKind::kStatic, "Max &Iterations:", 224, 22, 90, 14);
    Add(t, kMaxIterationsEdit, ControlKind::kEdit, "", 318, 18, 86, 18);
    Add(t, kConvergenceLabel, ControlKind::kStatic, "Con&vergence:", 224, 44, 90, 14);
    Add(t, kConvergenceEdit, ControlKind::kEdit, "", 318, 40, 86, 18);
    Add(t, kDisplaySettingsCheck, ControlKind::kCheckBox, "&Display settings", 224, 64, 180, 16);
    Add(t, kIterateWeightsLabel, ControlKind::kStatic, "Iterate weights and coefs", 224, 86, 180, 14);
    Add(t, kSimultaneousRadio, ControlKind::kRadioButton, "&Simultaneous updating", 232, 102, 172, 16);
    Add(t, kSequentialRadio, ControlKind::kRadioButton, "Se&quential updating", 232, 120, 172, 16);
    Add(t, kUpdateWeightsLabel, ControlKind::kStatic, "Update weights once, then...", 224, 140, 180, 14);
    Add(t, kIterateCoefsRadio, ControlKind::kRadioButton, "I&terate coefs to convergence", 232, 156, 172, 16);
    Add(t, kUpdateOnceRadio, ControlKind::kRadioButton, "&Update coefs once", 232, 174, 172, 16);
    Add(t, kStartLabel, ControlKind::kStatic, "AR starting coefficient values:", 8, 150, 200, 14);
    Add(t, kStartList, ControlKind::kComboBox, "", 8, 166, 200, 20);
    Add(t, 0xFFFF, ControlKind::kGroupBox, "C&oef covariance method", 8, coverY, 200, 60);
    Add(t, kCovarianceList, ControlKind::kComboBox, "", 16, coverY + 16, 184, 20);
    Add(t, kNoDfCheck, ControlKind::kCheckBox, "No d.&f. correction", 16, coverY + 40, 184, 16);
    Add(t, kDerivativesGroup, ControlKind::kGroupBox, "Derivatives", 216, derivY, 196, 80);
    Add(t, kFavorLabel, ControlKind::kStatic, "Select method to favor:", 224, derivY + 16, 180, 14);
    Add(t, kAccuracyRadio, ControlKind::kRadioButton, "&Accuracy", 232, derivY + 32, 80, 16);
    Add(t, kSpeedRadio, ControlKind::kRadioButton, pool ? "Spee&d" : "S&peed", 316, derivY + 32, 80, 16);
    Add(t, kNumericCheck, ControlKind::kCheckBox, "Use &numeric only", 224, derivY + 54, 180, 16);
    RegisterDialogTemplate(t);
}

std::vector<std::string> Texts(const char* const* texts, int count) { return std::vector<std::string>(texts, texts + count); }

void SelectItem(TDialog& dialog, int id, int index) {
    const std::vector<std::string>& items = dialog.Control(id).items;
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    dialog.SetControlValue(id, index);
    dialog.SetControlText(id, items[static_cast<size_t>(index)]);
}

}  // namespace

void RegisterPanelOptionsTemplates() {
    if (FindDialogTemplate("PANEL_OPTS")) return;
    AddOptionsTemplate("PANEL_OPTS", false);
    AddOptionsTemplate("POOL_OPTS", true);
}

TsCxEqOptionsPage::TsCxEqOptionsPage(TPropertySheet* owner, const char* templateName, TsCxEqTran& record)
    : TPropertyPage(owner, templateName), record_(record), ownsCovariance_(UpperAscii(templateName) == "POOL_OPTS") {}

int TsCxEqOptionsPage::OnInitDialog() {
    SetControlItems(kRandomMethodList, {"Swamy-Arora", "Wallace-Hussain", "Wansbeek-Kapteyn"});
    SetControlItems(kCovarianceList, Texts(kPanelCovarianceChoices, 8));
    SetControlItems(kStartList, Texts(kPanelStartChoices, 6));
    const int result = TPropertyPage::OnInitDialog();
    SelectItem(*this, kRandomMethodList, record_.randomMethod);
    SelectItem(*this, kCovarianceList, record_.covarianceMethod);
    SelectItem(*this, kStartList, record_.startChoice);
    return result;
}

bool TsCxEqOptionsPage::DoDataExchange(bool save) {
    ExchangeEditString(*this, save, kMaxIterationsEdit, record_.maxIterationsText, kIterationTextLength);
    ExchangeEditString(*this, save, kConvergenceEdit, record_.convergenceText, kIterationTextLength);
    ExchangeCheck(*this, save, kIterateCoefsRadio, record_.iterateOneCoefficients);
    ExchangeCheck(*this, save, kSimultaneousRadio, record_.iterateSimultaneous);
    ExchangeCheck(*this, save, kSequentialRadio, record_.iterateSequential);
    ExchangeCheck(*this, save, kUpdateOnceRadio, record_.iterateOneBoth);
    ExchangeCheck(*this, save, kDisplaySettingsCheck, record_.showOptions);
    ExchangeCheck(*this, save, kSpeedRadio, record_.fastDerivatives);
    ExchangeCheck(*this, save, kAccuracyRadio, record_.accurateDerivatives);
    ExchangeCheck(*this, save, kNumericCheck, record_.numericDerivatives);
    ExchangeEditString(*this, save, kCoefNameEdit, record_.coefName, kCoefNameLength);
    // The panel sheet chooses the covariance and its correction on its
    // specification page; this page must not write them back.
    if (ownsCovariance_) ExchangeCheck(*this, save, kNoDfCheck, record_.noDfCorrection);
    ExchangeCheck(*this, save, kKeepWeightsCheck, record_.keepWeights);
    return true;
}

bool TsCxEqOptionsPage::OnSetActive() {
    DoDataExchange(false);
    // Another page may have changed the choices since the lists were
    // filled.
    SelectItem(*this, kRandomMethodList, record_.randomMethod);
    SelectItem(*this, kCovarianceList, record_.covarianceMethod);
    SelectItem(*this, kStartList, record_.startChoice);
    const bool formula = record_.IsFormulaSpecification();
    EnableControl(kCoefNameGroup, !formula);
    EnableControl(kCoefNameEdit, !formula);
    for (int id : {kDerivativesGroup, kFavorLabel, kAccuracyRadio, kSpeedRadio, kNumericCheck}) EnableControl(id, formula);
    const bool random = record_.crossEffect == kCrossRandom || record_.periodEffect == kPeriodRandom;
    EnableControl(kRandomMethodLabel, random);
    EnableControl(kRandomMethodList, random);
    const bool weights = record_.UsesWeightIteration();
    for (int id : {kIterateWeightsLabel, kSimultaneousRadio, kSequentialRadio, kUpdateWeightsLabel, kIterateCoefsRadio,
                   kUpdateOnceRadio})
        EnableControl(id, weights);
    const bool weighting = random || weights || record_.method == kPanelGMM;
    EnableControl(kWeightingGroup, weighting);
    EnableControl(kKeepWeightsCheck, weighting);
    OnCovarianceChanged();
    OnIterationClicked();
    return TPropertyPage::OnSetActive();
}

void TsCxEqOptionsPage::OnIterationClicked() {
    DoDataExchange(true);
    const bool ar = record_.HasARTerms(), formula = record_.IsFormulaSpecification();
    const bool iterates = ar || formula || record_.UsesWeightIteration();
    for (int id : {kIterationGroup, kMaxIterationsEdit, kConvergenceEdit, kConvergenceLabel, kIterationLabel,
                   kDisplaySettingsCheck})
        EnableControl(id, iterates);
    EnableControl(kStartLabel, ar && !formula);
    EnableControl(kStartList, ar && !formula);
}

void TsCxEqOptionsPage::OnCovarianceChanged() {
    DoDataExchange(true);
    const int selected = Control(kCovarianceList).value;
    if (ownsCovariance_ && selected >= 0) record_.covarianceMethod = selected;
    EnableControl(kCovarianceList, ownsCovariance_);
    EnableControl(kNoDfCheck, ownsCovariance_ && record_.covarianceMethod != 0);
}

void TsCxEqOptionsPage::OnControlChanged(const DialogControl& control) {
    switch (control.id) {
        case kCovarianceList: OnCovarianceChanged(); break;
        case kSimultaneousRadio:
        case kSequentialRadio:
        case kIterateCoefsRadio:
        case kUpdateOnceRadio:
            // The four iteration schemes exclude one another.
            if (control.value)
                for (int id : {kSimultaneousRadio, kSequentialRadio, kIterateCoefsRadio, kUpdateOnceRadio})
                    if (id != control.id) SetControlValue(id, 0);
            OnIterationClicked();
            break;
        case kSpeedRadio:
        case kAccuracyRadio:
            if (control.value) SetControlValue(control.id == kSpeedRadio ? kAccuracyRadio : kSpeedRadio, 0);
            break;
        default: break;
    }
}

bool TsCxEqOptionsPage::OnKillActive() {
    DoDataExchange(true);
    if (ownsCovariance_ && Control(kCovarianceList).value >= 0) record_.covarianceMethod = Control(kCovarianceList).value;
    if (Control(kRandomMethodList).value >= 0) record_.randomMethod = Control(kRandomMethodList).value;
    if (Control(kStartList).value >= 0) {
        record_.startChoice = Control(kStartList).value;
        static const double kMultipliers[6] = {1.0, 0.8, 0.5, 0.3, 0.0, -1.0};
        record_.startMultiplier = kMultipliers[record_.startChoice];
    }
    return true;
}
