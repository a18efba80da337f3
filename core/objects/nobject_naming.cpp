// Naming objects: the checked name, renaming in the current page and
// storing a new object under a name with the replace question.
#include <cstring>

#include "core/lists/object_list.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/object_names.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/view_object.h"
#include "core/text/current_error.h"
#include "core/text/program_executor_access.h"
#include "core/text/temp_strings.h"

namespace {

constexpr int kAnswerYes = 6;

// At most 24 characters of the name.
vstring CutName(const char* name) {
    vstring cut(name ? name : "");
    if (cut.Length() > kMaxObjectNameLength) cut.Truncate(kMaxObjectNameLength);
    return cut;
}

// "Series" from "SERIES": the type name with only its first letter upper case.
vstring TitleCase(const vstring& typeName) {
    vstring text(typeName);
    text.ToLower();
    if (text.Length() > 0) {
        char* chars = text.TextPointer();
        if (chars[0] >= 'a' && chars[0] <= 'z') chars[0] = static_cast<char>(chars[0] - 'a' + 'A');
    }
    return text;
}

int AddToPage(nobject* object) {
    const CurrentPageAccess& pages = GetCurrentPageAccess();
    viewObject* page = GetCurrentPage();
    if (page && pages.AddObject) return pages.AddObject(page, object);
    if (objectList* local = CurrentLocalList()) return local->AddObject(object);
    if (objectList* list = CurrentObjectList()) return list->AddObject(object);
    return 0;
}

}  // namespace

void nobject::SetName(const char* name, int check) {
    if (check) {
        vstring cut = CutName(name);
        if (CheckObjectName(cut.c_str(), true) != 0) return;
        SetNameText(cut.c_str());
        return;
    }
    SetNameText(name);
}

int nobject::RenameInWorkfile(const char* name, int check, int state) {
    if (ErrorPending() || !name || !*name) return 0;
    // The caller's text serves as it is, as when most objects are named
    // once at their making; a copy is made when it must be cut, or when the
    // object has a name already (the text may be that name's own storage,
    // which the rename replaces).
    vstring copy;
    const char* newName = name;
    if (HasName() || (check && std::strlen(name) > static_cast<size_t>(kMaxObjectNameLength))) {
        copy = check ? CutName(name) : vstring(name);
        newName = copy.c_str();
    }
    if (check && CheckObjectName(newName, true) != 0) return 0;
    ObjectHeader* header = Header();
    if (!header) return 0;
    header->stateByte = static_cast<uint8_t>(state);

    if (!HasName()) {
        SetName(newName, 0);
        if (!AddToPage(this)) {
            ClearName();
            return 0;
        }
        return 1;
    }
    if (IsProtected()) {
        SetErrorWithChars(kErrorProtected, GetNameChars(), "");
        return 0;
    }
    vstring oldName(GetNameChars());
    objectList* local = CurrentLocalList();
    objectList* objects = CurrentObjectList();
    objectList* home = nullptr;
    if (local && local->FindByName(oldName.c_str())) home = local;
    else if (objects && objects->FindObject(this)) home = objects;
    if (home) {
        ForgetProgramReferences(this);
        home->RemoveObject(this);
        InvalidateDependents();
    }

    int renamed = 0;
    if (home == nullptr || home == local) {
        SetName(newName, 0);
        objectList* target = home ? home : (local ? local : objects);
        renamed = target ? target->AddObject(this) : 1;
    } else {
        SetName(newName, 0);
        renamed = home->AddObject(this) && !ErrorPending();
    }
    if (renamed && !ErrorPending()) return 1;

    if (!home) {
        ClearName();
        return 0;
    }
    // Put the old name and list entry back, keeping the error that made the
    // rename fail.
    SavedError saved;
    home->RemoveObject(this);
    SetName(oldName.c_str(), 0);
    home->AddObject(this);
    return 0;
}

nobject* nobject::StoreCopyUnderName(nobject* copy, const vstring& nameCommand) {
    if (copy && !ErrorPending() && !nameCommand.IsEmpty()) {
        vstring name(nameCommand);
        name.MakeUpperAll();
        copy->StoreUnderName(name.c_str(), IsProgramRunning(), true, nullptr);
    }
    if (ErrorPending()) {
        delete copy;
        return nullptr;
    }
    return copy;
}

