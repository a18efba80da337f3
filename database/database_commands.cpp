// The database commands: DB, DBOPEN and DBCREATE open or create a
// database, DBREBUILD rebuilds one into a new database, DBSELECT makes one
// the default, DBPASSWORD sets its passwords, and DBDELETE, DBCOPY,
// DBRENAME and DBPACK maintain it whole. Names are read as typed (paths
// keep their case, passwords their letters); the options of the database
// specification are those of ResolveDatabaseSpec. OPEN of a database file
// runs as DBOPEN, CLOSE of a database's name closes it, and COPY fetches a
// database-qualified source.
#include "database/database_commands.h"

#include <cctype>
#include <filesystem>
#include <string>

#include "command/command_processor.h"
#include "command/commands/database_command_access.h"
#include "core/files/file_types.h"
#include "core/objects/program_objects_access.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "database/database_dialog_records.h"
#include "database/database_window_access.h"
#include "database/database_pages.h"
#include "database/database_registry.h"
#include "database/ox_database.h"
#include "database/oxdb/oxdb.h"
#include "database/store_fetch.h"

namespace {

// The words of the argument text as typed, quotes kept.
std::vector<std::string> Words(CommandProcessor& processor) {
    std::vector<std::string> words;
    command text(processor.typedArguments);
    text.ResetCursor();
    while (!text.AtEnd()) {
        const std::string word = text.NextWord().c_str();
        if (word.empty()) break;
        words.push_back(word);
    }
    return words;
}

bool Interactive(const CommandProcessor& processor) { return !processor.programRunning; }

void DialogNotAvailable(const char* what) { SetErrorWithChars(kErrorNotAvailableYet, what, ""); }

// The specification dialog of the window kit over the name: true on OK
// with the name given; false on Cancel (quietly) or without the kit.
bool AskSpecification(int mode, std::string* name) {
    if (!HasDialog("DB_NewFile")) {
        DialogNotAvailable(mode == 1 ? "The New Database dialog" : "The Database Specification dialog");
        return false;
    }
    DatabaseSpecRecord asked;
    asked.mode = mode;
    asked.path = *name;
    if (RunDialog("DB_NewFile", asked) != kDialogOk) return false;
    *name = asked.path;
    return !name->empty();
}

// Whether a TYPE= (or T=) option names a format of the database library
// (its type word or letter), which then decides over the file-kind table.
bool TypeOptionNamesLibraryFormat(const vstring* options) {
    for (int index = 0; options && index < CommandProcessor::kMaxOptions; ++index) {
        const std::string option = options[index].c_str();
        const size_t equals = option.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = UpperAscii(option.substr(0, equals));
        if (key != "T" && key != "TYPE") continue;
        const std::string wanted = UpperAscii(option.substr(equals + 1));
        for (const int* id = get_format_list(); *id; ++id) {
            const oxdb_format_attributes* attributes = get_format_attributes(*id);
            if (!attributes || wanted.empty()) continue;
            if (UpperAscii(attributes->typeKeyword) == wanted) return true;
            if (wanted.size() == 1 && std::toupper(static_cast<unsigned char>(attributes->letterCode[0])) == wanted[0])
                return true;
        }
    }
    return false;
}

// Other programs' database files (RATS, portable RATS, AREMOS-TSD, TSP,
// GiveWin, the vendors' databanks), named by extension or type word, which
// the library has no driver for: refused as WFOPEN refuses them, a missing
// file as not found, instead of being taken for the name of a native
// database to look for (or to make) beside it.
bool RefuseForeignDatabase(const std::string& name, const vstring* options, bool create) {
    if (TypeOptionNamesLibraryFormat(options)) return false;
    const int type = FileTypeOf(vstring(name.c_str()), false, options);
    if (ErrorPending()) return true;
    if (type != kFileRats && type != kFileTrl && type != kFileAremosTsd && type != kFileTsp && type != kFileGiveWin &&
        type != kFileForeignDatabase)
        return false;
    std::string path = name;
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    if (!path.empty() && path.front() != '/') {
        std::string folder = GetProgramSettings().WorkingDirectory().c_str();
        if (!folder.empty() && folder.back() != '/') folder += '/';
        path = folder + path;
    }
    std::error_code failure;
    if (!create && !std::filesystem::is_regular_file(path, failure)) SetErrorWithChars(kErrorFileNotFound, path.c_str(), "");
    else SetErrorWithChars(kErrorDatabase, "", "format not available");
    return true;
}

// DB, DBOPEN, DBCREATE and the destination of DBREBUILD: the database
// opened, or null with the error.
oxDatabase* OpenDatabaseFromWords(CommandProcessor& processor, const std::vector<std::string>& words, bool create,
                                  bool mayCreate, bool* broughtToTop = nullptr) {
    const bool forceDialog = processor.HasOption("?");
    const bool exclusive = processor.HasOption("EXCLUSIVE");
    std::string name = words.empty() ? std::string() : words[0];
    std::string alias;
    if (words.size() >= 3 && UpperAscii(words[1]) == "AS") alias = UpperAscii(words[2]);
    if (name.empty() || forceDialog) {
        if (processor.programRunning) {
            SetError(kErrorNoDatabaseSpecified);
            return nullptr;
        }
        if (!AskSpecification(create ? 1 : 0, &name)) return nullptr;
    }
    if (!FindEntryByName(name.c_str()) && RefuseForeignDatabase(name, processor.typedOptions, create))
        return nullptr;
    DBRegistryEntry entry;
    ResolveDatabaseSpec(name.c_str(), processor.typedOptions, CommandProcessor::kMaxOptions, &entry);
    PurgeTemporaryRegistryEntries();
    if (ErrorPending()) return nullptr;
    if (!alias.empty()) {
        const std::string made = MakeAlias(alias.c_str(), true, 15);
        if (ErrorPending()) return nullptr;
        entry.alias.AssignFromChars(made.c_str());
    }
    if (!CompleteEntry(entry, alias.empty())) {
        if (!ErrorPending()) SetError(kErrorNoDatabaseSpecified);
        return nullptr;
    }
    if (oxDatabase* open = FindOpenDatabaseByEntry(entry)) {
        if (!create) return open;
        // The open database comes to the top, and the command still fails.
        if (!IsProgramRunning()) BringUpDatabaseWindow(open);
        SetErrorWithChars(kErrorDatabaseExists, "", name.c_str());
        if (broughtToTop) *broughtToTop = true;
        return nullptr;
    }
    auto* database = new oxDatabase(entry, exclusive);
    if (ErrorCode() == kErrorDatabaseNotFound && mayCreate) {
        ClearError();
        delete database;
        if (Interactive(processor) && !create) {
            // The user confirms a new database in the dialog first.
            std::string confirmed = entry.path.c_str();
            if (!AskSpecification(1, &confirmed)) return nullptr;
            entry.path.AssignFromChars(confirmed.c_str());
        }
        if (!CreateDatabase(entry, entry.password.c_str())) return nullptr;
        database = new oxDatabase(entry, exclusive);
    } else if (!ErrorPending() && create) {
        SetErrorWithChars(kErrorDatabaseExists, "", name.c_str());
    }
    if (ErrorPending()) {
        delete database;
        return nullptr;
    }
    if (!database->CheckFormat()) {
        delete database;
        return nullptr;
    }
    if (!database->HoldsKeptConnection()) database->Close();
    return database;
}

// The window of the opened database comes to the top, and the database
// joins the recent files: a file database by its path, a server database
// by its alias when it is registered (the settings take nothing while a
// program runs).
void ShowOpenedDatabase(oxDatabase* database) {
    if (!database) return;
    // A program's databases open without a window: the window would own
    // the database past the program's end, with nobody left to close it.
    if (!IsProgramRunning()) BringUpDatabaseWindow(database);
    const DBRegistryEntry& entry = database->Entry();
    const oxdb_format_attributes* attributes = get_format_attributes(entry.format);
    if (attributes && attributes->dialogKind == 1) {
        if (oxDBRegistry::Get().FindAlias(entry.alias.c_str()) >= 0) GetProgramSettings().AddRecentFile(entry.alias, false);
    } else {
        GetProgramSettings().AddRecentFile(entry.path, false);
    }
}

void OpenDatabaseCommand(CommandProcessor& processor) {
    if (ErrorPending()) return;
    const bool create = processor.IsKeyword("DBCREATE");
    const bool mayCreate = create || processor.IsKeyword("DB");
    const std::vector<std::string> words = Words(processor);
    bool broughtToTop = false;
    oxDatabase* database = OpenDatabaseFromWords(processor, words, create, mayCreate, &broughtToTop);
    // Interactively a failure is shown and the specification dialog asks
    // again, until a database opens or the dialog is cancelled.
    while (!database && !processor.programRunning && ErrorPending() && ErrorCode() != kErrorSilent &&
           HasDialog("DB_NewFile")) {
        if (broughtToTop) break;
        ShowError();
        std::string name = words.empty() ? std::string() : words[0];
        if (!AskSpecification(create ? 1 : 0, &name)) break;
        database = OpenDatabaseFromWords(processor, {name}, create, mayCreate, &broughtToTop);
    }
    ShowOpenedDatabase(database);
}

void RebuildDatabaseCommand(CommandProcessor& processor) {
    if (ErrorPending()) return;
    const std::vector<std::string> words = Words(processor);
    // A missing source is asked in the specification dialog, a missing
    // destination in the new-database dialog; a program names both.
    std::string sourceName = words.empty() ? std::string() : words[0];
    if (sourceName.empty()) {
        if (processor.programRunning) {
            SetError(kErrorNoDatabaseSpecified);
            return;
        }
        if (!AskSpecification(0, &sourceName)) return;
    }
    DBRegistryEntry source;
    ResolveDatabaseSpec(sourceName.c_str(), processor.typedOptions, CommandProcessor::kMaxOptions, &source);
    const std::string sourcePath = source.path.c_str();
    PurgeTemporaryRegistryEntries();
    std::vector<std::string> destination;
    if (words.size() >= 2) destination.push_back(words[1]);
    oxDatabase* database = OpenDatabaseFromWords(processor, destination, true, true);
    if (!database) return;
    if (database->RebuildDatabase(sourcePath.c_str())) database->AllQuery();
    ShowOpenedDatabase(database);
}

void SelectDatabaseCommand(CommandProcessor& processor) {
    if (ErrorPending()) return;
    const std::vector<std::string> words = Words(processor);
    if (words.empty()) return;
    DBRegistryEntry entry;
    ResolveDatabaseSpec(words[0].c_str(), processor.typedOptions, CommandProcessor::kMaxOptions, &entry);
    if (!FindOpenDatabaseByEntry(entry)) {
        // An endpoint opened for reading proves that the database exists.
        DBIOSpecification probe(entry);
        if (probe.OpenDatabase(false) < 0) {
            PurgeTemporaryRegistryEntries();
            return;
        }
        probe.Close();
    }
    // The registered entry when the alias or path is registered; its line
    // (with an empty password field) goes to the settings file, so that
    // the next run starts with the same default database.
    DBRegistryEntry chosen;
    oxDBRegistry& registry = oxDBRegistry::Get();
    int registered = registry.FindAlias(entry.alias.c_str());
    if (registered < 0 || !IsSameDatabaseEntry(registry.Entry(registered), entry)) registered = registry.FindEntry(entry);
    if (registered >= 0) registry.Entry(registered).CopyTo(chosen);
    else entry.CopyTo(chosen);
    if (chosen.userName.IsEmpty() && chosen.password.IsEmpty()) {
        chosen.userName.Assign(entry.userName);
        chosen.password.Assign(entry.password);
    }
    if (chosen.alias.IsEmpty()) chosen.alias.AssignFromChars(MakeAlias(chosen.path.c_str(), false, 8).c_str());
    chosen.flags &= ~kEntryTemporary;
    GetProgramSettings().SetDefaultDatabase(chosen);
    GetProgramSettings().WriteString(kSectionOptions, kKeyDefaultDatabase, FormatRegistryLine(chosen).c_str());
    PurgeTemporaryRegistryEntries();
}

void SetDatabasePasswordCommand(CommandProcessor& processor) {
    if (ErrorPending()) return;
    const std::vector<std::string> words = Words(processor);
    const bool write = processor.HasOption("W"), read = processor.HasOption("R"), none = processor.HasOption("N");
    std::string password = words.size() >= 2 ? words[1] : std::string();
    if (password.size() >= 2 && password.front() == '"' && password.back() == '"')
        password = password.substr(1, password.size() - 2);
    if (!none && (!(write || read) || password.empty())) return;
    std::string named = words.empty() ? std::string() : words[0];
    if (named.empty()) {
        if (processor.programRunning) {
            SetError(kErrorNoDatabaseSpecified);
            return;
        }
        if (!AskSpecification(0, &named)) return;
    }
    DBIOSpecification endpoint(named.c_str(), processor.typedOptions, CommandProcessor::kMaxOptions);
    if (none) endpoint.SetPasswords("", "");
    else endpoint.SetPasswords(read ? password.c_str() : nullptr, write ? password.c_str() : nullptr);
    PurgeTemporaryRegistryEntries();
}

void MaintainDatabaseCommand(CommandProcessor& processor) {
    if (ErrorPending()) return;
    const std::vector<std::string> words = Words(processor);
    std::string alias;
    if (!words.empty()) alias = ResolveDatabaseAlias(words[0].c_str(), processor.typedOptions, CommandProcessor::kMaxOptions);
    if (ErrorPending()) return;
    if (alias.empty()) {
        // In a program a maintenance command without a database does nothing;
        // interactively the database is chosen in the specification dialog.
        std::string named;
        if (!processor.programRunning && AskSpecification(0, &named))
            alias = ResolveDatabaseAlias(named.c_str(), processor.typedOptions, CommandProcessor::kMaxOptions);
        if (alias.empty() || ErrorPending()) {
            PurgeTemporaryRegistryEntries();
            return;
        }
    }
    std::string second = words.size() >= 2 ? words[1] : std::string();
    DBIOSpecification endpoint(alias.c_str(), processor.typedOptions, CommandProcessor::kMaxOptions);
    // The new name of DBRENAME is a file's base name: the quotes that keep
    // its blanks together are not part of it (DBCOPY's destination is a
    // database specification, which reads its own quotes).
    if (processor.IsKeyword("DBRENAME") && second.size() >= 2 && second.front() == '"' && second.back() == '"')
        second = second.substr(1, second.size() - 2);
    if (processor.IsKeyword("DBDELETE")) endpoint.DeleteDatabase(true);
    else if (processor.IsKeyword("DBCOPY")) endpoint.CopyDatabase(second.c_str());
    else if (processor.IsKeyword("DBRENAME")) endpoint.RenameDatabase(second.c_str());
    else endpoint.PackDatabase();
    PurgeTemporaryRegistryEntries();
}

// CLOSE of a database: the open database goes, and its window with it.
bool CloseOpenDatabase(const char* name, const vstring* options, int optionCount) {
    oxDatabase* database = FindOpenDatabase(name, options, optionCount);
    if (!database) return false;
    const DatabaseWindowAccess& windows = GetDatabaseWindowAccess();
    // A window shown on the database is asked, as closing it by hand asks;
    // when it stays, so does the database.
    if (windows.CloseDatabaseWindowAsked && windows.CloseDatabaseWindowAsked(database) != 0) return true;
    delete database;
    return true;
}

}  // namespace

void RegisterDatabaseCommands() {
    DatabaseCommandAccess access;
    access.OpenDatabaseFile = OpenDatabaseCommand;
    access.CloseOpenDatabase = CloseOpenDatabase;
    access.FetchDatabaseIntoWorkfile = FetchDatabaseIntoWorkfile;
    access.CopyFromDatabase = CopyFromDatabase;
    FillDatabaseObjectCommands(access);
    RegisterDatabaseCommandAccess(access);
    RegisterCommandHandler(kHandlerOpenDatabase, OpenDatabaseCommand);
    RegisterCommandHandler(kHandlerRebuildDatabase, RebuildDatabaseCommand);
    RegisterCommandHandler(kHandlerSelectDatabase, SelectDatabaseCommand);
    RegisterCommandHandler(kHandlerSetDatabasePassword, SetDatabasePasswordCommand);
    RegisterCommandHandler(kHandlerMaintainDatabase, MaintainDatabaseCommand);
}
