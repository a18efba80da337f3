// Foreign datasets read into new pages by WFOPEN and written from pages by
// WFSAVE and PAGESAVE: the columns, rows and maps chosen, the names and
// formats of the series, @SELECTIF with its leads and lags, ODBC tables
// and queries, and the writes with their samples and failures.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "command/program_runner.h"
#include "core/numbers/display_format.h"
#include "data/dates/date_calendar.h"
#include "data/series/alpha_series.h"
#include "data/valmaps/valmap.h"
#include "expr/symbolic/math_expr.h"
#include "import/dataset_read.h"
#include "import/dset/dset.h"
#include "tests/import/dset/dset_test_support.h"
#include "tests/import/import_fixture.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "support/build_paths.h"

namespace {

std::string Fixture(const char* name) { return CheckoutPath("tests/import/data/dset/") + name; }

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class DatasetPageTest : public ImportTest {
protected:
    void TearDown() override {
        SetGlobalMaximumAlphaLength(1000);
        ImportTest::TearDown();
    }
    workfile* Page() { return ActivePageOf(GetCurrentWorkfile()); }
    std::vector<std::string> SeriesNames() {
        std::vector<std::string> names;
        workfile* page = Page();
        for (int i = 0; page && page->objects && i < page->objects->Count(); ++i) {
            object* member = page->objects->At(i);
            if (!member->IsNamedObject()) continue;
            auto* named = static_cast<nobject*>(member);
            const int type = named->GetTypeCode();
            const std::string name = named->GetNameChars();
            if ((type == 44 || type == 15) && name != "RESID" && name[0] != '&') names.push_back(name);
        }
        return names;
    }
    std::string Detail() { return CurrentError().detail.c_str(); }
};

// The rows and columns that pandas keeps of the same file:
//   /usr/bin/python3 -c "import pandas as pd; df = pd.read_stata('sales.dta'); print(df[df.x > 3000].filter(regex='^[aA]'))"
//   -> a1 2 4 7, A2 20.5 40.5 70.5
TEST_F(DatasetPageTest, KeepAndSelectIfCutTheTableAsPandasDoes) {
    ASSERT_EQ(Run("wfopen " + Fixture("sales.dta") + " @keep a* @selectif x>3000"), 0) << message;
    EXPECT_EQ(Page()->ObservationCount(), 3);
    EXPECT_EQ(SeriesNames(), (std::vector<std::string>{"A1", "A2"}));
    ExpectValues(Values("A1"), {2, 4, 7}, "A1");
    ExpectValues(Values("A2"), {20.5, 40.5, 70.5}, "A2");
    EXPECT_STREQ(Page()->GetNameChars(), "Sales");
}

// Leads and lags against pandas' shift:
//   df[(df.a1 - df.a1.shift(1)) > 0].a1.tolist()  -> [2, 3, 4, 5, 6, 7, 8]
//   df[df.y.shift(-2) == 1].a1.tolist()           -> [1, 4]
//   df[df.x.shift(1) < 3000].a1.tolist()          -> [2, 6] (x(-1) missing at row 3)
//   df[(df.b < -2) & (df.tag != 'v')].a1.tolist() -> [3, 4, 5, 6, 8]
TEST_F(DatasetPageTest, SelectIfWithLeadsAndLagsKeepsTheRowsPandasShiftKeeps) {
    struct Case {
        const char* condition;
        std::vector<double> kept;
    } cases[] = {
        {"a1-a1(-1)>0", {2, 3, 4, 5, 6, 7, 8}},
        {"y(2)=1", {1, 4}},
        {"x(-1)<3000", {2, 6}},
        {"b<-2 and tag<>\"v\"", {3, 4, 5, 6, 8}},
        {"a1", {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run("wfopen " + Fixture("sales.dta") + " @selectif " + c.condition), 0)
            << c.condition << ": " << message;
        ExpectValues(Values("A1"), c.kept, c.condition);
        EXPECT_EQ(SeriesNames().size(), 6u) << c.condition;
        Run("wfclose(noerr)");
    }
}

TEST_F(DatasetPageTest, FaultyReadsSayWhy) {
    struct Case {
        const char* words;
        int code;
        const char* detail;
    } cases[] = {
        {"@selectif zz>1", 1708, "No variables selected from dataset"},
        {"@keep nomatch", 1708, "No variables selected from dataset"},
        {"@selectif x>1e20", 1708, "No valid observations found in source"},
        {"@selectif y(20)=1", 1708, "No valid observation matching selection condition available in source."},
        {"@selectif x>", 14, nullptr},
        {"@selectif x>1 @selectif b>1", 14, ": expression contains multiple @SELECTIF statements"},
    };
    for (const Case& c : cases) {
        ClearError();
        ExecuteCommandText(("wfopen " + Fixture("sales.dta") + " " + c.words).c_str(), false);
        EXPECT_EQ(ErrorCode(), c.code) << c.words;
        if (c.detail) {
            EXPECT_EQ(Detail(), c.detail) << c.words;
        }
        ClearError();
        // Nothing was made.
        EXPECT_EQ(OpenWorkbookCount(), 0) << c.words;
    }
}

// The series carry the file's modification time.
TEST_F(DatasetPageTest, SeriesCarryTheSourcesModificationTime) {
    const std::string path = PathOf("dated.csv");
    Write("dated.csv", "v\n1\n2\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    const uint32_t old = static_cast<uint32_t>(info.st_mtime) - 86400;
    struct timespec times[2] = {{static_cast<time_t>(old), 0}, {static_cast<time_t>(old), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    ASSERT_EQ(Run("wfopen " + path), 0) << message;
    ASSERT_NE(Series("V"), nullptr);
    EXPECT_EQ(Series("V")->GetModificationStamp().time, old);
}

// The selection's symbol table and expressions go on every way out.
TEST_F(DatasetPageTest, SelectionReleasesItsSymbolicHandles) {
    const int before = MathExprLiveHandles();
    for (const char* words : {"@selectif x>3000", "@selectif x>", "@selectif zz>1", "@selectif y(20)=1"}) {
        Run("wfopen " + Fixture("sales.dta") + " " + words);
        EXPECT_EQ(MathExprLiveHandles(), before) << words;
        Run("wfclose(noerr)");
    }
}

// names.csv as pandas reads it: columns '1st var', two names equal in their
// first 24 characters, and 'words':
//   /usr/bin/python3 -c "import pandas as pd; print(pd.read_csv('names.csv').columns.tolist())"
TEST_F(DatasetPageTest, IllegalAndClashingNamesFallBackAndKeepTheColumnName) {
    ASSERT_EQ(Run("wfopen(wf=\"Sales\") " + Fixture("names.csv")), 0) << message;
    EXPECT_STREQ(Page()->GetNameChars(), "Sales");
    const std::vector<std::string> names = SeriesNames();
    ASSERT_EQ(names.size(), 4u);
    series* first = nullptr;
    for (const std::string& name : names)
        if (Series(name.c_str())->GetDisplayName().EqualsChars("1st var")) first = Series(name.c_str());
    ASSERT_NE(first, nullptr);
    ExpectValues(Values(first->GetNameChars()), {1, 4}, "1st var");
    bool excelLine = false;
    for (int k = 0; k < 10; ++k)
        if (first->GetRemarkOrHistory(k).EqualsChars("Excel name: 1ST VAR")) excelLine = true;
    EXPECT_TRUE(excelLine);
    ExpectValues(Values("ABCDEFGHIJKLMNOPQRSTUVWX"), {2, 5}, "first of the clashing names");
    std::string second;
    for (const std::string& name : names)
        if (name != "ABCDEFGHIJKLMNOPQRSTUVWX" && name.rfind("ABCDEFGHIJKLMNOPQRSTU", 0) == 0) second = name;
    ASSERT_FALSE(second.empty());
    ExpectValues(Values(second.c_str()), {3, 6}, "second of the clashing names");
    EXPECT_TRUE(Series(second.c_str())->GetDisplayName().EqualsChars("abcdefghijklmnopqrstuvwxyz2"));
}

// Columns out of name order, in either case, a reserved word and the name
// its free name takes: each series holds its own column (the file's values),
// whatever order the series are made in.
TEST_F(DatasetPageTest, ColumnsKeepTheirValuesUnderTheirNamesInAnyOrder) {
    const std::string path = Write("order.csv",
                                   "zeta,log,Alpha,b_2,D$x,_k,LOG01,Log2\n1,2,3,4,5,6,7,8\n11,12,13,14,15,16,17,18\n");
    ASSERT_EQ(Run("wfopen " + path), 0) << message;
    const std::vector<std::pair<const char*, double>> columns = {{"ZETA", 1}, {"LOG01", 2},   {"ALPHA", 3},
                                                                 {"B_2", 4},  {"D$X", 5},     {"_K", 6},
                                                                 {"LOG0101", 7}, {"LOG2", 8}};
    for (const auto& [name, first] : columns) ExpectValues(Values(name), {first, first + 10}, name);
    EXPECT_EQ(SeriesNames().size(), columns.size());
    EXPECT_TRUE(Series("LOG01")->GetDisplayName().EqualsChars("log"));
    EXPECT_TRUE(Series("LOG0101")->GetDisplayName().EqualsChars("LOG01"));
    EXPECT_TRUE(Series("ALPHA")->GetDisplayName().EqualsChars("ALPHA"));
}

TEST_F(DatasetPageTest, TextsBeyondTheMaximumLengthAreCutWithError1733) {
    SetGlobalMaximumAlphaLength(6);
    ClearError();
    ExecuteCommandText(("wfopen " + Fixture("names.csv")).c_str(), false);
    EXPECT_EQ(ErrorCode(), 1733);
    ClearError();
    EXPECT_EQ(Texts("WORDS"), (std::vector<std::string>{"short", "a much"}));
    EXPECT_EQ(static_cast<seriesAlpha*>(Series("WORDS"))->MaxLength(), 6);
}

// First days of quarters: mode 112 with 5 digits and a quarterly page, as
//   /usr/bin/python3 -c "import pandas as pd; print(pd.infer_freq(pd.read_stata('quarters.dta').when))"
// gives QS-OCT (quarter starts).
TEST_F(DatasetPageTest, FirstOfQuarterDatesGetAQuarterFormatAndDateThePage) {
    ASSERT_EQ(Run("wfopen " + Fixture("quarters.dta")), 0) << message;
    series* when = Series("WHEN");
    ASSERT_NE(when, nullptr);
    EXPECT_EQ(when->cellFormat.part0.Mode(), DisplayFormat::kModePeriod);
    EXPECT_EQ(when->cellFormat.part0.Digits(), 5);
    EXPECT_EQ(Page()->GetFrequency(), kFrequencyQuarterly);
    EXPECT_EQ(Page()->FormatObsLabel(0), "2000Q1");
    ExpectValues(Values("V"), {1, 2, 3, 4, 5}, "V");
}

// Dates reach an ODBC source as ISO timestamps, the days pandas reads from
// the same file:
//   /usr/bin/python3 -c "import pandas as pd; print(pd.read_stata('quarters.dta'))"
//   -> when 2000-01-01 2000-04-01 2000-07-01 2000-10-01 2001-01-01, v 1..5
TEST_F(DatasetPageTest, DatesReachAnOdbcSourceAsIsoTimestamps) {
    ASSERT_EQ(Run("wfopen " + Fixture("quarters.dta")), 0) << message;
    const std::string database = PathOf("dates.db");
    ASSERT_EQ(Run("wfsave(type=odbc) \"DRIVER=SQLite3;Database=" + database + "\" dates"), 0) << message;
    EXPECT_EQ(SqliteRows(database, "select * from dates"),
              (std::vector<std::string>{"1.0|2000-01-01", "2.0|2000-04-01", "3.0|2000-07-01", "4.0|2000-10-01",
                                        "5.0|2001-01-01"}));
}

// Numbers get the decimals they need: x of small.dta needs 2 (-2.25), n none.
TEST_F(DatasetPageTest, NumberFormatsFollowTheDecimalsOfTheValues) {
    ASSERT_EQ(Run("wfopen " + Fixture("sales.dta")), 0) << message;
    EXPECT_EQ(Series("X")->cellFormat.part0.Mode(), DisplayFormat::kModeFixed);
    EXPECT_EQ(Series("X")->cellFormat.part0.Digits(), 2);
    EXPECT_EQ(Series("A1")->cellFormat.part0.Mode(), DisplayFormat::kModeSignificant);
    EXPECT_EQ(Series("A1")->cellFormat.part0.Digits(), 12);
}

// The value labels of labelled.sav as R gives them:
//   Rscript -e 'library(foreign); d <- read.spss("labelled.sav", use.value.labels = FALSE); print(attributes(d$GRADE))'
//   -> value.labels high 2, low 1
TEST_F(DatasetPageTest, SpssValueLabelsBecomeValueMapsOfTheirSeries) {
    ASSERT_EQ(Run("wfopen " + Fixture("labelled.sav")), 0) << message;
    series* grade = Series("GRADE");
    ASSERT_NE(grade, nullptr);
    ValMap* map = grade->GetValueMap();
    ASSERT_NE(map, nullptr);
    EXPECT_STREQ(grade->GetMappedText(0).c_str(), "low");
    EXPECT_STREQ(grade->GetMappedText(1).c_str(), "high");
    vstring label;
    double value = 0;
    EXPECT_TRUE(map->LabelToNumber("high", &value));
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(map->LabelToNumber("low", &value));
    EXPECT_EQ(value, 1);
}

// A label with quotes keeps them:
//   /usr/bin/python3 -c "import pandas as pd; print(pd.io.stata.StataReader('quoted.dta').value_labels())"
//   -> {'q': {0: 'say "hi"', 1: 'plain'}}
TEST_F(DatasetPageTest, MapLabelsKeepTheirQuotes) {
    ASSERT_EQ(Run("wfopen " + Fixture("quoted.dta")), 0) << message;
    series* q = Series("Q");
    ASSERT_NE(q, nullptr);
    ASSERT_NE(q->GetValueMap(), nullptr);
    EXPECT_STREQ(q->GetMappedText(0).c_str(), "say \"hi\"");
    EXPECT_STREQ(q->GetMappedText(1).c_str(), "plain");
    EXPECT_STREQ(q->GetMappedText(2).c_str(), "say \"hi\"");
}

// The rows the sqlite3 command line prints:
//   sqlite3 small.db 'select * from prices'  -> 1.5|1|alpha  -2.25|2|beta  |3|  10000000000.0|4|delta d
TEST_F(DatasetPageTest, OdbcTablesAndQueriesThroughTheSqliteDriver) {
    const std::string source = "\"DRIVER=SQLite3;Database=" + Fixture("small.db") + "\"";
    ASSERT_EQ(Run("wfopen(type=odbc) " + source + " prices"), 0) << message;
    ExpectValues(Values("X"), {1.5, -2.25, NA, 1e10}, "X");
    ExpectValues(Values("N"), {1, 2, 3, 4}, "N");
    EXPECT_EQ(Texts("NAME"), (std::vector<std::string>{"alpha", "beta", "", "delta d"}));
    Run("wfclose(noerr)");
    //   sqlite3 small.db 'select n, x from prices where n > 2'  -> 3|  4|10000000000.0
    ASSERT_EQ(Run("wfopen(type=odbc) " + source + " \"select n, x from prices where n > 2\""), 0) << message;
    ExpectValues(Values("N"), {3, 4}, "N");
    ExpectValues(Values("X"), {NA, 1e10}, "X");
    EXPECT_EQ(SeriesNames().size(), 2u);
    // A source without tables (the driver makes the database empty).
    Run("wfclose(noerr)");
    ClearError();
    ExecuteCommandText(("wfopen(type=odbc) \"DRIVER=SQLite3;Database=" + PathOf("empty.db") + "\"").c_str(), false);
    EXPECT_EQ(ErrorCode(), 1708);
    EXPECT_EQ(Detail(), "Dataset does not contains any tables");
    ClearError();
}

// A source may keep texts longer than their column's declared size; the
// series starts at the declared width and widens to the longest text, or
// stops at the maximum length with error 1733:
//   sqlite3 widths.db '.schema people'   -> CREATE TABLE people (code varchar(3), n integer);
//   sqlite3 widths.db 'select * from people'  -> abcdef|1  ab|2  abcdefghij|3
TEST_F(DatasetPageTest, TextsLongerThanTheirDeclaredWidthWidenTheSeries) {
    struct Case {
        int longest;
        int width;
        std::vector<std::string> texts;
        int error;
    };
    const Case cases[] = {
        {1000, 10, {"abcdef", "ab", "abcdefghij"}, 0},
        {8, 8, {"abcdef", "ab", "abcdefgh"}, 1733},
    };
    const std::string source = "\"DRIVER=SQLite3;Database=" + Fixture("widths.db") + "\"";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longest);
        SetGlobalMaximumAlphaLength(c.longest);
        ClearError();
        ExecuteCommandText(("wfopen(type=odbc) " + source + " people").c_str(), false);
        EXPECT_EQ(ErrorCode(), c.error) << GetErrorMessage().c_str();
        ClearError();
        ASSERT_NE(Series("CODE"), nullptr);
        EXPECT_EQ(Texts("CODE"), c.texts);
        EXPECT_EQ(static_cast<seriesAlpha*>(Series("CODE"))->MaxLength(), c.width);
        ExpectValues(Values("N"), {1, 2, 3}, "N");
        Run("wfclose(noerr)");
    }
}

TEST_F(DatasetPageTest, NoPathReadsFromOdbc) {
    ClearError();
    ReadDatasetIntoWorkbook("", nullptr, nullptr);
    // The ODBC driver manager is asked (and finds no source), not the file
    // formats.
    EXPECT_EQ(ErrorCode(), 1708);
    EXPECT_EQ(Detail().find("Unknown dataset format"), std::string::npos) << Detail();
    EXPECT_EQ(Detail().find("Unable to open"), std::string::npos) << Detail();
    ClearError();
}

// --- writes -------------------------------------------------------------------------

class DatasetWriteTest : public DatasetPageTest {
protected:
    // A page of x (one NA), an alpha s and g with the value map m.
    void SetUp() override {
        DatasetPageTest::SetUp();
        MakePage();
        ASSERT_FALSE(HasFailure());
    }
    void MakePage() {
        ClearError();
        RunProgramText("page.prg",
                       "wfcreate(wf=w) u 4\n"
                       "series x = @obsnum * 1.5\n"
                       "x(3) = na\n"
                       "alpha s = \"t\" + @str(@obsnum)\n"
                       "valmap m\n"
                       "m.append 1 one 2 two 3 three\n"
                       "series g = @obsnum\n"
                       "g.map m\n");
        ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
        ASSERT_NE(Series("G"), nullptr);
    }
    ReadTable ReadBack(const std::string& path, int format, const char* table = "<data table>", int kind = 0) {
        ReadTable out;
        DsDataset* dataset = nullptr;
        EXPECT_EQ(DsOpenDataset(&dataset, format, path.c_str(), 0, 0, "", "", "", 10, 30, nullptr), 0)
            << LibraryMessage();
        if (!dataset) return out;
        EXPECT_EQ(ReadWholeTable(dataset, table, kind, out), 0) << LibraryMessage();
        DsCloseDataset(dataset);
        return out;
    }
};

// The written dta as pandas reads it:
//   /usr/bin/python3 -c "import pandas as pd; print(pd.read_stata('out.dta')); print(pd.io.stata.StataReader('out.dta').value_labels())"
//   -> g one two three 4, s t1..t4, x 1.5 3.0 NaN 6.0; {'m': {1: 'one', 2: 'two', 3: 'three'}}
TEST_F(DatasetWriteTest, StataFileHoldsTheSeriesAndTheirMap) {
    const std::string path = PathOf("out.dta");
    ASSERT_EQ(Run("wfsave " + path), 0) << message;
    ReadTable table = ReadBack(path, kDsFormatStata);
    ASSERT_EQ(table.names, (std::vector<std::string>{"g", "s", "x"}));
    ExpectValues(table.numbers[2], {1.5, 3.0, NA, 6.0}, "x");
    ExpectValues(table.numbers[0], {1, 2, 3, 4}, "g");
    EXPECT_EQ(table.texts[1], (std::vector<std::string>{"t1", "t2", "t3", "t4"}));
    EXPECT_EQ(table.maps[0], "m");
    ReadTable map = ReadBack(path, kDsFormatStata, "m", 1);
    ExpectValues(map.numbers[0], {1, 2, 3}, "map values");
    EXPECT_EQ(map.texts[1], (std::vector<std::string>{"one", "two", "three"}));
}

// A map used by a numeric and an alpha series goes to a format that keeps
// both kinds as two map tables ('mn' numeric, 'mc' character), each column
// naming the one of its own form:
//   Rscript -e 'library(foreign); d <- read.spss("mn.sav", use.value.labels = FALSE, to.data.frame = TRUE); print(attributes(d$nx)$value.labels); print(attributes(d$ns)$value.labels)'
//   -> two 2, one 1;  alpha "a", two "2", one "1"
TEST_F(DatasetWriteTest, AMapOfBothKindsIsWrittenAsANumericAndACharacterTable) {
    RunProgramText("maps.prg",
                   "valmap mm\n"
                   "mm.append 1 one 2 two \"a\" alpha\n"
                   "series nx = @obsnum\n"
                   "alpha ns = \"a\"\n"
                   "nx.map mm\n"
                   "ns.map mm\n");
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    const std::string path = PathOf("mn.sav");
    ASSERT_EQ(Run("wfsave " + path + " @keep nx ns"), 0) << message;
    ReadTable table = ReadBack(path, kDsFormatSpss);
    ASSERT_EQ(table.names, (std::vector<std::string>{"ns", "nx"}));
    ASSERT_FALSE(table.maps[0].empty());
    ASSERT_FALSE(table.maps[1].empty());
    EXPECT_NE(table.maps[0], table.maps[1]);
    ReadTable numeric = ReadBack(path, kDsFormatSpss, table.maps[1].c_str(), 1);
    ExpectValues(numeric.numbers[0], {1, 2}, "numeric map values");
    EXPECT_EQ(numeric.texts[1], (std::vector<std::string>{"one", "two"}));
    ReadTable character = ReadBack(path, kDsFormatSpss, table.maps[0].c_str(), 1);
    ASSERT_EQ(character.texts[1].size(), 3u);
}

// A format without maps writes a mapped series as its labels in 24
// characters:
//   Rscript -e 'library(foreign); print(read.xport("out.xpt")); print(lookup.xport("out.xpt")$DATASET$width)'
//   -> g one two three 4; 24 (pandas' read_sas counts 3 rows: it takes the
//   last row of 24 characters in the 80-byte padding for padding)
TEST_F(DatasetWriteTest, MappedSeriesWithoutMapTablesAreWrittenAsLabels) {
    const std::string path = PathOf("out.xpt");
    ASSERT_EQ(Run("wfsave " + path + " @keep g"), 0) << message;
    ReadTable table = ReadBack(path, kDsFormatSasTransport);
    ASSERT_EQ(table.names.size(), 1u);
    EXPECT_EQ(table.types[0], kDsTypeText);
    EXPECT_EQ(table.texts[0], (std::vector<std::string>{"one", "two", "three", "4"}));
    DsDataset* dataset = nullptr;
    ASSERT_EQ(DsOpenDataset(&dataset, kDsFormatSasTransport, path.c_str(), 0, 0, "", "", "", 10, 30, nullptr), 0);
    DsTable* data = nullptr;
    ASSERT_EQ(DsOpenTable(&data, dataset, "<data table>", 0, 0), 0) << LibraryMessage();
    DsVarFormat format{};
    ASSERT_EQ(DsGetVar(data, 0, nullptr, 0, nullptr, 0, nullptr, 0, &format), 0);
    EXPECT_EQ(format.width, 24);
    DsCloseTable(data);
    DsCloseDataset(dataset);
}

TEST_F(DatasetWriteTest, SampleAndSelectionErrors) {
    const std::string path = PathOf("none.dta");
    ClearError();
    ExecuteCommandText(("wfsave " + path + " @smpl if x>100").c_str(), false);
    EXPECT_EQ(ErrorCode(), 48);
    EXPECT_EQ(Detail(), "No observations in write sample.");
    ClearError();
    ExecuteCommandText(("wfsave " + path + " @keep nothing*").c_str(), false);
    EXPECT_EQ(ErrorCode(), 1708);
    EXPECT_EQ(Detail(), "No valid series or maps have been selected");
    ClearError();
    EXPECT_TRUE(FileBytes(path).empty());
    // The sample cuts the rows.
    ASSERT_EQ(Run("wfsave " + path + " @keep x @smpl 2 3"), 0) << message;
    ExpectValues(ReadBack(path, kDsFormatStata).numbers[0], {3.0, NA}, "x over 2 3");
}

// A write that fails once the old file was to be replaced leaves that file
// as it was ("float" is a reserved word of Stata files).
TEST_F(DatasetWriteTest, FailedReplaceKeepsTheOriginalFile) {
    const std::string path = PathOf("keep.dta");
    ASSERT_EQ(Run("wfsave " + path + " @keep x"), 0) << message;
    const std::string before = FileBytes(path);
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(Run("series float = 1"), 0);
    ClearError();
    ExecuteCommandText(("wfsave " + path).c_str(), false);
    EXPECT_EQ(ErrorCode(), 1708);
    ClearError();
    EXPECT_EQ(FileBytes(path), before);
    // A workbook that cannot take the table stays too.
    const std::string book = PathOf("book.xlsx");
    ASSERT_EQ(Run("wfsave " + book + " @keep x"), 0) << message;
    const std::string sheets = FileBytes(book);
    ClearError();
    ExecuteCommandText(("wfsave " + book + " other @keep s").c_str(), false);
    EXPECT_EQ(ErrorCode(), 1708);
    ClearError();
    EXPECT_EQ(FileBytes(book), sheets);
}

// WFSAVE to an ODBC source makes the page's table and its map's table
// there; a program replaces them unless MODE=CREATE, and a write that
// fails on the way leaves the source as it was. What the sqlite3 shell
// prints of the written file:
//   sqlite3 out.db "select name from sqlite_master order by name"  -> m untitled
//   sqlite3 out.db 'select * from untitled'  -> 1.0|t1|1.5  2.0|t2|3.0  3.0|t3|  4.0|t4|6.0
//   sqlite3 out.db 'select * from m'  -> 1.0|one  2.0|two  3.0|three
TEST_F(DatasetWriteTest, OdbcSourcesTakeThePageAsTablesOfTheirOwn) {
    const std::string database = PathOf("out.db");
    const std::string target = " \"DRIVER=SQLite3;Database=" + database + "\"";
    const std::string source = "wfsave(type=odbc)" + target;
    ASSERT_EQ(Run(source), 0) << message;
    const char* tables = "select name from sqlite_master order by name";
    EXPECT_EQ(SqliteRows(database, tables), (std::vector<std::string>{"m", "untitled"}));
    EXPECT_EQ(SqliteRows(database, "select * from untitled"),
              (std::vector<std::string>{"1.0|t1|1.5", "2.0|t2|3.0", "3.0|t3|", "4.0|t4|6.0"}));
    EXPECT_EQ(SqliteRows(database, "select * from m"), (std::vector<std::string>{"1.0|one", "2.0|two", "3.0|three"}));

    // A program replaces the table, or with MODE=CREATE leaves it.
    ASSERT_EQ(Run(source + " @keep x"), 0) << message;
    const std::vector<std::string> xOnly{"1.5", "3.0", "", "6.0"};
    EXPECT_EQ(SqliteRows(database, "select * from untitled"), xOnly);
    ClearError();
    ExecuteCommandText(("wfsave(type=odbc, mode=create)" + target + " @keep s").c_str(), false);
    EXPECT_EQ(ErrorCode(), 1708);
    EXPECT_NE(Detail().find("'untitled' already exists"), std::string::npos) << Detail();
    ClearError();
    EXPECT_EQ(SqliteRows(database, "select * from untitled"), xOnly);

    // The source refuses the map's table ("sqlite_" names are its own) after
    // the data table was replaced: neither reaches it.
    RunProgramText("internal.prg", "valmap sqlite_m\nsqlite_m.append 1 a\ng.map sqlite_m\n");
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    ExecuteCommandText((source + " @keep g").c_str(), false);
    EXPECT_EQ(ErrorCode(), 1708);
    EXPECT_NE(Detail().find("sqlite_"), std::string::npos) << Detail();
    ClearError();
    EXPECT_EQ(SqliteRows(database, "select * from untitled"), xOnly);
    EXPECT_EQ(SqliteRows(database, tables), (std::vector<std::string>{"m", "untitled"}));
}

// PAGESAVE to a csv: the text pandas reads back,
//   /usr/bin/python3 -c "import pandas as pd; print(pd.read_csv('page.csv'))" -> x 1.5 3.0 NaN 6.0
TEST_F(DatasetWriteTest, PageSaveToText) {
    const std::string path = PathOf("page.csv");
    ASSERT_EQ(Run("pagesave " + path + " @keep x"), 0) << message;
    ReadTable table = ReadBack(path, kDsFormatText, "");
    ASSERT_EQ(table.names, (std::vector<std::string>{"x"}));
    ExpectValues(table.numbers[0], {1.5, 3.0, NA, 6.0}, "x");
}

}  // namespace
