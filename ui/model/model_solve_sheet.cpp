// The "Model Solution" sheet: five pages over one SolvePageData, read back
// into the model's options by the model on OK. The first page also sets
// the model's active and alternate scenarios (the model puts the scenarios
// back on Cancel).
#include "ui/model/model_solve_sheet.h"

#include <string>
#include <vector>

#include <strings.h>

#include "core/text/current_error.h"
#include "model/model.h"
#include "model/model_dialogs.h"
#include "core/text/text_case.h"
#include "model/scenario.h"
#include "model/solve_page_data.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/message_box.h"
#include "ui/kit/property_sheet.h"
#include "ui/estimation/var_spec_dialog.h"

namespace {

// Radio buttons of one group: the one the user set clears the others.
bool ClearOthers(TDialog& page, const DialogControl& control, std::initializer_list<int> group) {
    // A control outside the group, or one just cleared, changes nothing. A page can therefore call
    // this for several groups in a row with the same control, and clearing a radio does not clear
    // its neighbours.
    bool member = false;
    for (int id : group) member = member || id == control.id;
    if (!member || !control.value) return false;
    for (int id : group)
        if (id != control.id) page.SetControlValue(id, 0);
    return true;
}

using SolvePage = SharedRecordPage<SolvePageData>;

// The check boxes and the sample go into the shared record, but the two scenario combo boxes write
// straight to the model's scenario list. The combo rows are the model's scenario positions, with
// row 0 standing for the actuals.
class SolveCharPage : public SolvePage {
public:
    SolveCharPage(TPropertySheet* sheet, SolvePageData& record, Model& model)
        : SolvePage(sheet, "Mod_SolveSpec", record), model_(model) {}

