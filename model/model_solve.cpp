// The solve driver: checks, the solve samples, the exclusion samples, the
// variables' series and bindings, the solver over the model's equations
// (ModelSolveAdapter, the SolverModel of a model), the period loops and the
// forward passes, the solve log, rounding and NA marking, and the release
// of everything a solve built.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/object_header.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "expr/eval/na_operators.h"
#include "expr/eval/rpn_equation.h"
#include "expr/solvers/rpn_solver.h"
#include "model/model.h"
#include "model/model_window_access.h"
#include "model/stochastic_run.h"
#include "workfile/pages/workfile.h"

namespace {

// The clock time for log lines. The 16-byte buffer has room for the eight characters of "HH:MM:SS"
// and the terminator; localtime_r fills the caller's own struct, so no static storage is shared.
std::string TimeText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%H:%M:%S", &local);
    return buffer;
}

// Twelve significant digits with trailing zeros dropped: 0.001 gives "0.001" and 1e-10 gives
// "1e-10".
std::string FormatG12(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.12g", value);
    return buffer;
}

}  // namespace

// Finds the "=" that separates the two sides of an equation. Quoted text is skipped, and so is an
// "=" inside parentheses, such as one in a function argument: in "f(a=1)=b" the result is 6, not
// 3. Gives npos when there is no such sign, which callers must test.
size_t TopLevelEquals(const std::string& text) {
    int depth = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        else if (quoted) continue;
        else if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (c == '=' && depth == 0) return i;
    }
    return std::string::npos;
}

// Puts the add factor's bound series in the entry for its kind: kind 1 in entry 0, kind 2 in entry
// 1. Both entries are emptied first, so a changed or removed add factor leaves no earlier pointer
// behind. It reads the variable's current binding and so has to run again after each BindAll.
void BindAddFactor(ModFormula& formula) {
    if (!formula.equation) return;
    RPNequation& equation = *formula.equation;
    equation.addFactorSeries[0] = equation.addFactorSeries[1] = nullptr;
    if (formula.addFactor && (formula.addFactorKind == 1 || formula.addFactorKind == 2))
        equation.addFactorSeries[formula.addFactorKind - 1] = formula.addFactor->bound;
}

// Compiles the "left minus right" form of an equation once and keeps it for later calls. False
// means an error was already pending or the compilation failed.
bool Model::EnsureImplicitForm(ModEquation& equation) {
    if (ErrorPending()) return false;
    if (equation.implicit.equation) return true;
    // The solve text takes precedence; the equation's own text serves when there is none.
    const std::string& text = equation.solveText.empty() ? equation.text : equation.solveText;
    if (!CompileFormula(equation.implicit, ImplicitFormText(text), false, &equation)) return false;
    // The implicit form has a scalar table of its own, so the coefficients are copied into it
    // after compiling. The loop stops at the shorter of the two, which leaves further scalars, or
    // further coefficients, untouched.
    ScalarTable& values = equation.implicit.equation->scalarValues;
    for (size_t k = 0; k < values.size() && k < equation.coefficients.size(); ++k) values[k] = equation.coefficients[k];
    return true;
}

// Rewrites "y=a+b" as "y-(a+b)", which is zero where the equation holds. The parentheses matter:
// without them the result would be y-a+b. Text without a top-level "=" is returned unchanged and
// so is taken as an expression to be driven to zero.
std::string ImplicitFormText(const std::string& text) {
    const size_t i = TopLevelEquals(text);
    if (i == std::string::npos) return text;
    return text.substr(0, i) + "-(" + text.substr(i + 1) + ")";
}

// Moves a formula to its checked evaluator if it is not there yet. The ARMA residuals need this,
// as they are evaluated from observation 0, where lags reach before the start of the data.
void CheckModFormulaLags(ModFormula& formula) {
    if (formula.equation && formula.equation->checkFlag == 0) formula.equation->SelectEvaluator(true);
}

// Points a compiled formula at the series its variables are bound to now and readies it for
// evaluation. The prepared flag makes repeated calls cheap, but it also means a new binding is not
// noticed until BindAll clears the flag.
bool PrepareModFormula(ModFormula& formula) {
    if (formula.prepared) return true;
    if (!formula.equation) return false;
    // A slot without a model variable keeps the object it already has; ReleaseAllBindings makes
    // the same distinction when it empties the slots.
    for (size_t k = 0; k < formula.slotVariables.size(); ++k)
        if (const ModSeries* variable = formula.slotVariables[k]) formula.equation->series[k].object = variable->bound;
    BindAddFactor(formula);
    if (!formula.equation->PrepareEvaluation(true)) return false;
    formula.prepared = true;
    return true;
}

// What the solvers see of a model: equation i is the i-th compiled
// equation, solved for its endogenous variable's bound series.
class ModelSolveAdapter : public SolverModel {
public:
    explicit ModelSolveAdapter(Model& model) : model_(model) {}

