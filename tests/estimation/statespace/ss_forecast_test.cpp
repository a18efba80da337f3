// Forecasts of the Nile local level model against statsmodels 0.13.5
// (/usr/bin/python3; model and filter as in ss_filter_test.cpp):
//   res.get_forecast(3): predicted_mean 798.368146884 (each step),
//     se_mean 143.526552649 148.556448245 153.4215282
//   res.forecasts[0, [1, 2, 50]]: 1119.99888 1140.92734992 849.07032377
#include <cmath>

#include "core/numbers/na.h"
#include "estimation/statespace/ss_forecast.h"
#include "matrix/objects/matrix_objects.h"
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

TEST_F(SSForecastTest, InitialStatesByTheIOption) {
    // I=S: the smoothed state at observation 91 (statsmodels
    // r.smoothed_state[0, 90] 917.2556761993142, r.smoothed_state_cov[0, 0,
    // 90] 2333.1147605619767) projected: the level stays, the signal S.E.
    // is sqrt(P + H), then sqrt(P + Q + H): python3 -c "from math import
    // sqrt; print(sqrt(2333.1147605619767+15098.577),
    // sqrt(2333.1147605619767+1469.147+15098.577))" 132.0291322419487
    // 137.48032135750182.
    SSForecastOptions smoothed;
    smoothed.ParseOptions({"i=s"});
    smoothed.sampleText = "91 92";
    smoothed.ParseOutputNames("@signal s @signalse sse");
    ForecastStateSpace(*ss_, smoothed);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_NEAR(Value("S", 90), 917.2556761993142, 1e-8);
    EXPECT_NEAR(Value("S", 91), 917.2556761993142, 1e-8);
    EXPECT_NEAR(Value("SSE", 90), 132.0291322419487, 1e-8);
    EXPECT_NEAR(Value("SSE", 91), 137.48032135750182, 1e-8);
    // I=U: the user's mean 800 and variance 100, also before the
    // estimation sample's end: sqrt(100 + H) 123.28250889724787, sqrt(100 +
    // Q + H) 129.10353984302677 (python3 as above).
    auto* mean = new Vector(1, 0, 1);
    *mean->ElementAt(0, 0) = 800;
    mean->Rename("M0", 1, 1);
    Page()->AddObject(mean);
    auto* sym = new TriangularMatrix(1);
    *sym->At(0, 0) = 100;
    sym->Rename("P0", 1, 1);
    Page()->AddObject(sym);
    SSForecastOptions user;
    user.ParseOptions({"i=u", "mprior=m0", "vprior=p0"});
    user.sampleText = "101 102";
    user.ParseOutputNames("@signal u @signalse use");
    ForecastStateSpace(*ss_, user);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(Value("U", 100), 800.0);
    EXPECT_NEAR(Value("USE", 100), 123.28250889724787, 1e-9);
    EXPECT_NEAR(Value("USE", 101), 129.10353984302677, 1e-9);
    // Without the names the dialog's check asks for them; a name of
    // another type keeps the look-up's error with the subject naming it.
    SSForecastOptions unnamed;
    unnamed.ParseOptions({"i=u"});
    unnamed.sampleText = "101 102";
    EXPECT_FALSE(unnamed.Validate(*ss_, "1 103"));
    SSForecastOptions wrong;
    wrong.ParseOptions({"i=u", "mprior=p0", "vprior=p0"});
    wrong.sampleText = "101 102";
    ForecastStateSpace(*ss_, wrong);
    EXPECT_NE(ErrorCode(), 0);
    EXPECT_STREQ(CurrentError().subject.c_str(), "Initial state vector \"P0\"");
    ClearError();
    // I=E beyond the estimation sample: a zero mean and a diffuse state.
    SSForecastOptions computed;
    computed.ParseOptions({"i=e"});
    computed.sampleText = "102 103";
    computed.ParseOutputNames("@signal e");
    ForecastStateSpace(*ss_, computed);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(Value("E", 101), 0.0);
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
