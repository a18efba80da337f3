// What the graph options sheet needs of graphs beyond the graph library's own calls: graph kinds, member lists, snapshots, group copies and propagation to members.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Graph;
class GrAttributes;

// The groups that stand for every attribute group (the template page's bit).
inline constexpr uint32_t kAllAttributeGroups = 0x420FDDF;
inline constexpr uint32_t kTemplateGroup = 0x80;
// The scale group of an attribute set: scale fields, axis records, element axes.
inline constexpr uint32_t kScaleGroupMask = 0x8;

// The page index of a group bit (the table of the sheet's pages), -1 for
// any other value and 99 for 0xFFFF.
int PageIndexOfGroup(uint32_t group);
// The copy mask of a group: the template page's bit stands for all groups.
uint32_t CopyMaskOfGroup(uint32_t group);

// A graph that is a live view of an object and has no parent graph.
bool IsViewGraph(const Graph* graph);
// Every leaf of the multiple graph is a box plot.
bool AllMembersBoxPlots(Graph* graph);
// A box plot (type word 0x500000), or a multiple graph of box plots; never a view graph.
bool IsBoxPlotGraph(Graph* graph);
// The graph's parent when that is a multiple graph, else the graph itself
// when it is a multiple graph without a parent, else null.
Graph* MultipleGraphOf(Graph* graph);
// The leaf graphs of a multiple graph in order (empty for a single graph).
std::vector<Graph*> MemberGraphs(Graph* graph);
// The number of data elements: the first layer's series, or for a multiple
// graph the largest count over its members.
int ElementCountOf(Graph* graph);
// The number of elements the Fill Area page edits: a graph mixed with lines
// fills only its first series (the others are lines); otherwise every data
// element, and for a multiple graph the largest count over its members.
int FillElementCountOf(Graph* graph);

// Copies the groups of `mask` from `source` into `destination`: the
// selective copy of the graph library, with the box-plot group (0x100) too.
void CopyGroups(GrAttributes& destination, const GrAttributes& source, uint32_t mask);
// The whole set `source` into `destination`, down to its type pairs, so that
// the record written afterwards is the one written before.
void RestoreAttributes(GrAttributes& destination, const GrAttributes& source);
// Copies the groups of the mask from a multiple graph's set into every
// member; nothing for a single graph. The type group is left out: it would
// make the members multiple graphs.
void PropagateAttributes(Graph* graph, uint32_t mask);
// The background colour into a multiple graph and every member.
void SetMultipleBackground(Graph* multiple, uint32_t colour);

// The attribute sets of a graph and its members as the sheet found them.
struct GraphSnapshot {
    std::unique_ptr<GrAttributes> set;
    std::vector<Graph*> memberGraphs;
    std::vector<std::unique_ptr<GrAttributes>> members;

    // Whole copies (GrAttributes::CopyTo) of the graph's set and of its members'.
    static std::unique_ptr<GraphSnapshot> Take(Graph* graph);
    ~GraphSnapshot();
    // Restores the graph and its members (as they are now listed, by position).
    void RestoreInto(Graph* graph) const;
    // The snapshot of member n, null beyond them.
    const GrAttributes* Member(size_t n) const { return n < members.size() ? members[n].get() : nullptr; }
};
