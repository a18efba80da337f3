// Compiling and running assignments of scalar arithmetic to control
// variables; every case the evaluator would answer with an error, or that
// comes near one, is handed back to the evaluator.
#include "command/eval/scalar_statement.h"

#include <cmath>

#include "command/eval/functions/number_functions.h"
#include "command/eval/statement_evaluator.h"
#include "command/parser/parse_node.h"
#include "command/parser/program_variable.h"
#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "matrix/objects/scalar.h"

namespace {

// A control variable leaf as the evaluator accepts it for reading.
bool IsControlLeaf(const ParseNode& node) {
    return node.type == kNodeName && node.token && node.token->kind == kKindControlVariable && node.subCode == kNodeName &&
           node.ChildCount() == 0;
}

// A leaf that an operator may read in place: a number, or a control
// variable read without a declaration.
bool IsOperandLeaf(const ParseNode& node) {
    return (node.type == kNodeNumber && node.ChildCount() == 0) || (IsControlLeaf(node) && node.extra == 0);
}

// The number a control variable holds, or null when it holds none (the
// evaluator then reports it).
const Scalar* NumberOf(const ProgramVariable& variable) {
    return variable.kind == kKindControlVariable && variable.HoldsNumber() ? static_cast<const Scalar*>(variable.value)
                                                                           : nullptr;
}

}  // namespace

bool ScalarStatement::CompileExpression(const ParseNode& node, int depth) {
    // depth counts the values on the stack below this node's own.
    if (depth >= kMaxDepth) return false;
    switch (node.type) {
        case kNodeNumber:
            if (node.ChildCount() != 0) return false;
            steps_.push_back(Step{kPushNumber, kFromStack, node.number, nullptr});
            return true;
        case kNodeName:
            // A declaring leaf on the right would change its record as it
            // is read: the evaluator keeps that case.
            if (!IsControlLeaf(node) || node.extra != 0) return false;
            steps_.push_back(Step{kPushVariable, kFromStack, 0, node.token});
            return true;
        case kNodeNegate:
            if (node.ChildCount() != 1 || !CompileExpression(*node.Child(0), depth)) return false;
            steps_.push_back(Step{kNegate, kFromStack, 0, nullptr});
            return true;
        case '+': case '-': case '*': case '/': case '^': case 1300: {
            if (node.ChildCount() != 2) return false;
            // A leaf on the right is read by the operator itself; the left
            // operand is evaluated first either way, as the evaluator does.
            const ParseNode& right = *node.Child(1);
            OperandKind operand = kFromStack;
            if (!CompileExpression(*node.Child(0), depth)) return false;
            if (IsOperandLeaf(right)) operand = right.type == kNodeNumber ? kFromNumber : kFromVariable;
            else if (!CompileExpression(right, depth + 1)) return false;
            StepCode code = kAdd;
            switch (node.type) {
                case '-': code = kSubtract; break;
                case '*': case 1300: code = kMultiply; break;
                case '/': code = kDivide; break;
                case '^': code = kPower; break;
                default: break;
            }
            steps_.push_back(Step{code, operand, operand == kFromNumber ? right.number : 0,
                                  operand == kFromVariable ? right.token : nullptr});
            return true;
        }
        default: {
            // A call of an element-wise function of numbers with every
            // argument: the evaluator's count errors and the series and
            // matrix forms stay with it.
            const int arity = NumberFunctionArity(node.type);
            if (arity == 0 || node.ChildCount() != arity) return false;
            for (int k = 0; k < arity; ++k)
                if (!CompileExpression(*node.Child(k), depth + k)) return false;
            Step call{kCall, kFromStack, 0, nullptr};
            call.function = node.type;
            call.arity = arity;
            steps_.push_back(call);
            return true;
        }
    }
}

bool ScalarStatement::Compile(const ParseNode& tree) {
    steps_.clear();
    target_ = nullptr;
    if (tree.type != '=' || tree.ChildCount() != 2) return false;
    const ParseNode& target = *tree.Child(0);
    const ParseNode& value = *tree.Child(1);
    if (!IsControlLeaf(target)) return false;
    // "!a = !a" leaves the value alone and marks nothing.
    if (value.type == kNodeName && value.token == target.token) return false;
    if (!CompileExpression(value, 0)) {
        steps_.clear();
        return false;
    }
    target_ = target.token;
    targetDeclares_ = target.extra != 0;
    return true;
}

bool ScalarStatement::Run(bool statusShown) const {
    if (!target_) return false;
    double stack[kMaxDepth];
    int top = 0;
    for (const Step& step : steps_) {
        switch (step.code) {
            case kPushNumber: stack[top++] = step.number; break;
            case kPushVariable: {
                const Scalar* value = NumberOf(*step.variable);
                if (!value) return false;
                stack[top++] = value->GetValue();
                break;
            }
            case kNegate: {
                double& x = stack[top - 1];
                x = IsMissing(x) ? NA : -x;
                break;
            }
            case kCall: {
                top -= step.arity;
                double value;
                {
                    // The function's own error goes to a record of this
                    // scope, so a failure leaves the current error as it
                    // was and the evaluator reports it afresh.
                    ThreadErrorScope errors;
                    value = NumberFunctionValue(step.function, stack + top);
                    if (ErrorPending()) return false;
                }
                stack[top++] = value;
                break;
            }
            default: {
                double r;
                if (step.operand == kFromStack) {
                    r = stack[--top];
                } else if (step.operand == kFromNumber) {
                    r = step.number;
                } else {
                    const Scalar* value = NumberOf(*step.variable);
                    if (!value) return false;
                    r = value->GetValue();
                }
                double& l = stack[top - 1];
                switch (step.code) {
                    case kAdd: l = l + r; break;
                    case kSubtract: l = l - r; break;
                    case kMultiply:
                        l = l * r;
                        if (std::isinf(l)) return false;
                        break;
                    case kDivide:
                        if (IsMissing(r)) {
                            l = NA;
                        } else {
                            if (r == 0) return false;
                            l = l / r;
                            if (std::isinf(l)) return false;
                        }
                        break;
                    case kPower:
                        if (IsMissing(l) || IsMissing(r)) {
                            l = NA;
                        } else {
                            // A finite non-zero power raised no exception the
                            // checked power reports; anything else is its case.
                            l = std::pow(l, r);
                            if (!std::isfinite(l) || l == 0) return false;
                        }
                        break;
                    default: break;
                }
                break;
            }
        }
    }
    if (targetDeclares_) target_->flags |= ProgramVariable::kHoldsNumber;
    auto* target = const_cast<Scalar*>(NumberOf(*target_));
    if (!target) return false;
    if (target != listedValue_) {
        if (!target->IsListed()) return false;
        listedValue_ = target;
    }
    // The evaluator also stamps the value as modified; a control
    // variable's value belongs to no page (the stamp reaches none) and no
    // window, dependency or link ever reads its stamp, so the clock read
    // per statement is left out here.
    target->SetValue(stack[0]);
    if (statusShown && IsProgramRunning()) ShowNameStatus(target->GetNameChars(), " successfully computed");
    return true;
}
