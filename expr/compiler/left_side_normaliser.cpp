// Expression left sides of assignments: an equation such as LOG(Y) = A + B*X
// is solved for its variable by undoing, from the outside in, each
// operation that stands between the variable and the "=", after the code
// of the right side (Y = EXP(A + B*X)); one that cannot be undone, or a
// variable that appears twice, fails with error 426. Under implicit forms
// an equation that names no variable alone is held as left - (right)
// against the page's zero series.
#include <memory>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/object_names.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/specification_text.h"
#include "data/series/series.h"
#include "expr/compiler/formula_scanner.h"
#include "expr/compiler/rpn_compiler.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_equation.h"
#include "workfile/pages/workfile.h"

namespace {

// One node of the left side's expression tree: the code words [start, end)
// of its subtree, its opcode and its operands.
struct LeftNode {
    int start = 0, end = 0;
    int32_t op = 0;
    std::vector<int> children;
    bool onPath = false;
};

bool IsSeriesReference(int32_t op) { return op == OP_PUSH_SERIES || op == OP_PUSH_SERIES_REF || op == OP_PUSH_LOG_SERIES; }

void FailToNormalise(const vstring& target, const char* why) {
    if (!why) {
        SetError(kErrorUnableToNormalize);
        return;
    }
    std::string detail = std::string("for ") + target.c_str() + why;
    SetErrorWithChars(kErrorUnableToNormalize, "", detail.c_str());
}

}  // namespace

RPNCompiler::~RPNCompiler() = default;

bool RPNCompiler::ReadLeftSide() {
    if (!(flags_ & (kCompileNormalise | kCompileImplicitForms))) return false;
    vstring whole(eq_.text.c_str());
    const int equals = FindAssignmentSign(whole);
    vstring left, right;
    if (equals > 0) {
        left = vstring(std::string(whole.c_str(), static_cast<size_t>(equals - 1)).c_str());
        left.Trim();
        right = vstring(whole.c_str() + equals);
        if (IsReservedName(left.c_str())) {
            SetErrorWithText(kErrorIllegalName, left, vstring());
            return false;
        }
    }
    // Without "=" only an implicit form can be made of the text.
    if (equals <= 0 && !(flags_ & kCompileImplicitForms)) return false;
    ClearError();
    eq_.Reset();
    eq_.code.assign(kCodeHeaderWords, 0);
    bool usable = false;
    if (equals > 0) {
        // The left side may name a variable that does not exist yet, as
        // the right side may: the series made for it are this compile's, and
        // go again when it fails.
        const int leftFlags = flags_ & (kCompileCoefficients | kCompileCreateFirstSeries | kCompileCreateAllSeries);
        leftSide_ = std::make_unique<RPNequation>();
        leftSide_->text = command(left.c_str());
        leftSide_->compileFlags = leftFlags;
        {
            RPNCompiler inner(*leftSide_, leftFlags);
            inner.Run();
            const std::vector<nobject*>& made = inner.CreatedSeries();
            createdSeries_.insert(createdSeries_.end(), made.begin(), made.end());
        }
        // The equation belongs to the first variable on its left, whatever
        // becomes its target (that variable, the automatic series of the
        // whole left side, or the zero series of an implicit form).
        if (!ErrorPending() && !leftSide_->series.empty()) eq_.SetOwner(leftSide_->series[0].object, false);
        usable = !ErrorPending() && (leftSide_->coefficients.empty() || !(flags_ & kCompileImplicitForms));
        ClearError();
    }
    if (usable && !(flags_ & kCompileNormalise)) {
        // The left side as a whole is the target: the automatic series of
        // its text, so that target - formula is left - (right).
        auto* page = dynamic_cast<workfile*>(GetCurrentPage());
        series* whole = page ? page->GetAutoSeries(left.c_str(), false, false, nullptr) : nullptr;
        ClearError();
        if (whole) {
            leftSide_.reset();
            eq_.targetName = left;
            eq_.targetKind = kTargetNumericSeries;
            eq_.AddSeries(whole, 0, left.c_str());
            cursor_.SetCursor(equals);
            return true;
        }
    }
    if (usable && (flags_ & kCompileNormalise)) {
        // The first series on the left is the target, slot 0 of the
        // equation; parsing goes on after the "=".
        for (size_t pc = kCodeHeaderWords; pc < static_cast<size_t>(leftSide_->code[0]);
             pc += 1 + static_cast<size_t>(OperandWordCount(leftSide_->code[pc]))) {
            int32_t op = leftSide_->code[pc];
            if (op == OP_PUSH_ALPHA) break;
            if (!IsSeriesReference(op)) continue;
            const SeriesSlot& slot = leftSide_->series[static_cast<size_t>(leftSide_->code[pc + 1])];
            eq_.targetName = slot.object->GetNameText();
            eq_.targetKind = kTargetNumericSeries;
            eq_.AddSeries(slot.object, slot.lag, slot.text.c_str());
            cursor_.SetCursor(equals);
            return true;
        }
        if (!(flags_ & kCompileImplicitForms)) {
            leftSide_.reset();
            SetError(kErrorSyntax);
            return false;
        }
    }
    leftSide_.reset();
    if (!(flags_ & kCompileImplicitForms)) {
        SetError(kErrorSyntax);
        return false;
    }
    // Implicit form: left - (right) (or the text itself without "="),
    // whose value should be zero, against the page's zero series.
    if (equals > 0) {
        std::string implicit = std::string(left.c_str()) + "-(" + right.c_str() + ")";
        eq_.text = command(implicit.c_str());
    }
    auto* page = dynamic_cast<workfile*>(GetCurrentPage());
    series* zero = page ? page->GetZeroSeries(true) : nullptr;
    if (!zero) {
        SetError(kErrorSyntax);
        return false;
    }
    eq_.targetName = zero->GetNameText();
    eq_.targetKind = kTargetNumericSeries;
    eq_.AddSeries(zero, 0, zero->GetNameText().c_str());
    cursor_.ResetCursor();
    return true;
}

