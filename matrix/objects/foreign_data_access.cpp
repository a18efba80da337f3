// The foreign-data hooks of the numeric objects, and their start-up
// installation into the core's hooks.
#include "matrix/objects/foreign_data_access.h"

#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/specification_services.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_services.h"

namespace {

// Holds one table of function pointers for foreign files and routes each request through it. The
// table is a function-local static, so it exists from the first call whatever the start-up order.
// The two ImportExport methods share one routine, which hands the object on to the registered
// function.
ForeignDataAccess& Access() {
    static ForeignDataAccess access;
    return access;
}

}  // namespace

// Replaces the whole table, so an entry left null in the argument clears the one registered
// before.
void RegisterForeignDataAccess(const ForeignDataAccess& access) { Access() = access; }
const ForeignDataAccess& GetForeignDataAccess() { return Access(); }

bool DsFormatFromFilename(int* format, const char* fileName) {
    return Access().DsFormatFromFilename && Access().DsFormatFromFilename(format, fileName);
}

bool DsGetFormatAttr(int format, ForeignFormatAttributes* attributes) {
    return Access().DsGetFormatAttr && Access().DsGetFormatAttr(format, attributes);
}

// Without a registered function the answer is -1.
int FindDatasetFormat(const char* keyword) {
    return Access().FindDatasetFormat ? Access().FindDatasetFormat(keyword) : -1;
}

void MatrixImportExport(nvMatrix& matrix, int direction, const char* options, const char* arguments) {
    // An error already pending stops the transfer before the target is touched.
    if (ErrorPending()) return;
    if (!Access().ImportExport) {
        SetError(kErrorNotForThisType);
        return;
    }
    Access().ImportExport(matrix, direction, options, arguments, matrix.GetTypeCode() == kTypeSym);
}

void InstallMatrixObjectServices() {
    // Gives the core a way to copy matrix objects to doubles.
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
