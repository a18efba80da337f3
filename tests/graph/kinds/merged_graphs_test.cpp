// The merge of graphs into one multiple graph, and multiple residual graphs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "graph/draw_object.h"
#include "graph/graph.h"
#include "graph/graph_object.h"
#include "graph/kinds/graph_kinds.h"
#include "support/scoped_hook.h"

namespace {

const double kValues[] = {1, 2, 3, 4};

Graph* LineGraph() {
    auto* graph = new Graph(nullptr);
    graph->AddDataLayers(kLayerLine, 0, {kValues}, 4, nullptr);
    graph->PrepareLayers();
    return graph;
}

std::vector<Graph*> Members(Graph* graph) {
    std::vector<Graph*> members;
    for (int n = 0; n < graph->GetChildCount(); ++n)
        if (Graph* member = GraphObject::CastToGraph(graph->GetChild(n))) members.push_back(member);
    return members;
}

TEST(MergedGraphs, SingleGraphsBecomeMembers) {
    std::unique_ptr<Graph> a(LineGraph()), b(LineGraph());
    std::unique_ptr<Graph> merged(Graph::ConstructMerged({a.get(), b.get()}));
    ASSERT_FALSE(ErrorPending());
    EXPECT_TRUE(merged->IsMultiple());
    const std::vector<Graph*> members = Members(merged.get());
    ASSERT_EQ(members.size(), 2u);
    // Copies, not the graphs themselves, each with its own layer.
    EXPECT_NE(members[0], a.get());
    EXPECT_EQ(members[0]->LayerCount(), 1);
    EXPECT_EQ(members[0]->GetParent(), merged.get());
    // The merged graph does not shrink its members again.
    EXPECT_FALSE(merged->GetAttributes()->attributeFlags & 0x0004);
    EXPECT_FALSE(members[1]->GetAttributes()->attributeFlags & 0x0004);
}

// A multiple member gives its member graphs, each at the size it was shown:
// four members of a multiple graph are drawn at 0.8 of their frames.
TEST(MergedGraphs, AMultipleMemberGivesItsMembersAtTheirShownSize) {
    std::unique_ptr<Graph> single(LineGraph());
    std::unique_ptr<Graph> four(new Graph(0, 0x10, nullptr));
    for (int k = 0; k < 4; ++k) {
        Graph* member = new Graph(four.get());
        member->AddDataLayers(kLayerLine, 0, {kValues}, 4, nullptr);
        member->PrepareLayers();
        four->AddChild(member);
    }
    Graph::ArrangeMultiple(four.get(), -1);
    const int16_t width = Members(four.get())[0]->GetAttributes()->frameWidth;
    std::unique_ptr<Graph> merged(Graph::ConstructMerged({single.get(), four.get()}));
    ASSERT_FALSE(ErrorPending());
    const std::vector<Graph*> members = Members(merged.get());
    ASSERT_EQ(members.size(), 5u);
    EXPECT_EQ(members[0]->GetAttributes()->frameWidth, single->GetAttributes()->frameWidth);
    for (size_t k = 1; k < members.size(); ++k) EXPECT_EQ(members[k]->GetAttributes()->frameWidth, std::lround(width * 0.8));
}

TEST(MergedGraphs, AnObjectThatIsNotAGraphIsRefused) {
    std::unique_ptr<Graph> a(LineGraph());
    series_list group(30);
    std::unique_ptr<Graph> merged(Graph::ConstructMerged({a.get(), &group}));
    ASSERT_TRUE(ErrorPending());
    EXPECT_EQ(CurrentError().code, kErrorMixedObjectTypes);
    ClearError();
    // The graph before it was already taken.
    EXPECT_EQ(Members(merged.get()).size(), 1u);
}

std::vector<std::string>& StatusLines() {
    static std::vector<std::string> lines;
    return lines;
}

// A residual graph per series, with its standard-error lines where the
// error is known and a zero line always; past 900 series the status bar
// says how many are shown.
TEST(MultipleResidGraph, MembersHaveTheirLinesAndTitles) {
    ObjectWindowAccess capture = GetObjectWindowAccess();
    capture.SetStatusMessage = [](const char* text) { StatusLines().push_back(text); };
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> windows(capture);
    std::vector<GraphSeriesColumn> list{{kValues, "R1"}, {kValues, "R2"}};
    StatusLines().clear();
    std::unique_ptr<Graph> graph(ConstructMultipleResidGraph(list, "Y  Z", {0.5, NA}, 4, nullptr, NA));
    ASSERT_FALSE(ErrorPending());
    EXPECT_TRUE(StatusLines().empty());
    const std::vector<Graph*> members = Members(graph.get());
    ASSERT_EQ(members.size(), 2u);
    const size_t lines[] = {3, 1};
    const char* titles[] = {"Y Residuals", "Z Residuals"};
    for (size_t m = 0; m < members.size(); ++m) {
        std::vector<double> positions;
        std::string title;
        for (int n = 0; n < members[m]->GetChildCount(); ++n) {
            GraphObject* child = members[m]->GetChild(n);
            if (auto* line = dynamic_cast<DrawObj*>(child)) positions.push_back(line->firstPosition);
            if (auto* text = dynamic_cast<GrTextObject*>(child)) title = text->Lines().empty() ? "" : text->Lines()[0];
        }
        EXPECT_EQ(positions.size(), lines[m]) << m;
        EXPECT_EQ(title, titles[m]);
        EXPECT_FALSE(members[m]->GetAttributes()->legendFlags & 0x01);
    }

    std::vector<GraphSeriesColumn> many(1000, GraphSeriesColumn{kValues, "R"});
    std::unique_ptr<Graph> crowded(ConstructMultipleResidGraph(many, "", {}, 4, nullptr, 1.0));
    EXPECT_EQ(Members(crowded.get()).size(), 900u);
    ASSERT_EQ(StatusLines().size(), 1u);
    EXPECT_EQ(StatusLines()[0], "Only the first 900 graphs are displayed.");
}

}  // namespace
