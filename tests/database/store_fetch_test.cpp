// The store procedure and the fetch of stored objects: long file stems,
// the protect answer, the legacy text file's lines and its refusals, and
// a fetch that finds the series file before the group file, and the group
// options asked once for the groups of one command.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "command/command_processor.h"
#include "command/command_startup.h"
#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "data/groups/series_list.h"
#include "data/lists/var_list.h"
#include "database/database_dialog_records.h"
#include "database/db_io_specification.h"
#include "database/store_fetch.h"
#include "database_fixture.h"
#include "workfile/file/legacy_db_file.h"
#include "support/scoped_dialogs.h"
#include "workfile/pages/helper_wf.h"

namespace {

using StoreFetch = DatabaseTest;

std::string Text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder)) names.push_back(item.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(StoreFetch, AStemOfThirtyCharactersKeepsTwelveAndElevenAroundADash) {
    const std::string folder = PathOf("long");
    std::filesystem::create_directories(folder);
    NewWorkfile(kFrequencyAnnual, "1990", "1992");
    series* x = MakeSeries("X", {1, 2, 3});
    const std::string stem = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";  // 30 characters
    StoreInDatabase(x, folder + "/" + stem, kClashMergeAll, 0);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"ABCDEFGHIJKL-TUVWXYZ0123.DB"}));
    // The stem is no name: the series comes back under the name it carries.
    HelperWF* helper = ReadOldDbFile(folder + "/ABCDEFGHIJKL-TUVWXYZ0123.DB");
    ASSERT_NE(helper, nullptr) << GetErrorMessage().c_str();
    EXPECT_STREQ(HelperObject(helper)->GetNameChars(), "X");
    delete helper;
}

TEST_F(StoreFetch, TheLegacyFileHoldsItsLinesAndTheFirstObservationAlone) {
    const std::string folder = PathOf("legacy");
    std::filesystem::create_directories(folder);
    NewWorkfile(kFrequencyQuarterly, "1990Q1", "1991Q4");
    series* only = MakeSeries("ONLY", {2.5, NA, NA, NA, NA, NA, NA, NA});
    only->SetDescription("one value");
    ASSERT_TRUE(WriteLegacySeriesFile(folder + "/OTHER.DB", only, Active(), false)) << GetErrorMessage().c_str();
    // Read line by line:
    //   /usr/bin/python3 -c "print(open('OTHER.DB').read().splitlines()[1:])"
    std::string text = Text(folder + "/OTHER.DB");
    text.erase(0, text.find('\n') + 1);  // the last-updated line holds the time of the test
    EXPECT_EQ(text, "\"Name: ONLY\"\n\"cone value\"\n-4\n1990Q1\n1990Q1\n2.5\n");
    // An existing file without overwrite is refused and left as it was.
    EXPECT_FALSE(WriteLegacySeriesFile(folder + "/OTHER.DB", only, Active(), false));
    EXPECT_EQ(ErrorCode(), kErrorAlreadyExists);
    ClearError();
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"OTHER.DB"}));

    HelperWF* helper = ReadOldDbFile(folder + "/OTHER.DB");
    ASSERT_NE(helper, nullptr) << GetErrorMessage().c_str();
    nobject* read = HelperObject(helper);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetNameChars(), "OTHER");
    EXPECT_EQ(static_cast<series*>(read)->Value(0), 2.5);
    EXPECT_STREQ(read->GetDescriptionText().c_str(), "one value");
    delete helper;
}

TEST_F(StoreFetch, BadLegacyFilesGiveTheirErrors) {
    const std::string folder = PathOf("bad");
    std::filesystem::create_directories(folder);
    struct Case {
        const char* text;
        int code;
    } cases[] = {
        {"\"cLast updated: unknown\"\n-3\n1990\n1991\n1\n2\n", kErrorWrongFrequencyInFile},
        {"\"cLast updated: unknown\"\nquarterly\n1990Q1\n1990Q2\n1\n2\n", kErrorWrongFrequencyInFile},
        {"\"cLast updated: unknown\"\n-1\n1990\n1991\n1\nabc\n", kErrorFileRead},
        {"\"cLast updated: unknown\"\n", kErrorWrongFrequencyInFile},
    };
    for (const Case& c : cases) {
        const std::string path = folder + "/BAD.DB";
        std::ofstream(path) << c.text;
        EXPECT_EQ(ReadOldDbFile(path), nullptr) << c.text;
        EXPECT_EQ(ErrorCode(), c.code) << c.text;
        ClearError();
    }
    EXPECT_EQ(ReadOldDbFile(folder + "/MISSING.DB"), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorPathNotFound);
    ClearError();
}

