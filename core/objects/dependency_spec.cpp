// Sources, dependents, placeholders and formula recomputation.
#include "core/objects/dependency_spec.h"

#include <cstring>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/type_codes.h"
#include "core/objects/view_object.h"
#include "core/text/current_error.h"
#include "core/text/expression_engine_access.h"

namespace {

// Keeps the links between objects computed from one another and recomputes values along them.
// Links are two-sided: a spec lists its sources, and each named source's spec, or the placeholder
// standing for a missing name, lists the owner as a dependent, so both ends must change together.
// SetFormula compiles a text, Relink turns its references into sources, and Recompute evaluates
// the owner and then walks on to its dependents. Failures travel through the shared error state,
// which has to be clear before a formula is set or recomputed.
phantomDep* AsPlaceholder(object* candidate) {
    return candidate && candidate->GetTypeCode() == kTypeDependencyPlaceholder
               ? static_cast<phantomDep*>(candidate)
               : nullptr;
}

void DropPlaceholderIfIdle(phantomDep* placeholder) {
    // The placeholder's destructor takes it out of the page's list, so deleting it is enough. One
    // marked held stays even without dependents. The caller must not use the pointer afterwards.
    if (placeholder && !placeholder->held && placeholder->Dependents().Count() == 0) delete placeholder;
}

bool IsGroup(nobject* candidate) { return candidate && candidate->GetTypeCode() == kTypeGroup; }

// The current page made current for a computation and put back after it.
class PageScope {
public:
    explicit PageScope(viewObject* page) : previous_(GetCurrentPage()) {
        // A null page means the computation runs on whatever page is current.
        if (page && page != previous_) SetCurrentPage(page);
    }
    ~PageScope() {
        // Compares with the page current now, not the one set at the start, so a switch made
        // during the computation is undone as well.
        if (GetCurrentPage() != previous_) SetCurrentPage(previous_);
    }

private:
    viewObject* previous_;
};

object* PlaceholderNamed(const char* name, int expectedType, nobject* dependent) {
    objectList* placeholders = CurrentPlaceholderList(1);
    if (!placeholders) return nullptr;
    phantomDep* placeholder = AsPlaceholder(placeholders->Lookup(name));
    // The constructor enters the new placeholder in the page's list, so it is not added here. A
    // placeholder found by name keeps the type it already expects.
    if (!placeholder) placeholder = new phantomDep(name, expectedType);
    placeholder->Dependents().AddObject(dependent);
    return placeholder;
}

}  // namespace

// --- dependencySpec -----------------------------------------------------------------------

dependencySpec::dependencySpec(nobject* owner, const char* expressionText, viewObject* page)
    : owner_(owner), page_(page) {
    // Null or empty text leaves the owner's own expression as it was.
    if (expressionText && *expressionText && owner_) owner_->SetExpressionText(expressionText);
}

dependencySpec::~dependencySpec() {
    if (GetCurrentPage()) {
        enabled = 1;
        DetachFromSources(true);
    }
}

int dependencySpec::Relink() {
    DetachFromSources(true);
    return 1;
}

void dependencySpec::DetachFromSources(bool deleteIdle) {
    if (!GetCurrentPage() && !page_) return;
    // Runs backwards because each step removes an entry. The entry goes before the other end is
    // told, since that may delete the placeholder and would leave a dangling pointer in the list.
    for (int index = sources_.Count() - 1; index >= 0; --index) {
        object* source = sources_.At(index);
        sources_.RemoveAt(index);
        if (phantomDep* placeholder = AsPlaceholder(source)) {
            placeholder->Dependents().RemoveObject(owner_);
            DropPlaceholderIfIdle(placeholder);
            continue;
        }
        if (!source->IsNamedObject()) continue;
        nobject* named = static_cast<nobject*>(source);
        dependencySpec* spec = named->GetDependency();
        if (!spec) continue;
        spec->RemoveDependent(owner_);
        // A source's spec may exist only to list its dependents; once the last one has gone it
        // serves nothing. With deleteIdle false it is kept for a relink that may need it again.
        if (deleteIdle && spec->IsIdle()) named->DeleteDependencySpec();
    }
}

void dependencySpec::Dispose() {
    viewer_ = nullptr;
    DetachFromSources(true);
    defined = lastError = compileError = 0;
    // While others still depend on the owner, the spec stays, without sources, to keep their
    // links. This call comes last because it may destroy the spec itself; no member may be touched
    // after it.
    if (dependents_.Count() == 0 && owner_ && owner_->GetDependency() == this) owner_->DeleteDependencySpec();
}

int dependencySpec::IsIdle() const { return sources_.Count() == 0 && dependents_.Count() == 0 && enabled; }

