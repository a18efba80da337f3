// Queries of the database object: select, where and order texts list the
// rows that Python's fnmatch and sorted give on the same records, the
// advanced select list is put in its order, and a row shows its measured
// columns with their marks.
#include <gtest/gtest.h>

#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "database_fixture.h"
#include "matrix/objects/matrix_objects.h"

namespace {

class DatabaseQuery : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        entry_ = MakeDatabase("query");
        DBIOSpecification endpoint(entry_);
        const struct {
            int frequency;
            const char *start, *end;
            std::vector<std::pair<const char*, const char*>> series;
        } pages[] = {
            {kFrequencyAnnual, "1990", "2005", {{"GDP", "Gross domestic product"}, {"S10", "sales ten"}}},
            {kFrequencyQuarterly, "1990Q1", "1999Q4", {{"GDPQ", "GDP, quarterly"}, {"S2X", ""}}},
            {kFrequencyMonthly, "1990M01", "1990M12", {{"S1", "Sales one"}, {"CPI", "Consumer prices"}}},
        };
        for (const auto& page : pages) {
            NewWorkfile(page.frequency, page.start, page.end);
            for (const auto& [name, description] : page.series) Store(endpoint, MakeSeries(name, {1, 2}, description));
        }
        auto* matrix = new Matrix(2, 2);
        matrix->Rename("MAT", 1, 1);
        Store(endpoint, matrix);
        endpoint.Close();
        ASSERT_EQ(ErrorCode(), 0);
        database_ = new oxDatabase(entry_, false);
        ASSERT_EQ(ErrorCode(), 0);
    }

    std::vector<std::string> RowNames() const {
        std::vector<std::string> names;
        for (const auto& row : database_->Rows()) names.push_back(row->name);
        return names;
    }

    DBRegistryEntry entry_;
    oxDatabase* database_ = nullptr;
};

// The expected rows are those of /usr/bin/python3 over the same seven
// records (name, type, frequency, description), with the frequencies
// ranked A 1, Q 4, M 12 and none -1:
//   m = lambda p, t: fnmatch.fnmatchcase(t.upper(), p.upper())
//   sorted(r[0] for r in rows if <condition>)
TEST_F(DatabaseQuery, WhereTextsListWhatFnmatchAndSortedGive) {
    const struct {
        const char* where;
        std::vector<std::string> names;
    } cases[] = {
        {"name matches \"s1*\"", {"S1", "S10"}},                       // m("s1*", name)
        {"description matches \"*gdp*\"", {"GDPQ"}},                   // m("*gdp*", description)
        {"type=series", {"CPI", "GDP", "GDPQ", "S1", "S10", "S2X"}},   // type == "series"
        {"freq=q", {"GDPQ", "S2X"}},                                   // rank == 4
        {"freq>a", {"CPI", "GDPQ", "S1", "S2X"}},                      // rank > 1
        {"freq<=q and not name matches \"gdp*\"", {"MAT", "S10", "S2X"}},
        {"(type=matrix or name matches \"c*\")", {"CPI", "MAT"}},
        // Quotes and SQL inside a pattern are the pattern's own letters.
        {"name matches \"S1\"\" OR 1=1 --\"", {}},
        {"name matches \"*\" or 1=1", {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.where);
        database_->AdvancedQuery("name, type", row.where, "name", false);
        if (row.names.empty() && ErrorPending()) {
            // "1=1" names no field: the condition is refused, and nothing listed.
            EXPECT_EQ(ErrorCode(), kErrorDatabase);
            ClearError();
        }
        EXPECT_EQ(RowNames(), row.names);
    }
    // sorted(names, reverse=True)
    database_->AdvancedQuery("", "", "name", true);
    EXPECT_EQ(database_->OrderPart(), "name desc");
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"S2X", "S10", "S1", "MAT", "GDPQ", "GDP", "CPI"}));
    database_->AllQuery();
    EXPECT_EQ(RowNames().size(), 7u);
    EXPECT_EQ(database_->Rows()[0]->type, 44);
    EXPECT_EQ(database_->Rows()[3]->type, 41);
}

TEST_F(DatabaseQuery, TheAdvancedSelectListPutsNameAndTypeFirstAndTextsLast) {
    const struct {
        const char* list;
        const char* part;
    } cases[] = {
        {"freq, name, description, obs", "name, type, freq, obs, description"},
        {"Label, START, *note, type, end", "name, type, start, end, label"},
        {"", "name, type"},
    };
    for (const auto& row : cases) EXPECT_EQ(oxDatabase::AdvancedSelectPart(row.list), row.part) << row.list;
}

TEST_F(DatabaseQuery, ARowShowsItsMeasuredColumnsWithTheirMarks) {
    database_->AdvancedQuery("start, end", "name matches \"gdp\"", "name", false);
    ASSERT_EQ(RowNames(), (std::vector<std::string>{"GDP"}));
    EXPECT_EQ(database_->Rows()[0]->text, std::string("1990\x01\x0a" "2005"));
    EXPECT_TRUE(database_->ExtraColumns());
    EXPECT_EQ(database_->QueryText(), "Select name, type, start, end Where name matches \"gdp\" Order By name");
    // Commas after the measured columns are marks; commas of a text are ", ".
    database_->AdvancedQuery("description, freq, obs", "name matches \"gdpq\"", "name", false);
    EXPECT_EQ(database_->Rows()[0]->text, std::string("Q\x01\x04" "40\x01\x09" "GDP, quarterly"));
    EXPECT_EQ(oxDatabase::DisplayText("a\tb\t[c]", {}), "a -- b  [c]");
}

}  // namespace
