// DELETE and RENAME of the objects of the current page, by name or by
// wildcard pattern.
#include "command/commands/object_commands.h"

#include <string>
#include <vector>

#include "command/command_processor.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/object_list.h"
#include "core/objects/object_names.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/name_patterns.h"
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

void RepaintStaleWindows() {
    if (GetObjectWindowAccess().RepaintStaleWindows) GetObjectWindowAccess().RepaintStaleWindows();
}

// The objects the word names in the page: every match of a pattern
// (protected objects included, so that they can be reported), or the one
// object of a plain name. A plain name that is not there is error 6.
std::vector<nobject*> SelectNamed(workfile* page, const vstring& word) {
    std::vector<nobject*> chosen;
    if (HasWildcards(word.c_str())) {
        objectList list(10, false);
        page->SelectObjects(list, word.c_str(), false, true);
        for (int i = 0; i < list.Count(); ++i)
            if (auto* named = dynamic_cast<nobject*>(list.At(i))) chosen.push_back(named);
        return chosen;
    }
    if (nobject* found = page->FindObject(word.c_str(), 0, true)) chosen.push_back(found);
    return chosen;
}

// Error 11 for the names that kept their place.
void ReportKept(const std::vector<std::string>& kept) {
    if (kept.empty() || ErrorPending()) return;
    std::string list;
    for (const std::string& name : kept) {
        if (!list.empty()) list += ", ";
        list += name;
    }
    SetErrorWithChars(kErrorProtected, list.c_str(), "");
}

// DELETE names: each name or pattern of the current page; the page's
// protected objects stay and are reported together at the end. In a
// program nothing asks before an object goes.
void Delete(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    const int count = processor.arguments.CountWords();
    std::vector<std::string> kept;
    if (count == 0 && processor.target) {
        vstring name(processor.target->GetNameChars());
        if (!name.IsEmpty()) {
            std::vector<nobject*> chosen = SelectNamed(page, name);
            for (nobject* object : chosen) page->RemoveObject(object->GetNameChars(), 0, true);
        }
    }
    for (int index = 0; index < count && !ErrorPending(); ++index) {
        vstring word(processor.arguments.Word(index));
        for (nobject* object : SelectNamed(page, word)) {
            if (ErrorPending()) break;
            if (object->GetDisplayFlags() & kProtectedFlag) {
                kept.push_back(object->GetNameChars());
                continue;
            }
            vstring name(object->GetNameChars());
            page->RemoveObject(name.c_str(), 0, true);
        }
    }
    ReportKept(kept);
    page->changed = 1;
    RepaintStaleWindows();
}

// RENAME old new [old new ...]: with a wildcard in either name each match
// of the old pattern gets the new pattern's mapping of its name.
void Rename(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    const int count = processor.arguments.CountWords();
    std::vector<std::string> kept;
    for (int index = 0; index + 1 < count && !ErrorPending(); index += 2) {
        vstring oldWord(processor.arguments.Word(index));
        vstring newWord(processor.arguments.Word(index + 1));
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
                continue;
            }
            page->RenameObject(oldName.c_str(), newName.c_str(), false);
        }
    }
    ReportKept(kept);
    page->changed = 1;
    RepaintStaleWindows();
}

}  // namespace

void RegisterObjectCommands() {
    RegisterCommandHandler(kHandlerDelete, Delete);
    RegisterCommandHandler(kHandlerRename, Rename);
}
