// Least squares with ARMA terms: the lag table and its limits, the
// filters with and without backcasting, the inverted roots, and estimates
// against R on the 40 rows of equation_data.h (written to d40.txt, one row
// "y x z wt" per observation).
#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/error_codes.h"
#include "estimation/equation/arma/arma_struct.h"
#include "estimation/equation/core/equation_handler.h"
#include "matrix/objects/matrix_objects.h"
#include "../equation_fixture.h"

namespace {

EquationOptions Options(std::initializer_list<const char*> items) {
    EquationOptions options;
    int i = 0;
    for (const char* item : items) options.items[i++] = item;
    return options;
}

class ArmaEstimationTest : public EquationTest {
protected:
    static void Estimate(Equation& eq, const char* spec, std::initializer_list<const char*> items) {
        const std::string specification(spec), sample("1 40");
        const EquationOptions options = Options(items);
        eq.SetSpecAndEstimate(1, specification, &options, nullptr, &sample);
    }
};

// lags: AR at 0, MA at 25, SAR at 50, SMA at 75.
ARMAstruct Terms(std::vector<int> ar, std::vector<int> ma, std::vector<int> sar, std::vector<int> sma, int backcast = 1) {
    int lags[100] = {};
    for (size_t i = 0; i < ar.size(); ++i) lags[i] = ar[i];
    for (size_t i = 0; i < ma.size(); ++i) lags[25 + i] = ma[i];
    for (size_t i = 0; i < sar.size(); ++i) lags[50 + i] = sar[i];
    for (size_t i = 0; i < sma.size(); ++i) lags[75 + i] = sma[i];
    ARMAstruct arma(backcast);
    arma.SetTerms(static_cast<int>(ar.size()), static_cast<int>(ma.size()), static_cast<int>(sar.size()),
                  static_cast<int>(sma.size()), lags, 2);
    return arma;
}

TEST(ArmaStruct, SeasonalProductsAndLimits) {
    ClearError();
    // AR(1) SAR(4): slots at lags 1, 4, 5, the product -phi1*Phi4.
    ARMAstruct sar = Terms({1}, {}, {4}, {});
    ASSERT_FALSE(ErrorPending());
    ASSERT_EQ(sar.ArSlots(), 3);
    EXPECT_EQ(sar.Lag(0), 1);
    EXPECT_EQ(sar.Lag(1), 4);
    EXPECT_EQ(sar.Lag(2), 5);
    EXPECT_EQ(sar.FirstCoefficient(), 2);  // the coefficients C(3) and C(4)
    sar.coefficients = {0.5, 0.3};
    sar.LoadLagPolynomials();
    EXPECT_DOUBLE_EQ(sar.Value(2), -0.15);
    // MA(1) SMA(12): the product +theta1*Theta12 at lag 13.
    ARMAstruct sma = Terms({}, {1}, {}, {12});
    sma.coefficients = {0.5, 0.4};
    sma.LoadLagPolynomials();
    ASSERT_EQ(sma.MaSlots(), 3);
    EXPECT_EQ(sma.Lag(sma.ArSlots() + 2), 13);
    EXPECT_DOUBLE_EQ(sma.Value(sma.ArSlots() + 2), 0.2);
    // SAR(12) alone is an ordinary term: no product slot.
    ARMAstruct alone = Terms({}, {}, {12}, {});
    EXPECT_EQ(alone.ArSlots(), 1);
    EXPECT_EQ(alone.nAR(), 1);
    EXPECT_EQ(alone.nSAR(), 0);

    const struct {
        int ar, sar;
        bool refused;
    } limits[] = {
        {12, 1, true},   // 25 slots from 13 terms
        {11, 1, false},  // 23 slots
        {24, 0, false},  // 24 slots, 24 coefficients: the limit itself
        {25, 0, true},
    };
    for (const auto& c : limits) {
        ClearError();
        std::vector<int> ar, sar;
        for (int i = 1; i <= c.ar; ++i) ar.push_back(i);
        if (c.sar) sar.push_back(12);
        Terms(ar, {}, sar, {});
        EXPECT_EQ(ErrorCode() == kErrorTooManyArmaTerms, c.refused) << c.ar << " AR " << c.sar << " SAR";
    }
    ClearError();
}

// MA(1) with theta = 0.5 over x = 1, 2, 3: without backcasting e = 1,
// 1.5, 2.25; with it the backward pass gives w = 0.75, 0.5, 3 (x_t -
// 0.5 w_(t+1) from the end), the backcast series x_(-1) = 0.5*0.75 = 0.375
// is the pre-sample innovation, and e_t = x_t - 0.5 e_(t-1) from it.
TEST(ArmaStruct, MovingAverageFilter) {
    ClearError();
    const double x[3] = {1, 2, 3};
    double out[3];
    ARMAstruct zero = Terms({}, {1}, {}, {}, 0);
    zero.coefficients = {0.5};
    zero.FilterMA(x, 3, out, nullptr);
    EXPECT_FALSE(zero.BackcastInEffect());
    EXPECT_DOUBLE_EQ(out[0], 1.0);
    EXPECT_DOUBLE_EQ(out[1], 1.5);
    EXPECT_DOUBLE_EQ(out[2], 2.25);

    ARMAstruct back = Terms({}, {1}, {}, {}, 1);
    back.coefficients = {0.5};
    back.FilterMA(x, 3, out, nullptr);
    EXPECT_TRUE(back.BackcastInEffect());
    EXPECT_DOUBLE_EQ(out[0], 0.8125);
    EXPECT_DOUBLE_EQ(out[1], 1.59375);
    EXPECT_DOUBLE_EQ(out[2], 2.203125);

    // An inverted root of squared modulus above 0.995 turns it off.
    back.coefficients = {0.999};
    back.FilterMA(x, 3, out, nullptr);
    EXPECT_FALSE(back.BackcastInEffect());
    EXPECT_TRUE(back.RootsTooLarge());
    EXPECT_DOUBLE_EQ(out[0], 1.0);

    // NA stays in the forward pass and reaches every later innovation.
    const double gap[3] = {1, NA, 3};
    back.coefficients = {0.5};
    back.FilterMA(gap, 3, out, nullptr);
    EXPECT_FALSE(IsMissing(out[0]));
    EXPECT_TRUE(IsMissing(out[1]));
    EXPECT_TRUE(IsMissing(out[2]));
}

// Inverted roots against R's polyroot: 1/polyroot(c(1, -phi...)).
TEST(ArmaStruct, InvertedRoots) {
    ClearError();
    const struct {
        std::vector<int> ar, ma, sar, sma;
        std::vector<double> coefficients;
        std::vector<double> re, im;  // AR rows then MA rows, joined
        size_t arRoots;
    } cases[] = {
        // AR(2) 1 - 0.5L + 0.6L^2 (phi1 0.5, phi2 -0.6): 1/polyroot(c(1,-0.5,0.6))
        // = 0.25 +- 0.7331439149307593i, a conjugate pair in adjacent places.
        {{1, 2}, {}, {}, {}, {0.5, -0.6}, {0.25, 0.25}, {0.7331439149307593, -0.7331439149307593}, 2},
        // MA(2) with theta1 0, theta2 0.5: 1/polyroot(c(1,0,0.5)) = +-0.7071067811865476i,
        // real parts exactly 0, both listed.
        {{}, {1, 2}, {}, {}, {0.0, 0.5}, {0.0, 0.0}, {0.7071067811865476, -0.7071067811865476}, 0},
        // AR(1) SAR(4) with 0.5 and 0.4: the roots of each factor, 0.5 and
        // the four 4th roots of 0.4 (0.4^0.25 = 0.7952707287670506), in
        // decreasing real part.
        {{1}, {}, {4}, {}, {0.5, 0.4}, {0.7952707287670506, 0.5, 0, 0, -0.7952707287670506}, {0, 0, 0.7952707287670506, -0.7952707287670506, 0}, 5},
    };
    for (const auto& c : cases) {
        ARMAstruct arma = Terms(c.ar, c.ma, c.sar, c.sma);
        arma.coefficients = c.coefficients;
        ArmaRootsTable table;
        ASSERT_TRUE(ComputeArmaRoots(arma, false, table));
        ASSERT_EQ(table.rows[0].size(), c.arRoots);
        ASSERT_EQ(table.rows[0].size() + table.rows[2].size(), c.re.size());
        for (size_t i = 0; i < c.re.size(); ++i) {
            const bool ar = i < c.arRoots;
            const size_t at = ar ? i : i - c.arRoots;
            EXPECT_NEAR(table.rows[ar ? 0 : 2][at], c.re[i], 1e-9) << i;
            // The order within a conjugate pair is the root finder's.
            EXPECT_NEAR(std::fabs(table.rows[ar ? 1 : 3][at]), std::fabs(c.im[i]), 1e-9) << i;
        }
    }
    // A factor of degree 100 has no roots, without an error.
    ARMAstruct wide = Terms({}, {}, {}, {100});
    wide.coefficients = {0.1};
    ArmaRootsTable table;
    EXPECT_FALSE(ComputeArmaRoots(wide, false, table));
    EXPECT_FALSE(ErrorPending());
}

// Against R (d <- read.table("d40.txt"); y <- d[,1]; x <- d[,2]; n <- 40):
//   AR(1): nls(yt ~ c1*(1-r) + b*(xt - r*xl) + r*yl, start=list(c1=1,
//          b=0.5, r=0.5)) with yt <- y[2:n], yl <- y[1:(n-1)] and xt, xl
//          alike, then its Gauss-Newton step p <- p + solve(crossprod(J),
//          crossprod(J, e)) repeated until max|J'e| < 1e-13 (nls itself
//          stops at a relative offset of 1e-8, short of 1e-8 in the
//          estimates); standard errors sqrt(diag(sum(e^2)/36 *
//          solve(crossprod(J)))), nls's own formula;
//   the others: arima(y, order=..., seasonal=list(order=..., period=4),
//          xreg=cbind(1,x), include.mean=FALSE, method="CSS",
//          optim.method="BFGS", optim.control=list(reltol=1e-16,
//          maxit=10000, ndeps=rep(1e-6,4))): coef() in the order C, X, then
//          the ARMA terms, and sum(resid()^2).
TEST_F(ArmaEstimationTest, ConditionalLeastSquaresAgainstR) {
    const struct {
        const char* spec;
        std::initializer_list<const char*> options;
        std::vector<double> coefficients, stderrs;
        double ssr, tolerance;
    } cases[] = {
        {"Y C X AR(1)", {"C=1e-12"},
         {2.1374094717685432, 0.7749344428482776, 0.4001002692079964},
         {0.6289734386648851, 0.1038186710461576, 0.1535032070632547}, NA, 1e-8},
        {"Y C X AR(1) MA(1)", {"Z", "C=1e-12"},
         {2.286204792887914, 0.753739317657665, 0.726758038473919, -0.388010080244842}, {}, 59.083414234715, 1e-6},
        {"Y C X AR(1) SAR(4)", {"Z", "C=1e-12"},
         {1.966513561506457, 0.786948513179964, 0.349197168538521, 0.221155230276584}, {}, 56.9079879009258, 1e-6},
        {"Y C X MA(1) SMA(4)", {"Z", "C=1e-12"},
         {2.014466697322197, 0.791445884040529, 0.261658285823675, 0.310515948689081}, {}, 61.2549749639431, 1e-6},
    };
    for (const auto& c : cases) {
        Equation eq;
        Estimate(eq, c.spec, c.options);
        ASSERT_FALSE(ErrorPending()) << c.spec << " " << ErrorCode();
        ASSERT_TRUE(eq.estimated) << c.spec;
        const EqEstimates& e = *eq.estimates;
        ASSERT_EQ(e.coefficients.size(), c.coefficients.size()) << c.spec;
        for (size_t j = 0; j < c.coefficients.size(); ++j)
            EXPECT_NEAR(e.coefficients[j], c.coefficients[j], c.tolerance * std::fabs(c.coefficients[j])) << c.spec << " " << j;
        for (size_t j = 0; j < c.stderrs.size(); ++j)
            EXPECT_NEAR(std::sqrt(e.covariance(static_cast<int>(j), static_cast<int>(j))), c.stderrs[j],
                        c.tolerance * c.stderrs[j])
                << c.spec << " " << j;
        if (!IsMissing(c.ssr)) {
            EXPECT_NEAR(e.statistics.GetStat(6), c.ssr, 1e-6 * c.ssr) << c.spec;
        }
        // The inverted roots of the estimates go with them.
        EXPECT_FALSE(e.rootRows[0].empty() && e.rootRows[2].empty()) << c.spec;
    }
}

// Two-stage least squares and weights with ARMA terms, against the
// objectives written out in R and minimised by nlminb (d as above, z <-
// d[,3], w <- d[,4], L(v, k) the lag of v by k, P the projection on Z):
//   TSLS Y C X AR(1) @ Z: rows 2:40, Z <- cbind(1, z, L(y,1), L(x,1)) (the
//     lagged dependent variable and regressor the AR term adds), e the
//     AR(1) innovations of y - c - b x, nlminb(c(1,1,0.1), function(b)
//     t(e) %*% P %*% e, control=list(rel.tol=1e-15)); D = -de/db, s2 <-
//     sum(e^2)/36, sqrt(diag(s2 solve(crossprod(P %*% D))));
//   TSLS Y C X MA(1) @ Z with Z: rows 3:40, Z <- cbind(1, z, L(y,1),
//     L(y,2), L(x,1), L(x,2)), e_t = u_t - theta e_(t-1) from e = 0, D by
//     numDeriv::jacobian;
//   LS Y C X AR(1) with W=WT: wn <- w[2:40]/mean(w[2:40]), nlminb of
//     sum((wn e)^2), s2 <- sum((wn e)^2)/36, sqrt(diag(s2
//     solve(crossprod(wn D)))) (nls(..., weights=wn^2) agrees to 1e-6).
TEST_F(ArmaEstimationTest, InstrumentsAndWeightsAgainstR) {
    const struct {
        int fine;
        const char* spec;
        const char* instruments;
        std::initializer_list<const char*> options;
        std::vector<double> coefficients, stderrs;
        double ssr, tolerance;
    } cases[] = {
        {2, "Y C X AR(1)", "Z", {"C=1e-12"},
         {1.48334981282919, 0.90422758105919, 0.362653263434394},
         {0.843956157344282, 0.152853391724217, 0.16088672300971}, 63.8693198356392, 1e-6},
        {2, "Y C X MA(1)", "Z", {"Z", "C=1e-12"},
         {0.511349435770194, 1.08460502188397, 0.241892900467233},
         {1.27559495688833, 0.237282038287757, 0.169486037093314}, 75.1000420605689, 1e-5},
        {1, "Y C X AR(1)", nullptr, {"W=WT", "C=1e-12"},
         {2.1389691092259, 0.786164618417338, 0.294205126264481},
         {0.642747006293129, 0.1116394929323, 0.158415122787256}, 78.3706093151683, 1e-6},
    };
    for (const auto& c : cases) {
        Equation eq;
        const std::string specification(c.spec), sample("1 40");
        const EquationOptions options = Options(c.options);
        std::string instruments = c.instruments ? c.instruments : "";
        eq.SetSpecAndEstimate(c.fine, specification, &options, c.instruments ? &instruments : nullptr, &sample);
        ASSERT_FALSE(ErrorPending()) << c.spec << " " << ErrorCode() << " " << CurrentError().subject.c_str();
        ASSERT_TRUE(eq.estimated) << c.spec;
        const EqEstimates& e = *eq.estimates;
        ASSERT_EQ(e.coefficients.size(), c.coefficients.size()) << c.spec;
        for (size_t j = 0; j < c.coefficients.size(); ++j) {
            EXPECT_NEAR(e.coefficients[j], c.coefficients[j], c.tolerance * std::fabs(c.coefficients[j])) << c.spec << " " << j;
            EXPECT_NEAR(std::sqrt(e.covariance(static_cast<int>(j), static_cast<int>(j))), c.stderrs[j],
                        c.tolerance * c.stderrs[j])
                << c.spec << " " << j;
        }
        // The sum of squares of the (weighted) innovations.
        EXPECT_NEAR(e.statistics.GetStat(6), c.ssr, c.tolerance * c.ssr) << c.spec;
        EXPECT_EQ(e.unweighted != nullptr, c.fine == 1) << c.spec;
    }
    // Too few instruments for the coefficients once the collinear ones
    // are dropped: NOEXINST keeps the list as given.
    Equation eq;
    const std::string specification("Y C X AR(1)"), sample("1 40"), instruments("Z");
    const EquationOptions options = Options({"NOEXINST"});
    eq.SetSpecAndEstimate(2, specification, &options, &instruments, &sample);
    EXPECT_EQ(ErrorCode(), kErrorOrderCondition);
    ClearError();
}

TEST_F(ArmaEstimationTest, SampleAndStartErrors) {
    const struct {
        const char* spec;
        std::initializer_list<const char*> options;
        double gapAt;  // an observation made missing, or NA
        int code;
    } cases[] = {
        {"Y C X AR(1) MA(1)", {}, 20, kErrorMaNeedsContinuousSample},
        // An AR model steps over a gap: both rows after it lose their lag.
        {"Y C X AR(1)", {}, 20, 0},
        {"Y C X AR(1) AR(2) AR(3) AR(4) AR(5) AR(6) AR(7) AR(8) AR(9) AR(10) AR(11) AR(12) SAR(12)", {}, NA,
         kErrorTooManyArmaTerms},

    };
    for (const auto& c : cases) {
        ClearError();
        const int gap = IsMissing(c.gapAt) ? -1 : static_cast<int>(c.gapAt);
        if (gap >= 0) SetValue("X", gap, NA);
        Equation eq;
        Estimate(eq, c.spec, c.options);
        EXPECT_EQ(ErrorCode(), c.code) << c.spec;
        if (c.code == 0) {
            ASSERT_TRUE(eq.estimated);
            // 39 rows less the gap and the row after it.
            EXPECT_EQ(eq.estimates->statistics.GetStat(16), 37.0);
        }
        if (gap >= 0) SetValue("X", gap, kEquationData[gap][1]);
    }
    ClearError();
}

TEST(ArmaStruct, StartingValues) {
    ClearError();
    const struct {
        std::vector<int> ar, ma, sar, sma;
        std::vector<double> starts;
    } cases[] = {
        {{1}, {2}, {4}, {4}, {0.0025, 0.01, 0.0025, 0.01}},
        // A seasonal term without ordinary ones of its part counts as one.
        {{}, {1}, {12}, {}, {0.0025, 0.0025}},
        {{1}, {}, {}, {12}, {0.0025, 0.0025}},
    };
    for (const auto& c : cases) {
        ARMAstruct arma = Terms(c.ar, c.ma, c.sar, c.sma);
        ASSERT_EQ(arma.TotalCoefficients(), static_cast<int>(c.starts.size()));
        for (size_t i = 0; i < c.starts.size(); ++i) EXPECT_EQ(arma.StartingValue(static_cast<int>(i)), c.starts[i]) << i;
    }
}

// "S" alone starts from the values in C: a start at the optimum stays.
TEST_F(ArmaEstimationTest, StartFromCurrentValues) {
    Equation first;
    Estimate(first, "Y C X AR(1) SAR(4)", {"Z", "C=1e-12"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* c = dynamic_cast<nvMatrix*>(Page()->FindObject("C", 0, false));
    ASSERT_TRUE(c);
    for (int j = 0; j < 4; ++j) c->Data()[j] = first.estimates->coefficients[static_cast<size_t>(j)];
    c->Data()[3] = 0.25;
    Equation again;
    Estimate(again, "Y C X AR(1) SAR(4)", {"S", "Z", "M=1"});
    ASSERT_FALSE(ErrorPending());
    // One iteration from near the optimum lands close to it.
    EXPECT_NEAR(again.estimates->coefficients[3], first.estimates->coefficients[3], 0.01);
}

// The backcast pre-sample innovations change the fit and its note; "Z"
// takes them as zero.
TEST_F(ArmaEstimationTest, BackcastNote) {
    Equation back, zero;
    Estimate(back, "Y C X MA(2)", {});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    Estimate(zero, "Y C X MA(2)", {"Z"});
    ASSERT_FALSE(ErrorPending());
    auto note = [](const Equation& eq) {
        for (int i = EqEstimates::kFirstNote; i < eq.estimates->NoteCount(); ++i)
            if (eq.estimates->Note(i).rfind("MA Backcast: ", 0) == 0) return eq.estimates->Note(i);
        return std::string();
    };
    EXPECT_EQ(note(zero), "MA Backcast: OFF");
    EXPECT_NE(note(back), "MA Backcast: OFF");
    EXPECT_NE(back.estimates->statistics.GetStat(6), zero.estimates->statistics.GetStat(6));
}


// A formula with AR terms filters its residuals r = y - f(b) into u_t = r_t
// - phi r_(t-1). Against R (d as above, t <- 2:40, res(b) the vector of u
// of the formula): the linear formula equals the list Y C X AR(1) of
// ConditionalLeastSquaresAgainstR; the power formula is the minimum of
// sum(res(b)^2) by nlminb(c(1,0.5,1,0.3), ..., control=list(rel.tol=1e-15))
// polished by Gauss-Newton steps with J <- numDeriv::jacobian(res, b) until
// max|J'u| < 1e-13, where nls(yt ~ a + bb*xt^g + p*(yl - a - bb*xl^g),
// start=<those>) gives the same estimates and standard errors sqrt(diag(
// sum(u^2)/35 solve(crossprod(J)))) to 1e-8; TSLS with the instruments
// C Z X Z(-1) X(-1) (with NOEXINST, so as given): nlminb of t(u) %*% P %*% u (P the projection on
// cbind(1, z, x, L(z,1), L(x,1))[t,]) polished by the projected
// Gauss-Newton steps, standard errors sqrt(diag(sum(u^2)/35
// solve(crossprod(P %*% J)))).
TEST_F(ArmaEstimationTest, FormulaArTermsAgainstR) {
    const struct {
        int fine;
        const char* spec;
        const char* instruments;
        std::vector<double> start, coefficients, stderrs;
        double ssr, tolerance;
    } cases[] = {
        {1, "Y = C(1) + C(2)*X + [AR(1)=C(3)]", nullptr, {0, 0, 0},
         {2.1374094717685432, 0.7749344428482776, 0.4001002692079964},
         {0.6289734386648851, 0.1038186710461576, 0.1535032070632547}, NA, 1e-8},
        {1, "Y = C(1) + C(2)*X^C(3) + [AR(1)=C(4)]", nullptr, {1, 0.5, 1, 0.3},
         {4.636131560849769, 0.006847878192421919, 3.094637647804005, 0.4068039089877039},
         {0.5079535506725185, 0.01093795083576463, 0.7235413831934949, 0.1586005581361415}, 50.95549429889901, 1e-7},
        {2, "Y = C(1) + C(2)*X^C(3) + [AR(1)=C(4)]", "C Z X Z(-1) X(-1)", {1, 0.5, 1, 0.3},
         {2.12281373540234, 0.5996920227270386, 1.147889120548590, -0.547886536628284},
         {4.283119774028278, 1.993036805022658, 1.313283918155306, 0.8586240879632349}, 123.0030411988577, 1e-6},
    };
    auto* c = dynamic_cast<nvMatrix*>(Page()->FindObject("C", 0, false));
    ASSERT_NE(c, nullptr);
    for (const auto& k : cases) {
        for (size_t j = 0; j < k.start.size(); ++j) c->Data()[j] = k.start[j];
        Equation eq;
        const std::string specification(k.spec), sample("1 40");
        const EquationOptions options = k.instruments ? Options({"C=1e-12", "NOEXINST"}) : Options({"C=1e-12"});
        std::string instruments = k.instruments ? k.instruments : "";
        eq.SetSpecAndEstimate(k.fine, specification, &options, k.instruments ? &instruments : nullptr, &sample);
        ASSERT_FALSE(ErrorPending()) << k.spec << " " << ErrorCode() << " " << CurrentError().subject.c_str();
        ASSERT_TRUE(eq.estimated) << k.spec;
        const EqEstimates& e = *eq.estimates;
        ASSERT_EQ(e.coefficients.size(), k.coefficients.size()) << k.spec;
        for (size_t j = 0; j < k.coefficients.size(); ++j) {
            EXPECT_NEAR(e.coefficients[j], k.coefficients[j], k.tolerance * std::fabs(k.coefficients[j])) << k.spec << " " << j;
            EXPECT_NEAR(std::sqrt(e.covariance(static_cast<int>(j), static_cast<int>(j))), k.stderrs[j],
                        k.tolerance * k.stderrs[j])
                << k.spec << " " << j;
        }
        if (!IsMissing(k.ssr)) {
            EXPECT_NEAR(e.statistics.GetStat(6), k.ssr, k.tolerance * k.ssr) << k.spec;
        }
        EXPECT_EQ(e.sampleText, "2 40") << k.spec;
        // The inverted AR root is the estimate itself.
        ASSERT_EQ(e.rootRows[0].size(), 1u) << k.spec;
        EXPECT_NEAR(e.rootRows[0][0], e.coefficients.back(), 1e-12) << k.spec;
        // The residuals of the estimates are the filtered ones.
        std::vector<double> residuals;
        {
            EqHandler handler(eq);
            ASSERT_TRUE(handler.ComputeResiduals(residuals)) << k.spec;
        }
        double ssr = 0.0;
        for (double u : residuals)
            if (!IsMissing(u)) ssr += u * u;
        EXPECT_TRUE(IsMissing(residuals[0])) << k.spec;
        EXPECT_NEAR(ssr, e.statistics.GetStat(6), 1e-10 * ssr) << k.spec;
    }
    // Without NOEXINST the series the formula reads, the dependent's
    // among them, join the instruments at their lags minus each AR lag.
    {
        Equation eq;
        const std::string specification("LOG(Y) = C(1) + C(2)*X(-1)^C(3) + [AR(1)=C(4), AR(2)=C(5)]"),
            sample("1 40");
        std::string instruments = "C Z";
        eq.SetSpecification(2, specification, nullptr, &instruments, &sample);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        EqHandler handler(eq);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_EQ(handler.InstrumentTexts(),
                  (std::vector<std::string>{"C", "Z", "Y(-1)", "Y(-2)", "X(-2)", "X(-3)"}));
    }
    // Only AR terms filter a formula; an AR lag must be positive.
    const struct {
        const char* spec;
        int code;
    } refused[] = {
        {"Y = C(1) + C(2)*X + [MA(1)=C(3)]", kErrorFormulaMaTerms},
        {"Y = C(1) + C(2)*X + [AR(1)=C(3), SAR(4)=C(4)]", kErrorFormulaMaTerms},
        {"Y = C(1) + C(2)*X + [AR(0)=C(3)]", kErrorNonPositiveArmaTerm},
        {"Y = C(1) + C(2)*X + [AR(1)=C(2)]", kErrorSyntax},
    };
    for (const auto& r : refused) {
        Equation eq;
        const std::string specification(r.spec), sample("1 40");
        eq.SetSpecAndEstimate(1, specification, nullptr, nullptr, &sample);
        EXPECT_EQ(ErrorCode(), r.code) << r.spec;
        EXPECT_FALSE(eq.estimated) << r.spec;
        ClearError();
    }
}

// The derivatives of a formula with AR terms are those of its filtered
// residuals u_t = r_t - phi r_(t-1), r = y - f(b): each column equals the
// central difference (u(b + h e_j) - u(b - h e_j)) / 2h of the residuals at
// the estimates. Its gradients are refused.
TEST_F(ArmaEstimationTest, FormulaArDerivatives) {
    auto* c = dynamic_cast<nvMatrix*>(Page()->FindObject("C", 0, false));
    ASSERT_NE(c, nullptr);
    const double start[] = {1, 0.5, 1, 0.3};
    for (int j = 0; j < 4; ++j) c->Data()[j] = start[j];
    Equation eq;
    const std::string specification("Y = C(1) + C(2)*X^C(3) + [AR(1)=C(4)]"), sample("1 40");
    const EquationOptions options = Options({"C=1e-12"});
    eq.SetSpecAndEstimate(1, specification, &options, nullptr, &sample);
    ASSERT_TRUE(eq.estimated) << ErrorCode();
    const std::vector<std::vector<double>> columns = eq.GradientOrDerivativeColumns(false);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_EQ(columns.size(), 4u);
    const std::vector<double> b = eq.estimates->coefficients;
    auto residualsAt = [&](const std::vector<double>& at) {
        eq.estimates->coefficients = at;
        std::vector<double> u;
        EqHandler handler(eq);
        EXPECT_TRUE(handler.ComputeResiduals(u));
        return u;
    };
    for (size_t j = 0; j < 4; ++j) {
        const double h = 1e-6 * std::fmax(std::fabs(b[j]), 1.0);
        std::vector<double> up = b, down = b;
        up[j] += h;
        down[j] -= h;
        const std::vector<double> uu = residualsAt(up), ud = residualsAt(down);
        ASSERT_EQ(columns[j].size(), uu.size());
        EXPECT_TRUE(IsMissing(columns[j][0])) << j;
        for (size_t t = 1; t < uu.size(); ++t) {
            const double difference = (uu[t] - ud[t]) / (2 * h);
            EXPECT_NEAR(columns[j][t], difference, 1e-6 * (1 + std::fabs(difference))) << j << " " << t;
        }
    }
    eq.estimates->coefficients = b;
    EXPECT_TRUE(eq.GradientOrDerivativeColumns(true).empty());
    EXPECT_EQ(ErrorCode(), kErrorNotWithThisMethod);
    ClearError();
}

}  // namespace
