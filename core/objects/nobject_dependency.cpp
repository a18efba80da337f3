// The dependency operations of named objects and renaming with its checks.
#include <cstring>

#include "core/objects/current_page.h"
#include "core/objects/dependency_spec.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/objects/view_object.h"
#include "core/text/current_error.h"
#include "core/text/program_executor_access.h"
#include "core/text/temp_strings.h"

namespace {

// Gives null when there is no placeholder list, when the name is not in it, or when the object
// found has another type code. The type test comes before the cast, so callers may use
// expectedType and Dependents() on any non-null result.
phantomDep* PlaceholderNamed(const char* name) {
    objectList* placeholders = CurrentPlaceholderList(0);
    object* found = placeholders ? placeholders->Lookup(name) : nullptr;
    return found && found->GetTypeCode() == kTypeDependencyPlaceholder ? static_cast<phantomDep*>(found)
                                                                                       : nullptr;
}

// A link counts as series-like whatever its value type is, because its own type code is enough.
bool IsSeriesLike(const nobject* candidate) {
    int code = candidate->GetTypeCode();
    return candidate->IsSeries() || code == kTypeSeries || code == kTypeAlpha || code == kTypeLink;
}

vstring LowerTypeName(int code) {
    vstring name(TypeNameOfCode(code));
    name.ToLower();
    return name;
}

}  // namespace

dependencySpec* nobject::GetDependency() const {
    ObjectHeader* header = Header();
    return header ? header->dependency : nullptr;
}

// Ownership passes in every case: an object without a block deletes the specification at once, so
// the caller must not use the pointer afterwards unless a header exists.
void nobject::SetDependency(dependencySpec* spec) {
    ObjectHeader* header = Header();
    if (!header) {
        delete spec;
        return;
    }
    // The new pointer is in place before the old specification is deleted, so a GetDependency call
    // during that deletion never meets the dying one. Setting the same pointer again deletes
    // nothing.
    dependencySpec* old = header->dependency;
    header->dependency = spec;
    if (old != spec) delete old;
}

void nobject::DeleteDependencySpec() {
    ObjectHeader* header = Header();
    if (!header || !header->dependency) return;
    dependencySpec* spec = header->dependency;
    // The field is cleared first, so code that runs during the deletion and asks GetDependency
    // gets null, and a nested call here returns without a second delete.
    header->dependency = nullptr;
    delete spec;
}

int nobject::SourceCount() const {
    dependencySpec* spec = GetDependency();
    return spec ? spec->Sources().Count() : 0;
}

int nobject::DependentCount() const {
    dependencySpec* spec = GetDependency();
    return spec ? spec->Dependents().Count() : 0;
}

// The text goes into a temporary, so the caller never holds the header's own string, which
// SetExpressionText may delete.
vstring& nobject::GetExpressionText() const {
    vstring& text = NextTempString();
    ObjectHeader* header = Header();
    if (header && header->expressionText) text.Assign(*header->expressionText);
    else text.Clear();
    return text;
}

void nobject::SetExpressionText(const char* text) {
    ObjectHeader* header = Header();
    if (!header) return;
    // No expression is kept as a null pointer, not as an empty string; null and "" both end here.
    if (!text || !*text) {
        delete header->expressionText;
        header->expressionText = nullptr;
        return;
    }
    if (!header->expressionText) header->expressionText = new vstring;
    header->expressionText->AssignFromChars(text);
}

// With a target the base adds nothing and gives 0; without one it adds itself and gives 1, the
// number of objects added.
int nobject::ListReferencedObjects(objectList& list, object* target, int) {
    if (target) return 0;
    list.AddObject(this);
    return 1;
}

void nobject::MakeDependencySpec(const char* text, int, viewObject* page) {
    // Without a header SetDependency would delete the new specification straight away, so none is
    // made.
    if (!Header()) return;
    // An existing specification knows the dependents; it stays.
    if (GetDependency()) {
        // An empty text leaves the stored expression alone here, although SetExpressionText itself
        // would delete it.
        if (text && *text) SetExpressionText(text);
        return;
    }
    SetDependency(new dependencySpec(this, text, page ? page : GetCurrentPage()));
}

