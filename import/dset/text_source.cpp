// Text and binary files as tables: delimited text cut by the system's own
// text reader, fixed columns and whole lines cut here, fixed-length binary
// records; the cutting of any grid into a table by its header lines; and
// tables written as comma-separated text.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/threads/share_out.h"
#include "data/dates/date_format_guess.h"
#include "import/ascii_file.h"
#include "import/dset/dset_internal.h"
#include "import/foreign_target.h"
#include "import/text_read_spec.h"
#include "platform/file_replacement.h"

namespace {

// Whether every filled cell of the column reads as a date under one guess
// of how the column writes them (the guess of pasted and imported columns,
// every value counted): the date numbers, NA where a cell is empty.
bool TextColumnOfDates(const dset::ColumnGrid& grid, size_t k, size_t first, size_t last, std::vector<double>* days) {
    std::vector<std::string> texts;
    std::vector<size_t> rows;
    for (size_t r = first; r < last; ++r) {
        if (grid.Empty(r, k)) continue;
        texts.emplace_back(grid.Text(r, k));
        rows.push_back(r - first);
    }
    if (texts.empty()) return false;
    std::vector<const char*> pointers;
    pointers.reserve(texts.size());
    for (const std::string& text : texts) pointers.push_back(text.c_str());
    std::vector<double> values(texts.size(), NA);
    if (!ConvertTextColumnToDates(pointers.data(), static_cast<int>(pointers.size()), false, 1.0, values.data()))
        return false;
    for (double value : values)
        if (IsNA(value)) return false;
    days->assign(last - first, NA);
    for (size_t i = 0; i < rows.size(); ++i) (*days)[rows[i]] = values[i];
    return true;
}

}  // namespace

namespace dset {
namespace {

// The text reader's target when it only hands out cells: nothing is stored.
class GridTarget : public ForeignTarget {
public:
    int Columns() override { return 0; }
    int DataRows(const ForeignFile&) override { return 0; }
    void FillForeignTargets(double, const ForeignFile&) override {}
    long long CountForeignCells(const ForeignFile&) override { return 0; }
    void PositionOfCell(long long, CellPosition*, const ForeignFile&) override {}
    bool IsDataCell(const CellPosition&, const ForeignFile&) override { return false; }
    void StoreForeignCell(double, const std::string&, const CellPosition&) override {}
    void StoreForeignValue(double, const CellPosition&) override {}
    void StoreForeignText(const std::string&, const CellPosition&) override {}
    void WriteForeignCell(const CellPosition&, ForeignFile&) override {}
};

void PutCell(ColumnGrid& grid, size_t row, size_t column, const Cell& cell) {
    grid.Put(row, column, cell.text, cell.empty, cell.numeric, cell.value);
}

// A field's text as a number or NA (true) or plain text.
bool NumberOfField(const std::string& text, const std::string& naText, double* value) {
    if (text == "NA" || (!naText.empty() && text == naText)) {
        *value = NA;
        return true;
    }
    if (text.empty()) return false;
    char* end = nullptr;
    const double x = std::strtod(text.c_str(), &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    if (!end || *end != 0 || !std::isfinite(x)) return false;
    const char first = text[0];
    if (!(std::isdigit(static_cast<unsigned char>(first)) || first == '-' || first == '+' || first == '.')) return false;
    *value = x;
    return true;
}

Cell FieldCell(std::string text, const std::string& naText) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
    size_t a = 0;
    while (a < text.size() && text[a] == ' ') ++a;
    text.erase(0, a);
    Cell cell;
    cell.empty = text.empty();
    cell.numeric = NumberOfField(text, naText, &cell.value);
    cell.text = std::move(text);
    return cell;
}

std::string ExpandTabs(const std::string& line, int width) {
    if (width <= 0 || line.find('\t') == std::string::npos) return line;
    std::string out;
    for (char c : line) {
        if (c == '\t') {
            do out += ' ';
            while (out.size() % static_cast<size_t>(width) != 0);
        } else {
            out += c;
        }
    }
    return out;
}

int LinesGrid(const std::string& path, TextReadSpec& spec, ColumnGrid& grid) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(kDsCannotOpen, "Unable to open '" + path + "'");
    std::string line;
    const std::string naText = spec.naText.c_str();
    size_t row = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (spec.fieldType == 3) {
            Cell cell;
            cell.text = line;
            cell.empty = line.empty();
            PutCell(grid, row++, 0, cell);
            continue;
        }
        line = ExpandTabs(line, spec.tabWidth);
        size_t at = 0;
        for (size_t k = 0; k < spec.columnWidths.size(); ++k) {
            const size_t width = static_cast<size_t>(std::max(spec.columnWidths[k], 0));
            PutCell(grid, row, k, FieldCell(at < line.size() ? line.substr(at, width) : std::string(), naText));
            at += width;
        }
        if (spec.columnWidths.empty()) PutCell(grid, row, 0, FieldCell(line, naText));
        ++row;
    }
    return Ok();
}

