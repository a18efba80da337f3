// The dataset library reading every cell of the fixtures in
// tests/import/data/dset (written by make_fixtures.py), against the
// values independent readers give for the same files.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "import/dset/dset.h"
#include "tests/import/dset/dset_test_support.h"
#include "support/build_paths.h"

namespace {

std::string Fixture(const char* name) { return CheckoutPath("tests/import/data/dset/") + name; }

DsDataset* Open(int code, const std::string& path) {
    DsDataset* dataset = nullptr;
    EXPECT_EQ(DsOpenDataset(&dataset, code, path.c_str(), 0, 0, "", "", "", 10, 30, nullptr), 0) << LibraryMessage();
    return dataset;
}

// Day numbers from 1 January of year 1: R's as.numeric(as.Date(d)) plus
// 719162, the day number of 1 January 1970.
constexpr double k1960 = 715509;  // as.numeric(as.Date("1960-01-01")) = -3653
constexpr double k2001 = 730485;  // 11323
constexpr double k1999 = 730118;  // 10956
constexpr double k2024 = 738944;  // 19782

TEST(DsReadTest, StataFileWithLabelsAndDates) {
    // /usr/bin/python3 -c "import pandas as pd; print(pd.read_stata('small.dta'))"
    //    x = 1.5, -2.25, NaN, 1e10; n = 1..4; name = alpha, beta, '', 'delta d';
    //    day = 1960-01-01, 2001-01-01, 1999-12-31, 2024-02-29;
    //    grade (convert_categoricals=False) = 0, 2, 0, 1 with labels {0: low, 1: mid, 2: high};
    //    variable_labels(): x 'The x values', name 'Names'.
    DsDataset* dataset = Open(kDsFormatStata, Fixture("small.dta"));
    ASSERT_NE(dataset, nullptr);
    ReadTable table;
    ASSERT_EQ(ReadWholeTable(dataset, "", 0, table), 0) << LibraryMessage();
    EXPECT_EQ(table.names, (std::vector<std::string>{"x", "n", "name", "day", "grade"}));
    EXPECT_EQ(table.labels[0], "The x values");
    EXPECT_EQ(table.labels[2], "Names");
    EXPECT_EQ(table.types, (std::vector<int>{kDsTypeNumber, kDsTypeNumber, kDsTypeText, kDsTypeDate, kDsTypeNumber}));
    ExpectColumn(table.numbers[0], {1.5, -2.25, NA, 1e10}, "x");
    ExpectColumn(table.numbers[1], {1, 2, 3, 4}, "n");
    EXPECT_EQ(table.texts[2], (std::vector<std::string>{"alpha", "beta", "", "delta d"}));
    ExpectColumn(table.numbers[3], {k1960, k2001, k1999, k2024}, "day");
    ExpectColumn(table.numbers[4], {0, 2, 0, 1}, "grade");
    EXPECT_EQ(table.maps[4], "grade");

    int count = 0;
    ASSERT_EQ(DsGetTableCount(dataset, &count), 0);
    ASSERT_EQ(count, 2);
    char name[64], description[256];
    int kind = -1;
    ASSERT_EQ(DsGetTableInfo(dataset, name, sizeof name, description, sizeof description, &kind, 1), 0);
    EXPECT_STREQ(name, "grade");
    EXPECT_EQ(kind, 1);
    ReadTable map;
    ASSERT_EQ(ReadWholeTable(dataset, "grade", 1, map), 0) << LibraryMessage();
    ExpectColumn(map.numbers[0], {0, 1, 2}, "values");
    EXPECT_EQ(map.texts[1], (std::vector<std::string>{"low", "mid", "high"}));
    DsCloseDataset(dataset);
}

TEST(DsReadTest, StataNumbersOfEveryStorageType) {
    // /usr/bin/python3 -c "import pandas as pd; print(pd.read_stata('numbers.dta', convert_dates=False))":
    // the last two rows hold "." and ".a" of each type (make_number_fixtures.py), both NaN.
    DsDataset* file = Open(kDsFormatStata, Fixture("numbers.dta"));
    ASSERT_NE(file, nullptr);
    ReadTable table;
    ASSERT_EQ(ReadWholeTable(file, "", 0, table), 0) << LibraryMessage();
    EXPECT_EQ(table.names, (std::vector<std::string>{"b", "i", "l", "f", "d", "day"}));
    ExpectColumn(table.numbers[0], {1, -5, NA, NA}, "byte");
    ExpectColumn(table.numbers[1], {300, -300, NA, NA}, "int");
    ExpectColumn(table.numbers[2], {100000, -7, NA, NA}, "long");
    ExpectColumn(table.numbers[3], {1.5, -0.25, NA, NA}, "float");
    ExpectColumn(table.numbers[4], {2.5, 1e300, NA, NA}, "double");
    // %td days 0 and 14976 from 1 January 1960.
    EXPECT_EQ(table.types[5], kDsTypeDate);
    ExpectColumn(table.numbers[5], {k1960, k2001, NA, NA}, "day");
    DsCloseDataset(file);
}

TEST(DsReadTest, ExcelWorkbooks) {
    // Rscript -e 'library(readxl); excel_sheets("small.xlsx"); read_excel("small.xlsx", sheet = "Data 1")'
    //    "Data 1" "Second"; x 1.5 -2.25 NA 1e10; n 1 2 3 4; name alpha beta NA "delta d";
    //    day 2001-01-01 1999-12-31 NA 2024-02-29 (as.numeric: 11323 10956 NA 19782)
    DsDataset* book = Open(kDsFormatExcelXml, Fixture("small.xlsx"));
    ASSERT_NE(book, nullptr);
    int count = 0;
    ASSERT_EQ(DsGetTableCount(book, &count), 0);
    EXPECT_EQ(count, 2);
    ReadTable table;
    ASSERT_EQ(ReadWholeTable(book, "range='Data 1'", 0, table), 0) << LibraryMessage();
    EXPECT_EQ(table.names, (std::vector<std::string>{"x", "n", "name", "day"}));
    ExpectColumn(table.numbers[0], {1.5, -2.25, NA, 1e10}, "x");
    ExpectColumn(table.numbers[1], {1, 2, 3, 4}, "n");
    EXPECT_EQ(table.texts[2], (std::vector<std::string>{"alpha", "beta", "", "delta d"}));
    EXPECT_EQ(table.types[3], kDsTypeDate);
    ExpectColumn(table.numbers[3], {k2001, k1999, NA, k2024}, "day");
    EXPECT_EQ(table.resolved, "range='Data 1'!$A$1:$D$5, colhead=1, namepos=first");
    // A cell range of the second sheet without a header line.
    ReadTable second;
    ASSERT_EQ(ReadWholeTable(book, "range=Second!A2, colhead=0", 0, second), 0) << LibraryMessage();
    ASSERT_EQ(second.rows, 1);
    ExpectColumn(second.numbers[0], {7}, "k");
    DsCloseDataset(book);

    // Rscript -e 'library(readxl); excel_sheets("small.xls"); read_excel("small.xls")'
    //    "Sheet A" "Sheet B"; x 1.5 -2.25 1e10; n 1 2 4; name alpha beta "delta d"
    DsDataset* xls = Open(kDsFormatExcel, Fixture("small.xls"));
    ASSERT_NE(xls, nullptr);
    ReadTable old;
    ASSERT_EQ(ReadWholeTable(xls, "", 0, old), 0) << LibraryMessage();
    EXPECT_EQ(old.names, (std::vector<std::string>{"x", "n", "name"}));
    ExpectColumn(old.numbers[0], {1.5, -2.25, 1e10}, "x");
    ExpectColumn(old.numbers[1], {1, 2, 4}, "n");
    EXPECT_EQ(old.texts[2], (std::vector<std::string>{"alpha", "beta", "delta d"}));
    EXPECT_NE(ReadWholeTable(xls, "range='Sheet C'", 0, old), 0);
    DsCloseDataset(xls);
}

// One stray cell at IV65536 under three cells at the top of column A: as
// a whole sheet it would be a page of 16 million missing values, so it is
// refused with the used range, and read by the range the user gives.
//   /usr/bin/python3 -c "import xlrd; s = xlrd.open_workbook('sparse.xls').sheet_by_index(0);
//       print(s.nrows, s.ncols, s.col_values(0)[:3], s.cell_value(65535, 255))"
//     -> 65536 256 ['x', 1.5, 2.5] 9.0
TEST(DsReadTest, SheetOfAStrayFarCellIsReadByItsRange) {
    const std::string path = Fixture("sparse.xls");
    DsDataset* book = Open(kDsFormatExcel, path);
    ASSERT_NE(book, nullptr);
    ReadTable whole;
    EXPECT_EQ(ReadWholeTable(book, "", 0, whole), kDsReadFailed);
    EXPECT_EQ(LibraryMessage(), std::to_string(kDsReadFailed) + " The cells of Stray!$A$1:$IV$65536 in '" + path +
                                    "' are too few (4) to read as a table: give the range to read");
    ReadTable top;
    ASSERT_EQ(ReadWholeTable(book, "range=Stray!A1:A3", 0, top), 0) << LibraryMessage();
    EXPECT_EQ(top.names, (std::vector<std::string>{"x"}));
    ExpectColumn(top.numbers[0], {1.5, 2.5}, "x");
    DsClearError();
    DsCloseDataset(book);
}

// A workbook of the 1904 date system counts its serials from 1 January 1904.
//   /usr/bin/python3 -c "import openpyxl; w = openpyxl.load_workbook('dates1904.xlsx');
//       print(w.epoch, [c.value for c in w['Mac']['A']])"
//     -> 1904-01-01; day 2001-01-01 1999-12-31 2024-02-29
TEST(DsReadTest, ExcelWorkbookOfThe1904DateSystem) {
    DsDataset* book = Open(kDsFormatExcelXml, Fixture("dates1904.xlsx"));
    ASSERT_NE(book, nullptr);
    ReadTable table;
    ASSERT_EQ(ReadWholeTable(book, "range=Mac", 0, table), 0) << LibraryMessage();
    EXPECT_EQ(table.types[0], kDsTypeDate);
    ExpectColumn(table.numbers[0], {k2001, k1999, k2024}, "day");
    DsCloseDataset(book);
}

// Our own BIFF reader: what the number formats say (dates, a "[Red]"
// format that is no date, the 1904 date system), Booleans, texts beyond
// Latin-1 and a shared string that runs on in the next record.
TEST(DsReadTest, ExcelWorkbookFormats) {
    // /usr/bin/python3 -c "import xlrd; b = xlrd.open_workbook('formats.xls'); s = b.sheet_by_index(0);
    //     print(b.datemode, [[(c.ctype, c.value) for c in s.row(r)] for r in range(s.nrows)])"
    //   0; num 1.5 -2 1e10; day dates 2001-01-01 1999-12-31 2024-02-29; stamp dates 2024-02-29 12:00,
    //   1960-01-01 06:00, 2000-03-01; money numbers -1234.5 7 0.25; flag Booleans 1 0 1;
    //   text 'Grüße €' '日本' and 9,000 characters ending 'xж'. formats1904.xls: datemode 1, the
    //   same dates (xldate_as_tuple), serials 1,462 lower.
    constexpr double k2000March1 = 730179;  // as.numeric(as.Date("2000-03-01")) = 11017
    for (const char* name : {"formats.xls", "formats1904.xls"}) {
        DsDataset* book = Open(kDsFormatExcel, Fixture(name));
        ASSERT_NE(book, nullptr) << name;
        ReadTable table;
        ASSERT_EQ(ReadWholeTable(book, "range=Kinds", 0, table), 0) << LibraryMessage();
        ASSERT_EQ(table.names, (std::vector<std::string>{"num", "day", "stamp", "money", "flag", "text"})) << name;
        ExpectColumn(table.numbers[0], {1.5, -2, 1e10}, "num");
        EXPECT_EQ(table.types[1], kDsTypeDate) << name;
        ExpectColumn(table.numbers[1], {k2001, k1999, k2024}, "day");
        EXPECT_EQ(table.types[2], kDsTypeDate) << name;
        ExpectColumn(table.numbers[2], {k2024 + 0.5, k1960 + 0.25, k2000March1}, "stamp");
        EXPECT_EQ(table.types[3], kDsTypeNumber) << name;
        ExpectColumn(table.numbers[3], {-1234.5, 7, 0.25}, "money");
        ExpectColumn(table.numbers[4], {1, 0, 1}, "flag");
        ASSERT_EQ(table.texts[5].size(), 3u) << name;
        EXPECT_EQ(table.texts[5][0], "Grüße €") << name;
        EXPECT_EQ(table.texts[5][1], "日本") << name;
        // The long text whole, through a buffer that holds it.
        DsTable* sheet = nullptr;
        ASSERT_EQ(DsOpenTable(&sheet, book, "range=Kinds", 0, 0), 0);
        int more = 0;
        for (int r = 0; r < 3; ++r) ASSERT_EQ(DsReadRow(sheet, &more), 0);
        std::string text(20000, '\0');
        int status = 0, spare = 0;
        DsElementFormat format{kDsElemText, static_cast<int>(text.size())};
        ASSERT_EQ(DsReadElem(sheet, &status, 5, &format, text.data(), &spare), 0);
        text.resize(std::strlen(text.c_str()));
        EXPECT_EQ(text, std::string(8999, 'x') + "ж") << name;
        DsCloseTable(sheet);
        DsCloseDataset(book);
    }
}

// A workbook that made FreeXL read outside its memory (four bytes of
// small.xls changed, one of them the length of a ROW record, which then
// runs over the last row's cells into the bytes after the sheet): an error
// naming the file, not a crash, nor a sheet one row short without a word.
// (xlrd 1.2.0 gives up on the file with struct.error.)
TEST(DsReadTest, DamagedExcelWorkbookIsAReadError) {
    const std::string path = Fixture("damaged.xls");
    DsDataset* book = Open(kDsFormatExcel, path);
    ASSERT_NE(book, nullptr);
    ReadTable table;
    EXPECT_EQ(ReadWholeTable(book, "", 0, table), kDsReadFailed);
    EXPECT_EQ(LibraryMessage(), std::to_string(kDsReadFailed) + " Unable to read '" + path +
                                    "': its records end before their sheet does");
    DsClearError();
    DsCloseDataset(book);
}

// small.xlsx whose zip directory claims 826,693,422 bytes for the
// workbook's relations: the part is read by the bytes it holds, without
// taking the memory claimed (the size was allocated before) and without
// the XML parser's complaints on the terminal, and the sheets read as
// openpyxl reads them:
//   /usr/bin/python3 -c "import openpyxl; b = openpyxl.load_workbook('damaged.xlsx'); print(b.sheetnames,
//       [[c.value for c in r] for r in b['Data 1'].iter_rows()])"
//     -> ['Data 1', 'Second'], x 1.5 -2.25 None 1e10, n 1 2 3 4, name alpha beta None 'delta d'
TEST(DsReadTest, DamagedPartSizeTakesNoMemoryOfItsOwn) {
    struct rusage before, after;
    ::getrusage(RUSAGE_SELF, &before);
    ::testing::internal::CaptureStderr();
    DsDataset* book = Open(kDsFormatExcelXml, Fixture("damaged.xlsx"));
    ASSERT_NE(book, nullptr);
    ReadTable table;
    ASSERT_EQ(ReadWholeTable(book, "range='Data 1'", 0, table), 0) << LibraryMessage();
    DsCloseDataset(book);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ::getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024) << "kilobytes more at the peak";
    EXPECT_EQ(table.names, (std::vector<std::string>{"x", "n", "name", "day"}));
    ExpectColumn(table.numbers[0], {1.5, -2.25, NA, 1e10}, "x");
    EXPECT_EQ(table.texts[2], (std::vector<std::string>{"alpha", "beta", "", "delta d"}));
}

