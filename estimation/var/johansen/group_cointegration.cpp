// The Johansen test of a group: a temporary VAR of the group's members,
// whose kept settings go back to the group.
#include "estimation/var/johansen/group_cointegration.h"

#include <string>

#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "estimation/var/johansen/johansen_spec.h"
#include "estimation/var/var.h"
#include "output/table/table.h"
#include "workfile/pages/workfile.h"

viewObject* ShowGroupJohansenTest(series_list* group, const OptionList& options, const vstring& arguments) {
    if (ErrorPending()) return nullptr;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return nullptr;
    }
    int observations = 0;
    if (const sample* current = page->pageSample)
        for (int t = 0; t < page->ObservationCount(); ++t)
            if (current->IsIncluded(t)) ++observations;
    const std::string lags = group->GetDefaultCointLags(observations);
    VAR var;
    var.SetSpec(group->GetMemberListText(false, true), lags, 0, nullptr, group->GetDefaultCointTrend(), 0, nullptr);
    // The group's default lags are the VAR's, which the test takes unless
    // an integer option or lags typed after the options say otherwise.
    Table* table = var.ShowCointegrationTest(arguments.c_str() ? arguments.c_str() : "", &options, false);
    if (!table) return nullptr;
    if (var.cointegrationSpec)
        group->StoreCointOptions(var.cointegrationSpec->trendCase, var.cointegrationSpec->lagText);
    return table;
}
