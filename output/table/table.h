// Table, the view object that presents any grid of cells: dimensions,
// column widths, row heights and styles, title, fonts, colours and colour
// pairs, selection and scroll state, the visible-row walk, and the output
// operations with which views build their tables (header lines, wrapped
// text, rules, lines with their propagation, merges, justification).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/objects/type_codes.h"
#include "core/objects/view_object.h"
#include "core/text/vstring.h"
#include "output/table/cells.h"
#include "output/table/table_entries.h"

class TriangularMatrix;
class TextObject;

// Bits of a row's style word.
enum RowStyle : uint16_t {
    kRowLineUnder = 0x1,
    kRowPaintFromStart = 0x2,
    kRowRule = 0x4,            // a double line across the table; "=" in text output
    kRowHidden = 0x10,
    kRowSpanning = 0x20,       // cells right of the header columns drawn once, centred
    kRowHiddenInWindow = 0x40, // hidden in visibility mode 0
    kRowHiddenInText = 0x80,   // hidden in visibility mode 1
    // Printed with the table's first band only: a note or heading row that
    // stays whole there, and blank in the bands of the further columns.
    kRowFirstBandOnly = 0x100,
    kRowSpanningLeft = 0x200,
};

// Kind codes of the table classes.
enum TableKindCode {
    kTableKindDense = 1,
    kTableKindSpreadSheet = 2,
    kTableKindLabel = 7,
    kTableKindGroupReport = 10,
    kTableKindStored = 12,
    kTableKindPlain = 13,
};

// Visibility modes: 0 windows and output filters, 1 text rendering and
// freezing, 2 every row but the hidden ones.
enum VisibilityMode { kVisibleInWindow = 0, kVisibleInText = 1, kVisibleAll = 2 };

class Table : public viewObject {
public:
    // An empty table of the size; every column of the width (tenths of a
    // character). Purging tables remove font, colour and pair entries whose
    // references drop to 0. Nothing is sized when an error is pending.
    Table(int columns, int rows, int columnWidth, int reserved, int purge);
    ~Table() override;

    int GetTypeCode() const override { return kTypeTable; }
    int GetClassCode() const { return 22; }
    int GetKindCode() const { return kind_; }

    // 1 when the cell lies in the table. Otherwise 0, and with report error
    // 132 naming the table and the 1-based row and column. Dense tables
    // first grow to hold a cell beyond their end.
    virtual int CheckCell(int column, int row, int report);
    // A stored copy of the table (DenseSheet::ConstructFrozenCopy), owned by
    // the caller.
    viewObject* MakeFrozenCopy() override;

    // --- object commands (table_commands.cpp) -----------------------------------
    // The TABLE words, then those every object has.
    int ViewCodeFromWord(const char* word) override;
    // 0 and 9 (grid lines toggled first) the table itself; 13 toggles the
    // comment marks and 14 is the table as fixed-width text (a text object
    // the caller owns); no view for other codes.
    viewObject* MakeView(int viewCode, int flag) override;
    // Prints the table laid out on pages (table_print.cpp). There is no
    // printer: a job of the print manager writes a PDF file at the path
    // given (flag 1: landscape), replacing it; error 46 when it cannot be
    // made. Within a job that is already running the table is laid into
    // its current page instead.
    void Print(const char* printerText, int flags) override;
    // The TABLE procedures (no view); other codes go to the procedures every
    // object has. The arguments are taken as typed: the procedures that read
    // words compare them upper-cased outside double quotes.
    viewObject* RunProc(int* code, const OptionList& options, const vstring& arguments) override;

