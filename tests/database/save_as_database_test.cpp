// Saving a page as a database: the database is built beside the old one
// and renamed over it, so a save leaves either the new database whole or
// the old one untouched, and never a half-built file.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "database_fixture.h"

namespace {

using SaveAsDatabase = DatabaseTest;

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder)) names.push_back(item.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Listing(const DBRegistryEntry& entry) {
    DBIOSpecification endpoint(entry);
    vstring names = endpoint.MatchObjectNames("*");
    endpoint.Close();
    return names.c_str();
}

TEST_F(SaveAsDatabase, TheNewDatabaseReplacesTheOldWholeAndAFailedSaveKeepsIt) {
    const std::string folder = PathOf("saves");
    std::filesystem::create_directories(folder);
    NewWorkfile(kFrequencyAnnual, "1990", "1991");
    const DBRegistryEntry old = EntryOf(folder + "/book.odb");
    ASSERT_TRUE(CreateDatabase(old, ""));
    {
        DBIOSpecification endpoint(old);
        Store(endpoint, MakeSeries("OLDONE", {1}));
        endpoint.Close();
    }
    NewWorkfile(kFrequencyAnnual, "2001", "2004");
    MakeSeries("X", {1, 2, 3, 4});
    MakeSeries("Y", {5});
    ASSERT_TRUE(SaveWorkfileAsDatabase((folder + "/book").c_str(), Active())) << GetErrorMessage().c_str();
    EXPECT_EQ(Listing(old), "X Y ");
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"book.odb"}));

    // A destination that cannot be replaced: the save fails, what stood
    // there stays, and the file built beside it is gone.
    const std::string blocked = folder + "/blocked.odb";
    std::filesystem::create_directories(blocked + "/inside");
    EXPECT_FALSE(SaveWorkfileAsDatabase(blocked.c_str(), Active()));
    EXPECT_EQ(ErrorCode(), kErrorFileWrite);
    ClearError();
    EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inside"));
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"blocked.odb", "book.odb"}));
    EXPECT_EQ(Listing(old), "X Y ");
}

}  // namespace
