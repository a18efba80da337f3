// The type check and the fusion pass over finished formula code.
#include "expr/compiler/formula_checks.h"

#include <vector>

#include "core/numbers/na.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "expr/compiler/formula_scanner.h"
#include "expr/eval/builtin_functions.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_equation.h"

namespace {

// Two passes over the postfix code of a compiled formula. FormulaTypeCheck runs the code with
// types in place of values, rejects wrong operands, turns operators on text into their string
// opcodes and records the stack depth the formula needs. FusePeephole then rebuilds the code with
// short runs of instructions merged into one. The check has no case of its own for fused opcodes
// such as OP_MULADD, so it belongs before the fusion. Both walk the code by operand word counts,
// from the header to the end position in word 0, and do nothing when an error is pending.
constexpr char kNumber = 0;
constexpr char kText = 1;
// The order of these values matters: the signature check treats everything from this one upwards
// as a reference and everything below it as a plain value.
constexpr char kReference = 2;
// References to an alphanumeric series and to a group: only the
// instructions made for them take them.
constexpr char kAlphaReference = 3;
constexpr char kGroupReference = 4;

// Names the function in the error as the user writes it, followed by the word "function".
void FunctionError(int code, int32_t op) {
    vstring detail(TokenDisplayName(op));
    detail.AppendChars(" function");
    SetErrorWithText(code, vstring(), detail);
}

}  // namespace

