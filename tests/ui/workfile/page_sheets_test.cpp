// The property sheets of the page commands as the command window runs
// them: PAGECOPY's sample, random size and object choice, the destination
// page's choice of workfile, the closed controls of a copy by link,
// Cancel; PAGEAPPEND's source page and merging; PAGESTACK's and
// PAGEUNSTACK's specifications.
#include <string>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "data/series/series.h"
#include "../typed_session.h"
#include "ui/lists/holder_window.h"
#include "workfile/pages/workbook.h"

namespace {

constexpr int kExtract = 0, kDestination = 1;
constexpr int kSampleEdit = 2540, kRandomList = 2544, kRandomLabel = 2545, kRandomEdit = 2546;
constexpr int kListedRadio = 4005, kListEdit = 4006;
constexpr int kNewRadio = 1267, kWorkfileEdit = 1269, kPageEdit = 1268;

class PageSheetsTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        Lines({"wfcreate(wf=src) u 101", "series x = @obsnum", "series y = 1"});
        frontend.ClearTranscript();
    }
    void TearDown() override {
        while (GetCurrentWorkbook()) Type("wfclose");
        TypedSessionTest::TearDown();
    }
    // Lines that must show no error.
    void Lines(std::initializer_list<const char*> lines) {
        for (const char* line : lines) EXPECT_EQ(Type(line), "") << line;
    }
    static workfile* Page() { return ActivePageOf(GetCurrentWorkfile()); }
    const ShownDialog* Sheet(const char* caption) const {
        for (const ShownDialog& shown : frontend.Transcript())
            if (shown.caption == caption) return &shown;
        return nullptr;
    }
};

TEST_F(PageSheetsTest, TheSheetsChoicesMakeTheCopy) {
    // 5 random observations of x only, into a new workfile named on the
    // destination page.
    frontend.Answer("Workfile Copy By Value", kIdOk,
                    {ControlInput::Value(kRandomList, 1, kExtract), ControlInput::Text(kRandomEdit, "5", kExtract),
                     ControlInput::Value(kListedRadio, 1, kExtract), ControlInput::Text(kListEdit, "x", kExtract),
                     ControlInput::Value(kNewRadio, 1, kDestination),
                     ControlInput::Text(kWorkfileEdit, "copied", kDestination),
                     ControlInput::Text(kPageEdit, "part", kDestination)});
    ASSERT_EQ(Type("pagecopy"), "");
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(std::string(GetCurrentWorkbook()->GetWorkfileName()), "COPIED");
    EXPECT_EQ(std::string(Page()->GetNameChars()), "PART");
    EXPECT_EQ(Page()->obsCount, 5);
    EXPECT_NE(FindPageObject("X", 0), nullptr);
    ClearError();
    EXPECT_EQ(FindPageObject("Y", 0), nullptr);
    ClearError();
    // The random size opened with the default count: the largest of
    // min(101, 10), 101 / 10 and 101 / 5 in whole numbers, 20.
    const ShownDialog* sheet = Sheet("Workfile Copy By Value");
    ASSERT_NE(sheet, nullptr);
    std::string label, size;
    for (const ShownDialog::Change& change : sheet->changes) {
        if (change.id == kRandomLabel && change.aspect == ControlAspect::kText) label = change.control.text;
        if (change.id == kRandomEdit && size.empty() && change.aspect == ControlAspect::kText) size = change.control.text;
    }
    EXPECT_EQ(label, "Obs");
    EXPECT_EQ(size, "20");
}

TEST_F(PageSheetsTest, ACopyByLinkHasNoRandomSubsampleAndStaysInItsWorkfile) {
    frontend.Answer("Workfile Copy By Link", kIdOk, {ControlInput::Value(kRandomList, 1, kExtract)});
    frontend.Answer("Workfile Copy By Link", kIdOk, {ControlInput::Value(kNewRadio, 1, kDestination)});
    frontend.Answer("Workfile Copy By Link", kIdOk, {ControlInput::Text(kSampleEdit, "1 10", kExtract)});
    for (int i = 0; i < 3; ++i) {
        Type("pagecopy(bylink, page=linked" + std::to_string(i) + ")");
    }
    EXPECT_EQ(GetCurrentWorkbook()->PageCount(), 2);
    EXPECT_EQ(std::string(Page()->GetNameChars()), "LINKED2");
    EXPECT_EQ(Page()->obsCount, 10);
}

TEST_F(PageSheetsTest, TheListStartsAsTheObjectsSelectedInTheWorkfileWindow) {
    auto* window = new TWFWindow(GetCurrentWorkbook());
    ASSERT_TRUE(window->CreateFrame(true));
    window->Select({"Y"});
    frontend.Answer("Workfile Copy By Value", kIdOk, {ControlInput::Value(kListedRadio, 1, kExtract)});
    ASSERT_EQ(Type("pagecopy(page=chosen)"), "");
    EXPECT_EQ(std::string(Page()->GetNameChars()), "CHOSEN");
    EXPECT_NE(FindPageObject("Y", 0), nullptr);
    ClearError();
    EXPECT_EQ(FindPageObject("X", 0), nullptr);
    ClearError();
    const ShownDialog* sheet = Sheet("Workfile Copy By Value");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->TextOf(kListEdit, kExtract), "Y");
}

