// The table window's opening size, its title dialog (the template is
// templates/table_window.dlg) and its registration.
#include "ui/table/table_window.h"

#include "ui/kit/frame_menus.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "graph/graph.h"
#include "graph/pane/graph_pane.h"
#include "output/output_front_end_access.h"
#include "output/spool/spool_object.h"
#include "core/text/current_error.h"
#include "core/text/error_display.h"
#include "core/text/vstring.h"
#include "output/table/table.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/dialog.h"
#include "ui/kit/frontend.h"
#include "ui/kit/message_box.h"
#include "ui/kit/shared_edit_buffer.h"
#include "ui/kit/shell_frame.h"
#include "ui/kit/shell_settings.h"
#include "ui/spool/spool_window.h"
#include "ui/kit/sub_window.h"
#include "ui/table/table_pane.h"
#include "ui/kit/shell_utilities.h"

// Works out how large a table's window opens, builds that window and its pane, carries out the
// table menu's commands, and lets spools measure and draw graphs. The size arithmetic takes its
// measures as arguments and touches no window; the constructor's path runs it twice, for the width
// and then for the height. Menu commands act through the window's current pane, and switching edit
// mode or changing the title ends in RebuildPane, which swaps the pane while its view and table
// live on.
TableWindowSize ComputeTableWindowSize(Table& table, const DeviceMetrics& metrics, int charWidth, int charHeight,
                                       int extraRowHeight, int barHeight) {
    TableWindowSize size;
    const int frame = metrics.Metric(SystemMetric::kFrameHeight);
    const int thumb = metrics.Metric(SystemMetric::kVerticalScrollWidth);
    const long long columns = table.GetWidthSum(-1, 0);
    // The division comes after the product, so tenths are not lost early: 455 tenths at a
    // character width of 7 give 3185 / 10 = 318 pixels. The sum is 64 bits wide because a very
    // wide table could overflow an int.
    const long long content = columns * charWidth / 10 + 2LL * (frame + 3LL * charWidth) + 2 + thumb;
    const long long widest = 80LL * charWidth;
    const long long narrowest = 40LL * charWidth;
    size.width = static_cast<int>(std::max(std::min(widest, content), narrowest));
    size.rows = std::max(table.CountVisibleRows(0) + 1, 4);
    const bool titleLine = table.GetEditMode() || !table.GetTitle().IsEmpty();
    const long long height = 2LL * frame + metrics.Metric(SystemMetric::kVerticalThumbHeight) +
                             metrics.Metric(SystemMetric::kCaptionHeight) +
                             static_cast<long long>(size.rows) * (extraRowHeight + charHeight + 2) +
                             (titleLine ? charHeight + 8 : 0) + barHeight;
    // The cap of 2^30 is applied while the sum is still 64 bits wide, so very many rows cannot
    // wrap to a negative height.
    size.height = static_cast<int>(std::min<long long>(height, 1 << 30));
    return size;
}

namespace {

void TableFontMeasures(int* charWidth, int* charHeight) {
    int lineHeight = 0, width = 0;
    MeasureFontMetrics(SettingTableFont(), &lineHeight, &width, nullptr, nullptr);
    *charWidth = width > 0 ? width : 7;
    *charHeight = lineHeight > 0 ? lineHeight : 13;
}

// Called while the base class is still being initialised, so it needs nothing from the window. The
// bar height is passed as 0 because the width does not depend on it.
int OpeningWidth(Table* table) {
    int cw = 0, ch = 0;
    TableFontMeasures(&cw, &ch);
    return ComputeTableWindowSize(*table, ScreenMetrics(), cw, ch, 0, 0).width;
}

TNOBWindow* MakeTableWindow(nobject* object, workbook* book) {
    auto* table = dynamic_cast<Table*>(object);
    // A null or non-table object gets the plain object window, with 0 where a table window passes
    // its opening width.
    if (!table) return new TNOBWindow(object, book, 0);
    return new TTableWindow(table, book);
}

}  // namespace

TTableWindow::TTableWindow(Table* table, workbook* book) : TNOBWindow(table, book, OpeningWidth(table)), table_(table) {
    int cw = 0, ch = 0;
    TableFontMeasures(&cw, &ch);
    // Computed again, now with the bar height. If the base chose 400 and the table needs 250,
    // height_ becomes 250; if it needs 600, height_ stays 400.
    const TableWindowSize size = ComputeTableWindowSize(*table, ScreenMetrics(), cw, ch, 0, BarHeight());
    if (height_ > size.height) height_ = size.height;
}

TTableWindow::~TTableWindow() = default;

namespace {

// The table's own views that change the table in its window (the grid and
// comment marks toggles of the button bar, the cell formats sheet) rather
// than open a view of their own.
constexpr int kViewGridToggle = 9;
constexpr int kViewCellFormats = 12;
constexpr int kViewCommentToggle = 13;

}  // namespace

int TTableWindow::GetViewMenuIndex() { return kTableViewPopup; }

int TTableWindow::GetProcMenuIndex() { return kTableProcPopup; }

