// The link and paste dialog over its record: what it opens with, how the
// contraction list follows an alpha source, the expanded name, the controls
// of the chosen merge, and the buttons' end codes.
#include <gtest/gtest.h>

#include <optional>

#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "support/scoped_home.h"
#include "ui/kit/dialog.h"
#include "ui/kit/frontend.h"
#include "ui/series/series_property_sheet.h"
#include "ui/shell/ostrel_startup.h"
#include "../fresh_runtime.h"
#include "ui/workfile/link_dialog.h"

namespace {

// The cast is to a reference, so a frontend of another type throws std::bad_cast instead of giving
// a null to call through.
ScriptedFrontend& Driver() { return dynamic_cast<ScriptedFrontend&>(CurrentFrontend()); }

class LinkDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Built before Driver() is used, since the driver is the frontend current at that moment.
        runtime.emplace();
        Driver().ClearTranscript();
        // Init comes first so that the fields below are set on top of its defaults; the tests then
        // change just what they are about.
        record.Init();
        record.sourceSeries = "GDP";
        record.sourcePage = "ANNUAL";
        record.namePattern = "*";
        record.linkAllowedByPaste = 1;
    }
    void TearDown() override {
        // Answers a failed test did not use are dropped while the runtime, and with it the
        // frontend, is still there.
        Driver().ClearAnswers();
        runtime.reset();
    }
    // The control as the user first saw it.
    static const DialogControl& Shown(int id) {
        for (const DialogControl& c : Driver().Transcript().back().pages.front().controls)
            if (c.id == id) return c;
        // Static, so the returned reference stays valid after the call. ADD_FAILURE marks the test
        // as failed but lets it run on, so something must be returned.
        static DialogControl none;
        ADD_FAILURE() << "no control " << id;
        return none;
    }
    // The control after the last change the dialog made to it.
    static DialogControl Last(int id) {
        const ShownDialog& shown = Driver().Transcript().back();
        // Starting from the opening state gives an answer for controls that never changed; each
        // later change then overwrites it, so the newest wins.
        DialogControl result = Shown(id);
        for (const ShownDialog::Change& change : shown.changes)
            if (change.id == id) result = change.control;
        return result;
    }
    LinkSpecRecord record;
    ScopedHome home;
    // Declared after home, so it is destroyed first and the home outlasts it. The optional lets
    // SetUp choose when the runtime starts.
    std::optional<FreshRuntime> runtime;
};

TEST_F(LinkDialogTest, AFreshRecordOpensOnTheMatchMergeWithTheDefaultQuantile) {
    Driver().Answer("LINK_PASTE", kIdOk);
    EXPECT_EQ(RunLinkDialog(record, "LINK_PASTE"), kIdOk);
    EXPECT_EQ(Shown(kLinkMergeMatchRadio).value, 1);
    EXPECT_EQ(Shown(kLinkMergeDateRadio).value, 0);
    EXPECT_EQ(Shown(kLinkQuantileEdit).text, ".25");
    EXPECT_EQ(Shown(kLinkPasteSeriesRadio).value, 1);
    EXPECT_EQ(Shown(kLinkPasteGroup).text, "Paste gdp as");
    // The match-merge controls show, the frequency ones do not; the
    // quantile is enabled only for the quantile contraction.
    EXPECT_TRUE(Shown(kLinkSourceIdsEdit).visible);
    EXPECT_FALSE(Shown(kLinkHighToLowCombo).visible);
    EXPECT_FALSE(Shown(kLinkQuantileEdit).enabled);
    // The full list for a numeric source; an alpha source gets eight of its own in the next test.
    EXPECT_EQ(Shown(kLinkContractionCombo).items.size(), 17u);
    EXPECT_EQ(record.pasteAs, 0);
    EXPECT_EQ(record.mergeBy, 1);
    EXPECT_EQ(record.quantileText, ".25");
}

TEST_F(LinkDialogTest, AnAlphaSourceOffersTheEightContractionsOfTexts) {
    record.alpha = 1;
    Driver().Answer("LINK_PASTEALPHA", kIdOk, {ControlInput::Value(kLinkContractionCombo, 4)});
    EXPECT_EQ(RunLinkDialog(record, "LINK_PASTEALPHA"), kIdOk);
    const std::vector<std::string> expected = {"Unique values", "No contractions allowed", "First", "Last",
                                               "Maximum", "Minimum", "Number of obs", "Number of NAs"};
    EXPECT_EQ(Shown(kLinkContractionCombo).items, expected);
    // The list position is not the stored code: position 4 of the eight texts is "Maximum", which
    // the record keeps as 2.
    EXPECT_EQ(record.contraction, 2);  // "Maximum"
    // Texts are never merged by date with a conversion.
    EXPECT_FALSE(Shown(kLinkMergeDateRadio).enabled);
}

