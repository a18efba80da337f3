// Records of the database library: blobs made at their full size and
// written in place inside one transaction (a savepoint of the handle's
// transaction while one is open), committed by close_blob, which also
// fills the record's query fields from its stored header; and the calls on
// records by name.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

#include "core/objects/object_label.h"
#include "core/text/text_case.h"
#include "database/oxdb/oxdb.h"
#include "database/oxdb/oxdb_internal.h"

namespace oxdb {
namespace {

// Open records live in one process-wide map from handle number to blob state, and the calls on an
// open record reach that state through FindBlob. Opening adds an entry, reading, writing and
// seeking move its position, and closing removes it. A record opened for writing leaves its
// transaction open until close_blob fills the query fields and commits, so its data is not kept
// before that call succeeds. The calls by name work directly on the records table, with names
// upper-cased first. Failures record an error through the Fail helpers, and callers hand its code
// back, often with get_errno.
struct Blob {
    // The database's handle number, not a pointer: close_blob looks the database up again and
    // returns the error if that handle is no longer found.
    int database = -1;
    sqlite3_blob* blob = nullptr;
    int64_t size = 0;
    // The next byte to read or write. It may lie past size after a seek; the range checks in
    // read_blob and write_blob catch that.
    int64_t position = 0;
    bool write = false;
    // The upper-cased key, kept so that close_blob can find the row again and report it as the
    // last one written.
    std::string name;
};

// Adding entries to a std::map does not move the others, so a pointer from FindBlob stays good
// until its own entry is erased.
std::map<int, Blob>& Blobs() {
    static std::map<int, Blob> blobs;
    return blobs;
}
// The counter goes up and never back, so the number of a closed record is not handed out again to
// a later one.
int& NextBlob() {
    static int next = 0;
    return next;
}

// The pointer refers into the map and must not be used after close_blob erases the entry. On null
// the error is already set, so callers just return get_errno().
Blob* FindBlob(int handle) {
    auto found = Blobs().find(handle);
    if (found != Blobs().end()) return &found->second;
    Fail(OXDB_ERR_HANDLE, "record handle not open");
    return nullptr;
}

// A record name: a letter or "_" first, then letters, digits, "_" and "$",
// at most 64 characters.
bool LegalName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    // The cast matters: the character tests of cctype are undefined for negative values, which a
    // plain char above 127 can have.
    if (!std::isalpha(static_cast<unsigned char>(name[0])) && name[0] != '_') return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$') return false;
    return true;
}

int FailIllegal(const std::string& name) { return Fail(OXDB_ERR_ILLEGAL_NAME, "'" + name + "' is an illegal name"); }
int FailMissing(const std::string& name) { return Fail(OXDB_ERR_NO_RECORD, "record '" + name + "' not found"); }
int FailExists(const std::string& name) { return Fail(OXDB_ERR_RECORD_EXISTS, "record '" + name + "' already exists"); }

// The rowid and size of the named record; 0 when there is none.
int64_t FindRecord(sqlite3* db, const std::string& name, int64_t* size) {
    // Zero can mean "none" because SQLite assigns rowids from 1 upward. A statement that cannot be
    // prepared gives 0 too.
    sqlite3_stmt* statement = nullptr;
    int64_t rowid = 0;
    if (sqlite3_prepare_v2(db, "SELECT rowid, length(body) FROM records WHERE name = ?", -1, &statement, nullptr) !=
        SQLITE_OK)
        return 0;
    sqlite3_bind_text(statement, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement) == SQLITE_ROW) {
        rowid = sqlite3_column_int64(statement, 0);
        // Callers that just test for existence pass null for size.
        if (size) *size = sqlite3_column_int64(statement, 1);
    }
    sqlite3_finalize(statement);
    return rowid;
}

