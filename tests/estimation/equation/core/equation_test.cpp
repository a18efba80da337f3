// The equation object estimated over a page: list specifications read once
// into their terms, the parsed texts and coefficient items, weights and
// instruments, the errors of a run, re-estimation, duplication and copies.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_handler.h"
#include "estimation/equation/core/list_specification.h"
#include "data/lists/list_item_parts.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_objects.h"
#include "expr/expr_startup.h"
#include "../equation_fixture.h"

namespace {

EquationOptions Options(std::initializer_list<const char*> items) {
    EquationOptions options;
    int i = 0;
    for (const char* item : items) options.items[i++] = item;
    return options;
}

void Estimate(Equation& eq, int fine, const char* spec, EquationOptions options = {},
              const char* instruments = nullptr, const char* sampleText = "1 40") {
    const std::string spec_(spec), sample_(sampleText), inst_(instruments ? instruments : "");
    eq.SetSpecAndEstimate(fine, spec_, &options, instruments ? &inst_ : nullptr, &sample_);
}

// lm(y ~ x), AER::ivreg(y ~ x | z), lm(y ~ x, weights = (wt/mean(wt))^2):
// Rscript /tmp/eqref/ref.R. The lagged regressor (read in place at its
// shift) and the sample with a gap (gathered) by numpy 1.24 from
// equation_data.h: b = solve(X'X, X'y), se = sqrt(e'e/(n-2) inv(X'X)[1,1])
// for y[1:] on (1, x[:-1]), and for the rows other than row 20.
TEST_F(EquationTest, EstimatesListSpecificationsFromThePage) {
    const struct {
        int fine;
        const char* spec;
        std::initializer_list<const char*> options;
        const char* instruments;
        const char* sample;
        double slope, slopeSe;
    } cases[] = {
        {1, "Y C X", {}, nullptr, "1 40", 0.79490756453504585, 0.12018655214136549},
        {1, "y c x", {"H"}, nullptr, "1 40", 0.79490756453504585, 0.16202178922366831},
        {1, "Y C X", {"N"}, nullptr, "1 40", 0.79490756453504585, 0.13625152119808603},
        {1, "Y C X", {"W=WT"}, nullptr, "1 40", 0.81041277941346634, 0.11366795502575595},
        {2, "Y C X", {}, "Z", "1 40", 0.91933212759325844, 0.1842212966229981},
        {1, "Y C X(-1)", {}, nullptr, "1 40", -0.13037333236859189, 0.17524258443448307},
        {1, "Y C X", {}, nullptr, "1 20 22 40", 0.79464652709062222, 0.11918085582674866},
    };
    for (const auto& c : cases) {
        Equation eq;
        Estimate(eq, c.fine, c.spec, Options(c.options), c.instruments, c.sample);
        ASSERT_FALSE(ErrorPending()) << c.spec << " " << ErrorCode();
        ASSERT_TRUE(eq.estimated);
        const double slope = eq.estimates->coefficients[1], slopeSe = std::sqrt(eq.estimates->covariance(1, 1));
        EXPECT_NEAR(slope, c.slope, 1e-10 * std::fabs(c.slope)) << c.spec << " " << c.sample;
        EXPECT_NEAR(slopeSe, c.slopeSe, 1e-10 * c.slopeSe) << c.spec << " " << c.sample;
        EXPECT_EQ(eq.estimates->Owner(), &eq);
    }
}

TEST_F(EquationTest, ListSpecificationWritesItsTexts) {
    Equation eq;
    Estimate(eq, 1, "Y C X");
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(*eq.coefficientListText, "C(1) C(2) ");
    EXPECT_EQ(*eq.labelText, "C X ");
    EXPECT_EQ(eq.EstimationEquationText(), "Y = C(1) + C(2)*X");
    EXPECT_EQ(*eq.dependentText, "Y");
    EXPECT_EQ(eq.estimates->Note(0), "Sample: 1 40");
    EXPECT_EQ(eq.estimates->Note(1), "Included observations: 40");
}

// The specification is read into its terms once for its text: a later
// estimation, a view's handler and a copy take the same terms, and a new
// text is read again, for that equation alone.
TEST_F(EquationTest, TheSpecificationIsReadOnceForItsText) {
    Equation eq;
    Estimate(eq, 1, "Y C X(-1) PDL(Z,2,1)");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const std::shared_ptr<const ListSpecification> read = eq.SpecificationTerms();
    ASSERT_EQ(read->terms.size(), 4u);
    EXPECT_EQ(read->terms[2].item.name, "X");
    EXPECT_EQ(read->terms[2].item.arguments, std::vector<std::string>{"-1"});
    EXPECT_EQ(read->terms[3].head, "PDL");
    EXPECT_EQ(read->terms[3].arguments, (std::vector<std::string>{"Z", "2", "1"}));
    eq.Estimate();
    { EqHandler view(eq); }
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(eq.SpecificationTerms(), read);
    Equation copy;
    eq.CopyInto(copy);
    EXPECT_EQ(copy.SpecificationTerms(), read);
    Estimate(copy, 1, "Y C Z");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(*copy.labelText, "C Z ");
    EXPECT_EQ(copy.SpecificationTerms()->terms.size(), 3u);
    EXPECT_EQ(eq.SpecificationTerms(), read);
}

// A word that cannot be read ends the terms, and its error comes where
// reading word by word finds it: after an error of a word before it, for
// every estimation of the text.
TEST_F(EquationTest, AWordThatCannotBeReadFailsAfterTheWordsBeforeIt) {
    const struct {
        int fine;
        const char* spec;
        const char* instruments;
        int code;
    } cases[] = {
        {1, "Y C X X(-1", nullptr, kErrorUnmatchedParenthesis},
        {1, "Y C NOSUCH X(-1", nullptr, kErrorNotDefined},
        {1, "Y C X F(1,2,3,4,5,6,7,8,9)", nullptr, kErrorTooManyArguments},
        {1, "Y C NOSUCH F(1,2,3,4,5,6,7,8,9)", nullptr, kErrorNotDefined},
        {2, "Y C X", "Z W(-1", kErrorUnmatchedParenthesis},
        {2, "Y C X", "Z NOSUCH W(-1", kErrorNotDefined},
    };
    for (const auto& c : cases) {
        Equation eq;
        for (int pass = 0; pass < 2; ++pass) {
            ClearError();
            Estimate(eq, c.fine, c.spec, {}, c.instruments);
            EXPECT_EQ(ErrorCode(), c.code) << c.spec << " @ " << (c.instruments ? c.instruments : "") << " pass " << pass;
            EXPECT_FALSE(eq.estimated) << c.spec;
        }
    }
    ClearError();
}

// The coefficient list's items come with its text; a text set alone, as a
// record sets it, is read for the items that the coefficient objects are
// written through.
TEST_F(EquationTest, CoefficientItemsFollowTheirText) {
    Equation eq;
    Estimate(eq, 1, "Y C X");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const ListItemWords& items = eq.CoefficientItems();
    ASSERT_EQ(items.items.size(), 2u);
    EXPECT_EQ(items.items[1].item, "C(2)");
    EXPECT_EQ(items.text, *eq.coefficientListText);
    eq.coefficientListText = std::make_unique<std::string>("C(2) C(1) ");
    eq.UpdateCoefs();
    auto* c = dynamic_cast<coefficient*>(Page()->FindObject("C", 0, false));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Data()[1], eq.estimates->coefficients[0]);
    EXPECT_EQ(c->Data()[0], eq.estimates->coefficients[1]);
}

