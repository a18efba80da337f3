// The calls of the dataset library: the format table, the error state, and
// datasets and tables opened, read row by row and written.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/numbers/na.h"
#include "core/numbers/sorting.h"
#include "core/text/text_case.h"
#include "import/dset/dset_internal.h"
#include "import/text_read_spec.h"

namespace {

// Each entry's flags steer the calls below: kDsTextReadOptions sends DsOpenTable to
// OpenTextReadTable, kDsWritable lets DsOpenDataset open a dataset for writing, kDsSeveralTables
// lets a created data table stand beside another, and kDsFileOnDisk lets DsDeleteDataset remove
// the file.
constexpr uint32_t kFile = kDsFileOnDisk;
constexpr uint32_t kFileMaps = kDsFileOnDisk | kDsNumericMaps;
// The format table; order is the order of DsGetFormatTableEntry.
const DsFormatAttr kFormats[] = {
    {kDsFormatStata, "Stata file", "stata", "dta", kFileMaps | kDsWritable | kDsMapsBeforeData},
    {kDsFormatSpss, "SPSS file", "spss", "sav", kFileMaps | kDsTextMaps | kDsWritable | kDsMapsBeforeData},
    {kDsFormatSpssPortable, "SPSS portable file", "spssport", "por", kFileMaps | kDsTextMaps},
    {kDsFormatSas, "SAS file", "sas", "sas7bdat", kFile},
    {kDsFormatSasTransport, "SAS transport file", "sasxport", "xpt", kFile | kDsWritable},
    {kDsFormatExcel, "Excel 97-2003 file", "excel", "xls", kFile | kDsSeveralTables | kDsTextReadOptions},
    {kDsFormatExcelXml, "Excel 2007 file", "excelxml", "xlsx",
     kFile | kDsSeveralTables | kDsWritable | kDsTextReadOptions},
    {kDsFormatHtml, "HTML file", "html", "htm;html", kFile | kDsSeveralTables | kDsTextReadOptions},
    {kDsFormatText, "Text file", "text", "txt;csv;prn;tsv", kFile | kDsWritable | kDsTextReadOptions},
    {kDsFormatBinary, "Binary file", "binary", "bin", kFile | kDsTextReadOptions},
    {kDsFormatDat, "Data file", "dat", "dat", kFile | kDsWritable | kDsTextReadOptions},
    {kDsFormatOdbc, "ODBC data source", "odbc", "",
     kDsSeveralTables | kDsWritable | kDsSqlSelect | kDsQuerySource | kDsNoDefaultExtension},
};
// Taken from the table itself, so an entry added to kFormats is counted without a change here.
constexpr int kFormatCount = static_cast<int>(sizeof kFormats / sizeof kFormats[0]);

// The handlers and the last error belong to the library as a whole, not to one dataset: a later
// failure on any handle replaces the code and message of an earlier one.
DsMessageHandler statusHandler = nullptr;
DsMessageHandler warningHandler = nullptr;
int lastErrno = 0;
std::string lastMessage;

// True for the formats whose tables are cut from a grid or from records by an option string when a
// table is opened. An unknown code has no attributes and answers false.
bool IsTextRead(int code) {
    const DsFormatAttr* attr = DsGetFormatAttr(code);
    return attr && (attr->flags & kDsTextReadOptions);
}
// These formats are loaded whole when the dataset is opened, so their tables already lie in
// DsDataset::tables and DsOpenTable only points at them. They are also the only files that
// DsOpenDataset lets tables be added to.
bool IsReadStat(int code) {
    return code == kDsFormatStata || code == kDsFormatSpss || code == kDsFormatSpssPortable ||
           code == kDsFormatSas || code == kDsFormatSasTransport;
}

// Copies as much as fits and ends it with a zero byte: "Stata" into a buffer of 5 becomes "Stat".
// The cut is silent, so a caller that must not lose text compares the sizes first, as
// DsMakeQuotedIdentifier does. A null buffer or a size of zero or less writes nothing, which lets
// callers leave out a text they do not want.
void CopyOut(char* buffer, int size, const std::string& text) {
    if (!buffer || size <= 0) return;
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
}

// Only a regular file counts, so a directory of that name is treated as not there.
bool FileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Seconds as the file system gives them, or -1 when the file cannot be examined, the same value a
// Table has before any time is set.
int64_t ModificationTime(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_mtime) : -1;
}

// Cuts the folder and the last extension: "/data/a.b.csv" gives "a.b". Both kinds of slash end a
// folder. A name whose only dot comes first, such as ".profile", is kept whole, since cutting
// there would leave nothing.
std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// A table of the dataset by name or description (case ignored), or the
// first data table for an empty text or "<data table>".
const dset::Table* FindTable(const DsDataset& dataset, const std::string& text, int kind) {
    // The result points into dataset.tables, so it holds only until that vector changes, as it
    // does in DsCloseTable and DsDeleteTable.
    const std::string wanted = Lower1252(text);
    for (const dset::Table& table : dataset.tables) {
        // Kind 1 finds only value maps; any other kind finds only tables that are not value maps.
        if (table.kind == 1 ? kind != 1 : kind == 1) continue;
        // Only data tables have a default. A value map asked for with an empty text still has to
        // match by its name.
        if (kind != 1 && (wanted.empty() || wanted == "<data table>")) return &table;
        if (Lower1252(table.name) == wanted || (!table.description.empty() && Lower1252(table.description) == wanted))
            return &table;
    }
    // Null when nothing matches; callers also use this as the test of whether a data table exists
    // at all.
    return nullptr;
}

// The index of the sheet or HTML table the spec names; the first without one.
int ChooseSheet(const DsDataset& dataset, const std::string& name) {
    // Answers 0 even when the dataset lists no sheets, so the caller has to check the index
    // against the list as well as for -1.
    if (name.empty()) return 0;
    const std::string wanted = Lower1252(name);
    for (size_t k = 0; k < dataset.sheets.size(); ++k)
        if (Lower1252(dataset.sheets[k]) == wanted) return static_cast<int>(k);
    return -1;
}