    // --- the table interface, in its fixed order ----------------------------
    virtual void ClearSelection();
    virtual void SetTitle(const vstring& title);
    virtual const vstring& GetTitle() const { return title_; }
    // The view of the cell, null outside the table. A table that provides
    // no cells sets error 200.
    virtual cell* GetCell(int column, int row);
    virtual cell* GetTextCellForWrite(int column, int row, int) { return GetCell(column, row); }
    virtual cell* GetNumberCellForWrite(int column, int row) { return GetCell(column, row); }
    virtual void StoreCell(int, int, cell*) {}
    virtual void SetCellFlags(int column, int row, uint32_t flags);
    // The number format of a digit count, stored back.
    virtual void SetCellDigits(int column, int row, int digits);
    virtual int GetColumnKind(int) { return 1; }
    virtual void SetNumber(int column, int row, double value, uint16_t format);
    virtual void SetNumberSpecAndFlags(int column, int row, double value, double spec, uint32_t flags);
    virtual void SetTextCharsAndFlags(int column, int row, const char* chars, uint32_t flags);
    virtual void SetTextAndFlags(int column, int row, const vstring& text, uint32_t flags);
    virtual void SetNumberSpec(int column, int row, double value, double spec);
    virtual void SetTextChars(int column, int row, const char* chars);
    // A pasted text with the kind that its column takes (1 text, 2 number,
    // 3 date): tables built from data (group spreadsheets) make new series
    // of the kind; the others store the text as typed.
    virtual void SetTextCharsAlias(int column, int row, const char* chars, int kind);
    virtual void SetText(int column, int row, const vstring& text);
    virtual int AllowsOverflow(int, int) { return 1; }
    virtual int ShowsComments() const { return 0; }
    virtual int AllowsBlockDrag() const { return 0; }
    // Sets the width of an existing column.
    virtual void SetColumnWidth(int column, int width);
    virtual int HasUniformColumns() const { return 0; }
    // Style 4: a double line across the table.
    virtual void SetRowRule(int row);
    virtual int IsActiveTable() const { return 0; }
    virtual int IsShapeStale() const { return 0; }
    // Before a pane that shows the table refreshes: the view brings its
    // contents up to date and answers 1 when the pane must lay itself out
    // again (its shape is not the one the pane recorded: recordedRows rows,
    // recordedVisibleRows of them visible), else 0. Tables that keep their
    // own cells never change under a pane: 0.
    virtual int RefreshTest(int recordedRows, int recordedVisibleRows) {
        (void)recordedRows;
        (void)recordedVisibleRows;
        return 0;
    }
    // Six values: (column, row) of the first corner, the second corner and
    // the current cell; the answer is the valid flag.
    virtual int GetSelection(int values[6]) const;
    virtual void SetSelection(const int values[6]);
    virtual void GetScrollPosition(int* row, int* column) const;
    virtual void SetScrollPosition(int row, int column);
    // The page of the Table Options sheet left last, which the sheet opens
    // on next time; 0, the first, for a new table. Kept with the table, so
    // that it goes with it.
    int OptionsPage() const { return optionsPage_; }
    void SetOptionsPage(int page) { optionsPage_ = page; }
    virtual int IsStoredTable() const { return 0; }
    virtual int GetEditRowLimit() const { return 0; }
    virtual int GetEditColumnLimit() const { return 0; }
    // Rows = the visible rows of the mode, columns = the column count.
    virtual void GetUsedExtent(int* rows, int* columns, int mode);
    virtual void UpdateUsedExtent() {}

    // --- structure edits (structure_edits.cpp) ------------------------------------
    // Tables without a cell store of their own have no structure to edit: 0.
    virtual int InsertCells(int, int, int, int, int, int) { return 0; }
    virtual int DeleteCells(int, int, int, int, int, int) { return 0; }
    // The extent without trailing columns, then trailing rows, whose cells
    // are all empty; at least 1 of each.
    void GetTrimmedExtent(int* rows, int* columns);
    // Deletes the columns and rows past the trimmed extent: 1 when the table
    // shrank, else 0.
    int TrimToUsed();
    // The block edits of the insert and delete commands over the block
    // (corners inclusive). Kind 0: rows of cells at top, shifting only the
    // block's columns; 1: columns of cells at left, shifting only the
    // block's rows; 2: whole rows; 3: whole columns. After a delete the
    // selection collapses to its first corner. 1, or 0 with the error set
    // (tables without a store: 0, nothing changes).
    int InsertDeleteBlock(int left, int top, int right, int bottom, int deleting, int kind);