TSubWindow* TTableWindow::ShowViewCode(int code, int keepOptions) {
    // Another code, or a missing table, takes the base class's path; the three codes below it
    // ignore keepOptions.
    if (!table_ || (code != kViewGridToggle && code != kViewCellFormats && code != kViewCommentToggle))
        return TNOBWindow::ShowViewCode(code, keepOptions);
    table_->MakeView(code, 0);
    ShowError();
    // Grid lines change the rows' heights: the pane lays its cells out
    // again and shows the table as it now is.
    if (code != kViewCellFormats)
        if (auto* pane = dynamic_cast<TTableSubWindow*>(Pane())) {
            pane->RebuildCells();
            pane->Redraw();
        }
    return Pane();
}

// --- the table pane of object windows -----------------------------------------------

TSubWindow* MakeTablePane(TBaseWindow* window, viewObject* view) {
    auto* table = dynamic_cast<Table*>(view);
    if (!table) return nullptr;
    return new TTableSubWindow(window, table, ScreenMetrics(), view);
}

// Serves spool windows and windows whose pane shows a table, and does nothing for another pane.
// The scroll arguments matter to the spool branch alone.
void TBaseWindow::RebuildPane(int scrollX, int scrollY) {
    if (auto* spool = dynamic_cast<SpoolWindow*>(this)) {
        spool->RebuildPane(scrollX, scrollY);
        return;
    }
    auto* old = dynamic_cast<TTableSubWindow*>(pane_);
    if (!old) return;
    // Must come before the pane closes, because the unfinished edit belongs to it.
    old->CommitPendingEdit();
    BusyCursorScope busy;
    Table* table = old->GetTable();
    viewObject* view = old->View();
    // Read before the hand-over, so that the new pane can be given the same ownership.
    const bool owns = old->OwnsView();
    // The view outlives the old pane; the table keeps its selection and
    // scroll position, which the new pane takes up again.
    old->HandOverView();
    ClosePane();
    auto* pane = new TTableSubWindow(this, table, ScreenMetrics(), view);
    if (owns) pane->TakeViewOwnership();
    // On failure pane_ is not pointed at the new pane, and the whole window goes because its old
    // pane is already closed.
    if (!CreatePaneWindow(pane, this)) {
        delete pane;
        DestroyAndUnregister();
        ShowError();
        return;
    }
    pane_ = pane;
    LayoutPane();
    MarkUpdated();
    pane->Redraw();
    TheFrame().keyboardFocus = this;
    pane->GiveFocus(TTableSubWindow::Focus::kCells);
    CurrentFrontend().RefreshWindow(*this);
}

namespace {

constexpr int kTitleTextLimit = 512;

// The "TAB_TITLE" dialog over the title; true after OK with the title set.
bool EditTableTitle(TBaseWindow* window, Table& table) {
    auto* dialog = new OneEdit(window, "TAB_TITLE", kTitleTextLimit + 1, table.GetTitle().c_str(), 1);
    if (RunModalDialog(dialog, 1) != kIdOk) return false;
    table.SetTitle(vstring(SharedEditBuffer()));
    table.MarkModified();
    // An error raised on the way also gives false, so the caller skips the rebuild and goes on to
    // ShowError.
    return !ErrorPending();
}

}  // namespace

bool RunTableWindowCommand(TBaseWindow* window, int id) {
    switch (id) {
    case 481: case 482: case 483: case 484: case 485: case 2900: case 2910: break;
    default: return false;
    }
    auto* pane = window ? dynamic_cast<TTableSubWindow*>(window->Pane()) : nullptr;
    if (!pane || !pane->GetTable()) return false;
    Table& table = *pane->GetTable();
    switch (id) {
    case 481:
        // The edit is stored under the old mode before the mode flips. RebuildPane then replaces
        // the pane, so the local pointer must not be used after it.
        pane->CommitPendingEdit();
        pane->SetTableEditMode(table.GetEditMode() == 0);
        window->RebuildPane(0, 0);
        break;
    case 482:
        if (EditTableTitle(window, table)) window->RebuildPane(0, 0);
        break;
    case 483: pane->SortByDialog(); break;
    case 484: pane->SortByCurrentColumn(false); break;
    case 485: pane->SortByCurrentColumn(true); break;
    case 2900: pane->GroupReportTableOptions(); break;
    case 2910: pane->GroupReportRowOptions(); break;
    default: break;
    }
    // One place shows the errors of all the commands; the id counts as handled even when its
    // command failed or was cancelled.
    ShowError();
    return true;
}

void RegisterTableWindowServices() {
    RegisterObjectWindowMaker(5, MakeTableWindow);
}

void FillSpoolGraphServices(OutputFrontEndAccess& graphs) {
    graphs.MeasureGraph = [](viewObject* shown, double* widthInches, double* heightInches) {
        auto* graph = dynamic_cast<Graph*>(shown);
        *widthInches = graph ? graph->GetWidthInches() : 0;
        *heightInches = graph ? graph->GetHeightInches() : 0;
    };
    graphs.DrawGraph = [](viewObject* shown, int width, int height, int dpi, std::vector<uint32_t>* pixels) {
        auto* graph = dynamic_cast<Graph*>(shown);
        if (!graph || width < 4 || height < 4) return false;
        // The graph pane's render on this thread, as a program's paint.
        GraphPane pane(graph, width, height, dpi);
        pane.OnPaint(true);
        std::vector<PaneFrame> frames = pane.TakeFrames();
        // The last frame is taken as the picture, and it must hold exactly width * height pixels,
        // 20000 for 200 by 100. On a false return the caller's vector is left as it was.
        if (frames.empty() || frames.back().pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
            return false;
        *pixels = std::move(frames.back().pixels);
        return true;
    };
}
