// RPNEquationList, the owning list of the compiled equations of a
// multi-equation specification (or of the cell formulas of a symbolic
// matrix), with the dependent variables of its equations and the analytic
// Jacobian of the system they make; RPNModel, the text object whose lines
// are such a specification.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/objects/text_object.h"
#include "core/text/vstring.h"
#include "expr/eval/equation_arma_terms.h"

class ObservationSample;
class RPNequation;
struct SeriesSlot;
class SymbolicMatrix;
class coef_list;
class series_list;
class nobject;
class object;

// Flags of AddEquation beside the compiler's own: a line needs no "=".
constexpr int kEquationNoEqualsNeeded = 0x1000;
// The compile flags of the lines of a system: each is an assignment whose
// target is its dependent variable.
constexpr int kSystemEquationFlags = 0x9000;

// One column of a row of a model's sparse Jacobian: a variable and the lag
// (negative) or lead at which the row's equation reads it.
struct JacobianColumn {
    std::string name;
    int lag = 0;
};

// What the analytic pass gives one entry of a sparse Jacobian: the
// derivative's text with the class and flags words of its expression
// (symbolic_codes.h) and, when compiling was asked, the compiled formula
// (owned). An empty text marks an entry left to a numeric derivative.
struct JacobianEntryFormula {
    JacobianEntryFormula();
    ~JacobianEntryFormula();
    JacobianEntryFormula(JacobianEntryFormula&&) noexcept;
    JacobianEntryFormula& operator=(JacobianEntryFormula&&) noexcept;
    std::string text;
    int classWord = 0;
    int flags = 0;
    std::unique_ptr<RPNequation> formula;
    bool Analytic() const { return !text.empty(); }
};
using JacobianEntryRows = std::vector<std::vector<JacobianEntryFormula>>;

// A derivative's text compiled as a formula: upper-cased outside quoted
// text, no flags, no fusion. Null on a compile error, which stays pending
// with " in \"", at most 80 characters of the text and a closing quote
// added to its detail.
std::unique_ptr<RPNequation> CompileDerivativeText(const std::string& text);

// A formula derived from an equation (a derivative, its residual) reads
// the equation's @COEF values, shared, so that values stored into either
// later are read by both, and answers with the equation's model node.
void ShareEquationContext(RPNequation& derived, RPNequation& equation);

// An analytic derivative is kept when it has at most 200 nodes and either
// at most 30 or at most three times as many as its equation; a larger one
// costs more to evaluate than a numeric derivative and is left to it.
bool UseAnalyticDerivative(int derivativeSize, int equationSize);

class RPNEquationList {
public:
    RPNEquationList();
    ~RPNEquationList();
    RPNEquationList(const RPNEquationList&) = delete;
    RPNEquationList& operator=(const RPNEquationList&) = delete;

    // Deletes every equation, the dependent variables, the Jacobian and the
    // auxiliary object.
    void Clear();
    int Count() const { return static_cast<int>(equations_.size()); }
    RPNequation* At(int i) const { return equations_[static_cast<size_t>(i)].get(); }
    // Compiles the line with the flags and appends it; null (nothing
    // appended) at a user break, for an empty line, or on error: 14 "Syntax
    // error" for a line without "=" unless the flags hold
    // kEquationNoEqualsNeeded, else the compiler's error with " in \"", the
    // first 80 characters of the line and a closing quote added to its
    // detail.
    RPNequation* AddEquation(const vstring& line, int flags);
    // Removes equation i by moving the last one into its place.
    void RemoveBySwap(int i);
    // The object whose variables the equations' formulas refer to (not
    // owned).
    void SetModelVariableList(nobject* list) { modelVariables_ = list; }
    nobject* ModelVariableList() const { return modelVariables_; }
    // What the "[" bracket of a line becomes (RPNequation::armaMaker): set
    // by an estimator whose lines may carry ARMA error terms; kept by
    // Clear.
    void SetArmaTermsMaker(ArmaTermsMaker maker) { armaMaker_ = maker; }
    // An object the owner gives the list to keep while its equations live
    // (a structure they read); the list deletes it on Clear, on a new one
    // and with itself.
    void SetAuxiliary(std::unique_ptr<object> auxiliary);
    object* Auxiliary() const { return auxiliary_.get(); }