    // --- dimensions and arrays ------------------------------------------------
    // Nothing with an error pending. Both counts 0 free the arrays. Old
    // widths, heights and styles are kept; new columns repeat the old
    // array's last width entry.
    void SetDimensions(int columns, int rows, int columnWidth, int rowHeight);
    void SetRowHeightMode(int dragMode, int keepHeights);
    int GetColumnCount() const { return columns_; }
    int GetRowCount() const { return rows_; }
    int GetDisplayColumnCount() const { return displayColumns_; }
    void SetDisplayColumnCount(int n) { displayColumns_ = n; }
    int GetColumnWidth(int column) const;
    // Widens each column to its longest cell text at 10 per character, up
    // to maximum (tenths of a character); never narrows one.
    void AutoFitColumnWidths(int maximum);
    int GetRowHeight(int row) const;
    void SetRowHeight(int row, int height);
    int GetRowStyle(int row) const;
    // Invalidates the walk cache when the old or new style hides the row.
    void SetRowStyle(int row, int style);
    // Sum of the widths of columns 0..n-1 (n < 0 or beyond: the display
    // columns); a column beyond the column count counts 0, or with extend
    // the last column's width.
    int GetWidthSum(int n, int extend) const;
    int KeepsRowHeights() const { return keepHeights_; }
    // 0: columns cannot be resized in a pane; 2: they can.
    int GetColumnDragMode() const { return dragMode_; }

    // --- visibility --------------------------------------------------------------
    static int IsRowStyleHidden(int style, int mode);
    int CountVisibleRows(int mode);
    // The table row of the n-th visible row (from 0), or -1.
    int RowForVisibleIndex(int n, int mode);
    int FirstVisibleRowFrom(int n, int mode);
    // The next visible row after the walk's current one, or the row count.
    int NextVisibleRow(int mode);
    int IsRuleRowAt(int row, int firstColumn, int lastColumn);
    void InvalidateWalk();

    // --- cell queries ---------------------------------------------------------------
    uint32_t GetCellFlags(int column, int row);
    // 1 without a cell; unless any is set, a cell that cannot be edited is
    // not empty.
    int IsCellEmpty(int column, int row, int any);
    // The text of a non-empty cell, null when it is empty or absent.
    vstring* GetCellText(int column, int row, int flag);
    int GetCellIndent(int column, int row);
    // The cell's font: its table entry, else the table font.
    LogFont GetCellLogFont(int column, int row);
    Colour GetCellTextColour(int column, int row);
    Colour GetCellBackColour(int column, int row);
    const LogFont* GetFontEntry(int n) const;

    // --- fonts ----------------------------------------------------------------------------
    // The table font (the global default when none is set).
    LogFont GetTableFont() const;
    void SetTableFont(const LogFont& font);
    const LogFont* GetOwnTableFont() const { return tableFont_.get(); }
    // Sets the font of every cell of the block, or with setDefault the
    // table font. Unless the mask is 63 only the selected parts change: 1
    // face name and pitch, 2 height, 4 italic, 8 underline, 0x10 weight,
    // 0x20 strike-out. A user break stops the loop.
    void SetFont(int firstColumn, int firstRow, int lastColumn, int lastRow, const LogFont& font, int setDefault,
                 int mask);
    // -1 when the font is the table font, else the index of an equal entry
    // or of a new one. Error 998 and -2 when the font table is full (a
    // cell's font byte names at most 127 entries).
    int FindFontIndex(const LogFont& font);
    // The index of an equal entry or of a new entry (no reference taken);
    // -1 when the table is full.
    int AddFontEntry(const LogFont& font);
    // The cell's old entry loses a reference and the new one gains one;
    // the view is stored back. 0 when the font could not be entered.
    int SetCellFont(int column, int row, cell* view, const LogFont& font);
    PtrTable<LogFontEntry>* GetFontTable() const { return fonts_.get(); }
    // With header: Arial 9 points bold, the font of header sections; else
    // the table font.
    LogFont GetHeaderLogFont(int header) const;

