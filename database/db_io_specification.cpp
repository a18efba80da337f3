// The database record endpoint: opening, records, the mapping of library
// errors, object operations and the maintenance of whole databases.
#include "database/db_io_specification.h"

#include <cctype>
#include <cstring>
#include <string>

#include "core/files/file_prompt_access.h"
#include "core/objects/program_objects_access.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "database/database_dialog_records.h"
#include "database/database_window_access.h"
#include "database/database_registry.h"
#include "database/ox_database.h"
#include "database/oxdb/oxdb.h"

namespace {

// The library call inside the busy count.
struct Busy {
    // Scopes nest, so this is a count and not a flag: OpenReadWrite calls Close while its own Busy
    // is alive, and Close takes more of them. Each Busy undoes its own step on every way out of
    // its block.
    Busy() { ++DatabaseBusyCount(); }
    ~Busy() {
        // DatabaseBusyCount hands out a reference, so the count can be changed elsewhere. The test
        // keeps it from falling below zero.
        if (DatabaseBusyCount() > 0) --DatabaseBusyCount();
    }
};

// The part of a library text between its first pair of single quotes.
std::string QuotedName(const std::string& text) {
    // The text "file 'a.odb' is missing" gives a.odb. Without a complete pair of quotes the result
    // is empty, and the message built from it then names nothing.
    const size_t open = text.find('\'');
    if (open == std::string::npos) return std::string();
    const size_t close = text.find('\'', open + 1);
    if (close == std::string::npos) return std::string();
    return text.substr(open + 1, close - open - 1);
}

bool HasWildcard(const char* pattern) { return std::strpbrk(pattern, "*?") != nullptr; }

// A running program gets yes without a dialog. Otherwise 6 is the one answer that counts as yes,
// so closing the dialog in another way declines.
bool Ask(const char* templateName, const std::string& text) {
    if (IsProgramRunning()) return true;
    return ShowPromptDialog(templateName, text.c_str(), 0, 6) == 6;
}

}  // namespace

int& DatabaseBusyCount() {
    static int count = 0;
    return count;
}

// One flag for all connections: ReportLibraryError raises it and Close serves it, so the object
// that prunes need not be the one whose call filled the cache.
bool& DBIOSpecification::PruneRequested() {
    static bool requested = false;
    return requested;
}

DBIOSpecification::DBIOSpecification(const DBRegistryEntry& entry) {
    entry.CopyTo(entry_);
    CompleteEntry(entry_, true);
}

// A constructor has no result to hand back. An entry left with neither path nor alias is refused
// later, by OpenDatabase.
DBIOSpecification::DBIOSpecification(const char* specification, const vstring* options, int optionCount) {
    ResolveDatabaseSpec(specification, options, optionCount, &entry_);
}

// The record goes first because its blob belongs to the open database. Unlike Close, this reads no
// statistics and serves no prune request, but CloseDatabase still commits a transaction left open.
DBIOSpecification::~DBIOSpecification() {
    CloseRecord();
    CloseDatabase();
}

// A null name becomes an empty one, which OpenRead refuses. Upper case is the form in which record
// names are compared here.
void DBIOSpecification::SetPath(const char* recordName) { recordName_.AssignFromChars(UpperAscii(recordName ? recordName : "").c_str()); }

// Takes over the description of the database but no live state: the handle, the blob and the
// transaction flags are not copied, so the clone opens or borrows a connection at its first use.
// The caller owns the result.
DBIOSpecification* DBIOSpecification::Clone() const {
    auto* copy = new DBIOSpecification();
    entry_.CopyTo(copy->entry_);
    copy->recordName_.Assign(recordName_);
    copy->linkType_ = linkType_;
    copy->exclusive_ = exclusive_;
    return copy;
}

// --- errors -----------------------------------------------------------------------------

int DBIOSpecification::ReportLibraryError() {
    // Number and text are taken before clear_error wipes them, the text as a string of its own.
    // clear_error concerns the library's error state; ClearError and SetError concern the
    // program's, and the two have to be kept apart.
    const int number = get_errno();
    const std::string text = get_errmsg();
    lastLibraryError_ = number;
    clear_error();
    const std::string quoted = QuotedName(text);
    // The result is 1 when there is nothing to report and 0 when a program error has been set.
    // Callers therefore return ReportLibraryError() != 0, which lets an operation pass as
    // successful if all that happened was a full cache.
    switch (number) {
        case 0: return 1;
        // A full cache is no failure of the call. It is noted here and served later by Close, once
        // the record is closed.
        case OXDB_ERR_CACHE_FULL: PruneRequested() = true; return 1;
        case OXDB_ERR_NO_DATABASE: {
            // rfind with position 0 tests the start of the text: "file 'x.odb' ..." becomes " The
            // DB file 'x.odb' ...", and other texts stay as they are.
            const std::string detail = text.rfind("file '", 0) == 0 ? " The DB " + text : text;
            SetErrorWithChars(kErrorDatabaseNotFound, "", detail.c_str());
            return 0;
        }
        case OXDB_ERR_EXISTS: SetErrorWithChars(kErrorExists, UpperAscii(quoted).c_str(), ""); return 0;
        case OXDB_ERR_ILLEGAL_NAME: SetErrorWithChars(kErrorIllegalDatabaseName, quoted.c_str(), ""); return 0;
        case OXDB_ERR_NO_RECORD: {
            // With the alias sales and the quoted name budget the subject reads SALES::BUDGET.
            const std::string subject = UpperAscii(std::string(entry_.alias.c_str()) + "::" + quoted);
            SetErrorWithChars(kErrorNotFound, subject.c_str(), "");
            return 0;
        }
        case OXDB_ERR_RECORD_EXISTS: {
            const std::string detail = std::string("in ") + entry_.path.c_str();
            SetErrorWithChars(kErrorAlreadyExists, "", detail.c_str());
            return 0;
        }
        default: SetErrorWithChars(kErrorDatabase, "", text.c_str()); return 0;
    }
}

// --- connection -------------------------------------------------------------------------

