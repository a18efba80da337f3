// The constructs the compiler expands into ordinary code: differences and
// percentage changes (D, DLOG, the @PC family), lags and moving sums and
// averages (@LAG, @MOVAV, @MOVAVC, @MOVSUM), the operands of the moving
// statistics, and the inline copy of a separately compiled formula with its
// lags shifted.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "expr/compiler/formula_scanner.h"
#include "expr/compiler/rpn_compiler.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_equation.h"
#include "expr/eval/rpn_interpreter.h"
#include "expr/eval/special_functions.h"
#include "expr/eval/window_functions.h"
#include "matrix/objects/matrix_objects.h"

namespace {

// From this length on a moving average or sum of a series is one window
// instruction instead of an inline sum of its terms.
constexpr int kLongWindow = 16;

// Whether an expression under a long window may be evaluated once over the
// page when the formula is bound: its values must not change between two
// evaluations of one binding (coefficients and parameters that estimation
// moves, draws, subexpression registers of the observation), nor rest on
// the series the formula assigns, and it must give numbers. Special
// functions stay in the formula itself, where their frozen samples are
// written into its text and recomputations reach them.
bool EvaluatesOnceOverPage(const RPNequation& expression, const nobject* target) {
    if (expression.drawCount > 0 || !expression.specialFunctions.empty() ||
        expression.code.size() <= static_cast<size_t>(kCodeHeaderWords))
        return false;
    const int end = expression.code[0];
    for (int pc = kCodeHeaderWords; pc < end; pc += 1 + OperandWordCount(expression.code[pc])) {
        switch (expression.code[pc]) {
        case OP_PUSH_COEF: case OP_PUSH_SCALAR: case OP_PUSH_TEMP: case OP_PUSH_ALPHA: case OP_PUSH_STRING:
        case OP_PUSH_OBJREF_ALPHA:
            return false;
        default:
            break;
        }
    }
    if (!target) return true;
    std::vector<nobject*> read;
    expression.CollectReadSeries(read);
    return std::find(read.begin(), read.end(), target) == read.end();
}

// Periods per cycle of the current page, for the year-on-year changes.
int PeriodsPerCycle() {
    switch (CurrentPageFrequency()) {
    case 1: return 4;
    case 2: return 12;
    case 3: case 4: return 5;
    case 5: return 7;
    case 7: return 2;
    default: return 1;
    }
}

// An integer argument: a plain integer, or an expression of scalars
// evaluated once. Absent (empty) gives 0.
bool IntegerArgument(const vstring& text, int* value) {
    *value = 0;
    if (text.IsEmpty()) return true;
    if (ParseFormulaInteger(text, value)) return true;
    RPNequation expression;
    expression.Compile(text.c_str(), 0, 0);
    if (ErrorPending() || !expression.PrepareEvaluation(true)) return false;
    expression.SelectEvaluator(true);
    double v = expression.Evaluate(0);
    if (ErrorPending() || IsMissing(v) || v != std::floor(v) || std::fabs(v) > 1e9) {
        ClearError();
        return false;
    }
    *value = static_cast<int>(v);
    return true;
}

// "NAME" or "NAME(lag)" with a constant lag: the name and the lag.
bool SplitNameAndLag(const vstring& text, vstring* name, int* lag) {
    const char* s = text.c_str();
    int length = text.Length();
    int open = -1;
    for (int i = 0; i < length; ++i) {
        char c = s[i];
        if (c == '(') {
            open = i;
            break;
        }
        if (std::strchr("+-*/^=<>,\" '", c)) return false;
    }
    *lag = 0;
    if (open < 0) {
        name->Assign(text);
        return length > 0;
    }
    if (s[length - 1] != ')' || open == 0) return false;
    vstring inner;
    inner.AssignFromBytes(s + open + 1, length - open - 2);
    if (!ParseFormulaInteger(inner, lag)) return false;
    name->AssignFromBytes(s, open);
    return true;
}

// The text a series slot shows: the name with its lag.
vstring WrittenWithLag(nobject* series, int lag) {
    vstring text(series->GetNameText());
    if (lag != 0) {
        text.AppendChar('(');
        text.AppendIndex(lag);
        text.AppendChar(')');
    }
    return text;
}

}  // namespace

