// RPNCompiler, the context of one compile: an operator-precedence parser
// with per-depth counters that emits the code of an RPNequation as it reads
// the formula, one token at a time from the scanner, binding names to the
// current page's objects as they are read. It lives on the stack for one
// compile; every result lives in the equation.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/vstring.h"

class RPNequation;
class command;
class nobject;

// Observation-specific lags (X(I) with a series I) and group members chosen
// by an expression are allowed while this process-wide counter is non-zero;
// it is 1 at start. A procedure that cannot evaluate them lowers it for its
// duration with ObservationFormulaScope; commands that want them whatever
// their caller did raise it the same way.
int& ObservationFormulaPermission();
class ObservationFormulaScope {
public:
    explicit ObservationFormulaScope(int change) : change_(change) { ObservationFormulaPermission() += change_; }
    ~ObservationFormulaScope() { ObservationFormulaPermission() -= change_; }
    ObservationFormulaScope(const ObservationFormulaScope&) = delete;
    ObservationFormulaScope& operator=(const ObservationFormulaScope&) = delete;

private:
    int change_;
};

class RPNCompiler {
public:
    RPNCompiler(RPNequation& equation, int flags);
    ~RPNCompiler();
    RPNCompiler(const RPNCompiler&) = delete;
    RPNCompiler& operator=(const RPNCompiler&) = delete;
    // The compile proper; success is no error pending afterwards.
    void Run();
    // The series this compile made for a missing assignment target (it
    // belongs to the page), or null.
    nobject* CreatedTarget() const { return createdTarget_; }
    // The series this compile made for missing names of the formula.
    const std::vector<nobject*>& CreatedSeries() const { return createdSeries_; }

    // Nesting limits: a "(" or a function's comma that would open depth 30
    // fails with error 12, as does an operator stack of more than 99 entries.
    static constexpr int kMaxDepth = 30;
    static constexpr int kOperatorStackSize = 99;
    // The token of an operand whose code an inline expansion has already
    // emitted, and the kind word of the difference operator D.
    static constexpr int32_t kTokenInlined = -1;
    static constexpr int32_t kExpandD = -2;

private:
    // Scanner: reads the next token and sets token_, class_, operands and
    // the literal value.
    void ReadToken();
    // The ARMA bracket whose "[" is at open (formula_names.cpp).
    void ReadArmaBracket(int open);
    void ClassifyWord();
    void ResolveName();
    void ResolveAtWord();
    void ReadTarget();
    // The page objects a name can stand for beside series.
    void ResolveSample(nobject* found, const std::vector<vstring>& arguments);
    void ResolveGroup(nobject* found, const std::vector<vstring>& arguments, const vstring& written, int nameEnd);
    // A lag or index text as an integer; false when it does not evaluate
    // (the error is cleared, unless the texts nest too deep). dependent is
    // set when it reads series, samples or groups: an observation-specific
    // lag or index, compiled as an expression after the name.
    bool EvaluateIndexText(const vstring& text, int* value, bool* dependent);
    // The group argument of a row function: "(" and a group name, or
    // @GRP(...) with the members listed; emitted as a group reference.
    void ReadGroupArgument(int32_t function);
    // @SEAS(n[, lag]).
    void ReadSeasonFunction();

    // Inline expansions (inline_expansions.cpp): each appends finished code
    // for one operand and sets token_ to kTokenInlined.
    // D, DLOG (kind kExpandD, OP_DLOG), the @PC family, @LAG, @MOVAV,
    // @MOVAVC and @MOVSUM.
    void ExpandLagPolynomial(int32_t kind);
    // The moving statistics that run as one instruction over series
    // references.
    void ExpandWindowStatistic(int32_t token);
    // Copies the code of a separately compiled formula with every lag moved
    // by shift.
    void InlineEquation(const RPNequation& source, int shift);
    // The same for the code words [begin, end) of the source.
    void InlineRange(const RPNequation& source, int begin, int end, int shift);

    // Left sides that are no plain target (left_side_normaliser.cpp). After
    // ReadTarget failed: error 17 for a reserved word before the "=";
    // with kCompileNormalise the left side compiled on its own, its first
    // series made the target and parsing moved after the "="; with
    // kCompileImplicitForms (no "=", coefficients on the left, or a left
    // side without series) the text becomes left-(right) against the page's
    // zero series. False, with the error, when neither applies.
    bool ReadLeftSide();
    // Target-only compiles of an expression left side (the dependent
    // variable of LOG(Y) = ...): the first numeric series the text names is
    // the target; error 14 when it names none.
    void ReadFirstSeriesAsTarget();
    // After the right side: the inverse of each operation between the
    // target and the "=", outermost first; error 426 when one has none, when
    // the target appears twice on the left or the left side is longer than
    // 400 code words.
    void NormaliseLeftSide();
    void EmitConstant(double value);
    // The references to the series slots, the window length and the
    // statistic's instruction: one operand.
    void EmitWindowInstruction(const std::vector<int32_t>& slots, int n, int32_t token);
    // A special @-function: computed now over its sample, read by the code
    // through OP_PUSH_OBJREF.
    void MakeSpecialFunction(int32_t token);
    // The lag polynomial's operand: a series with its base lag, or an
    // expression compiled on its own.
    bool ReadPolynomialOperand(const vstring& text, nobject** series, int* baseLag, RPNequation* expression);

    // Parser steps.
    void EmitWord(int32_t word);
    void EmitOperand();
    void EmitOperator(int32_t token);
    void Reduce(int level);
    void PushOperator();
    void OpenParenthesis();
    bool LastEmittedIsMissingLiteral() const;
    void Finish();
    // The first series the formula reads (past the page's zero series)
    // becomes the equation's owner unless its target already is.
    void SetOwnerFromReferences();

    RPNequation& eq_;
    command& cursor_;
    int flags_;
    int32_t token_ = 0;
    int class_ = 6;
    int32_t operand_ = 0;
    int32_t operand2_ = 0;
    double literal_ = 0;
    vstring word_;
    int32_t operators_[kOperatorStackSize + 1] = {};
    int operatorTop_ = 0;
    unsigned char counters_[7 * kMaxDepth + 2] = {};
    int depth_ = 0;
    int pendingCommas_ = 0;
    int balance_ = 0;
    int expecting_ = 1;
    int lastEmitted_ = -1;
    int draws_ = 0;
    int inlineStart_ = 0;
    nobject* createdTarget_ = nullptr;
    std::vector<nobject*> createdSeries_;
    // Whether a missing series name of the formula becomes a new series.
    bool createMissing_ = false;
    // The left side compiled on its own while it is being normalised.
    std::unique_ptr<RPNequation> leftSide_;
};
