// The censored and truncated regression likelihood with its exact
// derivatives in (b, sigma), the partial moments of the three error
// distributions and the residuals built from them.
#include "estimation/equation/limited_dependent/censored_models.h"

#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "numerics/special/gamma_family.h"
#include "numerics/special/normal_family.h"

namespace {

constexpr double kHalfLogTwoPi = 0.9189385332046727;
// psi(1) = -Euler's constant and psi'(1) = pi^2 / 6.
constexpr double kDigammaOne = -0.5772156649015329;
constexpr double kTrigammaOne = 1.6449340668482264;

// f(z), 0 where the extreme value density's exponentials overflow.
double Density(IndexDistributionKind kind, double z) {
    if (kind == IndexDistributionKind::kExtreme && std::fabs(z) > 709.0) return 0.0;
    return IndexDensity(kind, z);
}

double DensityDerivative(IndexDistributionKind kind, double z) {
    if (kind == IndexDistributionKind::kExtreme && std::fabs(z) > 709.0) return 0.0;
    return IndexDensityDerivative(kind, z);
}

// log f(z) in closed form, so that a far outlier is a small likelihood
// rather than an underflow; -inf where the density is 0.
double LogDensity(IndexDistributionKind kind, double z) {
    switch (kind) {
        case IndexDistributionKind::kNormal: return -0.5 * z * z - kHalfLogTwoPi;
        case IndexDistributionKind::kLogistic: {
            const double a = std::fabs(z);
            return -a - 2.0 * std::log1p(std::exp(-a));
        }
        case IndexDistributionKind::kExtreme: return z - std::exp(z);
    }
    return NA;
}

// g = f'/f and h = g' of the density: the derivatives of log f in z.
void LogDensityDerivatives(IndexDistributionKind kind, double z, double& g, double& h) {
    switch (kind) {
        case IndexDistributionKind::kNormal: g = -z, h = -1.0; return;
        case IndexDistributionKind::kLogistic: {
            g = 1.0 - 2.0 * IndexCdf(kind, z);
            h = -2.0 * IndexDensity(kind, z);
            return;
        }
        case IndexDistributionKind::kExtreme: {
            const double e = std::exp(z);
            g = 1.0 - e, h = -e;
            return;
        }
    }
}

// S(z) = 1 - F(z), 0 where e^z overflows for the extreme value.
double UpperTail(IndexDistributionKind kind, double z) {
    if (kind == IndexDistributionKind::kExtreme && z > 709.0) return 0.0;
    return IndexUpperTail(kind, z);
}

// The derivatives of one row's log likelihood collected over the points z
// at which it is evaluated: A = sum a_i, Az = sum a_i z_i, C = sum c_ij,
// Cz = sum c_ij z_j and Czz = sum c_ij z_i z_j, with a_i the first and c_ij
// the second derivatives in the z's. Since z = (limit - x'b)/sigma, the
// scores are -A x/sigma and -(Az + d)/sigma, and the Hessian blocks
// C xx'/sigma^2, x (Cz + A)/sigma^2 and (Czz + 2 Az + d)/sigma^2, where d
// is 1 for a row whose density counts (its -log sigma) and 0 otherwise.
struct RowDerivatives {
    double a = 0.0, az = 0.0, c = 0.0, cz = 0.0, czz = 0.0, d = 0.0;
    void AddPoint(double first, double second, double z) {
        a += first;
        az += first * z;
        c += second;
        cz += second * z;
        czz += second * z * z;
    }
};

}  // namespace

double IndexDensitySecondDerivative(IndexDistributionKind kind, double z) {
    const double f = Density(kind, z);
    switch (kind) {
        case IndexDistributionKind::kNormal: return (z * z - 1.0) * f;
        case IndexDistributionKind::kLogistic: {
            const double q = 1.0 - 2.0 * IndexCdf(kind, z);
            return f * q * q - 2.0 * f * f;
        }
        case IndexDistributionKind::kExtreme: {
            if (f == 0.0) return 0.0;
            const double e = std::exp(z);
            return f * (1.0 - e) * (1.0 - e) - e * f;
        }
    }
    return NA;
}

