// The pool library's registrations.
#include "estimation/pool/pool_startup.h"

#include <string>

#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_declaration.h"
#include "estimation/pool/pool_record.h"
#include "workfile/restructure/page_combination.h"

namespace {

// The pool that unstacking makes, stored in the current page.
nobject* MakePagePool(const char* name, const char* identifiers) {
    // A null identifier text becomes an empty one, because std::string must not be built from a
    // null pointer.
    auto* pool = new Pool(std::string(identifiers ? identifiers : ""));
    // The pool is still owned here, so a refused name or a pending error has to delete it before
    // null is returned.
    if (pool->Rename(name, 1, 1) != 1 || ErrorPending()) {
        delete pool;
        return nullptr;
    }
    return pool;
}

bool PagePoolIdentifiers(nobject* object, std::string* text) {
    // The type code is tested before the static_cast, which checks nothing itself; on false the
    // text stays untouched.
    if (!object || object->GetTypeCode() != kTypePool) return false;
    *text = static_cast<Pool*>(object)->Identifiers();
    return true;
}

}  // namespace

void StartPool() {
    RegisterPoolDeclaration();
    RegisterPoolRecords();
    PagePoolAccess access;
    access.MakePool = MakePagePool;
    access.PoolIdentifiers = PagePoolIdentifiers;
    RegisterPagePoolAccess(access);
}
