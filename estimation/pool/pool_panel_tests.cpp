// The pool's panel unit-root and cointegration views (UROOT and COINT):
// the pool expands its series names and identifiers, and the panel
// library runs the tests over them.
#include <string>
#include <vector>

#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "estimation/panel/unit_root/panel_coint_views.h"
#include "estimation/panel/unit_root/panel_unit_root_views.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_commands.h"
#include "estimation/pool/pool_series_lists.h"
#include "workfile/pages/workfile.h"

viewObject* PoolUnitRootView(Pool& pool, const std::string& text, const OptionList& options) {
    if (ErrorPending()) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    if (page->IsPanel()) {
        SetErrorWithChars(kErrorPanelStructureRequired, "Pool unit root testing is not available in a", nullptr);
        return nullptr;
    }
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        SetErrorWithChars(kErrorSyntax, "", IsProgramRunning() ? "missing required argument in UROOT"
                                                                : ", UROOT requires a name of a valid pool series");
        return nullptr;
    }
    const std::string name = text.substr(first, text.find_last_not_of(' ') - first + 1);
    const std::vector<std::string> names = ExpandPoolSeriesNames(pool, name);
    if (ErrorPending()) return nullptr;
    std::vector<series*> members;
    for (const std::string& member : names) {
        series* found = page->FindSeries(member.c_str(), false, true);
        if (!found) return nullptr;
        members.push_back(found);
    }
    return ViewUnitRootOfSeriesList(members, names, name, options, true);
}

viewObject* PoolCointegrationView(Pool& pool, const std::string& text, const OptionList& options) {
    if (ErrorPending()) return nullptr;
    return ViewPoolCointegrationTest(pool.IdentifierList(), text, options);
}
