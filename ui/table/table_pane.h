// TTableSubWindow, the pane that shows any table in an object window: it
// makes the cell section and the headers, and in edit mode the edit bar and
// the in-cell editor; lays them out; routes the input calls the view
// forwards to the section under the pointer or to the control with the
// focus; and carries out the pane commands (clear, merge, fonts, colours,
// lines, series commands of group sheets, the label, sample and transpose
// toggles, refresh and select-all).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/kit/event_driver.h"
#include "ui/kit/sub_window.h"
#include "ui/table/edit_field.h"
#include "ui/table/table_section.h"

class Table;
class viewObject;
struct LogFont;

// Frame commands that reach the pane.
enum TablePaneCommand {
    kCommandRemoveSeries = 252,
    kCommandInsertCells = 254,
    kCommandDeleteCells = 255,
    kCommandOpenSelected = 253,
    kCommandClearContents = 266,
    kCommandToggleSample = 230,
    kCommandToggleLabels = 231,
    kCommandToggleOrientation = 284,
    kCommandInsertSeries = 297,
    kCommandMergeCells = 1210,
    kCommandInsertComment = 1211,
    kCommandDisplayFormat = 1214,
    kCommandSaveToDisk = 1216,
    kCommandSortAscending = 484,
    kCommandSortDescending = 485,
    kCommandReportTableOptions = 2900,
    kCommandReportRowOptions = 2910,
    kCommandSelectNonEmpty = 1215,
    kCommandCut = 24322,
    kCommandCopy = 24323,
    kCommandPaste = 24324,
    kCommandPasteSpecial = 24329,
};

struct CopyOptions;

// What the spreadsheet views themselves do for the pane's toggles, series
// commands, sorting and report options (the sheet's own switches and its
// group). Each answers false when the sheet cannot or the table is not of
// the kind the command serves; the pane then does nothing more.
class SheetCommands {
public:
    virtual ~SheetCommands() = default;
    // Sets the table's edit mode and whatever the sheet keeps of it; false
    // when the table keeps it alone (the pane then sets the table's flag).
    virtual bool ApplyEditMode(Table&, bool) { return false; }
    // The edit mode the sheet keeps (its source's switch), -1 when the
    // table's own flag tells.
    virtual int EditModeOf(const Table&) const { return -1; }
    virtual bool ToggleLabels(Table&) { return false; }
    virtual bool ToggleSample(Table&) { return false; }
    virtual bool ToggleOrientation(Table&) { return false; }
    // first..last: display columns of a group sheet (rows when transposed).
    virtual bool RemoveSeries(Table&, int, int) { return false; }
    virtual bool InsertSeries(Table&, int, int) { return false; }
    // Moves count series from display column first to before column to.
    virtual bool MoveSeries(Table&, int, int, int) { return false; }
    // Whether whole series may be dragged to another place.
    virtual bool AllowsSeriesDrag(const Table&) const { return false; }
    virtual bool IsTransposed(const Table&) const { return false; }
    // Inserts or deletes observations at the selection (table rows);
    // -1 when the sheet has no observations.
    virtual int InsertDeleteObs(Table&, const int[4], int) { return -1; }
    // The sheet's order by a display column (0: observation order).
    virtual bool SortByColumn(Table&, int, bool) { return false; }
    // The sheet's sort dialog; true when the order changed.
    virtual bool SortByDialog(Table&) { return false; }
    // A group report's table options, and the row options of the member
    // shown at a table row; true after OK.
    virtual bool ReportTableOptions(Table&) { return false; }
    virtual bool ReportRowOptions(Table&, int) { return false; }
    // A computed sheet builds itself again from its source: 1 when its
    // layout no longer matches the rows and visible rows the pane has laid
    // out, 0 when it does, -1 for a table that keeps its own cells.
    virtual int RefreshTest(Table&, int, int) { return -1; }
};

class TTableSubWindow : public TSubWindow, public InputTarget {
public:
    // The table is not owned. Metrics are the display's (FixedMetrics96 in
    // tests); they must outlive the pane.
    TTableSubWindow(TBaseWindow* owner, Table* table, const DeviceMetrics& metrics, bool showHeaders = true);
    // The pane of an object window: the table is also the pane's view (the
    // window's current view, which the window may own).
    TTableSubWindow(TBaseWindow* owner, Table* table, const DeviceMetrics& metrics, viewObject* view);
    ~TTableSubWindow() override;

    // Lets go of the view for a pane that takes it over (the table stays and
    // keeps the selection and scroll position this pane leaves).
    void HandOverView() {
        handingOver_ = true;
        ForgetView();
    }
    // The table went before this pane (a pane drawing another pane's view):
    // the sections go, and nothing is written to the table or read from it
    // again.
    void ForgetTable() {
        table_ = nullptr;
        DestroyChildren();
    }

    // The window kit's creation and moves: the pane makes its sections at
    // its first size and lays them out again at each new one.
    int OnCreated() override;
    void MoveTo(int x, int y, int width, int height) override;

