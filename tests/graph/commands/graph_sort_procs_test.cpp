// SORT, SETOBSLABEL and ALIGN as commands give them: orders checked against pandas, labels set, blanked and cleared, members aligned, and their errors.
#include <gtest/gtest.h>

#include <cmath>

#include "core/numbers/na.h"
#include "data/series/alpha_series.h"
#include "data/series/graph_view_access.h"
#include "graph/commands/graph_views.h"
#include "support/test_page.h"
#include "workfile/pages/wf_structure.h"
#include "core/text/error_codes.h"
#include "graph/commands/graph_proc_support.h"
#include "graph/layers/box_plot_layer.h"

namespace {

const std::vector<double> kX1 = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8};
const std::vector<double> kX2 = {2, 7, 1, 8, 2, 8, 1, 8, NA, 2, 7, 1};

// The values of a series of the graph, rounded: series are kept as 16-bit
// codes, so whole numbers come back within a code's step of themselves.
std::vector<double> Column(Graph& graph, int series) {
    GrSeries* entry = graph.GetLayer(0)->series[static_cast<size_t>(series)].get();
    std::vector<double> values;
    for (int i = 0; i < entry->observations; ++i) {
        const double value = entry->GetValue(i);
        values.push_back(IsNA(value) ? value : std::round(value));
    }
    return values;
}

class GraphSortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        AddLines(graph_, {kX1, kX2});
        graph_.SetElementName(0, "x1");
        graph_.SetElementName(1, "Gdp");
    }
    void TearDown() override { ClearError(); }
    Graph graph_{nullptr};
};

TEST_F(GraphSortTest, TwoKeysMatchAStableSortOfPandas) {
    // pandas 1.5.3: df = DataFrame({"x1": kX1, "x2": kX2},
    //   index=period_range("1990Q1", periods=12, freq="Q").astype(str))
    // df.sort_values(["x2", "x1"], ascending=[False, True], kind="stable")
    RunGraphProc(graph_, "SORT", {"-2", "1"}, "");
    ASSERT_EQ(ErrorCode(), 0);
    const std::vector<std::string> labels = {"1990Q4", "1991Q4", "1991Q2", "1990Q2", "1992Q3", "1990Q1",
                                             "1992Q2", "1991Q1", "1991Q3", "1990Q3", "1992Q4", "1992Q1"};
    ASSERT_NE(graph_.GetObsLabels(), nullptr);
    EXPECT_EQ(*graph_.GetObsLabels(), labels);
    EXPECT_EQ(Column(graph_, 0), (std::vector<double>{1, 6, 9, 1, 5, 3, 3, 5, 2, 4, 8, 5}));
    const std::vector<double> x2 = Column(graph_, 1);
    EXPECT_EQ(std::vector<double>(x2.begin(), x2.end() - 1), (std::vector<double>{8, 8, 8, 7, 7, 2, 2, 2, 1, 1, 1}));
    EXPECT_TRUE(IsNA(x2.back()));
    EXPECT_EQ(graph_.GetAttributes()->connectMode, 2);

    // Back into date order by the labels, in any letter case of their key.
    RunGraphProc(graph_, "SORT", {"OBS LABELS"}, "");
    EXPECT_EQ(Column(graph_, 0), kX1);
    RunGraphProc(graph_, "SORT", {"-GDP"}, "");
    EXPECT_EQ(Column(graph_, 1).front(), 8);
    RunGraphProc(graph_, "SORT", {"0"}, "");
    EXPECT_EQ(Column(graph_, 0), kX1);
}

