// The hook through which matrix-layer objects store a result object under a
// name in the active workfile page. The page and its name-clash rules belong
// to the command layer far above, which registers the function at start-up;
// until then storing fails with error 500 and the object is deleted.
#pragma once

class nobject;
class vstring;

struct ResultStoreAccess {
    // Stores the object under the name (the caller gives up ownership);
    // returns the object stored, or null with the error pending (the object
    // is then deleted).
    nobject* (*StoreResultAs)(nobject* object, const vstring& name) = nullptr;
};
void RegisterResultStoreAccess(const ResultStoreAccess& access);
const ResultStoreAccess& GetResultStoreAccess();
