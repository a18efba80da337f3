// The incidence of a compiled equation list: which variables each equation
// reads in the period it is solved, through a map from series object to
// variable index.
#include <memory>
#include <unordered_map>

#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "expr/eval/rpn_equation.h"
#include "expr/solvers/block_decomposition.h"
#include "expr/symbolic/rpn_equation_list.h"
#include "workfile/pages/workfile.h"

// Turns a list of equations into rows of variable indices, one row per equation, and hands them to
// FromReferences. The variables are either the caller's list or, when that is null, the endogenous
// list built from the equations, which is owned only for the duration of the call. A hash map from
// object to index then resolves the series slots of each equation, and slots that are not in the
// map are dropped.
ModelIncidence ModelIncidence::FromEquations(const RPNEquationList& equations, const std::vector<nobject*>* variables,
                                             bool excludeOwn) {
    std::vector<nobject*> own;
    std::unique_ptr<series_list> dependents;
    if (!variables) {
        dependents.reset(const_cast<RPNEquationList&>(equations).BuildEndogenousList());
        if (!dependents) return ModelIncidence();
        for (int i = 0; i < dependents->Count(); ++i) own.push_back(dependents->GetMember(i));
        variables = &own;
    }
    std::unordered_map<const nobject*, int> index;
    index.reserve(variables->size());
    // emplace leaves an existing key alone, so an object listed twice keeps its first index.
    for (size_t v = 0; v < variables->size(); ++v) index.emplace((*variables)[v], static_cast<int>(v));
    auto* page = dynamic_cast<workfile*>(GetCurrentPage());
    const nobject* zero = page ? page->GetZeroSeries(false) : nullptr;
    const int n = equations.Count();
    std::vector<std::vector<int>> references(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        const RPNequation* equation = equations.At(j);
        // The equation's own variable: variable j of the dependent list, or
        // the target found through the map.
        int ownIndex = -1;
        bool implicit = equation->IsOwnImplicitForm() || equation->targetKind != kTargetNumericSeries;
        // A first slot holding the page's zero series means that the equation has no variable of
        // its own on the left, so it is treated as implicit.
        if (!equation->series.empty() && equation->series[0].object == zero) implicit = true;
        if (!own.empty()) {
            ownIndex = j;
        } else if (!implicit && !equation->series.empty()) {
            auto found = index.find(equation->series[0].object);
            if (found != index.end()) ownIndex = found->second;
        }
        std::vector<int>& row = references[static_cast<size_t>(j)];
        for (const SeriesSlot& slot : equation->series) {
            // A lagged or led value belongs to another period and creates no dependency within the
            // one being solved.
            if (slot.lag != 0 || !slot.object) continue;
            auto found = index.find(slot.object);
            if (found == index.end()) continue;
            // The target sits in the slots too, so y = x + z would list y, x and z; with
            // excludeOwn its row holds just x and z. An implicit equation keeps the reference,
            // since its variable has to be solved for.
            if (excludeOwn && !implicit && found->second == ownIndex) continue;
            row.push_back(found->second);
        }
    }
    return FromReferences(static_cast<int>(variables->size()), references, false);
}