void RPNCompiler::EmitConstant(double value) {
    int32_t words[2];
    WriteInlineDouble(words, value);
    EmitWord(OP_PUSH_CONST);
    EmitWord(words[0]);
    EmitWord(words[1]);
}

bool RPNCompiler::ReadPolynomialOperand(const vstring& text, nobject** series, int* baseLag, RPNequation* expression) {
    *series = nullptr;
    vstring name;
    if (SplitNameAndLag(text, &name, baseLag) && !name.IsEmpty() && name[0] > '9' && name[0] != '@') {
        if (CheckWorkfileAvailable(1)) return false;
        nobject* found = FindPageObject(name.c_str(), 0);
        if (found) {
            int type = found->IsSeries() ? found->GetValueTypeCode() : found->GetTypeCode();
            if (type != kTypeSeries) {
                SetErrorWithText(kErrorNotASeriesArgument, name, vstring());
                return false;
            }
            *series = found;
            return true;
        }
    }
    *baseLag = 0;
    // The operand is an expression of its own: compiled without the
    // assignment flags and without fusion, so that its code holds only
    // instructions the copy knows how to move.
    expression->Compile(text.c_str(), flags_ & ~(kCompileAssignment | kCompileCreateFirstSeries), 0);
    return !ErrorPending();
}

void RPNCompiler::InlineEquation(const RPNequation& source, int shift) {
    InlineRange(source, kCodeHeaderWords, source.code[0], shift);
}

void RPNCompiler::InlineRange(const RPNequation& source, int begin, int end, int shift) {
    const std::vector<int32_t>& in = source.code;
    for (int pc = begin; pc < end;) {
        int32_t op = in[pc];
        int words = OperandWordCount(op);
        switch (op) {
        case OP_PUSH_SERIES: case OP_PUSH_SERIES_REF: {
            const SeriesSlot& slot = source.series[in[pc + 1]];
            int lag = slot.lag + shift;
            if (slot.operand) {
                // The expression's values are shared, read at the new lag.
                for (const std::shared_ptr<WindowOperand>& operand : source.windowOperands)
                    if (operand.get() == slot.operand) {
                        EmitWord(op);
                        EmitWord(eq_.AddOperandSlot(operand, lag));
                    }
                break;
            }
            int index = eq_.AddSeries(slot.object, lag, WrittenWithLag(slot.object, lag).c_str());
            if (index == 0 && (flags_ & kCompileAssignment) && op == OP_PUSH_SERIES)
                eq_.codeFlags |= kCodeRefersToTarget;
            EmitWord(op);
            EmitWord(index);
            break;
        }
        case OP_PUSH_COEF: {
            const CoefficientSlot& slot = source.coefficients[in[pc + 1]];
            int index = -1;
            for (size_t e = 0; e < eq_.coefficients.size(); ++e)
                if (eq_.coefficients[e].vector == slot.vector && eq_.coefficients[e].element == slot.element)
                    index = static_cast<int>(e);
            if (index < 0) {
                eq_.coefficients.push_back(slot);
                index = static_cast<int>(eq_.coefficients.size()) - 1;
            }
            eq_.coefficientPointers.resize(eq_.coefficients.size(), nullptr);
            EmitWord(op);
            EmitWord(index);
            break;
        }
        case OP_PUSH_SCALAR: {
            int32_t index = in[pc + 1];
            if (static_cast<int>(eq_.scalarValues.size()) <= index) eq_.scalarValues.resize(index + 1, NA);
            eq_.scalarValues[index] = source.scalarValues[index];
            EmitWord(op);
            EmitWord(index);
            break;
        }
        case OP_PUSH_STRING:
            eq_.strings.push_back(source.strings[in[pc + 1]]);
            EmitWord(op);
            EmitWord(static_cast<int32_t>(eq_.strings.size()) - 1);
            break;
        case OP_PUSH_OBJREF:
        case OP_PUSH_OBJREF_ALPHA:
            eq_.specialFunctions.push_back(source.specialFunctions[in[pc + 1]]->CopyWithShift(shift));
            EmitWord(op);
            EmitWord(static_cast<int32_t>(eq_.specialFunctions.size()) - 1);
            break;
        case OP_OBSNUM: case OP_CELLID: case OP_OBSID: case OP_YEAR: case OP_QUARTER: case OP_MONTH:
        case OP_DAY: case OP_WEEKDAY: case OP_DATE: case OP_ENDDATE:
            EmitWord(op);
            EmitWord(in[pc + 1] + shift);
            break;
        case OP_SEAS: case OP_TREND: case OP_TRENDC:
            // The first operand (season or base) stays; the lag shifts.
            EmitWord(op);
            EmitWord(in[pc + 1]);
            EmitWord(in[pc + 2] + shift);
            break;
        default:
            for (int w = 0; w <= words; ++w) EmitWord(in[pc + w]);
            break;
        }
        pc += 1 + words;
    }
    eq_.codeFlags |= source.codeFlags & ~kCodeRefersToTarget;
}

