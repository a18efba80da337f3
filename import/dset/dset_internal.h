// The inner model of the dataset library: tables held as columns in memory,
// the open datasets and tables, the readers and writers of each format,
// and the library's error state.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "import/dset/dset.h"

class AsciiFile;
struct ForeignFileOptions;
struct TextReadSpec;

namespace dset {

// One variable of a table. Numbers and dates keep doubles (NA for missing),
// text and bytes keep strings.
struct Column {
    std::string name;
    std::string label;
    std::string mapName;
    DsVarFormat format{kDsElemNumber, 0, -1, {}};
    std::vector<double> numbers;
    std::vector<std::string> texts;

    bool IsText() const {
        return format.type == kDsElemText || format.type == kDsElemLongText || format.type == kDsElemBytes;
    }
};

// A data table (kind 0) or a value map (kind 1: columns "value" and
// "label", the value numeric or text).
struct Table {
    std::string name;
    std::string description;
    int kind = 0;
    std::vector<Column> columns;
    int64_t rows = 0;
    std::string resolved;  // the option string the reader used, for text-read tables
    int64_t modified = -1;
};

// A raw grid of cells from a text, spreadsheet or HTML source before it is
// cut into a table: per row, per cell its text and, when it is a number,
// the value.
struct Cell {
    std::string text;
    double value = 0;
    bool numeric = false;
    bool empty = true;
    bool date = false;  // a spreadsheet date: value is a day number
};
using Grid = std::vector<std::vector<Cell>>;

// The same cells kept column by column, as a text file's reader fills them:
// per column the values, the kind bits and where each text lies in the
// grid's blocks of text, so a cell costs no allocation of its own. A cell
// past the end of its column (a short line) is an empty one with no text.
class ColumnGrid {
public:
    ColumnGrid() = default;
    ColumnGrid(const ColumnGrid&) = delete;
    ColumnGrid& operator=(const ColumnGrid&) = delete;
    ~ColumnGrid();

    // Places a cell; columns grow as needed, cells skipped over stay empty.
    // value counts only for a number that is not empty.
    void Put(size_t row, size_t column, std::string_view text, bool empty, bool numeric, double value,
             bool date = false);
    // Places a cell as Put does, its text left where it lies: in memory the
    // grid keeps (AdoptText), of this grid or of one appended to it.
    void PutKept(size_t row, size_t column, const char* text, uint32_t size, bool empty, bool numeric,
                 double value);
    // PutKept of a number cell that is not empty, without the calls where
    // its column is lean and has come to this row: the common cell of a
    // table of numbers.
    void PutNumber(size_t row, size_t column, const char* text, uint32_t size, double value) {
        if (column < columns_.size()) {
            Cells& cells = columns_[column];
            if (cells.lean && cells.Size() == row) {
                if (row > 0) {
                    cells.textlessNumber = true;
                    if (cells.text) mixed_ = true;
                }
                cells.values.push_back(value);
                rows_ = std::max(rows_, row + 1);
                return;
            }
        }
        PutKept(row, column, text, size, false, true, value);
    }
    // With lean set before the first cell, a column keeps only the values
    // of its cells while they are numbers: the other cells (a header, an
    // empty cell, a text) are kept aside with their text, until there are
    // too many of them and the column keeps every cell's kind and text from
    // then on. The text of a number so kept is lost (TextKept).
    void SetLean(bool lean) { lean_ = lean; }
    bool Lean() const { return lean_; }
    // Whether a lean column has held a text and a number below the first
    // row, whose table would take the number's text: such a grid is better
    // cut again keeping every text at once than filled further.
    bool Mixed() const { return mixed_; }
    // Keeps the bytes for as long as the grid lives: texts placed by
    // PutKept may point into them.
    void AdoptText(std::shared_ptr<char> bytes) { adopted_.push_back(std::move(bytes)); }
    // Places the rows of below[0], then those of below[1] ... after this
    // grid's rows, each grid's row 0 .. Rows() - 1 in turn; this grid takes
    // over their cells and their memory of texts, and they are left empty.
    void AppendRows(ColumnGrid* below, size_t count);
    // Counts rows that hold no cell (an empty line) as well.
    void CoverRows(size_t rows) { rows_ = std::max(rows_, rows); }
    // Room for this many rows in every column, present and to come.
    void ReserveRows(size_t rows);
    // Room for this many columns, so that a wide grid is not moved as it
    // grows; room never used costs only addresses.
    void ReserveColumns(size_t count) { columns_.reserve(count); }
    size_t Rows() const { return rows_; }
    size_t Width() const { return columns_.size(); }

