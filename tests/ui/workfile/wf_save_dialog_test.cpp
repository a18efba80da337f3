// The workfile save-options dialog as a save shows it: it opens on the
// storage setting when the setting asks, its answer decides how the series
// are stored, Cancel ends the save with no file, options and programs
// decide without asking (and so does a batch run that has no answer for
// it), and the prompt choice carries over to the default.
#include "ui/workfile/wf_save_dialog.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/objects/option_list.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "data/series/series.h"
#include "support/scoped_home.h"
#include "../ui_fixture.h"
#include "workfile/file/save_options_dialog_records.h"
#include "workfile/file/workfile_save.h"

namespace uitest {
namespace {

class SaveOptionsDialogTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        MakeCommandWindow();
        RegisterSaveOptionsDialogWithTheKit();
        savedWord_ = GetProgramSettings().Option(kKeyWFStorageOptions);
        savedBackup_ = GetProgramSettings().Option(kKeyBackupWF);
        book = MakeBook("SAVED");
        auto* x = new series("X", 1, 1, kSeriesStored);
        x->SetValue(0, 1.5);
        // The page owns the series it saves.
        book->ActivePage()->AddObject(x);
    }
    void TearDown() override {
        GetProgramSettings().SetOption(kKeyWFStorageOptions, savedWord_);
        GetProgramSettings().SetOption(kKeyBackupWF, savedBackup_);
        KitTest::TearDown();
    }
    std::string Path() const { return home_.Root() + "/saved.wf1"; }
    bool Save(const char* option = nullptr) {
        OptionList options;
        if (option) options.Add(option);
        return SaveWorkfileAs(book, Path(), 4, &options, false);
    }
    std::string Magic() const {
        std::ifstream in(Path(), std::ios::binary);
        std::string text(32, '\0');
        in.read(text.data(), 32);
        return text.c_str();
    }
    static int ShownValue(const ShownDialog& shown, int id) {
        for (const DialogControl& control : shown.pages.at(0).controls)
            if (control.id == id) return control.value;
        ADD_FAILURE() << "no control " << id;
        return -1;
    }

    workbook* book = nullptr;

private:
    ScopedHome home_;
    int savedWord_ = 0, savedBackup_ = 0;
};

TEST_F(SaveOptionsDialogTest, TheAnswerDecidesHowTheSeriesAreStored) {
    GetProgramSettings().SetOption(kKeyWFStorageOptions, kStorageSinglePrecision | kStoragePrompt);
    // Shown on the setting: single precision, no compression, prompt on;
    // answered with double precision and compression.
    driver.Answer("WF_SAVEOPT", kIdOk, {ControlInput::Value(1896, 1), ControlInput::Value(1897, 1)});
    ASSERT_TRUE(Save()) << ErrorCode();
    ASSERT_EQ(driver.Transcript().size(), 1u);
    const ShownDialog& shown = driver.Transcript()[0];
    EXPECT_EQ(shown.caption, "Workfile Save");
    EXPECT_EQ(ShownValue(shown, 1895), 1);
    EXPECT_EQ(ShownValue(shown, 1896), 0);
    EXPECT_EQ(ShownValue(shown, 1897), 0);
    EXPECT_EQ(ShownValue(shown, 1898), 1);
    EXPECT_EQ(Magic(), "Ostrel File V01");
    // The answer was for this save: the default stays as it was.
    EXPECT_EQ(GetProgramSettings().Option(kKeyWFStorageOptions), kStorageSinglePrecision | kStoragePrompt);
    // The next save asks again and, answered as shown, stores plainly.
    driver.Answer("WF_SAVEOPT", kIdOk);
    ASSERT_TRUE(Save());
    EXPECT_EQ(Magic(), "New Brenholt Workfile");
}

TEST_F(SaveOptionsDialogTest, CancelEndsTheSaveWithoutAFileOrAnError) {
    GetProgramSettings().SetOption(kKeyWFStorageOptions, kStoragePrompt);
    driver.Answer("WF_SAVEOPT", kIdCancel);
    EXPECT_FALSE(Save());
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_FALSE(std::filesystem::exists(Path()));
}

