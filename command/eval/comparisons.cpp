// Comparisons, logical operators and missing-value tests with the
// three-valued logic of NA, and conversions between symmetric and full
// matrices.
#include <cmath>

#include "command/eval/functions/argument_checks.h"
#include "command/eval/functions/conversions.h"
#include "command/eval/statement_evaluator.h"
#include "command/keyword_tables.h"
#include "command/parser/parse_node.h"
#include "command/parser/program_variable.h"
#include "command/parser/scanner.h"
#include "command/program/program_variables.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"
#include "core/objects/type_codes.h"
#include "platform/collation.h"

namespace {

// The relation codes of the matrix tests.
int RelationCode(int op) {
    // Equality and inequality both fall to code 0, so a caller testing for inequality asks for 0
    // and inverts the answer itself.
    switch (op) {
        case kTokenGreaterEqual: return 2;
        case kTokenLessEqual: return 4;
        case kTokenGreater: return 1;
        case kTokenLess: return 3;
        default: return 0;
    }
}

// Takes a three-way order, where only the sign counts: order -1 satisfies kTokenLessEqual and
// kNodeNotEqualRewritten but not kTokenGreaterEqual. An op without a case here never holds.
bool Holds(int op, int order) {
    switch (op) {
        case kTokenGreaterEqual: return order >= 0;
        case kTokenLessEqual: return order <= 0;
        case kTokenGreater: return order > 0;
        case kTokenLess: return order < 0;
        case kNodeEqualRewritten: return order == 0;
        case kNodeNotEqualRewritten: return order != 0;
        default: return false;
    }
}

// Missing-value logic of two numbers.
double CompareNumbers(int op, double l, double r) {
    // For an op with one operand the caller passes NA as r, so those cases must look at l alone.
    const bool lNA = IsMissing(l);
    const bool rNA = IsMissing(r);
    switch (op) {
        case kTokenNot: return lNA ? NA : (l == 0 ? 1 : 0);
        case kNodeIsNA: return lNA ? 1 : 0;
        case kNodeNotNA: return lNA ? 0 : 1;
        case kTokenAnd:
            // A missing operand decides the result even when the other is 0: 0 and NA gives NA,
            // not 0.
            if (lNA || rNA) return NA;
            return l != 0 && r != 0 ? 1 : 0;
        case kTokenOr:
            if (!lNA && !rNA) return l == 0 && r == 0 ? 0 : 1;
            // One known true operand settles an OR: 5 or NA gives 1, while 0 or NA gives NA
            // because the missing side could still decide it.
            if (!lNA) return l == 0 ? NA : 1;
            // Here l is missing, so the same rule is applied to r.
            return rNA || r == 0 ? NA : 1;
        // Unlike the rewritten equality, 1618 and 1619 treat NA as an ordinary value and never
        // return NA: NA against NA gives 1 for 1618 and 0 for 1619, and NA against 3 gives the
        // reverse.
        case 1618:
            if (lNA && rNA) return 1;
            if (lNA || rNA) return 0;
            return l == r ? 1 : 0;
        case 1619:
            if (lNA && rNA) return 0;
            if (lNA || rNA) return 1;
            return l != r ? 1 : 0;
        default:
            if (lNA || rNA) return NA;
            return Holds(op, l < r ? -1 : (l > r ? 1 : 0)) ? 1 : 0;
    }
}

bool IsOneOperand(int op) { return op == kTokenNot || op == kNodeIsNA || op == kNodeNotNA || op == 1620; }

// The texts compared: upper-cased in compatibility mode.
vstring ComparedText(const vstring& text) {
    vstring out(text);
    if (SubstitutionCompatibility()) out.MakeUpperAll();
    return out;
}

// An empty text plays the part of a missing value. b may be null only when op takes one operand,
// since it is dereferenced for the others.
double CompareStrings(int op, const vstring& a, const vstring* b) {
    vstring l = ComparedText(a);
    if (IsOneOperand(op)) {
        if (op == kNodeNotNA) return l.IsEmpty() ? 0 : 1;
        return l.IsEmpty() ? 1 : 0;
    }
    vstring r = ComparedText(*b);
    if (op == kNodeEqualRewritten || op == kNodeNotEqualRewritten) {
        // Rewritten equality and inequality carry a missing text on as NA, whereas the ops below
        // answer 0 for it.
        if (l.IsEmpty() || r.IsEmpty()) return NA;
        bool equal = l.Equals(r);
        // The two truth values agree exactly when the test holds: for inequality of different
        // texts both sides are false, so the result is 1.
        return (op == kNodeEqualRewritten) == equal ? 1 : 0;
    }
    if (l.IsEmpty() || r.IsEmpty()) return 0;
    // The order follows the locale's collation, not the character codes. 1618 and 1619 also take
    // equality from it, while the rewritten pair relies on Equals.
    int order = platform::CompareStringLocale(l.c_str(), l.Length(), r.c_str(), r.Length());
    switch (op) {
        // Both texts are known to be non-empty at this point, so both count as true.
        case kTokenAnd: case kTokenOr: return 1;
        case 1618: return order == 0 ? 1 : 0;
        case 1619: return order != 0 ? 1 : 0;
        default: return Holds(op, order) ? 1 : 0;
    }
}

bool IsNALiteral(const ParseNode* child) {
    return child && child->type == kNodeNumber && IsMissing(child->number);
}

bool IsEmptyStringLiteral(const ParseNode* child) {
    return child && child->type == kNodeString && child->token && child->token->name.Length() == 10;
}

}  // namespace

