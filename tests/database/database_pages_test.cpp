// A database opened as a workfile: one page over the widest range of its
// objects at the lowest frequency met, every object fetched into it, and
// the errors of a database that is missing or of a format the library
// does not open.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "command/command_processor.h"
#include "command/command_startup.h"
#include "core/files/file_types.h"
#include "core/text/current_error.h"
#include "core/text/program_executor_access.h"
#include "data/dates/date_calendar.h"
#include "database/database_commands.h"
#include "database/database_pages.h"
#include "database/store_fetch.h"
#include "database_fixture.h"
#include "support/scoped_hook.h"

namespace {

bool Running() { return true; }

class DatabasePages : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        StartCommand();
        RegisterStoreFetchCommands();
        RegisterDatabaseCommands();
        ProgramExecutorAccess state = GetProgramExecutorAccess();
        state.IsProgramRunning = Running;
        running_.emplace(state);
    }
    void TearDown() override {
        running_.reset();
        DatabaseTest::TearDown();
    }
    // A database holding a quarterly X over 2000Q1-2001Q4 and an annual Y
    // over 1995-2003; no workfile is left open.
    std::string MakeMacroDatabase() {
        const DBRegistryEntry entry = MakeDatabase("macro");
        DBIOSpecification endpoint(entry);
        NewWorkfile(kFrequencyQuarterly, "2000Q1", "2001Q4");
        Store(endpoint, MakeSeries("X", {1, 2, 3, 4, 5, 6, 7, 8}));
        NewWorkfile(kFrequencyAnnual, "1995", "2003");
        Store(endpoint, MakeSeries("Y", {10, 11, 12, 13, 14, 15, 16, 17, 18}));
        endpoint.Close();
        while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
        SetCurrentWorkfile(nullptr);
        return entry.path.c_str();
    }

private:
    std::optional<ScopedHook<RegisterProgramExecutorAccess, GetProgramExecutorAccess>> running_;
};

TEST_F(DatabasePages, ADatabaseOpensAsOnePageHoldingEveryObject) {
    const std::string path = MakeMacroDatabase();
    ASSERT_TRUE(FetchDatabaseIntoWorkfile(path.c_str(), kFileNativeDatabase, "FROMDB", nullptr))
        << ErrorCode() << " " << GetErrorMessage().c_str();
    workbook* book = GetCurrentWorkbook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(std::string(book->GetWorkfileName()).rfind("FROMDB", 0), 0u) << book->GetWorkfileName();
    workfile* page = book->ActivePage();
    EXPECT_STREQ(page->GetNameChars(), "Macro");
    // The lowest frequency over the widest range: annual 1995-2003.
    EXPECT_EQ(page->GetFrequency(), kFrequencyAnnual);
    EXPECT_EQ(page->ObservationCount(), 9);
    auto* y = dynamic_cast<series*>(page->FindObject("Y", 0, false));
    auto* x = dynamic_cast<series*>(page->FindObject("X", 0, false));
    ASSERT_NE(y, nullptr);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(y->Value(0), 10);
    EXPECT_EQ(y->Value(8), 18);
    // Quarters become years by their mean: 2000 is (1+2+3+4)/4.
    EXPECT_DOUBLE_EQ(x->Value(5), 2.5);
    EXPECT_DOUBLE_EQ(x->Value(6), 6.5);
    // The database opened for the command is closed after it.
    EXPECT_TRUE(OpenDatabases().empty());
}

TEST_F(DatabasePages, MissingDatabasesAndForeignFormatsGiveTheirErrors) {
    EXPECT_FALSE(FetchDatabaseIntoWorkfile(PathOf("nowhere.rat").c_str(), kFileRats, "", nullptr));
    EXPECT_TRUE(ErrorCode() == kErrorFileNotFound || ErrorCode() == kErrorDatabase) << ErrorCode();
    ClearError();
    // A file there in a format the library does not read: its own error,
    // no workfile made, nothing left open.
    const std::string rats = PathOf("bank.rat");
    std::ofstream(rats) << "not a database";
    EXPECT_FALSE(FetchDatabaseIntoWorkfile(rats.c_str(), kFileRats, "", nullptr));
    EXPECT_EQ(ErrorCode(), kErrorDatabase);
    EXPECT_NE(std::string(GetErrorMessage().c_str()).find("format"), std::string::npos) << GetErrorMessage().c_str();
    ClearError();
    EXPECT_EQ(OpenWorkbookCount(), 0);
    EXPECT_TRUE(OpenDatabases().empty());
    // WFOPEN of such a file comes the same way.
    ExecuteCommandText(("WFOPEN " + rats).c_str(), false);
    EXPECT_EQ(ErrorCode(), kErrorDatabase);
    ClearError();
    EXPECT_EQ(OpenWorkbookCount(), 0);
}

}  // namespace