void dependencySpec::AddSource(object* source) {
    // A source used twice in a formula is linked once, so a single RemoveSource undoes it.
    if (!source || sources_.FindObject(source)) return;
    sources_.AddObject(source, true);
    if (phantomDep* placeholder = AsPlaceholder(source)) {
        placeholder->Dependents().AddObject(owner_);
        return;
    }
    if (!source->IsNamedObject()) return;
    nobject* named = static_cast<nobject*>(source);
    // A source without a formula of its own gets an empty spec, just to have a place for its list
    // of dependents.
    if (!named->GetDependency()) named->MakeDependencySpec("", 0, GetCurrentPage());
    if (dependencySpec* spec = named->GetDependency()) spec->AddDependent(owner_);
}

void dependencySpec::RemoveSource(object* source) {
    // Stops when the object was not a source, so the other end is never told to drop a link this
    // spec did not have.
    if (!sources_.RemoveObject(source)) return;
    if (phantomDep* placeholder = AsPlaceholder(source)) {
        placeholder->Dependents().RemoveObject(owner_);
        DropPlaceholderIfIdle(placeholder);
        return;
    }
    if (!source->IsNamedObject()) return;
    nobject* named = static_cast<nobject*>(source);
    if (dependencySpec* spec = named->GetDependency()) {
        spec->RemoveDependent(owner_);
        if (spec->IsIdle()) named->DeleteDependencySpec();
    }
}

int dependencySpec::DependsOnAnySource(object* other) const {
    for (int index = 0; index < sources_.Count(); ++index) {
        object* source = sources_.At(index);
        if (source->IsNamedObject() && static_cast<nobject*>(source)->DependsOn(other)) return 1;
    }
    return 0;
}

// Searches depth first through the specs of the sources. If A uses B and B uses C, asking A's spec
// about C passes B, enters B's spec and finds C there.
int dependencySpec::IsIndirectSource(object* other) const {
    for (int index = 0; index < sources_.Count(); ++index) {
        object* source = sources_.At(index);
        if (source == other) return 1;
        if (!source->IsNamedObject()) continue;
        dependencySpec* spec = static_cast<nobject*>(source)->GetDependency();
        if (spec && spec->IsIndirectSource(other)) return 1;
    }
    return 0;
}

void dependencySpec::RefreshWindow(int now) {
    TBaseWindow* window = owner_ ? owner_->GetWindow() : nullptr;
    // An owner without a window of its own may be shown through a viewer, whose window is then the
    // one to refresh.
    if (!window && viewer_) window = viewer_->GetViewWindow();
    if (window) RefreshObjectWindow(window, now);
}

object* dependencySpec::PlaceholderFor(nobject* deleted, nobject* dependent) {
    objectList* placeholders = CurrentPlaceholderList(1);
    if (!placeholders || !deleted) return nullptr;
    // For a series the value type is what counts, so a numeric and a text series leave
    // placeholders of different types.
    int deletedType = deleted->IsSeries() ? deleted->GetValueTypeCode() : deleted->GetTypeCode();
    // An object told about from the base destructor no longer knows its
    // type; its placeholder takes whatever type comes next.
    if (deletedType == kTypeObject) deletedType = kTypeUnfixedPlaceholder;
    phantomDep* placeholder = AsPlaceholder(placeholders->Lookup(deleted->GetNameChars()));
    if (placeholder) {
        // A group takes members of various types, so on its behalf the type stays open. The first
        // dependent that is not a group fixes it, and from then on it is not changed here.
        if (placeholder->expectedType == kTypeUnfixedPlaceholder && !IsGroup(dependent))
            placeholder->expectedType = deletedType;
    } else {
        placeholder = new phantomDep(deleted->GetNameChars(), IsGroup(dependent) ? kTypeUnfixedPlaceholder : deletedType);
    }
    placeholder->Dependents().AddObject(dependent);
    return placeholder;
}

object* dependencySpec::PlaceholderForName(const char* name, nobject* dependent) {
    return PlaceholderNamed(name, IsGroup(dependent) ? kTypeUnfixedPlaceholder : kTypeSeries, dependent);
}

object* dependencySpec::PlaceholderForGroupName(const char* name, nobject* dependent) {
    return PlaceholderNamed(name, kTypeGroup, dependent);
}

// --- phantomDep -------------------------------------------------------------------------------

phantomDep::phantomDep(const char* name, int expected) : expectedType(expected) {
    SetNameText(name);
    if (objectList* placeholders = CurrentPlaceholderList(1)) placeholders->AddObject(this);
}

phantomDep::~phantomDep() {
    // Passing 0 avoids making a list only to leave it.
    if (objectList* placeholders = CurrentPlaceholderList(0)) placeholders->RemoveObject(this);
    // Not a page object: nothing of the page's object lists to leave.
    ClearName();
}

// --- RpnDepSpec -------------------------------------------------------------------------------

