// Printing a table on pages: bands of columns that fit the page width, rows
// that fit the page height, the title, the repeated header row and row-label
// column, the double box around each band, rules, merged runs, borders and
// cell backgrounds, on the print manager's printer device.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "output/spool/print_manager.h"
#include "output/table/cell_record.h"
#include "output/table/cells.h"
#include "output/table/table.h"

namespace {

// Lays a block of the table out on pages and draws it with the print manager. Table::Print opens a
// job and finds the selected block, PrintTable hands the block to a TablePrinter, and its Run sets
// the measures, collects the rows, splits the columns into bands and prints each band down to its
// last row before the next one starts. The vertical position in state_ is the shared cursor:
// PrintRow draws at it without moving it, and the callers advance it. EndPrintPage closes what is
// on the page and resets the state for what follows. Widths and heights of the table are kept in
// tenths of a character and of a line, so 120 is 12 characters.
constexpr int kDefaultColumnWidth = 120;
// Cells of this colour are not filled, as the paper already shows it.
constexpr Colour kPaperColour = 0xFFFFFF;

// One page's state while a band is laid out (printer pixels).
struct TablePrintState {
    // -9 before anything is printed on a fresh page, 0 for a page continued
    // from a caller; then the lines printed.
    int line = -9;
    // Where the line under the repeated header row goes. It is remembered here, because the box is
    // drawn when the page ends; 0 means there is none.
    int headerRuleY = 0;
    // The top of the next row to print.
    int y = 0;
    int pageLeft = 0, pageTop = 0, pageRight = 0, pageBottom = 0;
    // Set by the header row as well as by body rows. It decides whether a box is drawn at the
    // page's end and whether a row that does not fit may move to a new page.
    bool pageHasContent = false;
    // Where output begins on this page, which is lower than pageTop when the page continues a
    // caller's output.
    int contentTop = 0;
    int bandTop = 0;
    // The band's edges, which its box surrounds.
    int bandLeft = 0, bandRight = 0;
    // The title is printed at the top of each page.
    bool titlePending = true;
};

// The offsets have one entry more than the columns: slots of 200, 300 and 300 pixels give 0, 200,
// 500, 800.
struct Band {
    // The table columns in the order of their slots.
    std::vector<int> columns;
    // Slot i spans x[i]..x[i+1] relative to the band's left edge.
    std::vector<int> x;
    // The left edge of the first slot. With a box the outer edge lies boxMargin_ further left.
    int left = 0;
    // The width from outer edge to outer edge, with both margins counted when there is a box.
    int width = 0;
    bool first = false;  // the band of the table's first columns
};

// Serves a single Run: the rows are appended to rows_ and the state is not reset at the start. It
// holds references, so the table and the print manager must outlive it.
class TablePrinter {
public:
    TablePrinter(Table& table, PrintManager& job) : table_(table), job_(job) {}

    void Run(int firstColumn, int firstRow, int lastColumn, int lastRow, int endJob);

private:
    // How many of the rows from index `from` of the print order fit below
    // the current y.
    int RowsThatFit(size_t from) const;
    // firstLine and lastLine: the row is the first or last line of its
    // page (graph cells then draw no line to the row beyond).
    void PrintRow(int row, const Band& band, int height, bool measureOnly, bool firstLine = false,
                  bool lastLine = false);
    void PrintGraphCell(const cell& view, int left, int right, int top, int height, bool lastSlot, bool firstLine,
                        bool lastLine);
    void EndPrintPage(bool newPage);
    int RowHeight(int row) const;
    int ColumnWidth(int column) const;
    std::vector<Band> MakeBands(int firstColumn, int lastColumn);
    void PrintTitle(const Band& band);
    void PrintHeaderRow(const Band& band, bool ruleFollows);
    void DrawRule(const Band& band, int top, int height);

