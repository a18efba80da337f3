// Tables written through the dataset library as dta, sav, xpt, xlsx and
// text, read back through it; the same files were read by the peers
// (commands beside the values) with the values and labels below.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "import/dset/dset.h"
#include "tests/import/dset/dset_test_support.h"

namespace {

constexpr double k2001 = 730485;  // 2001-01-01
constexpr double k1999 = 730118;  // 1999-12-31

// The folder of the written files: DSET_WRITE_DIR when set (to keep them
// for the peers), else a fresh temporary folder removed at the end.
class DsWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* keep = std::getenv("DSET_WRITE_DIR")) {
            folder_ = keep;
            keep_ = true;
        } else {
            char pattern[] = "/tmp/ostrel-dset-XXXXXX";
            folder_ = ::mkdtemp(pattern);
        }
    }
    void TearDown() override {
        if (!keep_) std::filesystem::remove_all(folder_);
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    // x: 1.5, NA, -2.25; grade: 1, 2, 1 with the map "gradel" (1 low, 2 high);
    // name: alpha, "", "delta d"; day: 2001-01-01, NA, 1999-12-31.
    int WriteSample(int code, const std::string& path, bool withMap) {
        DsDataset* dataset = nullptr;
        if (int status = DsOpenDataset(&dataset, code, path.c_str(), 3, 1, "", "", "", 10, 30, nullptr)) return status;
        DsTable* table = nullptr;
        if (withMap) {
            EXPECT_EQ(DsOpenTable(&table, dataset, "gradel", 1, 1), 0) << LibraryMessage();
            DsSetVarCount(table, 2);
            DsVarFormat number{kDsElemNumber, 0, 0, {}}, text{kDsElemText, 8, -1, {}};
            DsSetVar(table, 0, "value", "", "", &number);
            DsSetVar(table, 1, "label", "", "", &text);
            DsCommitHeader(table);
            const double values[] = {1, 2};
            const char* labels[] = {"low", "high"};
            for (int r = 0; r < 2; ++r) {
                int status = 0;
                DsElementFormat numberFormat{kDsElemNumber, 8}, textFormat{kDsElemText, 8};
                DsWriteElem(table, &status, 0, &numberFormat, &values[r], 0);
                DsWriteElem(table, &status, 1, &textFormat, labels[r], 0);
                DsWriteRow(table);
            }
            DsCloseTable(table);
        }
        EXPECT_EQ(DsOpenTable(&table, dataset, "sample", 0, 1), 0) << LibraryMessage();
        DsSetVarCount(table, 4);
        DsVarFormat number{kDsElemNumber, 0, -1, {}}, text{kDsElemText, 8, -1, {}}, date{kDsElemDate, 0, -1, {}};
        DsSetVar(table, 0, "X", "The x values", "", &number);
        DsSetVar(table, 1, "GRADE", "", withMap ? "gradel" : "", &number);
        DsSetVar(table, 2, "NAME", "Names", "", &text);
        DsSetVar(table, 3, "DAY", "", "", &date);
        DsCommitHeader(table);
        const double x[] = {1.5, NA, -2.25}, grade[] = {1, 2, 1}, day[] = {k2001, NA, k1999};
        const char* names[] = {"alpha", "", "delta d"};
        for (int r = 0; r < 3; ++r) {
            int status = 0;
            DsElementFormat numberFormat{kDsElemNumber, 8}, textFormat{kDsElemText, 8}, dateFormat{kDsElemDate, 8};
            DsWriteElem(table, &status, 0, &numberFormat, &x[r], IsMissing(x[r]) ? kDsMissingValue : 0);
            DsWriteElem(table, &status, 1, &numberFormat, &grade[r], 0);
            DsWriteElem(table, &status, 2, &textFormat, names[r], 0);
            DsWriteElem(table, &status, 3, &dateFormat, &day[r], IsMissing(day[r]) ? kDsMissingValue : 0);
            DsWriteRow(table);
        }
        DsCloseTable(table);
        return DsCloseDataset(dataset);
    }

    void ExpectSample(int code, const std::string& path, bool withMap, bool labels) {
        DsDataset* dataset = nullptr;
        ASSERT_EQ(DsOpenDataset(&dataset, code, path.c_str(), 0, 0, "", "", "", 10, 30, nullptr), 0)
            << LibraryMessage();
        ReadTable table;
        ASSERT_EQ(ReadWholeTable(dataset, code == kDsFormatExcelXml ? "colhead=1" : "", 0, table), 0)
            << LibraryMessage();
        ASSERT_EQ(table.names.size(), 4u) << path;
        ExpectColumn(table.numbers[0], {1.5, NA, -2.25}, path + " X");
        ExpectColumn(table.numbers[1], {1, 2, 1}, path + " GRADE");
        EXPECT_EQ(table.texts[2], (std::vector<std::string>{"alpha", "", "delta d"})) << path;
        EXPECT_EQ(table.types[3], kDsTypeDate) << path;
        ExpectColumn(table.numbers[3], {k2001, NA, k1999}, path + " DAY");
        if (labels) {
            EXPECT_EQ(table.labels[0], "The x values") << path;
            EXPECT_EQ(table.labels[2], "Names") << path;
        }
        if (withMap) {
            // SPSS files keep no names of label sets: the reader names them.
            if (code != kDsFormatSpss) {
                EXPECT_EQ(table.maps[1], "gradel") << path;
            }
            ReadTable map;
            ASSERT_EQ(ReadWholeTable(dataset, table.maps[1].c_str(), 1, map), 0) << LibraryMessage();
            ExpectColumn(map.numbers[0], {1, 2}, path + " map");
            EXPECT_EQ(map.texts[1], (std::vector<std::string>{"low", "high"}));
        }
        DsCloseDataset(dataset);
    }

    std::string folder_;
    bool keep_ = false;
};

