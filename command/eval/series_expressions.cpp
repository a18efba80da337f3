// A series expression standing as an argument of a series statistic
// (@SUM(X^2), @MEAN((X)^2), @OBS(X > 1)): its formula text is written from
// the statement's tree and computed by the formula engine over the sample
// into an unnamed series, so that the expression means what it means as
// the argument of the same statistic in a formula (element by element, NA
// where a value is missing or undefined, X(-1) a lag) before the
// statistic reads it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "command/eval/functions/function_table.h"
#include "command/eval/statement_evaluator.h"
#include "command/keyword_tables.h"
#include "command/parser/parse_node.h"
#include "command/parser/scanner.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/observation_sample.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "expr/eval/rpn_equation.h"
#include "expr/eval/rpn_interpreter.h"
#include "matrix/objects/scalar.h"

namespace {

// A number written so that the formula reads back the same double.
void AppendNumber(std::string* text, double x) {
    if (IsMissing(x)) {
        text->append("NA");
        return;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", x);
    text->append(buffer);
}

// A text as a formula string literal; false when it holds a quote, which
// the literal cannot carry.
bool AppendQuoted(std::string* text, const vstring& value) {
    const std::string chars = value.c_str();
    if (chars.find('"') != std::string::npos) return false;
    text->append(1, '"').append(chars).append(1, '"');
    return true;
}

bool IsSeriesObject(const object* value) {
    if (!value || !value->IsSeries()) return false;
    const int type = value->GetTypeCode();
    return type == kTypeSeries || type == kTypeLink || type == kTypeAlpha;
}

const char* OperatorText(int type) {
    switch (type) {
        case '+': return "+";
        case '-': return "-";
        case '*': return "*";
        case '/': return "/";
        case '^': return "^";
        case kTokenGreaterEqual: return ">=";
        case kTokenLessEqual: return "<=";
        case kTokenGreater: return ">";
        case kTokenLess: return "<";
        case kTokenEqual: case kNodeEqualRewritten: return "=";
        case kTokenNotEqual: case kNodeNotEqualRewritten: return "<>";
        case kTokenAnd: return " AND ";
        case kTokenOr: return " OR ";
        default: return nullptr;
    }
}

}  // namespace

bool StatementEvaluator::IsSeriesExpressionCandidate(const ParseNode& node) {
    // A name, an element (the offset form) or a number stands for itself.
    return node.type != kNodeName && node.type != kNodeElement && node.type != kNodeNumber &&
           node.type != kNodeString && node.type != kNodeEmpty;
}

bool StatementEvaluator::WriteFormulaText(ParseNode& node, std::string* text, bool* readsSeries) {
    if (ErrorPending()) return false;
    switch (node.type) {
        case kNodeNumber:
            if (node.ChildCount() != 0) return false;
            AppendNumber(text, node.number);
            return true;
        case kNodeString: {
            EvalResult value = EvaluateStringLiteral(node);
            const vstring* literal = value.AsString();
            const bool written = literal && AppendQuoted(text, *literal);
            value.Release();
            return written;
        }
        case kNodeName: {
            if (node.ChildCount() != 0 || node.extra) return false;
            EvalResult value = EvaluateName(node);
            bool written = false;
            if (IsSeriesObject(value.value)) {
                // A page-qualified name's series answers its expression.
                text->append(static_cast<nobject*>(value.value)->GetNameText().c_str());
                *readsSeries = true;
                written = true;
            } else if (const vstring* string = value.AsString()) {
                written = AppendQuoted(text, *string);
            } else if (Scalar* scalar = value.AsScalar()) {
                AppendNumber(text, scalar->GetValue());
                written = true;
            }
            value.Release();
            return written;
        }
        case kNodeElement: {
            // X(n) of a series is the series n observations on (a lag for
            // negative n), as in any formula; an element of a matrix object
            // is the number it holds.
            ParseNode* owner = node.Child(0);
            if (!owner || owner->type != kNodeName || node.ChildCount() > 3) return false;
            EvalResult target = EvaluateName(*owner);
            const bool readsOne = IsSeriesObject(target.value);
            target.Release();
            if (ErrorPending()) return false;
            if (readsOne) {
                if (node.ChildCount() != 2) return false;
                const double n = GetNumberArgument(node, 1, 0, true);
                if (ErrorPending() || IsMissing(n)) return false;
                if (!WriteFormulaText(*owner, text, readsSeries)) return false;
                text->append("(");
                AppendNumber(text, std::trunc(n));
                text->append(")");
                return true;
            }
            EvalResult element = EvaluateElement(node);
            Scalar* scalar = element.AsScalar();
            if (scalar) AppendNumber(text, scalar->GetValue());
            element.Release();
            return scalar != nullptr;
        }
        case kNodeNegate:
        case kTokenNot:
            if (node.ChildCount() != 1) return false;
            text->append(node.type == kNodeNegate ? "(-" : "(NOT ");
            if (!WriteFormulaText(*node.Child(0), text, readsSeries)) return false;
            text->append(")");
            return true;
        default: break;
    }
    if (const char* op = OperatorText(node.type)) {
        if (node.ChildCount() != 2) return false;
        text->append("(");
        if (!WriteFormulaText(*node.Child(0), text, readsSeries)) return false;
        text->append(op);
        if (!WriteFormulaText(*node.Child(1), text, readsSeries)) return false;
        text->append(")");
        return true;
    }
    // A function of the table, written by its word; the formula language
    // reads the same words, and one it lacks fails to compile.
    const char* word = FindFunction(node.type) ? FunctionName(node.type) : "";
    if (!*word) return false;
    text->append(word);
    if (node.ChildCount() == 0) return true;
    text->append("(");
    for (int i = 0; i < node.ChildCount(); ++i) {
        ParseNode* argument = node.Child(i);
        if (!argument || argument->type == kNodeEmpty) return false;
        if (i > 0) text->append(",");
        if (!WriteFormulaText(*argument, text, readsSeries)) return false;
    }
    text->append(")");
    return true;
}

EvalResult StatementEvaluator::EvaluateSeriesExpression(ParseNode& node) {
    if (ErrorPending()) return EvalResult();
    std::string text;
    bool readsSeries = false;
    const bool written = WriteFormulaText(node, &text, &readsSeries);
    // What the formula cannot say (a matrix operand, an argument left
    // out) is evaluated as the statement's own arithmetic, which gives
    // its own value or error.
    if (!written || !readsSeries) {
        if (ErrorPending() && ErrorCode() != kErrorOutOfMemory) ClearError();
        return EvalResult();
    }
    // Compiled as the formula language's statistics compile their
    // arguments, and evaluated over the sample: a value that is undefined
    // at one observation (a log of 0) is NA there.
    RPNequation equation;
    equation.Compile(text.c_str(), kCompileResultDecidesKind);
    if (!ErrorPending() && equation.targetKind != kTargetAlphaSeries) equation.PrepareEvaluation(true);
    if (ErrorPending() || equation.targetKind == kTargetAlphaSeries) {
        if (ErrorCode() != kErrorOutOfMemory) ClearError();
        return EvalResult();
    }
    equation.SelectEvaluator(true);
    auto* computed = new series(kSeriesStored);
    if (ErrorPending()) {
        delete computed;
        return EvalResult();
    }
    const ObservationSample* sample = CurrentPageSample();
    const int count = computed->Count();
    const int first = sample ? std::max(sample->FirstIncluded(), 0) : 0;
    const int last = sample ? std::min(sample->LastIncluded(), count - 1) : count - 1;
    auto included = [&](int obs) { return !sample || sample->IsIncluded(obs); };
    // Blocks of observations in one dispatch where the code allows and its
    // lags stay inside the page (and cross no cross-section's end); a block
    // that meets an error, and every other observation, one by one.
    int smallest = 0, largest = 0;
    equation.ScanLagRange(&smallest, &largest);
    const bool blocks = equation.blockEvaluable && !(equation.panelPage && (smallest != 0 || largest != 0));
    double block[kBlockObservations];
    for (int from = first; from <= last; from += kBlockObservations) {
        const int size = std::min(kBlockObservations, last - from + 1);
        const bool inside = from + smallest >= 0 && from + size - 1 + largest < equation.observationLimit;
        if (blocks && inside && RPNEvaluateBlock(&equation, from, size, block)) {
            for (int i = 0; i < size; ++i)
                if (included(from + i)) computed->SetValue(from + i, block[i]);
            continue;
        }
        for (int obs = from; obs < from + size; ++obs) {
            if (!included(obs)) continue;
            const double value = equation.Evaluate(obs);
            computed->SetValue(obs, ErrorPending() ? NA : value);
            ClearError();
        }
    }
    return EvalResult::Owned(computed);
}
