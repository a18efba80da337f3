// The dataset dialogs as a read runs them: the count text of the list
// pages, Select by pattern among the ticked types, the read sheet answered
// by the script (OK reads the marked columns, Cancel nothing), and the table
// dialog's preview with its resting timer, a rejected query and the table
// name a write proposes.
#include "ui/import/dataset_dialogs.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "import/dataset_dialog_records.h"
#include "import/dataset_read.h"
#include "import/dataset_write.h"
#include "import/dataset_spec.h"
#include "import/dset/dset.h"
#include "support/scoped_home.h"
#include "tests/import/dset/dset_test_support.h"
#include "ui/kit/message_box.h"
#include "ui/import/read_wizard.h"
#include "ui/kit/status_bar.h"
#include "../ui_fixture.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workfile.h"
#include "support/build_paths.h"

namespace uitest {
namespace {

std::string Fixture(const char* name) { return CheckoutPath("tests/import/data/dset/") + name; }

class DatasetDialogsTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        MakeCommandWindow();
        DsInitialize();
        RegisterDatasetDialogsWithTheKit();
        // Columns alpha (text), amount (number), beta (text), Apple (text).
        csv_ = home_.Root() + "/mixed.csv";
        std::ofstream(csv_) << "alpha,amount,beta,Apple\nx,1,y,z\nw,2,v,u\n";
    }
    static std::vector<unsigned char> Marks(const Datatable_r& table) { return table.selected; }

    ScopedHome home_;
    std::string csv_;
};

TEST_F(DatasetDialogsTest, CountTextNamesTheItemsInTheRightNumber) {
    EXPECT_EQ(SelectionCountText(3, 10, "Variable"), "3 of 10 variables selected");
    EXPECT_EQ(SelectionCountText(1, 4, "Maps"), "1 of 4 maps selected");
    EXPECT_EQ(SelectionCountText(1, 1, "Series"), "1 of 1 series selected");
    EXPECT_EQ(SelectionCountText(0, 1, "Variable"), "0 of 1 variable selected");
}

// A page's caption is the label of its tab: the pages of the read and the
// write sheets each have one.
TEST_F(DatasetDialogsTest, EveryPageOfTheReadAndWriteSheetsHasATabLabel) {
    DatasetSpec spec(vstring(csv_.c_str()), nullptr);
    Dataset_r dataset(spec);
    ASSERT_TRUE(dataset.Open(0));
    Datatable_r table(dataset);
    ASSERT_TRUE(table.Open("", 0, 0));
    table.selected.assign(4, 0);
    WriteSheetItems items;
    items.mapNames = {"M1"};
    items.mapMarks = {0};
    TPropertySheet sheet(nullptr, "Pages");
    sheet.AddPage(new Data_VarselPage(&sheet, table));
    sheet.AddPage(new Data_MapselPage(&sheet, dataset));
    sheet.AddPage(new Data_ObsselPage(&sheet, table, spec));
    sheet.AddPage(new Data_SerselPage(&sheet, items));
    sheet.AddPage(new Data_ValMapselPage(&sheet, items, spec));
    sheet.AddPage(new Data_SmplPage(&sheet, spec));
    sheet.AddPage(new Data_optionPage(&sheet, spec));
    for (int index = 0; index < sheet.PageCount(); ++index) {
        TPropertyPage& page = *sheet.Page(index);
        ASSERT_TRUE(page.LoadTemplate()) << page.TemplateName();
        EXPECT_FALSE(page.Caption().empty()) << page.TemplateName();
    }
}

