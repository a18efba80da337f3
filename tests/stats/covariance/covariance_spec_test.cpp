// The option records of the covariance analysis: arguments and options as
// typed, the statistic codes they give, validation errors and printing.
#include "stats/covariance/covariance_spec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "stats/covariance/covariance_statistics.h"

namespace {

// Turns typed arguments and option words into option records and compares the parsed fields,
// statistic codes, status texts and printed options with tables of expected values. Each table
// case builds an option list first, then a record from the arguments and the list's address, and
// only then queries the record. The current error is state shared by all cases: parsing must leave
// it unset, validation may raise it, and it has to be cleared before the next case checks it.
OptionList Options(const std::vector<const char*>& words) {
    OptionList list;
    for (const char* word : words) list.Add(word);
    return list;
}

class CovarianceSpecTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early, so a pending error cannot leak into the next
    // test.
    void TearDown() override { ClearError(); }
};

// Cases are filled by position, so a field added in the middle shifts the values of every row.
struct MultiCase {
    const char* arguments;
    std::vector<const char*> options;
    uint32_t code;       // GetStatisticCode
    // Counts output items, not the constants in the code: "ucov" combines two constants but is one
    // output.
    int outputs;         // CountOutputs
    int layout;
    // 0 only for "pairwise" without @partial; the @Partial case also passes "pairwise" and still
    // expects 1.
    int balanced;
    // 0 without a weight series. With wgt=w and no method, or wgtmethod=none, the result is
    // kCovarWeightScaledStdDev.
    int weighting;
    const char* conditioning;
};

// Keywords act in sequence: in "cov nocov corr" the second word takes covariance out again.
// Repeats merge, so "cor corr" is one statistic and keeps the sheet layout, which a single
// statistic gets when no outfmt is given.
TEST_F(CovarianceSpecTest, MultiRecordReadsKeywordsAndOptions) {
    const MultiCase cases[] = {
        {"cov corr stat prob", {}, kCovarCovariance | kCovarCorrelation | kCovarTStatistic | kCovarProbability, 4,
         CovarMultiSpecTran::kLayoutSingle, 1, 0, ""},
        {"rcor", {"outfmt=list"}, kCovarRankCorrelation, 1, CovarMultiSpecTran::kLayoutList, 1, 0, ""},
        // taucd is two output items, C and D.
        {"taub taua taucd", {}, kCovarTauB | kCovarTauA | kCovarConcordances | kCovarDiscordances, 4,
         CovarMultiSpecTran::kLayoutSingle, 1, 0, ""},
        // @partial in any case splits the arguments and forces one sample.
        {"cov @Partial z", {"wgt=w", "multi=dunn", "pairwise"}, kCovarCovariance, 1, CovarMultiSpecTran::kLayoutSheet,
         1, kCovarWeightScaledStdDev, "Z"},
        // The sheet shows one statistic; two fall back to the single table.
        {"cov cor", {"outfmt=sheet"}, kCovarCovariance | kCovarCorrelation, 2, CovarMultiSpecTran::kLayoutSingle, 1, 0,
         ""},
        {"cor corr", {}, kCovarCorrelation, 1, CovarMultiSpecTran::kLayoutSheet, 1, 0, ""},
        {"cov nocov corr cases obs", {"pairwise"}, kCovarCorrelation | kCovarCases | kCovarObservations, 3,
         CovarMultiSpecTran::kLayoutSingle, 0, 0, ""},
        // With a rank method a weight is a frequency weight.
        {"rcov", {"wgt=w", "wgtmethod=var"}, kCovarRankCovariance, 1, CovarMultiSpecTran::kLayoutSheet, 1,
         kCovarWeightFrequency, ""},
        {"ucov", {"wgt=w", "wgtmethod=none"}, kCovarCovariance | kCovarUncentered, 1, CovarMultiSpecTran::kLayoutSheet,
         1, kCovarWeightScaledStdDev, ""},
        // WGTMETHOD without WGT changes nothing.
        {"cov", {"wgtmethod=freq"}, kCovarCovariance, 1, CovarMultiSpecTran::kLayoutSheet, 1, 0, ""},
    };
    for (const MultiCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        // A named local, because the record receives its address; declared first, it is also
        // destroyed after the record.
        const OptionList options = Options(c.options);
        CovarMultiSpecTran spec(c.arguments, &options);
        EXPECT_EQ(spec.GetStatisticCode(), c.code);
        EXPECT_EQ(spec.CountOutputs(), c.outputs);
        EXPECT_EQ(spec.layout, c.layout);
        EXPECT_EQ(spec.balanced, c.balanced);
        EXPECT_EQ(spec.weighting, c.weighting);
        EXPECT_EQ(spec.conditioningText, c.conditioning);
        EXPECT_FALSE(ErrorPending());
    }
}

