// The working copy of a value map's editing table: the cells it shows,
// typing with overlaps marked and lifted at once, inserting and deleting
// rows, the update of the map, and the question when the table is left.
#include "data/valmaps/valmap_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "support/scoped_hook.h"

namespace {

// Questions are recorded and answered from a queue (Yes when it is empty).
struct Questions {
    static inline std::vector<std::string> asked;
    static inline std::vector<int> answers;
    static int Ask(const char* templateName, const char* text) {
        asked.push_back(std::string(templateName) + ": " + text);
        if (answers.empty()) return 6;
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
};

class ValMapEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Questions::asked.clear();
        Questions::answers.clear();
    }
    static ObjectWindowAccess Asking() {
        ObjectWindowAccess access;
        access.AskQuestion = Questions::Ask;
        return access;
    }
    std::vector<std::string> Column(const ValMapEditor& editor, int column, int rows) {
        std::vector<std::string> texts;
        for (int row = 0; row < rows; ++row) texts.push_back(editor.CellText(column, row));
        return texts;
    }
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> windows_{Asking()};
    ValMap map_;
};

TEST_F(ValMapEditorTest, ANewMapShowsTheFixedRows) {
    map_.Append("1 one [2,3) two-three", false, false);
    ValMapEditor editor(map_);
    EXPECT_EQ(Column(editor, 0, 6), (std::vector<std::string>{"Value", "<blank>", "<  NA  >", "", "1", "[2,3)"}));
    EXPECT_EQ(Column(editor, 1, 6), (std::vector<std::string>{"Label", "<blank>", "NA", "", "one", "two-three"}));
    EXPECT_EQ(editor.RowCount(), map_.Count() + ValMapEditor::kSpareRows + 2);
    EXPECT_FALSE(editor.Changed());
}

