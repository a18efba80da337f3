// The quantile regression and stepwise least squares pages of the equation
// estimation sheet: their specification pages and their options pages over
// the run's quantile and stepwise records.
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/option_records.h"
#include "estimation/equation/least_squares/stepwise.h"
#include "numerics/kernels/kernel_functions.h"
#include "ui/equation/equation_dialog.h"
#include "ui/equation/equation_dialog_items.h"

using namespace eq_dialog;

namespace {

constexpr int kQregTextLength = 255;

// The list of a record's choice: filled on load, read back on save.
void ExchangeList(TDialog& dialog, bool save, int id, int& choice) {
    // A load fills the list again with the items it already holds and changes the selection alone.
    // The items must therefore have been set before the first load, which
    // QregOptionsPage::OnInitDialog does ahead of its base call.
    if (save) choice = SelectedIndex(dialog, id, choice);
    else FillList(dialog, id, dialog.Control(id).items, choice);
}

// Two radio buttons over one flag: the first for clear, the second for set.
void ExchangeRadioPair(TDialog& dialog, bool save, int clearId, int setId, bool& flag) {
    // A save reads the second button alone, so the pair must already be exclusive by then.
    // StepOptsDlgPage::OnControlChanged settles its groups before saving for this reason.
    if (save) flag = dialog.Control(setId).value != 0;
    else CheckRadio(dialog, {clearId, setId}, flag ? setId : clearId);
}

std::vector<std::string> KernelNames() {
    std::vector<std::string> names;
    // Names are added in code order, so the list position can be stored as the kernel code.
    for (int kernel = 0; kernel < kKernelCount; ++kernel) names.push_back(KernelName(kernel));
    return names;
}

std::vector<std::string> QuantileMethodNames() {
    std::vector<std::string> names;
    // The position is the quantile definition's index, stored directly in quantileDefinition.
    for (int index = 0; index < 6; ++index) names.push_back(QuantileMethodSpec::GetName(index));
    return names;
}

// Specifications are stored in upper case but shown in display case, so comparisons between the
// two must ignore case.
bool SameWithoutCase(const std::string& a, const std::string& b) { return UpperAscii(a) == UpperAscii(b); }

}  // namespace

// --- quantile regression -------------------------------------------------------------------

QregEstDialog::QregEstDialog(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area)
    : LSEstDialog(sheet, equation, area, "EQ_SPEC_QREG") {}

bool QregEstDialog::DoDataExchange(bool save) {
    LSEstDialog::DoDataExchange(save);
    // The quantile record is optional in the work area; without it the page exchanges just the
    // specification and sample.
    if (area_.quantile) ExchangeEditString(*this, save, kEqQuantileEdit, area_.quantile->quantileText, kQregTextLength);
    return true;
}

QregOptionsPage::QregOptionsPage(TPropertySheet* sheet, EqOptionsTran& options, QregOptionsTran& quantile)
    : TPropertyPage(sheet, "EQ_OPT_QREG"), options_(options), quantile_(quantile) {}

// The lists are filled from the records before the base call, because the exchange in this class
// reuses the items that are already there. UpdateControls can run this early as it takes its
// decisions from the records and not from the controls.
int QregOptionsPage::OnInitDialog() {
    FillList(*this, kEqQregCovarianceList, {"Ordinary (IID)", "Huber Sandwich", "Bootstrap"}, quantile_.covariance);
    FillList(*this, kEqBandwidthMethodList, {"Hall-Sheather", "Bofinger", "Chamberlain", "User-specified"},
             quantile_.bandwidth);
    FillList(*this, kEqBootstrapMethodList, {"Residual", "XY-pair", "MCMB", "MCMB-A"}, quantile_.bootstrap.method);
    FillList(*this, kEqGeneratorList,
             {"Knuth (Ostrel 4)", "Mersenne (Ostrel 4)", "L'Ecuyer", "Knuth", "Mersenne"},
             quantile_.bootstrap.seed.generator);
    FillList(*this, kEqQuantileMethodList, QuantileMethodNames(), quantile_.quantileDefinition);
    FillList(*this, kEqKernelList, KernelNames(), quantile_.kernel);
    FillList(*this, kEqStartingValuesList, {"OLS", ".8 x OLS", ".5 x OLS", ".3 x OLS", "Zero", "User Supplied"},
             options_.startingValues);
    FillSparsityList();
    UpdateControls();
    return TPropertyPage::OnInitDialog();
}

