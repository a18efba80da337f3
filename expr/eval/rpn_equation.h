// RPNequation, one compiled formula: its text, its code, the objects the code
// refers to with their lags and the bindings that make them fast to read, the
// chosen evaluator, and its evaluation over a sample into a target.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/text/vstring.h"
#include "expr/eval/equation_arma_terms.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/scalar_table.h"

class RPNequation;
class NativeCode;
class ObservationSample;
class RPNSpecialFunction;
class EquationArmaTerms;
class EquationModelNode;
struct WindowOperand;

// The routine that evaluates one observation of a formula: the interpreter
// (RPNEvaluate) or one of the entries of the formula's generated code.
using RPNEvaluator = double (*)(RPNequation* equation, int obs);
// The range entry of generated code: observations first ... last into
// out[0 ... last - first]; it stops after the first observation that leaves
// an error pending and returns the observation after it (last + 1 when none
// did).
using RPNRangeEvaluator = int (*)(RPNequation* equation, int first, int last, double* out);

// A series slot: the series object and its lag (negative: lag, positive:
// lead) as written, with its data once bound. The value at obs is
// data[obs + lag], read only where 0 <= obs + lag < length.
struct SeriesSlot {
    nobject* object = nullptr;
    int lag = 0;
    vstring text;
    const double* data = nullptr;
    int length = 0;
    // An alphanumeric series binds its text array instead: element t is the
    // width bytes at texts + t * width, read up to the first NUL.
    const char* texts = nullptr;
    int width = 0;
    // Set (with object null) for the values of an expression that a long
    // moving window runs over; the equation shares ownership.
    WindowOperand* operand = nullptr;
};

// An auxiliary slot: a sample (read as 1 where obs + lag is included) or a
// group (whose members row functions and computed member indices read).
struct AuxiliarySlot {
    nobject* object = nullptr;
    int lag = 0;
    vstring text;
    // A sample's inclusion bytes once bound, length of them.
    const unsigned char* mask = nullptr;
    int length = 0;
};

// A coefficient slot: element (0-based) of a coefficient vector.
struct CoefficientSlot {
    nobject* vector = nullptr;
    int element = 0;
};

// Where a page observation stands in the page's structure: its
// cross-section (0-based), its position in it, its cell (the position of its
// date among the page's dates; its position on an undated page) and the
// index of its date in the page calendar.
struct ObservationPosition {
    int section = 0;
    int row = 0;
    int cell = 0;
    int calendar = 0;
};

// Target kinds of the trailer word.
constexpr int kTargetNumericSeries = OP_PUSH_SERIES;
constexpr int kTargetAlphaSeries = OP_PUSH_ALPHA;
constexpr int kTargetCoefficient = OP_PUSH_COEF;

// Compile flags that the callers pass.
constexpr int kCompileTargetOnly = 0x1;
constexpr int kCompileCoefficients = 0x2;
constexpr int kCompileResultDecidesKind = 0x10;
// After compiling, the chained implicit form left - (right) is built
// (CompileImplicitForm).
constexpr int kCompileChainImplicit = 0x20;
// A model equation with an add factor: OP_AF_ADD follows the right side
// and MarkAddFactor runs after the compile.
constexpr int kCompileAddFactor = 0x40;
constexpr int kCompileCreateFirstSeries = 0x100;
constexpr int kCompileCreateAllSeries = 0x200;
// An equation that names no variable alone on its left is held as
// left - (right) against the zero series.
constexpr int kCompileImplicitForms = 0x1000;
// An expression of one variable on the left is solved for that variable.
constexpr int kCompileNormalise = 0x2000;
constexpr int kCompileAssignment = 0x8000;

// Code flags the compiler sets about the code.
constexpr int kCodeObservationLag = 0x1;
constexpr int kCodeRefersToTarget = 0x2;
// The code holds moving statistics that skip missing values.
constexpr int kCodeSkipsMissing = 0x8;
constexpr int kCodeObservationGroupIndex = 0x10;
constexpr int kCodeClearsErrors = 0x20;