bool DBIOSpecification::KeepsConnectionOpen() const {
    switch (entry_.format) {
        case 3: case 4: case 6: case 8: case 12: case 19: case 21: case 22: return true;
        default: return false;
    }
}

bool DBIOSpecification::IsSameDatabase(const DBIOSpecification& other) const {
    return IsSameDatabaseEntry(entry_, other.entry_);
}

int DBIOSpecification::OpenDatabase(bool write) {
    // Returns the library handle, or -1. A pending error stops the opening, so a chain of calls
    // halts at its first failure.
    if (ErrorPending()) return -1;
    // An open handle will do if it can write, if reading is enough, or if it is borrowed. A
    // borrowed handle is returned whatever its mode, because this object does not own it and
    // cannot close it to open it anew.
    if (handle_ >= 0 && (writable_ || !write || shared_)) return handle_;
    // Opened for reading before: opened again for writing.
    if (handle_ >= 0) {
        // The record is closed before the database it lives in. Afterwards handle_ is -1 and the
        // steps below run as for a first opening.
        CloseRecord();
        CloseDatabase();
    }
    if (entry_.path.IsEmpty() && entry_.alias.IsEmpty()) {
        SetError(kErrorNoDatabaseSpecified);
        return -1;
    }
    // An open database that keeps its connection lends it.
    if (oxDatabase* open = FindOpenDatabaseByEntry(entry_)) {
        // This object may itself be in the list of open databases, and it must not borrow from
        // itself. Setting shared_ makes CloseDatabase forget the handle without closing it, and
        // makes BeginTransaction leave transactions to the lender.
        if (open != this && open->HoldsKeptConnection()) {
            shared_ = true;
            handle_ = open->Handle();
            writable_ = open->writable_;
            linkType_ = open->linkType_;
            return handle_;
        }
    }
    // The login that worked before in this run.
    oxDBRegistry& registry = oxDBRegistry::Get();
    DBConnectionNode* node = registry.FindConnection(entry_.path.c_str(), entry_.server.c_str());
    if (node) {
        // What the entry already holds wins over the remembered login. The password is taken only
        // for the same user: if the entry names user A and the node user B, the password stays
        // empty and may be asked for below.
        if (entry_.userName.IsEmpty()) entry_.userName.Assign(node->entry.userName);
        if (entry_.password.IsEmpty() && entry_.userName.Equals(node->entry.userName))
            entry_.password.Assign(node->entry.password);
    }
    // Format 0 means not known yet: the file name decides, and 1 is used if that gives nothing
    // either.
    int format = entry_.format ? entry_.format : filename_to_format(entry_.path.c_str());
    if (format == 0) format = 1;
    int mode = write ? OXDB_WRITE : OXDB_READ;
    if (exclusive_) mode |= OXDB_EXCLUSIVE;
    // A format that needs a login the entry lacks asks for it first.
    const oxdb_format_attributes* attributes = get_format_attributes(format);
    // Bit 1 of the flags asks for a password and bit 2 for a user name, so flags of 3 need both.
    // Without attributes neither is asked for in advance.
    const bool needsPassword = attributes && (attributes->flags & 1) != 0;
    const bool needsUser = attributes && (attributes->flags & 2) != 0;
    if ((needsPassword && entry_.password.IsEmpty()) || (needsUser && entry_.userName.IsEmpty())) {
        if (!AskLogin(needsUser, false)) return -1;
    }
    int handle = -1;
    // Goes round again only after a refused login that was answered with a new one. It is left
    // with a handle, by a cancelled dialog or with any other error.
    for (;;) {
        {
            // The inner block ends the busy count before a login dialog can open, so the count
            // does not stay up while the user types.
            Busy busy;
            open_database_ex(format, entry_.path.c_str(), 0, mode, 3000, entry_.server.c_str(),
                             entry_.userName.c_str(), entry_.password.c_str(), &handle);
        }
        if (handle >= 0) break;
        // A refused login is asked again; a program has no one to ask, and
        // the library's text (which never holds the password) is the error.
        const int number = get_errno();
        if ((number == OXDB_ERR_BAD_PASSWORD || number == OXDB_ERR_BAD_LOGIN) && !IsProgramRunning() &&
            HasDialog("DB_UserIDDlg")) {
            // The refusal is wiped before the next attempt. A bad login asks for the user name
            // too, while a bad password asks for it only if the format needs one.
            clear_error();
            if (!AskLogin(number == OXDB_ERR_BAD_LOGIN || needsUser, true)) return -1;
            continue;
        }
        ReportLibraryError();
        return -1;
    }
    handle_ = handle;
    writable_ = write;
    // Reached only after a successful opening, so the registry remembers logins that worked, and
    // the next object for the same path and server need not ask.
    if (node) {
        entry_.CopyTo(node->entry);
    } else {
        std::string key = entry_.path.c_str();
        const size_t dot = key.find_last_of('.');
        // For format 1 the path Data/Sales.odb becomes the key data/sales; other formats keep
        // their extension. AddAliasPair later saves the alias map under this key, so a change here
        // would detach maps already saved.
        if (format == 1 && dot != std::string::npos) key = key.substr(0, dot);
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char can hold for letters beyond ASCII.
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        registry.AddConnection(entry_, key);
    }
    // The library's own answer replaces the format that was given or guessed. A link type is read
    // for format 1 alone; -1 marks the others, and CopyDatabase passes the value on.
    get_format_type(handle_, &entry_.format);
    if (entry_.format == 1) get_link_type(handle_, &linkType_);
    else linkType_ = -1;
    // HoldWritesInOneTransaction may have been called before there was a writable handle, so the
    // transaction starts here. If it cannot start, the database is closed again, and no write
    // slips through outside it.
    if (write && holdsTransaction_ && !BeginTransaction()) {
        CloseDatabase();
        return -1;
    }
    return handle_;
}

bool DBIOSpecification::BeginTransaction() {
    // True means that nothing failed, not that a transaction is running. It is also returned for a
    // borrowed handle, and for one that is closed or read-only, where OpenDatabase starts the
    // transaction once the database is opened for writing.
    if (transactionOpen_ || shared_ || handle_ < 0 || !writable_) return true;
    {
        Busy busy;
        if (begin_transaction(handle_) != 0) return ReportLibraryError() != 0;
    }
    transactionOpen_ = true;
    return true;
}

