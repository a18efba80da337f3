// Layers bound to data matrices over samples, and layers given a new sample.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/samples/sample.h"
#include "graph/graph.h"
#include "matrix/objects/matrix_objects.h"
#include "support/test_page.h"

namespace {

// The values of series n of the layer over its range, NA where excluded.
std::vector<double> SeriesValues(GraphLayer* layer, int n) {
    // The length comes from the sample's flags, one per position of the range, so excluded
    // observations also get an entry and the later values keep their places.
    std::vector<double> values;
    for (size_t k = 0; k < layer->sample.included.size(); ++k)
        values.push_back(layer->series[static_cast<size_t>(n)]->GetExactValue(static_cast<int32_t>(k)));
    return values;
}

// NA is checked with IsNA, apart from the exact comparison of ordinary values. The size check
// guards the indexing, but a fatal failure here only leaves this helper; the calling test goes on.
void ExpectValues(const std::vector<double>& got, const std::vector<double>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t k = 0; k < want.size(); ++k) {
        if (IsNA(want[k])) {
            EXPECT_TRUE(IsNA(got[k])) << what << " at " << k;
        } else {
            EXPECT_EQ(got[k], want[k]) << what << " at " << k;
        }
    }
}

class LayerDataTest : public ::testing::Test {
protected:
    // A pending error stops SetData from binding anything, so one left behind by a test would make
    // the next one fail.
    void TearDown() override { ClearError(); }
};

TEST_F(LayerDataTest, TheRowsOfAMatrixAreTheSeries) {
    // 3 rows of 4 columns: element (row i, column j) is 10 i + j.
    Matrix matrix(4, 3);
    // Both the constructor and ElementAt take the column before the row. Row 2, column 3 is
    // therefore ElementAt(3, 2) and holds 23.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) *matrix.ElementAt(j, i) = 10 * i + j;
    const std::vector<std::string> given{"GDP", "CPI", "M2"};
    // Without names the rows are called R1, R2 and so on; given names are used in row order.
    struct Case {
        const std::vector<std::string>* names;
        std::vector<std::string> want;
    } cases[] = {{nullptr, {"R1", "R2", "R3"}}, {&given, {"GDP", "CPI", "M2"}}};
    for (const Case& c : cases) {
        Graph graph(nullptr);
        GraphLayer* layer = graph.AddLayer(kLayerLine, 0, 32000);
        layer->SetData(&matrix, nullptr, c.names, -1);
        ASSERT_FALSE(ErrorPending());
        ASSERT_EQ(layer->SeriesCount(), 3);
        // No sample was passed, so each of the four columns counts as an included observation.
        EXPECT_EQ(layer->sample.included, std::vector<uint8_t>(4, 1));
        EXPECT_EQ(layer->lineCount, 3);
        EXPECT_EQ(graph.SeriesTotal(), 3);
        for (int i = 0; i < 3; ++i) {
            ExpectValues(SeriesValues(layer, i), {10.0 * i, 10.0 * i + 1, 10.0 * i + 2, 10.0 * i + 3}, "row");
            EXPECT_EQ(graph.GetElement(i)->name, c.want[static_cast<size_t>(i)]);
        }
    }
}

TEST_F(LayerDataTest, ASymmetricMatrixIsBoundAsItsFullSquare) {
    TriangularMatrix symmetric(3);
    // The rows of the triangle are 1, then 4 5, then 7 8 9. Only these are stored, so the rest of
    // the square has to be read by swapping row and column.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j <= i; ++j) *symmetric.At(i, j) = 1 + 3 * i + j;  // the lower triangle
    Graph graph(nullptr);
    GraphLayer* layer = graph.AddLayer(kLayerLine, 0, 32000);
    layer->SetData(&symmetric, nullptr, nullptr, -1);
    ASSERT_FALSE(ErrorPending());
    ASSERT_EQ(layer->SeriesCount(), 3);
    // Row 0 of the square reads the first column of the triangle.
    ExpectValues(SeriesValues(layer, 0), {1, 4, 7}, "row 0");
    // The last row lies wholly within the stored triangle, so it needs no mirroring.
    ExpectValues(SeriesValues(layer, 2), {7, 8, 9}, "row 2");
}

TEST_F(LayerDataTest, RowsBeyondTheLimitAreRefusedAloud) {
    // 301 rows are one more than a layer takes. The layer keeps as many as the limit allows and
    // also raises an error whose text names the limit.
    Matrix matrix(2, 301);
    Graph graph(nullptr);
    GraphLayer* layer = graph.AddLayer(kLayerLine, 0, 32000);
    layer->SetMatrixData(&matrix, vsample(2));
    EXPECT_EQ(layer->SeriesCount(), kMaxLayerSeries);
    EXPECT_TRUE(ErrorPending());
    EXPECT_NE(std::string(CurrentError().subject.c_str()).find("300 series"), std::string::npos);
}