// --- partial moments --------------------------------------------------------------------------

double NormalPartialMean(double z) {
    if (std::isinf(z)) return 0.0;
    if (IsMissing(z)) return NA;
    return -NormalDensity(z);
}

double NormalPartialSecondMoment(double z) {
    if (std::isinf(z)) return z > 0 ? 1.0 : 0.0;
    if (IsMissing(z)) return NA;
    const double phi = NormalDensity(z);
    return NormalCdf(z, 0) - (phi == 0.0 ? 0.0 : z * phi);
}

double LogisticPartialMean(double z) {
    if (std::isinf(z)) return 0.0;
    if (IsMissing(z)) return NA;
    // log L(-z) = -log(1 + e^z) and log L(z) = -log(1 + e^-z), each formed
    // on the side where its exponential cannot overflow.
    if (z < 0) return -std::log1p(std::exp(z)) + z * IndexCdf(IndexDistributionKind::kLogistic, z);
    return -std::log1p(std::exp(-z)) - z * IndexCdf(IndexDistributionKind::kLogistic, -z);
}

double LogisticPartialSecondMoment(double z) {
    const double complete = 2.0 * kTrigammaOne;
    if (std::isinf(z)) return z > 0 ? complete : 0.0;
    if (IsMissing(z)) return NA;
    // By the symmetry of the density the part above the median is the
    // complete moment less the part below -z.
    if (z > 0) {
        const double lower = LogisticPartialSecondMoment(-z);
        return IsMissing(lower) ? NA : complete - lower;
    }
    // Below the median: the integral by parts, z^2 L(z) - 2 z log(1 + e^z)
    // - 2 Li2(-e^z), the dilogarithm summed directly for e^z <= 1/2 and
    // through Landen's identity Li2(-x) = -Li2(x/(1 + x)) - log(1 + x)^2/2
    // above, each series falling by at least a half per term.
    const double x = std::exp(z);
    if (x == 0.0) return 0.0;
    const bool direct = x <= 0.5;
    const double ratio = direct ? -x : x / (1.0 + x);
    double power = ratio, series = 0.0;
    for (int k = 1; k < 200; ++k) {
        const double term = power / (static_cast<double>(k) * k);
        series += term;
        if (std::fabs(term) < 1e-17 * std::fabs(series)) break;
        power *= ratio;
    }
    const double log1px = std::log1p(x);
    const double dilog = direct ? series : -series - 0.5 * log1px * log1px;
    return z * z * IndexCdf(IndexDistributionKind::kLogistic, z) - 2.0 * z * log1px - 2.0 * dilog;
}

double ExtremePartialMean(double z) {
    if (std::isinf(z)) return z > 0 ? kDigammaOne : 0.0;
    if (IsMissing(z)) return NA;
    const double x = std::exp(z);
    if (std::isinf(x)) return kDigammaOne;
    if (x == 0.0) return 0.0;
    // e^u of the minimum is exponential: E[log W; W <= e^z].
    const double p = IncompleteGamma(1.0, x), d2 = IncompleteGammaDerivative(1.0, x, 2);
    if (IsMissing(p) || IsMissing(d2)) return NA;
    return kDigammaOne * p + d2;
}

double ExtremePartialSecondMoment(double z) {
    const double complete = kTrigammaOne + kDigammaOne * kDigammaOne;
    if (std::isinf(z)) return z > 0 ? complete : 0.0;
    if (IsMissing(z)) return NA;
    const double x = std::exp(z);
    if (std::isinf(x)) return complete;
    if (x == 0.0) return 0.0;
    const double p = IncompleteGamma(1.0, x), d2 = IncompleteGammaDerivative(1.0, x, 2);
    const double d5 = IncompleteGammaDerivative(1.0, x, 5);
    if (IsMissing(p) || IsMissing(d2) || IsMissing(d5)) return NA;
    return complete * p + 2.0 * kDigammaOne * d2 + d5;
}

