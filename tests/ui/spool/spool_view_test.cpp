// The continuous view: member panes only for what is in sight, page stops
// at member tops, zoom limits and the scaled origin, members beyond window
// coordinates, and what the view paints (label bands, the show/hide box,
// names and comments, borders, a fixed spool's page frame, the selection
// frame and the edit band).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "core/objects/object_label.h"
#include "graph/graph.h"
#include "spool_window_fixture.h"
#include "support/scoped_hook.h"
#include "ui/spool/spool_geometry.h"
#include "ui/spool/spool_member_panes.h"

namespace spooltest {
namespace {

class SpoolViewTest : public SpoolWindowTest {};

// Every member pane lies at least partly inside the client area.
void ExpectPanesInSight(const SpoolSubWin& view) {
    for (const SpoolMemberPane& entry : view.MemberPanes()) {
        EXPECT_LT(entry.rect.top, view.ClientHeight()) << entry.index;
        EXPECT_GT(entry.rect.bottom, 0) << entry.index;
    }
}

int DarkPixels(const PaneFrame& picture) {
    return static_cast<int>(std::count_if(picture.pixels.begin(), picture.pixels.end(),
                                          [](uint32_t pixel) { return (pixel & 0xFFFFFF) != 0xFFFFFF; }));
}

TEST_F(SpoolViewTest, AGraphMemberDrawsAtItsSizeInTheSpool) {
    // Graphs measure by their size in inches.
    ScopedHook<RegisterOutputFrontEndAccess, GetOutputFrontEndAccess> graphs(WithKitGraphs());
    SpoolViewObject* spool = MakeSpool(1);
    spool->InsertMember(LineGraphOf(50), -1, -1, false, true, nullptr);
    SpoolSubWin& shown = Open(spool, 1000, 1400);
    int widths[2] = {0, 0};
    for (double zoom : {1.0, 2.0}) {
        ASSERT_TRUE(shown.SetZoom(zoom));
        const SpoolMemberPane* entry = shown.PaneOf(1);
        ASSERT_NE(entry, nullptr) << zoom;
        auto* pane = dynamic_cast<SpoolGraphPane*>(entry->pane);
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(pane->Render());
        // The picture fills the member's place at its scale, and has lines.
        EXPECT_EQ(pane->Picture().width, entry->rect.Width());
        EXPECT_EQ(pane->Picture().height, entry->rect.Height());
        EXPECT_GT(DarkPixels(pane->Picture()), 100);
        widths[zoom == 1.0 ? 0 : 1] = pane->Picture().width;
    }
    EXPECT_NEAR(widths[1], 2 * widths[0], 2);
}

TEST_F(SpoolViewTest, AMovedPaneMarksItsBandTheRowBesideItAndTheFrameBelow) {
    SpoolViewObject* spool = MakeSpool(5, kTypeTable, 200, 100, 0x114 | kSpoolNames | kSpoolBorders);
    SpoolSubWin& shown = Open(spool, 600, 400);
    spool->SelectMember(1, false, false);
    RecordingCanvas canvas;
    shown.Paint(canvas);  // a paint takes what was marked
    ASSERT_TRUE(shown.InvalidatedAreas().empty());
    shown.Scroller().ScrollTo(0, 10);
    const SpoolMemberPane* entry = shown.PaneOf(1);
    ASSERT_NE(entry, nullptr);
    const UiRect pane = entry->rect;
    const std::vector<UiRect>& areas = shown.InvalidatedAreas();
    auto marked = [&](const UiRect& area) { return std::find(areas.begin(), areas.end(), area) != areas.end(); };
    const int w = shown.ClientWidth();
    EXPECT_TRUE(marked(UiRect{pane.left, pane.top, w, pane.bottom}));
    EXPECT_TRUE(marked(UiRect{0, pane.top, pane.left, pane.bottom}));
    EXPECT_TRUE(marked(UiRect{0, shown.BandTop(1), w, pane.top}));
    EXPECT_TRUE(marked(UiRect{pane.left - 1, pane.bottom, pane.right + 1, pane.bottom + 2}));
    const int frameStrip = spool->GetSelectionFrameWidth() + spool->GetSpacingPixels() / 2 + 4;
    EXPECT_TRUE(marked(UiRect{0, pane.bottom, w, pane.bottom + frameStrip}));
    // Only the current member marks the frame's strip.
    const UiRect other = shown.PaneOf(2)->rect;
    EXPECT_FALSE(marked(UiRect{0, other.bottom, w, other.bottom + frameStrip}));
}

TEST_F(SpoolViewTest, FortyThousandMembersKeepOneScreenfulOfPanes) {
    SpoolViewObject* spool = MakeSpool(40000);
    SpoolSubWin& shown = Open(spool, 600, 400);
    // Members of 100 pixels and some spacing: at most 5 are in a 400-pixel
    // view.
    EXPECT_GE(shown.LivePaneCount(), 3);
    EXPECT_LE(shown.LivePaneCount(), 5);
    ExpectPanesInSight(shown);
    EXPECT_EQ(shown.MemberPanes().front().index, 0);

    shown.Scroller().OnVScroll(kScrollBottom, 0);
    EXPECT_GT(shown.ScrollY(), 0);
    ASSERT_FALSE(shown.MemberPanes().empty());
    // The range ends where the layout does.
    EXPECT_EQ(shown.Scroller().VerticalRange() + shown.ClientHeight(), spool->LayOut());
    EXPECT_LE(shown.LivePaneCount(), 5);
    ExpectPanesInSight(shown);
    EXPECT_EQ(shown.MemberPanes().back().index, 39999);
    // Panes scrolled away are gone, and come back when scrolled to.
    EXPECT_EQ(shown.PaneOf(0), nullptr);
    shown.Scroller().OnVScroll(kScrollTop, 0);
    EXPECT_NE(shown.PaneOf(0), nullptr);
}

TEST_F(SpoolViewTest, PageDownStopsAtMemberTopsNeverMoreThanAPage) {
    SpoolViewObject* spool = MakeSpool(30);
    // One member taller than a page: its next stop is out of reach.
    spool->InsertMember(new FakeView(kTypeTable, 200, 1500), 10, -1, false, true, nullptr);
    SpoolSubWin& shown = Open(spool, 600, 400);
    std::set<int> tops;
    for (int i = 0; i < spool->GetMemberCount(); ++i) tops.insert(static_cast<int>(spool->GetRecord(i)->y));
    int before = shown.ScrollY();
    int pagesOfOneStep = 0;
    for (int press = 0; press < 40 && shown.ScrollY() < shown.Scroller().VerticalRange(); ++press) {
        Play({InputEvent::Key(kKeyPageDown)});
        const int now = shown.ScrollY();
        EXPECT_GT(now, before);
        EXPECT_LE(now - before, 400) << press;
        // A full page step only where the next top lies beyond the page
        // (or the range ends first).
        if (!tops.count(now) && now < shown.Scroller().VerticalRange()) {
            ++pagesOfOneStep;
            EXPECT_EQ(now - before, 400);
        }
        before = now;
    }
    EXPECT_GE(pagesOfOneStep, 3);  // through the tall member
    const int bottom = shown.ScrollY();
    Play({InputEvent::Key(kKeyPageUp)});
    EXPECT_LT(shown.ScrollY(), bottom);
    EXPECT_LE(bottom - shown.ScrollY(), 400);
}

TEST_F(SpoolViewTest, ZoomFromATenthToTenScalesTheOrigin) {
    struct Case {
        double zoom;
        int accepted;
    } cases[] = {{0.1, 1}, {10, 1}, {0.09, 0}, {10.01, 0}, {2, 1}};
    for (const Case& c : cases) {
        SpoolViewObject* spool = MakeSpool(200);
        SpoolSubWin& shown = Open(spool, 600, 400);
        shown.Scroller().ScrollTo(0, 1000);
        ASSERT_EQ(shown.ScrollY(), 1000);
        EXPECT_EQ(shown.SetZoom(c.zoom), c.accepted) << c.zoom;
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(spool->GetZoom(), c.zoom);
            EXPECT_EQ(shown.ScrollY(), static_cast<int>(1000 * c.zoom)) << c.zoom;
        } else {
            EXPECT_DOUBLE_EQ(spool->GetZoom(), 1);
            EXPECT_EQ(shown.ScrollY(), 1000);
        }
        delete window;
        window = nullptr;
    }
}

TEST_F(SpoolViewTest, AMemberTallerThanWindowCoordinatesKeepsItsPlace) {
    SpoolViewObject* spool = MakeSpool(1);
    spool->InsertMember(new FakeView(kTypeTable, 200, 200000), -1, -1, false, true, nullptr);
    SpoolSubWin& shown = Open(spool, 600, 400);
    const int top = static_cast<int>(spool->GetMemberTop(1));
    struct Case {
        int past;  // pixels scrolled past the member's top
        int offset;
    } cases[] = {{70000, 64000}, {32001, 32000}, {31999, 0}, {150000, 128000}};
    for (const Case& c : cases) {
        shown.Scroller().ScrollTo(0, top + c.past);
        const SpoolMemberPane* entry = shown.PaneOf(1);
        ASSERT_NE(entry, nullptr) << c.past;
        EXPECT_EQ(entry->verticalOffset, c.offset) << c.past;
        // The pane's top plus its offset is where the member stands.
        EXPECT_EQ(entry->rect.top - entry->verticalOffset + 0, -c.past) << c.past;
        EXPECT_GT(entry->rect.top, -32001) << c.past;
        EXPECT_EQ(entry->rect.Height(), 200000 - c.offset) << c.past;
    }
}

// A spool of two named members, the second with two remark lines.
SpoolViewObject* Labelled(SpoolWindowTest&, SpoolViewObject* spool) {
    spool->SetMemberName(0, "ALPHA");
    spool->SetMemberName(1, "BETA");
    ObjectLabel* label = spool->GetMember(1)->GetLabel(1);
    label->remarks.Add("first remark");
    label->remarks.Add("second remark");
    return spool;
}

TEST_F(SpoolViewTest, LabelBandsShowTheBoxNamesAndComments) {
    SpoolViewObject* spool = Labelled(*this, MakeSpool(2, kTypeTable, 200, 100, kSpoolNames | kSpoolComments | kSpoolMargins));
    SpoolSubWin& shown = Open(spool);
    RecordingCanvas canvas;
    shown.Paint(canvas);
    const int L = spool->GetLineHeight();
    ASSERT_GT(L, 0);
    const int half = L / 2, e = half % 2 ? half + 1 : half;
    // The band of the second member: its name line, then two comment lines,
    // ending where the member's drawing starts.
    const int memberTop = shown.MemberTop(1);
    const int bandTop = memberTop - 2 * L - L;
    const int name = canvas.FindText("beta");
    ASSERT_GE(name, 0);
    EXPECT_EQ(canvas.Ops()[name].x, 3 * half + half % 2);
    EXPECT_EQ(canvas.Ops()[name].y, bandTop);
    const int first = canvas.FindText("first remark");
    const int second = canvas.FindText("second remark");
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_EQ(canvas.Ops()[first].x, 2 * half + half % 2 + 4);
    EXPECT_EQ(canvas.Ops()[first].y, bandTop + L);
    EXPECT_EQ(canvas.Ops()[second].y, bandTop + 2 * L);
    // The show/hide boxes in the frame pen, with a minus sign only.
    const auto boxes = canvas.OfKind(CanvasOpKind::kFrame, kSpoolFramePen);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1]->rect, MakeRect(half, bandTop + 1 + L / 10, e, e));
    const auto signs = canvas.OfKind(CanvasOpKind::kLine, kSpoolBlack);
    EXPECT_EQ(signs.size(), 2u);

    // The band heights at zoom 1 are kept for the offsets of nested
    // content: the first member's name line; the second's half spacing
    // (9 of 19 pixels), name and two comment lines.
    EXPECT_EQ(spool->GetRecord(0)->labelHeight, L);
    EXPECT_EQ(spool->GetRecord(1)->labelHeight, 9 + 3 * L);

    // A hidden member gets the plus sign too.
    spool->ShowMember(1, false);
    shown.Rebuild(0, 0);
    canvas.Clear();
    shown.Paint(canvas);
    EXPECT_EQ(canvas.OfKind(CanvasOpKind::kLine, kSpoolBlack).size(), 3u);
}

