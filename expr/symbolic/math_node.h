// The expression tree of the symbolic-mathematics library: immutable nodes
// shared between trees, the builders that simplify as they build, and the
// parse, derivative and text passes over them. Internal to expr/symbolic/;
// callers use the handles of math_expr.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct MathNode;
// Nodes never change once built, so a subtree is shared by every tree that
// uses it (a derivative reuses the operands of its formula).
using MathNodePtr = std::shared_ptr<const MathNode>;

enum class MathNodeKind : uint8_t {
    kNumber,     // value (NA allowed)
    kString,     // text: a double-quoted literal as written
    kSymbol,     // text: the upper-cased name; subscript when subscripted
    kSum,        // args, inverse[i] set: subtracted
    kProduct,    // args, inverse[i] set: divided by
    kPower,      // args[0] ^ args[1]
    kNegate,     // -args[0]
    kFunction,   // a table function: token, text its display name, args
    kCall,       // NAME(args) kept as written: text the name
    kCompare,    // token OP_EQ ... OP_NE, args[0] and args[1]
    kLogical,    // token OP_AND or OP_OR
    kNot,        // NOT args[0]
    kEquation,   // args[0] = args[1] (implicit-equation mode)
    kVector,     // {args}
    kNotDifferentiable,  // a derivative the library could not form
    kError,      // value: the error code of a failed parse or build
};

struct MathNode {
    MathNodeKind kind = MathNodeKind::kNumber;
    double value = 0;
    std::string text;
    int32_t token = 0;
    int subscript = 0;
    bool subscripted = false;
    std::vector<MathNodePtr> args;
    std::vector<uint8_t> inverse;
    // Set by the builders from the parts.
    int priority = 2;
    int classBits = 0;
    int flags = 0;
    // Node count as binary operators count it (a sum of k terms is k - 1
    // operators), saturating at kMathSizeLimit.
    int size = 1;
    int depth = 1;
};

// Trees deeper than this are refused (an error node), so that every pass
// over a tree recurses at most this deep.
constexpr int kMathDepthLimit = 600;
// Parentheses and function calls nest at most this deep in formula text.
constexpr int kMathNestingLimit = 100;
// The longest formula text the library parses.
constexpr int kMathTextLimit = 65536;
constexpr int kMathSizeLimit = 1 << 30;

// Classifies a name for the parser: the symbol class (math_expr.h).
using MathNameClass = int (*)(void* context, const char* name);

namespace mathnode {

MathNodePtr Number(double value);
MathNodePtr Error(int code);
MathNodePtr NotDifferentiable();
MathNodePtr String(const std::string& text);
MathNodePtr Symbol(const std::string& name, bool subscripted, int subscript, int symbolClass);
MathNodePtr Add(const MathNodePtr& a, const MathNodePtr& b);
MathNodePtr Sub(const MathNodePtr& a, const MathNodePtr& b);
MathNodePtr Mul(const MathNodePtr& a, const MathNodePtr& b);
MathNodePtr Div(const MathNodePtr& a, const MathNodePtr& b);
MathNodePtr Pow(const MathNodePtr& a, const MathNodePtr& b);
MathNodePtr Neg(const MathNodePtr& a);
// A whole sum (or product) of parts, inverse[i] set for a part subtracted
// (divided by): the same node as the binary builders give one part at a
// time, built in time linear in the number of parts.
MathNodePtr Chain(bool sum, const std::vector<MathNodePtr>& parts, const std::vector<uint8_t>& inverse);
MathNodePtr Function(int32_t token, const std::string& name, const std::vector<MathNodePtr>& args);
MathNodePtr Call(const std::string& name, const std::vector<MathNodePtr>& args, int nameClass);
MathNodePtr Compare(int32_t token, const MathNodePtr& a, const MathNodePtr& b);
MathNodePtr Logical(int32_t token, const MathNodePtr& a, const MathNodePtr& b);
MathNodePtr Not(const MathNodePtr& a);
MathNodePtr Equation(const MathNodePtr& a, const MathNodePtr& b);
MathNodePtr Vector(const std::vector<MathNodePtr>& items);
// The same node built again from its parts by the simplifying builders.
MathNodePtr Rebuild(const MathNode& node, const std::vector<MathNodePtr>& args);

bool IsNumber(const MathNode& node, double value);
bool IsError(const MathNode& node);
// Whether the two symbols are the same variable (name and subscript).
bool SameSymbol(const MathNode& a, const MathNode& b);
// Whether the tree reads the symbol.
bool Uses(const MathNodePtr& tree, const MathNode& symbol);

// Parses formula text with the formula scanner's words and the formula
// compiler's precedence (math_parse.cpp). Never null; an error node on
// failure. implicit: a top-level "=" makes an equation.
MathNodePtr Parse(const char* text, bool implicit, MathNameClass classify, void* context);
// The derivative with respect to a symbol (math_deriv.cpp); simplified as
// it is built.
MathNodePtr Derivative(const MathNodePtr& tree, const MathNode& variable);
// The tree rebuilt through the simplifying builders.
MathNodePtr Simplify(const MathNodePtr& tree);
// Formula text the formula compiler reads back with the same meaning
// (math_print.cpp).
std::string Text(const MathNode& tree);
// The priority class a symbol class gives.
int PriorityOfClass(int symbolClass);

}  // namespace mathnode
