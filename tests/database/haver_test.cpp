// Haver databases against a fake of the vendor library: the dates the
// library is asked for, the series built from its records, the search over
// HAVERDIR.ini, the dialog when nothing is named, and HCONVERT's skipping
// of unreadable records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "command/command_processor.h"
#include "command/command_startup.h"
#include "core/numbers/na.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/dates/date_calendar.h"
#include "database/foreign/foreign_commands.h"
#include "database/foreign/haver.h"
#include "database/foreign/service_folders.h"
#include "database/foreign/vendor_dialog_records.h"
#include "database/store_fetch.h"
#include "database_fixture.h"
#include "support/fake_dlx_api.h"
#include "support/scoped_dialogs.h"
#include "workfile/pages/helper_wf.h"

namespace {

// The dates come from this Python function of the rule (years after 1900
// counted from 1900, earlier ones as they stand):
//   def haver_date(f, y, m, d):
//       yy = y - 1900 if y > 1900 else y
//       return {'A': yy, 'Q': yy * 10 + (m - 1) // 3 + 1, 'M': yy * 100 + m}.get(f, (yy * 100 + m) * 100 + d)
// haver_date('Q', 1990, 1, 1) = 901, haver_date('Q', 2007, 10, 1) = 1074,
// haver_date('M', 2005, 3, 1) = 10503, haver_date('D', 1990, 3, 15) = 900315,
// haver_date('A', 1990, 1, 1) = 90, haver_date('A', 1900, 1, 1) = 1900,
// haver_date('M', 1899, 12, 1) = 189912, haver_date('W', 2001, 1, 5) = 1010105.
TEST(HaverDates, FollowTheLibrarysCount) {
    // Years on both sides of 1900 are included because the count changes there: 1990 is stored as
    // 90, but 1900 stays 1900 and 1899 stays 1899.
    const struct {
        int frequency, year, month, day, expected;
    } cases[] = {
        {kFrequencyQuarterly, 1990, 1, 1, 901},    {kFrequencyQuarterly, 2007, 10, 1, 1074},
        {kFrequencyMonthly, 2005, 3, 1, 10503},    {kFrequencyDaily5, 1990, 3, 15, 900315},
        {kFrequencyAnnual, 1990, 1, 1, 90},        {kFrequencyAnnual, 1900, 1, 1, 1900},
        {kFrequencyMonthly, 1899, 12, 1, 189912},  {kFrequencyWeekly, 2001, 1, 5, 1010105},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HaverDate(c.frequency, c.year, c.month, c.day), c.expected) << c.year << "-" << c.month;
        // And back: the first day of the period.
        int year = 0, month = 0, day = 0;
        HaverDateText(c.expected, c.frequency, false, &year, &month, &day);
        EXPECT_EQ(year, c.year);
        // An annual code carries no month, so it reads back as January. A quarter gives its first
        // month: 1074 is quarter 4 of 107, hence October 2007. The day is not compared.
        EXPECT_EQ(month, c.frequency == kFrequencyAnnual ? 1 : c.month);
    }
    int year = 0, month = 0, day = 0;
    EXPECT_EQ(HaverDateText(1074, kFrequencyQuarterly, false, &year, &month, &day), "2007.4");
    EXPECT_EQ(HaverDateText(10503, kFrequencyMonthly, false, &year, &month, &day), "2005.03");
    EXPECT_EQ(HaverDateText(900315, kFrequencyDaily5, false, &year, &month, &day), "03/15/1990");
    // The flag puts the day before the month in a daily date.
    EXPECT_EQ(HaverDateText(900315, kFrequencyDaily5, true, &year, &month, &day), "15/03/1990");
}

