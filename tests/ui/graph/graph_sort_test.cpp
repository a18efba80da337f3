// The sort of a graph's observations: the order against pandas on the same values, values closer than a code step, the size limits, and the sort order dialog's keys and confirmation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph_sheet_fixture.h"
#include "ui/graph/graph_sort_dialog.h"

namespace {

using namespace sheettest;

// An undated line graph of the columns: its labels are the observation
// numbers 1, 2, ..., so after a sort they spell the order.
std::unique_ptr<Graph> MakeColumns(const std::vector<std::vector<double>>& columns) {
    auto graph = std::make_unique<Graph>(0x10, 0, nullptr);
    std::vector<const double*> pointers;
    for (const auto& column : columns) pointers.push_back(column.data());
    // The length comes from the first column alone, so the list must not be empty and the other
    // columns must be at least as long as the first.
    graph->AddDataLayers(0x10, 0, pointers, static_cast<int32_t>(columns.front().size()), nullptr);
    graph->SetType(0x10, 0, 0);
    graph->PrepareLayers();
    return graph;
}

// The original (0-based) positions in their new order.
std::vector<int> Order(const Graph& graph) {
    std::vector<int> order;
    // A graph without labels gives an empty order, which fails a comparison with ten positions.
    // std::stoi throws on a label that is not a number, so this serves only graphs numbered as
    // above.
    if (const std::vector<std::string>* labels = graph.GetObsLabels())
        for (const std::string& label : *labels) order.push_back(std::stoi(label) - 1);
    return order;
}

// The ties test stability: positions 1 and 4, 3 and 7, and 5 and 9 agree in both series and must
// keep that sequence in every case. The NAs at 2 and 6 differ in kS2, so they can change places
// once it is a key.
const std::vector<double> kS1{3, 1, NA, 2, 1, 3, NA, 2, 1, 3};
const std::vector<double> kS2{5, 7, 1, 2, 7, 4, 0, 2, 6, 4};

class GraphSortTest : public SheetTest {};

TEST_F(GraphSortTest, TheOrderIsPandasStableSortWithNALast) {
    // /usr/bin/python3: df = pd.DataFrame({'s1': s1, 's2': s2});
    // list(df.sort_values(keys, ascending=asc, kind="stable", na_position="last").index)
    struct Case {
        // Series counted from 0, the first key first. A repeated key, as in {0, 1, 1}, changes
        // nothing, because rows that reach it are already equal in it.
        int keys[3];
        int descending[3];
        std::vector<int> order;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 4, 8, 3, 7, 0, 5, 9, 2, 6}},  // ['s1'], [True]
        {{0, 0, 0}, {1, 1, 1}, {0, 5, 9, 3, 7, 1, 4, 8, 2, 6}},  // ['s1'], [False]
        {{0, 1, 1}, {0, 1, 1}, {1, 4, 8, 3, 7, 0, 5, 9, 2, 6}},  // ['s1', 's2'], [True, False]
        {{0, 1, 1}, {1, 0, 0}, {5, 9, 0, 3, 7, 8, 1, 4, 6, 2}},  // ['s1', 's2'], [False, True]
        {{1, 0, 0}, {1, 1, 1}, {1, 4, 8, 0, 5, 9, 3, 7, 2, 6}},  // ['s2', 's1'], [False, False]
    };
    // Each case sorts a new graph, because the sort moves the data itself and a second sort would
    // find its ties in the order left by the first.
    for (const Case& c : cases) {
        std::unique_ptr<Graph> graph = MakeColumns({kS1, kS2});
        graph->SortObservations(c.keys, c.descending, 3);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_EQ(Order(*graph), c.order) << c.keys[0] << c.keys[1] << " " << c.descending[0] << c.descending[1];
        // The data moved with the labels: series 2 in its new order.
        std::vector<double> moved;
        for (int i = 0; i < 10; ++i) moved.push_back(graph->GetLayer(0)->series[1]->GetValue(i));
        for (size_t i = 0; i < c.order.size(); ++i) EXPECT_DOUBLE_EQ(moved[i], kS2[static_cast<size_t>(c.order[i])]);
    }
}

// The first two values differ by 1e-9 and have to be ordered by that difference. Were they taken
// as equal, a stable sort would leave position 0 before 1 and give 2, 0, 1, 3.
TEST_F(GraphSortTest, ValuesCloserThanACodeStepKeepTheirOrder) {
    // /usr/bin/python3: pd.DataFrame({'t': [0.5 + 1e-9, 0.5, 0.0, 1.0]})
    //     .sort_values(['t'], kind="stable", na_position="last").index -> [2, 1, 0, 3]
    std::unique_ptr<Graph> graph = MakeColumns({{0.5 + 1e-9, 0.5, 0.0, 1.0}});
    // Passed as the descending flags, where 0 asks for ascending.
    const int keys[3] = {0, 0, 0}, ascending[3] = {0, 0, 0};
    graph->SortObservations(keys, ascending, 3);
    EXPECT_EQ(Order(*graph), (std::vector<int>{2, 1, 0, 3}));
    // Sorted again the other way, the full values are still there.
    const int descending[3] = {1, 1, 1};
    graph->SortObservations(keys, descending, 3);
    // The graph stood as 2, 1, 0, 3 before this sort, so treating the close pair as a tie would
    // give 3, 1, 0, 2.
    EXPECT_EQ(Order(*graph), (std::vector<int>{3, 0, 1, 2}));
}

