// The tables of the views, procedures and methods that an equation's
// sub-folders serve.
#include "estimation/equation/core/equation_registry.h"

#include <cassert>

#include "estimation/equation/core/equation.h"
#include "output/table/table.h"

namespace {

// Zero-initialised before any code runs; written only at start-up.
EquationViewBuilder viewBuilders[kEquationCodeLimit];
EquationProcRunner procRunners[kEquationCodeLimit];
EquationEstimator estimators[kEquationMethodLimit];
EquationSetup setups[kEquationMethodLimit];

template <typename Entry, int Limit>
void Fill(Entry (&table)[Limit], int code, Entry entry) {
    assert(code >= 0 && code < Limit && "equation registry: code out of range");
    table[code] = entry;
}

template <typename Entry, int Limit>
Entry Find(Entry (&table)[Limit], int code) {
    return code >= 0 && code < Limit ? table[code] : nullptr;
}

}  // namespace

void RegisterEquationView(int viewCode, EquationViewBuilder build) { Fill(viewBuilders, viewCode, build); }
void RegisterEquationProc(int code, EquationProcRunner run) { Fill(procRunners, code, run); }
void RegisterEquationEstimator(int coarseMethod, EquationEstimator estimate) { Fill(estimators, coarseMethod, estimate); }
void RegisterEquationSetup(int fineMethod, EquationSetup setup) { Fill(setups, fineMethod, setup); }

EquationViewBuilder FindEquationView(int viewCode) { return Find(viewBuilders, viewCode); }
EquationProcRunner FindEquationProc(int code) { return Find(procRunners, code); }
EquationEstimator FindEquationEstimator(int coarseMethod) { return Find(estimators, coarseMethod); }
EquationSetup FindEquationSetup(int fineMethod) { return Find(setups, fineMethod); }

Table* MakeEquationOutput(Equation& equation) {
    const EquationViewBuilder build = FindEquationView(kEquationViewResults);
    assert(build && "equation registry: the results view is registered when the library starts");
    return build ? dynamic_cast<Table*>(build(equation, kEquationViewResults)) : nullptr;
}
