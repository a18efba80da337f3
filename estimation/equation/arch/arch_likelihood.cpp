// The ARCH variance specification, presample variance, GARCH/TARCH
// recursion and error densities.
#include "estimation/equation/arch/arch_likelihood.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/equation/core/method_codes.h"
#include "numerics/special/gamma_family.h"

namespace {

// The value a failed likelihood returns: Checked gives it for one bad variance, Finish for a whole
// pass. It is finite, so sums and comparisons on it stay defined where an infinity or a NaN would
// spread.
constexpr double kFailedLikelihood = -1e100;
constexpr double kHalfLogTwoPi = 0.9189385332046727;

// Accepts the text just when strtol consumes it to its end, so "12" gives 12, while "12x" and
// "1.5" are refused and leave *value untouched. Read relies on the refusal to try the same item as
// a keyword.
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

// Rebuilds the whole spec from the option slots, then checks it; on false an error has been set
// and the fields hold a half-read state. The model codes set here steer the rest: 1 EGARCH, 2
// component, 4 power ARCH, 8 NGARCH, and 0 when no word picks another. An item that matches
// nothing is skipped without an error.
bool ArchSpec::Read(const EquationOptions& options) {
    *this = ArchSpec();
    // Z and BACKCAST may come in either order, so both are noted here and settled after the loop,
    // where an explicit BACKCAST wins.
    bool backcastGiven = false, zero = false;
    for (int i = 0; i < kEquationOptionCount; ++i) {
        const std::string item = TrimmedBlanks(options.items[i]);
        if (item.empty()) continue;
        int order = 0;
        // The first two slots hold the ARCH and GARCH orders when they are whole numbers. Any
        // other text there falls through and is read as a keyword, so an order may be left out.
        if (i < 2 && IntegerText(item, &order)) {
            (i == 0 ? q : p) = order;
            continue;
        }
        const size_t sign = item.find('=');
        if (sign != std::string::npos) {
            const std::string key = UpperAscii(TrimmedBlanks(item.substr(0, sign)));
            const std::string value = TrimmedBlanks(item.substr(sign + 1));
            double number = 0;
            if (key == "PARCH") {
                model = 4;
                if (!value.empty()) {
                    fixedPower = true;
                    // Text that is no number becomes NA rather than an error at once; the check
                    // for model 4 further down refuses it with the same message as a non-positive
                    // power.
                    power = NumberText(value, &number) ? number : NA;
                }
            } else if (key == "TDIST" || key == "GED") {
                // An empty value leaves the parameter unfixed, so "TDIST=" asks for nothing more
                // than leaving it out.
                if (value.empty()) continue;
                const bool ok = NumberText(value, &number);
                // The limit of 2 is where the Student-t variance stops being finite; the density
                // and the moments below are scaled to unit variance and use parameter - 2.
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
                // An unknown kind keeps whatever an earlier option set. The numbers 1, 2 and 3 are
                // the ones ArchInMean::Term tells apart.
                inMean = kind == "STD" || kind == "SD" ? 1 : kind == "VAR" ? 2 : kind == "LOG" ? 3 : inMean;
            } else if (key == "BACKCAST") {
                backcastGiven = true;
                lambda = NumberText(value, &number) ? number : NA;
            }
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
            // The short form E takes as many asymmetry terms as ARCH terms, while EGARCH leaves
            // the asymmetric order alone. It uses q as read so far, which works because the orders
            // sit in the first slots.
            if (word == "E") a = q;
        } else if (word == "NGARCH") model = 8;
        else if (word == "CGARCH" || word == "C") model = 2;
        else if (word == "A") {
            model = 2;
            r = 1;
        }
    }
    if (zero && !backcastGiven) {
        // A weight of 1 makes ArchBackcastVariance return the residual variance itself, without
        // smoothing.
        lambda = 1;
        zeroMaBackcast = true;
    }
    // The component model skips these checks because its orders are overwritten with 1 below,
    // whatever was typed.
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
        // Power ARCH and NGARCH attach each asymmetry coefficient to the ARCH term of the same
        // lag, so a third asymmetry needs a third ARCH term. EGARCH keeps the two groups apart and
        // may have more of either.
        if (model != 1 && a > q) {
            SetErrorWithChars(kErrorIsInvalid, "Asymmetric order greater than Arch order", "");
            return false;
        }
        if (model == 4 && fixedPower && (IsMissing(power) || power <= 0)) {
            SetErrorWithChars(kErrorIsInvalid, "Non-positive Power ARCH parameter", "");
            return false;
        }
        if (q + p == 0) {
            SetError(kErrorArchNoTerms);
            return false;
        }
        // These models have no threshold terms of their own.
        r = 0;
    }
    if (model == 2) {
        // One permanent and one transitory component, each of order one;
        // a threshold order gives the transitory equation its one term.
        q = p = 1;
        r = r > 0 ? 1 : 0;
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
    }
    // A weight outside (0, 1] makes the backcast grow without bound, for
    // every model alike.
    if (IsMissing(lambda) || lambda <= 0 || lambda > 1) {
        SetError(kErrorBackcastWeight);
        return false;
    }
    // Integrated and targeting are restrictions of the plain model alone. The first match in the
    // chain decides the error, so asking for both reports that conflict even when a term is
    // missing too.
    if (model == 0) {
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

// Swaps the two components when the transitory one is the more persistent, so that the permanent
// one comes out with the larger root. Returns true when b was rewritten. A NaN in any of the
// compared values makes the test fail and leaves b alone.
bool OrderComponentCoefficients(const ArchSpec& spec, double* b) {
    if (spec.model != 2) return false;
    double& rho = b[1];
    double& phi = b[2];
    double& alpha = b[spec.ComponentAlpha()];
    double& beta = b[spec.ComponentAlpha() + 1 + (spec.r > 0 ? 1 : 0)];
    const double persistence = alpha + beta;
    if (!(persistence > rho && persistence < 1 && rho < 1)) return false;
    // Writing the transitory part as s = h - q gives it persistence alpha + beta and shock weight
    // alpha, the same form as rho and phi, so the roles can be exchanged. For rho 0.7, phi 0.05,
    // alpha 0.1, beta 0.8 the result is rho 0.9, phi 0.1, alpha 0.05, beta 0.65, whose transitory
    // persistence is the old 0.7. The names are references into b, hence the copies first.
    const double oldRho = rho, oldPhi = phi;
    rho = persistence;
    phi = alpha;
    alpha = oldPhi;
    beta = oldRho - oldPhi;
    return true;
}

// Lists where the coefficients that enter the sum 1 - (...) sit in the reduced vector, which has
// no constant and, when integrated, no last GARCH term. With q = 2, r = 1, p = 1 and no
// integration the layout is ARCH, threshold, ARCH, GARCH and the positions are 0, 2, 3.
std::vector<int> ArchRestrictedPositions(const ArchSpec& spec) {
    // The ARCH terms alternate with the threshold terms lag by lag; the
    // GARCH terms follow them.
    std::vector<int> positions;
    int at = 0;
    for (int i = 1; i <= std::max(spec.q, spec.r); ++i) {
        if (i <= spec.q) positions.push_back(at++);
        // A threshold term takes up a slot but is left out of the restricted sum.
        if (i <= spec.r) ++at;
    }
    const int garch = spec.p - (spec.integrated ? 1 : 0);
    for (int j = 0; j < garch; ++j) positions.push_back(at + j);
    return positions;
}

double ArchRestrictedSum(const ArchSpec& spec, const double* reduced) {
    double sum = 0.0;
    for (int at : ArchRestrictedPositions(spec)) sum += reduced[at];
    return sum;
}

// Turns the reduced vector of a restricted model into the full layout that GarchPass reads:
// constant, lag terms, GARCH terms, regressors. The reduced vector must hold q + r lag terms, the
// free GARCH terms and m regressor coefficients.
void ExpandRestrictedBlock(const ArchSpec& spec, const double* reduced, double sigma2, std::vector<double>& full) {
    const int lagTerms = spec.q + spec.r;
    const int garch = spec.p - (spec.integrated ? 1 : 0);
    full.assign(static_cast<size_t>(spec.VarianceCoefficients()), 0.0);
    // w is what the restriction leaves over. Under targeting it scales the constant: 0.1 and 0.8
    // with sigma2 = 2 give w = 0.1 and a constant of 0.2. When integrated it becomes the last
    // GARCH coefficient: a single ARCH term of 0.1 gives 0.9, and the constant is 0.
    const double w = 1 - ArchRestrictedSum(spec, reduced);
    full[0] = spec.targeting ? w * sigma2 : 0.0;
    std::copy(reduced, reduced + lagTerms + garch, full.begin() + 1);
    if (spec.integrated) full[static_cast<size_t>(lagTerms + spec.p)] = w;
    // The regressor coefficients move one place further than the lag terms when a GARCH
    // coefficient was inserted, so they are copied on their own.
    std::copy(reduced + lagTerms + garch, reduced + lagTerms + garch + spec.m, full.begin() + 1 + lagTerms + spec.p);
}

// Exponential smoothing run backwards over the residuals, from the last one before the first
// missing value to the first, so the earliest residuals weigh most. The start is sigma2. Residuals
// 1 and 2 with sigma2 = 3 and lambda = 0.5 give 0.5*4 + 0.5*3 = 3.5, then 0.5*1 + 0.5*3.5 = 2.25.
double ArchBackcastVariance(const double* residuals, int n, double sigma2, double lambda) {
    if (lambda == 1) return sigma2;
    int count = 0;
    while (count < n && !IsMissing(residuals[count])) ++count;
    double v = sigma2;
    for (int j = count - 1; j >= 0; --j) v = (1 - lambda) * residuals[j] * residuals[j] + lambda * v;
    return v;
}

// Derivative of the backcast with respect to one mean coefficient, where a residual falls by x
// when the coefficient rises by one. It runs the same recursion as ArchBackcastVariance with each
// square replaced by its derivative -2*e*x, so the two must be changed together. A null regressor
// stands for a constant column.
double ArchBackcastMeanDerivative(const double* residuals, const double* regressor, int n, double lambda) {
    if (n <= 0) return 0.0;
    auto x = [&](int t) { return regressor ? regressor[t] : 1.0; };
    double sum = 0.0;
    for (int t = 0; t < n; ++t) sum += residuals[t] * x(t);
    // The start value is the derivative of a mean of squared residuals with divisor n, matching
    // sigma2 as the recursion's start.
    double d = -2 * sum / n;
    if (lambda == 1) return d;
    int count = 0;
    while (count < n && !IsMissing(residuals[count])) ++count;
    for (int j = count - 1; j >= 0; --j) d = (1 - lambda) * (-2 * residuals[j] * x(j)) + lambda * d;
    return d;
}

// E|z| for an error scaled to unit variance, which EgarchPass uses for |z| before the sample. It
// is about 0.798 for the normal and 0.707 for a GED parameter of 1. A parameter outside the range
// gives NA, which makes the pass fail.
double ArchAbsoluteMoment(ArchErrorKind kind, double parameter) {
    switch (kind) {
        case ArchErrorKind::kNormal: return std::sqrt(2.0 / M_PI);
        case ArchErrorKind::kStudentT:
            if (IsMissing(parameter) || parameter <= 2) return NA;
            return 2 * std::sqrt(parameter - 2) * std::exp(LogGamma((parameter + 1) / 2) - LogGamma(parameter / 2)) /
                   ((parameter - 1) * std::sqrt(M_PI));
        case ArchErrorKind::kGed:
            if (IsMissing(parameter) || parameter <= 0) return NA;
            if (parameter == 2) return std::sqrt(2.0 / M_PI);
            return std::exp(LogGamma(2 / parameter) - 0.5 * (LogGamma(1 / parameter) + LogGamma(3 / parameter)));
    }
    return NA;
}

// Half of E|z|^delta for a unit-variance error, that is the part from one sign alone; PowerPass
// weights the two signs differently. With delta = 2 each distribution gives 0.5, a quick check
// after any change.
double ArchHalfPowerMoment(ArchErrorKind kind, double parameter, double delta) {
    if (IsMissing(delta) || delta <= 0) return NA;
    switch (kind) {
        case ArchErrorKind::kNormal:
            return std::exp((delta - 1) / 2 * std::log(2.0) + LogGamma((delta + 1) / 2)) / std::sqrt(2 * M_PI);
        case ArchErrorKind::kStudentT:
            // The Student-t has no finite moment of an order at or above its degrees of freedom,
            // so delta must stay below the parameter.
            if (IsMissing(parameter) || parameter <= 2 || parameter <= delta) return NA;
            return std::exp(LogGamma((delta + 1) / 2) + LogGamma((parameter - delta) / 2) +
                            (delta + 1) / 2 * std::log(parameter - 2) - LogGamma(parameter / 2)) /
                   (2 * std::sqrt(M_PI * (parameter - 2)));
        case ArchErrorKind::kGed:
            if (IsMissing(parameter) || parameter <= 0) return NA;
            if (parameter == 2) return ArchHalfPowerMoment(ArchErrorKind::kNormal, 0, delta);
            return 0.5 * std::exp(LogGamma((delta + 1) / parameter) + (delta / 2 - 1) * LogGamma(1 / parameter) -
                                  delta / 2 * LogGamma(3 / parameter));
    }
    return NA;
}

double ArchInMean::Term(double v, double floor) const {
    if (IsMissing(v) || v < floor) return floor;
    return kind == 1 ? std::sqrt(v) : kind == 3 ? std::log(v) : v;
}

// Prepares the part of the log density that does not depend on the data, so that Contribution
// stays cheap inside the passes. On false the kind and parameter are already replaced but the
// constant is not, so the object must not be used until another call succeeds.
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
            // A GED with parameter 2 is the normal. Taking that case apart keeps the gamma
            // functions out of it, and Contribution tests the same value, so both must agree on
            // it.
            if (value == 2) {
                constant = -kHalfLogTwoPi;
                return true;
            }
            constant = std::log(value / 2) + 0.5 * LogGamma(3 / value) - 1.5 * LogGamma(1 / value);
            // With this factor the power term of the GED has unit variance before h is applied.
            scale = std::exp(LogGamma(3 / value) - LogGamma(1 / value));
            return true;
    }
    return false;
}

