// The factor option record: the options read into the rules, priors and
// iteration settings, the items printed back (nothing for the defaults,
// never past twenty), and the verdicts of the validation.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "stats/factor/factor_estimator.h"
#include "stats/factor/factor_spec.h"

namespace {

// Items are added in the order given, which matters when a later one cancels an earlier one, as
// "-showopts" does after "showopts".
OptionList Options(std::initializer_list<const char*> items) {
    OptionList list;
    for (const char* item : items) list.Add(item);
    return list;
}

// Joins the formatted items with commas, so that a whole option record can be compared as one
// string.
std::string Printed(const FactAnalysisTransfer& spec) {
    std::string items[FactAnalysisTransfer::kMaxOptions];
    const int next = spec.FormatOptions(items, 0);
    std::string text;
    // The returned index can exceed kMaxOptions when items did not fit, so the loop needs the
    // second bound to stay inside the array.
    for (int i = 0; i < next && i < FactAnalysisTransfer::kMaxOptions; ++i) text += (i ? "," : "") + items[i];
    return text;
}

TEST(FactSpecTest, OptionsReadAndPrinted) {
    // Several rows come in pairs that differ in one point. A value equal to its default is not
    // printed (eiglimit=1, priorfrac=.5), while a slightly different one is. pquant=.9 turns the
    // parallel rule from mean to quantile, but an empty pquant= does not. The incomplete
    // expression "n=(1+" leaves the default rule and raises no error.
    const struct {
        std::initializer_list<const char*> options;
        int method;
        int rule;
        const char* printed;  // keywords in lower case, typed values in the display case
    } cases[] = {
        {{}, kFactorML, kCountMAP, ""},
        {{"n=parallel"}, kFactorML, kCountParallelMean, "n=parallel,PRNG=MT"},
        {{"n=parallel", "pquant=.9"}, kFactorML, kCountParallelQuantile, "n=parallel,pquant=.9,PRNG=MT"},
        {{"n=parallel", "pquant="}, kFactorML, kCountParallelMean, "n=parallel,PRNG=MT"},
        {{"n=parallel", "pnreps=50", "pseed=7", "prng=kn", "porig"}, kFactorML, kCountParallelMean,
         "n=parallel,pnreps=50,PSEED=7,PRNG=KN,porig"},
        {{"n=3"}, kFactorML, kCountUser, "n=3"},
        {{"n=(1+"}, kFactorML, kCountMAP, ""},
        {{"n=mineigen", "eiglimit=1"}, kFactorML, kCountMinEigen, "n=mineigen"},
        {{"n=mineigen", "eiglimit=.7"}, kFactorML, kCountMinEigen, "n=mineigen,eiglimit=.7"},
        {{"priors=frac", "priorfrac=.5"}, kFactorML, kCountMAP, "priors=frac"},
        {{"priors=frac", "priorfrac=.5000001"}, kFactorML, kCountMAP, "priors=frac,priorfrac=.5000001"},
        // A Heywood choice is printed for IPF only; rescale not for IPF.
        {{"heywood=zero", "rescale"}, kFactorML, kCountMAP, "rescale"},
        {{"heywood=zero", "rescale"}, kFactorIPF, kCountMAP, "heywood=zero"},
        {{"c=1e-8", "m=40", "showopts"}, kFactorULS, kCountMAP, "conv=1E-8,maxit=40,showopts"},
        {{"showopts", "-showopts"}, kFactorML, kCountMAP, ""},
        {{"c=1e-8"}, kFactorPF, kCountMAP, ""},
    };
    for (const auto& c : cases) {
        const OptionList list = Options(c.options);
        FactAnalysisTransfer spec("", &list, nullptr);
        // The method is set apart from the options and must be in place before printing, since it
        // decides which items appear: c=1e-8 is printed for ULS but not for PF.
        spec.SetMethod(c.method);
        ASSERT_FALSE(ErrorPending());
        EXPECT_EQ(spec.count.rule, c.rule) << Printed(spec);
        std::string printed = Printed(spec);
        EXPECT_EQ(printed, c.printed);
    }
    // The user count keeps the text, evaluated when used.
    const OptionList three = Options({"n=3"});
    FactAnalysisTransfer spec("", &three, nullptr);
    // The text is compared as well as the number, because GetValue derives the 3 from it.
    EXPECT_EQ(spec.count.userCount, "3");
    EXPECT_DOUBLE_EQ(spec.count.GetValue(), 3);
}

TEST(FactSpecTest, CountValidation) {
    // The rows sit on the edges of the accepted ranges: 10000 replications pass while 10001 and 0
    // fail, a count of 0 passes while -1 fails, and a quantile of 1 is refused.
    const struct {
        std::initializer_list<const char*> options;
        bool valid;
    } cases[] = {
        {{"n=parallel", "pnreps=10000"}, true},
        {{"n=parallel", "pnreps=10001"}, false},
        {{"n=parallel", "pnreps=0"}, false},
        {{"n=parallel", "pquant=1"}, false},
        {{"n=parallel", "pquant=.5"}, true},
        {{"n=-1"}, false},
        {{"n=0"}, true},
        {{"n=varfrac", "varlimit=1.5"}, false},
        {{"n=parallel", "pseed=12x"}, false},
    };
    for (const auto& c : cases) {
        const OptionList list = Options(c.options);
        FactAnalysisTransfer spec("", &list, nullptr);
        std::string status;
        // With true a refusal raises an error. The message names the first and last option of the
        // row, which are the same for a row with one option.
        EXPECT_EQ(spec.count.Validate(true, &status), c.valid) << *c.options.begin() << " " << *(c.options.end() - 1);
        if (!c.valid) {
            EXPECT_EQ(ErrorCode(), kErrorIllegalSpecification);
        }
        // The error of the first call must go before the second, or the check that dialog mode
        // raises none would fail on the old one.
        ClearError();
        // Dialog mode: a status text and no error.
        EXPECT_EQ(spec.count.Validate(false, &status), c.valid);
        EXPECT_FALSE(ErrorPending());
        if (!c.valid) {
            EXPECT_FALSE(status.empty());
        }
    }
}

TEST(FactSpecTest, NeverWritesPastTwentyItems) {
    const OptionList list = Options({"n=parallel", "pnreps=50", "pquant=.9", "pseed=7", "prng=kn", "porig",
                                     "priors=frac", "priorfrac=.4", "rescale", "c=1e-9", "m=40", "showopts"});
    FactAnalysisTransfer spec("", &list, nullptr);
    // One slot more than the limit holds a guard text, so a write just past the last allowed item
    // shows up as a changed string.
    std::string items[FactAnalysisTransfer::kMaxOptions + 1];
    items[FactAnalysisTransfer::kMaxOptions] = "guard";
    // Starting at 15 leaves room for five items, 15 to 19, and the options given produce more than
    // that.
    const int next = spec.FormatOptions(items, 15);
    // The returned index goes on counting items that were not written, so a caller must not use it
    // as an array bound.
    EXPECT_GT(next, FactAnalysisTransfer::kMaxOptions);
    EXPECT_EQ(items[FactAnalysisTransfer::kMaxOptions], "guard");
    EXPECT_EQ(items[15], "n=parallel");
}

TEST(FactSpecTest, ConvergenceIsClamped) {
    // Values are held between 1e-24 and 0.2: 1e-30 is raised, 0.5 is lowered and 1e-6 is kept.
    // Text that is not a number ends at the lower bound.
    const struct {
        const char* option;
        double tolerance;
    } cases[] = {{"c=1e-30", 1e-24}, {"c=0.5", 0.2}, {"c=abc", 1e-24}, {"c=1e-6", 1e-6}};
    for (const auto& c : cases) {
        const OptionList list = Options({c.option});
        FactAnalysisTransfer spec("", &list, nullptr);
        // The comparison is relative to the size of the numbers, so even 1e-24 is told apart from
        // 0.
        EXPECT_DOUBLE_EQ(spec.iteration.GetConvergence(), c.tolerance) << c.option;
    }
}

}  // namespace
