// The database record endpoint: a stored object reads back byte for byte
// with its query fields filled from its header, the library's errors map
// once to the program's, records are deleted by name and by pattern, a
// copy onto an existing name is refused, and a full link cache asks for a
// prune once, on close.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/program_executor_access.h"
#include "data/dates/date_calendar.h"
#include "database/database_dialog_records.h"
#include "database_fixture.h"
#include "support/scoped_dialogs.h"
#include "support/scoped_hook.h"

namespace {

// Records by name in memory: what the writer gives, byte for byte.
class CapturingStore : public DatabaseRecordStore {
public:
    bool CreateRecord(const std::string& name, int64_t size) override {
        records[name].assign(static_cast<size_t>(size), 0);
        return true;
    }
    bool HasRecord(const std::string& name) const override { return records.count(name) != 0; }
    bool ReadRecord(const std::string& name, int64_t position, void* buffer, int64_t n) override {
        std::memcpy(buffer, records.at(name).data() + position, static_cast<size_t>(n));
        return true;
    }
    bool WriteRecord(const std::string& name, int64_t position, const void* buffer, int64_t n) override {
        std::memcpy(records.at(name).data() + position, buffer, static_cast<size_t>(n));
        return true;
    }
    int64_t RecordSize(const std::string& name) const override {
        return static_cast<int64_t>(records.at(name).size());
    }
    std::map<std::string, std::vector<unsigned char>> records;
};

std::vector<std::string> Names(DBIOSpecification& endpoint) {
    std::vector<std::string> names;
    command text(endpoint.MatchObjectNames("*"));
    while (!text.AtEnd()) {
        const std::string word = text.NextWord().c_str();
        if (!word.empty()) names.push_back(word);
    }
    return names;
}

using DBIOSpecificationTest = DatabaseTest;

TEST_F(DBIOSpecificationTest, AStoredSeriesReadsBackByteForByteWithItsQueryFields) {
    NewWorkfile(kFrequencyQuarterly, "2001Q2", "2003Q1");
    series* x = MakeSeries("X", {1.5, NA, -2, 4e10, 0, 1, 2, 3}, "Exports, real");
    CapturingStore memory;
    ASSERT_TRUE(StoreObjectInRecord(&memory, "X", x));
    DBIOSpecification endpoint(MakeDatabase("bytes"));
    Store(endpoint, x);
    endpoint.Close();
    ASSERT_EQ(ErrorCode(), 0);

    const std::vector<unsigned char>& written = memory.records.at("X");
    ASSERT_EQ(endpoint.RecordSize("X"), static_cast<int64_t>(written.size()));
    std::vector<unsigned char> read(written.size());
    ASSERT_TRUE(endpoint.ReadRecord("X", 0, read.data(), static_cast<int64_t>(read.size())));
    EXPECT_EQ(read, written);
    // One byte past the end is a short read, as in a file.
    unsigned char extra;
    EXPECT_FALSE(endpoint.ReadRecord("X", static_cast<int64_t>(read.size()), &extra, 1));
    EXPECT_EQ(ErrorCode(), kErrorUnexpectedEnd);
    ClearError();

    EXPECT_STREQ(endpoint.SelectObjectFields("x", "freq, type, start, end, obs, description").c_str(),
                 "Q,series,2001Q2,2003Q1,8,Exports, real");
    endpoint.Close();
    // And the object itself comes back into a page.
    delete x;
    nobject* fetched = FetchObjectFromRecord(&endpoint, "X");
    ASSERT_NE(fetched, nullptr) << ErrorCode();
    auto* back = static_cast<series*>(fetched);
    EXPECT_EQ(back->Value(0), 1.5);
    EXPECT_TRUE(IsNA(back->Value(1)));
    EXPECT_EQ(back->Value(3), 4e10);
    endpoint.Close();
}

// A rebuild takes over the records that still read as stored objects and
// warns of each one it leaves out; a warning answered with "stop" ends it.
TEST_F(DBIOSpecificationTest, ARebuildWarnsOfEachRecordItLeavesOut) {
    NewWorkfile(kFrequencyAnnual, "2001", "2004");
    DBIOSpecification source(MakeDatabase("old"));
    Store(source, MakeSeries("X", {1, 2, 3, 4}));
    const unsigned char junk[16] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'o', 'b', 'j', 'e', 'c', 't'};
    ASSERT_TRUE(source.CreateRecord("JUNK", sizeof junk));
    ASSERT_TRUE(source.WriteRecord("JUNK", 0, junk, sizeof junk));
    source.Close();
    ASSERT_EQ(ErrorCode(), 0);
    static std::vector<std::string> warnings;
    static int stopAt;
    for (int stop : {0, 1}) {
        warnings.clear();
        stopAt = stop;
        set_warning_message_handler([](const char* text) {
            warnings.push_back(text);
            return static_cast<int>(warnings.size()) == stopAt ? 1 : 0;
        });
        DBIOSpecification rebuilt(MakeDatabase(stop ? "stopped" : "new"));
        const bool done = rebuilt.RebuildDatabase(source.GetPath());
        set_warning_message_handler(nullptr);
        EXPECT_EQ(warnings, std::vector<std::string>{"Record JUNK could not be read and was left out"});
        EXPECT_EQ(done, stop == 0);
        EXPECT_EQ(ErrorCode(), stop ? kErrorDatabase : 0);
        ClearError();
        EXPECT_EQ(Names(rebuilt), stop ? std::vector<std::string>{} : std::vector<std::string>{"X"});
        rebuilt.Close();
    }
}

