// The System Estimation sheet and its two pages, and the runners of the
// systems' dialogs.
#include "ui/estimation/system_estimation_sheet.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "estimation/system/system.h"
#include "estimation/system/system_dialog_records.h"
#include "estimation/system/system_estimation_sheet.h"
#include "ui/estimation/make_system_dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/window_registry.h"

namespace {

// Runs the system estimation sheet, whose two pages share the caller's record, and registers the
// runners of the system dialogs. The estimation page stores the method, model and distribution as
// soon as they are chosen, and shows or enables its controls to match. It also turns the ARCH
// order texts into a list of terms, each with a restriction of its own. The iteration page reads
// the method and distribution from the record each time it becomes active, so it follows what the
// first page stored. The order texts are applied when their edit is left or on a tick, which
// outside code delivers through TickSystemSheetTimer.
constexpr const char* kEstimationTemplate = "SYSTAB_PAGE_EST";
constexpr const char* kIterationTemplate = "SYSTAB_PAGE_ITR";
constexpr const char* kSheetCaption = "System Estimation";

// Method choices of the list (index = the record's method choice).
constexpr int kChoiceTSLS = 3, kChoiceWTSLS = 4, kChoice3SLS = 5, kChoiceFIML = 6, kChoiceGmmWhite = 7,
              kChoiceGmmHac = 8, kChoiceArch = 9;
// Choice 0, ordinary least squares, has no constant because no rule below tests for it.
constexpr int kChoiceWLS = 1, kChoiceSUR = 2;

// Shown for the ARCH method and hidden for the others.
constexpr int kArchControls[] = {6978, 6939, 6936, 6963, 6964, 6935, 6965, 6966, 6967,
                                 6933, 6968, 6951, 6969, 6938, 6962, 6970, 6948, 6975, 6974};
// The reverse of the ARCH controls: hidden for ARCH, shown otherwise. It holds all of kHacControls
// and two ids more, so visibility is set for the whole set and enabling for parts of it.
constexpr int kSettingsControls[] = {6979, 782, 760, 774, 761, 762, 775, 763, 776, 777, 764, 765, 767};
// Enabled for the HAC form of GMM alone; for the other methods outside ARCH they stay visible but
// disabled.
constexpr int kHacControls[] = {760, 774, 761, 762, 775, 763, 776, 777, 764, 765, 767};
constexpr int kAlwaysHidden[] = {6937, 6931, 6971, 6973};
// The edits whose text is parsed into terms. A change in one of them is held back until the edit
// is left or a tick comes.
constexpr int kOrderEdits[] = {kSysArchOrderEdit, kSysGarchOrderEdit, kSysTarchOrderEdit, kSysRegressorsEdit};
// Enabled for the methods that iterate over weights or coefficients, and hidden altogether for
// ARCH.
constexpr int kIterationGroup[] = {785, 778, 779, 769, 770, 771, 772};
constexpr int kOptimisationGroup[] = {784, 628, 627};
constexpr int kArchOptions[] = {6961, 6977, 6941, 6945, 6944, 6942, 6943, 6960};

// Carries a bool through the int that ExchangeCheck works on; a nonzero value comes back as true.
void ExchangeFlag(TDialog& dialog, bool save, int id, bool& flag) {
    int value = flag ? 1 : 0;
    ExchangeCheck(dialog, save, id, value);
    flag = value != 0;
}

// One radio of a group is set: the others are cleared in the controls.
void KeepOneOf(TDialog& dialog, int chosen, std::initializer_list<int> group) {
    for (int id : group)
        if (id != chosen) dialog.SetControlValue(id, 0);
}

class SysTabEstPage : public TPropertyPage {
public:
    SysTabEstPage(TPropertySheet* sheet, SysEstimationDialogData& record)
        : TPropertyPage(sheet, kEstimationTemplate), record_(record) {}

