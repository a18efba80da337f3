// The model object (type 8): the source text of equations, identities and
// links, the entry list compiled from it, the variables, the scenarios, the
// solve options, the message log and trace table, the block structure, and
// the solve state that lives for one solve.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/objects/message_log.h"
#include "core/objects/type_codes.h"
#include "expr/solvers/solver_model.h"
#include "expr/symbolic/rpn_equation_list.h"
#include "model/model_source.h"
#include "model/model_output.h"
#include "model/model_variables.h"
#include "model/scenario.h"
#include "model/solve_options.h"

class Graph;
class RPNsolver;
struct StochasticRun;
class TextObject;
class Table;
class sample;
class series;
class series_list;
struct ModOutputRequest;
class workIOFile;
struct RecordHeader;

// What an output dialog of the variables view makes.
constexpr int kOutputPurposeGroup = 0;
constexpr int kOutputPurposeGraph = 1;
constexpr int kOutputPurposeOpen = 2;

// The view and procedure codes of a model.
enum ModelViewCode : int {
    kModelViewEquations = 0,
    kModelViewVariables = 1,
    kModelViewText = 2,
    kModelViewUpdate = 3,
    kModelViewBlock = 6,
    kModelViewTrace = 7,
    kModelViewMessages = 9,
    // What the window's insert-text command selects: no view.
    kModelViewInsertText = 13,
    // The group the "Make Group/Table" dialog makes and the graph of "Make
    // Graph", shown as the view.
    kModelViewGroup = 10,
    kModelViewGraph = 11,
    // The menu's links, merge, output and control dialogs (no view).
    kModelViewBreakAllLinks = 26,
    kModelViewMergeDialog = 30,
    kModelViewMakeGroupDialog = 33,
    kModelViewMakeGraphDialog = 34,
    kModelViewControlDialog = 35,
    // The menu's store, fetch and delete of chosen series (no view).
    kModelViewStoreSeries = 27,
    kModelViewFetchSeries = 28,
    kModelViewDeleteSeries = 29,
    // The scenario and solve option sheets of the menu (no view).
    kModelViewScenarioSheet = 31,
    kModelViewSolveSheet = 32,
    // The add-factor dialogs of the menu (no view).
    kModelViewAddAssign = 36,
    kModelViewAddSet = 37,
    kModelViewAddOverrides = 38,
    kModelProcSolve = 201,
    kModelProcSolveOptions = 202,
    kModelProcAppend = 203,
    kModelProcScenario = 204,
    kModelProcMakeGraph = 205,
    kModelProcMakeGroup = 206,
    kModelProcMerge = 207,
    kModelProcOverride = 208,
    kModelProcExclude = 209,
    kModelProcMakeResids = 210,
    kModelProcControl = 211,
    kModelProcAddAssign = 212,
    kModelProcAddInit = 213,
    kModelProcUnlink = 214,
    kModelProcStochastic = 215,
    kModelProcTrack = 216,
    kModelProcSetTrace = 217,
    kModelProcInnov = 218,
};

// The largest number of compiled equations of one model.
constexpr int kMaxModelEquations = 300000;

// The trace table of traced variables: rows of text cells.
class ModelTraceTable : public TraceSink {
public:
    void Reset(int rows, int columns) override;
    int RowCount() override { return static_cast<int>(cells.size()); }
    void AddRows(int rows) override;
    void SetText(int row, int column, const std::string& text) override;
    void SetNumber(int row, int column, double value) override;
    std::vector<std::vector<std::string>> cells;
};

// The implicit form left - (right) of an equation text (split at its first
// "=" outside quotes and brackets); the text itself without one.
std::string ImplicitFormText(const std::string& text);
// The position of that "=", or npos.
size_t TopLevelEquals(const std::string& text);
// Words split at blanks outside quotes and brackets.
std::vector<std::string> ArgumentWords(const std::string& text);
// Puts the entry (a name with an optional parenthesised argument) into a
// name list of entries separated by two blanks, replacing every entry of
// the same name (the kept ones upper-cased); with removeOnly they are only
// removed. Error 23 for an entry whose brackets do not balance (the list is
// unchanged, false); false without error for an entry whose name holds a
// bracket.
bool EditNameList(const std::string& entry, std::string& list, bool removeOnly);

