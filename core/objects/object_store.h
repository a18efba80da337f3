// ObjectStore, the smallest page that holds named objects: a sorted object
// list, an optional program-local list, aliases and placeholders, answering
// the current-page interface until the workfile layer registers its pages.
// Tests and the program's start before a workfile exists use it.
#pragma once

#include "core/objects/object_list.h"
#include "core/objects/view_object.h"

class ObjectStore : public viewObject {
public:
    ObjectStore();
    // Deletes every object it lists, the last first, then its placeholders.
    ~ObjectStore() override;

    int GetTypeCode() const override { return 33; }

    // Registers the current-page interface over the given store (null: no
    // page); the previous registration is replaced.
    static void MakeCurrent(ObjectStore* store);
    static ObjectStore* Current();

    objectList& Objects() { return objects_; }
    objectList& Aliases() { return aliases_; }
    objectList* Placeholders(bool create);
    // A program-local list while a program keeps one (null: none).
    void SetLocalList(objectList* list) { local_ = list; }
    objectList* LocalList() const { return local_; }
    // The named object, program-local objects first, null when none.
    nobject* Find(const char* name) const;

    int modifiedCount = 0;
    const char* sampleText = "";
    int observationCount = 0;
    nobject* protectedObjects[2] = {nullptr, nullptr};
    nobject* hiddenWorkingObject = nullptr;
    int refusesRecomputation = 0;

private:
    objectList objects_{30, true};
    objectList aliases_{10, true};
    objectList* local_ = nullptr;
    objectList* placeholders_ = nullptr;
};
