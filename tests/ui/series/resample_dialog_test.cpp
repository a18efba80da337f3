// RESAMPLE from a window's menu asks for its settings: they replace the
// typed options (the group's name stays), Cancel changes nothing, and the
// dialog's rules keep weights and blocks away from draws without
// replacement. SMOOTH shows the parameters of its search on the status bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/objects/type_codes.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "stats/filters/resampling.h"
#include "../typed_session.h"
#include "ui/series/resample_dialog.h"

namespace {

class ResampleDialogTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        Type("wfcreate u 40");
        Type("series x = @trend + 1");
        Type("series y = 100 + @trend");
        Type("group g x y");
        frontend.ClearWindowsAndStatus();
        frontend.ClearTranscript();
    }
    series* Series(const char* name) { return dynamic_cast<series*>(FindPageObject(name, kTypeSeries)); }
    std::vector<double> Values(const char* name) {
        std::vector<double> values;
        series* s = Series(name);
        if (s)
            for (int t = 0; t < s->Count(); ++t) values.push_back(s->Value(t));
        return values;
    }
    // The menu's road: the dialog, then the run; the error it left.
    int FromMenu(const char* source, const char* arguments = "") {
        ClearError();
        OptionList none;
        ResampleSeries(*Series(source), none, vstring(arguments), true);
        const int code = ErrorCode();
        ClearError();
        return code;
    }
};

TEST_F(ResampleDialogTest, TheDialogStartsFromItsDefaults) {
    frontend.Answer("STAT_BootStrap", kIdCancel);
    EXPECT_EQ(FromMenu("X"), 0);
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    const ShownDialog& shown = frontend.Transcript()[0];
    EXPECT_EQ(shown.caption, "Resample");
    EXPECT_EQ(shown.TextOf(kResampleNamesEdit), "*_B");
    EXPECT_EQ(shown.TextOf(kResampleBlockEdit), "1");
    EXPECT_EQ(shown.TextOf(kResampleInputEdit), "1 40");
    EXPECT_EQ(shown.TextOf(kResampleOutputEdit), "1 40");
    EXPECT_EQ(Series("X_B"), nullptr) << "Cancel makes nothing";
}

TEST_F(ResampleDialogTest, TheAnswersReplaceTheTypedOptions) {
    // Without replacement from the dialog equals the typed PERMUTE with the
    // same seed; the names come from the dialog, not the argument text.
    Type("rndseed 77");
    Type("x.resample(permute) *_q");
    Type("rndseed 77");
    frontend.Answer("STAT_BootStrap", kIdOk,
                    {ControlInput::Value(kResampleWithoutReplacementCheck, 1),
                     ControlInput::Text(kResampleNamesEdit, "*_p")});
    EXPECT_EQ(FromMenu("X", "unused_name"), 0);
    ASSERT_NE(Series("X_P"), nullptr);
    EXPECT_EQ(Values("X_P"), Values("X_Q"));
    EXPECT_EQ(Series("UNUSED_NAME"), nullptr);
    ASSERT_FALSE(frontend.Windows().empty());
    EXPECT_NE(frontend.Windows().back().text.find("X_P"), std::string::npos) << "the new series comes up";

    // Draws only from the input sample the dialog names, into its output
    // sample; the rest of a new series stays NA.
    frontend.Answer("STAT_BootStrap", kIdOk,
                    {ControlInput::Text(kResampleInputEdit, "1 5"), ControlInput::Text(kResampleOutputEdit, "11 30"),
                     ControlInput::Text(kResampleNamesEdit, "xs"), ControlInput::Text(kResampleBlockEdit, "2")});
    EXPECT_EQ(FromMenu("X"), 0);
    const std::vector<double> drawn = Values("XS");
    ASSERT_EQ(drawn.size(), 40u);
    for (int t = 0; t < 40; ++t) {
        if (t >= 10 && t < 30) {
            // Blocks of two start at 1 .. 4.
            EXPECT_GE(drawn[t], 1) << t;
            EXPECT_LE(drawn[t], 5) << t;
        } else {
            EXPECT_TRUE(IsMissing(drawn[t])) << t;
        }
    }
    for (int t = 10; t < 30; t += 2) EXPECT_EQ(drawn[t + 1], drawn[t] + 1) << t;
}

TEST_F(ResampleDialogTest, WithoutReplacementTakesNeitherWeightsNorBlocks) {
    // Checking the box selects "include NAs" and disables the block edit:
    // typing into it is refused by the script as a user could not.
    frontend.Answer("STAT_BootStrap", kIdOk,
                    {ControlInput::Value(kResampleCopyRadio, 1), ControlInput::Value(kResampleWithoutReplacementCheck, 1),
                     ControlInput::Text(kResampleBlockEdit, "3")});
    EXPECT_EQ(FromMenu("X"), 80);
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    bool includeSelected = false;
    for (const ShownDialog::Change& change : frontend.Transcript()[0].changes)
        if (change.id == kResampleIncludeRadio) includeSelected = change.control.value != 0;
    EXPECT_TRUE(includeSelected);
    EXPECT_EQ(Series("X_B"), nullptr);
}

TEST_F(ResampleDialogTest, TheGroupKeepsItsTypedName) {
    OptionList options;
    options.Add("name=gb");
    frontend.Answer("STAT_BootStrap", kIdOk, {ControlInput::Text(kResampleNamesEdit, "*_r")});
    auto* group = dynamic_cast<series_list*>(FindPageObject("G", 0));
    ASSERT_NE(group, nullptr);
    ResampleGroup(*group, options, vstring(""), true);
    EXPECT_EQ(ErrorCode(), 0);
    ClearError();
    ASSERT_NE(Series("X_R"), nullptr);
    ASSERT_NE(Series("Y_R"), nullptr);
    EXPECT_NE(FindPageObject("GB", 0), nullptr);
    // Rows stay together: y = x + 99 in every drawn row.
    const std::vector<double> xs = Values("X_R"), ys = Values("Y_R");
    for (size_t t = 0; t < xs.size(); ++t) EXPECT_EQ(ys[t], xs[t] + 99) << t;
}

TEST_F(ResampleDialogTest, SmoothShowsItsSearchOnTheStatusBar) {
    Type("rndseed 5");
    Type("series z = 10 + @cumsum(nrnd)");
    frontend.ClearWindowsAndStatus();
    EXPECT_EQ(Type("z.smooth(s) zs"), "");
    std::vector<std::string> alpha;
    for (const std::string& line : frontend.StatusLines())
        if (line.rfind("Alpha=", 0) == 0) alpha.push_back(line);
    ASSERT_GE(alpha.size(), 10u);
    EXPECT_EQ(alpha[0], "Alpha=0.1000");
    EXPECT_EQ(alpha[8], "Alpha=0.9000");

    frontend.ClearWindowsAndStatus();
    EXPECT_EQ(Type("z.smooth(n, e, 0.3) zn"), "");
    bool both = false;
    for (const std::string& line : frontend.StatusLines())
        both = both || (line.rfind("Alpha=", 0) == 0 && line.find("  Beta=0.3000") != std::string::npos);
    EXPECT_TRUE(both);
}

}  // namespace