TEST_F(GraphSortTest, KeysThatCannotBeUsed) {
    struct Case {
        std::vector<const char*> options;
        int error;
        const char* subject;
    } cases[] = {
        {{"4"}, kErrorSortKeyRange, "4"},        {{"-7"}, kErrorSortKeyRange, "7"} /* "-" is the direction */,
        {{"GNP"}, kErrorInvalidGraphSortKey, "GNP"}, {{"-"}, kErrorNoSortKey, ""},
        {{"X\"1"}, kErrorSyntax, ""},                {{"\"\""}, kErrorSyntax, ""},
    };
    for (const Case& c : cases) {
        ClearError();
        RunGraphProc(graph_, "SORT", c.options, "");
        EXPECT_EQ(ErrorCode(), c.error) << c.options[0];
        EXPECT_STREQ(CurrentError().subject.c_str(), c.subject) << c.options[0];
        EXPECT_EQ(Column(graph_, 0), kX1) << c.options[0];
    }
    ClearError();
    // A repeated first key stands for all three.
    RunGraphProc(graph_, "SORT", {"x1", "X1", "-GDP"}, "");
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(Column(graph_, 0), (std::vector<double>{1, 1, 2, 3, 3, 4, 5, 5, 5, 6, 8, 9}));
    EXPECT_EQ(Column(graph_, 1)[0], 7);  // the tie 1, 1 keeps its date order: GDP descending would put 8 first
}

TEST(GraphSortLimits, LayersAndLongGraphs) {
    Graph twoLayers(nullptr);
    AddLines(twoLayers, {kX1});
    std::vector<double> other(12, 1.0);
    twoLayers.AddDataLayers(0x10, 0, {other.data()}, 12, nullptr);
    RunGraphProc(twoLayers, "SORT", {"1"}, "");
    EXPECT_EQ(ErrorCode(), kErrorGraphNotSortable);
    ClearError();

    std::vector<double> long600(600);
    for (int i = 0; i < 600; ++i) long600[static_cast<size_t>(i)] = (i * 37) % 101;
    Graph unlabelled(nullptr);
    AddLines(unlabelled, {long600});
    RunGraphProc(unlabelled, "SORT", {"1"}, "");
    EXPECT_EQ(ErrorCode(), kErrorGraphTooLongToSort);
    ClearError();
    Graph labelled(nullptr);
    AddLines(labelled, {long600});
    labelled.BuildObsLabels();
    RunGraphProc(labelled, "SORT", {"1"}, "");
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(Column(labelled, 0).front(), 0);
    EXPECT_EQ(Column(labelled, 0).back(), 100);

    Graph box(nullptr);
    AddLines(box, {kX1, kX2});
    box.SetType(kLayerBoxPlot, 0, 0);
    RunGraphProc(box, "SORT", {"S1"}, "");
    EXPECT_EQ(ErrorCode(), kErrorInvalidGraphSortKey);
    ClearError();
    RunGraphProc(box, "SORT", {"2"}, "");
    EXPECT_EQ(ErrorCode(), kErrorSortKeyRange);
    ClearError();
}

TEST_F(GraphSortTest, ObservationLabelsAreSetBlankedAndCleared) {
    RunGraphProc(graph_, "SETOBSLABEL", {"3", "2"}, "Q1 \"Q 2\" Q3 Q4 Q5 Q6");
    ASSERT_EQ(ErrorCode(), 0);
    const std::vector<std::string>& labels = *graph_.GetObsLabels();
    EXPECT_EQ(labels[2], "Q1");
    EXPECT_EQ(labels[4], "Q 2");
    EXPECT_EQ(labels[10], "Q5");
    EXPECT_EQ(labels[0], "");
    EXPECT_EQ(labels[3], "");

    RunGraphProc(graph_, "SETOBSLABEL", {"CURRENT"}, "");
    EXPECT_EQ((*graph_.GetObsLabels())[2], "Q1");  // its own labels stay
    RunGraphProc(graph_, "SETOBSLABEL", {"CLEAR"}, "");
    EXPECT_EQ(graph_.GetObsLabels(), nullptr);
    RunGraphProc(graph_, "SETOBSLABEL", {"CURRENT"}, "");
    EXPECT_EQ((*graph_.GetObsLabels())[5], "1991Q2");
    RunGraphProc(graph_, "SETOBSLABEL", {"BLANK"}, "");
    EXPECT_EQ((*graph_.GetObsLabels())[5], "");

    struct Case {
        std::vector<const char*> options;
        int error;
        const char* detail;
    } cases[] = {{{"XYZ"}, kErrorInvalidGraphOption, "XYZ"}, {{"1000"}, kErrorInvalidGraphOption, "1000"}};
    for (const Case& c : cases) {
        ClearError();
        RunGraphProc(graph_, "SETOBSLABEL", c.options, "X");
        EXPECT_EQ(ErrorCode(), c.error);
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail);
    }
    ClearError();
    Graph root(0, 0x10, nullptr);
    AddLineMember(&root, 8);
    RunGraphProc(root, "SETOBSLABEL", {}, "A");
    EXPECT_EQ(ErrorCode(), kErrorMultipleGraphObsLabels);
    ClearError();
}

