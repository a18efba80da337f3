// The smallest page and its current-page interface.
#include "core/objects/object_store.h"

#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "core/text/vstring.h"
#include "core/text/name_patterns.h"

namespace {

ObjectStore* currentStore = nullptr;

ObjectStore* AsStore(viewObject* page) { return static_cast<ObjectStore*>(page); }

viewObject* StoreCurrentPage() { return currentStore; }
void StoreSetCurrentPage(viewObject* page) { currentStore = AsStore(page); }
void StoreMarkModified(viewObject* page) { ++AsStore(page)->modifiedCount; }

int StoreRemoveObject(viewObject* page, nobject* object) {
    ObjectStore* store = AsStore(page);
    const ProgramObjectsAccess& program = GetProgramObjectsAccess();
    if (program.ForgetObject) program.ForgetObject(object);
    if (store->Objects().RemoveObject(object)) return 1;
    return store->LocalList() && store->LocalList()->RemoveObject(object);
}

objectList* StoreObjectList(viewObject* page) { return &AsStore(page)->Objects(); }
objectList* StoreLocalList(viewObject* page) { return AsStore(page)->LocalList(); }
objectList* StoreAliasList(viewObject* page) { return &AsStore(page)->Aliases(); }
objectList* StorePlaceholderList(viewObject* page, int create) { return AsStore(page)->Placeholders(create != 0); }

int StoreAddObject(viewObject* page, nobject* object) {
    ObjectStore* store = AsStore(page);
    objectList* list = store->LocalList() ? store->LocalList() : &store->Objects();
    return list->AddObject(object);
}

nobject* StoreFindObject(viewObject* page, const char* name, int typeCode) {
    nobject* found = AsStore(page)->Find(name);
    return found && (typeCode == 0 || found->GetTypeCode() == typeCode) ? found : nullptr;
}

// The first of the name followed by 01, 02, ... that the object list lacks.
void StoreMakeFreeName(viewObject* page, vstring& name) {
    vstring base(name);
    name.Assign(AsStore(page)->Objects().MakeUniqueName(base));
}

int StoreSelectObjects(viewObject* page, objectList* list, const char* pattern, int typeCode) {
    objectList& objects = AsStore(page)->Objects();
    for (int index = 0; index < objects.Count(); ++index) {
        object* candidate = objects.At(index);
        if (typeCode != 0 && candidate->GetTypeCode() != typeCode) continue;
        if (WildcardMatch(candidate->GetNameChars(), pattern, true)) list->AddObject(candidate);
    }
    return 1;
}

int StoreIsProtected(nobject* object) {
    return currentStore && object &&
           (currentStore->protectedObjects[0] == object || currentStore->protectedObjects[1] == object);
}

int StoreSpecialDisplayFlags(viewObject* page, nobject* object) {
    ObjectStore* store = AsStore(page);
    if (object == store->hiddenWorkingObject) return 135;
    if (object == store->protectedObjects[0] || object == store->protectedObjects[1]) return 131;
    return -1;
}

const char* StoreSampleText(viewObject* page) { return AsStore(page)->sampleText; }
int StoreObservationCount(viewObject* page) { return AsStore(page)->observationCount; }
int StoreRefusesRecomputation(viewObject* page) { return AsStore(page)->refusesRecomputation; }

}  // namespace

ObjectStore::ObjectStore() = default;

ObjectStore::~ObjectStore() {
    ObjectStore* previous = currentStore;
    currentStore = this;
    // Each object leaves the lists as it is deleted; take them from the end.
    while (objects_.Count() > 0) {
        object* last = objects_.At(objects_.Count() - 1);
        objects_.Slots()[objects_.Count() - 1] = nullptr;
        objects_.SetCount(objects_.Count() - 1);
        delete last;
    }
    while (aliases_.Count() > 0) {
        object* last = aliases_.At(aliases_.Count() - 1);
        aliases_.SetCount(aliases_.Count() - 1);
        delete last;
    }
    while (placeholders_ && placeholders_->Count() > 0) delete placeholders_->At(placeholders_->Count() - 1);
    delete placeholders_;
    placeholders_ = nullptr;
    currentStore = previous == this ? nullptr : previous;
}

objectList* ObjectStore::Placeholders(bool create) {
    if (!placeholders_ && create) placeholders_ = new objectList(20, true);
    return placeholders_;
}

nobject* ObjectStore::Find(const char* name) const {
    object* found = local_ ? local_->Lookup(name) : nullptr;
    if (!found) found = objects_.Lookup(name);
    return found && found->IsNamedObject() ? static_cast<nobject*>(found) : nullptr;
}

ObjectStore* ObjectStore::Current() { return currentStore; }

void ObjectStore::MakeCurrent(ObjectStore* store) {
    currentStore = store;
    CurrentPageAccess access;
    access.GetCurrentPage = StoreCurrentPage;
    access.SetCurrentPage = StoreSetCurrentPage;
    access.MarkPageModified = StoreMarkModified;
    access.RemoveObject = StoreRemoveObject;
    access.ObjectList = StoreObjectList;
    access.LocalList = StoreLocalList;
    access.AliasList = StoreAliasList;
    access.PlaceholderList = StorePlaceholderList;
    access.AddObject = StoreAddObject;
    access.FindObject = StoreFindObject;
    access.MakeFreeName = StoreMakeFreeName;
    access.SelectObjects = StoreSelectObjects;
    access.IsProtected = StoreIsProtected;
    access.SpecialDisplayFlags = StoreSpecialDisplayFlags;
    access.CurrentSampleText = StoreSampleText;
    access.ObservationCount = StoreObservationCount;
    access.RefusesRecomputation = StoreRefusesRecomputation;
    RegisterCurrentPageAccess(access);
}