// Keeps the rectangle of the cell range (a set range; rows and columns
// outside are dropped).
void CutGrid(dset::Grid& grid, const SheetRange& range) {
    // Afterwards row 0 and column 0 of the grid are the range's first row and column; UsedRange
    // adds that offset back. The range is counted from 0 with both ends included. Parts of it
    // beyond the grid add nothing, so short rows stay short and a range wholly below the grid
    // leaves it empty.
    if (!range.IsSet()) return;
    dset::Grid cut;
    for (int r = range.firstRow; r <= range.lastRow && r < static_cast<int>(grid.size()); ++r) {
        std::vector<dset::Cell> row;
        for (int c = range.firstColumn; c <= range.lastColumn && c < static_cast<int>(grid[r].size()); ++c)
            row.push_back(grid[r][c]);
        cut.push_back(std::move(row));
    }
    grid.swap(cut);
}

// Whether the grid's rectangle is filled enough to be made a table of:
// one stray cell far down and to the right would make a page of millions
// of missing values (and a small damaged file a huge one). Such a sheet is
// read by the range the user gives.
bool DenseEnough(const dset::Grid& grid, size_t* filled) {
    // Up to 4,194,304 cells any filling is accepted. Above that, at least one cell in 16 must be
    // filled: 60,000 rows by 100 columns make 6,000,000 cells and need 375,000 filled ones.
    constexpr size_t kAnyCells = size_t{1} << 22;
    constexpr size_t kMostEmptyPerFilled = 16;
    // Rows may differ in length, so the area is taken with the widest row, which is how large the
    // table would become. The count of filled cells is handed back for the caller's message.
    size_t width = 0;
    *filled = 0;
    for (const auto& row : grid) {
        width = std::max(width, row.size());
        for (const dset::Cell& cell : row) *filled += cell.empty ? 0 : 1;
    }
    const size_t area = grid.size() * width;
    // Dividing the area, rather than multiplying the filled count, keeps the numbers small.
    return area <= kAnyCells || area / kMostEmptyPerFilled <= *filled;
}

// The used rectangle of a grid, for the resolved range.
void UsedRange(const dset::Grid& grid, const SheetRange& asked, SheetRange& used) {
    // Works out where the grid's cells lay in the sheet, from the grid as already cut. With a
    // range starting at row 2 and column 1 (counted from 0) and a grid of 5 rows by 3 columns
    // left, the last row is 2 + 4 = 6 and the last column 1 + 2 = 3.
    used = asked;
    int width = 0;
    for (const auto& row : grid) width = std::max(width, static_cast<int>(row.size()));
    const int firstRow = asked.IsSet() ? asked.firstRow : 0;
    const int firstColumn = asked.IsSet() ? asked.firstColumn : 0;
    used.firstRow = firstRow;
    used.firstColumn = firstColumn;
    // The last row and column are included in the range, hence the minus one; the floor of 0 keeps
    // an empty grid from ending before it starts.
    used.lastRow = firstRow + std::max(0, static_cast<int>(grid.size()) - 1);
    used.lastColumn = firstColumn + std::max(0, width - 1);
    // The bounds were set field by field, so the range's text is brought in line with them last.
    used.UpdateText();
}

