// The pool library's registrations.
#include "estimation/pool/pool_startup.h"

#include "estimation/pool/pool_declaration.h"
#include "estimation/pool/pool_record.h"

void StartPool() {
    RegisterPoolDeclaration();
    RegisterPoolRecords();
}
