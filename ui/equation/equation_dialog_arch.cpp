// The ARCH specification page of the equation estimation sheet: the
// variance model and its orders, the restriction, ARCH-in-mean, the error
// distribution and the variance regressors, over the run's ARCH settings.
#include <memory>
#include <string>

#include "core/text/text_case.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/method_codes.h"
#include "ui/equation/equation_dialog.h"
#include "ui/equation/equation_dialog_items.h"

using namespace eq_dialog;

namespace {

// The model list's entries.
enum ArchModelIndex { kGarchIndex = 0, kEgarchIndex = 1, kParchIndex = 2, kComponentIndex = 3 };

// The values are positions in the restriction list, so they must stay in the order of the texts
// OnInitDialog fills in.
enum ArchRestrictionIndex { kNoRestriction = 0, kIgarch = 1, kVarianceTarget = 2 };

// Text that does not parse as an integer, such as an order left empty, counts as 0 and raises no
// error.
int IntegerOrZero(const std::string& text) {
    int value = 0;
    return ParseInteger(text, &value) ? value : 0;
}

}  // namespace

// Copies the stored ARCH settings into members that mirror the controls: numbers become edit
// texts, codes become list positions. The destructor makes the reverse trip, so a setting added
// here needs its counterpart there.
ArchEstDialog::ArchEstDialog(TPropertySheet* sheet, Equation& equation, EqDialogWorkArea& area)
    : LSEstDialog(sheet, equation, area, "EQ_SPEC_ARCH") {
    const ArchDialogSettings& arch = Settings().arch;
    archOrder_ = std::to_string(arch.archOrder);
    garchOrder_ = std::to_string(arch.garchOrder);
    thresholdOrder_ = std::to_string(arch.thresholdOrder);
    asymmetricOrder_ = std::to_string(arch.asymmetricOrder);
    power_ = G12(arch.power);
    fixPower_ = arch.fixedPower;
    // A restriction is read only for model code 0. Should both flags be set, integrated wins and
    // the list opens on IGARCH.
    restriction_ = arch.model == 0 ? (arch.integrated ? kIgarch : arch.varianceTarget ? kVarianceTarget : kNoRestriction)
                                   : kNoRestriction;
    switch (arch.model) {
        case 1: model_ = kEgarchIndex; break;
        case 4: model_ = kParchIndex; break;
        case 2:
            model_ = kComponentIndex;
            // The component model has a check box in place of an order, so any positive stored
            // order ticks it; an order of 2 comes back from the destructor as 1.
            thresholdTerm_ = arch.thresholdOrder > 0 ? 1 : 0;
            break;
        default: model_ = kGarchIndex; break;
    }
    // Code 8 falls to the default case above and is displayed as GARCH/TARCH; this flag is what
    // lets the destructor write 8 again instead of 0.
    keepsNgarch_ = arch.model == 8;
    distribution_ = equation.fineMethod == kMethodArchStudentT ? 1 : equation.fineMethod == kMethodArchGed ? 2 : 0;
    // The fixed-parameter entries stand two places below their free ones: Student's t moves from 1
    // to 3, GED from 2 to 4. The destructor's switch relies on the same layout.
    if (distribution_ > 0 && arch.fixedParameter) distribution_ += 2;
    tDegrees_ = G12(arch.tDegrees);
    gedParameter_ = G12(arch.gedParameter);
    Settings().arch.nonNormal = distribution_ > 0 ? 1 : 0;
    inMean_ = arch.inMean;
    area_.methodArea = equation.varianceSpecification
                           ? DisplayCase(*equation.varianceSpecification, kVarianceRegressorsLength)
                           : std::string();
}