    int OnInitDialog() override {
        // The names have to be in the combo boxes before the base class sets up the page, so that
        // a selected position has a row to refer to.
        FillScenarios();
        return SolvePage::OnInitDialog();
    }
    // The scenario sheet, on the list (828) or on the active (2250) or
    // alternate (2251) scenario's pages; the combo boxes then show what it
    // left.
    bool OnCommand(int id) override {
        // The modes are those RunSolveSheet takes: 0 adds the scenario list page, 1 edits the
        // active scenario and 2 the alternate one. Any other button gives -1 and goes to the base
        // class.
        const int mode = id == kSolveScenariosButton ? 0 : id == kSolveEditActiveButton ? 1
                         : id == kSolveEditAlternateButton ? 2 : -1;
        if (mode < 0) return SolvePage::OnCommand(id);
        model_.RunSolveSheet(mode, false);
        // The error is cleared once shown, so that a later operation does not report it again.
        if (ErrorPending()) {
            ShowError(nullptr);
            ClearError();
        }
        // The scenario sheet can create, delete and rename scenarios, which shifts positions and
        // changes names. Both lists are therefore rebuilt before the selections are looked up
        // again.
        FillScenarios();
        SetControlValue(kSolveActiveCombo, model_.scenarios.IndexOf(model_.scenarios.active));
        SetControlValue(kSolveAlternateCombo, model_.scenarios.IndexOf(model_.scenarios.alternate));
        // The labels and warnings depend on the two combo boxes, so they are refreshed after the
        // selections.
        UpdateControls();
        return true;
    }
    bool DoDataExchange(bool save) override {
        ExchangeCheck(*this, save, kSolveDeterministicRadio, record_.deterministic);
        ExchangeCheck(*this, save, kSolveStochasticRadio, record_.stochastic);
        ExchangeCheck(*this, save, kSolveStructuralCheck, record_.structural);
        ExchangeCheck(*this, save, kSolveDynamicRadio, record_.dynamic);
        ExchangeCheck(*this, save, kSolveStaticRadio, record_.staticSolution);
        ExchangeCheck(*this, save, kSolveFitRadio, record_.fit);
        // The nine check boxes have consecutive ids, so box kSolveTrackFirstCheck + k belongs to
        // track[k]. Renumbering one of them would break the pairing.
        for (int k = 0; k < 9; ++k) ExchangeCheck(*this, save, kSolveTrackFirstCheck + k, record_.track[k]);
        ExchangeEditString(*this, save, kSolveSampleEdit, record_.solveSample, 512);
        if (save) {
            // When no scenario is found at the chosen row, the model keeps the one it has.
            if (Scenario* chosen = model_.scenarios.At(Control(kSolveActiveCombo).value)) model_.scenarios.active = chosen;
            if (Scenario* chosen = model_.scenarios.At(Control(kSolveAlternateCombo).value))
                model_.scenarios.alternate = chosen;
        } else {
            SetControlValue(kSolveActiveCombo, model_.scenarios.IndexOf(model_.scenarios.active));
            SetControlValue(kSolveAlternateCombo, model_.scenarios.IndexOf(model_.scenarios.alternate));
        }
        return true;
    }
    // The refusal is tested before ClearOthers runs. A refused stochastic choice thus returns
    // while the deterministic radio is still as it was, and the group does not end up with nothing
    // set.
    void OnControlChanged(const DialogControl& control) override {
        const bool activeIsActuals = Control(kSolveActiveCombo).value == 0;
        // Actuals cannot be the result of a stochastic solve: the choice
        // that would make it so is taken back.
        if ((control.id == kSolveStochasticRadio && control.value && activeIsActuals) ||
            (control.id == kSolveActiveCombo && activeIsActuals && Control(kSolveStochasticRadio).value)) {
            // The control that was just changed is the one put back. For the combo box that is the
            // model's active scenario, which this page changes only on saving. If the model holds
            // row 2 and the user picks row 3 and then row 0, the box returns to row 2.
            if (control.id == kSolveStochasticRadio) SetControlValue(kSolveStochasticRadio, 0);
            else SetControlValue(kSolveActiveCombo, model_.scenarios.IndexOf(model_.scenarios.active));
            SetError(kErrorStochasticActuals);
            ShowError(nullptr);
            ClearError();
            UpdateControls();
            return;
        }
        // Two independent groups: the kind of solution and its dynamics. A control belongs to one
        // of them at most, so at least one of the two calls does nothing.
        ClearOthers(*this, control, {kSolveDeterministicRadio, kSolveStochasticRadio});
        ClearOthers(*this, control, {kSolveDynamicRadio, kSolveStaticRadio, kSolveFitRadio});
        UpdateControls();
    }
    // Everything here is worked out from the controls and not from the record, so it can follow
    // changes that have not been saved yet.
    void UpdateControls() override {
        const bool stochastic = Control(kSolveStochasticRadio).value != 0;
        // Boxes 1, 2, 4 and 5 apply only to a stochastic solve. Boxes 0 and 3 are left as they
        // are, and 6 to 8 are hidden below although DoDataExchange still covers them.
        for (int k : {1, 2, 4, 5}) EnableControl(kSolveTrackFirstCheck + k, stochastic ? 1 : 0);
        EnableControl(kSolveStructuralCheck, stochastic ? 0 : 1);
        for (int k = 6; k < 9; ++k) ShowControl(kSolveTrackFirstCheck + k, kShowHide);
        const bool activeIsActuals = Control(kSolveActiveCombo).value == 0;
        const bool alternateIsActuals = Control(kSolveAlternateCombo).value == 0;
        // With a stochastic solve and row 0 as the alternate, the check box changes its meaning:
        // the actuals are not solved for but treated as non-stochastic.
        SetControlText(kSolveAlternateLabel, stochastic && alternateIsActuals ? "Treat Actuals as non-stochastic"
                                                                              : "Solve for Alternate along with Active");
        // The deviation label is blank for a deterministic solve, and otherwise names what is
        // subtracted from the active solution.
        SetControlText(kSolveDeviationLabel, !stochastic         ? ""
                                             : alternateIsActuals ? "and calc deviations (Active-Actuals)"
                                                                  : "and calc deviations (Active-Alternate)");
        ShowControl(kSolveActualsWarning, activeIsActuals ? kShowShow : kShowHide);
        // The alternate's warning is shown only for a deterministic solve, because the stochastic
        // case is already covered by the wording of the label above.
        ShowControl(kSolveAlternateActualsWarning, !stochastic && alternateIsActuals ? kShowShow : kShowHide);
    }

private:
    // No scenario is left out, so the row in either combo box equals the position that At and
    // IndexOf work with.
    void FillScenarios() {
        std::vector<std::string> names;
        for (int i = 0; i < model_.scenarios.Count(); ++i) names.push_back(model_.scenarios.At(i)->name);
        SetControlItems(kSolveActiveCombo, names);
        SetControlItems(kSolveAlternateCombo, names);
    }

