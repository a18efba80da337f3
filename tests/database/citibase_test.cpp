// Citibase data sets: the data set a name belongs to, names of eight and
// nine characters, packed dates past 1999, a reserved name, the missing
// value pattern, CCOPY's ".DB" file and DRICONVERT into a database. The
// fixtures in data/citibase are written by tests/support/citibase_writer.py
// and the expected values are its decoder's (`citibase_writer.py data/citibase --decode`).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "command/command_processor.h"
#include "command/command_startup.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "database/foreign/citibase.h"
#include "database/foreign/foreign_commands.h"
#include "database/store_fetch.h"
#include "database_fixture.h"
#include "workfile/file/legacy_db_file.h"
#include "workfile/pages/helper_wf.h"

namespace {

// The fixtures beside this file. A relative __FILE__ is relative to the
// build folder, which holds the folder of the test executable.
std::filesystem::path FixtureFolder() {
    std::filesystem::path file(__FILE__);
    if (file.is_relative()) file = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / file;
    return file.parent_path() / "data" / "citibase";
}

class Citibase : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        StartCommand();
        RegisterForeignSourceCommands();
        RegisterStoreFetchCommands();
        folder_ = PathOf("dri");
        std::filesystem::create_directories(folder_);
        const auto source = FixtureFolder();
        for (const auto& item : std::filesystem::directory_iterator(source))
            std::filesystem::copy_file(item.path(), folder_ + "/" + item.path().filename().string());
        CitibaseDirectoryFile() = folder_ + "/BRHBSE.DIR";
    }
    void TearDown() override {
        CitibaseDirectoryFile().clear();
        DatabaseTest::TearDown();
    }
    static series* Named(const char* name) { return dynamic_cast<series*>(Active()->FindObject(name, 0, false)); }
    std::string folder_;
};

// Directory lines "M" and "Z": a name belongs to the first data set whose
// last name is not smaller.
TEST_F(Citibase, TheDirectoryChoosesTheDataSetAndTheKeysTheSeries) {
    struct Case {
        const char* name;
        int error;
        int dataSet;  // 0: no data set
    } cases[] = {
        {"GDP", 0, 1},           {"gdp", 0, 1},  {"PCE", 0, 2}, {"ZZZ", kErrorNotFound, 0},
        {"ABCDEFGH", 0, 1},      {"ABCDEFGHI", kErrorNotFound, 1}, {"HOUSING", kErrorNotFound, 1},
        {"QUIRK", kErrorInvalidFrequency, 2},
    };
    CitibaseDirectory directory;
    ASSERT_TRUE(directory.Load()) << GetErrorMessage().c_str();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearError();
        directory.LookUp(c.name);
        EXPECT_EQ(ErrorCode(), c.error);
        if (c.dataSet) {
            EXPECT_EQ(directory.stem, folder_ + "/DRI" + std::to_string(c.dataSet));
        }
    }
    ClearError();
    // Start 4701 and end 10704 of a quarterly series.
    ASSERT_TRUE(directory.LookUp("GDP"));
    EXPECT_EQ(directory.start, "1947:1");
    EXPECT_EQ(directory.end, "2007:4");
    EXPECT_EQ(directory.frequencyName, "Quarterly");
    EXPECT_EQ(directory.description, "Gross national product");
}

