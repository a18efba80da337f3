// Aliases of subroutine parameters and the own objects of LOCAL calls, and
// how a page's program lists follow the call on top.
#include "command/program/call_scopes.h"

#include <cstring>

#include "command/program/program_executor.h"
#include "core/objects/object_names.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/program_executor_access.h"
#include "core/text/vstring.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// Takes the object out of the list and deletes it; its name goes first so
// that its destructor looks for it in no page list.
void DeleteFromList(objectList& list, object* member) {
    list.RemoveObject(member);
    if (member->IsNamedObject()) static_cast<nobject*>(member)->ClearName();
    delete member;
}

// The page whose lists name lookups read: the active page of the current
// workfile.
workfile* ActivePage() {
    workfile* current = GetCurrentWorkfile();
    return current ? current->ActivePage() : nullptr;
}

// Every alias of the running calls that stands for the old object stands
// for the new one.
void RetargetAliases(const std::vector<CallScope*>& scopes, nobject* from, nobject* to);

}  // namespace

// --- NobjectAlias ---------------------------------------------------------------------

NobjectAlias::NobjectAlias(const char* name, nobject* target) : nobject(sizeof(object*)) {
    SetNameText(name);
    SetTarget(target);
}

nobject* NobjectAlias::Target() const {
    object* target = AliasTarget(const_cast<NobjectAlias*>(this));
    return target && target->IsNamedObject() ? static_cast<nobject*>(target) : nullptr;
}

void NobjectAlias::SetTarget(nobject* target) {
    if (void* data = ClassData()) *static_cast<object**>(data) = target;
}

// --- CallScope ------------------------------------------------------------------------

namespace {

// Whether a page pointer still names an open page: the current page, the
// active page of the current workfile, or a page of an open workbook. A
// page that was closed during a call is never touched again.
bool IsLivePage(workfile* page) {
    if (!page) return false;
    workfile* current = GetCurrentWorkfile();
    if (current == page || (current && current->ActivePage() == page)) return true;
    for (int book = 0; book < OpenWorkbookCount(); ++book) {
        workbook* open = OpenWorkbookAt(book);
        for (int index = 0; open && index < open->PageCount(); ++index)
            if (open->PageAt(index) == page) return true;
    }
    return false;
}

}  // namespace

CallScope::CallScope(bool local) : aliasPage_(ActivePage()), local_(local) {}

CallScope::~CallScope() {
    Uninstall();
    SavedError keep;
    while (aliases_.Count() > 0) DeleteFromList(aliases_, aliases_.At(aliases_.Count() - 1));
    workfile* active = ActivePage();
    for (auto& [page, list] : scopes_) {
        // Objects made during the call go while their page, when it is
        // current, still knows the list they were made in, so that what
        // they depend on can let go.
        objectList* saved = nullptr;
        const bool current = page == active;
        if (current) {
            saved = active->scopeList;
            active->SetScopeList(list.get());
        }
        while (list->Count() > 0) DeleteFromList(*list, list->At(list->Count() - 1));
        if (current) active->SetScopeList(saved);
    }
}

objectList* CallScope::ScopeFor(workfile* page) {
    for (auto& [owner, list] : scopes_)
        if (owner == page) return list.get();
    auto list = std::make_unique<objectList>(20, true);
    for (const char* fixed : {"C", "RESID"})
        list->AddObject(new NobjectAlias(fixed, page->FindObject(fixed, 0, false)));
    scopes_.emplace_back(page, std::move(list));
    return scopes_.back().second.get();
}

objectList* CallScope::HolderOf(nobject* target) const {
    for (const auto& [page, list] : scopes_)
        if (list->FindObject(target)) return list.get();
    return nullptr;
}

bool CallScope::AddParameterAlias(const vstring& name, nobject* target, bool check) {
    vstring cut(name);
    if (cut.Length() > 24) cut.Truncate(24);
    cut.MakeUpperAll();
    if (check && CheckObjectName(cut.c_str(), true) != 0) return false;
    // A name given twice (a group member that is also a parameter) keeps
    // its first meaning.
    if (aliases_.FindByName(cut.c_str(), 0, false)) return true;
    return aliases_.AddObject(new NobjectAlias(cut.c_str(), target)) != 0;
}

void CallScope::Install() {
    workfile* page = ActivePage();
    if (installed_ && installed_ != page) Uninstall();
    installed_ = page;
    if (!page) return;
    // Parameters stand for objects of the page the call began on; a LOCAL
    // call has its own objects on every page it visits.
    page->SetArgumentList(page == aliasPage_ ? &aliases_ : nullptr);
    page->SetScopeList(local_ ? ScopeFor(page) : nullptr);
}

void CallScope::Follow() {
    if (ActivePage() != installed_) Install();
}

void CallScope::InstallNone() {
    if (workfile* page = ActivePage()) {
        page->SetArgumentList(nullptr);
        page->SetScopeList(nullptr);
    }
}

void CallScope::Uninstall() {
    workfile* page = installed_;
    installed_ = nullptr;
    if (!IsLivePage(page)) return;
    if (page->argumentList == &aliases_) page->argumentList = nullptr;
    for (const auto& [owner, list] : scopes_)
        if (page->scopeList == list.get()) page->scopeList = nullptr;
}

bool CallScope::RebindAlias(const char* name, nobject* replacement) {
    object** slot = aliases_.FindByName(name, 0, false);
    if (!slot) return false;
    return ReplaceObject(static_cast<NobjectAlias*>(*slot)->Target(), replacement);
}

