// The data commands over a page's series: SORT of the observations by key
// series, DATA (a group of series, missing ones made), READ and WRITE of
// series as columns of a text file, and PARAM of coefficient values.
#include "command/commands/data_commands.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "command/command_processor.h"
#include "command/commands/command_dialog_access.h"
#include "core/files/paths.h"
#include "core/files/save_replacement.h"
#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/specification_text.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "workfile/pages/page_sort.h"
#include "workfile/pages/workfile.h"
#include "platform/text_encoding.h"

namespace {

void RepaintStaleWindows() {
    if (GetObjectWindowAccess().RepaintStaleWindows) GetObjectWindowAccess().RepaintStaleWindows();
}

workfile* CurrentPage() { return ActivePageOf(GetCurrentWorkfile()); }

// SORT(D) keys: the page's observations in the order of the key series
// (series or expressions, the first outermost); ties keep their order. A
// structured page loses its structure, after asking when no program runs.
void Sort(CommandProcessor& processor) {
    if (ErrorPending() || CheckWorkfileAvailable(1)) return;
    bool descending = processor.options[0].EqualsChars("D");
    vstring keys(processor.arguments.Trimmed());
    // Without keys the sort dialog asks, again while its keys stay empty.
    while (keys.IsEmpty()) {
        const CommandDialogAccess& dialogs = GetCommandDialogAccess();
        if (!CanShowDialog() || !dialogs.RunSortDialog) {
            SetError(kErrorIncompleteInBatch);
            return;
        }
        bool down = false;
        if (!dialogs.RunSortDialog(keys, &down)) return;
        keys = keys.Trimmed();
        descending = down;
    }
    workfile* page = CurrentPage();
    // A key listed twice counts once; expressions become automatic series
    // that the group holds until the sort is done.
    series_list group(30);
    group.AddItems(keys.c_str(), false, false, kItemExpressions, false, nullptr);
    if (ErrorPending()) return;
    std::vector<series*> keySeries;
    for (int i = 0; i < group.Count(); ++i) {
        series* key = group.GetMemberSeries(i);
        if (!key) {
            SetErrorWithChars(kErrorNotASeries, group.GetMemberName(i).c_str(), "");
            return;
        }
        keySeries.push_back(key);
    }
    std::vector<int> order = PageSortOrder(keySeries, descending);
    if (order.empty()) return;
    // The keys are read: the order is fixed before the page moves.
    group.ReleaseMembers();
    page->SortPage(order, true);
    page->changed = 1;
    RepaintStaleWindows();
}

// DATA names: an untitled group of the series named, the ones that do not
// exist made as new series of the page.
void EditData(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    auto* group = new series_list(30);
    group->AddItems(processor.arguments.Trimmed().c_str(), true, false, kItemExpressions, false, nullptr);
    RepaintStaleWindows();
    if (ErrorPending()) {
        delete group;
        return;
    }
    group->SetFlagByte(0, 2);
    // Untitled, the group lives only in its window; in a program it goes.
    FinishNewObject(group, "", false, true, nullptr, nullptr, true);
}

// The options of a text transfer that the commands read.
struct TextTransferOptions {
    std::string naText = "NA";
    int skipRows = 0;
    int skipColumns = 0;
    bool namesInFile = true;  // WRITE: a first row of names; READ: decided by the file
    bool dates = false;       // WRITE: each row starts with its observation label
    bool byRows = false;      // series run in rows, one row per series
    // The delimiter switches of the D options; a text WRITE starts with tab.
    bool tab = true;
    bool comma = false;
    // WRITE separates cells by a tab when that switch is on, else by a
    // comma when that one is, else by a blank.
    char Delimiter() const { return tab ? '\t' : comma ? ',' : ' '; }
};

bool ReadTransferOptions(const CommandProcessor& processor, bool write, TextTransferOptions* options) {
    bool delimiterGiven = false;
    for (int i = 0; i < CommandProcessor::kMaxOptions; ++i) {
        const vstring& option = processor.options[i];
        if (option.IsEmpty()) continue;
        const char* text = option.c_str();
        const char* equals = std::strchr(text, '=');
        std::string key = equals ? std::string(text, equals) : std::string(text);
        std::string value = equals ? std::string(equals + 1) : std::string();
        if (key == "NA" && equals) {
            // The NA text keeps the letter case it was typed in.
            const char* typed = std::strchr(processor.typedOptions[i].c_str(), '=');
            options->naText = typed ? typed + 1 : value;
        } else if ((key == "SKIPROW" || key == "SKIPCOL") && equals) {
            const int n = std::atoi(value.c_str());
            if (n < 0) {
                SetError(kErrorNegativeSkip);
                return false;
            }
            (key == "SKIPROW" ? options->skipRows : options->skipColumns) = n;
        } else if (key == "D" && equals) {
            // The first D option clears the delimiters; each one sets one:
            // S blank, C comma, T tab (A, letters, matters only to READ).
            if (!delimiterGiven) options->tab = options->comma = false;
            delimiterGiven = true;
            if (value == "T") options->tab = true;
            if (value == "C") options->comma = true;
        } else if (key == "T" && !equals) {
            options->byRows = true;
        } else if (key == "NONAMES") {
            options->namesInFile = false;
        } else if (key == "NAMES") {
            options->namesInFile = true;
        } else if (write && (key == "ID" || key == "DATES")) {
            options->dates = true;
        } else if (write && (key == "NOID" || key == "NODATES")) {
            options->dates = false;
        }
    }
    return true;
}

// The observations of the page's current sample, in order.
std::vector<int> IncludedObservations() {
    std::vector<int> included;
    std::unique_ptr<sample> over = CurrentSampleCopy();
    if (!over) return included;
    for (int obs = over->first; obs >= 0 && obs <= over->last; ++obs)
        if (over->IsIncluded(obs)) included.push_back(obs);
    return included;
}

// The cells of one line: blanks, tabs and commas separate them; a cell in
// double quotes may hold any of them.
std::vector<std::string> SplitCells(const std::string& line) {
    std::vector<std::string> cells;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= n) break;
        std::string cell;
        if (line[i] == '"') {
            ++i;
            while (i < n && line[i] != '"') cell += line[i++];
            if (i < n) ++i;
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != ',' && line[i] != '\r') cell += line[i++];
        }
        cells.push_back(cell);
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i < n && line[i] == ',') ++i;
    }
    return cells;
}

