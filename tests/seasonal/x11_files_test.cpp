// The work files written for the X11 programs, the checks of the options
// and data before a run, and the reading of the table file a run leaves.
#include "seasonal/x11_adjuster.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "platform/folders.h"
#include "seasonal/file_text.h"
#include "support/scoped_home.h"
#include "support/series_test_page.h"

namespace {

// Checks X11Adjuster on both sides of a run without starting the program: the input files it
// writes, the options and data it refuses, and the tables it reads back, which the tests write
// themselves. The usual order is a ScopedHome, so that files go to a folder of the test's own,
// then a page, the series on it, the range from MakeAdjustmentSample, the adjuster and SetOptions,
// and only then writing or reading. Errors go to the current error, which is cleared before the
// next check. The last test needs none of this, as RewriteX11Years works on plain text.
series* MakeSeries(const char* name, int n, double (*value)(int)) {
    series_list list(3);
    const int index = list.AddSeriesName(name, false);
    auto* made = dynamic_cast<series*>(list.GetMember(index));
    for (int t = 0; t < n && made; ++t) made->SetValue(t, value(t));
    return made;
}

// Stays at 100 or more for t from 0 up, so the data pass the multiplicative checks. Where t % 12
// is 3 the value gets 5 more, as 108 at t = 3.
double Rising(int t) { return 100 + t + (t % 12 == 3 ? 5 : 0); }

std::string ReadBack(const std::string& path) {
    std::string text;
    platform::ReadWholeFile(path.c_str(), &text);
    return text;
}

// One control file to expect: expectedMain must stand at its very start, while expectedTable may
// stand anywhere in it.
struct CtlCase {
    int frequency;
    const char* start;
    int count;
    bool withFactor;
    const char* expectedMain;
    const char* expectedTable;
};

TEST(X11Files, ControlFileOfMonthlyAndQuarterlySeries) {
    // The work folder lies in a temporary folder of the test's own.
    ScopedHome home;
    // 47 months from 1996M02 end in 1999M12 and 42 quarters from 1990Q3 end in 2000Q4, one on each
    // side of the change to four digits.
    const CtlCase kCases[] = {
        // A series ending in 1999 writes two-digit years; one ending in 2000, four.
        {kFrequencyMonthly, "1996M02", 47, true,
         " &nlx11  ser='SALESX', begyr=96, begob=2, lstyr=99, lstob=12, reset='y',\r\n"
         "         sspan='n', indec=3, fmt='(G32.20)', numtbl=2, prtout='s',\r\n"
         "         addmul='m', outdec=3, &end\r\n"
         " &nlxop  td='n',  holday='n',  &end\r\n",
         "  tbl(1)='d10', tbl(2)='d11', tblfmt='(G32.20)', overit='o'\r\n"},
        {kFrequencyQuarterly, "1990Q3", 42, false,
         " &nlx11q  ser='SALESX', begyr=1990, begob=3, lstyr=2000, lstob=4, reset='y',\r\n"
         "         sspan='n', indec=3, fmt='(G32.20)', numtbl=1, prtout='s',\r\n"
         "         addmul='m', outdec=3, &end\r\n",
         "  tbl(1)='d11', tblfmt='(G32.20)', overit='o'\r\n"},
    };
    for (const CtlCase& row : kCases) {
        SeriesTestPage page(row.frequency, row.start, row.count);
        // The seven characters of SALESX1 are cut to six in the files, where the series is SALESX.
        series* source = MakeSeries("SALESX1", row.count, Rising);
        series* adjusted = MakeSeries("SALESA", 0, Rising);
        // Without a factor series only d11 is asked for and forcst is 'n'; with one, d10 comes
        // first, d11 second, and forcst is 'y'.
        series* factor = row.withFactor ? MakeSeries("SALESF", 0, Rising) : nullptr;
        AdjustmentSample range;
        ASSERT_TRUE(MakeAdjustmentSample(*source, &range));
        X11Adjuster adjuster(source, adjusted, factor, range);
        adjuster.SetOptions(false, 0, 0, false);
        adjuster.WriteInputFiles();
        ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
        const std::string ctl = ReadBack(adjuster.RunFilePath("OXX11TMP.CTL"));
        EXPECT_EQ(ctl.rfind(row.expectedMain, 0), 0u) << ctl;
        EXPECT_NE(ctl.find(row.expectedTable), std::string::npos) << ctl;
        const std::string folder = adjuster.WorkFolder() + "/";
        EXPECT_NE(ctl.find("         tbldec=3, drive='" + folder + (row.withFactor ? "', forcst='y'  &end\r\n" : "', forcst='n'  &end\r\n")),
                  std::string::npos)
            << ctl;
        const std::string run = std::string("X-11.2 run for SALESX\r\n") + folder + "OXX11TMP.DAT\r\n" + folder +
                                "OXX11TMP.RES\r\n" + (row.frequency == kFrequencyQuarterly ? " &nlx11q" : " &nlx11") +
                                "  stop='y' &end\r\n";
        EXPECT_NE(ctl.find(run), std::string::npos) << ctl;
        EXPECT_EQ(ReadBack(adjuster.RunFilePath("OXX11TMP.CTC")),
                  folder + "OXX11TMP.CTL\r\n" + folder + "OXX11TMP.ERR\r\n");
        const std::string data = ReadBack(adjuster.RunFilePath("OXX11TMP.DAT"));
        // One value to a line: Rising(0) = 100 with 20 decimals, right-aligned in 33 characters,
        // and CR LF make up the 35 compared.
        EXPECT_EQ(data.substr(0, 35), "         100.00000000000000000000\r\n");
        // The work folder is the user's own.
        EXPECT_NE(adjuster.WorkFolder().find("ostrel-seasonal-"), std::string::npos);
    }
}

// One set of options and data with the error it must raise; error 0 means that the adjuster
// accepts it. The message is compared only where it is not null, and the other rows go by the code
// alone.
struct CheckCase {
    const char* name;
    int frequency;
    const char* start;
    int count;
    bool additive;
    int tradingDay, holiday;
    bool spans;
    double badValue;  // put at observation 5 (0: none)
    int error;
    const char* message;  // for the errors that carry their text
};

TEST(X11Files, OptionsAndDataChecks) {
    // The work folder lies in a temporary folder of the test's own.
    ScopedHome home;
    // The lengths sit on the limits: 240 months pass and 241 do not, 35 months and 11 quarters are
    // one short of three years, and 107 months are one short of nine years, which is refused with
    // sliding spans.
    const CheckCase kCases[] = {
        {"valid", kFrequencyMonthly, "1990M01", 48, false, 0, 0, false, 0, 0, nullptr},
        {"additive holiday", kFrequencyMonthly, "1990M01", 48, true, 0, 1, false, 0, kErrorHolidayNeedsMultiplicative, nullptr},
        {"quarterly trading day", kFrequencyQuarterly, "1990Q1", 48, false, 1, 0, false, 0, kErrorX11MonthlyOnly, nullptr},
        {"241 months", kFrequencyMonthly, "1980M01", 241, false, 0, 0, false, 0, kErrorX11TooManyYears, nullptr},
        {"240 months", kFrequencyMonthly, "1980M01", 240, false, 0, 0, false, 0, 0, nullptr},
        {"spans on 107", kFrequencyMonthly, "1980M01", 107, false, 0, 0, true, 0, kErrorSlidingSpansYears, nullptr},
        {"35 months", kFrequencyMonthly, "1980M01", 35, false, 0, 0, false, 0, kErrorX11ThreeYears, nullptr},
        {"11 quarters", kFrequencyQuarterly, "1980Q1", 11, false, 0, 0, false, 0, kErrorX11ThreeYears, nullptr},
        {"zero multiplicative", kFrequencyMonthly, "1990M01", 48, false, 0, 0, false, -1, kErrorMessageInSubject,
         "Multiplicative and log-additive adjustments do not allow zero or negative data"},
        {"zero additive", kFrequencyMonthly, "1990M01", 48, true, 0, 0, false, -1, 0, nullptr},
        {"badly scaled", kFrequencyMonthly, "1990M01", 48, true, 0, 0, false, 1e27, kErrorX11BadlyScaled, nullptr},
    };
    for (const CheckCase& row : kCases) {
        SeriesTestPage page(row.frequency, row.start, row.count);
        series* source = MakeSeries("X", row.count, Rising);
        // 0 already means no bad value, so the rows write -1 where the observation must be 0.0.
        if (row.badValue != 0) source->SetValue(5, row.badValue == -1 ? 0.0 : row.badValue);
        series* adjusted = MakeSeries("XSA", 0, Rising);
        AdjustmentSample range;
        ASSERT_TRUE(MakeAdjustmentSample(*source, &range)) << row.name;
        X11Adjuster adjuster(source, adjusted, nullptr, range);
        adjuster.SetOptions(row.additive, row.tradingDay, row.holiday, row.spans);
        EXPECT_EQ(ErrorCode(), row.error) << row.name;
        if (row.message) {
            EXPECT_STREQ(GetErrorMessage().c_str(), row.message) << row.name;
        }
        EXPECT_EQ(adjuster.OptionsValid(), row.error == 0) << row.name;
        // Cleared here so that the code read after Run is Run's own.
        ClearError();
        // Without valid options nothing runs.
        if (row.error != 0) {
            adjuster.Run();
            EXPECT_EQ(ErrorCode(), kErrorInvalidX11Adjustment) << row.name;
            ClearError();
        }
    }
}

TEST(X11Files, ReadsTheTableOfWholeYearsWithTheYearAheadFactors) {
    // The work folder lies in a temporary folder of the test's own.
    ScopedHome home;
    // 1990M03 .. 1993M02: 36 observations on a page running to 1994M12.
    SeriesTestPage page(kFrequencyMonthly, "1990M03", 58);
    page.SetSample(0, 35);
    series* source = MakeSeries("Y", 36, Rising);
    series* adjusted = MakeSeries("YSA", 0, Rising);
    series* factor = MakeSeries("YSF", 0, Rising);
    AdjustmentSample range;
    ASSERT_TRUE(MakeAdjustmentSample(*source, &range));
    X11Adjuster adjuster(source, adjusted, factor, range);
    adjuster.SetOptions(false, 0, 0, false);
    adjuster.WriteInputFiles();
    // D10: four whole years (2 padding values, 36 factors, 10 more), then a
    // year ahead; D11: four whole years. Factors are 1000 + index, adjusted
    // values 2000 + index, so each value tells where it was read.
    std::string table;
    // Four values to a line here and one to a line in D11 below: the reader must go by values, not
    // by lines.
    for (int k = 0; k < 60; ++k) table += std::to_string(1000 + k) + (k % 4 == 3 ? "\n" : " ");
    for (int k = 0; k < 48; ++k) table += std::to_string(2000 + k) + "\n";
    ASSERT_TRUE(WriteRunFile(adjuster.RunFilePath("X11SS.TBL"), table));
    ASSERT_TRUE(WriteRunFile(adjuster.RunFilePath("OXX11TMP.RES"), "printed output\n"));
    TextObject* text = adjuster.ReadResults();
    ASSERT_NE(text, nullptr) << GetErrorMessage().c_str();
    EXPECT_STREQ(text->Text(), "printed output\n");
    // ReadResults hands over the text object, and the caller deletes it.
    delete text;
    // 1990M03 is the third month of its year, so two padding values are skipped: 1000 + 2 is the
    // first factor and 1000 + 37 the last of the 36.
    EXPECT_EQ(factor->Value(0), 1002);
    EXPECT_EQ(factor->Value(35), 1037);
    // The year ahead: 12 values after the sample, repeated every year to
    // the page's end.
    EXPECT_EQ(factor->Value(36), 1038);
    // The twelve values run on from the fourth year into the year ahead: 1038 to 1047 close D10's
    // fourth year, and 1048 and 1049 are the first two of the year after it.
    EXPECT_EQ(factor->Value(47), 1049);
    // Index 48 is 12 past index 36 and repeats it. Index 57 is 21 past, and 21 % 12 = 9, so it
    // holds 1038 + 9 = 1047.
    EXPECT_EQ(factor->Value(48), 1038);
    EXPECT_EQ(factor->Value(57), 1047);
    // D11 starts after D10's 60 values and has the same two padding values.
    EXPECT_EQ(adjusted->Value(0), 2002);
    EXPECT_EQ(adjusted->Value(35), 2037);

    // A table that ends early is error 49.
    ASSERT_TRUE(WriteRunFile(adjuster.RunFilePath("X11SS.TBL"), "1 2 3\n"));
    EXPECT_EQ(adjuster.ReadResults(), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorUnexpectedEnd);
    ClearError();
    // No table at all: error 9 naming it.
    std::remove(adjuster.RunFilePath("X11SS.TBL").c_str());
    EXPECT_EQ(adjuster.ReadResults(), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorFileNotFound);
    ClearError();
}

}  // namespace

