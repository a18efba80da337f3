// The handles of the symbolic library: two process-wide slot tables (the
// interface thread alone uses them) whose handles carry a generation, so
// that a handle outlived by its slot is refused rather than read.
#include "expr/symbolic/math_expr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "expr/symbolic/math_node.h"
#include "expr/symbolic/symbolic_codes.h"

// Hands out expression trees and symbol tables as opaque handles, which are packed integers cast
// to pointers and must not be dereferenced; the two empty structs only give them distinct types. A
// call resolves its handles to tree nodes, works on those, and puts a new result in a fresh slot
// that the caller has to destroy. Trees are shared between slots, so the few operations that
// change an expression replace the root of its slot and leave other holders of the old tree
// untouched. A dead handle yields null, 0 or a neutral value, whereas unusable operands of a live
// handle can yield a live expression holding an error node.
struct MathSymTableHandle {};
struct MathExprHandle {};

namespace {

// A handle's bits: 0-15 the child number + 1 (0: the expression itself),
// 16-39 the slot + 1, 40-63 the slot's generation when it was handed out.
constexpr int kChildBits = 16;
constexpr int kSlotBits = 24;
constexpr uint64_t kChildMask = (1ull << kChildBits) - 1;
constexpr uint64_t kSlotMask = (1ull << kSlotBits) - 1;

// Slots live in a vector that Add may grow, so a pointer obtained from Find holds only until the
// next Add on the same table. Freed slots are reused, the last freed first.
template <class Payload>
class SlotTable {
public:
    // A new slot holding the payload; its handle bits.
    uint64_t Add(Payload payload) {
        size_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = slots_.size();
            slots_.emplace_back();
        }
        Slot& slot = slots_[index];
        slot.live = true;
        slot.payload = std::move(payload);
        ++live_;
        // The first slot ever used has index 0 and generation 1, so its handle is (1 << 40) + (1
        // << 16), or 0x10000010000. The child bits stay 0, which marks the whole expression.
        return (static_cast<uint64_t>(slot.generation) << (kChildBits + kSlotBits)) |
               (static_cast<uint64_t>(index + 1) << kChildBits);
    }
    // The payload of a live handle, or null.
    Payload* Find(uint64_t bits) {
        uint64_t index = (bits >> kChildBits) & kSlotMask;
        uint32_t generation = static_cast<uint32_t>(bits >> (kChildBits + kSlotBits));
        // Slot numbers in handles start at 1, so a null handle, whose bits are all 0, is refused
        // here.
        if (index == 0 || index > slots_.size()) return nullptr;
        Slot& slot = slots_[index - 1];
        if (!slot.live || slot.generation != generation) return nullptr;
        return &slot.payload;
    }
    void Remove(uint64_t bits) {
        // The check makes a second removal do nothing; otherwise the index would enter the free
        // list twice and two later payloads would share one slot.
        if (!Find(bits)) return;
        size_t index = ((bits >> kChildBits) & kSlotMask) - 1;
        Slot& slot = slots_[index];
        slot.live = false;
        // Releases the payload now instead of holding its tree until the slot is reused.
        slot.payload = Payload();
        // A new generation makes every handle of the old one dead; the
        // generation field wraps within its 24 bits.
        slot.generation = (slot.generation + 1) & 0xFFFFFF;
        free_.push_back(index);
        --live_;
    }
    int Live() const { return live_; }

private:
    struct Slot {
        Payload payload{};
        uint32_t generation = 1;
        bool live = false;
    };
    std::vector<Slot> slots_;
    std::vector<size_t> free_;
    int live_ = 0;
};

struct SymbolTable {
    MathClassifier classifier = nullptr;
    // Keyed by the upper-cased name, as mathsymtable_add_ex stores it.
    std::unordered_map<std::string, int> classes;
};

struct Expression {
    MathNodePtr root;
};

// A function-local static is built on first use, so the table is ready however early the first
// call comes. The two tables number their slots independently, so equal bits can be live in both
// and only the handle's type tells them apart.
SlotTable<SymbolTable>& Tables() {
    static SlotTable<SymbolTable> tables;
    return tables;
}
SlotTable<Expression>& Expressions() {
    static SlotTable<Expression> expressions;
    return expressions;
}

