// The band-pass procedure on a quarterly page: its defaults, the view it
// returns for each filter type (the line graph alone, or beside the
// frequency response), the response itself, and what a refused run leaves.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "graph/graph.h"
#include "stats/filters/band_pass_run.h"
#include "tests/stats/filters/unemp_page_fixture.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

// The base fixture supplies the series y_ and the page_ that holds it. The tests here add only the
// option helper.
class BandPassRunTest : public UnemploymentPageTest {
protected:
    static OptionList Options(std::initializer_list<const char*> items) {
        OptionList options;
        for (const char* item : items) options.Add(item);
        return options;
    }
};

// On quarterly data the band of 6 to 32 periods covers cycles of 1.5 to 8 years, and the lag of 12
// is three years.
TEST_F(BandPassRunTest, QuarterlyDefaults) {
    BandPassRun run(*y_);
    EXPECT_EQ(run.spec.type, kFilterBaxterKing);
    EXPECT_DOUBLE_EQ(run.spec.low, 6);
    EXPECT_DOUBLE_EQ(run.spec.high, 32);
    EXPECT_EQ(run.spec.lag, 12);
    EXPECT_STREQ(run.cycleName.c_str(), "BPFILTER01");
    EXPECT_EQ(run.gain, 1);
}

TEST_F(BandPassRunTest, ViewsByFilterType) {
    // Baxter-King and CFFIX apply one fixed set of weights, so they have a single frequency
    // response to show beside the lines, unless NOGAIN suppresses it. The weights of CFASYM and
    // CFSYM vary over time, and only the line graph is returned.
    const struct {
        std::initializer_list<const char*> options;
        bool beside;
    } kRows[] = {{{"TYPE=BK"}, true},
                 {{"TYPE=CFFIX"}, true},
                 {{"TYPE=BK", "NOGAIN"}, false},
                 {{"TYPE=CFASYM"}, false},
                 {{"TYPE=CFSYM"}, false}};
    for (const auto& row : kRows) {
        // The caller owns the returned view, and the unique_ptr frees it on each pass.
        std::unique_ptr<viewObject> view(BandPassFilter(*y_, Options(row.options), vstring("CYC")));
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        auto* graph = dynamic_cast<Graph*>(view.get());
        ASSERT_TRUE(graph);
        EXPECT_EQ(graph->IsMultiple() != 0, row.beside);
        EXPECT_EQ(graph->CountLeafGraphs(), row.beside ? 2 : 1);
        // In the paired view the line graph is the first leaf; otherwise the returned graph is
        // itself the line graph.
        Graph* lines = row.beside ? Graph::FirstLeafGraph(graph) : graph;
        ASSERT_TRUE(lines);
        ASSERT_TRUE(lines->GetElement(2));
        EXPECT_EQ(lines->GetElement(1)->name, "Non-cyclical");
        EXPECT_EQ(lines->GetElement(2)->name, "Cycle");
    }
}

TEST_F(BandPassRunTest, FrequencyResponseOfBaxterKing) {
    // The band-pass gain is 0 at frequency 0 and the ideal step rises at
    // 1/32 and falls at 1/6 cycles per period; the low-pass gain is 1 at 0.
    const struct {
        std::initializer_list<const char*> options;
        double gainAtZero;
        std::vector<double> idealGrid;
    } kRows[] = {{{"TYPE=BK"}, 0, {0, 1.0 / 32, 1.0 / 32, 1.0 / 6, 1.0 / 6, 0.5}},
                 {{"TYPE=BK", "HIGH=-1"}, 1, {0, 1.0 / 6, 1.0 / 6, 0.5}}};
    // Each step of the ideal response takes two grid points at the same frequency, which makes its
    // edge vertical. HIGH=-1 removes the upper period bound, so the edge at 1/32 disappears and
    // frequency 0 is passed.
    for (const auto& row : kRows) {
        BandPassRun run(*y_);
        OptionList options = Options(row.options);
        // The stages run in this order, and the response is computed only after Compute. One error
        // check after the last stage covers them all.
        ASSERT_EQ(run.ParseOptions(&options, vstring("CYC")), 0);
        run.Validate();
        run.PrepareSample();
        run.Compute();
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        std::vector<double> gain, grid, ideal, idealGrid;
        run.ComputeFrequencyResponse(gain, grid, ideal, idealGrid);
        ASSERT_EQ(gain.size(), 128u);
        EXPECT_NEAR(gain[0], row.gainAtZero, 1e-12);
        EXPECT_DOUBLE_EQ(grid[127], 0.5);
        // The sizes must agree before the loop, which indexes the expected grid by the length of
        // the computed one.
        ASSERT_EQ(idealGrid.size(), row.idealGrid.size());
        for (size_t i = 0; i < idealGrid.size(); ++i) EXPECT_DOUBLE_EQ(idealGrid[i], row.idealGrid[i]);
    }
}

TEST_F(BandPassRunTest, RefusedRunStoresNothing) {
    // A lag of 90 on each side needs 2 * 90 + 1 = 181 observations for a single filtered value.
    std::unique_ptr<viewObject> view(BandPassFilter(*y_, Options({"TYPE=CFFIX", "LAG=90"}), vstring("CYC NC")));
    EXPECT_FALSE(view);
    EXPECT_EQ(ErrorCode(), kErrorInsufficientObservations);
    ClearError();
    // The name was passed to the run, so finding no object under it shows that the refusal came
    // before anything was stored there.
    EXPECT_EQ(page_->FindObject("CYC", 0, false), nullptr);
    ClearError();
}

}  // namespace