TEST_F(SpoolViewTest, SelectionFrameLiesOnBordersOrInsideTheEdges) {
    struct Case {
        unsigned flags;
        int grow;
        bool onEdges;
    } cases[] = {{kSpoolBorders | kSpoolMargins, 4, true}, {kSpoolMargins, 5, false}, {kSpoolNames | kSpoolBorders, 4, true}};
    for (const Case& c : cases) {
        SpoolViewObject* spool = MakeSpool(3, kTypeTable, 200, 100, c.flags);
        SpoolSubWin& shown = Open(spool);
        spool->SelectMember(1, false, false);
        RecordingCanvas canvas;
        shown.Paint(canvas);
        // The outline's arithmetic is the geometry test's; here the view
        // gives it the member, the thickness and the placement.
        const UiRect outline = SelectionFrameOutline(shown.MemberRect(1), c.grow, c.onEdges);
        const auto frames = canvas.OfKind(CanvasOpKind::kFrame, kSpoolBlack);
        ASSERT_EQ(frames.size(), 1u) << c.flags;
        EXPECT_EQ(frames[0]->rect, outline) << c.flags;
        const auto bars = canvas.OfKind(CanvasOpKind::kFill, CanvasRgb(0x40, 0x40, 0xFF));
        ASSERT_EQ(bars.size(), 4u);
        EXPECT_EQ(bars[0]->rect.Height(), 3);
        EXPECT_EQ(bars[2]->rect.Width(), 3);
        delete window;
        window = nullptr;
    }
}

