// The database forms of COPY, DELETE and RENAME: the page's objects
// stored into a database, records copied between databases, and records
// deleted or given new names, each with its questions and wildcard
// patterns.
#include <memory>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "command/commands/database_command_access.h"
#include "core/files/file_prompt_access.h"
#include "core/lists/object_list.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/object_names.h"
#include "core/objects/program_objects_access.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/name_patterns.h"
#include "core/text/text_case.h"
#include "database/database_commands.h"
#include "database/database_registry.h"
#include "database/db_io_specification.h"
#include "database/ox_database.h"
#include "database/store_fetch.h"
#include "workfile/pages/workfile.h"

namespace {

bool HasWildcards(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

std::string Unquoted(std::string text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return text;
}

// The preset answer of a COPY mode for the stores of one command: 160
// overwrite all, 161 merge all, 164 never overwrite, 6 ask (yes in a
// program).
int PresetStoreAnswer(int clashOption) {
    return clashOption == 1 ? kClashOverwriteAll : clashOption == 2 ? kClashMergeAll
           : clashOption == 3 ? kClashProtect : kClashOverwrite;
}

// Clears the error of one object when NOERR was given; a user break stays.
void ClearSingleError(bool noErrors) {
    if (noErrors && ErrorPending() && ErrorCode() != kErrorUserBreak) ClearError();
}

// The names of the blank-separated list MatchObjectNames gives.
std::vector<std::string> SplitNames(const vstring& names) {
    std::vector<std::string> words;
    std::string word;
    for (const char* p = names.c_str(); *p; ++p) {
        if (*p == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += *p;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// The base name of a database as the questions show it: without folder and
// extension, upper case.
std::string DatabaseBaseName(const char* path) {
    std::string base = path ? path : "";
    if (const size_t slash = base.find_last_of("/\\"); slash != std::string::npos) base.erase(0, slash + 1);
    if (const size_t dot = base.find_last_of('.'); dot != std::string::npos && dot > 0) base.resize(dot);
    return UpperAscii(base);
}

// The open databases on the same file list their records again.
void RequeryOpenCopies(const DBIOSpecification& changed) {
    for (oxDatabase* open : OpenDatabases())
        if (open->IsSameDatabase(changed)) open->Requery();
}

// The destination name of a record or object under a pattern pair: the
// pattern itself, or with wildcards the mapping of the name. False with
// error 828 for a pair that does not fit.
bool MappedName(const std::string& name, const std::string& sourcePattern, const std::string& destinationPattern,
                std::string* mapped) {
    if (destinationPattern.empty()) {
        *mapped = name;
        return true;
    }
    if (!HasWildcards(sourcePattern) && !HasWildcards(destinationPattern)) {
        *mapped = destinationPattern;
        return true;
    }
    vstring result;
    if (!MatchNamePattern(name.c_str(), result, sourcePattern.c_str(), destinationPattern.c_str())) {
        if (!ErrorPending()) SetError(kErrorBadPattern);
        return false;
    }
    *mapped = UpperAscii(result.c_str());
    return true;
}

// COPY of the current page's objects into a database: each one stored as
// STORE stores it, with the mode's answer carried from object to object.
void CopyToDatabase(CommandProcessor& processor, const char* sourcePattern, const char* destination, int clashOption,
                    bool noErrors) {
    if (ErrorPending()) return;
    std::string target = destination ? destination : "";
    // "::name" and "::" are the default database.
    if (target.rfind("::", 0) == 0) target = "_DEF_DB_" + target;
    const size_t split = target.find("::");
    const std::string databasePart = split == std::string::npos ? std::string("_DEF_DB_") : Unquoted(target.substr(0, split));
    const std::string destinationName = split == std::string::npos ? target : target.substr(split + 2);
    const std::string pattern = UpperAscii(sourcePattern ? sourcePattern : "");
    const bool patterns = HasWildcards(pattern) || HasWildcards(destinationName) || destinationName.empty();
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) return;
    GroupModeScope groupMode(processor, true);
    // COPY's G=B stores a group with its series as objects of their own,
    // as STORE's G=S does (G=D, the series alone, is the same letter).
    const std::string letter = processor.GetOptionValue("G").c_str();
    if (!processor.HasOption("I") && !letter.empty() && (letter[0] == 'B' || letter[0] == 'b')) {
        GroupStoreFetchMode() = ApplyGroupModeLetter(DefaultGroupStoreFetchMode(), 'S', true);
        GroupModeExplicit() = true;
    }
    DatabaseSession session;
    int flags = GetProgramSettings().Option(kKeyDBStorageOptions) & (kStoreSinglePrecision | kStoreCompressed);
    const int preset = PresetStoreAnswer(clashOption);
    std::string database = databasePart;
    if (patterns) {
        // A registry alias names its database once for every object.
        const std::string alias = ResolveDatabaseAlias(databasePart.c_str(), nullptr, 0);
        if (ErrorPending()) return;
        if (!alias.empty()) database = alias;
    }
    objectList chosen;
    page->SelectObjects(chosen, pattern.c_str(), false, false);
    int answer = preset;
    for (int k = 0; k < chosen.Count(); ++k) {
        if (PumpMessages() == kErrorUserBreak || (ErrorPending() && ErrorCode() == kErrorUserBreak)) break;
        if (ErrorPending()) break;
        auto* stored = static_cast<nobject*>(chosen.At(k));
        const std::string name = stored->GetNameChars();
        if (CheckObjectName(name.c_str(), false) != 0) {
            // The page's hidden objects are never stored.
            ClearError();
            continue;
        }
        std::string storedName;
        if (!MappedName(name, pattern, UpperAscii(destinationName), &storedName)) break;
        const std::string path = patterns ? database + "::" + storedName : target;
        ShowStatusText(("Storing " + name).c_str());
        const int returned = StoreInDatabase(stored, path, answer, flags);
        ShowStatusText("");
        answer = returned == kClashCancelAll || returned == kClashOverwriteAll || returned == kClashMergeAll ||
                         returned == kClashProtect
                     ? returned
                     : kClashOverwrite;
        if (answer == kClashCancelAll) break;
        ClearSingleError(noErrors);
    }
    RepaintWindows();
    PurgeTemporaryRegistryEntries();
}

// The names of a database that a source name stands for: its matches when
// it is a pattern or a plain name (error 182 with the source as subject
// when none matches); a name with a frequency suffix stands for itself.
std::vector<std::string> SourceNames(DBIOSpecification& source, const std::string& name, const std::string& subject) {
    if (name.find('(') != std::string::npos) return {name};
    std::vector<std::string> names = SplitNames(source.MatchObjectNames(name.c_str()));
    if (!ErrorPending() && names.empty()) SetErrorWithChars(kErrorNotFound, subject.c_str(), "");
    for (std::string& each : names) each = UpperAscii(each);
    return names;
}

// Splits db::name; the database part unquoted, "_DEF_DB_" when empty.
void SplitQualified(const char* text, std::string* database, std::string* name) {
    std::string whole = text ? text : "";
    const size_t split = whole.find("::");
    *database = split == std::string::npos ? std::string() : Unquoted(whole.substr(0, split));
    if (database->empty()) *database = "_DEF_DB_";
    *name = UpperAscii(split == std::string::npos ? whole : whole.substr(split + 2));
}

// COPY between databases: each record of the source pattern copied to its
// name in the destination, asking before one is replaced. A record copy
// cannot merge, so MERGE overwrites.
void CopyBetweenDatabases(CommandProcessor& processor, const char* source, const char* destination, int clashOption,
                          bool noErrors) {
    if (ErrorPending()) return;
    std::string sourceDatabase, sourceName, destinationDatabase, destinationName;
    SplitQualified(source, &sourceDatabase, &sourceName);
    SplitQualified(destination, &destinationDatabase, &destinationName);
    DatabaseSession session;
    DBIOSpecification from(sourceDatabase.c_str(), processor.typedOptions, CommandProcessor::kMaxOptions);
    DBIOSpecification to(destinationDatabase.c_str(), processor.typedOptions, CommandProcessor::kMaxOptions);
    int answer = clashOption == 1 || clashOption == 2 ? kAnswerYesToAll : clashOption == 3 ? kAnswerKeepExisting : kAnswerYes;
    const std::vector<std::string> names = SourceNames(from, sourceName, std::string(source ? source : ""));
    oxDatabase* shown = FindOpenDatabaseByEntry(to.Entry());
    for (const std::string& name : names) {
        if (ErrorPending()) break;
        if (PumpMessages() == kErrorUserBreak) break;
        std::string copyName;
        if (!MappedName(name, sourceName, destinationName, &copyName)) break;
        to.CopyObjectAsk(&from, name.c_str(), copyName.c_str(), &answer, shown);
        ClearSingleError(noErrors);
    }
    from.Close();
    to.Close();
    if (!ErrorPending()) RequeryOpenCopies(to);
    PurgeTemporaryRegistryEntries();
    ShowStatusText("");
    RepaintWindows();
}

// DELETE of records: each name asked about (outside programs and after
// Yes to All nothing asks); Cancel ends the command with 999.
void DeleteFromDatabase(CommandProcessor& processor, const char* databaseName, const char* name, int* answer) {
    if (ErrorPending()) return;
    DatabaseSession session;
    DBIOSpecification database(Unquoted(databaseName ? databaseName : "").c_str(), processor.typedOptions,
                               CommandProcessor::kMaxOptions);
    const std::string wanted = UpperAscii(name ? name : "");
    std::vector<std::string> names;
    if (HasWildcards(wanted)) names = SplitNames(database.MatchObjectNames(wanted.c_str()));
    else names.push_back(wanted);
    for (std::string& each : names) each = UpperAscii(each);
    const std::string base = DatabaseBaseName(database.GetPath());
    bool changed = false;
    for (const std::string& record : names) {
        if (ErrorPending()) break;
        if (PumpMessages() == kErrorUserBreak) break;
        if (!IsProgramRunning() && *answer != kAnswerYesToAll) {
            const std::string question = "Delete " + record + " from " + base + "?";
            *answer = ShowPromptDialog("MSG_QUESTION_YANC", question.c_str(), 0, kAnswerYes);
        }
        if (*answer == kAnswerCancel) {
            SetError(kErrorSilent);
            break;
        }
        if (*answer != kAnswerYes && *answer != kAnswerYesToAll) continue;
        if (database.DeleteObjects(record.c_str())) changed = true;
    }
    database.Close();
    if (changed && !ErrorPending()) RequeryOpenCopies(database);
    PurgeTemporaryRegistryEntries();
    RepaintWindows();
}

// RENAME of records: a pattern renames every match by the pattern pair.
void RenameInDatabase(CommandProcessor& processor, const char* databaseName, const char* oldName, const char* newName) {
    if (ErrorPending()) return;
    std::string newText = newName ? newName : "";
    // A database written before the new name is the old name's own.
    if (const size_t split = newText.find("::"); split != std::string::npos) newText.erase(0, split + 2);
    newText = UpperAscii(newText);
    if (newText.empty()) return;
    DatabaseSession session;
    DBIOSpecification database(Unquoted(databaseName ? databaseName : "").c_str(), processor.typedOptions,
                               CommandProcessor::kMaxOptions);
    const std::string wanted = UpperAscii(oldName ? oldName : "");
    std::vector<std::string> names;
    if (HasWildcards(wanted)) names = SplitNames(database.MatchObjectNames(wanted.c_str()));
    else names.push_back(wanted);
    bool changed = false;
    for (const std::string& record : names) {
        if (ErrorPending()) break;
        if (PumpMessages() == kErrorUserBreak) break;
        std::string renamed;
        if (!MappedName(UpperAscii(record), wanted, newText, &renamed)) break;
        if (database.RenameObject(record.c_str(), renamed.c_str())) changed = true;
    }
    database.Close();
    if (changed && !ErrorPending()) RequeryOpenCopies(database);
    PurgeTemporaryRegistryEntries();
    RepaintWindows();
}

}  // namespace

void FillDatabaseObjectCommands(DatabaseCommandAccess& access) {
    access.CopyToDatabase = CopyToDatabase;
    access.CopyBetweenDatabases = CopyBetweenDatabases;
    access.DeleteFromDatabase = DeleteFromDatabase;
    access.RenameInDatabase = RenameInDatabase;
}
