// The forms a model equation takes beside its normalised one: the
// add-factor instructions placed in its code, and the chained implicit form
// left - (right) that solvers of simultaneous blocks drive to zero.
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/specification_text.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_equation.h"

void RPNequation::MarkAddFactor(nobject* variable, bool flag) {
    if (ErrorPending()) return;
    nobject* wanted = variable ? variable : (series.empty() ? nullptr : series[0].object);
    int slot = -1;
    for (size_t k = 0; wanted && k < series.size(); ++k)
        if (series[k].object == wanted && series[k].lag == 0 && !series[k].operand) {
            slot = static_cast<int>(k);
            break;
        }
    if (slot < 0) {
        if (!variable) {
            SetErrorWithText(kErrorNotModelVariable, wanted ? wanted->GetNameText() : targetName, vstring());
            return;
        }
        if (flag) return;
    }
    const int end = code[0];
    // The positions after which OP_AF2_SUB goes: after every plain load of
    // the variable, so that the code reads the variable less its factor.
    std::vector<int> after;
    for (int pc = kCodeHeaderWords; pc < end; pc += 1 + OperandWordCount(code[static_cast<size_t>(pc)])) {
        int32_t& op = code[static_cast<size_t>(pc)];
        if (slot >= 0 && op == OP_PUSH_SERIES && code[static_cast<size_t>(pc) + 1] == slot) after.push_back(pc + 2);
        // An implicit form subtracts what the normalised form adds.
        if (ownImplicitForm_ && op == OP_AF_ADD) op = OP_AF_SUB;
        else if (ownImplicitForm_ && op == OP_AF_SUB) op = OP_AF_ADD;
    }
    const bool shiftResult = !ownImplicitForm_ && !flag;
    if (after.empty() && !shiftResult) return;
    std::vector<int32_t> marked;
    marked.reserve(code.size() + after.size() + 1);
    size_t next = 0;
    for (int pc = 0; pc < static_cast<int>(code.size()); ++pc) {
        if (pc == end && shiftResult) marked.push_back(OP_AF2_ADD);
        marked.push_back(code[static_cast<size_t>(pc)]);
        if (next < after.size() && pc + 1 == after[next]) {
            marked.push_back(OP_AF2_SUB);
            ++next;
        }
    }
    const int inserted = static_cast<int>(marked.size() - code.size());
    code.swap(marked);
    code[0] = end + inserted;
    code[1] = static_cast<int32_t>(code.size());
    ReleaseNativeCode();
}

void RPNequation::CompileImplicitForm(int optimise) {
    chainedImplicit_.reset();
    if (ErrorPending()) return;
    vstring whole(text.c_str());
    const int equals = FindAssignmentSign(whole);
    // An equation without "=" is already left - (right) (or an expression
    // whose value should be zero).
    ownImplicitForm_ = equals <= 0;
    if (equals <= 0) return;
    const std::string left(whole.c_str(), static_cast<size_t>(equals - 1));
    const std::string implicit = left + "-(" + (whole.c_str() + equals) + ")";
    auto made = std::make_unique<RPNequation>();
    made->ownImplicitForm_ = true;
    made->scalarValues.Share(scalarValues);
    made->modelNode = modelNode;
    made->checkFlag = checkFlag;
    made->addFactorsOn = addFactorsOn;
    made->addFactorShift = addFactorShift;
    for (int kind = 0; kind < 2; ++kind) made->addFactorSeries[kind] = addFactorSeries[kind];
    made->Compile(implicit.c_str(), compileFlags & kCompileAddFactor, optimise);
    if (ErrorPending()) return;
    // The compile released the scalar table; the chained form shares the
    // equation's, so that values stored in either are read by both.
    made->scalarValues.Share(scalarValues);
    made->SetTrailingText(trailingText.c_str());
    chainedImplicit_ = std::move(made);
}
