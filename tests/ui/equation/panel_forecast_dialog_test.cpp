// FORECAST and FIT of a panel equation typed without a name: the forecast
// dialog asks for the names and the sample, and OK gives what the typed
// names give; Cancel forecasts nothing and shows no message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "data/series/series.h"
#include "../typed_session.h"
#include "ui/equation/forecast_dialog.h"

namespace {

class PanelForecastDialogTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        // Four firms by ten years, firm effects and a lagged regressor, so
        // that the first year of every firm is left out.
        Type("wfcreate u 40");
        Type("series firm = @floor(@trend / 10) + 1");
        Type("series year = @makedate(2000 + @mod(@trend, 10), \"yyyy\")");
        Type("series x = sin(@trend) + 0.1 * @trend");
        Type("series y = 2 * firm + 0.5 * x + 0.3 * x(-1) + cos(3 * @trend)");
        Type("pagestruct firm @date(year)");
        ASSERT_EQ(Type("equation ep.ls(cx=f) y c x x(-1)"), "");
        frontend.ClearWindowsAndStatus();
        frontend.ClearTranscript();
    }
    static std::vector<double> Values(const char* name) {
        std::vector<double> values;
        auto* found = dynamic_cast<series*>(FindPageObject(name, 0));
        if (found)
            for (int t = 0; t < found->Count(); ++t) values.push_back(found->Value(t));
        return values;
    }
    static void ExpectSame(const char* a, const char* b) {
        const std::vector<double> x = Values(a), y = Values(b);
        ASSERT_EQ(x.size(), 40u) << a;
        ASSERT_EQ(y.size(), 40u) << b;
        int present = 0;
        for (size_t t = 0; t < x.size(); ++t) {
            ASSERT_EQ(IsMissing(x[t]), IsMissing(y[t])) << a << " " << t;
            if (IsMissing(x[t])) continue;
            ++present;
            EXPECT_DOUBLE_EQ(x[t], y[t]) << a << " " << t;
        }
        EXPECT_GT(present, 0) << a;
    }
};

TEST_F(PanelForecastDialogTest, DialogNamesAndSampleGiveTheTypedForecast) {
    // The dialog's sample is the forecast sample, whatever the page's.
    Type("smpl 2004 2009");
    frontend.Answer("EQ_FORECAST_SIMPLE", kIdOk,
                    {ControlInput::Text(kForecastNameEdit, "yd"), ControlInput::Text(kForecastSeEdit, "yd_se"),
                     ControlInput::Text(kForecastSampleEdit, "2002 2008")});
    EXPECT_EQ(Type("ep.forecast"), "");
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    EXPECT_EQ(frontend.Transcript()[0].caption, "Forecast");
    Type("smpl 2002 2008");
    EXPECT_EQ(Type("ep.forecast yt yt_se"), "");
    ExpectSame("YD", "YT");
    ExpectSame("YD_SE", "YT_SE");
    // The first firm's 2001 and 2009 lie outside the dialog's sample (the
    // series holds the actual values there), its 2002 and 2008 inside.
    const std::vector<double> forecast = Values("YD"), actual = Values("Y");
    EXPECT_EQ(forecast[1], actual[1]);
    EXPECT_EQ(forecast[9], actual[9]);
    EXPECT_NE(forecast[2], actual[2]);
    EXPECT_NE(forecast[8], actual[8]);
}

TEST_F(PanelForecastDialogTest, CancelForecastsNothing) {
    frontend.Answer("EQ_FORECAST_SIMPLE", kIdCancel, {ControlInput::Text(kForecastNameEdit, "yc")});
    EXPECT_EQ(Type("ep.fit"), "");
    EXPECT_EQ(FindPageObject("YC", 0), nullptr);
}

}  // namespace
