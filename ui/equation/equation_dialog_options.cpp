// The general options page of the equation estimation sheet, in its four
// forms (least squares, ARCH, GMM's base form, and the likelihood models').
#include <string>
#include <vector>

#include "core/text/text_case.h"
#include "estimation/equation/core/option_records.h"
#include "ui/equation/equation_dialog.h"
#include "ui/equation/equation_dialog_items.h"

using namespace eq_dialog;

namespace {

// OnControlChanged passes these groups to KeepRadioGroup. The record has a separate flag for each
// button, so it is this upkeep, not the data exchange, that holds a group to one choice.
constexpr std::initializer_list<int> kAlgorithmGroup = {kEqMarquardtRadio, kEqBhhhRadio, kEqNewtonRaphsonRadio};
constexpr std::initializer_list<int> kCovarianceChoiceGroup = {kEqGlmRadio, kEqWhiteRadio, kEqNeweyWestRadio};
constexpr std::initializer_list<int> kDerivativeGroup = {kEqAccurateDerivativesRadio, kEqFastDerivativesRadio};

std::vector<std::string> StartingValueTexts(bool binary) {
    if (binary) return {"Ostrel Supplied", ".8 x Ostrel", ".5 x Ostrel", ".3 x Ostrel", "Zero", "User Supplied"};
    return {"OLS/TSLS", ".8 x OLS/TSLS", ".5 x OLS/TSLS", ".3 x OLS/TSLS", "Zero", "User Supplied"};
}

std::vector<std::string> PresampleVarianceTexts() {
    std::vector<std::string> texts = {"Unconditional (parameter = 1)"};
    // Index k stands for the parameter 1 - k/10: k = 1 gives 0.9 and k = 9 gives 0.1, behind the
    // unconditional entry at index 0. presampleVariance stores the index, so a new order would
    // change the meaning of stored choices.
    for (int k = 1; k <= 9; ++k) texts.push_back("Backcast with parameter = 0." + std::to_string(10 - k));
    return texts;
}

}  // namespace

// The template name, compared without case, selects the form. A name that matches none of the
// three leaves the flags false, and the page then has no presample list and leaves the weight
// edit's state alone.
EqOptionsPage::EqOptionsPage(TPropertySheet* sheet, const char* templateName, EqOptionsTran& options)
    : TPropertyPage(sheet, templateName),
      options_(options),
      binary_(UpperAscii(templateName) == "EQ_OPT_BINARY_P"),
      arch_(UpperAscii(templateName) == "EQ_OPT_ARCH_P"),
      leastSquares_(UpperAscii(templateName) == "EQ_OPT_LS_P") {}

int EqOptionsPage::OnInitDialog() {
    FillList(*this, kEqStartingValuesList, StartingValueTexts(binary_), options_.startingValues);
    if (arch_) FillList(*this, kEqPresampleVarianceList, PresampleVarianceTexts(), options_.presampleVariance);
    const int result = TPropertyPage::OnInitDialog();
    EnableDependents();
    return result;
}

bool EqOptionsPage::DoDataExchange(bool save) {
    // Robust covariance of an ARCH model needs normal errors.
    const bool archRobustOpen = !arch_ || !Settings().arch.nonNormal;
    // Cleared ahead of the exchange, so that a load shows the box unchecked when the ARCH errors
    // are not normal.
    if (!archRobustOpen) options_.robust = false;
    ExchangeFlag(*this, save, kEqRobustCheck, options_.robust);
    ExchangeFlag(*this, save, kEqWeightedCheck, options_.weighted);
    ExchangeEditString(*this, save, kEqWeightEdit, options_.weightSeries, kWeightLength);
    ExchangeEditString(*this, save, kEqMaxIterationsEdit, options_.maxIterationsText, kIterationTextLength);
    ExchangeEditString(*this, save, kEqConvergenceEdit, options_.convergenceText, kIterationTextLength);
    ExchangeFlag(*this, save, kEqMarquardtRadio, options_.marquardt);
    ExchangeFlag(*this, save, kEqBhhhRadio, options_.bhhh);
    ExchangeFlag(*this, save, kEqNewtonRaphsonRadio, options_.newtonRaphson);
    ExchangeFlag(*this, save, kEqGlmRadio, options_.glm);
    ExchangeFlag(*this, save, kEqWhiteRadio, options_.white);
    ExchangeFlag(*this, save, kEqNeweyWestRadio, options_.neweyWest);
    ExchangeFlag(*this, save, kEqBackcastCheck, options_.backcast);
    ExchangeFlag(*this, save, kEqNumericDerivativesCheck, options_.numericOnly);
    ExchangeFlag(*this, save, kEqAccurateDerivativesRadio, options_.accurate);
    ExchangeFlag(*this, save, kEqFastDerivativesRadio, options_.fast);
    ExchangeFlag(*this, save, kEqDisplaySettingsCheck, options_.display);
    if (save) {
        // The present value is passed as the fallback for a list without a selection, so an
        // untouched list leaves the record as it was.
        options_.startingValues = SelectedIndex(*this, kEqStartingValuesList, options_.startingValues);
        if (arch_) options_.presampleVariance = SelectedIndex(*this, kEqPresampleVarianceList, options_.presampleVariance);
    }
    if (arch_) {
        EnableControls(*this, {kEqRobustCheck, kEqCovarianceGroup}, archRobustOpen);
    }
    return true;
}

void EqOptionsPage::EnableDependents() {
    const bool robust = Control(kEqRobustCheck).value != 0;
    EnableControls(*this, kCovarianceChoiceGroup, robust);
    // The weight edit follows its check box in the least squares form alone; the other forms keep
    // whatever state their template gives it.
    if (leastSquares_) EnableControls(*this, {kEqWeightEdit, kEqWeightLabel}, Control(kEqWeightedCheck).value != 0);
}

void EqOptionsPage::OnControlChanged(const DialogControl& control) {
    KeepRadioGroup(*this, control, kAlgorithmGroup);
    KeepRadioGroup(*this, control, kCovarianceChoiceGroup);
    KeepRadioGroup(*this, control, kDerivativeGroup);
    // The lists are stored at every change.
    if (control.id == kEqStartingValuesList)
        options_.startingValues = SelectedIndex(*this, kEqStartingValuesList, options_.startingValues);
    if (control.id == kEqPresampleVarianceList && arch_)
        options_.presampleVariance = SelectedIndex(*this, kEqPresampleVarianceList, options_.presampleVariance);
    EnableDependents();
}