class RPNequation : public nobject {
public:
    RPNequation();
    explicit RPNequation(const char* text);
    ~RPNequation() override;
    RPNequation(const RPNequation&) = delete;
    RPNequation& operator=(const RPNequation&) = delete;

    int GetTypeCode() const override { return kTypeFormula; }

    // Releases the lists, clears the target name, the flags, the draw state
    // and the lag range (1 and -1: not yet computed).
    void Reset();

    // Compiles the text (formula_compiler.cpp); success is no error pending
    // afterwards. Nothing happens with an error pending or an empty text.
    // With optimise the fusion pass runs after a successful compile.
    void Compile(const char* text, int flags, int optimise = 1);

    // Binds the series, coefficient and scalar tables, computes the lag range
    // when asked or not yet known, checks the code's stack needs and selects
    // the evaluator in the check mode already set. False with error 500 when
    // the code is not sound (it would leave the stack or the string ring).
    bool PrepareEvaluation(bool rescanLags);
    // Installs the evaluator for the check mode: generated code when the
    // "Intel Op Code" option is on and the processor runs it, with its
    // checking entry under the range tests and its main entry without; the
    // interpreter otherwise, and where the translation failed. A formula
    // without code is translated after a thousand evaluations (or at once
    // by TranslateNativeCode, which a long assignment calls), and again when
    // its code has changed.
    void SelectEvaluator(bool checked);
    // Translates the formula now when the option is on (its generated code
    // then evaluates it in the present check mode); false when it has no
    // code.
    bool TranslateNativeCode();
    // Whether every series read that generated code inlines exists at obs:
    // inside the page and the shortest series, and on a page with
    // cross-sections inside obs's cross-section.
    bool ObsWithinBounds(int obs) const;
    // Drops the generated code (the interpreter evaluates until the next
    // selection).
    void ReleaseNativeCode();
    // The lag range of the code: the smallest lag and the largest lead.
    void ScanLagRange(int* smallest, int* largest) const;

    // Compiles the text and evaluates it over the sample (null: the current
    // page's sample, or the whole page without one) into the target (null:
    // the series of slot 0). Errors met on the way are kept and the first
    // one raised at the end. Returns the target, or null.
    nobject* EvaluateOverSample(const char* text, const ObservationSample* sample, nobject* target, int flags);
    // The series assignment command's road: EvaluateOverSample with the
    // assignment flags, and "- Missing data generated" appended to the detail
    // of an error that a numeric target ends with.
    nobject* Assign(const char* text, const ObservationSample* sample);

    double Evaluate(int obs) { return evaluator(this, obs); }