TEST_F(DatasetDialogsTest, SelectWithAPatternMarksOnlyTheTickedTypes) {
    DatasetSpec spec(vstring(csv_.c_str()), nullptr);
    Dataset_r dataset(spec);
    ASSERT_TRUE(dataset.Open(0));
    Datatable_r table(dataset);
    ASSERT_TRUE(table.Open("", 0, 0));
    table.selected.assign(4, 0);
    TPropertySheet sheet(nullptr, "Table read specification");
    auto* page = new Data_VarselPage(&sheet, table);
    sheet.AddPage(page);
    ASSERT_EQ(page->Initialise(), 1);
    EXPECT_EQ(page->ControlText(kDsetCount), "0 of 4 variables selected");
    EXPECT_FALSE(page->Control(kDsetSeriesLink).visible);
    ASSERT_TRUE(page->TypeText(kDsetPattern, "A*"));
    ASSERT_TRUE(page->SelectValue(kDsetNumericBox, 0));
    ASSERT_TRUE(page->SelectValue(kDsetDatesBox, 0));
    ASSERT_TRUE(page->Click(kDsetSelect));
    // alpha and Apple (any case), not the number amount, not beta.
    EXPECT_EQ(Marks(table), (std::vector<unsigned char>{1, 0, 0, 1}));
    EXPECT_EQ(page->ControlText(kDsetCount), "2 of 4 variables selected");
    // A click on a row turns its box, and the count follows.
    ASSERT_TRUE(page->SelectValue(kDsetList, 1));
    EXPECT_EQ(Marks(table), (std::vector<unsigned char>{1, 1, 0, 1}));
    EXPECT_EQ(page->ControlText(kDsetCount), "3 of 4 variables selected");
    ASSERT_TRUE(page->Click(kDsetUnselect));
    EXPECT_EQ(Marks(table), (std::vector<unsigned char>{0, 1, 0, 0}));
    EXPECT_EQ(page->List().Cell(1, 1), "Num");
    EXPECT_EQ(page->List().Cell(0, 1).rfind("Char(", 0), 0u);
}

// A click on the name header sorts the columns as the library orders
// their names (in the user's collation, case aside), a second click the
// other way and a third back to the table's order; a box ticked in a sorted
// list is its column's.
TEST_F(DatasetDialogsTest, ColumnsSortInTheLibrarysOrderOfTheirNames) {
    DatasetSpec spec(vstring(csv_.c_str()), nullptr);
    Dataset_r dataset(spec);
    ASSERT_TRUE(dataset.Open(0));
    Datatable_r table(dataset);
    ASSERT_TRUE(table.Open("", 0, 0));
    table.selected.assign(4, 0);
    TPropertySheet sheet(nullptr, "Table read specification");
    auto* page = new Data_VarselPage(&sheet, table);
    sheet.AddPage(page);
    ASSERT_EQ(page->Initialise(), 1);
    CListCtrl_Dtable& list = page->List();
    struct Case {
        int state;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {1, {"alpha", "amount", "Apple", "beta"}},
        {2, {"beta", "Apple", "amount", "alpha"}},
        {0, {"alpha", "amount", "beta", "Apple"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.OnColumnClick(0), c.state);
        std::vector<std::string> shown;
        for (int position = 0; position < list.RowCount(); ++position) shown.push_back(list.Cell(list.ItemAt(position), 0));
        EXPECT_EQ(shown, c.names) << c.state;
        EXPECT_FALSE(ErrorPending());
    }
    list.OnColumnClick(0);
    ASSERT_TRUE(page->SelectValue(kDsetList, 2));
    EXPECT_EQ(Marks(table), (std::vector<unsigned char>{0, 0, 0, 1}));
}

TEST_F(DatasetDialogsTest, TheReadSheetChoosesTheColumnsOfAnInteractiveRead) {
    // The read wizard of the text file first, its choices as detected.
    for (int button : {kWizNext, kWizNext, kWizFinish}) driver.Answer("ASCII Read", button);
    driver.Answer("Table read specification", kIdOk,
                  {ControlInput::Text(kDsetPattern, "b*"), ControlInput::Value(kDsetList, 0)});
    ReadDatasetIntoWorkbook((csv_ + " @keep a*").c_str(), nullptr, nullptr);
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    ASSERT_NE(page, nullptr);
    // The sheet started from @KEEP (alpha, amount, Apple) and the click on
    // row 0 cleared alpha.
    EXPECT_EQ(page->FindObject("ALPHA", 0, false), nullptr);
    EXPECT_NE(page->FindObject("AMOUNT", 0, false), nullptr);
    EXPECT_NE(page->FindObject("APPLE", 0, false), nullptr);
    EXPECT_EQ(page->FindObject("BETA", 0, false), nullptr);
    ASSERT_FALSE(driver.Transcript().empty());
    EXPECT_EQ(driver.Transcript().back().pages.front().controls.empty(), false);

    for (int button : {kWizNext, kWizNext, kWizFinish}) driver.Answer("ASCII Read", button);
    driver.Answer("Table read specification", kIdCancel);
    ReadDatasetIntoWorkbook(csv_.c_str(), nullptr, nullptr);
    EXPECT_EQ(ErrorCode(), 999);
    ClearError();
}

// From the command window an ODBC source asks for its table (typed, and
// taken by OK before the typing rested) and then for its columns; the page
// holds the ticked ones:
//   sqlite3 small.db 'select x, name from prices'  -> 1.5|alpha  -2.25|beta  |  10000000000.0|delta d
TEST_F(DatasetDialogsTest, AnOdbcReadAsksForItsTableAndThenItsColumns) {
    const std::string source = "\"DRIVER=SQLite3;Database=" + Fixture("small.db") + "\"";
    vstring options[DatasetSpec::kMaxOptions];
    options[0].AssignFromChars("TYPE=ODBC");
    driver.Answer("DST_READTABLE", kIdOk,
                  {ControlInput::Value(kDtableTextMode, 1), ControlInput::Text(kDtableEdit, "prices")});
    // Row 1 is n.
    driver.Answer("Table read specification", kIdOk, {ControlInput::Value(kDsetList, 1)});
    ReadDatasetIntoWorkbook(source.c_str(), options, nullptr);
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->FindObject("N", 0, false), nullptr);
    auto* x = static_cast<series*>(page->FindObject("X", 0, false));
    auto* name = static_cast<series*>(page->FindObject("NAME", 0, false));
    ASSERT_NE(x, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(x->Value(0), 1.5);
    EXPECT_EQ(x->Value(1), -2.25);
    EXPECT_TRUE(IsNA(x->Value(2)));
    EXPECT_EQ(x->Value(3), 1e10);
    EXPECT_STREQ(name->GetText(3).c_str(), "delta d");

    driver.Answer("DST_READTABLE", kIdOk, {ControlInput::Value(kDtableTextMode, 1), ControlInput::Text(kDtableEdit, "prices")});
    driver.Answer("Table read specification", kIdCancel);
    ReadDatasetIntoWorkbook(source.c_str(), options, nullptr);
    EXPECT_EQ(ErrorCode(), 999);
    ClearError();
}

// labelled.sav holds one map table (GRADE's labels): "None" on the map
// page reads the series without it, the choice left as it starts
// (attached to the chosen series) brings it.
TEST_F(DatasetDialogsTest, TheMapPageDecidesWhichMapsComeAlong) {
    driver.Answer("Table read specification", kIdOk, {ControlInput::Value(kDsetMapChoice, 1, 1)});
    ReadDatasetIntoWorkbook(Fixture("labelled.sav").c_str(), nullptr, nullptr);
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    auto* grade = dynamic_cast<series*>(ActivePageOf(GetCurrentWorkfile())->FindObject("GRADE", 0, false));
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->GetValueMap(), nullptr);
    const ShownDialog& shown = driver.Transcript().back();
    bool mapPage = false;
    for (const ShownDialog::Page& page : shown.pages) mapPage = mapPage || page.index == 1;
    EXPECT_TRUE(mapPage);
    driver.Answer("Table read specification", kIdOk);
    ReadDatasetIntoWorkbook(Fixture("labelled.sav").c_str(), nullptr, nullptr);
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    grade = dynamic_cast<series*>(ActivePageOf(GetCurrentWorkfile())->FindObject("GRADE", 0, false));
    ASSERT_NE(grade, nullptr);
    EXPECT_NE(grade->GetValueMap(), nullptr);
}

