// ODBC sources through unixODBC and the SQLite driver: tables listed,
// names quoted as identifiers, queries run as typed, and a password that
// never shows in a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "import/dset/dset.h"
#include "import/dset/dset_dates.h"
#include "tests/import/dset/dset_test_support.h"
#include "support/build_paths.h"

namespace {

class DsOdbcTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ostrel-odbc-XXXXXX";
        folder_ = ::mkdtemp(pattern);
        database_ = folder_ + "/small.db";
        std::filesystem::copy_file(CheckoutPath("tests/import/data/dset/small.db"), database_);
        const std::string source = "DRIVER=SQLite3;Database=" + database_;
        if (DsOpenDataset(&dataset_, kDsFormatOdbc, source.c_str(), 0, 0, "", "", "", 10, 30, nullptr) != 0)
            GTEST_SKIP() << "the SQLite ODBC driver is not installed: " << LibraryMessage();
    }
    void TearDown() override {
        DsCloseDataset(dataset_);
        std::filesystem::remove_all(folder_);
    }
    std::string folder_, database_;
    DsDataset* dataset_ = nullptr;
};

// sqlite3 small.db 'select * from prices':
//   1.5|1|alpha  -2.25|2|beta  |3|  10000000000.0|4|delta d
TEST_F(DsOdbcTest, ReadsATableByName) {
    int count = 0;
    ASSERT_EQ(DsGetTableCount(dataset_, &count), 0) << LibraryMessage();
    ASSERT_EQ(count, 2);
    std::vector<std::string> names;
    for (int index = 0; index < count; ++index) {
        char name[64], description[256];
        int kind = -1;
        ASSERT_EQ(DsGetTableInfo(dataset_, name, sizeof name, description, sizeof description, &kind, index), 0);
        EXPECT_EQ(kind, 0);
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"odd\"name", "prices"}));
    ReadTable table;
    ASSERT_EQ(ReadWholeTable(dataset_, "prices", 0, table), 0) << LibraryMessage();
    EXPECT_EQ(table.names, (std::vector<std::string>{"x", "n", "name"}));
    ExpectColumn(table.numbers[0], {1.5, -2.25, NA, 1e10}, "x");
    ExpectColumn(table.numbers[1], {1, 2, 3, 4}, "n");
    EXPECT_EQ(table.texts[2], (std::vector<std::string>{"alpha", "beta", "", "delta d"}));
}

// sqlite3 small.db 'select * from "odd""name"': 7
TEST_F(DsOdbcTest, NamesAreQuotedAndQueriesRunAsTyped) {
    ReadTable odd;
    ASSERT_EQ(ReadWholeTable(dataset_, "odd\"name", 0, odd), 0) << LibraryMessage();
    ExpectColumn(odd.numbers[0], {7}, "k");
    // A name is never spliced into SQL: this one names no table.
    ReadTable none;
    EXPECT_EQ(ReadWholeTable(dataset_, "prices; drop table prices", 0, none), kDsOdbcFailed);
    ReadTable still;
    ASSERT_EQ(ReadWholeTable(dataset_, "prices", 0, still), 0) << LibraryMessage();
    EXPECT_EQ(still.rows, 4);
    // sqlite3 small.db 'select n*2 as twice from prices where x > 0': 2, 8
    ReadTable query;
    ASSERT_EQ(ReadWholeTable(dataset_, "SELECT n*2 AS twice FROM prices WHERE x > 0", 0, query), 0)
        << LibraryMessage();
    ExpectColumn(query.numbers[0], {2, 8}, "twice");
}

TEST(DsOdbcLoginTest, PasswordNeverReachesTheMessage) {
    DsDataset* dataset = nullptr;
    EXPECT_EQ(DsOpenDataset(&dataset, kDsFormatOdbc, "no-such-source", 0, 0, "", "analyst", "s3cret-Pw", 1, 1,
                            nullptr),
              kDsOdbcFailed);
    const std::string message = LibraryMessage();
    EXPECT_NE(message.find("no-such-source"), std::string::npos) << message;
    EXPECT_EQ(message.find("s3cret-Pw"), std::string::npos) << message;
    EXPECT_EQ(DsOpenDataset(&dataset, kDsFormatOdbc, "DSN=none;PWD=typed-Pw", 0, 0, "", "", "", 1, 1, nullptr),
              kDsOdbcFailed);
    EXPECT_EQ(LibraryMessage().find("typed-Pw"), std::string::npos) << LibraryMessage();
}

// Dates go to a source as ISO texts and come back as the same days: a time
// of day only when there is one, a time that rounds to midnight as the next
// day.
TEST(DsOdbcDatesTest, IsoTextsAndDaysRoundTrip) {
    for (const char* text : {"2000-01-01", "1999-12-31 23:59:59", "2024-02-29 12:00:00", "0001-01-01"}) {
        double day = 0;
        ASSERT_TRUE(dset::DayFromIsoText(text, &day)) << text;
        EXPECT_EQ(dset::IsoTextFromDay(day), text);
    }
    double day = 0;
    ASSERT_TRUE(dset::DayFromIsoText("1999-12-31", &day));
    EXPECT_EQ(dset::IsoTextFromDay(day + 86399.6 / 86400), "2000-01-01");
}

}  // namespace