TEST(DsReadTest, HtmlTables) {
    // python3 html.parser over small.html (td/th data per tr):
    //    [[['a', 'b'], ['1', 'x'], ['2.5', 'y z']], [['k', 'v'], ['10', '20']]]
    DsDataset* page = Open(kDsFormatHtml, Fixture("small.html"));
    ASSERT_NE(page, nullptr);
    int count = 0;
    ASSERT_EQ(DsGetTableCount(page, &count), 0);
    EXPECT_EQ(count, 2);
    ReadTable first;
    ASSERT_EQ(ReadWholeTable(page, "", 0, first), 0) << LibraryMessage();
    EXPECT_EQ(first.names, (std::vector<std::string>{"a", "b"}));
    ExpectColumn(first.numbers[0], {1, 2.5}, "a");
    EXPECT_EQ(first.texts[1], (std::vector<std::string>{"x", "y z"}));
    ReadTable second;
    ASSERT_EQ(ReadWholeTable(page, "table=Table2, colhead=1", 0, second), 0) << LibraryMessage();
    EXPECT_EQ(second.names, (std::vector<std::string>{"k", "v"}));
    ExpectColumn(second.numbers[1], {20}, "v");
    ReadTable raw;
    ASSERT_EQ(ReadWholeTable(page, "table=Table2, colhead=0", 0, raw), 0);
    EXPECT_EQ(raw.texts[0], (std::vector<std::string>{"k", "10"}));
    DsCloseDataset(page);
}

