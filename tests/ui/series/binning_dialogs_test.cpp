// CLASSIFY and STATBY typed without options (or with options that do not
// validate) ask in their dialogs: OK gives what the same typed options
// give, the controls follow the method, encoding and layout chosen, an
// invalid answer brings the dialog again, Cancel gives nothing and no
// message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "data/series/series.h"
#include "data/valmaps/valmap.h"

#include "../typed_session.h"
#include "ui/series/binning_dialogs.h"

namespace {

class BinningDialogsTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        Type("wfcreate u 12");
        Type("series y");
        Type("y.fill 3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8");
        Type("series g = 2 - @mod(@obsnum, 2)");
        frontend.ClearWindowsAndStatus();
        frontend.ClearTranscript();
    }
    // The values of a series of the current page.
    static std::vector<double> Values(const char* name) {
        std::vector<double> values;
        auto* found = dynamic_cast<series*>(FindPageObject(name, 0));
        if (found)
            for (int t = 0; t < found->Count(); ++t) values.push_back(found->Value(t));
        return values;
    }
    const DialogControl* Shown(int id) const {
        for (const DialogControl& c : frontend.Transcript().back().pages.front().controls)
            if (c.id == id) return &c;
        return nullptr;
    }
};

TEST_F(BinningDialogsTest, StatByDialogGivesTheTableOfTheTypedOptions) {
    const std::string fromDialog = AnsweredView(
        "show y.statby g",
        {{"STAT_ByGroup",
          {ControlInput::Value(kByStatMedianCheck, 1), ControlInput::Value(kByStatStdDevCheck, 0),
           ControlInput::Value(kByStatListRadio, 1), ControlInput::Value(kByStatSubMarginsCheck, 0)},
          kIdOk}});
    // The dialog opened with the defaults and the classifiers typed.
    EXPECT_EQ(frontend.Transcript().back().TextOf(kByStatClassifiersEdit), "g");
    EXPECT_EQ(Shown(kByStatMeanCheck)->value, 1);
    EXPECT_FALSE(Shown(kByStatSubMarginsCheck)->enabled);
    EXPECT_FALSE(Shown(kByStatQuantileEdit)->enabled);
    EXPECT_TRUE(Shown(kByStatBinsEdit)->enabled);
    const std::string typed = TypedView("show y.statby(med, nostd, l, nos) g");
    EXPECT_NE(typed.find(" Median"), std::string::npos);
    EXPECT_EQ(fromDialog, typed);
}

TEST_F(BinningDialogsTest, StatByOptionsButtonChoosesTheQuantileMethod) {
    const std::string fromDialog = AnsweredView(
        "show y.statby g",
        {{"STAT_ByGroup",
          {ControlInput::Value(kByStatQuantileCheck, 1), ControlInput::Text(kByStatQuantileEdit, "0.25")},
          kByStatOptionsButton},
         {"STAT_QuantMethod", {ControlInput::Value(kQuantMethodCombo, 3)}, kIdOk},
         {"STAT_ByGroup", {}, kIdOk}});
    EXPECT_NE(fromDialog.find("using the Blom definition."), std::string::npos);
    EXPECT_EQ(fromDialog, TypedView("show y.statby(quant=0.25, q=b) g"));
}

TEST_F(BinningDialogsTest, AnInvalidAnswerAsksAgainAndCancelIsSilent) {
    // No statistic: the dialog comes again, and the second answer cancels.
    const std::string view = AnsweredView(
        "show y.statby(nomean, nostd, nocount) g",
        {{"STAT_ByGroup", {}, kIdOk}, {"STAT_ByGroup", {}, kIdCancel}});
    EXPECT_EQ(view, "");
    EXPECT_EQ(AnsweredView("y.classify", {{"SERIES_CLASSIFY", {}, kIdCancel}}), "");
    EXPECT_EQ(Type("show y_ct"), "Y_CT is not defined");
}

TEST_F(BinningDialogsTest, ClassifyDialogWritesTheSeriesOfTheTypedCommand) {
    AnsweredView("y.classify",
                 {{"SERIES_CLASSIFY",
                   {ControlInput::Value(kCutMethodCombo, 3), ControlInput::Text(kCutLimitsEdit, "5 1 3"),
                    ControlInput::Text(kCutSeriesEdit, "YC"), ControlInput::Text(kCutValueMapEdit, "YM")},
                   kIdOk}});
    // The defaults shown: the names from the source and the step method's
    // controls.
    EXPECT_EQ(frontend.Transcript().back().TextOf(kCutSeriesEdit), "Y_CT");
    EXPECT_EQ(frontend.Transcript().back().TextOf(kCutValueMapEdit), "Y_MP");
    EXPECT_TRUE(Shown(kCutStartEdit)->visible);
    EXPECT_FALSE(Shown(kCutLimitsEdit)->visible);
    EXPECT_FALSE(Shown(kCutQuantileCombo)->visible);
    EXPECT_EQ(Type("y.classify(method=limits) 5 1 3 @ typed typedm"), "");
    EXPECT_EQ(Values("YC"), (std::vector<double>{3, 2, 3, 2, 4, 4, 2, 4, 4, 3, 4, 4}));
    EXPECT_EQ(Values("YC"), Values("TYPED"));
    auto* map = dynamic_cast<ValMap*>(FindPageObject("YM", 0));
    ASSERT_NE(map, nullptr);
    std::vector<std::string> labels;
    for (int i = 2; i < map->Count(); ++i) labels.push_back(map->Entry(i).label.c_str());
    EXPECT_EQ(labels, (std::vector<std::string>{"< 1", "[1, 3)", "[3, 5)", ">= 5"}));
}

TEST_F(BinningDialogsTest, ClassifyControlsFollowMethodAndEncoding) {
    // Quantiles have no encoding of their own, so it cannot be chosen.
    frontend.Answer("SERIES_CLASSIFY", kIdOk,
                    {ControlInput::Value(kCutMethodCombo, 2), ControlInput::Value(kCutEncodingCombo, 1)});
    EXPECT_NE(Type("y.classify"), "");
    // Midpoints make no value map, so its name cannot be typed.
    frontend.Answer("SERIES_CLASSIFY", kIdOk,
                    {ControlInput::Value(kCutEncodingCombo, 3), ControlInput::Text(kCutValueMapEdit, "M")});
    EXPECT_NE(Type("y.classify 4"), "");
    EXPECT_EQ(Type("show y_ct"), "Y_CT is not defined");
}

}  // namespace