// Turns an equality node into either a missing-value test with one operand or a comparison with
// two, then evaluates it. Later evaluations of the same node see the new type and the reduced
// child list.
EvalResult StatementEvaluator::EvaluateEquality(ParseNode& node) {
    // The rewrite is made in the tree, so loops evaluate the rewritten form.
    const bool equal = node.type == kTokenEqual;
    int removed = -1;
    // The search stops at the first match, so at most one operand is removed: NA = NA loses its
    // left side and becomes a missing test of the right one, which gives 1.
    for (int side = 0; side < 2 && removed < 0 && side < node.ChildCount(); ++side)
        if (IsNALiteral(node.Child(side)) || IsEmptyStringLiteral(node.Child(side))) removed = side;
    if (removed >= 0) {
        // Remove hands the child back, and it is freed here. The operand that stays is the one
        // EvaluateComparison then reads as child 0.
        delete node.children->Remove(removed);
        node.type = equal ? kNodeIsNA : kNodeNotNA;
    } else {
        // Only a literal NA turns into a missing test. If x = y meets a y that is NA at run time,
        // the result is NA rather than 0 or 1.
        node.type = equal ? kNodeEqualRewritten : kNodeNotEqualRewritten;
    }
    return EvaluateComparison(node);
}

// The node must have exactly the given number of arguments, and a wrong count is reported before
// any operand is evaluated.
EvalResult StatementEvaluator::EvaluateMissingTest(ParseNode& node, int arguments) {
    if (node.ChildCount() > arguments) {
        SetError(kErrorTooManyArguments);
        return EvalResult();
    }
    if (node.ChildCount() < arguments) {
        SetError(kErrorMoreArguments);
        return EvalResult();
    }
    return EvaluateComparison(node);
}

