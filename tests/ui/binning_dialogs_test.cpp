// The CLASSIFY and STATBY dialogs driven by the scripted driver: what the
// dialog chooses gives the table or series of the typed command, the
// controls follow the method, encoding and layout, Cancel gives error 999
// and nothing else, and an invalid record keeps the dialog open.
#include <memory>
#include <string>
#include <vector>

#include "core/objects/option_list.h"
#include "data/series/series.h"
#include "data/valmaps/valmap.h"
#include "equation_page_fixture.h"
#include "output/table/dense_table.h"
#include "stats/binning/classify.h"
#include "stats/binning/statby_view.h"
#include "ui/binning_dialogs.h"

namespace {

using uitest::EquationPageTest;

// Each test queues its answers before the command runs, in the order the dialogs will ask for
// them, and afterwards reads the driver's transcript and the page.
class BinningDialogsTest : public EquationPageTest {
protected:
    // Calls KitTest's set-up directly, passing over any that EquationPageTest has, so the page is
    // opened here. G alternates 1 and 2 and so splits the twelve values of Y into two groups of
    // six.
    void SetUp() override {
        KitTest::SetUp();
        OpenAnnualPage("1912");
        AddSeries("Y", {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8});
        AddSeries("G", {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2});
        RegisterBinningDialogsWithTheKit();
    }
    // The name must be that of a series on the page, since the cast result is dereferenced at
    // once.
    series& Named(const char* name) { return *dynamic_cast<series*>(page_->FindObject(name, 0, false)); }
    // An empty letter list is passed as null options, and that is the call the tests use to bring
    // up the dialog; with letters it runs as the typed command. Both ways return rendered text, so
    // they can be compared directly.
    std::string StatBy(const std::vector<const char*>& letters, const char* classifiers) {
        OptionList options;
        for (const char* letter : letters) options.Add(letter);
        return Render(ViewStatsByClassification(Named("Y"), vstring(classifiers), letters.empty() ? nullptr : &options));
    }
    // Needs at least one dialog already shown.
    const ShownDialog& Last() const { return driver.Transcript().back(); }
    // Looks at the first page of the dialog only and gives null for an id not there. The pointer
    // leads into the shown record and is good only as long as that is.
    static const DialogControl* Find(const ShownDialog& shown, int id) {
        for (const DialogControl& c : shown.pages.front().controls)
            if (c.id == id) return &c;
        return nullptr;
    }
};

TEST_F(BinningDialogsTest, StatByDialogGivesTheTypedTable) {
    // The list radio comes before the sub-margins box because that box is disabled when the dialog
    // opens, and the driver cannot set a disabled control.
    driver.Answer("STAT_ByGroup", 1,
                  {ControlInput::Value(kByStatMedianCheck, 1), ControlInput::Value(kByStatStdDevCheck, 0),
                   ControlInput::Value(kByStatListRadio, 1), ControlInput::Value(kByStatSubMarginsCheck, 0)});
    const std::string fromDialog = StatBy({}, "g");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // The dialog opened with the defaults and the classifiers typed.
    const ShownDialog& shown = Last();
    EXPECT_EQ(shown.TextOf(kByStatClassifiersEdit), "g");
    EXPECT_EQ(Find(shown, kByStatMeanCheck)->value, 1);
    EXPECT_FALSE(Find(shown, kByStatSubMarginsCheck)->enabled);
    EXPECT_FALSE(Find(shown, kByStatQuantileEdit)->enabled);
    EXPECT_TRUE(Find(shown, kByStatBinsEdit)->enabled);
    // Each letter matches one answer above: MED turns the median on, NOSTD the standard deviation
    // off, L chooses the list layout and NOS turns the sub-margins off.
    const std::string typed = StatBy({"MED", "NOSTD", "L", "NOS"}, "g");
    EXPECT_EQ(fromDialog, typed);
    EXPECT_NE(typed.find(" Median"), std::string::npos);
}

TEST_F(BinningDialogsTest, StatByOptionsButtonChoosesTheQuantileMethod) {
    // Three answers for one command: the options button leads to the second dialog, and the first
    // then asks again and needs its own OK. The quantile box is ticked before its edit is filled,
    // as the edit starts disabled.
    driver.Answer("STAT_ByGroup", kByStatOptionsButton,
                  {ControlInput::Value(kByStatQuantileCheck, 1), ControlInput::Text(kByStatQuantileEdit, "0.25")});
    driver.Answer("STAT_QuantOptions", 1, {ControlInput::Value(kQuantMethodCombo, 3)});
    driver.Answer("STAT_ByGroup", 1);
    const std::string fromDialog = StatBy({}, "g");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(fromDialog, StatBy({"QUANT=0.25", "Q=b"}, "g"));
    // Equal tables alone would also pass if both ways ignored the method, so the text must name
    // it.
    EXPECT_NE(fromDialog.find("using the Blom definition."), std::string::npos);
}

TEST_F(BinningDialogsTest, StatByDialogStaysOpenUntilTheRecordValidatesAndCancelIsSilent) {
    // No statistic: the dialog stays open for the next answer, which cancels.
    driver.Answer("STAT_ByGroup", 1,
                  {ControlInput::Value(kByStatMeanCheck, 0), ControlInput::Value(kByStatStdDevCheck, 0),
                   ControlInput::Value(kByStatCountCheck, 0)});
    driver.Answer("STAT_ByGroup", 2);
    EXPECT_EQ(StatBy({}, "g"), "");
    EXPECT_EQ(ErrorCode(), kErrorSilent);
    // Nothing left in the queue shows that the cancelling answer was used; had the first OK closed
    // the dialog, it would remain.
    EXPECT_EQ(driver.PendingAnswers(), 0u);
}

TEST_F(BinningDialogsTest, ClassifyDialogWritesTheSeriesAndItsMap) {
    driver.Answer("SERIES_CLASSIFY", 1,
                  {ControlInput::Value(kCutMethodCombo, 3), ControlInput::Text(kCutLimitsEdit, "5 1 3"),
                   ControlInput::Text(kCutSeriesEdit, "YC"), ControlInput::Text(kCutValueMapEdit, "YM")});
    ClassifySeries(Named("Y"), nullptr, vstring(""));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // The defaults shown: the names from the source, the step method's
    // controls, no limits.
    const ShownDialog& shown = Last();
    EXPECT_EQ(shown.TextOf(kCutSeriesEdit), "Y_CT");
    EXPECT_EQ(shown.TextOf(kCutValueMapEdit), "Y_MP");
    EXPECT_TRUE(Find(shown, kCutStartEdit)->visible);
    EXPECT_FALSE(Find(shown, kCutLimitsEdit)->visible);
    EXPECT_FALSE(Find(shown, kCutQuantileCombo)->visible);
    series& classified = Named("YC");
    // The limits typed as 5 1 3 work in ascending order, and a value equal to a limit goes into
    // the category above it: below 1 is 1, from 1 to under 3 is 2, from 3 to under 5 is 3, and 5
    // or more is 4. So 3 gives 3, 1 gives 2 and 5 gives 4.
    const double expected[] = {3, 2, 3, 2, 4, 4, 2, 4, 4, 3, 4, 4};
    for (int t = 0; t < 12; ++t) EXPECT_EQ(classified.Value(t), expected[t]) << t;
    ASSERT_NE(classified.GetValueMap(), nullptr);
    EXPECT_STREQ(classified.GetValueMap()->GetNameChars(), "YM");
}

TEST_F(BinningDialogsTest, ClassifyControlsFollowMethodAndEncoding) {
    // Quantiles: the encoding is not theirs, so the driver cannot choose it.
    driver.Answer("SERIES_CLASSIFY", 1,
                  {ControlInput::Value(kCutMethodCombo, 2), ControlInput::Value(kCutEncodingCombo, 1)});
    ClassifySeries(Named("Y"), nullptr, vstring("4"));
    // This error is how an answer the driver could not carry out shows itself. It is cleared
    // before the next run so that each check sees its own error.
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
    ClearError();
    // Midpoints: no value map and no NA category.
    driver.Answer("SERIES_CLASSIFY", 1,
                  {ControlInput::Value(kCutEncodingCombo, 3), ControlInput::Text(kCutValueMapEdit, "M")});
    ClassifySeries(Named("Y"), nullptr, vstring("4"));
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
    ClearError();
    driver.Answer("SERIES_CLASSIFY", 2);
    ClassifySeries(Named("Y"), nullptr, vstring("4"));
    EXPECT_EQ(ErrorCode(), kErrorSilent);
    // None of the three runs typed a series name, so a result would have gone to the proposed
    // Y_CT; its absence covers the refused answers as well as Cancel.
    EXPECT_EQ(page_->FindObject("Y_CT", 0, false), nullptr);
}

}  // namespace
