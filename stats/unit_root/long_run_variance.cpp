// Information criteria, kernels, bandwidths and kernel long-run variances.
#include "stats/unit_root/long_run_variance.h"

#include <cmath>
#include <numbers>

#include "core/numbers/na.h"
#include "core/text/current_error.h"

namespace {

// Guard shared by all six criteria. Zero passes for each argument; only NA or a negative value is
// refused, which the criteria turn into NA without setting an error.
bool Refused(double T, double k, double s2) { return IsNA(T) || IsNA(k) || IsNA(s2) || T < 0 || k < 0 || s2 < 0; }

}  // namespace

// Log variance plus a penalty per coefficient, so the smaller value is the better one. With T =
// 100, k = 2 and s2 = 1 the log is 0 and the result is 2 * 2 / 100 = 0.04; the Schwarz form gives
// 2 * log(100) / 100, about 0.092.
double LagAkaikeCriterion(double T, double k, double s2) { return Refused(T, k, s2) ? NA : std::log(s2) + 2 * k / T; }
double LagSchwarzCriterion(double T, double k, double s2) {
    return Refused(T, k, s2) ? NA : std::log(s2) + k * std::log(T) / T;
}
double LagHannanQuinnCriterion(double T, double k, double s2) {
    return Refused(T, k, s2) ? NA : std::log(s2) + 2 * k * std::log(std::log(T)) / T;
}
double LagModifiedAkaikeCriterion(double T, double k, double s2, double tau) {
    // The conditional binds looser than ||, so either refusal gives NA. Writing !(tau >= 0) rather
    // than tau < 0 also refuses a NaN. A tau of 0 reduces the value to the unmodified criterion.
    return Refused(T, k, s2) || !(tau >= 0) ? NA : std::log(s2) + 2 * (tau + k) / T;
}
double LagModifiedSchwarzCriterion(double T, double k, double s2, double tau) {
    return Refused(T, k, s2) || !(tau >= 0) ? NA : std::log(s2) + (tau + k) * std::log(T) / T;
}
double LagModifiedHannanQuinnCriterion(double T, double k, double s2, double tau) {
    return Refused(T, k, s2) || !(tau >= 0) ? NA : std::log(s2) + 2 * (tau + k) * std::log(std::log(T)) / T;
}

double CriterionValue(int criterion, double T, double k, double s2, double tau) {
    switch (criterion) {
        case 1: return LagAkaikeCriterion(T, k, s2);
        case 2: return LagSchwarzCriterion(T, k, s2);
        case 3: return LagHannanQuinnCriterion(T, k, s2);
        case 4: return LagModifiedAkaikeCriterion(T, k, s2, tau);
        case 5: return LagModifiedSchwarzCriterion(T, k, s2, tau);
        case 6: return LagModifiedHannanQuinnCriterion(T, k, s2, tau);
        default: return NA;
    }
}

std::string KernelName(int code) {
    // Indexed directly by the LongRunMethod code, so the order must follow the enumerators 0 to 7.
    // kLrvDefault (8) lies past the end and gives "unknown".
    static const char* const kNames[] = {"Truncated kernel",     "Tukey-Hanning kernel",       "Bartlett kernel",
                                         "Parzen kernel",        "Quadratic Spectral kernel",  "Spectral OLS autoregression",
                                         "Spectral OLS-detrended AR", "Spectral GLS-detrended AR"};
    return code >= 0 && code <= 7 ? kNames[code] : "unknown";
}

std::string CriterionName(int code) {
    static const char* const kNames[] = {"AIC", "SIC", "HQ", "Modified AIC", "Modified SIC", "Modified HQ"};
    // Criterion codes start at 1 while the table starts at 0. Code 0, which the option code uses
    // when the lag is fixed, has no name.
    return code >= 1 && code <= 6 ? kNames[code - 1] : "";
}

double SampleAutocovariance(const std::vector<double>& e, double divisor, int j) {
    if (j < 0) j = -j;
    double s = 0;
    // Starting at t = j keeps t - j inside the series. A lag as long as the series or longer skips
    // the loop and gives 0, so callers may ask for more lags than there are observations.
    for (size_t t = static_cast<size_t>(j); t < e.size(); ++t) {
        const double a = e[t], b = e[t - static_cast<size_t>(j)];
        if (!IsNA(a) && !IsNA(b)) s += a * b;
    }
    // The divisor is the caller's and is not reduced for the pairs lost to the lag or to NA. For e
    // = {1, 2, 3} and divisor 3, lag 0 gives 14/3 and lag 1 gives (2 + 6)/3 = 8/3.
    return s / divisor;
}