void DBIOSpecification::HoldWritesInOneTransaction() {
    // The flag outlives this call, which is how a later opening for writing knows that it has to
    // begin the transaction.
    holdsTransaction_ = true;
    if (!ErrorPending()) BeginTransaction();
}

bool DBIOSpecification::EndTransaction(bool commit) {
    // Both flags are cleared before the work: a later opening for writing starts no new
    // transaction, and a CloseDatabase on the way cannot end this one twice. The record is closed
    // before the end, so that its data belongs to the transaction.
    holdsTransaction_ = false;
    if (!transactionOpen_) return true;
    transactionOpen_ = false;
    CloseRecord();
    int result = 0;
    {
        Busy busy;
        result = end_transaction(handle_, commit ? 1 : 0);
    }
    const bool ended = result == 0;
    if (!ended) {
        // A commit that fails has lost every write of the transaction: that
        // is the error to show, over one the caller had pending.
        if (commit) ClearError();
        // When a rollback fails while the caller has an error pending, the caller's error is the
        // one kept, and the library's is dropped.
        if (ErrorPending()) clear_error();
        else ReportLibraryError();
    }
    if (!ended || !commit) {
        // The rows that the windows took from this connection's writes are
        // gone with them: each window asks the database again.
        SavedError pending;
        for (oxDatabase* open : OpenDatabases())
            if (open != this && open->IsSameDatabase(*this)) open->Requery();
        // Drops whatever the requeries raised, before pending goes out of scope at the end of this
        // block.
        ClearError();
    }
    return ended;
}

bool DBIOSpecification::AskLogin(bool withUser, bool failed) {
    if (IsProgramRunning() || !HasDialog("DB_UserIDDlg")) {
        // Nobody to ask: the library refuses the login it is given.
        return true;
    }
    DatabaseLoginRecord login;
    login.databaseName = entry_.path.c_str();
    login.userName = entry_.userName.c_str();
    // The user name is asked for only with withUser, and the templates ending in _Err are used
    // after a refused attempt: withUser without failed gives DB_UserIDDlg.
    const char* templateName = withUser ? (failed ? "DB_UserIDDlg_Err" : "DB_UserIDDlg")
                                        : (failed ? "DB_PasswordDlg_Err" : "DB_PasswordDlg");
    if (RunDialog(templateName, login) != kDialogOk) {
        // A cancelled dialog has to count as an error, or the methods further up, which test
        // ErrorPending, would carry on without a database.
        SetError(kErrorSilent);
        return false;
    }
    if (withUser) entry_.userName.AssignFromChars(login.userName.c_str());
    entry_.password.AssignFromChars(login.password.c_str());
    return true;
}

bool DBIOSpecification::CheckFormat() {
    if (OpenDatabase(false) < 0) return false;
    Busy busy;
    if (check_format(handle_) != 0) return ReportLibraryError() != 0;
    return true;
}

void DBIOSpecification::CloseRecord() {
    if (blob_ < 0) return;
    const int blob = blob_;
    // The blob is forgotten before it is closed, so a failing close is not tried a second time by
    // the destructor or the next CloseRecord.
    blob_ = -1;
    blobName_.clear();
    Busy busy;
    // close_blob runs in any case; the second test only decides whether its failure is reported.
    // An error that is already pending is the earlier cause and stays.
    if (close_blob(blob) != 0 && !ErrorPending()) ReportLibraryError();
    clear_error();
}

void DBIOSpecification::CloseDatabase() {
    if (handle_ < 0) return;
    // Closing commits. A caller that wants the writes of a held transaction dropped has to call
    // EndTransaction(false) before this.
    if (transactionOpen_) EndTransaction(true);
    // A borrowed handle belongs to the open database that lent it and is merely forgotten. Closing
    // it here would cut off that database and its window.
    if (!shared_) {
        Busy busy;
        close_database(handle_);
        clear_error();
    }
    handle_ = -1;
    shared_ = false;
    writable_ = false;
}

void DBIOSpecification::Close() {
    // Differs from CloseDatabase in what happens before the handle goes: statistics are refreshed
    // and a prune request is served while the database is still open. With an error pending both
    // are skipped, so that the error reaches the caller unchanged.
    CloseRecord();
    if (handle_ >= 0 && !shared_) {
        if (!ErrorPending()) {
            // The statistics are an extra. If they cannot be read, the error is dropped and -1
            // marks the count as unknown, and the operation before it still counts as successful.
            if (!RefreshRecordStatistics()) {
                ClearError();
                recordCount_ = -1;
            }
            if (PruneRequested()) ServePruneRequest();
        }
        CloseDatabase();
    } else {
        handle_ = -1;
        shared_ = false;
    }
    // Catches a request still open, for instance after a borrowed handle was given up above.
    // ServePruneRequest then opens the database itself and closes it again; a request served above
    // has already cleared the flag.
    if (PruneRequested() && !ErrorPending()) ServePruneRequest();
}

bool DBIOSpecification::ReadLinkSettings(LinkSettings* settings) {
    if (OpenDatabase(false) < 0) return false;
    Busy busy;
    // The second call is skipped if the first fails, so when this returns false the settings may
    // be filled in part or not at all.
    if (get_cache_control_info(handle_, &settings->days, &settings->kilobytes) != 0 ||
        get_timeout_info(handle_, &settings->connectMs, &settings->conversationMs) != 0)
        return ReportLibraryError() != 0;
    return true;
}

bool DBIOSpecification::WriteLinkSettings(const LinkSettings& settings) {
    if (OpenDatabase(true) < 0) return false;
    Busy busy;
    if (set_timeout_info(handle_, settings.connectMs, settings.conversationMs) != 0 ||
        set_cache_control_info(handle_, settings.days, settings.kilobytes) != 0)
        return ReportLibraryError() != 0;
    return true;
}

