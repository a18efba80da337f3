// Dependencies between objects of a page: dependencySpec names what its
// owner is computed from and who is computed from the owner; RpnDepSpec
// adds a formula; phantomDep stands for a missing source until an object of
// its name is made again.
#pragma once

#include "core/lists/object_list.h"
#include "core/objects/modification_stamp.h"
#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"

class viewObject;

// Owned by its owner's header; made on demand (first source, formula or
// viewer) and deleted when Dispose finds no dependents, when it is idle and
// its last dependent leaves, or with its owner.
class dependencySpec {
public:
    dependencySpec(nobject* owner, const char* expressionText, viewObject* page);
    // With a current page, detaches from all sources deleting idle ones.
    virtual ~dependencySpec();
    dependencySpec(const dependencySpec&) = delete;
    dependencySpec& operator=(const dependencySpec&) = delete;

    // --- virtual operations, in their order --------------------------------------
    // Detaches from all sources (deleting idle ones); 1.
    virtual int Relink();
    virtual void Recompute(const ModificationStamp&, int) {}
    virtual int UpdateObservation(object*, int, int) { return 0; }
    virtual int SourceDeleted(object*) { return 0; }
    virtual int ReplaceSource(object*, object*) { return 0; }
    // From the last source to the first: a placeholder loses the owner and
    // goes when no dependent remains; another source loses the owner from
    // its dependents and, with deleteIdle, its idle specification.
    virtual void DetachFromSources(bool deleteIdle);
    // Forgets the viewer, detaches, and deletes itself (clearing the owner's
    // header field) when no dependents remain.
    virtual void Dispose();
    // No sources, no dependents and enabled.
    virtual int IsIdle() const;
    // Nonzero when bringing the owner up to date changed something.
    virtual int NeedsRecalc() { return 0; }
    virtual void* GetFormula() const { return nullptr; }

    // --- links ---------------------------------------------------------------------
    // Adds a source (no duplicates), giving it a specification when it has
    // none, and adds the owner to its dependents.
    void AddSource(object* source);
    // Removes a source and the owner from its dependents; an idle
    // specification of the source is deleted, a placeholder left without
    // dependents too.
    void RemoveSource(object* source);
    int DependsOnAnySource(object* other) const;
    // Among the sources, or their sources, recursively.
    int IsIndirectSource(object* other) const;
    void RefreshWindow(int now);
    void AddDependent(nobject* dependent) { dependents_.AddObject(dependent); }
    void RemoveDependent(nobject* dependent) { dependents_.RemoveObject(dependent); }

    // The placeholder for a deleted source, made or updated, with the
    // dependent added to it; null without a current page.
    static object* PlaceholderFor(nobject* deleted, nobject* dependent);
    // The placeholder of a name (expected type 206 for a group dependent,
    // 44 otherwise), with the dependent added.
    static object* PlaceholderForName(const char* name, nobject* dependent);
    static object* PlaceholderForGroupName(const char* name, nobject* dependent);

    nobject* Owner() const { return owner_; }
    viewObject* Viewer() const { return viewer_; }
    void SetViewer(viewObject* viewer) { viewer_ = viewer; }
    viewObject* Page() const { return page_; }
    objectList& Sources() { return sources_; }
    objectList& Dependents() { return dependents_; }
    const objectList& Sources() const { return sources_; }
    const objectList& Dependents() const { return dependents_; }
    int enabled = 1;
    int circular = 0;
    int defined = 0;
    int lastError = 0;
    int compileError = 0;

protected:
    nobject* owner_;
    viewObject* viewer_ = nullptr;
    viewObject* page_;
    objectList sources_{1, false};
    objectList dependents_{2, false};
};

// A formula as the dependency machinery sees it; the expression engine
// makes them (ExpressionEngineAccess, core/text/expression_engine_access.h:
// without it no formula compiles and formula specifications stay empty) and
// evaluation belongs to the classes that hold values.
class DependencyFormula {
public:
    virtual ~DependencyFormula() = default;
    // The normalised formula text.
    virtual const char* Text() const = 0;
    virtual bool IsStringValued() const = 0;
    // The names the formula refers to, and for each the object it stands
    // for in the page (null when there is none yet).
    virtual int ReferenceCount() const = 0;
    virtual const char* ReferenceName(int index) const = 0;
    virtual object* ReferenceObject(int index) const = 0;
};

// Kinds of a formula specification.
enum DependencyKind { kDependencyNone = 0, kDependencyDatabaseLink = 1, kDependencyFormula = 2 };

// A specification computed from a formula. Recomputation runs only when a
// source is newer than the owner: the frame (stamp guard, page, stamps,
// refresh, dependents) is here, the values are the owning class's
// (EvaluateOwner, FillOwnerWithMissing).
class RpnDepSpec : public dependencySpec {
public:
    RpnDepSpec(nobject* owner, const char* text, int kind, viewObject* page);
    ~RpnDepSpec() override;

    // Detaches, then links every object the formula refers to as a source
    // (a placeholder for each missing name).
    int Relink() override;
    // Nothing with an error pending, while a page is read, or when the owner
    // is newer than the stamp. Otherwise evaluates (or fills with missing
    // values when disabled or circular), raises the first evaluation error
    // as the last error, stamps the owner, refreshes its window and
    // recomputes the dependents.
    void Recompute(const ModificationStamp& stamp, int notify) override;
    // Drops the formula and disables; a source other than the owner is
    // replaced by its placeholder and the owner recomputed (to missing).
    int SourceDeleted(object* source) override;
    // A placeholder's object has come: the formula is set again from the
    // expression text and recomputed. 0 while other placeholders remain.
    int ReplaceSource(object* oldSource, object* newSource) override;
    void Dispose() override;
    int IsIdle() const override;
    // Brings the sources up to date and recomputes when one is newer.
    int NeedsRecalc() override;
    // A source changed at one observation (an element assignment, a value
    // typed into a spreadsheet): the owner is computed again whole, since a
    // lag or a moving window carries one observation into others. 0 for an
    // object that is no source.
    int UpdateObservation(object* source, int observation, int notify) override;
    void* GetFormula() const override { return formula_; }

    // Compiles and links the formula (errors 860 and 861 for a value type
    // mismatch, 1055 when a source depends on the owner).
    virtual void SetFormula(const char* text, int kind);
    // Recompute with a fresh stamp and the notify flag.
    void RecomputeNow();

    int Kind() const { return kind_; }
    DependencyFormula* Formula() const { return formula_; }

protected:
    // The owner's values from the formula; errors of single observations
    // are kept and the first is raised at the end.
    virtual void EvaluateOwner() {}
    virtual void FillOwnerWithMissing() {}
    void DeleteFormula();

    DependencyFormula* formula_ = nullptr;
    int firstObservation_ = -1;
    int lastObservation_ = -1;
    int kind_;
};

// A missing source: an object of type 29 under the missing name, listed in
// the page's placeholder list, that knows the dependents waiting for it.
class phantomDep : public nobject {
public:
    // Named without the name check and added to the page's placeholder list.
    phantomDep(const char* name, int expectedType);
    // Leaves the placeholder list.
    ~phantomDep() override;

    int GetTypeCode() const override { return kTypeDependencyPlaceholder; }
    int expectedType;
    objectList& Dependents() { return dependents_; }
    // While held, losing the last dependent does not delete the placeholder.
    bool held = false;

private:
    objectList dependents_{20, false};
};

// Every dependent waiting on the placeholder takes the real object as its
// source instead (each one's error cleared, the error pending before kept);
// then the placeholder is deleted.
void HandOverDependents(phantomDep* placeholder, nobject* real);