double KernelWeight(int kernel, int j, double bandwidth) {
    constexpr double pi = std::numbers::pi;
    switch (kernel) {
        case kLrvTruncated: return j / bandwidth <= 1 ? 1.0 : 0.0;
        case kLrvBartlett: {
            // Dividing by bandwidth + 1 keeps a positive weight at the last whole lag. With
            // bandwidth 4, lag 1 weighs 0.8, lag 4 weighs 0.2 and lag 5 reaches 0.
            const double x = j / (bandwidth + 1);
            return x <= 1 ? 1 - x : 0.0;
        }
        case kLrvTukeyHanning: {
            const double x = j / (bandwidth + 1);
            return x <= 1 ? (1 + std::cos(pi * x)) / 2 : 0.0;
        }
        case kLrvParzen: {
            const double x = j / (bandwidth + 1);
            // The two branches meet at x = 0.5, where both give 0.25. With bandwidth 3, lag 1 has
            // x = 0.25 and weighs 0.71875, and lag 2 has x = 0.5 and weighs 0.25.
            if (x < 0.5) return 1 - 6 * x * x + 6 * x * x * x;
            if (x < 1) return 2 * std::pow(1 - x, 3);
            return 0.0;
        }
        case kLrvQuadraticSpectral: {
            const double x = j / bandwidth;
            // The formula below is 0/0 at x = 0; 1 is its limit there.
            if (x == 0) return 1.0;
            const double z = 6 * pi * x / 5;
            return 25 / (12 * pi * pi * x * x) * (std::sin(z) / z - std::cos(z));
        }
        default: return NA;
    }
}

double KernelLongRunVariance(const std::vector<double>& e, int T, double bandwidth, int kernel) {
    if (ErrorPending()) return NA;
    if (kernel < 0 || kernel > 4) {
        SetErrorWithChars(kErrorInternal, "unknown kernel type", "");
        return NA;
    }
    if (IsNA(bandwidth)) return NA;
    double f0 = SampleAutocovariance(e, T, 0);
    int last = 0;
    // The quadratic spectral weight does not drop to zero past the bandwidth, so this kernel sums
    // every lag up to T - 1. The others stop at the whole part of the bandwidth: 4.7 sums lags 1
    // to 4, while the weights still use 4.7 itself. Without a lag to sum, the result is gamma(0).
    if (kernel == kLrvQuadraticSpectral) last = bandwidth > 0 && T >= 2 ? T - 1 : 0;
    else last = bandwidth >= 1 ? static_cast<int>(bandwidth) : 0;
    // Each lag counts twice because gamma(j) equals gamma(-j). For e = {1, 2, 3}, T = 3 and
    // Bartlett with bandwidth 1 this is 14/3 + 2 * 0.5 * 8/3 = 22/3.
    for (int j = 1; j <= last; ++j) f0 += 2 * KernelWeight(kernel, j, bandwidth) * SampleAutocovariance(e, T, j);
    return f0;
}

double NeweyWestBandWidth(const std::vector<double>& e, int T, int kernel) {
    if (ErrorPending() || T < 1) return NA;
    double a = 0;
    switch (kernel) {
        case kLrvBartlett: a = 2.0 / 9; break;
        case kLrvParzen: a = 4.0 / 25; break;
        case kLrvQuadraticSpectral: a = 2.0 / 25; break;
        default:
            SetErrorWithChars(kErrorInternal, "unknown kernel type in NeweyWestLagSelectionParameter()", "");
            return NA;
    }
    // Number of autocovariances used for the pilot sums; it grows slowly with T. For Bartlett, T =
    // 50 gives 3 and T = 100 gives 4.
    const int n = static_cast<int>(std::floor(4 * std::pow(T / 100.0, a)));
    double s0 = 0, s1 = 0;
    for (int i = 0; i <= n; ++i) {
        // Divisor 1 is enough here, since only the ratio of s1 to s0 is used and a common divisor
        // would cancel.
        const double q = SampleAutocovariance(e, 1.0, i);
        s0 += i == 0 ? q : 2 * q;
        s1 += kernel == kLrvBartlett ? i * q : static_cast<double>(i) * i * q;
    }
    const double h = 2 * s1 / s0;
    // Squaring removes the sign of h, so the fractional powers below never see a negative base.
    const double l = h * h;
    if (IsNA(l) || std::isinf(l)) return NA;
    double result = 0;
    if (kernel == kLrvBartlett) result = std::floor(1.1447 * std::cbrt(l) * std::cbrt(static_cast<double>(T)));
    else if (kernel == kLrvParzen) result = std::floor(2.6614 * std::pow(l, 0.2) * std::pow(T, 0.2));
    else result = 1.3221 * std::pow(l, 0.2) * std::pow(T, 0.2);
    // Keeps the bandwidth below T: a result of 7 with T = 5 becomes 4.
    if (result >= T) result = T - 1;
    return result;
}