EvalResult StatementEvaluator::EvaluateComparison(ParseNode& node) {
    const int op = node.type;
    EvalResult left = EvaluateArgument(node, 0, true);
    // The hold has to be in place before the right operand is evaluated, because that evaluation
    // may reuse the ring slot containing the left number. A failed hold sets an error, which the
    // tests below pick up.
    ScalarHold holdLeft(left);
    EvalResult right;
    if (!ErrorPending() && node.ChildCount() > 1) right = EvaluateArgument(node, 1, true);
    if (ErrorPending()) {
        // Either operand may be an owned temporary, so both are released on the error path too.
        left.Release();
        right.Release();
        return EvalResult();
    }
    auto checkNoNA = [](EvalResult& value) {
        if (nvMatrix* matrix = value.AsMatrix())
            if (auto* base = dynamic_cast<BaseMatrix*>(matrix)) base->CheckNoNA();
    };
    // Both operands are checked before any test is made, and an error raised here skips the
    // comparison altogether.
    checkNoNA(left);
    checkNoNA(right);
    double q = 0;
    const bool twoOperands = node.ChildCount() > 1;
    if (!ErrorPending()) {
        const bool leftNumeric = left.IsNumeric();
        // Numbers are compared when one side is a Scalar and the left side is numeric. The text
        // "10" against the Scalar 9 is therefore a numeric test, but "10" against "9" goes to the
        // text branch and is ordered by collation.
        if (left.AsScalar() || (right.AsScalar() && leftNumeric)) {
            double l = left.ToNumber();
            double r = NA;
            if (twoOperands) {
                if (right.IsNumeric()) r = right.ToNumber();
                else ReportTypeMismatch(op, left.TypeCode(), right.TypeCode(), "", "");
            }
            if (!ErrorPending()) q = CompareNumbers(op, l, r);
        } else if (vstring* text = left.AsString()) {
            vstring* other = right.AsString();
            if (twoOperands && !other) ReportTypeMismatch(op, left.TypeCode(), right.TypeCode(), "", "");
            else q = CompareStrings(op, *text, other);
        } else if (nvMatrix* matrix = left.AsMatrix()) {
            auto* base = dynamic_cast<BaseMatrix*>(matrix);
            if (IsOneOperand(op) || op == kTokenAnd || op == kTokenOr) {
                SetError(kErrorLogicalOnObject);
            } else if (op == 1618 || op == 1619) {
                q = 0;
            } else if (right.IsNumeric() && base) {
                double r = right.ToNumber();
                // Inequality has no relation code of its own, so it is the inverted answer for
                // code 0. The other relations use the answer as it comes.
                if (op == kNodeNotEqualRewritten) q = base->NoElementMatches(r, 0) ? 0 : 1;
                else q = base->NoElementMatches(r, RelationCode(op));
            } else if (nvMatrix* other = right.AsMatrix(); other && base) {
                // Symmetric matrices match only symmetric ones, even at equal dimensions.
                // Different shapes are no error: a 2 by 3 against a 3 by 2 gives 0 for equality
                // and the ordered relations, and 1 for inequality.
                bool sameShape = matrix->GetRowCount() == other->GetRowCount() &&
                                 matrix->GetColumnCount() == other->GetColumnCount() &&
                                 (matrix->GetTypeCode() == kTypeSym) == (other->GetTypeCode() == kTypeSym);
                int all = sameShape ? base->NoElementPairMatches(*other, RelationCode(op)) : 0;
                q = op == kNodeNotEqualRewritten ? (all ? 0 : 1) : all;
            } else {
                ReportTypeMismatch(op, left.TypeCode(), right.TypeCode(), "", "");
            }
        }
    }
    // The answer is already a plain number in q, so the operands can go before the ring scalar is
    // taken.
    left.Release();
    right.Release();
    if (ErrorPending()) return EvalResult();
    return EvalResult::Borrowed(ScalarRing::Next(q));
}

EvalResult StatementEvaluator::EvaluateConversion(ParseNode& node) {
    if (node.ChildCount() > 2) {
        SetError(kErrorTooManyArguments);
        return EvalResult();
    }
    if (node.ChildCount() == 0) {
        SetError(kErrorMoreArguments);
        return EvalResult();
    }
    // @CONVERT(name(n)) reads the series n observations on.
    int offset = 0;
    EvalResult source;
    ParseNode& first = *node.Child(0);
    if (node.type == 604 && first.type == kNodeElement && first.ChildCount() >= 2) {
        source = EvaluateArgument(first, 0, true);
        const double n = GetNumberArgument(first, 1, 0, true);
        // A missing n leaves the offset at 0.
        if (!IsMissing(n)) offset = TruncatedToInt(n);
    } else {
        source = EvaluateArgument(node, 0, true);
    }
    EvalResult over = node.ChildCount() > 1 ? EvaluateArgument(node, 1, true) : EvalResult();
    if (ErrorPending()) return EvalResult();
    nvMatrix* matrix = source.AsMatrix();
    nvMatrix* made = nullptr;
    const int type = source.TypeCode();
    if (node.type == 604) {
        // The optional second argument must be a sample. Without it ConvertSeriesOrGroup receives
        // a null sample.
        if (!over.IsEmpty() && over.TypeCode() != kTypeSample) SetError(kErrorIllegalSample);
        else made = ConvertSeriesOrGroup(dynamic_cast<nobject*>(source.value), offset,
                                         over.IsEmpty() ? nullptr : dynamic_cast<nobject*>(over.value));
        // The AssignFrom below serves 606 and 611 only, and clearing matrix keeps it from running
        // on the result of 604.
        matrix = nullptr;
    } else if (node.type == 606) {
        if (type == 40) made = new Matrix();
        else ReportTypeMismatch('(', type, 40, source.Name(), "");
    } else if (node.type == 611) {
        if (type == 41) made = new TriangularMatrix();
        else ReportTypeMismatch('(', type, 41, source.Name(), "");
    }
    // The elements are copied while the source is still alive, since releasing it may delete it.
    if (made && matrix) made->AssignFrom(matrix, true, nullptr, 0, false, false);
    source.Release();
    over.Release();
    if (ErrorPending()) {
        // An error raised while copying also ends here, so a partly filled result is discarded.
        // The pointer may be null, which delete accepts.
        delete made;
        return EvalResult();
    }
    return EvalResult::Owned(made);
}