// Reads the whole table into table.table, so later row reads touch no file. Every path follows the
// same steps: parse the options, get the cells, cut them into a table, then store in resolved the
// options as they were really used, which DsGetOpenTableInfo hands back. A failure returns its
// status and the caller drops the unfinished table.
int OpenTextReadTable(DsTable& table, const std::string& options) {
    DsDataset& dataset = *table.dataset;
    // A data file is read exactly as a text file, so from here on the two share one code.
    const int code = dataset.code == kDsFormatDat ? kDsFormatText : dataset.code;
    TextReadSpec spec;
    spec.Reset(code);
    ParseTextReadSpec(spec, options.c_str(), 0);
    dset::Table& out = table.table;
    // Taken before the file is read: if the file changes during the read, the time kept here is
    // the older one and the change can still be noticed.
    out.modified = ModificationTime(dataset.path);
    if (code == kDsFormatText) {
        // Numbers are read without their texts; a file whose table needs
        // one of those texts (a column of numbers and texts) is read again.
        const TextReadSpec asked = spec;
        // The first grid lives in a block of its own, so its memory is given back before the file
        // is read a second time.
        bool made = false;
        {
            dset::ColumnGrid grid;
            grid.SetLean(true);
            if (int status = dset::TextGrid(dataset.path, spec, grid)) return status;
            made = dset::TableFromGrid(grid, spec, out);
        }
        if (!made) {
            // TextGrid and TableFromGrid take the spec by reference and may have written detected
            // settings into it. The second reading has to start from what the user asked, not from
            // what the first one left.
            spec = asked;
            dset::ColumnGrid grid;
            if (int status = dset::TextGrid(dataset.path, spec, grid)) return status;
            dset::TableFromGrid(grid, spec, out);
        }
        // A text file has no table name inside it, so the table takes the file's name, the same
        // one DsOpenDataset lists for it.
        out.name = BaseName(dataset.path);
        out.resolved = WriteTextReadSpec(spec, 0).c_str();
        return dset::Ok();
    }
    if (code == kDsFormatBinary) {
        if (int status = dset::BinaryTable(dataset.path, spec, out)) return status;
        out.name = BaseName(dataset.path);
        spec.binary = 1;
        out.resolved = WriteTextReadSpec(spec, 0).c_str();
        return dset::Ok();
    }
    // Spreadsheets and HTML tables: a sheet or table by name, then a cell range.
    std::string sheetName;
    if (code == kDsFormatHtml) {
        std::string key, value;
        size_t position = 0;
        // When the option appears more than once, the last one given counts.
        while (NextOptionPair(key, value, options.c_str(), position))
            if (Lower1252(key) == "table") sheetName = value;
    } else {
        // A range that is no cell range names a sheet.
        std::string key, value;
        size_t position = 0;
        while (NextOptionPair(key, value, options.c_str(), position))
            if (Lower1252(key) == "range") sheetName = value;
        // When the text does parse as a cell range, only the sheet name inside it is kept for the
        // search. It may be empty, and then the first sheet is taken.
        SheetRange probe;
        if (probe.Parse(sheetName.c_str())) sheetName = probe.sheetName;
    }
    const int sheet = ChooseSheet(dataset, sheetName);
    // The upper check catches a file without any sheet or table, for which ChooseSheet still
    // answers 0 to an empty name.
    if (sheet < 0 || sheet >= static_cast<int>(dataset.sheets.size()))
        return dset::Fail(kDsNoSuchTable, "Table '" + sheetName + "' was not found");
    dset::Grid grid;
    int status = 0;
    if (code == kDsFormatExcel) status = dset::XlsGrid(dataset.path, sheet, grid);
    else if (code == kDsFormatExcelXml) status = dset::XlsxGrid(dataset.path, sheet, grid);
    else status = dset::HtmlGrid(dataset.path, sheet, grid);
    if (status) return status;
    std::string resolved;
    if (code == kDsFormatHtml) {
        int skip = spec.SkipGiven() ? spec.SkipCount() : 0;
        // The skip is held to the number of rows: skip=5 on a table of 3 rows leaves an empty grid
        // instead of erasing past its end.
        if (skip > 0) grid.erase(grid.begin(), grid.begin() + std::min<size_t>(skip, grid.size()));
        resolved = "table=";
        // A name with a space is put in quotes, so a table called Price list gives table='Price
        // list' and stays one value in the option text.
        resolved += std::strchr(dataset.sheets[sheet].c_str(), ' ') ? "'" + dataset.sheets[sheet] + "'"
                                                                   : dataset.sheets[sheet];
        if (skip > 0) resolved += ", skip=" + std::to_string(skip);
    } else {
        SheetRange used;
        const bool asked = spec.cellRange.IsSet();
        if (asked) CutGrid(grid, spec.cellRange);
        else {
            // Leading empty rows and columns are not part of the used range.
            size_t top = 0;
            // A row without any cells passes this test too, so it counts as empty like a row of
            // empty cells.
            while (top < grid.size() && std::all_of(grid[top].begin(), grid[top].end(),
                                                    [](const dset::Cell& c) { return c.empty; }))
                ++top;
            grid.erase(grid.begin(), grid.begin() + top);
            spec.cellRange.firstRow = static_cast<int>(top);
            spec.cellRange.firstColumn = 0;
        }
        SheetRange from = spec.cellRange;
        if (!asked) from.lastRow = from.lastColumn = 0;
        UsedRange(grid, from, used);
        std::snprintf(used.sheetName, sizeof used.sheetName, "%s", dataset.sheets[sheet].c_str());
        char text[SheetRange::kTextSize];
        // The range text is made before the density check because the message of that check names
        // the range.
        resolved = std::string("range=") + used.ToText(text);
        size_t filled = 0;
        // Only a range the user did not give is judged. Once a range is asked for, it is read
        // however sparse it is.
        if (!asked && !DenseEnough(grid, &filled))
            return dset::Fail(kDsReadFailed, "The cells of " + std::string(text) + " in '" + dataset.path +
                                                 "' are too few (" + std::to_string(filled) +
                                                 ") to read as a table: give the range to read");
    }
    dset::TableFromGrid(grid, spec, out);
    out.name = dataset.sheets[sheet];
    // Has to come after TableFromGrid, which settles the header count and writes it into the spec;
    // before that call a detected header would be missing from the resolved options.
    const std::string header = dset::ResolvedHeaderItems(spec);
    out.resolved = header.empty() ? resolved : resolved + ", " + header;
    return dset::Ok();
}

}  // namespace

namespace dset {

// Returns the code it was given, so that a caller can record the error and leave in one statement.
// The message stays until the next failure or DsClearError.
int Fail(int code, const std::string& message) {
    lastErrno = code;
    lastMessage = message;
    return code;
}
// Only answers the success code. The last error is left as it was, so DsGetErrno tells something
// useful only right after a call that failed.
int Ok() { return kDsOk; }
// Without a handler the answer is 0, which means carry on.
int Status(const char* text) { return statusHandler ? statusHandler(text) : 0; }
int Warning(const char* text) { return warningHandler ? warningHandler(text) : 0; }

}  // namespace dset

int DsInitialize() {
    // Clears the error only; handlers set earlier stay in place.
    DsClearError();
    return kDsOk;
}
void DsSetStatusMessageHandler(DsMessageHandler handler) { statusHandler = handler; }
void DsSetWarningMessageHandler(DsMessageHandler handler) { warningHandler = handler; }

int DsGetFormatCount() { return kFormatCount; }

int DsGetFormatTableEntry(int index, DsFormatTableEntry* entry) {
    // The one check covers a null entry as well as an index outside 0 to kFormatCount - 1.
    if (index < 0 || index >= kFormatCount || !entry) return dset::Fail(kDsBadArgument, "No such format entry");
    entry->code = kFormats[index].code;
    entry->description = kFormats[index].description;
    // The entry's type is the short name of the format, such as "stata", not its numeric code.
    entry->type = kFormats[index].name;
    return kDsOk;
}

// The answer points into the constant format table, so it stays valid for the whole run and is not
// to be freed. An unknown code gives null, which callers must test.
const DsFormatAttr* DsGetFormatAttr(int code) {
    for (const DsFormatAttr& attr : kFormats)
        if (attr.code == code) return &attr;
    return nullptr;
}

int DsFormatFromFilename(int* code, const char* path) {
    *code = -1;
    // The return value tells whether a format was recognised; for an empty path or an unknown
    // extension it is 0 and the code stays -1.
    if (!path || !*path) return 0;
    std::string text = path;
    // An ODBC connection text names its driver or data source.
    const std::string lower = Lower1252(text);
    // Tested before the extension, because a connection text may itself hold a file name with a
    // dot, which would otherwise decide the format.
    if (lower.find("dsn=") != std::string::npos || lower.find("driver=") != std::string::npos) {
        *code = kDsFormatOdbc;
        return 1;
    }
    const size_t slash = text.find_last_of("/\\");
    const size_t dot = text.find_last_of('.');
    // A dot before the last slash belongs to a folder: "data.v2/sales" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return 0;
    // The position was found in text but is used in lower, which relies on the lowering keeping
    // each byte at its place.
    const std::string extension = lower.substr(dot + 1);
    for (const DsFormatAttr& attr : kFormats) {
        std::string list = attr.extensions;
        size_t start = 0;
        // Walks the list between semicolons. For "htm;html" the pieces are 0 to 3 and 4 to 8, then
        // start becomes 9 and the loop ends. A piece must equal the extension in full, so "htm"
        // does not answer for "html".
        while (start <= list.size()) {
            size_t end = list.find(';', start);
            if (end == std::string::npos) end = list.size();
            // The test for an empty piece matters for the ODBC entry, whose list is empty: without
            // it a path ending in a dot would be taken for an ODBC source.
            if (end > start && list.compare(start, end - start, extension) == 0) {
                *code = attr.code;
                return 1;
            }
            start = end + 1;
        }
    }
    return 0;
}