void AndrewsAr1Fit(const std::vector<double>& e, int T, double* rho, double* s2) {
    double top = 0, bottom = 0;
    // Both sums run over the same pairs, so an observation whose successor is NA adds nothing to
    // bottom either. For e = {2, 1, 1}, rho is (2 + 1)/(4 + 1) = 0.6; the squared residuals 0.04
    // and 0.16 then give s2 = 0.1 with T = 3.
    for (size_t t = 0; t + 1 < e.size(); ++t)
        if (!IsNA(e[t]) && !IsNA(e[t + 1])) {
            top += e[t] * e[t + 1];
            bottom += e[t] * e[t];
        }
    *rho = bottom > 0 ? top / bottom : NA;
    *s2 = NA;
    if (IsNA(*rho)) return;
    double s = 0;
    for (size_t t = 1; t < e.size(); ++t)
        if (!IsNA(e[t]) && !IsNA(e[t - 1])) s += (e[t] - *rho * e[t - 1]) * (e[t] - *rho * e[t - 1]);
    *s2 = T > 1 ? s / (T - 1) : NA;
}

double AndrewsBandwidth(double rho, double s2, int T, int kernel) {
    if (kernel < 0 || kernel > 4) {
        SetErrorWithChars(kErrorInternal, "unknown kernel type", "");
        return NA;
    }
    if (IsNA(rho) || IsNA(s2)) return NA;
    // s2 cancels out of both ratios: alpha1 is 4 rho^2 / ((1 - rho)^2 (1 + rho)^2) and alpha2 is 4
    // rho^2 / (1 - rho)^4. With rho = 0.5 they are about 1.78 and 16, and Bartlett with T = 100
    // gets a bandwidth of about 6.44, not rounded.
    const double denominator = s2 * s2 / std::pow(1 - rho, 4);
    const double alpha1 = 4 * rho * rho * s2 * s2 / (std::pow(1 - rho, 6) * (1 + rho) * (1 + rho)) / denominator;
    const double alpha2 = 4 * rho * rho * s2 * s2 / std::pow(1 - rho, 8) / denominator;
    double result = 0;
    if (kernel == kLrvBartlett) {
        result = 1.1447 * std::cbrt(alpha1 * T);
    } else {
        // Indexed by kernel code. The 0 holds the place of Bartlett, which takes the cube-root
        // branch above.
        static const double kFactors[] = {0.6611, 1.7462, 0, 2.6614, 1.3221};
        result = kFactors[kernel] * std::pow(alpha2 * T, 0.2);
    }
    // A rho of 1 or an s2 of 0 leaves no finite ratio, and the caller gets NA instead of infinity
    // or NaN.
    return std::isfinite(result) ? result : NA;
}

double AutomaticBandwidth(const std::vector<double>& e, int T, int kernel, int method) {
    if (ErrorPending()) return NA;
    double bandwidth = NA;
    if (method == kBandwidthNeweyWest) {
        bandwidth = NeweyWestBandWidth(e, T, kernel);
    } else if (method == kBandwidthAndrews) {
        double rho = NA, s2 = NA;
        AndrewsAr1Fit(e, T, &rho, &s2);
        bandwidth = AndrewsBandwidth(rho, s2, T, kernel);
    } else {
        SetError(kErrorNotYetImplemented);
        return NA;
    }
    // An error already set by the selection is kept; the detail below is added only when the NA
    // came back silently.
    if (IsNA(bandwidth) && !ErrorPending()) {
        // Two included observations side by side: nothing to estimate from.
        int included = 0, firstAt = -1, lastAt = -1;
        for (size_t t = 0; t < e.size(); ++t)
            if (!IsNA(e[t])) {
                ++included;
                if (firstAt < 0) firstAt = static_cast<int>(t);
                lastAt = static_cast<int>(t);
            }
        if (included == 2 && lastAt == firstAt + 1)
            SetErrorWithChars(kErrorInsufficientObservations, "", "for automatic bandwidth selection procedure.");
    }
    return bandwidth;
}

double LongRunVariance(const std::vector<double>& e, int T, double& bandwidth, int kernel, int method) {
    if (ErrorPending()) return NA;
    if (bandwidth < 0) {
        const double chosen = AutomaticBandwidth(e, T, kernel, method);
        if (ErrorPending()) return NA;
        // The choice is written back so that the caller can report it, NA included. When an error
        // is pending, the caller's negative value stays as it was.
        bandwidth = chosen;
        if (IsNA(chosen)) return NA;
    }
    return KernelLongRunVariance(e, T, bandwidth, kernel);
}
