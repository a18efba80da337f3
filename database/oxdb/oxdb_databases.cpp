// The database library's set-up, its error state, its formats and the calls
// on whole databases: open, close, statistics, remove, copy (SQLite's
// backup), rename, rebuild, pack (VACUUM), check (integrity_check and a
// parse of every record), passwords and the link-cache settings.
#include <crypt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "database/oxdb/oxdb.h"
#include "database/oxdb/oxdb_internal.h"

namespace oxdb {
namespace {

// Holds the library's process-wide state and carries out the calls that treat a database as a
// whole. Each open call checks format, existence and password, then files a SQLite connection
// under an integer handle, and later calls turn the handle back into that connection. Failures go
// through one function that stores a number and a text, and callers then return the stored number.
// Writes share a begin, commit and roll back trio that uses a savepoint when the handle has a
// transaction open and a transaction of its own otherwise. Calls that take paths open a
// short-lived connection and close it before they touch the files.
struct LibraryState {
    int errorNumber = 0;
    std::string errorMessage;
    oxdb_message_handler status = nullptr;
    oxdb_message_handler warning = nullptr;
    std::map<int, Database> databases;
    int nextHandle = 0;
};

LibraryState& State() {
    static LibraryState state;
    return state;
}

const oxdb_format_attributes kNative = {0, 0, "odb", "Ostrel Database", "odb", "o", 1};
// Listed so that a specification naming it resolves, but not readable here.
const oxdb_format_attributes kText = {0, 0, "db", "Text Series Database", "tsd", "t", 0};
// A server format: listed so that the specification dialog offers it and a
// registry entry may name it, but no server is reached from here.
const oxdb_format_attributes kDatastream = {1 | 2 | 4 | 8, 1, "", "Datastream", "datastream", "d", 0};
// The closing 0 ends the list for a reader; it is also the answer for an unknown format, so it
// cannot serve as an id.
const int kFormats[] = {1, 2, 22, 0};

// Only a regular file counts; a directory or a path that cannot be examined reads as absent.
bool FileExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Quoted(const std::string& path) { return "file '" + path + "'"; }

// The NOCASE unique name makes record names match without ASCII case. Every column except name and
// body has a default, which lets a rebuild insert just those two and have the rest filled from the
// header afterwards. The index on written serves the order in which pruning looks at records.
const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS records("
    " name TEXT NOT NULL UNIQUE COLLATE NOCASE,"
    " type TEXT NOT NULL DEFAULT '', freq TEXT NOT NULL DEFAULT '', freq_rank INTEGER NOT NULL DEFAULT -1,"
    " start TEXT NOT NULL DEFAULT '', \"end\" TEXT NOT NULL DEFAULT '', obs INTEGER NOT NULL DEFAULT -1,"
    " description TEXT NOT NULL DEFAULT '', label TEXT NOT NULL DEFAULT '',"
    " last_write TEXT NOT NULL DEFAULT '', last_update TEXT NOT NULL DEFAULT '',"
    " is_generated INTEGER NOT NULL DEFAULT 0, written INTEGER NOT NULL DEFAULT 0,"
    " body BLOB NOT NULL);"
    "CREATE INDEX IF NOT EXISTS records_written ON records(written);";

// Opens the SQLite file in WAL mode with the busy time-out; null with the
// error set.
sqlite3* OpenFile(const std::string& path, bool create, int timeoutMs, bool exclusive) {
    sqlite3* db = nullptr;
    // The file is opened for writing even for a reading handle; the handle's writable flag is what
    // refuses writes. Without the create flag SQLite fails on a missing file instead of making
    // one. NOMUTEX drops SQLite's own locking of the connection, which holds only while one thread
    // at a time uses it.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails: its message has to be
        // read before the close, and the close is still owed. Closing null does nothing.
        FailSqlite(db, path.c_str());
        sqlite3_close(db);
        return nullptr;
    }
    // A time-out of zero or less means the default of 3000 milliseconds, not "do not wait".
    sqlite3_busy_timeout(db, timeoutMs > 0 ? timeoutMs : 3000);
    if (exclusive && !Exec(db, "PRAGMA locking_mode=EXCLUSIVE")) {
        sqlite3_close(db);
        return nullptr;
    }
    // In WAL mode NORMAL keeps every commit across a crash of the program;
    // only a power failure may lose the last ones, never the file.
    if (!Exec(db, "PRAGMA journal_mode=WAL") || !Exec(db, "PRAGMA synchronous=NORMAL")) {
        sqlite3_close(db);
        return nullptr;
    }
    RegisterFunctions(db);
    return db;
}

// Whether the password opens the file in the mode: 0, or the error.
int CheckPasswords(sqlite3* db, const std::string& path, bool write, const char* password) {
    // An empty hash means that no such password is set. With both set, the write password opens
    // the file in either mode, while the read password opens it for reading only.
    const std::string readHash = ReadMeta(db, "read_password");
    const std::string writeHash = ReadMeta(db, "write_password");
    const std::string given = password ? password : "";
    const bool writeOk = writeHash.empty() || PasswordMatches(given, writeHash);
    const bool ok = write ? writeOk : (readHash.empty() || PasswordMatches(given, readHash) ||
                                       (!writeHash.empty() && PasswordMatches(given, writeHash)));
    if (ok) return 0;
    return Fail(OXDB_ERR_BAD_PASSWORD, "invalid password for database " + Quoted(path));
}

// Opens a database file for a whole-database call and checks its password.
sqlite3* OpenChecked(const std::string& path, bool write, const char* password) {
    // Looked at first so that a missing file gives error 104 and not a general SQLite failure. A
    // connection that is returned belongs to the caller, who must close it.
    if (!FileExists(path)) {
        Fail(OXDB_ERR_NO_DATABASE, Quoted(path) + " not found");
        return nullptr;
    }
    sqlite3* db = OpenFile(path, false, 3000, false);
    if (!db) return nullptr;
    if (CheckPasswords(db, path, write, password) != 0) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

int CheckFormatId(int format, const char* path) {
    // Format 0 asks for a guess from the extension, and an unknown extension falls back to native.
    // So "x.odb" gives 1, "x.dat" gives 0 and then 1, and "x.db" gives 2, which is refused.
    if (format == 0) format = filename_to_format(path);
    if (format == 0) format = 1;
    if (format != 1) return Fail(OXDB_ERR_FORMAT, "format not available");
    return 0;
}

void RemoveFiles(const std::string& path) {
    ::unlink(path.c_str());
    ::unlink((path + "-wal").c_str());
    ::unlink((path + "-shm").c_str());
}

// Checkpoints and closes, so that the main file holds everything. While
// another connection writes (a command's transaction may be long) the
// checkpoint is left to it rather than waited for: the last connection to
// close checkpoints in any case.
void CloseFlushed(sqlite3* db) {
    // With no waiting time a busy checkpoint returns at once; its result is not looked at, as the
    // connection closes either way.
    sqlite3_busy_timeout(db, 0);
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace

// Returns the number so that a caller can set the error and return it in one statement. The error
// stays until the next failure or clear_error; a call that succeeds does not reset it, so
// get_errno tells something only after a failure.
int Fail(int number, const std::string& message) {
    State().errorNumber = number;
    State().errorMessage = message;
    return number;
}

int FailSqlite(sqlite3* db, const char* what) {
    // SQLite keeps only the message of its latest call on the connection, so this has to run
    // before anything else uses or closes it. The result is never 0, which is why callers write
    // "FailSqlite(...) == 0" to set the error and get false in one expression.
    std::string text = db ? sqlite3_errmsg(db) : "out of memory";
    if (what && *what) text = std::string(what) + ": " + text;
    return Fail(OXDB_ERR_IO, text);
}

// Without a handler the answer is 0, which means carry on.
int ReportStatus(const char* text) { return State().status ? State().status(text) : 0; }
int ReportWarning(const char* text) { return State().warning ? State().warning(text) : 0; }

bool Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    // Fail copies the text, so SQLite's message can be freed right after; freeing null does
    // nothing.
    Fail(OXDB_ERR_IO, message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return false;
}

// SQLite takes a whole transaction back by itself after some failures (a
// full disk, an interrupt): the writes that follow must not then run on
// their own, each committed as it comes.
bool TransactionLost(Database* database) {
    // SQLite in autocommit while the flag still says "in a transaction" means that SQLite ended it
    // by itself. The flag is left set on purpose: each later BeginWrite is refused until
    // end_transaction clears it.
    if (!database->inTransaction || !sqlite3_get_autocommit(database->db)) return false;
    Fail(OXDB_ERR_IO, "the writes of this command were taken back after a failure");
    return true;
}

bool BeginWrite(Database* database) {
    if (TransactionLost(database)) return false;
    // IMMEDIATE takes the write lock at the start, so a wait for another writer happens here and
    // not halfway through the work. Inside an open transaction the lock is already held and a
    // savepoint is enough.
    return Exec(database->db, database->inTransaction ? "SAVEPOINT record_write" : "BEGIN IMMEDIATE");
}

bool CommitWrite(Database* database) {
    // RELEASE only folds the write into the outer transaction; it becomes lasting when
    // end_transaction commits.
    return Exec(database->db, database->inTransaction ? "RELEASE record_write" : "COMMIT");
}

void RollbackWrite(Database* database) {
    // ROLLBACK TO takes the savepoint's changes back and keeps it, RELEASE
    // then ends it; the failure of the write stays the error, not what the
    // taking back may add.
    const int number = get_errno();
    // Copied, not kept as a pointer: a failing Exec below would overwrite the string that
    // get_errmsg points into.
    const std::string message = get_errmsg();
    if (database->inTransaction) {
        Exec(database->db, "ROLLBACK TO record_write");
        Exec(database->db, "RELEASE record_write");
    } else {
        Exec(database->db, "ROLLBACK");
    }
    if (number) Fail(number, message);
}

// The pointer refers to the entry in the table and ends when the handle is closed.
Database* FindDatabase(int handle) {
    auto found = State().databases.find(handle);
    if (found != State().databases.end()) return &found->second;
    Fail(OXDB_ERR_HANDLE, "database handle not open");
    return nullptr;
}

Database* FindWritableDatabase(int handle) {
    // A null return has the error set in both cases: 2004 for an unknown handle, 2005 for one
    // opened for reading.
    Database* database = FindDatabase(handle);
    if (database && !database->writable) {
        Fail(OXDB_ERR_READ_ONLY, "database " + Quoted(database->path) + " is open for reading only");
        return nullptr;
    }
    return database;
}

// A missing key, a missing meta table and a failed read all give an empty text and leave the error
// state alone. Callers build on this: a SQLite file of another kind shows no format and is
// refused, and a number never stored converts to 0.
std::string ReadMeta(sqlite3* db, const char* key) {
    sqlite3_stmt* statement = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE key = ?", -1, &statement, nullptr) != SQLITE_OK)
        return value;
    sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(statement) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return value;
}

bool WriteMeta(sqlite3* db, const char* key, const std::string& value) {
    sqlite3_stmt* statement = nullptr;
    // The key is the primary key, so REPLACE leaves one row for it however often it is written.
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)", -1, &statement, nullptr) !=
        SQLITE_OK)
        return FailSqlite(db, "") == 0;
    sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    if (!ok) FailSqlite(db, "");
    sqlite3_finalize(statement);
    return ok;
}

std::string HashPassword(const std::string& password) {
    // An empty password is stored as an empty hash, which the checks read as "none set"; this is
    // how a password is cleared.
    if (password.empty()) return std::string();
    static const char alphabet[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::random_device device;
    std::string salt = "$6$";
    // The remainder by 64 covers the 64 letters evenly and leaves out the closing zero of the
    // array. A fresh salt each time means that the same password gives a different hash on every
    // call.
    for (int k = 0; k < 16; ++k) salt += alphabet[device() % 64];
    struct crypt_data data;
    std::memset(&data, 0, sizeof data);
    const char* hashed = crypt_r(password.c_str(), salt.c_str(), &data);
    // crypt_r reports failure as null or as a text that starts with an asterisk, and neither is a
    // hash.
    return hashed && hashed[0] != '*' ? std::string(hashed) : std::string();
}

bool PasswordMatches(const std::string& password, const std::string& hash) {
    struct crypt_data data;
    std::memset(&data, 0, sizeof data);
    // The stored hash serves as the setting: crypt_r takes method and salt from its front, so the
    // right password yields the very same text.
    const char* hashed = crypt_r(password.c_str(), hash.c_str(), &data);
    return hashed && hash == hashed;
}

}  // namespace oxdb

using namespace oxdb;

extern "C" {

int ox_dbase_initialise_ex(oxdb_message_handler status, oxdb_message_handler warning) {
    State().status = status;
    State().warning = warning;
    // SQLite starts itself with the first database opened: starting it here
    // would load it into every run of the program, most of which open none.
    return 0;
}

int ox_dbase_cleanup(void) {
    // Closing a connection makes SQLite roll back what it had not committed, so an open
    // transaction is dropped here as it is in close_database.
    for (auto& [handle, database] : State().databases) sqlite3_close(database.db);
    State().databases.clear();
    return 0;
}

int set_status_message_handler(oxdb_message_handler handler) {
    State().status = handler;
    return 0;
}
int set_warning_message_handler(oxdb_message_handler handler) {
    State().warning = handler;
    return 0;
}

int get_errno(void) { return State().errorNumber; }
// The pointer is into the stored text and holds until the next failure or clear_error; copy it to
// keep it.
const char* get_errmsg(void) { return State().errorMessage.c_str(); }
void clear_error(void) {
    State().errorNumber = 0;
    State().errorMessage.clear();
}

// Checks come first and the handle is given out last, so every failure leaves it at -1 with the
// connection closed. Creating and opening exclude each other: create refuses a file that exists,
// opening refuses one that does not. The server and user name arguments are not used.
int open_database_ex(int format, const char* path, int create, int mode, int timeoutMs, const char*, const char*,
                     const char* password, int* handle) {
    *handle = -1;
    const std::string file = path ? path : "";
    if (file.empty()) return Fail(OXDB_ERR_NO_DATABASE, "no database named");
    if (int failed = CheckFormatId(format, path)) return failed;
    const bool exists = FileExists(file);
    if (!exists && !create) return Fail(OXDB_ERR_NO_DATABASE, Quoted(file) + " not found");
    if (exists && create) return Fail(OXDB_ERR_EXISTS, "database '" + file + "' already exists");
    // A database just created is writable whatever the mode says.
    const bool write = (mode & OXDB_WRITE) != 0 || create;
    sqlite3* db = OpenFile(file, create != 0, timeoutMs, (mode & OXDB_EXCLUSIVE) != 0);
    if (!db) return get_errno();
    if (create) {
        // A half-made file is removed, since it would make the next attempt to create it fail with
        // "already exists". Removing files does not touch the error, so get_errno still gives the
        // cause.
        if (!Exec(db, kSchema) || !WriteMeta(db, "format", "1")) {
            sqlite3_close(db);
            RemoveFiles(file);
            return get_errno();
        }
        // A password given at creation guards both reading and writing. It is hashed twice, so the
        // two stored values differ although the password is one.
        if (password && *password &&
            (!WriteMeta(db, "read_password", HashPassword(password)) ||
             !WriteMeta(db, "write_password", HashPassword(password)))) {
            sqlite3_close(db);
            RemoveFiles(file);
            return get_errno();
        }
    } else {
        // The format is checked before the password, so a foreign file is reported as such and not
        // as a wrong password.
        if (ReadMeta(db, "format") != "1") {
            sqlite3_close(db);
            return Fail(OXDB_ERR_FORMAT, Quoted(file) + " is not a database of this format");
        }
        if (CheckPasswords(db, file, write, password) != 0) {
            sqlite3_close(db);
            return get_errno();
        }
    }
    Database database;
    database.db = db;
    database.path = file;
    database.writable = write;
    database.exclusive = (mode & OXDB_EXCLUSIVE) != 0;
    *handle = State().nextHandle++;
    State().databases[*handle] = database;
    return 0;
}

int close_database(int handle) {
    Database* database = FindDatabase(handle);
    if (!database) return get_errno();
    // What a transaction left open holds is not kept.
    if (database->inTransaction) Exec(database->db, "ROLLBACK");
    // The connection must be closed before its entry is erased, as the entry holds the only
    // pointer to it.
    CloseFlushed(database->db);
    State().databases.erase(handle);
    return 0;
}

int check_format(int handle) {
    Database* database = FindDatabase(handle);
    if (!database) return get_errno();
    if (ReadMeta(database->db, "format") != "1") return Fail(OXDB_ERR_FORMAT, "format not available");
    return 0;
}

int get_format_type(int handle, int* format) {
    *format = 0;
    if (!FindDatabase(handle)) return get_errno();
    *format = 1;
    return 0;
}

int get_link_type(int handle, int* linkType) {
    *linkType = -1;
    return FindDatabase(handle) ? 0 : get_errno();
}

int get_record_file_stats(int handle, int64_t* records, int64_t* fileSize, int64_t* packable) {
    *records = -1;
    *fileSize = *packable = 0;
    Database* database = FindDatabase(handle);
    if (!database) return get_errno();
    // Runs a statement that yields one number; on failure it sets the error and leaves the target
    // as it was.
    auto scalar = [&](const char* sql, int64_t* out) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database->db, sql, -1, &statement, nullptr) != SQLITE_OK)
            return FailSqlite(database->db, "") == 0;
        const bool ok = sqlite3_step(statement) == SQLITE_ROW;
        if (ok) *out = sqlite3_column_int64(statement, 0);
        else FailSqlite(database->db, "");
        sqlite3_finalize(statement);
        return ok;
    };
    int64_t count = 0, pages = 0, freePages = 0, pageSize = 0;
    // The outputs are filled only when all four reads succeed; otherwise the caller sees -1 and
    // two zeros. With 100 pages of 4096 bytes, 10 of them free, the file size is 409600 and 40960
    // bytes are packable.
    if (!scalar("SELECT count(*) FROM records", &count) || !scalar("PRAGMA page_count", &pages) ||
        !scalar("PRAGMA freelist_count", &freePages) || !scalar("PRAGMA page_size", &pageSize))
        return get_errno();
    *records = count;
    *fileSize = pages * pageSize;
    *packable = freePages * pageSize;
    return 0;
}