void RPNCompiler::ExpandLagPolynomial(int32_t kind) {
    const bool difference = kind == kExpandD || kind == OP_DLOG || (kind >= OP_PCH && kind <= OP_PCY);
    const int illegal = difference ? kErrorIllegalDifference : kErrorIllegalWindow;
    if (!expecting_) {
        SetError(kErrorSyntax);
        return;
    }
    const char* s = cursor_.c_str();
    int p = cursor_.Cursor();
    while (s[p] && static_cast<unsigned char>(s[p]) <= ' ') ++p;
    if (s[p] != '(') {
        SetError(kErrorEquationTooComplex);
        return;
    }
    vstring group = cursor_.ReadParenGroup();
    if (ErrorPending()) return;
    std::vector<vstring> arguments;
    if (!SplitFormulaArguments(group, arguments, word_)) return;
    if (arguments.empty()) {
        SetError(kErrorEquationTooComplex);
        return;
    }
    if (arguments.size() > 3) {
        SetError(illegal);
        return;
    }
    int n = 0, seasonal = 0;
    if ((arguments.size() > 1 && !IntegerArgument(arguments[1], &n)) ||
        (arguments.size() > 2 && !IntegerArgument(arguments[2], &seasonal)) || n < 0 || seasonal < 0 ||
        arguments[0].IsEmpty()) {
        SetError(illegal);
        return;
    }
    // Coefficient k belongs to the term at lag k (lags 0 to 1200).
    std::vector<double> coefficients;
    int lagShift = 0;
    const bool percent = kind >= OP_PCH && kind <= OP_PCY;
    if (percent) {
        bool yearly = kind == OP_PCHY || kind == OP_PCY;
        int span = yearly ? PeriodsPerCycle() : 1;
        coefficients.assign(span + 1, 0.0);
        coefficients[0] = 1;
        coefficients[span] = 1;
    } else if (kind == OP_LAG) {
        if (n > kMaxWindowLength - 1) {
            SetError(kErrorIllegalLength);
            return;
        }
        coefficients.assign(n + 1, 0.0);
        coefficients[n] = 1;
    } else if (kind >= OP_MOVAV && kind <= OP_MOVSUM) {
        if (n < 1 || n > kMaxWindowLength) {
            SetError(kErrorIllegalLength);
            return;
        }
        if (kind == OP_MOVAVC) {
            // Centred: the window moves forward by n/2; an even window has
            // n + 1 terms whose ends weigh one half.
            lagShift = n / 2;
            int terms = n % 2 == 0 ? n + 1 : n;
            coefficients.assign(terms, 1.0);
            if (n % 2 == 0) coefficients.front() = coefficients.back() = 0.5;
        } else {
            coefficients.assign(n, 1.0);
        }
    } else {
        if (n == 0 && seasonal == 0) n = 1;
        if (n + seasonal > kMaxWindowLength) {
            SetError(kErrorIllegalDifference);
            return;
        }
        // (1 - L)^n (1 - L^s): start from 1, multiply n times by (1 - L),
        // then once by (1 - L^s).
        coefficients.assign(1, 1.0);
        for (int i = 0; i < n; ++i) {
            std::vector<double> next(coefficients.size() + 1, 0.0);
            for (size_t k = 0; k < coefficients.size(); ++k) {
                next[k] += coefficients[k];
                next[k + 1] -= coefficients[k];
            }
            coefficients.swap(next);
        }
        if (seasonal > 0) {
            std::vector<double> next(coefficients.size() + seasonal, 0.0);
            for (size_t k = 0; k < coefficients.size(); ++k) {
                next[k] += coefficients[k];
                next[k + seasonal] -= coefficients[k];
            }
            coefficients.swap(next);
        }
    }
    nobject* series = nullptr;
    int baseLag = 0;
    auto operandEquation = std::make_unique<RPNequation>();
    RPNequation& expression = *operandEquation;
    if (!ReadPolynomialOperand(arguments[0], &series, &baseLag, &expression)) return;
    baseLag += lagShift;

    inlineStart_ = static_cast<int>(eq_.code.size());
    const bool longSum = (kind == OP_MOVAV || kind == OP_MOVSUM) && n >= kLongWindow;
    if (series && longSum) {
        // A long average or sum of a series runs as one window instruction
        // (the same statistic, in constant time per observation over a
        // pass) rather than as n terms.
        EmitWindowInstruction({eq_.AddSeries(series, baseLag, WrittenWithLag(series, baseLag).c_str())}, n, kind);
        return;
    }
    const nobject* target = (flags_ & kCompileAssignment) && !eq_.series.empty() ? eq_.series[0].object : nullptr;
    if (!series && longSum && EvaluatesOnceOverPage(expression, target)) {
        // So does one of an expression, over the expression's values, which
        // the binding computes once, instead of n copies of its code.
        auto operand = std::make_shared<WindowOperand>();
        expression.ScanLagRange(&operand->smallestLag, &operand->largestLag);
        eq_.codeFlags |= expression.codeFlags & ~kCodeRefersToTarget;
        operand->expression = std::move(operandEquation);
        EmitWindowInstruction({eq_.AddOperandSlot(operand, baseLag)}, n, kind);
        return;
    }
    auto emitTerm = [&](int k) {
        int lag = baseLag - k;
        if (series) {
            int index = eq_.AddSeries(series, lag, WrittenWithLag(series, lag).c_str());
            if (index == 0 && (flags_ & kCompileAssignment)) eq_.codeFlags |= kCodeRefersToTarget;
            EmitWord(OP_PUSH_SERIES);
            EmitWord(index);
        } else {
            InlineEquation(expression, -k);
        }
        if (kind == OP_DLOG) EmitWord(OP_LOG);
    };
    if (kind == OP_LAG) {
        emitTerm(n);
    } else {
        int emitted = 0;
        for (int k = 0; k < static_cast<int>(coefficients.size()); ++k) {
            double c = coefficients[k];
            if (c == 0) continue;
            emitTerm(k);
            if (percent) {
                if (emitted == 1) EmitWord(OP_DIV);
            } else {
                double magnitude = emitted == 0 ? c : std::fabs(c);
                if (magnitude != 1) {
                    EmitConstant(magnitude);
                    EmitWord(OP_MUL);
                }
                if (emitted > 0) EmitWord(c > 0 ? OP_ADD : OP_SUB);
            }
            ++emitted;
        }
        if (percent) {
            if (kind == OP_PCHA || kind == OP_PCA) {
                EmitConstant(PeriodsPerCycle());
                EmitWord(OP_POW);
            }
            EmitConstant(1);
            EmitWord(OP_SUB);
            if (kind == OP_PC || kind == OP_PCA || kind == OP_PCY) {
                EmitConstant(100);
                EmitWord(OP_MUL);
            }
        }
        if (kind == OP_MOVAV || kind == OP_MOVAVC) {
            EmitConstant(n);
            EmitWord(OP_DIV);
        }
    }
    token_ = kTokenInlined;
    class_ = 6;
}

