// The ARCH variance specification, presample variance, GARCH/TARCH
// recursion and error densities.
#include "estimation/equation/arch_likelihood.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/equation/method_codes.h"
#include "numerics/special/gamma_family.h"

namespace {

// Stands both for one failed period and for a whole failed pass. A finite total that falls below
// it is also returned as this value, so callers have one number to test.
constexpr double kFailedLikelihood = -1e100;
constexpr double kHalfLogTwoPi = 0.9189385332046727;

// Succeeds only if the whole text is consumed: "2" gives 2, while "2.5" stops at the point and
// returns false. On failure the target keeps its old value, which lets Read try the same item as a
// keyword.
bool IntegerText(const std::string& text, int* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0') return false;
    *value = static_cast<int>(v);
    return true;
}

bool NumberText(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (*end != '\0') return false;
    *value = v;
    return true;
}

}  // namespace

// Resets the specification, reads each option slot, then checks the orders against the chosen
// model. Checks wait until the loop ends because a later item can still change the model. After a
// false return the fields hold whatever had been read so far, and an error has been set.
bool ArchSpec::Read(const EquationOptions& options) {
    *this = ArchSpec();
    // These two flags are settled after the loop, so Z and BACKCAST= may come in either order.
    bool backcastGiven = false, zero = false;
    for (int i = 0; i < kEquationOptionCount; ++i) {
        const std::string item = TrimmedBlanks(options.items[i]);
        if (item.empty()) continue;
        int order = 0;
        // Only the first two slots are positional: "2" then "1" gives q = 2 and p = 1. A
        // non-integer there is still tried as a keyword, and a blank slot keeps the default order.
        if (i < 2 && IntegerText(item, &order)) {
            (i == 0 ? q : p) = order;
            continue;
        }
        const size_t sign = item.find('=');
        if (sign != std::string::npos) {
            const std::string key = UpperAscii(TrimmedBlanks(item.substr(0, sign)));
            const std::string value = TrimmedBlanks(item.substr(sign + 1));
            double number = 0;
            // "PARCH=1.5" fixes the power at 1.5, "PARCH=" only selects the model, and unreadable
            // text marks the power as fixed but missing.
            if (key == "PARCH") {
                model = 4;
                if (!value.empty()) {
                    fixedPower = true;
                    power = NumberText(value, &number) ? number : NA;
                }
            } else if (key == "TDIST" || key == "GED") {
                if (value.empty()) continue;
                const bool ok = NumberText(value, &number);
                // The density and absolute moment are scaled to unit variance with parameter - 2,
                // so exactly 2 is refused as well.
                if (key == "TDIST" && (!ok || number <= 2)) {
                    SetErrorWithChars(kErrorTDistributionDegrees,
                                      "Degree of freedom for T-distribution need to be greater than two", "");
                    return false;
                }
                if (key == "GED" && (!ok || number <= 0)) {
                    SetErrorWithChars(kErrorIsInvalid, "Non positive GED parameter", "");
                    return false;
                }
                fixedParameter = true;
                parameter = number;
            } else if (key == "ASY" && IntegerText(value, &order)) {
                a = order;
            } else if (key == "THRSH" && IntegerText(value, &order)) {
                r = order;
            } else if (key == "ARCHM") {
                const std::string kind = UpperAscii(value);
                // An unrecognised kind leaves inMean as an earlier item set it.
                inMean = kind == "STD" || kind == "SD" ? 1 : kind == "VAR" ? 2 : kind == "LOG" ? 3 : inMean;
            } else if (key == "BACKCAST") {
                backcastGiven = true;
                lambda = NumberText(value, &number) ? number : NA;
            }
            // Items with an equals sign stop here, known key or not, and are never compared with
            // the bare keywords below.
            continue;
        }
        const std::string word = UpperAscii(item);
        if (word == "INTEGRATED") integrated = true;
        else if (word == "VT") targeting = true;
        else if (word == "R" || word == "M") inMean = 1;
        else if (word == "V") inMean = 2;
        else if (word == "Z") zero = true;
        else if (word == "TARCH" || word == "T") r = 1;
        else if (word == "PARCH") model = 4;
        else if (word == "EGARCH" || word == "E") {
            model = 1;
            // Copies the q read so far: slots "2", "1", "E" give two asymmetry terms. A later ASY=
            // item replaces that count.
            if (word == "E") a = q;
        } else if (word == "NGARCH") model = 8;
        else if (word == "CGARCH" || word == "C") model = 2;
        else if (word == "A") {
            model = 2;
            r = 1;
        }
    }
    // An explicit BACKCAST= wins over Z. Otherwise a weight of 1 makes ArchBackcastVariance return
    // sigma2 unchanged.
    if (zero && !backcastGiven) {
        lambda = 1;
        zeroMaBackcast = true;
    }
    // Model 2 skips the q and p checks, so nothing here bounds those orders for it.
    if (model != 2) {
        if (q < 0 || p < 0) {
            SetErrorWithChars(kErrorArchOrderNegative, q < 0 ? "Arch" : "Garch", "");
            return false;
        }
        if (q >= 10 || p >= 10) {
            SetErrorWithChars(kErrorArchOrderTooLarge, q >= 10 ? "Arch" : "Garch", "");
            return false;
        }
    }
    if (model == 1 || model == 4 || model == 8) {
        if (a < 0) {
            SetErrorWithChars(kErrorArchOrderNegative, "Aysmmetric ARCH", "");
            return false;
        }
        if (a >= 10) {
            SetErrorWithChars(kErrorArchOrderTooLarge, "Aysmmetric ARCH", "");
            return false;
        }
        // Asymmetry terms alone are not enough for these models, whereas model 0 below accepts a
        // threshold term on its own.
        if (q + p == 0) {
            SetError(kErrorArchNoTerms);
            return false;
        }
    }
    if (model == 0) {
        if (r < 0) {
            SetErrorWithChars(kErrorArchOrderNegative, "Threshold ARCH", "");
            return false;
        }
        if (r >= 10) {
            SetErrorWithChars(kErrorArchOrderTooLarge, "Threshold ARCH", "");
            return false;
        }
        if (q + p + r == 0) {
            SetError(kErrorArchNoTerms);
            return false;
        }
        // A missing weight also covers BACKCAST= with unreadable text, which was stored as NA
        // above.
        if (IsMissing(lambda) || lambda <= 0 || lambda > 1) {
            SetError(kErrorBackcastWeight);
            return false;
        }
        // The first match decides the error, so an integrated model with both q and p at 0 reports
        // the absent ARCH term. Zero means no conflict.
        const int restriction = integrated && targeting ? kErrorIgarchWithTargeting
                                : integrated && q == 0   ? kErrorArchTermRequired
                                : integrated && p == 0   ? kErrorIgarchNeedsGarchTerm
                                : targeting && r > 0     ? kErrorTargetingWithThreshold
                                                         : 0;
        if (restriction) {
            SetError(restriction);
            return false;
        }
    } else if (targeting || integrated) {
        SetError(targeting ? kErrorTargetingNeedsGarch : kErrorIgarchNeedsGarch);
        return false;
    }
    return true;
}