    // Makes the sections and editors, restores the table's selection and
    // scroll, and lays the pane out in width x height pixels.
    int Create(int width, int height);
    // Lays the sections out again (after resizing a header or the pane).
    void Layout(int width, int height);
    void Relayout() { Layout(width_, height_); }

    const DeviceMetrics& Metrics() const { return metrics_; }
    double Zoom() const { return zoom_; }
    Table* GetTable() const { return table_; }
    TTableWinSection* CellSection() const { return cells_.get(); }
    TTopHeader* TopHeader() const { return top_.get(); }
    TLeftHeader* LeftHeader() const { return left_.get(); }
    TCornerHeader* Corner() const { return corner_.get(); }
    TEditField* EditBar() const { return editBar_.get(); }
    TEditField* InCellEditor() const { return inCell_.get(); }
    bool ShowsHeaders() const { return showHeaders_; }
    // Stored-table rules apply while the pane shows headers.
    bool IsStoredTableWithHeaders() const;
    bool HasLeftHeader() const { return left_ != nullptr; }
    ViewRequests& Requests() { return requests_; }
    const ViewRequests& Requests() const { return requests_; }

    // Where each part sits in the pane (pane pixels).
    UiRect TitleRect() const { return titleRect_; }
    UiRect EditBarRect() const { return editBarRect_; }
    UiRect SectionRect(const TTableWinSection* section) const;
    int TitleHeight() const { return titleHeight_; }

    // Paints every section (and the title band) onto the canvas in pane
    // pixels.
    void PaintAll(Canvas& canvas);
    void PaintTitle(Canvas& canvas);

    // --- input calls (pane pixels) -------------------------------------------------
    void KeyDown(int key, unsigned modifiers, int repeat) override;
    void KeyUp(int key, unsigned modifiers) override;
    void Char(int character, unsigned modifiers) override;
    void ButtonDown(int x, int y, unsigned modifiers) override;
    void ButtonUp(int x, int y, unsigned modifiers) override;
    void MouseMove(int x, int y, unsigned modifiers) override;
    void DoubleClick(int x, int y, unsigned modifiers) override;
    void RightButtonDown(int x, int y, unsigned modifiers) override;
    void RightButtonUp(int x, int y, unsigned modifiers) override;
    void Wheel(int delta, unsigned modifiers) override;
    void Timer(int timerId) override;
    void SetFocus() override;
    void KillFocus() override;

    // Focus among the pane's children: the cell section, the edit bar or the
    // in-cell editor.
    enum class Focus { kNone, kCells, kEditBar, kInCell };
    Focus FocusedPart() const { return focus_; }
    void GiveFocus(Focus part);
    // The section that holds the mouse capture (null when none).
    void Capture(TTableWinSection* section) {
        captured_ = section;
        requests_.captured = section != nullptr;
    }

    // --- the edit state ------------------------------------------------------------------
    // Places the in-cell editor hidden over the current cell and loads both
    // editors from it.
    void PlaceEditorsOnCurrentCell();
    void CommitPendingEdit();
    void HideInCellEditor();
    // The headers take the part of the cell section's selection that
    // concerns them.
    void MirrorSelectionIntoHeaders();
    // The headers measure the cell section again (after it was rebuilt).
    void InitializeHeaders();

    // --- commands ----------------------------------------------------------------------------
    int RunCommand(int command);
    // Clears the selected cells; the menu asks first, the Delete key does
    // not. Outside edit mode the edit-mode question is asked.
    void ClearContents(bool confirm);
    void ToggleMerge();
    // Inserts or deletes cells of a stored table at the selection (whole
    // rows or columns when the selection spans the table).
    void InsertDeleteCells(bool deleting);
    // The "FontDlg" chooser, then the chosen font for the whole table.
    void ChooseTableFont();
    // The font for the selection (or with wholeTable every cell), mask as
    // Table::SetFont takes it; then rows grow to fit.
    void ApplyFont(const LogFont& font, int mask, bool wholeTable);
    void ApplyFillColor(CanvasColour colour);
    void ApplyTextColor(CanvasColour colour);
    void ApplyLines(uint32_t setMask, uint32_t clearMask, int option);
    void RemoveSeries() override;
    void InsertSeries() override;
    void ToggleLabels() override;
    void ToggleSample() override;
    void ToggleOrientation();
    void SelectAll() override;
    // The window menus' pane items.
    void ClearContents(int flag) override { ClearContents(flag != 0); }
    void InsertDeleteObs(int remove) override { InsertDeleteCells(remove != 0); }
    void ToggleWide() override { ToggleOrientation(); }
    void ChooseFont() override { ChooseTableFont(); }
    void SetDisplayOption(int option) override { RunSubCommand(option); }
    // --- clipboard (table_clipboard.cpp) ----------------------------------------
    // Copy: the "Copy Precision" dialog, then the selected block as Rich
    // Text, plain text and the locale item; "Nothing has been selected" and
    // a beep without a selection. While an editor edits, its selected text.
    void CopySelection();
    void Copy() override { CopySelection(); }
    // Copy, then the block cleared without the question.
    void Cut() override;
    void Paste() override { PasteClipboard(false); }
    void PasteSpecial() override { PasteClipboard(true); }
    // Delimited text from the clipboard into the table from the selection's
    // corner, repeated over a selection that holds whole copies. Errors 408
    // (no edit bar) and 1528 (shape) are shown; 418 stays pending.
    void PasteClipboard(bool special);
    // The block as the clipboard's items; 0 when the clipboard could not
    // be written.
    int CopyBlockToClipboard(const CopyOptions& options);
    // The editor whose text the clipboard commands act on, or null.
    TEditField* EditingEditor() const;

