// The TABLE procedures over cell ranges.
#include "output/table/table_procedures.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "command/option_lists.h"
#include "core/numbers/display_format.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "core/text/cell_ranges.h"
#include "output/table/table.h"
#include "output/table/table_measure_access.h"

namespace {

// Turns a typed procedure word into a code and runs that code against a Table. FindTableProcedure
// looks the word up here, and ExecuteTableProcedure switches on the code, reads the cell range
// from the options and the values from the argument text, then calls the table or one of the
// helpers below. Failures go through the shared current error: a helper records it and returns 0,
// the 0 travels up unchanged, and a call that starts with an error pending does nothing. Several
// words may share a code, as SETFILLCOLOR and SETBKCOLOR do.
struct ProcedureWord {
    const char* word;
    int code;
};
constexpr ProcedureWord kWords[] = {
    {"TABLE", 0},          {"SHEET", 0},          {"SETELEM", 201},       {"COMMENT", 202},
    {"SETINDENT", 203},    {"SETHEIGHT", 204},    {"SETWIDTH", 205},      {"SETJUST", 206},
    {"SETJUSTIFICATION", 206}, {"SETTEXTCOLOR", 207}, {"SETFILLCOLOR", 208}, {"SETBKCOLOR", 208},
    {"SETFONT", 209},      {"SETLINES", 210},     {"SETMERGE", 211},      {"SETFORMAT", 212},
    {"SAVE", 213},         {"INSERTROW", 214},    {"INSERTCOL", 215},     {"DELETEROW", 216},
    {"DELETECOL", 217},    {"TITLE", 218},
};

// Names are stored in upper case because ParseColour compares them with upper-cased text. Red is
// the low byte, so ORANGE, 0x007FFF, is red 255, green 127, blue 0.
struct NamedColour {
    const char* name;
    Colour colour;  // 0x00BBGGRR
};
constexpr NamedColour kColours[] = {
    {"BLUE", 0xFF0000},   {"RED", 0x0000FF},    {"GREEN", 0x008000},  {"BLACK", 0x000000},  {"WHITE", 0xFFFFFF},
    {"PURPLE", 0x800080}, {"ORANGE", 0x007FFF}, {"YELLOW", 0x00FFFF}, {"GRAY", 0x808080},   {"LTGRAY", 0xC0C0C0},
};

// Splits at white space and stops after limit words; the rest of the text is ignored. A word that
// begins with a quote runs to the closing quote and keeps both quotes, so callers can tell "Arial
// Black" from plain words. A quote in the middle of a word has no special meaning.
std::vector<std::string> Words(const std::string& text, size_t limit) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size() && words.size() < limit) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        // Trailing white space ends here; without this test an empty word would be added.
        if (i >= text.size()) break;
        size_t start = i;
        if (text[i] == '"') {
            const size_t close = text.find('"', i + 1);
            // Without a closing quote the word takes all the remaining text. With one, the next
            // word may follow directly, without a space.
            i = close == std::string::npos ? text.size() : close + 1;
        } else {
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        }
        words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Succeeds only if strtod uses up the whole text: "12" passes, "12pt" and "12 " fail, so callers
// remove suffixes and trailing blanks first.
bool Number(const std::string& text, double* value) {
    // strtod on an empty text stops at the terminator at once, which the test below would take for
    // a valid 0.
    if (text.empty()) return false;
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return end && *end == 0;
}

// Returns 0 so that a caller can record the error and leave in one statement.
int Fail(int code, const std::string& detail) {
    SetErrorWithChars(code, "", detail.c_str());
    return 0;
}

std::string FirstOption(const vstring* options, int count) { return count > 0 ? options[0].c_str() : ""; }