// A cell as a number: the NA text and anything that is not a whole number
// read NA; false when the cell is no number at all (a header cell).
bool CellValue(const std::string& cell, const std::string& naText, double* value) {
    if (cell == naText || cell.empty()) {
        *value = NA;
        return true;
    }
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(cell.c_str(), &end);
    if (end == cell.c_str() || *end != '\0') {
        *value = NA;
        return false;
    }
    *value = parsed;
    return true;
}

std::string FormatCell(double value, const std::string& naText) {
    if (IsMissing(value)) return naText;
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// Whether the names part is a count of series (their names then come from
// the file's first row).
bool IsSeriesCount(const vstring& names, int* count) {
    const char* text = names.c_str();
    if (!*text) return false;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    *count = std::atoi(text);
    return true;
}

using CellTable = std::vector<std::vector<std::string>>;

// Rows become columns; short rows count as padded with empty cells.
CellTable Transposed(const CellTable& table) {
    size_t width = 0;
    for (const auto& row : table) width = row.size() > width ? row.size() : width;
    CellTable turned(width, std::vector<std::string>(table.size()));
    for (size_t i = 0; i < table.size(); ++i)
        for (size_t j = 0; j < table[i].size(); ++j) turned[j][i] = table[i][j];
    return turned;
}

// A cell of the table as READ sees it: row `row` of the series' columns,
// column `column`; with byRows the file's rows are the columns. Null for a
// cell the file does not have, which reads as an empty cell. The table is
// looked up in place rather than turned: one long row over many short ones
// would make a turned table of their product.
const std::string* CellAt(const CellTable& table, bool byRows, size_t row, size_t column) {
    if (byRows) std::swap(row, column);
    if (row >= table.size() || column >= table[row].size()) return nullptr;
    return &table[row][column];
}

// WRITE path names: the series of the group as columns over the current
// sample (as rows with T), separated by tabs (or as the D options say), with
// the names first (unless NONAMES) and, with DATES, the observation labels.
// The file goes to a temporary file beside the path first
// (SaveReplacement), so that a failed write leaves an existing file as it
// was, and a file rewritten keeps its permissions.
void WriteText(series_list& group, const vstring& path, const TextTransferOptions& options) {
    if (!ConfirmOverwrite(path)) return;
    workfile* page = CurrentPage();
    const int columns = group.Count();
    CellTable table;
    if (options.namesInFile) {
        std::vector<std::string> names;
        if (options.dates) names.push_back("obs");
        for (int j = 0; j < columns; ++j) names.push_back(group.GetMemberName(j).c_str());
        table.push_back(names);
    }
    for (int obs : IncludedObservations()) {
        std::vector<std::string> row;
        if (options.dates) row.push_back(page->FormatObsLabel(obs));
        for (int j = 0; j < columns; ++j) {
            // A lagged member writes the value of its lag; beyond the page
            // there is none.
            series* member = group.GetMemberSeries(j);
            const int at = obs + group.Entry(j).shift;
            const bool inside = member && at >= 0 && at < member->Count();
            if (member && member->IsTextValued()) row.push_back(inside ? member->GetText(at).c_str() : "");
            else row.push_back(member ? FormatCell(inside ? member->Value(at) : NA, options.naText) : std::string());
        }
        table.push_back(row);
    }
    if (options.byRows) table = Transposed(table);
    std::string text;
    for (const auto& row : table) {
        for (size_t j = 0; j < row.size(); ++j) {
            if (j) text += options.Delimiter();
            text += row[j];
        }
        text += '\n';
    }
    // Text files on this system are UTF-8; the values are Windows-1252.
    text = platform::Windows1252ToUtf8(text);
    SaveReplacement replacement;
    if (!replacement.Begin(path.c_str())) return;
    const int fd = replacement.Descriptor();
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            SetErrorWithChars(kErrorFileWrite, path.c_str(), "");
            return;
        }
        written += static_cast<size_t>(n);
    }
    replacement.Commit(false);
}