    // --- printing and zoom ----------------------------------------------------------
    // The table prints with the pane's selection (Table::Print) to the PDF
    // file given (flag 1: landscape).
    void PrintToFile(const char* path, int flags);
    // The print dialog, then the table where printed output goes (the
    // redirection or the chosen printer), the selected block if chosen.
    void Print() override;
    // The display scale: refused (0) when characters would fall below one
    // pixel; otherwise the font scale is fitted and the sections follow.
    int SetZoom(double scale);
    double GetZoomX() const;
    double GetZoomY() const;
    void Refresh();
    // Measures and lays out the sections again and repaints them (after a
    // dialog changed the table's formats, fonts or lines).
    void RebuildCells();
    bool NeedsRefresh();
    void RefreshIfNeeded() {
        if (NeedsRefresh()) Refresh();
    }
    // Runs the sub-commands of the shared context menu (0 merge, 3 mark,
    // 5 select non-empty cells).
    void RunSubCommand(int n);
    // Asks "Must be in edit mode to modify table..." with the action; true
    // when the table is in edit mode or the user said Yes (then
    // *switchAfter is set).
    bool EnsureEditMode(const char* action, bool* switchAfter);
    // Switches edit mode on and rebuilds the pane with its editors.
    void SwitchEditModeOn();
    // Sets the table's edit mode, in the sheet's switches too for the
    // spreadsheet views.
    void SetTableEditMode(bool on);
    // Sorts by the current column (column 0 when the selection spans the
    // whole sheet) in the direction given, then refreshes.
    void SortByCurrentColumn(bool descending);
    // The sheet's sort dialog; after a changed order the sheet is rebuilt.
    void SortByDialog();
    // A group report's table and row options; after OK the pane refreshes.
    void GroupReportTableOptions();
    void GroupReportRowOptions();
    // "Insert Comment": the comment dialog on the first selected cell (the
    // run's content cell for a merged run); the empty text removes it.
    void EditCellComment();
    // "Save table to disk": the file save dialog, then the table (or the
    // selected block) written; errors are shown.
    void SaveTableToDisk();
    // Starts with the spreadsheet views' commands; not owned; null for
    // none (the sheet commands then say "not available yet").
    void SetSheetCommands(SheetCommands* commands) { sheetCommands_ = commands; }
    SheetCommands* GetSheetCommands() const { return sheetCommands_; }
    // Whether a block of the table may be dragged to another place: a
    // stored table's cells, or whole series of a group sheet.
    bool AllowsBlockDrag() const;
    int GetContentKind() override { return kPaneTable; }
    // A computed sheet follows its source on each repaint of a stale
    // window, and is laid out again when its shape changed.
    void Redraw() override;
    bool TracksPageData() override;
    bool IsTablePane() override { return true; }

    // A title for status lines: the last status message the pane wrote.
    const std::string& LastStatus() const { return lastStatus_; }
    void WriteStatus(const std::string& text);
    // The number of repaint requests of the whole pane.
    int RepaintCount() const { return repaints_; }
    void RepaintAll() { ++repaints_; }

private:
    // Runs a print with the pane's selected block set as the table's
    // selection (display rows mapped to table rows), restored afterwards.
    void PrintWithPaneSelection(const std::function<void(bool selection)>& print);
    TTableWinSection* SectionAt(int x, int y);
    void DestroyChildren();
    void MakeChildren();

    Table* table_;
    const DeviceMetrics& metrics_;
    bool showHeaders_;
    double zoom_ = 1.0;
    double zoomX_ = 1.0;
    double zoomY_ = 1.0;
    int width_ = 0;
    int height_ = 0;
    int titleHeight_ = 0;
    UiRect titleRect_{0, 0, 0, 0};
    UiRect editBarRect_{0, 0, 0, 0};
    std::unique_ptr<TTableWinSection> cells_;
    std::unique_ptr<TTopHeader> top_;
    std::unique_ptr<TLeftHeader> left_;
    std::unique_ptr<TCornerHeader> corner_;
    std::unique_ptr<TEditField> editBar_;
    std::unique_ptr<TEditField> inCell_;
    ViewRequests requests_;
    Focus focus_ = Focus::kNone;
    TTableWinSection* captured_ = nullptr;
    TTableWinSection* pressed_ = nullptr;
    SheetCommands* sheetCommands_ = nullptr;
    bool justCreated_ = false;
    // The table is the pane's view: when the view goes first, so has the
    // table, unless it was handed over to a new pane.
    bool viewIsTable_ = false;
    bool handingOver_ = false;
    std::string lastStatus_;
    int repaints_ = 0;
    friend class TTableWinSection;
};
