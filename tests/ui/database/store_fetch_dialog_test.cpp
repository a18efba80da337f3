// The store and fetch dialogs as a user answers them: FETCH without names
// asks "DB_Fetch" (a database, the registry's search, or individual files,
// and the link box), a typed STORE shows each object's target in
// "DB_Store", an object window's Store (and Store in the untitled
// question) asks in "DB_StoreSingle", an untitled object is named by its store in
// "DB_StoreSingle", a stem the page refuses is asked again in
// "DB_BadObjName", the group options are asked once per command when the
// defaults say so, and database links refreshed when a workfile opens name
// each failing link once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "command/command_processor.h"
#include "core/objects/current_page.h"
#include "core/objects/type_codes.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "database/database_registry.h"
#include "database/ox_database.h"
#include "database/store_fetch.h"
#include "matrix/objects/matrix_objects.h"
#include "../typed_session.h"
#include "ui/database/store_fetch_dialog.h"
#include "ui/kit/dialog.h"
#include "ui/kit/nob_window.h"

namespace {

// Controls of the group storage options.
constexpr int kDefinitionOnlyRadio = 1882;
constexpr int kPromptFetchBox = 1888;

class StoreFetchDialogs : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        folder = home.Home() + "/objects";
        std::filesystem::create_directories(folder);
        ASSERT_EQ(Type("dbcreate " + home.Home() + "/macro as macro"), "");
        ASSERT_EQ(Type("wfcreate q 2000q1 2000q4"), "");
        ASSERT_EQ(Type("series gdp = @trend + 1"), "");
        ASSERT_EQ(Type("series cpi = 10 * (@trend + 1)"), "");
        ASSERT_EQ(Type("store(d=macro) gdp cpi"), "");
        ASSERT_EQ(Type("store(i) " + folder + "/gdp"), "");
        frontend.SetCanAsk(true);
    }
    void TearDown() override {
        GetProgramSettings().SetOption(kKeyDBStorageOptions, savedOptions);
        CloseAllDatabases();
        GetProgramSettings().SetDefaultDatabase(DBRegistryEntry());
        TypedSessionTest::TearDown();
    }
    static series* Series(const char* name) { return dynamic_cast<series*>(FindPageObject(name, kTypeSeries)); }
    // The dialog of that template last shown.
    const ShownDialog* LastShown(const std::string& templateName) const {
        for (auto it = frontend.Transcript().rbegin(); it != frontend.Transcript().rend(); ++it)
            if (it->templateName == templateName) return &*it;
        return nullptr;
    }
    void FreshPage() {
        ASSERT_EQ(Type("wfcreate(wf=fresh) q 2000q1 2000q4"), "");
        frontend.ClearTranscript();
    }

    std::string folder;
    const int savedOptions = GetProgramSettings().Option(kKeyDBStorageOptions);
};