int DsOpenDataset(DsDataset** out, int code, const char* path, int mode, int writing, const char* server,
                  const char* user, const char* password, int timeout1, int /*timeout2*/, void* /*owner*/) {
    *out = nullptr;
    // Until the handle is released into *out the local pointer owns the dataset, so every early
    // return below frees it, with its ODBC connection if there is one, and leaves *out null.
    const DsFormatAttr* attr = DsGetFormatAttr(code);
    if (!attr) return dset::Fail(kDsNoSuchFormat, "Unknown dataset format");
    auto dataset = std::make_unique<DsDataset>();
    dataset->code = code;
    dataset->path = path ? path : "";
    dataset->mode = mode;
    // Any mode but 0 means writing, even when the caller did not set the flag.
    dataset->writing = writing || mode != 0;
    if (code == kDsFormatOdbc) {
        // A source always exists: a create adds its tables as the other
        // write modes do, and the tables are made when the dataset closes.
        std::string source = dataset->path.empty() && server ? server : dataset->path;
        if (int status = dset::OdbcConnect(dataset->odbc, source, user ? user : "", password, timeout1))
            return status;
        // The names already in the source are needed twice later: DsOpenTable refuses to create
        // one of them again, and DsCloseDataset passes them to OdbcSave as the tables it may
        // replace.
        if (dataset->writing)
            if (int status = dset::OdbcTables(*dataset->odbc, dataset->sheets)) return status;
        *out = dataset.release();
        return kDsOk;
    }
    // Nothing is written to the file here; that waits for DsCloseDataset. Mode 1 refuses a file
    // that exists and mode 2 loads its tables to add to them, or starts empty when there is no
    // file. Any other mode starts empty, and the file is replaced at the close.
    if (dataset->writing) {
        if (!(attr->flags & kDsWritable))
            return dset::Fail(kDsNotWritable, std::string("The ") + attr->description + " format is not writable");
        if (dataset->path.empty()) return dset::Fail(kDsCannotOpen, "No file name given");
        if (mode == 1 && FileExists(dataset->path))
            return dset::Fail(kDsDatasetExists, "Dataset '" + dataset->path + "' already exists");
        if (mode == 2 && FileExists(dataset->path)) {
            // Tables are added to those the file holds; a file whose tables
            // are not read back whole is not written over with fewer.
            if (!IsReadStat(code))
                return dset::Fail(kDsNotAvailable,
                                  std::string("Tables cannot be added to an existing ") + attr->description);
            if (int status = dset::ReadStatLoad(code, dataset->path, dataset->tables)) return status;
        }
        *out = dataset.release();
        return kDsOk;
    }
    if (!FileExists(dataset->path)) return dset::Fail(kDsCannotOpen, "Unable to open '" + dataset->path + "'");
    int status = kDsOk;
    // Statistical files are loaded in full now. For workbooks and HTML only the names are listed,
    // and the cells are read when a table is opened.
    if (IsReadStat(code)) {
        status = dset::ReadStatLoad(code, dataset->path, dataset->tables);
    } else if (code == kDsFormatExcel) {
        status = dset::XlsSheetNames(dataset->path, dataset->sheets);
    } else if (code == kDsFormatExcelXml) {
        status = dset::XlsxSheetNames(dataset->path, dataset->sheets);
    } else if (code == kDsFormatHtml) {
        status = dset::HtmlTableNames(dataset->path, dataset->sheets);
    } else {
        // Text, binary and data files hold one table, listed under the file's name so that
        // counting and choosing tables works as it does for workbooks.
        dataset->sheets.push_back(BaseName(dataset->path));
    }
    if (status) return status;
    *out = dataset.release();
    return kDsOk;
}

// The place where written tables reach the file or source: until now they were only gathered in
// h->tables. The handle is freed even when saving fails, so the caller must not use it again
// whatever the status. Tables opened from it point back to it and have to be closed first.
int DsCloseDataset(DsDataset* h) {
    if (!h) return kDsOk;
    int status = kDsOk;
    // Dirty is set by closing a written table or deleting one. A dataset opened for writing
    // without either leaves the file untouched, and a new one is not created.
    if (h->writing && h->dirty) {
        if (h->odbc) status = dset::OdbcSave(*h->odbc, h->tables, h->sheets);
        else if (IsReadStat(h->code)) status = dset::ReadStatSave(h->code, h->path, h->tables);
        else if (h->code == kDsFormatExcelXml) status = dset::XlsxSave(h->path, h->tables);
        else {
            // The other writable formats hold one data table and no value maps, so only the first
            // data table is saved. Without one nothing is written and the close still succeeds.
            const dset::Table* data = FindTable(*h, "", 0);
            status = data ? dset::TextSave(h->path, *data) : kDsOk;
        }
    }
    delete h;
    return status;
}

// Frees the dataset without saving: the tables gathered for writing are lost and the file stays as
// it was.
int DsAbandonDataset(DsDataset* h) {
    delete h;
    return kDsOk;
}

// Works on the path alone, without an open dataset. A source that is not a file on disk, such as
// ODBC, is refused.
int DsDeleteDataset(int code, const char* path, const char*, const char*, const char*) {
    const DsFormatAttr* attr = DsGetFormatAttr(code);
    if (!attr || !(attr->flags & kDsFileOnDisk)) return dset::Fail(kDsNotAvailable, "Cannot delete this dataset");
    if (!path || std::remove(path) != 0) return dset::Fail(kDsCannotOpen, std::string("Unable to delete '") + (path ? path : "") + "'");
    return kDsOk;
}

