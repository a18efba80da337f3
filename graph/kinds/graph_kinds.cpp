// Multiple graphs of series and forecast graphs.
#include "graph/kinds/graph_kinds.h"

#include <algorithm>
#include <cassert>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "graph/graph.h"

namespace {

// Turns columns of series values into graphs: a parent whose children each draw one series or an
// X-Y pair, or a single graph holding a forecast and its error lines or band.
// ConstructMultipleGraph makes the parent and leaves the members to AddMultipleMembers, which also
// serves a parent made elsewhere; ConstructMultipleResidGraph then decorates the finished members.
// The building loops stop at the shared pending error and still hand back a graph, so callers must
// check for the error themselves.
constexpr int kOptionLinePatterns = 6;
constexpr int kOptionLegend = 13;

// A nonzero flag rules out the X-Y handling, even with one of these type codes.
bool IsXYType(uint32_t type, uint32_t flags) {
    return flags == 0 && (type == 0x1 || type == 0x20001 || type == 0x10001);
}

// A member over the columns, with names; the member is the caller's to add.
Graph* MakeMember(Graph* parent, const std::vector<GraphSeriesColumn>& columns, int32_t observations,
                  const GraphSampleMask* sample, uint32_t type, uint32_t flags) {
    auto* member = new Graph(parent);
    std::vector<const double*> values;
    for (const GraphSeriesColumn& column : columns) values.push_back(column.values);
    // The layers come first, because the names go onto element styles looked up by column index; a
    // column without an element is skipped.
    member->AddDataLayers(type, flags, values, observations, sample);
    member->PrepareLayers();
    for (size_t k = 0; k < columns.size(); ++k)
        if (GraphElementStyle* style = member->GetElement(static_cast<int>(k))) style->name = columns[k].name;
    return member;
}

}  // namespace

Graph* ConstructMultipleGraph(const std::vector<GraphSeriesColumn>& list, int32_t observations,
                              const GraphSampleMask* sample, uint32_t type, uint32_t flags, bool labels) {
    // The parent holds no data itself and must answer true to IsMultiple(), which
    // AddMultipleMembers asserts.
    auto* graph = new Graph(0, 0x10, nullptr);
    AddMultipleMembers(graph, list, observations, sample, type, flags, labels);
    return graph;
}

void AddMultipleMembers(Graph* graph, const std::vector<GraphSeriesColumn>& list, int32_t observations,
                        const GraphSampleMask* sample, uint32_t type, uint32_t flags, bool labels) {
    assert(graph && graph->IsMultiple() && "members go under an empty multiple graph");
    const int n = std::min(static_cast<int>(list.size()), kMaxMultipleMembers);
    uint32_t memberType = type;
    uint32_t memberFlags = flags;
    const bool pairing = IsXYType(type, flags) && n > 1;
    if (IsXYType(type, flags) && n == 1) {
        memberType = 0x10;
        memberFlags = 0;
    }
    // With a common X the loop starts at 1, so three series give two members, (0, 1) and (0, 2).
    // The error is tested before each member, not after it.
    for (int i = pairing ? 1 : 0; i < n && !ErrorPending(); ++i) {
        std::vector<GraphSeriesColumn> working;
        if (pairing) working.push_back(list[0]);
        working.push_back(list[static_cast<size_t>(i)]);
        Graph* member = MakeMember(graph, working, observations, sample, memberType, memberFlags);
        if (!pairing) {
            member->SetType(memberType, memberFlags, 0);
            // Paired members never get here, so labels has no effect on them.
            if (labels) {
                member->SetOption(kOptionLegend, 0);
                member->AddText(list[static_cast<size_t>(i)].name.c_str(), 0, 1);
            }
        }
        // The member is added even if building it raised an error, so that it still ends up under
        // the parent.
        graph->AddChild(member);
    }
    Graph::ArrangeMultiple(graph, -1);
}

void DateMultipleMembers(Graph* graph, int frequency, const std::shared_ptr<vsample>& dates) {
    // NextLeafGraph takes no argument, so the position of the walk is kept outside this loop; do
    // not start another leaf walk inside it.
    for (Graph* leaf = Graph::FirstLeafGraph(graph); leaf; leaf = Graph::NextLeafGraph())
        for (int k = 0; k < leaf->LayerCount(); ++k) {
            GraphLayer* layer = leaf->GetLayer(k);
            layer->frequency = frequency;
            // The layers share one vsample object, so a change made through one of them shows in
            // the others.
            layer->dateRange = dates;
        }
}

