// The exponential smoothing dialog through the scripted driver: the record
// it shows, and the method and texts it gives back.
#include <string>

#include "stats/filters/exponential_smoothing.h"
#include "ui/series/smooth_dialog.h"
#include "../ui_fixture.h"

namespace {

// A test queues its answer on the driver before running the dialog, then checks both the
// transcript and the record, which serves as input and output.
class SmoothDialogTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterSmoothDialogWithTheKit();
    }
};

TEST_F(SmoothDialogTest, MethodRadiosAndTexts) {
    SmoothDialogRecord record;
    record.method = kSmoothAdditive;
    record.alpha = "E";
    record.beta = "0.100";
    record.gamma = "E";
    record.outputName = "GDPSM";
    record.cycle = "4";
    record.sampleText = "1990Q1 1999Q4";
    driver.Answer("SERIES_SMOOTH", kIdOk,
                  {ControlInput::Value(kSmoothDoubleRadio, 1), ControlInput::Text(kSmoothAlphaEdit, "0.25"),
                   ControlInput::Text(kSmoothSampleEdit, "1990q1 1995q4")});
    ASSERT_EQ(RunDialog("SERIES_SMOOTH", record), 1);
    // The answer leaves name and beta alone, so the texts checked here can only have come from the
    // record.
    const ShownDialog& shown = driver.Transcript().at(0);
    EXPECT_EQ(shown.caption, "Exponential Smoothing");
    EXPECT_EQ(shown.TextOf(kSmoothNameEdit), "GDPSM");
    EXPECT_EQ(shown.TextOf(kSmoothBetaEdit), "0.100");
    EXPECT_EQ(record.method, kSmoothDouble);
    EXPECT_EQ(record.alpha, "0.25");
    // The sample text comes back as typed, in lower case.
    EXPECT_EQ(record.sampleText, "1990q1 1995q4");

    // The record still holds double from the first run, so choosing single and then cancelling
    // would show up as a changed method.
    driver.Answer("SERIES_SMOOTH", 2, {ControlInput::Value(kSmoothSingleRadio, 1)});
    EXPECT_EQ(RunDialog("SERIES_SMOOTH", record), 0);
    EXPECT_EQ(record.method, kSmoothDouble) << "Cancel keeps the record";
}

}  // namespace
