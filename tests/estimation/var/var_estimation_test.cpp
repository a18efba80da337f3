// VAR estimation on macrodata against statsmodels and gretl, the edge
// cases of the specification and the rollback of a failed re-estimation.
#include <cmath>
#include <memory>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/text_object.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"
#include "estimation/var/var_estimation.h"
#include "estimation/var/var_lags.h"
#include "var_fixture.h"

namespace {

// /usr/bin/python3: from statsmodels.tsa.api import VAR; r = VAR(x).fit(2)
// with x as in macro_data.h; rows are r.params[[1,4,2,5,3,6,0]].T (our
// order Y1(-1) Y1(-2) Y2(-1) Y2(-2) Y3(-1) Y3(-2) C), r.stderr likewise and
// r.sigma_u.
constexpr double kCoefficients[3][7] = {
    {-0.27943473587295409, 0.0082210849126135993, 0.67501575174846984, 0.29045762812919418, 0.033219450793933424, -0.0073209075324325596, 0.15269723529157206},
    {-0.10046797808196725, -0.12317392770604092, 0.26863955252264698, 0.23249943591731573, 0.025738726522192008, 0.02350376104097952, 0.54596030484024638},
    {-1.9709736737957129, 0.38078584923777836, 4.4141623269902368, 0.80028091752856956, 0.22547895322388906, -0.12407906157667697, -2.3902520885278293},
};
constexpr double kStandardErrors[3][7] = {
    {0.16966266708497424, 0.17352233516354931, 0.13128502534984079, 0.14590394087772671, 0.026193871258045377, 0.025786053671566712, 0.11190205021849267},
    {0.14692411307869083, 0.15026650017519189, 0.11368992508162143, 0.12634958224138537, 0.02268331253308797, 0.022330151532964939, 0.096904697789554101},
    {0.88889239130668984, 0.90911386752748025, 0.6878252130006417, 0.7644162686828252, 0.13723427351570602, 0.13509764584215669, 0.58627441569699612},
};
constexpr double kSigma[3][3] = {
    {0.5711364814694283, 0.29839495044781894, 2.2463746739070052},
    {0.29839495044781894, 0.42830532863893878, 0.34191732401939584},
    {2.2463746739070052, 0.34191732401939584, 15.677098954746247},
};

void ExpectRelative(double actual, double expected, double tolerance, const char* what) {
    EXPECT_NEAR(actual, expected, tolerance * std::max(1.0, std::fabs(expected))) << what;
}

TEST_F(VarTest, TwoLagsMatchStatsmodels) {
    auto var = Estimated("1 2 y1 y2 y3 @ c");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_TRUE(var->estimated);
    EXPECT_EQ(var->nobs, 200);
    EXPECT_EQ(var->regressorNames, "Y1(-1) Y1(-2) Y2(-1) Y2(-2) Y3(-1) Y3(-2) C");
    for (int e = 0; e < 3; ++e) {
        for (int j = 0; j < 7; ++j) {
            ExpectRelative(var->coefficients(e, j), kCoefficients[e][j], 1e-10, "coefficient");
            ExpectRelative(var->standardErrors(e, j), kStandardErrors[e][j], 1e-10, "standard error");
        }
        for (int f = 0; f < 3; ++f) ExpectRelative(var->residualCovariance(e, f), kSigma[e][f], 1e-10, "sigma_u");
    }
    // gretl 2022c: var 2 y1 y2 y3 prints log-likelihood -800.53129,
    // determinant 0.60150627 (the maximum-likelihood covariance), AIC
    // 8.2153 and BIC 8.5616; statsmodels r.llf = -800.53128754853590 and
    // r.aic + 3 (1 + log(2 pi)) = 8.2153128754853610.
    ExpectRelative(Member(*var, "@LOGL"), -800.5312875485359, 1e-10, "log L");
    ExpectRelative(Member(*var, "@AIC"), 8.215312875485361, 1e-10, "AIC");
    EXPECT_NEAR(Member(*var, "@SC"), 8.56164, 5e-6);
    EXPECT_NEAR(Member(*var, "@DETRESID") * std::pow(193.0 / 200.0, 3), 0.6015062675572276, 1e-12);
}

// The errors and forms of the specification, one row each; the text is
// the argument text of LS (EC for the rank row).
TEST_F(VarTest, SpecificationEdgeCases) {
    std::string thirtyOne = "1 1";
    for (int i = 0; i < 31; ++i) thirtyOne += " y1";
    const struct {
        std::string arguments;
        int kind;
        int error;
    } cases[] = {
        {thirtyOne, 0, 1114},
        {"2 1 y1 y2", 0, 28},
        {"1 2 3 y1 y2", 0, 28},
        {"1 2 2 3 y1 y2", 0, 28},
        {"0 0 y1 y2 @ c", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        ClearError();
        auto var = Estimated(c.arguments.c_str(), {}, c.kind);
        EXPECT_EQ(ErrorCode(), c.error);
        EXPECT_EQ(var->estimated, c.error == 0 ? 1 : 0);
    }
    ClearError();
    // No endogenous series (the command, in a program, stops earlier on
    // the same error).
    VAR none;
    none.SetSpec("", "1 2", 0, nullptr, 0, 1, nullptr);
    none.Estimate();
    EXPECT_EQ(ErrorCode(), 78);
    ClearError();
    // k = T: 22 coefficients on 22 observations.
    auto tight = std::make_unique<VAR>();
    tight->SetSpec("y1 y2 y3", "1 7", 0, nullptr, 0, 1, nullptr);
    tight->exogenousText = "c";
    tight->sampleText = "181 202";
    tight->Estimate();
    EXPECT_EQ(ErrorCode(), 29);
    EXPECT_STREQ(CurrentError().detail.c_str(), "to estimate 22 coefficients per equation in VAR.");
    ClearError();
    // "1 2 4 4" gives the lags 1, 2 and 4; a final "@" no constant.
    auto gaps = Estimated("1 2 4 4 y1 y2 @");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(gaps->regressorNames, "Y1(-1) Y1(-2) Y1(-4) Y2(-1) Y2(-2) Y2(-4)");
    EXPECT_EQ(gaps->totalLagCount, 3);
    EXPECT_EQ(gaps->maximumLag, 4);
    // The cointegrating rank is held to 1 <= r < 3 by the command too: EC(5)
    // with three series is refused before anything is estimated.
    auto vec = Estimated("1 2 y1 y2 y3", {"5"}, 1);
    EXPECT_EQ(ErrorCode(), 92);
    EXPECT_FALSE(vec->estimated);
    ClearError();
}

TEST_F(VarTest, VecOptionsSetRankAndTrend) {
    const struct {
        std::initializer_list<const char*> options;
        int rank;
        int trend;
    } cases[] = {
        {{"0"}, 1, 0},
        {{"B", "2"}, 2, 4},
        {{"C"}, 1, 0},
        {{"E"}, 1, 2},
    };
    for (const auto& c : cases) {
        VAR var;
        OptionList list;
        for (const char* option : c.options) list.Add(option);
        int trend = 0, rank = 1;
        std::string exogenous = "C TREND";
        var.ParseEstimationOptions(&trend, &rank, &list, &exogenous);
        EXPECT_EQ(rank, c.rank);
        EXPECT_EQ(trend, c.trend);
    }
    VAR var;
    OptionList noConstant;
    noConstant.Add("NOCONST");
    int trend = 0, rank = 1;
    std::string exogenous = "C TREND";
    var.ParseEstimationOptions(&trend, &rank, &noConstant, &exogenous);
    EXPECT_EQ(exogenous, "TREND");
}

TEST_F(VarTest, AFailedReestimationLeavesTheEstimatesAlone) {
    auto var = Estimated("1 2 y1 y2 y3 @ c");
    ASSERT_FALSE(ErrorPending());
    const double logL = Member(*var, "@LOGL");
    const std::vector<double> coefficients = var->coefficients.values;
    OptionList none;
    var->EstimateByProc(0, "1 2 3 y1", &none);
    EXPECT_EQ(ErrorCode(), 28);
    ClearError();
    EXPECT_TRUE(var->estimated);
    EXPECT_EQ(var->coefficients.values, coefficients);
    EXPECT_EQ(Member(*var, "@LOGL"), logL);
    EXPECT_EQ(var->lagText, "1 2");
    // A failure inside the estimation (a series that does not exist) is put
    // back the same way.
    var->EstimateByProc(0, "1 1 y1 nothere", &none);
    EXPECT_TRUE(ErrorPending());
    ClearError();
    EXPECT_EQ(var->coefficients.values, coefficients);
    EXPECT_EQ(var->endogenousText, "y1 y2 y3");
}

// The members' errors and values, one row each.
TEST_F(VarTest, MembersAnswerOrRefuse) {
    auto var = Estimated("1 2 y1 y2 y3 @ c");
    ASSERT_FALSE(ErrorPending());
    const struct {
        const char* member;
        int error;
    } refusals[] = {
        {"@NEQN(1)", 638}, {"@R2", 804}, {"@R2(0)", 804}, {"@R2(4)", 804}, {"A(1,1)", 800}, {"B(1,1)", 800},
        {"C(4,1)", 33},    {"C(1,8)", 33}, {"@NOSUCH", 105}, {"@COINTVEC", 635}, {"@SVARAMAT", 635},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.member);
        std::unique_ptr<object> value(var->GetDataMember(c.member));
        EXPECT_EQ(value, nullptr);
        EXPECT_EQ(ErrorCode(), c.error);
        ClearError();
    }
    // gretl: R-squared of the y1 equation 0.273907, S.E. 0.755736, SSR
    // 110.2293, F(6, 193) 12.13437, mean 0.771690, S.D. 0.873426.
    EXPECT_NEAR(Member(*var, "@R2(1)"), 0.273907, 5e-7);
    EXPECT_NEAR(Member(*var, "@SE(1)"), 0.755736, 5e-7);
    EXPECT_NEAR(Member(*var, "@SSR(1)"), 110.2293, 5e-5);
    EXPECT_NEAR(Member(*var, "@F(1)"), 12.13437, 5e-6);
    EXPECT_NEAR(Member(*var, "@MEANDEP(1)"), 0.771690, 5e-7);
    EXPECT_NEAR(Member(*var, "@SDDEP(1)"), 0.873426, 5e-7);
    EXPECT_EQ(Member(*var, "@NEQN"), 3);
    EXPECT_EQ(Member(*var, "@NCOEF"), 21);
    EXPECT_EQ(Member(*var, "@TOTALOBS"), 600);
    EXPECT_EQ(Member(*var, "C(1,7)"), var->coefficients(0, 6));
    EXPECT_EQ(Member(*var, "@SVARCVGTYPE"), 4);

    // An exact fit (EXACT = 1 + EXACT(-1)): SSR below 1e-22 has no
    // likelihood.
    series* exact = new series("EXACT", 1, 1, kSeriesStored);
    for (int i = 0; i < kMacroRows; ++i) exact->SetValue(i, i);
    Page()->AddObject(exact);
    auto constant = Estimated("1 1 exact y1 @ c");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_TRUE(IsNA(Member(*constant, "@EQLOGL(1)")));
    EXPECT_TRUE(IsNA(Member(*constant, "@EQAIC(1)")));
    EXPECT_FALSE(IsNA(Member(*constant, "@EQLOGL(2)")));
}

TEST_F(VarTest, SpecificationTextStartsWithTheMinusOfANegativeCoefficient) {
    series* y = new series("Y", 1, 1, kSeriesStored);
    for (int i = 0; i < kMacroRows; ++i) y->SetValue(i, i % 2 == 0 ? 1.0 : -1.0 + 0.001 * i);
    Page()->AddObject(y);
    auto var = Estimated("1 1 y @ c");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_LT(var->coefficients(0, 0), 0);
    const std::vector<std::string> lines = var->SubstitutedEquations(false);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("Y = ", 0), 0u);
    EXPECT_EQ(lines[0].substr(4, 3), " - ");
    EXPECT_NE(lines[0].find("*Y(-1)"), std::string::npos);
}

