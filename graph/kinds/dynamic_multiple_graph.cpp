// Construction of the multiple graph that follows a list of series.
#include "graph/kinds/dynamic_multiple_graph.h"

#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/lists/var_list.h"
#include "data/samples/sample.h"
#include "graph/kinds/graph_kinds.h"

// Copies the listed series into temporary columns over the sample, has AddMultipleMembers build
// the member graphs from them, dates those members and last ties the view to the list. The pending
// error is checked between the stages, so a failure leaves the graph unattached to the list.
DynamicMultipleGraph::DynamicMultipleGraph(var_list* list, uint32_t type, uint32_t flags, const sample& over, bool keep)
    : Graph(0, kLayerFlagMultiple, nullptr) {
    // Ownership passes before the early return, so a kept list is deleted with the graph even when
    // an error is already pending.
    if (keep) keptList_.reset(list);
    if (!list || ErrorPending()) return;
    const int first = over.first;
    // Both ends count: 3 to 7 spans 5 observations, and a reversed range spans 0.
    const int span = over.last >= over.first ? over.last - over.first + 1 : 0;
    GraphSampleMask mask;
    mask.included.assign(static_cast<size_t>(span), 0);
    for (int t = 0; t < span; ++t) mask.included[static_cast<size_t>(t)] = over.IsIncluded(first + t) ? 1 : 0;

    // Values through the list's element addresses, so that a lagged member
    // is drawn shifted and an observation outside the member is NA.
    std::vector<std::vector<double>> values;
    std::vector<GraphSeriesColumn> columns;
    const int count = list->Count();
    values.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count && i < kMaxMultipleMembers; ++i) {
        std::vector<double> column(static_cast<size_t>(span), NA);
        for (int t = 0; t < span; ++t)
            if (const double* element = list->ElementAt(i, first + t)) column[static_cast<size_t>(t)] = *element;
        values.push_back(std::move(column));
        // The pointer is taken after the move, from the buffer that values now holds.
        columns.push_back({values.back().data(), list->GetMemberDisplayName(i).c_str()});
    }
    if (ErrorPending()) return;
    AddMultipleMembers(this, columns, span, &mask, type, flags, false);
    if (ErrorPending()) return;

    if (span > 0)
        DateMultipleMembers(this, over.frequency,
                            std::make_shared<vsample>(over.frequency, over.GetPeriodStart(first),
                                                      over.GetPeriodDate(over.last, true)));
    AttachToDependency(list);
}

DynamicMultipleGraph::~DynamicMultipleGraph() { DetachViewer(); }
