// The HTML filter: a document with a style sheet of cell classes and one
// table whose cells name their classes, spans and fonts.
#include "output/filters/html_filter.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/objects/text_object.h"
#include "core/text/vstring.h"
#include "output/filters/filter_cells.h"
#include "output/filters/spool.h"
#include "output/table/table.h"
#include "output/table/table_measure_access.h"

namespace {

// Unicode of the Windows-1252 bytes 0x80-0x9F; the five unassigned bytes
// keep their value.
constexpr unsigned short kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The format must hold exactly one conversion taking a long long, such as %lld. snprintf returns
// the length the text would need, not what fitted, so the result has to stay under 96 characters
// or Write would be given more than the buffer holds.
void WriteFormat(Spool& spool, const char* format, long long value) {
    char buffer[96];
    const int n = std::snprintf(buffer, sizeof buffer, format, value);
    spool.Write(buffer, n);
}

// The fourth character of the prefix picks the property: "td.bgcolor" has 'b' there and sets the
// background, "td.ftcolor" has 'f' and sets the text colour. Red is the low byte of a Colour, so
// 0x00C08040 is written as #4080c0.
void WriteHexColour(Spool& spool, const char* prefix, int k, Colour colour) {
    char buffer[96];
    const int n = std::snprintf(buffer, sizeof buffer, "%s%d {%s:#%02x%02x%02x}\n", prefix, k,
                                prefix[3] == 'b' ? "background-color" : "color", colour & 0xFF, (colour >> 8) & 0xFF,
                                (colour >> 16) & 0xFF);
    spool.Write(buffer, n);
}

// Outside the table no row counts as a rule. A double rule is looked for in the block's first
// column alone, which then speaks for the whole row.
bool IsRuleRowForHtml(Table& table, int row, int firstColumn) {
    if (row < 0 || row >= table.GetRowCount()) return false;
    return (table.GetRowStyle(row) & kRowRule) || (table.GetCellFlags(firstColumn, row) & kCellDoubleRule);
}

}  // namespace

void EscapeHtmlText(Spool& spool, const char* text, int n, bool leading, bool trailing) {
    // Index where the run of trailing blanks starts: "ab" followed by three blanks gives 2. It
    // stays n when trailing blanks are not asked for.
    int trailStart = n;
    if (trailing)
        while (trailStart > 0 && text[trailStart - 1] == ' ') --trailStart;
    std::string out;
    out.reserve(static_cast<size_t>(n) + 16);
    bool written = false;
    for (int i = 0; i < n; ++i) {
        // The cast matters where char is signed: a byte such as 0x80 would otherwise be negative
        // and miss the test below. With it, 0x80 is looked up as 0x20AC and comes out as
        // "&#8364;".
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c > 127) {
            const unsigned code = c < 0xA0 ? kHighControls[c - 0x80] : c;
            out += "&#" + std::to_string(code) + ";";
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == ' ' && ((leading && !written) || (trailing && i >= trailStart))) {
            out += "&nbsp;";
            // Skips the setting of written, so the whole leading run is converted and not just its
            // first blank. Blanks between words stay ordinary ones.
            continue;
        } else {
            out.push_back(static_cast<char>(c));
        }
        written = true;
    }
    spool.Write(out.data(), static_cast<int>(out.size()));
}

int htmlFilter::GetClipboardFormat() {
    // Zero means not registered yet; the number is asked for once and kept for the filter's life.
    if (!format_) format_ = RegisterClipboardFormatName("HTML Format");
    return format_;
}