// Lines to skip, then empty lines dropped unless kept.
int SkipRows(TextReadSpec& spec, ColumnGrid& grid) {
    const size_t rows = grid.Rows();
    const int skip = spec.SkipGiven() ? spec.SkipCount() : 0;
    std::vector<char> keep(rows, 1);
    bool dropped = false;
    for (size_t r = 0; r < rows && r < static_cast<size_t>(std::max(skip, 0)); ++r) {
        keep[r] = 0;
        dropped = true;
    }
    if (spec.skipEmptyLines) {
        std::vector<char> filled(rows, 0);
        for (size_t k = 0; k < grid.Width(); ++k) grid.MarkFilled(k, filled);
        for (size_t r = 0; r < rows; ++r) {
            if (keep[r] && !filled[r]) {
                keep[r] = 0;
                dropped = true;
            }
        }
    }
    if (dropped) grid.KeepRows(keep);
    return Ok();
}

// Threads that cut a large delimited file, and the least share of it
// that a thread is given.
constexpr int kTextReadThreads = 8;
constexpr size_t kTextReadChunkBytes = size_t{4} << 20;

// No more threads than the cores the process may run on: the parts cut
// are appended to the first one's cells, so each part past the cores would
// only add to that copy.
int TextReadThreads() { return std::min(UsableCores(), kTextReadThreads); }

}  // namespace

int CutDelimitedText(const std::string& path, ForeignFileOptions& options, const std::string& naText,
                     ColumnGrid& grid, bool inPlace, int threadLimit, size_t chunkBytes, bool* cutInPlace) {
    if (cutInPlace) *cutInPlace = false;
    GridTarget target;
    AsciiFile reader(options, target);
    reader.SetClassifyCells(false);
    const int pending = ErrorCode();
    if (!reader.OpenRead(path)) {
        ClearError();
        return Fail(kDsCannotOpen, "Unable to open '" + path + "'");
    }
    // The common file (one delimiter, no comments) is cut in place and
    // among threads; the reader reads what that way cannot.
    const int quote = options.singleQuote ? '\'' : '"';
    if (inPlace && pending == 0 && !options.manyAsOne && options.commentChars.empty() && grid.Width() == 0 &&
        grid.Rows() == 0 &&
        ReadDelimitedInPlace(path, reader, reader.DelimiterTable(), quote, naText, grid, threadLimit, chunkBytes)) {
        if (cutInPlace) *cutInPlace = true;
        return Ok();
    }
    // The reader's cells are classified once they are all in, so they keep
    // their texts.
    grid.SetLean(false);
    reader.BeginRead(0);
    const long long total = reader.UnreadBytes();
    // Once the first lines are read the rest of the file is taken to
    // hold lines of the same length, so the columns grow once.
    constexpr int kLinesBeforeEstimate = 1000;
    bool estimated = false;
    for (;;) {
        const int line = reader.LineIndex();
        if (!estimated && line == kLinesBeforeEstimate) {
            estimated = true;
            const long long used = total - reader.UnreadBytes();
            const double rows = static_cast<double>(line) * static_cast<double>(total) / std::max(used, 1LL) * 1.05;
            // Only a room in proportion to the file: lines that grow
            // longer later would otherwise ask for far too much.
            constexpr double kCellBytes = 24;
            if (used > 0 && rows * static_cast<double>(std::max<size_t>(grid.Width(), 1)) * kCellBytes <=
                                4.0 * static_cast<double>(total))
                grid.ReserveRows(static_cast<size_t>(rows) + 16);
        }
        const AsciiFile::CellRead read = reader.ReadCell();
        if (read.hadCharacters || !read.endOfFile) {
            const CellPosition& position = reader.LastPosition();
            grid.Put(static_cast<size_t>(std::max(position.observation, 0)),
                     static_cast<size_t>(std::max(position.column, 0)), reader.CellText(), !read.hadCharacters,
                     false, NA);
            grid.CoverRows(static_cast<size_t>(line) + 1);
        }
        if (read.endOfFile || ErrorPending()) break;
    }
    if (ErrorPending() && !pending) {
        std::string message = GetErrorMessage().c_str();
        ClearError();
        return Fail(kDsReadFailed, "Unable to read '" + path + "': " + message);
    }
    // Numbers, NA and the NA text are told apart once the cells are in,
    // a column to a thread.
    grid.ClassifyCells([&](std::string_view text, double* value) {
        if (reader.ParseCellValue(text, value)) return true;
        if (!naText.empty() && text == naText) {
            *value = NA;
            return true;
        }
        return false;
    });
    return Ok();
}