bool CallScope::ReplaceObject(nobject* old, nobject* replacement) {
    workfile* page = ActivePage();
    if (!old || !page || old == replacement) return false;
    // The replacement takes the old object's name and its place: the list
    // of the scope that holds it, or the page's own objects.
    ProgramExecutor* executor = HeadExecutor();
    std::vector<CallScope*> scopes = executor ? executor->CallScopes() : std::vector<CallScope*>{this};
    objectList* holder = nullptr;
    for (CallScope* scope : scopes)
        if (objectList* list = scope->HolderOf(old)) holder = list;
    vstring oldName(old->GetNameChars());
    page->SetArgumentList(nullptr);
    page->SetScopeList(holder);
    objectList* list = holder ? holder : page->objects;
    if (list) list->RemoveObject(old);
    replacement->Rename(oldName.c_str(), 0, 1);
    if (ErrorPending()) {
        // The old object stays where it was; the caller still owns the
        // replacement.
        if (list) {
            SavedError keep;
            list->AddObject(old);
        }
        Install();
        return true;
    }
    RetargetAliases(scopes, old, replacement);
    Install();
    old->ClearName();
    delete old;
    return true;
}

namespace {

void RetargetAliases(const std::vector<CallScope*>& scopes, nobject* from, nobject* to) {
    for (CallScope* scope : scopes) scope->Retarget(from, to);
}

}  // namespace

void CallScope::Retarget(nobject* from, nobject* to) {
    std::vector<objectList*> lists{&aliases_};
    for (auto& [page, list] : scopes_) lists.push_back(list.get());
    for (objectList* list : lists) {
        for (int index = 0; index < list->Count(); ++index) {
            object* entry = list->At(index);
            if (entry->GetTypeCode() != kTypeAlias) continue;
            auto* alias = static_cast<NobjectAlias*>(entry);
            if (alias->Target() == from) alias->SetTarget(to);
        }
    }
}

bool CallScope::RefersTo(nobject* target) const {
    for (int index = 0; index < aliases_.Count(); ++index)
        if (static_cast<NobjectAlias*>(aliases_.At(index))->Target() == target) return true;
    return false;
}

bool ReplaceAliasedObject(nobject* old, nobject* replacement) {
    ProgramExecutor* executor = HeadExecutor();
    if (!executor || !old) return false;
    std::vector<CallScope*> scopes = executor->CallScopes();
    for (CallScope* scope : scopes)
        if (scope->RefersTo(old)) return scopes.back()->ReplaceObject(old, replacement);
    return false;
}

// --- type words -----------------------------------------------------------------------

int DeclaredTypeOfTypeWord(const char* word) {
    static const struct {
        const char* word;
        int code;
    } kWords[] = {
        {"ALPHA", kDeclarationAlpha}, {"COEF", kDeclarationCoef}, {"EQUATION", kDeclarationEquation},
        {"FACTOR", kDeclarationFactor}, {"GRAPH", kDeclarationGraph}, {"GROUP", kDeclarationGroup},
        {"LOGL", kDeclarationLogl}, {"MATRIX", kDeclarationMatrix}, {"MODEL", kDeclarationModel},
        {"POOL", kDeclarationPool}, {"ROWVECTOR", kDeclarationRowVector}, {"SAMPLE", kDeclarationSample},
        {"SCALAR", kDeclarationScalar}, {"SERIES", kDeclarationSeries}, {"SPOOL", kDeclarationSpool},
        {"SSPACE", kDeclarationSspace}, {"STRING", kDeclarationString}, {"SYM", kDeclarationSym},
        {"SYSTEM", kDeclarationSystem}, {"TABLE", kDeclarationTable}, {"TEXT", kDeclarationText},
        {"VAR", kDeclarationVar}, {"VECTOR", kDeclarationVector},
    };
    vstring upper(word ? word : "");
    upper.MakeUpperAll();
    for (const auto& row : kWords)
        if (std::strcmp(upper.c_str(), row.word) == 0) return row.code;
    return 0;
}

// --- the object model's hook ------------------------------------------------------------

void SetProgramObjectServices(ProgramExecutorAccess& access) {
    access.RebindAlias = [](const char* name, nobject* replacement) -> int {
        ProgramExecutor* executor = HeadExecutor();
        if (!executor) return 0;
        std::vector<CallScope*> scopes = executor->CallScopes();
        return !scopes.empty() && scopes.back()->RebindAlias(name, replacement) ? 1 : 0;
    };
    // An object that leaves its page or its name while calls run takes the
    // aliases that stood for it along, so none is left standing for an
    // object that is gone.
    access.ForgetObject = [](nobject* gone) {
        if (ProgramExecutor* executor = HeadExecutor())
            for (CallScope* scope : executor->CallScopes()) scope->Retarget(gone, nullptr);
    };
    // An object deleted while calls run takes the aliases that stood for it
    // along: their names then stand for nothing, and the deletion goes on.
    access.DiscardObject = [](nobject* deleted) -> int {
        if (ProgramExecutor* executor = HeadExecutor())
            for (CallScope* scope : executor->CallScopes()) scope->Retarget(deleted, nullptr);
        return 0;
    };
    // The executor keeps no copy of the line as typed: display names and
    // labels take the argument text as the command received it.
    access.TypedCommandLine = []() -> const char* { return nullptr; };
}
