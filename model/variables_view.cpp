// The variables view of a model: which variables it lists (by a name
// pattern or by their dependency on one reference variable), in which
// order, and the two header lines that say so.
#include <algorithm>
#include <string>
#include <vector>

#include "core/lists/object_list.h"
#include "core/text/name_patterns.h"
#include "core/text/text_case.h"
#include "model/model.h"

namespace {

// Gives the order used by sort key 1: endogenous, exogenous, add factors, then any other kind.
int KindRank(const ModSeries& variable) {
    return variable.kind == kModEndogenous ? 0 : variable.kind == kModExogenous ? 1 : variable.kind == kModAddFactor ? 2 : 3;
}

// A variable with no equation, or one whose index is negative, counts as 99999 and so sorts behind
// the lower equation numbers.
int EquationNumber(const ModSeries& variable) {
    return variable.equation && variable.equation->index >= 0 ? variable.equation->index : 99999;
}

// Negative when a sorts before b under the keys of the sort word.
int CompareModelVariables(const ModSeries& a, const ModSeries& b, int sortWord) {
    // The sort word packs up to eight keys of four bits, lowest first. 0x21 compares by kind, then
    // by equation number; the next key is 0, which falls to the default and settles the order by
    // name.
    for (int shift = 0; shift < 32; shift += 4) {
        const int key = (sortWord >> shift) & 15;
        int order = 0;
        switch (key) {
            case 1: order = KindRank(a) - KindRank(b); break;
            case 2: order = EquationNumber(a) - EquationNumber(b); break;
            case 3: {
                // The override bit counts only for variables that are not endogenous; overridden
                // ones sort to the front.
                const bool overriddenA = a.kind != kModEndogenous && (a.overrideBits & 1);
                const bool overriddenB = b.kind != kModEndogenous && (b.overrideBits & 1);
                order = overriddenA == overriddenB ? 0 : overriddenA ? -1 : 1;
                break;
            }
            default: return CompareObjectNames(a.name.c_str(), b.name.c_str());
        }
        if (order != 0) return order;
    }
    return CompareObjectNames(a.name.c_str(), b.name.c_str());
}

}  // namespace

std::vector<ModSeries*> Model::VariableDisplayList() {
    std::vector<ModSeries*> list;
    ModSeries* reference = variableDependencyMode != 0 ? FindVariable(variableReference) : nullptr;
    // The mode is reset in the model itself, so a DescribeVariableFilter call made after this one
    // describes the name filter that was really applied.
    if (variableDependencyMode != 0 && !reference) variableDependencyMode = 0;
    if (variableDependencyMode == 1) {
        if (const ModEquation* equation = reference->equation) {
            const std::vector<ModSeries*>& read = equation->formula.slotVariables;
            // Slot 0 is left out, as are null slots, and a variable read through several slots is
            // listed once.
            for (size_t k = 1; k < read.size(); ++k)
                if (read[k] && std::find(list.begin(), list.end(), read[k]) == list.end()) list.push_back(read[k]);
            if (equation->addFactor) list.push_back(equation->addFactor);
        }
    } else if (variableDependencyMode == 2) {
        // This copies the pointers, so the sort below leaves the reference variable's own list in
        // its order.
        list = reference->dependents;
    } else {
        const std::string filter = UpperAscii(variableFilter);
        for (const auto& variable : variables)
            if (WildcardMatchNoCase(variable->name.c_str(), filter.c_str())) list.push_back(variable.get());
    }
    const int sortWord = variableSortWord;
    std::stable_sort(list.begin(), list.end(), [sortWord](const ModSeries* a, const ModSeries* b) {
        return CompareModelVariables(*a, *b, sortWord) < 0;
    });
    return list;
}

std::string Model::DescribeVariableFilter() const {
    if (variableDependencyMode == 1) return "Variables in the " + variableReference + " Equation";
    if (variableDependencyMode == 2) return "Endogenous that Depend On " + variableReference;
    if (variableFilter == "*") return "All Model Variables";
    return "All Variables with Names Matching " + variableFilter;
}

std::string Model::DescribeVariableCounts(const std::vector<ModSeries*>& list) {
    int counts[3] = {0, 0, 0};
    // Other kinds still count in the total, so the three counts can add up to less than it.
    for (const ModSeries* variable : list)
        if (variable->kind >= 0 && variable->kind <= 2) ++counts[variable->kind];
    return "Variables: " + std::to_string(list.size()) + "  (Endog = " + std::to_string(counts[0]) +
           " , Exog = " + std::to_string(counts[1]) + " , Adds = " + std::to_string(counts[2]) + ")";
}
