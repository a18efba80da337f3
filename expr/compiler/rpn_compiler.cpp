// The formula compiler: text preparation, the operator-precedence parser,
// code emission and the finishing step.
#include "expr/compiler/rpn_compiler.h"

#include <cstring>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "data/series/alpha_series.h"
#include "expr/compiler/formula_checks.h"
#include "expr/compiler/formula_scanner.h"
#include "expr/eval/equation_arma_terms.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_equation.h"
#include "workfile/pages/workfile.h"

namespace {

bool IsBinaryOperator(int32_t token) { return token >= OP_ADD && token <= kLastBinaryOperator; }

// The functions whose NA handling lets a valid result stand over an error
// raised on the way to it.
bool ClearsErrors(int32_t token) {
    switch (token) {
    case OP_ISNA: case OP_NAN: case OP_INSTR: case OP_INSTR3: case OP_RECODE: case OP_AND: case OP_OR:
    case OP_EQNA: case OP_NEQNA:
        return true;
    default:
        return false;
    }
}

// The position of the first "@ " outside double quotes, or -1.
int TrailingTextStart(const vstring& text) {
    const char* s = text.c_str();
    bool quoted = false;
    for (int i = 0; s[i]; ++i) {
        if (s[i] == '"') quoted = !quoted;
        else if (!quoted && s[i] == '@' && s[i + 1] == ' ') return i;
    }
    return -1;
}

// Takes a series this compile made out of the page and deletes it.
void RemoveCreatedTarget(nobject* target) {
    viewObject* page = GetCurrentPage();
    if (page && RemovePageObject(page, target)) delete target;
}

}  // namespace

int& ObservationFormulaPermission() {
    static int permission = 1;
    return permission;
}

RPNCompiler::RPNCompiler(RPNequation& equation, int flags) : eq_(equation), cursor_(equation.text), flags_(flags) {}

void RPNCompiler::EmitWord(int32_t word) { eq_.code.push_back(word); }

void RPNCompiler::EmitOperand() {
    if (token_ == kTokenInlined) {
        lastEmitted_ = inlineStart_;
        return;
    }
    lastEmitted_ = static_cast<int>(eq_.code.size());
    EmitWord(token_);
    if (token_ == OP_PUSH_CONST) {
        int32_t words[2];
        WriteInlineDouble(words, literal_);
        EmitWord(words[0]);
        EmitWord(words[1]);
    } else if (OperandWordCount(token_) == 1) {
        EmitWord(operand_);
    } else if (OperandWordCount(token_) == 2) {
        EmitWord(operand_);
        EmitWord(operand2_);
    }
}

bool RPNCompiler::LastEmittedIsMissingLiteral() const {
    if (lastEmitted_ < 0) return false;
    const int32_t* at = &eq_.code[lastEmitted_];
    if (at[0] == OP_PUSH_CONST) return IsMissing(ReadInlineDouble(at + 1));
    if (at[0] == OP_PUSH_STRING) return eq_.strings[at[1]].IsEmpty();
    return false;
}

void RPNCompiler::EmitOperator(int32_t token) {
    // A comparison with the NA literal (or an empty text) tests for missing
    // values: X = NA is @EQNA(X, NA).
    if (token == OP_EQ && LastEmittedIsMissingLiteral()) token = OP_EQNA;
    if (token == OP_NE && LastEmittedIsMissingLiteral()) token = OP_NEQNA;
    lastEmitted_ = static_cast<int>(eq_.code.size());
    EmitWord(token);
}

void RPNCompiler::Reduce(int level) {
    for (int k = level; k <= 6; ++k) {
        unsigned char& counter = counters_[depth_ * 7 + k];
        while (counter > 0 && operatorTop_ > 0) {
            EmitOperator(operators_[operatorTop_--]);
            --counter;
        }
    }
}

void RPNCompiler::PushOperator() {
    if (operatorTop_ >= kOperatorStackSize) {
        SetError(kErrorEquationTooComplex);
        return;
    }
    int32_t token = token_;
    if (token == OP_EQ && LastEmittedIsMissingLiteral()) token = OP_EQNA;
    if (token == OP_NE && LastEmittedIsMissingLiteral()) token = OP_NEQNA;
    ++counters_[depth_ * 7 + class_];
    operators_[++operatorTop_] = token;
}