// 1 for the object types a model line can link to or merge from: EQUATION,
// MODEL, SYSTEM, VAR, POOL, SSPACE and LOGL.
int IsModelLinkType(int typeCode);

class Model : public RPNModel {
public:
    // An empty model; each word of nameList becomes a link line ":word".
    explicit Model(const char* nameList = nullptr);
    ~Model() override;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    int GetTypeCode() const override { return kTypeModel; }
    // Shown through its views (equations, variables, source text ...), not
    // as the text object it is.
    int IsViewObject() const override { return 0; }
    int RecordType() const override;
    // Record type 35 (model_record.cpp); 0 with the error pending.
    int Write(diskBuffer* stream, void* context) override;
    // A new model with this one's text, user scenarios and options, stored
    // under the name (StoreResultAs rules).
    nobject* Copy(const vstring& nameCommand) override;
    vstring* GetSpecificationText() override;

    // --- views and procedures (model_procedures.cpp) ---------------------------
    const ObjectClassInfo* GetClassInfo() const override;
    int GetCurrentViewCode() const override;
    int ViewTakesArguments(int viewCode) const override;
    viewObject* MakeView(int viewCode, int flag) override;
    viewObject* RunProc(int* code, const OptionList& options, const vstring& arguments) override;
    // The view of a code as a new object owned by the caller (null when
    // the code makes none or with an error); madeCode receives the code of
    // the view made (the text view when the source does not compile, the
    // equations view for an update).
    viewObject* BuildView(int code, int* madeCode = nullptr);
    TextObject* BlockView();
    Table* TraceView();
    void ScenarioProc(const std::string& argument, const OptionList& options);
    void OverrideProc(const std::string& argument, const OptionList& options);
    void ExcludeProc(const std::string& argument, const OptionList& options);
    void InnovProc(const std::string& argument);
    void TrackProc(const std::string& argument);
    void SetTraceProc(const std::string& argument);
    // --- source editing (model_source_editing.cpp) -----------------------------------
    // Lines whose first word (within 10 characters) is ASSIGN, @ASSIGN,
    // @EXCLUDE, @TRACE, @POSTFIX or @PREFIX set model state and are never
    // entries: the trace list, the active scenario's exclusions (leading
    // dates give the sample; an odd count other than one is error 41) and
    // its alias suffix ("@ALL suffix", 1 to 5 characters). A write-protected
    // active scenario ignores them.
    static bool IsKeywordLine(const std::string& line);
    void ApplyKeywordLine(const std::string& line);
    // Files before keyword lines became state kept them in the source: they
    // are applied (to the first scenario that is not write-protected when
    // the active one is) and taken out; blank lines go too.
    void MoveKeywordLinesOut();
    // APPEND: a keyword line is applied; another line is appended to the
    // source text (a compiled model is written back to its text first).
    void AddLine(const std::string& line);
    // MERGE: the object of the current page as a link line, or with option
    // T every non-blank line of the text file through AddLine.
    void Merge(const std::string& name, const OptionList& options);
    // Replaces the entry at position (edit) or inserts before it (insert)
    // the lines of the text: in edit mode the entry takes the first line
    // and its variables are free again, every further line is a new entry
    // after it; an empty line becomes a comment, a last line that is blank
    // is dropped. A position outside the list edits nothing; the model is
    // compiled first when it is not, and finished again at the end.
    void EditLines(int position, bool insert, const std::string& text);
    // The equations of a link entry become inline entries at its place,
    // their estimates written into their text; the model stays compiled.
    void BreakLink(ModNode& entry);
    // UNLINK: @ALL/@A or the endogenous variables whose entries are broken
    // (1039 without a word, 182 for a name that is no variable, 1019 for one
    // that is not endogenous).
    void Unlink(const std::string& argument);
    // The equation's "Properties" sheet (model_properties.cpp) on its start
    // page, browsing the entry's equations when one is given. On Cancel
    // after a change the scenario's lists, the tracked and traced lists,
    // the entry's text and each equation's identity flag, innovation scale
    // and add factor are put back. The button (0 without the kit).
    int ShowEquationProperties(ModEquation& equation, int startPage, ModNode* entry);
    // The text of the sheet's equation box: for an estimated link "Type:
    // NAME estimated on date - time" and a blank line, the formula in lower
    // case, the coefficients of a link ("  @coef(i) = value") and the
    // estimated S.E. (10 significant digits).
    std::string EquationPropertiesText(const ModEquation& equation) const;
    // The S.D. box: a number, or NA (in any case), stores that value; any
    // other text stores NA.
    static double ParseInnovationScale(const std::string& text);
    // The tracked and traced flags of an endogenous variable's equation,
    // through the model's lists (turning tracking off for one variable
    // while all are tracked lists every other one).
    void SetTracked(const std::string& name, bool on);
    void SetTraced(const std::string& name, bool on);
    // The active scenario's exclude of the variable over the sample text
    // (on), or none (off); an unbalanced sample changes nothing (false).
    bool SetExcluded(const std::string& name, const std::string& sampleText, bool on);
    // Adds the name to the active scenario's overrides (or takes it out)
    // and sets the variables' override bits again.
    void SetOverridden(const std::string& name, bool on);
    // --- equation view (model_equation_view.cpp) -------------------------------------
    // "Equations: n", then "    Errors: k" when entries are in error.
    std::string EquationViewHeader() const;
    // The entry's place in the list, -1 when it is not there.
    int EntryPosition(const ModNode* entry) const;
    // Takes the entry out of the list and deletes it with its equations;
    // the caller compiles the rest again (FinishCompile). False when the
    // entry is not in the list.
    bool DeleteEntry(ModNode* entry);
    // Reads a link's equations afresh from the object it names (an entry in
    // error when the object is gone); false for an entry that is no link.
    // The caller compiles again.
    bool RefreshLink(ModNode& entry);
    // --- output (model_output.cpp) ---------------------------------------------------
    // The group of the request's series of its variables (owned by the
    // caller): by variable, or in blocks by series type; deviations as
    // automatic series of the page. Null with error 6 for a series or
    // listed name that does not exist.
    series_list* MakeOutputGroup(const ModOutputRequest& request);
    // MAKEGROUP (and TABLE): "name [@ALL|@ENDOG|@EXOG|@ADDFACTOR|names]"
    // stored in the page under the name.
    void ProcMakeGroup(const std::string& argument, const OptionList& options);
    // The graph of the request (model_graph.cpp), owned by the caller: one
    // per variable, per series type (the first 20 variables) or per series,
    // a multiple graph when there are several, bands around stochastic
    // means. Null with error 6 for a missing level, mean or deviation
    // operand, or when no variable is chosen.
    Graph* MakeOutputGraph(const ModOutputRequest& request);
    // MAKEGRAPH (and GRAPH): "name [@ALL|@ENDOG|@EXOG|@ADDFACTOR|names]"
    // stored in the page under the name.
    void ProcMakeGraph(const std::string& argument, const OptionList& options);
    // The series of the variables and types that the "Select Series"
    // dialog chooses on the remembered selection request, each followed by
    // a blank; with existingOnly only the series the page holds. Empty on
    // Cancel, without a dialog, or when nothing is chosen.
    std::string SelectSeriesNames(bool existingOnly);
    // The menu's operations on the chosen series: "STORE names", "FETCH(?)
    // names" (names the page need not hold yet) and "D names" as command
    // lines; no command when nothing is chosen.
    void StoreSeries();
    void FetchSeries();
    void DeleteSeries();
    // The chosen series that the page holds become the selection of the
    // workfile's window; with none chosen a pending error is shown.
    void SelectSeriesInWorkfile();
    // --- variables view (variables_view.cpp) ----------------------------------------
    // The variables the view lists: mode 0 those whose names match the
    // filter, 1 those the reference variable's equation reads (then its add
    // factor), 2 the endogenous variables whose equations read the
    // reference; sorted by the sort word's keys (4 bits each from bit 0: 0
    // name, 1 kind, 2 equation number, 3 override status; a name key ends
    // the comparison). A reference that is no variable sets mode 0 again.
    std::vector<ModSeries*> VariableDisplayList();
    // The header's two lines: "All Model Variables" (or the filter or
    // dependency it shows) and "Variables: n  (Endog = a , Exog = b , Adds = c)".
    std::string DescribeVariableFilter() const;
    static std::string DescribeVariableCounts(const std::vector<ModSeries*>& list);
    // --- add factors (add_factors.cpp) ---------------------------------------------
    // The endogenous variables of "@ALL"/"@A", "@STOCHASTIC"/"@S",
    // "@IDENTITY"/"@I" or a list of names (182, 1019; with requireAddFactor
    // names without an add factor are errors, the @ forms skip them).
    std::vector<ModSeries*> SelectAddFactorEquations(const std::string& text, bool requireAddFactor);
    // Mode 0 intercept shift, 1 variable shift, 2 remove; new add factors
    // are named after the endogenous variable with "_A"; the model
    // compiles again.
    void AssignAddFactors(const std::vector<ModSeries*>& list, int mode, bool changeTypes, bool createSeries,
                          bool skipIdentities);
    // Kind 0 zero, 1 no residuals at actuals, 2 equal to the baseline
    // factor, 3 no residuals at the active values.
    void SetAddFactorValues(const std::vector<ModSeries*>& list, const std::string& sampleText, int kind, bool baseline,
                            bool overridesOnly);
    bool InitAddFactorNoResidual(ModEquation& equation, const sample& window, bool atActuals, int slot);
    // Attaches the add-factor variable of the name (made when the model has
    // none of it) to the equation, keeping the equation's add-factor type;
    // an empty name detaches the current one. Error 1004 for a name that is
    // already another kind of variable (nothing changes). The model compiles
    // the change in on its next FinishCompile.
    void SetAddFactorName(ModEquation& equation, const std::string& name);
    // The edited text of an entry: a first line that is no "@ADD" line
    // becomes the entry's text (classified again) unless keepLine is set;
    // each further "@ADD" line attaches its add factor to the entry's
    // equation of that endogenous name. A line that conflicts (1004) is
    // ignored and its error cleared. The model is compiled again at the end.
    void ApplyAddLinesFromText(ModNode& entry, const std::string& text, bool keepLine);
    void ProcAddAssign(const std::string& argument, const OptionList& options);
    // The menu's add-factor dialogs over every equation: assignment, values,
    // and the active scenario's overrides (1028, 1736 shown for a
    // write-protected or built-in scenario). Errors are shown at the end.
    void AddFactorAssignDialog();
    void AddFactorSetDialog();
    void AddFactorOverridesDialog();
    // The "Add Factor Initialization" dialog of the equation's add factor:
    // its active series over the sample set to zero or the baseline, then
    // optionally so that the equation has no residual at the actuals or
    // active values, or so that the model solves a target for a
    // trajectory. A missing baseline series stays pending for the caller.
    void InitAddFactorDialog(ModEquation& equation);
    // The output dialogs of the variables view on the selected variables
    // (none: all), each from its own remembered request: a group or table
    // (its default view the dated table on annual, quarterly and monthly
    // pages), a graph, or the chosen series (null without a selection; the
    // one series itself when only one is chosen). The caller opens and
    // owns what is returned; null on Cancel or an error, left pending.
    nobject* OutputDialog(int purpose, const std::vector<ModSeries*>& selected);
    // The request a dialog of the purpose opens with.
    ModOutputRequest OutputRequestForDialog(int purpose, const std::vector<ModSeries*>& selected) const;
    // The solve options' sample text, else the current page's.
    std::string SampleTextForDialogs();
    void ProcAddInit(const std::string& argument, const OptionList& options);
    // CONTROL: "control target trajectory"; the control's values, period by
    // period over the solve sample, at which the solved target equals the
    // trajectory.
    void ControlProc(const std::string& argument);
    // The "Solve Control Variable" dialog from a variable (its name the
    // control when it is not endogenous, else the target), then the search
    // of CONTROL; errors stay pending.
    void RunControlDialog(ModSeries* variable);
    // CONTROL's search over the sample of the text (empty: the solve
    // options' sample).
    void SearchOverSample(const std::string& argument, const std::string& sampleText);
    // A control that acts on the target with a lag of b periods is searched
    // at each sample period i for the trajectory's value at i + b (the lag
    // is found first; an interactive search asks before it goes on).
    void SolveForControl(ModSeries& control, ModSeries& target, series& trajectory);
    // The periods between a change of the control and its first effect on
    // the target, found by moving the control over the solve sample; -1
    // when the target never moves.
    int FindControlLag(RPNsolver& solver, ModSeries& control, ModSeries& target);
    // MAKERESIDS: name_R of every equation, the implicit form at the active
    // scenario's series over the solve sample.
    void MakeResids();

