// The bivariate normal distribution function by Genz's quadrature.
#include "numerics/special/bivariate_normal.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "numerics/special/normal_family.h"

namespace {

// Turns a lower-orthant probability into an upper-orthant one by flipping signs, then integrates
// over the correlation from a case with a known answer. For |r| below 0.925 that start is
// independence, Phi(-h) Phi(-k), and the integral is added to it. From 0.925 on it is perfect
// correlation, and the integral back from there is subtracted. The tables hold half of each
// symmetric rule, so each node is used with both signs.
inline double Phi(double x) { return NormalCdf(x, 0); }

// Gauss-Legendre abscissae (positive half) and weights of orders 6, 12, 20.
constexpr double kW6[] = {0.1713244923791705, 0.3607615730481384, 0.4679139345726904};
constexpr double kX6[] = {0.9324695142031522, 0.6612093864662647, 0.2386191860831970};
constexpr double kW12[] = {0.04717533638651177, 0.1069393259953183, 0.1600783285433464,
                           0.2031674267230659,  0.2334925365383547, 0.2491470458134029};
constexpr double kX12[] = {0.9815606342467191, 0.9041172563704750, 0.7699026741943050,
                           0.5873179542866171, 0.3678314989981802, 0.1252334085114692};
constexpr double kW20[] = {0.01761400713915212, 0.04060142980038694, 0.06267204833410906, 0.08327674157670475,
                           0.1019301198172404,  0.1181945319615184,  0.1316886384491766,  0.1420961093183821,
                           0.1491729864726037,  0.1527533871307259};
constexpr double kX20[] = {0.9931285991850949, 0.9639719272779138, 0.9122344282513259, 0.8391169718222188,
                           0.7463319064601508, 0.6360536807265150, 0.5108670019508271, 0.3737060887154196,
                           0.2277858511416451, 0.07652652113349733};

}  // namespace

double BivariateNormalUpper(double h, double k, double r) {
    const double twoPi = 6.283185307179586;
    if (r == 0) return Phi(-h) * Phi(-k);
    const double* w;
    const double* x;
    int n;
    double ar = std::fabs(r);
    // The integrand gets steeper as |r| grows, so more nodes are taken; n counts half of them, so
    // r = 0.5 gives n = 6 and 12 evaluations.
    if (ar < 0.3) w = kW6, x = kX6, n = 3;
    else if (ar < 0.75) w = kW12, x = kX12, n = 6;
    else w = kW20, x = kX20, n = 10;
    double hk = h * k;
    double bvn = 0;
    if (ar < 0.925) {
        // The integral over theta from 0 to asin(r) of
        // exp((sin(t) hk - (h^2 + k^2)/2) / cos(t)^2), by the quadrature on
        // both halves of the interval.
        double hs = (h * h + k * k) / 2;
        double asr = std::asin(r) / 2;
        for (int i = 0; i < n; ++i)
            for (double side : {-1.0, 1.0}) {
                double sn = std::sin(asr * (1 + side * x[i]));
                bvn += w[i] * std::exp((sn * hk - hs) / (1 - sn * sn));
            }
        // asr is half the interval and carries the sign of r. For h = k = 0 and r = 0.5 each
        // exponential is 1, the sum is 2, and 2 (pi/12) / (2 pi) + 0.25 gives 1/3.
        return std::clamp(bvn * asr / twoPi + Phi(-h) * Phi(-k), 0.0, 1.0);
    }
    // Negating k switches to the pair (X, -Y) with correlation |r|; the closing branches convert
    // the result back.
    if (r < 0) {
        k = -k;
        hk = -hk;
    }
    if (ar < 1) {
        double as = 1 - r * r;
        double a = std::sqrt(as);
        double bs = (h - k) * (h - k);
        double c = (4 - hk) / 8;
        double d = (12 - hk) / 80;
        double asr = -(bs / as + hk) / 2;
        if (asr > -100) bvn = a * std::exp(asr) * (1 - c * (bs - as) * (1 - d * bs) / 3 + c * d * as * as);
        // Since (h - k)^2 >= -4 hk, the Phi factor is negligible once hk <= -100, while exp(-hk /
        // 2) could overflow and spoil the product.
        if (hk > -100) {
            double b = std::sqrt(bs);
            double sp = std::sqrt(twoPi) * Phi(-b / a);
            bvn -= std::exp(-hk / 2) * sp * b * (1 - c * bs * (1 - d * bs) / 3);
        }
        a /= 2;
        double sum = 0;
        for (int i = 0; i < n; ++i)
            for (double side : {-1.0, 1.0}) {
                double xs = a * (1 + side * x[i]);
                xs *= xs;
                double asr2 = -(bs / xs + hk) / 2;
                if (asr2 <= -100) continue;
                double sp = 1 + c * xs * (1 + 5 * d * xs);
                double rs = std::sqrt(1 - xs);
                double ep = std::exp(-(hk / 2) * xs / ((1 + rs) * (1 + rs))) / rs;
                // The expansion sp was integrated in closed form above, so the quadrature only has
                // to supply its small difference from the exact factor ep.
                sum += w[i] * std::exp(asr2) * (sp - ep);
            }
        bvn = (a * sum - bvn) / twoPi;
    }
    if (r > 0) {
        bvn += Phi(-std::max(h, k));
    } else if (h >= k) {
        bvn = -bvn;
    } else {
        // Both forms are P(h < X < k); for h >= 0 upper tails are subtracted, because Phi(h) and
        // Phi(k) both round toward 1 far out.
        double between = h < 0 ? Phi(k) - Phi(h) : Phi(-h) - Phi(-k);
        bvn = between - bvn;
    }
    return std::clamp(bvn, 0.0, 1.0);
}

double BivariateNormalCdf(double x, double y, double rho) {
    if (IsMissing(x) || IsMissing(y) || IsMissing(rho)) return NA;
    if (!(rho > -1 && rho < 1)) return NA;
    // P(X < x, Y < y) = P(-X > -x, -Y > -y), and (-X, -Y) has the same
    // correlation.
    return BivariateNormalUpper(-x, -y, rho);
}