    // --- colours ----------------------------------------------------------------------------
    // Sets the text (fill: background) colour of every editable cell of the
    // block, or with setDefault the table's default. 1 on success; 0 with
    // error 998 when a cell would need a 256th colour pair: that cell and the
    // rest of the block keep their colours.
    int SetTextColor(int firstColumn, int firstRow, int lastColumn, int lastRow, Colour colour, int setDefault);
    int SetFillColor(int firstColumn, int firstRow, int lastColumn, int lastRow, Colour colour, int setDefault);
    // Per cell; the view is stored back. 0 (error 998) when no pair is free.
    int SetCellTextColourEntry(int column, int row, cell* view, Colour colour);
    int SetCellBackColourEntry(int column, int row, cell* view, Colour colour);
    // The same on a bare record (frozen copies translate pairs so).
    int SetRecordTextColour(CellRecord& record, Colour colour);
    int SetRecordBackColour(CellRecord& record, Colour colour);
    // The pair index of the colour indices, adding a pair when none is
    // equal; -1 when 255 pairs are in use. Without a colour table the
    // legacy code (2 text, 1 background, 3 both, 0 none).
    int FindOrAddColourPair(int textIndex, int backIndex);
    Colour GetPairTextColour(int pair) const;
    Colour GetPairBackColour(int pair) const;
    int GetPairTextColourIndex(int pair) const;
    int GetPairBackColourIndex(int pair) const;
    Colour GetDefaultTextColour() const { return textColour_; }
    Colour GetDefaultBackColour() const { return backColour_; }
    int ColourPairsExhausted() const { return pairsExhausted_; }
    PtrTable<ColorComboEntry>* GetColourPairTable() const { return pairs_.get(); }
    PtrTable<ColorEntry>* GetColourTable() const { return colours_.get(); }

    // --- comments --------------------------------------------------------------------------
    // Replaces the cell's comment (an empty text removes it).
    void SetCellComment(int column, int row, const char* text);

    // --- header lines (table_output.cpp) ------------------------------------------------------
    // Date line, "Sample: " and the sample's text (wrapped), "Included
    // observations: " and the count, and with a rule a rule row; the row
    // counter ends past the last row written.
    void AddSampleHeader(const vstring& sampleText, long long observationCount, int& row, int withRule);
    // Date line, then every non-empty line of a sample's output description
    // (up to five); nothing with an error pending.
    void AddEstimationSampleHeader(const vstring lines[5], int& row, int withRule);
    // Text in column 0 wrapped at the table's width, one row a line, flags
    // 0; continuation lines start with 8 blanks. The row counter ends on the
    // last row written.
    void WriteWrappedText(int& row, const vstring& text);

    // --- rows, rules and flags -----------------------------------------------------------------------
    // Double-rule cells (empty text, flag 8) across columns first..last of
    // the row; the row and column just past the end are allowed.
    void SetRowLine(int row, int firstColumn, int lastColumn);
    void HideRowsFrom(int row);
    void AddCellFlags(int row, int firstColumn, int lastColumn, uint32_t bits);
    void AddRowFlags(int row, uint32_t bits);
    void SetRowCellFlags(int row, uint32_t flags);
    void SetColumnCellFlags(int column, uint32_t flags);
    void AddCellFlagsAt(int column, int row, uint32_t bits);
    void ClearCellFlagsAt(int column, int row, uint32_t bits);

    // --- lines, merging, justification ----------------------------------------------------------------
    // Adds the set mask and removes the clear mask over the block (masks:
    // 1 outline, 4 inner vertical, 8 inner horizontal, 0x80 right, 0x1000
    // left, 0x2000 top, 0x4000 bottom); whole = the whole table with inner
    // lines.
    void SetLines(int firstColumn, int firstRow, int lastColumn, int lastRow, uint32_t setMask, uint32_t clearMask,
                  int whole);
    // A border is kept on both cells it separates.
    void AddBorders(int column, int row, uint32_t bits);
    void RemoveBorders(int column, int row, uint32_t bits);
    // Merges columns first..last of the row with the content cell given, or
    // unmerges the run that the first cell belongs to.
    void MergeCells(int firstColumn, int lastColumn, int contentColumn, int row);
    // Horizontal codes 0 left, 1 automatic, 2 right, 4 centre; vertical
    // codes 0 bottom, 0x8000 top, 0x10000 middle. Cells outside the table
    // are passed over.
    void SetJustification(int firstColumn, int firstRow, int lastColumn, int lastRow, int code, int horizontal);
    void SetIndent(int firstColumn, int firstRow, int lastColumn, int lastRow, int indent);
    void MarkBlockCells(int firstColumn, int firstRow, int lastColumn, int lastRow);

