// The database registry: aliases made from paths and given by the user,
// the lines of oxDB.ini (no password ever written, an older scrambled one
// still read), and the resolution of names and options.
#include <gtest/gtest.h>

#include <fstream>

#include "core/text/current_error.h"
#include "database_fixture.h"

namespace {

using DatabaseRegistry = DatabaseTest;

DBRegistryEntry Registered(const char* alias, const char* path) {
    DBRegistryEntry entry;
    entry.alias = alias;
    entry.path = path;
    entry.format = 1;
    return entry;
}

TEST_F(DatabaseRegistry, AliasesComeFromBaseNamesAndTakenOnesAreNumbered) {
    oxDBRegistry::Get().Add(Registered("ABCDEFGHIJKLMNO", "/d/long.odb"));
    const struct {
        const char* text;
        bool report;
        int limit;
        const char* alias;
    } cases[] = {
        {"C:\\Data\\My-Macro Base.odb", false, 8, "MYMACROB"},
        {"my_macro base", true, 15, "MY_MACROBASE"},
        {"/data/2007data.odb", false, 8, "DATA"},
        {"\"/data/--.odb\"", false, 8, "DB"},
        {"abcdefghijklmno", false, 15, "ABCDEFGHIJKLM1"},
    };
    for (const auto& row : cases) EXPECT_EQ(MakeAlias(row.text, row.report, row.limit), row.alias) << row.text;
    oxDBRegistry::Get().Add(Registered("MYMACROB", "/d/mymacrobase.odb"));
    EXPECT_EQ(MakeAlias("/e/MyMacroBase.odb", false, 8), "MYMACROB1");
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(MakeAlias("mymacrob", true, 15), "MYMACROB");
    EXPECT_EQ(ErrorCode(), kErrorDatabaseNameTaken);
    EXPECT_STREQ(CurrentError().subject.c_str(), "MYMACROB");
}

// The fields of each written line as Python's csv module reads them:
//   /usr/bin/python3 -c "import csv; print(list(csv.reader([line])))"
TEST_F(DatabaseRegistry, RegistryLinesCarryAnEmptyPasswordFieldThatCsvReads) {
    DBRegistryEntry withPassword = Registered("MYBASE", "/d/my base.odb");
    withPassword.server = "srv";
    withPassword.userName = "ann";
    withPassword.password = "secret";
    DBRegistryEntry searched = Registered("MACRO", "/d/macro.odb");
    searched.flags = kEntrySearch;
    const struct {
        DBRegistryEntry entry;
        std::vector<std::string> fields;
    } cases[] = {
        {searched, {"/d/macro.odb", "MACRO", "T", "1", "", "", ""}},
        {withPassword, {"/d/my base.odb", "MYBASE", "F", "1", "srv", "ann", ""}},
    };
    oxDBRegistry& registry = oxDBRegistry::Get();
    registry.SetAutoSearch(true);
    registry.SetDefaultPosition(1);
    for (const auto& row : cases) registry.Add(row.entry);
    const std::string path = PathOf("oxDB.ini");
    ASSERT_TRUE(registry.SaveTo(path));
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "Search=1\r");
    std::getline(in, line);
    EXPECT_EQ(line, "DefDB=1\r");
    for (const auto& row : cases) {
        std::getline(in, line);
        SCOPED_TRACE(line);
        EXPECT_EQ(line.substr(line.size() - 3), "\"\"\r");
        EXPECT_EQ(line.find("secret"), std::string::npos);
        // The written line split as csv does (no field here holds a quote
        // or a comma of its own).
        std::vector<std::string> fields;
        std::string field;
        for (char c : line.substr(0, line.size() - 1)) {
            if (c == ',') {
                fields.push_back(field);
                field.clear();
            } else if (c != '"') {
                field += c;
            }
        }
        fields.push_back(field);
        EXPECT_EQ(fields, row.fields);
    }
    // Read back: the settings, the entries, and no password.
    registry.Clear();
    registry.SetAutoSearch(false);
    registry.LoadFrom(path);
    EXPECT_TRUE(registry.AutoSearch());
    EXPECT_EQ(registry.DefaultPosition(), 1);
    ASSERT_EQ(registry.Count(), 2);
    EXPECT_STREQ(registry.Entry(1).server.c_str(), "srv");
    EXPECT_TRUE(registry.Entry(1).password.IsEmpty());
    EXPECT_EQ(registry.Entry(0).flags & kEntrySearch, kEntrySearch);
    EXPECT_EQ(registry.SearchOrder(), "MACRO ");
}

