// The "Table Options" sheet and the "Display Format" dialog, answered by
// the scripted driver: what the pages show for a mixed selection, what OK
// changes and what it leaves alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/numbers/display_format.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "expr/expr_startup.h"
#include "output/table/cells.h"
#include "output/views/group_spreadsheet.h"
#include "support/series_test_page.h"
#include "table_pane_fixture.h"
#include "ui/kit/color_chooser.h"
#include "ui/kit/font_base_dialog.h"
#include "ui/table/number_format_settings.h"
#include "ui/table/table_options_sheet.h"

namespace {

using panetest::PaneTest;

// Drives the table options sheet and the display format dialog through scripted answers and
// compares the table, and what the dialogs showed, with the expected result. A test shows a table,
// selects a block, queues the answer and then opens the dialog; the answer has to be queued first
// because the call returns once the dialog is closed, with 1 for OK and 2 for Cancel. The sheet's
// inputs carry a page index: 0 for the number format and width, 1 for the font, 2 for borders.
// Shown looks into the driver's last recorded dialog, so it must follow the call it checks.
class OptionsSheetTest : public PaneTest {
protected:
    void TearDown() override {
        // Clears the current error first, so that one raised in a test does not carry over into
        // the next.
        ClearError();
        PaneTest::TearDown();
    }
    // A stored table of 4 x 4 numbers; column 2 is wider than column 1.
    DenseSheet* Numbers() {
        DenseSheet* table = StoredTable(4, 4, true);
        // Each cell gets its own value, column plus a tenth of the row: (2, 3) holds 2.3.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) table->SetNumber(c, r, c + r / 10.0, 0x32);
        table->SetColumnWidth(2, 150);
        return table;
    }
    // The first corner also becomes the current cell. The dialogs act on this block, so it must be
    // set after Show and before the dialog opens.
    void SelectBlock(int c0, int r0, int c1, int r1) {
        pane->CellSection()->SetCurrent(c0, r0);
        pane->CellSection()->SetSelectionBlock(c0, r0, c1, r1);
    }
    // The word packs mode and digits together; callers separate them with kModeMask and
    // kDigitsMask.
    uint16_t Word(Table& table, int column, int row) { return table.GetCell(column, row)->GetNumberFormat(); }
    // Pages are matched by their index, not their place in the list, as a sheet that opens on
    // Borders/Lines has index 2 in front. Gives nullptr when the page or the control was not
    // shown, so check the result before using it.
    const DialogControl* Shown(int page, int id) {
        for (const ShownDialog::Page& p : driver.Transcript().back().pages)
            if (p.index == page)
                for (const DialogControl& control : p.controls)
                    if (control.id == id) return &control;
        return nullptr;
    }
};

TEST_F(OptionsSheetTest, WidthsOfMixedColumnsShowBlankAndOnlyValidWidthsApply) {
    struct Case {
        const char* typed;  // nullptr: the blank left as shown
        // The box takes characters and the table stores tenths of one, so 12.5 becomes 125 in both
        // columns. An entry of 200, 0 or abc is not applied and, like the blank, leaves 120 and
        // 150.
        int first, second;  // the widths of columns 1 and 2 after OK
    } cases[] = {
        {nullptr, 120, 150}, {"200", 120, 150}, {"0", 120, 150}, {"abc", 120, 150}, {"12.5", 125, 125},
    };
    for (const Case& c : cases) {
        DenseSheet* table = Numbers();
        Show(*table);
        SelectBlock(1, 0, 2, 2);
        std::vector<ControlInput> inputs;
        if (c.typed) inputs.push_back(ControlInput::Text(kFormatWidthEdit, c.typed, 0));
        driver.Answer("Table Options", kIdOk, inputs);
        EXPECT_EQ(ShowTableOptions(*pane, nullptr), 1);
        const DialogControl* width = Shown(0, kFormatWidthEdit);
        ASSERT_NE(width, nullptr);
        // The record holds the box as it was first shown, before any typing, so it is blank even
        // in the 12.5 case.
        EXPECT_EQ(width->text, "") << "the columns differ";
        EXPECT_EQ(table->GetColumnWidth(1), c.first) << (c.typed ? c.typed : "blank");
        EXPECT_EQ(table->GetColumnWidth(2), c.second) << (c.typed ? c.typed : "blank");
    }
}

TEST_F(OptionsSheetTest, NumericKindsBringTheirDigitsAndClampThem) {
    struct Case {
        std::vector<int> kinds;  // combo choices in order
        const char* typed;       // digits typed after them (nullptr: none)
        uint16_t mode;
        // Scientific brings 4 digits and fixed decimal 2, also when another kind was chosen before
        // it. Typed digits are clamped by kind: fixed characters turns 0 into 1 and 20 into 15,
        // while fixed decimal accepts 0.
        int digits;
    } cases[] = {
        {{kKindScientific}, nullptr, DisplayFormat::kModeExponent, 4},
        {{kKindSignificantDigits, kKindFixedDecimal}, nullptr, DisplayFormat::kModeFixed, 2},
        {{kKindFixedCharacters}, "0", DisplayFormat::kModeCompact, 1},
        {{kKindFixedCharacters}, "20", DisplayFormat::kModeCompact, 15},
        {{kKindFixedDecimal}, "0", DisplayFormat::kModeFixed, 0},
    };
    for (const Case& c : cases) {
        DenseSheet* table = Numbers();
        Show(*table);
        SelectBlock(1, 1, 1, 1);
        std::vector<ControlInput> inputs;
        for (int kind : c.kinds) inputs.push_back(ControlInput::Value(kFormatKindCombo, kind, 0));
        // The digits come after the kinds because choosing a kind sets them anew and would replace
        // what was typed.
        if (c.typed) inputs.push_back(ControlInput::Text(kFormatDigitsEdit, c.typed, 0));
        driver.Answer("Table Options", kIdOk, inputs);
        ASSERT_EQ(ShowTableOptions(*pane, nullptr), 1);
        const uint16_t word = Word(*table, 1, 1);
        EXPECT_EQ(word & DisplayFormat::kModeMask, c.mode) << c.kinds.back();
        EXPECT_EQ(word & DisplayFormat::kDigitsMask, c.digits) << c.kinds.back();
    }
}

TEST_F(OptionsSheetTest, MixedTopBordersAreKeptAndOneCellOffersNoInnerLines) {
    DenseSheet* table = Numbers();
    // Of the two cells along the block's top edge, (1, 1) gets the border and (2, 1) does not,
    // which makes the top setting mixed.
    table->SetLines(1, 1, 1, 1, kCellTopBorder, 0, 0);
    Show(*table);
    SelectBlock(1, 1, 2, 2);
    BorderSettings loaded;
    loaded.LoadFromTable(*table, 1, 1, 2, 2);
    // -1 means that the cells disagree and 0 that none has the line. OK must leave a mixed edge
    // alone, or one of the two cells would change.
    EXPECT_EQ(loaded.top, -1);
    EXPECT_EQ(loaded.bottom, 0);
    // The page is shown (its double-line box set as it was) and OK pressed.
    driver.Answer("Table Options", kIdOk, {ControlInput::Value(kBorderDoubleCheck, 0, 2)});
    ASSERT_EQ(ShowTableOptions(*pane, nullptr), 1);
    EXPECT_TRUE(table->GetCellFlags(1, 1) & kCellTopBorder);
    EXPECT_FALSE(table->GetCellFlags(2, 1) & kCellTopBorder);

    SelectBlock(1, 1, 1, 1);
    driver.Answer("Table Options", kIdOk, {ControlInput::Value(kBorderDoubleCheck, 0, 2)});
    ASSERT_EQ(ShowTableOptions(*pane, nullptr), 1);
    // A single cell has no edges between cells, so the four inner controls are hidden while those
    // of the outer edges remain.
    for (int id : {kBorderInsideButton, kBorderInsideLabel, kBorderInnerVerticalButton, kBorderInnerHorizontalButton}) {
        const DialogControl* control = Shown(2, id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_FALSE(control->visible) << id;
    }
    EXPECT_TRUE(Shown(2, kBorderTopButton)->visible);
}

TEST_F(OptionsSheetTest, OtherInAColourBoxOpensTheColourChooser) {
    // The text colour box's last item, "Other...", opens the chooser: OK
    // with red 10, green 20, blue 30 colours the cell 0x1E140A (0x00BBGGRR),
    // which the box then names as a custom colour; Cancel leaves the box's
    // colour and so the cell's.
    constexpr int kOther = 17;  // Auto, the sixteen named colours, then Other...
    struct Case {
        int chooserButton;
        uint32_t expected;
    } cases[] = {{kIdOk, 0x1E140Au}, {kIdCancel, 0x000000u}};
    for (const Case& c : cases) {
        DenseSheet* table = Numbers();
        Show(*table);
        SelectBlock(1, 1, 1, 1);
        // The inputs take effect in order, and Black in between makes the second Other a new
        // choice.
        driver.Answer("Table Options", kIdOk,
                      {ControlInput::Value(kFontBaseTextColourCombo, kOther, 1),
                       ControlInput::Value(kFontBaseTextColourCombo, 1, 1),
                       ControlInput::Value(kFontBaseTextColourCombo, kOther, 1)});
        // Black (item 1) between two choices of Other: the chooser opens the
        // second time on black.
        driver.Answer("CHOOSECOLOR", kIdCancel);
        // Answers for the same dialog are used in the order queued: the first chooser is cancelled
        // and this one answers the second.
        driver.Answer("CHOOSECOLOR", c.chooserButton,
                      {ControlInput::Text(kChooseColorRedEdit, "10"), ControlInput::Text(kChooseColorGreenEdit, "20"),
                       ControlInput::Text(kChooseColorBlueEdit, "30")});
        ASSERT_EQ(ShowTableOptions(*pane, nullptr), 1);
        // Nothing left in the queue proves that the chooser opened twice.
        EXPECT_EQ(driver.PendingAnswers(), 0u) << c.chooserButton;
        EXPECT_EQ(table->GetCellTextColour(1, 1), c.expected) << c.chooserButton;
    }
    // The lowest byte is red: 0x0A is 10, 0x14 is 20 and 0x1E is 30.
    EXPECT_EQ(CustomColourText(0x1E140A), "Custom (10, 20, 30)");
}

TEST_F(OptionsSheetTest, UnderlineOnCellsOfDifferentFontsKeepsEachFaceAndSize) {
    DenseSheet* table = Numbers();
    LogFont arial;
    std::strcpy(arial.faceName, "Arial");
    arial.height = 10;
    LogFont courier;
    std::strcpy(courier.faceName, "Courier New");
    courier.height = 12;
    table->SetFont(1, 1, 1, 1, arial, 0, 63);
    table->SetFont(2, 1, 2, 1, courier, 0, 63);
    Show(*table);
    SelectBlock(1, 1, 2, 1);
    // Underline is the sole input. The blank face and size boxes must be taken as "keep", or OK
    // would give both cells one font.
    driver.Answer("Table Options", kIdOk, {ControlInput::Value(kFontBaseUnderlineCheck, 1, 1)});
    ASSERT_EQ(ShowTableOptions(*pane, nullptr), 1);
    EXPECT_EQ(Shown(1, kFontBaseFaceCombo)->text, "") << "the faces differ";
    EXPECT_EQ(Shown(1, kFontBaseSizeCombo)->text, "") << "the sizes differ";
    const LogFont first = table->GetCellLogFont(1, 1), second = table->GetCellLogFont(2, 1);
    EXPECT_STREQ(first.faceName, "Arial");
    EXPECT_EQ(first.height, 10);
    EXPECT_EQ(first.underline, 1);
    EXPECT_STREQ(second.faceName, "Courier New");
    EXPECT_EQ(second.height, 12);
    EXPECT_EQ(second.underline, 1);
}

TEST_F(OptionsSheetTest, CancelChangesNothingAndTheSheetReopensOnItsLastPage) {
    DenseSheet* table = Numbers();
    Show(*table);
    SelectBlock(1, 1, 2, 2);
    // The inputs touch page 0 and then page 2, which leaves Borders/Lines as the last page even
    // though the sheet is cancelled.
    driver.Answer("Table Options", kIdCancel, {ControlInput::Text(kFormatWidthEdit, "30", 0),
                                                ControlInput::Value(kBorderDoubleCheck, 1, 2)});
    EXPECT_EQ(ShowTableOptions(*pane, nullptr), 2);
    EXPECT_EQ(table->GetColumnWidth(1), 120);
    EXPECT_FALSE(table->GetCellFlags(1, 1) & kCellDoubleRule);
    // No inputs this time, so the first recorded page is the one the sheet opened on.
    driver.Answer("Table Options", kIdCancel);
    ShowTableOptions(*pane, nullptr);
    EXPECT_EQ(driver.Transcript().back().pages.front().index, 2) << "opens on Borders/Lines";
}

TEST_F(OptionsSheetTest, TheDisplayFormatOfAGroupSheetGoesToTheMembersAndTheirSeries) {
    // The page comes before the series, which are created on it and owned by it; nothing here
    // deletes them.
    SeriesTestPage page(kFrequencyQuarterly, "1990Q1", 6);
    StartExpr();
    auto* x = new series("X", 1, 1, kSeriesStored);
    auto* y = new series("Y", 1, 1, kSeriesStored);
    for (int i = 0; i < 6; ++i) {
        x->SetValue(i, i + 0.125);
        y->SetValue(i, 10 * i + 0.5);
    }
    series_list group;
    // The members are given by name, so X and Y must exist by now.
    group.AddItems("X Y", false, false, kItemExpressions, false, nullptr);
    GroupSpreadSheet sheet(&group, page.Page());
    Show(sheet);
    SelectBlock(1, 1, 2, 3);
    driver.Answer("TAB_GRPFORMAT", kIdOk,
                  {ControlInput::Value(kFormatKindCombo, kKindFixedDecimal), ControlInput::Text(kFormatDigitsEdit, "3"),
                   ControlInput::Value(kFormatApplyToSeriesCheck, 1)});
    ASSERT_EQ(ShowDisplayFormatDialog(*pane), 1);
    for (int member = 0; member < 2; ++member) {
        // The low byte holds the mode and the digits, here fixed decimal with 3.
        EXPECT_EQ(group.GetElementFormat(member).part0.word & 0xFF, DisplayFormat::kModeFixed | 3) << member;
    }
    // The series' own formats change as well because the apply-to-series box was ticked.
    EXPECT_EQ(x->cellFormat.part0.word & 0xFF, DisplayFormat::kModeFixed | 3);
    EXPECT_EQ(y->cellFormat.part0.word & 0xFF, DisplayFormat::kModeFixed | 3);
    // The sheet, group and page are locals and go before the fixture's pane, so the pane that
    // shows them must be released first.
    pane.reset();
}

}  // namespace
