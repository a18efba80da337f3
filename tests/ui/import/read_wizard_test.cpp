// The read wizard of text files as a user steps through it: its pages and
// titles, a count that does not validate (error 1523), one refresh after
// the typing rests and at once from a spin, the record-type rules of the
// first page, quotes left unsplit, and Finish giving the option string of a
// read whose page pandas reads the same way.
#include "ui/import/read_wizard.h"

#include <fstream>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "import/dataset_dialog_records.h"
#include "import/dataset_read.h"
#include "import/dset/dset.h"
#include "import/text_read_preview.h"
#include "import/text_read_spec.h"
#include "support/scoped_home.h"
#include "support/scoped_hook.h"
#include "ui/import/dataset_dialogs.h"
#include "../ui_fixture.h"
#include "workfile/pages/workfile.h"
#include "support/build_paths.h"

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
        // Windows opened on objects: the members of each group shown (no
        // window opens, so the group stays the reader's to free).
        Shown().clear();
        ObjectWindowAccess windows = GetObjectWindowAccess();
        windows.ShowObjectWindow = [](nobject* object, viewObject*, int) -> TBaseWindow* {
            if (auto* group = dynamic_cast<series_list*>(object))
                Shown().push_back(group->GetMemberListText(false, false));
            return nullptr;
        };
        windows_.emplace(windows);
    }
    void TearDown() override {
        windows_.reset();
        preview_.reset();
        if (dataset_) DsCloseDataset(dataset_);
        KitTest::TearDown();
    }
    static std::vector<std::string>& Shown() {
        static std::vector<std::string> shown;
        return shown;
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
    std::optional<ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess>> windows_;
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
    // The new series open in a window, as an untitled group of them.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "A B T ");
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
    const std::string html = CheckoutPath("tests/import/data/dset/small.html");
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
    const std::string book = CheckoutPath("tests/import/data/dset/small.xlsx");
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
    const std::string path = CheckoutPath("tests/import/data/dset/small.xlsx");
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
        // Held, the end cell's up arrow moves once, after 600 ms again and
        // then every 100 ms, not while the pointer is off it.
        ASSERT_TRUE(page->Click(kWizStartUp));  // start cell up to row 1
        ASSERT_EQ(spec.cellRange.firstRow, 0);
        ASSERT_EQ(spec.cellRange.lastRow, 3);
        ExcelButton& up = static_cast<AsciiDlgPageExcel*>(page)->Arrow(kWizEndUp);
        up.Press();
        EXPECT_EQ(spec.cellRange.lastRow, 2);
        EXPECT_TRUE(up.ShownPressed());
        EXPECT_EQ(up.TimerDelay(), ExcelButton::kFirstDelayMs);
        up.FireTimer();
        EXPECT_EQ(spec.cellRange.lastRow, 1);
        EXPECT_EQ(up.TimerDelay(), ExcelButton::kRepeatDelayMs);
        up.PointerLeft();
        EXPECT_FALSE(up.ShownPressed());
        up.FireTimer();
        EXPECT_EQ(spec.cellRange.lastRow, 1);
        up.PointerEntered();
        EXPECT_EQ(up.TimerDelay(), ExcelButton::kRepeatDelayMs);
        up.FireTimer();
        EXPECT_EQ(spec.cellRange.lastRow, 0);
        up.Release();
        EXPECT_EQ(up.TimerDelay(), 0);
        EXPECT_FALSE(up.ShownPressed());
        EXPECT_EQ(page->ControlText(kWizEndCell), "$C$1");
        // A named range takes no press.
        ASSERT_TRUE(page->SelectValue(kWizPredefinedRadio, 1));
        const int named = spec.cellRange.lastRow;
        up.Press();
        EXPECT_FALSE(up.Held());
        EXPECT_EQ(spec.cellRange.lastRow, named);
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
    // The row options stay hidden behind the instructions until asked for.
    EXPECT_FALSE(first->Control(kWizCharsRadio).visible);
    EXPECT_FALSE(first->SelectValue(kWizCharsRadio, 1));
    EXPECT_TRUE(first->Control(kWizInstructions).visible);
    ASSERT_TRUE(first->Click(kWizShowRowOptions));
    EXPECT_TRUE(first->Control(kWizCharsRadio).visible);
    EXPECT_TRUE(first->Control(kWizAdvanced).visible);
    EXPECT_FALSE(first->Control(kWizInstructions).visible);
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

// On the terminal every choice of the first two pages is asked by its
// label (two were asked by their choices alone), and the quote list by its
// own, not by the check box beside it.
TEST_F(ReadWizardTest, OnTheTerminalEachChoiceIsAskedByItsLabel) {
    std::string shown;
    {
        // Enter on the two pages (three questions, then five), "." at
        // the third.
        MemoryTerminal answers(std::string(8, '\n') + ".\n");
        AsciiReadDialog sheet(nullptr, *preview_, spec_);
        sheet.DoModal();
        shown = answers.Output();
    }
    const std::vector<std::string> asked = {
        "\nColumn specification (1 Delimiter characters between values, 2 Fixed width fields, ",
        "\nDelimiters (1 Standard delimiter, 2 Custom delimiters) [1]: ",
        "Don't split quoted fields (Y/N) [Y]: ",
        "Quote character(s) (1 ', 2 \", 3 either) [3]: ",
    };
    for (const std::string& question : asked) EXPECT_NE(shown.find(question), std::string::npos) << question << "\n" << shown;
    EXPECT_EQ(shown.find("Don't split quoted fields ("), shown.rfind("Don't split quoted fields (")) << shown;
    ClearError();
}

// Advanced on the first page: a line that begins with "#" is a comment, as
// pandas reads the file:
//   /usr/bin/python3 -c "import pandas as pd; print(pd.read_csv('c.txt', comment='#'))"
//   -> a 1 3, b 2 4
TEST_F(ReadWizardTest, AdvancedRemovesCommentsAndSetsTheTabWidth) {
    const std::string path = home_.Root() + "/c.txt";
    std::ofstream(path) << "a,b\n1,2\n# a note\n3,4\n";
    driver.Answer("IO_ASCII_OPTIONS", kIdOk,
                  {ControlInput::Value(kOptRemoveComments, 1), ControlInput::Text(kOptCommentText, "#"),
                   ControlInput::Text(kOptTabSize, "4")});
    DsDataset* dataset = nullptr;
    ASSERT_EQ(DsOpenDataset(&dataset, kDsFormatText, path.c_str(), 0, 0, "", "", "", 10, 30, nullptr), 0);
    TextReadSpec spec;
    spec.Reset(kDsFormatText);
    {
        TextReadPreview preview(dataset);
        AsciiReadDialog sheet(nullptr, preview, spec);
        ASSERT_EQ(sheet.Initialise(), 1);
        TPropertyPage* first = sheet.Page(0);
        ASSERT_TRUE(first->Click(kWizShowRowOptions));
        ASSERT_TRUE(first->Click(kWizAdvanced));
        EXPECT_EQ(spec.commentGiven, 1);
        EXPECT_STREQ(spec.commentText.c_str(), "#");
        EXPECT_EQ(spec.tabWidth, 4);
        EXPECT_EQ(spec.skipEmptyLines, 1);
        ASSERT_EQ(preview.GetState(), TextReadPreview::kReady) << GetErrorMessage().c_str();
        // Two rows: the note's line is left out.
        EXPECT_EQ(preview.Rows(), 2);
        EXPECT_STREQ(preview.CellText(preview.HeaderRows(), 1), "2");
        EXPECT_STREQ(preview.CellText(preview.HeaderRows() + 1, 0), "3");
    }
    DsCloseDataset(dataset);
    // Clearing the box empties the comment text.
    AsciiOptionDialog::Values values;
    values.commentGiven = 1;
    values.commentText = "//";
    AsciiOptionDialog dialog(nullptr, values);
    ASSERT_EQ(dialog.Initialise(), 1);
    EXPECT_TRUE(dialog.Control(kOptCommentText).enabled);
    ASSERT_TRUE(dialog.SelectValue(kOptRemoveComments, 0));
    EXPECT_EQ(dialog.ControlText(kOptCommentText), "");
    EXPECT_FALSE(dialog.Control(kOptCommentText).enabled);
    ASSERT_TRUE(dialog.TypeText(kOptTabSize, "x"));
    ASSERT_TRUE(dialog.Click(kIdOk));
    EXPECT_EQ(values.commentGiven, 0);
    EXPECT_EQ(values.commentText, "");
    EXPECT_EQ(values.tabWidth, -1);
    ClearError();
}

// An explicit format: the page of its language, no Next without a format
// (1525), and a preview the library refuses, which turns the formatted
// preview off again.
TEST_F(ReadWizardTest, AnExplicitFormatNeedsItsTextAndFallsBackWhenRefused) {
    AsciiReadDialog sheet(nullptr, *preview_, spec_);
    ASSERT_EQ(sheet.Initialise(), 1);
    ASSERT_TRUE(sheet.Page(0)->SelectValue(kWizFormatRadio, 1));
    EXPECT_EQ(spec_.fieldType, 2);
    ASSERT_TRUE(sheet.Page(0)->Click(kWizNext));
    ASSERT_EQ(sheet.ActivePageIndex(), 4);
    auto* page = static_cast<AsciiDlgPageFormatted*>(sheet.Page(4));
    EXPECT_EQ(page->ControlText(kWizTitle), "ASCII Read - Step 2 of 3");
    EXPECT_EQ(page->ControlText(kWizFormatExample), "Example:  x 1-5 y $ 6-10 z # 15-17");
    ASSERT_TRUE(page->SelectValue(kWizFormatLanguage, 1));
    EXPECT_EQ(spec_.formatKind, 2);
    EXPECT_EQ(page->ControlText(kWizFormatExample), "Example:  %2i %3s %g (%3s %4s),%g,%g");
    State().notices.clear();
    ASSERT_TRUE(page->Click(kWizNext));
    EXPECT_EQ(sheet.ActivePageIndex(), 4);
    ASSERT_FALSE(State().notices.empty());
    EXPECT_NE(State().notices.back().find("Invalid format string specified."), std::string::npos);
    ClearError();
    ASSERT_TRUE(page->TypeText(kWizFormatText, "%g %g"));
    State().notices.clear();
    ASSERT_TRUE(page->Click(kWizUpdatePreview));
    EXPECT_FALSE(page->FormattedPreview());
    ASSERT_FALSE(State().notices.empty());
    EXPECT_NE(State().notices.back().find("explicit format"), std::string::npos) << State().notices.back();
    ClearError();
    ASSERT_TRUE(page->Click(kWizNext));
    EXPECT_EQ(sheet.ActivePageIndex(), 4);
    ClearError();
    // Back to the first page and a delimited read go on as before.
    ASSERT_TRUE(page->Click(kWizBack));
    ASSERT_EQ(sheet.ActivePageIndex(), 0);
    ASSERT_TRUE(sheet.Page(0)->SelectValue(kWizDelimitedRadio, 1));
    ASSERT_TRUE(sheet.Page(0)->Click(kWizNext));
    EXPECT_EQ(sheet.ActivePageIndex(), 1);
    ClearError();
}

// A binary file: its page and the last, the records shown as bytes, a
// format needed to go on, and a refused format's preview turned off.
TEST_F(ReadWizardTest, ABinaryFileShowsItsBytesAndNeedsAFormat) {
    const std::string path = home_.Root() + "/b.bin";
    std::ofstream(path, std::ios::binary) << std::string("AB\x01\x02", 4);
    DsDataset* dataset = nullptr;
    ASSERT_EQ(DsOpenDataset(&dataset, kDsFormatBinary, path.c_str(), 0, 0, "", "", "", 10, 30, nullptr), 0);
    TextReadSpec spec;
    spec.Reset(kDsFormatBinary);
    {
        TextReadPreview preview(dataset);
        AsciiReadDialog sheet(nullptr, preview, spec);
        ASSERT_EQ(sheet.PageCount(), 2);
        ASSERT_EQ(sheet.Initialise(), 1);
        auto* page = static_cast<AsciiDlgPageBinary*>(sheet.Page(0));
        EXPECT_EQ(page->ControlText(kWizTitle), "Binary Read - Step 1 of 2");
        EXPECT_FALSE(page->Control(kWizBack).enabled);
        ASSERT_EQ(preview.GetState(), TextReadPreview::kReady) << GetErrorMessage().c_str();
        EXPECT_STREQ(preview.CellText(preview.HeaderRows(), 0), PreviewHexDump(reinterpret_cast<const unsigned char*>("AB\x01\x02"), 4).c_str());
        ASSERT_TRUE(page->SelectValue(kWizBigEndian, 1));
        EXPECT_EQ(spec.byteOrder, 0);
        ASSERT_TRUE(page->SelectValue(kWizSpacePadded, 1));
        EXPECT_EQ(spec.stringLayout, 2);
        ASSERT_TRUE(page->Click(kWizSkipDown));
        EXPECT_EQ(page->ControlText(kWizSkipEdit), "0");
        for (int button : {static_cast<int>(kWizNext), static_cast<int>(kWizFinish), static_cast<int>(kWizUpdatePreview)}) {
            State().notices.clear();
            ASSERT_TRUE(page->Click(button));
            EXPECT_EQ(sheet.ActivePageIndex(), 0);
            EXPECT_FALSE(sheet.IsEnded());
            ASSERT_FALSE(State().notices.empty());
            EXPECT_NE(State().notices.back().find("Invalid format string specified."), std::string::npos);
            ClearError();
        }
        ASSERT_TRUE(page->TypeText(kWizFormatText, "x 1-2"));
        EXPECT_FALSE(page->UpdateFormattedPreview());
        EXPECT_EQ(spec.formatKind, 3);
        EXPECT_FALSE(page->FormattedPreview());
        ClearError();
        ASSERT_TRUE(page->Click(kWizNext));
        ASSERT_EQ(sheet.ActivePageIndex(), 1);
        EXPECT_EQ(sheet.Page(1)->ControlText(kWizTitle), "Binary Read - Step 2 of 2");
        ClearError();
    }
    DsCloseDataset(dataset);
}

// Leaving a cell edit of a custom range with an invalid entry shows its box
// and keeps the focus; a valid one is rewritten in its normal form.
TEST_F(ReadWizardTest, ALeftRangeEditIsCheckedAndNormalised) {
    DsDataset* book = nullptr;
    const std::string path = CheckoutPath("tests/import/data/dset/small.xlsx");
    ASSERT_EQ(DsOpenDataset(&book, kDsFormatExcelXml, path.c_str(), 0, 0, "", "", "", 10, 30, nullptr), 0);
    TextReadSpec spec;
    spec.Reset(kDsFormatExcelXml);
    {
        TextReadPreview preview(book);
        AsciiReadDialog sheet(nullptr, preview, spec);
        ASSERT_EQ(sheet.Initialise(), 1);
        auto* page = static_cast<AsciiDlgPageExcel*>(sheet.Page(0));
        ASSERT_TRUE(page->SelectValue(kWizCustomRangeRadio, 1));
        struct Case {
            int id;
            const char* typed;
            bool kept;
            const char* shown;
        };
        for (const Case& c : {Case{kWizRangeText, "A1:", false, "Invalid range"},
                              Case{kWizStartCell, "1A", false, "Invalid start cell"},
                              Case{kWizEndCell, "9", false, "Invalid end cell"}, Case{kWizStartCell, "a2", true, "$A$2"}}) {
            State().notices.clear();
            ASSERT_TRUE(page->TypeText(c.id, c.typed));
            EXPECT_EQ(page->FocusLeftEdit(c.id, false), c.kept) << c.typed;
            if (c.kept) {
                EXPECT_EQ(page->ControlText(c.id), c.shown);
                EXPECT_TRUE(State().notices.empty());
            } else {
                ASSERT_FALSE(State().notices.empty()) << c.typed;
                EXPECT_EQ(State().notices.back(), c.shown);
                // Going to Cancel leaves without a word.
                State().notices.clear();
                EXPECT_TRUE(page->FocusLeftEdit(c.id, true));
                EXPECT_TRUE(State().notices.empty());
            }
        }
        ClearError();
    }
    DsCloseDataset(book);
}

// The last page's column info: the file's name and type shown, a typed
// text equal to the file's own leaves the lists unused, another puts them in
// use, and Clear empties both.
TEST_F(ReadWizardTest, EditedColumnInfoIsKeptOnlyWhenItDiffersAndClears) {
    AsciiReadDialog sheet(nullptr, *preview_, spec_);
    ASSERT_EQ(sheet.Initialise(), 1);
    ASSERT_TRUE(sheet.Page(0)->TypeText(kWizSkipEdit, "2"));
    ASSERT_TRUE(sheet.Page(0)->Click(kWizNext));
    ASSERT_TRUE(sheet.Page(1)->SelectValue(kWizCustomRadio, 1));
    ASSERT_TRUE(sheet.Page(1)->TypeText(kWizCustomEdit, ";"));
    ASSERT_TRUE(sheet.Page(1)->Click(kWizNext));
    ASSERT_EQ(sheet.ActivePageIndex(), 3);
    auto* last = static_cast<AsciiDlgPage*>(sheet.Page(3));
    EXPECT_FALSE(last->Control(kWizClearColumnInfo).enabled);
    ASSERT_TRUE(last->TypeText(kWizHeaderEdit, "1"));
    last->FireTimer();
    ASSERT_TRUE(last->SelectValue(kWizColumnHeader, 1));
    EXPECT_EQ(last->ControlText(kWizColumnName), "b");
    EXPECT_EQ(last->ControlText(kWizColumnType), "Number");
    ASSERT_TRUE(last->TypeText(kWizColumnName, "b"));
    EXPECT_EQ(spec_.namesGiven, 0);
    ASSERT_TRUE(last->TypeText(kWizColumnName, "price"));
    EXPECT_EQ(spec_.namesGiven, 1);
    ASSERT_EQ(spec_.names.size(), 3u);
    EXPECT_STREQ(spec_.names[1].c_str(), "price");
    EXPECT_STREQ(spec_.names[0].c_str(), "");
    ASSERT_TRUE(last->TypeText(kWizColumnDescription, "in euro"));
    EXPECT_EQ(spec_.descriptionsGiven, 1);
    EXPECT_STREQ(spec_.descriptions[1].c_str(), "in euro");
    EXPECT_TRUE(last->Control(kWizClearColumnInfo).enabled);
    ASSERT_TRUE(last->Click(kWizClearColumnInfo));
    EXPECT_EQ(spec_.namesGiven, 0);
    EXPECT_EQ(spec_.descriptionsGiven, 0);
    EXPECT_TRUE(spec_.names.empty());
    EXPECT_FALSE(last->Control(kWizClearColumnInfo).enabled);
    EXPECT_EQ(last->ControlText(kWizColumnName), "b");
    ClearError();
}

// The darkest pixel of a drawn row inside [x0, x1) (each component).
int DarkestIn(platform::DeviceContext& dc, int x0, int x1) {
    int darkest = 255;
    for (int y = 0; y < dc.Height(); ++y)
        for (int x = x0; x < x1 && x < dc.Width(); ++x) darkest = std::min(darkest, platform::RedOf(dc.PixelAt(x, y)));
    return darkest;
}

// The preview rows as drawn: on the delimited page the rows on the
// dialog's colour with a line at each column's end; on the last page the
// selected column in the column header's colour, picked in the strip; on
// the fixed-width page the header line lighter than the data, the breaks
// and the hatched rest of the row on the window colour.
TEST_F(ReadWizardTest, PreviewRowsAreDrawnWithTheirColoursBreaksAndHatch) {
    AsciiReadDialog sheet(nullptr, *preview_, spec_);
    ASSERT_EQ(sheet.Initialise(), 1);
    ASSERT_TRUE(sheet.Page(0)->TypeText(kWizSkipEdit, "2"));
    ASSERT_TRUE(sheet.Page(0)->Click(kWizNext));
    ASSERT_TRUE(sheet.Page(1)->SelectValue(kWizCustomRadio, 1));
    ASSERT_TRUE(sheet.Page(1)->TypeText(kWizCustomEdit, ";"));
    auto* delimited = static_cast<AsciiDlgPage*>(sheet.Page(1));
    delimited->FireTimer();
    const int cw = delimited->Display().CharWidth();
    platform::DeviceContext* data = delimited->ItemPicture(kWizPreview, 0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->PixelAt(data->Width() - 1, 2), preview_colour::kButtonFace);
    EXPECT_LT(DarkestIn(*data, 0, cw), 0x60) << "text in the text colour";
    // Column a is one character wide plus the gap: its line at 2 cells.
    EXPECT_EQ(data->PixelAt(2 * cw, 3), 0u);
    EXPECT_EQ(delimited->ItemPicture(kWizPreview, delimited->Display().ShownRows()), nullptr);

    ASSERT_TRUE(delimited->Click(kWizNext));
    ASSERT_EQ(sheet.ActivePageIndex(), 3);
    auto* last = static_cast<AsciiDlgPage3*>(sheet.Page(3));
    ASSERT_TRUE(last->TypeText(kWizHeaderEdit, "1"));
    last->FireTimer();
    // Column b's header cell: after a's, (1 + 1) characters in.
    last->ClickColumnHeader(2 * cw + 3);
    EXPECT_EQ(last->ControlText(kWizColumnName), "b");
    platform::DeviceContext* strip = last->ItemPicture(kWizColumnHeader, 0);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->PixelAt(2 * cw + 1, strip->Height() - 2), preview_colour::kButtonShadow);
    EXPECT_NE(strip->PixelAt(1, strip->Height() - 2), preview_colour::kButtonShadow);
    platform::DeviceContext* row = last->ItemPicture(kWizPreview, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->PixelAt(2 * cw + 1, row->Height() - 1), preview_colour::kButtonShadow);
    // A click in the list itself picks the column under it.
    last->ClickPreviewList(1);
    EXPECT_EQ(last->ControlText(kWizColumnName), "a");

    ASSERT_TRUE(last->Click(kWizBack));
    ASSERT_TRUE(sheet.Page(1)->Click(kWizBack));
    ASSERT_TRUE(sheet.Page(0)->SelectValue(kWizFixedRadio, 1));
    ASSERT_TRUE(sheet.Page(0)->Click(kWizNext));
    ASSERT_EQ(sheet.ActivePageIndex(), 2);
    ASSERT_TRUE(sheet.Page(2)->Click(kWizNext));
    ASSERT_EQ(sheet.ActivePageIndex(), 3);
    ASSERT_TRUE(last->TypeText(kWizHeaderEdit, "1"));
    last->FireTimer();
    ASSERT_TRUE(last->Click(kWizBack));
    ASSERT_EQ(sheet.ActivePageIndex(), 2);
    auto* fixed = static_cast<AsciiDlgPageFixed*>(sheet.Page(2));
    // No widths yet: the lines' length is the room for breaks.
    ASSERT_EQ(fixed->Breaks().TotalChars(), 16) << "\"exported by hand\"";
    fixed->Breaks().Press(2 * cw);
    fixed->Breaks().Release(2 * cw);
    ASSERT_EQ(fixed->Breaks().BreakColumns(), (std::vector<int>{2}));
    ASSERT_EQ(preview_->HeaderRows(), 1);
    platform::DeviceContext* header = fixed->ItemPicture(kWizPreview, 0);
    ASSERT_NE(header, nullptr);
    const int end = fixed->Breaks().TotalChars() * cw;
    const int headerDarkest = DarkestIn(*header, 0, cw);
    EXPECT_LT(headerDarkest, 0xF0) << "the names are drawn";
    EXPECT_GE(headerDarkest, 0x95) << "never darker than the header colour";
    platform::DeviceContext* line = fixed->ItemPicture(kWizPreview, 1);
    ASSERT_NE(line, nullptr);
    EXPECT_LT(DarkestIn(*line, 0, cw), 0x60);
    EXPECT_EQ(line->PixelAt(2 * cw, 5), 0u) << "the new break";
    EXPECT_NE(line->PixelAt(3 * cw, 5), 0u);
    bool hatch = false, gap = false;
    for (int x = end + 2; x < end + 18; ++x)
        for (int y = 0; y < 8; ++y) {
            hatch = hatch || line->PixelAt(x, y) == 0xCCCCCCu;
            gap = gap || line->PixelAt(x, y) == preview_colour::kWindow;
        }
    EXPECT_TRUE(hatch);
    EXPECT_TRUE(gap) << "on the window colour";
    ClearError();
}

}  // namespace
}  // namespace uitest
