// The X12 option words, their checks, the output names and option text,
// the specification written for the program and the readers of its output.
#include "seasonal/x12_options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "platform/folders.h"
#include "seasonal/file_text.h"
#include "seasonal/x12_adjuster.h"
#include "support/scoped_home.h"
#include "support/series_test_page.h"

namespace {

// Follows X12Options from option words to files: ParseOptions reads the words, Validate checks the
// result against the series and the page, and X12Adjuster writes a specification from it and reads
// back the files of a run. No program is started; the tests write the error, output and table
// files themselves under the paths that FilePath gives. Where a sample matters it is handed to the
// options with SetSample before they are checked or used. Refusals go to the current error, which
// is cleared before the next check.
OptionList Words(std::initializer_list<const char*> words) {
    OptionList list;
    for (const char* word : words) list.Add(word);
    return list;
}

series* MakeSeries(const char* name, int n) {
    series_list list(3);
    const int index = list.AddSeriesName(name, false);
    auto* made = dynamic_cast<series*>(list.GetMember(index));
    for (int t = 0; t < n && made; ++t) made->SetValue(t, 100 + t % 4);
    return made;
}

TEST(X12Options, ParsesEachKeywordWithItsRange) {
    struct Case {
        std::initializer_list<const char*> words;
        int trendLength;
        double lower, upper;
        int mode, filter, lead;
        bool given;
    };
    // A value that is not accepted leaves the default but still counts as given: HMA=12 (even) and
    // HMA=103 keep trendLength at 0 and FLEAD=61 keeps lead at -1, while HMA=13 and FLEAD=12 are
    // taken. Unknown words alone leave optionsGiven false. SIGL=2 with SIGH=1.5 is stored as given
    // here; Validate is what puts the defaults back.
    const Case kCases[] = {
        {{"HMA=12"}, 0, 1.5, 2.5, 0, 0, -1, true},
        {{"HMA=103"}, 0, 1.5, 2.5, 0, 0, -1, true},
        {{"HMA=13"}, 13, 1.5, 2.5, 0, 0, -1, true},
        {{"TRENDMA=9"}, 9, 1.5, 2.5, 0, 0, -1, true},
        {{"SIGL=0"}, 0, 1.5, 2.5, 0, 0, -1, true},
        {{"SIGL=2", "SIGH=1.5"}, 0, 2, 1.5, 0, 0, -1, true},
        {{"MODE=ADD", "FILTER=S3X9"}, 0, 1.5, 2.5, 1, 4, -1, true},
        {{"MODE=LOGADD", "SEASONALMA=X11"}, 0, 1.5, 2.5, 3, 7, -1, true},
        {{"MODE=OTHER", "FLEAD=61"}, 0, 1.5, 2.5, 0, 0, -1, true},
        {{"FLEAD=12"}, 0, 1.5, 2.5, 0, 0, 12, true},
        {{"UNKNOWN", "NOPE=3"}, 0, 1.5, 2.5, 0, 0, -1, false},
    };
    for (const Case& row : kCases) {
        // New options for each row, so a value left alone shows its default.
        X12Options options;
        const OptionList list = Words(row.words);
        options.ParseOptions(&list);
        EXPECT_EQ(options.trendLength, row.trendLength) << *row.words.begin();
        EXPECT_EQ(options.sigmaLower, row.lower) << *row.words.begin();
        EXPECT_EQ(options.sigmaUpper, row.upper) << *row.words.begin();
        EXPECT_EQ(options.mode, row.mode) << *row.words.begin();
        EXPECT_EQ(options.seasonalFilter, row.filter) << *row.words.begin();
        EXPECT_EQ(options.lead, row.lead) << *row.words.begin();
        EXPECT_EQ(options.optionsGiven, row.given) << *row.words.begin();
        ClearError();
    }
}

TEST(X12Options, ValidationErrorsAndDefaults) {
    // The adjustment sample starts in 1990M07.
    SeriesTestPage page(kFrequencyMonthly, "1990M01", 48);
    page.SetSample(6, 47);
    series* source = MakeSeries("X", 48);
    struct Case {
        std::initializer_list<const char*> words;
        const char* base;
        int error;
    };
    // A model sample from 1990M01 is on the page but starts before the adjustment sample, so it is
    // refused; 1991M01 to 1992M12 lies inside. The other refusals are pairs of options that
    // exclude each other, an empty or 21-letter base name, and a specification file that is not
    // there.
    const Case kCases[] = {
        {{"SIGL=2", "SIGH=1.5"}, "X", 0},
        {{}, "", kErrorX12BaseName},
        {{}, "ABCDEFGHIJKLMNOPQRSTU", kErrorX12BaseName},
        {{"ARIMA=(0 1 1)(0 1 1)", "AMDL=B"}, "X", kErrorX12ArimaWithAutoModel},
        {{"SS", "H"}, "X", kErrorX12SpansWithHistory},
        {{"MODELSMPL=1990M01 1992M12"}, "X", kErrorX12ArimaSample},
        {{"MODELSMPL=1991M01 1992M12"}, "X", 0},
        {{"SFILE=/nonexistent/spec.spc"}, "X", kErrorFileNotFound},
    };
    for (const Case& row : kCases) {
        X12Options options;
        std::unique_ptr<sample> range(new sample(*page.Store()->pageSample));
        options.SetSample(range.get());
        const OptionList list = Words(row.words);
        options.ParseOptions(&list);
        options.baseName = row.base;
        options.Validate(*source, page.Store().Page());
        EXPECT_EQ(ErrorCode(), row.error) << row.base << " " << (row.words.size() ? *row.words.begin() : "");
        // Limits of 2 and 1.5 fall back to 1.5 and 2.5.
        if (row.error == 0) {
            EXPECT_EQ(options.sigmaLower, 1.5);
            EXPECT_EQ(options.sigmaUpper, 2.5);
        }
        ClearError();
    }
}

TEST(X12Options, OutputNamesAndOptionText) {
    X12Options options;
    // SP1 is saved as a table but makes no series, so six names in SAVE give five outputs; B1 has
    // no suffix of its own and uses its table name.
    const OptionList list = Words({"SAVE=D10 D11 SP1 D12 D13 B1", "MODE=A", "HMA=13", "SIGL=1.25"});
    options.ParseOptions(&list);
    options.baseName = "gdp";
    const std::vector<std::string> expected = {"GDP_SF", "GDP_SA", "GDP_TC", "GDP_IR", "GDP_B1"};
    EXPECT_EQ(options.OutputNames(), expected);
    // The text has an order of its own and not that of the words: SAVE came first and is written
    // last. It is in lower case, and the upper limit, left at its default, is not written.
    EXPECT_EQ(options.OptionText(), "mode=a,hma=13,sigl=1.25,save=\"d10 d11 sp1 d12 d13 b1\"");
    EXPECT_EQ(options.IsTableSaved("sp1"), 1);
    EXPECT_EQ(options.IsTableSaved("D16"), 0);

    // A series named like an output is refused before anything is made.
    SeriesTestPage page(kFrequencyMonthly, "1990M01", 48);
    X12Options defaults;
    defaults.baseName = "Y";
    // With no SAVE word the outputs still include Y_SA, which is the name passed here.
    EXPECT_EQ(defaults.MakeOutputList("Y_SA"), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorSameDestination);
    ClearError();
}

TEST(X12Specification, DefaultAndQuarterlySpecifications) {
    // The work folder lies in a temporary folder of the test's own.
    ScopedHome home;
    SeriesTestPage page(kFrequencyQuarterly, "1990Q3", 20);
    series* source = MakeSeries("GDP", 20);
    std::unique_ptr<sample> current(new sample(*page.Store()->pageSample));
    X12Options options;
    options.SetSample(current.get());
    options.ResetForRun();
    options.baseName = "GDP";
    const OptionList none;
    options.ParseOptions(&none);
    AdjustmentSample range;
    ASSERT_TRUE(MakeAdjustmentSample(*source, &range));
    X12Adjuster adjuster(source, options, nullptr, range);
    ASSERT_TRUE(adjuster.Ready()) << GetErrorMessage().c_str();
    adjuster.WriteInputFiles();
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    std::string written;
    platform::ReadWholeFile(adjuster.FilePath(2).c_str(), &written);
    // Shows the defaults: only D11 is saved, the limits are 1.5 and 2.5, and the start 1990Q3 is
    // written as 1990.3. FilePath(2) is the specification and FilePath(3) the data file it names.
    const std::string expected = "series{\r\n\ttitle = \"GDP\"\r\n\tstart = 1990.3\r\n\tperiod = 4\r\n\tname = \"GDP\"\r\n"
                                 "\tfile = \"" + adjuster.FilePath(3) + "\"\r\n}\r\n\r\n"
                                 "x11{\r\n\tsigmalim = (1.5,2.5)\r\n"
                                 "\tprint = ( +ftestd8 +residualseasf +x11diag +qstat +specsa +specirr)\r\n"
                                 "\tsave = ( D11)\r\n\tsavelog = (q,q2,fb1,fd8,msf)\r\n}\r\n\r\n";
    EXPECT_EQ(written, expected);
    std::string data;
    platform::ReadWholeFile(adjuster.FilePath(3).c_str(), &data);
    // A line is a space, the value and CR LF, 6 characters for 100, so 12 cover the first two
    // observations.
    EXPECT_EQ(data.substr(0, 12), " 100\r\n 101\r\n");

    // A specification file replaces everything after the series block.
    const std::string own = adjuster.FilePath(6) + "USER";
    ASSERT_TRUE(WriteRunFile(own, "x11{ mode = add }\r\nforecast{ }"));
    // Set after the adjuster was made and still used below: the adjuster works on this options
    // object and not on a copy, so the options must outlive it.
    options.specFile = own;
    adjuster.WriteInputFiles();
    written.clear();
    platform::ReadWholeFile(adjuster.FilePath(2).c_str(), &written);
    // The first closing brace with a blank line after it ends the series block, and 5 is the
    // length of that mark. The user's lines come out with LF alone, and the last one gets a line
    // end it did not have.
    EXPECT_EQ(written.substr(written.find("}\r\n\r\n") + 5), "x11{ mode = add }\nforecast{ }\n");
    std::remove(own.c_str());

    // A title with a quote would end the title early: refused, naming it.
    source->SetDisplayName("GDP \"real\"");
    adjuster.WriteInputFiles();
    EXPECT_EQ(ErrorCode(), kErrorMessageInSubject);
    EXPECT_NE(std::string(GetErrorMessage().c_str()).find("GDP \"real\""), std::string::npos);
    ClearError();
}

TEST(X12Readers, ErrorFileTablesAndMissingTables) {
    // The work folder lies in a temporary folder of the test's own.
    ScopedHome home;
    SeriesTestPage page(kFrequencyMonthly, "1990M01", 40);
    page.SetSample(0, 35);
    series* source = MakeSeries("Z", 36);
    std::unique_ptr<sample> current(new sample(*page.Store()->pageSample));
    X12Options options;
    options.SetSample(current.get());
    options.baseName = "Z";
    const OptionList save = Words({"SAVE=D11 D13"});
    options.ParseOptions(&save);
    // The caller owns the list. Its members follow the tables saved, D11 at index 0 and D13 at 1.
    std::unique_ptr<series_list> outputs(options.MakeOutputList("Z"));
    ASSERT_TRUE(outputs);
    AdjustmentSample range;
    ASSERT_TRUE(MakeAdjustmentSample(*source, &range));
    X12Adjuster adjuster(source, options, outputs.get(), range);
    auto* adjusted = dynamic_cast<series*>(outputs->GetMember(0));
    auto* irregular = dynamic_cast<series*>(outputs->GetMember(1));
    // The 7 marks observations that must stay as they are: the sample ends at index 35, so 36 to
    // 39 are not to be touched.
    for (int t = 0; t < 40; ++t) irregular->SetValue(t, 7);

    // Two banner lines and an error on the third: error 1101.
    ASSERT_TRUE(WriteRunFile(adjuster.FilePath(4), "banner\n\nERROR: the arima block is not supported\n"));
    // FilePath(8) is the printed output. It exists here, yet the error found in FilePath(4) makes
    // ReadResults return null.
    ASSERT_TRUE(WriteRunFile(adjuster.FilePath(8), "printed\n"));
    EXPECT_EQ(adjuster.ReadResults(), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorX12ReturnedError);
    ClearError();

    // An error file of two lines shows nothing and the output follows; the
    // D11 table fills the adjusted series, the missing D13 table leaves its
    // series NA over the sample and is named in the output.
    ASSERT_TRUE(WriteRunFile(adjuster.FilePath(4), "banner\n\n"));
    // Two heading lines, then a date and a value on each row: the reader skips the headings and
    // takes the second column, 500 + t.
    std::string table = "date\tD11\n---\t---\n";
    for (int t = 0; t < 36; ++t) table += "1990" + std::to_string(t) + "\t" + std::to_string(500 + t) + "\n";
    ASSERT_TRUE(WriteRunFile(adjuster.FilePath(6) + "D11", table));
    std::remove((adjuster.FilePath(6) + "D13").c_str());
    TextObject* text = adjuster.ReadResults();
    ASSERT_NE(text, nullptr) << GetErrorMessage().c_str();
    EXPECT_EQ(adjusted->Value(0), 500);
    EXPECT_EQ(adjusted->Value(35), 535);
    EXPECT_TRUE(IsMissing(irregular->Value(0)));
    EXPECT_TRUE(IsMissing(irregular->Value(35)));
    EXPECT_EQ(irregular->Value(36), 7);
    const std::string shown(text->Text());
    // The messages after the banner (none) and a line end come first.
    EXPECT_EQ(shown.rfind("\r\nprinted\n", 0), 0u) << shown;
    EXPECT_NE(shown.find("Table D13 was not written by X12: Z_IR is NA over the sample."), std::string::npos) << shown;
    delete text;

    // A table shorter than the sample: error 49.
    ASSERT_TRUE(WriteRunFile(adjuster.FilePath(6) + "D11", "h\nh\n1 2\n"));
    EXPECT_EQ(adjuster.ReadResults(), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorUnexpectedEnd);
    ClearError();
    // No error file and no console log: error 1101.
    std::remove(adjuster.FilePath(4).c_str());
    std::remove(adjuster.FilePath(9).c_str());
    EXPECT_EQ(adjuster.ReadResults(), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorX12ReturnedError);
    ClearError();
}

}  // namespace