    Model& model_;
};

// The method chosen here, normal draws or bootstrap, decides how the other fields of the page are
// labelled. The fields themselves are the same ones in the record for both methods.
class SolveStochasticPage : public SolvePage {
public:
    SolveStochasticPage(TPropertySheet* sheet, SolvePageData& record) : SolvePage(sheet, "Mod_SolveStochastic", record) {}
    int OnInitDialog() override {
        SetControlItems(kSolveMethodCombo, {"Normal random numbers", "Bootstrap"});
        return SolvePage::OnInitDialog();
    }
    bool DoDataExchange(bool save) override {
        // Bootstrap is row 1. Any other value, no selection included, is saved as normal random
        // numbers.
        if (save) record_.bootstrap = Control(kSolveMethodCombo).value == 1 ? 1 : 0;
        else SetControlValue(kSolveMethodCombo, record_.bootstrap ? 1 : 0);
        ExchangeEditString(*this, save, kSolveRepetitionsEdit, record_.repetitions, 0);
        ExchangeEditString(*this, save, kSolveFailureEdit, record_.failurePercent, 0);
        ExchangeEditString(*this, save, kSolveConfidenceEdit, record_.confidence, 0);
        // Each radio has a field of its own, and the two stay exclusive only because
        // OnControlChanged clears the other one.
        ExchangeCheck(*this, save, kSolveFullSampleRadio, record_.fullSampleQuantiles);
        ExchangeCheck(*this, save, kSolveSolveSampleRadio, record_.solveSampleQuantiles);
        ExchangeEditString(*this, save, kSolveInnovationSampleEdit, record_.innovationSample, 512);
        ExchangeCheck(*this, save, kSolveDiagonalCheck, record_.diagonalCovariance);
        ExchangeEditString(*this, save, kSolveMultiplierEdit, record_.multiplier, 0);
        ExchangeCheck(*this, save, kSolveScaleCheck, record_.scaleToInnovationSD);
        ExchangeCheck(*this, save, kSolveCoefficientCheck, record_.coefficientUncertainty);
        ExchangeEditString(*this, save, kSolveRepetitionPageEdit, record_.repetitionPage, 18);
        ExchangeCheck(*this, save, kSolveReplacePageCheck, record_.replacePage);
        return true;
    }
    void OnControlChanged(const DialogControl& control) override {
        ClearOthers(*this, control, {kSolveFullSampleRadio, kSolveSolveSampleRadio});
        // The method combo box is in no radio group, so the refresh runs for every change and not
        // just for the radios.
        UpdateControls();
    }
    // The labels say what the draws are made from.
    void UpdateControls() override {
        const bool bootstrap = Control(kSolveMethodCombo).value == 1;
        SetControlText(kSolveSampleLabel, bootstrap ? "Bootstrap residual draw sample:" : "Covariance estimation sample:");
        SetControlText(kSolveDiagonalLabel, bootstrap ? "Diagonal covariance matrix - draw resid independently for each eqn"
                                                      : "Diagonal covariance matrix - no cross equation correlation");
        SetControlText(kSolveMultiplierLabel, bootstrap ? "Multiply bootstrap resids by:" : "Multiply covariance matrix by:");
        // Scaling to the innovations' standard deviation is offered for normal draws only.
        // Disabling the box does not clear its value.
        EnableControl(kSolveScaleCheck, bootstrap ? 0 : 1);
    }
};

// The list of tracked variables is exchanged whichever radio is set, so choosing all variables
// does not discard names already typed.
class SolveOutputPage : public SolvePage {
public:
    SolveOutputPage(TPropertySheet* sheet, SolvePageData& record) : SolvePage(sheet, "Mod_SolveOutput", record) {}
    bool DoDataExchange(bool save) override {
        ExchangeCheck(*this, save, kSolveTrackAllRadio, record_.trackAll);
        ExchangeCheck(*this, save, kSolveTrackListedRadio, record_.trackListed);
        ExchangeEditString(*this, save, kSolveTrackedEdit, record_.trackedList, 48000);
        return true;
    }
    void OnControlChanged(const DialogControl& control) override {
        ClearOthers(*this, control, {kSolveTrackAllRadio, kSolveTrackListedRadio});
    }
};

// The list of traced variables and the detailed messages are independent choices, so the page
// needs no handling of changes.
class SolveTracePage : public SolvePage {
public:
    SolveTracePage(TPropertySheet* sheet, SolvePageData& record) : SolvePage(sheet, "Mod_SolveTrace", record) {}
    bool DoDataExchange(bool save) override {
        ExchangeCheck(*this, save, kSolveDetailedCheck, record_.detailedMessages);
        ExchangeEditString(*this, save, kSolveTracedEdit, record_.tracedList, 16000);
        return true;
    }
};

// Two combo boxes choose the solver and the terminal condition, and their row numbers are stored
// in different ways: the solver's as it is, the terminal condition's plus one.
class SolveMethodPage : public SolvePage {
public:
    SolveMethodPage(TPropertySheet* sheet, SolvePageData& record) : SolvePage(sheet, "Mod_SolveMethod", record) {}
    int OnInitDialog() override {
        // The row is the stored solver number: 0 for Gauss-Seidel, 1 for Newton, 2 for Broyden.
        // UpdateControls relies on Gauss-Seidel being first.
        SetControlItems(kSolveSolverCombo, {"Gauss-Seidel", "Newton", "Broyden"});
        SetControlItems(kSolveTerminalCombo, {"Constant levels", "Constant difference", "Constant growth rate"});
        return SolvePage::OnInitDialog();
    }
    bool DoDataExchange(bool save) override {
        if (save) {
            const int solver = Control(kSolveSolverCombo).value;
            if (solver >= 0) record_.solver = solver;
            const int terminal = Control(kSolveTerminalCombo).value;
            // "Constant growth rate" is row 2 and is stored as 3. A stored 0 is shown as row -1,
            // which is no selection, and saving that leaves the 0 in place, so opening the page
            // and pressing OK does not change it.
            record_.terminalCondition = terminal >= 0 ? terminal + 1 : record_.terminalCondition;
        } else {
            SetControlValue(kSolveSolverCombo, record_.solver);
            // Terminal conditions from the data show no choice.
            SetControlValue(kSolveTerminalCombo, record_.terminalCondition - 1);
        }
        ExchangeCheck(*this, save, kSolveAnalyticCheck, record_.analyticDerivatives);
        ExchangeCheck(*this, save, kSolveExtendedCheck, record_.extendedSearch);
        ExchangeCheck(*this, save, kSolveFeedbackCheck, record_.minimumFeedbackOrder);
        ExchangeEditString(*this, save, kSolveIterationsEdit, record_.iterations, 0);
        ExchangeEditString(*this, save, kSolveConvergenceEdit, record_.convergence, 0);
        ExchangeCheck(*this, save, kSolveStopOnMissingCheck, record_.stopOnMissing);
        ExchangeCheck(*this, save, kSolveFromActualsRadio, record_.startFromActuals);
        ExchangeCheck(*this, save, kSolveFromPreviousRadio, record_.previousSolution);
        ExchangeCheck(*this, save, kSolveInitExcludedCheck, record_.initExcludedFromActuals);
        ExchangeCheck(*this, save, kSolveBothDirectionsCheck, record_.bothDirections);
        // The switch and its number are kept apart, so the number is still exchanged when the
        // switch is off. The zero threshold below works the same way.
        ExchangeCheck(*this, save, kSolveDigitsCheck, record_.digitsOn);
        ExchangeEditString(*this, save, kSolveDigitsEdit, record_.digits, 0);
        ExchangeCheck(*this, save, kSolveZeroCheck, record_.zeroOn);
        ExchangeEditString(*this, save, kSolveZeroEdit, record_.zeroThreshold, 0);
        return true;
    }
    void OnControlChanged(const DialogControl& control) override {
        ClearOthers(*this, control, {kSolveFromActualsRadio, kSolveFromPreviousRadio});
        UpdateControls();
    }
    // Gauss-Seidel takes no derivatives.
    void UpdateControls() override {
        // A missing selection is -1 and leaves the box disabled too.
        EnableControl(kSolveAnalyticCheck, Control(kSolveSolverCombo).value >= 1 ? 1 : 0);
    }
};

// It only edits the string it is given. Trimming the name and renaming the scenario are left to
// the caller, ScenarioSelect::OnCommand.
class ScenarioNameDialog : public TDialog {
public:
    explicit ScenarioNameDialog(std::string* name) : TDialog(nullptr, "Mod_ScenarioName"), name_(name) {}
    bool DoDataExchange(bool save) override {
        ExchangeEditString(*this, save, kScenarioNameEdit, *name_, 0);
        return true;
    }

private:
    std::string* name_;
};

// The copy's choices: list positions of the source (Baseline or a user
// scenario) and the destination (a user scenario, or past the end a new
// one).
struct ScenarioCopyChoice {
    // Both positions count in the model's list and not in the rows of the combo boxes. Source 1 is
    // the first row offered, and the caller sets the destination before the dialog opens.
    int source = 1;
    int destination = 0;
    // Nonzero replaces the destination's contents, zero merges into them.
    int replace = 1;
    int createSeries = 1;
};

// The dialog translates between model positions and combo rows, as each of its two lists leaves
// out the first scenarios by a different number.
class ScenarioCopyDialog : public TDialog {
public:
    ScenarioCopyDialog(const Model& model, ScenarioCopyChoice* choice)
        : TDialog(nullptr, "Mod_ScenarioCopy"), model_(model), choice_(choice) {}
    int OnInitDialog() override {
        std::vector<std::string> sources, destinations;
        // With four scenarios the sources are positions 1 to 3 in rows 0 to 2. The destinations
        // are positions 2 and 3 in rows 0 and 1, and "New Scenario" in row 2 becomes position 4,
        // which equals the count.
        for (int i = 1; i < model_.scenarios.Count(); ++i) sources.push_back(model_.scenarios.At(i)->name);
        for (int i = 2; i < model_.scenarios.Count(); ++i) destinations.push_back(model_.scenarios.At(i)->name);
        destinations.push_back("New Scenario");
        SetControlItems(kScenarioCopySourceCombo, sources);
        SetControlItems(kScenarioCopyDestinationCombo, destinations);
        return TDialog::OnInitDialog();
    }
    bool DoDataExchange(bool save) override {
        ExchangeCheck(*this, save, kScenarioCopyReplaceRadio, choice_->replace);
        // The merge radio has no field of its own. It is shown as the opposite of replace and is
        // not read on saving.
        if (!save) SetControlValue(kScenarioCopyMergeRadio, choice_->replace ? 0 : 1);
        ExchangeCheck(*this, save, kScenarioCopySeriesCheck, choice_->createSeries);
        if (save) {
            // The offsets 1 and 2 have to match the loops' starting points in OnInitDialog, and
            // the loading branch below subtracts the same numbers.
            choice_->source = Control(kScenarioCopySourceCombo).value + 1;
            choice_->destination = Control(kScenarioCopyDestinationCombo).value + 2;
        } else {
            SetControlValue(kScenarioCopySourceCombo, choice_->source - 1);
            SetControlValue(kScenarioCopyDestinationCombo, choice_->destination - 2);
        }
        return true;
    }
    void OnControlChanged(const DialogControl& control) override {
        if (control.id == kScenarioCopyReplaceRadio || control.id == kScenarioCopyMergeRadio)
            if (control.value)
                SetControlValue(control.id == kScenarioCopyReplaceRadio ? kScenarioCopyMergeRadio : kScenarioCopyReplaceRadio,
                                0);
    }

private:
    const Model& model_;
    ScenarioCopyChoice* choice_;
};

// Shows the pending error of an operation of the page, if any.
// A page of the scenario sheet: it edits the active scenario, or the
// alternate one, which it looks up each time it is shown (the select page
// may have changed it).
class ScenarioPage : public TRefillingPage {
public:
    // The flag picks which of the model's two scenarios the page follows, so one page class serves
    // both.
    ScenarioPage(TPropertySheet* sheet, const char* templateName, Model& model, bool alternate)
        : TRefillingPage(sheet, templateName), model_(model), alternate_(alternate) {}

protected:
    // Ask for it afresh instead of keeping the pointer, since the select page can change, create
    // or delete scenarios between two uses. It may be null.
    Scenario* Target() const { return alternate_ ? model_.scenarios.alternate : model_.scenarios.active; }
    // False for a missing, a write-protected or a built-in scenario, so a true result also means
    // that Target can be used without a null test.
    bool Editable() const { return Target() && !Target()->writeProtected && !Target()->builtIn; }