    // --- cells with defaults ---------------------------------------------------------------------------------
    void SetNumberWithDefaults(int column, int row, double value);
    void SetTextWithDefaults(int column, int row, const vstring& text);
    void SetTextFromString(int column, int row, const vstring& text, uint32_t flags);
    void SetTextFromStringKeepFormat(int column, int row, const vstring& text);
    void SetDefaultNumberFormat(uint16_t word) { defaultFormat_ = word; }
    void SetDefaultCellFlags(uint32_t flags) { defaultFlags_ = flags; }
    void SetDefaultIndent(int indent) { defaultIndent_ = static_cast<uint8_t>(indent); }

    // --- text rendering and table files (table_files.cpp) ------------------------------------------
    // The table as fixed-width text: the title centred, "=" lines above and
    // below and under the header row, each column at its width. All four
    // bounds -1 render the whole table from the first output row; rows r0..r1
    // count visible rows of text rendering. Null with an error pending; the
    // caller owns the text object.
    TextObject* ToText(int firstColumn, int lastColumn, int firstRow, int lastRow, int withHeaders);
    // Writes the table (or the range of the "R=" option) as a file through
    // an output filter: options "T=" type, "R=" range, "S=" scale percent,
    // "N=" missing-number text, "F" full precision, each with an optional
    // "+" or "-". The options end at the first empty one. 1 when written;
    // 0 with the error set (1519, 160, 1511, 1521, 1518, 1522, 46) or after
    // a refused overwrite (no error).
    int SaveToFile(const vstring* options, int optionCount, const vstring& fileName);
    // The "@ALL" range or a parsed range (ParseCellRange) whose columns lie
    // in 0..column count and rows in 0..row count, each check unless
    // skipped. 1, or 0 with error 1511.
    int ParseRangeArgs(const vstring* options, int optionCount, int range[4], int keepOrder, int skipRowCheck,
                       int skipColumnCheck);

    // --- printing (table_print.cpp) -----------------------------------------------------------
    // Lays out and prints the block (-1 for every corner: the whole table)
    // on the print manager's pages; with endJob the page is closed and a
    // real job ended. Needs a running job or a caller's page.
    void PrintTable(int firstColumn, int firstRow, int lastColumn, int lastRow, int endJob);
    // The print character width and line height at the print scale, in
    // printer pixels (round(scale x the print font's measure)).
    int ScaledCharWidth() const;
    int ScaledLineHeight() const;

    // --- measuring and zoom (table_measure.cpp) --------------------------------------------
    // The line height and average character width of the table font at a
    // scale on the screen (printer false) or on the print manager's device.
    void MeasureTableFont(double scale, bool printer, int* lineHeight, int* charWidth);
    // The font scale on the 0.01 grid whose character width follows the
    // requested scale; the width and height ratios to scale 1 come back
    // when asked for.
    double FitFontScale(double requested, double* widthRatio, double* heightRatio);
    // Screen pixels of the table at a scale. Height flags: 0x400 leaves out
    // the bottom margin of one character width, 0x10 adds the title line.
    // The width is at most 32767.
    int GetHeightAtScale(int flags, double scale);
    int GetWidthAtScale(int flags, double scale);
    // Printer pixels of the table at scale 1; -1 without a print job.
    int GetPrintWidth() const override;
    int GetPrintHeight() const override;

    // --- plain state ------------------------------------------------------------------------------------------------
    int GetHeaderColumnCount() const { return headerColumns_; }
    int GetHeaderRowCount() const { return headerRows_; }
    void SetHeaderCounts(int columns, int rows) {
        headerColumns_ = columns;
        headerRows_ = rows;
    }
    int GetHeaderRow() const { return headerRow_; }
    void SetHeaderRow(int row) { headerRow_ = row; }
    int GetFirstOutputRow() const { return firstOutputRow_; }
    void SetFirstOutputRow(int row) { firstOutputRow_ = row; }
    int GetHeaderSeparatorFlag() const { return noHeaderSeparator_; }
    void SetHeaderSeparatorFlag(int flag) { noHeaderSeparator_ = flag; }
    int GetGridLines() const { return gridLines_; }
    void SetGridLines(int on) { gridLines_ = on; }
    int GetEditMode() const { return editMode_; }
    void SetEditMode(int on) { editMode_ = on; }
    int GetStoredSettings() const { return storedSettings_; }
    void SetStoredSettings(int word) { storedSettings_ = word; }
    int GetStoredWord(int n) const { return storedWords_[n & 1]; }
    void SetStoredWord(int n, int word) { storedWords_[n & 1] = word; }
    int GetStructureChanged() const { return structureChanged_; }
    void SetStructureChanged(int mark) { structureChanged_ = mark; }
    int GetCommentMarks() const { return commentMarks_; }
    void SetCommentMarks(int on) { commentMarks_ = on; }

protected:
    // The stored record reads and writes the table's fields whole.
    friend class TableRecordCodec;
    int kind_ = kTableKindPlain;
    // The view holding the cell, or null; checks the indices (no growth).
    cell* CellForEdit(int column, int row);
    // Drops one reference of the entries a cell's font and pair name.
    void ReleaseFontReference(int font);
    void ReleaseColourReference(int colourIndex);
    void ReleasePairReference(int pair);

