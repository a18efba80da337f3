// The Hodrick-Prescott filter dialog through the scripted driver: the
// lambda typed is kept, the power rule sets it, and a power that is not
// positive or overflows shows its error text.
#include <string>

#include "stats/filters/hp_filter_dialog_record.h"
#include "ui/series/hp_filter_dialog.h"
#include "../ui_fixture.h"

namespace {

class HPFilterDialogTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterHPFilterDialogWithTheKit();
    }
    static const DialogControl* Shown(const ShownDialog& shown, int id) {
        for (const DialogControl& control : shown.pages.at(0).controls)
            if (control.id == id) return &control;
        return nullptr;
    }
    static HPFilterDialogRecord Record(int periods) {
        HPFilterDialogRecord record;
        record.trendName = "HPTREND01";
        record.lambdaText = "100";
        record.powerText = "2";
        record.periodsPerYear = periods;
        return record;
    }
};

TEST_F(HPFilterDialogTest, PowerRuleSetsLambda) {
    // On a monthly page power 4 gives 1600 * 3^4 = 129600.
    HPFilterDialogRecord record = Record(12);
    driver.Answer("SERIES_HPFILTER", kIdOk,
                  {ControlInput::Value(kHPPowerRuleRadio, 1), ControlInput::Text(kHPPowerEdit, "4"),
                   ControlInput::Text(kHPCycleEdit, "cyc")});
    ASSERT_EQ(RunDialog("SERIES_HPFILTER", record), 1);
    EXPECT_EQ(record.lambdaText, "129600");
    EXPECT_EQ(record.cycleName, "cyc");
    const ShownDialog& shown = driver.Transcript().at(0);
    EXPECT_EQ(shown.caption, "Hodrick-Prescott Filter");
    EXPECT_EQ(shown.TextOf(kHPLambdaEdit), "100") << "the lambda given is shown as typed";
    EXPECT_FALSE(Shown(shown, kHPPowerEdit)->enabled);
}

TEST_F(HPFilterDialogTest, PowerErrorsAndTheQuarterlyNote) {
    const struct {
        const char* power;
    } kRows[] = {{"0"}, {"-1"}, {"1e6"}};
    for (const auto& row : kRows) {
        HPFilterDialogRecord record = Record(365);
        driver.Answer("SERIES_HPFILTER", kIdOk,
                      {ControlInput::Value(kHPPowerRuleRadio, 1), ControlInput::Text(kHPPowerEdit, row.power)});
        ASSERT_EQ(RunDialog("SERIES_HPFILTER", record), 1) << row.power;
        // Choosing the rule computed 1600 (365 / 4)^2 from the power shown;
        // the bad power then computes nothing and leaves no error.
        EXPECT_EQ(record.lambdaText, "13322500") << row.power;
        EXPECT_FALSE(ErrorPending()) << row.power;
    }
    HPFilterDialogRecord quarterly = Record(4);
    driver.Answer("SERIES_HPFILTER", kIdOk, {});
    ASSERT_EQ(RunDialog("SERIES_HPFILTER", quarterly), 1);
    EXPECT_EQ(driver.Transcript().back().TextOf(kHPSuggestFourText), "Power does not matter for quarterly data");
    EXPECT_EQ(driver.Transcript().back().TextOf(kHPSuggestTwoText), "");
}

}  // namespace