TEST_F(StoreFetch, ProtectTouchesNothingAndStaysTheAnswer) {
    NewWorkfile(kFrequencyAnnual, "1990", "1992");
    const DBRegistryEntry entry = MakeDatabase("kept");
    series* x = MakeSeries("X", {1, 2, 3});
    const std::string target = std::string(entry.path.c_str()) + "::X";
    EXPECT_EQ(StoreInDatabase(x, target, kClashOverwriteAll, 0), kClashOverwriteAll);
    x->SetValue(0, 100);
    EXPECT_EQ(StoreInDatabase(x, target, kClashProtect, 0), kClashProtect);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    DBIOSpecification endpoint(entry);
    HelperWF* helper = LoadRecordAsHelper(&endpoint, "X");
    endpoint.Close();
    ASSERT_NE(helper, nullptr) << GetErrorMessage().c_str();
    EXPECT_EQ(static_cast<series*>(HelperObject(helper))->Value(0), 1);
    delete helper;
}

// With the storage defaults prompting on each group store, the options are
// asked for the first group only and the answer (one object) serves the
// others: each group becomes one record holding its series, and no series
// gets a record of its own.
TEST_F(StoreFetch, ThreeGroupsAskTheGroupOptionsOnceAndAllTakeTheAnswer) {
    NewWorkfile(kFrequencyAnnual, "2001", "2003");
    const DBRegistryEntry entry = MakeDatabase("groups");
    const std::string database = entry.path.c_str();
    MakeSeries("A", {1, 2, 3});
    MakeSeries("B", {4, 5, 6});
    static int asked;
    static std::string templateAsked;
    asked = 0;
    templateAsked.clear();
    ScopedDialogs kit;
    for (const char* name : {"DB_GroupStore", "DB_GroupFetch"})
        kit.On<GroupStorageRecord>(name, [name](GroupStorageRecord& record) {
            ++asked;
            templateAsked = name;
            record.mode = kGroupStoreOneObject | kGroupFetchMembers | kGroupFetchDefinition;
            return kDialogOk;
        });
    const int savedMode = GroupStoreFetchMode();
    GroupStoreFetchMode() = kGroupStoreMembers | kGroupStoreDefinition | kGroupPromptStore | kGroupFetchMembers |
                            kGroupFetchDefinition;
    GroupModeExplicit() = false;
    int answer = kClashOverwriteAll;
    for (const char* name : {"G1", "G2", "G3"}) {
        auto* group = new series_list(30);
        group->AddItems(name[1] == '2' ? "b" : "a b", false, true, kItemExpressions, false, nullptr);
        group->Rename(name, 1, 1);
        answer = StoreInDatabase(group, database + "::" + name, answer, 0);
        ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    }
    GroupStoreFetchMode() = savedMode;
    GroupModeExplicit() = false;
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(templateAsked, "DB_GroupStore");
    DBIOSpecification endpoint(entry);
    EXPECT_FALSE(endpoint.HasRecord("A"));
    EXPECT_FALSE(endpoint.HasRecord("B"));
    HelperWF* helper = LoadRecordAsHelper(&endpoint, "G2");
    endpoint.Close();
    ASSERT_NE(helper, nullptr) << GetErrorMessage().c_str();
    auto* b = dynamic_cast<series*>(helper->FindObject("B", 0, false));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Value(2), 6);
    EXPECT_EQ(helper->FindObject("A", 0, false), nullptr);
    ClearError();
    delete helper;
}

// The database's alias map pairs a workfile name with a record name: a
// typed name is read from its record, a matched record name comes in
// under its workfile name, and either way the object's history says which
// record it came from; a name the map does not pair has no such line.
TEST_F(StoreFetch, AliasedNamesComeInUnderTheirWorkfileNameWithTheDatabaseName) {
    NewWorkfile(kFrequencyAnnual, "2001", "2003");
    const DBRegistryEntry entry = MakeDatabase("aliased");
    {
        DBIOSpecification endpoint(entry);
        ASSERT_TRUE(endpoint.AddAliasPair("gdp", "gdp_real_2020")) << ErrorCode();
        Store(endpoint, MakeSeries("GDP", {1, 2, 3}));
        Store(endpoint, MakeSeries("CPI", {4, 5, 6}));
        endpoint.Close();
    }
    const std::string database = entry.path.c_str();
    for (const char* names : {"GDP", "GDP_R*"}) {
        Active()->RemoveObject("GDP", 0, false);
        ClearError();
        FetchObjectsFromDatabase(names, database, std::string());
        ASSERT_FALSE(ErrorPending()) << names << ": " << GetErrorMessage().c_str();
        auto* fetched = dynamic_cast<series*>(Active()->FindObject("GDP", 0, false));
        ASSERT_NE(fetched, nullptr) << names;
        EXPECT_EQ(fetched->Value(2), 3) << names;
        EXPECT_STREQ(fetched->LastHistoryLine().c_str(), "DB name: GDP_REAL_2020") << names;
    }
    Active()->RemoveObject("CPI", 0, false);
    ClearError();
    FetchObjectsFromDatabase("CPI", database, std::string());
    auto* plain = dynamic_cast<series*>(Active()->FindObject("CPI", 0, false));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(std::string(plain->LastHistoryLine().c_str()).find("DB name"), std::string::npos);
}