    // --- evaluation (each returns at once on a pending error and stops at
    // the first one) ---------------------------------------------------------------
    // The evaluator of every equation, checked at the page's ends or not.
    void SelectEvaluators(bool checked);
    // Binds every equation to the page and selects its checked evaluator
    // (equations are evaluated at any observation); false on error.
    bool PrepareAll();
    // Pass after pass until one changes nothing: an equation without its
    // implicit form (left - (right), RPNequation::CompileImplicitForm) gets
    // it, and the implicit form of one that has it is bound and given its
    // checked evaluator. False with the first error, which stops the passes
    // (a failed compile leaves the equation its own implicit form).
    bool PrepareAllWithImplicitForms();
    // The series slots of equation i, or of its implicit form (compiled
    // first when it has none yet). Null with the compile error pending.
    // The slots belong to the equation and change when it is compiled again.
    const std::vector<SeriesSlot>* GetSeriesList(int i, bool implicit);
    // Every equation at observation t, in order, each result stored at t in
    // its target: the dependent series (at t plus its lag, within the page)
    // for an equation whose left side is a series, else its single result
    // value (ResultValue). A later equation sees what an earlier one stored.
    void EvaluateAt(int t);
    // Prepares equation i and writes its value at every included
    // observation of the sample (null: the page's) into its dependent
    // series, which is then marked modified. An equation without a series
    // target writes nothing.
    void EvaluateIntoSeries(int i, const ObservationSample* sample);
    // single false: the special functions of every equation computed again,
    // every equation prepared and EvaluateAt run at each included
    // observation, the dependent series marked modified; single true:
    // EvaluateIntoSeries for each equation in turn.
    void EvaluateSample(const ObservationSample* sample, bool single);
    // The last result of an equation whose target is no series.
    double ResultValue(int i) const { return results_[static_cast<size_t>(i)]; }
    // Clears the observation marking (RPNequation::markObservations) of
    // every equation and of its implicit form.
    void ResetEvaluationMarks();
    // The ARMA innovations kept by every equation (and its implicit form)
    // released, or recomputed over the sample (count passed on to each
    // equation's terms); the computation stops at the first error.
    void ReleaseArmaInnovations();
    bool ComputeArmaInnovations(const ObservationSample* sample, int count);
    // Whether some equation carries ARMA error terms.
    bool HasArmaTerms() const;
    // Kinds of CollectCoefficients: ARMA coefficients after each equation's
    // own, after all of them, or none.
    static constexpr int kArmaAfterEach = 2;
    static constexpr int kArmaAfterAll = 1;
    // A new list (owned by the caller) of every coefficient of every
    // equation in equation order, each once, with the ARMA coefficients
    // where the kind puts them. Null with the error on a failure.
    coef_list* CollectCoefficients(int kind);
    // The coefficient-only cells of the Jacobian evaluated.
    void EvaluateJacobianCoefCells();
    // |det J| of the Jacobian's current values by Gaussian elimination with
    // partial pivoting; NA while an error is pending, without a Jacobian, or
    // when a value is NA. A singular Jacobian gives 0.
    double JacobianDeterminantMagnitude() const;

    // A new list (owned by the caller) of capacity 30 holding every
    // equation's dependent series at the lag it is written with: the first
    // series of the equation, skipping the page's hidden zero series when it
    // comes first. Equations without one add nothing.
    series_list* BuildEndogenousList();

    // The dependent variable of every equation, as written on its left side
    // ("Y", "X(-1)"), built once; error 636 "Invalid endogenous variable
    // specification for system" when an equation has none.
    const std::vector<std::string>* EnsureEndogenousList();
    // The dense analytic Jacobian of the system: cell (row i, column j) is
    // the derivative of equation i's left side minus its right side with
    // respect to dependent variable j. Only numbers are set with
    // numericOnly. An equation whose model node leaves it out of the system
    // Jacobian keeps its row unset. A cell without an analytic value (a derivative the
    // library could not form, or one too large to be worth it) stays unset
    // and the incomplete-Jacobian switch goes on. Error 707 when a cell
    // formula uses random draws. Returns the list's own matrix, or null on
    // error.
    SymbolicMatrix* SystemJacobian(bool numericOnly);
    SymbolicMatrix* Jacobian() const { return jacobian_.get(); }
    bool IncompleteJacobian() const { return incompleteJacobian_; }
    // Error 707 "Random number generators not allowed" with the detail "in
    // system or model specification" when a Jacobian formula uses random
    // draws.
    void FailIfRandom();
    // The Jacobian's values at observation t: every formula cell evaluated,
    // every unset cell by a central difference of its equation with respect
    // to the page value of its variable (error 633 "Cannot compute
    // derivative" when the variable is no series of the page). The values
    // are row-major, rows x columns.
    bool JacobianValuesAt(int t, std::vector<double>& values);

    // --- the sparse Jacobian of a model: row i holds the derivatives of
    // equation order[i] with respect to the variables of columns[i] --------------
    // The analytic entries: each equation parsed in implicit form (left side
    // minus right side) with every dependent variable declared, and
    // differentiated with respect to its row's variables; an entry is used
    // when its expression is sound, its derivative could be formed and it is
    // small enough (UseAnalyticDerivative), else it is left numeric. With
    // compile each used entry is compiled as well, reading its equation's
    // @COEF values and model node (ShareEquationContext); an entry that
    // fails to compile is an error, its text added to the detail. Error 636 as
    // EnsureEndogenousList; a user break stops between rows. The status bar
    // shows which equation is analysed while status output is on.
    bool ModelJacobian(const std::vector<std::vector<JacobianColumn>>& columns, const std::vector<int>& order,
                       bool compile, JacobianEntryRows& entries);
    // values[i][k] := the numeric derivative at observation t of equation
    // order[i] with respect to the page value of column k of row i, for
    // every entry that the analytic pass left numeric (entries may be
    // empty: then for every entry). Error 633 "Cannot compute derivative"
    // with the detail "of variable NAME in equation" and the equation's
    // text on a new line (its first 64 characters and " . . ." when longer);
    // when the evaluation raised an error of its own, that error stays with
    // the detail "in evaluating " and the text.
    bool NumericJacobianCells(const std::vector<std::vector<JacobianColumn>>& columns,
                              const std::vector<int>& order, const JacobianEntryRows& entries, int t,
                              std::vector<std::vector<double>>& values);