// The casts between handle and integer keep the generation only where a pointer has 64 bits,
// because it sits in bits 40 to 63.
uint64_t Bits(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

mathexpr NewExpression(MathNodePtr root) {
    return reinterpret_cast<mathexpr>(static_cast<uintptr_t>(Expressions().Add(Expression{std::move(root)})));
}

// The node a handle stands for (a vector's child for a child handle), or
// null for a dead handle.
const MathNodePtr* NodeOf(mathexpr handle) {
    uint64_t bits = Bits(handle);
    // Find ignores the child bits, so a child handle resolves through its vector's slot and dies
    // together with the vector.
    Expression* e = Expressions().Find(bits);
    if (!e) return nullptr;
    uint64_t child = bits & kChildMask;
    if (child == 0) return &e->root;
    // Child numbers start at 1, so number 3 of a three-element vector is valid and 4 is refused.
    // The root is tested on each call because an in-place operation may have replaced the vector
    // since the child handle was made.
    if (e->root->kind != MathNodeKind::kVector || child > e->root->args.size()) return nullptr;
    return &e->root->args[child - 1];
}

// The whole expression a handle owns (not a child), for operations that
// change it.
Expression* OwnedOf(mathexpr handle) {
    uint64_t bits = Bits(handle);
    // A child has no slot of its own to change; accepting its handle here would overwrite the
    // whole vector instead.
    if (bits & kChildMask) return nullptr;
    return Expressions().Find(bits);
}

// The name callback given to the parser, with the symbol table as its context. Names added
// explicitly win over the classifier, and a table without a classifier treats the remaining names
// as series. The lookup compares exactly, so a name must arrive in upper case to match an added
// one.
int ClassifyName(void* context, const char* name) {
    SymbolTable* table = static_cast<SymbolTable*>(context);
    auto found = table->classes.find(name);
    if (found != table->classes.end()) return found->second;
    return table->classifier ? table->classifier(name) : kSymbolSeries;
}

// The variables of a derivative: the symbols of a vector, or one symbol.
bool Variables(const MathNodePtr& node, std::vector<const MathNode*>& out) {
    if (node->kind == MathNodeKind::kSymbol) {
        out.push_back(node.get());
        return true;
    }
    if (node->kind != MathNodeKind::kVector) return false;
    for (const MathNodePtr& item : node->args) {
        if (item->kind != MathNodeKind::kSymbol) return false;
        out.push_back(item.get());
    }
    return true;
}

// Walks depth first and keeps repeats, so a symbol occurring twice is listed twice, in the order
// of the operands.
void CollectSymbols(const MathNodePtr& node, std::vector<MathNodePtr>& out) {
    if (node->kind == MathNodeKind::kSymbol) {
        out.push_back(node);
        return;
    }
    for (const MathNodePtr& arg : node->args) CollectSymbols(arg, out);
}

}  // namespace

mathsymtable mathsymtable_create(MathClassifier classifier, int) {
    SymbolTable table;
    table.classifier = classifier;
    return reinterpret_cast<mathsymtable>(static_cast<uintptr_t>(Tables().Add(std::move(table))));
}

int mathsymtable_add(mathsymtable table, const char* name, int symbolClass) {
    return mathsymtable_add_ex(table, name, symbolClass, 0);
}

int mathsymtable_add_ex(mathsymtable table, const char* name, int symbolClass, int) {
    SymbolTable* t = Tables().Find(Bits(table));
    if (!t || !name || !*name) return 0;
    // Adding a name again replaces its class.
    t->classes[UpperAscii(name)] = symbolClass;
    return 1;
}

void mathsymtable_destroy(mathsymtable table) { Tables().Remove(Bits(table)); }

mathexpr mathexpr_create(mathsymtable table, const char* text) { return mathexpr_create_ex(table, text, 0); }

mathexpr mathexpr_create_ex(mathsymtable table, const char* text, int mode) {
    SymbolTable* t = Tables().Find(Bits(table));
    if (!t) return nullptr;
    // Null is returned only for a dead table. Whatever tree the parser gives back, an error node
    // included, gets a live handle that mathexpr_is_error can question and the caller must
    // destroy.
    return NewExpression(mathnode::Parse(text, mode == kMathParseImplicit, ClassifyName, t));
}

