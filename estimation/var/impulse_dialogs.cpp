// The exchange between the impulse-response settings and the records of
// their two dialogs.
#include "estimation/var/impulse_dialog_records.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/var/impulse_response.h"
#include "estimation/var/svar_results.h"
#include "estimation/var/var.h"

namespace {

// N is deduced from the array, so the field's own size sets the limit. Text that does not fit is
// cut to N - 1 characters and still terminated: an eight-byte field such as periods keeps seven
// characters.
template <size_t N>
void Put(char (&buffer)[N], const std::string& text) {
    std::snprintf(buffer, N, "%s", text.c_str());
}

// Parses the leading number and drops the rest, truncating toward zero: "12.9x" gives 12, and
// "40000" gives 32767.
int NumberOf(const char* text, int fallback) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // Nothing was converted, as with an empty field, so the caller's current setting survives.
    if (end == text) return fallback;
    // The cap must come before the cast, since converting a double beyond the range of int is
    // undefined.
    if (value > 32767) return 32767;
    return static_cast<int>(value);
}

}  // namespace

// Expects a zeroed record: the switch below sets one factorisation flag and never clears the
// others.
void ImpRsp::ToImpulseDialog(ImpulseDialogRecord& record) const {
    Put(record.periods, std::to_string(periods));
    Put(record.ordering, orderingText);
    Put(record.impulses, impulsesText);
    Put(record.responses, responsesText);
    // Without usable structural results a structural choice shows as the
    // default Cholesky.
    const bool structural = owner && owner->structuralResults && owner->structuralResults->status != kSvarNoEstimates;
    switch (factorisation) {
        case kImpulseStructural:
            if (structural) record.structural = 1;
            else record.cholesky = 1;
            break;
        case kImpulseNonorthogonal: record.residualDeviation = 1; break;
        case kImpulseGeneralised: record.generalised = 1; break;
        case kImpulseUser: record.userSpecified = 1; break;
        case kImpulseUnit: record.residualUnit = 1; break;
        case kImpulseCholeskyMle: record.choleskyMle = 1; break;
        default: record.cholesky = 1; break;
    }
    Put(record.userMatrix, userMatrixName);
    record.table = display == 2;
    record.multipleGraphs = display == 1;
    record.combinedGraphs = display == 0;
    // Suppresses the error choice in the record only; errorMethod stays as it is. If the record
    // comes back unedited, though, FromImpulseDialog stores kImpulseErrorsNone.
    const bool noErrors = display == 0 || (owner && owner->type != 0) || errorMethod == kImpulseErrorsNone;
    record.errorsNone = noErrors;
    record.errorsAnalytic = !noErrors && errorMethod == kImpulseErrorsAnalytic;
    // Any method at or above kImpulseErrorsMonteCarlo shows as Monte Carlo and reads back as
    // exactly that value.
    record.errorsMonteCarlo = !noErrors && errorMethod >= kImpulseErrorsMonteCarlo;
    Put(record.replications, std::to_string(replications));
    record.accumulate = accumulate;
}

// Settings are assigned as they are read, so a false return leaves the new values in place along
// with the pending error.
bool ImpRsp::FromImpulseDialog(const ImpulseDialogRecord& record) {
    decomposition = 0;
    periods = NumberOf(record.periods, periods);
    // The first flag set in this order wins, and none set means Cholesky. A structural choice that
    // was shown as Cholesky is therefore stored as Cholesky on reading back.
    if (record.structural) factorisation = kImpulseStructural;
    else if (record.residualDeviation) factorisation = kImpulseNonorthogonal;
    else if (record.residualUnit) factorisation = kImpulseUnit;
    else if (record.generalised) factorisation = kImpulseGeneralised;
    else if (record.userSpecified) factorisation = kImpulseUser;
    else if (record.choleskyMle) factorisation = kImpulseCholeskyMle;
    else factorisation = kImpulseCholesky;
    // Other factorisations leave the previous ordering text untouched.
    if (factorisation == kImpulseCholesky || factorisation == kImpulseCholeskyMle) orderingText = TrimmedBlanks(record.ordering);
    userMatrixName = TrimmedBlanks(record.userMatrix);
    // Table takes precedence over combined graphs; with neither set, display becomes 1, multiple
    // graphs.
    display = record.table ? 2 : record.combinedGraphs ? 0 : 1;
    errorMethod = record.errorsMonteCarlo ? kImpulseErrorsMonteCarlo
                  : record.errorsAnalytic ? kImpulseErrorsAnalytic : kImpulseErrorsNone;
    replications = NumberOf(record.replications, replications);
    accumulate = record.accumulate ? 1 : 0;
    responsesText = TrimmedBlanks(record.responses);
    impulsesText = TrimmedBlanks(record.impulses);
    if (responsesText.empty() || impulsesText.empty()) {
        SetError(kErrorIncompleteSpecificationPeriod);
        return false;
    }
    return true;
}

void ImpRsp::ToDecompDialog(VDecompDialogRecord& record) const {
    Put(record.periods, std::to_string(periods));
    Put(record.ordering, orderingText);
    record.structural = factorisation == kImpulseStructural;
    // Every factorisation other than the structural one appears as Cholesky here.
    record.cholesky = !record.structural;
    record.table = display == 2;
    record.multipleGraphs = display == 1;
    record.combinedGraphs = display == 0;
    // errorsAnalytic is not filled, so an analytic setting appears as no errors.
    record.errorsMonteCarlo = errorMethod >= kImpulseErrorsMonteCarlo && factorisation != kImpulseStructural;
    record.errorsNone = !record.errorsMonteCarlo;
    Put(record.replications, std::to_string(replications));
    Put(record.responses, responsesText);
}

// The record has no impulse list, so impulsesText keeps its value.
void ImpRsp::FromDecompDialog(const VDecompDialogRecord& record) {
    decomposition = 1;
    periods = NumberOf(record.periods, periods);
    if (record.structural) {
        factorisation = kImpulseStructural;
    } else {
        factorisation = kImpulseCholesky;
        orderingText = TrimmedBlanks(record.ordering);
    }
    display = record.table ? 2 : record.combinedGraphs ? 0 : 1;
    errorMethod = record.errorsMonteCarlo ? kImpulseErrorsMonteCarlo
                  : record.errorsAnalytic ? kImpulseErrorsAnalytic : kImpulseErrorsNone;
    replications = NumberOf(record.replications, replications);
    responsesText = TrimmedBlanks(record.responses);
}
