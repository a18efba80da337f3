// Painting a table section on a canvas: backgrounds, the grid, cells from
// right to left so that overflowing text comes after the backgrounds it
// covers, text fitted with "...", deferred right-justified text, merged
// runs, lines, borders and rules, the selection and header states, graph
// cells, comment marks and tips, the current-cell mark and the drag
// outline.
#include <algorithm>
#include <string>

#include "output/table/table.h"
#include "ui/table/table_pane.h"
#include "ui/table/table_section.h"

namespace {
// Overflow scans stop after this many columns once they span this width.
constexpr int kScanColumns = 9;
// Both limits must be reached before a scan stops. With columns of 60 pixels it goes on to 42
// columns (2520 pixels), and with columns of 300 pixels it stops after 10, although 9 already span
// 2700.
constexpr int kScanPixels = 2500;
}  // namespace

// The state of one paint of one section.
class SectionPainter {
public:
    // Takes references from pointers of the section without testing them; Paint makes sure
    // beforehand that the table and the pane exist. The painter is meant for a single paint and
    // keeps nothing beyond it.
    SectionPainter(TTableWinSection& s, Canvas& canvas, const UiRect& clip)
        : s_(s), canvas_(canvas), clip_(clip), table_(*s.table_), metrics_(s.pane_->Metrics()) {}

    void Run();

private:
    // Use the returned pointer only until the next call of Cell or Empty, since looking at another
    // cell may reload the same view object. Code that checks a neighbour has to fetch its own cell
    // again afterwards.
    cell* Cell(int column, int row) {
        if (s_.IsHeader()) return static_cast<THeader&>(s_).GetDisplayCell(column, row);
        return s_.CellAt(column, row);
    }
    bool Empty(int column, int row) {
        cell* view = Cell(column, row);
        return !view || view->IsEmpty();
    }
    // Converts a column position to canvas pixels by adding the section's offset and taking off
    // the scroll position. Column c ends at X(c + 1) - 1, which is also where its grid line is
    // drawn.
    int X(int column) const { return s_.ColumnPos(column) + s_.leftOffset_ - s_.scrollX_; }
    int Y(int row) const { return s_.RowPos(row) + s_.topOffset_ - s_.scrollY_; }
    bool SelectFont(int fontIndex, int column, int tableRow);
    // Measures in the font selected last, so SelectFont must have run for the cell in question
    // before this, Fit or DrawText is used.
    int Width(const std::string& text) const { return metrics_.TextWidth(font_, text.c_str(), static_cast<int>(text.size())); }
    std::string Fit(const std::string& text, int room, int indent);
    void DrawText(const std::string& text, int left, int width, int room, int top, int height, int justification,
                  uint32_t flags, int indent, CanvasColour colour, int column);
    void PaintRow(int row);
    void PaintHeaderBackground(int column, int row, const UiRect& r);
    void PaintLines(uint32_t flags, const UiRect& r, bool borders);
    void PaintGraphCell(cell& view, const UiRect& r, int row);
    void DoubleRule(int left, int right, int top, int height);
    void CurrentCellMark();

    TTableWinSection& s_;
    Canvas& canvas_;
    UiRect clip_;
    Table& table_;
    const DeviceMetrics& metrics_;
    UiFont font_;
    // The font index currently set on the canvas, with -99 for none. Neighbouring cells mostly
    // share a font, and this avoids building and selecting it again for each cell.
    int fontIndex_ = -99;
    int averageWidth_ = 1;
    int firstColumn_ = 0, lastColumn_ = 0, firstRow_ = 0, lastRow_ = 0;
    CanvasColour pen_ = kSystemWindowTextColour;
    bool grid_ = false;
};

// Looks up the font only when the index differs from the last one. A column of -1 or a position
// outside the table falls back to the table's font, which PaintRow uses on purpose for the headers
// of stored tables.
bool SectionPainter::SelectFont(int fontIndex, int column, int tableRow) {
    if (fontIndex != fontIndex_ || fontIndex_ == -99) {
        const LogFont log = (column >= 0 && tableRow >= 0 && tableRow < table_.GetRowCount() &&
                             column < table_.GetColumnCount())
                                ? table_.GetCellLogFont(column, tableRow)
                                : table_.GetTableFont();
        font_ = s_.FontFor(log);
        canvas_.SetFont(font_);
        fontIndex_ = fontIndex;
        // The division is a whole-number one: a sample 17 pixels wide gives 3, and one 4 pixels
        // wide gives 0, which makes the function return false and the caller skip the text.
        averageWidth_ = metrics_.TextWidth(font_, "ij. i", 5) / 5;
    }
    // A font too small to show a character draws nothing.
    return averageWidth_ >= 1;
}

