// The table pane: making its sections and editors, laying them out,
// routing the input calls, keeping the headers' selection in step, and
// painting all of it.
#include "ui/table/table_pane.h"

#include <algorithm>

#include "output/table/table.h"
#include "ui/kit/base_window.h"
#include "ui/kit/status_bar.h"
#include "ui/table/sheet_commands.h"

// The constructors only store what they are given. No section exists until Create runs
// MakeChildren, so a null cells_ marks a pane that is not built yet, and the layout, keyboard and
// paint methods return early on it.
TTableSubWindow::TTableSubWindow(TBaseWindow* owner, Table* table, const DeviceMetrics& metrics, bool showHeaders)
    : TSubWindow(owner, nullptr), table_(table), metrics_(metrics), showHeaders_(showHeaders),
      sheetCommands_(&DefaultSheetCommands()) {}

// This form turns the headers on and sets viewIsTable_ only when a view was really passed; the
// destructor relies on that flag to decide whether table_ may still be used.
TTableSubWindow::TTableSubWindow(TBaseWindow* owner, Table* table, const DeviceMetrics& metrics, viewObject* view)
    : TSubWindow(owner, view), table_(table), metrics_(metrics), showHeaders_(true),
      sheetCommands_(&DefaultSheetCommands()), viewIsTable_(view != nullptr) {}

// A repeated call returns 1 without rebuilding, so the existing sections and their selection
// survive.
int TTableSubWindow::OnCreated() {
    if (cells_) return 1;
    const UiRect rect = Rect();
    return Create(rect.Width(), rect.Height());
}

void TTableSubWindow::MoveTo(int x, int y, int width, int height) {
    TSubWindow::MoveTo(x, y, width, height);
    if (cells_) Layout(width, height);
}

TTableSubWindow::~TTableSubWindow() {
    // When the pane was built on a view and that view is no longer there, the table counts as gone
    // with it, unless handingOver_ is set. Clearing the pointer makes the write-back below skip.
    if (viewIsTable_ && !View() && !handingOver_) table_ = nullptr;
    // The table keeps the selection, the current cell and the scroll.
    if (cells_ && table_) {
        const int* s = cells_->Selection();
        // The order is first column, first row, last column, last row, then current column and
        // current row. Create reads the same six places back, so both ends must change together.
        const int values[6] = {s[0], s[1], s[2], s[3], cells_->CurrentColumn(), cells_->CurrentRow()};
        table_->SetSelection(values);
        // The table takes the scroll position row first, while ScrollToCell takes the column
        // first.
        table_->SetScrollPosition(cells_->FirstVisibleRow(), cells_->FirstVisibleColumn());
    }
    // This has to follow the write-back, which still reads cells_.
    DestroyChildren();
}

bool TTableSubWindow::IsStoredTableWithHeaders() const { return showHeaders_ && table_ && table_->IsStoredTable(); }

// captured_ and pressed_ are plain pointers to sections, so they are cleared before the sections
// they may point to are released. The cell section is made first and released last.
void TTableSubWindow::DestroyChildren() {
    captured_ = nullptr;
    pressed_ = nullptr;
    inCell_.reset();
    editBar_.reset();
    corner_.reset();
    left_.reset();
    top_.reset();
    cells_.reset();
}

void TTableSubWindow::MakeChildren() {
    cells_ = std::make_unique<TTableWinSection>(this, table_, kCellSection);
    cells_->Initialize();
    // The edit mode is read once, here. From then on the presence of editBar_ is what the layout,
    // focus and painting code go by.
    if (table_->GetEditMode()) {
        editBar_ = std::make_unique<TEditField>(this, false);
        inCell_ = std::make_unique<TEditField>(this, true);
    }
    if (showHeaders_) {
        const bool stored = table_->IsStoredTable() != 0;
        // A stored table gets both headers even when its header counts are 0; another table gets a
        // header only for a count above 0. One header is enough to bring the corner, whose other
        // dimension Layout then sets to 0.
        if (table_->GetHeaderRowCount() > 0 || stored) top_ = std::make_unique<TTopHeader>(this, table_);
        if (table_->GetHeaderColumnCount() > 0 || stored) left_ = std::make_unique<TLeftHeader>(this, table_);
        if (top_ || left_) corner_ = std::make_unique<TCornerHeader>(this, table_);
    }
    if (top_) top_->Initialize();
    if (left_) left_->Initialize();
    if (corner_) corner_->Initialize();
}