// The result 0 stands for a number and also for failure, so callers have to look at the pending
// error to tell them apart. Opcodes are rewritten as the walk goes on, so a failed check can leave
// the code partly changed.
int FormulaTypeCheck(RPNequation& eq) {
    if (ErrorPending()) return 0;
    std::vector<char> types;
    types.reserve(16);
    std::vector<int32_t>& code = eq.code;
    const int end = code[0];
    int deepest = 0;
    // Guards every access below the top of the stack. Each case calls it before reading or
    // popping, because the vector itself does not check.
    auto need = [&](size_t n) -> bool {
        if (types.size() >= n) return true;
        SetError(kErrorSyntax);
        return false;
    };
    // The step is computed after the body has run, so from the rewritten opcode. A string form
    // must therefore take as many operand words as the numeric form it replaces.
    for (int pc = kCodeHeaderWords; pc < end; pc += 1 + OperandWordCount(code[pc])) {
        // A reference into the code: assigning to it changes the formula itself.
        int32_t& op = code[pc];
        switch (op) {
        case OP_PUSH_SERIES: case OP_PUSH_LOG_SERIES: case OP_PUSH_COEF: case OP_PUSH_SCALAR:
        case OP_PUSH_TEMP: case OP_PUSH_SAMPLE: case OP_CELLID: case OP_OBSID: case OP_OBSNUM:
        case OP_PUSH_CONST: case OP_CROSSID: case OP_PUSH_ARMA: case OP_OBSRANGE: case OP_PUSH_OBJREF: case OP_SEAS:
        case OP_TREND: case OP_TRENDC:
        case OP_YEAR: case OP_QUARTER: case OP_MONTH: case OP_DAY: case OP_WEEKDAY: case OP_DATE:
        case OP_ENDDATE: case OP_NOW: case OP_OBSSMPL:
            types.push_back(kNumber);
            break;
        case OP_PUSH_STRING: case OP_PUSH_ALPHA: case OP_PUSH_OBJREF_ALPHA:
            types.push_back(kText);
            break;
        case OP_PUSH_SERIES_REF: {
            const int32_t slot = code[pc + 1];
            // The slot is checked against the series table first. One that is out of range or has
            // no object counts as a numeric reference.
            const bool text = slot >= 0 && slot < static_cast<int32_t>(eq.series.size()) &&
                              eq.series[slot].object && eq.series[slot].object->GetValueTypeCode() == kTypeAlpha;
            types.push_back(text ? kAlphaReference : kReference);
            break;
        }
        case OP_PUSH_AUX_REF:
            types.push_back(kGroupReference);
            break;
        // The stack holds the reference with the index or lag above it. For x(expression) the
        // types are reference, number; the index is popped and the reference becomes the value
        // read, which is text only for the alpha form.
        case OP_LAG_DYN: case OP_LAG_DYN_ALPHA: case OP_GROUP_MEMBER: case OP_RVALCOUNT: {
            if (!need(2)) return 0;
            const char reference = op == OP_LAG_DYN ? kReference
                                   : op == OP_LAG_DYN_ALPHA ? kAlphaReference
                                                            : kGroupReference;
            if (types[types.size() - 2] != reference) {
                SetError(kErrorSyntax);
                return 0;
            }
            if (types.back() != kNumber) {
                FunctionError(kErrorStringToNumericArgument, op);
                return 0;
            }
            types.pop_back();
            types.back() = op == OP_LAG_DYN_ALPHA ? kText : kNumber;
            break;
        }
        case OP_AF_ADD: case OP_AF_SUB: case OP_AF2_ADD: case OP_AF2_SUB:
            // An add factor shifts a number: a model equation of text fails.
            if (!need(1)) return 0;
            if (types.back() != kNumber) {
                SetError(kErrorModelEquationNotNumber);
                return 0;
            }
            break;
        case OP_NEG: case OP_NOT:
            if (!need(1)) return 0;
            if (types.back() == kText) {
                SetError(kErrorNumericOperatorOnString);
                return 0;
            }
            break;
        case OP_ADD:
            if (!need(2)) return 0;
            // Two texts make "+" a concatenation, and the type left on the stack is still text.
            // One text and one number fall through to the arithmetic case, which reports them.
            if (types[types.size() - 1] == kText && types[types.size() - 2] == kText) {
                op = OP_CONCAT;
                types.pop_back();
                break;
            }
            [[fallthrough]];
        case OP_SUB: case OP_RSUB: case OP_MUL: case OP_DIV: case OP_RDIV: case OP_POW: case OP_RPOW:
        case OP_LOG_BASE: case OP_AND: case OP_OR:
            if (!need(2)) return 0;
            if (types[types.size() - 1] == kText || types[types.size() - 2] == kText) {
                SetError(kErrorNumericOperatorOnString);
                return 0;
            }
            // Two operands become one. The cell that stays already holds the result type, since
            // text was ruled out above.
            types.pop_back();
            break;
        case OP_EQ: case OP_GT: case OP_LT: case OP_GE: case OP_LE: case OP_NE: case OP_EQNA: case OP_NEQNA: {
            if (!need(2)) return 0;
            char b = types.back();
            types.pop_back();
            char a = types.back();
            // The string form of each comparison is numbered directly after its numeric form, so
            // adding 1 selects it. Renumbering the opcodes must keep these pairs together.
            if (a == kText && b == kText) op += 1;
            else if (a == kText || b == kText) {
                SetError(kErrorNumericOperatorOnString);
                return 0;
            }
            // A comparison gives a number even when it compares two texts.
            types.back() = kNumber;
            break;
        }
        case OP_ISEMPTY: case OP_LEN: case OP_LENGTH:
            if (!need(1)) return 0;
            if (types.back() != kText) {
                FunctionError(kErrorNumericToStringArgument, op);
                return 0;
            }
            types.back() = kNumber;
            break;
        case OP_TRIM: case OP_UPPER: case OP_LOWER:
            if (!need(1)) return 0;
            if (types.back() != kText) {
                FunctionError(kErrorNumericToStringArgument, op);
                return 0;
            }
            break;
        case OP_INV:
            if (!need(1)) return 0;
            if (types.back() == kText) {
                SetError(kErrorNumericOperatorOnString);
                return 0;
            }
            break;
        // The stack holds the condition, then the two values. The condition must be a number and
        // both values must have the same type, which becomes the type of the result.
        case OP_RECODE: {
            if (!need(3)) return 0;
            char b = types.back();
            types.pop_back();
            char a = types.back();
            types.pop_back();
            if (types.back() != kNumber || a != b) {
                FunctionError(kErrorBadArgumentIn, OP_RECODE);
                return 0;
            }
            if (a == kText) op = OP_SRECODE;
            types.back() = a;
            break;
        }
        case OP_STORE_TEMP:
            types.push_back(kNumber);
            break;
        default: {
            // Row functions take one group reference and leave a number. They are tested before
            // the table of built-in functions, whose signatures cannot ask for a group.
            if (IsRowFunctionOpcode(op)) {
                if (!need(1)) return 0;
                if (types.back() != kGroupReference) {
                    SetError(kErrorSyntax);
                    return 0;
                }
                types.back() = kNumber;
                break;
            }
            if (const BuiltinFunction* function = FindBuiltinFunction(op)) {
                const char* signature = function->signature;
                const int arity = SignatureArity(signature);
                if (!need(arity)) return 0;
                // Position of the first argument. Arguments lie in written order, so argument i is
                // at base + i and the last one is on top.
                const size_t base = types.size() - arity;
                for (int i = 0; i < arity; ++i) {
                    char have = types[base + i], want = SignatureArgument(signature, i);
                    if (want == 'r' && have == kAlphaReference) {
                        // Windows and lags of series statistics read numbers.
                        FunctionError(kErrorStringToNumericArgument, op);
                        return 0;
                    }
                    // In a signature "r" asks for a series reference, "d" for a number and "v" for
                    // text. References are sorted out first, so the two checks after them deal
                    // with plain values only.
                    if (want == 'r' && have != kReference) {
                        SetError(kErrorSyntax);
                        return 0;
                    }
                    if (want != 'r' && have >= kReference) {
                        SetError(kErrorSyntax);
                        return 0;
                    }
                    if (want == 'd' && have == kText) {
                        FunctionError(kErrorStringToNumericArgument, op);
                        return 0;
                    }
                    if (want == 'v' && have == kNumber) {
                        FunctionError(kErrorNumericToStringArgument, op);
                        return 0;
                    }
                }
                // Drops the arguments and leaves one result cell. For three arguments on a stack
                // of five, base is 2 and three cells remain; a function without arguments grows
                // the stack by one.
                types.resize(base + 1);
                types.back() = SignatureResult(signature) == 'v' ? kText : kNumber;
                break;
            }
            int arity = FunctionArity(op);
            // An opcode listed with no arguments is taken as an operation on the top cell, so it
            // needs one operand and keeps the depth unchanged.
            if (arity == 0) arity = 1;
            if (!need(arity)) return 0;
            for (int i = 0; i < arity; ++i)
                if (types[types.size() - 1 - i] == kText) {
                    FunctionError(kErrorStringToNumericArgument, op);
                    return 0;
                }
            types.resize(types.size() - (arity - 1));
            types.back() = kNumber;
            break;
        }
        }
        // Measured after each instruction, so the peak in the middle of a formula counts and not
        // just the depth at its end.
        if (static_cast<int>(types.size()) > deepest) deepest = static_cast<int>(types.size());
        if (deepest > kEvaluationStackCells) {
            // The evaluation stack would overflow: refuse the formula.
            SetError(kErrorEquationTooComplex);
            return 0;
        }
    }
    eq.stackDepth = deepest;
    // A complete formula leaves exactly one value. More means operands that no operator joined.
    if (types.size() != 1) {
        SetError(kErrorSyntax);
        return 0;
    }
    return types.back() == kText ? 1 : 0;
}

