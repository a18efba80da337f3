// The foreign-file library's registration.
#include "import/import_startup.h"

#include "import/import_export.h"
#include "matrix/objects/foreign_data_access.h"

void StartImport() {
    ForeignDataAccess access;
    access.ImportExport = ForeignImportExport;
    RegisterForeignDataAccess(access);
}
