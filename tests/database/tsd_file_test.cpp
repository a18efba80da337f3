// TSD files: the fixed columns written for pages of every frequency, the
// values read back, the header checks and their errors, the reader's
// tolerance of line ends and blank lines, the names made legal or free,
// and the load and fetch of files whose blocks mix frequencies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "command/command_processor.h"
#include "command/command_startup.h"
#include "command/commands/command_dialog_records.h"
#include "core/numbers/na.h"
#include "core/objects/object_header.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "database/database_dialog_records.h"
#include "data/dates/date_calendar.h"
#include "database/foreign/foreign_commands.h"
#include "database/foreign/tsd_file.h"
#include "database_fixture.h"
#include "support/scoped_dialogs.h"

namespace {

class TsdFiles : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        StartCommand();
        RegisterForeignSourceCommands();
        // The update stamp is written in local time: the tests fix the zone.
        const char* zone = std::getenv("TZ");
        savedZone_ = zone ? zone : "";
        hadZone_ = zone != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (hadZone_) setenv("TZ", savedZone_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
        DatabaseTest::TearDown();
    }
    static std::string Text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Write(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    static series* Named(const char* name) { return dynamic_cast<series*>(Active()->FindObject(name, 0, false)); }

private:
    std::string savedZone_;
    bool hadZone_ = false;
};

constexpr uint32_t kStamp = 1700000000;  // 14 November 2023 22:13:20 UTC

// What nine significant digits keep of a value (seven for three-digit
// exponents).
double Tolerance(double value) {
    const double a = std::fabs(value);
    return (a >= 1e100 || (a != 0 && a < 1e-99) ? 5e-8 : 5e-9) * a;
}

// The expected files come from a Python writer of the layout:
//   field = lambda v: (lambda s: s if len(s) == 15 else format(v, " .7E"))(format(1e15 if v is None else v, " .8E"))
//   name[:16].ljust(16) + desc[:64] + "\r\n" + " " * 16 + source[:16].ljust(16)
//     + time.strftime("%m/%d/%y%H%M", time.gmtime(1700000000)) + start.ljust(8) + end.ljust(8) + code + "\r\n"
//     + the fields five to a line, each line ending "\r\n"
// (three-digit exponents keep seven decimals so that a field stays 15 wide).
TEST_F(TsdFiles, SaveWritesTheFixedColumnsOfEveryFrequencyAndLoadReadsThemBack) {
    struct Case {
        int frequency;
        const char* pageStart;
        const char* pageEnd;
        const char* name;
        const char* description;
        const char* source;
        std::vector<double> values;
        const char* expected;
    } cases[] = {
        {kFrequencyAnnual, "1990", "2000", "GDP", "Gross domestic product", "BEA",
         {1234.56789, -0.000123456789, 1e100, -2.5e-120, 0.0, 6.02214076e23, -1.0, 3.14159265358979,
          2.718281828459045, 1e-5, 99999.99999},
         "GDP             Gross domestic product\r\n"
         "                BEA             11/14/232213199001  200001  A0 0\r\n"
         " 1.23456789E+03-1.23456789E-04 1.0000000E+100-2.5000000E-120 0.00000000E+00\r\n"
         " 6.02214076E+23-1.00000000E+00 3.14159265E+00 2.71828183E+00 1.00000000E-05\r\n"
         " 1.00000000E+05\r\n"},
        // Leading and trailing NA are left out, an inner one is 1.0E+15, and
        // ten values fill exactly two lines.
        {kFrequencyQuarterly, "1947Q1", "1950Q4", "Q", "", "",
         {NA, NA, 1.5, 2.5, 3.5, -4.5, NA, 6.5, 7.25, 8.125, 9.0625, 10.03125, NA, NA, NA, NA},
         "Q               \r\n"
         "                                11/14/232213194703  194904  Q0 0\r\n"
         " 1.50000000E+00 2.50000000E+00 3.50000000E+00-4.50000000E+00 1.00000000E+15\r\n"
         " 6.50000000E+00 7.25000000E+00 8.12500000E+00 9.06250000E+00 1.00312500E+01\r\n"},
        {kFrequencyMonthly, "1990M01", "1990M12", "M", "one value", "FRB",
         {NA, NA, 42.5, NA, NA, NA, NA, NA, NA, NA, NA, NA},
         "M               one value\r\n"
         "                FRB             11/14/232213199003  199003  M0 0\r\n"
         " 4.25000000E+01\r\n"},
        {kFrequencyDaily5, "2024-01-01", "2024-01-12", "D5", "", "",
         {1.5, 3, 4.5, 6, 7.5, 9, 10.5, 12, 13.5, 15},
         "D5              \r\n"
         "                                11/14/2322132024010120240112D0 0         0111110\r\n"
         " 1.50000000E+00 3.00000000E+00 4.50000000E+00 6.00000000E+00 7.50000000E+00\r\n"
         " 9.00000000E+00 1.05000000E+01 1.20000000E+01 1.35000000E+01 1.50000000E+01\r\n"},
        {kFrequencyDaily7, "2024-02-27", "2024-03-02", "D7", "", "",
         {-0.1, -0.2, -0.1 * 3, -0.4, -0.5},
         "D7              \r\n"
         "                                11/14/2322132024022720240302D0 0         1111111\r\n"
         "-1.00000000E-01-2.00000000E-01-3.00000000E-01-4.00000000E-01-5.00000000E-01\r\n"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewWorkfile(c.frequency, c.pageStart, c.pageEnd);
        series* written = MakeSeries(c.name, c.values, c.description);
        written->SetSource(c.source);
        written->Header()->modified.time = kStamp;
        MakeSeries("ALLNA", {});  // a series without values writes nothing
        const std::string path = PathOf(("saved" + std::to_string(++round)).c_str());
        ExecuteCommandText(("TSDSAVE " + path).c_str(), false);
        ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
        EXPECT_EQ(Text(path + ".TSD"), c.expected);

        ExecuteCommandText(("TSDLOAD " + path).c_str(), false);
        ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
        series* read = Named(c.name);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(Active()->GetFrequency(), c.frequency);
        EXPECT_STREQ(read->GetDescriptionText().c_str(), c.description);
        EXPECT_STREQ(read->GetSource().c_str(), c.source);
        EXPECT_EQ(Named("ALLNA"), nullptr);
        // The page spans the written block only; values agree to the nine
        // (seven for three-digit exponents) digits written.
        std::vector<double> kept;
        for (double v : c.values) kept.push_back(v);
        while (!kept.empty() && IsNA(kept.front())) kept.erase(kept.begin());
        while (!kept.empty() && IsNA(kept.back())) kept.pop_back();
        ASSERT_EQ(read->Count(), static_cast<int>(kept.size()));
        for (size_t k = 0; k < kept.size(); ++k) {
            const double got = read->Value(static_cast<int>(k));
            if (IsNA(kept[k])) {
                EXPECT_TRUE(IsNA(got)) << k;
                continue;
            }
            EXPECT_NEAR(got, kept[k], Tolerance(kept[k])) << k;
        }
        // TSDFETCH into a page of the frequency places the same values at
        // their own observations.
        NewWorkfile(c.frequency, c.pageStart, c.pageEnd);
        ExecuteCommandText(("TSDFETCH " + path).c_str(), false);
        ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
        series* fetched = Named(c.name);
        ASSERT_NE(fetched, nullptr);
        for (size_t k = 0; k < c.values.size(); ++k) {
            const double got = fetched->Value(static_cast<int>(k));
            if (IsNA(c.values[k])) {
                EXPECT_TRUE(IsNA(got)) << k;
            } else {
                EXPECT_NEAR(got, c.values[k], Tolerance(c.values[k])) << k;
            }
        }
    }
}

// Dates lines (the name line "X" before each) and what they give.
TEST_F(TsdFiles, HeaderChecksGiveTheirErrors) {
    const std::string lead = std::string(16, ' ') + std::string(16, ' ') + "01/01/900000" + "20240101" + "20240105";
    struct Case {
        std::string datesLine;
        int error;
        int frequency;
    } cases[] = {
        {lead + "d0 0         0111110", 0, kFrequencyDaily5},
        {lead + "D0 0         1111111", 0, kFrequencyDaily7},
        {lead + "D0 0         0111111", kErrorPartialWeekend, 0},
        {lead + "D0 0         1111110", kErrorPartialWeekend, 0},
        {lead + "D0 0         0110110", kErrorWeekdayGaps, 0},
        {lead + "D0 0", kErrorNoDailySwitches, 0},
        {lead + "X0 0", kErrorInvalidFrequency, 0},
        {lead.substr(0, 55), kErrorIllFormedTsdHeader, 0},
        // The start of a monthly block in month 13.
        {std::string(44, ' ') + "199013  199014  M0 0", kErrorIllFormedTsdHeader, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datesLine);
        ClearError();
        TsdReader file;
        file.OpenText("X\r\n" + c.datesLine + "\r\n", "test.tsd");
        TsdHeader header;
        header.Read(file);
        EXPECT_EQ(ErrorCode(), c.error);
        if (!c.error) {
            EXPECT_EQ(header.frequency, c.frequency);
        }
    }
    ClearError();
    TsdReader empty;
    empty.OpenText("", "empty.tsd");
    TsdHeader header;
    EXPECT_FALSE(header.Read(empty));
    EXPECT_EQ(ErrorCode(), kErrorUnexpectedEnd);
    ClearError();
}

// Two annual blocks of one file as the reader meets them: line ends of
// every kind, blank lines after the last block, a last line without its
// end, and the three missing-value markers.
TEST_F(TsdFiles, TheReaderTakesEveryLineEndAndTheMissingMarkers) {
    const std::string dates = std::string(32, ' ') + "01/01/900000" + "199001  199401  A0 0";
    const std::string values =
        " 1.00000000E+00 1.00000000E+15 9.99999920E+14 1.00000000E-37 5.00000000E+00";
    for (const char* end : {"\r\n", "\n", "\n\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        const std::string text = std::string("EXACTLY16CHARSXY") + end + dates + end + values + end + "SECOND" + end +
                                 dates + end + values + end + end + "   " + end;
        TsdReader file;
        file.OpenText(text, "two.tsd");
        TsdFileScan scan;
        ASSERT_TRUE(scan.Scan(file, false)) << GetErrorMessage().c_str();
        EXPECT_EQ(scan.blocks, 2);
        EXPECT_EQ(scan.observations, 5);
        NewWorkfile(kFrequencyAnnual, "1990", "1994");
        series* first = ReadTsdSeries(file, Active());
        ASSERT_NE(first, nullptr) << GetErrorMessage().c_str();
        EXPECT_STREQ(first->GetNameChars(), "EXACTLY16CHARSXY");
        EXPECT_STREQ(first->GetDescriptionText().c_str(), "");
        EXPECT_EQ(first->Value(0), 1.0);
        EXPECT_TRUE(IsNA(first->Value(1)) && IsNA(first->Value(2)) && IsNA(first->Value(3)));
        EXPECT_EQ(first->Value(4), 5.0);
        SkipTrailingBlankLines(file);
        ASSERT_NE(ReadTsdSeries(file, Active()), nullptr) << GetErrorMessage().c_str();
        SkipTrailingBlankLines(file);
        EXPECT_TRUE(file.AtEnd());
    }
    // Without the last line end.
    TsdReader file;
    file.OpenText("A\n" + dates + "\n" + values, "short.tsd");
    ASSERT_NE(ReadTsdSeries(file, Active()), nullptr) << GetErrorMessage().c_str();
}

// A field that is no number is a damaged file named by its line, and a
// block cut short is an unexpected end: neither reads as zero.
TEST_F(TsdFiles, ADamagedValueFieldIsAnErrorNamingItsLine) {
    const std::string dates = std::string(32, ' ') + "01/01/900000" + "199001  199401  A0 0";
    struct Case {
        std::string values;
        int error;
        const char* detail;
    } cases[] = {
        {" 1.00000000E+00 1.000x0000E+00 3.00000000E+00 4.00000000E+00 5.00000000E+00", kErrorFileRead,
         "- line 3: \"1.000x0000E+00\""},
        {" 1.00000000E+00 2.00000000E+00", kErrorUnexpectedEnd, ""},
    };
    NewWorkfile(kFrequencyAnnual, "1990", "1994");
    for (const Case& c : cases) {
        ClearError();
        TsdReader file;
        file.OpenText("A\r\n" + dates + "\r\n" + c.values + "\r\n", "bad.tsd");
        EXPECT_EQ(ReadTsdSeries(file, Active()), nullptr);
        EXPECT_EQ(ErrorCode(), c.error);
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail);
        EXPECT_EQ(Named("A"), nullptr);
    }
    ClearError();
}

// Header names that are no object names: made legal (a reserved word
// takes a number), a free "SER" name when nothing is left, and a free name
// for a second block whose name agrees with an earlier one in its 16
// characters.
TEST_F(TsdFiles, NamesAreMadeLegalOrFree) {
    const std::string dates = std::string(32, ' ') + "01/01/900000" + "199001  199001  A0 0";
    const std::string value = " 1.00000000E+00";
    std::string text;
    for (const char* name : {"GDP-REAL", "                ", "LOG", "LONGSERIESNAME01", "LONGSERIESNAME01"})
        text += std::string(name) + "\r\n" + dates + "\r\n" + value + "\r\n";
    const std::string path = PathOf("names.tsd");
    Write(path, text);
    NewWorkfile(kFrequencyAnnual, "1990", "1990");
    ExecuteCommandText(("TSDLOAD " + path).c_str(), false);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    for (const char* name : {"GDP_REAL", "SER01", "LOG01", "LONGSERIESNAME01", "LONGSERIESNAME0101"})
        EXPECT_NE(Named(name), nullptr) << name;
    // TSDFETCH names them alike, the second block not written over the first.
    NewWorkfile(kFrequencyAnnual, "1990", "1990");
    ExecuteCommandText(("TSDFETCH " + path).c_str(), false);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    for (const char* name : {"GDP_REAL", "LONGSERIESNAME01", "LONGSERIESNAME0101"})
        EXPECT_NE(Named(name), nullptr) << name;
}

// A file of a monthly and a quarterly block: TSDLOAD refuses it and leaves
// the open workfiles as they were; TSDFETCH reads both into the page,
// converted to its frequency.
TEST_F(TsdFiles, MixedFrequenciesLoadWithAnErrorAndFetchConverted) {
    const std::string stamp = std::string(32, ' ') + "01/01/900000";
    const std::string text = "MON\r\n" + stamp + "199001  199006  M0 0\r\n" +
                             " 1.00000000E+00 2.00000000E+00 3.00000000E+00 4.00000000E+00 5.00000000E+00\r\n" +
                             " 6.00000000E+00\r\n" + "QTR\r\n" + stamp + "199001  199002  Q0 0\r\n" +
                             " 1.00000000E+01 2.00000000E+01\r\n";
    const std::string path = PathOf("mixed.tsd");
    Write(path, text);
    workbook* before = NewWorkfile(kFrequencyQuarterly, "1990Q1", "1990Q4");
    const int open = OpenWorkbookCount();
    ExecuteCommandText(("TSDLOAD " + path).c_str(), false);
    EXPECT_EQ(ErrorCode(), kErrorInvalidFrequency);
    ClearError();
    EXPECT_EQ(OpenWorkbookCount(), open);
    EXPECT_EQ(GetCurrentWorkfile(), before);

    ExecuteCommandText(("TSDFETCH(C=A) " + path).c_str(), false);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    series* monthly = Named("MON");
    series* quarterly = Named("QTR");
    ASSERT_TRUE(monthly && quarterly);
    // Averages of the months: 2 and 5.
    EXPECT_DOUBLE_EQ(monthly->Value(0), 2.0);
    EXPECT_DOUBLE_EQ(monthly->Value(1), 5.0);
    EXPECT_TRUE(IsNA(monthly->Value(2)));
    EXPECT_EQ(quarterly->Value(1), 20.0);
}

// TSDSTORE with F= writes the listed series, in the list's order, into
// one file; a first option of another letter, or F= without a name, is
// refused.
TEST_F(TsdFiles, StoreWritesTheListIntoOneFileOrRefusesItsOption) {
    NewWorkfile(kFrequencyAnnual, "2000", "2001");
    for (const char* name : {"B", "A"}) MakeSeries(name, {1, 2})->Header()->modified.time = kStamp;
    const std::string path = PathOf("both");
    ExecuteCommandText(("TSDSTORE(F=" + path + ") b a").c_str(), false);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    const std::string block = std::string(32, ' ') + "11/14/232213200001  200101  A0 0\r\n" +
                              " 1.00000000E+00 2.00000000E+00\r\n";
    EXPECT_EQ(Text(path + ".TSD"), "B               \r\n" + block + "A               \r\n" + block);
    struct Case {
        const char* line;
        int error;
    } cases[] = {{"TSDSTORE(X=1) a", kErrorInvalidArgument}, {"TSDSTORE(F=) a", kErrorFileOpen}};
    for (const Case& c : cases) {
        ExecuteCommandText(c.line, false);
        EXPECT_EQ(ErrorCode(), c.error) << c.line;
        ClearError();
    }
}

// Interactively, TSDSTORE without names asks for them through "SeriesList"
// with the page's series filled in, then for each series' file; the name
// typed there is upper-cased in its own folder.
TEST_F(TsdFiles, AnInteractiveStoreAsksForTheListAndEachFile) {
    NewWorkfile(kFrequencyAnnual, "2000", "2001");
    for (const char* name : {"B", "A"}) MakeSeries(name, {1, 2})->Header()->modified.time = kStamp;
    static std::string offered, asked, folder;
    folder = PathOf("");
    {
        ScopedDialogs dialogs;
        dialogs.On<ArgumentsRecord>("SeriesList", [](ArgumentsRecord& record) {
            offered = record.text.c_str();
            record.text.AssignFromChars("a");
            return kDialogOk;
        });
        dialogs.On<StoreTsdFileRecord>("DB_StoreDB", [](StoreTsdFileRecord& record) {
            asked = record.memberName;
            record.fileName = folder + "/picked.tsd";
            return 6;
        });
        ExecuteCommandText("TSDSTORE", false);
    }
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    EXPECT_EQ(TrimmedBlanks(offered), "A B RESID");
    EXPECT_EQ(asked, "A");
    EXPECT_EQ(Text(folder + "/PICKED.TSD"), "A               \r\n" + std::string(32, ' ') +
                                                "11/14/232213200001  200101  A0 0\r\n 1.00000000E+00 2.00000000E+00\r\n");
}

TEST(TsdValueField, EveryValueFillsFifteenColumns) {
    // format(v, " .8E"), and format(v, " .7E") where that is 16 wide.
    struct Case {
        double value;
        const char* field;
    } cases[] = {
        {1234.56789, " 1.23456789E+03"},  {-0.000123456789, "-1.23456789E-04"}, {0.0, " 0.00000000E+00"},
        {NA, " 1.00000000E+15"},          {9.99999999e99, " 9.99999999E+99"},   {9.999999996e99, " 1.0000000E+100"},
        {-1e-100, "-1.0000000E-100"},     {1.7976931348623157e308, " 1.7976931E+308"},
    };
    for (const Case& c : cases) {
        std::string out;
        AppendTsdValue(out, c.value);
        EXPECT_EQ(out, c.field) << c.value;
    }
}

}  // namespace