// An illegal fetched name: taken in its legal form without a question
// when the run is silent; otherwise asked, the answer remembered for the
// run (Ok to All asks no more and takes the legal forms, Cancel All stops
// with 999), and a ticked alias box pairs the new name with the database's.
TEST_F(StoreFetch, IllegalFetchedNamesAreAskedOnceOkToAllIsGiven) {
    NewWorkfile(kFrequencyAnnual, "2001", "2003");
    const DBRegistryEntry entry = MakeDatabase("names");
    const std::string database = entry.path.c_str();
    struct Answer {
        int button;
        const char* typed;
        bool alias;
    };
    static std::vector<Answer> answers;
    static std::vector<std::string> asked;
    answers.clear();
    asked.clear();
    ScopedDialogs kit;
    kit.On<FetchNameRecord>("DB_BadFetchName", [](FetchNameRecord& record) {
        asked.push_back(record.message + " [" + record.name + "]");
        const Answer answer = answers.front();
        answers.erase(answers.begin());
        if (answer.typed) record.name = answer.typed;
        record.addAlias = answer.alias;
        return answer.button;
    });
    FetchContext& context = TheFetchContext();

    context.Reset();
    context.silentIllegal = true;
    std::string name = "1BAD";
    EXPECT_TRUE(FixFetchName(&name, database));
    EXPECT_EQ(name, "_1BAD");
    EXPECT_TRUE(asked.empty());

    // OK with the alias box: the pair goes into the database's map.
    context.Reset();
    answers = {{kClashOk, "good1", true}};
    name = "1BAD";
    EXPECT_TRUE(FixFetchName(&name, database));
    EXPECT_EQ(name, "GOOD1");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "1BAD is an illegal or reserved object name.  Enter a name to be used in Ostrel. [_1bad]");
    {
        DBIOSpecification endpoint(entry);
        EXPECT_EQ(endpoint.AliasToDatabaseName("GOOD1"), "1BAD");
        endpoint.Close();
    }
    // A typed name that is still illegal is asked again; Ok to All then
    // serves the rest of the run.
    asked.clear();
    answers = {{kClashOk, "2nd", false}, {kClashOverwrite, "third", false}};
    name = "1X";
    EXPECT_TRUE(FixFetchName(&name, database));
    EXPECT_EQ(name, "THIRD");
    EXPECT_EQ(asked.size(), 2u);
    name = "9Y";
    EXPECT_TRUE(FixFetchName(&name, database));
    EXPECT_EQ(name, "_9Y");
    EXPECT_EQ(asked.size(), 2u);
    // Cancel keeps the name (the object is skipped); Cancel All stops the
    // run and is not asked again.
    context.Reset();
    asked.clear();
    answers = {{kClashCancelAll, nullptr, false}, {kClashNo, nullptr, false}};
    name = "1X";
    EXPECT_FALSE(FixFetchName(&name, database));
    EXPECT_FALSE(ErrorPending());
    EXPECT_FALSE(FixFetchName(&name, database));
    EXPECT_EQ(ErrorCode(), kErrorSilent);
    ClearError();
    EXPECT_FALSE(FixFetchName(&name, database));
    EXPECT_EQ(ErrorCode(), kErrorSilent);
    ClearError();
    EXPECT_EQ(asked.size(), 2u);
    context.Reset();
}

}  // namespace

