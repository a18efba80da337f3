// The panel unit-root table and SAVE matrix: truncation of the
// cross-section rows, the note of an infinite Fisher statistic, the
// summary's headings and the SAVE shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/panel/unit_root/panel_unit_root.h"
#include "output/table/dense_table.h"
#include "stats/unit_root/urc_table.h"
#include "support/build_paths.h"

namespace {

// n cross-sections of 30 observations: random walks whose shocks are
// sums of four uniforms from a fixed linear congruential stream.
std::vector<PanelCrossSection> Waves(int n) {
    std::vector<PanelCrossSection> sections(static_cast<size_t>(n));
    unsigned long long state = 12345;
    auto uniform = [&state]() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) * 0x1.0p-53;
    };
    for (int i = 0; i < n; ++i) {
        PanelCrossSection& s = sections[static_cast<size_t>(i)];
        s.label = "X" + std::to_string(i + 1);
        double level = 0;
        for (int t = 0; t < 30; ++t) {
            level += uniform() + uniform() + uniform() + uniform() - 2;
            s.values.push_back(level);
        }
        s.inSample.assign(30, 1);
    }
    return sections;
}

std::vector<std::string> ColumnTexts(DenseTable& table, int column) {
    std::vector<std::string> texts;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        vstring* text = table.GetCellText(column, r, 0);
        texts.push_back(text ? text->c_str() : "");
    }
    return texts;
}

int CountOf(const std::vector<std::string>& texts, const std::string& wanted) {
    int n = 0;
    for (const std::string& t : texts) n += t == wanted;
    return n;
}

class PanelUnitRootOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        SetUrcTableFolder(CheckoutPath("app"));
    }
    void TearDown() override {
        SetUrcTableFolder("");
        ClearError();
    }
};

// 120 cross-sections: 100 rows of intermediate results, then "Results
// Truncated"; the list mode labels its rows with the member names.
TEST_F(PanelUnitRootOutputTest, IntermediateRowsStopAtOneHundred) {
    PanelUnitRootOptions options;
    ASSERT_TRUE(options.Parse({"HADRI", "BAND=2"}));
    options.objectName = "x?";
    PanelUnitRootData run = PanelUnitRootData::FromSections(Waves(120), false, options);
    ASSERT_TRUE(run.Prepare() && run.RunTests()) << ErrorCode();
    std::unique_ptr<Table> table(run.BuildOutputTable("Pool Unit Root Test"));
    ASSERT_TRUE(table);
    auto& dense = dynamic_cast<DenseTable&>(*table);
    const std::vector<std::string> first = ColumnTexts(dense, 0);
    EXPECT_EQ(CountOf(ColumnTexts(dense, 1), "Results Truncated"), 1);
    EXPECT_EQ(CountOf(first, "X100"), 1);
    EXPECT_EQ(CountOf(first, "X101"), 0);
    EXPECT_EQ(first[0], "Null Hypothesis: Stationarity ");
    EXPECT_STREQ(table->GetTitle().c_str(), "Hadri Unit Root Test on X?");
}

// An infinite Fisher statistic reads "NA" with the note above the
// probability note; its probability stays empty.
TEST_F(PanelUnitRootOutputTest, InfiniteStatisticShowsNaWithItsNote) {
    PanelUnitRootData run = PanelUnitRootData::FromSections(Waves(3), false, PanelUnitRootOptions());
    ASSERT_FALSE(ErrorPending());
    run.shownTest = kPanelRootFisherPp;
    run.fisherRan = true;
    run.resultCount = 1;
    run.results[0].code = kPanelRootFisherPp;
    for (double& v : run.results[0].values) v = NA;
    run.results[0].values[0] = std::numeric_limits<double>::infinity();
    run.results[0].values[5] = 3;
    run.results[0].values[6] = 87;
    std::unique_ptr<Table> table(run.BuildOutputTable("Group Unit Root Test"));
    ASSERT_TRUE(table);
    auto& dense = dynamic_cast<DenseTable&>(*table);
    const std::vector<std::string> first = ColumnTexts(dense, 0);
    int note = -1, probability = -1;
    for (size_t r = 0; r < first.size(); ++r) {
        if (first[r] == "Test statistic value of 'NA' due to the present of a p-value of one or zero") note = static_cast<int>(r);
        if (first[r].rfind("** Probabilities for Fisher tests", 0) == 0) probability = static_cast<int>(r);
    }
    ASSERT_GE(note, 0);
    EXPECT_EQ(probability, note + 1);
    EXPECT_EQ(CountOf(ColumnTexts(dense, 2), "NA"), 1);
}