    // --- source and compilation (model_compile.cpp) -----------------------------
    // Rebuilds the entry list from the text: compiled flag set, or the
    // model left not compiled with the error pending.
    void CompileSource();
    // Compiles when needed; error 1017 when an entry is in error.
    bool EnsureCompiled();
    void FinishCompile(bool retry);
    // The entry of the text, classified and compiled, at position (the end
    // when negative); the position after it.
    int InsertSourceLine(const std::string& text, int position);
    // The source regenerated from the entry list (only when compiled).
    std::string WriteSource() const;
    void Invalidate();
    // The edits of the window's source pane, through the window kit (1
    // without one); 0 when the user cancels.
    int CommitSourceEdits(bool ask);
    // An edited source becomes the model's text, which is compiled.
    void TakeEditedSource(const std::string& text);
    // Whether the model is shown in an open window.
    bool HasOpenWindow();
    void SetEquationFlags();
    bool IsCompiled() const { return compiled_ != 0; }
    ModSeries* FindVariable(const std::string& name) const;
    int CompiledCount() const { return static_cast<int>(equations_.size()); }
    ModEquation* CompiledEquation(int i) const { return equations_[static_cast<size_t>(i)]; }

    // --- block structure (model_block.cpp) ------------------------------------------
    ModelBlockStructure* AnalyzeBlockStructure();
    void ReleaseBlockStructure() { block_.reset(); }
    std::string ReportBlockStructure();