    Table& table_;
    PrintManager& job_;
    TablePrintState state_;
    // True when the output goes to a printer job of its own, false when it goes into a page that a
    // caller is filling.
    bool real_ = false;
    bool box_ = false;
    bool labelColumn_ = false;
    // -1 when no header row is repeated.
    int headerRow_ = -1;
    double scale_ = 1;
    int charWidth_ = 1;   // W
    int lineHeight_ = 1;  // H
    int boxMargin_ = 0;
    std::vector<int> rows_;  // table rows in print order, the header row left out when repeated
    size_t lastPrintedIndex_ = 0;
    // Where the last page's output ended (printer pixels).
    int endDeviceY_ = 0;
};

int TablePrinter::ColumnWidth(int column) const {
    // A band may reach past the table's last column, and such columns get the default width: 120
    // tenths at 9 pixels a character are 108 pixels.
    const int tenths = column < table_.GetColumnCount() ? table_.GetColumnWidth(column) : kDefaultColumnWidth;
    const int width = tenths * charWidth_ / 10;
    if (column != 1 || table_.GetKindCode() != kTableKindLabel) return width;
    // A label view's texts column is far wider than a page: it is cut so that
    // it prints beside the captions, within the box, and its long lines are
    // cut at the page's edge rather than printed in bands of their own.
    const int room = state_.pageRight - state_.pageLeft - 2 * boxMargin_ - ColumnWidth(0) - 1;
    return std::max(charWidth_, std::min(width, room));
}

int TablePrinter::RowHeight(int row) const {
    if (!table_.KeepsRowHeights()) return lineHeight_;
    // A row outside the table counts as 10 tenths, one line. With 20-pixel lines, 15 tenths give
    // 30 pixels; the lower bound of 1 keeps every row advancing the cursor.
    const int tenths = row >= 0 && row < table_.GetRowCount() ? table_.GetRowHeight(row) : 10;
    return std::max(1, tenths * lineHeight_ / 10);
}

int TablePrinter::RowsThatFit(size_t from) const {
    // The space the bottom of the box takes, the same amount EndPrintPage adds below the last row.
    int available = state_.pageBottom - state_.y - (box_ ? job_.verticalGap + job_.ruleOffset : 0);
    int count = 0;
    for (size_t i = from; i < rows_.size(); ++i) {
        const int height = RowHeight(rows_[i]);
        // Counting stops at the first row that is too tall, even if a later one would fit, since
        // rows keep their order. The result can be 0, which Run handles.
        if (height > available) break;
        available -= height;
        ++count;
    }
    return count;
}

// Fills each band from the left with as many columns as fit and repeats the label column at the
// start of later bands. With a printable width of 1000, labels of 200 and four columns of 300, the
// first band holds columns 0, 1 and 2 (800 pixels) and the second 0, 3 and 4.
std::vector<Band> TablePrinter::MakeBands(int firstColumn, int lastColumn) {
    std::vector<Band> bands;
    const int printable = state_.pageRight - state_.pageLeft - (box_ ? 2 * boxMargin_ : 0);
    int column = firstColumn;
    while (column <= lastColumn) {
        Band band;
        band.x.push_back(0);
        int total = 0;
        auto take = [&](int c) {
            int width = ColumnWidth(c);
            // A single column is cut to just under the page width. The same cut is made in the
            // test below, so that the width tested is the one taken.
            if (width >= printable) width = printable - 1;
            band.columns.push_back(c);
            total += width;
            band.x.push_back(total);
        };
        if (labelColumn_ && column != 0) take(0);
        // Always at least one column of the range, however wide.
        take(column++);
        while (column <= lastColumn) {
            int width = ColumnWidth(column);
            if (width >= printable) width = printable - 1;
            if (total + width >= printable) break;
            take(column++);
        }
        band.width = total + (box_ ? 2 * boxMargin_ : 0);
        // On a printer of its own the band is centred: a width of 812 between 100 and 1100 with a
        // margin of 6 gives 100 + 94 + 6 = 200. Within a caller's page it starts at the caller's
        // horizontal position instead.
        if (real_)
            band.left = state_.pageLeft + (state_.pageRight - state_.pageLeft - band.width) / 2 + (box_ ? boxMargin_ : 0);
        else
            band.left = state_.pageLeft + job_.horizontalGap + job_.DeviceFromUnits(job_.currentX) -
                        job_.DeviceFromUnits(job_.PageLeft()) + (box_ ? boxMargin_ : 0);
        band.first = bands.empty();
        bands.push_back(std::move(band));
    }
    return bands;
}

// Closes the output on the current page, publishes where it ended in job units, and goes on to a
// new page if asked. Without a new page the cursor returns to the old contentTop, so Run sets it
// again before it prints another band.
void TablePrinter::EndPrintPage(bool newPage) {
    // The box can be drawn only now, when its bottom is known. A page without content gets none,
    // so a second call straight after the first draws nothing more.
    if (box_ && state_.pageHasContent)
        job_.DrawBox(state_.bandLeft, state_.bandTop, state_.bandRight, state_.y, state_.headerRuleY);
    // Taken before the cursor is reset below; Run places the next band from this value.
    endDeviceY_ = state_.y + (box_ ? job_.verticalGap + job_.ruleOffset : 0);
    job_.endY = job_.UnitsFromDevice(endDeviceY_);
    if (newPage) {
        job_.NewPage();
        state_.contentTop = job_.DeviceFromUnits(job_.PageTop());
        state_.titlePending = true;
    }
    state_.line = (real_ || job_.printMode) ? -9 : 0;
    state_.y = state_.contentTop;
    state_.pageHasContent = false;
    state_.headerRuleY = 0;
    state_.bandTop = state_.contentTop;
}

void TablePrinter::PrintTitle(const Band& band) {
    const vstring& title = table_.GetTitle();
    if (title.IsEmpty()) return;
    int digit = 0, line = 0, text = 0;
    // The font is selected before the text is measured, since the width depends on it.
    job_.SelectPrintFont(table_.GetTableFont(), scale_, &digit, &line, &text);
    job_.SetTextColour(0);
    const std::string chars(title.c_str());
    const int width = job_.TextWidth(chars);
    // The band's width includes the box margins while its left edge does not, so the margin is
    // taken off to centre the title over the whole box.
    job_.TextOut(band.left + (band.width - width) / 2 - (box_ ? boxMargin_ : 0), state_.y, chars);
    // The title takes two and a half lines, 50 pixels for 20-pixel lines. An empty title takes no
    // space.
    state_.y += lineHeight_ * 5 / 2;
}

void TablePrinter::DrawRule(const Band& band, int top, int height) {
    // The ends agree with those PrintRow gives a cell's double rule at the band's edges; a change
    // to one is needed in the other, or the two kinds of rule no longer line up.
    int left = band.left - (box_ ? boxMargin_ : 0);
    int right = left + band.width;
    if (!box_) {
        left += boxMargin_;
        right += boxMargin_;
    }
    job_.DrawDoubleRule(left, right, top + height / 2 - job_.ruleOffset - job_.verticalGap / 2);
}

void TablePrinter::PrintHeaderRow(const Band& band, bool ruleFollows) {
    const int height = RowHeight(headerRow_);
    PrintRow(headerRow_, band, height, false);
    state_.y += height;
    // When the table's own rule row comes next, that row serves as the line under the header.
    // Otherwise one line of height is used for it: with a box just the position is kept for
    // DrawBox, without one the rule is drawn at once.
    if (!ruleFollows) {
        if (box_) state_.headerRuleY = state_.y + lineHeight_ / 2 - job_.ruleOffset - job_.verticalGap / 2;
        else DrawRule(band, state_.y, lineHeight_);
        state_.y += lineHeight_;
    }
    state_.pageHasContent = true;
}

// A graph cell's ten payload bytes are positions on a 0-253 scale of the
// cell's width (255: absent): the point, the two ends of a bar, five marks
// and the x of the previous and the next row's points.
void TablePrinter::PrintGraphCell(const cell& view, int left, int right, int top, int height, bool lastSlot,
                                  bool firstLine, bool lastLine) {
    const uint8_t* p = view.Record().payload;
    const int width = right - left;
    // Byte 0 falls on the left edge and 253 on the right one. In a cell starting at 100 and 506
    // pixels wide, byte 126 gives 100 + 126 * 506 / 253 = 352.
    auto at = [&](int byte) { return left + p[byte] * width / 253; };
    const int bottom = top + height;
    for (int m = 3; m <= 7; ++m) {
        if (p[m] == 255 || (m == 5 && lastSlot)) continue;
        // The last two marks are shortened by a third of a line at each end, the others run
        // through the full height and join up from row to row.
        const int inset = m >= 6 ? lineHeight_ / 3 : 0;
        job_.DrawLine(at(m), top + inset, at(m), bottom - inset);
    }
    // Without a point the row shows at most a bar, and the return leaves out the joining lines,
    // which start from the point.
    if (p[0] == 255) {
        if (p[1] != 255 && p[2] != 255) {
            // The two ends may come in either order. The 1 added to the right end keeps the bar
            // from vanishing when both fall on the same pixel.
            const int a = std::min(at(1), at(2)), b = std::max(at(1), at(2));
            const int inset = lineHeight_ / 5;
            job_.FillGreyRect(a, top + inset, b + 1, bottom - inset);
        }
        return;
    }
    const int middle = top + height / 2;
    const int radius = std::max(1, lineHeight_ / 5);
    job_.FillBlackEllipse(at(0) - radius, middle - radius, at(0) + radius, middle + radius);
    // Graph rows are one line each: the neighbours' middles are a row away.
    if (p[8] != 255 && !firstLine) job_.DrawLine(at(8), middle - height, at(0), middle);
    // The line runs to the middle of the next row, outside this row's own area, so it needs the
    // next row to be on the same page.
    if (p[9] != 255 && !lastLine) job_.DrawLine(at(0), middle, at(9), middle + height);
}

// Draws one row of the band at the cursor: first the backgrounds of all cells, then cell by cell
// the text, graph, borders and rules. It leaves the cursor alone.
void TablePrinter::PrintRow(int row, const Band& band, int height, bool measureOnly, bool firstLine, bool lastLine) {
    const int top = state_.y;
    const int bottom = top + height;
    const int style = table_.GetRowStyle(row);
    // In later bands such a row draws nothing, but Run still advances by its height, so the rows
    // of all bands keep the same spacing.
    if ((style & kRowFirstBandOnly) && !band.first) return;
    const bool spanning = (style & kRowSpanning) != 0;
    const int slots = static_cast<int>(band.columns.size());
    auto slotLeft = [&](int slot) { return band.left + band.x[static_cast<size_t>(slot)]; };
    auto slotRight = [&](int slot) { return band.left + band.x[static_cast<size_t>(slot) + 1]; };
    auto flagsAt = [&](int slot) {
        const int c = band.columns[static_cast<size_t>(slot)];
        // Columns and rows outside the table read as cells without flags.
        return c < table_.GetColumnCount() && row < table_.GetRowCount() ? table_.GetCellFlags(c, row) : 0u;
    };
    auto empty = [&](int slot) {
        const int c = band.columns[static_cast<size_t>(slot)];
        return c >= table_.GetColumnCount() || table_.IsCellEmpty(c, row, 1);
    };
    // The extent of a cell: a merged run reaches over its members.
    auto extent = [&](int slot, int* first, int* last) {
        *first = *last = slot;
        const uint32_t flags = flagsAt(slot);
        if (!(flags & kCellMergeContent)) return;
        // The run is followed only through the slots of this band, so a run that goes on in
        // another band is cut at the band's edge.
        while (*last + 1 < slots && (flagsAt(*last + 1) & kCellMergeLeft) && !(flagsAt(*last + 1) & kCellMergeContent))
            ++*last;
        while (*first > 0 && (flagsAt(*first - 1) & kCellMergeRight) && !(flagsAt(*first - 1) & kCellMergeContent))
            --*first;
    };
    auto member = [&](int slot) {
        const uint32_t flags = flagsAt(slot);
        // These cells draw nothing themselves, neither text nor borders; the content cell draws
        // for the whole run.
        return (flags & (kCellMergeLeft | kCellMergeRight)) && !(flags & kCellMergeContent);
    };
    // Background pass.
    for (int slot = 0; slot < slots && !measureOnly; ++slot) {
        // Backgrounds are finished for the whole row before any text, because text may run over
        // into empty neighbours and a later fill would cover it.
        if (member(slot)) continue;
        const int c = band.columns[static_cast<size_t>(slot)];
        if (c >= table_.GetColumnCount()) continue;
        int first = slot, last = slot;
        extent(slot, &first, &last);
        const Colour back = table_.GetCellBackColour(c, row);
        // The fill starts one pixel higher, at the line on which the cell's top border is drawn
        // later.
        if (back != kPaperColour) job_.FillRect(slotLeft(first), top - 1, slotRight(last), bottom, back);
    }
    // The font is selected again just when it differs from the previous cell's. The two heights
    // belong to the selected font and stay valid along with it.
    LogFont selected;
    bool haveFont = false;
    int textHeight = 0, lineWithLeading = 0;
    for (int slot = 0; slot < slots; ++slot) {
        if (member(slot)) continue;
        const int c = band.columns[static_cast<size_t>(slot)];
        if (c >= table_.GetColumnCount()) continue;
        const uint32_t flags = flagsAt(slot);
        int first = slot, last = slot;
        extent(slot, &first, &last);
        int left = slotLeft(first), right = slotRight(last);
        const int justify = flags & kCellJustifyMask;
        const bool rightJustified = justify == kCellJustifyRight;
        if (!empty(slot)) {
            // Room: over the following empty cells for left and centred text,
            // the preceding ones for right-justified text.
            int roomLeft = left, roomRight = right;
            // Text of a spanning row may use the page up to its right edge, whatever the band's
            // columns are.
            if (spanning) {
                roomLeft = std::max(left, state_.pageLeft);
                roomRight = state_.pageRight;
            } else if (rightJustified) {
                // The room grows slot by slot until a cell with text or a member of a run is met,
                // so the text does not print over either.
                for (int s = first - 1; s >= 0 && empty(s) && !member(s); --s) roomLeft = slotLeft(s);
            } else {
                for (int s = last + 1; s < slots && empty(s) && !member(s); ++s) roomRight = slotRight(s);
            }
            const LogFont font = table_.GetCellLogFont(c, row);
            if (!haveFont || !font.SameFont(selected)) {
                int digit = 0;
                job_.SelectPrintFont(font, scale_, &digit, &lineWithLeading, &textHeight);
                selected = font;
                haveFont = true;
            }
            if (ErrorPending()) return;
            vstring* cellText = table_.GetCellText(c, row, 0);
            std::string text = cellText ? std::string(cellText->c_str()) : std::string();
            const int room = roomRight - roomLeft;
            int width = job_.TextWidth(text);
            // Text that is still too wide loses characters at its end until it fits. The measure
            // is taken anew each time, as character widths differ.
            while (!text.empty() && width > room) {
                text.pop_back();
                width = job_.TextWidth(text);
            }
            // The indent is in points, 72 to the inch: 9 points at 600 dots per inch are 75
            // pixels.
            const int indent = table_.GetCellIndent(c, row) * job_.printerDpi / 72;
            int x = 0;
            const int cellWidth = right - left;
            // Centred on the page, not on the cell, and then turned into an offset from the cell.
            // On a page from 100 to 1100, text 400 wide in a cell at 200 gets 300 + 100 - 200 =
            // 200, so it starts at 400. The indent is the least distance from the page's left
            // edge.
            if (spanning) x = std::max(indent, (state_.pageRight - state_.pageLeft - width + 1) / 2) + state_.pageLeft - left;
            else if (justify == kCellJustifyCentre) x = std::max(indent, (cellWidth - width + 1) / 2);
            else if (rightJustified) x = cellWidth - indent - width;
            else x = indent;
            // Without a vertical flag the text stands at the bottom of the row, measured with its
            // leading; middle alignment uses the text height alone.
            int y = 0;
            if (flags & kCellTopAligned) y = 0;
            else if (flags & kCellMiddleAligned) y = height / 2 - textHeight / 2;
            else y = height - lineWithLeading;
            if (!measureOnly) {
                job_.SetTextColour(table_.GetCellTextColour(c, row));
                job_.TextOut(left + x, top + y, text);
                // Black is restored so that a coloured cell does not affect the text that follows.
                job_.SetTextColour(0);
                if (flags & kCellUnderline) job_.DrawLine(left + x, bottom - 2, left + x + width, bottom - 2);
            }
        }
        if (measureOnly) continue;
        if (cell* view = table_.GetCell(c, row); view && view->GetKind() == kCellGraph)
            PrintGraphCell(*view, left, right, top, height, last == slots - 1, firstLine, lastLine);
        // Borders, the double rule and the bottom line of the cell.
        if (flags & kCellRightBorder) job_.DrawLine(right - 1, bottom - 2, right - 1, top - 2);
        if (flags & kCellTopBorder) job_.DrawLine(left, top - 1, right, top - 1);
        if (flags & kCellLeftBorder) job_.DrawLine(left - 1, top - 1, left - 1, bottom - 2);
        if (flags & kCellBottomBorder) job_.DrawLine(left, bottom - 2, right, bottom - 2);
        // Rows with the rule style are left out here, since Run draws rules across the whole band.
        if ((flags & kCellDoubleRule) && !(style & kRowRule)) {
            int ruleLeft = left, ruleRight = right;
            // In the first and last slot the rule is carried on to the band's edges, so that a row
            // of such cells reads as one unbroken rule.
            if (slot == 0) ruleLeft = band.left - (box_ ? boxMargin_ : 0) + (box_ ? 0 : boxMargin_);
            if (last == slots - 1) ruleRight = band.left + band.width - (box_ ? boxMargin_ : 0) + (box_ ? 0 : boxMargin_);
            job_.DrawDoubleRule(ruleLeft, ruleRight, top + height / 2 - job_.ruleOffset - job_.verticalGap / 2);
        }
        if (flags & kCellBottomLine) job_.DrawLine(left, bottom - 2, right, bottom - 2);
    }
}

// Order matters here: scale and page rectangle come first, then the font measures, gaps and box,
// then the rows and columns, and the bands last, as MakeBands uses all of these. Four negative
// indexes mean the whole table.
void TablePrinter::Run(int firstColumn, int firstRow, int lastColumn, int lastRow, int endJob) {
    real_ = job_.printerOutput != 0;
    scale_ = real_ ? job_.GetScale() : job_.scaleFactor;
    // The negated test also catches a scale that is not a number. Such values and scales above 10
    // print at normal size.
    if (!(scale_ > 0) || scale_ > 10) scale_ = 1;
    job_.GetPrintableRect(&state_.pageLeft, &state_.pageTop, &state_.pageRight, &state_.pageBottom);
    int baseLine = 0, baseWidth = 0;
    table_.MeasureTableFont(1.0, true, &baseLine, &baseWidth);
    // The unscaled measures are left in the job, where ScaledCharWidth and ScaledLineHeight
    // multiply them by the scale of the moment.
    job_.printCharWidth = baseWidth;
    job_.printCharHeight = baseLine;
    // Rounding at a small scale could give 0, and the widths, heights and cursor steps all build
    // on these two values.
    charWidth_ = std::max(1, static_cast<int>(std::lround(scale_ * baseWidth)));
    lineHeight_ = std::max(1, static_cast<int>(std::lround(scale_ * baseLine)));
    // One thirty-second of an inch, rounded: at 600 dots per inch (600 + 16) / 32 = 19 pixels at
    // scale 1.
    job_.horizontalGap = static_cast<int>(std::lround((job_.printerDpi + 16) / 32 * scale_));
    job_.verticalGap = job_.horizontalGap;
    // For a line of 100 pixels and a gap of 19 this is 81 / 2 - 1 = 39. It needs the gap and the
    // line height computed above.
    job_.ruleOffset = (lineHeight_ - job_.verticalGap) / 2 - 1;
    boxMargin_ = charWidth_ * 3 / 4;

    const bool whole = firstColumn < 0 && firstRow < 0 && lastColumn < 0 && lastRow < 0;
    const bool headers = whole || job_.includeHeaders;
    labelColumn_ = headers && (table_.GetHeaderColumnCount() > 0 || table_.GetStoredSettings() > 0);
    // Inside a caller's page no box is drawn, even when the option is on.
    box_ = job_.boxAroundTables && real_;
    headerRow_ = headers ? table_.GetHeaderRow() : -1;

    int usedRows = 0, usedColumns = 0;
    table_.GetUsedExtent(&usedRows, &usedColumns, kVisibleInText);
    const int rowCount = table_.GetRowCount();
    int start = std::max(table_.GetFirstOutputRow(), whole ? 0 : firstRow);
    const int endRow = whole || lastRow < 0 ? rowCount - 1 : std::min(lastRow, rowCount - 1);
    // NextVisibleRow takes no row and goes on from where the walk stands, so nothing in this loop
    // may start another walk over the table.
    for (int row = table_.FirstVisibleRowFrom(start, kVisibleInText); row >= 0 && row <= endRow && row < rowCount;
         row = table_.NextVisibleRow(kVisibleInText)) {
        // The header row is printed by PrintHeaderRow at the top of each page and would otherwise
        // appear twice.
        if (row == headerRow_) continue;
        rows_.push_back(row);
    }
    if (headerRow_ >= rowCount) headerRow_ = -1;
    // The bottom of the box already closes the table, so a rule or hidden row at the very end is
    // dropped. One row at most is removed.
    if (box_ && !rows_.empty()) {
        const int last = rows_.back();
        if ((table_.GetRowStyle(last) & (kRowRule | kRowHidden)) || (table_.GetCellFlags(0, last) & kCellDoubleRule))
            rows_.pop_back();
    }
    int columnFirst = whole ? 0 : std::max(0, firstColumn);
    int columnLast = whole || lastColumn < 0 ? usedColumns - 1 : lastColumn;
    // Spanning text can reach past the last used column, so one such row, even outside the printed
    // block, widens the range to the displayed columns. A last column given by the caller still
    // limits it.
    for (int row = 0; row < rowCount; ++row)
        if (table_.GetRowStyle(row) & kRowSpanning) {
            columnLast = std::max(columnLast, table_.GetDisplayColumnCount() - 1);
            if (!whole && lastColumn >= 0) columnLast = std::min(columnLast, lastColumn);
            break;
        }
    // Keeps at least one column, so that MakeBands returns a band even for an empty table.
    columnLast = std::max(columnLast, columnFirst);

    // Where the page's content starts: the caller's place within its page.
    if (real_) {
        state_.contentTop = job_.freshPage ? state_.pageTop : job_.DeviceFromUnits(job_.endY);
    } else {
        state_.contentTop = job_.DeviceFromUnits(job_.currentY);
    }
    state_.y = state_.contentTop;
    state_.bandTop = state_.y;
    state_.line = real_ ? -9 : 0;

    std::vector<Band> bands = MakeBands(columnFirst, columnLast);
    // Set when a page was started because no row fitted. If none fits on the new page either, the
    // row is printed regardless. The header row alone marks a page as having content, so without
    // this flag a row too tall for the space below it would start pages forever.
    bool startedOver = false;
    for (size_t b = 0; b < bands.size() && !ErrorPending(); ++b) {
        const Band& band = bands[b];
        size_t index = 0;
        bool pageTop = true;
        // The second condition lets a table that has a header row but no other rows print that
        // header once; the break below then leaves the loop.
        while ((index < rows_.size() || (pageTop && headerRow_ >= 0 && rows_.empty())) && !ErrorPending()) {
            if (pageTop) {
                state_.bandLeft = band.left - (box_ ? boxMargin_ : 0);
                state_.bandRight = state_.bandLeft + band.width;
                // Pending at the start and after each new page, so a second band further down the
                // same page goes without the title.
                if (state_.titlePending) PrintTitle(band);
                state_.titlePending = false;
                // The band's box starts here, its rule offset and gap above
                // the first row.
                state_.bandTop = state_.y;
                // The cursor moves below the top line of the box, while bandTop keeps the place
                // where the box begins.
                if (box_) state_.y += job_.ruleOffset + job_.verticalGap;
                state_.line = 1;
                if (headerRow_ >= 0) {
                    const bool ruleFollows =
                        index < rows_.size() && table_.IsRuleRowAt(rows_[index], band.columns.front(), band.columns.back());
                    PrintHeaderRow(band, ruleFollows);
                }
                pageTop = false;
            }
            if (rows_.empty()) break;
            int fit = RowsThatFit(index);
            if (fit == 0) {
                if (!state_.pageHasContent || startedOver) {
                    // A row taller than the page: on a page of its own,
                    // clipped to it.
                    fit = 1;
                } else {
                    startedOver = true;
                    EndPrintPage(true);
                    pageTop = true;
                    continue;
                }
            }
            startedOver = false;
            // The rows from index up to here go on this page. An error ends the loop early, with
            // index at the first row not printed.
            const size_t pageEnd = index + static_cast<size_t>(fit);
            for (; index < pageEnd && !ErrorPending(); ++index) {
                const int row = rows_[index];
                const int height = RowHeight(row);
                const bool firstOnPage = !state_.pageHasContent;
                // The margin on both sides leaves rules that reach the box's edges uncut, while
                // long text is cut there. The clip covers the page's height and not just the row,
                // as graph lines run into the neighbouring rows.
                job_.ClipTo(state_.pageLeft - boxMargin_, state_.pageTop, state_.pageRight + boxMargin_, state_.pageBottom);
                PrintRow(row, band, height, false, firstOnPage, index + 1 == pageEnd);
                if (table_.IsRuleRowAt(row, band.columns.front(), band.columns.back())) {
                    const bool lastOnPage = index + 1 == pageEnd;
                    const bool lastOfTable = index + 1 == rows_.size();
                    // With a box, a rule in the first or last row of a page would fall beside the
                    // box's own line, so it is left out there; the row still takes up its height.
                    if (!box_ || !(firstOnPage || lastOnPage || lastOfTable)) DrawRule(band, state_.y, height);
                }
                job_.ResetClip();
                // A row taller than the space left moves the cursor to the page's bottom and no
                // further, so the box ends within the page.
                state_.y += std::min(height, state_.pageBottom - state_.y);
                state_.pageHasContent = true;
                ++state_.line;
                lastPrintedIndex_ = index;
            }
            if (index < rows_.size()) {
                EndPrintPage(true);
                pageTop = true;
            }
        }
        if (b + 1 < bands.size()) {
            // The next band 3 lines further down, or on a new page when its
            // rows do not fit below.
            const int contentTop = state_.contentTop;
            EndPrintPage(false);
            state_.contentTop = contentTop;
            state_.y = endDeviceY_ + 3 * lineHeight_;
            // An estimate at one line for each row, and two for the header row with its rule: 10
            // rows of 20 pixels with a header need 240. A band that turns out taller is split by
            // RowsThatFit.
            const int need = static_cast<int>(rows_.size()) * lineHeight_ + (headerRow_ >= 0 ? 2 * lineHeight_ : 0);
            // The page's content flag was cleared by the call above, so this one just starts the
            // new page and draws no second box.
            if (state_.y + need > state_.pageBottom) EndPrintPage(true);
            state_.line = 1;
        }
    }
    // With endJob the job is closed too, if it is a printer job. Otherwise the output is finished
    // on the page and the position is left in endY for the caller to continue from.
    if (endJob) {
        if (state_.pageHasContent) EndPrintPage(false);
        if (real_) {
            job_.EndJob();
            job_.printerOutput = 0;
        }
    } else if (state_.pageHasContent) {
        EndPrintPage(false);
    }
}

}  // namespace

