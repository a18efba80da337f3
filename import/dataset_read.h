// A foreign dataset read into a new workfile page: the open dataset and its
// tables, the columns and value-map tables chosen by the pattern rule, the
// rows kept by an @SELECTIF condition, and the page with one series per
// column and one value map per map table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "import/dataset_spec.h"
#include "import/dset/dset.h"

class series;
class workbook;
class workfile;

// One column to read: its number in the table, width, type (1 text, 2
// number, 3 date, as DsDecodeVarFormat gives), name, attached value-map name
// and label.
struct OXColumnInfo {
    int column = 0;
    int width = 0;
    int type = 0;
    std::string name;
    std::string mapName;
    std::string label;
};

class Datatable;

// The open dataset of one read or write.
class Dataset {
public:
    Dataset(DatasetSpec& spec, int writing) : spec(spec), writing(writing) {}
    virtual ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    // Opens through the library in the mode; errno 902 (a cancelled library
    // prompt) becomes the silent error 999. 1 on success.
    int Open(int mode);
    // Reads the table count and counts the tables of each kind.
    int CountTables();
    // The name, description and kind of table index; false with the error set.
    bool GetTableInfo(int index, std::string* name, std::string* description, int* kind);
    // Whether a table or the dataset may be replaced without asking.
    virtual int MayReplace() const = 0;
    // The format's flags word (0 for an unknown format).
    uint32_t FormatFlags() const;

    DsDataset* handle = nullptr;
    Datatable* current = nullptr;
    DatasetSpec& spec;
    int writing = 0;
    int open = 0;
    int tableCount = 0;
    int kindCount[3] = {-1, -1, -1};
};

// A dataset open for reading, with its value-map tables.
class Dataset_r : public Dataset {
public:
    explicit Dataset_r(DatasetSpec& spec) : Dataset(spec, 0) {}
    int MayReplace() const override { return 0; }

    // Lists the tables of kind 1 with every selection byte 0.
    void ListMapTables();
    // The table to read (step 3 of the read): the one data table when there
    // is exactly one, else the specification's table text.
    void ChooseReadTable();
    // For query sources: a select over the chosen columns of a table name.
    void BuildSelectQuery();
    // Opens the data table, chooses its columns and rows, makes the page and
    // reads it. The page made, or null with the error set.
    workfile* ReadDataTable(workbook* book);
    // Marks the map tables whose names match by the pattern rule.
    void MarkTablesByName(const char* keep, const char* drop, int mode);
    // Fills the page's value maps from their tables.
    void ReadValueMaps();

    std::vector<int> mapTables;
    std::vector<std::string> mapTableNames;
    std::vector<unsigned char> mapSelected;
    // Chosen map tables, and pairs of old name and new map name.
    std::vector<std::string> chosenMaps;
    std::vector<std::pair<std::string, std::string>> renames;
    bool mapsListed = false;
    // The map choice the read ends with (0 attached, 1 none, 2 all, 3 marked).
    int mapChoice = 0;
    workfile* page = nullptr;
    int64_t modified = -1;
};

// An open table of a dataset.
class Datatable {
public:
    explicit Datatable(Dataset& owner) : owner(owner) {}
    virtual ~Datatable();
    Datatable(const Datatable&) = delete;
    Datatable& operator=(const Datatable&) = delete;

    // Opens the table on the text (kind 0 data, 1 map; mode 0 read); errno
    // 902 becomes error 999. 1 on success.
    int Open(const std::string& text, int kindWanted, int mode);
    void Close();
    // The column count (error 500 when the library gives a negative one).
    int ColumnCount();
    // The description of column i.
    bool ColumnInfo(int i, std::string* name, std::string* label, std::string* mapName, DsVarFormat* format);

    Dataset& owner;
    DsTable* handle = nullptr;
    std::string text;
    int kind = 0;
    std::string resolved;
    int64_t modified = -1;
    int open = 0;
    int64_t rowCount = -1;
    int columnCount = -1;
};

// A table read into series: its chosen columns.
class Datatable_r : public Datatable {
public:
    explicit Datatable_r(Dataset& owner) : Datatable(owner) {}
    // Marks the columns whose names match the lists by the pattern rule in
    // the mode (0, 1, 2); types outside the mask (bit type-1) are left alone.
    void MarkColumnsByName(const char* keep, const char* drop, int mode, int typeMask = 7);
    // The column records of the marked columns, in table order; error 1708
    // "No variables selected from dataset" when none is marked.
    bool BuildColumnInfo();
    // The series of the column records on the current page, by the naming
    // rules of a read; the series made, in order, or empty with the error set.
    // With valuesFollow the number series are left without their NA: the
    // caller writes every observation (or NA) before anything reads them.
    std::vector<series*> CreateSeries(const std::string& path, bool history, bool valuesFollow = false);
    // Reads the current row's elements into observation obs of the series.
    bool ReadRowElements(const std::vector<series*>& made, int obs, bool* cut);
    // A text that lost characters Windows-1252 cannot hold: a warning names
    // the series, the file and the first row, once a column (a column full
    // of them would otherwise bury the error log).
    void WarnReplacedCharacters(size_t column, series& target, int obs);

    std::vector<unsigned char> selected;
    std::vector<OXColumnInfo> columns;
    std::vector<unsigned char> replacedWarned;  // by column: its lost characters were named
};

// The data table of a read, with its row mask.
class Datatable_rdata : public Datatable_r {
public:
    explicit Datatable_rdata(Dataset& owner) : Datatable_r(owner) {}
    // The kept rows: every row without a condition, else those the condition
    // keeps (EvaluateSelection). Error 1708 when no row is evaluated.
    bool SelectRows(const std::string& condition);
    bool EvaluateSelection(const std::string& condition);
    // Reads the kept rows into the series. A table of numbers alone writes
    // every observation of every series (NA from the first that fails on).
    bool ReadRows(const std::vector<series*>& made, bool* cut);
    bool NumbersOnly() const;
    // Every row of a large table of numbers copied a column to a thread;
    // false, with nothing written, when it is left to one thread.
    bool CopyColumnsAtOnce(const std::vector<series*>& made);

    std::vector<unsigned char> mask;  // empty when every row is kept
    int64_t keptRows = -1;
};

// Reads a foreign dataset into a new page of the workbook (null: a new
// workbook). text is the command's argument: the path, table words and
// @-clauses; options the command's kMaxOptions option texts (null: none).
// Failure is the pending error.
void ReadDatasetIntoWorkbook(const char* text, const vstring* options, workbook* book);
// The display format of a series read from a dataset, chosen from its
// values; alphanumeric series are left alone.
void ChooseDisplayFormat(series* target);
// The pattern rule of dataset reads: whether the name matches one of the
// blank-separated patterns without regard to case.
bool MatchesPatternList(const std::string& name, const std::string& patterns);
// The next step of a selection by the pattern rule in the mode.
bool PatternRuleStep(bool current, const std::string& name, const std::string& keep, const std::string& drop,
                     int mode);