// Gives the places, in the reduced vector without intercept, of the coefficients that enter the
// restricted sum. With q = 2, r = 1, p = 1 the order is ARCH 1, threshold 1, ARCH 2, GARCH 1, so
// the result is {0, 2, 3}.
std::vector<int> ArchRestrictedPositions(const ArchSpec& spec) {
    // The ARCH terms alternate with the threshold terms lag by lag; the
    // GARCH terms follow them.
    std::vector<int> positions;
    int at = 0;
    for (int i = 1; i <= std::max(spec.q, spec.r); ++i) {
        if (i <= spec.q) positions.push_back(at++);
        if (i <= spec.r) ++at;
    }
    // An integrated model estimates one GARCH coefficient fewer, because ExpandRestrictedBlock
    // derives the last one from the sum.
    const int garch = spec.p - (spec.integrated ? 1 : 0);
    for (int j = 0; j < garch; ++j) positions.push_back(at + j);
    return positions;
}

double ArchRestrictedSum(const ArchSpec& spec, const double* reduced) {
    double sum = 0.0;
    for (int at : ArchRestrictedPositions(spec)) sum += reduced[at];
    return sum;
}

// Rebuilds the full block: intercept, lag terms, p GARCH terms, then m regressors. The remainder w
// goes to the intercept or to the last GARCH term. With ARCH 0.1, GARCH 0.8 and sigma2 = 2,
// targeting gives an intercept of 0.1 * 2 = 0.2. With integration, q = p = 1 and ARCH 0.1, the
// GARCH term becomes 0.9.
void ExpandRestrictedBlock(const ArchSpec& spec, const double* reduced, double sigma2, std::vector<double>& full) {
    const int lagTerms = spec.q + spec.r;
    const int garch = spec.p - (spec.integrated ? 1 : 0);
    full.assign(static_cast<size_t>(spec.VarianceCoefficients()), 0.0);
    const double w = 1 - ArchRestrictedSum(spec, reduced);
    full[0] = spec.targeting ? w * sigma2 : 0.0;
    std::copy(reduced, reduced + lagTerms + garch, full.begin() + 1);
    if (spec.integrated) full[static_cast<size_t>(lagTerms + spec.p)] = w;
    // The source offset counts the estimated GARCH terms but the target counts all p, so the two
    // differ by more than the intercept shift when the model is integrated.
    std::copy(reduced + lagTerms + garch, reduced + lagTerms + garch + spec.m, full.begin() + 1 + lagTerms + spec.p);
}