TEST_F(DatasetDialogsTest, TheTablePreviewWaitsForTheTypingToRestAndEmptiesOnARejectedQuery) {
    DatasetSpec spec(vstring(("\"DRIVER=SQLite3;Database=" + Fixture("small.db") + "\"").c_str()), nullptr);
    spec.format = kDsFormatOdbc;
    Dataset_r dataset(spec);
    ASSERT_TRUE(dataset.Open(0)) << GetErrorMessage().c_str();
    ASSERT_TRUE(dataset.CountTables());
    DtableDialog::Result result;
    DtableDialog dialog(nullptr, dataset, result, 1, "<data table>");
    ASSERT_EQ(dialog.Initialise(), 1);
    EXPECT_EQ(dialog.Control(kDtableCombo).items.size(), 2u);
    EXPECT_EQ(result.listMode, 1);
    // sqlite3 small.db '.schema prices' -> x real, n integer, name text: a
    // text of no declared width shows as "Text".
    EXPECT_EQ(dialog.ControlText(kDtableCount), "3 columns found");
    ASSERT_EQ(dialog.Preview().RowCount(), 3);
    EXPECT_EQ(dialog.Preview().Cell(0, 1), "Num");
    EXPECT_EQ(dialog.Preview().Cell(2, 0), "name");
    EXPECT_EQ(dialog.Preview().Cell(2, 1), "Text");
    EXPECT_EQ(TheStatusBar().Message(), "Dataset contains 2 tables");

    // Text mode previews the edit, empty so far.
    ASSERT_TRUE(dialog.Click(kDtableTextMode));
    EXPECT_EQ(dialog.Preview().RowCount(), 0);
    ASSERT_TRUE(dialog.TypeText(kDtableEdit, "select n from prices"));
    EXPECT_TRUE(dialog.TimerPending());
    EXPECT_EQ(dialog.Preview().RowCount(), 0);
    dialog.FireTimer();
    EXPECT_EQ(dialog.ControlText(kDtableCount), "1 columns found");
    EXPECT_TRUE(dialog.Control(kDtableGroup).enabled);

    // A query the driver rejects: the preview stays until the typing rests,
    // then empties with the message in the status bar and no error.
    ASSERT_TRUE(dialog.TypeText(kDtableEdit, "select nothing from nowhere"));
    EXPECT_EQ(dialog.Preview().RowCount(), 1);
    dialog.FocusLeftEdit();
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(dialog.Preview().RowCount(), 0);
    EXPECT_EQ(dialog.ControlText(kDtableCount), "");
    EXPECT_FALSE(dialog.Control(kDtableGroup).enabled);
    //   sqlite3 small.db "select nothing from nowhere" -> Error: in prepare, near "nothing": syntax error
    EXPECT_NE(TheStatusBar().Message().find("syntax error"), std::string::npos) << TheStatusBar().Message();

    ASSERT_TRUE(dialog.TypeText(kDtableEdit, "select n from prices"));
    dialog.FireTimer();
    EXPECT_EQ(result.Text(), "select n from prices");
}

