// The classifier: dimensions by values, texts and bins, finalization and
// removal, tables with margins, expected counts and the tests of
// independence, with the large-table question.
#include "stats/classifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/files/file_prompt_access.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/keys/key_index.h"
#include "data/samples/sample.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "stats/tabulation_counts.h"
#include "support/scoped_hook.h"
#include "support/test_page.h"

namespace {

class ClassifierTest : public ::testing::Test {
protected:
    void TearDown() override { ClearError(); }
};

// Observations with the given codes in each dimension (already 0-based and
// all classified), finalized.
Classifier FromCodes(const std::vector<std::vector<int>>& codes, const std::vector<int>& counts) {
    Classifier c(static_cast<int>(codes[0].size()));
    for (size_t d = 0; d < codes.size(); ++d) EXPECT_TRUE(c.AddDimensionCodes(codes[d], counts[d]));
    return c;
}

// The rows of a two-way table of counts (rows by columns) as observations.
Classifier FromTable(const std::vector<std::vector<int>>& table) {
    std::vector<int> rows, columns;
    for (size_t i = 0; i < table.size(); ++i)
        for (size_t j = 0; j < table[i].size(); ++j)
            for (int k = 0; k < table[i][j]; ++k) {
                rows.push_back(static_cast<int>(i));
                columns.push_back(static_cast<int>(j));
            }
    return FromCodes({rows, columns}, {static_cast<int>(table.size()), static_cast<int>(table[0].size())});
}

// Values (2, NA, 1, 2) give codes 2, 0, 1, 2 over 3 categories; without the
// NA, code 0 stays empty; finalization then drops the NA observation. Whole
// numbers of a small range and other values (sorted through the key index)
// come out alike.
TEST_F(ClassifierTest, DistinctValueCodes) {
    for (double scale : {1.0, 0.37, 1e12}) {
        const double values[] = {2 * scale, NA, scale, 2 * scale, -3 * scale};
        Classifier c(5);
        ASSERT_TRUE(c.AddValueDimension(values)) << scale;
        EXPECT_EQ(c.CategoryCount(0), 4) << scale;
        EXPECT_EQ(c.Cells(), (std::vector<int>{3, 0, 2, 3, 1})) << scale;
    }
    const double withNA[] = {2, NA, 1, 2};
    Classifier c(4);
    ASSERT_TRUE(c.AddValueDimension(withNA));
    EXPECT_EQ(c.CategoryCount(0), 3);
    EXPECT_EQ(c.Cells(), (std::vector<int>{2, 0, 1, 2}));
    c.DropCategoryZero();
    EXPECT_EQ(c.Cells(), (std::vector<int>{1, -1, 0, 1}));
    EXPECT_EQ(c.CountMatched(), 3);

    const double without[] = {2, 1, 2};
    Classifier d(3);
    ASSERT_TRUE(d.AddValueDimension(without));
    EXPECT_EQ(d.CategoryCount(0), 3);
    EXPECT_EQ(d.Cells(), (std::vector<int>{2, 1, 2}));
}

// Texts are ordered by the collation (case and accents after the letters),
// not by their bytes, and every distinct byte string is a category of its
// own: "ae" and the ligature, "a" and "A" stay apart.
TEST_F(ClassifierTest, TextCategoriesByCollationKeepDistinctBytes) {
    const char* words[] = {"b", "\xE6", "ae", "A", "a", "", "ae"};
    const int width = 4;
    std::vector<char> texts(7 * width, '\0');
    for (int i = 0; i < 7; ++i) std::strncpy(&texts[i * width], words[i], width);
    Classifier c(7);
    ASSERT_TRUE(c.AddTextDimension(texts.data(), width));
    // Code 0 the empty text, then a, A, ae, the ligature, b.
    EXPECT_EQ(c.CategoryCount(0), 6);
    EXPECT_EQ(c.Cells(), (std::vector<int>{5, 4, 3, 2, 1, 0, 3}));
}

// Edges 1 and 2: NA, 0.5, 1, 1.99, 2 give codes 0, 1, 2, 2, 3, and after
// finalization unclassified, 0, 1, 1, 2.
TEST_F(ClassifierTest, BinCodes) {
    const double values[] = {NA, 0.5, 1, 1.99, 2};
    Classifier c(5);
    ASSERT_TRUE(c.AddBinDimension(values, {1, 2}));
    EXPECT_EQ(c.Cells(), (std::vector<int>{0, 1, 2, 2, 3}));
    c.DropCategoryZero();
    EXPECT_EQ(c.Cells(), (std::vector<int>{-1, 0, 1, 1, 2}));
}

// Values 0.3 to 9.7 in at most 10 bins: step 1 from 0 with 10 edges.
TEST_F(ClassifierTest, ChooseBins) {
    std::vector<double> values;
    for (int i = 0; i <= 94; ++i) values.push_back(0.3 + i * 0.1);
    Classifier c(static_cast<int>(values.size()));
    double start = -1, factor = 0;
    int exponent = -1, edges = 0;
    c.ChooseBins(values.data(), &start, &factor, &exponent, &edges, 10);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(factor, 1);
    EXPECT_EQ(exponent, 0);
    EXPECT_EQ(edges, 10);
}

// Automatic bins never show more ranges holding data than asked for:
// 0 .. 100 in at most 5 (the simple step of 20 would give six, the top
// value on its own), and 101 distinct values among 1000 observations.
TEST_F(ClassifierTest, AutoBinsStayWithinTheLimit) {
    for (int offset : {0, 1, 7}) {
        std::vector<double> values;
        for (int i = 0; i < 1000; ++i) values.push_back(offset + i % 101);
        LabelledClassifier c(1000);
        ASSERT_TRUE(c.AddAutoBinDimension(values.data(), 5, "X"));
        c.Finalize();
        c.DropEmptyCategories();
        EXPECT_LE(c.CategoryCount(0), 5) << offset;
        EXPECT_GE(c.CategoryCount(0), 2) << offset;
        EXPECT_EQ(c.CountMatched(), 1000);
        EXPECT_EQ(c.Label(0, 0).kind, CategoryLabel::kInterval);
    }
    // Ranges of 50 from 0: [0, 50), [50, 100), [100, 150).
    std::vector<double> values;
    for (int i = 0; i <= 100; ++i) values.push_back(i);
    LabelledClassifier c(101);
    ASSERT_TRUE(c.AddAutoBinDimension(values.data(), 5, "X"));
    c.Finalize();
    c.DropEmptyCategories();
    ASSERT_EQ(c.CategoryCount(0), 3);
    EXPECT_STREQ(c.Label(0, 0).GetText().c_str(), "[0, 50)");
    EXPECT_STREQ(c.Label(0, 2).GetText().c_str(), "[100, 150)");
}

// Counts 3 and 4: 12 cells, 20 positions; codes (2, 3) are cell 11.
// Removing category 1 of 3 maps codes 0, 1, 2 to 0, none, 1; removing
// dimension 0 keeps the codes of dimension 1.
TEST_F(ClassifierTest, CellsRemovalAndDimensions) {
    Classifier c = FromCodes({{0, 1, 2, 2}, {0, 1, 3, 2}}, {3, 4});
    EXPECT_EQ(c.CellCount(), 12);
    EXPECT_EQ(c.MarginCellCount(), 20);
    EXPECT_EQ(c.Cell(2), 11);
    Classifier r(c);
    r.RemoveCategory(0, 1);
    EXPECT_EQ(r.Cells(), (std::vector<int>{0, -1, 1 + 3 * 2, 1 + 2 * 2}));
    EXPECT_EQ(r.CellCount(), 8);
    EXPECT_EQ(r.MarginCellCount(), 15);
    c.RemoveDimension(0);
    EXPECT_EQ(c.Cells(), (std::vector<int>{0, 1, 3, 2}));
    EXPECT_EQ(c.CellCount(), 4);
}

// A dimension that would take the cells or the positions with margins past
// 2,147,483,647 is error 628 and changes nothing: 65536 x 65536 cells, and
// 46341 x 46341 positions although 46340 x 46340 cells would fit, and
// 3 x 715827883 positions of a 2 x 715827882 table.
TEST_F(ClassifierTest, TooManyCategories) {
    const struct {
        int first, second;
        bool accepted;
    } cases[] = {{65536, 65536, false}, {46340, 46340, false}, {46339, 46339, true}, {2, 715827881, true},
                 {2, 715827882, false}};
    for (const auto& k : cases) {
        Classifier c(2);
        ASSERT_TRUE(c.AddDimensionCodes({0, 1}, k.first));
        EXPECT_EQ(c.AddDimensionCodes({0, 1}, k.second), k.accepted) << k.first << " x " << k.second;
        EXPECT_EQ(c.DimensionCount(), k.accepted ? 2 : 1);
        EXPECT_EQ(ErrorCode(), k.accepted ? 0 : kErrorTooManyCategories);
        ClearError();
    }
}

// Counts 1 to 6 in a 2 x 3 table: the margins of dimension 0 hold 3, 7
// and 11, those of dimension 1 hold 9 and 12, the grand total 21; a line
// of NA sums to NA.
TEST_F(ClassifierTest, Margins) {
    Classifier c = FromCodes({{0}, {0}}, {2, 3});
    std::vector<int64_t> counts = {1, 2, 0, 3, 4, 0, 5, 6, 0, 0, 0, 0};
    c.SumCountMargins(counts);
    EXPECT_EQ(counts, (std::vector<int64_t>{1, 2, 3, 3, 4, 7, 5, 6, 11, 9, 12, 21}));
    std::vector<double> sums = {NA, NA, 0, 3, 4, 0, 5, 6, 0, 0, 0, 0};
    c.SumMargins(sums);
    EXPECT_TRUE(IsNA(sums[2]));
    EXPECT_EQ(sums[9], 8);
    EXPECT_EQ(sums[11], 18);
}

// The 2 x 3 table of counts 1 to 6 with its margins, positions in order:
// 1 2 3 | 3 4 7 | 5 6 11 | 9 12 21 (dimension 0 fastest, margin last).
TEST_F(ClassifierTest, Slices) {
    Classifier c = FromCodes({{0}, {0}}, {2, 3});
    std::vector<int64_t> counts = {1, 2, 0, 3, 4, 0, 5, 6, 0, 0, 0, 0};
    c.SumCountMargins(counts);
    const struct {
        DimensionMask mask;
        int position;
        std::vector<int64_t> slice;
    } cases[] = {
        {{0, 1}, 1, {3, 4}},       // column 1: dimension 0 runs over its categories
        {{0, 1}, 3, {9, 12}},      // column margin
        {{1, 0}, 2, {3, 7, 11}},   // row margin across the columns
        {{1, 1}, 2 + 3 * 2, {11}}, // both held: the row margin of column 2
        {{0, 0}, 0, {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& k : cases) {
        std::vector<int64_t> out(k.slice.size());
        c.ExtractSlice(out, counts, k.mask, k.position);
        EXPECT_EQ(out, k.slice) << k.position;
    }
    // Only as many entries as the output holds are written.
    std::vector<double> values(counts.begin(), counts.end()), two(2, -1.0);
    c.ExtractSliceValues(two, values, {0, 0}, 0);
    EXPECT_EQ(two, (std::vector<double>{1, 2}));

    // Dimension 1 fastest over its categories and margin, then dimension 0.
    EXPECT_EQ(c.SliceMarginTable({1, 0}, {-1, -1}, values),
              (std::vector<double>{1, 3, 5, 9, 2, 4, 6, 12, 3, 7, 11, 21}));
    EXPECT_EQ(c.SliceMarginTable({0}, {-1}, values), (std::vector<double>{9, 12, 21}));
    EXPECT_EQ(c.SliceMarginTable({0}, {1}, values), (std::vector<double>{12}));
    EXPECT_EQ(c.SliceMarginTable({}, {}, values), (std::vector<double>{21}));
}

// A 2 x 3 x 2 classification: dimensions held, at their margin or running,
// checked against counts taken straight from the observations.
TEST_F(ClassifierTest, SliceWithTotals) {
    const std::vector<int> a = {0, 1, 1, 0, 1, 0, 0, 1, 1, 1};
    const std::vector<int> b = {0, 2, 1, 1, 2, 0, 2, 2, 0, 1};
    const std::vector<int> l = {1, 0, 1, 1, 0, 1, 0, 1, 1, 0};
    Classifier c = FromCodes({a, b, l}, {2, 3, 2});
    std::vector<int64_t> table;
    c.CountTableWithMargins(table);
    auto count = [&](int wantB, int wantL) {
        int64_t n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += b[i] == wantB && (wantL < 0 || l[i] == wantL);
        return n;
    };
    // Dimension 0 at its margin, dimension 2 held at layer 1 (or its margin, 2).
    for (int layer : {0, 1, 2}) {
        std::vector<int64_t> out(3);
        c.ExtractSliceWithTotals(out, table, {1, 0, 1}, {0, 0, 1}, layer);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k], count(k, layer == 2 ? -1 : layer)) << layer << " " << k;
    }
}

// Values by group of an index keyed like the classification land in the
// cells (and sub-table cells) of the groups; empty cells are not written.
TEST_F(ClassifierTest, CellValuesFromGroups) {
    Classifier c = FromCodes({{1, 0, 0, 1, 0}, {0, 2, 2, 0, 2}}, {2, 3});
    KeyIndex index;
    ASSERT_TRUE(c.IndexByCell(index));
    ASSERT_EQ(index.GroupCount(0), 2);  // cells 1 (obs 0, 3) and 4 (obs 1, 2, 4)
    std::vector<double> cells(6, NA);
    c.SetCellValuesFromGroups(index, cells, {10, 20});
    EXPECT_EQ(cells[1], 10);
    EXPECT_EQ(cells[4], 20);
    EXPECT_TRUE(IsNA(cells[0]) && IsNA(cells[5]));
    // By dimension 0 alone: obs 1, 2, 4 then obs 0, 3.
    ASSERT_TRUE(c.IndexBySubTableCell(index, {1, 0}));
    EXPECT_EQ(index.Observation(0), 1);
    EXPECT_EQ(index.Observation(3), 0);
    std::vector<double> rows(2, NA);
    c.SetSubTableValuesFromGroups({1, 0}, index, rows, {7, 8});
    EXPECT_EQ(rows, (std::vector<double>{7, 8}));
    ASSERT_TRUE(c.IndexClassified(index));
    EXPECT_EQ(index.GroupCount(0), 1);
    EXPECT_EQ(index.Count(), 5);
}

// The category values of a new distinct-value dimension, code 0 first; a
// refused dimension leaves classifier and values alone.
TEST_F(ClassifierTest, ValueDimensionListingValues) {
    const struct {
        std::vector<double> values;
        std::vector<double> listed;
        std::vector<int> cells;
    } cases[] = {
        {{5, 3, 5}, {NA, 3, 5}, {2, 1, 2}},
        {{0.5, NA, 0.25}, {NA, 0.25, 0.5}, {2, 0, 1}},
    };
    for (const auto& k : cases) {
        Classifier c(static_cast<int>(k.values.size()));
        std::vector<double> listed;
        ASSERT_TRUE(c.AddValueDimensionListingValues(listed, k.values.data()));
        ASSERT_EQ(listed.size(), k.listed.size());
        EXPECT_TRUE(IsNA(listed[0]));
        for (size_t i = 1; i < listed.size(); ++i) EXPECT_EQ(listed[i], k.listed[i]);
        EXPECT_EQ(c.Cells(), k.cells);
    }
    // 2^20 cells leave room for at most 2046 more categories.
    std::vector<double> many;
    for (int i = 0; i < 3000; ++i) many.push_back(i);
    Classifier c(3000);
    ASSERT_TRUE(c.AddDimensionCodes(std::vector<int>(3000, 0), 1 << 20));
    std::vector<double> listed = {42};
    EXPECT_FALSE(c.AddValueDimensionListingValues(listed, many.data()));
    EXPECT_EQ(ErrorCode(), 628);
    EXPECT_EQ(listed, (std::vector<double>{42}));
    EXPECT_EQ(c.DimensionCount(), 1);
}

// One observation per distinct key combination, the last of its group in
// key order; missing values form a group of their own; a sample narrows it.
TEST_F(ClassifierTest, DistinctKeyObservations) {
    TestPage page(6);
    auto id = std::make_unique<series>("ID", 1, 1, kSeriesStored);
    auto name = std::make_unique<seriesAlpha>(8);
    const double ids[] = {2, 1, 2, NA, 1, 2};
    const char* names[] = {"b", "a", "a", "a", "a", "b"};
    for (int i = 0; i < 6; ++i) {
        id->SetValue(i, ids[i]);
        name->SetText(i, names[i], 0);
    }
    std::vector<int> out;
    ASSERT_TRUE(CollectDistinctKeyObservations(out, {id.get(), name.get()}, nullptr));
    // (NA, a) 3; (1, a) 1, 4; (2, a) 2; (2, b) 0, 5.
    EXPECT_EQ(out, (std::vector<int>{3, 4, 2, 5}));
    ASSERT_TRUE(CollectDistinctKeyObservations(out, {id.get()}, nullptr));
    EXPECT_EQ(out, (std::vector<int>{3, 4, 5}));
    sample firstThree(*page->pageSample);
    firstThree.SetRange(0, 2);
    ASSERT_TRUE(CollectDistinctKeyObservations(out, {id.get()}, &firstThree));
    EXPECT_EQ(out, (std::vector<int>{1, 2}));
}

// Counts 10, 20 / 30, 40. Expected values from R:
//   m <- matrix(c(10,30,20,40),2); r <- chisq.test(m, correct=FALSE)
//   r$expected; r$statistic; r$p.value
//   chisq.test(m)$statistic                         (corrected: 0.4464285714)
//   a <- factor(rep(c(1,1,2,2),c(10,20,30,40))); b <- factor(rep(c(1,2,1,2),c(10,20,30,40)))
//   MASS::loglm(~a+b, data=xtabs(~a+b))$lrt        (0.8043486461)
// Phi = sqrt(X2/n), Cramer's V = sqrt(X2/(n (min(r,c) - 1))), C = sqrt(X2/(X2 + n)).
TEST_F(ClassifierTest, TwoByTwoIndependence) {
    Classifier c = FromTable({{10, 20}, {30, 40}});
    TabulationCounts counts(c);
    const std::vector<double>& expected = counts.OverallExpected();
    // Positions: (0,0) 0, (1,0) 1, (0,1) 3, (1,1) 4.
    EXPECT_NEAR(expected[0], 12, 1e-12);
    EXPECT_NEAR(expected[3], 18, 1e-12);
    EXPECT_NEAR(expected[1], 28, 1e-12);
    EXPECT_NEAR(expected[4], 42, 1e-12);
    const std::vector<LayerTest> tests = counts.IndependenceTests(counts.KeepNothing());
    ASSERT_EQ(tests.size(), 1u);
    const LayerTest& t = tests[0];
    EXPECT_NEAR(t.pearson, 0.7936507937, 1e-9);
    EXPECT_EQ(t.degreesOfFreedom, 1);
    EXPECT_NEAR(t.PearsonProbability(), 0.3729984836, 1e-8);
    EXPECT_NEAR(t.likelihoodRatio, 0.8043486461, 1e-9);
    const double x2 = 0.7936507937;
    EXPECT_NEAR(t.Phi(), std::sqrt(x2 / 100), 1e-9);
    EXPECT_NEAR(t.Phi(), 0.08908708064, 1e-9);
    EXPECT_NEAR(t.CramersV(), std::sqrt(x2 / (100 * (2 - 1))), 1e-9);
    EXPECT_NEAR(t.ContingencyCoefficient(), std::sqrt(x2 / (x2 + 100)), 1e-9);
    EXPECT_NEAR(t.ContingencyCoefficient(), 0.08873565094, 1e-9);
    double pearson = 0, corrected = 0;
    int df = 0;
    c.ChiSquareIndependence(&pearson, &corrected, &df);
    EXPECT_NEAR(pearson, x2, 1e-9);
    EXPECT_NEAR(corrected, 0.4464285714, 1e-9);
    EXPECT_EQ(df, 1);
    // Row percentages of the first row: 33.33 and 66.67.
    std::vector<double> rows;
    counts.RowPercent(rows);
    EXPECT_NEAR(rows[0], 100.0 / 3, 1e-9);
    EXPECT_NEAR(rows[3], 200.0 / 3, 1e-9);
}

// The continuity correction never takes |O - E| below 0: every deviation
// of the table 1, 1 / 1, 2 is 0.2, so the corrected statistic is 0 (R:
// chisq.test(matrix(c(1,1,1,2),2))$statistic), not a sum of 0.3^2 / E.
TEST_F(ClassifierTest, ContinuityCorrectionClipsAtZero) {
    Classifier c = FromTable({{1, 1}, {1, 2}});
    double pearson = 0, corrected = -1;
    int df = 0;
    c.ChiSquareIndependence(&pearson, &corrected, &df);
    EXPECT_NEAR(pearson, 0.1388888889, 1e-9);
    EXPECT_EQ(corrected, 0);
}

// The warpbreaks data of R: tension (rows) by wool (columns) by
// breaks >= 43 (the layer). From R:
//   d <- warpbreaks; d$h <- as.integer(d$breaks >= 43)
//   t3 <- xtabs(~tension+wool+h, d); addmargins(t3); summary(t3)
//     (mutual independence: Chisq 18.54711246, df 7)
//   per layer, without its empty rows: chisq.test(s, correct=FALSE) and
//   MASS::loglm(~1+2, data=as.table(s))$lrt
//     layer 0: 0.8700890613, df 2, G2 0.885127021
//     layer 1: 0.1944444444, df 1 (row M is empty), G2 0.3348939496
//     both layers together: 0, df 2
TEST_F(ClassifierTest, WarpbreaksLayers) {
    const int breaks[] = {26, 30, 54, 25, 70, 52, 51, 26, 67, 18, 21, 29, 17, 12, 18, 35, 30, 36,
                          36, 21, 24, 18, 10, 43, 28, 15, 26, 27, 14, 29, 19, 29, 31, 41, 20, 44,
                          42, 26, 19, 16, 39, 28, 21, 39, 29, 20, 21, 24, 17, 13, 15, 15, 16, 28};
    std::vector<int> tension, wool, high;
    for (int i = 0; i < 54; ++i) {
        wool.push_back(i / 27);
        tension.push_back((i % 27) / 9);
        high.push_back(breaks[i] >= 43 ? 1 : 0);
    }
    Classifier c = FromCodes({tension, wool, high}, {3, 2, 2});
    std::vector<int64_t> table;
    c.CountTableWithMargins(table);
    auto at = [&](int t, int w, int h) { return table[t + 4 * w + 12 * h]; };
    EXPECT_EQ(at(0, 0, 0), 4);
    EXPECT_EQ(at(0, 1, 0), 8);
    EXPECT_EQ(at(3, 2, 0), 47);
    EXPECT_EQ(at(1, 2, 1), 0);
    EXPECT_EQ(at(0, 0, 1), 5);
    EXPECT_EQ(at(3, 2, 1), 7);
    EXPECT_EQ(at(2, 2, 2), 18);
    EXPECT_EQ(at(3, 2, 2), 54);

    double pearson = 0, corrected = 0;
    int df = 0;
    c.ChiSquareIndependence(&pearson, &corrected, &df);
    EXPECT_NEAR(pearson, 18.54711246, 1e-7);
    EXPECT_EQ(df, 7);

    TabulationCounts counts(c);
    const std::vector<LayerTest> layers = counts.IndependenceTests(counts.KeepLayers());
    ASSERT_EQ(layers.size(), 3u);
    const struct {
        double x2;
        int df;
        double g2;
    } expected[] = {{0.8700890613, 2, 0.885127021}, {0.1944444444, 1, 0.3348939496}, {0, 2, 0}};
    for (int l = 0; l < 3; ++l) {
        EXPECT_NEAR(layers[l].pearson, expected[l].x2, 1e-9) << l;
        EXPECT_EQ(layers[l].degreesOfFreedom, expected[l].df) << l;
        EXPECT_NEAR(layers[l].likelihoodRatio, expected[l].g2, 1e-8) << l;
    }
    EXPECT_EQ(layers[1].observations, 7);
}

// A table whose rows are one category has df 0 and no measures; a layer
// without observations has n = 0 and no positive cell.
TEST_F(ClassifierTest, DegenerateTables) {
    Classifier single = FromTable({{3, 4}});
    TabulationCounts counts(single);
    const LayerTest t = counts.IndependenceTests(counts.KeepNothing())[0];
    EXPECT_EQ(t.degreesOfFreedom, 0);
    EXPECT_TRUE(IsNA(t.Phi()));
    EXPECT_TRUE(IsNA(t.PearsonProbability()));

    Classifier layered = FromCodes({{0, 1}, {0, 1}, {0, 0}}, {2, 2, 2});
    TabulationCounts layerCounts(layered);
    const LayerTest empty = layerCounts.IndependenceTests(layerCounts.KeepLayers())[1];
    EXPECT_EQ(empty.observations, 0);
    EXPECT_EQ(empty.positiveCells, 0);
    EXPECT_TRUE(IsNA(empty.CramersV()));
}

// Expected counts conditioned on a combination without observations are NA.
TEST_F(ClassifierTest, ConditionalExpectedCounts) {
    Classifier c = FromCodes({{0, 1, 0}, {0, 1, 1}, {0, 0, 0}}, {2, 2, 2});
    std::vector<double> expected;
    c.ExpectedCounts(expected, {0, 0, 1});
    // Layer 1 holds nothing: its cells have NA.
    EXPECT_TRUE(IsNA(expected[0 + 0 * 3 + 1 * 9]));
    // Layer 0: rows 2, 1 and columns 1, 2 of 3: E(0,0) = 2 x 1 / 3.
    EXPECT_NEAR(expected[0], 2.0 / 3, 1e-12);
}

int answerCount = 0;
int answer = 6;
int FakeQuestion(const char*, const char*, int) {
    ++answerCount;
    return answer;
}

// Past the first threshold the user is asked once, past the second twice;
// No is error 999.
TEST_F(ClassifierTest, LargeTablesAreConfirmed) {
    FilePromptAccess fake;
    fake.ShowMsgDialog = FakeQuestion;
    ScopedHook<RegisterFilePromptAccess, GetFilePromptAccess> hook(fake);
    Classifier c(1);
    ASSERT_TRUE(c.AddDimensionCodes({0}, 200));
    const struct {
        int first, second, reply, questions;
        bool goesOn;
    } cases[] = {{200, 1000, 6, 0, true}, {100, 1000, 6, 1, true}, {100, 150, 6, 2, true}, {100, 1000, 7, 1, false}};
    for (const auto& k : cases) {
        answerCount = 0;
        answer = k.reply;
        EXPECT_EQ(c.ConfirmCellCount(k.first, k.second, "Frequency table"), k.goesOn);
        EXPECT_EQ(answerCount, k.questions);
        EXPECT_EQ(ErrorCode(), k.goesOn ? 0 : kErrorSilent);
        ClearError();
    }
}

}  // namespace