void mathexpr_destroy(mathexpr expression) {
    uint64_t bits = Bits(expression);
    // Child handles are ignored, so a loop over the children may destroy each one without killing
    // the vector.
    if (bits & kChildMask) return;
    Expressions().Remove(bits);
}

int mathexpr_is_error(mathexpr expression) {
    const MathNodePtr* node = NodeOf(expression);
    // A dead or null handle counts as a syntax error, so a failed creation can be tested here
    // without a separate null check.
    if (!node) return kErrorSyntax;
    return (*node)->kind == MathNodeKind::kError ? static_cast<int>((*node)->value) : 0;
}

// Turns an equation into left minus right, so Y = X becomes Y - X. Anything else is left as it is
// and still returns 1, which makes a repeated call harmless; 0 means a dead or a child handle.
int mathexpr_make_implicit(mathexpr expression) {
    Expression* e = OwnedOf(expression);
    if (!e) return 0;
    if (e->root->kind == MathNodeKind::kEquation)
        e->root = mathnode::Sub(e->root->args[0], e->root->args[1]);
    return 1;
}

int mathexpr_get_attributes(mathexpr expression, int* size, int* classWord, int* flags) {
    const MathNodePtr* node = NodeOf(expression);
    if (!node) return 0;
    const MathNode& n = **node;
    bool failed = n.kind == MathNodeKind::kError;
    if (size) *size = n.size;
    // An error is reported as -1, since the sign is what marks a class word as unusable;
    // SparseJacobian keeps such an entry numeric.
    if (classWord) *classWord = failed ? -1 : (n.priority | n.classBits);
    if (flags) *flags = n.flags;
    return 1;
}

// The result is a vector with one derivative per variable, in their order, even for a single
// variable. A dead handle gives null, while an erroneous expression or a variable list holding
// something other than symbols gives an error expression, so callers have to test for both.
mathexpr mathexpr_deriv(mathexpr expression, mathexpr variables) {
    const MathNodePtr* node = NodeOf(expression);
    const MathNodePtr* vars = NodeOf(variables);
    if (!node || !vars) return nullptr;
    std::vector<const MathNode*> list;
    if (mathnode::IsError(**node) || !Variables(*vars, list)) return NewExpression(mathnode::Error(kErrorSyntax));
    std::vector<MathNodePtr> children;
    children.reserve(list.size());
    for (const MathNode* variable : list) children.push_back(mathnode::Derivative(*node, *variable));
    return NewExpression(mathnode::Vector(children));
}

mathexpr mathexpr_first_child(mathexpr vector) {
    uint64_t bits = Bits(vector);
    if (bits & kChildMask) return nullptr;
    Expression* e = Expressions().Find(bits);
    if (!e || e->root->kind != MathNodeKind::kVector || e->root->args.empty()) return nullptr;
    // The child number has 16 bits, so a vector of 65535 or more elements cannot be walked by
    // handles and gives null, as an empty one does.
    if (e->root->args.size() >= kChildMask) return nullptr;
    // The child handle is the vector's handle with child number 1. It takes no slot and need not
    // be destroyed.
    return reinterpret_cast<mathexpr>(static_cast<uintptr_t>(bits | 1));
}

void mathexpr_next_child(mathexpr* child) {
    if (!child || !*child) return;
    uint64_t bits = Bits(*child);
    uint64_t index = bits & kChildMask;
    Expression* e = Expressions().Find(bits);
    // For three elements the numbers run 1, 2, 3; stepping on from 3 sets the handle to null,
    // which ends the caller's loop. A vector destroyed during the walk ends it too.
    if (!e || index == 0 || e->root->kind != MathNodeKind::kVector || index >= e->root->args.size()) {
        *child = nullptr;
        return;
    }
    *child = reinterpret_cast<mathexpr>(static_cast<uintptr_t>((bits & ~kChildMask) | (index + 1)));
}

int mathexpr_child_count(mathexpr vector) {
    const MathNodePtr* node = NodeOf(vector);
    if (!node || (*node)->kind != MathNodeKind::kVector) return 0;
    return static_cast<int>((*node)->args.size());
}