int DsGetDatasetFormat(DsDataset* h, int* code) {
    *code = h ? h->code : -1;
    return h ? kDsOk : dset::Fail(kDsBadArgument, "No dataset");
}

int DsGetTableCount(DsDataset* h, int* n) {
    if (!h) return dset::Fail(kDsBadArgument, "No dataset");
    // The list is fetched anew on each call, so it follows changes in the source. A source opened
    // for reading has no names until this call, and the indexes of DsGetTableInfo refer to the
    // list made by the latest one.
    if (h->odbc) {
        h->sheets.clear();
        if (int status = dset::OdbcTables(*h->odbc, h->sheets)) return status;
    }
    *n = static_cast<int>(h->sheets.empty() ? h->tables.size() : h->sheets.size());
    return kDsOk;
}

int DsGetTableInfo(DsDataset* h, char* name, int nameSize, char* description, int descriptionSize, int* kind,
                   int index) {
    if (!h) return dset::Fail(kDsBadArgument, "No dataset");
    // Uses the same choice between sheets and tables as DsGetTableCount, so an index below that
    // count fits here. Sheets carry no kind of their own and are reported as data tables.
    if (!h->sheets.empty()) {
        if (index < 0 || index >= static_cast<int>(h->sheets.size())) return dset::Fail(kDsNoSuchTable, "No such table");
        CopyOut(name, nameSize, h->sheets[index]);
        // A workbook's tables are its sheets.
        const bool book = h->code == kDsFormatExcel || h->code == kDsFormatExcelXml;
        CopyOut(description, descriptionSize, book ? "Sheet" : "");
        *kind = 0;
        return kDsOk;
    }
    if (index < 0 || index >= static_cast<int>(h->tables.size())) return dset::Fail(kDsNoSuchTable, "No such table");
    CopyOut(name, nameSize, h->tables[index].name);
    CopyOut(description, descriptionSize, h->tables[index].description);
    *kind = h->tables[index].kind;
    return kDsOk;
}

// The first table is the default in every format; whether the dataset has any table is not checked
// here.
int DsGetDefaultTable(DsDataset* h, int* index) {
    if (!h) return dset::Fail(kDsBadArgument, "No dataset");
    *index = 0;
    return kDsOk;
}

int DsMakeQuotedIdentifier(DsDataset*, char* buffer, int size, const char* name) {
    const std::string quoted = dset::QuotedIdentifier(name ? name : "");
    // A shortened identifier would lose its closing quote, so one that does not fit is refused
    // instead of cut. The terminator needs a place too: a buffer of 8 takes a quoted name of at
    // most 7 bytes.
    if (static_cast<int>(quoted.size()) >= size) return dset::Fail(kDsTextCut, "The identifier is too long");
    CopyOut(buffer, size, quoted);
    return kDsOk;
}

int DsBuildSqlQuery(DsDataset*, char*, int) {
    return dset::Fail(kDsNotAvailable, "The query builder is not available");
}

int DsOpenTable(DsTable** out, DsDataset* h, const char* text, int kind, int mode) {
    *out = nullptr;
    if (!h) return dset::Fail(kDsBadArgument, "No dataset");
    const std::string tableText = text ? text : "";
    auto table = std::make_unique<DsTable>();
    table->dataset = h;
    table->mode = mode;
    // A table to be written starts out empty and is joined to the dataset only by DsCloseTable.
    // The calls that follow go in order: DsSetVarCount, DsSetVar for the columns, DsCommitHeader,
    // then DsWriteElem and DsWriteRow for each row.
    if (mode != 0) {
        if (!h->writing) return dset::Fail(kDsNotWritable, "The dataset is open for reading");
        const dset::Table* existing = FindTable(*h, tableText, kind);
        // FindTable matches descriptions as well, so the name is compared again: a table that
        // merely has this text as its description does not stand in the way of a new one.
        if (mode == 1 && existing && !tableText.empty() && Lower1252(existing->name) == Lower1252(tableText))
            return dset::Fail(kDsTableExists, "Table '" + tableText + "' already exists");
        if (h->odbc) {
            if (tableText.empty() || tableText == "<data table>") return dset::Fail(kDsBadArgument, "No table name given");
            // The source's own tables, as listed when the dataset was counted.
            for (const std::string& name : h->sheets)
                if (mode == 1 && Lower1252(name) == Lower1252(tableText))
                    return dset::Fail(kDsTableExists, "Table '" + tableText + "' already exists");
        }
        // A file of one data table takes no second one beside it.
        const DsFormatAttr* attr = DsGetFormatAttr(h->code);
        // In the modes other than 1 an existing data table is no obstacle, because DsCloseTable
        // removes it when the new one is added.
        if (mode == 1 && kind == 0 && attr && !(attr->flags & kDsSeveralTables) && FindTable(*h, "", 0))
            return dset::Fail(kDsTableExists, "The file already holds its data table");
        table->table.name = tableText.empty() || tableText == "<data table>" ? BaseName(h->path) : tableText;
        table->table.kind = kind;
        *out = table.release();
        return kDsOk;
    }
    if (h->odbc) {
        // The text as given becomes the table's name and its resolved option, whether it was a
        // query or a plain table name.
        const std::string sql =
            dset::LooksLikeQuery(tableText) ? tableText : "SELECT * FROM " + dset::QuotedIdentifier(tableText);
        if (int status = dset::OdbcQuery(*h->odbc, sql, table->table)) return status;
        table->table.name = tableText;
        table->table.resolved = tableText;
    } else if (IsTextRead(h->code)) {
        if (kind == 1) return dset::Fail(kDsNoSuchTable, "The file holds no value maps");
        if (int status = OpenTextReadTable(*table, tableText)) return status;
    } else {
        const dset::Table* found = FindTable(*h, tableText, kind);
        if (!found) return dset::Fail(kDsNoSuchTable, "Table '" + tableText + "' was not found");
        // The table is not copied: source points into the dataset's vector. It must not be read
        // after the dataset is closed, nor after closing a written table or deleting one has moved
        // the vector's elements. Only the name and time are stored in the handle's own table, for
        // DsGetOpenTableInfo.
        table->source = found;
        table->table.resolved = found->name;
        table->table.modified = ModificationTime(h->path);
    }
    *out = table.release();
    return kDsOk;
}