int get_summary_info(int handle, char* buffer, int size) {
    int64_t records = 0, fileSize = 0, packable = 0;
    if (get_record_file_stats(handle, &records, &fileSize, &packable) != 0) return get_errno();
    // Not null here: the statistics call above has just found the same handle.
    const Database* database = FindDatabase(handle);
    std::snprintf(buffer, static_cast<size_t>(size),
                  "Database: %s\r\nFormat: Ostrel Database\r\nObjects: %lld\r\nFile size: %lld bytes\r\n"
                  "Packable space: %lld bytes\r\nPassword: %s\r\n",
                  database->path.c_str(), static_cast<long long>(records), static_cast<long long>(fileSize),
                  static_cast<long long>(packable),
                  ReadMeta(database->db, "read_password").empty() && ReadMeta(database->db, "write_password").empty()
                      ? "none"
                      : "set");
    return 0;
}

int remove_database_ex(int format, const char* path, const char*, const char*, const char* password) {
    if (int failed = CheckFormatId(format, path)) return failed;
    // Opened only to prove that the file exists and that the write password fits.
    sqlite3* db = OpenChecked(path, true, password);
    if (!db) return get_errno();
    // Closed before the files go, so that no connection of this call still holds them.
    sqlite3_close(db);
    RemoveFiles(path);
    return 0;
}