    // The method, model and distribution lists are absent here because OnControlChanged writes
    // them to the record at once.
    bool DoDataExchange(bool save) override {
        SysEstimationDialogData& r = record_;
        ExchangeEditText(*this, save, kSysSampleEdit, r.sampleText, sizeof r.sampleText);
        ExchangeCheck(*this, save, kSysLaggedRegressorsCheck, r.addLaggedRegressors);
        ExchangeCheck(*this, save, kSysIdentityCheck, r.identityWeighting);
        ExchangeCheck(*this, save, kSysPrewhitenCheck, r.prewhiten);
        ExchangeCheck(*this, save, kSysBartlettRadio, r.bartlett);
        ExchangeCheck(*this, save, kSysQuadraticRadio, r.quadratic);
        ExchangeCheck(*this, save, kSysFixedRadio, r.fixedBandwidth);
        ExchangeCheck(*this, save, kSysAndrewsRadio, r.andrews);
        ExchangeCheck(*this, save, kSysVariableNwRadio, r.variableNeweyWest);
        ExchangeEditText(*this, save, kSysBandwidthEdit, r.bandwidthText, sizeof r.bandwidthText);
        ExchangeEditText(*this, save, kSysArchOrderEdit, r.archOrder, sizeof r.archOrder);
        ExchangeEditText(*this, save, kSysTarchOrderEdit, r.tarchOrder, sizeof r.tarchOrder);
        ExchangeEditText(*this, save, kSysGarchOrderEdit, r.garchOrder, sizeof r.garchOrder);
        ExchangeEditText(*this, save, kSysRegressorsEdit, r.varianceRegressors, sizeof r.varianceRegressors);
        ExchangeCheck(*this, save, kSysIntegratedCheck, r.integrated);
        return true;
    }

    int OnInitDialog() override {
        const int result = TPropertyPage::OnInitDialog();
        // The position of an entry is the value stored, so the order must match the kChoice
        // constants. The eighth entry has index 7, which is kChoiceGmmWhite. An entry put in the
        // middle would shift the choices after it.
        SetControlItems(kSysMethodCombo,
                        {"Ordinary Least Squares", "Weighted L.S. (equation weights)", "Seemingly Unrelated Regression",
                         "Two-Stage Least Squares", "Weighted Two-Stage Least Squares", "Three-Stage Least Squares",
                         "Full Information Maximum Likelihood", "GMM - Cross Section (White cov.)",
                         "GMM - Time series (HAC)", "ARCH - Conditional Heteroskedasticity"});
        SetControlValue(kSysMethodCombo, record_.methodChoice);
        // The index chosen here goes to ModelChanged as the model and is compared with the
        // MVArchOptions constants, so the order of the entries must agree with them.
        SetControlItems(kSysModelCombo, {"Diagonal VECH", "Constant Conditional Correlation", "Diagonal BEKK"});
        SetControlValue(kSysModelCombo, record_.archModel);
        SetControlItems(kSysDistributionCombo, {"Multivariate Normal ", "Multivariate Student's t"});
        SetControlValue(kSysDistributionCombo, record_.distribution);
        // Fills the term list whatever the method is. MethodChanged then decides which set of
        // controls is seen and, for ARCH, builds the list and the choices again.
        RefreshTermControls();
        MethodChanged();
        StartTimer();
        return result;
    }

    bool OnKillActive() override {
        // Leaving the page takes the focus from the edit that held it.
        LeaveOrderEdit();
        return TPropertyPage::OnKillActive();
    }