bool QregOptionsPage::DoDataExchange(bool save) {
    ExchangeList(*this, save, kEqQregCovarianceList, quantile_.covariance);
    ExchangeEditString(*this, save, kEqWeightEdit, options_.weightSeries, kWeightLength);
    // There is no check box for weights here: the flag follows from the text, in both directions
    // of the exchange. A blank series name means unweighted.
    options_.weighted = !TrimmedBlanks(options_.weightSeries).empty();
    // Position and code agree in the short list as well as the full one, because FillSparsityList
    // drops the last entry only.
    ExchangeList(*this, save, kEqSparsityList, quantile_.sparsity);
    ExchangeList(*this, save, kEqBandwidthMethodList, quantile_.bandwidth);
    ExchangeEditString(*this, save, kEqBandwidthSizeEdit, quantile_.bandwidthSizeText, kQregTextLength);
    ExchangeEditString(*this, save, kEqUserBandwidthEdit, quantile_.userBandwidthText, kQregTextLength);
    ExchangeList(*this, save, kEqQuantileMethodList, quantile_.quantileDefinition);
    ExchangeList(*this, save, kEqKernelList, quantile_.kernel);
    ExchangeEditString(*this, save, kEqMaxIterationsEdit, options_.maxIterationsText, kIterationTextLength);
    ExchangeList(*this, save, kEqStartingValuesList, options_.startingValues);
    ExchangeFlag(*this, save, kEqDisplaySettingsCheck, options_.display);
    BootstrapOptions& bootstrap = quantile_.bootstrap;
    ExchangeList(*this, save, kEqBootstrapMethodList, bootstrap.method);
    ExchangeEditString(*this, save, kEqReplicationsEdit, bootstrap.replicationsText, kQregTextLength);
    ExchangeEditString(*this, save, kEqBootstrapObservationsEdit, bootstrap.observationsText, kQregTextLength);
    ExchangeEditString(*this, save, kEqBootstrapOutputEdit, bootstrap.outputName, 23);
    ExchangeList(*this, save, kEqGeneratorList, bootstrap.seed.generator);
    ExchangeEditString(*this, save, kEqSeedEdit, bootstrap.seed.seedText, 10);
    return true;
}

void QregOptionsPage::FillSparsityList() {
    std::vector<std::string> labels = {"Siddiqui (mean fitted)", "Kernel (residual)", "Siddiqui (residual)"};
    // The residual Siddiqui estimate does not go with the sandwich.
    if (quantile_.covariance == QregOptionsTran::kSandwich) {
        labels.pop_back();
        // Moves the choice to the kernel estimate before the fill, so the selection does not point
        // at the removed third entry. Leaving the sandwich brings the entry back, but the choice
        // stays at kernel.
        if (quantile_.sparsity == QregOptionsTran::kSiddiquiResidual) quantile_.sparsity = QregOptionsTran::kKernel;
    }
    FillList(*this, kEqSparsityList, labels, quantile_.sparsity);
}