void RPNCompiler::MakeSpecialFunction(int32_t token) {
    const char* s = cursor_.c_str();
    int p = cursor_.Cursor();
    while (s[p] && static_cast<unsigned char>(s[p]) <= ' ') ++p;
    vstring group = s[p] == '(' ? cursor_.ReadParenGroup() : vstring();
    if (ErrorPending()) return;
    vstring content(group);
    content.RemoveBlanks();
    if (content.Length() <= 2) {
        vstring detail(TokenDisplayName(token));
        detail.AppendChars(" function");
        SetErrorWithText(kErrorArgumentCount, vstring(), detail);
        return;
    }
    RPNSpecialFunction* special = new RPNSpecialFunction(token, 0);
    if (!special->Setup(group, word_)) {
        delete special;
        return;
    }
    eq_.specialFunctions.push_back(special);
    // @MAP and @UNMAPTXT give texts.
    token_ = token == OP_MAP || token == OP_UNMAPTXT ? OP_PUSH_OBJREF_ALPHA : OP_PUSH_OBJREF;
    operand_ = static_cast<int32_t>(eq_.specialFunctions.size()) - 1;
    class_ = 6;
}

void RPNCompiler::ExpandWindowStatistic(int32_t token) {
    if (!expecting_) {
        SetError(kErrorSyntax);
        return;
    }
    const bool twoSeries = token >= OP_MOVCOV;
    vstring group = cursor_.ReadParenGroup();
    if (ErrorPending()) return;
    std::vector<vstring> arguments;
    if (!SplitFormulaArguments(group, arguments, word_)) return;
    const size_t wanted = twoSeries ? 3 : 2;
    if (arguments.size() != wanted) {
        if (arguments.size() + 1 == wanted) {
            // The window length must be given.
            SetError(kErrorIllegalWindow);
        } else {
            vstring detail(TokenDisplayName(token));
            detail.AppendChars(" function");
            SetErrorWithText(kErrorArgumentCount, vstring(), detail);
        }
        return;
    }
    int n = 0;
    if (!IntegerArgument(arguments.back(), &n) || n < 1 || n > kMaxWindowLength) {
        SetError(kErrorIllegalWindow);
        return;
    }
    if ((token >= OP_MAV && token <= OP_MNAS) || token >= OP_MCOV) eq_.codeFlags |= kCodeSkipsMissing;
    std::vector<int32_t> slots;
    for (size_t i = 0; i + 1 < arguments.size(); ++i) {
        vstring name;
        int lag = 0;
        nobject* found = nullptr;
        if (SplitNameAndLag(arguments[i], &name, &lag)) {
            if (CheckWorkfileAvailable(1)) return;
            found = FindPageObject(name.c_str(), 0);
        }
        if (!found) {
            // An expression here needs an automatic series of the page.
            SetErrorWithText(kErrorNotDefined, arguments[i], vstring());
            return;
        }
        int type = found->IsSeries() ? found->GetValueTypeCode() : found->GetTypeCode();
        if (type != kTypeSeries) {
            SetErrorWithText(kErrorNotASeriesArgument, name, vstring());
            return;
        }
        slots.push_back(eq_.AddSeries(found, lag, WrittenWithLag(found, lag).c_str()));
    }
    inlineStart_ = static_cast<int>(eq_.code.size());
    EmitWindowInstruction(slots, n, token);
}

void RPNCompiler::EmitWindowInstruction(const std::vector<int32_t>& slots, int n, int32_t token) {
    for (int32_t slot : slots) {
        EmitWord(OP_PUSH_SERIES_REF);
        EmitWord(slot);
    }
    EmitConstant(n);
    EmitWord(token);
    token_ = kTokenInlined;
    class_ = 6;
}
