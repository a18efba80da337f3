// Copy and paste between workfile and database windows, and the database
// window with its dialogs, over the whole runtime: a paste from a database
// fetches and reports the names it lacks together, a group pasted as its
// definition only is built from its member names, no window pastes into
// its own holder, closing the source empties the clipboard, CSV data
// becomes a page, and the database window's header, delete, rename, drop,
// focus, views and dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "command/program/program_executor.h"
#include "command/command_processor.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/lists/object_list.h"
#include "core/objects/type_codes.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "data/dates/date_calendar.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "database/database_registry.h"
#include "database/ox_database.h"
#include "platform/clipboard.h"
#include "support/scoped_home.h"
#include "ui/kit/button_bar.h"
#include "ui/kit/class_descriptors.h"
#include "ui/kit/frame_menus.h"
#include "ui/shell/menu_commands.h"
#include "ui/kit/dialog_template.h"
#include "ui/database/database_window.h"
#include "ui/kit/file_dialog.h"
#include "ui/kit/frontend.h"
#include "ui/lists/holder_window.h"
#include "ui/workfile/link_dialog.h"
#include "ui/series/series_property_sheet.h"
#include "workfile/links/series_link.h"
#include "ui/kit/nob_window.h"
#include "ui/shell/ostrel_startup.h"
#include "../fresh_runtime.h"
#include "ui/text/text_pane.h"
#include "workfile/pages/workbook.h"

namespace {

ScriptedFrontend& Driver() { return dynamic_cast<ScriptedFrontend&>(CurrentFrontend()); }

// A message box's text with the lines it was wrapped into joined by blanks.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

class HolderPaste : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.emplace();
        Run({"wfcreate(wf=w1) a 1990 1994", "series x = 1", "series y = 2", "group g x y",
             "wfcreate(wf=w2) a 1990 1994"});
        Driver().ClearTranscript();
    }
    void TearDown() override { runtime.reset(); }
    static void Run(std::initializer_list<std::string> lines) {
        for (const std::string& line : lines) {
            ExecuteCommandWindowLine(vstring(line.c_str()));
            ASSERT_FALSE(ErrorPending()) << line << " " << ErrorCode();
        }
    }
    static workbook* Book(const char* name) { return LookupWorkbook(name); }
    static nobject* In(const char* book, const char* name) {
        return Book(book)->ActivePage()->FindObject(name, 0, false);
    }
    template <class Window>
    static Window* Open(Window* window) {
        window->CreateFrame(true);
        return window;
    }
    // A native database's entry added to the registry under the alias.
    static DBRegistryEntry RegisteredEntry(const std::string& path, const char* alias) {
        DBRegistryEntry entry;
        entry.path.AssignFromChars(path.c_str());
        entry.alias.AssignFromChars(alias);
        entry.format = 1;
        EXPECT_TRUE(oxDBRegistry::Get().AddEntry(entry)) << ErrorCode();
        return entry;
    }
    // A database at the path holding the named series of w1.
    oxDatabase* MakeDatabase(const std::string& name, const std::string& stored) {
        const std::string path = home.Root() + "/" + name + ".odb";
        DBRegistryEntry entry;
        entry.path.AssignFromChars(path.c_str());
        entry.format = 1;
        EXPECT_TRUE(CreateDatabase(entry, ""));
        SetCurrentWorkfile(Book("W1"));
        Run({"store(d=" + path + ") " + stored});
        auto* database = new oxDatabase(entry, false);
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        database->AllQuery();
        return database;
    }
    ScopedHome home;
    std::optional<FreshRuntime> runtime;
};

TEST_F(HolderPaste, ADatabasePasteFetchesTheNamesAndReportsTheMissingOnesTogether) {
    // The storage defaults ask how a group is stored: as they say.
    Driver().Answer("DB_GroupStore", kIdOk);
    oxDatabase* database = MakeDatabase("source", "g");  // the group with its members
    auto* from = Open(new TDBWindow(database));
    auto* to = Open(new TWFWindow(Book("W2")));
    from->Select({"X", "Y", "G"});
    from->Pane()->Copy();
    EXPECT_TRUE(ClipboardHoldsCopiedObjects());
    EXPECT_EQ(platform::GetClipboardText(), "G X Y");
    // Two of the names are gone from the database before the paste.
    database->DeleteObjects("Y");
    database->DeleteObjects("G");
    ASSERT_TRUE(CanPaste(to));
    Driver().ClearTranscript();
    to->Pane()->Paste();
    EXPECT_FALSE(ErrorPending());
    // One message names both missing objects.
    std::vector<std::string> shown;
    for (const ShownDialog& dialog : Driver().Transcript())
        if (dialog.templateName.rfind("MSG_ERROR", 0) == 0) shown.push_back(OneLine(dialog.TextOf(101)));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "2 Objects were not found: SOURCE::G SOURCE::Y");
    auto* x = dynamic_cast<series*>(In("W2", "X"));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Value(4), 1.0);
    EXPECT_EQ(In("W2", "Y"), nullptr);
}

TEST_F(HolderPaste, AGroupPastedAsItsDefinitionIsBuiltFromItsMemberNames) {
    Run({"series x = 10", "series y = 20"});  // w2's own members
    auto* from = Open(new TWFWindow(Book("W1")));
    auto* to = Open(new TWFWindow(Book("W2")));
    from->Select({"G"});
    from->Pane()->Copy();
    Driver().Answer("GROUP_PASTE", kIdOk, {ControlInput::Value(1886, 1)});
    to->Pane()->Paste();
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str() << " " << ErrorCode();
    auto* group = dynamic_cast<series_list*>(In("W2", "G"));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Count(), 2);
    // The members are the destination's own series.
    EXPECT_EQ(group->GetMemberSeries(0)->Value(0), 10.0);
    ASSERT_EQ(Driver().Transcript().size(), 1u);
    EXPECT_EQ(Driver().Transcript()[0].TextOf(1260), "Group: G");

    // Both: the members come along and replace w2's; the series among them
    // are asked about once for all.
    Driver().Answer("GROUP_PASTE", kIdOk, {ControlInput::Value(1884, 1)});
    Driver().Answer("LINK_PASTE_NAME", kLinkOkToAllButton);
    to->Pane()->Paste();
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << CurrentError().subject.c_str() << " " << CurrentError().detail.c_str();
    EXPECT_EQ(dynamic_cast<series*>(In("W2", "X"))->Value(0), 1.0);
}