    int EquationCount() override { return model_.CompiledCount(); }
    ModelBlockStructure* BlockStructure() override { return model_.AnalyzeBlockStructure(); }
    // The data the solver reads and writes for equation i. It follows the current binding, so it
    // is the active or the alternate solution depending on the last BindAll, and null when the
    // equation has no bound endogenous variable.
    double* VariableData(int i) override {
        const ModSeries* variable = Equation(i).endogenous;
        return variable && variable->bound ? variable->bound->Data() : nullptr;
    }
    int ObservationCount() override { return CurrentPageObservationCount(); }
    std::string VariableName(int i) override { return Equation(i).endogenous ? Equation(i).endogenous->name : ""; }
    std::string EquationText(int i) override { return Equation(i).text; }
    bool IsImplicit(int) override { return false; }
    // Prepares the explicit formula in either case, and the implicit one as well when it is asked
    // for, compiling it if need be. Evaluate relies on this having succeeded, because it uses the
    // formula without testing it.
    bool PrepareEquation(int i, bool implicitForm) override {
        ModEquation& equation = Equation(i);
        if (!Prepare(equation.formula)) return false;
        if (!implicitForm) return true;
        if (!model_.EnsureImplicitForm(equation)) return false;
        return Prepare(equation.implicit);
    }
    // The solvers choose the evaluators at every equation of every period.
    // A formula keeps the evaluator of its check mode from one choice (or
    // preparation) to the next, so only a change of mode chooses again.
    void SelectEvaluators(int i, bool checked) override {
        ModEquation& equation = Equation(i);
        for (RPNequation* formula : {equation.formula.equation.get(), equation.implicit.equation.get()})
            if (formula && (!formula->evaluator || formula->checkFlag != (checked ? 1 : 0)))
                formula->SelectEvaluator(checked);
    }
    // A formula's lags are fixed by its code: scanned once per formula for
    // the solve.
    void LagRange(int i, int* smallestLag, int* largestLead) override {
        *smallestLag = *largestLead = 0;
        const RPNequation* formula = Equation(i).formula.equation.get();
        if (!formula) return;
        if (lagRanges_.size() <= static_cast<size_t>(i)) lagRanges_.resize(static_cast<size_t>(i) + 1);
        ScannedLags& scanned = lagRanges_[static_cast<size_t>(i)];
        // The scan is remembered together with the formula it came from, so an entry just created
        // by the resize, or one for a formula since replaced, is scanned again.
        if (scanned.formula != formula) {
            int lag = 0, lead = 0;
            formula->ScanLagRange(&lag, &lead);
            scanned = {formula, std::min(lag, 0), std::max(lead, 0)};
        }
        *smallestLag = scanned.lag;
        *largestLead = scanned.lead;
    }
    bool InPage(int obs, int offset) override { return IsSameCrossSectionOf(GetCurrentPage(), obs, offset); }
    // The ARMA part has to be set before evaluating, since the formula reads it as an ordinary
    // scalar that holds the value for one observation at a time.
    double Evaluate(int i, int obs) override {
        ModEquation& equation = Equation(i);
        SetArmaPart(equation, equation.formula, obs);
        return equation.formula.equation->Evaluate(obs);
    }
    double EvaluateImplicit(int i, int obs) override {
        // The numeric Jacobian reads implicit forms of explicit equations
        // too: they are compiled and bound on first need.
        ModEquation& equation = Equation(i);
        if (!equation.implicit.prepared && !PrepareEquation(i, true)) return NA;
        SetArmaPart(equation, equation.implicit, obs);
        return equation.implicit.equation->Evaluate(obs);
    }
    // An excluded equation is reported as fixed at that observation. The flag set by BindAll picks
    // the active or the alternate scenario's exclusions.
    bool IsFixed(int i, int obs) override { return Equation(i).IsExcludedAt(obs, model_.solvingAlternate != 0); }
    bool IsTraced(int i) override { return Equation(i).traced != 0; }
    int LeadCount(int i) override { return Equation(i).endogenous ? Equation(i).endogenous->leadSpan : 0; }
    std::string ObsLabel(int obs) override {
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        return page ? page->FormatObsLabel(obs) : std::to_string(obs + 1);
    }
    // Gives -1, an index before every observation, when there is no solve sample.
    int LastSampleObservation() override { return model_.SolveSample() ? model_.SolveSample()->last : -1; }
    void LogMessage(const std::string& line) override { model_.LogMessage(line); }
    TraceSink* Trace() override { return &model_.trace; }
    void ShowStatus(const std::string& text) override { ShowStatusText(text.c_str()); }

private:
    ModEquation& Equation(int i) { return *model_.CompiledEquation(i); }
    // The ARMA part of the error at the observation evaluated (a forward
    // solution evaluates every period of a pass).
    static void SetArmaPart(ModEquation& equation, ModFormula& formula, int obs) {
        // A negative index means the equation has no ARMA part. The explicit and the implicit form
        // have separate scalar tables, so the value goes to the table of the formula about to be
        // evaluated.
        if (equation.armaScalar < 0) return;
        ScalarTable& values = formula.equation->scalarValues;
        if (static_cast<size_t>(equation.armaScalar) < values.size())
            values[static_cast<size_t>(equation.armaScalar)] = equation.ArmaAt(obs);
    }
    static bool Prepare(ModFormula& formula) { return PrepareModFormula(formula); }
    // One remembered scan: the formula it was made for and the clamped range. A null formula marks
    // an entry not filled yet.
    struct ScannedLags {
        const RPNequation* formula = nullptr;
        int lag = 0;
        int lead = 0;
    };
    // A reference, not a copy: the model must outlive the adapter, and changes to its bindings are
    // seen at once.
    Model& model_;
    std::vector<ScannedLags> lagRanges_;
};

// Options that fail to parse stop the call before anything is solved.
void Model::SolveWithOptions(const OptionList& list) {
    if (ParseSolveOptions(options, list)) Solve();
}

// Switches the whole model to one set of series: active solution, alternate solution or actuals.
// The prepared flags are cleared because every formula still holds pointers to the former series;
// without that, an alternate solve would go on reading and writing the active scenario's data.
void Model::BindAll(int slot) {
    solvingAlternate = slot == kSlotAlternate ? 1 : 0;
    for (auto& variable : variables) {
        // A variable without an actual series keeps its present binding when the model is switched
        // to the actuals.
        if (slot == kSlotActual && !variable->slots[kSlotActual]) continue;
        variable->BindSlot(slot);
    }
    for (ModEquation* equation : equations_) {
        equation->formula.prepared = false;
        equation->implicit.prepared = false;
    }
}

// Undoes what binding and preparation set up, so that no formula keeps a pointer to a series that
// may be deleted after the solve. Only slots belonging to model variables are emptied; other
// objects referred to by a formula stay attached. It can be called after a solve that failed
// halfway, as equations without a compiled formula are skipped.
void Model::ReleaseAllBindings() {
    SavedError kept;
    for (auto& variable : variables) variable->ClearSlots();
    for (ModEquation* equation : equations_) {
        for (ModFormula* formula : {&equation->formula, &equation->implicit}) {
            formula->prepared = false;
            if (!formula->equation) continue;
            for (size_t k = 0; k < formula->slotVariables.size(); ++k)
                if (formula->slotVariables[k]) formula->equation->series[k].object = nullptr;
            formula->equation->addFactorSeries[0] = formula->equation->addFactorSeries[1] = nullptr;
        }
    }
    solvingAlternate = 0;
}