TEST_F(SpoolViewTest, BordersAreTheRootViewsOnly) {
    SpoolViewObject* spool = MakeSpool(1, kTypeTable, 200, 100, kSpoolBorders | kSpoolMargins);
    auto* nested = new SpoolViewObject();
    nested->SetFlags(kSpoolBorders | kSpoolNames);
    nested->InsertMember(new FakeView(kTypeTable, 150, 80), -1, -1, false, true, nullptr);
    spool->InsertMember(nested, -1, -1, false, true, nullptr);
    SpoolSubWin& shown = Open(spool);
    RecordingCanvas canvas;
    shown.Paint(canvas);
    // The first member's frame: one pixel left of it, from its top.
    const UiRect first = shown.MemberRect(0);
    bool leftEdge = false;
    for (const CanvasOp* line : canvas.OfKind(CanvasOpKind::kLine, kSpoolFramePen))
        if (line->rect.left == first.left - 1 && line->rect.top == first.top && line->rect.right == first.left - 1)
            leftEdge = true;
    EXPECT_TRUE(leftEdge);
    // The nested spool's own view draws none, borders bit or not.
    const SpoolMemberPane* entry = shown.PaneOf(1);
    ASSERT_NE(entry, nullptr);
    auto* inner = dynamic_cast<SpoolSubWin*>(entry->pane);
    ASSERT_NE(inner, nullptr);
    RecordingCanvas innerCanvas;
    inner->Paint(innerCanvas);
    EXPECT_TRUE(innerCanvas.OfKind(CanvasOpKind::kLine, kSpoolFramePen).empty());
}