// Series pasted from one page of a workfile into another pass through the
// link and paste dialog: as a link summing the quarters, by value under a
// name of the pattern with the series' own conversion (the average), not at
// all after Cancel All.
// python3 -c "x=list(range(1,9)); print(sum(x[0:4]), sum(x[4:8]), sum(x[0:4])/4, sum(x[4:8])/4)"
TEST_F(HolderPaste, SeriesPastedBetweenPagesArriveAsTheLinkDialogSays) {
    Run({"wfcreate(wf=w3, page=q) q 2000q1 2001q4", "series x = @trend + 1", "pagecreate(page=a) a 2000 2001",
         "pageselect q"});
    workbook* book = Book("W3");
    auto* window = Open(new TWFWindow(book));
    window->Select({"X"});
    window->Pane()->Copy();
    Run({"pageselect a"});
    EXPECT_TRUE(CanPaste(window));
    Driver().ClearTranscript();
    Driver().Answer("LINK_PASTE", kIdOk,
                    {ControlInput::Value(kLinkPasteLinkRadio, 1), ControlInput::Value(kLinkHighToLowCombo, 2)});
    window->Pane()->Paste();
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << GetErrorMessage().c_str();
    ASSERT_EQ(Driver().Transcript().size(), 1u);
    EXPECT_EQ(Driver().Transcript()[0].TextOf(kLinkPasteGroup), "Paste x as");
    auto* link = dynamic_cast<seriesLink*>(book->FindPage("A")->FindObject("X", 0, false));
    ASSERT_NE(link, nullptr);
    EXPECT_STREQ(link->sourcePageName.c_str(), "Q");
    EXPECT_EQ(link->conversionCode & 0xF, 2);
    EXPECT_EQ(link->GetValueHolder()->Value(0), 10);
    EXPECT_EQ(link->GetValueHolder()->Value(1), 26);

    Driver().Answer("LINK_PASTE", kIdOk,
                    {ControlInput::Value(kLinkPasteSeriesRadio, 1), ControlInput::Text(kLinkPatternEdit, "*_v")});
    window->Pane()->Paste();
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << GetErrorMessage().c_str();
    auto* copied = dynamic_cast<series*>(book->FindPage("A")->FindObject("X_V", 0, false));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetTypeCode(), kTypeSeries);
    EXPECT_EQ(copied->Value(0), 2.5);
    EXPECT_EQ(copied->Value(1), 6.5);

    Driver().Answer("LINK_PASTE", kLinkCancelAllButton, {ControlInput::Text(kLinkPatternEdit, "other")});
    window->Pane()->Paste();
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(book->FindPage("A")->FindObject("OTHER", 0, false), nullptr);
    ClearError();
    // The page the series came from takes nothing back from itself.
    Run({"pageselect q"});
    EXPECT_FALSE(CanPaste(window));
}

TEST_F(HolderPaste, NoWindowPastesIntoItsOwnHolderAndClosingTheSourceEmptiesTheClipboard) {
    auto* from = Open(new TWFWindow(Book("W1")));
    auto* same = Open(new TWFWindow(Book("W1")));
    auto* other = Open(new TWFWindow(Book("W2")));
    EXPECT_FALSE(CanPaste(other));  // nothing copied yet
    from->Select({"X"});
    from->Pane()->Copy();
    EXPECT_FALSE(CanPaste(from));
    EXPECT_FALSE(CanPaste(same));
    EXPECT_TRUE(CanPaste(other));
    same->Pane()->Paste();
    EXPECT_EQ(In("W2", "X"), nullptr);
    // The detailed display copies names, types and descriptions.
    from->detailed = true;
    from->Select({"X", "Y"});
    from->Pane()->Copy();
    EXPECT_EQ(platform::GetClipboardText(), "X\tseries\t\r\nY\tseries\t\r\n");
    from->detailed = false;
    // Nothing selected: the window stops being the source.
    from->Select({});
    from->Pane()->Copy();
    EXPECT_FALSE(ClipboardHoldsCopiedObjects());
    from->Select({"X"});
    from->Pane()->Copy();
    from->DestroyAndUnregister();
    EXPECT_FALSE(ClipboardHoldsCopiedObjects());
    EXPECT_FALSE(platform::ClipboardHasNamedFormat(kHolderClipboardFormat));
    EXPECT_EQ(platform::GetClipboardText(), "");
    EXPECT_FALSE(CanPaste(other));
}

// The copied names are the clipboard's text; a clipboard that lost it
// says so (error 418) and gives nothing.
TEST_F(HolderPaste, TheCopiedNamesComeFromTheClipboardText) {
    auto* from = Open(new TWFWindow(Book("W1")));
    from->Select({"Y", "X"});
    from->Pane()->Copy();
    EXPECT_EQ(GetCopiedObjectNamesText(), "X Y");
    platform::EmptyClipboard();
    platform::AddClipboardNamedFormat(kHolderClipboardFormat, std::string());
    Driver().ClearTranscript();
    EXPECT_EQ(GetCopiedObjectNamesText(), "");
    EXPECT_FALSE(ErrorPending());
    ASSERT_EQ(Driver().Transcript().size(), 1u);
    EXPECT_NE(OneLine(Driver().Transcript()[0].TextOf(101)).find("Unable to paste"), std::string::npos);
}

TEST_F(HolderPaste, CsvColumnsWithAHeaderBecomeAPageOfSeries) {
    // /usr/bin/python3 -c "import pandas, io; print(pandas.read_csv(io.StringIO(
    //   'GDP,CONS,INV\n1.5,2,3.25\n2.5,,4\n-1e3,6,7.125\n')).to_dict('list'))"
    // {'GDP': [1.5, 2.5, -1000.0], 'CONS': [2.0, nan, 6.0], 'INV': [3.25, 4.0, 7.125]}
    platform::EmptyClipboard();
    platform::AddClipboardNamedFormat(kCsvClipboardFormat, "GDP,CONS,INV\n1.5,2,3.25\n2.5,,4\n-1e3,6,7.125\n");
    PasteObjectsIntoWorkfile(Book("W1"));
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    workfile* page = Book("W1")->ActivePage();
    EXPECT_EQ(page->ObservationCount(), 3);
    struct Column {
        const char* name;
        std::vector<double> values;
    } columns[] = {{"GDP", {1.5, 2.5, -1000.0}}, {"CONS", {2.0, NA, 6.0}}, {"INV", {3.25, 4.0, 7.125}}};
    for (const Column& column : columns) {
        auto* made = dynamic_cast<series*>(page->FindObject(column.name, 0, false));
        ASSERT_NE(made, nullptr) << column.name;
        for (size_t k = 0; k < column.values.size(); ++k) {
            if (IsNA(column.values[k])) {
                EXPECT_TRUE(IsNA(made->Value(static_cast<int>(k))));
            } else {
                EXPECT_EQ(made->Value(static_cast<int>(k)), column.values[k]) << column.name << k;
            }
        }
    }
    // The three come together in a group, shown in its window.
    series_list* group = nullptr;
    for (int k = 0; k < page->objects->Count(); ++k)
        if (auto* made = dynamic_cast<series_list*>(page->objects->At(k))) group = made;
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Count(), 3);
    EXPECT_NE(ObjectWindowOf(group), nullptr);
    // Nothing readable on the clipboard.
    platform::EmptyClipboard();
    EXPECT_EQ(PasteClipboardDataAsPage(Book("W1")), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorClipboardUnusable);
    ClearError();
}

