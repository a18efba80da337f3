// Our classical X-11 seasonal adjustment: three passes (B, C, D) of the
// centred 2xs average, seasonal filters over each period's ratios (or
// differences), extreme values replaced by the sigma limits, and Henderson
// trends; the final seasonal factors (D10), the adjusted series (D11), the
// trend (D12), the irregular (D13) and the year-ahead factors.
#pragma once

#include <string>
#include <vector>

#include "seasonal/x11/moving_averages.h"

namespace x11 {

enum class AdjustmentMode { kMultiplicative, kAdditive, kLogAdditive };

struct X11Request {
    // The series without missing values, and where it starts: the 0-based
    // period of the year of its first value.
    std::vector<double> values;
    int periodsPerYear = 12;  // 12 or 4
    int firstPeriod = 0;
    AdjustmentMode mode = AdjustmentMode::kMultiplicative;
    // The sigma limits of extreme values: weight 1 below the lower, 0 above
    // the upper, linear between.
    double sigmaLower = 1.5;
    double sigmaUpper = 2.5;
    // The seasonal filter of the final pass (the earlier passes use 3x3).
    SeasonalFilterKind finalSeasonalFilter = SeasonalFilterKind::k3x5;
    // The Henderson length of the final trend: odd from 3, or 0 to choose
    // it by the irregular-to-trend ratio (9, 13 or 23 terms monthly, 5 or 7
    // quarterly).
    int trendLength = 0;
};

struct X11Tables {
    std::vector<double> d10, d11, d12, d13;
    // One factor per period of the year, 0-based period order: the last
    // factor of the period plus half of its change over the year before.
    std::vector<double> yearAhead;
    int trendLength = 0;
    double icRatio = 0;
};

// The adjustment; false with the reason in *error when the series is too
// short (fewer than three years) or not positive for a multiplicative or
// log-additive adjustment.
bool RunX11(const X11Request& request, X11Tables* tables, std::string* error);

}  // namespace x11
