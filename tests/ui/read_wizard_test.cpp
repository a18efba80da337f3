// The read wizard of text files as a user steps through it: its pages and
// titles, a count that does not validate (error 1523), one refresh after
// the typing rests and at once from a spin, the record-type rules of the
// first page, quotes left unsplit, and Finish giving the option string of a
// read whose page pandas reads the same way.
#include "ui/read_wizard.h"

#include <fstream>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "data/series/series.h"
#include "import/dataset_dialog_access.h"
#include "import/dataset_read.h"
#include "import/dset/dset.h"
#include "import/text_read_preview.h"
#include "import/text_read_spec.h"
#include "support/scoped_home.h"
#include "ui/dataset_dialogs.h"
#include "ui_fixture.h"
#include "workfile/pages/workfile.h"

namespace uitest {
namespace {

class ReadWizardTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        MakeCommandWindow();
        DsInitialize();
        RegisterDatasetDialogsWithTheKit();
        // Two lines of notes, then names and rows cut by semicolons.
        path_ = home_.Root() + "/semi.txt";
        std::ofstream(path_) << "exported by hand\nsecond note\na;b;t\n1;2.5;x\n3;4.5;\"y;z\"\n";
        ASSERT_EQ(DsOpenDataset(&dataset_, kDsFormatText, path_.c_str(), 0, 0, "", "", "", 10, 30, nullptr), 0);
        spec_.Reset(kDsFormatText);
        preview_ = std::make_unique<TextReadPreview>(dataset_);
    }
    void TearDown() override {
        preview_.reset();
        if (dataset_) DsCloseDataset(dataset_);
        RegisterDatasetDialogAccess(DatasetDialogAccess{});
        KitTest::TearDown();
    }
    static std::vector<double> Values(const char* name) {
        std::vector<double> values;
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        auto* s = page ? dynamic_cast<series*>(page->FindObject(name, 0, false)) : nullptr;
        if (s)
            for (int i = 0; i < s->Count(); ++i) values.push_back(s->Value(i));
        return values;
    }

    ScopedHome home_;
    std::string path_;
    DsDataset* dataset_ = nullptr;
    TextReadSpec spec_;
    std::unique_ptr<TextReadPreview> preview_;
};

// The page as pandas reads the file with the options chosen:
//   /usr/bin/python3 -c "import pandas as pd; print(pd.read_csv('semi.txt', skiprows=2, sep=';'))"
//   -> a 1 3, b 2.5 4.5, t x y;z
TEST_F(ReadWizardTest, FinishGivesTheOptionStringOfTheChoices) {
    driver.Answer("ASCII Read", kWizNext, {ControlInput::Text(kWizSkipEdit, "2")});
    driver.Answer("ASCII Read", kWizNext,
                  {ControlInput::Value(kWizCustomRadio, 1), ControlInput::Text(kWizCustomEdit, ";")});
    driver.Answer("ASCII Read", kWizFinish, {ControlInput::Text(kWizHeaderEdit, "1")});
    driver.Answer("Table read specification", kIdOk);
    ReadDatasetIntoWorkbook(path_.c_str(), nullptr, nullptr);
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    EXPECT_EQ(Values("A"), (std::vector<double>{1, 3}));
    EXPECT_EQ(Values("B"), (std::vector<double>{2.5, 4.5}));
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    ASSERT_NE(page, nullptr);
    auto* t = dynamic_cast<series*>(page->FindObject("T", 0, false));
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->GetText(0).c_str(), "x");
    EXPECT_STREQ(t->GetText(1).c_str(), "y;z");
    // The wizard's pages in order, with their titles.
    ASSERT_GE(driver.Transcript().size(), 2u);
    const ShownDialog& wizard = driver.Transcript()[0];
    EXPECT_EQ(wizard.caption, "ASCII Read");
    ASSERT_EQ(wizard.pages.size(), 3u);
    EXPECT_EQ(wizard.pages[0].index, 0);
    EXPECT_EQ(wizard.pages[1].index, 1);
    EXPECT_EQ(wizard.pages[2].index, 3);
    auto title = [&](int k) {
        for (const DialogControl& control : wizard.pages[static_cast<size_t>(k)].controls)
            if (control.id == kWizTitle) return control.text;
        return std::string();
    };
    EXPECT_EQ(title(0), "ASCII Read - Step 1 of 3");
    EXPECT_EQ(title(1), "ASCII Read - Step 2 of 3");
    EXPECT_EQ(title(2), "ASCII Read - Step 3 of 3");
}