// Returns the text whole, shortened with dots, or empty when not even the dots fit. The room
// includes the indent, which is taken off first.
std::string SectionPainter::Fit(const std::string& text, int room, int indent) {
    const int limit = room - indent;
    if (limit <= 0) return std::string();
    // The estimate from the average width only shortens the search for long texts: 100 pixels at
    // an average of 3 start at 33 characters. The sample is made of narrow characters, so the
    // start tends to be too long rather than too short, and the loop then measures its way down.
    int n = std::min(static_cast<int>(text.size()), room / std::max(1, averageWidth_));
    while (n > 0 && Width(text.substr(0, static_cast<size_t>(n))) > limit) --n;
    if (n == static_cast<int>(text.size())) return text;
    // Cut: the dots move left until the whole fits with 4 pixels to spare.
    while (n > 0 && Width(text.substr(0, static_cast<size_t>(n)) + "...") > limit - 4) --n;
    if (n == 0 && Width("...") > limit - 4) return std::string();
    return text.substr(0, static_cast<size_t>(n)) + "...";
}

// Two widths matter here: width is the cell that the text is aligned in, and room is how far it
// may extend before it is cut. For a left-justified text beside empty cells, room is the larger
// one.
void SectionPainter::DrawText(const std::string& raw, int left, int width, int room, int top, int height,
                              int justification, uint32_t flags, int indent, CanvasColour colour, int column) {
    if (room < 2 || height < 2 || raw.empty()) return;
    const std::string text = Fit(raw, room, indent);
    if (text.empty()) return;
    const int textWidth = Width(text);
    const int textHeight = metrics_.TextHeight(font_);
    int y;
    // Without an alignment flag the text sits at the bottom, above the grid line and the
    // underline. In a row of 20 pixels with both, a text 13 high starts at 20 - 1 - 1 - 13 = 5.
    if (flags & kCellTopAligned) y = 0;
    else if (flags & kCellMiddleAligned) y = (height - textHeight) / 2;
    else y = height - (grid_ ? 1 : 0) - ((flags & kCellUnderline) ? 1 : 0) - textHeight;
    int x;
    // A centred text wider than its cell would start left of it. The maximum holds it at the
    // indent: a width of 50 and a text of 70 give -10, so the indent is used and the text runs
    // over to the right.
    if (justification == kCellJustifyCentre) x = left + std::max(indent, (width - textWidth) / 2);
    else if (justification == kCellJustifyRight) x = left + width - indent - textWidth;
    else x = left + indent;
    if (s_.kind_ == kTopHeaderSection) --x;
    if (column == 0 && indent == 0) ++x;
    const UiRect clip{0, top, 5000, top + std::max(height, textHeight)};
    // The clip limits the text to the height of the row but leaves it free sideways, so it can run
    // over empty neighbours. Its width has already been limited by Fit.
    canvas_.Text(x, top + y, text, colour, height < textHeight ? UiRect{0, top, 5000, top + height} : clip);
    if (flags & kCellUnderline) canvas_.Line(x, top + y + textHeight - 1, x + textWidth, top + y + textHeight - 1, colour, 1);
}

// The distances grow with the resolution. At 96 pixels per inch p is 112, so the first line lies 1
// pixel above the middle and the second 3 pixels below the first: in a row of 20 pixels at 0 they
// are at 9 and 12.
void SectionPainter::DoubleRule(int left, int right, int top, int height) {
    const int p = s_.pixelsPerInch_ + 16;
    const int y = top + height / 2 - p / 64;
    canvas_.Line(left, y, right, y, pen_, 1);
    canvas_.Line(left, y + p / 32, right, y + p / 32, pen_, 1);
}

void SectionPainter::PaintLines(uint32_t flags, const UiRect& r, bool borders) {
    if (flags & kCellDoubleRule) DoubleRule(r.left, r.right, r.top, r.Height());
    if (flags & kCellBottomLine) canvas_.Line(r.left, r.bottom - 1, r.right, r.bottom - 1, pen_, 1);
    if (!borders) return;
    // Left and bottom borders show in print only.
    if (flags & kCellRightBorder) canvas_.Line(r.right, r.bottom - 2, r.right, r.top - 2, pen_, 1);
    // The top border lies one pixel above the cell, on the last pixel line of the previous row. It
    // survives because rows are painted from top to bottom and that row is already finished.
    if (flags & kCellTopBorder) canvas_.Line(r.left, r.top - 1, r.right + 1, r.top - 1, pen_, 1);
}

