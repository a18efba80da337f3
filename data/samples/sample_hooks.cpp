// The registrations of the hooks that samples reach up through, and the
// calls through them with their answers without a page or a compiler.
#include "core/objects/current_page.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/samples/sample_condition_access.h"
#include "data/samples/sample_page_access.h"

namespace {

SamplePageAccess pageAccess;
SampleConditionAccess conditionAccess;

}  // namespace

void RegisterSamplePageAccess(const SamplePageAccess& access) { pageAccess = access; }
const SamplePageAccess& GetSamplePageAccess() { return pageAccess; }

void RegisterSampleConditionAccess(const SampleConditionAccess& access) { conditionAccess = access; }
const SampleConditionAccess& GetSampleConditionAccess() { return conditionAccess; }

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