TEST(GraphAlign, ColumnsAndSpacingsInInches) {
    Graph root(0, 0x10, nullptr);
    std::vector<Graph*> members;
    for (int i = 0; i < 4; ++i) members.push_back(AddLineMember(&root, 8));
    RunGraphProc(root, "ALIGN", {"2"}, "");
    EXPECT_EQ(members[1]->x, 0);  // nothing done without both spacings
    RunGraphProc(root, "ALIGN", {"2", "0", "0.5"}, "");
    const int32_t touching = members[1]->x - members[0]->x;
    RunGraphProc(root, "ALIGN", {"2", "1", "0.5"}, "");
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(members[0]->y, members[1]->y);
    EXPECT_EQ(members[2]->x, members[0]->x);
    EXPECT_GT(members[2]->y, members[0]->y);
    EXPECT_EQ(root.verticalSpacing, 50);
    // One inch (7200 graph units) more between the columns.
    EXPECT_EQ(members[1]->x - members[0]->x, touching + 7200);
    // Spacings too large for the layout's units are held, not wrapped.
    RunGraphProc(root, "ALIGN", {"2", "1e12", "1e12"}, "");
    EXPECT_GT(members[1]->x, members[0]->x);
    EXPECT_GT(members[2]->y, members[0]->y);
}

// An undated page of six countries named by an identifier series, and
// the same page without it.
class PageLabelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        x_ = new series(kSeriesStored);
        for (int i = 0; i < 6; ++i) x_->SetValue(i, kValues[i]);
        ASSERT_EQ(x_->Rename("X", 1, 1), 1);
    }
    void TearDown() override { ClearError(); }
    void NameByCountries() {
        auto* id = new seriesAlpha(3, "ID", 1, 1);
        for (int i = 0; i < 6; ++i) id->SetText(i, kCountries[i], 1);
        DateCalendar none;
        none.Init(kUnitYear, 1, 0);
        page_->structure->SetIdentifiers({id}, nullptr, none, kFrequencyNone);
        ASSERT_FALSE(ErrorPending());
    }
    std::unique_ptr<Graph> LineOfX() {
        std::unique_ptr<Graph> graph(MakeSeriesLineGraph({x_}, kGraphViewLine));
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        return graph;
    }

    static constexpr double kValues[6] = {4, 9, 1, 7, 3, 8};
    static constexpr const char* kCountries[6] = {"AUT", "BEL", "CAN", "DNK", "ESP", "FIN"};
    TestPage page_{6};
    series* x_ = nullptr;
};

TEST_F(PageLabelsTest, IdentifiersLabelTheObservationsAndFollowTheSort) {
    NameByCountries();
    std::unique_ptr<Graph> graph = LineOfX();
    ASSERT_NE(graph->GetObsLabels(), nullptr);
    EXPECT_EQ(*graph->GetObsLabels(), (std::vector<std::string>{"AUT", "BEL", "CAN", "DNK", "ESP", "FIN"}));
    // pandas: Series([4, 9, 1, 7, 3, 8], index=["AUT", ..., "FIN"])
    //   .sort_values(ascending=False, kind="stable").index
    RunGraphProc(*graph, "SORT", {"-1"}, "");
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(*graph->GetObsLabels(), (std::vector<std::string>{"BEL", "FIN", "DNK", "AUT", "ESP", "CAN"}));
    EXPECT_EQ(Column(*graph, 0), (std::vector<double>{9, 8, 7, 4, 3, 1}));
    // The labels were the graph's own: CLEAR and CURRENT bring the
    // identifiers back in page order.
    RunGraphProc(*graph, "SETOBSLABEL", {"CLEAR"}, "");
    RunGraphProc(*graph, "SETOBSLABEL", {"CURRENT"}, "");
    EXPECT_EQ((*graph->GetObsLabels())[0], "AUT");
}