TEST_F(DatabaseRegistry, OlderLinesReadTheirFormatAndScrambledPassword) {
    const struct {
        const char* line;
        const char* path;
        int format;
        const char* password;
    } cases[] = {
        // An empty format field: a native database of the predecessor.
        {"/d/old,OLD,F,,,,\"\"", "/d/old.ODB", 1, ""},
        // "ab": 'a' x 1 + 0 and 'b' x 2 + 1.
        {"/d/p.odb,P,F,1,,, \"a\xC5\"", "/d/p.odb", 1, "ab"},
        // "Z", "z", "9": x 1 + 0, x 2 + 1, x 1 + 2.
        {"/d/q.odb,Q,T,1,,,\"Z\xF5;\"", "/d/q.odb", 1, "Zz9"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.line);
        DBRegistryEntry entry;
        ASSERT_TRUE(ParseRegistryLine(row.line, &entry));
        EXPECT_STREQ(entry.path.c_str(), row.path);
        EXPECT_EQ(entry.format, row.format);
        EXPECT_STREQ(entry.password.c_str(), row.password);
    }
}

TEST_F(DatabaseRegistry, ResolvingNamesAndOptions) {
    oxDBRegistry::Get().Add(Registered("MACRO", "/d/macro.odb"));
    vstring options[3];
    DBRegistryEntry entry;
    // D= naming a registered alias gives that database.
    options[0] = "D=macro";
    ASSERT_TRUE(ResolveDatabaseSpec("", options, 3, &entry));
    EXPECT_STREQ(entry.path.c_str(), "/d/macro.odb");
    EXPECT_STREQ(entry.alias.c_str(), "MACRO");
    // An unknown D= is resolved as a path, a temporary entry until purged.
    options[0] = "D=/d/Other";
    ASSERT_TRUE(ResolveDatabaseSpec("", options, 3, &entry));
    EXPECT_STREQ(entry.path.c_str(), "/d/Other.odb");
    EXPECT_STREQ(entry.alias.c_str(), "OTHER");
    EXPECT_NE(FindEntryByAlias("OTHER", false), nullptr);
    PurgeTemporaryRegistryEntries();
    EXPECT_EQ(FindEntryByAlias("OTHER", false), nullptr);
    // T= by keyword or by the one-letter code; the password as typed.
    const struct {
        const char* type;
        int format;
    } types[] = {{"T=odb", 1}, {"TYPE=o", 1}, {"T=tsd", 2}, {"T=t", 2}};
    for (const auto& row : types) {
        options[0] = row.type;
        options[1] = "P=Sec Ret";
        ASSERT_TRUE(ResolveDatabaseSpec("/d/x", options, 3, &entry)) << row.type;
        EXPECT_EQ(entry.format, row.format) << row.type;
        EXPECT_STREQ(entry.password.c_str(), "Sec Ret");
        PurgeTemporaryRegistryEntries();
    }
}

TEST_F(DatabaseRegistry, TheAutomaticSearchFindsTheFirstSearchedDatabaseHoldingTheName) {
    NewWorkfile(kFrequencyAnnual, "2001", "2003");
    DBRegistryEntry first = MakeDatabase("first"), second = MakeDatabase("second");
    first.alias = "FIRST";
    second.alias = "SECOND";
    second.flags = kEntrySearch;
    DBIOSpecification endpoint(second);
    Store(endpoint, MakeSeries("GDP", {1}));
    endpoint.Close();
    oxDBRegistry::Get().Add(first);
    oxDBRegistry::Get().Add(second);
    vstring found;
    EXPECT_EQ(oxDBRegistry::Get().SearchForObject("GDP", &found), 1);
    EXPECT_STREQ(found.c_str(), "SECOND");
    EXPECT_EQ(oxDBRegistry::Get().SearchForObject("CPI", &found), 0);
    EXPECT_EQ(ErrorCode(), 0);
}

}  // namespace