void RPNCompiler::OpenParenthesis() {
    if (!expecting_) {
        SetError(kErrorSyntax);
        return;
    }
    // One depth for the group, one more for each argument still to come;
    // a depth's entry 0 marks that a "," may close it.
    counters_[depth_ * 7] = 0;
    for (int opened = 0; opened <= pendingCommas_; ++opened) {
        if (depth_ + 1 >= kMaxDepth) {
            SetError(kErrorEquationTooComplex);
            return;
        }
        ++depth_;
        std::memset(&counters_[depth_ * 7], 0, 7);
        if (opened < pendingCommas_) counters_[depth_ * 7] = 1;
    }
    pendingCommas_ = 0;
}

void RPNCompiler::Run() {
    eq_.Reset();
    eq_.code.assign(kCodeHeaderWords, 0);
    cursor_.ResetCursor();
    if (flags_ & kCompileAssignment) {
        ReadTarget();
        // A left side that is no name followed by "=" may still be an
        // expression of the target or an implicit equation.
        // (A function name reads as a series with a bad lag.)
        const bool notPlain = ErrorCode() == kErrorSyntax || ErrorCode() == kErrorIllegalLagOrIndex;
        if (notPlain && (flags_ & kCompileTargetOnly) && (flags_ & kCompileNormalise)) ReadFirstSeriesAsTarget();
        else if (notPlain && !(flags_ & kCompileTargetOnly) && !ReadLeftSide()) return;
    }
    if (ErrorPending()) return;
    createMissing_ = (flags_ & kCompileCreateAllSeries) ||
                     (!(flags_ & kCompileAssignment) && (flags_ & kCompileCreateFirstSeries));
    if (flags_ & kCompileTargetOnly) {
        token_ = OP_END;
        class_ = 1;
        eq_.code.resize(8, 0);
        PushOperator();
        Finish();
        return;
    }
    token_ = kTokenStart;
    expecting_ = 1;
    while (token_ != OP_END && !ErrorPending()) {
        ReadToken();
        if (ErrorPending()) break;
        int32_t t = token_;
        if (t == kTokenOpen) {
            OpenParenthesis();
        } else if (t == kTokenComma || t == kTokenClose) {
            Reduce(1);
            if (depth_ == 0 || expecting_) {
                SetError(kErrorSyntax);
                break;
            }
            --depth_;
            bool mark = counters_[depth_ * 7] != 0;
            if (mark != (t == kTokenComma)) {
                SetError(kErrorSyntax);
                break;
            }
            counters_[depth_ * 7] = 0;
            if (t == kTokenComma) {
                expecting_ = 1;
                ++balance_;
            } else {
                expecting_ = 0;
            }
        } else if (t == OP_END || IsBinaryOperator(t)) {
            if (expecting_) {
                SetError(kErrorSyntax);
                break;
            }
            ++balance_;
            expecting_ = 1;
            Reduce(class_);
            PushOperator();
        } else if (t == OP_LAG_DYN || t == OP_LAG_DYN_ALPHA || t == OP_GROUP_MEMBER) {
            // X(expression) or G(expression): the instruction takes the
            // reference, emitted now, and the parenthesised expression that
            // follows the name.
            if (!expecting_) {
                SetError(kErrorSyntax);
                break;
            }
            const int32_t slot = operand_;
            PushOperator();
            if (ErrorPending()) break;
            token_ = t == OP_GROUP_MEMBER ? OP_PUSH_AUX_REF : OP_PUSH_SERIES_REF;
            operand_ = slot;
            EmitOperand();
            token_ = t;
            pendingCommas_ = 0;
            const char* s = cursor_.c_str();
            int p = cursor_.Cursor();
            while (s[p] && static_cast<unsigned char>(s[p]) <= 32) ++p;
            if (s[p] != '(') {
                SetError(kErrorSyntax);
                break;
            }
        } else if (t == OP_NEG || t == OP_NOT || FunctionArity(t) > 0) {
            if (!expecting_) {
                SetError(kErrorSyntax);
                break;
            }
            if (ClearsErrors(t)) eq_.codeFlags |= kCodeClearsErrors;
            PushOperator();
            int arity = FunctionArity(t);
            pendingCommas_ = t >= OP_EQNA && arity > 1 ? arity - 1 : 0;
            if (!ErrorPending() && (IsRowFunctionOpcode(t) || t == OP_RVALCOUNT)) ReadGroupArgument(t);
        } else {
            if (!expecting_) {
                SetError(kErrorSyntax);
                break;
            }
            EmitOperand();
            expecting_ = 0;
            --balance_;
            if (t == OP_PUSH_SERIES && operand_ == 0 && (flags_ & kCompileAssignment) &&
                eq_.targetKind != kTargetCoefficient)
                eq_.codeFlags |= kCodeRefersToTarget;
            Reduce(6);
        }
    }
    if (ErrorPending()) return;
    if (depth_ != 0) {
        SetError(kErrorUnmatchedParenthesis);
        return;
    }
    if (balance_ != 0) {
        SetError(kErrorSyntax);
        return;
    }
    // The add factor shifts the right side, in the units of the left side
    // when that is normalised next.
    if (flags_ & kCompileAddFactor) EmitWord(OP_AF_ADD);
    if (leftSide_) {
        NormaliseLeftSide();
        if (ErrorPending()) return;
    }
    Finish();
}

