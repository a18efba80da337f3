// The spreadsheet views of groups: layout, sample sheets, typed entries
// into values, headings and the spare column, insert and delete of
// observations, sorting, moving members and the paste question.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/numbers/display_format.h"
#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/dates/date_calendar.h"
#include "data/groups/series_list.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "data/series/series_display.h"
#include "expr/expr_startup.h"
#include "output/table/dense_table.h"
#include "output/views/group_spreadsheet.h"
#include "output/views/table_dialog_records.h"
#include "support/scoped_dialogs.h"
#include "support/scoped_hook.h"
#include "support/series_test_page.h"

namespace {

std::string Cell(Table& table, int column, int row) {
    cell* view = table.GetCell(column, row);
    return view ? view->GetText(0, "NA").c_str() : "<none>";
}

// The questions asked and the answer given to each.
struct Asked {
    std::vector<std::string> questions;
    int answer = 6;
    std::vector<std::string> dialogs;
    int kind = kNewSeriesNumeric;
    int dialogAnswer = 1;
    std::string inserted;
};
Asked& Questions() {
    static Asked asked;
    return asked;
}

ObjectWindowAccess FakeQuestions() {
    ObjectWindowAccess windows;
    windows.AskQuestion = [](const char*, const char* text) {
        Questions().questions.emplace_back(text);
        return Questions().answer;
    };
    return windows;
}

void AnswerNewSeries(ScopedDialogs& dialogs, const char* name) {
    dialogs.On<NewSeriesRecord>(name, [name](NewSeriesRecord& record) {
        Questions().dialogs.emplace_back(name);
        record.kind = Questions().kind;
        return Questions().dialogAnswer;
    });
}

void AnswerWithFakes(ScopedDialogs& dialogs) {
    AnswerNewSeries(dialogs, "TAB_GRP_NEWSER");
    AnswerNewSeries(dialogs, "TAB_GRP_INVLD_NAME");
    dialogs.On<InsertSeriesRecord>("GROUP_INSERTSERIES", [](InsertSeriesRecord& record) {
        record.text = Questions().inserted;
        return kDialogOk;
    });
}

// A quarterly page of ten observations from 1990Q1 with X = 1..10, Y =
// 10 * X and the group X Y.
class GroupSheetTest : public ::testing::Test {
protected:
    GroupSheetTest()
        : page(kFrequencyQuarterly, "1990Q1", 10),
          questions(FakeQuestions()) {
        AnswerWithFakes(dialogs);
        Questions() = Asked();
        // Expression members are computed by the expression engine.
        StartExpr();
        x = new series("X", 1, 1, kSeriesStored);
        y = new series("Y", 1, 1, kSeriesStored);
        for (int i = 0; i < 10; ++i) {
            x->SetValue(i, i + 1);
            y->SetValue(i, 10 * (i + 1));
        }
        group.AddItems("X Y", false, false, kItemExpressions, false, nullptr);
    }
    ~GroupSheetTest() override { ClearError(); }

