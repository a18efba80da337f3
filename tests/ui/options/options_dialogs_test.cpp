// The Options menu's dialogs: file locations checked and saved, the
// restart notice only where a restart is needed, the alphanumeric length
// and its limits, estimation defaults, the frequency conversion word as the
// lists show it, the advanced system defaults, and the menu toggles.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/memory/product_registry_access.h"
#include "core/memory/region_choice.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "command/program/program.h"
#include "ui/database/database_window.h"
#include "ui/kit/font_dialog.h"
#include "ui/options/options_dialogs.h"
#include "ui/options/options_menu.h"
#include "ui/settings_fixture.h"
#include "ui/text/text_pane.h"
#include "ui/text/text_window.h"

namespace uitest {
namespace {

// The fixture plays the user of the Options menu. A test queues answers by dialog template with
// driver.Answer, runs the dialog directly or by its menu number through RunOptionsMenuCommand, and
// then compares three places: the transcript of what was shown, the live program settings and the
// settings file. A dialog that comes back after a bad entry takes a further queued answer, so
// tests of bad input queue a Cancel behind the OK to end it.
class OptionsDialogTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        MakeCommandWindow();
    }
    // Adds one for each showing under this template. The count runs over the whole transcript, so
    // showings from earlier in the same test are included unless ClearTranscript came between.
    int Count(const char* templateName) const {
        int n = 0;
        for (const ShownDialog& shown : driver.Transcript()) n += shown.templateName == templateName;
        return n;
    }
    // A value that cannot be read comes back as "(none)", so a failed comparison tells a missing
    // value from an empty one. The buffer is copied into the returned string before it goes out of
    // scope.
    std::string Registry(const char* name) const {
        char buffer[512] = "";
        return ReadProductRegistryValue(name, buffer, sizeof buffer) ? buffer : "(none)";
    }
    // create_directories accepts a folder that is already there, so a test may ask for the same
    // name repeatedly, as the "data" rows below do.
    std::string Folder(const char* name) {
        const std::string path = home_->Path(name);
        std::filesystem::create_directories(path);
        return path;
    }
};

TEST_F(OptionsDialogTest, FileLocationsDropTrailingSlashesButARootKeepsItsOne) {
    struct Case {
        std::string typed;
        std::string saved;
    } cases[] = {
        {Folder("data") + "/", Folder("data")},
        {Folder("data") + "//", Folder("data")},
        {"/", "/"},
    };
    // One slash or two after "data" are both cut, but "/" consists of nothing else and would
    // become an empty path if it were cut too.
    for (const Case& c : cases) {
        // 2804 is the entry for the working directory: what is typed there must reach both
        // WorkingDirectory() and the "Path" key of "Position".
        driver.Answer("GLOBAL_PATHS", kIdOk, {ControlInput::Text(2804, c.typed)});
        ASSERT_EQ(RunOptionsMenuCommand(233), true);
        EXPECT_EQ(GetProgramSettings().WorkingDirectory().c_str(), c.saved) << c.typed;
        EXPECT_EQ(FileValue("Position", "Path"), c.saved);
    }
    // Checked once after the loop, this covers all three rows: a new working directory asks for no
    // restart.
    EXPECT_EQ(Count("MSG_EXCLAMATION"), 0);
}

TEST_F(OptionsDialogTest, AFolderThatIsNotThereIsShownAndTheDialogComesBack) {
    const std::string missing = home_->Path("no/such/folder");
    driver.Answer("GLOBAL_PATHS", kIdOk, {ControlInput::Text(2800, missing)});
    // This answers the second showing. The refused folder brings the dialog back, and Cancel then
    // leaves it with nothing saved, which is why EditPaths returns 0.
    driver.Answer("GLOBAL_PATHS", kIdCancel);
    // Taken as a string of its own before the dialog runs, so the last check compares with the old
    // text and not with whatever the setting holds by then.
    const std::string before = GetProgramSettings().TempDirectory().c_str();
    EXPECT_EQ(EditPaths(), 0);
    EXPECT_EQ(Count("GLOBAL_PATHS"), 2);
    // The second showing holds the entry as typed.
    EXPECT_EQ(driver.Transcript().back().TextOf(2800), missing);
    // An ASSERT, because back() on an empty list is undefined and the next check must not be
    // reached then.
    ASSERT_FALSE(State().notices.empty());
    EXPECT_NE(State().notices.back().find(missing + " does not exist"), std::string::npos) << State().notices.back();
    EXPECT_EQ(GetProgramSettings().TempDirectory().c_str(), before);
}

