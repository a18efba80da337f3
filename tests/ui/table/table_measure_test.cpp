// Fitting a table's font scale to a requested scale, the sizes at a scale,
// and the pane zoom, under the fixed 96-dpi screen (an 8-point font is 11
// pixels high and 5 wide; every character is half the height wide, the
// leading a fifth of the height).
#include <gtest/gtest.h>

#include <string>

#include "output/table/dense_table.h"
#include "output/output_front_end_access.h"
#include "support/scoped_hook.h"
#include "table_pane_fixture.h"
#include "ui/shell/ui_startup.h"

namespace {

using panetest::PaneTest;

class MeasureTest : public PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        OutputFrontEndAccess measure = GetOutputFrontEndAccess();
        FillTableMeasureServices(measure);
        RegisterOutputFrontEndAccess(measure);
    }
    void TearDown() override {
        SetScreenMetrics(nullptr);
        PaneTest::TearDown();
    }
    ScopedHook<RegisterOutputFrontEndAccess, GetOutputFrontEndAccess> keep{GetOutputFrontEndAccess()};
};

// Expected values worked from the fixed metrics' rules: at font scale f the
// character height is round(96 x 8 x f / 72), the average width the larger
// of 10 character widths x 2 / 17 and (10 character widths + 9) / 10, the
// line height the height plus a fifth of it. At scale 1: width 5, line 13.
TEST_F(MeasureTest, FontScalesAreFittedToTheRequestedWidth) {
    DenseTable table(3, 10, 120, 0);
    struct Case {
        double requested;
        double fitted, widthRatio, heightRatio;  // heightRatio < 0: not computed
    } cases[] = {
        {1.0, 1.0, 1.0, 1.0},
        // 2: height 21 gives width 11 (2.2 > 2.05); height 19 gives 10, as
        // does 18 down to f = 1.65 (17.6 rounds to 18); 17 gives 9.
        {2.0, 1.65, 2.0, (10 * 21 + 10) / (10 * 13.0 + 5)},
        {3.0, 2.40, 3.0, (10 * 31 + 15) / (10 * 13.0 + 5)},
        {1.5, 1.08, 1.4, (10 * 14 + 7) / (10 * 13.0 + 5)},
        {0.75, 0.71, 0.8, (10 * 9 + 4) / (10 * 13.0 + 5)},
        {0.5, 0.33, 0.4, (10 * 4 + 2) / (10 * 13.0 + 5)},
        // Width 1 at the smallest fonts is still 0.2 of 5: no scale fits.
        {0.05, 0.0, 0.2, -1},
    };
    for (const Case& c : cases) {
        double width = -1, height = -1;
        EXPECT_DOUBLE_EQ(table.FitFontScale(c.requested, &width, &height), c.fitted) << c.requested;
        EXPECT_DOUBLE_EQ(width, c.widthRatio) << c.requested;
        if (c.heightRatio >= 0) {
            EXPECT_NEAR(height, c.heightRatio, 1e-12) << c.requested;
        }
    }
}

// A display whose characters measure no width, or the same width at every
// size: the fitting neither divides by zero nor keeps stepping.
class FlatMetrics : public FixedMetrics96 {
public:
    explicit FlatMetrics(int width) : width_(width) {}
    int TextWidth(const UiFont&, const char*, int n) const override { return n * width_; }

private:
    int width_;
};

TEST_F(MeasureTest, FittingEndsOnFontsThatMeasureNoWidthOrAlwaysTheSame) {
    DenseTable table(3, 10, 120, 0);
    FlatMetrics none(0);
    SetScreenMetrics(&none);
    double width = 0, height = 0;
    EXPECT_DOUBLE_EQ(table.FitFontScale(1.5, &width, &height), 1.5);
    // A scale beyond any display's is taken as a hundred times.
    EXPECT_LE(table.FitFontScale(1e12, &width, &height), 100.05);
    FlatMetrics same(6);
    SetScreenMetrics(&same);
    // Every scale measures as scale 1 does: the smallest scale of that width.
    EXPECT_DOUBLE_EQ(table.FitFontScale(2.0, &width, &height), 0.01);
    EXPECT_DOUBLE_EQ(width, 1.0);
}

TEST_F(MeasureTest, SizesAtAScale) {
    DenseTable table(3, 10, 120, 0);
    // Ten rows of 13 pixels and the bottom margin of one character width.
    EXPECT_EQ(table.GetHeightAtScale(0, 1.0), 135);
    EXPECT_EQ(table.GetHeightAtScale(0x400, 1.0), 130);
    table.SetGridLines(1);
    EXPECT_EQ(table.GetHeightAtScale(0x400, 1.0), 140);
    // Three columns of 12 characters of 5 pixels and two characters more;
    // at scale 2 the characters are 10 wide.
    EXPECT_EQ(table.GetWidthAtScale(0, 1.0), 190);
    EXPECT_EQ(table.GetWidthAtScale(0, 2.0), 380);
    DenseTable wide(1000, 2, 120, 0);
    EXPECT_EQ(wide.GetWidthAtScale(0, 1.0), 32767) << "1000 columns of 60 pixels are cut";
}

TEST_F(MeasureTest, ThePaneRefusesAZoomBelowOnePixelACharacter) {
    DenseSheet* table = StoredTable(3, 4);
    Show(*table);
    // Characters are 5 pixels wide at scale 1: 0.15 makes them 0.75.
    EXPECT_EQ(pane->SetZoom(0.15), 0);
    EXPECT_DOUBLE_EQ(pane->Zoom(), 1.0);
    EXPECT_DOUBLE_EQ(pane->CellSection()->FontScale(), 1.0);
    const int narrow = pane->CellSection()->CharWidth();
    EXPECT_EQ(pane->SetZoom(2.0), 1);
    EXPECT_DOUBLE_EQ(pane->Zoom(), 2.0);
    EXPECT_DOUBLE_EQ(pane->CellSection()->FontScale(), 1.65);
    EXPECT_DOUBLE_EQ(pane->GetZoomX(), 2.0);
    EXPECT_GT(pane->CellSection()->CharWidth(), narrow);
}

}  // namespace
