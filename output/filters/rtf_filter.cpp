// The RTF filter: tables as RTF table rows with their fonts, colours,
// borders, merges and overflowing labels; pictures as embedded PNG; lines
// and text objects as paragraphs.
#include "output/filters/rtf_filter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "output/filters/filter_cells.h"
#include "output/filters/spool.h"
#include "output/output_front_end_access.h"
#include "output/table/table.h"
#include "output/table/table_measure_access.h"

namespace {

constexpr const char* kCrLf = "\r\n";

// The word and its number must fit in 47 characters together, as n is the full length even when
// the buffer cuts the text.
void WriteInt(Spool& spool, const char* word, long long value) {
    char buffer[48];
    const int n = std::snprintf(buffer, sizeof buffer, "%s%lld", word, value);
    spool.Write(buffer, n);
}

// A Colour holds red in its low byte, so 0xFF0000 is written as blue 255. Graph pixels further
// down have the opposite order.
void WriteColour(Spool& spool, Colour colour) {
    char buffer[48];
    const int n = std::snprintf(buffer, sizeof buffer, "\\red%u\\green%u\\blue%u;", colour & 0xFF, (colour >> 8) & 0xFF,
                                (colour >> 16) & 0xFF);
    spool.Write(buffer, n);
}

// Tells WriteRow whether the row's height is to be split over two passes. Besides the row's own
// style, only the flag of column 0 is looked at.
bool IsRuleRow(Table& table, int row) {
    if (row >= table.GetRowCount()) return false;
    if (table.GetRowStyle(row) & kRowRule) return true;
    return (table.GetCellFlags(0, row) & kCellDoubleRule) != 0;
}

}  // namespace