// The summary: its first row, the two null headings, and SAVE as 6 x 7.
TEST_F(PanelUnitRootOutputTest, SummaryTableAndSave) {
    PanelUnitRootOptions options;
    options.objectName = "lv";
    PanelUnitRootData run = PanelUnitRootData::FromSections(Waves(6), true, options);
    ASSERT_TRUE(run.Prepare() && run.RunTests()) << ErrorCode();
    std::unique_ptr<Table> table(run.BuildOutputTable("Panel Unit Root Test"));
    ASSERT_TRUE(table);
    EXPECT_STREQ(table->GetTitle().c_str(), "Panel Unit Root Test on LV");
    auto& dense = dynamic_cast<DenseTable&>(*table);
    const std::vector<std::string> first = ColumnTexts(dense, 0);
    EXPECT_EQ(first[0], "Panel unit root test: Summary ");
    EXPECT_EQ(CountOf(first, "Null: Unit root (assumes common unit root process) "), 1);
    EXPECT_EQ(CountOf(first, "Null: Unit root (assumes individual unit root process) "), 1);
    int rows = 0;
    EXPECT_EQ(run.SaveMatrixValues(&rows).size(), 42u);
    EXPECT_EQ(rows, 6);
}

// SAVE of single tests: the cross-sections' rows, the pooled row and the
// result slots (Hadri with 3 cross-sections: 6 rows).
TEST_F(PanelUnitRootOutputTest, SaveShapesOfSingleTests) {
    const struct {
        const char* test;
        int rows;
    } kCases[] = {{"HADRI", 3 + 3}, {"ADF", 3 + 3}, {"LLC", 3 + 2}};
    for (const auto& c : kCases) {
        PanelUnitRootOptions options;
        ASSERT_TRUE(options.Parse({c.test, "LAG=1"}));
        PanelUnitRootData run = PanelUnitRootData::FromSections(Waves(3), false, options);
        ASSERT_TRUE(run.Prepare() && run.RunTests()) << c.test << " " << ErrorCode();
        int rows = 0;
        const std::vector<double> values = run.SaveMatrixValues(&rows);
        EXPECT_EQ(rows, c.rows) << c.test;
        EXPECT_EQ(values.size(), static_cast<size_t>(rows) * 7) << c.test;
    }
}

// Titles and labels of differenced runs: the method label, " Unit Root
// Test on" and the object text with its difference; the list mode labels
// each member's row with the same difference; row 0 states the null.
TEST_F(PanelUnitRootOutputTest, TitlesOfDifferencedTests) {
    const struct {
        std::vector<std::string> items;
        bool panel;
        const char* title;
        const char* null;
        const char* label;
    } kCases[] = {
        {{"LLC", "DIF=1", "LAG=0"}, true, "Levin, Lin & Chu Unit Root Test on D(X)",
         "Null Hypothesis: Unit root (common unit root process) ", "X1"},
        {{"IPS", "DIF=2", "LAG=0"}, false, "Im, Pesaran and Shin Unit Root Test on D(X,2)",
         "Null Hypothesis: Unit root (individual unit root process) ", "D(X1,2)"},
    };
    for (const auto& c : kCases) {
        PanelUnitRootOptions options;
        ASSERT_TRUE(options.Parse(c.items));
        options.objectName = "x";
        PanelUnitRootData run = PanelUnitRootData::FromSections(Waves(6), c.panel, options);
        ASSERT_TRUE(run.Prepare() && run.RunTests()) << c.title << " " << ErrorCode();
        std::unique_ptr<Table> table(run.BuildOutputTable("Panel Unit Root Test"));
        ASSERT_TRUE(table);
        EXPECT_STREQ(table->GetTitle().c_str(), c.title);
        const std::vector<std::string> first = ColumnTexts(dynamic_cast<DenseTable&>(*table), 0);
        EXPECT_EQ(first[0], c.null) << c.title;
        EXPECT_EQ(CountOf(first, c.label), 1) << c.title;
    }
}

}  // namespace