// Needs an open job and does nothing without one. Four indexes of -1 print the whole table.
void Table::PrintTable(int firstColumn, int firstRow, int lastColumn, int lastRow, int endJob) {
    PrintManager& job = ThePrintManager();
    if (!job.InJob()) return;
    TablePrinter(*this, job).Run(firstColumn, firstRow, lastColumn, lastRow, endJob);
}

// Rests on the character width that Run left in the job. The lower bound of 1 and the scale limits
// that Run applies are not applied here, so the result may be 0 for a small scale.
int Table::ScaledCharWidth() const {
    const PrintManager& job = ThePrintManager();
    const double scale = job.printerOutput ? job.GetScale() : job.scaleFactor;
    return static_cast<int>(std::lround(scale * job.printCharWidth));
}

int Table::ScaledLineHeight() const {
    const PrintManager& job = ThePrintManager();
    const double scale = job.printerOutput ? job.GetScale() : job.scaleFactor;
    return static_cast<int>(std::lround(scale * job.printCharHeight));
}

void Table::Print(const char* printerText, int flags) {
    PrintManager& job = ThePrintManager();
    // The caller keeps control of the job here: the table is drawn without ending it, and
    // printerText is not used.
    if (job.InJob() && !job.printerOutput) {
        // Inside a page that another printer is filling (a spool's members).
        PrintTable(-1, -1, -1, -1, 0);
        return;
    }
    if (!printerText || !*printerText) {
        SetErrorWithChars(kErrorFileOpen, "", "");
        return;
    }
    // The block selected in the table's window, when the print range asks
    // for the selection.
    int block[4] = {-1, -1, -1, -1};
    int selection[6];
    if (job.printRange == 1 && GetSelection(selection) && selection[0] >= 0) {
        // The selection holds two corners in any order, column before row, so each pair is sorted.
        // Corners (4, 9) and (2, 3) give the block 2, 3, 4, 9. Without a selection the four values
        // stay -1, which prints the whole table.
        block[0] = std::min(selection[0], selection[2]);
        block[1] = std::min(selection[1], selection[3]);
        block[2] = std::max(selection[0], selection[2]);
        block[3] = std::max(selection[1], selection[3]);
    }
    // The job is named after the table, or after its title when it has no name.
    vstring title(GetNameText());
    if (title.IsEmpty()) title = GetTitle();
    if (!job.StartJob(printerText, (flags & 1) ? 1 : 0, title.c_str(), GetTableFont())) {
        SetErrorWithChars(kErrorFileOpen, "", printerText);
        return;
    }
    PrintTable(block[0], block[1], block[2], block[3], 1);
    // Run normally ends the job and clears printerOutput, and then this does nothing. It closes a
    // printer job that is still open after PrintTable.
    if (job.InJob() && job.printerOutput) {
        job.EndJob();
        job.printerOutput = 0;
    }
}