bool DBIOSpecification::ResetCache(bool clear) {
    if (OpenDatabase(true) < 0) return false;
    Busy busy;
    if ((clear ? clear_database(handle_) : reset_cache(handle_)) != 0) return ReportLibraryError() != 0;
    return true;
}

bool DBIOSpecification::RefreshRecordStatistics() {
    if (OpenDatabase(false) < 0) return false;
    Busy busy;
    if (get_record_file_stats(handle_, &recordCount_, &fileSize_, &packable_) != 0) {
        recordCount_ = -1;
        return ReportLibraryError() != 0;
    }
    return true;
}

void DBIOSpecification::ServePruneRequest() {
    // Cleared before anything else, so the Close calls that follow do not ask again. A dismissed
    // dialog thus drops the request until the library next reports a full cache.
    PruneRequested() = false;
    int kept = kProgramPruneKept;
    if (!IsProgramRunning()) {
        if (!HasDialog("DB_Prune")) {
            SetErrorWithChars(kErrorNotAvailableYet, "The link cache dialog", "");
            return;
        }
        // The percentage of the cache kept by each answer; closing the
        // dialog without OK clears nothing.
        static const int kKept[] = {75, 50, 0};
        PruneCacheRecord asked;
        // Choices 0, 1 and 2 keep 75, 50 and 0 percent. Leaving the dialog without OK yields 3,
        // which the range test turns away before the table is read.
        const int answer = RunDialog("DB_Prune", asked) == kDialogOk ? asked.choice : 3;
        if (answer < 0 || answer > 2) return;
        kept = kKept[answer];
    }
    // Remembers whether the handle was there before. Close calls this with its handle still open
    // and closes it itself afterwards.
    const bool opened = handle_ < 0;
    if (OpenDatabase(true) < 0) return;
    {
        Busy busy;
        if (prune_database(handle_, kept) != 0) ReportLibraryError();
    }
    if (opened) CloseDatabase();
}

// --- the alias map --------------------------------------------------------------------------

namespace {

// The alias map of the connection to the entry's database, or -1.
int ConnectionAliasMap(const DBRegistryEntry& entry, std::string* key) {
    // The result is -1 both when the database has not been opened in this run and when its
    // connection has no map. The key is filled in only together with a valid map.
    DBConnectionNode* node = oxDBRegistry::Get().FindConnection(entry.path.c_str(), entry.server.c_str());
    if (!node || node->aliasMap < 0) return -1;
    if (key) *key = node->key;
    return node->aliasMap;
}

std::string LookupPair(int map, const char* name, bool byWorkfileName) {
    if (map < 0 || !name || !*name) return std::string();
    // Room for 64 characters and the terminator; the size is passed along so that the library can
    // keep within it.
    char other[65] = "";
    const std::string key = UpperAscii(name);
    const int result = byWorkfileName ? alias_map_lookup_entry_by_lhs(map, key.c_str(), other, sizeof other)
                                      : alias_map_lookup_entry_by_rhs(map, key.c_str(), other, sizeof other);
    // A name without a pair is an ordinary outcome, so the library's error is dropped and an empty
    // string stands for no match.
    clear_error();
    return result == 0 ? std::string(other) : std::string();
}

}  // namespace

std::string DBIOSpecification::AliasToDatabaseName(const char* workfileName) const {
    return LookupPair(ConnectionAliasMap(entry_, nullptr), workfileName, true);
}

std::string DBIOSpecification::DatabaseNameToAlias(const char* databaseName) const {
    return LookupPair(ConnectionAliasMap(entry_, nullptr), databaseName, false);
}

std::string DBIOSpecification::TranslateToDatabaseName(const std::string& name) const {
    const std::string translated = AliasToDatabaseName(name.c_str());
    // With a pair SALES and SALES_2 the name sales gives SALES_2; without one it gives SALES.
    // Callers always get an upper-case name to use.
    return translated.empty() ? UpperAscii(name) : UpperAscii(translated);
}

bool DBIOSpecification::AddAliasPair(const char* workfileName, const char* databaseName) {
    if (ErrorPending()) return false;
    std::string key;
    int map = ConnectionAliasMap(entry_, &key);
    if (map < 0) {
        // Opening the database once makes its connection and loads its map.
        const bool opened = handle_ < 0;
        if (OpenDatabase(false) < 0) return false;
        // The map belongs to the registry's connection and not to this handle, so it can be looked
        // up after closing. A database that was already open is left open.
        if (opened) Close();
        map = ConnectionAliasMap(entry_, &key);
    }
    // The pair counts as added only when it is both entered in the map and saved to the alias file
    // under the connection's key.
    if (map < 0 || alias_map_insert_entry(map, UpperAscii(workfileName).c_str(), UpperAscii(databaseName).c_str()) != 0 ||
        alias_map_save(map, AliasFilePath().c_str(), key.c_str()) != 0) {
        // Without a map no map call was made, so there is no library error to translate and the
        // message is set directly.
        if (map < 0) SetErrorWithChars(kErrorNotAvailableYet, "The alias map of this database", "");
        else ReportLibraryError();
        return false;
    }
    return true;
}

// --- the record endpoint ----------------------------------------------------------------

bool DBIOSpecification::EnsureRecord(const std::string& name, bool write) const {
    // Reading methods such as RecordSize are const for their callers, yet may have to open the
    // database and the record. For that reason an object of this class must not itself be defined
    // const.
    auto* self = const_cast<DBIOSpecification*>(this);
    // Keeps the record open across repeated reads. With a pair SALES and SALES_2 and blobName_
    // SALES_2, both sales and sales_2 find it open. A record open for writing also serves a read.
    if (self->blob_ >= 0 && (self->blobWrite_ || !write) &&
        (self->blobName_ == UpperAscii(name) || self->blobName_ == TranslateToDatabaseName(name)))
        return true;
    self->CloseRecord();
    if (self->OpenDatabase(write) < 0) return false;
    // The workfile's name of the record becomes the database's.
    const std::string key = TranslateToDatabaseName(name);
    self->recordName_.AssignFromChars(key.c_str());
    int blob = -1;
    Busy busy;
    if (open_blob_by_name(self->handle_, key.c_str(), OXDB_BLOB_READ, 0, &blob) != 0) {
        self->ReportLibraryError();
        return false;
    }
    // The blob fields are set together and only after success. On failure blob_ keeps the -1 that
    // CloseRecord left, and the next call starts afresh.
    self->blob_ = blob;
    self->blobName_ = key;
    self->blobWrite_ = false;
    return true;
}