namespace {

using StoreFetchCommands = DatabaseTest;

TEST_F(StoreFetchCommands, FetchSearchesTheRegistryWithDOrAnEmptyDatabasePart) {
    StartCommand();
    RegisterStoreFetchCommands();
    NewWorkfile(kFrequencyAnnual, "1990", "1992");
    const DBRegistryEntry empty = MakeDatabase("first");
    const DBRegistryEntry holding = MakeDatabase("second");
    {
        DBIOSpecification endpoint(holding);
        Store(endpoint, MakeSeries("GDP", {1, 2, 3}));
        endpoint.Close();
    }
    Active()->RemoveObject("GDP", 0, false);
    for (const DBRegistryEntry* entry : {&empty, &holding}) {
        DBRegistryEntry form;
        entry->CopyTo(form);
        form.flags |= kEntrySearch;
        ASSERT_TRUE(oxDBRegistry::Get().AddEntry(form)) << GetErrorMessage().c_str();
    }
    for (const char* line : {"FETCH(D) GDP", "FETCH ::GDP"}) {
        Active()->RemoveObject("GDP", 0, false);
        ExecuteCommandText(line, false);
        ClearError();
        auto* fetched = dynamic_cast<series*>(Active()->FindObject("GDP", 0, false));
        ASSERT_NE(fetched, nullptr) << line;
        EXPECT_EQ(fetched->Value(2), 3) << line;
    }
}

// A STORE of a list writes its objects as one transaction: a process
// killed while it stores the third of three series leaves the database
// with the earlier generation of all three, never the new first two beside
// the old third; the same STORE run whole then replaces all three.
TEST_F(StoreFetchCommands, AStoreKilledHalfWayLeavesTheDatabaseAsItWas) {
    StartCommand();
    RegisterStoreFetchCommands();
    NewWorkfile(kFrequencyAnnual, "1990", "1992");
    const DBRegistryEntry entry = MakeDatabase("generations");
    const std::vector<std::string> names = {"X", "Y", "Z"};
    for (const std::string& name : names) MakeSeries(name.c_str(), {1, 2, 3});
    const std::string store = std::string("STORE(O, D=") + entry.path.c_str() + ") X Y Z";
    ExecuteCommandText(store.c_str(), false);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    for (const std::string& name : names)
        static_cast<series*>(Active()->FindObject(name.c_str(), 0, false))->SetValue(0, 10);
    auto firstValues = [&]() {
        std::vector<double> values;
        DBIOSpecification endpoint(entry);
        for (const std::string& name : names) {
            HelperWF* helper = LoadRecordAsHelper(&endpoint, name.c_str());
            values.push_back(helper ? static_cast<series*>(HelperObject(helper))->Value(0) : NA);
            delete helper;
        }
        endpoint.Close();
        return values;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The process dies as the status bar announces the third object.
        ObjectWindowAccess windows = GetObjectWindowAccess();
        windows.SetStatusMessage = [](const char* text) {
            if (std::string(text) == "Storing Z") ::_exit(0);
        };
        RegisterObjectWindowAccess(windows);
        ExecuteCommandText(store.c_str(), false);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the store did not reach its third object";
    EXPECT_EQ(firstValues(), (std::vector<double>{1, 1, 1}));
    ExecuteCommandText(store.c_str(), false);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    EXPECT_EQ(firstValues(), (std::vector<double>{10, 10, 10}));
}

}  // namespace

namespace {

// Names that were not found are collected and reported once at the end:
// one name keeps its own error, several give 478 with the count and the
// names, and a nested report adds its count and names.
TEST(FetchContextReport, NotFoundNamesAreCollectedAndReportedTogether) {
    struct Case {
        std::vector<std::pair<int, std::string>> errors;  // code and subject of each name
        int code;
        std::string subject, detail;
    } cases[] = {
        {{}, 0, "", ""},
        {{{kErrorNotFound, "DB::A"}}, kErrorNotFound, "DB::A", ""},
        {{{kErrorNotFound, "DB::A"}, {0, ""}, {kErrorNotFound, "DB::C"}}, kErrorObjectsNotFound, "2", "DB::A DB::C"},
        {{{kErrorObjectsNotFound, "2"}, {kErrorNotFound, "X"}}, kErrorObjectsNotFound, "3", "G1A G1B X"},
    };
    for (const Case& c : cases) {
        FetchContext& context = TheFetchContext();
        ClearError();
        context.Reset();
        for (const auto& [code, subject] : c.errors) {
            if (code == kErrorObjectsNotFound) SetErrorWithChars(code, subject.c_str(), "G1A G1B");
            else if (code) SetErrorWithChars(code, subject.c_str(), "");
            context.CollectNotFound();
            EXPECT_FALSE(ErrorPending());
        }
        context.ReportNotFound();
        EXPECT_EQ(ErrorCode(), c.code) << c.subject;
        if (c.code) {
            EXPECT_STREQ(CurrentError().subject.c_str(), c.subject.c_str());
            EXPECT_STREQ(CurrentError().detail.c_str(), c.detail.c_str());
        }
        ClearError();
    }
}

TEST(FetchContextReport, TheThousandthMissingNameStopsTheRun) {
    FetchContext& context = TheFetchContext();
    ClearError();
    context.Reset();
    for (int k = 1; k < 1000; ++k) {
        SetErrorWithChars(kErrorNotFound, ("N" + std::to_string(k)).c_str(), "");
        context.CollectNotFound();
        ASSERT_FALSE(ErrorPending()) << k;
    }
    SetErrorWithChars(kErrorNotFound, "N1000", "");
    context.CollectNotFound();
    EXPECT_TRUE(ErrorPending());
    ClearError();
    context.Reset();
}

}  // namespace