// The write sheet of a save from the command window: the series marked
// (a click clears X), the sample typed on its page; Cancel writes nothing.
TEST_F(DatasetDialogsTest, TheWriteSheetChoosesTheSeriesAndSampleOfAnInteractiveSave) {
    ASSERT_NE(CreatePage(nullptr, kFrequencyUndated, "1", "4", 1, "Sales", nullptr), nullptr);
    auto* x = new series("X", 1, 1, kSeriesStored);
    auto* y = new series("Y", 1, 1, kSeriesStored);
    for (int i = 0; i < 4; ++i) {
        x->SetValue(i, i + 0.5);
        y->SetValue(i, 10.0 * (i + 1));
    }
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    const std::string path = home_.Root() + "/out.dta";
    driver.Answer("Write specification", kIdCancel);
    WriteWorkfileToDataset(path.c_str(), nullptr);
    EXPECT_EQ(ErrorCode(), 999);
    ClearError();
    EXPECT_FALSE(std::ifstream(path).good());

    driver.Answer("Write specification", kIdOk,
                  {ControlInput::Value(kDsetList, 0, 0), ControlInput::Text(kDsetSampleEdit, "2 3", 1)});
    WriteWorkfileToDataset(path.c_str(), nullptr);
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    const ShownDialog& shown = driver.Transcript().back();
    ASSERT_FALSE(shown.pages.empty());
    EXPECT_EQ(shown.TextOf(kDsetCount, 0), "2 of 2 series selected");
    // Read back through the library's reader: y at observations 2 and 3.
    DsDataset* dataset = nullptr;
    ASSERT_EQ(DsOpenDataset(&dataset, kDsFormatStata, path.c_str(), 0, 0, "", "", "", 10, 30, nullptr), 0);
    DsTable* table = nullptr;
    ASSERT_EQ(DsOpenTable(&table, dataset, "", 0, 0), 0);
    int columns = 0;
    int64_t rows = 0;
    DsGetVarCount(table, &columns);
    DsGetRowCount(table, &rows);
    EXPECT_EQ(columns, 1);
    EXPECT_EQ(rows, 2);
    char name[64] = {}, label[256] = {}, map[64] = {};
    DsVarFormat format{};
    DsGetVar(table, 0, name, sizeof name, label, sizeof label, map, sizeof map, &format);
    EXPECT_STREQ(name, "y");
    std::vector<double> values;
    int more = 0;
    while (DsReadRow(table, &more) == 0 && more) {
        const DsElementFormat number{kDsElemNumber, 8};
        double value = 0;
        int status = 0, spare = 0;
        DsReadElem(table, &status, 0, &number, &value, &spare);
        values.push_back(value);
    }
    EXPECT_EQ(values, (std::vector<double>{20, 30}));
    DsCloseTable(table);
    DsCloseDataset(dataset);
}

