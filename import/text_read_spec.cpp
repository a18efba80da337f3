// The text-read specification: its reset values, the option string written
// from it, and the lexer and parser that read such a string back.
#include "import/text_read_spec.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "core/numbers/na.h"
#include "core/text/text_case.h"
#include "import/dset/dset.h"

// Turns a read specification into a comma-separated "key=value" option string and merges such a
// string back into the specification. Reset puts the fields at their starting values and marks the
// specification unresolved. WriteTextReadSpec then picks the items by format code, going through
// the text, binary, sheet or table helpers. ParseTextReadSpec takes the string apart with
// NextOptionPair and hands each pair to the parser for that format code, then clears the
// unresolved mark, which changes what the next write produces. Both directions share the word
// tables and depend on item order, since some keys are read in the light of earlier ones.
void TextReadSpec::Reset(int code) {
    formatCode = code;
    // While this is set, a text or binary specification is written as little more than the flags
    // ask for, so none of the defaults below reach the option string. A parse clears it.
    unresolved = 1;
    binary = 0;
    recordType = 0;
    linesPerRecord = 1;
    skipEmptyLines = 1;
    recordLength = 80;
    fieldsPerRecord = 1;
    fieldType = 0;
    for (int k = 0; k < 3; ++k) skip[k] = header[k] = CountSet();
    commentGiven = 0;
    commentText.Clear();
    tabWidth = 8;
    // Index 2 is "both" in the quote words. The text writer leaves out exactly this value, so
    // changing the default here means changing the test there too.
    quotes = 2;
    naText.Clear();
    delimiterGiven = 0;
    customDelimiter = 0;
    delimiterKind = 2;
    customDelimiters.Clear();
    multipleAsOne = 0;
    widthsGiven = 0;
    columnWidths.clear();
    breakBefore.clear();
    byteOrder = 1;
    stringLayout = 1;
    floatFormat = 0;
    // Kind 3 selects the last key in AppendFormatText, which is "rformat" for text and "nformat"
    // for binary.
    formatKind = 3;
    formatText.Clear();
    rangeByName = 1;
    rangeName.Clear();
    cellRange.Reset();
    namePosition = 0;
    namesGiven = 0;
    names.clear();
    descriptionsGiven = 0;
    descriptions.clear();
    lineEnd = 2;
    scan = 0;
    badField = 1;
    firstObservation = 0;
    lastObservation = 0;
}

