// What the files of the database library share: the error state, the open
// databases, blobs and selections by handle, and the reading of a stored
// record's header into its query fields.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace oxdb {

// Sets the library error; returns the number so that calls can end with
// `return Fail(...)`.
int Fail(int number, const std::string& message);
// SQLite's own failure as OXDB_ERR_IO with its text.
int FailSqlite(sqlite3* db, const char* what);
// The callbacks of the host.
int ReportStatus(const char* text);
// The warning handler's answer to a text: nonzero stops the work.
int ReportWarning(const char* text);

struct Database {
    sqlite3* db = nullptr;
    std::string path;
    bool writable = false;
    bool exclusive = false;
    // Between begin_transaction and end_transaction: the writes join one
    // transaction, each record write a savepoint in it.
    bool inTransaction = false;
    std::string lastWritten;
};
// The open database of the handle, or null with OXDB_ERR_HANDLE.
Database* FindDatabase(int handle);
// Same, and refuses a handle opened for reading.
Database* FindWritableDatabase(int handle);

// Runs one statement without results; false with the error set.
bool Exec(sqlite3* db, const char* sql);

// The brackets of one write that must happen whole (a record made and
// filled, a rebuild): its own transaction, or a savepoint of the handle's
// open transaction, which a rollback takes back alone. False with the
// error set when the write cannot begin or be kept.
bool BeginWrite(Database* database);
bool CommitWrite(Database* database);
void RollbackWrite(Database* database);

// The query fields of a record, read from its stored header.
struct RecordFields {
    std::string type;  // the type keyword, "" for bytes that are no stored object
    std::string freq, start, end, description;
    int freqRank = -1;
    int64_t obs = -1;
};
// false when the bytes are no stored object (the type is then "").
bool ParseRecordHeader(const unsigned char* bytes, int64_t size, RecordFields* fields);
// Writes the fields of the named record from its body; false with the error.
bool FillRecordFields(sqlite3* db, const std::string& name);

// The rank of a frequency text for comparisons: ? 0, A 1, S 2, Q 4, M 12,
// W 52, 5 260, 7 365; -1 for none.
int FrequencyRank(const std::string& text);
// Case-insensitive match of * and ? patterns (with [set] and [!set]).
bool MatchesPattern(const char* pattern, const char* text);
// Registers the match function on a connection.
void RegisterFunctions(sqlite3* db);

// A bound SQL condition made from a query's where text: the SQL with "?"
// placeholders and the values in their order.
struct BoundCondition {
    std::string sql;
    std::vector<std::string> textValues;
    std::vector<int> isNumber;
    std::vector<double> numberValues;
};
// Parses the where text into its syntax tree and writes the condition;
// false with OXDB_ERR_QUERY.
bool CompileWhere(const std::string& where, BoundCondition* out);
// The SQL column list of a select text, and of an order text; false with
// OXDB_ERR_QUERY for an unknown field.
bool CompileFields(const std::string& fields, std::string* sql, int* count);
bool CompileOrder(const std::string& order, std::string* sql);
bool BindCondition(sqlite3_stmt* statement, const BoundCondition& condition, int firstIndex);

// The modes of password hashes kept in a database: crypt_r with a fresh
// salt; a password matches when it hashes to the stored text.
std::string HashPassword(const std::string& password);
bool PasswordMatches(const std::string& password, const std::string& hash);
std::string ReadMeta(sqlite3* db, const char* key);
bool WriteMeta(sqlite3* db, const char* key, const std::string& value);

}  // namespace oxdb