nobject* nobject::StoreUnderName(const char* name, bool programRunning, bool ask, nobject* replacementTarget) {
    vstring cut = CutName(name);
    objectList* objects = CurrentObjectList();
    objectList* local = CurrentLocalList();
    object* found = nullptr;
    if (local) found = local->Lookup(cut.c_str());
    if (!found && objects) found = objects->Lookup(cut.c_str());
    if (!found) {
        Rename(cut.c_str(), 1, 1);
        return this;
    }
    if (found == this) return this;
    if (found == replacementTarget) {
        SetErrorWithChars(kErrorExists, cut.c_str(), "");
        return this;
    }
    nobject* existing = found->IsNamedObject() ? static_cast<nobject*>(found) : nullptr;
    bool differentType = found->GetTypeCode() != GetTypeCode();
    if (differentType && (programRunning || (existing && existing->DependsOnOthers()))) {
        SetErrorWithChars(kErrorDifferentType, cut.c_str(), "");
        return this;
    }
    if (std::strcmp(cut.c_str(), "C") == 0 || std::strcmp(cut.c_str(), "RESID") == 0) {
        vstring subject(cut);
        subject.AppendChars(" already exists and");
        SetErrorWithText(kErrorProtected, subject, EmptyVString());
        return this;
    }
    if (ask && !programRunning) {
        vstring question = TitleCase(found->IsNamedObject() ? existing->GetTypeName() : vstring("OBJECT"));
        question.AppendChar(' ');
        question.Append(cut);
        question.AppendChars(" already exists.\r\n\r\nReplace it in the workfile");
        if (differentType) {
            question.AppendChars(" with the ");
            question.Append(TitleCase(GetTypeName()));
            question.AppendChar(' ');
            question.Append(cut);
        }
        question.AppendChar('?');
        int answer = AskWindowQuestion("MSG_QUESTION_YN", question.c_str(), kAnswerYes);
        if (answer != kAnswerYes) {
            SetError(kErrorSilent);
            return this;
        }
    }
    if (existing) existing->CloseWindow();
    if (programRunning) {
        const ProgramExecutorAccess& program = GetProgramExecutorAccess();
        const CurrentPageAccess& pages = GetCurrentPageAccess();
        objectList* aliases = GetCurrentPage() && pages.AliasList ? pages.AliasList(GetCurrentPage()) : nullptr;
        if (aliases && aliases->FindByName(cut.c_str()) && program.RebindAlias &&
            program.RebindAlias(cut.c_str(), this))
            return this;
    }
    delete found;  // leaves the page's lists as it goes
    Rename(cut.c_str(), 0, 1);
    return this;
}

nobject* FinishNewObject(nobject* object, const char* name, bool showErrors, bool dropUnnamed, const char* remark,
                         nobject* replacementTarget, bool openWindow) {
    if (!object) return nullptr;
    if (remark && *remark && !ErrorPending()) {
        object->AddRemark(remark);
        if (ErrorPending() && showErrors) ShowError();
    }
    bool stored = false;
    bool programRunning = IsProgramRunning();
    if (name && *name) {
        if (ErrorPending()) {
            delete object;
            return nullptr;
        }
        object->StoreUnderName(name, programRunning, true, replacementTarget);
        if (ErrorPending() && showErrors) ShowError();
        stored = !ErrorPending();
    }
    if (ErrorPending()) {
        delete object;
        return nullptr;
    }
    if (programRunning) {
        if (stored || object->HasName()) return object;
        if (dropUnnamed) {
            delete object;
            return nullptr;
        }
    }
    if (openWindow) {
        // An untitled object lives in the window that shows it, which
        // disposes of it when it closes; a named one belongs to its page.
        const ObjectWindowAccess& windows = GetObjectWindowAccess();
        if (!object->HasName() && windows.ShowObjectWindow) {
            // One that no window took (the user kept the untitled window it
            // would replace) has no owner left.
            if (!windows.ShowObjectWindow(object, nullptr, 1) && !object->GetWindow()) {
                delete object;
                return nullptr;
            }
        } else {
            object->ShowWindow(nullptr, 1);
        }
    }
    return object;
}