// Reads the old code and writes to a new vector, which replaces the old one only at the end, so
// positions in the input stay valid throughout. Output is not scanned again: a fused instruction
// never becomes part of a second fusion.
void FusePeephole(RPNequation& eq) {
    if (ErrorPending()) return;
    const std::vector<int32_t>& in = eq.code;
    const int end = in[0];
    std::vector<int32_t> out(in.begin(), in.begin() + kCodeHeaderWords);
    out.reserve(in.size());
    // The opcode at instruction position k after pc, or 0 past the end.
    auto at = [&](int pc, int k) -> int32_t {
        for (int i = 0; i < k && pc < end; ++i) pc += 1 + OperandWordCount(in[pc]);
        return pc < end ? in[pc] : 0;
    };
    // Makes no check against the end, unlike the lookup above, so it may be called only for an
    // instruction that the lookup has already matched.
    auto operandOf = [&](int pc, int k) -> int32_t {
        for (int i = 0; i < k; ++i) pc += 1 + OperandWordCount(in[pc]);
        return in[pc + 1];
    };
    auto skip = [&](int pc, int k) {
        for (int i = 0; i < k; ++i) pc += 1 + OperandWordCount(in[pc]);
        return pc;
    };
    int pc = kCodeHeaderWords;
    while (pc < end) {
        int32_t op = in[pc];
        if (op == OP_PUSH_SERIES) {
            int32_t a = in[pc + 1];
            int32_t n1 = at(pc, 1), n2 = at(pc, 2), n3 = at(pc, 3), n4 = at(pc, 4);
            // Matches log(a/b), written as push a, push b, divide, log. Four instructions become
            // one with both series slots as operands.
            if (n1 == OP_PUSH_SERIES && n2 == OP_DIV && n3 == OP_LOG) {
                out.insert(out.end(), {OP_PUSH_LOG_RATIO, a, operandOf(pc, 1)});
                pc = skip(pc, 4);
                continue;
            }
            // Matches log(a) - log(b). It has to come before the single fusions below, which would
            // otherwise take "push a, log" and hide the pattern. The second slot is found two
            // instructions on.
            if (n1 == OP_LOG && n2 == OP_PUSH_SERIES && n3 == OP_LOG && n4 == OP_SUB) {
                out.insert(out.end(), {OP_PUSH_LOG_RATIO_SAFE, a, operandOf(pc, 2)});
                pc = skip(pc, 5);
                continue;
            }
            int32_t fused = 0;
            int consumed = 2;
            // The longer run is tested before the shorter one: multiply followed by add must win
            // over multiply alone, or the add would be left behind as an instruction of its own.
            if (n1 == OP_LOG) fused = OP_PUSH_LOG_SERIES;
            else if (n1 == OP_MUL && n2 == OP_ADD) fused = OP_MULADD_SERIES, consumed = 3;
            else if (n1 == OP_MUL) fused = OP_MUL_SERIES;
            else if (n1 == OP_ADD) fused = OP_ADD_SERIES;
            else if (n1 == OP_DIV) fused = OP_DIV_SERIES;
            if (fused) {
                out.insert(out.end(), {fused, a});
                pc = skip(pc, consumed);
                continue;
            }
        }
        // Matches a term added to a running sum, as in s + c(2)*x. The first term of a sum has no
        // add directly after it, so its push is copied and only the series and the multiply are
        // fused.
        if ((op == OP_PUSH_COEF || op == OP_PUSH_SCALAR) && at(pc, 1) == OP_PUSH_SERIES && at(pc, 2) == OP_MUL &&
            at(pc, 3) == OP_ADD) {
            out.insert(out.end(), {op == OP_PUSH_COEF ? OP_ADD_COEF_TIMES_SERIES : OP_ADD_SCALAR_TIMES_SERIES,
                                   in[pc + 1], operandOf(pc, 1)});
            pc = skip(pc, 4);
            continue;
        }
        // The constant is stored in the code as two words, and both are carried over to the fused
        // instruction.
        if (op == OP_PUSH_CONST && at(pc, 1) == OP_MUL) {
            out.insert(out.end(), {OP_MUL_CONST, in[pc + 1], in[pc + 2]});
            pc = skip(pc, 2);
            continue;
        }
        // Folds the sign into the constant: push 2, negate becomes push -2. A multiply that
        // follows is not merged with the new constant, because the scan has already moved past it.
        if (op == OP_PUSH_CONST && at(pc, 1) == OP_NEG) {
            int32_t words[2];
            WriteInlineDouble(words, -ReadInlineDouble(&in[pc + 1]));
            out.insert(out.end(), {OP_PUSH_CONST, words[0], words[1]});
            pc = skip(pc, 2);
            continue;
        }
        if (op == OP_MUL && at(pc, 1) == OP_ADD) {
            out.push_back(OP_MULADD);
            pc = skip(pc, 2);
            continue;
        }
        // No pattern starts here, so the instruction is copied whole with its operand words.
        // Copying the opcode alone would make the next operand read as an instruction.
        int words = 1 + OperandWordCount(op);
        out.insert(out.end(), in.begin() + pc, in.begin() + pc + words);
        pc += words;
    }
    const int newEnd = static_cast<int>(out.size());
    // Whatever lies behind the instructions is kept unchanged but moves forward as the code
    // shrinks. Words 0 and 1 of the header are therefore set again, to the new end of the
    // instructions and the new total length.
    out.insert(out.end(), in.begin() + end, in.end());
    out[0] = newEnd;
    out[1] = static_cast<int32_t>(out.size());
    eq.code.swap(out);
}