// Observations 3 and 4 out of the sample: the two included runs are joined
// by one gap, labelled by the first observation left out.
TEST_F(PageLabelsTest, GapsOfAnUndatedSampleCloseIntoOnePosition) {
    NameByCountries();
    page_->pageSample->SetFromText("1 2 5 6", 0, false);
    ASSERT_FALSE(ErrorPending());
    std::unique_ptr<Graph> graph = LineOfX();
    EXPECT_EQ(graph->GetLayer(0)->sample.included, (std::vector<uint8_t>{1, 1, 0, 1, 1}));
    EXPECT_EQ(*graph->GetObsLabels(), (std::vector<std::string>{"AUT", "BEL", "CAN", "ESP", "FIN"}));
    const std::vector<double> values = Column(*graph, 0);
    EXPECT_EQ(values[0], 4);
    EXPECT_EQ(values[1], 9);
    EXPECT_TRUE(IsNA(values[2]));
    EXPECT_EQ(values[3], 3);
    EXPECT_EQ(values[4], 8);
}

TEST_F(PageLabelsTest, SortRebasesAnUndatedGraphWithGaps) {
    page_->pageSample->SetFromText("1 2 5 6", 0, false);
    std::unique_ptr<Graph> graph = LineOfX();
    EXPECT_EQ(graph->GetObsLabels(), nullptr);
    RunGraphProc(*graph, "SORT", {"OBS LABELS"}, "");
    EXPECT_EQ(graph->GetObsLabels(), nullptr) << "no labels of its own: nothing to sort by";
    RunGraphProc(*graph, "SORT", {"1"}, "");
    ASSERT_EQ(ErrorCode(), 0);
    // Positions 1 2 (gap at 3) 5 6 hold 4 9 NA 3 8; sorted with NA last.
    EXPECT_EQ(*graph->GetObsLabels(), (std::vector<std::string>{"5", "1", "6", "2", "3"}));
    const std::vector<double> values = Column(*graph, 0);
    EXPECT_EQ(std::vector<double>(values.begin(), values.end() - 1), (std::vector<double>{3, 4, 8, 9}));
    EXPECT_TRUE(IsNA(values.back()));
}

TEST_F(PageLabelsTest, DatedPagesKeepTheirDatesAndPanelsTakeTheirIdentifiers) {
    page_.Remake(kFrequencyAnnual, "2001", 6);
    SetUp();
    EXPECT_EQ(LineOfX()->GetObsLabels(), nullptr);
    // Two cross-sections of three years, 2003 out of the sample: each
    // observation is named by its cross-section and year, and the gap
    // between the cross-sections closes up.
    page_.Remake(kFrequencyAnnual, "2001", 6, 2);
    SetUp();
    page_->pageSample->SetFromText("2001 2002", 0, false);
    ASSERT_FALSE(ErrorPending());
    std::unique_ptr<Graph> graph = LineOfX();
    ASSERT_NE(graph->GetObsLabels(), nullptr);
    EXPECT_EQ(*graph->GetObsLabels(), (std::vector<std::string>{"1 - 2001", "1 - 2002", "1 - 2003", "2 - 2001", "2 - 2002"}));
    EXPECT_EQ(graph->GetLayer(0)->sample.included, (std::vector<uint8_t>{1, 1, 0, 1, 1}));
}

}  // namespace