TEST(DsReadTest, CommaSeparatedText) {
    // /usr/bin/python3 -c "import pandas as pd; print(pd.read_csv('small.csv', na_values=['NA'],
    //     keep_default_na=False))": x 1.5 -2.25 NaN 1e10; n 1 2 3 4; name alpha beta '' 'delta, d'
    DsDataset* file = Open(kDsFormatText, Fixture("small.csv"));
    ASSERT_NE(file, nullptr);
    ReadTable table;
    ASSERT_EQ(ReadWholeTable(file, "", 0, table), 0) << LibraryMessage();
    EXPECT_EQ(table.names, (std::vector<std::string>{"x", "n", "name"}));
    ExpectColumn(table.numbers[0], {1.5, -2.25, NA, 1e10}, "x");
    ExpectColumn(table.numbers[1], {1, 2, 3, 4}, "n");
    EXPECT_EQ(table.texts[2], (std::vector<std::string>{"alpha", "beta", "", "delta, d"}));
    // The settings the library found, in the option grammar.
    EXPECT_EQ(table.resolved,
              "ftype=ascii, rectype=crlf, fieldtype=delimited, delim=comma, colhead=1, namepos=first, eoltype=pad, "
              "badfield=NA");
    // Whole lines as single fields, empty lines kept.
    ReadTable lines;
    ASSERT_EQ(ReadWholeTable(file, "fieldtype=undivided, emptylines=keep, colhead=0", 0, lines), 0);
    ASSERT_EQ(lines.texts.size(), 1u);
    EXPECT_EQ(lines.texts[0][0], "x,n,name");
    EXPECT_EQ(lines.texts[0][4], "1e10,4,\"delta, d\"");
    // An explicit format is refused rather than read as delimited text,
    // which would give other columns than the format names.
    for (const char* format : {"fformat=\"(F3, F5)\"", "cformat=\"%g %g\"", "rformat=\"x 1-3\""}) {
        ReadTable cut;
        EXPECT_EQ(ReadWholeTable(file, format, 0, cut), kDsNotAvailable) << format;
        EXPECT_NE(LibraryMessage().find("explicit format"), std::string::npos) << LibraryMessage();
    }
    DsClearError();
    DsCloseDataset(file);
}

