// The regressions of the Granger tests, and a user break during the tests.
#include "stats/granger_causality.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "output/table/dense_table.h"
#include "platform/event_queue.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

class GrangerTest : public ::testing::Test {
protected:
    void TearDown() override { ClearError(); }
};

// y = 1, 2, 3, 4 on a constant: the sum of squared deviations, 5; with the
// constant twice the regressors' block is singular and the sum is NA.
TEST_F(GrangerTest, RegressionSumsOfSquares) {
    const std::vector<std::vector<double>> data = {{1, 2, 3, 4}, {1, 1, 1, 1}};
    const std::vector<double> moments = {30, 10, 10, 4};
    EXPECT_NEAR(RegressionSSR(moments, 2, {0, 1}, data), 5.0, 1e-12);
    EXPECT_TRUE(IsNA(RegressionSSR(moments, 2, {0, 1, 1}, data)));
    EXPECT_FALSE(ErrorPending());
}

// A break pending when the first pair's cross products are done ends the
// view with no table and the break pending.
TEST_F(GrangerTest, UserBreakLeavesNoTable) {
    StartData();
    StartWorkfile();
    auto page = std::make_unique<workfile>();
    SetCurrentWorkfile(page.get());
    page->InitPage(kFrequencyUndated, "1", "40", 1, 0);
    series_list group(3);
    for (int m = 0; m < 3; ++m) {
        auto* member = new series(("G" + std::to_string(m)).c_str(), 1, 1, kSeriesStored);
        for (int t = 0; t < 40; ++t) member->SetValue(t, (t * (m + 3)) % 7 + 0.5 * m);
        group.AddSeries(member, 0, false, -1, true, nullptr);
    }
    std::unique_ptr<ActiveDenseTable> table(MakeGrangerTable(group, 2, *page->pageSample));
    ASSERT_TRUE(table) << ErrorCode();
    platform::NoteInterrupt();
    std::unique_ptr<ActiveDenseTable> broken(MakeGrangerTable(group, 2, *page->pageSample));
    EXPECT_FALSE(broken);
    EXPECT_EQ(ErrorCode(), kErrorUserBreak);
    ClearError();
    SetCurrentWorkfile(nullptr);
}

}  // namespace
