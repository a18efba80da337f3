// Forecast samples: the lagged dependent variable tested only where the
// forecast starts, AR lags with and without firstOnly, the ARMA presample
// and the refusals of panel pages.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/lists/var_list.h"
#include "data/samples/estimation_terms.h"
#include "data/samples/sample.h"
#include "../lists/list_test_page.h"

namespace {

class Arma : public ARMAstruct {
public:
    // The AR lags are given one by one, so a test can leave gaps; the MA part is just a count of
    // terms.
    Arma(std::vector<int> arLags, int maTerms) : lags_(std::move(arLags)), maTerms_(maTerms) {}
    bool ExpandSeasonalLags() override { return true; }
    int ArTermCount() const override { return static_cast<int>(lags_.size()); }
    int MaTermCount() const override { return maTerms_; }
    // The pointer refers to the object's own vector and is valid while the object lives.
    const int* ArLags() const override { return lags_.data(); }
    int ArLagCount() const override { return static_cast<int>(lags_.size()); }
    // The empty case is handled first because max_element would return the end iterator, which
    // must not be dereferenced.
    int MaxArLag() const override { return lags_.empty() ? 0 : *std::max_element(lags_.begin(), lags_.end()); }
    int MaInitStart() const override { return 0; }
    int MaInitEnd() const override { return 0; }

private:
    std::vector<int> lags_;
    int maTerms_;
};

// Y on C and its own lag or on X: the formula is present wherever its series are.
class Equation : public EstimationEquation {
public:
    // The list and the ARMA terms are borrowed, so both must outlive the equation; a null pointer
    // means no ARMA terms.
    Equation(var_list& variables, ARMAstruct* arma) : variables_(variables), arma_(arma) {}
    var_list& Variables() override { return variables_; }
    ARMAstruct* Arma() override { return arma_; }
    void BeginEvaluation() override {}
    void EndEvaluation() override {}
    double EvaluateAt(int t) override {
        // The loop starts at 1 to skip the dependent variable: Y is missing over the forecast
        // period, and testing it would make each of those observations missing.
        for (int i = 1; i < variables_.Count(); ++i) {
            // C is a coefficient vector with no value per observation, so it is passed over.
            if (!variables_.Entry(i).object->IsSeries()) continue;
            double* x = variables_.ElementAt(i, t);
            // A null pointer means the lag falls off the page; it has to be tested before the
            // value is read.
            if (!x || IsMissing(*x)) return NA;
        }
        return 1.0;
    }

private:
    var_list& variables_;
    ARMAstruct* arma_;
};

// An annual page 1980-2005; Y present up to 2000, X everywhere.
class ForecastSample : public ::testing::Test {
protected:
    ForecastSample() : page_(kFrequencyAnnual, "1980", 26) { MakeSeries(); }
    // Y is 1 to 21 then missing, X counts from 1.
    void MakeSeries() {
        // Observation 20, the year 2000, is the last with a value; the forecasts below start just
        // after it.
        std::vector<double> y;
        for (int t = 0; t <= 20; ++t) y.push_back(t + 1.0);
        y_ = page_.Series("Y", y);
        x_ = page_.Counting("X");
    }
    ~ForecastSample() override { ClearError(); }

    std::unique_ptr<sample> Forecast(const char* text) {
        auto s = std::make_unique<sample>(page_.Page(), -1, nullptr);
        s->SetFromText(text, 0, true);
        return s;
    }
    // Turns observations into years, which holds for an annual page starting in 1980.
    std::vector<int> Included(const sample& s) {
        std::vector<int> years;
        for (int t = 0; t < s.count; ++t)
            if (s.IsIncluded(t)) years.push_back(1980 + t);
        return years;
    }