    // Fills out with the target (slot 0) minus the formula at each included
    // observation of the sample from the first at which every lag exists;
    // NA where either is NA, NA everywhere else. Stops at the first
    // observation that leaves an error pending.
    void ComputeResiduals(nobject* out, const ObservationSample* sample);
    // Whether the formula is nonlinear in its coefficients: a coefficient
    // under a function, multiplied by another, divided into or raised to a
    // power. True with an error pending; false without coefficients.
    bool IsNonlinear() const;
    // --- services that multi-equation objects and the solvers use
    // (rpn_equation_services.cpp); each answers 0, null or empty while an
    // error is pending unless it says otherwise ---------------------------------
    // Stores value as the @COEF(index + 1) value of the scalar table, which
    // is created with max(8, index) NA elements and a coefficient count of 0
    // when the equation has none, and grows to index + min(index, 64)
    // elements (new ones NA) when index is past its end; the count rises to
    // index + 1. An NA value is not stored (the element keeps what it
    // held). Growing moves the values: prepare the equation again before
    // evaluating it.
    void StoreCoefficient(int index, double value);
    // The object that receives the formula's value: the series of slot 0
    // for a series target, the vector of the first coefficient slot for a
    // coefficient target, otherwise null.
    nobject* GetResultObject() const;
    // The text after "@ " (instruments or options), or empty.
    vstring GetInstrumentText() const;
    vstring GetText() const;
    // Whether the formula's value is a date: its last instruction before
    // OP_END is one of the date functions (@DATE, @ENDDATE, @NOW, @DATEVAL,
    // @MAKEDATE, @DATEFLOOR, @DATEADD and their variants). False for code
    // without an instruction.
    bool IsDateValued() const;
    // Whether the formula may be forecast: error 1784 for an observation
    // specific lag, 1785 for an observation specific group index, 1786 for
    // a moving statistic that skips missing values. Returns the pending
    // error code (including one pending on entry), with 426 "Unable to
    // normalize equation" counted as 0.
    int CheckForecastable() const;
    // Makes table the equation's scalar table, shared with every other
    // holder of it (the previous table is released), and count its
    // coefficient count. The equation must be prepared again before it is
    // evaluated.
    void SetCoefficientVector(int count, ScalarTable& table);
    // Sets the owner object (not owned: the first object the formula
    // refers to, or its target) when it is unset or force is given.
    void SetOwner(nobject* object, bool force);
    nobject* Owner() const { return owner_; }
    // Where the value at observation t goes: for a numeric series target
    // bound to the page, the target's element at t plus its lag when that
    // lies inside the series and the bound observations; otherwise the
    // equation's single result value (ResultValue).
    double* GetResultPointer(int t);
    double ResultValue() const { return resultValue_; }
    // The derivative at obs of the formula with respect to the coefficient
    // written name ("C(2)", "BETA(1)"; case-blind) among its coefficient
    // slots, by NumericDerivative on the bound coefficient value: step |c| r,
    // at least m, central difference refined by Richardson extrapolation
    // unless centralOnly. The equation must be prepared. NA with error 633
    // "Cannot compute derivative" ("of coefficient NAME") when the formula
    // has no such coefficient; NumericDerivative's errors otherwise.
    double NumericDerivativeByName(const char* name, int obs, double relativeStep, double minimumStep,
                                   bool centralOnly);
    // The model-node answers: 0 for an equation without a node.
    bool IsVariableTraced() const;
    bool IsLeftOutOfSystemJacobian() const;
    // Needs the node (an equation without one is a programmer error).
    bool IsVariableFixedAt(int obs) const;
    // Whether the equation carries ARMA error terms.
    bool HasArmaTerms() const { return arma != nullptr; }
    // Whether the whole formula is one coefficient: OP_PUSH_COEF then
    // OP_END.
    bool IsCoefficientOnly() const;
    // The largest lead (0 when none) at which the code reads the series of
    // slot 0.
    int GetMaxLead() const;
    // The formula at t with data[t] moved by h up (or down), data[t]
    // restored afterwards; NA at once while an error is pending.
    double EvaluateWithShift(double h, double* data, int t, bool up);
    // Whether the code reads the series of the slot (for slot 0 of an
    // assignment: whether the right side reads its own target, as
    // u = 0.5*u + 1 does).
    bool ReadsSeriesSlot(int slot) const;
    // The position (a word index of code) of the instruction after the one
    // at position: position + 1 + its operand words. -1 at OP_END, for a
    // negative position or one past the code, and while an error is pending.
    int NextInstruction(int position) const;

    // Whether the text compiles as a formula whose result decides its kind;
    // the error is cleared unless keepError.
    static bool IsValidFormula(const char* text, bool keepError);
    // The text after "@ " in the formula (an instrument list, say), kept
    // apart from the formula by Compile; empty when there is none.
    void SetTrailingText(const char* trailing) { trailingText = trailing; }