namespace {

// The position of a word in these tables is the number stored in the specification: the writer
// indexes with the field and WordIndex returns the position. Reordering or inserting words changes
// the meaning of stored values, and the range checks and counts passed elsewhere must follow a
// change of length.
const char* const kRecordTypeWords[] = {"crlf", "fixed", "streamed"};
const char* const kDelimiterWords[] = {"comma", "tab", "space", "dblspace", "white", "dblwhite"};
const char* const kQuoteWords[] = {"single", "double", "both", "none"};
const char* const kFloatWords[] = {"ieee", "ibm", "msb"};
const char* const kStringWords[] = {"nullterm", "nullpad", "spacepad"};
// The empty word at index 1 is a line-end setting with no spelling; the writer skips that index
// instead of writing an empty "eoltype=".
const char* const kLineEndWords[] = {"error", "", "pad", "warn", "flow"};
const char* const kBadFieldWords[] = {"error", "NA", "partial", "warn"};
const char* const kNamePositionWords[] = {"all", "none", "first", "last", "discard"};

void AppendInt(std::string& out, int n) { out += std::to_string(n); }
void AppendQuoted(std::string& out, const char* text, char quote) {
    out += quote;
    out += text;
    out += quote;
}
// Only a blank brings on the quotes, so "Sheet1" is written bare while "My Sheet" is quoted. The
// caller picks the quote character: single for range and table names, double for column names.
void AppendQuotedIfBlank(std::string& out, const char* text, char quote) {
    if (std::strchr(text, ' ')) AppendQuoted(out, text, quote);
    else out += text;
}
// Needed where an item may be the first one in the string. The text and binary writers begin with
// "ftype=" and can therefore put a literal ", " before later items.
void Separate(std::string& out) {
    if (!out.empty()) out += ", ";
}

// The fixed-column items: equal neighbours without a break between them
// are written once with their count.
void AppendWidths(std::string& out, const TextReadSpec& spec) {
    const std::vector<int>& widths = spec.columnWidths;
    // The break list may be shorter than the width list; columns past its end count as having no
    // break.
    auto breakAt = [&](size_t k) { return k < spec.breakBefore.size() && spec.breakBefore[k]; };
    out += "(";
    int count = 1;
    size_t itemStart = 0;
    bool first = true;
    for (size_t k = 0; k < widths.size(); ++k) {
        // A column is held back while the next one has the same width and no break before it.
        // Widths 5, 10, 10, 10, 8 with a break before the last give "(W5,3W10 / W8)": the three
        // tens collapse into one item, and the 8 starts its own.
        if (k + 1 < widths.size() && widths[k + 1] == widths[k] && !breakAt(k + 1)) {
            ++count;
            continue;
        }
        // The separator depends on the first column of the item, not on column k, which is the
        // last one of a run. The first item gets no separator, even if a break is flagged before
        // it.
        if (!first) out += breakAt(itemStart) ? " / " : ",";
        first = false;
        if (count > 1) AppendInt(out, count);
        out += "W";
        AppendInt(out, widths[k]);
        count = 1;
        itemStart = k + 1;
    }
    out += ")";
}

void AppendNamesAndDescriptions(std::string& out, const TextReadSpec& spec, const char* nameSeparator) {
    if (spec.namesGiven) {
        Separate(out);
        out += "names=(";
        for (size_t k = 0; k < spec.names.size(); ++k) {
            if (k) out += nameSeparator;
            AppendQuotedIfBlank(out, spec.names[k].c_str(), '"');
        }
        out += ")";
    }
    if (spec.descriptionsGiven) {
        Separate(out);
        out += "descriptions=(";
        for (size_t k = 0; k < spec.descriptions.size(); ++k) {
            if (k) out += ",";
            AppendQuoted(out, spec.descriptions[k].c_str(), '"');
        }
        out += ")";
    }
}

// The header count and name position items (a header set that is given).
void AppendHeader(std::string& out, const TextReadSpec& spec, int flags) {
    const TextReadSpec::CountSet& set = spec.CurrentSet(spec.header);
    if (set.given) {
        Separate(out);
        out += "colhead=";
        AppendInt(out, set.count);
    }
    // Raw names override the stored name position and are written even when no header count is
    // given.
    if (flags & kTextReadRawNames) {
        Separate(out);
        out += "namepos=raw";
    } else if (set.given && spec.namePosition >= 0 && spec.namePosition <= 4) {
        // Position 0 ("all") is written only when names are supplied as well; the other positions
        // need just a given header count.
        if (spec.namePosition != 0 || spec.namesGiven) {
            Separate(out);
            out += "namepos=";
            out += kNamePositionWords[spec.namePosition];
        }
    }
}

void AppendFormatText(std::string& out, const TextReadSpec& spec, const char* lastKey) {
    // The index is formatKind, and a kind outside 0 to 3 uses the caller's key. Each key carries
    // its own leading comma, so something must already be in the string; both callers have written
    // "ftype=" by then. The parser maps the first letter of the key back to the same kinds.
    const char* keys[] = {", format=", ", fformat=", ", cformat=", lastKey};
    out += keys[spec.formatKind >= 0 && spec.formatKind <= 3 ? spec.formatKind : 3];
    AppendQuoted(out, spec.formatText.c_str(), '"');
}

void WriteText(std::string& out, const TextReadSpec& spec, int flags) {
    out += "ftype=ascii, rectype=";
    // An out-of-range record type is treated as 0, "crlf". The clamped copy, not the field,
    // decides below which single size item fits: lines for 0, length for 1, fields for 2.
    const int recordType = spec.recordType >= 0 && spec.recordType <= 2 ? spec.recordType : 0;
    out += kRecordTypeWords[recordType];
    if (recordType == 0 && spec.linesPerRecord > 1) {
        out += ", reclines=";
        AppendInt(out, spec.linesPerRecord);
    } else if (recordType == 1 && spec.recordLength > 0) {
        out += ", reclen=";
        AppendInt(out, spec.recordLength);
    } else if (recordType == 2 && spec.fieldsPerRecord > 0) {
        out += ", recfields=";
        AppendInt(out, spec.fieldsPerRecord);
    }
    const TextReadSpec::CountSet& skip = spec.CurrentSet(spec.skip);
    if (skip.given) {
        out += ", skip=";
        AppendInt(out, skip.count);
    }
    if (spec.commentGiven && !spec.commentText.IsEmpty()) {
        out += ", comment=";
        AppendQuoted(out, spec.commentText.c_str(), '"');
    }
    if (!spec.skipEmptyLines) out += ", emptylines=keep";
    if (recordType == 0 && spec.tabWidth != 8) {
        out += ", tabwidth=";
        AppendInt(out, spec.tabWidth);
    }
    if (flags & kTextReadUndivided) {
        out += ", fieldtype=undivided";
        // Undivided records have no fields, so quotes, NA text, delimiters, formats and header
        // items are left out. The caller still appends the tail with names, line-end and bad-field
        // items.
        return;
    }
    // Type 2 has no word here because its explicit format key expresses it: the parser sets field
    // type 2 on meeting "fformat", "cformat" or "rformat" in a text specification. For type 1 the
    // word has to come before "format=", which the parser accepts as a width list only once the
    // field type is 1.
    static const char* const kFieldWords[] = {"delimited", "fixed", nullptr, "undivided"};
    if (spec.fieldType >= 0 && spec.fieldType <= 3 && kFieldWords[spec.fieldType]) {
        out += ", fieldtype=";
        out += kFieldWords[spec.fieldType];
    }
    if (spec.quotes >= 0 && spec.quotes <= 3 && spec.quotes != 2) {
        out += ", quotes=";
        out += kQuoteWords[spec.quotes];
    }
    if (!spec.naText.IsEmpty()) {
        out += ", na=";
        AppendQuoted(out, spec.naText.c_str(), '"');
    }
    if (spec.fieldType == 0 && spec.delimiterGiven) {
        // A custom delimiter set takes precedence over the delimiter kind, and "mult" is written
        // only along with it.
        if (spec.customDelimiter) {
            out += ", custom=";
            AppendQuoted(out, spec.customDelimiters.c_str(), '"');
            if (spec.multipleAsOne) out += ", mult";
        } else if (spec.delimiterKind >= 0 && spec.delimiterKind <= 5) {
            out += ", delim=";
            out += kDelimiterWords[spec.delimiterKind];
        }
    } else if (spec.fieldType == 1) {
        // The width list is written for "crlf" records only; with other record types a fixed field
        // type goes out without its columns.
        if (recordType == 0 && spec.widthsGiven && !spec.columnWidths.empty()) {
            out += ", format=";
            AppendWidths(out, spec);
        }
    } else if (spec.fieldType == 2 && !spec.formatText.IsEmpty()) {
        AppendFormatText(out, spec, ", rformat=");
    }
    AppendHeader(out, spec, flags);
}

void WriteBinary(std::string& out, const TextReadSpec& spec, int flags) {
    out += "ftype=binary";
    const bool fixed = spec.recordType == 1 && spec.recordLength > 0;
    if (flags & kTextReadUndivided) {
        out += ", fieldtype=undivided";
        if (fixed) {
            out += ", rectype=fixed, reclen=";
            AppendInt(out, spec.recordLength);
        }
    } else {
        out += spec.byteOrder == 0 ? ", endian=big" : ", endian=little";
        out += ", float=";
        out += kFloatWords[spec.floatFormat >= 0 && spec.floatFormat <= 2 ? spec.floatFormat : 0];
        out += ", string=";
        out += kStringWords[spec.stringLayout >= 0 && spec.stringLayout <= 2 ? spec.stringLayout : 1];
        // An explicit format takes the place of the fixed record length: with both set, only the
        // format is written.
        if (!spec.formatText.IsEmpty()) {
            AppendFormatText(out, spec, ", nformat=");
        } else if (fixed) {
            out += ", rectype=fixed, reclen=";
            AppendInt(out, spec.recordLength);
        }
    }
    const TextReadSpec::CountSet& skip = spec.CurrentSet(spec.skip);
    if (skip.given) {
        out += ", skip=";
        AppendInt(out, skip.count);
    }
}

void WriteTextOrBinaryTail(std::string& out, const TextReadSpec& spec) {
    AppendNamesAndDescriptions(out, spec, ",");
    if (spec.lineEnd >= 0 && spec.lineEnd <= 4 && spec.lineEnd != 1) {
        out += ", eoltype=";
        out += kLineEndWords[spec.lineEnd];
    }
    if (spec.badField >= 0 && spec.badField <= 3) {
        out += ", badfield=";
        out += kBadFieldWords[spec.badField];
    }
    if (spec.firstObservation > 0) {
        out += ", firstobs=";
        AppendInt(out, spec.firstObservation);
    }
    if (spec.lastObservation >= 1) {
        out += ", lastobs=";
        AppendInt(out, spec.lastObservation);
    }
}

void WriteSheetOrTableTail(std::string& out, const TextReadSpec& spec, int flags) {
    // With undivided records the whole header part is dropped, including "namepos=raw", so here
    // the undivided flag wins over the raw-names flag.
    if (!(flags & kTextReadUndivided)) AppendHeader(out, spec, flags);
    if (!spec.naText.IsEmpty()) {
        Separate(out);
        out += "na=";
        AppendQuoted(out, spec.naText.c_str(), '"');
    }
    AppendNamesAndDescriptions(out, spec, ", ");
}

}  // namespace