// /usr/bin/python3 -c "import pandas as pd; r = pd.io.stata.StataReader('sample.dta');
//     print(pd.read_stata('sample.dta', convert_categoricals=False)); print(r.value_labels(), r.variable_labels())"
//   X 1.5 NaN -2.25; GRADE 1 2 1; NAME alpha '' 'delta d'; DAY 2001-01-01 NaT 1999-12-31;
//   {'gradel': {1: 'low', 2: 'high'}}; X 'The x values', NAME 'Names'.
// gretlcli -b: open sample.dta; print --byobs gives X 1.50, NA, -2.25; GRADE 1 2 1; NAME alpha, "",
// delta d; DAY 14976, NA, 14609 (days from 1960).
TEST_F(DsWriteTest, StataFile) {
    ASSERT_EQ(WriteSample(kDsFormatStata, Path("sample.dta"), true), 0) << LibraryMessage();
    ExpectSample(kDsFormatStata, Path("sample.dta"), true, true);
}

// Rscript -e 'library(foreign); d <- read.spss("sample.sav", to.data.frame = TRUE, use.value.labels = FALSE);
//     print(d); print(attr(d, "variable.labels"));
//     print(attr(read.spss("sample.sav", use.value.labels = FALSE)$GRADE, "value.labels"))'
//   X 1.50 NA -2.25; GRADE 1 2 1; NAME "alpha" "" "delta d"; DAY 13197686400 NA 13165977600
//   (seconds from 14 October 1582); labels X "The x values", NAME "Names"; value.labels high 2, low 1.
TEST_F(DsWriteTest, SpssFile) {
    ASSERT_EQ(WriteSample(kDsFormatSpss, Path("sample.sav"), true), 0) << LibraryMessage();
    ExpectSample(kDsFormatSpss, Path("sample.sav"), true, true);
}

// /usr/bin/python3 -c "import pandas as pd; print(pd.read_sas('sample.xpt', format='xport'))"
//   X 1.5 NaN -2.25; GRADE 1 2 1; NAME b'alpha' b'' b'delta d'; DAY 14976 NaN 14609 (days from 1960).
TEST_F(DsWriteTest, SasTransportFile) {
    ASSERT_EQ(WriteSample(kDsFormatSasTransport, Path("sample.xpt"), false), 0) << LibraryMessage();
    ExpectSample(kDsFormatSasTransport, Path("sample.xpt"), false, true);
}

// Rscript -e 'library(readxl); print(as.data.frame(read_excel("sample.xlsx")))'
//   X 1.50 NA -2.25; GRADE 1 2 1; NAME alpha NA "delta d"; DAY 2001-01-01 NA 1999-12-31
TEST_F(DsWriteTest, ExcelXmlFile) {
    ASSERT_EQ(WriteSample(kDsFormatExcelXml, Path("sample.xlsx"), false), 0) << LibraryMessage();
    ExpectSample(kDsFormatExcelXml, Path("sample.xlsx"), false, false);
}

