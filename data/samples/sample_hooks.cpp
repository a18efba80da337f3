// The registrations of the hooks that samples (and formula series) reach up
// through, and the calls through them with their answers without a page or
// a compiler.
#include "core/objects/current_page.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/samples/formula_evaluation_access.h"
#include "data/samples/sample_page_access.h"

namespace {

DataPageAccess pageAccess;
FormulaEvaluationAccess formulaAccess;

}  // namespace

void RegisterDataPageAccess(const DataPageAccess& access) { pageAccess = access; }
const DataPageAccess& GetDataPageAccess() { return pageAccess; }

void RegisterFormulaEvaluationAccess(const FormulaEvaluationAccess& access) { formulaAccess = access; }
const FormulaEvaluationAccess& GetFormulaEvaluationAccess() { return formulaAccess; }

const SampleStructure* PageStructureOf(viewObject* page) {
    return page && pageAccess.Structure ? pageAccess.Structure(page) : nullptr;
}

sample* PageCurrentSample(viewObject* page) {
    return page && pageAccess.CurrentSample ? pageAccess.CurrentSample(page) : nullptr;
}

sample* FindPageSample(viewObject* page, const char* name) {
    nobject* found = FindObjectIn(page, name, kTypeSample);
    return found && found->GetTypeCode() == kTypeSample ? static_cast<sample*>(found) : nullptr;
}

bool SampleStructure::GetCrossSectionRange(int section, int* firstObs, int* lastObs) const {
    *firstObs = 0;
    *lastObs = count - 1;
    return !HasIdentifiers() || (section >= -1 && section < CrossSectionCount());
}
