// SEAS and X11 typed in the command window without a method: the seasonal
// adjustment dialog asks for it, and its choices and names are what runs;
// with a method given, or on Cancel, nothing is asked or made.
#include <cmath>
#include <string>

#include "core/objects/current_page.h"
#include "data/series/series.h"
#include "../typed_session.h"
#include "ui/series/seas_dialog.h"

namespace {

series* SeriesNamed(const char* name) { return dynamic_cast<series*>(FindPageObject(name, 0)); }

TEST_F(TypedSessionTest, SeasTypedWithoutAMethodRunsTheDialogsChoice) {
    Type("wfcreate m 1990m01 1993m12");
    Type("series x = 100 + @trend + 5*@seas(3)");
    frontend.ClearTranscript();
    // The additive moving average into ADJ: 100 + t + 5/12 in every month
    // (the factors are 5 - 5/12 in March and -5/12 otherwise).
    frontend.Answer("X00_SEAS", 1,
                    {ControlInput::Value(kSeasMovingAdditive, 1), ControlInput::Text(kSeasAdjustedEdit, "adj")});
    EXPECT_EQ(Type("x.seas"), "");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    EXPECT_EQ(frontend.Transcript()[0].TextOf(kSeasAdjustedEdit), "XSA");
    series* adjusted = SeriesNamed("ADJ");
    ASSERT_NE(adjusted, nullptr);
    EXPECT_NEAR(adjusted->Value(2), 102 + 5.0 / 12, 1e-12);
    // A method given: no dialog.
    EXPECT_EQ(Type("x.seas(m) other"), "");
    EXPECT_EQ(frontend.Transcript().size(), 1u);
    // Cancel: nothing is made and nothing is said.
    frontend.Answer("X11_SEAS", 2);
    EXPECT_EQ(Type("x.x11 notmade"), "");
    EXPECT_EQ(frontend.Transcript().size(), 2u);
    EXPECT_EQ(SeriesNamed("NOTMADE"), nullptr);
}

}  // namespace