// Reads the record throughout, so a handler must save the controls first or the page would follow
// the previous choice.
void QregOptionsPage::UpdateControls() {
    const bool bootstrap = quantile_.covariance == QregOptionsTran::kBootstrap;
    EnableControls(*this,
                   {kEqBootstrapMethodList, kEqReplicationsEdit, kEqSeedEdit, kEqClearSeedButton,
                    kEqBootstrapObservationsEdit, kEqBootstrapOutputEdit, kEqBootstrapGroup, kEqBootstrapMethodLabel,
                    kEqReplicationsLabel, kEqSeedLabel, kEqBootstrapObservationsLabel, kEqBootstrapOutputLabel,
                    kEqGeneratorLabel, kEqGeneratorList},
                   bootstrap);
    // The observation count goes with the XY-pair method alone. The test on bootstrap matters:
    // without it, a stored pair method would open these two controls again right after they were
    // closed for another covariance.
    if (bootstrap)
        EnableControls(*this, {kEqBootstrapObservationsLabel, kEqBootstrapObservationsEdit},
                       quantile_.bootstrap.method == BootstrapOptions::kPair);
    ShowControls(*this, {kEqKernelLabel, kEqKernelList}, quantile_.sparsity == QregOptionsTran::kKernel);
    // The quantile definition is shown for the two residual-based estimates and hidden for the
    // fitted one.
    ShowControls(*this, {kEqQuantileMethodList, kEqQuantileMethodLabel},
                 quantile_.sparsity != QregOptionsTran::kSiddiquiFitted);
    // One label serves two edits. Bofinger needs neither and hides all three; a user-specified
    // bandwidth shows its own edit; Hall-Sheather and Chamberlain show the size parameter. Each
    // case sets both edits, so no state is left over from the previous method.
    switch (quantile_.bandwidth) {
        case QregOptionsTran::kBofinger:
            ShowControls(*this, {kEqBandwidthLabel, kEqBandwidthSizeEdit, kEqUserBandwidthEdit}, false);
            break;
        case QregOptionsTran::kUserBandwidth:
            SetControlText(kEqBandwidthLabel, "&Bandwidth:");
            ShowControls(*this, {kEqBandwidthLabel, kEqUserBandwidthEdit}, true);
            ShowControls(*this, {kEqBandwidthSizeEdit}, false);
            break;
        default:
            SetControlText(kEqBandwidthLabel, "&Size Param:");
            ShowControls(*this, {kEqBandwidthLabel, kEqBandwidthSizeEdit}, true);
            ShowControls(*this, {kEqUserBandwidthEdit}, false);
            break;
    }
}

void QregOptionsPage::OnControlChanged(const DialogControl& control) {
    switch (control.id) {
        case kEqQregCovarianceList:
            // The order matters: the save brings the new covariance into the record, the sparsity
            // list is rebuilt for it and may change the sparsity choice, and the visibility then
            // follows that final choice.
            DoDataExchange(true);
            FillSparsityList();
            UpdateControls();
            break;
        case kEqSparsityList:
        case kEqBandwidthMethodList:
        case kEqBootstrapMethodList:
            DoDataExchange(true);
            UpdateControls();
            break;
        // Keeps the flag in step while the user types, without saving the whole page.
        case kEqWeightEdit: options_.weighted = !TrimmedBlanks(control.text).empty(); break;
        default: break;
    }
}

bool QregOptionsPage::OnCommand(int id) {
    if (id != kEqClearSeedButton) return TPropertyPage::OnCommand(id);
    // The page is saved before the seed is cleared, because the load that follows rewrites the
    // other controls too and would undo unsaved typing.
    DoDataExchange(true);
    quantile_.bootstrap.seed.seedText.clear();
    DoDataExchange(false);
    return true;
}

// --- stepwise least squares ----------------------------------------------------------------

StepVarsDlgPage::StepVarsDlgPage(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area)
    : LSEstDialog(sheet, equation, area, "EQ_SPEC_STEP") {}