TEST_F(OptionsDialogTest, OnlyTheFoldersReadAtStartUpAskForARestart) {
    const std::string temp = Folder("scratch");
    driver.Answer("GLOBAL_PATHS", kIdOk, {ControlInput::Text(2800, temp)});
    ASSERT_EQ(EditPaths(), 1);
    EXPECT_EQ(GetProgramSettings().TempDirectory().c_str(), temp);
    // The temporary folder goes to the registry as well as to the live settings, and it is in use
    // at once, so no notice follows.
    EXPECT_EQ(Registry("TempPath"), temp);
    EXPECT_EQ(Count("MSG_EXCLAMATION"), 0);
    // The settings folder moves only at the next start.
    const std::string settings = Folder("settings");
    driver.Answer("GLOBAL_PATHS", kIdOk, {ControlInput::Text(2801, settings)});
    ASSERT_EQ(EditPaths(), 1);
    EXPECT_EQ(Registry("IniPath"), settings);
    // The count was 0 after the temporary folder, so this one notice belongs to the settings
    // folder alone.
    EXPECT_EQ(Count("MSG_EXCLAMATION"), 1);
}

TEST_F(OptionsDialogTest, TheAlphaLengthIsAtMostAThousandAndNeedsANumber) {
    GetProgramSettings().SetOption(kKeyAlphaTruncate, 80);
    // 5000 stores 1000 and shows the dialog again with it.
    driver.Answer("GLOBAL_ALPHALEN", kIdOk, {ControlInput::Text(340, "5000")});
    // The first OK has already stored 1000 by the time this Cancel is given. The result is
    // therefore 1, "changed", although the last button pressed was Cancel.
    driver.Answer("GLOBAL_ALPHALEN", kIdCancel);
    EXPECT_EQ(EditAlphaTruncation(), 1);
    EXPECT_EQ(GetProgramSettings().Option(kKeyAlphaTruncate), 1000);
    EXPECT_EQ(FileValue("Options", "Alpha Truncate"), "1000");
    ASSERT_EQ(Count("GLOBAL_ALPHALEN"), 2);
    EXPECT_EQ(driver.Transcript()[0].TextOf(340), "80");
    EXPECT_EQ(driver.Transcript()[1].TextOf(340), "1000");
    // 0, a negative number or a text: the dialog again with the stored length.
    for (const char* typed : {"0", "-4", "many"}) {
        // Without this the showings of the passes before would still be counted, and index 1 below
        // would point at an older dialog.
        driver.ClearTranscript();
        driver.Answer("GLOBAL_ALPHALEN", kIdOk, {ControlInput::Text(340, typed)});
        driver.Answer("GLOBAL_ALPHALEN", kIdCancel);
        // Refused entries store nothing, so here the Cancel gives 0, unlike the 5000 above, which
        // was stored in its cut form.
        EXPECT_EQ(EditAlphaTruncation(), 0) << typed;
        ASSERT_EQ(Count("GLOBAL_ALPHALEN"), 2) << typed;
        EXPECT_EQ(driver.Transcript()[1].TextOf(340), "1000") << typed;
        EXPECT_EQ(GetProgramSettings().Option(kKeyAlphaTruncate), 1000) << typed;
    }
}

TEST_F(OptionsDialogTest, EstimationDefaultsAreKeptInTheirRanges) {
    struct Case {
        const char* iterations;
        const char* convergence;
        const char* savedIterations;
        const char* savedConvergence;
    } cases[] = {
        {"0", "1", "1", "0.2"},
        {"1", "1e-30", "1", "1e-24"},
        {"250", "0.001", "250", "0.001"},
        // A text that is no number keeps the setting.
        {"none", "tight", "250", "0.001"},
    };
    // The rows build on each other and must keep their order: the last one expects 250 and 0.001
    // because the row before it saved them. Iterations have a floor of 1, so 0 becomes 1.
    // Convergence is held between 1e-24 and 0.2, so 1 becomes 0.2 and 1e-30 becomes 1e-24.
    for (const Case& c : cases) {
        driver.Answer("Global_EqOptions", kIdOk,
                      {ControlInput::Text(613, c.iterations), ControlInput::Text(614, c.convergence)});
        ASSERT_EQ(RunOptionsMenuCommand(268), true);
        EXPECT_EQ(FileValue("Options", "Max Iterations"), c.savedIterations) << c.iterations;
        EXPECT_EQ(FileValue("Options", "Convergence"), c.savedConvergence) << c.convergence;
    }
    // The option bits: numeric derivatives 2, accuracy 1, display 4.
    driver.Answer("Global_EqOptions", kIdOk,
                  {ControlInput::Value(619, 1), ControlInput::Value(618, 1), ControlInput::Value(1714, 1)});
    ASSERT_EQ(EditEstimationOptions(), 1);
    EXPECT_EQ(FileValue("Options", "Estimation Options"), "7");
    // The dialog opens with the 7 just saved. Choosing 617 takes away the accuracy bit 1 and
    // clearing 1714 takes away the display bit 4, so 7 - 1 - 4 leaves 2. Control 619 is not
    // touched, which shows that an untouched bit survives OK.
    driver.Answer("Global_EqOptions", kIdOk, {ControlInput::Value(617, 1), ControlInput::Value(1714, 0)});
    ASSERT_EQ(EditEstimationOptions(), 1);
    EXPECT_EQ(FileValue("Options", "Estimation Options"), "2");
}

