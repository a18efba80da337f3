// The "Model Solution" sheet: five pages over one SolvePageData, read back
// into the model's options by the model on OK. The first page also sets
// the model's active and alternate scenarios (the model puts the scenarios
// back on Cancel).
#include "ui/model_solve_sheet.h"

#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "model/model.h"
#include "model/model_dialogs.h"
#include "model/solve_page_data.h"
#include "ui/control_rows.h"
#include "ui/dialog.h"
#include "ui/property_sheet.h"
#include "ui/var_spec_dialog.h"

namespace {

using K = ControlKind;

// Registers the layouts of the five pages. Each template name must match the string the page's
// constructor passes to SolvePage, or the page asks for a layout that was not registered. A row
// gives id, kind, caption, left, top, width and height. Nothing in a row ties radio buttons into a
// group; the pages do that in OnControlChanged through ClearOthers, so a new radio button has to
// be added to the id list there too.
void RegisterTemplates() {
    {
        ControlRows add;
        // The id 0xFFFF is shared by the captions and group boxes that no page code addresses.
        // Text that a page rewrites, shows or hides has an id of its own, such as
        // kSolveAlternateLabel. A group box is only drawn around its controls by position: this
        // one spans 6 to 62 from the top, and its second radio button ends at 40 + 16 = 56.
        add(0xFFFF, K::kGroupBox, "Simulation type", 8, 6, 170, 56);
        add(kSolveDeterministicRadio, K::kRadioButton, "Deterministic", 16, 22, 150, 16);
        add(kSolveStochasticRadio, K::kRadioButton, "Stochastic", 16, 40, 150, 16);
        add(kSolveStructuralCheck, K::kCheckBox, "&Structural (ignore ARMA)", 16, 66, 160, 16);
        add(0xFFFF, K::kGroupBox, "Dynamics", 186, 6, 200, 76);
        add(kSolveDynamicRadio, K::kRadioButton, "&Dynamic solution", 194, 22, 180, 16);
        add(kSolveStaticRadio, K::kRadioButton, "S&tatic solution", 194, 40, 180, 16);
        add(kSolveFitRadio, K::kRadioButton, "&Fit (static - no eq interactions)", 194, 58, 190, 16);
        add(0xFFFF, K::kStatic, "Active:", 8, 92, 60, 14);
        // Both scenario lists are left empty here because their names come from the model;
        // SolveCharPage::OnInitDialog fills them.
        add(kSolveActiveCombo, K::kComboBox, "", 70, 90, 120, 20);
        add(0xFFFF, K::kStatic, "Alternate:", 200, 92, 60, 14);
        add(kSolveAlternateCombo, K::kComboBox, "", 262, 90, 120, 20);
        // The same warning has two rows, one for the active and one for the alternate scenario,
        // because UpdateControls shows and hides them separately.
        add(kSolveActualsWarning, K::kStatic, "WARNING: Solving to Actuals may overwrite historical data", 8, 114, 378,
            14);
        add(kSolveAlternateActualsWarning, K::kStatic, "WARNING: Solving to Actuals may overwrite historical data", 8,
            130, 378, 14);
        // The nine tracking checks have consecutive ids from kSolveTrackFirstCheck, and the offset
        // is also the index into the record's track array. Offsets 0 to 2 belong to the active
        // scenario, 3 to 5 to the alternate and 6 to 8 to the deviations. Page code reaches them
        // by offset, so inserting or reordering one here means changing those loops as well.
        add(kSolveTrackFirstCheck, K::kCheckBox, "Active", 8, 150, 80, 16);
        add(kSolveTrackFirstCheck + 1, K::kCheckBox, "Std Dev", 96, 150, 80, 16);
        add(kSolveTrackFirstCheck + 2, K::kCheckBox, "Bounds", 184, 150, 80, 16);
        // This check box has no caption of its own. Its wording is the static text beside it,
        // which UpdateControls changes with the kind of simulation and the alternate scenario.
        add(kSolveTrackFirstCheck + 3, K::kCheckBox, "", 8, 170, 20, 16);
        add(kSolveAlternateLabel, K::kStatic, "Solve for Alternate along with Active", 28, 171, 230, 14);
        add(kSolveTrackFirstCheck + 4, K::kCheckBox, "Std Dev", 96, 190, 80, 16);
        add(kSolveTrackFirstCheck + 5, K::kCheckBox, "Bounds", 184, 190, 80, 16);
        add(kSolveDeviationLabel, K::kStatic, "", 8, 210, 300, 14);
        // The left edges work out as 8, 96 and 184 for k = 6, 7 and 8, the same columns as the
        // Active, Std Dev and Bounds checks above.
        for (int k = 6; k < 9; ++k) {
            add(kSolveTrackFirstCheck + k, K::kCheckBox, "", 8 + 88 * (k - 6), 226, 80, 16);
        }
        add(0xFFFF, K::kStatic, "Solution sample:", 8, 248, 100, 14);
        add(kSolveSampleEdit, K::kEdit, "", 110, 246, 276, 18);
        // The last two numbers are the page's width and height. They have to leave room for the
        // controls: the lowest one here ends at 246 + 18 = 264 of 272, and the widest at 8 + 378 =
        // 386 of 394.
        RegisterDialogTemplate("Mod_SolveSpec", "Basic Options", 394, 272, add.rows);
    }
    {
        ControlRows add;
        add(0xFFFF, K::kStatic, "Method:", 8, 10, 60, 14);
        add(kSolveMethodCombo, K::kComboBox, "", 70, 8, 180, 20);
        add(0xFFFF, K::kStatic, "Repetitions:", 8, 36, 100, 14);
        add(kSolveRepetitionsEdit, K::kEdit, "", 110, 34, 80, 18);
        add(0xFFFF, K::kStatic, "% Failed reps before halting:", 8, 58, 160, 14);
        add(kSolveFailureEdit, K::kEdit, "", 170, 56, 60, 18);
        add(0xFFFF, K::kStatic, "Confidence interval:", 8, 80, 120, 14);
        add(kSolveConfidenceEdit, K::kEdit, "", 130, 78, 60, 18);
        add(kSolveFullSampleRadio, K::kRadioButton, "Calc from entire sample", 8, 100, 180, 16);
        add(kSolveSolveSampleRadio, K::kRadioButton, "Calc from solution sample", 196, 100, 180, 16);
        add(kSolveSampleLabel, K::kStatic, "Covariance estimation sample:", 8, 124, 200, 14);
        add(kSolveInnovationSampleEdit, K::kEdit, "", 8, 140, 376, 18);
        // As with the alternate check on the first page, the wording is kept in a separate static
        // text, because it differs between random numbers and bootstrap.
        add(kSolveDiagonalCheck, K::kCheckBox, "", 8, 164, 20, 16);
        add(kSolveDiagonalLabel, K::kStatic, "Diagonal covariance matrix - no cross equation correlation", 28, 165, 356,
            14);
        add(kSolveMultiplierLabel, K::kStatic, "Multiply covariance matrix by:", 8, 188, 200, 14);
        add(kSolveMultiplierEdit, K::kEdit, "", 210, 186, 80, 18);
        add(kSolveScaleCheck, K::kCheckBox, "Scale variances to match equation specified standard deviations", 8, 210,
            376, 16);
        add(kSolveCoefficientCheck, K::kCheckBox, "Include coefficient uncertainty", 8, 230, 376, 16);
        add(0xFFFF, K::kStatic, "Page name:", 8, 254, 80, 14);
        add(kSolveRepetitionPageEdit, K::kEdit, "", 90, 252, 120, 18);
        add(kSolveReplacePageCheck, K::kCheckBox, "Delete any existing page with same name", 8, 274, 376, 16);
        RegisterDialogTemplate("Mod_SolveStochastic", "Stochastic Options", 394, 300, add.rows);
    }
    {
        ControlRows add;
        add(kSolveTrackAllRadio, K::kRadioButton, "Track all endogenous variables", 8, 8, 300, 16);
        add(kSolveTrackListedRadio, K::kRadioButton, "Track listed endogenous variables", 8, 28, 300, 16);
        add(kSolveTrackedEdit, K::kEdit, "", 8, 48, 376, 120);
        RegisterDialogTemplate("Mod_SolveOutput", "Tracked Variables", 394, 180, add.rows);
    }
    {
        ControlRows add;
        add(kSolveDetailedCheck, K::kCheckBox, "Display detailed messages", 8, 8, 300, 16);
        add(0xFFFF, K::kStatic, "Traced variables:", 8, 32, 200, 14);
        add(kSolveTracedEdit, K::kEdit, "", 8, 48, 376, 120);
        RegisterDialogTemplate("Mod_SolveTrace", "Diagnostics", 394, 180, add.rows);
    }
    {
        ControlRows add;
        add(0xFFFF, K::kStatic, "Solver:", 8, 10, 60, 14);
        add(kSolveSolverCombo, K::kComboBox, "", 70, 8, 140, 20);
        add(kSolveAnalyticCheck, K::kCheckBox, "Use &analytic derivatives", 220, 10, 170, 16);
        add(kSolveExtendedCheck, K::kCheckBox, "Extended search", 8, 34, 180, 16);
        add(kSolveFeedbackCheck, K::kCheckBox, "Order simultaneous blocks for minimum feedback", 8, 52, 376, 16);
        add(0xFFFF, K::kStatic, "Max iterations:", 8, 76, 100, 14);
        add(kSolveIterationsEdit, K::kEdit, "", 110, 74, 80, 18);
        add(0xFFFF, K::kStatic, "Convergence:", 200, 76, 80, 14);
        add(kSolveConvergenceEdit, K::kEdit, "", 282, 74, 100, 18);
        add(kSolveStopOnMissingCheck, K::kCheckBox, "Stop on missing data", 8, 98, 200, 16);
        add(0xFFFF, K::kGroupBox, "Starting values", 8, 118, 376, 40);
        add(kSolveFromActualsRadio, K::kRadioButton, "&Actuals", 16, 134, 120, 16);
        add(kSolveFromPreviousRadio, K::kRadioButton, "&Previous period's solution", 140, 134, 200, 16);
        add(kSolveInitExcludedCheck, K::kCheckBox, "Excluded variables initialized from Actuals", 8, 164, 376, 16);
        add(0xFFFF, K::kStatic, "&Terminal conditions:", 8, 188, 120, 14);
        add(kSolveTerminalCombo, K::kComboBox, "", 130, 186, 160, 20);
        add(kSolveBothDirectionsCheck, K::kCheckBox, "Solve in both directions", 8, 210, 300, 16);
        add(kSolveDigitsCheck, K::kCheckBox, "Round to significant digits:", 8, 232, 180, 16);
        add(kSolveDigitsEdit, K::kEdit, "", 190, 230, 50, 18);
        add(kSolveZeroCheck, K::kCheckBox, "Zero values smaller than:", 8, 254, 180, 16);
        add(kSolveZeroEdit, K::kEdit, "", 190, 252, 80, 18);
        RegisterDialogTemplate("Mod_SolveMethod", "Solver", 394, 280, add.rows);
    }
}

// Radio buttons of one group: the one the user set clears the others.
bool ClearOthers(TDialog& page, const DialogControl& control, std::initializer_list<int> group) {
    // Does nothing unless the changed control belongs to the group and is now set. An unset button
    // therefore never clears its neighbours, and a page can pass every change through each of its
    // groups. For example, setting the static radio button puts dynamic and fit to 0, while the
    // deterministic and stochastic group is left alone.
    bool member = false;
    for (int id : group) member = member || id == control.id;
    if (!member || !control.value) return false;
    for (int id : group)
        if (id != control.id) page.SetControlValue(id, 0);
    return true;
}

using SolvePage = SharedRecordPage<SolvePageData>;

// The first page: kind of simulation, dynamics, scenarios, what is tracked and the sample. Most
// choices travel through the shared record, but the two scenarios are read from and written to the
// model itself, which is why this page alone takes the model.
class SolveCharPage : public SolvePage {
public:
    SolveCharPage(TPropertySheet* sheet, SolvePageData& record, Model& model)
        : SolvePage(sheet, "Mod_SolveSpec", record), model_(model) {}