TEST_F(HolderPaste, TheDatabaseWindowShowsItsHeaderAndNeedsASelection) {
    oxDatabase* database = MakeDatabase("shown", "x y");
    auto* window = Open(new TDBWindow(database));
    const std::vector<std::string> header = window->HeaderLines();
    ASSERT_GE(header.size(), 2u);
    EXPECT_EQ(header[1], "Displayed: 2 of 2");
    EXPECT_EQ(PackableSpaceText(1000, 4000), "Packable space: 25%");
    window->DeleteSelected();
    EXPECT_EQ(ErrorCode(), kErrorNoObjectSelected);
    ClearError();
    window->RenameSelected();
    EXPECT_EQ(ErrorCode(), kErrorNoObjectSelected);
    ClearError();
    window->Select({"Y"});
    Driver().Answer("DB_Rename", kIdOk, {ControlInput::Text(340, "Z")});
    window->RenameSelected();
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    window->Select({"X"});
    window->DeleteSelected();
    std::vector<std::string> names;
    for (const HolderRow& row : window->ListRows()) names.push_back(row.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Z"}));

    // Focus makes it the default database; the settings keep no password.
    window->OnFocus();
    const DBRegistryEntry& fallback = GetProgramSettings().GetDefaultDatabaseEntry();
    EXPECT_STREQ(fallback.path.c_str(), database->GetPath());
    EXPECT_TRUE(fallback.password.IsEmpty());
}

// Holder windows show their descriptors' bars: a native database's window
// the first database bar (queries, Rename, Delete, Export), a workfile's
// window the workfile bar.
TEST_F(HolderPaste, ANativeDatabaseAndAWorkfileShowTheirDescriptorsBars) {
    MakeClassDescriptors();
    oxDatabase* database = MakeDatabase("barred", "x");
    EXPECT_EQ(DatabaseWindowKind(database), kClassDatabaseFirst);
    EXPECT_EQ(DatabaseWindowKind(nullptr), kClassDatabaseSecond);
    struct Case {
        TBaseWindow* window;
        int captionEntry;
        std::vector<std::string> captions;
    } cases[] = {
        {Open(new TDBWindow(database)),
         871,
         {"View", "Proc", "Object", "All", "EasyQuery", "Query", "Rename", "Delete", "Export"}},
        {Open(new TWFWindow(Book("W1"))),
         850,
         {"View", "Proc", "Object", "Print", "Save", "Details+/-", "Show", "Fetch", "Store", "Delete", "Genr",
          "Sample"}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.window->BuiltBar(), nullptr) << c.captionEntry;
        EXPECT_EQ(c.window->BuiltBar()->CaptionStringId(), c.captionEntry);
        std::vector<std::string> captions;
        for (const auto& control : c.window->BarControls()) captions.push_back(control->caption);
        EXPECT_EQ(captions, c.captions) << c.captionEntry;
    }
}

// A drop asks at every name the target already holds, naming the target
// database, and carries the answer on: All asks once, No skips one name,
// Cancel ends the run quietly.
TEST_F(HolderPaste, ADropFromAnotherDatabaseWindowAsksAtEveryNameHeld) {
    oxDatabase* source = MakeDatabase("from", "x y");  // x 1, y 2
    Run({"series x = 7", "series y = 8"});
    struct Case {
        std::vector<int> answers;
        size_t asked;
        double x, y;
    } cases[] = {
        {{kIdYesToAll}, 1, 1.0, 2.0},
        {{kIdNo, kIdYes}, 2, 7.0, 2.0},
        {{kIdCancel}, 1, 7.0, 8.0},
    };
    int round = 0;
    for (const Case& c : cases) {
        const std::string name = "to" + std::to_string(++round);
        SCOPED_TRACE(name);
        oxDatabase* target = MakeDatabase(name, "x y");  // x 7, y 8
        auto* from = Open(new TDBWindow(source));
        auto* to = Open(new TDBWindow(target));
        from->Select({"X", "Y"});
        Driver().ClearTranscript();
        for (int answer : c.answers) Driver().Answer("MSG_QUESTION_YANC", answer);
        to->DropRowsFrom(from);
        ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
        ASSERT_EQ(Driver().Transcript().size(), c.asked);
        EXPECT_EQ(OneLine(Driver().Transcript()[0].TextOf(101)), "TO" + std::to_string(round) +
                                                             " already contains an object named X. Overwrite?");
        Run({"wfcreate(wf=r" + std::to_string(round) + ") a 1990 1994",
             "fetch(d=" + std::string(target->GetPath()) + ") x y"});
        EXPECT_EQ(dynamic_cast<series*>(In(("R" + std::to_string(round)).c_str(), "X"))->Value(0), c.x);
        EXPECT_EQ(dynamic_cast<series*>(In(("R" + std::to_string(round)).c_str(), "Y"))->Value(0), c.y);
        from->DestroyAndUnregister();
        to->DestroyAndUnregister();
    }
}

TEST_F(HolderPaste, TheDescriptionDialogDropsTheLabelForLongPaths) {
    struct Case {
        std::string path;
        std::string label;
    } cases[] = {
        {"/data/short.odb", "Database: /data/short.odb"},
        {std::string("/data/") + std::string(30, 'a') + ".odb", std::string("/data/") + std::string(30, 'a') + ".odb"},
    };
    for (const Case& c : cases) {
        Driver().ClearTranscript();
        Driver().Answer("DB_ObjTextDisplay", 2);
        EXPECT_EQ(ShowObjectDescription("x series", c.path), 0);
        ASSERT_EQ(Driver().Transcript().size(), 1u);
        EXPECT_EQ(Driver().Transcript()[0].caption, "Object Description");
        EXPECT_EQ(Driver().Transcript()[0].TextOf(1801), c.label) << c.path.size();
    }
}

// The specification dialog's checks: an alias is needed to register, and
// a new password must be given twice alike (the dialog stays open).
TEST_F(HolderPaste, TheSpecificationDialogChecksAliasAndPassword) {
    DBSpecForm form;
    form.path = home.Root() + "/new.odb";
    form.password = "secret";
    Driver().Answer("DB_NewFile", kAddToRegistryButton);
    Driver().Answer("DB_NewFile", kIdOk);
    Driver().Answer("DB_PasswordDlg", kIdOk, {ControlInput::Text(1300, "other")});
    Driver().Answer("DB_NewFile", kIdOk);
    Driver().Answer("DB_PasswordDlg", kIdOk, {ControlInput::Text(1300, "secret")});
    EXPECT_EQ(EditDatabaseSpec(form, 1), kIdOk);
    std::vector<std::string> errors;
    for (const ShownDialog& shown : Driver().Transcript())
        if (shown.templateName.rfind("MSG_", 0) == 0) errors.push_back(OneLine(shown.TextOf(101)));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("A Database Alias (short name) must be provided"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("The passwords do not match."), std::string::npos) << errors[1];
    EXPECT_EQ(Driver().Transcript()[0].caption, "New Database");
}

TEST_F(HolderPaste, CancellingTheRegistryDialogKeepsTheRemovedEntry) {
    const DBRegistryEntry entry = RegisteredEntry(home.Root() + "/kept.odb", "KEPT");
    oxDBRegistry& registry = oxDBRegistry::Get();
    std::filesystem::create_directories(std::filesystem::path(oxDBRegistry::IniPath()).parent_path());
    ASSERT_GE(registry.FindAlias("KEPT"), 0);
    ASSERT_TRUE(registry.Save());
    Driver().Answer("DB_Reg", 1814);
    Driver().Answer("MSG_QUESTION_YN", kIdYes);
    Driver().Answer("DB_Reg", kIdCancel);
    EXPECT_EQ(ShowDatabaseRegistry(), kIdCancel);
    EXPECT_GE(registry.FindAlias("KEPT"), 0);
    ASSERT_GE(Driver().Transcript().size(), 2u);
    EXPECT_EQ(Driver().Transcript()[1].TextOf(101).rfind("Remove KEPT = ", 0), 0u) << Driver().Transcript()[1].TextOf(101);
    // OK keeps the removal.
    Driver().Answer("DB_Reg", 1814);
    Driver().Answer("MSG_QUESTION_YN", kIdYes);
    Driver().Answer("DB_Reg", kIdOk);
    EXPECT_EQ(ShowDatabaseRegistry(), kIdOk);
    EXPECT_LT(registry.FindAlias("KEPT"), 0);
}

}  // namespace