    void OnControlChanged(const DialogControl& control) override {
        const int id = control.id;
        const bool orderEdit = std::find(std::begin(kOrderEdits), std::end(kOrderEdits), id) != std::end(kOrderEdits);
        // A change elsewhere moved the focus out of the order edit.
        if (focusedEdit_ && focusedEdit_ != id) LeaveOrderEdit();
        // Typing only marks the edit and keeps the timer going, so the text is not parsed at each
        // change. Going from one order edit straight to another has already applied the first one
        // above.
        if (orderEdit) {
            focusedEdit_ = id;
            StartTimer();
            return;
        }
        switch (id) {
            case kSysMethodCombo:
                // A negative value means that no entry is selected, and the last valid method
                // stays.
                if (control.value >= 0) record_.methodChoice = control.value;
                MethodChanged();
                break;
            case kSysBartlettRadio: case kSysQuadraticRadio:
                if (control.value) KeepOneOf(*this, id, {kSysBartlettRadio, kSysQuadraticRadio});
                break;
            case kSysFixedRadio: case kSysAndrewsRadio: case kSysVariableNwRadio:
                if (control.value) KeepOneOf(*this, id, {kSysFixedRadio, kSysAndrewsRadio, kSysVariableNwRadio});
                // Runs when a button is cleared as well, since the bandwidth edit depends on
                // whether the fixed button is set at this moment.
                EnableBandwidth();
                break;
            case kSysDistributionCombo:
                if (control.value >= 0) record_.distribution = control.value;
                break;
            case kSysModelCombo:
                if (control.value >= 0) ModelChanged(control.value);
                break;
            case kSysTermList:
                // The value is stored unchecked: BuildRestrictionChoices tests its range, and
                // BuildTermList brings it back inside the list.
                selectedTerm_ = control.value;
                if (record_.methodChoice == kChoiceArch) BuildRestrictionChoices();
                break;
            case kSysRestrictionCombo:
                if (control.value >= 0 && selectedTerm_ >= 0) {
                    // The list leaves out choice 0, so its index lies one below the choice.
                    // Picking the third entry gives the value 2 and stores choice 3.
                    record_.terms.SetTermKindChoice(selectedTerm_, control.value + 1);
                    // The list comes first because it may move the selection, which the
                    // restriction choices are then built for.
                    BuildTermList();
                    BuildRestrictionChoices();
                }
                break;
            default: break;
        }
    }

    bool TimerRunning() const { return timerRunning_; }
    // A tick: the orders re-read, the timer started again.
    void Tick() {
        // A tick that arrives after the timer was stopped is dropped and does not start it again.
        if (!timerRunning_) return;
        ReReadOrders();
        StartTimer();
    }

private:
    // The timer is only this flag; the ticks themselves come from the caller of Tick.
    void StartTimer() { timerRunning_ = true; }

    // Does nothing when no order edit is pending, so it can be called on each change and on
    // leaving the page. Otherwise it applies the texts and stops the timer until an order edit
    // changes again.
    void LeaveOrderEdit() {
        if (!focusedEdit_) return;
        focusedEdit_ = 0;
        ReReadOrders();
        timerRunning_ = false;
    }

    void ReReadOrders() {
        // Passing true reads from the control into the record, here for the four order edits
        // without the rest of the page.
        ExchangeEditText(*this, true, kSysArchOrderEdit, record_.archOrder, sizeof record_.archOrder);
        ExchangeEditText(*this, true, kSysTarchOrderEdit, record_.tarchOrder, sizeof record_.tarchOrder);
        ExchangeEditText(*this, true, kSysGarchOrderEdit, record_.garchOrder, sizeof record_.garchOrder);
        ExchangeEditText(*this, true, kSysRegressorsEdit, record_.varianceRegressors, sizeof record_.varianceRegressors);
        // Parses the texts just read, so it must follow the four exchanges. It may also rewrite
        // the order texts, which is why they go back to their edits afterwards.
        const bool changed = ReadArchOrders(record_);
        // An order that was too large reads "9" in its edit.
        SetControlText(kSysArchOrderEdit, record_.archOrder);
        SetControlText(kSysTarchOrderEdit, record_.tarchOrder);
        SetControlText(kSysGarchOrderEdit, record_.garchOrder);
        // The lists are rebuilt only when the orders changed, so ticks without new input leave
        // them alone.
        if (changed) {
            BuildTermList();
            BuildRestrictionChoices();
        }
    }

    bool IsArch() const { return record_.methodChoice == kChoiceArch; }