// With blanks set, the text is cut into leading blanks, a middle and trailing blanks: "  a "
// becomes \~\~a\~. In a text of blanks only, the first scan takes them all and the last loop has
// nothing left, so none is written twice.
void WriteRtfText(Spool& spool, const char* text, int n, bool blanks) {
    int first = 0;
    int last = n;
    if (blanks) {
        while (first < n && static_cast<unsigned char>(text[first]) < '!') ++first;
        while (last > first && static_cast<unsigned char>(text[last - 1]) < '!') --last;
        for (int i = 0; i < first; ++i) spool.WriteChars("\\~");
    }
    std::string out;
    out.reserve(static_cast<size_t>(last - first) + 8);
    for (int i = first; i < last; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\' || c == '{' || c == '}') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c > 127) {
            static const char hex[] = "0123456789abcdef";
            // Two hex digits, high half first: byte 233 becomes \'e9.
            out += "\\'";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    spool.Write(out.data(), static_cast<int>(out.size()));
    if (blanks)
        for (int i = last; i < n; ++i) spool.WriteChars("\\~");
}

int RTFFilter::GetClipboardFormat() {
    // Registered on first use and kept. A result of 0 is not remembered, so the next call tries
    // again.
    if (!format_) format_ = RegisterClipboardFormatName("Rich Text Format");
    return format_;
}

// Opens the group that holds the whole document; WriteTrailer writes the brace that closes it.
void RTFFilter::WriteHeader(Spool& spool) {
    spool.WriteChars("{\\rtf1\\ansi\\deff0");
    spool.WriteChars(kCrLf);
}

void RTFFilter::WriteDocumentStart(Spool& spool) {
    WriteHeader(spool);
    const LogFont tableFont = TableDefaultFont();
    spool.WriteChars("{\\fonttbl{\\f1\\fnil ");
    WriteRtfText(spool, tableFont.faceName, static_cast<int>(std::strlen(tableFont.faceName)), false);
    spool.WriteChars("}{\\f2\\fnil ");
    WriteRtfText(spool, tableFont.faceName, static_cast<int>(std::strlen(tableFont.faceName)), false);
    // Number 6 is the Courier that WriteLine selects, and number 2 above is the font of
    // WriteTextObject.
    spool.WriteChars("}{\\f3\\fnil MS Sans Serif}{\\f6\\fnil Courier}}");
    spool.WriteChars(kCrLf);
    // The empty entry before the first semicolon is colour 0, the automatic one. Counting from
    // there, 1 is black and 6 is red, which text objects and lines select with \cf1 and \cf6.
    spool.WriteChars("{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;");
    spool.WriteChars("\\red0\\green255\\blue0;\\red255\\green0\\blue255;\\red255\\green0\\blue0;}");
}

void RTFFilter::WriteTrailer(Spool& spool) {
    spool.WriteChars("}");
    spool.WriteChars(kCrLf);
    // A document in memory ends with a zero byte after the closing brace; one in a file does not.
    if (spool.IsInMemory()) spool.PutChar('\0');
}

// The next write goes over the closing brace and so continues inside the document group.
// WriteTrailer has to be called again afterwards to close it. Without a brace, or with an error
// pending, the position stays where it was.
void RTFFilter::ReopenDocument(Spool& spool) {
    const long at = spool.FindLast("}");
    if (ErrorPending() || at < 0) return;
    spool.Seek(at);
}

int RTFFilter::WriteTable(Spool& spool, Table& table, const TableWriteRequest& request) {
    // WriteRow reads these members, so they are set before the first row. naText_ is a bare
    // pointer and is only good while the request's text exists.
    naText_ = request.naText;
    fullPrecision_ = request.fullPrecision;
    writeStyles_ = request.writeStyleTables;
    scale_ = request.useScale ? request.scale : 1.0;
    const LogFont defaultFont = table.GetTableFont();

    if (writeStyles_) {
        spool.WriteChars("{\\fonttbl");
        auto fontEntry = [&](int number, const LogFont& font) {
            WriteInt(spool, "{\\f", number);
            spool.WriteChars("\\fnil\\cpg1252 ");
            WriteRtfText(spool, font.faceName, static_cast<int>(std::strlen(font.faceName)), false);
            spool.WriteChars(";}");
        };
        // Font 0 is the table's default and font k + 1 is entry k of its font table. WriteRow
        // relies on this shift; a null entry is left out without renumbering the ones after it.
        fontEntry(0, defaultFont);
        if (PtrTable<LogFontEntry>* fonts = table.GetFontTable())
            for (int k = 0; k < fonts->Size(); ++k)
                if (const LogFontEntry* entry = fonts->At(k)) fontEntry(k + 1, entry->font);
        spool.WriteChars("}");
        spool.WriteChars(kCrLf);
        spool.WriteChars("{\\colortbl;");
        // Colour 1 is the default background, 2 the default text colour, and entry k of the
        // table's colours is k + 3. A null entry is written as black instead of being skipped,
        // since RTF counts colours by position and a gap would shift all later ones.
        WriteColour(spool, table.GetDefaultBackColour());
        WriteColour(spool, table.GetDefaultTextColour());
        if (PtrTable<ColorEntry>* colours = table.GetColourTable())
            for (int k = 0; k < colours->Size(); ++k)
                WriteColour(spool, colours->At(k) ? colours->At(k)->colour : 0);
        spool.WriteChars("}");
        spool.WriteChars(kCrLf);
    }
    // RTF gives font sizes in half points, hence the factor 2: height 10 at scale 1 is \fs20.
    WriteInt(spool, "\\fs", static_cast<long long>(defaultFont.height * 2 * scale_));
    spool.WriteChars(kCrLf);
    if (defaultFont.weight == 700) spool.WriteChars("\\b");
    if (defaultFont.italic) spool.WriteChars("\\i");
    spool.WriteChars("{\\par");
    spool.WriteChars(kCrLf);

    int columnCount = request.columnCount;
    // One spanning row in the range is enough to widen the output to all display columns from the
    // first one asked for, because its text may run over columns outside the request.
    if (!table.IsStoredTable() && request.firstColumn <= 1 && columnCount >= 1 && request.rowCount >= 1) {
        for (int r = request.firstRow; r < request.firstRow + request.rowCount && r < table.GetRowCount(); ++r) {
            if (table.GetRowStyle(r) & kRowSpanning) {
                columnCount = table.GetDisplayColumnCount() - request.firstColumn;
                break;
            }
        }
    }
    // A request starting below row 0 gets that row in front as its heading; one starting at row 0
    // meets it in the walk anyway.
    if (request.includeHeaders && table.GetHeaderRow() >= 0 && request.firstRow != 0)
        WriteRow(spool, table, 0, request, columnCount, false, false);
    // The loop counts steps of the walk, not row numbers, so the row must be taken from Row() and
    // not computed from n.
    FilterRowWalk walk(table, request.firstRow);
    for (int n = 0; n < request.rowCount; ++n, walk.Next()) {
        const int row = walk.Row();
        // True for the last two steps, n = 3 and 4 of 5 rows. It selects the double border without
        // extra spacing.
        const bool lastTwo = n >= request.rowCount - 2;
        WriteRow(spool, table, row, request, columnCount, false, lastTwo);
        // A rule under the row needs a second table row. The row's style decides for all columns;
        // otherwise one cell with a double rule among the columns written is enough.
        bool rule = row < table.GetRowCount() && (table.GetRowStyle(row) & kRowRule);
        for (int c = 0; c < columnCount && !rule && row < table.GetRowCount(); ++c)
            rule = (table.GetCellFlags(request.firstColumn + c, row) & kCellDoubleRule) != 0;
        if (rule) WriteRow(spool, table, row, request, columnCount, true, lastTwo);
    }
    // Closes the group opened before the first row.
    spool.WriteChars("\\pard}");
    spool.WriteChars(kCrLf);
    spool.WriteChars("\\line");
    spool.WriteChars(kCrLf);
    return 1;
}

// Writes one RTF table row in two parts: first the definition of every cell, then the contents in
// the same order. Both parts must cover the same n cells. The second pass of a ruled row repeats
// the formatting but leaves the cells empty.
void RTFFilter::WriteRow(Spool& spool, Table& table, int row, const TableWriteRequest& request, int columnCount,
                         bool secondPass, bool lastTwo) {
    const bool inTable = row < table.GetRowCount();
    const int rowStyle = inTable ? table.GetRowStyle(row) : 0;
    const LogFont defaultFont = table.GetTableFont();
    const int perInch = ScreenPixelsPerInch();
    // Twips per pixel in whole numbers: 15 at 96 pixels to the inch.
    const int twips = 1440 / perInch;
    const int lineHeight = FontLineHeight(defaultFont.height);
    const int charWidth = TableAverageCharWidth();

    spool.WriteChars("{\\trowd\\trgaph30\\trleft30\\trpaddl0\\trpaddr0\\trpaddfl3\\trpaddfr3");
    const int rowHeight = inTable ? table.GetRowHeight(row) : 10;
    // Row heights are in tenths of a text line. Height 10 with a line of 16 pixels at 15 twips
    // gives 10 * 15 * 16 / 10 = 240 twips.
    double height = static_cast<long long>(rowHeight) * twips * lineHeight / 10 * scale_;
    const bool ruleRow = IsRuleRow(table, row);
    // A negative \trrh is an exact height, a positive one a minimum. The two passes share the
    // height: 300 twips become -120 for the text row and -180 for the empty row under it, which
    // together are the full 300.
    if (ruleRow) height = height * (secondPass ? -0.6 : -0.4);
    WriteInt(spool, "\\trrh", static_cast<long long>(height));

    // The cells of the row: column 0 in front when headings are asked for.
    std::vector<int> columns;
    if (request.includeHeaders && request.firstColumn != 0) columns.push_back(0);
    for (int c = 0; c < columnCount; ++c) columns.push_back(request.firstColumn + c);
    const int n = static_cast<int>(columns.size());

    std::vector<std::string> texts(static_cast<size_t>(n));
    std::vector<int> hasText(static_cast<size_t>(n), 0);
    vstring text;
    for (int i = 0; i < n; ++i) {
        // Kept apart from the text itself, since a cell can count as having text while its string
        // is empty.
        hasText[i] = inTable && FilterCellText(table, columns[i], row, request, text);
        if (hasText[i]) texts[i].assign(text.c_str(), static_cast<size_t>(text.Length()));
    }
    // Merge markers: 1 first of a run, 2 a joined cell.
    std::vector<int> merge(static_cast<size_t>(n), 0);
    bool spanningSeen = false;
    for (int i = 0; i < n && inTable; ++i) {
        const uint32_t flags = table.GetCellFlags(columns[i], row);
        // The order of the tests matters: a cell with both flags anchors a run to its right, while
        // the left flag alone marks a cell that joins it.
        if ((flags & kCellMergeContent) && (flags & kCellMergeLeft)) merge[i] = 1;
        else if (flags & kCellMergeLeft) merge[i] = 2;
        else if (flags & kCellMergeRight) {
            // In a run whose text stands at its right end, the leftmost cell still has to be the
            // first one in RTF. Three neighbours with the right flag get 1, 2, 2.
            const bool leftToo = i > 0 && (table.GetCellFlags(columns[i - 1], row) & kCellMergeRight);
            merge[i] = leftToo ? 2 : 1;
        } else if ((rowStyle & kRowSpanning) && columns[i] > 0) {
            // In a spanning row the first cell with text after column 0 opens the run and
            // everything to its right joins it. Empty cells before it stay single.
            if (!spanningSeen && hasText[i]) {
                merge[i] = 1;
                spanningSeen = true;
            } else if (spanningSeen) {
                merge[i] = 2;
            }
        }
    }
    // Overflowing left-justified labels take the empty cells of the same
    // fill to their right while the text still reaches past them.
    for (int i = 0; i + 1 < n && inTable; ++i) {
        // Cells already in a run are left alone, so the flags of the table take precedence over
        // overflow.
        if (!hasText[i] || merge[i] || texts[i].empty()) continue;
        cell* view = table.GetCell(columns[i], row);
        if (!view || (view->GetJustification() & (kCellJustifyRight | kCellJustifyCentre))) continue;
        if (hasText[i + 1] || !table.IsCellEmpty(columns[i + 1], row, 1)) continue;
        if (!table.AllowsOverflow(columns[i], row)) continue;
        const LogFont font = table.GetCellLogFont(columns[i], row);
        // An estimate: the number of characters times the width of an "x" in the cell's font, in
        // pixels like the column widths below.
        const long long textWidth = static_cast<long long>(texts[i].size()) * TableTextWidth(font, "x", 1);
        long long taken = static_cast<long long>(table.GetColumnWidth(columns[i])) * charWidth / 10;
        const Colour fill = table.GetCellBackColour(columns[i], row);
        int j = i + 1;
        // Takes columns only until the text fits. A text of 20 characters at 7 pixels needs 140; a
        // column of width 100 gives 100 * 7 / 10 = 70, so one empty neighbour of the same width is
        // enough. A text that fits its own cell takes none.
        while (j < n && taken < textWidth && !hasText[j] && table.IsCellEmpty(columns[j], row, 1) && !merge[j] &&
               table.GetCellBackColour(columns[j], row) == fill) {
            taken += static_cast<long long>(table.GetColumnWidth(columns[j])) * charWidth / 10;
            ++j;
        }
        if (j > i + 1) {
            merge[i] = 1;
            for (int k = i + 1; k < j; ++k) merge[k] = 2;
            // Continues after the run, as the loop adds the last step.
            i = j - 1;
        }
    }

    long long accumulated = 0;
    for (int i = 0; i < n; ++i) {
        const int column = columns[i];
        const uint32_t flags = inTable ? table.GetCellFlags(column, row) : 0;
        if (flags & kCellTopAligned) spool.WriteChars("\\clvertalt");
        else if (flags & kCellMiddleAligned) spool.WriteChars("\\clvertalc");
        else spool.WriteChars("\\clvertalb");
        if (flags & kCellRightBorder) spool.WriteChars("\\clbrdrr\\brdrs ");
        if (flags & kCellTopBorder) spool.WriteChars("\\clbrdrt\\brdrs ");
        if (flags & (kCellBottomBorder | kCellBottomLine)) spool.WriteChars("\\clbrdrb\\brdrs ");
        if (flags & kCellLeftBorder) spool.WriteChars("\\clbrdrl\\brdrs ");
        // Only the first pass carries the double border, which places it between the text row and
        // the empty row below.
        if (!secondPass && ((flags & kCellDoubleRule) || (rowStyle & kRowRule)))
            spool.WriteChars(lastTwo ? "\\clbrdrb\\brdrdb " : "\\clbrdrb\\brdrdb\\brsp50 ");
        if (writeStyles_ && inTable) {
            const Colour fill = table.GetCellBackColour(column, row);
            // White cells get no fill entry at all.
            if (fill != 0xFFFFFF) {
                const CellRecord* record = nullptr;
                cell* view = table.GetCell(column, row);
                if (view) record = &view->Record();
                // Colour pairs are stored counting from 1, so 0, meaning none, becomes -1 here.
                const int pair = record ? record->colourPair - 1 : -1;
                const int index = table.GetColourTable() ? table.GetPairBackColourIndex(pair) : -1;
                // The same numbering as in the colour table WriteTable wrote: 1 is the default
                // background, and the table's own colours start at 3.
                if (fill == table.GetDefaultBackColour() || index < 0) spool.WriteChars("\\clcbpat1");
                else WriteInt(spool, "\\clcbpat", index + 3);
            }
        }
        if (merge[i] == 1) spool.WriteChars("\\clmgf");
        else if (merge[i] == 2) spool.WriteChars("\\clmrg");
        // Columns past the table's last one borrow its width.
        int width = column < table.GetColumnCount() ? table.GetColumnWidth(column)
                                                    : table.GetColumnWidth(table.GetColumnCount() - 1);
        accumulated += width + 5;
        // \cellx is the right edge of the cell measured from the row's start, not its width. It is
        // computed from the running sum, so rounding does not add up. Two columns of width 80, 7
        // pixels a character and 15 twips give 85 * 15 * 7 / 10 = 892 and then 1785.
        WriteInt(spool, "\\cellx", static_cast<long long>(accumulated * twips * charWidth / 10 * scale_));
    }

    spool.WriteChars("\\intbl ");
    // Justification, colour and font carry over from cell to cell, so they are written only on a
    // change. For colour and font -1 is a real value, the default, so their start value is -2.
    int lastJustify = -1;
    int lastColour = -2;
    int lastFont = -2;
    for (int i = 0; i < n; ++i) {
        const int column = columns[i];
        cell* view = inTable && column < table.GetColumnCount() ? table.GetCell(column, row) : nullptr;
        const uint32_t flags = view ? view->GetFlags() : 0;
        const int justify = view ? view->GetJustification() : 0;
        const int code = (justify & kCellJustifyRight) ? 2 : (justify & kCellJustifyCentre) ? 4 : 0;
        if (i == 0 || code != lastJustify) {
            spool.WriteChars(code == 2 ? "\\qr" : code == 4 ? "\\qc" : "\\ql");
            lastJustify = code;
        }
        if (code == 2 && view && view->GetIndent()) {
            const long long twipsIndent = (static_cast<long long>(view->GetIndent()) * perInch + 36) / 72;
            WriteInt(spool, "\\ri", 10 * twipsIndent);
        }
        const LogFont font = inTable ? table.GetCellLogFont(column, row) : defaultFont;
        if (writeStyles_) {
            const int pair = view ? view->GetColourPair() - 1 : -1;
            const int textIndex = table.GetColourTable() ? table.GetPairTextColourIndex(pair) : -1;
            if (i == 0 || textIndex != lastColour) {
                // Colour 2 is the default text colour in the table's own colour table; other
                // indexes are shifted by 3 as for the fills.
                if (textIndex < 0) spool.WriteChars("\\cf2 ");
                else {
                    WriteInt(spool, "\\cf", textIndex + 3);
                    spool.PutChar(' ');
                }
                lastColour = textIndex;
            }
            const int fontIndex = view ? view->GetFont() : -1;
            if (i == 0 || fontIndex != lastFont) {
                if (fontIndex >= 0) WriteInt(spool, "\\f", fontIndex + 1);
                else if (!(flags & kCellJustifyAuto)) spool.WriteChars("\\f0 ");
                lastFont = fontIndex;
            }
            WriteInt(spool, "\\fs", static_cast<long long>(font.height * 2 * scale_));
            spool.PutChar(' ');
        } else if (i == 0) {
            // Without tables of its own the row uses the document's: automatic colour and font 1
            // of WriteDocumentStart. The size then stays the one set before the first row.
            spool.WriteChars("\\cf0\\f1");
        }
        // The braces keep bold, italic, underline and strike-out inside this cell.
        spool.PutChar('{');
        if (font.weight == 700) spool.WriteChars("\\b ");
        if (font.italic) spool.WriteChars("\\i ");
        spool.WriteChars(font.underline || (flags & kCellUnderline) ? "\\ul " : "\\ul0 ");
        if (font.strikeOut) spool.WriteChars("\\strike ");
        if (!secondPass) {
            // A cell inside a leftward run shows the text of the run's anchor.
            int source = i;
            // RTF shows the contents of the first cell of a merged run, but here the text belongs
            // to a cell further right. It is fetched from the nearest cell to the right that has
            // the content flag; when that cell is empty, the text found earlier stays.
            if ((flags & kCellMergeRight) && !(flags & kCellMergeContent))
                for (int k = i + 1; k < n; ++k)
                    if (table.GetCellFlags(columns[k], row) & kCellMergeContent) {
                        vstring anchor;
                        cell* anchorView = table.GetCell(columns[k], row);
                        if (anchorView && !anchorView->IsEmpty()) {
                            anchor = anchorView->GetText(fullPrecision_, naText_ ? naText_ : "NA");
                            texts[i].assign(anchor.c_str(), static_cast<size_t>(anchor.Length()));
                        }
                        break;
                    }
            WriteRtfText(spool, texts[source].data(), static_cast<int>(texts[source].size()), true);
        }
        // Written in the second pass too, since each \cellx above needs its \cell.
        spool.WriteChars("}\\cell ");
    }
    spool.WriteChars("\\row}");
    spool.WriteChars(kCrLf);
}

// Writes the line as red 12-point Courier when the document has the colours of WriteDocumentStart.
// The font table is repeated here, so font 6 is defined in any document.
int RTFFilter::WriteLine(Spool& spool, const vstring& line) {
    spool.WriteChars("{\\fonttbl{\\f6\\fnil Courier}}\r\n\r\n{\\par \\f6 \\fs24 \\cf6 ");
    WriteRtfText(spool, line.c_str(), line.Length(), false);
    spool.WriteChars("\\pard}\r\n\\line\r\n");
    return 1;
}

int RTFFilter::WriteTextObject(Spool& spool, TextObject& text, double scale) {
    const LogFont font = TableDefaultFont();
    scale_ = scale;
    spool.WriteChars("{\\fonttbl{\\f2\\fnil ");
    WriteRtfText(spool, font.faceName, static_cast<int>(std::strlen(font.faceName)), false);
    spool.WriteChars("}}\r\n\r\n{\\par \\f2 \\cf1 ");
    WriteInt(spool, "\\fs", static_cast<long long>(font.height * 2 * scale));
    spool.PutChar(' ');
    // The line starts have to be set before lines can be read by number; the call also gives their
    // count. A null line ends the output early, but the paragraph is still closed.
    const int count = text.SetLineStarts();
    for (int i = 0; i < count; ++i) {
        vstring* line = text.ReadLineAt(i, true);
        if (!line) break;
        WriteRtfText(spool, line->c_str(), line->Length(), false);
        spool.WriteChars("\\line\r\n");
    }
    spool.WriteChars("\\pard}\r\n\\line\r\n");
    return 1;
}

int PokeWordDocumentByDde(const vstring&, const char*, const char*, const char*) { return 0; }

// --- pictures ----------------------------------------------------------------------------------------

namespace {

// Graph pictures are drawn at the screen's resolution, less when a side
// would pass kPictureSide pixels.
constexpr int kPictureDpi = 96;
// A double, so that dividing it by the longer side in inches keeps the fraction until the cast.
constexpr double kPictureSide = 2000;

// Cairo hands over the PNG in pieces of its own choosing; each is added to the string passed as
// closure. A status other than success would stop the writing.
cairo_status_t AppendPngBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The picture (row by row, 0x00RRGGBB) as the bytes of a PNG file; empty
// when cairo cannot make it.
std::string EncodePng(const std::vector<uint32_t>& pixels, int width, int height) {
    std::string bytes;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        // Cairo requires a flush before its pixels are touched directly and a mark_dirty
        // afterwards, or it may work with old contents.
        cairo_surface_flush(surface);
        unsigned char* rows = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        // Copied row by row because cairo's stride may be longer than the row's pixels.
        for (int row = 0; row < height; ++row)
            std::memcpy(rows + static_cast<size_t>(row) * static_cast<size_t>(stride),
                        pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(width),
                        sizeof(uint32_t) * static_cast<size_t>(width));
        cairo_surface_mark_dirty(surface);
        // A failure can come after some bytes have arrived; they are dropped so that the caller
        // sees either a whole PNG or nothing.
        if (cairo_surface_write_to_png_stream(surface, AppendPngBytes, &bytes) != CAIRO_STATUS_SUCCESS) bytes.clear();
    }
    cairo_surface_destroy(surface);
    return bytes;
}

}  // namespace