TEST_F(OptionsDialogTest, TheConversionWordShowsItsMethods) {
    struct Case {
        int word;
        const char* high;
        const char* low;
        int noPartials;
    } cases[] = {
        {0x0003, "First observation", "Constant-match average", 0},
        {0x0587, "No down conversions", "Linear-match last", 1},
        {0x0908, "Average observations", "Constant-match average", 0},
    };
    // In 0x0587 the low byte is 0x87, the flag 0x80 beside a method code of 7, so the flag has to
    // be masked off before the method is looked up. The dialog is only cancelled here: this loop
    // checks the display, not the saving.
    for (const Case& c : cases) {
        GetProgramSettings().SetOption(kKeyFrequencyConversion, c.word);
        // Keeps the transcript at one entry a pass, which the size check and index 0 rely on.
        driver.ClearTranscript();
        driver.Answer("GLOBAL_DateAndFC", kIdCancel);
        EditFrequencyConversion();
        ASSERT_EQ(driver.Transcript().size(), 1u);
        EXPECT_EQ(driver.Transcript()[0].TextOf(684), c.high) << c.word;
        EXPECT_EQ(driver.Transcript()[0].TextOf(683), c.low) << c.word;
    }
    // OK writes the word of the lists and the check, and the date settings,
    // and open windows draw their dates again.
    PlainWindow* window = OpenPlainWindow("Workfile", "gdp", kWindowWorkfile);
    const int updatesBefore = window->updates;
    driver.Answer("GLOBAL_DateAndFC", kIdOk,
                  {ControlInput::Value(684, 1), ControlInput::Value(683, 2), ControlInput::Value(682, 1),
                   ControlInput::Value(671, 1), ControlInput::Value(672, 1)});
    // The expected word is 2 + 768 + 128 = 898, or 0x0382: a method code in each byte, and the
    // flag 0x80 from the check 682. The list positions given were 1 and 2, so the codes are not
    // simply the positions.
    ASSERT_EQ(EditFrequencyConversion(), 1);
    EXPECT_EQ(FileValue("Options", "FrequencyConversion"), std::to_string(2 + 256 * 3 + 128));
    EXPECT_EQ(FileValue("Options", "DateFormat"), "1");
    EXPECT_EQ(FileValue("Options", "Freq in Date Format"), "0");
    // Asks for at least one more update than before OK, not for an exact number of redraws.
    EXPECT_GT(window->updates, updatesBefore);
}

TEST_F(OptionsDialogTest, ResetRestoresTheDefaultReserveOfFourHundredMegabytes) {
    // The three settings are first moved off their defaults, so that the reset has something to
    // put back.
    SetReserveMemorySetting(10);
    GetProgramSettings().SetOption(kKeyMATMaxObs, 9000000);
    GetProgramSettings().SetOption(kKeyIntelOpCode, 0);
    driver.Answer("ADVANCED_SYSOP", 1503);
    driver.Answer("ADVANCED_SYSOP", kIdOk);
    ASSERT_EQ(RunOptionsMenuCommand(288), true);
    ASSERT_GE(driver.Transcript().size(), 1u);
    const ShownDialog& shown = driver.Transcript()[0];
    // With -1 as the start, a control that the reset never touches fails its check below instead
    // of passing by chance.
    int reserve = -1, maximum = -1, code = -1;
    // Button 1503 sets the controls while the dialog is up, and the transcript records each change
    // in order. A later change to the same control overwrites an earlier one here, so the last
    // value is what gets compared.
    for (const ShownDialog::Change& change : shown.changes) {
        if (change.id == 1501) reserve = change.control.value;
        if (change.id == 1502) maximum = change.control.value;
        if (change.id == 1500) code = change.control.value;
    }
    EXPECT_EQ(reserve, 4) << "400 MB";
    EXPECT_EQ(maximum, 2) << "4 million";
    EXPECT_EQ(code, 1);
    // The setting counts in steps of 100 MB, so the 10 from above has gone to 4. The maximum is
    // different: its control holds a list position, 2, while the file gets the full number
    // 4000000.
    EXPECT_EQ(GetReserveMemorySetting(), 4);
    EXPECT_EQ(FileValue("Options", "MAT Max Obs"), "4000000");
    EXPECT_EQ(FileValue("Options", "Intel Op Code"), "1");
    // The reserve changed: a restart is needed.
    EXPECT_EQ(Count("MSG_EXCLAMATION"), 1);
}