// The partial derivatives are the coefficients only where the expression is linear in the
// variables, as 2 and 3 are for 2*X + 3*Y. That condition is tested by mathexpr_is_linear, not
// here.
mathexpr mathexpr_lincoefs(mathexpr expression, mathexpr variables) { return mathexpr_deriv(expression, variables); }

// Linear means that no derivative by a listed variable still contains a listed variable. X*Y is
// linear in X alone, where the derivative is Y, but not in X and Y together, because that Y is
// itself listed.
int mathexpr_is_linear(mathexpr expression, mathexpr variables) {
    const MathNodePtr* node = NodeOf(expression);
    const MathNodePtr* vars = NodeOf(variables);
    std::vector<const MathNode*> list;
    if (!node || !vars || mathnode::IsError(**node) || !Variables(*vars, list)) return 0;
    for (const MathNode* variable : list) {
        MathNodePtr d = mathnode::Derivative(*node, *variable);
        if (mathnode::IsError(*d) || (d->classBits & kMathClassNotDifferentiable)) return 0;
        for (const MathNode* other : list)
            if (mathnode::Uses(d, *other)) return 0;
    }
    return 1;
}

namespace {

// Rebuilds only the nodes on the path to a replaced symbol. An untouched subtree comes back as the
// same pointer, which is how the parent sees that it can be kept and shared.
MathNodePtr SubstituteNumber(const MathNodePtr& node, const std::vector<const MathNode*>& variables, double value) {
    if (node->kind == MathNodeKind::kSymbol) {
        for (const MathNode* variable : variables)
            if (mathnode::SameSymbol(*node, *variable)) return mathnode::Number(value);
        return node;
    }
    if (node->args.empty()) return node;
    std::vector<MathNodePtr> args;
    args.reserve(node->args.size());
    bool changed = false;
    for (const MathNodePtr& arg : node->args) {
        args.push_back(SubstituteNumber(arg, variables, value));
        changed = changed || args.back() != arg;
    }
    return changed ? mathnode::Rebuild(*node, args) : node;
}

}  // namespace

mathexpr mathexpr_substitute_number(mathexpr expression, mathexpr variables, double value) {
    const MathNodePtr* node = NodeOf(expression);
    const MathNodePtr* vars = NodeOf(variables);
    if (!node || !vars) return nullptr;
    std::vector<const MathNode*> list;
    if (mathnode::IsError(**node) || !Variables(*vars, list)) return NewExpression(mathnode::Error(kErrorSyntax));
    return NewExpression(SubstituteNumber(*node, list, value));
}

// Simplifies in place, so the handle stays the same while child handles into a vector then address
// the new tree. Other modes and child handles return 0 and change nothing.
int mathexpr_evaluate(mathexpr expression, int mode) {
    Expression* e = OwnedOf(expression);
    if (!e || mode != kMathSimplify) return 0;
    e->root = mathnode::Simplify(e->root);
    return 1;
}

int mathexpr_get_priority(mathexpr expression) {
    const MathNodePtr* node = NodeOf(expression);
    return node ? (*node)->priority : kPriorityUndefined;
}

int mathexpr_is_numeric(mathexpr expression) {
    const MathNodePtr* node = NodeOf(expression);
    return node && (*node)->kind == MathNodeKind::kNumber;
}

// Stricter than mathexpr_is_numeric, which also accepts a number node holding NA.
int mathexpr_is_number(mathexpr expression) {
    const MathNodePtr* node = NodeOf(expression);
    return node && (*node)->kind == MathNodeKind::kNumber && !IsMissing((*node)->value);
}

// NA stands both for something that is no number and for a number node holding NA;
// mathexpr_is_numeric tells them apart.
double mathexpr_as_number(mathexpr expression) {
    const MathNodePtr* node = NodeOf(expression);
    return node && (*node)->kind == MathNodeKind::kNumber ? (*node)->value : NA;
}

int mathexpr_is_constant(mathexpr expression) { return mathexpr_get_priority(expression) == kPriorityConstant; }

int mathexpr_is_symbol(mathexpr expression) {
    const MathNodePtr* node = NodeOf(expression);
    return node && (*node)->kind == MathNodeKind::kSymbol;
}