// Returns 0 and makes nothing without a table. The order matters: the edit mode is settled before
// MakeChildren reads it, the selection is restored before it is mirrored into the headers, and the
// editors are placed after scrolling and Layout.
int TTableSubWindow::Create(int width, int height) {
    if (!table_) return 0;
    // A spreadsheet keeps its edit mode in its source's switches; a sheet
    // switched to editing either way opens for editing.
    if (sheetCommands_)
        if (const int mode = sheetCommands_->EditModeOf(*table_); mode >= 0)
            sheetCommands_->ApplyEditMode(*table_, mode != 0 || table_->GetEditMode() != 0);
    MakeChildren();
    int values[6];
    // A stored selection is restored only if its first corner still lies inside the displayed
    // table. With 8 columns left, a stored first column of 8 fails the test and the initial cell
    // is used instead.
    if (table_->GetSelection(values) && values[0] >= 0 && values[4] >= 0 && values[0] < cells_->DisplayColumns() &&
        values[1] < cells_->DisplayRows()) {
        cells_->SetCurrent(values[4], values[5]);
        cells_->SetSelectionBlock(values[0], values[1], values[2], values[3]);
        int homeColumn, homeRow;
        cells_->HomeCell(&homeColumn, &homeRow);
        cells_->ScrollToCell(homeColumn, homeRow);
    }
    else {
        cells_->PlaceInitialCell(editBar_ ? 5 : 20);
    }
    // Both start at -1, which stands for no stored scroll. A stored position is applied after the
    // scroll to the home cell, so it has the last word.
    int scrollRow = -1, scrollColumn = -1;
    table_->GetScrollPosition(&scrollRow, &scrollColumn);
    if (scrollRow >= 0 && scrollColumn >= 0) cells_->ScrollToCell(scrollColumn, scrollRow);
    MirrorSelectionIntoHeaders();
    table_->SetStructureChanged(0);
    Layout(width, height);
    PlaceEditorsOnCurrentCell();
    cells_->ShowSelection(true);
    // With an edit bar present, GiveFocus turns this into focus on the bar.
    GiveFocus(Focus::kCells);
    MarkCreated();
    justCreated_ = true;
    return 1;
}

// Stacks the title band, the top header and the cells downwards, with the left header beside the
// cells. Only sizes are handed to the sections; SectionRect works out their places from those
// sizes and titleHeight_.
void TTableSubWindow::Layout(int width, int height) {
    width_ = width;
    height_ = height;
    if (!cells_) return;
    // The title band holds the title and, in edit mode, the edit bar.
    titleHeight_ = 0;
    const bool hasTitle = !table_->GetTitle().IsEmpty();
    const UiFont headerFont = cells_->FontFor(table_->GetHeaderLogFont(1));
    if (hasTitle || editBar_) titleHeight_ = metrics_.TextHeight(headerFont) + 6;
    titleRect_ = UiRect{0, 0, 0, 0};
    editBarRect_ = UiRect{0, 0, 0, 0};
    if (editBar_) {
        int titleWidth = 0;
        if (hasTitle) {
            const char* title = table_->GetTitle().c_str();
            const int own = metrics_.TextWidth(headerFont, title, table_->GetTitle().Length()) + cells_->CharWidth() + 4;
            // With 8-pixel characters and a 40-pixel title, own is 52. A pane 900 wide gives the
            // title 132 and the bar 768. At 255 the wider choice of 60 would leave 195, so the
            // title drops to 52 and the bar gets 203. At 240 even 52 leaves only 188, so the title
            // goes and the bar takes the whole width.
            titleWidth = std::max(width / 9 + 4 * cells_->CharWidth(), own);
            // The edit bar keeps 200 pixels; a title that cannot have its
            // own width gets none.
            if (width - titleWidth < 200) titleWidth = width - own >= 200 ? own : 0;
        }
        editBarRect_ = UiRect{0, 0, width - titleWidth, titleHeight_};
        if (titleWidth > 0) titleRect_ = UiRect{width - titleWidth, 0, width, titleHeight_};
    }
    else if (hasTitle) {
        titleRect_ = UiRect{0, 0, width, titleHeight_};
    }
    // A stored table shown with headers has a fixed left header of six characters plus one pixel,
    // 49 for 8-pixel characters. Other tables take the cell section's position of column 1, so the
    // header's width follows the table's own column.
    const int leftWidth = left_ ? (IsStoredTableWithHeaders() ? 6 * cells_->CharWidth() + 1 : cells_->ColumnPos(1)) : 0;
    const int topHeight = top_ ? top_->RowPos(1) : 0;
    // The clamps keep a pane smaller than its headers from giving negative sizes.
    cells_->SetClientSize(std::max(0, width - leftWidth), std::max(0, height - titleHeight_ - topHeight));
    if (top_) {
        top_->SetClientSize(std::max(0, width - leftWidth), topHeight);
        top_->SyncScroll();
    }
    if (left_) {
        left_->SetClientSize(leftWidth, std::max(0, height - titleHeight_ - topHeight));
        left_->SyncScroll();
    }
    if (corner_) corner_->SetClientSize(leftWidth, topHeight);
}

