// STORE, FETCH, UPDATE and COPY from a database: the options of the
// commands, the loops over their names, and the database they name (D=,
// the default database, a database-qualified name, the registry's search
// order, or individual files).
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "core/lists/object_list.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "database/database_dialog_records.h"
#include "database/database_registry.h"
#include "database/store_fetch.h"
#include "workfile/links/series_link.h"
#include "workfile/pages/workfile.h"

// The words of the argument text as typed (paths keep their case).
std::vector<std::string> TypedWords(CommandProcessor& processor) {
    std::vector<std::string> words;
    command text(processor.typedArguments);
    text.ResetCursor();
    while (!text.AtEnd()) {
        const std::string word = text.NextWord().c_str();
        // An empty word ends the loop too, so no empty name gets into the list and the callers can
        // take words.empty() to mean that nothing was typed.
        if (word.empty()) break;
        words.push_back(word);
    }
    return words;
}

// The frequency-conversion code of C=letters, or of A, S, F, L and their
// long forms among the first four options; -1 with error 806.
int GetConversionOption(CommandProcessor& processor) {
    const std::string letters = processor.GetOptionValue("C").c_str();
    if (!letters.empty()) {
        // C= outranks the single letters: once it has a value, the loop below is not reached,
        // whether the letters parse or not.
        const int code = ParseLinkConversionLetters(letters.c_str());
        if (code < 0) {
            // Cleared first so that an error left by the parser cannot stand in for this one,
            // which quotes the option whole, as in "C=" and its letters.
            ClearError();
            SetErrorWithChars(kErrorBadConversionOption, "", ("C=" + letters).c_str());
        }
        return code;
    }
    // Zero stands for no conversion option. The loop does not stop at a match, so the last word
    // wins: A followed by S gives 2.
    int code = 0;
    for (int k = 0; k < 4 && k < CommandProcessor::kMaxOptions; ++k) {
        const std::string word = processor.options[k].c_str();
        if (word == "A" || word == "AVERAGE") code = 1;
        else if (word == "S" || word == "SUM") code = 2;
        else if (word == "F" || word == "FIRST") code = 3;
        else if (word == "L" || word == "LAST") code = 4;
    }
    return code;
}

// Sets two process-wide values for as long as the scope lives. The callers keep it as a local, so
// the mode covers everything they run up to their return.
GroupModeScope::GroupModeScope(CommandProcessor& processor, bool store) {
    int mode = DefaultGroupStoreFetchMode();
    const std::string letter = processor.GetOptionValue("G").c_str();
    bool fixed = false;
    if (processor.HasOption("I")) {
        mode = 97;
        fixed = true;
    } else if (!letter.empty()) {
        // A letter of this kind of command fixes the mode; another
        // letter leaves the default, prompts and all.
        fixed = ApplyGroupModeLetter(0, letter[0], store) != 0;
        // The letter is applied twice: from 0 above, where a nonzero result shows that it belongs
        // to this kind of command, and here from the default mode, to get the mode in force.
        mode = ApplyGroupModeLetter(mode, letter[0], store);
    }
    GroupStoreFetchMode() = mode;
    GroupModeExplicit() = fixed;
}

// Puts back the defaults, not the values found at construction. Scopes therefore must not nest:
// the end of an inner one would also end the mode of the outer one.
GroupModeScope::~GroupModeScope() {
    GroupStoreFetchMode() = DefaultGroupStoreFetchMode();
    GroupModeExplicit() = false;
}

void RepaintWindows() {
    RepaintStaleObjectWindows();
}