bool DBIOSpecification::OpenRead() {
    if (ErrorPending()) return false;
    if (recordName_.IsEmpty()) {
        SetErrorWithChars(kErrorFileOpen, "", "- no record named");
        return false;
    }
    return EnsureRecord(recordName_.c_str(), false);
}

bool DBIOSpecification::OpenReadWrite(bool replace, int64_t size) {
    if (ErrorPending()) return false;
    // One record is open at a time, so the previous one is finished before the next begins. The
    // size of the new record is handed over at opening, before a byte is written.
    CloseRecord();
    if (OpenDatabase(true) < 0) return false;
    recordName_.AssignFromChars(TranslateToDatabaseName(recordName_.c_str()).c_str());
    int blob = -1;
    Busy busy;
    if (open_blob_by_name(handle_, recordName_.c_str(), replace ? OXDB_BLOB_REPLACE : OXDB_BLOB_NEW, size, &blob) != 0) {
        ReportLibraryError();
        // The library's error is pending by now, so Close skips statistics and pruning and just
        // gives up the handle.
        Close();
        return false;
    }
    blob_ = blob;
    blobName_ = recordName_.c_str();
    blobWrite_ = true;
    return true;
}

bool DBIOSpecification::Write(const void* buffer, int64_t count) {
    if (ErrorPending()) return false;
    if (blob_ < 0) {
        SetErrorWithChars(kErrorFileOpen, recordName_.c_str(), "");
        return false;
    }
    Busy busy;
    return write_blob(blob_, buffer, count) == 0 || ReportLibraryError() != 0;
}

int64_t DBIOSpecification::Read(void* buffer, int64_t count) {
    if (ErrorPending()) return 0;
    if (blob_ < 0) {
        SetErrorWithChars(kErrorFileOpen, recordName_.c_str(), "");
        return 0;
    }
    Busy busy;
    if (read_blob(blob_, buffer, count) != 0) {
        ReportLibraryError();
        return 0;
    }
    // All or nothing: the result is the full count or 0, and there are no short reads to continue
    // from.
    return count;
}

bool DBIOSpecification::SeekWrite(int64_t offset, int origin) {
    if (ErrorPending() || blob_ < 0) return false;
    Busy busy;
    // Origins 1 and 2 are passed on and any other value becomes 0, the start of the record.
    // SeekRead uses the same method because the blob has a single position for reading and
    // writing.
    return seek_blob(blob_, offset, origin == 1 || origin == 2 ? origin : 0) == 0 || ReportLibraryError() != 0;
}

bool DBIOSpecification::SeekRead(int64_t offset, int origin) { return SeekWrite(offset, origin); }

int64_t DBIOSpecification::GetSize() {
    if (ErrorPending() || blob_ < 0) return 0;
    int64_t size = 0;
    Busy busy;
    // Finds the size by going to the end, and leaves the position there. A caller that wants to
    // read on has to seek first; ReadRecord does so on each call.
    if (seek_blob(blob_, 0, 2) != 0 || tell_blob(blob_, &size) != 0) {
        ReportLibraryError();
        return 0;
    }
    return size;
}

bool DBIOSpecification::CreateRecord(const std::string& name, int64_t size) {
    SetPath(name.c_str());
    return OpenReadWrite(true, size);
}

bool DBIOSpecification::HasRecord(const std::string& name) const {
    if (ErrorPending()) return false;
    auto* self = const_cast<DBIOSpecification*>(this);
    if (self->OpenDatabase(false) < 0) return false;
    char row[128];
    Busy busy;
    const bool found = select_record_by_name(handle_, TranslateToDatabaseName(name).c_str(), "name", row, sizeof row) == 0;
    // A missing record is a normal answer here and leaves no library error behind. A lookup that
    // fails for another reason reads as not found as well.
    clear_error();
    return found;
}

bool DBIOSpecification::ReadRecord(const std::string& name, int64_t position, void* buffer, int64_t n) {
    if (ErrorPending() || !EnsureRecord(name, false)) return false;
    if (!SeekRead(position, 0)) return false;
    // Comparing the count is not enough: with n of 0 a failed read also returns 0, and only the
    // pending error tells the two apart.
    if (Read(buffer, n) != n || ErrorPending()) {
        if (ErrorCode() == kErrorDatabase) {
            // A read past the record's end, as a file would report it.
            ClearError();
            SetErrorWithChars(kErrorUnexpectedEnd, recordName_.c_str(), "");
        }
        return false;
    }
    return true;
}

bool DBIOSpecification::WriteRecord(const std::string& name, int64_t position, const void* buffer, int64_t n) {
    if (ErrorPending()) return false;
    // Does not open the record itself: that takes the final size and the choice of replacing,
    // which only CreateRecord or OpenReadWrite are given. One of them has to come first, with the
    // same name or its alias.
    if (blob_ < 0 || !blobWrite_ || (blobName_ != UpperAscii(name) && blobName_ != TranslateToDatabaseName(name))) {
        SetErrorWithChars(kErrorFileWrite, UpperAscii(name).c_str(), "- the record is not open for writing");
        return false;
    }
    if (!SeekWrite(position, 0) || !Write(buffer, n)) {
        if (ErrorCode() == kErrorDatabase) {
            ClearError();
            SetErrorWithChars(kErrorFileWrite, recordName_.c_str(), "");
        }
        return false;
    }
    return true;
}

int64_t DBIOSpecification::RecordSize(const std::string& name) const {
    if (!EnsureRecord(name, false)) return 0;
    int64_t size = 0;
    blob_size(blob_, &size);
    return size;
}

