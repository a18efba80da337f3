// Printed classification tables: the two-way layout with its margins and
// layer blocks, the list layout, and where labels, names and values go,
// compared with golden files of the cells (row, column, flag word, text)
// written from the layout rules by hand.
#include "stats/classification_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "data/series/series.h"
#include "output/table/dense_table.h"
#include "stats/classifier.h"
#include "stats/tabulation_counts.h"
#include "support/test_page.h"
#include "support/build_paths.h"

namespace {

std::string ReadGolden(const char* name) {
    std::ifstream in(CheckoutPath("tests/stats/golden/") + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every cell with a text, or with a flag word other than a new cell's (4),
// one line each: "row column flags text".
std::string DumpCells(DenseTable& table) {
    std::ostringstream out;
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetColumnCount(); ++c) {
            vstring* text = table.GetCellText(c, r, 0);
            const unsigned flags = table.GetCellFlags(c, r);
            if (!text && flags == 4) continue;
            out << r << ' ' << c << ' ' << flags << ' ' << (text ? text->c_str() : "") << '\n';
        }
    return out.str();
}

class ClassificationTableTest : public ::testing::Test {
protected:
    void TearDown() override { ClearError(); }

    // A series of the page holding the values.
    series& Series(const char* name, const std::vector<double>& values) {
        auto* made = new series(name, 1, 1, kSeriesStored);
        for (size_t i = 0; i < values.size(); ++i) made->SetValue(static_cast<int>(i), values[i]);
        owned_.emplace_back(made);
        return *made;
    }

    // The distinct values of each series as the dimensions of a finalized
    // classification over every observation.
    std::unique_ptr<LabelledClassifier> Classify(const std::vector<series*>& members) {
        auto c = std::make_unique<LabelledClassifier>(*page_->pageSample);
        for (series* member : members) EXPECT_TRUE(c->AddSeriesDimension(*member, member->GetNameText().c_str()));
        c->Finalize();
        c->DropEmptyCategories();
        return c;
    }

    // The counts with margins printed as the only statistic (or the first
    // of statistics) from row first.
    std::string Print(LabelledClassifier& c, const TabulationLayout& layout, int first) {
        DenseTable table(std::max(c.TableColumnCount(layout), 1), first + std::max(c.TableRowCount(layout), 1), 100, 0);
        c.WriteTableLabels(table, first, layout);
        TabulationCounts counts(c);
        const std::vector<double> values(counts.Counts().begin(), counts.Counts().end());
        for (int s = 0; s < layout.statistics; ++s) {
            const char* names[] = {"Count", "Again", "Third"};
            c.WriteMarginValues(table, first, layout, values, s, 9.0, names[s]);
        }
        EXPECT_FALSE(ErrorPending());
        return DumpCells(table);
    }

    TestPage page_{12};
    std::vector<std::unique_ptr<series>> owned_;
};

// 3 by 2 categories with the defaults and one statistic: column name at F,
// column labels at F + 1, categories at F + 2 to F + 4 and the margin row at
// F + 5; the row name and labels in columns 0 and 1, the categories in 2
// and 3, the margin in 4.
TEST_F(ClassificationTableTest, TwoWay) {
    series& r = Series("R", {1, 1, 2, 2, 3, 3, 1, 2, 3, 1, 2, 3});
    series& k = Series("K", {1, 2, 1, 2, 1, 2, 1, 1, 1, 2, 2, 2});
    auto c = Classify({&r, &k});
    TabulationLayout layout;
    EXPECT_EQ(c->TableRowCount(layout), 6);
    EXPECT_EQ(c->TableColumnCount(layout), 5);
    EXPECT_EQ(Print(*c, layout, 3), ReadGolden("two_way.txt"));
}

// Three statistics: four rows per category, the names in column 0 above
// the first category row, the last carrying flag word 16.
TEST_F(ClassificationTableTest, TwoWayWithThreeStatistics) {
    series& r = Series("R", {1, 1, 2, 2, 1, 2, 1, 2, 1, 2, 1, 2});
    series& k = Series("K", {1, 2, 1, 2, 1, 1, 2, 2, 1, 1, 2, 2});
    auto c = Classify({&r, &k});
    TabulationLayout layout;
    layout.statistics = 3;
    EXPECT_EQ(Print(*c, layout, 0), ReadGolden("two_way_three_statistics.txt"));
}

// The list layout of two dimensions with the margin rows, labels once per
// run: the last dimension leftmost.
TEST_F(ClassificationTableTest, ListWithMargins) {
    series& r = Series("R", {1, 1, 2, 2, 1, 2, 1, 2, 1, 2, 1, 2});
    series& k = Series("K", {1, 2, 1, 2, 1, 1, 2, 2, 1, 1, 2, 2});
    auto c = Classify({&r, &k});
    TabulationLayout layout;
    layout.listLayout = 1;
    layout.listMargins = 1;
    layout.marginText = "Total";
    EXPECT_EQ(c->TableRowCount(layout), 10);
    EXPECT_EQ(c->TableColumnCount(layout), 3);
    EXPECT_EQ(Print(*c, layout, 0), ReadGolden("list_margins.txt"));
}

// Three dimensions with layer margins: S(2) + 1 blocks, each titled, the
// last "Table 3: Unconditional table:".
TEST_F(ClassificationTableTest, ThreeDimensionsWithLayerMargins) {
    series& r = Series("R", {1, 1, 2, 2, 1, 2, 1, 2, 1, 2, 1, 2});
    series& k = Series("K", {1, 2, 1, 2, 1, 1, 2, 2, 1, 1, 2, 2});
    series& l = Series("L", {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2});
    auto c = Classify({&r, &k, &l});
    TabulationLayout layout;
    layout.rowsBetweenBlocks = 1;
    const std::string cells = Print(*c, layout, 0);
    EXPECT_NE(cells.find("Table 3: Unconditional table:"), std::string::npos);
    EXPECT_EQ(cells, ReadGolden("three_way_layers.txt"));
    // The tail row of the second block (HIGH = 2): L x 2 - 0 - 1.
    EXPECT_EQ(c->BlockTailRow(layout, 1), 2 * (4 + 2 + 3 + 1) - 1);
}

// 17 column categories and the margin column make 18: the column name goes
// to column 2, right-justified.
TEST_F(ClassificationTableTest, EighteenColumns) {
    TestPage wide(17);
    auto r = std::make_unique<series>("R", 1, 1, kSeriesStored);
    auto k = std::make_unique<series>("K", 1, 1, kSeriesStored);
    for (int i = 0; i < 17; ++i) {
        r->SetValue(i, i % 2 + 1);
        k->SetValue(i, i + 1);
    }
    auto c = std::make_unique<LabelledClassifier>(*wide->pageSample);
    ASSERT_TRUE(c->AddSeriesDimension(*r, "R"));
    ASSERT_TRUE(c->AddSeriesDimension(*k, "K"));
    c->Finalize();
    TabulationLayout layout;
    EXPECT_EQ(c->TableColumnCount(layout), 20);
    const std::string cells = Print(*c, layout, 0);
    EXPECT_NE(cells.find("\n0 2 2 K\n"), std::string::npos);
    EXPECT_EQ(cells, ReadGolden("eighteen_columns.txt"));
}

}  // namespace