// Builds the sample the solve runs over. On success solveSample_ holds the periods at which every
// lag and lead stays within the page; requestedSample_ is set only if that trimming dropped some,
// so that MarkTrimmedNA can find them later. On an error neither is set here.
void Model::SetSolveSamples() {
    ClearSolveSamples();
    if (ErrorPending()) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || !page->pageSample) {
        SetError(kErrorNoWorkfile);
        return;
    }
    std::unique_ptr<sample> made;
    // The sample in the options counts only outside a running program; a program solves over the
    // page's current sample.
    if (!IsProgramRunning() && !options.solveSample.empty()) {
        made = std::make_unique<sample>(GetCurrentPage(), options.solveSample.c_str());
    } else {
        made = std::make_unique<sample>(*page->pageSample);
    }
    if (ErrorPending()) return;
    // The sample must leave at least one period once lags and leads are allowed for. With 100
    // observations, offsets from -2 to 1 and a sample of 0 to 99, the usable range runs from
    // max(2, 0) = 2 to min(99, 98) = 98. A sample of 0 to 1 would run from 2 to 1 and is refused.
    const int f = made->first, l = made->last, n = page->ObservationCount();
    if (made->included <= 0 || std::min(l, n - highestOffset - 1) < std::max(-lowestOffset, f)) {
        SetError(kErrorSolveSampleEmpty);
        return;
    }
    // The copy has to be made before the trim, which changes the sample in place.
    auto requested = std::make_unique<sample>(*made);
    made->TrimToRange(lowestOffset, highestOffset);
    solveSample_ = std::move(made);
    if (solveSample_->included != requested->included) requestedSample_ = std::move(requested);
}

// Turns each scenario's exclusion text into samples on the equations, the active scenario's in
// entry 0 and the alternate's in entry 1. The text is a list of names, each with an optional
// sample in parentheses. A name listed twice keeps the later sample, and a name that is not an
// endogenous variable with an equation is passed over without an error.
void Model::SetExclusionSamples() {
    if (ErrorPending()) return;
    const Scenario* roles[2] = {scenarios.active, scenarios.alternate};
    for (int k = 0; k < 2 && !ErrorPending(); ++k) {
        if (!roles[k]) continue;
        std::string text = roles[k]->excludes;
        size_t at = 0;
        while ((at = text.find_first_not_of(" \t", at)) != std::string::npos && !ErrorPending()) {
            size_t end = at;
            int depth = 0;
            bool quoted = false;
            // A word ends at a blank outside quotes and parentheses, so in X("1990 1995") Y the
            // first word is X("1990 1995"), with its inner blank kept, and the second is Y.
            for (; end < text.size(); ++end) {
                const char c = text[end];
                if (c == '"') quoted = !quoted;
                else if (!quoted && c == '(') ++depth;
                else if (!quoted && c == ')') --depth;
                else if (!quoted && depth <= 0 && (c == ' ' || c == '\t')) break;
            }
            const std::string word = text.substr(at, end - at);
            at = end;
            const size_t bracket = word.find('(');
            const std::string name = word.substr(0, bracket);
            std::string argument;
            if (bracket != std::string::npos) {
                argument = word.substr(bracket + 1);
                if (!argument.empty() && argument.back() == ')') argument.pop_back();
            }
            // The sample may be written with or without quotes: both ("1990 1995") and (1990 1995)
            // come out as 1990 1995.
            argument = TrimmedBlanks(argument);
            if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
                argument = TrimmedBlanks(argument.substr(1, argument.size() - 2));
            ModSeries* variable = FindVariable(name);
            if (!variable || variable->kind != kModEndogenous || !variable->equation) continue;
            // A bare name excludes the variable over the whole page.
            if (argument.empty()) argument = "@ALL";
            auto excluded = std::make_unique<sample>(GetCurrentPage(), -1, nullptr);
            if (EqualsNoCase(argument, "@NONE")) {
                excluded->SetAllTo(false);
                excluded->UpdateBounds();
            } else {
                excluded->SetFromText(argument.c_str(), 0, false);
            }
            if (ErrorPending()) return;
            variable->equation->exclusion[k] = std::move(excluded);
        }
    }
}

// Gives every variable its series for the solve, then binds them and works out the ARMA parts.
// Binding waits until all variables are prepared, because it hands out the series the loop
// creates. The solve sample must exist before this, or the ARMA parts are skipped.
void Model::PrepareDataActive() {
    for (auto& variable : variables) {
        if (ErrorPending()) return;
        variable->ClearSlots();
        if (variable->kind == kModEndogenous) variable->PrepareSolutionSeries(options);
        else variable->PrepareExogenous(options);
    }
    if (!ErrorPending()) BindAll(kSlotActive);
    PrepareArmaComponents();
}

// Computes for each equation with ARMA terms the value its error contributes at each observation,
// which SetArmaPart later feeds to the formulas. It binds the model to the actuals for this and
// returns it to the active solution at the end. If an error stops it, the actual bindings stay in
// place, and the caller's ReleaseAllBindings takes them down.
void Model::PrepareArmaComponents() {
    if (ErrorPending() || !solveSample_ || options.structural) return;
    // A model without ARMA terms leaves here and is spared two rebindings and the preparation they
    // force.
    bool any = false;
    for (ModEquation* equation : equations_) any = any || equation->armaScalar >= 0;
    if (!any) return;
    // The residuals of the structural formulas at the data.
    BindAll(kSlotActual);
    const int last = solveSample_->last;
    for (ModEquation* equation : equations_) {
        if (equation->armaScalar < 0 || !equation->arma) continue;
        equation->arma->LoadLagPolynomials(equation->formula.equation->scalarValues);
        if (!EnsureImplicitForm(*equation) || !PrepareModFormula(equation->implicit)) break;
        CheckModFormulaLags(equation->implicit);
        RPNequation& implicit = *equation->implicit.equation;
        // With its ARMA scalar at zero, the implicit form yields the full structural residual. A
        // value left from an earlier evaluation would be subtracted from it.
        if (static_cast<size_t>(equation->armaScalar) < implicit.scalarValues.size())
            implicit.scalarValues[static_cast<size_t>(equation->armaScalar)] = 0.0;
        // Residuals start at observation 0 rather than at the sample's start, which gives the ARMA
        // recursion the history before the sample. Observations that cannot be evaluated stay NA.
        std::vector<double> residuals(static_cast<size_t>(std::max(last + 1, 0)), NA);
        for (int t = 0; t <= last; ++t) {
            const double r = implicit.Evaluate(t);
            // A failed evaluation, such as a lag before the data, costs only that observation. A
            // user break is left pending so that it ends the whole computation.
            if (ErrorPending()) {
                if (ErrorCode() == kErrorUserBreak) break;
                ClearError();
                continue;
            }
            residuals[static_cast<size_t>(t)] = r;
        }
        if (ErrorPending()) break;
        equation->armaInnovations = ArmaInnovations(*equation->arma, residuals);
        equation->armaComponent = ArmaComponent(*equation->arma, residuals, equation->armaInnovations,
                                                solveSample_->first, last, options.dynamic != 0);
    }
    if (ErrorPending()) return;
    BindAll(kSlotActive);
}

