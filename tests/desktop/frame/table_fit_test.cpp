// Tables laid out for the font they are drawn in: on Qt's screen measures,
// the views of real estimations (an equation's output, a correlogram, a
// unit root test) show every label and number whole, side by side without
// running into each other, in rows tall enough for descenders; a column the
// user narrows cuts its text with "...".
#include <QFontMetrics>
#include <QMdiSubWindow>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "desktop/pane_views.h"
#include "desktop/qt_canvas.h"
#include "frame_fixture.h"
#include "desktop_fixture.h"
#include "output/table/table.h"
#include "stats/unit_root/urc_table.h"
#include "support/build_paths.h"
#include "ui/kit/base_window.h"
#include "ui/kit/canvas.h"
#include "ui/table/table_pane.h"
#include "ui/table/table_section.h"

namespace desktoptest {
namespace {

// What a pane paints as text, in the font it chose for it.
struct DrawnText {
    int x, y;
    std::string text;
    UiFont font;
};

class TextCanvas : public Canvas {
public:
    void FillRect(const UiRect&, CanvasColour) override {}
    void Line(int, int, int, int, CanvasColour, int) override {}
    void FrameRect(const UiRect&, CanvasColour, int) override {}
    void FillTriangle(CanvasPoint, CanvasPoint, CanvasPoint, CanvasColour) override {}
    void FillCircle(int, int, int, CanvasColour) override {}
    void SetFont(const UiFont& font) override { font_ = font; }
    void Text(int x, int y, const std::string& text, CanvasColour, const UiRect&) override {
        texts.push_back(DrawnText{x, y, text, font_});
    }
    void XorFrame(const UiRect&, CanvasColour, int) override {}

    std::vector<DrawnText> texts;

private:
    UiFont font_;
};

class TableFitTest : public FrameTest {
protected:
    void SetUp() override {
        QtApp();
        screen.emplace();
        FrameTest::SetUp();
        // The unit root test's critical values.
        SetUrcTableFolder(CheckoutPath("app"));
        // Longley's employment data (NIST StRD, certified values): wide
        // coefficients and standard errors beside small ones.
        for (const char* line : {
                 "wfcreate a 1947 1962",
                 "series y",
                 "y.fill 60323, 61122, 60171, 61187, 63221, 63639, 64989, 63761, 66019, 67857, 68169, 66513, "
                 "68655, 69564, 69331, 70551",
                 "series x1",
                 "x1.fill 83, 88.5, 88.2, 89.5, 96.2, 98.1, 99, 100, 101.2, 104.6, 108.4, 110.8, 112.6, 114.2, "
                 "115.7, 116.9",
                 "series x2",
                 "x2.fill 234289, 259426, 258054, 284599, 328975, 346999, 365385, 363112, 397469, 419180, 442769, "
                 "444546, 482704, 502601, 518173, 554894",
                 "series x3",
                 "x3.fill 2356, 2325, 3682, 3351, 2099, 1932, 1870, 3578, 2904, 2822, 2936, 4681, 3813, 3931, 4806, "
                 "4007",
                 "series x4",
                 "x4.fill 1590, 1456, 1616, 1650, 3099, 3594, 3547, 3350, 3048, 2857, 2798, 2637, 2552, 2514, 2572, "
                 "2827",
                 "series x5",
                 "x5.fill 107608, 108632, 109773, 110929, 112075, 113270, 115094, 116219, 117388, 118734, 120445, "
                 "121950, 123366, 125368, 127852, 130081",
                 "series x6 = @year",
                 "series consumption = x5 / 1000",
                 "series gdp = x2 * 1000",
             })
            Type(line);
        ASSERT_TRUE(Shown().empty()) << Shown().front();
    }
    void TearDown() override {
        FrameTest::TearDown();
        SetUrcTableFolder("");
        screen.reset();
    }

    // The table pane of the window whose caption starts so, sized to show
    // the whole table.
    TablePaneView* PaneOf(const std::string& caption) {
        QMdiSubWindow* sub = frame->SubWindowOf(WindowCaptioned(caption));
        if (!sub) return nullptr;
        auto* view = sub->widget()->findChild<TablePaneView*>();
        if (view) view->resize(1400, 2400);
        return view;
    }

