// The estimation option records: parsing of option items into the record,
// the iteration settings they give, and the items written back.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/option_records.h"
#include "matrix/objects/scalar.h"
#include "../equation_fixture.h"

namespace {

EquationOptions Items(std::initializer_list<const char*> items) {
    EquationOptions options;
    int i = 0;
    for (const char* item : items) options.items[i++] = item;
    return options;
}

constexpr EstimationDefaults kDefaults{500, 0.0001, 0};

struct ParseCase {
    std::initializer_list<const char*> items;
    int method;
    double tolerance;
    int maxIterations;
    int startingValues;
    int presample;
    const char* formatted;  // FormatOptions then FormatIterationOptions, joined by ","
};

std::string Formatted(const EqOptionsTran& record, int method) {
    EquationOptions out;
    int next = record.FormatOptions(out, 0, method);
    record.FormatIterationOptions(out, next);
    std::string text;
    for (const std::string& item : out.items)
        if (!item.empty()) text += (text.empty() ? "" : ",") + item;
    return text;
}

TEST(EqOptionsTranTest, ParseAndFormat) {
    const ParseCase cases[] = {
        // Nothing given: only the derivative item is written.
        {{}, kMethodLS, 0.0001, 500, 0, 3, "DERIV=AA"},
        // The tolerance is clamped into [1e-24, 0.2]; a text that is no
        // number keeps the default.
        {{"C=1e-30"}, kMethodLS, 1e-24, 500, 0, 3, "C=1e-24,DERIV=AA"},
        {{"C=0.5"}, kMethodLS, 0.2, 500, 0, 3, "C=0.2,DERIV=AA"},
        {{"C=ABC"}, kMethodLS, 0.0001, 500, 0, 3, "DERIV=AA"},
        // The long keys of the iteration limit; a non-positive one is ignored.
        {{"MAXITER=50"}, kMethodLS, 0.0001, 50, 0, 3, "M=50,DERIV=AA"},
        {{"M=50"}, kMethodLS, 0.0001, 50, 0, 3, "M=50,DERIV=AA"},
        {{"m=0"}, kMethodLS, 0.0001, 500, 0, 3, "DERIV=AA"},
        // Starting values: 0.65 is ".5 x", 2 counts as 1, "S" alone is the
        // user's own.
        {{"S=0.65"}, kMethodLS, 0.0001, 500, 2, 3, "S=0.5,DERIV=AA"},
        {{"S=2"}, kMethodLS, 0.0001, 500, 0, 3, "DERIV=AA"},
        {{"S"}, kMethodLS, 0.0001, 500, 5, 3, "S,DERIV=AA"},
        // The presample variance of ARCH and its item written back.
        {{"BACKCAST=0.7"}, kMethodArch, 0.0001, 500, 0, 3, "BACKCAST=0.7,DERIV=AA"},
        {{"backcast=1"}, kMethodArch, 0.0001, 500, 0, 0, "BACKCAST=1,DERIV=AA"},
        // Covariance letters, the derivative choice and weights.
        {{"H", "DERIV=FN", "W=wt"}, kMethodLS, 0.0001, 500, 0, 3, "H,W=WT,DERIV=FN"},
        {{"H", "N"}, kMethodLS, 0.0001, 500, 0, 3, "N,DERIV=AA"},
        {{"Z", "SHOWOPTS"}, kMethodLS, 0.0001, 500, 0, 3, "Z,DERIV=AA,+SHOWOPTS"},
    };
    for (const ParseCase& c : cases) {
        EqOptionsTran record(kDefaults);
        record.ParseOptions(Items(c.items), c.method);
        const std::string label = c.items.size() ? *c.items.begin() : "(none)";
        EXPECT_DOUBLE_EQ(record.Iterations().tolerance, c.tolerance) << label;
        EXPECT_EQ(record.Iterations().maxIterations, c.maxIterations) << label;
        EXPECT_EQ(record.startingValues, c.startingValues) << label;
        EXPECT_EQ(record.presampleVariance, c.presample) << label;
        EXPECT_EQ(Formatted(record, c.method), c.formatted) << label;
    }
}

TEST(EqOptionsTranTest, PendingErrorLeavesTheRecord) {
    EqOptionsTran record(kDefaults);
    SetError(kErrorInternal);
    record.ParseOptions(Items({"M=7"}), kMethodLS);
    ClearError();
    EXPECT_EQ(record.Iterations().maxIterations, 500);
}

// The quantile regression records from their option items: the values
// read, the items written back (only what differs from the defaults, the
// generator always with the bootstrap), and the validators' verdicts.
TEST(QregOptionsTranTest, ParseFormatValidate) {
    const struct {
        std::initializer_list<const char*> items;
        const char* formatted;
        int error;  // of ValidateQregOptions for a command, 0 when valid
        int replications;
        int sampleSize;  // GetSampleSize(50, 3)
    } cases[] = {
        {{}, "", 0, 100, 50},
        // The residual Siddiqui estimate stays kernel with the sandwich.
        {{"spmethod=resid", "cov=sandwich"}, "", 0, 100, 50},
        {{"spmethod=resid", "cov=iid"}, "COV=IID,SPMETHOD=RESID", 0, 100, 50},
        {{"quant=0.25", "bwmethod=ch", "bwsize=0.1"}, "QUANT=0.25,BWMETHOD=CH,BWSIZE=0.1", 0, 100, 50},
        {{"quant=0"}, "QUANT=0", kErrorMustBeBetweenZeroAndOne, 100, 50},
        {{"quant=1"}, "QUANT=1", kErrorMustBeBetweenZeroAndOne, 100, 50},
        {{"bwmethod=hs", "bwsize=1"}, "BWSIZE=1", kErrorMustBeBetweenZeroAndOne, 100, 50},
        {{"bwmethod=user", "bw=0"}, "BWMETHOD=USER,BW=0", kErrorIllegalSpecification, 100, 50},
        {{"bwmethod=user", "bw=0.3"}, "BWMETHOD=USER,BW=0.3", 0, 100, 50},
        {{"cov=boot", "btreps=250", "btobs=2", "btrng=mt"}, "COV=BOOT,BTREPS=250,BTRNG=MT,BTOBS=2", 0, 250, 3},
        {{"cov=boot", "btreps=0", "btobs=80"}, "COV=BOOT,BTREPS=0,BTRNG=MT,BTOBS=80", 0, 1, 50},
        {{"cov=boot", "btreps=1e9", "btmethod=mcmb"}, "COV=BOOT,BTMETHOD=MCMB,BTREPS=1E9,BTRNG=MT", 0, 100000, 50},
        {{"cov=boot", "btobs=-4"}, "COV=BOOT,BTRNG=MT,BTOBS=-4", kErrorIllegalSpecification, 100, 3},
        {{"cov=boot", "btseed=99999999999"}, "COV=BOOT,BTRNG=MT", kErrorIllegalSpecification, 100, 50},
    };
    for (const auto& c : cases) {
        ClearError();
        QregOptionsTran record;
        record.Init(4);
        record.ParseOptions(Items(c.items));
        EquationOptions out;
        record.FormatOptions(out, 0);
        std::string text;
        for (const std::string& item : out.items)
            if (!item.empty()) text += (text.empty() ? "" : ",") + item;
        const std::string label = c.items.size() > 0 ? *c.items.begin() : "(none)";
        EXPECT_EQ(text, c.formatted) << label;
        EXPECT_EQ(ValidateQregOptions(record, true), c.error == 0) << label;
        EXPECT_EQ(ErrorCode(), c.error) << label;
        EXPECT_EQ(record.bootstrap.GetReplications(), c.replications) << label;
        EXPECT_EQ(record.bootstrap.GetSampleSize(50, 3), c.sampleSize) << label;
        ClearError();
        // A dialog is told in the status line and raises nothing.
        EXPECT_EQ(ValidateQregOptions(record, false), c.error == 0) << label;
        EXPECT_FALSE(ErrorPending()) << label;
    }
}

// Number texts may be expressions on the active page: a scalar's name, a
// formula, a series at the first observation. What does not evaluate is
// no number (and leaves no error); with an error pending on entry only a
// number reads.
class EvalNumberTextTest : public EquationTest {};

TEST_F(EvalNumberTextTest, ExpressionsEvaluateOnThePage) {
    Scalar* tolerance = Scalar::ConstructValue(1e-9);
    tolerance->SetName("TOLS", 0);
    Page()->AddObject(tolerance);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const struct {
        const char* text;
        double value;
    } cases[] = {{"0.25", 0.25}, {"1/4", 0.25}, {"tols", 1e-9}, {"TOLS*10", 1e-8},
                 {"X", kEquationData[0][1]}, {"NOSUCH", NA}, {"1/", NA}, {"", NA}};
    for (const auto& c : cases) {
        const double got = EvalNumberText(c.text);
        if (IsMissing(c.value)) {
            EXPECT_TRUE(IsMissing(got)) << c.text;
        } else {
            EXPECT_DOUBLE_EQ(got, c.value) << c.text;
        }
        EXPECT_FALSE(ErrorPending()) << c.text;
    }
    // The records read them so: "C=TOLS" is the run's tolerance and a
    // quantile of "1/4" is valid.
    EqOptionsTran record(kDefaults);
    const EquationOptions items = Items({"C=TOLS"});
    record.ParseIterationOptions(&items);
    EXPECT_DOUBLE_EQ(record.Iterations().tolerance, 1e-9);
    QregOptionsTran quantile;
    quantile.Init(4);
    quantile.ParseOptions(Items({"QUANT=1/4"}));
    EXPECT_TRUE(ValidateQregOptions(quantile, true));
    // With an error pending a number still reads; an expression does not.
    SetError(kErrorSyntax);
    EXPECT_EQ(EvalNumberText("0.5"), 0.5);
    EXPECT_TRUE(IsMissing(EvalNumberText("1/2")));
    ClearError();
}

}  // namespace