TEST_F(Citibase, CfetchImportsTheDecodedValuesAndReportsMissingNamesTogether) {
    NewWorkfile(kFrequencyQuarterly, "1946Q1", "2008Q4");
    ExecuteCommandText("CFETCH GDP ABCDEFGH LOG NOSUCH1 NOSUCH2", false);
    EXPECT_EQ(ErrorCode(), kErrorObjectsNotFound);
    EXPECT_STREQ(CurrentError().subject.c_str(), "2");
    EXPECT_STREQ(CurrentError().detail.c_str(), "NOSUCH1 NOSUCH2");
    ClearError();
    series* gdp = Named("GDP");
    ASSERT_NE(gdp, nullptr);
    EXPECT_TRUE(IsNA(gdp->Value(3)));                 // 1946Q4
    EXPECT_EQ(gdp->Value(4), 1500.0);                 // 1947Q1
    EXPECT_EQ(gdp->Value(5), 1512.550048828125);      // 1947Q2
    EXPECT_EQ(gdp->Value(4 + 243), 4478.25);          // 2007Q4
    EXPECT_STREQ(gdp->GetSource().c_str(), "DRI Basics");
    // An annual series repeated in the quarters; 0x06081CEA is missing.
    series* eight = Named("ABCDEFGH");
    ASSERT_NE(eight, nullptr);
    const int q1990 = (1990 - 1946) * 4;
    EXPECT_EQ(eight->Value(q1990), 1.5);
    EXPECT_TRUE(IsNA(eight->Value(q1990 + 8)));
    // A reserved name comes with "X" appended (monthly values averaged).
    series* reserved = Named("LOGX");
    ASSERT_NE(reserved, nullptr);
    EXPECT_EQ(reserved->Value(q1990), 20.0);
}

TEST_F(Citibase, CcopyWritesTheNamedDbFile) {
    std::filesystem::create_directories(PathOf("out"));
    ExecuteCommandText(("CCOPY " + PathOf("out") + "/GDP").c_str(), false);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    HelperWF* helper = ReadOldDbFile(PathOf("out") + "/GDP.DB");
    ASSERT_NE(helper, nullptr) << GetErrorMessage().c_str();
    auto* read = static_cast<series*>(HelperObject(helper));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Count(), 244);
    EXPECT_EQ(read->Value(2), 1525.0999755859375);
    EXPECT_EQ(helper->FormatObsLabel(0), "1947Q1");
    delete helper;
}

TEST_F(Citibase, DriconvertStoresEverySeriesOrStopsAtTheFirstError) {
    struct Case {
        bool mended;  // QUIRK's frequency byte made 5 (annual, 1990 to 1991)
        int error;
        std::vector<std::string> stored;
    } cases[] = {
        // The unknown frequency of data set 2 ends the conversion; what came
        // before it stays stored.
        {false, kErrorInvalidFrequency, {"ABCDEFGH", "GDP", "LOGX"}},
        {true, 0, {"ABCDEFGH", "GDP", "LOGX", "PCE", "QUIRK"}},
    };
    NewWorkfile(kFrequencyMonthly, "1990M01", "1990M12");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mended);
        if (c.mended) {
            std::fstream index(folder_ + "/DRI2.IND", std::ios::in | std::ios::out | std::ios::binary);
            index.put(static_cast<char>(kCitibaseAnnual));
        }
        const std::string name = c.mended ? "mended" : "basics";
        const DBRegistryEntry made = MakeDatabase(name.c_str());
        ExecuteCommandText(("DRICONVERT " + PathOf(name.c_str()) + ".odb").c_str(), false);
        EXPECT_EQ(ErrorCode(), c.error);
        ClearError();
        oxDatabase database(made, false);
        ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
        database.AllQuery();
        std::vector<std::string> names;
        for (const auto& row : database.Rows()) names.push_back(row->name);
        EXPECT_EQ(names, c.stored);

        ExecuteCommandText(("FETCH(D=" + PathOf(name.c_str()) + ".odb) LOGX").c_str(), false);
        ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
        EXPECT_EQ(Named("LOGX")->Value(2), 30.0);
    }
}

TEST_F(Citibase, AMissingDirectoryIsTheDatabaseNotFound) {
    CitibaseDirectoryFile() = PathOf("nowhere/BRHBSE.DIR");
    NewWorkfile(kFrequencyAnnual, "1990", "1991");
    ExecuteCommandText("CFETCH GDP", false);
    EXPECT_EQ(ErrorCode(), kErrorNotFound);
    EXPECT_STREQ(CurrentError().subject.c_str(), "DRI Database");
    ClearError();
}

}  // namespace