TEST_F(LayerDataTest, NothingIsBoundWhileAnErrorIsPending) {
    Matrix matrix(3, 2);
    Graph graph(nullptr);
    GraphLayer* layer = graph.AddLayer(kLayerLine, 0, 32000);
    // The error is set by hand before an ordinary matrix is bound, so the empty layer below is due
    // to the pending error alone.
    SetError(kErrorMessageInSubject);
    layer->SetData(&matrix, nullptr, nullptr, -1);
    EXPECT_EQ(layer->SeriesCount(), 0);
    EXPECT_TRUE(layer->sample.included.empty());
}

// A quarterly page of 8 observations from 2000Q1 with 2000Q3 left out of
// the sample: the matrix holds the 7 included observations in order.
class SampledLayerTest : public LayerDataTest {
protected:
    void SetUp() override {
        // The text is two pairs of dates, 2000Q1 to 2000Q2 and 2000Q4 to 2001Q4, which give 2 + 5
        // = 7 observations. The sample must be set before SetData, which uses it to place the
        // matrix's columns.
        page_->pageSample->SetFromText("2000Q1 2000Q2 2000Q4 2001Q4", 0, false);
        ASSERT_FALSE(ErrorPending());
        for (int j = 0; j < 7; ++j) *matrix_.ElementAt(j, 0) = j + 1;
        layer_ = graph_.AddLayer(kLayerLine, 0, 32000);
        layer_->SetData(&matrix_, page_->pageSample, nullptr, -1);
        ASSERT_FALSE(ErrorPending());
    }

    // Members are destroyed in reverse order, so the page and the matrix outlive the graph whose
    // layer was bound to them.
    TestPage page_{kFrequencyQuarterly, "2000Q1", 8};
    Matrix matrix_{7, 1};
    Graph graph_{nullptr};
    GraphLayer* layer_ = nullptr;
};

TEST_F(SampledLayerTest, TheDataSampleGivesTheRangeAndItsDates) {
    // The range covers all eight quarters, with a 0 flag at 2000Q3. The matrix has no column for
    // that quarter, so its third value, 3, belongs to 2000Q4.
    EXPECT_EQ(layer_->sample.included, (std::vector<uint8_t>{1, 1, 0, 1, 1, 1, 1, 1}));
    ExpectValues(SeriesValues(layer_, 0), {1, 2, NA, 3, 4, 5, 6, 7}, "bound");
    ASSERT_NE(layer_->dateRange, nullptr);
    EXPECT_EQ(layer_->dateRange->frequency, kFrequencyQuarterly);
    EXPECT_EQ(layer_->dateRange->count, 8);
    EXPECT_EQ(layer_->frequency, kFrequencyQuarterly);
    EXPECT_EQ(std::string(layer_->dateRange->FormatObsLabel(0).c_str()), "2000Q1");
}

TEST_F(SampledLayerTest, ANewSampleKeepsTheValuesItShares) {
    // 2000Q2 to 2001Q2, every observation included: 2000Q3 was never
    // loaded and is NA; the rest keep their values.
    sample narrower(*page_->pageSample);
    // This works on a copy, so the page's own sample keeps its gap at 2000Q3.
    narrower.SetFromText("2000Q2 2001Q2", 0, false);
    ASSERT_FALSE(ErrorPending());
    // The common sample is computed before the change, and the check on measured below expects 0
    // once the new sample is set.
    graph_.ComputeCommonSample();
    layer_->SetSample(narrower);
    EXPECT_EQ(layer_->sample.included, std::vector<uint8_t>(5, 1));
    ExpectValues(SeriesValues(layer_, 0), {2, NA, 3, 4, 5}, "narrowed");
    EXPECT_EQ(std::string(layer_->dateRange->FormatObsLabel(0).c_str()), "2000Q2");
    EXPECT_EQ(graph_.measured, 0);
    // A second sample maps through the one before.
    sample wider(*page_->pageSample);
    // The values come from the narrowed layer, not from the matrix. 2000Q1, 2001Q3 and 2001Q4 fell
    // outside the narrower range, so their 1, 6 and 7 do not come back and read as NA.
    wider.SetFromText("2000Q1 2001Q4", 0, false);
    layer_->SetSample(wider);
    ExpectValues(SeriesValues(layer_, 0), {NA, 2, NA, 3, 4, 5, NA, NA}, "widened");
}

}  // namespace
