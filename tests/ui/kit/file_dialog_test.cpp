// The shared file dialog run through the scripted driver: the extension
// the chosen type gives a name, the rename when the type changes, the
// action entry, several files, the default directory, the file list of
// the folder with its sub-folders entered, and the workfile
// type lists with their codes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/files/file_prompt_access.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/vstring.h"
#include "import/dset/dset.h"
#include "support/scoped_home.h"
#include "ui/kit/file_dialog.h"
#include "ui/kit/shared_edit_buffer.h"
#include "../ui_fixture.h"

namespace {

using uitest::KitTest;

// The fixture runs each test against a scoped home and the open list of workfile types. Tests
// script the dialog through Run and then check the returned path, the chosen type index or the
// driver's transcript.
class FileDialogTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // The blank in the folder name matters: the tests with several files expect each path
        // quoted, while a single choice comes back bare even with the blank.
        folder = home.Root() + "/my data";
        ::mkdir(folder.c_str(), 0755);
        // One call fills both vectors in step, so entries[i] and codes[i] describe the same type.
        entries = SplitFilterText(BuildWorkfileTypeFilter(true, &codes));
    }
    // The 0-based entry of the open list whose text starts so.
    int EntryStarting(const std::string& start) const {
        // rfind with position 0 can match only at the very start, so this is a prefix test. The
        // first match wins, and the index is 0-based, as the type box's value is; the dialog's own
        // chosen index counts from 1.
        for (size_t index = 0; index < entries.size(); ++index)
            if (entries[index].text.rfind(start, 0) == 0) return static_cast<int>(index);
        std::string listed;
        for (const FileTypeEntry& entry : entries) listed += entry.text + "; ";
        // ADD_FAILURE marks the test failed but does not stop it, so the caller goes on with -1.
        ADD_FAILURE() << "no entry " << start << " in " << listed;
        return -1;
    }
    // Opens the dialog on the workfile open list with the inputs applied in the order given, which
    // decides results: a name typed before the type changes is rewritten, one typed after it is
    // completed on accepting. Button 1 accepts and 2 cancels. A null chosen means the caller does
    // not want the type index.
    std::string Run(std::vector<ControlInput> inputs, bool multiSelect = false, int* chosen = nullptr,
                    int button = 1) {
        // The answer has to be queued before the call, because the dialog opens and closes inside
        // it.
        driver.Answer("FOpen95", button, std::move(inputs));
        const std::string answer =
            PromptForFileName(kWorkfileOpenList, true, nullptr, nullptr, multiSelect, 2, 1, chosen);
        // An answer left over would mean the dialog never opened, and the next dialog could take
        // it by mistake.
        EXPECT_EQ(driver.PendingAnswers(), 0u);
        return answer;
    }

    ScopedHome home;
    std::string folder;
    std::vector<int> codes;
    std::vector<FileTypeEntry> entries;
};