TEST_F(DsWriteTest, RefusesWhatCannotBeWritten) {
    DsDataset* dataset = nullptr;
    EXPECT_EQ(DsOpenDataset(&dataset, kDsFormatExcel, Path("a.xls").c_str(), 1, 1, "", "", "", 10, 30, nullptr),
              kDsNotWritable);
    EXPECT_NE(LibraryMessage().find("not writable"), std::string::npos);
    ASSERT_EQ(WriteSample(kDsFormatStata, Path("twice.dta"), false), 0);
    // Create refuses an existing dataset; replace writes over it.
    EXPECT_EQ(DsOpenDataset(&dataset, kDsFormatStata, Path("twice.dta").c_str(), 1, 1, "", "", "", 10, 30, nullptr),
              kDsDatasetExists);
    EXPECT_EQ(DsGetErrno(), 106);
    // A name Stata refuses fails the write and leaves the old file.
    ASSERT_EQ(DsOpenDataset(&dataset, kDsFormatStata, Path("twice.dta").c_str(), 3, 1, "", "", "", 10, 30, nullptr), 0);
    DsTable* table = nullptr;
    ASSERT_EQ(DsOpenTable(&table, dataset, "", 0, 1), 0);
    DsSetVarCount(table, 1);
    DsVarFormat number{kDsElemNumber, 0, -1, {}};
    DsSetVar(table, 0, "1 bad name", "", "", &number);
    DsCommitHeader(table);
    DsCloseTable(table);
    EXPECT_EQ(DsCloseDataset(dataset), kDsWriteFailed);
    ExpectSample(kDsFormatStata, Path("twice.dta"), false, true);
    // Adding to a Stata file keeps its data; a second data table is refused.
    ASSERT_EQ(DsOpenDataset(&dataset, kDsFormatStata, Path("twice.dta").c_str(), 2, 1, "", "", "", 10, 30, nullptr), 0);
    EXPECT_EQ(DsOpenTable(&table, dataset, "other", 0, 1), kDsTableExists);
    EXPECT_EQ(DsCloseDataset(dataset), 0);
    ExpectSample(kDsFormatStata, Path("twice.dta"), false, true);
    // An existing workbook is not written over with only the added sheets.
    ASSERT_EQ(WriteSample(kDsFormatExcelXml, Path("book.xlsx"), false), 0);
    EXPECT_EQ(DsOpenDataset(&dataset, kDsFormatExcelXml, Path("book.xlsx").c_str(), 2, 1, "", "", "", 10, 30, nullptr),
              kDsNotAvailable);
    ExpectSample(kDsFormatExcelXml, Path("book.xlsx"), false, false);
}

// A file the library wrote with the first byte of its first variable's
// name set to 0, as a damaged copy would have it: the read fails with the
// file and the reason, for each of ReadStat's formats (a crash before).
TEST_F(DsWriteTest, DamagedVariableNameIsAReadErrorNamingTheFile) {
    struct Case {
        int code;
        const char* name;
        // Where the first variable's name starts in the written file.
        size_t (*nameAt)(const std::string& bytes);
    };
    const Case cases[] = {
        // dta 118: the names follow their tag.
        {kDsFormatStata, "damaged.dta", [](const std::string& b) { return b.find("<varnames>") + 10; }},
        // sav: the 176-byte header, then the first variable record: six
        // 4-byte fields before its 8-byte name.
        {kDsFormatSpss, "damaged.sav", [](const std::string&) { return size_t{176 + 24}; }},
        // xpt: the 80-byte record after the NAMESTR header holds the first
        // 140-byte descriptor, whose name starts at its byte 8.
        {kDsFormatSasTransport, "damaged.xpt",
         [](const std::string& b) { return (b.find("NAMESTR HEADER RECORD") / 80 + 1) * 80 + 8; }},
    };
    for (const Case& c : cases) {
        const std::string path = Path(c.name);
        ASSERT_EQ(WriteSample(c.code, path, false), 0) << LibraryMessage();
        std::string bytes;
        {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const size_t at = c.nameAt(bytes);
        ASSERT_LT(at, bytes.size()) << c.name;
        ASSERT_EQ(bytes[at], 'X') << c.name;
        bytes[at] = 0;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        DsDataset* dataset = nullptr;
        EXPECT_EQ(DsOpenDataset(&dataset, c.code, path.c_str(), 0, 0, "", "", "", 10, 30, nullptr), kDsReadFailed)
            << c.name;
        EXPECT_EQ(LibraryMessage(), std::to_string(kDsReadFailed) + " Unable to read '" + path +
                                        "': variable 1 has no name")
            << c.name;
        DsClearError();
    }
}

}  // namespace

