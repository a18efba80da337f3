// Node evaluation: the dispatch on node types, argument access, the
// two-operand arithmetic over scalars, matrix objects and texts, unary
// minus and members of estimated objects; @-functions go to
// function_calls.cpp.
#include <string>
#include <cmath>

#include "command/eval/functions/function_table.h"
#include "command/eval/functions/argument_checks.h"
#include "command/eval/statement_evaluator.h"
#include "command/keyword_tables.h"
#include "command/parser/parse_node.h"
#include "command/parser/program_variable.h"
#include "command/parser/scanner.h"
#include "core/numbers/checked_math.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"

namespace {

// The result is only borrowed from a ring of reused scalars, so a caller that evaluates more nodes
// before reading it must hold it, as EvaluateBinaryOperator does with its right operand.
EvalResult RingResult(double x) { return EvalResult::Borrowed(ScalarRing::Next(x)); }

// An infinite product, quotient or power is an overflow.
double CheckOverflow(double x) {
    // Only infinities are caught, so a NaN passes through unchanged. For example 1e200 * 1e200 is
    // infinite in a double, which sets the error and gives NA.
    if (std::isinf(x)) {
        SetError(kErrorMathOverflow);
        return NA;
    }
    return x;
}

}  // namespace

// The index counts from zero while the error text counts from one, so a missing child 0 is
// reported as "Required argument 1". An absent optional argument gives an empty result with no
// error, and an error already pending stops the child from being evaluated at all.
EvalResult StatementEvaluator::EvaluateArgument(ParseNode& node, int index, bool required) {
    if (ErrorPending()) return EvalResult();
    if (ParseNode* child = node.Child(index)) return Evaluate(*child);
    if (required) {
        vstring subject("Required argument ");
        subject.AppendChars(std::to_string(index + 1).c_str());
        SetErrorWithText(kErrorArgumentMissing, subject, EmptyVString());
    }
    return EvalResult();
}

// The fallback stands in for an absent argument only; a present one that fails gives NA. When a
// required argument is absent the error is set and the fallback is still returned, so callers must
// test ErrorPending() rather than the number.
double StatementEvaluator::GetNumberArgument(ParseNode& node, int index, double fallback, bool required) {
    if (!node.Child(index)) {
        if (required) EvaluateArgument(node, index, true);
        return fallback;
    }
    // The number is copied out before the result is released, so nothing returned here depends on
    // the evaluated object.
    EvalResult value = EvaluateArgument(node, index, true);
    double x = ErrorPending() ? NA : value.ToNumber();
    value.Release();
    return x;
}

// Evaluation recurses through here: the handlers call EvaluateArgument, which calls back for each
// child. A pending error makes every further call return empty, so the first failure unwinds the
// whole tree.
EvalResult StatementEvaluator::Evaluate(ParseNode& node) {
    if (ErrorPending()) return EvalResult();
    switch (node.type) {
        case '*': case '+': case '-': case '/': case '^': case 1300: return EvaluateBinaryOperator(node);
        case kNodeNumber: return RingResult(node.number);
        case kNodeNumberMember: case kNodeMatrixMember: case kNodeMatrixMember2: return EvaluateMember(node);
        case kNodeEmpty: return EvalResult();
        case '=': return EvaluateAssignment(node);
        case kNodeElement: return EvaluateElement(node);
        case kNodeString: return EvaluateStringLiteral(node);
        case kNodeName: return EvaluateName(node);
        case kNodeDisplay: return EvaluateDisplay(node);
        case kNodeSizedDeclaration: return EvaluateSizedDeclaration(node);
        case kTokenGreaterEqual: case kTokenLessEqual: case kTokenGreater: case kTokenLess: case kTokenOr:
        case kTokenAnd: case kTokenNot: case kNodeEqualRewritten: case kNodeNotEqualRewritten:
            return EvaluateComparison(node);
        case kTokenEqual: case kTokenNotEqual: return EvaluateEquality(node);
        case kNodeIsNA: case kNodeNotNA: case 1620: return EvaluateMissingTest(node, 1);
        case 1618: case 1619: return EvaluateMissingTest(node, 2);
        case 604: case 606: case 611: return EvaluateConversion(node);
        case kNodeNegate: return EvaluateNegation(node);
        default: break;
    }
    // The function table is consulted only for types with no case above, so a type given its own
    // case never reaches EvaluateFunction from here.
    if (FindFunction(node.type)) return EvaluateFunction(node);
    vstring detail("node type(");
    detail.AppendChars(std::to_string(node.type).c_str());
    detail.AppendChar(')');
    SetErrorWithText(kErrorInvalidParseNode, EmptyVString(), detail);
    return EvalResult();
}