// PDL(X,3,2): regressors C, PDL01..PDL03 (over observations 4..40); the
// labels end with "@ " and the lagged names.
TEST_F(EquationTest, PolynomialLagTermsExpand) {
    Equation eq;
    Estimate(eq, 1, "Y C PDL(X,3,2)");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(*eq.labelText, "C PDL01 PDL02 PDL03 @ X X(-1) X(-2) X(-3) ");
    EXPECT_EQ(*eq.coefficientListText, "C(1) C(2) C(3) C(4) C(5) C(6) C(7) C(8) ");
    EXPECT_EQ(eq.estimates->coefficients.size(), 8u);
    EXPECT_EQ(eq.estimates->lagDistribution.size(), 6u);
    EXPECT_EQ(eq.estimates->Note(0), "Sample (adjusted): 4 40");
    EXPECT_EQ(eq.estimates->Note(1), "Included observations: 37 after adjustments");
    EXPECT_EQ(eq.ForecastingEquationText(),
              "Y = C(1) + C(2)*PDL01 + C(3)*PDL02 + C(4)*PDL03 + C(5)*X + C(6)*X(-1) + C(7)*X(-2) + C(8)*X(-3)");
}

TEST_F(EquationTest, RunErrors) {
    const struct {
        int fine;
        const char* spec;
        std::initializer_list<const char*> options;
        const char* instruments;
        int code;
    } cases[] = {
        {1, "Y", {}, nullptr, kErrorNoCoefficients},
        {11, "Y C X AR(1)", {}, nullptr, kErrorArmaNotInProcedure},
        {1, "Y C X", {"N", "W=WT"}, nullptr, kErrorNeweyWestWithWeights},
        {2, "Y C X", {}, nullptr, kErrorIncompleteSpecification},
        {1, "Y C X AR(0)", {}, nullptr, kErrorNonPositiveArmaTerm},
        {2, "Y C X", {}, "Z AR(1)", kErrorArmaNotAllowed},
        {1, "Y C PDL(X,0,2)", {}, nullptr, kErrorIncompletePdl},
        {1, "Y C NOSUCH", {}, nullptr, kErrorNotDefined},
        // A binary model leaves out the values other than 0 and 1, which
        // leaves nothing of Y.
        {3, "Y C X", {}, nullptr, kErrorInsufficientObservations},
        {15, "Y C X", {}, nullptr, kErrorInsufficientObservations},
        {15, "Y C X AR(1)", {}, nullptr, kErrorArmaNotAllowed},
        {1, "Y C X X", {}, nullptr, kErrorNearSingular},
    };
    for (const auto& c : cases) {
        ClearError();
        Equation eq;
        Estimate(eq, c.fine, c.spec, Options(c.options), c.instruments);
        EXPECT_EQ(ErrorCode(), c.code) << c.spec;
        EXPECT_FALSE(eq.estimated) << c.spec;
        EXPECT_EQ(eq.estimates, nullptr) << c.spec;
    }
    ClearError();
}