// Returns the size needed including the final zero, whether or not the text fitted. A text of 5
// characters returns 6, and a buffer of 5 receives an empty string, not a cut text. 0 means a dead
// handle.
int mathexpr_as_text(mathexpr expression, char* buffer, int size) {
    const MathNodePtr* node = NodeOf(expression);
    if (!node) return 0;
    std::string text = mathnode::Text(**node);
    int need = static_cast<int>(text.size()) + 1;
    if (buffer && size >= need) std::memcpy(buffer, text.c_str(), static_cast<size_t>(need));
    else if (buffer && size > 0) buffer[0] = 0;
    return need;
}

// The copy shares the tree but has its own slot, so changing or destroying either leaves the other
// alone. Cloning a child handle makes an expression that outlives its vector.
mathexpr mathexpr_clone(mathexpr expression) {
    const MathNodePtr* node = NodeOf(expression);
    return node ? NewExpression(*node) : nullptr;
}

mathexpr mathexpr_symlist(mathexpr expression) {
    const MathNodePtr* node = NodeOf(expression);
    if (!node) return nullptr;
    std::vector<MathNodePtr> symbols;
    CollectSymbols(*node, symbols);
    return NewExpression(mathnode::Vector(symbols));
}

// Elements count as equal when their texts are equal, and the first of each stays in place. A
// single expression is treated as a vector of one.
mathexpr mathexpr_distinct(mathexpr vector) {
    const MathNodePtr* node = NodeOf(vector);
    if (!node) return nullptr;
    std::vector<MathNodePtr> kept;
    std::vector<std::string> texts;
    const std::vector<MathNodePtr> single{*node};
    const std::vector<MathNodePtr>& items = (*node)->kind == MathNodeKind::kVector ? (*node)->args : single;
    for (const MathNodePtr& item : items) {
        std::string text = mathnode::Text(*item);
        if (std::find(texts.begin(), texts.end(), text) != texts.end()) continue;
        texts.push_back(text);
        kept.push_back(item);
    }
    return NewExpression(mathnode::Vector(kept));
}

// The order is that of the texts, character by character, so X10 comes before X2; equal texts keep
// their relative order.
mathexpr mathexpr_sort(mathexpr vector) {
    const MathNodePtr* node = NodeOf(vector);
    if (!node) return nullptr;
    std::vector<std::pair<std::string, MathNodePtr>> items;
    if ((*node)->kind == MathNodeKind::kVector)
        for (const MathNodePtr& item : (*node)->args) items.emplace_back(mathnode::Text(*item), item);
    else
        items.emplace_back(mathnode::Text(**node), *node);
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<MathNodePtr> sorted;
    for (auto& item : items) sorted.push_back(item.second);
    return NewExpression(mathnode::Vector(sorted));
}

namespace {

// The elements of a vector, or the expression alone.
std::vector<MathNodePtr> ElementsOf(const MathNodePtr& node) {
    if (node->kind == MathNodeKind::kVector) return node->args;
    return {node};
}

// a's elements whose text b has (keep = true) or lacks (keep = false).
mathexpr FilterBy(mathexpr a, mathexpr b, bool keep) {
    const MathNodePtr* left = NodeOf(a);
    const MathNodePtr* right = NodeOf(b);
    if (!left || !right) return nullptr;
    std::vector<std::string> texts;
    for (const MathNodePtr& item : ElementsOf(*right)) texts.push_back(mathnode::Text(*item));
    std::vector<MathNodePtr> kept;
    for (const MathNodePtr& item : ElementsOf(*left)) {
        bool found = std::find(texts.begin(), texts.end(), mathnode::Text(*item)) != texts.end();
        if (found == keep) kept.push_back(item);
    }
    return NewExpression(mathnode::Vector(kept));
}

// An integer-valued number node.
bool IntegerOf(const MathNode& node, int* value) {
    // The range is tested before the cast, which would be undefined for a value outside int. The
    // bound is symmetric, so -2147483648 is refused too.
    if (node.kind != MathNodeKind::kNumber || IsMissing(node.value) || node.value != std::floor(node.value) ||
        std::fabs(node.value) > 2147483647.0)
        return false;
    *value = static_cast<int>(node.value);
    return true;
}

}  // namespace

