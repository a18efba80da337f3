// The classifier dimensions of the views by classification: a numeric
// classifier of many values goes into tidy ranges, and a typed bin count
// far past the data (B=2000000000) stays bounded instead of allocating its
// edges.
#include "stats/binning/classifier_series.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "stats/classifier.h"
#include "stats/view_tables.h"
#include "support/test_page.h"

namespace {

TEST(ClassifierSeriesTest, BinnedClassifiersKeepABoundedNumberOfRanges) {
    TestPage page(40);
    auto* x = new series("X", 1, 1, kSeriesStored);
    for (int t = 0; t < 40; ++t) x->SetValue(t, t * 0.37);
    page->AddObject(x);
    std::vector<series*> classifiers;
    ASSERT_TRUE(ReadClassifierSeries("x", classifiers));
    ASSERT_EQ(classifiers.size(), 1u);
    const struct {
        int maxBins;
        int categories;  // the data ranges, 0 .. 14.43, after empty ones go
    } cases[] = {{5, 3}, {2000000000, 40}};
    for (const auto& c : cases) {
        std::unique_ptr<sample> range(CopyOfCurrentSample());
        ASSERT_TRUE(range);
        LabelledClassifier classifier(*range);
        ClassifierBinning binning;
        binning.maxBins = c.maxBins;
        std::string title;
        ASSERT_TRUE(AddClassifierDimensions(classifier, classifiers, binning, &title)) << ErrorCode();
        classifier.DropMissingCategories();
        classifier.DropEmptyCategories();
        EXPECT_EQ(title, "X");
        EXPECT_EQ(classifier.CategoryCount(0), c.categories) << c.maxBins;
    }
    ClearError();
}

}  // namespace