    static int WidthOf(const DrawnText& drawn) {
        return ScreenMetrics().TextWidth(drawn.font, drawn.text.c_str(), static_cast<int>(drawn.text.size()));
    }

    // Every text of the table's cells is painted whole, no text is cut,
    // texts on a line do not run into each other, and a line is as tall as
    // the font's ascent and descent.
    void ExpectShownWhole(TablePaneView& view) {
        TTableSubWindow& pane = *view.Model();
        Table& table = *pane.GetTable();
        std::map<std::string, int> drawn;
        // Each section paints in its own coordinates; the left header
        // shows the column the cells scroll under it.
        for (TTableWinSection* section : {static_cast<TTableWinSection*>(pane.TopHeader()),
                                          static_cast<TTableWinSection*>(pane.LeftHeader()), pane.CellSection()}) {
            if (!section) continue;
            TextCanvas canvas;
            section->Paint(canvas, section->ClientRect());
            std::map<int, std::vector<const DrawnText*>> lines;
            for (const DrawnText& text : canvas.texts) {
                EXPECT_EQ(text.text.find("..."), std::string::npos) << "cut: " << text.text;
                ++drawn[text.text];
                lines[text.y].push_back(&text);
            }
            for (auto& [y, texts] : lines) {
                std::sort(texts.begin(), texts.end(),
                          [](const DrawnText* a, const DrawnText* b) { return a->x < b->x; });
                for (size_t i = 1; i < texts.size(); ++i)
                    EXPECT_LT(texts[i - 1]->x + WidthOf(*texts[i - 1]), texts[i]->x)
                        << "\"" << texts[i - 1]->text << "\" runs into \"" << texts[i]->text << "\"";
            }
        }
        int cells = 0;
        for (int row = 0; row < table.GetRowCount(); ++row)
            for (int column = 0; column < table.GetColumnCount(); ++column) {
                cell* shown = table.GetCell(column, row);
                if (!shown || shown->IsEmpty() || shown->GetKind() == kCellGraph) continue;
                const std::string text = shown->GetText(0, "NA").c_str();
                if (text.find_first_not_of(' ') == std::string::npos) continue;
                ++cells;
                EXPECT_GT(drawn[text], 0) << "not drawn whole: \"" << text << "\" at column " << column << ", row "
                                          << row;
            }
        EXPECT_GT(cells, 20) << "the view's cells were looked at";
        const UiFont font = pane.CellSection()->FontFor(table.GetTableFont());
        EXPECT_GE(pane.CellSection()->LineHeight(), QFontMetrics(QtFontOf(font)).height()) << "descenders clipped";
    }

    std::optional<ScopedQtScreenMetrics> screen;
};

TEST_F(TableFitTest, ViewsOfEstimationsShowEveryTextWhole) {
    const struct {
        const char* command;
        const char* caption;
    } views[] = {
        {"equation eq1.ls y c x1 x2 x3 x4 x5 x6", "Equation: EQ1"},
        {"y.correl(8)", "Series: Y"},
        {"y.uroot(adf)", "Series: Y"},
        {"group g gdp consumption x1", "Group: G"},
    };
    for (const auto& shown : views) {
        SCOPED_TRACE(shown.command);
        Type(shown.command);
        if (std::string(shown.caption).rfind("Group", 0) == 0) Type("show g");
        ASSERT_TRUE(Shown().empty()) << Shown().front();
        TablePaneView* view = PaneOf(shown.caption);
        ASSERT_NE(view, nullptr);
        ExpectShownWhole(*view);
    }
}

TEST_F(TableFitTest, AColumnTheUserNarrowsCutsItsText) {
    Type("equation eq1.ls y c x1 x2 x3 x4 x5 x6");
    TablePaneView* view = PaneOf("Equation: EQ1");
    ASSERT_NE(view, nullptr);
    TTableSubWindow& pane = *view->Model();
    // The coefficients' column is narrowed to three characters.
    pane.GetTable()->SetColumnWidth(1, 30);
    pane.RebuildCells();
    TextCanvas canvas;
    pane.PaintAll(canvas);
    const bool cut = std::any_of(canvas.texts.begin(), canvas.texts.end(),
                                 [](const DrawnText& text) { return text.text.find("...") != std::string::npos; });
    EXPECT_TRUE(cut);
}

}  // namespace
}  // namespace desktoptest