Graph* ConstructForecastGraph(uint32_t type, uint32_t flags, const std::vector<GraphSeriesColumn>& list,
                              int32_t observations, const GraphSampleMask* sample, GraphObject* parent) {
    auto* graph = new Graph(type, flags, parent);
    if (ErrorPending() || list.empty()) return graph;
    // An error or an empty list has already returned above, so list[0] exists from here on.
    const bool bandMode = list.size() >= 2 && type == 0x70 && flags == 0;
    std::vector<GraphSeriesColumn> working;
    std::vector<std::string> labels(3);
    if (bandMode) {
        // A list {f, lo, hi} becomes {lo, hi, f}, drawing the forecast over the band. With only
        // {f, lo} the one end is used twice, giving {lo, lo, f}.
        working = {list[1], list.size() > 2 ? list[2] : list[1], list[0]};
        labels[2] = list[0].name;
    } else {
        working = list;
        labels[0] = list[0].name;
    }
    // The plus-minus sign (character 177) before " 2 S.E.".
    if (working.size() > 1) labels[1] = "\xB1 2 S.E.";
    std::vector<const double*> values;
    for (const GraphSeriesColumn& column : working) values.push_back(column.values);
    if (!graph->AddDataLayers(type, flags, values, observations, sample)) return graph;
    // Only the first three elements are named. In band mode element 0 gets an empty name, so the
    // error label appears once, on element 1.
    for (size_t k = 0; k < working.size() && k < labels.size(); ++k)
        if (GraphElementStyle* style = graph->GetElement(static_cast<int>(k))) style->name = labels[k];
    if (working.size() > 1) {
        graph->SetElementPresetStyle(0, 0);
        if (bandMode) {
            graph->SetElementPresetStyle(1, 0);
            graph->SetElementPresetStyle(2, 1);
            graph->SetElementFillColor(0, 0xE0E0E0);
        } else {
            graph->SetElementPresetStyle(1, 1);
            graph->SetElementPresetStyle(2, 1);
            graph->SetOption(kOptionLinePatterns, 1);
        }
    }
    graph->PrepareLayers();
    graph->ClearGrids();
    graph->measured = 0;
    return graph;
}

Graph* ConstructMultipleResidGraph(const std::vector<GraphSeriesColumn>& list, const std::string& names,
                                   const std::vector<double>& standardErrors, int32_t observations,
                                   const GraphSampleMask* sample, double standardError) {
    Graph* graph = ConstructMultipleGraph(list, observations, sample, 0x10, 0, false);
    int shown = 0;
    // Only children that are graphs are counted, since a parent may hold other objects too.
    for (int n = 0; n < graph->GetChildCount(); ++n)
        if (GraphObject::CastToGraph(graph->GetChild(n))) ++shown;
    if (shown < static_cast<int>(list.size()))
        ShowStatusText(("Only the first " + std::to_string(shown) + " graphs are displayed.").c_str());
    size_t cursor = 0;
    // Each call takes the next blank-separated word: "R1  R2" gives "R1", then "R2", then empty
    // strings once the names run out.
    const auto nextName = [&]() {
        while (cursor < names.size() && names[cursor] == ' ') ++cursor;
        const size_t start = cursor;
        while (cursor < names.size() && names[cursor] != ' ') ++cursor;
        return names.substr(start, cursor - start);
    };
    // Counts graph children only, so it stays in step with standardErrors when the child index n
    // passes over something else.
    int member = 0;
    for (int n = 0; n < graph->GetChildCount() && !ErrorPending(); ++n) {
        Graph* residuals = GraphObject::CastToGraph(graph->GetChild(n));
        if (!residuals) continue;
        residuals->SetOption(kOptionLegend, 0);
        residuals->ClearGrids();
        // A list of errors that is too short gives NA for the rest: with two errors, the third
        // member gets just its zero line.
        const double s = standardErrors.empty()
                             ? standardError
                             : (static_cast<size_t>(member) < standardErrors.size() ? standardErrors[static_cast<size_t>(member)] : NA);
        if (!IsNA(s)) {
            residuals->AddLine(0, s, -1, 1, 0.25);
            residuals->AddLine(0, -s, -1, 1, 0.25);
        }
        residuals->AddLine(0, 0.0, -1, 0, 0.5);
        residuals->AddText((nextName() + " Residuals").c_str(), 0, 1);
        ++member;
    }
    graph->ClearGrids();
    return graph;
}
