// Storing objects in databases and single-object files and fetching them
// back into the current page: the store procedure of one object with its
// name-clash answers, the trimmed stored form and the merge of series, the
// process-wide fetch context that one FETCH, UPDATE or COPY runs in, and
// the fetch of names from a database, the registry's search order or
// individual files, through a helper page whose objects are added to the
// current page (series with frequency conversion).
#pragma once

#include <string>
#include <vector>

class CommandProcessor;
class HelperWF;
class nobject;
class series;
class vstring;

// Storage flags of a store.
constexpr int kStoreSinglePrecision = 0x100;
constexpr int kStoreCompressed = 0x200;

// The clash answers that stores and fetches carry from object to object.
enum ClashAnswerCode : int {
    kClashOk = 1,
    kClashCancelAll = 2,
    kClashOverwrite = 6,
    kClashNo = 7,
    kClashOverwriteAll = 160,
    kClashMergeAll = 161,
    kClashUpdate = 162,
    kClashNoDialog = 163,
    kClashProtect = 164,
    kClashMerge = 165,
};

// The group store/fetch mode: bit 0x1 the definition with its series as one
// object, 0x2 the series as objects of their own, 0x4 the definition, 0x20
// fetch the series, 0x40 fetch the definition.
constexpr int kGroupStoreOneObject = 0x1;
constexpr int kGroupStoreMembers = 0x2;
constexpr int kGroupStoreDefinition = 0x4;
constexpr int kGroupFetchMembers = 0x20;
constexpr int kGroupFetchDefinition = 0x40;
// Ask on each group store (fetch) with "DB_GroupStore" ("DB_GroupFetch").
constexpr int kGroupPromptStore = 0x8;
constexpr int kGroupPromptFetch = 0x80;
// The mode of the command that runs (the settings' word, else separate
// objects both ways); a command's G= letter replaces its half for that
// command.
int& GroupStoreFetchMode();
int DefaultGroupStoreFetchMode();
// Whether a G= letter, a forced mode or an answered prompt fixed the mode
// for the rest of the command.
bool& GroupModeExplicit();
// The mode for one group of a store (or fetch): the mode as it is while a
// program runs, once it is fixed, or without the prompt bit; otherwise the
// group options are asked once for the command (an unchecked prompt box
// also clears the bit in the settings' default). 0 with error 999 after
// Cancel.
int ResolveGroupStoreFetchMode(bool store);
// The mode with the letter of a store (T, D, L, S) or a fetch (B, D, L)
// applied; other letters leave it.
int ApplyGroupModeLetter(int mode, char letter, bool store);

// The state of one fetch run (FETCH, UPDATE, COPY from a database): the
// sticky clash answer, the conversion code and the names not found, which
// are reported together at the end.
struct FetchContext {
    int clashAnswer = kClashNo;
    int conversion = 0;  // bits 0-3 high to low, 0x80 no partial periods, 8-11 low to high
    bool silentIllegal = false;
    // FETCH(LINK): each series or alpha series fetched from a database
    // becomes a link to linkDatabase "::" its requested name.
    // The last answer of the illegal-name dialog: after Ok to All (6) or
    // Cancel All (7) it is not shown again in this run.
    int badNameAnswer = kClashOk;
    bool pasteAsLink = false;
    std::string linkDatabase, linkRecord;
    int notFoundCount = 0;
    std::string notFoundNames;
    int singleCode = 0;
    std::string singleSubject, singleDetail;

    // Back to the reset values; a pending 478 is collected first.
    void Reset();
    // After each fetched name: a pending 40 or 182 (or a nested 478) is
    // counted and cleared, up to 999 of them.
    void CollectNotFound();
    // A fetch whose series become database links: a database source and
    // LINK given.
    bool IsDatabaseLinkFetch() const { return pasteAsLink && !linkDatabase.empty(); }
    // At the end of the run: one name puts its error back, several give 478
    // "Objects were not found:" with the count as subject and the names as
    // detail.
    void ReportNotFound();
};
FetchContext& TheFetchContext();

// "DB::NAME" into its parts: true when the text holds "::" (database the
// part before it, unquoted); name the rest, trimmed; stem the file stem of
// the name.
bool SplitDatabaseQualifiedName(const std::string& text, std::string* name, std::string* database, std::string* stem);

// Makes a fetched name legal: silently (the legal form of the name) while
// the run takes illegal names silently or after Ok to All, else by asking
// "DB_BadFetchName" until the name is usable; a ticked alias box adds the
// pair of the new name and the fetched one to database's alias map. False
// when Cancel keeps the name (nothing is added) or, with error 999, after
// Cancel All.
bool FixFetchName(std::string* name, const std::string& database);

// The whole store procedure of one object into target (a database-qualified
// name or a file path), with the clash answer carried in; the new answer.
int StoreInDatabase(nobject* stored, const std::string& target, int answer, int flags);

// Fetches the name (wildcards match the database's names) from the
// database into the current page, under destination (a name or a pattern
// with "*"; empty: the fetched names).
void FetchObjectsFromDatabase(const std::string& names, const std::string& database, const std::string& destination);
// Fetches the name from individual files: GDP finds GDP.DB first, then the
// other single-object extensions in their order; 40 when none exists.
void FetchFromObjectFile(const std::string& name);
// Adds the helper's object (chosen, or the helper's first) to the current
// page under destination (empty: its own name) and deletes the helper.
bool AddHelperObjects(HelperWF* helper, const std::string& destination, nobject* chosen = nullptr);
// Fetches the object of an open workfile's active page (a group with its
// members); false when no other open workfile bears that name.
bool FetchFromOpenWorkfile(const std::string& objectName, const std::string& workfileName);

// While one lives, every database the command touches is opened once and
// closed when the outermost session ends, and what the command writes into
// each is one transaction, committed when the outermost session ends (also
// when the command stopped on an error: what it stored before stays): no
// other reader sees a part of it, and a process killed before the end
// leaves each database as it was before the command. A single-object file
// is written as it comes.
class DatabaseSession {
public:
    DatabaseSession();
    ~DatabaseSession();
    DatabaseSession(const DatabaseSession&) = delete;
    DatabaseSession& operator=(const DatabaseSession&) = delete;
};

// The group mode of one command: the default with the command's G= letter
// (97, one object and fetch both, for individual files with I), back to
// the default when the command ends.
class GroupModeScope {
public:
    GroupModeScope(CommandProcessor& processor, bool store);
    ~GroupModeScope();
    GroupModeScope(const GroupModeScope&) = delete;
    GroupModeScope& operator=(const GroupModeScope&) = delete;
};

// The words of the command's argument text as typed (paths keep their case).
std::vector<std::string> TypedWords(CommandProcessor& processor);
// The frequency-conversion code of C=letters, or of A, S, F, L and their
// long forms among the first four options; -1 with error 806.
int GetConversionOption(CommandProcessor& processor);
// Repaints the windows marked out of date.
void RepaintWindows();

// The command handlers.
void StoreCommand(CommandProcessor& processor);
void FetchCommand(CommandProcessor& processor);
void UpdateCommand(CommandProcessor& processor);
// COPY with a database-qualified source; clashOption 1 overwrite, 2 merge,
// 3 protect, 0 ask.
void CopyFromDatabase(CommandProcessor& processor, const char* source, const char* destination, int clashOption);

// The fetch of a database link's values (DatabaseLinkAccess's
// FetchLinkedSeries, which says what it does).
int FetchLinkedSeries(series* target, const char* specification, int conversionWord, vstring* canonical);

// Puts the handlers into their slots (RegisterDatabaseCommands gives COPY
// its database copy).
void RegisterStoreFetchCommands();