void htmlFilter::WriteHeader(Spool& spool) {
    spool.WriteChars("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
    spool.WriteChars("<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n");
    // The head is left open here because WriteTable still has to put its style sheet inside it;
    // WriteTable then closes the head and opens the body that WriteTrailer ends.
    spool.WriteChars("<title></title>\n");
}

void htmlFilter::WriteTrailer(Spool& spool) {
    spool.WriteChars("</body>\n</html>\n");
    if (spool.IsInMemory()) spool.PutChar('\0');
}

int htmlFilter::WriteLine(Spool& spool, const vstring& line) {
    EscapeHtmlText(spool, line.c_str(), line.Length(), false, false);
    spool.WriteChars("\r\n");
    return 1;
}

int htmlFilter::WriteTextObject(Spool& spool, TextObject& text, double) {
    const int count = text.SetLineStarts();
    for (int i = 0; i < count; ++i) {
        vstring* line = text.ReadLineAt(i, true);
        if (!line) break;
        spool.WriteChars("<p>");
        EscapeHtmlText(spool, line->c_str(), line->Length(), false, false);
        // The break gives an empty line some content, since browsers collapse an empty paragraph
        // to no height.
        spool.WriteChars("<br></p>\r\n");
    }
    return 0;
}

int htmlFilter::WriteTable(Spool& spool, Table& table, const TableWriteRequest& request) {
    // The request's scale counts only when useScale is set; otherwise sizes are those of the
    // table.
    const double scale = request.useScale ? request.scale : 1.0;
    int columnCount = request.columnCount;
    // A spanning row in a table that is not stored widens the block to the displayed columns,
    // provided the block starts at column 0 or 1. With 6 displayed columns and firstColumn 1,
    // columns 1 to 5 are written. One such row is enough, hence the break.
    if (!table.IsStoredTable() && request.firstColumn <= 1 && columnCount >= 1) {
        for (int r = request.firstRow; r < request.firstRow + request.rowCount && r < table.GetRowCount(); ++r) {
            if (table.GetRowStyle(r) & kRowSpanning) {
                columnCount = table.GetDisplayColumnCount() - request.firstColumn;
                break;
            }
        }
    }
    const int firstColumn = request.firstColumn;
    // A block may reach past the table's last row or column, so cells are checked with this before
    // they are read; those outside are written as empty cells.
    auto inTable = [&](int column, int row) {
        return row >= 0 && row < table.GetRowCount() && column >= 0 && column < table.GetColumnCount();
    };

    spool.WriteChars("<style TYPE=\"text/css\">\n");
    spool.WriteChars("td.btop {border-top: 1px solid black}\ntd.bbot {border-bottom: 1px solid black}\n");
    spool.WriteChars("td.bleft {border-left: 1px solid black}\ntd.bright {border-right: 1px solid black}\n\n");
    spool.WriteChars("td.center {text-align:center}\ntd.left {text-align:left}\ntd.right {text-align:right}\n");
    spool.WriteChars("td.bottom {vertical-align:bottom}\n\n");
    spool.WriteChars("td.underline {text-decoration:underline}\ntd.strikeout {text-decoration:line-through}\n\n");
    // One class is written for each distinct indent. Zero gets none, which matches the cell loop,
    // where a cell without indent names no indent class.
    std::vector<int> indents;
    for (int r = request.firstRow; r < request.firstRow + request.rowCount && r < table.GetRowCount(); ++r)
        for (int c = firstColumn; c < firstColumn + columnCount && c < table.GetColumnCount(); ++c) {
            const int indent = table.GetCellIndent(c, r);
            if (indent == 0) continue;
            bool seen = false;
            for (int k : indents) seen = seen || k == indent;
            if (!seen) indents.push_back(indent);
        }
    for (int indent : indents) {
        char buffer[80];
        const int n = std::snprintf(buffer, sizeof buffer, "td.indent%d {text-indent:%d}\n", indent, indent);
        spool.Write(buffer, n);
    }
    spool.WriteChars("\n<! color table >\n");
    PtrTable<ColorComboEntry>* pairs = table.GetColourPairTable();
    if (table.GetColourTable()) {
        WriteHexColour(spool, "td.bgcolor", 0, table.GetDefaultBackColour());
        WriteHexColour(spool, "td.ftcolor", 0, table.GetDefaultTextColour());
        // Class 0 stands for the table's default colours, so pair k is read from entry k - 1.
        // Cells use the same numbering through GetColourPair.
        for (int k = 1; pairs && k <= pairs->Size(); ++k) {
            WriteHexColour(spool, "td.bgcolor", k, table.GetPairBackColour(k - 1));
            WriteHexColour(spool, "td.ftcolor", k, table.GetPairTextColour(k - 1));
        }
    } else {
        spool.WriteChars("td.bgcolor {background-color:#000000}\ntd.ftcolor {color:#000000}\n");
    }
    const LogFont defaultFont = table.GetTableFont();
    const int lineHeight = FontLineHeight(defaultFont.height);
    const int charWidth = TableAverageCharWidth();
    // Columns grow with a scale above 1 but do not shrink below it, while row heights and font
    // sizes follow the scale both ways.
    const double widthFactor = scale > 1.0 ? scale : 1.0;
    spool.WriteChars("\nhr.width100 {width: 100%}\nhr.black {color:#000000}\n</style>\n\n</head>\n<body>\n");
    spool.WriteChars("<table border=0 cellpadding=0 cellspacing=0>\n\n");
    for (int c = 0; c < columnCount; ++c) {
        const int column = firstColumn + c;
        // Columns past the table's end borrow the width of column 1. Widths are in tenths of a
        // character: width 100 with 7-pixel characters at scale 1.5 gives 105 pixels.
        const int width = column < table.GetColumnCount() ? table.GetColumnWidth(column) : table.GetColumnWidth(1);
        WriteFormat(spool, "<col span=\"1\" width=\"%lld\">\n",
                    static_cast<long long>(width * charWidth * widthFactor * 0.1));
    }
    const int extraHeight = static_cast<int>(scale * lineHeight);

    vstring text;
    FilterRowWalk walk(table, request.firstRow);
    // n counts visited rows and the walk supplies the real row number, which runs ahead of n when
    // rows are hidden. The walk moves in the loop header, so the continue below still advances it.
    for (int n = 0; n < request.rowCount; ++n, walk.Next()) {
        const int row = walk.Row();
        const bool rowInTable = row < table.GetRowCount();
        const int style = rowInTable ? table.GetRowStyle(row) : 0;
        // A rule row without text gets no table row of its own; the row before it draws the rule
        // under its cells. Columns outside the table count as empty here.
        if (rowInTable && IsRuleRowForHtml(table, row, firstColumn)) {
            bool allEmpty = true;
            for (int c = firstColumn; c < firstColumn + columnCount && allEmpty; ++c)
                allEmpty = !inTable(c, row) || table.IsCellEmpty(c, row, 1);
            if (allEmpty) continue;
        }
        const int height = rowInTable ? table.GetRowHeight(row) : 10;
        // Row heights are in tenths of a line: height 15 with a grid value of 1 and a 16-pixel
        // line gives 15 * 17 / 10, cut to 25 pixels.
        WriteFormat(spool, "<tr style=\"height:%lldpx\">\n",
                    static_cast<long long>(height) * (table.GetGridLines() + extraHeight) / 10);
        // The next visited row, to draw a rule that has no row of its own.
        FilterRowWalk ahead = walk;
        ahead.Next();
        // The block's last row gets -1, so it draws no rule for a row outside the block.
        const int nextRow = n + 1 < request.rowCount ? ahead.Row() : -1;
        for (int c = 0; c < columnCount; ++c) {
            const int column = firstColumn + c;
            const bool present = inTable(column, row);
            cell* view = present ? table.GetCell(column, row) : nullptr;
            const uint32_t flags = view ? view->GetFlags() : 0;
            // When the cell is not present the text still holds an earlier cell's content, so
            // given must be tested before text is used.
            const int given = present && FilterCellText(table, column, row, request, text);
            int span = 0;
            // Three cases set the span, the first match winning: a merged run, a spanning row,
            // then overflowing text. In a merged run the content cell counts the dependent cells
            // to its right: content in column 2 with dependents in 3 and 4 gives span 2.
            if ((flags & kCellMergeContent) && (flags & kCellMergeLeft)) {
                while (c + span + 1 < columnCount && inTable(column + span + 1, row) &&
                       (table.GetCellFlags(column + span + 1, row) & kCellMergeLeft) &&
                       !(table.GetCellFlags(column + span + 1, row) & kCellMergeContent))
                    ++span;
            } else if ((style & kRowSpanning) && column == 1) {
                // Column 1 takes all that remains of the block: with 5 columns from column 0, c is
                // 1 and the span 3, so the cell covers columns 1 to 4.
                span = columnCount - c - 1;
            } else if (given && text.Length() > 0 && view &&
                       !(view->GetJustification() & (kCellJustifyRight | kCellJustifyCentre)) &&
                       table.AllowsOverflow(column, row)) {
                const LogFont font = table.GetCellLogFont(column, row);
                const long long textWidth = TableTextWidth(font, text.c_str(), text.Length());
                long long taken = static_cast<long long>(table.GetColumnWidth(column)) * charWidth / 10;
                const Colour fill = table.GetCellBackColour(column, row);
                // Left-aligned text runs over empty neighbours of the same fill until it fits. A
                // text of 130 pixels in columns of 50 takes two more, since 50 and 100 are too
                // little and 150 is enough. Both widths are unscaled, so they compare directly.
                while (taken < textWidth && c + span + 1 < columnCount && inTable(column + span + 1, row) &&
                       table.IsCellEmpty(column + span + 1, row, 1) &&
                       table.GetCellBackColour(column + span + 1, row) == fill) {
                    ++span;
                    taken += static_cast<long long>(table.GetColumnWidth(column + span)) * charWidth / 10;
                }
            }
            const int justify = view ? view->GetJustification() : 0;
            // Right wins when both the right and centre bits are set.
            const bool right = (justify & kCellJustifyRight) != 0;
            std::string classes = "<td class=\"";
            classes += right ? "right " : (justify & kCellJustifyCentre) ? "center " : "left ";
            classes += (flags & kCellTopAligned) ? "top " : (flags & kCellMiddleAligned) ? "middle " : "bottom ";
            // Inside the block a top or left line is drawn by the neighbour's
            // bottom or right line; on the block's edge it has no neighbour.
            if ((flags & kCellTopBorder) && n == 0) classes += "btop ";
            if ((flags & kCellLeftBorder) && c == 0) classes += "bleft ";
            if (flags & kCellRightBorder) classes += "bright ";
            if (flags & (kCellBottomBorder | kCellBottomLine)) classes += "bbot ";
            const int pair = view ? view->GetColourPair() : 0;
            classes += "bgcolor" + std::to_string(pair) + " ftcolor" + std::to_string(pair) + " ";
            if (view && view->GetIndent()) classes += "indent" + std::to_string(view->GetIndent()) + " ";
            // A cell outside the table takes the table's font, so its row keeps a consistent text
            // size.
            const LogFont font = present ? table.GetCellLogFont(column, row) : defaultFont;
            if (font.strikeOut) classes += "strikeout ";
            if (font.underline || (flags & kCellUnderline)) classes += "underline ";
            classes += "\"";
            if (span) classes += " colspan=" + std::to_string(span + 1);
            const bool ruleCell = (style & kRowRule) || (flags & kCellDoubleRule);
            // A cell carrying a rule gets no font style.
            if (ruleCell) {
                classes += ">";
            } else {
                char size[32];
                // Scaled sizes are cut to whole points: 9 at scale 1.5 is written as 13.
                if (scale == 1.0) std::snprintf(size, sizeof size, "%.12g", static_cast<double>(font.height));
                else std::snprintf(size, sizeof size, "%d", static_cast<int>(font.height * scale));
                // The style attribute is in single quotes because the face name inside it is in
                // double quotes.
                classes += std::string(" style='font-size:") + size + "pt; font-family:\"" + font.faceName + "\";";
                if (font.weight == 700) classes += " font-weight:bold;";
                if (font.italic) classes += " font-style:italic;";
                classes += "'>";
            }
            spool.Write(classes.data(), static_cast<int>(classes.size()));
            // Browsers drop blanks at a cell's edges, so those on the aligned side are kept as
            // "&nbsp;": trailing ones for right-aligned text, leading ones otherwise. A cell
            // without text gets one so that it is not empty.
            if (given && text.Length() > 0) EscapeHtmlText(spool, text.c_str(), text.Length(), !right, right);
            else spool.WriteChars("&nbsp;");
            // Draws the rule belonging to the next visited row, which may have been left out as a
            // row of its own.
            if (nextRow >= 0 && nextRow < table.GetRowCount() &&
                ((table.GetRowStyle(nextRow) & kRowRule) ||
                 (inTable(column, nextRow) && (table.GetCellFlags(column, nextRow) & kCellDoubleRule))))
                spool.WriteChars("<hr class=\"width100 black\" size=\"2\">\n");
            if (style & kRowLineUnder) spool.WriteChars("<hr width=100% size=\"1\" color=\"black\">\n");
            spool.WriteChars("</td>\n");
            // Steps over the columns the colspan already covers; writing them too would push the
            // rest of the row to the right.
            c += span;
        }
        spool.WriteChars("</tr>\n");
    }
    spool.WriteChars("</table>\n");
    return 1;
}