    // --- solve (model_solve.cpp) ------------------------------------------------------
    void SolveWithOptions(const OptionList& options);
    void Solve();
    // The solve sheet ("Model Solution", solve true) or the scenario sheet
    // (mode as the dialog hook's) over the options and scenarios: on OK the
    // options take the pages' values (294 and 295 left pending) and the
    // equations' flags are set again; on Cancel the scenarios are put back.
    // 1 on OK; 0 on Cancel or without the window kit.
    int RunSolveSheet(int mode, bool solve);
    // The solve sheet, then the solve when it ends with OK.
    void SolveWithDialog();
    // The "Scenario Copy" of the scenario sheet: source and destination are
    // list positions, a destination past the end a new numbered scenario.
    // 1030 for a write-protected destination, then 1029 for the source
    // itself, stop it. Replace takes the source's overrides and excludes,
    // merge adds the source's words the destination lacks (its own
    // excludes keep their samples). With createSeries each overridden
    // series of the source (the actual series of a model variable without
    // one) is copied into the destination's, made when missing.
    void CopyScenario(int source, int destination, bool replace, bool createSeries);
    // "Apply Selected to Baseline": the values of each override series of
    // the scenario go into its actual series (made when missing); words
    // without an override series are skipped.
    void ApplyOverridesToActuals(const Scenario& scenario);
    // The solve sample (null text: the solve option's sample or the page's);
    // error 1024 when lags and leads leave no observation.
    void SetSolveSamples();
    void ClearSolveSamples();
    bool RequiresForwardSolution() const { return highestEndogenousLead_ > 0; }
    void LogMessage(const std::string& text);
    // A line for the log of the solve being prepared (the log starts once
    // the variables' series are ready).
    void AddSolveNote(const std::string& text) { solveNotes_.push_back(text); }
    // Binds every variable to slot (0 active, 6 alternate, 19 actual
    // where filled); the formulas are prepared again on next use.
    void BindAll(int slot);
    void ReleaseAllBindings();
    const sample* SolveSample() const { return solveSample_.get(); }
    // Whether a stochastic solve solves the alternate scenario in every
    // repetition: asked for, another scenario than the active one, and not
    // the list's first entry ("Actuals", whose values serve unchanged).
    bool SolvesAlternateStochastically() const {
        return options.stochastic && options.WithAlternate() && scenarios.alternate &&
               scenarios.alternate != scenarios.active && scenarios.alternate != scenarios.At(0);
    }
    // The estimation sample of the innovations: the option's text, else
    // every observation before a solve sample that starts at the page's
    // 10th observation or later, else "@ALL".
    std::string EstimationSampleText() const;
    // The series the model made in the page for its solutions (only these
    // are ever deleted as stale).
    std::set<std::string>& CreatedSeries() { return createdSeries_; }