TEST(DsReadTest, FailuresCarryAMessage) {
    DsDataset* dataset = nullptr;
    EXPECT_EQ(DsOpenDataset(&dataset, kDsFormatStata, "/nonexistent/x.dta", 0, 0, "", "", "", 10, 30, nullptr),
              kDsCannotOpen);
    EXPECT_EQ(DsGetErrno(), kDsCannotOpen);
    EXPECT_NE(LibraryMessage().find("/nonexistent/x.dta"), std::string::npos);
    // A text file that is no Stata file.
    EXPECT_EQ(DsOpenDataset(&dataset, kDsFormatStata, Fixture("small.csv").c_str(), 0, 0, "", "", "", 10, 30, nullptr),
              kDsReadFailed);
    EXPECT_EQ(DsOpenDataset(&dataset, 9999, "x", 0, 0, "", "", "", 10, 30, nullptr), kDsNoSuchFormat);
    DsClearError();
    EXPECT_EQ(DsGetErrno(), 0);
}

TEST(DsReadTest, FormatTableAndNames) {
    int code = -1;
    struct Case {
        const char* path;
        int code;
    };
    const Case cases[] = {{"a/b.DTA", kDsFormatStata},   {"b.sav", kDsFormatSpss},        {"c.xpt", kDsFormatSasTransport},
                          {"d.xlsx", kDsFormatExcelXml}, {"e.xls", kDsFormatExcel},        {"f.htm", kDsFormatHtml},
                          {"g.csv", kDsFormatText},      {"h.dat", kDsFormatDat},          {"DSN=prices", kDsFormatOdbc},
                          {"i.wf1", -1},                 {"dir.dta/file", -1}};
    for (const Case& c : cases) {
        DsFormatFromFilename(&code, c.path);
        EXPECT_EQ(code, c.code) << c.path;
    }
    const DsFormatAttr* dat = DsGetFormatAttr(kDsFormatDat);
    ASSERT_NE(dat, nullptr);
    EXPECT_STREQ(dat->name, "dat");
    EXPECT_TRUE(dat->flags & kDsFileOnDisk);
    // The flags word at byte 32 of the attribute record.
    const DsFormatAttr* odbc = DsGetFormatAttr(kDsFormatOdbc);
    uint32_t flags = 0;
    std::memcpy(&flags, reinterpret_cast<const char*>(odbc) + 32, sizeof flags);
    EXPECT_EQ(flags & ((1u << 11) | (1u << 12) | 1u), (1u << 11) | (1u << 12));
    EXPECT_EQ(DsGetFormatAttr(12345), nullptr);
    char quoted[32];
    EXPECT_EQ(DsMakeQuotedIdentifier(nullptr, quoted, sizeof quoted, "odd\"name"), 0);
    EXPECT_STREQ(quoted, "\"odd\"\"name\"");
    EXPECT_EQ(DsBuildSqlQuery(nullptr, nullptr, 0), kDsNotAvailable);
}

}  // namespace

