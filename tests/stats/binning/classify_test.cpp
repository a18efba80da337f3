// CLASSIFY's option record (parsing, validation, the text written back) and
// the classification of values by its four methods, with the automatic grid
// ends over data of either sign; value lists in their three orders.
#include "stats/binning/classify.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_objects.h"
#include "stats/binning/classify_options.h"
#include "stats/binning/value_list.h"
#include "stats/view_tables.h"
#include "support/test_page.h"

namespace {

// Items are added in the order given, so a case row reads like the options a user would type.
OptionList Options(const std::vector<const char*>& items) {
    OptionList list;
    for (const char* item : items) list.Add(item);
    return list;
}

// Allocate takes a 64-bit length while the element index is an int, hence the two casts; the
// helper suits only columns whose length fits an int.
RealVector Column(const std::vector<double>& values) {
    RealVector v;
    v.Allocate(static_cast<int64_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) v[static_cast<int>(i)] = values[i];
    return v;
}

std::vector<double> Values(const RealVector& v) {
    std::vector<double> out;
    for (int i = 0; i < v.length; ++i) out.push_back(v[i]);
    return out;
}

// The text pointer is tested for null because building a std::string from a null pointer is
// undefined; an error without detail then compares as empty text.
std::string Detail() { return CurrentError().detail.c_str() ? CurrentError().detail.c_str() : ""; }

class ClassifyTest : public ::testing::Test {
protected:
    // The current error lives outside the fixture, so one left pending here would make a later
    // test's ErrorPending check fail.
    void TearDown() override { ClearError(); }
};

// The text written back is rebuilt from the record, not copied from the input. Words come back in
// lower case while the names are held in upper case, and method=step disappears. Row four loses
// keepna and row six loses rangeerror. Without an "@" the names derive from the series, X giving
// X_CT and X_MP; a single name after it leaves the value map empty, and a bare "@" after a start
// value empties both.
TEST_F(ClassifyTest, OptionsAndArgumentsAreReadAndWrittenBack) {
    const struct {
        std::vector<const char*> options;
        const char* arguments;
        const char* optionText;
        const char* argumentText;
        const char* output;
        const char* valueMap;
    } cases[] = {
        {{"method=limits"}, "5 1 3 @ xc xm", "method=limits", "5 1 3 @ xc xm", "XC", "XM"},
        {{}, "4", "", "4 @ x_ct x_mp", "X_CT", "X_MP"},
        {{}, "4 @ AB", "", "4 @ ab", "AB", ""},
        {{"METHOD=BINS", "RIGHTCLOSED", "rangeerror", "encode=mid", "keepna"}, "4 1.5 @", "method=bins, rightclosed, rangeerror, encode=mid",
         "4 1.5 @ ", "", ""},
        // A lone "@" ends the grid part: start and end stay automatic.
        {{"method=bins"}, "4 @ out", "method=bins", "4 @ out", "OUT", ""},
        {{"method=quants", "q=T", "rangeerror", "keepna"}, "10", "method=quants, q=t, keepna", "10 @ x_ct x_mp",
         "X_CT", "X_MP"},
        {{"method=step"}, "2 na 10", "", "2 na 10 @ x_ct x_mp", "X_CT", "X_MP"},
    };
    for (const auto& c : cases) {
        ClassifyOptTrans record("X");
        // Parse takes a pointer, so the list needs a named variable that outlives the call.
        const OptionList options = Options(c.options);
        record.Parse(&options, c.arguments);
        EXPECT_EQ(record.OptionText(), c.optionText) << c.arguments;
        EXPECT_EQ(record.ArgumentText(), c.argumentText) << c.arguments;
        EXPECT_EQ(record.outputName, c.output) << c.arguments;
        EXPECT_EQ(record.valueMapName, c.valueMap) << c.arguments;
    }
}

// The detail tells which check refused the record. "1 5 5" passes start and end separately and
// fails only as a pair, so its detail names both. "(1/0)" is refused as a step size like 0 is, and
// a bare "@" asks for an output series without naming one.
TEST_F(ClassifyTest, ValidationNamesTheFirstFailingField) {
    const struct {
        std::vector<const char*> options;
        const char* arguments;
        const char* detail;
    } cases[] = {
        {{"method=limits"}, "", "for bin limits."},
        {{}, "0", "for grid stepsize."},
        {{}, "(1/0)", "for grid stepsize."},
        {{"method=bins"}, "-2", "for number of categories."},
        {{"method=quants"}, "1", "for number of quantiles."},
        {{}, "1 nonsense(", "for grid start value."},
        {{}, "1 0 q?", "for grid end value."},
        {{}, "1 5 5", "for grid start or end value."},
        {{}, "1 @", "for output series."},
    };
    for (const auto& c : cases) {
        ClassifyOptTrans record("X");
        // Filled in before Validate so that the refusal comes from the field under test and not
        // from a blank sample.
        record.sampleText = "1 10";
        const OptionList options = Options(c.options);
        record.Parse(&options, c.arguments);
        EXPECT_EQ(record.Validate(true), 0) << c.arguments;
        EXPECT_EQ(ErrorCode(), kErrorIllegalSpecification) << c.arguments;
        EXPECT_EQ(Detail(), c.detail) << c.arguments;
        // Without this, a row that raised no error could pass on the code left by the row before.
        ClearError();
    }
    // A list of limits longer than the record holds is refused, not cut.
    ClassifyOptTrans record("X");
    record.sampleText = "1 10";
    const OptionList limits = Options({"method=limits"});
    // A text of exactly kLargestLimitsText characters is already too long, so the longest accepted
    // list is shorter than the constant.
    record.Parse(&limits, std::string(kLargestLimitsText, '1'));
    EXPECT_EQ(record.Validate(true), 0);
    EXPECT_EQ(ErrorCode(), kErrorIllegalSpecification);
}

// Runs parsing and classification without the Validate step, so errors seen by these tests come
// from ClassifySeriesValues or what it is given. The page stays in the fixture after Classify
// returns.
class ClassifyValuesTest : public ClassifyTest {
protected:
    // Classifies the values over a page of their length.
    std::vector<double> Classify(const std::vector<const char*>& options, const char* arguments,
                                 const std::vector<double>& data, std::vector<std::string>& labels) {
        // Assignment alone would construct the new page before destroying the old one, and the old
        // page's teardown would then run after the new page's setup.
        page_.reset();
        page_ = std::make_unique<TestPage>(static_cast<int>(data.size()));
        ClassifyOptTrans record("X");
        const OptionList list = Options(options);
        record.Parse(&list, arguments);
        // Taken after the page is made, since it copies whatever sample is current at this point;
        // the unique_ptr frees the copy.
        std::unique_ptr<sample> range(CopyOfCurrentSample());
        RealVector source = Column(data), output;
        // The output gets the source's length before the call, one class per observation.
        output.Allocate(source.length);
        // Failure returns an empty vector and leaves the error pending for the caller to inspect.
        // The tests pass non-empty data, so an empty result cannot be mistaken for success.
        if (!range || !ClassifySeriesValues(record, source, *range, output, labels)) return {};
        return Values(output);
    }
    std::unique_ptr<TestPage> page_;
};

// The ends lie 5% outside the data: 10 x 0.95 = 9.5 and 20 x 1.05 = 21, so a bin is 11.5 / 4 =
// 2.875 wide. The widening keeps the maximum 20 inside the last left-closed bin, [18.125, 21).
// Class numbers start at 1.
TEST_F(ClassifyValuesTest, BinCountOfPositiveDataStartsAtNinetyFivePercentOfTheMinimum) {
    std::vector<double> data;
    for (int v = 10; v <= 20; ++v) data.push_back(v);
    std::vector<std::string> labels;
    const std::vector<double> classes = Classify({"method=bins"}, "4", data, labels);
    ASSERT_FALSE(ErrorPending()) << Detail();
    // start 9.5, end 21, step 2.875.
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0], "[9.5, 12.375)");
    EXPECT_EQ(labels[3], "[18.125, 21)");
    EXPECT_EQ(classes.front(), 1);
    EXPECT_EQ(classes.back(), 4);
}

