// The block structure of a compiled model (recursive and simultaneous
// blocks in solution order, kept until the model is compiled again) and its
// report, the BLOCK view's text.
#include <algorithm>
#include <string>
#include <vector>

#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "expr/eval/rpn_equation.h"
#include "expr/solvers/block_decomposition.h"
#include "model/model.h"

ModelBlockStructure* Model::AnalyzeBlockStructure() {
    if (ErrorPending()) return nullptr;
    if (block_) return block_.get();
    ShowStatusText("Analyzing block structure...");
    // Equation i depends on equation j when it reads j's variable in the
    // same period; its own variable stands in its row for the Jacobian (the
    // ordering passes over it).
    const int n = CompiledCount();
    std::vector<std::vector<int>> references(static_cast<size_t>(n));
    // An equation that reads its own variable in the same period on its
    // right side must be solved for it, not evaluated once.
    std::vector<char> selfLoops(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        const ModEquation& equation = *equations_[static_cast<size_t>(i)];
        const ModFormula& formula = equation.formula;
        references[static_cast<size_t>(i)].push_back(i);
        if (formula.equation && !formula.slotVariables.empty() && formula.slotVariables[0] == equation.endogenous &&
            formula.equation->series[0].lag == 0 && formula.equation->ReadsSeriesSlot(0))
            selfLoops[static_cast<size_t>(i)] = 1;
        for (size_t k = 1; k < formula.slotVariables.size(); ++k) {
            const ModSeries* variable = formula.slotVariables[k];
            if (!variable || variable->kind != kModEndogenous || !variable->equation) continue;
            if (formula.equation->series[k].lag != 0) continue;
            if (variable->equation->index == i) selfLoops[static_cast<size_t>(i)] = 1;
            references[static_cast<size_t>(i)].push_back(variable->equation->index);
        }
    }
    ShowStatusText("Allocating jacobian...");
    block_ = ::AnalyzeBlockStructure(ModelIncidence::FromReferences(n, references, false), &selfLoops);
    ShowStatusText("");
    return block_.get();
}

std::string Model::ReportBlockStructure() {
    AnalyzeBlockStructure();
    SavedError kept;
    std::string text;
    const ModelBlockStructure* structure = block_.get();
    if (!structure) return text;
    // The solvers take a run of recursive equations as one block; the
    // report counts each of them as a block of its own.
    struct Shown {
        int first, size, feedback;
    };
    std::vector<Shown> blocks;
    for (int b = 0; b < structure->blockCount; ++b) {
        const int first = structure->blockStarts[static_cast<size_t>(b)];
        const int size = structure->blockStarts[static_cast<size_t>(b) + 1] - first;
        const int feedback = structure->feedbackCounts[static_cast<size_t>(b)];
        if (feedback < 1)
            for (int p = first; p < first + size; ++p) blocks.push_back({p, 1, 0});
        else
            blocks.push_back({first, size, feedback});
    }
    int simultaneous = 0, recursive = 0;
    const Shown* largest = nullptr;
    for (const Shown& block : blocks) {
        if (block.feedback < 1) {
            ++recursive;
            continue;
        }
        ++simultaneous;
        if (!largest || block.size > largest->size) largest = &block;
    }
    auto line = [&](const std::string& chars) { text += chars + "\r\n"; };
    line("Number of equations: " + std::to_string(CompiledCount()));
    line("Number of independent blocks: " + std::to_string(blocks.size()));
    line("Number of simultaneous blocks: " + std::to_string(simultaneous));
    line("Number of recursive blocks: " + std::to_string(recursive));
    if (simultaneous > 1) {
        line("");
        line("Largest simultaneous block: " + std::to_string(largest->size) + " Equations (" +
             std::to_string(largest->feedback) + " feedback vars)");
    }
    line("");
    for (size_t b = 0; b < blocks.size(); ++b) {
        const Shown& block = blocks[b];
        std::string head = "Block " + std::to_string(b + 1) + ": " + std::to_string(block.size);
        if (block.feedback < 1) head += " Recursive Equations";
        else if (block.feedback == 1) head += " Simultaneous Equations (1 feedback var)";
        else head += " Simultaneous Equations (" + std::to_string(block.feedback) + " feedback vars)";
        line(head);
        std::string members;
        for (int p = block.first; p < block.first + block.size; ++p) {
            const ModEquation& equation = *equations_[static_cast<size_t>(structure->order[static_cast<size_t>(p)])];
            std::string entry = " \t" + LowerAscii(equation.endogenous ? equation.endogenous->name : std::string("?")) +
                                "(" + std::to_string(equation.index + 1) + ")";
            if (entry.size() < 26) entry.resize(26, ' ');
            members += entry;
        }
        // The block's equations run on in one line; two line ends follow.
        text += members + "\r\n\r\n";
    }
    return text;
}