RpnDepSpec::RpnDepSpec(nobject* owner, const char* text, int kind, viewObject* page)
    : dependencySpec(owner, text, page), kind_(kind) {}

RpnDepSpec::~RpnDepSpec() { DeleteFormula(); }

void RpnDepSpec::DeleteFormula() {
    delete formula_;
    // Set to null so that a second call, as when Dispose is followed by the destructor, deletes
    // nothing.
    formula_ = nullptr;
}

// A spec with a formula kind is not idle even without links: a formula that refers to no object
// has no sources, yet must be kept.
int RpnDepSpec::IsIdle() const { return kind_ == kDependencyNone && sources_.Count() == 0 && dependents_.Count() == 0; }

void RpnDepSpec::Dispose() {
    DeleteFormula();
    dependencySpec::Dispose();
}

int RpnDepSpec::Relink() {
    DetachFromSources(true);
    if (!formula_) return 1;
    // For a formula that refers to an existing x and a missing y, x becomes a source directly,
    // while y gets a placeholder that keeps the link open until an object of that name replaces
    // it.
    for (int index = 0; index < formula_->ReferenceCount(); ++index) {
        object* source = formula_->ReferenceObject(index);
        if (source == owner_) {
            // Referring to itself is a cycle; it is reported as one below.
            circular = 1;
            continue;
        }
        if (source) AddSource(source);
        else if (object* placeholder = PlaceholderForName(formula_->ReferenceName(index), owner_)) {
            // PlaceholderForName already listed the owner as its dependent.
            if (!sources_.FindObject(placeholder)) sources_.AddObject(placeholder, true);
        }
    }
    return 1;
}

void RpnDepSpec::SetFormula(const char* text, int kind) {
    // An error already pending would be taken for a failure of this compilation, so nothing is
    // changed.
    if (ErrorPending()) return;
    defined = 1;
    kind_ = (text && *text) ? kind : kDependencyNone;
    DeleteFormula();
    if (kind_ == kDependencyNone) {
        DetachFromSources(true);
        return;
    }
    // The specs of the old sources are spared, since the new formula often refers to the same
    // objects.
    DetachFromSources(false);
    const CurrentPageAccess& pages = GetCurrentPageAccess();
    viewObject* page = GetCurrentPage();
    if (!page || (pages.RefusesRecomputation && pages.RefusesRecomputation(page))) return;
    const ExpressionEngineAccess& engine = GetExpressionEngineAccess();
    if (!engine.Compile) return;

    PageScope scope(page_ ? page_ : page);
    enabled = 1;
    circular = 1;
    DependencyFormula* compiled = engine.Compile(text, kind_, owner_, page_ ? page_ : page);
    // Cleared before Relink, which sets it again when the formula refers to its own owner.
    circular = 0;
    if (!ErrorPending() && compiled) {
        owner_->SetExpressionText(compiled->Text());
        // The kind of result must fit the owner: a text series accepts only a string formula, and
        // every other owner only a numeric one.
        bool ownerIsText = owner_->GetValueTypeCode() == kTypeAlpha;
        if (ownerIsText && !compiled->IsStringValued()) SetError(kErrorNumericToString);
        else if (!ownerIsText && compiled->IsStringValued()) SetError(kErrorStringToNumeric);
    }
    // Recorded here because callers such as ReplaceSource clear the shared error afterwards.
    compileError = ErrorCode();
    if (ErrorPending() || !compiled) {
        // The compiled formula has not been handed to formula_ yet, so it must be deleted here; it
        // may also be null, which delete ignores.
        delete compiled;
        enabled = 0;
        return;
    }
    formula_ = compiled;
    Relink();
    firstObservation_ = 0;
    // A page of 100 observations gives the range 0 to 99; without the callback the last is -1, an
    // empty range.
    lastObservation_ = pages.ObservationCount ? pages.ObservationCount(page) - 1 : -1;
    // Catches the direct cycle found by Relink and the longer ones, such as A using B while B uses
    // A. The formula and its links are kept although the error is set.
    if (circular || DependsOnAnySource(owner_)) {
        circular = 1;
        vstring detail("for ");
        detail.AppendChars(owner_->GetNameChars());
        SetErrorWithText(kErrorCircular, EmptyVString(), detail);
    }
}

void RpnDepSpec::RecomputeNow() {
    // A stamp taken now keeps Recompute from stopping early on the ground that the owner is newer
    // than the change.
    ModificationStamp fresh;
    SetModificationStamp(fresh);
    Recompute(fresh, 1);
}

