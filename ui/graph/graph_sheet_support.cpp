// Graph kinds, member walks, snapshots and group copies of the graph options sheet.
#include "ui/graph/graph_sheet_support.h"

#include "graph/graph.h"

namespace {

// Looks at bits 20 to 27 alone: 0x20500000 gives 0x205, masked to 5, and counts, while 0x01500000
// gives 0x15 and does not.
bool IsBoxPlotSet(const GrAttributes& set) { return ((set.Pair(0).type >> 20) & 0xFF) == 5; }

}  // namespace

// The index forms control ids and is not the page's place in the sheet: group 0x10 gives 4, hence
// box 604 and undo button 624, which the templates must match.
int PageIndexOfGroup(uint32_t group) {
    switch (group) {
    case 0x1: return 0;
    case 0x2: return 1;
    case 0x4: return 2;
    case 0x8: return 3;
    case 0x10: return 4;
    case 0x20: return 5;
    case 0x40: return 6;
    case 0x100: return 7;
    case 0x400: return 8;
    case 0x80: return 9;
    case 0x800: return 10;
    case 0xFFFF: return 99;
    default: return -1;
    }
}

uint32_t CopyMaskOfGroup(uint32_t group) { return group == kTemplateGroup ? kAllAttributeGroups : group; }

bool IsViewGraph(const Graph* graph) { return graph && !graph->GetParentGraph() && graph->IsObjectView(); }

std::vector<Graph*> MemberGraphs(Graph* graph) {
    std::vector<Graph*> members;
    if (!graph || !graph->IsMultiple()) return members;
    // NextLeafGraph takes no argument, so the place in the walk is kept outside this function.
    // Collecting the members first lets callers start other walks while they work through the
    // list.
    for (Graph* leaf = Graph::FirstLeafGraph(graph); leaf; leaf = Graph::NextLeafGraph())
        if (leaf != graph) members.push_back(leaf);
    return members;
}

bool AllMembersBoxPlots(Graph* graph) { return graph && graph->AllMembersBoxPlots() != 0; }

bool IsBoxPlotGraph(Graph* graph) {
    if (!graph || IsViewGraph(graph)) return false;
    // A multiple graph whose own type is different still counts when all its members are box
    // plots.
    return IsBoxPlotSet(*graph->GetAttributes()) || (graph->IsMultiple() && AllMembersBoxPlots(graph));
}

Graph* MultipleGraphOf(Graph* graph) {
    if (!graph) return nullptr;
    Graph* parent = graph->GetParentGraph();
    if (parent && parent->IsMultiple()) return parent;
    // A graph with a parent that is not multiple gives null, even if it is multiple itself.
    if (!parent && graph->IsMultiple()) return graph;
    return nullptr;
}

int ElementCountOf(Graph* graph) {
    if (!graph) return 0;
    if (graph->IsMultiple()) {
        int most = 0;
        // Members with 2, 5 and 3 elements give 5; a multiple graph without members gives 0.
        for (Graph* member : MemberGraphs(graph)) most = std::max(most, ElementCountOf(member));
        return most;
    }
    return graph->LayerCount() > 0 ? graph->GetLayer(0)->SeriesCount() : 0;
}

int FillElementCountOf(Graph* graph) {
    if (!graph) return 0;
    if (graph->IsMultiple()) {
        int most = 0;
        for (Graph* member : MemberGraphs(graph)) most = std::max(most, FillElementCountOf(member));
        return most;
    }
    const int elements = ElementCountOf(graph);
    const bool mixed = graph->LayerCount() > 0 && (graph->GetLayer(0)->GetTypePair().type & kLayerMixedWithLines);
    // A layer mixed with lines counts one element at most: 4 becomes 1, and 0 stays 0.
    return mixed ? std::min(elements, 1) : elements;
}

void CopyGroups(GrAttributes& destination, const GrAttributes& source, uint32_t mask) {
    if (&destination == &source) return;
    destination.CopySelected(source, mask);
    // These two fields are copied here along with group 0x100, so callers should use this function
    // and not CopySelected alone.
    if (mask & 0x100) {
        destination.boxPlotColors = source.boxPlotColors;
        destination.boxPlotBytes = source.boxPlotBytes;
    }
}

void RestoreAttributes(GrAttributes& destination, const GrAttributes& source) {
    source.CopyTo(1, &destination);
    // A whole copy keeps extra type pairs of the destination; they go too.
    while (destination.PairCount() > source.PairCount()) destination.RemovePair(destination.PairCount() - 1);
}

void PropagateAttributes(Graph* graph, uint32_t mask) {
    // Group 0x20 is never copied on, even when it is marked, so members keep their own values of
    // it.
    mask &= ~0x20u;
    if (!graph || !graph->IsMultiple() || (mask & kAllAttributeGroups) == 0) return;
    const GrAttributes& source = *graph->GetAttributes();
    for (Graph* member : MemberGraphs(graph)) CopyGroups(*member->GetAttributes(), source, mask);
}

void SetMultipleBackground(Graph* multiple, uint32_t colour) {
    if (!multiple) return;
    multiple->GetAttributes()->backgroundColor = colour;
    for (Graph* member : MemberGraphs(multiple)) member->GetAttributes()->backgroundColor = colour;
}

GraphSnapshot::~GraphSnapshot() = default;

std::unique_ptr<GraphSnapshot> GraphSnapshot::Take(Graph* graph) {
    auto snapshot = std::make_unique<GraphSnapshot>();
    // CopyTo with a null destination returns a new set, which the snapshot then owns; the entries
    // of memberGraphs are plain pointers to graphs owned elsewhere.
    snapshot->set.reset(graph->GetAttributes()->CopyTo(1, nullptr));
    snapshot->memberGraphs = MemberGraphs(graph);
    for (Graph* member : snapshot->memberGraphs)
        snapshot->members.emplace_back(member->GetAttributes()->CopyTo(1, nullptr));
    return snapshot;
}

void GraphSnapshot::RestoreInto(Graph* graph) const {
    RestoreAttributes(*graph->GetAttributes(), *set);
    // The members are walked afresh and paired by position with the saved sets; if the counts
    // differ, the surplus on either side is left alone.
    const std::vector<Graph*> now = MemberGraphs(graph);
    for (size_t n = 0; n < now.size() && n < members.size(); ++n) RestoreAttributes(*now[n]->GetAttributes(), *members[n]);
}