// Evaluation leaves the ARMA value of the last observation in the scalar tables. Setting it to
// zero keeps that value out of later uses of the formulas.
void Model::ZeroArmaParts() {
    for (ModEquation* equation : equations_) {
        if (equation->armaScalar < 0) continue;
        for (ModFormula* formula : {&equation->formula, &equation->implicit})
            if (formula->equation && static_cast<size_t>(equation->armaScalar) < formula->equation->scalarValues.size())
                formula->equation->scalarValues[static_cast<size_t>(equation->armaScalar)] = 0.0;
    }
}

// Writes the heading of the solve log: model, sample, options and solver. The log has to be begun
// first, and the solver must already exist, since its name is printed.
void Model::BeginSolveLog(RPNsolver& solver) {
    log.Begin(true);
    const char* name = GetNameChars();
    LogMessage(std::string("Model: ") + (name && *name ? name : "Untitled"));
    log.AddDateTimeLine();
    if (workfile* page = ActivePageOf(GetCurrentWorkfile()); page && solveSample_)
        LogMessage("Sample: " + page->FormatObsLabel(solveSample_->first) + " " + page->FormatObsLabel(solveSample_->last));
    LogMessage("Solve Options: ");
    LogMessage(std::string(options.dynamic ? "\tDynamic" : "\tStatic") +
               (options.stochastic ? "-Stochastic Simulation" : "-Deterministic Simulation"));
    if (RequiresForwardSolution()) LogMessage("\tForward Solution");
    if (!options.interactions) LogMessage("\tNo interactions between periods ");
    LogMessage(std::string("\tSolver: ") + solver.Name());
    LogMessage("\tMax iterations = " + std::to_string(options.maxIterations) +
               ", Convergence = " + FormatG12(options.convergence));
    LogMessage("");
    // Notes collected while the solve was being set up came before the log was begun, so they are
    // written now and then dropped.
    for (const std::string& note : solveNotes_) LogMessage(note);
    solveNotes_.clear();
}

// Writes the pending error to the log and tells the caller that the solve has ended. The error
// stays pending, so calling this twice writes the line twice.
bool Model::LogTerminated() {
    if (!ErrorPending()) return false;
    LogMessage("Solve terminated - " + std::string(GetErrorMessage().c_str()));
    return true;
}

// Blanks one period for all endogenous variables. The bounds test lets it be called with an
// observation outside a series.
void Model::FillPeriodNA(int obs, int slot) {
    for (ModEquation* equation : equations_) {
        series* target = equation->endogenous ? equation->endogenous->slots[slot] : nullptr;
        if (target && obs >= 0 && obs < target->GetLength()) target->Data()[obs] = NA;
    }
}

// Blanks the solutions from the sample's first period to the end of each series, not just to the
// end of the sample. With a sample from 40 to 60 in a series of 100, observations 40 to 99 become
// NA.
void Model::FillNAFromSampleStart(int slot) {
    if (!solveSample_) return;
    for (ModEquation* equation : equations_) {
        series* target = equation->endogenous ? equation->endogenous->slots[slot] : nullptr;
        if (!target) continue;
        for (int t = std::max(solveSample_->first, 0); t < target->GetLength(); ++t) target->Data()[t] = NA;
    }
}

// Marks the periods that were asked for but could not be solved for want of lags or leads. If 0 to
// 99 was requested and 2 to 98 solved, observations 0, 1 and 99 become NA.
void Model::MarkTrimmedNA(int slot) {
    if (!solveSample_ || !requestedSample_) return;
    for (ModEquation* equation : equations_) {
        ModSeries* variable = equation->endogenous;
        series* target = variable ? variable->slots[slot] : nullptr;
        // Where the solution slot holds the actual series itself, nothing is written, as that
        // would destroy the user's data.
        if (!target || target == variable->slots[kSlotActual]) continue;
        for (int t = 0; t < target->GetLength(); ++t)
            if (requestedSample_->IsIncluded(t) && !solveSample_->IsIncluded(t)) target->Data()[t] = NA;
    }
}

// Solves each sample period once. The solver writes through the current binding, while slot is
// used only to blank periods after an error, so slot must be the one last passed to BindAll.
void Model::RunPeriods(RPNsolver& solver, int slot, int mode) {
    const int f = solveSample_->first, l = solveSample_->last;
    // A dynamic solve runs forward, so each period can use the solutions before it. A static one
    // runs backward: when period t is solved, the periods before it have not been overwritten yet.
    const int direction = options.dynamic ? 1 : -1;
    for (int t = direction > 0 ? f : l; t >= f && t <= l; t += direction) {
        if (!solveSample_->IsIncluded(t)) continue;
        PumpMessages();
        // The loop goes on after an error so that the remaining sample periods become NA instead
        // of keeping values from before the solve.
        if (ErrorPending()) FillPeriodNA(t, slot);
        else if (solver.Solve(t, 1, mode)) missingGenerated_ = true;
    }
}