int copy_database_ex(int sourceFormat, const char* sourcePath, const char*, const char*, const char* sourcePassword,
                     int format, const char* path, const char*, const char*, const char*, int, int overwrite) {
    if (int failed = CheckFormatId(sourceFormat, sourcePath)) return failed;
    if (int failed = CheckFormatId(format, path)) return failed;
    const std::string destination = path ? path : "";
    if (destination.empty()) return Fail(OXDB_ERR_NO_DATABASE, "no destination named");
    if (FileExists(destination) && !overwrite)
        return Fail(OXDB_ERR_EXISTS, "database '" + destination + "' already exists");
    // The source is opened and its password checked before the destination is deleted, so a wrong
    // password or a missing source costs nothing.
    sqlite3* source = OpenChecked(sourcePath, false, sourcePassword);
    if (!source) return get_errno();
    RemoveFiles(destination);
    sqlite3* target = OpenFile(destination, true, 3000, false);
    if (!target) {
        sqlite3_close(source);
        return get_errno();
    }
    // The backup copies all pages, the meta table included, so the copy carries the passwords and
    // settings of the source.
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    int result = 0;
    // A step of -1 copies everything in one go. Errors of a backup are kept on the target
    // connection, so the message is read from there.
    if (!backup || sqlite3_backup_step(backup, -1) != SQLITE_DONE) result = FailSqlite(target, destination.c_str());
    // The backup must be finished before either connection closes, because SQLite refuses to close
    // one that still takes part in it.
    if (backup) sqlite3_backup_finish(backup);
    sqlite3_close(source);
    CloseFlushed(target);
    if (result) RemoveFiles(destination);
    return result;
}