void RPNCompiler::NormaliseLeftSide() {
    const RPNequation& left = *leftSide_;
    const std::vector<int32_t>& code = left.code;
    const int end = code[0];
    // The normaliser looks at no more than 400 words of a left side.
    constexpr int kMaxLeftWords = 400;
    if (end - kCodeHeaderWords > kMaxLeftWords) {
        FailToNormalise(eq_.targetName, nullptr);
        return;
    }
    // The expression tree of the left side, and the target's leaf.
    std::vector<LeftNode> nodes;
    std::vector<int> stack;
    int targetLeaf = -1;
    nobject* target = eq_.series.empty() ? nullptr : eq_.series[0].object;
    for (int pc = kCodeHeaderWords; pc < end; pc += 1 + OperandWordCount(code[static_cast<size_t>(pc)])) {
        int32_t op = code[static_cast<size_t>(pc)];
        LeftNode node;
        node.op = op;
        node.end = pc + 1 + OperandWordCount(op);
        int arity = IsSeriesReference(op) || OperandWordCount(op) > 0 ? 0 : op == OP_NEG ? 1 : FunctionArity(op);
        if (arity > static_cast<int>(stack.size())) {
            FailToNormalise(eq_.targetName, nullptr);
            return;
        }
        node.start = pc;
        for (int k = arity; k > 0; --k) node.children.push_back(stack[stack.size() - static_cast<size_t>(k)]);
        stack.resize(stack.size() - static_cast<size_t>(arity));
        if (!node.children.empty()) node.start = nodes[static_cast<size_t>(node.children.front())].start;
        if (IsSeriesReference(op) && left.series[static_cast<size_t>(code[static_cast<size_t>(pc) + 1])].object == target) {
            if (targetLeaf >= 0) {
                FailToNormalise(eq_.targetName, " because it appears more than once to the left of equal sign.");
                return;
            }
            targetLeaf = static_cast<int>(nodes.size());
        }
        stack.push_back(static_cast<int>(nodes.size()));
        nodes.push_back(node);
    }
    if (stack.size() != 1 || targetLeaf < 0) {
        FailToNormalise(eq_.targetName, nullptr);
        return;
    }
    // The path from the target up to the root.
    std::vector<int> parent(nodes.size(), -1);
    for (size_t n = 0; n < nodes.size(); ++n)
        for (int child : nodes[n].children) parent[static_cast<size_t>(child)] = static_cast<int>(n);
    std::vector<int> path;
    for (int n = targetLeaf; n >= 0; n = parent[static_cast<size_t>(n)]) path.push_back(n);
    // Undo each operation from the root down to the target, on the value of
    // the right side.
    for (size_t k = path.size() - 1; k > 0 && !ErrorPending(); --k) {
        const LeftNode& node = nodes[static_cast<size_t>(path[k])];
        const int towards = path[k - 1];
        if (node.children.size() == 1) {
            switch (node.op) {
            case OP_LOG: EmitWord(OP_EXP); break;
            case OP_EXP: EmitWord(OP_LOG); break;
            case OP_NEG: EmitWord(OP_NEG); break;
            case OP_SQR:
                EmitConstant(2);
                EmitWord(OP_POW);
                break;
            case OP_LOG10:
                EmitConstant(10);
                EmitWord(OP_RPOW);
                break;
            case OP_AF_ADD: EmitWord(OP_AF_SUB); break;
            case OP_AF_SUB: EmitWord(OP_AF_ADD); break;
            case OP_AF2_ADD: EmitWord(OP_AF2_SUB); break;
            case OP_AF2_SUB: EmitWord(OP_AF2_ADD); break;
            default:
                FailToNormalise(eq_.targetName, nullptr);
            }
            continue;
        }
        if (node.children.size() != 2) {
            FailToNormalise(eq_.targetName, nullptr);
            continue;
        }
        const bool first = node.children[0] == towards;
        const LeftNode& other = nodes[static_cast<size_t>(node.children[first ? 1 : 0])];
        // An operation with the target second is its reversed form with the
        // target first: a - y is y reversed-minus a, and so on.
        int32_t op = node.op;
        if (!first) {
            switch (op) {
            case OP_ADD: case OP_MUL: break;
            case OP_SUB: op = OP_RSUB; break;
            case OP_RSUB: op = OP_SUB; break;
            case OP_DIV: op = OP_RDIV; break;
            case OP_RDIV: op = OP_DIV; break;
            case OP_POW: op = OP_RPOW; break;
            case OP_RPOW: op = OP_POW; break;
            default: op = 0;  // the base of @LOGX and the rest have no inverse here
            }
        }
        auto emitOther = [&]() { InlineRange(left, other.start, other.end, 0); };
        switch (op) {
        case OP_ADD: emitOther(); EmitWord(OP_SUB); break;
        case OP_SUB: emitOther(); EmitWord(OP_ADD); break;
        case OP_RSUB: emitOther(); EmitWord(OP_SUB); EmitWord(OP_NEG); break;
        case OP_MUL: emitOther(); EmitWord(OP_DIV); break;
        case OP_DIV: emitOther(); EmitWord(OP_MUL); break;
        case OP_RDIV: emitOther(); EmitWord(OP_DIV); EmitWord(OP_INV); break;
        case OP_POW: emitOther(); EmitWord(OP_INV); EmitWord(OP_POW); break;
        case OP_RPOW: emitOther(); EmitWord(OP_LOG_BASE); break;
        case OP_LOGX: emitOther(); EmitWord(OP_RPOW); break;
        default: FailToNormalise(eq_.targetName, nullptr);
        }
    }
    leftSide_.reset();
}

void RPNCompiler::ReadFirstSeriesAsTarget() {
    ClearError();
    eq_.Reset();
    eq_.code.assign(kCodeHeaderWords, 0);
    cursor_.ResetCursor();
    // Tokens are read, not parsed: the first numeric series among them,
    // also one inside an expanded D(...) or @PCH(...), is the target.
    while (!ErrorPending()) {
        ReadToken();
        if (ErrorPending()) return;
        for (const SeriesSlot& slot : eq_.series)
            if (slot.object && !slot.operand && slot.object->IsSeries() && slot.object->GetValueTypeCode() != kTypeAlpha) {
                eq_.targetName = slot.object->GetNameText();
                eq_.targetKind = kTargetNumericSeries;
                // Slot 0 holds the target, as for a plain one.
                SeriesSlot target = slot;
                eq_.series.clear();
                eq_.series.push_back(target);
                return;
            }
        if (token_ == OP_END) {
            SetError(kErrorSyntax);
            return;
        }
    }
}