// Each choice of "Fetch from" gives its own names and database: a
// database with the link box makes links, individual files become full
// double-quoted paths, and the search fetches from the registry's order
// with the database edit disabled.
TEST_F(StoreFetchDialogs, FetchWithoutNamesAsksWhereFrom) {
    FreshPage();
    frontend.Answer("DB_Fetch", kIdOk,
                    {ControlInput::Value(kStoreFetchWhereCombo, 0), ControlInput::Text(kStoreFetchDatabaseEdit, "macro"),
                     ControlInput::Text(kStoreFetchNamesEdit, "gdp cpi"), ControlInput::Value(kStoreFetchLinkCheck, 1)});
    EXPECT_EQ(Type("fetch"), "");
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    ASSERT_NE(Series("GDP"), nullptr);
    ASSERT_NE(Series("CPI"), nullptr);
    EXPECT_EQ(Series("CPI")->Value(3), 40);
    EXPECT_TRUE(Series("GDP")->IsDatabaseSeries());
    EXPECT_STREQ(Series("GDP")->GetExpressionText().c_str(), "MACRO::GDP");

    // Individual files: the folder and the name make the path fetched.
    FreshPage();
    frontend.Answer("DB_Fetch", kIdOk,
                    {ControlInput::Value(kStoreFetchWhereCombo, 2), ControlInput::Text(kStoreFetchDatabaseEdit, folder),
                     ControlInput::Text(kStoreFetchNamesEdit, "gdp")});
    EXPECT_EQ(Type("fetch"), "");
    ASSERT_NE(Series("GDP"), nullptr);
    EXPECT_EQ(Series("GDP")->Value(2), 3);
    EXPECT_FALSE(Series("GDP")->IsDatabaseSeries()) << "no link to a file";
    const ShownDialog* files = LastShown("DB_Fetch");
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->TextOf(kStoreFetchWhereLabel), " &Path for DB Files:");

    // The search: the edit says what is searched and cannot be typed in.
    FreshPage();
    frontend.Answer("DB_Fetch", kIdOk,
                    {ControlInput::Value(kStoreFetchWhereCombo, 1), ControlInput::Text(kStoreFetchDatabaseEdit, "x")});
    Type("fetch");
    const ShownDialog* search = LastShown("DB_Fetch");
    ASSERT_NE(search, nullptr);
    bool disabledWithText = false;
    for (const ShownDialog::Change& change : search->changes)
        if (change.id == kStoreFetchDatabaseEdit && !change.control.enabled &&
            change.control.text == "Database registry search order")
            disabledWithText = true;
    EXPECT_TRUE(disabledWithText);
    EXPECT_EQ(search->endCode, kIdCancel) << "typing into the disabled edit is refused";

    // UPDATE shows what it would fetch again and from where.
    ASSERT_EQ(Type("series gdp = 0"), "");
    frontend.Answer("DB_Fetch", kIdOk);
    EXPECT_EQ(Type("update(d=macro) gdp"), "");
    const ShownDialog* update = LastShown("DB_Fetch");
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->TextOf(kStoreFetchNamesEdit), "GDP");
    EXPECT_EQ(update->TextOf(kStoreFetchDatabaseEdit), "MACRO");
    EXPECT_EQ(Series("GDP")->Value(3), 4);

    // Cancel fetches nothing.
    FreshPage();
    frontend.Answer("DB_Fetch", kIdCancel);
    EXPECT_EQ(Type("fetch"), "");
    EXPECT_EQ(Series("GDP"), nullptr);
}

// A database chosen without a name is error 476.
TEST_F(StoreFetchDialogs, AChosenDatabaseNeedsAName) {
    FreshPage();
    frontend.Answer("DB_Fetch", kIdOk,
                    {ControlInput::Value(kStoreFetchWhereCombo, 0), ControlInput::Text(kStoreFetchDatabaseEdit, "  "),
                     ControlInput::Text(kStoreFetchNamesEdit, "gdp")});
    EXPECT_EQ(Type("fetch"), "No Database was specified");
    EXPECT_EQ(Series("GDP"), nullptr);
}

// More than 1500 names show as their count, and all of them are fetched.
TEST(StoreFetchDialogNames, ManyNamesShowTheirCountAndAllAreReturned) {
    ScriptedFrontend frontend;
    SetFrontend(&frontend);
    StoreFetchDialogRequest request;
    for (int k = 0; k < 2000; ++k) request.names += "S" + std::to_string(k) + " ";
    request.database = "";
    frontend.Answer("DB_Fetch", kIdOk, {ControlInput::Value(kStoreFetchWhereCombo, 2),
                                        ControlInput::Text(kStoreFetchDatabaseEdit, "/data/Macro")});
    EXPECT_EQ(RunStoreFetchDialog(&request), kIdOk);
    SetFrontend(nullptr);
    ASSERT_FALSE(frontend.Transcript().empty());
    EXPECT_EQ(frontend.Transcript().back().TextOf(kStoreFetchNamesEdit), "2000 objects");
    // The folder keeps its case; each file is quoted.
    EXPECT_EQ(request.names.substr(0, 36), "\"/data/Macro/S0\" \"/data/Macro/S1\" \"/");
    EXPECT_NE(request.names.find("\"/data/Macro/S1999\""), std::string::npos);
    EXPECT_TRUE(request.database.empty());
    ClearError();
}