// The range of the formatting procedures: "@ALL" or a parsed range with its
// missing parts completed to whole columns or rows, at most 20 past the end
// (the stored table grows to take it).
int FormattingRange(Table& table, const vstring* options, int count, int range[4], bool grow) {
    const std::string text = FirstOption(options, count);
    if (UpperAscii(text) == "@ALL") {
        // Ranges are held as first column, first row, last column, last row, counted from 0. An
        // empty table gives a last index of -1, and loops over such a range do not run.
        range[0] = 0, range[1] = 0, range[2] = table.GetColumnCount() - 1, range[3] = table.GetRowCount() - 1;
        return 1;
    }
    if (!ParseCellRange(options, count, range, 0)) return 0;
    // Both column parts negative means only rows were named: in a table of 5 columns {-1, 2, -1,
    // 2} becomes {0, 2, 4, 2}. The next line does the same for ranges that name only columns.
    if (range[0] < 0 && range[2] < 0) range[0] = 0, range[2] = table.GetColumnCount() - 1;
    if (range[1] < 0 && range[3] < 0) range[1] = 0, range[3] = table.GetRowCount() - 1;
    // A part still negative here had a partner that was given, so the range is half open and
    // cannot be completed.
    if (range[0] < 0 || range[2] < 0) return Fail(kErrorInvalidColumn, text);
    if (range[1] < 0 || range[3] < 0) return Fail(kErrorInvalidRow, text);
    if (range[2] > table.GetColumnCount() + 20 || range[3] > table.GetRowCount() + 20)
        return Fail(kErrorInvalidCellRange, grow ? text : "cells specified are outside the range of the table.");
    // Only the far corner is checked, as it has the highest column and row of the range. Callers
    // that pass grow as false, such as SETINDENT, never reach CheckCell here.
    if (grow && !table.CheckCell(range[2], range[3], 0)) return Fail(kErrorInvalidCellRange, text);
    return 1;
}

