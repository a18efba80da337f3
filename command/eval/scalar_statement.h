// A statement that assigns arithmetic on numbers and control variables to a
// control variable ("!s = !s + !i * 0.5", "!t = @sqrt(!s) / !i"), compiled
// from its parse tree to a flat list of steps over doubles, so that a
// program loop runs it without ring scalars, result objects or text.
#pragma once

#include <vector>

class ParseNode;
struct ProgramVariable;

class ScalarStatement {
public:
    // Compiles the tree when it is "!name = expression" and the expression
    // is built of numbers, control variables read without a declaration,
    // + - * / ^ (and "**"), unary minus and calls of the element-wise
    // functions of numbers with all their arguments (NumberFunctionArity:
    // @SQRT, LOG, @ABS, @ROUND, @MOD, the trigonometric and distribution
    // functions, none that draws), at most kMaxDepth values deep, and is
    // not the target read bare. False (and nothing kept) otherwise.
    // The steps point at the tree's symbol records, which live as long as
    // the tree: the caller keeps both together.
    bool Compile(const ParseNode& tree);

    // Runs the statement as the evaluator would, but for the modification
    // stamp of the control variable, which nothing reads. False when a
    // value needs the evaluator itself: a variable that holds no number, a
    // result that is an error or may be one (a zero divisor, an infinite
    // product or quotient, a power that is not a finite non-zero number, a
    // function that reports an error for its arguments, @SQRT(-1), which
    // is kept from the current error).
    // Nothing has been changed then, and the caller evaluates the tree,
    // which gives the same value or the same error. statusShown says
    // whether the status line takes messages now; without it the
    // assignment's message is not built.
    bool Run(bool statusShown) const;

    static constexpr int kMaxDepth = 32;

private:
    enum StepCode : unsigned char {
        kPushNumber,
        kPushVariable,
        kAdd,
        kSubtract,
        kMultiply,
        kDivide,
        kPower,
        kNegate,
        // The function of step.function over the top step.arity values,
        // which its value replaces.
        kCall
    };
    // Where an operator's right operand comes from: the stack, or (for a
    // leaf, which then has no push of its own) the step's number or
    // variable.
    enum OperandKind : unsigned char { kFromStack, kFromNumber, kFromVariable };
    struct Step {
        StepCode code;
        OperandKind operand;
        double number;
        ProgramVariable* variable;
        int function = 0;
        int arity = 0;
    };
    bool CompileExpression(const ParseNode& node, int depth);

    std::vector<Step> steps_;
    ProgramVariable* target_ = nullptr;
    // The target's value when it was last found listed (control variables
    // never leave the lists; a replaced value is asked again).
    mutable const void* listedValue_ = nullptr;
    // The target's leaf marks its record as holding a number, as the
    // evaluator's name lookup does for a declaring leaf.
    bool targetDeclares_ = false;
};