// The state comes from the selection of the cell section, not from the header itself. Headers
// beside a selected block turn light, and dark once whole columns or rows are selected; the corner
// reacts only when both are. A first column below 0 means there is no selection.
void SectionPainter::PaintHeaderBackground(int column, int row, const UiRect& r) {
    TTableWinSection* cells = s_.Cells();
    const int* sel = cells->selection_;
    const bool wholeColumns = cells->WholeColumnsSelected();
    const bool wholeRows = cells->WholeRowsSelected();
    int state = 0;  // 0 face, 1 light, 2 dark
    if (sel[0] >= 0) {
        if (s_.kind_ == kTopHeaderSection && column >= sel[0] && column <= sel[2]) state = wholeColumns ? 2 : 1;
        if (s_.kind_ == kLeftHeaderSection && row >= sel[1] && row <= sel[3]) state = wholeRows ? 2 : 1;
        if (s_.kind_ == kCornerSection && wholeColumns && wholeRows) state = 2;
    }
    const CanvasColour fill = state == 2 ? kDarkSelectionColour : state == 1 ? kLightSelectionColour : kButtonFaceColour;
    canvas_.FillRect(UiRect{r.left, r.top, r.right, r.bottom}, fill);
    if (state) {
        canvas_.Line(r.left, r.top, r.right, r.top, pen_, 1);
        canvas_.Line(r.right - 1, r.top, r.right - 1, r.bottom, pen_, 1);
        canvas_.Line(r.left, r.bottom - 1, r.right, r.bottom - 1, pen_, 1);
    }
    else {
        // A raised button.
        canvas_.FrameRect(UiRect{r.left - 1, r.top - 1, r.right, r.bottom}, kShadowColour, 1);
        canvas_.Line(r.left, r.top, r.left, r.bottom - 1, kSystemWindowColour, 1);
        canvas_.Line(r.left, r.top, r.right - 1, r.top, kSystemWindowColour, 1);
    }
    // A column of no width, or a row of no height below, still leaves a single line in its header,
    // so that it can be noticed.
    if (s_.kind_ == kTopHeaderSection && r.right - r.left <= 0) canvas_.Line(r.left, r.top, r.left, r.bottom, pen_, 1);
    if (s_.kind_ == kLeftHeaderSection && r.bottom - r.top < 1) canvas_.Line(r.left, r.top, r.right, r.top, pen_, 1);
}

// The payload bytes are horizontal positions within the cell and 255 means the item is absent.
// Byte 0 is the point, 1 and 2 the ends of a bar, 3 to 7 vertical marks, and 8 and 9 the points of
// the rows above and below.
void SectionPainter::PaintGraphCell(cell& view, const UiRect& r, int row) {
    const uint8_t* p = view.Record().payload;
    const int width = r.Width();
    // Scales a position to the cell's width: 126 in a cell 100 pixels wide gives 12600 / 253 = 49.
    // Each use must first rule out 255, which would land outside the cell.
    auto at = [&](int byte) { return r.left + p[byte] * width / 253; };
    const int height = r.Height();
    for (int m = 3; m <= 7; ++m) {
        if (p[m] == 255) continue;
        // Marks 6 and 7 are shortened by a third of the height at both ends, while 3 to 5 run
        // through the whole cell and join up from row to row.
        const int inset = m >= 6 ? height / 3 : 0;
        canvas_.Line(at(m), r.top + inset, at(m), r.bottom - inset, pen_, 1);
    }
    if (p[0] == 255) {
        if (p[1] != 255 && p[2] != 255) {
            // The two ends may come in either order, so they are sorted before the rectangle is
            // built. The bar is drawn only in cells without a point.
            const int a = std::min(at(1), at(2)), b = std::max(at(1), at(2));
            canvas_.FillRect(UiRect{a, r.top + height / 5, b + 1, r.bottom - height / 5}, kMarkColour);
        }
        return;
    }
    const int middle = r.top + (height + 1) / 2;
    canvas_.FillCircle(at(0), middle, 3, kMarkColour);
    // The connecting line is drawn from both sides. The part that reaches down into the next row
    // is covered by that row's background, and that row then draws it again through its own byte
    // 8.
    if (p[8] != 255) {
        const int previousMiddle = s_.RowPos(row - 1) - s_.scrollY_ + (height + 1) / 2;
        canvas_.Line(at(8), previousMiddle, at(0), middle, pen_, 1);
    }
    if (p[9] != 255) {
        const int nextMiddle = s_.RowPos(row + 1) - s_.scrollY_ + (height + 1) / 2;
        canvas_.Line(at(0), middle, at(9), nextMiddle, pen_, 1);
    }
}

