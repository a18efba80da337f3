// TTableWinSection, one section of a table pane (the cells, the top and
// left headers, the corner), with the geometry every section shares:
// column and row positions in pixels, scroll offsets, hit tests and the
// mapping of display rows to table rows; and the header classes with their
// resize, fit and selection gestures. Sections are models: their pixels
// are arithmetic over DeviceMetrics and they paint on a Canvas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "output/table/cells.h"
#include "ui/kit/canvas.h"
#include "ui/kit/device_metrics.h"

class Table;
class TTableSubWindow;
struct LogFont;

enum TableSectionCode { kCellSection = 0, kTopHeaderSection = 1, kLeftHeaderSection = 2, kCornerSection = 3 };

// What kind of sheet a table is, for the rules that differ between them.
enum class SheetKind { kOther, kStored, kGroup, kSeries, kMatrix, kPool, kGroupReport, kLabel };
SheetKind ClassifySheet(Table& table);

// Colours of the display that the window system would give.
inline constexpr CanvasColour kButtonFaceColour = CanvasRgb(240, 240, 240);
inline constexpr CanvasColour kButtonTextColour = CanvasRgb(0, 0, 0);
inline constexpr CanvasColour kSystemWindowColour = CanvasRgb(255, 255, 255);
inline constexpr CanvasColour kSystemWindowTextColour = CanvasRgb(0, 0, 0);
inline constexpr CanvasColour kGridColour = CanvasRgb(184, 184, 184);
inline constexpr CanvasColour kMarkColour = CanvasRgb(169, 178, 202);
inline constexpr CanvasColour kTipColour = CanvasRgb(255, 255, 192);
inline constexpr CanvasColour kShadowColour = CanvasRgb(128, 128, 128);
inline constexpr CanvasColour kDarkSelectionColour = CanvasRgb(64, 64, 64);
inline constexpr CanvasColour kLightSelectionColour = CanvasRgb(180, 180, 180);
inline constexpr CanvasColour kDarkHeaderTextColour = CanvasRgb(245, 245, 245);
inline constexpr CanvasColour kCommentMarkColour = CanvasRgb(255, 0, 0);

// The selected look of a background colour: each channel x 0.8, or the
// mark colour for the plain window colour.
CanvasColour SelectedColour(CanvasColour colour);

// Cells flagged so are passed over by horizontal keyboard moves.
inline constexpr uint32_t kCellSkipOver = 0x800;

class TTableWinSection {
public:
    TTableWinSection(TTableSubWindow* pane, Table* table, int kind);
    virtual ~TTableWinSection();
    TTableWinSection(const TTableWinSection&) = delete;
    TTableWinSection& operator=(const TTableWinSection&) = delete;

    // Measures the table font (with the pane's zoom) and builds the extent
    // and the position arrays. Headers copy the cell section's.
    virtual void Initialize();
    // Re-measures after a structural change; resets the current cell when
    // the number of display rows changed.
    void Rebuild();

    // The font of a table font description on the pane's display, with
    // the pane's zoom.
    UiFont FontFor(const LogFont& font) const;
    // The font scale the section draws with (the pane zoom's fitted font
    // scale, at least 0.1); 1 at start.
    double FontScale() const { return fontScale_; }
    void SetFontScale(double scale) { fontScale_ = scale < 0.1 ? 0.1 : scale; }

    // --- geometry -----------------------------------------------------------------
    int Kind() const { return kind_; }
    bool IsHeader() const { return kind_ != kCellSection; }
    Table* GetTable() const { return table_; }
    TTableSubWindow* Pane() const { return pane_; }
    int DisplayRows() const { return displayRows_; }
    int DisplayColumns() const { return displayColumns_; }
    int LineHeight() const { return lineHeight_; }
    int CharWidth() const { return charWidth_; }
    int CharHeight() const { return charHeight_; }
    int PixelsPerInch() const { return pixelsPerInch_; }
    bool KeepsHeights() const { return keepsHeights_; }
    // The pixel positions: element i is the left (top) edge of column (row)
    // i; past the arrays they continue in the last step.
    int ColumnPos(int i) const;
    int RowPos(int i) const;
    std::vector<int>& ColumnPositions() { return *columnPositions_; }
    std::vector<int>& RowPositions() { return *rowPositions_; }
    void BuildColumnPositions();
    // The pixels a column needs for the texts of its heading rows (0 for a
    // stored table).
    int HeadingWidth(int column) const;
    void BuildRowPositions();
    // The column (row) under a pixel of the section, unclamped: -1 left of
    // the first, the count past the last.
    int ColumnAtX(int x) const;
    int RowAtY(int y) const;
    // The first and last display column (row) touching the rectangle.
    void VisibleColumns(const UiRect& area, int* first, int* last) const;
    void VisibleRows(const UiRect& area, int* first, int* last) const;
    // The pixel rectangle of a display cell in section pixels (right and
    // bottom at the next positions).
    UiRect CellRect(int column, int row) const;
    int DisplayRowToTableRow(int row);
    // The cell view of a display cell, or null.
    cell* CellAt(int column, int row);
    bool IsCellEmptyAt(int column, int row);
    uint32_t FlagsAt(int column, int row);
    void ForgetCellCache();

