// The text of an expression tree: formula text that the formula compiler
// reads back with the same meaning and the same order of operations.
// Numbers keep 17 significant digits so that they read back exactly.
#include <cstdio>
#include <string>

#include "core/numbers/na.h"
#include "expr/eval/rpn_code.h"
#include "expr/symbolic/math_node.h"

namespace mathnode {
namespace {

// How tightly a node's text holds together: an operand of an operator that
// binds tighter than this gets parentheses.
int Binding(const MathNode& n) {
    switch (n.kind) {
    case MathNodeKind::kLogical: return 1;
    case MathNodeKind::kCompare: case MathNodeKind::kEquation: return 2;
    case MathNodeKind::kSum: return 3;
    case MathNodeKind::kProduct: return 4;
    case MathNodeKind::kPower: return 6;
    default: return 7;  // atoms, calls, and the negation and NOT written in parentheses
    }
}

void Append(const MathNode& n, std::string& out);

void AppendOperand(const MathNode& n, int needs, std::string& out) {
    if (Binding(n) < needs) {
        out.push_back('(');
        Append(n, out);
        out.push_back(')');
    } else {
        Append(n, out);
    }
}

void AppendNumber(double v, std::string& out) {
    if (IsMissing(v)) {
        out += "NA";
        return;
    }
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    if (v < 0) {
        out += "(";
        out += buffer;
        out += ")";
    } else {
        out += buffer;
    }
}

const char* CompareText(int32_t op) {
    switch (op) {
    case OP_EQ: return " = ";
    case OP_NE: return " <> ";
    case OP_LT: return " < ";
    case OP_GT: return " > ";
    case OP_LE: return " <= ";
    default: return " >= ";
    }
}

void Append(const MathNode& n, std::string& out) {
    switch (n.kind) {
    case MathNodeKind::kNumber: AppendNumber(n.value, out); return;
    case MathNodeKind::kString: out += n.text; return;
    case MathNodeKind::kSymbol:
        out += n.text;
        if (n.subscripted) {
            out += "(";
            out += std::to_string(n.subscript);
            out += ")";
        }
        return;
    case MathNodeKind::kSum:
        for (size_t i = 0; i < n.args.size(); ++i) {
            if (i == 0) {
                if (n.inverse[0]) out += "-";
                AppendOperand(*n.args[0], n.inverse[0] ? 7 : 3, out);
                continue;
            }
            out += n.inverse[i] ? " - " : " + ";
            // The right operand of + or - is one term: a sum there is
            // parenthesised, which keeps the order it was built in.
            AppendOperand(*n.args[i], 4, out);
        }
        return;
    case MathNodeKind::kProduct:
        for (size_t i = 0; i < n.args.size(); ++i) {
            if (i == 0) {
                if (n.inverse[0]) out += "1/";
                AppendOperand(*n.args[0], n.inverse[0] ? 5 : 4, out);
                continue;
            }
            out += n.inverse[i] ? "/" : "*";
            AppendOperand(*n.args[i], 5, out);
        }
        return;
    case MathNodeKind::kPower:
        AppendOperand(*n.args[0], 7, out);
        out += "^";
        AppendOperand(*n.args[1], 7, out);
        return;
    case MathNodeKind::kNegate:
        out += "(-";
        AppendOperand(*n.args[0], 7, out);
        out += ")";
        return;
    case MathNodeKind::kNot:
        out += "(NOT ";
        AppendOperand(*n.args[0], 7, out);
        out += ")";
        return;
    case MathNodeKind::kFunction:
    case MathNodeKind::kCall:
        out += n.text;
        if (!n.args.empty()) {
            out += "(";
            for (size_t i = 0; i < n.args.size(); ++i) {
                if (i) out += ", ";
                Append(*n.args[i], out);
            }
            out += ")";
        }
        return;
    case MathNodeKind::kCompare:
        AppendOperand(*n.args[0], 3, out);
        out += CompareText(n.token);
        AppendOperand(*n.args[1], 3, out);
        return;
    case MathNodeKind::kLogical:
        AppendOperand(*n.args[0], 2, out);
        out += n.token == OP_AND ? " AND " : " OR ";
        AppendOperand(*n.args[1], 2, out);
        return;
    case MathNodeKind::kEquation:
        Append(*n.args[0], out);
        out += " = ";
        Append(*n.args[1], out);
        return;
    case MathNodeKind::kVector:
        out += "{";
        for (size_t i = 0; i < n.args.size(); ++i) {
            if (i) out += ", ";
            Append(*n.args[i], out);
        }
        out += "}";
        return;
    case MathNodeKind::kNotDifferentiable:
    case MathNodeKind::kError:
        // Callers test the attribute bits before they use a text; should one
        // not, the text gives a missing value, never a wrong number.
        out += "NA";
        return;
    }
}

}  // namespace

std::string Text(const MathNode& tree) {
    std::string out;
    Append(tree, out);
    return out;
}

}  // namespace mathnode