void DBIOSpecification::RecordWritten(const std::string&) {
    // Committing the record fills its query fields; then the windows that
    // list this database take the name under which it was stored.
    CloseRecord();
    if (ErrorPending() || handle_ < 0) return;
    char stored[80] = "";
    get_last_record_written(handle_, stored, sizeof stored);
    // The stored name may differ from the requested one, and the windows must list the stored one.
    // An empty answer keeps the name already set.
    if (stored[0]) recordName_.AssignFromChars(UpperAscii(stored).c_str());
    // This connection's handle goes along with the name, because inside a held transaction the
    // record is not committed yet. If that transaction is lost, EndTransaction has the same
    // windows ask the database again.
    for (oxDatabase* open : OpenDatabases())
        if (open->IsSameDatabase(*this)) open->AddRowByName(recordName_.c_str(), handle_);
    ContentsChanged();
}

// Format 3 gets the bit of value 128 added: 5 becomes 133, and 133 stays as it is.
int DBIOSpecification::MapObjectTypeCode(int stored) const { return entry_.format == 3 ? (stored | 128) : stored; }

// --- objects ----------------------------------------------------------------------------

bool DBIOSpecification::DeleteObjects(const char* pattern) {
    if (ErrorPending()) return false;
    SetPath(pattern);
    if (OpenDatabase(true) < 0) return false;
    bool ok = true;
    {
        Busy busy;
        if (HasWildcard(pattern)) {
            // The pattern is a value of the condition, bound by the library.
            std::string quoted = "\"";
            // Doubling each quote keeps the pattern inside its string: A"B* is passed as "A""B*".
            // A single quote would end the value early and turn the rest into part of the
            // condition.
            for (const char* p = pattern; *p; ++p) {
                quoted += *p;
                if (*p == '"') quoted += '"';
            }
            quoted += '"';
            int64_t deleted = 0;
            ok = delete_record_by_search(handle_, ("name matches " + quoted).c_str(), &deleted) == 0;
        } else {
            ok = delete_record_by_name(handle_, recordName_.c_str()) == 0;
        }
    }
    if (!ok) ReportLibraryError();
    Close();
    // Close can fail too, for example in committing a held transaction or in pruning, so its error
    // counts besides the result of the deletion.
    return ok && !ErrorPending();
}

bool DBIOSpecification::RenameObject(const char* oldName, const char* newName) {
    if (OpenDatabase(true) < 0) return false;
    Busy busy;
    // Both names are taken as the database's own names, in upper case; the alias map is not
    // consulted.
    const bool ok = rename_record_by_name(handle_, UpperAscii(oldName).c_str(), UpperAscii(newName).c_str()) == 0;
    if (!ok) ReportLibraryError();
    return ok;
}

vstring DBIOSpecification::GetObjectInfo(const char* name) {
    // Stands as the answer whenever the record's details cannot be had. The pending error tells
    // such a case from a real text.
    vstring text("Not available");
    if (OpenDatabase(false) < 0) return text;
    char buffer[4096];
    Busy busy;
    if (get_record_info_by_name(handle_, UpperAscii(name).c_str(), buffer, sizeof buffer) == 0) text.AssignFromChars(buffer);
    else ReportLibraryError();
    return text;
}

vstring DBIOSpecification::SelectObjectFields(const char* name, const char* fields) {
    vstring text("Not available");
    if (OpenDatabase(false) < 0) return text;
    char buffer[4096];
    Busy busy;
    if (select_record_by_name(handle_, UpperAscii(name).c_str(), fields, buffer, sizeof buffer) == 0)
        text.AssignFromChars(buffer);
    else
        ReportLibraryError();
    return text;
}

vstring DBIOSpecification::MatchObjectNames(const char* pattern) {
    vstring names;
    if (OpenDatabase(false) < 0) return names;
    std::string quoted = "\"";
    for (const char* p = pattern; *p; ++p) {
        // The pattern is matched in lower case: AB* is sent as "ab*". Quotes are doubled as in
        // DeleteObjects, so that they stay part of the value.
        quoted += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        if (*p == '"') quoted += '"';
    }
    quoted += '"';
    int selection = -1;
    Busy busy;
    if (select_record_by_search(handle_, "name", ("name matches " + quoted).c_str(), "name", &selection) != 0) {
        ReportLibraryError();
        return names;
    }
    std::string text;
    char row[101];
    while (read_record(selection, row, sizeof row) == 0 && row[0]) text += std::string(row) + " ";
    // The loop ends in the same way after the last row and after a failed read, and the error
    // number tells them apart. A failure returns an empty list and not the names read so far.
    // Otherwise rows A and B give "A B ", with a space after each name.
    if (get_errno() != 0) {
        ReportLibraryError();
        return vstring();
    }
    names.AssignFromChars(text.c_str());
    return names;
}

int DBIOSpecification::CopyObject(DBIOSpecification* source, const char* name, bool overwrite, const char* newName) {
    if (ErrorPending()) return 0;
    std::string target = UpperAscii(newName && *newName ? newName : name);
    if (OpenDatabase(true) < 0) return 0;
    // No source, this object itself or another object for the same database all mean a copy within
    // one database, which needs a single handle.
    const bool within = !source || source == this || source->IsSameDatabase(*this);
    char row[128];
    const bool exists = select_record_by_name(handle_, target.c_str(), "name", row, sizeof row) == 0;
    clear_error();
    // The result says whether the target name was taken (1) or not (0), and success shows in
    // ErrorPending alone. A taken name is an error only within one database; between two databases
    // 1 comes back without one. CopyObjectAsk handles both.
    if (exists && !overwrite) {
        if (within) SetErrorWithChars(kErrorAlreadyExists, "", (std::string("in ") + entry_.path.c_str()).c_str());
        return 1;
    }
    int result;
    {
        Busy busy;
        if (within) {
            result = copy_record_by_name(handle_, UpperAscii(name).c_str(), target.c_str(), overwrite ? 1 : 0);
        } else {
            if (source->OpenDatabase(false) < 0) return 0;
            result = transfer_record_by_name(source->Handle(), UpperAscii(name).c_str(), handle_, target.c_str(),
                                             overwrite ? 1 : 0);
        }
    }
    if (result != 0) {
        ReportLibraryError();
        return exists ? 1 : 0;
    }
    char stored[80] = "";
    get_last_record_written(handle_, stored, sizeof stored);
    if (stored[0]) recordName_.AssignFromChars(stored);
    return exists ? 1 : 0;
}

