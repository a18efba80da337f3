// The bridge from a statement's function nodes to the function table: the
// node's children become the table's plain argument values, the call's
// count limits are checked before anything is evaluated, and the value the
// body gives becomes an evaluation result again.
#include <cmath>
#include <memory>

#include "command/eval/functions/function_table.h"
#include "command/eval/statement_evaluator.h"
#include "command/parser/parse_node.h"
#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "matrix/objects/scalar.h"

namespace {

// Calls with up to this many arguments keep their values on the stack.
constexpr int kInlineArguments = 8;

// Moves an evaluation result into a function value. Ring scalars become
// plain numbers (the ring slot may be reused before the body reads it);
// texts are taken out of an owned string, copied from a borrowed one;
// other objects keep their ownership, which passes to the value.
FunctionValue ToFunctionValue(EvalResult& result) {
    if (result.IsEmpty()) return FunctionValue();
    if (ScalarRing::Contains(result.value)) {
        FunctionValue value = FunctionValue::Number(result.AsScalar()->GetValue());
        result = EvalResult();
        return value;
    }
    if (vstring* text = result.AsString()) {
        FunctionValue value = FunctionValue::Text(vstring());
        if (result.owned) value.text.Swap(*text);
        else value.text = *text;
        result.Release();
        return value;
    }
    auto* object = dynamic_cast<nobject*>(result.value);
    if (!object) {
        result.Release();
        return FunctionValue();
    }
    FunctionValue value = result.owned ? FunctionValue::Owned(object) : FunctionValue::Borrowed(object);
    result = EvalResult();
    return value;
}

EvalResult ToEvalResult(FunctionValue& value) {
    switch (value.kind) {
    case FunctionValueKind::kNumber: return EvalResult::Borrowed(ScalarRing::Next(value.number));
    case FunctionValueKind::kText: return EvalResult::Owned(new vstring(std::move(value.text)));
    case FunctionValueKind::kObject:
        if (value.owned) return EvalResult::Owned(value.TakeObject());
        return EvalResult::Borrowed(value.object);
    default: return EvalResult();
    }
}

}  // namespace

EvalResult StatementEvaluator::EvaluateFunction(ParseNode& node) {
    const int id = node.type;
    const FunctionEntry* row = FindFunction(id);
    if (!row || !row->body) {
        vstring word(FunctionName(id));
        if (word.IsEmpty()) {
            word.AssignFromChars("Function ");
            word.AppendChars(std::to_string(id).c_str());
        }
        SetErrorWithText(kErrorNotAvailableYet, word, EmptyVString());
        return EvalResult();
    }
    // The counts are the function's own first errors: @CNORM(X, 1) is too
    // many arguments whatever X is.
    const int count = node.ChildCount();
    if (count > row->maxArguments) {
        SetError(kErrorTooManyArguments);
        return EvalResult();
    }
    if (count < row->minArguments) {
        SetError(kErrorMoreArguments);
        return EvalResult();
    }
    FunctionValue inlineValues[kInlineArguments];
    std::unique_ptr<FunctionValue[]> heapValues;
    FunctionValue* values = inlineValues;
    if (count > kInlineArguments) {
        heapValues.reset(new FunctionValue[count]);
        values = heapValues.get();
    }
    const int offsetArguments = OffsetArgumentCount(id);
    for (int k = 0; k < count && !ErrorPending(); ++k) {
        const int i = ArgumentToEvaluate(id, k, count);
        ParseNode& child = *node.Child(i);
        if (i < offsetArguments && child.type == kNodeElement && child.ChildCount() >= 2) {
            // name(n): the object itself, read n observations on.
            EvalResult object = EvaluateArgument(child, 0, true);
            const double n = GetNumberArgument(child, 1, 0, true);
            values[i] = ToFunctionValue(object);
            if (!IsMissing(n)) values[i].offset = TruncatedToInt(n);
            continue;
        }
        if (i < offsetArguments && IsSeriesExpressionCandidate(child)) {
            // An expression over series is a series, computed as a formula.
            EvalResult computed = EvaluateSeriesExpression(child);
            if (!computed.IsEmpty() || ErrorPending()) {
                values[i] = ToFunctionValue(computed);
                continue;
            }
        }
        EvalResult argument = Evaluate(child);
        values[i] = ToFunctionValue(argument);
    }
    if (ErrorPending()) return EvalResult();
    FunctionArguments args{values, count};
    FunctionValue result = CallFunction(id, args);
    return ToEvalResult(result);
}
