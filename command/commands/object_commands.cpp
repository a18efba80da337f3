// DELETE and RENAME of the objects of workfile pages and of the records
// of databases, by name or by wildcard pattern.
#include "command/commands/object_commands.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "command/commands/database_command_access.h"
#include "command/commands/object_location.h"
#include "core/lists/object_list.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/object_names.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/name_patterns.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// The display flag of the page's protected objects (C, RESID, the
// identifiers of a structure).
constexpr int kProtectedFlag = 0x1;

bool HasWildcards(const char* text) {
    for (; *text; ++text)
        if (*text == '*' || *text == '?') return true;
    return false;
}

// The objects the word names in the page: every match of a pattern
// (protected objects included, so that they can be reported), or the one
// object of a plain name. A plain name that is not there is error 6.
std::vector<nobject*> SelectNamed(workfile* page, const vstring& word) {
    std::vector<nobject*> chosen;
    if (HasWildcards(word.c_str())) {
        objectList list(10, false);
        page->SelectObjects(list, word.c_str(), false, true);
        // The page's hidden objects (names no user can write) never match.
        for (int i = 0; i < list.Count(); ++i)
            if (auto* named = dynamic_cast<nobject*>(list.At(i)))
                if (CheckObjectName(named->GetNameChars(), false) == 0) chosen.push_back(named);
        return chosen;
    }
    if (nobject* found = page->FindObject(word.c_str(), 0, true)) chosen.push_back(found);
    return chosen;
}

// Error 11 for the names that kept their place; when every one of them is
// kept only because other objects use it, the message says so.
void ReportKept(const std::vector<std::string>& kept, bool allInUse) {
    if (kept.empty() || ErrorPending()) return;
    std::string list;
    for (const std::string& name : kept) {
        if (!list.empty()) list += ", ";
        list += name;
    }
    if (allInUse) list += std::string(kept.size() > 1 ? " are" : " is") + " in use by another object and";
    SetErrorWithChars(kErrorProtected, list.c_str(), "");
}

// The display flag of objects kept because others use them.
constexpr int kInUseFlag = 0x40;
constexpr int kAnswerYes = 6;
constexpr int kAnswerCancel = 2;
constexpr int kAnswerYesToAll = 160;

// Asks before an object goes, unless a program runs or Yes to All was
// given; the answer (6 when nothing asks).
int ConfirmDelete(nobject* object, int answer) {
    if (IsProgramRunning() || answer == kAnswerYesToAll) return answer;
    std::string text;
    if (object->ReferenceCount() > (object->GetWindow() ? 1 : 0))
        text = std::string(object->GetNameChars()) + " is in use by one or more objects.\r\n\r\n";
    text += "Delete ";
    text += object->HasName() ? object->GetNameChars() : "untitled object";
    text += " from workfile?";
    return AskWindowQuestion("MSG_QUESTION_YANC", text.c_str(), answer);
}

// The value of an option as typed (a database path keeps its case), empty
// when the option is not given.
std::string TypedOptionValue(CommandProcessor& processor, const char* key) {
    if (processor.GetOptionValue(key).IsEmpty()) return std::string();
    const size_t keyLength = std::strlen(key);
    for (int k = 0; k < CommandProcessor::kMaxOptions; ++k) {
        const std::string typed = processor.typedOptions[k].c_str();
        const size_t equals = typed.find('=');
        if (equals == std::string::npos) continue;
        std::string name = typed.substr(0, equals);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (name.size() == keyLength && strncasecmp(name.c_str(), key, keyLength) == 0) {
            std::string value = typed.substr(equals + 1);
            while (!value.empty() && value.front() == ' ') value.erase(0, 1);
            return value;
        }
    }
    return processor.GetOptionValue(key).c_str();
}

// The words of the argument text as typed.
std::vector<std::string> TypedWords(CommandProcessor& processor) {
    std::vector<std::string> words;
    command typed(processor.typedArguments);
    typed.SetCursor(0);
    for (vstring word(typed.NextWord()); !word.IsEmpty(); word = typed.NextWord()) words.push_back(word.c_str());
    if (ErrorPending()) ClearError();
    return words;
}

// DELETE and RENAME of a database's records go through the database
// library; false when it is not there (the error set).
bool DeleteRecords(CommandProcessor& processor, const char* database, const char* name, int* answer) {
    const DatabaseCommandAccess& databases = GetDatabaseCommandAccess();
    if (!databases.DeleteFromDatabase) {
        SetErrorWithChars(kErrorNotAvailableYet, "DELETE", "(databases)");
        return false;
    }
    databases.DeleteFromDatabase(processor, database, name, answer);
    return !ErrorPending();
}

void RenameRecords(CommandProcessor& processor, const char* database, const char* oldName, const char* newName) {
    const DatabaseCommandAccess& databases = GetDatabaseCommandAccess();
    if (!databases.RenameInDatabase) {
        SetErrorWithChars(kErrorNotAvailableYet, "RENAME", "(databases)");
        return;
    }
    databases.RenameInDatabase(processor, database, oldName, newName);
}

