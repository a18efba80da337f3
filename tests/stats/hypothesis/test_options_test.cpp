// The option records of TESTBY, TESTBTW, TESTSTAT and BDSTEST: which words
// and values they take, and which they ignore.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "stats/hypothesis/bds_test.h"
#include "stats/hypothesis/equality_tests.h"
#include "stats/hypothesis/one_sample_tests.h"

namespace {

// Adds the words in the order given, each with its "=value" part still attached, so splitting and
// recognising them is left entirely to the parser under test.
OptionList Options(const std::vector<const char*>& words) {
    OptionList list;
    for (const char* word : words) list.Add(word);
    return list;
}

// What one option list should leave in the record. The last three fields are text because the
// record keeps limits as typed: "AVG=1.5" is compared with "1.5", not with a number.
struct ByCase {
    std::vector<const char*> options;
    int means, medians, variances, keepNA, byValues, byAverage;
    const char* maxDistinct;
    const char* minAverage;
    const char* maxBins;
};

TEST(EqualityTestOptions, ParseByClassification) {
    ClearError();
    // The first row holds the defaults and the others depart from it. A value changes what a
    // letter means: plain "VAR" selects the variance test, while "V=20" sets maxDistinct to "20",
    // even beside "NOV", which clears byValues. A rejected value leaves the default standing, so
    // "BINS=-2" still gives "5".
    const ByCase cases[] = {
        {{}, 1, 0, 0, 0, 1, 1, "100", "2", "5"},
        {{"VAR", "MED"}, 0, 1, 0, 0, 1, 1, "100", "2", "5"},  // medians come before variances
        {{"MEDIAN", "KEEPNA"}, 0, 1, 0, 1, 1, 1, "100", "2", "5"},
        {{"K", "D"}, 1, 0, 0, 0, 1, 1, "100", "2", "5"},
        {{"V=0", "B=3", "NOV", "NOA"}, 1, 0, 0, 0, 0, 0, "100", "2", "3"},  // 0 is not a positive integer
        {{"VAL=500", "AVG=1.5", "BINS=-2"}, 1, 0, 0, 0, 1, 1, "500", "1.5", "5"},
        {{"NOV", "V=20"}, 1, 0, 0, 0, 1, 1, "20", "2", "5"},
        {{"UNKNOWN", "A="}, 1, 0, 0, 0, 1, 1, "100", "2", "5"},
    };
    for (const ByCase& c : cases) {
        const OptionList list = Options(c.options);
        EqualityTestOptions record;
        // The row without options passes a null list, so the defaults must be in place without any
        // list to read.
        record.ParseByClassification(vstring("G"), c.options.empty() ? nullptr : &list);
        const std::string where = c.options.empty() ? "(none)" : c.options[0];
        EXPECT_EQ(record.testMeans, c.means) << where;
        EXPECT_EQ(record.testMedians, c.medians) << where;
        EXPECT_EQ(record.testVariances, c.variances) << where;
        EXPECT_EQ(record.keepNA, c.keepNA) << where;
        EXPECT_EQ(record.binByValues, c.byValues) << where;
        EXPECT_EQ(record.binByAverage, c.byAverage) << where;
        EXPECT_EQ(record.maxDistinct, c.maxDistinct) << where;
        EXPECT_EQ(record.minAverage, c.minAverage) << where;
        EXPECT_EQ(record.maxBins, c.maxBins) << where;
        // Words that were ignored do not make the record invalid; with the name "G" given, every
        // row passes.
        EXPECT_TRUE(record.Validate(true)) << where;
    }
    // An empty classifier name fails validation even though the default means test is selected.
    // The check at the end of the test shows that this refusal leaves no error pending.
    EqualityTestOptions empty;
    empty.ParseByClassification(vstring(""), nullptr);
    EXPECT_FALSE(empty.Validate(true));
    // Naming a test switches off the default one, so "VAR" alone clears testMeans. This form takes
    // no classifier name, and Validate(false) accepts the record without one.
    EqualityTestOptions between;
    const OptionList common = Options({"VAR", "C"});
    between.ParseBetween(&common);
    EXPECT_TRUE(between.testVariances && between.commonSample && !between.testMeans);
    EXPECT_TRUE(between.Validate(false));
    EXPECT_FALSE(ErrorPending());
}

// The flags are the answers of the Has methods. In these rows valid is true exactly when a mean,
// variance or median is present; a standard deviation appears only beside a mean.
struct StatCase {
    std::vector<const char*> options;
    bool mean, stdDev, variance, median, valid;
};

TEST(HypothesisTestOptions, ParseAndValidate) {
    ClearError();
    const StatCase cases[] = {
        {{"MEAN=0"}, true, false, false, false, true},
        {{"MEAN=0", "STD=2"}, true, true, false, false, true},
        {{"MEAN=0", "STD=-1"}, true, false, false, false, true},  // a non-positive s.d. is not taken
        {{"VAR=0"}, false, false, false, false, false},            // no test at all
        {{"VARIANCE=1", "MEDIAN=3"}, false, false, true, true, true},
        {{"MED=0", "MEAN"}, false, false, false, true, true},      // a word without "=" is ignored
        {{}, false, false, false, false, false},
    };
    for (const StatCase& c : cases) {
        // Here the row without options passes an empty list, not a null one.
        const OptionList list = Options(c.options);
        HypothesisTestOptions record;
        record.Parse(&list);
        const std::string where = c.options.empty() ? "(none)" : c.options[0];
        EXPECT_EQ(record.HasMean(), c.mean) << where;
        EXPECT_EQ(record.HasStdDev(), c.stdDev) << where;
        EXPECT_EQ(record.HasVariance(), c.variance) << where;
        EXPECT_EQ(record.HasMedian(), c.median) << where;
        EXPECT_EQ(record.Validate(), c.valid) << where;
    }
    // The rows that fail validation report it through the return value alone.
    EXPECT_FALSE(ErrorPending());
}

TEST(BDSOptions, DefaultsAndLetters) {
    ClearError();
    // Default repetitions depend on the sample size and fall as it grows: 150 observations give
    // "5000", 499 give "2500". The neighbouring sizes 999 and 1000 pin one point where the default
    // changes.
    const struct {
        int n;
        const char* repetitions;
    } defaults[] = {{99, "10000"}, {150, "5000"}, {499, "2500"}, {999, "1000"}, {1000, ""}};
    for (const auto& d : defaults) {
        BDSOptions record;
        record.Init(d.n, nullptr);
        EXPECT_EQ(record.repetitions, d.repetitions) << d.n;
        EXPECT_EQ(record.method, kBDSFractionOfPairs);
        // Bootstrapping stays off by default, although the repetitions text is already filled in
        // for most of these sizes.
        EXPECT_EQ(record.bootstrap, 0);
    }
    // "B=200" does two things: it turns the bootstrap on and replaces the "5000" that 150
    // observations would otherwise give.
    const OptionList typed = Options({"M=V", "E=0.5", "D=4", "B=200", "O=ZV"});
    BDSOptions record;
    record.Init(150, &typed);
    EXPECT_EQ(record.method, kBDSFixedValue);
    EXPECT_EQ(record.epsilon, "0.5");
    EXPECT_EQ(record.dimension, "4");
    EXPECT_EQ(record.bootstrap, 1);
    EXPECT_EQ(record.repetitions, "200");
    EXPECT_EQ(record.outputName, "ZV");
    // The same record is initialised again, so Init must restore defaults over earlier values:
    // repetitions go from "200" back to "5000" and the method from the fixed value back to the
    // fraction of pairs. A bare "B" turns the bootstrap on and keeps the default count.
    const OptionList plain = Options({"B", "METHOD=X"});
    record.Init(150, &plain);
    EXPECT_EQ(record.bootstrap, 1);
    EXPECT_EQ(record.repetitions, "5000");
    EXPECT_EQ(record.method, kBDSFractionOfPairs);  // an unknown method keeps the default
}

}  // namespace