    // Places the add-factor instructions for the variable (null: the series
    // of slot 0) read at lag 0: OP_AF2_SUB after every load of it and, for
    // an equation that is not its own implicit form, OP_AF2_ADD before
    // OP_END, so that a kind-2 factor shifts the variable itself; in an
    // implicit form every OP_AF_ADD becomes OP_AF_SUB and the reverse, so
    // that left - (right + factor) is what is evaluated. A variable the code
    // does not read at lag 0 is error 1011 when none was given; with a given
    // one, flag set, nothing happens, flag clear, only the ending OP_AF2_ADD
    // is placed.
    void MarkAddFactor(nobject* variable, bool flag);
    // Builds the chained implicit form: without "=" in the text the equation
    // is its own; otherwise a new equation (owned, replacing the previous
    // one) that evaluates left - (right), compiled with this equation's
    // add-factor flag only, its scalar table, check mode, add factors and
    // trailing text. The error of a failed compile stays pending and the
    // equation is then its own implicit form.
    void CompileImplicitForm(int optimise = 1);
    // The chained implicit form; the equation itself when it has none.
    RPNequation* ChainedImplicit() { return chainedImplicit_ ? chainedImplicit_.get() : this; }
    // Whether the equation is an implicit form whose value should be zero:
    // a chained one, or one CompileImplicitForm found without "=".
    bool IsOwnImplicitForm() const { return ownImplicitForm_; }
    // For a caller that compiles left - (right) itself before placing its
    // add factor (MarkAddFactor).
    void SetOwnImplicitForm(bool implicit) { ownImplicitForm_ = implicit; }

    // --- compiled state (filled by the compiler, read by the evaluators) ---
    std::vector<int32_t> code;
    std::vector<SeriesSlot> series;
    std::vector<CoefficientSlot> coefficients;
    std::vector<double*> coefficientPointers;
    // The @COEF(i) values (possibly shared: SetCoefficientVector).
    ScalarTable scalarValues;
    // The number of @COEF(i) values that StoreCoefficient has given the
    // scalar table.
    int coefficientCount = 0;
    std::vector<vstring> strings;
    std::vector<AuxiliarySlot> auxiliaries;
    // Objects the formula made for itself (the groups of @GRP(...)), deleted
    // with its lists.
    std::vector<nobject*> ownedObjects;
    // The period within its year (1-based) of every page observation, 0
    // where the calendar gives none; bound for code that reads @SEAS.
    std::vector<int> seasons;
    // Every page observation's position, bound for code that counts within
    // cross-sections (@CELLID, @OBSID, @TREND, @TRENDC, @CROSSID).
    std::vector<ObservationPosition> positions;
    // The special functions the code reads through OP_PUSH_OBJREF (owned).
    std::vector<RPNSpecialFunction*> specialFunctions;
    // The expressions whose long moving averages and sums the code windows
    // (series slots with an operand), shared with inline copies.
    std::vector<std::shared_ptr<WindowOperand>> windowOperands;
    command text;
    vstring targetName;
    vstring trailingText;
    int targetKind = 0;
    int compileFlags = 0;
    int codeFlags = 0;
    int drawCount = 0;
    // The draw cells: each random draw of the code owns the next cell (at
    // most kMaxDraws). With freshDraws a draw stores a new value in its
    // cell; without, it reads the cell again, so that repeated evaluations
    // of one observation (numeric derivatives) see the same draws. The
    // cursor restarts with every evaluation.
    static constexpr int kMaxDraws = 4;
    double drawCells[kMaxDraws] = {};
    int freshDraws = 1;
    int drawCursor = 0;
    // The most string temporaries one evaluation takes (the string ring is
    // enlarged to it) and the deepest stack it needs; set by the type check.
    int stringTemporaries = 0;
    int stackDepth = 0;
    int smallestLag = 1;
    int largestLag = -1;
    int checkFlag = 0;
    // The observations that exist for every series slot: the page's count,
    // lowered to the shortest bound series.
    int observationLimit = 0;
    // 1 when the page tells cross-sections apart, so that lags must not
    // cross their ends.
    int panelPage = 0;
    RPNEvaluator evaluator = nullptr;
    // 1 when the interpreter can run the code a block of observations at a
    // time (set by PrepareEvaluation), 2 when it should rather than the
    // generated code (CallsManyValueFunction).
    int blockEvaluable = 0;
    // The generated code, owned; nativeFailed is set when the translation
    // of the present code failed, so that it is not tried again.
    std::unique_ptr<NativeCode> native;
    int nativeFailed = 0;
    // Evaluations left before the translation (see SelectEvaluator).
    int nativeCountdown = 0;
    // Add factors of a model equation, read by OP_AF_*: the series of kind 1
    // and kind 2 (not owned; at most one of them is set by a model), whose
    // data PrepareEvaluation binds; the shift value (not owned, may be
    // null); and the switch of the series terms (the shift applies whatever
    // it says). Compiling leaves them as they are.
    nobject* addFactorSeries[2] = {nullptr, nullptr};
    const double* addFactorData[2] = {nullptr, nullptr};
    int addFactorLength[2] = {0, 0};
    const double* addFactorShift = nullptr;
    int addFactorsOn = 1;
    // The per-evaluation mark (asks that each computed observation of the
    // target be marked and passed to its dependents). Nothing in the engine
    // sets it yet: a compile clears it (Reset) and so does
    // RPNEquationList::ResetEvaluationMarks.
    int markObservations = 0;
    // The ARMA error terms an estimator attached (owned; deleted by Reset),
    // and the model's node of the equation's variable (not owned; copied
    // into the chained implicit form).
    std::unique_ptr<EquationArmaTerms> arma;
    const EquationModelNode* modelNode = nullptr;
    // What a "[" bracket of the formula becomes: the compiler refuses the
    // bracket (error 474) when no estimator gave a maker. Kept by Reset, so
    // that a compile again reads the bracket the same way.
    ArmaTermsMaker armaMaker = nullptr;