// Goes through the row from right to left with two pieces of running state. The variable room adds
// up the empty cells to the right that a text may use, and deferred holds a right-justified text
// waiting for the empty cells on its left to get their backgrounds. Each content cell resets room,
// so overflow stops at the next filled cell.
void SectionPainter::PaintRow(int row) {
    const bool header = s_.IsHeader();
    const int tableRow = s_.DisplayRowToTableRow(row);
    const bool inTable = tableRow >= 0 && tableRow < table_.GetRowCount();
    const int style = inTable ? table_.GetRowStyle(tableRow) : 0;
    const int top = Y(row);
    const int height = Y(row + 1) - top;
    const int columns = s_.kind_ == kLeftHeaderSection || s_.kind_ == kCornerSection ? 1 : table_.GetColumnCount();
    const bool stored = s_.pane_->IsStoredTableWithHeaders();
    const bool labelTable = ClassifySheet(table_) == SheetKind::kLabel;
    const bool spanning = (style & (kRowSpanning | kRowSpanningLeft)) && !(header && stored);
    TTableWinSection* cells = s_.Cells();
    const int* sel = cells->selection_;
    TEditField* bar = s_.pane_->EditBar();

    // The room to the right of the view, and the column the row starts at.
    int room = 0;
    {
        // Empty cells beyond the right edge of the view count as room too. Without them a text
        // would be cut with dots or shown whole depending on how far the view is scrolled.
        int c = lastColumn_ + 1, passed = 0, pixels = 0;
        while (c < columns && Empty(c, row) && !(passed > kScanColumns && pixels >= kScanPixels)) {
            const int w = s_.ColumnPos(c + 1) - s_.ColumnPos(c);
            room += w;
            pixels += w;
            ++passed;
            ++c;
        }
    }
    int start = firstColumn_;
    {
        // A text left of the view may overflow into it, so painting has to begin at the nearest
        // filled cell on that side. With the view starting at column 5, columns 3 and 4 empty and
        // a text in 2, the row starts at 2; if all are empty it starts at 0.
        int c = firstColumn_ - 1, passed = 0, pixels = 0;
        while (c >= 0 && Empty(c, row) && !(passed > kScanColumns && pixels >= kScanPixels)) {
            pixels += s_.ColumnPos(c + 1) - s_.ColumnPos(c);
            ++passed;
            --c;
        }
        start = c >= 0 && !Empty(c, row) ? c : c + 1;
        start = std::min(start, firstColumn_);
    }
    if (style & kRowPaintFromStart) start = 0;

    // Spanning applies only from the first data column on, so that row labels keep their own
    // cells. A table without header columns whose column 1 holds something is treated as having
    // column 0 for labels.
    int firstData = table_.GetHeaderColumnCount();
    if (firstData == 0 && !Empty(1, row)) firstData = 1;
    bool spanDrawn = false;
    // A right-justified text waiting for the leftmost empty cell before it.
    bool deferred = false;
    int deferredColumn = -1;

    for (int column = lastColumn_; column >= start; --column) {
        cell* view = Cell(column, row);
        uint32_t flags = view ? view->GetFlags() : 0;
        // The other cells of a merged run are skipped here, because the cell that carries the
        // content paints the rectangle for the whole run.
        if ((flags & (kCellMergeLeft | kCellMergeRight)) && !(flags & kCellMergeContent)) continue;
        // The cell's (or run's) rectangle.
        int runFirst = column, runLast = column;
        if (!header && (flags & kCellMergeContent)) {
            s_.MergedRunAt(column, row, &runFirst, &runLast);
            // The table's cell views are flyweights: looking at the run's
            // other cells reloaded the view.
            view = Cell(column, row);
        }
        int width = s_.ColumnPos(runLast + 1) - s_.ColumnPos(runFirst);
        if (header && stored && s_.kind_ != kTopHeaderSection) width = 6 * s_.charWidth_ + 1;
        UiRect r{X(runFirst) - 1, top, X(runFirst) - 1 + width, top + height};
        const bool empty = !view || view->IsEmpty();
        const bool headerRow = tableRow < table_.GetHeaderRowCount();
        // Overflow is switched off for the table's header rows, and below for cells that do not
        // allow it, by dropping the collected room. The cell's own width is added only afterwards,
        // so it always keeps that.
        if (headerRow && !header) room = 0;
        if (!header && inTable && column < table_.GetColumnCount() && !table_.AllowsOverflow(column, tableRow)) room = 0;
        // An empty cell leaves the sum standing for its left neighbour. Two empty cells of 60
        // pixels to the right of one of 50 give it a room of 170.
        room += width;
        const int indentPoints = view ? view->GetIndent() : (header ? -1 : 2);
        // A negative indent means half a character. Others are points turned into pixels: the
        // default of 2 points is 2 * 96 / 72 = 2 pixels at 96 per inch.
        const int indent = indentPoints < 0 ? s_.charWidth_ / 2 : indentPoints * s_.pixelsPerInch_ / 72;
        const bool current = !header && bar && column == cells->currentColumn_ && row == cells->currentRow_;

        // Background.
        if (header) {
            PaintHeaderBackground(column, row, r);
        }
        else {
            // While an edit bar exists, the current cell keeps its normal background inside the
            // selected block, which sets it apart from the other selected cells.
            const bool selected = s_.selectionShown_ && !current && sel[0] >= 0 && column >= sel[0] &&
                                  column <= sel[2] && row >= sel[1] && row <= sel[3];
            CanvasColour back = inTable && column < table_.GetColumnCount() ? table_.GetCellBackColour(column, tableRow)
                                                                            : table_.GetDefaultBackColour();
            if (selected) back = SelectedColour(back);
            // Run has drawn the grid before the rows, so the fill leaves out the left and bottom
            // pixel lines of the cell, where the grid lies. Without a grid there is nothing to
            // spare and the fill also covers the joint with the left neighbour.
            if (grid_) canvas_.FillRect(UiRect{r.left + 1, r.top, r.right, r.bottom - 1}, back);
            else canvas_.FillRect(UiRect{r.left - 1, r.top, r.right, r.bottom}, back);
        }

        CanvasColour colour = header ? kSystemWindowTextColour : kSystemWindowTextColour;
        if (header) {
            // These conditions must match those for the dark state in PaintHeaderBackground, or
            // the text colour would no longer suit the fill behind it.
            const bool dark = sel[0] >= 0 && ((s_.kind_ == kTopHeaderSection && column >= sel[0] && column <= sel[2] &&
                                               cells->WholeColumnsSelected()) ||
                                              (s_.kind_ == kLeftHeaderSection && row >= sel[1] && row <= sel[3] &&
                                               cells->WholeRowsSelected()));
            colour = dark ? kDarkHeaderTextColour : kSystemWindowTextColour;
        }
        else if (inTable && column < table_.GetColumnCount()) {
            colour = table_.GetCellTextColour(column, tableRow);
        }

        // Spanning rows draw their text once across the row.
        if (!header && (spanning || labelTable) && column >= firstData) {
            if (!empty) {
                const std::string text = view->GetText(0, "NA").c_str();
                if (SelectFont(view->GetFont(), column, tableRow)) {
                    const int tableRight = X(table_.GetColumnCount()) - 1;
                    // The text is given the space up to the table's right edge, or further if it
                    // is longer than that, but not beyond the window. Centring therefore happens
                    // within the visible part of the table, and never in less than the cell's own
                    // width.
                    const int end = std::min(std::max(r.left + Width(text) + 2 * indent + 1, tableRight), s_.clientWidth_);
                    const int span = std::max(width, end - r.left);
                    const int just = (style & kRowSpanningLeft) ? kCellJustifyLeft : kCellJustifyCentre;
                    DrawText(text, r.left, span, span, top, height, just, flags, indent, colour, column);
                }
                spanDrawn = true;
            }
            room = 0;
            // Lines, borders and comment marks further down are skipped for these cells; the row's
            // own rules are still drawn after the loop.
            continue;
        }
        (void)spanDrawn;

        if (view && view->GetKind() == kCellGraph) {
            PaintGraphCell(*view, r, row);
            room = 0;
        }
        else if (!empty) {
            const std::string text = view->GetText(0, "NA").c_str();
            const int just = view->GetJustification();
            // A right-justified text with an empty left neighbour is drawn
            // when that neighbour is painted, after its background.
            bool defer = false;
            // A text waits only if its left neighbour lets text in, is empty, holds no graph and
            // neither cell is part of a merged run. Drawn at once, the overflowing part would be
            // wiped out when the neighbour's background is painted.
            if (!header && just == kCellJustifyRight && column > 0 && inTable &&
                table_.AllowsOverflow(column - 1, tableRow)) {
                cell* left = Cell(column - 1, row);
                const uint32_t leftFlags = left ? left->GetFlags() : 0;
                defer = (!left || left->IsEmpty()) && !(leftFlags & kCellMergeMask) &&
                        !(left && left->GetKind() == kCellGraph) && !(flags & kCellMergeMask);
            }
            // The neighbour was just looked at, which may have reloaded the shared view, so this
            // cell is fetched again before its font and text are used.
            view = Cell(column, row);
            if (defer) {
                deferred = true;
                deferredColumn = column;
            }
            else if (SelectFont(view->GetFont(), header && stored ? -1 : column, tableRow)) {
                // A right-justified text that was not deferred may not use the empty cells to its
                // right, since it grows to the left. It is cut to its own cell.
                const int ownRoom = just == kCellJustifyRight ? width : room;
                DrawText(text, r.left + 1, width, ownRoom, top, height, just, flags, indent, colour, column);
            }
            room = 0;
        }
        else if (deferred && deferredColumn > column) {
            // The leftmost empty cell before a deferred text draws it.
            const bool leftmost = column == 0 || !Empty(column - 1, row) || column == start;
            if (leftmost) {
                cell* target = Cell(deferredColumn, row);
                // The room a text to the left may overflow into: what the
                // right-justified text leaves of these empty cells, less a
                // character between the two.
                int left = 0;
                if (target && SelectFont(target->GetFont(), deferredColumn, tableRow)) {
                    const int right = X(deferredColumn + 1) - 1;
                    const int span = right - r.left;
                    const int targetIndentPoints = target->GetIndent();
                    const int targetIndent = targetIndentPoints * s_.pixelsPerInch_ / 72;
                    const CanvasColour targetColour = table_.GetCellTextColour(deferredColumn, tableRow);
                    const std::string targetText = target->GetText(0, "NA").c_str();
                    DrawText(targetText, r.left + 1, span - 1, span, top, height, kCellJustifyRight,
                             target->GetFlags(), targetIndent + 1, targetColour, deferredColumn);
                    // What remains for a text further left. With the empty cells starting at 10,
                    // the right edge at 210, a text of 80, an indent of 2 and characters 7 wide,
                    // this is 210 - 80 - 2 - 2 - 7 - 10 = 109. A negative result becomes 0 below.
                    left = right - Width(targetText) - targetIndent - 2 - s_.charWidth_ - r.left;
                }
                deferred = false;
                deferredColumn = -1;
                room = std::max(0, left);
            }
        }

        // Lines, comment marks and borders.
        uint32_t lineFlags = flags;
        if (!header && runLast != runFirst) {
            // A merged run takes its border flags from its last cell, where its right edge lies,
            // and the other line flags from the cell with the content.
            cell* last = Cell(runLast, row);
            lineFlags = (flags & ~kCellBorderMask) | ((last ? last->GetFlags() : 0) & kCellBorderMask);
        }
        PaintLines(lineFlags, r, !header);
        // Cell may have been called for the end of the run or for a neighbour since the view was
        // last fetched, so it is loaded again before its comment is read.
        if (!header) view = Cell(column, row);
        if (!header && table_.ShowsComments() && table_.GetCommentMarks() && view && view->Record().HasComment()) {
            const int x = r.right, t = r.top;
            canvas_.FillTriangle({x - 1, t - 1}, {x - 1, t + 3}, {x - 4, t - 1}, kCommentMarkColour);
        }
    }
    if (!header) {
        const int right = X(table_.GetColumnCount()) - 1;
        // Row rules come after all cells; drawn earlier, they would be covered by the cell
        // backgrounds.
        if (style & kRowRule) DoubleRule(s_.leftOffset_ / 2, right, top, height);
        if (style & kRowLineUnder) canvas_.Line(s_.leftOffset_ / 2, top + height - 1, right, top + height - 1, pen_, 1);
    }
}