TEST_F(ValMapEditorTest, OnlyTheCellsThatTakeEditsTakeThem) {
    ValMapEditor editor(map_);
    struct Case {
        int column, row;
        bool taken;
    } const cases[] = {
        {0, 0, false}, {1, 0, false},  // the header
        {0, 1, false}, {0, 2, false},  // the built-in values
        {2, 4, false},                 // no third column
        {1, 1, true},  {1, 2, true},  {0, 4, true}, {1, 5, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editor.TypeCell(c.column, c.row, "x"), c.taken) << c.column << "," << c.row;
    // The label of the blank text; the missing value's label; row 5 grew the
    // count over the empty row 4 before it.
    EXPECT_EQ(editor.CellText(1, 1), "x");
    EXPECT_EQ(editor.CellText(1, 2), "x");
    EXPECT_EQ(editor.Count(), 4);
    EXPECT_TRUE(editor.Changed());
    // Past the spare rows nothing is taken.
    EXPECT_FALSE(editor.TypeCell(0, editor.RowCount(), "9"));
}

TEST_F(ValMapEditorTest, AnOverlapIsShownQuotedAndLiftedWhenItGoes) {
    ValMapEditor editor(map_);
    ASSERT_TRUE(editor.TypeCell(0, 4, "[0,10]"));
    ASSERT_TRUE(editor.TypeCell(0, 5, " \"[5,15]\" "));
    EXPECT_EQ(editor.CellText(0, 4), "[0,10]");
    EXPECT_EQ(editor.CellText(0, 5), "\"[5,15]\"");
    ASSERT_TRUE(editor.TypeCell(0, 4, "[0,4]"));
    EXPECT_EQ(editor.CellText(0, 5), "[5,15]");
    // Closed ends that touch overlap; half-open ones that touch do not.
    ASSERT_TRUE(editor.TypeCell(0, 6, "[15,20)"));
    EXPECT_EQ(editor.CellText(0, 6), "\"[15,20)\"");
    ASSERT_TRUE(editor.TypeCell(0, 5, "[5,15)"));
    EXPECT_EQ(editor.CellText(0, 6), "[15,20)");
    EXPECT_EQ(editor.CellText(0, 4), "[0,4]");
}

TEST_F(ValMapEditorTest, TheUpdateTakesCompleteRowsAndTheFirstOfEachValue) {
    map_.Append("1 one", false, false);
    ValMapEditor editor(map_);
    const char* const rows[][2] = {
        {"2", "two"},         // row 5
        {"3", ""},            // a value without label
        {"", "lonely"},       // a label without value
        {"2", "again"},       // the same value text: the first stays
        {"[2.5,4]", "wide"},  // overlapped the unlabelled 3 only
    };
    for (int r = 0; r < 5; ++r) {
        ASSERT_TRUE(editor.TypeCell(0, 5 + r, rows[r][0]));
        ASSERT_TRUE(editor.TypeCell(1, 5 + r, rows[r][1]));
    }
    EXPECT_EQ(editor.CellText(0, 9), "\"[2.5,4]\"");
    // Nothing reaches the map before the update.
    EXPECT_EQ(map_.Count(), 3);
    editor.UpdateMap(true);
    EXPECT_FALSE(editor.Changed());
    std::vector<std::string> entries;
    for (int i = 2; i < map_.Count(); ++i)
        entries.push_back(std::string(map_.Entry(i).valueText.c_str()) + "=" + map_.Entry(i).label.c_str());
    EXPECT_EQ(entries, (std::vector<std::string>{"1=one", "2=two", "[2.5,4]=wide"}));
    EXPECT_STREQ(map_.Entry(map_.Lookup(3)).label.c_str(), "wide");
    EXPECT_STREQ(map_.Entry(map_.Lookup(2)).label.c_str(), "two");
}

TEST_F(ValMapEditorTest, RowsAreInsertedAndDeletedAmongTheUserEntriesOnly) {
    map_.Append("1 a 2 b 3 c 4 d", false, false);
    ValMapEditor editor(map_);
    // Above row 4 the new row goes first among the user entries.
    ASSERT_TRUE(editor.InsertRow(1));
    EXPECT_EQ(editor.CellText(0, 4), "");
    EXPECT_EQ(editor.CellText(0, 5), "1");
    ASSERT_TRUE(editor.InsertRow(6));
    EXPECT_EQ(Column(editor, 0, 10), (std::vector<std::string>{"Value", "<blank>", "<  NA  >", "", "", "1", "",
                                                                "2", "3", "4"}));
    EXPECT_FALSE(editor.InsertRow(11));  // beyond the used entries
    // A selection from the header to row 5 deletes rows 4 and 5 only.
    EXPECT_EQ(editor.DeleteRows(0, 5), 2);
    EXPECT_EQ(Questions::asked, (std::vector<std::string>{"MSG_QUESTION_YN: Delete 2 rows?"}));
    EXPECT_EQ(editor.CellText(0, 4), "");
    EXPECT_EQ(editor.CellText(0, 5), "2");
    // A No keeps them; a selection of fixed rows asks nothing.
    Questions::answers = {7};
    EXPECT_EQ(editor.DeleteRows(4, 100), 0);
    EXPECT_EQ(editor.Count(), 6);
    Questions::asked.clear();
    EXPECT_EQ(editor.DeleteRows(0, 3), 0);
    EXPECT_TRUE(Questions::asked.empty());
    EXPECT_EQ(editor.DeleteRows(4, 100), 4);
    EXPECT_EQ(editor.Count(), 2);
}

TEST_F(ValMapEditorTest, LeavingAfterAnEditAsksTheThreeWayQuestion) {
    const std::string question =
        "MSG_QUESTION_YNC: Changes have been made. Do you want to update the ValMap?\r\n\r\n"
        "Answering No will discard changes.";
    struct Case {
        int answer;
        bool leaves;
        int entries;  // in the map afterwards
    } const cases[] = {{2, false, 2}, {7, true, 2}, {6, true, 3}};
    for (const Case& c : cases) {
        ValMap map;
        ValMapEditor editor(map);
        EXPECT_TRUE(editor.ConfirmLeave());  // nothing typed: no question
        ASSERT_TRUE(editor.TypeCell(0, 4, "5"));
        ASSERT_TRUE(editor.TypeCell(1, 4, "five"));
        Questions::asked.clear();
        Questions::answers = {c.answer};
        EXPECT_EQ(editor.ConfirmLeave(), c.leaves) << c.answer;
        EXPECT_EQ(Questions::asked, std::vector<std::string>{question});
        EXPECT_EQ(map.Count(), c.entries) << c.answer;
    }
    EXPECT_FALSE(ErrorPending());
}

}  // namespace