// For -8 to -2 the ends are -8 - 0.4 = -8.4 and -2 + 0.1 = -1.9, giving a step of 6.5 / 4 = 1.625.
// Scaling a negative minimum by 0.95 would move it inwards and lose the value. For -3 to 0 the
// upper end has no size of its own, so it takes 5% of the range 3, which is 0.15.
TEST_F(ClassifyValuesTest, AutomaticEndsEncloseNegativeDataAndZero) {
    // Each end 5% of its value's size outwards, or 5% of the range at 0;
    // four bins of (end - start) / 4.
    const struct {
        std::vector<const char*> options;
        std::vector<double> data;
        const char* firstLabel;
        const char* lastLabel;
    } cases[] = {
        {{"method=bins"}, {-10, -3, 0, 4, 10}, "[-10.5, -5.25)", "[5.25, 10.5)"},
        {{"method=bins"}, {-8, -7, -2}, "[-8.4, -6.775)", "[-3.525, -1.9)"},
        // A right-closed grid must open below a minimum of 0.
        {{"method=bins", "rightclosed"}, {0, 5, 10}, "(-0.5, 2.25]", "(7.75, 10.5]"},
        {{"method=bins"}, {-3, 0}, "[-3.15, -2.325)", "[-0.675, 0.15)"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> labels;
        const std::vector<double> classes = Classify(c.options, "4", c.data, labels);
        ASSERT_FALSE(ErrorPending()) << c.firstLabel << ": " << ErrorCode() << " " << Detail();
        ASSERT_EQ(classes.size(), c.data.size());
        // A missing class would mean that the grid left the value outside.
        for (size_t i = 0; i < classes.size(); ++i) EXPECT_FALSE(std::isnan(classes[i])) << c.data[i];
        EXPECT_EQ(labels.front(), c.firstLabel);
        EXPECT_EQ(labels.back(), c.lastLabel);
    }
}

// With 99 valid values the ranks are 99p + 1/2: 25.25, 50 and 74.75. Rank 50 is the value 51
// because 41 is absent, and rank 74.75 lies between 75 and 76, at 75.75.
TEST_F(ClassifyValuesTest, QuantileClassesHoldTheTopValueInTheLastClass) {
    // 1..100 without 41: x <- (1:100)[-41]; quantile(x, 1:3/4, type=5) gives
    // 25.25 51 75.75 (R 4.2); cut(x, c(-Inf, those, Inf), right=FALSE) puts
    // 100 in the last class.
    std::vector<double> data;
    for (int v = 1; v <= 100; ++v) data.push_back(v);
    // Index 40 holds the value 41, which becomes the missing observation.
    data[40] = NA;
    std::vector<std::string> labels;
    const std::vector<double> classes = Classify({"method=quants", "keepna"}, "4", data, labels);
    ASSERT_FALSE(ErrorPending()) << Detail();
    // With keepna the label "NA" comes first and missing values get class 0, so a class number
    // indexes its own label. In the bin count test above, without keepna, class 1 belongs to
    // labels[0].
    EXPECT_EQ(labels, (std::vector<std::string>{"NA", "< 25.25", "[25.25, 51)", "[51, 75.75)", ">= 75.75"}));
    EXPECT_EQ(classes[40], 0);
    EXPECT_EQ(classes[0], 1);
    EXPECT_EQ(classes[99], 4);
}

TEST_F(ClassifyValuesTest, OpenEndedLimitBinsHaveNoMidpoint) {
    // Limits 1 3 5 make the bins < 1, [1, 3), [3, 5), >= 5 (or their
    // right-closed forms); the two open-ended ones have no midpoint.
    const std::vector<double> data = {0, 1, 2, 3, 4, 5, 6, NA};
    // encode=mid returns the bin's midpoint in place of its number. The value 1 lies in [1, 3) and
    // gives 2, but right-closed it falls in the open-ended lowest bin and gives NA. The value 5
    // goes the other way: NA at first, then 4 from (3, 5].
    const struct {
        std::vector<const char*> options;
        std::vector<double> expected;
    } cases[] = {
        {{"method=limits", "encode=mid"}, {NA, 2, 2, 4, 4, NA, NA, NA}},
        {{"method=limits", "encode=mid", "rightclosed"}, {NA, NA, 2, 2, 4, 4, NA, NA}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> labels;
        // The limits are given unsorted, and the expected bins hold only if they are put in order
        // first.
        const std::vector<double> classes = Classify(c.options, "5 1 3", data, labels);
        ASSERT_FALSE(ErrorPending()) << Detail();
        ASSERT_EQ(classes.size(), c.expected.size());
        for (size_t i = 0; i < classes.size(); ++i) {
            // NA does not compare equal to itself, so expected missing values need a test of their
            // own.
            if (IsNA(c.expected[i])) EXPECT_TRUE(IsNA(classes[i])) << c.options.size() << " at " << data[i];
            else EXPECT_EQ(classes[i], c.expected[i]) << c.options.size() << " at " << data[i];
        }
    }
}

// The step case asks for 100 / 1e-5, ten million classes, from three observations: the limit
// applies to the classes requested, not to those holding data.
TEST_F(ClassifyValuesTest, ErrorsOfTheMethods) {
    std::vector<std::string> labels;
    // Counts past 32 bits, and class counts a value map could not hold.
    const struct {
        std::vector<const char*> options;
        const char* arguments;
    } tooMany[] = {{{"method=quants"}, "3000000000"}, {{"method=bins"}, "2000000"}, {{}, "1e-5 0 100"}};
    for (const auto& c : tooMany) {
        EXPECT_TRUE(Classify(c.options, c.arguments, {1, 2, 3}, labels).empty()) << c.arguments;
        EXPECT_EQ(ErrorCode(), kErrorTooManyCategories) << c.arguments;
        ClearError();
    }
    // With only missing values there is no minimum or maximum to derive the automatic ends from.
    Classify({"method=bins"}, "4", {NA, NA}, labels);
    EXPECT_EQ(ErrorCode(), kErrorMissingValue);
    EXPECT_EQ(Detail(), "in grid specification");
}

// Order 1 sorts upwards, -1 downwards, and 0 keeps the list as written. An empty text succeeds
// with no values, reading stops at "@", and "(1 + 1) -4" is two items, 2 and -4, because the
// parentheses hold the sum together.
TEST_F(ClassifyTest, ValueListsInListAndSortedOrder) {
    TestPage page(5);
    const struct {
        const char* text;
        int order;
        std::vector<double> values;
    } cases[] = {
        {"3 1 2", 1, {1, 2, 3}}, {"3 1 2", -1, {3, 2, 1}}, {"3 1 2", 0, {3, 1, 2}},
        {"", 0, {}},             {"1 2 @ 3", 0, {1, 2}},  {"(1 + 1) -4", 1, {-4, 2}},
    };
    for (const auto& c : cases) {
        RealVector out;
        ASSERT_TRUE(ParseValueList(out, c.text, "for limit values", c.order)) << c.text;
        EXPECT_EQ(Values(out), c.values) << c.text;
    }
    auto* matrix = new Matrix(2, 2);
    matrix->Rename("M", 1, 1);
    // The matrix must be on the page before parsing, since the list refers to it by name; "m"
    // finds "M", so case does not matter.
    page->AddObject(matrix);
    // Column-major storage 1, 3, 2, 4 reads row by row as 1, 2, 3, 4.
    const double stored[] = {1, 3, 2, 4};
    for (int i = 0; i < 4; ++i) matrix->Data()[i] = stored[i];
    RealVector out;
    // The matrix is expanded in place, and the 0 after it becomes the fifth value.
    ASSERT_TRUE(ParseValueList(out, "m 0", "for limit values", 0));
    EXPECT_EQ(Values(out), (std::vector<double>{1, 2, 3, 4, 0}));
    auto* made = new series("S", 1, 1, kSeriesStored);
    page->AddObject(made);
    // A series is refused although the name exists on the page, and the valid 1 before it does not
    // save the list. The detail joins the caller's phrase with the offending name in upper case.
    EXPECT_FALSE(ParseValueList(out, "1 s", "for limit values", 0));
    EXPECT_EQ(ErrorCode(), kErrorIllegalSpecification);
    EXPECT_EQ(Detail(), "for limit values: 'S' is not a number, nor is it a matrix, vector, or scalar in the workfile");
}

}  // namespace