// Runs a deterministic solve for the active scenario and, if one is wanted and it differs, for the
// alternate one. Rounding and marking as modified wait until both are done, so neither solve
// starts from rounded figures.
void Model::SolvePeriodByPeriod(RPNsolver& solver) {
    if (ErrorPending() || LogTerminated()) return;
    solver.InitTrace();
    const int mode = options.detailedMessages ? 2 : 1;
    const bool alternate = options.WithAlternate() && scenarios.alternate != scenarios.active;
    LogMessage("Scenario: " + scenarios.active->name);
    LogMessage("Solve begin " + TimeText());
    if (RequiresForwardSolution()) SolveForwardPasses(solver, mode);
    else RunPeriods(solver, kSlotActive, mode);
    if (!LogTerminated()) LogMessage("Solve complete " + TimeText());
    bool alternateSolved = false;
    // The alternate is solved only if the active scenario left no error. Binding comes first
    // because it also sets the flag from which the forward passes and the exclusions learn which
    // scenario they serve.
    if (!ErrorPending() && alternate) {
        BindAll(kSlotAlternate);
        LogMessage("");
        LogMessage((RequiresForwardSolution() ? "Secnario: " : "Scenario: ") + scenarios.alternate->name);
        LogMessage("Solve begin " + TimeText());
        if (RequiresForwardSolution()) SolveForwardPasses(solver, mode);
        else RunPeriods(solver, kSlotAlternate, mode);
        if (!LogTerminated()) LogMessage("Solve complete " + TimeText());
        alternateSolved = true;
    }
    RoundSolutions(alternateSolved);
    if (missingGenerated_) ShowStatusText("Warning: Missing data generated by this procedure");
    FinishSolutionSeries(kSlotActive);
    if (alternateSolved) FinishSolutionSeries(kSlotAlternate);
}

// Solves a model with leads by going over the whole sample again and again, as each period depends
// on later ones not yet solved. The passes end when the largest relative change of any variable in
// a pass falls below the convergence limit, on an error, or at the iteration limit.
void Model::SolveForwardPasses(RPNsolver& solver, int mode) {
    if (ErrorPending()) return;
    const int f = solveSample_->first, l = solveSample_->last;
    const int slot = solvingAlternate ? kSlotAlternate : kSlotActive;
    int direction = 1;
    double change = 0;
    std::vector<double> saved(equations_.size());
    std::clock_t lastLine = std::clock();
    int firstUnlogged = 1;
    for (int pass = 1;; ++pass) {
        if (PumpMessages() == kErrorUserBreak) break;
        change = 0;
        for (int t = direction > 0 ? f : l; t >= f && t <= l && !ErrorPending(); t += direction) {
            if (!solveSample_->IsIncluded(t)) continue;
            // The values before the period is solved are kept, so that the change made by this
            // pass can be measured. The series are overwritten in place and hold no trace of them.
            for (size_t e = 0; e < equations_.size(); ++e) {
                const series* target = equations_[e]->endogenous ? equations_[e]->endogenous->slots[slot] : nullptr;
                saved[e] = target ? target->Data()[t] : NA;
            }
            if (PumpMessages() == kErrorUserBreak) break;
            if (solver.Solve(t, pass == 1 ? 1 : 0, mode)) missingGenerated_ = true;
            for (size_t e = 0; e < equations_.size(); ++e) {
                series* target = equations_[e]->endogenous ? equations_[e]->endogenous->slots[slot] : nullptr;
                if (!target) continue;
                double& value = target->Data()[t];
                // A missing new value counts for nothing in the convergence test, and neither does
                // a change from a missing one, so an NA cannot keep the passes going.
                if (IsMissing(value)) continue;
                if (ErrorPending()) {
                    value = NA;
                    continue;
                }
                // Relative to the new value, but never to less than 0.01 of
                // it in size: a variable near a negative level converges as
                // one near a positive one.
                const double scale = std::max(std::fabs(value), 0.01);
                const double moved = std::fabs(saved[e] - value) / scale;
                if (!IsMissing(moved) && moved > change) change = moved;
            }
        }
        const bool stop = ErrorPending() || change < options.convergence || pass >= options.maxIterations;
        const double seconds = static_cast<double>(std::clock() - lastLine) / CLOCKS_PER_SEC;
        // Quick passes share a log line: passes 3 to 7 appear as "3 - 7" once more than half a
        // second of processor time has gone by. With detailed messages each pass has its own line,
        // and the last successful pass is logged in either case.
        if (!ErrorPending() && (seconds > 0.5 || mode > 1 || stop)) {
            const std::string passes =
                firstUnlogged == pass ? std::to_string(pass) : std::to_string(firstUnlogged) + " - " + std::to_string(pass);
            LogMessage("\tPass " + passes + " successful " + TimeText());
            firstUnlogged = pass + 1;
            lastLine = std::clock();
        }
        if (stop) break;
        // The values beyond the sample are renewed between passes, so the leads at the sample's
        // end follow the latest solution.
        ExtendTerminalValues();
        if (options.bothDirections) direction = -direction;
    }
    // Only running out of passes can lead here with a change above the limit and no error pending.
    // The values of the last pass stay in the series.
    if (change > options.convergence && !ErrorPending()) SetError(kErrorNoConvergence);
}

// Fills the periods after the sample that the leads read, as far as each variable's lead span or
// the end of its series. Condition 0 leaves them as they are.
void Model::ExtendTerminalValues() {
    if (options.terminalCondition == 0 || !solveSample_) return;
    const int e = solveSample_->last;
    for (ModEquation* equation : equations_) {
        ModSeries* variable = equation->endogenous;
        if (!variable || variable->leadSpan <= 0 || !variable->bound) continue;
        double* x = variable->bound->Data();
        const int n = variable->bound->GetLength();
        // The last sample period needs a predecessor inside the series, since the difference and
        // the ratio below are taken from it.
        if (e < 1 || e >= n) continue;
        // Each new value is k times the one before plus c. With 100 and then 110 at the end of the
        // sample, condition 2 continues the difference (120, 130), condition 3 the growth rate
        // (121, 133.1), and any other condition repeats 110.
        double k = 1, c = 0;
        if (options.terminalCondition == 2) c = x[e] - x[e - 1];
        else if (options.terminalCondition == 3) k = x[e] / x[e - 1];
        for (int j = 1; j <= variable->leadSpan && e + j < n; ++j) x[e + j] = k * x[e + j - 1] + c;
    }
}

// Rounds the solved values in place, provided the rounding settings ask for it. Periods outside
// the solve sample are left alone, and the alternate slot is touched only if that scenario was
// solved in this run.
void Model::RoundSolutions(bool alternate) {
    int digits = -1;
    double threshold = 1e-150;
    if (!GetRoundingSettings(options, &digits, &threshold) || !solveSample_) return;
    SavedError kept;
    for (ModEquation* equation : equations_) {
        ModSeries* variable = equation->endogenous;
        if (!variable) continue;
        for (int slot : {kSlotActive, kSlotAlternate}) {
            if (slot == kSlotAlternate && !alternate) continue;
            series* target = variable->slots[slot];
            if (!target) continue;
            for (int t = solveSample_->first; t <= solveSample_->last && t < target->GetLength(); ++t)
                if (solveSample_->IsIncluded(t))
                    target->Data()[t] = RoundToSignificantDigits(target->Data()[t], digits, threshold);
        }
    }
}

