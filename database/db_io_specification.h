// DBIOSpecification, the endpoint whose bytes are one named record of a
// database: the workfile reader and writer store an object in it exactly as
// in a file (it is their DatabaseRecordStore). The same object carries the
// connection to the database for everything done to it as a whole or
// object by object: opening with user name and password, deleting,
// renaming and copying records, listing names, and the maintenance of the
// whole database. The library's errors are mapped here once, for every
// caller (ReportLibraryError).
//
// Every operation does nothing while an error is pending and reports
// failure through the current error. The database is closed (handle -1)
// until an operation opens it; Close closes what this endpoint opened, but
// never a connection borrowed from an open database that keeps its own.
#pragma once

#include <cstdint>
#include <string>

#include "core/files/positional_io_specification.h"
#include "core/settings/db_registry_entry.h"
#include "core/text/vstring.h"

// The answers that CopyObjectAsk carries through a run of objects.
constexpr int kAnswerCancel = 2;
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;
constexpr int kAnswerYesToAll = 160;
constexpr int kAnswerNoToAll = 161;
constexpr int kAnswerKeepExisting = 164;

class DBIOSpecification : public DatabaseRecordStore {
public:
    // Closed, with nothing named (for Clone).
    DBIOSpecification() = default;
    // On the entry, completed first.
    explicit DBIOSpecification(const DBRegistryEntry& entry);
    // On the database a text and a command's options name.
    DBIOSpecification(const char* specification, const vstring* options, int optionCount);
    ~DBIOSpecification() override;
    DBIOSpecification(const DBIOSpecification&) = delete;
    DBIOSpecification& operator=(const DBIOSpecification&) = delete;

    // --- the endpoint -------------------------------------------------------------
    // The database's path; the record name (upper case) is set by SetPath.
    const char* GetPath() const { return entry_.path.c_str(); }
    void SetPath(const char* recordName);
    const vstring& RecordName() const { return recordName_; }
    // The named record for reading; for writing with room for size bytes
    // (replace: an existing record is replaced, else it is error 802).
    bool OpenRead();
    bool OpenReadWrite(bool replace, int64_t size);
    bool Write(const void* buffer, int64_t count);
    int64_t Read(void* buffer, int64_t count);
    bool SeekWrite(int64_t offset, int origin);
    bool SeekRead(int64_t offset, int origin);
    int64_t GetSize();
    // Closes the record; then, unless shared, reads the record statistics
    // and closes the database; serves a pending prune request.
    void Close();
    // A closed endpoint on the same database and record.
    DBIOSpecification* Clone() const;

    // --- DatabaseRecordStore --------------------------------------------------------
    bool CreateRecord(const std::string& name, int64_t size) override;
    bool HasRecord(const std::string& name) const override;
    bool ReadRecord(const std::string& name, int64_t position, void* buffer, int64_t n) override;
    bool WriteRecord(const std::string& name, int64_t position, const void* buffer, int64_t n) override;
    int64_t RecordSize(const std::string& name) const override;
    void RecordWritten(const std::string& name) override;
    int MapObjectTypeCode(int stored) const override;
    std::string FilePath() const override { return entry_.path.c_str(); }

    // --- connection -----------------------------------------------------------------
    // The handle, or -1 with the error (476 when nothing names a database).
    int OpenDatabase(bool write);
    bool IsOpen() const { return handle_ >= 0; }
    bool IsShared() const { return shared_; }
    int Handle() const { return handle_; }
    const DBRegistryEntry& Entry() const { return entry_; }
    DBRegistryEntry& MutableEntry() { return entry_; }
    bool KeepsConnectionOpen() const;
    bool IsSameDatabase(const DBIOSpecification& other) const;
    bool CheckFormat();
    // The other side of a pair of the database's alias map (at most 64
    // characters), or empty when the map has none (or there is no map):
    // the database's name of a workfile name, and the workfile name of a
    // database name. The connection's map is the one of the database
    // opened last in this run.
    std::string AliasToDatabaseName(const char* workfileName) const;
    std::string DatabaseNameToAlias(const char* databaseName) const;
    // The database's name of a record: the map's pair when it has one,
    // else the name itself (upper case).
    std::string TranslateToDatabaseName(const std::string& name) const;
    // Adds a pair to the map and saves the map to the alias file under its
    // key; false with the error.
    bool AddAliasPair(const char* workfileName, const char* databaseName);
    // From now on every write through this endpoint joins one transaction,
    // begun when the database is opened for writing (at once when it is
    // already), until EndTransaction: the objects of one command reach the
    // database together or not at all, and a process killed on the way
    // leaves it as it was. An endpoint that borrows an open database's
    // connection writes as that connection does.
    void HoldWritesInOneTransaction();
    // Commits the transaction, or takes it back (the windows open on the
    // database then list its records again). False when the commit fails:
    // nothing of the transaction is kept, and that failure is the error (in
    // place of one pending before). Closing the database commits it too.
    bool EndTransaction(bool commit);
    bool TransactionOpen() const { return transactionOpen_; }
    // Maps the library's pending error to the program's: 1 when none was
    // set (no failure, or 1400, which only asks for a prune on close).
    int ReportLibraryError();
    void SetExclusive(bool exclusive) { exclusive_ = exclusive; }
    // -1 for no link database, else the link type (1 or 2).
    int LinkType() const { return linkType_; }