// A statement with text parameters, stepped once; false with the error.
bool Run(sqlite3* db, const char* sql, std::initializer_list<std::string> values, int* changes = nullptr) {
    sqlite3_stmt* statement = nullptr;
    // The error code is compared with 0 to record the error and return false in one expression.
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return FailSqlite(db, "") == 0;
    int index = 1;
    // SQLite numbers parameters from 1, and SQLITE_TRANSIENT makes it take its own copy of the
    // text.
    for (const std::string& value : values) sqlite3_bind_text(statement, index++, value.c_str(), -1, SQLITE_TRANSIENT);
    // SQLITE_DONE on the first step fits statements that return no rows; a SELECT that finds a row
    // would count as failed here.
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    if (!ok) FailSqlite(db, "");
    sqlite3_finalize(statement);
    // SQLite keeps the count of the last completed change, so after a failed step this number says
    // nothing about the statement; test the result first.
    if (changes) *changes = sqlite3_changes(db);
    return ok;
}

// One more than the highest number in the table: rows with 3 and 7 give 8, an empty table gives 1.
// Deleting the row with the highest number makes that number available again.
int64_t NextWriteCounter(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    int64_t next = 1;
    if (sqlite3_prepare_v2(db, "SELECT coalesce(max(written), 0) + 1 FROM records", -1, &statement, nullptr) ==
        SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        next = sqlite3_column_int64(statement, 0);
    // Finalizing a null statement does nothing, so a failed prepare can come through here as well.
    sqlite3_finalize(statement);
    return next;
}

// The time is UTC to the minute, with year first, so the texts sort in order of time.
std::string Now() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
    return text;
}