void RpnDepSpec::Recompute(const ModificationStamp& stamp, int notify) {
    if (ErrorPending() || IsReadingPage()) return;
    // An owner modified after the change that started this walk already reflects it, so neither it
    // nor its dependents are visited again.
    if (IsNewerStamp(owner_->GetModificationStamp(), stamp)) return;
    PageScope scope(page_);
    lastError = 0;
    owner_->MarkModified();
    if (circular) circular = DependsOnAnySource(owner_) || (formula_ && sources_.FindObject(owner_));
    if (!enabled || circular || !formula_) {
        // What cannot be computed is overwritten with missing values, so that no outdated numbers
        // remain, and the dependents are still told.
        FillOwnerWithMissing();
    } else {
        // The sources may be waiting for a recomputation themselves; they are brought up to date
        // before the evaluation reads them.
        for (int index = 0; index < sources_.Count(); ++index) {
            if (sources_.At(index)->IsBufferObject()) static_cast<bufferObject*>(sources_.At(index))->BringUpToDate();
        }
        EvaluateOwner();
    }
    // The error is moved into this spec and cleared, because Recompute returns at once while one
    // is pending: a failure here would otherwise stop all dependents.
    lastError = ErrorCode();
    ClearError();
    owner_->MarkModified();
    RefreshWindow(notify);
    // Read after the owner is marked again, so the dependents are compared with the stamp of this
    // result and not of the previous one.
    ModificationStamp ownerStamp = owner_->GetModificationStamp();
    for (int index = dependents_.Count() - 1; index >= 0; --index) {
        // If the list shrinks from 5 entries to 3 while index 4 is handled, index 3 is skipped and
        // the walk goes on at 2.
        if (index >= dependents_.Count()) continue;  // a recomputation changed the list
        object* dependent = dependents_.At(index);
        if (!dependent->IsNamedObject()) continue;
        if (dependencySpec* spec = static_cast<nobject*>(dependent)->GetDependency()) spec->Recompute(ownerStamp, notify);
        ClearError();
    }
}

// The observation number is ignored: a change in one observation recomputes the whole owner, as a
// formula may reach across observations.
int RpnDepSpec::UpdateObservation(object* source, int, int notify) {
    if (!source || !sources_.FindObject(source)) return 0;
    ModificationStamp fresh;
    SetModificationStamp(fresh);
    Recompute(fresh, notify);
    return 1;
}

int RpnDepSpec::NeedsRecalc() {
    if (!formula_ || circular || !enabled) return 0;
    int changed = 0;
    ModificationStamp newest = owner_->GetModificationStamp();
    bool sourceNewer = false;
    for (int index = 0; index < sources_.Count(); ++index) {
        object* source = sources_.At(index);
        if (!source->IsNamedObject()) continue;
        nobject* named = static_cast<nobject*>(source);
        // The source goes first, because bringing it up to date may give it a newer stamp, which
        // the next test has to see.
        changed |= named->BringUpToDate();
        if (IsNewerStamp(named->GetModificationStamp(), newest)) {
            newest = named->GetModificationStamp();
            sourceNewer = true;
        }
    }
    // If the owner's stamp were 5 and those of its sources 4, 8 and 7, newest would end at 8 and
    // the owner would be recomputed for it. The result is also nonzero when only a source reported
    // a change.
    if (sourceNewer) {
        Recompute(newest, 0);
        changed = 1;
    }
    return changed;
}

int RpnDepSpec::SourceDeleted(object* source) {
    // The formula refers to the object being deleted, so it must go before anything could evaluate
    // it. With enabled at 0 the recomputation below fills the owner with missing values.
    DeleteFormula();
    enabled = 0;
    if (source != owner_ && source->IsNamedObject()) {
        nobject* deleted = static_cast<nobject*>(source);
        RemoveSource(source);
        // The placeholder takes over the deleted object's name, so the owner can be linked again
        // when an object of that name appears.
        if (object* placeholder = PlaceholderFor(deleted, owner_)) {
            if (!sources_.FindObject(placeholder)) sources_.AddObject(placeholder, true);
        }
        RecomputeNow();
    }
    return 1;
}

int RpnDepSpec::ReplaceSource(object* oldSource, object* newSource) {
    RemoveSource(oldSource);
    AddSource(newSource);
    for (int index = 0; index < sources_.Count(); ++index) {
        phantomDep* placeholder = AsPlaceholder(sources_.At(index));
        // With x and y both missing, the arrival of x ends here, because y is still a placeholder;
        // the formula is compiled only when y arrives too. Names containing "::" do not hold it
        // up.
        if (placeholder && !std::strstr(placeholder->GetNameChars(), "::")) return 0;
    }
    enabled = 1;
    vstring text(owner_->GetExpressionText());
    SetFormula(text.c_str(), kind_);
    if (ErrorPending()) {
        // The failure is reported by the answer 0 alone: the shared error is cleared, and
        // compileError keeps the code of a failed compilation.
        enabled = 0;
        ClearError();
        return 0;
    }
    RecomputeNow();
    ClearError();
    return 1;
}
