// The object list pane's selection by mouse and keyboard, its repaints and
// cut names, and the holder windows' captions, sizes and refusals.
#include "ui/lists/object_list_pane.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "output/table/table.h"
#include "ui/text/text_window.h"

#include "ui/kit/event_driver.h"
#include "ui/lists/holder_window.h"
#include "../ui_fixture.h"

namespace {

// With the 8-point list font of the fixed metrics: rows of 14 pixels below
// a header of 33, and name columns 113 pixels wide.
constexpr int kHeader = 33;
constexpr int kRow = 14;
// (173 - 5) / 14 - 2 = 10 rows.
constexpr int kPaneHeight = 173;

int RowY(int row) { return kHeader + row * kRow + 3; }

std::vector<ListEntry> Entries(const std::vector<std::string>& names) {
    std::vector<ListEntry> items;
    for (const std::string& name : names) items.push_back(ListEntry{name, 44, "", true, 0});
    return items;
}

std::vector<ListEntry> Numbered(int count) {
    std::vector<std::string> names;
    for (int k = 0; k < count; ++k) names.push_back("S" + std::to_string(1000 + k));
    return Entries(names);
}

class ListPaneTest : public uitest::KitTest {
protected:
    void Show(std::vector<ListEntry> items, bool details = true) {
        pane.SetItems(std::move(items));
        pane.SetDetailsMode(details);
        pane.Layout(400, kPaneHeight);
    }
    FixedMetrics96 metrics;
    TListSubWindow pane{nullptr, metrics};
    ScriptedEventDriver driver{&pane, &pane.Requests()};
};

TEST_F(ListPaneTest, ShiftClickSelectsARangeAndCtrlClickTakesOneOut) {
    Show(Entries({"A", "B", "C", "D", "E", "F", "G", "H"}));
    ASSERT_EQ(pane.LineHeight(), kRow);
    ASSERT_EQ(pane.HeaderHeight(), kHeader);
    ASSERT_EQ(pane.RowsPerColumn(), 10);
    driver.Replay({InputEvent::Press(30, RowY(1)), InputEvent::Release(30, RowY(1)),
                   InputEvent::Press(30, RowY(5), kModShift), InputEvent::Release(30, RowY(5)),
                   InputEvent::Press(30, RowY(3), kModCtrl), InputEvent::Release(30, RowY(3))});
    EXPECT_EQ(pane.SelectedNames(), (std::vector<std::string>{"B", "C", "E", "F"}));
    // A click outside the items clears the selection.
    driver.Replay({InputEvent::Press(30, RowY(9)), InputEvent::Release(30, RowY(9))});
    EXPECT_TRUE(pane.SelectedNames().empty());
}

TEST_F(ListPaneTest, DraggingBelowThePaneScrollsOneRowEachTick) {
    Show(Numbered(50));
    driver.Replay({InputEvent::Press(30, RowY(1)), InputEvent::Move(30, kPaneHeight + 20)});
    ASSERT_TRUE(pane.Requests().TimerRunning(kListDragTimer));
    EXPECT_EQ(pane.Requests().timerPeriods, std::vector<int>{kListDragPeriodMs});
    for (int tick = 1; tick <= 3; ++tick) {
        driver.Deliver(InputEvent::Tick(kListDragTimer));
        EXPECT_EQ(pane.FirstRow(), tick);
    }
    // The selection runs from the pressed item to the bottom row.
    EXPECT_EQ(pane.SelectedIndexes().front(), 1);
    EXPECT_EQ(pane.SelectedIndexes().back(), 3 + 9);
    driver.Replay({InputEvent::Release(30, kPaneHeight + 20), InputEvent::Tick(kListDragTimer, 5)});
    EXPECT_FALSE(pane.Requests().TimerRunning(kListDragTimer));
    EXPECT_EQ(pane.FirstRow(), 3);
}

TEST_F(ListPaneTest, AJumpLetterCyclesThroughItsNamesAndBeepsWhenNoneBeginsWithIt) {
    Show(Entries({"SA", "X", "SB", "Y", "SC"}));
    const char* expected[] = {"SA", "SB", "SC", "SA"};
    for (const char* name : expected) {
        pane.KeyDown('S', 0, 1);
        EXPECT_EQ(pane.SelectedNames(), std::vector<std::string>{name});
    }
    pane.KeyDown('Q', 0, 1);
    EXPECT_EQ(uitest::State().beeps, 1);
    EXPECT_EQ(pane.SelectedNames(), std::vector<std::string>{"SA"});
}

TEST_F(ListPaneTest, LeftAndRightMoveByAColumnOnlyInColumnMode) {
    struct Case {
        bool details;
        int key;
        const char* selected;
    } cases[] = {
        {true, kKeyRight, "S1003"},
        {true, kKeyLeft, "S1003"},
        {false, kKeyRight, "S1013"},
        {false, kKeyDown, "S1004"},
    };
    for (const Case& c : cases) {
        Show(Numbered(30), c.details);
        pane.DeselectAll();
        driver.Replay({InputEvent::Press(30, RowY(3)), InputEvent::Release(30, RowY(3)), InputEvent::Key(c.key)});
        EXPECT_EQ(pane.SelectedNames(), std::vector<std::string>{c.selected}) << c.details << " " << c.key;
    }
}

TEST_F(ListPaneTest, ClearingMoreThan200SelectedRepaintsTheWholeListOnce) {
    struct Case {
        int selected;
        int wholeRepaints;
        int rowRepaints;
    } cases[] = {{300, 1, 0}, {200, 0, 200}, {1, 0, 1}};
    for (const Case& c : cases) {
        Show(Numbered(c.selected));
        pane.SelectAll();
        pane.ResetRepaintCounts();
        pane.KeyDown(kKeyEscape, 0, 1);
        EXPECT_TRUE(pane.SelectedNames().empty());
        EXPECT_EQ(pane.WholeRepaints(), c.wholeRepaints) << c.selected;
        EXPECT_EQ(pane.RowRepaints(), c.rowRepaints) << c.selected;
    }
}

TEST_F(ListPaneTest, ALongNameInColumnModeIsCutWithTwoDots) {
    Show(Entries({"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN", "SHORTNAME", "EXACTLY18CHARSNAME"}), false);
    ASSERT_EQ(pane.ColumnWidth(), 113);
    // 91 pixels hold 18 characters of 5 pixels: 15 and " ..".
    EXPECT_EQ(pane.ShownName(0), "abcdefghijklmno ..");
    EXPECT_EQ(pane.ShownName(1), "shortname");
    EXPECT_EQ(pane.ShownName(2), "exactly18charsname");
}

TEST_F(ListPaneTest, HitTestsTellHeaderLinesItemsAndOutside) {
    Show(Numbered(25), false);
    struct Case {
        int x, y, hit;
    } cases[] = {
        {5, 2, -1}, {5, 16, -2}, {5, RowY(0), 0}, {5, RowY(9), 9}, {120, RowY(0), 10}, {240, RowY(4), 24},
        {240, RowY(5), -99}, {5, kPaneHeight + 1, -99},
    };
    for (const Case& c : cases) EXPECT_EQ(pane.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(HolderWindowSize, TheDefaultWidthHoldsThreeOrFourColumns) {
    struct Case {
        int column, width;
    } cases[] = {{80, 320 + 2 * 4 + 3}, {120, 360 + 2 * 4 + 3}, {100, 300 + 2 * 4 + 3}, {99, 396 + 2 * 4 + 3}};
    for (const Case& c : cases) EXPECT_EQ(HolderDefaultWidth(c.column, 4), c.width) << c.column;
    EXPECT_EQ(HolderDefaultHeight(13), 2 * 11 * 16 + 8);
    EXPECT_EQ(HolderDefaultHeight(20), 2 * 11 * 20 + 8);
}

TEST_F(ListPaneTest, TheListPrintsAsATableOfNamesAndDescriptionColumns) {
    std::vector<ListEntry> items = {
        {"GDP", 44, "Gross domestic product", true, 0},
        {"EQ01", 3, std::string("LS GDP C") + '\1' + '\x14' + "R2 0.93", true, 0},
        {"", 205, "Out of memory listing objects", true, 0},
    };
    std::unique_ptr<Table> table(ListTable(items, true));
    ASSERT_EQ(table->GetColumnCount(), 3);
    ASSERT_EQ(table->GetRowCount(), 4);
    const std::vector<std::vector<std::string>> expected = {
        {"Name", "Description", ""},
        {"gdp", "Gross domestic product", ""},
        {"eq01", "LS GDP C", "R2 0.93"},
        {"", "Out of memory listing objects", ""},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            vstring* text = table->GetCellText(c, r, 0);
            EXPECT_EQ(text ? std::string(text->c_str()) : std::string(), expected[r][c]) << r << "," << c;
        }
    // The longest text of a column sets its width, so nothing is cut.
    EXPECT_GE(table->GetColumnWidth(1), 29 * 10);

    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TTextEditWindow owner("listprint_objects", "listprint_objects", nullptr);
    TListSubWindow printed(&owner, metrics);
    printed.SetItems(items);
    printed.Print();
    EXPECT_FALSE(ErrorPending());
    std::string read;
    if (FILE* pipe = popen("pdftotext -layout listprint_objects.pdf - 2>/dev/null", "r")) {
        std::array<char, 4096> buffer;
        size_t n = 0;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) read.append(buffer.data(), n);
        pclose(pipe);
    }
    std::remove("listprint_objects.pdf");
    for (const char* word : {"Name", "gdp", "Gross domestic product", "eq01", "R2 0.93", "Out of memory listing objects"})
        EXPECT_NE(read.find(word), std::string::npos) << word << " in\n" << read;
}

class HolderCaptionTest : public uitest::KitTest {};

TEST_F(HolderCaptionTest, TheCaptionNamesTheFileOfTheWorkfile) {
    struct Case {
        const char* book;
        const char* file;
        const char* caption;
    } cases[] = {
        {"MACRO", "/data/macro.wf1", "Workfile: MACRO - (/data/macro.wf1)"},
        {"UNTITLED", "", "Workfile: UNTITLED"},
    };
    for (const Case& c : cases) {
        auto* window = new TWFWindow(uitest::MakeBook(c.book));
        window->SetHolderFileName(c.file);
        ASSERT_TRUE(window->CreateFrame(true));
        EXPECT_EQ(window->Caption(), c.caption);
        window->DestroyAndUnregister();
    }
}

TEST_F(HolderCaptionTest, ACommandOnAnEmptySelectionReportsError70) {
    auto* window = new TWFWindow(uitest::MakeBook("MACRO"));
    ASSERT_TRUE(window->CreateFrame(true));
    window->RunCommandOnSelection("DELETE", false);
    ASSERT_EQ(uitest::State().notices.size(), 1u);
    EXPECT_NE(uitest::State().notices[0].find("No object is selected"), std::string::npos);
    window->DeleteObject();
    EXPECT_EQ(uitest::State().notices.size(), 2u);
}

}  // namespace