namespace {

TEST_F(HolderPaste, AnInteractiveDbopenWithoutANameAsksForTheSpecification) {
    const std::string path = home.Root() + "/asked.odb";
    DBRegistryEntry entry;
    entry.path.AssignFromChars(path.c_str());
    entry.format = 1;
    ASSERT_TRUE(CreateDatabase(entry, ""));
    Driver().Answer("DB_NewFile", kIdCancel);
    ExecuteCommandWindowLine(vstring("dbopen"));
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_TRUE(OpenDatabases().empty());
    Driver().Answer("DB_NewFile", kIdOk, {ControlInput::Text(340, path)});
    ExecuteCommandWindowLine(vstring("dbopen"));
    EXPECT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    ASSERT_EQ(OpenDatabases().size(), 1u);
    EXPECT_STREQ(OpenDatabases()[0]->GetPath(), path.c_str());
    EXPECT_EQ(Driver().Transcript().back().caption, "Database Specification");
}

// A database opened from the command window shows its window, which owns
// it: opening it again brings the window back, DBCREATE of it fails with
// 483, closing the window closes the database, and DBDELETE takes the
// window with the database.
TEST_F(HolderPaste, AnOpenedDatabaseLivesAsLongAsItsWindow) {
    const std::string path = home.Root() + "/windowed.odb";
    DBRegistryEntry entry;
    entry.path.AssignFromChars(path.c_str());
    entry.format = 1;
    ASSERT_TRUE(CreateDatabase(entry, ""));
    const int before = OpenWindowCount();
    ExecuteCommandWindowLine(vstring(("dbopen " + path).c_str()));
    ASSERT_EQ(OpenDatabases().size(), 1u);
    TDBWindow* window = FindDatabaseWindow(OpenDatabases()[0]);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(OpenWindowCount(), before + 1);
    ExecuteCommandWindowLine(vstring(("dbopen " + path).c_str()));
    ExecuteCommandWindowLine(vstring(("dbcreate " + path).c_str()));
    EXPECT_EQ(OpenWindowCount(), before + 1);
    EXPECT_EQ(OpenDatabases().size(), 1u);
    ClearError();
    window->DestroyAndUnregister();
    EXPECT_TRUE(OpenDatabases().empty());
    ExecuteCommandWindowLine(vstring(("dbopen " + path).c_str()));
    ASSERT_EQ(OpenWindowCount(), before + 1);
    // A copy made from the command window opens in a window of its own.
    ExecuteCommandWindowLine(vstring(("dbcopy " + path + " " + home.Root() + "/copied").c_str()));
    EXPECT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    ASSERT_EQ(OpenDatabases().size(), 2u);
    EXPECT_NE(FindDatabaseWindow(OpenDatabases()[1]), nullptr);
    EXPECT_EQ(OpenWindowCount(), before + 2);
    FindDatabaseWindow(OpenDatabases()[1])->DestroyAndUnregister();
    Driver().Answer("MSG_QUESTION_YN", kIdYes);
    ExecuteCommandWindowLine(vstring(("dbdelete " + path).c_str()));
    EXPECT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    EXPECT_TRUE(OpenDatabases().empty());
    EXPECT_EQ(OpenWindowCount(), before);
}

// A password the database refuses is asked again in its dialog; Cancel
// ends the command without a message.
TEST_F(HolderPaste, ARefusedPasswordIsAskedAgainUntilItOpens) {
    const std::string path = home.Root() + "/locked.odb";
    DBRegistryEntry entry;
    entry.path.AssignFromChars(path.c_str());
    entry.format = 1;
    ASSERT_TRUE(CreateDatabase(entry, "rosebud"));
    Driver().Answer("DB_PasswordDlg_Err", kIdOk, {ControlInput::Text(1300, "rosebud")});
    ExecuteCommandWindowLine(vstring(("dbopen(p=guess) " + path).c_str()));
    EXPECT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    ASSERT_EQ(OpenDatabases().size(), 1u);
    EXPECT_EQ(Driver().Transcript().back().caption, "Database Password");
    CloseAllDatabases();
    oxDBRegistry::Get().ClearConnections();
    Driver().Answer("DB_PasswordDlg_Err", kIdCancel);
    ExecuteCommandWindowLine(vstring(("dbopen(p=guess) " + path).c_str()));
    EXPECT_TRUE(OpenDatabases().empty());
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
}

}  // namespace

namespace {

// A double click outside the rows opens the easy query after any other
// query: the filter's names, types and optional columns make the query.
TEST_F(HolderPaste, TheEasyQueryDialogFiltersTheRows) {
    oxDatabase* database = MakeDatabase("easy", "x y");
    auto* window = Open(new TDBWindow(database));
    struct Case {
        std::vector<ControlInput> inputs;
        const char* query;
        std::vector<std::string> names;
    } cases[] = {
        // The name pattern, with the start column besides the frequency and
        // description checked from the start.
        {{ControlInput::Text(1146, "x"), ControlInput::Value(1157, 1)},
         "Select name, type, freq, start, description Where name matches \"x\" Order By name",
         {"X"}},
        // Alphas alone: the series are left out.
        {{ControlInput::Value(1140, 0), ControlInput::Value(1161, 0), ControlInput::Value(1148, 0),
          ControlInput::Value(1144, 0), ControlInput::Value(1141, 0), ControlInput::Value(1145, 0),
          ControlInput::Value(1147, 0), ControlInput::Value(1157, 0), ControlInput::Text(1146, "")},
         "Select name, type, freq, description Where type=alpha Order By name",
         {}},
    };
    for (const Case& c : cases) {
        Driver().Answer("DB_EasyQuery", kIdOk, c.inputs);
        window->AskQuery();
        ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
        EXPECT_EQ(database->QueryText(), c.query);
        EXPECT_EQ(database->QueryMode(), 1);
        std::vector<std::string> names;
        for (const HolderRow& row : window->ListRows()) names.push_back(row.name);
        EXPECT_EQ(names, c.names) << c.query;
    }
    // Cancel leaves the query as it was.
    Driver().Answer("DB_EasyQuery", kIdCancel);
    window->AskQuery();
    EXPECT_EQ(database->QueryText(), cases[1].query);
}

// A double click outside the rows opens the advanced query after an
// advanced query; its answer runs the query. A double click on a row shows
// the row's description.
TEST_F(HolderPaste, TheAdvancedQueryDialogRunsItsQuery) {
    oxDatabase* database = MakeDatabase("queried", "x y");
    auto* window = Open(new TDBWindow(database));
    database->AdvancedQuery("", "", "name", false);
    Driver().Answer("DB_AdvancedQuery", kIdOk, {ControlInput::Value(1154, 1)});
    window->AskQuery();
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    std::vector<std::string> names;
    for (const HolderRow& row : window->ListRows()) names.push_back(row.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Y", "X"}));
    EXPECT_EQ(database->QueryText(), "Select name, type Order By name desc");

    Driver().ClearTranscript();
    Driver().Answer("DB_ObjTextDisplay", kIdOk);
    EXPECT_EQ(window->ShowRowDescription("X"), 1);
    ASSERT_EQ(Driver().Transcript().size(), 1u);
    EXPECT_FALSE(Driver().Transcript()[0].TextOf(1800).empty());
}

}  // namespace

namespace {

// Choosing a server format in the file template closes the dialog and
// opens the server template, the alias typed kept and the name preset.
TEST_F(HolderPaste, AServerFormatReopensTheSpecificationWithTheServerTemplate) {
    DBSpecForm form;
    form.path = home.Root() + "/plain.odb";
    Driver().Answer("DB_NewFile", kIdOk, {ControlInput::Text(1181, "MYDB"), ControlInput::Value(1177, 2)});
    Driver().Answer("DB_NewServer", kIdOk);
    EXPECT_EQ(EditDatabaseSpec(form, 0), kIdOk);
    ASSERT_EQ(Driver().Transcript().size(), 2u);
    EXPECT_EQ(Driver().Transcript()[0].templateName, "DB_NewFile");
    EXPECT_EQ(Driver().Transcript()[1].templateName, "DB_NewServer");
    EXPECT_EQ(Driver().Transcript()[1].TextOf(1181), "MYDB");
    EXPECT_EQ(form.alias, "MYDB");
    EXPECT_EQ(form.format, 22);
    EXPECT_EQ(form.path, "Datastream");
    // The copy destination offers no server format.
    DBSpecDialog copy("DB_NewFile", &form, 2);
    EXPECT_EQ(copy.ListedFormats(), (std::vector<int>{1, 2}));
}

}  // namespace

namespace {

// Export fetches the selected rows into the page chosen, or into a new
// workfile over the rows' range; with nothing selected it is error 70
// without a dialog.
TEST_F(HolderPaste, ExportFetchesTheSelectionIntoTheChosenPage) {
    oxDatabase* database = MakeDatabase("exported", "x y");
    auto* window = Open(new TDBWindow(database));
    window->ExportSelected();
    EXPECT_EQ(ErrorCode(), kErrorNoObjectSelected);
    ClearError();
    EXPECT_TRUE(Driver().Transcript().empty());

    window->Select({"Y"});
    // The second open workfile, its only page.
    Driver().Answer("DB_Export", kIdOk, {ControlInput::Value(1267, 1), ControlInput::Value(1266, 0)});
    window->ExportSelected();
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    ASSERT_EQ(Driver().Transcript().size(), 1u);
    EXPECT_EQ(Driver().Transcript()[0].caption, "Database Export");
    auto* y = dynamic_cast<series*>(In("W2", "Y"));
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->Value(0), 2.0);