// A workfile name that the alias map pairs with a database name is stored
// and read under the database's name, in this run and in the next (the
// map is kept in the alias file); other names stay as they are.
TEST_F(DBIOSpecificationTest, TheAliasMapTranslatesWorkfileNamesIntoDatabaseNames) {
    NewWorkfile(kFrequencyAnnual, "2001", "2003");
    const DBRegistryEntry made = MakeDatabase("aliased");
    {
        DBIOSpecification endpoint(made);
        ASSERT_TRUE(endpoint.AddAliasPair("gdp", "gdp_real_2020")) << ErrorCode();
        EXPECT_EQ(endpoint.AliasToDatabaseName("GDP"), "GDP_REAL_2020");
        EXPECT_EQ(endpoint.DatabaseNameToAlias("gdp_real_2020"), "GDP");
        EXPECT_EQ(endpoint.AliasToDatabaseName("CPI"), "");
        Store(endpoint, MakeSeries("GDP", {1, 2, 3}));
        Store(endpoint, MakeSeries("CPI", {4, 5, 6}));
        endpoint.Close();
        EXPECT_EQ(Names(endpoint), (std::vector<std::string>{"CPI", "GDP_REAL_2020"}));
        endpoint.Close();
    }
    oxDBRegistry::Get().ClearConnections();
    Active()->RemoveObject("GDP", 0, false);
    DBIOSpecification again(made);
    EXPECT_TRUE(again.HasRecord("gdp"));
    nobject* fetched = FetchObjectFromRecord(&again, "GDP");
    ASSERT_NE(fetched, nullptr) << ErrorCode();
    EXPECT_EQ(static_cast<series*>(fetched)->Value(2), 3);
    again.Close();
}

// The ranges of the other frequencies, as a calendar gives them.
// The record's fields, and its information text naming the frequency in
// words (an undated record's "?" reads "Undated").
TEST_F(DBIOSpecificationTest, TheRangeOfEachFrequencyIsItsStartAndEnd) {
    const struct {
        int frequency;
        const char* start;
        const char* end;
        const char* fields;
        const char* words;
    } cases[] = {
        {kFrequencyAnnual, "1990", "2005", "A,1990,2005,16", "Annual"},
        {kFrequencySemiannual, "1990S2", "1992S1", "S,1990S2,1992S1,4", "Semi-annual"},
        {kFrequencyMonthly, "1999M11", "2000M02", "M,1999M11,2000M02,4", "Monthly"},
        // 2024-02-26 is a Monday; seven weeks on.
        {kFrequencyWeekly, "2024-02-26", "2024-04-08", "W,2024-02-26,2024-04-08,7", "Weekly"},
        // Friday 2024-03-01 and the five weekdays after it.
        {kFrequencyDaily5, "2024-03-01", "2024-03-08", "5,2024-03-01,2024-03-08,6", "Daily (5 day week)"},
        {kFrequencyDaily7, "2024-02-27", "2024-03-02", "7,2024-02-27,2024-03-02,5", "Daily (7 day week)"},
        {kFrequencyUndated, "1", "12", "?,1,12,12", "Undated"},
    };
    DBIOSpecification endpoint(MakeDatabase("ranges"));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.fields);
        NewWorkfile(row.frequency, row.start, row.end);
        Store(endpoint, MakeSeries("S", {1, 2}));
        EXPECT_STREQ(endpoint.SelectObjectFields("S", "freq, start, end, obs").c_str(), row.fields);
        const std::string info = endpoint.GetObjectInfo("S").c_str();
        EXPECT_NE(info.find(std::string("\r\nFrequency: ") + row.words + "\r\n"), std::string::npos) << info;
        endpoint.Close();
        ClearError();
    }
}