namespace {

TEST(DsFetchTest, CopiesAUrlsFileToANewLocalPath) {
    char pattern[] = "/tmp/ostrel-fetch-XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    const std::string local = folder + "/copy.csv";
    ASSERT_EQ(DsFetchUrl(local.c_str(), ("file://" + Fixture("small.csv")).c_str()), 0) << LibraryMessage();
    DsDataset* dataset = Open(kDsFormatText, local);
    ASSERT_NE(dataset, nullptr);
    ReadTable table;
    ASSERT_EQ(ReadWholeTable(dataset, "", 0, table), 0) << LibraryMessage();
    ExpectColumn(table.numbers[1], {1, 2, 3, 4}, "n");
    DsCloseDataset(dataset);
    // An existing file is never written over.
    EXPECT_EQ(DsFetchUrl(local.c_str(), ("file://" + Fixture("small.csv")).c_str()), kDsDatasetExists);
    EXPECT_EQ(DsFetchUrl(local.c_str(), ""), kDsBadArgument);
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

constexpr double kDay2001 = 730485, kDay1999 = 730118;

TEST(DsReadTest, SpssAndSasTransportFiles) {
    // Rscript -e 'library(foreign); d <- read.spss("labelled.sav", to.data.frame = TRUE,
    //     use.value.labels = FALSE)': X 1.50 NA -2.25; GRADE 1 2 1; NAME alpha "" "delta d";
    //     DAY 13197686400 NA 13165977600 (seconds from 14 October 1582: 2001-01-01, 1999-12-31);
    //     variable.labels X "The x values", NAME "Names"; GRADE value.labels high 2, low 1.
    DsDataset* spss = Open(kDsFormatSpss, Fixture("labelled.sav"));
    ASSERT_NE(spss, nullptr);
    ReadTable table;
    ASSERT_EQ(ReadWholeTable(spss, "", 0, table), 0) << LibraryMessage();
    EXPECT_EQ(table.names, (std::vector<std::string>{"X", "GRADE", "NAME", "DAY"}));
    EXPECT_EQ(table.labels[0], "The x values");
    ExpectColumn(table.numbers[0], {1.5, NA, -2.25}, "X");
    ExpectColumn(table.numbers[1], {1, 2, 1}, "GRADE");
    EXPECT_EQ(table.texts[2], (std::vector<std::string>{"alpha", "", "delta d"}));
    ExpectColumn(table.numbers[3], {kDay2001, NA, kDay1999}, "DAY");
    ReadTable map;
    ASSERT_EQ(ReadWholeTable(spss, table.maps[1].c_str(), 1, map), 0) << LibraryMessage();
    ExpectColumn(map.numbers[0], {1, 2}, "values");
    EXPECT_EQ(map.texts[1], (std::vector<std::string>{"low", "high"}));
    DsCloseDataset(spss);

    // /usr/bin/python3 -c "import pandas as pd; print(pd.read_sas('transport.xpt', format='xport'))"
    //     X 1.5 NaN -2.25; GRADE 1 2 1; NAME b'alpha' b'' b'delta d'; DAY 14976 NaN 14609 (days from 1960)
    DsDataset* sas = Open(kDsFormatSasTransport, Fixture("transport.xpt"));
    ASSERT_NE(sas, nullptr);
    ReadTable transport;
    ASSERT_EQ(ReadWholeTable(sas, "", 0, transport), 0) << LibraryMessage();
    ExpectColumn(transport.numbers[0], {1.5, NA, -2.25}, "X");
    ExpectColumn(transport.numbers[1], {1, 2, 1}, "GRADE");
    EXPECT_EQ(transport.texts[2], (std::vector<std::string>{"alpha", "", "delta d"}));
    ExpectColumn(transport.numbers[3], {715509 + 14976.0, NA, 715509 + 14609.0}, "DAY");
    DsCloseDataset(sas);
}

TEST(DsLibraryTest, NumberFormatsAndTableUpkeep) {
    struct Case {
        std::vector<double> values;
        int decimals;
    };
    const Case cases[] = {{{1, 2, 300}, 0}, {{1.5, -2.25, 3}, 2}, {{NA, 0.125}, 3}, {{}, 0}};
    for (const Case& c : cases) {
        double sums[4] = {0, 0, 0, 0};
        for (double x : c.values) DsAnalyzeDouble(sums, x);
        DsVarFormat format{};
        DsTable* none = nullptr;
        EXPECT_EQ(DsSelectNumberFormat(none, sums, &format), kDsBadArgument);
        char pattern[] = "/tmp/ostrel-dsfmt-XXXXXX";
        const std::string path = std::string(::mkdtemp(pattern)) + "/t.csv";
        DsDataset* dataset = nullptr;
        ASSERT_EQ(DsOpenDataset(&dataset, kDsFormatText, path.c_str(), 1, 1, "", "", "", 10, 30, nullptr), 0);
        int code = 0;
        DsGetDatasetFormat(dataset, &code);
        EXPECT_EQ(code, kDsFormatText);
        DsTable* table = nullptr;
        ASSERT_EQ(DsOpenTable(&table, dataset, "", 0, 1), 0);
        ASSERT_EQ(DsSelectNumberFormat(table, sums, &format), 0);
        EXPECT_EQ(format.type, kDsElemNumber);
        EXPECT_EQ(format.decimals, c.decimals);
        DsCloseTable(table);
        EXPECT_EQ(DsDeleteTable(dataset, "nosuch", 0), kDsNoSuchTable);
        EXPECT_EQ(DsCloseDataset(dataset), 0);
        EXPECT_EQ(DsDeleteDataset(kDsFormatText, path.c_str(), "", "", ""), 0);
        EXPECT_NE(DsDeleteDataset(kDsFormatText, path.c_str(), "", "", ""), 0);
        std::filesystem::remove_all(path.substr(0, path.rfind('/')));
    }
}

}  // namespace