TEST_F(LinkDialogTest, ThePatternIsExpandedWithTheSourceName) {
    struct Case {
        const char* pattern;
        const char* expanded;
    } const cases[] = {
        {"*", "gdp"}, {"Real_*", "real_gdp"}, {"Output", "output"}, {"*_*", "gdp_gdp"},
        // Cut to 31 characters.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789", "abcdefghijklmnopqrstuvwxyz_0123"},
    };
    for (const Case& c : cases) {
        // Every star becomes the source name and the result is put in lower case: "Real_*" with
        // GDP gives "real_gdp", and "*_*" fills both places. The long pattern has 37 characters,
        // so its last six are lost.
        Driver().Answer("LINK_PASTE_NAME", kLinkOkToAllButton, {ControlInput::Text(kLinkPatternEdit, c.pattern)});
        EXPECT_EQ(RunLinkDialog(record, "LINK_PASTE_NAME"), kLinkOkToAllButton) << c.pattern;
        EXPECT_EQ(Last(kLinkExpandedText).text, c.expanded) << c.pattern;
        EXPECT_EQ(record.expandedName, c.expanded) << c.pattern;
        // Only the expanded name is lowered and cut; the pattern stays as typed.
        EXPECT_EQ(record.namePattern, c.pattern);
    }
    EXPECT_EQ(ExpandLinkName("Output", "GDP"), "output");
}

TEST_F(LinkDialogTest, ADateMergeShowsTheConversionsThePagesAllow) {
    record.frequencyConversion = 1;
    // Closes the low-to-high list even though the date merge shows the conversion controls.
    record.lowToHighAvailable = 0;
    Driver().Answer("LINK_PASTE", kIdOk,
                    {ControlInput::Value(kLinkPasteLinkRadio, 1), ControlInput::Value(kLinkMergeDateRadio, 1),
                     ControlInput::Value(kLinkHighToLowCombo, 2), ControlInput::Value(kLinkNoPartialCheck, 1)});
    EXPECT_EQ(RunLinkDialog(record, "LINK_PASTE"), kIdOk);
    EXPECT_EQ(Shown(kLinkMergeDateRadio).text, "Date with frequency conversion");
    // The dialog opened on the match merge, so the swap of controls is visible only in the last
    // state, not in the first.
    EXPECT_TRUE(Last(kLinkHighToLowCombo).visible);
    EXPECT_FALSE(Last(kLinkSourceIdsEdit).visible);
    EXPECT_FALSE(Last(kLinkLowToHighCombo).enabled);
    EXPECT_TRUE(Last(kLinkNoPartialCheck).enabled);
    EXPECT_EQ(record.pasteAs, 1);
    EXPECT_EQ(record.mergeBy, 0);
    // List choice 2 and the ticked check come back together in one number, 130.
    EXPECT_EQ(record.GetConversionCode(), 2 + 128);
}

TEST_F(LinkDialogTest, TheLinkChoiceNeedsLeaveToLink) {
    record.linkAllowedByPaste = 0;
    Driver().Answer("LINK_PASTE", kIdOk, {ControlInput::Value(kLinkPasteLinkRadio, 1)});
    // The script asks for OK, but its input goes to a choice that is not allowed: the run ends as
    // cancelled with error 80, and the record keeps pasteAs 0.
    EXPECT_EQ(RunLinkDialog(record, "LINK_PASTE"), kIdCancel);
    EXPECT_EQ(ErrorCode(), 80);
    // The error outlives the dialog, so it is cleared before the next run.
    ClearError();
    EXPECT_EQ(record.pasteAs, 0);
    // A raw copy between undated pages keeps the date choice, named so.
    record.rawCopy = 1;
    record.mergeBy = 0;
    Driver().Answer("LINK_PASTEFC", kLinkCancelButton);
    EXPECT_EQ(RunLinkDialog(record, "LINK_PASTEFC"), kLinkCancelButton);
    EXPECT_EQ(Shown(kLinkMergeDateRadio).text, "Raw copy");
    // The date choice is the one selected here, yet a raw copy converts nothing and the conversion
    // list stays hidden.
    EXPECT_FALSE(Shown(kLinkHighToLowCombo).visible);
    Driver().Answer("LINK_PASTEFC", kLinkCancelAllButton);
    EXPECT_EQ(RunLinkDialog(record, "LINK_PASTEFC"), kLinkCancelAllButton);
}

}  // namespace