mathexpr mathexpr_join(mathexpr a, mathexpr b) {
    const MathNodePtr* left = NodeOf(a);
    const MathNodePtr* right = NodeOf(b);
    if (!left || !right) return nullptr;
    std::vector<MathNodePtr> items = ElementsOf(*left);
    for (const MathNodePtr& item : ElementsOf(*right)) items.push_back(item);
    return NewExpression(mathnode::Vector(items));
}

mathexpr mathexpr_intersection(mathexpr a, mathexpr b) { return FilterBy(a, b, true); }

mathexpr mathexpr_complement(mathexpr a, mathexpr b) { return FilterBy(a, b, false); }

int mathexpr_assign(mathexpr target, mathexpr source) {
    const MathNodePtr* from = NodeOf(source);
    Expression* to = OwnedOf(target);
    if (!from || !to) return 0;
    // Nodes never change, so sharing the source's tree is a copy.
    MathNodePtr root = *from;
    // Taking its own reference first matters when source is a child of target: replacing the root
    // may release the vector that holds the source node.
    to->root = std::move(root);
    return 1;
}

// Gives operands that can be recombined without the inverse marks: A - B yields A and the negated
// B, A / B yields A and 1 / B. Numbers, strings, symbols, errors and not-differentiable nodes
// yield an empty vector, and other kinds their arguments unchanged.
mathexpr mathexpr_get_children(mathexpr expression) {
    const MathNodePtr* node = NodeOf(expression);
    if (!node) return nullptr;
    const MathNode& n = **node;
    std::vector<MathNodePtr> children;
    switch (n.kind) {
    case MathNodeKind::kNumber:
    case MathNodeKind::kString:
    case MathNodeKind::kSymbol:
    case MathNodeKind::kError:
    case MathNodeKind::kNotDifferentiable: break;
    case MathNodeKind::kSum:
    case MathNodeKind::kProduct: {
        bool sum = n.kind == MathNodeKind::kSum;
        for (size_t i = 0; i < n.args.size(); ++i) {
            bool inverse = i < n.inverse.size() && n.inverse[i];
            if (!inverse) children.push_back(n.args[i]);
            else children.push_back(sum ? mathnode::Neg(n.args[i]) : mathnode::Div(mathnode::Number(1), n.args[i]));
        }
        break;
    }
    default: children = n.args; break;
    }
    return NewExpression(mathnode::Vector(children));
}

// Reads element index, counted from 0, as an integer range: the number 5 gives 5 to 5 and a nested
// pair 3, 7 gives 3 to 7. A plain vector 3, 7 passed as the expression is split first, so index 0
// gives 3 to 3. The ends are not put in order, and on failure the outputs stay unwritten.
int mathexpr_irange1d(mathexpr expression, int index, int* first, int* last) {
    const MathNodePtr* node = NodeOf(expression);
    if (!node || index < 0) return 0;
    std::vector<MathNodePtr> items = ElementsOf(*node);
    if (static_cast<size_t>(index) >= items.size()) return 0;
    const MathNode& item = *items[static_cast<size_t>(index)];
    int from = 0, to = 0;
    if (IntegerOf(item, &from)) {
        to = from;
    } else if (item.kind != MathNodeKind::kVector || item.args.size() != 2 || !IntegerOf(*item.args[0], &from) ||
               !IntegerOf(*item.args[1], &to)) {
        return 0;
    }
    if (first) *first = from;
    if (last) *last = to;
    return 1;
}

bool MathExprTextOf(mathexpr expression, std::string& out) {
    char small[256];
    int need = mathexpr_as_text(expression, small, sizeof small);
    if (need == 0) return false;
    // The size includes the final zero, so texts of up to 255 characters take this path without a
    // heap buffer.
    if (need <= static_cast<int>(sizeof small)) {
        out.assign(small);
        return true;
    }
    // Too small: one retry with the size the library asked for.
    std::vector<char> buffer(static_cast<size_t>(need));
    if (mathexpr_as_text(expression, buffer.data(), need) != need) return false;
    out.assign(buffer.data());
    return true;
}

// Counts occupied slots in both tables; child handles occupy none and do not appear.
int MathExprLiveHandles() { return Expressions().Live() + Tables().Live(); }