// An untitled object asks where it goes, with a free name of its type
// proposed, and carries the stored name afterwards; a stem that is no
// name is asked again.
TEST_F(StoreFetchDialogs, AnUntitledObjectIsNamedByItsStore) {
    auto* untitled = new Matrix(2, 2);
    frontend.Answer("DB_StoreSingle", kIdYes,
                    {ControlInput::Value(kStoreFetchWhereCombo, 0), ControlInput::Text(kStoreFetchDatabaseEdit, "macro"),
                     ControlInput::Text(kStoreFetchNamesEdit, "m_stored")});
    ExecuteCommand(vstring("store"), untitled, true);
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    ClearError();
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    const ShownDialog* shown = LastShown("DB_StoreSingle");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TextOf(kStoreFetchNamesGroup), "Store Untitled as:");
    EXPECT_EQ(shown->TextOf(kStoreFetchNamesEdit).rfind("MATRIX", 0), 0u) << shown->TextOf(kStoreFetchNamesEdit);
    EXPECT_STREQ(untitled->GetNameChars(), "M_STORED");
    EXPECT_EQ(FindPageObject("M_STORED", 0), untitled);
    // The stored record reads back as the object it is.
    ASSERT_EQ(Type("wfcreate(wf=other) q 2000q1 2000q4"), "");
    EXPECT_EQ(Type("fetch(d=macro) m_stored"), "");
    EXPECT_NE(FindPageObject("M_STORED", kTypeMatrix), nullptr);
    ASSERT_EQ(Type("wfclose other"), "");

    // A file whose stem is no name: the name dialog asks, and the store
    // goes under the name given there.
    auto* second = new Matrix(1, 1);
    frontend.Answer("DB_StoreSingle", kIdYes,
                    {ControlInput::Value(kStoreFetchWhereCombo, 1), ControlInput::Text(kStoreFetchDatabaseEdit, folder),
                     ControlInput::Text(kStoreFetchNamesEdit, "1bad")});
    frontend.Answer("DB_BadObjName", kIdOk, {ControlInput::Text(340, folder + "/good.DBM")});
    ExecuteCommand(vstring("store"), second, true);
    ClearError();
    EXPECT_TRUE(std::filesystem::exists(folder + "/GOOD.DBM"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/1bad.DBM"));
    EXPECT_STREQ(second->GetNameChars(), "GOOD");

    // No stores nothing and leaves the object untitled.
    auto* third = new Matrix(1, 1);
    frontend.Answer("DB_StoreSingle", kIdNo);
    ExecuteCommand(vstring("store"), third, true);
    ClearError();
    EXPECT_FALSE(third->HasName());
    delete third;
}

// The Store of a named object's window asks where the object goes; a
// typed STORE shows each object's target until Yes to All, No skipping
// one object and Cancel ending the command.
TEST_F(StoreFetchDialogs, AWindowsStoreAsksWhereTheObjectGoes) {
    series* gdp = Series("GDP");
    ASSERT_NE(gdp, nullptr);
    frontend.Answer("DB_Store", kIdYes,
                    {ControlInput::Value(kStoreFetchWhereCombo, 0), ControlInput::Text(kStoreFetchDatabaseEdit, "macro"),
                     ControlInput::Text(kStoreFetchNamesEdit, "gdp_copy")});
    ExecuteCommand(vstring("store"), gdp, true);
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    ClearError();
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    const ShownDialog* shown = LastShown("DB_Store");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TextOf(kStoreFetchNamesGroup), "Store GDP as:");
    EXPECT_STREQ(gdp->GetNameChars(), "GDP") << "a named object keeps its name";
    // No stores nothing.
    frontend.Answer("DB_Store", kIdNo);
    ExecuteCommand(vstring("store"), Series("CPI"), true);
    ClearError();
    FreshPage();
    EXPECT_EQ(Type("fetch(d=macro) gdp_copy"), "");
    ASSERT_NE(Series("GDP_COPY"), nullptr);
    EXPECT_EQ(Series("GDP_COPY")->Value(3), 4);
}

TEST_F(StoreFetchDialogs, ATypedStoreShowsEachTargetUntilYesToAll) {
    ASSERT_EQ(Type("series v1 = 100"), "");
    ASSERT_EQ(Type("series v2 = 200"), "");
    ASSERT_EQ(Type("series v3 = 300"), "");
    // The first target goes elsewhere under another name, the second is
    // skipped, Yes to All at the third stores it and the fourth as typed.
    frontend.Answer("DB_Store", kIdYes,
                    {ControlInput::Value(kStoreFetchWhereCombo, 0), ControlInput::Text(kStoreFetchDatabaseEdit, "macro"),
                     ControlInput::Text(kStoreFetchNamesEdit, "renamed_gdp")});
    frontend.Answer("DB_Store", kIdNo);
    frontend.Answer("DB_Store", kIdYesToAll);
    EXPECT_EQ(Type("store(d=macro, o) gdp v1 v2 v3"), "");
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    int asked = 0;
    for (const ShownDialog& dialog : frontend.Transcript()) asked += dialog.templateName == "DB_Store";
    EXPECT_EQ(asked, 3) << "Yes to All ends the questions";
    const ShownDialog* first = nullptr;
    for (const ShownDialog& dialog : frontend.Transcript())
        if (dialog.templateName == "DB_Store" && !first) first = &dialog;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->TextOf(kStoreFetchNamesGroup), "Store GDP as:");
    FreshPage();
    EXPECT_EQ(Type("fetch(d=macro) renamed_gdp v2 v3"), "");
    ASSERT_NE(Series("RENAMED_GDP"), nullptr);
    EXPECT_EQ(Series("V2")->Value(0), 200);
    EXPECT_EQ(Series("V3")->Value(0), 300);
    EXPECT_NE(Type("fetch(d=macro) v1"), "") << "the skipped object was not stored";

    // Cancel ends the command before any later object.
    ASSERT_EQ(Type("series w1 = 1"), "");
    ASSERT_EQ(Type("series w2 = 2"), "");
    frontend.Answer("DB_Store", kIdCancel);
    Type("store(d=macro) w1 w2");
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    FreshPage();
    EXPECT_NE(Type("fetch(d=macro) w2"), "") << "Cancel stored nothing after it";
}

