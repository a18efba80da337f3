// Derivatives of expression trees: the chain rule over the operators and the
// functions of the derivative table, built through the simplifying builders.
// A part the table cannot differentiate (a comparison, a step function,
// @RECODE, any other function whose argument moves with the variable)
// becomes a not-differentiable node, so that the result is marked and never
// read as a derivative.
#include <cmath>
#include <unordered_map>

#include "expr/eval/rpn_code.h"
#include "expr/symbolic/math_node.h"

namespace mathnode {
namespace {

class Differentiator {
public:
    explicit Differentiator(const MathNode& variable) : variable_(variable) {}

    MathNodePtr D(const MathNodePtr& n) {
        // Derivatives share their operands, so the same subtree is met many
        // times: each is differentiated once.
        auto found = done_.find(n.get());
        if (found != done_.end()) return found->second;
        MathNodePtr result = Compute(n);
        done_.emplace(n.get(), result);
        return result;
    }

private:
    MathNodePtr Compute(const MathNodePtr& n) {
        switch (n->kind) {
        case MathNodeKind::kNumber:
        case MathNodeKind::kString:
            return Number(0);
        case MathNodeKind::kSymbol:
            return Number(SameSymbol(*n, variable_) ? 1 : 0);
        case MathNodeKind::kError:
        case MathNodeKind::kNotDifferentiable:
            return n;
        case MathNodeKind::kSum: {
            std::vector<MathNodePtr> terms{Number(0)};
            std::vector<uint8_t> inverse{0};
            for (size_t i = 0; i < n->args.size(); ++i) {
                MathNodePtr d = D(n->args[i]);
                if (IsNumber(*d, 0)) continue;
                terms.push_back(d);
                inverse.push_back(n->inverse[i]);
            }
            return Chain(true, terms, inverse);
        }
        case MathNodeKind::kProduct: return Product(*n);
        case MathNodeKind::kPower: return Power(n);
        case MathNodeKind::kNegate: return Neg(D(n->args[0]));
        case MathNodeKind::kEquation:
            // The derivative of the implicit form: left minus right.
            return Sub(D(n->args[0]), D(n->args[1]));
        case MathNodeKind::kVector: {
            std::vector<MathNodePtr> items;
            for (const MathNodePtr& arg : n->args) items.push_back(D(arg));
            return Vector(items);
        }
        case MathNodeKind::kFunction: return FunctionDerivative(n);
        default:
            // Comparisons, AND, OR, NOT and calls kept as written: steps or
            // unknown shapes. They have a derivative only where they do not
            // move with the variable at all.
            return Uses(n, variable_) ? NotDifferentiable() : Number(0);
        }
    }

    // The product rule over the factors: the factor i differentiated times
    // the others, for a divisor -f'/f^2 in its place.
    MathNodePtr Product(const MathNode& n) {
        std::vector<MathNodePtr> terms{Number(0)};
        for (size_t i = 0; i < n.args.size(); ++i) {
            MathNodePtr d = D(n.args[i]);
            if (IsNumber(*d, 0)) continue;
            if (n.inverse[i]) d = Neg(Div(d, Pow(n.args[i], Number(2))));
            MathNodePtr term;
            for (size_t j = 0; j < n.args.size(); ++j) {
                MathNodePtr factor = j == i ? d : n.args[j];
                bool divide = j != i && n.inverse[j];
                if (!term) term = divide ? Div(Number(1), factor) : factor;
                else term = divide ? Div(term, factor) : Mul(term, factor);
            }
            terms.push_back(term);
        }
        return Chain(true, terms, std::vector<uint8_t>(terms.size(), 0));
    }

    MathNodePtr Power(const MathNodePtr& n) {
        const MathNodePtr& u = n->args[0];
        const MathNodePtr& v = n->args[1];
        MathNodePtr du = D(u);
        MathNodePtr dv = D(v);
        if (IsNumber(*dv, 0)) {
            // v u^(v-1) u'
            if (IsNumber(*du, 0)) return Number(0);
            return Mul(Mul(v, Pow(u, Sub(v, Number(1)))), du);
        }
        MathNodePtr logU = Function(OP_LOG, "LOG", {u});
        if (IsNumber(*du, 0)) return Mul(Mul(n, logU), dv);
        // u^v (v' log u + v u'/u)
        return Mul(n, Add(Mul(dv, logU), Div(Mul(v, du), u)));
    }

    MathNodePtr FunctionDerivative(const MathNodePtr& n) {
        if (n->args.size() != 1) return Uses(n, variable_) ? NotDifferentiable() : Number(0);
        const MathNodePtr& u = n->args[0];
        MathNodePtr du = D(u);
        if (IsNumber(*du, 0)) return Number(0);
        if (du->kind == MathNodeKind::kNotDifferentiable) return du;
        MathNodePtr outer;
        switch (n->token) {
        case OP_LOG: return Div(du, u);
        case OP_EXP: outer = n; break;
        case OP_SQR: return Div(du, Mul(Number(2), n));
        case OP_SIN: outer = Function(OP_COS, "COS", {u}); break;
        case OP_COS: outer = Neg(Function(OP_SIN, "SIN", {u})); break;
        case OP_TAN: return Div(du, Pow(Function(OP_COS, "COS", {u}), Number(2)));
        case OP_ATAN: return Div(du, Add(Number(1), Pow(u, Number(2))));
        case OP_ASIN: return Div(du, Function(OP_SQR, "SQR", {Sub(Number(1), Pow(u, Number(2)))}));
        case OP_ACOS: return Neg(Div(du, Function(OP_SQR, "SQR", {Sub(Number(1), Pow(u, Number(2)))})));
        case OP_LOG10: return Div(du, Mul(u, Number(std::log(10.0))));
        case OP_INV: return Neg(Div(du, Pow(u, Number(2))));
        case OP_CNORM: outer = Function(OP_DNORM, "@DNORM", {u}); break;
        case OP_DNORM: outer = Neg(Mul(u, n)); break;
        default: return NotDifferentiable();
        }
        return Mul(outer, du);
    }

    const MathNode& variable_;
    std::unordered_map<const MathNode*, MathNodePtr> done_;
};

}  // namespace

MathNodePtr Derivative(const MathNodePtr& tree, const MathNode& variable) {
    return Differentiator(variable).D(tree);
}

}  // namespace mathnode