    // --- state -------------------------------------------------------------------
    std::vector<std::unique_ptr<ModNode>> entries;
    std::vector<std::unique_ptr<ModSeries>> variables;
    ScenarioList scenarios{true};
    ModelSolveSpec options;
    MessageLog log;
    ModelTraceTable trace;
    // The remembered choices of the store, fetch and delete selection (not
    // stored with the model).
    ModOutputRequest seriesSelection;
    int solvingAlternate = 0;
    // The innovation covariance of the last stochastic solve (row-major,
    // one row per stochastic equation, named in innovationNames).
    std::vector<double> innovationCovariance;
    std::vector<std::string> innovationNames;
    int lowestOffset = 0, highestOffset = 0;
    // The variables view's settings (kept with the model while it lives).
    int variableSortWord = 16;
    std::string variableFilter = "*";
    int variableDependencyMode = 0;
    std::string variableReference;

private:
    friend class ModelSolveAdapter;
    friend object* ReadModelRecord(workIOFile* file, const RecordHeader& header);

    void ResetSolveState();
    void ClassifyEntry(ModNode& entry);
    void CompileInlineEquation(ModNode& entry);
    void ExpandLink(ModNode& entry);
    void CopyLinkedModel(ModNode& entry, Model& other);
    // Compiles text as equation's formula against the model's variables.
    // With factorOf, the formula carries that equation's add factor (when
    // it has one of type 1 or 2): after the right side, and for type 2 on
    // every read of its variable; an implicit form (assignment false)
    // subtracts it.
    bool CompileFormula(ModFormula& formula, const std::string& text, bool assignment,
                        const ModEquation* factorOf = nullptr);
    // The equation's implicit form left - (right) of the text it solves,
    // compiled when it has none yet, with the equation's coefficients.
    bool EnsureImplicitForm(ModEquation& equation);
    void CheckEndogenous(ModNode& entry);
    bool MarkEntryError(ModNode& entry);
    void ApplyInnovLine(ModNode& entry);
    void ApplyAddLine(ModNode& entry);
    void ResetVariables();
    ModSeries* ResolveVariable(const std::string& name);
    void SetExclusionSamples();
    void PrepareDataActive();
    // The ARMA part of each ARMA equation's error over the solve sample,
    // from the residuals of its structural formula at the data (nothing for
    // a structural solve); and the parts set back to 0 after the solve.
    void PrepareArmaComponents();
    void ZeroArmaParts();
    void BeginSolveLog(RPNsolver& solver);
    bool LogTerminated();
    void SolvePeriodByPeriod(RPNsolver& solver);
    void SolveForwardPasses(RPNsolver& solver, int mode);
    void ExtendTerminalValues();
    void RunPeriods(RPNsolver& solver, int slot, int mode);
    void FillPeriodNA(int obs, int slot);
    void FillNAFromSampleStart(int slot);
    void MarkTrimmedNA(int slot);
    void RoundSolutions(bool alternate);
    void FinishSolutionSeries(int slot);
    // Stochastic solves (stochastic_solve.cpp).
    bool PrepareStochasticSimulation(StochasticRun& run);
    // The generator from the residuals (equations x periods, NA where an
    // equation has none): their covariance, or the residuals themselves for
    // a bootstrap (error 1778 with fewer than two per equation).
    bool EstimateInnovationCovariance(StochasticRun& run, std::vector<double>& residuals, int periods);
    bool CollectBootstrapResiduals(StochasticRun& run, std::vector<double>& residuals, int periods);
    // The shocked formulas, accumulators, trackers and repetition page.
    bool FinishStochasticPreparation(StochasticRun& run);
    void CreateRepetitionPage(StochasticRun& run);
    void ResetRepetition(StochasticRun& run);
    // Coefficient uncertainty: every linked equation with a coefficient
    // factor evaluates with centre + L z, z standard normal (one draw per
    // linked object and repetition, objects in the order of their first
    // equation; the equations of one object share it); the estimates are
    // put back at the end.
    void DrawSimulationCoefficients();
    void RestoreEstimatedCoefficients();
    void RunRepetition(StochasticRun& run, RPNsolver& solver);
    // Whether a repetition takes from the generator only its innovations'
    // normal draws (so that several repetitions' draws can be made at once).
    bool DrawsOnlyInnovations(const StochasticRun& run) const;
    void AccumulateRepetition(StochasticRun& run, int success);
    void FinishStochasticStatistics(StochasticRun& run, int successes);
    void SolveStochastic(RPNsolver& solver, StochasticRun& run);
    void ReleaseStochasticSimulation(StochasticRun& run);

