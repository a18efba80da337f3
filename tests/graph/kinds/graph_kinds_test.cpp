// Multiple graphs made from series and forecast graphs.
#include "graph/kinds/graph_kinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "graph/graph.h"

namespace {

// Each column holds a raw pointer into the matching inner vector, so data must stay alive and must
// not be resized while the columns are read. Names follow the position: S0, S1, S2.
std::vector<GraphSeriesColumn> Columns(const std::vector<std::vector<double>>& data) {
    std::vector<GraphSeriesColumn> columns;
    for (size_t k = 0; k < data.size(); ++k) columns.push_back({data[k].data(), "S" + std::to_string(k)});
    return columns;
}

// Children of a multiple graph need not be graphs themselves. CastToGraph gives null for the
// others, so they are passed over and only member graphs count.
int MemberCount(Graph* graph) {
    int count = 0;
    for (int n = 0; n < graph->GetChildCount(); ++n)
        if (GraphObject::CastToGraph(graph->GetChild(n))) ++count;
    return count;
}

TEST(GraphKinds, AThousandSeriesMakeNineHundredMembers) {
    // A thousand series are more than kMaxMultipleMembers, so the count below shows that the
    // surplus is left out and the graph is still built.
    std::vector<std::vector<double>> data(1000, std::vector<double>{1, 2, 3});
    std::unique_ptr<Graph> graph(ConstructMultipleGraph(Columns(data), 3, nullptr, 0x10, 0, true));
    EXPECT_TRUE(graph->IsMultiple());
    EXPECT_EQ(MemberCount(graph.get()), kMaxMultipleMembers);
}

TEST(GraphKinds, XYMembersShareTheFirstSeries) {
    std::vector<std::vector<double>> data{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // With type 0x1 the first series is paired with each later one, so three series give two
    // members, (S0, S1) and (S0, S2), not three.
    std::unique_ptr<Graph> graph(ConstructMultipleGraph(Columns(data), 3, nullptr, 0x1, 0, false));
    ASSERT_EQ(MemberCount(graph.get()), 2);
    for (int m = 0; m < 2; ++m) {
        Graph* member = GraphObject::CastToGraph(graph->GetChild(m));
        ASSERT_NE(member, nullptr);
        ASSERT_EQ(member->SeriesTotal(), 2);
        EXPECT_EQ(member->GetElement(0)->name, "S0");
        EXPECT_EQ(member->GetElement(1)->name, "S" + std::to_string(m + 1));
    }
    // One series of an XY type stands alone as a line graph.
    std::unique_ptr<Graph> single(ConstructMultipleGraph(Columns({{1, 2, 3}}), 3, nullptr, 0x1, 0, false));
    ASSERT_EQ(MemberCount(single.get()), 1);
    EXPECT_EQ(GraphObject::CastToGraph(single->GetChild(0))->GetAttributes()->Pair(0).type, 0x10u);
}

TEST(GraphKinds, ForecastBandsComeFirst) {
    // The columns go in as forecast, lower end, upper end, starting at 5, 4 and 6. The band graph
    // must reorder them to 4, 6, 5, while the line graph keeps the forecast first.
    std::vector<std::vector<double>> data{{5, 6, 7}, {4, 5, 6}, {6, 7, 8}};
    std::vector<GraphSeriesColumn> columns = Columns(data);
    columns[0].name = "YF";
    std::unique_ptr<Graph> band(ConstructForecastGraph(0x70, 0, columns, 3, nullptr, nullptr));
    ASSERT_FALSE(ErrorPending());
    GraphLayer* layer = band->GetLayer(0);
    ASSERT_EQ(layer->SeriesCount(), 3);
    EXPECT_DOUBLE_EQ(layer->series[0]->GetValue(0), 4);  // the lower end
    EXPECT_DOUBLE_EQ(layer->series[1]->GetValue(0), 6);  // the upper end
    EXPECT_DOUBLE_EQ(layer->series[2]->GetValue(0), 5);  // the forecast
    EXPECT_EQ(band->GetElement(2)->name, "YF");
    EXPECT_EQ(band->GetElement(0)->name, "");
    std::unique_ptr<Graph> lines(ConstructForecastGraph(0x10, 0, columns, 3, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(lines->GetLayer(0)->series[0]->GetValue(0), 5);
    EXPECT_EQ(lines->GetElement(0)->name, "YF");
    // B1 is the plus-minus sign as a single Latin-1 byte, not UTF-8. The space after it also ends
    // the hex escape, which would otherwise take in a following digit.
    EXPECT_EQ(lines->GetElement(1)->name, "\xB1 2 S.E.");
}

}  // namespace
