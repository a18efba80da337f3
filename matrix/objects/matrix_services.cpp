// The hooks of the numeric objects and their defaults.
#include "matrix/objects/matrix_services.h"

#include "core/objects/current_page.h"
#include "core/objects/observation_sample.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"

namespace {

// A function-local static is built on first use, so a registration made while other files are
// still running their static initialisers finds the table ready.
MatrixObjectServices& Services() {
    static MatrixObjectServices services;
    return services;
}

}  // namespace

// The whole table is replaced, not merged: a hook left null in a second registration clears the
// one set before.
void RegisterMatrixObjectServices(const MatrixObjectServices& services) { Services() = services; }
const MatrixObjectServices& GetMatrixObjectServices() { return Services(); }

SampleSelection CurrentSampleSelection() {
    SampleSelection selection;
    const ObservationSample* sample = CurrentPageSample();
    // The default selection runs from 0 to -1, so IsIncluded is false for every observation.
    if (!sample) return selection;
    selection.first = sample->FirstIncluded();
    selection.last = sample->LastIncluded();
    selection.included = sample->IncludedCount();
    if (sample->GapCount() > 0 && selection.last >= selection.first) {
        // The mask is indexed by page observation, not by offset from the first: a range 3 to 5
        // gets six bytes, and 0 to 2 stay 0.
        selection.mask.assign(static_cast<size_t>(selection.last) + 1, 0);
        const unsigned char* mask = sample->Mask();
        for (int t = selection.first; t <= selection.last; ++t)
            selection.mask[static_cast<size_t>(t)] = mask ? mask[t] != 0 : sample->IsIncluded(t);
    }
    return selection;
}

void ReportOperatorTypeError(char, int, int) { SetError(kErrorTypeMismatch); }

void CopyMatrixObjectToDoubles(nobject* source, double* block, int n, int exact) {
    // The cast also gives null for a null source, which therefore ends as a type mismatch.
    auto* matrix = dynamic_cast<nvMatrix*>(source);
    if (!matrix) {
        SetError(kErrorTypeMismatch);
        return;
    }
    matrix->CopyToDoubleBlock(block, n, exact);
}