// The places come from the current client sizes, so the answer is valid only after Layout. With a
// title band of 20, a top header of 18 and a left header of 49, the cells start at 49, 38. The
// section must not be null, since null would compare equal to a header that was not made.
UiRect TTableSubWindow::SectionRect(const TTableWinSection* section) const {
    const int leftWidth = left_ ? left_->ClientWidth() : (corner_ ? corner_->ClientWidth() : 0);
    const int topHeight = top_ ? top_->ClientHeight() : (corner_ ? corner_->ClientHeight() : 0);
    if (section == cells_.get())
        return UiRect{leftWidth, titleHeight_ + topHeight, leftWidth + cells_->ClientWidth(),
                      titleHeight_ + topHeight + cells_->ClientHeight()};
    if (section == top_.get())
        return UiRect{leftWidth, titleHeight_, leftWidth + top_->ClientWidth(), titleHeight_ + topHeight};
    if (section == left_.get())
        return UiRect{0, titleHeight_ + topHeight, leftWidth, titleHeight_ + topHeight + left_->ClientHeight()};
    if (section == corner_.get()) return UiRect{0, titleHeight_, leftWidth, titleHeight_ + topHeight};
    return UiRect{0, 0, 0, 0};
}

// Right and bottom edges are excluded, so a point on a shared border belongs to one section only.
// The title band belongs to none and gives null.
TTableWinSection* TTableSubWindow::SectionAt(int x, int y) {
    for (TTableWinSection* section : {static_cast<TTableWinSection*>(cells_.get()), static_cast<TTableWinSection*>(top_.get()),
                                      static_cast<TTableWinSection*>(left_.get()), static_cast<TTableWinSection*>(corner_.get())}) {
        if (!section) continue;
        const UiRect r = SectionRect(section);
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return section;
    }
    return nullptr;
}

// Each header receives the cell selection flattened onto its first row or column. A block over
// columns 2 to 4 and rows 5 to 7 becomes columns 2 to 4 of row 0 above, and rows 5 to 7 of column
// 0 at the left. A negative first column means no selection and is passed on as -1.
void TTableSubWindow::MirrorSelectionIntoHeaders() {
    if (!cells_) return;
    const int* s = cells_->Selection();
    if (top_) {
        top_->SetCurrent(cells_->CurrentColumn(), 0);
        top_->SetSelectionBlock(s[0], s[0] < 0 ? -1 : 0, s[2], s[0] < 0 ? -1 : 0);
        top_->InvalidateAll();
    }
    if (left_) {
        left_->SetCurrent(0, cells_->CurrentRow());
        left_->SetSelectionBlock(s[0] < 0 ? -1 : 0, s[1], s[0] < 0 ? -1 : 0, s[3]);
        left_->InvalidateAll();
    }
    if (corner_) corner_->InvalidateAll();
}

void TTableSubWindow::InitializeHeaders() {
    if (top_) top_->Initialize();
    if (left_) left_->Initialize();
    if (corner_) corner_->Initialize();
}