struct ValidationCase {
    const char* arguments;
    std::vector<const char*> options;
    const char* sample;
    // Expected only after Validate(true); the status text is already there after Validate(false).
    int code;
    const char* status;
};

TEST_F(CovarianceSpecTest, ValidationErrorsAndStatusTexts) {
    const ValidationCase cases[] = {
        {"cov rcor", {}, "1 10", kErrorIllegalSpecification,
         "Illegal specificationfor list of statistics (keywords from different methods are not allowed)"},
        {"", {"df"}, "1 10", kErrorIncompleteSpecificationPeriod, "Incomplete specification. No statistics specified."},
        {"cov", {}, "", kErrorIllegalSample, "Please enter a sample specification"},
        {"cov", {"wgt=", "wgtmethod=var"}, "1 10", kErrorIncompleteSpecificationPeriod,
         "Incomplete specification. Weighting series/vector must be specified."},
    };
    for (const ValidationCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        const OptionList options = Options(c.options);
        CovarMultiSpecTran spec(c.arguments, &options);
        spec.SetSample(c.sample);
        // The quiet call comes first: it returns 0 and fills the status text but raises no error.
        // After Validate(true) the pending check could no longer tell the two modes apart.
        EXPECT_EQ(spec.Validate(false), 0);
        EXPECT_FALSE(ErrorPending());
        EXPECT_EQ(spec.StatusText(), c.status);
        EXPECT_EQ(spec.Validate(true), 0);
        EXPECT_EQ(ErrorCode(), c.code);
        // Without this, the next case would find this case's error still pending after its quiet
        // call.
        ClearError();
    }
}

// The one-statistic record: the statistic option and its printing back.
TEST_F(CovarianceSpecTest, SingleRecordStatisticOption) {
    const struct {
        const char* value;
        uint32_t code;
        // Null means the option is not printed back at all, as for cov=corr.
        const char* printed;
    } cases[] = {
        {"cov=cov", kCovarCovariance, "cov=cov"},
        {"cov=rcorr", kCovarRankCorrelation, "cov=rcorr"},
        {"cov=ucov", kCovarCovariance | kCovarUncentered, "cov=ucov"},
        {"cov=taub", kCovarTauB, "cov=taub"},
        {"cov=taua", kCovarTauA, "cov=taua"},
        {"cov=corr", kCovarCorrelation, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const OptionList options = Options({c.value});
        CovarSpecTran spec("", &options, 0, "cov", true);
        EXPECT_EQ(spec.GetStatisticCode(), c.code);
        OptionList printed;
        spec.PrintOptions(printed);
        if (c.printed) {
            // Guards items[0] below; a failure here leaves the whole test, skipping the remaining
            // cases.
            ASSERT_GE(printed.count, 1);
            EXPECT_STREQ(printed.items[0].c_str(), c.printed);
        } else {
            EXPECT_EQ(printed.count, 0);
        }
    }
}

// A variable list longer than the dialog buffer is kept whole and reported.
TEST_F(CovarianceSpecTest, LongVariableListIsKeptWhole) {
    // Each name carries the list's length so far, so names differ: SERIES0, SERIES8, SERIES16. The
    // loop stops at the first length of 9000 or more, well past the 8191 characters checked below.
    std::string list;
    while (list.size() < 9000) list += "SERIES" + std::to_string(list.size()) + " ";
    const OptionList options = Options({"cov=cov"});
    CovarSpecTran spec(list.c_str(), &options, 0, "cov", true);
    EXPECT_GT(spec.variableText.size(), 8191u);
    // Only the dialog copy is cut; variableText keeps the full list.
    EXPECT_EQ(spec.variableBuffer.size(), 8191u);
    EXPECT_NE(spec.IsTooLongForDialog(), 0);
    std::string printed;
    spec.PrintArguments(&printed, nullptr);
    // Printing must draw on the full text, since the cut buffer would lose the last names.
    EXPECT_EQ(printed, spec.variableText);
}

}  // namespace
