// The Borders/Lines page of Table Options in the frame: its preview takes
// the shape of the selection, each border button draws or takes away its
// line there, and OK puts on the table the lines the preview showed.
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

#include <string>
#include <vector>

#include "desktop/pane_views.h"
#include "desktop/qt_dialog_driver.h"
#include "frame_fixture.h"
#include "output/table/table.h"
#include "ui/kit/dialog.h"
#include "ui/table/number_format_settings.h"
#include "ui/table/tab_border_display_list.h"
#include "ui/table/table_options_sheet.h"
#include "ui/table/table_pane.h"
#include "ui/table/table_section.h"

namespace desktoptest {
namespace {

using Edge = BorderEdgeKind;

// Which edges a preview or a table has on, in the order of the kinds.
using EdgeStates = std::vector<std::pair<Edge, bool>>;

// Both readers below give their edges as a vector, and the test compares vectors with ==, so the
// order of the entries counts as much as their values: top, bottom, left, right, then the inner
// horizontal and the inner vertical line.
class BorderPreviewTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        for (const char* line : {"wfcreate u 10", "table(4,4) tb", "tb(1,1) = \"a\"", "tb(2,2) = \"b\"", "show tb"}) Type(line);
        ASSERT_TRUE(Shown().empty()) << Shown().front();
        QMdiSubWindow* sub = frame->SubWindowOf(WindowCaptioned("Table: TB"));
        ASSERT_NE(sub, nullptr);
        auto* view = sub->widget()->findChild<TablePaneView*>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use the pane
        // without checking it for null.
        ASSERT_NE(view, nullptr);
        pane = view->Model();
    }

    // The edges of the preview as drawn: the picture's extent is where its
    // outline lies (dashed or solid, always drawn), and a line is on where
    // it is black along its length, off where no pixel of it is.
    static EdgeStates ReadPreview(const QImage& image, int shape) {
        // The largest x and y of any pixel that is not white; the mask drops the alpha byte. An
        // outline drawn in a colour other than black counts here, though not as a line that is on.
        int right = 0, bottom = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        const int margin = TabBorderDisplayList::kMargin;
        BorderSettings shapeOnly;
        shapeOnly.shape = shape;
        EdgeStates states;
        // The geometry comes from the same Lines function the preview's display list offers, for a
        // size reckoned back from the drawn extent and not from the image's own width and height.
        for (const BorderPreviewLine& line : TabBorderDisplayList::Lines(shapeOnly, right + margin + 1, bottom + margin + 1)) {
            // Clear of the middle, where an inner line crosses an edge.
            int black = 0;
            // Must equal the number of eighths listed in the loop, or a whole line would no longer
            // count as on.
            constexpr int kSamples = 6;
            for (const int eighth : {1, 2, 3, 5, 6, 7}) {
                // Multiplying before dividing keeps the fraction: a line from x 10 to 90 is
                // sampled at 20, 30, 40, 60, 70 and 80. The ends are left out too, since other
                // edges meet there.
                const int x = line.from.x + (line.to.x - line.from.x) * eighth / 8;
                const int y = line.from.y + (line.to.y - line.from.y) * eighth / 8;
                if ((image.pixel(x, y) & 0xFFFFFF) == 0) ++black;
            }
            // This does not stop the reading: a line with 3 of 6 samples black fails here and is
            // then recorded as off.
            EXPECT_TRUE(black == 0 || black == kSamples) << "a line is drawn whole or not at all: " << black;
            states.emplace_back(line.edge, black == kSamples);
        }
        return states;
    }

    static EdgeStates TableEdges(Table& table, int c0, int r0, int c1, int r1, int shape) {
        BorderSettings loaded;
        loaded.LoadFromTable(table, c0, r0, c1, r1);
        // Only the value 1 counts as on; whatever else the settings hold after loading reads as
        // off.
        EdgeStates states = {{Edge::kTop, loaded.top == 1},
                             {Edge::kBottom, loaded.bottom == 1},
                             {Edge::kLeft, loaded.left == 1},
                             {Edge::kRight, loaded.right == 1}};
        // An inner line is listed only for a shape that has it, 1 for horizontal, 2 for vertical
        // and 3 for both, so that the vector has as many entries as the preview's.
        if (shape == 1 || shape == 3) states.emplace_back(Edge::kInnerHorizontal, loaded.innerHorizontal == 1);
        if (shape == 2 || shape == 3) states.emplace_back(Edge::kInnerVertical, loaded.innerVertical == 1);
        return states;
    }

    // Borrowed from the view found in SetUp; the fixture never deletes it.
    TTableSubWindow* pane = nullptr;
};