// Sets up two fake Haver databases, keyed by the same full paths the commands and the library
// open. The tests rely on the exact positions and values filled in here.
class Haver : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        StartCommand();
        RegisterForeignSourceCommands();
        RegisterStoreFetchCommands();
        first_ = PathOf("usecon");
        second_ = PathOf("intl");
        FakeHaverSeries gdp;
        gdp.frequencyCode = kHaverQuarterly;
        gdp.start = 901;
        gdp.end = 1074;
        // 901 to 1074 is 1990Q1 to 2007Q4, 18 years of four quarters, so 72 values fill the range
        // exactly.
        for (int k = 0; k < 72; ++k) gdp.values.push_back(100.0 + k);
        // Index 3 is 1990Q4; the import has to turn this marker into NA.
        gdp.values[3] = kHaverMissing;
        gdp.description = "Gross Domestic Product";
        gdp.source = "BEA";
        gdp.units = "Bil.$";
        data_.databases[first_]["GDP"] = gdp;
        // Copied after gdp is complete, so C has the same range, values and missing quarter and
        // differs only in its description.
        FakeHaverSeries c = gdp;
        c.description = "Consumption";
        data_.databases[first_]["C"] = c;
        FakeHaverSeries cpi;
        cpi.frequencyCode = kHaverMonthly;
        cpi.start = 10503;
        cpi.end = 10512;
        // March to December 2005 is ten months.
        cpi.values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        data_.databases[second_]["CPI"] = cpi;
        FakeHaverSeries daily;
        daily.frequencyCode = kHaverDaily5;
        daily.start = 900315;
        daily.end = 900321;
        // March 15, 1990 is a Thursday and the 21st a Wednesday; without the weekend that leaves
        // five days.
        daily.values = {1, 2, 3, 4, 5};
        data_.databases[second_]["FFED"] = daily;
        const std::string settings = ServiceSettingsFolder();
        std::filesystem::create_directories(settings);
        haverIni_ = settings + "/HAVERDIR.ini";
        // A list left by an earlier run would give commands a database to search when the test
        // expects none.
        std::filesystem::remove(haverIni_);
    }
    void TearDown() override {
        std::filesystem::remove(haverIni_);
        // The flag belongs to the shared command processor, not to the fixture, so it would
        // otherwise carry over into the next test.
        TheCommandProcessor().programRunning = 0;
        DatabaseTest::TearDown();
    }
    // Gives null both when the name is absent and when it belongs to an object that is not a
    // series.
    static series* Named(const char* name) { return dynamic_cast<series*>(Active()->FindObject(name, 0, false)); }

    FakeHaverData data_;
    // Built from the address of data_, so it must be declared after it; it is then also destroyed
    // first.
    ScopedFakeDlx fake_{&data_};
    std::string first_, second_, haverIni_;
};