    void MethodChanged() {
        const int choice = record_.methodChoice;
        const bool arch = IsArch();
        // Visibility is set in both directions on each call, so the method can change either way
        // without knowing which one was shown before.
        for (int id : kArchControls) ShowControl(id, arch ? kShowNormal : kShowHide);
        ShowControl(kSysHacGroup, arch ? kShowHide : kShowNormal);
        for (int id : kSettingsControls) ShowControl(id, arch ? kShowHide : kShowNormal);
        if (arch) {
            BuildTermList();
            BuildRestrictionChoices();
        } else {
            const bool gmm = choice == kChoiceGmmWhite || choice == kChoiceGmmHac;
            // The lagged regressors go with the methods that use instruments: the two-stage and
            // three-stage methods and both GMM forms. Choice 5 enables this box but not the
            // identity weighting, while choice 7 enables both.
            EnableControl(kSysLaggedRegressorsCheck,
                          gmm || choice == kChoiceTSLS || choice == kChoiceWTSLS || choice == kChoice3SLS);
            EnableControl(kSysIdentityCheck, gmm);
            for (int id : kHacControls) EnableControl(id, choice == kChoiceGmmHac);
            // Must come after the loop: 776 and 777 are among the HAC controls just enabled, and
            // this call disables them again unless the bandwidth is fixed.
            EnableBandwidth();
        }
        for (int id : kAlwaysHidden) ShowControl(id, kShowHide);
    }

    void EnableBandwidth() {
        // Both conditions are needed, because the fixed button may stay set while another method
        // is chosen.
        const bool on = record_.methodChoice == kChoiceGmmHac && Control(kSysFixedRadio).value != 0;
        for (int id : {776, 777, static_cast<int>(kSysBandwidthEdit)}) EnableControl(id, on);
    }

    // The sorted terms as the list's entries, the selection kept inside.
    void BuildTermList() {
        MVArchOptions& terms = record_.terms;
        // Called for its effect on the terms and not for a text; it comes before the names are
        // read so that they appear in sorted order.
        terms.SummaryText();
        std::vector<std::string> items;
        for (int k = 0; k < terms.TermCount(); ++k) items.push_back(terms.ExogNameAt(k));
        SetControlItems(kSysTermList, items);
        // Returns before the clamp, whose upper bound would be -1 here and so lie below its lower
        // bound, which std::clamp does not allow.
        if (items.empty()) {
            selectedTerm_ = -1;
            return;
        }
        // Keeps the selection when it still fits. With three entries left, a selection of 4
        // becomes 2, and a selection of -1 from an empty list becomes 0.
        selectedTerm_ = std::clamp(selectedTerm_, 0, static_cast<int>(items.size()) - 1);
        SetControlValue(kSysTermList, selectedTerm_);
    }

    void BuildRestrictionChoices() {
        MVArchOptions& terms = record_.terms;
        const int term = selectedTerm_;
        // Without a valid term the choices are emptied, so none from an earlier term can remain.
        if (term < 0 || term >= terms.TermCount()) {
            SetControlItems(kSysRestrictionCombo, {});
            return;
        }
        const int type = terms.types[static_cast<size_t>(term)];
        const bool lagTerm = type == MVArchOptions::kArch || type == MVArchOptions::kGarch || type == MVArchOptions::kTarch;
        // A term without a restriction gets a default by model, written into the record. Under
        // BEKK a lag term becomes diagonal and any other indefinite; under constant correlation an
        // exogenous term becomes diagonal and any other scalar; under VECH it becomes indefinite.
        // Only the selected term is treated, so the others get theirs when they are selected.
        if (terms.TermKindChoice(term) == 0) {
            int code = MVArchOptions::kIndefinite;
            if (record_.archModel == MVArchOptions::kDiagonalBekk)
                code = lagTerm ? MVArchOptions::kDiagonal : MVArchOptions::kIndefinite;
            else if (record_.archModel == MVArchOptions::kConstantCorrelation)
                code = type == MVArchOptions::kExogenous ? MVArchOptions::kDiagonal : MVArchOptions::kScalar;
            terms.SetKindCode(term, code);
        }
        std::vector<std::string> items;
        const int count = terms.ChoiceCount(term, true);
        // Choice 0, no restriction chosen yet, is left out. A count of 5 therefore gives choices 1
        // to 4 at the list positions 0 to 3, and the selection below subtracts 1 to match.
        for (int c = 1; c < count; ++c) items.push_back(terms.KindName(c, term));
        SetControlItems(kSysRestrictionCombo, items);
        SetControlValue(kSysRestrictionCombo, terms.TermKindChoice(term) - 1);
        const bool restricted = type == MVArchOptions::kConstant || type == MVArchOptions::kExogenous;
        // The diagonal VECH model lets the restriction of every term be chosen; the other models
        // do so here only for constant and exogenous terms.
        const bool enable = record_.archModel == MVArchOptions::kDiagonalVech || restricted;
        EnableControl(kSysRestrictionCombo, enable);
        EnableControl(kSysRestrictionLabel, enable);
    }

