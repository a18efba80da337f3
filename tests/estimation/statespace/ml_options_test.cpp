// The options the ML options record writes, and the settings lines they
// put in the estimation's information lines.
#include "estimation/statespace/ml_options.h"
#include "ss_fixture.h"

namespace {

// The fixture registers the expression layer, which evaluates the texts.
class MLOptionsTest : public StateSpaceTest {};

TEST_F(MLOptionsTest, WritesTheEstimationOptions) {
    MLEstOptions record;
    record.bhhh = 1;
    record.marquardt = 0;
    record.speed = 1;
    record.accuracy = 0;
    record.maxIterationsText = "100";
    record.convergenceText = "0.0001";
    // The comparison covers order as well as content, so B must come first and the two zero flags,
    // marquardt and accuracy, add no item of their own.
    EXPECT_EQ(record.ToOptionItems(), (std::vector<std::string>{"B", "M=100", "C=0.0001", "DERIV=F", "-SHOWOPTS"}));
    record.bhhh = 0;
    record.speed = 0;
    record.displaySettings = 1;
    // The limit is an expression text: 2*25 is evaluated and written as M=50. The convergence text
    // is still the one set above, and clearing speed turns DERIV=F into DERIV=A.
    record.maxIterationsText = "2*25";
    EXPECT_EQ(record.ToOptionItems(), (std::vector<std::string>{"M=50", "C=0.0001", "DERIV=A", "+SHOWOPTS"}));
}

TEST_F(MLOptionsTest, DisplaySettingsGiveTwoLines) {
    MakePage(100);
    AddSeries("NILE", NileData());
    auto ss = Spec("@signal NILE = SV1 + [VAR = EXP(C(1))]\r\n@state SV1 = SV1(-1) + [VAR = EXP(C(2))]\r\n"
                   "@param c(1) 9.5 c(2) 7.5\r\n");
    MLEstOptions record;
    record.bhhh = 1;
    record.displaySettings = 1;
    record.maxIterationsText = "200";
    record.convergenceText = "1e-6";
    // EstimateML takes a pointer, so the items are kept in a named vector that outlives the call.
    const std::vector<std::string> items = record.ToOptionItems();
    ss->EstimateML(&items);
    ASSERT_TRUE(ss->IsEstimated()) << ErrorCode();
    // Stops the test here if there are too few lines, since index 4 is read below.
    ASSERT_GE(ss->messages.size(), 5u);
    EXPECT_EQ(ss->messages[0], "Method: Maximum likelihood (BHHH)");
    // The tolerance is printed as a number, not as typed: 1e-6 becomes 1e-06.
    EXPECT_EQ(ss->messages[3], "Estimation settings: tol=1e-06, derivs=analytic");
    EXPECT_EQ(ss->messages[4], "Initial Values: C(1)=9.5, C(2)=7.5");
    EXPECT_NEAR(ss->logLikelihood, -645.1780619534, 1e-6);
}

}  // namespace

namespace {

TEST_F(MLOptionsTest, ValidationResetsEveryBadFieldAtOnce) {
    const struct {
        const char* maximum;
        const char* convergence;
        const char* sample;
        bool valid;
    } cases[] = {
        {"0", "0", "", false},
        {"-5", "1e-6", "1 100", false},
        {"100", "0", "1 100", false},
        {"2*50", "1e-6", "1 100", true},
    };
    for (const auto& c : cases) {
        MLEstOptions record;
        record.maxIterationsText = c.maximum;
        record.convergenceText = c.convergence;
        record.sampleText = c.sample;
        // A failed call also repairs the record. The first row has three bad fields, so the second
        // call passes only if this one resets them all, not just the first it meets.
        EXPECT_EQ(record.Validate("1 50"), c.valid) << c.maximum << " " << c.convergence;
        // Once corrected, the record passes.
        EXPECT_TRUE(record.Validate("1 50"));
        EXPECT_GT(record.GetMaxIterations(), 0);
        EXPECT_GT(record.GetConvergence(), 0);
        EXPECT_FALSE(record.sampleText.empty());
    }
}

}  // namespace