// READ path names: columns of a text file (rows with T) into the series of
// the names (made when missing) over the current sample. A first row that
// is not all numbers is the names row: it is skipped, and when the names
// part is a count it names the series.
void ReadText(const vstring& path, const vstring& names, const TextTransferOptions& options) {
    if (!FileExists(path)) {
        SetErrorWithChars(kErrorFileNotFound, path.c_str(), "");
        return;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        SetErrorWithChars(kErrorFileOpen, path.c_str(), "");
        return;
    }
    CellTable rows;
    std::string line;
    int c;
    int skipped = 0;
    bool readError = false;
    while ((c = std::fgetc(file)) != EOF || !line.empty()) {
        if (c != EOF && c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        if (skipped < options.skipRows) ++skipped;
        else {
            std::vector<std::string> cells = SplitCells(line);
            if (static_cast<int>(cells.size()) > options.skipColumns) {
                cells.erase(cells.begin(), cells.begin() + options.skipColumns);
                rows.push_back(std::move(cells));
            }
        }
        line.clear();
        if (c == EOF) break;
    }
    readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError) {
        SetErrorWithChars(kErrorFileRead, path.c_str(), "");
        return;
    }
    const bool byRows = options.byRows;
    // The first row of the series' columns: with T, the first cell of each
    // of the file's rows.
    const size_t firstRowLength = rows.empty() ? 0 : byRows ? rows.size() : rows[0].size();
    bool header = false;
    if (options.namesInFile) {
        for (size_t j = 0; j < firstRowLength; ++j) {
            const std::string* cell = CellAt(rows, byRows, 0, j);
            double value;
            if (cell && !CellValue(*cell, options.naText, &value)) header = true;
        }
    }
    vstring list(names);
    int count = 0;
    if (IsSeriesCount(names, &count)) {
        std::string made;
        for (int j = 0; j < count; ++j) {
            std::string name;
            if (header) {
                if (const std::string* cell = CellAt(rows, byRows, 0, static_cast<size_t>(j))) name = *cell;
            }
            if (name.empty()) {
                int counter = 1;
                name = CurrentPage()->MakeFreeName("SER", &counter).c_str();
            }
            made += name + " ";
        }
        list.AssignFromChars(made.c_str());
        list.MakeUpperAll();
    }
    if (list.Trimmed().IsEmpty()) {
        SetError(kErrorFileDescriptionIncomplete);
        return;
    }
    series_list group(30);
    group.AddItems(list.c_str(), true, false, kItemNamesOnly, false, nullptr);
    if (ErrorPending()) return;
    const std::vector<int> included = IncludedObservations();
    const size_t firstRow = header ? 1 : 0;
    for (int j = 0; j < group.Count(); ++j) {
        series* member = group.GetMemberSeries(j);
        if (!member) continue;
        // The sample's observations are filled in order; those the file
        // does not reach become NA.
        for (size_t k = 0; k < included.size(); ++k) {
            const std::string* cell = CellAt(rows, byRows, firstRow + k, static_cast<size_t>(j));
            if (member->IsTextValued()) {
                member->SetText(included[k], cell ? cell->c_str() : "", 1);
            } else {
                double value = NA;
                if (cell) CellValue(*cell, options.naText, &value);
                member->SetValue(included[k], value);
            }
        }
        member->MarkModified();
    }
}