    SeriesTestPage page;
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> questions;
    ScopedDialogs dialogs;
    series* x = nullptr;
    series* y = nullptr;
    series_list group;
};

TEST_F(GroupSheetTest, LayoutHeadingsSpareColumnAndTransposition) {
    GroupSpreadSheet sheet(&group, page.Page());
    EXPECT_EQ(sheet.GetColumnCount(), 4) << "label column, two members, the spare column";
    EXPECT_EQ(sheet.GetRowCount(), 11);
    EXPECT_EQ(Cell(sheet, 0, 0), "obs");
    EXPECT_EQ(Cell(sheet, 1, 0), "X");
    EXPECT_EQ(Cell(sheet, 2, 0), "Y");
    EXPECT_EQ(Cell(sheet, 0, 3), "1990Q3");
    EXPECT_EQ(Cell(sheet, 2, 3), "30.00000");
    // The spare column is empty; its heading takes a name even outside
    // edit mode.
    EXPECT_EQ(Cell(sheet, 3, 0), "");
    EXPECT_EQ(sheet.GetCell(3, 0)->GetFlags() & kCellFixed, 0u);
    EXPECT_EQ(Cell(sheet, 3, 4), "");
    EXPECT_EQ(sheet.GetColumnWidth(0), 90) << "the quarterly label width";
    EXPECT_EQ(sheet.GetColumnKind(1), 2);
    EXPECT_EQ(sheet.GetColumnKind(3), 0);

    // Headings take the members' common justification, centred when they
    // differ.
    group.GetElementFormat(0).justification = kCellJustifyLeft;
    group.GetElementFormat(1).justification = kCellJustifyLeft;
    EXPECT_EQ(sheet.GetCell(1, 0)->GetFlags() & kCellJustifyMask, static_cast<uint32_t>(kCellJustifyLeft));
    group.GetElementFormat(1).justification = kCellJustifyRight;
    EXPECT_EQ(sheet.GetCell(1, 0)->GetFlags() & kCellJustifyMask, static_cast<uint32_t>(kCellJustifyCentre));

    // Transposed, the members run down the rows.
    group.SetFlagByte(0, kSheetTransposed);
    sheet.Rebuild();
    EXPECT_EQ(sheet.GetColumnCount(), 11);
    EXPECT_EQ(sheet.GetRowCount(), 4);
    EXPECT_EQ(Cell(sheet, 0, 0), "obs");
    EXPECT_EQ(Cell(sheet, 0, 2), "Y");
    EXPECT_EQ(Cell(sheet, 3, 0), "1990Q3");
    EXPECT_EQ(Cell(sheet, 3, 2), "30.00000");
}

TEST_F(GroupSheetTest, ColumnWidthIsKeptInTheMemberRecord) {
    {
        GroupSpreadSheet sheet(&group, page.Page());
        sheet.SetColumnWidth(2, 170);
    }
    EXPECT_EQ(group.GetElementFormat(1).width, 170);
    // A copy of the group (as a save and load makes) carries it to the next view.
    series_list copy;
    copy.CopyMembers(group);
    GroupSpreadSheet again(&copy, page.Page());
    EXPECT_EQ(again.GetColumnWidth(2), 170);
    EXPECT_EQ(again.GetColumnWidth(1), 120);
}

TEST_F(GroupSheetTest, DisplaySheetShowsOnlyTheSample) {
    std::unique_ptr<GroupDisplaySheet> sheet(MakeGroupDisplaySheet(&group, "1990Q3 1991Q2"));
    ASSERT_NE(sheet, nullptr) << ErrorCode();
    EXPECT_EQ(sheet->GetRowCount(), 5);
    EXPECT_EQ(Cell(*sheet, 0, 1), "1990Q3");
    EXPECT_EQ(Cell(*sheet, 1, 4), "6.000000");
    EXPECT_TRUE(sheet->HasSwitch(kSheetSampleOnly));
}

TEST_F(GroupSheetTest, TypedValuesAndHeadings) {
    group.SetFlagByte(0, kSheetEditMode);
    GroupSpreadSheet sheet(&group, page.Page());
    sheet.SetTextChars(1, 2, "42");
    EXPECT_EQ(x->Value(1), 42);

    // An existing name typed into a heading replaces the member.
    new series("Z", 1, 1, kSeriesStored);
    sheet.SetTextChars(2, 0, "Z");
    ASSERT_EQ(group.Count(), 2);
    EXPECT_EQ(std::string(group.GetMemberName(1).c_str()), "Z");
    EXPECT_TRUE(Questions().questions.empty());

    // A new name over a stored series asks to rename it.
    const struct {
        int answer;
        const char* name;
    } kRenames[] = {{7, "X"}, {6, "XNEW"}};
    for (const auto& row : kRenames) {
        Questions().answer = row.answer;
        sheet.SetTextChars(1, 0, "XNEW");
        EXPECT_EQ(Questions().questions.back(), "Rename X as XNEW?");
        EXPECT_EQ(std::string(group.GetMemberName(0).c_str()), row.name) << row.answer;
        EXPECT_EQ(std::string(x->GetNameChars()), row.name) << row.answer;
    }

    // A new name over an expression asks to make a formula series of it.
    series_list expressions;
    expressions.AddItems("XNEW*2", false, false, kItemExpressions, false, nullptr);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    GroupSpreadSheet formulas(&expressions, page.Page());
    Questions().answer = 7;
    formulas.SetTextChars(1, 0, "DOUBLED");
    EXPECT_EQ(Questions().questions.back(),
              "Create and insert a series DOUBLED that updates according to the includes the formula: XNEW*2");
    EXPECT_EQ(std::string(expressions.GetMemberName(0).c_str()), "XNEW*2");
    Questions().answer = 6;
    formulas.SetTextChars(1, 0, "DOUBLED");
    ASSERT_EQ(expressions.Count(), 1);
    series* doubled = expressions.GetMemberSeries(0);
    ASSERT_NE(doubled, nullptr);
    EXPECT_EQ(std::string(doubled->GetNameChars()), "DOUBLED");
    EXPECT_TRUE(doubled->IsFormulaSeries());
    EXPECT_EQ(doubled->Value(2), 6);
}

TEST_F(GroupSheetTest, SpareColumnMakesTheKindOfSeries) {
    group.SetFlagByte(0, kSheetEditMode);
    // A name that is no object: the create dialog chooses the kind.
    const struct {
        int kind;
        const char* name;
        bool alpha;
        bool dates;
    } kHeadings[] = {{kNewSeriesNumeric, "NUM", false, false},
                     {kNewSeriesDates, "WHEN", false, true},
                     {kNewSeriesAlpha, "WORDS", true, false}};
    for (const auto& row : kHeadings) {
        GroupSpreadSheet sheet(&group, page.Page());
        Questions().kind = row.kind;
        const int spare = group.Count() + 1;
        ASSERT_EQ(sheet.SetCellTextAs(spare, 0, row.name, 0), 1) << row.name;
        EXPECT_EQ(Questions().dialogs.back(), "TAB_GRP_NEWSER");
        series* made = group.GetMemberSeries(group.Count() - 1);
        EXPECT_EQ(std::string(made->GetNameChars()), row.name);
        EXPECT_EQ(made->IsTextValued() != 0, row.alpha) << row.name;
        EXPECT_EQ(made->cellFormat.part0.Mode() >= DisplayFormat::kModeDate, row.dates) << row.name;
        EXPECT_EQ(sheet.GetColumnCount(), group.Count() + 2);
    }
    // A value: the kind follows from the text.
    const struct {
        const char* text;
        const char* name;
        bool alpha;
        bool dates;
    } kValues[] = {{"12.5", "SER01", false, false}, {"north", "ALPHA01", true, false}, {"1/15/2020", "SER02", false, true}};
    for (const auto& row : kValues) {
        GroupSpreadSheet sheet(&group, page.Page());
        const int before = group.Count();
        sheet.SetTextChars(before + 1, 3, row.text);
        ASSERT_EQ(group.Count(), before + 1) << row.text << " " << ErrorCode();
        series* made = group.GetMemberSeries(before);
        EXPECT_EQ(std::string(made->GetNameChars()), row.name) << row.text;
        EXPECT_EQ(made->IsTextValued() != 0, row.alpha) << row.text;
        EXPECT_EQ(made->cellFormat.part0.Mode() >= DisplayFormat::kModeDate, row.dates) << row.text;
        if (!row.alpha && !row.dates) {
            EXPECT_EQ(made->Value(2), 12.5);
        }
        if (row.alpha) {
            EXPECT_EQ(std::string(made->GetText(2).c_str()), "north");
        }
        if (row.dates) {
            EXPECT_FALSE(IsNA(made->Value(2)));
        }
    }
    // The caller may choose the kind: a number kept as text.
    GroupSpreadSheet sheet(&group, page.Page());
    ASSERT_EQ(sheet.SetCellTextAs(group.Count() + 1, 3, "7", 1), 1);
    series* text = group.GetMemberSeries(group.Count() - 1);
    EXPECT_EQ(std::string(text->GetNameChars()), "ALPHA02");
    EXPECT_EQ(std::string(text->GetText(2).c_str()), "7");
}

TEST_F(GroupSheetTest, InsertSeriesAtAColumn) {
    GroupSpreadSheet sheet(&group, page.Page());
    // Before Y: a stored series, a name that is nothing (made an alpha
    // series in the dialog) and an expression.
    Questions().inserted = "Y FRESH X+1";
    Questions().kind = kNewSeriesAlpha;
    ASSERT_EQ(sheet.InsertSeries(2), 3) << ErrorCode();
    ASSERT_EQ(group.Count(), 5);
    const char* names[5] = {"X", "Y", "FRESH", "X+1", "Y"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(std::string(group.GetMemberName(i).c_str()), names[i]) << i;
    EXPECT_TRUE(group.GetMemberSeries(2)->IsTextValued());
    EXPECT_EQ(Questions().dialogs, std::vector<std::string>{"TAB_GRP_INVLD_NAME"});
    EXPECT_EQ(sheet.GetColumnCount(), 7);
    // Cancel All takes out what the insert had added.
    Questions().inserted = "X NOSUCH";
    Questions().dialogAnswer = 6663;
    EXPECT_EQ(sheet.InsertSeries(1), 0);
    EXPECT_EQ(group.Count(), 5);
    EXPECT_EQ(std::string(group.GetMemberName(0).c_str()), "X");
    EXPECT_EQ(std::string(group.GetMemberName(1).c_str()), "Y");
}

TEST_F(GroupSheetTest, InsertAndDeleteObservations) {
    group.SetFlagByte(0, kSheetEditMode);
    // Inserting 2 at the third observation leaves 3 and 4 missing and
    // drops 9 and 10; only the selected member moves.
    {
        GroupSpreadSheet sheet(&group, page.Page());
        const int selection[4] = {1, 3, 1, 4};
        ASSERT_EQ(sheet.InsertDeleteObs(selection, 0), 1) << ErrorCode();
        const double expected[10] = {1, 2, NA, NA, 3, 4, 5, 6, 7, 8};
        for (int i = 0; i < 10; ++i) EXPECT_EQ(IsNA(x->Value(i)) ? -1 : x->Value(i), IsNA(expected[i]) ? -1 : expected[i]) << i;
        EXPECT_EQ(y->Value(9), 100);
    }
    // Under a descending observation order the shift runs the other way:
    // the insert at the display's third row (observation 8) moves the
    // earlier observations up and drops the first two.
    for (int i = 0; i < 10; ++i) y->SetValue(i, i + 1);
    group.SetSortKeys(0, 0, 0, 1);
    {
        GroupSpreadSheet sheet(&group, page.Page());
        EXPECT_EQ(Cell(sheet, 0, 1), "1992Q2");
        const int selection[4] = {2, 3, 2, 4};
        ASSERT_EQ(sheet.InsertDeleteObs(selection, 0), 1) << ErrorCode();
        const double expected[10] = {3, 4, 5, 6, 7, 8, NA, NA, 9, 10};
        for (int i = 0; i < 10; ++i) EXPECT_EQ(IsNA(y->Value(i)) ? -1 : y->Value(i), IsNA(expected[i]) ? -1 : expected[i]) << i;
        // Deleting the two missing values again closes the gap from below.
        ASSERT_EQ(sheet.InsertDeleteObs(selection, 1), 1) << ErrorCode();
        const double closed[10] = {NA, NA, 3, 4, 5, 6, 7, 8, 9, 10};
        for (int i = 0; i < 10; ++i) EXPECT_EQ(IsNA(y->Value(i)) ? -1 : y->Value(i), IsNA(closed[i]) ? -1 : closed[i]) << i;
    }
}

// What the insert/delete dialog was shown, and what it answers.
struct InsDelScript {
    std::vector<std::string> templates;
    InsertDeleteObsRequest shown;
    InsertDeleteObsRequest answer;
    int button = 1;
};
InsDelScript& InsDel() {
    static InsDelScript script;
    return script;
}

TEST_F(GroupSheetTest, InsertDeleteDialogEditsTheRequest) {
    group.SetFlagByte(0, kSheetEditMode);
    ScopedDialogs scoped;
    AnswerWithFakes(scoped);
    for (const char* name : {"SERIES_INSERTOBS", "SERIES_DELETEOBS", "GROUP_INSERTOBS", "GROUP_DELETEOBS"})
        scoped.On<InsertDeleteObsRecord>(name, [name](InsertDeleteObsRecord& record) {
            InsDel().templates.emplace_back(name);
            InsDel().shown = record.request;
            if (InsDel().button == 1) record.request = InsDel().answer;
            return InsDel().button == 1 ? kDialogOk : kDialogCancel;
        });
    InsDel() = InsDelScript();
    GroupSpreadSheet sheet(&group, page.Page());
    // X's observations 3 and 4 are selected; the dialog shows where they
    // start and takes one observation, shifting whole rows.
    InsDel().answer = {kInsDelEntireRows, "1", "ignored"};
    const int selection[4] = {1, 3, 1, 4};
    ASSERT_EQ(sheet.InsertDeleteObs(selection, 0), 1) << ErrorCode();
    EXPECT_EQ(InsDel().templates.back(), "GROUP_INSERTOBS");
    EXPECT_EQ(InsDel().shown.startLabel, "1990Q3");
    EXPECT_EQ(InsDel().shown.countText, "2");
    EXPECT_EQ(InsDel().shown.method, kInsDelShiftCells);
    const double shifted[10] = {1, 2, NA, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(IsNA(x->Value(i)) ? -1 : x->Value(i), IsNA(shifted[i]) ? -1 : shifted[i]) << i;
        EXPECT_EQ(IsNA(y->Value(i)) ? -1 : y->Value(i), IsNA(shifted[i]) ? -1 : 10 * shifted[i]) << i;
    }

    // Whole rows selected through the label column use the series form;
    // Cancel changes nothing.
    InsDel().button = 2;
    const int rows[4] = {0, 2, 0, 2};
    EXPECT_EQ(sheet.InsertDeleteObs(rows, 1), 0);
    EXPECT_EQ(InsDel().templates.back(), "SERIES_DELETEOBS");
    EXPECT_EQ(InsDel().shown.method, kInsDelEntireRows);
    EXPECT_FALSE(ErrorPending());
    EXPECT_TRUE(IsNA(x->Value(2)));

    // A count that is not a positive whole number is refused before
    // anything moves.
    InsDel().button = 1;
    for (const char* count : {"0", "two", "", "3x"}) {
        InsDel().answer = {kInsDelEntireRows, count, ""};
        EXPECT_EQ(sheet.InsertDeleteObs(rows, 1), 0) << count;
        EXPECT_EQ(ErrorCode(), kErrorInsufficientObservations) << count;
        ClearError();
        EXPECT_TRUE(IsNA(x->Value(2))) << count;
    }
}

TEST_F(GroupSheetTest, RefreshTestAsksForALayoutOnlyWhenTheShapeChanged) {
    GroupSpreadSheet sheet(&group, page.Page());
    const int rows = sheet.GetRowCount();
    const int visible = sheet.CountVisibleRows(0);
    struct Case {
        const char* added;  // a member added to the group first, "" none
        int recordedRows, recordedVisible;
        int expected;
    } cases[] = {
        {"", rows, visible, 0},
        {"", rows + 1, visible, 1},     // the pane laid out another row count
        {"", rows, visible - 1, 1},     // or another count of visible rows
        {"X+Y", rows, visible, 1},      // a member more
        {"", rows, visible, 0},         // which the next test takes as known
    };
    for (const Case& c : cases) {
        if (*c.added) group.AddItems(c.added, false, false, kItemExpressions, false, nullptr);
        sheet.SetStructureChanged(1);
        EXPECT_EQ(sheet.RefreshTest(c.recordedRows, c.recordedVisible), c.expected) << c.added << c.recordedRows;
        EXPECT_EQ(sheet.GetStructureChanged(), 0) << "the refresh mark is cleared";
    }
    // The sheet was rebuilt from the group: the new member has its column.
    EXPECT_EQ(sheet.GetColumnCount(), 5);
    EXPECT_EQ(Cell(sheet, 3, 1), "11.00000");
    // A table of its own cells never changes under its pane.
    DenseSheet plain(2, 2, 100, 0);
    EXPECT_EQ(plain.RefreshTest(0, 0), 0);
}

TEST_F(GroupSheetTest, DisplayTransformShowsAndTakesDifferences) {
    group.SetFlagByte(0, kSheetEditMode);
    group.SetSortKeys(-2, 0, 0, 0);
    GroupSpreadSheet sheet(&group, page.Page());
    EXPECT_EQ(Cell(sheet, 0, 1), "1992Q2") << "Y descending";
    sheet.SetDisplayTransform(kTransformDifference);
    int keys[3] = {9, 9, 9}, option = 9;
    group.GetSortKeys(&keys[0], &keys[1], &keys[2], &option);
    EXPECT_EQ(keys[0], 0) << "the keys are cleared";
    EXPECT_EQ(Cell(sheet, 0, 1), "1990Q1");
    EXPECT_EQ(Cell(sheet, 1, 1), "NA");
    auto value = [&sheet](int column, int row) {
        auto* number = dynamic_cast<numCell*>(sheet.GetCell(column, row));
        return number ? number->GetValue() : -1e300;
    };
    EXPECT_DOUBLE_EQ(value(2, 2), 10.0);
    // A difference of 5 typed at 1990Q3 makes its level 2 + 5 = 7, and the
    // next observation keeps its difference of 1.
    sheet.SetTextChars(1, 3, "5");
    EXPECT_EQ(x->Value(2), 7);
    EXPECT_EQ(x->Value(3), 8);
    EXPECT_DOUBLE_EQ(value(1, 3), 5.0);
}

TEST_F(GroupSheetTest, EditingErrors) {
    group.SetFlagByte(0, kSheetEditMode);
    const int selection[4] = {1, 1, 1, 1};
    // A sorted view.
    group.SetSortKeys(1, 0, 0, 0);
    {
        GroupSpreadSheet sheet(&group, page.Page());
        EXPECT_EQ(sheet.InsertDeleteObs(selection, 0), 0);
        EXPECT_EQ(ErrorCode(), kErrorSheetNotInObservationOrder);
        ClearError();
    }
    group.SetSortKeys(0, 0, 0, 0);
    // An expression cannot take observations.
    series_list expressions;
    expressions.AddItems("X+1", false, false, kItemExpressions, false, nullptr);
    expressions.SetFlagByte(0, kSheetEditMode);
    {
        GroupSpreadSheet sheet(&expressions, page.Page());
        EXPECT_EQ(sheet.InsertDeleteObs(selection, 1), 0);
        EXPECT_EQ(ErrorCode(), kErrorInsertUneditableSeries);
        ClearError();
    }
    // The observation column cannot move.
    {
        GroupSpreadSheet sheet(&group, page.Page());
        EXPECT_EQ(sheet.MoveMembers(0, 1, 2), 0);
        EXPECT_EQ(ErrorCode(), kErrorObservationSeriesMove);
        ClearError();
        // A member moves with its width.
        sheet.SetColumnWidth(1, 150);
        ASSERT_EQ(sheet.MoveMembers(1, 1, 3), 1);
        EXPECT_EQ(Cell(sheet, 1, 0), "Y");
        EXPECT_EQ(Cell(sheet, 2, 0), "X");
        EXPECT_EQ(sheet.GetColumnWidth(2), 150);
    }
    // More than 20000 members cannot be sorted.
    series_list large;
    for (int i = 0; i < 20001; ++i) large.AddSeries(x, 0, false, -1, true, "X");
    {
        GroupSpreadSheet sheet(&large, page.Page());
        sheet.SetSortOrder(1, 0, 0, 0);
        EXPECT_EQ(ErrorCode(), kErrorSortTooManySeries);
        ClearError();
    }
    // Outside edit mode the user is asked first; No leaves the data.
    group.SetFlagByte(0, 0);
    Questions().answer = 7;
    GroupSpreadSheet sheet(&group, page.Page());
    EXPECT_EQ(sheet.InsertDeleteObs(selection, 0), 0);
    EXPECT_EQ(Questions().questions.back(),
              "Must be in edit mode to modify table.\n\nWould you like to switch to edit mode and insert observations?");
    EXPECT_EQ(x->Value(0), 1);
    EXPECT_FALSE(sheet.HasSwitch(kSheetEditMode));
}

TEST_F(GroupSheetTest, PasteAsksFromFiftyOneNewSeries) {
    GroupSpreadSheet sheet(&group, page.Page());
    // Pasting 52 columns at column 1 reaches column 52: 50 past the two
    // members.
    EXPECT_EQ(sheet.ConfirmPaste(1, 1, 52, 1), 1);
    EXPECT_TRUE(Questions().questions.empty());
    Questions().answer = 7;
    EXPECT_EQ(sheet.ConfirmPaste(1, 1, 53, 1), 0);
    ASSERT_EQ(Questions().questions.size(), 1u);
    EXPECT_EQ(Questions().questions[0],
              "The Paste operation you have requested will create 51 new series.\r\n\r\nContinue with Paste?");
}

TEST_F(GroupSheetTest, ThreeKeySortIsStableWithMissingValuesLast) {
    // Expected order from pandas 1.5.3:
    //   df = pd.DataFrame({'A':[3,1,2,1,3,np.nan,2,1,3,2],
    //                      'B':[1,2,1,2,1,1,2,2,np.nan,1],
    //                      'C':[5,4,3,2,1,0,9,8,7,6]})
    //   list(df.sort_values(['A','B','C'], ascending=[False,True,False],
    //                       kind='stable').index)
    const int expected[10] = {0, 4, 8, 9, 2, 6, 7, 1, 3, 5};
    const double a[10] = {3, 1, 2, 1, 3, NA, 2, 1, 3, 2};
    const double b[10] = {1, 2, 1, 2, 1, 1, 2, 2, NA, 1};
    auto* sa = new series("KA", 1, 1, kSeriesStored);
    auto* sb = new series("KB", 1, 1, kSeriesStored);
    auto* sc = new series("KC", 1, 1, kSeriesStored);
    const double c[10] = {5, 4, 3, 2, 1, 0, 9, 8, 7, 6};
    for (int i = 0; i < 10; ++i) {
        sa->SetValue(i, a[i]);
        sb->SetValue(i, b[i]);
        sc->SetValue(i, c[i]);
    }
    series_list keys;
    keys.AddItems("KA KB KC", false, false, kItemExpressions, false, nullptr);
    GroupSpreadSheet sheet(&keys, page.Page());
    sheet.SetSortOrder(-1, 2, -3, 0);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    for (int k = 0; k < 10; ++k) EXPECT_EQ(sheet.Index()[static_cast<size_t>(k)], expected[k]) << k;
    EXPECT_EQ(Cell(sheet, 3, 1), "5.000000");
}

}  // namespace