    bool Empty(size_t row, size_t column) const { return Flags(row, column) & kEmpty; }
    bool Numeric(size_t row, size_t column) const { return Flags(row, column) & kNumeric; }
    bool Date(size_t row, size_t column) const { return Flags(row, column) & kDate; }
    // The number of a filled number cell, else NA.
    double Value(size_t row, size_t column) const;
    // Valid while the grid lives; only for a cell whose text is kept.
    std::string_view Text(size_t row, size_t column) const;
    // False for a number of a lean grid, whose text is not kept.
    bool TextKept(size_t row, size_t column) const { return !(Flags(row, column) & kNoText); }
    // Whether rows first to last - 1 of the column hold a filled cell, all
    // filled cells numbers, all filled cells dates.
    void Survey(size_t column, size_t first, size_t last, bool* any, bool* numbers, bool* dates) const;
    // Sets filled[row] for every row of the column that holds a filled cell.
    void MarkFilled(size_t column, std::vector<char>& filled) const;
    // Keeps the rows whose keep byte is set, in their order.
    void KeepRows(const std::vector<char>& keep);
    // Marks each filled cell a number when classify(text, &value) answers
    // true (value NA for a missing one). Large grids are shared out among
    // threads by column, so classify must be safe to call at once.
    void ClassifyCells(const std::function<bool(std::string_view, double*)>& classify);
    // The values of rows first to last - 1 (as Value gives them), taken out
    // of the grid: the column reads as empty afterwards.
    std::vector<double> TakeValues(size_t column, size_t first, size_t last);

private:
    // kNoText: a number whose text the grid did not keep.
    enum : unsigned char { kEmpty = 1, kNumeric = 2, kDate = 4, kNoText = 8 };
    // A cell of a lean column that is not a plain number.
    struct Odd {
        size_t row;
        const char* at;
        uint32_t size;
        unsigned char flags;
    };
    struct Cells {
        std::vector<double> values;
        // Empty while the column is lean: then every cell is a number
        // without its text but those of odd, in the order of their rows.
        std::vector<unsigned char> flags;
        std::vector<const char*> textAt;
        std::vector<uint32_t> textSize;
        std::vector<Odd> odd;
        bool lean = false;
        // Below the first row: a number without its text, a text.
        bool textlessNumber = false;
        bool text = false;
        size_t Size() const { return values.size(); }
        // The odd cell of the row, or null.
        const Odd* FindOdd(size_t row) const;
    };
    // Room for the reserved rows in one column.
    void ReserveColumn(Cells& cells) const;
    unsigned char Flags(size_t row, size_t column) const {
        const Cells& cells = columns_[column];
        if (row >= cells.Size()) return kEmpty;
        if (!cells.lean) return cells.flags[row];
        const Odd* odd = cells.FindOdd(row);
        return odd ? odd->flags : static_cast<unsigned char>(kNumeric | kNoText);
    }
    // A lean column made one that keeps every cell's kind and text.
    void Widen(Cells& cells) const;
    // A copy of the text in the current block of text, a new block when it
    // does not fit; blocks never move, so the copies stay where they are.
    const char* Keep(std::string_view text);
    // The column made when missing (with the rows reserved so far), and
    // the cell's flags.
    unsigned char MakeRoom(size_t column, bool empty, bool numeric, bool date);
    // Puts the cell's kind bits, value and text at (row, column) of a
    // column that exists.
    void Place(size_t row, size_t column, const char* at, uint32_t size, unsigned char flags, double value);

