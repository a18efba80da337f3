// The foreign-file reading and writing of matrix objects, and the start-up
// registration of the numeric objects' hook of the core.
#include "matrix/objects/matrix_import_export.h"

#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/specification_services.h"
#include "matrix/objects/foreign_data_access.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_services.h"

namespace {

// Routes foreign-file transfers of matrix objects through a single registered set of callbacks,
// held in this variable for the whole program. Both ImportExport methods end in
// MatrixImportExport, which needs RegisterForeignDataAccess to have been called first.
ForeignDataAccess foreignAccess;

}  // namespace

// Replaces the whole set, so a callback left empty in the new one is no longer available.
void RegisterForeignDataAccess(const ForeignDataAccess& access) { foreignAccess = access; }
const ForeignDataAccess& GetForeignDataAccess() { return foreignAccess; }

void MatrixImportExport(nvMatrix& matrix, int direction, const char* options, const char* arguments) {
    if (ErrorPending()) return;
    if (!foreignAccess.ImportExport) {
        SetError(kErrorNotForThisType);
        return;
    }
    // Null texts are passed on as empty strings, so the callback always receives valid pointers.
    foreignAccess.ImportExport(matrix, direction, options ? options : "", arguments ? arguments : "");
}

void InstallMatrixObjectServices() {
    NumericObjectCopyAccess copy;
    copy.CopyToDoubles = CopyMatrixObjectToDoubles;
    RegisterNumericObjectCopyAccess(copy);
}

void nvMatrix::ImportExport(int direction, const char* options, const char* arguments) {
    MatrixImportExport(*this, direction, options, arguments);
}

void TriangularMatrix::ImportExport(int direction, const char* options, const char* arguments) {
    MatrixImportExport(*this, direction, options, arguments);
}
