// The multivariate ARCH densities against scipy, their derivatives against
// central differences, and the special functions against R.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "estimation/system/arch/arch_densities.h"
#include "matrix/dense/dense_views.h"
#include "numerics/special/log_gamma_rational.h"

namespace {

struct DensityCase {
    std::vector<double> e;
    std::vector<double> packed;  // lower packed, column by column
    double normal, t55, t30;
};

// /usr/bin/python3 (scipy 1.10): multivariate_normal.logpdf(x, cov=H) and
// multivariate_t.logpdf(x, shape=(nu-2)/nu*H, df=nu) for nu = 5.5 and 30,
// with x and H as below (tests/../dens.py in the note of issue 90:
// x=[0.3,-1.2,0.7,0.05][:n], H the leading block of
// [[0.8,0.25,-0.1,0.05],[0.25,1.5,0.3,0.2],[-0.1,0.3,2.0,-0.4],[0.05,0.2,-0.4,1.1]]).
const DensityCase kCases[] = {
    {{0.3}, {0.8}, -0.8636167575475678, -0.7294079133868341, -0.8433541241868331},
    {{0.3, -1.2}, {0.8, 0.25, 1.5}, -2.5471286671659947, -2.626678188045699, -2.553786954245134},
    {{0.3, -1.2, 0.7}, {0.8, 0.25, -0.1, 1.5, 0.3, 2.0}, -4.072199678737128, -4.152168966248684, -4.075173430051333},
    {{0.3, -1.2, 0.7, 0.05},
     {0.8, 0.25, -0.1, 0.05, 1.5, 0.3, 0.2, 2.0, -0.4, 1.1},
     -5.075420756008556,
     -5.0263738036344305,
     -5.049115007563202},
};

struct Work {
    std::vector<double> e, h;
    RealVector ev;
    PackedSymMatrix hm;
    Work(const DensityCase& c) : e(c.e), h(c.packed) {
        ev.data = e.data();
        ev.length = static_cast<int>(e.size());
        hm.data = h.data();
        hm.order = static_cast<int>(e.size());
    }
};

double Evaluate(const DensityCase& c, const std::vector<double>& e, const std::vector<double>& h, double nu,
                double* s, bool derivatives, std::vector<double>* de, std::vector<double>* dh, double* dnu) {
    DensityCase copy = c;
    copy.e = e;
    copy.packed = h;
    Work w(copy);
    double value;
    if (nu > 0) {
        double v = nu, sv = s ? *s : (nu - 2) / nu;
        value = MVStudentTLogDensity(w.ev, w.hm, &v, &sv, derivatives, true, 1e-12);
        if (dnu) *dnu = v;
        if (s) *s = sv;
    } else {
        value = MVNormalLogDensity(w.ev, w.hm, derivatives, true, 1e-12);
    }
    if (de) *de = w.e;
    if (dh) *dh = w.h;
    return value;
}

TEST(ArchDensitiesTest, ValuesEqualScipy) {
    for (const DensityCase& c : kCases) {
        EXPECT_NEAR(Evaluate(c, c.e, c.packed, 0, nullptr, false, nullptr, nullptr, nullptr), c.normal, 1e-13);
        EXPECT_NEAR(Evaluate(c, c.e, c.packed, 5.5, nullptr, false, nullptr, nullptr, nullptr), c.t55, 1e-13);
        EXPECT_NEAR(Evaluate(c, c.e, c.packed, 30.0, nullptr, false, nullptr, nullptr, nullptr), c.t30, 1e-13);
        // The value does not change when derivatives are asked for.
        EXPECT_NEAR(Evaluate(c, c.e, c.packed, 5.5, nullptr, true, nullptr, nullptr, nullptr), c.t55, 1e-13);
    }
}

// Analytic derivatives in e, the packed H (an off-diagonal element moving
// both positions), nu (with s held) and s, against central differences.
TEST(ArchDensitiesTest, DerivativesEqualCentralDifferences) {
    const double step = 1e-5;
    for (const DensityCase& c : kCases) {
        for (double nu : {0.0, 5.5}) {
            std::vector<double> de, dh;
            double dnu = 0, s = nu > 0 ? (nu - 2) / nu : 1.0;
            double sOut = s;
            Evaluate(c, c.e, c.packed, nu, nu > 0 ? &sOut : nullptr, true, &de, &dh, &dnu);
            auto f = [&](std::vector<double> e, std::vector<double> h, double v, double sv) {
                return Evaluate(c, e, h, v, nu > 0 ? &sv : nullptr, false, nullptr, nullptr, nullptr);
            };
            for (size_t i = 0; i < c.e.size(); ++i) {
                std::vector<double> up = c.e, down = c.e;
                up[i] += step;
                down[i] -= step;
                EXPECT_NEAR(de[i], (f(up, c.packed, nu, s) - f(down, c.packed, nu, s)) / (2 * step), 1e-7);
            }
            for (size_t k = 0; k < c.packed.size(); ++k) {
                std::vector<double> up = c.packed, down = c.packed;
                up[k] += step;
                down[k] -= step;
                EXPECT_NEAR(dh[k], (f(c.e, up, nu, s) - f(c.e, down, nu, s)) / (2 * step), 1e-7) << k;
            }
            if (nu > 0) {
                EXPECT_NEAR(dnu, (f(c.e, c.packed, nu + step, s) - f(c.e, c.packed, nu - step, s)) / (2 * step), 1e-7);
                EXPECT_NEAR(sOut, (f(c.e, c.packed, nu, s + step) - f(c.e, c.packed, nu, s - step)) / (2 * step), 1e-7);
            }
        }
    }
}

TEST(ArchDensitiesTest, GuardsAndEdgeCases) {
    // n = 1: h < 0 is NA (h = 0 is left to IEEE arithmetic).
    double e = 0.5, h = -1.0;
    EXPECT_TRUE(IsNA(NormalLogDensity1(&e, &h, false, true)));
    // n = 2 with a correlation of exactly 1 is NA.
    double e1 = 0.1, e2 = 0.2, h11 = 1.0, h21 = 2.0, h22 = 4.0;
    EXPECT_TRUE(IsNA(NormalLogDensity2(&e1, &e2, &h11, &h21, &h22, false, true, 1e-12)));
    // nu = 2 gives s = 0 and NA.
    double nu = 2.0, s = 0.0;
    h = 1.0;
    EXPECT_TRUE(IsNA(StudentTLogDensity1(&e, &h, &nu, &s, false, true)));
    // s = 1 exactly and s != 1 with the matching H give the same value.
    double ea = 0.4, ha = 2.0, nua = 6.0, sa = 1.0;
    double eb = 0.4, hb = 4.0, nub = 6.0, sb = 0.5;
    EXPECT_NEAR(StudentTLogDensity1(&ea, &ha, &nua, &sa, false, true),
                StudentTLogDensity1(&eb, &hb, &nub, &sb, false, true), 1e-14);
    // Above n 1e7 degrees of freedom the constant is the normal limit.
    double et = 0.3, ht = 0.8, nut = 1.00001e7, st = (nut - 2) / nut;
    EXPECT_NEAR(StudentTLogDensity1(&et, &ht, &nut, &st, false, true), -0.8636167575475678, 1e-6);
    // A tiny z takes the series for ln(1 + z): still the exact value.
    double ez = 1e-4, hz = 1.0, nuz = 5.0, sz = 1.0;
    // R: -0.5*(log(1) + 6*log1p(1e-8/5) + log(5) + 2*lgamma(2.5) - 2*lgamma(3) + log(pi))
    EXPECT_NEAR(StudentTLogDensity1(&ez, &hz, &nuz, &sz, false, true), -0.96861959505472406, 1e-14);
}

TEST(ArchDensitiesTest, SpecialFunctionsEqualR) {
    struct Row {
        double x, psi;
    };
    // R 4.2: sprintf("%.17g", digamma(x))
    const Row digamma[] = {{0.5, -1.9635100260214231},    {1, -0.57721566490153231}, {2, 0.42278433509846747},
                           {3.5, 1.1031566406452433},     {7.25, 1.9104535268837362}, {20, 2.9705239922421489},
                           {1e-3, -1000.5755719318104},   {-0.3, 2.113309779635399},  {-2.5, 1.1031566406452442},
                           {150.5, 5.0106371459337042},   {1e6, 13.81551005796419}};
    for (const Row& r : digamma) EXPECT_NEAR(ArchDigamma(r.x), r.psi, 1e-14 * std::max(1.0, std::fabs(r.psi))) << r.x;
    // R 4.2: sprintf("%.17g", lgamma(x))
    const Row lgamma[] = {{0.5, 0.57236494292470008}, {3.5, 1.2009736023470743}, {11.75, 16.894377979634193},
                          {30.25, 72.104204742007994}, {1e3, 5905.2204232091808}};
    for (const Row& r : lgamma) EXPECT_NEAR(ArchLogGamma(r.x), r.psi, 1e-14 * std::max(1.0, std::fabs(r.psi))) << r.x;
    EXPECT_NEAR(ArchLogGamma(1.0), 0.0, 1e-15);
    EXPECT_NEAR(ArchLogGamma(2.0), 0.0, 1e-15);
    EXPECT_TRUE(IsNA(ArchLogGamma(-1.0)));
    EXPECT_TRUE(std::isinf(ArchLogGamma(0.0)));
    EXPECT_TRUE(std::isinf(ArchDigamma(0.0)));
    EXPECT_TRUE(std::isinf(ArchDigamma(-2.0)));
}

}  // namespace
