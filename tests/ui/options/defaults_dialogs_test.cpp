// The spreadsheet defaults: the spreadsheet words, the default number
// display and the justification with its indent; and the workfile storage
// defaults of the Options menu.
#include <gtest/gtest.h>

#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "ui/options/defaults_dialogs.h"
#include "ui/options/options_menu.h"
#include "ui/settings_fixture.h"
#include "ui/workfile/wf_save_dialog.h"
#include "workfile/file/save_options_dialog_records.h"

namespace uitest {
namespace {

// Each test queues an answer for a dialog template with the scripted driver, runs the dialog
// directly or through its Options menu command, then checks the result in the program settings, in
// the settings file, or in both. The answers name controls by the numeric ids below, so a
// renumbered dialog breaks the tests. Settings written by one run stay for the next within a test,
// and several table rows count on that, so their order matters.
enum : int { kSeriesMultiple = 696, kSeriesLabels = 691, kSeriesEdit = 692, kDisplayList = 3903, kDigits = 3900,
             kJustificationList = 3901, kIndent = 3902 };

// gtest builds a new fixture object for each TEST_F, so the command window is made and the save
// options dialog registered again before each test.
class DefaultsDialogTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        MakeCommandWindow();
        RegisterSaveOptionsDialogWithTheKit();
    }
    // The word packs the digit count into bits 0 to 3, the display mode into bits 4 to 7 and flags
    // into the bits under 0x7000. Fixed decimal with two digits thus has 0x32 as its low byte.
    static int NumberFormat() { return GetProgramSettings().Option(kKeyTableNumbFormat); }
};

TEST_F(DefaultsDialogTest, DigitCountsBelowThreeBecomeTwoButForSignificantDigits) {
    // The stored mode is the list index plus one. The last two rows expect 7 only because the
    // Scientific row before them stored it.
    struct Case {
        int listIndex;
        const char* digits;
        int mode;
        int stored;
    } cases[] = {
        {2, "0", 3, 2},   // Fixed decimal with 0 digits
        {1, "1", 2, 1},   // Significant digits with 1
        {0, "1", 1, 2},   // Fixed characters
        {3, "7", 4, 7},   // Scientific
        {2, "15", 3, 7},  // more than 14: the count before stays
        {2, "x", 3, 7},   // no digit: the count before stays
    };
    for (const Case& c : cases) {
        driver.Answer("GLOBAL_SPREADSHEET", kIdOk,
                      {ControlInput::Value(kDisplayList, c.listIndex), ControlInput::Text(kDigits, c.digits)});
        ASSERT_TRUE(RunOptionsMenuCommand(269));
        EXPECT_EQ((NumberFormat() >> 4) & 0xF, c.mode) << c.digits;
        EXPECT_EQ(NumberFormat() & 0xF, c.stored) << c.digits;
        EXPECT_EQ(FileValue("Options", "Table NumbFormat"), std::to_string(NumberFormat()));
    }
    // The flags are the checks.
    driver.Answer("GLOBAL_SPREADSHEET", kIdOk,
                  {ControlInput::Value(3905, 1), ControlInput::Value(3904, 0), ControlInput::Value(3907, 1)});
    ASSERT_EQ(EditSpreadsheetDefaults(), 1);
    // The mask also covers 0x2000, so the check fails if that bit is set along with the two
    // expected ones.
    EXPECT_EQ(NumberFormat() & 0x7000, 0x1000 | 0x4000);
}

TEST_F(DefaultsDialogTest, SpreadsheetWordsAreTheSumOfTheirChoices) {
    driver.Answer("GLOBAL_SPREADSHEET", kIdOk,
                  {ControlInput::Value(kSeriesMultiple, 1), ControlInput::Value(kSeriesLabels, 0),
                   ControlInput::Value(kSeriesEdit, 1), ControlInput::Value(693, 1), ControlInput::Value(698, 1),
                   ControlInput::Value(695, 1)});
    ASSERT_EQ(EditSpreadsheetDefaults(), 1);
    EXPECT_EQ(FileValue("Options", "Series Table"), "14");
    EXPECT_EQ(FileValue("Options", "Group Table"), "9");
    EXPECT_EQ(FileValue("Options", "Dense Table"), "2");
    // Shown again as chosen.
    driver.ClearTranscript();
    driver.Answer("GLOBAL_SPREADSHEET", kIdCancel);
    EXPECT_EQ(EditSpreadsheetDefaults(), 0);
    // The transcript was cleared after the first run, so entry 0 is the dialog just cancelled,
    // filled from the stored words.
    for (const DialogControl& control : driver.Transcript()[0].pages[0].controls) {
        if (control.id == kSeriesMultiple || control.id == kSeriesEdit) {
            EXPECT_EQ(control.value, 1) << control.id;
        } else if (control.id == kSeriesLabels || control.id == 690 || control.id == 697) {
            EXPECT_EQ(control.value, 0) << control.id;
        }
    }
}

TEST_F(DefaultsDialogTest, TheIndentIsKeptWithinNoughtAndOneHundredNinetyNine) {
    // The stored number is the alignment's code plus 16 times the indent: Right with 12 gives 2 +
    // 192 = 194. The refused 250 leaves the 12 of the row before it, so those two rows must stay
    // in this order.
    struct Case {
        int listIndex;
        const char* indent;
        int stored;
    } cases[] = {
        {3, "12", 2 + 16 * 12},   // Right
        {3, "250", 2 + 16 * 12},  // ignored
        {2, "0", 4},              // Center
        {0, "-3", 1},             // Auto; no digit first
        {1, "199", 16 * 199},     // Left
    };
    for (const Case& c : cases) {
        driver.Answer("GLOBAL_SPREADSHEET", kIdOk,
                      {ControlInput::Value(kJustificationList, c.listIndex), ControlInput::Text(kIndent, c.indent)});
        ASSERT_EQ(EditSpreadsheetDefaults(), 1);
        EXPECT_EQ(FileValue("Options", "Table Justification"), std::to_string(c.stored)) << c.indent;
    }
}

TEST_F(DefaultsDialogTest, TheWorkfileStorageDefaultsWriteTheWordAndTheBackup) {
    // Both settings start out set: the prompt flag has to survive an answer that doesn't mention
    // it, and the backup's 0 can then only come from the dialog.
    GetProgramSettings().SetOption(kKeyWFStorageOptions, kStoragePrompt);
    GetProgramSettings().SetOption(kKeyBackupWF, 1);
    driver.Answer("GLOBAL_WF_SAVEOPT", kIdOk,
                  {ControlInput::Value(1895, 1), ControlInput::Value(1897, 1), ControlInput::Value(1899, 0)});
    ASSERT_TRUE(RunOptionsMenuCommand(296));
    EXPECT_EQ(FileValue("Options", "WF Storage Options"),
              std::to_string(kStorageSinglePrecision | kStorageCompressed | kStoragePrompt));
    EXPECT_EQ(FileValue("Options", "Backup WF"), "0");
}

}  // namespace
}  // namespace uitest