TEST_F(PageSheetsTest, CancelCopiesNothing) {
    frontend.Answer("Workfile Copy By Value", kIdCancel, {ControlInput::Text(kSampleEdit, "1 10", kExtract)});
    EXPECT_EQ(Type("pagecopy(page=none)"), "");
    EXPECT_EQ(GetCurrentWorkbook()->PageCount(), 1);
}

}  // namespace

namespace {

constexpr int kAppendPageList = 1266, kMergeSeries = 4008;

TEST_F(PageSheetsTest, TheAppendSheetChoosesTheOtherPageAndMayKeepSeriesApart) {
    // Merging off: the source's x goes to X_A. pandas 1.5:
    //   pd.concat([pd.DataFrame({"x": [1, 2, 3]}), pd.DataFrame({"x_a": [10, 20]})], ignore_index=True)
    Lines({"wfcreate(wf=both, page=dst) u 3", "series x = @obsnum", "pagecreate(page=src) u 2", "series x = 10 * @obsnum", "pageselect dst"});
    frontend.Answer("Workfile Append", kIdCancel);
    frontend.Answer("Workfile Append", kIdOk, {ControlInput::Value(kMergeSeries, 0)});
    frontend.Answer("MSG_QUESTION_YN", kIdYes);  // adding 2 observations
    EXPECT_EQ(Type("pageappend"), "");
    EXPECT_EQ(Page()->obsCount, 3);
    ASSERT_EQ(Type("pageappend"), "");
    ASSERT_EQ(Page()->obsCount, 5);
    auto* x = dynamic_cast<series*>(FindPageObject("X", 0));
    auto* moved = dynamic_cast<series*>(FindPageObject("X_A", 0));
    ASSERT_TRUE(x && moved);
    EXPECT_EQ(x->Value(2), 3);
    EXPECT_TRUE(IsNA(x->Value(3)));
    EXPECT_TRUE(IsNA(moved->Value(2)));
    EXPECT_EQ(moved->Value(4), 20);
    // The page list opened on SRC, the page after the destination.
    const ShownDialog* sheet = Sheet("Workfile Append");
    ASSERT_NE(sheet, nullptr);
    int shownPage = -1;
    for (const DialogControl& control : sheet->pages.front().controls)
        if (control.id == kAppendPageList) shownPage = control.value;
    EXPECT_EQ(shownPage, 1);
}

}  // namespace

namespace {

constexpr int kStackIds = 4020, kStackList = 4021, kStackDelete = 4024, kInterleavedRadio = 4023;
constexpr int kUnstackId = 4030, kUnstackObsIds = 4031, kUnstackList = 4032;

TEST_F(PageSheetsTest, TheStackAndUnstackSheetsReadTheirSpecifications) {
    // pd.wide_to_long(df, ["GDP"], i="obs", j="id", suffix=r"\w+") has 2 x 3
    // rows; df.pivot(index="t", columns="country", values="gdp") has 2.
    Lines({"wfcreate(wf=wide) u 3", "series gdpus = @obsnum", "series gdpuk = 10 * @obsnum"});
    // The original series are never deleted: the box is closed.
    frontend.Answer("Workfile Stack", kIdOk, {ControlInput::Value(kStackDelete, 1)});
    frontend.Answer("Workfile Stack", kIdOk,
                    {ControlInput::Text(kStackIds, "us uk"), ControlInput::Text(kStackList, "gdp?"),
                     ControlInput::Value(kInterleavedRadio, 1), ControlInput::Text(kPageEdit, "long", kDestination)});
    Type("pagestack");
    EXPECT_EQ(GetCurrentWorkbook()->PageCount(), 1);
    ASSERT_EQ(Type("pagestack"), "");
    ASSERT_EQ(std::string(Page()->GetNameChars()), "LONG");
    EXPECT_EQ(Page()->obsCount, 6);
    auto* gdp = dynamic_cast<series*>(FindPageObject("GDP", 0));
    ASSERT_NE(gdp, nullptr);
    EXPECT_EQ(gdp->Value(1), 10);  // interleaved: observation 1 of UK second

    Lines({"wfcreate(wf=panel) u 4", "alpha country = @recode(@obsnum <= 2, \"US\", \"UK\")", "series t = 2 - @mod(@obsnum, 2)", "series gdp = @obsnum"});
    frontend.Answer("Workfile Unstack", kIdOk,
                    {ControlInput::Text(kUnstackId, "country"), ControlInput::Text(kUnstackObsIds, "t"),
                     ControlInput::Text(kUnstackList, "gdp")});
    Type("pageunstack");  // the pool step may say "not available yet"
    EXPECT_EQ(Page()->obsCount, 2);
    auto* us = dynamic_cast<series*>(FindPageObject("GDPUS", 0));
    ASSERT_NE(us, nullptr);
    EXPECT_EQ(us->Value(1), 2);
}

}  // namespace