int StepVarsDlgPage::OnInitDialog() {
    // The stepwise record is required here and is dereferenced without a test, unlike the optional
    // quantile record of QregEstDialog.
    StepwiseOptionsTran& stepwise = *area_.stepwise;
    // Another page wrote its specification since the run began (the method
    // was just switched to stepwise): it is the first list now.
    if (!SameWithoutCase(equation_.specification, stepwise.loadedSpecification)) {
        area_.specification = DisplayCase(equation_.specification, kSpecificationLength);
    } else if (equation_.stepwiseSearchText) {
        // The stored search text holds both lists; the first goes into the specification edit. The
        // second is not used here, as the page exchanges its search list with stepwise.secondList.
        std::string first, second;
        SplitStepwiseSpec(*equation_.stepwiseSearchText, first, second);
        area_.specification = DisplayCase(first, kSpecificationLength);
    }
    // Set before the base call, so the record and the work area hold the same first list when the
    // controls are initialised. If neither branch applied, this is the specification the
    // LSEstDialog constructor loaded.
    stepwise.firstList = area_.specification;
    return LSEstDialog::OnInitDialog();
}

bool StepVarsDlgPage::DoDataExchange(bool save) {
    LSEstDialog::DoDataExchange(save);
    StepwiseOptionsTran& stepwise = *area_.stepwise;
    // The first list is kept twice: the work area feeds the equation's specification, and the
    // stepwise record keeps the list for the search. The copy follows the base call, which has
    // just read the edit.
    if (save) stepwise.firstList = area_.specification;
    ExchangeEditString(*this, save, kEqSearchListEdit, stepwise.secondList, kSpecificationLength);
    return true;
}

// Called from EqSpecPage::OnControlChanged with the new method already in equation_. If the search
// lists were not edited since loading, the next page starts from the estimated specification;
// otherwise it starts from the first list as typed.
bool StepVarsDlgPage::OnMethodLeft() {
    DoDataExchange(true);
    const StepwiseOptionsTran& stepwise = *area_.stepwise;
    if (equation_.coarseMethod != kMethodStepwise) {
        // The estimated specification stands for an unedited search.
        const bool unedited = SameWithoutCase(stepwise.firstList, stepwise.loadedFirstList);
        // The cap is one character above the limit on purpose: a text that is too long still
        // measures more than kSpecificationLength and is caught by the next test instead of being
        // cut silently.
        const std::string shown =
            !equation_.specification.empty() && unedited ? DisplayCase(equation_.specification, kSpecificationLength + 1)
                                                          : stepwise.firstList;
        if (shown.size() > static_cast<size_t>(kSpecificationLength)) {
            // Returning false stops EqSpecPage from ending the sheet, and the edit keeps its text.
            SetError(kErrorSpecificationTooLongForDialog);
            return false;
        }
        SetControlText(kEqSpecificationEdit, shown);
    }
    // Calls the base exchange directly, which reads the replaced text into the work area. This
    // class's own version would also copy that text into stepwise.firstList and lose the user's
    // list.
    return LSEstDialog::DoDataExchange(true);
}

StepOptsDlgPage::StepOptsDlgPage(TPropertySheet* sheet, EqOptionsTran& options, StepwiseOptionsTran& stepwise)
    : TPropertyPage(sheet, "EQ_OPT_STEP"), options_(options), stepwise_(stepwise) {}

// One stored number, nvarsText, is shown in three edits, one for swapwise, one for combinatorial
// and one shared by the two directed methods. The answer depends on the method in the record, so
// it changes as soon as that does.
int StepOptsDlgPage::NumberEdit() const {
    switch (stepwise_.method) {
        case kStepwiseSwap: return kEqSwapNumberEdit;
        case kStepwiseComb: return kEqCombNumberEdit;
        default: return kEqStepNumberEdit;
    }
}

int StepOptsDlgPage::OnInitDialog() {
    FillList(*this, kEqStepMethodList, {"Uni-directional", "Stepwise", "Swapwise", "Combinatorial"}, stepwise_.method);
    const int result = TPropertyPage::OnInitDialog();
    // Comes after the base call because it begins by saving the controls into the record.
    UpdateMethodControls();
    EnableControls(*this, {kEqStepWeightEdit, kEqStepWeightLabel}, Control(kEqStepWeightCheck).value != 0);
    ApplyUseNumberRule();
    return result;
}