vstring WriteTextReadSpec(const TextReadSpec& spec, int flags) {
    std::string out;
    out.reserve(2048);
    const int code = spec.formatCode;
    // An unresolved text or binary specification sends only hints. With no flags the result is an
    // empty string; if both flags are set, undivided wins over raw names.
    if ((code == kDsFormatText || code == kDsFormatBinary) && spec.unresolved) {
        if (flags & kTextReadUndivided) out = "fieldtype=undivided, emptylines=keep";
        else if (flags & kTextReadRawNames) out = "namepos=raw";
    } else if (code == kDsFormatText || code == kDsFormatBinary) {
        if (spec.binary) WriteBinary(out, spec, flags);
        else WriteText(out, spec, flags);
        WriteTextOrBinaryTail(out, spec);
    } else if (code == kDsFormatExcel || code == kDsFormatExcelXml) {
        if (spec.rangeByName) {
            if (!spec.rangeName.IsEmpty()) {
                out += "range=";
                AppendQuotedIfBlank(out, spec.rangeName.c_str(), '\'');
            }
        } else if (spec.cellRange.IsSet()) {
            char text[SheetRange::kTextSize];
            out += "range=";
            out += spec.cellRange.ToText(text);
        }
        WriteSheetOrTableTail(out, spec, flags);
    } else if (code == kDsFormatHtml) {
        if (!spec.rangeName.IsEmpty()) {
            out += "table=";
            AppendQuotedIfBlank(out, spec.rangeName.c_str(), '\'');
        }
        const TextReadSpec::CountSet& skip = spec.CurrentSet(spec.skip);
        if (skip.given) {
            Separate(out);
            out += "skip=";
            AppendInt(out, skip.count);
        }
        WriteSheetOrTableTail(out, spec, flags);
    }
    // Added whatever the format code, also after an empty string, where Separate adds no comma and
    // the result is just "rawfields".
    if (flags & kTextReadRawFields) {
        Separate(out);
        out += "rawfields";
    }
    return vstring(out.c_str());
}