void TTableSubWindow::GiveFocus(Focus part) {
    // The cell section passes the focus to the edit bar when there is one.
    if (part == Focus::kCells && editBar_) part = Focus::kEditBar;
    if (part == Focus::kInCell && !inCell_) part = Focus::kCells;
    if (part == focus_) return;
    const Focus old = focus_;
    // The new focus is stored before the old part is told, so code reached from KillFocus already
    // sees it, and asking for the same part again returns at once.
    focus_ = part;
    // An editor losing the focus is told whether it passes to another editor or leaves editing
    // altogether.
    const bool toEditor = part == Focus::kEditBar || part == Focus::kInCell;
    if (old == Focus::kEditBar && editBar_) editBar_->KillFocus(toEditor);
    if (old == Focus::kInCell && inCell_) inCell_->KillFocus(toEditor);
    if (old == Focus::kCells && cells_) cells_->KillFocus();
}

void TTableSubWindow::WriteStatus(const std::string& text) {
    lastStatus_ = text;
    ShowStatusMessage(text.c_str());
}

void TTableSubWindow::PlaceEditorsOnCurrentCell() {
    if (!cells_) return;
    const int column = cells_->CurrentColumn(), row = cells_->CurrentRow();
    if (inCell_) {
        if (column >= 0 && row >= 0) {
            const UiRect r = cells_->CellRect(column, row);
            // The rectangle is in the cell section's coordinates, not the pane's. The inset keeps
            // the editor inside the cell's border: a cell from 100, 40 to 180, 60 gives 102, 42 to
            // 177, 58.
            inCell_->SetPosition(UiRect{r.left + 2, r.top + 2, r.right - 3, r.bottom - 2});
        }
        inCell_->SetVisible(false);
        // The editor is loaded while hidden, so its content already matches the current cell when
        // it is shown.
        inCell_->LoadCell(column, row);
        inCell_->SetAlignment(kAlignFromCell);
    }
    if (editBar_) editBar_->LoadCell(column, row);
}

void TTableSubWindow::CommitPendingEdit() {
    if (inCell_ && inCell_->IsModified()) inCell_->Commit();
    if (editBar_ && editBar_->IsModified()) editBar_->Commit();
}

void TTableSubWindow::HideInCellEditor() {
    if (!inCell_ || !inCell_->IsVisible()) return;
    inCell_->SetVisible(false);
    const UiRect r = inCell_->Rect();
    // Growing the rectangle by 3 pixels on each side makes up for the inset used in placing the
    // editor, so the whole cell is repainted.
    cells_->Invalidate(UiRect{r.left - 3, r.top - 3, r.right + 3, r.bottom + 3});
    if (focus_ == Focus::kInCell) GiveFocus(Focus::kCells);
}

// --- input -------------------------------------------------------------------------------

void TTableSubWindow::KeyDown(int key, unsigned modifiers, int repeat) {
    if (!cells_) return;
    // Keys follow focus_ alone. The default branch also covers kNone, so without a focused part
    // the cells still receive them.
    switch (focus_) {
    case Focus::kEditBar: editBar_->KeyDown(key, modifiers, repeat); break;
    case Focus::kInCell: inCell_->KeyDown(key, modifiers, repeat); break;
    default: cells_->KeyDown(key, modifiers, repeat); break;
    }
}

void TTableSubWindow::KeyUp(int key, unsigned modifiers) {
    if (!cells_) return;
    switch (focus_) {
    case Focus::kEditBar: editBar_->KeyUp(key, modifiers); break;
    case Focus::kInCell: inCell_->KeyUp(key, modifiers); break;
    default: cells_->KeyUp(key, modifiers); break;
    }
}

void TTableSubWindow::Char(int character, unsigned) {
    if (!cells_) return;
    switch (focus_) {
    case Focus::kEditBar: editBar_->Char(character); break;
    case Focus::kInCell: inCell_->Char(character); break;
    default: cells_->Char(character); break;
    }
}

