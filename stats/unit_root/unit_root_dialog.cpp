// Preparing the unit-root dialog's state for a series and reading the test
// record from it.
#include "stats/unit_root/unit_root_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "stats/unit_root/long_run_variance.h"
#include "stats/unit_root/unit_root_test.h"

namespace {

// Texts convert as plain integers or decimals; a text that is no number
// gives 0.
double TextNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // Trailing characters are ignored, so "12abc" reads as 12. TextInteger then drops the
    // fraction, making 7.9 into 7.
    return end == begin ? 0 : value;
}

int TextInteger(const std::string& text) { return static_cast<int>(TextNumber(text)); }

// List position 0-5 of the test to its type.
constexpr int kTestTypes[6] = {kUrootAdf, kUrootDfGls, kUrootPp, kUrootKpss, kUrootErs, kUrootNgPerron};
// List position 0-6 of the spectral method to its code.
constexpr int kSpectralMethods[7] = {kLrvDefault, kLrvBartlett, kLrvParzen, kLrvQuadraticSpectral,
                                     kLrvSpectralOls, kLrvSpectralOlsDetrended, kLrvSpectralGlsDetrended};

// A position outside the list falls back to the first entry, not to the nearest end: position 9 of
// 6 becomes 0.
int Clamped(int position, int count) { return position < 0 || position >= count ? 0 : position; }

bool IsSpectralAr(int method) { return method >= kLrvSpectralOls && method <= kLrvSpectralGlsDetrended; }

}  // namespace

bool UnitRootDialogUsesSpectralAr(int testPosition, int spectralPosition) {
    // Positions 4 to 6 are the autoregressions of kSpectralMethods, whatever the test. Positions 1
    // to 3 are kernels and give false; position 0 depends on the test's default.
    if (spectralPosition >= 4) return true;
    const int type = kTestTypes[Clamped(testPosition, 6)];
    return spectralPosition <= 0 && (type == kUrootErs || type == kUrootNgPerron);
}

UnitRootDialogState& RememberedUnitRootDialogState() {
    // Created on first use and returned by reference, so an assignment through it changes what the
    // next dialog starts from.
    static UnitRootDialogState state;
    return state;
}

int UnitRootTest::LevelObservationCount() const {
    int count = 0;
    // Stops at the shorter of the two vectors; an observation counts only when it is in the sample
    // and not missing.
    for (size_t t = 0; t < values.size() && t < inSample.size(); ++t)
        if (inSample[t] && !IsMissing(values[t])) ++count;
    return count;
}

bool UnitRootTest::PrepareDialogState(UnitRootDialogState& state) const {
    const int count = LevelObservationCount();
    if (count < 1) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    // Only the first 31 characters identify the series, both in this comparison and in the stored
    // name.
    const std::string name = seriesName.substr(0, 31);
    const double quarterPower = std::pow(count / 100.0, 0.25);
    // The lag limits depend on the sample size, so they are renewed when either the count or the
    // series changes; otherwise the user's texts survive. A count of 50 gives min(12, 16) * 0.841,
    // hence 10, and a count of 20 gives 6 * 0.669, hence 4.
    if (count != state.preparedCount || name != state.preparedName) {
        // int(min(12, T/3) (T/100)^(1/4)), with T/3 truncated.
        const int limit = static_cast<int>(std::min(12, count / 3) * quarterPower);
        state.maxLags = std::to_string(limit);
        state.spectralMaxLags = state.maxLags;
    }
    // The user's own lag and bandwidth are renewed only for another series, so they outlast a
    // change of sample. For 50 observations they become 1 and 3.
    if (name != state.preparedName) {
        state.userLag = std::to_string(count <= 60 ? 1 : count <= 100 ? 2 : 4);
        state.userBandwidth = std::to_string(static_cast<int>(std::floor(4 * std::pow(count / 100.0, 2.0 / 9.0))));
    }
    // Stored last, because both comparisons above need the previous values.
    state.preparedCount = count;
    state.preparedName = name;
    return true;
}

void UnitRootTest::ApplyDialogState(const UnitRootDialogState& state) {
    // Starting from the reset record matters: radio position 0 for differences and for
    // deterministic terms assigns nothing below and relies on the reset values.
    ResetOptions();
    testType = kTestTypes[Clamped(state.test, 6)];
    if (state.differenceOrder == 1) differences = 1;
    else if (state.differenceOrder == 2) differences = 2;
    if (state.deterministic == 2) exogenous = 0;
    else if (state.deterministic == 1) exogenous = 2;
    // The test's default spectral method, as the option parser resolves it,
    // so that both roads leave the same record.
    spectralMethod = kSpectralMethods[Clamped(state.spectralMethod, 7)];
    // These two tests take no spectral choice from the dialog, so a position left over from
    // another test is dropped and resolves to Bartlett.
    if (testType == kUrootAdf || testType == kUrootDfGls) spectralMethod = kLrvDefault;
    if (spectralMethod == kLrvDefault)
        spectralMethod = testType == kUrootErs ? kLrvSpectralOls
                         : testType == kUrootNgPerron ? kLrvSpectralGlsDetrended
                                                      : kLrvBartlett;
    if (testType == kUrootAdf || testType == kUrootDfGls) {
        if (state.lagChoice == 0) {
            // List positions start at 0 and criterion codes at 1: the initial position 1 becomes
            // code 2, SIC.
            criterion = Clamped(state.lagCriterion, 6) + 1;
            maxLag = TextInteger(state.maxLags);
        } else {
            criterion = 0;
            lag = TextInteger(state.userLag);
        }
        // The lag tests are finished here; the bandwidth fields keep their reset values.
        return;
    }
    if (state.bandwidthChoice == 1) {
        bandwidthMethod = kBandwidthFixed;
        bandwidth = TextNumber(state.userBandwidth);
    } else if (!IsSpectralAr(spectralMethod)) {
        bandwidthMethod = state.bandwidthMethod == 1 ? kBandwidthAndrews : kBandwidthNeweyWest;
    } else {
        // For an autoregression the automatic choice is a lag length, so it needs a criterion and
        // a maximum lag in place of a bandwidth rule.
        criterion = Clamped(state.spectralCriterion, 6) + 1;
        bandwidthMethod = kBandwidthSpectralLag;
        maxLag = TextInteger(state.spectralMaxLags);
    }
}

int UnitRootTest::RunDialog() {
    if (!HasDialog("SERIES_UROOT")) return 2;
    // Works on a copy, so a cancelled or failed run leaves the remembered state untouched,
    // including the count and name it was prepared for.
    UnitRootDialogState state = RememberedUnitRootDialogState();
    if (!PrepareDialogState(state)) return 2;
    // The leading :: is needed: inside this member the plain name would find
    // UnitRootTest::RunDialog.
    if (::RunDialog("SERIES_UROOT", state) != kDialogOk) return 2;
    if (PumpMessages() != 0) return 2;
    ApplyDialogState(state);
    if (ErrorPending()) return 2;
    // Remembered only once the state has been applied without an error. Each earlier exit returns
    // 2, and 0 means the record is ready.
    RememberedUnitRootDialogState() = state;
    return 0;
}