void nobject::ResetDependency() {
    if (dependencySpec* spec = GetDependency()) spec->Dispose();
}

// An object counts as depending on itself, so this holds even without a specification. Otherwise
// the answer comes from the sources.
int nobject::DependsOn(object* other) {
    if (other == this) return 1;
    dependencySpec* spec = GetDependency();
    return spec ? spec->DependsOnAnySource(other) : 0;
}

// Works from the end of the list and fetches the specification anew after each dependent, since
// SourceDeleted may change it. With 3 dependents, before is 3 and At(2) is told; if the count is
// then 2 it has let go, if it is still 3 it is removed here. Either way the list shrinks.
void nobject::InvalidateDependents() {
    for (;;) {
        dependencySpec* spec = GetDependency();
        if (!spec || spec->Dependents().Count() == 0) return;
        int before = spec->Dependents().Count();
        object* dependent = spec->Dependents().At(before - 1);
        dependencySpec* theirs = dependent->IsNamedObject() ? static_cast<nobject*>(dependent)->GetDependency() : nullptr;
        if (theirs) theirs->SourceDeleted(this);
        // A dependent that did not let go is taken off, so the loop ends.
        spec = GetDependency();
        if (spec && spec->Dependents().Count() == before) spec->RemoveDependent(static_cast<nobject*>(dependent));
    }
}

void nobject::RefreshDependency() {
    if (dependencySpec* spec = GetDependency()) spec->Relink();
    else MakeDependencySpec("", 0, GetCurrentPage());
}

// Without a current page nothing happens and the name stays. The name is cleared last, so the list
// removal above still runs for a named object, and a repeated call finds no name and skips it.
void nobject::DropDependencies() {
    if (!GetCurrentPage()) return;
    if (dependencySpec* spec = GetDependency()) {
        spec->SetViewer(nullptr);
        spec->DetachFromSources(true);
    }
    if (HasName()) {
        ForgetProgramReferences(this);
        objectList* objects = CurrentObjectList();
        // The local list is tried only when the page's object list is missing or did not hold the
        // object.
        if (!(objects && objects->RemoveObject(this))) {
            if (objectList* local = CurrentLocalList()) local->RemoveObject(this);
        }
    }
    InvalidateDependents();
    ClearName();
}

void nobject::RecalculateDependents(int observationCode, bool stamp) {
    (void)observationCode;
    if (stamp) MarkModified();
    dependencySpec* spec = GetDependency();
    if (!spec || spec->Dependents().Count() == 0) return;
    viewObject* previous = GetCurrentPage();
    // The dependents are recomputed with the specification's own page as the current one.
    if (spec->Page() && spec->Page() != previous) SetCurrentPage(spec->Page());
    {
        SavedError saved;
        ClearError();
        // Read once, after the optional MarkModified, so every dependent is recomputed against the
        // same stamp.
        ModificationStamp mine = GetModificationStamp();
        // The specification is fetched again on each pass because a recomputation may replace or
        // delete it; the loop ends when it is gone.
        for (int index = 0; (spec = GetDependency()) && index < spec->Dependents().Count(); ++index) {
            object* dependent = spec->Dependents().At(index);
            if (!dependent->IsNamedObject()) continue;
            if (dependencySpec* theirs = static_cast<nobject*>(dependent)->GetDependency()) theirs->Recompute(mine, 1);
            ClearError();
        }
    }
    // Comparing with the page at entry also undoes a page change made during a recomputation.
    if (GetCurrentPage() != previous) SetCurrentPage(previous);
}

void nobject::UpdateDependents(int observation, int notify) {
    SavedError saved;
    ClearError();
    dependencySpec* spec = GetDependency();
    for (int index = 0; spec && index < spec->Dependents().Count(); ++index) {
        object* dependent = spec->Dependents().At(index);
        if (!dependent->IsNamedObject()) continue;
        if (dependencySpec* theirs = static_cast<nobject*>(dependent)->GetDependency())
            theirs->UpdateObservation(this, observation, notify);
        ClearError();
        // The update may have changed or removed the specification, so neither the loop test nor
        // the window refresh below may use the old pointer.
        spec = GetDependency();
    }
    if (spec) spec->RefreshWindow(notify);
}