// Accepts a colour name that makes up the whole text, or @RGB(r, g, b) in any letter case. The
// colour is written only on success, so callers must not read it after a 0.
int ParseColour(const std::string& typed, Colour* colour) {
    const std::string text = UpperAscii(typed);
    if (text.empty()) return Fail(kErrorIllegalColour, "");
    for (const NamedColour& named : kColours)
        if (text == named.name) {
            *colour = named.colour;
            return 1;
        }
    const size_t at = text.find("@RGB");
    if (at != std::string::npos) {
        // Both searches start at the @RGB found above, so brackets earlier in the text do not
        // count.
        const size_t open = text.find('(', at), close = text.find(')', at);
        if (open != std::string::npos && close != std::string::npos && close > open) {
            std::string inside = text.substr(open + 1, close - open - 1);
            int parts[3];
            int n = 0;
            size_t start = 0;
            bool good = true;
            while (good && n < 3) {
                const size_t comma = inside.find(',', start);
                std::string item = inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                while (!item.empty() && item.front() == ' ') item.erase(0, 1);
                while (!item.empty() && item.back() == ' ') item.pop_back();
                double v;
                // The bounds apply before truncation: 127.9 becomes 127, while 255.5 is refused.
                // They also keep each part within its own byte when the three are combined.
                good = Number(item, &v) && v >= 0 && v <= 255;
                if (good) parts[n++] = static_cast<int>(v);
                // The last item has no comma after it. If this comes before the third part, n
                // stays below 3 and the colour is refused.
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            if (good && n == 3 && inside.find(',', inside.rfind(',') + 1) == std::string::npos) {
                *colour = static_cast<Colour>(parts[0] | (parts[1] << 8) | (parts[2] << 16));
                return 1;
            }
        }
    }
    return Fail(kErrorIllegalColour, typed);
}

// A letter option of the words: +1 alone or after "+", -1 after "-", 0 none.
int SignedLetter(char letter, const std::vector<std::string>& words) {
    // The first matching word wins, so "-T +T" gives -1. Only the first letter after the sign is
    // compared: "TOP" and "T" are the same, and "TB" answers to T but not to B.
    for (const std::string& word : words) {
        size_t i = 0;
        int sign = 1;
        if (i < word.size() && word[i] == '+') ++i;
        else if (i < word.size() && word[i] == '-') sign = -1, ++i;
        if (i < word.size() && std::toupper(static_cast<unsigned char>(word[i])) == letter) return sign;
    }
    return 0;
}

// Gathers the line letters into one mask of bits to set and one of bits to clear, then applies
// both in a single call. The letter D works apart from these, through a flag on the cells.
int SetLines(Table& table, const int range[4], const std::string& text) {
    if (text.empty()) return Fail(kErrorInvalidLineOption, "");
    const std::vector<std::string> words = Words(text, 20);
    struct Letter {
        char letter;
        uint32_t bits;
    } letters[] = {{'T', 0x2000}, {'B', 0x4000}, {'L', 0x1000}, {'R', 0x80}, {'O', 0x01},
                   {'V', 0x04},   {'H', 0x08},   {'I', 0x0C},   {'A', 0x0D}};
    uint32_t set = 0, clear = 0;
    bool found = false;
    for (const Letter& l : letters) {
        const int sign = SignedLetter(l.letter, words);
        if (sign > 0) set |= l.bits;
        if (sign < 0) clear |= l.bits;
        found = found || sign != 0;
    }
    const int rule = SignedLetter('D', words);
    if (rule) {
        found = true;
        for (int r = range[1]; r <= range[3]; ++r)
            for (int c = range[0]; c <= range[2]; ++c) {
                if (rule > 0) table.AddCellFlagsAt(c, r, kCellDoubleRule);
                else table.ClearCellFlagsAt(c, r, kCellDoubleRule);
            }
    }
    // This test follows the D step so that D alone counts as a valid option. Unknown words are
    // ignored as long as one letter was recognised.
    if (!found) return Fail(kErrorInvalidLineOption, text);
    // With D alone both masks are 0 and there are no lines to change.
    if (set || clear) table.SetLines(range[0], range[1], range[2], range[3], set, clear, 0);
    return 1;
}

// Takes the first word as the picture, or a quoted text when the picture contains blanks, and
// merges the parsed format into the cells of the range one by one.
int SetFormat(Table& table, const int range[4], const std::string& typed) {
    std::vector<std::string> words = Words(typed, 1);
    if (words.empty()) return Fail(kErrorInvalidDisplayFormat, "");
    std::string picture = words[0];
    if (picture.size() >= 2 && picture.front() == '"' && picture.back() == '"') picture = picture.substr(1, picture.size() - 2);
    DisplayFormat format;
    format.Parse(picture.c_str());
    // ExecuteTableProcedure does not start with an error pending, so one found here was raised
    // during this call. Leaving now keeps the cells' formats as they were.
    if (ErrorPending()) return 0;
    // Only the stored table keeps formats typed by users.
    if (!table.IsStoredTable()) return 1;
    for (int r = range[1]; r <= range[3]; ++r)
        for (int c = range[0]; c <= range[2]; ++c) {
            cell* view = table.GetCell(c, r);
            if (!view) continue;
            // The digits and flags of the parsed format; its mode only when
            // it names one, so "3" alone changes the digits of any form.
            const uint16_t oldWord = view->GetNumberFormat();
            // A mode of 0 means the picture named none, and the cell keeps its own. This is worked
            // out per cell because the cells of one range may have different modes.
            const uint16_t mode = format.Mode() ? format.Mode() : (oldWord & DisplayFormat::kModeMask);
            DisplayFormat next;
            next.word = static_cast<uint16_t>((format.word & ~DisplayFormat::kModeMask) | mode);
            view->SetNumberFormat(next.word);
            table.StoreCell(c, r, view);
        }
    return 1;
}

// The style letters of SETFONT: the first word that starts with the letter
// (after a sign) decides.
int FontLetter(char letter, const std::vector<std::string>& words) {
    std::vector<vstring> list;
    for (const std::string& word : words) list.emplace_back(UpperAscii(word).c_str());
    return GetSignedLetterOption(letter, list.data(), static_cast<int>(list.size()));
}

// Reads style letters, a quoted face name and a size in any order, applies what was given, and
// then raises rows that are too low for the font.
int SetFont(Table& table, const int range[4], const std::string& typed) {
    if (typed.find_first_not_of(' ') == std::string::npos) return Fail(kErrorInvalidFontOption, "");
    LogFont font;
    // These values fill the parts that are not typed. The mask collects a bit for each part that
    // was, and goes to the table with the font; the line height below is measured with the
    // filled-in values too.
    std::strcpy(font.faceName, "Arial");
    font.height = 9;
    font.weight = 400;
    font.pitchAndFamily = 0x22;
    int mask = 0;
    bool badSize = false;
    const std::vector<std::string> words = Words(typed, 20);
    // The comma keeps both assignments under the if. "-B" therefore sets the mask bit as well,
    // with weight 400, which differs from not mentioning bold at all.
    if (const int bold = FontLetter('B', words)) font.weight = bold > 0 ? 700 : 400, mask |= 0x10;
    if (const int italic = FontLetter('I', words)) font.italic = italic > 0, mask |= 4;
    if (const int underline = FontLetter('U', words)) font.underline = underline > 0, mask |= 8;
    if (const int strike = FontLetter('S', words)) font.strikeOut = strike > 0, mask |= 0x20;
    for (std::string word : words) {
        // Only a quoted word is tried as a face. One that is not accepted is passed over: next to
        // other valid parts it has no effect, and alone it leaves the mask 0 and ends in an error.
        if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
            const std::string face = word.substr(1, word.size() - 2);
            // The face field holds 31 characters and its terminator; a longer
            // name cannot name an installed font.
            if (!face.empty() && face.size() < sizeof font.faceName && TableFaceInstalled(face.c_str())) {
                std::strcpy(font.faceName, face.c_str());
                mask |= 1;
            }
            continue;
        }
        const std::string upper = UpperAscii(word);
        // "12PT" is read as 12. The length test leaves a bare "PT" whole.
        if (upper.size() > 2 && upper.compare(upper.size() - 2, 2, "PT") == 0) word = word.substr(0, word.size() - 2);
        double size = 0;
        // Style words such as BOLD also pass through this loop; they were handled by FontLetter
        // above and are not numbers.
        if (!Number(word, &size)) continue;
        // Both bounds are exclusive and the fraction is dropped, so 10.5 gives 10 and 50 is
        // refused. With several sizes the last valid one counts.
        if (size > 0 && size < 50) {
            font.height = static_cast<int>(size);
            mask |= 2;
        } else {
            badSize = true;
        }
    }
    // A bad size is reported after the parts that were given are applied.
    if (mask == 0) return Fail(badSize ? kErrorInvalidFontSize : kErrorInvalidFontOption, badSize ? "" : typed);
    table.SetFont(range[0], range[1], range[2], range[3], font, 0, mask);
    // Rows grow to the new font's line; they never shrink here.
    const int grid = table.GetGridLines() ? 1 : 0;
    // Row heights are in tenths of a line of the table's font, so the new font's line has to be
    // converted through pixels. A grid line adds one pixel to both.
    const int tableLine = TableFontLineHeight(table.GetTableFont()) + grid;
    const int needed = TableFontLineHeight(font) + grid;
    for (int r = range[1]; r <= range[3] && tableLine > 0; ++r) {
        const int pixels = table.GetRowHeight(r) * tableLine / 10;
        // Rounds up. With a table line of 16 pixels and 25 needed, a height of 10 is only 16
        // pixels, so (250 + 15) / 16 sets 16, which gives 25 pixels again. Rounding down would set
        // 15, or 24 pixels, and leave the row too low. The loop condition rules out division by 0.
        if (pixels < needed) table.SetRowHeight(r, (needed * 10 + tableLine - 1) / tableLine);
    }
    if (badSize) return Fail(kErrorInvalidFontSize, "");
    return ErrorPending() ? 0 : 1;
}