TEST_F(GraphSortTest, FiveHundredObservationsWithoutLabelsAtMost) {
    struct Case {
        int observations;
        bool labels;
        int error;
    } cases[] = {{500, false, 0}, {501, false, kErrorGraphTooLongToSort}, {501, true, 0}};
    for (const Case& c : cases) {
        std::vector<double> values(static_cast<size_t>(c.observations));
        for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(values.size() - i);
        std::unique_ptr<Graph> graph = MakeColumns({values});
        if (c.labels) graph->BuildObsLabels();
        EXPECT_EQ(graph->CheckSortable(), c.error == 0) << c.observations;
        EXPECT_EQ(ErrorCode(), c.error) << c.observations;
        // The error code is not read from the graph, so one left by the 501 case could show up
        // again in the next, which expects 0.
        ClearError();
    }
    std::unique_ptr<Graph> layered = MakeColumns({kS1});
    std::vector<const double*> more{kS2.data()};
    layered->AddDataLayers(0x10, 0, more, 10, nullptr);
    // The second AddDataLayers call is what makes this graph unsortable. No dialog answer is
    // queued, as the refusal is expected before any dialog.
    EXPECT_EQ(layered->SortInteractive(), 0);
    EXPECT_EQ(ErrorCode(), kErrorGraphNotSortable);
    ClearError();
}

TEST_F(GraphSortTest, TheDialogsFirstItemsSortByTheFirstKeyAscending) {
    std::unique_ptr<Graph> graph = MakeColumns({kS1, kS2});
    driver.Answer("GR_Sort", kIdOk);
    driver.Answer("MSG_QUESTION_YN", kIdYes);
    ASSERT_EQ(graph->SortInteractive(), 1) << ErrorCode();
    const ShownDialog& dialog = driver.Transcript().at(0);
    EXPECT_EQ(dialog.caption, "Sort Order");
    EXPECT_EQ(Order(*graph), (std::vector<int>{1, 4, 8, 3, 7, 0, 5, 9, 2, 6}));

    // With labels of its own the first item is the labels.
    std::unique_ptr<Graph> labelled = MakeColumns({kS1, kS2});
    labelled->TakeObsLabels({"j", "c", "h", "a", "e", "b", "i", "d", "g", "f"});
    driver.ClearTranscript();
    // With labels the series move down one item, so 2 is series 2. All ten labels differ, so no
    // tie reaches this second key and the letters alone decide.
    driver.Answer("GR_Sort", kIdOk, {ControlInput::Value(kSortSecondaryKey, 2)});
    driver.Answer("MSG_QUESTION_YN", kIdYes);
    ASSERT_EQ(labelled->SortInteractive(), 1);
    const std::vector<std::string> sorted{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    EXPECT_EQ(*labelled->GetObsLabels(), sorted);
}

TEST_F(GraphSortTest, DecliningTheQuestionKeepsTheDialogOpen) {
    std::unique_ptr<Graph> graph = MakeColumns({kS1, kS2});
    graph->BuildObsLabels();
    const std::vector<std::string> before = *graph->GetObsLabels();
    // Descending would reorder this graph if it were applied, so unchanged labels show that No
    // stopped the sort.
    driver.Answer("GR_Sort", kIdOk, {ControlInput::Value(kSortPrimaryOrder, 1)});
    driver.Answer("MSG_QUESTION_YN", kIdNo);
    // Not for a second dialog: after No the same one waits for another answer, and this one ends
    // it.
    driver.Answer("GR_Sort", kIdCancel);
    EXPECT_EQ(graph->SortInteractive(), 0);
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(*graph->GetObsLabels(), before);
    // One entry for the sort dialog and one for the question; a dialog opened anew would add a
    // third.
    ASSERT_EQ(driver.Transcript().size(), 2u);
    EXPECT_EQ(driver.Transcript()[0].templateName, "GR_Sort");
    EXPECT_EQ(driver.Transcript()[0].endCode, kIdCancel);
}

TEST_F(GraphSortTest, TheKeyListsOfTheDialog) {
    struct Case {
        uint32_t type;
        bool labels;
        std::string keys;
    } cases[] = {
        {0x10, false, "Series 1 - Output|Series 2"},
        {0x10, true, "<Observation labels>|Series 1 - Output|Series 2"},
        {0x500000, true, "<Observation labels>"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Graph> graph = MakeColumns({kS1, kS2});
        // A series with a name is listed by number and name, one without by its number alone.
        graph->GetAttributes()->GetElement(0, 1)->name = "Output";
        graph->GetAttributes()->GetElement(1, 1)->name.clear();
        if (c.labels) graph->BuildObsLabels();
        graph->SetType(c.type, 0, 0);
        int keys[3], orders[3];
        GrSortDialog dialog(nullptr, graph.get(), keys, orders);
        dialog.Initialise();
        EXPECT_EQ(ItemsOf(dialog, kSortPrimaryKey), c.keys) << c.keys;
        EXPECT_EQ(ItemsOf(dialog, kSortTertiaryKey), c.keys) << c.keys;
        EXPECT_EQ(ChosenText(dialog, kSortPrimaryOrder), "Ascending");
        EXPECT_EQ(ItemsOf(dialog, kSortPrimaryOrder), "Ascending|Descending");
    }
}

}  // namespace