int TextGrid(const std::string& path, TextReadSpec& spec, ColumnGrid& grid) {
    // Cutting the fields another way than the format asks would give the
    // user wrong columns without a word.
    if (spec.fieldType == 2 && !spec.formatText.IsEmpty())
        return Fail(kDsNotAvailable, "Reads by an explicit format are not available");
    if (spec.fieldType == 3 || (spec.fieldType == 1 && spec.widthsGiven)) {
        if (int status = LinesGrid(path, spec, grid)) return status;
    } else {
        std::FILE* probe = std::fopen(path.c_str(), "rb");
        if (!probe) return Fail(kDsCannotOpen, "Unable to open '" + path + "'");
        std::fclose(probe);
        ForeignFileOptions options{ForeignFileOptions::NoReset()};
        options.targetType = kTypeMatrix;
        options.rectangular = 1;
        options.naText = spec.naText.IsEmpty() ? "NA" : spec.naText.c_str();
        options.singleQuote = spec.quotes == 0 ? 1 : 0;
        if (spec.commentGiven) options.commentChars = spec.commentText.c_str();
        if (!spec.delimiterGiven) {
            // The file's own delimiter: a comma when there is one, else a
            // tab, else runs of blanks.
            ScanTextFileDelimiters(options, path);
            spec.delimiterGiven = 1;
            spec.customDelimiter = 0;
            spec.delimiterKind = options.comma ? 0 : options.tab ? 1 : 2;
        }
        if (spec.customDelimiter) {
            options.custom = 1;
            options.customChars = spec.customDelimiters.c_str();
            options.manyAsOne = spec.multipleAsOne;
        } else {
            options.comma = options.tab = options.space = options.manyAsOne = 0;
            switch (spec.delimiterKind) {
                case 0: options.comma = 1; break;
                case 1: options.tab = 1; break;
                case 2: case 3: options.space = 1; options.manyAsOne = 1; break;
                default: options.space = options.tab = 1; options.manyAsOne = 1; break;
            }
        }
        if (int status = CutDelimitedText(path, options, spec.naText.c_str(), grid, true, TextReadThreads(),
                                          kTextReadChunkBytes))
            return status;
    }
    return SkipRows(spec, grid);
}