double ArchBackcastVariance(const double* residuals, int n, double sigma2, double lambda) {
    if (lambda == 1) return sigma2;
    int count = 0;
    while (count < n && !IsMissing(residuals[count])) ++count;
    double v = sigma2;
    for (int j = count - 1; j >= 0; --j) v = (1 - lambda) * residuals[j] * residuals[j] + lambda * v;
    return v;
}

// Expected absolute value of a unit-variance error, which EgarchPass uses for lags before the
// sample. A parameter out of range gives NA, and EgarchPass treats that as a failure.
double ArchAbsoluteMoment(ArchErrorKind kind, double parameter) {
    switch (kind) {
        case ArchErrorKind::kNormal: return std::sqrt(2.0 / M_PI);
        case ArchErrorKind::kStudentT:
            if (IsMissing(parameter) || parameter <= 2) return NA;
            // Differencing log gammas before the exponential avoids overflow for large degrees of
            // freedom. A parameter of 4 gives about 0.707, against 0.798 for the normal.
            return 2 * std::sqrt(parameter - 2) * std::exp(LogGamma((parameter + 1) / 2) - LogGamma(parameter / 2)) /
                   ((parameter - 1) * std::sqrt(M_PI));
        case ArchErrorKind::kGed:
            if (IsMissing(parameter) || parameter <= 0) return NA;
            if (parameter == 2) return std::sqrt(2.0 / M_PI);
            return std::exp(LogGamma(2 / parameter) - 0.5 * (LogGamma(1 / parameter) + LogGamma(3 / parameter)));
    }
    return NA;
}

// Computes the parts of the log density that do not depend on the residual or variance, so it must
// succeed before Contribution is called. On false the constant is not updated.
bool ArchDensity::Set(ArchErrorKind errorKind, double value) {
    kind = errorKind;
    parameter = value;
    scale = 1;
    switch (kind) {
        case ArchErrorKind::kNormal: constant = -kHalfLogTwoPi; return true;
        case ArchErrorKind::kStudentT:
            if (IsMissing(value) || value <= 2) return false;
            constant = LogGamma((value + 1) / 2) - LogGamma(value / 2) - 0.5 * std::log(M_PI * (value - 2));
            return true;
        case ArchErrorKind::kGed:
            if (IsMissing(value) || value <= 0) return false;
            // At 2 the GED is the normal density. Contribution makes the same test and falls
            // through to the normal formula, so the two cases must stay in step.
            if (value == 2) {
                constant = -kHalfLogTwoPi;
                return true;
            }
            constant = std::log(value / 2) + 0.5 * LogGamma(3 / value) - 1.5 * LogGamma(1 / value);
            scale = std::exp(LogGamma(3 / value) - LogGamma(1 / value));
            return true;
    }
    return false;
}

// Log density of residual e given variance h, which must be positive because its logarithm is
// taken and it divides.
double ArchDensity::Contribution(double e, double h) const {
    switch (kind) {
        case ArchErrorKind::kStudentT:
            return constant - 0.5 * (std::log(h) + (parameter + 1) * std::log1p(e * e / ((parameter - 2) * h)));
        case ArchErrorKind::kGed:
            if (parameter != 2) return constant - 0.5 * std::log(h) - std::pow(scale * e * e / h, parameter / 2);
            [[fallthrough]];
        case ArchErrorKind::kNormal: return constant - 0.5 * (std::log(h) + e * e / h);
    }
    return NA;
}