bool StepOptsDlgPage::DoDataExchange(bool save) {
    ExchangeRadioPair(*this, save, kEqForwardsRadio, kEqBackwardsRadio, stepwise_.back);
    ExchangeRadioPair(*this, save, kEqMaxR2Radio, kEqMinR2Radio, stepwise_.minR2);
    ExchangeRadioPair(*this, save, kEqPValueRadio, kEqTStatRadio, stepwise_.tstat);
    ExchangeEditString(*this, save, kEqForwardsToleranceEdit, stepwise_.ftolText, 63);
    ExchangeEditString(*this, save, kEqBackwardsToleranceEdit, stepwise_.btolText, 63);
    // Exchanges the edit of the method now in the record. A save must therefore happen before the
    // method is changed, or the number would be read from the wrong edit.
    ExchangeEditString(*this, save, NumberEdit(), stepwise_.nvarsText, 127);
    ExchangeFlag(*this, save, kEqUseNumberCheck, stepwise_.nvarsGiven);
    ExchangeEditString(*this, save, kEqForwardsStepsEdit, stepwise_.fmaxText, 127);
    ExchangeEditString(*this, save, kEqBackwardsStepsEdit, stepwise_.bmaxText, 127);
    ExchangeEditString(*this, save, kEqTotalStepsEdit, stepwise_.tmaxText, 127);
    ExchangeFlag(*this, save, kEqStepWeightCheck, options_.weighted);
    ExchangeEditString(*this, save, kEqStepWeightEdit, options_.weightSeries, 126);
    return true;
}

void StepOptsDlgPage::ApplyUseNumberRule() {
    stepwise_.nvarsGiven = Control(kEqUseNumberCheck).value != 0;
    // The swapwise and combinatorial methods have number edits of their own, which do not depend
    // on this check.
    if (stepwise_.method == kStepwiseUni || stepwise_.method == kStepwiseStep)
        EnableControls(*this, {kEqStepNumberEdit, kEqStepNumberLabel}, stepwise_.nvarsGiven);
}