void TTableSubWindow::ButtonDown(int x, int y, unsigned modifiers) {
    if (!cells_) return;
    // The edit bar is tested first, then a visible in-cell editor, and only then the sections; the
    // in-cell editor lies over the cells, which would otherwise take its clicks.
    if (editBar_ && x >= editBarRect_.left && x < editBarRect_.right && y >= editBarRect_.top && y < editBarRect_.bottom) {
        GiveFocus(Focus::kEditBar);
        editBar_->ButtonDown(x - editBarRect_.left, y - editBarRect_.top);
        return;
    }
    const UiRect cellsRect = SectionRect(cells_.get());
    if (inCell_ && inCell_->IsVisible()) {
        const UiRect r = inCell_->Rect();
        // The editor's rectangle is relative to the cell section, so the point is converted before
        // the test.
        const int cx = x - cellsRect.left, cy = y - cellsRect.top;
        if (cx >= r.left && cx < r.right && cy >= r.top && cy < r.bottom) {
            GiveFocus(Focus::kInCell);
            inCell_->ButtonDown(cx - r.left, cy - r.top);
            return;
        }
    }
    TTableWinSection* section = SectionAt(x, y);
    if (!section) return;
    const UiRect r = SectionRect(section);
    // Remembered so that the release reaches the same section even if the pointer has left it by
    // then.
    pressed_ = section;
    section->ButtonDown(modifiers, x - r.left, y - r.top);
}

void TTableSubWindow::ButtonUp(int x, int y, unsigned modifiers) {
    // A capture outranks the pressed section. The point may lie outside the section, so the
    // coordinates passed on can be negative or beyond its size.
    TTableWinSection* section = captured_ ? captured_ : pressed_;
    pressed_ = nullptr;
    if (!section) return;
    const UiRect r = SectionRect(section);
    section->ButtonUp(modifiers, x - r.left, y - r.top);
}

void TTableSubWindow::MouseMove(int x, int y, unsigned modifiers) {
    TTableWinSection* section = captured_ ? captured_ : SectionAt(x, y);
    if (!section) return;
    const UiRect r = SectionRect(section);
    section->MouseMove(modifiers, x - r.left, y - r.top, true);
}

void TTableSubWindow::DoubleClick(int x, int y, unsigned modifiers) {
    TTableWinSection* section = SectionAt(x, y);
    if (!section) return;
    const UiRect r = SectionRect(section);
    section->DoubleClick(modifiers, x - r.left, y - r.top);
}

void TTableSubWindow::RightButtonDown(int x, int y, unsigned modifiers) {
    TTableWinSection* section = SectionAt(x, y);
    if (!section) return;
    const UiRect r = SectionRect(section);
    section->RightButtonDown(modifiers, x - r.left, y - r.top);
}

void TTableSubWindow::RightButtonUp(int x, int y, unsigned) {
    if (editBar_ && x >= editBarRect_.left && x < editBarRect_.right && y >= editBarRect_.top && y < editBarRect_.bottom)
        editBar_->RightButtonUp(x, y);
}

void TTableSubWindow::Wheel(int delta, unsigned) {
    if (cells_) cells_->Wheel(delta);
}

void TTableSubWindow::Timer(int timerId) {
    // A section holding the capture gets the timer; otherwise it goes to the cells.
    TTableWinSection* section = captured_ ? captured_ : cells_.get();
    if (section) section->Timer(timerId);
}

void TTableSubWindow::SetFocus() { GiveFocus(Focus::kCells); }

void TTableSubWindow::KillFocus() { GiveFocus(Focus::kNone); }

// --- painting ------------------------------------------------------------------------------