    void ModelChanged(int model) {
        MVArchOptions& terms = record_.terms;
        const int ccc = MVArchOptions::kConstantCorrelation;
        // True only when the change enters or leaves constant correlation, so going from VECH to
        // BEKK keeps the kinds. It compares with the old model and must be worked out before
        // archModel is overwritten.
        const bool cccSwitch = (model == ccc) != (record_.archModel == ccc);
        record_.archModel = model;
        // The model is held both in the record and in its terms, and the two must agree.
        terms.model = static_cast<uint32_t>(model);
        // Exogenous terms become diagonal on entering constant correlation and factor on leaving
        // it. This replaces the kind the user had picked for them; terms of other types keep
        // theirs.
        if (cccSwitch)
            for (int t = 0; t < terms.TermCount(); ++t)
                if (terms.types[static_cast<size_t>(t)] == MVArchOptions::kExogenous)
                    terms.SetKindCode(t, model == ccc ? MVArchOptions::kDiagonal : MVArchOptions::kFactor);
        // Runs after the kinds are reset, so the list and the choices show the new ones.
        RefreshTermControls();
    }

    void RefreshTermControls() {
        EnableControl(kSysTarchOrderEdit, 1);
        EnableControl(kSysTarchLabel, 1);
        BuildTermList();
        BuildRestrictionChoices();
        const MVArchOptions& terms = record_.terms;
        // With no terms there is no type to judge by, and the enabling stays as
        // BuildRestrictionChoices left it.
        if (selectedTerm_ < 0 || selectedTerm_ >= terms.TermCount()) return;
        const int type = terms.types[static_cast<size_t>(selectedTerm_)];
        // Follows BuildRestrictionChoices and so has the last word on enabling for this model:
        // ARCH and GARCH terms are locked, the other types open. For BEKK neither branch applies
        // and the earlier setting stands.
        if (record_.archModel == MVArchOptions::kConstantCorrelation) {
            const bool on = type != MVArchOptions::kArch && type != MVArchOptions::kGarch;
            EnableControl(kSysRestrictionCombo, on);
            EnableControl(kSysRestrictionLabel, on);
        } else if (record_.archModel == MVArchOptions::kDiagonalVech) {
            EnableControl(kSysRestrictionCombo, 1);
            EnableControl(kSysRestrictionLabel, 1);
        }
    }

    SysEstimationDialogData& record_;
    // The id of the order edit with text not yet applied, or 0 for none.
    int focusedEdit_ = 0;
    // Index into the sorted terms, or -1 when there are none.
    int selectedTerm_ = 0;
    bool timerRunning_ = false;
};

class SysTabItrPage : public TPropertyPage {
public:
    SysTabItrPage(TPropertySheet* sheet, SysEstimationDialogData& record)
        : TPropertyPage(sheet, kIterationTemplate), record_(record) {}