    // "New Workfile": an annual page over 1990 to 1994, the rows' range.
    const int before = OpenWorkbookCount();
    window->Select({"X", "Y"});
    Driver().Answer("DB_Export", kIdOk, {ControlInput::Value(1267, before)});
    window->ExportSelected();
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    ASSERT_EQ(OpenWorkbookCount(), before + 1);
    workfile* page = GetCurrentWorkbook()->ActivePage();
    EXPECT_EQ(page->GetFrequency(), kFrequencyAnnual);
    EXPECT_EQ(page->ObservationCount(), 5);
    auto* x = dynamic_cast<series*>(page->FindObject("X", 0, false));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Value(4), 1.0);
}

// The link options show the database's settings in seconds and write
// them back in milliseconds; "Reset Cache Now" empties the cache at once.
TEST_F(HolderPaste, LinkOptionsWriteTheCacheAndTimeOuts) {
    oxDatabase* database = MakeDatabase("linked", "x y");
    auto* window = Open(new TDBWindow(database));
    Driver().Answer("DB_LINK_OPTIONS", kIdOk,
                    {ControlInput::Text(1850, "3"), ControlInput::Text(1851, "500"), ControlInput::Text(1854, "60"),
                     ControlInput::Text(1855, "30")});
    window->EditLinkOptions();
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    DBIOSpecification::LinkSettings settings;
    ASSERT_TRUE(database->ReadLinkSettings(&settings));
    database->Close();
    EXPECT_EQ(settings.days, 3);
    EXPECT_EQ(settings.kilobytes, 500);
    EXPECT_EQ(settings.connectMs, 60000);
    EXPECT_EQ(settings.conversationMs, 30000);

    Driver().ClearTranscript();
    Driver().Answer("DB_LINK_OPTIONS", 1852);
    Driver().Answer("DB_LINK_OPTIONS", kIdCancel);
    window->EditLinkOptions();
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    EXPECT_EQ(Driver().Transcript()[0].TextOf(1854), "60");
    EXPECT_TRUE(window->ListRows().empty());
}

// "Browse Registry" fills the specification from the chosen entry, its
// path in lower case, and the dialog opens again on it.
TEST_F(HolderPaste, TheRegistryBrowserFillsTheSpecification) {
    RegisteredEntry(home.Root() + "/Kept.ODB", "KEPT");
    oxDBRegistry& registry = oxDBRegistry::Get();
    ASSERT_GE(registry.FindAlias("KEPT"), 0);
    DBSpecForm form;
    Driver().Answer("DB_NewFile", 1182);
    Driver().Answer("DB_RegBrowse", 1184, {ControlInput::Value(1815, 0)});
    Driver().Answer("DB_NewFile", kIdOk);
    EXPECT_EQ(EditDatabaseSpec(form, 0), kIdOk);
    ASSERT_EQ(Driver().Transcript().size(), 3u);
    ASSERT_FALSE(Driver().Transcript()[1].pages.empty());
    std::vector<std::string> listed;
    for (const DialogControl& control : Driver().Transcript()[1].pages[0].controls)
        if (control.id == 1815) listed = control.items;
    EXPECT_EQ(listed, (std::vector<std::string>{RegistryListLine(registry.Entry(0))}));
    EXPECT_EQ(form.alias, "KEPT");
    // The file's path keeps its case, or the file would not be found.
    EXPECT_EQ(form.path, home.Root() + "/Kept.ODB");
    EXPECT_EQ(Driver().Transcript()[2].TextOf(340), form.path);
}

// "Browse Files" offers the database files the library reads; the file
// chosen names the database and the dialog opens again on it, the typed
// password dropped.
TEST_F(HolderPaste, TheFileBrowserFillsTheSpecification) {
    EXPECT_EQ(DatabaseFileFilter(), "Database Files (*.odb)|*.odb|Ostrel Databases & Links (*.odb)|*.odb|");
    DBSpecForm form;
    form.password = "typed";
    Driver().Answer("DB_NewFile", 1178);
    Driver().Answer("FOpen95", kIdOk, {ControlInput::Text(kFileNameEdit, home.Root() + "/Picked")});
    Driver().Answer("DB_NewFile", kIdOk);
    EXPECT_EQ(EditDatabaseSpec(form, 0), kIdOk);
    ASSERT_EQ(Driver().Transcript().size(), 3u);
    EXPECT_EQ(form.path, home.Root() + "/Picked.odb");
    EXPECT_EQ(form.format, 1);
    EXPECT_EQ(form.password, "");
    EXPECT_EQ(Driver().Transcript()[2].TextOf(340), form.path);
}

TEST_F(HolderPaste, TheWindowIsTitledByFormatAliasAndPath) {
    oxDatabase* database = MakeDatabase("Titled", "x");
    auto* window = Open(new TDBWindow(database));
    const std::string expected = std::string("Ostrel Database: ") + database->Alias() + " - (" +
                                 LowerAscii(database->GetPath()) + ")";
    EXPECT_EQ(database->Title(), expected);
    EXPECT_EQ(window->Caption(), expected);
    EXPECT_EQ(window->ContextMenuNumber(), 76);
    window->Select({"X"});
    EXPECT_EQ(window->ContextMenuNumber(), 67);
}