namespace {
// Draws a section onto the pane's canvas at its place.
class OffsetCanvas : public Canvas {
public:
    // Sections paint as if their own corner were 0, 0, and this wrapper moves the drawing into
    // place. Fills and text are also cut to the section's rectangle; lines, frames, triangles and
    // circles are only moved.
    OffsetCanvas(Canvas& target, const UiRect& place) : target_(target), place_(place) {}
    void FillRect(const UiRect& r, CanvasColour c) override { target_.FillRect(Clip(Shift(r)), c); }
    void Line(int x0, int y0, int x1, int y1, CanvasColour c, int w) override {
        target_.Line(x0 + place_.left, y0 + place_.top, x1 + place_.left, y1 + place_.top, c, w);
    }
    void FrameRect(const UiRect& r, CanvasColour c, int w) override { target_.FrameRect(Shift(r), c, w); }
    void FillTriangle(CanvasPoint a, CanvasPoint b, CanvasPoint c, CanvasColour colour) override {
        target_.FillTriangle(Shift(a), Shift(b), Shift(c), colour);
    }
    void FillCircle(int x, int y, int radius, CanvasColour c) override {
        target_.FillCircle(x + place_.left, y + place_.top, radius, c);
    }
    void SetFont(const UiFont& font) override { target_.SetFont(font); }
    void Text(int x, int y, const std::string& text, CanvasColour c, const UiRect& clip) override {
        target_.Text(x + place_.left, y + place_.top, text, c, Clip(Shift(clip)));
    }
    void XorFrame(const UiRect& r, CanvasColour c, int w) override { target_.XorFrame(Shift(r), c, w); }

private:
    UiRect Shift(const UiRect& r) const {
        return UiRect{r.left + place_.left, r.top + place_.top, r.right + place_.left, r.bottom + place_.top};
    }
    CanvasPoint Shift(CanvasPoint p) const { return CanvasPoint{p.x + place_.left, p.y + place_.top}; }
    UiRect Clip(const UiRect& r) const {
        return UiRect{std::max(r.left, place_.left), std::max(r.top, place_.top), std::min(r.right, place_.right),
                      std::min(r.bottom, place_.bottom)};
    }
    Canvas& target_;
    // Kept as a copy because PaintAll passes a temporary rectangle; the target is held by
    // reference and must outlive the wrapper.
    UiRect place_;
};
}  // namespace

void TTableSubWindow::PaintAll(Canvas& canvas) {
    if (!cells_) return;
    PaintTitle(canvas);
    // The cells are painted last of the four, and the tip after them, so nothing drawn here covers
    // it.
    for (TTableWinSection* section : {static_cast<TTableWinSection*>(corner_.get()), static_cast<TTableWinSection*>(top_.get()),
                                      static_cast<TTableWinSection*>(left_.get()), static_cast<TTableWinSection*>(cells_.get())}) {
        if (!section) continue;
        OffsetCanvas placed(canvas, SectionRect(section));
        section->Paint(placed, section->ClientRect());
    }
    // The comment tip on screen lies over the cells.
    if (cells_->TipColumn() >= 0) {
        OffsetCanvas placed(canvas, SectionRect(cells_.get()));
        cells_->ShowCommentTip(&placed, cells_->TipColumn(), cells_->TipRow(), false, true);
    }
}

void TTableSubWindow::PaintTitle(Canvas& canvas) {
    if (titleHeight_ <= 0) return;
    if (editBar_) {
        canvas.Line(editBarRect_.left, editBarRect_.bottom - 1, editBarRect_.right, editBarRect_.bottom - 1,
                    kSystemWindowTextColour, 1);
        canvas.Line(editBarRect_.left, 0, editBarRect_.right, 0, kSystemWindowColour, 1);
        canvas.Line(editBarRect_.left, 1, editBarRect_.right, 1, kSystemWindowColour, 1);
    }
    // The bar's lines are drawn before this test because Layout may have left the title no width
    // while the bar is still there.
    if (titleRect_.Width() <= 0 || table_->GetTitle().IsEmpty()) return;
    const UiRect r = titleRect_;
    canvas.FrameRect(r, kShadowColour, 1);
    canvas.FrameRect(UiRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, CanvasRgb(192, 192, 192), 1);
    canvas.FrameRect(UiRect{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, kSystemWindowColour, 1);
    // A copy, so making it bold does not change the table's own header font.
    LogFont bold = table_->GetHeaderLogFont(1);
    bold.weight = 700;
    const UiFont font = cells_->FontFor(bold);
    canvas.SetFont(font);
    const std::string title = table_->GetTitle().c_str();
    const int width = metrics_.TextWidth(font, title.c_str(), static_cast<int>(title.size()));
    const int margin = cells_->CharWidth() / 2 + 2;
    // Centres the title but never starts it closer to the left edge than the margin. In a width of
    // 132 with 8-pixel characters, a 100-pixel title starts at 16; a 130-pixel one would start at
    // 1, so the margin of 6 applies and the clip rectangle cuts the end.
    const int x = r.left + std::max(margin, (r.Width() - width) / 2);
    canvas.Text(x, r.top + 2, title, kButtonTextColour, r);
}
