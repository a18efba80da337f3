// Excel files: RK values and date serials, BIFF worksheet streams made by
// hand, the BIFF2 writer, and the workbook fixture read by sheet name.
#include <cstdio>
#include <filesystem>

#include "data/dates/date_calendar.h"
#include "import/excel_file.h"
#include "import_fixture.h"
#include "record_bytes.h"
#include "support/build_paths.h"

namespace {

class ExcelTest : public ImportTest {
protected:
    static std::string Fixture(const char* name) {
        return CheckoutPath("tests/import/data/") + name;
    }
};

TEST(DecodeRkValue, IntegersAndDoubleHalves) {
    // Expected: /usr/bin/python3 -c 'import struct; from xlrd.sheet import unpack_RK; print(unpack_RK(struct.pack("<I", W)))'
    // (xlrd 1.2.0) for each word W.
    struct Case {
        uint32_t word;
        double value;
    };
    const Case cases[] = {{22, 5.0}, {23, 0.05}, {0x3FF00000u, 1.0}, {0xFFFFFFF6u, -3.0}};
    for (const Case& c : cases) EXPECT_EQ(DecodeRkValue(c.word), c.value) << c.word;
}

TEST(ExcelDateSerial, FirstAndLastDays) {
    // Expected: /usr/bin/python3 -c 'import datetime as d; print((d.date(Y,M,D) - d.date(1899,12,30)).days)'
    // for each day (the 1900 date system's serial from 1 March 1900 on).
    struct Case {
        int frequency;
        int parts[3];
        bool lastDay;
        double serial;
    };
    const Case cases[] = {
        {kFrequencyAnnual, {2000, 1, 1}, false, 36526},     // 2000-01-01
        {kFrequencyAnnual, {2000, 1, 1}, true, 36891},      // 2000-12-31
        {kFrequencyQuarterly, {1999, 4, 1}, false, 36434},  // 1999-10-01
        {kFrequencyQuarterly, {1999, 4, 1}, true, 36525},   // 1999-12-31
        {kFrequencyMonthly, {2000, 2, 1}, true, 36585},     // 2000-02-29
        {kFrequencyDaily7, {1900, 3, 1}, false, 61},        // 1900-03-01
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExcelDateSerial(c.frequency, c.parts, c.lastDay), c.serial) << c.parts[0] << "/" << c.parts[1];
    const int parts[3] = {1, 1, 1};
    ClearError();
    EXPECT_TRUE(IsMissing(ExcelDateSerial(kFrequencyUndated, parts, false)));
    EXPECT_EQ(ErrorCode(), kErrorInvalidFrequency);
    ClearError();
}

// A plain BIFF8 worksheet stream: RK 22 and 23, a MULRK of three values
// from column B, a formula whose cached result is a string, a chart
// substream that is skipped whole.
TEST_F(ExcelTest, WorksheetStreamRecords) {
    RecordBytes file;
    file.Record(0x0809, RecordBytes().U16(0x0600).U16(0x0010).U32(0).U32(0));
    file.Record(0x027E, RecordBytes().U16(1).U16(1).U16(0).U32(22));
    file.Record(0x027E, RecordBytes().U16(1).U16(2).U16(0).U32(23));
    file.Record(0x00BD, RecordBytes().U16(2).U16(1).U16(0).U32(0x3FF00000u).U16(0).U32(0xFFFFFFF6u).U16(0).U32(22).U16(3));
    file.Record(0x0006, RecordBytes().U16(3).U16(1).U16(0).Raw({0, 0, 0, 0, 0, 0, 0xFF, 0xFF}).U16(0).U32(0).U16(0));
    file.Record(0x0203, RecordBytes().U16(3).U16(2).U16(0).F64(-0.125));
    file.Record(0x0809, RecordBytes().U16(0x0600).U16(0x0020).U32(0).U32(0));
    file.Record(0x0203, RecordBytes().U16(3).U16(3).U16(0).F64(99));
    file.Record(0x000A, RecordBytes());
    file.Record(0x000A, RecordBytes());
    const std::string path = Write("plain.xls", file.Bytes());
    ASSERT_EQ(Run("WFCREATE U 3"), 0);
    ASSERT_EQ(Run("READ(nonames) \"" + path + "\" a b e"), 0) << message;
    ExpectValues(Values("A"), {5, 1, NA}, "a");
    ExpectValues(Values("B"), {0.05, -3, -0.125}, "b");
    ExpectValues(Values("E"), {NA, 5, NA}, "e");
    // By series (F): the same MULRK fills three observations of one series.
    ASSERT_EQ(Run("READ(f, nonames) \"" + path + "\" r1 r2"), 0) << message;
    ExpectValues(Values("R2"), {1, -3, 5}, "r2");
}

TEST_F(ExcelTest, WorksheetStreamErrors) {
    ASSERT_EQ(Run("WFCREATE U 2"), 0);
    RecordBytes sst;
    sst.Record(0x0809, RecordBytes().U16(0x0600).U16(0x0010).U32(0).U32(0));
    sst.Record(0x00FD, RecordBytes().U16(1).U16(1).U16(0).U32(0));
    EXPECT_EQ(Run("READ(nonames) \"" + Write("sst.xls", sst.Bytes()) + "\" a"), kErrorExcelCellType);
    RecordBytes cut;
    cut.Record(0x0809, RecordBytes().U16(0x0600).U16(0x0010).U32(0).U32(0));
    cut.Record(0x027E, RecordBytes().U16(1).U16(1).U16(0).U32(22));
    EXPECT_EQ(Run("READ(nonames) \"" + Write("cut.xls", cut.Bytes()) + "\" a"), kErrorUnexpectedEnd);
}

// The BIFF2 writer: 3 observations and 2 series by observation from B2
// with names and dates declare DIMENSIONS 0, 4, 0, 3; the first-day form
// writes 2000 as 36526 and the last-day form as 36891 (xlrd reads them:
// /usr/bin/python3 -c 'import xlrd; s=xlrd.open_workbook("first.xls").sheet_by_index(0); print(s.col_values(0), s.col_values(1), s.col_values(2))'
// gives ['OBS', 36526.0, 36892.0, 37257.0] ['X', 1.0, 2.5, ''] ['Y', -1.0, 0.0, 1e-05]).
TEST_F(ExcelTest, Biff2WrittenAndReadBack) {
    ASSERT_EQ(Run("WFCREATE A 2000 2002"), 0);
    ASSERT_EQ(Run("SERIES X = NA"), 0);
    ASSERT_EQ(Run("SERIES Y = NA"), 0);
    const double x[3] = {1, 2.5, NA}, y[3] = {-1, 0, 1e-5};
    for (int k = 0; k < 3; ++k) {
        Series("X")->SetValue(k, x[k]);
        Series("Y")->SetValue(k, y[k]);
    }
    ASSERT_EQ(Run("WRITE(dates=first) \"" + PathOf("first.xls") + "\" x y"), 0) << message;
    const std::string bytes = Read("first.xls");
    ASSERT_GE(bytes.size(), 20u);
    EXPECT_EQ(Word16(bytes, 0), 0x0009);
    EXPECT_EQ(Word16(bytes, 8), 0x0000);
    EXPECT_EQ(Word16(bytes, 12), 0);
    EXPECT_EQ(Word16(bytes, 14), 4);
    EXPECT_EQ(Word16(bytes, 16), 0);
    EXPECT_EQ(Word16(bytes, 18), 3);
    ASSERT_EQ(Run("WRITE(dates=last) \"" + PathOf("last.xls") + "\" x"), 0) << message;
    ASSERT_EQ(Run("READ(cell=a2, nonames) \"" + PathOf("first.xls") + "\" d1"), 0) << message;
    ASSERT_EQ(Run("READ(cell=a2, nonames) \"" + PathOf("last.xls") + "\" d2"), 0) << message;
    EXPECT_EQ(Values("D1")[0], 36526);
    EXPECT_EQ(Values("D2")[0], 36891);
    ASSERT_EQ(Run("READ \"" + PathOf("first.xls") + "\" 2"), 0) << message;
    ExpectValues(Values("X"), {1, 2.5, NA}, "x");
    ExpectValues(Values("Y"), {-1, 0, 1e-5}, "y");
}

// A sample that starts late and leaves an observation out is written from
// the start cell, one row per included observation, under the header:
// /usr/bin/python3 -c 'import xlrd; s=xlrd.open_workbook("part.xls").sheet_by_index(0); print(s.nrows, s.col_values(0), s.col_values(1))'
// gives 3 ['OBS', '2001', '2003'] ['X', 2.0, 4.0].
TEST_F(ExcelTest, SampleRowsWithoutGaps) {
    ASSERT_EQ(Run("WFCREATE A 2000 2003"), 0);
    ASSERT_EQ(Run("SERIES X = @TREND + 1"), 0);
    ASSERT_EQ(Run("SMPL 2001 2003 IF X <> 3"), 0);
    ASSERT_EQ(Run("WRITE \"" + PathOf("part.xls") + "\" x"), 0) << message;
    EXPECT_EQ(Word16(Read("part.xls"), 14), 3);  // DIMENSIONS: rows 0 to 2
    ASSERT_EQ(Run("SMPL @ALL"), 0);
    ASSERT_EQ(Run("READ(cell=b2, nonames) \"" + PathOf("part.xls") + "\" z"), 0) << message;
    ExpectValues(Values("Z"), {2, 4, NA, NA}, "z");
}

// A block whose last row + 1 does not fit DIMENSIONS' 16 bits is refused
// before anything is written.
TEST_F(ExcelTest, Biff2RowLimit) {
    ASSERT_EQ(Run("WFCREATE U 65536"), 0);
    ASSERT_EQ(Run("SERIES X = 1"), 0);
    EXPECT_EQ(Run("WRITE(nonames, nodates, cell=a1) \"" + PathOf("big.xls") + "\" x"), kErrorSpreadsheetTooLarge);
    EXPECT_NE(message.find("(65536 > 65535 rows)"), std::string::npos) << message;
    EXPECT_TRUE(Read("big.xls").empty());
    ASSERT_EQ(Run("WFCREATE U 65535"), 0);
    ASSERT_EQ(Run("SERIES X = 1"), 0);
    ASSERT_EQ(Run("WRITE(nonames, nodates, cell=a1) \"" + PathOf("fits.xls") + "\" x"), 0) << message;
    EXPECT_EQ(Word16(Read("fits.xls"), 14), 65535);
}

// The workbook made by tests/import/data/make_workbook.py.
// Expected: Rscript -e 'library(readxl); print(as.data.frame(read_excel("workbook.xls", sheet="Data")), digits=17)'
// (readxl 1.4.2) gives X 1 2 3, Y -7 300000 5, Z 3.0000000000000004e-01
// 9.9999999999999995e-08 -2.75 and S "Grüße" "€uro and Ωmega" "plain";
// read_excel(..., sheet="Sheet2", col_names=FALSE) gives 42.
TEST_F(ExcelTest, WorkbookSheetsByName) {
    ASSERT_EQ(Run("WFCREATE U 3"), 0);
    const std::string path = Fixture("workbook.xls");
    ASSERT_EQ(Run("READ \"" + path + "\" 3"), 0) << message;
    ExpectValues(Values("X"), {1, 2, 3}, "x");
    ExpectValues(Values("Y"), {-7, 300000, 5}, "y");
    ExpectValues(Values("Z"), {0.30000000000000004, 9.9999999999999995e-08, -2.75}, "z");
    ASSERT_EQ(Run("READ(cell=e2) \"" + path + "\" s $"), 0) << message;
    // Windows-1252: u-umlaut and sharp s as they are, the euro sign 0x80;
    // a text stored wide marks the omega, which the code page lacks.
    EXPECT_EQ(Texts("S"), (std::vector<std::string>{"Gr\xFC\xDF" "e", "\x80uro and _mega", "plain"}));
    ASSERT_EQ(Run("READ(s=sheet2) \"" + path + "\" v"), 0) << message;
    EXPECT_EQ(Values("V")[0], 42);
    EXPECT_EQ(Run("READ(s=nosuch) \"" + path + "\" w"), kErrorNoSuchSheet);
    EXPECT_NE(message.find("nosuch"), std::string::npos) << message;
}

// The Filler sheet's 400 texts fill a shared string table that goes on in
// CONTINUE records. Expected: Rscript -e 'library(readxl); d <- read_excel(
// "workbook.xls", sheet="Filler", col_names=FALSE); all(d[[1]] ==
// sprintf("filler text number %04d \u00fc", 0:399))' gives TRUE.
TEST_F(ExcelTest, SharedStringsAcrossContinueRecords) {
    ASSERT_EQ(Run("WFCREATE U 400"), 0);
    ASSERT_EQ(Run("READ(s=filler, cell=a1, nonames) \"" + Fixture("workbook.xls") + "\" f $"), 0) << message;
    const std::vector<std::string> texts = Texts("F");
    ASSERT_EQ(texts.size(), 400u);
    for (int k = 0; k < 400; ++k) {
        char expected[40];
        std::snprintf(expected, sizeof expected, "filler text number %04d \xFC", k);
        EXPECT_EQ(texts[static_cast<size_t>(k)], expected) << k;
    }
}

TEST_F(ExcelTest, WorkbooksAreNeverWritten) {
    ASSERT_EQ(Run("WFCREATE U 3"), 0);
    ASSERT_EQ(Run("SERIES X = 1"), 0);
    const std::string copy = PathOf("book.xls");
    std::filesystem::copy_file(Fixture("workbook.xls"), copy);
    EXPECT_EQ(Run("WRITE \"" + copy + "\" x"), kErrorWorkbookWrite);
    EXPECT_EQ(Read("book.xls"), ScopedHome::ReadFile(Fixture("workbook.xls")));
}

}  // namespace