// Log density of residual e with variance h. It divides by h and takes its log, so h must be
// positive; Checked sees to that by refusing variances below the floor first.
double ArchDensity::Contribution(double e, double h) const {
    switch (kind) {
        case ArchErrorKind::kStudentT:
            // log1p keeps the precision when e*e/h is tiny against the degrees of freedom.
            return constant - 0.5 * (std::log(h) + (parameter + 1) * std::log1p(e * e / ((parameter - 2) * h)));
        case ArchErrorKind::kGed:
            if (parameter != 2) return constant - 0.5 * std::log(h) - std::pow(scale * e * e / h, parameter / 2);
            [[fallthrough]];
        case ArchErrorKind::kNormal: return constant - 0.5 * (std::log(h) + e * e / h);
    }
    return NA;
}

namespace {

// The contribution of one variance: -1e100 and failed for a missing one,
// one above 1e150 (error 60) or one below the floor (stored as the
// residual mean square, of which the floor is 1e-10).
double Checked(double v, double e, double floor, const ArchDensity& density, double& stored, bool& failure) {
    stored = v;
    // The comparison of v with itself catches a NaN, which would slip through the two range tests
    // below because each compares false.
    if (IsMissing(v) || !(v == v)) {
        failure = true;
        return kFailedLikelihood;
    }
    if (v > 1e150) {
        failure = true;
        // An error already pending is kept, so the first cause is the one reported.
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

// The ARCH-in-mean correction of residual t once h_t is known.
void CorrectMean(const ArchInMean* inMean, double v, double floor, double* e, int t) {
    if (!inMean || inMean->kind == 0) return;
    const double term = inMean->Term(v, floor);
    if (inMean->meanTerm) inMean->meanTerm[t] = term;
    if (inMean->arSlots == 0 && inMean->maSlots == 0) {
        e[t] -= inMean->coefficient * term;
        return;
    }
    // With ARMA errors the term goes through the same filter as the mean: its own past values are
    // taken off with the AR coefficients and the filtered past with the MA ones. With one AR value
    // of 0.5 and terms 2 then 3, g is 3 - 0.5*2 = 2, and a coefficient of 0.1 lowers the residual
    // by 0.2. This path needs meanTerm for AR slots and the filtered array.
    double g = term;
    for (int s = 0; s < inMean->arSlots; ++s) {
        const int from = t - inMean->arLags[s];
        // Before the sample the AR part uses one fixed term, while the MA part below counts the
        // filtered values as zero.
        g -= inMean->arValues[s] * (from >= 0 ? inMean->meanTerm[from] : inMean->presampleTerm);
    }
    for (int s = 0; s < inMean->maSlots; ++s) {
        const int from = t - inMean->maLags[s];
        if (from >= 0) g -= inMean->maValues[s] * inMean->filtered[from];
    }
    inMean->filtered[t] = g;
    e[t] -= inMean->coefficient * g;
}

// The failure flag tells of a bad variance or bad starting values; a sum that merely falls below
// -1e100 is cut to the same return value without setting the flag.
double Finish(bool failure, double sum, bool* failed) {
    if (failed) *failed = failure;
    if (failure || sum < kFailedLikelihood) return kFailedLikelihood;
    return sum;
}

}  // namespace

// Computes h_t forward in time and sums the log density. In b the constant comes first, then the
// ARCH terms alternating with the threshold or NGARCH terms lag by lag, then the GARCH and the
// regressor coefficients. A bad variance does not stop the loop, so h is filled for the whole
// sample.
double GarchPass(const ArchSpec& spec, const double* b, double* e, int n, double presample, double floor,
                 const ArchDensity& density, double* h, double* contributions, bool* failed,
                 const double* const* regressors, const ArchInMean* inMean) {
    const int paired = spec.PairedOrder();
    const bool nonlinear = spec.model == 8;
    const double* theta = b + 1 + spec.q + paired + spec.p;
    const int lags = std::max(spec.q, paired);
    const double omega = b[0];
    const double* beta = b + 1 + spec.q + paired;
    double sum = 0.0;
    bool failure = false;
    if (!nonlinear && paired == 0 && spec.q == 1 && spec.p == 1 && (!regressors || spec.m == 0) &&
        (!inMean || inMean->kind == 0) && density.kind == ArchErrorKind::kNormal) {
        // GARCH(1,1) with normal errors, the model fitted most: the same
        // terms in the same order as below, without the lag loops, and the
        // density written out for a variance that needs no check.
        const double alpha = b[1], beta1 = beta[0];
        // One presample value serves both as the squared residual and as the variance before the
        // sample. With omega 0.1, alpha 0.1, beta 0.8 and presample 1 the first variance is 1.0; a
        // residual of 2 then gives 0.1 + 0.4 + 0.8 = 1.3.
        double square = presample, previous = presample;
        for (int t = 0; t < n; ++t) {
            double v = omega;
            v += alpha * square;
            v += beta1 * previous;
            const double x = e[t];
            double l;
            // The next variance reads this one from a register, not back
            // from the array it was just stored in.
            if (v >= floor && v <= 1e150) {
                h[t] = v;
                previous = v;
                l = density.constant - 0.5 * (std::log(v) + x * x / v);
            } else {
                l = Checked(v, x, floor, density, h[t], failure);
                previous = h[t];
            }
            if (contributions) contributions[t] = l;
            sum += l;
            square = x * x;
        }
        return Finish(failure, sum, failed);
    }
    for (int t = 0; t < n; ++t) {
        double v = omega;
        int at = 1;
        for (int i = 1; i <= lags; ++i) {
            const int from = t - i;
            if (nonlinear && i <= paired) {
                // alpha (e - kappa sqrt(h))^2; kappa does not enter before
                // the sample.
                const double alpha = b[at], kappa = b[at + 1];
                if (from >= 0) {
                    const double shifted = e[from] - kappa * std::sqrt(h[from]);
                    v += alpha * shifted * shifted;
                } else {
                    v += alpha * presample;
                }
                // Both coefficients of the lag are passed over at once. This fits the layout
                // because Read allows no asymmetric order above q.
                at += 2;
                continue;
            }
            if (i <= spec.q) {
                v += b[at] * (from >= 0 ? e[from] * e[from] : presample);
                ++at;
            }
            if (i <= paired) {
                // The threshold term adds nothing before the sample. The position moves on even
                // when the term does not apply, since the coefficient still holds its slot.
                if (from >= 0 && e[from] < 0) v += b[at] * e[from] * e[from];
                ++at;
            }
        }
        for (int j = 1; j <= spec.p; ++j) v += beta[j - 1] * (t - j >= 0 ? h[t - j] : presample);
        for (int l = 0; regressors && l < spec.m; ++l) v += theta[l] * regressors[l][t];
        // The order matters: the in-mean correction needs this variance, and the density must see
        // the corrected residual. Checked then stores h[t] for the later lags.
        CorrectMean(inMean, v, floor, e, t);
        const double l = Checked(v, e[t], floor, density, h[t], failure);
        if (contributions) contributions[t] = l;
        sum += l;
    }
    return Finish(failure, sum, failed);
}

// The recursion runs in h^(delta/2), the conditional standard deviation to the power delta, and
// each result is turned back into a variance for h. The ARCH and asymmetry coefficients alternate
// up to lag a. Unlike GarchPass it stops at the first failure, so later entries of h are not
// written.
double PowerPass(const ArchSpec& spec, const double* b, double delta, double* e, int n, double presample,
                 double halfMoment, double floor, const ArchDensity& density, double* h, double* contributions,
                 bool* failed, const double* const* regressors, const ArchInMean* inMean) {
    const double* beta = b + 1 + spec.q + spec.a;
    const double* theta = beta + spec.p;
    bool failure = IsMissing(halfMoment) || IsMissing(delta) || !(delta > 0) || !(presample > 0);
    const double presamplePower = failure ? NA : std::pow(presample, delta / 2);
    const double half = delta / 2;
    double sum = 0.0;
    for (int t = 0; t < n && !failure; ++t) {
        double v = b[0];
        int at = 1;
        for (int i = 1; i <= spec.q; ++i) {
            const int from = t - i;
            const double alpha = b[at++];
            const double gamma = i <= spec.a ? b[at++] : 0.0;
            if (from >= 0) {
                // A negative residual counts as |e|*(1 + gamma) and a positive one as |e|*(1 -
                // gamma), so a positive gamma gives bad news more weight.
                const double shifted = std::fabs(e[from]) - gamma * e[from];
                v += alpha * std::pow(shifted, delta);
            } else {
                // The expected value of the shifted term before the sample: the two signs each
                // have the half moment and their own weight. Without asymmetry the weights are 1
                // and 1, hence the 2.
                const double mirrored = i <= spec.a ? std::pow(1 + gamma, delta) + std::pow(1 - gamma, delta) : 2.0;
                v += alpha * halfMoment * mirrored * presamplePower;
            }
        }
        for (int j = 1; j <= spec.p; ++j) v += beta[j - 1] * (t - j >= 0 ? std::pow(h[t - j], half) : presamplePower);
        for (int l = 0; regressors && l < spec.m; ++l) v += theta[l] * regressors[l][t];
        // A non-positive sum has no power of its own: the variance fails.
        const double variance = v > 0 ? std::pow(v, 1 / half) : NA;
        CorrectMean(inMean, variance, floor, e, t);
        const double l = Checked(variance, e[t], floor, density, h[t], failure);
        if (contributions) contributions[t] = l;
        sum += l;
    }
    // Contributions computed before the failure are overwritten too, so no partly valid series
    // remains.
    if (failure && contributions) std::fill(contributions, contributions + n, kFailedLikelihood);
    return Finish(failure, sum, failed);
}

// Runs two linked recursions: q, the slowly moving level, and h, which moves around it. In b the
// three permanent coefficients are followed by the mp permanent regressors, then alpha, the
// optional threshold, beta and the m transitory regressors.
double ComponentPass(const ArchSpec& spec, const double* b, double* e, int n, double presample, double floor,
                     const ArchDensity& density, double* h, double* permanent, double* contributions, bool* failed,
                     const double* const* regressors, const ArchInMean* inMean) {
    const double omega = b[0], rho = b[1], phi = b[2];
    const double* permanentTheta = b + 3;
    const int alphaAt = spec.ComponentAlpha();
    const double alpha = b[alphaAt];
    const double gamma = spec.r > 0 ? b[alphaAt + 1] : 0.0;
    const double beta = b[alphaAt + 1 + (spec.r > 0 ? 1 : 0)];
    const double* theta = b + alphaAt + 2 + (spec.r > 0 ? 1 : 0);
    double sum = 0.0, lastQ = presample;
    bool failure = false;
    for (int t = 0; t < n; ++t) {
        double q = omega + rho * (lastQ - omega);
        double v = 0.0;
        // At t = 0 the squared residual, the variance and q before the sample all equal presample,
        // so the shock terms would be zero and are left out. With omega 1, rho 0.9 and presample 2
        // the first q and h are both 1.9.
        if (t > 0) {
            const double square = e[t - 1] * e[t - 1];
            q += phi * (square - h[t - 1]);
            // This reads the previous q, so lastQ must not be replaced until h is formed.
            v += (alpha + (e[t - 1] < 0 ? gamma : 0.0)) * (square - lastQ) + beta * (h[t - 1] - lastQ);
        }
        for (int l = 0; regressors && l < spec.mp; ++l) q += permanentTheta[l] * regressors[l][t];
        // Added after the permanent regressors, which thus reach h through q; the transitory ones
        // below change h alone.
        v += q;
        for (int l = 0; regressors && l < spec.m; ++l) v += theta[l] * regressors[spec.mp + l][t];
        if (permanent) permanent[t] = q;
        lastQ = q;
        CorrectMean(inMean, v, floor, e, t);
        const double l = Checked(v, e[t], floor, density, h[t], failure);
        if (contributions) contributions[t] = l;
        sum += l;
    }
    return Finish(failure, sum, failed);
}

// The recursion runs in log(h), so the coefficients may have any sign and h still comes out
// positive. Here all ARCH terms stand first, then all asymmetry terms, then the GARCH and
// regressor coefficients, not alternating as in the other passes.
double EgarchPass(const ArchSpec& spec, const double* b, double* e, int n, double presample,
                  double absoluteMoment, double floor, const ArchDensity& density, double* h, double* contributions,
                  bool* failed, const double* const* regressors, const ArchInMean* inMean) {
    const double* alpha = b + 1;
    const double* gamma = alpha + spec.q;
    const double* beta = gamma + spec.a;
    const double logPresample = std::log(presample);
    double sum = 0.0;
    bool failure = IsMissing(absoluteMoment) || !(presample > 0);
    for (int t = 0; t < n && !failure; ++t) {
        double logH = b[0];
        for (int i = 1; i <= std::max(spec.q, spec.a); ++i) {
            const int from = t - i;
            // The division is sound because the loop ends at the first failed variance, so each
            // earlier h passed the floor. Before the sample z is 0, its mean, while |z| takes its
            // expected value.
            const double z = from >= 0 ? e[from] / std::sqrt(h[from]) : 0.0;
            if (i <= spec.q) logH += alpha[i - 1] * (from >= 0 ? std::fabs(z) : absoluteMoment);
            if (i <= spec.a) logH += gamma[i - 1] * z;
        }
        for (int j = 1; j <= spec.p; ++j) logH += beta[j - 1] * (t - j >= 0 ? std::log(h[t - j]) : logPresample);
        for (int l = 0; regressors && l < spec.m; ++l) logH += beta[spec.p + l] * regressors[l][t];
        CorrectMean(inMean, std::exp(logH), floor, e, t);
        const double l = Checked(std::exp(logH), e[t], floor, density, h[t], failure);
        if (contributions) contributions[t] = l;
        sum += l;
    }
    if (failed) *failed = failure;
    // Does the work of Finish, but also overwrites the contributions when the sum itself falls
    // below the limit.
    if (failure || sum < kFailedLikelihood) {
        if (contributions) std::fill(contributions, contributions + n, kFailedLikelihood);
        return kFailedLikelihood;
    }
    return sum;
}

namespace {

std::string G12(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

std::string Coef(int n) { return "C(" + std::to_string(n) + ")"; }

}  // namespace

// Writes the variance equation and the row labels with coefficient numbers that start at v. The
// numbers follow the layout that the pass of the same model reads, so a change of order in one
// needs the same change in the other. Each label ends in a blank.
ArchVarianceTexts WriteArchVarianceTexts(const ArchSpec& spec, int v, const std::vector<std::string>& names,
                                         bool estimatedParameter, int fine, double sigma2) {
    ArchVarianceTexts out;
    std::string& text = out.variance;
    std::string& labels = out.labels;
    // The variance regressors: the component model's permanent ones first.
    const std::vector<std::string> permanent(names.begin(), names.begin() + std::min<size_t>(spec.mp, names.size()));
    const std::vector<std::string> transitory(names.begin() + static_cast<std::ptrdiff_t>(permanent.size()), names.end());
    // k is the next free coefficient number; the constant takes v except in the restricted models,
    // which reset k below.
    int k = v + 1;
    auto label = [&](int n) { labels += Coef(n) + " "; };
    auto lag = [](const char* what, int i) { return std::string(what) + "(-" + std::to_string(i) + ")"; };
    switch (spec.model) {
        case 1: {
            // EGARCH terms have no names of their own: their coefficients'.
            text = "LOG(GARCH) = " + Coef(v);
            label(v);
            auto term = [&](const std::string& what) {
                label(k);
                text += " + " + Coef(k++) + "*" + what;
            };
            for (int i = 1; i <= spec.q; ++i) term("ABS(" + lag("RESID", i) + "/@SQRT(" + lag("GARCH", i) + "))");
            for (int i = 1; i <= spec.a; ++i) term(lag("RESID", i) + "/@SQRT(" + lag("GARCH", i) + ")");
            for (int j = 1; j <= spec.p; ++j) term("LOG(" + lag("GARCH", j) + ")");
            for (const std::string& name : transitory) term(name);
            break;
        }
        case 2: {
            // The permanent equation q, then the transitory one about it.
            for (int n = v; n < v + 3; ++n) label(n);
            out.permanent = "Q = " + Coef(v) + " + " + Coef(v + 1) + "*(Q(-1) - " + Coef(v) + ") + " + Coef(v + 2) +
                            "*(RESID(-1)^2 - GARCH(-1)) ";
            k = v + 3;
            for (const std::string& name : permanent) {
                label(k);
                out.permanent += " + " + Coef(k++) + "*" + name;
            }
            text = "GARCH = Q";
            if (spec.r > 0) {
                label(k);
                label(k + 1);
                text += " + (" + Coef(k) + " + " + Coef(k + 1) + "*(RESID(-1)<0))*(RESID(-1)^2 - Q(-1))";
                k += 2;
            } else {
                label(k);
                text += " + " + Coef(k++) + " * (RESID(-1)^2 - Q(-1))";
            }
            label(k);
            text += " + " + Coef(k++) + "*(GARCH(-1) - Q(-1))";
            for (const std::string& name : transitory) {
                label(k);
                text += " + " + Coef(k++) + "*" + name;
            }
            break;
        }
        case 4: {
            // The power's coefficient follows the regressors'. Shown with
            // a fixed power of 2 the model is GARCH's, its ARCH terms
            // squared; with a power of 1 they stand as they are.
            int power = v + 1 + spec.q + spec.a + spec.p;
            std::string regressors;
            for (const std::string& name : transitory) regressors += " + " + Coef(power++) + "*" + name;
            std::string exponent = "^" + Coef(power), open = "@SQRT(", close = ")";
            std::string archExponent;
            if (spec.fixedPower) {
                // GARCH is the variance, so the text takes its square root before the power. A
                // power of 1 needs no exponent, and for 2 the root and the square cancel, leaving
                // plain GARCH.
                exponent = spec.power == 1 ? std::string() : "^" + G12(spec.power);
                if (spec.power == 2) {
                    exponent = open = close = std::string();
                    archExponent = "^2";
                }
            }
            if (archExponent.empty()) archExponent = exponent;
            text = open + "GARCH" + close + exponent + " = " + Coef(v);
            label(v);
            for (int i = 1; i <= spec.q; ++i) {
                label(k);
                if (i > spec.a) {
                    text += " + " + Coef(k++) + "*ABS(" + lag("RESID", i) + ")" + archExponent;
                } else {
                    label(k + 1);
                    text += " + " + Coef(k) + "*(ABS(" + lag("RESID", i) + ") - " + Coef(k + 1) + "*" + lag("RESID", i) +
                            ")" + archExponent;
                    k += 2;
                }
            }
            for (int j = 1; j <= spec.p; ++j) {
                label(k);
                text += " + " + Coef(k++) + "*" + open + lag("GARCH", j) + close + exponent;
            }
            // The regressor text was built before the loops, but the labels have to follow the
            // GARCH ones, so they are added here.
            for (size_t l = 0; l < transitory.size(); ++l) label(k++);
            text += regressors;
            if (!spec.fixedPower) label(power);
            break;
        }
        default: {
            // GARCH, TARCH and NGARCH. IGARCH and variance targeting have
            // no constant of their own: the text shows what they imply, S
            // the restricted sum "(1 - C(i) ...".
            const bool restricted = spec.Restricted();
            const bool nonlinear = spec.model == 8;
            text = restricted ? std::string() : "GARCH = " + Coef(v);
            if (!restricted) labels = nonlinear ? Coef(v) + " " : "C ";
            std::string sum = "(1";
            // Restricted models estimate no constant, so their first lag term takes the number v.
            k = restricted ? v : v + 1;
            for (int i = 1; i <= std::max(spec.q, spec.PairedOrder()); ++i) {
                const std::string e = lag("RESID", i);
                if (nonlinear && i <= spec.a) {
                    // alpha (e - kappa sqrt(h))^2, as the likelihood has it.
                    label(k);
                    label(k + 1);
                    text += " + " + Coef(k) + "*(" + e + "-@SQRT(" + lag("GARCH", i) + ")*" + Coef(k + 1) + ")^2";
                    k += 2;
                    continue;
                }
                if (i <= spec.q) {
                    sum += " - " + Coef(k);
                    labels += nonlinear ? Coef(k) + " " : e + "^2 ";
                    text += " + " + Coef(k++) + "*" + e + "^2";
                }
                // The threshold coefficient is not added to S, in line with
                // ArchRestrictedPositions.
                if (!nonlinear && i <= spec.r) {
                    text += " + " + Coef(k++) + "*" + e + "^2*(" + e + "<0)";
                    labels += e + "^2*(" + e + "<0) ";
                }
            }
            for (int j = 1; j <= spec.p; ++j) {
                // The last GARCH term of an integrated model has no coefficient of its own: it
                // shows the rest of the sum and uses up no number. With v = 3 and one term of each
                // kind the text is C(3)*RESID(-1)^2 + (1 - C(3))*GARCH(-1).
                if (spec.integrated && j == spec.p) {
                    text += " + " + sum + ")*" + lag("GARCH", j);
                    labels += lag("IGARCH", j) + " ";
                    continue;
                }
                sum += " - " + Coef(k);
                labels += nonlinear ? Coef(k) + " " : lag("GARCH", j) + " ";
                text += " + " + Coef(k++) + "*" + lag("GARCH", j);
            }
            for (const std::string& name : transitory) {
                labels += nonlinear ? Coef(k) + " " : name + " ";
                text += " + " + Coef(k++) + "*" + name;
            }
            // The constant that targeting implies, the same w * sigma2 that ExpandRestrictedBlock
            // computes, is put in front of the finished terms.
            if (spec.targeting) text = "GARCH = " + G12(sigma2) + "*" + sum + ") " + text;
            // Each term begins with " + "; cutting two characters drops the leading plus sign.
            // Read demands an ARCH term for an integrated model, so the text is not empty here.
            if (spec.integrated) text = "GARCH = " + text.substr(2);
        }
    }
    // The distribution parameter is labelled last, and just when it is estimated; a fixed one has
    // no row.
    if (estimatedParameter) labels += fine == kMethodArchStudentT ? "T-DIST.DOF " : "GED-PARAMETER ";
    return out;
}