TEST_F(Haver, TheLibraryIsAskedForTheRangeOfTheRecordAtItsFrequency) {
    const struct {
        const char* database;
        const char* name;
        int start, end, frequencyCode, count;
        const char* firstLabel;
    } cases[] = {
        {"usecon", "GDP", 901, 1074, kHaverQuarterly, 72, "1990Q1"},
        {"intl", "CPI", 10503, 10512, kHaverMonthly, 10, "2005M03"},
        {"intl", "FFED", 900315, 900321, kHaverDaily5, 5, "03/15/1990"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The call log outlives a case, and the check below expects exactly one entry.
        data_.dataCalls.clear();
        HaverLibrary library;
        ASSERT_TRUE(library.Open(PathOf(c.database), 0));
        ASSERT_TRUE(library.Describe(c.name)) << GetErrorMessage().c_str();
        // FetchIntoHelper takes no name: it works on the record that Describe last found, so Open,
        // Describe and fetch must run in this order. The caller owns the returned helper.
        std::unique_ptr<HelperWF> helper(library.FetchIntoHelper());
        ASSERT_NE(helper, nullptr) << GetErrorMessage().c_str();
        ASSERT_EQ(data_.dataCalls.size(), 1u);
        EXPECT_EQ(data_.dataCalls[0].start, c.start);
        EXPECT_EQ(data_.dataCalls[0].end, c.end);
        EXPECT_EQ(data_.dataCalls[0].frequencyCode, c.frequencyCode);
        EXPECT_EQ(helper->ObservationCount(), c.count);
        // The start code has become a real date: 10503 opens the helper at 2005M03.
        EXPECT_EQ(helper->FormatObsLabel(0), c.firstLabel);
    }
}

TEST_F(Haver, HfetchImportsWithLabelsMissingValuesAndAReservedNameRenamed) {
    // The workfile starts four quarters before the record, so record index k lands at workfile
    // index k + 4.
    NewWorkfile(kFrequencyQuarterly, "1989Q1", "2008Q4");
    ExecuteCommandText(("HFETCH(" + first_ + ") GDP C").c_str(), false);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    series* gdp = Named("GDP");
    ASSERT_NE(gdp, nullptr);
    EXPECT_TRUE(IsNA(gdp->Value(3)));   // 1989Q4: before the record
    EXPECT_EQ(gdp->Value(4), 100.0);    // 1990Q1
    EXPECT_TRUE(IsNA(gdp->Value(7)));   // 1.0E+9 in the record
    // The record's last value, 100 + 71, at 2007Q4.
    EXPECT_EQ(gdp->Value(4 + 71), 171.0);
    EXPECT_STREQ(gdp->GetDescriptionText().c_str(), "Gross Domestic Product");
    EXPECT_STREQ(gdp->GetSource().c_str(), "BEA");
    EXPECT_STREQ(gdp->GetUnits().c_str(), "Bil.$");
    // C is a reserved name in a workfile, so the series arrives as CX with its data unchanged.
    EXPECT_NE(Named("CX"), nullptr);
    EXPECT_EQ(Named("CX")->Value(4), 100.0);
}

TEST_F(Haver, TheListOfHaverdirIsSearchedInOrder) {
    // The indent and the blank line check that the reader tolerates both. The temporary stream
    // closes at the end of this statement, so the file is complete before HFETCH reads it.
    std::ofstream(haverIni_) << "  " << first_ << "\n\n" << second_ << "\n";
    NewWorkfile(kFrequencyMonthly, "2005M01", "2005M12");
    ExecuteCommandText("HFETCH CPI", false);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    ASSERT_NE(Named("CPI"), nullptr);
    // CPI is only in the second database listed. Its record starts in March, which is index 2 in a
    // workfile starting in January.
    EXPECT_EQ(Named("CPI")->Value(2), 1.0);
    ExecuteCommandText("HFETCH NOWHERE", false);
    EXPECT_EQ(ErrorCode(), kErrorNotInDatabase);
    EXPECT_STREQ(CurrentError().subject.c_str(), "NOWHERE");
    // When the whole list has been tried, the error names the last database searched.
    EXPECT_STREQ(CurrentError().detail.c_str(), second_.c_str());
    ClearError();
}

TEST_F(Haver, WithNothingNamedTheDialogAsksAndAProgramDoesNothing) {
    // The handler captures nothing and reaches the test through these statics. They are set again
    // on entry because statics keep their values if the test is repeated.
    static int asked = 0;
    static std::string database;
    asked = 0;
    database = first_;
    ScopedDialogs dialogs;
    dialogs.On<HaverDialogRecord>("IO_Haver", [](HaverDialogRecord& record) {
        ++asked;
        EXPECT_TRUE(record.form.import);
        // The dialog opens with the command's names already filled in. The handler supplies the
        // database and a lower case name, which still has to find GDP.
        EXPECT_EQ(record.form.names, "GDP");
        record.form.database = database;
        record.form.names = "gdp";
        return kDialogOk;
    });
    NewWorkfile(kFrequencyQuarterly, "1990Q1", "1990Q4");
    // No database is named and no list file exists, so the command would have to ask. While a
    // program runs it instead returns without a dialog, an error or an import.
    TheCommandProcessor().programRunning = 1;
    ExecuteCommandText("HFETCH GDP", false);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(Named("GDP"), nullptr);
    TheCommandProcessor().programRunning = 0;
    ExecuteCommandText("HFETCH GDP", false);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    EXPECT_EQ(asked, 1);
    ASSERT_NE(Named("GDP"), nullptr);
}

// Runs the copy once under the limit and once just over it. Skipped records are counted and
// reported at the end; the 101st ends the copy with that record's own error.
TEST_F(Haver, HconvertSkipsUpToAHundredUnreadableSeriesThenStops) {
    const struct {
        int unreadable;
        int error;
        const char* subject;
    } cases[] = {
        {2, kErrorMessageInSubject, "2 series could not be converted due to non-standard records in the Haver database."},
        {101, kErrorNotInDatabase, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unreadable);
        auto& database = data_.databases[first_];
        for (int k = 0; k < c.unreadable; ++k) {
            FakeHaverSeries bad = database["GDP"];
            // The copy of GDP is sound except for this flag, so the flag alone makes the record
            // unreadable.
            bad.nonStandard = true;
            char name[16];
            std::snprintf(name, sizeof name, "BAD%03d", k);
            database[name] = bad;
        }
        // Each case has its own target, so series stored by the first cannot appear in the
        // second's rows.
        const std::string target = "conv" + std::to_string(c.unreadable);
        const DBRegistryEntry made = MakeDatabase(target.c_str());
        // Neither the frequency nor the range fits the quarterly records, yet they are copied, so
        // HCONVERT does not need a matching workfile.
        NewWorkfile(kFrequencyAnnual, "2000", "2001");
        ExecuteCommandText(("HCONVERT " + first_ + " " + PathOf((target + ".odb").c_str())).c_str(), false);
        // An error is pending even after a copy that skipped two records and stored the rest, so
        // it does not by itself mean that nothing was converted.
        EXPECT_EQ(ErrorCode(), c.error);
        if (c.subject) {
            EXPECT_STREQ(CurrentError().subject.c_str(), c.subject);
        }
        ClearError();
        oxDatabase converted(made, false);
        converted.AllQuery();
        std::vector<std::string> names;
        for (const auto& row : converted.Rows()) names.push_back(row->name);
        // Names run in order: the BAD ones come before C and GDP, so the
        // 101st failure stops the copy before they are stored.
        if (c.unreadable <= 100) {
            // C is renamed to CX here just as HFETCH renames it.
            EXPECT_EQ(names, (std::vector<std::string>{"CX", "GDP"}));
        } else {
            EXPECT_TRUE(names.empty());
        }
        for (int k = 0; k < c.unreadable; ++k) {
            char name[16];
            std::snprintf(name, sizeof name, "BAD%03d", k);
            // Both cases share data_, so the source goes back to C and GDP before the next one.
            database.erase(name);
        }
    }
}

TEST_F(Haver, WithoutTheLibraryEveryCommandNamesIt) {
    // Replaces the fake that the fixture installed, so the commands find no library at all.
    RegisterDlxApiProvider(nullptr);
    NewWorkfile(kFrequencyQuarterly, "1990Q1", "1990Q4");
    // X does not exist either, but the error names the library: its absence is noticed before the
    // database is looked for.
    for (const char* line : {"HFETCH(X) GDP", "HLABEL(X) GDP", "HCONVERT X Y"}) {
        SCOPED_TRACE(line);
        ExecuteCommandText(line, false);
        EXPECT_EQ(ErrorCode(), kErrorHaverLibraryMissing);
        EXPECT_STREQ(CurrentError().subject.c_str(), "DLXAPI32.DLL");
        ClearError();
    }
}

TEST_F(Haver, AnUnknownFrequencyAndAClosedDatabaseAreReported) {
    data_.databases[first_]["ODD"] = data_.databases[first_]["GDP"];
    // The code is one the library wrapper cannot map to a frequency. Describe fails on it, before
    // a fetch, and puts the number in the error's detail.
    data_.databases[first_]["ODD"].frequencyCode = 45;
    HaverLibrary library;
    ASSERT_TRUE(library.Open(first_, 0));
    EXPECT_FALSE(library.Describe("ODD"));
    EXPECT_EQ(ErrorCode(), kErrorInvalidFrequency);
    EXPECT_STREQ(CurrentError().detail.c_str(), "45");
    ClearError();
    // Switching to a database that is not there shows up only in the next Describe, so its result
    // must be checked after SetDatabase.
    library.SetDatabase(PathOf("missing"));
    EXPECT_FALSE(library.Describe("GDP"));
    EXPECT_EQ(ErrorCode(), kErrorUnableToAccessDatabase);
    ClearError();
}

}  // namespace