int DsGetOpenTableInfo(DsTable* h, char* text, int size, int64_t* modified) {
    if (!h) return dset::Fail(kDsBadArgument, "No table");
    // Reads the handle's own table and not Read(), because the resolved text is kept there even
    // when the rows come from the dataset.
    CopyOut(text, size, h->table.resolved);
    if (modified) *modified = h->table.modified;
    return kDsOk;
}

// For a table that was read this only frees the handle. A written one is moved into the dataset
// and marks it dirty; the file itself is written by DsCloseDataset. The header need not have been
// committed, so a table without rows is added as well.
int DsCloseTable(DsTable* h) {
    if (!h) return kDsOk;
    if (h->mode != 0) {
        DsDataset& dataset = *h->dataset;
        // A replaced table goes; the new one takes its place.
        const DsFormatAttr* attr = DsGetFormatAttr(dataset.code);
        const bool oneDataTable = attr && !(attr->flags & kDsSeveralTables);
        // A format with one data table replaces it whatever its name; otherwise the name decides,
        // case ignored. A value map replaces only a value map. The test reads h->table, so the
        // erase has to run before that table is moved away below.
        auto same = [&](const dset::Table& t) {
            if (t.kind != h->table.kind) return false;
            return (oneDataTable && t.kind == 0) || Lower1252(t.name) == Lower1252(h->table.name);
        };
        dataset.tables.erase(std::remove_if(dataset.tables.begin(), dataset.tables.end(), same),
                             dataset.tables.end());
        // Value maps go before the data table that uses them.
        if (h->table.kind == 1) dataset.tables.insert(dataset.tables.begin(), std::move(h->table));
        else dataset.tables.push_back(std::move(h->table));
        dataset.dirty = true;
    }
    delete h;
    return kDsOk;
}

int DsDeleteTable(DsDataset* h, const char* name, int kind) {
    // Removes only from the tables held in memory, and the file follows when the dataset is
    // closed. The name has to match, case ignored; unlike in FindTable an empty name or a
    // description selects nothing by itself.
    if (!h || !h->writing) return dset::Fail(kDsNotWritable, "The dataset is open for reading");
    const std::string wanted = Lower1252(name ? name : "");
    auto before = h->tables.size();
    h->tables.erase(std::remove_if(h->tables.begin(), h->tables.end(),
                                   [&](const dset::Table& t) {
                                       return t.kind == kind && Lower1252(t.name) == wanted;
                                   }),
                    h->tables.end());
    // The vector's size tells whether anything was removed; only then is the dataset marked dirty.
    if (h->tables.size() == before) return dset::Fail(kDsNoSuchTable, "Table '" + std::string(name ? name : "") + "' was not found");
    h->dirty = true;
    return kDsOk;
}

int DsGetRowCount(DsTable* h, int64_t* n) {
    if (!h) return dset::Fail(kDsBadArgument, "No table");
    *n = h->Read().rows;
    return kDsOk;
}

int DsGetVarCount(DsTable* h, int* n) {
    if (!h) return dset::Fail(kDsBadArgument, "No table");
    *n = static_cast<int>(h->Read().columns.size());
    return kDsOk;
}

int DsGetVar(DsTable* h, int index, char* name, int nameSize, char* label, int labelSize, char* mapName,
             int mapSize, DsVarFormat* format) {
    // Each text is copied only as far as its buffer reaches, without a status for a cut.
    if (!h || index < 0 || index >= static_cast<int>(h->Read().columns.size()))
        return dset::Fail(kDsBadArgument, "No such variable");
    const dset::Column& column = h->Read().columns[index];
    CopyOut(name, nameSize, column.name);
    CopyOut(label, labelSize, column.label);
    CopyOut(mapName, mapSize, column.mapName);
    if (format) *format = column.format;
    return kDsOk;
}

// Turns a stored format into the type and width a caller works with. Numbers and dates have fixed
// widths of 12 and 20, texts their own. Any other element, bytes among them, is reported as
// unusable.
int DsDecodeVarFormat(int* type, int* width, const DsVarFormat* format) {
    if (!format) return dset::Fail(kDsBadArgument, "No format");
    switch (format->type) {
        case kDsElemText:
        case kDsElemLongText: *type = kDsTypeText; *width = format->width; break;
        case kDsElemNumber: *type = kDsTypeNumber; *width = 12; break;
        case kDsElemDate: *type = kDsTypeDate; *width = 20; break;
        default: *type = kDsTypeUnusable; *width = format->width; break;
    }
    return kDsOk;
}

int DsGetVarSortOrder(DsTable* h, int* order, int n, int column, int descending) {
    if (!h || !order) return dset::Fail(kDsBadArgument, "No table");
    const std::vector<dset::Column>& columns = h->Read().columns;
    // The caller's array is filled to the number of columns, so a count that differs in either
    // direction is refused before anything is written.
    if (n != static_cast<int>(columns.size())) return dset::Fail(kDsBadArgument, "The order has room for another count of variables");
    if (column < 0 || column > 2) return dset::Fail(kDsBadArgument, "Variables sort by name, type or label");
    // Sorts column indexes, not the columns: order[k] receives the index of the column that
    // belongs at place k, and the table itself stays as it is.
    std::vector<int> sorted(columns.size());
    for (size_t k = 0; k < sorted.size(); ++k) sorted[k] = static_cast<int>(k);
    // Names and labels in the user's collation, types by kind and then width;
    // equal keys keep the table's order either way.
    auto compare = [&](int a, int b) {
        const dset::Column& x = columns[static_cast<size_t>(a)];
        const dset::Column& y = columns[static_cast<size_t>(b)];
        if (column == 1) {
            int typeX = 0, typeY = 0, widthX = 0, widthY = 0;
            DsDecodeVarFormat(&typeX, &widthX, &x.format);
            DsDecodeVarFormat(&typeY, &widthY, &y.format);
            return typeX != typeY ? (typeX < typeY ? -1 : 1) : widthX != widthY ? (widthX < widthY ? -1 : 1) : 0;
        }
        const std::string& textX = column == 0 ? x.name : x.label;
        const std::string& textY = column == 0 ? y.name : y.label;
        return CompareTextLocale(textX.c_str(), static_cast<int>(textX.size()), textY.c_str(),
                                 static_cast<int>(textY.size()));
    };
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](int a, int b) { return descending ? compare(b, a) < 0 : compare(a, b) < 0; });
    std::copy(sorted.begin(), sorted.end(), order);
    return kDsOk;
}