// Reads one pair starting at position and moves position past it, so repeated calls walk the
// string. From skip=2, comment="a, b" the first call gives "skip" and "2" and stops at the comma;
// the second steps over it and gives "comment" and "a, b". The key keeps its case. False means the
// end, or a place where no letter or digit starts a key.
bool NextOptionPair(std::string& key, std::string& value, const char* text, size_t& position) {
    const size_t length = std::strlen(text);
    size_t p = position;
    auto skipWhite = [&]() {
        while (p < length && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
    };
    skipWhite();
    if (p >= length) {
        position = p;
        return false;
    }
    if (text[p] == ',') {
        ++p;
        skipWhite();
    }
    const size_t keyStart = p;
    while (p < length && std::isalnum(static_cast<unsigned char>(text[p]))) ++p;
    if (p == keyStart) {
        position = p;
        return false;
    }
    key.assign(text + keyStart, p - keyStart);
    // Clearing matters because callers reuse the string: a bare key such as "mult" must come back
    // with an empty value, not that of the previous pair.
    value.clear();
    skipWhite();
    if (p < length && text[p] == '=') {
        ++p;
        skipWhite();
        if (p < length && (text[p] == '"' || text[p] == '\'')) {
            const char quote = text[p];
            const size_t open = p;
            size_t close = open + 1;
            while (close < length && text[close] != quote) ++close;
            // Without a closing quote, close equals length, and the value becomes the rest of the
            // text.
            const size_t after = close < length ? close + 1 : length;
            if (after < length && text[after] != ' ' && text[after] != ',') {
                // Characters glued to the closing quote: the whole word, quotes kept.
                size_t end = after;
                while (end < length && text[end] != ' ' && text[end] != ',') ++end;
                value.assign(text + open, end - open);
                p = end;
            } else {
                value.assign(text + open + 1, close - open - 1);
                p = after;
            }
        } else if (p < length && text[p] == '(') {
            // The value keeps its outer parentheses, which ParseWidths relies on when it starts at
            // index 1. Depth counting lets commas and nested groups stay inside one value; an
            // unclosed group runs to the end of the text.
            const size_t open = p;
            int depth = 0;
            while (p < length) {
                if (text[p] == '(') ++depth;
                else if (text[p] == ')' && --depth == 0) {
                    ++p;
                    break;
                }
                ++p;
            }
            value.assign(text + open, p - open);
        } else {
            // A bare value runs to the next comma, so blanks inside it survive and only those at
            // its end are trimmed.
            const size_t start = p;
            while (p < length && text[p] != ',') ++p;
            size_t end = p;
            while (end > start && text[end - 1] == ' ') --end;
            value.assign(text + start, end - start);
        }
    }
    position = p;
    return true;
}

namespace {

// A number of an option value, truncated toward zero; false without digits.
bool OptionNumber(const std::string& value, int* n) {
    // Fractions are cut, so "2.9" gives 2 and "-2.9" gives -2. On failure n is not written, and
    // callers then leave the field at its earlier value.
    const double x = vstring(value.c_str()).ParseNumber();
    if (IsMissing(x) || !std::isfinite(x)) return false;
    *n = static_cast<int>(std::trunc(x));
    return true;
}

// Compares without regard to case. The last argument sets the policy for unknown words: most
// callers pass -1 and keep the current setting, while "rectype" passes 0 and falls back to "crlf".
int WordIndex(const std::string& value, const char* const* words, int count, int otherwise) {
    const std::string lower = Lower1252(value);
    for (int k = 0; k < count; ++k)
        if (lower == Lower1252(words[k])) return k;
    return otherwise;
}

// The fixed-width list "(W5,3W10 / W8)": items of an optional repeat, one
// letter and a width; "/" puts a break before the item's first column.
void ParseWidths(TextReadSpec& spec, const std::string& value) {
    // The new list replaces the old one. The two vectors grow together, one entry per column.
    // "(W5,3W10 / W8)" gives widths 5, 10, 10, 10, 8 and breaks 0, 0, 0, 0, 1, the inverse of
    // AppendWidths.
    spec.columnWidths.clear();
    spec.breakBefore.clear();
    spec.columnWidths.reserve(20);
    spec.breakBefore.reserve(20);
    size_t p = 1;
    bool pendingBreak = false;
    while (p < value.size() && value[p] != ')') {
        while (p < value.size() && (value[p] == ' ' || value[p] == ',' || value[p] == '/')) {
            if (value[p] == '/') pendingBreak = true;
            ++p;
        }
        int repeat = 0;
        bool haveRepeat = false;
        while (p < value.size() && std::isdigit(static_cast<unsigned char>(value[p]))) {
            repeat = repeat * 10 + (value[p++] - '0');
            haveRepeat = true;
        }
        // The flag tells a missing repeat, which means 1, from a written 0, which adds no columns.
        if (!haveRepeat) repeat = 1;
        // Any letter is accepted and not looked at further. A malformed item ends the parsing, and
        // the columns read before it stay.
        if (p >= value.size() || !std::isalpha(static_cast<unsigned char>(value[p]))) break;
        ++p;
        int width = 0;
        bool haveWidth = false;
        while (p < value.size() && std::isdigit(static_cast<unsigned char>(value[p]))) {
            width = width * 10 + (value[p++] - '0');
            haveWidth = true;
        }
        if (!haveWidth) break;
        while (p < value.size() && value[p] == ' ') ++p;
        for (int k = 0; k < repeat; ++k) {
            spec.columnWidths.push_back(width);
            // Only the first column of a repeated item takes the break: "/ 3W10" gives 1, 0, 0.
            // AppendWidths can then fold the run back into one item.
            spec.breakBefore.push_back(k == 0 && pendingBreak ? 1 : 0);
        }
        pendingBreak = false;
    }
}

// Expects the key in lower case; the caller sees to that. Keys without a branch, such as "names"
// or "eoltype", change nothing, so the specification keeps what it held.
void ParseTextOrBinaryKey(TextReadSpec& spec, const std::string& key, const std::string& value, int flags) {
    int n = 0;
    if (key == "ftype") {
        const std::string lower = Lower1252(value);
        if (lower == "ascii") spec.binary = 0;
        else if (lower == "binary") spec.binary = 1;
    } else if (key == "rectype") {
        spec.recordType = WordIndex(value, kRecordTypeWords, 3, 0);
    } else if (key == "reclen") {
        if (OptionNumber(value, &n)) spec.recordLength = n;
    } else if (key == "reclines") {
        if (OptionNumber(value, &n)) spec.linesPerRecord = n;
    } else if (key == "recfields") {
        // Written for streamed records; read back so that the count survives.
        if (OptionNumber(value, &n)) spec.fieldsPerRecord = n;
    } else if (key == "fields" || key == "fieldtype") {
        // "fieldtype" is the key the writer uses; both name the field type.
        // Whole records asked for by a preview are the preview's choice, not
        // the field type the user chose.
        static const char* const kFieldWords[] = {"delimited", "fixed", "streamed", "undivided"};
        const int type = WordIndex(value, kFieldWords, 4, -1);
        if (type >= 0 && !(flags & kTextReadUndivided)) spec.fieldType = type;
    } else if (key == "skip" || key == "skiprow") {
        if (OptionNumber(value, &n)) {
            spec.SkipCount() = n;
            spec.SkipGiven() = 1;
        }
    } else if (key == "comment") {
        spec.commentText = value.c_str();
        spec.commentGiven = 1;
    } else if (key == "emptylines") {
        // A bare "emptylines" counts as "keep"; any other word turns skipping on.
        spec.skipEmptyLines = value.empty() || Lower1252(value) == "keep" ? 0 : 1;
    } else if (key == "tabwidth") {
        if (OptionNumber(value, &n)) spec.tabWidth = n;
    } else if (key == "quotes") {
        const int q = WordIndex(value, kQuoteWords, 4, -1);
        if (q >= 0) spec.quotes = q;
    } else if (key == "na") {
        spec.naText = value.c_str();
    } else if (key == "delim") {
        const int kind = WordIndex(value, kDelimiterWords, 6, -1);
        if (kind >= 0) {
            spec.delimiterKind = kind;
            spec.customDelimiter = 0;
        } else {
            // A value that is not a known delimiter word is itself taken as the delimiter
            // characters, so delim=";" acts like custom=";".
            spec.customDelimiters = value.c_str();
            spec.customDelimiter = 1;
        }
        spec.delimiterGiven = 1;
    } else if (key == "custom") {
        spec.customDelimiters = value.c_str();
        spec.customDelimiter = 1;
        spec.delimiterGiven = 1;
    } else if (key == "mult") {
        const std::string lower = Lower1252(value);
        if (lower.empty() || lower == "on") spec.multipleAsOne = 1;
        else if (lower == "off") spec.multipleAsOne = 0;
    } else if (key == "endian") {
        const std::string lower = Lower1252(value);
        if (lower == "little") spec.byteOrder = 1;
        else if (lower == "big") spec.byteOrder = 0;
    } else if (key == "string") {
        const int layout = WordIndex(value, kStringWords, 3, -1);
        if (layout >= 0) spec.stringLayout = layout;
    } else if (key == "fpoint" || key == "float") {
        // The writer says "float"; both keys name the floating-point format,
        // so that a binary file's choice survives a refresh.
        const int format = WordIndex(value, kFloatWords, 3, -1);
        if (format >= 0) spec.floatFormat = format;
    } else if (key == "format") {
        // The meaning of "format" depends on what was read before it: format text for binary, a
        // width list for text with fixed fields, otherwise nothing. "ftype" and "fieldtype" must
        // therefore come earlier in the string, as the writer places them.
        if (spec.binary) {
            // A binary file's own format language.
            spec.formatKind = 0;
            spec.formatText = value.c_str();
        } else if (!(flags & kTextReadUndivided) && spec.fieldType == 1) {
            spec.widthsGiven = 1;
            if (!value.empty() && value[0] == '(') ParseWidths(spec, value);
        }
    } else if (key == "fformat" || key == "cformat" || key == "rformat" || key == "nformat") {
        // An explicit format: Fortran, C scanf or column ranges for text,
        // column ranges for binary records.
        spec.formatKind = key[0] == 'f' ? 1 : key[0] == 'c' ? 2 : 3;
        spec.formatText = value.c_str();
        if (!spec.binary) spec.fieldType = 2;
    } else if (key == "colhead" || key == "label") {
        if (OptionNumber(value, &n)) {
            spec.HeaderLines() = n;
            spec.HeaderGiven() = 1;
        }
    } else if (key == "namepos") {
        // An unknown word leaves the position alone. That includes "raw", which the writer emits
        // because of a flag, so reading it back does not overwrite the stored choice.
        const std::string lower = Lower1252(value);
        if (lower == "first") spec.namePosition = 2;
        else if (lower == "last") spec.namePosition = 3;
        else if (lower == "all") spec.namePosition = 0;
        else if (lower == "none") spec.namePosition = 1;
        else if (lower == "discard") spec.namePosition = 4;
    } else if (key == "scan") {
        if (OptionNumber(value, &n)) spec.scan = n;
    } else if (key == "firstobs") {
        if (OptionNumber(value, &n)) spec.firstObservation = n;
    } else if (key == "lastobs") {
        if (OptionNumber(value, &n)) spec.lastObservation = n;
    }
}

// Shared by the sheet and HTML formats, which take only the header count and NA text here; other
// keys are ignored.
void ParseHeaderOrNa(TextReadSpec& spec, const std::string& key, const std::string& value) {
    int n = 0;
    if (key == "colhead" || key == "label") {
        if (OptionNumber(value, &n)) {
            spec.HeaderLines() = n;
            spec.HeaderGiven() = 1;
        }
    } else if (key == "na") {
        spec.naText = value.c_str();
    }
}

}  // namespace

// Merges into the specification without resetting it, so options absent from the text keep their
// values. The format code must be set beforehand, as it decides which keys are understood. A null
// text reads nothing but still marks the specification resolved, and the result is true in every
// case.
bool ParseTextReadSpec(TextReadSpec& spec, const char* text, int flags) {
    std::string key, value;
    size_t position = 0;
    const int code = spec.formatCode;
    while (text && NextOptionPair(key, value, text, position)) {
        key = Lower1252(key);
        if (code == kDsFormatText || code == kDsFormatBinary) {
            ParseTextOrBinaryKey(spec, key, value, flags);
        } else if (code == kDsFormatExcel || code == kDsFormatExcelXml) {
            if (key == "range") {
                spec.cellRange.Parse(value.c_str());
                // The sheet name found in the range is taken over only when ranges go by name and
                // none is set yet; a name already chosen stays.
                if (spec.rangeByName && spec.rangeName.IsEmpty() && spec.cellRange.sheetName[0])
                    spec.rangeName = spec.cellRange.sheetName;
            } else {
                ParseHeaderOrNa(spec, key, value);
            }
        } else if (code == kDsFormatHtml) {
            int n = 0;
            if (key == "table") {
                spec.cellRange.Parse(value.c_str());
            } else if (key == "skip" || key == "skiprow") {
                if (OptionNumber(value, &n)) {
                    spec.SkipCount() = n;
                    spec.SkipGiven() = 1;
                }
            } else {
                ParseHeaderOrNa(spec, key, value);
            }
        }
    }
    // From here on WriteTextReadSpec writes the full set of items for text and binary formats
    // instead of the short hints.
    spec.unresolved = 0;
    return true;
}