    ListTestPage page_;
    series* y_ = nullptr;
    series* x_ = nullptr;
};

TEST_F(ForecastSample, TheLaggedDependentVariableIsTestedWhereTheForecastStarts) {
    var_list variables(kListKindSeries, 4);
    variables.AddItems("Y C Y(-1)", false, false, kItemExpressions, false, nullptr);
    Equation equation(variables, nullptr);
    auto s = Forecast("2001 2005");
    s->AdjustForForecast(equation, true, false);
    ASSERT_EQ(ErrorCode(), 0);
    // Y(-1) in 2001 reads 2000, which is present. From 2002 on it reads missing values of Y, but
    // these years stay because the lag is tested at the start alone.
    EXPECT_EQ(Included(*s), (std::vector<int>{2001, 2002, 2003, 2004, 2005}));

    // Now 2001 fails because its lag is missing, and the start moves on to 2002, whose lag reads
    // the 5.0 set for 2001.
    y_->SetValue(20, NA);  // 2000 missing, 2001 on present
    for (int t = 21; t < 26; ++t) y_->SetValue(t, 5.0);
    auto later = Forecast("2001 2005");
    later->AdjustForForecast(equation, true, false);
    EXPECT_EQ(Included(*later), (std::vector<int>{2002, 2003, 2004, 2005}));
}

TEST_F(ForecastSample, ArLagsReachBackOnlyFromTheFirstObservationWithFirstOnly) {
    for (int t = 0; t < 26; ++t) y_->SetValue(t, 1.0);
    x_->SetValue(23, NA);  // 2003
    var_list variables(kListKindSeries, 4);
    variables.AddItems("Y X", false, false, kItemExpressions, false, nullptr);
    Arma ar2({1, 2}, 0);
    Equation equation(variables, &ar2);
    auto dynamic = Forecast("2001 2005");
    dynamic->AdjustForForecast(equation, true, false);
    // Only 2003 itself is lost. The lags of 2004 and 2005 reach back to it, but with the second
    // argument true they are not tested after the start.
    EXPECT_EQ(Included(*dynamic), (std::vector<int>{2001, 2002, 2004, 2005}));
    auto statics = Forecast("2001 2005");
    statics->AdjustForForecast(equation, false, false);
    // With the argument false the lags are tested throughout: 2004 needs 2003 at lag 1 and 2005
    // needs it at lag 2, so both go.
    EXPECT_EQ(Included(*statics), (std::vector<int>{2001, 2002}));

    // Starting at the page's first observation, the AR lag lies before it.
    Arma ar1({1}, 0);
    Equation first(variables, &ar1);
    auto all = Forecast("1980 1985");
    all->AdjustForForecast(first, true, false);
    // Observation 0 would need a residual at -1, so the sample starts at 1.
    EXPECT_EQ(all->first, 1);
}

TEST_F(ForecastSample, NothingLeftIsMissingData) {
    var_list variables(kListKindSeries, 4);
    variables.AddItems("Y X(-1)", false, false, kItemExpressions, false, nullptr);
    // Observation 24 is what X(-1) reads in 2005, the sole year of the forecast, so nothing
    // remains and an error is raised rather than an empty sample returned silently.
    x_->SetValue(24, NA);
    Equation equation(variables, nullptr);
    auto s = Forecast("2005 2005");
    s->AdjustForForecast(equation, true, false);
    EXPECT_EQ(ErrorCode(), kErrorMissingData);
    EXPECT_EQ(s->included, 0);
}

TEST_F(ForecastSample, PresampleCoversTheArLagsBeforeTheForecast) {
    var_list variables(kListKindSeries, 4);
    variables.AddItems("Y X", false, false, kItemExpressions, false, nullptr);
    Arma ar2({1, 2}, 0);
    Equation equation(variables, &ar2);
    auto s = Forecast("1995 2000");
    sample* backcast = nullptr;
    sample* presample = nullptr;
    int initEnd = 0;
    s->BuildArmaForecastSamples(equation, &backcast, &presample, &initEnd, true);
    // The caller owns the presample. It is taken over before the assertion, which would otherwise
    // leave the test without freeing it.
    std::unique_ptr<sample> owned(presample);
    ASSERT_NE(presample, nullptr);
    EXPECT_EQ(backcast, nullptr);
    // Without MA terms there is no backcast sample, and the 0 passed in is replaced by -1.
    EXPECT_EQ(initEnd, -1);
    // The forecast starts in 1995, observation 15; the longest AR lag is 2, so the presample is 15
    // - 2 = 13 to 14.
    EXPECT_EQ(presample->first, 13);
    EXPECT_EQ(presample->last, 14);
}

TEST_F(ForecastSample, PanelPagesRefuseMaAndArchTerms) {
    // The panel is a new page: its series are made again on it.
    page_.SetSectionLength(13);
    MakeSeries();
    var_list variables(kListKindSeries, 4);
    variables.AddItems("Y X", false, false, kItemExpressions, false, nullptr);
    // No AR lags and one MA term, so the refusal can come from the MA part alone.
    Arma ma({}, 1);
    Equation equation(variables, &ma);
    auto s = std::make_unique<sample>(page_.Page(), -1, nullptr);
    sample* backcast = nullptr;
    sample* presample = nullptr;
    int initEnd = 0;
    s->BuildArmaForecastSamples(equation, &backcast, &presample, &initEnd, true);
    // The pointer may still be null after a refusal, and deleting null does nothing.
    std::unique_ptr<sample> owned(presample);
    EXPECT_EQ(ErrorCode(), kErrorPanelEquation);
    EXPECT_STREQ(CurrentError().subject.c_str(), "MA and SMA terms not allowed");
    ClearError();
    sample estimation(*s);
    sample output(*s);
    s->AlignArchForecastSamples(estimation, nullptr, &output, true);
    EXPECT_EQ(ErrorCode(), kErrorPanelEquation);
    ClearError();
    // A missing output sample is reported as an internal error even on a panel page, so that test
    // comes before the panel one.
    s->AlignArchForecastSamples(estimation, nullptr, nullptr, true);
    EXPECT_EQ(ErrorCode(), kErrorInternal);
}

}  // namespace