// The window's menus run the database's procedures by code; a row's
// description needs a selected row, and a code of no procedure is left.
TEST_F(HolderPaste, TheWindowRunsTheDatabaseProceduresByCode) {
    oxDatabase* database = MakeDatabase("procedures", "x y");
    auto* window = Open(new TDBWindow(database));
    database->AdvancedQuery("", "", "name", true);
    struct Case {
        int code;
        const char* dialog;  // the dialog it shows, "" for none
        int queryMode;
    } cases[] = {
        {10, "", 0}, {13, "", 0}, {14, "MSG_EXCLAMATION", 0}, {22, "MSG_ERROR", 0}, {29, "DB_Reg", 0},
        {12, "DB_AdvancedQuery", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Driver().ClearTranscript();
        if (c.code == 12) Driver().Answer("DB_AdvancedQuery", kIdOk);
        EXPECT_TRUE(window->RunProcedure(c.code));
        EXPECT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
        std::string shown;
        if (!Driver().Transcript().empty()) shown = Driver().Transcript()[0].templateName;
        EXPECT_EQ(shown, c.dialog);
        EXPECT_EQ(database->QueryMode(), c.queryMode);
        EXPECT_EQ(window->ListRows().size(), 2u);
    }
    EXPECT_FALSE(window->RunProcedure(99));

    // The list emptied keeps the rows of the database for its rebuild.
    window->Select({"X"});
    EXPECT_TRUE(window->RunProcedure(9));
    EXPECT_TRUE(window->ListRows().empty());
    EXPECT_TRUE(window->Selection().empty());
    EXPECT_EQ(database->Rows().size(), 2u);
    EXPECT_TRUE(window->RunProcedure(8));
    EXPECT_EQ(window->ListRows().size(), 2u);
}

// Menu item 1238 deletes the whole database once the question is answered
// yes; no keeps it.
TEST_F(HolderPaste, TheDeleteDatabaseItemAsksFirst) {
    oxDatabase* database = MakeDatabase("doomed", "x");
    auto* window = Open(new TDBWindow(database));
    const std::string path = database->GetPath();
    Driver().Answer("MSG_QUESTION_YN", kIdNo);
    EXPECT_TRUE(window->OnMenuItem(1238));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(window->ListRows().size(), 1u);
    Driver().Answer("MSG_QUESTION_YN", kIdYes);
    EXPECT_TRUE(window->OnMenuItem(1238));
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(window->ListRows().empty());
    EXPECT_FALSE(window->OnMenuItem(1239));
}

}  // namespace

namespace {

// DBCOPY and DBRENAME typed without their second name ask for it: the copy
// in the specification dialog's "Copy Destination" mode, starting from the
// source's path without extension; the new name in "DB_RenameDB".
TEST_F(HolderPaste, DbcopyAndDbrenameAskForTheNameTheyLack) {
    const std::string root = home.Root();
    DBRegistryEntry entry;
    entry.path.AssignFromChars((root + "/first.odb").c_str());
    entry.format = 1;
    ASSERT_TRUE(CreateDatabase(entry, ""));
    Driver().Answer("DB_NewFile", kIdOk, {ControlInput::Text(340, root + "/copied.odb")});
    ExecuteCommandWindowLine(vstring(("dbcopy " + root + "/first.odb").c_str()));
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    ASSERT_EQ(Driver().Transcript().size(), 1u);
    EXPECT_EQ(Driver().Transcript()[0].caption, "Copy Destination");
    EXPECT_EQ(Driver().Transcript()[0].TextOf(340), root + "/first");
    EXPECT_TRUE(std::filesystem::exists(root + "/copied.odb"));

    Driver().Answer("DB_RenameDB", kIdOk, {ControlInput::Text(340, "second")});
    ExecuteCommandWindowLine(vstring(("dbrename " + root + "/copied.odb").c_str()));
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    EXPECT_FALSE(std::filesystem::exists(root + "/copied.odb"));
    EXPECT_TRUE(std::filesystem::exists(root + "/second.odb"));
}

}  // namespace

namespace {

// Pasted into a workfile window, objects copied from a page come as a new
// page of that workfile; pasted where no workfile is, as a new workfile;
// rows of a database come in a new workfile over their range.
TEST_F(HolderPaste, PastingIntoAWorkfileMakesANewPageOrWorkfile) {
    auto* from = Open(new TWFWindow(Book("W1")));
    from->Select({"X"});
    from->Pane()->Copy();
    const int books = OpenWorkbookCount();
    const int pages = Book("W2")->PageCount();
    PasteObjectsIntoWorkfile(Book("W2"));
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    EXPECT_EQ(OpenWorkbookCount(), books);
    ASSERT_EQ(Book("W2")->PageCount(), pages + 1);
    EXPECT_NE(Book("W2")->PageAt(pages)->FindObject("X", 0, false), nullptr);

    PasteObjectsIntoWorkfile(nullptr);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    ASSERT_EQ(OpenWorkbookCount(), books + 1);
    EXPECT_NE(OpenWorkbookAt(books)->ActivePage()->FindObject("X", 0, false), nullptr);

    oxDatabase* database = MakeDatabase("pasted", "x y");
    auto* rows = Open(new TDBWindow(database));
    rows->Select({"X", "Y"});
    rows->Pane()->Copy();
    PasteObjectsIntoWorkfile(nullptr);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    ASSERT_EQ(OpenWorkbookCount(), books + 2);
    workfile* made = OpenWorkbookAt(books + 1)->ActivePage();
    EXPECT_EQ(made->GetFrequency(), kFrequencyAnnual);
    EXPECT_EQ(made->ObservationCount(), 5);
    auto* y = dynamic_cast<series*>(made->FindObject("Y", 0, false));
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->Value(4), 2.0);
}

}  // namespace

namespace {

std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Code 25 shows the library's summary as a read-only text, during which no
// objects may be pasted into the window; a query brings the rows back.
TEST_F(HolderPaste, TheSummaryViewShowsTheDatabaseAndRefusesPastes) {
    oxDatabase* database = MakeDatabase("summed", "x y");
    auto* window = Open(new TDBWindow(database));
    Run({"series extra = 5"});
    auto* page = Open(new TWFWindow(Book("W1")));
    page->Select({"EXTRA"});
    page->Pane()->Copy();
    EXPECT_TRUE(CanPaste(window));

    EXPECT_TRUE(window->RunProcedure(25));
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    std::string text;
    ASSERT_TRUE(WindowViewText(*window, &text));
    EXPECT_NE(text.find(std::string("Database: ") + database->GetPath()), std::string::npos) << text;
    EXPECT_NE(text.find("Objects: 2"), std::string::npos) << text;
    EXPECT_EQ(window->viewCode, TDBWindow::kSummaryView);
    EXPECT_TRUE(window->RefusesObjectPaste());
    window->PasteCopiedObjects(false);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    auto* pane = dynamic_cast<TTextSubWindow*>(window->Pane());
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->Client().IsReadOnly());

    EXPECT_TRUE(window->RunProcedure(10));
    EXPECT_EQ(window->viewCode, 0);
    EXPECT_NE(dynamic_cast<TObHolderSub*>(window->Pane()), nullptr);
    EXPECT_EQ(window->ListRows().size(), 2u);  // EXTRA was not stored
    EXPECT_TRUE(CanPaste(window));
}

// Code 26 shows the alias map sorted; leaving a changed map asks, Yes
// saves it upper-cased under the database's key and colours the rows it
// names, No drops the edits.
TEST_F(HolderPaste, TheAliasMapScreenSavesItsEditsAfterAsking) {
    oxDatabase* database = MakeDatabase("aliased", "x y");
    auto* window = Open(new TDBWindow(database));
    EXPECT_TRUE(window->RunProcedure(26));
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    EXPECT_EQ(window->viewCode, TDBWindow::kAliasMapView);
    auto edit = [&](const std::string& text) {
        auto* pane = dynamic_cast<TTextSubWindow*>(window->Pane());
        ASSERT_NE(pane, nullptr);
        EXPECT_FALSE(pane->Client().IsReadOnly());
        pane->Client().SetText(text);
        pane->Client().SetModified(true);
    };
    edit("z=y\r\nw=x_real\r\n");
    Driver().ClearTranscript();
    Driver().Answer("MSG_QUESTION_YN", kIdYes);
    window->ShowViewCode(0, 0);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    ASSERT_EQ(Driver().Transcript().size(), 1u);
    EXPECT_EQ(OneLine(Driver().Transcript()[0].TextOf(101)),
              "Changes have been made. Do you want to update the Alias Map?");
    const std::string key = LowerAscii(home.Root() + "/aliased");
    EXPECT_EQ(FileText(AliasFilePath()), "[" + key + "]\nW=X_REAL\nZ=Y\n");

    // Y is the database name that Z stands for.
    database->AllQuery();
    std::vector<int> colours;
    for (const auto& row : database->Rows()) colours.push_back(row->colour);
    EXPECT_EQ(colours, (std::vector<int>{0, 3}));

    // Shown again, sorted; an edit answered No leaves map and file alone.
    EXPECT_TRUE(window->RunProcedure(26));
    std::string text;
    ASSERT_TRUE(WindowViewText(*window, &text));
    EXPECT_EQ(text, "W=X_REAL\nZ=Y\n");
    edit("q=x\r\n");
    Driver().ClearTranscript();
    Driver().Answer("MSG_QUESTION_YN", kIdNo);
    EXPECT_TRUE(window->CanClose());
    EXPECT_EQ(Driver().Transcript().size(), 1u);  // nothing else asked
    EXPECT_EQ(FileText(AliasFilePath()), "[" + key + "]\nW=X_REAL\nZ=Y\n");
    EXPECT_EQ(Driver().PendingAnswers(), 0u);
}