bool DBIOSpecification::CopyObjectAsk(DBIOSpecification* source, const char* name, const char* newName, int* answer,
                                      oxDatabase* shown) {
    if (ErrorPending()) return false;
    std::string target = UpperAscii(newName && *newName ? newName : name);
    // The first attempt does not overwrite, so it either finishes the copy or shows that there is
    // something to ask about.
    int exists = CopyObject(source, name, false, target.c_str());
    while (ErrorCode() == kErrorIllegalDatabaseName) {
        // A name the database refuses: the user names the copy, or cancels.
        ClearError();
        DatabaseNameRecord asked;
        asked.name = target;
        if (IsProgramRunning() || !HasDialog("DB_BadObjName") || RunDialog("DB_BadObjName", asked) != kDialogOk) {
            SetError(kErrorSilent);
            return false;
        }
        target = UpperAscii(asked.name);
        exists = CopyObject(source, name, false, target.c_str());
    }
    if (exists == 1) {
        // Within one database the taken name arrived as an error. It becomes a question here and
        // is cleared, while other errors end the copy below.
        if (ErrorCode() == kErrorAlreadyExists) ClearError();
        // The answer is also an input: a caller copying many objects passes the same variable on,
        // so an earlier yes or no to all is not asked again, and kAnswerKeepExisting skips the
        // object without a question.
        if (ErrorPending() || *answer == kAnswerKeepExisting) return !ErrorPending();
        if (*answer != kAnswerYesToAll && *answer != kAnswerNoToAll) {
            if (IsProgramRunning()) {
                *answer = kAnswerYes;
            } else {
                std::string base = entry_.path.c_str();
                // The path data/sales.odb is shown as SALES. The test for dot > 0 keeps a name
                // that starts with its only dot from becoming empty.
                if (const size_t slash = base.find_last_of("/\\"); slash != std::string::npos) base.erase(0, slash + 1);
                if (const size_t dot = base.find_last_of('.'); dot != std::string::npos && dot > 0) base.resize(dot);
                const std::string question = UpperAscii(base) + " already contains an object named " + target + ". Overwrite?";
                *answer = ShowPromptDialog("MSG_QUESTION_YANC", question.c_str(), 0, kAnswerYes);
            }
        }
        if (*answer == kAnswerCancel) {
            SetError(kErrorSilent);
            return false;
        }
        // Declining is no failure: the result is true, the existing object stays and the shown
        // database gets no new row.
        if (*answer != kAnswerYes && *answer != kAnswerYesToAll) return true;
        CopyObject(source, name, true, target.c_str());
    }
    if (ErrorPending()) return false;
    if (shown) shown->AddRowByName(target.c_str());
    return !ErrorPending();
}

// --- whole databases --------------------------------------------------------------------

bool DBIOSpecification::DeleteDatabase(bool ask) {
    if (ErrorPending()) return false;
    // Declining returns false without setting an error, so the caller can tell it from a deletion
    // that failed.
    if (ask && !Ask("MSG_QUESTION_YN", "Delete the entire database: " + UpperAscii(entry_.path.c_str()))) return false;
    oxDatabase* open = FindOpenDatabaseByEntry(entry_);
    // Another object may hold the same database open. Its connection is released and this one
    // closed before the library is asked to remove the database.
    if (open && open != this) open->ReleaseKeptConnection();
    CloseRecord();
    CloseDatabase();
    int result;
    {
        Busy busy;
        result = remove_database_ex(entry_.format, entry_.path.c_str(), entry_.server.c_str(), entry_.userName.c_str(),
                                    entry_.password.c_str());
    }
    if (result != 0) return ReportLibraryError() != 0;
    // The object describes a database that no longer exists. Pointers to it held elsewhere, the
    // caller's included, are dead after this.
    if (open && open != this) delete open;
    return true;
}

bool DBIOSpecification::CopyDatabase(const char* destination) {
    if (ErrorPending()) return false;
    std::string chosen = destination ? destination : "";
    if (chosen.empty()) {
        // Interactively the destination is asked for, starting from the
        // source's path without its extension.
        if (IsProgramRunning() || !HasDialog("DB_NewFile")) return false;
        vstring stem(entry_.path.c_str());
        DatabaseSpecRecord asked;
        asked.mode = 2;
        asked.path = stem.StripExtension().c_str();
        if (RunDialog("DB_NewFile", asked) != kDialogOk) return false;
        chosen = asked.path;
        if (chosen.empty()) return false;
    }
    DBRegistryEntry target;
    if (!ResolveDatabaseSpec(chosen.c_str(), nullptr, 0, &target)) return false;
    oxDatabase* open = FindOpenDatabaseByEntry(entry_);
    if (open && open != this) open->ReleaseKeptConnection();
    PurgeTemporaryRegistryEntries();
    CloseDatabase();
    // A program overwrites an existing target without a question. Interactively the first attempt
    // does not replace, and its OXDB_ERR_EXISTS is what leads to the question.
    const bool overwrite = IsProgramRunning();
    auto copy = [&](bool replace) {
        Busy busy;
        return copy_database_ex(entry_.format, entry_.path.c_str(), entry_.server.c_str(), entry_.userName.c_str(),
                                entry_.password.c_str(), target.format, target.path.c_str(), target.server.c_str(),
                                target.userName.c_str(), target.password.c_str(), linkType_, replace ? 1 : 0);
    };
    int result = copy(overwrite);
    if (result == OXDB_ERR_EXISTS && !overwrite) {
        clear_error();
        if (!Ask("MSG_QUESTION_YN", std::string(target.path.c_str()) + " already exists.\r\n\r\nOverwrite?")) {
            // Declining leaves the source as it was, with its kept connection open again, and sets
            // no error.
            if (open && open != this) open->OpenKeptConnection();
            return false;
        }
        // An open object for the target would go on showing the content about to be replaced, and
        // would hold it open during the copy.
        if (oxDatabase* openTarget = FindOpenDatabaseByEntry(target)) delete openTarget;
        result = copy(true);
    }
    if (open && open != this) open->OpenKeptConnection();
    if (result != 0) return ReportLibraryError() != 0;
    // Interactively the copy opens in its own window, which owns it, and
    // joins the recent files.
    const DatabaseWindowAccess& windows = GetDatabaseWindowAccess();
    if (!IsProgramRunning() && windows.ShowDatabaseWindow && !FindOpenDatabaseByEntry(target)) {
        // Until ShowDatabaseWindow takes the object over it belongs to this method, hence the
        // delete when opening it fails.
        auto* copied = new oxDatabase(target, false);
        if (ErrorPending()) {
            delete copied;
            return false;
        }
        windows.ShowDatabaseWindow(copied);
        GetProgramSettings().AddRecentFile(target.path, false);
    }
    return true;
}

