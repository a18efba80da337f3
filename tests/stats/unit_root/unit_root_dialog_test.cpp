// The unit-root dialog's state: the default texts prepared for a series and
// the test record read from the state.
#include "stats/unit_root/unit_root_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "stats/unit_root/long_run_variance.h"
#include "stats/unit_root/unit_root_test.h"

namespace {

// Checks both directions of the dialog state: PrepareDialogState writes default texts from a
// series, and ApplyDialogState turns the texts and choices into the fields of a test record.
// SeriesOf supplies the series, with missing values placed first and each observation marked as in
// the sample, so the usable count must come from the values themselves. A state remembers the
// series it was prepared for, which is why one test passes the same state through several calls in
// sequence.
UnitRootTest SeriesOf(const std::string& name, int count, int missing = 0) {
    UnitRootTest test;
    test.seriesName = name;
    test.values.assign(static_cast<size_t>(count + missing), 1.0);
    for (int i = 0; i < missing; ++i) test.values[static_cast<size_t>(i)] = NA;
    test.inSample.assign(test.values.size(), 1);
    return test;
}

class UnitRootDialogTest : public ::testing::Test {
protected:
    // The empty-sample test ends with its error still pending, and this keeps it from reaching the
    // next test.
    void TearDown() override { ClearError(); }
};

TEST_F(UnitRootDialogTest, DefaultTextsFollowTheObservationCount) {
    // int(min(12, T//3) * (T/100)**0.25), the lag 1/2/4 rule and
    // floor(4 * (T/100)**(2/9)), written out in Python:
    //   python3 -c "import math; T=50; print(int(min(12,T//3)*(T/100)**0.25), math.floor(4*(T/100)**(2/9)))"
    const struct {
        // For 50 observations, 50//3 is 16, so 12 is the smaller, and 12 times 0.5**0.25 is 10.09,
        // giving "10". The bandwidth is 4 times 0.5**(2/9), or 3.43, giving "3". Only the row of
        // 30 takes the T//3 branch: 10 times 0.74 gives "7".
        int count;
        const char* maxLags;
        const char* userLag;
        const char* bandwidth;
    } cases[] = {
        {30, "7", "1", "3"}, {50, "10", "1", "3"}, {100, "12", "2", "4"}, {200, "14", "4", "4"}, {1000, "21", "4", "6"},
    };
    for (const auto& c : cases) {
        UnitRootDialogState state;
        // Missing values before the data do not count.
        ASSERT_TRUE(SeriesOf("Y", c.count, 3).PrepareDialogState(state));
        EXPECT_EQ(state.maxLags, c.maxLags) << c.count;
        EXPECT_EQ(state.spectralMaxLags, c.maxLags) << c.count;
        EXPECT_EQ(state.userLag, c.userLag) << c.count;
        EXPECT_EQ(state.userBandwidth, c.bandwidth) << c.count;
        // The state records the usable count, not the length of the series, which is three longer
        // here.
        EXPECT_EQ(state.preparedCount, c.count);
    }
}

TEST_F(UnitRootDialogTest, TheSameSeriesKeepsTheUsersTextsAnotherGetsNewOnes) {
    UnitRootDialogState state;
    ASSERT_TRUE(SeriesOf("Y", 200).PrepareDialogState(state));
    state.userLag = "7";
    state.userBandwidth = "9";
    state.maxLags = "3";
    // Same name and same count, so even the edited maximum lag survives this call.
    ASSERT_TRUE(SeriesOf("Y", 200).PrepareDialogState(state));
    EXPECT_EQ(state.userLag, "7");
    EXPECT_EQ(state.userBandwidth, "9");
    EXPECT_EQ(state.maxLags, "3");
    // The same series over another sample: only the maximum lags change.
    ASSERT_TRUE(SeriesOf("Y", 50).PrepareDialogState(state));
    // The default lag for 50 observations would be "1", so "7" shows that the user's text was kept
    // while the maximum lag was worked out anew.
    EXPECT_EQ(state.userLag, "7");
    EXPECT_EQ(state.maxLags, "10");
    // The count stays at 50, so the new name alone causes the user's texts to be replaced.
    ASSERT_TRUE(SeriesOf("X", 50).PrepareDialogState(state));
    EXPECT_EQ(state.userLag, "1");
    EXPECT_EQ(state.userBandwidth, "3");
}

TEST_F(UnitRootDialogTest, AnEmptySampleIsError29) {
    UnitRootDialogState state;
    // The series has four values, all missing, so its length is not zero but its usable count is.
    EXPECT_FALSE(SeriesOf("Y", 0, 4).PrepareDialogState(state));
    EXPECT_EQ(ErrorCode(), kErrorInsufficientObservations);
}

TEST_F(UnitRootDialogTest, TheStateFillsTheRecord) {
    struct Case {
        const char* what;
        UnitRootDialogState state;
        int type, differences, exogenous, criterion, lag, maxLag, spectral, bandwidthMethod;
        double bandwidth;
    };
    // Builds a fresh state for each row, so edits cannot leak between cases. The two maximum lags
    // differ on purpose: an expected maxLag of 12 or 9 shows which of the two texts was read.
    auto with = [](auto edit) {
        UnitRootDialogState state;
        state.maxLags = "12";
        state.spectralMaxLags = "9";
        edit(state);
        return state;
    };
    // An expected -1 means that the state supplies no value for that field. A user lag sets the
    // criterion to 0 and leaves maxLag at -1, while a lag search does the reverse. The
    // deterministic choices 0, 1 and 2 become exogenous 1, 2 and 0, so the dialog's order must not
    // be copied straight into the record.
    const Case cases[] = {
        {"ADF by Schwarz", with([](UnitRootDialogState&) {}), kUrootAdf, 0, 1, 2, -1, 12, kLrvBartlett,
         kBandwidthNeweyWest, -1},
        {"DF-GLS, user lag, trend, 1st difference",
         with([](UnitRootDialogState& s) { s.test = 1; s.lagChoice = 1; s.userLag = "3"; s.deterministic = 1; s.differenceOrder = 1; }),
         kUrootDfGls, 1, 2, 0, 3, -1, kLrvBartlett, kBandwidthNeweyWest, -1},
        {"PP with no terms, Andrews", with([](UnitRootDialogState& s) { s.test = 2; s.deterministic = 2; s.bandwidthMethod = 1; }),
         kUrootPp, 0, 0, 2, -1, -1, kLrvBartlett, kBandwidthAndrews, -1},
        {"KPSS, Parzen, user bandwidth",
         with([](UnitRootDialogState& s) { s.test = 3; s.spectralMethod = 2; s.bandwidthChoice = 1; s.userBandwidth = "4.5"; }),
         kUrootKpss, 0, 1, 2, -1, -1, kLrvParzen, kBandwidthFixed, 4.5},
        {"ERS default: the OLS autoregression by Hannan-Quinn",
         with([](UnitRootDialogState& s) { s.test = 4; s.spectralCriterion = 2; }), kUrootErs, 0, 1, 3, -1, 9,
         kLrvSpectralOls, kBandwidthSpectralLag, -1},
        {"Ng-Perron default", with([](UnitRootDialogState& s) { s.test = 5; }), kUrootNgPerron, 0, 1, 2, -1, 9,
         kLrvSpectralGlsDetrended, kBandwidthSpectralLag, -1},
        {"PP, AR OLS detrended", with([](UnitRootDialogState& s) { s.test = 2; s.spectralMethod = 5; }), kUrootPp, 0, 1, 2,
         -1, 9, kLrvSpectralOlsDetrended, kBandwidthSpectralLag, -1},
        {"a text that is no number is 0", with([](UnitRootDialogState& s) { s.lagChoice = 1; s.userLag = "x"; }), kUrootAdf,
         0, 1, 0, 0, -1, kLrvBartlett, kBandwidthNeweyWest, -1},
    };
    for (const Case& c : cases) {
        UnitRootTest test;
        test.ApplyDialogState(c.state);
        EXPECT_EQ(test.testType, c.type) << c.what;
        EXPECT_EQ(test.differences, c.differences) << c.what;
        EXPECT_EQ(test.exogenous, c.exogenous) << c.what;
        EXPECT_EQ(test.criterion, c.criterion) << c.what;
        EXPECT_EQ(test.lag, c.lag) << c.what;
        EXPECT_EQ(test.maxLag, c.maxLag) << c.what;
        EXPECT_EQ(test.spectralMethod, c.spectral) << c.what;
        EXPECT_EQ(test.bandwidthMethod, c.bandwidthMethod) << c.what;
        // Exact comparison works because 4.5 and -1 have exact binary forms.
        EXPECT_EQ(test.bandwidth, c.bandwidth) << c.what;
    }
}

}  // namespace
