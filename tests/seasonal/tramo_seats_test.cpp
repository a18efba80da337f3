// TRAMO/SEATS: the sample and base-name checks, the command's option words,
// the validation, the input files, and whole runs through the stand-in
// libraries built beside this test (tests/seasonal/tramo_double/).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/object_label.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/text_object.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "matrix/objects/matrix_objects.h"
#include "platform/folders.h"
#include "seasonal/tramo/tramo_library.h"
#include "seasonal/tramo/tramo_options.h"
#include "seasonal/tramo/tramo_seats.h"
#include "support/scoped_home.h"
#include "support/scoped_hook.h"
#include "support/scoped_settings_folder.h"
#include "support/series_test_page.h"
#include "workfile/pages/workfile.h"

namespace {

// The words are added in the order given, which lets a test put OPT= before or after another
// option and expect the same error.
OptionList Words(std::initializer_list<const char*> words) {
    OptionList list;
    for (const char* word : words) list.Add(word);
    return list;
}

// A series of the current page: value t = 100 + t (a missing value where
// missingAt says).
series* MakeSeries(const char* name, int n, int missingAt = -1) {
    // The list is a local used to create the series; the pointer handed back is used long after
    // the list is gone, so it must not be the list that keeps the series alive.
    series_list list(3);
    const int index = list.AddSeriesName(name, false);
    auto* made = dynamic_cast<series*>(list.GetMember(index));
    // The default missingAt of -1 equals no index, so nothing is missing. MakeSeries("X", 12, 1)
    // gives 100, NA, 102 and so on. If the cast failed, the loop is skipped and null is returned.
    for (int t = 0; t < n && made; ++t) made->SetValue(t, t == missingAt ? NA : 100 + t);
    return made;
}

// Null stands both for a name not on the page and for an object that is not a series, so the tests
// use the result as an existence check as well.
series* Find(const char* name) { return dynamic_cast<series*>(FindPageObject(name, 0)); }

// The result of the read is not passed on; the callers judge the text itself, mostly against an
// exact expected string or prefix.
std::string ReadText(const std::string& path) {
    std::string text;
    platform::ReadWholeFile(path.c_str(), &text);
    return text;
}

// The current sample of the page, checked.
struct Range {
    // The sample is copied when the Range is built, so SetSample must be called before it; a later
    // change of the page's sample does not reach a Range already made.
    std::unique_ptr<sample> copy;
    TramoSample tramo;
    // A constructor cannot use gtest's ASSERT macros, which return from the function, so a refused
    // sample is reported here and the test goes on with the range as it stands.
    explicit Range(SeriesTestPage& page) : copy(new sample(*page.Store()->pageSample)) {
        EXPECT_TRUE(CheckTramoSeatsSample(*copy, &tramo)) << GetErrorMessage().c_str();
    }
};

// A record with the working directory of the test's home and the program
// directory of the test executable, where the stand-in libraries lie.
void Prepare(oxTramoSeatsOptions& options) {
    // The TRAMO double opens calls.txt for appending, so lines of an earlier run would break the
    // exact comparison of the call record. A failed ASSERT here returns from this helper alone,
    // not from the test that called it. The unlink results are ignored because the files are
    // normally absent.
    ASSERT_TRUE(options.PrepareWorkDirectory()) << GetErrorMessage().c_str();
    ::unlink(options.WorkPath("TRAMO/calls.txt").c_str());
    ::unlink((options.workingDirectory + "calls.txt").c_str());
}

// Runs pairs of samples on either side of each limit through CheckTramoSeatsSample, then one
// sample that is long enough but has a gap.
TEST(TramoSeatsSample, LengthsFrequenciesAndGaps) {
    // Positions first and last count from 0 and are both inside the sample. Error 0 means the
    // sample is accepted, and an empty detail means the detail text is not compared.
    struct Case {
        int frequency;
        const char* start;
        int pageLength, first, last;
        int error;
        const char* detail;
    };
    // 0 to 34 is 35 months, one short of the 36 needed, and 0 to 35 is just enough. At the top, 0
    // to 600 is 601 observations and refused, while 0 to 599 is 600 and accepted. The semiannual
    // row passes with the same 12 as the annual one.
    const Case kCases[] = {
        {kFrequencyMonthly, "1990M01", 40, 0, 34, kErrorInsufficientObservations,
         "TRAMO/SEATS requires at least 36 observations."},
        {kFrequencyMonthly, "1990M01", 40, 0, 35, 0, ""},
        {kFrequencyQuarterly, "1990Q1", 20, 0, 14, kErrorInsufficientObservations,
         "TRAMO/SEATS requires at least 16 observations."},
        {kFrequencyQuarterly, "1990Q1", 20, 0, 15, 0, ""},
        {kFrequencyAnnual, "1990", 20, 0, 10, kErrorInsufficientObservations,
         "TRAMO/SEATS requires at least 12 observations."},
        {kFrequencyAnnual, "1990", 20, 0, 11, 0, ""},
        {kFrequencySemiannual, "1990S1", 20, 0, 11, 0, ""},
        {kFrequencyMonthly, "1950M01", 700, 0, 600, kErrorTramoTooManyObservations, ""},
        {kFrequencyMonthly, "1950M01", 700, 0, 599, 0, ""},
        {kFrequencyWeekly, "1990-01-01", 100, 0, 99, kErrorTramoFrequency, ""},
        {kFrequencyUndated, "1", 100, 0, 99, kErrorTramoFrequency, ""},
    };
    for (const Case& row : kCases) {
        SeriesTestPage page(row.frequency, row.start, row.pageLength);
        page.SetSample(row.first, row.last);
        sample copy(*page.Store()->pageSample);
        TramoSample range;
        EXPECT_EQ(CheckTramoSeatsSample(copy, &range), row.error == 0) << row.start << " " << row.last;
        EXPECT_EQ(ErrorCode(), row.error) << row.start << " " << row.last;
        if (*row.detail) {
            EXPECT_STREQ(CurrentError().detail.c_str(), row.detail);
        }
        // The error stays set until it is cleared; left in place, it would fail the ErrorCode() ==
        // 0 check of the next accepted row.
        ClearError();
    }
    SeriesTestPage page(kFrequencyMonthly, "1990M01", 48);
    // 47 of 48 months remain, well above the minimum of 36, so the refusal can come from the hole
    // at position 10 and not from the length.
    page.Exclude(10);
    sample copy(*page.Store()->pageSample);
    TramoSample range;
    EXPECT_FALSE(CheckTramoSeatsSample(copy, &range));
    EXPECT_EQ(ErrorCode(), kErrorNoBreaksInSample);
    ClearError();
}

TEST(TramoSeatsOptions, BaseNameLengthAndOtherTypes) {
    SeriesTestPage page(kFrequencyMonthly, "1990M01", 48);
    oxTramoSeatsOptions options;
    // An empty name falls back on the second argument, put into capitals.
    options.SetBaseName("", "x");
    EXPECT_EQ(options.baseName, "X");
    // Leading blanks are dropped and the letters capitalised. The letters a to t are exactly 20,
    // the longest base name that CheckBaseName lets through.
    options.SetBaseName("  abcdefghijklmnopqrst more", "x");
    EXPECT_EQ(options.baseName, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_TRUE(options.CheckBaseName());
    // Writing to the field directly bypasses the cutting in SetBaseName; the 21st character is
    // what CheckBaseName must then refuse.
    options.baseName += "U";
    EXPECT_FALSE(options.CheckBaseName());
    EXPECT_EQ(ErrorCode(), kErrorMessageInSubject);
    ClearError();
    // An empty base name is refused without setting an error, so a caller cannot rely on
    // ErrorCode() alone and has to look at the returned value.
    options.baseName.clear();
    EXPECT_FALSE(options.CheckBaseName());
    EXPECT_EQ(ErrorCode(), 0);
    // A matrix named as one of the eight outputs, saved or not, is refused.
    auto* matrix = new Matrix(2, 2);
    FinishNewObject(matrix, "Y_CYC", false, false, nullptr, nullptr, false);
    options.baseName = "Y";
    // Slot 7 of save belongs to the _CYC output. With it switched off the name clash must still be
    // found, since the check goes by the names and not by what will be saved.
    options.save[7] = false;
    EXPECT_FALSE(options.CheckBaseName());
    EXPECT_EQ(ErrorCode(), kErrorDifferentType);
    EXPECT_STREQ(CurrentError().subject.c_str(), "Y_CYC");
    ClearError();
}

// Compares the namelist text built from the option words, letter by letter, so the order of the
// keys and the blanks between them are part of what is fixed here. Run mode 0 is TRAMO alone, 1
// SEATS alone and 2 both.
TEST(TramoSeatsOptions, CommandInputText) {
    struct Case {
        int frequency;
        const char* start;
        std::initializer_list<const char*> words;
        const char* text;
        int runMode;
        std::vector<std::string> regList;
    };
    // In the first row trans=log gives lam=0, and arima=fix gives inic=0 idif=0 plus all six
    // orders, with ar=2 showing up as p=2. RUNTYPE=T leaves seats=2 out. fcst=-3.7 is cut towards
    // zero to -3 and passes at this stage; Validate is where negative horizons are refused. From
    // 1990M01, 1991M03 is observation 15. OPT= replaces the whole text, so va=3 has no effect.
    // Unknown values fall back on the defaults.
    const Case kCases[] = {
        {kFrequencyMonthly, "1990M01", {"trans=log", "fcst=12", "arima=fix", "ar=2"},
         "mq=12 lam=0 npred=12 inic=0 idif=0 iatip=1 aio=0 seats=2 d=1 bd=1 p=2 q=1 bp=0 bq=1", 2, {}},
        {kFrequencyMonthly, "1990M01", {"outlier=none"}, "mq=12 lam=-1 npred=8 inic=3 idif=3 seats=2", 2, {}},
        {kFrequencyQuarterly, "1990Q1", {"RUNTYPE=T", "arima=fdiff", "sd=0", "TRANS=none"},
         "mq=4 lam=1 npred=8 inic=3 idif=2 iatip=1 aio=0 d=1 bd=0", 0, {}},
        {kFrequencyMonthly, "1990M01", {"fcst=-3.7", "east=1", "trade=2", "va=3.5", "outlier=AoLs"},
         "mq=12 lam=-1 npred=-3 inic=3 idif=3 iatip=1 aio=3 seats=2 va=3.5 ieast=1 itrad=2", 2, {}},
        // A fixed outlier switches the automatic detection off; its data
        // line is its position in the sample and its type.
        {kFrequencyMonthly, "1990M01", {"aotrd=1991M03", "RUN=S"}, "mq=12 lam=-1 npred=8 inic=3 idif=3 seats=2 ireg=1",
         1, {"iuser=2 nser=1 regeff=1", "15 ao"}},
        {kFrequencyMonthly, "1990M01", {"OPT=\"mq=12 lam=0\"", "va=3", "SAVE=SA"}, "mq=12 lam=0", 2, {}},
        {kFrequencyMonthly, "1990M01", {"arima=other", "trans=other", "fcst=many", "nokey"},
         "mq=12 lam=-1 npred=8 inic=3 idif=3 iatip=1 aio=0 seats=2", 2, {}},
    };
    for (const Case& row : kCases) {
        SeriesTestPage page(row.frequency, row.start, 48);
        Range range(page);
        oxTramoSeatsOptions options;
        options.baseName = "X";
        EXPECT_TRUE(options.ParseCommandOptions(Words(row.words), range.tramo)) << GetErrorMessage().c_str();
        EXPECT_EQ(options.commandInput, row.text);
        EXPECT_EQ(options.runMode, row.runMode) << row.text;
        EXPECT_EQ(options.regList, row.regList) << row.text;
        EXPECT_TRUE(options.fromCommand);
        ClearError();
    }
}

TEST(TramoSeatsOptions, SaveWordsAndRunTypes) {
    SeriesTestPage page(kFrequencyMonthly, "1990M01", 48);
    Range range(page);
    oxTramoSeatsOptions options;
    options.baseName = "X";
    // Words of SAVE= are matched in any order, and one that names no output, such as "nothing", is
    // passed over without an error.
    ASSERT_TRUE(options.ParseCommandOptions(Words({"SAVE=sa hat nothing"}), range.tramo));
    // The slots run HAT, LIN, POL, SA, TRD, IR, SF, CYC: the first three can come from TRAMO
    // alone, the other five need SEATS.
    const bool saOnly[8] = {true, false, false, true, false, false, false, false};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(options.save[k], saOnly[k]) << k;
    // TRAMO alone without SAVE: the SEATS series are cleared at validation.
    ASSERT_TRUE(options.ParseCommandOptions(Words({"RUNTYPE=T"}), range.tramo));
    // The same record is parsed a second time, so this also shows that a command without SAVE=
    // goes back to the default set and does not keep the sa and hat of the command before.
    ASSERT_TRUE(options.Validate());
    const bool tramoOnly[8] = {true, true, true, false, false, false, false, false};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(options.save[k], tramoOnly[k]) << k;
}

TEST(TramoSeatsOptions, OptionErrors) {
    SeriesTestPage page(kFrequencyMonthly, "1990M01", 60);
    // The sample ends 12 months before the page does. With the default horizon of 8 a regressor
    // must cover 48 + 8 = 56 values, and 60 is the most the page can supply.
    page.SetSample(0, 47);
    MakeSeries("R1", 60);
    MakeSeries("R2", 60);
    // A matrix is a page object of the wrong type for a regressor; naming it must give the same
    // error as a name that does not exist.
    auto* matrix = new Matrix(2, 2);
    FinishNewObject(matrix, "M1", false, false, nullptr, nullptr, false);
    struct Case {
        std::initializer_list<const char*> words;
        int error;
    };
    // The ilong rows bracket the range: 40 does not even cover the sample of 48, 61 runs past the
    // page of 60, and 60 is accepted. The OPT= conflict is tried in both orders because it must
    // not depend on which word comes first.
    const Case kCases[] = {
        {{"OPT=mq=12", "fcst=4"}, kErrorTramoOptionsCombined},
        {{"fcst=4", "OPT=mq=12"}, kErrorTramoOptionsCombined},
        {{"REG=iuser=-1 nser=1 ilong=56", "trans=log"}, kErrorTramoOptionsCombined},
        {{"rg=M1"}, kErrorTramoRegressorName},
        {{"rgtrd=NOSUCH"}, kErrorTramoRegressorName},
        {{"REG=iuser=1 nser=1 ilong=56", "REGNAME=R1"}, kErrorTramoIuserOne},
        {{"REG=iuser=-1 nser=1", "REGNAME=R1"}, kErrorTramoIlongMissing},
        {{"REGNAME=R1"}, kErrorTramoIlongMissing},
        {{"REG=iuser=-1 nser=1 ilong=61", "REGNAME=R1"}, kErrorTramoIlongRange},
        {{"REG=iuser=-1 nser=1 ilong=40", "REGNAME=R1"}, kErrorTramoIlongRange},
        {{"REG=iuser=-1 ilong=56", "REGNAME=R1"}, kErrorTramoNserMissing},
        {{"REG=iuser=-1 nser=2 ilong=56", "REGNAME=R1"}, kErrorTramoNserMismatch},
        {{"REG=iuser=-1 nser=1 ilong=60", "REGNAME=R1"}, 0},
    };
    ScopedHome home;
    for (const Case& row : kCases) {
        Range range(page);
        oxTramoSeatsOptions options;
        ASSERT_TRUE(options.PrepareWorkDirectory());
        options.baseName = "X";
        // The returned value is left aside; the error code decides, and it is 0 for the one row
        // that must succeed.
        options.ParseCommandOptions(Words(row.words), range.tramo);
        EXPECT_EQ(ErrorCode(), row.error) << *row.words.begin();
        ClearError();
        if (row.error == 0) {
            // The REG text, then the file of the series' 60 values.
            ASSERT_EQ(options.regList.size(), 2u);
            // The second entry of regList is a path and not data: the values go to a file in the
            // working directory and the namelist names that file.
            EXPECT_EQ(options.regList[1], options.WorkPath("TRAMO/oxreg1.dat"));
            const std::string file = ReadText(options.regList[1]);
            // rfind with position 0 can match nowhere but at the start, so a result of 0 means
            // that the text begins with these lines. The same idiom serves as a prefix test in the
            // tests below.
            EXPECT_EQ(file.rfind(" 100\r\n 101\r\n", 0), 0u);
            // 159 is 100 + 59, the page's last value, so the file follows ilong=60 and goes past
            // the end of the sample at position 47.
            EXPECT_NE(file.find(" 159\r\n"), std::string::npos);
            EXPECT_EQ(options.CommandNamelist(true), "$INPUT mq=12 lam=-1 npred=8 inic=3 idif=3 iatip=1 aio=0 seats=2 ireg=1, $\r\n"
                                                     "$REG iuser=-1 nser=1 ilong=60$\r\n" + options.regList[1] + "\r\n");
        }
    }
}

TEST(TramoSeatsOptions, ValidationErrors) {
    SeriesTestPage page(kFrequencyMonthly, "1990M01", 48);
    struct Case {
        // A lambda without captures converts to this plain function pointer, so a row can hold its
        // change to the default record as code.
        void (*change)(oxTramoSeatsOptions&);
        int error;
    };
    // The order limits belong to SEATS: sd=3 is refused in the default run mode but passes with
    // runMode 0, where SEATS is not called. A horizon of 0 is valid and -1 is not.
    const Case kCases[] = {
        {[](oxTramoSeatsOptions& o) { o.regList = {"iuser=-1"}; }, kErrorTramoRegPairs},
        {[](oxTramoSeatsOptions& o) { o.sma = -1; }, kErrorTramoNegativeOrders},
        {[](oxTramoSeatsOptions& o) { o.sd = 3; }, kErrorSeatsOrderLimits},
        {[](oxTramoSeatsOptions& o) { o.sd = 3, o.runMode = 0; }, 0},
        {[](oxTramoSeatsOptions& o) { o.ar = 4, o.runMode = 1; }, kErrorSeatsOrderLimits},
        {[](oxTramoSeatsOptions& o) { o.horizon = -1; }, kErrorTramoForecastPeriod},
        {[](oxTramoSeatsOptions& o) { o.horizon = 0; }, 0},
    };
    for (const Case& row : kCases) {
        oxTramoSeatsOptions options;
        options.baseName = "X";
        row.change(options);
        EXPECT_EQ(options.Validate(), row.error == 0);
        EXPECT_EQ(ErrorCode(), row.error);
        ClearError();
    }
}

TEST(TramoSeatsInput, SeriesDataAndRecordNamelists) {
    ScopedHome home;
    {
        // An annual start writes period 1; a missing value -99999.
        SeriesTestPage page(kFrequencyAnnual, "1990", 12);
        series* x = MakeSeries("X", 12, 1);
        Range range(page);
        const std::string data = TramoSeriesData(*x, range.tramo);
        // The second line is count, year, period and frequency, the layout that ReadSeries in the
        // double takes apart.
        EXPECT_EQ(data.rfind("oxtramo\r\n12 1990 1 1\r\n 100\r\n -99999\r\n 102\r\n", 0), 0u) << data;
    }
    SeriesTestPage page(kFrequencyQuarterly, "1990Q3", 40);
    // 32 of the 40 quarters are in the sample; the 8 after it supply the regressors' values for
    // the forecast periods.
    page.SetSample(0, 31);
    series* x = MakeSeries("X", 40);
    // 26 characters cover the tag line (9 with its line end), the header line (13) and the first
    // value (4). The temporary Range lives until the end of this statement, long enough for its
    // tramo member to be read.
    EXPECT_EQ(TramoSeriesData(*x, Range(page).tramo).substr(0, 26), "oxtramo\r\n32 1990 3 4\r\n 100");
    Range range(page);
    oxTramoSeatsOptions options;
    ASSERT_TRUE(options.PrepareWorkDirectory());
    // The defaults: no ireg= and no blocks.
    EXPECT_EQ(options.InputNamelist(range.tramo), "$INPUT mq=4,lam=-1,npred=8,inic=3,idif=3,iatip=1,aio=0,ieast=0,itrad=0,seats=2,$\r\n");
    // SEATS alone gets a shorter list: the horizon is written as fh= in place of npred=, and the
    // keys for outliers, Easter and trading day are left out.
    options.runMode = 1;
    options.arimaSearch = 1;
    EXPECT_EQ(options.InputNamelist(range.tramo), "$INPUT mq=4,lam=-1,fh=8,d=1,bd=1,$\r\n");
    options.runMode = 0;
    options.arimaSearch = 0;
    // The numbers written are not the option values themselves: transformation 1 becomes lam=0,
    // outliers 4 becomes aio=3, easter 2 becomes ieast=-1, and trading day 3 with the significance
    // flag becomes itrad=-6. With arimaSearch 0 all the orders are spelled out.
    options.transformation = 1;
    options.outliers = 4;
    options.easter = 2;
    options.tradingDay = 3;
    options.tradingDaySignificant = true;
    options.horizon = 4;
    EXPECT_EQ(options.InputNamelist(range.tramo),
              "$INPUT mq=4,lam=0,npred=4,inic=0,idif=0,iatip=1,aio=3,ieast=-1,itrad=-6,d=1,bd=1,p=0,q=1,bp=0,bq=1,$\r\n");

    // Two regressors (a series and a group of three) and the holiday
    // series: files 1, 2 and 3; the holiday counts 6 under trading day 3;
    // each outlier one more.
    MakeSeries("R", 40);
    MakeSeries("H", 40);
    // The group is created on the heap because FinishNewObject makes it an object of the page, to
    // be found by the name "G" when the regressors are resolved.
    series_list* group = new series_list(3);
    for (const char* name : {"G1", "G2", "G3"}) {
        MakeSeries(name, 40);
        group->AddSeriesName(name, false);
    }
    FinishNewObject(group, "G", false, false, nullptr, nullptr, false);
    options.runMode = 2;
    options.arimaSearch = 2;
    // ireg=12 is the sum over all blocks: 1 for R, 3 for the group, 6 for the holiday and 1 for
    // each of the two outliers. ilong=36 is 32 observations plus the horizon of 4.
    options.userRegressors = {"R(regeff=trd)", "G(regeff=add)"};
    options.userHoliday = true;
    options.holidaySeries = "H";
    // Positions count from the sample's start, 1990Q3 as 1: 1991.02 is the second quarter of 1991
    // and gives 4, 1992.04 gives 10. regeff=add writes no regeff key, while sa is written as 4 and
    // trd as 1.
    options.outlierList = {"ls=1991.02, regeff=sa", "tc=1992.04, regeff=add"};
    const std::string namelist = options.InputNamelist(range.tramo);
    // A failure makes InputNamelist return an empty string, so the error is checked first and its
    // message shown in place of a long text difference.
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    const std::string folder = options.WorkPath("TRAMO/");
    EXPECT_EQ(namelist,
              "$INPUT mq=4,lam=0,npred=4,inic=3,idif=3,iatip=1,aio=3,ieast=-1,itrad=-6,seats=2,ireg=12,$\r\n"
              "$REG iuser=-1, nser=1, ilong=36, regeff=1$\r\n" + folder + "oxreg1.dat\r\n"
              "$REG iuser=-1, nser=3, ilong=36$\r\n" + folder + "oxreg2.dat\r\n"
              "$REG iuser=-2, nser=6, ilong=36$\r\n" + folder + "oxreg3.dat\r\n"
              "$REG iuser=2, nser=1, regeff=4$\r\n4 ls\r\n"
              "$REG iuser=2, nser=1$\r\n10 tc\r\n");
    // The sample and the four forecasts, three values a line for the group.
    const std::string groupFile = ReadText(folder + "oxreg2.dat");
    EXPECT_EQ(groupFile.rfind(" 100 100 100\r\n 101 101 101\r\n", 0), 0u);
    EXPECT_EQ(std::count(groupFile.begin(), groupFile.end(), '\n'), 36);
    // A holiday without trading day, a regressor that is gone, a missing
    // value, an unknown outlier type.
    options.tradingDay = 0;
    // Any failure must return an empty text, never a half-built list, together with its own error
    // code; the cases below change one cause at a time.
    EXPECT_EQ(options.InputNamelist(range.tramo), "");
    EXPECT_EQ(ErrorCode(), kErrorMessageInSubject);
    ClearError();
    // The holiday is switched off before the next case; left on, its error could hide the one for
    // the missing regressor.
    options.userHoliday = false;
    options.userRegressors = {"GONE(regeff=add)"};
    EXPECT_EQ(options.InputNamelist(range.tramo), "");
    EXPECT_EQ(ErrorCode(), kErrorTramoNotSeriesOrGroup);
    ClearError();
    // Position 33 lies after the sample's end at 31 but inside the four forecast periods, so the
    // check for missing values must reach over the horizon too.
    MakeSeries("N", 40, 33);
    options.userRegressors = {"N(regeff=add)"};
    EXPECT_EQ(options.InputNamelist(range.tramo), "");
    EXPECT_EQ(ErrorCode(), kErrorNoMissingData);
    ClearError();
    options.userRegressors.clear();
    options.outlierList = {"xx=1991.02, regeff=sa"};
    EXPECT_EQ(options.InputNamelist(range.tramo), "");
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
}

TEST(TramoSeatsLibrary, MissingLibraryAndLongPaths) {
    ScopedHome home;
    oxTramoSeatsOptions options;
    ASSERT_TRUE(options.PrepareWorkDirectory());
    // Four of the five: the missing one is named and nothing is written.
    const std::string partial = std::string(std::getenv("TMPDIR")) + "/partial/";
    std::filesystem::create_directories(partial);
    // Copies the entries 0 to 3 of kTramoSeatsLibraries; the fifth, libentry.so, is the one the
    // error has to name.
    for (int k = 0; k < 4; ++k)
        std::filesystem::copy_file(options.programDirectory + kTramoSeatsLibraries[k], partial + kTramoSeatsLibraries[k]);
    SeriesTestPage page(kFrequencyMonthly, "1990M01", 48);
    series* x = MakeSeries("X", 48);
    Range range(page);
    options.baseName = "X";
    TramoSeats run(options.workingDirectory, partial);
    EXPECT_EQ(run.RunAll(*x, range.tramo, options), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorFileNotFound);
    EXPECT_EQ(std::string(CurrentError().subject.c_str()), partial + "libentry.so");
    ClearError();
    // The input file must not exist, which shows that the libraries are checked before the working
    // directory is touched.
    EXPECT_FALSE(std::filesystem::exists(options.WorkPath("TRAMO/serie")));

    // A working directory whose names do not fit 180 characters is refused,
    // not cut, and the call is not made.
    const std::string deep = options.workingDirectory + std::string(170, 'd') + "/";
    EXPECT_FALSE(CallTramo(deep, options.programDirectory));
    EXPECT_EQ(ErrorCode(), kErrorMessageInSubject);
    EXPECT_NE(std::string(CurrentError().subject.c_str()).find("180"), std::string::npos);
    ClearError();
}

// Holds what a whole run needs: a home, a page of 60 months with the sample on the first 48, the
// series X and an options record with its working directory. The doubles are steered through the
// environment variable, which belongs to the whole process and is therefore cleared both before
// and after each test.
class TramoSeatsRun : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("OSTREL_TRAMO_DOUBLE");
        page_.SetSample(0, 47);
        x_ = MakeSeries("X", 60);
        Prepare(options_);
        options_.baseName = "X";
    }
    void TearDown() override { ::unsetenv("OSTREL_TRAMO_DOUBLE"); }