TEST_F(SpoolViewTest, AFixedSpoolDrawsItsPageFrameAtTheMargins) {
    SpoolViewObject* spool = MakeSpool(2, kTypeTable, 200, 100, kSpoolFixed | kSpoolNames | kSpoolMargins);
    SpoolSubWin& shown = Open(spool);
    RecordingCanvas canvas;
    shown.Paint(canvas);
    // Margins of 2 tenths: 19 pixels; the page is 200 + 2 x 19 wide.
    const int height = spool->LayOut();
    const auto frames = canvas.OfKind(CanvasOpKind::kFrame, kSpoolFramePen);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->rect, (UiRect{19, 19, 238 - 19, height - 19}));
    // No names on a fixed spool.
    EXPECT_TRUE(canvas.Texts().empty());
}

TEST_F(SpoolViewTest, TheEditBandNamesTheMemberAndShortensFromTheFront) {
    SpoolViewObject* spool = Labelled(*this, MakeSpool(2));
    spool->GetMember(1)->SetLabelField(1, "Beta table");
    SpoolSubWin& shown = Open(spool);
    ASSERT_TRUE(spool->EditMember(1));
    EXPECT_EQ(shown.EditBandText(), "Editing: BETA     Display Name: Beta table");
    struct Case {
        int width;
        const char* text;
    } cases[] = {{800, "Editing: BETA     Display Name: Beta table"}, {60, "Modify..."}};
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        shown.PaintEditBand(canvas, c.width, true);
        const auto texts = canvas.Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->text, c.text) << c.width;
    }
    // Somewhere between, the text keeps its end.
    RecordingCanvas canvas;
    shown.PaintEditBand(canvas, 200, true);
    const std::string text = canvas.Texts()[0]->text;
    EXPECT_EQ(text.substr(0, 3), "...");
    EXPECT_EQ(text.substr(text.size() - 5), "table");
    // The edited member fills the view, and the "Close" button is there.
    const SpoolMemberPane* entry = shown.PaneOf(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->rect, MakeRect(0, 0, shown.ClientWidth(), shown.ClientHeight()));
    EXPECT_EQ(shown.LivePaneCount(), 1);
    EXPECT_TRUE(shown.HasCloseButton());
    EXPECT_FALSE(window->ZoomBoxEnabled());
    EXPECT_TRUE(window->OnCommand(kSpoolCommandClose));
    EXPECT_FALSE(spool->GetEditMode());
    EXPECT_TRUE(window->ZoomBoxEnabled());
}