// Runs the variance recursion forward, writing h[t] before later periods read it as a lag. With
// intercept 0.1, ARCH 0.1, GARCH 0.8 and presample 1, the first variance is 1.0; a first residual
// of 2 then gives 0.1 + 0.4 + 0.8 = 1.3. It continues after a failed period, so contributions of
// good periods remain even when the total is the failure value.
double GarchPass(const ArchSpec& spec, const double* b, const double* e, int n, double presample, double floor,
                 const ArchDensity& density, double* h, double* contributions, bool* failed,
                 const double* const* regressors) {
    const double* theta = b + 1 + spec.q + spec.r + spec.p;
    const int lags = std::max(spec.q, spec.r);
    // Positions of the coefficients in the block.
    const double omega = b[0];
    const double* beta = b + 1 + spec.q + spec.r;
    double sum = 0.0;
    bool failure = false;
    for (int t = 0; t < n; ++t) {
        double v = omega;
        int at = 1;
        for (int i = 1; i <= lags; ++i) {
            const int from = t - i;
            if (i <= spec.q) {
                v += b[at] * (from >= 0 ? e[from] * e[from] : presample);
                ++at;
            }
            if (i <= spec.r) {
                // Only negative residuals add a threshold term, and lags before the sample add
                // none. The position still advances, since the coefficient occupies its place
                // either way.
                if (from >= 0 && e[from] < 0) v += b[at] * e[from] * e[from];
                ++at;
            }
        }
        for (int j = 1; j <= spec.p; ++j) v += beta[j - 1] * (t - j >= 0 ? h[t - j] : presample);
        for (int l = 0; regressors && l < spec.m; ++l) v += theta[l] * regressors[l][t];
        double l = kFailedLikelihood;
        // The self-comparison catches NaN, which would pass both range tests below as false and
        // reach the density.
        if (IsMissing(v) || !(v == v)) {
            failure = true;
        } else if (v > 1e150) {
            failure = true;
            // An error already pending is kept, so the first cause is the one reported.
            if (!ErrorPending()) SetError(kErrorMathOverflow);
        } else if (v < floor) {
            // The floor is a tiny fraction of the residual mean square,
            // which the stored variance falls back to.
            failure = true;
            v = floor * 1e10;
        } else {
            l = density.Contribution(e[t], v);
        }
        h[t] = v;
        if (contributions) contributions[t] = l;
        sum += l;
    }
    if (failed) *failed = failure;
    // One bad period fails the whole pass, whatever the others sum to.
    if (failure || sum < kFailedLikelihood) return kFailedLikelihood;
    return sum;
}

namespace {

// The contribution of one variance with the checks of GarchPass.
double Checked(double v, double e, double floor, const ArchDensity& density, double& stored, bool& failure) {
    // Missing and overflowing values stay stored as they are; only a value under the floor is
    // replaced below.
    stored = v;
    if (IsMissing(v) || !(v == v)) {
        failure = true;
        return kFailedLikelihood;
    }
    if (v > 1e150) {
        failure = true;
        if (!ErrorPending()) SetError(kErrorMathOverflow);
        return kFailedLikelihood;
    }
    if (v < floor) {
        failure = true;
        stored = floor * 1e10;
        return kFailedLikelihood;
    }
    return density.Contribution(e, v);
}

}  // namespace

// Models the log variance from standardised residuals. Unlike GarchPass, the block is not
// interleaved: all absolute terms come first, then all signed terms, GARCH terms and regressors.
double EgarchPass(const ArchSpec& spec, const double* b, const double* e, int n, double presample,
                  double absoluteMoment, double floor, const ArchDensity& density, double* h, double* contributions,
                  bool* failed, const double* const* regressors) {
    const double* alpha = b + 1;
    const double* gamma = alpha + spec.q;
    const double* beta = gamma + spec.a;
    const double logPresample = std::log(presample);
    double sum = 0.0;
    bool failure = IsMissing(absoluteMoment) || !(presample > 0);
    // Stops at the first failure, since later periods would take roots and logs of an unusable
    // variance. Entries of h beyond that point are not written.
    for (int t = 0; t < n && !failure; ++t) {
        double logH = b[0];
        for (int i = 1; i <= std::max(spec.q, spec.a); ++i) {
            const int from = t - i;
            const double z = from >= 0 ? e[from] / std::sqrt(h[from]) : 0.0;
            // Absolute size and sign act separately: with alpha 0.2 and gamma -0.1, z = -1 adds
            // 0.3 and z = 1 adds 0.1. Before the sample, the absolute term uses its expected value
            // and the signed term is zero.
            if (i <= spec.q) logH += alpha[i - 1] * (from >= 0 ? std::fabs(z) : absoluteMoment);
            if (i <= spec.a) logH += gamma[i - 1] * z;
        }
        for (int j = 1; j <= spec.p; ++j) logH += beta[j - 1] * (t - j >= 0 ? std::log(h[t - j]) : logPresample);
        for (int l = 0; regressors && l < spec.m; ++l) logH += beta[spec.p + l] * regressors[l][t];
        // The exponential keeps the variance from going negative, but it can still overflow or
        // drop under the floor. Checked writes h[t] through its reference, ready for the next lag.
        const double l = Checked(std::exp(logH), e[t], floor, density, h[t], failure);
        if (contributions) contributions[t] = l;
        sum += l;
    }
    if (failed) *failed = failure;
    if (failure || sum < kFailedLikelihood) {
        // An early stop leaves later entries unset, so the whole array is overwritten, including
        // periods that had succeeded.
        if (contributions) std::fill(contributions, contributions + n, kFailedLikelihood);
        return kFailedLikelihood;
    }
    return sum;
}