// Draws a frame while a cell is edited in place, and otherwise a small square when the current
// cell is a corner of a selected block. A single selected cell gets neither.
void SectionPainter::CurrentCellMark() {
    TTableWinSection& cells = s_;
    const int column = cells.currentColumn_, row = cells.currentRow_;
    if (column < 0 || row < 0) return;
    TEditField* editor = s_.pane_->InCellEditor();
    if (editor) {
        if (column >= cells.displayColumns_ || row >= cells.displayRows_) return;
        UiRect r = cells.CellRect(column, row);
        // A visible editor may have a different size from its cell, so the frame follows the
        // editor and not the cell.
        if (editor->IsVisible()) r = editor->Rect();
        canvas_.FrameRect(UiRect{r.left - 2, r.top, r.right + 1, r.bottom + 1}, kSystemWindowTextColour, 2);
        return;
    }
    const int* sel = cells.selection_;
    if (sel[0] < 0 || (sel[0] == sel[2] && sel[1] == sel[3])) return;
    const bool left = column == sel[0], topEdge = row == sel[1];
    const bool right = column == sel[2], bottom = row == sel[3];
    if (!((left || right) && (topEdge || bottom))) return;
    const UiRect r = cells.CellRect(column, row);
    // The corner of the current cell that points into the block.
    const int x = left ? r.right - 1 : r.left;
    const int y = topEdge ? r.bottom - 1 : r.top;
    const int dx = left ? -3 : 0, dy = topEdge ? -3 : 0;
    canvas_.FillRect(UiRect{x + dx, y + dy, x + dx + 3, y + dy + 3}, kSystemWindowTextColour);
    canvas_.Line(x + dx - 1 * (left ? 1 : -1), y + dy, x + dx - 1 * (left ? 1 : -1), y + dy + 3, kSystemWindowColour, 1);
    canvas_.Line(x + dx, y + dy - 1 * (topEdge ? 1 : -1), x + dx + 3, y + dy - 1 * (topEdge ? 1 : -1),
                 kSystemWindowColour, 1);
}