int BinaryTable(const std::string& path, TextReadSpec& spec, Table& table) {
    if (!spec.formatText.IsEmpty() && spec.fieldType != 3)
        return Fail(kDsNotAvailable, "Reads by an explicit format are not available");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(kDsCannotOpen, "Unable to open '" + path + "'");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (spec.recordType != 1 || spec.recordLength <= 0) {
        // Without a record length the whole file is one record.
        spec.recordType = 1;
        spec.recordLength = static_cast<int>(std::min<size_t>(bytes.size(), 32000));
        if (spec.recordLength == 0) spec.recordLength = 1;
    }
    const size_t length = static_cast<size_t>(spec.recordLength);
    size_t start = spec.SkipGiven() ? static_cast<size_t>(std::max(spec.SkipCount(), 0)) * length : 0;
    Column column;
    column.name = "record";
    column.format = {kDsElemBytes, spec.recordLength, -1, {}};
    for (size_t at = start; at < bytes.size(); at += length) column.texts.push_back(bytes.substr(at, length));
    table.rows = static_cast<int64_t>(column.texts.size());
    table.columns.clear();
    table.columns.push_back(std::move(column));
    return Ok();
}

std::string ResolvedHeaderItems(const TextReadSpec& spec) {
    TextReadSpec copy = spec;
    std::string out;
    const TextReadSpec::CountSet& set = copy.CurrentSet(copy.header);
    if (set.given) {
        out = "colhead=" + std::to_string(set.count);
        static const char* const kWords[] = {"all", "none", "first", "last", "discard"};
        if (copy.namePosition >= 0 && copy.namePosition <= 4 && (copy.namePosition != 0 || copy.namesGiven))
            out += std::string(", namepos=") + kWords[copy.namePosition];
    }
    return out;
}

bool TableFromGrid(ColumnGrid& grid, TextReadSpec& spec, Table& table) {
    const size_t width = grid.Width();
    const size_t rows = grid.Rows();
    // Header lines: as given, else one when the first row is all text and a
    // later row holds a number.
    int headers = 0;
    if (spec.HeaderGiven()) {
        headers = std::max(spec.HeaderLines(), 0);
    } else if (rows >= 2) {
        bool firstText = true;
        bool anyFirst = false;
        for (size_t k = 0; k < width; ++k) {
            if (grid.Numeric(0, k)) firstText = false;
            if (!grid.Empty(0, k)) anyFirst = true;
        }
        bool laterNumber = false;
        for (size_t k = 0; k < width && !laterNumber; ++k)
            for (size_t r = 1; r < rows && !laterNumber; ++r)
                if (grid.Numeric(r, k) && !grid.Empty(r, k)) laterNumber = true;
        headers = firstText && anyFirst && laterNumber ? 1 : 0;
        spec.HeaderLines() = headers;
        spec.HeaderGiven() = 1;
        if (headers) spec.namePosition = 2;
    }
    headers = std::min<int>(headers, static_cast<int>(rows));
    size_t first = static_cast<size_t>(headers);
    size_t last = rows;
    if (spec.firstObservation > 0) first = std::min(last, first + static_cast<size_t>(spec.firstObservation - 1));
    if (spec.lastObservation >= 1) last = std::min(last, static_cast<size_t>(headers) + spec.lastObservation);
    if (last < first) last = first;

    // The type of each column: numbers when every filled cell is a number,
    // dates when every filled cell is a date, text otherwise. The texts the
    // table takes must all be there before anything is taken.
    std::vector<unsigned char> numberColumn(width), dateColumn(width);
    for (size_t k = 0; k < width; ++k) {
        bool numbers = true, dates = true, any = false;
        grid.Survey(k, first, last, &any, &numbers, &dates);
        numberColumn[k] = !any || numbers;
        dateColumn[k] = any && dates;
        for (int h = 0; h < headers; ++h)
            if (!grid.TextKept(static_cast<size_t>(h), k)) return false;
        if (!numberColumn[k])
            for (size_t r = first; r < last; ++r)
                if (!grid.TextKept(r, k)) return false;
    }

    table.columns.assign(width, Column());
    table.rows = static_cast<int64_t>(last - first);
    const size_t count = last - first;
    auto join = [](const std::vector<std::string>& parts, size_t from, size_t to) {
        std::string out;
        for (size_t p = from; p < to; ++p) {
            if (parts[p].empty()) continue;
            if (!out.empty()) out += ' ';
            out += parts[p];
        }
        return out;
    };
    for (size_t k = 0; k < width; ++k) {
        Column& column = table.columns[k];
        // Names and descriptions from the header lines.
        std::vector<std::string> lines;
        for (int h = 0; h < headers; ++h) lines.emplace_back(grid.Text(static_cast<size_t>(h), k));
        if (!lines.empty()) {
            switch (spec.namePosition) {
                case 0: column.name = join(lines, 0, lines.size()); break;
                case 1: column.label = join(lines, 0, lines.size()); break;
                case 2: column.name = lines[0]; column.label = join(lines, 1, lines.size()); break;
                case 3: column.name = lines.back(); column.label = join(lines, 0, lines.size() - 1); break;
                default: break;
            }
        }
        if (spec.namesGiven && k < spec.names.size() && !spec.names[k].IsEmpty()) column.name = spec.names[k].c_str();
        if (spec.descriptionsGiven && k < spec.descriptions.size()) column.label = spec.descriptions[k].c_str();
        if (column.name.empty()) {
            column.name = (k + 1 < 10 ? "series0" : "series") + std::to_string(k + 1);
        }
        if (numberColumn[k]) {
            column.format = {dateColumn[k] ? kDsElemDate : kDsElemNumber, 0, -1, {}};
            column.numbers = grid.TakeValues(k, first, last);
        } else if (std::vector<double> days; TextColumnOfDates(grid, k, first, last, &days)) {
            // Dates written as text ("1974-01-01", "1974Q1"): a column of
            // date numbers, which the page is then offered as its dating.
            column.format = {kDsElemDate, 0, -1, {}};
            column.numbers = std::move(days);
        } else {
            column.format = {kDsElemText, 0, -1, {}};
            column.texts.resize(count);
            for (size_t r = first; r < last; ++r) {
                const std::string_view text = grid.Text(r, k);
                column.texts[r - first].assign(text);
                column.format.width = std::max(column.format.width, static_cast<int>(text.size()));
            }
        }
    }
    return true;
}