double PartialMean(IndexDistributionKind kind, double z) {
    switch (kind) {
        case IndexDistributionKind::kNormal: return NormalPartialMean(z);
        case IndexDistributionKind::kLogistic: return LogisticPartialMean(z);
        case IndexDistributionKind::kExtreme: return ExtremePartialMean(z);
    }
    return NA;
}

double PartialSecondMoment(IndexDistributionKind kind, double z) {
    switch (kind) {
        case IndexDistributionKind::kNormal: return NormalPartialSecondMoment(z);
        case IndexDistributionKind::kLogistic: return LogisticPartialSecondMoment(z);
        case IndexDistributionKind::kExtreme: return ExtremePartialSecondMoment(z);
    }
    return NA;
}

// --- the model --------------------------------------------------------------------------------

namespace {

// P = F(zR) - F(zL) over the limits present, from the tails that keep its
// digits: the upper ones when both points lie above the median.
double RangeProbability(IndexDistributionKind kind, bool hasLeft, double zL, bool hasRight, double zR) {
    if (!hasLeft) return hasRight ? IndexCdf(kind, zR) : 1.0;
    if (!hasRight) return UpperTail(kind, zL);
    if (zL > 0) return UpperTail(kind, zL) - UpperTail(kind, zR);
    return IndexCdf(kind, zR) - IndexCdf(kind, zL);
}

inline double RowIndex(const ChoiceData& data, const std::vector<double>& b, int t) {
    const int k = data.K();
    if (k == 0) return 0.0;
    const double* x = data.Row(t);
    double u = 0.0;
    for (int j = 0; j < k; ++j) u += b[static_cast<size_t>(j)] * x[j];
    return u;
}

}  // namespace

double CensoredModel::LogLikelihood() {
    const int n = data_.n;
    index.resize(static_cast<size_t>(n));
    const double s = Sigma();
    if (IsMissing(s) || !(s > 0.0)) return -kNoCensoringLimit;
    const double logSigma = std::log(s);
    double sum = 0.0;
    for (int t = 0; t < n; ++t) {
        const size_t u = static_cast<size_t>(t);
        const double xb = RowIndex(data_, b, t), y = data_.y[u];
        index[u] = xb;
        const double L = censored_.left[u], R = censored_.right[u];
        const bool hasLeft = L > -kNoCensoringLimit, hasRight = R < kNoCensoringLimit;
        const double zL = hasLeft ? (L - xb) / s : 0.0, zR = hasRight ? (R - xb) / s : 0.0;
        double logL;
        if (hasLeft && y <= L) {
            const double F = IndexCdf(kind_, zL);
            logL = F > 0.0 ? std::log(F) : NA;
        } else if (hasRight && y >= R) {
            const double S = UpperTail(kind_, zR);
            logL = S > 0.0 ? std::log(S) : NA;
        } else {
            logL = LogDensity(kind_, (y - xb) / s) - logSigma;
        }
        if (IsMissing(logL) || !std::isfinite(logL)) {
            Fail(t);
            return NA;
        }
        sum += logL;
        if (truncated_) {
            const double P = RangeProbability(kind_, hasLeft, zL, hasRight, zR);
            if (!(P > 0.0)) {
                Fail(t);
                return NA;
            }
            sum -= std::log(P);
        }
    }
    return sum;
}