TEST_F(DBIOSpecificationTest, LibraryErrorsMapOnceToTheProgramsErrors) {
    DBRegistryEntry entry = MakeDatabase("errors");
    entry.alias = "ERRS";
    DBIOSpecification endpoint(entry);
    NewWorkfile(kFrequencyAnnual, "2001", "2003");
    Store(endpoint, MakeSeries("X", {1}));
    const int handle = endpoint.OpenDatabase(true);
    ASSERT_GE(handle, 0);
    int blob = -1, other = -1;
    const std::string missing = PathOf("nowhere.odb");
    const struct {
        const char* what;
        std::function<int()> call;
        int code;
        std::string subject, detail;
    } cases[] = {
        {"no database", [&] { return open_database_ex(1, missing.c_str(), 0, 0, 3000, "", "", "", &other); },
         kErrorDatabaseNotFound, "", " The DB file '" + missing + "' not found"},
        {"no record", [&] { return delete_record_by_name(handle, "nosuch"); }, kErrorNotFound, "ERRS::NOSUCH", ""},
        {"illegal name", [&] { return rename_record_by_name(handle, "X", "1X"); }, kErrorIllegalDatabaseName, "1X",
         ""},
        {"record exists", [&] { return open_blob_by_name(handle, "X", OXDB_BLOB_NEW, 10, &blob); },
         kErrorAlreadyExists, "", "in " + std::string(endpoint.GetPath())},
        {"another format", [&] { return open_database_ex(2, "x.db", 0, 0, 3000, "", "", "", &other); },
         kErrorDatabase, "", "format not available"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        ASSERT_NE(row.call(), 0);
        EXPECT_EQ(endpoint.ReportLibraryError(), 0);
        EXPECT_EQ(ErrorCode(), row.code);
        EXPECT_EQ(CurrentError().subject.c_str(), row.subject);
        EXPECT_EQ(CurrentError().detail.c_str(), row.detail);
        EXPECT_EQ(get_errno(), 0) << "the library's error is cleared once read";
        ClearError();
    }
    endpoint.Close();
}

// Writes held in one transaction: another connection sees none of them
// until the commit; a record write that fails takes back only itself; a
// transaction ended without commit keeps nothing, and closing commits.
TEST_F(DBIOSpecificationTest, HeldWritesReachTheDatabaseTogether) {
    const DBRegistryEntry entry = MakeDatabase("together");
    NewWorkfile(kFrequencyAnnual, "2001", "2003");
    DBIOSpecification writer(entry), reader(entry);
    auto seen = [&](const char* name) {
        const bool has = reader.HasRecord(name);
        reader.Close();
        return has;
    };
    writer.HoldWritesInOneTransaction();
    Store(writer, MakeSeries("X", {1}));
    int blob = -1;
    EXPECT_NE(open_blob_by_name(writer.Handle(), "X", OXDB_BLOB_NEW, 10, &blob), 0);
    clear_error();
    Store(writer, MakeSeries("Y", {2}));
    EXPECT_TRUE(writer.TransactionOpen());
    EXPECT_FALSE(seen("X"));
    ASSERT_TRUE(writer.EndTransaction(true)) << ErrorCode();
    EXPECT_TRUE(seen("X"));
    EXPECT_TRUE(seen("Y"));

    writer.HoldWritesInOneTransaction();
    Store(writer, MakeSeries("Z", {3}));
    ASSERT_TRUE(writer.EndTransaction(false));
    EXPECT_FALSE(seen("Z"));
    writer.HoldWritesInOneTransaction();
    Store(writer, MakeSeries("W", {4}));
    writer.Close();
    EXPECT_FALSE(writer.TransactionOpen());
    EXPECT_TRUE(seen("W"));
    EXPECT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
}

TEST_F(DBIOSpecificationTest, DeleteObjectsTakesOneNameOrEveryMatchOfAPattern) {
    NewWorkfile(kFrequencyAnnual, "2001", "2003");
    DBIOSpecification endpoint(MakeDatabase("deletes"));
    for (const char* name : {"X", "X1", "XY", "Y", "YX"}) Store(endpoint, MakeSeries(name, {1}));
    endpoint.Close();
    ASSERT_TRUE(endpoint.DeleteObjects("x"));
    EXPECT_EQ(Names(endpoint), (std::vector<std::string>{"X1", "XY", "Y", "YX"}));
    // A pattern holding quotes and query text is a pattern, nothing more.
    ASSERT_TRUE(endpoint.DeleteObjects("Y\" or name matches \"*")) << ErrorCode() << GetErrorMessage().c_str();
    ASSERT_TRUE(endpoint.DeleteObjects("Y' OR 1=1 --*"));
    EXPECT_EQ(Names(endpoint), (std::vector<std::string>{"X1", "XY", "Y", "YX"}));
    ASSERT_TRUE(endpoint.DeleteObjects("X*"));
    EXPECT_EQ(Names(endpoint), (std::vector<std::string>{"Y", "YX"}));
    endpoint.Close();
}

TEST_F(DBIOSpecificationTest, CopyOntoAnExistingNameWithoutOverwriteReturnsOneAndLeaves802) {
    NewWorkfile(kFrequencyAnnual, "2001", "2003");
    DBIOSpecification endpoint(MakeDatabase("copies"));
    Store(endpoint, MakeSeries("A", {1, 2, 3}));
    Store(endpoint, MakeSeries("B", {7}));
    EXPECT_EQ(endpoint.CopyObject(nullptr, "a", false, "b"), 1);
    EXPECT_EQ(ErrorCode(), kErrorAlreadyExists);
    ClearError();
    EXPECT_EQ(endpoint.CopyObject(nullptr, "a", false, "c"), 0);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(endpoint.CopyObject(nullptr, "a", true, "b"), 1);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_STREQ(endpoint.SelectObjectFields("B", "obs").c_str(), "3");
    EXPECT_EQ(Names(endpoint), (std::vector<std::string>{"A", "B", "C"}));
    // Between two databases the record is transferred.
    DBIOSpecification other(MakeDatabase("other"));
    EXPECT_EQ(other.CopyObject(&endpoint, "C", false, nullptr), 0);
    EXPECT_EQ(Names(other), (std::vector<std::string>{"C"}));
    endpoint.Close();
    other.Close();
}

bool gProgramRunning = true;
bool ProgramRunning() { return gProgramRunning; }

TEST_F(DBIOSpecificationTest, AFullLinkCacheAsksForOnePruneOnCloseAndAProgramKeepsTwoThirds) {
    ProgramExecutorAccess state = GetProgramExecutorAccess();
    state.IsProgramRunning = ProgramRunning;
    ScopedHook<RegisterProgramExecutorAccess, GetProgramExecutorAccess> running(state);
    NewWorkfile(kFrequencyAnnual, "1001", "2000");
    DBIOSpecification endpoint(MakeDatabase("cache"));
    // A limit of five and a half records: the sixth passes it, and 67% of
    // it holds three.
    const int64_t size = MeasureStoredSize(MakeSeries("R0", std::vector<double>(1000, 1.25)), true);
    ASSERT_EQ(set_cache_control_info(endpoint.OpenDatabase(true), 1, static_cast<int>(11 * size / 2 / 1024)), 0);
    for (const char* name : {"R1", "R2", "R3", "R4", "R5", "R6"}) {
        Store(endpoint, MakeSeries(name, std::vector<double>(1000, 1.25)));
        EXPECT_EQ(ErrorCode(), 0);
    }
    EXPECT_TRUE(DBIOSpecification::PruneRequested());
    endpoint.Close();
    EXPECT_FALSE(DBIOSpecification::PruneRequested());
    EXPECT_EQ(ErrorCode(), 0);
    // The oldest go first.
    EXPECT_EQ(Names(endpoint), (std::vector<std::string>{"R4", "R5", "R6"}));
    endpoint.Close();
    // Interactively the question is asked once, on close: "Clear 50% of
    // cache" keeps two of the six.
    gProgramRunning = false;
    static int asked;
    asked = 0;
    {
        ScopedDialogs kit;
        kit.On<PruneCacheRecord>("DB_Prune", [](PruneCacheRecord& record) {
            ++asked;
            record.choice = 1;
            return kDialogOk;
        });
        for (const char* name : {"R7", "R8", "R9"}) Store(endpoint, MakeSeries(name, std::vector<double>(1000, 1.25)));
        endpoint.Close();
        EXPECT_EQ(ErrorCode(), 0);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(Names(endpoint), (std::vector<std::string>{"R8", "R9"}));
        endpoint.Close();
    }
    // Without the kit the question is not available.
    for (const char* name : {"S1", "S2", "S3", "S4"}) Store(endpoint, MakeSeries(name, std::vector<double>(1000, 1.25)));
    endpoint.Close();
    EXPECT_EQ(ErrorCode(), kErrorNotAvailableYet);
    ClearError();
    gProgramRunning = true;
}

// A refused password is asked again in the "_Err" form of the dialog until
// it opens the database or the user cancels (999, no message); a program
// asks nothing, and its error never shows the password.
TEST_F(DBIOSpecificationTest, ARefusedPasswordIsAskedAgainInTheDialog) {
    ProgramExecutorAccess state = GetProgramExecutorAccess();
    state.IsProgramRunning = ProgramRunning;
    ScopedHook<RegisterProgramExecutorAccess, GetProgramExecutorAccess> running(state);
    const DBRegistryEntry made = MakeDatabase("locked");
    {
        DBIOSpecification owner(made);
        ASSERT_TRUE(owner.SetPasswords("rosebud", "rosebud")) << ErrorCode();
    }
    static std::vector<std::string> templates;
    static std::vector<std::string> answers;
    templates.clear();
    ScopedDialogs kit;
    for (const char* name : {"DB_UserIDDlg", "DB_PasswordDlg", "DB_UserIDDlg_Err", "DB_PasswordDlg_Err"})
        kit.On<DatabaseLoginRecord>(name, [name](DatabaseLoginRecord& record) {
            templates.push_back(name);
            if (answers.empty()) return kDialogCancel;
            record.password = answers.front();
            answers.erase(answers.begin());
            return kDialogOk;
        });
    gProgramRunning = false;
    struct Case {
        std::vector<std::string> answers;
        bool opens;
        size_t asked;
    } cases[] = {
        {{"rosebud"}, true, 1},
        {{"wrong", "rosebud"}, true, 2},
        {{}, false, 1},
    };
    for (const Case& c : cases) {
        oxDBRegistry::Get().ClearConnections();
        templates.clear();
        answers = c.answers;
        DBRegistryEntry entry;
        made.CopyTo(entry);
        entry.password.AssignFromChars("guess");
        DBIOSpecification endpoint(entry);
        EXPECT_EQ(endpoint.OpenDatabase(false) >= 0, c.opens);
        EXPECT_EQ(templates.size(), c.asked);
        for (const std::string& name : templates) EXPECT_EQ(name, "DB_PasswordDlg_Err");
        EXPECT_EQ(ErrorCode(), c.opens ? 0 : kErrorSilent);
        ClearError();
    }
    gProgramRunning = true;
    oxDBRegistry::Get().ClearConnections();
    templates.clear();
    DBRegistryEntry entry;
    made.CopyTo(entry);
    entry.password.AssignFromChars("guess");
    DBIOSpecification endpoint(entry);
    EXPECT_LT(endpoint.OpenDatabase(false), 0);
    EXPECT_TRUE(templates.empty());
    EXPECT_EQ(ErrorCode(), kErrorDatabase);
    EXPECT_EQ(std::string(GetErrorMessage().c_str()).find("guess"), std::string::npos);
    ClearError();
}

}  // namespace