int rename_database_ex(int format, const char* oldPath, const char* newPath, const char*, const char*,
                       const char* password) {
    if (int failed = CheckFormatId(format, oldPath)) return failed;
    const std::string target = newPath ? newPath : "";
    // The system's rename would silently replace an existing file, so it is refused beforehand.
    if (FileExists(target)) return Fail(OXDB_ERR_EXISTS, "database '" + target + "' already exists");
    sqlite3* db = OpenChecked(oldPath, true, password);
    if (!db) return get_errno();
    // SQLite finds the log by the name of the main file. Its contents have to be in the main file
    // before that is renamed, or they would stay behind under the old name.
    CloseFlushed(db);
    if (std::rename(oldPath, target.c_str()) != 0) return Fail(OXDB_ERR_IO, "cannot rename " + Quoted(oldPath));
    ::unlink((std::string(oldPath) + "-wal").c_str());
    ::unlink((std::string(oldPath) + "-shm").c_str());
    return 0;
}

// Copies in one write, so either all readable records arrive or the database stays as it was. Both
// statements start as null and every path runs through the same clean-up at the end.
int rebuild_from(int handle, const char* sourcePath) {
    Database* database = FindWritableDatabase(handle);
    if (!database) return get_errno();
    if (!FileExists(sourcePath)) return Fail(OXDB_ERR_NO_DATABASE, Quoted(sourcePath) + " not found");
    sqlite3* source = nullptr;
    if (sqlite3_open_v2(sourcePath, &source, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        FailSqlite(source, sourcePath);
        sqlite3_close(source);
        return get_errno();
    }
    // Whatever of the old file still reads is taken over record by record;
    // the fields are made anew from each record's bytes.
    sqlite3_stmt* reader = nullptr;
    sqlite3_stmt* writer = nullptr;
    int result = 0;
    if (sqlite3_prepare_v2(source, "SELECT name, body FROM records", -1, &reader, nullptr) != SQLITE_OK) {
        result = FailSqlite(source, sourcePath);
    } else if (sqlite3_prepare_v2(database->db, "INSERT OR REPLACE INTO records(name, body) VALUES(upper(?), ?)", -1,
                                  &writer, nullptr) != SQLITE_OK) {
        result = FailSqlite(database->db, "");
    } else if (BeginWrite(database)) {
        while (sqlite3_step(reader) == SQLITE_ROW) {
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(reader, 0));
            // A record that no longer reads as a stored object is left out,
            // and the warning says which.
            RecordFields fields;
            if (!ParseRecordHeader(static_cast<const unsigned char*>(sqlite3_column_blob(reader, 1)),
                                   sqlite3_column_bytes(reader, 1), &fields)) {
                // A nonzero answer from the warning handler stops the rebuild, and the records
                // already copied are taken back too.
                if (ReportWarning(("Record " + name + " could not be read and was left out").c_str()) != 0) {
                    result = Fail(OXDB_ERR_IO, "rebuild stopped");
                    break;
                }
                continue;
            }
            sqlite3_bind_text(writer, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_blob(writer, 2, sqlite3_column_blob(reader, 1), sqlite3_column_bytes(reader, 1),
                              SQLITE_TRANSIENT);
            if (sqlite3_step(writer) != SQLITE_DONE) {
                result = FailSqlite(database->db, "");
                break;
            }
            // A statement that has run must be reset before SQLite accepts new values for it.
            sqlite3_reset(writer);
            FillRecordFields(database->db, name);
        }
        if (result) RollbackWrite(database);
        else if (!CommitWrite(database)) result = get_errno();
    } else {
        result = get_errno();
    }
    // Both statements are finalized before the source closes, since SQLite refuses to close a
    // connection with statements left. Finalizing null does nothing.
    sqlite3_finalize(reader);
    sqlite3_finalize(writer);
    sqlite3_close(source);
    return result;
}

int begin_transaction(int handle) {
    Database* database = FindWritableDatabase(handle);
    if (!database) return get_errno();
    // A second begin joins the open transaction. There is no count, so a single end_transaction
    // ends it for both.
    if (database->inTransaction) return 0;
    if (!Exec(database->db, "BEGIN IMMEDIATE")) return get_errno();
    database->inTransaction = true;
    return 0;
}

int end_transaction(int handle, int commit) {
    Database* database = FindDatabase(handle);
    if (!database) return get_errno();
    if (!database->inTransaction) return 0;
    // SQLite has already taken everything back, so there is nothing to end. A caller who wanted a
    // commit gets the error; one who wanted the changes gone has what was asked for, and the error
    // is cleared.
    if (TransactionLost(database)) {
        database->inTransaction = false;
        if (commit) return get_errno();
        clear_error();
        return 0;
    }
    database->inTransaction = false;
    if (commit && Exec(database->db, "COMMIT")) return 0;
    // Saved before the ROLLBACK, which could put an error of its own in place of the one from
    // COMMIT.
    const int number = get_errno();
    const std::string message = get_errmsg();
    // A COMMIT that failed (the disk full) leaves the transaction open.
    if (!sqlite3_get_autocommit(database->db)) Exec(database->db, "ROLLBACK");
    return commit ? Fail(number, message) : 0;
}

int pack_all(int handle) {
    Database* database = FindWritableDatabase(handle);
    if (!database) return get_errno();
    ReportStatus("Packing database");
    // SQLite refuses VACUUM inside a transaction, so this fails between begin_transaction and
    // end_transaction.
    if (!Exec(database->db, "VACUUM")) return get_errno();
    // In WAL mode the packed pages go to the log first; the main file shrinks only when the
    // checkpoint moves them over.
    sqlite3_wal_checkpoint_v2(database->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return 0;
}

// Two passes: SQLite's own check of the file structure, then a parse of every stored header. A
// file can pass the first and still hold a body that is no record.
int check_all(int handle, char* buffer, int size) {
    if (size > 0) buffer[0] = 0;
    Database* database = FindDatabase(handle);
    if (!database) return get_errno();
    std::string findings;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database->db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const std::string line = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            // A sound file gives the single row "ok"; every other row describes a finding.
            if (line != "ok") findings += line + "\r\n";
        }
    }
    sqlite3_finalize(statement);
    if (sqlite3_prepare_v2(database->db, "SELECT name, body FROM records ORDER BY name", -1, &statement, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            RecordFields fields;
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 1));
            if (!ParseRecordHeader(bytes, sqlite3_column_bytes(statement, 1), &fields))
                findings += std::string("record ") + reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)) +
                            " is no stored object\r\n";
        }
    }
    sqlite3_finalize(statement);
    if (findings.empty()) return 0;
    // Findings that do not fit are cut at the end of the buffer; the return value of 1 still
    // reports them.
    if (size > 0) std::snprintf(buffer, static_cast<size_t>(size), "%s", findings.c_str());
    return 1;
}

