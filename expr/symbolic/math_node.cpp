// The builders of the expression tree: each computes the node's priority,
// attribute bits, size and depth from its parts, and simplifies as it
// builds by constant folding and the identities x+0, x*1, x*0, x^1, x^0,
// -(-x), 0/x and x/1.
#include "expr/symbolic/math_node.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/error_codes.h"
#include "expr/eval/rpn_code.h"
#include "expr/symbolic/symbolic_codes.h"

namespace mathnode {
namespace {

// Undefined parts make the whole undefined, random parts random; otherwise
// the highest class wins.
int CombinePriority(int a, int b) {
    if (a == kPriorityUndefined || b == kPriorityUndefined) return kPriorityUndefined;
    if (a == kPriorityRandom || b == kPriorityRandom) return kPriorityRandom;
    return std::max(a, b);
}

// Fills priority, bits, size and depth from the parts; an error part or a
// tree past the depth limit makes the node an error.
MathNodePtr Finish(std::shared_ptr<MathNode> node, int ownPriority = kPriorityConstant) {
    int priority = ownPriority;
    long long size = 1;
    int depth = 0;
    for (const MathNodePtr& arg : node->args) {
        if (arg->kind == MathNodeKind::kError) return arg;
        priority = CombinePriority(priority, arg->priority);
        node->classBits |= arg->classBits;
        node->flags |= arg->flags;
        size += arg->size;
        depth = std::max(depth, arg->depth);
    }
    // A sum or product of k parts stands for k - 1 binary operators.
    if ((node->kind == MathNodeKind::kSum || node->kind == MathNodeKind::kProduct) && !node->args.empty())
        size += static_cast<long long>(node->args.size()) - 2;
    if (depth + 1 > kMathDepthLimit) return Error(kErrorEquationTooComplex);
    node->priority = priority;
    node->size = static_cast<int>(std::min<long long>(size, kMathSizeLimit));
    node->depth = depth + 1;
    return node;
}

std::shared_ptr<MathNode> Make(MathNodeKind kind) {
    auto node = std::make_shared<MathNode>();
    node->kind = kind;
    return node;
}

bool IsPlainNumber(const MathNode& n) { return n.kind == MathNodeKind::kNumber && !IsMissing(n.value); }
bool IsMissingNumber(const MathNode& n) { return n.kind == MathNodeKind::kNumber && IsMissing(n.value); }

// Folding keeps only results the evaluator would give the same way: finite
// numbers from finite numbers.
MathNodePtr FoldOrNull(double value) {
    if (!std::isfinite(value)) return nullptr;
    return Number(value);
}

bool IsRandomToken(int32_t f) {
    return (f >= OP_RND && f <= OP_NRND) || (f >= OP_REXTREME && f <= OP_RLAPLACE) ||
           (f >= OP_RTDIST && f <= OP_RGED) || (f >= OP_RFDIST && f <= OP_RPARETO) || f == OP_RUNIF;
}

// The sum or product (kind) of a with b as one more term, subtracted or
// divided by when inverse is 1. A sum or product of that kind on the left is
// continued, so that long ones stay flat and keep their left-to-right order;
// one on the right stays a parenthesised part.
MathNodePtr Continued(MathNodeKind kind, const MathNodePtr& a, const MathNodePtr& b, uint8_t inverse) {
    auto node = Make(kind);
    if (a->kind == kind) {
        node->args = a->args;
        node->inverse = a->inverse;
    } else {
        node->args = {a};
        node->inverse = {0};
    }
    node->args.push_back(b);
    node->inverse.push_back(inverse);
    return Finish(node);
}

}  // namespace

int PriorityOfClass(int symbolClass) {
    switch (symbolClass) {
    case kSymbolCoefficientVector:
        return kPriorityCoefficients;
    case kSymbolScalar:
    case kTypeSym:
    case kTypeMatrix:
    case kTypeVector:
        return kPriorityConstant;
    default:
        return kPriorityObservations;
    }
}

bool IsNumber(const MathNode& node, double value) { return IsPlainNumber(node) && node.value == value; }
bool IsError(const MathNode& node) { return node.kind == MathNodeKind::kError; }

bool SameSymbol(const MathNode& a, const MathNode& b) {
    return a.kind == MathNodeKind::kSymbol && b.kind == MathNodeKind::kSymbol && a.text == b.text &&
           a.subscripted == b.subscripted && (!a.subscripted || a.subscript == b.subscript);
}

bool Uses(const MathNodePtr& tree, const MathNode& symbol) {
    if (tree->kind == MathNodeKind::kSymbol) return SameSymbol(*tree, symbol);
    // A call kept as written may read the name in its own way (D(X)).
    if (tree->kind == MathNodeKind::kCall && tree->text == symbol.text) return true;
    for (const MathNodePtr& arg : tree->args)
        if (Uses(arg, symbol)) return true;
    return false;
}

MathNodePtr Number(double value) {
    auto node = Make(MathNodeKind::kNumber);
    node->value = value;
    return Finish(node, IsMissing(value) ? kPriorityUndefined : kPriorityConstant);
}

MathNodePtr Error(int code) {
    auto node = Make(MathNodeKind::kError);
    node->value = code;
    node->priority = kPriorityUndefined;
    node->flags = kMathFlagFailed;
    return node;
}

MathNodePtr NotDifferentiable() {
    auto node = Make(MathNodeKind::kNotDifferentiable);
    node->classBits = kMathClassNotDifferentiable;
    return Finish(node, kPriorityObservations);
}

MathNodePtr String(const std::string& text) {
    auto node = Make(MathNodeKind::kString);
    node->text = text;
    return Finish(node);
}

MathNodePtr Symbol(const std::string& name, bool subscripted, int subscript, int symbolClass) {
    auto node = Make(MathNodeKind::kSymbol);
    node->text = name;
    node->subscripted = subscripted;
    node->subscript = subscript;
    // The subscript of a series is its lag or lead; that of a coefficient
    // vector, scalar or matrix an element.
    bool element = symbolClass >= kSymbolScalar && symbolClass <= kSymbolCoefficientVector;
    if (subscripted && subscript != 0 && !element) node->flags |= kMathFlagLagged;
    return Finish(node, PriorityOfClass(symbolClass));
}

MathNodePtr Add(const MathNodePtr& a, const MathNodePtr& b) {
    if (IsNumber(*a, 0) && b->kind != MathNodeKind::kError) return b;
    if (IsNumber(*b, 0) && a->kind != MathNodeKind::kError) return a;
    if (IsPlainNumber(*a) && IsPlainNumber(*b))
        if (MathNodePtr folded = FoldOrNull(a->value + b->value)) return folded;
    return Continued(MathNodeKind::kSum, a, b, 0);
}

MathNodePtr Sub(const MathNodePtr& a, const MathNodePtr& b) {
    if (IsNumber(*b, 0) && a->kind != MathNodeKind::kError) return a;
    if (IsNumber(*a, 0)) return Neg(b);
    if (IsPlainNumber(*a) && IsPlainNumber(*b))
        if (MathNodePtr folded = FoldOrNull(a->value - b->value)) return folded;
    return Continued(MathNodeKind::kSum, a, b, 1);
}

MathNodePtr Mul(const MathNodePtr& a, const MathNodePtr& b) {
    if (a->kind == MathNodeKind::kError) return a;
    if (b->kind == MathNodeKind::kError) return b;
    // x*0 is 0 whatever x is: derivatives lose the parts that do not move.
    if (IsNumber(*a, 0) || IsNumber(*b, 0)) return Number(0);
    if (IsNumber(*a, 1)) return b;
    if (IsNumber(*b, 1)) return a;
    if (IsPlainNumber(*a) && IsPlainNumber(*b))
        if (MathNodePtr folded = FoldOrNull(a->value * b->value)) return folded;
    if (IsNumber(*a, -1)) return Neg(b);
    if (IsNumber(*b, -1)) return Neg(a);
    return Continued(MathNodeKind::kProduct, a, b, 0);
}

MathNodePtr Div(const MathNodePtr& a, const MathNodePtr& b) {
    if (a->kind == MathNodeKind::kError) return a;
    if (b->kind == MathNodeKind::kError) return b;
    if (IsNumber(*b, 1)) return a;
    if (IsNumber(*a, 0) && !IsNumber(*b, 0)) return Number(0);
    if (IsPlainNumber(*a) && IsPlainNumber(*b) && b->value != 0)
        if (MathNodePtr folded = FoldOrNull(a->value / b->value)) return folded;
    return Continued(MathNodeKind::kProduct, a, b, 1);
}

MathNodePtr Pow(const MathNodePtr& a, const MathNodePtr& b) {
    if (a->kind == MathNodeKind::kError) return a;
    if (b->kind == MathNodeKind::kError) return b;
    if (IsNumber(*b, 1)) return a;
    if (IsNumber(*b, 0)) return Number(1);
    if (IsPlainNumber(*a) && IsPlainNumber(*b) && (a->value > 0 || b->value == std::floor(b->value)) &&
        !(a->value == 0 && b->value < 0))
        if (MathNodePtr folded = FoldOrNull(std::pow(a->value, b->value))) return folded;
    auto node = Make(MathNodeKind::kPower);
    node->args = {a, b};
    return Finish(node);
}

MathNodePtr Neg(const MathNodePtr& a) {
    if (a->kind == MathNodeKind::kError) return a;
    if (IsPlainNumber(*a)) return Number(-a->value);
    if (IsMissingNumber(*a)) return a;
    if (a->kind == MathNodeKind::kNegate) return a->args[0];
    auto node = Make(MathNodeKind::kNegate);
    node->args = {a};
    return Finish(node);
}

MathNodePtr Chain(bool sum, const std::vector<MathNodePtr>& parts, const std::vector<uint8_t>& inverse) {
    if (parts.empty()) return Number(sum ? 0 : 1);
    MathNodePtr result = parts[0];
    if (inverse[0]) result = sum ? Neg(result) : Div(Number(1), result);
    const MathNodeKind kind = sum ? MathNodeKind::kSum : MathNodeKind::kProduct;
    // Once the binary builders have made a sum of their own, the remaining
    // parts are appended to a private copy of it instead of copying it anew
    // for each part.
    std::shared_ptr<MathNode> open;
    for (size_t i = 1; i < parts.size(); ++i) {
        const MathNodePtr& part = parts[i];
        if (open) {
            if (part->kind == MathNodeKind::kError) return part;
            if (IsNumber(*part, sum ? 0 : 1)) continue;
            if (!sum && IsNumber(*part, 0) && !inverse[i]) return Number(0);
            open->args.push_back(part);
            open->inverse.push_back(inverse[i]);
            continue;
        }
        MathNodePtr next = sum ? (inverse[i] ? Sub(result, part) : Add(result, part))
                               : (inverse[i] ? Div(result, part) : Mul(result, part));
        if (next->kind == kind && next != result && next->args.size() >= 2) {
            open = std::make_shared<MathNode>(*next);
            result = nullptr;
        } else {
            result = next;
        }
    }
    if (!open) return result;
    open->priority = kPriorityConstant;
    open->classBits = 0;
    open->flags = 0;
    return Finish(open);
}

MathNodePtr Function(int32_t token, const std::string& name, const std::vector<MathNodePtr>& args) {
    auto node = Make(MathNodeKind::kFunction);
    node->token = token;
    node->text = name;
    node->args = args;
    return Finish(node, IsRandomToken(token) ? kPriorityRandom : kPriorityConstant);
}

MathNodePtr Call(const std::string& name, const std::vector<MathNodePtr>& args, int nameClass) {
    auto node = Make(MathNodeKind::kCall);
    node->text = name;
    node->args = args;
    node->flags |= kMathFlagOpaqueCall;
    return Finish(node, PriorityOfClass(nameClass));
}

MathNodePtr Compare(int32_t token, const MathNodePtr& a, const MathNodePtr& b) {
    auto node = Make(MathNodeKind::kCompare);
    node->token = token;
    node->args = {a, b};
    return Finish(node);
}

MathNodePtr Logical(int32_t token, const MathNodePtr& a, const MathNodePtr& b) {
    auto node = Make(MathNodeKind::kLogical);
    node->token = token;
    node->args = {a, b};
    return Finish(node);
}

MathNodePtr Not(const MathNodePtr& a) {
    auto node = Make(MathNodeKind::kNot);
    node->args = {a};
    return Finish(node);
}

MathNodePtr Equation(const MathNodePtr& a, const MathNodePtr& b) {
    auto node = Make(MathNodeKind::kEquation);
    node->args = {a, b};
    return Finish(node);
}

MathNodePtr Vector(const std::vector<MathNodePtr>& items) {
    auto node = Make(MathNodeKind::kVector);
    node->args = items;
    return Finish(node);
}

MathNodePtr Rebuild(const MathNode& node, const std::vector<MathNodePtr>& args) {
    switch (node.kind) {
    case MathNodeKind::kSum:
    case MathNodeKind::kProduct: return Chain(node.kind == MathNodeKind::kSum, args, node.inverse);
    case MathNodeKind::kPower: return Pow(args[0], args[1]);
    case MathNodeKind::kNegate: return Neg(args[0]);
    case MathNodeKind::kFunction: {
        auto copy = Make(MathNodeKind::kFunction);
        copy->token = node.token;
        copy->text = node.text;
        copy->args = args;
        return Finish(copy, node.priority == kPriorityRandom ? kPriorityRandom : kPriorityConstant);
    }
    case MathNodeKind::kCall: {
        auto copy = Make(MathNodeKind::kCall);
        copy->text = node.text;
        copy->args = args;
        copy->flags |= kMathFlagOpaqueCall;
        // The name's own class is kept inside the old node's class.
        return Finish(copy, node.priority);
    }
    case MathNodeKind::kCompare: return Compare(node.token, args[0], args[1]);
    case MathNodeKind::kLogical: return Logical(node.token, args[0], args[1]);
    case MathNodeKind::kNot: return Not(args[0]);
    case MathNodeKind::kEquation: return Equation(args[0], args[1]);
    case MathNodeKind::kVector: return Vector(args);
    default: {
        auto copy = std::make_shared<MathNode>(node);
        return copy;
    }
    }
}

MathNodePtr Simplify(const MathNodePtr& tree) {
    if (tree->args.empty()) {
        // Leaves are already as simple as they get.
        return tree;
    }
    std::vector<MathNodePtr> args;
    args.reserve(tree->args.size());
    for (const MathNodePtr& arg : tree->args) args.push_back(Simplify(arg));
    return Rebuild(*tree, args);
}

}  // namespace mathnode