TEST_F(OptionsDialogTest, WindowOptionsAndAFontAreWrittenAtOnce) {
    // The workfile windows' font at 12 points, bold; then the warnings and
    // untitled windows, and the focus to the active window.
    driver.Answer("Global_WindowOptions", 1421);
    // Button 1421 opens the font dialog from inside the window options. Its answer is queued under
    // its own template, and the next answer then closes the outer dialog.
    driver.Answer("FontDlg", kIdOk, {ControlInput::Text(kFontSizeCombo, "12"), ControlInput::Text(kFontStyleCombo, "Bold")});
    driver.Answer("Global_WindowOptions", kIdOk,
                  {ControlInput::Value(401, 0), ControlInput::Value(407, 1), ControlInput::Value(413, 1)});
    ASSERT_TRUE(RunOptionsMenuCommand(234));
    EXPECT_EQ(FileValue("Options", "WFH6"), "12");
    // Bold is saved as the weight 700, apart from the height in the key above.
    EXPECT_EQ(FileValue("Options", "WFW6"), "700");
    EXPECT_EQ(GetProgramSettings().Font(kFontWorkfile).height, 12);
    EXPECT_EQ(FileValue("Options", "WarnMatrix"), "0");
    // No input touches this warning, so OK must write it back as the dialog showed it.
    EXPECT_EQ(FileValue("Options", "WarnWorkFile"), "1");
    EXPECT_EQ(FileValue("Options", "OneUnMatrix"), "1");
    EXPECT_EQ(FileValue("Options", "Command Focus6"), "0");
    // The dialog showed the settings as they were.
    EXPECT_EQ(driver.Transcript()[0].templateName, "Global_WindowOptions");
}

TEST_F(OptionsDialogTest, MenuTogglesWriteTheirSettingAtOnce) {
    struct Case {
        int command;
        const char* key;
        const char* value;
    } cases[] = {
        {302, "AutoSer Report Err", "1"}, {303, "AutoSer Report Err", "0"},
        {270, "Auto Label", "1"},         {271, "Auto Label", "0"},
    };
    // Each key is switched on by one command and off by the next, so the second row of a pair
    // proves that the file is overwritten and not just filled once. There is no OK step: the file
    // is read straight after the command.
    for (const Case& c : cases) {
        ASSERT_TRUE(RunOptionsMenuCommand(c.command));
        EXPECT_EQ(FileValue("Options", c.key), c.value) << c.command;
    }
    // A number that is no Options command gives false, so a caller can tell that nothing was run.
    EXPECT_FALSE(RunOptionsMenuCommand(1));
}

TEST_F(OptionsDialogTest, ProgramOptionsRecolourTheOpenProgramWindowsOnly) {
    auto* program = new Program;
    auto* programWindow = new TProgramWindow(home_->Path("p.prg").c_str(), program);
    ASSERT_TRUE(programWindow->CreateFrame(true));
    auto* textWindow = new TTextEditWindow("notes", home_->Path("notes.txt").c_str(), nullptr);
    ASSERT_TRUE(textWindow->CreateFrame(true));
    // Colouring starts switched on, which makes the first pass, with 0, a real change.
    GetProgramSettings().SetOption(kKeyProgramColoring, 1);
    // The order matters: the loop ends with colouring on, so the cancelled 0 after it would show
    // if it were taken over.
    for (int on : {0, 1}) {
        driver.Answer("Global_ProgOptions", kIdOk, {ControlInput::Value(869, on)});
        ASSERT_TRUE(RunOptionsMenuCommand(257));
        EXPECT_EQ(FileValue("Options", "Program Coloring"), std::to_string(on));
        EXPECT_EQ(programWindow->TextPane()->Client().Colouring(), on == 1);
        // Holds in both passes. With the option on, a plain text window still must not be
        // coloured.
        EXPECT_FALSE(textWindow->TextPane()->Client().Colouring());
    }
    // Cancel changes nothing.
    driver.Answer("Global_ProgOptions", kIdCancel, {ControlInput::Value(869, 0)});
    ASSERT_TRUE(RunOptionsMenuCommand(257));
    EXPECT_TRUE(programWindow->TextPane()->Client().Colouring());
}

