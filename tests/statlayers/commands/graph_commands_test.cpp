// The graph commands that only the command processor's dispatch reaches: QUICKGRAPH, and MERGE through GRAPH declarations.
#include <gtest/gtest.h>

#include <memory>

#include "command/command_processor.h"
#include "command/command_startup.h"
#include "command/commands/command_dialog_records.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "graph/commands/graph_views.h"
#include "graph/graph.h"
#include "graph/graph_templates.h"
#include "output/output_startup.h"
#include "statlayers/statlayers_startup.h"
#include "support/scoped_dialogs.h"
#include "support/test_page.h"

namespace {

// Runs command lines through the command processor and inspects the graphs they leave on a page of
// ten observations. SetUp starts the modules and puts the series Y and Z on the page; Run executes
// one line, and Named fetches a result by its name. Dialogs are answered by handlers in a
// ScopedDialogs, which must be registered before the line that opens them. Run does not clear
// errors, so a test that expects one clears it before going on.
class GraphCommands : public ::testing::Test {
protected:
    void SetUp() override {
        StartCommand();
        StartOutput();
        StartGraphCommands();
        StartStatLayers();
        for (const char* name : {"Y", "Z"}) {
            auto* made = new series(name, 1, 1, kSeriesStored);
            // Y holds 0 to 9 and Z twice that, 0 to 18, one value for each observation of the
            // page.
            for (int i = 0; i < 10; ++i) made->SetValue(i, i * (name[0] == 'Y' ? 1 : 2));
            page->AddObject(made);
        }
    }
    void TearDown() override { ClearError(); }

    void Run(const char* line) { TheCommandProcessor().Execute(vstring(line), nullptr, false); }
    Graph* Named(const char* name) {
        nobject* found = page.Find(name);
        // Null stands both for a missing object and for one of another type. The type code is
        // compared first because static_cast checks nothing by itself.
        return found && found->GetTypeCode() == kTypeGraph ? static_cast<Graph*>(found) : nullptr;
    }

    // As a member, the page exists before SetUp adds series to it and is destroyed only after
    // TearDown.
    TestPage page{10};
};

// The options sheet that a default graph typed outside a program asks for,
// answered with OK.
TEST_F(GraphCommands, QuickGraphIsTheDefaultGraphOfTheList) {
    ScopedDialogs dialogs;
    dialogs.On<GraphOptionsSheetRecord>("Graph Options", [](GraphOptionsSheetRecord&) { return kDialogOk; });
    Run("QUICKGRAPH(N=Q1) Y Z");
    ASSERT_FALSE(ErrorPending()) << CurrentError().code;
    EXPECT_EQ(dialogs.Count("Graph Options"), 1);
    Graph* quick = Named("Q1");
    ASSERT_NE(quick, nullptr);
    // The whole list shares a single layer, so two series must not show up as two layers.
    ASSERT_EQ(quick->LayerCount(), 1);
    EXPECT_EQ(quick->GetLayer(0)->SeriesCount(), 2);
}

// Without a list (Quick > Graph), a user is asked for the series, starting
// from those chosen in the workfile window; Cancel makes nothing; a program
// must name them.
TEST_F(GraphCommands, QuickGraphWithoutAListAsksForTheSeries) {
    ScopedDialogs dialogs;
    int offered = -1;
    // The handler captures this by reference, so setting it to null further down turns the same
    // handler into a Cancel.
    const char* typed = "Y Z";
    dialogs.On<ArgumentsRecord>("SeriesList", [&](ArgumentsRecord& record) {
        offered = record.offerSelected;
        if (!typed) return kDialogCancel;
        record.text = typed;
        return kDialogOk;
    });
    dialogs.On<GraphOptionsSheetRecord>("Graph Options", [](GraphOptionsSheetRecord&) { return kDialogOk; });
    Run("QUICKGRAPH(N=Q2)");
    ASSERT_FALSE(ErrorPending()) << CurrentError().code;
    EXPECT_EQ(dialogs.Count("SeriesList"), 1);
    EXPECT_EQ(offered, 10) << "the chosen series and groups, up to 10";
    Graph* quick = Named("Q2");
    ASSERT_NE(quick, nullptr);
    ASSERT_EQ(quick->LayerCount(), 1);
    EXPECT_EQ(quick->GetLayer(0)->SeriesCount(), 2);

    typed = nullptr;
    Run("QUICKGRAPH(N=Q3)");
    EXPECT_FALSE(ErrorPending()) << CurrentError().code;
    EXPECT_EQ(Named("Q3"), nullptr);

    TheCommandProcessor().programRunning = 1;
    Run("QUICKGRAPH(N=Q4)");
    // The flag sits on the command processor that other tests use too. It is reset before the
    // assertion, which could otherwise leave the test early with the flag still set.
    TheCommandProcessor().programRunning = 0;
    ASSERT_TRUE(ErrorPending());
    EXPECT_EQ(CurrentError().code, kErrorIncompleteInBatch);
    // The lines for Q2 and Q3 asked once each; Q4 must not add a third.
    EXPECT_EQ(dialogs.Count("SeriesList"), 2) << "a program is not asked";
}

TEST_F(GraphCommands, GraphDeclarationsMakeAndMergeGraphs) {
    Run("GRAPH G1.LINE Y");
    Run("GRAPH G2.BAR(S) Y Z");
    ASSERT_FALSE(ErrorPending()) << CurrentError().code;
    ASSERT_NE(Named("G1"), nullptr);
    ASSERT_NE(Named("G2"), nullptr);
    // Comparing with the whole mask, not just with non-zero, also holds if kLayerStacked has more
    // than one bit.
    EXPECT_EQ(Named("G2")->GetAttributes()->Pair(0).type & kLayerStacked, kLayerStacked);
    Run("GRAPH G3.MERGE G1 G2");
    ASSERT_FALSE(ErrorPending()) << CurrentError().code;
    Graph* merged = Named("G3");
    ASSERT_NE(merged, nullptr);
    EXPECT_TRUE(merged->IsMultiple());
    // Children of a merged graph need not be graphs, so only those that cast to one are counted.
    int members = 0;
    for (int n = 0; n < merged->GetChildCount(); ++n)
        if (GraphObject::CastToGraph(merged->GetChild(n))) ++members;
    EXPECT_EQ(members, 2);

    // A list of graphs given to an object command is their merged graph.
    Run("FREEZE(G5) G1 G2");
    ASSERT_FALSE(ErrorPending()) << CurrentError().code;
    ASSERT_NE(Named("G5"), nullptr);
    EXPECT_TRUE(Named("G5")->IsMultiple());

    // The rows mix a graph with a series, name something that does not exist, and list series
    // alone; each is refused with a code of its own.
    const struct {
        const char* line;
        int code;
    } refused[] = {
        {"GRAPH G4.MERGE G1 Y", kErrorMixedObjectTypes},
        {"GRAPH G4.MERGE G1 NOTHERE", kErrorNotDefined},
        {"GRAPH G4.MERGE Y Z", kErrorNotAView},
    };
    for (const auto& c : refused) {
        Run(c.line);
        ASSERT_TRUE(ErrorPending()) << c.line;
        EXPECT_EQ(CurrentError().code, c.code) << c.line;
        // Cleared so that the next row is judged by its own error. The rows share the name G4, so
        // a graph left behind by one would also show up in the lookups after it.
        ClearError();
        EXPECT_EQ(page.Find("G4"), nullptr) << c.line;
    }
}

}  // namespace