// Lag terms among the instruments. PDL(Z,2,1) instruments with
// z + z(-1) + z(-2) and z(-2) - z; two-stage least squares by hand in R on
// the data of equation_data.h (d):
//   L <- function(v, k) c(rep(NA, k), head(v, -k)); z <- d$z; k <- 3:40
//   Z <- cbind(1, z + L(z,1) + L(z,2), L(z,2) - z)[k, ]; X <- cbind(1, d$x[k])
//   P <- Z %*% solve(crossprod(Z), t(Z)); A <- t(X) %*% P %*% X
//   b <- solve(A, t(X) %*% P %*% d$y[k]); e <- d$y[k] - X %*% b
//   sqrt(diag(sum(e^2) / 36 * solve(A)))
// PDL(*) takes the regressors' own lag variables, so the estimates are
// those of least squares.
TEST_F(EquationTest, LagTermsAmongInstruments) {
    Equation iv;
    Estimate(iv, 2, "Y C X", {}, "C PDL(Z,2,1)");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_NEAR(iv.estimates->coefficients[1], 1.04813369965622605, 1e-10);
    EXPECT_NEAR(std::sqrt(iv.estimates->covariance(1, 1)), 0.31687757111023379, 1e-10);

    Equation ls, star;
    Estimate(ls, 1, "Y C PDL(X,4,2)");
    Estimate(star, 2, "Y C PDL(X,4,2)", {}, "C PDL(*)");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(star.estimates->coefficients[static_cast<size_t>(j)], ls.estimates->coefficients[static_cast<size_t>(j)],
                    1e-10)
            << j;
}