// All checks run before RenameInWorkfile, so a refused name leaves the object's name and list
// entry untouched. An error already pending also refuses.
int nobject::Rename(const char* name, int check, int state) {
    phantomDep* placeholder = PlaceholderNamed(name ? name : "");
    if (ErrorPending()) return 0;
    if (placeholder) {
        if (DependsOn(placeholder)) {
            vstring detail("for ");
            detail.AppendChars(name);
            SetErrorWithText(kErrorRenameCycle, EmptyVString(), detail);
            return 0;
        }
        int expected = placeholder->expectedType;
        // Either code may match: a link whose value type is series satisfies a placeholder that
        // expects a series, although its own type code is that of a link.
        if (GetTypeCode() != expected && GetValueTypeCode() != expected) {
            // Here the placeholder adapts to the object instead of refusing it: while a page is
            // being read, for any type, and otherwise only when its type is still unfixed and the
            // object is series-like.
            if (IsReadingPage() || (expected == kTypeUnfixedPlaceholder && IsSeriesLike(this))) {
                placeholder->expectedType = GetTypeCode();
            } else {
                vstring text("You may not name a ");
                text.Append(LowerTypeName(GetTypeCode()));
                if (GetTypeCode() == kTypeLink) {
                    int value = GetValueTypeCode();
                    text.AppendChars(value == kTypeSeries ? "(series)" : value == kTypeAlpha ? "(alpha)" : "(unknown type)");
                }
                text.AppendChar(' ');
                text.AppendChars(name);
                if (expected == kTypeUnfixedPlaceholder) {
                    text.AppendChars(" while a group contains an object named ");
                } else {
                    text.AppendChars(" while other objects depend on a ");
                    text.Append(LowerTypeName(expected));
                    text.AppendChars(" named ");
                }
                text.AppendChars(name);
                SetErrorWithText(kErrorMessageInSubject, text, EmptyVString());
                return 0;
            }
        }
    }
    int renamed = RenameInWorkfile(name, check, state);
    if (!renamed) return 0;
    int code = GetTypeCode();
    if (IsSeriesLike(this) || code == kTypeSample || code == kTypeValmap || code == kTypeGroup) {
        if (HasName()) ClearFlags();
        // Looked up again, since the pointer from before the rename may no longer be valid.
        // Objects of other types never reach this and take over no dependents.
        if ((placeholder = PlaceholderNamed(name))) HandOverDependents(placeholder, this);
    }
    return renamed;
}

// Deletes the placeholder at the end, so callers must drop their pointer to it. Its dependents
// must be named objects, as they are cast without a test.
void HandOverDependents(phantomDep* placeholder, nobject* real) {
    // The placeholder is held while its dependents move over, so it is not
    // deleted under the loop when the last one lets go.
    placeholder->held = true;
    // The loop runs over a copy, because ReplaceSource can take entries off the placeholder's own
    // list and an index into that would skip some.
    objectList waiting(placeholder->Dependents().Count(), false);
    for (int index = 0; index < placeholder->Dependents().Count(); ++index)
        waiting.AddObject(placeholder->Dependents().At(index), true);
    SavedError saved;
    for (int index = 0; index < waiting.Count(); ++index) {
        object* dependent = waiting.At(index);
        dependencySpec* theirs = static_cast<nobject*>(dependent)->GetDependency();
        if (theirs) theirs->ReplaceSource(placeholder, real);
        ClearError();
    }
    // A dependent that could not take the object over still lists the
    // placeholder; it must not keep a pointer to it.
    for (int index = 0; index < placeholder->Dependents().Count(); ++index) {
        object* dependent = placeholder->Dependents().At(index);
        if (dependencySpec* theirs = static_cast<nobject*>(dependent)->GetDependency())
            theirs->Sources().RemoveObject(placeholder);
    }
    delete placeholder;
}