namespace {

// An operand that names a series is read through what holds its values,
// brought up to date (a link's computed series, a formula series
// recomputed when a source changed since), as element references read it.
void ReadSeriesValues(EvalResult& operand) {
    // Only borrowed operands are replaced. An owned one carries an object that must still be
    // released, and overwriting the result would lose it.
    if (operand.owned || !operand.value || !operand.value->IsSeries()) return;
    auto* named = dynamic_cast<series*>(operand.value);
    if (!named) return;
    series* values = named->GetSeries();
    if (values && values != named) operand = EvalResult::Borrowed(values);
}

}  // namespace

EvalResult StatementEvaluator::EvaluateNegation(ParseNode& node) {
    if (node.ChildCount() > 1) {
        SetError(kErrorTooManyArguments);
        return EvalResult();
    }
    EvalResult operand = EvaluateArgument(node, 0, true);
    if (ErrorPending()) return EvalResult();
    ReadSeriesValues(operand);
    EvalResult result;
    // Numbers are tested before matrices, and a missing number stays NA instead of being negated.
    // A matrix is multiplied by -1 into a new object, which leaves the operand as it was.
    if (operand.IsNumeric()) {
        double x = operand.ToNumber();
        result = RingResult(IsMissing(x) ? NA : -x);
    } else if (nvMatrix* matrix = operand.AsMatrix()) {
        result = EvalResult::Owned(MatrixScalarOp(matrix, -1.0, nullptr, '*'));
    } else {
        ReportTypeMismatch('(', operand.TypeCode(), 41, operand.Name(), "");
    }
    operand.Release();
    if (ErrorPending()) result.Release();
    return result;
}

EvalResult StatementEvaluator::EvaluateBinaryOperator(ParseNode& node) {
    if (node.ChildCount() > 2) {
        SetError(kErrorTooManyArguments);
        return EvalResult();
    }
    // The right operand first: in @RND-@RND the right draw is taken first.
    // It is held while the left one is evaluated, which may take any
    // number of ring values (a long sum groups to the left).
    EvalResult right = EvaluateArgument(node, 1, true);
    ScalarHold holdRight(right);
    EvalResult left = EvaluateArgument(node, 0, true);
    if (ErrorPending()) {
        right.Release();
        left.Release();
        return EvalResult();
    }
    // Series are resolved before the type codes are taken, so both the choice of branch and a
    // mismatch report go by the object that holds the values.
    ReadSeriesValues(right);
    ReadSeriesValues(left);
    const int op = node.type;
    const int leftType = left.TypeCode();
    const int rightType = right.TypeCode();
    const bool leftNumeric = left.IsNumeric();
    const bool rightNumeric = right.IsNumeric();
    // The matrix pointers stay null for numeric operands, so an operand that counts as a number
    // can't also enter a matrix branch below.
    nvMatrix* leftMatrix = leftNumeric ? nullptr : left.AsMatrix();
    nvMatrix* rightMatrix = rightNumeric ? nullptr : right.AsMatrix();
    EvalResult result;
    // One side must be a Scalar and the other merely numeric, in either order.
    if ((left.AsScalar() && rightNumeric) || (right.AsScalar() && leftNumeric)) {
        double l = left.ToNumber();
        double r = right.ToNumber();
        double x = NA;
        switch (op) {
            case '*': case 1300: x = CheckOverflow(l * r); break;
            case '+': x = l + r; break;
            case '-': x = l - r; break;
            case '/':
                // A missing divisor is tested before zero and gives NA without an error. The left
                // side isn't tested first, so NA / 0 still reports division by zero.
                if (IsMissing(r)) x = NA;
                else if (r == 0) SetError(kErrorDivisionByZero);
                else x = CheckOverflow(l / r);
                break;
            case '^':
                // Missing operands are settled before the power is taken, because C's pow answers
                // 1 for a zero exponent even when the base is NaN. Here NA ^ 0 is NA.
                if (IsMissing(l) || IsMissing(r)) x = NA;
                else x = CheckOverflow(CheckedPow(l, r));
                break;
        }
        if (!ErrorPending() || ErrorCode() == kErrorMathOverflow) result = RingResult(x);
    } else if (leftMatrix && rightNumeric) {
        // With the matrix on the left, the operator is passed on as it is, except that 1300
        // becomes a plain '*' because one side is a single number. A power is a type mismatch.
        if (op == '^') ReportTypeMismatch(op, leftType, rightType, "", "");
        else result = EvalResult::Owned(MatrixScalarOp(leftMatrix, right.ToNumber(), nullptr, op == 1300 ? '*' : op));
    } else if (leftNumeric && rightMatrix) {
        // With the number on the left only products are accepted, since they can be computed with
        // the operands swapped: 2 * M runs as M * 2. So M - 2 is evaluated, but 2 - M is a type
        // mismatch.
        if (op == '*' || op == 1300) result = EvalResult::Owned(MatrixScalarOp(rightMatrix, left.ToNumber(), nullptr, '*'));
        else ReportTypeMismatch(op, leftType, rightType, "", "");
    } else if (leftMatrix && rightMatrix) {
        // Multiply takes the operator as an argument and serves sums and differences as well as
        // products. Between two matrices 1300 is the Kronecker product, unlike its meaning with a
        // number; '/' and '^' are mismatches.
        if (op == '+' || op == '-' || op == '*')
            result = EvalResult::Owned(leftMatrix->Multiply(rightMatrix, nullptr, static_cast<char>(op)));
        else if (op == 1300) result = EvalResult::Owned(leftMatrix->Kronecker(*rightMatrix, nullptr));
        else ReportTypeMismatch(op, leftType, rightType, "", "");
    } else if (op == '+' && left.AsString() && right.AsString()) {
        // The text is built in a new string owned by the result, so "ab" + "cd" gives "abcd" and
        // neither operand is altered.
        auto* joined = new vstring(*left.AsString());
        joined->Append(*right.AsString());
        result = EvalResult::Owned(joined);
    } else {
        ReportTypeMismatch(op, leftType, rightType, "", "");
    }
    // Operands are released only after the result is complete, because the branches above read
    // through pointers into them.
    left.Release();
    right.Release();
    if (ErrorPending()) result.Release();
    return result;
}