// The last step on a solution: NA for the trimmed periods first, then the notice that the series
// changed, so that whoever reacts to it finds the final values. Series in temporary slots get no
// notice.
void Model::FinishSolutionSeries(int slot) {
    SavedError kept;
    MarkTrimmedNA(slot);
    for (ModEquation* equation : equations_) {
        ModSeries* variable = equation->endogenous;
        if (variable && variable->IsTracked() && variable->slots[slot] && !variable->temporarySlot[slot])
            variable->slots[slot]->MarkModified();
    }
}

// Runs a complete solve, from checks to release. The setup steps do nothing once an error is
// pending, so they can follow one another without a test in between, and every path past the first
// checks goes through the release at the end.
void Model::Solve() {
    if (ErrorPending() || !EnsureCompiled()) return;
    // These refusals come before any sample or series is built, so they can return directly with
    // nothing to release.
    if (RequiresForwardSolution()) {
        if (options.stochastic) {
            SetError(kErrorStochasticForward);
            return;
        }
        if (!options.dynamic) {
            SetError(kErrorStaticForward);
            return;
        }
    }
    // A stochastic solve is refused while the first scenario in the list is the active one.
    if (options.stochastic && scenarios.active == scenarios.At(0)) {
        SetError(kErrorStochasticActuals);
        return;
    }
    ShowStatusText("Initializing variables");
    missingGenerated_ = false;
    solveNotes_.clear();
    // The order matters: preparing the data uses the solve sample for the ARMA parts, and the
    // solver is created over variables already bound.
    SetSolveSamples();
    SetExclusionSamples();
    PrepareDataActive();
    ModelSolveAdapter adapter(*this);
    SolveSpec spec;
    spec.tolerance = options.convergence;
    spec.maxIterations = options.maxIterations;
    // Missing data always stops a stochastic repetition.
    spec.stopOnMissing = options.stochastic ? 1 : options.stopOnMissing;
    spec.startFromActuals = options.startFromActuals;
    spec.solveMode = options.interactions;
    spec.terminalType = options.terminalCondition;
    spec.analyticDerivatives = options.analyticDerivatives;
    spec.minimumFeedback = options.minimumFeedbackOrder;
    spec.solverType = options.solver;
    std::unique_ptr<RPNsolver> solver;
    StochasticRun run;
    if (!ErrorPending() && options.stochastic) PrepareStochasticSimulation(run);
    if (!ErrorPending()) solver = CreateRPNSolver(options.solver, &adapter, spec);
    // Remembered now because the error state can change during the solve. It also decides at the
    // end whether there is a log for the window to show.
    const bool logged = !ErrorPending();
    if (logged) BeginSolveLog(*solver);
    if (!ErrorPending()) {
        ShowStatusText("Solving model");
        if (options.stochastic) SolveStochastic(*solver, run);
        else SolvePeriodByPeriod(*solver);
        // Interactively the log, which the model's window shows, carries
        // the failure.
        if (!IsProgramRunning() && HasOpenWindow()) ClearError();
    } else if (!options.stochastic) {
        // The setup failed, so no period was solved. The solutions are blanked so that values from
        // an earlier solve are not taken for results of this one.
        FillNAFromSampleStart(kSlotActive);
        if (options.WithAlternate()) FillNAFromSampleStart(kSlotAlternate);
    }
    SavedError kept;
    // The solver goes first because it was given the adapter, and through it the bound series. The
    // bindings are released only after everything that used them.
    solver.reset();
    ReleaseStochasticSimulation(run);
    for (ModEquation* equation : equations_) equation->ReleaseAttachments();
    ZeroArmaParts();
    ShowStatusText("");
    ClearSolveSamples();
    ReleaseAllBindings();
    MarkModified();
    log.End();
    // The window shows the log of the solve (a copy of it is its view, so
    // it is shown once the log is complete).
    if (logged && HasOpenWindow()) {
        if (ObjectHeader* header = Header()) header->lastViewCode = kModelViewMessages;
        if (const auto show = GetModelWindowAccess().ShowViewInWindow) show(*this, kModelViewMessages);
    }
}