// READ and WRITE of series as columns of a text file: the first word of
// the argument text is the path, the rest names the series (or, for READ,
// how many there are).
void ReadWrite(CommandProcessor& processor, bool write) {
    if (CheckWorkfileAvailable(1)) return;
    command arguments(processor.typedArguments);
    arguments.SetCursor(0);
    vstring path(arguments.NextWord());
    path.Unquote();
    vstring names(arguments.GetRest().Trimmed());
    names.AssignUpperOutsideQuotes(vstring(names).c_str());
    if (path.IsEmpty()) {
        // No file dialog can ask for the name.
        SetError(kErrorFileDescriptionIncomplete);
        return;
    }
    // Relative names are taken in the working directory, where SHELL and
    // CD work too.
    path.QualifyPath();
    TextTransferOptions options;
    if (!ReadTransferOptions(processor, write, &options)) return;
    if (write) {
        series_list group(30);
        group.AddItems(names.c_str(), false, true, kItemExpressions, false, nullptr);
        if (ErrorPending()) return;
        if (group.Count() == 0) {
            SetError(kErrorFileDescriptionIncomplete);
            return;
        }
        WriteText(group, path, options);
    } else {
        ReadText(path, names, options);
    }
    RepaintStaleWindows();
}

// PARAM pairs of a coefficient (an index of C, or name(index)) and a value.
void SetParameters(CommandProcessor& processor) {
    command text(processor.arguments);
    ParseParamStatement(text);
    RepaintStaleWindows();
}

void Read(CommandProcessor& processor) { ReadWrite(processor, false); }
void Write(CommandProcessor& processor) { ReadWrite(processor, true); }

}  // namespace

void RegisterDataCommands() {
    RegisterCommandHandler(kHandlerSort, Sort);
    RegisterCommandHandler(kHandlerEditData, EditData);
    RegisterCommandHandler(kHandlerSetParameters, SetParameters);
    RegisterCommandHandler(kHandlerReadWrite, [](CommandProcessor& processor) {
        processor.IsKeyword("WRITE") ? Write(processor) : Read(processor);
    });
}
