// The panel and pool options page: the exchange with the option record and
// the rules that enable what applies to the specification, the effects,
// the weighting and the covariance (its two templates are
// templates/panel_options_page.dlg).
#include "ui/equation/panel_options_page.h"

#include <string>
#include <vector>

#include "core/text/text_case.h"
#include "estimation/panel/panel_options.h"

using namespace panel_options;

namespace {

// Moves the settings of a TsCxEqTran record to and from the page's controls and enables those that
// matter for the specification. OnInitDialog fills the lists, OnSetActive reloads everything and
// works out what is enabled, and OnKillActive stores the result. The three lists are not part of
// DoDataExchange: SelectItem shows their choices and the code reads them back separately.
// OnCovarianceChanged and OnIterationClicked save the controls into the record before they look at
// it, so the controls must already hold the record's values when either is called.
constexpr int kIterationTextLength = 16;
constexpr int kCoefNameLength = 32;

// Reads count pointers from the array, so count may not exceed its length, and no entry may be
// null.
std::vector<std::string> Texts(const char* const* texts, int count) { return std::vector<std::string>(texts, texts + count); }

// Sets both the index and the shown text, so that the two agree. An index outside the filled
// items, such as -1 or any index into an empty list, leaves the selection as it is.
void SelectItem(TDialog& dialog, int id, int index) {
    const std::vector<std::string>& items = dialog.Control(id).items;
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    dialog.SetControlValue(id, index);
    dialog.SetControlText(id, items[static_cast<size_t>(index)]);
}

}  // namespace

// The template name alone decides who owns the covariance; it is compared in upper case, so
// "pool_opts" counts as the pool page too.
TsCxEqOptionsPage::TsCxEqOptionsPage(TPropertySheet* owner, const char* templateName, TsCxEqTran& record)
    : TPropertyPage(owner, templateName), record_(record), ownsCovariance_(UpperAscii(templateName) == "POOL_OPTS") {}

int TsCxEqOptionsPage::OnInitDialog() {
    SetControlItems(kRandomMethodList, {"Swamy-Arora", "Wallace-Hussain", "Wansbeek-Kapteyn"});
    SetControlItems(kCovarianceList, Texts(kPanelCovarianceChoices, 8));
    SetControlItems(kStartList, Texts(kPanelStartChoices, 6));
    const int result = TPropertyPage::OnInitDialog();
    // The selections need the items set above, because SelectItem checks each index against them.
    SelectItem(*this, kRandomMethodList, record_.randomMethod);
    SelectItem(*this, kCovarianceList, record_.covarianceMethod);
    SelectItem(*this, kStartList, record_.startChoice);
    return result;
}

// Covers the edits, checks and radios in both directions. The lists are missing here on purpose of
// the callers' handling: OnCovarianceChanged and OnKillActive read them, so a call with save true
// does not by itself store a list choice.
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
    // Loading has to come first. The two handlers called at the end save the controls into the
    // record, and would otherwise overwrite what another page changed with this page's old states.
    DoDataExchange(false);
    // Another page may have changed the choices since the lists were
    // filled.
    SelectItem(*this, kRandomMethodList, record_.randomMethod);
    // Must precede OnCovarianceChanged, which on the pool page stores whatever this list has
    // selected.
    SelectItem(*this, kCovarianceList, record_.covarianceMethod);
    SelectItem(*this, kStartList, record_.startChoice);
    const bool formula = record_.IsFormulaSpecification();
    EnableControl(kCoefNameGroup, !formula);
    EnableControl(kCoefNameEdit, !formula);
    for (int id : {kDerivativesGroup, kFavorLabel, kAccuracyRadio, kSpeedRadio, kNumericCheck}) EnableControl(id, formula);
    // A random effect in either dimension is enough for the random-effects method to apply.
    const bool random = record_.crossEffect == kCrossRandom || record_.periodEffect == kPeriodRandom;
    EnableControl(kRandomMethodLabel, random);
    EnableControl(kRandomMethodList, random);
    const bool weights = record_.UsesWeightIteration();
    for (int id : {kIterateWeightsLabel, kSimultaneousRadio, kSequentialRadio, kUpdateWeightsLabel, kIterateCoefsRadio,
                   kUpdateOnceRadio})
        EnableControl(id, weights);
    // Wider than the two conditions above: GMM with neither random effects nor weight iteration
    // still gets the weighting group, while the method list and the scheme radios stay disabled.
    const bool weighting = random || weights || record_.method == kPanelGMM;
    EnableControl(kWeightingGroup, weighting);
    EnableControl(kKeepWeightsCheck, weighting);
    OnCovarianceChanged();
    OnIterationClicked();
    return TPropertyPage::OnSetActive();
}

// The iteration limits apply if anything iterates, the start list only to AR terms in a
// specification that is no formula. With AR terms in a list specification both are enabled; with
// AR terms in a formula the limits stay enabled and the start list is disabled.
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
    // A negative value means that nothing is selected, and the record then keeps its method. On
    // the panel page the list only displays the record's choice and is never stored.
    if (ownsCovariance_ && selected >= 0) record_.covarianceMethod = selected;
    EnableControl(kCovarianceList, ownsCovariance_);
    // Method 0, the first entry of the list, has no use for the correction, so the check is
    // disabled for it even on the pool page.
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
            // Runs after the other three are cleared, because it saves all four states into the
            // record; called earlier it would store two schemes as chosen at once.
            OnIterationClicked();
            break;
        case kSpeedRadio:
        case kAccuracyRadio:
            if (control.value) SetControlValue(control.id == kSpeedRadio ? kAccuracyRadio : kSpeedRadio, 0);
            break;
        default: break;
    }
}

// Stores the page when the user leaves it. The random method and the start choice reach the record
// only here; each is skipped while its list has no selection, so the earlier value survives.
bool TsCxEqOptionsPage::OnKillActive() {
    DoDataExchange(true);
    if (ownsCovariance_ && Control(kCovarianceList).value >= 0) record_.covarianceMethod = Control(kCovarianceList).value;
    if (Control(kRandomMethodList).value >= 0) record_.randomMethod = Control(kRandomMethodList).value;
    if (Control(kStartList).value >= 0) {
        record_.startChoice = Control(kStartList).value;
        // Indexed by the start choice, one entry for each of the six items OnInitDialog puts in
        // the list: choice 2 gives 0.5, choice 5 gives -1.0. A new start choice needs an entry
        // here as well, or the index runs past the end.
        static const double kMultipliers[6] = {1.0, 0.8, 0.5, 0.3, 0.0, -1.0};
        record_.startMultiplier = kMultipliers[record_.startChoice];
    }
    return true;
}
