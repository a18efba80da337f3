// The forecast dialog driven by the scripted driver: its templates, the
// controls it shows for each form, and forecasts equal to the typed
// commands'.
#include <cmath>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "data/data_startup.h"
#include "data/samples/sample.h"
#include "data/samples/sample_page_access.h"
#include "data/series/series.h"
#include "estimation/equation/forecast/forecast_dialog_records.h"
#include "estimation/equation/forecast/forecast_handler.h"
#include "expr/expr_startup.h"
#include "ui/equation/forecast_dialog.h"
#include "../equation_page_fixture.h"
#include "workfile/pages/workfile.h"

namespace {

using uitest::EquationPageTest;

class ForecastDialogTest : public EquationPageTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        OpenAnnualPage("2000");
        // y = 2 + 0.5 x + 0.3 y(-1) + noise, and LOG(Z) on X.
        double previous = 1;
        std::vector<double> x(100), y(100), z(100);
        for (int i = 0; i < 100; ++i) {
            x[i] = std::sin(0.3 * (i + 1)) + 0.02 * i;
            const double noise = std::fmod(7919.0 * (i + 1), 101) / 101 - 0.5;
            y[i] = i == 0 ? 1 : 2 + 0.5 * x[i] + 0.3 * previous + noise;
            z[i] = std::exp(0.5 + 0.2 * x[i] + 0.1 * noise);
            previous = y[i];
        }
        AddSeries("X", x);
        AddSeries("Y", y);
        AddSeries("Z", z);
        RegisterForecastDialogWithTheKit();
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    void Estimate(Equation& eq, const char* spec) {
        const std::string text(spec), sampleText("1902 1980");
        EquationOptions none;
        eq.SetSpecAndEstimate(kMethodLS, text, &none, nullptr, &sampleText);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        page_->pageSample->SetFromText("1981 2000", 0, true);
    }
    // The dialog over the equation's record, answered by the script, then
    // the forecast it asked for.
    bool RunDialog(Equation& eq, bool fit, ForecastOptions& record) {
        record.ReadCommand(fit, "", OptionList());
        record.AnalyseForm(eq);
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        if (!AskForecastOptions(eq, record)) {
            for (const std::string& notice : uitest::State().notices) ADD_FAILURE() << notice;
            return false;
        }
        ForecastHandler handler(eq);
        delete handler.RunWithOptions(fit, record);
        EXPECT_FALSE(ErrorPending()) << ErrorCode() << " " << CurrentError().subject.c_str();
        return !ErrorPending();
    }
    void Typed(Equation& eq, int code, const char* words, std::initializer_list<const char*> letters = {}) {
        OptionList options;
        for (const char* letter : letters) options.Add(letter);
        int procedure = code;
        delete eq.RunProc(&procedure, options, vstring(words));
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    double At(const char* name, int t) {
        return dynamic_cast<series*>(page_->FindObject(name, 0, false))->Value(t);
    }
    void ExpectSameSeries(const char* a, const char* b) {
        for (int t = 0; t < 100; ++t) {
            const double x = At(a, t), y = At(b, t);
            if (IsMissing(x) || IsMissing(y)) EXPECT_EQ(IsMissing(x), IsMissing(y)) << a << " " << b << " at " << t;
            else EXPECT_EQ(x, y) << a << " " << b << " at " << t;
        }
    }
    static const DialogControl* Shown(const ShownDialog& shown, int id) {
        for (const DialogControl& control : shown.pages.at(0).controls)
            if (control.id == id) return &control;
        return nullptr;
    }

};

// A plain dependent series with a lagged term: the simple template with
// the method radios; a dynamic forecast with its S.E. equals the typed
// FORECAST, and a static choice the typed FIT.
TEST_F(ForecastDialogTest, SimpleFormGivesTheTypedForecasts) {
    Equation eq;
    Estimate(eq, "Y C X Y(-1)");
    driver.Answer("EQ_FORECAST_SIMPLE", kIdOk,
                  {ControlInput::Text(kForecastNameEdit, "yd"), ControlInput::Text(kForecastSeEdit, "yd_se")});
    ForecastOptions dynamic;
    ASSERT_TRUE(RunDialog(eq, false, dynamic)) << ErrorCode();
    ASSERT_EQ(driver.Transcript().size(), 1u);
    const ShownDialog& shown = driver.Transcript()[0];
    EXPECT_EQ(shown.caption, "Forecast");
    EXPECT_EQ(shown.TextOf(kForecastNameEdit), "YF") << "the default name";
    EXPECT_EQ(shown.TextOf(kForecastSingleTarget), "Y");
    EXPECT_TRUE(Shown(shown, kForecastDynamicRadio)->visible);
    EXPECT_EQ(Shown(shown, kForecastDynamicRadio)->value, 1);
    EXPECT_FALSE(Shown(shown, kForecastStaticOnlyText)->visible);
    Typed(eq, kEquationProcForecast, "YT YT_SE");
    ExpectSameSeries("YD", "YT");
    ExpectSameSeries("YD_SE", "YT_SE");

    driver.Answer("EQ_FORECAST_SIMPLE", kIdOk,
                  {ControlInput::Text(kForecastNameEdit, "ys"), ControlInput::Value(kForecastStaticRadio, 1)});
    ForecastOptions fixed;
    ASSERT_TRUE(RunDialog(eq, false, fixed)) << ErrorCode();
    Typed(eq, kEquationProcFit, "YST");
    ExpectSameSeries("YS", "YST");
}

// An equation in LOG(Z) offers both targets; the second gives the typed
// FIT(D). Without dynamics only the static text shows.
TEST_F(ForecastDialogTest, TwoTargetFormShowsBothTargetsAndTheStaticText) {
    Equation eq;
    Estimate(eq, "LOG(Z) C X");
    driver.Answer("EQ_FORECAST", kIdOk,
                  {ControlInput::Text(kForecastNameEdit, "zl"), ControlInput::Value(kForecastSecondTargetRadio, 1),
                   ControlInput::Text(kForecastSeEdit, "zl_se")});
    ForecastOptions record;
    ASSERT_TRUE(RunDialog(eq, false, record)) << ErrorCode();
    const ShownDialog& shown = driver.Transcript().at(0);
    EXPECT_EQ(shown.templateName, "EQ_FORECAST");
    EXPECT_EQ(shown.TextOf(kForecastFirstTargetRadio), "Z");
    EXPECT_EQ(shown.TextOf(kForecastSecondTargetRadio), "LOG(Z)");
    EXPECT_TRUE(Shown(shown, kForecastStaticOnlyText)->visible);
    EXPECT_EQ(shown.TextOf(kForecastStaticOnlyText), "Static forecast  \n(no dynamics in equation)");
    EXPECT_FALSE(Shown(shown, kForecastDynamicRadio)->visible);
    Typed(eq, kEquationProcFit, "ZT ZT_SE", {"D"});
    ExpectSameSeries("ZL", "ZT");
    ExpectSameSeries("ZL_SE", "ZT_SE");
}

TEST_F(ForecastDialogTest, CancelForecastsNothing) {
    Equation eq;
    Estimate(eq, "Y C X");
    driver.Answer("EQ_FORECAST_SIMPLE", kIdCancel, {ControlInput::Text(kForecastNameEdit, "yc")});
    ForecastOptions record;
    EXPECT_FALSE(RunDialog(eq, true, record));
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(page_->FindObject("YC", 0, false), nullptr);
    ClearError();
}

}  // namespace