// CLOSE of a database shown in a window asks the window first, as closing
// it by hand does: the changed alias map is offered, and the window and
// the database go together.
TEST_F(HolderPaste, CloseOfADatabaseAsksItsWindowFirst) {
    oxDatabase* database = MakeDatabase("closing", "x y");
    auto* window = Open(new TDBWindow(database));
    EXPECT_TRUE(window->RunProcedure(26));
    auto* pane = dynamic_cast<TTextSubWindow*>(window->Pane());
    ASSERT_NE(pane, nullptr);
    pane->Client().SetText("z=y\r\n");
    pane->Client().SetModified(true);
    Driver().ClearTranscript();
    Driver().Answer("MSG_QUESTION_YN", kIdYes);
    ExecuteCommandText("CLOSE closing", false);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    ASSERT_EQ(Driver().Transcript().size(), 1u);
    EXPECT_EQ(OneLine(Driver().Transcript()[0].TextOf(101)),
              "Changes have been made. Do you want to update the Alias Map?");
    // The alias file is the settings folder's, the test's own.
    EXPECT_EQ(FileText(AliasFilePath()), "[" + LowerAscii(home.Root() + "/closing") + "]\nZ=Y\n");
    EXPECT_TRUE(OpenDatabases().empty());
    EXPECT_EQ(FindDatabaseWindow(database), nullptr);
}

// Code 28 registers the open database through the registry-entry form:
// OK adds it under the alias typed, which the window and the open database
// take; again, it edits that entry; Cancel leaves the registry alone.
TEST_F(HolderPaste, RegisteringTheDatabaseAddsThenEditsItsEntry) {
    oxDatabase* database = MakeDatabase("enrolled", "x");
    auto* window = Open(new TDBWindow(database));
    oxDBRegistry& registry = oxDBRegistry::Get();
    ASSERT_EQ(registry.Count(), 0);

    Driver().Answer("DB_RegEntry", kIdOk, {ControlInput::Text(1181, "mac")});
    EXPECT_TRUE(window->RunProcedure(28));
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    EXPECT_EQ(Driver().Transcript().back().caption, "Database Registry Entry");
    EXPECT_EQ(Driver().Transcript().back().TextOf(1181), "ENROLLED");
    EXPECT_STREQ(database->Alias(), "MAC");
    EXPECT_NE(window->Caption().find(": MAC - ("), std::string::npos) << window->Caption();
    // Written to the file: a reload finds it.
    registry.Clear();
    registry.Load();
    ASSERT_EQ(registry.Count(), 1);
    EXPECT_STREQ(registry.Entry(0).alias.c_str(), "MAC");
    EXPECT_EQ(LowerAscii(registry.Entry(0).path.c_str()), LowerAscii(database->GetPath()));
    EXPECT_FALSE(registry.Entry(0).flags & kEntrySearch);

    // The same alias edits the entry: now searched.
    Driver().Answer("DB_RegEntry", kIdOk, {ControlInput::Value(1171, 1)});
    EXPECT_TRUE(window->RunProcedure(28));
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    registry.Clear();
    registry.Load();
    ASSERT_EQ(registry.Count(), 1);
    EXPECT_TRUE(registry.Entry(0).flags & kEntrySearch);
    EXPECT_STREQ(database->Alias(), "MAC");

    Driver().Answer("DB_RegEntry", kIdCancel, {ControlInput::Text(1181, "OTHER")});
    EXPECT_TRUE(window->RunProcedure(28));
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(registry.FindAlias("OTHER"), -1);
    EXPECT_STREQ(database->Alias(), "MAC");
}

// Rows of several frequencies show the lowest and the highest on the
// status bar, and the workfile dialog proposes the page over their whole
// range at the lowest frequency; Cancel makes nothing.
TEST_F(HolderPaste, RowsOfSeveralFrequenciesAskForTheirPage) {
    oxDatabase* database = MakeDatabase("mixed", "x");
    Run({"wfcreate(wf=w3) q 1991q1 1996q4", "series z = 3",
         "store(d=" + std::string(database->GetPath()) + ") z"});
    database->AllQuery();
    auto* window = Open(new TDBWindow(database));
    window->Select({"X", "Z"});
    const int books = OpenWorkbookCount();
    Driver().ClearWindowsAndStatus();
    Driver().Answer("WF_STRUCT_CREATE", kIdCancel);
    EXPECT_EQ(MakePageForRows(database, window->SelectedRows(), nullptr), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorSilent);
    ClearError();
    EXPECT_EQ(OpenWorkbookCount(), books);
    const std::vector<std::string>& status = Driver().StatusLines();
    EXPECT_NE(std::find(status.begin(), status.end(), "Lowest frequency: Annual,   Highest frequency: Quarterly"),
              status.end());

    Driver().Answer("WF_STRUCT_CREATE", kIdOk);
    workfile* page = MakePageForRows(database, window->SelectedRows(), nullptr);
    ASSERT_NE(page, nullptr) << GetErrorMessage().c_str();
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    EXPECT_EQ(page->GetFrequency(), kFrequencyAnnual);
    EXPECT_EQ(page->ObservationCount(), 7);  // 1990 to 1996
    EXPECT_STREQ(page->GetNameChars(), "Mixed");
    EXPECT_EQ(OpenWorkbookCount(), books + 1);
    // The export dialog lists the current workfile's pages by their names.
    Driver().ClearTranscript();
    Driver().Answer("DB_Export", kIdCancel);
    window->ExportSelected();
    ASSERT_EQ(Driver().Transcript().size(), 1u);
    std::vector<std::string> pages;
    for (const DialogControl& control : Driver().Transcript()[0].pages[0].controls)
        if (control.id == 1266) pages = control.items;
    EXPECT_EQ(pages, (std::vector<std::string>{"Mixed", "New Page"}));

    // One frequency into a new workfile asks nothing.
    Driver().ClearTranscript();
    window->Select({"Z"});
    page = MakePageForRows(database, window->SelectedRows(), nullptr);
    ASSERT_NE(page, nullptr) << GetErrorMessage().c_str();
    EXPECT_TRUE(Driver().Transcript().empty());
    EXPECT_EQ(page->GetFrequency(), kFrequencyQuarterly);
    EXPECT_EQ(page->ObservationCount(), 24);
}

}  // namespace