    strRefCell referenceView_;
    valCell numberView_;
    graphCell graphView_;

    int selection_[6] = {-1, -1, -1, -1, -1, -1};
    int scrollRow_ = -1;
    int scrollColumn_ = -1;
    int optionsPage_ = 0;

private:
    int SetColourEntry(CellRecord& record, Colour colour, bool text);
    int FindOrAddColour(Colour colour, bool text);
    int PairSlotFor(int textIndex, int backIndex, int releasedPair) const;
    void SetLinesOnBlock(int firstColumn, int firstRow, int lastColumn, int lastRow, uint32_t mask, int whole,
                         bool add);
    void ApplyBorder(int column, int row, uint32_t bits, bool add);
    void PropagateMergedLeftBorder(int column, int row, bool add);

    vstring title_;
    int columns_ = 0;
    int displayColumns_ = 0;
    int rows_ = 0;
    int headerColumns_ = 0;
    int headerRows_ = 0;
    std::vector<int16_t> widths_;
    std::vector<int16_t> heights_;
    std::vector<uint16_t> styles_;
    int gridLines_ = 0;
    int sampleSwitch_ = 0;
    int labelSwitch_ = 0;
    int editMode_ = 0;
    int noHeaderSeparator_ = 0;
    int firstOutputRow_ = 0;
    int headerRow_ = -1;
    int storedSettings_ = 0;
    // The visible-row walk: the walk's row and the cached (row, index) pair.
    int walkRow_ = -1;
    int cachedRow_ = -1;
    int cachedIndex_ = -1;
    int cachedMode_ = -1;
    std::unique_ptr<LogFont> tableFont_;
    Colour textColour_ = kWindowTextColour;
    Colour alternateTextColour_ = kWindowTextColour;
    Colour backColour_ = kWindowColour;
    Colour alternateBackColour_ = kWindowColour;
    std::unique_ptr<PtrTable<ColorComboEntry>> pairs_;
    std::unique_ptr<PtrTable<LogFontEntry>> fonts_;
    std::unique_ptr<PtrTable<ColorEntry>> colours_;
    int pairsExhausted_ = 0;
    int storedWords_[2] = {-1, -1};
    int structureChanged_ = 0;
    int commentMarks_ = 1;
    int dragMode_ = 0;
    int keepHeights_ = 0;
    int purge_ = 0;
    uint16_t defaultFormat_ = kDefaultCellFormat;
    uint32_t defaultFlags_ = 1;
    uint8_t defaultIndent_ = 1;
};

// A rectangle of a table through which vectors and matrices are written at
// its origin (first column, first row); the steps serve UnderlineRow.
struct TableBlock {
    Table* table = nullptr;
    int firstRow = 0, lastRow = 0, rowStep = 1;
    int firstColumn = 0, lastColumn = 0, columnStep = 1;

    // Element i at (first column, first row + i).
    void PutVector(nvMatrix& vector);
    // Element (i, j) at (first column + j, first row + i).
    void PutMatrix(nvMatrix& matrix);
    // The lower triangle of a symmetric matrix; the upper stays empty.
    void PutSymmetricMatrix(TriangularMatrix& matrix);
    void SetNumberFormat(uint16_t word);
    void MergeEachRow(int contentAtRight);
    // a: a line under block row a; b: right of block column b; c: over the
    // c-th row from the end; d: left of the d-th column from the end. Values
    // of 0 or less, or beyond the block, are ignored.
    void UnderlineRow(int a, int b, int c, int d);
};