int repair_all(int handle) {
    Database* database = FindWritableDatabase(handle);
    if (!database) return get_errno();
    // Indexes are rebuilt from the table first, because the updates below look records up by name.
    if (!Exec(database->db, "REINDEX")) return get_errno();
    // The names are collected and the query finished before any row is updated, so the updates do
    // not change a table that is still being read.
    std::vector<std::string> names;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database->db, "SELECT name FROM records", -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    for (const std::string& name : names)
        if (!FillRecordFields(database->db, name)) return get_errno();
    return 0;
}

int prune_database(int handle, int percentKept) {
    Database* database = FindWritableDatabase(handle);
    if (!database) return get_errno();
    // A limit never set reads as an empty text, converts to 0 and means no pruning.
    const int64_t limit = std::atoll(ReadMeta(database->db, "cache_kilobytes").c_str()) * 1024;
    if (limit <= 0) return 0;
    // A limit of 1000 kilobytes is 1024000 bytes; keeping 80 percent gives 819200. Percentages
    // outside 0 to 100 are pulled to the nearer end.
    const int64_t keep = limit * std::clamp(percentKept, 0, 100) / 100;
    // The oldest records go first, until what is left fits.
    sqlite3_stmt* statement = nullptr;
    // Sizes are summed from the newest record to the oldest, and each record whose running sum
    // passes the bound goes. With sizes 300, 300 and 500 from the newest and a bound of 600, the
    // sums are 300, 600 and 1100, so only the oldest is deleted. The rowid settles the order of
    // records with the same written value.
    const char* sql =
        "DELETE FROM records WHERE rowid IN (SELECT rowid FROM (SELECT rowid, sum(length(body)) OVER "
        "(ORDER BY written DESC, rowid DESC) AS running FROM records) WHERE running > ?)";
    if (sqlite3_prepare_v2(database->db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return FailSqlite(database->db, "");
    sqlite3_bind_int64(statement, 1, keep);
    const int step = sqlite3_step(statement);
    sqlite3_finalize(statement);
    return step == SQLITE_DONE ? 0 : FailSqlite(database->db, "");
}

int clear_database(int handle) {
    Database* database = FindWritableDatabase(handle);
    if (!database) return get_errno();
    // Only the records go; passwords, time-outs and cache settings in the meta table stay. The
    // space becomes free pages in the file until it is packed.
    return Exec(database->db, "DELETE FROM records") ? 0 : get_errno();
}

int reset_cache(int handle) { return clear_database(handle); }

int set_database_passwords(int handle, const char* readPassword, const char* writePassword) {
    Database* database = FindWritableDatabase(handle);
    if (!database) return get_errno();
    // The null test comes before the hashing, so a null leaves the stored password alone while an
    // empty text overwrites it with an empty hash.
    if ((readPassword && !WriteMeta(database->db, "read_password", HashPassword(readPassword))) ||
        (writePassword && !WriteMeta(database->db, "write_password", HashPassword(writePassword))))
        return get_errno();
    return 0;
}

int set_connection_info(int handle, const char* connection, const char* databank) {
    Database* database = FindWritableDatabase(handle);
    if (!database) return get_errno();
    // Null is stored as an empty text, the same as a key never written.
    return WriteMeta(database->db, "connection", connection ? connection : "") &&
                   WriteMeta(database->db, "databank", databank ? databank : "")
               ? 0
               : get_errno();
}

int set_timeout_info(int handle, int connectMs, int conversationMs) {
    Database* database = FindWritableDatabase(handle);
    if (!database) return get_errno();
    // Numbers are kept as text, since the meta table holds only text values; the matching get call
    // converts them back.
    return WriteMeta(database->db, "connect_ms", std::to_string(connectMs)) &&
                   WriteMeta(database->db, "conversation_ms", std::to_string(conversationMs))
               ? 0
               : get_errno();
}

int get_timeout_info(int handle, int* connectMs, int* conversationMs) {
    Database* database = FindDatabase(handle);
    // With an unknown handle the outputs are not written. Time-outs never stored come back as 0.
    if (!database) return get_errno();
    *connectMs = std::atoi(ReadMeta(database->db, "connect_ms").c_str());
    *conversationMs = std::atoi(ReadMeta(database->db, "conversation_ms").c_str());
    return 0;
}

int set_cache_control_info(int handle, int days, int kilobytes) {
    Database* database = FindWritableDatabase(handle);
    if (!database) return get_errno();
    return WriteMeta(database->db, "cache_days", std::to_string(days)) &&
                   WriteMeta(database->db, "cache_kilobytes", std::to_string(kilobytes))
               ? 0
               : get_errno();
}

int get_cache_control_info(int handle, int* days, int* kilobytes) {
    Database* database = FindDatabase(handle);
    if (!database) return get_errno();
    *days = std::atoi(ReadMeta(database->db, "cache_days").c_str());
    *kilobytes = std::atoi(ReadMeta(database->db, "cache_kilobytes").c_str());
    return 0;
}

const int* get_format_list(void) { return kFormats; }

// The structures are constants of the library and not for the caller to free. An id outside the
// list, 0 included, gives null.
const oxdb_format_attributes* get_format_attributes(int format) {
    if (format == 1) return &kNative;
    if (format == 2) return &kText;
    if (format == 22) return &kDatastream;
    return nullptr;
}

int filename_to_format(const char* path) {
    const std::string text = path ? path : "";
    const size_t dot = text.find_last_of('.');
    const size_t slash = text.find_last_of('/');
    // A dot ahead of the last slash belongs to a directory: "/data.v2/series" has no extension and
    // gives 0, while "/data.v2/series.ODB" gives 1.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return 0;
    std::string extension = text.substr(dot + 1);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 become where char is signed.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "odb") return 1;
    if (extension == "db") return 2;
    return 0;
}

int get_custom_gui(int) { return 0; }
int run_custom_gui(int) { return Fail(OXDB_ERR_FORMAT, "format not available"); }

int db_dde_req_init(const char*) { return Fail(OXDB_ERR_FORMAT, "document exchange not available"); }
int db_dde_req_fetch(const char*, char* buffer, int size) {
    // Emptied so that a caller who ignores the error reads an empty text and not old contents.
    if (size > 0) buffer[0] = 0;
    return Fail(OXDB_ERR_FORMAT, "document exchange not available");
}
int db_dde_poke(const char*, const char*) { return Fail(OXDB_ERR_FORMAT, "document exchange not available"); }
int db_dde_execute(const char*) { return Fail(OXDB_ERR_FORMAT, "document exchange not available"); }

}  // extern "C"
