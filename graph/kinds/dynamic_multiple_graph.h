// The multiple graph that follows a list of series: one line (or other) graph per member, rebuilt by its viewer when the list changes.
#pragma once

#include <cstdint>
#include <memory>

#include "graph/graph.h"

class sample;
class var_list;

class DynamicMultipleGraph : public Graph {
public:
    // One member graph per series of the list over the sample (the first
    // 900, as ConstructMultipleGraph makes them, without name texts), each
    // dated as the sample's page. With `keep` the graph takes the list and
    // deletes it; otherwise the list stays the caller's and must outlive the
    // graph. A list makes the graph the viewer of the list's dependency
    // specification (made when missing), so that a change of the list
    // reaches this view. A null list gives an empty multiple graph. The
    // caller owns the graph; an error leaves it partly built with the error
    // pending.
    DynamicMultipleGraph(var_list* list, uint32_t type, uint32_t flags, const sample& over, bool keep);
    // Stops being the list's viewer before the kept list goes, so that a
    // list the caller kept never points at a deleted view.
    ~DynamicMultipleGraph() override;
    DynamicMultipleGraph(const DynamicMultipleGraph&) = delete;
    DynamicMultipleGraph& operator=(const DynamicMultipleGraph&) = delete;

    // The graph shows series, so the series' commands reach it.
    int IsSeriesGraph() const override { return 1; }
    // The list the graph owns, or null when it keeps none.
    var_list* GetKeptList() const { return keptList_.get(); }

private:
    std::unique_ptr<var_list> keptList_;
};