    // Parses the words, validates and runs, in that order, and returns null at the first step that
    // fails, with the error left set. The caller owns the text returned. The range is built anew
    // on each call, but options_ is shared by all runs of one test.
    TextObject* Run(std::initializer_list<const char*> words) {
        range_ = std::make_unique<Range>(page_);
        if (!options_.ParseCommandOptions(Words(words), range_->tramo) || !options_.Validate()) return nullptr;
        TramoSeats run(options_.workingDirectory, options_.programDirectory);
        return run.RunAll(*x_, range_->tramo, options_);
    }

    // Members are destroyed in reverse order, so the home outlives the page, the options and the
    // range that depend on it.
    ScopedHome home_;
    SeriesTestPage page_{kFrequencyMonthly, "1990M01", 60};
    series* x_ = nullptr;
    oxTramoSeatsOptions options_;
    std::unique_ptr<Range> range_;
};

TEST_F(TramoSeatsRun, BothStagesFillTheSeries) {
    char before[4096];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    // The stand-in leaves the process elsewhere: the caller's directory is
    // restored after each call.
    ::setenv("OSTREL_TRAMO_DOUBLE", "chdir", 1);
    std::unique_ptr<TextObject> text(Run({"fcst=15"}));
    ASSERT_TRUE(text) << GetErrorMessage().c_str();
    char after[4096];
    ASSERT_NE(::getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(before, after);

    const std::string shown(text->Text());
    // The TRAMO double writes a NUL after "observations", and the text shown has a blank there:
    // the NUL must not cut the output short before the SEATS part.
    EXPECT_EQ(shown.rfind("TRAMO double: 48 observations \nSEATS double: 48 observations\n", 0), 0u) << shown;
    // The calls in order, with their buffers as agreed, in the working
    // directory.
    const std::string w = options_.workingDirectory;
    std::string folder = w;
    // getcwd gives the directory without a trailing slash, while workingDirectory ends in one.
    folder.pop_back();
    EXPECT_EQ(ReadText(w + "calls.txt"),
              "TRAMO buffers-ok " + w + "TRAMO/seats.itr " + w + "TRAMO/OUTPUT " + w + "TRAMO/GRAPH " + w +
                  "TRAMO/serie oxtramo.out cwd=" + folder + "\n" + "SEATS buffers-ok " + w + "SEATS/serie2 oxtramo.out " +
                  w + "SEATS/OUTPUT " + w + "SEATS/GRAPH cwd=" + folder + "\n");
    // The double copies its input to seats.itr, so equal files show that the SEATS input was taken
    // from what TRAMO left behind.
    EXPECT_EQ(ReadText(w + "SEATS/serie2"), ReadText(w + "TRAMO/serie"));

    series* hat = Find("X_HAT");
    series* sa = Find("X_SA");
    series* pol = Find("X_POL");
    series* cyc = Find("X_CYC");
    ASSERT_TRUE(hat && sa && pol && cyc);
    // Forecasts only after the sample, cut at the page's end (12 of 15).
    EXPECT_TRUE(IsMissing(hat->Value(47)));
    // The last observation is 100 + 47 = 147 and FUNORIG.T5 adds 10 for every step, so position 48
    // holds 157 and position 59, step 12, holds 267. TRAMO's own PRED.T6 would have given 148;
    // after both stages the SEATS forecast is the one kept.
    EXPECT_EQ(hat->Value(48), 147 + 10);
    EXPECT_EQ(hat->Value(59), 147 + 120);
    // The shift tells which file filled the series: SAFIN.T is the values - 1, so 100 becomes 99.
    // From position 48 the values come from FSAFIN.T5, -1 for the first step down to -12.
    EXPECT_EQ(sa->Value(0), 99);
    EXPECT_EQ(sa->Value(47), 146);
    EXPECT_EQ(sa->Value(48), -1);
    EXPECT_EQ(sa->Value(59), -12);
    // 110 + 1000 points to XINT.T of TRAMO, and 142 = 147 - 5 below to CFIN.T of SEATS.
    EXPECT_EQ(pol->Value(10), 1110);
    EXPECT_EQ(cyc->Value(47), 142);
    EXPECT_STREQ(sa->GetNameText().c_str(), "X_SA");
}

TEST_F(TramoSeatsRun, TramoAloneMakesThreeSeries) {
    std::unique_ptr<TextObject> text(Run({"RUNTYPE=T", "fcst=3"}));
    ASSERT_TRUE(text) << GetErrorMessage().c_str();
    EXPECT_EQ(std::string(text->Text()).find("SEATS"), std::string::npos);
    for (const char* made : {"X_HAT", "X_LIN", "X_POL"}) EXPECT_TRUE(Find(made)) << made;
    for (const char* absent : {"X_SA", "X_TRD", "X_IR", "X_SF", "X_CYC"}) EXPECT_FALSE(Find(absent)) << absent;
    series* hat = Find("X_HAT");
    EXPECT_TRUE(IsMissing(hat->Value(47)));
    // Without SEATS the forecasts come from PRED.T6, 147 + 1 to 147 + 3. With a horizon of 3,
    // position 51 gets no value although the page goes on.
    EXPECT_EQ(hat->Value(48), 148);
    EXPECT_EQ(hat->Value(50), 150);
    EXPECT_TRUE(IsMissing(hat->Value(51)));
    EXPECT_EQ(Find("X_LIN")->Value(5), 105);
}

namespace shown_group {
// The hook is a plain function pointer and can carry no state, so the names it saw are kept in
// this variable, which the test clears before its first run.
std::vector<std::string> members;
TBaseWindow* Record(nobject* object, viewObject*, int) {
    members.clear();
    // The names are copied out at once because the group does not outlive the run.
    if (auto* group = dynamic_cast<series_list*>(object))
        for (int i = 0; i < group->Count(); ++i) members.push_back(group->GetMemberName(i).c_str());
    return nullptr;  // no window took it: the run deletes the group
}
}  // namespace shown_group

TEST_F(TramoSeatsRun, TheSeriesComeUpTogetherAndKeepTheirLabelsWithoutAutoLabel) {
    // Starts from the functions now registered and replaces one of them, so the others keep
    // working; ScopedHook puts the old set back at the end of the test.
    ObjectWindowAccess windows = GetObjectWindowAccess();
    windows.ShowObjectWindow = shown_group::Record;
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> showing(windows);
    ScopedSettingsFolder settings(home_.Settings());
    GetProgramSettings().WriteInt(kSectionOptions, kKeyAutoLabel, 0);
    shown_group::members.clear();
    std::unique_ptr<TextObject> text(Run({"RUNTYPE=T"}));
    ASSERT_TRUE(text) << GetErrorMessage().c_str();
    // The whole list is compared, so a missing name, an extra one or another order fails.
    EXPECT_EQ(shown_group::members, (std::vector<std::string>{"X_HAT", "X_LIN", "X_POL"}));
    series* lin = Find("X_LIN");
    ASSERT_TRUE(lin);
    EXPECT_STREQ(lin->GetSource().c_str(), "");
    EXPECT_STREQ(lin->GetDisplayNameField().c_str(), "");

    // With automatic labels the source names the file.
    GetProgramSettings().WriteInt(kSectionOptions, kKeyAutoLabel, 1);
    // The second run meets the series of the first one on the page and must fill them again, now
    // with a source text, without refusing their names.
    std::unique_ptr<TextObject> again(Run({"RUNTYPE=T"}));
    ASSERT_TRUE(again) << GetErrorMessage().c_str();
    EXPECT_EQ(std::string(Find("X_LIN")->GetSource().c_str()).rfind("TRAMO output file ", 0), 0u);
}

TEST_F(TramoSeatsRun, MissingOutputs) {
    // No seats.itr after TRAMO: the SEATS stage fails with a file error.
    ::setenv("OSTREL_TRAMO_DOUBLE", "no-itr", 1);
    // Run gives a plain pointer here and not a unique_ptr, since null is expected and there is
    // nothing to free.
    EXPECT_EQ(Run({}), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorFileNotFound);
    EXPECT_EQ(std::string(CurrentError().subject.c_str()), options_.WorkPath("TRAMO/seats.itr"));
    ClearError();

    // SEATS's printed output under NOSERIE.OUT is still its output; a
    // SAFIN.T of an earlier run is deleted, and the series it would have
    // filled is NA over the sample and named, not left as it was.
    ::setenv("OSTREL_TRAMO_DOUBLE", "noserie no-safin", 1);
    // The temporary stream closes the file at the end of the statement. It holds the six header
    // lines and no values, which marks it as left over.
    std::ofstream(options_.WorkPath("SEATS/GRAPH/SERIES/SAFIN.T")) << "48\n1\n2\n3\n4\n5\n";
    // The series starts with 100, 101 and so on, so NA at positions 0 and 47 can come from nothing
    // but the run.
    series* sa = MakeSeries("X_SA", 60);
    std::unique_ptr<TextObject> text(Run({"RUNTYPE=S"}));
    ASSERT_TRUE(text) << GetErrorMessage().c_str();
    const std::string shown(text->Text());
    EXPECT_EQ(shown.rfind("SEATS double: 48 observations\n", 0), 0u) << shown;
    EXPECT_NE(shown.find("SAFIN.T was not written by SEATS: X_SA is NA over the sample."), std::string::npos) << shown;
    EXPECT_FALSE(std::filesystem::exists(options_.WorkPath("SEATS/GRAPH/SERIES/SAFIN.T")));
    EXPECT_TRUE(IsMissing(sa->Value(0)));
    EXPECT_TRUE(IsMissing(sa->Value(47)));
    // SEATS alone: no TRAMO interpolation either.
    EXPECT_NE(shown.find("XINT.T was not written by TRAMO"), std::string::npos);
    // The SEATS input holds the series and the command's namelist.
    const std::string serie2 = ReadText(options_.WorkPath("SEATS/serie2"));
    EXPECT_NE(serie2.find("\r\n$INPUT mq=12 lam=-1 npred=8 inic=3 idif=3 iatip=1 aio=0 seats=2, $\r\n"), std::string::npos);

    // A printed output missing altogether: error 46 with the hint.
    ::setenv("OSTREL_TRAMO_DOUBLE", "noserie", 1);
    // The second argument picks the stage: true reads the SEATS outputs, false those of TRAMO.
    TramoOutput seats(options_.workingDirectory, true);
    // Removes what the previous run left, so that LoadText finds the printed output under neither
    // of its two names; " nor " in the detail shows that both were tried.
    seats.DeleteAll();
    std::string unused;
    EXPECT_FALSE(seats.LoadText(&unused));
    EXPECT_EQ(ErrorCode(), kErrorFileOpen);
    EXPECT_NE(std::string(CurrentError().detail.c_str()).find(" nor "), std::string::npos);
    ClearError();
}

TEST_F(TramoSeatsRun, DataFileReaders) {
    range_ = std::make_unique<Range>(page_);
    TramoOutput tramo(options_.workingDirectory, false);
    TramoOutput seats(options_.workingDirectory, true);
    std::vector<std::string> headers;
    series* y = MakeSeries("Y", 60);
    // A .T file shorter than the sample: error 49 naming it.
    std::ofstream(options_.WorkPath("TRAMO/GRAPH/SERIES/xlin.t")) << "1\n2\n3\n4\n5\n6\n7 8\n";
    // The file was written as xlin.t and the error must name it so: the reader finds it despite
    // the small letters. After six header lines it holds two values for a sample of 48.
    EXPECT_FALSE(tramo.ReadSeries(kTramoLinearized, &headers, *y, false, range_->tramo));
    EXPECT_EQ(ErrorCode(), kErrorUnexpectedEnd);
    EXPECT_EQ(std::string(CurrentError().subject.c_str()), options_.WorkPath("TRAMO/GRAPH/SERIES/xlin.t"));
    ClearError();
    // The headers are handed over even though the values then ran out.
    EXPECT_EQ(headers.size(), 6u);
    // A .T5 file with three numbers a value (third header line not 0):
    // k = 5, m = 2; 9 skipped, then two values after two skipped each.
    std::ofstream(options_.WorkPath("SEATS/GRAPH/FORECAST/FSAFIN.T5"))
        << "5\nh\n1\nh\nh\nh\n0 0 0 0 0 0 0 0 0\n9 9 71\n9 9 72\n";
    // Position 48 gets 71 and 49 gets 72. The 9 numbers skipped first are 3 (m + 1) with m = 2,
    // the same count of leading numbers the TRAMO double writes to PRED.T6.
    EXPECT_TRUE(seats.ReadSeries(kSeatsFinalAdjustedForecast, &headers, *y, false, range_->tramo));
    // 147 at position 47 and 150 at position 50 are the series' own values: reading a forecast
    // file must leave alone both the sample and whatever lies after the last forecast.
    EXPECT_EQ(y->Value(47), 147);
    EXPECT_EQ(y->Value(48), 71);
    EXPECT_EQ(y->Value(49), 72);
    EXPECT_EQ(y->Value(50), 150);
    // What is not read: a pattern, a TRAMO index outside the list, a
    // spectrum (after its header).
    struct Case {
        bool seats;
        int index;
        const char* text;
    };
    const Case kCases[] = {{false, 19, "cannot read multiple files!"},
                           {false, 3, "unknown output data file!"},
                           {false, 40, "unknown output data file!"}};
    for (const Case& row : kCases) {
        // All three rows use TRAMO indexes, and each must be refused with its own message as an
        // internal error.
        EXPECT_FALSE((row.seats ? seats : tramo).ReadSeries(row.index, &headers, *y, false, range_->tramo));
        EXPECT_EQ(ErrorCode(), kErrorInternal);
        EXPECT_STREQ(CurrentError().subject.c_str(), row.text);
        ClearError();
    }
    std::ofstream(options_.WorkPath("SEATS/GRAPH/SPECTRA/SPECT.T3")) << "1\n2\n3\n4\n5\n6\n";
    EXPECT_FALSE(seats.ReadSeries(70, &headers, *y, false, range_->tramo));
    EXPECT_STREQ(CurrentError().subject.c_str(), "not yet implemented!\n");
    ClearError();
    // Index 0 returns false with no error set, so a caller can tell "nothing to read" from a
    // failure by the error code.
    EXPECT_FALSE(seats.ReadSeries(0, &headers, *y, false, range_->tramo));
    EXPECT_EQ(ErrorCode(), 0);
}

}  // namespace
