// The observation dialog (the Wald test's) through the scripted driver:
// the date it offers on a quarterly page, the observations typed texts
// name, and Cancel.
#include <string>

#include "estimation/statespace/sample_obs_dialog.h"
#include "ui/equation/wald_dialogs.h"
#include "ui/kit/message_box.h"
#include "../ui_fixture.h"
#include "workfile/pages/page_creation.h"

namespace {

// The page runs from 1990Q1 to 1999Q4, which is 40 quarters, so valid observations are 0 to 39 and
// -1 stands for none.
class SampleObsDialogTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterWaldDialogsWithTheKit();
        CreatePage(nullptr, CreationFrequency("Q"), "1990Q1", "1999Q4", 0, nullptr, nullptr);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
};

TEST_F(SampleObsDialogTest, OffersTheDateAndReadsTheAnswer) {
    driver.Answer("SAMPLESINGLEOBS", kIdOk, {ControlInput::Text(kOneEditId, "@last")});
    EXPECT_EQ(AskSampleObservation(0), 39);
    const ShownDialog& shown = driver.Transcript().at(0);
    EXPECT_EQ(shown.caption, "Observation");
    EXPECT_EQ(shown.TextOf(kOneEditId), "1990Q1");
    // With no input the offered text is read back: observation 5 is shown as its date, 1991Q2, and
    // must return as 5.
    driver.Answer("SAMPLESINGLEOBS", kIdOk, {});
    EXPECT_EQ(AskSampleObservation(5), 5) << "the offered date itself";
    // Cancel wins over the typed date, and unlike a text that cannot be read it leaves no error.
    driver.Answer("SAMPLESINGLEOBS", kIdCancel, {ControlInput::Text(kOneEditId, "1995Q1")});
    EXPECT_EQ(AskSampleObservation(0), -1);
    EXPECT_FALSE(ErrorPending());
}

TEST_F(SampleObsDialogTest, TextsAndTheirObservations) {
    // 1991q3 is four quarters of 1990 plus two, hence 6. 2005Q1 lies past the page's end and fails
    // like the empty text, with error 41.
    const struct {
        const char* text;
        int obs;
    } cases[] = {{"1990Q1", 0}, {"1991q3", 6}, {"@first+2", 2}, {"@last", 39}, {"2005Q1", -1}, {"", -1}};
    for (const auto& c : cases) {
        // Clears the previous case's error so that each code checked belongs to its own text.
        ClearError();
        EXPECT_EQ(ParseSampleObservation(c.text), c.obs) << c.text;
        EXPECT_EQ(ErrorCode(), c.obs < 0 ? 41 : 0) << c.text;
    }
    ClearError();
}

}  // namespace
