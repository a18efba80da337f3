// The multiple graph that follows a list: its members over the sample, the
// list it keeps, and the dependency it views.
#include "graph/kinds/dynamic_multiple_graph.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/dependency_spec.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "graph/gr_series.h"
#include "graph/graph.h"
#include "support/series_test_page.h"

namespace {

// Builds multiple graphs from a list of series on a small quarterly page and checks three things:
// the members made, whether the list is kept, and which graph the list's dependency names as its
// viewer. The constructor's last argument decides about keeping, and the tests cover a kept list,
// one that outlives its graph, and none at all. Members collects the child graphs in child order,
// so its index follows the order in which series were added to the list.
std::vector<Graph*> Members(Graph& graph) {
    std::vector<Graph*> members;
    for (int n = 0; n < graph.GetChildCount(); ++n)
        if (Graph* member = GraphObject::CastToGraph(graph.GetChild(n))) members.push_back(member);
    return members;
}

// X = 1 ... 8 and Y = 10 X on a quarterly page from 1990Q1, the fourth
// quarter of 1990 left out of the sample.
struct QuarterlyFixture {
    // Declared before the series, so the page exists when they are created.
    SeriesTestPage page{kFrequencyQuarterly, "1990Q1", 8};
    series* x = new series("X", 1, 1, kSeriesStored);
    series* y = new series("Y", 1, 1, kSeriesStored);
    QuarterlyFixture() {
        for (int t = 0; t < 8; ++t) {
            x->SetValue(t, t + 1);
            y->SetValue(t, 10 * (t + 1));
        }
        // Observations count from 0, so this is 1990Q4. Both series do have values there, 4 and
        // 40, so an NA read at this place comes from the sample and not from missing data.
        page.Exclude(3);
    }
    const sample& Sample() { return *page.Store()->pageSample; }
};

TEST(DynamicMultipleGraph, OneDatedMemberPerSeriesOverTheSample) {
    QuarterlyFixture data;
    // Made with new and not deleted here, because the graph is told to keep it.
    auto* group = new series_list;
    group->AddMember(data.x, 0, false, -1, true, nullptr);
    group->AddMember(data.y, 0, false, -1, true, nullptr);
    // X a second time, now with a lag of one quarter, which makes a member of its own.
    group->AddMember(data.x, -1, false, -1, true, nullptr);
    ASSERT_FALSE(ErrorPending());

    auto graph = std::make_unique<DynamicMultipleGraph>(group, kLayerLine, 0, data.Sample(), true);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_TRUE(graph->IsMultiple());
    EXPECT_EQ(graph->IsSeriesGraph(), 1);
    EXPECT_EQ(graph->GetKeptList(), group);
    ASSERT_NE(group->GetDependency(), nullptr);
    EXPECT_EQ(group->GetDependency()->Viewer(), graph.get());

    const std::vector<Graph*> members = Members(*graph);
    // Fatal on purpose: the loop below uses the member's index to read the table, which has three
    // rows.
    ASSERT_EQ(members.size(), 3u);
    const struct {
        const char* name;
        double first, second, excluded, last;
    } cases[] = {
        {"X", 1, 2, NA, 8},
        {"Y", 10, 20, NA, 80},
        // The lag has no value before the page's first observation.
        {"X(-1)", NA, 1, NA, 7},
    };
    for (size_t m = 0; m < members.size(); ++m) {
        SCOPED_TRACE(cases[m].name);
        Graph& member = *members[m];
        EXPECT_EQ(member.GetElement(0)->name, cases[m].name);
        ASSERT_EQ(member.LayerCount(), 1);
        GraphLayer* layer = member.GetLayer(0);
        EXPECT_EQ(layer->frequency, kFrequencyQuarterly);
        ASSERT_NE(layer->dateRange, nullptr);
        EXPECT_EQ(layer->dateRange->frequency, kFrequencyQuarterly);
        ASSERT_EQ(layer->series.size(), 1u);
        GrSeries& values = *layer->series[0];
        // Runs parallel to observations below. For X(-1), observation 1 reads X at 0, which is 1,
        // and observation 7 reads X at 6, which is 7. Observation 3 would read 3, but it is
        // outside the sample and gives NA.
        const double expected[] = {cases[m].first, cases[m].second, cases[m].excluded, cases[m].last};
        const int observations[] = {0, 1, 3, 7};
        for (int k = 0; k < 4; ++k) {
            const double got = values.GetExactValue(observations[k]);
            if (IsNA(expected[k]))
                EXPECT_TRUE(IsNA(got)) << observations[k];
            else
                EXPECT_DOUBLE_EQ(got, expected[k]) << observations[k];
        }
    }
}

TEST(DynamicMultipleGraph, AListItDoesNotKeepOutlivesItWithoutAViewer) {
    QuarterlyFixture data;
    // A local list, so the graph must not keep it; hence the false in the constructor call.
    series_list group;
    group.AddMember(data.x, 0, false, -1, true, nullptr);
    group.AddMember(data.y, 0, false, -1, true, nullptr);
    {
        // An XY type pairs the first series with the other: one member.
        DynamicMultipleGraph graph(&group, 0x1, 0, data.Sample(), false);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_EQ(graph.GetKeptList(), nullptr);
        EXPECT_EQ(Members(graph).size(), 1u);
        ASSERT_NE(group.GetDependency(), nullptr);
        // Checked while the graph lives, so that the null viewer after the block shows a link that
        // was cleared and not one that was never made.
        EXPECT_EQ(group.GetDependency()->Viewer(), &graph);
    }
    // The list must not keep pointing at the deleted view.
    ASSERT_NE(group.GetDependency(), nullptr);
    EXPECT_EQ(group.GetDependency()->Viewer(), nullptr);
    // The end of the graph leaves the list's own members alone.
    EXPECT_EQ(group.Count(), 2);
}

TEST(DynamicMultipleGraph, NoListGivesAnEmptyMultipleGraph) {
    QuarterlyFixture data;
    // The keep argument is true, yet with no list there is nothing to keep: the graph is still a
    // multiple one, without children and without an error.
    DynamicMultipleGraph graph(nullptr, kLayerLine, 0, data.Sample(), true);
    EXPECT_FALSE(ErrorPending());
    EXPECT_TRUE(graph.IsMultiple());
    EXPECT_EQ(graph.GetChildCount(), 0);
    EXPECT_EQ(graph.GetViewedObject(), nullptr);
}

}  // namespace
