// The output dialogs of the variables view: a group or table, a graph, or
// the chosen series opened, each from its own remembered request.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/nobject.h"
#include "core/objects/object_header.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/dates/date_calendar.h"
#include "data/lists/group_report_spec.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "graph/graph.h"
#include "model/model.h"
#include "model/model_dialogs.h"
#include "model/model_output.h"
#include "workfile/pages/workfile.h"

namespace {

// Indexed by the purpose, as outputRequests_ is. OutputDialog lets 0 to 2 through before it reads
// here, so a further purpose needs both a name here and a wider check there.
const char* const kTemplates[3] = {"Mod_MakeGroup", "Mod_MakeGraph", "Mod_MakeOpen"};

}  // namespace

// The options come from the last accepted dialog of this purpose, while the names, the scenario
// positions and the sample are worked out anew, since they depend on the present selection, model
// and page.
ModOutputRequest Model::OutputRequestForDialog(int purpose, const std::vector<ModSeries*>& selected) const {
    const ModOutputRequest& remembered = outputRequests_[purpose];
    ModOutputRequest request;
    request.mode = purpose == kOutputPurposeGraph ? kOutputModeGraph : kOutputModeTable;
    request.actuals = remembered.actuals;
    request.active = remembered.active;
    request.alternate = remembered.alternate;
    request.deviations = remembered.deviations;
    request.percentDeviations = remembered.percentDeviations;
    request.groupBySeriesType = remembered.groupBySeriesType;
    request.groupByVariable = remembered.groupByVariable;
    request.eachInOwnGraph = remembered.eachInOwnGraph;
    request.statistic = remembered.statistic;
    request.variableClass = remembered.variableClass;
    request.transform = remembered.transform;
    std::string names;
    for (const ModSeries* variable : selected) names += (names.empty() ? "" : " ") + UpperAscii(variable->name);
    if (names.size() > 32000) names.resize(32000);
    request.names = names;
    // No selection means all variables; with a selection the request is held to the listed names.
    request.allVariables = names.empty() ? 1 : 0;
    request.activePosition = scenarios.IndexOf(scenarios.active);
    // The alternate position is kept at 1 or above, so an index of 0 or less is shown as 1.
    request.alternatePosition = std::max(1, scenarios.IndexOf(scenarios.alternate));
    // The graph's sample starts as the page's, shown as the user types it.
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (page && page->pageSample) request.sample = FormatSampleTextForDisplay("", false).c_str();
    else request.sample = options.solveSample;
    return request;
}

// Returns null when nothing was made or the user did not accept. The purpose is checked before it
// is used as an index.
nobject* Model::OutputDialog(int purpose, const std::vector<ModSeries*>& selected) {
    if (ErrorPending() || purpose < 0 || purpose > 2 || !HasDialog(kTemplates[purpose])) return nullptr;
    if (purpose == kOutputPurposeOpen && selected.empty()) return nullptr;
    if (!EnsureCompiled()) return nullptr;
    ModOutputRequest request = OutputRequestForDialog(purpose, selected);
    OutputDialogRecord asked;
    asked.model = this;
    asked.request = &request;
    // Leaving without OK changes neither the scenarios nor the remembered request, as both are
    // written further down.
    if (RunDialog(kTemplates[purpose], asked) != kDialogOk || ErrorPending()) return nullptr;
    request.Normalise(purpose == kOutputPurposeGraph);
    // The scenarios chosen in the dialog become the model's.
    Scenario* active = scenarios.At(request.activePosition);
    Scenario* alternate = scenarios.At(request.alternatePosition);
    // The model is marked modified just for a real change. A position that yields no scenario
    // leaves the present one in place.
    if ((active && active != scenarios.active) || (alternate && alternate != scenarios.alternate)) {
        if (active) scenarios.active = active;
        if (alternate) scenarios.alternate = alternate;
        SetEquationFlags();
        MarkModified();
    }
    ModOutputRequest& remembered = outputRequests_[purpose];
    // Stored before the output is made, so the choices survive a failure there. Names, sample and
    // object name belong to this one run and are cleared.
    remembered = request;
    remembered.names.clear();
    remembered.sample.clear();
    remembered.objectName.clear();
    if (purpose == kOutputPurposeGraph) return MakeOutputGraph(request);
    series_list* group = MakeOutputGroup(request);
    if (!group) return nullptr;
    // A group can come back with an error pending; it is deleted here, so the caller gets null.
    if (ErrorPending()) {
        delete group;
        return nullptr;
    }
    if (purpose == kOutputPurposeOpen) {
        // One series opens in its own window.
        nobject* single = group->Count() == 1 ? group->GetMember(0) : nullptr;
        // An empty group gives null and a group of one gives its member, which is used after the
        // group is deleted and so must outlive it.
        if (group->Count() == 0 || single) {
            delete group;
            return single;
        }
        return group;
    }
    // Results by date read best as the dated table on the frequencies it
    // lays out by year.
    const workfile* page = ActivePageOf(GetCurrentWorkfile());
    const int frequency = page ? page->GetFrequency() : kFrequencyUndated;
    if (frequency == kFrequencyAnnual || frequency == kFrequencyQuarterly || frequency == kFrequencyMonthly)
        if (ObjectHeader* header = group->Header()) header->lastViewCode = kGroupViewDatedTable;
    return group;
}