// Writes the page back however the sheet ended. Once the equation's method is no longer ARCH
// nothing is stored, since the fine code and variance settings would then overwrite those of
// another method.
ArchEstDialog::~ArchEstDialog() {
    if (equation_.coarseMethod != kMethodArch) return;
    ArchDialogSettings& arch = Settings().arch;
    arch.archOrder = IntegerOrZero(archOrder_);
    arch.garchOrder = IntegerOrZero(garchOrder_);
    arch.thresholdOrder = IntegerOrZero(thresholdOrder_);
    arch.asymmetricOrder = IntegerOrZero(asymmetricOrder_);
    // All three flags are cleared first because the branches below only ever set them. An equation
    // that was IGARCH and is now EGARCH thus ends with integrated at 0.
    arch.integrated = arch.varianceTarget = arch.fixedParameter = 0;
    // The parameter text is evaluated and stored only for the two fixed entries; with a free
    // parameter the stored value stays as it was.
    switch (distribution_) {
        case 1: equation_.fineMethod = kMethodArchStudentT; break;
        case 2: equation_.fineMethod = kMethodArchGed; break;
        case 3:
            equation_.fineMethod = kMethodArchStudentT;
            arch.tDegrees = EvaluatedOrNA(tDegrees_);
            arch.fixedParameter = 1;
            break;
        case 4:
            equation_.fineMethod = kMethodArchGed;
            arch.gedParameter = EvaluatedOrNA(gedParameter_);
            arch.fixedParameter = 1;
            break;
        default: equation_.fineMethod = kMethodArchNormal; break;
    }
    const std::string regressors = TrimmedBlanks(UpperAsciiOutsideQuotes(area_.methodArea));
    // A blank regressor list is stored as a null pointer, not as an empty string, and the
    // constructor turns null back into empty text.
    equation_.varianceSpecification = regressors.empty() ? nullptr : std::make_unique<std::string>(regressors);
    arch.inMean = inMean_;
    switch (model_) {
        case kEgarchIndex: arch.model = 1; break;
        case kParchIndex:
            arch.model = 4;
            arch.power = EvaluatedOrNA(power_);
            arch.fixedPower = fixPower_;
            break;
        case kComponentIndex:
            arch.model = 2;
            // Replaces the order taken from the threshold edit above, which is hidden for this
            // model.
            arch.thresholdOrder = thresholdTerm_ ? 1 : 0;
            break;
        default:
            arch.model = keepsNgarch_ ? 8 : 0;
            arch.integrated = restriction_ == kIgarch ? 1 : 0;
            arch.varianceTarget = restriction_ == kVarianceTarget ? 1 : 0;
            break;
    }
}

int ArchEstDialog::OnInitDialog() {
    FillList(*this, kEqArchRestrictionList, {"None", "IGARCH", "Variance Target"}, restriction_);
    FillList(*this, kEqArchModelList, {"GARCH/TARCH", "EGARCH", "PARCH", "Component ARCH(1,1)"}, model_);
    FillList(*this, kEqArchDistributionList,
             {"Normal (Gaussian)", "Student's t", "Generalized Error (GED)", "Student's t with fixed df. ",
              "GED with fixed parameter"},
             distribution_);
    FillList(*this, kEqArchInMeanList, {"None", "Std. Dev.", "Variance", "Log(Var)"}, inMean_);
    const int result = LSEstDialog::OnInitDialog();
    // With no previous model, a component equation counts as a switch from the ordinary regressors
    // edit, so UpdateModelControls carries the list into the component edit. That step reads the
    // edits back into the members, so it has to follow the base initialisation.
    previousModel_ = -1;
    UpdateModelControls();
    ApplyDistributionRule();
    return result;
}

// Goes by previousModel_, not model_: in the middle of a switch model_ is already the new choice
// while the text still sits in the old model's edit.
int ArchEstDialog::VarianceEdit() const {
    return previousModel_ == kComponentIndex ? kEqComponentRegressorsEdit : kEqVarianceRegressorsEdit;
}

// Moves only edits and check boxes. The four list choices are taken up in OnControlChanged and the
// rule methods, so a save here does not refresh them.
bool ArchEstDialog::DoDataExchange(bool save) {
    LSEstDialog::DoDataExchange(save);
    ExchangeEditString(*this, save, kEqArchOrderEdit, archOrder_, 2);
    ExchangeEditString(*this, save, kEqGarchOrderEdit, garchOrder_, 2);
    ExchangeEditString(*this, save, kEqThresholdOrderEdit, thresholdOrder_, 2);
    ExchangeEditString(*this, save, kEqAsymmetricOrderEdit, asymmetricOrder_, 2);
    ExchangeEditString(*this, save, kEqGedParameterEdit, gedParameter_, kArchNumberLength);
    ExchangeEditString(*this, save, kEqTDegreesEdit, tDegrees_, kArchNumberLength);
    ExchangeEditString(*this, save, kEqPowerEdit, power_, kArchNumberLength);
    ExchangeCheck(*this, save, kEqFixPowerCheck, fixPower_);
    ExchangeCheck(*this, save, kEqThresholdTermCheck, thresholdTerm_);
    ExchangeEditString(*this, save, VarianceEdit(), area_.methodArea, kVarianceRegressorsLength);
    return true;
}