// The Store button of an object's window and Store in the untitled
// question store through the store dialog, the default database proposed;
// an untitled object stored takes the stored name and its window may close,
// while a store the dialog declines keeps the question open.
TEST_F(StoreFetchDialogs, AnObjectWindowsStoreGoesToTheChosenDatabase) {
    GetProgramSettings().SetDefaultDatabase(DBRegistryEntry());
    series* gdp = Series("GDP");
    ASSERT_NE(gdp, nullptr);
    TBaseWindow* window = ShowObjectWindow(gdp, nullptr, 1);
    ASSERT_NE(window, nullptr);
    frontend.Answer("DB_StoreSingle", kIdYes,
                    {ControlInput::Value(kStoreFetchWhereCombo, 0), ControlInput::Text(kStoreFetchDatabaseEdit, "macro"),
                     ControlInput::Text(kStoreFetchNamesEdit, "from_window")});
    window->Store();
    EXPECT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    ClearError();
    EXPECT_EQ(frontend.PendingAnswers(), 0u);

    auto* untitled = new Matrix(2, 2);
    *untitled->ElementAt(0, 1) = 5;
    TBaseWindow* untitledWindow = ShowObjectWindow(untitled, nullptr, 1);
    ASSERT_NE(untitledWindow, nullptr);
    untitled->TakeReference();  // kept alive across the declined close
    frontend.Answer("OBJ_DEL_UNTITLED", 104);
    frontend.Answer("DB_StoreSingle", kIdNo);
    frontend.Answer("OBJ_DEL_UNTITLED", kIdNo);
    EXPECT_FALSE(untitledWindow->CanClose()) << "a declined store keeps the question";
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    EXPECT_FALSE(untitled->HasName());
    frontend.Answer("OBJ_DEL_UNTITLED", 104);
    frontend.Answer("DB_StoreSingle", kIdYes,
                    {ControlInput::Value(kStoreFetchWhereCombo, 0), ControlInput::Text(kStoreFetchDatabaseEdit, "macro"),
                     ControlInput::Text(kStoreFetchNamesEdit, "m_window")});
    EXPECT_TRUE(untitledWindow->CanClose());
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    EXPECT_STREQ(untitled->GetNameChars(), "M_WINDOW");
    untitled->Release();
    FreshPage();
    EXPECT_EQ(Type("fetch(d=macro) from_window m_window"), "");
    ASSERT_NE(Series("FROM_WINDOW"), nullptr);
    EXPECT_EQ(Series("FROM_WINDOW")->Value(3), 4);
    auto* fetched = dynamic_cast<Matrix*>(FindPageObject("M_WINDOW", 0));
    ASSERT_NE(fetched, nullptr);
    EXPECT_EQ(*fetched->ElementAt(0, 1), 5);
}

// A fetched file that names no legal object asks for a name, proposing a
// legal form of it.
TEST_F(StoreFetchDialogs, AnIllegalFetchedNameIsAskedFor) {
    ASSERT_EQ(Type("wfcreate(wf=annual) a 2000 2001"), "");
    std::ofstream(folder + "/1bad.DB") << "\"cLast updated: unknown\"\n-1\n2000\n2001\n3\n4\n";
    frontend.Answer("DB_BadFetchName", kIdOk, {ControlInput::Text(kFetchNameEdit, "good")});
    EXPECT_EQ(Type("fetch(i) " + folder + "/1bad"), "");
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    const ShownDialog* shown = LastShown("DB_BadFetchName");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TextOf(kFetchNameEdit), "_1bad");
    EXPECT_EQ(shown->TextOf(kFetchNameMessage),
              "1BAD is an illegal or reserved object name.  Enter a name to be used in Ostrel.");
    ASSERT_NE(Series("GOOD"), nullptr);
    EXPECT_EQ(Series("GOOD")->Value(1), 4);
}