// On a terminal the dialog takes the typed lines: five answers that fit
// no choice cancel it without a word, and no file is written; a typed
// Cancel says so on the status channel.
TEST_F(SaveOptionsDialogTest, OnATerminalFiveAnswersThatFitNothingCancelSilently) {
    GetProgramSettings().SetOption(kKeyWFStorageOptions, kStoragePrompt);
    std::string invalid;
    // Each round: the precision, compression and prompt kept with Enter,
    // then five letters of no button.
    for (int round = 0; round < 5; ++round) invalid += "\n\n\nz\nz\nz\nz\nz\n";
    {
        MemoryTerminal terminal(invalid);
        EXPECT_FALSE(Save());
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_EQ(terminal.Output().find("cancelled"), std::string::npos) << terminal.Output();
        EXPECT_NE(terminal.Output().find("\"z\" is not one of the choices."), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(Path()));
    {
        MemoryTerminal terminal("\n\n\nc\n");
        EXPECT_FALSE(Save());
        EXPECT_NE(terminal.Output().find("cancelled\n"), std::string::npos) << terminal.Output();
    }
    EXPECT_FALSE(std::filesystem::exists(Path()));
    {
        // The three questions answered: double precision, compression.
        MemoryTerminal terminal("2\ny\n\n\n");
        EXPECT_TRUE(Save()) << terminal.Output();
        EXPECT_NE(terminal.Output().find("Series storage (1 Single precision   (7 digit accuracy), 2 Double precision  "
                                         "(16 digit accuracy)) [2]: "),
                  std::string::npos)
            << terminal.Output();
    }
    EXPECT_EQ(Magic(), "Ostrel File V01") << "compressed";
}

TEST_F(SaveOptionsDialogTest, OptionsAndProgramsDecideWithoutAsking) {
    GetProgramSettings().SetOption(kKeyWFStorageOptions, kStoragePrompt);
    ASSERT_TRUE(Save("C"));
    EXPECT_EQ(Magic(), "Ostrel File V01");
    ASSERT_TRUE(Save("2"));
    EXPECT_EQ(Magic(), "New Brenholt Workfile");
    State().programRunning = true;
    GetProgramSettings().SetOption(kKeyWFStorageOptions, kStoragePrompt | kStorageCompressed);
    ASSERT_TRUE(Save());
    EXPECT_EQ(Magic(), "Ostrel File V01");
    State().programRunning = false;
    // A batch run whose script does not answer the dialog is not asked.
    GetProgramSettings().SetOption(kKeyWFStorageOptions, kStoragePrompt);
    ASSERT_TRUE(Save()) << ErrorCode();
    EXPECT_EQ(Magic(), "New Brenholt Workfile");
    EXPECT_TRUE(driver.Transcript().empty());
}

TEST_F(SaveOptionsDialogTest, ThePromptChoiceOfOneSaveBecomesTheDefault) {
    GetProgramSettings().SetOption(kKeyWFStorageOptions, kStorageSinglePrecision | kStorageCompressed | kStoragePrompt);
    driver.Answer("WF_SAVEOPT", kIdOk, {ControlInput::Value(1898, 0), ControlInput::Value(1896, 1)});
    ASSERT_TRUE(Save());
    // Only the prompt bit of the default changed.
    EXPECT_EQ(GetProgramSettings().Option(kKeyWFStorageOptions), kStorageSinglePrecision | kStorageCompressed);
    EXPECT_EQ(Magic(), "Ostrel File V01");
    // Not asked any more.
    ASSERT_TRUE(Save());
    EXPECT_EQ(driver.Transcript().size(), 1u);
}

TEST_F(SaveOptionsDialogTest, TheGlobalFormEditsTheDefaultAndTheBackup) {
    GetProgramSettings().SetOption(kKeyBackupWF, 1);
    int word = kStoragePrompt;
    driver.Answer("GLOBAL_WF_SAVEOPT", kIdOk,
                  {ControlInput::Value(1895, 1), ControlInput::Value(1898, 0), ControlInput::Value(1899, 0)});
    ASSERT_EQ(ShowWorkfileSaveOptions(&word, true), 1);
    EXPECT_EQ(word, kStorageSinglePrecision);
    EXPECT_EQ(GetProgramSettings().Option(kKeyWFStorageOptions), kStorageSinglePrecision);
    EXPECT_EQ(GetProgramSettings().Option(kKeyBackupWF), 0);
    EXPECT_EQ(driver.Transcript()[0].caption, "Workfile Save Options");
    // Choosing one precision clears the other.
    EXPECT_EQ(driver.Transcript()[0].changes.back().id, 1899);
    bool doubleCleared = false;
    for (const ShownDialog::Change& change : driver.Transcript()[0].changes)
        if (change.id == 1896 && change.control.value == 0) doubleCleared = true;
    EXPECT_TRUE(doubleCleared);
    // Cancel leaves the word and the setting.
    driver.Answer("GLOBAL_WF_SAVEOPT", kIdCancel, {ControlInput::Value(1897, 1)});
    EXPECT_EQ(ShowWorkfileSaveOptions(&word, true), 0);
    EXPECT_EQ(word, kStorageSinglePrecision);
    EXPECT_EQ(GetProgramSettings().Option(kKeyWFStorageOptions), kStorageSinglePrecision);
}

}  // namespace
}  // namespace uitest