void StepOptsDlgPage::UpdateMethodControls() {
    // Saved under the old method, so that the number comes from the edit the user saw. From
    // uni-directional with 3 typed to combinatorial, the 3 is read from the step edit, the method
    // changes, and the 3 is written to the combinatorial edit below.
    DoDataExchange(true);
    stepwise_.method = SelectedIndex(*this, kEqStepMethodList, stepwise_.method);
    const int method = stepwise_.method;
    SetControlText(NumberEdit(), stepwise_.nvarsText);
    const bool tstat = Control(kEqTStatRadio).value != 0;
    // A uni-directional search uses the tolerance and step limit of its own direction, so the
    // other direction's are closed, and so is the total.
    if (method == kStepwiseUni) {
        ApplyUseNumberRule();
        EnableControls(*this, {kEqForwardsRadio, kEqBackwardsRadio, kEqPValueRadio, kEqTStatRadio, kEqUseNumberCheck},
                       true);
        EnableControls(*this, {kEqTotalStepsLabel, kEqTotalStepsEdit}, false);
        const bool backwards = Control(kEqBackwardsRadio).value != 0;
        EnableControls(*this,
                       {kEqForwardsToleranceEdit, kEqForwardsToleranceLabel, kEqForwardsStepsEdit,
                        kEqForwardsStepsLabel},
                       !backwards);
        EnableControls(*this,
                       {kEqBackwardsToleranceEdit, kEqBackwardsToleranceLabel, kEqBackwardsStepsEdit,
                        kEqBackwardsStepsLabel},
                       backwards);
        // The tolerance labels name the statistic in use, so a switch between p-value and
        // t-statistic has to come through here.
        SetControlText(kEqForwardsToleranceLabel, tstat ? "t-&value forwards:" : "p-&value forwards:");
        SetControlText(kEqBackwardsToleranceLabel, tstat ? "t-v&alue backwards:" : "p-v&alue backwards:");
    } else if (method == kStepwiseStep) {
        ApplyUseNumberRule();
        // The stepwise method moves both ways, so both tolerances, both step limits and the total
        // are open. This also reopens what a previous uni-directional choice had closed.
        EnableControls(*this,
                       {kEqForwardsRadio, kEqBackwardsRadio, kEqPValueRadio, kEqTStatRadio, kEqForwardsToleranceEdit,
                        kEqForwardsToleranceLabel, kEqBackwardsToleranceEdit, kEqBackwardsToleranceLabel,
                        kEqUseNumberCheck, kEqForwardsStepsEdit, kEqForwardsStepsLabel, kEqBackwardsStepsEdit,
                        kEqBackwardsStepsLabel, kEqTotalStepsEdit, kEqTotalStepsLabel},
                       true);
        SetControlText(kEqForwardsToleranceLabel, tstat ? "t-&stat forwards:" : "p-&value forwards:");
        SetControlText(kEqBackwardsToleranceLabel, tstat ? "t-st&at backwards:" : "p-v&alue backwards:");
    } else if (method == kStepwiseSwap) {
        EnableControls(*this, {kEqStepNumberEdit, kEqStepNumberLabel}, false);
    }
    const std::initializer_list<int> directed = {
        kEqForwardsRadio,       kEqBackwardsRadio,         kEqStoppingGroup,          kEqMaxStepsGroup,
        kEqTStatRadio,          kEqPValueRadio,            kEqForwardsToleranceEdit,  kEqForwardsToleranceLabel,
        kEqBackwardsToleranceEdit, kEqBackwardsToleranceLabel, kEqUseNumberCheck,     kEqStepNumberEdit,
        kEqStepNumberLabel,     kEqTotalStepsLabel,        kEqForwardsStepsLabel,     kEqBackwardsStepsLabel,
        kEqTotalStepsEdit,      kEqForwardsStepsEdit,      kEqBackwardsStepsEdit};
    const std::initializer_list<int> others = {kEqMaxR2Radio,     kEqMinR2Radio,      kEqCombNumberEdit,
                                               kEqCombNumberLabel, kEqSwapNumberEdit, kEqSwapNumberLabel,
                                               kEqSwapStoppingGroup};
    const bool directedMethod = method == kStepwiseUni || method == kStepwiseStep;
    ShowControls(*this, directed, directedMethod);
    // The special controls are hidden first and those of the current method shown again
    // afterwards; the reverse order would hide them. The directed methods need none of them.
    ShowControls(*this, others, false);
    if (method == kStepwiseSwap)
        ShowControls(*this, {kEqSwapNumberEdit, kEqSwapNumberLabel, kEqMaxR2Radio, kEqMinR2Radio, kEqSwapStoppingGroup},
                     true);
    if (method == kStepwiseComb) ShowControls(*this, {kEqCombNumberEdit, kEqCombNumberLabel}, true);
}

void StepOptsDlgPage::OnControlChanged(const DialogControl& control) {
    switch (control.id) {
        case kEqStepMethodList:
        case kEqForwardsRadio:
        case kEqBackwardsRadio:
        case kEqPValueRadio:
        case kEqTStatRadio:
        case kEqMaxR2Radio:
        case kEqMinR2Radio:
            // The groups are settled before the update, which saves the pairs by their second
            // button. On a click on forwards, the backwards button has to be clear by then or the
            // old direction would be stored.
            KeepRadioGroup(*this, control, {kEqForwardsRadio, kEqBackwardsRadio});
            KeepRadioGroup(*this, control, {kEqPValueRadio, kEqTStatRadio});
            KeepRadioGroup(*this, control, {kEqMaxR2Radio, kEqMinR2Radio});
            UpdateMethodControls();
            break;
        case kEqStepWeightCheck:
            // Follows the check box on screen; the flag itself is stored at the next exchange.
            EnableControls(*this, {kEqStepWeightEdit, kEqStepWeightLabel}, control.value != 0);
            break;
        case kEqUseNumberCheck: ApplyUseNumberRule(); break;
        default: break;
    }
}
