// The link's specification as LINKTO reads it, and the reasons a link gives
// when it cannot be performed.
#include "workfile/links/series_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/objects/text_object.h"
#include "data/series/alpha_series.h"
#include "../page_fixture.h"

namespace {

OptionList OptionsOf(const std::vector<const char*>& items) {
    OptionList options;
    for (const char* item : items) options.Add(item);
    return options;
}

class SeriesLinkTest : public WorkfileTest {
protected:
    // Two annual pages, SRC (with numeric X, ID and DAY and alpha NAME) and
    // the active DST (with numeric ID and alpha CODE); the link is on DST.
    void SetUp() override {
        WorkfileTest::SetUp();
        book_ = NewWorkfile(kFrequencyAnnual, "2000", "2003", 1, "W");
        book_->RenamePage(book_->ActivePage()->GetWorkfileName(), "SRC");
        new series("X", 1, 1, kSeriesStored);
        new series("ID", 1, 1, kSeriesStored);
        new series("DAY", 1, 1, kSeriesStored);
        new seriesAlpha(1, "NAME", 1, 1);
        CreatePage(book_, kFrequencyAnnual, "2000", "2003", 1, "DST", nullptr);
        new series("ID", 1, 1, kSeriesStored);
        new seriesAlpha(1, "CODE", 1, 1);
        for (int k = 1; k <= 9; ++k) new series(("K" + std::to_string(k)).c_str(), 1, 1, kSeriesStored);
        link_ = new seriesLink("L", 1, 1);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    workbook* book_ = nullptr;
    seriesLink* link_ = nullptr;
};

TEST_F(SeriesLinkTest, LinktoReadsSourceIdentifiersAndMethod) {
    struct Case {
        const char* arguments;
        std::vector<const char*> options;
        int error;  // 0: the specification is taken
        int method;
        const char* sourceIds;
        const char* destinationIds;
        int contraction;
        int conversion;
    };
    const Case cases[] = {
        // Only a source: a date link whose conversion is the series' own.
        // The link computes once as it takes the specification, and that
        // first computation fixes the parts the letters left open: from
        // the source's own method, else the global default (average both
        // ways, 0x101).
        {"src::x", {}, 0, kLinkByDate, "", "", 0, 0x101},
        {"SRC\\X", {"C=A"}, 0, kLinkByDate, "", "", 0, 0x101},
        {"src::x", {"C=SN"}, 0, kLinkByDate, "", "", 0, 0x182},
        {"src::x", {"CONVERT=Q"}, 0, kLinkByDate, "", "", 0, 0x301},
        // A contraction word without identifiers matches by the dates.
        {"src::x", {"C=MEAN"}, 0, kLinkByMatchMerge, "@DATE", "@DATE", 0, 0},
        {"src::x", {"CONTRACT=@MEDIAN"}, 0, kLinkByMatchMerge, "@DATE", "@DATE", 1, 0},
        {"src::x", {"C=SD"}, 0, kLinkByMatchMerge, "@DATE", "@DATE", 7, 0},
        // Identifiers: halves pair up, markers name the halves.
        {"src::x id code", {}, 0, kLinkByMatchMerge, "ID", "CODE", 0, 0},
        {"src::x a b c d", {"C=SUM"}, 0, kLinkByMatchMerge, "A B", "C D", 4, 0},
        {"src::x @src a b @dest c d", {}, 0, kLinkByMatchMerge, "A B", "C D", 0, 0},
        {"src::x @dest c d @src a b", {}, 0, kLinkByMatchMerge, "A B", "C D", 0, 0},
        // Conversion letters with identifiers name the contraction.
        {"src::x id id", {"C=X"}, 0, kLinkByMatchMerge, "ID", "ID", 2, 0x05},
        {"src::x id id", {"C=L"}, 0, kLinkByMatchMerge, "ID", "ID", 14, 0x04},
        // Errors leave the link unchanged.
        {"", {}, kErrorNoLinkSource, 0, "", "", 0, 0},
        {"x", {}, kErrorBadLinkSource, 0, "", "", 0, 0},
        {"src::", {}, kErrorBadLinkSource, 0, "", "", 0, 0},
        {"src::x id", {}, kErrorBadIdList, 0, "", "", 0, 0},
        {"src::x a b c", {}, kErrorBadIdList, 0, "", "", 0, 0},
        {"src::x @src a @dest", {}, kErrorBadIdList, 0, "", "", 0, 0},
        {"src::x @src a b @src c d", {}, kErrorBadIdList, 0, "", "", 0, 0},
        {"src::x a1 a2 a3 a4 a5 a6 a7 a8 a9 b1 b2 b3 b4 b5 b6 b7 b8 b9", {}, kErrorBadIdList, 0, "", "", 0, 0},
        {"src::x id id", {"C=AVERAGE"}, kErrorBadContraction, 0, "", "", 0, 0},
        {"src::x id id", {"C=R"}, kErrorBadOption, 0, "", "", 0, 0},
        {"src::x", {"C=Z"}, kErrorBadConversionOption, 0, "", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arguments) + (c.options.empty() ? "" : std::string(" ") + c.options[0]));
        auto* link = new seriesLink();
        link->sourcePageName = "OLD";
        link->conversionCode = 0x0304;
        const int taken = link->SetSpecification(vstring(c.arguments), OptionsOf(c.options));
        // Identifiers that these pages lack are taken too (result 2); that
        // they cannot be resolved is the point of another test.
        EXPECT_EQ(ErrorCode() == kErrorLinkNotPerformed ? 0 : ErrorCode(), c.error);
        EXPECT_EQ(taken == 2, ErrorCode() == kErrorLinkNotPerformed);
        ClearError();
        if (c.error) {
            EXPECT_EQ(taken, 0);
            EXPECT_STREQ(link->sourcePageName.c_str(), "OLD");
            EXPECT_EQ(link->conversionCode, 0x0304);
        } else {
            EXPECT_GE(taken, 1);
            EXPECT_STREQ(link->sourcePageName.c_str(), "SRC");
            EXPECT_STREQ(link->sourceSeriesName.c_str(), "X");
            EXPECT_EQ(link->method, c.method);
            EXPECT_STREQ(link->sourceIdentifiers.c_str(), c.sourceIds);
            EXPECT_STREQ(link->destinationIdentifiers.c_str(), c.destinationIds);
            EXPECT_EQ(link->contraction, c.contraction);
            EXPECT_EQ(link->conversionCode, c.conversion);
            EXPECT_STREQ(link->sampleText.c_str(), "@ALL");
        }
        delete link;
    }
}

TEST_F(SeriesLinkTest, LinktoOptionsSetSampleCategoryAndQuantile) {
    ASSERT_EQ(link_->SetSpecification(vstring("src::x id id"), OptionsOf({"C=QUANT", "QUANTILE=0.9", "NACAT",
                                                                        "SMPL=\"2001 2002\""})),
              1);
    EXPECT_EQ(link_->contraction, 10);
    EXPECT_DOUBLE_EQ(link_->quantile, 0.9);
    EXPECT_EQ(link_->naCategory, 1);
    EXPECT_STREQ(link_->sampleText.c_str(), "2001 2002");
    // A sample alone makes a match by dates whose contraction follows the
    // source's own conversion (here sum) ...
    series* x = static_cast<series*>(book_->FindPage("SRC")->FindObject("X", 0, false));
    x->SetConversionWord(0x0102);
    ASSERT_EQ(link_->SetSpecification(vstring("src::x"), OptionsOf({"SMPL=2001 2002"})), 1);
    EXPECT_EQ(link_->method, kLinkByMatchMerge);
    EXPECT_STREQ(link_->sourceIdentifiers.c_str(), "@DATE");
    EXPECT_EQ(link_->contraction, 4);
    EXPECT_EQ(link_->naCategory, 0);
    // ... or, without a source series, the global default (average).
    ASSERT_EQ(link_->SetSpecification(vstring("src::nosuch"), OptionsOf({"SMPL=2001 2002"})), 2);
    ClearError();
    EXPECT_EQ(link_->contraction, 0);
}

TEST_F(SeriesLinkTest, ALinkThatCannotBePerformedSaysWhy) {
    struct Case {
        std::string arguments;
        std::vector<std::string> reasons;
    };
    const Case cases[] = {
        {"nopage::x", {"Workfile page \"NOPAGE\" not found"}},
        {"src::nosuch", {"Source series \"NOSUCH\" not found"}},
        {"src::x id name", {"Invalid destination index - NAME"}},
        {"src::x nosuch id", {"Invalid source index - NOSUCH"}},
        {"src::x id code", {"ID and CODE are of different types"}},
        {"src::x @date code", {"CODE is not a date"}},
        {"src::x name @date", {"NAME is not a date"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // The specification is taken, and the command hears the reason.
        ASSERT_EQ(link_->SetSpecification(vstring(c.arguments.c_str()), OptionList()), 2) << ErrorCode();
        EXPECT_EQ(ErrorCode(), kErrorLinkNotPerformed);
        EXPECT_EQ(std::string(CurrentError().detail.c_str()), c.reasons.front());
        ClearError();
        const size_t from = c.arguments.find("::") + 2;
        EXPECT_EQ(std::string(link_->sourceSeriesName.c_str()),
                  UpperAscii(c.arguments.substr(from, c.arguments.find(' ', from) - from)));
        EXPECT_TRUE(IsMissing(link_->GetValueHolder()->Value(0)));
        std::vector<std::string> reasons = link_->Diagnose();
        // Without the key-matching library a resolved link fails to compute:
        // that message comes last and is not the point here.
        if (reasons.size() > c.reasons.size()) reasons.resize(c.reasons.size());
        EXPECT_EQ(reasons, c.reasons);
    }
    // A source on the link's own page is no error of the command: the link
    // holds no values and says why.
    EXPECT_EQ(link_->SetSpecification(vstring("dst::id"), OptionList()), 1);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(IsMissing(link_->GetValueHolder()->Value(0)));
    EXPECT_EQ(link_->Diagnose(), (std::vector<std::string>{"Source and Destination workfile page are the same"}));
}

TEST_F(SeriesLinkTest, ResolvingFindsTheSlotsOfBothSides) {
    // Eight pairs and a date pair on both sides fit.
    link_->method = kLinkByMatchMerge;
    link_->sourcePageName = "SRC";
    link_->sourceSeriesName = "X";
    link_->sourceIdentifiers = command("ID ID ID ID ID ID ID ID @DATE");
    link_->destinationIdentifiers = command("K1 K2 K3 K4 K5 K6 K7 K8 @DATE");
    EXPECT_TRUE(link_->Resolve());
    EXPECT_EQ(link_->valueType, kLinkValueNumeric);
    // A one-sided date takes a slot of its own: a ninth is too many. LINKTO
    // cannot write so many words; other writers of the fields can.
    link_->destinationIdentifiers = command("K1 K2 K3 K4 K5 K6 K7 K8 K9");
    EXPECT_FALSE(link_->Resolve());
    EXPECT_EQ(link_->Diagnose(), (std::vector<std::string>{"Too many index series"}));
    link_->sourceIdentifiers = command("DAY");
    link_->destinationIdentifiers = command("@DATE");
    EXPECT_TRUE(link_->Resolve());
    link_->sourceSeriesName = "NAME";
    EXPECT_TRUE(link_->Resolve());
    EXPECT_EQ(link_->valueType, kLinkValueAlpha);
    EXPECT_EQ(link_->GetValueTypeCode(), 15);
    link_->sourceIdentifiers = command("");
    EXPECT_FALSE(link_->Resolve());
    EXPECT_EQ(link_->Diagnose(), (std::vector<std::string>{"Invalid index specification"}));
    link_->sourceIdentifiers = command("ID ID");
    link_->destinationIdentifiers = command("ID");
    EXPECT_FALSE(link_->Resolve());
    EXPECT_EQ(link_->Diagnose(), (std::vector<std::string>{"No destinaton index specified to match ID"}));
}

TEST_F(SeriesLinkTest, FindSourceLooksUpPageAndSeriesByName) {
    nobject* source = nullptr;
    workfile* page = nullptr;
    link_->sourcePageName = "SRC";
    link_->sourceSeriesName = "X";
    EXPECT_TRUE(link_->FindSource(&source, &page, true));
    EXPECT_EQ(page, book_->FindPage("SRC"));
    EXPECT_EQ(source, page->FindObject("X", 0, false));
    link_->sourceSeriesName = "NOSUCH";
    EXPECT_FALSE(link_->FindSource(&source, &page, false));
    EXPECT_EQ(source, nullptr);
    EXPECT_EQ(page, book_->FindPage("SRC"));
    // An undated page is no source by dates.
    CreatePage(book_, kFrequencyUndated, "1", "4", 1, "U", nullptr);
    new series("Z", 1, 1, kSeriesStored);
    link_->sourcePageName = "U";
    link_->sourceSeriesName = "Z";
    EXPECT_TRUE(link_->FindSource(&source, &page, false));
    EXPECT_FALSE(link_->FindSource(&source, &page, true));
    EXPECT_FALSE(ErrorPending());
}

TEST_F(SeriesLinkTest, TheDescriptionNamesSourceMethodAndReason) {
    ASSERT_EQ(link_->SetSpecification(vstring("nopage\\gdp id id"), OptionList()), 2);
    ClearError();
    TextObject* text = link_->Describe();
    EXPECT_STREQ(text->Text(),
                 "Series Link\r\nSource series: GDP\r\nSource page: NOPAGE\r\nLink by: Matched merge\r\n"
                 "Source index: ID\r\nDestination index: ID\r\n\r\n***  Unable to Perform Link  ***\r\n"
                 "Workfile page \"NOPAGE\" not found\r\n");
    delete text;
    EXPECT_EQ(link_->GetTypeCode(), 45);
    EXPECT_EQ(link_->GetValueTypeCode(), 199);
    EXPECT_EQ(link_->ViewCodeFromWord("linkto"), kLinkProcLinkTo);
}

}  // namespace

namespace {

// The unlink view asks first; any answer but No breaks the link into an
// ordinary series of its name (all missing here: the source is not there).
TEST_F(QuestionedWorkfileTest, TheUnlinkViewAsksBeforeBreakingTheLink) {
    workbook* book = NewWorkfile(kFrequencyAnnual, "2000", "2003", 1, "W");
    workfile* page = book->ActivePage();
    auto* link = new seriesLink("L", 1, 1);
    link->valueType = kLinkValueNumeric;
    answer = 7;
    EXPECT_EQ(link->MakeView(kLinkViewUnlink, 0), nullptr);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Unlinking will convert this object into Series with its values fixed at their current "
                            "levels.\n\nContinue?");
    EXPECT_EQ(page->FindObject("L", 0, false), link);
    answer = 6;
    EXPECT_EQ(link->MakeView(kLinkViewUnlink, 0), nullptr);
    nobject* broken = page->FindObject("L", 0, false);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetTypeCode(), 44);
    EXPECT_FALSE(ErrorPending());
}

}  // namespace
