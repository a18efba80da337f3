// The database commands as the command processor runs them: DBSELECT makes
// a database the default and keeps its registry line (never its password)
// in the settings file, and CLOSE of a database's alias closes it.
#include <gtest/gtest.h>

#include "command/command_startup.h"
#include "command/command_processor.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "database/database_commands.h"
#include "database_fixture.h"

namespace {

class DatabaseCommands : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        StartCommand();
        RegisterDatabaseCommands();
        // The settings store of this home, loaded so that it writes.
        ResetProgramSettings();
        GetProgramSettings().LoadAtStartup();
    }
    void TearDown() override {
        ResetProgramSettings();
        DatabaseTest::TearDown();
    }
    static std::string SettingsLine() {
        vstring line;
        GetProgramSettings().ReadVString(kSectionOptions, kKeyDefaultDatabase, line);
        return line.c_str();
    }
};

TEST_F(DatabaseCommands, DbselectKeepsTheRegistryLineWithoutThePassword) {
    const DBRegistryEntry made = MakeDatabase("chosen");
    {
        DBIOSpecification owner(made);
        ASSERT_TRUE(owner.SetPasswords("", "sesame")) << ErrorCode();
    }
    // An unregistered path gets its alias from its name; a registered one
    // is the registered entry.
    ExecuteCommandText(("DBSELECT(P=sesame) " + PathOf("chosen")).c_str(), false);
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    EXPECT_STREQ(GetProgramSettings().GetDefaultDatabaseEntry().alias.c_str(), "CHOSEN");
    EXPECT_EQ(SettingsLine(), std::string(made.path.c_str()) + ",CHOSEN,F,1,,,\"\"");
    EXPECT_EQ(SettingsLine().find("sesame"), std::string::npos);
    // The password stays in memory for the run.
    EXPECT_STREQ(GetProgramSettings().GetDefaultDatabaseEntry().password.c_str(), "sesame");

    DBRegistryEntry form;
    made.CopyTo(form);
    form.alias.AssignFromChars("BANK");
    form.flags |= kEntrySearch;
    ASSERT_TRUE(oxDBRegistry::Get().AddEntry(form)) << ErrorCode();
    ExecuteCommandText("DBSELECT(P=sesame) bank", false);
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    EXPECT_EQ(SettingsLine(), std::string(made.path.c_str()) + ",BANK,T,1,,,\"\"");
    // An empty name does nothing.
    ExecuteCommandText("DBSELECT", false);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_STREQ(GetProgramSettings().GetDefaultDatabaseEntry().alias.c_str(), "BANK");
}

TEST_F(DatabaseCommands, CloseOfAnAliasClosesTheDatabase) {
    MakeDatabase("kept");
    ExecuteCommandText(("DBOPEN " + PathOf("kept") + " AS MINE").c_str(), false);
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    ASSERT_EQ(OpenDatabases().size(), 1u);
    // A name that matches nothing is skipped.
    ExecuteCommandText("CLOSE NOSUCH MINE", false);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(OpenDatabases().empty());
    EXPECT_LT(OpenDatabaseEntries().FindAlias("MINE"), 0);
}

}  // namespace