    int OnInitDialog() override {
        // The names are listed in the order of model_.scenarios, so a position in either list is
        // also a scenario's index. DoDataExchange relies on this when it passes the position to At
        // and sets it from IndexOf. The lists are filled before the base class initialises the
        // page, so that a position set from then on has an item to select.
        std::vector<std::string> names;
        for (int i = 0; i < model_.scenarios.Count(); ++i) names.push_back(model_.scenarios.At(i)->name);
        SetControlItems(kSolveActiveCombo, names);
        SetControlItems(kSolveAlternateCombo, names);
        return SolvePage::OnInitDialog();
    }
    bool DoDataExchange(bool save) override {
        // Each radio button has its own flag in the record, so one choice is spread over two or
        // three fields. Nothing here checks that just one of them is set; that rests on
        // ClearOthers having run on every change.
        ExchangeCheck(*this, save, kSolveDeterministicRadio, record_.deterministic);
        ExchangeCheck(*this, save, kSolveStochasticRadio, record_.stochastic);
        ExchangeCheck(*this, save, kSolveStructuralCheck, record_.structural);
        ExchangeCheck(*this, save, kSolveDynamicRadio, record_.dynamic);
        ExchangeCheck(*this, save, kSolveStaticRadio, record_.staticSolution);
        ExchangeCheck(*this, save, kSolveFitRadio, record_.fit);
        // Moves all nine checks, including those UpdateControls has disabled or hidden, so
        // track[k] always pairs with the control at offset k.
        for (int k = 0; k < 9; ++k) ExchangeCheck(*this, save, kSolveTrackFirstCheck + k, record_.track[k]);
        ExchangeEditString(*this, save, kSolveSampleEdit, record_.solveSample, 512);
        if (save) {
            // The position is turned back into a scenario, and where At gives null the model keeps
            // the one it had. The assignment reaches the model as soon as the page is saved, not
            // when the sheet returns.
            if (Scenario* chosen = model_.scenarios.At(Control(kSolveActiveCombo).value)) model_.scenarios.active = chosen;
            if (Scenario* chosen = model_.scenarios.At(Control(kSolveAlternateCombo).value))
                model_.scenarios.alternate = chosen;
        } else {
            SetControlValue(kSolveActiveCombo, model_.scenarios.IndexOf(model_.scenarios.active));
            SetControlValue(kSolveAlternateCombo, model_.scenarios.IndexOf(model_.scenarios.alternate));
        }
        return true;
    }
    void OnControlChanged(const DialogControl& control) override {
        // Position 0 is taken to be Actuals throughout this page, so the model's scenario list has
        // to keep Actuals first.
        const bool activeIsActuals = Control(kSolveActiveCombo).value == 0;
        // Actuals cannot be the result of a stochastic solve: the choice
        // that would make it so is taken back.
        if ((control.id == kSolveStochasticRadio && control.value && activeIsActuals) ||
            (control.id == kSolveActiveCombo && activeIsActuals && Control(kSolveStochasticRadio).value)) {
            // This runs before ClearOthers, so when the stochastic button is taken back, the
            // deterministic button has not been cleared yet and stays as it was. Clearing the
            // group first would leave neither button set.
            if (control.id == kSolveStochasticRadio) SetControlValue(kSolveStochasticRadio, 0);
            else SetControlValue(kSolveActiveCombo, model_.scenarios.IndexOf(model_.scenarios.active));
            // The error is set only to show its message. It is cleared at once because a pending
            // error means failure to other code; TModelWindow::Forecast, for one, marks the model
            // modified when it finds one.
            SetError(kErrorStochasticActuals);
            ShowError(nullptr);
            ClearError();
            // The early return skips the update at the end of the method, so the labels, warnings
            // and enabled states are matched to the restored choice here.
            UpdateControls();
            return;
        }
        ClearOthers(*this, control, {kSolveDeterministicRadio, kSolveStochasticRadio});
        ClearOthers(*this, control, {kSolveDynamicRadio, kSolveStaticRadio, kSolveFitRadio});
        UpdateControls();
    }
    // Derives the page's appearance from the current control values alone, so it can be called
    // after any change and in any order. It changes no choice: a check that is disabled or hidden
    // keeps its value.
    void UpdateControls() override {
        const bool stochastic = Control(kSolveStochasticRadio).value != 0;
        // Offsets 1, 2, 4 and 5 are the Std Dev and Bounds checks of the active and alternate
        // scenarios, which are offered only for a stochastic solve. Offsets 0 and 3, which choose
        // the scenarios themselves, stay enabled.
        for (int k : {1, 2, 4, 5}) EnableControl(kSolveTrackFirstCheck + k, stochastic ? 1 : 0);
        EnableControl(kSolveStructuralCheck, stochastic ? 0 : 1);
        for (int k = 6; k < 9; ++k) ShowControl(kSolveTrackFirstCheck + k, kShowHide);
        const bool activeIsActuals = Control(kSolveActiveCombo).value == 0;
        const bool alternateIsActuals = Control(kSolveAlternateCombo).value == 0;
        // With a stochastic solve and Actuals as the alternate, there is no alternate to solve
        // for, so the same check takes on another meaning. The deviation label below then reads
        // "(Active-Actuals)"; with any other alternate it reads "(Active-Alternate)", and in a
        // deterministic solve it is empty.
        SetControlText(kSolveAlternateLabel, stochastic && alternateIsActuals ? "Treat Actuals as non-stochastic"
                                                                              : "Solve for Alternate along with Active");
        SetControlText(kSolveDeviationLabel, !stochastic         ? ""
                                             : alternateIsActuals ? "and calc deviations (Active-Actuals)"
                                                                  : "and calc deviations (Active-Alternate)");
        ShowControl(kSolveActualsWarning, activeIsActuals ? kShowShow : kShowHide);
        // The alternate's warning appears only for a deterministic solve, since in a stochastic
        // one Actuals as alternate is not solved for. With active at position 2, alternate at 0
        // and deterministic set, this warning shows and the one above is hidden.
        ShowControl(kSolveAlternateActualsWarning, !stochastic && alternateIsActuals ? kShowShow : kShowHide);
    }

private:
    // Held by reference, so the model has to outlive the page.
    Model& model_;
};

// The options for repeated solves. The method chosen in the list decides how several of the other
// controls are worded, and the record stores that choice as a plain flag.
class SolveStochasticPage : public SolvePage {
public:
    SolveStochasticPage(TPropertySheet* sheet, SolvePageData& record) : SolvePage(sheet, "Mod_SolveStochastic", record) {}
    int OnInitDialog() override {
        SetControlItems(kSolveMethodCombo, {"Normal random numbers", "Bootstrap"});
        return SolvePage::OnInitDialog();
    }
    bool DoDataExchange(bool save) override {
        // Position 1 is "Bootstrap" in the list filled by OnInitDialog, so the order of those two
        // items matters. Any other position, including no choice, is stored as 0, meaning random
        // numbers.
        if (save) record_.bootstrap = Control(kSolveMethodCombo).value == 1 ? 1 : 0;
        else SetControlValue(kSolveMethodCombo, record_.bootstrap ? 1 : 0);
        ExchangeEditString(*this, save, kSolveRepetitionsEdit, record_.repetitions, 0);
        ExchangeEditString(*this, save, kSolveFailureEdit, record_.failurePercent, 0);
        ExchangeEditString(*this, save, kSolveConfidenceEdit, record_.confidence, 0);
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
        // A change of the method list is not in this group, so ClearOthers ignores it and only the
        // update below reacts.
        ClearOthers(*this, control, {kSolveFullSampleRadio, kSolveSolveSampleRadio});
        UpdateControls();
    }
    // The labels say what the draws are made from.
    void UpdateControls() override {
        const bool bootstrap = Control(kSolveMethodCombo).value == 1;
        SetControlText(kSolveSampleLabel, bootstrap ? "Bootstrap residual draw sample:" : "Covariance estimation sample:");
        SetControlText(kSolveDiagonalLabel, bootstrap ? "Diagonal covariance matrix - draw resid independently for each eqn"
                                                      : "Diagonal covariance matrix - no cross equation correlation");
        SetControlText(kSolveMultiplierLabel, bootstrap ? "Multiply bootstrap resids by:" : "Multiply covariance matrix by:");
        // The check can be used only with random numbers; choosing bootstrap disables it without
        // clearing it.
        EnableControl(kSolveScaleCheck, bootstrap ? 0 : 1);
    }
};

// Chooses between tracking all endogenous variables and tracking the listed ones. The list is
// exchanged whichever button is set, so its text is kept when the user switches to tracking all.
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
        // No update follows, as nothing on this page is enabled or reworded by the choice.
        ClearOthers(*this, control, {kSolveTrackAllRadio, kSolveTrackListedRadio});
    }
};

