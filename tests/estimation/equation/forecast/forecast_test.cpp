// FORECAST and FIT of least-squares equations on the 200 observations of
// the regression page: point forecasts, their standard errors, the forms of
// the dependent variable, the series outside the forecast sample and the
// errors, against R.
#include <cmath>
#include <memory>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "estimation/equation/forecast/forecast_handler.h"
#include "graph/graph.h"
#include "output/table/cells.h"
#include "output/table/dense_table.h"
#include "../regression_page_fixture.h"

namespace {

class ForecastTest : public RegressionPageTest {
protected:
    void SetSample(const char* text) {
        Page()->pageSample->SetFromText(text, 0, true);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    // The procedure by its code with the words and options given.
    viewObject* Run(Equation& eq, int code, const char* words, std::initializer_list<const char*> letters = {}) {
        OptionList options;
        for (const char* letter : letters) options.Add(letter);
        int procedure = code;
        return eq.RunProc(&procedure, options, vstring(words));
    }
    static double At(const char* name, int observation) { return Series(name)->Value(observation - 1); }
};

void ExpectRelative(double expected, double actual, double tolerance, const std::string& what) {
    EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected)) << what;
}

// R 4: fit <- lm(y ~ x1 + x2 + x3, data = d[1:180, ]); p <- predict(fit,
// d[181:200, ], se.fit = TRUE); p$fit, sqrt(p$se.fit^2 + sigma(fit)^2) and
// sigma(fit), at observations 181, 190 and 200 (statsmodels'
// get_prediction().se_obs gives the same).
TEST_F(ForecastTest, StaticForecastAndStandardErrorsEqualPredict) {
    SetSample("1 180");
    Equation eq;
    Estimate(eq, "Y C X1 X2 X3", nullptr, "1 180");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    SetSample("181 200");
    delete Run(eq, kEquationProcFit, "YF YSE");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    delete Run(eq, kEquationProcFit, "YFN YSEN", {"N", "F=NA"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // forecast::accuracy(p$fit, y[181:200]): RMSE, MAE and MAPE.
    std::unique_ptr<viewObject> view(Run(eq, kEquationProcFit, "YFE", {"E"}));
    auto* evaluation = dynamic_cast<Table*>(view.get());
    ASSERT_TRUE(evaluation) << ErrorCode();
    const double measures[] = {0.32376676086804806, 0.25216818871455121, 68.62394259709225253};
    for (int i = 0; i < 3; ++i) {
        auto* number = dynamic_cast<numCell*>(evaluation->GetCell(1, 5 + i));
        ASSERT_TRUE(number) << i;
        ExpectRelative(measures[i], number->GetValue(), 1e-12, "evaluation row " + std::to_string(5 + i));
    }
    const struct {
        int observation;
        double forecast, se;
    } rows[] = {
        {181, 1.4050371910424753, 0.36353028308101315},
        {190, 1.2481714759616418, 0.36368587805574326},
        {200, 1.3928328269924095, 0.3638866479830159},
    };
    for (const auto& row : rows) {
        const std::string at = " at " + std::to_string(row.observation);
        ExpectRelative(row.forecast, At("YF", row.observation), 1e-12, "YF" + at);
        ExpectRelative(row.se, At("YSE", row.observation), 1e-12, "YSE" + at);
        ExpectRelative(row.forecast, At("YFN", row.observation), 1e-12, "YFN" + at);
        ExpectRelative(0.35922551382094065, At("YSEN", row.observation), 1e-12, "YSEN" + at);
    }
    // Outside the forecast sample the forecast holds the actual values and
    // the S.E. is NA.
    EXPECT_EQ(At("YF", 1), At("Y", 1));
    EXPECT_TRUE(IsMissing(At("YSE", 1)));
    EXPECT_EQ(Series("YF")->LastHistoryLine().c_str(), std::string("Modified: 181 200 // fit(f=actual) yf"));
    EXPECT_EQ(Series("YFN")->LastHistoryLine().c_str(), std::string("Modified: 181 200 // fit(f=na) yfn"));
    EXPECT_TRUE(IsMissing(At("YFN", 1)));
}

// A weighted estimation: the weights are scaled by their mean over the
// estimation rows. wt <- 1 + x3; m <- mean(wt[1:180]); fit <- lm(y ~ x1 + x2
// + x3, d[1:180, ], weights = (wt[1:180]/m)^2); p <- predict(fit, d[181:200, ],
// se.fit = TRUE); sqrt(p$se.fit^2 + sigma(fit)^2/(wt[181:200]/m)^2).
TEST_F(ForecastTest, WeightedStandardErrorsUseTheScaledWeights) {
    auto* weights = new series("WT", 1, 1, kSeriesStored);
    Page()->AddObject(weights);
    for (int i = 0; i < kObservations; ++i) weights->SetValue(i, 1 + Series("X3")->Value(i));
    Equation eq;
    Estimate(eq, "Y C X1 X2 X3", "W=WT", "1 180");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    SetSample("181 200");
    delete Run(eq, kEquationProcFit, "YF YSE");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ExpectRelative(1.4461514130102353, At("YF", 181), 1e-12, "YF");
    ExpectRelative(1.4335284962057109, At("YF", 200), 1e-12, "YF");
    ExpectRelative(0.29699401689304938, At("YSE", 181), 1e-12, "YSE");
    ExpectRelative(0.31372431036659643, At("YSE", 200), 1e-12, "YSE");
}

// dd <- data.frame(yd = yd[2:180], ylag = yd[1:179], x1 = x1[2:180]);
// fd <- lm(yd ~ ylag + x1, dd); b <- coef(fd)
// FORECAST: stats::filter(b[1] + b[3]*x1[181:200], filter = b[2],
//   method = "recursive", init = yd[180])
// FIT: b[1] + b[2]*yd[180:199] + b[3]*x1[181:200]
// S.E. without coefficient uncertainty: sigma(fd)*sqrt(cumsum(c(1,
//   ARMAtoMA(ar = b[2], lag.max = 19)^2)))
TEST_F(ForecastTest, DynamicForecastFollowsTheRecursionAndFitTheActualLags) {
    Equation eq;
    Estimate(eq, "YD C YD(-1) X1", nullptr, "2 180");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    SetSample("181 200");
    delete Run(eq, kEquationProcForecast, "YF YSE", {"N"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    delete Run(eq, kEquationProcFit, "YS");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const struct {
        int observation;
        double dynamic, se, fitted;
    } rows[] = {
        {181, 1.3157734794567379, 0.37225379459414476, 1.3157734794567379},
        {182, 1.6753536250153251, 0.42710080629747976, 1.7502703979991763},
        {190, 1.6492524069260504, 0.45022620121933971, 1.8634907623052026},
        {200, 2.1495213231832477, 0.45022846347406037, 1.9595999206811308},
    };
    for (const auto& row : rows) {
        const std::string at = " at " + std::to_string(row.observation);
        ExpectRelative(row.dynamic, At("YF", row.observation), 1e-11, "FORECAST" + at);
        ExpectRelative(row.se, At("YSE", row.observation), 1e-8, "S.E." + at);
        ExpectRelative(row.fitted, At("YS", row.observation), 1e-11, "FIT" + at);
    }
    EXPECT_EQ(Series("YF")->LastHistoryLine().c_str(), std::string("Modified: 181 200 // forecast(f=actual) yf"));
}

// With coefficient uncertainty the gradient z(t) = (1, forecast(t-1), x1(t))
// adds z'Vz at each step, carried through the same weights: R, with f the
// dynamic forecast above, V <- vcov(fd), s <- sigma(fd):
// Z <- cbind(1, c(yd[180], f[1:19]), x1[181:200]); vc <- rowSums((Z %*% V) * Z)
// psi <- b[2]^(0:19); sqrt(sapply(1:20, function(k) sum(psi[1:k]^2 * s^2 +
// psi[1:k]^2 * vc[k:1])))
TEST_F(ForecastTest, DynamicStandardErrorsCarryTheCoefficientPart) {
    Equation eq;
    Estimate(eq, "YD C YD(-1) X1", nullptr, "2 180");
    SetSample("181 200");
    delete Run(eq, kEquationProcForecast, "YF YSE");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ExpectRelative(0.37778642846481769, At("YSE", 181), 1e-8, "step 1");
    ExpectRelative(0.430365686311249, At("YSE", 182), 1e-8, "step 2");
    ExpectRelative(0.45437376796824092, At("YSE", 200), 1e-8, "step 20");
}

// A dynamic forecast from the page's first observation drops it (its lag
// is outside the page); F=NA leaves everything outside the sample NA.
TEST_F(ForecastTest, DynamicSampleStartsWhereTheLagsExist) {
    Equation eq;
    Estimate(eq, "YD C YD(-1) X1", nullptr, "2 180");
    SetSample("1 10");
    delete Run(eq, kEquationProcForecast, "YF", {"F=NA"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_TRUE(IsMissing(At("YF", 1)));
    EXPECT_FALSE(IsMissing(At("YF", 2)));
    EXPECT_TRUE(IsMissing(At("YF", 11)));
    EXPECT_EQ(Series("YF")->LastHistoryLine().c_str(), std::string("Modified: 1 10 // forecast(f=na) yf"));
}

// fl <- lm(log(y + 2) ~ x1 + x2, d[1:180, ]); pl <- predict(fl, d[181:200, ],
// se.fit = TRUE); lev <- exp(pl$fit) - 2; the level's S.E. is the log
// scale's divided by the forward difference (log(lev + h + 2) -
// log(lev + 2))/h with h = 1e-4 |lev| + 1e-7. "D" keeps the log scale.
TEST_F(ForecastTest, ExpressionOfTheDependentForecastsTheSeries) {
    Equation eq;
    Estimate(eq, "LOG(Y+2) C X1 X2", nullptr, "1 180");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    SetSample("181 200");
    delete Run(eq, kEquationProcFit, "YF YSE");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    delete Run(eq, kEquationProcFit, "YL YLSE", {"D"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ExpectRelative(1.4365924762211577, At("YF", 181), 1e-12, "level");
    ExpectRelative(1.4098173023607674, At("YF", 200), 1e-12, "level");
    ExpectRelative(0.44643262550372609, At("YSE", 181), 1e-9, "level S.E.");
    ExpectRelative(0.44424854706111477, At("YSE", 200), 1e-9, "level S.E.");
    ExpectRelative(1.2344804212192471, At("YL", 181), 1e-12, "log");
    ExpectRelative(0.12990288819178628, At("YLSE", 181), 1e-12, "log S.E.");
    ExpectRelative(0.13028245137344502, At("YLSE", 200), 1e-12, "log S.E.");
    // The actual values outside the sample are those of the expression.
    ExpectRelative(std::log(At("Y", 1) + 2), At("YL", 1), 1e-15, "actual log");
}

// A static fit does not depend on the actual value of its observation,
// however far it lies from the fit: from an actual Y of 500 the solve of
// LOG(Y+2) = index must not step out of the logarithm's domain, nor the
// solve of 1/(Y+2) = index run away below zero (both gave NA wherever the
// residual was large). The levels of LOG(Y+2) are those of the test above;
// those of 1/(Y+2) are 1/index - 2 of the same fit.
TEST_F(ForecastTest, AnActualFarFromTheFitDoesNotLoseTheFit) {
    Equation logEq, inverseEq;
    Estimate(logEq, "LOG(Y+2) C X1 X2", nullptr, "1 180");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    Estimate(inverseEq, "1/(Y+2) C X1 X2", nullptr, "1 180");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    Series("Y")->SetValue(180, 500);
    Series("Y")->SetValue(199, 1e6);
    SetSample("181 200");
    delete Run(logEq, kEquationProcFit, "YF");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ExpectRelative(1.4365924762211577, At("YF", 181), 1e-12, "level at 181");
    ExpectRelative(1.4098173023607674, At("YF", 200), 1e-12, "level at 200");
    delete Run(inverseEq, kEquationProcFit, "YI");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const std::vector<double>& b = inverseEq.estimates->coefficients;
    for (int t : {181, 190, 200}) {
        const double index = b[0] + b[1] * At("X1", t) + b[2] * At("X2", t);
        ExpectRelative(1 / index - 2, At("YI", t), 1e-12, "1/(Y+2) at " + std::to_string(t));
    }
}

// The equation cannot be solved for Y (it stands on both sides): the
// expression Y*X1 is forecast and compared with its actual values, not
// with itself.
TEST_F(ForecastTest, ImplicitFormIsComparedWithTheExpressionsActualValues) {
    Equation eq;
    const std::string spec = "Y*X1 = C(1) + C(2)*X1 + C(3)*Y", sampleText = "1 200";
    EquationOptions none;
    eq.SetSpecAndEstimate(kMethodLS, spec, &none, nullptr, &sampleText);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    SetSample("181 200");
    std::unique_ptr<viewObject> table(Run(eq, kEquationProcFit, "YK", {"E"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_TRUE(table);
    auto* dense = dynamic_cast<Table*>(table.get());
    ASSERT_TRUE(dense);
    // The root mean squared error of the expression's forecast: not 0.
    double sse = 0;
    for (int t = 181; t <= 200; ++t) {
        const double e = At("Y", t) * At("X1", t) - At("YK", t);
        sse += e * e;
    }
    auto* rmse = dynamic_cast<numCell*>(dense->GetCell(1, 5));
    ASSERT_TRUE(rmse);
    ExpectRelative(std::sqrt(sse / 20), rmse->GetValue(), 1e-12, "RMSE");
    EXPECT_GT(rmse->GetValue(), 0.01);
}

// An explicit formula never includes coefficient uncertainty, and says so
// on the S.E. series.
TEST_F(ForecastTest, StandardErrorsThatLeaveOutCoefficientsSaySo) {
    Equation eq;
    const std::string spec = "Y = C(1) + C(2)*X1", sampleText = "1 180";
    EquationOptions none;
    eq.SetSpecAndEstimate(kMethodLS, spec, &none, nullptr, &sampleText);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    SetSample("181 200");
    delete Run(eq, kEquationProcFit, "YF YSE");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_NEAR(At("YSE", 190), eq.estimates->statistics.GetStat(4), 1e-15);
    const std::string label = Series("YSE")->GetRemarkOrHistory(0).c_str();
    EXPECT_EQ(label, "Standard Errors do not correct for coefficient uncertainty");
}

// The names and captions a form offers: the default name is the first 10
// characters of the dependent series and "F", a caption over 35 characters
// its first 33 and " ...", and an equation without dynamics is static.
TEST_F(ForecastTest, FormsGiveTheirNamesAndCaptions) {
    auto* longName = new series("ABCDEFGHIJKL", 1, 1, kSeriesStored);
    Page()->AddObject(longName);
    for (int i = 0; i < kObservations; ++i) longName->SetValue(i, Series("Y")->Value(i) + 2);
    const struct {
        const char* spec;
        const char* defaultName;
        const char* firstLabel;
        const char* secondLabel;
        int kind;
    } rows[] = {
        {"ABCDEFGHIJKL C X1", "ABCDEFGHIJF", "ABCDEFGHIJKL", "", kForecastFormSeries},
        {"LOG(ABCDEFGHIJKL+0*X1+0*X2+0*X3+0*X1) C X1", "ABCDEFGHIJF", "ABCDEFGHIJKL",
         "LOG(ABCDEFGHIJKL+0*X1+0*X2+0*X3+0 ...", kForecastFormExpression},
        {"Y C X1", "YF", "Y", "", kForecastFormSeries},
    };
    for (const auto& row : rows) {
        Equation eq;
        Estimate(eq, row.spec);
        ASSERT_FALSE(ErrorPending()) << row.spec << " " << ErrorCode();
        ForecastOptions options;
        options.ReadCommand(false, "", OptionList());
        options.AnalyseForm(eq);
        ASSERT_FALSE(ErrorPending()) << row.spec << " " << ErrorCode();
        EXPECT_EQ(options.forecastName, row.defaultName) << row.spec;
        EXPECT_EQ(options.firstLabel, row.firstLabel) << row.spec;
        EXPECT_EQ(options.secondLabel, row.secondLabel) << row.spec;
        EXPECT_EQ(options.kind, row.kind) << row.spec;
        EXPECT_EQ(options.dynamic, 0) << row.spec << ": no dynamics, so static";
    }
}

TEST_F(ForecastTest, RefusesWhatItCannotForecast) {
    Equation eq;
    Estimate(eq, "Y C X1", nullptr, "1 200");
    ASSERT_FALSE(ErrorPending());
    const struct {
        const char* sampleText;
        const char* words;
        int code;
    } rows[] = {
        {"181 200", "Y", 42},  // the forecast would overwrite the dependent series
    };
    for (const auto& row : rows) {
        SetSample(row.sampleText);
        delete Run(eq, kEquationProcForecast, row.words);
        EXPECT_EQ(ErrorCode(), row.code) << row.words;
        ClearError();
    }
    // G makes the forecast graph the view: the forecast alone, or with an
    // S.E. series its band of two standard errors either side; the series
    // are made as without it.
    SetSample("181 200");
    std::unique_ptr<viewObject> alone(Run(eq, kEquationProcFit, "YG", {"G"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* graph = dynamic_cast<Graph*>(alone.get());
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->SeriesTotal(), 1);
    EXPECT_FALSE(IsMissing(At("YG", 190)));
    std::unique_ptr<viewObject> banded(Run(eq, kEquationProcFit, "YB YBSE", {"G"}));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    graph = dynamic_cast<Graph*>(banded.get());
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->SeriesTotal(), 3);
    ASSERT_NE(graph->GetElement(0), nullptr);
    EXPECT_EQ(graph->GetElement(0)->name, "YB");
    // Every regressor missing over the sample: nothing to forecast.
    for (int t = 180; t < 200; ++t) Series("X1")->SetValue(t, NA);
    SetSample("181 200");
    delete Run(eq, kEquationProcForecast, "YF");
    EXPECT_EQ(ErrorCode(), 52);
    ClearError();
    Equation unestimated;
    delete Run(unestimated, kEquationProcFit, "YF");
    EXPECT_EQ(ErrorCode(), 53);
    ClearError();
}

// The evaluation measures on a small fixture: actual a, forecast f with one
// zero actual. numpy 1.24: e = a - f; sqrt(mean(e**2)), mean(abs(e)),
// 100*sum(abs(e[a != 0]/a[a != 0]))/len(a), sqrt(mean(e**2))/(sqrt(mean(f**2))
// + sqrt(mean(a**2))), (a.mean() - f.mean())**2/mean(e**2),
// (f.std() - a.std())**2/mean(e**2), 2*(a.std()*f.std() - mean((a -
// a.mean())*(f - f.mean())))/mean(e**2); RMSE and MAE equal
// forecast::accuracy(f, a)'s RMSE and MAE (its MAPE is Inf here: the zero
// actual's term is left out of the sum but counted).
TEST(ForecastEvaluation, MeasuresFollowTheirFormulas) {
    const std::vector<double> a = {1.5, 0.0, 2.25, -1.0, 3.0, NA};
    const std::vector<double> f = {1.25, 0.5, 2.0, -0.5, 3.5, 1.0};
    const std::vector<unsigned char> mask = {1, 1, 1, 1, 1, 1};
    std::unique_ptr<DenseTable> table(MakeForecastEvaluation(a, f, mask, "YF", "Y", "1 6", "1 6", false));
    ASSERT_TRUE(table);
    const double expected[] = {0.4183300132670378,  0.4,                 18.88888888888889, 0.1108292461664126,
                               0.22857142857142898, 0.06470079120006894, 0.7067277802285002};
    auto number = [&](int row) {
        auto* c = dynamic_cast<numCell*>(table->GetCell(1, row));
        return c ? c->GetValue() : NA;
    };
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(number(5 + i), expected[i], 1e-12) << "row " << 5 + i;
    EXPECT_EQ(std::string(table->GetCell(0, 3)->GetText(0, "").c_str()), "Included observations: 5");
    // A perfect forecast gives no table.
    EXPECT_FALSE(MakeForecastEvaluation(a, a, mask, "YF", "Y", "1 6", "1 6", false));
}

// A forecast within 1e-9 of actual values near 1000: the raw moments cancel
// (a covariance proportion of the order of 1e+8 before), the error measures
// show their digits and the proportions six decimals. Exact values from
// Python's fractions over the same doubles, square roots in 50-digit
// decimals: a = 1000 + t, f = a - 1e-9*c, c = [1, -2, 3, .5, -1, 2, 1.5,
// -.5, 1, -3]; sqrt(mean(e^2)), (mean a - mean f)^2/mse, (s_f - s_a)^2/mse,
// 2(s_a s_f - cov)/mse (divisor n).
TEST(ForecastEvaluation, CloseForecastKeepsItsProportionsAndDigits) {
    const double c[] = {1, -2, 3, 0.5, -1, 2, 1.5, -0.5, 1, -3};
    std::vector<double> a, f;
    for (int t = 0; t < 10; ++t) {
        a.push_back(1000.0 + t);
        f.push_back(a.back() - 1e-9 * c[t]);
    }
    const std::vector<unsigned char> mask(10, 1);
    std::unique_ptr<DenseTable> table(MakeForecastEvaluation(a, f, mask, "YF", "Y", "1 10", "1 10", false));
    ASSERT_TRUE(table);
    auto number = [&](int row) {
        auto* cell = dynamic_cast<numCell*>(table->GetCell(1, row));
        return cell ? cell->GetValue() : NA;
    };
    EXPECT_NEAR(number(5), 1.7818341243114814e-09, 1e-15);
    const double proportions[] = {0.01968503937007874, 0.06702457662007379, 0.9132903840098475};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(number(9 + i), proportions[i], 1e-5) << "row " << 9 + i;
    std::unique_ptr<TextObject> text(table->ToText(-1, -1, -1, -1, 0));
    ASSERT_TRUE(text);
    const std::string shown = text->Text();
    EXPECT_NE(shown.find("1.78E-09"), std::string::npos) << shown;
    EXPECT_NE(shown.find("0.913290"), std::string::npos) << shown;
}

}  // namespace