namespace {

// The login copies the user name and password back on OK only; the
// password-only form leaves the user name alone, and the verify form names
// the database's base name. The password field is masked, and the reason
// of a refused login red.
TEST_F(HolderPaste, TheLoginCopiesItsFieldsBackOnlyOnOk) {
    struct Case {
        const char* templateName;
        bool verify;
        std::vector<ControlInput> inputs;
        int button;
        std::string label, user, password;
    } cases[] = {
        {"DB_UserIDDlg", false, {ControlInput::Text(1301, "ann"), ControlInput::Text(1300, "pw1")}, kIdOk,
         "Database: /data/prices.odb", "ann", "pw1"},
        {"DB_UserIDDlg", false, {ControlInput::Text(1301, "ann"), ControlInput::Text(1300, "pw1")}, kIdCancel,
         "Database: /data/prices.odb", "old", "oldpw"},
        {"DB_PasswordDlg", false, {ControlInput::Text(1300, "pw2")}, kIdOk, "Database: /data/prices.odb", "old", "pw2"},
        {"DB_PasswordDlg", true, {ControlInput::Text(1300, "pw3")}, kIdOk, "Please verify the password for prices",
         "old", "pw3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templateName) + " " + std::to_string(c.button));
        std::string user = "old", password = "oldpw";
        const bool withUser = std::string(c.templateName) == "DB_UserIDDlg";
        Driver().ClearTranscript();
        Driver().Answer(c.templateName, c.button, c.inputs);
        auto* dialog = new UserIDDialog(c.templateName, "/data/prices.odb", c.verify, withUser ? &user : nullptr,
                                        &password);
        EXPECT_EQ(RunModalDialog(dialog, 1), c.button);
        ASSERT_EQ(Driver().Transcript().size(), 1u);
        EXPECT_EQ(Driver().Transcript()[0].TextOf(1302), c.label);
        EXPECT_EQ(user, c.user);
        EXPECT_EQ(password, c.password);
    }
    for (const char* name : {"DB_UserIDDlg", "DB_PasswordDlg", "DB_UserIDDlg_Err", "DB_PasswordDlg_Err"}) {
        const DialogTemplate* shown = FindDialogTemplate(name);
        ASSERT_NE(shown, nullptr) << name;
        for (const DialogControl& control : shown->controls) {
            EXPECT_EQ(control.password, control.id == 1300) << name << " " << control.id;
            // The reason of a refused login shows in red.
            if (control.id == 1303) {
                EXPECT_EQ(control.textColour, 0xCC0000) << name;
            }
        }
    }
}

// The registry's Add and Edit go through the registry-entry form: OK adds
// or edits the entry (kept by the registry's OK), Cancel in the form
// changes nothing.
TEST_F(HolderPaste, TheRegistryAddsAndEditsEntriesThroughTheEntryForm) {
    oxDBRegistry& registry = oxDBRegistry::Get();
    std::filesystem::create_directories(std::filesystem::path(oxDBRegistry::IniPath()).parent_path());
    const std::string path = home.Root() + "/listed.odb";
    Driver().Answer("DB_Reg", 1812);
    Driver().Answer("DB_RegEntry", kIdCancel, {ControlInput::Text(340, path), ControlInput::Text(1181, "gone")});
    Driver().Answer("DB_Reg", 1812);
    Driver().Answer("DB_RegEntry", kIdOk, {ControlInput::Text(340, path), ControlInput::Text(1181, "lst")});
    Driver().Answer("DB_Reg", 1813, {ControlInput::Value(1815, 0)});
    Driver().Answer("DB_RegEntry", kIdOk, {ControlInput::Value(1171, 1)});
    Driver().Answer("DB_Reg", kIdOk);
    EXPECT_EQ(ShowDatabaseRegistry(), kIdOk);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    // The entry form came up empty to add, and on the entry to edit.
    std::vector<std::string> forms;
    for (const ShownDialog& shown : Driver().Transcript())
        if (shown.templateName == "DB_RegEntry") forms.push_back(shown.caption + ":" + shown.TextOf(1181));
    EXPECT_EQ(forms, (std::vector<std::string>{"Database Registry Entry:", "Database Registry Entry:",
                                               "Database Registry Entry:LST"}));
    // Read back from the file: one entry, searched, none for the cancelled
    // form.
    registry.Clear();
    registry.Load();
    ASSERT_EQ(registry.Count(), 1);
    EXPECT_STREQ(registry.Entry(0).alias.c_str(), "LST");
    EXPECT_EQ(registry.Entry(0).path.c_str(), path);
    EXPECT_TRUE(registry.Entry(0).flags & kEntrySearch);
    EXPECT_LT(registry.FindAlias("GONE"), 0);
}

// Cancel in the export and link-options dialogs leaves the workfiles and
// the database's settings as they were, whatever was typed.
TEST_F(HolderPaste, CancelledExportAndLinkOptionsChangeNothing) {
    oxDatabase* database = MakeDatabase("untouched", "x y");
    auto* window = Open(new TDBWindow(database));
    DBIOSpecification::LinkSettings before;
    ASSERT_TRUE(database->ReadLinkSettings(&before));
    database->Close();
    window->Select({"Y"});
    Driver().Answer("DB_Export", kIdCancel, {ControlInput::Value(1267, 1), ControlInput::Value(1266, 0)});
    window->ExportSelected();
    Driver().Answer("DB_LINK_OPTIONS", kIdCancel, {ControlInput::Text(1850, "9"), ControlInput::Text(1854, "99")});
    window->EditLinkOptions();
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    ASSERT_EQ(Driver().Transcript().size(), 2u);
    EXPECT_EQ(In("W2", "Y"), nullptr);
    EXPECT_EQ(OpenWorkbookCount(), 2);
    DBIOSpecification::LinkSettings after;
    ASSERT_TRUE(database->ReadLinkSettings(&after));
    database->Close();
    EXPECT_EQ(after.days, before.days);
    EXPECT_EQ(after.connectMs, before.connectMs);
    EXPECT_EQ(after.kilobytes, before.kilobytes);
}

// Every dialog item of the window's Proc menu and of its right-button
// menus reaches its dialog through the frame's menu commands.
TEST_F(HolderPaste, TheWindowsMenusReachTheDatabaseDialogs) {
    MakeClassDescriptors();
    oxDatabase* database = MakeDatabase("menus", "x y");
    auto* window = Open(new TDBWindow(database));
    std::vector<int> listed;
    for (int popup : {window->GetProcMenuIndex(), kDatabaseRowsPopup, kDatabasePopup})
        for (const MenuItem& item : ViewEqPopup(popup).items) listed.push_back(item.id);
    struct Case {
        int id;
        const char* dialog;
    } cases[] = {
        {1011, "DB_EasyQuery"},     {1012, "DB_AdvancedQuery"},        {1020, "DB_Export"},
        {1022, "DB_ObjTextDisplay"}, {1015, "DB_RenameDB"},            {1016, "DB_NewFile"},
        {1027, "DB_LINK_OPTIONS"},  {1029, "DB_Reg"},                  {kDeleteWholeDatabaseCommand, "MSG_QUESTION_YN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_NE(std::find(listed.begin(), listed.end(), c.id), listed.end()) << "in a menu of the window";
        // The menus act on the current window.
        window->MakeCurrent();
        window->Select({"X"});
        Driver().ClearTranscript();
        Driver().Answer(c.dialog, kIdCancel);
        EXPECT_TRUE(RunMenuCommand(window, c.id));
        ClearError();
        ASSERT_FALSE(Driver().Transcript().empty());
        EXPECT_EQ(Driver().Transcript()[0].templateName, c.dialog);
        EXPECT_EQ(Driver().PendingAnswers(), 0u);
    }
    // Cancelled, nothing went: the database and its rows are there.
    EXPECT_TRUE(std::filesystem::exists(database->GetPath()));
    EXPECT_EQ(database->Rows().size(), 2u);
}

}  // namespace
