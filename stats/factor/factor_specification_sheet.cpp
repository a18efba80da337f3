// The specification sheet's round trip through the factor object.
#include "stats/factor/factor_dialog_records.h"

#include <memory>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "stats/factor/factor_analysis.h"
#include "stats/factor/factor_spec.h"

bool FactorAnalysis::EditSpecification(bool dataPage) {
    if (ErrorPending()) return false;
    auto spec = std::make_unique<FactAnalysisTransfer>(source, options, sample, results.method);
    if (ErrorPending()) return false;
    // The sheet would cut a text it cannot hold; refuse before it opens.
    if (spec->IsTooLongForDialog()) {
        SetError(kErrorSpecTooLongForDialog);
        return false;
    }
    if (!HasDialog("Factor Specification")) {
        SetErrorWithChars(kErrorNotAvailableYet, "Factor specification sheet", "");
        return false;
    }
    FactorSpecificationRecord record(*spec, dataPage);
    if (RunSheet("Factor Specification", record) != kDialogOk) {
        // A cancelled sheet is a silent failure for the caller.
        SetError(kErrorSilent);
        return false;
    }
    // After OK the record's failure stays pending for the caller, which
    // shows it; the object keeps its specification then.
    if (spec->Validate(true)) StoreSpecification(*spec);
    return true;
}

bool FactorAnalysis::EditAndEstimate() {
    if (ErrorPending()) return false;
    FactorAnalysis backup;
    backup.CopyFrom(*this);
    for (;;) {
        if (!EditSpecification(source.empty())) {
            CopyFrom(backup);
            return false;
        }
        if (!ErrorPending()) Estimate();
        if (!ErrorPending()) {
            if (ObjectHeader* header = Header()) header->lastViewCode = kFactorViewOutput;
            return true;
        }
        // The failed specification stays for the sheet to show again.
        ShowError();
    }
}
