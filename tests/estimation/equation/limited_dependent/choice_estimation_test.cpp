// Binary, count and ordered choice models on choice_data.h against R and
// statsmodels: estimates, standard errors, log likelihoods and summary
// statistics; the errors of a discrete dependent variable; the ordered
// generalized residual; and the index models' gradient rows.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "choice_data.h"
#include "../garch_data.h"
#include "core/numbers/na.h"
#include "estimation/equation/limited_dependent/choice_estimation.h"
#include "estimation/equation/core/equation_handler.h"
#include "../equation_fixture.h"

namespace {

EquationOptions Options(std::initializer_list<const char*> items) {
    EquationOptions options;
    int i = 0;
    for (const char* item : items) options.items[i++] = item;
    return options;
}

class ChoiceTest : public EquationTest {
protected:
    void SetUp() override {
        ClearError();
        StartData();
        StartWorkfile();
        CreateUndatedPage(nullptr, kChoiceObservations, nullptr, nullptr);
        const char* names[5] = {"X1", "X2", "YB", "YC", "YO"};
        for (int j = 0; j < 5; ++j) {
            auto* s = new series(names[j], 1, 1, kSeriesStored);
            for (int i = 0; i < kChoiceObservations; ++i) s->SetValue(i, kChoiceData[i][j]);
            Page()->AddObject(s);
        }
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    static void Estimate(Equation& eq, int fine, const std::string& specification,
                         std::initializer_list<const char*> items, const std::string& sample = "1 60") {
        const EquationOptions options = Options(items);
        eq.SetSpecAndEstimate(fine, specification, &options, nullptr, &sample);
    }
    static double Se(const Equation& eq, int i) { return std::sqrt(eq.estimates->covariance(i, i)); }
    static void AddSeries(const char* name, const std::vector<double>& values) {
        auto* s = new series(name, 1, 1, kSeriesStored);
        for (size_t i = 0; i < values.size(); ++i) s->SetValue(static_cast<int>(i), values[i]);
        Page()->AddObject(s);
    }
};

// Each row names its peer call (d the data of choice_data.h, X the
// constant, x1 and x2; glm with control=glm.control(epsilon=1e-14)):
//   logit   glm(yb~x1+x2, binomial("logit")): coef, SEs, logLik
//   probit  glm(yb~x1+x2, binomial("probit")): coef, logLik; SEs from
//           statsmodels Probit(yb, X).fit(method="newton")
//   extreme glm(I(1-yb)~x1+x2, binomial("cloglog")): -coef refined by five
//           Newton steps on the score written out in R (glm stops with
//           scores of 1e-9), logLik; SEs
//           sqrt(diag(solve(optimHess(-coef, nll)))) of the extreme value
//           log likelihood written out in R (numeric, so 1e-5)
//   logit H statsmodels Logit(yb, X).fit(cov_type="HC0").bse
//   Poisson glm(yc~x1+x2, poisson); "G" quasipoisson's SEs
//   NB ML   MASS::glm.nb(yc~x1+x2): coef, log(1/theta), logLik; SEs
//           statsmodels NegativeBinomial(yc, X, loglike_method="nb2")
//           .fit(method="newton").bse, with bse(alpha)/alpha for ln(alpha)
//   NB QML  glm(yc~x1+x2, negative.binomial(2)) for V=0.5: coef, logLik
//   exp QML glm(yc~x1+x2, quasi(link="log", variance="mu^2")) (the
//           Gamma("log") scores, which admit y = 0): coef
//   normal  nls(yc~exp(b0+b1*x1+b2*x2)): coef
//   ordered MASS::polr(factor(yo)~x1+x2, method=m, Hess=TRUE,
//           control=list(reltol=1e-14)): coef, zeta, sqrt(diag(vcov)),
//           logLik (its Hessian is numeric, so SEs to 1e-4)
TEST_F(ChoiceTest, EstimatesAgainstRAndStatsmodels) {
    const struct {
        const char* what;
        int fine;
        const char* specification;
        std::vector<const char*> options;
        std::vector<double> coefficients, se;
        double logL, coefficientTolerance, seTolerance;
    } cases[] = {
        {"logit", kMethodLogit, "yb c x1 x2", {"C=1e-12"},
         {0.451146999318971, 0.76562356783349, -1.38883274312667},
         {0.585033917162924, 0.314750772404076, 0.579309731006948}, -31.5393366486492, 1e-8, 1e-8},
        {"probit", kMethodProbit, "yb c x1 x2", {"C=1e-12"},
         {0.267193156276503, 0.462493059396554, -0.839038197959957},
         {0.355469588860991, 0.17929231232659, 0.340915998899789}, -31.4179272432893, 1e-8, 1e-8},
        {"extreme value", kMethodExtreme, "yb c x1 x2", {"C=1e-12"},
         {0.659647815629972, 0.525329232185812, -0.843250128715242},
         {0.408974749781323, 0.207050405687477, 0.35892739143436}, -30.9899062219347, 1e-8, 1e-5},
        {"logit H", kMethodLogit, "yb c x1 x2", {"C=1e-12", "H"},
         {0.451146999318971, 0.76562356783349, -1.38883274312667},
         {0.571862903064278, 0.316625113888517, 0.554848967823343}, -31.5393366486492, 1e-8, 1e-8},
        {"Poisson", kMethodCountPoisson, "yc c x1 x2", {"C=1e-12"},
         {0.565282331216801, 0.696737435017596, -0.749583201782197},
         {0.207534131487398, 0.10006026523501, 0.215843142725692}, -78.4823377903148, 1e-8, 1e-8},
        {"Poisson G", kMethodCountPoisson, "yc c x1 x2", {"C=1e-12", "G"},
         {0.565282331216801, 0.696737435017596, -0.749583201782197},
         {0.223503874922182, 0.107759898795848, 0.232452264255642}, -78.4823377903148, 1e-8, 1e-8},
        {"negative binomial ML", kMethodCountNegativeBinomial, "yc c x1 x2", {"C=1e-12"},
         {0.546046147176948, 0.730848660852384, -0.747622350530521, std::log(0.187456661852885)},
         {0.245402954867108, 0.131324788259884, 0.245955227787708, 1.15014114191331}, -77.9183851708965, 1e-7,
         1e-6},
        {"negative binomial QML", kMethodCountNegativeBinomialQml, "yc c x1 x2", {"C=1e-12", "V=0.5"},
         {0.536527835470474, 0.757886777139551, -0.75241061785141}, {}, -78.5874718053812, 1e-8, 0},
        {"exponential QML", kMethodCountExponential, "yc c x1 x2", {"C=1e-12"},
         {0.726729161353498, 0.904804838903578, -1.02210413236419}, {}, NA, 1e-7, 0},
        {"normal QML", kMethodCountNormal, "yc c x1 x2", {"C=1e-12"},
         {0.634331007068921, 0.610825384005874, -0.706781510718886}, {}, NA, 1e-6, 0},
        {"ordered probit", kMethodOrderedProbit, "yo c x1 x2", {"C=1e-12"},
         {0.72028945314934, -0.077465360581722, -0.215920338746178, 0.863221216138459},
         {0.171122075592321, 0.272595931713083, 0.310483642226136, 0.326324034229029}, -53.1860713155423, 1e-6, 1e-4},
        {"ordered logit", kMethodOrderedLogit, "yo c x1 x2", {"C=1e-12"},
         {1.19723530194437, -0.115492756264741, -0.383586337959539, 1.43238081850386},
         {0.305077676356392, 0.443910131576367, 0.499158718892656, 0.536602262648445}, -53.333754096942, 1e-6, 1e-4},
        {"ordered extreme value", kMethodOrderedExtreme, "yo c x1 x2", {"C=1e-12"},
         {0.817242675596422, 0.0554039388756657, -0.554373391640174, 0.624091034137835},
         {0.195884706059661, 0.279571038420437, 0.335104210878983, 0.31964165998827}, -52.4327585608565, 1e-6, 1e-4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Equation eq;
        EquationOptions options;
        for (size_t i = 0; i < c.options.size(); ++i) options.items[i] = c.options[i];
        const std::string sample("1 60");
        eq.SetSpecAndEstimate(c.fine, c.specification, &options, nullptr, &sample);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        ASSERT_EQ(eq.estimates->coefficients.size(), c.coefficients.size());
        for (size_t j = 0; j < c.coefficients.size(); ++j) {
            // Relative, but for the ordered models absolute (polr's limits
            // and slopes to 1e-6).
            const double tolerance = c.fine >= kMethodOrderedProbit && c.fine <= kMethodOrderedExtreme
                                         ? c.coefficientTolerance
                                         : c.coefficientTolerance * std::fabs(c.coefficients[j]);
            EXPECT_NEAR(eq.estimates->coefficients[j], c.coefficients[j], tolerance)
                << j;
            if (!c.se.empty()) {
                EXPECT_NEAR(Se(eq, static_cast<int>(j)), c.se[j], c.seTolerance * c.se[j]) << j;
            }
        }
        if (!IsMissing(c.logL)) {
            EXPECT_NEAR(eq.estimates->statistics.GetStat(8), c.logL, 1e-9 * std::fabs(c.logL));
        }
    }
}

// The likelihood statistics: statsmodels Logit(yb, X).fit() prsquared, llr,
// llr_pvalue; polr(factor(yo)~1) gives the ordered restricted log
// likelihood 27 log(27/60) + 19 log(19/60) + 14 log(14/60); glm(yc~1,
// poisson) and glm.nb(yc~1) the count ones, with pchisq(LR, 2,
// lower.tail=FALSE).
TEST_F(ChoiceTest, LikelihoodSummaryStatistics) {
    const struct {
        const char* what;
        int fine;
        const char* specification;
        int pseudoCode;  // display code of the first entry, 0 without one
        double pseudo, restricted, lr, probability;
    } cases[] = {
        {"logit", kMethodLogit, "yb c x1 x2", 106, 0.174165105901916, -38.1908501009686, 13.3030269046388,
         0.00129206514596497},
        {"ordered probit", kMethodOrderedProbit, "yo x1 x2", 109, 1 - (-53.1860713155423) / (27 * std::log(27.0 / 60) + 19 * std::log(19.0 / 60) + 14 * std::log(14.0 / 60)),
         27 * std::log(27.0 / 60) + 19 * std::log(19.0 / 60) + 14 * std::log(14.0 / 60), NA, NA},
        {"Poisson", kMethodCountPoisson, "yc c x1 x2", 0, NA, -106.233191414007, 2 * (106.233191414007 - 78.4823377903148),
         NA},
        {"negative binomial", kMethodCountNegativeBinomial, "yc c x1 x2", 0, NA, -93.0627256988959, 30.2886810559987,
         2.64786888721945e-07},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Equation eq;
        Estimate(eq, c.fine, c.specification, {"C=1e-12"});
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        const SummaryStatList& stats = eq.estimates->statistics;
        if (c.pseudoCode) {
            EXPECT_EQ(stats.At(0).code, 0);
            EXPECT_EQ(stats.At(0).displayCode, c.pseudoCode);
            EXPECT_NEAR(stats.At(0).value, c.pseudo, 1e-8);
        } else {
            // Count models keep their R-squared, shown as itself.
            EXPECT_FALSE(IsMissing(stats.GetStat(0)));
            EXPECT_NE(stats.At(0).displayCode, 106);
        }
        EXPECT_NEAR(stats.GetStat(101), c.restricted, 1e-9 * std::fabs(c.restricted));
        if (!IsMissing(c.lr)) {
            EXPECT_NEAR(stats.GetStat(103), c.lr, 1e-7 * c.lr);
        }
        if (!IsMissing(c.probability)) {
            EXPECT_NEAR(stats.GetStat(104), c.probability, 1e-6 * c.probability);
        }
        EXPECT_EQ(stats.GetStat(15), static_cast<double>(eq.estimates->coefficients.size()));
        EXPECT_EQ(stats.GetStat(16), 60.0);
    }
}

// Index models given by a formula linear in its coefficients (with a part
// without coefficients, an offset) or with a lag polynomial, against R on
// the same data (ctl <- glm.control(epsilon=1e-14, maxit=100)):
//   logit     glm(yb~I(x1^2)+x2, binomial("logit"), control=ctl)
//   offset    glm(yc~x1+offset(x2/3), poisson, control=ctl)
//   ordered   polr(factor(yo)~x1+I(x2^2), method="probit", Hess=TRUE,
//             control=list(reltol=1e-14)): coef, zeta, SEs, logLik
//   NB        the list model's glm.nb numbers of the first test, with the
//             index on C(2) to C(4) and the dispersion on C(1)
//   PDL       rows 4 to 60, Z = L %*% P with L the lags 0..3 of x1 and
//             P[i+1, p+1] = i^p (p = 0, 1, 2); glm(yb~x2+Z, binomial) and
//             polr(factor(yo)~x2+Z, method="probit"): logLik, the
//             coefficients of the constant and x2 (limits for polr), the
//             lag coefficients P %*% coef(Z) and for logit their SEs
//             sqrt(diag(P %*% vcov(Z) %*% t(P)))
TEST_F(ChoiceTest, FormulaAndLagPolynomialIndexesAgainstR) {
    const struct {
        const char* what;
        int fine;
        const char* specification;
        const char* coefficientList;
        std::vector<double> coefficients, se;
        double logL, tolerance;
        std::vector<double> lags, lagSe;
    } cases[] = {
        {"logit", kMethodLogit, "yb = c(1) + c(2)*x1^2 + c(3)*x2", "C(1) C(2) C(3) ",
         {0.5159061775230968, -0.0360436124164033, -1.2593813519981212},
         {0.562535677151309, 0.167982596453876, 0.556521768002554}, -35.0979530063676, 1e-8, {}, {}},
        {"Poisson with an offset", kMethodCountPoisson, "yc = c(1) + c(2)*x1 + x2/3", "C(1) C(2) ",
         {-0.387403341299120, 0.610035152014421}, {0.1414496982551158, 0.0911210292542335}, -91.3670559069138,
         1e-8, {}, {}},
        {"ordered probit", kMethodOrderedProbit, "yo = c(1)*x1 + c(2)*x2^2", "C(1) C(2) C(3) C(4) ",
         {0.7209947136931200, 0.0145378807944843, -0.126132380616735, 0.952924765614642},
         {0.171054683046752, 0.141440119447145, 0.243461136172584, 0.268005806369401}, -53.221200550208, 1e-6, {},
         {}},
        {"negative binomial", kMethodCountNegativeBinomial, "yc = c(2) + c(3)*x1 + c(4)*x2", "C(2) C(3) C(4) C(1) ",
         {0.546046147176948, 0.730848660852384, -0.747622350530521, std::log(0.187456661852885)}, {},
         -77.9183851708965, 1e-7, {}, {}},
        {"logit PDL", kMethodLogit, "yb c x2 pdl(x1,3,2)", "C(1) C(2) C(3) C(4) C(5) C(6) C(7) C(8) C(9) ",
         {0.493416387255133, -1.371056814602952}, {}, -30.8528204001805, 1e-7,
         {0.7165348419690237, 0.1986900268532517, -0.0200741499963446, 0.0602423114202348},
         {0.309427769160495, 0.211831133586641, 0.211175351560982, 0.304018791210256}},
        {"ordered probit PDL", kMethodOrderedProbit, "yo x2 pdl(x1,3,2)", "C(1) C(2) C(3) C(4) C(5) C(6) C(7) C(8) C(9) C(10) ",
         {0.0159415947909453}, {}, -52.1020804584656, 1e-6,
         {0.6674435051658851, 0.0460123604098645, -0.1500055112887840, 0.0793898900699392}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Equation eq;
        Estimate(eq, c.fine, c.specification, {"C=1e-12"});
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        ASSERT_TRUE(eq.coefficientListText);
        EXPECT_EQ(*eq.coefficientListText, c.coefficientList);
        const std::vector<double>& b = eq.estimates->coefficients;
        ASSERT_GE(b.size(), c.coefficients.size() + c.lags.size());
        for (size_t j = 0; j < c.coefficients.size(); ++j) {
            EXPECT_NEAR(b[j], c.coefficients[j], c.tolerance * std::max(1.0, std::fabs(c.coefficients[j]))) << j;
            if (!c.se.empty()) {
                EXPECT_NEAR(Se(eq, static_cast<int>(j)), c.se[j], 1e-4 * c.se[j]) << j;
            }
        }
        EXPECT_NEAR(eq.estimates->statistics.GetStat(8), c.logL, 1e-9 * std::fabs(c.logL));
        // The lag coefficients follow every estimated one; their standard
        // errors lead the lag distribution.
        const size_t first = b.size() - c.lags.size();
        for (size_t i = 0; i < c.lags.size(); ++i) {
            EXPECT_NEAR(b[first + i], c.lags[i], c.tolerance) << i;
            if (!c.lagSe.empty()) {
                EXPECT_NEAR(eq.estimates->lagDistribution[i], c.lagSe[i], 1e-6 * c.lagSe[i]) << i;
            }
        }
    }
    // The limits of an ordered formula and the dispersion take the elements
    // of C that the formula leaves; the index texts are the formula's.
    Equation ordered;
    Estimate(ordered, kMethodOrderedProbit, "yo = c(1)*x1 + c(2)*x2^2", {});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_TRUE(ordered.trailingLabelText);
    EXPECT_EQ(*ordered.trailingLabelText, "LIMIT_2:C(3) LIMIT_3:C(4) ");
    Equation binary;
    Estimate(binary, kMethodProbit, "yb = c(1) + c(2)*x1 + x2/3", {});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(binary.ForecastingEquationText(), "YB = 1-@CNORM(-(C(1) + C(2)*X1 + X2/3))");
}

// The index forms the likelihoods cannot take.
TEST_F(ChoiceTest, IndexFormsThatAreRefused) {
    const struct {
        const char* what;
        int fine;
        const char* specification;
        int code;
        const char* subject;
        const char* detail;
    } cases[] = {
        {"nonlinear index", kMethodLogit, "yb = c(1) + c(2)^2*x1", 714,
         "Unable to estimate equation. Index specification", "in the parameters"},
        {"nonlinear count index", kMethodCountPoisson, "yc = c(1)*x1*c(2)", 714,
         "Unable to estimate equation. Index specification", "in the parameters"},
        {"ordered formula with a constant", kMethodOrderedLogit, "yo = c(1) + c(2)*x1", 713, "",
         "for ordered equation (the derivative of C(1) is a constant)."},
        {"ARMA terms of a formula", kMethodProbit, "yb = c(1) + c(2)*x1 + [ar(1)=c(3)]", 31, "", ""},
        {"ARMA terms of a list", kMethodCountPoisson, "yc c x1 ar(1)", 474, "", "in procedure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearError();
        Equation eq;
        Estimate(eq, c.fine, c.specification, {});
        EXPECT_EQ(ErrorCode(), c.code);
        EXPECT_STREQ(CurrentError().subject.c_str(), c.subject);
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail);
        EXPECT_FALSE(eq.estimated);
    }
    ClearError();
}

// What a discrete dependent variable refuses, and the models with nothing
// to test against.
TEST_F(ChoiceTest, DiscreteDependentErrorsAndEdges) {
    std::vector<double> separating(60), opposite(60), fraction(60), zeros(60, 0.0);
    for (int i = 0; i < 60; ++i) {
        separating[static_cast<size_t>(i)] = kChoiceData[i][2];
        opposite[static_cast<size_t>(i)] = 1 - kChoiceData[i][2];
        fraction[static_cast<size_t>(i)] = kChoiceData[i][4];
    }
    fraction[6] = 2.5;
    AddSeries("XS", separating);
    AddSeries("XO", opposite);
    AddSeries("YF", fraction);
    AddSeries("YZ", zeros);
    const struct {
        const char* what;
        int fine;
        const char* specification;
        std::vector<const char*> options;
        const char* sample;
        int code;
        const char* subject;
        const char* detail;
    } cases[] = {
        {"complete separation", kMethodLogit, "yb c x1 xs", {}, "1 60", 619, "Complete separation: XS>0", "success"},
        {"opposite separation", kMethodProbit, "yb c xo", {}, "1 60", 619, "Complete separation: XO>0", "failure"},
        {"no variance", kMethodLogit, "yz c x1", {}, "1 60", 608, "", ""},
        {"too few observations", kMethodLogit, "yb c x1 x2", {}, "1 2", 29, "",
         "after excluding missing and non-(0-1) observations"},
        {"not an integer", kMethodOrderedProbit, "yf x1", {}, "1 60", 620, "", "7"},
        {"descending limits", kMethodOrderedProbit, "yo x1", {"S"}, "1 60", 618, "", "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearError();
        auto* coefficients = dynamic_cast<nvMatrix*>(Page()->FindObject("C", 0, false));
        ASSERT_NE(coefficients, nullptr);
        // User limits 1, -1 after the slope 0.5.
        coefficients->Data()[0] = 0.5, coefficients->Data()[1] = 1, coefficients->Data()[2] = -1;
        Equation eq;
        EquationOptions options;
        for (size_t i = 0; i < c.options.size(); ++i) options.items[i] = c.options[i];
        const std::string sample(c.sample);
        eq.SetSpecAndEstimate(c.fine, c.specification, &options, nullptr, &sample);
        EXPECT_EQ(ErrorCode(), c.code);
        EXPECT_STREQ(CurrentError().subject.c_str(), c.subject);
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail);
    }
    ClearError();
    // A Poisson model of a constant alone has nothing to test; nor has the
    // negative binomial, whose LR statistic is against the constant-only
    // negative binomial model.
    for (int fine : {kMethodCountPoisson, kMethodCountNegativeBinomial}) {
        Equation eq;
        Estimate(eq, fine, "yc c", {});
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_TRUE(IsMissing(eq.estimates->statistics.GetStat(103))) << fine;
        EXPECT_TRUE(IsMissing(eq.estimates->statistics.GetStat(101))) << fine;
    }
    // Ordered: the constant is dropped and the limits are labelled by the
    // category above them.
    Equation ordered;
    Estimate(ordered, kMethodOrderedProbit, "yo c x1 x2", {});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(ordered.estimates->coefficients.size(), 4u);
    ASSERT_TRUE(ordered.trailingLabelText);
    EXPECT_EQ(*ordered.trailingLabelText, "LIMIT_2:C(3) LIMIT_3:C(4) ");
    EXPECT_EQ(*ordered.labelText, "X1 X2 ");
}

// The nested fits that give the starting values run on the estimation
// rows with their own settings: a run limited to two iterations reports
// two, over the rows of its own sample, and coefficients past the model's
// own stay as they were.
TEST_F(ChoiceTest, StartingValuesLeaveTheOuterRunAlone) {
    auto* coefficients = dynamic_cast<nvMatrix*>(Page()->FindObject("C", 0, false));
    ASSERT_NE(coefficients, nullptr);
    coefficients->Data()[7] = 42.0;
    for (int fine : {kMethodOrderedLogit, kMethodCountNegativeBinomial}) {
        SCOPED_TRACE(fine);
        Equation eq;
        Estimate(eq, fine, fine == kMethodOrderedLogit ? "yo x1 x2" : "yc c x1 x2", {"M=2"}, "11 60");
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_EQ(eq.estimates->statistics.GetStat(16), 50.0);
        EXPECT_EQ(eq.estimates->Note(1), "Included observations: 50");
        bool two = false;
        for (int line = EqEstimates::kFirstNote; line < eq.estimates->NoteCount(); ++line)
            two = two || eq.estimates->Note(line) == "Convergence not achieved after 2 iterations";
        EXPECT_TRUE(two);
        EXPECT_EQ(coefficients->Data()[7], 42.0);
        EXPECT_EQ(eq.sampleText, "11 60");
    }
}

// The generalized residual of the ordered model is the derivative of the
// observation's log likelihood in its index, as R differentiates it:
//   m <- polr(factor(yo)~x1+x2, method="probit", Hess=TRUE); z <- c(-Inf,
//   m$zeta, Inf); j <- as.integer(factor(yo)); lp <- function(e)
//   log(pnorm(z[j+1]-e) - pnorm(z[j]-e)); (lp(m$lp+1e-6) -
//   lp(m$lp-1e-6))/2e-6
// so it is negative in the bottom category and positive in the top one.
TEST_F(ChoiceTest, OrderedGeneralizedResidualIsTheIndexDerivative) {
    Equation eq;
    Estimate(eq, kMethodOrderedProbit, "yo x1 x2", {"C=1e-12"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EqHandler handler(eq);
    std::vector<double> residuals;
    ASSERT_TRUE(handler.ComputeChoiceResiduals(residuals, 0));
    const double expected[6] = {-0.538121303406, -1.20891322508, -0.133962058217,
                                1.68379748033,  0.12611108835,  0.480930087643};
    for (int t = 0; t < 6; ++t) EXPECT_NEAR(residuals[static_cast<size_t>(t)], expected[t], 1e-6) << t;
}

// Gradient rows: the scores of each index model sum to zero at the
// estimates, and each row's score is the difference quotient of that
// observation's log likelihood (the logit score of observation 1 is
// (y - p) x, p = plogis(x'b) at glm's estimates).
TEST_F(ChoiceTest, GradientRowsOfTheIndexModels) {
    for (int fine : {kMethodLogit, kMethodCountNegativeBinomial, kMethodOrderedExtreme}) {
        SCOPED_TRACE(fine);
        Equation eq;
        Estimate(eq, fine, fine == kMethodLogit ? "yb c x1 x2" : fine == kMethodOrderedExtreme ? "yo x1 x2" : "yc c x1 x2",
                 {"C=1e-12"});
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        EqHandler handler(eq);
        std::vector<std::vector<double>> columns;
        ASSERT_TRUE(handler.MethodGradientColumns(columns));
        ASSERT_EQ(columns.size(), eq.estimates->coefficients.size());
        for (const std::vector<double>& column : columns) {
            double sum = 0.0;
            for (double v : column) sum += v;
            EXPECT_NEAR(sum, 0.0, 1e-6);
        }
        if (fine == kMethodLogit) {
            const double u = 0.451146999318971 + 0.76562356783349 * -0.75 - 1.38883274312667 * 1.551;
            const double p = 1 / (1 + std::exp(-u));
            EXPECT_NEAR(columns[1][0], (0 - p) * -0.75, 1e-8);
        }
    }
}

// The Hosmer-Lemeshow and Andrews statistics of the logit fit over ten
// balanced cells of the predicted risk, written out in numpy (cells of
// the stable sort of p, HL = sum (O1 - E1)^2 / ((E0/n) E1), Andrews =
// s' pinv(Z'Z) s with Z the cell columns y - p and the scores g x):
// 8.848897553965477 and 19.889527976258037.
TEST_F(ChoiceTest, GoodnessOfFitStatistics) {
    Equation eq;
    Estimate(eq, kMethodLogit, "yb c x1 x2", {"C=1e-12"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<Table> table(ShowGoodnessOfFit(eq, {"H"}));
    ASSERT_TRUE(table) << ErrorCode();
    std::unique_ptr<TextObject> text(table->ToText(-1, -1, -1, -1, 0));
    const std::string out = text->Text();
    EXPECT_NE(out.find("8.8489"), std::string::npos) << out;
    EXPECT_NE(out.find("Prob. Chi-Sq(8)"), std::string::npos) << out;
    EXPECT_NE(out.find("19.8895"), std::string::npos) << out;
    EXPECT_NE(out.find("Prob. Chi-Sq(10)"), std::string::npos) << out;
}

// Ties kept in one cell ("U"): the twelve lowest risks share one value, so
// the first cell takes the second's six observations too and the second
// stays empty. Nine rows are left; the H-L statistic has 9 - 2 degrees of
// freedom and the Andrews statistic one per cell asked for.
TEST_F(ChoiceTest, GoodnessOfFitWithAnEmptyCell) {
    std::vector<double> x(60);
    for (int i = 0; i < 60; ++i) x[static_cast<size_t>(i)] = kChoiceData[i][0];
    std::vector<double> sorted = x;
    std::sort(sorted.begin(), sorted.end());
    for (double& v : x)
        if (v <= sorted[11]) v = sorted[0];
    AddSeries("XT", x);
    Equation eq;
    Estimate(eq, kMethodLogit, "yb c xt", {});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<Table> table(ShowGoodnessOfFit(eq, {"H", "U"}));
    ASSERT_TRUE(table) << ErrorCode();
    std::unique_ptr<TextObject> text(table->ToText(-1, -1, -1, -1, 0));
    const std::string out = text->Text();
    EXPECT_NE(out.find("Prob. Chi-Sq(7)"), std::string::npos) << out;
    EXPECT_NE(out.find("Prob. Chi-Sq(10)"), std::string::npos) << out;
    EXPECT_EQ(out.find("(randomize ties)"), std::string::npos) << out;
    int rows = 0;
    for (size_t at = out.find('\n'); at != std::string::npos; at = out.find('\n', at + 1)) {
        const size_t start = at + 1;
        const size_t first = out.find_first_not_of(' ', start);
        if (first != std::string::npos && std::isdigit(static_cast<unsigned char>(out[first]))) ++rows;
    }
    EXPECT_EQ(rows, 9) << out;
}

}  // namespace

namespace {

// The gradient rows of the other likelihood and least-squares methods: at
// tightly converged estimates the contributions of every coefficient sum
// to zero (the first-order conditions of the fit), and they sit on the
// estimation rows only.
class MethodGradientTest : public EquationTest {
protected:
    void SetUp() override {
        ClearError();
        StartData();
        StartWorkfile();
        CreateUndatedPage(nullptr, kGarchObservations, nullptr, nullptr);
        auto* y = new series("Y", 1, 1, kSeriesStored);
        auto* x = new series("X", 1, 1, kSeriesStored);
        for (int i = 0; i < kGarchObservations; ++i) {
            y->SetValue(i, kGarchData[i]);
            x->SetValue(i, std::sin(0.1 * i));
        }
        Page()->AddObject(y);
        Page()->AddObject(x);
        ASSERT_FALSE(ErrorPending());
    }
};

TEST_F(MethodGradientTest, ArmaAndArchRowsSumToZeroAtTheEstimates) {
    const struct {
        const char* what;
        int fine;
        const char* specification;
        std::vector<const char*> options;
        int firstRow;
    } cases[] = {
        {"ARMA", kMethodLS, "Y C X AR(1) MA(1)", {"C=1e-12"}, 1},
        {"GARCH", kMethodArchNormal, "Y C", {"1", "1", "BACKCAST=1", "C=1e-10"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Equation eq;
        EquationOptions options;
        for (size_t i = 0; i < c.options.size(); ++i) options.items[i] = c.options[i];
        const std::string sample("1 600");
        eq.SetSpecAndEstimate(c.fine, c.specification, &options, nullptr, &sample);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        EqHandler handler(eq);
        std::vector<std::vector<double>> columns;
        ASSERT_TRUE(handler.MethodGradientColumns(columns)) << ErrorCode();
        ASSERT_EQ(columns.size(), eq.estimates->coefficients.size());
        for (const std::vector<double>& column : columns) {
            double sum = 0.0, scale = 0.0;
            for (double v : column)
                if (!IsMissing(v)) sum += v, scale += std::fabs(v);
            EXPECT_LT(std::fabs(sum), 1e-5 * scale);
            EXPECT_TRUE(IsMissing(column[static_cast<size_t>(c.firstRow) - (c.firstRow ? 1 : 0)]) || c.firstRow == 0);
            EXPECT_FALSE(IsMissing(column[static_cast<size_t>(c.firstRow)]));
        }
    }
}

}  // namespace