    // The starting and presample lists are not exchanged here; OnControlChanged stores them when
    // either changes.
    bool DoDataExchange(bool save) override {
        SysEstimationDialogData& r = record_;
        EqOptionsTran& it = r.iteration;
        ExchangeCheck(*this, save, kSysConvergeRadio, r.iterateToConvergence);
        ExchangeCheck(*this, save, kSysSimultaneousRadio, r.simultaneous);
        ExchangeCheck(*this, save, kSysSequentialRadio, r.sequential);
        ExchangeCheck(*this, save, kSysUpdateOnceRadio, r.updateOnce);
        ExchangeEditString(*this, save, kSysMaxIterationsEdit, it.maxIterationsText, 16);
        ExchangeEditString(*this, save, kSysConvergenceEdit, it.convergenceText, 16);
        ExchangeFlag(*this, save, kSysDisplayCheck, it.display);
        ExchangeFlag(*this, save, kSysMarquardtRadio, it.marquardt);
        ExchangeFlag(*this, save, kSysBhhhRadio, it.bhhh);
        ExchangeFlag(*this, save, kSysAccuracyRadio, it.accurate);
        ExchangeFlag(*this, save, kSysSpeedRadio, it.fast);
        ExchangeFlag(*this, save, kSysNumericCheck, it.numericOnly);
        ExchangeEditText(*this, save, kSysCoefNameEdit, r.coefName, sizeof r.coefName);
        ExchangeCheck(*this, save, kSysBollerslevCheck, r.bollerslevWooldridge);
        return true;
    }

    int OnInitDialog() override {
        const int result = TPropertyPage::OnInitDialog();
        SetControlItems(kSysStartingList, {"Ostrel Supplied", "User Supplied "});
        // The record can hold 2, but the list has two entries, so 2 is shown as entry 1.
        SetControlValue(kSysStartingList, std::min(record_.startingChoice, 1));
        std::vector<std::string> presample = {"Unconditional (parameter = 1)"};
        // The entry at index k reads 0.(10 - k): index 1 gives 0.9, index 3 gives 0.7 and index 9
        // gives 0.1. Index 0 is the unconditional form, so the presample choice is the list index
        // itself.
        for (int k = 1; k <= 9; ++k) presample.push_back("Backcast parameter = 0." + std::to_string(10 - k));
        SetControlItems(kSysPresampleList, presample);
        SetControlValue(kSysPresampleList, record_.presampleChoice);
        return result;
    }

