// The value map's editing table as its window drives it: typing goes into
// the working copy and shows at once, the toolbar commands insert, delete
// and update, and leaving can be cancelled.
#include "output/table/valmap_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "output/spool/print_manager.h"
#include "support/scoped_home.h"
#include "support/scoped_hook.h"

namespace {

std::vector<int> answers;
int Ask(const char*, const char*) {
    if (answers.empty()) return 6;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

ObjectWindowAccess Asking() {
    ObjectWindowAccess access;
    access.AskQuestion = Ask;
    return access;
}

std::string Cell(ValMapTable& table, int column, int row) {
    cell* c = table.GetCell(column, row);
    return c ? std::string(c->GetText(1, "").c_str()) : std::string();
}

void Select(ValMapTable& table, int firstRow, int lastRow) {
    const int selection[6] = {0, firstRow, 1, lastRow, 0, firstRow};
    table.SetSelection(selection);
}

TEST(ValMapTable, TheWindowsCommandsReachTheWorkingCopyAndTheMap) {
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> windows(Asking());
    answers.clear();
    ValMap map;
    map.Append("1 one 2 two", false, false);
    ValMapTable table(map);
    EXPECT_EQ(Cell(table, 0, 0), "Value");
    EXPECT_EQ(Cell(table, 1, 4), "one");
    // Typing: the header refuses, a value cell takes it and shows it.
    table.SetTextChars(0, 0, "x");
    EXPECT_EQ(Cell(table, 0, 0), "Value");
    table.SetTextChars(0, 6, "[0,5]");
    table.SetTextChars(1, 6, "low");
    EXPECT_EQ(Cell(table, 0, 6), "\"[0,5]\"");  // overlaps 1 and 2
    // Insert before row 5, delete rows 4 and 5 (one and the new empty row).
    Select(table, 5, 5);
    EXPECT_EQ(table.RunCommand(ValMapTable::kInsertRow), 1);
    EXPECT_EQ(Cell(table, 0, 5), "");
    EXPECT_EQ(Cell(table, 0, 6), "2");
    Select(table, 4, 5);
    EXPECT_EQ(table.RunCommand(ValMapTable::kDeleteRows), 1);
    EXPECT_EQ(Cell(table, 0, 4), "2");
    EXPECT_EQ(Cell(table, 0, 5), "\"[0,5]\"");
    EXPECT_EQ(Cell(table, 0, 6), "");  // the row that moved up is cleared
    // Cancel keeps the table; the map has not changed yet.
    answers = {2};
    EXPECT_EQ(table.Refresh(), 0);
    EXPECT_EQ(map.Count(), 4);
    EXPECT_EQ(table.RunCommand(ValMapTable::kUpdateMap), 1);
    EXPECT_EQ(map.Count(), 4);  // 1 went; [0,5] still overlaps 2
    EXPECT_STREQ(map.Entry(2).valueText.c_str(), "2");
    EXPECT_EQ(map.Lookup(1), -1);
    EXPECT_EQ(table.Refresh(), 1);  // nothing left to ask about
    EXPECT_EQ(table.RunCommand(3), 0);
    EXPECT_FALSE(ErrorPending());
}

TEST(ValMapTable, PrintingStopsAtTheLastUsedRowAndKeepsTheTable) {
    if (std::system("command -v pdfinfo > /dev/null 2>&1 && command -v pdftotext > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler-utils are not installed";
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> windows(Asking());
    answers.clear();
    ScopedHome home;
    ValMap map;
    std::string pairs;
    for (int i = 1; i <= 150; ++i) pairs += std::to_string(i) + " L" + std::to_string(i) + " ";
    map.Append(pairs.c_str(), false, false);
    ValMapTable table(map);
    // Deleting all but the first entry leaves 149 empty rows in the table.
    Select(table, 5, 160);
    ASSERT_EQ(table.RunCommand(ValMapTable::kDeleteRows), 1);
    const int rows = table.GetRowCount();
    ASSERT_GT(rows, 150);
    PrintManager& job = ThePrintManager();
    const int range = job.printRange;
    job.printRange = 1;  // the selection, were it answered
    const std::string pdf = home.Path("map.pdf");
    table.Print(pdf.c_str(), 0);
    job.printRange = range;
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(table.GetRowCount(), rows);
    // One page: the header, the built-in rows and the one entry left.
    const std::string out = home.Path("info.txt");
    ASSERT_EQ(std::system(("pdfinfo " + pdf + " > " + out + " && pdftotext -layout " + pdf + " - >> " + out).c_str()), 0);
    const std::string info = ScopedHome::ReadFile(out);
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
    EXPECT_NE(info.find("L1"), std::string::npos);
    EXPECT_NE(info.find("Label"), std::string::npos);
    // The selection is not the window's to answer: a fixed block, flag 0.
    int selection[6];
    EXPECT_EQ(table.GetSelection(selection), 0);
}

}  // namespace