void RPNCompiler::SetOwnerFromReferences() {
    // The implicit form of an equation reads the page's zero series first;
    // the owner is the variable after it.
    auto* page = dynamic_cast<workfile*>(GetCurrentPage());
    nobject* zero = page ? page->GetZeroSeries(false) : nullptr;
    for (const SeriesSlot& slot : eq_.series) {
        if (!slot.object || (zero && slot.object == zero)) continue;
        eq_.SetOwner(slot.object, false);
        return;
    }
}

void RPNCompiler::Finish() {
    eq_.code[0] = static_cast<int32_t>(eq_.code.size());
    Reduce(1);
    if (ErrorPending()) return;
    if (eq_.code.back() != OP_END) EmitWord(OP_END);
    eq_.code[0] = static_cast<int32_t>(eq_.code.size()) - 1;
    EmitWord(eq_.targetKind);
    EmitWord(0);
    eq_.code[1] = static_cast<int32_t>(eq_.code.size());
    SetOwnerFromReferences();
    if (flags_ & kCompileTargetOnly) return;
    int resultIsText = FormulaTypeCheck(eq_);
    if (ErrorPending()) return;
    if (eq_.targetKind == 0 && (flags_ & kCompileResultDecidesKind)) {
        eq_.targetKind = resultIsText ? kTargetAlphaSeries : kTargetNumericSeries;
        eq_.code[eq_.code[0] + 1] = eq_.targetKind;
        return;
    }
    if (!resultIsText && eq_.targetKind == kTargetAlphaSeries) SetError(kErrorNumericToString);
    else if (resultIsText && eq_.targetKind != kTargetAlphaSeries) SetError(kErrorStringToNumeric);
}

void RPNequation::Compile(const char* formula, int flags, int optimise) {
    if (ErrorPending() || !formula) return;
    // The comment starts at the first single quote outside double quotes.
    vstring prepared(formula);
    int comment = prepared.FindCommentStart();
    if (comment > 0) prepared.Truncate(comment - 1);
    prepared.Trim();
    if (prepared.IsEmpty()) return;
    // What follows "@ " outside quotes is kept apart (an estimation
    // specification's instruments): the formula is the part before it.
    const int trailing = TrailingTextStart(prepared);
    if (trailing >= 0) {
        vstring after(prepared.c_str() + trailing + 2);
        after.Trim();
        SetTrailingText(after.c_str());
        prepared.Truncate(trailing);
        prepared.Trim();
        if (prepared.IsEmpty()) return;
    } else {
        trailingText.Clear();
    }
    text = prepared;
    compileFlags = flags;
    nobject* created = nullptr;
    std::vector<nobject*> madeForNames;
    {
        RPNCompiler compiler(*this, flags);
        compiler.Run();
        created = compiler.CreatedTarget();
        madeForNames = compiler.CreatedSeries();
    }
    if (created && ErrorCode() == kErrorStringToNumeric) {
        // The new target of a text formula is a text series: the numeric
        // series made for it is replaced and the compile runs once more.
        ClearError();
        vstring name(targetName);
        Reset();
        RemoveCreatedTarget(created);
        created = new seriesAlpha(1, name.c_str(), 1, 1);
        if (!ErrorPending()) {
            RPNCompiler again(*this, flags);
            again.Run();
            const std::vector<nobject*>& more = again.CreatedSeries();
            madeForNames.insert(madeForNames.end(), more.begin(), more.end());
        }
    }
    if ((created || !madeForNames.empty()) && ErrorPending()) {
        // A compile that fails leaves the page as it found it.
        SavedError kept;
        Reset();
        if (created) RemoveCreatedTarget(created);
        for (nobject* made : madeForNames) RemoveCreatedTarget(made);
        return;
    }
    // A formula that did not compile carries no ARMA terms.
    if (ErrorPending()) arma.reset();
    if (ErrorPending() || (flags & kCompileTargetOnly)) return;
    if (flags & kCompileAddFactor) MarkAddFactor(nullptr, false);
    if (!ErrorPending() && (flags & kCompileChainImplicit)) CompileImplicitForm(optimise);
    if (!ErrorPending() && optimise) FusePeephole(*this);
}