    std::vector<ModEquation*> equations_;
    int compiled_ = 0;
    int compiling_ = 0;
    int progress_ = 0;
    int highestEndogenousLead_ = 0;
    int errorEntries_ = 0;
    // Set when a period of the current solve generated missing values.
    bool missingGenerated_ = false;
    std::vector<std::string> solveNotes_;
    std::unique_ptr<ModelBlockStructure> block_;
    std::unique_ptr<sample> solveSample_, requestedSample_;
    // The remembered choices of the output dialogs, by purpose (not stored
    // with the model).
    ModOutputRequest outputRequests_[3];
    std::set<std::string> createdSeries_;
    // The variables by name.
    std::unordered_map<std::string, ModSeries*> variableIndex_;
};

// Binds a formula's series slots to their variables' bound series and
// prepares it for evaluation (once until the bindings change).
bool PrepareModFormula(ModFormula& formula);
// Makes the formula read a lag or lead that falls outside the page (or the
// cross-section) as missing. Residuals evaluated over data, outside a
// solve, need it: without it the first observations read before their
// series, and a residual there is a number where it should be missing.
void CheckModFormulaLags(ModFormula& formula);
// Points the formula's add-factor instructions at its factor's bound
// series (none when unbound).
void BindAddFactor(ModFormula& formula);

// The progress line of a stochastic solve: attempts and successes since the
// last line, the last attempt: "\tRepetitions a-b: successful hh:mm:ss" or
// "...: k failure(s) hh:mm:ss".
std::string FormatRepetitionRange(int attempts, int successes, int last);
// The failures a stochastic solve of R repetitions allows after the
// attempts so far: min(ceil(R f) at least 1, trunc(2 max(attempts, 50) f + 2)).
int AllowedRepetitionFailures(int repetitions, int attempts, double failureFraction);

// The question before an entry is deleted: "Delete \"text\" from model ?",
// a text of more than 40 characters named by its first 32 and "..".
std::string DeleteEntryQuestion(const std::string& text);

// The reader of record type 35 for the object factory.
object* ReadModelRecord(workIOFile* file, const RecordHeader& header);
void RegisterModelRecord();
