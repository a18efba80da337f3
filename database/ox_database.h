// oxDatabase, an open database as an object: it lists the database's
// objects as rows and answers queries over them (all objects, and the
// advanced query of a select list, a condition and an order), and it is
// itself an endpoint on the same database, so that it can keep the
// connection open for other endpoints. All open databases are in one
// process-wide list, searched by entry (path and server).
//
// A database opened by a command is owned by its window (through the
// kit's DatabaseWindowAccess); without the kit the object stands alone and
// its rows are reached through it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/objects/object_filter.h"
#include "database/db_io_specification.h"

// One row of a query: a name (upper case), an object type code, the rest
// of the row as shown (column marks: byte 1 followed by the column's width),
// and a colour (0 normal, 1 red, 2 aliased, 3 blue).
struct dbEntry {
    std::string name;
    int type = 0;
    std::string text;
    int colour = 0;
};

// The object type code of a row's type keyword ("series" 44, ...; 199 for
// any other).
int RowTypeCode(const char* keyword, const char* frequency);

class oxDatabase : public DBIOSpecification {
public:
    // Opens the database of the entry: kept open when its format keeps its
    // connection or when exclusive; else opened for reading once, which
    // fails with the library's mapped error (801 when it does not exist).
    // Check the error after construction.
    oxDatabase(const DBRegistryEntry& entry, bool exclusive);
    ~oxDatabase() override;

    const char* Alias() const { return entry_.alias.c_str(); }
    // The database's title, as its window shows it: the format's display
    // name (a link database's of its link kind), ": ", the alias, " - (",
    // the path in lower case and ")".
    std::string Title() const;
    bool HoldsKeptConnection() const { return keepOpen_ && handle_ >= 0; }
    bool OpenKeptConnection();
    // Closes a kept connection for a whole-database operation.
    void ReleaseKeptConnection();
    // After the database file was renamed: the entry and its copy among the
    // open-database entries take the new path and a new alias.
    void TakeRenamedPath(const char* path);

    // The library's summary of the database, at most about 1,000
    // characters; empty with the error.
    std::string SummaryText();
    // The alias map of the database's connection (the handle, -1 with the
    // error) and the key it is kept under in the alias file.
    int AliasMap(std::string* key);

    // --- queries ----------------------------------------------------------------------
    void AllQuery();
    // The advanced query of a dialog's texts: the select list normalised
    // (see AdvancedSelectPart), the condition and order lower case, " desc"
    // appended for a descending order. Runs the query.
    void AdvancedQuery(const char* selectList, const char* where, const char* order, bool descending);
    // The select part of an advanced select list: "name, type", the other
    // items in their order, then description and label.
    static std::string AdvancedSelectPart(const char* selectList);
    // The easy query: the filter edited in "DB_EasyQuery" (Cancel: nothing
    // happens, false), its condition as the where part, and the select
    // part "name, type" with the optional columns checked. Runs the query.
    bool EasyQuery();
    // The query parts the filter gives (the type tests left out for a link
    // database of type 1, whose rows carry no object types).
    static std::string EasySelectPart(const ObjectFilter& filter);
    static std::string EasyWherePart(const ObjectFilter& filter, bool withTypes);
    ObjectFilter& EasyFilter() { return easyFilter_; }
    std::string QueryText() const;
    void RunQuery(bool clearRows);
    // Runs the present query again (after the database changed).
    void Requery();
    void MarkQueryOutOfDate();

    // The rest of a query row rewritten for display: tabs become " -- " (two
    // blanks before "["), commas after the measured columns become column
    // marks of their widths, later commas ", ".
    static std::string DisplayText(const std::string& rest, const std::vector<int>& widths);
    // The widths of the measured columns of a select part, after name and
    // type.
    static std::vector<int> ColumnWidths(const std::string& selectPart);

    // --- rows -------------------------------------------------------------------------
    const std::vector<std::unique_ptr<dbEntry>>& Rows() const { return rows_; }
    bool RowsSorted() const { return sorted_; }
    std::unique_ptr<dbEntry> MakeRow(const char* name, int type, const char* text) const;
    // After an object was stored: its row added or replaced, read through
    // the writer's connection when one is given.
    void AddRowByName(const char* name, int writerHandle = -1);
    bool DeleteObjectRows(const char* pattern);
    // The names of all rows, two blanks before each, lower case, without the
    // first two blanks.
    std::string SelectedNames() const;
    // Rows that a browser of the database picked (the EcoWin window): whether
    // a row of the name is listed, and a new row at the end, after which the
    // windows that show the rows are told.
    bool HoldsRow(const std::string& name) const;
    void AppendRow(std::unique_ptr<dbEntry> row);
    // A query text of the browser's own in place of the select statement,
    // until the next query runs.
    void SetQueryText(const std::string& text) { browserQueryText_ = text; }
    void ClearRows();
    // The browse window open on the database, or null; the window sets and
    // clears it.
    class TEcoWinBase* ecoWinWindow = nullptr;

    // A query command waits for its query to run.
    bool QueryPending() const { return queryPending_; }
    // 0 all objects, 1 the easy query, 2 the advanced query.
    int QueryMode() const { return queryMode_; }
    const std::string& SelectPart() const { return selectPart_; }
    const std::string& WherePart() const { return wherePart_; }
    const std::string& OrderPart() const { return orderPart_; }
    bool ExtraColumns() const { return extraColumns_; }

private:
    // Runs the query of the parts set, in the mode (1 easy, 2 advanced).
    void RunQueryInMode(int mode);

    std::vector<std::unique_ptr<dbEntry>> rows_;
    bool sorted_ = false;
    ObjectFilter easyFilter_;
    std::string selectPart_ = "name, type";
    std::string wherePart_;
    std::string orderPart_ = "name";
    std::string queryText_ = "No Query";
    std::string browserQueryText_;
    int queryMode_ = 0;
    bool keepOpen_ = false;
    bool queryPending_ = false;
    bool extraColumns_ = false;
};

// The open databases, in the order they were opened.
std::vector<oxDatabase*>& OpenDatabases();
oxDatabase* FindOpenDatabaseByEntry(const DBRegistryEntry& entry);
// The open database that a text and options name, or null.
oxDatabase* FindOpenDatabase(const char* text, const vstring* options, int optionCount);
// Closes every open database (the end of the program, and tests).
void CloseAllDatabases();

// Makes the database of the entry (its library file), with the password as
// both passwords; false, with nothing left behind, on failure.
bool CreateDatabase(const DBRegistryEntry& entry, const char* password);

// Stores every series of the page but its two built-in ones in a database
// at the path: the new database is built in a temporary file beside the old
// one and renamed over it, so a failed save leaves the old database whole.
bool SaveWorkfileAsDatabase(const char* path, class workfile* page);