    // Client size, offsets and scrolling (section pixels).
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    void SetClientSize(int width, int height) {
        clientWidth_ = width;
        clientHeight_ = height;
    }
    UiRect ClientRect() const { return UiRect{0, 0, clientWidth_, clientHeight_}; }
    int ScrollX() const { return scrollX_; }
    int ScrollY() const { return scrollY_; }
    void SetScroll(int x, int y) {
        scrollX_ = x;
        scrollY_ = y;
    }
    int FirstVisibleColumn() const;
    int FirstVisibleRow() const;
    int LeftOffset() const { return leftOffset_; }
    int TopOffset() const { return topOffset_; }

    // --- selection state ---------------------------------------------------------
    int CurrentColumn() const { return currentColumn_; }
    int CurrentRow() const { return currentRow_; }
    // first column, first row, last column, last row
    const int* Selection() const { return selection_; }
    void SetCurrent(int column, int row) {
        currentColumn_ = column;
        currentRow_ = row;
    }
    void SetSelectionBlock(int firstColumn, int firstRow, int lastColumn, int lastRow);
    bool WholeColumnsSelected() const;
    bool WholeRowsSelected() const;
    bool SelectionShown() const { return selectionShown_; }
    void ShowSelection(bool on) { selectionShown_ = on; }

    // --- painting (table_paint.cpp) -------------------------------------------------
    // Paints the part of the section inside clip.
    void Paint(Canvas& canvas, const UiRect& clip);
    // The comment tip on screen: its cell (-1 none) and rectangle.
    int TipColumn() const { return tipColumn_; }
    int TipRow() const { return tipRow_; }
    // Shows (or with show false only erases) the comment tip of a cell.
    void ShowCommentTip(Canvas* canvas, int column, int row, bool eraseOld, bool show);
    UiRect TipRect() const { return tipRect_; }
    // Areas marked for repainting since the last look.
    std::vector<UiRect>& Invalidated() { return invalidated_; }
    void Invalidate(const UiRect& area) { invalidated_.push_back(area); }
    void InvalidateAll() { invalidated_.push_back(ClientRect()); }
    void InvalidateBlock(const int* block = nullptr);
    void InvalidateCell(int column, int row);

    // --- input (table_selection.cpp; headers override in table_headers.cpp) -----
    virtual void ButtonDown(unsigned modifiers, int x, int y);
    virtual void ButtonUp(unsigned modifiers, int x, int y);
    virtual void MouseMove(unsigned modifiers, int x, int y, bool realMessage);
    virtual void DoubleClick(unsigned modifiers, int x, int y);
    virtual void RightButtonDown(unsigned modifiers, int x, int y);
    void KeyDown(int key, unsigned modifiers, int repeat);
    void KeyUp(int key, unsigned modifiers);
    void Char(int character);
    void Timer(int timerId);
    void KillFocus();
    void Wheel(int delta);

    void ExtendSelection(int column, int row);
    void ScrollIntoView(int column, int row);
    void ScrollToCell(int column, int row);
    void SelectUsedRange();
    // Initial current cell and its selection (and the first scroll).
    void PlaceInitialCell(int maxSkip);
    void HomeCell(int* column, int* row) const;
    void StoreColumnWidths();
    void StoreRowHeights();
    void RepaintSpanningRows();
    // The display cell under a section pixel, clamped to the extent.
    void CellFromPoint(int x, int y, int* column, int* row);
    // The anchor column of a merged run that the cell belongs to (the cell
    // itself outside runs), and the run's extent.
    void MergedRunAt(int column, int row, int* first, int* last);

    // Block drag state (display coordinates; -1 when no drag).
    int DragSourceFirstColumn() const { return dragSource_[0]; }
    bool BlockDragging() const { return dragSource_[0] >= 0; }
    UiRect DragOutline() const { return dragOutline_; }
    bool ButtonPressedHere() const { return buttonPressed_; }
    int TimerTicks() const { return timerTicks_; }
    bool ShiftDown() const { return shiftDown_; }
    bool CtrlDown() const { return ctrlDown_; }
    void SetCtrlDown(bool down) { ctrlDown_ = down; }
    void SetShiftDown(bool down) { shiftDown_ = down; }

protected:
    friend class TTableSubWindow;
    friend class THeader;
    friend class TTopHeader;
    friend class TLeftHeader;
    friend class TCornerHeader;
    friend class SectionPainter;

    // The cell section of the pane (itself for kind 0).
    TTableWinSection* Cells() const;
    void MeasureFont();
    int MoveKey(int key, unsigned modifiers, int repeat);
    void CtrlJump(int* column, int* row, int dColumn, int dRow);
    void SettleOnMergedRun(int key, int* column, int* row, bool shift);
    bool OnSelectionOutline(int x, int y);
    void EndBlockDrag(int x, int y);
    void UpdateDragOutline(int x, int y);
    int FirstDataColumn() const;