bool DBIOSpecification::RenameDatabase(const char* newName) {
    if (ErrorPending()) return false;
    std::string asked = newName ? newName : "";
    if (asked.empty()) {
        DatabaseNameRecord renamed;
        if (IsProgramRunning() || !HasDialog("DB_RenameDB") || RunDialog("DB_RenameDB", renamed) != kDialogOk)
            return false;
        asked = renamed.name;
        if (asked.empty()) return false;
        // Points into asked, which is declared at method level for this reason and outlives the
        // last use of newName.
        newName = asked.c_str();
    }
    // The new path keeps the folder and extension and takes the new base name.
    const std::string oldPath = entry_.path.c_str();
    // With the old path data/old.odb and the new name other/new.x the result is data/new.odb: the
    // folder and extension of the new name are ignored. A dot counts as the start of the extension
    // only after the last slash, so a dot in a folder name is left alone.
    const size_t slash = oldPath.find_last_of('/');
    const size_t dot = oldPath.find_last_of('.');
    const std::string folder = slash == std::string::npos ? std::string() : oldPath.substr(0, slash + 1);
    const std::string extension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? oldPath.substr(dot) : std::string();
    std::string base = newName;
    const size_t newSlash = base.find_last_of('/');
    if (newSlash != std::string::npos) base = base.substr(newSlash + 1);
    const size_t newDot = base.find_last_of('.');
    if (newDot != std::string::npos && newDot > 0) base = base.substr(0, newDot);
    const std::string newPath = folder + base + extension;
    oxDatabase* open = FindOpenDatabaseByEntry(entry_);
    if (open && open != this) open->ReleaseKeptConnection();
    CloseRecord();
    CloseDatabase();
    int result;
    {
        Busy busy;
        result = rename_database_ex(entry_.format, oldPath.c_str(), newPath.c_str(), entry_.server.c_str(),
                                    entry_.userName.c_str(), entry_.password.c_str());
    }
    if (result != 0) {
        // The rename failed, so the other object reopens under its unchanged path.
        if (open && open != this) open->OpenKeptConnection();
        return ReportLibraryError() != 0;
    }
    // Changed only after success, since open databases are found by comparing entries. The other
    // object takes the same path, so that both keep naming the same database.
    entry_.path.AssignFromChars(newPath.c_str());
    if (open && open != this) open->TakeRenamedPath(newPath.c_str());
    return true;
}

bool DBIOSpecification::PackDatabase() {
    if (OpenDatabase(true) < 0) return false;
    bool ok;
    {
        Busy busy;
        ok = pack_all(handle_) == 0;
    }
    if (!ok) ReportLibraryError();
    // Close reads the statistics again before it lets go of the handle, so the count and size kept
    // here are those after packing.
    Close();
    return ok && !ErrorPending();
}

bool DBIOSpecification::RepairDatabase() {
    if (OpenDatabase(true) < 0) return false;
    bool ok;
    {
        Busy busy;
        ok = repair_all(handle_) == 0;
    }
    if (!ok) ReportLibraryError();
    Close();
    return ok && !ErrorPending();
}

bool DBIOSpecification::RebuildDatabase(const char* source) {
    if (OpenDatabase(true) < 0) return false;
    std::string path = source ? source : "";
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // The extension is replaced: old/sales.bak becomes old/sales.odb, and old.v1/sales becomes
    // old.v1/sales.odb because the dot before the slash is not an extension.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path = path.substr(0, dot);
    path += ".odb";
    int result;
    {
        Busy busy;
        result = rebuild_from(handle_, path.c_str());
    }
    if (result != 0) {
        ReportLibraryError();
        // The message is set anew with the path that was really looked for, which can differ from
        // the source given in its extension.
        if (ErrorCode() == kErrorDatabaseNotFound) {
            ClearError();
            SetErrorWithChars(kErrorDatabaseNotFound, path.c_str(), "");
        }
    }
    Close();
    return result == 0 && !ErrorPending();
}

bool DBIOSpecification::CheckDatabase(vstring* message) {
    if (OpenDatabase(false) < 0) return false;
    char findings[4096];
    int result;
    {
        Busy busy;
        result = check_all(handle_, findings, sizeof findings);
    }
    // Errors found in the database are a successful check: results 1 and 0 both fill the message
    // and return true. Any other result means that the check itself failed, and the message is
    // left untouched.
    if (result == 1) {
        message->AssignFromChars(findings[0] ? findings : (std::string("Errors were found in ") + entry_.path.c_str()).c_str());
    } else if (result == 0) {
        message->AssignFromChars((std::string("No errors were found in ") + entry_.path.c_str()).c_str());
    } else {
        ReportLibraryError();
    }
    Close();
    return !ErrorPending();
}

bool DBIOSpecification::SetPasswords(const char* readPassword, const char* writePassword) {
    if (OpenDatabase(true) < 0) return false;
    bool ok;
    {
        Busy busy;
        // The passwords go straight to the library. The login in entry_, with which this object
        // opens the database, is not changed here.
        ok = set_database_passwords(handle_, readPassword, writePassword) == 0;
    }
    if (!ok) ReportLibraryError();
    Close();
    return ok && !ErrorPending();
}