TEST_F(BorderPreviewTest, ThePreviewShowsTheSelectionsShapeAndTheLinesThatOkPutsOnTheTable) {
    // Cells count from 0, column before row, and both corners belong to the block: the row case,
    // 0, 1, 2, 1, is the first three cells of the second row. The clicks run in order and toggle,
    // so in the block case All puts on six lines and the next two buttons take away the top and
    // the inner horizontal one.
    struct Case {
        const char* shapeName;
        int c0, r0, c1, r1, shape;
        std::vector<int> clicks;
        EdgeStates expected;
    } cases[] = {
        {"one cell", 1, 1, 1, 1, 0, {kBorderTopButton, kBorderRightButton},
         {{Edge::kTop, true}, {Edge::kBottom, false}, {Edge::kLeft, false}, {Edge::kRight, true}}},
        {"a row", 0, 1, 2, 1, 2, {kBorderOutsideButton, kBorderInnerVerticalButton, kBorderBottomButton},
         {{Edge::kTop, true}, {Edge::kBottom, false}, {Edge::kLeft, true}, {Edge::kRight, true}, {Edge::kInnerVertical, true}}},
        {"a column", 2, 0, 2, 3, 1, {kBorderLeftButton, kBorderInnerHorizontalButton},
         {{Edge::kTop, false}, {Edge::kBottom, false}, {Edge::kLeft, true}, {Edge::kRight, false}, {Edge::kInnerHorizontal, true}}},
        {"a block", 0, 0, 1, 2, 3, {kBorderAllButton, kBorderTopButton, kBorderInnerHorizontalButton},
         {{Edge::kTop, false}, {Edge::kBottom, true}, {Edge::kLeft, true}, {Edge::kRight, true},
          {Edge::kInnerHorizontal, false}, {Edge::kInnerVertical, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shapeName);
        // A fresh table for each shape: no line is on when the page opens.
        Table& table = *pane->GetTable();
        // The cases share one table and overlap: cell (1, 1) of the first lies in the row and in
        // the block too, so its lines would show up in their previews.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) table.ClearCellFlagsAt(column, row, 0x2000 | 0x4000 | 0x1000 | 0x80);
        pane->CellSection()->SetSelectionBlock(c.c0, c.r0, c.c1, c.r1);
        EdgeStates before, after;
        // Stays true if the callback never gets to the buttons; the size check on `before` catches
        // that, as it is then still empty.
        bool clicked = true;
        // Set before the dialog opens, because ShowTableOptions comes back only with the dialog's
        // result. The lambda holds references to this round's locals, hence the reset to nullptr
        // afterwards.
        frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string&) {
            auto* tabs = shown.findChild<QTabWidget*>("sheet-tabs");
            for (int index = 0; tabs && index < tabs->count(); ++index)
                if (tabs->tabText(index).startsWith("Borders")) tabs->setCurrentIndex(index);
            QWidget* preview = shown.findChild<QWidget*>(QString::fromStdString(ControlWidgetName(kBorderPreviewList)));
            if (!preview) return shown.reject();
            before = ReadPreview(preview->grab().toImage(), c.shape);
            for (int id : c.clicks) {
                auto* button = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(id)));
                if (!button || !button->isVisible()) clicked = false;
                else button->click();
            }
            // Taken before OK, while the dialog is still up.
            after = ReadPreview(preview->grab().toImage(), c.shape);
            shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdOk)))->click();
        });
        EXPECT_EQ(ShowTableOptions(*pane, nullptr), 1);
        frame->Dialogs().SetShownCallback(nullptr);
        ASSERT_TRUE(clicked) << "every button of the case is on the page";
        ASSERT_EQ(before.size(), c.expected.size()) << "the preview has the shape's lines";
        for (const auto& [edge, on] : before) EXPECT_FALSE(on) << "no line before the clicks";
        EXPECT_EQ(after, c.expected) << "each button drew or took away its line";
        // Read back from the table itself over the same block, so the clicks, the preview and the
        // stored borders must all agree.
        EXPECT_EQ(TableEdges(*pane->GetTable(), c.c0, c.r0, c.c1, c.r1, c.shape), after)
            << "the table has after OK the lines the preview showed";
    }
}


// The border buttons show pictures of their lines, never the names of
// those pictures; a line that is on shows another picture than one that
// is off.
TEST_F(BorderPreviewTest, TheBorderButtonsShowPicturesOfTheirLines) {
    pane->CellSection()->SetSelectionBlock(0, 0, 1, 1);
    std::vector<std::string> texts;
    QImage topOff, topOn;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string&) {
        auto* tabs = shown.findChild<QTabWidget*>("sheet-tabs");
        for (int index = 0; tabs && index < tabs->count(); ++index)
            if (tabs->tabText(index).startsWith("Borders")) tabs->setCurrentIndex(index);
        // An id without a button adds no text, so the count of nine below fails if one is absent.
        for (int id = 2201; id <= 2209; ++id)
            if (auto* button = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(id)))) {
                texts.push_back(button->text().toStdString());
                EXPECT_FALSE(button->icon().isNull()) << id;
            }
        auto* top = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(2204)));
        if (top) {
            // Both pictures are rendered at the button's icon size, so a difference lies in what
            // is drawn, not in the scale.
            topOff = top->icon().pixmap(top->iconSize()).toImage();
            top->click();
            topOn = top->icon().pixmap(top->iconSize()).toImage();
        }
        shown.reject();
    });
    ShowTableOptions(*pane, nullptr);
    frame->Dialogs().SetShownCallback(nullptr);
    ASSERT_EQ(texts.size(), 9u);
    for (const std::string& text : texts) EXPECT_EQ(text, "");
    ASSERT_FALSE(topOff.isNull());
    EXPECT_NE(topOff, topOn) << "the top line's button shows it is on";
}

}  // namespace
}  // namespace desktoptest
