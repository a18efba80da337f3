// Forecasts of the Nile local level model against statsmodels 0.13.5
// (/usr/bin/python3; model and filter as in ss_filter_test.cpp):
//   res.get_forecast(3): predicted_mean 798.368146884 (each step),
//     se_mean 143.526552649 148.556448245 153.4215282
//   res.forecasts[0, [1, 2, 50]]: 1119.99888 1140.92734992 849.07032377
#include <cmath>

#include "core/numbers/na.h"
#include "estimation/statespace/ss_forecast.h"
#include "ss_fixture.h"

namespace {

class SSForecastTest : public StateSpaceTest {
protected:
    void SetUp() override {
        StateSpaceTest::SetUp();
        MakePage(103);
        std::vector<double> values = NileData();
        values.resize(103, NA);
        AddSeries("NILE", values);
        ss_ = Spec("@signal NILE = SV1 + [VAR = 15098.577]\r\n@state SV1 = SV1(-1) + [VAR = 1469.147]\r\n");
        ss_->EstimateML(nullptr);
        ASSERT_TRUE(ss_->IsEstimated()) << ErrorCode();
    }
    double Value(const char* name, int t) {
        auto* s = dynamic_cast<series*>(Page()->FindObject(name, 0, false));
        EXPECT_NE(s, nullptr) << name;
        return s ? s->Value(t) : NA;
    }
    std::unique_ptr<StateSpace> ss_;
};

TEST_F(SSForecastTest, DynamicForecastBeyondTheData) {
    SSForecastOptions options;
    options.sampleText = "101 103";
    options.ParseOutputNames("@signal f @signalse fse");
    ForecastStateSpace(*ss_, options);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const double se[3] = {143.526552649, 148.556448245, 153.4215282};
    for (int h = 0; h < 3; ++h) {
        EXPECT_NEAR(Value("F", 100 + h), 798.368146884, 1e-8);
        EXPECT_NEAR(Value("FSE", 100 + h), se[h], 1e-8);
    }
    EXPECT_TRUE(IsMissing(Value("F", 99)));
}

TEST_F(SSForecastTest, OneStepAheadEqualsThePrediction) {
    SSForecastOptions options;
    options.ParseOptions({"m=n", "n=1"});
    options.sampleText = "2 51";
    ForecastStateSpace(*ss_, options);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_NEAR(Value("NILEF", 1), 1119.99888, 1e-5);
    EXPECT_NEAR(Value("NILEF", 2), 1140.92734992, 1e-7);
    EXPECT_NEAR(Value("NILEF", 50), 849.07032377, 1e-7);
    // Two steps from each origin: the one-step prediction of the origin
    // carried on (a random walk keeps its level).
    SSForecastOptions two;
    two.ParseOptions({"m=n", "n=2"});
    two.sampleText = "3 3";
    two.ParseOutputNames("@signal g");
    ForecastStateSpace(*ss_, two);
    EXPECT_NEAR(Value("G", 2), 1119.99888, 1e-5);
}

TEST_F(SSForecastTest, SmoothedOverTheEstimationSampleEqualsTheSmoother) {
    SSForecastOptions options;
    options.ParseOptions({"m=s"});
    options.sampleText = "1 100";
    options.ParseOutputNames("@state s");
    ForecastStateSpace(*ss_, options);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // R: KalmanSmooth(y, mod, nit=0L)$smooth[c(1, 100)].
    EXPECT_NEAR(Value("S", 0), 1111.66827949351887, 1e-8);
    EXPECT_NEAR(Value("S", 99), 798.36814688421794, 1e-8);
}

TEST_F(SSForecastTest, RefusedForecasts) {
    const struct {
        std::vector<std::string> options;
        const char* names;
        const char* sampleText;
        int code;
    } cases[] = {
        {{"m=n", "n=0"}, "", "2 10", kErrorNStepPeriods},
        {{}, "@signal *", "101 103", kErrorProcedureWillOverwrite},
        {{}, "@signal a b", "101 103", kErrorNamesCountMismatch},
        {{}, "f", "101 103", kErrorSyntax},
        {{}, "@other x", "101 103", kErrorNoForecastOutput},
        {{}, "", "1 5 8 10", kErrorNoBreaksInSample},
    };
    for (const auto& c : cases) {
        ClearError();
        SSForecastOptions options;
        options.ParseOptions(c.options);
        options.sampleText = c.sampleText;
        options.ParseOutputNames(c.names);
        ForecastStateSpace(*ss_, options);
        EXPECT_EQ(ErrorCode(), c.code) << c.names << " " << c.sampleText;
    }
    ClearError();
}

}  // namespace