// A page without series or maps has nothing to offer the write sheet.
TEST_F(DatasetDialogsTest, AnInteractiveSaveOfAnEmptyPageSaysThereIsNothingToWrite) {
    ASSERT_NE(CreatePage(nullptr, kFrequencyUndated, "1", "4", 1, "Sales", nullptr), nullptr);
    ClearError();
    const std::string path = home_.Root() + "/empty.dta";
    WriteWorkfileToDataset(path.c_str(), nullptr);
    EXPECT_EQ(ErrorCode(), 1708);
    EXPECT_STREQ(CurrentError().detail.c_str(), "There are no valid series or maps in the workfile");
    ClearError();
    EXPECT_FALSE(std::ifstream(path).good());
}

TEST_F(DatasetDialogsTest, AWriteTableIsNamedFromThePage) {
    ASSERT_NE(CreatePage(nullptr, kFrequencyUndated, "1", "4", 1, "Sales", nullptr), nullptr);
    ClearError();
    DatasetSpec spec(vstring((home_.Root() + "/book.xlsx").c_str()), nullptr);
    Dataset_r dataset(spec);
    dataset.tableCount = 0;
    DtableDialog::Result result;
    DtableDialog dialog(nullptr, dataset, result, 0, "<data table>");
    ASSERT_EQ(dialog.Initialise(), 1);
    EXPECT_EQ(result.listMode, 0);
    EXPECT_EQ(dialog.ControlText(kDtableEdit), "sales");
    EXPECT_FALSE(dialog.Control(kDtableCombo).enabled);
    ClearError();
}

// A save to an ODBC source from the command window asks for its table,
// proposing the page's name, and asks before it replaces a table that
// exists: No keeps the library's message as the error, Cancel is silent,
// both leave the table; Yes replaces it. What the sqlite3 shell prints:
//   sqlite3 out.db 'select * from sales'  -> 0.5 1.5 2.5 3.5, then 5.0 15.0 25.0 35.0
TEST_F(DatasetDialogsTest, ASaveToAnOdbcSourceNamesItsTableAndAsksBeforeReplacingIt) {
    ASSERT_NE(CreatePage(nullptr, kFrequencyUndated, "1", "4", 1, "Sales", nullptr), nullptr);
    auto* x = new series("X", 1, 1, kSeriesStored);
    for (int i = 0; i < 4; ++i) x->SetValue(i, i + 0.5);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    const std::string database = home_.Root() + "/out.db";
    const std::string source = "\"DRIVER=SQLite3;Database=" + database + "\"";
    vstring options[DatasetSpec::kMaxOptions];
    options[0].AssignFromChars("TYPE=ODBC");
    driver.Answer("DST_WRITETABLE", kIdOk);
    driver.Answer("Write specification", kIdOk);
    WriteWorkfileToDataset(source.c_str(), options);
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    const std::vector<std::string> first{"0.5", "1.5", "2.5", "3.5"};
    EXPECT_EQ(SqliteRows(database, "select * from sales"), first);

    for (int i = 0; i < 4; ++i) x->SetValue(i, 10 * (i + 0.5));
    struct Case {
        int answer;
        int error;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {kIdNo, 1708, first},
        {kIdCancel, 999, first},
        {kIdYes, 0, {"5.0", "15.0", "25.0", "35.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        driver.Answer("DST_WRITETABLE", kIdOk);
        driver.Answer("Write specification", kIdOk);
        driver.Answer("MSG_QUESTION_YANC", c.answer);
        WriteWorkfileToDataset(source.c_str(), options);
        EXPECT_EQ(ErrorCode(), c.error) << GetErrorMessage().c_str();
        if (c.error == 1708) {
            EXPECT_STREQ(CurrentError().detail.c_str(), "Table 'sales' already exists");
        }
        ClearError();
        const ShownDialog& question = driver.Transcript().back();
        EXPECT_EQ(question.templateName, "MSG_QUESTION_YANC");
        // The box wraps its text at its width.
        std::string asked = question.TextOf(kMessageTextId);
        asked.erase(std::remove(asked.begin(), asked.end(), '\n'), asked.end());
        EXPECT_EQ(asked, "Table 'sales' already exists in '" + source.substr(1, source.size() - 2) + "'. Overwrite table?");
        EXPECT_EQ(SqliteRows(database, "select * from sales"), c.rows);
    }
}

}  // namespace
}  // namespace uitest