    Model& model_;
    bool alternate_;
};

// The list's selection is the model's active scenario itself. Choosing a row changes the model at
// once, and the pages after this one then edit that scenario.
class ScenarioSelect : public ScenarioPage {
public:
    ScenarioSelect(TPropertySheet* sheet, Model& model) : ScenarioPage(sheet, "Mod_ScenarioSelect", model, false) {}
    void OnControlChanged(const DialogControl& control) override {
        ScenarioList& list = model_.scenarios;
        if (control.id == kScenarioList) {
            if (Scenario* chosen = list.At(control.value)) list.active = chosen;
        } else if (control.id == kScenarioProtectCheck) {
            // This does not ask for Editable, because a protected scenario could then never have
            // its protection taken off.
            if (list.active) list.active->writeProtected = control.value ? 1 : 0;
        }
        // A new selection or a change of protection alters which buttons apply, so the whole page
        // is filled in again.
        Refill();
    }
    bool OnCommand(int id) override {
        ScenarioList& list = model_.scenarios;
        // Taken before the command runs, as creating a scenario moves the active one.
        Scenario* selected = list.active;
        switch (id) {
        case kScenarioCreateButton: list.active = list.CreateNumbered(); break;
        case kScenarioDeleteButton:
            // The condition that enables the button is tested again here, so a command arriving by
            // another route is held to the same rule.
            if (Editable()) list.DeleteSelected(selected);
            break;
        case kScenarioRenameButton:
            if (Editable()) {
                // The dialog works on a separate string, and the scenario's name changes only
                // through RenameScenario.
                std::string name = selected->name;
                if (RunDialogOnCopy(name, [](auto* edited) { return new ScenarioNameDialog(edited); }))
                    list.RenameScenario(*selected, TrimmedBlanks(name));
            }
            break;
        case kScenarioCopyButton: {
            ScenarioCopyChoice choice;
            // With two user scenarios or more the selected one is the
            // likely destination; else a new one.
            const int at = list.IndexOf(selected);
            // Positions 0 and 1 are not destinations. With four scenarios and position 3 selected,
            // the choice is 3. With three scenarios, or with position 1 selected, it is the count,
            // which the dialog shows as "New Scenario".
            choice.destination = at >= 2 && list.Count() > 3 ? at : list.Count();
            if (RunDialogOnCopy(choice, [&](auto* edited) { return new ScenarioCopyDialog(model_, edited); }))
                model_.CopyScenario(choice.source, choice.destination, choice.replace != 0, choice.createSeries != 0);
            // The call stands outside the condition, so it runs whether the copy was made or the
            // dialog was cancelled.
            ShowPendingError();
            break;
        }
        case kScenarioApplyButton:
            // Write protection does not prevent this, as the scenario is the source here and the
            // actual series are what gets written.
            if (selected && !selected->builtIn) {
                const std::string question = "Clicking OK will copy the data contained in all " + selected->name +
                                             " override series into the Actual (non-overriden) series.";
                // The actual series are overwritten, so any answer but OK leaves them alone.
                if (ShowMsgDialog("MSG_EXCLAMATION_OC", question.c_str(), 1, 0) == kIdOk)
                    model_.ApplyOverridesToActuals(*selected);
                ShowPendingError();
            }
            break;
        // An unknown command returns here and skips the refill below.
        default: return TPropertyPage::OnCommand(id);
        }
        // Filled in again after every command handled here, cancelled ones included, because
        // names, positions and the active scenario may all have changed.
        Refill();
        return true;
    }

private:
    void Refill() override {
        std::vector<std::string> names;
        for (int i = 0; i < model_.scenarios.Count(); ++i) names.push_back(model_.scenarios.At(i)->name);
        SetControlItems(kScenarioList, names);
        SetControlValue(kScenarioList, model_.scenarios.IndexOf(model_.scenarios.active));
        // Read again from the model, because the command just run may have replaced the active
        // scenario. It may be null, hence the tests below.
        const Scenario* selected = Target();
        EnableControl(kScenarioRenameButton, Editable() ? 1 : 0);
        EnableControl(kScenarioDeleteButton, Editable() ? 1 : 0);
        EnableControl(kScenarioApplyButton, selected && !selected->builtIn ? 1 : 0);
        SetControlValue(kScenarioProtectCheck, selected && selected->writeProtected ? 1 : 0);
    }
};

// The text is stored in the scenario while the user types, so nothing waits for OK or for a change
// of page.
class ScenarioOverride : public ScenarioPage {
public:
    ScenarioOverride(TPropertySheet* sheet, Model& model, bool alternate)
        : ScenarioPage(sheet, "Mod_ScenarioOverride", model, alternate) {}
    void OnControlChanged(const DialogControl& control) override {
        // Text past 16383 characters is dropped before the rest is stored in upper case. Editable
        // comes before Target is used and so covers a null one.
        if (control.id == kScenarioOverridesEdit && Editable())
            Target()->overrides = UpperAscii(control.text.substr(0, 16383));
    }

private:
    void Refill() override {
        const Scenario* target = Target();
        if (!target) return;
        SetControlText(kScenarioGroupBox,
                       "Overrides for " + target->name + " (exogenous && add factor overrides from default)");
        SetControlText(kScenarioOverridesEdit, target->overrides);
        EnableControl(kScenarioOverridesEdit, Editable() ? 1 : 0);
    }
};

// Unlike the overrides, the excludes follow write protection alone and not Editable, so the same
// test has to be used both in storing and in enabling the controls.
class ScenarioExclude : public ScenarioPage {
public:
    ScenarioExclude(TPropertySheet* sheet, Model& model, bool alternate)
        : ScenarioPage(sheet, "Mod_ScenarioExclude", model, alternate) {}
    void OnControlChanged(const DialogControl& control) override {
        Scenario* target = Target();
        // Built-in scenarios may have excludes; only protection refuses them.
        if (!target || target->writeProtected) return;
        // Each change is stored at once, with the same length limit and upper case as the
        // overrides.
        if (control.id == kScenarioExcludesEdit) target->excludes = UpperAscii(control.text.substr(0, 16383));
        if (control.id == kScenarioWhereActualsCheck) target->excludeWhereActuals = control.value ? 1 : 0;
    }

private:
    void Refill() override {
        const Scenario* target = Target();
        if (!target) return;
        SetControlText(kScenarioGroupBox, "Excludes for " + target->name + " (endogenous variables treated as exogenous)");
        SetControlText(kScenarioExcludesEdit, target->excludes);
        SetControlValue(kScenarioWhereActualsCheck, target->excludeWhereActuals);
        // Worked out from the protection directly, since Editable would also lock the built-in
        // scenarios.
        const int enabled = target->writeProtected ? 0 : 1;
        EnableControl(kScenarioExcludesEdit, enabled);
        EnableControl(kScenarioWhereActualsCheck, enabled);
    }
};

// Unlike the other scenario pages, this one does not store the text while it is typed, as a
// half-typed suffix might not be valid. Typing only updates the examples, and Commit stores the
// suffix.
class ScenarioAlias : public ScenarioPage {
public:
    ScenarioAlias(TPropertySheet* sheet, Model& model, bool alternate)
        : ScenarioPage(sheet, "Mod_ScenarioAlias", model, alternate) {}
    // The suffix is taken whenever the page is left, OK included; an
    // invalid one is said at once and the old one stays.
    bool OnKillActive() override {
        Commit();
        // The page lets itself be left even when the suffix was refused.
        return true;
    }
    bool OnSetActive() override {
        Commit();
        return ScenarioPage::OnSetActive();
    }
    void OnControlChanged(const DialogControl& control) override {
        if (control.id == kScenarioAliasEdit) ShowExamples(control.text);
    }

private:
    void Commit() {
        Scenario* target = Target();
        // Nothing is stored when there is no scenario, when the edit control does not exist, or
        // when it is disabled because the scenario is built in or protected.
        if (!target || !HasControl(kScenarioAliasEdit) || !Control(kScenarioAliasEdit).enabled) return;
        // Blanks are trimmed before the cut, so they do not use up the 31 characters.
        std::string text = TrimmedBlanks(ControlText(kScenarioAliasEdit)).substr(0, 31);
        // An emptied field counts as no change and is not reported as an error.
        if (text.empty() || text == target->aliasSuffix) return;
        // An unchanged suffix has already returned above, so only a new one is validated.
        if (ValidateAliasSuffix(text, true)) {
            target->aliasSuffix = text;
        } else if (!target->builtIn) {
            SetErrorWithChars(kErrorIllegalScenarioAlias, "", text.c_str());
            ShowError(nullptr);
            ClearError();
        }
    }
    void ShowExamples(const std::string& suffix) {
        // The suffix "_1" gives *_1, *_1M, *_1S, *_1H, *_1L and *_1 again. The six labels have
        // consecutive ids, so a new letter needs a new id in step with it and a higher loop limit.
        const char* const letters[] = {"", "M", "S", "H", "L", ""};
        for (int k = 0; k < 6; ++k) SetControlText(kScenarioAliasFirstExample + k, "*" + suffix + letters[k]);
    }
    void Refill() override {
        const Scenario* target = Target();
        if (!target) return;
        SetControlText(kScenarioGroupBox, "Alias specification for " + target->name);
        SetControlText(kScenarioAliasEdit, target->aliasSuffix);
        // The enabled state set here is also what Commit tests, so a scenario that cannot be
        // edited never has its suffix stored.
        EnableControl(kScenarioAliasEdit, Editable() ? 1 : 0);
        // Setting out the stored suffix replaces examples left from text that was refused.
        ShowExamples(target->aliasSuffix);
    }
};

// The sheet asked for tells the solve's from the scenarios'.
int RunSolveSheet(const char* name, SolveSheetRecord& record) {
    assert(record.model && record.data && "the sheet edits a model's solve settings");
    Model& model = *record.model;
    SolvePageData& data = *record.data;
    const int mode = record.mode;
    // Case is ignored, and any name other than "Model Solution" opens the scenario sheet.
    if (strcasecmp(name, "Model Solution") != 0) {
        TPropertySheet sheet(nullptr, "Scenario Specification");
        // Modes 0 and 1 both edit the active scenario, and 2 the alternate one.
        const bool alternate = mode > 1;
        // Only mode 0 offers the list, so with modes 1 and 2 the user cannot switch to another
        // scenario from within the sheet.
        if (mode == 0) sheet.AddPage(new ScenarioSelect(&sheet, model));
        sheet.AddPage(new ScenarioOverride(&sheet, model, alternate));
        sheet.AddPage(new ScenarioExclude(&sheet, model, alternate));
        sheet.AddPage(new ScenarioAlias(&sheet, model, alternate));
        // The scenario pages write to the model as they go, so this result reports how the sheet
        // was closed and does not itself undo anything.
        return sheet.DoModal() == kIdOk ? kDialogOk : kDialogCancel;
    }
    TPropertySheet sheet(nullptr, "Model Solution");
    // The five pages share one data record. Only this first page is also given the model, for its
    // scenarios.
    sheet.AddPage(new SolveCharPage(&sheet, data, model));
    sheet.AddPage(new SolveStochasticPage(&sheet, data));
    sheet.AddPage(new SolveOutputPage(&sheet, data));
    sheet.AddPage(new SolveTracePage(&sheet, data));
    sheet.AddPage(new SolveMethodPage(&sheet, data));
    return sheet.DoModal() == kIdOk ? kDialogOk : kDialogCancel;
}

}  // namespace

// One runner serves both sheets and receives the name, by which RunSolveSheet tells them apart.
// The names have to stay in step with its comparison.
void RegisterModelSolveSheetWithTheKit() {
    RegisterSheetRunner("Model Solution", NamedRunner<SolveSheetRecord, RunSolveSheet>);
    RegisterSheetRunner("Scenario Specification", NamedRunner<SolveSheetRecord, RunSolveSheet>);
}