// Paints from back to front: the area outside the table, the grid, the rows, the spare header
// buttons, and last the current-cell mark and the drag outline. PaintRow depends on the visible
// range, the pen and the grid flag set here.
void SectionPainter::Run() {
    // The paint starts without cells remembered from before, so that changed contents are read
    // afresh.
    s_.ForgetCellCache();
    grid_ = table_.GetGridLines() != 0;
    s_.VisibleRows(clip_, &firstRow_, &lastRow_);
    s_.VisibleColumns(clip_, &firstColumn_, &lastColumn_);
    const int kind = table_.GetKindCode();
    if (!s_.IsHeader() && (kind == kTableKindDense || kind == kTableKindStored)) {
        // A merged run that is only partly visible must be painted from the cell that holds its
        // content, which may lie outside the view. With columns 4 to 8 visible and a run over 2 to
        // 5, the first column becomes 2.
        for (int r = firstRow_; r <= lastRow_; ++r) {
            int first, last;
            s_.MergedRunAt(firstColumn_, r, &first, &last);
            firstColumn_ = std::min(firstColumn_, first);
            s_.MergedRunAt(lastColumn_, r, &first, &last);
            lastColumn_ = std::max(lastColumn_, last);
        }
    }
    pen_ = s_.IsHeader() ? kSystemWindowTextColour : table_.GetDefaultTextColour();
    fontIndex_ = -99;
    const CanvasColour outside = s_.IsHeader() ? kButtonFaceColour : table_.GetDefaultBackColour();
    // Outside the table: right of its columns and below its rows.
    const int tableColumns = s_.kind_ == kLeftHeaderSection || s_.kind_ == kCornerSection ? 1 : s_.displayColumns_;
    const int tableRows = s_.kind_ == kTopHeaderSection || s_.kind_ == kCornerSection ? 1 : s_.displayRows_;
    const int rightEdge = X(tableColumns) - 1;
    const int bottomEdge = Y(tableRows);
    if (rightEdge < clip_.right) canvas_.FillRect(UiRect{std::max(rightEdge, clip_.left), clip_.top, clip_.right, clip_.bottom}, outside);
    if (bottomEdge < clip_.bottom)
        canvas_.FillRect(UiRect{clip_.left, std::max(bottomEdge, clip_.top), std::min(rightEdge, clip_.right), clip_.bottom}, outside);
    if (s_.topOffset_ > 0) canvas_.FillRect(UiRect{clip_.left, 0, clip_.right, s_.topOffset_}, outside);
    if (s_.leftOffset_ > 0) canvas_.FillRect(UiRect{0, clip_.top, s_.leftOffset_, clip_.bottom}, outside);
    if (grid_) {
        int y = Y(firstRow_ + 1) - 1;
        for (int r = firstRow_ + 1; y < clip_.bottom; ++r) {
            canvas_.Line(clip_.left, y, clip_.right, y, kGridColour, 1);
            const int next = Y(r + 1) - 1;
            // Past the last row the positions stop growing, so the lines go on at the normal line
            // height. The minimum of 1 guarantees that the loop ends even if that height is 0; the
            // vertical lines below work the same way.
            y = next > y ? next : y + std::max(1, s_.lineHeight_);
        }
        int x = X(firstColumn_ + 1) - 1;
        for (int c = firstColumn_ + 1; x < clip_.right; ++c) {
            canvas_.Line(x, clip_.top, x, clip_.bottom, kGridColour, 1);
            const int next = X(c + 1) - 1;
            x = next > x ? next : x + std::max(1, 12 * s_.charWidth_);
        }
    }
    const bool cellSection = s_.kind_ == kCellSection;
    const TTableWinSection* cells = s_.Cells();
    for (int r = firstRow_; r <= lastRow_ && r < tableRows; ++r) {
        PaintRow(r);
        // The frame of the current cell reaches below its bottom edge and is partly covered when
        // the next row is painted, so it is drawn again right after that row. The call near the
        // end also covers the case where that next row is not painted.
        if (cellSection && r == cells->currentRow_ + 1) CurrentCellMark();
    }
    // Header buttons past the last column or row.
    if (s_.kind_ == kTopHeaderSection) {
        // Blank buttons 12 characters wide continue the header up to the edge of the clip. The
        // step is at least 1, so the loop also ends with a character width of 0.
        for (int x = rightEdge; x < clip_.right; x += std::max(1, 12 * s_.charWidth_)) {
            const UiRect r{x, 0, x + 12 * s_.charWidth_, s_.clientHeight_};
            canvas_.FillRect(r, kButtonFaceColour);
            canvas_.FrameRect(UiRect{r.left - 1, r.top - 1, r.right, r.bottom}, kShadowColour, 1);
        }
    }
    if (s_.kind_ == kLeftHeaderSection) {
        const int width = s_.ColumnPos(1);
        for (int y = bottomEdge; y < clip_.bottom; y += std::max(1, s_.lineHeight_)) {
            const UiRect r{0, y, width, y + s_.lineHeight_};
            canvas_.FillRect(r, kButtonFaceColour);
            canvas_.FrameRect(UiRect{r.left - 1, r.top - 1, r.right, r.bottom}, kShadowColour, 1);
        }
    }
    if (cellSection) {
        CurrentCellMark();
        // The outline is drawn last because it is combined with the pixels beneath it by exclusive
        // or, and a later fill would destroy it. A right edge left of the left one means there is
        // no outline.
        if (s_.BlockDragging() && s_.dragOutline_.right >= s_.dragOutline_.left)
            canvas_.XorFrame(s_.dragOutline_, CanvasRgb(255, 0, 0), 2);
    }
    s_.invalidated_.clear();
}