bool TableFromGrid(const Grid& grid, TextReadSpec& spec, Table& table) {
    ColumnGrid columns;
    for (size_t r = 0; r < grid.size(); ++r)
        for (size_t k = 0; k < grid[r].size(); ++k) {
            const Cell& cell = grid[r][k];
            columns.Put(r, k, cell.text, cell.empty, cell.numeric, cell.value, cell.date);
        }
    columns.CoverRows(grid.size());
    return TableFromGrid(columns, spec, table);
}

int TextSave(const std::string& path, const Table& table) {
    platform::FileReplacement replacement;
    if (!replacement.Begin(path)) return Fail(kDsCannotOpen, "Unable to create '" + path + "'");
    std::string out;
    auto quoted = [](const std::string& text) {
        if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
        std::string q = "\"";
        for (char c : text) {
            if (c == '"') q += '"';
            q += c;
        }
        return q + "\"";
    };
    for (size_t k = 0; k < table.columns.size(); ++k) out += (k ? "," : "") + quoted(table.columns[k].name);
    out += "\n";
    for (int64_t r = 0; r < table.rows; ++r) {
        for (size_t k = 0; k < table.columns.size(); ++k) {
            if (k) out += ",";
            const Column& column = table.columns[k];
            if (column.IsText()) {
                out += quoted(column.texts[r]);
            } else if (IsMissing(column.numbers[r])) {
                out += "NA";
            } else {
                char number[32];
                std::snprintf(number, sizeof number, "%.15g", column.numbers[r]);
                out += number;
            }
        }
        out += "\n";
    }
    const char* p = out.data();
    size_t left = out.size();
    while (left > 0) {
        const ssize_t n = ::write(replacement.Descriptor(), p, left);
        if (n <= 0) {
            replacement.Discard();
            return Fail(kDsWriteFailed, "Unable to write '" + path + "'");
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (!replacement.Commit()) return Fail(kDsWriteFailed, "Unable to write '" + path + "'");
    return Ok();
}

}  // namespace dset