// The diagnostics page. Its controls do not depend on each other, so it needs only the exchange
// with the record.
class SolveTracePage : public SolvePage {
public:
    SolveTracePage(TPropertySheet* sheet, SolvePageData& record) : SolvePage(sheet, "Mod_SolveTrace", record) {}
    bool DoDataExchange(bool save) override {
        ExchangeCheck(*this, save, kSolveDetailedCheck, record_.detailedMessages);
        ExchangeEditString(*this, save, kSolveTracedEdit, record_.tracedList, 16000);
        return true;
    }
};

// The solver page: algorithm, stopping rules, starting values, terminal conditions and rounding.
// Its two lists are stored differently, the solver as the list position itself and the terminal
// condition as the position plus one.
class SolveMethodPage : public SolvePage {
public:
    SolveMethodPage(TPropertySheet* sheet, SolvePageData& record) : SolvePage(sheet, "Mod_SolveMethod", record) {}
    int OnInitDialog() override {
        // The order of these items is what the record's numbers mean: 0, 1 and 2 for the solvers,
        // and 1, 2 and 3 for the terminal conditions. Reordering them would change what a stored
        // setting selects.
        SetControlItems(kSolveSolverCombo, {"Gauss-Seidel", "Newton", "Broyden"});
        SetControlItems(kSolveTerminalCombo, {"Constant levels", "Constant difference", "Constant growth rate"});
        return SolvePage::OnInitDialog();
    }
    bool DoDataExchange(bool save) override {
        if (save) {
            const int solver = Control(kSolveSolverCombo).value;
            // With no choice in the list the position is negative, and the record keeps its
            // solver.
            if (solver >= 0) record_.solver = solver;
            const int terminal = Control(kSolveTerminalCombo).value;
            // "Constant levels" at position 0 is stored as 1 and "Constant growth rate" at
            // position 2 as 3. A record holding 0 is loaded as position -1, which shows no choice;
            // if the user leaves it so, saving keeps the 0.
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
        // The two rounding limits are each a check and a number, exchanged separately. The number
        // is carried both ways even while its check is off, so it is still there when the check is
        // set again.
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
        // Positions 1 and 2, Newton and Broyden, enable the check; Gauss-Seidel at 0 and an empty
        // choice at -1 disable it.
        EnableControl(kSolveAnalyticCheck, Control(kSolveSolverCombo).value >= 1 ? 1 : 0);
    }
};

// Returns 1 only when the sheet is closed with OK, and 0 for every other outcome. The caller's
// data has to stay alive for the whole call, as the pages read and fill it while the sheet runs.
// The mode argument is ignored.
int RunSolveSheet(Model& model, SolvePageData& data, int /*mode*/, bool solve) {
    if (!solve) {
        // The scenario pages are not built: the sheet says so rather than
        // showing nothing.
        SetErrorWithChars(kErrorNotAvailableYet, "The scenario sheet", "");
        return 0;
    }
    TPropertySheet sheet(nullptr, "Model Solution");
    // The pages are added in the order the user sees them, and all five work on the same data, so
    // what one page saves is in the record the others use.
    sheet.AddPage(new SolveCharPage(&sheet, data, model));
    sheet.AddPage(new SolveStochasticPage(&sheet, data));
    sheet.AddPage(new SolveOutputPage(&sheet, data));
    sheet.AddPage(new SolveTracePage(&sheet, data));
    sheet.AddPage(new SolveMethodPage(&sheet, data));
    return sheet.DoModal() == kIdOk ? 1 : 0;
}

}  // namespace

// Has to run before the model asks for the sheet: the pages need their templates, and the model
// reaches RunSolveSheet only through the registered access.
void RegisterModelSolveSheetWithTheKit() {
    RegisterTemplates();
    // The current access is fetched and only one entry replaced, so dialogs registered earlier by
    // others stay in place. Registering a fresh ModelDialogAccess instead would drop them.
    ModelDialogAccess access = GetModelDialogAccess();
    access.RunSolveSheet = RunSolveSheet;
    RegisterModelDialogAccess(access);
}