    // --- objects --------------------------------------------------------------------
    // X* deletes every record whose name matches, X the one record.
    bool DeleteObjects(const char* pattern);
    bool RenameObject(const char* oldName, const char* newName);
    vstring GetObjectInfo(const char* name);
    vstring SelectObjectFields(const char* name, const char* fields);
    // The names that match, each followed by a blank; empty after a failure.
    vstring MatchObjectNames(const char* pattern);
    // Whether the target exists: 1 (nothing copied) when it does and
    // overwrite is off; within one database error 802 is then pending too,
    // for the caller to clear.
    int CopyObject(DBIOSpecification* source, const char* name, bool overwrite, const char* newName);
    // Copies with questions over a run of objects, *answer carrying the
    // user's choice from one to the next (6 yes, 7 no, 160 yes to all, 161
    // no to all, 164 keep what exists). An illegal target name asks for
    // another through "DB_BadObjName"; an existing target asks
    // "... already contains an object named ..." (Yes, All, No, Cancel;
    // yes while a program runs). Cancel sets error 999. When shown is
    // given, its row of the target is added or replaced.
    bool CopyObjectAsk(DBIOSpecification* source, const char* name, const char* newName, int* answer,
                       class oxDatabase* shown);

    // --- whole databases ------------------------------------------------------------
    bool DeleteDatabase(bool ask);
    bool CopyDatabase(const char* destination);
    bool RenameDatabase(const char* newName);
    bool PackDatabase();
    bool RepairDatabase();
    bool RebuildDatabase(const char* source);
    // The message of the check ("No errors were found in " and the path, or
    // what was found).
    bool CheckDatabase(vstring* message);
    bool SetPasswords(const char* readPassword, const char* writePassword);
    // The cache and time-out settings of a link database (days before
    // objects are refreshed, the cache limit in kilobytes, the connect and
    // conversation time-outs in milliseconds); writing and resetting open
    // the database for writing. Reset empties the cache, clear with it.
    struct LinkSettings {
        int days = 0, kilobytes = 0, connectMs = 0, conversationMs = 0;
    };
    bool ReadLinkSettings(LinkSettings* settings);
    bool WriteLinkSettings(const LinkSettings& settings);
    bool ResetCache(bool clear);
    void ServePruneRequest();

    // What Close read: count -1 when unread.
    int64_t RecordCount() const { return recordCount_; }
    int64_t FileSize() const { return fileSize_; }
    int64_t PackableSpace() const { return packable_; }
    // Reads them now (the database is opened for reading when needed).
    bool RefreshRecordStatistics();

    // Set by library error 1400, served once on close.
    static bool& PruneRequested();
    // The percentage of the cache that the program keeps when it prunes
    // while a program runs.
    static constexpr int kProgramPruneKept = 67;

protected:
    // The open database windows that list the record, told that it changed.
    virtual void ContentsChanged() {}
    void CloseRecord();
    void CloseDatabase();

    DBRegistryEntry entry_;
    vstring recordName_;
    int handle_ = -1;
    int blob_ = -1;
    std::string blobName_;
    bool blobWrite_ = false;
    bool shared_ = false;
    bool writable_ = false;
    bool exclusive_ = false;
    bool holdsTransaction_ = false;
    bool transactionOpen_ = false;
    int lastLibraryError_ = 0;
    int linkType_ = -1;
    int64_t recordCount_ = -1, fileSize_ = 0, packable_ = 0;

private:
    // Begins the held transaction on the open handle, once; true when
    // there is nothing to begin.
    bool BeginTransaction();
    // The login dialog over the entry (user name too when withUser; the
    // "_Err" form after a refused login): false with error 999 on Cancel;
    // true without asking while a program runs or without the kit.
    bool AskLogin(bool withUser, bool failed);
    bool EnsureRecord(const std::string& name, bool write) const;
};

// The process-wide busy count, raised around every call of the library.
int& DatabaseBusyCount();