// Reads "control target trajectory" and starts the search for the control values that make the
// target follow the trajectory. The text is put in upper case, and words after the third are
// ignored.
void Model::ControlProc(const std::string& argument) {
    if (ErrorPending() || !EnsureCompiled()) return;
    std::vector<std::string> words;
    size_t at = 0;
    const std::string text = UpperAscii(argument);
    while ((at = text.find_first_not_of(" \t", at)) != std::string::npos && words.size() < 3) {
        const size_t end = text.find_first_of(" \t", at);
        words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    const char* missing = words.size() < 2 ? " No Target Variable specified."
                          : words.size() < 3 ? " No Trajectory Series specified." : nullptr;
    if (missing) {
        SetErrorWithChars(kErrorIncompleteSpecificationPeriod, missing, "");
        return;
    }
    ModSeries* control = FindVariable(words[0]);
    ModSeries* target = FindVariable(words[1]);
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    nobject* found = page ? page->FindObject(words[2].c_str(), 0, false) : nullptr;
    series* trajectory = found && found->IsSeries() ? static_cast<series*>(found) : nullptr;
    // The error names the first of the three that was not found, in the order in which they were
    // given. A third word that names an object other than a series counts as not found.
    if (!control || !target || !trajectory) {
        SetErrorWithChars(kErrorNotFound, (!control ? words[0] : !target ? words[1] : words[2]).c_str(), "");
        return;
    }
    // The control has to be set from outside and the target has to be computed by the model. An
    // endogenous control would be overwritten by each solve, and a target without an equation
    // would not respond.
    if (control->kind == kModEndogenous) {
        SetErrorWithChars(kErrorControlEndogenous, control->name.c_str(), "");
        return;
    }
    if (target->kind != kModEndogenous || !target->equation) {
        SetErrorWithChars(kErrorTargetExogenous, target->name.c_str(), "");
        return;
    }
    // The series the search writes: the override in a scenario that
    // overrides the control.
    const std::string working = control->SlotName(kSlotActive);
    SolveForControl(*control, *target, *trajectory);
    if (!ErrorPending()) ShowStatusText((working + " initialized").c_str());
}

// Finds, period by period, the control value at which the solved target equals the trajectory, and
// leaves those values in the control's bound series. With a lag, the control at i is judged by the
// target at i + lag. The samples, bindings and release follow the same order as in Solve.
void Model::SolveForControl(ModSeries& control, ModSeries& target, series& trajectory) {
    // The search needs a plain deterministic solve that goes on past missing data. Both options
    // are the user's and are put back during the release below.
    const int savedStochastic = options.stochastic, savedStop = options.stopOnMissing;
    options.stochastic = 0;
    options.stopOnMissing = 0;
    missingGenerated_ = false;
    solveNotes_.clear();
    SetSolveSamples();
    SetExclusionSamples();
    PrepareDataActive();
    ModelSolveAdapter adapter(*this);
    SolveSpec spec;
    spec.tolerance = options.convergence;
    spec.maxIterations = options.maxIterations;
    spec.stopOnMissing = 0;
    spec.startFromActuals = options.startFromActuals;
    spec.solveMode = options.interactions;
    spec.analyticDerivatives = options.analyticDerivatives;
    spec.minimumFeedback = options.minimumFeedbackOrder;
    spec.solverType = options.solver;
    std::unique_ptr<RPNsolver> solver;
    if (!ErrorPending()) solver = CreateRPNSolver(options.solver, &adapter, spec);
    if (!ErrorPending()) {
        log.Begin(true);
        const char* name = GetNameChars();
        LogMessage(std::string("Model: ") + (name && *name ? name : "Untitled"));
        log.AddDateTimeLine();
        LogMessage("");
        LogMessage("Control:    \t" + control.name);
        LogMessage("Target:    \t" + target.name);
        LogMessage(std::string("Trajectory: \t") + trajectory.GetNameChars());
        LogMessage("");
    }
    series* x = control.bound;
    const series* actual = control.slots[kSlotActual];
    if (!ErrorPending() && (!x || !target.bound)) SetErrorWithChars(kErrorNotDefined, control.name.c_str(), "");
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    int lag = 0, last = -1;
    if (!ErrorPending() && solveSample_) {
        // A result of -1, meaning no influence was found, is treated as no lag.
        lag = std::max(FindControlLag(*solver, control, target), 0);
        // A lagged control reaches its target lag periods later; the last
        // control period leaves room for that within the page.
        last = std::min(solveSample_->last, x->GetLength() - lag - 1);
    }
    bool go = !ErrorPending() && solveSample_ && last >= solveSample_->first;
    std::string d1, d2;
    if (go) {
        const std::string scenario = scenarios.active ? scenarios.active->name + " " : "";
        const int first = solveSample_->first;
        d1 = "Solving for '" + scenario + control.name + "' over " + page->FormatObsLabel(first) + "-" +
             page->FormatObsLabel(last) + ",";
        d2 = " to set '" + scenario + target.name + "' = " + trajectory.GetNameChars();
        if (lag > 0) d2 += " over " + page->FormatObsLabel(first + lag) + "-" + page->FormatObsLabel(last + lag);
    }
    if (go && lag > 0) {
        const std::string note = "Control influences Target with a " + std::to_string(lag) + " period lag.\r\n";
        LogMessage(note);
        // Outside a program the user may decline once the lag is known; any answer other than 1
        // skips the search but still passes through the release.
        if (!IsProgramRunning() && AskWindowQuestion("MSG_EXCLAMATION_OC", (note + "\r\n" + d1 + d2).c_str(), 1) != 1)
            go = false;
    }
    if (go) {
        const std::string rule = "===========================";
        for (const std::string& line : {d1, d2, std::string(), rule, "         \t\t\t" + std::string(x->GetNameChars()), rule})
            LogMessage(line);
    }
    // The target's periods are solved from the control's period on; those
    // past the sample are solved too, as a lagged control needs them.
    auto solveThrough = [&](int from, int to) {
        for (int p = from; p <= to && !ErrorPending(); ++p)
            if (solveSample_->IsIncluded(p) || p > solveSample_->last) solver->Solve(p, 1, 0);
    };
    bool computed = false, missing = false;
    std::chrono::steady_clock::time_point lastStatus{};
    for (int i = solveSample_ ? solveSample_->first : 0; go && !ErrorPending() && i <= last; ++i) {
        if (!solveSample_->IsIncluded(i)) continue;
        if (PumpMessages() == kErrorUserBreak) break;
        double* g = x->Data();
        const int r = i + lag;
        const double goal = trajectory.Data()[r];
        const std::string prefix = "  " + page->FormatObsLabel(i) + "     \t   ";
        if (IsMissing(goal)) {
            LogMessage(prefix + "      NA       Trajectory has missing data");
            g[i] = NA;
            missing = true;
            continue;
        }
        // The start: the actual value, else the previous control, else the
        // current one, else 0.01.
        double start = options.startFromActuals && actual ? actual->Data()[i] : NA;
        if (IsMissing(start) && i > 0) start = g[i - 1];
        if (IsMissing(start) && actual) start = actual->Data()[i];
        if (IsMissing(start)) start = g[i];
        if (IsMissing(start)) start = 0.01;
        // The distance still to go at a trial value. Calling it has effects: it writes the control
        // at i and solves the model through the target's period, so the series hold the state of
        // the latest call.
        auto f = [&](double value) {
            g[i] = value;
            solveThrough(i, r);
            if (ErrorPending()) return NA;
            // The search's progress, at most twice a second.
            if (const auto now = std::chrono::steady_clock::now(); now - lastStatus > std::chrono::milliseconds(500)) {
                char numbers[96];
                std::snprintf(numbers, sizeof numbers, "  Control = %.12g  Target = %.12g  Trajectory = %.12g", value,
                              target.bound->Data()[r], goal);
                ShowStatusText((page->FormatObsLabel(r) + numbers).c_str());
                lastStatus = now;
            }
            return goal - target.bound->Data()[r];
        };
        double x0 = start, f0 = f(x0);
        if (IsMissing(f0)) {
            ClearError();
            LogMessage(prefix + "      NA       Exogenous/Predetermined has missing data");
            g[i] = NA;
            missing = true;
            continue;
        }
        // Secant steps from the start and a step of a tenth of its size.
        double x1 = x0 + 0.1 * std::max(std::fabs(x0), 0.1), f1 = f(x1);
        double root = f0 == 0 ? x0 : NA;
        // If the target is 0.4 times the control and the goal is 50, the points 100 and 110 leave
        // 10 and 6. The next point is 110 - 6 * 10 / (6 - 10) = 125, which leaves 0. Equal
        // distances end the loop, as the slope would be zero and the division impossible.
        for (int step = 0; step < 200 && IsMissing(root) && !IsMissing(f1) && f1 != f0; ++step) {
            if (std::fabs(f1) <= 1e-12 * std::max(std::fabs(goal), 1.0)) {
                root = x1;
                break;
            }
            const double next = x1 - f1 * (x1 - x0) / (f1 - f0);
            x0 = x1, f0 = f1, x1 = next, f1 = f(x1);
        }
        // The loop may end on its step limit or on equal distances just as the last point meets
        // the tolerance, so that point gets one more test.
        if (IsMissing(root) && !IsMissing(f1) && std::fabs(f1) <= 1e-12 * std::max(std::fabs(goal), 1.0)) root = x1;
        // Without a solution the search stops here and does not go on to later periods, whose
        // values may depend on this one.
        if (IsMissing(root)) {
            if (!ErrorPending()) SetErrorWithChars(kErrorNoSolution, "", (" for " + control.name).c_str());
            LogTerminated();
            break;
        }
        // The last trial need not have been the root, so the model is solved once more with it.
        // Later periods then start from matching values.
        f(root);
        computed = true;
        char number[40];
        std::snprintf(number, sizeof number, "%.12g", root);
        LogMessage(prefix + number);
    }
    {
        // The block ends the life of kept before the error state is tested below. As in Solve, the
        // solver is dropped before the bindings it works through.
        SavedError kept;
        solver.reset();
        for (ModEquation* equation : equations_) equation->ReleaseAttachments();
        ZeroArmaParts();
        if (x) x->MarkModified();
        ClearSolveSamples();
        ReleaseAllBindings();
        options.stochastic = savedStochastic;
        options.stopOnMissing = savedStop;
        MarkModified();
        log.End();
    }
    if (go && !ErrorPending()) LogMessage("===========================");
    if (!missing || ErrorPending()) return;
    // A program stops only when nothing could be computed; a user is told
    // in either case which values are left NA.
    const ObjectWindowAccess& windows = GetObjectWindowAccess();
    if (IsProgramRunning() || !windows.AskQuestion) {
        if (!computed) SetError(kErrorMissingData);
        return;
    }
    const std::string text =
        (computed ? control.name + " patially computed.\r\n\r\nSome observations were not solved" : std::string("Unable to compute")) +
        " because of missing data in the target, trajectory, or exogenous variables.";
    windows.AskQuestion("MSG_EXCLAMATION", text.c_str());
}

// Measures how many periods pass before a change in the control reaches the target, by nudging the
// control and solving. Both variables must be bound and a solve sample must exist. Gives -1 on a
// user break or if no change reaches the target within the sample.
int Model::FindControlLag(RPNsolver& solver, ModSeries& control, ModSeries& target) {
    const sample& window = *solveSample_;
    double* x = control.bound->Data();
    const double* z = target.bound->Data();
    // A missing control is replaced for the test by its predecessor, or by 0.01 if that is missing
    // too. The callers put the original value back.
    auto fill = [&](int c) {
        if (IsMissing(x[c]) && c > 0) x[c] = x[c - 1];
        if (IsMissing(x[c])) x[c] = 0.01;
    };
    auto solveRange = [&](int from, int to) {
        for (int p = from; p <= to && !ErrorPending(); ++p)
            if (window.IsIncluded(p)) solver.Solve(p, 1, 0);
    };
    // The first period at which the target can be computed.
    int first = window.last + 1;
    for (int i = window.first; i <= window.last; ++i) {
        if (!window.IsIncluded(i)) continue;
        if (PumpMessages() == kErrorUserBreak) return -1;
        const double saved = x[i];
        fill(i);
        solver.Solve(i, 1, 0);
        x[i] = saved;
        if (!ErrorPending() && !IsMissing(z[i])) {
            first = i;
            break;
        }
        ClearError();
    }
    // Moves the control k periods before the target until the target moves:
    // the first test is at the same period, the later ones hold the control
    // at first + 1 and look one period further each time.
    int k = 0;
    for (int j = first; j <= window.last;) {
        if (PumpMessages() == kErrorUserBreak) return -1;
        if (!window.IsIncluded(j)) {
            ++j;
            continue;
        }
        // With first = 10, the test for no lag has the control and the target both at 10. The test
        // for one lag has the control at 11 and the target at 12, and solves both periods. If a
        // test fails, j moves on and the control's period moves with it.
        const int c = j - k;
        const double saved = x[c];
        fill(c);
        const double v = x[c];
        solveRange(c, j);
        if (ErrorPending() || IsMissing(z[j])) {
            x[c] = saved;
            ClearError();
            ++j;
            continue;
        }
        const double base = z[j];
        // The nudge is a tenth of the control's size, with that size taken as at least 0.1, so a
        // control of 50 moves by 5 and one of 0 by 0.01.
        const double scale = std::max(std::fabs(v), 0.1);
        double h = 0.1;
        x[c] = v + h * scale;
        solveRange(c, j);
        // If the model fails at the nudged value, smaller steps on alternating sides are tried:
        // 0.1, then -0.01, then 0.001 and so on.
        while (ErrorPending() && std::fabs(h) > 0.0001) {
            ClearError();
            h *= -0.1;
            x[c] = v + h * scale;
            solveRange(c, j);
        }
        const double moved = z[j];
        // The control is put back before any of the exits below, so the test leaves no mark on it.
        x[c] = saved;
        if (ErrorPending() || IsMissing(moved)) {
            ClearError();
            ++j;
            continue;
        }
        // The target counts as moved if it differs by more than a ten-millionth of the two values'
        // combined size. With both near 50 that is about 0.00001, enough to ignore the noise of an
        // iterative solution.
        if (std::fabs(moved - base) > 1e-7 * std::max(std::fabs(moved) + std::fabs(base), 0.1)) return k;
        ++k;
        j = first + k + 1;
    }
    return -1;
}