    std::vector<Cells> columns_;
    bool lean_ = false;
    bool mixed_ = false;
    size_t rows_ = 0;
    size_t reservedRows_ = 0;
    struct Block {
        char* bytes;
        size_t size;
    };
    std::vector<Block> blocks_;
    std::vector<std::shared_ptr<char>> adopted_;
    char* free_ = nullptr;
    size_t freeSize_ = 0;
};

// Asks for huge pages behind a large buffer not yet touched (the whole pages
// inside it, from 2 MB on), so that its first writes fault 2 MB at a time.
// A hint only: the system may decline it.
void AdviseHugePages(void* start, size_t bytes);

// Cuts a grid into a table by the header count (detected when not given:
// one line when the first row is text over numbers below), the name
// position, the names, descriptions and NA text of the spec. resolved
// receives the settings used (header and name position items).
// The number columns' values are taken out of the column grid.
// False, with the table untouched, when a lean grid lacks a text the table
// needs (a column of numbers and texts, a number in a header line): the
// file is then to be read again into a grid that keeps every text.
bool TableFromGrid(ColumnGrid& grid, TextReadSpec& spec, Table& table);
bool TableFromGrid(const Grid& grid, TextReadSpec& spec, Table& table);
// The header and name items of the settings used, in the option grammar.
std::string ResolvedHeaderItems(const TextReadSpec& spec);

// Sets the library's error: the status code and its message. Answers the code.
int Fail(int code, const std::string& message);
int Ok();
// A status or warning text through the handlers; nonzero when the handler
// asked to stop (the user break).
int Status(const char* text);
int Warning(const char* text);

// Day numbers from 1 January of year 1.
constexpr double kDay1960 = 715509.0;  // 1 January 1960 (Stata, SAS)
constexpr double kDay1582 = 577734.0;  // 14 October 1582 (SPSS)
constexpr double kDay1899 = 693593.0;  // 30 December 1899 (spreadsheet serials)

// The readers: every table of the file (data first, then value maps).
int ReadStatLoad(int code, const std::string& path, std::vector<Table>& tables);
int ReadStatSave(int code, const std::string& path, const std::vector<Table>& tables);
// Whether a spreadsheet number format's code shows a date: a day or year
// field outside quoted text, bracketed parts ("[Red]", "[$-409]") and
// characters escaped by a backslash, "_" or "*".
bool NumberFormatShowsDate(const std::string& code);
// .xls workbooks by our own BIFF reader (BIFF2 to BIFF8).
int XlsSheetNames(const std::string& path, std::vector<std::string>& names);
int XlsGrid(const std::string& path, int sheet, Grid& grid);
int XlsxSheetNames(const std::string& path, std::vector<std::string>& names);
int XlsxGrid(const std::string& path, int sheet, Grid& grid);
int XlsxSave(const std::string& path, const std::vector<Table>& tables);
int HtmlTableNames(const std::string& path, std::vector<std::string>& names);
int HtmlGrid(const std::string& path, int table, Grid& grid);
// Text files cut by the spec (delimited through the system's text reader),
// and binary files of fixed-length records.
int TextGrid(const std::string& path, TextReadSpec& spec, ColumnGrid& grid);
int BinaryTable(const std::string& path, TextReadSpec& spec, Table& table);
// A delimited text file read by the options into an empty grid (kept by
// the caller's target type and NA text aside: rectangular, as a matrix):
// each cell's text, whether it is empty, and its number when it is one
// (ParseCellValue, or the NA text). With inPlace a file of one kind of
// delimiter that do not run together and no comments is read whole and cut
// in place by up to threadLimit threads, each given at least chunkBytes of
// it, into the same cells as the text reader's ReadCell gives; any other
// file, and one the text reader must read itself (a NUL byte, a quote that
// holds line breaks and never closes), goes cell by cell through ReadCell.
// Ok, or the library's failure status; *cutInPlace (when given) says
// which road the cells took.
int CutDelimitedText(const std::string& path, ForeignFileOptions& options, const std::string& naText,
                     ColumnGrid& grid, bool inPlace, int threadLimit, size_t chunkBytes,
                     bool* cutInPlace = nullptr);
// The in-place road of CutDelimitedText: false, with the grid untouched,
// for a file it leaves to the text reader.
bool ReadDelimitedInPlace(const std::string& path, const AsciiFile& reader, const bool* delimiters, int quote,
                          const std::string& naText, ColumnGrid& grid, int threadLimit, size_t chunkBytes);
int TextSave(const std::string& path, const Table& table);

// ODBC sources.
struct OdbcConnection;
// Disconnects and frees the connection.
struct OdbcDeleter {
    void operator()(OdbcConnection* connection) const;
};
using OdbcPointer = std::unique_ptr<OdbcConnection, OdbcDeleter>;
int OdbcConnect(OdbcPointer& out, const std::string& source, const std::string& user,
                const char* password, int timeout);
void OdbcDisconnect(OdbcConnection* connection);
int OdbcTables(OdbcConnection& connection, std::vector<std::string>& names);
int OdbcQuery(OdbcConnection& connection, const std::string& sql, Table& table);
// Creates the tables in one transaction, each replacing the one of its name
// among existing (the caller asked to); rolled back whole on a failure.
int OdbcSave(OdbcConnection& connection, const std::vector<Table>& tables, const std::vector<std::string>& existing);
// A query typed as the table text runs as typed; a name becomes
// SELECT * FROM "name" with inner quotes doubled.
std::string QuotedIdentifier(const std::string& name);
bool LooksLikeQuery(const std::string& text);

}  // namespace dset

struct DsDataset {
    int code = -1;
    std::string path;
    int mode = 0;
    int writing = 0;
    std::vector<dset::Table> tables;   // read: the file's tables; write: those closed so far
    std::vector<std::string> sheets;   // spreadsheets and HTML: the table names
    dset::OdbcPointer odbc;
    bool dirty = false;
};

struct DsTable {
    DsDataset* dataset = nullptr;
    // The table written, or read from a source of its own (text, sheets,
    // queries); a table of a file's dataset is read in place (source).
    dset::Table table;
    const dset::Table* source = nullptr;
    const dset::Table& Read() const { return source ? *source : table; }
    int64_t cursor = -1;  // the current row
    int mode = 0;
    bool committed = false;
    // The row being written: which columns got a value.
    std::vector<char> rowWritten;
};