    // Where an equation's values go in a pass: its dependent series' values
    // (null for none), the target's lag and the first position past those
    // that may be written (the page's bound and the series' length).
    struct SeriesTarget {
        double* data = nullptr;
        int lag = 0;
        int limit = 0;
    };

private:
    // Every equation's target looked up once for a pass (after binding).
    void ResolveTargets();
    // EvaluateAt over the targets ResolveTargets found.
    void EvaluateResolvedAt(int t);
    // The residual formula of equation i, left - (right), compiled on
    // demand for numeric derivatives.
    RPNequation* Residual(int i);
    // The numeric derivative at t of equation i with respect to the page
    // series name at the lag, or false with error 633 (NumericJacobianCells).
    bool NumericCell(int i, const std::string& name, int lag, int t, double* value);

    std::vector<std::unique_ptr<RPNequation>> equations_;
    std::vector<std::string> sides_;  // each equation's "left - (right)" text
    std::vector<std::unique_ptr<RPNequation>> residuals_;
    std::unique_ptr<std::vector<std::string>> endogenous_;
    std::vector<double> results_;  // results of equations without a series target
    std::vector<SeriesTarget> targets_;  // the targets of the current pass
    std::unique_ptr<SymbolicMatrix> jacobian_;
    bool incompleteJacobian_ = false;
    nobject* modelVariables_ = nullptr;
    ArmaTermsMaker armaMaker_ = nullptr;
    std::unique_ptr<object> auxiliary_;
};

// A multi-equation specification: a text object whose specification lines
// are equations, with the list they compile into.
class RPNModel : public TextObject {
public:
    explicit RPNModel(int capacity = 0) : TextObject(capacity) {}
    ~RPNModel() override;

    // Stored as a text record of its own type: the text alone, the list
    // being rebuilt from it when first needed.
    int RecordType() const override { return kRecordRPNModel; }

    // Fills the list from the text, one equation per specification line,
    // each upper-cased outside double quotes. Error 84 "No equations in
    // system or model" for a text without a specification line; error 14
    // for a ":" line (an equation reference, which only models read).
    void ParseEquations(RPNEquationList& list, int flags);
    // Clears the own list, parses into the target (the own list when null)
    // and requires an equation in the own list (error 84).
    void ParseAndCheck(int flags, RPNEquationList* target);
    RPNEquationList& Equations() { return equations_; }
    // The own list parsed again from the text and a new list (owned by the
    // caller) of its equations' dependent series: error 84 without an
    // equation, 416 "Equation(s) specified without dependent variable(s)"
    // when no equation has one. Objects built on a specification give their
    // own. Once an expanded specification has been built, the list is its
    // (the specification as it was expanded, references already read).
    virtual series_list* GetEndogenousList();
    // Runs every line whose first word, upper-cased, is PARAM or @PARAM as
    // a parameter statement (ParseParamStatement: pairs of a coefficient
    // and its start value), stopping at the first error, which stays
    // pending. Returns whether such a line was found.
    bool ProcessParamStatements();
    // Whether ":" lines may refer to the specifications of other objects.
    virtual bool ReadsEquationReferences() const { return false; }
    // The specification that the rest of a ":" line names, as a new text
    // object (owned by the caller). The reference is a name and options
    // after "@", or a name, "+" and a variable (the option "VARIABLE=" and
    // the variable), or a name, "-" and a variable ("VARMINUS="). An
    // equation's one-line specification with options becomes its formula
    // part followed by " @ " and the options upper-cased. Null for a name
    // that is no object of the page; error 844 "No equations found" with
    // the name as detail for an object without a specification line.
    std::unique_ptr<TextObject> ReadReferencedSpecification(const char* reference);
    // Replaces the expanded specification by a new one whose lines are the
    // texts of the compiled equations of the own list, each followed by
    // " @ " and its instrument or option text when it has one.
    void BuildExpandedSpecification();
    // The expanded specification (owned by this object), or null.
    RPNModel* ExpandedSpecification() const { return expanded_.get(); }

private:
    // The specification lines of text into the list, references read to
    // the depth given (a reference within a referenced specification is one
    // level deeper).
    void ParseLines(TextObject& text, RPNEquationList& list, int flags, int depth);

    RPNEquationList equations_;
    std::unique_ptr<RPNModel> expanded_;
};

// The reader of stored specification records, for the object factory:
// the text with an empty equation list. Registered by StartExpr.
void RegisterRPNModelRecord();