    TTableSubWindow* pane_;
    Table* table_;
    int kind_;
    int displayRows_ = 0;
    int displayColumns_ = 0;
    int tableRows_ = 0;
    int visibleTableRows_ = 0;
    bool hiddenRows_ = false;
    // The hidden table rows in order, while they are few; past the limit
    // the table's own walk maps the rows.
    static constexpr size_t kHiddenListLimit = 64;
    std::vector<int> hidden_;
    std::vector<int> ownColumns_;
    std::vector<int> ownRows_;
    std::vector<int>* columnPositions_ = &ownColumns_;
    std::vector<int>* rowPositions_ = &ownRows_;
    bool keepsHeights_ = false;
    int dragMode_ = 0;
    int lineHeight_ = 1;
    double fontScale_ = 1.0;
    int topOffset_ = 0;
    int leftOffset_ = 0;
    int scrollX_ = 0;
    int scrollY_ = 0;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int currentColumn_ = -1;
    int currentRow_ = -1;
    int selection_[4] = {-1, -1, -1, -1};
    int previous_[4] = {-1, -1, -1, -1};
    bool selectionShown_ = false;
    int charHeight_ = 1;
    int charWidth_ = 1;
    int pixelsPerInch_ = 96;
    bool headerClickPending_ = false;
    // Input state of the cell section.
    bool shiftDown_ = false;
    bool ctrlDown_ = false;
    bool buttonPressed_ = false;
    int timerTicks_ = 0;
    int lastX_ = 0, lastY_ = 0;
    int dragSource_[4] = {-1, -1, -1, -1};
    int dragStartColumn_ = -1, dragStartRow_ = -1;
    int dropColumn_ = -1, dropRow_ = -1;
    UiRect dragOutline_{0, 0, -1, -1};
    bool mergedEntered_ = false;
    int mergedFromColumn_ = -1;
    // Caches: last cell fetched.
    int cachedColumn_ = -1, cachedRow_ = -1;
    cell* cachedCell_ = nullptr;
    // Comment tip on screen.
    int tipColumn_ = -1, tipRow_ = -1;
    UiRect tipRect_{0, 0, -1, -1};
    std::vector<UiRect> invalidated_;
};

// The base of the three header sections: a label cell of its own and the
// snapshot of positions taken at the start of a drag.
class THeader : public TTableWinSection {
public:
    THeader(TTableSubWindow* pane, Table* table, int kind);
    void Initialize() override;
    // The cell shown at display coordinates: the label cell for a stored
    // table (letters, row numbers), else the table's own cell.
    cell* GetDisplayCell(int column, int row);
    // Aligns the scroll offsets with the cell section.
    void SyncScroll();
    void ButtonDown(unsigned modifiers, int x, int y) override;
    void MouseMove(unsigned modifiers, int x, int y, bool realMessage) override;
    void DoubleClick(unsigned, int, int) override {}
    // Completes a pending header click at the release.
    void CompleteHeaderClick();
    bool MovedWithButton() const { return movedWithButton_; }

protected:
    inlineCell label_;
    std::vector<int> snapshot_;
    int snapshotFirst_ = 0;
    bool movedWithButton_ = false;
    bool dragging_ = false;
    int startPos_ = 0;
    int lastPos_ = 0;
    int boundary_ = -99;
};

class TTopHeader : public THeader {
public:
    TTopHeader(TTableSubWindow* pane, Table* table) : THeader(pane, table, kTopHeaderSection) {}
    // The column boundary under x (boundary i is the left edge of column i),
    // or -1.
    int HitColumnBoundary(int x);
    void ButtonDown(unsigned modifiers, int x, int y) override;
    void ButtonUp(unsigned modifiers, int x, int y) override;
    void MouseMove(unsigned modifiers, int x, int y, bool realMessage) override;
    void DoubleClick(unsigned, int x, int) override { AutoFitColumns(x); }
    void AutoFitColumns(int x);
    bool Dragging() const { return dragging_; }

private:
    void DragTo(int x);
    int column0Width_ = -1;
};

class TLeftHeader : public THeader {
public:
    TLeftHeader(TTableSubWindow* pane, Table* table) : THeader(pane, table, kLeftHeaderSection) {}
    int HitRowBoundary(int y);
    void ButtonDown(unsigned modifiers, int x, int y) override;
    void ButtonUp(unsigned modifiers, int x, int y) override;
    void MouseMove(unsigned modifiers, int x, int y, bool realMessage) override;
    void DoubleClick(unsigned, int, int y) override { AutoFitRows(y); }
    void AutoFitRows(int y);
    bool Dragging() const { return dragging_; }

private:
    void DragTo(int y);
};

class TCornerHeader : public THeader {
public:
    explicit TCornerHeader(TTableSubWindow* pane, Table* table) : THeader(pane, table, kCornerSection) {}
    void ButtonDown(unsigned modifiers, int x, int y) override;
    void ButtonUp(unsigned modifiers, int x, int y) override;
    void MouseMove(unsigned modifiers, int x, int y, bool realMessage) override;

private:
    bool forwarded_ = false;
};

// The column letters of a 0-based column: A..Z, AA, AB, ...
std::string ColumnLettersOf(int column);