namespace {

bool HasDirectory(const std::string& word) { return word.find_first_of("/\\") != std::string::npos; }

// The words of a dialog's names: blank-separated, a double-quoted path
// (which may hold blanks) one word with its quotes.
std::vector<std::string> SplitQuotedWords(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        if (at >= text.size()) break;
        size_t end = at;
        // A quote counts only at the start of a word. A missing closing quote takes the rest of
        // the text. The npos test matters: npos + 1 wraps to 0, which would send the scan back to
        // the start for ever.
        if (text[at] == '"') {
            end = text.find('"', at + 1);
            end = end == std::string::npos ? text.size() : end + 1;
        } else {
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        }
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// The database of the command: none with I; the D= option resolved; else
// the default database when one is set.
std::string GetDatabaseOption(CommandProcessor& processor) {
    if (processor.HasOption("I")) return std::string();
    for (int k = 0; k < CommandProcessor::kMaxOptions; ++k) {
        const std::string typed = processor.typedOptions[k].c_str();
        // Read from the typed options so that a path keeps its case. The '=' keeps a bare D out,
        // which Fetch reads as the search option, and the length test passes over "D=" with no
        // value, leaving the default to apply.
        if (typed.size() > 2 && (typed[0] == 'D' || typed[0] == 'd') && typed.find('=') != std::string::npos) {
            const std::string value = typed.substr(typed.find('=') + 1);
            return ResolveDatabaseAlias(value.c_str(), nullptr, 0);
        }
    }
    const DBRegistryEntry& fallback = GetProgramSettings().GetDefaultDatabaseEntry();
    // The marker "_DEF_DB_" stands for the default database in place of its path. An empty result
    // means no database, which leads a fetch to individual files unless the name is qualified or a
    // search is asked for.
    return fallback.path.IsEmpty() ? std::string() : std::string("_DEF_DB_");
}

// The fetch of one word into the current page.
void FetchWord(const std::string& typedWord, const std::string& database, bool search, const std::string& suffix) {
    std::string name, wordDatabase;
    // The sources are tried in a fixed order: the database named in the word, that of the command,
    // the search, and last a file. A word that is qualified but names no database still falls to
    // the command's database before any search.
    const bool qualified = SplitDatabaseQualifiedName(typedWord, &name, &wordDatabase, nullptr);
    std::string fetched = UpperAscii(name);
    // Only the name is upper-cased, the suffix goes on as given: gdp with suffix x becomes GDP(x).
    if (!suffix.empty()) fetched += "(" + suffix + ")";
    if (qualified && !wordDatabase.empty()) {
        FetchObjectsFromDatabase(fetched, wordDatabase, std::string());
    } else if (!database.empty()) {
        FetchObjectsFromDatabase(fetched, database, std::string());
    } else if (qualified || search) {
        // The default database first or last, as the registry says, around
        // the registry's search order: the first database that holds it.
        const oxDBRegistry& registry = oxDBRegistry::Get();
        const bool hasDefault = !GetProgramSettings().GetDefaultDatabaseEntry().path.IsEmpty();
        // True means that the search is over, which includes a fetch that failed for another
        // reason: that error stays pending. Only "not found" is cleared, so that the next place
        // can be tried.
        auto fromDefault = [&]() {
            FetchObjectsFromDatabase(fetched, "_DEF_DB_", std::string());
            if (ErrorCode() != kErrorNotFound) return true;
            ClearError();
            return false;
        };
        // Position 0 tries the default database before the registry's search and 1 after it. With
        // another value it is not tried here at all.
        if (hasDefault && registry.DefaultPosition() == 0 && fromDefault()) return;
        vstring alias;
        if (registry.SearchForObject(fetched.c_str(), &alias)) {
            FetchObjectsFromDatabase(fetched, alias.c_str(), std::string());
            return;
        }
        if (hasDefault && registry.DefaultPosition() == 1 && fromDefault()) return;
        SetErrorWithChars(kErrorNotFound, fetched.c_str(), "after database search");
    } else {
        // Takes the name as typed, not the upper-cased one, so that a path still matches where
        // file names are case-sensitive.
        FetchFromObjectFile(name);
    }
}

void FetchNameList(const std::vector<std::string>& words, const std::string& database, int clashAnswer, bool search,
                   const std::string& suffix, bool silentIllegal, bool link) {
    FetchContext& context = TheFetchContext();
    // Reset would wipe the conversion that Fetch has just put in the context, so it is carried
    // across.
    const int conversion = context.conversion;
    context.Reset();
    context.conversion = conversion;
    context.clashAnswer = clashAnswer;
    context.silentIllegal = silentIllegal;
    context.pasteAsLink = link;
    for (const std::string& word : words) {
        // The clash answer is read from the shared context for each word, since a fetch may change
        // it: a cancel-all given during one word drops those that follow.
        if (ErrorPending() || context.clashAnswer == kClashCancelAll) break;
        FetchWord(word, database, search, suffix);
        // Names not found are gathered word by word and reported in one go after the loop.
        context.CollectNotFound();
    }
    // The page is marked changed whatever the loop brought in, also after an early break, because
    // some words may have been fetched by then.
    if (workfile* page = ActivePageOf(GetCurrentWorkfile())) page->changed = 1;
    // The context outlives this call, so the answer and the link flag are put back before anything
    // else uses it.
    context.clashAnswer = kClashNo;
    context.pasteAsLink = false;
    context.ReportNotFound();
}

void Fetch(CommandProcessor& processor, bool update, const std::vector<std::string>& words) {
    if (CheckWorkfileAvailable(1)) return;
    GroupModeScope groupMode(processor, false);
    DatabaseSession session;
    const std::string database = GetDatabaseOption(processor);
    if (ErrorPending()) return;
    // A bare D asks for a search, while D= with a value names one database.
    bool search = processor.HasOption("D");
    bool link = processor.HasOption("LINK");
    // Illegal names pass silently only in a running program, and there only without NOTIFYILLEGAL.
    const bool silentIllegal = processor.programRunning && !processor.HasOption("NOTIFYILLEGAL");
    std::string chosenDatabase = database;
    std::vector<std::string> names = words;
    // The dialog is for typed commands only: with no names, for every update, or on "?". A G=
    // value suppresses it, so a nameless fetch with G= ends at the empty-names test below.
    if (!processor.programRunning && processor.GetOptionValue("G").IsEmpty() &&
        (names.empty() || update || processor.HasOption("?"))) {
        StoreFetchDialogRequest request;
        for (const std::string& name : names) request.names += (request.names.empty() ? "" : " ") + name;
        request.database = database;
        request.search = search;
        if (!HasDialog("DB_Fetch")) {
            SetErrorWithChars(kErrorNotAvailableYet, "The Fetch dialog", "");
            // Each return after the database has been resolved purges the temporary registry
            // entries. A new exit added below needs the call too.
            PurgeTemporaryRegistryEntries();
            return;
        }
        RunDialog("DB_Fetch", request);
        // The dialog edits the names as one blank-separated text, so the result replaces the typed
        // list, and an emptied text ends the command without a fetch.
        names = SplitQuotedWords(request.names);
        chosenDatabase = request.database;
        search = request.search;
        link = link || request.link;
        if (ErrorPending() || names.empty()) {
            PurgeTemporaryRegistryEntries();
            return;
        }
    }
    if (names.empty()) {
        PurgeTemporaryRegistryEntries();
        return;
    }
    const int conversion = GetConversionOption(processor);
    // The error is already set by GetConversionOption, so only the clean-up is left to do. Because
    // the option is read after the dialog, a bad one is reported once the dialog has closed.
    if (conversion < 0) {
        PurgeTemporaryRegistryEntries();
        return;
    }
    // An update outranks M, which has no effect on the clash answer there.
    const int clash = update ? kClashUpdate : processor.HasOption("M") ? kClashMergeAll : kClashNo;
    const std::string suffix = processor.GetOptionValue("F").c_str();
    // Must come before FetchNameList, which keeps this one field when it resets the context.
    TheFetchContext().conversion = conversion;
    // A search passes an empty database on purpose. FetchWord prefers a given database to the
    // search, so with a default set, "_DEF_DB_" would otherwise be used and the search never
    // reached.
    FetchNameList(names, search ? std::string() : chosenDatabase, clash, search, suffix, silentIllegal, link);
    RepaintWindows();
    PurgeTemporaryRegistryEntries();
}

}  // namespace

void StoreCommand(CommandProcessor& processor) {
    if (ErrorPending() || CheckWorkfileAvailable(1)) return;
    // The mask lets through just the two storage bits of the setting, whatever else it holds.
    int flags = GetProgramSettings().Option(kKeyDBStorageOptions) & (kStoreSinglePrecision | kStoreCompressed);
    // The order decides when options are combined: 2 undoes 1, and C comes last, so 2 with C
    // leaves only the compressed flag set.
    if (processor.HasOption("1")) flags = (flags | kStoreSinglePrecision) & ~kStoreCompressed;
    if (processor.HasOption("2")) flags &= ~(kStoreSinglePrecision | kStoreCompressed);
    if (processor.HasOption("C")) flags |= kStoreCompressed;
    int answer = processor.programRunning ? kClashMergeAll : kClashMerge;
    // Later tests override earlier ones, so P beats M and M beats O. Without any of them the
    // answer is merge-all in a program and plain merge outside.
    if (processor.HasOption("O") || processor.HasOption("OVERWRITE")) answer = kClashOverwriteAll;
    if (processor.HasOption("M") || processor.HasOption("MERGE")) answer = kClashMergeAll;
    if (processor.HasOption("P") || processor.HasOption("PROTECT")) answer = kClashProtect;
    const std::string database = GetDatabaseOption(processor);
    if (ErrorPending()) return;
    GroupModeScope groupMode(processor, true);
    DatabaseSession session;
    std::vector<std::string> words = TypedWords(processor);
    // A workfile as target counts as no object, since the command stores the objects in it by
    // name.
    nobject* shown = processor.target && processor.target->GetTypeCode() != kTypeWorkfile ? processor.target : nullptr;
    if (words.empty() && shown && (!shown->HasName() || std::string(shown->GetNameChars()).empty())) {
        // An untitled object of a window: the store dialog names it.
        StoreInDatabase(shown, std::string(), answer, flags);
        RepaintWindows();
        PurgeTemporaryRegistryEntries();
        return;
    }
    // Outside programs each object's target is shown in the store dialog
    // until Yes to All; a typed STORE that no one can be asked about (a
    // batch run of typed lines) stores as typed.
    int dialogAnswer = processor.programRunning || (!words.empty() && !DialogsCanAsk()) ? kClashOverwriteAll : kClashNo;
    // Added only after dialogAnswer is settled, because that test asks whether names were typed.
    // Moved above it, the shown object would count as a typed name and could skip the dialog.
    if (words.empty() && shown) words.push_back(shown->GetNameChars());
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    for (const std::string& word : words) {
        if (ErrorPending() || answer == kClashCancelAll) break;
        std::string pattern, wordDatabase, stem;
        // The word leads to one of three targets: a database given or implied by its qualifier, a
        // folder, or the database of the command. An empty wordDatabase from here on means a file.
        const bool qualified = SplitDatabaseQualifiedName(word, &pattern, &wordDatabase, &stem);
        std::string folder;
        if (qualified) {
            if (wordDatabase.empty()) wordDatabase = "_DEF_DB_";
        } else if (HasDirectory(pattern)) {
            // The separator stays with the folder, so folder + name is a whole path: /data/gdp
            // splits into /data/ and gdp.
            folder = pattern.substr(0, pattern.find_last_of("/\\") + 1);
            pattern = pattern.substr(folder.size());
            wordDatabase.clear();
        } else {
            wordDatabase = database;
        }
        objectList chosen;
        page->SelectObjects(chosen, UpperAscii(pattern).c_str(), false, false);
        if (chosen.Count() == 0) {
            // A pattern that matches nothing ends the command, but objects stored for earlier
            // words stay stored.
            SetErrorWithChars(kErrorNotDefined, UpperAscii(pattern).c_str(), "");
            break;
        }
        for (int k = 0; k < chosen.Count(); ++k) {
            if (ErrorPending() || answer == kClashCancelAll) break;
            auto* stored = static_cast<nobject*>(chosen.At(k));
            const std::string name = stored->GetNameChars();
            std::string target = wordDatabase.empty() ? folder + name : wordDatabase + "::" + name;
            // Here overwrite-all only means "do not ask". What happens to an object already in the
            // database is decided by answer, not by dialogAnswer.
            if (dialogAnswer != kClashOverwriteAll) {
                if (!HasDialog("DB_Store")) {
                    SetErrorWithChars(kErrorNotAvailableYet, "The Store dialog", "");
                    break;
                }
                StoreFetchDialogRequest request;
                request.store = true;
                request.object = stored;
                request.names = wordDatabase.empty() ? folder + name : name;
                request.database = wordDatabase;
                dialogAnswer = RunDialog("DB_Store", request);
                // OK stores this object and, not being overwrite-all, brings the dialog up again
                // for the next one.
                if (dialogAnswer == kClashOk) dialogAnswer = kClashOverwrite;
                // The break below leaves only the inner loop. Setting answer is what stops the
                // loop over the words.
                if (dialogAnswer == kClashCancelAll) answer = kClashCancelAll;
                if (ErrorPending() || dialogAnswer == kClashCancelAll) break;
                // No skips this object alone and the dialog asks about the next.
                if (dialogAnswer == kClashNo) continue;
                const std::vector<std::string> chosenNames = SplitQuotedWords(request.names);
                if (chosenNames.empty()) continue;
                std::string chosenName = chosenNames.front();
                // The quotes come off only as a pair, and the length test keeps a lone quote
                // character from being taken for both ends.
                if (chosenName.size() >= 2 && chosenName.front() == '"' && chosenName.back() == '"')
                    chosenName = chosenName.substr(1, chosenName.size() - 2);
                target = request.database.empty() ? chosenName : request.database + "::" + chosenName;
                // The choice holds for the objects that follow.
                wordDatabase = request.database;
                folder = request.database.empty() && HasDirectory(chosenName)
                             ? chosenName.substr(0, chosenName.find_last_of("/\\") + 1)
                             : std::string();
            }
            ShowStatusText(("Storing " + name).c_str());
            answer = StoreInDatabase(stored, target, answer, flags);
            ShowStatusText("");
            // An answer meant for one object must not carry over to the next, so anything but a
            // cancel or a lasting choice falls back to merge, which leaves the next clash open.
            if (answer != kClashCancelAll && answer != kClashOverwriteAll && answer != kClashMergeAll &&
                answer != kClashProtect)
                answer = kClashMerge;
        }
        chosen.SetCount(0);
    }
    RepaintWindows();
    PurgeTemporaryRegistryEntries();
}

void FetchCommand(CommandProcessor& processor) {
    if (ErrorPending()) return;
    Fetch(processor, false, TypedWords(processor));
}

void UpdateCommand(CommandProcessor& processor) {
    if (ErrorPending() || CheckWorkfileAvailable(1)) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    std::vector<std::string> words = TypedWords(processor);
    if (words.empty() && processor.target && processor.target->GetTypeCode() != kTypeWorkfile)
        words.push_back(processor.target->GetNameChars());
    // Each object and, for a group, its members, once each.
    std::vector<std::string> names;
    auto add = [&](const std::string& name) {
        // Keeps the first occurrence and the order of arrival. The comparison is exact, so names
        // differing in case would both stay.
        for (const std::string& seen : names)
            if (seen == name) return;
        names.push_back(name);
    };
    for (const std::string& word : words) {
        objectList chosen;
        page->SelectObjects(chosen, UpperAscii(word).c_str(), false, false);
        if (chosen.Count() == 0) {
            SetErrorWithChars(kErrorNotDefined, UpperAscii(word).c_str(), "");
            // Leaves before Fetch is called, so one unknown name means that nothing is updated,
            // not even the words before it.
            return;
        }
        for (int k = 0; k < chosen.Count(); ++k) {
            auto* object = static_cast<nobject*>(chosen.At(k));
            if (object->GetTypeCode() == kTypeGroup) {
                // Members go in before their group. For a group g of x and y, with x typed as
                // well, the list is x, y, g.
                const std::string members = static_cast<series_list*>(object)->GetMemberListText(false, true);
                command memberWords(vstring(members.c_str()));
                memberWords.ResetCursor();
                while (!memberWords.AtEnd()) {
                    const std::string member = memberWords.NextWord().c_str();
                    if (member.empty()) break;
                    add(member);
                }
            }
            add(object->GetNameChars());
        }
        chosen.SetCount(0);
    }
    // With true, Fetch uses the update answer for clashes and, outside a program, shows its dialog
    // with these names filled in unless G= was given.
    Fetch(processor, true, names);
}

void CopyFromDatabase(CommandProcessor& processor, const char* source, const char* destination, int clashOption) {
    if (ErrorPending() || CheckWorkfileAvailable(1)) return;
    const int conversion = GetConversionOption(processor);
    if (conversion < 0) return;
    GroupModeScope groupMode(processor, false);
    DatabaseSession session;
    FetchContext& context = TheFetchContext();
    context.Reset();
    context.conversion = conversion;
    // 1 overwrites all, 2 merges all, 3 protects, and other values leave the plain No.
    context.clashAnswer = clashOption == 1 ? kClashOverwriteAll : clashOption == 2 ? kClashMergeAll
                          : clashOption == 3 ? kClashProtect : kClashNo;
    std::string name, database;
    SplitDatabaseQualifiedName(source, &name, &database, nullptr);
    if (database.empty()) database = "_DEF_DB_";
    const std::string alias = ResolveDatabaseAlias(database.c_str(), nullptr, 0);
    // A failed resolution skips only the fetch. The steps after it still run, so the shared
    // context and the registry are tidied on this path too.
    if (!ErrorPending()) {
        std::string target = destination ? destination : "";
        // The copy lands in the current page, so a qualifier on the destination is dropped:
        // work::gdp becomes gdp.
        if (target.find("::") != std::string::npos) target = target.substr(target.find("::") + 2);
        // When the resolver gives back an empty string without an error, the name of the database
        // is used as it stands.
        FetchObjectsFromDatabase(UpperAscii(name), alias.empty() ? database : alias, UpperAscii(target));
    }
    context.CollectNotFound();
    if (workfile* page = ActivePageOf(GetCurrentWorkfile())) page->changed = 1;
    RepaintWindows();
    context.clashAnswer = kClashNo;
    context.ReportNotFound();
    PurgeTemporaryRegistryEntries();
}

void RegisterStoreFetchCommands() {
    RegisterCommandHandler(kHandlerStore, StoreCommand);
    RegisterCommandHandler(kHandlerFetch, FetchCommand);
    RegisterCommandHandler(kHandlerUpdateFromDatabase, UpdateCommand);
}