// small.html holds two tables; the second as Python's html.parser reads
// it (the fixture's make_fixtures.py): k 10, v 20.
TEST_F(ReadWizardTest, AnHtmlFileChoosesItsTableOnTheHtmlPage) {
    const std::string html = std::string(OSTREL_DSET_DATA) + "/small.html";
    driver.Answer("ASCII Read", kWizNext, {ControlInput::Value(kWizTableList, 1)});
    driver.Answer("ASCII Read", kWizFinish, {ControlInput::Text(kWizNaText, "NA")});
    driver.Answer("Table read specification", kIdOk);
    ReadDatasetIntoWorkbook(html.c_str(), nullptr, nullptr);
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    EXPECT_EQ(Values("K"), (std::vector<double>{10}));
    EXPECT_EQ(Values("V"), (std::vector<double>{20}));
    const ShownDialog& wizard = driver.Transcript()[0];
    ASSERT_EQ(wizard.pages.size(), 2u);
    EXPECT_EQ(wizard.TextOf(kWizTitle, 0), "HTML Read - Step 1 of 2");
    bool lastTitle = false;
    for (const DialogControl& control : wizard.pages[1].controls)
        lastTitle = lastTitle || (control.id == kWizTitle && control.text == "HTML Read - Step 2 of 2");
    EXPECT_TRUE(lastTitle);
}

// small.xlsx: a predefined range (the sheet "Second") and a custom range of
// the sheet "Data 1", as readxl reads them:
//   Rscript -e 'library(readxl); print(read_excel("small.xlsx", sheet = "Second")); print(read_excel("small.xlsx", sheet = "Data 1", range = "A1:B3"))'
//   -> k 7;  x 1.5 -2.25, n 1 2
TEST_F(ReadWizardTest, AWorkbookReadsAPredefinedOrACustomRange) {
    const std::string book = std::string(OSTREL_DSET_DATA) + "/small.xlsx";
    driver.Answer("ASCII Read", kWizNext, {ControlInput::Value(kWizRangeList, 1)});
    driver.Answer("ASCII Read", kWizFinish, {ControlInput::Text(kWizNaText, "NA")});
    driver.Answer("Table read specification", kIdOk);
    ReadDatasetIntoWorkbook(book.c_str(), nullptr, nullptr);
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    EXPECT_EQ(Values("K"), (std::vector<double>{7}));
    const ShownDialog& wizard = driver.Transcript()[0];
    EXPECT_EQ(wizard.TextOf(kWizTitle, 0), "Spreadsheet Read - Step 1 of 2");
    // Both tables of the workbook are sheets.
    for (const DialogControl& control : wizard.pages[0].controls) {
        if (control.id == kWizSheetList) {
            EXPECT_EQ(control.items.size(), 2u);
        }
    }

    driver.ClearTranscript();
    driver.Answer("ASCII Read", kWizNext,
                  {ControlInput::Value(kWizCustomRangeRadio, 1), ControlInput::Text(kWizRangeText, "'Data 1'!A1:B3")});
    driver.Answer("ASCII Read", kWizFinish, {ControlInput::Text(kWizNaText, "NA")});
    driver.Answer("Table read specification", kIdOk);
    ReadDatasetIntoWorkbook(book.c_str(), nullptr, nullptr);
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    EXPECT_EQ(Values("X"), (std::vector<double>{1.5, -2.25}));
    EXPECT_EQ(Values("N"), (std::vector<double>{1, 2}));
}

TEST_F(ReadWizardTest, TheArrowsMoveTheCellsOfACustomRange) {
    DsDataset* book = nullptr;
    const std::string path = std::string(OSTREL_DSET_DATA) + "/small.xlsx";
    ASSERT_EQ(DsOpenDataset(&book, kDsFormatExcelXml, path.c_str(), 0, 0, "", "", "", 10, 30, nullptr), 0);
    TextReadPreview preview(book);
    TextReadSpec spec;
    spec.Reset(kDsFormatExcelXml);
    {
        AsciiReadDialog sheet(nullptr, preview, spec);
        ASSERT_EQ(sheet.Initialise(), 1);
        TPropertyPage* page = sheet.Page(0);
        // With a named range the arrows are off.
        EXPECT_FALSE(page->Control(kWizEndUp + 1).enabled);
        ASSERT_TRUE(page->SelectValue(kWizCustomRangeRadio, 1));
        ASSERT_TRUE(page->TypeText(kWizRangeText, "'Data 1'!B2:C3"));
        ASSERT_TRUE(page->Click(kWizEndUp + 1));   // end cell one row down
        ASSERT_TRUE(page->Click(kWizStartUp + 2));  // start cell one column left
        EXPECT_EQ(page->ControlText(kWizStartCell), "$A$2");
        EXPECT_EQ(page->ControlText(kWizEndCell), "$C$4");
        EXPECT_EQ(spec.cellRange.firstColumn, 0);
        EXPECT_EQ(spec.cellRange.lastRow, 3);
        // The start cannot move left of column A.
        ASSERT_TRUE(page->Click(kWizStartUp + 2));
        EXPECT_EQ(page->ControlText(kWizStartCell), "$A$2");
        EXPECT_EQ(spec.cellRange.firstColumn, 0);
    }
    ClearError();
    DsCloseDataset(book);
}