// The count of the insert and delete procedures: 1 without a text, else a
// whole number of at least 1 (error 1530, shown at once).
int InsertCount(const std::string& text, int* count) {
    *count = 1;
    // Blank text keeps the count of 1 set above.
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return 1;
    double value = 0;
    std::string trimmed = text.substr(start);
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    // The upper limit keeps the conversion to int below in range.
    if (!Number(trimmed, &value) || value < 1 || value > 1e9) {
        Fail(kErrorInvalidInsertCount, trimmed);
        ShowError();
        return 0;
    }
    *count = static_cast<int>(value);
    return 1;
}

// INSERTROW, INSERTCOL, DELETEROW and DELETECOL: only the stored table
// changes its structure. Missing places and bad counts are shown at once.
int InsertOrDelete(Table& table, int code, const vstring* options, int optionCount, const std::string& text) {
    // Other kinds of table report success and stay unchanged, even when the options are bad.
    if (table.GetKindCode() != kTableKindStored) return 1;
    const bool rows = code == kTableProcInsertRow || code == kTableProcDeleteRow;
    const bool deleting = code == kTableProcDeleteRow || code == kTableProcDeleteCol;
    if (optionCount < 1 || options[0].IsEmpty()) {
        Fail(kErrorInvalidCellRange, rows ? "a row was not specified." : "a column was not specified.");
        ShowError();
        return 0;
    }
    int place = -1;
    double number = 0;
    // A plain number for a column counts from 1, so "3" is index 2. Rows and other column texts go
    // through ParseRangeArgs instead.
    if (!rows && Number(options[0].c_str(), &number)) {
        place = static_cast<int>(number) - 1;
        // A place equal to the column count is allowed, because an insertion there appends at the
        // end.
        if (place < 0 || place > table.GetColumnCount()) return Fail(kErrorInvalidCellRange, "");
    } else {
        int range[4] = {-1, -1, -1, -1};
        if (!table.ParseRangeArgs(options, optionCount, range, 0, rows ? 0 : 1, rows ? 1 : 0)) return 0;
        place = rows ? range[1] : range[0];
        if (place < 0) return Fail(rows ? kErrorInvalidRow : kErrorInvalidColumn, options[0].c_str());
    }
    int count = 1;
    if (!InsertCount(text, &count)) return 0;
    const int extent = rows ? table.GetRowCount() : table.GetColumnCount();
    if (deleting) {
        // A count above the whole extent is an error, while one that only runs past the end is cut
        // below. With 5 rows, deleting 4 from index 3 becomes 2, indexes 3 and 4; deleting 6 fails
        // from anywhere.
        if (count > extent) {
            Fail(kErrorInvalidInsertCount, text);
            ShowError();
            return 0;
        }
        // Nothing lies at or after the end, so the deletion succeeds without a change.
        if (place >= extent) return 1;
        if (place + count > extent) count = extent - place;
    }
    const int last = place + count - 1;
    // The corners are passed as column, row, column, row, and the axis that is not affected stays
    // 0.
    return rows ? table.InsertDeleteBlock(0, place, 0, last, deleting, 2)
                : table.InsertDeleteBlock(place, 0, last, 0, deleting, 3);
}

}  // namespace

