// The registration of the statistical views of series and groups.
#include "data/series/statistical_view_access.h"

#include "core/text/current_error.h"

namespace {

// Keeps one StatisticalViewAccess for the whole program and passes requests for a view to the
// functions registered in it. The static is built at its first use, so registration does not
// depend on the order in which other files start. Registering copies the whole struct and so
// replaces all the pointers at once.
StatisticalViewAccess& ViewAccess() {
    static StatisticalViewAccess access;
    return access;
}

}  // namespace

void RegisterStatisticalViewAccess(const StatisticalViewAccess& access) { ViewAccess() = access; }
const StatisticalViewAccess& GetStatisticalViewAccess() { return ViewAccess(); }

viewObject* MakeViewWithOptions(nobject* shown, int viewCode, const OptionList& options) {
    const StatisticalViewAccess& views = GetStatisticalViewAccess();
    // Tested for this pointer alone, since a registration may leave some of them null.
    if (!views.MakeViewWithOptions) {
        SetErrorWithChars(kErrorNotAvailableYet, "The statistical views", nullptr);
        return nullptr;
    }
    return views.MakeViewWithOptions(shown, viewCode, options);
}

viewObject* MakeViewWithArguments(nobject* shown, int viewCode, const OptionList& options, const vstring& arguments) {
    const StatisticalViewAccess& views = GetStatisticalViewAccess();
    if (!views.MakeViewWithArguments) {
        SetErrorWithChars(kErrorNotAvailableYet, "The statistical views", nullptr);
        return nullptr;
    }
    return views.MakeViewWithArguments(shown, viewCode, options, arguments);
}
