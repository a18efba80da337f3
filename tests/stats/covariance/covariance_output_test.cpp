// The label catalogue of the covariance statistics, the list layout's rows
// and the refusal of saved names that would coincide.
#include "stats/covariance/covariance_output.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "output/table/dense_table.h"
#include "stats/covariance/covariance_engine.h"
#include "stats/covariance/covariance_spec.h"
#include "stats/covariance/covariance_statistics.h"

namespace {

class CovarianceOutputTest : public ::testing::Test {
protected:
    void TearDown() override { ClearError(); }

    // Three variables over five rows, computed for the mask.
    void Compute(uint32_t mask) {
        data.observationCount = 5;
        data.analysis = {{1, 2, 3, 4, 6}, {2, 1, 4, 3, 5}, {5, 3, 4, 1, 2}};
        ASSERT_TRUE(data.Prepare({0, 1, 2, 3, 4}));
        ASSERT_TRUE(data.Compute(mask, false, results, false));
    }

    CovarDataSet data;
    CovarResults results;
};

TEST_F(CovarianceOutputTest, LabelCatalogue) {
    Compute(kCovarCovariance | kCovarProbability | kCovarRankProbability);
    const struct {
        int position, style;
        bool partial, uncentered;
        const char* label;
    } cases[] = {
        {0, kCovarLabelTitle, true, true, "Uncentered Partial Covariance"},
        {0, kCovarLabelObject, false, false, "COV"},
        {1, kCovarLabelTitle, true, false, "Probability Partial H0: Pearson |t| = 0"},
        {1, kCovarLabelShort, false, false, "Probability"},
        {5, kCovarLabelTitle, false, false, "<statistic not found>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(CovarianceStatisticLabel(results, c.position, c.style, c.partial, c.uncentered), c.label);
    }
    EXPECT_EQ(CovarianceStatisticLabel(results, 0, 4, false, false), "");
    EXPECT_EQ(ErrorCode(), kErrorInternal);
}

// The list layout of three variables has the six pairs (1,1), (2,1),
// (2,2), (3,1), (3,2), (3,3) between its rules.
TEST_F(CovarianceOutputTest, ListLayoutHasOneRowPerPair) {
    Compute(kCovarCorrelation);
    OptionList options;
    options.Add("outfmt=list");
    CovarMultiSpecTran spec("cor", &options);
    std::unique_ptr<ActiveDenseTable> table(BuildCovarianceTable(results, spec, {"A", "B", "C"}, nullptr));
    ASSERT_TRUE(table);
    std::vector<std::string> pairs;
    for (int row = 0; row < table->GetRowCount(); ++row) {
        const vstring* first = table->GetCellText(0, row, 0);
        const vstring* second = table->GetCellText(1, row, 0);
        if (first && second && !second->Trimmed().IsEmpty())
            pairs.push_back(std::string(first->c_str()) + second->c_str());
    }
    EXPECT_EQ(pairs, (std::vector<std::string>{"A A ", "B A ", "B B ", "C A ", "C B ", "C C "}));
}

// A basename whose names would coincide once cut to 24 characters is
// refused before any object is stored.
TEST_F(CovarianceOutputTest, CoincidingSavedNamesAreRefused) {
    Compute(kCovarCovariance | kCovarCorrelation);
    CovarMultiSpecTran spec("cov corr", nullptr);
    spec.basename = "ABCDEFGHIJKLMNOPQRSTUVWX";
    EXPECT_FALSE(SaveCovarianceResults(results, spec));
    EXPECT_EQ(ErrorCode(), kErrorIllegalSpecification);
}

}  // namespace