// Ignores letter case but needs the full word; abbreviations are not matched. Callers must tell 0,
// the code of TABLE and SHEET, from -1 for an unknown word. A null word is treated as an empty
// one.
int FindTableProcedure(const char* word) {
    const std::string upper = UpperAscii(word ? word : "");
    for (const ProcedureWord& entry : kWords)
        if (upper == entry.word) return entry.code;
    return -1;
}

// Returns 0 on failure. Numbers, justification words and line letters are read from arguments;
// comments, colours, formats, fonts, file names and titles come from typedArguments. A new case
// must choose the matching text.
int ExecuteTableProcedure(Table& table, int code, const vstring* options, int count, const vstring& arguments,
                          const vstring& typedArguments) {
    if (ErrorPending()) return 0;
    const std::string text = arguments.c_str();
    const std::string first = FirstOption(options, count);
    // A part left at -1 was not given; the cases below rely on this to tell whole rows and columns
    // from cells.
    int range[4] = {-1, -1, -1, -1};
    double value = 0;
    switch (code) {
        case kTableProcSetElem: return 1;
        case kTableProcComment: {
            if (!table.ParseRangeArgs(options, count, range, 0, 0, 0)) return 0;
            // The first and last cell must be the same, with both column and row given; a whole
            // row or column is refused too.
            if (range[0] != range[2] || range[1] != range[3] || range[0] < 0 || range[1] < 0)
                return Fail(kErrorInvalidCellRange, "more than 1 cell was specified.");
            const std::string typed = typedArguments.c_str();
            std::string trimmed = typed;
            while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
            while (!trimmed.empty() && trimmed.front() == ' ') trimmed.erase(0, 1);
            // The size test rejects a single quote mark, which would otherwise count as both the
            // opening and the closing one. Blank text passes and stores an empty comment.
            if (!trimmed.empty() && (trimmed.size() < 2 || trimmed.front() != '"' || trimmed.back() != '"'))
                return Fail(kErrorUnmatchedQuotes, trimmed);
            // The range check admits a cell one past the end (rows and
            // columns are appended there); a comment needs an existing cell.
            if (range[0] >= table.GetColumnCount() || range[1] >= table.GetRowCount())
                return Fail(kErrorInvalidCellRange, first);
            // The pointer from c_str() belongs to a temporary that lives until the end of this
            // statement. Keeping it in a variable for use afterwards would leave it dangling.
            table.SetCellComment(range[0], range[1], trimmed.empty() ? "" : trimmed.substr(1, trimmed.size() - 2).c_str());
            return 1;
        }
        case kTableProcSetIndent: {
            // The range is checked but the table is not grown for an indentation.
            if (!FormattingRange(table, options, count, range, false)) return 0;
            if (!Number(text, &value) || value < 0 || value > 30) return Fail(kErrorInvalidIndentation, text);
            table.SetIndent(range[0], range[1], range[2], range[3], static_cast<int>(value));
            return 1;
        }
        case kTableProcSetHeight: {
            int firstRow = 0, lastRow = table.GetRowCount() - 1;
            if (UpperAscii(first) != "@ALL") {
                if (!ParseCellRange(options, count, range, 0)) return 0;
                // Heights belong to whole rows, so a range that names a column is refused.
                if (range[0] >= 0 || range[2] >= 0) return Fail(kErrorInvalidCellRange, first);
                if (range[1] < 0 || range[3] > table.GetRowCount()) return Fail(kErrorInvalidCellRange, "");
                firstRow = range[1], lastRow = range[3];
            }
            if (!Number(text, &value) || value <= 0 || value >= 100)
                return Fail(kErrorInvalidRowHeight, " Value must be >0 and <100.");
            // The check above lets a last row equal to the row count pass; the second condition
            // stops before it. Heights are passed on in tenths, so 1.5 is set as 15.
            for (int r = firstRow; r <= lastRow && r < table.GetRowCount(); ++r)
                table.SetRowHeight(r, static_cast<int>(value * 10));
            return 1;
        }
        case kTableProcSetWidth: {
            int firstColumn = 0, lastColumn = table.GetColumnCount() - 1;
            if (UpperAscii(first) != "@ALL") {
                if (!ParseCellRange(options, count, range, 0)) return 0;
                // A range with only row parts is taken as columns here: {-1, 2, -1, 4} sets
                // columns 2 to 4.
                if (range[0] < 0 && range[2] < 0) firstColumn = range[1], lastColumn = range[3];
                else if (range[1] < 0 && range[3] < 0) firstColumn = range[0], lastColumn = range[2];
                else return Fail(kErrorInvalidCellRange, first);
                if (lastColumn > table.GetColumnCount() + 20) return Fail(kErrorInvalidCellRange, first);
            }
            if (!Number(text, &value) || value <= 0 || value >= 200)
                return Fail(kErrorInvalidColumnWidth, " Value must be >0 and <200.");
            // Tries to extend the table up to the last column. The result is not tested; the loop
            // reads the column count again and skips columns that do not exist.
            if (lastColumn >= table.GetColumnCount()) table.CheckCell(lastColumn, 0, 0);
            for (int c = firstColumn; c <= lastColumn && c < table.GetColumnCount(); ++c)
                table.SetColumnWidth(c, static_cast<int>(value * 10));
            return 1;
        }
        case kTableProcSetJust: {
            if (!FormattingRange(table, options, count, range, true)) return 0;
            // Two words at most, so that a horizontal and a vertical choice can be given together,
            // as in "R TOP".
            const std::vector<std::string> words = Words(UpperAscii(text), 2);
            if (words.empty()) return Fail(kErrorInvalidJustification, "");
            struct Just {
                const char* word;
                const char* letter;
                int value;
                // Needed beside the value, because LEFT and BOTTOM are both 0 and differ only in
                // this field.
                int horizontal;
            } justs[] = {{"LEFT", "L", 0, 1},        {"AUTO", "A", 1, 1},     {"RIGHT", "R", 2, 1},
                         {"CENTER", "C", 4, 1},      {"TOP", "T", 0x8000, 0}, {"MIDDLE", "M", 0x10000, 0},
                         {"BOTTOM", "B", 0, 0}};
            for (size_t i = 0; i < words.size(); ++i) {
                const Just* found = nullptr;
                for (const Just& j : justs)
                    if (words[i] == j.word || words[i] == j.letter) found = &j;
                if (!found) {
                    // Only the first word must be valid. An unknown second word is ignored and the
                    // first one stays applied.
                    if (i == 0) return Fail(kErrorInvalidJustification, text);
                    break;
                }
                table.SetJustification(range[0], range[1], range[2], range[3], found->value, found->horizontal);
            }
            return 1;
        }
        case kTableProcSetTextColor:
        case kTableProcSetFillColor: {
            if (!FormattingRange(table, options, count, range, true)) return 0;
            Colour colour;
            if (!ParseColour(typedArguments.c_str(), &colour)) return 0;
            return code == kTableProcSetTextColor
                       ? table.SetTextColor(range[0], range[1], range[2], range[3], colour, 0)
                       : table.SetFillColor(range[0], range[1], range[2], range[3], colour, 0);
        }
        case kTableProcSetLines:
            if (!FormattingRange(table, options, count, range, true)) return 0;
            return SetLines(table, range, text);
        case kTableProcSetMerge: {
            if (!table.ParseRangeArgs(options, count, range, 1, 0, 0)) return 0;
            if (range[1] != range[3]) return Fail(kErrorInvalidRow, " When merging only 1 row can specified at a time.");
            // The columns may come in reverse order: 4 to 2 gives low 2 and high 4. MergeCells
            // also receives range[0], still 4, the column named first.
            const int low = range[0] < range[2] ? range[0] : range[2];
            const int high = range[0] < range[2] ? range[2] : range[0];
            table.CheckCell(high, range[1], 0);
            table.MergeCells(low, high, range[0], range[1]);
            return 1;
        }
        case kTableProcSetFormat:
            if (!FormattingRange(table, options, count, range, true)) return 0;
            return SetFormat(table, range, typedArguments.c_str());
        case kTableProcSave: {
            // A quoted name may contain blanks, since Words keeps it whole; Unquote then removes
            // the quotes. The options go to SaveToFile without being parsed here.
            vstring name(Words(typedArguments.c_str(), 1).empty() ? "" : Words(typedArguments.c_str(), 1)[0].c_str());
            name.Unquote();
            return table.SaveToFile(options, count, name);
        }
        // The title belongs to the table, so the options are not read, and the typed text is
        // handed over as it stands.
        case kTableProcTitle: table.SetTitle(typedArguments); return 1;
        case kTableProcSetFont:
            if (!FormattingRange(table, options, count, range, true)) return 0;
            return SetFont(table, range, typedArguments.c_str());
        case kTableProcInsertRow:
        case kTableProcInsertCol:
        case kTableProcDeleteRow:
        case kTableProcDeleteCol: return InsertOrDelete(table, code, options, count, text);
        default: SetError(kErrorNotAvailableYet); return 0;
    }
}