namespace {

TEST(X11Files, WriteOnlyModeLeavesTheInputFilesAndShowsNothing) {
    ScopedHome home;
    SeriesTestPage page(kFrequencyMonthly, "1990M01", 48);
    series* source = MakeSeries("W", 48, Rising);
    series* adjusted = MakeSeries("WSA", 0, Rising);
    AdjustmentSample range;
    ASSERT_TRUE(MakeAdjustmentSample(*source, &range));
    SeasOptions options;
    options.census = true;
    options.mode = X11RunMode::kWriteOnly;
    // A null result is no failure in this mode: there is no output to show, and no error is
    // pending.
    EXPECT_EQ(RunX11Procedure(*source, *adjusted, nullptr, options, range), nullptr);
    EXPECT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    X11Adjuster probe(source, adjusted, nullptr, range);
    for (const char* name : {"OXX11TMP.CTC", "OXX11TMP.CTL", "OXX11TMP.DAT"})
        EXPECT_EQ(::access(probe.RunFilePath(name).c_str(), F_OK), 0) << name;
    // The fresh home holds no files of earlier tests, so a missing result file shows that the
    // program was not run.
    EXPECT_NE(::access(probe.RunFilePath("OXX11TMP.RES").c_str(), F_OK), 0);
    // Without a destination there is nothing to adjust into.
    X11Adjuster none(source, nullptr, nullptr, range);
    EXPECT_EQ(ErrorCode(), kErrorX11NeedsSourceAndDestination);
    ClearError();
}

}  // namespace