int DsReadRow(DsTable* h, int* more) {
    if (!h) return dset::Fail(kDsBadArgument, "No table");
    // The cursor starts at -1, so the first call moves to row 0 and a call is needed before any
    // DsReadElem.
    ++h->cursor;
    *more = h->cursor < h->Read().rows ? 1 : 0;
    // Holds the cursor just past the last row, so further calls keep answering that there are no
    // more. With 2 rows the cursor goes 0, 1, 2 and then stays at 2.
    if (!*more) h->cursor = h->Read().rows;
    return kDsOk;
}

// Reads a stretch of one column directly, without using or moving the cursor of DsReadRow. The
// stretch must lie wholly within the table; a count of 0 is accepted and writes nothing.
int DsReadNumbers(DsTable* h, int column, int64_t first, int64_t count, double* out) {
    if (!h || column < 0 || column >= static_cast<int>(h->Read().columns.size()) || !out || first < 0 || count < 0 ||
        first + count > h->Read().rows)
        return dset::Fail(kDsBadArgument, "No such element");
    const dset::Column& source = h->Read().columns[static_cast<size_t>(column)];
    for (int64_t i = 0; i < count; ++i) {
        const size_t row = static_cast<size_t>(first + i);
        if (!source.IsText()) {
            // Whatever kind of missing value the column holds, the caller gets the plain NA.
            // DsReadElem passes the stored value on unchanged.
            out[i] = IsMissing(source.numbers[row]) ? NA : source.numbers[row];
        } else {
            vstring text(source.texts[row].c_str());
            out[i] = text.IsNumber() ? text.ParseNumber() : NA;
        }
    }
    return kDsOk;
}

// Reads one element of the row DsReadRow moved to, converted to the type the caller asks for. The
// return value tells whether the call was valid; *status tells what happened to the value, such as
// a text that was cut. The use of *spare depends on the type: a missing mark for numbers, a byte
// count for bytes, the size needed for a text that was cut.
int DsReadElem(DsTable* h, int* status, int column, const DsElementFormat* format, void* buffer, int* spare) {
    *status = kDsOk;
    // The common case first: a number of a numeric column.
    if (h && format && buffer && (format->type == kDsElemNumber || format->type == kDsElemDate)) {
        const dset::Table& read = h->Read();
        // A negative column becomes a huge number in the conversion and so fails the same
        // comparison as one too large. Whatever does not pass here goes on to the full checks
        // below, which give the error.
        if (static_cast<size_t>(column) < read.columns.size() && h->cursor >= 0 && h->cursor < read.rows) {
            const dset::Column& source = read.columns[static_cast<size_t>(column)];
            if (!source.IsText()) {
                const double value = source.numbers[static_cast<size_t>(h->cursor)];
                *static_cast<double*>(buffer) = value;
                if (spare) *spare = IsMissing(value) ? 1 : 0;
                return kDsOk;
            }
        }
    }
    if (spare) *spare = 0;
    if (!h || column < 0 || column >= static_cast<int>(h->Read().columns.size()) || !format || !buffer)
        return dset::Fail(kDsBadArgument, "No such element");
    if (h->cursor < 0 || h->cursor >= h->Read().rows) return dset::Fail(kDsReadFailed, "No current row");
    const dset::Column& source = h->Read().columns[column];
    const size_t row = static_cast<size_t>(h->cursor);
    switch (format->type) {
        case kDsElemNumber:
        case kDsElemDate: {
            // Reached for text columns only, as numeric ones were answered above; a text that is
            // no number reads as missing.
            double value = NA;
            if (!source.IsText()) value = source.numbers[row];
            else value = vstring(source.texts[row].c_str()).IsNumber() ? vstring(source.texts[row].c_str()).ParseNumber() : NA;
            *static_cast<double*>(buffer) = value;
            if (spare && IsMissing(value)) *spare = 1;
            return kDsOk;
        }
        case kDsElemText:
        case kDsElemBytes: {
            std::string text;
            if (source.IsText()) {
                text = source.texts[row];
            } else if (!IsMissing(source.numbers[row])) {
                char number[32];
                // Fifteen significant digits hide the last binary digits of a double: the sum of
                // 0.1 and 0.2 comes out as 0.3.
                std::snprintf(number, sizeof number, "%.15g", source.numbers[row]);
                text = number;
            }
            if (format->type == kDsElemBytes) {
                // Bytes get no terminator, so the caller learns their number only from *spare.
                // Bytes beyond the width are dropped without a status.
                const size_t n = std::min(text.size(), static_cast<size_t>(std::max(format->width, 0)));
                std::memcpy(buffer, text.data(), n);
                if (spare) *spare = static_cast<int>(n);
                return kDsOk;
            }
            if (format->width <= 0) return dset::Fail(kDsBadArgument, "No room for the text");
            char* out = static_cast<char*>(buffer);
            // One byte of the width is kept for the terminator. With a width of 5, "abcdefg" gives
            // "abcd", the status kDsTextCut and 8 in *spare, the size that would hold all of it.
            // The return value is still kDsOk.
            const size_t room = static_cast<size_t>(format->width - 1);
            const size_t n = std::min(text.size(), room);
            std::memcpy(out, text.data(), n);
            out[n] = 0;
            if (text.size() > room) {
                *status = kDsTextCut;
                if (spare) *spare = static_cast<int>(text.size() + 1);
            }
            return kDsOk;
        }
        default: return dset::Fail(kDsBadArgument, "Unknown element format");
    }
}

int DsSetVarCount(DsTable* h, int n) {
    // The columns may change only until DsCommitHeader. Later the rows already written would no
    // longer agree with them.
    if (!h || h->mode == 0 || h->committed || n < 0) return dset::Fail(kDsBadArgument, "The header cannot change");
    h->table.columns.resize(static_cast<size_t>(n));
    return kDsOk;
}