TEST_F(ReadWizardTest, AnEmptySkipCountBlocksNextWithError1523) {
    AsciiReadDialog sheet(nullptr, *preview_, spec_);
    ASSERT_EQ(sheet.Initialise(), 1);
    auto* first = static_cast<AsciiDlgPage*>(sheet.Page(0));
    ASSERT_TRUE(first->TypeText(kWizSkipEdit, ""));
    State().notices.clear();
    ASSERT_TRUE(first->Click(kWizNext));
    EXPECT_EQ(sheet.ActivePageIndex(), 0);
    ASSERT_FALSE(State().notices.empty());
    EXPECT_NE(State().notices.back().find("Invalid value for"), std::string::npos) << State().notices.back();
    EXPECT_NE(State().notices.back().find("Skip lines."), std::string::npos) << State().notices.back();
    ClearError();
    // The last page refuses a negative header count the same way.
    ASSERT_TRUE(first->TypeText(kWizSkipEdit, "0"));
    ASSERT_TRUE(first->Click(kWizNext));
    ASSERT_EQ(sheet.ActivePageIndex(), 1);
    ASSERT_TRUE(sheet.Page(1)->Click(kWizNext));
    ASSERT_EQ(sheet.ActivePageIndex(), 3);
    auto* last = static_cast<AsciiDlgPage*>(sheet.Page(3));
    // Header type is disabled while there are no header lines.
    ASSERT_TRUE(last->TypeText(kWizHeaderEdit, "0"));
    EXPECT_FALSE(last->Control(kWizHeaderType).enabled);
    ASSERT_TRUE(last->TypeText(kWizHeaderEdit, "-1"));
    State().notices.clear();
    ASSERT_TRUE(last->Click(kWizFinish));
    EXPECT_FALSE(sheet.IsEnded());
    ASSERT_FALSE(State().notices.empty());
    EXPECT_NE(State().notices.back().find("Header lines."), std::string::npos);
    ClearError();
}

TEST_F(ReadWizardTest, TypingRefreshesOnceItRestsAndASpinAtOnce) {
    AsciiReadDialog sheet(nullptr, *preview_, spec_);
    ASSERT_EQ(sheet.Initialise(), 1);
    auto* first = static_cast<AsciiDlgPage*>(sheet.Page(0));
    const int before = first->RefreshCount();
    ASSERT_TRUE(first->TypeText(kWizSkipEdit, "1"));
    ASSERT_TRUE(first->TypeText(kWizSkipEdit, "2"));
    EXPECT_TRUE(first->TimerPending());
    EXPECT_EQ(first->RefreshCount(), before);
    first->FireTimer();
    EXPECT_EQ(first->RefreshCount(), before + 1);
    EXPECT_FALSE(first->TimerPending());
    ASSERT_TRUE(first->Click(kWizSkipUp));
    EXPECT_EQ(first->RefreshCount(), before + 2);
    EXPECT_EQ(first->ControlText(kWizSkipEdit), "3");
    EXPECT_EQ(AsciiDlgPage::kRefreshDelayMs, 1000);
}

TEST_F(ReadWizardTest, RecordTypesRelabelTheSkipAndRuleOutFixedFields) {
    AsciiReadDialog sheet(nullptr, *preview_, spec_);
    ASSERT_EQ(sheet.Initialise(), 1);
    TPropertyPage* first = sheet.Page(0);
    EXPECT_EQ(first->ControlText(kWizSkipLabel), "Skip lines:");
    ASSERT_TRUE(first->SelectValue(kWizCharsRadio, 1));
    EXPECT_EQ(first->ControlText(kWizSkipLabel), "Skip bytes:");
    EXPECT_TRUE(first->Control(kWizFixedRadio).enabled);
    ASSERT_TRUE(first->SelectValue(kWizValuesRadio, 1));
    EXPECT_EQ(first->ControlText(kWizSkipLabel), "Skip bytes:");
    EXPECT_FALSE(first->Control(kWizFixedRadio).enabled);
    ClearError();
}

TEST_F(ReadWizardTest, QuotesLeftUnsplitWriteNone) {
    AsciiReadDialog sheet(nullptr, *preview_, spec_);
    ASSERT_EQ(sheet.Initialise(), 1);
    ASSERT_TRUE(sheet.Page(0)->Click(kWizNext));
    ASSERT_EQ(sheet.ActivePageIndex(), 1);
    ASSERT_TRUE(sheet.Page(1)->SelectValue(kWizKeepQuoted, 0));
    EXPECT_FALSE(sheet.Page(1)->Control(kWizQuoteList).enabled);
    EXPECT_NE(std::string(WriteTextReadSpec(spec_, 0).c_str()).find("quotes=none"), std::string::npos)
        << WriteTextReadSpec(spec_, 0).c_str();
    ClearError();
}

}  // namespace
}  // namespace uitest