namespace {

TEST(X11Files, YearsPrintedAsStarsAreWrittenIn) {
    // After a YEAR heading the 19** rows count up from firstYear, so 1999 is followed by 2000. The
    // title line above the headings keeps its stars. The year-ahead row takes lastYear when the
    // sample stops within a year (2000 in the first case) and lastYear + 1 when it ends one (2002
    // gives 2003).
    const struct {
        const char* text;
        int firstYear, lastYear;
        bool lastEndsYear;
        const char* expected;
    } kCases[] = {
        {"TITLE 19** \n PERIOD COVERED- 1/**  TO 12/**\n SHORT  PRINTOUT SEASONAL ADJUSTMENT. **-**\n  YEAR  JAN\n 19**  1.0\n"
         " 19**  1.1\n D10A ONE YEAR AHEAD\n  YEAR  JAN\n 19**  1.2\n",
         1999, 2000, false,
         "TITLE 19** \n PERIOD COVERED- 1/99  TO 12/00\n SHORT  PRINTOUT SEASONAL ADJUSTMENT. 99-00\n  YEAR  JAN\n 1999  1.0\n"
         " 2000  1.1\n D10A ONE YEAR AHEAD\n  YEAR  JAN\n 2000  1.2\n"},
        // The last observation ends its year: the year ahead follows it.
        {"  YEAR\n 19** a\n 19** b\n ONE YEAR AHEAD\n 19** c\n", 2001, 2002, true,
         "  YEAR\n 2001 a\n 2002 b\n ONE YEAR AHEAD\n 2003 c\n"},
        {"PERIOD COVERED- QUAR,19** TO 2ND QUAR,19**\r\n", 1998, 2004, false,
         "PERIOD COVERED- QUAR,1998 TO 2ND QUAR,2004\r\n"},
    };
    // In these cases a year is as long as the stars it replaces, so the printed columns keep their
    // places.
    for (const auto& row : kCases)
        EXPECT_EQ(RewriteX11Years(row.text, row.firstYear, row.lastYear, row.lastEndsYear), row.expected) << row.text;
}

}  // namespace