bool CensoredModel::Information(BorderedMatrix& m, bool second, std::vector<std::vector<double>>* scores) {
    const int n = data_.n, k = data_.K(), p = k + 1;
    m.Resize(p + 1);
    m.Fill(0.0);
    const double s = Sigma();
    if (IsMissing(s) || !(s > 0.0)) {
        SetError(kErrorNonPositiveScale);
        return false;
    }
    if (scores) {
        scores->assign(static_cast<size_t>(p + 1), std::vector<double>(static_cast<size_t>(n), 0.0));
        std::fill((*scores)[0].begin(), (*scores)[0].end(), 1.0);
    }
    const double s2 = s * s;
    double* v = m.Values().data();
    // Row i of the packed lower triangle starts at i (i + 1) / 2.
    auto rowStart = [](int i) { return static_cast<size_t>(i) * static_cast<size_t>(i + 1) / 2; };
    for (int t = 0; t < n; ++t) {
        const size_t u = static_cast<size_t>(t);
        const double xb = RowIndex(data_, b, t), y = data_.y[u];
        const double L = censored_.left[u], R = censored_.right[u];
        const bool hasLeft = L > -kNoCensoringLimit, hasRight = R < kNoCensoringLimit;
        const double zL = hasLeft ? (L - xb) / s : 0.0, zR = hasRight ? (R - xb) / s : 0.0;
        RowDerivatives r;
        if (hasLeft && y <= L) {
            const double F = IndexCdf(kind_, zL);
            if (!(F > 0.0)) return Fail(t);
            const double a = Density(kind_, zL) / F;
            r.AddPoint(a, DensityDerivative(kind_, zL) / F - a * a, zL);
        } else if (hasRight && y >= R) {
            const double S = UpperTail(kind_, zR);
            if (!(S > 0.0)) return Fail(t);
            const double a = -Density(kind_, zR) / S;
            r.AddPoint(a, -DensityDerivative(kind_, zR) / S - a * a, zR);
        } else {
            const double z = (y - xb) / s;
            double g, h;
            LogDensityDerivatives(kind_, z, g, h);
            r.AddPoint(g, h, z);
            r.d = 1.0;
        }
        if (truncated_) {
            // -log(F(zR) - F(zL)): a_R = -f_R/P, a_L = f_L/P, c_RR = -f'_R/P +
            // a_R^2, c_LL = f'_L/P + a_L^2 and c_LR = a_L a_R.
            const double P = RangeProbability(kind_, hasLeft, zL, hasRight, zR);
            if (!(P > 0.0)) return Fail(t);
            const double aL = hasLeft ? Density(kind_, zL) / P : 0.0;
            const double aR = hasRight ? -Density(kind_, zR) / P : 0.0;
            const double cLL = hasLeft ? DensityDerivative(kind_, zL) / P + aL * aL : 0.0;
            const double cRR = hasRight ? -DensityDerivative(kind_, zR) / P + aR * aR : 0.0;
            const double cLR = aL * aR;
            r.a += aL + aR;
            r.az += aL * zL + aR * zR;
            r.c += cLL + cRR + 2.0 * cLR;
            r.cz += cLL * zL + cRR * zR + cLR * (zL + zR);
            r.czz += cLL * zL * zL + cRR * zR * zR + 2.0 * cLR * zL * zR;
        }
        const double gb = -r.a / s, gs = -(r.az + r.d) / s;
        if (!std::isfinite(gb) || !std::isfinite(gs)) return Fail(t);
        // Minus the Hessian (second) or the outer product of the scores.
        const double wbb = second ? -r.c / s2 : gb * gb;
        const double wbs = second ? -(r.cz + r.a) / s2 : gb * gs;
        const double wss = second ? -(r.czz + 2.0 * r.az + r.d) / s2 : gs * gs;
        const double* x = k > 0 ? data_.Row(t) : nullptr;
        v[0] += 1.0;
        for (int i = 0; i < k; ++i) {
            double* row = v + rowStart(i + 1);
            const double xi = x[i];
            row[0] += gb * xi;
            const double w = wbb * xi;
            for (int j = 0; j <= i; ++j) row[1 + j] += w * x[j];
        }
        double* last = v + rowStart(p);
        last[0] += gs;
        for (int j = 0; j < k; ++j) last[1 + j] += wbs * x[j];
        last[p] += wss;
        if (scores) {
            for (int j = 0; j < k; ++j) (*scores)[static_cast<size_t>(j + 1)][u] = gb * x[j];
            (*scores)[static_cast<size_t>(p)][u] = gs;
        }
    }
    return true;
}

