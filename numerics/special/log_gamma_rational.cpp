// Cody and Hillstrom's rational Chebyshev approximations of log Gamma
// (ALGAMA), with the asymptotic series above 12.
#include "numerics/special/log_gamma_rational.h"

#include <cmath>
#include <limits>

#include "core/numbers/na.h"

const double LogPi = std::log(3.141592653589793);
const double LogTwo = std::log(2.0);

namespace {

// Slope of log Gamma at 1, the negated Euler constant. D2 is the slope at 2, but D4 is a value,
// log Gamma(4) = log 6, so the three enter their formulas differently.
constexpr double D1 = -5.772156649015328605195174e-1;
constexpr double P1[8] = {4.945235359296727046734888e0, 2.018112620856775083915565e2, 2.290838373831346393026739e3,
                          1.131967205903380828685045e4, 2.855724635671635335736389e4, 3.848496228443793359990269e4,
                          2.637748787624195437963534e4, 7.225813979700288197698961e3};
constexpr double Q1[8] = {6.748212550303777196073036e1, 1.113332393857199323513008e3, 7.738757056935398733233834e3,
                          2.763987074403340708898585e4, 5.499310206226157329794414e4, 6.161122180066002127833352e4,
                          3.635127591501940507276287e4, 8.785536302431013170870835e3};
constexpr double D2 = 4.227843350984671393993777e-1;
constexpr double P2[8] = {4.974607845568932035012064e0, 5.424138599891070494101986e2, 1.550693864978364947665077e4,
                          1.847932904445632425417223e5, 1.088204769468828767498470e6, 3.338152967987029735917223e6,
                          5.106661678927352456275255e6, 3.074109054850539556250927e6};
constexpr double Q2[8] = {1.830328399370592604055942e2, 7.765049321445005871323047e3, 1.331903827966074194402448e5,
                          1.136705821321969608938755e6, 5.267964117437946917577538e6, 1.346701454311101692290052e7,
                          1.782736530353274213975932e7, 9.533095591844353613395747e6};
constexpr double D4 = 1.791759469228055000094023e0;
constexpr double P4[8] = {1.474502166059939948905062e4, 2.426813369486704502836312e6, 1.214755574045093227939592e8,
                          2.663432449630976949898078e9, 2.940378956634553899906876e10, 1.702665737765398868392998e11,
                          4.926125793377430887588120e11, 5.606251856223951465078242e11};
constexpr double Q4[8] = {2.690530175870899333379843e3, 6.393885654300092398984238e5, 4.135599930241388052042842e7,
                          1.120872109616147941376570e9, 1.488613728678813811542398e10, 1.016803586272438228077304e11,
                          3.417476345507377132798597e11, 4.463158187419713286462081e11};
// Coefficients of the asymptotic series, the leading 1/12 in C[5].
constexpr double C[7] = {-1.910444077728e-03,          8.4171387781295e-04,
                         -5.952379913043012e-04,       7.93650793500350248e-04,
                         -2.777777777777681622553e-03, 8.333333333333333331554247e-02,
                         5.7083835261e-03};
constexpr double kLogSqrt2Pi = 0.9189385332046727417803297;
constexpr double kEps = 2.220446049250313e-16;
constexpr double kBig = 2.5599833278516387e305;

// num(t)/den(t) with the leading denominator coefficient given.
inline double Ratio(const double* p, const double* q, double t, double denominatorStart) {
    // Horner's rule, highest power first: eight passes give a numerator of degree 7 over a
    // denominator of degree 8, whose top coefficient is denominatorStart and is not in q.
    double num = 0.0, den = denominatorStart;
    for (int i = 0; i < 8; ++i) {
        num = num * t + p[i];
        den = den * t + q[i];
    }
    return num / den;
}

}  // namespace

// Picks a formula by the range of y, sets no error code, and unlike LogGamma answers infinity
// rather than NA at 0 and from kBig up.
double LogGammaRational(double y) {
    // An infinite y counts as missing, so it gives NA while a finite y >= kBig gives infinity.
    if (IsMissing(y) || y < 0) return NA;
    if (y == 0 || y >= kBig) return std::numeric_limits<double>::infinity();
    // Here log Gamma(y) is -log(y) - 0.577 y to first order, and the second term is lost in
    // rounding beside a logarithm above 36.
    if (y <= kEps) return -std::log(y);
    if (y <= 1.5) {
        double corr, xm1;
        if (y < 0.6796875) {
            // Uses Gamma(y) = Gamma(y + 1) / y: corr carries the division, and xm1 = y is the
            // distance of y + 1 from 1.
            corr = -std::log(y);
            xm1 = y;
        } else {
            corr = 0.0;
            xm1 = (y - 0.5) - 0.5;
        }
        if (y <= 0.5 || y >= 0.6796875) return corr + xm1 * (D1 + xm1 * Ratio(P1, Q1, xm1, 1.0));
        // Only 0.5 < y < 0.6796875 gets here, where y + 1 is nearer 2 than 1. For y = 0.6, xm2 =
        // -0.4 stands for 1.6, and 0.5108 - 0.1126 = 0.3982.
        double xm2 = (y - 0.5) - 0.5;
        return corr + xm2 * (D2 + xm2 * Ratio(P2, Q2, xm2, 1.0));
    }
    if (y <= 4.0) {
        double xm2 = y - 2.0;
        // The factor xm2 makes the result exactly 0 at y = 2.
        return xm2 * (D2 + xm2 * Ratio(P2, Q2, xm2, 1.0));
    }
    if (y <= 12.0) {
        double xm4 = y - 4.0;
        // Q4 belongs to a leading coefficient of -1, so the start value must keep its sign.
        return D4 + xm4 * Ratio(P4, Q4, xm4, -1.0);
    }
    // The correction series is negligible beyond the fourth root of kBig.
    static const double kFourthRootBig = std::sqrt(std::sqrt(kBig));
    double res = 0.0;
    if (y <= kFourthRootBig) {
        // C[6] is the highest-order term and seeds the loop, which must end on C[5] so that the
        // division by y below yields 1/(12y).
        res = C[6];
        double ysq = y * y;
        for (int i = 0; i < 6; ++i) res = res / ysq + C[i];
    }
    res /= y;
    double corr = std::log(y);
    res = res + kLogSqrt2Pi - 0.5 * corr;
    // Stirling's formula: for y = 20, 0.0042 + 0.9189 - 1.4979 + 39.9146 = 39.3399, which is log
    // 19!.
    return res + y * (corr - 1.0);
}