void TTableWinSection::Paint(Canvas& canvas, const UiRect& clip) {
    // The painter takes references to both objects when it is built, so a section that is not
    // attached yet must return here.
    if (!table_ || !pane_) return;
    SectionPainter painter(*this, canvas, clip);
    painter.Run();
}

// Shows the comment of a cell beside it. Without a canvas it only records the place of the tip and
// invalidates it; the drawing is done by a call that passes a canvas. The tip fields remember what
// is showing, so that it can be erased later.
void TTableWinSection::ShowCommentTip(Canvas* canvas, int column, int row, bool eraseOld, bool show) {
    // Only a move to another cell erases the old tip; for the same cell it stays and does not
    // flicker. The column is set to -1 afterwards so that the area is not invalidated twice.
    if (eraseOld && (column != tipColumn_ || row != tipRow_) && tipColumn_ >= 0) {
        Invalidate(tipRect_);
        tipColumn_ = tipRow_ = -1;
        tipRect_ = UiRect{0, 0, -1, -1};
    }
    if (!show || column < 0 || row < 0) return;
    cell* view = CellAt(column, row);
    if (!view) return;
    const uint32_t flags = view->GetFlags();
    if ((flags & (kCellMergeLeft | kCellMergeRight)) && !(flags & kCellMergeContent)) return;
    if (!view->Record().HasComment()) return;
    const std::string comment = view->Record().GetComment();
    std::vector<std::string> lines;
    // Splits at each carriage return and line feed pair. "a\r\nb" gives two lines, a pair at the
    // very end adds an empty one, and an empty comment still gives one line.
    for (size_t from = 0;;) {
        const size_t at = comment.find("\r\n", from);
        lines.push_back(comment.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 2;
    }
    FontDescription tipDescription;
    tipDescription.height = 8;
    const UiFont tipFont = pane_->Metrics().MakeFont(tipDescription);
    const int h = pane_->Metrics().TextHeight(tipFont);
    int W = 0;
    for (const std::string& line : lines)
        W = std::max(W, pane_->Metrics().TextWidth(tipFont, line.c_str(), static_cast<int>(line.size())));
    const int n = static_cast<int>(lines.size());
    const UiRect cellRect = CellRect(column, row);
    const int x = cellRect.right - 1, y = cellRect.top;
    UiRect box;
    int textY;
    // In the first visible row a tip placed upwards would leave the section at the top, so there
    // it opens downwards from the cell.
    const bool downwards = row == FirstVisibleRow();
    if (downwards) {
        // The box is 4 pixels higher than its lines: three lines of 13 pixels give 43. Its width
        // is the longest line plus 5 pixels, and the text starts 2 pixels inside the left edge.
        box = UiRect{x + 9, y + 3, x + 14 + W, y + 7 + n * h};
        textY = y + 4;
    }
    else {
        box = UiRect{x + 9, y - 9, x + 14 + W, y - 5 + n * h};
        textY = y - 8;
    }
    tipColumn_ = column;
    tipRow_ = row;
    // Takes in the arrow and a pixel of margin as well as the box, since this rectangle is what
    // gets invalidated to remove the tip. Anything drawn outside it would be left behind.
    tipRect_ = UiRect{x - 1, std::min(y - 9, box.top), box.right + 1, box.bottom + 1};
    if (!canvas) {
        Invalidate(tipRect_);
        return;
    }
    if (downwards) {
        canvas->FillTriangle({x - 1, y + 3}, {x + 3, y}, {x + 3, y + 6}, kSystemWindowTextColour);
        canvas->Line(x, y + 3, x + 9, y + 3, kSystemWindowTextColour, 1);
    }
    else {
        canvas->FillTriangle({x, y}, {x + 5, y - 2}, {x + 2, y - 5}, kSystemWindowTextColour);
        canvas->Line(x, y, x + 9, y - 9, kSystemWindowTextColour, 1);
    }
    canvas->FillRect(box, kTipColour);
    canvas->FrameRect(box, kSystemWindowTextColour, 1);
    canvas->SetFont(tipFont);
    for (int i = 0; i < n; ++i) canvas->Text(x + 11, textY + i * h, lines[static_cast<size_t>(i)], kSystemWindowTextColour, box);
}