    // The method, weighting and distribution can change on the other page between visits, so all
    // that depends on them is worked out again at each activation and not just once at opening.
    bool OnSetActive() override {
        const int choice = record_.methodChoice;
        const bool gmm = choice == kChoiceGmmWhite || choice == kChoiceGmmHac;
        // GMM iterates only when its weights are estimated; with identity weighting there is
        // nothing to update. Ordinary and two-stage least squares are in neither group, so for
        // choices 0 and 3 both groups are disabled.
        const bool iterates = choice == kChoiceWLS || choice == kChoiceWTSLS || choice == kChoiceSUR ||
                              choice == kChoice3SLS || (gmm && !record_.identityWeighting);
        for (int id : kIterationGroup) EnableControl(id, iterates);
        const bool optimises = choice == kChoiceFIML || choice == kChoiceArch;
        for (int id : kOptimisationGroup) EnableControl(id, optimises);
        const bool arch = choice == kChoiceArch;
        for (int id : kArchOptions) ShowControl(id, arch ? kShowNormal : kShowHide);
        for (int id : kIterationGroup) ShowControl(id, arch ? kShowHide : kShowNormal);
        // Distribution 1 is Student's t, for which this option is switched off. The field is
        // cleared before the exchange so that the box is shown cleared, and the box is then
        // enabled for the normal distribution alone.
        if (record_.distribution == 1) record_.bollerslevWooldridge = 0;
        DoDataExchange(false);
        EnableControl(kSysBollerslevCheck, record_.distribution == 0);
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        switch (control.id) {
            case kSysStartingList: case kSysPresampleList: {
                // Either list stores both choices; a FLEXM start stays as
                // it was while the list shows the user-supplied entry.
                const int start = Control(kSysStartingList).value;
                // With 2 stored and entry 1 shown, a change of the presample list leaves the 2 in
                // place. Choosing entry 0 stores 0, and choosing entry 1 after that stores 1.
                if (start >= 0 && !(start == 1 && record_.startingChoice == 2)) record_.startingChoice = start;
                const int presample = Control(kSysPresampleList).value;
                if (presample >= 0) record_.presampleChoice = presample;
                break;
            }
            case kSysConvergeRadio: case kSysSimultaneousRadio: case kSysSequentialRadio: case kSysUpdateOnceRadio:
                // Clears the rival buttons in the controls only; the record receives the group
                // through DoDataExchange.
                if (control.value)
                    KeepOneOf(*this, control.id,
                              {kSysConvergeRadio, kSysSimultaneousRadio, kSysSequentialRadio, kSysUpdateOnceRadio});
                break;
            case kSysMarquardtRadio: case kSysBhhhRadio:
                if (control.value) KeepOneOf(*this, control.id, {kSysMarquardtRadio, kSysBhhhRadio});
                break;
            case kSysAccuracyRadio: case kSysSpeedRadio:
                if (control.value) KeepOneOf(*this, control.id, {kSysAccuracyRadio, kSysSpeedRadio});
                break;
            default: break;
        }
    }

private:
    SysEstimationDialogData& record_;
};

class SysTabSheet : public TPropertySheet {
public:
    SysTabSheet(TBaseWindow* owner, SysEstimationDialogData& record) : TPropertySheet(owner, kSheetCaption) {
        SetNoApplyButton(true);
        // The estimation page must stay first, because EstimationPage looks for it at index 0.
        AddPage(new SysTabEstPage(this, record));
        AddPage(new SysTabItrPage(this, record));
    }
};

SysTabEstPage* EstimationPage(TPropertySheet& sheet) {
    // Gives null for a sheet without pages or with another kind of first page, and both timer
    // functions accept that.
    return sheet.PageCount() > 0 ? dynamic_cast<SysTabEstPage*>(sheet.Page(0)) : nullptr;
}

}  // namespace

// The pages refer to the record, so it must outlive the sheet returned. The system serves only to
// find the owner window.
std::unique_ptr<TPropertySheet> MakeSystemEstimationSheet(SysEstimationDialogData& record, System& system) {
    TBaseWindow* owner = TheWindowRegistry().FindObjectWindow(nullptr, &system, 1);
    return std::make_unique<SysTabSheet>(owner, record);
}

int RunSystemEstimationDialog(SysEstimationDialogData& record, System& system) {
    // An error already pending counts as a cancel, and no sheet is built.
    if (ErrorPending()) return kIdCancel;
    std::unique_ptr<TPropertySheet> sheet = MakeSystemEstimationSheet(record, system);
    return sheet->DoModal();
}

bool SystemSheetTimerRunning(TPropertySheet& sheet) {
    SysTabEstPage* page = EstimationPage(sheet);
    return page && page->TimerRunning();
}

void TickSystemSheetTimer(TPropertySheet& sheet) {
    if (SysTabEstPage* page = EstimationPage(sheet)) page->Tick();
}

namespace {

int RunSystemEstimationSheetOfRecord(SysEstimationDialogData& record) {
    // The system is dereferenced on the next line, so the record must carry one.
    assert(record.system && "the sheet estimates a system");
    return RunSystemEstimationDialog(record, *record.system);
}

int RunMakeSystemDialogOfRecord(MakeSystemDialogRecord& record) {
    return RunMakeSystemDialog(record.settings, record.groupMode);
}

}  // namespace

void RegisterSystemDialogsWithTheKit() {
    // The caption is also the key of the runner, so one constant keeps the two equal.
    RegisterSheetRunner(kSheetCaption, TypedRunner<SysEstimationDialogData, RunSystemEstimationSheetOfRecord>);
    RegisterDialogRunner("POOL_TOSYS", TypedRunner<MakeSystemDialogRecord, RunMakeSystemDialogOfRecord>);
}