// DELETE names: each name, pattern or page\name of a page, or db::name
// (a plain name with D=db) of a database; the page's protected objects
// stay and are reported together at the end. FORCE first takes
// away the protection an object carries itself (never that of the page's
// own objects, C and RESID among them). In a program nothing
// asks before an object goes; interactively each object is confirmed,
// Yes to All ending the questions and Cancel the command.
void Delete(CommandProcessor& processor) {
    const std::string databaseOption = TypedOptionValue(processor, "D");
    const bool force = processor.HasOption("FORCE");
    command arguments(processor.arguments);
    arguments.SetCursor(0);
    std::vector<vstring> words;
    for (vstring word(arguments.NextWord()); !word.IsEmpty(); word = arguments.NextWord()) words.push_back(word);
    if (ErrorPending()) return;
    const std::vector<std::string> typedWords = TypedWords(processor);
    if (words.empty() && processor.target && processor.target->HasName())
        words.push_back(vstring(processor.target->GetNameChars()));
    std::vector<std::string> kept;
    bool allInUse = true;
    int answer = kAnswerYes;
    CurrentLocationScope restore;
    for (size_t index = 0; index < words.size(); ++index) {
        const vstring& word = words[index];
        if (ErrorPending()) break;
        if (PumpMessages() == kErrorUserBreak) break;
        const char* typedWord = index < typedWords.size() ? typedWords[index].c_str() : word.c_str();
        // A plain name with D= is a record of that database.
        if (!databaseOption.empty() && !std::strpbrk(word.c_str(), "\\:")) {
            if (!DeleteRecords(processor, databaseOption.c_str(), word.c_str(), &answer)) break;
            continue;
        }
        // Only a database's records go without a workfile.
        if (!std::strstr(word.c_str(), "::") && CheckWorkfileAvailable(1)) break;
        ObjectLocation location;
        if (!ParseObjectLocation(word, vstring(""), "DELETE", &location, typedWord)) break;
        if (location.isDatabase) {
            if (!DeleteRecords(processor, location.databaseName.c_str(), location.name.c_str(), &answer)) break;
            continue;
        }
        MakeLocationCurrent(location.book, location.page);
        workfile* page = location.page;
        for (nobject* object : SelectNamed(page, location.name)) {
            if (ErrorPending()) break;
            if (force) object->SetFlagByte(kDisplayFlagByte, 0);
            if (object->GetDisplayFlags() & kProtectedFlag) {
                kept.push_back(object->GetNameChars());
                if (!(object->GetDisplayFlags() & kInUseFlag)) allInUse = false;
                continue;
            }
            answer = ConfirmDelete(object, answer);
            if (answer == kAnswerCancel) {
                SetError(kErrorSilent);
                break;
            }
            if (answer != kAnswerYes && answer != kAnswerYesToAll) continue;
            vstring name(object->GetNameChars());
            page->RemoveObject(name.c_str(), 0, true);
        }
        page->changed = 1;
    }
    ReportKept(kept, allInUse);
    RepaintStaleObjectWindows();
}

// RENAME old new [old new ...]: with a wildcard in either name each match
// of the old pattern gets the new pattern's mapping of its name; the old
// name may name its page (page\name) or its database (db::name, or a
// plain name with D=db).
void Rename(CommandProcessor& processor) {
    const std::string databaseOption = TypedOptionValue(processor, "D");
    const std::vector<std::string> typedWords = TypedWords(processor);
    const int count = processor.arguments.CountWords();
    std::vector<std::string> kept;
    bool allInUse = true;
    CurrentLocationScope restore;
    for (int index = 0; index + 1 < count && !ErrorPending(); index += 2) {
        const vstring word(processor.arguments.Word(index));
        const std::string typedOld = static_cast<size_t>(index) < typedWords.size() ? typedWords[index] : word.c_str();
        const std::string typedNew = static_cast<size_t>(index + 1) < typedWords.size()
                                         ? typedWords[index + 1]
                                         : std::string(processor.arguments.Word(index + 1).c_str());
        if (!databaseOption.empty() && !std::strpbrk(word.c_str(), "\\:")) {
            RenameRecords(processor, databaseOption.c_str(), word.c_str(), typedNew.c_str());
            continue;
        }
        if (!std::strstr(word.c_str(), "::") && CheckWorkfileAvailable(1)) break;
        ObjectLocation location;
        if (!ParseObjectLocation(word, vstring(""), "RENAME", &location, typedOld.c_str())) break;
        if (location.isDatabase) {
            RenameRecords(processor, location.databaseName.c_str(), location.name.c_str(), typedNew.c_str());
            continue;
        }
        MakeLocationCurrent(location.book, location.page);
        workfile* page = location.page;
        const vstring& oldWord = location.name;
        // A page written before the new name is the old name's own page.
        std::string newText(processor.arguments.Word(index + 1).c_str());
        if (newText.find('\\') != std::string::npos) newText.erase(0, newText.find_last_of('\\') + 1);
        vstring newWord(newText.c_str());
        const bool pattern = HasWildcards(oldWord.c_str()) || HasWildcards(newWord.c_str());
        std::vector<nobject*> chosen = SelectNamed(page, oldWord);
        for (nobject* object : chosen) {
            if (ErrorPending()) break;
            vstring oldName(object->GetNameChars());
            vstring newName(newWord);
            if (pattern && !MatchNamePattern(oldName.c_str(), newName, oldWord.c_str(), newWord.c_str())) continue;
            if (CheckObjectName(newName.c_str(), true) != 0) break;
            if (object->GetDisplayFlags() & 0x2) {
                kept.push_back(oldName.c_str());
                if (!(object->GetDisplayFlags() & kInUseFlag)) allInUse = false;
                continue;
            }
            page->RenameObject(oldName.c_str(), newName.c_str(), false);
        }
        page->changed = 1;
    }
    ReportKept(kept, allInUse);
    RepaintStaleObjectWindows();
}

}  // namespace

void RegisterObjectCommands() {
    RegisterCommandHandler(kHandlerDelete, Delete);
    RegisterCommandHandler(kHandlerRename, Rename);
}