int DsSetVar(DsTable* h, int index, const char* name, const char* description, const char* mapName,
             const DsVarFormat* format) {
    if (!h || h->mode == 0 || h->committed || index < 0 || index >= static_cast<int>(h->table.columns.size()) ||
        !format)
        return dset::Fail(kDsBadArgument, "No such variable");
    dset::Column& column = h->table.columns[index];
    column.name = name ? name : "";
    column.label = description ? description : "";
    column.mapName = mapName ? mapName : "";
    column.format = *format;
    // Only text and date formats are kept; all others are stored as numbers. This also settles
    // whether the column fills its texts or its numbers, since IsText looks at this type.
    if (column.format.type != kDsElemText && column.format.type != kDsElemDate) column.format.type = kDsElemNumber;
    return kDsOk;
}

int DsCommitHeader(DsTable* h) {
    if (!h || h->mode == 0) return dset::Fail(kDsBadArgument, "The table is not being written");
    // From here on the columns are fixed and rows may be written; DsWriteElem and DsWriteRow
    // refuse a table that was not committed.
    h->committed = true;
    h->rowWritten.assign(h->table.columns.size(), 0);
    return kDsOk;
}

// Stores one value in the row being built, whose index is the count of finished rows. Columns may
// come in any order, and writing the same column again before DsWriteRow replaces the value. The
// row counts only once DsWriteRow is called.
int DsWriteElem(DsTable* h, int* status, int column, const DsElementFormat* format, const void* value,
                int missing) {
    *status = kDsOk;
    if (!h || !h->committed || column < 0 || column >= static_cast<int>(h->table.columns.size()))
        return dset::Fail(kDsBadArgument, "No such variable");
    dset::Column& target = h->table.columns[column];
    const size_t row = static_cast<size_t>(h->table.rows);
    if (target.IsText()) {
        target.texts.resize(row + 1);
        std::string text;
        if (missing != kDsMissingValue && value) {
            // A value whose format is not text, or is not given, is taken to be a double.
            if (format && format->type == kDsElemText) text = static_cast<const char*>(value);
            else {
                const double x = *static_cast<const double*>(value);
                if (!IsMissing(x)) {
                    char number[32];
                    std::snprintf(number, sizeof number, "%.15g", x);
                    text = number;
                    *status = kDsValueChanged;
                }
            }
        }
        target.texts[row] = text;
        // The width grows with the longest text written, in bytes without a terminator, so the
        // width set in the header is only a starting point.
        if (static_cast<int>(text.size()) > target.format.width) target.format.width = static_cast<int>(text.size());
    } else {
        target.numbers.resize(row + 1, NA);
        double x = NA;
        if (missing != kDsMissingValue && value) {
            if (format && format->type == kDsElemText) {
                vstring text(static_cast<const char*>(value));
                // A text that is no number is stored as missing, and the status reports a changed
                // value for every text put into a numeric column, even one that converts exactly.
                x = text.IsNumber() ? text.ParseNumber() : NA;
                *status = kDsValueChanged;
            } else {
                x = *static_cast<const double*>(value);
            }
        }
        target.numbers[row] = x;
    }
    h->rowWritten[column] = 1;
    return kDsOk;
}

int DsWriteRow(DsTable* h) {
    if (!h || !h->committed) return dset::Fail(kDsBadArgument, "The table is not being written");
    const size_t row = static_cast<size_t>(h->table.rows);
    // Columns that got no value in this row are filled with an empty text or NA. Every column then
    // holds exactly as many values as the table has rows, which the reading calls rely on when
    // they index by row.
    for (size_t k = 0; k < h->table.columns.size(); ++k) {
        dset::Column& column = h->table.columns[k];
        if (column.IsText()) column.texts.resize(row + 1);
        else column.numbers.resize(row + 1, NA);
        h->rowWritten[k] = 0;
    }
    ++h->table.rows;
    return kDsOk;
}

// Gathers over many calls what DsSelectNumberFormat needs: sums[0] counts the values, sums[1]
// holds the most decimals, sums[2] the largest magnitude, and sums[3] is 1 once a value had a
// fraction. The array must start at zero, since it is only added to and raised. Missing and
// infinite values are passed over.
int DsAnalyzeDouble(double sums[4], double value) {
    if (IsMissing(value) || !std::isfinite(value)) return 1;
    sums[0] += 1;
    sums[2] = std::max(sums[2], std::fabs(value));
    if (value != std::floor(value)) {
        sums[3] = 1;
        // Decimals up to 8 significant digits.
        double scaled = std::fabs(value);
        int decimals = 0;
        // Multiplies by 10 until the value is whole within a small tolerance, which grows with the
        // value because rounding errors do. 0.125 becomes 1.25, 12.5 and 125, so it has 3
        // decimals; a third never becomes whole and stops at 8.
        while (decimals < 8 && std::fabs(scaled - std::round(scaled)) > 1e-9 * std::max(1.0, scaled)) {
            scaled *= 10;
            ++decimals;
        }
        sums[1] = std::max(sums[1], static_cast<double>(decimals));
        // Answers 0 when the limit of 8 was reached: no later value can raise the number of
        // decimals further.
        return decimals < 8 ? 1 : 0;
    }
    return 1;
}

int DsSelectNumberFormat(DsTable* h, const double sums[4], DsVarFormat* format) {
    if (!h || !format) return dset::Fail(kDsBadArgument, "No format");
    format->type = kDsElemNumber;
    // Without a fraction in any value the format shows whole numbers. Only sums[1] and sums[3] are
    // used here.
    format->decimals = sums[3] != 0 ? static_cast<int>(sums[1]) : 0;
    format->width = 0;
    std::snprintf(format->display, sizeof format->display, "%s", "");
    return kDsOk;
}

int DsGetErrno() { return lastErrno; }

int DsGetErrMsg(char* buffer, int size, int* code) {
    // The code may be left out. A message longer than the buffer is cut to fit and still ends with
    // a zero byte.
    if (code) *code = lastErrno;
    CopyOut(buffer, size, lastMessage);
    return kDsOk;
}

void DsClearError() {
    lastErrno = 0;
    lastMessage.clear();
}
