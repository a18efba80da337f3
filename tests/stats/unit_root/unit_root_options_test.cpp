// The option list of UROOT into the test record: defaults of each test,
// the bare number, and the refusals with their errors.
#include "stats/unit_root/unit_root_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "stats/unit_root/long_run_variance.h"
#include "stats/unit_root/unit_root_test.h"

namespace {

// Feeds lists of option words to ParseUnitRootOptions and compares the record it fills, or the
// error it raises, with a table row. Each row starts from a new UnitRootTest, so no option carries
// over. A return of 0 means the list was accepted; -1 means it was refused, with the reason left
// in the current error.
class UnitRootOptionsTest : public ::testing::Test {
protected:
    void TearDown() override { ClearError(); }
};

TEST_F(UnitRootOptionsTest, EachTestGetsItsDefaults) {
    // The bare number depends on the test: "4" is the lag for ADF, which turns the criterion to 0,
    // but a fixed bandwidth for PP. LAG=2 with HAC=AR sets both lag and bandwidth to 2. HAC=AR
    // comes before PP in its row, yet the detrended form is still chosen. I1=2 leaves the count at
    // 1 under PP, while I1=3 takes effect under ADF.
    const struct {
        std::vector<std::string> options;
        int type, lag, criterion, spectral, bandwidthMethod, integrated;
        double bandwidth;
    } cases[] = {
        {{}, kUrootAdf, -1, 2, kLrvBartlett, kBandwidthNeweyWest, 1, -1},
        {{"ADF", "4"}, kUrootAdf, 4, 0, kLrvBartlett, kBandwidthNeweyWest, 1, -1},
        {{"PP", "4"}, kUrootPp, -1, 2, kLrvBartlett, kBandwidthFixed, 1, 4},
        {{"ERS"}, kUrootErs, -1, 2, kLrvSpectralOls, kBandwidthSpectralLag, 1, -1},
        {{"NP"}, kUrootNgPerron, -1, 2, kLrvSpectralGlsDetrended, kBandwidthSpectralLag, 1, -1},
        {{"HAC=AR", "LAG=2", "PP"}, kUrootPp, 2, 0, kLrvSpectralOlsDetrended, kBandwidthFixed, 1, 2},
        {{"PP", "I1=2"}, kUrootPp, -1, 2, kLrvBartlett, kBandwidthNeweyWest, 1, -1},
        {{"ADF", "I1=3", "INFO=MAIC"}, kUrootAdf, -1, 4, kLrvBartlett, kBandwidthNeweyWest, 3, -1},
        {{"KPSS", "T", "B=A", "HAC=QS"}, kUrootKpss, -1, 2, kLrvQuadraticSpectral, kBandwidthAndrews, 1, -1},
    };
    for (const auto& c : cases) {
        UnitRootTest test;
        // The first row has no words, so the failure message cannot quote one.
        ASSERT_EQ(ParseUnitRootOptions(test, c.options), 0) << ErrorCode();
        EXPECT_EQ(test.testType, c.type);
        EXPECT_EQ(test.lag, c.lag);
        EXPECT_EQ(test.criterion, c.criterion);
        EXPECT_EQ(test.spectralMethod, c.spectral);
        EXPECT_EQ(test.bandwidthMethod, c.bandwidthMethod);
        EXPECT_EQ(test.integratedSeries, c.integrated);
        EXPECT_EQ(test.bandwidth, c.bandwidth);
    }
}

TEST_F(UnitRootOptionsTest, RefusalsCarryTheirErrors) {
    // An unrecognized option reports the whole word as its subject, such as "LAG=X", and the
    // command as its detail.
    const struct {
        std::vector<std::string> options;
        int error;
        const char* subject;
        const char* detail;
    } cases[] = {
        {{"KPSS", "NONE"}, kErrorOnlyConstantOrTrend, "", "KPSS test."},
        {{"NP", "EXOG=N"}, kErrorOnlyConstantOrTrend, "", "Ng-Perron test."},
        {{"DIF=3"}, kErrorInvalidDifferenceOrder, "", ""},
        {{"MINLAG=2"}, kErrorInvalidLagRange, "", ""},
        {{"I1=13"}, kErrorIntegratedSeriesCount, "", ""},
        {{"ADF", "FOO"}, kErrorUnrecognizedOptionFor, "FOO", "UROOT"},
        {{"LAG=X"}, kErrorUnrecognizedOptionFor, "LAG=X", "UROOT"},
        {{"INFO=XYZ"}, kErrorUnrecognizedOptionFor, "INFO=XYZ", "UROOT"},
    };
    for (const auto& c : cases) {
        UnitRootTest test;
        EXPECT_EQ(ParseUnitRootOptions(test, c.options), -1);
        EXPECT_EQ(ErrorCode(), c.error) << c.options[0];
        EXPECT_STREQ(CurrentError().subject.c_str(), c.subject);
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail);
        // Clears the row's error so that the next row is judged by its own.
        ClearError();
    }
}

}  // namespace