    // Adds (object, lag) to the series list, or finds the entry that has
    // both; returns its index.
    int AddSeries(nobject* object, int lag, const char* writtenText);
    // Adds (object, lag) to the auxiliary list, or finds the entry that has
    // both; returns its index.
    int AddAuxiliary(nobject* object, int lag, const char* writtenText);
    // Adds a slot reading the operand's values at the lag (or finds it);
    // returns its index.
    int AddOperandSlot(const std::shared_ptr<WindowOperand>& operand, int lag);
    // Every series the code reads, through window operands too, once each.
    void CollectReadSeries(std::vector<nobject*>& out) const;

private:
    void ReleaseLists();
    std::unique_ptr<RPNequation> chainedImplicit_;
    bool ownImplicitForm_ = false;
    nobject* owner_ = nullptr;
    double resultValue_ = 0.0;
};

// An expression under a long moving average or sum, evaluated once over
// the page when the formula is bound so that the window slides over its
// values as over a series, instead of evaluating one copy of the
// expression per term. Only expressions that give the same values whenever
// they are bound qualify (no coefficients, parameters, draws,
// subexpression registers, special functions or texts, and not the
// assignment's target).
// Where the expression fails at an observation the value is NA and the
// first such error is kept; a window that reads a failed observation raises
// it, as the inline copies would.
struct WindowOperand {
    std::unique_ptr<RPNequation> expression;
    // One value per observation of the page, count of them; kept between
    // bindings of one page size.
    std::unique_ptr<double[]> values;
    int count = 0;
    // The observations where the expression failed, in order.
    std::vector<int> failed;
    int errorCode = 0;
    vstring errorSubject, errorDetail;
    // The expression's own lag range, which the window's reach extends.
    int smallestLag = 0, largestLag = 0;

    WindowOperand() = default;
    // Hands the values' buffer on to the next operand of the same size.
    ~WindowOperand();
    WindowOperand(const WindowOperand&) = delete;
    WindowOperand& operator=(const WindowOperand&) = delete;

    // Evaluates the expression at every observation of the current page.
    // False with the error pending when it cannot be bound.
    bool Compute();
    // Raises the kept error when an observation from first to last failed.
    void RaiseFailureIn(int first, int last) const;
};

class SampleStructure;
// The index in the page calendar of the date of observation obs; obs itself
// on an undated page.
long long PageCalendarIndex(const SampleStructure& structure, int obs);

// The stack effect of one instruction: cells popped and cells pushed; the
// string temporaries it takes. False for a number that is no instruction.
bool StackEffect(int32_t op, int* pops, int* pushes, int* temporaries);

// Whether the error pending after a compile is a formula syntax error (as
// opposed to a missing name): nonzero for the compiler's syntax codes.
int IsFormulaSyntaxError();
