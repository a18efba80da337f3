// Walks a formula's code for the series slots its instructions read.
#include "expr/eval/series_reads.h"

#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_equation.h"

namespace {

// Steps through the instruction words of an equation and hands each opcode, with a pointer to its
// operands, to a visitor; the two queries below differ in what their visitors look for. Word 0
// gives the end index, and an instruction takes 1 + OperandWordCount words, so a wrong count for
// one opcode would misalign the walk from there on.
template <typename Visit>
void ForEachInstruction(const RPNequation& equation, Visit visit) {
    // Code no longer than its header has no instructions, and this test also keeps the next line
    // from reading word 0 of an empty vector.
    if (equation.code.size() <= static_cast<size_t>(kCodeHeaderWords)) return;
    const int end = equation.code[0];
    for (int pc = kCodeHeaderWords; pc < end; pc += 1 + OperandWordCount(equation.code[static_cast<size_t>(pc)]))
        visit(equation.code[static_cast<size_t>(pc)], equation.code.data() + pc + 1);
}

}  // namespace

std::vector<SlotReadKind> SeriesSlotReads(const RPNequation& equation) {
    std::vector<SlotReadKind> reads(equation.series.size(), SlotReadKind::kNone);
    auto mark = [&](int32_t slot, SlotReadKind kind) {
        if (slot < 0 || static_cast<size_t>(slot) >= reads.size()) return;
        SlotReadKind& entry = reads[static_cast<size_t>(slot)];
        // kByReference is final: a slot marked so first and kAtLag later stays kByReference, so
        // the order of the instructions does not matter.
        if (entry != SlotReadKind::kByReference) entry = kind;
    };
    ForEachInstruction(equation, [&](int32_t op, const int32_t* operands) {
        switch (op) {
        case OP_PUSH_SERIES: case OP_MULADD_SERIES: case OP_PUSH_LOG_SERIES: case OP_ADD_SERIES:
        case OP_MUL_SERIES: case OP_DIV_SERIES:
            mark(operands[0], SlotReadKind::kAtLag);
            break;
        case OP_ADD_COEF_TIMES_SERIES: case OP_ADD_SCALAR_TIMES_SERIES:
            mark(operands[1], SlotReadKind::kAtLag);
            break;
        case OP_PUSH_LOG_RATIO_SAFE: case OP_PUSH_LOG_RATIO:
            mark(operands[0], SlotReadKind::kAtLag);
            mark(operands[1], SlotReadKind::kAtLag);
            break;
        case OP_PUSH_ALPHA: case OP_PUSH_SERIES_REF:
            mark(operands[0], SlotReadKind::kByReference);
            break;
        default:
            break;
        }
    });
    return reads;
}

bool CodeIsVolatile(const RPNequation& equation) {
    if (equation.drawCount > 0) return true;
    bool clock = false;
    ForEachInstruction(equation, [&](int32_t op, const int32_t*) {
        if (op == OP_NOW || op == OP_STRNOW) clock = true;
    });
    return clock;
}