// Child 0 is the owning object and children 1 and 2 are optional indexes. The indexes are folded
// into the member's text, which the owner then interprets itself.
EvalResult StatementEvaluator::EvaluateMember(ParseNode& node) {
    if (node.ChildCount() > 3) {
        SetError(kErrorTooManyArguments);
        return EvalResult();
    }
    if (CheckWorkfileAvailable(1)) return EvalResult();
    vstring memberText(node.token ? node.token->name : vstring());
    if (node.ChildCount() > 1) {
        memberText.AppendChar('(');
        for (int i = 1; i < node.ChildCount(); ++i) {
            double x = GetNumberArgument(node, i, 0, true);
            if (ErrorPending()) return EvalResult();
            if (i > 1) memberText.AppendChar(',');
            // Indexes are cut to whole numbers before they are written, so a member x with indexes
            // 2.9 and 1 is asked for as "x(2,1)".
            memberText.AppendChars(std::to_string(TruncatedToInt(x)).c_str());
        }
        memberText.AppendChar(')');
    }
    if (node.ChildCount() == 0) {
        // No estimated object is kept by the page yet.
        SetError(kErrorNoEquation);
        return EvalResult();
    }
    // The owner is evaluated after the indexes, so a failing index returns early with no owner to
    // release.
    EvalResult owner = EvaluateArgument(node, 0, true);
    if (ErrorPending()) return EvalResult();
    EvalResult result;
    if (owner.value) {
        // The object form is tried first. The text form is asked for only when that gives null
        // without an error, so an error from the first attempt is kept.
        if (object* made = owner.value->EvaluateMemberObject(memberText)) {
            result = EvalResult::Owned(made);
        } else if (!ErrorPending()) {
            vstring& text = owner.value->EvaluateMember(memberText);
            // The text arrives by reference and is copied into an owned string before the owner is
            // released below, so the result doesn't depend on the owner's lifetime.
            if (!ErrorPending()) result = EvalResult::Owned(new vstring(text));
        }
    }
    owner.Release();
    return result;
}