// After a linear estimation the options keep what applies: the derivative
// option goes, the covariance option stays in front.
TEST_F(EquationTest, LinearEstimationDropsTheDerivativeOption) {
    Equation eq;
    Estimate(eq, 1, "Y C X", Options({"DERIV=AA", "H"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(eq.options.items[0], "H");
    EXPECT_EQ(eq.options.items[1], "");
}

// Method 11, a list specification for least squares, estimates as least
// squares (the numbers of lm(y ~ x)).
TEST_F(EquationTest, ListMethodEstimatesAsLeastSquares) {
    Equation eq;
    Estimate(eq, 11, "Y C X");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(eq.fineMethod, 1);
    EXPECT_EQ(eq.coarseMethod, 1);
    EXPECT_NEAR(eq.estimates->coefficients[1], 0.79490756453504585, 1e-10);
}

TEST_F(EquationTest, WeightErrorsAndScale) {
    for (int i = 0; i < 40; ++i) SetValue("WT", i, i % 2 ? 1.0 : -1.0);
    Equation eq;
    Estimate(eq, 1, "Y C X", Options({"W=WT"}));
    EXPECT_EQ(ErrorCode(), kErrorWeightMeanZero);
    ClearError();
    // A SCALE item replaces the mean: the weighted fit's coefficients do not
    // depend on the scale, the weighted SSR does (by 1 / scale^2 against a
    // scale of 1).
    for (int i = 0; i < 40; ++i) SetValue("WT", i, kEquationData[i][3]);
    Equation one, two;
    Estimate(one, 1, "Y C X", Options({"W=WT", "SCALE=1"}));
    Estimate(two, 1, "Y C X", Options({"W=WT", "SCALE=2"}));
    ASSERT_FALSE(ErrorPending());
    EXPECT_NEAR(two.estimates->coefficients[1], one.estimates->coefficients[1], 1e-12);
    EXPECT_NEAR(two.GetEstimateStat(6, false) * 4, one.GetEstimateStat(6, false), 1e-9);
    EXPECT_EQ(one.estimates->Note(3), "Weighting series: WT");
}

// Residuals go to RESID over the page, NA outside the estimation rows.
TEST_F(EquationTest, ResidualsGoToResid) {
    Equation eq;
    Estimate(eq, 1, "Y C X", {}, nullptr, "5 40");
    ASSERT_FALSE(ErrorPending());
    const double* resid = Page()->resid->Data();
    EXPECT_TRUE(IsMissing(resid[3]));
    const double b0 = eq.estimates->coefficients[0], b1 = eq.estimates->coefficients[1];
    EXPECT_NEAR(resid[10], kEquationData[10][0] - b0 - b1 * kEquationData[10][1], 1e-12);
}

// A failed re-estimation keeps the previous results and reports the error.
TEST_F(EquationTest, FailedReestimationKeepsTheOldResults) {
    Equation eq;
    Estimate(eq, 1, "Y C X");
    ASSERT_TRUE(eq.estimated);
    const double slope = eq.estimates->coefficients[1];
    const std::string bad("Y C X X"), sample("1 40");
    eq.EstimateByProc(1, bad, nullptr, nullptr, &sample);
    EXPECT_EQ(ErrorCode(), kErrorNearSingular);
    ClearError();
    ASSERT_TRUE(eq.estimated);
    EXPECT_EQ(eq.specification, "Y C X");
    EXPECT_EQ(eq.estimates->coefficients[1], slope);
    EXPECT_EQ(eq.estimates->Owner(), &eq);
}

// Duplicate moves the estimates: one owner, which is the equation holding
// them; moving back restores it.
TEST_F(EquationTest, DuplicateHandsTheEstimatesOver) {
    Equation eq;
    Estimate(eq, 1, "Y C X");
    ASSERT_TRUE(eq.estimated);
    EqEstimates* block = eq.estimates.get();
    std::unique_ptr<Equation> parked(eq.Duplicate(nullptr));
    EXPECT_FALSE(eq.estimated);
    EXPECT_EQ(eq.estimates, nullptr);
    EXPECT_EQ(parked->estimates.get(), block);
    EXPECT_EQ(block->Owner(), parked.get());
    EXPECT_EQ(parked->EstimationEquationText(), "Y = C(1) + C(2)*X");
    parked->Duplicate(&eq);
    EXPECT_EQ(eq.estimates.get(), block);
    EXPECT_EQ(block->Owner(), &eq);
    EXPECT_TRUE(eq.estimated);
}

TEST_F(EquationTest, CopyOwnsItsOwnEstimates) {
    Equation eq, copy;
    Estimate(eq, 1, "Y C X");
    eq.CopyInto(copy);
    ASSERT_TRUE(copy.estimated);
    EXPECT_NE(copy.estimates.get(), eq.estimates.get());
    EXPECT_EQ(copy.estimates->Owner(), &copy);
    const double slope = eq.estimates->coefficients[1];
    Estimate(copy, 1, "Y C Z");
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(eq.estimates->coefficients[1], slope);
}

TEST(SubstituteCoefficientsTest, WholeNamesOnlyAndSignPairs) {
    EXPECT_EQ(SubstituteCoefficients("C(1)+C(12)*X+AC(1)", "C(1) ", {}, true), "@COEF(1)+C(12)*X+AC(1)");
    EXPECT_EQ(SubstituteCoefficients("Y = 2 + C(1)*X", "C(1) ", {-0.5}, false), "Y = 2 - 0.5*X");
    EXPECT_EQ(SubstituteCoefficients("Y = 2 +C(1)*X", "C(1) ", {-0.5}, false), "Y = 2 -0.5*X");
}

}  // namespace

namespace {

class FormulaSpecificationTest : public EquationTest {
protected:
    void SetUp() override {
        EquationTest::SetUp();
        StartExpr();
    }
};

// A formula linear in its coefficients estimates as the list does (the
// same numbers as lm(y ~ x)), with its coefficients named as written and
// the formula as its estimation equation; a constant part of the formula
// is taken from the dependent variable (lm(I(y - 2) ~ x) has the slope of
// lm(y ~ x)).
TEST_F(FormulaSpecificationTest, LinearFormulasEstimateByLeastSquares) {
    const char* const specs[] = {"Y = C(1) + C(2)*X", "y = c(2)*x + c(1)", "Y = 2 + C(1) + C(2)*X"};
    for (const char* spec : specs) {
        Equation eq;
        Estimate(eq, 1, spec);
        ASSERT_FALSE(ErrorPending()) << spec << " " << ErrorCode();
        const bool swapped = spec[0] == 'y';
        EXPECT_NEAR(eq.estimates->coefficients[swapped ? 0 : 1], 0.79490756453504585, 1e-10) << spec;
        EXPECT_NEAR(std::sqrt(eq.estimates->covariance(1, 1)), swapped ? 0.65989478118211287 : 0.12018655214136549,
                    1e-9)
            << spec;
        EXPECT_EQ(*eq.coefficientListText, swapped ? "C(2) C(1) " : "C(1) C(2) ") << spec;
        EXPECT_EQ(eq.EstimationEquationText(), spec);
        EXPECT_EQ(eq.labelText, nullptr);
    }
}

// A part of the formula without coefficients is taken from the dependent
// variable for the fit, while the statistics describe the dependent
// variable itself: with d the data of equation_data.h,
//   f <- lm(I(y - x) ~ z, d); e <- resid(f)
//   coef(f)[2]; 1 - sum(e^2) / sum((d$y - mean(d$y))^2); mean(d$y)
TEST_F(FormulaSpecificationTest, StatisticsDescribeTheDependentVariable) {
    Equation eq;
    Estimate(eq, 1, "Y = X + C(1) + C(2)*Z");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_NEAR(eq.estimates->coefficients[1], -0.062256927602255485, 1e-10);
    EXPECT_NEAR(eq.GetEstimateStat(0, false), 0.501924653205992666, 1e-10);
    EXPECT_NEAR(eq.GetEstimateStat(1, false), 6.1113, 1e-12);
}

// Two-stage least squares of a linear formula: the numbers of the list
// specification (AER::ivreg(y ~ x | z), Rscript /tmp/eqref/ref.R).
TEST_F(FormulaSpecificationTest, LinearFormulasEstimateByTwoStageLeastSquares) {
    Equation eq;
    Estimate(eq, 2, "Y = C(1) + C(2)*X", {}, "Z");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_NEAR(eq.estimates->coefficients[1], 0.91933212759325844, 1e-10);
    EXPECT_NEAR(std::sqrt(eq.estimates->covariance(1, 1)), 0.1842212966229981, 1e-10);
}

// A list estimates its own coefficients: a member that refers to
// coefficients is refused by name, among the regressors and the
// instruments; the constant C is no such member.
TEST_F(FormulaSpecificationTest, ListMembersReferringToCoefficientsAreRefused) {
    const struct {
        int fine;
        const char* spec;
        const char* instruments;
    } cases[] = {{1, "Y C X*C(2)", nullptr}, {1, "Y C LOG(X)+C(1)", nullptr}, {2, "Y C X", "Z*C(3)"}};
    for (const auto& c : cases) {
        ClearError();
        Equation eq;
        Estimate(eq, c.fine, c.spec, {}, c.instruments);
        EXPECT_EQ(ErrorCode(), kErrorListHasCoefficients) << c.spec;
        EXPECT_FALSE(eq.estimated) << c.spec;
    }
    ClearError();
    Equation eq;
    Estimate(eq, 1, "Y C LOG(X)");
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
}

TEST_F(FormulaSpecificationTest, FormulasThatCannotBeEstimatedYet) {
    const struct {
        int fine;
        const char* spec;
        int code;
    } cases[] = {
        {6, "Y = C(1)*X^C(2)", kErrorNotSupported},
        {6, "Y = C(1) + C(2)*X", kErrorNotSupported},
        {11, "Y = C(1) + C(2)*X", kErrorNoExplicitEquation},
        {1, "Y = 1 + X", kErrorNoCoefficients},
        {1, "Y = ", kErrorIncompleteSpecification},
        {1, "Y = C(1) + C(2)*NOSUCH", kErrorNotDefined},
    };
    for (const auto& c : cases) {
        ClearError();
        Equation eq;
        Estimate(eq, c.fine, c.spec, {}, c.fine == 6 ? "Z" : nullptr);
        EXPECT_EQ(ErrorCode(), c.code) << c.spec;
        EXPECT_FALSE(eq.estimated) << c.spec;
    }
    ClearError();
}

}  // namespace