TEST_F(FileDialogTest, TheChosenPatternFixesTheExtension) {
    // A name that has an extension keeps it under a plain pattern, so data.txt stays under *.csv.
    // A wildcard pattern supplies a real extension, WK1 for *.wk?, and checks the one present
    // without regard to case: a.WKS fits, but b.wk is a character short and becomes b.wk.WK1.
    // Pattern lists, *.* and the unknown *.ab? add nothing.
    struct Case {
        const char* name;
        const char* pattern;
        const char* fixed;
    } cases[] = {
        {"data", "*.csv", "data.csv"},      {"data.txt", "*.csv", "data.txt"}, {"name", "*.wk?", "name.WK1"},
        {"a.wk3", "*.WK?", "a.wk3"},        {"a.WKS", "*.wk?", "a.WKS"},       {"b.wk1", "*.wk?", "b.wk1"},
        {"b.wk", "*.wk?", "b.wk.WK1"},      {"x", "*.txt;*.csv", "x"},         {"x", "*.*", "x"},
        {"x", "*.ab?", "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(FixExtensionForPattern(c.name, c.pattern), c.fixed) << c.name;
}

TEST_F(FileDialogTest, SwitchingTheTypeRewritesTheTypedName) {
    // The old type's extension is swapped whatever its case, and a bare name gains the new one.
    // Coming from *.*, the short .dat is replaced, but .longer counts as part of the name, giving
    // x.longer.csv. Going to *.* changes nothing, and an empty name stays empty rather than
    // turning into a bare extension.
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        const char* rewritten;
    } cases[] = {
        {"x.wf1", "*.wf1", "*.csv", "x.csv"}, {"x.WF1", "*.wf1", "*.csv", "x.csv"}, {"x.wf1", "*.wf1", "*.*", "x.wf1"},
        {"x", "*.wf1", "*.csv", "x.csv"},     {"x.dat", "*.*", "*.csv", "x.csv"},   {"x.longer", "*.*", "*.csv", "x.longer.csv"},
        {"", "*.wf1", "*.csv", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RewriteNameForType(c.name, c.from, c.to), c.rewritten) << c.name;
}

TEST_F(FileDialogTest, ANameWithoutExtensionTakesTheChosenTypes) {
    const int stata = EntryStarting("Stata file");
    // The name is typed after the type is set, so the extension comes from accepting the dialog
    // and not from the rename on a type change.
    const std::string answer = Run({ControlInput::Text(kFileFolderEdit, folder), ControlInput::Value(kFileTypeCombo, stata),
                                    ControlInput::Text(kFileNameEdit, "data")});
    EXPECT_EQ(answer, folder + "/data.dta");
    // The answer is also left in the shared edit buffer, so both places must hold the same path.
    EXPECT_EQ(std::string(SharedEditBuffer()), answer);
}

TEST_F(FileDialogTest, ChangingTheTypeRenamesTheNameInTheBox) {
    const int stata = EntryStarting("Stata file");
    int chosen = 0;
    // Here the name is in the box before the type changes, so the change itself turns x.wf1 into
    // x.dta.
    const std::string answer = Run({ControlInput::Text(kFileFolderEdit, folder), ControlInput::Text(kFileNameEdit, "x.wf1"),
                                    ControlInput::Value(kFileTypeCombo, stata)},
                                   false, &chosen);
    EXPECT_EQ(answer, folder + "/x.dta");
    // The box value counts from 0 and the reported index from 1, hence the added one.
    EXPECT_EQ(chosen, stata + 1);
    // Back to all files: the name stays.
    const std::string kept = Run({ControlInput::Text(kFileFolderEdit, folder), ControlInput::Text(kFileNameEdit, "x.wf1"),
                                  ControlInput::Value(kFileTypeCombo, 0)});
    EXPECT_EQ(kept, folder + "/x.wf1");
}

TEST_F(FileDialogTest, TheOdbcEntryClosesAtOnceWithTheIndexNegated) {
    // The rest of the test takes the last entry for the action, so it stops here if the list ends
    // differently.
    ASSERT_EQ(entries.back().text, "ODBC Database...");
    int chosen = 0;
    const int odbc = static_cast<int>(entries.size()) - 1;
    const std::string answer = Run({ControlInput::Value(kFileTypeCombo, odbc)}, false, &chosen);
    EXPECT_EQ(answer, "");
    // The sign tells an action from a file type: were the entry at position 9, the result would be
    // -10. The empty answer alone could not tell this from a cancel.
    EXPECT_EQ(chosen, -(odbc + 1));
}

TEST_F(FileDialogTest, SeveralFilesInAFolderWithABlankComeBackQuoted) {
    const std::string answer = Run({ControlInput::Text(kFileFolderEdit, folder),
                                    ControlInput::Text(kFileNameEdit, "\"a.wf1\" \"b.wf1\"")},
                                   true);
    // The folder is put before each name, and each full path gets its own pair of quotes with one
    // blank between them.
    EXPECT_EQ(answer, "\"" + folder + "/a.wf1\" \"" + folder + "/b.wf1\"");
    const std::string one = Run({ControlInput::Text(kFileFolderEdit, folder), ControlInput::Text(kFileNameEdit, "a.wf1")}, true);
    // With several files allowed, even a single one is quoted, so the caller can split the answer
    // the same way in both cases.
    EXPECT_EQ(one, "\"" + folder + "/a.wf1\"");
}

// Quotes delimit the paths of a multiple answer, so a name containing one is turned down with an
// error and an empty answer.
TEST_F(FileDialogTest, ANameHoldingAQuoteIsRefused) {
    const std::string answer =
        Run({ControlInput::Text(kFileFolderEdit, folder), ControlInput::Text(kFileNameEdit, "a\" b.wf1")});
    EXPECT_EQ(answer, "");
    EXPECT_EQ(ErrorCode(), kErrorPathHoldsQuote);
    // The error is expected, so it is cleared here and does not stay pending.
    ClearError();
}

// The callers that save graphs and tables or read a seasonal model file
// reach the dialog through the file hook with their own lists: the format
// they start at is the type shown, and it gives a bare name its extension.
TEST_F(FileDialogTest, GraphTableAndSeasonalCallersGetTheirOwnLists) {
    struct Case {
        int code;
        int startFormat;
        const char* typed;
        const char* caption;
        const char* shownType;
        const char* path;
    } cases[] = {
        {kFilePromptSaveGraph, 0, "pic", "SaveAs", "Metafile - Win 3.1 (*.wmf)", "pic.wmf"},
        {kFilePromptSaveGraph, 2, "pic", "SaveAs", "Encapsulated PostScript (*.eps)", "pic.eps"},
        {kFilePromptSaveGraph, 6, "pic", "SaveAs", "Portable Network Graphics (*.png)", "pic.png"},
        {kFilePromptSaveTable, 4, "tab", "SaveAs", "Comma Separated Value (*.csv)", "tab.csv"},
        {kFilePromptSaveTable, 3, "tab", "SaveAs", "Web page (*.htm)", "tab.htm"},
        {kFilePromptSaveTable, 1, "tab.dat", "SaveAs", "Tab Delimited Text-ASCII (*.txt)", "tab.dat"},
        {kFilePromptOpenSeasonalFile, 0, "model.spc", "Open", "Text-ASCII (*.*)", "model.spc"},
    };
    // The hook is a table of function pointers, so the pointer is checked before the loop calls
    // through it.
    const FilePromptAccess& files = GetFilePromptAccess();
    ASSERT_NE(files.PromptForFileName, nullptr);
    for (const Case& c : cases) {
        driver.Answer("FOpen95", 1, {ControlInput::Text(kFileFolderEdit, folder), ControlInput::Text(kFileNameEdit, c.typed)});
        char path[512] = "";
        // Starting from -1 shows that the call really writes the 0 checked below.
        int kind = -1;
        EXPECT_EQ(files.PromptForFileName(c.code, "", c.startFormat, path, sizeof path, &kind), 1) << c.typed;
        EXPECT_EQ(std::string(path), folder + "/" + c.path);
        EXPECT_EQ(kind, 0);
        // The transcript grows with each case, so the dialog just run is the last one.
        const ShownDialog& shown = driver.Transcript().back();
        EXPECT_EQ(shown.caption, c.caption) << c.path;
        for (const DialogControl& control : shown.pages[0].controls)
            if (control.id == kFileTypeCombo) {
                // The value indexes the items in the next line, so the test stops here if it runs
                // past their end.
                ASSERT_LT(control.value, static_cast<int>(control.items.size()));
                EXPECT_EQ(control.items[control.value], c.shownType) << c.path;
            }
    }
    EXPECT_FALSE(ErrorPending());
}

TEST_F(FileDialogTest, TheButtonSaysOpenOrSave) {
    for (const bool open : {true, false}) {
        // Clearing first lets the size check and front() speak of this round's dialog alone.
        driver.ClearTranscript();
        // Cancelling is enough, since only the captions are looked at.
        driver.Answer("FOpen95", 2);
        PromptForFileName(open ? kWorkfileOpenList : kWorkfileSaveList, open, nullptr, nullptr, false, 2, 1, nullptr);
        ASSERT_EQ(driver.Transcript().size(), 1u);
        const ShownDialog& shown = driver.Transcript().front();
        EXPECT_EQ(shown.caption, open ? "Open" : "SaveAs");
        std::string button = shown.TextOf(kIdOk);
        // The transcript keeps the controls as first shown apart from later changes, so the
        // caption is read from the first and then overridden by each text change; the last one
        // wins.
        for (const ShownDialog::Change& change : shown.changes)
            if (change.id == kIdOk && change.aspect == ControlAspect::kText) button = change.control.text;
        EXPECT_EQ(button, open ? "&Open" : "&Save");
    }
}

TEST_F(FileDialogTest, CancelAndNoTypeGiveNothing) {
    EXPECT_EQ(Run({ControlInput::Text(kFileNameEdit, "x")}, false, nullptr, 2), "");
    // The 5 must be overwritten with 0, which shows that chosen is set even when no dialog opens.
    int chosen = 5;
    EXPECT_EQ(PromptForFileName(kWorkfileOpenList, true, nullptr, nullptr, false, 0, 0, &chosen), "");
    EXPECT_EQ(chosen, 0);
    // The one dialog is that of the cancelled run above; the second call added none.
    EXPECT_TRUE(driver.Transcript().size() == 1u) << "no dialog without a type to show";
}

TEST_F(FileDialogTest, TheDefaultDirectoryBoxMovesTheWorkingDirectoryAndStaysTicked) {
    // The working directory belongs to the program's settings and outlives the dialog, so it is
    // kept here and put back at the end.
    const vstring before = GetProgramSettings().WorkingDirectory();
    const std::string answer = Run({ControlInput::Text(kFileFolderEdit, folder), ControlInput::Text(kFileNameEdit, "a.wf1"),
                                    ControlInput::Value(kUpdateDirectoryCheck, 1)});
    EXPECT_EQ(answer, folder + "/a.wf1");
    EXPECT_EQ(std::string(GetProgramSettings().WorkingDirectory().c_str()), folder);
    EXPECT_TRUE(UpdateDefaultDirectoryTicked());
    // This run is cancelled because it only serves to show how the box stands when the next dialog
    // opens.
    Run({ControlInput::Text(kFileNameEdit, "b.wf1")}, false, nullptr, 2);
    const ShownDialog& next = driver.Transcript().back();
    for (const DialogControl& control : next.pages[0].controls)
        if (control.id == kUpdateDirectoryCheck) {
            EXPECT_EQ(control.value, 1);
        }
    // Untick it again for the dialogs after this test.
    Run({ControlInput::Value(kUpdateDirectoryCheck, 0)}, false, nullptr, 2);
    EXPECT_FALSE(UpdateDefaultDirectoryTicked());
    GetProgramSettings().SetWorkingDirectory(before, false);
}

TEST_F(FileDialogTest, EntryIndexesTranslateToTheCommandsFileTypes) {
    // These functions count entries from 1, unlike EntryStarting.
    const int stata = EntryStarting("Stata file") + 1;
    int format = 0;
    // Type 16 covers both all files and foreign formats; the format tells them apart, -1 for none
    // and kDsFormatStata for Stata. Index 0 gives 17, and a list number that is not known gives 0.
    EXPECT_EQ(FileTypeFromFilterIndex(kWorkfileOpenList, 1, &format), 16);
    EXPECT_EQ(format, -1);
    EXPECT_EQ(FileTypeFromFilterIndex(kWorkfileOpenList, 2, &format), 4);
    EXPECT_EQ(FileTypeFromFilterIndex(kWorkfileOpenList, stata, &format), 16);
    EXPECT_EQ(format, kDsFormatStata);
    EXPECT_EQ(FileTypeFromFilterIndex(kWorkfileOpenList, 0, &format), 17);
    EXPECT_EQ(FileTypeFromFilterIndex(555, 1, &format), 0);

    // The way back: type 16 with the Stata format returns to the index it came from, and without a
    // format it falls to entry 1, all files. The last argument moves type 4 from entry 2 to entry
    // 1 as well.
    EXPECT_EQ(FilterIndexFromFileType(true, 16, kDsFormatStata, false), stata);
    EXPECT_EQ(FilterIndexFromFileType(true, 4, -1, false), 2);
    EXPECT_EQ(FilterIndexFromFileType(true, 4, -1, true), 1);
    EXPECT_EQ(FilterIndexFromFileType(true, 16, -1, false), 1);
    EXPECT_EQ(FilterIndexFromFileType(true, 17, -1, false), 0);
}

TEST_F(FileDialogTest, TheSaveListHasNoAllFilesAndOnlyWritableFormats) {
    std::vector<int> saveCodes;
    const auto save = SplitFilterText(BuildWorkfileTypeFilter(false, &saveCodes));
    ASSERT_FALSE(save.empty());
    EXPECT_EQ(save.front().text, "Ostrel Workfile (*.wf1)");
    EXPECT_EQ(save.front().pattern, "*.wf1");
    ASSERT_EQ(saveCodes.size(), save.size());
    EXPECT_EQ(saveCodes.front(), kTypeCodeNative);
    EXPECT_EQ(saveCodes.back(), 0) << "the action entry has no code";
    for (const FileTypeEntry& entry : save) {
        // A result of 0 would mean the text starts with these words; finding them later in the
        // text would not fail the check.
        EXPECT_NE(entry.text.rfind("SAS file", 0), 0u) << "SAS files are only read";
        EXPECT_NE(entry.text.rfind("All files", 0), 0u);
    }
    EXPECT_EQ(codes.front(), kTypeCodeAllFiles);
    EXPECT_EQ(codes.size(), entries.size());
}

}  // namespace

namespace {

// The items the file list showed last in the dialog of the transcript.
std::vector<std::string> ListedLast(const ShownDialog& shown) {
    // Starts from the items the dialog opened with and replaces them with each recorded change in
    // order, so what remains is the list as it stood when the dialog closed.
    std::vector<std::string> items;
    for (const DialogControl& control : shown.pages[0].controls)
        if (control.id == kFileList) items = control.items;
    for (const ShownDialog::Change& change : shown.changes)
        if (change.id == kFileList && change.aspect == ControlAspect::kItems) items = change.control.items;
    return items;
}

TEST_F(FileDialogTest, TheFileListShowsTheFolderAndEntersItsSubFolders) {
    for (const char* file : {"b.wf1", "A.WF1", "c.csv", ".hidden.wf1", "sub/inner.wf1"}) {
        // fopen creates no folders, so sub must exist before the file inside it is made.
        if (std::string(file).rfind("sub/", 0) == 0) ::mkdir((folder + "/sub").c_str(), 0755);
        std::FILE* made = std::fopen((folder + "/" + file).c_str(), "w");
        ASSERT_NE(made, nullptr) << file;
        std::fclose(made);
    }
    const struct {
        const char* name;
        // A value for the file list is an index into the list as it stands at that moment. In the
        // fourth case the first 1 picks sub/, the list becomes ../ and inner.wf1, and the second 1
        // picks inner.wf1. In the last case 0 goes up from sub, and 2 then means A.WF1.
        std::vector<ControlInput> inputs;
        // Sub-folders come first with a slash at the end, the pattern matches A.WF1 despite its
        // capitals, and .hidden.wf1 is left out even for all files.
        std::vector<std::string> listed;
        std::string answer;
    } cases[] = {
        {"the workfiles of the folder, after its sub-folders",
         {ControlInput::Text(kFileFolderEdit, folder), ControlInput::Text(kFileNameEdit, "x")},
         {"../", "sub/", "A.WF1", "b.wf1"},
         folder + "/x.wf1"},
        {"every file for the type of all files",
         {ControlInput::Text(kFileFolderEdit, folder), ControlInput::Value(kFileTypeCombo, 0),
          ControlInput::Text(kFileNameEdit, "x")},
         {"../", "sub/", "A.WF1", "b.wf1", "c.csv"},
         folder + "/x"},
        {"a file chosen in the list is the name",
         {ControlInput::Text(kFileFolderEdit, folder), ControlInput::Value(kFileList, 3)},
         {"../", "sub/", "A.WF1", "b.wf1"},
         folder + "/b.wf1"},
        {"a sub-folder chosen is entered",
         {ControlInput::Text(kFileFolderEdit, folder), ControlInput::Value(kFileList, 1), ControlInput::Value(kFileList, 1)},
         {"../", "inner.wf1"},
         folder + "/sub/inner.wf1"},
        {"the parent is entered from a sub-folder",
         {ControlInput::Text(kFileFolderEdit, folder + "/sub"), ControlInput::Value(kFileList, 0),
          ControlInput::Value(kFileList, 2)},
         {"../", "sub/", "A.WF1", "b.wf1"},
         folder + "/A.WF1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.inputs), c.answer);
        EXPECT_EQ(ListedLast(driver.Transcript().back()), c.listed);
    }
}

}  // namespace