void ArchEstDialog::UpdateModelControls() {
    const bool component = model_ == kComponentIndex;
    ShowControls(*this,
                 {kEqArchOrderEdit, kEqGarchOrderEdit, kEqArchLabel, kEqGarchLabel, kEqArchOrderLabel,
                  kEqVarianceRegressorsLabel, kEqVarianceRegressorsEdit},
                 !component);
    ShowControls(*this, {kEqThresholdTermCheck, kEqComponentRegressorsLabel, kEqComponentRegressorsEdit}, component);
    ShowControls(*this, {kEqThresholdOrderLabel, kEqThresholdOrderEdit}, model_ == kGarchIndex);
    ShowControls(*this, {kEqAsymmetricOrderLabel, kEqAsymmetricOrderEdit},
                 model_ == kEgarchIndex || model_ == kParchIndex);
    EnableControls(*this, {kEqArchRestrictionList, kEqRestrictionLabel}, model_ == kGarchIndex);
    // EGARCH keeps the restriction list in view but disabled, and the block below sets it back to
    // None; PARCH and the component model hide it.
    ShowControls(*this, {kEqArchRestrictionList, kEqRestrictionLabel},
                 model_ == kGarchIndex || model_ == kEgarchIndex);
    if (model_ == kEgarchIndex) {
        restriction_ = kNoRestriction;
        FillList(*this, kEqArchRestrictionList, Control(kEqArchRestrictionList).items, kNoRestriction);
    }
    // The variance regressors move to the edit of the new model.
    const bool wasComponent = previousModel_ == kComponentIndex;
    // The text moves only when the component model is entered or left. From component (3) to GARCH
    // (0), the save reads the component edit, then the ordinary edit receives the list; GARCH to
    // EGARCH shares one edit and moves nothing. previousModel_ must change only afterwards, or the
    // save would read the wrong edit.
    if (component != wasComponent) {
        DoDataExchange(true);
        SetControlText(component ? kEqComponentRegressorsEdit : kEqVarianceRegressorsEdit, area_.methodArea);
    }
    previousModel_ = model_;
    ApplyFixPowerRule();
    ApplyRestrictionRule();
}

void ArchEstDialog::ApplyFixPowerRule() {
    const bool parch = model_ == kParchIndex;
    ShowControls(*this, {kEqFixPowerCheck, kEqPowerEdit}, parch);
    EnableControls(*this, {kEqFixPowerCheck}, parch);
    EnableControls(*this, {kEqPowerEdit}, parch && Control(kEqFixPowerCheck).value);
}

// Any restriction forces the threshold order to 0 and raises a zero ARCH or GARCH order to 1:
// orders 0 and 2 with threshold 1 become 1 and 2 with threshold 0. Going back to None reopens the
// threshold edit but does not bring the earlier numbers back.
void ArchEstDialog::ApplyRestrictionRule() {
    restriction_ = SelectedIndex(*this, kEqArchRestrictionList, kNoRestriction);
    if (restriction_ != kNoRestriction) {
        SetControlText(kEqThresholdOrderEdit, "0");
        for (int id : {kEqArchOrderEdit, kEqGarchOrderEdit}) {
            const double order = EvaluatedOrNA(ControlText(id));
            if (order == 0) SetControlText(id, "1");
        }
    }
    EnableControls(*this, {kEqThresholdOrderLabel, kEqThresholdOrderEdit}, restriction_ == kNoRestriction);
}

void ArchEstDialog::ApplyDistributionRule() {
    distribution_ = SelectedIndex(*this, kEqArchDistributionList, 0);
    // Updated with each choice, not left to the destructor, so the shared settings agree with the
    // list while the sheet is still open.
    Settings().arch.nonNormal = distribution_ > 0 ? 1 : 0;
    ShowControls(*this, {kEqTDegreesEdit}, distribution_ == 3);
    EnableControls(*this, {kEqTDegreesEdit}, distribution_ == 3);
    ShowControls(*this, {kEqGedParameterEdit}, distribution_ == 4);
    EnableControls(*this, {kEqGedParameterEdit}, distribution_ == 4);
    ShowControls(*this, {kEqParameterLabel}, distribution_ == 3 || distribution_ == 4);
}

void ArchEstDialog::OnControlChanged(const DialogControl& control) {
    switch (control.id) {
        case kEqArchModelList:
            model_ = SelectedIndex(*this, kEqArchModelList, model_);
            // Any change reported by the model list gives up the kept code 8, so picking EGARCH
            // and then GARCH/TARCH again stores 0.
            keepsNgarch_ = false;
            UpdateModelControls();
            break;
        case kEqArchDistributionList: ApplyDistributionRule(); break;
        case kEqArchInMeanList: inMean_ = SelectedIndex(*this, kEqArchInMeanList, inMean_); break;
        case kEqArchRestrictionList: ApplyRestrictionRule(); break;
        case kEqFixPowerCheck: ApplyFixPowerRule(); break;
        default: break;
    }
    // Every change is passed on, handled above or not, because the method list is watched by the
    // base page and has no case here.
    LSEstDialog::OnControlChanged(control);
}