void CensoredModel::Moments(int t, double& mean, double& second) {
    const size_t u = static_cast<size_t>(t);
    const double s = Sigma(), xb = index[u];
    const double L = censored_.left[u], R = censored_.right[u];
    const bool hasLeft = L > -kNoCensoringLimit, hasRight = R < kNoCensoringLimit;
    const double zL = hasLeft ? (L - xb) / s : 0.0, zR = hasRight ? (R - xb) / s : 0.0;
    const double FL = hasLeft ? IndexCdf(kind_, zL) : 0.0, SR = hasRight ? UpperTail(kind_, zR) : 0.0;
    const double P = RangeProbability(kind_, hasLeft, zL, hasRight, zR);
    const double inf = HUGE_VAL;
    const double m1 = PartialMean(kind_, hasRight ? zR : inf) - (hasLeft ? PartialMean(kind_, zL) : 0.0);
    const double m2 = PartialSecondMoment(kind_, hasRight ? zR : inf) - (hasLeft ? PartialSecondMoment(kind_, zL) : 0.0);
    const double errorMeanValue = P > 0.0 ? s * m1 / P : NA;
    errorMean[u] = errorMeanValue;
    if (truncated_) {
        mean = P > 0.0 ? xb + errorMeanValue : NA;
        second = P > 0.0 ? s * s * m2 / P + xb * (xb + 2.0 * errorMeanValue) : NA;
        return;
    }
    mean = (hasRight ? R * SR : 0.0) + (hasLeft ? L * FL : 0.0) + (P > 0.0 ? P * xb + s * m1 : 0.0);
    second = (hasRight ? R * R * SR : 0.0) + (hasLeft ? L * L * FL : 0.0) +
             (P > 0.0 ? s * s * m2 + P * xb * (xb + 2.0 * errorMeanValue) : 0.0);
}

std::vector<double> CensoredModel::Residuals(int kind) {
    const int n = data_.n;
    std::vector<double> e(static_cast<size_t>(n), NA);
    errorMean.assign(static_cast<size_t>(n), NA);
    variance.assign(static_cast<size_t>(n), NA);
    const double s = Sigma();
    if (IsMissing(s) || !(s > 0.0)) {
        SetError(kErrorNonPositiveScale);
        return e;
    }
    LogLikelihood();
    if (ErrorPending()) return e;
    for (int t = 0; t < n; ++t) {
        const size_t u = static_cast<size_t>(t);
        const double y = data_.y[u], xb = index[u];
        if (kind == 2) {
            // The derivative of the row's log likelihood in x'b.
            const double L = censored_.left[u], R = censored_.right[u];
            const bool hasLeft = L > -kNoCensoringLimit, hasRight = R < kNoCensoringLimit;
            const double zL = hasLeft ? (L - xb) / s : 0.0, zR = hasRight ? (R - xb) / s : 0.0;
            double r;
            if (hasLeft && y <= L) {
                r = -Density(kind_, zL) / (s * IndexCdf(kind_, zL));
            } else if (hasRight && y >= R) {
                r = Density(kind_, zR) / (s * UpperTail(kind_, zR));
            } else {
                double g, h;
                LogDensityDerivatives(kind_, (y - xb) / s, g, h);
                r = -g / s;
            }
            if (truncated_) {
                // The conditioning on the observed range: -log P moves
                // with x'b by (f(zR) - f(zL)) / (sigma P).
                const double P = RangeProbability(kind_, hasLeft, zL, hasRight, zR);
                r += ((hasRight ? Density(kind_, zR) : 0.0) - (hasLeft ? Density(kind_, zL) : 0.0)) / (s * P);
            }
            e[u] = std::isfinite(r) ? r : NA;
            continue;
        }
        double mean, second;
        Moments(t, mean, second);
        const double residual = IsMissing(mean) ? NA : y - mean;
        if (kind == 0) {
            e[u] = residual;
            continue;
        }
        const double v = IsMissing(second) || IsMissing(mean) ? NA : second - mean * mean;
        if (!IsMissing(v) && v > 0.0) {
            variance[u] = v;
            e[u] = IsMissing(residual) ? NA : residual / std::sqrt(v);
        }
    }
    return e;
}