// Whether the records have passed the link-cache limit of the database.
bool OverCacheLimit(sqlite3* db) {
    // The setting is in units of 1024 bytes: "2" gives 2048. Missing or non-numeric text converts
    // to 0, which the next line takes as no limit.
    const int64_t limit = std::atoll(ReadMeta(db, "cache_kilobytes").c_str()) * 1024;
    if (limit <= 0) return false;
    sqlite3_stmt* statement = nullptr;
    int64_t total = 0;
    // The total counts record bodies, not the size of the database file. A total equal to the
    // limit is not over it, and a failed query leaves 0.
    if (sqlite3_prepare_v2(db, "SELECT coalesce(sum(length(body)), 0) FROM records", -1, &statement, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        total = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return total > limit;
}

}  // namespace

// Derives the query fields from the stored bytes, so it must run after the body is complete:
// close_blob calls it before the commit, transfer_record_by_name after its insert.
bool FillRecordFields(sqlite3* db, const std::string& name) {
    int64_t size = 0;
    const int64_t rowid = FindRecord(db, name, &size);
    if (!rowid) return FailMissing(name) == 0;
    // The header, and the label text it points at (whose description is
    // the query field), are all that is read.
    std::string bytes(static_cast<size_t>(size < 148 ? size : 148), '\0');
    sqlite3_blob* blob = nullptr;
    // The 0 before the output pointer opens the body for reading.
    if (sqlite3_blob_open(db, "main", "records", "body", rowid, 0, &blob) != SQLITE_OK) return FailSqlite(db, "") == 0;
    sqlite3_blob_read(blob, bytes.data(), static_cast<int>(bytes.size()), 0);
    RecordFields fields;
    // The parser is given the record's full size, although the buffer holds at most its first 148
    // bytes.
    ParseRecordHeader(reinterpret_cast<const unsigned char*>(bytes.data()), size, &fields);
    if (bytes.size() == 148) {
        const auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
        // Least significant byte first: 148, 0, 0, 0 gives position 148. The top byte is widened
        // to unsigned before the shift, as a value of 128 or more would not fit a signed int.
        const uint32_t position = header[38] | header[39] << 8 | header[40] << 16 | static_cast<uint32_t>(header[41]) << 24;
        const int32_t length = static_cast<int32_t>(header[42] | header[43] << 8 | header[44] << 16 |
                                                    static_cast<uint32_t>(header[45]) << 24);
        // The label must start after the header and end within the record. With a size of 200 and
        // position 148, a length of 52 is accepted and 53 is not. The sum is made in 64 bits so
        // that it cannot wrap. Otherwise the description stays as the parser left it.
        if (!fields.type.empty() && position >= 148 && length > 0 && position + static_cast<int64_t>(length) <= size) {
            std::string text(static_cast<size_t>(length), '\0');
            if (sqlite3_blob_read(blob, text.data(), length, static_cast<int>(position)) == SQLITE_OK)
                fields.description = StoredLabelDescription(text.c_str());
        }
    }
    // Closed before the UPDATE below, because changing a row expires the blob handles open on it.
    sqlite3_blob_close(blob);
    sqlite3_stmt* statement = nullptr;
    // "end" is quoted because it is an SQL keyword. The row is addressed by the rowid found above.
    const char* sql =
        "UPDATE records SET type = ?, freq = ?, freq_rank = ?, start = ?, \"end\" = ?, obs = ?, description = ?,"
        " last_write = ?, last_update = ? WHERE rowid = ?";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return FailSqlite(db, "") == 0;
    // Read once so that last_write and last_update get the same text.
    const std::string now = Now();
    sqlite3_bind_text(statement, 1, fields.type.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, fields.freq.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 3, fields.freqRank);
    sqlite3_bind_text(statement, 4, fields.start.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 5, fields.end.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(statement, 6, fields.obs);
    sqlite3_bind_text(statement, 7, fields.description.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 8, now.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 9, now.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(statement, 10, rowid);
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    if (!ok) FailSqlite(db, "");
    sqlite3_finalize(statement);
    return ok;
}

}  // namespace oxdb

using namespace oxdb;

extern "C" {

// For reading, the size argument is ignored and the stored length is used. For writing, it fixes
// the record's length, and modes other than OXDB_BLOB_NEW replace a record of the same name. The
// output handle stays -1 on failure.
int open_blob_by_name(int handle, const char* name, int mode, int64_t size, int* blobHandle) {
    *blobHandle = -1;
    Database* database = mode == OXDB_BLOB_READ ? FindDatabase(handle) : FindWritableDatabase(handle);
    if (!database) return get_errno();
    const std::string key = UpperAscii(name);
    if (!LegalName(key)) return FailIllegal(key);
    // Built locally and put into the map at the end, so a failed open leaves no entry behind.
    Blob blob;
    blob.database = handle;
    blob.name = key;
    if (mode == OXDB_BLOB_READ) {
        const int64_t rowid = FindRecord(database->db, key, &blob.size);
        if (!rowid) return FailMissing(key);
        if (sqlite3_blob_open(database->db, "main", "records", "body", rowid, 0, &blob.blob) != SQLITE_OK)
            return FailSqlite(database->db, key.c_str());
    } else {
        // The ceiling lies below the largest 32-bit int, 2147483647, so the casts to int in
        // read_blob and write_blob keep their values.
        if (size < 0 || size > 2000000000) return Fail(OXDB_ERR_IO, "record '" + key + "' too large");
        // From here on a failure must roll back before returning. On success the transaction is
        // left open for close_blob to end.
        if (!BeginWrite(database)) return get_errno();
        if (mode == OXDB_BLOB_NEW && FindRecord(database->db, key, nullptr)) {
            RollbackWrite(database);
            return FailExists(key);
        }
        sqlite3_stmt* statement = nullptr;
        // zeroblob reserves the full length at once, since writing through a blob handle cannot
        // change a body's size. Bytes the caller never writes stay zero.
        const char* sql = "INSERT OR REPLACE INTO records(name, body, written) VALUES(?, zeroblob(?), ?)";
        bool ok = sqlite3_prepare_v2(database->db, sql, -1, &statement, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(statement, 2, size);
            sqlite3_bind_int64(statement, 3, NextWriteCounter(database->db));
            ok = sqlite3_step(statement) == SQLITE_DONE;
        }
        sqlite3_finalize(statement);
        // The rowid must be taken before another insert on this connection. The 1 opens the body
        // for writing.
        if (ok)
            ok = sqlite3_blob_open(database->db, "main", "records", "body", sqlite3_last_insert_rowid(database->db), 1,
                                   &blob.blob) == SQLITE_OK;
        if (!ok) {
            // The error is recorded first, while the connection still holds the message of the
            // step that failed; the rollback runs its own work on the same connection.
            FailSqlite(database->db, key.c_str());
            RollbackWrite(database);
            return OXDB_ERR_IO;
        }
        blob.size = size;
        blob.write = true;
    }
    *blobHandle = NextBlob()++;
    // From here the map entry owns the SQLite blob, and close_blob releases it.
    Blobs()[*blobHandle] = blob;
    return 0;
}

// A read is done whole or refused, and the position moves on success alone: with size 10 and
// position 8, asking for 3 bytes fails and the position stays 8.
int read_blob(int handle, void* buffer, int64_t count) {
    Blob* blob = FindBlob(handle);
    if (!blob) return get_errno();
    if (count < 0 || blob->position < 0 || blob->position + count > blob->size)
        return Fail(OXDB_ERR_IO, "read past the end of record '" + blob->name + "'");
    // A count of 0 skips the SQLite call, so the buffer is not touched then.
    if (count > 0 && sqlite3_blob_read(blob->blob, buffer, static_cast<int>(count), static_cast<int>(blob->position)) !=
                         SQLITE_OK)
        return Fail(OXDB_ERR_IO, "cannot read record '" + blob->name + "'");
    blob->position += count;
    return 0;
}

// Writing fills the size declared at opening and cannot extend it. As in read_blob, the position
// advances after success, so successive calls lay pieces end to end.
int write_blob(int handle, const void* buffer, int64_t count) {
    Blob* blob = FindBlob(handle);
    if (!blob) return get_errno();
    if (!blob->write) return Fail(OXDB_ERR_READ_ONLY, "record '" + blob->name + "' is open for reading");
    if (count < 0 || blob->position < 0 || blob->position + count > blob->size)
        return Fail(OXDB_ERR_IO, "write past the size of record '" + blob->name + "'");
    if (count > 0 &&
        sqlite3_blob_write(blob->blob, buffer, static_cast<int>(count), static_cast<int>(blob->position)) != SQLITE_OK)
        return Fail(OXDB_ERR_IO, "cannot write record '" + blob->name + "'");
    blob->position += count;
    return 0;
}

int seek_blob(int handle, int64_t offset, int origin) {
    Blob* blob = FindBlob(handle);
    if (!blob) return get_errno();
    // Origin 1 counts from the current position, 2 from the end, and other values from the start.
    // With a size of 100, origin 2 and offset -20 give position 80.
    const int64_t base = origin == 1 ? blob->position : origin == 2 ? blob->size : 0;
    // Just the lower bound is tested here. A position past the end is accepted, and the next read
    // or write there fails, even one of 0 bytes.
    if (base + offset < 0) return Fail(OXDB_ERR_IO, "seek before the start of record '" + blob->name + "'");
    blob->position = base + offset;
    return 0;
}

int tell_blob(int handle, int64_t* position) {
    *position = 0;
    Blob* blob = FindBlob(handle);
    if (!blob) return get_errno();
    *position = blob->position;
    return 0;
}

// For a record being written this is the size declared at opening, not the number of bytes written
// so far.
int blob_size(int handle, int64_t* size) {
    *size = 0;
    Blob* blob = FindBlob(handle);
    if (!blob) return get_errno();
    *size = blob->size;
    return 0;
}

int close_blob(int handle) {
    Blob* found = FindBlob(handle);
    if (!found) return get_errno();
    // Copied out because erasing the entry destroys what found points to, while the name and
    // database handle are still needed below.
    const Blob blob = *found;
    Blobs().erase(handle);
    // The handle is finished before FillRecordFields reads the body through one of its own and
    // updates the row.
    sqlite3_blob_close(blob.blob);
    // A record opened for reading began no transaction, so there is nothing to commit.
    if (!blob.write) return 0;
    Database* database = FindDatabase(blob.database);
    if (!database) return get_errno();
    // The commit is tried after the fields are filled. If either step fails the write is rolled
    // back, and a record it was replacing comes back.
    if (!FillRecordFields(database->db, blob.name) || !CommitWrite(database)) {
        RollbackWrite(database);
        return get_errno();
    }
    database->lastWritten = blob.name;
    // Tested after the commit: the error code here tells of the limit, and the record just closed
    // remains stored.
    if (OverCacheLimit(database->db)) return Fail(OXDB_ERR_CACHE_FULL, "link cache size exceeded");
    return 0;
}

// The name is cut to fit with its terminating zero: a size of 5 turns "GDP_US" into "GDP_". It was
// set by the last successful close of a written record or by a copy or transfer into this
// database.
int get_last_record_written(int handle, char* name, int size) {
    if (size > 0) name[0] = 0;
    Database* database = FindDatabase(handle);
    if (!database) return get_errno();
    std::snprintf(name, static_cast<size_t>(size), "%s", database->lastWritten.c_str());
    return 0;
}

int delete_record_by_name(int handle, const char* name) {
    Database* database = FindWritableDatabase(handle);
    if (!database) return get_errno();
    const std::string key = UpperAscii(name);
    int changes = 0;
    if (!Run(database->db, "DELETE FROM records WHERE name = ?", {key}, &changes)) return get_errno();
    // Deleting a name that matches no row is an error here, whereas delete_record_by_search
    // succeeds with a count of 0.
    return changes ? 0 : FailMissing(key);
}

int delete_record_by_search(int handle, const char* where, int64_t* deleted) {
    *deleted = 0;
    Database* database = FindWritableDatabase(handle);
    if (!database) return get_errno();
    BoundCondition condition;
    if (!CompileWhere(where ? where : "", &condition)) return get_errno();
    // An empty condition adds no WHERE clause, so the statement then deletes every record of the
    // database.
    const std::string sql = "DELETE FROM records" + (condition.sql.empty() ? "" : " WHERE " + condition.sql);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database->db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        return FailSqlite(database->db, "");
    // The condition's values are bound separately from the SQL text, starting at parameter 1.
    BindCondition(statement, condition, 1);
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    if (!ok) return FailSqlite(database->db, "");
    *deleted = sqlite3_changes(database->db);
    return 0;
}

int rename_record_by_name(int handle, const char* oldName, const char* newName) {
    Database* database = FindWritableDatabase(handle);
    if (!database) return get_errno();
    const std::string from = UpperAscii(oldName), to = UpperAscii(newName);
    if (!LegalName(to)) return FailIllegal(to);
    if (!FindRecord(database->db, from, nullptr)) return FailMissing(from);
    // A name may be renamed to itself, which includes a change of case: "gdp" to "GDP" gives the
    // same key twice and must not be refused as existing.
    if (from != to && FindRecord(database->db, to, nullptr)) return FailExists(to);
    return Run(database->db, "UPDATE records SET name = ? WHERE name = ?", {to, from}) ? 0 : get_errno();
}

// Both handles are the same here, so the checks and the insert are those of a transfer between
// databases.
int copy_record_by_name(int handle, const char* name, const char* target, int overwrite) {
    return transfer_record_by_name(handle, name, handle, target, overwrite);
}

int transfer_record_by_name(int sourceHandle, const char* name, int handle, const char* target, int overwrite) {
    Database* source = FindDatabase(sourceHandle);
    if (!source) return get_errno();
    Database* database = FindWritableDatabase(handle);
    if (!database) return get_errno();
    // A null or empty target keeps the source's name, which suits a transfer to another database.
    const std::string from = UpperAscii(name), to = UpperAscii(target && *target ? target : name);
    if (!LegalName(to)) return FailIllegal(to);
    int64_t size = 0;
    if (!FindRecord(source->db, from, &size)) return FailMissing(from);
    if (FindRecord(database->db, to, nullptr) && !overwrite) return FailExists(to);
    // The bytes are read whole from the source and inserted, so that a copy
    // between two databases and within one take the same road.
    sqlite3_stmt* reader = nullptr;
    if (sqlite3_prepare_v2(source->db, "SELECT body FROM records WHERE name = ?", -1, &reader, nullptr) != SQLITE_OK)
        return FailSqlite(source->db, "");
    sqlite3_bind_text(reader, 1, from.c_str(), -1, SQLITE_TRANSIENT);
    std::string bytes;
    if (sqlite3_step(reader) == SQLITE_ROW)
        bytes.assign(static_cast<const char*>(sqlite3_column_blob(reader, 0)),
                     static_cast<size_t>(sqlite3_column_bytes(reader, 0)));
    // The bytes were copied into the string first, because the column's pointer is no longer valid
    // once the statement is finalized.
    sqlite3_finalize(reader);
    sqlite3_stmt* writer = nullptr;
    const char* sql = "INSERT OR REPLACE INTO records(name, body, written) VALUES(?, ?, ?)";
    if (sqlite3_prepare_v2(database->db, sql, -1, &writer, nullptr) != SQLITE_OK) return FailSqlite(database->db, "");
    sqlite3_bind_text(writer, 1, to.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(writer, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    // The number comes from the receiving database's own sequence, not from the source row.
    sqlite3_bind_int64(writer, 3, NextWriteCounter(database->db));
    const bool ok = sqlite3_step(writer) == SQLITE_DONE;
    sqlite3_finalize(writer);
    if (!ok) return FailSqlite(database->db, "");
    // The query fields are derived again from the copied bytes rather than carried over, so the
    // write times are those of the copy.
    if (!FillRecordFields(database->db, to)) return get_errno();
    database->lastWritten = to;
    return 0;
}

namespace {

// The frequency field of a record in words: undated records (panel series
// among them, which are stored unstacked of their structure) carry "?".
std::string FrequencyWords(const std::string& field) {
    if (field == "?") return "Undated";
    if (field == "A") return "Annual";
    if (field == "S") return "Semi-annual";
    if (field == "Q") return "Quarterly";
    if (field == "M") return "Monthly";
    if (field == "W") return "Weekly";
    if (field == "5") return "Daily (5 day week)";
    if (field == "7") return "Daily (7 day week)";
    // A code not listed above is shown as it stands.
    return field;
}

}  // namespace

int get_record_info_by_name(int handle, const char* name, char* buffer, int size) {
    if (size > 0) buffer[0] = 0;
    Database* database = FindDatabase(handle);
    if (!database) return get_errno();
    const std::string key = UpperAscii(name);
    sqlite3_stmt* statement = nullptr;
    const char* sql =
        "SELECT type, freq, start, \"end\", obs, description, last_write, length(body) FROM records WHERE name = ?";
    if (sqlite3_prepare_v2(database->db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return FailSqlite(database->db, "");
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    int result = 0;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        auto text = [&](int column) { return reinterpret_cast<const char*>(sqlite3_column_text(statement, column)); };
        std::string info = "Name: " + key + "\r\nType: " + text(0) + "\r\n";
        // Empty fields drop their line from the text, so a record without a frequency or range
        // shows neither.
        if (*text(1)) info += "Frequency: " + FrequencyWords(text(1)) + "\r\n";
        if (*text(2)) info += std::string("Range: ") + text(2) + " " + text(3) + "\r\n";
        // A negative count leaves the line out, while 0 is shown as "Observations: 0".
        if (sqlite3_column_int64(statement, 4) >= 0)
            info += "Observations: " + std::to_string(sqlite3_column_int64(statement, 4)) + "\r\n";
        if (*text(5)) info += std::string("Description: ") + text(5) + "\r\n";
        info += std::string("Last write: ") + text(6) + "\r\nBytes: " +
                std::to_string(sqlite3_column_int64(statement, 7));
        // Text longer than the buffer is cut, still ending in a zero, and the call reports
        // success.
        std::snprintf(buffer, static_cast<size_t>(size), "%s", info.c_str());
    } else {
        result = FailMissing(key);
    }
    // Reached on both paths, after the column texts have been copied into the info string.
    sqlite3_finalize(statement);
    return result;
}

}  // extern "C"