TEST_F(OptionsDialogTest, DatabaseStorageDefaultsShowAndRebuildTheWord) {
    // The default word 238: separate objects, prompt on store, fetch both,
    // prompt on fetch, double precision.
    driver.Answer("GLOBAL_DB_OPTIONS", kIdOk);
    ASSERT_TRUE(RunOptionsMenuCommand(286));
    ASSERT_EQ(driver.Transcript().size(), 1u);
    const ShownDialog& shown = driver.Transcript()[0];
    // Reads a control as the dialog first showed it. An id that is not on the page gives -1, which
    // fails the checks for 1 and for 0 alike.
    auto valueOf = [&](int id) {
        for (const DialogControl& control : shown.pages.at(0).controls)
            if (control.id == id) return control.value;
        return -1;
    };
    // 238 is 0x2 + 0x4 + 0x8 + 0x20 + 0x40 + 0x80: both parts stored as separate objects, both
    // fetched, and the two prompts. Double precision has no bit of its own here; it shows as 0x100
    // being absent.
    for (int on : {1881, 1887, 1884, 1888, 1890}) EXPECT_EQ(valueOf(on), 1) << on;
    for (int off : {1880, 1882, 1883, 1885, 1886, 1889}) EXPECT_EQ(valueOf(off), 0) << off;
    // OK without any input has to put the same word together again from the controls.
    EXPECT_EQ(GetProgramSettings().Option(kKeyDBStorageOptions), 238);

    struct Case {
        int before;
        std::vector<ControlInput> inputs;
        int after;
    } cases[] = {
        // One object, series fetched only, no prompts, single precision.
        {238, {ControlInput::Value(1880, 1), ControlInput::Value(1885, 1), ControlInput::Value(1887, 0),
               ControlInput::Value(1888, 0), ControlInput::Value(1889, 1)}, 0x1 | 0x20 | 0x100},
        // The definition only, both ways; the compression bit the dialog
        // does not show stays.
        {0x200 | 238, {ControlInput::Value(1882, 1), ControlInput::Value(1886, 1)}, 0x200 | 0x4 | 0x8 | 0x40 | 0x80},
        // The series only, and nothing else changed.
        {0x1 | 0x20 | 0x100, {ControlInput::Value(1883, 1)}, 0x2 | 0x20 | 0x100},
    };
    // Every pass sets its own starting word, so the rows do not depend on each other. In the last
    // row 0x121 becomes 0x122: storing the series only replaces the one-object bit 0x1 with 0x2,
    // while the fetch bit 0x20 and single precision 0x100 stay.
    for (const Case& c : cases) {
        GetProgramSettings().SetOption(kKeyDBStorageOptions, c.before);
        driver.Answer("GLOBAL_DB_OPTIONS", kIdOk, c.inputs);
        ASSERT_TRUE(RunOptionsMenuCommand(286));
        EXPECT_FALSE(ErrorPending()) << ErrorCode() << " " << CurrentError().subject.c_str();
        EXPECT_EQ(GetProgramSettings().Option(kKeyDBStorageOptions), c.after) << c.before;
        EXPECT_EQ(FileValue("Options", "DB Storage Options"), std::to_string(c.after));
    }
}

TEST_F(OptionsDialogTest, TheDatabaseRegistryItemRunsTheRegistryDialog) {
    // The registration comes before command 285 is run. The registry dialog must then appear
    // exactly once, and its Cancel must leave no error pending.
    RegisterDatabaseWindowsWithTheKit();
    driver.Answer("DB_Reg", kIdCancel);
    ASSERT_TRUE(RunOptionsMenuCommand(285));
    ASSERT_EQ(Count("DB_Reg"), 1);
    EXPECT_FALSE(ErrorPending());
}

}  // namespace
}  // namespace uitest