// With "prompt on each group store" in the defaults, storing three groups
// asks once and the answer serves all three; with "prompt on each group
// fetch", Cancel fetches nothing of the group. A G= letter asks nothing.
TEST_F(StoreFetchDialogs, GroupOptionsAreAskedOncePerCommand) {
    for (const char* line : {"group g1 gdp", "group g2 cpi", "group g3 gdp cpi"}) ASSERT_EQ(Type(line), "") << line;
    GetProgramSettings().SetOption(kKeyDBStorageOptions, 0x6 | 0x60 | kGroupPromptStore | kGroupPromptFetch);
    // Definition only, the prompt box left on.
    frontend.Answer("DB_Store", kIdYesToAll);
    frontend.Answer("DB_GroupStore", kIdOk, {ControlInput::Value(kDefinitionOnlyRadio, 1)});
    EXPECT_EQ(Type("store(d=macro) g1 g2 g3"), "");
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    int asked = 0;
    for (const ShownDialog& dialog : frontend.Transcript()) asked += dialog.templateName == "DB_GroupStore";
    EXPECT_EQ(asked, 1);
    // A G= letter fixes the mode: no question.
    frontend.ClearTranscript();
    frontend.Answer("DB_Store", kIdYes);
    EXPECT_EQ(Type("store(d=macro, g=s, o) g1"), "");
    EXPECT_EQ(LastShown("DB_GroupStore"), nullptr);

    // Cancel in the fetch options: error 999, nothing of the group comes.
    FreshPage();
    frontend.Answer("DB_GroupFetch", kIdCancel);
    EXPECT_EQ(Type("fetch(d=macro) g1"), "");
    EXPECT_EQ(FindPageObject("G1", 0), nullptr);
    EXPECT_EQ(Series("GDP"), nullptr);
    // Turning the prompt off holds for the next command.
    frontend.Answer("DB_GroupFetch", kIdOk, {ControlInput::Value(kPromptFetchBox, 0)});
    EXPECT_EQ(Type("fetch(d=macro) g1"), "");
    EXPECT_NE(FindPageObject("G1", kTypeGroup), nullptr);
    EXPECT_EQ(GetProgramSettings().Option(kKeyDBStorageOptions) & kGroupPromptFetch, 0);
    frontend.ClearTranscript();
    EXPECT_EQ(Type("fetch(d=macro) g2"), "");
    EXPECT_EQ(LastShown("DB_GroupFetch"), nullptr);
}

// A workfile whose links fail to refresh opens with one error 1788 that
// names each failing link, in lower case, separated by a blank.
TEST_F(StoreFetchDialogs, FailingLinksAreNamedTogetherWhenTheWorkfileOpens) {
    FreshPage();
    ASSERT_EQ(Type("fetch(link, d=macro) gdp cpi"), "");
    ASSERT_TRUE(Series("GDP")->IsDatabaseSeries());
    const std::string path = home.Home() + "/links.wf1";
    ASSERT_EQ(Type("wfsave " + path), "");
    ASSERT_EQ(Type("wfclose"), "");
    CloseAllDatabases();
    std::filesystem::remove(home.Home() + "/macro.odb");
    frontend.Answer("MSG_QUESTION_YN", kIdYes);
    const std::string shown = Type("wfopen " + path);
    EXPECT_EQ(frontend.PendingAnswers(), 0u) << "one question for both links";
    EXPECT_EQ(shown, "Unable to refresh series from database link:  macro::cpi macro::gdp");
    ASSERT_NE(Series("CPI"), nullptr) << "the workfile opened all the same";
    EXPECT_EQ(Series("CPI")->Value(3), 40);
}

// An individual file overwritten with the backup option on keeps the old
// file under its backup name (typed with no one to ask, so that STORE goes
// where it is told).
TEST_F(StoreFetchDialogs, AnOverwrittenFileKeepsItsBackup) {
    frontend.SetCanAsk(false);
    GetProgramSettings().SetOption(kKeyBackupDB, 1);
    ASSERT_EQ(Type("matrix(1,1) mb = 5"), "");
    ASSERT_EQ(Type("store(i) " + folder + "/mb"), "");
    ASSERT_EQ(Type("mb(1,1) = 6"), "");
    ASSERT_EQ(Type("store(i, o) " + folder + "/mb"), "");
    EXPECT_TRUE(std::filesystem::exists(folder + "/MB.DBM"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/MB.~BM"));
}

}  // namespace
