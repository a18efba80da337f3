// Start-up of the matrix library.
#include "matrix/matrix_startup.h"

#include "matrix/objects/matrix_import_export.h"
#include "matrix/objects/library_constants.h"

void StartMatrix() {
    InitialiseMatrixLibrary();
    InstallMatrixObjectServices();
}