namespace {

// A Stata file of many rows is read in two halves at once; every row must
// come back in its place, across the seam too.
TEST_F(DsWriteTest, LongStataFileReadsEveryRowInPlace) {
    constexpr int kRows = 250001;
    const std::string path = Path("long.dta");
    DsDataset* dataset = nullptr;
    ASSERT_EQ(DsOpenDataset(&dataset, kDsFormatStata, path.c_str(), 3, 1, "", "", "", 10, 30, nullptr), 0);
    DsTable* table = nullptr;
    // A map on the text-free column: its labels stand behind all the rows.
    ASSERT_EQ(DsOpenTable(&table, dataset, "half", 1, 1), 0);
    DsSetVarCount(table, 2);
    DsVarFormat mapValue{kDsElemNumber, 0, 0, {}}, mapLabel{kDsElemText, 8, -1, {}};
    DsSetVar(table, 0, "value", "", "", &mapValue);
    DsSetVar(table, 1, "label", "", "", &mapLabel);
    DsCommitHeader(table);
    {
        const double one = 1;
        int status = 0;
        DsElementFormat numberFormat{kDsElemNumber, 8}, textFormat{kDsElemText, 8};
        DsWriteElem(table, &status, 0, &numberFormat, &one, 0);
        DsWriteElem(table, &status, 1, &textFormat, "one", 0);
        DsWriteRow(table);
    }
    DsCloseTable(table);
    ASSERT_EQ(DsOpenTable(&table, dataset, "long", 0, 1), 0);
    DsSetVarCount(table, 3);
    DsVarFormat number{kDsElemNumber, 0, -1, {}}, text{kDsElemText, 8, -1, {}};
    DsSetVar(table, 0, "r", "", "", &number);
    DsSetVar(table, 1, "t", "", "", &text);
    DsSetVar(table, 2, "h", "", "half", &number);
    DsCommitHeader(table);
    DsElementFormat numberFormat{kDsElemNumber, 8}, textFormat{kDsElemText, 16};
    for (int r = 0; r < kRows; ++r) {
        const double x = r % 1000 == 7 ? NA : r * 0.5;
        const std::string word = "w" + std::to_string(r % 97);
        int status = 0;
        DsWriteElem(table, &status, 0, &numberFormat, &x, IsMissing(x) ? kDsMissingValue : 0);
        DsWriteElem(table, &status, 1, &textFormat, word.c_str(), 0);
        const double h = r % 2;
        DsWriteElem(table, &status, 2, &numberFormat, &h, 0);
        DsWriteRow(table);
    }
    DsCloseTable(table);
    ASSERT_EQ(DsCloseDataset(dataset), 0) << LibraryMessage();

    ASSERT_EQ(DsOpenDataset(&dataset, kDsFormatStata, path.c_str(), 0, 0, "", "", "", 10, 30, nullptr), 0);
    ReadTable back;
    ASSERT_EQ(ReadWholeTable(dataset, "", 0, back), 0) << LibraryMessage();
    EXPECT_EQ(back.maps[2], "half");
    ReadTable map;
    ASSERT_EQ(ReadWholeTable(dataset, "half", 1, map), 0) << LibraryMessage();
    EXPECT_EQ(map.texts[1], (std::vector<std::string>{"one"}));
    DsCloseDataset(dataset);
    ASSERT_EQ(back.rows, kRows);
    ASSERT_EQ(back.numbers[0].size(), static_cast<size_t>(kRows));
    int wrong = 0;
    for (int r = 0; r < kRows; ++r) {
        const double x = back.numbers[0][r];
        const bool missing = r % 1000 == 7;
        if (missing != IsMissing(x) || (!missing && x != r * 0.5)) ++wrong;
        if (back.texts[1][r] != "w" + std::to_string(r % 97)) ++wrong;
        if (back.numbers[2][r] != r % 2) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
