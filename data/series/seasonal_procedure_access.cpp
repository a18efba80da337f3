// The registration of the seasonal-adjustment procedures of series.
#include "data/series/seasonal_procedure_access.h"

#include "core/text/current_error.h"

namespace {

// Keeps the registered seasonal procedure in a function-local static, which is constructed on
// first use, so registering during another file's static initialisation works too.
// RunSeasonalProcedure hands its arguments to that procedure, or raises the not-available error
// and returns null while none is registered.
SeasonalProcedureAccess& ProcedureAccess() {
    static SeasonalProcedureAccess access;
    return access;
}

}  // namespace

void RegisterSeasonalProcedureAccess(const SeasonalProcedureAccess& access) { ProcedureAccess() = access; }
const SeasonalProcedureAccess& GetSeasonalProcedureAccess() { return ProcedureAccess(); }

viewObject* RunSeasonalProcedure(series* source, int procedureCode, const OptionList& options,
                                 const vstring& arguments) {
    const SeasonalProcedureAccess& access = GetSeasonalProcedureAccess();
    if (!access.RunSeasonalProcedure) {
        SetErrorWithChars(kErrorNotAvailableYet, "Seasonal adjustment", nullptr);
        return nullptr;
    }
    return access.RunSeasonalProcedure(source, procedureCode, options, arguments);
}
