// The window of a value map: its button bar inserts and deletes rows of the
// editing table and updates the map, and a changed map marks the series
// that show their values through it, so their windows and the formulas
// over them follow.
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/modification_stamp.h"
#include "core/objects/type_codes.h"
#include "data/series/series.h"
#include "data/valmaps/valmap.h"
#include "output/table/valmap_tables.h"
#include "../typed_session.h"
#include "ui/series/valmap_window.h"
#include "ui/shell/menu_commands.h"

namespace {

class ValMapWindowTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        for (const char* line : {"wfcreate u 4", "series x = @trend", "valmap m", "m.append 1 one 2 two", "x.map m"})
            ASSERT_EQ(Type(line), "") << line;
    }
    ValMap* Map() { return dynamic_cast<ValMap*>(FindPageObject("M", kTypeValmap)); }
    series* X() { return dynamic_cast<series*>(FindPageObject("X", kTypeSeries)); }
    TValMapWindow* MapWindow() { return dynamic_cast<TValMapWindow*>(Map()->GetWindow()); }
    std::vector<std::string> Values() {
        std::vector<std::string> values;
        for (int i = 2; i < Map()->Count(); ++i) values.push_back(Map()->Entry(i).valueText.c_str());
        return values;
    }
    static void Select(Table& table, int firstRow, int lastRow) {
        const int block[6] = {0, firstRow, 1, lastRow, 0, firstRow};
        table.SetSelection(block);
    }
};

TEST_F(ValMapWindowTest, TheButtonsInsertDeleteAndUpdate) {
    ASSERT_EQ(Type("show m"), "");
    TValMapWindow* window = MapWindow();
    ASSERT_NE(window, nullptr);
    ValMapTable* table = window->ShownTable();
    ASSERT_NE(table, nullptr);
    // Typed rows stay in the table until Update.
    table->SetTextChars(0, 6, "3");
    table->SetTextChars(1, 6, "three");
    EXPECT_EQ(Values(), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(RunMenuCommand(window, kValMapUpdateButton));
    EXPECT_EQ(Values(), (std::vector<std::string>{"1", "2", "3"}));
    // Ins at the row of "2" opens an empty row there.
    Select(*table, 5, 5);
    EXPECT_TRUE(RunMenuCommand(window, kValMapInsertButton));
    EXPECT_EQ(table->Editor().CellText(0, 5), "");
    EXPECT_EQ(table->Editor().CellText(0, 6), "2");
    // Del of the rows of "1" and the empty one, after a Yes.
    frontend.Answer("MSG_QUESTION_YN", 6);
    Select(*table, 4, 5);
    EXPECT_TRUE(RunMenuCommand(window, kValMapDeleteButton));
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    EXPECT_TRUE(RunMenuCommand(window, kValMapUpdateButton));
    EXPECT_EQ(Values(), (std::vector<std::string>{"2", "3"}));
    // Closing after an update asks nothing.
    EXPECT_TRUE(window->Close());
}

TEST_F(ValMapWindowTest, AChangedMapMarksTheSeriesThatUseIt) {
    ASSERT_EQ(Type("series other = 5"), "");
    ASSERT_EQ(Type("frml twice = x * 2"), "");
    series* other = dynamic_cast<series*>(FindPageObject("OTHER", kTypeSeries));
    const ModificationStamp xBefore = X()->GetModificationStamp();
    const ModificationStamp otherBefore = other->GetModificationStamp();
    ASSERT_EQ(Type("m.append 3 three"), "");
    EXPECT_TRUE(IsNewerStamp(X()->GetModificationStamp(), xBefore));
    EXPECT_FALSE(IsNewerStamp(other->GetModificationStamp(), otherBefore));
    // The formula over the marked series was brought up to date with it.
    series* twice = dynamic_cast<series*>(FindPageObject("TWICE", kTypeSeries));
    ASSERT_NE(twice, nullptr);
    EXPECT_FALSE(IsNewerStamp(X()->GetModificationStamp(), twice->GetModificationStamp()));
    EXPECT_EQ(twice->Value(3), 6);
    // The same through the table's Update.
    ASSERT_EQ(Type("show m"), "");
    const ModificationStamp afterAppend = X()->GetModificationStamp();
    MapWindow()->ShownTable()->SetTextChars(0, 7, "4");
    MapWindow()->ShownTable()->SetTextChars(1, 7, "four");
    EXPECT_FALSE(IsNewerStamp(X()->GetModificationStamp(), afterAppend));
    EXPECT_TRUE(RunMenuCommand(MapWindow(), kValMapUpdateButton));
    EXPECT_TRUE(IsNewerStamp(X()->GetModificationStamp(), afterAppend));
}

}  // namespace