TEST_F(SpoolViewTest, ClosingWalksBackOneLevelAtATime) {
    SpoolViewObject* spool = MakeSpool(8);
    auto* nested = new SpoolViewObject();
    nested->InsertMember(new FakeView(kTypeTable, 100, 50), -1, -1, false, true, nullptr);
    nested->InsertMember(new FakeView(kTypeTable, 100, 50), -1, -1, false, true, nullptr);
    spool->InsertMember(nested, -1, -1, false, true, nullptr);
    SpoolSubWin& shown = Open(spool);
    shown.Scroller().ScrollTo(0, 300);
    const int savedY = shown.ScrollY();
    ASSERT_EQ(savedY, 300);
    spool->SelectMember(8, false, false);
    shown.FillOwnItem(spool, 8);
    shown.EditCurrent();
    ASSERT_EQ(spool->GetActiveSpool(), nested);
    // The nested spool fills the view and shows its own members.
    const SpoolMemberPane* entry = shown.PaneOf(8);
    ASSERT_NE(entry, nullptr);
    auto* inner = dynamic_cast<SpoolSubWin*>(entry->pane);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->MemberPanes().size(), 2u);
    ASSERT_TRUE(nested->EditMember(0));
    EXPECT_EQ(spool->GetEditSpool(), nested);
    EXPECT_EQ(shown.EditBandText(), std::string("Editing: ") + nested->GetMember(0)->GetNameChars());
    struct Step {
        bool rootEditing;
        bool nestedEditing;
    } steps[] = {{true, false}, {false, false}};
    for (const Step& step : steps) {
        ASSERT_TRUE(window->OnCommand(kSpoolCommandClose));
        EXPECT_EQ(spool->GetEditMode() != 0, step.rootEditing);
        EXPECT_EQ(nested->GetEditMode() != 0, step.nestedEditing);
    }
    // Back at the root, where the edit began.
    EXPECT_EQ(spool->GetSavedScrollY(), savedY);
    EXPECT_EQ(shown.ScrollY(), savedY);
    EXPECT_EQ(spool->GetActiveSpool(), spool);
}

TEST_F(SpoolViewTest, ShowingASpoolOpensItsWindowWithTheContinuousView) {
    RegisterSpoolWindowServices();
    SpoolViewObject* spool = MakeSpool(3, kTypeTable, 200, 100, kSpoolTree | kSpoolMargins);
    TBaseWindow* opened = ShowObjectWindow(spool, nullptr, 1);
    ASSERT_NE(opened, nullptr);
    auto* spoolWindow = dynamic_cast<SpoolWindow*>(opened);
    ASSERT_NE(spoolWindow, nullptr);
    SpoolSubWin* continuous = spoolWindow->View();
    ASSERT_NE(continuous, nullptr);
    EXPECT_GT(continuous->LivePaneCount(), 0);
    ASSERT_NE(continuous->Tree(), nullptr);
    EXPECT_EQ(continuous->Tree()->Control().Roots().size(), 3u);
    EXPECT_EQ(continuous->TreeWidth(), spool->GetTreeWidth());
    opened->DestroyAndUnregister();
    RegisterObjectWindowMaker(kTypeSpool, nullptr);
}

}  // namespace
}  // namespace spooltest