// Everything that can fail, from measuring to encoding, comes before the first write, so a return
// of 0 leaves no half picture in the spool.
int RTFFilter::WriteGraph(Spool& spool, viewObject& graph, double scale) {
    const OutputFrontEndAccess& graphs = GetOutputFrontEndAccess();
    if (!graphs.MeasureGraph || !graphs.DrawGraph) return 0;
    double widthInches = 0, heightInches = 0;
    graphs.MeasureGraph(&graph, &widthInches, &heightInches);
    // Written as a negated comparison so that a NaN is refused as well as zero and negative sizes.
    if (!(widthInches > 0) || !(heightInches > 0)) return 0;
    if (!(scale > 0)) scale = 1;
    // A side of 10 inches allows 200 and stays at 96; one of 30 inches allows 2000 / 30 = 66 and
    // is drawn 1980 pixels long. The lower bound of 1 keeps extremely long sides from giving 0.
    const int dpi =
        std::max(1, std::min(kPictureDpi, static_cast<int>(kPictureSide / std::max(widthInches, heightInches))));
    const int width = static_cast<int>(std::lround(widthInches * dpi));
    const int height = static_cast<int>(std::lround(heightInches * dpi));
    std::vector<uint32_t> pixels;
    if (!graphs.DrawGraph(&graph, width, height, dpi, &pixels)) return 0;
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return 0;
    const std::string png = EncodePng(pixels, width, height);
    if (png.empty()) return 0;
    // The shown size in twips (1440 to the inch).
    char head[160];
    // The scale changes only the size shown, not the pixels drawn: 5 inches at scale 2 stay 480
    // pixels but get a goal of 14400 twips.
    std::snprintf(head, sizeof head, "{\\pict\\pngblip\\picw%d\\pich%d\\picwgoal%ld\\pichgoal%ld\r\n", width, height,
                  std::lround(widthInches * scale * 1440), std::lround(heightInches * scale * 1440));
    spool.WriteChars(head);
    static const char kHex[] = "0123456789abcdef";
    std::string line;
    for (size_t at = 0; at < png.size(); ++at) {
        const auto byte = static_cast<unsigned char>(png[at]);
        line.push_back(kHex[byte >> 4]);
        line.push_back(kHex[byte & 15]);
        // Lines hold 64 bytes as 128 digits. The second test writes the shorter last line: 100
        // bytes give lines of 128 and 72 digits.
        if (line.size() == 128 || at + 1 == png.size()) {
            line += "\r\n";
            spool.Write(line.data(), static_cast<int>(line.size()));
            line.clear();
        }
    }
    spool.WriteChars("}\\par\r\n");
    return 1;
}