TEST_F(VarTest, NestedWorkAreasKeepTheirOwnSamples) {
    VAR outer, inner;
    outer.SetSpec("y1 y2", "1 1", 0, nullptr, 0, 1, nullptr);
    outer.sampleText = "10 150";
    inner.SetSpec("y1 y3", "1 1", 0, nullptr, 0, 1, nullptr);
    inner.sampleText = "20 120";
    {
        VAREstimationWork outerArea(outer);
        EXPECT_EQ(EstimationSampleText(), "10 150");
        {
            VAREstimationWork innerArea(inner);
            EXPECT_EQ(EstimationSampleText(), "20 120");
        }
        EXPECT_EQ(EstimationSampleText(), "10 150");
        // An estimation of the inner VAR while the outer area lives ends
        // with the outer sample in place.
        inner.Estimate();
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_EQ(EstimationSampleText(), "10 150");
        EXPECT_EQ(inner.nobs, 101);
    }
    EXPECT_EQ(EstimationSampleText(), "");
}

TEST(VarWorkCost, LargeSystemsDoNotOverflow) {
    // m = 30, 12 lags, a constant and T = 10^5: k = 361 regressors, and
    // X'X alone costs 10^5 x 361 x 362 / 2 = 6.5341e9 operations.
    const size_t t = 100000, k = 361;
    const size_t expected = t * k * (k + 1) / 2 + 2 * (k * k * k / 3) + 2 * t * k * 30 + t * 30 * 31 / 2;
    EXPECT_EQ(VARWorkCost(30, 12, 1, t), expected);
    EXPECT_EQ(expected, size_t{6534100000} + size_t{31363920} + size_t{2166000000} + size_t{46500000});
}

}  // namespace
